#include "model/puzzle_loader.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "app/error_screen.h"
#include "app/preferences.h"
#include "app/startup.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/colour.h"

namespace game {

namespace {

// Home positions beyond this many pixels from the origin are refused, so that the offsets and
// positions worked out from them always fit an int.
constexpr int kMaxHome = 1000000;

// A puzzle read from its folder but not yet on the board: everything is decoded first, so that a
// bad file leaves the board as it was.
struct loaded_puzzle {
  std::string dir;
  int rows = 0, cols = 0, total = 0;
  std::vector<piece_type> pieces;  // slots 1 to total
  int red = 0, grn = 0, blu = 0;   // table colour
};

int clamp_colour(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

bool refuse(const loaded_puzzle& p, const std::string& why) {
  error_exit("Bad puzzle " + p.dir + ": " + why);
  return false;
}

// Reads pieces.txt: the grid, the homes and the table colour.
bool read_cut(loaded_puzzle& p) {
  const std::string path = p.dir + "/pieces.txt";
  const kit::Stream file = kit::ReadFile(path);
  if (!file) {
    error_exit("can't find " + path);
    return false;
  }
  p.rows = read_value(file);
  p.cols = read_value(file);
  const int64_t count = static_cast<int64_t>(p.rows) * p.cols;
  if (p.rows <= 0 || p.cols <= 0 || count > kMaxPieces) {
    kit::CloseFile(file);
    return refuse(p, std::to_string(p.rows) + " rows x " + std::to_string(p.cols) + " columns");
  }
  p.total = static_cast<int>(count);
  kit::ReadLine(file);
  kit::ReadLine(file);
  p.pieces.assign(p.total + 1, piece_type{});
  for (int k = 1; k <= p.total; ++k) {
    piece_type& pc = p.pieces[k];
    pc.x0 = read_value(file);
    pc.y0 = read_value(file);
    if (pc.x0 < -kMaxHome || pc.x0 > kMaxHome || pc.y0 < -kMaxHome || pc.y0 > kMaxHome) {
      kit::CloseFile(file);
      return refuse(p, "piece " + std::to_string(k) + " has its home at " + std::to_string(pc.x0) +
                           ", " + std::to_string(pc.y0));
    }
  }
  p.red = gred;
  p.grn = green;
  p.blu = gblue;
  if (gbgd_save == 0) {
    p.red = 115;
    p.grn = 8;
    p.blu = 33;
  }
  if (!kit::Eof(file)) {
    p.red = clamp_colour(read_value(file));
    p.grn = clamp_colour(read_value(file));
    p.blu = clamp_colour(read_value(file));
  }
  kit::CloseFile(file);
  return true;
}

// Decodes every piece picture once: its pixels give both the drawable image and the colour.
bool read_pieces(loaded_puzzle& p) {
  for (int k = 1; k <= p.total; ++k) {
    const std::string path = p.dir + "/" + std::to_string(k) + ".png";
    const kit::Pixmap pixmap = kit::LoadPixmap(path);
    piece_type& pc = p.pieces[k];
    if (pixmap) {
      piece_colour(pc, pixmap);  // from the pixels as decoded, before the image masks them
      pc.img = kit::LoadImage(pixmap, kit::DEFAULTIMAGE);
    }
    if (!pc.img) {
      error_exit("can't find " + path);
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
  gnr = p.rows;
  gnc = p.cols;
  gtot = p.total;
  for (int r = 1; r <= gnr; ++r) {
    for (int c = 1; c <= gnc; ++c) {
      const int k = num(r, c);
      const piece_type& from = p.pieces[k];
      piece_type& to = gpiece[k];
      to.img = from.img;
      to.x0 = from.x0;
      to.y0 = from.y0;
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
  gred = p.red;
  green = p.grn;
  gblue = p.blu;
}

// The preview picture, hidden at (10, 10); a puzzle without one simply has none.
void load_preview(const std::string& dir) {
  const std::string path = dir + "/tn.png";
  gpic_img = kit::LoadImage(path, 0);
  gpic_visible = 0;
  gpic_w = gpic_img ? kit::ImageWidth(gpic_img) : 0;
  gpic_h = gpic_img ? kit::ImageHeight(gpic_img) : 0;
  if (!gpic_img) error_exit("can't find " + path);
  gpic_x = gpic_y = 10;
  gpic_dx = gpic_dy = 0;
  gpic_carrying = 0;
}

// Reads the folder and, only when every part of it could be read, puts it on the board.
bool load_folder(const std::string& name) {
  loaded_puzzle p;
  p.dir = gnew + "jigsaws/" + name;
  if (!read_cut(p) || !read_pieces(p)) return false;
  commit(p);
  load_preview(p.dir);
  gp_curr = 0;
  return true;
}

}  // namespace

bool load_fixed(const std::string& name) {
  const bool had_puzzle = gtot > 0;
  if (load_folder(name)) return true;
  if (had_puzzle) {
    gname = kit::StripDir(gjigsaw_dir);
    return false;
  }
  if (name != kDefaultPuzzle && load_folder(kDefaultPuzzle)) {
    gname = kDefaultPuzzle;
    return false;
  }
  gname.clear();
  gjigsaw_dir.clear();
  return false;
}

int line_value(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\v' || line[i] == '\f' ||
                             line[i] == '\r' || line[i] == '\n')) {
    ++i;
  }
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
    negative = line[i] == '-';
    ++i;
  }
  const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
  int64_t value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i] - '0');
    if (value > limit) value = limit;
  }
  return static_cast<int>(negative ? -value : value);
}

int read_value(const kit::Stream& file) { return line_value(kit::ReadLine(file)); }

}  // namespace game
