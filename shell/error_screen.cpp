// The error screen. Errors that happen before the display and its font are ready (the save
// folder, the preference file) go to standard error at once and are kept to be shown on screen
// as soon as start-up can draw them.
#include "shell/error_screen.h"

#include <cstdio>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "shell/resources.h"

namespace game {

namespace {

std::vector<std::string> gearly_errors;
bool gkeep_errors = false;
std::vector<std::string> gerrors_for_test;

void error_screen(const std::string& text) {
  std::string m = text + " - press any key";
  // The whole screen, whatever clip rectangle the interrupted screen had set.
  kit::SetViewport(0, 0, kit::GraphicsWidth(), kit::GraphicsHeight());
  kit::SetClsColor(0, 0, 0);
  kit::Cls();
  kit::SetImageFont(gfont2);
  kit::SetColor(255, 255, 255);
  kit::SetAlpha(1.0f);
  kit::SetBlend(kit::ALPHABLEND);
  kit::DrawText(m, (kit::GraphicsWidth() - kit::TextWidth(m)) / 2, kit::GraphicsHeight() / 2);
  kit::Flip(-1);
  kit::WaitKey();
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

std::vector<std::string> take_errors_for_test() {
  gkeep_errors = true;
  std::vector<std::string> errors;
  errors.swap(gerrors_for_test);
  return errors;
}

}  // namespace game
