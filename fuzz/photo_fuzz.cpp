// A photograph to cut (JPEG, PNG or BMP), checked as a drop is and read as the cutter reads it.
#include <cstddef>
#include <cstdint>

#include "cutter/photo.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::write_input("photo", data, size);
  std::string error;
  cut::photo_problem(path);
  const kit::Pixmap photo = cut::load_photo(path, error);
  if (photo) {
    fuzz::expect(kit::PictureFits(photo->width, photo->height, cut::kPhotoLimit), "a photograph within the limit");
    fuzz::expect(photo->pixels.size() == size_t(photo->width) * size_t(photo->height), "every pixel");
  } else {
    fuzz::expect(!error.empty(), "a reason for a refused photograph");
  }
  return 0;
}
