// The small (800 × 600) and large (1024 × 768) modes, in a window or full screen.
#pragma once

namespace game {

extern int gfull_screen;  // 1 large, 0 small
extern int gwindow;       // 1 window, 0 full screen

// The small mode in a window: what start-up begins from before the preferences choose.
void display_modes_at_launch();
// Opens the display; 0 when it used the forced refresh rate, else 1.
int graphics_set(int width, int height);
// Opens the display in the size and the window or full-screen display the preferences ask for.
void open_display();
void screen_set();
void window();
void full_screen();
void f2();

}  // namespace game
