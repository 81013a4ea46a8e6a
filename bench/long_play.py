#!/usr/bin/env python3
"""Long random play in a real window, watching the game's memory and open files.

The game runs in an 800 x 600 window under Xvfb (with openbox), from a copy of the build's game and
data folder in a temporary folder, with HOME and XDG_DATA_HOME there too, so that no player's files
and no shipped puzzle are touched (a kill on the kill page kills a puzzle of the copy). A random
player, from a seed, clicks pieces up and down, turns them, and presses the keys of every screen:
the boxes, tidying, showing and hiding, the library pages (dealing from them), the saved-jigsaw
pages (restoring from them), help and its rows, the preferences (accepted or cancelled), saves,
fetches, deals, the easy deal, the replayed show, the large mode and full screen. Every few
seconds the game's resident memory (VmRSS in /proc/PID/status), its private memory (Private_Clean
and Private_Dirty of /proc/PID/smaps_rollup) and its open files (/proc/PID/fd) are sampled.

Memory is compared in one state at two moments: after the first minute and at the end the game is
brought to the same table (the default puzzle dealt in the small window, every library page and
the first saved-jigsaw page drawn, so that the thumbnails those pages keep are loaded alike both
times). At the very end a SIGTERM must end the game within two seconds.

Needs Xvfb, openbox and xdotool (scripts/setup.sh installs them) and Python 3.

    python3 bench/long_play.py [--build build] [--duration 600] [--first 60] [--sample 5]
                               [--seed N] [--samples FILE.csv]
"""
import argparse
import os
import random
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

from x_session import Session

TITLE = "Kovrune AI3 v6.12"
SCREEN_W, SCREEN_H = 1280, 1024
SMALL, LARGE = (800, 600), (1024, 768)
DEFAULT_PUZZLE = "0000sorla"
# The new-puzzle pages in the small mode: 8 x 7 thumbnails from (8, 66), one every 98 x 74 pixels.
PAGE_COLS, PAGE_ROWS, PAGE_X, PAGE_Y, PAGE_DX, PAGE_DY = 8, 7, 8, 66, 98, 74
# The saved-jigsaw pages in the small mode: 4 x 3 from (8, 66), one every 196 x 149 pixels.
SAVED_COLS, SAVED_ROWS, SAVED_DX, SAVED_DY = 4, 3, 196, 149


# ---------------------------------------------------------------- the game and its folders

def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def copy_game(build, folder):
    """A copy of the game with a copy of its data folder beside it, so that kills kill copies."""
    os.makedirs(folder)
    shutil.copytree(os.path.join(build, "data"), os.path.join(folder, "data"), symlinks=False)
    binary = os.path.join(folder, "kovrune")
    shutil.copy2(os.path.join(build, "kovrune"), binary)
    return binary


def library(data):
    """The new-puzzle list as the pages show it: the puzzle folders sorted, the default one last."""
    jigsaws = os.path.join(data, "jigsaws")
    names = sorted(n for n in os.listdir(jigsaws)
                   if not n.startswith(".") and n != DEFAULT_PUZZLE and os.path.isdir(os.path.join(jigsaws, n)))
    return names + [DEFAULT_PUZZLE]


# ---------------------------------------------------------------- what is sampled

def memory_kib(pid):
    """Resident and private memory in KiB."""
    rss = None
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
    private = 0
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith(("Private_Clean:", "Private_Dirty:")):
                private += int(line.split()[1])
    return rss, private


def open_files(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def sample(pid, start):
    rss, private = memory_kib(pid)
    return {"t": time.perf_counter() - start, "rss": rss, "private": private, "fds": open_files(pid)}


class Sampler(threading.Thread):
    """Samples the process every `every` seconds until stopped."""

    def __init__(self, pid, start, every):
        super().__init__(daemon=True)
        self.pid, self.start_time, self.every = pid, start, every
        self.samples = []
        self.done = threading.Event()

    def run(self):
        while not self.done.wait(self.every):
            try:
                self.samples.append(sample(self.pid, self.start_time))
            except OSError:
                return  # the game has ended


# ---------------------------------------------------------------- the player

class Player:
    """Drives the game's window with the pointer and the keyboard through XTest."""

    def __init__(self, session, window, data, rng):
        self.session, self.window, self.data, self.rng = session, window, data, rng
        self.x = session.x
        self.prefer_size = png_size(os.path.join(data, "images", "prefer.png"))
        self.actions = 0
        self.place()

    def place(self):
        self.session.activate(self.window)
        _, _, self.width, self.height = self.session.geometry(self.window)
        self.left, self.top = self.session.origin(self.window)

    def pause(self, low=0.03, high=0.12):
        time.sleep(self.rng.uniform(low, high))

    def key(self, *names):
        for name in names:
            self.x.key(name)
            self.pause()

    def click(self, x, y, button=1):
        """A click at (x, y) of the game's screen; then Y, so that no question a click may have put
        on show (a help row's, say) is still there for the next click to answer."""
        self.x.click(self.left + x, self.top + y, button)
        self.pause()
        self.key("y")

    def anywhere(self, button=1):
        self.click(self.rng.randrange(5, self.width - 5), self.rng.randrange(5, self.height - 5), button)

    # One random action each. Esc is always followed by Y: a second Esc would end the game.

    def pick_or_put(self):
        self.anywhere()
        for _ in range(self.rng.randrange(0, 4)):
            self.x.move(self.left + self.rng.randrange(self.width), self.top + self.rng.randrange(self.height))
            self.pause(0.02, 0.06)

    def turn(self):
        self.anywhere(button=3)

    def table_key(self):
        self.key(self.rng.choice("aceghjmoptuz12345"))

    def box_screen(self):
        self.key("b")
        for _ in range(self.rng.randrange(1, 6)):
            choice = self.rng.random()
            if choice < 0.4:
                self.anywhere()
            else:
                self.key(self.rng.choice(["1", "2", "3", "4", "5", "0", "m", "b", "Left", "Right", "Up", "Down"]))
        self.key(*self.rng.choice([["j"], ["z"], ["Escape", "y"]]))

    def library_page(self, page_key):
        self.key(page_key)
        for _ in range(self.rng.randrange(0, 4)):
            self.key(self.rng.choice(["Left", "Right"]))
        if self.rng.random() < 0.5:
            self.anywhere()  # on a thumbnail: that puzzle dealt, or that jigsaw restored
        else:
            self.key("Escape", "y")

    def kill_page(self):
        self.key("k")
        for _ in range(self.rng.randrange(0, 3)):
            self.anywhere()  # marks or unmarks a puzzle
        self.key("u", "Escape", "y")  # unmarked again: nothing is killed on purpose

    def help_pages(self):
        self.key(self.rng.choice(["h", "F1"]))
        for _ in range(self.rng.randrange(0, 3)):
            self.anywhere()  # a row acts as its key
        self.key("Escape", "y")

    def preferences(self):
        self.place()
        self.key("i")
        w, h = self.prefer_size
        x0, y0 = (self.width - w) // 2, (self.height - h) // 2
        for _ in range(self.rng.randrange(0, 4)):
            row = self.rng.randrange(7)
            self.click(x0 + 400 + self.rng.choice([0, 62]) + 10, y0 + 44 + 56 * row + 10)
        if self.rng.random() < 0.6:
            self.click(x0 + 229, y0 + 459)  # accept: prefer.txt written
        else:
            self.click(x0 + 310, y0 + 459)  # cancel

    def save(self):
        self.key("s", "y")  # yes when the save would replace another game's

    def fetch(self):
        self.key("equal", "y")

    def deal(self):
        self.key(*self.rng.choice([["q", "y"], ["d", "y"], ["r", "y"], ["v", "y"]]))

    def replay(self):
        self.key("7", "7", "7", "y")  # yes when the table holds work
        time.sleep(self.rng.uniform(0.5, 3))

    def switch_mode(self):
        self.key(self.rng.choice(["f", "w"]))
        time.sleep(0.5)
        self.place()

    def escape(self):
        self.key("Escape", "y")

    def act(self):
        actions = [(self.pick_or_put, 30), (self.turn, 8), (self.table_key, 12), (self.box_screen, 6),
                   (lambda: self.library_page("n"), 5), (lambda: self.library_page("l"), 4), (self.kill_page, 2),
                   (self.help_pages, 5), (self.preferences, 3), (self.save, 4), (self.fetch, 3), (self.deal, 4),
                   (self.replay, 1), (self.switch_mode, 1), (self.escape, 2)]
        action = self.rng.choices([a for a, _ in actions], weights=[w for _, w in actions])[0]
        action()
        self.actions += 1

    # The same state twice: the small window, the default puzzle dealt from the last library page
    # after every page was drawn, then saved, and the first saved-jigsaw page drawn.

    def small_window(self):
        for _ in range(3):
            self.place()
            if (self.width, self.height) == SMALL:
                return True
            self.key("w" if (self.width, self.height) not in (SMALL, LARGE) else "f")
            time.sleep(1)
        return False

    def library_pick(self, name, every_page=False):
        """Deals the named puzzle from its library page, in the small window; with every_page, every
        page is drawn on the way, so that every thumbnail the pages keep is loaded."""
        names = library(self.data)
        per_page = PAGE_COLS * PAGE_ROWS
        pages = (len(names) + per_page - 1) // per_page
        index = names.index(name)
        self.key("y")  # no question on show, no error screen waiting
        if not self.small_window():
            raise RuntimeError(f"the window stays {self.width} x {self.height}")
        self.key("n")
        time.sleep(0.5)
        for _ in range(pages):
            self.key("Left")
        turns = ["Right"] * (pages - 1) + ["Left"] * (pages - 1 - index // per_page) if every_page else \
            ["Right"] * (index // per_page)
        for turn in turns:
            time.sleep(0.3)
            self.key(turn)
        time.sleep(0.5)
        slot = index % per_page
        self.click(PAGE_X + slot % PAGE_COLS * PAGE_DX + 40, PAGE_Y + slot // PAGE_COLS * PAGE_DY + 30)
        time.sleep(0.3)
        self.key("y")  # yes to leaving a table with work on it, when the game asks
        time.sleep(1)

    def settle(self):
        self.library_pick(DEFAULT_PUZZLE, every_page=True)
        self.key("s", "y")
        time.sleep(0.5)
        self.key("l")
        time.sleep(1)
        self.key("Escape", "y")
        time.sleep(2)


# ---------------------------------------------------------------- the run

def measure(pid, start, count=3, every=1.0):
    """The median of a few samples a second apart."""
    taken = []
    for _ in range(count):
        taken.append(sample(pid, start))
        time.sleep(every)
    return {k: statistics.median(s[k] for s in taken) for k in taken[0]}


def largest_puzzle(data):
    def pieces(name):
        with open(os.path.join(data, "jigsaws", name, "pieces.txt")) as f:
            return int(f.readline()) * int(f.readline())
    return max(library(data), key=pieces)


def every_help_page(player):
    """Help on the box screen and the three library pages (the table's comes with the other
    screens): the help pages are the game's largest pictures, and a picture's texture is made
    when it is first drawn, so a page first opened late in the run would count as growth."""
    for screen_key in ("b", "n", "l", "k"):
        player.key(screen_key)
        time.sleep(0.5)
        player.key("h")
        time.sleep(0.5)
        player.escape()  # help closed
        player.escape()  # back to the table


def warm_up(player):
    """Every screen, help page and question once, in both sizes, the largest puzzle played on, and
    a dozen puzzles saved, so that what is loaded or drawn on first use is, and memory has seen
    its largest table."""
    player.place()
    player.click(player.width - 10, player.height - 10)  # the opening show cut short
    time.sleep(1)
    player.library_pick(largest_puzzle(player.data))
    for step in (player.box_screen, player.help_pages, player.preferences, player.kill_page, player.save,
                 player.fetch, lambda: player.key("t", "u", "p", "c"), lambda: every_help_page(player),
                 lambda: player.key("d", "y", "r", "y")):
        step()
    for size_key in ("f", "w", "v"):  # the large mode, full screen, the easy deal (in the large mode)
        player.key(size_key, "y")  # Y answers the easy deal's question
        time.sleep(1)
        player.place()
        player.library_page("n")
        player.help_pages()
        player.key("b")  # the box screen's strip is a picture of its own in the large mode
        time.sleep(0.5)
        player.escape()
        player.small_window()
    player.replay()
    time.sleep(4)  # the show to its end
    for _ in range(13):
        player.key("q", "y", "s")
        time.sleep(0.3)
    player.key("l")
    time.sleep(0.5)
    player.escape()


def play(args, build):
    work = tempfile.mkdtemp(prefix="kovrune-long-play-")
    session = Session(SCREEN_W, SCREEN_H)
    process = None
    try:
        binary = copy_game(build, os.path.join(work, "game"))
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = dict(session.env, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   SDL_AUDIODRIVER="dummy")
        stderr = open(os.path.join(work, "stderr.txt"), "w")
        start = time.perf_counter()
        process = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=stderr)
        window = session.window_of(process.pid)
        if not window:
            raise RuntimeError("the game's window did not appear")
        time.sleep(1)
        sampler = Sampler(process.pid, start, args.sample)
        sampler.start()
        player = Player(session, window, os.path.join(work, "game", "data"), random.Random(args.seed))
        warm_up(player)
        marks = {}
        while time.perf_counter() - start < args.first:
            player.act()
            if process.poll() is not None:
                raise RuntimeError(f"the game ended by itself (status {process.returncode})")
        player.settle()
        marks["first"] = measure(process.pid, start)
        while time.perf_counter() - start < args.duration - 15:
            player.act()
            if process.poll() is not None:
                raise RuntimeError(f"the game ended by itself (status {process.returncode})")
        player.settle()
        marks["end"] = measure(process.pid, start)
        sampler.done.set()
        sampler.join()
        asked = time.perf_counter()
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
            marks["exit"] = (time.perf_counter() - asked, process.returncode)
        except subprocess.TimeoutExpired:
            marks["exit"] = (None, None)
        marks["actions"] = player.actions
        marks["puzzles"] = len(library(os.path.join(work, "game", "data")))
        marks["saved"] = len([n for n in os.listdir(os.path.join(home, "Library", "Application Support", "Fennimar",
                                                                  "Kovrune AI2")) if n.endswith(".png")])
        return marks, sampler.samples
    except Exception:
        print("kept " + work, file=sys.stderr)
        work = None
        raise
    finally:
        if process and process.poll() is None:
            process.kill()
            process.wait()
        session.close()
        if work:
            shutil.rmtree(work, ignore_errors=True)


def report(args, marks, samples):
    first, end = marks["first"], marks["end"]
    mib = lambda kib: kib / 1024
    print(f"\n{args.duration:.0f} s of random play (seed {args.seed}), {marks['actions']} actions; "
          f"{marks['puzzles']} puzzles left in the library copy, {marks['saved']} saved jigsaws")
    print("| measure | after the first minute | at the end | difference |")
    print("|---|---|---|---|")
    for key, name in (("rss", "resident memory (VmRSS)"), ("private", "private memory (smaps_rollup)")):
        print(f"| {name} | {mib(first[key]):.1f} MiB | {mib(end[key]):.1f} MiB | {mib(end[key] - first[key]):+.2f} MiB |")
    print(f"| open files | {first['fds']:.0f} | {end['fds']:.0f} | {end['fds'] - first['fds']:+.0f} |")
    if samples:
        print(f"over {len(samples)} samples: resident {mib(min(s['rss'] for s in samples)):.1f} to "
              f"{mib(max(s['rss'] for s in samples)):.1f} MiB, open files {min(s['fds'] for s in samples)} to "
              f"{max(s['fds'] for s in samples)}")
    seconds, status = marks["exit"]
    print("SIGTERM: " + ("still running after 5 s" if seconds is None else f"ended in {seconds:.2f} s, status {status}"))
    if args.samples:
        with open(args.samples, "w") as f:
            f.write("seconds,rss_kib,private_kib,fds\n")
            for s in samples:
                f.write(f"{s['t']:.1f},{s['rss']},{s['private']},{s['fds']}\n")
    growth = mib(end["rss"] - first["rss"])
    return abs(growth) < 2 and end["fds"] <= first["fds"] and seconds is not None and seconds < 2 and status == 0


def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(repo, "build"), help="the build tree (default: build)")
    parser.add_argument("--duration", type=float, default=600, help="seconds of play in all (default 600)")
    parser.add_argument("--first", type=float, default=60, help="seconds before the first measurement (default 60)")
    parser.add_argument("--sample", type=float, default=5, help="seconds between samples (default 5)")
    parser.add_argument("--seed", type=int, default=int(time.time()), help="the random player's seed")
    parser.add_argument("--samples", help="write every sample to this CSV file")
    args = parser.parse_args()
    args.first = min(args.first, args.duration / 2)
    build = os.path.abspath(args.build)
    for tool in ("Xvfb", "openbox", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: bash scripts/setup.sh installs it")
    if not os.access(os.path.join(build, "kovrune"), os.X_OK) or not os.path.isdir(os.path.join(build, "data")):
        sys.exit(f"no game or data folder in {build}: build them first")
    marks, samples = play(args, build)
    sys.exit(0 if report(args, marks, samples) else 1)


if __name__ == "__main__":
    main()
