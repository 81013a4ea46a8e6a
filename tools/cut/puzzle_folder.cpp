// The puzzle folder: piece images, pieces.txt and the thumbnail, placed atomically.
#include "tools/cut/puzzle_folder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace cut {

namespace fs = std::filesystem;

namespace {

// Opaque black: the ground of each piece image, and the alpha forced onto every copied pixel.
constexpr uint32_t kBlack = 0xFF000000u;
// Pixels of black border added on each side of a piece's box.
constexpr int kMargin = 1;
// Compression level passed to kit::SavePixmapPNG for every file written here.
constexpr int kCompression = 5;

// Table position of the picture's top-left corner: centred on the table.
int table_left(const LabelMap& labels) { return (game::kTableWidth - labels.width) / 2; }
// With a table 600 high and a picture 560 high, the top is 20. Odd differences round down.
int table_top(const LabelMap& labels) { return (game::kTableHeight - labels.height) / 2; }

// The piece's pixels on black, and its home: the centre of the image as the game finds it, so
// that the image drawn there has its top-left corner exactly where it was cut from.
kit::Pixmap piece_image(const kit::Pixmap& picture, const LabelMap& labels, int piece, const Box& box,
                        int& home_x, int& home_y) {
  // box bounds are inclusive. For box.left 10 and box.right 29, the image starts at 9 and is 20 +
  // 2 = 22 wide, with the piece's pixels at columns 1 to 20.
  int left = box.left - kMargin, top = box.top - kMargin;
  int width = box.right - box.left + 1 + 2 * kMargin;
  int height = box.bottom - box.top + 1 + 2 * kMargin;
  kit::Pixmap image = kit::CreatePixmap(width, height, kBlack);
  // A failed allocation returns null, which save_png reports as a file it cannot write.
  if (!image) return nullptr;
  for (int y = box.top; y <= box.bottom; y++) {
    const int* owner = &labels.piece[size_t(y) * labels.width];
    const uint32_t* colour = &picture->pixels[size_t(y) * picture->width];
    uint32_t* out = &image->pixels[size_t(y - top) * width];
    for (int x = box.left; x <= box.right; x++) {
      // Only pixels labelled with this piece are copied. The rest of the box belongs to neighbours
      // and stays black.
      if (owner[x] == piece) out[x - left] = colour[x] | kBlack;
    }
  }
  // width / 2 is the centre as the game finds it. In the example above, that is table_left + 9 +
  // 11.
  home_x = table_left(labels) + left + width / 2;
  home_y = table_top(labels) + top + height / 2;
  return image;
}

bool save_png(const kit::Pixmap& image, const std::string& path, std::string& error) {
  if (!image || !kit::SavePixmapPNG(image, path, kCompression)) {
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
  // For out /a/puzzle, what "cutting" and pid 1234 this gives /a/.puzzle.cutting-1234. The name is
  // hidden, sits beside the target so the final rename stays in one folder, and differs between
  // processes.
  return out.parent_path() / ("." + out.filename().string() + "." + what + "-" + std::to_string(getpid()));
}

fs::path clean(const std::string& out) {
  std::error_code ec;
  // A trailing slash leaves an empty filename after normalising: "out/" becomes ".../out/". The
  // parent is then taken so the path names the folder itself, because beside needs a real
  // filename.
  fs::path path = fs::absolute(fs::path(out), ec).lexically_normal();
  if (path.filename().empty()) path = path.parent_path();
  return path;
}

}  // namespace

bool write_puzzle(const std::string& dir, const kit::Pixmap& picture, const Grid& grid,
                  const LabelMap& labels, Rgb background, std::string& error) {
  const int pieces = grid.rows * grid.cols;
  std::vector<Box> boxes = piece_boxes(labels, pieces);
  game::puzzle_cut cut;
  cut.rows = grid.rows;
  cut.cols = grid.cols;
  cut.cell_w = int(grid.cell_w());
  cut.cell_h = int(grid.cell_h());
  // Sized pieces + 1 because pieces are numbered from 1, and slot 0 stays 0. boxes is indexed by
  // the same numbers.
  cut.home_x.assign(pieces + 1, 0);
  cut.home_y.assign(pieces + 1, 0);
  // Stops at the first file that cannot be written and leaves dir partly filled, for the caller to
  // remove with abandon_output.
  for (int k = 1; k <= pieces; k++) {
    kit::Pixmap image = piece_image(picture, labels, k, boxes[k], cut.home_x[k], cut.home_y[k]);
    if (!save_png(image, dir + "/" + game::piece_file(k), error)) return false;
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
  return save_png(thumbnail(picture, background), dir + "/" + game::kThumbFile, error);
}

bool begin_output(const std::string& out, bool force, std::string& temp, std::string& error) {
  fs::path target = clean(out);
  std::error_code ec;
  // symlink_status looks at a link itself, so a symbolic link at out is refused as not a folder
  // even when it points at one.
  if (fs::exists(fs::symlink_status(target, ec))) {
    if (!fs::is_directory(fs::symlink_status(target, ec))) {
      error = target.string() + " exists and is not a folder";
      return false;
    }
    // With force, any existing folder passes here. Without force, only an empty one does.
    if (!force && !is_empty_folder(target)) {
      error = target.string() + " is not empty (use --force to replace it)";
      return false;
    }
  }
  fs::create_directories(target.parent_path(), ec);
  fs::path folder = beside(target, "cutting");
  // Clears a leftover of an earlier process that had the same id, so that create_directory below
  // makes a fresh folder.
  fs::remove_all(folder, ec);
  // create_directory returns false when the folder already exists, so an existing folder is never
  // reused.
  if (!fs::create_directory(folder, ec) || ec) {
    error = "cannot create a folder in " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  temp = folder.string();
  return true;
}

bool finish_output(const std::string& temp, const std::string& out, std::string& error) {
  fs::path target = clean(out);
  fs::path old = beside(target, "replaced");
  std::error_code ec;
  bool had_old = fs::exists(fs::symlink_status(target, ec));
  // An existing target is first renamed aside, because renaming the new folder onto a non-empty
  // folder would fail.
  if (had_old) {
    fs::remove_all(old, ec);
    fs::rename(target, old, ec);
    if (ec) {
      error = "cannot replace " + target.string() + ": " + ec.message();
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    error = "cannot put the puzzle at " + target.string() + ": " + ec.message();
    // Puts the old folder back after a failed move. Any error from this attempt is not reported.
    if (had_old) fs::rename(old, target, ec);
    return false;
  }
  // The earlier cut is deleted only after the new folder is in place.
  if (had_old) fs::remove_all(old, ec);
  return true;
}

void abandon_output(const std::string& temp) {
  std::error_code ec;
  // An empty temp means begin_output made no folder, so there is nothing to remove.
  if (!temp.empty()) fs::remove_all(temp, ec);
}

}  // namespace cut
