// The tidy counter drawn over a heap of pieces.
#pragma once

namespace game {

struct tidy_type {
  int k = 0;
  int x = 0;
  int y = 0;
};

extern tidy_type gtidy;
extern int glimit;

}  // namespace game
