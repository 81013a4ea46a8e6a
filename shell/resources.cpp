// Pictures and fonts that every screen needs, loaded once from the data folder.
#include "shell/resources.h"

#include <cstdio>
#include <string>

#include "kit/kit.h"
#include "shell/error_screen.h"
#include "state/game_state.h"

namespace game {

kit::Image gpointer, gwhite;
kit::Image gexit_img, gbox_img, gboxf_img, greload_img, gjigsaw_img;
kit::Image gquick_pick_img, gfetch_img, gdo_new_img;
kit::Image ghow_many_img;
kit::Image gkill_img;
kit::Image gleave_img, geasy_deal_img, greplay_img, greplace_save_img;
kit::Image grestore_table_img;
kit::Image garrow3[5];
kit::Image ghelp[5];
kit::Image gswatch_img;
kit::Pixmap gswatch_px;
// The swatch starts hidden; show_swatch(1) puts it on show at (gswatch_x, gswatch_y).
int gswatch_x = 10, gswatch_y = 463, gswatch_visible = 0;
kit::Font gfont1, gfont2;

namespace {

void report_unreadable(const std::string& path) { tell_on_stderr("cannot load " + gdata + path); }

}  // namespace

// A failed load reports one line naming gdata + path and still returns the empty image, so a
// missing file never stops start-up; callers test the image before drawing it.
kit::Image load_data_image(const std::string& path, int flags) {
  kit::Image image = kit::LoadImage(gdata + path, flags);
  if (!image) report_unreadable(path);
  return image;
}

void load_help(int page) {
  // Pages outside 0 to 4 and pages already loaded are ignored, so a page is read once. A page
  // whose file failed stays empty and is tried again on the next call.
  if (page < 0 || page > 4 || ghelp[page]) return;
  ghelp[page] = load_data_image("images/help" + std::to_string(page) + ".png", 0);
}

void load_start_pictures() {
  gpointer = load_data_image("images/pointer.bmp", kit::DEFAULTIMAGE);
  // Emptying the slots makes each help page load afresh on its first use after this call.
  for (kit::Image& page : ghelp) page = nullptr;
  gwhite = load_data_image("images/white.bmp", 0);
  gexit_img = load_data_image("images/exit.png", 0);
  gbox_img = load_data_image("images/box.png", kit::DEFAULTIMAGE);
  gboxf_img = load_data_image("images/boxf.png", kit::DEFAULTIMAGE);
  greload_img = load_data_image("images/reload.png", 0);
  gjigsaw_img = load_data_image("images/jigsaw.png", 0);
  gquick_pick_img = load_data_image("images/quick_pick.png", 0);
  gfetch_img = load_data_image("images/fetch.png", 0);
  gdo_new_img = load_data_image("images/do_new.png", 0);
  ghow_many_img = load_data_image("images/how_many.png", 0);
  gkill_img = load_data_image("images/kill.png", 0);
  gleave_img = load_data_image("images/leave.png", 0);
  geasy_deal_img = load_data_image("images/easy_deal.png", 0);
  greplay_img = load_data_image("images/replay.png", 0);
  greplace_save_img = load_data_image("images/replace_save.png", 0);
  grestore_table_img = load_data_image("images/restore_table.png", 0);
}

void load_fonts() {
  std::string path = gdata + "fonts/Tahoma.ttf";
  // Both sizes come from the one file. If either fails, a single line reports the path and the
  // empty font is kept; error_exit then writes to standard error while gfont2 is empty.
  gfont1 = kit::LoadImageFont(path, 22, kit::SMOOTHFONT);
  gfont2 = kit::LoadImageFont(path, 14, kit::SMOOTHFONT);
  if (!gfont1 || !gfont2) tell_on_stderr("cannot load " + path);
}

bool load_system_font() {
  // Only gfont2 is replaced, so the error screen can draw without the data folder's font; gfont1
  // is left as it was.
  gfont2 = kit::LoadImageFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14, kit::SMOOTHFONT);
  return static_cast<bool>(gfont2);
}

void show_swatch(int v) { gswatch_visible = v; }

void load_arrows() {
  // Slot 0 is cleared and never loaded; the page arrows use slots 1 to 4.
  garrow3[0] = nullptr;
  for (int n = 1; n <= 4; ++n)
    garrow3[n] = load_data_image("images/arrow" + std::to_string(n) + ".png", kit::DEFAULTIMAGE);
}

// One decode gives both the picture and the pixels the colour picker reads.
void load_swatch() {
  const std::string path = "images/swatch.bmp";
  gswatch_px = kit::LoadPixmap(gdata + path);
  gswatch_img = kit::LoadImage(gswatch_px, 0);
  // Only the image is checked, so one report covers both the pixels and the picture.
  if (!gswatch_img) report_unreadable(path);
}

}  // namespace game
