// Polled input: the pointer as the events left it, and the presses counted as events pass.
#include <array>

#include "kit/internal.h"

namespace kit {

namespace {

int gPointerX = 0;
int gPointerY = 0;
bool gPointerInWindow = true;
std::array<int, 8> gMouseHits = {};
std::array<int, 256> gKeyHits = {};
int gAnyHits = 0;  // presses of any key or button, and of the close button

// Returns the count and starts counting again.
int take(int& count) {
  const int n = count;
  count = 0;
  return n;
}

}  // namespace

namespace internal {

void SetPointer(int x, int y) {
  gPointerX = x;
  gPointerY = y;
}

void SetPointerInWindow(bool inside) { gPointerInWindow = inside; }

void CountMouseHit(int button) {
  ++gAnyHits;
  if (button >= 0 && button < int(gMouseHits.size())) ++gMouseHits[button];
}

void CountKeyHit(int key) {
  ++gAnyHits;
  if (key > 0 && key < int(gKeyHits.size())) ++gKeyHits[key];
}

void CountCloseHit() { ++gAnyHits; }

void ForgetHits() {
  gMouseHits.fill(0);
  gKeyHits.fill(0);
  gAnyHits = 0;
}

}  // namespace internal

int MouseX() { return gPointerX; }
int MouseInWindow() { return gPointerInWindow ? 1 : 0; }
int MouseY() { return gPointerY; }

int MouseHit(int button) {
  if (button < 0 || button >= int(gMouseHits.size())) return 0;
  return take(gMouseHits[button]);
}

int KeyHit(int key) {
  if (key <= 0 || key >= int(gKeyHits.size())) return 0;
  return take(gKeyHits[key]);
}

int AnyHit() { return take(gAnyHits); }

void FlushKeys() { gKeyHits.fill(0); }
void FlushMouse() { gMouseHits.fill(0); }

// Returns 0 when the program is asked to quit while waiting, so that the wait cannot outlive it,
// and when the close button is pressed, which closes what waits.
int WaitKey() {
  for (;;) {
    const int id = internal::NextEvent(internal::Wait::INPUT);
    if (id == EVENT_NONE || id == EVENT_APPTERMINATE || id == EVENT_CLOSE) return 0;
    if (id == EVENT_KEYDOWN) return EventData();
  }
}

void HideMouse() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

void ShowMouse() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

void MoveMouse(int x, int y) {
  internal::SetPointer(x, y);
  internal::SetPointerInWindow(true);
  SDL_Window* window = internal::Window();
  if (!window) return;
  int wx = 0, wy = 0;
  internal::BufferToWindow(x, y, wx, wy);
  SDL_WarpMouseInWindow(window, wx, wy);
}

}  // namespace kit
