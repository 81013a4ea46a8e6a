// Pictures, fonts and sounds loaded at start-up or on first use, kept for the whole run.
#pragma once

#include "kit/kit.h"

namespace game {

extern kit::Image gpointer, gwhite;
extern kit::Image gexit_img, gbox_img, gboxf_img, greload_img, gjigsaw_img;
extern kit::Image gquick_pick_img, gfetch_img, gdo_new_img;
extern kit::Image ghow_many_img;  // the sizes offered for a picture dropped on the window
extern kit::Image gkill_img;      // the question before the marked puzzles are killed
// The questions before a table with unsaved progress is left for a library page's choice, dealt
// the easy way, or finished by the replay, and before a save replaces another game's.
extern kit::Image gleave_img, geasy_deal_img, greplay_img, greplace_save_img;
extern kit::Image grestore_table_img;  // the question that offers back the table a crash left
extern kit::Image garrow3[5];          // slots 1 to 4
extern kit::Image ghelp[5];            // slots 0 to 4, loaded on first use
extern kit::Image gswatch_img;
extern kit::Pixmap gswatch_px;
extern int gswatch_x, gswatch_y, gswatch_visible;
extern kit::Font gfont1, gfont2;

// Loads gdata + path; a missing start-up file is reported on standard error.
kit::Image load_data_image(const std::string& path, int flags);
// Loads the help picture of a page into its slot when it is not loaded yet.
void load_help(int page);
// The start-up pictures (pointer, probe, pop-ups, boxes); the help table is emptied.
void load_start_pictures();
// gfont1 (22 pixels) and gfont2 (14 pixels), smooth.
void load_fonts();
// gfont2 from the system's fonts, for the error screen when the data folder is missing; false
// when the system has no such font.
bool load_system_font();
// The swatch on show (1) or hidden (0).
void show_swatch(int v);
// The page arrows into garrow3[1] to [4].
void load_arrows();
// The colour swatch as a picture and as pixels.
void load_swatch();

}  // namespace game
