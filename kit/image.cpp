// Images: a CPU copy of the pixels of every frame, and a texture made from it when first drawn,
// in the quarter turn it was last drawn at.
#include <cmath>
#include <vector>

#include "kit/internal.h"

namespace kit {

ImageData::~ImageData() {
  size_t bytes = 0;
  for (ImageFrame& frame : frames) {
    internal::FreeTexture(frame.texture);
    bytes += (frame.pixels.capacity() + frame.bled.capacity()) * sizeof(uint32_t);
  }
  internal::NoteFreedPixels(bytes);
}

namespace {

bool masked(int flags) { return flags == DEFAULTIMAGE || (flags > 0 && (flags & MASKEDIMAGE)); }
bool filtered(int flags) { return flags == DEFAULTIMAGE || (flags > 0 && (flags & FILTEREDIMAGE)); }

Image make_image(int width, int height, int frames, int flags) {
  if (width <= 0 || height <= 0 || frames <= 0) return nullptr;
  auto image = std::make_shared<ImageData>();
  image->width = width;
  image->height = height;
  image->flags = flags;
  image->frames.resize(frames);
  for (ImageFrame& frame : image->frames) frame.pixels.assign(size_t(width) * height, 0);
  return image;
}

// Masking: pure black becomes transparent.
void mask_black(std::vector<uint32_t>& pixels) {
  uint32_t* const p = pixels.data();
  for (size_t i = 0; i < pixels.size(); ++i)
    if ((p[i] & 0x00FFFFFFu) == 0) p[i] = 0;
}

// Gives every transparent pixel the colour of its nearest opaque pixel (alpha stays 0), so that
// linear filtering does not pull black into an image's outline.
void bleed_into_transparent(std::vector<uint32_t>& pixels, int width, int height) {
  // A breadth-first walk outward from every opaque pixel at once: each transparent pixel takes
  // the colour of the opaque pixel that reaches it first, which is one of the nearest. Every pixel
  // enters the queue once, so the queue is an array read from the front.
  const int count = width * height;
  uint32_t* const p = pixels.data();
  std::vector<char> done(size_t(count), 0);
  char* const seen = done.data();
  std::vector<int> order(static_cast<size_t>(count));
  int* const queue = order.data();
  int tail = 0;
  for (int i = 0; i < count; ++i)
    if (p[i] >> 24) {
      seen[i] = 1;
      queue[tail++] = i;
    }
  for (int head = 0; head < tail; ++head) {
    const int at = queue[head];
    const int x = at % width;
    const int around[4] = {x > 0 ? at - 1 : -1, x < width - 1 ? at + 1 : -1, at >= width ? at - width : -1,
                           at < count - width ? at + width : -1};
    for (int to : around) {
      if (to < 0 || seen[to]) continue;
      seen[to] = 1;
      p[to] = p[at] & 0x00FFFFFFu;
      queue[tail++] = to;
    }
  }
}

// The pixels as the texture holds them: a masked and filtered image's transparent pixels take
// the colour of their nearest opaque neighbour. Worked out once for the pixels as they are, so that
// turning a piece does not walk its picture again.
const std::vector<uint32_t>& texture_pixels(const ImageData& image, ImageFrame& frame) {
  if (!masked(image.flags) || !filtered(image.flags)) return frame.pixels;
  if (frame.texture_stale || frame.bled.size() != frame.pixels.size()) {
    frame.bled = frame.pixels;
    bleed_into_transparent(frame.bled, image.width, image.height);
  }
  return frame.bled;
}

// Pixels of a width × height picture turned clockwise by `quarters` (1 to 3) quarter turns.
std::vector<uint32_t> turn_pixels(const std::vector<uint32_t>& pixels, int width, int height, int quarters) {
  std::vector<uint32_t> turned(pixels.size());
  const uint32_t* const from = pixels.data();
  uint32_t* const to = turned.data();
  const int turned_width = quarters % 2 ? height : width;
  for (int v = 0; v < height; ++v)
    for (int u = 0; u < width; ++u) {
      int x = u, y = v;
      if (quarters == 1) x = height - 1 - v, y = u;
      if (quarters == 2) x = width - 1 - u, y = height - 1 - v;
      if (quarters == 3) x = v, y = width - 1 - u;
      to[size_t(y) * turned_width + x] = from[size_t(v) * width + u];
    }
  return turned;
}

// The frame's texture, holding its pixels turned by `quarters` quarter turns clockwise: made, or
// made again, when it is missing, its pixels changed or it holds another turn. nullptr without a
// display.
SDL_Texture* frame_texture(ImageData& image, ImageFrame& frame, int quarters) {
  SDL_Renderer* renderer = internal::Renderer();
  if (!renderer) return nullptr;
  if (frame.texture && !frame.texture_stale && frame.texture_quarters == quarters) return frame.texture;
  const int w = quarters % 2 ? image.height : image.width;
  const int h = quarters % 2 ? image.width : image.height;
  if (frame.texture && frame.texture_quarters % 2 != quarters % 2) {
    internal::FreeTexture(frame.texture);
    frame.texture = nullptr;
  }
  if (!frame.texture) {
    frame.texture = internal::NewTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!frame.texture) return nullptr;
    SDL_SetTextureScaleMode(frame.texture, filtered(image.flags) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  const std::vector<uint32_t>& upright = texture_pixels(image, frame);
  if (quarters == 0) {
    SDL_UpdateTexture(frame.texture, nullptr, upright.data(), w * 4);
  } else {
    const std::vector<uint32_t> turned = turn_pixels(upright, image.width, image.height, quarters);
    SDL_UpdateTexture(frame.texture, nullptr, turned.data(), w * 4);
  }
  frame.texture_quarters = quarters;
  frame.texture_stale = false;
  return frame.texture;
}

// 0 to 3 when the angle is a whole number of quarter turns, else -1.
int quarter_turns(float degrees) {
  const float turns = degrees / 90.0f;
  if (turns != std::floor(turns) || std::fabs(turns) > 1e6f) return -1;
  return ((int(turns) % 4) + 4) % 4;
}

void set_modulation(SDL_Texture* texture, const DrawState& s) {
  SDL_SetTextureColorMod(texture, Uint8(s.red), Uint8(s.green), Uint8(s.blue));
  SDL_SetTextureAlphaMod(texture, Uint8(s.alpha * 255 + 0.5f));
  SDL_SetTextureBlendMode(texture, internal::SdlBlend(s.blend));
}

}  // namespace

namespace internal {

ImageFrame* FrameOf(const Image& image, int frame) {
  if (!image || frame < 0 || frame >= int(image->frames.size())) return nullptr;
  return &image->frames[frame];
}

}  // namespace internal

Image LoadImage(const std::string& path, int flags) {
  Pixmap pixmap = LoadPixmap(path);
  if (!pixmap) return nullptr;
  return LoadImage(pixmap, flags);
}

Image LoadImage(const Pixmap& pixmap, int flags) {
  if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0 ||
      pixmap->pixels.size() != size_t(pixmap->width) * pixmap->height)
    return nullptr;
  Image image = make_image(pixmap->width, pixmap->height, 1, flags);
  // A copy: the caller's pixmap stays as decoded.
  image->frames[0].pixels = pixmap->pixels;
  if (masked(flags)) mask_black(image->frames[0].pixels);
  return image;
}

Image CreateImage(int width, int height, int frames, int flags) { return make_image(width, height, frames, flags); }

void GrabImage(Image& image, int x, int y, int frame) {
  ImageFrame* f = internal::FrameOf(image, frame);
  if (!f || !GraphicsOpen()) return;
  // The screen is opaque and stays so, masked image or not: a screenshot with its black turned
  // into holes would make a thumbnail with holes.
  f->pixels.resize(size_t(image->width) * image->height);  // kept when it has the size already
  internal::ReadBackBuffer(x, y, image->width, image->height, f->pixels.data());
  f->texture_stale = true;
  internal::ImageChanged(*image);
}

Pixmap LockImage(const Image& image, int frame) {
  ImageFrame* f = internal::FrameOf(image, frame);
  if (!f) return nullptr;
  // A copy made in one pass: a screenshot's pixels are not cleared first only to be overwritten.
  auto pixmap = std::make_shared<PixmapData>();
  pixmap->width = image->width;
  pixmap->height = image->height;
  pixmap->pixels = f->pixels;
  return pixmap;
}

void MidHandleImage(Image& image) {
  if (image) SetImageHandle(image, image->width / 2, image->height / 2);
}

void SetImageHandle(Image& image, int x, int y) {
  if (!image || (image->handle_x == x && image->handle_y == y)) return;
  image->handle_x = x;
  image->handle_y = y;
  internal::ImageChanged(*image);  // drawings recorded about the old handle land elsewhere now
}

int ImageWidth(const Image& image) { return image ? image->width : 0; }
int ImageHeight(const Image& image) { return image ? image->height : 0; }

namespace internal {

void PaintImage(ImageData& image, int frame, int handle_x, int handle_y, float x, float y, const DrawState& s,
                const SDL_Rect* area) {
  if (frame < 0 || frame >= int(image.frames.size()) || !ApplyClip(s, area)) return;
  ImageFrame& f = image.frames[frame];
  SDL_Renderer* renderer = Renderer();
  const int quarters = quarter_turns(s.rotation);
  if (quarters >= 0 && s.scale_x == 1 && s.scale_y == 1) {
    // Unscaled and turned by whole quarters: the pixels turned beforehand, copied as they are. The
    // turned picture lies where the renderer would turn the picture about its handle.
    SDL_Texture* texture = frame_texture(image, f, quarters);
    if (!texture) return;
    const float w = float(image.width), h = float(image.height);
    const float hx = float(handle_x), hy = float(handle_y);
    const float left[4] = {x - hx, x - (h - hy), x - (w - hx), x - hy};
    const float top[4] = {y - hy, y - hx, y - (h - hy), y - (w - hx)};
    const SDL_FRect dst = {left[quarters], top[quarters], quarters % 2 ? h : w, quarters % 2 ? w : h};
    set_modulation(texture, s);
    SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    return;
  }
  SDL_Texture* texture = frame_texture(image, f, 0);
  if (!texture) return;
  set_modulation(texture, s);
  // A negative scale mirrors the image about its handle.
  const float sx = s.scale_x;
  const float sy = s.scale_y;
  const float left = sx >= 0 ? -handle_x * sx : (image.width - handle_x) * sx;
  const float top = sy >= 0 ? -handle_y * sy : (image.height - handle_y) * sy;
  const SDL_FRect dst = {x + left, y + top, image.width * std::fabs(sx), image.height * std::fabs(sy)};
  const int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);
  if (s.rotation == 0 && flip == 0) {
    SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    return;
  }
  const SDL_FPoint centre = {-left, -top};
  SDL_RenderCopyExF(renderer, texture, nullptr, &dst, s.rotation, &centre, SDL_RendererFlip(flip));
}

}  // namespace internal

}  // namespace kit
