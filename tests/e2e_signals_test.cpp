// The real game under Xvfb, ended from outside. Killed outright (SIGKILL) at random moments while
// it saves a jigsaw or accepts the preference screen, it leaves every file of the save folder
// whole, the old one or the new one, a saved jigsaw's pair both old or both new after the next
// start, and the next start clears the temporary files the killed game left; killed while it
// kills puzzles, it leaves each whole or gone after the next start. Asked to quit (SIGTERM, SIGINT), it ends within two
// seconds on every screen and in the middle of its longer work, leaving no temporary file behind.
//
// KOVRUNE_KILL_ROUNDS=N sets how many games are killed (24 by default).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit.h"
#include "model/puzzle_format.h"
#include "support/e2e_fixture.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

namespace {

const std::string kDefault = "0000sorla";
const std::string kMixer = "4975red_mixer";  // the puzzle whose completion ends in the sparkling message

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_all(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The work folders of cuts (".NAME.cutting-PID", ".NAME.replaced-PID") in the folder.
std::vector<std::string> work_folders(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name[0] == '.' && (name.find(".cutting-") != std::string::npos || name.find(".replaced-") != std::string::npos))
      found.push_back(name);
  }
  return found;
}

// Why the puzzle folder is not whole, "" when it is: its pieces.txt, every piece's picture, its
// thumbnail and its record of what it was cut from.
std::string not_whole(const std::string& folder) {
  game::puzzle_cut cut;
  std::string problem;
  if (!game::read_cut(folder + "/" + game::kPiecesFile, cut, problem)) return problem;
  for (int k = 1; k <= cut.rows * cut.cols; ++k) {
    if (!kit::LoadPixmap(folder + "/" + game::piece_file(k))) return "no piece " + std::to_string(k);
  }
  if (!kit::LoadPixmap(folder + "/" + game::kThumbFile)) return "no thumbnail";
  game::cut_source source;
  if (!game::read_source(folder + "/" + game::kSourceFile, source)) return "no record of its photograph";
  return "";
}

// The temporary files a writer left below the folder.
std::vector<std::string> temporaries(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() == ".part") found.push_back(it->path().string());
  }
  return found;
}

// The files in a folder, each with its length.
std::map<std::string, uintmax_t> contents(const std::string& folder) {
  std::map<std::string, uintmax_t> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = entry.is_regular_file() ? entry.file_size() : 0;
  return files;
}

// Lines as the game writes them, each ended by CR LF.
std::string lines_of(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += std::to_string(v) + "\r\n";
  return text;
}

// Whether the text is count lines, each a whole number ended by CR LF.
bool whole_numbers(const std::string& text, size_t count) {
  std::istringstream in(text);
  size_t n = 0;
  for (std::string line; std::getline(in, line); ++n) {
    if (line.size() < 2 || line.back() != '\r') return false;
    line.pop_back();
    size_t used = 0;
    try {
      std::stoi(line, &used);
    } catch (...) {
      return false;
    }
    if (used != line.size()) return false;
  }
  return n == count && !text.empty() && text.back() == '\n';
}

// The cut of the data folder's puzzle; no rows when it cannot be read.
game::puzzle_cut cut_of(const std::string& puzzle) {
  game::puzzle_cut cut;
  std::string problem;
  game::read_cut(std::string(KOVRUNE_BUILD_DIR) + "data/jigsaws/" + puzzle + "/" + game::kPiecesFile, cut, problem);
  return cut;
}

// Whether the screen is the sparkling message's: the screen drawn again in dark blue.
bool dark_blue(const kit::Pixmap& shot) {
  long blue = 0, all = 0;
  for (int y = 0; y < shot->height; y += 4)
    for (int x = 0; x < shot->width; x += 4, ++all) blue += (kit::ReadPixel(shot, x, y) & 0xFFFF00) == 0;
  return blue * 10 >= all * 9;
}

// A saved jigsaw of the puzzle, every piece loose at home, named by the working-on file, so that
// the fetch key brings it back.
void save_at_home(const std::string& folder, const std::string& puzzle) {
  const game::puzzle_cut cut = cut_of(puzzle);
  ASSERT_GT(cut.rows, 0) << "no puzzle " << puzzle << " in the data folder";
  std::vector<int> values;
  const int total = cut.rows * cut.cols;
  for (int k = 1; k <= total; ++k) {
    for (int v : {cut.home_x[k], cut.home_y[k], 0, 1, 0, k, 0}) values.push_back(v);
  }
  for (int v : {128, 128, 128, 0, 0}) values.push_back(v);
  fs::create_directories(folder);
  write_all(folder + puzzle + ".txt", lines_of(values));
  write_all(folder + "working_on.txt", puzzle + "\r\n");
}

// The game under Xvfb with the steps that bring it to a screen, open to the tables of cases.
class SignalTest : public e2e::GameTest {
 public:
  std::string file(const std::string& name) const { return save_folder() + name; }

  void start() {
    ASSERT_TRUE(session.start_game());
    ASSERT_NE(session.find_window(e2e::kTitle, 20000), "") << session.game_stderr();
  }
  // Starts the game and cuts its opening show short: the table.
  void on_table() { start_on_table(); }
  void key(const std::string& name, int wait_ms = 300) {
    ASSERT_TRUE(session.key(name));
    e2e::sleep_ms(wait_ms);
  }
  void click(int x, int y, int wait_ms = 300) {
    ASSERT_TRUE(session.click(x, y));
    e2e::sleep_ms(wait_ms);
  }
  // A saved jigsaw of the puzzle that the fetch key brings back, written before the game starts.
  void save_first(const std::string& puzzle) { save_at_home(save_folder(), puzzle); }
  // Screenshots until the sparkling message is on show.
  bool sparkling_shown() { return dark_blue(shot_until("sparkling.png", dark_blue, 15000)); }

  // Drops the picture on the window and, once the size question is on show, clicks the size.
  void drop_and_cut(const std::string& picture, int size) {
    ASSERT_TRUE(drop_on_window(picture));
    ASSERT_TRUE(size_question_shown());
    ASSERT_TRUE(choose_size(size));
  }
  // A picture that takes the game a good while to cut, written once for the test.
  std::string large_picture() {
    const std::string picture = session.folder() + "/Noise.png";
    if (!fs::exists(picture)) EXPECT_TRUE(e2e::write_noise_picture(picture, 6000, 4000));
    return picture;
  }
  std::string own_folder() const { return own_library(); }
  // A progressive JPEG that takes the game a while to check, written once for the test.
  std::string large_jpeg() {
    const std::string picture = session.folder() + "/Noise.jpg";
    if (!fs::exists(picture)) {
      EXPECT_EQ(std::system(("/usr/bin/convert -size 4000x3000 xc:gray +noise Random -interlace JPEG -quality 95 '" +
                             picture + "'")
                                .c_str()),
                0);
    }
    return picture;
  }
  using e2e::GameTest::drop_on_window;

  // Waits until done() holds, looking every 20 ms; false after timeout_ms.
  static bool wait_for(const std::function<bool()>& done, int timeout_ms = 5000) {
    for (int waited = 0; !done(); waited += 20) {
      if (waited >= timeout_ms) return false;
      e2e::sleep_ms(20);
    }
    return true;
  }

  // The preference screen opened and its "jigsaw saved" row set to yes or no.
  void set_save_message(bool yes) {
    key("i");
    click(panel_x() + 400 + (yes ? 0 : 62) + 10, panel_y() + 44 + 56 * 5 + 10);
  }
  // Where the preference screen's accept button is.
  static int accept_x() { return panel_x() + 229; }
  static int accept_y() { return panel_y() + 459; }

 private:
  // The preference panel's corner: the picture centred on the small screen.
  static int panel_x() { return panel() ? (800 - panel()->width) / 2 : 0; }
  static int panel_y() { return panel() ? (600 - panel()->height) / 2 : 0; }
  static kit::Pixmap panel() {
    static const kit::Pixmap picture = kit::LoadPixmap(std::string(KOVRUNE_BUILD_DIR) + "data/images/prefer.png");
    return picture;
  }
};

// ---------------------------------------------------------------- killed while writing

// The saved jigsaw's three files and the preference file as the save folder holds them.
struct Files {
  std::string state, thumbnail, working_on, prefer;
};

// The preference file with every preference at its default but the "jigsaw saved" one.
std::string prefer_with_save_message(bool yes) { return lines_of({0, 0, 1, 1, 1, yes ? 1 : 0, 0}); }

class KilledTest : public SignalTest {
 protected:
  Files now() const {
    return {read_all(file(kDefault + ".txt")), read_all(file(kDefault + ".png")), read_all(file("working_on.txt")),
            read_all(file("prefer.txt"))};
  }
  // Sends SIGKILL to the game delay_ms after the action starts.
  void kill_during(const std::function<void()>& action, int delay_ms) {
    std::thread killer([this, delay_ms] {
      e2e::sleep_ms(delay_ms);
      session.signal_game(SIGKILL);
    });
    action();
    killer.join();
  }
  // Saves the table after the key (A shows every piece, Z hides every piece) and waits until the
  // new save is written whole; false when it was not. files: the save folder's files then.
  bool saved_after(const std::string& show_key, Files& files) {
    const Files before = now();
    key(show_key, 100);
    const auto start = std::chrono::steady_clock::now();
    key("s", 0);
    key("y", 0);  // yes when the save replaces the saved jigsaw of another game (of a round before)
    const bool saved = wait_for([&] {
      files = now();
      return files.state != before.state && files.thumbnail != before.thumbnail && !files.working_on.empty() &&
             temporaries(save_folder()).empty();
    });
    save_ms =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    return saved;
  }
  int save_ms = 0;  // how long the last save took, from its key to its files seen whole
};

TEST_F(KilledTest, KilledWhileSavingOrAcceptingThePreferencesEveryFileIsTheOldOrTheNewOne) {
  const char* asked = std::getenv("KOVRUNE_KILL_ROUNDS");
  const int rounds = asked ? std::atoi(asked) : 24;
  const game::puzzle_cut cut = cut_of(kDefault);
  const int total = cut.rows * cut.cols;
  ASSERT_GT(total, 0);
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  int killed = 0, old_kept = 0, new_written = 0, left_behind = 0;
  // The saved pair a game killed while saving may have left half placed (the old one, the new
  // one, and what the kill left): after the next start it is the old pair or the new one.
  std::vector<Files> pair_before;
  int completed_at_start = 0;  // pairs the next start put in place from their commit record
  const auto pair_whole = [&] {
    if (pair_before.empty()) return;
    const Files after = now();
    completed_at_start += after.thumbnail == pair_before[1].thumbnail && pair_before[2].thumbnail != after.thumbnail;
    EXPECT_TRUE((after.state == pair_before[0].state && after.thumbnail == pair_before[0].thumbnail) ||
                (after.state == pair_before[1].state && after.thumbnail == pair_before[1].thumbnail))
        << "a state file beside the other save's thumbnail";
    EXPECT_FALSE(fs::exists(file("commit.txt")));
    pair_before.clear();
  };
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    ASSERT_NO_FATAL_FAILURE(start_on_table());
    pair_whole();
    EXPECT_EQ(temporaries(save_folder()), std::vector<std::string>{}) << "left by the game killed before";
    const bool saving = round % 2 == 0;
    // What the save folder may hold after the kill: the last files written whole, or the new ones.
    Files old, fresh;
    if (saving) {
      key("r");
      key("y");  // dealt again: an unfinished table, whose thumbnail is a screenshot
      ASSERT_TRUE(saved_after("a", fresh));
      ASSERT_TRUE(saved_after("z", old));
      ASSERT_TRUE(whole_numbers(fresh.state, 7 * total + 5)) << fresh.state;
      ASSERT_TRUE(whole_numbers(old.state, 7 * total + 5)) << old.state;
      key("a", 100);
      // Killed before, during or just after the save, however long the busy machine makes it.
      kill_during([&] { session.key("s"); }, std::uniform_int_distribution<int>(0, std::max(60, save_ms))(random));
    } else {
      set_save_message(true);
      click(accept_x(), accept_y(), 0);
      ASSERT_TRUE(wait_for([&] { return now().prefer == prefer_with_save_message(true); }));
      old = fresh = now();
      fresh.prefer = prefer_with_save_message(false);
      set_save_message(false);
      // The click moves the pointer and waits a little before the button goes down.
      kill_during([&] { session.click(accept_x(), accept_y()); }, std::uniform_int_distribution<int>(40, 120)(random));
    }
    int status = 0;
    ASSERT_TRUE(session.wait_exit(5000, status));
    ++killed;
    left_behind += !temporaries(save_folder()).empty();
    const Files after = now();
    EXPECT_TRUE(after.state == old.state || after.state == fresh.state);
    EXPECT_TRUE(after.thumbnail == old.thumbnail || after.thumbnail == fresh.thumbnail);
    EXPECT_TRUE(after.working_on == old.working_on || after.working_on == fresh.working_on);
    EXPECT_TRUE(after.prefer == old.prefer || after.prefer == fresh.prefer) << after.prefer;
    const std::string& watched = saving ? after.state : after.prefer;
    old_kept += watched == (saving ? old.state : old.prefer);
    new_written += watched == (saving ? fresh.state : fresh.prefer);
    if (saving) pair_before = {old, fresh, after};
    if (HasFatalFailure() || HasFailure()) break;
  }
  ASSERT_NO_FATAL_FAILURE(start_on_table());
  pair_whole();
  std::cout << killed << " games killed: the old file kept " << old_kept << " times, the new one written "
            << new_written << " times; temporary files left by " << left_behind << " kills; " << completed_at_start
            << " saves completed by the next start\n";
}

// Killed outright (SIGKILL) at random moments while it kills puzzles of the player's own, some
// with saved jigsaws, the game leaves every puzzle folder whole or gone after its next start,
// each saved jigsaw whole or gone with it (never one without its puzzle), and nothing hidden of
// its own (a folder being deleted, a commit record, a temporary file).
TEST_F(KilledTest, KilledWhileKillingPuzzlesEveryFolderIsWholeOrGoneAfterTheNextStart) {
  const char* asked = std::getenv("KOVRUNE_KILL_ROUNDS");
  const int rounds = asked ? std::max(1, std::atoi(asked) / 3) : 8;
  const std::string data = std::string(KOVRUNE_BUILD_DIR) + "data/jigsaws/";
  const std::string own = session.home() + "/.local/share/kovrune/jigsaws/";
  // Puzzles of several sizes under names of the player's own, which sort before the game's: the
  // first slots of the kill page. The first three have saved jigsaws.
  const std::vector<fixture::PuzzleCopy> copies = {{"1050kingfisher5", "0001a"}, {"1020kingfisher2", "0002b"},
                                                   {"1540macaw4", "0003c"},      {"2010red_panda1", "0004d"},
                                                   {"2050red_panda5", "0005e"},  {"3010dandelions1", "0006f"}};
  const auto restock = [&] {
    for (size_t i = 0; i < copies.size(); ++i) {
      const std::string folder = own + copies[i].name;
      if (fs::exists(folder)) continue;
      fs::create_directories(folder);
      fs::copy(data + copies[i].from, folder);
      if (i >= 3) continue;
      save_at_home(save_folder(), copies[i].from);
      fs::rename(file(copies[i].from + ".txt"), file(copies[i].name + ".txt"));
      fs::copy_file(data + copies[i].from + "/tn.png", file(copies[i].name + ".png"),
                    fs::copy_options::overwrite_existing);
    }
  };
  restock();
  std::map<std::string, std::map<std::string, uintmax_t>> whole;
  for (const fixture::PuzzleCopy& copy : copies) whole[copy.name] = contents(own + copy.name);
  const auto kill_page = [](const kit::Pixmap& s) {
    const auto red = [&](int x, int y) { return (kit::ReadPixel(s, x, y) & 0xFFFFFF) == 0xFF0000; };
    return s->width >= 800 && red(4, 590) && !red(8 + 48, 66 + 36);
  };
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  int kept = 0, gone = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    restock();
    ASSERT_NO_FATAL_FAILURE(start_on_table());
    key("k");
    ASSERT_TRUE(kill_page(shot_until("kill_page.png", kill_page)));
    for (size_t slot = 0; slot < copies.size(); ++slot) click(8 + 98 * int(slot) + 48, 66 + 36, 100);
    key("k");
    kill_during([&] { session.key("y"); }, std::uniform_int_distribution<int>(0, 400)(random));
    int status = 0;
    ASSERT_TRUE(session.wait_exit(5000, status));
    ASSERT_NO_FATAL_FAILURE(start_on_table());  // the next start
    for (const fixture::PuzzleCopy& copy : copies) {
      const bool saved = fs::exists(file(copy.name + ".png"));
      EXPECT_EQ(saved, fs::exists(file(copy.name + ".txt"))) << copy.name << ": half a saved jigsaw";
      if (fs::exists(own + copy.name)) {
        EXPECT_EQ(contents(own + copy.name), whole[copy.name]) << copy.name << " is not whole";
        ++kept;
      } else {
        EXPECT_FALSE(saved) << copy.name << ": a saved jigsaw without its puzzle";
        ++gone;
      }
    }
    for (const auto& entry : fs::directory_iterator(own))
      EXPECT_NE(entry.path().filename().string()[0], '.') << "left in the library: " << entry.path();
    EXPECT_FALSE(fs::exists(file("commit.txt")));
    EXPECT_EQ(temporaries(session.home()), std::vector<std::string>{});
    session.kill_game();
    if (HasFatalFailure() || HasFailure()) break;
  }
  std::cout << rounds << " games killed while killing " << copies.size() << " puzzles: " << kept
            << " puzzles found whole, " << gone << " gone\n";
  EXPECT_GT(kept + gone, 0);
}

// Killed at random moments while it cuts a dropped picture, the game leaves the player's own
// library with every puzzle folder whole or not there at all, and the next start deals and lists
// as before, with no work folder of the killed cut left once the game has started again.
TEST_F(KilledTest, KilledWhileCuttingADroppedPictureEveryPuzzleIsWholeOrGone) {
  const std::string picture = session.folder() + "/Field.png";
  ASSERT_TRUE(e2e::write_noise_picture(picture, 3000, 2000));
  ASSERT_NO_FATAL_FAILURE(start_on_table());
  // One cut left to end, to know how long a cut takes.
  ASSERT_NO_FATAL_FAILURE(drop_and_cut(picture, 3));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(wait_for([&] { return fs::exists(own_folder() + "0001field/source.txt"); }, 60000));
  const int cut_ms =
      int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE(testing::Message() << "seed " << seed << ", a cut " << cut_ms << " ms");
  // The puzzles of the library, work folders left out.
  const auto puzzles = [&] { return own_library_entries().size() - work_folders(own_folder()).size(); };
  int whole = 0, gone = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    // A new picture each time (a byte more after its end), so that it is cut, not found cut before.
    std::ofstream(picture, std::ios::binary | std::ios::app).put(char(round));
    const size_t before = puzzles();
    ASSERT_NO_FATAL_FAILURE(drop_and_cut(picture, 3));
    e2e::sleep_ms(std::uniform_int_distribution<int>(0, cut_ms + cut_ms / 5)(random));
    ASSERT_TRUE(session.signal_game(SIGKILL));
    int status = 0;
    ASSERT_TRUE(session.wait_exit(5000, status));
    ASSERT_NO_FATAL_FAILURE(start_on_table());
    for (const std::string& name : own_library_entries()) {
      if (name[0] != '.') EXPECT_EQ(not_whole(own_folder() + name), "") << name;
    }
    EXPECT_EQ(work_folders(own_folder()), std::vector<std::string>{});
    whole += puzzles() > before;
    gone += puzzles() == before;
  }
  std::cout << "8 games killed while cutting: the new puzzle whole " << whole << " times, not there " << gone
            << " times\n";
}

// ---------------------------------------------------------------- asked to quit

struct QuitCase {
  const char* name;
  int signal;
  std::function<void(SignalTest&)> reach;  // brings the game where the signal comes
};

class QuitTest : public SignalTest, public testing::WithParamInterface<QuitCase> {};

// The table, then the keys, each followed by 300 ms but the last, followed by last_ms.
std::function<void(SignalTest&)> on_table_then(std::vector<std::string> keys, int last_ms = 300) {
  return [keys, last_ms](SignalTest& t) {
    t.on_table();
    for (size_t i = 0; i < keys.size(); ++i) t.key(keys[i], i + 1 < keys.size() ? 300 : last_ms);
  };
}

const QuitCase kQuitCases[] = {
    {"OpeningShow", SIGTERM,
     [](SignalTest& t) {
       t.start();
       e2e::sleep_ms(500);
     }},
    {"Table", SIGINT, on_table_then({})},
    {"BoxScreen", SIGTERM, on_table_then({"b"})},
    {"NewPuzzlePage", SIGINT, on_table_then({"n"})},
    {"KillPage", SIGTERM, on_table_then({"k"})},
    {"SavedPage", SIGINT, on_table_then({"s", "l"})},
    {"Help", SIGTERM, on_table_then({"h"})},
    {"Preferences", SIGINT, on_table_then({"i"})},
    {"PopUp", SIGTERM, on_table_then({"q"})},
    {"PleaseWait", SIGINT, on_table_then({"q", "y"}, 0)},  // a random puzzle loading
    {"Saving", SIGTERM, on_table_then({"s"}, 0)},
    {"CompletionShow", SIGINT, on_table_then({"7", "7", "7"})},  // the show played again
    {"SparklingMessage", SIGTERM,
     [](SignalTest& t) {
       t.save_first(kMixer);
       on_table_then({"equal", "y", "7", "7", "7"})(t);  // the mixer puzzle fetched, its show played again
       ASSERT_TRUE(t.sparkling_shown()) << "no sparkling message after the show";
     }},
    {"CheckingADrop", SIGINT,
     [](SignalTest& t) {
       t.on_table();
       ASSERT_TRUE(t.drop_on_window(t.large_jpeg()));
       e2e::sleep_ms(200);  // its check, which decodes it, under way
     }},
    {"CuttingADrop", SIGTERM,
     [](SignalTest& t) {
       t.on_table();
       t.drop_and_cut(t.large_picture(), 3);
       e2e::sleep_ms(300);
     }},
    {"ErrorScreen", SIGINT,
     [](SignalTest& t) {
       t.save_first(kDefault);
       write_all(t.file(kDefault + ".txt"), "damaged\r\n");
       on_table_then({"equal", "y"})(t);  // the damaged file refused on the error screen, which waits for a key
     }},
};

TEST_P(QuitTest, EndsWithinTwoSecondsLeavingNoTemporaryFile) {
  ASSERT_NO_FATAL_FAILURE(GetParam().reach(*this));
  ASSERT_TRUE(session.game_running()) << session.game_stderr();
  ASSERT_TRUE(session.signal_game(GetParam().signal));
  int status = -1;
  ASSERT_TRUE(session.wait_exit(2000, status)) << "still running two seconds after the signal";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(temporaries(session.home()), std::vector<std::string>{});
  EXPECT_EQ(work_folders(own_folder()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, QuitTest, testing::ValuesIn(kQuitCases),
                         [](const testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

}  // namespace
