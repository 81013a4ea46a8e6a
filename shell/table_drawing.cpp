// The table: its colour, every piece on show in drawing order, the tidy counter and the start hint.
#include "shell/table_drawing.h"

#include <string>
#include <utility>

#include "kit/kit.h"
#include "model/board.h"
#include "shell/messages.h"
#include "state/game_state.h"

namespace game {

// k starts at 0, so no counter is drawn until show_tidy_count gives a positive k.
tidy_type gtidy;

void show_tidy_count(int k, int x, int y) { gtidy = tidy_type{k, x, y}; }

void hide_tidy_count() { gtidy = tidy_type{}; }

void display() {
  kit::SetClsColor(gred, green, gblue);
  kit::Cls();
  // Pieces are drawn in gz order, so a later entry covers an earlier one where they overlap.
  for (int i = 1; i <= gtot; ++i) {
    const piece_type& p = gpiece[gz[i]];
    if (p.visible != 0) draw_piece(p);
  }
  // The counter and the start hint are drawn after every piece, so they sit above the heap.
  if (gtidy.k > 0) number_display(gtidy.k, gtidy.x, gtidy.y);
  start_message();
}

void draw_piece(const piece_type& p) { draw_piece_at(p, p.x, p.y); }

void draw_piece_at(const piece_type& p, int x, int y) {
  if (!p.img) return;
  // The rotation stays in force until it is reset, so it is set back to 0 for whatever is drawn
  // next.
  kit::SetRotation(p.a * 90.0f);
  kit::DrawImage(p.img, x, y);
  kit::SetRotation(0);
}

void draw_preview_picture() {
  if (gpic_visible == 0 || !gpic_img) return;
  // The rectangle in the table colour fills the area behind the picture.
  kit::SetColor(gred, green, gblue);
  kit::DrawRect(gpic_x, gpic_y, kit::ImageWidth(gpic_img), kit::ImageHeight(gpic_img));
  kit::SetColor(255, 255, 255);
  kit::DrawImage(gpic_img, gpic_x, gpic_y);
}

void start_message() {
  if (ghelp_popup != 0 && gstart_message != 0) message("press H at any time for Help", 0, 0.5f);
}

}  // namespace game
