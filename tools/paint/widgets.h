// The parts every screen picture is made of: framed panels, buttons, key caps and the jigsaw
// piece emblem. Shapes go onto the canvas; their labels are added to the picture's lines.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"
#include "lettering.h"
#include "palette.h"

namespace paint {

// Width of a panel's frame: the body starts this far inside the picture's edge.
constexpr int kFrame = 7;

// Fills the whole canvas as a panel: a dark edge, a steel frame with a gold line inside it, and
// the navy body.
void panel(const kit::Pixmap& canvas);

struct ButtonLook {
  Rgb top;
  Rgb bottom;
  Rgb label;
};
ButtonLook yes_look();
ButtonLook no_look();
ButtonLook grey_look();
ButtonLook steel_look();

// A rounded button filling the rectangle, with its label centred in bold at the given size
// (smaller when it would not fit).
void button(const kit::Pixmap& canvas, std::vector<Line>& lines, int x, int y, int w, int h, const ButtonLook& look,
            const std::string& label, int size);

// A gold key cap with the key's name on it.
void key_cap(const kit::Pixmap& canvas, std::vector<Line>& lines, int x, int y, int w, int h, const std::string& key);

// A jigsaw piece in a round medallion of the given radius centred at (cx, cy).
void piece_emblem(const kit::Pixmap& canvas, float cx, float cy, float radius, Rgb piece);

}  // namespace paint
