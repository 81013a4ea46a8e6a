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
void PostTick();
// Files dropped on the window, as the desktop delivers them (one drop, one EVENT_DROP).
void PostDrop(const std::vector<std::string>& paths);
void PostQuit();
void FlushEvents();
// While on, WaitEvent and WaitKey return at once when nothing is queued (EVENT_NONE, 0), so that
// a test that forgot an input fails instead of hanging.
void SetNonBlockingForTest(bool on);
// A clock that stands still at ms and moves only by Delay; a negative value brings the real
// clock back.
void SetMilliSecsForTest(int ms);
// How many times Flip has shown a frame on the window (a frame drawn exactly as the one shown is
// not shown again).
int FramesShownForTest();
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
// The home folder the password database gives the user running the program, in place of the
// real lookup: *home, "" for a user the database does not know; nullptr brings the real lookup
// back.
void SetPasswordHomeForTest(const std::string* home);
// Sounds started since the last call, by file name without folder. The first call starts the
// record and returns it empty.
std::vector<std::string> TakePlayedSounds();

}  // namespace kit
