// The event queue: SDL's own queue translated into the game's events one at a time, with the
// timers' ticks coming out of the wait itself: waiting for events ends at the next tick that is
// due, so the loop sleeps in the window system's wait with no thread waking it and no message
// sent through the window system for every tick. A wait for input only takes no ticks and has no
// timeout beyond the kit's own duties (resting the sound device): a still program sleeps until
// input, a window event or a quit request comes.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kit/internal.h"
#include "kit/kit_test.h"

namespace kit {

struct TimerData {
  int hertz = 0;
  Uint64 start = 0;  // SDL's clock when the timer was made
  Uint64 due = 0;    // when the next tick is due, in milliseconds after the start
};

namespace {

int gEventId = EVENT_NONE;
int gEventData = 0;
int gTerminate = 0;
bool gNonBlocking = false;
// The files of the drop being delivered, and of the last one delivered whole.
std::vector<std::string> gDropping;
std::vector<std::string> gDropped;
// Set by SIGTERM and SIGINT once CatchQuitSignals is on; taken as the quit request.
volatile std::sig_atomic_t gQuitSignal = 0;
// Set by a quit signal and by the quit request among the events, and read by any thread (work on
// a thread of its own stops for it). Lock-free, so that the signal handler may set it.
std::atomic<bool> gQuitAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// The handler writes a byte here for every quit signal; a thread of its own reads them and puts an
// event in the queue, which ends a wait that has no timeout (a handler may not touch the queue).
// The handler's end never blocks: a full pipe holds bytes enough to wake the wait.
int gSignalPipe[2] = {-1, -1};
// The window's close button was pressed and the game has not been told yet.
bool gCloseWaiting = false;

void on_quit_signal(int) {
  gQuitSignal = 1;
  gQuitAsked = true;
  const int saved = errno;
  const char byte = 1;
  if (gSignalPipe[1] >= 0) {
    [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &byte, 1);
  }
  errno = saved;
}

// A quit signal becomes the quit request; true when it came now.
bool take_quit_signal() {
  if (!gQuitSignal) return false;
  gQuitSignal = 0;
  gTerminate = 1;
  return true;
}

Uint32 tick_event_type() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

// The event that only wakes a wait, for a quit signal: the wait then takes the signal itself.
Uint32 wake_event_type() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

void watch_quit_signals() {
  for (;;) {
    char byte = 0;
    const ssize_t n = read(gSignalPipe[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1) return;
    SDL_Event event = {};
    event.type = wake_event_type();
    SDL_PushEvent(&event);
  }
}

// SDL marks the end of each poll cycle with a sentinel event, and a poll that meets it reports an
// empty queue although events posted after it are waiting; the kit's queue has no cycles.
bool start_events() {
  if (!internal::InitSubsystem(SDL_INIT_EVENTS)) return false;
  SDL_EventState(SDL_POLLSENTINEL, SDL_IGNORE);
  // The close button is the game's to answer (EVENT_CLOSE), not a quit request of SDL's own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  return true;
}

// A press of the close button, once.
bool take_close() {
  if (!gCloseWaiting) return false;
  gCloseWaiting = false;
  return true;
}

void push_tick() {
  SDL_Event event = {};
  event.type = tick_event_type();
  SDL_PushEvent(&event);
}

// The timers still held by their owners.
std::vector<std::weak_ptr<TimerData>> gTimers;

// Takes the tick of a timer that is due at `now`, if there is one. A timer that fell behind
// ticks once, not once for every tick it missed, and then keeps to its beat.
bool take_due_tick(Uint64 now) {
  std::erase_if(gTimers, [](const std::weak_ptr<TimerData>& t) { return t.expired(); });
  for (const auto& held : gTimers) {
    const std::shared_ptr<TimerData> timer = held.lock();
    if (now < timer->start + timer->due) continue;
    const int elapsed = int(now - timer->start);
    timer->due = Uint64(elapsed + TimerDelay(elapsed, timer->hertz));
    return true;
  }
  return false;
}

// Milliseconds from `now` until the next tick is due, at most a second; -1 when no timer is held.
int until_next_tick(Uint64 now) {
  int wait = -1;
  for (const auto& held : gTimers) {
    if (const std::shared_ptr<TimerData> timer = held.lock()) {
      const Uint64 due = timer->start + timer->due;
      const int until = due > now ? int(std::min<Uint64>(due - now, 1000)) : 0;
      wait = wait < 0 ? until : std::min(wait, until);
    }
  }
  return wait;
}

// How long a blocking wait may last before the kit has something to do: the next tick when the
// wait takes ticks, the sound device's rest; -1 for no timeout at all.
int wait_timeout(internal::Wait wait, Uint64 now) {
  int timeout = wait == internal::Wait::TICK ? until_next_tick(now) : -1;
  const int duty = internal::UntilAudioRest();
  if (duty >= 0) timeout = timeout < 0 ? duty : std::min(timeout, duty);
  return timeout < 0 ? -1 : std::max(1, timeout);
}

// SDL's buttons (1 left, 2 middle, 3 right) as the game numbers them (1 left, 2 right, 3 middle).
int game_button(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return sdl_button;
  }
}

Uint8 sdl_button(int game_button) {
  switch (game_button) {
    case 1:
      return SDL_BUTTON_LEFT;
    case 2:
      return SDL_BUTTON_RIGHT;
    case 3:
      return SDL_BUTTON_MIDDLE;
    default:
      return Uint8(game_button);
  }
}

void track_pointer(int window_x, int window_y) {
  int x = 0, y = 0;
  internal::WindowToBuffer(window_x, window_y, x, y);
  internal::SetPointer(x, y);
}

bool motion_follows() {
  SDL_Event next;
  return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 && next.type == SDL_MOUSEMOTION;
}

// The game's event for an SDL event, with its data; EVENT_NONE for an event that makes none.
int translate(const SDL_Event& e, int& data) {
  data = 0;
  switch (e.type) {
    case SDL_QUIT:
      gTerminate = 1;
      gQuitAsked = true;
      return EVENT_APPTERMINATE;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) internal::SetPointerInWindow(false);
      if (e.window.event == SDL_WINDOWEVENT_ENTER) internal::SetPointerInWindow(true);
      if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        internal::ReadPointerAfresh();  // the window moved or changed size under the pointer
      }
      // Shown, exposed, resized, restored: the window may have lost what it showed.
      if (e.window.event != SDL_WINDOWEVENT_CLOSE) {
        internal::ShowWholeWindowNext();
        return EVENT_OTHER;
      }
      // Kept until the game takes it, also through a poll that drops every other event.
      gCloseWaiting = true;
      internal::CountCloseHit();
      return EVENT_NONE;
    case SDL_KEYDOWN:
      if (e.key.repeat) return EVENT_NONE;  // a held key is one press
      data = internal::VirtualKey(e.key.keysym);
      internal::CountKeyHit(data);
      return EVENT_KEYDOWN;
    case SDL_KEYUP:
      data = internal::VirtualKey(e.key.keysym);
      return EVENT_KEYUP;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      track_pointer(e.button.x, e.button.y);
      data = game_button(e.button.button);
      if (e.type == SDL_MOUSEBUTTONUP) return EVENT_MOUSEUP;
      internal::CountMouseHit(data);
      return EVENT_MOUSEDOWN;
    case SDL_MOUSEMOTION:
      internal::SetPointerInWindow(true);
      track_pointer(e.motion.x, e.motion.y);
      return motion_follows() ? EVENT_NONE : EVENT_MOUSEMOVE;
    // A drop comes as its start, one event per file (or text), and its end, which makes the event.
    case SDL_DROPBEGIN:
      gDropping.clear();
      return EVENT_NONE;
    case SDL_DROPFILE:
      if (e.drop.file != nullptr) gDropping.push_back(e.drop.file);
      SDL_free(e.drop.file);
      return EVENT_NONE;
    case SDL_DROPTEXT:
      SDL_free(e.drop.file);
      return EVENT_NONE;
    case SDL_DROPCOMPLETE:
      gDropped.swap(gDropping);
      gDropping.clear();
      return EVENT_DROP;
    default:
      if (e.type == wake_event_type()) return EVENT_NONE;  // the quit signal is taken by the wait
      return e.type == tick_event_type() ? EVENT_TIMERTICK : EVENT_OTHER;
  }
}

// Where the pointer will be once the queue is handled: at the last queued movement, else where
// it is now. A posted button goes down there.
void pointer_in_window(int& x, int& y) {
  SDL_Event moves[64];
  const int n = SDL_PeepEvents(moves, 64, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
  if (n > 0) {
    x = moves[n - 1].motion.x;
    y = moves[n - 1].motion.y;
    return;
  }
  internal::BufferToWindow(MouseX(), MouseY(), x, y);
}

Uint32 window_id() { return internal::Window() ? SDL_GetWindowID(internal::Window()) : 0; }

}  // namespace

namespace internal {

int NextEvent(Wait wait, int timeout_ms) {
  if (!start_events()) return EVENT_NONE;
  SDL_Event e;
  const Uint64 end = timeout_ms >= 0 ? internal::ClockMs() + Uint64(timeout_ms) : 0;
  for (;;) {
    RestAudioWhenSilent();
    int id = EVENT_NONE, data = 0;
    const Uint64 now = internal::ClockMs();
    if (take_quit_signal()) {
      id = EVENT_APPTERMINATE;
    } else if (take_close()) {
      id = EVENT_CLOSE;
    } else if (wait != Wait::INPUT && take_due_tick(now)) {
      id = EVENT_TIMERTICK;
    } else if (SDL_PollEvent(&e) == 1) {
      id = translate(e, data);
    } else if (wait == Wait::NONE || gNonBlocking) {
      // A test's wait for a tick on its frozen clock lasts until the tick: the clock moves on.
      const int until = until_next_tick(now);
      if (wait == Wait::TICK && internal::FrozenClock() >= 0 && until >= 0) {
        Delay(std::max(1, until));
        continue;
      }
      gEventId = gEventData = EVENT_NONE;
      return EVENT_NONE;
    } else if (timeout_ms >= 0 && now >= end) {
      gEventId = gEventData = EVENT_NONE;  // the caller's time is up
      return EVENT_NONE;
    } else {
      // Until something comes, the kit has something to do, or the caller's time is up.
      int timeout = wait_timeout(wait, now);
      if (timeout_ms >= 0) timeout = timeout < 0 ? int(end - now) : std::min(timeout, int(end - now));
      if (SDL_WaitEventTimeout(&e, timeout) != 1) continue;
      id = translate(e, data);
    }
    if (id == EVENT_NONE) continue;  // an event that makes no event of the game's
    gEventId = id;
    gEventData = data;
    return id;
  }
}

}  // namespace internal

int TimerDelay(int elapsed_ms, int hertz) {
  if (hertz <= 0) return 1000;
  if (elapsed_ms < 0) elapsed_ms = 0;
  // The tick this call belongs to is the nearest one: SDL may run the callback a millisecond
  // early, and aiming at the very next boundary would then add an extra tick.
  const long long this_tick = ((long long)elapsed_ms * hertz + 500) / 1000;
  const long long next_tick = this_tick + 1;
  const long long next_ms = (next_tick * 1000 + hertz - 1) / hertz;
  return int(std::max(1LL, next_ms - elapsed_ms));
}

Timer CreateTimer(int hertz) {
  if (hertz <= 0 || !start_events()) return nullptr;
  auto timer = std::make_shared<TimerData>();
  timer->hertz = hertz;
  timer->start = internal::ClockMs();
  timer->due = Uint64(TimerDelay(0, hertz));
  gTimers.push_back(timer);
  return timer;
}

int WaitEvent(int wait_for, int timeout_ms) {
  return internal::NextEvent(wait_for == WAIT_INPUT ? internal::Wait::INPUT : internal::Wait::TICK, timeout_ms);
}
int PollEvent() { return internal::NextEvent(internal::Wait::NONE); }
int EventID() { return gEventId; }
const std::vector<std::string>& DroppedFiles() { return gDropped; }
int EventData() { return gEventData; }
int AppTerminate() {
  take_quit_signal();
  return gTerminate;
}

bool QuitAsked() { return gQuitAsked; }

void CatchQuitSignals() {
  if (gSignalPipe[0] < 0 && start_events() && pipe2(gSignalPipe, O_CLOEXEC) == 0) {
    fcntl(gSignalPipe[1], F_SETFL, O_NONBLOCK);
    wake_event_type();
    std::thread(watch_quit_signals).detach();
  }
  struct sigaction action = {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void PollSystem() {
  take_quit_signal();
  if (!start_events()) return;
  SDL_Event e;
  int data = 0;
  while (SDL_PollEvent(&e) == 1) translate(e, data);
}

void DropInput() {
  PollSystem();
  internal::ForgetHits();
}

void PostKey(int key, bool down) { PostKeyOnLayout(key, internal::SdlKey(key), down); }

void PostKeyOnLayout(int key, int character, bool down) {
  if (!start_events()) return;
  SDL_Event e = {};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = window_id();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDL_Keycode(character);
  e.key.keysym.scancode = SDL_GetScancodeFromKey(internal::SdlKey(key));
  SDL_PushEvent(&e);
}

void PostMouseButton(int button, bool down) {
  if (!start_events()) return;
  SDL_Event e = {};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = window_id();
  e.button.button = sdl_button(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  pointer_in_window(e.button.x, e.button.y);
  SDL_PushEvent(&e);
}

void PostMouseMove(int x, int y) {
  int wx = 0, wy = 0;
  internal::BufferToWindow(x, y, wx, wy);
  PostMouseMoveInWindow(wx, wy);
}

void PostMouseMoveInWindow(int x, int y) {
  if (!start_events()) return;
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window_id();
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void PostTick() {
  if (start_events()) push_tick();
}

void PostDrop(const std::vector<std::string>& paths) {
  if (!start_events()) return;
  SDL_Event e = {};
  e.drop.windowID = window_id();
  e.type = SDL_DROPBEGIN;
  SDL_PushEvent(&e);
  for (const std::string& path : paths) {
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(path.c_str());
    SDL_PushEvent(&e);
  }
  e.type = SDL_DROPCOMPLETE;
  e.drop.file = nullptr;
  SDL_PushEvent(&e);
}

void PostQuit() {
  if (!start_events()) return;
  SDL_Event e = {};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

void PostWindowClose() {
  if (!start_events()) return;
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = window_id();
  SDL_PushEvent(&e);
}

void FlushEvents() {
  if (!start_events()) return;
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  internal::ForgetHits();
  gDropping.clear();
  gDropped.clear();
  gEventId = EVENT_NONE;
  gEventData = 0;
  gTerminate = 0;
  gQuitAsked = false;
  gCloseWaiting = false;
}

void SetNonBlockingForTest(bool on) { gNonBlocking = on; }

}  // namespace kit
