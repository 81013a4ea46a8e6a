// The commands around the shows: where a show leaves the game when it ends or is cut short.
#pragma once

namespace game {

// Ends a show whose phase has reached 4 (the main loop calls it after anim and display): the
// table, after the sparkles on the special puzzle; after the opening show, help over the table
// when the player wants it (zoomed into from the small mode) unless a click cut the show.
void end_show();
// The show played again from where the pieces lie ("7" three times, or yes to its question): it
// leaves the puzzle finished.
void replay_show();
// Ends the show at once for a key that leaves it, as a click does: a carried piece put down, every
// piece home in one group, the music stopped, the table; the end of the opening show with it.
void cut_show();
// The opening show is over: the game's pointer is drawn from now on.
void end_opening();

}  // namespace game
