// A BMP picture as the game reads the pictures of its screens (the swatch, the pointer).
#include <cstddef>
#include <cstdint>

#include "input_file.h"
#include "kit/kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::write_input("picture.bmp", data, size);
  const kit::Pixmap pixmap = kit::LoadPixmap(path);
  if (pixmap) {
    fuzz::expect(kit::PictureFits(pixmap->width, pixmap->height, kit::kScreenPicture), "a picture within the limit");
    fuzz::expect(pixmap->pixels.size() == size_t(pixmap->width) * size_t(pixmap->height), "every pixel");
  }
  return 0;
}
