#!/usr/bin/env python3
"""The game itself in a window under Xvfb, as a player runs it, beside Palapeli (Debian's
`palapeli`, a peer jigsaw game) on a puzzle cut from the same photograph, both drawing on the
processor in windows of the same size on one Xvfb server, in one run:

  * launch to pieces first drawn: the game with its default puzzle, Palapeli reopening a puzzle it
    has already cut (the median of several launches);
  * processor time and wake-ups idle on a dealt table of about 300 pieces, per second (20 seconds
    of it); for the game also idle on that table once the player's work is on it, after its crash
    recovery record has been written (a piece dragged, then the record's delay);
  * processor time per pointer movement while one piece is dragged, and while the pointer only
    moves over the table (the bare movement, measured the same way);
  * private (anonymous) memory with that table up, from /proc/<pid>/smaps_rollup;
  * and, for the game, its own benchmark of idling on the table against a loop that only waits for
    events (build/bench/loop_bench in the same X session).

Processor time is read from /proc/<pid>/task/*/schedstat (every thread), for the game and for the X
server separately; wake-ups are the voluntary context switches of every thread of the program
(/proc/<pid>/task/*/status), each a sleep it woke from. Needs Xvfb, openbox and xdotool (scripts/setup.sh installs them) and Python 3.
Palapeli is looked for on PATH and in /usr/games; when it is not installed its column is skipped
(install it with `apt-get install palapeli`). It runs with a fresh HOME, so nothing of the user's
own puzzles is touched.

    python3 bench/window_bench.py [--build build] [--launches 5] [--idle 20] [--moves 500]
"""
import argparse
import glob
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from x_session import Session, cpu_ns, private_mib, stop, wakeups

TITLE = "Kovrune AI3 v6.12"
SCREEN_W, SCREEN_H = 1280, 1024
WINDOW_W, WINDOW_H = 800, 600
MOVE_HZ = 100  # pointer movements a second, as a mouse reports them


def distinct_colours(pixels, step=5):
    return len(set(pixels[::step]))


def centre_colours(x):
    """Distinct colours in a sample of the middle 640 x 480 of the screen, where both programs'
    windows lie."""
    return distinct_colours(x.grab((SCREEN_W - 640) // 2, (SCREEN_H - 480) // 2, 640, 480))


def first_pieces(session, command, env, threshold, timeout=20):
    """Seconds from starting the program until the screen shows a picture cut into pieces: more
    distinct colours than `threshold` in a sample of the screen, where window frames, menus and a
    plain table show only a few hundred."""
    # The screen empty first: the window of the launch before has gone.
    for _ in range(500):
        if centre_colours(session.x) < 50:
            break
        time.sleep(0.01)
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = None
    while time.perf_counter() - start < timeout:
        if centre_colours(session.x) > threshold:
            seen = time.perf_counter() - start
            break
        time.sleep(0.005)
    stop(process)
    return seen


def idle_cpu(session, pid, seconds):
    """Processor time per second of the program and of the X server, and wake-ups per second of
    the program, left alone."""
    game0, x0, w0, t0 = cpu_ns(pid), cpu_ns(session.xvfb.pid), wakeups(pid), time.perf_counter()
    time.sleep(seconds)
    game1, x1, w1, t1 = cpu_ns(pid), cpu_ns(session.xvfb.pid), wakeups(pid), time.perf_counter()
    return (game1 - game0) / 1e6 / (t1 - t0), (x1 - x0) / 1e6 / (t1 - t0), (w1 - w0) / (t1 - t0)


def pointer_moves(session, pid, cx, cy, moves, radius=60):
    """Processor time per pointer movement (program, X server), the pointer going round a circle
    about (cx, cy) in steps of a few pixels at MOVE_HZ movements a second."""
    game0, x0 = cpu_ns(pid), cpu_ns(session.xvfb.pid)
    next_at = time.perf_counter()
    for i in range(moves):
        angle = 2 * math.pi * i / 120
        session.x.move(cx + radius * math.cos(angle) - radius, cy + radius * math.sin(angle))
        next_at += 1 / MOVE_HZ
        time.sleep(max(0, next_at - time.perf_counter()))
    time.sleep(0.2)  # the last movements drawn
    game1, x1 = cpu_ns(pid), cpu_ns(session.xvfb.pid)
    return (game1 - game0) / 1e6 / moves, (x1 - x0) / 1e6 / moves


def piece_at(session, box, table_colour, margin=40):
    """A point inside the box whose 7 x 7 neighbourhood shows no table colour: on a piece. The one
    nearest the box's centre."""
    x0, y0, w, h = box
    pixels = session.x.grab(x0, y0, w, h)
    table = {c for c in table_colour}
    best = None
    for y in range(margin, h - margin, 3):
        for x in range(margin, w - margin, 3):
            if all((pixels[(y + dy) * w + x + dx] & 0xFFFFFF) not in table
                   for dy in (-3, 0, 3) for dx in (-3, 0, 3)):
                d = (x - w / 2) ** 2 + (y - h / 2) ** 2
                if best is None or d < best[0]:
                    best = (d, x0 + x, y0 + y)
    return best[1:] if best else None


def table_colour_around(session, box):
    """The most common colour of the box: the table."""
    pixels = session.x.grab(*box)
    counts = {}
    for p in pixels[::7]:
        counts[p & 0xFFFFFF] = counts.get(p & 0xFFFFFF, 0) + 1
    return max(counts, key=counts.get)


def measure_table(session, pid, box, args, grab=None, release=None):
    """Idle, memory, bare movements and dragging one piece on the table shown in `box`."""
    time.sleep(2)
    result = {}
    result["idle"] = idle_cpu(session, pid, args.idle)
    result["private"] = private_mib(pid)
    table = table_colour_around(session, box)
    spot = piece_at(session, box, {table})
    if not spot:
        return result
    cx, cy = spot
    session.x.move(cx, cy)
    time.sleep(0.5)
    result["hover"] = pointer_moves(session, pid, cx, cy, args.moves)
    session.x.move(cx, cy)
    time.sleep(0.5)
    grab(cx, cy)
    time.sleep(0.5)
    result["drag"] = pointer_moves(session, pid, cx, cy, args.moves)
    release(cx, cy)
    return result


# ---------------------------------------------------------------- this game

def puzzle_of(repo, photo="city-palace-facade.jpg", pieces=300):
    """The data folder's puzzle of `pieces` pieces cut from the photograph (art/puzzles.txt)."""
    with open(os.path.join(repo, "art", "puzzles.txt")) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 4 and not line.startswith("#") and fields[1] == photo and \
                    int(fields[2]) * int(fields[3]) == pieces:
                return fields[0]
    return None


def game_with_default(build, folder, puzzle):
    """A copy of the game whose data folder has `puzzle` in place of its default puzzle."""
    data = os.path.join(build, "data")
    os.makedirs(os.path.join(folder, "data", "jigsaws"))
    for entry in os.listdir(data):
        if entry != "jigsaws":
            os.symlink(os.path.realpath(os.path.join(data, entry)), os.path.join(folder, "data", entry))
    jigsaws = os.path.realpath(os.path.join(data, "jigsaws"))
    for entry in os.listdir(jigsaws):
        target = puzzle if entry == "0000sorla" else entry
        os.symlink(os.path.join(jigsaws, target), os.path.join(folder, "data", "jigsaws", entry))
    binary = os.path.join(folder, "kovrune")
    shutil.copy2(os.path.join(build, "kovrune"), binary)
    return binary


def game_env(session, home):
    os.makedirs(home, exist_ok=True)
    return dict(session.env, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                XDG_STATE_HOME=os.path.join(home, ".local", "state"), SDL_AUDIODRIVER="dummy")


RECORD = os.path.join(".local", "state", "kovrune", "last_table.txt")  # the game's crash recovery record
RECORD_DELAY = 3  # seconds the table stands still before it is recorded


def measure_game(session, build, repo, args, work):
    result = {}
    times = []
    for i in range(args.launches):
        env = game_env(session, os.path.join(work, f"launch{i}"))
        times.append(first_pieces(session, [os.path.join(build, "kovrune")], env, threshold=2000))
    result["launch"] = times

    puzzle = puzzle_of(repo)
    if not puzzle or not os.path.isdir(os.path.join(build, "data", "jigsaws", puzzle)):
        print("the 300-piece puzzle of the palace photograph is missing from the data folder", file=sys.stderr)
        return result
    binary = game_with_default(build, os.path.join(work, "table"), puzzle)
    home = os.path.join(work, "home")
    process = subprocess.Popen([binary], env=game_env(session, home), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = session.window_of(process.pid)
        if not window:
            return result
        time.sleep(3)
        x, y, w, h = session.geometry(window)
        session.x.click(x + w - 10, y + h - 10)  # cuts the opening show short
        time.sleep(1.5)
        session.x.click(x + w - 10, y + h - 10)  # leaves the help page
        time.sleep(1)
        session.xdotool("key", "--window", window, "r")  # deals the puzzle again: reload, yes
        time.sleep(0.5)
        session.xdotool("key", "--window", window, "y")
        time.sleep(3)
        result["pieces"] = pieces_in(os.path.join(build, "data", "jigsaws", puzzle))
        # A click picks a piece up and the next one puts it down.
        result.update(measure_table(session, process.pid, (x, y, w, h), args,
                                    grab=lambda cx, cy: session.x.click(cx, cy),
                                    release=lambda cx, cy: session.x.click(cx, cy)))
        # The pieces tidied into rows are the player's work: the table is recorded once it has
        # stood still, and then idles as before.
        session.x.move(x + w // 2, y + h // 2)
        time.sleep(0.3)
        session.xdotool("key", "--window", window, "t")
        time.sleep(RECORD_DELAY + 1)
        result["recorded"] = os.path.exists(os.path.join(home, RECORD))
        result["idle_recorded"] = idle_cpu(session, process.pid, args.idle)
    finally:
        stop(process)
    return result


def pieces_in(folder):
    with open(os.path.join(folder, "pieces.txt")) as f:
        rows, cols = int(f.readline()), int(f.readline())
    return rows * cols


# ---------------------------------------------------------------- Palapeli

def find_palapeli():
    found = shutil.which("palapeli")
    if found:
        return found, "on PATH"
    if os.access("/usr/games/palapeli", os.X_OK):
        return "/usr/games/palapeli", "in /usr/games (Debian's place for games)"
    return None, "not installed (apt-get install palapeli)"


def palapeli_home(home, photo):
    """A fresh HOME whose Palapeli collection holds one puzzle of 300 pieces cut from the
    photograph, on a plain table without the preview window (as the game's table)."""
    collection = os.path.join(home, ".local", "share", "palapeli", "collection")
    os.makedirs(collection)
    os.makedirs(os.path.join(home, ".config"))
    shutil.copy(photo, os.path.join(collection, "kovrune-palace.jpg"))
    with open(os.path.join(collection, "kovrune-palace.desktop"), "w") as f:
        f.write("[Desktop Entry]\nName=City palace\nIcon=kovrune-palace.jpg\nType=X-Palapeli-Puzzle\n\n"
                "[Job]\nImage=kovrune-palace.jpg\nSlicer=palapeli_jigsawslicer\nPieceCount=300\n")
    with open(os.path.join(home, ".config", "palapeli-collectionrc"), "w") as f:
        f.write("[Palapeli Collection][kovrune-palace]\nLocation=palapeli:///collection/kovrune-palace.puzzle\n")
    with open(os.path.join(home, ".config", "palapelirc"), "w") as f:
        f.write("[Appearance]\nViewBackground=__color__\nViewBackgroundColor=#732108\n\n"
                "[PuzzlePreview]\nPuzzlePreviewVisible=false\n\n"
                "[Notification Messages]\nautosave-introduction=false\n")
    return os.path.join(collection, "kovrune-palace.puzzle")


def forget_progress(home):
    for saved in glob.glob(os.path.join(home, ".local", "share", "palapeli", "*.save")):
        os.remove(saved)


def measure_palapeli(session, palapeli, repo, args, work):
    home = os.path.join(work, "palapeli")
    puzzle = palapeli_home(home, os.path.join(repo, "art", "photos", "city-palace-facade.jpg"))
    env = dict(session.env, HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    # The first start cuts the collection's puzzles into its archive format.
    first = subprocess.Popen([palapeli], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(600):
        if os.path.exists(puzzle):
            break
        time.sleep(0.1)
    time.sleep(2)
    stop(first)
    result = {"pieces": None}
    times = []
    for _ in range(args.launches):
        forget_progress(home)
        times.append(first_pieces(session, [palapeli, puzzle], env, threshold=2000))
    result["launch"] = times

    forget_progress(home)
    process = subprocess.Popen([palapeli, puzzle], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = session.window_of(process.pid)
        if not window:
            return result
        session.xdotool("windowsize", window, str(WINDOW_W), str(WINDOW_H))
        time.sleep(0.5)
        session.xdotool("windowmove", window, str((SCREEN_W - WINDOW_W) // 2), str((SCREEN_H - WINDOW_H) // 2))
        time.sleep(3)
        x, y, w, h = session.geometry(window)
        # The table lies between the tool bars and the status bar.
        box = (x, y + h // 6, w, h * 2 // 3)
        result.update(measure_table(session, process.pid, box, args,
                                    grab=lambda cx, cy: session.x.button(True),
                                    release=lambda cx, cy: session.x.button(False)))
    finally:
        stop(process)
    return result


# ---------------------------------------------------------------- resizing the game's window

RESIZES = [(1000, 750), (1200, 900), (1100, 700)]  # the last one letterboxed: bars left and right


def wait_until(test, timeout=5.0):
    """Seconds until test() holds, polled every millisecond; None after timeout."""
    start = time.perf_counter()
    while time.perf_counter() - start < timeout:
        if test():
            return time.perf_counter() - start
        time.sleep(0.001)
    return None


def measure_resize(session, build, args, work):
    """The game's window resized by the window manager, from 800 x 600 to each of RESIZES and back,
    args.resizes times: seconds from the request until the X server has the new size, and until
    the first frame at the new size shows (a pixel of the newly uncovered bottom edge turns the
    table's colour); beside it, as the baseline, a key to the frame that shows it (Z hides every
    piece: the middle of the assembled picture turns the table's colour). Medians."""
    env = game_env(session, os.path.join(work, "resize_home"))
    process = subprocess.Popen([os.path.join(build, "kovrune")], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    result = {"sized": [], "frame": [], "key": []}
    try:
        window = session.window_of(process.pid)
        if not window:
            return result
        time.sleep(2)
        session.xdotool("windowmove", window, "0", "0")  # room below and to the right to grow
        session.activate(window)
        time.sleep(0.3)
        ox, oy = session.origin(window)
        session.x.click(ox + 790, oy + 590)  # cuts the opening show short
        time.sleep(1.5)
        session.x.move(ox + 5, oy + 5)  # the game's pointer out of the way
        time.sleep(0.5)
        table = session.x.grab(ox + 10, oy + 300, 1, 1)[0] & 0xFFFFFF
        shows_table = lambda x, y: (session.x.grab(x, y, 1, 1)[0] & 0xFFFFFF) == table
        for _ in range(args.resizes):
            for w, h in RESIZES:
                start = time.perf_counter()
                session.x.resize(window, w, h)
                sized = wait_until(lambda: session.x.size(window) == (w, h))
                framed = wait_until(lambda: shows_table(ox + w // 2, oy + h - 4))
                if sized is None or framed is None:
                    return result
                result["sized"].append(sized)
                result["frame"].append(time.perf_counter() - start)
                session.x.resize(window, 800, 600)
                if wait_until(lambda: session.x.size(window) == (800, 600)) is None:
                    return result
                time.sleep(0.3)
            start = time.perf_counter()
            session.x.key("z", pause=0)
            if wait_until(lambda: shows_table(ox + 400, oy + 300)) is None:
                return result
            result["key"].append(time.perf_counter() - start)
            session.x.key("a")
            time.sleep(0.3)
    finally:
        stop(process)
    return result


def report_resize(resize):
    def median_ms(values):
        return f"{statistics.median(values) * 1000:.1f} ms" if values else "-"

    frame = statistics.median(resize["frame"]) if resize.get("frame") else None
    key = statistics.median(resize["key"]) if resize.get("key") else None
    print(f"\nwindow resized ({', '.join(f'{w}x{h}' for w, h in RESIZES)}, {len(resize.get('frame', []))} times): "
          f"the X server has the new size after {median_ms(resize.get('sized'))}, the first frame at it shows after "
          f"{median_ms(resize.get('frame'))}; a key to its frame (Z): {median_ms(resize.get('key'))}"
          + (f": {frame / key:.1f}x" if frame and key else ""))


# ---------------------------------------------------------------- the game's own idle benchmark

def loop_bench_idle(session, build, work):
    """(cpu_ms_per_s, wakeups_per_s) of the game's loop idling on the table and of a loop that only
    waits for events, from loop_bench in this X session."""
    bench = os.path.join(build, "bench", "loop_bench")
    if not os.access(bench, os.X_OK):
        return None
    out = os.path.join(work, "loop_bench.json")
    subprocess.run([bench, "--benchmark_filter=BM_Idle(Waiting|OnTable)", f"--benchmark_out={out}",
                    "--benchmark_out_format=json"], env=dict(session.env, SDL_VIDEODRIVER="x11"),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    try:
        with open(out) as f:
            runs = {b["name"].split("/")[0]: b for b in json.load(f)["benchmarks"]}
        return tuple((runs[name]["cpu_ms_per_s"], runs[name]["wakeups_per_s"])
                     for name in ("BM_IdleOnTable", "BM_IdleWaiting"))
    except (OSError, ValueError, KeyError):
        return None


# ---------------------------------------------------------------- report

def fmt(value, unit, digits=1):
    return "-" if value is None else f"{value:.{digits}f} {unit}"


def report(game, pala, idle_bench):
    rows = []

    def row(what, g, p, unit, digits=1):
        ratio = f"{g / p:.2f}x" if g is not None and p else "-"
        rows.append((what, fmt(g, unit, digits), fmt(p, unit, digits), ratio))

    def median(r):
        values = [t for t in r.get("launch", []) if t is not None]
        return statistics.median(values) if values else None

    row("launch to pieces first drawn (median)", median(game), median(pala), "s", 2)
    idle_game, idle_pala = game.get("idle", (None,) * 3), pala.get("idle", (None,) * 3)
    row("idle on the table, processor per second", idle_game[0], idle_pala[0], "ms/s", 2)
    row("idle on the table, wake-ups per second", idle_game[2], idle_pala[2], "/s", 2)
    row("  the X server meanwhile, processor per second", idle_game[1], idle_pala[1], "ms/s", 2)
    idle_recorded = game.get("idle_recorded", (None,) * 3)
    row("idle with the player's work recorded, processor per second", idle_recorded[0], idle_pala[0], "ms/s", 2)
    row("idle with the player's work recorded, wake-ups per second", idle_recorded[2], idle_pala[2], "/s", 2)
    row("pointer moving over the table, per movement", game.get("hover", (None,))[0], pala.get("hover", (None,))[0],
        "ms", 3)
    row("dragging one piece, per pointer movement", game.get("drag", (None,))[0], pala.get("drag", (None,))[0], "ms", 3)
    row("  the X server meanwhile", game.get("drag", (None, None))[1], pala.get("drag", (None, None))[1], "ms", 3)
    row("private memory with the table up", game.get("private"), pala.get("private"), "MiB")
    print()
    print(f"| measure | this game ({game.get('pieces')} pieces) | Palapeli | ratio |")
    print("|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(r) + " |")
    if idle_bench:
        (table, table_wakes), (waiting, waiting_wakes) = idle_bench
        print(f"\nloop_bench in this session: idle on the table {table:.2f} ms/s and {table_wakes:.2f} wake-ups/s; "
              f"a loop that only waits for events {waiting:.2f} ms/s and {waiting_wakes:.2f} wake-ups/s")
    if "recorded" in game:
        print("the crash recovery record was " + ("written" if game["recorded"] else "NOT written") +
              " before the second idle measurement")
    print("launches, this game:", ", ".join(fmt(t, "s", 2) for t in game.get("launch", [])))
    print("launches, Palapeli: ", ", ".join(fmt(t, "s", 2) for t in pala.get("launch", [])))


def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(repo, "build"), help="the build tree (default: build)")
    parser.add_argument("--launches", type=int, default=5, help="launches timed for each program")
    parser.add_argument("--idle", type=float, default=20, help="seconds idle on the table")
    parser.add_argument("--moves", type=int, default=500, help="pointer movements for each measurement")
    parser.add_argument("--resizes", type=int, default=5, help="rounds of window resizes")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    for tool in ("Xvfb", "openbox", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: bash scripts/setup.sh installs it")
    if not os.access(os.path.join(build, "kovrune"), os.X_OK):
        sys.exit(f"no game in {build}: build it first")
    palapeli, how = find_palapeli()
    print(f"Palapeli: {palapeli} ({how})" if palapeli else f"Palapeli: {how}; its column is skipped")

    session = Session(SCREEN_W, SCREEN_H)
    work = tempfile.mkdtemp(prefix="kovrune-window-bench-")
    try:
        print(f"Xvfb {session.display} at {SCREEN_W}x{SCREEN_H}, windows of {WINDOW_W}x{WINDOW_H}")
        game = measure_game(session, build, repo, args, work)
        pala = measure_palapeli(session, palapeli, repo, args, work) if palapeli else {}
        idle_bench = loop_bench_idle(session, build, work)
        resize = measure_resize(session, build, args, work)
    finally:
        session.close()
        shutil.rmtree(work, ignore_errors=True)
    report(game, pala, idle_bench)
    report_resize(resize)


if __name__ == "__main__":
    main()
