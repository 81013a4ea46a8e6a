// The display: one window, one renderer and a back buffer of the game's own size for the whole
// run. Flip scales and letterboxes the back buffer into the window, which the player may resize
// or maximise.
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "kit/internal.h"
#include "kit/kit_test.h"

namespace kit {

std::string AppTitle;

namespace {

SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
SDL_Texture* gBackBuffer = nullptr;
bool gHeadless = false;
// SDL's software renderer draws into the window system's image, which can be shown in part; in
// a window it cannot wait for the vertical blank.
bool gSoftware = false;
bool gSoftwareInWindow = false;
int gRefreshHz = 60;    // the display's, where it says
Uint64 gLastShown = 0;  // SDL's performance counter when a frame was last shown
int gVsync = -1;        // what the renderer was last set to: -1 unknown, 0 off, 1 on
int gWidth = 0;
int gHeight = 0;
int gDepth = 0;
int gHertz = 0;
const std::vector<GraphicsMode>* gTestModes = nullptr;
int gLiveTextures = 0;
// The window's size as the kit last gave it, and the size the player gave it through the window
// manager (0 × 0 while the player has not resized it): the player's size is kept for the whole
// session, in both sizes of the game and on the way back from full screen.
int gGivenW = 0, gGivenH = 0;
int gChosenW = 0, gChosenH = 0;
bool gChosenMaximised = false;
// How Flip scales the back buffer into the window now (set_scale_mode chooses).
SDL_ScaleMode gScaleMode = SDL_ScaleModeLinear;
// The smallest window the player can make: the table still shows, if small.
constexpr int kSmallestWindowW = 160, kSmallestWindowH = 120;

bool is_headless_driver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
                    std::strcmp(driver, "evdev") == 0);
}

bool renderer_fits(SDL_Renderer* renderer) { return renderer && SDL_RenderTargetSupported(renderer); }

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
// drawing.
bool draws_on_processor(const std::string& gl_renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
    if (gl_renderer.find(name) != std::string::npos) return true;
  }
  return false;
}

// Whether the machine has a graphics device an accelerated renderer could use. Without one,
// OpenGL could only rasterise on the processor, and merely trying it maps a large software
// OpenGL library into the game.
bool graphics_device_present() {
  std::error_code error;
  for (const char* device : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"})
    if (std::filesystem::exists(device, error)) return true;
  return false;
}

SDL_Renderer* software_renderer(SDL_Window* window) {
  // The software renderer shows its frames through the window system's own image transfer,
  // not through an OpenGL texture that would again be drawn on the processor.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer) gVsync = 0;
  return renderer;
}

// Headless there is only the software renderer. Under a window system the accelerated one with
// vsync when it can draw into textures and really is accelerated, else the software one. A
// renderer the player names in SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* create_renderer(SDL_Window* window) {
  if (gHeadless) return SDL_CreateRenderer(window, -1, 0);
  const bool player_chose = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (!player_chose && !graphics_device_present()) return software_renderer(window);
  const Uint32 tries[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE};
  for (Uint32 flags : tries) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    const bool slow_gl = renderer && !player_chose && draws_on_processor(gl_renderer_string(renderer));
    if (renderer_fits(renderer) && !slow_gl) {
      gVsync = (flags & SDL_RENDERER_PRESENTVSYNC) ? 1 : 0;
      return renderer;
    }
    if (renderer) SDL_DestroyRenderer(renderer);
  }
  return software_renderer(window);
}

// The frame the window manager draws around the window: as the window system reports it, or, while
// it has not reported it yet, as large as common window managers draw it.
void window_frame(int& top, int& left, int& bottom, int& right) {
  top = left = bottom = right = 0;
  if (gHeadless) return;
  if (gWindow && SDL_GetWindowBordersSize(gWindow, &top, &left, &bottom, &right) == 0 &&
      top + left + bottom + right > 0)
    return;
  top = 40;
  left = right = bottom = 8;
}

// Where a window showing a back buffer of width × height goes: at twice that size when it fits
// twice with its frame into the usable part of the desktop (a whole scale stays sharp), else at
// that size when it fits, else scaled down (aspect kept) until it does, so that its title bar and
// close button stay reachable; Flip letterboxes the buffer into it. Window managers differ in
// whether they put a window's frame or its client area where asked, so a scaled window leaves
// room for its title bar and left border on either reading. False when the desktop's size is
// unknown; the window then keeps the buffer's size.
bool window_place(int width, int height, SDL_Rect& place) {
  place = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  SDL_Rect usable;
  const int display = gWindow ? std::max(0, SDL_GetWindowDisplayIndex(gWindow)) : 0;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return false;
  int top, left, bottom, right;
  window_frame(top, left, bottom, right);
  if (2 * width + left + right <= usable.w && 2 * height + top + bottom <= usable.h) {
    place.w = 2 * width;
    place.h = 2 * height;
    return true;
  }
  if (width + left + right <= usable.w && height + top + bottom <= usable.h) return true;
  const int room_w = usable.w - 2 * left - right;
  const int room_h = usable.h - 2 * top - bottom;
  if (room_w <= 0 || room_h <= 0) return true;
  const double scale = std::min(double(room_w) / width, double(room_h) / height);
  place.w = std::max(1, int(width * scale));
  place.h = std::max(1, int(height * scale));
  place.x = usable.x + left + (room_w - place.w) / 2;
  place.y = usable.y + top + (room_h - place.h) / 2;
  return true;
}

bool full_screen_now() { return gWindow && (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN) != 0; }

bool maximised_now() { return (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_MAXIMIZED) != 0; }

// A window whose size is not the one the kit gave it was resized (or maximised) by the player:
// that size is theirs from now on, unless it is the very size the game gives the window itself.
// Read before the kit changes the window.
void note_player_size() {
  if (!gWindow || gDepth != 0 || full_screen_now()) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(gWindow, &w, &h);
  const bool maximised = maximised_now();
  if (w == gGivenW && h == gGivenH && maximised == gChosenMaximised) return;
  gGivenW = w;
  gGivenH = h;
  SDL_Rect own;
  window_place(gWidth, gHeight, own);
  const bool chosen = maximised || w != own.w || h != own.h;
  gChosenW = chosen ? w : 0;
  gChosenH = chosen ? h : 0;
  gChosenMaximised = maximised;
}

// Sizes and places the window for a back buffer of width × height; a window the player sized
// keeps its size, and one the player maximised is maximised again (full screen undoes it), the
// buffer letterboxed into it.
void fit_window(int width, int height) {
  int w = 0, h = 0;
  SDL_GetWindowSize(gWindow, &w, &h);
  if (gChosenW > 0) {
    if (gChosenMaximised)
      SDL_MaximizeWindow(gWindow);
    else if (w != gChosenW || h != gChosenH)
      SDL_SetWindowSize(gWindow, gChosenW, gChosenH);
    gGivenW = gChosenW;
    gGivenH = gChosenH;
    return;
  }
  SDL_Rect place;
  window_place(width, height, place);
  if (w != place.w || h != place.h) SDL_SetWindowSize(gWindow, place.w, place.h);
  SDL_SetWindowPosition(gWindow, place.x, place.y);
  gGivenW = place.w;
  gGivenH = place.h;
}

bool open_window(int width, int height) {
  SDL_Rect place;
  window_place(width, height, place);
  gWindow =
      SDL_CreateWindow(AppTitle.c_str(), place.x, place.y, place.w, place.h, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!gWindow) {
    Log(std::string("cannot open a window: ") + SDL_GetError());
    return false;
  }
  gGivenW = place.w;
  gGivenH = place.h;
  SDL_SetWindowMinimumSize(gWindow, std::min(kSmallestWindowW, place.w), std::min(kSmallestWindowH, place.h));
  gRenderer = create_renderer(gWindow);
  if (!gRenderer) {
    Log(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
    return false;
  }
  const char* name = nullptr;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(gRenderer, &info) == 0) name = info.name;
  gSoftware = name && std::strcmp(name, "software") == 0;
  gSoftwareInWindow = gSoftware && !gHeadless;
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(gWindow, &mode) == 0 && mode.refresh_rate > 0) gRefreshHz = mode.refresh_rate;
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
    fit_window(width, height);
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
    internal::FreeTexture(gBackBuffer);
  }
  gBackBuffer = internal::NewTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!gBackBuffer) {
    Log(std::string("cannot make the back buffer: ") + SDL_GetError());
    return false;
  }
  // Smooth when Flip scales it by a fraction (set_scale_mode says when).
  SDL_SetTextureScaleMode(gBackBuffer, SDL_ScaleModeLinear);
  gScaleMode = SDL_ScaleModeLinear;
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

// How many times the letterbox holds the back buffer across and down when that is the same whole
// number both ways; 0 otherwise.
int whole_scale(const SDL_Rect& box) {
  if (gWidth <= 0 || gHeight <= 0 || box.w % gWidth != 0 || box.h % gHeight != 0) return 0;
  return box.w / gWidth == box.h / gHeight ? box.w / gWidth : 0;
}

// The back buffer's scale mode for the letterbox: exact at a whole scale, each pixel a square of
// window pixels, so that the picture stays sharp; smooth at any other where the graphics device
// scales. SDL's software renderer scales smoothly at a cost the game cannot pay at every frame
// (about 20 ms of processor for a 1200 × 900 window, against 1.5 ms for the nearest pixel), so
// there every scale takes the nearest pixel.
void set_scale_mode(const SDL_Rect& box) {
  const bool exact = gSoftware || whole_scale(box) > 0;
  const SDL_ScaleMode mode = exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  if (mode == gScaleMode) return;
  SDL_SetTextureScaleMode(gBackBuffer, mode);
  gScaleMode = mode;
}

SDL_Rect window_letterbox() {
  int w = 0, h = 0;
  if (gWindow) SDL_GetWindowSize(gWindow, &w, &h);
  return letterbox(w, h);
}

// One axis of the letterbox: the buffer's `size` pixels span `span` window pixels from `start`
// (span is at least 1 whenever size is). A window pixel stands for the buffer pixel under its
// middle, the one Flip shows there when it scales by the nearest pixel, so that a click lands on
// what the player sees under the pointer. Before the display opens there is no buffer and a
// coordinate passes through as it is.
int window_to_buffer(int w, int start, int span, int size) {
  if (size <= 0) return w;
  // Clicks in the bars land on the nearest edge of the buffer.
  return std::clamp(int((2LL * (w - start) + 1) * size / (2LL * span)), 0, size - 1);
}

// The first window pixel (from the letterbox's start) whose way back (window_to_buffer) lands on
// buffer pixel b or beyond: the first whose middle lies at b or beyond.
long long first_window_pixel(long long b, int span, int size) {
  const long long twice = 2 * b * span - size;
  return twice <= 0 ? 0 : (twice + 2LL * size - 1) / (2LL * size);
}

int buffer_to_window(int b, int start, int span, int size) {
  if (size <= 0) return b;
  // The middle one of the window pixels that come back as b, so that the way back is exact; when
  // the window is smaller than the buffer some buffer pixels have none, and the window pixel
  // under b's middle stands for them.
  const long long first = first_window_pixel(b, span, size);
  const long long last = first_window_pixel(b + 1LL, span, size) - 1;
  if (last < first) return start + int((2LL * b + 1) * span / (2LL * size));
  return start + int((first + last) / 2);
}

// Starts SDL's video the first time. The window systems SDL tries in turn may each print their
// complaints; without any display the player reads one line instead. Without a window system SDL
// would settle for a driver that shows nothing; such a driver is only for whoever names it in
// SDL_VIDEODRIVER (the tests).
bool start_video() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  std::string why = "no window system answered";
  if (internal::Quietly([] { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; })) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!is_headless_driver() || (asked && *asked)) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  } else {
    why = SDL_GetError();
  }
  Log("no display to open a window on (" + why + "); set DISPLAY or WAYLAND_DISPLAY");
  return false;
}

// A frame shown with sync, on a renderer that cannot wait for the vertical blank, waits until a
// display refresh has passed since the last frame shown: frames come no faster than the display
// can show them, as with a renderer that waits, and a pointer that moves faster than that makes
// fewer passes (its movements are taken together) instead of frames nobody sees.
void pace_like_vsync(int sync) {
  if (gHeadless || !gWindow) return;
  const double frequency = double(SDL_GetPerformanceFrequency());
  const double since_ms = gLastShown == 0 ? 1e9 : double(SDL_GetPerformanceCounter() - gLastShown) * 1000 / frequency;
  const double wait_ms = FlipWait(since_ms, gRefreshHz, sync, !gSoftwareInWindow);
  if (wait_ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait_ms));
  gLastShown = SDL_GetPerformanceCounter();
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

double FlipWait(double since_last_ms, int hertz, int sync, bool renderer_waits) {
  if (sync == 0 || hertz <= 0) return 0;
  if (sync > 0 && renderer_waits) return 0;  // the renderer waits for the vertical blank itself
  const double period = 1000.0 / hertz;
  return since_last_ms < period ? period - since_last_ms : 0;
}

namespace internal {

void ReadPointerAfresh() {
  if (!gWindow || gHeadless) return;
  int gx = 0, gy = 0, wx = 0, wy = 0, w = 0, h = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(gWindow, &wx, &wy);
  SDL_GetWindowSize(gWindow, &w, &h);
  const int x = gx - wx, y = gy - wy;
  SetPointerInWindow(x >= 0 && y >= 0 && x < w && y < h);
  int bx = 0, by = 0;
  WindowToBuffer(x, y, bx, by);
  SetPointer(bx, by);
}

SDL_Texture* NewTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, access, w, h);
  if (texture) ++gLiveTextures;
  return texture;
}

SDL_Texture* NewTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  if (texture) ++gLiveTextures;
  return texture;
}

void FreeTexture(SDL_Texture* texture) {
  if (!texture) return;
  SDL_DestroyTexture(texture);
  --gLiveTextures;
}

SDL_Renderer* Renderer() { return gBackBuffer ? gRenderer : nullptr; }
SDL_Window* Window() { return gWindow; }

bool InitSubsystem(Uint32 flags) {
  if (SDL_WasInit(flags) == flags) return true;
  // A click that brings the window to the front acts as any other: SDL would drop one that comes
  // with the focus (a photograph dropped from a file manager leaves the focus there, so the first
  // click on a size button, or the first on a piece after working in another window, was lost).
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(flags) != 0) {
    Log("cannot start SDL (" + std::to_string(flags) + "): " + SDL_GetError());
    return false;
  }
  return true;
}

bool Quietly(const std::function<bool()>& start) {
  std::fflush(stderr);
  const int kept = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (kept >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  const bool started = start();
  if (kept >= 0 && null >= 0) dup2(kept, STDERR_FILENO);
  if (null >= 0) close(null);
  if (kept >= 0) close(kept);
  return started;
}

bool ApplyClip(const DrawState& state, const SDL_Rect* area) {
  SDL_Rect clip = state.clip ? state.viewport : SDL_Rect{};
  if (area && !state.clip) clip = *area;
  if (area && state.clip && !SDL_IntersectRect(&state.viewport, area, &clip)) return false;
  SDL_RenderSetClipRect(gRenderer, state.clip || area ? &clip : nullptr);
  return true;
}

void PaintClear(int r, int g, int b, const SDL_Rect* area) {
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(gRenderer, Uint8(r), Uint8(g), Uint8(b), 255);
  if (!area) {
    SDL_RenderClear(gRenderer);  // the whole back buffer, whatever the clip rectangle
    return;
  }
  SDL_RenderSetClipRect(gRenderer, nullptr);
  SDL_RenderFillRect(gRenderer, area);
}

void Present(int sync, const SDL_Rect* changed) {
  // Headless no one sees the window: the frame is drawn into the back buffer, where whatever reads
  // the screen finds it, and the window is left alone.
  if (gHeadless) {
    SDL_RenderFlush(gRenderer);
    return;
  }
  SDL_SetRenderTarget(gRenderer, nullptr);
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(gRenderer, &out_w, &out_h);
  const SDL_Rect box = letterbox(out_w, out_h);
  set_scale_mode(box);
  const int whole = whole_scale(box);
  pace_like_vsync(sync);
  if (changed && gSoftware && whole > 0) {
    // Shown at a whole scale: only the changed rectangle is copied to the window, each pixel a
    // square of whole window pixels, and sent to the window system; the rest of the window
    // already shows the same pixels.
    const SDL_Rect to = {box.x + changed->x * whole, box.y + changed->y * whole, changed->w * whole,
                         changed->h * whole};
    SDL_RenderCopy(gRenderer, gBackBuffer, changed, &to);
    SDL_RenderFlush(gRenderer);
    SDL_UpdateWindowSurfaceRects(gWindow, &to, 1);
  } else {
    SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    SDL_RenderCopy(gRenderer, gBackBuffer, nullptr, &box);
    set_vsync(sync);
    SDL_RenderPresent(gRenderer);
  }
  SDL_SetRenderTarget(gRenderer, gBackBuffer);
}

void ReadBackBuffer(int x, int y, int w, int h, uint32_t* out) {
  if (w <= 0 || h <= 0) return;
  std::fill(out, out + size_t(w) * h, 0xFF000000u);
  if (!Renderer()) return;
  DrawPending();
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
  if (width <= 0 || height <= 0 || !start_video()) return;
  if (gWindow) {
    note_player_size();
    SDL_SetWindowTitle(gWindow, AppTitle.c_str());
    set_window_mode(width, height, depth, hertz);
  } else {
    gHeadless = is_headless_driver();
    if (!open_window(width, height)) return;
    // A new window already has its size and place, unless it had to be scaled down to fit: its
    // frame is known now, not before.
    SDL_Rect place;
    if (depth != 0)
      set_window_mode(width, height, depth, hertz);
    else if (window_place(width, height, place) && place.x != SDL_WINDOWPOS_CENTERED)
      fit_window(width, height);
  }
  gWidth = width;
  gHeight = height;
  gDepth = depth;
  gHertz = depth == 0 ? 60 : hertz;
  if (!make_back_buffer(width, height)) return;
  gDrawState.clip = false;
  internal::StartFrames();
  internal::ReadPointerAfresh();  // the same spot on the screen may be another in the new frame
}

bool GraphicsOpen() { return internal::Renderer() != nullptr; }

std::vector<GraphicsMode> GraphicsModes() {
  if (gTestModes) return *gTestModes;
  std::vector<GraphicsMode> modes;
  if (!start_video()) return modes;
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

void ResizeWindowForTest(int width, int height) {
  if (!gWindow) return;
  if (width > 0 && height > 0) {
    SDL_SetWindowSize(gWindow, width, height);
    return;
  }
  gChosenW = gChosenH = 0;
  gChosenMaximised = false;
  if (gDepth == 0) fit_window(gWidth, gHeight);
}

int LiveTexturesForTest() { return gLiveTextures; }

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

Pixmap GrabScreen() {
  if (!GraphicsOpen()) return nullptr;
  Pixmap pixmap = CreatePixmap(gWidth, gHeight);
  if (pixmap) internal::ReadBackBuffer(0, 0, gWidth, gHeight, pixmap->pixels.data());
  return pixmap;
}

}  // namespace kit
