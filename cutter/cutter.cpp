// Cutting a photograph into a puzzle folder.
#include "cutter/cutter.h"

#include <cmath>
#include <new>

#include "cutter/edges.h"
#include "cutter/labels.h"
#include "cutter/photo_source.h"
#include "cutter/puzzle_folder.h"

namespace cut {

namespace {

// How far a grid is from what was asked: cells far from square, and a count far from the one
// wanted, both cost.
double grid_cost(int rows, int cols, int pieces, int width, int height) {
  double cell_shape = std::fabs(std::log((double(width) / cols) / (double(height) / rows)));
  double count = std::fabs(std::log(double(rows) * cols / pieces));
  return cell_shape + 2 * count;
}

bool check_piece_size(const Grid& grid, std::string& error) {
  if (grid.cell_w() >= kMinPieceSide && grid.cell_h() >= kMinPieceSide) return true;
  error = "the picture (" + std::to_string(int(grid.width)) + " x " + std::to_string(int(grid.height)) +
          " pixels on the table) is too small for " + std::to_string(grid.rows) + " x " + std::to_string(grid.cols) +
          " pieces: they would be under " + std::to_string(kMinPieceSide) + " pixels across";
  return false;
}

// The puzzle's name is the output folder's own; the names of the game's own files in the save
// folder are kept from puzzles, whose saved jigsaws would take their place.
bool check_puzzle_name(const std::string& out, std::string& error) {
  std::string name = out;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  name = name.substr(name.find_last_of('/') + 1);
  if (!game::reserved_name(name)) return true;
  error = "a puzzle cannot be named " + name +
          ": the game keeps that name for one of its own files beside the "
          "saved jigsaws; give the output folder another name";
  return false;
}

// How far the cut has come after each of its steps: the photograph read (and, unless the caller
// knows it already, read again for its fingerprint), the shapes, the pieces written.
constexpr double kPhotoRead = 0.55;
constexpr double kPhotoKnown = 0.65;
constexpr double kShapesDone = 0.7;

// Cuts the fitted picture into the temporary folder, with the record of what it was cut from.
bool cut_into(const std::string& dir, const kit::Pixmap& picture, const Grid& grid, const CutOptions& options,
              Rgb background, const game::cut_source& source, std::string& error) {
  EdgeSet edges = make_edges(grid, options.seed);
  LabelMap labels;
  if (!label_pixels(grid, edges, labels, error) || stop_requested(options.progress, kShapesDone, error)) return false;
  if (!write_puzzle(dir, picture, grid, labels, background, options.compression,
                    progress_part(options.progress, kShapesDone, 1), error)) {
    return false;
  }
  const std::string record = dir + "/" + game::kSourceFile;
  if (game::write_source(record, source)) return true;
  error = "cannot write " + record;
  return false;
}

}  // namespace

void choose_grid(int pieces, int width, int height, int& rows, int& cols) {
  double best = 0;
  rows = cols = 0;
  for (int r = 1; r <= kMaxPieces; r++) {
    for (int c = 1; r * c <= kMaxPieces; c++) {
      double cost = grid_cost(r, c, pieces, width, height);
      if (rows == 0 || cost < best) {
        best = cost;
        rows = r;
        cols = c;
      }
    }
  }
}

bool cut_puzzle(const CutOptions& options, std::string& summary, std::string& error) {
  if (!check_puzzle_name(options.out, error)) return false;
  kit::Pixmap photo =
      load_photo(options.photo, error, progress_part(options.progress, 0, kPhotoRead), options.most_shrink);
  if (!photo || stop_requested(options.progress, kPhotoRead, error)) return false;
  kit::Pixmap picture = fit_to_table(photo);
  photo = nullptr;  // the fitted picture is all the cut needs
  if (!picture) {
    error = "not enough memory for the photograph " + options.photo;
    return false;
  }
  game::cut_source source;
  if (options.source) {
    source = *options.source;
  } else if (!fingerprint_photo(options.photo, options.pieces, source,
                                progress_part(options.progress, kPhotoRead, kPhotoKnown), error)) {
    return false;
  }
  Grid grid;
  grid.width = picture->width;
  grid.height = picture->height;
  grid.rows = options.rows;
  grid.cols = options.cols;
  if (options.pieces != 0) choose_grid(options.pieces, picture->width, picture->height, grid.rows, grid.cols);
  if (!check_piece_size(grid, error)) return false;

  Rgb background = options.has_background ? options.background : table_colour(picture);
  lift_black(picture);
  if (stop_requested(options.progress, kPhotoKnown, error)) return false;
  std::string temp;
  if (!begin_output(options.out, options.photo, options.force, temp, error)) return false;
  bool made = false;
  try {
    made = cut_into(temp, picture, grid, options, background, source, error) &&
           !stop_requested(options.progress, 1, error) && finish_output(temp, options.out, options.photo, error);
  } catch (const std::bad_alloc&) {  // the game cuts in its own process and plays on
    error = "not enough memory to cut " + options.photo;
  }
  if (!made) {
    abandon_output(temp);
    return false;
  }
  summary = "cut " + options.photo + " into " + std::to_string(grid.rows) + " x " + std::to_string(grid.cols) + " = " +
            std::to_string(grid.rows * grid.cols) + " pieces in " + options.out;
  return true;
}

}  // namespace cut
