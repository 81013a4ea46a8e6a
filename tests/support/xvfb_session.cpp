// End-to-end harness: Xvfb, openbox, the game binary, xdotool and import.
#include "xvfb_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

const char* const kXvfb = "/usr/bin/Xvfb";
const char* const kOpenbox = "/usr/bin/openbox";
const char* const kXdotool = "/usr/bin/xdotool";
const char* const kImport = "/usr/bin/import";

bool executable(const char* path) { return access(path, X_OK) == 0; }

using Env = std::vector<std::pair<std::string, std::string>>;

// The current environment with the given names set or replaced.
std::vector<std::string> environment_with(const Env& changes) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& [n, v] : changes) replaced = replaced || n == name;
    if (!replaced) out.push_back(entry);
  }
  for (const auto& [n, v] : changes) out.push_back(n + "=" + v);
  return out;
}

// Starts argv[0] with the environment; the child dies with the test process, so a crashed test
// leaves nothing running. keep_fd stays open across exec (for Xvfb's -displayfd).
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& stderr_path,
            int keep_fd = -1) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
  int null_fd = open("/dev/null", O_RDWR);
  dup2(null_fd, 0);
  dup2(null_fd, 1);
  int err_fd = stderr_path.empty() ? null_fd : open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(err_fd < 0 ? null_fd : err_fd, 2);
  if (keep_fd >= 0) fcntl(keep_fd, F_SETFD, 0);
  execve(args[0], args.data(), envp.data());
  _exit(127);
}

// Waits up to timeout_ms for the child to end; true with its status when it did.
bool wait_child(pid_t pid, int timeout_ms, int& status) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int raw = 0;
    pid_t r = waitpid(pid, &raw, WNOHANG);
    if (r == pid) {
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      return true;
    }
    if (r < 0) return false;
    if (std::chrono::steady_clock::now() >= until) return false;
    sleep_ms(20);
  }
}

// Ends one child this harness started: SIGTERM, then SIGKILL after a grace period.
void end_child(pid_t& pid) {
  if (pid <= 0) return;
  int status = 0;
  kill(pid, SIGTERM);
  if (!wait_child(pid, 2000, status)) {
    kill(pid, SIGKILL);
    wait_child(pid, 2000, status);
  }
  pid = -1;
}

std::string shell_quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// An exact-title pattern for xdotool's regular expressions.
std::string exact_pattern(const std::string& title) {
  std::string out = "^";
  for (char c : title) {
    if (std::strchr(".[]()*+?{}|^$\\", c)) out += '\\';
    out += c;
  }
  return out + "$";
}

}  // namespace

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool tools_available() {
  return executable(kXvfb) && executable(kOpenbox) && executable(kXdotool) && executable(kImport);
}

std::string game_binary() { return std::string(KOVRUNE_BUILD_DIR) + "kovrune"; }

XvfbSession::XvfbSession(int width, int height) : screen_{width, height, int64_t(width) * height} {
  if (!tools_available()) {
    error_ = "Xvfb, openbox, xdotool or import is not installed";
    return;
  }
  char tmpl[] = "/tmp/kovrune_e2e_XXXXXX";
  if (!mkdtemp(tmpl)) {
    error_ = "cannot make a temporary folder";
    return;
  }
  dir_ = tmpl;
  home_ = dir_ + "/home";
  std::filesystem::create_directory(home_);

  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "pipe failed";
    return;
  }
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  xvfb_ = spawn({kXvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
                environment_with({}), dir_ + "/xvfb.log", fds[1]);
  close(fds[1]);

  // Xvfb writes its display number when it is ready for clients.
  std::string number;
  pollfd pfd{fds[0], POLLIN, 0};
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
    if (poll(&pfd, 1, 200) > 0) {
      char buf[32];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, n);
    }
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    error_ = "Xvfb did not start";
    return;
  }
  display_ = ":" + number.substr(0, number.find('\n'));

  // openbox runs the start-up command once it manages the screen.
  std::string ready = dir_ + "/wm_ready";
  wm_ = spawn({kOpenbox, "--sm-disable", "--startup", "/usr/bin/touch " + ready},
              environment_with({{"DISPLAY", display_}, {"HOME", home_}}), dir_ + "/openbox.log");
  for (int i = 0; i < 250 && !std::filesystem::exists(ready); ++i) sleep_ms(20);
  if (!std::filesystem::exists(ready)) error_ = "openbox did not start";
}

XvfbSession::~XvfbSession() { stop_all(); }

void XvfbSession::stop_all() {
  end_child(game_);
  end_child(wm_);
  end_child(xvfb_);
  if (!dir_.empty() && !keep_) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

bool XvfbSession::start_game(const std::string& binary, const Env& extra_env) {
  if (!ok() || game_ > 0) return false;
  if (!executable(binary.c_str())) {
    error_ = "no game binary at " + binary;
    return false;
  }
  Env env = {{"DISPLAY", display_},
             {"HOME", home_},
             {"XDG_DATA_HOME", home_ + "/.local/share"},
             {"XDG_STATE_HOME", home_ + "/.local/state"},
             {"SDL_VIDEODRIVER", "x11"},
             {"SDL_AUDIODRIVER", "dummy"}};
  for (const auto& e : extra_env) env.push_back(e);
  // Later entries win: keep only the last of each name.
  Env unique;
  for (auto it = env.rbegin(); it != env.rend(); ++it) {
    bool seen = false;
    for (const auto& u : unique) seen = seen || u.first == it->first;
    if (!seen) unique.push_back(*it);
  }
  game_ = spawn({binary}, environment_with(unique), dir_ + "/game_stderr.txt");
  game_status_ = -1;
  return game_ > 0;
}

std::string XvfbSession::run(const std::string& command, int* exit_status) {
  std::string full = "DISPLAY=" + display_ + " " + command + " 2>/dev/null";
  FILE* pipe = popen(full.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  int raw = pclose(pipe);
  if (exit_status) *exit_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

std::string XvfbSession::find_window(const std::string& title, int timeout_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string cmd = std::string(kXdotool) + " search --onlyvisible --name " + shell_quote(exact_pattern(title));
  do {
    std::istringstream lines(run(cmd));
    std::string id;
    if (std::getline(lines, id) && !id.empty()) {
      window_ = id;
      // Give it the keyboard: xdotool's keys go to the focused window.
      run("/usr/bin/timeout 5 " + std::string(kXdotool) + " windowactivate --sync " + window_);
      return window_;
    }
    sleep_ms(100);
  } while (std::chrono::steady_clock::now() < until && game_running());
  return "";
}

bool XvfbSession::window_size(int& width, int& height) {
  if (window_.empty()) return false;
  std::string out = run(std::string(kXdotool) + " getwindowgeometry --shell " + window_);
  width = height = 0;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("WIDTH=", 0) == 0) width = std::atoi(line.c_str() + 6);
    if (line.rfind("HEIGHT=", 0) == 0) height = std::atoi(line.c_str() + 7);
  }
  return width > 0 && height > 0;
}

bool XvfbSession::key(const std::string& keysym) {
  int status = -1;
  run(std::string(kXdotool) + " key --clearmodifiers " + shell_quote(keysym), &status);
  return status == 0;
}

bool XvfbSession::move_mouse(int x, int y) {
  if (window_.empty()) return false;
  int status = -1;
  run(std::string(kXdotool) + " mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y),
      &status);
  return status == 0;
}

bool XvfbSession::click(int x, int y, int button) {
  if (!move_mouse(x, y)) return false;
  sleep_ms(50);  // let the game see the pointer arrive before the button
  int status = -1;
  run(std::string(kXdotool) + " click " + std::to_string(button), &status);
  return status == 0;
}

kit::Pixmap XvfbSession::screenshot(const std::string& name) {
  if (window_.empty()) return nullptr;
  std::string path = dir_ + "/" + (name.empty() ? std::string("shot.png") : name);
  int status = -1;
  run(std::string(kImport) + " -display " + display_ + " -window " + window_ + " png:" + shell_quote(path), &status);
  if (status != 0) return nullptr;
  return kit::LoadPixmap(path, screen_);
}

bool XvfbSession::game_running() {
  if (game_ <= 0) return false;
  int status = 0;
  if (wait_child(game_, 0, status)) {
    game_status_ = status;
    game_ = -1;
    return false;
  }
  return true;
}

bool XvfbSession::wait_exit(int timeout_ms, int& status) {
  if (game_ <= 0) {
    status = game_status_;
    return game_status_ >= 0;
  }
  if (!wait_child(game_, timeout_ms, status)) return false;
  game_status_ = status;
  game_ = -1;
  return true;
}

std::string XvfbSession::game_stderr() const {
  std::ifstream in(dir_ + "/game_stderr.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void XvfbSession::kill_game() { end_child(game_); }

bool XvfbSession::signal_game(int signal) { return game_ > 0 && kill(game_, signal) == 0; }

}  // namespace e2e
