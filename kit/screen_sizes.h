// The two sizes of the game's screen, written once for the whole tree: the kit's back buffer is
// one of them, the kit's pictures are no larger than the larger, and every floor above, the
// picture maker among them, names them from here. The small screen is the table that every puzzle
// is dealt over (game::kTableWidth × game::kTableHeight, model/puzzle_format.h).
#pragma once

namespace kit {

inline constexpr int kSmallWidth = 800;  // the small mode
inline constexpr int kSmallHeight = 600;
inline constexpr int kLargeWidth = 1024;  // the large mode
inline constexpr int kLargeHeight = 768;

}  // namespace kit
