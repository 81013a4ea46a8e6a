// Text in TrueType fonts. Strings are rendered once in white and kept as textures, so that a
// heading drawn every frame is not rasterised every frame; the colour comes from the texture's
// colour modulation when drawn.
#include <list>
#include <map>
#include <utility>

#include "kit/internal.h"

namespace kit {

namespace {

// How many rendered strings are kept, and how many of their pixels (1 MiB): many times what one
// screen draws, so that a frame never renders a string twice, and small enough that the strings a
// long game has shown once (error texts, names) do not pile up. The least recently drawn goes
// first.
constexpr size_t kCachedStrings = 256;
constexpr size_t kCachedPixels = 256 * 1024;  // not a screen size

struct CachedText {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

using TextKey = std::pair<int, std::string>;  // font serial, text

Font gCurrentFont;
int gNextFontSerial = 1;
std::list<TextKey> gRecentTexts;  // most recently drawn first
std::map<TextKey, std::pair<CachedText, std::list<TextKey>::iterator>> gTextCache;
size_t gCachedPixels = 0;

bool start_ttf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    Log(std::string("cannot start the font library: ") + TTF_GetError());
    return false;
  }
  return true;
}

SDL_Surface* render_white(const FontData& font, const std::string& text) {
  const SDL_Color white = {255, 255, 255, 255};
  if (font.style & SMOOTHFONT) return TTF_RenderUTF8_Blended(font.font, text.c_str(), white);
  SDL_Surface* solid = TTF_RenderUTF8_Solid(font.font, text.c_str(), white);
  if (!solid) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(solid, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(solid);
  return argb;
}

void forget_oldest() {
  const TextKey oldest = gRecentTexts.back();
  gRecentTexts.pop_back();
  auto found = gTextCache.find(oldest);
  if (found == gTextCache.end()) return;
  const CachedText& text = found->second.first;
  gCachedPixels -= size_t(text.width) * text.height;
  internal::FreeTexture(text.texture);
  gTextCache.erase(found);
}

// The rendered string from the cache, rendered now when missing.
const CachedText* rendered(const FontData& font, const std::string& text, SDL_Renderer* renderer) {
  const TextKey key = {font.serial, text};
  auto found = gTextCache.find(key);
  if (found != gTextCache.end()) {
    gRecentTexts.splice(gRecentTexts.begin(), gRecentTexts, found->second.second);
    return &found->second.first;
  }
  SDL_Surface* surface = render_white(font, text);
  if (!surface) return nullptr;
  CachedText entry;
  entry.texture = internal::NewTextureFromSurface(renderer, surface);
  entry.width = surface->w;
  entry.height = surface->h;
  SDL_FreeSurface(surface);
  if (!entry.texture) return nullptr;
  const size_t pixels = size_t(entry.width) * entry.height;
  while (!gRecentTexts.empty() && (gTextCache.size() >= kCachedStrings || gCachedPixels + pixels > kCachedPixels)) {
    forget_oldest();
  }
  gCachedPixels += pixels;
  gRecentTexts.push_front(key);
  auto placed = gTextCache.emplace(key, std::make_pair(entry, gRecentTexts.begin()));
  return &placed.first->second.first;
}

}  // namespace

FontData::~FontData() {
  if (font && TTF_WasInit()) TTF_CloseFont(font);
}

Font LoadImageFont(const std::string& path, int size, int style) {
  if (size <= 0 || !start_ttf()) return nullptr;
  TTF_Font* opened = TTF_OpenFont(path.c_str(), size);
  if (!opened) return nullptr;
  int ttf_style = TTF_STYLE_NORMAL;
  if (style & BOLDFONT) ttf_style |= TTF_STYLE_BOLD;
  if (style & ITALICFONT) ttf_style |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(opened, ttf_style);
  auto font = std::make_shared<FontData>();
  font->font = opened;
  font->style = style;
  font->serial = gNextFontSerial++;
  return font;
}

void SetImageFont(const Font& font) { gCurrentFont = font; }

namespace internal {

Font CurrentFont() { return gCurrentFont; }

bool TextExtent(const Font& font, const std::string& text, int& width, int& height) {
  SDL_Renderer* renderer = Renderer();
  const CachedText* cached = renderer && font && !text.empty() ? rendered(*font, text, renderer) : nullptr;
  if (!cached) return false;
  width = cached->width;
  height = cached->height;
  return true;
}

void PaintText(const Font& font, const std::string& text, float x, float y, const DrawState& s, const SDL_Rect* area) {
  SDL_Renderer* renderer = Renderer();
  if (!renderer || !font || text.empty()) return;
  const CachedText* cached = rendered(*font, text, renderer);
  if (!cached || !ApplyClip(s, area)) return;
  SDL_SetTextureColorMod(cached->texture, Uint8(s.red), Uint8(s.green), Uint8(s.blue));
  SDL_SetTextureAlphaMod(cached->texture, Uint8(s.alpha * 255 + 0.5f));
  // Text always blends by its coverage; additive light adds it.
  SDL_SetTextureBlendMode(cached->texture, s.blend == LIGHTBLEND ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  const SDL_FRect dst = {x, y, float(cached->width), float(cached->height)};
  SDL_RenderCopyF(renderer, cached->texture, nullptr, &dst);
}

}  // namespace internal

int TextWidth(const std::string& text) {
  if (!gCurrentFont || text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(gCurrentFont->font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextHeight(const std::string& text) {
  if (!gCurrentFont) return 0;
  return TTF_FontHeight(gCurrentFont->font);
}

}  // namespace kit
