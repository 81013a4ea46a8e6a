/*
 * Draws the shared screen widgets with the canvas helpers. Each function paints shapes straight
 * onto the canvas. Buttons and key caps do not draw their text: they append a Line for the label
 * to the caller's list. Colours come from the palette constants. darker and lighter shade a colour
 * by mixing it toward kInk or kWhite, and the four looks pair a gradient's top and bottom colours
 * with a label colour.
 */
#include "widgets.h"

#include "canvas.h"

namespace paint {

namespace {

Rgb darker(Rgb c, float amount) { return mix(c, kInk, amount); }
Rgb lighter(Rgb c, float amount) { return mix(c, kWhite, amount); }

}  // namespace

void panel(const kit::Pixmap& canvas) {
  const int w = canvas->width;
  const int h = canvas->height;
  // The deep navy fill stays visible only in the outer two pixels, which become the dark edge.
  fill_rect(canvas, 0, 0, w, h, kNavyDeep);
  // The steel frame is shaded one row at a time, from kSteelLight toward kSteel as y grows.
  for (int y = 2; y < h - 2; ++y) {
    const Rgb c = mix(kSteelLight, kSteel, float(y) / float(h));
    fill_rect(canvas, 2, y, w - 4, 1, c);
  }
  // The gold rect is one pixel larger on each side than the dark gold one. This leaves a gold line
  // at inset 5, dark gold at inset 6, and the navy body from kFrame. The canvas must be wider and
  // taller than 2 * kFrame for the body to have any size.
  fill_rect(canvas, 5, 5, w - 10, h - 10, kGold);
  fill_rect(canvas, 6, 6, w - 12, h - 12, kGoldDark);
  fill_rect(canvas, kFrame, kFrame, w - 2 * kFrame, h - 2 * kFrame, kNavy);
}

ButtonLook yes_look() { return {kYesTop, kYesBottom, kWhite}; }
ButtonLook no_look() { return {kNoTop, kNoBottom, kWhite}; }
ButtonLook grey_look() { return {kGreyTop, kGreyBottom, kGreyText}; }
ButtonLook steel_look() { return {kSteelLight, kSteel, kCream}; }

void button(const kit::Pixmap& canvas, std::vector<Line>& lines, int x, int y, int w, int h, const ButtonLook& look,
            const std::string& label, int size) {
  const float fx = float(x), fy = float(y), fw = float(w), fh = float(h);
  // Three layers are drawn: a rim darkened from the bottom colour, the body gradient one pixel
  // inside it, then the gloss.
  fill_round_rect(canvas, fx, fy, fw, fh, 6, darker(look.bottom, 0.45f));
  fill_round_rect_gradient(canvas, fx + 1, fy + 1, fw - 2, fh - 2, 5, lighter(look.top, 0.15f), look.bottom);
  // A soft gloss on the upper half.
  fill_round_rect_gradient(canvas, fx + 3, fy + 2, fw - 6, fh / 2 - 2, 4, lighter(look.top, 0.35f), look.top);
  const int fitted = fitting_size(label, Face::Bold, size, 9, w - 8);
  lines.push_back({label, fx + fw / 2, centred_top(fy, fh, Face::Bold, fitted), Face::Bold, fitted, look.label,
                   Align::Centre, true});
}

void key_cap(const kit::Pixmap& canvas, std::vector<Line>& lines, int x, int y, int w, int h, const std::string& key) {
  const float fx = float(x), fy = float(y), fw = float(w), fh = float(h);
  fill_round_rect(canvas, fx, fy, fw, fh, 5, kGoldDark);
  // The gradient ends two rows above the rim's bottom, so a two-pixel dark gold lip shows below
  // the cap. The label is centred in fh - 1 to match.
  fill_round_rect_gradient(canvas, fx + 1, fy + 1, fw - 2, fh - 3, 4, kGoldLight, kGold);
  const int fitted = fitting_size(key, Face::Bold, 15, 9, w - 8);
  lines.push_back(
      {key, fx + fw / 2, centred_top(fy, fh - 1, Face::Bold, fitted), Face::Bold, fitted, kInk, Align::Centre, false});
}

void piece_emblem(const kit::Pixmap& canvas, float cx, float cy, float radius, Rgb piece) {
  fill_circle(canvas, cx, cy, radius + 2, kGoldDark);
  fill_circle(canvas, cx, cy, radius, kNavyDeep);
  // For example, radius 20 gives s = 18, half = 9 and knob = 3.6. The square moves 1.44 left and
  // 1.44 down to make room for the tabs above and to the right.
  const float s = radius * 0.9f;  // side of the piece's square
  const float half = s / 2;
  const float knob = s * 0.2f;
  const float left = cx - half - knob * 0.4f;
  const float top = cy - half + knob * 0.4f;
  fill_round_rect(canvas, left, top, s, s, s * 0.08f, piece);
  fill_circle(canvas, left + half, top - knob * 0.7f, knob, piece);          // tab above
  fill_circle(canvas, left + s + knob * 0.7f, top + half, knob, piece);      // tab to the right
  // The blanks are drawn after the square in the medallion's colour, so they cut notches into it.
  // Reordering these calls would lose the notches.
  fill_circle(canvas, left + knob * 0.6f, top + half, knob, kNavyDeep);      // blank on the left
  fill_circle(canvas, left + half, top + s - knob * 0.6f, knob, kNavyDeep);  // blank below
}

}  // namespace paint
