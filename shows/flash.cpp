// The sparkling message: each letter appears under a sparkle over a dark blue copy of the screen.
#include <algorithm>
#include <string>

#include "shows/flash.h"

#include "kit/kit.h"
#include "state/game_state.h"

namespace game {

namespace {

// Set once a key, a click or the close button has cut the message short.
bool gcut_short = false;

// Whether the message must stop: a press cut it short, or the program is asked to quit (the loop
// then ends it).
bool stopped() {
  kit::PollSystem();
  if (kit::AnyHit() > 0) gcut_short = true;
  return gcut_short || kit::AppTerminate();
}

// Waits until ms milliseconds have passed since the clock read start, looking at the input every
// few milliseconds; stops early when the message must stop.
void wait_since(int start, int ms) {
  constexpr int kLook = 10;
  for (int left = ms - (kit::MilliSecs() - start); left > 0 && !stopped(); left = ms - (kit::MilliSecs() - start))
    kit::Delay(std::min(left, kLook));
}

// The back buffer as a picture of the whole screen.
kit::Image grab_screen(int flags) {
  kit::Image screen = kit::CreateImage(kit::GraphicsWidth(), kit::GraphicsHeight(), 1, flags);
  kit::GrabImage(screen, 0, 0);
  return screen;
}

void draw_sparkle(const kit::Image& sparkle, int x, int y, int blend) {
  kit::SetBlend(kit::LIGHTBLEND);
  kit::DrawImage(sparkle, x, y);
  kit::SetBlend(blend);
}

struct fade_frame {
  float alpha;
  int sparkle;  // 0 for none
  bool wait;
};

const fade_frame kFade[] = {{0.25f, 7, true}, {0.5f, 6, true}, {0.75f, 5, false}, {1.0f, 0, false}, {1.0f, 0, false}};

}  // namespace

void flash(const std::string& text) {
  kit::AnyHit();  // only presses made during the message count
  gcut_short = false;
  kit::Font font = kit::LoadImageFont(gdata + "fonts/courbi.ttf", 28, kit::SMOOTHFONT);
  kit::Image screen = grab_screen(kit::DEFAULTIMAGE);
  for (int i = 0; i < 2; ++i) {
    kit::SetColor(0, 0, 150);
    kit::DrawImage(screen, 0, 0);
    kit::SetColor(255, 255, 255);
    kit::Flip(-1);
  }
  kit::SetImageFont(font);
  int x = kit::GraphicsWidth() / 2 - kit::TextWidth(text) / 2;
  int y = kit::GraphicsHeight() / 2 - kit::TextHeight(text) / 2;
  // A press or a quit request stops the letters; the main loop then ends the game on a quit.
  for (size_t i = 0; i < text.size() && !stopped(); ++i) x += flash1(text.substr(i, 1), x, y);
  wait_since(kit::MilliSecs(), 5000);
  // What was pressed while the message was on show, the press that cut it short among it, is not
  // acted on afterwards.
  kit::DropInput();
}

int flash1(const std::string& letter, int x, int y) {
  kit::Image sparkle[8];
  for (int n = 1; n <= 7; ++n) {
    sparkle[n] = kit::LoadImage(gdata + "images/flash/1/" + std::to_string(n) + ".png", kit::DEFAULTIMAGE);
    if (sparkle[n]) kit::MidHandleImage(sparkle[n]);
  }
  int blend = kit::GetBlend();
  kit::Image screen = grab_screen(0);
  int cw = kit::TextWidth(letter);
  int ch = kit::TextHeight(letter);
  if (letter == " ") return cw;

  for (int n = 1; n <= 7; ++n) {
    int start = kit::MilliSecs();
    kit::DrawImage(screen, 0, 0);
    draw_sparkle(sparkle[n], x, y, blend);
    kit::Flip(-1);
    wait_since(start, 51);
  }
  for (const fade_frame& f : kFade) {
    int start = kit::MilliSecs();
    kit::DrawImage(screen, 0, 0);
    kit::SetBlend(kit::ALPHABLEND);
    kit::SetAlpha(f.alpha);
    kit::SetColor(255, 255, 128);
    kit::DrawText(letter, x - cw / 2, y - ch / 2);
    kit::SetColor(255, 255, 255);
    kit::SetAlpha(1.0f);
    if (f.sparkle > 0) draw_sparkle(sparkle[f.sparkle], x, y, blend);
    kit::SetBlend(blend);
    kit::Flip(-1);
    if (f.wait) wait_since(start, 51);
  }
  return cw;
}

}  // namespace game
