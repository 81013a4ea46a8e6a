// Showing and hiding the boxes' pieces on the table.
#pragma once

namespace game {

void box_visible();
void boxes_visible();
void zap();

}  // namespace game
