// Start-up pieces, preferences, sound, display modes and the drawing routines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/deal_commands.h"
#include "app/preference_screen.h"
#include "app/preferences.h"
#include "app/startup.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/dealing.h"
#include "saves/save_files.h"
#include "screens/library.h"
#include "screens/popups.h"
#include "shell/display_modes.h"
#include "shell/end_program.h"
#include "shell/error_screen.h"
#include "shell/messages.h"
#include "shell/refresh_rate.h"
#include "shell/resources.h"
#include "shell/sound.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"
#include "support/file_bytes.h"
#include "support/play_fixture.h"
#include "support/puzzle_fixture.h"
#include "support/table_data.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = fixture::data_folder();

// The game's fonts, or a system font of the same kind when the data folder is not built.
void load_test_fonts() { ASSERT_TRUE(fixture::load_test_fonts()); }

int mode_of(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return -1;
  return st.st_mode & 07777;
}

using fixture::crlf_lines;

// A temporary folder removed at the end of the test.
struct TempDir {
  std::string path;
  TempDir() {
    char tmpl[] = "/tmp/kovrune_app_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

class SaveDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::gsave_dir.clear();
    game::take_errors_for_test();
  }
  void TearDown() override { game::gsave_dir.clear(); }
  TempDir home;
};

TEST_F(SaveDirTest, CreatesBothLevelsAndTheirParentsPrivateToThePlayer) {
  game::gmac_home = home.path;
  game::save_dir();
  std::string a = home.path + "/Library/Application Support/Fennimar";
  std::string b = a + "/Kovrune AI2";
  EXPECT_EQ(game::gsave_dir, b + "/");
  EXPECT_EQ(mode_of(a), 0700);
  EXPECT_EQ(mode_of(b), 0700);
  EXPECT_TRUE(game::take_errors_for_test().empty());
}

// Runs the routine in a child process as an ordinary user, since root lists a folder whatever
// its mode; under root the tree is first given to that user. The routine's result, -1 when the
// child could not run it.
int as_ordinary_user(const std::string& tree, const std::function<int()>& routine) {
  constexpr uid_t kNobody = 65534;
  const bool root = geteuid() == 0;
  if (root) {
    for (const auto& entry : fs::recursive_directory_iterator(tree)) lchown(entry.path().c_str(), kNobody, kNobody);
    lchown(tree.c_str(), kNobody, kNobody);
  }
  const pid_t child = fork();
  if (child == 0) {
    if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(255);
    _exit(routine());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

// Folders that are there keep their owner's modes, also one the game itself cannot open.
TEST_F(SaveDirTest, ExistingLevelsKeepTheirModes) {
  struct Case {
    int a, b;    // modes of the two levels
    int errors;  // screens the player sees
  };
  for (const Case& c : {Case{0750, 0700, 0}, Case{0700, 0, 1}}) {
    SCOPED_TRACE(c.b);
    TempDir player;
    std::string a = player.path + "/Library/Application Support/Fennimar";
    std::string b = a + "/Kovrune AI2";
    fs::create_directories(b);
    chmod(a.c_str(), c.a);
    chmod(b.c_str(), c.b);
    const int errors = as_ordinary_user(player.path, [&] {
      game::gmac_home = player.path;
      game::save_dir();
      return game::gsave_dir == b + "/" ? int(game::take_errors_for_test().size()) : 100;
    });
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(mode_of(a), c.a);
    EXPECT_EQ(mode_of(b), c.b);
  }
}

TEST_F(SaveDirTest, DoesNothingWhenAlreadyWorkedOut) {
  game::gsave_dir = "/somewhere/";
  game::gmac_home = home.path;
  game::save_dir();
  EXPECT_EQ(game::gsave_dir, "/somewhere/");
  EXPECT_FALSE(fs::exists(home.path + "/Library"));
}

TEST_F(SaveDirTest, UnusableParentIsReportedAndStartUpGoesOn) {
  // "Application Support" is a file, so no folder can be made in it (also for root).
  fs::create_directories(home.path + "/Library");
  std::ofstream(home.path + "/Library/Application Support") << "x";
  game::gmac_home = home.path;
  game::save_dir();
  std::string a = home.path + "/Library/Application Support/Fennimar";
  EXPECT_EQ(game::gsave_dir, a + "/Kovrune AI2/");
  EXPECT_EQ(game::take_errors_for_test(),
            (std::vector<std::string>{"Unable to access " + a, "Unable to access " + a + "/Kovrune AI2"}));
}

// HOME unset or empty: the home folder is the one the password database gives; with none there
// either, there is no save folder, the player hears so once, and nothing is made at the root.
TEST_F(SaveDirTest, WithoutHomeThePasswordEntryGivesTheHomeAndWithoutEitherThereIsNoSaveFolder) {
  const char* old_home = std::getenv("HOME");
  const std::string kept = old_home ? old_home : "";
  const bool had_library = fs::exists("/Library");
  struct Case {
    const char* what;
    const char* home;  // nullptr: unset
    std::string password_home;
    std::string save_dir;  // "" for none
  } const cases[] = {
      {"HOME unset", nullptr, home.path, home.path + "/Library/Application Support/Fennimar/Kovrune AI2/"},
      {"HOME empty", "", home.path, home.path + "/Library/Application Support/Fennimar/Kovrune AI2/"},
      {"HOME unset, no password entry", nullptr, "", ""},
      {"HOME empty, no home in the password entry", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.home) {
      setenv("HOME", c.home, 1);
    } else {
      unsetenv("HOME");
    }
    kit::SetPasswordHomeForTest(&c.password_home);
    game::gsave_dir.clear();
    game::gmac_home = kit::HomeFolder();
    game::save_dir();
    EXPECT_EQ(game::gsave_dir, c.save_dir);
    const std::vector<std::string> told =
        c.save_dir.empty() ? std::vector<std::string>{game::kNoSaveFolder} : std::vector<std::string>{};
    EXPECT_EQ(game::take_errors_for_test(), told);
  }
  kit::SetPasswordHomeForTest(nullptr);

  // The real password database: a user it does not know has no home folder.
  unsetenv("HOME");
  if (geteuid() == 0) {
    const pid_t child = fork();
    if (child == 0) _exit(setuid(54321) == 0 && kit::HomeFolder().empty() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a user without an entry has a home folder";
  }
  EXPECT_NE(kit::HomeFolder(), "") << "the user running the tests has a home in the database";
  if (old_home) setenv("HOME", kept.c_str(), 1);
  EXPECT_EQ(fs::exists("/Library"), had_library) << "a save folder was made at the root of the disk";
}

TEST(MakeDirTest, MacFiles666SkipsHiddenEntries) {
  TempDir dir;
  std::ofstream(dir.path + "/1.png") << "x";
  std::ofstream(dir.path + "/.hidden") << "x";
  fs::create_directory(dir.path + "/sub");
  for (const char* name : {"/1.png", "/.hidden", "/sub"}) chmod((dir.path + name).c_str(), 0600);
  game::mac_files_666(dir.path);
  EXPECT_EQ(mode_of(dir.path + "/1.png"), 0666);
  EXPECT_EQ(mode_of(dir.path + "/sub"), 0666);
  EXPECT_EQ(mode_of(dir.path + "/.hidden"), 0600);
  chmod((dir.path + "/sub").c_str(), 0700);  // so that it can be removed
}

TEST(MakeDirTest, MacFiles666ReportsAnUnlistableFolder) {
  game::take_errors_for_test();
  game::mac_files_666("/no/such/folder");
  EXPECT_EQ(game::take_errors_for_test(), std::vector<std::string>{"Can't open /no/such/folder"});
}

// The shared puzzle folder is built under a temporary stand-in for "/Users/Shared", so the tests
// never touch the real disk root and can run side by side.
class MacInitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(users.path + "/Shared");
    old_shared = game::gshared;
    game::gshared = users.path + "/Shared/Fennimar";
  }
  void TearDown() override { game::gshared = old_shared; }
  TempDir users;
  std::string old_shared;
};

TEST_F(MacInitTest, LeavesTheSharedFolderAloneWhenTheDefaultPuzzleIsThere) {
  fixture::Library lib;
  lib.add_puzzle("0000sorla");
  game::mac_init();
  EXPECT_FALSE(fs::exists(game::gshared));
}

// Without the default puzzle in the data folder the shared puzzle folder is built level by level.
TEST_F(MacInitTest, BuildsTheSharedFolderWhenTheDefaultPuzzleIsMissing) {
  const std::string shared = game::gshared;
  const std::string jigsaws = shared + "/Kovrune/jigsaws";
  fs::create_directory(shared);
  chmod(shared.c_str(), 0700);  // already there, with another mode

  fixture::Library lib;
  const std::string old_gdata = game::gdata;
  game::gdata = lib.root();
  const std::string sorla = lib.add_puzzle("0000sorla", {.rows = 1, .cols = 2});
  fs::remove(sorla + "/pieces.txt");  // the default puzzle is not whole
  const std::string market = lib.add_puzzle("9995market1", {.rows = 1, .cols = 1});
  std::ofstream(market + "/.hidden") << "x";
  chmod((market + "/.hidden").c_str(), 0600);
  game::take_errors_for_test();

  game::mac_init();
  game::gdata = old_gdata;
  EXPECT_TRUE(game::take_errors_for_test().empty());
  for (const std::string& level :
       {shared, shared + "/Kovrune", jigsaws, jigsaws + "/0000sorla", jigsaws + "/9995market1"})
    EXPECT_EQ(mode_of(level), 0777) << level;
  for (const char* file : {"/0000sorla/1.png", "/0000sorla/2.png", "/0000sorla/tn.png", "/9995market1/1.png"})
    EXPECT_EQ(mode_of(jigsaws + file), 0666) << file;
  EXPECT_FALSE(fs::exists(jigsaws + "/0000sorla/pieces.txt"));
  EXPECT_TRUE(fs::exists(jigsaws + "/9995market1/pieces.txt"));
  EXPECT_EQ(mode_of(jigsaws + "/9995market1/.hidden"), 0600);
}

// Where the system has no folder to hold the shared one (no "/Users/Shared" on Linux), the step
// is skipped with one line on standard error, and a missing default puzzle is one error screen.
TEST_F(MacInitTest, WithoutTheSystemFolderTheMissingDefaultPuzzleIsOneMessage) {
  game::gshared = users.path + "/NoSuchFolder/Fennimar";
  fixture::open_display();  // errors go to the screen, the skipped step alone to standard error
  load_test_fonts();
  fixture::reset_board();
  fixture::Library lib;
  const std::string old_gdata = game::gdata;
  game::gdata = lib.root();
  lib.add_puzzle("9995market1", {.rows = 1, .cols = 1});
  game::take_errors_for_test();

  testing::internal::CaptureStderr();
  game::mac_init();
  game::load_sorla();
  const std::string told = testing::internal::GetCapturedStderr();
  game::gdata = old_gdata;
  EXPECT_EQ(game::take_errors_for_test(),
            std::vector<std::string>{"can't find " + lib.puzzle_dir("0000sorla") + "/pieces.txt"});
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_NE(told.find(users.path + "/NoSuchFolder"), std::string::npos) << told;
  EXPECT_FALSE(fs::exists(game::gshared));
}

TEST(ResourcesTest, SwatchPictureAndPixelsBothHoldTheFile) {
  const std::string file = kData + "images/swatch.bmp";
  if (!fs::exists(file)) GTEST_SKIP() << "no data folder at " << kData;
  fixture::open_display();
  const std::string old_gdata = game::gdata;
  game::gdata = kData;
  game::load_swatch();
  const kit::Pixmap decoded = kit::LoadPixmap(file);
  ASSERT_TRUE(decoded && game::gswatch_img && game::gswatch_px);
  EXPECT_EQ(game::gswatch_px->pixels, decoded->pixels);
  EXPECT_EQ(kit::LockImage(game::gswatch_img)->pixels, decoded->pixels);

  TempDir empty;  // a data folder without the swatch: nothing loaded, nothing crashes
  game::gdata = empty.path + "/";
  game::load_swatch();
  EXPECT_FALSE(game::gswatch_img);
  EXPECT_FALSE(game::gswatch_px);
  game::gdata = old_gdata;
}

// ---------------------------------------------------------------- preferences

class PreferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::preferences_at_launch();
    game::gred = game::green = game::gblue = 7;
    game::take_errors_for_test();
  }
  void TearDown() override { game::preferences_at_launch(); }
  void write(const std::vector<std::string>& lines) { fixture::write_lines(lib.save_dir() + "prefer.txt", lines); }
  std::vector<int> prefs() {
    return {game::gauto_help,  game::gfull_screen0, game::gsound,   game::gwindow0,
            game::ghelp_popup, game::gsave,         game::gbgd_save};
  }
  fixture::Library lib;
};

struct PreferCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<int> prefs;   // auto help, large, sound, window, hint, save message, keep colour
  std::vector<int> colour;  // gred, green, gblue afterwards
};

TEST_F(PreferTest, ReadsTheFileByItsLineRules) {
  const PreferCase cases[] = {
      {"empty file", {}, {0, 0, 0, 1, 1, 1, 0}, {7, 7, 7}},
      {"three lines", {"1", "1", "0"}, {1, 1, 0, 1, 1, 1, 0}, {7, 7, 7}},
      {"seven lines", {"0", "0", "1", "0", "0", "0", "0"}, {0, 0, 1, 0, 0, 0, 0}, {7, 7, 7}},
      {"kept colour", {"0", "0", "1", "1", "1", "1", "1", "10", "20", "30"}, {0, 0, 1, 1, 1, 1, 1}, {10, 20, 30}},
      {"kept colour lines missing", {"0", "0", "1", "1", "1", "1", "1"}, {0, 0, 1, 1, 1, 1, 1}, {0, 0, 0}},
      {"junk reads as 0", {"yes", " 1", "-"}, {0, 1, 0, 1, 1, 1, 0}, {7, 7, 7}},
  };
  for (const PreferCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    write(c.lines);
    game::fetch_prefer();
    EXPECT_EQ(prefs(), c.prefs);
    EXPECT_EQ((std::vector<int>{game::gred, game::green, game::gblue}), c.colour);
    if (game::gbgd_save) {
      EXPECT_EQ((std::vector<int>{game::gredk, game::greenk, game::gbluek}), c.colour);
    }
  }
}

TEST_F(PreferTest, MissingFilesKeepTheDefaults) {
  game::fetch_prefer();
  EXPECT_EQ(prefs(), (std::vector<int>{0, 0, 1, 1, 1, 1, 0}));
  EXPECT_EQ(game::grefresh_rate, 0);
}

// A named pipe in place of a preference file holds nothing to read: start-up does not wait for
// it and keeps the defaults, and saving over it is refused instead of waiting for a reader. Each
// step runs on its own thread, which the test sets free by opening the pipe's other end if it
// is still waiting after five seconds.
TEST_F(PreferTest, NamedPipesAreNotWaitedFor) {
  std::vector<std::string> pipes;
  for (const char* name : {"refresh.txt", "prefer.txt"}) {
    pipes.push_back(lib.save_dir() + name);
    ASSERT_EQ(mkfifo(pipes.back().c_str(), 0600), 0);
  }
  const auto without_waiting = [&](const char* what, const std::function<void()>& step) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread runner([&] {
      step();
      done.set_value();
    });
    if (finished.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
      ADD_FAILURE() << what << " waited for a named pipe";
      while (finished.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout) {
        for (const std::string& pipe : pipes)
          for (int side : {O_RDONLY, O_WRONLY}) close(open(pipe.c_str(), side | O_NONBLOCK));
      }
    }
    runner.join();
  };
  without_waiting("reading the preferences", [] { game::fetch_prefer(); });
  EXPECT_EQ(prefs(), (std::vector<int>{0, 0, 1, 1, 1, 1, 0}));
  EXPECT_EQ(game::grefresh_rate, 0);
  without_waiting("saving the preferences", [] { game::save_prefer(); });
  EXPECT_EQ(game::take_errors_for_test(), std::vector<std::string>{"Unable to save to " + pipes[1]});
}

TEST_F(PreferTest, RefreshFileGivesTheForcedRate) {
  fixture::write_lines(lib.save_dir() + "refresh.txt", {"75"});
  game::fetch_prefer();
  EXPECT_EQ(game::grefresh_rate, 75);
}

TEST_F(PreferTest, SavedPreferencesReadBackTheSame) {
  for (int keep : {0, 1}) {
    SCOPED_TRACE(keep);
    game::gauto_help = 1;
    game::gfull_screen0 = 1;
    game::gsound = 0;
    game::gwindow0 = 0;
    game::ghelp_popup = 0;
    game::gsave = 0;
    game::gbgd_save = keep;
    game::gred = 11, game::green = 22, game::gblue = 33;
    game::save_prefer();
    std::vector<std::string> lines = crlf_lines(lib.save_dir() + "prefer.txt");
    EXPECT_EQ(lines.size(), keep ? 10u : 7u);
    EXPECT_EQ(mode_of(lib.save_dir() + "prefer.txt"), 0600) << "the player's alone";
    std::vector<int> written = prefs();
    game::preferences_at_launch();
    game::gred = game::green = game::gblue = 0;
    game::fetch_prefer();
    EXPECT_EQ(prefs(), written);
    if (keep) {
      EXPECT_EQ((std::vector<int>{game::gredk, game::greenk, game::gbluek}), (std::vector<int>{11, 22, 33}));
    }
  }
  EXPECT_TRUE(game::take_errors_for_test().empty());
}

TEST_F(PreferTest, UnwritableFileIsReported) {
  game::gsave_dir = "/no/such/folder/";
  game::save_prefer();
  EXPECT_EQ(game::take_errors_for_test(), std::vector<std::string>{"Unable to save to /no/such/folder/prefer.txt"});
}

// ---------------------------------------------------------------- the preference screen

class PreferScreenTest : public fixture::TableTest {
 protected:
  void SetUp() override {
    fixture::TableTest::SetUp();
    load(1, 2);
    press({'I'});  // opens the screen, and its first pass loads the panel
    ASSERT_EQ(game::gstate, game::game_state::prefer);
    ASSERT_TRUE(game::gprefer);
    x0 = (800 - kit::ImageWidth(game::gprefer)) / 2;
    y0 = (600 - kit::ImageHeight(game::gprefer)) / 2;
    bw = kit::ImageWidth(game::gyes);
    bh = kit::ImageHeight(game::gno);
  }
  // Row 1 to 7's yes or no button's corner.
  int button_x(bool yes) const { return x0 + 400 + (yes ? 0 : 62); }
  int row_y(int row) const { return y0 + 44 + 56 * (row - 1); }
  void click_button(int row, bool yes) { click_at(button_x(yes) + 5, row_y(row) + 5); }
  void accept() { click_at(x0 + 230, y0 + 460); }
  void cancel() { click_at(x0 + 300, y0 + 460); }
  int x0 = 0, y0 = 0, bw = 0, bh = 0;
};

TEST_F(PreferScreenTest, AcceptKeepsTheRowsAndWritesThem) {
  click_button(3, false);  // sound off
  click_button(1, true);   // auto help on
  EXPECT_EQ(game::gsound, 1) << "a working copy until accepted";
  accept();
  EXPECT_EQ(game::gstate, game::game_state::jigsaw);
  EXPECT_EQ(game::gsound, 0);
  EXPECT_EQ(game::gauto_help, 1);
  EXPECT_EQ(crlf_lines(lib_.save_dir() + "prefer.txt"), (std::vector<std::string>{"1", "0", "0", "1", "1", "1", "0"}));
}

// Every row is a working copy, the save message and the kept colour too: only accept applies
// them, and every other way off the screen drops them.
TEST_F(PreferScreenTest, EveryWayOutButAcceptDropsEveryRow) {
  const struct {
    const char* what;
    int key;  // 0: the cancel button
  } ways[] = {{"cancel", 0}, {"Esc", kit::KEY_ESCAPE}, {"N", 'N'}, {"K", 'K'}, {"L", 'L'}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    press({'I'});
    ASSERT_EQ(game::gstate, game::game_state::prefer);
    click_button(2, true);   // large mode
    click_button(6, false);  // no save message
    click_button(7, true);   // keep the colour
    EXPECT_EQ(game::gsave, 1) << "a working copy until accepted";
    EXPECT_EQ(game::gbgd_save, 0) << "a working copy until accepted";
    if (way.key == 0) {
      cancel();
    } else {
      press({way.key});
    }
    EXPECT_NE(game::gstate, game::game_state::prefer);
    EXPECT_EQ(game::gfull_screen0, 0);
    EXPECT_EQ(game::gsave, 1);
    EXPECT_EQ(game::gbgd_save, 0);
    EXPECT_FALSE(std::filesystem::exists(lib_.save_dir() + "prefer.txt")) << "written only by an accept";
    if (game::gstate != game::game_state::jigsaw) press({kit::KEY_ESCAPE});  // a library page: back to the table
    ASSERT_EQ(game::gstate, game::game_state::jigsaw);
    press({'I'});
    EXPECT_EQ(game::gfull_screenk, 0) << "the copies are loaded afresh";
    EXPECT_EQ(game::gsavek, 1);
    EXPECT_EQ(game::gbgd_savek, 0);
    press({kit::KEY_ESCAPE});
  }
  // Accepted, the rows apply and are written.
  press({'I'});
  click_button(6, false);
  click_button(7, true);
  accept();
  EXPECT_EQ(game::gsave, 0);
  EXPECT_EQ(game::gbgd_save, 1);
  const std::vector<std::string> lines = crlf_lines(lib_.save_dir() + "prefer.txt");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[5], "0");
  EXPECT_EQ(lines[6], "1");
}

TEST_F(PreferScreenTest, EscDropsTheEdits) {
  click_button(5, false);
  press({kit::KEY_ESCAPE});
  EXPECT_EQ(game::gstate, game::game_state::jigsaw);
  EXPECT_EQ(game::gpop, game::popup::none);
  EXPECT_EQ(game::ghelp_popup, 1);
  press({'I'});
  EXPECT_EQ(game::ghelp_popupk, 1);
}

TEST_F(PreferScreenTest, AButtonsRightAndBottomEdgesStillCount) {
  struct Case {
    int dx, dy;
    bool hit;
  };
  const Case cases[] = {{0, 0, true}, {bw, bh, true}, {bw + 1, 0, false}, {0, bh + 1, false}};
  for (const Case& c : cases) {
    game::gauto_helpk = 0;
    click_at(button_x(true) + c.dx, row_y(1) + c.dy);
    EXPECT_EQ(game::gauto_helpk, c.hit ? 1 : 0) << c.dx << ", " << c.dy;
  }
}

TEST_F(PreferScreenTest, AnUnwritableFileIsToldAndTheScreenStillCloses) {
  game::take_errors_for_test();
  game::gsave_dir = "/no/such/folder/";
  click_button(4, false);
  accept();
  EXPECT_EQ(game::take_errors_for_test(), std::vector<std::string>{"Unable to save to /no/such/folder/prefer.txt"});
  EXPECT_EQ(game::gstate, game::game_state::jigsaw);
  EXPECT_EQ(game::gwindow0, 0) << "changed in memory";
  game::gsave_dir = lib_.save_dir();
}

TEST_F(PreferScreenTest, TheRowsShowTheValuesLit) {
  click_button(7, true);
  passes(1);
  const kit::Pixmap screen = kit::GrabScreen();
  const kit::Pixmap yes = kit::LockImage(game::gyes);
  const kit::Pixmap grey = kit::LockImage(game::gyes_grey);
  // Row 7's yes button is drawn lit, row 1's (auto help off) grey.
  for (const auto& [row, lit] : {std::pair{7, yes}, std::pair{1, grey}}) {
    int same = 0;
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x)
        same += (kit::ReadPixel(screen, button_x(true) + x, row_y(row) + y) & 0xFFFFFF) ==
                (kit::ReadPixel(lit, x, y) & 0xFFFFFF);
    EXPECT_GT(same, bw * bh * 9 / 10) << "row " << row;
  }
}

// ---------------------------------------------------------------- error screen and sound

TEST(ErrorScreenTest, ShowsTheTextCentredOnBlackAndReturnsAfterOneKey) {
  fixture::open_display();
  load_test_fonts();
  // What the interrupted screen left: a blue clear colour and a small clip rectangle.
  kit::SetClsColor(0, 0, 255);
  kit::Cls();
  kit::SetViewport(0, 0, 10, 10);
  kit::FlushEvents();
  kit::PostKey(kit::KEY_A, true);
  kit::PostKey(kit::KEY_A + 1, true);
  game::take_errors_for_test();
  game::error_exit("Something went wrong");
  // The first key closed the screen; the second is still waiting for the game.
  ASSERT_EQ(kit::PollEvent(), kit::EVENT_KEYDOWN);
  EXPECT_EQ(kit::EventData(), kit::KEY_A + 1);
  EXPECT_EQ(game::take_errors_for_test(), std::vector<std::string>{"Something went wrong"});

  // The screen shown: black, with the text and its tail across the middle, its top at y = 300.
  const kit::Pixmap screen = kit::GrabScreen();
  kit::SetImageFont(game::gfont2);
  const std::string m = "Something went wrong - press any key";
  const int w = kit::TextWidth(m), h = kit::TextHeight(m);
  int left = 800, right = -1, top = 600, bottom = -1, coloured = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const uint32_t px = kit::ReadPixel(screen, x, y) & 0xFFFFFF;
      if (px == 0) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      const int r = px >> 16, g = px >> 8 & 255, b = px & 255;
      coloured += r != g || g != b;  // text is white and grey only
    }
  EXPECT_EQ(coloured, 0);
  EXPECT_NEAR(left, (800 - w) / 2, 2);
  EXPECT_NEAR(right + 1, (800 - w) / 2 + w, 3);
  EXPECT_GE(top, 300);
  EXPECT_LT(bottom, 300 + h);
  kit::SetViewport(0, 0, 800, 600);
}

// A message wider than the screen is broken into lines that fit, every word kept, the tail
// included, and no text reaches either edge.
TEST(ErrorScreenTest, ALongMessageIsShownWholeOnLinesThatFit) {
  fixture::open_display();
  load_test_fonts();
  std::string path = "/home/player";
  for (int i = 1; i <= 12; ++i) path += "/folder-with-a-long-name-" + std::to_string(i);
  const std::string text = "can't find " + path + "/pieces.txt because the game looked in a place that holds no puzzle";
  const std::string m = text + " - press any key";
  kit::SetImageFont(game::gfont2);
  const int width = 800 - 32;
  ASSERT_GT(kit::TextWidth(m), 2 * width) << "the message must need several lines";

  const std::vector<std::string> lines = game::break_lines(m, width);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(kit::TextWidth(line), width) << line;
    joined += line + "\n";
  }
  // Every word that fits a line is on one line whole; the long path is split only after a "/".
  std::set<std::string> words;
  std::istringstream split(m);
  for (std::string word; split >> word;) words.insert(word);
  for (const std::string& word : words) {
    if (word.find("folder") == std::string::npos) {
      EXPECT_NE(joined.find(word), std::string::npos) << word;
    }
  }
  for (const std::string& line : lines) {
    const std::string last = line.substr(line.rfind(' ') + 1);
    EXPECT_TRUE(words.count(last) || last.ends_with("/")) << "a word split elsewhere than after a /: " << line;
  }
  std::string letters = m, shown = joined;
  std::erase_if(letters, [](char c) { return c == ' '; });
  std::erase_if(shown, [](char c) { return c == ' ' || c == '\n'; });
  EXPECT_EQ(shown, letters) << "nothing lost, nothing added";
  EXPECT_TRUE(lines.back().ends_with("press any key"));

  kit::FlushEvents();
  kit::PostKey(kit::KEY_A, true);
  game::error_exit(text);
  game::take_errors_for_test();
  const kit::Pixmap screen = kit::GrabScreen();
  int top = 600, bottom = -1, at_edges = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      if ((kit::ReadPixel(screen, x, y) & 0xFFFFFF) == 0) continue;
      top = std::min(top, y), bottom = std::max(bottom, y);
      at_edges += x < 8 || x >= 792;
    }
  EXPECT_EQ(at_edges, 0) << "text reaches the edge of the screen";
  const int line_height = kit::TextHeight(m);
  EXPECT_GE(bottom - top, (int(lines.size()) - 1) * line_height) << "every line is drawn";
  EXPECT_LT(bottom - top, int(lines.size()) * line_height);
}

// The platform's quit request on an error screen ends the game, and a second error screen
// behind it does not wait for another.
TEST(ErrorScreenTest, OneQuitRequestEndsAChainOfErrorScreens) {
  fixture::open_display();
  load_test_fonts();
  game::set_end_for_test(false);
  game::take_errors_for_test();
  kit::FlushEvents();
  kit::PostQuit();
  kit::PostKey(kit::KEY_A, true);
  game::error_exit("first");
  game::error_exit("second");
  EXPECT_TRUE(game::end_requested());
  ASSERT_EQ(kit::PollEvent(), kit::EVENT_KEYDOWN) << "the second screen waited for a key";
  EXPECT_EQ(kit::EventData(), kit::KEY_A);
  EXPECT_EQ(game::take_errors_for_test(), (std::vector<std::string>{"first", "second"}));
  kit::FlushEvents();
  game::set_end_for_test(true);
}

TEST(SoundTest, MusicStartsOnceAndEffectsFollowTheSoundPreference) {
  if (!fs::exists(kData + "sounds/music.ogg")) GTEST_SKIP() << "no data folder at " << kData;
  game::gdata = kData;
  kit::TakePlayedSounds();
  game::gsound = 0;
  game::music_start();
  game::click();
  game::magic();
  EXPECT_TRUE(kit::TakePlayedSounds().empty());

  game::gsound = 1;
  game::music_start();
  game::music_start();  // still playing: not started again
  game::click();
  game::magic();
  EXPECT_EQ(kit::TakePlayedSounds(), (std::vector<std::string>{"music.ogg", "click.wav", "magic.wav"}));
  EXPECT_TRUE(kit::ChannelPlaying(game::gmusic_chn));
  game::music_stop();
  EXPECT_FALSE(kit::ChannelPlaying(game::gmusic_chn));
  game::music_start();
  EXPECT_EQ(kit::TakePlayedSounds(), std::vector<std::string>{"music.ogg"});
  game::music_stop();
}

// ---------------------------------------------------------------- display modes

class DisplayModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::open_display();
    game::preferences_at_launch();
  }
  void TearDown() override {
    kit::SetGraphicsModesForTest(nullptr);
    game::grefresh_rate = 0;
    game::gwindow = 1;
    game::gfull_screen = 0;
    kit::Graphics(800, 600, 0, 60);
  }
};

struct ModeCase {
  const char* what;
  std::vector<kit::GraphicsMode> modes;
  int window, refresh, width, height;
  int result, depth, hertz;
};

TEST_F(DisplayModeTest, RefreshRateSearch) {
  const ModeCase cases[] = {
      {"window ignores list and rate", {{800, 600, 32, 85}}, 1, 75, 800, 600, 1, 0, 60},
      {"best 32-bit rate", {{800, 600, 32, 60}, {800, 600, 32, 75}, {800, 600, 16, 100}}, 0, 0, 800, 600, 1, 32, 75},
      {"only 16-bit modes", {{1024, 768, 16, 70}, {1024, 768, 16, 85}, {800, 600, 32, 60}}, 0, 0, 1024, 768, 1, 16, 85},
      {"all rates 0", {{800, 600, 32, 0}, {800, 600, 16, 0}}, 0, 0, 800, 600, 1, 32, 60},
      {"no matching size", {{640, 480, 32, 75}}, 0, 0, 800, 600, 1, 32, 60},
      {"forced rate, small", {{800, 600, 32, 60}}, 0, 75, 800, 600, 0, 32, 75},
      {"forced rate, large", {{1024, 768, 32, 60}}, 0, 75, 1024, 768, 0, 32, 75},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.what);
    kit::SetGraphicsModesForTest(&c.modes);
    game::gwindow = c.window;
    game::grefresh_rate = c.refresh;
    EXPECT_EQ(game::graphics_set(c.width, c.height), c.result);
    EXPECT_EQ(kit::GraphicsWidth(), c.width);
    EXPECT_EQ(kit::GraphicsHeight(), c.height);
    EXPECT_EQ(kit::GraphicsDepth(), c.depth);
    EXPECT_EQ(kit::GraphicsHertz(), c.hertz);
  }
}

TEST_F(DisplayModeTest, F2InAWindow) {
  game::gwindow = 1;
  game::gfull_screen = 0;
  game::screen_set();
  game::f2();
  EXPECT_EQ(game::gmessage, "width:800 height:600 depth:0 freq:60");
  game::gmessage.clear();
}

TEST_F(DisplayModeTest, FullScreenSwitchesSizeAndSendsLibrariesToTheirFirstPage) {
  game::gnew_page = 3;
  game::gload_page = 0;
  game::gfull_screen = 0;
  game::switch_size();
  EXPECT_EQ(game::gfull_screen, 1);
  EXPECT_EQ(kit::GraphicsWidth(), 1024);
  EXPECT_EQ(kit::GraphicsHeight(), 768);
  EXPECT_EQ(game::gnew_page, 1);
  EXPECT_EQ(game::gload_page, 0);
  game::full_screen();
  EXPECT_EQ(kit::GraphicsWidth(), 800);
  game::window();
  EXPECT_EQ(game::gwindow, 0);
  EXPECT_EQ(kit::GraphicsDepth(), 32);
  game::gnew_page = 0;
}

// ---------------------------------------------------------------- drawing

uint32_t rgb(const kit::Pixmap& p, int x, int y) { return kit::ReadPixel(p, x, y) & 0xFFFFFF; }

::testing::AssertionResult near(uint32_t got, int r, int g, int b, int tol = 2) {
  int gr = (got >> 16) & 255, gg = (got >> 8) & 255, gb = got & 255;
  if (std::abs(gr - r) <= tol && std::abs(gg - g) <= tol && std::abs(gb - b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << gr << "," << gg << "," << gb << ") want (" << r << "," << g << ","
                                       << b << ")";
}

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::reset_board();
    fixture::open_display();
    load_test_fonts();
    game::preferences_at_launch();
    game::gstart_message = 0;
    game::gtidy = game::tidy_type{};
    kit::SetBlend(kit::ALPHABLEND);
    kit::SetAlpha(1);
    kit::SetColor(255, 255, 255);
    kit::SetClsColor(0, 0, 0);
    kit::Cls();
  }
  void TearDown() override {
    game::gtidy = game::tidy_type{};
    game::gstart_message = 0;
  }
};

TEST_F(DrawingTest, MessageBoxGeometryAndColours) {
  const std::string text = "Kovrune";
  kit::SetImageFont(game::gfont1);
  int w = kit::TextWidth(text), h = kit::TextHeight(text);
  struct Case {
    int y;
    float alpha;
    int centre;
  } cases[] = {{0, 1.0f, 300}, {30, 1.0f, 30}, {0, 0.5f, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    kit::Cls();
    game::message(text, c.y, c.alpha);
    kit::Pixmap s = kit::GrabScreen();
    int left = 400 - w / 2 - 12, top = c.centre - h / 2 - 12;
    int right = left + w + 24 - 1, bottom = top + h + 24 - 1;
    bool solid = c.alpha == 1.0f;
    // Rim: (64, 64, 255) at the alpha, 2 pixels wide on every side; outside it the screen is untouched.
    int rim_r = solid ? 64 : 32, rim_b = solid ? 255 : 128;
    for (auto [x, y] : {std::pair{left, top}, {right, bottom}, {left + 1, bottom - 1}, {right - 1, top + 1}})
      EXPECT_TRUE(near(rgb(s, x, y), rim_r, rim_r, rim_b)) << x << "," << y;
    for (auto [x, y] : {std::pair{left - 1, top}, {right + 1, bottom}, {left, top - 1}, {right, bottom + 1}})
      EXPECT_TRUE(near(rgb(s, x, y), 0, 0, 0)) << x << "," << y;
    // Panel: navy when solid, half-transparent cyan over the half-transparent rim otherwise.
    uint32_t panel = rgb(s, left + 2, top + 2);
    if (solid) {
      EXPECT_TRUE(near(panel, 0, 0, 128));
      EXPECT_TRUE(near(rgb(s, right - 2, bottom - 2), 0, 0, 128));
    } else {
      EXPECT_TRUE(near(panel, 16, 144, 191, 3));
    }
    // Pale yellow text lies inside the panel.
    bool text_seen = false;
    for (int y = top + 12; y < top + 12 + h; ++y)
      for (int x = left + 12; x < left + 12 + w; ++x) text_seen = text_seen || near(rgb(s, x, y), 255, 255, 192, 8);
    EXPECT_TRUE(text_seen);
  }
  int r, g, b;
  kit::GetColor(r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(kit::GetAlpha(), 1.0f);
  EXPECT_EQ(kit::GetBlend(), kit::ALPHABLEND);
}

// A message wider than the screen (the X key's, with a deep data folder) is broken into lines:
// the box stays inside the screen and grows downward and upward around its middle.
TEST_F(DrawingTest, AMessageWiderThanTheScreenIsBrokenIntoLines) {
  const std::string text =
      "Kovrune - credits: /home/player/games/a-folder-with-a-long-name/another-long-one/"
      "build/data/CREDITS.txt";
  kit::SetImageFont(game::gfont1);
  ASSERT_GT(kit::TextWidth(text), 800);
  const int h = kit::TextHeight(text);
  game::message(text, 0, 1.0f);
  kit::Pixmap s = kit::GrabScreen();
  for (int y = 0; y < 600; ++y) {
    EXPECT_TRUE(near(rgb(s, 0, y), 0, 0, 0) && near(rgb(s, 799, y), 0, 0, 0)) << "the box reaches the edge at " << y;
  }
  int rows = 0;
  for (int y = 0; y < 600; ++y) rows += near(rgb(s, 400, y), 0, 0, 0) ? 0 : 1;
  EXPECT_GE(rows, 2 * h + 24) << "two lines at least";
}

// Two overlapping 40 × 40 pieces: 1 red centred at (110, 100), 2 green at (130, 100) on top.
void two_pieces() {
  game::gtot = 2;
  game::gred = 0, game::green = 0, game::gblue = 255;
  uint32_t colours[] = {0, 0xFF0000, 0x00FF00};
  for (int k = 1; k <= 2; ++k) {
    game::piece_type& p = game::gpiece[k];
    p.img = kit::LoadImage(fixture::solid_picture(40, 40, colours[k]), 0);
    kit::MidHandleImage(p.img);
    p.x = 90 + 20 * k;
    p.y = 100;
    p.visible = 1;
    game::gz[k] = k;
  }
}

TEST_F(DrawingTest, DisplayDrawsVisiblePiecesInOrderOverTheTableColour) {
  two_pieces();
  game::display();
  kit::Pixmap s = kit::GrabScreen();
  EXPECT_TRUE(near(rgb(s, 5, 5), 0, 0, 255));
  EXPECT_TRUE(near(rgb(s, 95, 100), 255, 0, 0));
  EXPECT_TRUE(near(rgb(s, 115, 100), 0, 255, 0));  // piece 2 is drawn last, on top

  game::gpiece[2].visible = 0;
  game::display();
  s = kit::GrabScreen();
  EXPECT_TRUE(near(rgb(s, 115, 100), 255, 0, 0));  // hidden: skipped
  EXPECT_TRUE(near(rgb(s, 140, 100), 0, 0, 255));
  EXPECT_EQ(game::gz[2], 2);  // but keeps its place
}

TEST_F(DrawingTest, TidyCounterIsDrawnOverThePiecesOnlyWhenPositive) {
  two_pieces();
  auto counts = [](int k) {
    game::gtidy = {k, 110, 100};
    game::display();
    kit::Pixmap s = kit::GrabScreen();
    int white = 0, black = 0;
    for (int y = 80; y < 120; ++y)
      for (int x = 90; x < 130; ++x) {
        white += near(rgb(s, x, y), 255, 255, 255, 10);
        black += near(rgb(s, x, y), 0, 0, 0, 10);
      }
    return std::pair{white, black};
  };
  auto [white0, black0] = counts(0);
  EXPECT_EQ(white0 + black0, 0);
  auto [white, black] = counts(12);
  EXPECT_GT(white, 10);
  EXPECT_GT(black, 10);
}

TEST_F(DrawingTest, QuarterTurnsTurnAPieceClockwiseAboutItsCentre) {
  // A 40 × 20 piece, red on its left half and green on its right, centred at (200, 200).
  kit::Pixmap picture = fixture::solid_picture(40, 20, 0xFF0000);
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) kit::WritePixel(picture, x, y, 0xFF00FF00u);
  game::gtot = 1;
  game::gred = game::green = game::gblue = 0;
  game::gz[1] = 1;
  game::piece_type& p = game::gpiece[1];
  p.img = kit::LoadImage(picture, 0);
  kit::MidHandleImage(p.img);
  p.x = p.y = 200;
  p.visible = 1;
  // Where the green half lies after each turn, and a point the piece no longer covers.
  struct Case {
    int a, green_x, green_y, red_x, red_y, bare_x, bare_y;
  } cases[] = {
      {0, 210, 200, 190, 200, 200, 215},
      {1, 200, 210, 200, 190, 215, 200},
      {2, 190, 200, 210, 200, 200, 215},
      {3, 200, 190, 200, 210, 215, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    p.a = c.a;
    game::display();
    kit::Pixmap s = kit::GrabScreen();
    EXPECT_TRUE(near(rgb(s, c.green_x, c.green_y), 0, 255, 0));
    EXPECT_TRUE(near(rgb(s, c.red_x, c.red_y), 255, 0, 0));
    EXPECT_TRUE(near(rgb(s, c.bare_x, c.bare_y), 0, 0, 0));
  }
}

// The bounding box (left, top, right, bottom) of every pixel that differs from the background.
std::array<int, 4> ink_box(const kit::Pixmap& s, uint32_t background) {
  std::array<int, 4> box{800, 600, -1, -1};
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      if (rgb(s, x, y) == background) continue;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    }
  return box;
}

TEST_F(DrawingTest, NumberDisplayOutlinesTheNumberTwoPixelsOutOnEverySide) {
  // The number alone in white, centred as number_display centres it: its ink box.
  kit::SetImageFont(game::gfont1);
  const int w = kit::TextWidth("47"), h = kit::TextHeight("47");
  kit::SetClsColor(0, 0, 0);
  kit::Cls();
  kit::DrawText("47", 400 - w / 2, 300 - h / 2);
  const std::array<int, 4> plain = ink_box(kit::GrabScreen(), 0x000000);
  ASSERT_GE(plain[2], plain[0]);
  // On a grey table the black outline shows: it reaches exactly 2 pixels further each way,
  // and the white number stands where it stood alone.
  kit::SetClsColor(128, 128, 128);
  kit::Cls();
  game::number_display(47, 400, 300);
  kit::Pixmap s = kit::GrabScreen();
  EXPECT_EQ(ink_box(s, 0x808080), (std::array<int, 4>{plain[0] - 2, plain[1] - 2, plain[2] + 2, plain[3] + 2}));
  kit::Pixmap white = kit::CreatePixmap(800, 600, 0xFF000000u);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (rgb(s, x, y) == 0xFFFFFF) kit::WritePixel(white, x, y, 0xFFFFFFFFu);
  const std::array<int, 4> number = ink_box(white, 0x000000);
  EXPECT_GE(number[0], plain[0]);
  EXPECT_LE(number[2], plain[2]);
  EXPECT_GE(number[1], plain[1]);
  EXPECT_LE(number[3], plain[3]);
  int r, g, b;
  kit::GetColor(r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 255}));
}

TEST_F(DrawingTest, StartHintFollowsItsPreference) {
  game::gtot = 0;
  game::gred = game::green = game::gblue = 0;
  for (int hint : {1, 0}) {
    SCOPED_TRACE(hint);
    game::ghelp_popup = hint;
    game::gstart_message = 1;
    game::display();
    kit::Pixmap s = kit::GrabScreen();
    // The middle of the screen is inside the box, which is cyan at half alpha.
    int cyan = 0;
    for (int x = 380; x < 420; ++x) cyan += rgb(s, x, 300 - 20) != 0;
    if (hint) {
      EXPECT_GT(cyan, 0);
    } else {
      EXPECT_EQ(cyan, 0);
    }
  }
}

}  // namespace
