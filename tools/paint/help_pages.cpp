// The help pages: one row per key, in the two columns of rows that the game makes clickable, in
// the order of the page's keys, and the page's title below the rows.
#include <algorithm>
#include <vector>

#include "canvas.h"
#include "lettering.h"
#include "picture_files.h"
#include "pictures.h"
#include "screens/screen_geometry.h"
#include "tools/tool_report.h"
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

std::vector<Row> box_rows(const std::string& verb) {
  std::vector<Row> rows;
  for (int b = 1; b <= 5; ++b) rows.push_back({std::to_string(b), verb + " box " + std::to_string(b)});
  return rows;
}

std::vector<HelpPage> help_pages() {
  const Row deal = {"D", "Deal the next unplayed puzzle"};
  const Row screen = {"F", "Large or small screen"};
  const Row close = {"H", "Close this help"};
  const Row kill = {"K", "Kill puzzles"};
  const Row saved = {"L", "Saved jigsaws"};
  const Row fresh = {"N", "New puzzle"};
  const Row preview = {"P", "Preview picture on or off"};
  const Row quick = {"Q", "Deal a random puzzle"};
  const Row save = {"S", "Save this jigsaw"};
  const Row back = {"Esc", "Back to the table"};

  std::vector<Row> table = {{"A", "Show every piece"},
                            {"B", "Open the boxes"},
                            {"C", "Colour swatch on or off"},
                            deal,
                            {"E", "Show or hide the border"},
                            screen,
                            {"G", "Show or hide joined groups"},
                            close,
                            {"I", "Preferences"},
                            {"J", "Border pieces to the edges"},
                            kill,
                            saved,
                            {"M", "Put piece 1 in its place"},
                            fresh,
                            {"O", "Show or hide loose pieces"},
                            {"=", "Fetch the jigsaw saved last"},
                            preview,
                            quick,
                            {"R", "Restart this puzzle"},
                            save,
                            {"T", "Tidy the pieces into rows"},
                            {"U", "Straighten every piece"},
                            {"V", "Easy deal: all but ten placed"},
                            {"W", "Window or full screen"},
                            {"Z", "Hide every piece"}};
  for (const Row& r : box_rows("Show or hide")) table.push_back(r);
  table.push_back({"Esc", "Quit the game"});

  std::vector<Row> box = {{"B", "Shuffle the loose pieces"},
                          deal,
                          screen,
                          close,
                          {"I", "Preferences"},
                          kill,
                          saved,
                          {"M", "Fill this box by colour"},
                          fresh,
                          preview,
                          quick,
                          save,
                          {"Z", "Hide every piece"},
                          {"0", "Empty this box"}};
  for (const Row& r : box_rows("Open")) box.push_back(r);
  box.push_back({"Esc", "This box's pieces to the table"});

  return {
      {"help0.png", "Help: the table", table},
      {"help1.png", "Help: the boxes", box},
      {"help2.png", "Help: saved jigsaws", {deal, screen, close, kill, fresh, quick, save, back}},
      {"help3.png", "Help: new puzzles", {deal, screen, close, kill, saved, quick, save, back}},
      {"help4.png", "Help: kill puzzles",
       {{"A", "Mark every puzzle on this page"}, deal, screen, close, {"K", "Kill the marked puzzles"}, saved, fresh,
        quick, save, {"U", "Unmark every puzzle on this page"}, back}},
  };
}

void draw_row(const kit::Pixmap& canvas, std::vector<Line>& lines, int x, int y, bool striped, const Row& row) {
  if (striped) fill_rect(canvas, x, y, kHelpRowWidth, kHelpRowHeight, kNavyStripe);
  key_cap(canvas, lines, x + 5, y + 3, 40, 23, row.key);
  const int size = fitting_size(row.text, Face::Regular, 15, 11, kHelpRowWidth - 54 - 6);
  lines.push_back({row.text, float(x + 54), centred_top(float(y), kHelpRowHeight, Face::Regular, size), Face::Regular,
                   size, kCream, Align::Left, true});
}

// The rows' keys must be the keys the game answers on the page, in its order ("-" is Esc).
bool rows_match(const HelpPage& page, const geometry::help_page& place) {
  const std::string letters = place.letters;
  if (letters.size() != page.rows.size()) return false;
  for (size_t i = 0; i < letters.size(); ++i) {
    const std::string key = letters[i] == '-' ? "Esc" : std::string(1, letters[i]);
    if (page.rows[i].key != key) return false;
  }
  return true;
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
  lines.push_back({"Press a key, or click its row.   H closes help.", 24, float(rows_bottom + 37), Face::Regular,
                   13, kSoft, Align::Left, false});
  piece_emblem(canvas, float(kWidth - 42), float(rows_bottom + 29), 20, kGold);
  return letter(canvas, lines);
}

}  // namespace

bool paint_help_pages(const std::string& images) {
  const std::vector<HelpPage> pages = help_pages();
  for (size_t n = 0; n < pages.size(); ++n) {
    const geometry::help_page& place = geometry::kHelpPages[n];
    if (!rows_match(pages[n], place)) {
      tools::report_failure("kovrune-paint", pages[n].file + ": its rows are not the keys " + place.letters);
      return false;
    }
    if (!save_lettered(draw_page(pages[n], place), images, pages[n].file)) return false;
  }
  return true;
}

}  // namespace paint
