// The one palette of every screen picture: deep navy panels framed in gold, cream lettering,
// green for yes and red for no.
#pragma once

namespace paint {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

Rgb mix(Rgb a, Rgb b, float t);  // a at t = 0, b at t = 1

// Pure black is the transparent colour of masked pictures; nothing visible uses it.
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kWhite = {255, 255, 255};

constexpr Rgb kNavy = {24, 36, 68};        // panel body
constexpr Rgb kNavyStripe = {31, 46, 84};  // every other help row
constexpr Rgb kNavyDeep = {16, 24, 48};    // edges and shadows of panels
constexpr Rgb kSteel = {66, 96, 156};      // outer frame
constexpr Rgb kSteelLight = {112, 146, 206};
constexpr Rgb kGold = {236, 190, 84};  // inner frame line, headings, key caps
constexpr Rgb kGoldLight = {252, 226, 150};
constexpr Rgb kGoldDark = {156, 112, 38};
constexpr Rgb kCream = {246, 240, 224};  // lettering
constexpr Rgb kSoft = {170, 186, 218};   // quieter lettering
constexpr Rgb kInk = {18, 22, 36};       // dark outlines, lettering on gold

constexpr Rgb kYesTop = {112, 204, 120};  // yes and accept buttons, top to bottom
constexpr Rgb kYesBottom = {40, 140, 70};
constexpr Rgb kNoTop = {232, 112, 96};  // no and cancel buttons
constexpr Rgb kNoBottom = {170, 50, 44};
constexpr Rgb kGreyTop = {150, 156, 168};  // a button not chosen
constexpr Rgb kGreyBottom = {100, 106, 120};
constexpr Rgb kGreyText = {214, 218, 226};

constexpr Rgb kWindow = {40, 44, 54};  // the box strip's window
constexpr Rgb kKill = {214, 40, 36};   // the kill cross

}  // namespace paint
