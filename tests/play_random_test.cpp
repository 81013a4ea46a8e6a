// A long run of random clicks, right clicks, keys and ticks over the whole game, one event at a
// time through real passes of the main loop: the table, the box screen, the library pages, help,
// the preferences, the pop-ups, the opening and completion shows, saving, restoring, killing and
// quitting, in a temporary home of its own. After every event the board must be whole and the
// boxes must hold what their pieces say; at the end every saved jigsaw must come back as it was
// saved, and nothing outside the temporary home may have changed.
//
// The run is shared out among a few seeds, one test case each, so that they can run side by side.
// KOVRUNE_RANDOM_EVENTS sets the events of the whole run, 100000 at the least. Each case draws its
// moves from its own seed and runs the game on a still clock, so a failure, which names its seed
// and event, comes back on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/preference_screen.h"
#include "app/recovery_commands.h"
#include "app/restore_commands.h"
#include "app/startup.h"
#include "boxes/box_lists.h"
#include "boxes/box_screen.h"
#include "cutter/puzzle_places.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "model/puzzle_format.h"
#include "play/joining.h"
#include "saves/recovery_record.h"
#include "saves/save_files.h"
#include "screens/help_pages.h"
#include "screens/hidden_puzzles.h"
#include "screens/library.h"
#include "screens/popups.h"
#include "screens/screen_geometry.h"
#include "shell/display_modes.h"
#include "shell/end_program.h"
#include "shell/error_screen.h"
#include "shell/resources.h"
#include "state/game_state.h"
#include "support/play_fixture.h"
#include "support/table_data.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

// ---------------------------------------------------------------- the run

constexpr long kDefaultEvents = 100000;
const int kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The events of one case: its share of KOVRUNE_RANDOM_EVENTS, or of the default when that is unset
// or fewer.
long events_per_case() {
  const char* asked = std::getenv("KOVRUNE_RANDOM_EVENTS");
  const long total = std::max(kDefaultEvents, asked != nullptr ? std::atol(asked) : 0L);
  const long seeds = static_cast<long>(std::size(kSeeds));
  return (total + seeds - 1) / seeds;
}

// The library: the default puzzle, the one whose show ends in a flash, one large enough to fill
// the box screen, small puzzles that random play can finish, and copies of these under other
// names, so many that the puzzles take two pages; one more in the player's own library.
std::vector<fixture::PuzzleCopy> library() {
  const char* const small[] = {"1010kingfisher1", "2010red_panda1", "3010dandelions1", "4010meadow1", "7010world_map1"};
  std::vector<fixture::PuzzleCopy> puzzles;
  for (const char* name : {"0000sorla", "4975red_mixer", "1040kingfisher4"}) puzzles.push_back({name, name});
  for (const char* name : small) puzzles.push_back({name, name});
  for (int i = 10; i < 61; ++i) puzzles.push_back({small[i % 5], "50" + std::to_string(i) + "copy"});
  return puzzles;
}
const std::vector<fixture::PuzzleCopy> kOwn = {{"3510boats1", "0001boats"}};

// Every key with a command somewhere, and a few without one.
// The keys read as a list, not a column.
// clang-format off
const std::vector<int> kKeys = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L',
    'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', kit::KEY_EQUALS,
    kit::KEY_ESCAPE, kit::KEY_LEFT, kit::KEY_RIGHT, kit::KEY_UP, kit::KEY_DOWN, kit::KEY_F1,
    kit::KEY_F2, kit::KEY_LCONTROL};
const std::vector<int> kBoxKeys = {'0', '1', '2', '3', '4', '5', 'B', 'J', 'M', 'P', 'Z', kit::KEY_ESCAPE,
                                   kit::KEY_LEFT, kit::KEY_RIGHT, kit::KEY_UP, kit::KEY_DOWN, 'H', kit::KEY_F1};
// clang-format on
// The keys of the library pages; K, which asks to kill on the kill pages, comes only now and then.
const std::vector<int> kPageKeys = {kit::KEY_LEFT, kit::KEY_RIGHT, kit::KEY_ESCAPE, 'H', kit::KEY_F1, 'N', 'L'};

bool is_show(game_state state) { return state == game_state::anim || state == game_state::title; }
bool is_library(game_state state) {
  return state == game_state::new1 || state == game_state::load1 || state == game_state::delete1;
}
// The screen whose keys apply: the state, or the one under the help screen.
game_state screen() { return gstate == game_state::help ? gstate1 : gstate; }

// ---------------------------------------------------------------- what must hold

using Groups = std::map<int, std::vector<int>>;

Groups groups_on_board() {
  Groups groups;
  for (int k = 1; k <= gtot; ++k) {
    if (gpiece[k].gp != 0) groups[gpiece[k].gp].push_back(k);
  }
  return groups;
}

std::string piece_text(int k) { return "piece " + std::to_string(k); }

// Every piece turned 0 to 3 times, shown or hidden, in a group or loose; the carried piece one of
// them or none.
std::string piece_fault() {
  if (gp_curr < 0) return "gp_curr is " + std::to_string(gp_curr);
  if (gmov < 0 || gmov > gtot) return "the carried piece is " + std::to_string(gmov);
  for (int k = 1; k <= gtot; ++k) {
    const piece_type& p = gpiece[k];
    if (p.a < 0 || p.a > 3 || (p.visible != 0 && p.visible != 1) || p.gp < 0) {
      return piece_text(k) + " has turn " + std::to_string(p.a) + ", shown " + std::to_string(p.visible) + ", group " +
             std::to_string(p.gp);
    }
  }
  return "";
}

std::string order_fault() {
  std::vector<int> seen(gtot + 1, 0);
  for (int i = 1; i <= gtot; ++i) {
    const int k = gz[i];
    if (k < 1 || k > gtot || seen[k]++) return "the drawing order is not a permutation";
  }
  return "";
}

// Each group numbered from 1 to gp_curr, turned one way, and border as a whole or not at all.
std::string group_fault(const Groups& groups) {
  for (const auto& [g, members] : groups) {
    const std::string name = "group " + std::to_string(g);
    if (g < 1 || g > gp_curr) return name + " is outside 1 to gp_curr " + std::to_string(gp_curr);
    const piece_type& first = gpiece[members.front()];
    for (int k : members) {
      if (gpiece[k].a != first.a) return name + " has two turns";
      if ((gpiece[k].edge != 0) != (first.edge != 0)) return name + " is border only in part";
    }
  }
  return "";
}

// Every member lies where the first member's place, the group's turn and their homes put it.
bool rigid(const std::vector<int>& members) {
  const piece_type& ref = gpiece[members.front()];
  for (int k : members) {
    int dx = gpiece[k].x0 - ref.x0;
    int dy = gpiece[k].y0 - ref.y0;
    turn_offset(ref.a, dx, dy);
    if (gpiece[k].x != ref.x + dx || gpiece[k].y != ref.y + dy) return false;
  }
  return true;
}

std::set<int> groups_apart(const Groups& groups) {
  std::set<int> apart;
  for (const auto& [g, members] : groups) {
    if (!rigid(members)) apart.insert(g);
  }
  return apart;
}

// Every box lists each loose piece whose box names it, once, and no piece of another box; a piece
// joined since it went in may still be listed until its box is next shown, but not in the box on
// show.
std::string box_fault(bool box_on_show) {
  if (gbox < 1 || gbox > 5) return "the current box is " + std::to_string(gbox);
  std::vector<int> listed(gtot + 1, 0);
  for (int b = 1; b <= 5; ++b) {
    const std::string box = "box " + std::to_string(b);
    if (gbox_pce_n[b] < 0 || gbox_pce_n[b] > gtot) return box + " holds " + std::to_string(gbox_pce_n[b]);
    for (int i = 1; i <= gbox_pce_n[b]; ++i) {
      const int k = gbox_pce[b][i].n;
      if (k < 1 || k > gtot) return box + " lists " + piece_text(k);
      if (listed[k]++) return piece_text(k) + " is listed twice";
      if (gpiece[k].box != b) return box + " lists " + piece_text(k) + " of box " + std::to_string(gpiece[k].box);
      if (box_on_show && b == gbox && gpiece[k].gp != 0) return box + ", on show, lists joined " + piece_text(k);
    }
  }
  for (int k = 1; k <= gtot; ++k) {
    const int b = gpiece[k].box;
    if (b < 0 || b > 5) return piece_text(k) + " is in box " + std::to_string(b);
    if (b > 0 && gpiece[k].gp == 0 && listed[k] == 0) return "box " + std::to_string(b) + " lacks " + piece_text(k);
  }
  return "";
}

// On the box screen the loose-piece list holds, holes aside, exactly the loose interior pieces
// in no box.
std::string loose_list_fault() {
  if (gord_pce_n < 0 || gord_pce_n > kMaxPieces) return "the loose-piece list has " + std::to_string(gord_pce_n);
  std::vector<int> listed(gtot + 1, 0);
  for (int j = 1; j <= gord_pce_n; ++j) {
    const int k = gord_pce[j].n;
    if (k == 0) continue;
    if (k < 0 || k > gtot) return "the loose-piece list names " + piece_text(k);
    if (listed[k]++) return "the loose-piece list names " + piece_text(k) + " twice";
  }
  for (int k = 1; k <= gtot; ++k) {
    const bool belongs = gpiece[k].gp == 0 && gpiece[k].box == 0 && gpiece[k].edge == 0;
    if (belongs != (listed[k] != 0)) {
      return piece_text(k) + (belongs ? " is missing from" : " should not be in") + " the loose-piece list";
    }
  }
  return "";
}

// The library page on show, drawn in this event, is one of its list's pages.
std::string page_fault() {
  if (gstate == game_state::load1 && gload_page > std::max(1, gload_last_page)) {
    return "saved page " + std::to_string(gload_page) + " of " + std::to_string(gload_last_page);
  }
  if ((gstate == game_state::new1 || gstate == game_state::delete1) && gnew_page > std::max(1, gnew_last_page)) {
    return "puzzle page " + std::to_string(gnew_page) + " of " + std::to_string(gnew_last_page);
  }
  return "";
}

// What a saved jigsaw holds of the board.
struct SavedBoard {
  std::vector<std::array<int, 6>> pieces;  // x, y, a, visible, group, box
  std::vector<int> order;
  std::array<int, 5> closing = {};  // table colour, size, gp_curr
};

SavedBoard board_now() {
  SavedBoard b;
  for (int k = 1; k <= gtot; ++k) {
    const piece_type& p = gpiece[k];
    b.pieces.push_back({p.x, p.y, p.a, p.visible, p.gp, p.box});
    b.order.push_back(gz[k]);
  }
  b.closing = {gred, green, gblue, gfull_screen, gp_curr};
  return b;
}

std::string board_difference(const SavedBoard& saved, const SavedBoard& now) {
  if (saved.pieces.size() != now.pieces.size()) return "another number of pieces";
  for (size_t i = 0; i < saved.pieces.size(); ++i) {
    if (saved.pieces[i] != now.pieces[i]) {
      std::ostringstream s;
      s << piece_text(int(i) + 1) << " is not as saved (x, y, turn, shown, group, box):";
      for (const auto& values : {saved.pieces[i], now.pieces[i]}) {
        for (int v : values) s << " " << v;
        s << ";";
      }
      return s.str();
    }
    if (saved.order[i] != now.order[i]) return "drawing place " + std::to_string(i + 1) + " is not as saved";
  }
  return saved.closing == now.closing ? "" : "the table colour, size or group counter is not as saved";
}

// ---------------------------------------------------------------- what the run did

struct Tally {
  std::map<game_state, long> entries;    // each state entered
  std::map<game_state, long> events_in;  // events begun in each state
  std::map<popup, long> popups;          // each pop-up opened
  std::map<int, long> keys;              // each key pressed
  std::map<std::string, long> counts;    // saves, restores, kills, joins, shows ...

  long& operator[](const std::string& what) { return counts[what]; }
};

std::string key_name(int key) {
  if (key >= '0' && key <= 'Z') return std::string(1, char(key));
  return "key " + std::to_string(key);
}

// ---------------------------------------------------------------- the player

class RandomGameTest : public fixture::TableTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    outside_folders_ = outside_folders();
    outside_ = outside_stamps();
    fixture::TableTest::SetUp();
    home_ = std::make_unique<fixture::TempHome>(library(), kOwn);
    random_.seed(GetParam());
    kit::SeedRnd(GetParam());
    clock_ = 1000;
    kit::SetMilliSecsForTest(clock_);
    take_errors_for_test();
    launch();
    load_fonts();
    load_start_pictures();
    load_arrows();
    load_swatch();
    ASSERT_EQ(gsave_dir.rfind(home_->home() + "/", 0), 0u) << gsave_dir;
    ASSERT_EQ(gown.rfind(home_->data_home() + "/", 0), 0u) << gown;
    ASSERT_EQ(gdata, home_->library());
  }

  void TearDown() override {
    kit::SetMilliSecsForTest(-1);
    home_.reset();
    fixture::TableTest::TearDown();
    launch_states();
  }

  // The folders of the machine the game could touch: the data folder, and the save folder and own
  // library that the real HOME and XDG_DATA_HOME name.
  static std::vector<std::string> outside_folders() {
    const char* home = std::getenv("HOME");
    std::vector<std::string> folders = {fixture::data_folder()};
    if (home != nullptr && home[0] == '/')
      folders.push_back(std::string(home) + "/Library/Application Support/Fennimar");
    const std::string own = cut::own_library();  // .../kovrune/jigsaws/
    if (!own.empty()) folders.push_back(fs::path(own).parent_path().parent_path().string());
    const std::string records = recovery_folder();  // .../kovrune/
    if (!records.empty()) folders.push_back(records);
    return folders;
  }

  std::map<std::string, std::string> outside_stamps() const {
    std::map<std::string, std::string> all;
    for (const std::string& folder : outside_folders_) all.merge(fixture::folder_stamps(folder));
    return all;
  }

  // The game as a player starts it: every state at launch, the folders and preferences found in
  // the temporary home, the display the preferences ask for, the title state.
  void launch() {
    launch_states();
    set_end_for_test(false);
    home_->find_folders();
    find_recovery_record();  // as start-up does: a record a game left is offered after the opening
    game::open_display();
    kit::FlushEvents();
  }

  int draw(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  bool chance(int percent) { return draw(1, 100) <= percent; }
  template <typename T>
  const T& pick(const std::vector<T>& list) {
    return list[draw(0, int(list.size()) - 1)];
  }

  // ---- one input each

  // Passes until one reads the last event posted (the window system may have queued its own
  // before it), at most a few.
  static void passes_until(int event) {
    for (int i = 0; i < 12; ++i) {
      passes(1);
      if (kit::EventID() == event) return;
    }
  }

  // The key pressed and released: its commands run in the pass that reads the press, and the
  // screen shows their outcome in the pass that reads the release.
  void key(int k) {
    ++tally_.keys[k];
    input_key_ = last_key_ = k;
    kit::PostKey(k, true);
    kit::PostKey(k, false);
    passes_until(kit::EVENT_KEYUP);
  }

  // The pointer moved there, the button pressed and released: the press is read in one pass, and
  // the screen acts on it in the pass that reads the release.
  void click(int x, int y, int button = 1) {
    input_click_ = true;
    const int at_x = std::clamp(x, 0, kit::GraphicsWidth() - 1), at_y = std::clamp(y, 0, kit::GraphicsHeight() - 1);
    kit::PostMouseMove(at_x, at_y);
    kit::PostMouseButton(button, true);
    kit::PostMouseButton(button, false);
    passes_until(kit::EVENT_MOUSEUP);
    ASSERT_EQ(std::make_pair(g_mx, g_my), std::make_pair(at_x, at_y)) << at() << ": the click came elsewhere";
  }

  void control_click(int x, int y) {
    kit::PostKey(kit::KEY_LCONTROL, true);
    passes_until(kit::EVENT_KEYDOWN);
    click(x, y);
    kit::PostKey(kit::KEY_LCONTROL, false);
    passes_until(kit::EVENT_KEYUP);
  }

  // The window's close button, as the window manager delivers it.
  void close_button() {
    ++tally_["close buttons"];
    kit::PostWindowClose();
    passes_until(kit::EVENT_CLOSE);
  }

  void tick() {
    clock_ += 20;
    kit::SetMilliSecsForTest(clock_);
    kit::PostTick();
    passes_until(kit::EVENT_TIMERTICK);
  }

  void click_in(int x, int y, int w, int h, int button = 1) { click(x + draw(0, w - 1), y + draw(0, h - 1), button); }

  // Somewhere in an area given from the corner (x, y) of the picture it belongs to.
  void click_area(int x, int y, const geometry::area& a) {
    click_in(x + a.x1, y + a.y1, a.x2 - a.x1 + 1, a.y2 - a.y1 + 1);
  }

  // Anything at all, anywhere.
  void anything() {
    const int w = kit::GraphicsWidth(), h = kit::GraphicsHeight();
    const int r = draw(1, 100);
    if (r <= 30) {
      click_in(0, 0, w, h);
    } else if (r <= 40) {
      click_in(0, 0, w, h, 2);
    } else if (r <= 43) {
      control_click(draw(0, w - 1), draw(0, h - 1));
    } else if (r <= 54) {
      tick();
    } else if (r <= 55) {
      close_button();
    } else {
      key(pick(kKeys));
    }
  }

  // ---- the table

  // A spot on a piece on show, so that picks happen often.
  bool on_a_piece(int& x, int& y) {
    if (gtot < 1) return false;
    const piece_type& p = gpiece[draw(1, gtot)];
    if (p.visible == 0) return false;
    x = p.x + draw(-12, 12);
    y = p.y + draw(-12, 12);
    return true;
  }

  // Turns the carried piece like one of its neighbours, or puts it down where it would lie next
  // to it, give or take a few pixels, so that the run joins and finishes puzzles too.
  void towards_a_neighbour() {
    const int around[4] = {gpiece[gmov].n, gpiece[gmov].e, gpiece[gmov].w, gpiece[gmov].s};
    const int q = around[draw(0, 3)];
    if (q == 0) {
      anything();
    } else if (gpiece[gmov].a != gpiece[q].a) {
      click(gpiece[gmov].x + gmdx, gpiece[gmov].y + gmdy, 2);
    } else {
      int dx = gpiece[gmov].x0 - gpiece[q].x0;
      int dy = gpiece[gmov].y0 - gpiece[q].y0;
      turn_offset(gpiece[q].a, dx, dy);
      click(gpiece[q].x + dx + gmdx + draw(-11, 11), gpiece[q].y + dy + gmdy + draw(-11, 11));
    }
  }

  void play_table() {
    const int r = draw(1, 100);
    int x = 0, y = 0;
    if (last_key_ == '7' && r <= 60) {
      key('7');  // three in a row replay the show
    } else if (r <= 35 && gmov == 0 && on_a_piece(x, y)) {
      click(x, y);
    } else if (r <= 40 && gmov == 0 && on_a_piece(x, y)) {
      click(x, y, 2);
    } else if (r <= 45 && gmov > 0 && gmov <= gtot) {
      towards_a_neighbour();
    } else if (r <= 47 && gswatch_visible == 1 && gswatch_img) {
      click_in(gswatch_x, gswatch_y, kit::ImageWidth(gswatch_img), kit::ImageHeight(gswatch_img));
    } else if (r <= 49 && gpic_visible == 1) {
      click_in(gpic_x, gpic_y, gpic_w, gpic_h);
    } else {
      anything();
    }
  }

  // ---- the box screen

  void play_box() {
    const int r = draw(1, 100);
    const int n = gbox_pce_n[gbox];
    const pce_type& entry = gord_pce[gord_pce_n > 0 ? draw(1, gord_pce_n) : 0];
    const pce_type& slot = gbox_pce[gbox][n > 0 ? draw(1, n) : 0];
    if (r <= 35 && entry.n > 0) {
      click_in(entry.x - 8, entry.y - 8, 16, 16, chance(85) ? 1 : 2);
    } else if (r <= 50 && n > 0) {
      click_in(slot.x - 8, slot.y - 8, 16, 16, chance(85) ? 1 : 2);
    } else if (r <= 53) {
      click_in(3, 5, 66, 32);  // the box label: the next box
    } else if (r <= 55 && gjigsaw_img) {
      click_in(gjx, gjy, kit::ImageWidth(gjigsaw_img), kit::ImageHeight(gjigsaw_img));
    } else if (r <= 75) {
      key(pick(kBoxKeys));
    } else {
      anything();
    }
  }

  // ---- the library pages

  // A thumbnail drawn on the page on show; false when there is none.
  bool on_a_thumbnail(const std::vector<tn3_type>& list, int w, int h) {
    std::vector<const tn3_type*> drawn;
    const bool saved = &list == &gload_list;
    const int per_page = gfull_screen == 1 ? (saved ? 20 : 90) : (saved ? 12 : 56);
    const int page = saved ? gload_page : gnew_page;
    for (const tn3_type& entry : list) {
      if (entry.img && entry.n > (page - 1) * per_page && entry.n <= page * per_page) drawn.push_back(&entry);
    }
    if (drawn.empty()) return false;
    const tn3_type& entry = *pick(drawn);
    if (saved) expected_restore_ = entry.qx;
    click_in(entry.x + 2, entry.y + 2, w - 4, h - 4);
    return true;
  }

  void click_an_arrow() {
    const int a = gfull_screen == 1 ? 23 : 9;
    const int b = a + (gfull_screen == 1 ? 806 : 610);
    const int corners[4] = {a, a + 87, b, b + 87};
    click_in(corners[draw(0, 3)], 12, geometry::kArrowWidth, geometry::kArrowHeight);
  }

  void play_library() {
    const int r = draw(1, 100);
    const bool saved = gstate == game_state::load1;
    if (r <= 20 && on_a_thumbnail(saved ? gload_list : gnew_list, saved ? 196 : 98, saved ? 149 : 74)) return;
    if (r <= 30) {
      click_an_arrow();
    } else if (r <= 31 || (r <= 35 && gstate == game_state::delete1)) {
      key('K');
    } else if (r <= 41 && gstate == game_state::delete1) {
      key(chance(50) ? 'A' : 'U');
    } else if (r <= 75) {
      key(pick(kPageKeys));
    } else {
      anything();
    }
  }

  // ---- help

  void click_a_help_row() {
    const int page = help_page(gstate1);
    if (page < 0 || !ghelp[page]) {
      anything();
      return;
    }
    const geometry::help_page& p = geometry::kHelpPages[page];
    const int row = draw(0, int(std::strlen(p.letters)) - 1);
    const bool first = row < p.first_column;
    const int x = (kit::GraphicsWidth() - kit::ImageWidth(ghelp[page])) / 2 +
                  (first ? geometry::kHelpFirstColumnX : geometry::kHelpSecondColumnX);
    const int y = (kit::GraphicsHeight() - kit::ImageHeight(ghelp[page])) / 2 + p.first_top +
                  (first ? row : row - p.first_column) * geometry::kHelpRowHeight;
    click_in(x + 2, y + 2, geometry::kHelpRowWidth - 4, geometry::kHelpRowHeight - 4);
  }

  void play_help() {
    const int r = draw(1, 100);
    if (r <= 45) {
      click_a_help_row();
    } else if (r <= 60) {
      key(chance(50) ? int('H') : int(kit::KEY_F1));
    } else {
      anything();
    }
  }

  // ---- the preferences

  void play_prefer() {
    if (!gprefer || !gyes) {
      anything();
      return;
    }
    const int x0 = (kit::GraphicsWidth() - kit::ImageWidth(gprefer)) / 2;
    const int y0 = (kit::GraphicsHeight() - kit::ImageHeight(gprefer)) / 2;
    const int r = draw(1, 100);
    if (r <= 60) {
      const int row = draw(0, geometry::kPreferRows - 1);
      const int x = x0 + geometry::kPreferYesX + (chance(50) ? geometry::kPreferGap : 0);
      click_in(x, y0 + geometry::kPreferFirstRowY + geometry::kPreferRowStep * row, kit::ImageWidth(gyes),
               kit::ImageHeight(gyes));
    } else if (r <= 72) {
      click_area(x0, y0, chance(50) ? geometry::kPreferAccept : geometry::kPreferCancel);
    } else {
      anything();
    }
  }

  // ---- the pop-ups; false when the move is left to the screen under it

  static const kit::Image* popup_picture() {
    switch (gpop) {
      case popup::X:
        return &gexit_img;
      case popup::D:
        return &gdo_new_img;
      case popup::Q:
        return &gquick_pick_img;
      case popup::R:
        return &greload_img;
      case popup::fetch:
        return &gfetch_img;
      case popup::K:
        return &gkill_img;
      case popup::leave_table:
        return &gleave_img;
      case popup::easy_deal:
        return &geasy_deal_img;
      case popup::replay:
        return &greplay_img;
      case popup::replace_save:
        return &greplace_save_img;
      case popup::restore_table:
        return &grestore_table_img;
      default:
        return nullptr;
    }
  }

  // Yes to the question on show, by a click in its yes area or by Y, or no: false, and the move is
  // left to the screen under it, whose keys and clicks answer no.
  bool answer_popup() {
    const kit::Image* image = popup_picture();
    if (image == nullptr || !*image) return false;
    const geometry::area& yes = gpop == popup::X ? geometry::kQuitYes : geometry::kPopupYes;
    const int x = (kit::GraphicsWidth() - kit::ImageWidth(*image)) / 2;
    const int y = (kit::GraphicsHeight() - kit::ImageHeight(*image)) / 2;
    const int r = draw(1, 100);
    if (gpop == popup::fetch) expected_restore_ = working_on();
    if (gpop == popup::leave_table) expected_restore_ = chosen_save_;
    if (gpop == popup::X) {
      if (r <= 6) key(kit::KEY_ESCAPE);
      if (r > 6 && r <= 12) click_area(x, y, yes);
      return r <= 12;
    }
    // The kill question comes seldom (K with puzzles marked), and is answered yes more often.
    const int more = gpop == popup::K ? 20 : 0;
    if (r <= 20 + more / 2) {
      yes_click_ = true;
      click_area(x, y, yes);
    } else if (r <= 30 + more) {
      key('Y');
    } else {
      expected_restore_.clear();
      return false;
    }
    return true;
  }

  // ---- the shows

  void watch_show() {
    if (chance(85)) {
      tick();
    } else {
      anything();
    }
  }

  // One input, chosen for the screen on show.
  void act() {
    if (gpop != popup::none && answer_popup()) return;
    if (gstate == game_state::jigsaw) {
      play_table();
    } else if (gstate == game_state::box) {
      play_box();
    } else if (is_library(gstate)) {
      play_library();
    } else if (gstate == game_state::help) {
      play_help();
    } else if (gstate == game_state::prefer) {
      play_prefer();
    } else {
      watch_show();
    }
  }

  // ---- after each input

  static std::string file_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // The puzzle the working-on file names, which the fetch restores.
  static std::string working_on() {
    const std::string text = file_text(gsave_dir + kWorkingOnFile);
    return text.substr(0, text.find_first_of("\r\n"));
  }

  // What the checks after an input compare with.
  struct Before {
    game_state state = game_state::title, state1 = game_state::title, screen = game_state::title;
    popup pop = popup::none;
    std::string name, saved;
    int gp_curr = 0, gnew_page = 0;
    bool table_keys = false;
    int progress = 0;       // the game says the table holds unsaved progress
    bool finished = false;  // the puzzle on the table is finished
    std::string from_save;  // the puzzle whose saved jigsaw the table is the game of, as this test sees it
    SavedBoard board;
  };

  Before look() const {
    Before b;
    b.state = gstate;
    b.state1 = gstate1;
    b.screen = screen();
    b.pop = gpop;
    b.name = gname;
    b.saved = file_text(saved_state_file(gname));
    b.gp_curr = gp_curr;
    b.gnew_page = gnew_page;
    b.table_keys = screen() == game_state::jigsaw;
    b.progress = gunsaved_progress;
    b.finished = complete() == 1;
    b.from_save = from_save_;
    b.board = board_now();
    return b;
  }

  std::string at() const {
    std::ostringstream s;
    s << "seed " << GetParam() << ", event " << event_ << " (" << gstate << "/" << gstate1 << " pop '" << gpop
      << "' puzzle " << gname << ")";
    return s.str();
  }

  // A fetch of the working-on puzzle after a kill took its saved files: the game says so.
  static bool expected_error(const std::string& text) {
    const std::string prefix = "Unable to access " + gsave_dir;
    return text.rfind(prefix, 0) == 0 && !fs::exists(text.substr(std::string("Unable to access ").size()));
  }

  void count_changes(const Before& b) {
    ++tally_.events_in[b.state];
    if (gstate != b.state) {
      ++tally_.entries[gstate];
      const bool back_to_show = b.state == game_state::help && b.state1 == game_state::anim;
      if (gstate == game_state::anim && !back_to_show) {
        ++tally_[b.state == game_state::title ? "opening shows" : input_key_ == '7' ? "replays" : "completions"];
      }
      if (b.state == game_state::anim && gstate == game_state::help) ++tally_["zooms into help"];
      if (b.state == game_state::anim && gstate == game_state::jigsaw && gname == "4975red_mixer") ++tally_["flashes"];
    }
    if (gpop != popup::none && gpop != b.pop) ++tally_.popups[gpop];
    if (input_click_ && b.table_keys && gname == b.name && gp_curr == b.gp_curr + 1) ++tally_["joins"];
  }

  // A save writes the state file anew; the board it saved is kept to compare the restore with,
  // when no show moved it on after the save. (A save that wrote what was there already may go
  // unnoticed: the board kept from before is the same.)
  void watch_saves(const Before& b) {
    if (gname != b.name || gtot == 0) return;
    const std::string saved = file_text(saved_state_file(gname));
    if (saved == b.saved || saved.empty()) return;
    ++tally_["saves"];
    if (is_show(b.state) || is_show(gstate) || gstate == game_state::unrotate) {
      saved_.erase(gname);
    } else {
      saved_[gname] = board_now();
    }
  }

  void watch_restore() {
    if (expected_restore_.empty() || gname != expected_restore_ || gstate != game_state::jigsaw) return;
    if (!fs::exists(saved_state_file(gname))) return;  // a kill took it: the game has said so
    const auto saved = saved_.find(gname);
    if (saved == saved_.end()) return;
    ++tally_["restores compared"];
    ASSERT_EQ(board_difference(saved->second, board_now()), "") << at() << ": restored " << gname;
  }

  // Whether the input said yes to the question on show before it: Y, or a click (which the
  // question takes whole; one outside its yes area leaves the table as it was).
  bool said_yes(const Before& b, popup pop) const { return b.pop == pop && (input_key_ == 'Y' || input_click_); }

  // Whether the input brought a saved jigsaw back: the fetch, or a click on a saved page (or yes
  // to leaving the table for it) that left the page. (A restored finished puzzle goes on to its
  // show.)
  bool restored(const Before& b) const {
    if (!expected_restore_.empty() && gname == expected_restore_) return true;
    if (said_yes(b, popup::fetch) && gname == working_on()) return true;  // a random Y or click
    const bool answered = b.pop == popup::none ? input_click_ : said_yes(b, popup::leave_table);
    return b.state == game_state::load1 && gstate != game_state::load1 && answered;
  }

  // Nothing a player does loses work unasked. While the table holds unsaved progress, it is
  // replaced (another puzzle, or the flag cleared without a save) only on yes to a question that
  // says so; the replay starts on an unfinished table only on yes to its question; and a save
  // replaces the saved jigsaw of another game of the puzzle only on yes to its question. The test
  // keeps its own account of which saved jigsaw the table is the game of: a save or a restore
  // makes it that puzzle's, anything else that replaces the table none.
  void watch_work(const Before& b) {
    const bool saved_now = gname == b.name && gtot > 0 && file_text(saved_state_file(gname)) != b.saved;
    // (A save that wrote what the file held already, of a piece turned round to where it was, say,
    // clears the flag too; so the board must have changed.)
    const bool replaced = gname != b.name || (b.progress == 1 && gunsaved_progress == 0 && !saved_now &&
                                              !board_difference(b.board, board_now()).empty());
    if (b.progress == 1 && replaced) {
      const bool asked = said_yes(b, popup::D) || said_yes(b, popup::Q) || said_yes(b, popup::R) ||
                         said_yes(b, popup::fetch) || said_yes(b, popup::K) || said_yes(b, popup::leave_table) ||
                         said_yes(b, popup::easy_deal);
      ASSERT_TRUE(asked) << at() << ": the table of " << b.name << " went without a question";
      ++tally_["tables with work replaced on yes"];
    }
    const bool replay_started = b.table_keys && gstate == game_state::anim && input_key_ == '7';
    if (replay_started && b.progress == 1 && !b.finished) {
      ASSERT_TRUE(said_yes(b, popup::replay)) << at() << ": the replay took the arrangement without a question";
    }
    if (saved_now && !b.saved.empty() && b.from_save != gname) {
      ASSERT_TRUE(said_yes(b, popup::replace_save)) << at() << ": the saved jigsaw of another game went unasked";
      ++tally_["saves of another game replaced on yes"];
    }
    if (saved_now || restored(b)) {
      from_save_ = gname;
    } else if (replaced) {
      from_save_.clear();
    }
    if (gpop == popup::leave_table && b.pop != popup::leave_table) {
      chosen_save_ = b.state == game_state::load1 ? expected_restore_ : "";
    }
    if (b.pop != popup::none && b.pop != gpop) {
      const bool yes = input_key_ == 'Y' || yes_click_;
      ++tally_[std::string(popup_name(b.pop)) + (yes ? " yes" : " no")];
    }
  }

  void watch_kills(const Before& b) {
    const bool kill_page =
        b.state == game_state::delete1 || (b.state == game_state::help && b.state1 == game_state::delete1);
    if (!kill_page || b.gnew_page == 0 || gnew_page != 0 || gload_page != 0) return;
    ++tally_["kills"];
    if (chance(50)) tally_["puzzles put back"] += home_->restock();
  }

  // Groups come apart only when J pushes the border pieces out, when a show, which glides every
  // piece home on its own, is left before its end, or when a saved jigsaw brings back a group that
  // was apart; one that is whole again stays whole until then.
  void watch_groups(const Before& b, const Groups& groups) {
    const std::set<int> now_apart = groups_apart(groups);
    // A key is read after the pass's state work, which may have ended a show on the table.
    const bool j = input_key_ == 'J' ? b.table_keys || screen() == game_state::jigsaw
                                     : b.table_keys && input_click_ && b.state == game_state::help;
    const bool show_left = is_show(b.screen);
    const bool restore = restored(b) || (input_click_ && b.state == game_state::load1) ||
                         (b.pop == popup::fetch && (input_click_ || input_key_ == 'Y'));
    std::set<int> allowed;
    for (int g : now_apart) {
      if (j || show_left || restore || apart_.count(g) != 0) {
        allowed.insert(g);
      } else {
        FAIL() << at() << ": group " << g << " has come apart";
      }
    }
    apart_ = allowed;
  }

  void check_board(const Before& b) {
    const Groups groups = groups_on_board();
    ASSERT_EQ(piece_fault(), "") << at();
    ASSERT_EQ(order_fault(), "") << at();
    ASSERT_EQ(group_fault(groups), "") << at();
    const bool box_on_show = screen() == game_state::box;
    ASSERT_EQ(box_fault(box_on_show), "") << at();
    if (box_on_show) {
      ASSERT_EQ(loose_list_fault(), "") << at();
    }
    if (!is_show(screen())) watch_groups(b, groups);
    if (gstate == b.state) {
      ASSERT_EQ(page_fault(), "") << at();
    }
  }

  void after(const Before& b) {
    if (end_requested()) {
      ++tally_["quits"];
      from_save_.clear();
      launch();
      return;
    }
    for (const std::string& error : take_errors_for_test()) {
      ASSERT_TRUE(expected_error(error)) << at() << ": " << error;
      ++tally_["fetches of a killed save"];
    }
    count_changes(b);
    ASSERT_NO_FATAL_FAILURE(watch_work(b));
    watch_saves(b);
    watch_kills(b);
    ASSERT_NO_FATAL_FAILURE(watch_restore());
    ASSERT_NO_FATAL_FAILURE(check_board(b));
  }

  void run(long events) {
    for (event_ = 0; event_ < events; ++event_) {
      const Before b = look();
      input_key_ = 0;
      input_click_ = false;
      yes_click_ = false;
      expected_restore_.clear();
      ASSERT_NO_FATAL_FAILURE(act());
      ASSERT_NO_FATAL_FAILURE(after(b));
    }
  }

  // ---- at the end

  // Every saved jigsaw in the save folder restores without a word from the game, and as it was
  // saved when the run knows how that was.
  void restore_every_save() {
    for (int i = 0; i < 1000 && (is_show(gstate) || gstate == game_state::unrotate); ++i) tick();
    for (const auto& file : fs::directory_iterator(gsave_dir)) {
      const std::string name = file.path().stem().string();
      if (file.path().extension() != kStateEnding || name == "working_on" || name == "prefer" || name == "refresh") {
        continue;
      }
      load2(name);
      ASSERT_EQ(take_errors_for_test(), std::vector<std::string>{}) << name;
      ASSERT_EQ(gname, name);
      ASSERT_EQ(gstate, game_state::jigsaw);
      ASSERT_EQ(order_fault(), "") << name;
      ASSERT_EQ(group_fault(groups_on_board()), "") << name;
      ASSERT_EQ(box_fault(false), "") << name;
      const auto saved = saved_.find(name);
      if (saved != saved_.end()) {
        ASSERT_EQ(board_difference(saved->second, board_now()), "") << name;
      }
      ++tally_["saves restored at the end"];
    }
  }

  // What the temporary home holds: the save folder with whole files only, the own library (with the
  // list of hidden puzzles beside it) and the copied library; and outside it nothing has changed.
  void check_home() {
    for (const auto& [path, stamp] : fixture::folder_stamps(home_->root())) {
      const bool in_place = path.rfind(gsave_dir, 0) == 0 || path.rfind(gown, 0) == 0 ||
                            path.rfind(home_->state_home(), 0) == 0 || home_->state_home().rfind(path, 0) == 0 ||
                            path == hidden_puzzles_file() || path.rfind(home_->library(), 0) == 0 ||
                            gsave_dir.rfind(path, 0) == 0 || gown.rfind(path, 0) == 0 ||
                            home_->library().rfind(path, 0) == 0;
      EXPECT_TRUE(in_place) << path;
      EXPECT_EQ(path.find(".part"), std::string::npos) << path;
    }
    EXPECT_EQ(outside_stamps(), outside_) << "something outside the temporary home changed";
  }

  // Every screen, pop-up and key came up often, and so did saving, restoring, joining, killing,
  // quitting and the shows; a run that missed one of them has not tried it.
  void check_tally(long events) {
    const long often = events / 2500;
    const long now_and_then = events / 10000;
    using S = game_state;
    for (S state : {S::jigsaw, S::box, S::new1, S::load1, S::delete1, S::help, S::prefer, S::unrotate, S::anim}) {
      EXPECT_GE(tally_.entries[state], often) << "state " << state;
    }
    for (popup pop : {popup::D, popup::Q, popup::R, popup::fetch, popup::X}) {
      EXPECT_GE(tally_.popups[pop], often) << "pop-up " << pop;
    }
    for (int k : kKeys) EXPECT_GE(tally_.keys[k], often) << key_name(k);
    for (const char* what : {"saves", "joins", "restores compared"}) EXPECT_GE(tally_[what], often) << what;
    for (const char* what : {"kills", "quits", "opening shows", "replays", "close buttons"}) {
      EXPECT_GE(tally_[what], now_and_then) << what;
    }
    EXPECT_GE(tally_.popups[popup::K], now_and_then) << "pop-up K";
    // The questions before work goes, each answered both ways.
    for (popup pop : {popup::leave_table, popup::easy_deal, popup::replay, popup::replace_save}) {
      EXPECT_GE(tally_.popups[pop], now_and_then) << "pop-up " << pop;
      for (const char* answer : {" yes", " no"}) {
        EXPECT_GE(tally_[std::string(popup_name(pop)) + answer], 1) << "pop-up " << pop << answer;
      }
    }
    EXPECT_GE(tally_["completions"], 1);
  }

  void report(long events) {
    std::ostringstream s;
    s << "seed " << GetParam() << ": " << events << " events;";
    for (const auto& [state, n] : tally_.entries) s << " " << state << " " << n;
    s << "; events in";
    for (const auto& [state, n] : tally_.events_in) s << " " << state << " " << n;
    s << "; pop-ups";
    for (const auto& [pop, n] : tally_.popups) s << " " << pop << " " << n;
    for (const auto& [what, n] : tally_.counts) s << "; " << what << " " << n;
    long fewest = events;
    for (int k : kKeys) fewest = std::min(fewest, tally_.keys[k]);
    s << "; each key pressed at least " << fewest << " times";
    std::cout << s.str() << std::endl;
  }

  std::vector<std::string> outside_folders_;
  std::map<std::string, std::string> outside_;
  std::unique_ptr<fixture::TempHome> home_;
  std::mt19937 random_;
  int clock_ = 0;
  long event_ = 0;
  int input_key_ = 0;
  int last_key_ = 0;
  bool input_click_ = false;
  bool yes_click_ = false;  // the click of this input was aimed at the question's yes area
  std::string expected_restore_;
  std::string chosen_save_;  // the saved jigsaw clicked while the question before leaving the table is on show
  std::string from_save_;    // the puzzle whose saved jigsaw the table is the game of, "" for none
  std::map<std::string, SavedBoard> saved_;
  std::set<int> apart_;
  Tally tally_;
};

TEST_P(RandomGameTest, EveryScreenKeepsTheGameWhole) {
  const long events = events_per_case();
  ASSERT_NO_FATAL_FAILURE(run(events));
  ASSERT_NO_FATAL_FAILURE(restore_every_save());
  check_home();
  report(events);
  check_tally(events);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomGameTest, testing::ValuesIn(kSeeds));

}  // namespace
