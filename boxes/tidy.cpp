// The tidy counter and the tolerance of the last colour match.
#include "boxes/tidy.h"

namespace game {

tidy_type gtidy;
int glimit = 0;

}  // namespace game
