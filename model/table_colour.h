// The table's colour: the one on the table now and the one the player keeps for every new puzzle
// (the preference "keep the table colour"), side by side, with the routines that change them.
#pragma once

namespace game {

extern int gred, green, gblue;     // the table now
extern int gredk, greenk, gbluek;  // the colour kept for every new puzzle

// The table takes the colour: the swatch, a saved jigsaw, the preferences.
void set_table_colour(int r, int g, int b);
// The colour on the table now becomes the kept one.
void keep_table_colour();
// No colour kept yet (the preferences at launch).
void kept_colour_at_launch();

}  // namespace game
