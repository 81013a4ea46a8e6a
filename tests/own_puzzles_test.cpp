// The player's own puzzles: a picture dropped on the window, the size question, the cut into the
// player's own library and the deal; what a drop that cannot become a puzzle leaves (one message
// and the table as it was); the one list of shipped and own puzzles; the names own puzzles get.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/deal_commands.h"
#include "app/drop_commands.h"
#include "app/restore_commands.h"
#include "cutter/puzzle_places.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/puzzle_folders.h"
#include "screens/library.h"
#include "screens/popups.h"
#include "screens/screen_geometry.h"
#include "shell/end_program.h"
#include "shell/error_screen.h"
#include "shell/messages.h"
#include "shell/resources.h"
#include "state/game_state.h"
#include "support/disk_full.h"
#include "support/file_bytes.h"
#include "support/forged_pictures.h"
#include "support/play_fixture.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

using fixture::read_bytes;
using fixture::write_bytes;

// The names in the puzzle list, in its order.
std::vector<std::string> listed() {
  new_init();
  std::vector<std::string> names;
  for (const tn3_type& entry : gnew_list) names.push_back(entry.qx);
  return names;
}

class OwnPuzzlesTest : public fixture::TableTest {
 protected:
  void SetUp() override {
    fixture::TableTest::SetUp();
    ASSERT_TRUE(fixture::load_test_fonts());
    ghow_many_img =
        kit::LoadImage(fixture::solid_picture(geometry::kHowManyWidth, geometry::kHowManyHeight, 0x203060), 0);
    lib_.add_puzzle(kDefaultPuzzle);
    load(1, 2);
    pictures_ = lib_.root() + "pictures/";
    fs::create_directories(pictures_);
    picture_ = pictures_ + "My Cat.png";
    kit::Pixmap pixmap = kit::CreatePixmap(200, 150);
    for (int y = 0; y < 150; ++y) {
      for (int x = 0; x < 200; ++x)
        kit::WritePixel(pixmap, x, y, 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 90);
    }
    ASSERT_TRUE(kit::SavePixmapPNG(pixmap, picture_));
    take_errors_for_test();
  }
  void TearDown() override {
    ghow_many_img = nullptr;
    fixture::TableTest::TearDown();
  }

  // Passes of the loop until the dropped picture's check or cut, on its own thread, has ended and
  // the loop has acted on it (at most a minute).
  static void until_work_ends() {
    for (int i = 0; i < 60000 && drop_work_under_way(); ++i) {
      passes(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(drop_work_under_way()) << "the work did not end";
    passes(1);
  }
  // The files dropped on the window, as the desktop delivers them, and checked.
  static void drop(const std::vector<std::string>& files) {
    kit::PostDrop(files);
    passes(2);
    until_work_ends();
  }
  // The pointer on the size question's button for the size (0 to 3).
  static void point_at_size(int size) {
    const geometry::area& b = geometry::kSizeButtons[size];
    const int left = (800 - geometry::kHowManyWidth) / 2, top = (600 - geometry::kHowManyHeight) / 2;
    move_to(left + (b.x1 + b.x2) / 2, top + (b.y1 + b.y2) / 2);
  }
  // A click on the size question's button for the size, and the cut that follows.
  static void choose(int size) {
    point_at_size(size);
    press_button(1);
    until_work_ends();
  }
  // A click on the size question's button, the cut left under way.
  static void start_cut(int size) {
    point_at_size(size);
    kit::PostMouseButton(1, true);
    kit::PostMouseButton(1, false);
    passes(2);
  }
  // A picture large enough that its check and its cut take a good while: a progressive JPEG of
  // 3000 × 2000 pixels of noise, which compresses badly (so its check, which decodes it, takes a
  // while too).
  std::string large_picture() const {
    const std::string path = pictures_ + "Large Field.jpg";
    EXPECT_EQ(std::system(
                  ("/usr/bin/convert -size 3000x2000 xc:gray +noise Random -interlace JPEG -quality 95 '" + path + "'")
                      .c_str()),
              0);
    return path;
  }
  // What the player's own folder holds, hidden work folders included.
  std::vector<std::string> own_folders() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(lib_.own_dir(), ec))
      names.push_back(entry.path().filename().string());
    return names;
  }

  std::string pictures_;
  std::string picture_;
};

TEST_F(OwnPuzzlesTest, ADroppedPictureIsCutIntoTheOwnLibraryDealtListedSavedAndKilled) {
  const std::string before = read_bytes(picture_);
  drop({picture_});
  EXPECT_EQ(gpop, popup::sizes);
  choose(0);
  EXPECT_EQ(gpop, popup::none);
  EXPECT_EQ(gstate, game_state::jigsaw);
  ASSERT_EQ(gname, "0001my_cat");
  EXPECT_EQ(own_folders(), std::vector<std::string>{"0001my_cat"});
  EXPECT_EQ(puzzle_dir(gname), lib_.own_dir() + "0001my_cat");
  EXPECT_GE(gtot, 40);
  EXPECT_LE(gtot, 56);
  EXPECT_EQ(gtot, gnr * gnc);
  EXPECT_EQ(read_bytes(picture_), before) << "the dropped picture changed";
  EXPECT_TRUE(take_errors_for_test().empty());
  EXPECT_EQ(listed(), (std::vector<std::string>{"0001my_cat", "t", kDefaultPuzzle}));

  // A second drop of the same picture gets the next number; the first stays.
  drop({picture_});
  choose(1);
  EXPECT_EQ(gname, "0002my_cat");
  EXPECT_GT(gtot, 80);

  // Saved and restored like any puzzle, then killed with its saved jigsaw.
  press({'S'});
  ASSERT_TRUE(fs::exists(lib_.save_dir() + "0002my_cat.png"));
  const int x = gpiece[5].x, y = gpiece[5].y;
  new_fetch("0001my_cat");
  load2("0002my_cat");
  EXPECT_EQ(gname, "0002my_cat");
  EXPECT_EQ(gpiece[5].x, x);
  EXPECT_EQ(gpiece[5].y, y);
  EXPECT_TRUE(delete0("0002my_cat"));
  EXPECT_EQ(own_folders(), std::vector<std::string>{"0001my_cat"});
  EXPECT_FALSE(fs::exists(lib_.save_dir() + "0002my_cat.png"));
  EXPECT_TRUE(take_errors_for_test().empty());
}

// A picture whose name has no ASCII letter, or looks like a path, still becomes a puzzle, under a
// name that cannot lead anywhere else. (Each copy of the picture is cut to its own size: the same
// bytes at the same size would deal the first cut again.)
TEST_F(OwnPuzzlesTest, PicturesWithStrangeNamesArePlayedUnderSafeNames) {
  const struct {
    const char* file;
    const char* name;
    int size;
  } cases[] = {{"\xD0\x9C\xD0\xBE\xD0\xB9 \xD0\xBA\xD0\xBE\xD1\x82.png", "0001picture", 0},
               {"..png", "0002picture", 1},
               {"..%2F..%2Fetc.png", "00032f_2fetc", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = pictures_ + c.file;
    fs::copy_file(picture_, path);
    drop({path});
    choose(c.size);
    EXPECT_EQ(gname, c.name);
    EXPECT_TRUE(fs::exists(lib_.own_dir() + c.name + "/pieces.txt"));
  }
  EXPECT_TRUE(take_errors_for_test().empty());
}

TEST_F(OwnPuzzlesTest, EscNOrAClickBesideTheSizesDropsThePicture) {
  const struct {
    const char* what;
    int key;  // 0: a click on the table beside the question
  } cases[] = {{"Esc", kit::KEY_ESCAPE}, {"N", 'N'}, {"a click beside the sizes", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    drop({picture_});
    ASSERT_EQ(gpop, popup::sizes);
    if (c.key != 0) {
      press({c.key});
    } else {
      click_at(400, 300);  // between the buttons
    }
    EXPECT_EQ(gpop, popup::none);
    EXPECT_EQ(gstate, game_state::jigsaw) << "the key did its own command too";
    EXPECT_EQ(gname, "t");
    EXPECT_EQ(gdropped, "");
    EXPECT_TRUE(own_folders().empty());
  }
}

// Every drop that cannot become a puzzle is refused before the size is asked, with one message
// over the table (no error screen) that a click closes, and the table stays as it was. A picture
// is known to decode whole first: a JPEG cut short is refused at the drop, not once a size is
// chosen.
TEST_F(OwnPuzzlesTest, WhatCannotBeAPuzzleIsRefusedAtTheDropInTheMessageBox) {
  const std::string empty = pictures_ + "empty.png", text = pictures_ + "notes.png";
  const std::string truncated = pictures_ + "half.png", huge = pictures_ + "huge.png",
                    huge_bmp = pictures_ + "huge.bmp";
  const std::string nothing = pictures_ + "nothing.png", short_bmp = pictures_ + "short.bmp";
  write_bytes(empty, "");
  write_bytes(text, "just some words\n");
  const std::string whole = read_bytes(picture_);
  write_bytes(truncated, whole.substr(0, whole.size() / 2));
  write_bytes(huge, fixture::forged_png(20000, 20000));
  write_bytes(huge_bmp, fixture::forged_bmp(40, 40000, -40000));
  write_bytes(nothing, fixture::forged_png(0, 0));
  write_bytes(short_bmp, fixture::forged_bmp(40, 300, 200));
  const std::string small_jpeg = pictures_ + "small.jpg", half_jpeg = pictures_ + "half.jpg";
  const std::string huge_jpeg = pictures_ + "huge.jpg", claims_more = pictures_ + "claims-more.jpg";
  ASSERT_EQ(std::system(("/usr/bin/convert '" + picture_ + "' -quality 90 '" + small_jpeg + "'").c_str()), 0);
  const std::string jpeg = read_bytes(small_jpeg);
  write_bytes(half_jpeg, jpeg.substr(0, jpeg.size() / 2));
  write_bytes(huge_jpeg, fixture::forged_jpeg(jpeg, 20000, 20000));
  write_bytes(claims_more, fixture::forged_jpeg(jpeg, 10000, 10000));
  const std::string pipe = pictures_ + "pipe.png";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Headers followed by 20 GiB of zeros (sparse files: nothing is written).
  const std::string zeros_png = pictures_ + "zeros.png", zeros_jpeg = pictures_ + "zeros.jpg";
  write_bytes(zeros_png, fixture::forged_png(200, 150));
  write_bytes(zeros_jpeg, fixture::jpeg_headers(jpeg));
  ASSERT_GT(fixture::jpeg_headers(jpeg).size(), 100u);
  fs::resize_file(zeros_png, uintmax_t{20} << 30);
  fs::resize_file(zeros_jpeg, uintmax_t{20} << 30);
  const std::string too_long =
      " is 20.0 GB long, more than a photograph of 200 x 150 pixels can need (64.5 MB): it "
      "holds something else besides the picture";
  const std::string limits = " pixels; the cutter takes at most 100 megapixels and 32768 pixels a side";
  const std::string ends_early = ": the file ends before the picture does";
  const struct {
    const char* what;
    std::vector<std::string> files;
    std::string told;
  } cases[] = {
      {"two files at once", {picture_, picture_}, "Drop one picture at a time, not 2 files"},
      {"a folder", {pictures_}, pictures_ + " is a folder: drop one picture from it"},
      {"a missing file", {pictures_ + "gone.png"}, "Unable to read " + pictures_ + "gone.png"},
      {"a named pipe", {pipe}, "Unable to read " + pipe},
      {"an empty file", {empty}, empty + " is empty"},
      {"not a picture", {text}, text + " is not a PNG, JPEG or BMP picture"},
      {"a PNG cut short", {truncated}, "The photograph " + truncated + " is damaged" + ends_early},
      {"a BMP shorter than its pixels", {short_bmp}, "The photograph " + short_bmp + " is damaged" + ends_early},
      {"a JPEG cut short", {half_jpeg}, "Cannot decode the JPEG " + half_jpeg + ends_early},
      {"a JPEG claiming 10000 x 10000", {claims_more}, "Cannot decode the JPEG " + claims_more + ends_early},
      {"a PNG of 0 x 0", {nothing}, "The photograph " + nothing + " is empty or damaged: its header says 0 x 0 pixels"},
      {"a PNG 20000 x 20000", {huge}, "The photograph " + huge + " is 20000 x 20000" + limits},
      {"a BMP 40000 x 40000", {huge_bmp}, "The photograph " + huge_bmp + " is 40000 x 40000" + limits},
      {"a JPEG 20000 x 20000", {huge_jpeg}, "The photograph " + huge_jpeg + " is 20000 x 20000" + limits},
      {"a PNG header and 20 GiB of zeros", {zeros_png}, "The file " + zeros_png + too_long},
      {"a JPEG's headers and 20 GiB of zeros", {zeros_jpeg}, "The file " + zeros_jpeg + too_long},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    place(1, 300, 300, 1);
    drop(c.files);
    EXPECT_EQ(gpop, popup::none);
    EXPECT_EQ(gmessage, c.told);
    EXPECT_TRUE(take_errors_for_test().empty()) << "not on the error screen";
    EXPECT_EQ(gname, "t");
    EXPECT_EQ(gpiece[1].x, 300);
    EXPECT_EQ(gpiece[1].a, 1);
    EXPECT_EQ(gstate, game_state::jigsaw);
    EXPECT_TRUE(own_folders().empty()) << "something was left in the own library";
    click_at(600, 500);  // on the bare table
    EXPECT_EQ(gmessage, "") << "a click closes the message";
  }
}

// Whole pictures in every format the cutter reads pass the check at the drop, as ImageMagick
// writes them: JPEG, PNG, and BMP with 24 and with 32 bits a pixel.
TEST_F(OwnPuzzlesTest, WholePicturesOfEveryFormatAreAskedTheirSize) {
  for (const char* kind : {"jpg", "png", "bmp", "bmp32"}) {
    SCOPED_TRACE(kind);
    const bool bmp32 = std::string(kind) == "bmp32";
    const std::string path = pictures_ + "whole." + (bmp32 ? "bmp" : kind);
    const std::string as = bmp32 ? "-alpha set -define bmp:format=bmp4 BMP:" : "";
    ASSERT_EQ(std::system(("/usr/bin/convert '" + picture_ + "' " + as + "'" + path + "'").c_str()), 0);
    drop({path});
    EXPECT_EQ(gmessage, "");
    EXPECT_EQ(gpop, popup::sizes);
    press({kit::KEY_ESCAPE});
  }
}

// A picture swapped for a named pipe while the size is asked is refused as soon as a size is
// chosen, never waited on.
TEST_F(OwnPuzzlesTest, APictureSwappedForANamedPipeAfterTheDropIsRefusedAtOnce) {
  drop({picture_});
  ASSERT_EQ(gpop, popup::sizes);
  fs::remove(picture_);
  ASSERT_EQ(mkfifo(picture_.c_str(), 0600), 0);
  // Were the pipe opened waiting for a writer, this writer lets it go after two seconds, so that
  // the test fails instead of hanging.
  std::atomic<bool> answered{false};
  std::thread writer([&] {
    for (int i = 0; i < 200 && !answered; ++i) usleep(10000);
    const int fd = answered ? -1 : open(picture_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  });
  const auto start = std::chrono::steady_clock::now();
  choose(0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  answered = true;
  writer.join();
  EXPECT_LT(took.count(), 1.0);
  EXPECT_EQ(gmessage, "Unable to make a puzzle of " + picture_ + ": " + picture_ + " is not a plain file");
  EXPECT_EQ(gname, "t");
  EXPECT_TRUE(own_folders().empty());
}

// A quit request that comes while the game cuts a picture stops the cut where it is: nothing is
// left in the library, no refusal is shown, and the game ends.
TEST_F(OwnPuzzlesTest, AQuitRequestDuringACutStopsItAndEndsTheGame) {
  drop({large_picture()});
  ASSERT_EQ(gpop, popup::sizes);
  start_cut(0);
  ASSERT_TRUE(drop_work_under_way());
  kit::PostQuit();
  passes(2);
  EXPECT_TRUE(end_requested());
  EXPECT_FALSE(drop_work_under_way()) << "the game ended with the cut still going";
  EXPECT_EQ(gmessage, "");
  EXPECT_TRUE(take_errors_for_test().empty());
  EXPECT_EQ(gname, "t");
  EXPECT_TRUE(own_folders().empty()) << "the cut left its work behind";
}

// While a picture is checked or cut, the window answers: the close button asks its question at
// once, over the progress, and the work goes on under it. Another key closes the question and the
// cut is dealt when it ends; Esc quits, stopping the cut and leaving nothing behind.
TEST_F(OwnPuzzlesTest, TheCloseButtonDuringACutAsksAtOnce) {
  const std::string picture = large_picture();
  for (const int answer : {int('N'), int(kit::KEY_ESCAPE)}) {
    SCOPED_TRACE(answer == 'N' ? "N" : "Esc");
    drop({picture});
    ASSERT_EQ(gpop, popup::sizes);
    start_cut(answer == 'N' ? 0 : 1);  // another size the second time, or the first cut is dealt again
    kit::PostWindowClose();
    passes(2);
    EXPECT_EQ(gpop, popup::X) << "the question waited for the cut";
    EXPECT_TRUE(drop_work_under_way());
    press({answer});
    until_work_ends();
    if (answer == 'N') {
      EXPECT_FALSE(end_requested());
      EXPECT_EQ(gpop, popup::none);
      EXPECT_EQ(gstate, game_state::jigsaw) << "N opened the new-puzzle pages";
      EXPECT_EQ(gname, "0001large_field") << "the cut did not go on";
    } else {
      EXPECT_TRUE(end_requested());
      EXPECT_EQ(own_folders(), std::vector<std::string>{"0001large_field"}) << "a second cut was left behind";
    }
  }
}

// Esc stops the check or the cut: the picture is let go and nothing is left behind. Other keys and
// clicks meanwhile do nothing, and the table stays as it was.
TEST_F(OwnPuzzlesTest, EscStopsTheCheckOrTheCutLeavingNothing) {
  const std::string picture = large_picture();
  for (const bool cutting : {false, true}) {
    SCOPED_TRACE(cutting ? "cutting" : "checking");
    place(1, 300, 300, 1);
    if (cutting) {
      drop({picture});
      ASSERT_EQ(gpop, popup::sizes);
      start_cut(3);
    } else {
      kit::PostDrop({picture});
      passes(2);
    }
    ASSERT_TRUE(drop_work_under_way());
    press({'N', 'K'});
    click_at(300, 300);  // on piece 1
    EXPECT_EQ(gstate, game_state::jigsaw) << "a key acted while the picture was worked on";
    EXPECT_EQ(gmov, 0) << "a click picked a piece up while the picture was worked on";
    press({kit::KEY_ESCAPE});
    until_work_ends();
    EXPECT_FALSE(end_requested());
    EXPECT_EQ(gpop, popup::none);
    EXPECT_EQ(gdropped, "");
    EXPECT_EQ(gname, "t");
    EXPECT_EQ(gpiece[1].x, 300);
    EXPECT_EQ(gpiece[1].a, 1);
    EXPECT_TRUE(own_folders().empty()) << "the stopped work left something behind";
  }
}

// A picture whose bytes and size answer are those of a puzzle already in the player's library is
// not cut again: that puzzle is dealt, and the message box says so. The bytes count, not the
// file's name; another size, other bytes, or a puzzle without its record of what it was cut from,
// make a new cut.
TEST_F(OwnPuzzlesTest, ThePictureDroppedAgainForTheSameSizeDealsItsPuzzleAgain) {
  drop({picture_});
  choose(0);
  ASSERT_EQ(gname, "0001my_cat");
  const std::string renamed = pictures_ + "copy of the cat.png";
  fs::copy_file(picture_, renamed);
  const std::string changed = pictures_ + "changed.png";
  kit::Pixmap other = kit::LoadPixmap(picture_);
  kit::WritePixel(other, 10, 10, 0xFF123456u);
  ASSERT_TRUE(kit::SavePixmapPNG(other, changed));
  const struct {
    const char* what;
    std::string picture;
    int size;
    std::string dealt;  // "" for a new cut
  } cases[] = {
      {"the same picture, the same size", picture_, 0, "0001my_cat"},
      {"the same bytes under another name", renamed, 0, "0001my_cat"},
      {"the same picture, another size", picture_, 1, ""},
      {"other bytes", changed, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = own_folders().size();
    new_fetch("t");
    drop({c.picture});
    ASSERT_EQ(gpop, popup::sizes);
    choose(c.size);
    if (c.dealt.empty()) {
      EXPECT_EQ(own_folders().size(), before + 1) << "not cut";
      EXPECT_EQ(gmessage, "");
    } else {
      EXPECT_EQ(gname, c.dealt);
      EXPECT_EQ(own_folders().size(), before) << "cut a second time";
      EXPECT_EQ(gmessage, "This picture is in your library already, cut for 48 pieces: " + c.dealt + ", dealt again");
    }
  }
  // Without its record the first cut is not known for the picture's.
  fs::remove(lib_.own_dir() + "0001my_cat/source.txt");
  const size_t before = own_folders().size();
  drop({picture_});
  choose(0);
  EXPECT_EQ(own_folders().size(), before + 1);
  EXPECT_NE(gname, "0001my_cat");
}

TEST_F(OwnPuzzlesTest, AnOwnLibraryThatCannotBeWrittenOrAFullDiskLeavesNoHalfPuzzle) {
  {
    SCOPED_TRACE("the disk is full");
    fixture::DiskFull full;
    drop({picture_});
    choose(0);
  }
  EXPECT_EQ(gmessage.find("Unable to make a puzzle of " + picture_ + ": "), 0u) << gmessage;
  EXPECT_EQ(gname, "t");
  EXPECT_TRUE(own_folders().empty()) << "a half-written puzzle was left";

  SCOPED_TRACE("the own library cannot be made");
  write_bytes(lib_.root() + "blocked", "a file where a folder should be");
  gown = lib_.root() + "blocked/jigsaws/";
  drop({picture_});
  choose(0);
  EXPECT_EQ(gmessage,
            "Unable to make a puzzle of " + picture_ + ": cannot make the folder " + gown + " (Not a directory)");
  EXPECT_EQ(gname, "t");
  EXPECT_TRUE(take_errors_for_test().empty());
  gown = lib_.own_dir();
}

// One list of the shipped puzzles and the player's own, sorted by name with the default puzzle
// last. A name in both is the game's puzzle: listed once, dealt, restored and killed as the
// game's, and the player is told once of their folder, which stays as it is. A killed own puzzle
// of the game's name used to delete the game's puzzle's saved jigsaw, and the game's saved jigsaw
// was restored onto the player's folder.
TEST_F(OwnPuzzlesTest, ShippedAndOwnPuzzlesMakeOneSortedListInWhichTheGamesPuzzleKeepsItsName) {
  lib_.add_puzzle("1010boats");
  lib_.add_puzzle("4975red_mixer", {.rows = 2, .cols = 2});
  lib_.add_saved("4975red_mixer");
  fs::create_directories(lib_.own_dir());
  for (const char* name : {"0001cat", "4975red_mixer", "Zebra", ".0002dog.cutting-1"}) {
    fs::create_directories(lib_.own_dir() + name);
    ASSERT_TRUE(kit::SavePixmapPNG(fixture::solid_picture(66, 50, 0x3060A0), lib_.own_dir() + name + "/tn.png"));
  }
  const auto own_collided = fixture::folder_stamps(lib_.own_dir() + "4975red_mixer");
  gmessage.clear();
  EXPECT_EQ(listed(),
            (std::vector<std::string>{"0001cat", "1010boats", "4975red_mixer", "Zebra", "t", kDefaultPuzzle}));
  EXPECT_EQ(gmessage, "Your puzzle " + lib_.own_dir() + "4975red_mixer" +
                          " has the name of one of the game's puzzles, which is shown in its place: give its folder "
                          "another name to see it");
  for (const tn3_type& entry : gnew_list)
    EXPECT_EQ(entry.own, entry.qx == "0001cat" || entry.qx == "Zebra") << entry.qx;
  EXPECT_EQ(puzzle_dir("4975red_mixer"), lib_.puzzle_dir("4975red_mixer"));
  EXPECT_EQ(puzzle_dir("1010boats"), lib_.puzzle_dir("1010boats"));
  EXPECT_EQ(puzzle_dir("0001cat"), lib_.own_dir() + "0001cat");
  new_fetch("4975red_mixer");
  EXPECT_EQ(gtot, 4) << "the game's puzzle is dealt";
  gmessage.clear();
  listed();
  EXPECT_EQ(gmessage, "") << "told once";

  // Killed, the name is the game's puzzle's: it is hidden and its saved jigsaw goes, but the
  // player's folder of that name is theirs and stays.
  EXPECT_TRUE(delete0("4975red_mixer"));
  EXPECT_FALSE(fs::exists(lib_.save_dir() + "4975red_mixer.png"));
  EXPECT_TRUE(fs::exists(lib_.puzzle_dir("4975red_mixer")));
  EXPECT_EQ(fixture::folder_stamps(lib_.own_dir() + "4975red_mixer"), own_collided);
  EXPECT_EQ(listed(), (std::vector<std::string>{"0001cat", "1010boats", "Zebra", "t", kDefaultPuzzle}));
}

TEST(OwnPuzzleNames, PictureNamesBecomeSafeNamesAfterAFreeNumber) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"/home/p/My Cat.jpg", "my_cat"},
      {"/tmp/\xD0\x9C\xD0\xBE\xD0\xB9 \xD0\xBA\xD0\xBE\xD1\x82.png", "picture"},  // all Cyrillic
      {"/x/../../etc/passwd", "passwd"},
      {"/x/..png", "picture"},
      {"/x/.hidden.bmp", "hidden"},
      {"/x/r\xC3\xA9sum\xC3\xA9 2024!.bmp", "r_sum_2024"},
      {"/x/a--b__c.jpeg", "a_b__c"},
      {"/x/noext", "noext"},
  };
  for (const auto& c : cases) EXPECT_EQ(cut::safe_name(c.path), c.name) << c.path;
  EXPECT_EQ(cut::safe_name("/x/" + std::string(100, 'q') + ".png"), std::string(40, 'q'));

  char tmpl[] = "/tmp/kovrune_names_XXXXXX";
  const std::string root = mkdtemp(tmpl);
  for (const char* name : {"a/0001sky", "a/0003sea", "b/0002sun", "b/9999z", "b/12ab", "b/lake"}) {
    fs::create_directories(root + "/" + name);
  }
  EXPECT_EQ(cut::fresh_puzzle_name("cat", {root + "/a", root + "/b"}), "0004cat");
  EXPECT_EQ(cut::fresh_puzzle_name("cat", {root + "/missing"}), "0001cat");
  fs::remove_all(root);
}

}  // namespace
