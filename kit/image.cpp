// Images: a CPU copy of the pixels of every frame, and a texture made from it on first drawing.
#include <cmath>
#include <deque>

#include "kit/internal.h"

namespace kit {

ImageData::~ImageData() {
  for (ImageFrame& frame : frames)
    if (frame.texture) SDL_DestroyTexture(frame.texture);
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
  for (uint32_t& p : pixels)
    if ((p & 0x00FFFFFFu) == 0) p = 0;
}

// Gives every transparent pixel the colour of its nearest opaque pixel (alpha stays 0), so that
// linear filtering does not pull black into an image's outline.
void bleed_into_transparent(std::vector<uint32_t>& pixels, int width, int height) {
  // A breadth-first walk outward from every opaque pixel at once: each transparent pixel takes
  // the colour of the opaque pixel that reaches it first, which is one of the nearest.
  std::vector<char> done(pixels.size(), 0);
  std::deque<int> queue;
  for (size_t i = 0; i < pixels.size(); ++i)
    if (pixels[i] >> 24) {
      done[i] = 1;
      queue.push_back(int(i));
    }
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    const int x = at % width;
    const int y = at / width;
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[0] >= width || n[1] < 0 || n[1] >= height) continue;
      const int to = n[1] * width + n[0];
      if (done[to]) continue;
      done[to] = 1;
      pixels[to] = pixels[at] & 0x00FFFFFFu;
      queue.push_back(to);
    }
  }
}

// Copies the pixels into a texture of the image's size, making the texture when there is none.
bool fill_texture(ImageData& image, ImageFrame& frame, SDL_Renderer* renderer) {
  if (!frame.texture) {
    frame.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width,
                                      image.height);
    if (!frame.texture) return false;
    SDL_SetTextureScaleMode(frame.texture, filtered(image.flags) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  if (masked(image.flags) && filtered(image.flags)) {
    std::vector<uint32_t> bled = frame.pixels;
    bleed_into_transparent(bled, image.width, image.height);
    SDL_UpdateTexture(frame.texture, nullptr, bled.data(), image.width * 4);
  } else {
    SDL_UpdateTexture(frame.texture, nullptr, frame.pixels.data(), image.width * 4);
  }
  frame.texture_stale = false;
  return true;
}

// The frame's texture, made or refilled from its pixels when needed; nullptr without a display.
SDL_Texture* frame_texture(ImageData& image, ImageFrame& frame) {
  SDL_Renderer* renderer = internal::Renderer();
  if (!renderer) return nullptr;
  if (frame.texture_stale && !fill_texture(image, frame, renderer)) return nullptr;
  return frame.texture;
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
  if (!image) return;
  image->handle_x = image->width / 2;
  image->handle_y = image->height / 2;
}

void SetImageHandle(Image& image, int x, int y) {
  if (!image) return;
  image->handle_x = x;
  image->handle_y = y;
}

int ImageWidth(const Image& image) { return image ? image->width : 0; }
int ImageHeight(const Image& image) { return image ? image->height : 0; }

void DrawImage(const Image& image, float x, float y, int frame) {
  ImageFrame* f = internal::FrameOf(image, frame);
  if (!f) return;
  SDL_Texture* texture = frame_texture(*image, *f);
  if (!texture) return;
  SDL_Renderer* renderer = internal::Renderer();
  const DrawState& s = gDrawState;
  SDL_SetTextureColorMod(texture, Uint8(s.red), Uint8(s.green), Uint8(s.blue));
  SDL_SetTextureAlphaMod(texture, Uint8(s.alpha * 255 + 0.5f));
  SDL_SetTextureBlendMode(texture, internal::SdlBlend(s.blend));
  // A negative scale mirrors the image about its handle.
  const float sx = s.scale_x;
  const float sy = s.scale_y;
  const float left = sx >= 0 ? -image->handle_x * sx : (image->width - image->handle_x) * sx;
  const float top = sy >= 0 ? -image->handle_y * sy : (image->height - image->handle_y) * sy;
  const SDL_FRect dst = {x + left, y + top, image->width * std::fabs(sx), image->height * std::fabs(sy)};
  const int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);
  if (s.rotation == 0 && flip == 0) {
    SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    return;
  }
  const SDL_FPoint centre = {-left, -top};
  SDL_RenderCopyExF(renderer, texture, nullptr, &dst, s.rotation, &centre, SDL_RendererFlip(flip));
}

}  // namespace kit
