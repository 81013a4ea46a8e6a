#include "model/puzzle_folders.h"

#include "state/game_state.h"
#include "kit/kit.h"

namespace game {

std::string puzzle_dir(const std::string& name) {
  if (!gown.empty() && kit::FileType(gown + name) == kit::FILETYPE_DIR) return gown + name;
  return gnew + "jigsaws/" + name;
}

}  // namespace game
