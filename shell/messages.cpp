// The message box, "please wait", the outlined number and shadowed text. Halves are integer halves
// throughout.
#include "shell/messages.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "shell/error_screen.h"
#include "shell/resources.h"
#include "state/game_state.h"

namespace game {

namespace {

// Room the message box keeps from each side of the screen.
constexpr int kMessageMargin = 24;

// The message's lines: the text as it is when it fits across the screen, else broken between its
// words (a long path between its folders).
std::vector<std::string> message_lines(const std::string& text) {
  const int room = kit::GraphicsWidth() - 2 * kMessageMargin;
  if (kit::TextWidth(text) <= room) return {text};
  return break_lines(text, room);
}

// The progress bar's least width and its height, and the room between the text and the bar.
constexpr int kBarWidth = 360;
constexpr int kBarHeight = 12;
constexpr int kBarGap = 10;

// The message box's panel around a w × h area at (left, top): a blue rim and, inside it, cyan at
// alpha (navy at alpha 1.0, the headings' style).
void draw_panel(int left, int top, int w, int h, float alpha) {
  kit::SetBlend(kit::ALPHABLEND);
  kit::SetAlpha(alpha);
  kit::SetColor(64, 64, 255);
  kit::DrawRect(left - 12, top - 12, w + 24, h + 24);
  if (alpha == 1.0f) {
    kit::SetColor(0, 0, 128);
  } else {
    kit::SetColor(0, 255, 255);
  }
  kit::DrawRect(left - 10, top - 10, w + 20, h + 20);
  kit::SetAlpha(1.0f);
}

// The lines, each centred across the screen from top down, pale yellow over a one-pixel black
// shadow; the top of the next line.
int draw_lines(const std::vector<std::string>& lines, int top, int line_height) {
  const int sw = kit::GraphicsWidth();
  for (const std::string& line : lines) {
    const int x = sw / 2 - kit::TextWidth(line) / 2;
    kit::SetColor(0, 0, 0);
    kit::DrawText(line, x + 1, top + 1);
    kit::SetColor(255, 255, 192);
    kit::DrawText(line, x, top);
    top += line_height;
  }
  return top;
}

}  // namespace

std::string gmessage;

void set_message(const std::string& text) { gmessage = text; }

void clear_message() { gmessage.clear(); }

void message(const std::string& text, int y, float alpha) {
  const std::string& t = text.empty() ? gmessage : text;
  int blend = kit::GetBlend();
  kit::SetImageFont(gfont1);
  const std::vector<std::string> lines = message_lines(t);
  int w = 0;
  for (const std::string& line : lines) w = std::max(w, kit::TextWidth(line));
  const int line_height = kit::TextHeight(t);
  int h = line_height * static_cast<int>(lines.size());
  if (y == 0) y = kit::GraphicsHeight() / 2;
  const int left = kit::GraphicsWidth() / 2 - w / 2;
  const int top = y - h / 2;
  draw_panel(left, top, w, h, alpha);
  draw_lines(lines, top, line_height);
  kit::SetColor(255, 255, 255);
  kit::SetBlend(blend);
}

void progress_box(const std::string& text, double done) {
  const int blend = kit::GetBlend();
  kit::SetImageFont(gfont1);
  const std::vector<std::string> lines = message_lines(text);
  int w = kBarWidth;
  for (const std::string& line : lines) w = std::max(w, kit::TextWidth(line));
  const int line_height = kit::TextHeight(text);
  const int h = line_height * static_cast<int>(lines.size()) + kBarGap + kBarHeight;
  const int left = kit::GraphicsWidth() / 2 - w / 2;
  const int top = kit::GraphicsHeight() / 2 - h / 2;
  draw_panel(left, top, w, h, 0.5f);
  const int bar_top = draw_lines(lines, top, line_height) + kBarGap;
  kit::SetColor(0, 0, 128);  // the track, in the headings' navy
  kit::DrawRect(left, bar_top, w, kBarHeight);
  const int filled = static_cast<int>(std::clamp(done, 0.0, 1.0) * (w - 4));
  kit::SetColor(255, 255, 192);  // filled in the text's colour
  if (filled > 0) kit::DrawRect(left + 2, bar_top + 2, filled, kBarHeight - 4);
  kit::SetColor(255, 255, 255);
  kit::SetBlend(blend);
}

void please_wait(const std::string& text) {
  message(text, 0, 0.5f);
  kit::Flip(1);
  message(text, 0, 0.5f);
}

void number_display(int n, int x, int y) {
  kit::SetImageFont(gfont1);
  std::string s = std::to_string(n);
  int w = kit::TextWidth(s);
  int h = kit::TextHeight(s);
  const int left = x - w / 2;
  const int top = y - h / 2;
  // The black outline: the number 2 pixels off on each diagonal.
  kit::SetColor(0, 0, 0);
  for (const auto& [dx, dy] : {std::pair{-2, -2}, {2, 2}, {-2, 2}, {2, -2}}) kit::DrawText(s, left + dx, top + dy);
  kit::SetColor(255, 255, 255);
  kit::DrawText(s, left, top);
}

void text_aa(const std::string& text, int x, int y, int centre_x, int centre_y, int shadow) {
  int blend = kit::GetBlend();
  kit::SetBlend(kit::ALPHABLEND);
  int dx = centre_x ? kit::TextWidth(text) / 2 : 0;
  int dy = centre_y ? kit::TextHeight(text) / 2 : 0;
  if (shadow) {
    int r, g, b;
    kit::GetColor(r, g, b);
    kit::SetColor(8, 8, 8);
    kit::SetAlpha(0.5f);
    kit::DrawText(text, x + 2 - dx, y + 2 - dy);
    kit::SetColor(r, g, b);
  }
  kit::SetAlpha(1.0f);
  kit::DrawText(text, x - dx, y - dy);
  kit::SetBlend(blend);
}

}  // namespace game
