// kovrune-x-window TITLE: a plain window of another program, titled TITLE, that stays open until
// the program is ended; the end-to-end tests give it the focus to see what the game does with a
// click that brings its own window to the front.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kovrune-x-window TITLE\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "kovrune-x-window: no X display\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  const Window window =
      XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 300, 200, 0, BlackPixel(d, screen), WhitePixel(d, screen));
  XStoreName(d, window, argv[1]);
  XWMHints hints = {};
  hints.flags = InputHint;
  hints.input = True;  // it takes the focus when given it
  XSetWMHints(d, window, &hints);
  XSelectInput(d, window, ExposureMask | FocusChangeMask);
  XMapWindow(d, window);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
  }
}
