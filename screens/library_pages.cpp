// The library pages. Every page is visited by one walk: from the page's first entry on, each
// entry whose thumbnail can be loaded takes the next slot, row by row; one that cannot is passed
// over. Drawing, picking and marking all use that walk, so the thumbnail drawn in a slot is the
// one a click there picks. Thumbnails are loaded on first use and kept, and so is a failure to
// load one, so a page drawn again costs no file access. Over each thumbnail lie small badges that
// tell the puzzles apart (the piece count, the player's own) and the saved jigsaws (how far each
// got, when it was saved); they cover neither an arrow nor a slot of another entry.
#include "screens/library_pages.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "kit/kit.h"
#include "model/puzzle_format.h"
#include "play/picking.h"
#include "screens/library.h"
#include "screens/screen_geometry.h"
#include "shell/display_modes.h"
#include "shell/messages.h"
#include "shell/resources.h"
#include "state/game_state.h"

namespace game {

kit::Image gcross;

namespace {

// Where a page's slots lie: columns × rows from the first slot's corner, and the step from one
// slot to the next, which is also the size of a slot's hit rectangle.
struct page_layout {
  int cols, rows;
  int x, y;
  int dx, dy;
  float scale;  // the thumbnails are drawn at this scale
  int per_page() const { return cols * rows; }
};

// The badges' box: its alpha, and the room beside the text.
constexpr float kBadgeAlpha = 0.8f;
constexpr int kBadgeMargin = 3;

// A badge's width with its text in the small font.
int badge_width(const std::string& text) {
  kit::SetImageFont(gfont2);
  return kit::TextWidth(text) + 2 * kBadgeMargin;
}

page_layout puzzle_layout() {
  return gfull_screen == 1 ? page_layout{10, 9, 23, 66, 98, 74, 0.36f} : page_layout{8, 7, 8, 66, 98, 74, 0.36f};
}

page_layout saved_layout() {
  return gfull_screen == 1 ? page_layout{5, 4, 23, 66, 196, 149, 0.73f} : page_layout{4, 3, 8, 66, 196, 149, 0.73f};
}

// Where a badge lies against the thumbnail's corner.
enum corner { kTopLeft, kBottomLeft, kBottomRight };

// A badge: the text in the small font, in white on a dark box of the colour, in a corner of the
// area (x1, y1) to (x2, y2) and never beyond its left or top edge.
void draw_badge(const std::string& text, int x1, int y1, int x2, int y2, corner where, int r, int g, int b) {
  const int w = badge_width(text);
  const int h = kit::TextHeight(text);
  const int left = std::max(x1, where == kBottomRight ? x2 - w : x1);
  const int top = std::max(y1, where == kTopLeft ? y1 : y2 - h);
  const int blend = kit::GetBlend();
  kit::SetBlend(kit::ALPHABLEND);
  kit::SetAlpha(kBadgeAlpha);
  kit::SetColor(r, g, b);
  kit::DrawRect(left, top, w, h);
  kit::SetAlpha(1.0f);
  kit::SetColor(255, 255, 255);
  kit::DrawText(text, left + kBadgeMargin, top);
  kit::SetBlend(blend);
}

// The thumbnail's area on the page: its size at the page's scale, within the slot.
void thumbnail_area(const page_layout& l, const tn3_type& entry, int& x2, int& y2) {
  const float scale = l.scale;
  x2 = entry.x + std::min(static_cast<int>(kit::ImageWidth(entry.img) * scale), l.dx - 1);
  y2 = entry.y + std::min(static_cast<int>(kit::ImageHeight(entry.img) * scale), l.dy - 1);
}

// The piece count in the bottom-right corner; beside it, in green, how far the puzzle's saved
// jigsaw got ("saved 17 / 18"), a line higher where the two would meet; the player's own puzzles
// marked in the top-left.
void puzzle_badges(const page_layout& l, const tn3_type& entry) {
  int x2 = 0, y2 = 0;
  thumbnail_area(l, entry, x2, y2);
  int count_left = x2;
  if (entry.pieces > 0) {
    const std::string count = std::to_string(entry.pieces);
    draw_badge(count, entry.x, entry.y, x2, y2, kBottomRight, 16, 16, 48);
    count_left = x2 - badge_width(count);
  }
  if (entry.total > 0) {
    const std::string saved = "saved " + std::to_string(entry.joined) + " / " + std::to_string(entry.total);
    const int bottom = entry.x + badge_width(saved) > count_left ? y2 - kit::TextHeight(saved) : y2;
    draw_badge(saved, entry.x, entry.y, x2, bottom, kBottomLeft, 0, 110, 50);
  }
  if (entry.own == 1) draw_badge("mine", entry.x, entry.y, x2, y2, kTopLeft, 200, 80, 0);
}

// How far the jigsaw got in the bottom-left corner, when it was saved in the bottom-right; the
// name over the placeholder of one whose thumbnail could not be read.
void saved_badges(const page_layout& l, const tn3_type& entry) {
  int x2 = 0, y2 = 0;
  thumbnail_area(l, entry, x2, y2);
  if (entry.img == thumbnail_placeholder()) {
    kit::SetImageFont(gfont2);
    kit::SetColor(32, 32, 48);
    kit::DrawText(entry.qx, entry.x + 8, entry.y + 8);
    kit::SetColor(255, 255, 255);
  }
  if (entry.total > 0) {
    const std::string progress = std::to_string(entry.joined) + " / " + std::to_string(entry.total);
    draw_badge(progress, entry.x, entry.y, x2, y2, kBottomLeft, 16, 16, 48);
  }
  if (!entry.saved_on.empty()) draw_badge(entry.saved_on, entry.x, entry.y, x2, y2, kBottomRight, 16, 16, 48);
}

// One of the two lists with its page numbers and how an entry's thumbnail is looked for.
struct list_view {
  std::vector<tn3_type>& list;
  int& page;
  int& last_page;
  page_layout layout;
  void (*look)(tn3_type& entry);
  void (*badges)(const page_layout& l, const tn3_type& entry);
};

list_view puzzle_view() { return {gnew_list, gnew_page, gnew_last_page, puzzle_layout(), look_puzzle, puzzle_badges}; }
list_view saved_view() { return {gload_list, gload_page, gload_last_page, saved_layout(), look_saved, saved_badges}; }
list_view view_for(game_state mode) { return mode == game_state::load1 ? saved_view() : puzzle_view(); }

int last_page_of(const list_view& v) {
  const int size = static_cast<int>(v.list.size());
  return (size + v.layout.per_page() - 1) / v.layout.per_page();
}

// Visits the entries of the current page that take a slot, each with its slot's corner, in slot
// order; stops early when visit returns false.
void walk_page(const list_view& v, const std::function<bool(tn3_type&, int, int)>& visit) {
  if (v.page < 1) return;  // the list is not built
  const page_layout& l = v.layout;
  int slot = 0;
  for (size_t i = static_cast<size_t>(v.page - 1) * l.per_page(); i < v.list.size() && slot < l.per_page(); ++i) {
    tn3_type& entry = v.list[i];
    if (entry.looked == 0) v.look(entry);
    if (!entry.img) continue;  // and never tried again while the list lives
    const int x = l.x + slot % l.cols * l.dx;
    const int y = l.y + slot / l.cols * l.dy;
    ++slot;
    if (!visit(entry, x, y)) return;
  }
}

// The entry whose slot the pointer is in; the slots' rectangles share their edges, and the first
// slot wins. nullptr for none.
tn3_type* entry_under_pointer(const list_view& v) {
  tn3_type* hit = nullptr;
  walk_page(v, [&](tn3_type& entry, int x, int y) {
    if (mouse_in(x, y, x + v.layout.dx, y + v.layout.dy) == 1) hit = &entry;
    return hit == nullptr;
  });
  return hit;
}

void draw_page(const list_view& v, bool marks) {
  v.last_page = last_page_of(v);
  walk_page(v, [&](tn3_type& entry, int x, int y) {
    entry.x = x;
    entry.y = y;
    kit::SetScale(v.layout.scale, v.layout.scale);
    kit::DrawImage(entry.img, x, y);
    kit::SetScale(1, 1);
    if (marks && entry.marked == 1 && gcross) kit::DrawImage(gcross, x, y);
    v.badges(v.layout, entry);  // over the mark, so that a marked puzzle's badges still read
    return true;
  });
}

// The arrows' corners: first, previous, next and last page.
int arrow_x(int n) {
  const int a = gfull_screen == 1 ? 23 : 9;
  const int b = a + (gfull_screen == 1 ? 806 : 610);
  const int x[] = {0, a, a + 87, b, b + 87};
  return x[n];
}
constexpr int kArrowY = 12;

bool on_arrow(int n) {
  const int x = arrow_x(n);
  return mouse_in(x, kArrowY, x + geometry::kArrowWidth - 1, kArrowY + geometry::kArrowHeight - 1) == 1;
}

bool is_library_state() {
  return gstate == game_state::new1 || gstate == game_state::delete1 || gstate == game_state::load1;
}

}  // namespace

void new_display(game_state mode) {
  if (mode == game_state::delete1) {
    if (!gcross) gcross = load_data_image("images/cross.png", kit::DEFAULTIMAGE);  // loaded on the first kill page
    kit::SetClsColor(255, 0, 0);
  } else {
    kit::SetClsColor(224, 255, 255);
  }
  kit::Cls();
  if (gnew_page == 0) {
    please_wait("please wait");
    new_init();
  }
  draw_page(puzzle_view(), mode == game_state::delete1);
  draw_arrows(mode);
  page_heading(mode);
}

void load_display() {
  kit::SetClsColor(224, 255, 255);
  kit::Cls();
  if (gload_page == 0) {
    please_wait("please wait");
    load_init();
  }
  draw_page(saved_view(), false);
  draw_arrows(game_state::load1);
  page_heading(game_state::load1);
}

void draw_arrows(game_state mode) {
  const list_view v = view_for(mode);
  const int last = last_page_of(v);
  for (int n = 1; n <= 4; ++n) {
    const bool shown = n <= 2 ? v.page > 1 : v.page < last;
    if (shown && garrow3[n]) kit::DrawImage(garrow3[n], arrow_x(n), kArrowY);
  }
}

void page_heading(game_state mode) { message(heading_text(mode), 30, 1.0f); }

// Kept short enough that the box stays between the arrows at the small mode's width.
std::string heading_text(game_state mode) {
  const list_view v = view_for(mode);
  const std::string page = "Page " + std::to_string(v.page) + " of " + std::to_string(last_page_of(v));
  if (mode == game_state::load1) return "Saved Jigsaws    " + page;
  if (mode == game_state::delete1) return "Kill    " + page + "    " + std::to_string(marked_count()) + " marked";
  return "New Puzzles    " + page;
}

int marked_count() {
  int k = 0;
  for (const tn3_type& entry : gnew_list) k += entry.marked == 1;
  return k;
}

std::string jigsaws_text(int k) { return std::to_string(k) + " jigsaw" + (k == 1 ? "" : "s"); }

std::string new_which() {
  tn3_type* entry = entry_under_pointer(puzzle_view());
  if (entry == nullptr) return "";
  if (gstate == game_state::delete1 && entry->qx.compare(0, 4, "0000") != 0) entry->marked = entry->marked == 1 ? 0 : 1;
  return entry->qx;
}

std::string load_which() {
  const tn3_type* entry = entry_under_pointer(saved_view());
  return entry == nullptr ? "" : entry->qx;
}

int try_arrow() {
  const list_view v = view_for(gstate);
  const int last = last_page_of(v);
  bool hit = false;
  int p = v.page;
  if (on_arrow(1)) {
    p = 1;
    hit = true;
  }
  if (on_arrow(2)) {
    if (p > 1) p--;
    hit = true;
  }
  if (on_arrow(3)) {
    if (p < last) p++;
    hit = true;
  }
  if (on_arrow(4)) {
    p = last;
    hit = true;
  }
  v.page = p;
  if (!hit) return 0;
  please_wait("please wait");
  return 1;
}

void left1() {
  if (!is_library_state()) return;
  const list_view v = view_for(gstate);
  if (v.page < 2) return;
  v.page--;
  please_wait("please wait");
}

void right1() {
  if (!is_library_state()) return;
  const list_view v = view_for(gstate);
  if (v.page < 1 || v.page >= last_page_of(v)) return;
  v.page++;
  please_wait("please wait");
}

void mark_all(int v) {
  walk_page(puzzle_view(), [&](tn3_type& entry, int, int) {
    if (entry.qx != kDefaultPuzzle) entry.marked = v;
    return true;
  });
}

}  // namespace game
