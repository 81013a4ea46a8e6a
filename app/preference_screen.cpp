#include "app/preference_screen.h"

#include "app/preferences.h"
#include "model/board.h"
#include "play/picking.h"
#include "screens/popups.h"
#include "screens/screen_geometry.h"
#include "shell/resources.h"
#include "state/game_state.h"

namespace game {

kit::Image gprefer, gyes, gno, gyes_grey, gno_grey;

namespace {

// The working copy each row shows and sets; the rows take effect only on accept.
int* const kRows[geometry::kPreferRows] = {&gauto_helpk,  &gfull_screenk, &gsoundk,   &gwindowk,
                                           &ghelp_popupk, &gsavek,        &gbgd_savek};

void load_pictures() {
  if (gprefer) return;
  gprefer = load_data_image("images/prefer.png", 0);
  gyes = load_data_image("images/yes.png", 0);
  gno = load_data_image("images/no.png", 0);
  gyes_grey = load_data_image("images/yes_grey.png", 0);
  gno_grey = load_data_image("images/no_grey.png", 0);
}

void load_working_copies() {
  gauto_helpk = gauto_help;
  gfull_screenk = gfull_screen0;
  gsoundk = gsound;
  gwindowk = gwindow0;
  ghelp_popupk = ghelp_popup;
  gsavek = gsave;
  gbgd_savek = gbgd_save;
}

void accept() {
  gauto_help = gauto_helpk;
  gfull_screen0 = gfull_screenk;
  gsound = gsoundk;
  gwindow0 = gwindowk;
  ghelp_popup = ghelp_popupk;
  gsave = gsavek;
  gbgd_save = gbgd_savek;
  save_prefer();
  gstate = game_state::jigsaw;
}

// The panel's corner, where centre_draw puts it.
void panel_corner(int& x0, int& y0) {
  x0 = (kit::GraphicsWidth() - kit::ImageWidth(gprefer)) / 2;
  y0 = (kit::GraphicsHeight() - kit::ImageHeight(gprefer)) / 2;
}

int row_y(int y0, int row) { return y0 + geometry::kPreferFirstRowY + geometry::kPreferRowStep * row; }

// A button's area runs from its corner to the corner plus the button's size, edges included.
bool on_button(int x, int y) { return mouse_in(x, y, x + kit::ImageWidth(gyes), y + kit::ImageHeight(gno)) == 1; }

// A click on a row's yes or no button sets that row; the rows are tested from the top.
void click_rows(int x0, int y0) {
  const int yes_x = x0 + geometry::kPreferYesX;
  for (int row = 0; row < geometry::kPreferRows; ++row) {
    const int y = row_y(y0, row);
    if (on_button(yes_x, y)) {
      *kRows[row] = 1;
      return;
    }
    if (on_button(yes_x + geometry::kPreferGap, y)) {
      *kRows[row] = 0;
      return;
    }
  }
}

void click_panel(int x0, int y0) {
  using geometry::kPreferAccept;
  using geometry::kPreferCancel;
  if (mouse_in(x0 + kPreferAccept.x1, y0 + kPreferAccept.y1, x0 + kPreferAccept.x2, y0 + kPreferAccept.y2)) {
    accept();
  } else if (mouse_in(x0 + kPreferCancel.x1, y0 + kPreferCancel.y1, x0 + kPreferCancel.x2, y0 + kPreferCancel.y2)) {
    gauto_helpk = -1;  // the copies are loaded afresh next time
    gstate = game_state::jigsaw;
  } else {
    click_rows(x0, y0);
  }
}

}  // namespace

bool prefer(const click_type& click) {
  if (gauto_helpk == -1) load_working_copies();
  kit::SetClsColor(gred, green, gblue);
  kit::Cls();
  load_pictures();
  if (!gprefer || !gyes || !gno || !gyes_grey || !gno_grey) {
    gstate = game_state::jigsaw;  // a data folder without the panel: nothing to show or click
    return false;
  }
  centre_draw(gprefer, 1);
  int x0 = 0, y0 = 0;
  panel_corner(x0, y0);
  for (int row = 0; row < geometry::kPreferRows; ++row) {
    yes_no(x0 + geometry::kPreferYesX, row_y(y0, row), geometry::kPreferGap, *kRows[row]);
  }
  if (click.left != 1) return false;
  click_panel(x0, y0);
  return true;
}

void yes_no(int x, int y, int gap, int value) {
  kit::DrawImage(value != 0 ? gyes : gyes_grey, x, y);
  kit::DrawImage(value != 0 ? gno_grey : gno, x + gap, y);
}

}  // namespace game
