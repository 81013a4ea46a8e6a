// kovrune-paint <images folder> <regular font> <bold font>: draws every screen picture of the
// game into the images folder. The text is set by the kit's font renderer on a headless display.
// kovrune-paint --icons <folder>: draws the desktop icon at each of its sizes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/kit.h"
#include "lettering.h"
#include "pictures.h"
#include "tools/tool_report.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--icons") return paint::paint_icons(argv[2]) ? 0 : 1;
  if (argc != 4) {
    std::fprintf(
        stderr,
        "usage: kovrune-paint <images folder> <regular font> <bold font>\n       kovrune-paint --icons <folder>\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string images = std::string(argv[1]) + "/";
  if (!kit::CreateDir(images, true)) {
    tools::report_failure("kovrune-paint", "cannot make " + images);
    return 1;
  }
  if (!paint::start_lettering(argv[2], argv[3])) {
    tools::report_failure("kovrune-paint",
                          std::string("cannot open a headless display with the fonts ") + argv[2] + " and " + argv[3]);
    return 1;
  }
  const bool made = paint::paint_small_pictures(images) && paint::paint_box_screen(images) &&
                    paint::paint_page_marks(images) && paint::paint_sparkle(images) &&
                    paint::paint_help_pages(images) && paint::paint_popups(images) && paint::paint_preferences(images);
  return made ? 0 : 1;
}
