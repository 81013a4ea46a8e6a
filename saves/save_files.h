// The files of the saved jigsaws in the save folder gsave_dir: for each puzzle saved, its state
// file name + ".txt" and its thumbnail name + ".png"; and "working_on.txt", one line naming the
// puzzle saved last. There is no save folder (gsave_dir "") when there is no home folder.
#pragma once

#include <string>

#include "kit/kit.h"
#include "model/save_folder_files.h"
#include "state/game_state.h"

namespace game {

// What the player hears, once at start-up and again when asking to save, when there is no save
// folder because there is no home folder.
inline constexpr char kNoSaveFolder[] =
    "There is no home folder (HOME is not set and the system names none): nothing can be saved";

// A file of the save folder; "" when there is no save folder, which names no file to read, write
// or delete (never one in the working folder).
inline std::string save_folder_file(const std::string& file) { return gsave_dir.empty() ? "" : gsave_dir + file; }
inline std::string saved_state_file(const std::string& name) { return save_folder_file(name + kStateEnding); }
inline std::string saved_thumbnail_file(const std::string& name) { return save_folder_file(name + kThumbnailEnding); }
// Whether the named puzzle has a saved jigsaw: its state file or its thumbnail is there.
inline bool has_saved_jigsaw(const std::string& name) {
  return kit::FileType(saved_state_file(name)) == kit::FILETYPE_FILE ||
         kit::FileType(saved_thumbnail_file(name)) == kit::FILETYPE_FILE;
}

}  // namespace game
