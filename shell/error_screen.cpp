// The error screen. Errors that happen before the display and its font are ready (the save
// folder, the preference file) go to standard error at once and are kept to be shown on screen
// as soon as start-up can draw them.
#include "shell/error_screen.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "shell/end_program.h"
#include "shell/resources.h"

namespace game {

namespace {

std::vector<std::string> gearly_errors;
bool gkeep_errors = false;
std::vector<std::string> gerrors_for_test;

// Room left free at each side of the screen.
constexpr int kSideMargin = 16;

// The longest start of word, ending on a whole character, that fits width: cut after its last
// "/" when it has one (a path breaks between folders), never empty.
size_t fitting_start(const std::string& word, int width) {
  size_t fits = 0;
  for (size_t end = 1; end <= word.size(); ++end) {
    const bool whole = end == word.size() || (static_cast<unsigned char>(word[end]) & 0xC0) != 0x80;
    if (!whole) continue;
    if (fits != 0 && kit::TextWidth(word.substr(0, end)) > width) break;
    fits = end;
  }
  const size_t slash = word.rfind('/', fits - 1);
  return slash != std::string::npos && slash > 0 ? slash + 1 : fits;
}

void error_screen(const std::string& text) {
  // The whole screen, whatever clip rectangle the interrupted screen had set.
  kit::SetViewport(0, 0, kit::GraphicsWidth(), kit::GraphicsHeight());
  kit::SetClsColor(0, 0, 0);
  kit::Cls();
  kit::SetImageFont(gfont2);
  kit::SetColor(255, 255, 255);
  kit::SetAlpha(1.0f);
  kit::SetBlend(kit::ALPHABLEND);
  const std::string m = text + " - press any key";
  const std::vector<std::string> lines = break_lines(m, kit::GraphicsWidth() - 2 * kSideMargin);
  // One line has its top at the middle of the screen; more are centred around it.
  const int line_height = kit::TextHeight(m);
  int y = kit::GraphicsHeight() / 2 - (static_cast<int>(lines.size()) - 1) * line_height / 2;
  for (const std::string& line : lines) {
    kit::DrawText(line, (kit::GraphicsWidth() - kit::TextWidth(line)) / 2, y);
    y += line_height;
  }
  kit::Flip(-1);
  // A quit request ends the game here as everywhere else, also one that came before this
  // screen: a chain of error screens must not make the player ask again.
  if (!kit::AppTerminate()) kit::WaitKey();
  if (kit::AppTerminate()) end_program();
}

}  // namespace

void error_exit(const std::string& text) {
  if (gkeep_errors) gerrors_for_test.push_back(text);
  if (!kit::GraphicsOpen() || !gfont2) {
    tell_on_stderr(text);
    gearly_errors.push_back(text);
    return;
  }
  error_screen(text);
}

void show_early_errors() {
  if (!kit::GraphicsOpen() || !gfont2) return;  // still nothing to draw with; stderr has them
  std::vector<std::string> errors;
  errors.swap(gearly_errors);
  for (const auto& text : errors) error_screen(text);
}

void tell_on_stderr(const std::string& text) { std::fprintf(stderr, "kovrune: %s\n", text.c_str()); }

std::vector<std::string> break_lines(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    const std::string longer = line.empty() ? word : line + " " + word;
    if (kit::TextWidth(longer) <= width) {
      line = longer;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    // A word wider than a line (a long path) is split over as many lines as it needs.
    while (kit::TextWidth(word) > width) {
      const size_t cut = fitting_start(word, width);
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> take_errors_for_test() {
  gkeep_errors = true;
  std::vector<std::string> errors;
  errors.swap(gerrors_for_test);
  return errors;
}

}  // namespace game
