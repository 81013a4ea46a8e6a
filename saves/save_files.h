// The files of the saved jigsaws in the save folder gsave_dir: for each puzzle saved, its state
// file name + ".txt" and its thumbnail name + ".png"; and "working_on.txt", one line naming the
// puzzle saved last.
#pragma once

#include <string>

#include "state/game_state.h"
#include "model/save_folder_files.h"

namespace game {

inline std::string saved_state_file(const std::string& name) { return gsave_dir + name + kStateEnding; }
inline std::string saved_thumbnail_file(const std::string& name) { return gsave_dir + name + kThumbnailEnding; }

}  // namespace game
