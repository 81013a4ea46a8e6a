// The save command: S saves the table, asking first when the save would replace the saved jigsaw
// of another game of the same puzzle.
#pragma once

namespace game {

// S: with the question on show, closes it. Otherwise saves the table, or, when the puzzle has a
// saved jigsaw that this table did not come from (neither restored from it nor saved to it since
// it was dealt), asks first and names what goes (popup::replace_save).
void save_key();
// Saves the table (S, and yes to that question); the saved pages and the puzzle pages' marks of
// saved jigsaws follow the new save.
void save_table();

}  // namespace game
