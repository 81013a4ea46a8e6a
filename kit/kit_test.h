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
void PostQuit();
void FlushEvents();
// While on, WaitEvent and WaitKey return at once when nothing is queued (EVENT_NONE, 0), so that
// a test that forgot an input fails instead of hanging.
void SetNonBlockingForTest(bool on);
// A clock that stands still at ms and moves only by Delay; a negative value brings the real
// clock back.
void SetMilliSecsForTest(int ms);
// A mode list in place of the display's; nullptr brings the real list back.
void SetGraphicsModesForTest(const std::vector<GraphicsMode>* modes);
// Off: the player's own files are not flushed to the disk before they replace the old ones, so
// that a benchmark can measure the flush apart. On by default.
void SetSyncForTest(bool on);
// Sounds started since the last call, by file name without folder. The first call starts the
// record and returns it empty.
std::vector<std::string> TakePlayedSounds();

}  // namespace kit
