// What the kit's source files share and the game never sees: the SDL window and renderer, the
// drawing state, and the records behind Image and Font.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace kit {

// One line on standard error, "kovrune: " + text: what the platform refused the kit.
void Log(const std::string& text);

// One frame of an image: the CPU copy of its pixels (0xAARRGGBB, after masking), which the hit
// test reads, and one texture made from them when first drawn. An image drawn turned by whole
// quarters is copied as it stands from pixels turned beforehand (the renderer would turn them
// again at every drawing), so the texture holds the pixels in the turn the frame was last drawn
// at, and is made again when it is drawn at another.
struct ImageFrame {
  std::vector<uint32_t> pixels;
  // A masked and filtered image's pixels with their colour bled into the transparent ones, as its
  // textures are filled from in every quarter turn: made for the first texture, again once the
  // pixels have changed.
  std::vector<uint32_t> bled;
  SDL_Texture* texture = nullptr;
  int texture_quarters = 0;   // quarter turns clockwise of the texture's pixels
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

// Cosine and sine of a clockwise turn by the angle, exact for quarter turns so that they map
// pixel centres to pixel centres without rounding drift.
void Turn(float degrees, float& c, float& s);
// A number never handed out before, for telling contents apart.
uint64_t NewSerial();

// Every texture the kit makes and frees goes through these three, so that the live ones can be
// counted (LiveTexturesForTest). The renderer is never destroyed while textures live.
SDL_Texture* NewTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h);
SDL_Texture* NewTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
void FreeTexture(SDL_Texture* texture);

// The image's frame, nullptr when there is no image or no such frame.
ImageFrame* FrameOf(const Image& image, int frame);
// The renderer, drawing into the back buffer; nullptr while no display is open.
SDL_Renderer* Renderer();
SDL_Window* Window();
// Sets the renderer's clip rectangle: the state's clip rectangle, within `area` when there is one.
// False when nothing at all could be drawn.
bool ApplyClip(const DrawState& state, const SDL_Rect* area);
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
// Runs `start` with standard error silenced (libraries that print their failures to it while
// SDL tries one driver after another); its answer.
bool Quietly(const std::function<bool()>& start);

// Drawing into the back buffer at once, under the given drawing state (the frame record replays
// what the drawing routines recorded through these). `area`, when given, limits the drawing to
// that rectangle of the back buffer.
void PaintClear(int r, int g, int b, const SDL_Rect* area);
void PaintRect(float x, float y, float width, float height, const DrawState& state, const SDL_Rect* area);
void PaintImage(ImageData& image, int frame, int handle_x, int handle_y, float x, float y, const DrawState& state,
                const SDL_Rect* area);
void PaintText(const Font& font, const std::string& text, float x, float y, const DrawState& state,
               const SDL_Rect* area);
// The font SetImageFont made current.
Font CurrentFont();
// The size of the text as drawn in the font; false when it cannot be rendered.
bool TextExtent(const Font& font, const std::string& text, int& width, int& height);
// Copies the back buffer to the window and shows it: only the rectangle `changed` when given and
// the renderer can show part of the window, else all of it.
void Present(int sync, const SDL_Rect* changed);

// The frame record (frame_record.cpp). Draws what is recorded and not yet drawn into the back
// buffer, so that what reads the back buffer sees the frame as drawn so far.
void DrawPending();
// After the back buffer was made anew (cleared to black): nothing recorded, and the next Flip
// shows the whole window.
void StartFrames();
// The window lost or may have lost what it showed (exposed, resized): the next Flip shows it whole.
void ShowWholeWindowNext();
// The image's pixels or handle changed: drawings recorded before cannot be drawn again or told
// apart from new ones, so the back buffer as it is becomes the start of the frame and the window
// is shown whole next time.
void ImageChanged(const ImageData& image);

// Closes the sound device once nothing has played for a second (sound.cpp); the next sound opens
// it again. Cheap enough to call at every event.
void RestAudioWhenSilent();
// Milliseconds until RestAudioWhenSilent has something to do, so that a wait that would sleep
// until input wakes for it once; -1 while the device is closed.
int UntilAudioRest();

// SDL key code to the game's virtual-key number (0 when the game has no number for it), and back.
int VirtualKey(const SDL_Keysym& key);
SDL_Keycode SdlKey(int virtual_key);

// The input side's record of what events brought: the pointer (in back-buffer pixels) and the
// presses counted for MouseHit and KeyHit.
void SetPointer(int x, int y);
// Whether the pointer is over the window, as the window's enter and leave events say.
void SetPointerInWindow(bool inside);
// The pointer read from the window system, for when the window changed under a still pointer.
void ReadPointerAfresh();
void CountMouseHit(int button);
void CountKeyHit(int key);
// A press of the window's close button, which AnyHit counts.
void CountCloseHit();
void ForgetHits();
// How NextEvent waits when nothing is queued: not at all, until the next tick of a timer held,
// or for input alone (a window event and the quit request included), taking no ticks.
enum class Wait { NONE, TICK, INPUT };
// The next event, translated and made current; EVENT_NONE when nothing is queued and the call
// does not wait, or must not block (tests). A test's wait for a tick on its frozen clock moves the
// clock on to the tick. Events that make no event of their own (key repeats, a pointer movement
// followed by another) are handled and passed over. A timeout of 0 or more milliseconds ends a
// blocking wait with EVENT_NONE once it has passed.
int NextEvent(Wait wait, int timeout_ms = -1);
// The test's frozen clock (SetMilliSecsForTest), -1 while the real clock runs.
int FrozenClock();
// Milliseconds for the kit's own timing (the timers, the sound device's rest): SDL's clock, or the
// test's frozen one.
Uint64 ClockMs();

// Pixel memory of pictures just freed; once enough has been, the next still frame gives the C
// library's free pages back to the system.
void NoteFreedPixels(size_t bytes);
void ReturnFreedMemory();

}  // namespace internal
}  // namespace kit
