"""What the window benchmarks share: an Xvfb server with the openbox window manager started for a
run, the pointer, the keyboard and the screen's pixels through Xlib and XTest, and a process's
processor time, wake-ups and private memory from /proc."""
import array
import ctypes
import glob
import os
import signal
import subprocess
import time


class XImage(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int) for name in ("width", "height", "xoffset", "format")] + [
        ("data", ctypes.c_void_p)] + [(name, ctypes.c_int) for name in (
            "byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad", "depth", "bytes_per_line",
            "bits_per_pixel")]


class X:
    """The few Xlib and XTest calls the measurements need: the screen's pixels and the pointer."""

    def __init__(self, display):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.POINTER(XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xlib.XFree.argtypes = [ctypes.c_void_p]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xlib.XStringToKeysym.restype = ctypes.c_ulong
        self.xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xlib.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
        self.xlib.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
            [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        self.dpy = self.xlib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        self.root = self.xlib.XDefaultRootWindow(self.dpy)

    def grab(self, x, y, w, h):
        """The screen's pixels in the rectangle, as 0x00RRGGBB integers row by row."""
        image = self.xlib.XGetImage(self.dpy, self.root, x, y, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        im = image.contents
        pixels = array.array("I", ctypes.string_at(im.data, im.bytes_per_line * im.height))
        if im.bytes_per_line != im.width * 4:
            stride = im.bytes_per_line // 4
            pixels = array.array("I", b"".join(pixels[r * stride:r * stride + im.width].tobytes()
                                                 for r in range(im.height)))
        self.xlib.XFree(im.data)
        self.xlib.XFree(image)
        return pixels

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        self.xlib.XFlush(self.dpy)

    def button(self, down, number=1):
        self.xtst.XTestFakeButtonEvent(self.dpy, number, 1 if down else 0, 0)
        self.xlib.XFlush(self.dpy)

    def click(self, x, y, number=1):
        self.move(x, y)
        time.sleep(0.05)
        self.button(True, number)
        time.sleep(0.05)
        self.button(False, number)

    def resize(self, window, width, height):
        """Asks for the window to be width x height, as a player dragging its edge does (the window
        manager carries it out)."""
        self.xlib.XResizeWindow(self.dpy, int(window), width, height)
        self.xlib.XFlush(self.dpy)

    def size(self, window):
        """The window's width and height as the X server has them now."""
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        self.xlib.XGetGeometry(self.dpy, int(window), ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                               ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
        return w.value, h.value

    def key(self, name, pause=0.02):
        """Presses and releases the key of the X key name ("a", "Escape", "Right", "equal", "F1"),
        pausing after each."""
        code = self.xlib.XKeysymToKeycode(self.dpy, self.xlib.XStringToKeysym(name.encode()))
        if not code:
            raise ValueError("no key for " + name)
        for down in (1, 0):
            self.xtst.XTestFakeKeyEvent(self.dpy, code, down, 0)
            self.xlib.XFlush(self.dpy)
            time.sleep(pause)


def cpu_ns(pid):
    """Processor time of every thread of the process so far, in nanoseconds."""
    total = 0
    for stat in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(stat) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def wakeups(pid):
    """Voluntary context switches of every thread of the process so far: each is a wait for
    something (an event, a timeout, a lock) that the thread slept in and woke from."""
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except (OSError, ValueError, IndexError):
            pass
    return total


def private_mib(pid):
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Anonymous:"):
                return int(line.split()[1]) / 1024
    return float("nan")


class Session:
    """Xvfb with the openbox window manager, started for this run and ended with it."""

    def __init__(self, width=1280, height=1024):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                      f"{width}x{height}x24", "-nolisten", "tcp"],
                                     pass_fds=[write_fd], stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            self.display = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        self.x = X(self.display)

    def close(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()

    def xdotool(self, *args):
        out = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=30)
        return out.stdout.strip()

    def window_of(self, pid, timeout=20):
        """The visible top-level window of the process."""
        end = time.time() + timeout
        while time.time() < end:
            ids = self.xdotool("search", "--onlyvisible", "--pid", str(pid)).split()
            if ids:
                return ids[-1]
            time.sleep(0.1)
        return None

    def activate(self, window):
        """Gives the window the keyboard: XTest's keys go to the focused window."""
        self.xdotool("windowactivate", "--sync", window)

    def origin(self, window):
        """The screen position of the window's top-left pixel, inside any frame the window manager
        put round it (getwindowgeometry may give the frame's instead). Moves the pointer there."""
        self.xdotool("mousemove", "--window", window, "0", "0")
        values = dict(line.partition("=")[::2] for line in self.xdotool("getmouselocation", "--shell").splitlines())
        return int(values["X"]), int(values["Y"])

    def geometry(self, window):
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).splitlines():
            name, _, value = line.partition("=")
            values[name] = int(value) if value.lstrip("-").isdigit() else value
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
