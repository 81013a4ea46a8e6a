/*
 * Maps a puzzle name to a folder path, checking the shipped library first and the player's own
 * library (gown) second.
 */
#include "model/puzzle_folders.h"

#include "kit/kit.h"
#include "state/game_state.h"

namespace game {

std::string puzzle_dir(const std::string& name) {
  const std::string shipped = shipped_puzzle_dir(name);
  const std::string own = shipped.empty() ? own_puzzle_dir(name) : "";
  // When neither library holds the name, the shipped path is returned anyway, whether or not that
  // folder exists.
  return own.empty() ? shipped_library() + "/" + name : own;
}

std::string shipped_library() { return gdata + "jigsaws"; }

std::string own_puzzle_dir(const std::string& name) {
  if (gown.empty() || kit::FileType(gown + name) != kit::FILETYPE_DIR) return "";
  return gown + name;
}

std::string shipped_puzzle_dir(const std::string& name) {
  const std::string dir = shipped_library() + "/" + name;
  return kit::FileType(dir) == kit::FILETYPE_DIR ? dir : "";
}

}  // namespace game
