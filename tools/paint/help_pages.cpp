// The help pages: one row per key of the key table that the page lists, in the two columns of rows
// that the game makes clickable, in the table's order, and the page's title below the rows.
#include <algorithm>
#include <vector>

#include "canvas.h"
#include "lettering.h"
#include "picture_files.h"
#include "pictures.h"
#include "screens/key_table.h"
#include "screens/screen_geometry.h"
#include "widgets.h"

namespace paint {

namespace {

constexpr int kWidth = 644;
using geometry::kHelpFirstColumnX;
using geometry::kHelpRowHeight;
using geometry::kHelpRowWidth;
using geometry::kHelpSecondColumnX;
constexpr int kTitleArea = 62;  // below the last row: title, hint and frame

struct Row {
  std::string key;
  std::string text;
};

struct HelpPage {
  std::string file;
  std::string title;
  std::vector<Row> rows;
};

// The key's name on its key cap.
std::string cap(int key) { return key == kit::KEY_ESCAPE ? "Esc" : std::string(1, key_table::letter_of(key)); }

// The rows of a page, as the key table lists them.
std::vector<Row> rows_of(int page) {
  std::vector<Row> rows;
  for (const key_table::key_row& row : key_table::kKeys) {
    if (row.help.page[page] != nullptr) rows.push_back({cap(row.key), row.help.page[page]});
  }
  return rows;
}

std::vector<HelpPage> help_pages() {
  return {
      {"help0.png", "Help: the table", rows_of(key_table::kTablePage)},
      {"help1.png", "Help: the boxes", rows_of(key_table::kBoxPage)},
      {"help2.png", "Help: saved jigsaws", rows_of(key_table::kSavedPage)},
      {"help3.png", "Help: new puzzles", rows_of(key_table::kNewPage)},
      {"help4.png", "Help: kill puzzles", rows_of(key_table::kKillPage)},
  };
}

void draw_row(const kit::Pixmap& canvas, std::vector<Line>& lines, int x, int y, bool striped, const Row& row) {
  if (striped) fill_rect(canvas, x, y, kHelpRowWidth, kHelpRowHeight, kNavyStripe);
  key_cap(canvas, lines, x + 5, y + 3, 40, 23, row.key);
  const int size = fitting_size(row.text, Face::Regular, 15, 11, kHelpRowWidth - 54 - 6);
  lines.push_back({row.text, float(x + 54), centred_top(float(y), kHelpRowHeight, Face::Regular, size), Face::Regular,
                   size, kCream, Align::Left, true});
}

kit::Pixmap draw_page(const HelpPage& page, const geometry::help_page& place) {
  const int second_column = int(page.rows.size()) - place.first_column;
  const int rows_tall = std::max(place.first_column, second_column) * kHelpRowHeight;
  const int rows_bottom = place.first_top + rows_tall;
  kit::Pixmap canvas = new_canvas(kWidth, rows_bottom + kTitleArea, kNavy);
  panel(canvas);
  std::vector<Line> lines;
  for (int i = 0; i < int(page.rows.size()); ++i) {
    const bool first = i < place.first_column;
    const int row = first ? i : i - place.first_column;
    draw_row(canvas, lines, first ? kHelpFirstColumnX : kHelpSecondColumnX, place.first_top + row * kHelpRowHeight,
             row % 2 == 1, page.rows[size_t(i)]);
  }
  lines.push_back({page.title, 22, float(rows_bottom + 8), Face::Bold, 22, kGold, Align::Left, true});
  lines.push_back({"Press a key, or click its row.   H closes help.", 24, float(rows_bottom + 37), Face::Regular, 13,
                   kSoft, Align::Left, false});
  piece_emblem(canvas, float(kWidth - 42), float(rows_bottom + 29), 20, kGold);
  return letter(canvas, lines);
}

}  // namespace

bool paint_help_pages(const std::string& images) {
  const std::vector<HelpPage> pages = help_pages();
  for (size_t n = 0; n < pages.size(); ++n) {
    if (!save_lettered(draw_page(pages[n], geometry::kHelpPages[n]), images, pages[n].file)) return false;
  }
  return true;
}

}  // namespace paint
