// The confirmation pop-ups and the centred pictures they share with help and preferences.
#pragma once

#include "kit/kit.h"

namespace game {

void pop_display();
void pop_check();
void pop_yes();
void pop_key(int key);
void centre_draw(const kit::Image& image, int shadow);
int cmouse_in(const kit::Image& image, int x1, int y1, int x2, int y2);

}  // namespace game
