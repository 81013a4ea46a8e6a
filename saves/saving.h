// Saving the jigsaw in progress: its state file and thumbnail in the save folder, and the
// working-on file that the quick fetch reads.
#pragma once

#include <string>

#include "saves/save_format.h"

namespace game {

// The save command: the table drawn afresh (with the preview picture when it is on show), the
// state file and the thumbnail, then the working-on file. "jigsaw saved" (when the player wants
// it) and the chime follow only a save that was written whole; a failure is told on the error
// screen. Nothing in play changes. True when a new pair was written (the saved list changed).
bool save1();
// What save did: the state file and the thumbnail both written, and put in the old pair's place.
struct save_outcome {
  bool written = false;
  bool placed = false;
};
// Writes the state file and the thumbnail of the puzzle in play, both whole or neither: the two
// new files replace the old pair only once both are written. Not placed, after telling the player
// which file could not be written, when either failed; the old pair then stays as it was.
save_outcome save();
// The table in play as the state file holds it.
saved_jigsaw table_now();
// Writes "working_on.txt", the name of the puzzle in play; false after telling the player.
bool save_working_on();
// The top-left w × h of the back buffer as a PNG at path, scaled to thumb_w × thumb_h. False when
// it could not be written.
bool savebuffer(const std::string& path, int w, int h, int thumb_w, int thumb_h);

}  // namespace game
