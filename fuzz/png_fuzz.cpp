// A PNG picture as the game reads pieces, thumbnails and the pictures of its screens.
#include <cstddef>
#include <cstdint>

#include "input_file.h"
#include "kit/kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::write_input("picture.png", data, size);
  for (const kit::Pixmap& pixmap : {kit::LoadPixmap(path), kit::LoadPixmapPNG(path)}) {
    if (!pixmap) continue;
    fuzz::expect(kit::PictureFits(pixmap->width, pixmap->height, kit::kScreenPicture), "a picture within the limit");
    fuzz::expect(pixmap->pixels.size() == size_t(pixmap->width) * size_t(pixmap->height), "every pixel");
  }
  return 0;
}
