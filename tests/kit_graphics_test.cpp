// The kit's display, images, hit test, text and events, checked on the pixels of the back buffer
// (headless, SDL's software renderer).
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_test.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Rgb {
  int r, g, b;
};

Rgb rgb(uint32_t argb) { return {int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)}; }

bool is_black(uint32_t argb) { return (argb & 0xFFFFFFu) == 0; }

void expect_near(Rgb got, Rgb want, int tolerance, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

class KitGraphics : public testing::Test {
 protected:
  static void SetUpTestSuite() { kit::Graphics(200, 150, 0); }

  void SetUp() override {
    ASSERT_TRUE(kit::GraphicsOpen());
    kit::SetColor(255, 255, 255);
    kit::SetAlpha(1);
    kit::SetBlend(kit::ALPHABLEND);
    kit::SetRotation(0);
    kit::SetScale(1, 1);
    kit::SetViewport(0, 0, kit::GraphicsWidth(), kit::GraphicsHeight());
    kit::SetClsColor(0, 0, 0);
    kit::Cls();
  }

  void TearDown() override { kit::SetRotation(0); }

  static uint32_t at(const kit::Pixmap& screen, int x, int y) { return kit::ReadPixel(screen, x, y); }
};

// A 7 x 5 L: the top-right 4 x 3 block is pure black, which masking makes transparent. Every
// opaque pixel has its own colour, so a mirrored or shifted drawing shows.
constexpr int kLW = 7, kLH = 5;
bool l_opaque(int u, int v) { return !(u >= 3 && v < 3); }
uint32_t l_colour(int u, int v) {
  return 0xFF000000u | uint32_t(40 + u * 30) << 16 | uint32_t(40 + v * 40) << 8 | 200u;
}

kit::Image make_l_image() {
  kit::Pixmap pixmap = kit::CreatePixmap(kLW, kLH, 0xFF000000u);
  for (int v = 0; v < kLH; ++v)
    for (int u = 0; u < kLW; ++u)
      if (l_opaque(u, v)) kit::WritePixel(pixmap, u, v, l_colour(u, v));
  // Masked but not filtered, so that every drawn pixel is exactly an image pixel.
  kit::Image image = kit::LoadImage(pixmap, kit::MASKEDIMAGE);
  kit::MidHandleImage(image);  // (3, 2)
  return image;
}

// Where image pixel (u, v) lands on the screen when drawn with handle (hx, hy) at (x, y) and
// turned by `quarter` quarter turns clockwise.
void landing(int quarter, int u, int v, int hx, int hy, int x, int y, int& sx, int& sy) {
  switch (quarter) {
    case 0:
      sx = x + u - hx, sy = y + v - hy;
      break;
    case 1:
      sx = x + hy - 1 - v, sy = y + u - hx;
      break;
    case 2:
      sx = x + hx - 1 - u, sy = y + hy - 1 - v;
      break;
    default:
      sx = x + v - hy, sy = y + hx - 1 - u;
      break;
  }
}

// Over the square of the screen within `reach` of (x, y), where `piece` was drawn with its handle:
// the one-pixel probe hits the piece, asked either way round, exactly on the lit pixels. Returns
// how many pixels are lit.
int probe_agrees_with_screen(const kit::Pixmap& screen, const kit::Image& piece, int x, int y, int reach) {
  const kit::Image probe = kit::LoadImage(kit::CreatePixmap(1, 1, 0xFFFFFFFFu), 0);
  int drawn = 0;
  for (int sy = y - reach; sy < y + reach; ++sy)
    for (int sx = x - reach; sx < x + reach; ++sx) {
      const bool lit = !is_black(kit::ReadPixel(screen, sx, sy));
      drawn += lit;
      EXPECT_EQ(kit::ImagesCollide(piece, x, y, 0, probe, sx, sy, 0), lit ? 1 : 0) << "at " << sx << "," << sy;
      EXPECT_EQ(kit::ImagesCollide(probe, sx, sy, 0, piece, x, y, 0), lit ? 1 : 0) << "at " << sx << "," << sy;
    }
  return drawn;
}

TEST_F(KitGraphics, TurnedMaskedImageLandsPixelForPixelAndHitTestAgrees) {
  kit::Image piece = make_l_image();
  const int x = 60, y = 40;
  for (int quarter = 0; quarter < 4; ++quarter) {
    SCOPED_TRACE("quarter turns " + std::to_string(quarter));
    kit::Cls();
    kit::SetRotation(quarter * 90.0f);
    kit::DrawImage(piece, x, y);
    kit::Pixmap screen = kit::GrabScreen();
    int opaque = 0;
    for (int v = 0; v < kLH; ++v)
      for (int u = 0; u < kLW; ++u) {
        if (!l_opaque(u, v)) continue;
        ++opaque;
        int sx = 0, sy = 0;
        landing(quarter, u, v, 3, 2, x, y, sx, sy);
        EXPECT_EQ(at(screen, sx, sy) & 0xFFFFFFu, l_colour(u, v) & 0xFFFFFFu) << "pixel " << u << "," << v;
      }
    EXPECT_EQ(probe_agrees_with_screen(screen, piece, x, y, 10), opaque);
  }
}

TEST_F(KitGraphics, MirroredAndScaledImagesAreHitWhereTheyAreDrawn) {
  kit::Image piece = make_l_image();
  const float scales[][2] = {{-1, 1}, {1, -1}, {-1, -1}, {2, 2}, {-2, 3}};
  const int x = 60, y = 40;
  for (const auto& scale : scales)
    for (int quarter = 0; quarter < 4; ++quarter) {
      SCOPED_TRACE("scale " + std::to_string(scale[0]) + "," + std::to_string(scale[1]) + " quarter turns " +
                   std::to_string(quarter));
      kit::Cls();
      kit::SetScale(scale[0], scale[1]);
      kit::SetRotation(quarter * 90.0f);
      kit::DrawImage(piece, x, y);
      const int area = std::abs(int(scale[0] * scale[1])) * 23;  // 23 opaque pixels
      EXPECT_EQ(probe_agrees_with_screen(kit::GrabScreen(), piece, x, y, 25), area);
    }
  // Mirrored across: image pixel (0, 0) lands right of the handle.
  kit::Cls();
  kit::SetScale(-1, 1);
  kit::SetRotation(0);
  kit::DrawImage(piece, x, y);
  EXPECT_EQ(at(kit::GrabScreen(), x + 2, y - 2) & 0xFFFFFFu, l_colour(0, 0) & 0xFFFFFFu);
}

// Which pixels of the 40 x 40 square at (40, 20) the image lights when drawn alone at (x, y).
std::vector<bool> lit_by(const kit::Image& image, int x, int y) {
  kit::Cls();
  kit::DrawImage(image, x, y);
  kit::Image area = kit::CreateImage(40, 40, 1, 0);
  kit::GrabImage(area, 40, 20);
  kit::Pixmap pixels = kit::LockImage(area);
  std::vector<bool> lit;
  for (uint32_t p : pixels->pixels) lit.push_back(!is_black(p));
  return lit;
}

TEST_F(KitGraphics, TwoShapesCollideExactlyWhereTheirDrawingsOverlap) {
  kit::Image a = make_l_image();
  kit::Image b = make_l_image();
  int hits = 0, misses = 0;
  for (int quarter = 0; quarter < 4; ++quarter) {
    kit::SetRotation(quarter * 90.0f);
    const std::vector<bool> under = lit_by(a, 60, 40);
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -8; dx <= 8; ++dx) {
        const std::vector<bool> over = lit_by(b, 60 + dx, 40 + dy);
        bool overlap = false;
        for (size_t i = 0; i < under.size(); ++i) overlap = overlap || (under[i] && over[i]);
        (overlap ? hits : misses)++;
        EXPECT_EQ(kit::ImagesCollide(a, 60, 40, 0, b, 60 + dx, 40 + dy, 0), overlap ? 1 : 0)
            << "offset " << dx << "," << dy << " quarter turns " << quarter;
      }
  }
  // The offsets cover touching, interlocking and apart.
  EXPECT_GT(hits, 50);
  EXPECT_GT(misses, 50);
}

TEST_F(KitGraphics, FilteredMaskedImageKeepsItsOutlineColour) {
  // Red on black, masked and filtered, drawn at twice the size: the edge must not turn dark.
  kit::Pixmap pixmap = kit::CreatePixmap(4, 4, 0xFF000000u);
  for (int v = 1; v < 3; ++v)
    for (int u = 1; u < 3; ++u) kit::WritePixel(pixmap, u, v, 0xFFFF0000u);
  kit::Image image = kit::LoadImage(pixmap);
  EXPECT_EQ(kit::ReadPixel(kit::LockImage(image), 0, 0) >> 24, 0u) << "black is transparent";
  EXPECT_EQ(kit::ReadPixel(pixmap, 0, 0), 0xFF000000u) << "the caller's pixmap is left as decoded";
  kit::SetClsColor(255, 255, 255);
  kit::Cls();
  kit::SetScale(8, 8);
  kit::DrawImage(image, 10, 10);
  kit::Pixmap screen = kit::GrabScreen();
  for (int x = 10; x < 42; ++x) {
    const Rgb p = rgb(at(screen, x, 26));
    EXPECT_GE(p.r, 250) << "x " << x;  // red or white, never darkened
    EXPECT_EQ(p.g, p.b) << "x " << x;
  }
}

TEST_F(KitGraphics, TintAlphaAndLightBlending) {
  kit::Image white = kit::LoadImage(kit::CreatePixmap(4, 4, 0xFFFFFFFFu), 0);
  kit::Image dim = kit::LoadImage(kit::CreatePixmap(4, 4, 0xFF323C46u), 0);  // 50, 60, 70
  kit::SetClsColor(100, 100, 100);
  kit::Cls();
  kit::SetColor(255, 128, 0);
  kit::DrawImage(white, 0, 0);
  kit::SetColor(255, 255, 255);
  kit::SetAlpha(0.5f);
  kit::DrawImage(white, 10, 0);
  kit::SetAlpha(1);
  kit::SetBlend(kit::LIGHTBLEND);
  kit::DrawImage(dim, 20, 0);
  kit::SetBlend(kit::ALPHABLEND);
  kit::SetColor(0, 0, 0);
  kit::SetAlpha(0.5f);
  kit::DrawRect(30, 0, 4, 4);
  kit::Pixmap screen = kit::GrabScreen();
  expect_near(rgb(at(screen, 1, 1)), {255, 128, 0}, 1, "tinted");
  expect_near(rgb(at(screen, 11, 1)), {178, 178, 178}, 2, "half alpha over grey");
  expect_near(rgb(at(screen, 21, 1)), {150, 160, 170}, 1, "light adds");
  expect_near(rgb(at(screen, 31, 1)), {50, 50, 50}, 2, "half-black rectangle");
  expect_near(rgb(at(screen, 40, 1)), {100, 100, 100}, 0, "untouched");
}

TEST_F(KitGraphics, ViewportClipsDrawing) {
  kit::SetViewport(20, 30, 10, 5);
  kit::DrawRect(0, 0, 200, 150);
  kit::Pixmap screen = kit::GrabScreen();
  EXPECT_FALSE(is_black(at(screen, 20, 30)));
  EXPECT_FALSE(is_black(at(screen, 29, 34)));
  EXPECT_TRUE(is_black(at(screen, 19, 30)));
  EXPECT_TRUE(is_black(at(screen, 30, 30)));
  EXPECT_TRUE(is_black(at(screen, 20, 29)));
  EXPECT_TRUE(is_black(at(screen, 20, 35)));
}

TEST_F(KitGraphics, RenderedStringsKeptStayWithinAMegabyteHoweverManyAreShown) {
  kit::Font font = kit::LoadImageFont(kFont, 20, kit::SMOOTHFONT);
  ASSERT_NE(font, nullptr);
  kit::SetImageFont(font);
  const std::string text = "can't find /home/player/.local/share/kovrune/jigsaws/";
  const long pixels = long(kit::TextWidth(text + "0000")) * kit::TextHeight(text);  // each string's
  const int before = kit::LiveTexturesForTest();
  for (int i = 0; i < 200; ++i) kit::DrawText(text + std::to_string(1000 + i), 0, 0);
  const int kept = kit::LiveTexturesForTest() - before;
  EXPECT_LE(kept * pixels, 256 * 1024 + pixels) << kept << " strings of " << pixels << " pixels";
  EXPECT_GT(kept, 10) << "what one screen draws is still kept";
  kit::DrawText(text + "1199", 0, 0);
  EXPECT_EQ(kit::LiveTexturesForTest() - before, kept) << "the latest string is drawn from the cache";
}

TEST_F(KitGraphics, TextIsDrawnAndMeasured) {
  EXPECT_EQ(kit::LoadImageFont("/nonexistent/font.ttf", 20), nullptr);
  kit::Font font = kit::LoadImageFont(kFont, 20, kit::SMOOTHFONT);
  ASSERT_NE(font, nullptr);
  kit::SetImageFont(font);
  const int w1 = kit::TextWidth("W");
  const int w2 = kit::TextWidth("WW");
  const int w3 = kit::TextWidth("WW W");
  EXPECT_GT(w1, 5);
  EXPECT_GT(w2, w1);
  EXPECT_GT(w3, w2);
  const int h = kit::TextHeight("W");
  EXPECT_EQ(h, kit::TextHeight("a very different string"));
  EXPECT_GE(h, 20);
  EXPECT_LE(h, 30);

  kit::SetColor(255, 0, 0);
  for (int i = 0; i < 3; ++i) kit::DrawText("WW W", 30, 40);  // the cached string draws the same
  kit::Pixmap screen = kit::GrabScreen();
  int red = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      const uint32_t p = at(screen, x, y);
      if (is_black(p)) continue;
      const bool inside = x >= 30 && x < 30 + w3 && y >= 40 && y < 40 + h;
      EXPECT_TRUE(inside) << "ink at " << x << "," << y;
      EXPECT_EQ(rgb(p).g, 0);
      red += rgb(p).r > 200;
    }
  EXPECT_GT(red, 30);
}

TEST_F(KitGraphics, ReopeningKeepsImagesAndResizesTheBackBuffer) {
  kit::Image image = kit::LoadImage(kit::CreatePixmap(3, 3, 0xFF00FF00u), 0);
  kit::DrawImage(image, 0, 0);  // makes its texture before the switch
  kit::Graphics(320, 240, 0);
  EXPECT_EQ(kit::GraphicsWidth(), 320);
  EXPECT_EQ(kit::GraphicsHeight(), 240);
  EXPECT_EQ(kit::GraphicsDepth(), 0);
  EXPECT_EQ(kit::GraphicsHertz(), 60);
  kit::Cls();
  kit::DrawImage(image, 310, 230);
  kit::Flip(-1);
  kit::Pixmap screen = kit::GrabScreen();
  ASSERT_EQ(kit::PixmapWidth(screen), 320);
  ASSERT_EQ(kit::PixmapHeight(screen), 240);
  EXPECT_EQ(at(screen, 312, 232), 0xFF00FF00u);
  // GrabImage reads the back buffer, which Flip leaves as it was.
  // A masked image too: a screenshot keeps its black opaque.
  kit::Image grabbed = kit::CreateImage(4, 4, 1, kit::DEFAULTIMAGE);
  kit::GrabImage(grabbed, 309, 229);
  kit::Pixmap pixels = kit::LockImage(grabbed);
  EXPECT_EQ(kit::ReadPixel(pixels, 0, 0), 0xFF000000u);
  EXPECT_EQ(kit::ReadPixel(pixels, 1, 1), 0xFF00FF00u);
  kit::Cls();
  kit::DrawImage(grabbed, 0, 0);
  EXPECT_EQ(kit::ReadPixel(kit::GrabScreen(), 1, 1), 0xFF00FF00u) << "the grabbed picture draws";
  // A grab that reaches past the buffer's edge reads black there, and the buffer where it lies.
  kit::SetClsColor(0, 0, 255);
  kit::Cls();
  kit::GrabImage(grabbed, 318, -2);
  pixels = kit::LockImage(grabbed);
  EXPECT_EQ(kit::ReadPixel(pixels, 1, 2), 0xFF0000FFu);
  EXPECT_EQ(kit::ReadPixel(pixels, 2, 2), 0xFF000000u);
  EXPECT_EQ(kit::ReadPixel(pixels, 1, 1), 0xFF000000u);
  kit::SetClsColor(0, 0, 0);
  kit::Graphics(200, 150, 0);
  EXPECT_EQ(kit::PixmapWidth(kit::GrabScreen()), 200);
}

// ---------------------------------------------------------------- the frame record

// A frame as a pass draws it: the table cleared, a piece turned a quarter, the moving piece in
// its colour and alpha, a message and the pointer. Each case changes one of them.
struct Scene {
  float x = 60, y = 40;
  int quarters = 1;
  int red = 255;
  float alpha = 1;
  std::string message = "message";
  int pointer_x = 150;
};

class FrameRecord : public KitGraphics {
 protected:
  void SetUp() override {
    KitGraphics::SetUp();
    piece = make_l_image();
    other = make_l_image();
    pointer = kit::LoadImage(kit::CreatePixmap(6, 6, 0xFFFF0000u), 0);
    font = kit::LoadImageFont(kFont, 14, kit::SMOOTHFONT);
    ASSERT_NE(font, nullptr);
  }

  void draw(const Scene& s) {
    kit::SetClsColor(20, 30, 40);
    kit::Cls();
    kit::SetRotation(90);
    kit::DrawImage(other, 64, 42);  // under the moving piece
    kit::SetRotation(s.quarters * 90.0f);
    kit::SetColor(s.red, 255, 255);
    kit::SetAlpha(s.alpha);
    kit::DrawImage(piece, s.x, s.y);
    kit::SetRotation(0);
    kit::SetColor(255, 255, 255);
    kit::SetAlpha(1);
    kit::SetImageFont(font);
    kit::DrawText(s.message, 10, 100);
    kit::DrawImage(pointer, s.pointer_x, 60);
  }

  // The frame drawn from nothing: after a frame that shares no drawing with it.
  kit::Pixmap drawn_whole(const Scene& s) {
    kit::SetClsColor(1, 2, 3);
    kit::Cls();
    kit::Flip(1);
    draw(s);
    kit::Flip(1);
    return kit::GrabScreen();
  }

  kit::Image piece, other, pointer;
  kit::Font font;
};

TEST_F(FrameRecord, OnlyAFrameThatDiffersIsShownAndItIsDrawnWhole) {
  const Scene base;
  struct Case {
    const char* what;
    Scene scene;
  } cases[] = {{"a turn", base},   {"a position", base},  {"a colour", base},
               {"an alpha", base}, {"the message", base}, {"the pointer", base}};
  cases[0].scene.quarters = 2;
  cases[1].scene.x = 61;
  cases[2].scene.red = 100;
  cases[3].scene.alpha = 0.5f;
  cases[4].scene.message = "massage";
  cases[5].scene.pointer_x = 152;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const kit::Pixmap want = drawn_whole(c.scene);
    drawn_whole(base);
    const int shown = kit::FramesShownForTest();
    draw(base);
    kit::Flip(1);
    EXPECT_EQ(kit::FramesShownForTest(), shown) << "the frame on screen is not shown again";
    draw(c.scene);
    kit::Flip(1);
    EXPECT_EQ(kit::FramesShownForTest(), shown + 1) << "a frame that differs is shown";
    const kit::Pixmap got = kit::GrabScreen();
    EXPECT_EQ(got->pixels, want->pixels) << "drawn where it changed, it equals the frame drawn whole";
  }
}

TEST_F(FrameRecord, WhatReadsTheBackBufferSeesTheFrameNotYetShown) {
  Scene moved;
  moved.x = 90;
  const kit::Pixmap want = drawn_whole(moved);
  draw(Scene{});
  kit::Flip(1);
  draw(moved);
  const int shown = kit::FramesShownForTest();
  kit::Image grabbed = kit::CreateImage(200, 150, 1, 0);
  kit::GrabImage(grabbed, 0, 0);
  EXPECT_EQ(kit::LockImage(grabbed)->pixels, want->pixels);
  EXPECT_EQ(kit::FramesShownForTest(), shown) << "reading draws the frame, it does not show it";
}

// Resident memory of this process in bytes.
long resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

TEST_F(FrameRecord, PicturesFreedInBulkGoBackToTheSystemAtTheNextStillFrame) {
  Scene moved;
  moved.x = 90;
  draw(Scene{});
  kit::Flip(1);
  // A puzzle's worth of small pictures, 12 KiB of pixels each, among blocks that stay.
  std::vector<kit::Image> pictures;
  std::vector<std::vector<char>> staying;
  for (int i = 0; i < 600; ++i) {
    pictures.push_back(kit::CreateImage(64, 48, 1, 0));
    staying.emplace_back(64, 'x');
  }
  const int returns = kit::MemoryReturnsForTest();
  kit::Image one = kit::CreateImage(64, 48, 1, 0);
  one.reset();
  draw(Scene{});
  kit::Flip(1);
  EXPECT_EQ(kit::MemoryReturnsForTest(), returns) << "one small picture freed is not worth it";

  const long before = resident_bytes();
  pictures.clear();
  draw(moved);
  kit::Flip(1);
  EXPECT_EQ(kit::MemoryReturnsForTest(), returns) << "not while the frame changes";
  draw(moved);
  kit::Flip(1);
  EXPECT_EQ(kit::MemoryReturnsForTest(), returns + 1) << "the still frame after";
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(resident_bytes(), before - (4l << 20)) << "the pictures' 7 MiB went back to the system";
#endif
  draw(moved);
  kit::Flip(1);
  EXPECT_EQ(kit::MemoryReturnsForTest(), returns + 1) << "once";
}

TEST_F(FrameRecord, AnImageWhosePixelsOrHandleChangedIsShownAnew) {
  kit::Image canvas = kit::CreateImage(10, 10, 1, 0);
  auto paint_canvas = [&](uint32_t colour) {
    kit::SetClsColor(colour >> 16 & 255, colour >> 8 & 255, colour & 255);
    kit::Cls();
    kit::GrabImage(canvas, 0, 0);
  };
  auto draw_canvas = [&] {
    kit::SetClsColor(0, 0, 0);
    kit::Cls();
    kit::DrawImage(canvas, 50, 50);
    kit::Flip(1);
  };
  paint_canvas(0xFF0000);
  draw_canvas();
  paint_canvas(0x0000FF);
  int shown = kit::FramesShownForTest();
  draw_canvas();  // the same drawing of the same image, which now holds other pixels
  EXPECT_EQ(kit::FramesShownForTest(), shown + 1);
  EXPECT_EQ(at(kit::GrabScreen(), 55, 55) & 0xFFFFFFu, 0x0000FFu);
  shown = kit::FramesShownForTest();
  kit::SetImageHandle(canvas, 5, 5);
  draw_canvas();
  EXPECT_EQ(kit::FramesShownForTest(), shown + 1);
  EXPECT_EQ(at(kit::GrabScreen(), 46, 46) & 0xFFFFFFu, 0x0000FFu) << "drawn about its new handle";
}

// ---------------------------------------------------------------- events

class KitEvents : public testing::Test {
 protected:
  static void SetUpTestSuite() { kit::Graphics(200, 150, 0); }
  void SetUp() override { kit::FlushEvents(); }
  void TearDown() override {
    kit::SetNonBlockingForTest(true);
    kit::FlushEvents();
  }
};

TEST_F(KitEvents, PostedInputComesOutTranslated) {
  struct Case {
    int key;
  } keys[] = {{kit::KEY_A},     {kit::KEY_A + 25},   {kit::KEY_0 + 7},    {kit::KEY_ESCAPE}, {kit::KEY_F1},
              {kit::KEY_F2},    {kit::KEY_LCONTROL}, {kit::KEY_RCONTROL}, {kit::KEY_EQUALS}, {kit::KEY_ENTER},
              {kit::KEY_SPACE}, {kit::KEY_LEFT},     {kit::KEY_DOWN}};
  for (const Case& c : keys) {
    kit::PostKey(c.key, true);
    kit::PostKey(c.key, false);
    EXPECT_EQ(kit::WaitEvent(), kit::EVENT_KEYDOWN);
    EXPECT_EQ(kit::EventData(), c.key);
    EXPECT_EQ(kit::WaitEvent(), kit::EVENT_KEYUP);
    EXPECT_EQ(kit::EventData(), c.key);
    EXPECT_EQ(kit::KeyHit(c.key), 1);
    EXPECT_EQ(kit::KeyHit(c.key), 0) << "the count starts again";
  }
  kit::PostMouseMove(120, 80);
  kit::PostMouseButton(2, true);
  kit::PostMouseButton(2, false);
  kit::PostMouseButton(1, true);
  EXPECT_EQ(kit::WaitEvent(), kit::EVENT_MOUSEMOVE);
  EXPECT_EQ(kit::MouseX(), 120);
  EXPECT_EQ(kit::MouseY(), 80);
  EXPECT_EQ(kit::WaitEvent(), kit::EVENT_MOUSEDOWN);
  EXPECT_EQ(kit::EventData(), 2);
  EXPECT_EQ(kit::MouseX(), 120) << "the button went down where the pointer was";
  EXPECT_EQ(kit::WaitEvent(), kit::EVENT_MOUSEUP);
  EXPECT_EQ(kit::PollEvent(), kit::EVENT_MOUSEDOWN);
  EXPECT_EQ(kit::EventData(), 1);
  EXPECT_EQ(kit::MouseHit(2), 1);
  EXPECT_EQ(kit::MouseHit(1), 1);
  EXPECT_EQ(kit::WaitEvent(), kit::EVENT_NONE) << "empty queue, non-blocking for tests";
}

TEST_F(KitEvents, PointerMotionIsCoalesced) {
  kit::PostMouseMove(10, 10);
  kit::PostMouseMove(20, 30);
  kit::PostMouseMove(40, 50);
  kit::PostTick();
  kit::PostMouseMove(60, 70);
  EXPECT_EQ(kit::WaitEvent(), kit::EVENT_MOUSEMOVE);
  EXPECT_EQ(kit::MouseX(), 40);
  EXPECT_EQ(kit::MouseY(), 50);
  EXPECT_EQ(kit::WaitEvent(), kit::EVENT_TIMERTICK);
  EXPECT_EQ(kit::WaitEvent(), kit::EVENT_MOUSEMOVE);
  EXPECT_EQ(kit::MouseX(), 60);
  EXPECT_EQ(kit::WaitEvent(), kit::EVENT_NONE);
}

TEST_F(KitEvents, QuitAndWaitKey) {
  kit::PostMouseButton(1, true);
  kit::PostKey(kit::KEY_A + 7, true);
  EXPECT_EQ(kit::WaitKey(), kit::KEY_A + 7) << "the click before it is passed over";
  EXPECT_EQ(kit::WaitKey(), 0) << "nothing queued";
  EXPECT_EQ(kit::AppTerminate(), 0);
  kit::PostQuit();
  EXPECT_EQ(kit::WaitKey(), 0) << "a quit request ends the wait";
  EXPECT_EQ(kit::AppTerminate(), 1);
  kit::FlushEvents();
  kit::PostQuit();
  kit::PollSystem();
  EXPECT_EQ(kit::AppTerminate(), 1);
}

// The next pointer movement, passing over the window events that a mode switch brings.
bool next_move() {
  for (int i = 0; i < 100; ++i) {
    const int id = kit::WaitEvent();
    if (id == kit::EVENT_MOUSEMOVE) return true;
    if (id == kit::EVENT_NONE) return false;
  }
  return false;
}

TEST_F(KitEvents, FullScreenWithoutTheExactModeKeepsPointerInBufferPixels) {
  // The headless display offers only 1024 x 768, so 800 x 600 full screen is letterboxed.
  kit::Graphics(800, 600, 32, 75);
  EXPECT_EQ(kit::GraphicsDepth(), 32);
  EXPECT_EQ(kit::GraphicsHertz(), 75);
  EXPECT_EQ(kit::PixmapWidth(kit::GrabScreen()), 800);
  // Every pixel of the buffer comes back as itself, across the diagonal and its mirror: each one
  // spans 1.28 window pixels.
  for (int x = 0; x < 800; ++x) {
    const int y = x % 2 == 0 ? x * 599 / 799 : 599 - x * 599 / 799;
    kit::PostMouseMove(x, y);
    ASSERT_TRUE(next_move());
    ASSERT_EQ(kit::MouseX(), x) << "y " << y;
    ASSERT_EQ(kit::MouseY(), y) << "x " << x;
  }
  kit::MoveMouse(250, 260);
  EXPECT_EQ(kit::MouseX(), 250);
  EXPECT_EQ(kit::MouseY(), 260);
  kit::Graphics(200, 150, 0);
  EXPECT_EQ(kit::GraphicsDepth(), 0);
}

TEST(KitTimer, TicksFallOnTheMultiplesOfThePeriod) {
  struct Case {
    int elapsed, hertz, wait;
  } cases[] = {{0, 50, 20},  {20, 50, 20}, {23, 50, 17}, {29, 50, 11}, {19, 50, 21},
               {31, 50, 29}, {40, 50, 20}, {0, 60, 17},  {17, 60, 17}, {1000, 60, 17}};
  for (const Case& c : cases)
    EXPECT_EQ(kit::TimerDelay(c.elapsed, c.hertz), c.wait) << c.elapsed << " ms at " << c.hertz << " Hz";
  // Callbacks that always run 3 ms late do not drift: the 500th tick still comes 3 ms after the
  // 10th second (a fixed 20 ms wait would put it at 11.5 s, 43 ticks a second).
  int now = 20 + 3;  // the first tick
  for (int tick = 1; tick < 500; ++tick) now += kit::TimerDelay(now, 50) + 3;
  EXPECT_EQ(now, 500 * 20 + 3);
  // One that runs a millisecond early is not followed by an extra tick a millisecond later.
  EXPECT_EQ(kit::TimerDelay(59, 50), 21);
}

// A frame waits for a display refresh after the last one shown when it is shown with sync on a
// renderer that cannot wait itself, and when it is shown at once (-1): fade frames shown at once
// must still reach the screen a refresh apart.
TEST(KitFlip, FramesAreShownNoFasterThanTheDisplay) {
  struct Case {
    double since_ms;
    int hertz, sync;
    bool renderer_waits;
    double wait_ms;
  } cases[] = {
      {0.5, 50, -1, false, 19.5},
      {0.5, 50, -1, true, 19.5},
      {25, 50, -1, true, 0},  // at once, paced
      {5, 60, 1, false, 1000.0 / 60 - 5},
      {5, 60, 1, true, 0},
      {17, 60, 1, false, 0},  // with sync
      {0.5, 50, 0, false, 0},
      {0.5, 0, -1, false, 0},  // never, rate unknown
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(kit::FlipWait(c.since_ms, c.hertz, c.sync, c.renderer_waits), c.wait_ms)
        << c.since_ms << " ms after, " << c.hertz << " Hz, sync " << c.sync << ", renderer waits " << c.renderer_waits;
}

// On the test's still clock a wait for a tick lasts until the tick: the clock moves on to it. A
// wait for input alone takes no tick however long the clock has run, and with nothing queued
// returns nothing where the game would sleep; input comes out of either wait.
TEST_F(KitEvents, WaitForATickOrForInputAloneOnTheTestClock) {
  kit::SetMilliSecsForTest(1000);
  kit::Timer timer = kit::CreateTimer(50);
  EXPECT_EQ(kit::WaitEvent(kit::WAIT_TICK), kit::EVENT_TIMERTICK);
  EXPECT_EQ(kit::MilliSecs(), 1020);
  EXPECT_EQ(kit::WaitEvent(), kit::EVENT_TIMERTICK) << "waiting for a tick is the default";
  EXPECT_EQ(kit::MilliSecs(), 1040);
  kit::Delay(60000);
  EXPECT_EQ(kit::WaitEvent(kit::WAIT_INPUT), kit::EVENT_NONE) << "three thousand ticks overdue, none taken";
  EXPECT_EQ(kit::PollEvent(), kit::EVENT_TIMERTICK) << "a poll takes what is due";
  EXPECT_EQ(kit::MilliSecs(), 61040);
  kit::PostKey(kit::KEY_A, true);
  EXPECT_EQ(kit::WaitEvent(kit::WAIT_INPUT), kit::EVENT_KEYDOWN);
  kit::PostKey(kit::KEY_A, false);
  EXPECT_EQ(kit::WaitEvent(kit::WAIT_TICK), kit::EVENT_KEYUP) << "input before the next tick";
  EXPECT_EQ(kit::WaitEvent(kit::WAIT_TICK), kit::EVENT_TIMERTICK);
  EXPECT_EQ(kit::MilliSecs(), 61060);
  timer.reset();
  EXPECT_EQ(kit::WaitEvent(kit::WAIT_TICK), kit::EVENT_NONE) << "no timer, no tick to wait for";
  kit::SetMilliSecsForTest(-1);
}

// A real wait for input alone sleeps through the ticks of a timer held and ends when input comes,
// or when a quit signal does; a second thread posts them.
TEST_F(KitEvents, RealWaitForInputAloneEndsOnlyForInputOrAQuitSignal) {
  using namespace std::chrono;
  kit::Timer timer = kit::CreateTimer(50);
  kit::SetNonBlockingForTest(false);
  const auto start = steady_clock::now();
  std::thread key([] {
    std::this_thread::sleep_for(milliseconds(150));
    kit::PostKey(kit::KEY_A + 1, true);
  });
  EXPECT_EQ(kit::WaitEvent(kit::WAIT_INPUT), kit::EVENT_KEYDOWN) << "seven ticks were due meanwhile";
  EXPECT_GE(steady_clock::now() - start, milliseconds(150));
  key.join();

  kit::CatchQuitSignals();
  std::atomic<bool> ended{false};
  std::thread signal([&ended] {
    std::this_thread::sleep_for(milliseconds(100));
    kill(getpid(), SIGTERM);
    for (int i = 0; i < 300 && !ended; ++i) std::this_thread::sleep_for(milliseconds(10));
    if (!ended) kit::PostKey(kit::KEY_A + 2, true);  // a wait the signal failed to end ends here
  });
  const auto asked = steady_clock::now();
  EXPECT_EQ(kit::WaitEvent(kit::WAIT_INPUT), kit::EVENT_APPTERMINATE);
  ended = true;
  EXPECT_LT(steady_clock::now() - asked, milliseconds(1000));
  EXPECT_EQ(kit::AppTerminate(), 1);
  signal.join();
  kit::SetNonBlockingForTest(true);
}

// A real wait for input alone with a timeout sleeps through the ticks until the timeout has
// passed and then ends with nothing; input before it ends it at once.
TEST_F(KitEvents, RealWaitWithATimeoutEndsWhenItHasPassed) {
  using namespace std::chrono;
  kit::Timer timer = kit::CreateTimer(50);
  kit::SetNonBlockingForTest(false);
  kit::FlushEvents();
  auto start = steady_clock::now();
  EXPECT_EQ(kit::WaitEvent(kit::WAIT_INPUT, 120), kit::EVENT_NONE) << "no tick taken, no input";
  EXPECT_GE(steady_clock::now() - start, milliseconds(115)) << "the kit's clock counts whole milliseconds";
  EXPECT_LT(steady_clock::now() - start, milliseconds(2000));
  start = steady_clock::now();
  std::thread key([] {
    std::this_thread::sleep_for(milliseconds(50));
    kit::PostKey(kit::KEY_A + 3, true);
  });
  EXPECT_EQ(kit::WaitEvent(kit::WAIT_INPUT, 5000), kit::EVENT_KEYDOWN);
  EXPECT_LT(steady_clock::now() - start, milliseconds(4000));
  key.join();
  kit::SetNonBlockingForTest(true);
}

TEST(KitTimer, RealTimerPostsTicks) {
  kit::FlushEvents();
  kit::Timer timer = kit::CreateTimer(50);
  ASSERT_NE(timer, nullptr);
  kit::SetNonBlockingForTest(false);
  EXPECT_EQ(kit::WaitEvent(), kit::EVENT_TIMERTICK);
  kit::SetNonBlockingForTest(true);
  timer.reset();
  kit::FlushEvents();
}

}  // namespace
