// Tidying and colour matching.
#pragma once

namespace game {

extern int glimit;

}  // namespace game
