// Saved jigsaws: saving the table, fetching it back, and refusing a saved file that does not hold
// a jigsaw of the puzzle as it is now. Played through real passes of the main loop where the
// player would use a key or a click.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/deal_commands.h"
#include "app/restore_commands.h"
#include "app/show_commands.h"
#include "app/startup.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "model/dealing.h"
#include "model/text_numbers.h"
#include "play/joining.h"
#include "saves/restoring.h"
#include "saves/save_files.h"
#include "saves/save_format.h"
#include "saves/saving.h"
#include "screens/library.h"
#include "screens/popups.h"
#include "shell/display_modes.h"
#include "shell/error_screen.h"
#include "shell/messages.h"
#include "shell/sound.h"
#include "shell/table_drawing.h"
#include "shows/anim.h"
#include "state/game_state.h"
#include "support/disk_full.h"
#include "support/file_bytes.h"
#include "support/play_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

using fixture::crlf_lines;
using fixture::read_bytes;
using fixture::write_bytes;

std::string join_crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Everything a save keeps and a restore brings back, and what a refused restore must not touch.
struct Table {
  struct Piece {
    int x, y, a, visible, gp, box;
    bool operator==(const Piece&) const = default;
    friend void PrintTo(const Piece& p, std::ostream* os) {
      *os << "(" << p.x << ", " << p.y << " a" << p.a << " v" << p.visible << " g" << p.gp << " b" << p.box << ")";
    }
  };
  std::string name;
  int total = 0;
  std::vector<Piece> pieces;
  std::vector<int> z;
  int red = 0, green = 0, blue = 0, large = 0, gp_curr = 0;
  bool operator==(const Table&) const = default;
  friend void PrintTo(const Table& t, std::ostream* os) {
    *os << t.name << ", " << t.total << " pieces " << testing::PrintToString(t.pieces) << " drawn "
        << testing::PrintToString(t.z) << " colour " << t.red << " " << t.green << " " << t.blue << " large " << t.large
        << " last group " << t.gp_curr;
  }

  static Table now() {
    Table t;
    t.name = gname;
    t.total = gtot;
    for (int k = 1; k <= gtot; ++k) {
      const piece_type& p = gpiece[k];
      t.pieces.push_back({p.x, p.y, p.a, p.visible, p.gp, p.box});
      t.z.push_back(gz[k]);
    }
    t.red = game::gred, t.green = game::green, t.blue = game::gblue;
    t.large = gfull_screen;
    t.gp_curr = game::gp_curr;
    return t;
  }
};

class SavesTest : public fixture::TableTest {
 protected:
  void SetUp() override {
    fixture::TableTest::SetUp();
    take_errors_for_test();  // from here on, every error told is recorded
    // The sound device opens with the first sound, the chime of the first save, and announces
    // itself with events of its own: opened now, a posted key stays the next event.
    magic();
    kit::FlushEvents();
    kit::TakePlayedSounds();
  }
  void TearDown() override {
    set_large(0);  // back to the small mode for the next test
    fixture::TableTest::TearDown();
  }

  // Switches to the large (1) or small (0) mode, as the F key does; the window's own events of
  // the switch are let go, so that the next posted key is the next event.
  static void set_large(int large) {
    if (gfull_screen == large) return;
    full_screen();
    kit::FlushEvents();
  }

  // A 3 × 4 table played on: pieces moved and turned, two groups (inner piece 6 joined to border
  // piece 1, and 10 with 11, after three joins), loose pieces in boxes 2 and 5, some hidden, the drawing order
  // reversed, a colour of its own.
  void played_table() {
    load(3, 4);
    for (int k = 1; k <= gtot; ++k) place(k, 60 + 50 * k, 500 - 30 * k, k % 4);
    group({1, 6}, 1);
    group({10, 11}, 2);
    gpiece[2].box = 2;
    gpiece[9].box = 5;
    gpiece[9].visible = 0;
    gpiece[12].visible = 0;
    gpiece[12].box = 2;
    for (int i = 1; i <= gtot; ++i) gz[i] = gtot + 1 - i;
    game::gred = 10, game::green = 120, game::gblue = 230;
    game::gp_curr = 3;
  }

  // Scrambles everything a restore must bring back.
  static void scramble() {
    shuffle();
    for (int i = 1; i <= gtot; ++i) gz[i] = i;
    game::gred = game::green = game::gblue = 0;
  }

  std::string state_file(const std::string& name = "t") const { return lib_.save_dir() + name + ".txt"; }
  std::string thumbnail_file(const std::string& name = "t") const { return lib_.save_dir() + name + ".png"; }
  std::string working_on_file() const { return lib_.save_dir() + "working_on.txt"; }
};

// ---------------------------------------------------------------- saving

TEST_F(SavesTest, SaveChangeRestoreBringsEveryPieceBackInBothModesAndAcrossASwitch) {
  struct Case {
    int saved_large, restored_from_large;
  } const cases[] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "saved large " << c.saved_large << ", restored from large "
                                    << c.restored_from_large);
    set_large(c.saved_large);
    played_table();
    const Table saved = Table::now();
    press({'S'});
    scramble();
    set_large(c.restored_from_large);
    load2("t");
    EXPECT_EQ(Table::now(), saved);
    EXPECT_EQ(kit::GraphicsWidth(), c.saved_large ? 1024 : 800);
    EXPECT_EQ(gstate, game_state::jigsaw);
    EXPECT_TRUE(take_errors_for_test().empty());
  }
}

TEST_F(SavesTest, StateFileHoldsSevenLinesPerPieceThenTheFiveClosingLinesEachWithCrLf) {
  played_table();
  gpiece[4].x = -37;  // a piece carried off the table's left edge
  save1();
  const std::vector<std::string> lines = crlf_lines(state_file());
  ASSERT_EQ(lines.size(), 7u * 12 + 5);
  // Record 1: piece 1's place, turns, visibility, group, then gz[1], the piece drawn first, and its box.
  EXPECT_EQ(
      std::vector<std::string>(lines.begin(), lines.begin() + 7),
      (std::vector<std::string>{std::to_string(gpiece[1].x), std::to_string(gpiece[1].y), "1", "1", "1", "12", "0"}));
  EXPECT_EQ(lines[7 * 3], "-37");
  EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
            (std::vector<std::string>{"10", "120", "230", "0", "3"}));
  EXPECT_EQ(crlf_lines(working_on_file()), std::vector<std::string>{"t"});
  for (const std::string& file : {state_file(), thumbnail_file(), working_on_file()})
    EXPECT_EQ(kit::FileMode(file), 0600) << file;
  std::vector<std::string> leftovers;
  for (const auto& entry : fs::directory_iterator(lib_.save_dir())) leftovers.push_back(entry.path().filename());
  EXPECT_EQ(leftovers.size(), 3u) << "no temporary file stays behind";
}

// The writer and the reader of the state file agree on every value, out to the limits the reader
// holds them to.
TEST_F(SavesTest, StateFileWrittenReadsBackAsTheSameJigsawAtEveryLimit) {
  saved_jigsaw jigsaw;
  jigsaw.pieces = {
      {}, {-kMaxPosition, kMaxPosition, 3, 0, 2, 0}, {kMaxPosition, -kMaxPosition, 0, 1, 2, 0}, {-1, 0, 2, 1, 0, 5}};
  jigsaw.z = {0, 3, 1, 2};
  jigsaw.red = 0, jigsaw.green = 255, jigsaw.blue = 7, jigsaw.full_screen = 1;
  jigsaw.gp_curr = 2;  // the most that joins reach with one group and one loose piece
  ASSERT_TRUE(write_state(state_file(), jigsaw));
  EXPECT_EQ(crlf_lines(state_file()).size(), 7u * 3 + 5);
  saved_jigsaw back;
  std::string problem;
  EXPECT_TRUE(read_state(state_file(), 3, back, problem)) << problem;
  EXPECT_EQ(back, jigsaw);
}

TEST_F(SavesTest, SaveConfirmsWithTheMessageWhenWantedAndTheChimeAndAsksForTheSavedPagesAgain) {
  for (int wanted : {1, 0}) {
    SCOPED_TRACE(wanted);
    load(2, 3);
    gsave = wanted;
    gload_page = 2;
    kit::TakePlayedSounds();
    press({'S'});
    EXPECT_EQ(gmessage, wanted ? "jigsaw saved" : "");
    EXPECT_EQ(kit::TakePlayedSounds(), std::vector<std::string>{"magic.wav"});
    EXPECT_EQ(gload_page, 0);
    EXPECT_TRUE(fs::exists(state_file()) && fs::exists(thumbnail_file()));
  }
}

TEST_F(SavesTest, ThumbnailIsThePuzzlesOwnPictureOnlyWhenFinished) {
  struct Case {
    const char* what;
    int short_by, turned, picture_readable, large;
    bool own_picture;
  } const cases[] = {
      {"finished", 0, 0, 1, 0, true},
      {"one piece short", 1, 0, 1, 0, false},
      {"finished but turned", 0, 1, 1, 0, false},
      {"finished, picture unreadable", 0, 0, 0, 0, false},
      {"unfinished in the large mode", 1, 0, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_large(c.large);
    load(2, 3);
    for (int k = 1; k <= gtot; ++k) gpiece[k].gp = 1;
    gpiece[gtot].gp = c.short_by ? 0 : 1;
    for (int k = 1; k <= gtot; ++k) gpiece[k].a = c.turned;
    if (!c.picture_readable) write_bytes(lib_.puzzle_dir("t") + "/tn.png", "not a picture");
    save1();
    const kit::Pixmap thumbnail = kit::LoadPixmap(thumbnail_file());
    ASSERT_NE(thumbnail, nullptr);
    if (c.own_picture) {
      EXPECT_EQ(thumbnail->pixels, kit::LoadPixmap(lib_.puzzle_dir("t") + "/tn.png")->pixels);
    } else {
      EXPECT_EQ(std::make_pair(thumbnail->width, thumbnail->height), std::make_pair(264, 198));
      // The bottom-right corner shows the empty table, in the table's colour.
      EXPECT_EQ(kit::ReadPixel(thumbnail, 260, 195) & 0xFFFFFF,
                uint32_t(game::gred << 16 | game::green << 8 | game::gblue));
    }
    EXPECT_TRUE(take_errors_for_test().empty());
  }
}

TEST_F(SavesTest, FailedSaveKeepsTheOldSaveWholeAndClaimsNoSuccess) {
  played_table();
  save1();
  const std::string old_state = read_bytes(state_file());
  const std::string old_thumbnail = read_bytes(thumbnail_file());
  const std::string old_working_on = read_bytes(working_on_file());
  scramble();
  gmessage.clear();
  kit::TakePlayedSounds();
  take_errors_for_test();
  {
    fixture::DiskFull full;
    save1();
  }
  EXPECT_EQ(take_errors_for_test(), std::vector<std::string>{"Unable to save to " + state_file()});
  EXPECT_EQ(read_bytes(state_file()), old_state);
  EXPECT_EQ(read_bytes(thumbnail_file()), old_thumbnail);
  EXPECT_EQ(read_bytes(working_on_file()), old_working_on);
  EXPECT_EQ(gmessage, "");
  EXPECT_TRUE(kit::TakePlayedSounds().empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(lib_.save_dir()), fs::directory_iterator()), 3);

  // A disk that fills up at the thumbnail, the state file written already: the old pair stays
  // whole, and nothing of the new one is left.
  ASSERT_LT(read_bytes(state_file()).size(), 1024u);
  ASSERT_GT(old_thumbnail.size(), 1024u);
  {
    fixture::DiskFull almost(1024);
    save1();
  }
  EXPECT_EQ(take_errors_for_test(), std::vector<std::string>{"Unable to save to " + thumbnail_file()});
  EXPECT_EQ(read_bytes(state_file()), old_state);
  EXPECT_EQ(read_bytes(thumbnail_file()), old_thumbnail);
  EXPECT_EQ(read_bytes(working_on_file()), old_working_on);
  EXPECT_EQ(std::distance(fs::directory_iterator(lib_.save_dir()), fs::directory_iterator()), 3);

  // A thumbnail that cannot be written (a folder stands in its place) is a failed save too.
  fs::remove(thumbnail_file());
  fs::create_directory(thumbnail_file());
  save1();
  EXPECT_EQ(take_errors_for_test(), std::vector<std::string>{"Unable to save to " + thumbnail_file()});
  EXPECT_EQ(gmessage, "");
  EXPECT_TRUE(kit::TakePlayedSounds().empty());

  // A save folder that is gone.
  gsave_dir = lib_.root() + "gone/";
  save1();
  EXPECT_EQ(take_errors_for_test(), std::vector<std::string>{"Unable to save to " + gsave_dir + "t.txt"});
  gsave_dir = lib_.save_dir();
}

// A save is one change of its pair, even when the game is killed in the middle of it: after a
// kill at any step of putting the new pair in place (the commit record, each rename, the record's
// removal), the next start finds the old pair or the new one, never a new state file beside an
// old thumbnail, and no file of the save's own left over.
TEST_F(SavesTest, ASaveKilledAtAnyStepIsTheOldPairOrTheNewOneAfterTheNextStart) {
  played_table();
  save1();
  const std::vector<std::string> old_pair = {read_bytes(state_file()), read_bytes(thumbnail_file())};
  scramble();
  display();
  save();
  const std::vector<std::string> new_pair = {read_bytes(state_file()), read_bytes(thumbnail_file())};
  ASSERT_NE(old_pair[0], new_pair[0]);
  ASSERT_NE(old_pair[1], new_pair[1]);
  std::set<std::vector<std::string>> seen;
  for (int changes = 0; changes <= 4; ++changes) {
    SCOPED_TRACE(testing::Message() << "killed after " << changes << " changes");
    write_bytes(state_file(), old_pair[0]);
    write_bytes(thumbnail_file(), old_pair[1]);
    kit::KillAfterDiskChangesForTest(changes);
    display();
    save();
    kit::KillAfterDiskChangesForTest(-1);
    finish_interrupted_work();  // the next start
    const std::vector<std::string> pair = {read_bytes(state_file()), read_bytes(thumbnail_file())};
    EXPECT_TRUE(pair == old_pair || pair == new_pair);
    seen.insert(pair);
    EXPECT_FALSE(fs::exists(lib_.save_dir() + kCommitFile));
    for (const auto& entry : fs::directory_iterator(lib_.save_dir())) {
      // A killed game's temporary files go at the next start; this one's still runs.
      if (entry.path().extension() == ".part") fs::remove(entry.path());
    }
  }
  EXPECT_EQ(seen.size(), 2u) << "both the old pair and the new one were found";
  take_errors_for_test();
}

// A puzzle's name may be as long as a file's name can be but for its ending: the state file of a
// 245-byte name is 249 bytes long, and is saved and restored like any other.
TEST_F(SavesTest, APuzzleOfTheLongestNameIsSavedAndRestored) {
  const std::string name(245, 'n');
  lib_.add_puzzle(name, {.rows = 2, .cols = 2});
  new_fetch(name);
  ASSERT_EQ(gname, name);
  place(1, 300, 200, 1);
  const Table saved = Table::now();
  EXPECT_TRUE(save1());
  EXPECT_TRUE(take_errors_for_test().empty());
  EXPECT_TRUE(fs::exists(state_file(name)));
  EXPECT_TRUE(fs::exists(thumbnail_file(name)));
  scramble();
  load2(name);
  EXPECT_EQ(Table::now(), saved);
  EXPECT_TRUE(take_errors_for_test().empty());
}

// With no home folder there is no save folder: saving says so, and nothing is written, read or
// deleted anywhere else (the working folder least of all).
TEST_F(SavesTest, WithoutASaveFolderNothingIsSavedAnywhere) {
  played_table();
  char tmpl[] = "/tmp/kovrune_cwd_XXXXXX";
  const std::string cwd = mkdtemp(tmpl);
  const fs::path kept_cwd = fs::current_path();
  fs::current_path(cwd);
  gsave_dir.clear();
  gmessage.clear();
  press({'S'});
  EXPECT_EQ(gmessage, kNoSaveFolder);
  press({'L'});
  passes(1);
  EXPECT_EQ(gmessage, "I can't find any saved jigsaws to load");
  fetch_working_on();
  EXPECT_EQ(gmessage, "I can't find any saved jigsaws to fetch");
  EXPECT_TRUE(take_errors_for_test().empty());
  EXPECT_TRUE(fs::is_empty(cwd)) << "a file was saved in the working folder";
  fs::current_path(kept_cwd);
  fs::remove_all(cwd);
  gsave_dir = lib_.save_dir();
}

// ---------------------------------------------------------------- restoring

TEST_F(SavesTest, RestoreRebuildsTheBoxesWidensBorderGroupsAndArmsTheShowAgain) {
  played_table();
  gpiece[11].visible = 0;  // the highest-numbered grouped piece decides whether groups show
  save1();
  new_fetch("t");
  gbox_pce_n[2] = 0;
  load2("t");
  EXPECT_EQ(gbox_pce_n[2], 2);  // the loose pieces 2 and 12 that name box 2
  EXPECT_EQ(gbox_pce[2][1].n, 2);
  EXPECT_EQ(gbox_pce[2][2].n, 12);
  EXPECT_EQ(gbox_vis[2], 1);  // piece 2 is shown
  EXPECT_EQ(gbox_pce_n[5], 1);
  EXPECT_EQ(gbox_vis[5], 0);  // its only piece is hidden
  EXPECT_EQ(gpiece[6].edge, 1) << "joined to border piece 1";
  EXPECT_EQ(gpiece[7].edge, 0) << "a loose inner piece";
  EXPECT_EQ(group_vis, 0);
  EXPECT_EQ(gfinale, 0);
}

TEST_F(SavesTest, RestoredFinishedPuzzlePlaysItsShowOnceMore) {
  load(2, 3);
  for (int k = 1; k <= gtot; ++k) gpiece[k].gp = 1;
  game::gp_curr = 1;
  save1();
  gfinale = 1;
  load2("t");
  passes(1);
  EXPECT_EQ(gstate, game_state::anim);
}

TEST_F(SavesTest, SavedPagePickRestoresTheJigsaw) {
  played_table();
  const Table saved = Table::now();
  save1();
  scramble();
  press({'L'});
  EXPECT_EQ(gstate, game_state::load1);
  click_at(8 + 20, 66 + 20);  // the first slot
  EXPECT_EQ(gstate, game_state::jigsaw);
  EXPECT_EQ(Table::now(), saved);
}

TEST_F(SavesTest, EmptySavedPageSendsThePlayerBackWithAMessage) {
  load(2, 3);
  press({'L'});
  passes(1);
  EXPECT_EQ(gstate, game_state::jigsaw);
  EXPECT_EQ(gmessage, "I can't find any saved jigsaws to load");
}

// A saved jigsaw of the 2 × 3 puzzle "s" is refused in every way it can be damaged, while the
// 3 × 4 puzzle "t" stays on the table exactly as it was.
TEST_F(SavesTest, DamagedSavedFileIsRefusedWithItsNameAndTheTableStays) {
  fixture::PuzzleShape small;
  lib_.add_puzzle("s", small);
  new_fetch("s");
  for (int k = 1; k <= gtot; ++k) place(k, 200 + 30 * k, 300, k % 4);
  group({1, 2}, 1);
  game::gp_curr = 1;
  save1();
  const std::vector<std::string> good = crlf_lines(state_file("s"));
  ASSERT_EQ(good.size(), 47u);
  played_table();
  const Table before = Table::now();

  // Line numbers from 1: piece k's record starts at line 7 (k - 1) + 1.
  auto with = [&](int line, const std::string& value) {
    std::vector<std::string> lines = good;
    lines[line - 1] = value;
    return join_crlf(lines);
  };
  std::vector<std::string> shorter(good.begin(), good.end() - 1);
  std::vector<std::string> longer = good;
  longer.push_back("0");
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;
  } const cases[] = {
      {"empty", "", "it has 0 lines, not the 47 lines of a jigsaw of 6 pieces"},
      {"short by one line", join_crlf(shorter), "it has 46 lines, not the 47 lines of a jigsaw of 6 pieces"},
      {"long by one line", join_crlf(longer), "it is longer than the 47 lines of a jigsaw of 6 pieces"},
      {"letters", with(2, "12a"), "line 2 is not a number"},
      {"a NUL byte",
       with(2, std::string("1\0"
                           "2",
                           3)),
       "it is longer than the 47 lines of a jigsaw of 6 pieces"},
      {"a huge number", with(1, "99999999999"), "line 1 is not a number"},
      {"far off the table", with(8, "5000000"), "piece 2 lies far off the table"},
      {"four quarter turns", with(3, "4"), "piece 1 has 4 quarter turns"},
      {"visibility 2", with(11, "2"), "piece 2 is neither shown nor hidden"},
      {"box 6", with(14, "6"), "piece 2 is in box 6"},
      {"a group below 0", with(5, "-1"), "piece 1 is in group -1"},
      {"a group beyond what joins reach", with(5, "2"),
       "its group counter is 2, beyond the 1 that joins can reach on its table"},
      {"the highest counter an int holds", with(47, "2147483647"),
       "its group counter is 2147483647, beyond the 2 that joins can reach on its table"},
      {"the drawing order repeats a piece", with(13, good[5]), "the drawing order names piece " + good[5] + " twice"},
      {"the drawing order leaves out a piece", with(6, "0"), "the drawing order names piece 0 of 6"},
      {"a size that is neither", with(46, "2"), "its size is neither small nor large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(state_file("s"), c.bytes);
    take_errors_for_test();
    load2("s");
    EXPECT_EQ(take_errors_for_test(), std::vector<std::string>{"Unable to restore " + state_file("s") + ": " + c.why});
    EXPECT_EQ(Table::now(), before);
    EXPECT_EQ(gjigsaw_dir, lib_.puzzle_dir("t"));
    EXPECT_EQ(gstate, game_state::jigsaw);
  }

  // The file is sound, but its puzzle has changed under it or has gone.
  write_bytes(state_file("s"), join_crlf(good));
  fixture::PuzzleShape bigger;
  bigger.rows = 3;
  lib_.add_puzzle("s", bigger);
  load2("s");
  EXPECT_EQ(take_errors_for_test(),
            std::vector<std::string>{"Unable to restore " + state_file("s") +
                                     ": it has 47 lines, not the 68 lines of a jigsaw of 9 pieces"});
  fs::remove_all(lib_.puzzle_dir("s"));
  load2("s");
  EXPECT_EQ(take_errors_for_test(), std::vector<std::string>{"Unable to restore " + state_file("s") + ": can't find " +
                                                             lib_.puzzle_dir("s") + "/pieces.txt"});
  fs::remove(state_file("s"));
  load2("s");
  EXPECT_EQ(take_errors_for_test(), std::vector<std::string>{"Unable to access " + state_file("s")});
  EXPECT_EQ(Table::now(), before);
}

// Saved jigsaws made by hand in the format, not by this game: a finished one whose counter was
// left at 0 restores finished, a counter at the most that joins can reach restores and stays
// restorable through every join that follows, and one beyond it is refused.
TEST_F(SavesTest, TheGroupCounterIsRaisedToTheGroupsAndHeldToWhatJoinsCanReach) {
  load(2, 3);
  // Every piece at home with the group given, drawn in order, then the closing lines.
  auto hand_made = [&](int gp, const std::string& counter) {
    std::vector<std::string> lines;
    for (int k = 1; k <= gtot; ++k) {
      for (int v : {gpiece[k].x0, gpiece[k].y0, 0, 1, gp, k, 0}) lines.push_back(std::to_string(v));
    }
    for (const char* v : {"40", "50", "60", "0"}) lines.push_back(v);
    lines.push_back(counter);
    return join_crlf(lines);
  };
  struct Case {
    const char* what;
    int gp;
    const char* counter;
    std::string why;  // "" when it restores
    int restored_counter = 0;
  } const cases[] = {
      {"finished, counter 0", 1, "0", "", 1},
      {"finished, counter at the most", 1, "6", "", 6},
      {"finished, counter beyond", 1, "7", "its group counter is 7, beyond the 6 that joins can reach on its table"},
      {"finished in the highest group an int holds", 2147483647, "0",
       "its group counter is 2147483647, beyond the 6 that joins can reach on its table"},
      {"loose, counter at the most", 0, "1", "", 1},
      {"loose, counter beyond", 0, "2", "its group counter is 2, beyond the 1 that joins can reach on its table"},
      {"loose, the highest counter an int holds", 0, "2147483647",
       "its group counter is 2147483647, beyond the 1 that joins can reach on its table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scramble();
    const Table before = Table::now();
    write_bytes(state_file(), hand_made(c.gp, c.counter));
    gfinale = 1;
    load2("t");
    if (!c.why.empty()) {
      EXPECT_EQ(take_errors_for_test(), std::vector<std::string>{"Unable to restore " + state_file() + ": " + c.why});
      EXPECT_EQ(Table::now(), before);
      continue;
    }
    EXPECT_TRUE(take_errors_for_test().empty());
    EXPECT_EQ(game::gp_curr, c.restored_counter);
    if (c.gp == 0) {
      // Every piece joined in turn, dropped where it lies: the counter climbs, and the finished
      // table saved then restores as it was.
      for (int k = 1; k <= gtot; ++k) {
        click_at(gpiece[k].x, gpiece[k].y);
        click_at(gpiece[k].x, gpiece[k].y);
      }
      EXPECT_EQ(complete(), 1);
      const Table joined = Table::now();
      save1();
      scramble();
      load2("t");
      EXPECT_TRUE(take_errors_for_test().empty());
      EXPECT_EQ(Table::now(), joined);
    } else {
      EXPECT_EQ(complete(), 1);
      passes(1);
      EXPECT_EQ(gstate, game_state::anim) << "the finished jigsaw plays its show once more";
      end_show();
    }
  }
}

TEST_F(SavesTest, LineFeedOnlyFilesRestoreAndColoursAreHeldToTheirRange) {
  played_table();
  save1();
  std::vector<std::string> lines = crlf_lines(state_file());
  lines[lines.size() - 5] = "300";
  lines[lines.size() - 4] = "-5";
  std::string lf_only;
  for (const std::string& line : lines) lf_only += line + "\n";
  write_bytes(state_file(), lf_only);
  scramble();
  load2("t");
  EXPECT_TRUE(take_errors_for_test().empty());
  EXPECT_EQ(std::vector<int>({game::gred, game::green, game::gblue}), std::vector<int>({255, 0, 230}));
  EXPECT_EQ(gpiece[6].gp, 1);
}

TEST_F(SavesTest, FetchTakesOnlyAPlainNameOfTheLibraryFromTheWorkingOnFile) {
  played_table();
  const Table saved = Table::now();
  save1();
  scramble();
  const Table scrambled = Table::now();
  fs::create_directories(lib_.root() + "outside");
  for (const char* name : {"../outside", "/tmp", ".", "..", "", "missing", "t/", "t/../t"}) {
    SCOPED_TRACE(name);
    write_bytes(working_on_file(), std::string(name) + "\r\n");
    gmessage.clear();
    fetch_working_on();
    EXPECT_EQ(gmessage, "I can't find any saved jigsaws to fetch");
    EXPECT_EQ(Table::now(), scrambled);
  }
  fs::remove(working_on_file());
  fetch_working_on();
  EXPECT_EQ(gmessage, "I can't find any saved jigsaws to fetch");
  EXPECT_EQ(Table::now(), scrambled);

  // Yes to the fetch pop-up, by key.
  write_bytes(working_on_file(), "t\r\n");
  press({kit::KEY_EQUALS});
  EXPECT_EQ(gpop, popup::fetch);
  press({'Y'});
  EXPECT_EQ(gpop, popup::none);
  EXPECT_EQ(Table::now(), saved);
  EXPECT_TRUE(take_errors_for_test().empty());
}

}  // namespace
