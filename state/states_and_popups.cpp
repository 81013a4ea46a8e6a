/*
 * Writes game states and pop-ups to streams as their names from the header's tables.
 */
#include "state/states_and_popups.h"

#include <ostream>

namespace game {

// A value past the end of the name table prints as "unknown".
std::ostream& operator<<(std::ostream& out, game_state s) { return out << state_name(s); }

std::ostream& operator<<(std::ostream& out, popup p) { return out << popup_name(p); }

}  // namespace game
