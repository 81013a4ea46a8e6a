// Keeping every piece within the player's reach when the table becomes smaller than where pieces
// lie: after a switch to the small mode, and after a saved table is put on the board.
#pragma once

namespace game {

// How much of a piece must lie on the table for the player to reach it.
enum class reach {
  // Some of its picture: what a saved table keeps, since a piece carried to the table's edge may
  // hang over it by all but the spot it was held by.
  some,
  // Its middle half, where a piece's body lies (the outer quarters hold its tabs): what a table
  // that has just become smaller leaves, since its pieces were not put there by the player.
  middle,
};

// Every loose piece and every group with no piece that lies on the width × height table as far as
// the reach asks is brought onto it: the piece, or the group's piece nearest the table with the
// others kept around it, moves the shortest way until that piece lies wholly on the table, by the
// edge it lay beyond. Pieces within reach stay where they are. This is the game's own doing, not
// the player's: unsaved progress stays as it was.
void bring_within_reach(int width, int height, reach enough);

}  // namespace game
