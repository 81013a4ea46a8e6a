// The display: one window, one renderer and a back buffer of the game's own size for the whole
// run. Flip scales and letterboxes the back buffer into the window.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kit/internal.h"
#include "kit/kit_test.h"

namespace kit {

std::string AppTitle;

namespace {

SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
SDL_Texture* gBackBuffer = nullptr;
bool gHeadless = false;
int gVsync = -1;  // what the renderer was last set to: -1 unknown, 0 off, 1 on
int gWidth = 0;
int gHeight = 0;
int gDepth = 0;
int gHertz = 0;
int gClsRed = 0;
int gClsGreen = 0;
int gClsBlue = 0;
const std::vector<GraphicsMode>* gTestModes = nullptr;

bool is_headless_driver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

bool renderer_fits(SDL_Renderer* renderer) {
  return renderer && SDL_RenderTargetSupported(renderer);
}

// The OpenGL renderer string of the context the renderer has just made current, "" when the
// renderer does not draw with OpenGL.
std::string gl_renderer_string(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = get_string ? get_string(kGlRenderer) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

// An OpenGL driver that rasterises on the processor (a machine without a graphics driver)
// costs several times more per frame than SDL's own software renderer for the game's flat 2D
// drawing, and the game redraws 50 times a second even when idle.
bool draws_on_processor(const std::string& gl_renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
    if (gl_renderer.find(name) != std::string::npos) return true;
  }
  return false;
}

// Headless there is only the software renderer. Under a window system the accelerated one with
// vsync when it can draw into textures and really is accelerated, else the software one. A
// renderer the player names in SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* create_renderer(SDL_Window* window) {
  if (gHeadless) return SDL_CreateRenderer(window, -1, 0);
  const bool player_chose = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  const Uint32 tries[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE, SDL_RENDERER_SOFTWARE};
  for (Uint32 flags : tries) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    const bool slow_gl = renderer && !player_chose && (flags & SDL_RENDERER_ACCELERATED) &&
                         draws_on_processor(gl_renderer_string(renderer));
    if (renderer_fits(renderer) && !slow_gl) {
      gVsync = (flags & SDL_RENDERER_PRESENTVSYNC) ? 1 : 0;
      return renderer;
    }
    if (renderer) SDL_DestroyRenderer(renderer);
  }
  return nullptr;
}

bool open_window(int width, int height) {
  gWindow = SDL_CreateWindow(AppTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_SHOWN);
  if (!gWindow) {
    Log(std::string("cannot open a window: ") + SDL_GetError());
    return false;
  }
  gRenderer = create_renderer(gWindow);
  if (!gRenderer) {
    Log(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
    return false;
  }
  // Text input would add an event to every key press; the game reads keys only.
  SDL_StopTextInput();
  return true;
}

// The display mode of exactly width × height, the asked rate preferred, else the highest rate.
bool find_exact_mode(int width, int height, int hertz, SDL_DisplayMode& found) {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(gWindow));
  bool any = false;
  for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
    if (mode.w != width || mode.h != height) continue;
    if (!any || mode.refresh_rate == hertz || (found.refresh_rate != hertz && mode.refresh_rate > found.refresh_rate))
      found = mode;
    any = true;
  }
  return any;
}

void set_window_mode(int width, int height, int depth, int hertz) {
  if (depth == 0) {
    SDL_SetWindowFullscreen(gWindow, 0);
    SDL_SetWindowSize(gWindow, width, height);
    SDL_SetWindowPosition(gWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  SDL_DisplayMode mode;
  if (find_exact_mode(width, height, hertz, mode) && SDL_SetWindowDisplayMode(gWindow, &mode) == 0 &&
      SDL_SetWindowFullscreen(gWindow, SDL_WINDOW_FULLSCREEN) == 0)
    return;
  // No exact mode: the desktop's own mode, and Flip letterboxes the back buffer into it.
  SDL_SetWindowFullscreen(gWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool make_back_buffer(int width, int height) {
  if (gBackBuffer) {
    SDL_SetRenderTarget(gRenderer, nullptr);
    SDL_DestroyTexture(gBackBuffer);
  }
  gBackBuffer = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!gBackBuffer) {
    Log(std::string("cannot make the back buffer: ") + SDL_GetError());
    return false;
  }
  // Smooth when Flip scales it into a larger screen; at the same size it copies exactly.
  SDL_SetTextureScaleMode(gBackBuffer, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(gBackBuffer, SDL_BLENDMODE_NONE);  // Flip copies it over the bars
  SDL_SetRenderTarget(gRenderer, gBackBuffer);
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  SDL_RenderClear(gRenderer);
  return true;
}

// Where the back buffer lands in an area of the given size: as large as fits, aspect kept,
// centred; never larger than the area.
SDL_Rect letterbox(int area_w, int area_h) {
  if (gWidth <= 0 || gHeight <= 0 || area_w <= 0 || area_h <= 0) return {0, 0, gWidth, gHeight};
  const double scale = std::min(double(area_w) / gWidth, double(area_h) / gHeight);
  const int w = std::max(1, int(gWidth * scale + 0.5));
  const int h = std::max(1, int(gHeight * scale + 0.5));
  return {(area_w - w) / 2, (area_h - h) / 2, w, h};
}

SDL_Rect window_letterbox() {
  int w = 0, h = 0;
  if (gWindow) SDL_GetWindowSize(gWindow, &w, &h);
  return letterbox(w, h);
}

// One axis of the letterbox: the buffer's `size` pixels span `span` window pixels from `start`
// (span is at least 1 whenever size is). Before the display opens there is no buffer and a
// coordinate passes through as it is.
int window_to_buffer(int w, int start, int span, int size) {
  if (size <= 0) return w;
  // Clicks in the bars land on the nearest edge of the buffer.
  return std::clamp(int((long long)(w - start) * size / span), 0, size - 1);
}

int buffer_to_window(int b, int start, int span, int size) {
  if (size <= 0) return b;
  // The middle of the window's span for that buffer pixel, so that the way back is exact.
  return start + int(((long long)b * 2 + 1) * span / (2LL * size));
}

void set_vsync(int sync) {
  if (gHeadless) return;  // the software renderer never waits headless
  const int want = sync > 0 ? 1 : 0;
  if (want == gVsync) return;
  // A renderer that cannot wait says so once; it is not asked again until the wish changes.
  SDL_RenderSetVSync(gRenderer, want);
  gVsync = want;
}

}  // namespace

namespace internal {

SDL_Renderer* Renderer() { return gBackBuffer ? gRenderer : nullptr; }
SDL_Window* Window() { return gWindow; }

bool InitSubsystem(Uint32 flags) {
  if (SDL_WasInit(flags) == flags) return true;
  if (SDL_InitSubSystem(flags) != 0) {
    Log("cannot start SDL (" + std::to_string(flags) + "): " + SDL_GetError());
    return false;
  }
  return true;
}

void ApplyViewport() {
  if (!Renderer()) return;
  const SDL_Rect& v = gDrawState.viewport;
  if (!gDrawState.clip)
    SDL_RenderSetClipRect(gRenderer, nullptr);
  else
    SDL_RenderSetClipRect(gRenderer, &v);
}

void ReadBackBuffer(int x, int y, int w, int h, uint32_t* out) {
  if (w <= 0 || h <= 0) return;
  std::fill(out, out + size_t(w) * h, 0xFF000000u);
  if (!Renderer()) return;
  // Only the part inside the buffer can be read; the rest stays black.
  SDL_Rect inside = {std::max(x, 0), std::max(y, 0), 0, 0};
  inside.w = std::min(x + w, gWidth) - inside.x;
  inside.h = std::min(y + h, gHeight) - inside.y;
  if (inside.w <= 0 || inside.h <= 0) return;
  // Read straight into place: the part's first pixel, rows w pixels apart.
  uint32_t* first = out + size_t(inside.y - y) * w + (inside.x - x);
  if (SDL_RenderReadPixels(gRenderer, &inside, SDL_PIXELFORMAT_ARGB8888, first, w * 4) != 0) return;
  for (int row = 0; row < inside.h; ++row)
    for (int col = 0; col < inside.w; ++col) first[size_t(row) * w + col] |= 0xFF000000u;
}

void WindowToBuffer(int wx, int wy, int& bx, int& by) {
  const SDL_Rect box = window_letterbox();
  bx = window_to_buffer(wx, box.x, box.w, gWidth);
  by = window_to_buffer(wy, box.y, box.h, gHeight);
}

void BufferToWindow(int bx, int by, int& wx, int& wy) {
  const SDL_Rect box = window_letterbox();
  wx = buffer_to_window(bx, box.x, box.w, gWidth);
  wy = buffer_to_window(by, box.y, box.h, gHeight);
}

}  // namespace internal

void Graphics(int width, int height, int depth, int hertz, int flags) {
  if (width <= 0 || height <= 0) return;
  if (!internal::InitSubsystem(SDL_INIT_VIDEO)) return;
  if (!gWindow) {
    gHeadless = is_headless_driver();
    if (!open_window(width, height)) return;
  }
  SDL_SetWindowTitle(gWindow, AppTitle.c_str());
  set_window_mode(width, height, depth, hertz);
  gWidth = width;
  gHeight = height;
  gDepth = depth;
  gHertz = depth == 0 ? 60 : hertz;
  if (!make_back_buffer(width, height)) return;
  gDrawState.clip = false;
  internal::ApplyViewport();
}

bool GraphicsOpen() { return internal::Renderer() != nullptr; }

std::vector<GraphicsMode> GraphicsModes() {
  if (gTestModes) return *gTestModes;
  std::vector<GraphicsMode> modes;
  if (!internal::InitSubsystem(SDL_INIT_VIDEO)) return modes;
  const int display = gWindow ? std::max(0, SDL_GetWindowDisplayIndex(gWindow)) : 0;
  for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
    // Four bytes a pixel counts as 32 bits, as the game's search expects, though SDL calls it 24.
    modes.push_back({mode.w, mode.h, int(SDL_BYTESPERPIXEL(mode.format)) * 8, mode.refresh_rate});
  }
  return modes;
}

void SetGraphicsModesForTest(const std::vector<GraphicsMode>* modes) { gTestModes = modes; }

int GraphicsWidth() { return gWidth; }
int GraphicsHeight() { return gHeight; }
int GraphicsDepth() { return gDepth; }
int GraphicsHertz() { return gHertz; }

std::string RendererName() {
  SDL_RendererInfo info{};
  if (!internal::Renderer() || SDL_GetRendererInfo(internal::Renderer(), &info) != 0) return "none";
  const std::string gl = gl_renderer_string(internal::Renderer());
  return gl.empty() ? info.name : std::string(info.name) + " (" + gl + ")";
}

void Flip(int sync) {
  if (!GraphicsOpen()) return;
  SDL_SetRenderTarget(gRenderer, nullptr);
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  SDL_RenderClear(gRenderer);
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(gRenderer, &out_w, &out_h);
  const SDL_Rect box = letterbox(out_w, out_h);
  SDL_RenderCopy(gRenderer, gBackBuffer, nullptr, &box);
  set_vsync(sync);
  SDL_RenderPresent(gRenderer);
  SDL_SetRenderTarget(gRenderer, gBackBuffer);
  internal::ApplyViewport();
}

void Cls() {
  if (!GraphicsOpen()) return;
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(gRenderer, Uint8(gClsRed), Uint8(gClsGreen), Uint8(gClsBlue), 255);
  SDL_RenderClear(gRenderer);
}

void SetClsColor(int r, int g, int b) {
  gClsRed = std::clamp(r, 0, 255);
  gClsGreen = std::clamp(g, 0, 255);
  gClsBlue = std::clamp(b, 0, 255);
}

Pixmap GrabScreen() {
  if (!GraphicsOpen()) return nullptr;
  Pixmap pixmap = CreatePixmap(gWidth, gHeight);
  if (pixmap) internal::ReadBackBuffer(0, 0, gWidth, gHeight, pixmap->pixels.data());
  return pixmap;
}

}  // namespace kit
