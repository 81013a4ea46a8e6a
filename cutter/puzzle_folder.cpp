// The puzzle folder: piece images, pieces.txt and the thumbnail, placed atomically.
#include "cutter/puzzle_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "cutter/rim.h"

namespace cut {

namespace fs = std::filesystem;

std::atomic<int> gstop_signal = 0;
static_assert(std::atomic<int>::is_always_lock_free);

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr int kMargin = 1;

// Table position of the picture's top-left corner: centred on the table.
int table_left(const LabelMap& labels) { return (game::kTableWidth - labels.width) / 2; }
int table_top(const LabelMap& labels) { return (game::kTableHeight - labels.height) / 2; }

// The piece's pixels on black, with the rim along its outline, and its home: the centre of the image as the game finds
// it, so that the image drawn there has its top-left corner exactly where it was cut from.
kit::Pixmap piece_image(const kit::Pixmap& picture, const LabelMap& labels, int piece, const Box& box, int& home_x,
                        int& home_y) {
  int left = box.left - kMargin, top = box.top - kMargin;
  int width = box.right - box.left + 1 + 2 * kMargin;
  int height = box.bottom - box.top + 1 + 2 * kMargin;
  kit::Pixmap image = kit::CreatePixmap(width, height, kBlack);
  if (!image) return nullptr;
  for (int y = box.top; y <= box.bottom; y++) {
    const int* owner = &labels.piece[size_t(y) * labels.width];
    const uint32_t* colour = &picture->pixels[size_t(y) * picture->width];
    uint32_t* out = &image->pixels[size_t(y - top) * width];
    for (int x = box.left; x <= box.right; x++) {
      if (owner[x] == piece) out[x - left] = rim_colour(colour[x] | kBlack, rim_depth(labels, x, y));
    }
  }
  home_x = table_left(labels) + left + width / 2;
  home_y = table_top(labels) + top + height / 2;
  return image;
}

bool save_png(const kit::Pixmap& image, const std::string& path, int compression, std::string& error) {
  if (!image || !kit::SavePixmapPNG(image, path, compression)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool is_empty_folder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec) && fs::is_empty(path, ec) && !ec;
}

// A folder name beside out that no other cutter run uses.
fs::path beside(const fs::path& out, const std::string& what) {
  return out.parent_path() / ("." + out.filename().string() + "." + what + "-" + std::to_string(getpid()));
}

fs::path clean(const std::string& out) {
  std::error_code ec;
  fs::path path = fs::absolute(fs::path(out), ec).lexically_normal();
  if (path.filename().empty()) path = path.parent_path();
  return path;
}

bool all_digits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The name of a file a finished cut holds: pieces.txt, tn.png, source.txt, or a piece's picture.
bool finished_file_name(const std::string& name) {
  if (name == game::kPiecesFile || name == game::kThumbFile || name == game::kSourceFile) return true;
  const std::string number = name.substr(0, name.find('.'));
  if (!all_digits(number) || number.size() > 3) return false;
  const int k = std::stoi(number);
  return k >= 1 && k <= game::kMaxPieces && name == game::piece_file(k);
}

// Takes a ".DIGITS" ending off the name; false when it has none.
bool strip_number(std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || !all_digits(name.substr(dot + 1))) return false;
  name.resize(dot);
  return true;
}

// Every work folder a cut makes holds this file, written into it before anything else, so that a
// work folder left behind is known for the cut's own: a folder without it, whatever its name, is
// never emptied.
constexpr char kStampFile[] = ".kovrune-cut-work";
constexpr char kStampText[] = "a work folder of kovrune-cut\n";

// A name a cut writes: a finished file's, the stamp, or one while the kit writes it
// (".PID.SERIAL.part", or "1.png.PID.SERIAL.part" as earlier versions named them).
bool cut_file_name(std::string name) {
  if (finished_file_name(name) || name == kStampFile) return true;
  if (!name.ends_with(".part")) return false;
  name.resize(name.size() - 5);
  return strip_number(name) && strip_number(name) && (name.empty() || finished_file_name(name));
}

bool is_plain_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(path, ec));
}

// Writes the stamp into the folder; false with the reason when it cannot.
bool write_stamp(const fs::path& folder, std::string& why) {
  const std::string path = (folder / kStampFile).string();
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  size_t done = 0;
  while (fd >= 0 && done < sizeof kStampText - 1) {
    const ssize_t n = write(fd, kStampText + done, sizeof kStampText - 1 - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  bool ok = done == sizeof kStampText - 1;
  if (!ok) why = std::strerror(errno);
  if (fd >= 0 && close(fd) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  return ok;
}

// The folder's stamp opened for reading, when it is one: a plain file, not a link (a link to a
// stamp elsewhere is no stamp), with the stamp's text; -1 otherwise. Opening never waits on
// anything else put in its place.
int open_stamp(const fs::path& folder) {
  const int fd = open((folder / kStampFile).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  char text[sizeof kStampText] = {};
  const bool plain = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  const ssize_t n = plain ? pread(fd, text, sizeof text, 0) : -1;
  if (n == ssize_t(sizeof kStampText - 1) && std::memcmp(text, kStampText, size_t(n)) == 0) return fd;
  close(fd);
  return -1;
}

// The locks this program holds on the stamps of its work folders, by folder. A work folder is live
// while its cut holds the lock on its stamp (flock), which every program that shares the folder
// sees, whatever its process numbers mean.
std::mutex glocks_mutex;
std::map<std::string, int> glocks;

// The stamp of the folder opened and locked; -1 when there is no stamp. The lock lasts until the
// descriptor is closed. A file system without locks leaves it unlocked: the lock of a stale folder
// cannot be taken there either, so no cut removes another's.
int lock_stamp(const fs::path& folder) {
  const int fd = open_stamp(folder);
  if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

// Locks the stamp of the cut's work folder for as long as the cut works in it
// (release_work_folder).
void hold_work_folder(const std::string& folder) {
  const int fd = lock_stamp(folder);
  if (fd < 0) return;
  const std::lock_guard<std::mutex> lock(glocks_mutex);
  glocks[folder] = fd;
}

void release_work_folder(const std::string& folder) {
  const std::lock_guard<std::mutex> lock(glocks_mutex);
  const auto held = glocks.find(folder);
  if (held == glocks.end()) return;
  close(held->second);
  glocks.erase(held);
}

// Whether every entry of the folder is a plain file that a cut writes. foreign names the first
// that is not (a link and a subfolder never are).
bool only_cut_files(const fs::path& folder, std::string& foreign) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!cut_file_name(name) || !is_plain_file(it->path())) {
      foreign = name;
      return false;
    }
  }
  if (ec) foreign = "entries that cannot be listed (" + ec.message() + ")";
  return !ec;
}

// Whether path is folder or lies somewhere inside it, links resolved.
bool holds(const fs::path& folder, const fs::path& path) {
  std::error_code ec;
  const fs::path outer = fs::canonical(folder, ec);
  if (ec) return false;
  const fs::path inner = fs::weakly_canonical(path, ec);
  if (ec) return false;
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// Why the folder at target may not be written, "" when it may: it is missing or empty, or, with
// force, a puzzle folder that a cut made. A folder that holds the photograph never may.
std::string refusal(const fs::path& target, const fs::path& photo, bool force) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(target, ec);
  if (!fs::exists(status)) return "";
  if (!fs::is_directory(status)) return target.string() + " exists and is not a folder";
  if (holds(target, photo))
    return target.string() + " holds the photograph being cut; nothing was replaced (choose another output folder)";
  if (is_empty_folder(target)) return "";
  if (!force)
    return target.string() + " is not empty (--force replaces it if it is a puzzle folder made by kovrune-cut)";
  const std::string only = "; --force only replaces a puzzle folder made by kovrune-cut, so nothing was replaced";
  std::string foreign;
  if (!only_cut_files(target, foreign))
    return target.string() + " holds " + foreign + ", which a cut does not write" + only;
  if (!is_plain_file(target / game::kPiecesFile)) return target.string() + " has no " + game::kPiecesFile + only;
  return "";
}

// Removes a folder that a cut wrote: its cut files one by one, then the folder itself, which is
// left in place if it holds anything else. True when it is gone.
bool remove_cut_folder(const fs::path& folder) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (cut_file_name(it->path().filename().string()) && is_plain_file(it->path())) files.push_back(it->path());
  }
  for (const fs::path& file : files) fs::remove(file, ec);
  fs::remove(folder, ec);  // only an empty folder is removed
  return !fs::exists(fs::symlink_status(folder, ec));
}

// Whether the name is one of a cut's work folders (".NAME.cutting-PID" or ".NAME.replaced-PID").
bool work_folder_name(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return false;
  for (const char* what : {".cutting-", ".replaced-"}) {
    const size_t at = name.rfind(what);
    if (at == std::string::npos || at == 0) continue;
    const std::string number = name.substr(at + std::strlen(what));
    return all_digits(number) && number.size() <= 9;
  }
  return false;
}

}  // namespace

void remove_stale_work_folders(const std::string& parent) {
  std::error_code ec;
  std::vector<fs::path> candidates;
  for (fs::directory_iterator it(parent, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (work_folder_name(it->path().filename().string()) && fs::is_directory(fs::symlink_status(it->path(), ec)))
      candidates.push_back(it->path());
  }
  for (const fs::path& folder : candidates) {
    const int stamp = open_stamp(folder);
    if (stamp < 0) continue;
    if (flock(stamp, LOCK_EX | LOCK_NB) == 0) remove_cut_folder(folder);  // held while it goes
    close(stamp);
  }
}

namespace {}  // namespace

bool write_puzzle(const std::string& dir, const kit::Pixmap& picture, const Grid& grid, const LabelMap& labels,
                  Rgb background, int compression, const Progress& progress, std::string& error) {
  const int pieces = grid.rows * grid.cols;
  std::vector<Box> boxes = piece_boxes(labels, pieces);
  game::puzzle_cut cut;
  cut.rows = grid.rows;
  cut.cols = grid.cols;
  cut.cell_w = int(grid.cell_w());
  cut.cell_h = int(grid.cell_h());
  cut.home_x.assign(pieces + 1, 0);
  cut.home_y.assign(pieces + 1, 0);
  for (int k = 1; k <= pieces; k++) {
    if (stop_requested(progress, double(k - 1) / pieces, error)) return false;
    kit::Pixmap image = piece_image(picture, labels, k, boxes[k], cut.home_x[k], cut.home_y[k]);
    if (!save_png(image, dir + "/" + game::piece_file(k), compression, error)) return false;
  }
  cut.has_colour = true;
  cut.red = background.r;
  cut.green = background.g;
  cut.blue = background.b;
  const std::string cut_file = dir + "/" + game::kPiecesFile;
  if (!game::write_cut(cut_file, cut)) {
    error = "cannot write " + cut_file;
    return false;
  }
  return save_png(thumbnail(picture, background), dir + "/" + game::kThumbFile, compression, error);
}

bool begin_output(const std::string& out, const std::string& photo, bool force, std::string& temp, std::string& error) {
  fs::path target = clean(out);
  error = refusal(target, photo, force);
  if (!error.empty()) return false;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    error = "cannot make the folder " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  remove_stale_work_folders(target.parent_path().string());
  fs::path folder = beside(target, "cutting");
  if (!fs::create_directory(folder, ec) || ec) {
    error = "cannot create a folder in " + target.parent_path().string() + (ec ? ": " + ec.message() : "");
    return false;
  }
  std::string why;
  if (!write_stamp(folder, why)) {
    error = "cannot write in " + target.parent_path().string() + ": " + why;
    remove_cut_folder(folder);
    return false;
  }
  temp = folder.string();
  hold_work_folder(temp);
  return true;
}

bool finish_output(const std::string& temp, const std::string& out, const std::string& photo, std::string& error) {
  fs::path target = clean(out);
  error = refusal(target, photo, true);
  if (!error.empty()) return false;
  fs::path old = beside(target, "replaced");
  std::error_code ec;
  bool had_old = fs::exists(fs::symlink_status(target, ec));
  int old_lock = -1;
  if (had_old) {
    // Stamped and locked first, so that a cut killed after the rename leaves a folder known for
    // its own, and no other cut takes it for a stale one meanwhile.
    std::string why;
    if (!write_stamp(target, why)) {
      error = "cannot replace " + target.string() + ": " + why;
      fs::remove(target / kStampFile, ec);
      return false;
    }
    old_lock = lock_stamp(target);
    fs::rename(target, old, ec);
    if (ec) {
      error = "cannot replace " + target.string() + ": " + ec.message();
      fs::remove(target / kStampFile, ec);
      if (old_lock >= 0) close(old_lock);
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    error = "cannot put the puzzle at " + target.string() + ": " + ec.message();
    if (had_old) fs::rename(old, target, ec);
    fs::remove(target / kStampFile, ec);
    if (old_lock >= 0) close(old_lock);
    return false;
  }
  fs::remove(target / kStampFile, ec);  // the puzzle is no work folder now
  release_work_folder(temp);
  const bool old_gone = !had_old || remove_cut_folder(old);
  if (old_lock >= 0) close(old_lock);
  if (!old_gone) {
    error = "the puzzle is at " + target.string() + ", but the folder it replaced is left at " + old.string() +
            ": something other than a cut's files was put in it meanwhile";
    return false;
  }
  return true;
}

bool stop_requested(const Progress& progress, double done, std::string& error) {
  if (gstop_signal == 0 && (!progress || progress(done))) return false;
  error = "interrupted; nothing was written";
  return true;
}

void abandon_output(const std::string& temp) {
  if (temp.empty()) return;
  remove_cut_folder(temp);
  release_work_folder(temp);
}

}  // namespace cut
