// The game states (gstate, gstate1) and the pop-ups (gpop) as types, each value named once here,
// with the text of its name for what shows or reports one (test labels, the random play's
// reports). Types and constants only: any floor may include this header.
#pragma once

#include <iosfwd>
#include <iterator>

namespace game {

enum class game_state {
  title,
  anim,     // a show
  jigsaw,   // the table
  box,      // the box screen
  new1,     // the new-puzzle pages
  delete1,  // the kill pages
  load1,    // the saved-jigsaw pages
  help,
  unrotate,  // the straightening show
  prefer,    // the preference screen
};

// The pop-up on show, or none. Each but the size question has its own key, which opens it.
enum class popup {
  none,
  D,      // deal the next unplayed puzzle?
  Q,      // deal a random puzzle?
  R,      // restart this puzzle?
  fetch,  // fetch the jigsaw saved last? (the "=" key)
  K,      // kill the marked puzzles?
  X,      // quit?
  sizes,  // how many pieces to cut a dropped picture into
  // The questions before a command replaces a table that holds unsaved progress, and before a
  // save replaces the saved jigsaw of another game of the puzzle.
  leave_table,   // leave this jigsaw for the puzzle or saved jigsaw clicked on a library page?
  easy_deal,     // deal this puzzle again the easy way? (V)
  replay,        // finish this puzzle by itself? (7, 7, 7)
  replace_save,  // replace the saved jigsaw of this puzzle? (S)
  // At start-up: bring back the table a game that did not end cleanly left in its recovery record?
  restore_table,
};

inline constexpr const char* kStateNames[] = {"title",   "anim",  "jigsaw", "box",      "new1",
                                              "delete1", "load1", "help",   "unrotate", "prefer"};
inline constexpr const char* kPopupNames[] = {
    "none",         "D", "Q", "R", "=", "K", "X", "sizes", "leave_table", "easy_deal", "replay", "replace_save",
    "restore_table"};
static_assert(std::size(kStateNames) == static_cast<unsigned>(game_state::prefer) + 1);
static_assert(std::size(kPopupNames) == static_cast<unsigned>(popup::restore_table) + 1);

constexpr const char* state_name(game_state s) {
  const unsigned i = static_cast<unsigned>(s);
  return i < std::size(kStateNames) ? kStateNames[i] : "unknown";
}

constexpr const char* popup_name(popup p) {
  const unsigned i = static_cast<unsigned>(p);
  return i < std::size(kPopupNames) ? kPopupNames[i] : "unknown";
}

// Streams write the names (test failures print them so).
std::ostream& operator<<(std::ostream& out, game_state s);
std::ostream& operator<<(std::ostream& out, popup p);

}  // namespace game
