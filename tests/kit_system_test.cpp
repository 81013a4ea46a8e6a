// The kit's non-display side: text files, folders, pixmaps and PNG files, the clock, random
// numbers, sorting and sound.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "support/disk_full.h"
#include "support/file_bytes.h"
#include "support/forged_pictures.h"
#include "support/held_lock.h"
#include "support/table_data.h"
#include "support/temp_home.h"

namespace {

using fixture::read_bytes;
using fixture::write_bytes;

namespace fs = std::filesystem;

// A fresh folder for each test, removed afterwards.
class KitFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kit_system_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  std::vector<std::string> folder_names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path dir_;
};

// ---------------------------------------------------------------- text files

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(KitFiles, ReadLineSplitsAtLfDropsCrAndStopsAtNul) {
  const LinesCase cases[] = {
      {"crlf", "12\r\n-3\r\n", {"12", "-3"}},
      {"lf only", "12\n-3\n", {"12", "-3"}},
      {"last line without lf", "12\r\nlast", {"12", "last"}},
      {"empty lines", "a\r\n\r\n\nb\n", {"a", "", "", "b"}},
      {"nul ends a line", std::string("ab\0cd\r\n", 7), {"ab", "cd"}},
      {"cr inside a line", "a\rb\n", {"ab"}},
      {"only a line end", "\r\n", {""}},
      {"empty file", "", {}},
      {"a line too long is cut and the rest of it skipped",
       std::string(kit::kMaxLineLength + 1000, '7') + "\r\n8\n",
       {std::string(kit::kMaxLineLength, '7'), "8"}},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes(path("lines.txt"), c.bytes);
    kit::Stream in = kit::ReadFile(path("lines.txt"));
    ASSERT_NE(in, nullptr);
    std::vector<std::string> lines;
    while (!kit::Eof(in) && lines.size() < 10) lines.push_back(kit::ReadLine(in));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(kit::ReadLine(in), "");
    EXPECT_TRUE(kit::Eof(in));
    EXPECT_TRUE(kit::CloseFile(in));
  }
}

TEST_F(KitFiles, WriteLineEndsEveryLineWithCrLf) {
  kit::Stream out = kit::WriteFile(path("out.txt"));
  ASSERT_NE(out, nullptr);
  kit::WriteLine(out, "12");
  kit::WriteLine(out, "");
  kit::WriteLine(out, "-3 \xe9");
  EXPECT_TRUE(kit::CloseFile(out));
  EXPECT_EQ(read_bytes(path("out.txt")), "12\r\n\r\n-3 \xe9\r\n");
}

TEST_F(KitFiles, WriteFileReplacesAndMissingFilesGiveNoStream) {
  write_bytes(path("out.txt"), "old content that is longer\r\n");
  kit::Stream out = kit::WriteFile(path("out.txt"));
  kit::WriteLine(out, "new");
  EXPECT_TRUE(kit::CloseFile(out));
  EXPECT_EQ(read_bytes(path("out.txt")), "new\r\n");
  EXPECT_EQ(kit::ReadFile(path("missing.txt")), nullptr);
  EXPECT_EQ(kit::WriteFile(path("no/such/folder.txt")), nullptr);
  EXPECT_EQ(kit::ReadFile(dir_.string()), nullptr);  // a folder is not a text file
}

// ---------------------------------------------------------------- folders and files

TEST_F(KitFiles, ReadDirListsDotEntriesAndContents) {
  write_bytes(path("a.txt"), "x");
  ASSERT_TRUE(kit::CreateDir(path("sub")));
  kit::Dir dir = kit::ReadDir(dir_.string());
  ASSERT_NE(dir, nullptr);
  std::multiset<std::string> names;
  for (std::string name = kit::NextFile(dir); !name.empty(); name = kit::NextFile(dir)) names.insert(name);
  kit::CloseDir(dir);
  EXPECT_EQ(names, (std::multiset<std::string>{".", "..", "a.txt", "sub"}));
  EXPECT_EQ(kit::ReadDir(path("missing")), nullptr);
}

TEST_F(KitFiles, CreateDirMakesParentsOnlyWhenAskedAndFileTypeFollowsLinks) {
  EXPECT_FALSE(kit::CreateDir(path("p/q")));
  EXPECT_EQ(kit::FileType(path("p")), kit::FILETYPE_NONE);
  EXPECT_TRUE(kit::CreateDir(path("p/q"), true));
  EXPECT_TRUE(kit::CreateDir(path("p/q")));  // already there
  write_bytes(path("f"), "x");
  fs::create_directory_symlink(path("p"), path("link_to_folder"));
  fs::create_symlink(path("f"), path("link_to_file"));
  EXPECT_EQ(kit::FileType(path("p/q")), kit::FILETYPE_DIR);
  EXPECT_EQ(kit::FileType(path("f")), kit::FILETYPE_FILE);
  EXPECT_EQ(kit::FileType(path("link_to_folder")), kit::FILETYPE_DIR);
  EXPECT_EQ(kit::FileType(path("link_to_file")), kit::FILETYPE_FILE);
  EXPECT_EQ(kit::FileType(path("missing")), kit::FILETYPE_NONE);
}

TEST_F(KitFiles, RecursiveDeleteRemovesLinksButNeverWhatTheyPointTo) {
  ASSERT_TRUE(kit::CreateDir(path("outside/deep"), true));
  write_bytes(path("outside/keep.txt"), "keep");
  write_bytes(path("outside/deep/keep2.txt"), "keep");
  ASSERT_TRUE(kit::CreateDir(path("puzzle/inner"), true));
  write_bytes(path("puzzle/1.png"), "x");
  write_bytes(path("puzzle/inner/2.png"), "x");
  fs::create_directory_symlink(path("outside"), path("puzzle/link_to_folder"));
  fs::create_directory_symlink(path("outside"), path("puzzle/inner/link_to_folder"));
  fs::create_symlink(path("outside/keep.txt"), path("puzzle/link_to_file"));

  EXPECT_TRUE(kit::DeleteDir(path("puzzle") + "/", true));

  EXPECT_FALSE(fs::exists(fs::symlink_status(path("puzzle"))));
  EXPECT_EQ(read_bytes(path("outside/keep.txt")), "keep");
  EXPECT_EQ(read_bytes(path("outside/deep/keep2.txt")), "keep");
}

TEST_F(KitFiles, DeleteSucceedsWhenNothingIsLeftAndFailsWhenSomethingIs) {
  EXPECT_TRUE(kit::DeleteFile(path("missing.txt")));
  EXPECT_TRUE(kit::DeleteDir(path("missing"), true));
  EXPECT_TRUE(kit::DeleteDir(path("missing")));

  write_bytes(path("f.txt"), "x");
  EXPECT_TRUE(kit::DeleteFile(path("f.txt")));
  EXPECT_FALSE(fs::exists(path("f.txt")));

  ASSERT_TRUE(kit::CreateDir(path("full")));
  write_bytes(path("full/f.txt"), "x");
  EXPECT_FALSE(kit::DeleteDir(path("full")));  // not empty, and not asked to recurse
  EXPECT_TRUE(fs::exists(path("full/f.txt")));
  EXPECT_FALSE(kit::DeleteFile(path("full")));  // a folder is not a file
  EXPECT_TRUE(fs::exists(path("full")));
}

TEST_F(KitFiles, CopyDirCopiesFilesFoldersAndLinksAsLinks) {
  ASSERT_TRUE(kit::CreateDir(path("src/sub"), true));
  write_bytes(path("src/pieces.txt"), "3\r\n");
  write_bytes(path("src/sub/1.png"), std::string("\x89PNG\0bytes", 10));
  write_bytes(path("outside.txt"), "outside");
  fs::create_symlink(path("outside.txt"), path("src/link"));
  ASSERT_TRUE(kit::CreateDir(path("dst")));
  fs::create_symlink(path("outside.txt"), path("dst/pieces.txt"));  // must be replaced, not written through

  EXPECT_TRUE(kit::CopyDir(path("src"), path("dst")));

  EXPECT_EQ(read_bytes(path("dst/pieces.txt")), "3\r\n");
  EXPECT_FALSE(fs::is_symlink(path("dst/pieces.txt")));
  EXPECT_EQ(read_bytes(path("dst/sub/1.png")), std::string("\x89PNG\0bytes", 10));
  ASSERT_TRUE(fs::is_symlink(path("dst/link")));
  EXPECT_EQ(fs::read_symlink(path("dst/link")), fs::path(path("outside.txt")));
  EXPECT_EQ(read_bytes(path("outside.txt")), "outside");
}

TEST_F(KitFiles, CopyDirIntoItselfFailsInsteadOfRecursingForever) {
  ASSERT_TRUE(kit::CreateDir(path("src/inner"), true));
  write_bytes(path("src/f.txt"), "x");
  EXPECT_FALSE(kit::CopyDir(path("src"), path("src/inner")));
  EXPECT_FALSE(kit::CopyDir(path("missing"), path("src")));
}

TEST_F(KitFiles, FileModeReadsWhatSetFileModeWrote) {
  write_bytes(path("f.txt"), "x");
  ASSERT_TRUE(kit::CreateDir(path("d")));
  EXPECT_TRUE(kit::SetFileMode(path("f.txt"), 0666));
  EXPECT_TRUE(kit::SetFileMode(path("d"), 0777));
  EXPECT_EQ(kit::FileMode(path("f.txt")), 0666);
  EXPECT_EQ(kit::FileMode(path("d")), 0777);
  EXPECT_TRUE(kit::SetFileMode(path("f.txt"), 0600));
  EXPECT_EQ(kit::FileMode(path("f.txt")), 0600);
  EXPECT_FALSE(kit::SetFileMode(path("missing"), 0666));
  EXPECT_EQ(kit::FileMode(path("missing")), -1);
}

TEST(KitPaths, StripDirExtractDirAndAppFile) {
  EXPECT_EQ(kit::StripDir("/a/b/kovrune"), "kovrune");
  EXPECT_EQ(kit::StripDir("kovrune"), "kovrune");
  EXPECT_EQ(kit::ExtractDir("/a/b/kovrune"), "/a/b");
  EXPECT_EQ(kit::ExtractDir("kovrune"), "");
  EXPECT_EQ(kit::StripDir(kit::AppFile()), "kit_system_test");
  EXPECT_EQ(kit::FileType(kit::AppFile()), kit::FILETYPE_FILE);
}

// ---------------------------------------------------------------- PNG and BMP

// Bit depth and colour type from a PNG file's header.
std::pair<int, int> png_format(const std::string& bytes) {
  if (bytes.size() < 26) return {0, 0};
  return {static_cast<unsigned char>(bytes[24]), static_cast<unsigned char>(bytes[25])};
}
constexpr int kRgb = 2;
constexpr int kRgba = 6;

// Every pixel different, with alpha varied too when asked.
kit::Pixmap pattern(int width, int height, bool with_alpha) {
  kit::Pixmap pixmap = kit::CreatePixmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t alpha = with_alpha ? uint32_t(x * 37 + y * 11) & 0xff : 0xff;
      kit::WritePixel(
          pixmap, x, y,
          alpha << 24 | uint32_t(x * 7) << 16 | uint32_t(y * 13 & 0xff) << 8 | uint32_t((x ^ y) * 5 & 0xff));
    }
  }
  return pixmap;
}

TEST_F(KitFiles, PngWrittenAndReadBackExactly) {
  struct Case {
    bool alpha;
    int compression;
  } const cases[] = {{false, 0}, {false, 5}, {false, 9}, {true, 0}, {true, 5}, {true, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " level " << c.compression);
    kit::Pixmap original = pattern(37, 23, c.alpha);
    ASSERT_TRUE(kit::SavePixmapPNG(original, path("p.png"), c.compression));
    EXPECT_EQ(png_format(read_bytes(path("p.png"))), std::make_pair(8, c.alpha ? kRgba : kRgb));
    for (kit::Pixmap back : {kit::LoadPixmap(path("p.png")), kit::LoadPixmapPNG(path("p.png"))}) {
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(kit::PixmapWidth(back), 37);
      EXPECT_EQ(kit::PixmapHeight(back), 23);
      EXPECT_EQ(back->pixels, original->pixels);
    }
  }
}

TEST_F(KitFiles, HigherCompressionGivesSmallerFiles) {
  kit::Pixmap flat = kit::CreatePixmap(200, 200, 0xff336699);
  ASSERT_TRUE(kit::SavePixmapPNG(flat, path("0.png"), 0));
  ASSERT_TRUE(kit::SavePixmapPNG(flat, path("9.png"), 9));
  EXPECT_LT(fs::file_size(path("9.png")) * 10, fs::file_size(path("0.png")));
}

TEST_F(KitFiles, FailedSaveLeavesNoPartialFile) {
  kit::Pixmap pixmap = pattern(8, 8, false);
  EXPECT_FALSE(kit::SavePixmapPNG(pixmap, path("missing/p.png")));
  ASSERT_TRUE(kit::CreateDir(path("taken.png")));  // a folder where the file should go
  EXPECT_FALSE(kit::SavePixmapPNG(pixmap, path("taken.png")));
  EXPECT_EQ(folder_names(), std::vector<std::string>{"taken.png"});
  EXPECT_FALSE(kit::SavePixmapPNG(nullptr, path("none.png")));
  EXPECT_FALSE(fs::exists(path("none.png")));
}

// A text file or a picture is written whole or not at all: a write that fails (a full disk), and
// a stream dropped before its close, leave the old file as it was and no temporary file behind.
TEST_F(KitFiles, FailedWriteLeavesTheOldFileWhole) {
  const std::string old_text = "old\r\ncontent\r\n";
  write_bytes(path("t.txt"), old_text);
  ASSERT_TRUE(kit::SavePixmapPNG(pattern(8, 8, false), path("p.png")));
  const std::string old_png = read_bytes(path("p.png"));
  {
    fixture::DiskFull full;
    kit::Stream out = kit::WriteFile(path("t.txt"));
    ASSERT_NE(out, nullptr);
    kit::WriteLine(out, std::string(5000, '7'));
    EXPECT_FALSE(kit::CloseFile(out));
    EXPECT_FALSE(kit::SavePixmapPNG(pattern(64, 64, true), path("p.png"), 0));
  }
  {
    kit::Stream dropped = kit::WriteFile(path("t.txt"));
    kit::WriteLine(dropped, "never closed");
  }
  EXPECT_EQ(read_bytes(path("t.txt")), old_text);
  EXPECT_EQ(read_bytes(path("p.png")), old_png);
  std::vector<std::string> names = folder_names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"p.png", "t.txt"}));
}

// A writer killed outright leaves its temporary file ("NAME.PID.SERIAL.part") beside the file it
// wrote. Those of programs no longer running are cleared; those of a running one (this one) and
// everything else stay.
TEST_F(KitFiles, TemporaryFilesOfWritersNoLongerRunningAreRemoved) {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  int status = 0;
  ASSERT_EQ(waitpid(ended, &status, 0), ended);
  const std::string dead = std::to_string(ended), alive = std::to_string(getpid());
  for (const std::string& name : {"save.txt." + dead + ".1.part", "save.png." + dead + ".12.part"})
    write_bytes(path(name), "half");
  std::vector<std::string> kept = {"save.txt", "save.txt." + alive + ".3.part", "notes.part",
                                   "save.txt." + dead + ".part", "save." + dead + ".1.part.txt"};
  for (const std::string& name : kept) write_bytes(path(name), "kept");
  const std::string folder = "folder." + dead + ".1.part";
  ASSERT_TRUE(kit::CreateDir(path(folder)));
  kept.push_back(folder);
  kit::RemoveStaleTemporaries(dir_.string());
  std::vector<std::string> names = folder_names();
  std::sort(names.begin(), names.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names, kept);
}

// Runs the work in a child process that the kit treats as killed after the given number of its
// changes on the disk, and waits for it: what the child leaves is what a program killed there
// leaves, and it is no longer running, as a killed program is not.
void killed_after(int changes, const std::function<void()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    kit::KillAfterDiskChangesForTest(changes);
    work();
    _exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
}

// A group of files changed together (two new files and one that goes) is one change even when
// the program is killed midway: after a kill at any step (the commit record put in place, each
// rename, the removal, the record's own removal), the next start finds the old files or the new
// ones, never some of each, and nothing of the group's own (its record, its temporary files).
// Without the record a kill between the renames left a new file beside an old one.
TEST_F(KitFiles, AFileGroupKilledAtAnyStepIsWholeAtTheNextStart) {
  const std::string record = path("commit.txt");
  const std::string new_picture = [&] {
    EXPECT_TRUE(kit::SavePixmapPNG(pattern(6, 5, false), path("picture")));
    const std::string bytes = read_bytes(path("picture"));
    fs::remove(path("picture"));
    return bytes;
  }();
  const auto change = [&] {
    kit::FileGroup group(record);
    kit::Stream text = kit::WriteFile(path("a.txt"));
    kit::WriteLine(text, "new a");
    if (!kit::CloseFile(text) || !kit::SavePixmapPNG(pattern(6, 5, false), path("b.png"))) return;
    group.Remove(path("c.txt"));
    group.Place();
  };
  const std::vector<std::string> old_files = {"old a", "old b", "old c"};
  const std::vector<std::string> new_files = {"new a\r\n", new_picture, ""};
  std::set<std::vector<std::string>> seen;
  for (int changes = 0; changes <= 6; ++changes) {
    SCOPED_TRACE(testing::Message() << "killed after " << changes << " changes");
    write_bytes(path("a.txt"), old_files[0]);
    write_bytes(path("b.png"), old_files[1]);
    write_bytes(path("c.txt"), old_files[2]);
    killed_after(changes, change);
    const int end = kit::FinishFileGroup(record);  // the next start
    kit::RemoveStaleTemporaries(dir_.string());
    const std::vector<std::string> now = {read_bytes(path("a.txt")), read_bytes(path("b.png")),
                                          read_bytes(path("c.txt"))};
    EXPECT_TRUE(now == old_files || now == new_files) << now[0] << " | " << now[2];
    EXPECT_EQ(end, changes == 0 || changes >= 5 ? kit::GROUP_NONE : kit::GROUP_FORWARD);
    std::vector<std::string> names = folder_names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, now == old_files ? (std::vector<std::string>{"a.txt", "b.png", "c.txt"})
                                      : (std::vector<std::string>{"a.txt", "b.png"}));
    seen.insert(now);
  }
  EXPECT_EQ(seen.size(), 2u) << "both the old files and the new ones were found";

  // A new file that is not whole at the next start (its temporary file cut short) undoes the
  // change; and a record that a running program holds is left alone.
  write_bytes(path("a.txt"), old_files[0]);
  write_bytes(path("b.png"), old_files[1]);
  write_bytes(path("c.txt"), old_files[2]);
  killed_after(1, change);
  {
    const fixture::HeldLock placing(record);  // a program placing its group now
    ASSERT_TRUE(placing.held());
    EXPECT_EQ(kit::FinishFileGroup(record), kit::GROUP_BUSY);
    EXPECT_TRUE(fs::exists(record));
  }
  for (const std::string& name : folder_names()) {
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0 && fs::file_size(path(name)) > 10)
      fs::resize_file(path(name), 10);
  }
  EXPECT_EQ(kit::FinishFileGroup(record), kit::GROUP_BACK);
  EXPECT_EQ((std::vector<std::string>{read_bytes(path("a.txt")), read_bytes(path("b.png")), read_bytes(path("c.txt"))}),
            old_files);
  std::vector<std::string> names = folder_names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.png", "c.txt"}));
}

// A folder deleted whole is first renamed out of sight in one step: killed at any point of its
// deletion, it is whole under its name or gone from it, and the next start removes what was left
// under the hidden name; nothing it links to, and nothing that only looks like such a name, goes.
// Deleted in place, a kill left half a folder under the puzzle's name.
TEST_F(KitFiles, AFolderDeletedWholeIsWholeOrGoneWhereverTheDeletionIsKilled) {
  fs::create_directories(path("outside"));
  write_bytes(path("outside/keep.txt"), "keep");
  for (const std::string& name : {".deleting.notes", ".deleting.1.2.3", "deleting.4.5"})
    fs::create_directories(path(name));
  fs::create_directory_symlink(path("outside"), path(".deleting.6.7"));
  const auto make_puzzle = [&] {
    fs::create_directories(path("puzzle/inner"));
    for (const char* file : {"pieces.txt", "1.png", "2.png", "3.png", "tn.png", "inner/x"})
      write_bytes(path(std::string("puzzle/") + file), file);
    fs::create_directory_symlink(path("outside"), path("puzzle/link"));
  };
  make_puzzle();
  const std::map<std::string, std::string> whole = fixture::folder_stamps(path("puzzle"));
  int kept = 0, gone = 0;
  for (int changes = 0; changes <= 10; ++changes) {
    SCOPED_TRACE(testing::Message() << "killed after " << changes << " changes");
    if (!fs::exists(path("puzzle"))) make_puzzle();
    killed_after(changes, [&] { kit::DeleteDirWhole(path("puzzle")); });
    if (fs::exists(path("puzzle"))) {
      EXPECT_EQ(fixture::folder_stamps(path("puzzle")), whole);
      ++kept;
    } else {
      ++gone;
    }
    kit::FinishDeletions(dir_.string());
    std::vector<std::string> names = folder_names();
    std::sort(names.begin(), names.end());
    std::vector<std::string> want = {".deleting.1.2.3", ".deleting.6.7", ".deleting.notes", "deleting.4.5", "outside"};
    if (fs::exists(path("puzzle"))) want.push_back("puzzle");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
    EXPECT_EQ(read_bytes(path("outside/keep.txt")), "keep");
  }
  EXPECT_EQ(kept, 1) << "only a kill before the rename keeps the folder";
  EXPECT_GT(gone, 0);
  EXPECT_TRUE(kit::DeleteDirWhole(path("missing")));
}

// A file whose name is as long as a name can be (255 bytes) is written like any other: its
// temporary file's name is short.
TEST_F(KitFiles, AFileOfTheLongestNameIsWrittenWhole) {
  const std::string name = std::string(251, 'n') + ".txt";
  kit::Stream text = kit::WriteFile(path(name));
  ASSERT_NE(text, nullptr);
  kit::WriteLine(text, "1");
  EXPECT_TRUE(kit::CloseFile(text));
  EXPECT_TRUE(kit::SavePixmapPNG(pattern(4, 4, false), path(std::string(251, 'p') + ".png")));
  EXPECT_EQ(folder_names().size(), 2u);
}

// The player's own files are theirs alone; a file for everyone follows the umask. A folder or a
// device is never replaced.
TEST_F(KitFiles, WrittenFilesGetTheirAccessModeAndOnlyFilesAreReplaced) {
  const mode_t mask = umask(022);
  kit::Stream own = kit::WriteFile(path("own.txt"));
  kit::WriteLine(own, "1");
  ASSERT_TRUE(kit::CloseFile(own));
  kit::Stream shared = kit::WriteFile(path("shared.txt"), kit::SHARED_FILE);
  kit::WriteLine(shared, "1");
  ASSERT_TRUE(kit::CloseFile(shared));
  ASSERT_TRUE(kit::SavePixmapPNG(pattern(4, 4, false), path("own.png"), 5, kit::OWN_FILE));
  ASSERT_TRUE(kit::SavePixmapPNG(pattern(4, 4, false), path("shared.png")));
  umask(mask);
  EXPECT_EQ(kit::FileMode(path("own.txt")), 0600);
  EXPECT_EQ(kit::FileMode(path("own.png")), 0600);
  EXPECT_EQ(kit::FileMode(path("shared.txt")), 0644);
  EXPECT_EQ(kit::FileMode(path("shared.png")), 0644);
  ASSERT_TRUE(kit::CreateDir(path("folder")));
  EXPECT_EQ(kit::WriteFile(path("folder")), nullptr);
  EXPECT_EQ(kit::WriteFile("/dev/null"), nullptr);
  EXPECT_FALSE(kit::SavePixmapPNG(pattern(4, 4, false), "/dev/null"));
  EXPECT_EQ(kit::FileType("/dev/null"), kit::FILETYPE_FILE);
}

// Pictures in the formats other programs write, made with ImageMagick: each must decode to
// exactly the colour it was made with.
TEST_F(KitFiles, PaletteGreySixteenBitInterlacedAndBmpDecodeToExactColours) {
  struct Case {
    const char* name;
    const char* convert_args;    // the output file name follows
    std::pair<int, int> format;  // bit depth and colour type; {0, 0} for a BMP
    uint32_t pixel;
  } const cases[] = {
      {"palette", "xc:'rgb(10,200,30)' PNG8:", {8, 3}, 0xff0ac81e},
      {"grey", "xc:'gray(77)' -define png:color-type=0 -depth 8 PNG:", {8, 0}, 0xff4d4d4d},
      {"grey 16-bit",
       "xc:'gray(77)' -define png:color-type=0 -define png:bit-depth=16 -depth 16 PNG:",
       {16, 0},
       0xff4d4d4d},
      {"rgb 16-bit", "xc:'rgb(10,200,30)' -depth 16 PNG48:", {16, 2}, 0xff0ac81e},
      {"rgba 16-bit", "xc:'rgba(10,200,30,0)' -depth 16 PNG64:", {16, 6}, 0x000ac81e},
      {"grey with alpha", "xc:'graya(77,1)' -define png:color-type=4 -depth 8 PNG:", {8, 4}, 0xff4d4d4d},
      {"interlaced", "xc:'rgb(10,200,30)' -interlace PNG PNG24:", {8, 2}, 0xff0ac81e},
      {"bmp 24-bit", "xc:'rgb(10,200,30)' BMP3:", {0, 0}, 0xff0ac81e},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = path("made");
    const std::string command = std::string("/usr/bin/convert -size 5x3 ") + c.convert_args + file + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    if (c.format.first) {
      ASSERT_EQ(png_format(read_bytes(file)), c.format);
    }
    kit::Pixmap pixmap = kit::LoadPixmap(file);
    ASSERT_NE(pixmap, nullptr);
    EXPECT_EQ(kit::PixmapWidth(pixmap), 5);
    EXPECT_EQ(kit::PixmapHeight(pixmap), 3);
    for (uint32_t p : pixmap->pixels) EXPECT_EQ(p, c.pixel);
    EXPECT_EQ(kit::LoadPixmapPNG(file) == nullptr, c.format.first == 0);
  }
}

// A picture scaled while it is decoded, row by row, is the very picture that scaling it whole
// gives, in every layout of PNG and BMP; the rows of a large one are asked about as they come, and
// the decode stops when asked to.
TEST_F(KitFiles, PicturesScaledWhileDecodedAreThoseScaledWhole) {
  const struct {
    const char* name;
    const char* convert_args;  // the output file name follows
  } cases[] = {
      {"rgb", "PNG24:"},
      {"rgba 16-bit", "-alpha set -channel A -evaluate set 60% +channel -depth 16 PNG64:"},
      {"palette", "-colors 200 PNG8:"},
      {"grey", "-colorspace gray -depth 8 PNG:"},
      {"interlaced", "-interlace PNG PNG24:"},
      {"bmp 24-bit", "BMP3:"},
      {"bmp 32-bit", "-alpha set -define bmp:format=bmp4 BMP:"},
      {"bmp palette", "-colors 100 -type palette BMP3:"},
  };
  const kit::FitSize third = [](int w, int h, int& fw, int& fh) {
    fw = w / 3;
    fh = h / 3;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = path("made");
    const std::string command =
        std::string("/usr/bin/convert -size 301x203 -seed 3 plasma:fractal ") + c.convert_args + file + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const kit::Pixmap whole = kit::LoadPixmap(file);
    ASSERT_NE(whole, nullptr);
    int looks = 0;
    const kit::Pixmap fitted = kit::LoadPixmapFitted(file, kit::kScreenPicture, third, [&](double done) {
      EXPECT_GE(done, 0.0);
      EXPECT_LE(done, 1.0);
      ++looks;
      return true;
    });
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->width, 100);
    EXPECT_EQ(fitted->height, 67);
    EXPECT_EQ(fitted->pixels, kit::ResizePixmap(whole, 100, 67)->pixels);
    EXPECT_GE(looks, 203 / 64) << "the rows were not asked about";
    EXPECT_EQ(kit::LoadPixmapFitted(file, kit::kScreenPicture, third, [](double) { return false; }), nullptr)
        << "the decode did not stop when asked to";
    const kit::PictureLimit small = {300, 300, 300 * 300};
    EXPECT_EQ(kit::LoadPixmapFitted(file, small, third, {}), nullptr) << "beyond the limit";
  }
}

// A PNG's chunks are walked only while they are chunks: a header followed by zeros, however many,
// is found damaged at the first, and a long walk is asked about as it goes.
TEST_F(KitFiles, TheChunkWalkStopsAtWhatIsNoChunk) {
  const std::string file = path("zeros.png");
  kit::Pixmap small = kit::CreatePixmap(4, 4, 0xff102030);
  ASSERT_TRUE(kit::SavePixmapPNG(small, file));
  EXPECT_TRUE(kit::PictureWhole(file));
  std::string bytes = read_bytes(file);
  const std::string header = bytes.substr(0, 8 + 25);  // the signature and the header chunk
  write_bytes(file, header);
  fs::resize_file(file, uintmax_t{20} << 30);  // sparse: nothing is written
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(kit::PictureWhole(file));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);

  // Ten thousand empty chunks of a kind the game skips, then the picture: whole, and asked about.
  std::string padded = header;
  const std::string empty_chunk("\0\0\0\0teXt\0\0\0\0", 12);
  for (int i = 0; i < 10000; ++i) padded += empty_chunk;
  padded += bytes.substr(header.size());
  write_bytes(file, padded);
  int looks = 0;
  EXPECT_TRUE(kit::PictureWhole(file, [&](double) { return ++looks > 0; }));
  EXPECT_GE(looks, 9);
  EXPECT_FALSE(kit::PictureWhole(file, [](double) { return false; })) << "the walk did not stop when asked to";
}

TEST_F(KitFiles, PaletteWithTransparentEntryKeepsAlpha) {
  const std::string file = path("t.png");
  const std::string command =
      "/usr/bin/convert -size 4x2 xc:'rgb(10,200,30)' -fill 'rgba(0,0,0,0)' -draw 'color 0,0 point' PNG8:" + file;
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_EQ(png_format(read_bytes(file)).second, 3);
  kit::Pixmap pixmap = kit::LoadPixmap(file);
  ASSERT_NE(pixmap, nullptr);
  EXPECT_EQ(kit::ReadPixel(pixmap, 0, 0) >> 24, 0u);
  EXPECT_EQ(kit::ReadPixel(pixmap, 3, 1), 0xff0ac81eu);
}

TEST_F(KitFiles, BrokenPicturesGiveNoPixmap) {
  ASSERT_TRUE(kit::SavePixmapPNG(pattern(60, 60, false), path("good.png"), 0));
  const std::string good = read_bytes(path("good.png"));
  const std::pair<const char*, std::string> cases[] = {
      {"truncated in the pixels", good.substr(0, good.size() / 2)},
      {"truncated in the header", good.substr(0, 20)},
      {"signature only", good.substr(0, 8)},
      {"empty", ""},
      {"text", "3\r\n4\r\n"},
      {"bmp signature only", "BM\x10\x00"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    write_bytes(path("bad.png"), bytes);
    EXPECT_EQ(kit::LoadPixmap(path("bad.png")), nullptr);
    EXPECT_EQ(kit::LoadPixmapPNG(path("bad.png")), nullptr);
  }
  EXPECT_EQ(kit::LoadPixmap(path("missing.png")), nullptr);
}

// ---------------------------------------------------------------- picture limits

// The most memory, in kB, the process has held at once so far.
long peak_memory_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Headers that claim pictures far beyond the screen with no pixels behind them, in every kind of
// header the readers know. Each is refused from its header alone: the process's peak memory
// does not grow by the hundreds of megabytes that a decoder trusting the header would reserve.
TEST_F(KitFiles, ForgedHugeHeadersAreRefusedBeforeAnyPixelBuffer) {
  struct Case {
    const char* what;
    std::string bytes;
    int64_t width, height;  // what PictureSize reads
  } const cases[] = {
      {"png", fixture::forged_png(16000, 16000), 16000, 16000},
      {"bmp, Windows header", fixture::forged_bmp(40, 16000, 16000), 16000, 16000},
      {"bmp, Windows header, top-down", fixture::forged_bmp(124, 16000, -16000), 16000, 16000},
      {"bmp, OS/2 core header", fixture::forged_bmp(12, 16000, 16000), 16000, 16000},
      {"bmp, the lowest height", fixture::forged_bmp(40, 1, INT32_MIN), 1, int64_t(1) << 31},
  };
  const long peak_before = peak_memory_kb();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(path("forged"), c.bytes);
    int64_t width = 0, height = 0;
    ASSERT_TRUE(kit::PictureSize(path("forged"), width, height));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(kit::LoadPixmap(path("forged")), nullptr);
  }
  EXPECT_EQ(kit::LoadPixmapPNG(path("forged")), nullptr);
  EXPECT_LT(peak_memory_kb() - peak_before, 64 * 1024);
}

// The screen's limit holds to the pixel: a picture of exactly 1024 × 768 is read, one pixel wider
// or taller is not, unless the caller gives a larger limit.
TEST_F(KitFiles, PicturesUpToTheLimitAreReadAndNoneBeyond) {
  struct Case {
    const char* format;  // ImageMagick's output format
    int width, height;
    bool read;
  } const cases[] = {
      {"PNG24", 1024, 768, true}, {"PNG24", 1025, 768, false}, {"PNG24", 1024, 769, false}, {"PNG24", 768, 1024, false},
      {"BMP3", 1024, 768, true},  {"BMP3", 1025, 768, false},  {"BMP2", 1024, 769, false},
  };
  const kit::PictureLimit larger = {2048, 2048, 2048 * 2048};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.width << " x " << c.height);
    const std::string file = path("picture");
    const std::string command = "/usr/bin/convert -size " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                " xc:'rgb(10,200,30)' " + c.format + ":" + file;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const kit::Pixmap pixmap = kit::LoadPixmap(file);
    EXPECT_EQ(pixmap != nullptr, c.read);
    if (pixmap) {
      EXPECT_EQ(pixmap->pixels.size(), size_t(c.width) * c.height);
    }
    const kit::Pixmap under_larger = kit::LoadPixmap(file, larger);
    ASSERT_NE(under_larger, nullptr);
    EXPECT_EQ(under_larger->width, c.width);
  }
}

// ---------------------------------------------------------------- pixmaps

TEST(KitPixmap, PixelsOutsideReadAsZeroAndWritesThereAreIgnored) {
  kit::Pixmap pixmap = kit::CreatePixmap(3, 2, 0xff010203);
  kit::WritePixel(pixmap, 2, 1, 0x80ffeedd);
  kit::WritePixel(pixmap, 3, 0, 0x12345678);
  kit::WritePixel(pixmap, -1, 0, 0x12345678);
  EXPECT_EQ(kit::ReadPixel(pixmap, 2, 1), 0x80ffeeddu);
  EXPECT_EQ(kit::ReadPixel(pixmap, 0, 0), 0xff010203u);
  EXPECT_EQ(kit::ReadPixel(pixmap, 3, 0), 0u);
  EXPECT_EQ(kit::ReadPixel(pixmap, 0, 2), 0u);
  EXPECT_EQ(kit::ReadPixel(pixmap, -1, 0), 0u);
  EXPECT_EQ(std::count(pixmap->pixels.begin(), pixmap->pixels.end(), 0x12345678u), 0);
}

TEST(KitPixmap, ResizeOfAFlatColourKeepsTheColourAtTheAskedSize) {
  struct Case {
    int from_w, from_h, to_w, to_h;
  } const cases[] = {{800, 600, 264, 198}, {5, 5, 33, 17}, {10, 10, 3, 25}, {7, 3, 7, 3}, {1, 1, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from_w << "x" << c.from_h << " to " << c.to_w << "x" << c.to_h);
    kit::Pixmap resized = kit::ResizePixmap(kit::CreatePixmap(c.from_w, c.from_h, 0xc8327dfa), c.to_w, c.to_h);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(kit::PixmapWidth(resized), c.to_w);
    EXPECT_EQ(kit::PixmapHeight(resized), c.to_h);
    for (uint32_t p : resized->pixels) ASSERT_EQ(p, 0xc8327dfau);
  }
}

TEST(KitPixmap, ResizeBlendsRatherThanPicks) {
  // Shrinking counts every source pixel, even one in a corner; growing puts a ramp between two.
  kit::Pixmap dot = kit::CreatePixmap(4, 4, 0xff000000);
  kit::WritePixel(dot, 0, 0, 0xffffffff);
  EXPECT_EQ(kit::ReadPixel(kit::ResizePixmap(dot, 1, 1), 0, 0), 0xff101010u);  // 255 / 16
  kit::Pixmap halves = kit::ResizePixmap(dot, 2, 2);
  EXPECT_EQ(kit::ReadPixel(halves, 0, 0), 0xff404040u);  // 255 / 4
  EXPECT_EQ(kit::ReadPixel(halves, 1, 1), 0xff000000u);

  kit::Pixmap pair = kit::CreatePixmap(2, 1, 0xff000000);
  kit::WritePixel(pair, 1, 0, 0xffc8c8c8);
  kit::Pixmap ramp = kit::ResizePixmap(pair, 8, 1);
  for (int x = 1; x < 8; ++x) EXPECT_GE(kit::ReadPixel(ramp, x, 0) & 0xff, kit::ReadPixel(ramp, x - 1, 0) & 0xff);
  EXPECT_EQ(kit::ReadPixel(ramp, 0, 0), 0xff000000u);
  EXPECT_EQ(kit::ReadPixel(ramp, 7, 0), 0xffc8c8c8u);
  const uint32_t middle = kit::ReadPixel(ramp, 4, 0) & 0xff;
  EXPECT_GT(middle, 0x20u);
  EXPECT_LT(middle, 0xa8u);

  EXPECT_EQ(kit::ResizePixmap(pair, 0, 5), nullptr);
  EXPECT_EQ(kit::ResizePixmap(nullptr, 5, 5), nullptr);
}

// ---------------------------------------------------------------- clock and random numbers

TEST(KitRandom, RandCoversBothBoundsInEitherOrder) {
  kit::SeedRnd(12345);
  struct Case {
    int lo, hi;
    std::set<int> values;
  } const cases[] = {{3, 5, {3, 4, 5}}, {5, 3, {3, 4, 5}}, {-2, 1, {-2, -1, 0, 1}}, {7, 7, {7}}, {0, 1, {0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << " to " << c.hi);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(kit::Rand(c.lo, c.hi));
    EXPECT_EQ(seen, c.values);
  }
}

TEST(KitRandom, SeedRndRepeatsTheSequence) {
  std::vector<int> first, second;
  kit::SeedRnd(42);
  for (int i = 0; i < 20; ++i) first.push_back(kit::Rand(1, 300));
  kit::SeedRnd(42);
  for (int i = 0; i < 20; ++i) second.push_back(kit::Rand(1, 300));
  EXPECT_EQ(first, second);
  kit::SeedRnd(43);
  std::vector<int> other;
  for (int i = 0; i < 20; ++i) other.push_back(kit::Rand(1, 300));
  EXPECT_NE(first, other);
}

TEST(KitRandom, StreamIsUniformWithinItsBoundsAndRepeatsAfterSeedRnd) {
  kit::SeedRnd(9);
  kit::RandStream a;
  std::vector<int> counts(301, 0);
  for (int i = 0; i < 60000; ++i) {
    const int v = a.Next(1, 300);
    ASSERT_TRUE(v >= 1 && v <= 300) << v;
    ++counts[v];
  }
  // 200 expected for each value; 7 standard deviations either way.
  EXPECT_GT(*std::min_element(counts.begin() + 1, counts.end()), 100);
  EXPECT_LT(*std::max_element(counts.begin() + 1, counts.end()), 300);
  std::set<int> small;
  for (int i = 0; i < 200; ++i) small.insert(a.Next(-1, 1));
  EXPECT_EQ(small, (std::set<int>{-1, 0, 1}));

  kit::SeedRnd(9);
  kit::RandStream b;
  kit::SeedRnd(9);
  kit::RandStream c;
  std::vector<int> from_b, from_c;
  for (int i = 0; i < 20; ++i) {
    from_b.push_back(b.Next(1, 300));
    from_c.push_back(c.Next(1, 300));
  }
  EXPECT_EQ(from_b, from_c);
}

TEST(KitClock, FrozenClockMovesOnlyByDelay) {
  kit::SetMilliSecsForTest(1000);
  EXPECT_EQ(kit::MilliSecs(), 1000);
  const auto start = std::chrono::steady_clock::now();
  kit::Delay(5000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));  // no real sleep
  EXPECT_EQ(kit::MilliSecs(), 6000);
  kit::Delay(-5);
  EXPECT_EQ(kit::MilliSecs(), 6000);

  kit::SetMilliSecsForTest(-1);
  const int before = kit::MilliSecs();
  kit::Delay(30);
  const int after = kit::MilliSecs();
  EXPECT_GE(after - before, 30);
  EXPECT_LT(after - before, 1000);
}

// How long this process has run, in milliseconds, from the kernel's records.
double process_age_ms() {
  std::ifstream stat_file("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;  // field 22: the start, in clock ticks after boot
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  return (uptime - std::stod(field) / sysconf(_SC_CLK_TCK)) * 1000;
}

// The game seeds its deals with the clock at start-up. A clock counting from the launch would
// read about the same there every time, and every launch would deal the same puzzle alike.
TEST(KitClock, DoesNotCountFromTheLaunch) {
  kit::SetMilliSecsForTest(-1);
  const double age = process_age_ms();
  ASSERT_GT(age, 0);
  EXPECT_GT(std::abs(kit::MilliSecs() - age), 5000.0) << "clock " << kit::MilliSecs() << ", age " << age;
}

// ---------------------------------------------------------------- lists

// The sanitizers bring an allocator of their own, which neither takes nor reports these settings.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// Large blocks keep memory of their own, given back when they are freed, also once one has been
// freed: the next, a little smaller, is not served from the common heap, where freed pictures
// would leave holes that a long game never gives back. (Blocks of several megabytes, so that no
// hole left by the tests before can hold them.)
TEST(KitMemory, LargeBlocksKeepMemoryOfTheirOwnAfterOneIsFreed) {
  kit::SeparateLargeBlocks();
  for (size_t megabytes : {24, 16}) {
    SCOPED_TRACE(megabytes);
    const size_t own_before = mallinfo2().hblkhd;
    void* block = std::malloc(megabytes << 20);
    ASSERT_NE(block, nullptr);
    static_cast<volatile char*>(block)[0] = 1;
    EXPECT_GE(mallinfo2().hblkhd, own_before + (megabytes << 20));
    std::free(block);
    EXPECT_EQ(mallinfo2().hblkhd, own_before);
  }
}
#endif

TEST(KitLists, SortListOrdersByUnsignedByteCodes) {
  std::vector<std::string> names = {"apple", "9995market1", "Zebra", "\xe9t\xe9", "1000", "app", "0000sorla", "zoo"};
  kit::SortList(names);
  EXPECT_EQ(names, (std::vector<std::string>{"0000sorla", "1000", "9995market1", "Zebra", "app", "apple", "zoo",
                                             "\xe9t\xe9"}));
}

// ---------------------------------------------------------------- sound

// A second of a quiet 440 Hz tone, 16-bit mono PCM.
void write_wav(const std::string& path) {
  const int rate = 22050;
  std::string samples;
  for (int i = 0; i < rate; ++i) {
    const int16_t v = int16_t((i * 440 * 2 / rate) % 2 ? 2000 : -2000);
    samples.append(reinterpret_cast<const char*>(&v), 2);
  }
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  const std::string wav = "RIFF" + u32(36 + samples.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                          u32(rate * 2) + u16(2) + u16(16) + "data" + u32(samples.size()) + samples;
  std::ofstream(path, std::ios::binary) << wav;
}

TEST_F(KitFiles, PlayedSoundsAreRecordedAndChannelsStopAndStayDistinct) {
  write_wav(path("tone.wav"));
  EXPECT_EQ(kit::LoadSound(path("missing.wav")), nullptr);
  kit::Sound tone = kit::LoadSound(path("tone.wav"));
  ASSERT_NE(tone, nullptr);
  kit::TakePlayedSounds();

  const kit::Channel first = kit::PlaySound(tone);
  ASSERT_NE(first, 0) << "the dummy audio driver should give a sound output";
  EXPECT_TRUE(kit::ChannelPlaying(first));
  kit::SetChannelVolume(first, 0.5f);
  kit::StopChannel(first);
  EXPECT_FALSE(kit::ChannelPlaying(first));

  // The mixer reuses the freed channel; the old handle must not see the new sound.
  const kit::Channel second = kit::PlaySound(tone);
  EXPECT_NE(second, first);
  EXPECT_TRUE(kit::ChannelPlaying(second));
  EXPECT_FALSE(kit::ChannelPlaying(first));
  kit::StopChannel(first);
  EXPECT_TRUE(kit::ChannelPlaying(second));
  kit::StopChannel(second);

  EXPECT_EQ(kit::TakePlayedSounds(), (std::vector<std::string>{"tone.wav", "tone.wav"}));
  EXPECT_TRUE(kit::TakePlayedSounds().empty());
  EXPECT_FALSE(kit::ChannelPlaying(0));
}

// The sound device is closed a second after the last sound ends, by the sounds' lengths or when
// they are stopped, and the next sound opens it again. The test's clock stands far beyond any
// real reading, so that what earlier tests played is long over on it.
TEST_F(KitFiles, SilentSoundDeviceClosesAndTheNextSoundOpensIt) {
  write_wav(path("tone.wav"));  // a second long
  kit::SetMilliSecsForTest(1 << 30);
  kit::Sound tone = kit::LoadSound(path("tone.wav"));
  ASSERT_NE(tone, nullptr);
  const kit::Channel first = kit::PlaySound(tone);
  ASSERT_NE(first, 0);
  EXPECT_TRUE(kit::SoundDeviceOpenForTest());
  kit::StopChannel(first);
  kit::Delay(1999);
  kit::PollEvent();
  EXPECT_TRUE(kit::SoundDeviceOpenForTest()) << "the tone's second and one more";
  kit::Delay(1);
  kit::PollEvent();
  EXPECT_FALSE(kit::SoundDeviceOpenForTest());
  EXPECT_FALSE(kit::ChannelPlaying(first));

  const kit::Channel second = kit::PlaySound(tone);
  ASSERT_NE(second, 0) << "the next sound opens the device again";
  EXPECT_TRUE(kit::SoundDeviceOpenForTest());
  EXPECT_TRUE(kit::ChannelPlaying(second));
  kit::Delay(2000);  // the test's clock runs ahead of the sound, which still plays
  kit::PollEvent();
  EXPECT_TRUE(kit::SoundDeviceOpenForTest()) << "not closed under a sound still playing";
  kit::StopChannel(second);
  kit::Delay(250);
  kit::PollEvent();
  EXPECT_FALSE(kit::SoundDeviceOpenForTest()) << "looked at again a moment later";
  kit::SetMilliSecsForTest(-1);
  kit::TakePlayedSounds();
}

TEST(KitSound, StoppedMusicLetsTheDeviceRestASecondLater) {
  const std::string music = fixture::data_folder() + "sounds/music.ogg";
  if (kit::FileType(music) != kit::FILETYPE_FILE) GTEST_SKIP() << "no data folder with " << music;
  kit::SetMilliSecsForTest((1 << 30) + 100000);
  kit::Sound sound = kit::LoadSound(music);
  ASSERT_NE(sound, nullptr);
  const kit::Channel channel = kit::PlaySound(sound);
  ASSERT_NE(channel, 0);
  kit::Delay(500);
  kit::StopChannel(channel);
  kit::Delay(999);
  kit::PollEvent();
  EXPECT_TRUE(kit::SoundDeviceOpenForTest());
  kit::Delay(1);
  kit::PollEvent();
  EXPECT_FALSE(kit::SoundDeviceOpenForTest()) << "a second after the stop, not after the music's minutes";
  kit::SetMilliSecsForTest(-1);
  kit::TakePlayedSounds();
}

TEST_F(KitFiles, ManySoundsAtOnceEachGetAChannel) {
  write_wav(path("tone.wav"));
  kit::Sound tone = kit::LoadSound(path("tone.wav"));
  ASSERT_NE(tone, nullptr);
  std::set<kit::Channel> channels;
  for (int i = 0; i < 40; ++i) channels.insert(kit::PlaySound(tone));
  EXPECT_EQ(channels.size(), 40u);
  EXPECT_EQ(channels.count(0), 0u);
  for (kit::Channel channel : channels) {
    EXPECT_TRUE(kit::ChannelPlaying(channel));
    kit::StopChannel(channel);
  }
  kit::TakePlayedSounds();
}

TEST(KitSound, OggMusicStreamsOnAChannelOfItsOwn) {
  const std::string music = fixture::data_folder() + "sounds/music.ogg";
  if (kit::FileType(music) != kit::FILETYPE_FILE) GTEST_SKIP() << "no data folder with " << music;
  kit::Sound sound = kit::LoadSound(music);
  ASSERT_NE(sound, nullptr);
  kit::TakePlayedSounds();
  const kit::Channel first = kit::PlaySound(sound);
  ASSERT_NE(first, 0);
  EXPECT_TRUE(kit::ChannelPlaying(first));
  kit::SetChannelVolume(first, 0.25f);
  const kit::Channel again = kit::PlaySound(sound);  // starting it again ends the first play
  EXPECT_NE(again, first);
  EXPECT_FALSE(kit::ChannelPlaying(first));
  EXPECT_TRUE(kit::ChannelPlaying(again));
  kit::StopChannel(again);
  EXPECT_FALSE(kit::ChannelPlaying(again));
  EXPECT_EQ(kit::TakePlayedSounds(), (std::vector<std::string>{"music.ogg", "music.ogg"}));
}

}  // namespace
