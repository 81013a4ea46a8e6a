// End-to-end harness: the real game in a real X window.
//
// An XvfbSession starts Xvfb on a free display with the openbox window manager, runs the game
// binary there with a fresh temporary HOME, and drives it with xdotool. Screenshots come from
// /usr/bin/import as PNG and are read back with kit::LoadPixmap. The destructor ends the game and
// Xvfb (only the processes this session started) and removes the temporary HOME, also when a test
// fails half-way.
//
//   #include "support/xvfb_session.h"
//   e2e::XvfbSession x;
//   if (!x.ok()) FAIL() << x.error();
//   ASSERT_TRUE(x.start_game());
//   std::string win = x.find_window("Kovrune AI3 v6.12", 10000);
//   x.key("Escape");
//   int status = 0;
//   ASSERT_TRUE(x.wait_exit(5000, status));
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"

namespace e2e {

// True when Xvfb, openbox, xdotool and import are installed.
bool tools_available();
// The game binary of this build tree.
std::string game_binary();

class XvfbSession {
 public:
  // Starts Xvfb (screen width × height × 24) and openbox; ok() says whether it worked.
  explicit XvfbSession(int width = 1280, int height = 1024);
  ~XvfbSession();
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& display() const { return display_; }  // ":N"
  const std::string& home() const { return home_; }        // the game's fresh HOME

  // Runs the game with DISPLAY, HOME (XDG_DATA_HOME and XDG_STATE_HOME inside it), SDL_VIDEODRIVER=x11 and
  // SDL_AUDIODRIVER=dummy set, plus any extra NAME=VALUE pairs (later ones win). Its standard
  // error goes to a file in the session's folder (game_stderr()).
  bool start_game(const std::string& binary = game_binary(),
                  const std::vector<std::pair<std::string, std::string>>& extra_env = {});
  // Window id of the first visible window whose title is exactly title, "" after timeout_ms.
  // Later calls to key, click and screenshot use it.
  std::string find_window(const std::string& title, int timeout_ms);
  const std::string& window() const { return window_; }
  // Size of the found window, from xdotool getwindowgeometry; false when it cannot be read.
  bool window_size(int& width, int& height);

  // xdotool key names: "Escape", "h", "F2", "ctrl+s" ...
  bool key(const std::string& keysym);
  // Moves the pointer to (x, y) in the window's pixels.
  bool move_mouse(int x, int y);
  // Moves the pointer to (x, y) in the window and clicks button 1 (left) or 3 (right).
  bool click(int x, int y, int button = 1);
  // The window's pixels; nullptr when import failed. The PNG stays in the session folder under
  // name when one is given (e.g. "during_show.png"), so a person can look at it.
  kit::Pixmap screenshot(const std::string& name = "");
  std::string folder() const { return dir_; }  // the session's temporary folder
  // Keeps the session's folder (screenshots, logs) after the session ends.
  void keep_folder(bool keep) { keep_ = keep; }

  bool game_running();
  // Waits for the game to end; status is its exit status, or 128 + signal when it was killed.
  bool wait_exit(int timeout_ms, int& status);
  std::string game_stderr() const;
  // Ends the game (SIGTERM, then SIGKILL) if it is still running.
  void kill_game();
  // Sends the signal to the game; false when it is not running.
  bool signal_game(int signal);

  // Runs a command on this display with a shell; its standard output, "" on failure.
  std::string run(const std::string& command, int* exit_status = nullptr);

 private:
  void stop_all();

  std::string error_;
  std::string dir_;  // temporary folder: HOME, screenshots, logs
  std::string home_;
  std::string display_;
  std::string window_;
  // A screenshot is read back no larger than the screen.
  kit::PictureLimit screen_;
  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
  pid_t game_ = -1;
  int game_status_ = -1;
  bool keep_ = false;
};

// Milliseconds of wall time for polling loops.
void sleep_ms(int ms);

}  // namespace e2e
