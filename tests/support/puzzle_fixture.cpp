/*
 * Builds temporary puzzle folders in the layout the game's loader reads, and points the game's
 * folder globals at them. A Library makes a unique root with mkdtemp and records the previous
 * gdata, gsave_dir and gown. Its destructor deletes the tree and restores them, so nested
 * Libraries leave the globals as they were when destroyed in reverse order. add_puzzle works out
 * each home with home_x, home_y and the step rule, so tests can use the same functions to predict
 * where pieces sit. It then writes one PNG per piece and a CR LF text file of numbers.
 */
#include "puzzle_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/startup.h"
#include "boxes/box_lists.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "model/dealing.h"
#include "model/puzzle_format.h"
#include "screens/library.h"
#include "shell/resources.h"
#include "state/game_state.h"
#include "table_data.h"

namespace fixture {

namespace {

// With the default 20 × 16 pieces and margin 0 the steps are 20 and 16; a margin of 2 would make
// them 16 and 12.
int step_x(const PuzzleShape& shape) { return shape.step_x != 0 ? shape.step_x : shape.piece_w - 2 * shape.margin; }

int step_y(const PuzzleShape& shape) { return shape.step_y != 0 ? shape.step_y : shape.piece_h - 2 * shape.margin; }

void save_png(const kit::Pixmap& pixmap, const std::string& path) {
  // A failed write throws, so no test goes on to load a puzzle with a piece picture missing.
  if (!kit::SavePixmapPNG(pixmap, path, 5)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// Homes run row by row. With 3 columns and the default steps, piece 5 has (5 - 1) % 3 = 1 and (5 -
// 1) / 3 = 1, which puts it at (120, 116).
int home_x(const PuzzleShape& shape, int k) { return shape.origin_x + (k - 1) % shape.cols * step_x(shape); }

int home_y(const PuzzleShape& shape, int k) { return shape.origin_y + (k - 1) / shape.cols * step_y(shape); }

uint32_t default_colour(int k) {
  // Each channel falls between 40 and 239, so no piece is black like the margin. For piece 1: r =
  // 77, g = 131, b = 93, giving 0x4D835D.
  const uint32_t r = 40 + (k * 37) % 200;
  const uint32_t g = 40 + (k * 91) % 200;
  const uint32_t b = 40 + (k * 53) % 200;
  return r << 16 | g << 8 | b;
}

kit::Pixmap solid_picture(int w, int h, uint32_t rgb, int margin) {
  // The whole picture starts opaque black, and only the inner rectangle is painted. If twice the
  // margin reaches w or h, the picture stays all black.
  kit::Pixmap pixmap = kit::CreatePixmap(w, h, 0xFF000000u);
  for (int y = margin; y < h - margin; ++y) {
    for (int x = margin; x < w - margin; ++x) kit::WritePixel(pixmap, x, y, 0xFF000000u | rgb);
  }
  return pixmap;
}

void write_lines(const std::string& path, const std::vector<std::string>& lines) {
  // Binary mode writes "\r\n" unchanged on every platform, and trunc replaces any earlier file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  for (const std::string& line : lines) out << line << "\r\n";
}

Library::Library(data_links links) : old_gdata_(game::gdata), old_save_dir_(game::gsave_dir), old_gown_(game::gown) {
  // mkdtemp replaces the trailing XXXXXX in place, which needs the writable buffer that
  // std::string::data gives.
  std::string pattern = (std::filesystem::temp_directory_path() / "kovrune_test_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  root_ = pattern + "/";
  std::filesystem::create_directory(root_ + "jigsaws");
  std::filesystem::create_directory(save_dir());
  if (links == data_links::linked) link_data_beside(root_);
  game::gdata = root_;
  game::gsave_dir = save_dir();
  game::gown = own_dir();
}

Library::~Library() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(root_, ignored);
  game::gdata = old_gdata_;
  game::gsave_dir = old_save_dir_;
  game::gown = old_gown_;
}

std::string Library::add_puzzle(const std::string& name, const PuzzleShape& shape) {
  const std::string dir = puzzle_dir(name);
  std::filesystem::create_directories(dir);
  const int total = shape.rows * shape.cols;
  // The file holds rows, cols, step x and step y, then an x and y line for each piece. For the
  // default 2 × 3 shape this is 2, 3, 20, 16, then 100 100, 120 100, 140 100, 100 116, and so on.
  std::vector<std::string> lines = {std::to_string(shape.rows), std::to_string(shape.cols),
                                    std::to_string(step_x(shape)), std::to_string(step_y(shape))};
  for (int k = 1; k <= total; ++k) {
    lines.push_back(std::to_string(home_x(shape, k)));
    lines.push_back(std::to_string(home_y(shape, k)));
    // rgb is used only for the solid picture, so colour has no effect when picture is given.
    const uint32_t rgb = shape.colour ? shape.colour(k) : default_colour(k);
    const kit::Pixmap picture =
        shape.picture ? shape.picture(k) : solid_picture(shape.piece_w, shape.piece_h, rgb, shape.margin);
    save_png(picture, dir + "/" + game::piece_file(k));
  }
  // Written line by line rather than through the game's own writer, so that a shape may hold
  // what the writer never would (a partial colour, say) and the reader is tested on it.
  for (int value : shape.table_colour) lines.push_back(std::to_string(value));
  write_lines(dir + "/" + game::kPiecesFile, lines);
  // The thumbnail is the same 66 × 50 grey whatever the shape.
  if (shape.thumbnail) save_png(solid_picture(66, 50, 0x808080), dir + "/" + game::kThumbFile);
  return dir;
}

void Library::add_saved(const std::string& name) {
  save_png(solid_picture(66, 50, 0x406080), save_dir() + name + ".png");
  write_lines(save_dir() + name + ".txt", {});
}

void reset_board() {
  game::board_at_launch();
  game::box_contents_at_launch();
  game::loose_list_at_launch();
  game::library_at_launch();
}

void open_display() {
  // Checking GraphicsOpen first lets every test call this and share one display.
  if (!kit::GraphicsOpen()) kit::Graphics(800, 600);
}

bool load_test_fonts() {
  const std::string game_font = data_folder() + "fonts/Tahoma.ttf";
  // The system font path is the fallback when the data folder has no Tahoma.ttf.
  const std::string path =
      std::filesystem::exists(game_font) ? game_font : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  game::gfont1 = kit::LoadImageFont(path, 22);
  game::gfont2 = kit::LoadImageFont(path, 14);
  return game::gfont1 && game::gfont2;
}

}  // namespace fixture
