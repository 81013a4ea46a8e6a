// Where the game looks for clicks on its screen pictures, and so where the picture maker must
// draw what those clicks mean. Constants only: the game and the picture maker both include it.
// Rectangles are relative to the picture's top-left corner, both corners included.
#pragma once

#include "screens/key_table.h"

namespace geometry {

struct area {
  int x1, y1, x2, y2;
};

// ---------------------------------------------------------------- confirmation pop-ups

// The yes area of the questions ("do_new.png", "quick_pick.png", "reload.png", "fetch.png",
// "kill.png", "leave.png", "easy_deal.png", "replay.png", "replace_save.png", "restore_table.png").
inline constexpr area kPopupYes = {154, 68, 239, 99};
// The band of the kill question ("kill.png") and of the question before a save replaces another
// game's ("replace_save.png") that the picture leaves plain and the game writes into, in one or
// two centred lines, what goes: where the other questions have their second line.
inline constexpr area kPopupLine = {100, 32, 390, 66};
// The yes area of the quit pop-up ("exit.png").
inline constexpr area kQuitYes = {149, 29, 226, 79};

// The size question ("how_many.png"), asked when a picture is dropped on the window: a button
// for each size, and the pieces each asks the cutter for (about as many: the rows and columns
// suit the picture's shape).
inline constexpr int kHowManyWidth = 440;
inline constexpr int kHowManyHeight = 140;
inline constexpr int kSizeCount = 4;
inline constexpr int kSizePieces[kSizeCount] = {48, 96, 165, 300};
inline constexpr area kSizeButtons[kSizeCount] = {
    {30, 64, 109, 102}, {130, 64, 209, 102}, {230, 64, 309, 102}, {330, 64, 409, 102}};

// ---------------------------------------------------------------- help pages

inline constexpr int kHelpRowWidth = 302;
inline constexpr int kHelpRowHeight = 29;
inline constexpr int kHelpFirstColumnX = 15;
inline constexpr int kHelpSecondColumnX = 327;

// One help page: its rows' keys in row order (the first column top to bottom, then the second;
// "-" is Esc), as the key table lists them, how many rows the first column holds, and the top of
// the first row.
struct help_page {
  const char* letters;
  int first_column;
  int first_top;
};

// Pages 0 to 4: the table, the box screen, the saved jigsaws, the new puzzles, the kill pages.
inline constexpr help_page kHelpPages[key_table::kPageCount] = {
    {key_table::kPageLetters[key_table::kTablePage].text, 16, 12},
    {key_table::kPageLetters[key_table::kBoxPage].text, 10, 14},
    {key_table::kPageLetters[key_table::kSavedPage].text, 4, 16},
    {key_table::kPageLetters[key_table::kNewPage].text, 4, 16},
    {key_table::kPageLetters[key_table::kKillPage].text, 6, 16},
};

// ---------------------------------------------------------------- the preference panel

inline constexpr int kPreferRows = 7;
inline constexpr int kPreferYesX = 400;  // each row's yes button; its no button lies kPreferGap on
inline constexpr int kPreferGap = 62;
inline constexpr int kPreferFirstRowY = 44;
inline constexpr int kPreferRowStep = 56;
inline constexpr area kPreferAccept = {202, 443, 256, 476};
inline constexpr area kPreferCancel = {273, 443, 348, 476};

// ---------------------------------------------------------------- library pages

// The area a page arrow answers, from the corner it is drawn at.
inline constexpr int kArrowWidth = 85;
inline constexpr int kArrowHeight = 41;

}  // namespace geometry
