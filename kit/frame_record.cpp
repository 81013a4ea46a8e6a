// The frame record. Cls, DrawRect, DrawImage and DrawText draw nothing at once: each adds what it
// would draw (with every part of the drawing state that decides its pixels) to the record of the
// frame being drawn. Flip compares that record with the record of the frame the window shows: a
// frame identical to the one on screen is neither drawn nor shown again, and a frame that differs
// is drawn and shown only within the rectangle where the two records differ. The game still works
// out every frame from its state; only drawing a frame that is already on screen costs nothing.
//
// Three records: the frame being drawn (from its last Cls on), what the back buffer holds, and
// what the window shows. Whatever reads the back buffer draws what is pending first.
//
// A drawing names its image or font by address. The records hold what they name, so an address
// cannot be reused while recorded; when an image's pixels or handle change, the records that
// draw it are given up (the back buffer kept as it is, the window shown whole next time).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>

#include "kit/internal.h"
#include "kit/kit_test.h"

namespace kit {

namespace {

// One drawing with everything that decides its pixels.
struct DrawOp {
  enum Kind : uint8_t { CLEAR, RECT, IMAGE, TEXT, KEPT };
  Kind kind = CLEAR;
  DrawState state;                   // the parts of the drawing state the drawing uses; the rest at defaults
  float x = 0, y = 0, w = 0, h = 0;  // RECT: the rectangle; IMAGE and TEXT: the position
  const void* source = nullptr;      // IMAGE: its ImageData; TEXT: its FontData
  int frame = 0;                     // IMAGE
  std::string text;                  // TEXT
  uint64_t serial = 0;               // KEPT: the back buffer's content
  // Set once the drawing is stored: what it needs to be drawn again and where it lands.
  std::shared_ptr<ImageData> image;
  Font font;
  int handle_x = 0, handle_y = 0;
  SDL_Rect bounds = {0, 0, 0, 0};  // the back-buffer pixels it can change
};

using Record = std::vector<DrawOp>;

// What the window shows.
Record gShown;
// The frame being drawn always starts with a CLEAR or a KEPT. It is the first gShared drawings of
// gShown followed by gTail: while it repeats the frame on the window drawing for drawing (a still
// table, or a table where only the carried piece moves), those drawings are only counted.
size_t gShared = 0;
Record gTail;
bool gRepeating = false;  // no drawing of the frame has differed from the window's yet
// What the back buffer holds: gShown when gBackIsShown, else gBack.
bool gBackIsShown = false;
Record gBack;
bool gShowWhole = true;
uint64_t gLastSerial = 0;
int gFramesShown = 0;
bool gFrameChanged = false;  // the last Flip showed something new
int gClsRed = 0, gClsGreen = 0, gClsBlue = 0;

// A record seen as a shared part of another record followed by a tail of its own.
struct View {
  const Record* head = nullptr;
  size_t head_count = 0;
  const Record* tail = nullptr;
  size_t size() const { return head_count + (tail ? tail->size() : 0); }
  const DrawOp& operator[](size_t i) const { return i < head_count ? (*head)[i] : (*tail)[i - head_count]; }
};

View frame_view() { return {&gShown, gShared, &gTail}; }
View shown_view() { return {&gShown, gShown.size(), nullptr}; }
View back_view() { return gBackIsShown ? shown_view() : View{&gBack, gBack.size(), nullptr}; }

// A frame drawn on and on without a Cls keeps its record from growing past this.
constexpr size_t kLongestRecord = 4096;
// Filtering, anti-aliasing and the renderer's rounding reach a little beyond the exact outline.
constexpr int kMargin = 3;
// Coordinates beyond this lie far outside any back buffer.
constexpr float kFar = 1e6f;

bool same_state(const DrawState& a, const DrawState& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha && a.blend == b.blend &&
         a.rotation == b.rotation && a.scale_x == b.scale_x && a.scale_y == b.scale_y && a.clip == b.clip &&
         (!a.clip || SDL_RectEquals(&a.viewport, &b.viewport));
}

bool same(const DrawOp& a, const DrawOp& b) {
  return a.kind == b.kind && a.source == b.source && a.frame == b.frame && a.serial == b.serial && a.x == b.x &&
         a.y == b.y && a.w == b.w && a.h == b.h && a.text == b.text && same_state(a.state, b.state);
}

size_t common_prefix(const View& a, const View& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && same(a[n], b[n])) ++n;
  return n;
}

SDL_Rect whole_buffer() { return {0, 0, GraphicsWidth(), GraphicsHeight()}; }

// The pixels from (x0, y0) to (x1, y1), widened by the margin and cut to the clip rectangle and
// the back buffer; empty when nothing of it can be drawn.
SDL_Rect pixel_box(float x0, float y0, float x1, float y1, const DrawState& s) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return whole_buffer();
  auto near = [](float v) { return std::clamp(v, -kFar, kFar); };
  SDL_Rect box = {int(std::floor(near(x0))) - kMargin, int(std::floor(near(y0))) - kMargin, 0, 0};
  box.w = int(std::ceil(near(x1))) + kMargin - box.x;
  box.h = int(std::ceil(near(y1))) + kMargin - box.y;
  SDL_Rect limit = whole_buffer();
  SDL_Rect inside = {0, 0, 0, 0};
  if (s.clip && !SDL_IntersectRect(&s.viewport, &limit, &limit)) return inside;
  SDL_IntersectRect(&box, &limit, &inside);
  return inside;
}

// Where an image lands: its rectangle about the handle, scaled (a negative scale mirrors it) and
// turned clockwise about the handle at (x, y).
SDL_Rect image_bounds(const DrawOp& op, const ImageData& image) {
  const DrawState& s = op.state;
  const float left = -op.handle_x * s.scale_x, right = (image.width - op.handle_x) * s.scale_x;
  const float top = -op.handle_y * s.scale_y, bottom = (image.height - op.handle_y) * s.scale_y;
  float c = 1, n = 0;
  internal::Turn(s.rotation, c, n);
  float x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
  for (float cx : {left, right})
    for (float cy : {top, bottom}) {
      const float sx = op.x + cx * c - cy * n;
      const float sy = op.y + cx * n + cy * c;
      x0 = std::min(x0, sx), x1 = std::max(x1, sx);
      y0 = std::min(y0, sy), y1 = std::max(y1, sy);
    }
  if (!std::isfinite(c) || !std::isfinite(n)) return whole_buffer();
  return pixel_box(x0, y0, x1, y1, s);
}

// Draws the operation into the back buffer, only within `area` when given.
void paint(const DrawOp& op, const SDL_Rect* area) {
  switch (op.kind) {
    case DrawOp::CLEAR:
      internal::PaintClear(op.state.red, op.state.green, op.state.blue, area);
      break;
    case DrawOp::RECT:
      internal::PaintRect(op.x, op.y, op.w, op.h, op.state, area);
      break;
    case DrawOp::IMAGE:
      internal::PaintImage(*op.image, op.frame, op.handle_x, op.handle_y, op.x, op.y, op.state, area);
      break;
    case DrawOp::TEXT:
      internal::PaintText(op.font, op.text, op.x, op.y, op.state, area);
      break;
    case DrawOp::KEPT:  // already in the back buffer, and nowhere else
      break;
  }
}

// The rectangle in which two records that agree on their first `prefix` drawings can differ:
// around every drawing between that prefix and the longest common ending. False when they cannot
// differ in any pixel.
bool difference(const View& a, const View& b, size_t prefix, SDL_Rect& changed) {
  size_t suffix = 0;
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         same(a[a.size() - 1 - suffix], b[b.size() - 1 - suffix]))
    ++suffix;
  bool any = false;
  auto add = [&](const DrawOp& op) {
    if (SDL_RectEmpty(&op.bounds)) return;
    if (any)
      SDL_UnionRect(&changed, &op.bounds, &changed);
    else
      changed = op.bounds;
    any = true;
  };
  for (size_t i = prefix; i < a.size() - suffix; ++i) add(a[i]);
  for (size_t i = prefix; i < b.size() - suffix; ++i) add(b[i]);
  return any;
}

// The frame being drawn, as a record of its own (for what changes gShown).
Record materialized_frame() {
  Record frame(gShown.begin(), gShown.begin() + gShared);
  frame.insert(frame.end(), gTail.begin(), gTail.end());
  return frame;
}

// The frame starts again from `first` (a CLEAR or a KEPT).
void start_frame(DrawOp&& first) {
  gTail.clear();
  gRepeating = !gShown.empty() && same(first, gShown.front());
  gShared = gRepeating ? 1 : 0;
  if (!gRepeating) gTail.push_back(std::move(first));
}

// Draws into the back buffer what the frame has and the back buffer does not.
void paint_pending() {
  const View back = back_view(), frame = frame_view();
  if (frame.size() == 0) return;
  const size_t prefix = common_prefix(back, frame);
  if (prefix == back.size()) {
    // The frame goes on from what the back buffer holds.
    for (size_t i = prefix; i < frame.size(); ++i) paint(frame[i], nullptr);
  } else if (frame[0].kind == DrawOp::CLEAR) {
    // Drawn anew within the rectangle where the two differ: its clear, then every drawing that
    // reaches into it, in order. Outside it the back buffer already shows the same pixels.
    SDL_Rect changed;
    if (prefix > 0 && difference(back, frame, prefix, changed)) {
      for (size_t i = 0; i < frame.size(); ++i)
        if (SDL_HasIntersection(&frame[i].bounds, &changed)) paint(frame[i], &changed);
    } else if (prefix == 0) {
      for (size_t i = 0; i < frame.size(); ++i) paint(frame[i], nullptr);
    }
  }
  // A frame that starts with kept content always goes on from the back buffer's record.
}

// The back buffer as it is becomes the start of the frame, for what cannot be drawn again.
void keep_back_buffer() {
  paint_pending();
  DrawOp kept;
  kept.kind = DrawOp::KEPT;
  kept.serial = internal::NewSerial();
  kept.bounds = whole_buffer();
  gBack.assign(1, kept);
  gBackIsShown = false;
  start_frame(std::move(kept));
}

// Adds a drawing to the frame. While the frame repeats the one on the window, a drawing that
// repeats the next one there is only counted. `finish` gives a drawing that is stored what is only
// needed then, and says false for a drawing that draws nothing.
template <typename Finish>
void record(DrawOp&& op, Finish finish) {
  if (gRepeating && gShared < gShown.size() && same(op, gShown[gShared])) {
    ++gShared;
    return;
  }
  gRepeating = false;
  if (!finish(op)) return;
  if (gShared + gTail.size() >= kLongestRecord) keep_back_buffer();
  gTail.push_back(std::move(op));
}

// The drawing state as a drawing that is never turned or scaled uses it.
DrawState unturned_state() {
  DrawState s = gDrawState;
  s.rotation = 0;
  s.scale_x = s.scale_y = 1;
  return s;
}

}  // namespace

namespace internal {

uint64_t NewSerial() { return ++gLastSerial; }

void DrawPending() {
  if (!Renderer()) return;
  paint_pending();
  const View back = back_view(), frame = frame_view();
  if (common_prefix(back, frame) == back.size() && back.size() == frame.size()) return;
  gBack = materialized_frame();
  gBackIsShown = false;
}

void StartFrames() {
  DrawOp clear;  // a new back buffer is black
  clear.state.red = clear.state.green = clear.state.blue = 0;
  clear.bounds = whole_buffer();
  gShown.clear();
  gBack.assign(1, clear);
  gBackIsShown = false;
  start_frame(std::move(clear));
  gShowWhole = true;
}

void ShowWholeWindowNext() { gShowWhole = true; }

void ImageChanged(const ImageData& image) {
  auto draws_it = [&](const DrawOp& op) { return op.kind == DrawOp::IMAGE && op.source == &image; };
  if (std::any_of(gShown.begin(), gShown.end(), draws_it)) {
    // What the window shows can no longer be told from a new frame drawing the image.
    gTail = materialized_frame();
    gShared = 0;
    gRepeating = false;
    if (gBackIsShown) gBack = gShown;
    gBackIsShown = false;
    gShown.clear();
    gShowWhole = true;
  }
  const Record frame = materialized_frame();
  const View back = back_view();
  bool back_draws_it = false;
  for (size_t i = 0; i < back.size() && !back_draws_it; ++i) back_draws_it = draws_it(back[i]);
  if (std::any_of(frame.begin(), frame.end(), draws_it) || back_draws_it) keep_back_buffer();
}

}  // namespace internal

void Cls() {
  if (!GraphicsOpen()) return;
  DrawOp clear;
  clear.state.red = gClsRed;
  clear.state.green = gClsGreen;
  clear.state.blue = gClsBlue;
  clear.bounds = whole_buffer();
  start_frame(std::move(clear));
}

void SetClsColor(int r, int g, int b) {
  gClsRed = std::clamp(r, 0, 255);
  gClsGreen = std::clamp(g, 0, 255);
  gClsBlue = std::clamp(b, 0, 255);
}

void DrawRect(float x, float y, float width, float height) {
  if (!GraphicsOpen() || width <= 0 || height <= 0) return;
  DrawOp op;
  op.kind = DrawOp::RECT;
  op.state = unturned_state();
  op.x = x, op.y = y, op.w = width, op.h = height;
  record(std::move(op), [](DrawOp& o) {
    o.bounds = pixel_box(o.x, o.y, o.x + o.w, o.y + o.h, o.state);
    return true;
  });
}

void DrawImage(const Image& image, float x, float y, int frame) {
  if (!image || !GraphicsOpen()) return;
  DrawOp op;
  op.kind = DrawOp::IMAGE;
  op.state = gDrawState;
  op.x = x, op.y = y;
  op.source = image.get();
  op.frame = frame;
  // Only a drawing that is stored looks into the image: a still frame costs no look at its images.
  record(std::move(op), [&](DrawOp& o) {
    if (!internal::FrameOf(image, frame)) return false;
    o.image = image;
    o.handle_x = image->handle_x, o.handle_y = image->handle_y;
    o.bounds = image_bounds(o, *image);
    return true;
  });
}

void DrawText(const std::string& text, float x, float y) {
  const Font font = internal::CurrentFont();
  int w = 0, h = 0;
  if (!GraphicsOpen() || !font || text.empty() || !internal::TextExtent(font, text, w, h)) return;
  DrawOp op;
  op.kind = DrawOp::TEXT;
  op.state = unturned_state();
  if (op.state.blend != LIGHTBLEND) op.state.blend = ALPHABLEND;  // text blends by its coverage either way
  op.x = x, op.y = y;
  op.source = font.get();
  op.text = text;
  record(std::move(op), [&](DrawOp& o) {
    o.font = font;
    o.bounds = pixel_box(x, y, x + w, y + h, o.state);
    return true;
  });
}

void Flip(int sync) {
  gFrameChanged = false;
  if (!GraphicsOpen()) return;
  if (!gShowWhole && gRepeating && gShared == gShown.size()) {  // on screen already
    internal::ReturnFreedMemory();                              // a still moment, when the player waits for nothing
    return;
  }
  paint_pending();
  const View shown = shown_view(), frame = frame_view();
  const size_t prefix = common_prefix(shown, frame);
  SDL_Rect changed;
  if (gShowWhole || prefix == 0) {
    internal::Present(sync, nullptr);
    gFrameChanged = true;
  } else if (difference(shown, frame, prefix, changed)) {
    internal::Present(sync, &changed);
    gFrameChanged = true;
  }
  if (gFrameChanged) ++gFramesShown;
  // The window shows the frame, the back buffer holds it, and drawing goes on from it.
  gShown.erase(gShown.begin() + gShared, gShown.end());
  std::move(gTail.begin(), gTail.end(), std::back_inserter(gShown));
  gTail.clear();
  gBack.clear();
  gBackIsShown = true;
  gShared = gShown.size();
  gRepeating = true;
  gShowWhole = false;
}

int FrameChanged() { return gFrameChanged ? 1 : 0; }

int FramesShownForTest() { return gFramesShown; }

}  // namespace kit
