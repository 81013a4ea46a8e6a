#include "model/puzzle_folders.h"

#include "kit/kit.h"
#include "state/game_state.h"

namespace game {

std::string puzzle_dir(const std::string& name) {
  const std::string own = own_puzzle_dir(name);
  return own.empty() ? gdata + "jigsaws/" + name : own;
}

std::string own_puzzle_dir(const std::string& name) {
  if (gown.empty() || kit::FileType(gown + name) != kit::FILETYPE_DIR) return "";
  return gown + name;
}

std::string shipped_puzzle_dir(const std::string& name) {
  const std::string dir = gdata + "jigsaws/" + name;
  return kit::FileType(dir) == kit::FILETYPE_DIR ? dir : "";
}

}  // namespace game
