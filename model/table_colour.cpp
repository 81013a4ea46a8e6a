// The table's colour now and the colour kept for every new puzzle.
#include "model/table_colour.h"

#include "model/board.h"

namespace game {

int gred, green, gblue;
int gredk, greenk, gbluek;

void set_table_colour(int r, int g, int b) {
  if (gred != r || green != g || gblue != b) ++gtable_changes;
  gred = r;
  green = g;
  gblue = b;
}

void keep_table_colour() {
  gredk = gred;
  greenk = green;
  gbluek = gblue;
}

void kept_colour_at_launch() { gredk = greenk = gbluek = 0; }

}  // namespace game
