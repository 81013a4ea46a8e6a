// The families of screen pictures. Each writes its files into the images folder (ending in '/')
// and returns false, after saying why on stderr, when one could not be made or written.
#pragma once

#include <string>

namespace paint {

bool paint_help_pages(const std::string& images);      // help0.png to help4.png
bool paint_popups(const std::string& images);          // the confirmation pop-ups, the size question
bool paint_preferences(const std::string& images);     // prefer.png and the yes and no buttons
bool paint_box_screen(const std::string& images);      // box.png, boxf.png and jigsaw.png
bool paint_page_marks(const std::string& images);      // arrow1.png to arrow4.png and cross.png
bool paint_small_pictures(const std::string& images);  // pointer.bmp, white.bmp and swatch.bmp
bool paint_sparkle(const std::string& images);         // flash/1/1.png to 7.png
// The desktop icon at each of its sizes, as a desktop's icon theme holds it:
// folder/<size>x<size>/apps/kovrune.png.
inline constexpr int kIconSizes[] = {48, 64, 128, 256};
bool paint_icons(const std::string& folder);

}  // namespace paint
