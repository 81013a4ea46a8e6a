#include "model/puzzle_loader.h"

#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "model/board.h"
#include "model/colour.h"
#include "model/puzzle_folders.h"
#include "model/puzzle_format.h"
#include "state/game_state.h"

namespace game {

namespace {

// A puzzle read from its folder but not yet on the board: everything is decoded first, so that a
// bad file leaves the board as it was.
struct loaded_puzzle {
  std::string dir;
  puzzle_cut cut;
  int total = 0;
  std::vector<piece_type> pieces;  // slots 1 to total
  int red = 0, grn = 0, blu = 0;   // table colour
};

// Why a picture of the puzzle folder could not be loaded: larger than any the game draws, or
// missing or unreadable.
std::string picture_problem(const std::string& path) {
  const kit::PictureLimit& limit = kit::kScreenPicture;
  int64_t width = 0, height = 0;
  if (kit::PictureSize(path, width, height) && width >= 1 && height >= 1 && !kit::PictureFits(width, height, limit)) {
    return path + " is too large: " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, and the game draws pictures of at most " + std::to_string(limit.width) + " x " +
           std::to_string(limit.height);
  }
  return "can't find " + path;
}

// The cut, and the table colour: the puzzle's own when pieces.txt gives one, else the kept colour
// when the player keeps one, else the game's.
bool read_pieces_file(loaded_puzzle& p, std::vector<std::string>& problems) {
  std::string problem;
  if (!read_cut(p.dir + "/" + kPiecesFile, p.cut, problem)) {
    problems.push_back(problem);
    return false;
  }
  p.total = p.cut.rows * p.cut.cols;
  p.red = gred;
  p.grn = green;
  p.blu = gblue;
  if (gbgd_save == 0) {
    p.red = 115;
    p.grn = 8;
    p.blu = 33;
  }
  if (p.cut.has_colour) {
    p.red = p.cut.red;
    p.grn = p.cut.green;
    p.blu = p.cut.blue;
  }
  return true;
}

// Decodes every piece picture once: its pixels give both the drawable image and the colour.
bool read_pieces(loaded_puzzle& p, std::vector<std::string>& problems) {
  p.pieces.assign(p.total + 1, piece_type{});
  for (int k = 1; k <= p.total; ++k) {
    const std::string path = p.dir + "/" + piece_file(k);
    const kit::Pixmap pixmap = kit::LoadPixmap(path);
    piece_type& pc = p.pieces[k];
    if (pixmap) {
      piece_colour(pc, pixmap);  // from the pixels as decoded, before the image masks them
      pc.img = kit::LoadImage(pixmap, kit::DEFAULTIMAGE);
    }
    if (!pc.img) {
      problems.push_back(picture_problem(path));
      return false;
    }
    kit::MidHandleImage(pc.img);
    pc.wd = kit::ImageWidth(pc.img);
    pc.ht = kit::ImageHeight(pc.img);
  }
  return true;
}

// Puts the decoded puzzle on the board, each piece with its neighbours and border flag, loose
// and on show. Positions, turns and boxes are left for the deal.
void commit(const loaded_puzzle& p) {
  gjigsaw_dir = p.dir;
  gnr = p.cut.rows;
  gnc = p.cut.cols;
  gtot = p.total;
  for (int r = 1; r <= gnr; ++r) {
    for (int c = 1; c <= gnc; ++c) {
      const int k = num(r, c);
      const piece_type& from = p.pieces[k];
      piece_type& to = gpiece[k];
      to.img = from.img;
      to.x0 = p.cut.home_x[k];
      to.y0 = p.cut.home_y[k];
      to.wd = from.wd;
      to.ht = from.ht;
      to.r = from.r;
      to.g = from.g;
      to.b = from.b;
      to.intensity = from.intensity;
      to.complexity = from.complexity;
      to.n = num(r - 1, c);
      to.e = num(r, c + 1);
      to.w = num(r, c - 1);
      to.s = num(r + 1, c);
      to.edge = on_border(r, c);
      to.gp = 0;
      to.visible = 1;
      gz[k] = k;
    }
  }
  // Records past the new total keep what a larger puzzle dealt before left in them, but not its
  // pictures: nothing looks at them, and a long game would otherwise hold on to their memory.
  for (int k = p.total + 1; k <= kMaxPieces; ++k) gpiece[k].img.reset();
  gred = p.red;
  green = p.grn;
  gblue = p.blu;
}

// Whether every pixel of the rectangle (x1, y1) to (x2, y2), corners included, is the opaque
// colour 0xRRGGBB.
bool all_of_colour(const kit::Pixmap& pixmap, int x1, int y1, int x2, int y2, uint32_t rgb) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (kit::ReadPixel(pixmap, x, y) != (0xFF000000u | rgb)) return false;
    }
  }
  return true;
}

// The letterbox bars of a thumbnail: the rows and columns at its edges that hold nothing but the
// table colour it was cut for, around a picture of another shape. They are made transparent, so
// that the preview shows them in the table's colour of the moment (the swatch changes it, and a
// kept colour replaces the puzzle's), drawn beneath it.
void clear_bars(kit::Pixmap& pixmap, uint32_t rgb) {
  const int w = kit::PixmapWidth(pixmap), h = kit::PixmapHeight(pixmap);
  int top = 0, bottom = h - 1, left = 0, right = w - 1;
  while (top <= bottom && all_of_colour(pixmap, 0, top, w - 1, top, rgb)) ++top;
  while (bottom >= top && all_of_colour(pixmap, 0, bottom, w - 1, bottom, rgb)) --bottom;
  while (left <= right && all_of_colour(pixmap, left, top, left, bottom, rgb)) ++left;
  while (right >= left && all_of_colour(pixmap, right, top, right, bottom, rgb)) --right;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool bar = y < top || y > bottom || x < left || x > right;
      if (bar) kit::WritePixel(pixmap, x, y, rgb);  // alpha 0
    }
  }
}

// The preview picture, hidden at (10, 10); a puzzle without one simply has none.
void load_preview(const std::string& dir, const puzzle_cut& cut, std::vector<std::string>& problems) {
  const std::string path = dir + "/" + kThumbFile;
  kit::Pixmap pixmap = kit::LoadPixmap(path);
  if (pixmap && cut.has_colour)
    clear_bars(pixmap, uint32_t(cut.red) << 16 | uint32_t(cut.green) << 8 | uint32_t(cut.blue));
  gpic_img = kit::LoadImage(pixmap, 0);
  gpic_visible = 0;
  gpic_w = gpic_img ? kit::ImageWidth(gpic_img) : 0;
  gpic_h = gpic_img ? kit::ImageHeight(gpic_img) : 0;
  if (!gpic_img) problems.push_back(picture_problem(path));
  gpic_x = gpic_y = 10;
  gpic_dx = gpic_dy = 0;
  gpic_carrying = 0;
}

// Reads the folder and, only when every part of it could be read, puts it on the board.
bool load_folder(const std::string& name, std::vector<std::string>& problems) {
  loaded_puzzle p;
  p.dir = puzzle_dir(name);
  if (!read_pieces_file(p, problems) || !read_pieces(p, problems)) return false;
  commit(p);
  load_preview(p.dir, p.cut, problems);
  gp_curr = 0;
  return true;
}

}  // namespace

bool load_puzzle(const std::string& name, std::vector<std::string>& problems) {
  const bool had_puzzle = gtot > 0;
  if (load_folder(name, problems)) return true;
  if (had_puzzle) {
    gname = kit::StripDir(gjigsaw_dir);
    return false;
  }
  if (name != kDefaultPuzzle && load_folder(kDefaultPuzzle, problems)) {
    gname = kDefaultPuzzle;
    return false;
  }
  gname.clear();
  gjigsaw_dir.clear();
  return false;
}

}  // namespace game
