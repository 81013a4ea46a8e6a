// kovrune-window-ping WINDOW: how long the window's program leaves the window manager's ping
// unanswered. It sends the window a ping (_NET_WM_PING, which the program answers from its event
// loop) every 10 ms, and on SIGTERM or SIGINT prints one line: the number of pings, the longest
// wait for an answer (a ping still unanswered at the end counts until then), the 99th percentile
// and the median, in milliseconds. A program busy outside its event loop answers late: the longest wait is the
// longest silence of its window.
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEveryMs = 10;

std::atomic<bool> gstop{false};
void on_stop(int) { gstop = true; }

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void send_ping(Display* d, Window window, Atom protocols, Atom ping, long serial) {
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = protocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(ping);
  e.xclient.data.l[1] = serial;  // stands for the time stamp, which the answer carries back
  e.xclient.data.l[2] = long(window);
  XSendEvent(d, window, False, NoEventMask, &e);
  XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kovrune-window-ping WINDOW\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "kovrune-window-ping: no X display\n");
    return 1;
  }
  std::signal(SIGTERM, on_stop);
  std::signal(SIGINT, on_stop);
  const Window window = Window(std::strtoul(argv[1], nullptr, 0));
  const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
  // The answer goes to the root window, to those who listen for its children's changes.
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  std::map<long, Clock::time_point> waiting;
  std::vector<double> waits;
  long serial = 1;
  auto next = Clock::now();
  while (!gstop) {
    const auto now = Clock::now();
    if (now >= next) {
      waiting[serial] = now;
      send_ping(d, window, protocols, ping, serial++);
      next += std::chrono::milliseconds(kEveryMs);
    }
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type != ClientMessage || e.xclient.message_type != protocols || Atom(e.xclient.data.l[0]) != ping) continue;
      const auto sent = waiting.find(e.xclient.data.l[1]);
      if (sent == waiting.end()) continue;
      waits.push_back(ms_between(sent->second, Clock::now()));
      waiting.erase(sent);
    }
    pollfd fd = {ConnectionNumber(d), POLLIN, 0};
    const int wait_ms = int(std::max<double>(0, ms_between(Clock::now(), next)));
    poll(&fd, 1, wait_ms);
  }
  const auto end = Clock::now();
  for (const auto& [number, sent] : waiting) waits.push_back(ms_between(sent, end));
  if (waits.empty()) waits.push_back(0);
  std::sort(waits.begin(), waits.end());
  std::printf("%zu pings, longest %.1f ms, 99th percentile %.1f ms, median %.1f ms\n", waits.size(), waits.back(),
              waits[waits.size() * 99 / 100], waits[waits.size() / 2]);
  XCloseDisplay(d);
  return 0;
}
