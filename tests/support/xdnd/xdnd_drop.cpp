// kovrune-xdnd-drop WINDOW X Y FILE...: drops the files on the X window at (X, Y) of that window,
// as a desktop's file manager does: the XDND protocol with a text/uri-list of file:// addresses.
// Ends with 0 once the window has taken the drop (XdndFinished, accepted), 1 otherwise.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr long kVersion = 5;
constexpr int kTimeoutMs = 5000;

struct Atoms {
  Atom aware, enter, position, status, drop, finished, selection, action_copy, uri_list;
};

Atoms intern(Display* d) {
  return {XInternAtom(d, "XdndAware", False),     XInternAtom(d, "XdndEnter", False),
          XInternAtom(d, "XdndPosition", False),  XInternAtom(d, "XdndStatus", False),
          XInternAtom(d, "XdndDrop", False),      XInternAtom(d, "XdndFinished", False),
          XInternAtom(d, "XdndSelection", False), XInternAtom(d, "XdndActionCopy", False),
          XInternAtom(d, "text/uri-list", False)};
}

// The file's address in a uri-list: file:// and the path with every byte outside the safe ones
// written as %XX.
std::string file_uri(const std::string& path) {
  std::string uri = "file://";
  for (unsigned char c : path) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                      c == '-' || c == '_' || c == '.' || c == '~';
    if (safe) {
      uri += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri;
}

void send(Display* d, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.display = d;
  e.xclient.window = target;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(d, target, False, NoEventMask, &e);
  XFlush(d);
}

// Answers the target's request for the dropped data with the uri-list.
void answer_request(Display* d, const XSelectionRequestEvent& request, const std::string& uris) {
  XEvent reply = {};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = d;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = request.property;
  XChangeProperty(d, request.requestor, request.property, request.target, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(uris.data()), int(uris.size()));
  XSendEvent(d, request.requestor, False, NoEventMask, &reply);
  XFlush(d);
}

// The next event for the source window within the time left; false when none came.
bool next_event(Display* d, XEvent& e, std::chrono::steady_clock::time_point until) {
  while (std::chrono::steady_clock::now() < until) {
    if (XPending(d) > 0) {
      XNextEvent(d, &e);
      return true;
    }
    struct timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: kovrune-xdnd-drop WINDOW X Y FILE...\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "kovrune-xdnd-drop: no X display\n");
    return 1;
  }
  const Window target = Window(std::strtoul(argv[1], nullptr, 0));
  const Atoms a = intern(d);
  std::string uris;
  for (int i = 4; i < argc; ++i) uris += file_uri(argv[i]) + "\r\n";

  const Window root = DefaultRootWindow(d);
  const Window source = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, a.selection, source, CurrentTime);
  int root_x = 0, root_y = 0;
  Window child = 0;
  XTranslateCoordinates(d, target, root, std::atoi(argv[2]), std::atoi(argv[3]), &root_x, &root_y, &child);

  send(d, target, a.enter, long(source), kVersion << 24, long(a.uri_list), 0, 0);
  send(d, target, a.position, long(source), 0, long(root_x) << 16 | root_y, CurrentTime, long(a.action_copy));
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
  bool dropped = false;
  int result = 1;
  XEvent e;
  while (next_event(d, e, until)) {
    if (e.type == SelectionRequest) {
      answer_request(d, e.xselectionrequest, uris);
    } else if (e.type == ClientMessage && e.xclient.message_type == a.status && !dropped) {
      if ((e.xclient.data.l[1] & 1) == 0) {
        std::fprintf(stderr, "kovrune-xdnd-drop: the window does not take the drop\n");
        break;
      }
      send(d, target, a.drop, long(source), 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (e.type == ClientMessage && e.xclient.message_type == a.finished) {
      result = (e.xclient.data.l[1] & 1) != 0 ? 0 : 1;
      break;
    }
  }
  if (result != 0) std::fprintf(stderr, "kovrune-xdnd-drop: the drop was not finished\n");
  XDestroyWindow(d, source);
  XCloseDisplay(d);
  return result;
}
