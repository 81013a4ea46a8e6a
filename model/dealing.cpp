#include "model/dealing.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "app/display_modes.h"
#include "app/drawing.h"
#include "app/main_loop.h"
#include "app/preferences.h"
#include "app/resources.h"
#include "app/sound.h"
#include "boxes/boxes.h"
#include "kit/kit.h"
#include "model/puzzle_loader.h"
#include "screens/library.h"

namespace game {

namespace {

// The column of loose pieces that an easy deal sets out to the right of the table.
constexpr int kEasyColumn = 10;

// The first library puzzle without a saved game, found by walking both sorted lists side by
// side; "" when the saved list names a puzzle the library does not hold and the walk runs out.
std::string first_unsaved() {
  for (size_t i = 0; i < gnew_list.size(); ++i) {
    if (i >= gload_list.size() || gnew_list[i].qx != gload_list[i].qx) return gnew_list[i].qx;
  }
  return "";
}

}  // namespace

void p_rand(piece_type& p) {
  p.x = kit::Rand(p.wd / 2, 800 - p.wd / 2);
  p.y = kit::Rand(p.ht / 2, 600 - p.ht / 2);
}

void shuffle() {
  for (int k = 1; k <= gtot; ++k) {
    piece_type& p = gpiece[k];
    p_rand(p);
    p.a = kit::Rand(0, 3);
    p.gp = 0;
    p.visible = 1;
    p.box = 0;
  }
  gp_curr = 0;
}

void reset() {
  music_stop();
  gpop.clear();
  gpic_visible = 0;
  gswatch_visible = 0;
  gmov = 0;
  gfinale = 0;
  gbox = 1;
  for (int r = 1; r <= gnr; ++r) {
    for (int c = 1; c <= gnc; ++c) {
      gpiece[num(r, c)].edge = on_border(r, c);
    }
  }
  group_vis = 1;
  gorphan_vis = 1;
}

void empty_boxes() {
  for (int b = 1; b <= 5; ++b) gbox_pce_n[b] = 0;
}

void apply_kept_colour() {
  if (gbgd_save == 0) return;
  gred = gredk;
  green = greenk;
  gblue = gbluek;
}

void reload() {
  please_wait("please wait");
  reset();  // stops the music too
  shuffle();
  empty_boxes();
}

void very() {
  if (gfull_screen == 0) {
    gfull_screen = 1;
    graphics_set(1024, 768);
    if (gnew_page > 0) gnew_page = 1;
    if (gload_page > 0) gload_page = 1;
  }
  reload();
  std::vector<int> order(gtot);
  std::iota(order.begin(), order.end(), 1);
  if (gtot >= 2) {
    for (int i = 0; i < (gtot - 1) * 100; ++i) {
      const int p = kit::Rand(gtot - 1, 1);
      const int q = kit::Rand(gtot - 1, 1);
      std::swap(order[p], order[q]);
    }
  }
  for (int i = 0; i < gtot; ++i) {
    piece_type& pc = gpiece[order[i]];
    pc.a = 0;
    if (i < kEasyColumn) {
      pc.x = 850;
      pc.y = 30 + 75 * i;
    } else {
      pc.x = pc.x0;
      pc.y = pc.y0;
      pc.gp = 1;
    }
  }
  if (gtot > kEasyColumn) gp_curr = 1;
  display();
}

// The new puzzle is read whole before the play state is cleared, so that a puzzle that cannot be
// loaded leaves the table exactly as it was. Only when the board was empty and the default
// puzzle took the failed one's place is that one dealt.
void new_fetch(const std::string& name) {
  const bool had_puzzle = gtot > 0;
  gname = name;
  if (!load_fixed(name) && (had_puzzle || gtot == 0)) return;
  reset();
  shuffle();
  empty_boxes();
  apply_kept_colour();
}

void load_sorla() {
  gname = kDefaultPuzzle;
  if (load_fixed(kDefaultPuzzle)) shuffle();
}

void quick_pick() {
  if (gnew_page == 0) {
    please_wait("please wait");
    new_init();
  }
  const std::string current = gname;
  if (std::none_of(gnew_list.begin(), gnew_list.end(), [&](const tn3_type& e) { return e.qx != current; })) {
    gmessage = "There is no other jigsaw to pick";  // drawing again would never end
  } else {
    std::string name = current;
    const int last = static_cast<int>(gnew_list.size());  // the same as gnew_last
    while (name == current) name = gnew_list[kit::Rand(1, last) - 1].qx;
    new_fetch(name);
  }
  gstate = "jigsaw";
}

void dont_look_first() {
  please_wait("please wait");
  gstate = "jigsaw";
  if (gload_page == 0) load_init();
  if (gnew_page == 0) new_init();
  if (gload_last != 0 && gnew_last == gload_last) {
    quick_pick();
    return;
  }
  const std::string name = first_unsaved();
  if (name.empty()) {
    quick_pick();
    return;
  }
  new_fetch(name);
}

}  // namespace game
