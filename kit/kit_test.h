// What the kit offers tests beside the game's own routines: input as the platform would deliver
// it, a clock and a display mode list of the test's choosing, and records of what was played.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"

namespace kit {

// Input as the platform would deliver it (virtual-key numbers, buttons 1 left and 2 right,
// pointer positions in back-buffer pixels).
void PostKey(int key, bool down);
// The key at the place the virtual key has on a US layout, giving another character (0 for
// none), as another keyboard layout does.
void PostKeyOnLayout(int key, int character, bool down);
void PostMouseButton(int button, bool down);
void PostMouseMove(int x, int y);
// A pointer movement to (x, y) in the window's own pixels, as the window system reports it
// whatever the window's size (the kit maps it into back-buffer pixels through the letterbox).
void PostMouseMoveInWindow(int x, int y);
void PostTick();
// Files dropped on the window, as the desktop delivers them (one drop, one EVENT_DROP).
void PostDrop(const std::vector<std::string>& paths);
void PostQuit();
// The window's close button pressed, as the window manager delivers it.
void PostWindowClose();
void FlushEvents();
// While on, WaitEvent and WaitKey return at once when nothing is queued (EVENT_NONE, 0), so that
// a test that forgot an input fails instead of hanging. Only a wait for a tick (WAIT_TICK) on the
// frozen clock below, with a timer held, does not return empty: the clock moves on to the tick,
// so that a test runs the loop as it runs in time, and a wait that would sleep until input
// returns EVENT_NONE with the clock where it was.
void SetNonBlockingForTest(bool on);
// A clock that stands still at ms and moves only by Delay (and by a wait for a tick, above); the
// timers made while it stands tick on it. A negative value brings the real clock back.
void SetMilliSecsForTest(int ms);
// How many times Flip has shown a frame on the window (a frame drawn exactly as the one shown is
// not shown again).
int FramesShownForTest();
// Resizes the window as the player does through the window manager; 0 × 0 forgets the size the
// player gave it and gives the window the size the game opens it at.
void ResizeWindowForTest(int width, int height);
// A mode list in place of the display's; nullptr brings the real list back.
void SetGraphicsModesForTest(const std::vector<GraphicsMode>* modes);
// How long Flip waits before showing a frame that comes since_last_ms after the last one shown,
// on a display of hertz: 1 waits for the vertical blank (the renderer's own wait where it has
// one), -1 shows at once but paced by the display rate, 0 never waits.
double FlipWait(double since_last_ms, int hertz, int sync, bool renderer_waits);
// How many textures the kit holds now: pictures drawn at least once, rendered strings and the
// back buffer.
int LiveTexturesForTest();
// How many times a still frame has given freed picture memory back to the system.
int MemoryReturnsForTest();
// Off: the player's own files are not flushed to the disk before they replace the old ones, so
// that a benchmark can measure the flush apart. On by default.
void SetSyncForTest(bool on);
// From now on the kit makes only this many more changes on the disk (each rename and each removal
// of a file or folder counts one) and then none at all, as though the program had been killed at
// that moment: what is on the disk stays as it is then, for the next start to find. A negative
// count lifts it.
void KillAfterDiskChangesForTest(int changes);
// Whether the sound device is open: it closes once nothing has played for a second, and the
// next sound opens it again.
bool SoundDeviceOpenForTest();
// The home folder the password database gives the user running the program, in place of the
// real lookup: *home, "" for a user the database does not know; nullptr brings the real lookup
// back.
void SetPasswordHomeForTest(const std::string* home);
// Sounds started since the last call, by file name without folder. The first call starts the
// record and returns it empty.
std::vector<std::string> TakePlayedSounds();

}  // namespace kit
