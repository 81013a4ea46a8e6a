// The confirmation pop-ups: a question, a green yes button inside the area the game answers
// clicks in, and a red no button elsewhere (any click outside the yes area says no).
#include <vector>

#include "canvas.h"
#include "lettering.h"
#include "picture_files.h"
#include "pictures.h"
#include "screens/screen_geometry.h"
#include "widgets.h"

namespace paint {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 130;

struct Popup {
  std::string file;
  std::string question;
  std::string detail;
};

// The standard pop-up: the yes button two pixels inside the yes area, the no button beside it.
kit::Pixmap draw_question(const Popup& popup) {
  kit::Pixmap canvas = new_canvas(kWidth, kHeight, kNavy);
  panel(canvas);
  std::vector<Line> lines;
  piece_emblem(canvas, 56, 65, 32, kGold);
  const float centre = 245;  // middle of the two buttons
  // Without a detail the band is left plain for the lines the game writes there, and the question
  // stands higher to leave it room for two.
  const bool game_lines = popup.detail.empty();
  const int q = fitting_size(popup.question, Face::Bold, game_lines ? 17 : 19, 14, 280);
  lines.push_back({popup.question, centre, game_lines ? 6.0f : 14.0f, Face::Bold, q, kGold, Align::Centre, true});
  if (!game_lines) {
    const int d = fitting_size(popup.detail, Face::Regular, 14, 11, 280);
    lines.push_back({popup.detail, centre, 42, Face::Regular, d, kCream, Align::Centre, false});
  }
  constexpr geometry::area yes = geometry::kPopupYes;
  button(canvas, lines, yes.x1 + 2, yes.y1 + 2, yes.x2 - yes.x1 - 3, yes.y2 - yes.y1 - 3, yes_look(), "Yes", 16);
  button(canvas, lines, yes.x2 + 14, yes.y1 + 2, yes.x2 - yes.x1 - 3, yes.y2 - yes.y1 - 3, no_look(), "No", 16);
  lines.push_back({"Y is yes, any other key no", centre, 106, Face::Regular, 11, kSoft, Align::Centre, false});
  return letter(canvas, lines);
}

// The quit pop-up: its yes area stands higher, so the buttons do and the question sits above them.
kit::Pixmap draw_quit() {
  kit::Pixmap canvas = new_canvas(kWidth, kHeight, kNavy);
  panel(canvas);
  std::vector<Line> lines;
  piece_emblem(canvas, 56, 65, 32, kNoTop);
  const float centre = 236;
  lines.push_back({"Quit the game?", centre, 8, Face::Bold, 17, kGold, Align::Centre, true});
  constexpr geometry::area yes = geometry::kQuitYes;
  button(canvas, lines, yes.x1 + 2, yes.y1 + 5, yes.x2 - yes.x1 - 3, yes.y2 - yes.y1 - 10, yes_look(), "Yes", 17);
  button(canvas, lines, yes.x2 + 21, yes.y1 + 5, yes.x2 - yes.x1 - 3, yes.y2 - yes.y1 - 10, no_look(), "No", 17);
  lines.push_back({"Nothing is saved on the way out.", centre, 82, Face::Regular, 13, kCream, Align::Centre, false});
  lines.push_back(
      {"Esc again quits, any other key plays on", centre, 104, Face::Regular, 11, kSoft, Align::Centre, false});
  return letter(canvas, lines);
}

// The size question for a dropped picture: one button per size, each inside the area the game
// answers for it.
kit::Pixmap draw_how_many() {
  kit::Pixmap canvas = new_canvas(geometry::kHowManyWidth, geometry::kHowManyHeight, kNavy);
  panel(canvas);
  std::vector<Line> lines;
  const float centre = geometry::kHowManyWidth / 2.0f;
  lines.push_back({"How many pieces?", centre, 12, Face::Bold, 19, kGold, Align::Centre, true});
  lines.push_back(
      {"Your picture becomes a puzzle of your own.", centre, 38, Face::Regular, 13, kCream, Align::Centre, false});
  for (int i = 0; i < geometry::kSizeCount; ++i) {
    const geometry::area b = geometry::kSizeButtons[i];
    button(canvas, lines, b.x1 + 2, b.y1 + 2, b.x2 - b.x1 - 3, b.y2 - b.y1 - 3, yes_look(),
           std::to_string(geometry::kSizePieces[i]), 17);
  }
  lines.push_back({"Esc or N: no puzzle", centre, 112, Face::Regular, 11, kSoft, Align::Centre, false});
  return letter(canvas, lines);
}

}  // namespace

bool paint_popups(const std::string& images) {
  const std::vector<Popup> popups = {
      {"do_new.png", "Deal a new puzzle?", "The next puzzle you have not played yet."},
      {"quick_pick.png", "Deal a random puzzle?", "Any other puzzle, picked at random."},
      {"reload.png", "Restart this puzzle?", "The pieces are dealt again."},
      {"fetch.png", "Fetch your saved jigsaw?", "The jigsaw you saved last comes back."},
      // The game writes how many puzzles and saved jigsaws go (geometry::kPopupLine).
      {"kill.png", "Kill the marked puzzles?", ""},
      {"leave.png", "Leave this jigsaw?", "What you did since it was dealt or saved goes."},
      {"easy_deal.png", "Deal this puzzle the easy way?", "All but ten pieces in place; the table goes."},
      {"replay.png", "Finish this puzzle by itself?", "Your arrangement goes."},
      // The game writes which saved jigsaw goes: "Replace your saved jigsaw (17 / 18)?".
      {"replace_save.png", "Save over another game?", ""},
      {"restore_table.png", "Your last table was not put away.", "Bring it back?"},
  };
  for (const Popup& popup : popups)
    if (!save_lettered(draw_question(popup), images, popup.file)) return false;
  return save_lettered(draw_quit(), images, "exit.png") && save_lettered(draw_how_many(), images, "how_many.png");
}

}  // namespace paint
