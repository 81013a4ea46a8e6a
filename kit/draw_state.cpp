// The drawing state (colour, alpha, blend mode, rotation, scale, clip rectangle) and filled
// rectangles painted under it.
#include <algorithm>

#include "kit/internal.h"

namespace kit {

// Every setter and getter below reads or writes this single state.
DrawState gDrawState;

namespace internal {

// Any mode but SOLIDBLEND and LIGHTBLEND, an unknown value included, falls to alpha blending.
SDL_BlendMode SdlBlend(int mode) {
  switch (mode) {
    case SOLIDBLEND:
      return SDL_BLENDMODE_NONE;
    case LIGHTBLEND:
      return SDL_BLENDMODE_ADD;
    default:  // masked and alpha blending both let transparent pixels through
      return SDL_BLENDMODE_BLEND;
  }
}

}  // namespace internal

// Each channel is clamped to 0..255, so SetColor(300, -5, 128) stores 255, 0, 128.
void SetColor(int r, int g, int b) {
  gDrawState.red = std::clamp(r, 0, 255);
  gDrawState.green = std::clamp(g, 0, 255);
  gDrawState.blue = std::clamp(b, 0, 255);
}

void GetColor(int& r, int& g, int& b) {
  r = gDrawState.red;
  g = gDrawState.green;
  b = gDrawState.blue;
}

// Alpha is clamped to 0..1; PaintRect rounds it to a byte, so 0.5 becomes 128.
void SetAlpha(float alpha) { gDrawState.alpha = std::clamp(alpha, 0.0f, 1.0f); }
float GetAlpha() { return gDrawState.alpha; }

void SetBlend(int mode) {
  // A mode outside MASKBLEND to LIGHTBLEND is ignored and the previous mode stays.
  if (mode >= MASKBLEND && mode <= LIGHTBLEND) gDrawState.blend = mode;
}
int GetBlend() { return gDrawState.blend; }

void SetRotation(float degrees) { gDrawState.rotation = degrees; }
float GetRotation() { return gDrawState.rotation; }

void SetScale(float sx, float sy) {
  gDrawState.scale_x = sx;
  gDrawState.scale_y = sy;
}

void GetScale(float& sx, float& sy) {
  sx = gDrawState.scale_x;
  sy = gDrawState.scale_y;
}

void SetViewport(int x, int y, int width, int height) {
  // A negative width or height becomes 0, and setting a viewport also switches clipping on.
  gDrawState.viewport = {x, y, std::max(width, 0), std::max(height, 0)};
  gDrawState.clip = true;
}

namespace internal {

void PaintRect(float x, float y, float width, float height, const DrawState& state, const SDL_Rect* area) {
  SDL_Renderer* renderer = Renderer();
  // Nothing is drawn without a renderer, for an empty or negative size, or when ApplyClip returns
  // false.
  if (!renderer || width <= 0 || height <= 0 || !ApplyClip(state, area)) return;
  SDL_SetRenderDrawBlendMode(renderer, SdlBlend(state.blend));
  SDL_SetRenderDrawColor(renderer, Uint8(state.red), Uint8(state.green), Uint8(state.blue),
                         Uint8(state.alpha * 255 + 0.5f));
  const SDL_FRect rect = {x, y, width, height};
  SDL_RenderFillRectF(renderer, &rect);
}

}  // namespace internal

}  // namespace kit
