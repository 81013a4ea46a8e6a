/*
 * Draws the help screen: the screen the player was on, redrawn as its own state draws it, then
 * that state's help picture centred over it, and a green frame round the row under the pointer. A
 * page's rows are the letters of its geometry entry, which row_corner lays out in two columns. The
 * hit test, the frame and the key lookup all go through row_corner, so a framed row is the row
 * whose key is reported. The game state picks the page, and a state without one draws nothing.
 */
#include "screens/help_pages.h"

#include <cstring>

#include "boxes/box_screen.h"
#include "kit/kit.h"
#include "model/board.h"
#include "play/picking.h"
#include "screens/key_table.h"
#include "screens/library_pages.h"
#include "screens/popups.h"
#include "screens/screen_geometry.h"
#include "shell/resources.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"

namespace game {

namespace {

using geometry::kHelpRowHeight;
using geometry::kHelpRowWidth;
using key_table::kBoxPage;
using key_table::kKillPage;
using key_table::kNewPage;
using key_table::kSavedPage;
using key_table::kTablePage;

// The top-left corner of row i (from 0) of the page drawn centred.
void row_corner(int page, int i, int& x, int& y) {
  const geometry::help_page& p = geometry::kHelpPages[page];
  const int cx = (kit::GraphicsWidth() - kit::ImageWidth(ghelp[page])) / 2;
  const int cy = (kit::GraphicsHeight() - kit::ImageHeight(ghelp[page])) / 2;
  // Rows before first_column fill the first column, and the rest start again at the top of the
  // second. With first_column 10, row 12 sits in the second column at first_top plus two row
  // heights.
  const bool first = i < p.first_column;
  x = cx + (first ? geometry::kHelpFirstColumnX : geometry::kHelpSecondColumnX);
  y = cy + p.first_top + (first ? i : i - p.first_column) * kHelpRowHeight;
}

// The row under the pointer, from 0; -1 for none.
int row_under_pointer(int page) {
  if (page < 0 || !ghelp[page]) return -1;
  // Each letter is one row, so the string's length is the page's row count.
  const int rows = static_cast<int>(std::strlen(geometry::kHelpPages[page].letters));
  for (int i = 0; i < rows; ++i) {
    int x = 0, y = 0;
    row_corner(page, i, x, y);
    if (mouse_in(x, y, x + kHelpRowWidth, y + kHelpRowHeight)) return i;
  }
  return -1;
}

// The green frame, 3 pixels thick, 5 pixels out from the row's corner.
void frame_row(int page, int i) {
  int x = 0, y = 0;
  row_corner(page, i, x, y);
  kit::SetColor(0, 255, 0);
  // The top and left bars start 5 pixels out from the corner, while the bottom and right bars lie
  // just inside the row's far edges.
  kit::DrawRect(x - 5, y - 5, kHelpRowWidth + 5, 3);
  kit::DrawRect(x - 5, y - 5, 3, kHelpRowHeight + 5);
  kit::DrawRect(x - 5, y + kHelpRowHeight - 3, kHelpRowWidth + 5, 3);
  kit::DrawRect(x + kHelpRowWidth - 3, y - 5, 3, kHelpRowHeight + 5);
  kit::SetColor(255, 255, 255);
}

void draw_preview() { draw_preview_picture(); }

// The screen behind, as its own state draws it.
void draw_screen_behind(int page) {
  switch (page) {
    case kTablePage:
      display();
      if (gswatch_visible != 0 && gswatch_img) kit::DrawImage(gswatch_img, gswatch_x, gswatch_y);
      draw_preview();
      break;
    case kBoxPage:
      box_display();
      draw_preview();
      break;
    case kSavedPage:
      load_display();
      break;
    case kNewPage:
      new_display(game_state::new1);
      break;
    case kKillPage:
      new_display(game_state::delete1);
      break;
    default:
      break;
  }
}

}  // namespace

int help_page(game_state state) {
  if (state == game_state::jigsaw) return kTablePage;
  if (state == game_state::box) return kBoxPage;
  if (state == game_state::load1) return kSavedPage;
  if (state == game_state::new1) return kNewPage;
  if (state == game_state::delete1) return kKillPage;
  return -1;
}

void load_help_pages() {
  for (int page = 0; page < key_table::kPageCount; ++page) load_help(page);
}

void help_display() {
  load_help_pages();
  const int page = help_page(gstate1);
  if (page < 0) return;
  draw_screen_behind(page);
  centre_draw(ghelp[page], 1);
  // While a popup is open, the page is shown but no row is framed.
  if (gpop != popup::none) return;
  const int row = row_under_pointer(page);
  if (row >= 0) frame_row(page, row);
}

char help_row_under_pointer() {
  const int page = help_page(gstate1);
  const int row = row_under_pointer(page);
  // For a screen without a page, help_page gives -1 and row_under_pointer then gives -1, so
  // kHelpPages is never indexed with it.
  return row < 0 ? 0 : geometry::kHelpPages[page].letters[row];
}

}  // namespace game
