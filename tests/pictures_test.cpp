// The data folder's pictures, sounds, fonts and credits, checked as the game will use them: where
// the game answers clicks, the picture must show the thing clicked there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "kit/kit.h"
#include "screens/screen_geometry.h"
#include "support/file_bytes.h"
#include "support/table_data.h"

namespace {

const std::string kData = fixture::data_folder();
const std::string kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Pixels are read as 32-bit words with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7;
// none of these helpers looks at the top byte.
int red(uint32_t p) { return int((p >> 16) & 0xff); }
int green(uint32_t p) { return int((p >> 8) & 0xff); }
int blue(uint32_t p) { return int(p & 0xff); }
// Only the colour bits are compared, so a black pixel counts as pure black whatever its top byte
// holds.
bool pure_black(uint32_t p) { return (p & 0xffffff) == 0; }
// Grey level from 0 to 1, with green weighted most: white 0xffffff gives (0.3 + 0.59 + 0.11) * 255
// / 255 = 1.0, and pure green 0x00ff00 gives 0.59.
float luminance(uint32_t p) { return (0.3f * red(p) + 0.59f * green(p) + 0.11f * blue(p)) / 255.0f; }
// The three channel gaps are summed: 0x808080 against 0x8a8a8a gives 10 + 10 + 10 = 30, which
// still counts as the same colour; one more step on any channel makes them differ.
bool differs(uint32_t a, uint32_t b) {
  return std::abs(red(a) - red(b)) + std::abs(green(a) - green(b)) + std::abs(blue(a) - blue(b)) > 30;
}
// Example: 0x20a040 has green 160 against red 32 + 40 and blue 64 + 30, so it is greenish. The
// margins for reddish are wider.
bool greenish(uint32_t p) { return green(p) > red(p) + 40 && green(p) > blue(p) + 30; }
bool reddish(uint32_t p) { return red(p) > green(p) + 60 && red(p) > blue(p) + 50; }

// A rectangle with both corners included.
struct Rect {
  // Both corners are inclusive, so {0, 0, -1, -1} contains no pixel; the tests use it so that
  // every pixel counts as outside.
  int x0, y0, x1, y1;
  bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A failed load records a non-fatal failure and still returns the empty pixmap, so each caller
// asserts on it before reading pixels.
kit::Pixmap picture(const std::string& name) {
  kit::Pixmap p = kit::LoadPixmap(kData + "images/" + name);
  EXPECT_TRUE(p) << "cannot load images/" << name << " from " << kData;
  return p;
}

// The colour counted most often.
uint32_t commonest(const std::map<uint32_t, int>& counts) {
  // The map must not be empty. Ties go to the first maximum in key order, which is the smallest
  // colour value among the equally common ones.
  return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The commonest colour, top byte masked, over the inclusive rectangle. The rectangle must be
// non-empty and inside the picture.
uint32_t dominant(const kit::Pixmap& p, const Rect& r) {
  std::map<uint32_t, int> counts;
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) ++counts[kit::ReadPixel(p, x, y) & 0xffffff];
  return commonest(counts);
}

// Where pixels of a kind lie: how many there are and how many of them fall outside a rectangle.
struct Spread {
  int inside = 0;
  int outside = 0;
};

// The whole picture is scanned, not just the area. Each pixel of the kind lands in inside or
// outside, so the two counts add up to every such pixel.
template <typename Kind>
Spread spread(const kit::Pixmap& p, const Rect& area, Kind kind) {
  Spread s;
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x)
      if (kind(kit::ReadPixel(p, x, y))) ++(area.contains(x, y) ? s.inside : s.outside);
  return s;
}

// ---------------------------------------------------------------- help pages

struct HelpPage {
  const char* file;
  std::vector<std::string> keys;  // in row order; "Esc" is the "-" row
  // How many of the rows stand in the left column; the rest follow in the right column.
  int first_column;
  // The y of the first row of each column.
  int first_top;
};

// Lets gtest name a failing parameter by its file instead of printing the struct's bytes.
void PrintTo(const HelpPage& page, std::ostream* out) { *out << page.file; }

// Example: "AB-" gives {"A", "B", "Esc"}.
std::vector<std::string> keys_of(const std::string& letters) {
  std::vector<std::string> keys;
  for (char c : letters) keys.push_back(c == '-' ? "Esc" : std::string(1, c));
  return keys;
}

// The pages as the game makes their rows clickable.
std::vector<HelpPage> help_pages() {
  // The files are paired with kHelpPages by index, so entry n of that table must describe
  // helpn.png.
  const char* files[] = {"help0.png", "help1.png", "help2.png", "help3.png", "help4.png"};
  std::vector<HelpPage> pages;
  for (int n = 0; n < 5; ++n) {
    const geometry::help_page& p = geometry::kHelpPages[n];
    pages.push_back({files[n], keys_of(p.letters), p.first_column, p.first_top});
  }
  return pages;
}

// Row i (from 0) of a page as a 302 × 29 rectangle.
Rect row_rect(const HelpPage& page, int i) {
  // Example: with first_column 8, row 10 falls in the right column at x = 327 and y = first_top +
  // 2 * 29.
  const bool first = i < page.first_column;
  const int x = first ? 15 : 327;
  const int y = page.first_top + (first ? i : i - page.first_column) * 29;
  return {x, y, x + 301, y + 28};
}

class HelpPageTest : public testing::TestWithParam<HelpPage> {};

TEST_P(HelpPageTest, EveryRowsTextStandsInsideItsRow) {
  const HelpPage& page = GetParam();
  kit::Pixmap p = picture(page.file);
  ASSERT_TRUE(p);
  EXPECT_LE(p->width, 760);  // centred on 800 × 600 with a margin
  EXPECT_LE(p->height, 560);
  const int rows = int(page.keys.size());
  // Example: 12 rows with first_column 8 make the taller column 8 rows, so the zone is 8 * 29 =
  // 232 pixels high.
  const int tallest = std::max(page.first_column, rows - page.first_column);
  const Rect zone = {15, page.first_top, 327 + 301, page.first_top + tallest * 29 - 1};
  ASSERT_LE(zone.x1, p->width - 1);
  ASSERT_LE(zone.y1, p->height - 1);
  std::vector<Rect> rects;
  for (int i = 0; i < rows; ++i) rects.push_back(row_rect(page, i));

  // The page's own ground: the commonest colour of the zone outside every row.
  std::map<uint32_t, int> counts;
  // The page ground is taken only from zone pixels outside every row. It must exist, because
  // commonest needs at least one count.
  for (int y = zone.y0; y <= zone.y1; ++y)
    for (int x = zone.x0; x <= zone.x1; ++x)
      if (std::none_of(rects.begin(), rects.end(), [&](const Rect& r) { return r.contains(x, y); }))
        ++counts[kit::ReadPixel(p, x, y) & 0xffffff];
  ASSERT_FALSE(counts.empty());
  const uint32_t ground = commonest(counts);

  // Any zone pixel outside the rows that differs from the page ground fails at once, since it
  // would be ink that no click answers for.
  for (int y = zone.y0; y <= zone.y1; ++y) {
    for (int x = zone.x0; x <= zone.x1; ++x) {
      if (std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return r.contains(x, y); })) continue;
      ASSERT_FALSE(differs(kit::ReadPixel(p, x, y), ground))
          << page.file << ": ink outside every row at " << x << ", " << y;
    }
  }

  for (int i = 0; i < rows; ++i) {
    const Rect& r = rects[size_t(i)];
    // A row may lie on a band of its own colour, so its ground is measured separately.
    const uint32_t row_ground = dominant(p, r);
    int ink = 0;
    for (int y = r.y0; y <= r.y1; ++y) {
      for (int x = r.x0; x <= r.x1; ++x) {
        const uint32_t c = kit::ReadPixel(p, x, y);
        // Ink must differ from both grounds, so a row band is not taken for text, and a row lying
        // on the page ground still finds its letters.
        if (!differs(c, row_ground) || !differs(c, ground)) continue;
        ++ink;
        // Ink on the rectangle's border means the text runs beyond the area the game answers for.
        const bool edge = x == r.x0 || x == r.x1 || y == r.y0 || y == r.y1;
        EXPECT_FALSE(edge) << page.file << " row " << page.keys[size_t(i)] << ": text cut by the row's edge at " << x
                           << ", " << y;
      }
    }
    EXPECT_GT(ink, 150) << page.file << " row " << page.keys[size_t(i)] << " has no text";
  }
}

// A rendered piece of text as grey levels, trimmed to its ink and a small margin.
struct Glyph {
  int width = 0;
  int height = 0;
  std::vector<float> grey;
};

// Draws white text on black at (4, 4) on the open graphics screen, then finds the box of pixels
// brighter than 0.1 within the text's reported size plus 8. A window must be open first.
Glyph render(const kit::Font& font, const std::string& text) {
  kit::SetImageFont(font);
  kit::SetClsColor(0, 0, 0);
  kit::Cls();
  kit::SetBlend(kit::ALPHABLEND);
  kit::SetAlpha(1.0f);
  kit::SetColor(255, 255, 255);
  kit::DrawText(text, 4, 4);
  kit::Pixmap screen = kit::GrabScreen();
  // The corners start out of range so that the first ink pixel sets all four. If x1 is still -1 at
  // the end, nothing was drawn and the empty glyph is returned, which best_match scores as 0.
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  for (int y = 0; y < kit::TextHeight(text) + 8; ++y)
    for (int x = 0; x < kit::TextWidth(text) + 8; ++x)
      if (luminance(kit::ReadPixel(screen, x, y)) > 0.1f) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  Glyph g;
  if (x1 < 0) return g;
  // A margin of ground around the ink, so that a plain stroke such as "I" does not match the
  // stem of another letter.
  x0 -= 2, y0 -= 2, x1 += 2, y1 += 2;
  g.width = x1 - x0 + 1;
  g.height = y1 - y0 + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) g.grey.push_back(luminance(kit::ReadPixel(screen, x, y)));
  return g;
}

// Grey levels of a rectangle of a picture.
Glyph grey_of(const kit::Pixmap& p, const Rect& area) {
  // Unlike render, no trimming or margin is applied: the whole rectangle is kept, row by row.
  Glyph g;
  g.width = area.x1 - area.x0 + 1;
  g.height = area.y1 - area.y0 + 1;
  for (int y = area.y0; y <= area.y1; ++y)
    for (int x = area.x0; x <= area.x1; ++x) g.grey.push_back(luminance(kit::ReadPixel(p, x, y)));
  return g;
}

// The best normalised correlation (either polarity) of the glyph anywhere in the area.
float best_match(const Glyph& area, const Glyph& g) {
  // An empty glyph, from text that drew nothing, matches nowhere.
  if (g.grey.empty()) return 0.0f;
  // The glyph's mean and its sum of squared deviations depend only on the glyph, so they are
  // computed once.
  const int n = g.width * g.height;
  float gmean = 0;
  for (float v : g.grey) gmean += v;
  gmean /= float(n);
  float gvar = 0;
  for (float v : g.grey) gvar += (v - gmean) * (v - gmean);
  float best = 0.0f;
  // Only offsets where the whole glyph fits are tried. A glyph larger than the area tries none and
  // scores 0.
  for (int oy = 0; oy + g.height <= area.height; ++oy) {
    for (int ox = 0; ox + g.width <= area.width; ++ox) {
      float sum = 0, sum2 = 0, cross = 0;
      for (int y = 0; y < g.height; ++y) {
        const float* row = &area.grey[size_t((oy + y) * area.width + ox)];
        const float* glyph = &g.grey[size_t(y * g.width)];
        for (int x = 0; x < g.width; ++x) {
          sum += row[x];
          sum2 += row[x] * row[x];
          // The glyph's deviations from its own mean are used, so the window's mean cancels out of
          // the cross term, and no window mean is needed.
          cross += row[x] * (glyph[x] - gmean);
        }
      }
      // The window's sum of squared deviations, found as the sum of squares minus sum * sum / n.
      const float var = sum2 - sum * sum / float(n);
      // A flat window or a flat glyph has no pattern to correlate, and would divide by zero.
      if (var <= 1e-6f || gvar <= 1e-6f) continue;
      // The absolute value makes dark-on-light and light-on-dark text score alike; the result lies
      // between 0 and 1.
      best = std::max(best, std::fabs(cross) / std::sqrt(var * gvar));
    }
  }
  return best;
}

// How well the key's name, in the game's font or its bold face at a range of sizes, matches
// somewhere at the start of the row (where the key is shown).
float key_match(const kit::Pixmap& p, const Rect& row, const std::string& key) {
  // Only the first 60 columns of the row are searched, where the key is drawn.
  const Glyph start = grey_of(p, {row.x0, row.y0, row.x0 + 59, row.y1});
  // Both caches are static and live for the whole process, so each font size loads once and each
  // key renders once per font and size, across rows and pages.
  static std::map<std::pair<std::string, int>, kit::Font> fonts;
  static std::map<std::tuple<std::string, int, std::string>, Glyph> glyphs;
  float best = 0.0f;
  for (const std::string& path : {kData + "fonts/Tahoma.ttf", kBoldFont}) {
    // Two faces at five sizes each give ten renderings per key; the best score of all of them
    // counts.
    for (int size = 12; size <= 16; ++size) {
      kit::Font& font = fonts[{path, size}];
      // operator[] creates an empty font the first time, and the font is loaded then.
      if (!font) font = kit::LoadImageFont(path, size);
      auto found = glyphs.find({path, size, key});
      if (found == glyphs.end()) found = glyphs.emplace(std::make_tuple(path, size, key), render(font, key)).first;
      best = std::max(best, best_match(start, found->second));
    }
  }
  return best;
}

TEST_P(HelpPageTest, RowsShowTheirKeysInTheRowLettersOrder) {
  const HelpPage& page = GetParam();
  kit::Pixmap p = picture(page.file);
  ASSERT_TRUE(p);
  // A small window is enough for render, which draws one key at (4, 4).
  kit::Graphics(120, 40, 0);
  ASSERT_TRUE(kit::GraphicsOpen());
  const int rows = int(page.keys.size());
  for (int i = 0; i < rows; ++i) {
    const Rect r = row_rect(page, i);
    const float own = key_match(p, r, page.keys[size_t(i)]);
    EXPECT_GT(own, 0.8f) << page.file << ": row " << i + 1 << " does not show " << page.keys[size_t(i)];
    // The neighbours' keys match worse: the rows are not shifted or swapped.
    for (int j : {i - 1, i + 1}) {
      // The first and last rows have only one neighbour.
      if (j < 0 || j >= rows) continue;
      EXPECT_GT(own, key_match(p, r, page.keys[size_t(j)]))
          << page.file << ": row " << i + 1 << " looks more like " << page.keys[size_t(j)];
    }
  }
}

// The first five letters of each file name the case: help0 to help4.
INSTANTIATE_TEST_SUITE_P(Pages, HelpPageTest, testing::ValuesIn(help_pages()),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 5); });

// ---------------------------------------------------------------- pop-ups and preferences

TEST(PopupPictures, YesButtonLiesInsideTheYesAreaAndNoButtonOutside) {
  // Each pop-up has its own yes rectangle; the quit question's is placed differently from the
  // others.
  const struct {
    const char* file;
    Rect yes;
  } cases[] = {{"do_new.png", {154, 68, 239, 99}}, {"quick_pick.png", {154, 68, 239, 99}},
               {"reload.png", {154, 68, 239, 99}}, {"fetch.png", {154, 68, 239, 99}},
               {"kill.png", {154, 68, 239, 99}},   {"exit.png", {149, 29, 226, 79}},
               {"leave.png", {154, 68, 239, 99}},  {"easy_deal.png", {154, 68, 239, 99}},
               {"replay.png", {154, 68, 239, 99}}, {"replace_save.png", {154, 68, 239, 99}}};
  for (const auto& c : cases) {
    kit::Pixmap p = picture(c.file);
    ASSERT_TRUE(p);
    EXPECT_LE(p->width, 760);
    EXPECT_LE(p->height, 560);
    // A real yes button is large, with over 1000 green pixels, and no green may lie beyond its
    // area. The red no button must lie wholly outside it.
    const Spread yes = spread(p, c.yes, greenish);
    EXPECT_GT(yes.inside, 1000) << c.file << ": no yes button";
    EXPECT_EQ(yes.outside, 0) << c.file << ": the yes button reaches out of the yes area";
    const Spread no = spread(p, c.yes, reddish);
    EXPECT_EQ(no.inside, 0) << c.file;
    EXPECT_GT(no.outside, 1000) << c.file << ": no no button";
  }
}

// The kill question leaves the band where the game writes how many puzzles go plain, so that
// the line stands on the panel's ground alone; so does the question before a save replaces
// another game's, where the game writes which saved jigsaw goes.
class PopupLinePictures : public testing::TestWithParam<const char*> {};

TEST_P(PopupLinePictures, LeaveTheirLineToTheGame) {
  kit::Pixmap p = picture(GetParam());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, 400);
  EXPECT_EQ(p->height, 130);
  const geometry::area a = geometry::kPopupLine;
  const Rect band = {a.x1, a.y1, a.x2, a.y2};
  // The band's own commonest colour; after that, any pixel of another colour counts as drawn in
  // the band.
  const uint32_t ground = dominant(p, band);
  const Spread other = spread(p, band, [&](uint32_t px) { return (px & 0xffffff) != ground; });
  EXPECT_EQ(other.inside, 0) << "something is drawn where the game writes its line";
  // A small patch at (100, 100) stands for the panel's ground, and the band must match it.
  EXPECT_EQ(ground, dominant(p, {100, 100, 110, 110})) << "the band is the panel's own ground";
}

// The names are cut to four letters: "kill" and "repl".
INSTANTIATE_TEST_SUITE_P(Questions, PopupLinePictures, testing::Values("kill.png", "replace_save.png"),
                         [](const auto& info) { return std::string(info.param).substr(0, 4); });

// The size question for a dropped picture: a green button inside each area the game answers for
// a size, and no green anywhere else.
TEST(PopupPictures, EverySizeButtonLiesInsideItsArea) {
  kit::Pixmap p = picture("how_many.png");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, geometry::kHowManyWidth);
  EXPECT_EQ(p->height, geometry::kHowManyHeight);
  int green_in_areas = 0;
  for (const geometry::area& a : geometry::kSizeButtons) {
    const Spread button = spread(p, {a.x1, a.y1, a.x2, a.y2}, greenish);
    EXPECT_GT(button.inside, 1000) << "no button at " << a.x1 << "," << a.y1;
    green_in_areas += button.inside;
  }
  // This rectangle contains nothing, so outside counts every greenish pixel in the picture;
  // equality with the sum over the areas means none lies beyond them.
  const Spread all = spread(p, {0, 0, -1, -1}, greenish);
  EXPECT_EQ(all.outside, green_in_areas) << "a button reaches out of its area";
}

TEST(PreferencePictures, ButtonsLieWhereTheGameAnswersClicks) {
  kit::Pixmap panel = picture("prefer.png");
  kit::Pixmap yes = picture("yes.png");
  ASSERT_TRUE(panel && yes);
  EXPECT_LE(panel->width, 760);
  EXPECT_LE(panel->height, 560);
  // The accept area must hold more than 500 green pixels, and the panel none anywhere else; the
  // cancel area likewise holds all of its red.
  const Spread accept = spread(panel, {202, 443, 256, 476}, greenish);
  EXPECT_GT(accept.inside, 500);
  EXPECT_EQ(accept.outside, 0);
  const Spread cancel = spread(panel, {273, 443, 348, 476}, reddish);
  EXPECT_GT(cancel.inside, 500);
  EXPECT_EQ(cancel.outside, 0);

  // The yes button must not run into the no button drawn 62 pixels to its right.
  EXPECT_LE(yes->width, 62);
  // The game swaps these in for the yes picture, so they must have its exact size.
  for (const char* name : {"no.png", "yes_grey.png", "no_grey.png"}) {
    kit::Pixmap other = picture(name);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->width, yes->width) << name;
    EXPECT_EQ(other->height, yes->height) << name;
  }
  EXPECT_GT(spread(yes, {0, 0, yes->width - 1, yes->height - 1}, greenish).inside, 200);

  // Where the game draws the seven rows' buttons, the panel is plain.
  for (int row = 0; row < 7; ++row) {
    // Each row starts at y = 44 + 56 * row. The area spans from the yes button at x = 400 to the
    // end of the no button at 462, so it covers both.
    const Rect area = {400, 44 + 56 * row, 462 + yes->width - 1, 44 + 56 * row + yes->height - 1};
    const uint32_t ground = dominant(panel, area);
    for (int y = area.y0; y <= area.y1; ++y)
      for (int x = area.x0; x <= area.x1; ++x)
        ASSERT_FALSE(differs(kit::ReadPixel(panel, x, y), ground)) << "row " << row + 1 << " at " << x << ", " << y;
  }
}

// ---------------------------------------------------------------- small pictures

TEST(SmallPictures, PointerProbeAndSwatch) {
  kit::Pixmap pointer = picture("pointer.bmp");
  ASSERT_TRUE(pointer);
  // The tip must be visible, while black around the arrow is left undrawn.
  EXPECT_FALSE(pure_black(kit::ReadPixel(pointer, 0, 0))) << "the pointer's tip is its top-left pixel";
  EXPECT_TRUE(pure_black(kit::ReadPixel(pointer, pointer->width - 1, 0))) << "pure black around the arrow";
  // The area is the single top-left pixel, so almost every bright pixel counts as outside; more
  // than 20 of them make a visible arrow.
  EXPECT_GT(spread(pointer, {0, 0, 0, 0}, [](uint32_t c) { return luminance(c) > 0.9f; }).outside, 20)
      << "a white arrow";

  kit::Pixmap white = picture("white.bmp");
  ASSERT_TRUE(white);
  EXPECT_EQ(white->width, 1);
  EXPECT_EQ(white->height, 1);
  EXPECT_EQ(kit::ReadPixel(white, 0, 0) & 0xffffff, 0xffffffu);

  kit::Pixmap swatch = picture("swatch.bmp");
  ASSERT_TRUE(swatch);
  EXPECT_LE(swatch->height, 137);  // drawn at y = 463 on a 600-pixel table
  EXPECT_LE(swatch->width, 780);
  std::map<uint32_t, int> colours;
  // Every pixel of the swatch is checked, and its colours are counted with the top byte masked.
  for (uint32_t c : swatch->pixels) {
    ASSERT_FALSE(pure_black(c)) << "a black pixel would paint the table black";
    ++colours[c & 0xffffff];
  }
  // At least 12 distinct colours to choose a table colour from.
  EXPECT_GE(colours.size(), 12u);
}

TEST(SmallPictures, BoxScreenAndLibraryPictures) {
  for (int n = 1; n <= 4; ++n) {
    kit::Pixmap arrow = picture("arrow" + std::to_string(n) + ".png");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->width, 85);
    EXPECT_EQ(arrow->height, 41);
  }
  // The bars frame the strip of pieces drawn at (76, 11), 712 or 936 wide and 58 high, from
  // their corner at (70, 5); the strip's window is a dark ground, not the table showing through.
  const struct {
    const char* file;
    int strip;
    int screen;
  } bars[] = {{"box.png", 712, 800}, {"boxf.png", 936, 1024}};
  for (const auto& b : bars) {
    kit::Pixmap bar = picture(b.file);
    ASSERT_TRUE(bar);
    // The window begins 6 pixels into the bar on each axis: 76 - 70 across and 11 - 5 down.
    EXPECT_GE(bar->width, 6 + b.strip);
    EXPECT_LE(70 + bar->width, b.screen);
    EXPECT_GE(bar->height, 6 + 58);
    EXPECT_LE(5 + bar->height, 77);  // the loose pieces start at y = 77
    const Rect window = {6, 6, 6 + b.strip - 1, 6 + 57};
    const Spread dark = spread(bar, window, [](uint32_t c) { return !pure_black(c) && luminance(c) < 0.3f; });
    // Every window pixel must be dark but not pure black, so the count must equal the whole
    // window, strip * 58.
    EXPECT_EQ(dark.inside, b.strip * 58) << b.file;
  }
  kit::Pixmap button = picture("jigsaw.png");
  ASSERT_TRUE(button);
  EXPECT_LE(7 + button->width, 70);  // left of the bar
  EXPECT_LE(41 + button->height, 77);

  kit::Pixmap cross = picture("cross.png");
  ASSERT_TRUE(cross);
  EXPECT_LE(cross->width, 98);
  EXPECT_LE(cross->height, 74);
  // A black corner marks the masked ground; a red centre is the cross itself.
  EXPECT_TRUE(pure_black(kit::ReadPixel(cross, 0, 0))) << "masked: the thumbnail shows around the cross";
  EXPECT_TRUE(reddish(kit::ReadPixel(cross, cross->width / 2, cross->height / 2)));
}

TEST(SmallPictures, SparkleGrowsAndFadesOnBlack) {
  std::vector<double> light;
  int width = 0;
  for (int n = 1; n <= 7; ++n) {
    kit::Pixmap stage = picture("flash/1/" + std::to_string(n) + ".png");
    ASSERT_TRUE(stage);
    // The first stage sets the size, and the later stages must be the same square.
    if (n == 1) width = stage->width;
    EXPECT_EQ(stage->width, width);
    EXPECT_EQ(stage->height, width);
    EXPECT_TRUE(pure_black(kit::ReadPixel(stage, 0, 0)));
    EXPECT_GT(luminance(kit::ReadPixel(stage, stage->width / 2, stage->height / 2)), 0.6f) << "stage " << n;
    double sum = 0;
    for (uint32_t c : stage->pixels) sum += luminance(c);
    light.push_back(sum);
  }
  // The brightest stage must be neither the first nor the last, so the sparkle grows before it
  // fades.
  const auto brightest = std::max_element(light.begin(), light.end()) - light.begin();
  EXPECT_GT(brightest, 0);
  EXPECT_LT(brightest, 6);
  // Example: if the brightest stage sums to 300, the first must stay under 100 and the last under
  // 150.
  EXPECT_LT(light[0], light[size_t(brightest)] / 3);
  EXPECT_LT(light[6], light[size_t(brightest)] / 2);
}

// ---------------------------------------------------------------- sounds

using fixture::read_bytes;

// Reads 1 to 4 little-endian bytes from at onward, so s must hold at + bytes bytes. Example: bytes
// 0x44, 0xac read as 2 bytes give 0xac44 = 44100.
uint32_t le(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(s[at + size_t(i)]);
  return v;
}

// The offsets are those of a plain WAV header: format at 20, byte rate at 28, bits per sample at
// 34, data size at 40. This holds only when the data chunk follows a 16-byte fmt chunk directly.
TEST(Sounds, EffectsAreShortPcmWaves) {
  const struct {
    const char* file;
    double longest;
  } cases[] = {{"click.wav", 0.2}, {"magic.wav", 2.0}};
  for (const auto& c : cases) {
    const std::string path = kData + "sounds/" + c.file;
    const std::string wav = read_bytes(path);
    ASSERT_GE(wav.size(), 44u) << c.file;
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(wav, 20, 2), 1u) << "PCM";
    EXPECT_EQ(le(wav, 34, 2), 16u) << "16-bit";
    // Data bytes divided by bytes per second: for example, 8820 bytes at 88200 bytes per second
    // last 0.1 s.
    const double seconds = double(le(wav, 40, 4)) / double(le(wav, 28, 4));
    EXPECT_GT(seconds, 0.02) << c.file;
    EXPECT_LT(seconds, c.longest) << c.file;
    EXPECT_TRUE(kit::LoadSound(path)) << c.file;
  }
}

TEST(Sounds, MusicIsOggVorbisOfOneToTwoMinutes) {
  const std::string path = kData + "sounds/music.ogg";
  const std::string ogg = read_bytes(path);
  ASSERT_GT(ogg.size(), 1000u);
  ASSERT_EQ(ogg.substr(0, 4), "OggS");
  // The Vorbis identification packet starts with type byte 1 followed by the word vorbis.
  const size_t id = ogg.find("\x01vorbis");
  ASSERT_NE(id, std::string::npos);
  // Past the 7-byte marker come a 4-byte version and a 1-byte channel count, so the sample rate
  // starts 12 bytes in.
  const uint32_t rate = le(ogg, id + 12, 4);
  EXPECT_EQ(rate, 44100u);
  // The granule position sits 6 bytes into each Ogg page header; on the last page it counts the
  // samples of the whole stream. Only its low 32 bits are read.
  const size_t last = ogg.rfind("OggS");
  ASSERT_NE(last, std::string::npos);
  const double seconds = double(le(ogg, last + 6, 4)) / rate;  // the last page's sample position
  EXPECT_GE(seconds, 60.0);
  EXPECT_LE(seconds, 120.0);
  EXPECT_TRUE(kit::LoadSound(path));
}

// ---------------------------------------------------------------- fonts and credits

TEST(FontsAndCredits, FontsLoadAndEveryPhotographAndFontIsCredited) {
  const struct {
    const char* file;
    int size;
  } fonts[] = {{"Tahoma.ttf", 22}, {"Tahoma.ttf", 14}, {"courbi.ttf", 28}};
  for (const auto& f : fonts) {
    kit::Font font = kit::LoadImageFont(kData + "fonts/" + f.file, f.size);
    ASSERT_TRUE(font) << f.file;
    kit::SetImageFont(font);
    // A seven-letter word drawn wider than the point size shows that the loaded font really
    // renders text.
    EXPECT_GT(kit::TextWidth("Kovrune"), f.size) << f.file;
  }
  const std::string credits = read_bytes(kData + "CREDITS.txt");
  ASSERT_FALSE(credits.empty());
  // The credits must name each font file and font package the game ships.
  for (const char* name : {"Tahoma.ttf", "courbi.ttf", "fonts-dejavu-core", "fonts-freefont-ttf"})
    EXPECT_NE(credits.find(name), std::string::npos) << name;
  for (const char* licence : {"fonts-dejavu-core.copyright", "fonts-freefont-ttf.copyright", "GPL-3"})
    EXPECT_EQ(kit::FileType(kData + "fonts/" + licence), kit::FILETYPE_FILE) << licence;
  // Each .jpg in the source tree's art/photos folder must be named in the credits file.
  const std::filesystem::path photos = std::filesystem::path(KOVRUNE_SOURCE_DIR) / "art" / "photos";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(photos)) {
    if (entry.path().extension() != ".jpg") continue;
    ++seen;
    EXPECT_NE(credits.find(entry.path().filename().string()), std::string::npos) << entry.path().filename();
  }
  // At least one photo must be seen, so an empty folder cannot pass without checking anything.
  EXPECT_GT(seen, 0);
}

}  // namespace
