// The zoom into the first help picture at the end of the opening show.
#pragma once

namespace game {

void zoom();

}  // namespace game
