// What the kit's source files share and the game never sees: the SDL window and renderer, the
// drawing state, and the records behind Image and Font.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace kit {

// One line on standard error, "kovrune: " + text: what the platform refused the kit.
void Log(const std::string& text);

// One frame of an image: the CPU copy of its pixels (0xAARRGGBB, after masking) and the texture
// made from them on first use.
struct ImageFrame {
  std::vector<uint32_t> pixels;
  SDL_Texture* texture = nullptr;
  bool texture_stale = true;  // no texture yet, or the pixels changed since it was filled
};

struct ImageData {
  int width = 0;
  int height = 0;
  int flags = 0;
  int handle_x = 0;
  int handle_y = 0;
  std::vector<ImageFrame> frames;
  ~ImageData();
};

struct FontData {
  TTF_Font* font = nullptr;
  int style = 0;
  int serial = 0;  // never reused, so a cached string cannot outlive its font's identity
  ~FontData();
};

// The drawing state that SetColor, SetAlpha, SetBlend, SetRotation, SetScale and SetViewport
// change and every drawing routine reads.
struct DrawState {
  int red = 255;
  int green = 255;
  int blue = 255;
  float alpha = 1;
  int blend = MASKBLEND;
  float rotation = 0;
  float scale_x = 1;
  float scale_y = 1;
  bool clip = false;  // false: the whole back buffer
  SDL_Rect viewport = {0, 0, 0, 0};
};
extern DrawState gDrawState;

namespace internal {

// The image's frame, nullptr when there is no image or no such frame.
ImageFrame* FrameOf(const Image& image, int frame);
// The renderer, drawing into the back buffer; nullptr while no display is open.
SDL_Renderer* Renderer();
SDL_Window* Window();
// Sets the clip rectangle of the back buffer from the drawing state.
void ApplyViewport();
// SDL's blend mode for the kit's blend mode.
SDL_BlendMode SdlBlend(int mode);
// The back buffer's rectangle (x, y, w, h) copied into out, which holds w × h pixels, as
// 0xAARRGGBB with alpha 255 (the screen has no transparency); what lies outside the buffer, or
// everything while no display is open, reads as black. Read into place: no buffer of its own.
void ReadBackBuffer(int x, int y, int w, int h, uint32_t* out);
// The mapping between window coordinates and back-buffer pixels through the letterbox.
void WindowToBuffer(int wx, int wy, int& bx, int& by);
void BufferToWindow(int bx, int by, int& wx, int& wy);
// Starts an SDL subsystem the first time it is needed; false when it cannot start.
bool InitSubsystem(Uint32 flags);

// SDL key code to the game's virtual-key number (0 when the game has no number for it), and back.
int VirtualKey(const SDL_Keysym& key);
SDL_Keycode SdlKey(int virtual_key);

// The input side's record of what events brought: the pointer (in back-buffer pixels) and the
// presses counted for MouseHit and KeyHit.
void SetPointer(int x, int y);
void CountMouseHit(int button);
void CountKeyHit(int key);
void ForgetHits();
// The next event, translated and made current; EVENT_NONE when block is false and nothing is
// queued. Events that make no event of their own (key repeats, a pointer movement followed by
// another) are handled and passed over.
int NextEvent(bool block);
// True while WaitEvent and WaitKey must not block (tests).
bool NonBlocking();

}  // namespace internal
}  // namespace kit
