#!/usr/bin/env python3
"""End-to-end tests of the real Curvana window under Xvfb.

Modes:
  compare SCRIPT   play a key script into build/curvana and compare the window, at every
                   wait-plot and at the end, pixel for pixel with curvana-render's screens for the
                   same script; when the script makes the program end, expect exit status 0;
                   with --picture, F12 at the end must save that screen as a PNG and a 4x copy.
                   The script may also click (see POINTER), compared line by line
  close SCRIPT     play a key script, then close the window the way a window manager does
                   (WM_DELETE_WINDOW); expect exit status 0 within a few seconds. The window
                   must first show the script's last screen (--expect-busy: be changing)
  nodisplay        start with a display that is not there; expect the failure message, status 1
  depth SCRIPT     on an X screen of --depth bits: the window shows SCRIPT's first screen, or the
                   program gives the start-up failure message and status 1
  screens SCRIPT   under a window manager (openbox) on a --screen-sized screen: the first window
                   fits with its frame; maximised, full screen, maximised again after F11 twice
                   and at a few odd sizes the window shows SCRIPT's first screen, filled
  given SCRIPT     start the program with equations given (--option: the texts, or --equacoes
                   and a file; --stdin FILE for "-") and send no key: the window must show what
                   typing SCRIPT shows, and must close with status 0
  wm-start SCRIPT  openbox stopped while it starts: the check that it handles windows waits until
                   it goes on, and then the window shows SCRIPT's first screen
  signal SCRIPT    for each of SIGINT, SIGTERM and SIGHUP: play a key script, send the signal;
                   expect death by it (the shell's 130, 143, 129) within a few seconds; with
                   --expect-busy a SIGSTOP first holds the plot still and a SIGCONT lets it go on

Every step has a deadline (STEP_LIMIT_S at most): a step that overruns fails the test, naming
itself and what it waited for, and every process the test started is stopped with its group.

POINTER lines of a script, TARGET a menu label (ASCII: Proximo, Graficos) or a screen point X,Y:
  click TARGET [as KEY...]   a left click, expected to act as the keys after `as` would (the
                             renderer is given those keys instead), or to change nothing
  right-click TARGET, middle-click TARGET, drag TARGET TARGET   expected to change nothing
A line expected to change nothing is confirmed by the next line that changes the window (the
window then shows that change alone); a pointer line with no such line after it is an error, and
key lines at the end are confirmed by one more key that changes it (CONFIRMING_KEYS).

Needs Xvfb, xdotool and xwd (and openbox for screens). Only the Python standard library is used.
"""

import argparse
import contextlib
import itertools
import operator
import os
import select
import signal
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

WIDTH, HEIGHT = 640, 480
PROMPT_EXIT_S = 3.0  # "promptly": how long a closed window may take to end the process


STEP_LIMIT_S = 60  # the longest any one step may take (see step)


class Failure(Exception):
    pass


class Interrupted(Failure):
    """A failure raised by a signal (a step's deadline, a SIGTERM) wherever the test then was:
    never taken for the failure of the call it interrupted."""


def log(msg):
    print(msg, flush=True)


# ---- Deadlines: every step of a test is bounded ----

_steps = []  # (what, deadline) of the steps under way, innermost last


def _overran(signum, frame):
    if not _steps:
        return
    now = time.monotonic()
    overran = next((what for what, deadline in _steps if deadline <= now), _steps[-1][0])
    waiting = _steps[-1][0]
    raise Interrupted(f"watchdog: {overran}: not done within its deadline" +
                      (f", while waiting for {waiting}" if waiting != overran else ""))


def _arm():
    # Installed here, not only by main: other harnesses (desktop.py) use the bench's steps too.
    if signal.getsignal(signal.SIGALRM) is not _overran:
        signal.signal(signal.SIGALRM, _overran)
    left = min(deadline for _, deadline in _steps) - time.monotonic() if _steps else 0
    signal.setitimer(signal.ITIMER_REAL, max(left, 0.001) if _steps else 0)


@contextlib.contextmanager
def step(what, limit=STEP_LIMIT_S):
    """A deadline on one step (a wait, a process to start, keys to send): when it passes, SIGALRM
    ends the step with a Failure naming it, and the bench stops what it started. Steps nest; an
    inner step never outlasts the outer one."""
    _steps.append((what, time.monotonic() + limit))
    _arm()
    try:
        yield
    finally:
        _steps.pop()
        _arm()


def bounded(what, limit=STEP_LIMIT_S):
    """A function run as one step (see step)."""
    def wrap(function):
        def run(*args, **kwargs):
            with step(what, limit):
                return function(*args, **kwargs)
        return run
    return wrap


def stop_process(proc, grace=2.0):
    """Ends a process started in a group of its own: SIGTERM (and SIGCONT, should it be stopped)
    to the group, then after at most `grace` seconds SIGKILL to whatever is left of the group, the
    process stuck or what it started; then reaps it. A process already reaped is left alone: its
    number may be another's by now."""
    if proc is None or proc.returncode is not None:
        return

    def signal_group(sig):
        try:
            os.killpg(proc.pid, sig)
        except (ProcessLookupError, PermissionError):
            pass

    signal_group(signal.SIGTERM)
    signal_group(signal.SIGCONT)
    deadline = time.monotonic() + grace
    # Ended but not reaped, so that the group's number stays this process's until the SIGKILL.
    while (os.waitid(os.P_PID, proc.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is None
           and time.monotonic() < deadline):
        time.sleep(0.02)
    signal_group(signal.SIGKILL)
    proc.wait()


# ---- Key scripts (the same format as tests/tools/keyscript.h) ----

def parse_script(path):
    """Command lines of a key script: (line number, 'key', [names]), (line number, 'type', text)
    or (line number, 'wait-plot', None)."""
    steps = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            command, _, rest = line.partition(" ")
            rest = rest.strip()
            if command == "key":
                steps.append((number, "key", rest.split()))
            elif command == "type":
                steps.append((number, "type", rest))
            elif command == "wait-plot":
                steps.append((number, "wait-plot", None))
            elif command in POINTER_ACTIONS:
                words = rest.split()
                keys = words[words.index("as") + 1:] if "as" in words else []
                targets = words[:words.index("as")] if "as" in words else words
                if len(targets) != POINTER_ACTIONS[command] or (keys and command != "click"):
                    raise Failure(f"{path}:{number}: bad {command} line")
                steps.append((number, "pointer", (command, targets, keys)))
            else:
                raise Failure(f"{path}:{number}: unknown command {command!r}")
    return steps


POINTER_ACTIONS = {"click": 1, "right-click": 1, "middle-click": 1, "drag": 2}  # and targets
MENU_POINTS = {name: (x + 4, 40) for name, x in (
    ("Novo", 31), ("Editar", 106), ("Apagar", 188), ("Anterior", 258), ("Proximo", 341),
    ("Limpar", 422), ("Graficos", 489), ("Sair", 578))}


def screen_target(name):
    """The screen point of a pointer target: a menu label's, or X,Y itself."""
    if name in MENU_POINTS:
        return MENU_POINTS[name]
    x, _, y = name.partition(",")
    return int(x), int(y)


def before_plot(steps, index):
    """True when the step is followed by a wait-plot, with at most pointer lines that change
    nothing between them (clicks during the plot)."""
    for _, kind, arg in steps[index + 1:]:
        if kind == "wait-plot":
            return True
        if kind != "pointer" or arg[2]:
            return False
    return False


def renderer_script(steps, path, out):
    """The key script the renderer plays for a script with pointer lines: each click with keys
    becomes those keys, every other pointer line an empty line, so line numbers stay."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, kind, arg in steps:
        if kind == "pointer":
            lines[number - 1] = "key " + " ".join(arg[2]) if arg[2] else ""
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


# ---- Images: XWD in, PPM in, PNG out ----

def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    if parts[0] != b"P6" or int(parts[1]) != WIDTH or int(parts[2]) != HEIGHT:
        raise Failure(f"{path}: not a {WIDTH}x{HEIGHT} PPM")
    pixels = parts[4]
    if len(pixels) != WIDTH * HEIGHT * 3:
        raise Failure(f"{path}: short PPM")
    return pixels


def write_png(path, rgb, width=WIDTH, height=HEIGHT):
    stride = width * 3
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def read_palette_png(path):
    """(width, height, RGB bytes) of a non-interlaced palette PNG, as the picture key writes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path}: not a PNG")
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    if colour_type != 3 or interlace != 0 or palette is None or depth not in (1, 2, 4, 8):
        raise Failure(f"{path}: colour type {colour_type}, depth {depth}: not a palette image")
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 1] if i >= 1 else 0
            up, corner = previous[i], previous[i - 1] if i >= 1 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        per_byte, mask = 8 // depth, (1 << depth) - 1
        for x in range(width):
            byte = line[x // per_byte]
            index = (byte >> (8 - depth * (x % per_byte + 1))) & mask
            out += palette[index]
    return width, height, bytes(out)


def expand(value, bits):
    """A channel of `bits` bits as 8 bits, its top bits repeated below (as a server shows it)."""
    if bits >= 8:
        return value >> (bits - 8)
    return ((value << (8 - bits)) | (value >> max(0, 2 * bits - 8))) & 0xFF


def mask_bits(mask):
    shift = (mask & -mask).bit_length() - 1
    return shift, bin(mask).count("1")


def quantise(rgb, bits):
    """An RGB screen as a display with `bits` (red, green, blue) bits per channel shows it."""
    if min(bits) >= 8:
        return rgb
    tables = [bytes(expand(v >> (8 - n), n) if n < 8 else v for v in range(256)) for n in bits]
    out = bytearray(rgb)
    for c in range(3):
        out[c::3] = out[c::3].translate(tables[c])
    return bytes(out)


def place(width, height, whole_scale=False):
    """The picture's rectangle (x, y, w, h) in a window: the largest 4:3 rectangle, centred; a
    whole number of pixels per pixel when that falls at most 2 short of filling it (always, with
    whole_scale and room for scale 1)."""
    by_width = width * HEIGHT <= height * WIDTH
    w, h = (width, width * HEIGHT // WIDTH) if by_width else (height * WIDTH // HEIGHT, height)
    k = min(width // WIDTH, height // HEIGHT)
    slack = width - WIDTH * k if by_width else height - HEIGHT * k
    if k >= 1 and (whole_scale or slack <= 2):
        w, h = WIDTH * k, HEIGHT * k
    return (width - w) // 2, (height - h) // 2, w, h


def reduce_xwd(data, whole_scale=False):
    """The 640x480 logical screen (RGB bytes) shown in an XWD capture of the window, and the
    capture's (width, height, scale, bits per channel).

    The picture fills the window's largest 4:3 rectangle; each logical pixel is read at its
    centre. The margins must be black; at a whole-number scale every logical pixel must be a
    uniform block. Any TrueColor depth is read (15, 16, 24, 30 bits)."""
    if len(data) < 100:
        raise Failure("xwd gave no image")
    h = struct.unpack(">25I", data[:100])
    (header_size, _version, pixmap_format, depth, width, height, _xoff, byte_order, _unit,
     _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask,
     _bits_rgb, _cmap_entries, ncolors) = h[:20]
    if pixmap_format != 2 or bits_per_pixel not in (16, 32) or not red_mask:
        raise Failure(f"xwd image format {pixmap_format}, {bits_per_pixel} bits per pixel, "
                      f"depth {depth}: expected a TrueColor ZPixmap")
    start = header_size + ncolors * 12
    pixels = data[start:start + bytes_per_line * height]
    if len(pixels) < bytes_per_line * height:
        raise Failure("xwd image is short")
    size = bits_per_pixel // 8
    values = memoryview(pixels).cast("H" if size == 2 else "I")
    if (byte_order == 0) != (sys.byteorder == "little"):
        import array
        swapped = array.array("H" if size == 2 else "I", pixels)
        swapped.byteswap()
        values = memoryview(swapped)
    stride = bytes_per_line // size
    channels = [mask_bits(m) for m in (red_mask, green_mask, blue_mask)]
    bits = tuple(n for _, n in channels)

    x0, y0, pw, ph = place(width, height, whole_scale)
    if pw <= 0 or ph <= 0:
        raise Failure(f"window is {width}x{height}: no room for the picture")
    # The margins are black.
    used = (2 ** bits_per_pixel - 1) & (red_mask | green_mask | blue_mask)
    for y in range(height):
        row = values[y * stride:y * stride + width]
        inside = y0 <= y < y0 + ph
        for part in ((row[:x0], row[x0 + pw:]) if inside else (row,)):
            if any(map(used.__and__, part)):
                raise Failure(f"window row {y} has colour in the margin around the picture "
                              f"({pw}x{ph} at ({x0}, {y0}) in {width}x{height})")
    scale = pw // WIDTH if pw % WIDTH == 0 and ph == pw * HEIGHT // WIDTH else 0
    columns = [x0 + (2 * x + 1) * pw // (2 * WIDTH) for x in range(WIDTH)]
    sample = operator.itemgetter(*columns)
    tables = [[expand(v, n) for v in range(1 << n)] for _, n in channels]
    out = bytearray(WIDTH * HEIGHT * 3)
    for y in range(HEIGHT):
        top = (y0 + (2 * y + 1) * ph // (2 * HEIGHT)) * stride
        if scale:
            # A whole-number scale: the logical pixel's block is one colour.
            base_row = (y0 + y * scale) * stride + x0
            first = values[base_row:base_row + pw]
            for k in range(scale):
                other = (y0 + y * scale + k) * stride + x0
                line_k = values[other:other + pw]
                if line_k != first:
                    raise Failure(f"logical row {y} is not {scale} identical window rows "
                                  f"(window {width}x{height}, scale {scale})")
            # Each pixel of a block equals the block's first.
            if any(first[k::scale] != first[0::scale] for k in range(1, scale)):
                raise Failure(f"logical row {y} is not made of {scale}-pixel blocks")
        # The row's samples, then each channel of them through its table, all in C loops (a
        # capture is read at every check of every test).
        row = sample(values[top:top + stride])
        base = y * WIDTH * 3
        for c, (shift, n) in enumerate(channels):
            out[base + c:base + 3 * WIDTH:3] = bytes(map(
                tables[c].__getitem__,
                map(((1 << n) - 1).__and__, map(operator.rshift, row, itertools.repeat(shift)))))
    return bytes(out), (width, height, scale or f"{pw / WIDTH:.3f}", bits)


PALETTE = {bytes.fromhex(c): i for i, c in enumerate(
    "000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA "
    "555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF".split())}


def colour_name(px):
    index = PALETTE.get(px)
    return "#" + px.hex().upper() + (f" (colour {index})" if index is not None else "")


def describe_mismatch(expected, actual, limit=20):
    """Lines naming where and how two screens differ; empty when they are equal."""
    if expected == actual:
        return []
    wrong = []
    for i in range(WIDTH * HEIGHT):
        e, a = expected[3 * i:3 * i + 3], actual[3 * i:3 * i + 3]
        if e != a:
            wrong.append((i % WIDTH, i // WIDTH, e, a))
    xs = [w[0] for w in wrong]
    ys = [w[1] for w in wrong]
    lines = [f"{len(wrong)} pixels differ, within ({min(xs)}, {min(ys)})-({max(xs)}, {max(ys)})"]
    for x, y, e, a in wrong[:limit]:
        lines.append(f"  ({x}, {y}): expected {colour_name(e)}, window shows {colour_name(a)}")
    if len(wrong) > limit:
        lines.append(f"  ... and {len(wrong) - limit} more")
    return lines


def diff_image(expected, actual):
    """The expected screen dimmed, with every differing pixel in magenta."""
    out = bytearray(b // 3 + 128 for b in expected)
    for i in range(0, len(expected), 3):
        if expected[i:i + 3] != actual[i:i + 3]:
            out[i:i + 3] = b"\xff\x00\xff"
    return bytes(out)


# ---- The bench: Xvfb, the program, xdotool ----

class Bench:
    def __init__(self, args, workdir):
        self.args = args
        self.workdir = workdir
        self.xvfb = None
        self.program = None
        self.window = None
        self.env = None
        self.wm = None
        self.geometry = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        # Bounded by itself: no step's deadline may interrupt the tear-down.
        signal.setitimer(signal.ITIMER_REAL, 0)
        for proc in (self.program, self.wm, self.xvfb):
            stop_process(proc)
        _arm()

    @bounded("Xvfb to start and name its display", 30)
    def start_xvfb(self):
        # -displayfd: Xvfb picks a free display itself and writes its number, so parallel tests
        # never race for one.
        read_end, write_end = os.pipe()
        self.xvfb_log = open(os.path.join(self.workdir, "xvfb.log"), "wb")
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.args.screen}x{self.args.depth}",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=self.xvfb_log,
            stderr=subprocess.STDOUT, start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise Failure("Xvfb did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("Xvfb ended at start-up: " + self.read_log("xvfb.log"))
            number += chunk
        os.close(read_end)
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip())
        for name in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY"):
            self.env.pop(name, None)
        # No key repeats but those a test asks for: a key press is xdotool's press and release,
        # and on a loaded machine the release can come after the server's auto-repeat delay,
        # typing the key again (an extra Left picks another menu entry, an extra Return opens
        # the editor again).
        self.x(self.args.window_tool, "0", "repeat-off")
        # Pictures the window saves (F12) go to the scratch directory, not the user's.
        self.env["HOME"] = self.workdir
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.workdir, "config")
        self.env["XDG_PICTURES_DIR"] = os.path.join(self.workdir, "Imagens")
        os.makedirs(self.env["XDG_PICTURES_DIR"], exist_ok=True)

    @bounded("openbox to handle windows (x11-window wm: it maps a probe window)", 30)
    def start_window_manager(self):
        """openbox, once it handles the windows mapped from then on (see x11-window's wm): a
        window mapped while it only owns the screen, still starting, can stay unmapped for good."""
        self.spawn_window_manager()
        self.wait_window_manager("wm")

    def spawn_window_manager(self):
        self.wm_log = open(os.path.join(self.workdir, "openbox.log"), "wb")
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdin=subprocess.DEVNULL, stdout=self.wm_log,
                                   stderr=subprocess.STDOUT, start_new_session=True)

    def wait_window_manager(self, sign):
        """Polls x11-window's `sign` (wm or announced) until the window manager gives it."""
        deadline = time.monotonic() + 20
        while subprocess.run([self.args.window_tool, "0", sign], env=self.env,
                             timeout=20).returncode != 0:
            if self.wm.poll() is not None or time.monotonic() > deadline:
                raise Failure("openbox did not start: " + self.read_log("openbox.log"))
            time.sleep(0.05)

    def read_log(self, name):
        try:
            with open(os.path.join(self.workdir, name), "rb") as f:
                return f.read().decode(errors="replace")[-2000:]
        except OSError:
            return ""

    def x(self, *command, timeout=20, check=True):
        """The output of an X client run on the test's server (with check, failing when it
        fails)."""
        try:
            done = subprocess.run(command, env=self.env, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(command)} did not return in {timeout} s")
        if done.returncode != 0 and check:
            raise Failure(f"{' '.join(command)} failed: {done.stderr.decode(errors='replace')}")
        return done.stdout

    @bounded("the Curvana window to appear, take the focus and show a steady first frame", 40)
    def start_program(self):
        self.launch()
        self.window = self.find_window(self.window_search())
        self.settle()

    def window_search(self):
        """xdotool's search for this program's visible window: by its process as well as its
        title, for the window of a program ended just before (the signal tests start one after
        another) stays on the server until the server has seen that client go."""
        return ["search", "--all", "--onlyvisible", "--pid", str(self.program.pid),
                "--name", "^Curvana$"]

    def find_window(self, search, limit_s=20):
        """The first window xdotool's `search` finds, polled while the program runs; after
        `limit_s` the failure says what became of the program's window."""
        deadline = time.monotonic() + limit_s
        while True:
            self.check_running()
            # A search walks the whole tree of windows and xdotool ends on the first error: one
            # that meets a window going away (the program before, in the signal tests) finds
            # nothing this time, and the next sees the tree without it.
            found = subprocess.run(["xdotool", *search], env=self.env, capture_output=True,
                                   timeout=20)
            if found.stdout.split():
                return found.stdout.split()[0].decode()
            if time.monotonic() > deadline:
                errors = found.stderr.decode(errors="replace").strip()
                raise Failure(f"no window for xdotool {' '.join(search)} within {limit_s} s: "
                              + self.window_state() + (f" (xdotool: {errors})" if errors else ""))
            time.sleep(0.05)

    def window_state(self):
        """What the server has of the program's windows, mapped or not (a window created but
        never mapped: the window manager never handled its map request)."""
        ids = self.x("xdotool", "search", "--pid", str(self.program.pid), check=False).split()
        if not ids:
            return "the program has no window on the server"
        states = []
        for window in ids:
            info = self.x("xwininfo", "-id", window.decode(), check=False).decode(errors="replace")
            state = next((line.split(":", 1)[1].strip() for line in info.splitlines()
                          if "Map State" in line), "gone")
            states.append(f"{window.decode()} {state}")
        return "the program's windows: " + ", ".join(states)

    def launch(self):
        self.program_log = open(os.path.join(self.workdir, "curvana.log"), "wb")
        stdin = open(self.args.stdin, "rb") if self.args.stdin else subprocess.DEVNULL
        self.program = subprocess.Popen([self.args.curvana] + self.args.option, env=self.env,
                                        cwd=self.workdir,
                                        stdin=stdin, stdout=self.program_log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        if self.args.stdin:
            stdin.close()

    @bounded("the window to take the focus and show a steady frame", 30)
    def settle(self):
        # Keys sent before the window has the focus and shows its first frame are lost.
        deadline = time.monotonic() + 20
        previous = None
        while True:
            self.check_running()
            self.x("xdotool", "windowfocus", self.window)
            focus = self.x("xdotool", "getwindowfocus").decode().strip()
            shot = self.capture_raw() if focus == self.window else None
            if shot is not None and shot == previous:
                return
            previous = shot
            if time.monotonic() > deadline:
                raise Failure(f"window {self.window} never took the focus and settled "
                              f"(focus is {focus})")
            time.sleep(0.1)

    def check_running(self):
        if self.program.poll() is not None:
            raise Failure(f"curvana ended with status {self.program.returncode}: "
                          + self.read_log("curvana.log"))

    def capture_raw(self):
        return self.x("xwd", "-id", self.window, "-silent")

    def capture(self):
        screen, self.geometry = reduce_xwd(self.capture_raw(),
                                           "--escala-inteira" in self.args.option)
        return screen

    def where(self):
        """The window's client area on the screen (x, y, w, h), its frame extents (left, right,
        top, bottom) and whether it is maximised and full screen."""
        v = [int(n) for n in self.x(self.args.window_tool, self.window, "geometry").split()]
        return tuple(v[:4]), tuple(v[4:8]), bool(v[8]), bool(v[9])

    def send(self, kind, arg):
        with step(f"xdotool to send {kind} {arg}"):
            self._send(kind, arg)

    def _send(self, kind, arg):
        delay = str(self.args.key_delay)
        if kind == "pointer":
            # Screen points to window points, at the device pixel of the screen pixel's centre.
            width, height = self.geometry[:2]
            ox, oy, pw, ph = place(width, height, "--escala-inteira" in self.args.option)

            def at(target):
                x, y = screen_target(target)
                return [str(ox + (2 * x + 1) * pw // (2 * WIDTH)),
                        str(oy + (2 * y + 1) * ph // (2 * HEIGHT))]

            action, targets, _ = arg
            move = ["mousemove", "--window", self.window]
            if action == "drag":
                command = (move + at(targets[0]) + ["mousedown", "1"] + move + at(targets[1]) +
                           ["mouseup", "1"])
            else:
                button = {"click": "1", "middle-click": "2", "right-click": "3"}[action]
                command = move + at(targets[0]) + ["click", button]
            self.x("xdotool", *command)
        elif kind == "key":
            self.x("xdotool", "key", "--delay", delay, *arg, timeout=60)
        else:
            self.x("xdotool", "type", "--delay", delay, "--", arg, timeout=60)

    @bounded("the close request to reach the window", 30)
    def close_window(self):
        self.x(self.args.close_tool, self.window)


# ---- The modes ----

@bounded("curvana-render to play the script")
def render(args, script, workdir):
    """curvana-render's run of `script`: ({line: screen file after that line}, ended status or
    None while the program still waits for keys)."""
    prefix = os.path.join(workdir, "expected-line-")
    final = os.path.join(workdir, "expected-end.ppm")
    steps = parse_script(script)
    if any(kind == "pointer" for _, kind, _ in steps):
        renderer_script(steps, script, os.path.join(workdir, "keys-for-renderer.keys"))
        script = os.path.join(workdir, "keys-for-renderer.keys")
    # Other harnesses (desktop.py) call this with arguments of their own, without --explore.
    explore = ["--explore"] if getattr(args, "explore", False) else []
    done = subprocess.run([args.render, *explore, "--script", script, "--checkpoints", prefix,
                           final], capture_output=True, timeout=STEP_LIMIT_S)
    if done.returncode != 0:
        raise Failure("curvana-render failed: " + done.stderr.decode(errors="replace"))
    result = done.stdout.decode().split()
    ended = int(result[1]) if result[:1] == ["ended"] else None
    screens = {}
    for name in os.listdir(workdir):
        if name.startswith("expected-line-"):
            screens[int(name[len("expected-line-"):-len(".ppm")])] = os.path.join(workdir, name)
    return screens, ended


def wait_for_screen(bench, expected, stall_s, limit_s, what, outdir):
    """Waits until the window shows `expected`; fails once the window has stopped changing for
    `stall_s` seconds (or after `limit_s` in all) without showing it."""
    with step(f"{what}: the window to show the scripted render", limit_s + 5):
        _wait_for_screen(bench, expected, stall_s, limit_s, what, outdir)


def look(bench):
    """A capture of the window (None and the reason when it shows no well-formed picture)."""
    try:
        return bench.capture(), None
    except Interrupted:
        raise
    except Failure as failure:
        # A window just resized shows the old picture in the new size until the program draws
        # again (colour in a margin, rows out of scale): not yet a screen to check. A wait fails
        # once it stays so.
        return None, failure


def _wait_for_screen(bench, expected, stall_s, limit_s, what, outdir):
    # No pause before the first look: a screen that is expected to change shows the old one
    # until it does, and a screen expected to stay as it is is confirmed by a later change (see
    # mode_compare).
    start = time.monotonic()
    last, last_change = None, time.monotonic()
    while True:
        bench.check_running()
        shot, unfit = look(bench)
        now = time.monotonic()
        if shot is not None:
            expected = quantise(expected, bench.geometry[3])
        if shot is not None and shot == expected:
            # Once more (a new round trip to the server), so that a screen only passing through
            # the expected picture fails; a screen that moves on later leaves the next line's
            # check starting from the wrong screen.
            again, _ = look(bench)
            if again == expected:
                log(f"{what}: window matches the scripted render "
                    f"({bench.geometry[0]}x{bench.geometry[1]}, scale {bench.geometry[2]}, "
                    f"{now - start:.1f} s)")
                return
        if shot != last:
            last, last_change = shot, now
        if (now - last_change > stall_s or now - start > limit_s) and unfit is not None:
            raise Failure(f"{what}: {unfit}")
        if now - last_change > stall_s or now - start > limit_s:
            tag = what.replace(" ", "-")
            write_png(os.path.join(outdir, f"{tag}-expected.png"), expected)
            write_png(os.path.join(outdir, f"{tag}-window.png"), shot)
            write_png(os.path.join(outdir, f"{tag}-diff.png"), diff_image(expected, shot))
            lines = describe_mismatch(expected, shot)
            raise Failure(f"{what}: the window differs from the scripted render\n" +
                          "\n".join(lines) + f"\nimages: {outdir}/{tag}-{{expected,window,diff}}.png")
        time.sleep(0.1)


def wait_exit(bench, seconds):
    """The program's exit status, or None when it is still running after `seconds`."""
    try:
        return bench.program.wait(seconds)
    except subprocess.TimeoutExpired:
        return None


def mode_compare(args, workdir, outdir):
    steps = parse_script(args.script)
    screens, ended = render(args, args.script, workdir)
    with Bench(args, workdir) as bench:
        bench.start_xvfb()
        bench.start_program()
        wait_for_screen(bench, read_ppm(screens[0]), stall_s=3, limit_s=30, what="start",
                        outdir=outdir)
        previous = screens[0]
        # Lines expected to change nothing, not yet followed by a line that changes the window.
        # The window showing the previous screen just after such a line proves nothing: its
        # effect may not be drawn yet. The program takes its input in order, so once a later
        # line's known change shows, the earlier line has been taken and drawn, and that screen
        # (the render's, with those lines changing nothing) is the check that they did nothing.
        unconfirmed = []
        for index, (line, kind, arg) in enumerate(steps):
            if kind != "wait-plot":
                bench.check_running()
                bench.send(kind, arg)
            no_op_pointer = kind == "pointer" and not arg[2]
            # Keys that start a plot are checked once the plot is done, at the wait-plot.
            if before_plot(steps, index):
                if no_op_pointer:
                    unconfirmed.append(line)  # a click during the plot: the plot's end tells
                continue
            if no_op_pointer:
                screens[line] = previous  # a pointer line that must change nothing
            before = previous
            previous = screens.get(line, previous)
            if line not in screens:
                # The scripted run ended with this line's keys: so must the real one.
                if index + 1 < len(steps):
                    raise Failure(f"line {line}: the program ends here, but the script goes on")
                status = wait_exit(bench, 10)
                if status is None:
                    raise Failure(f"line {line}: the scripted run ended, the window is still open")
                if status != ended:
                    raise Failure(f"curvana ended with status {status}, expected {ended}")
                log(f"line {line}: curvana ended with status {status}, as the scripted run did")
                return
            plot = kind == "wait-plot"
            expected = read_ppm(screens[line])
            changes = expected != read_ppm(before)
            try:
                wait_for_screen(bench, expected, stall_s=20 if plot else 3,
                                limit_s=55 if plot else 30, what=f"line {line}", outdir=outdir)
            except Failure as failure:
                if changes and unconfirmed:
                    raise Failure(f"{failure}\n(the first change after line(s) "
                                  f"{', '.join(map(str, unconfirmed))}, expected to change "
                                  "nothing: did one of them act?)")
                raise
            if not changes:
                unconfirmed.append(line)
            elif unconfirmed:
                log(f"line(s) {', '.join(map(str, unconfirmed))}: changed nothing, as line "
                    f"{line}'s change shows")
                unconfirmed = []
        # A pointer line expected to change nothing needs a later line whose change shows that
        # the moment has passed (see above); the script must give one.
        pointer_lines = {line for line, kind, arg in steps if kind == "pointer" and not arg[2]}
        if pointer_lines & set(unconfirmed):
            raise Failure(f"line(s) {', '.join(map(str, sorted(pointer_lines & set(unconfirmed))))}:"
                          " a pointer line expected to change nothing is followed by no line "
                          "that changes the window, so nothing shows it has been taken")
        if args.picture:
            # While exploring the window shows a cursor over the picture, which F12 does not
            # keep: the picture is the plot as the program drew it.
            plots = [line for line, kind, _ in steps if kind == "wait-plot"]
            last = plots[-1] if args.explore else steps[-1][0]
            check_picture(bench, read_ppm(screens[last]), args, workdir, outdir)
        # The last lines, when they change nothing, need a change after them (the picture's
        # check first, as it compares the screen they left).
        if unconfirmed:
            confirm_at_the_end(bench, args, previous, unconfirmed, workdir, outdir)
        # Closing the window ends the program wherever the script left it.
        bench.close_window()
        status = wait_exit(bench, PROMPT_EXIT_S)
        if status != 0:
            raise Failure(f"closing the window at the end: exit status {status}, expected 0")


# Keys sent after a script whose last lines change nothing, the first whose scripted render
# changes the screen being the one sent: it moves the menu's highlight, types in the editor,
# answers a question.
CONFIRMING_KEYS = (["Right"], ["x"], ["Escape"], ["Delete"])


def confirm_at_the_end(bench, args, previous, unconfirmed, workdir, outdir):
    """Confirms the script's last lines, expected to change nothing, by a known change after
    them: the scripted render of the script with one more key line tells which key changes the
    screen and what it shows then; once the window shows that, the lines before were taken and
    the screen they left was the render's (`previous`)."""
    with open(args.script, encoding="utf-8") as f:
        text = f.read().rstrip("\n") + "\n"
    line = text.count("\n") + 1
    for number, keys in enumerate(CONFIRMING_KEYS):
        probe_dir = os.path.join(workdir, f"confirm-{number}")
        os.makedirs(probe_dir, exist_ok=True)
        probe = os.path.join(probe_dir, "confirm.keys")
        with open(probe, "w", encoding="utf-8") as f:
            f.write(text + "key " + " ".join(keys) + "\n")
        screens, _ = render(args, probe, probe_dir)
        if line in screens and read_ppm(screens[line]) != read_ppm(previous):
            bench.check_running()
            bench.send("key", keys)
            wait_for_screen(bench, read_ppm(screens[line]), stall_s=3, limit_s=30,
                            what=f"{' '.join(keys)} after line(s) "
                                 f"{', '.join(map(str, unconfirmed))}", outdir=outdir)
            log(f"line(s) {', '.join(map(str, unconfirmed))}: changed nothing, as "
                f"{' '.join(keys)} after them shows")
            return
    raise Failure(f"line(s) {', '.join(map(str, unconfirmed))}: expected to change nothing, and "
                  f"none of {CONFIRMING_KEYS} changes the screen after them to confirm it")


def mode_given(args, workdir, outdir):
    screens, ended = render(args, args.script, workdir)
    if ended is not None:
        raise Failure("the script of a given set must leave the program running")
    expected = read_ppm(os.path.join(workdir, "expected-end.ppm"))
    with Bench(args, workdir) as bench:
        bench.start_xvfb()
        bench.start_program()
        wait_for_screen(bench, expected, stall_s=3, limit_s=30, what="given equations",
                        outdir=outdir)
        bench.close_window()
        status = wait_exit(bench, PROMPT_EXIT_S)
        if status != 0:
            raise Failure(f"closing the window: exit status {status}, expected 0")


@bounded("F12 to keep one picture and its 4x copy", 30)
def check_picture(bench, expected, args, workdir, outdir):
    """F12, held long enough to repeat, keeps one picture of the screen: a PNG equal to the
    scripted render and its 4x copy, both in the pictures folder, named in the title. The script
    must end on the plot screen (Escape then goes back to the menu)."""
    folder = os.path.join(workdir, "Imagens")
    then_escape = os.path.join(workdir, "picture-then-escape.keys")
    with open(args.script, encoding="utf-8") as f, open(then_escape, "w", encoding="utf-8") as out:
        out.write(f.read() + "\nkey Escape\n")
    menu_screens, _ = render(args, then_escape, workdir)
    menu = read_ppm(menu_screens[parse_script(then_escape)[-1][0]])
    bench.x(bench.args.window_tool, "0", "repeat-on")
    bench.x("xdotool", "keydown", "F12")
    time.sleep(1.0)  # past the server's auto-repeat delay
    bench.x("xdotool", "keyup", "F12")
    bench.x(bench.args.window_tool, "0", "repeat-off")
    deadline = time.monotonic() + 10
    while True:
        names = sorted(os.listdir(folder))
        title = bench.x("xdotool", "getwindowname", bench.window).decode(errors="replace").strip()
        if len(names) >= 2 and "imagem guardada" in title:
            break
        if time.monotonic() > deadline:
            raise Failure(f"F12: pictures folder holds {names}, title {title!r}")
        time.sleep(0.1)
    # A repeat of F12 during the hold is handled before the key after the release: once Escape
    # has taken the window back to the menu, the folder holds every picture the hold made. (The
    # note over the picture stays 4 s.)
    bench.send("key", ["Escape"])
    wait_for_screen(bench, menu, stall_s=6, limit_s=30, what="the menu after F12 and Escape",
                    outdir=outdir)
    names = sorted(os.listdir(folder))
    if len(names) != 2 or not names[0].endswith("-4x.png"):
        raise Failure(f"F12: expected one picture and its 4x copy, the folder holds {names}")
    print_name, exact_name = names
    if not title.endswith(exact_name):
        raise Failure(f"F12: the title {title!r} does not name {exact_name}")
    width, height, exact = read_palette_png(os.path.join(folder, exact_name))
    if (width, height) != (WIDTH, HEIGHT):
        raise Failure(f"{exact_name}: {width}x{height}")
    if exact != expected:
        write_png(os.path.join(outdir, "picture-expected.png"), expected)
        write_png(os.path.join(outdir, "picture-saved.png"), exact)
        raise Failure(f"{exact_name} differs from the scripted render\n" +
                      "\n".join(describe_mismatch(expected, exact)))
    width, height, large = read_palette_png(os.path.join(folder, print_name))
    if (width, height) != (4 * WIDTH, 4 * HEIGHT):
        raise Failure(f"{print_name}: {width}x{height}")
    for y in range(HEIGHT):
        row = b"".join(exact[(y * WIDTH + x) * 3:(y * WIDTH + x) * 3 + 3] * 4 for x in range(WIDTH))
        for k in range(4):
            start = ((4 * y + k) * 4 * WIDTH) * 3
            if large[start:start + len(row)] != row:
                raise Failure(f"{print_name}: row {4 * y + k} is not row {y} of {exact_name} "
                              "in 4x4 blocks")
    log(f"F12: {exact_name} equals the scripted render, {print_name} is its 4x copy; "
        f"title {title!r}")


def mode_close(args, workdir, outdir):
    steps = parse_script(args.script)
    expected = stage_screen(args, steps, workdir)
    with Bench(args, workdir) as bench:
        bench.start_xvfb()
        busy = play_to_stage(args, bench, steps, expected, outdir) is not None
        start = time.monotonic()
        bench.close_window()
        with step("curvana to end after the close request", 25):
            status = wait_exit(bench, 20)
        took = time.monotonic() - start
        if status is None:
            raise Failure("curvana did not end within 20 s of the close request")
        log(f"close request {'while the screen was changing' if busy else 'at rest'}: "
            f"curvana ended with status {status} after {took:.2f} s")
        output = bench.read_log("curvana.log")
        if status != 0:
            raise Failure(f"exit status {status}, expected 0: " + output)
        if "X Error" in output:
            raise Failure("the program ended on an X error: " + output)
        if took > PROMPT_EXIT_S:
            raise Failure(f"took {took:.2f} s to end, more than {PROMPT_EXIT_S} s")


def stage_screen(args, steps, workdir):
    """The scripted render of the stage a close or signal script ends at (None with
    --expect-busy: the script ends in the middle of a plot)."""
    for line, kind, _ in steps:
        if kind == "wait-plot":
            raise Failure(f"line {line}: the script ends at the stage to test, without wait-plot")
    if args.expect_busy:
        return None
    screens, _ = render(args, args.script, workdir)
    return read_ppm(screens[steps[-1][0]] if steps else screens[0])


def wait_for_change(bench, what, since=None, limit_s=10):
    """Captures the window until a capture differs from the one before it (or from `since`);
    returns the seconds between those two captures."""
    with step(what, limit_s + 5):
        before, at = (since, time.monotonic()) if since is not None else \
            (bench.capture(), time.monotonic())
        deadline = at + limit_s
        while True:
            bench.check_running()
            shot, now = bench.capture(), time.monotonic()
            if shot != before:
                return now - at
            if now > deadline:
                raise Failure(f"{what}: the window did not change in {limit_s} s")
            if since is None:
                before, at = shot, now


def play_to_stage(args, bench, steps, expected, outdir):
    """Starts the program and plays a close or signal script. At rest (`expected`, the stage's
    scripted render) the window must come to show that stage; with --expect-busy the window must
    be changing (a plot in progress): returns the seconds between two captures that differed,
    else None."""
    bench.start_program()
    for _, kind, arg in steps:
        bench.send(kind, arg)
    bench.check_running()
    if args.expect_busy:
        return wait_for_change(bench, "a plot in progress: the window to change")
    wait_for_screen(bench, expected, stall_s=3, limit_s=30, what="the stage, at rest",
                    outdir=outdir)
    return None


def process_state(pid):
    """The process's state letter in /proc (R running, S sleeping, T stopped...)."""
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0]


def check_stop_and_continue(bench, interval):
    """SIGSTOP in the middle of the plot holds the window still, SIGCONT lets the plot go on.
    SIGSTOP is the stop of Ctrl+Z's SIGTSTP, which the program leaves at its default action, but
    one the kernel never discards for a process group without a terminal. `interval`: the time
    between two captures that differed while the plot ran."""
    pid = bench.program.pid
    bench.program.send_signal(signal.SIGSTOP)
    with step("the program to be stopped after SIGSTOP", 10):
        while process_state(pid) != "T":
            time.sleep(0.01)
    # What the program sent before it stopped may still reach the window: the stopped screen is
    # the first that two captures in a row agree on.
    with step("the window to come to rest with the program stopped", 15):
        stopped = bench.capture()
        while (shot := bench.capture()) != stopped:
            stopped = shot
        # Running, the plot changed the window within `interval`; stopped, it must stay as it
        # is for three times as long.
        start = time.monotonic()
        while time.monotonic() - start < 3 * interval:
            if bench.capture() != stopped:
                raise Failure("the screen kept changing while the program was stopped")
    bench.program.send_signal(signal.SIGCONT)
    wait_for_change(bench, "the plot to go on after SIGCONT", since=stopped)


def mode_signal(args, workdir, outdir):
    steps = parse_script(args.script)
    expected = stage_screen(args, steps, workdir)
    with Bench(args, workdir) as bench:
        bench.start_xvfb()
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with step(f"{sig.name} at this stage: the program to reach it and end by it"):
                interval = play_to_stage(args, bench, steps, expected, outdir)
                busy = interval is not None
                if busy:
                    check_stop_and_continue(bench, interval)
                start = time.monotonic()
                bench.program.send_signal(sig)
                status = wait_exit(bench, 20)
                took = time.monotonic() - start
                if status is None:
                    raise Failure(f"{sig.name}: curvana did not end within 20 s")
                log(f"{sig.name} {'while the screen was changing' if busy else 'at rest'}: "
                    f"status {status} after {took:.2f} s")
                if status != -sig:
                    raise Failure(f"{sig.name}: exit status {status}, expected death by signal "
                                  f"{int(sig)} (shell status {128 + sig}): "
                                  + bench.read_log("curvana.log"))
                if took > PROMPT_EXIT_S:
                    raise Failure(f"{sig.name}: took {took:.2f} s to end, "
                                  f"more than {PROMPT_EXIT_S} s")


def mode_nodisplay(args, workdir, outdir):
    # A display name that no server answers: SDL cannot connect and must not fall back to an
    # invisible driver.
    number = 4000
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    env = dict(os.environ, DISPLAY=f":{number}")
    # As under sudo or ssh: no XDG_RUNTIME_DIR, so a Wayland probe would complain on stderr.
    for name in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"):
        env.pop(name, None)
    try:
        done = subprocess.run([args.curvana], env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("curvana did not end within 20 s with no display and input closed")
    out = done.stdout.decode("cp850", errors="replace")
    log(f"DISPLAY=:{number}: status {done.returncode}, output {out!r}")
    if f"Erro (cannot open display :{number}) ao inicializar o sistema." not in out or \
            "Pressione qualquer tecla para finalizar o sistema." not in out:
        raise Failure("the start-up failure message, naming the display, is missing")
    if done.stderr:
        raise Failure(f"unexpected text on stderr: {done.stderr.decode(errors='replace')!r}")
    if done.returncode != 1:
        raise Failure(f"exit status {done.returncode}, expected 1")


def mode_depth(args, workdir, outdir):
    screens, _ = render(args, args.script, workdir)
    with Bench(args, workdir) as bench:
        bench.start_xvfb()
        bench.launch()
        with step(f"a window or the start-up failure at depth {args.depth}", 30):
            window_or_end(bench, args, time.monotonic() + 20)
        if bench.window is None:
            return
        bench.settle()
        wait_for_screen(bench, read_ppm(screens[0]), stall_s=3, limit_s=30,
                        what=f"depth {args.depth}", outdir=outdir)


def window_or_end(bench, args, deadline):
    """Waits for the program's window (bench.window) or its end with the start-up failure."""
    while True:
        if bench.program.poll() is not None:
            status = bench.program.returncode
            out = bench.read_log("curvana.log")
            log(f"depth {args.depth}: no window, status {status}, output {out!r}")
            if "Erro (" not in out or ") ao inicializar o sistema." not in out:
                raise Failure("the program ended without the start-up failure message")
            if status != 1:
                raise Failure(f"exit status {status}, expected 1")
            return
        found = subprocess.run(["xdotool", *bench.window_search()], env=bench.env,
                               capture_output=True, timeout=20)
        if found.returncode == 0 and found.stdout.split():
            bench.window = found.stdout.split()[0].decode()
            break
        if time.monotonic() > deadline:
            raise Failure("neither a window nor an end within 20 s")
        time.sleep(0.05)


def mode_screens(args, workdir, outdir):
    screens, _ = render(args, args.script, workdir)
    expected = read_ppm(screens[0])
    screen_w, screen_h = (int(n) for n in args.screen.split("x"))
    with Bench(args, workdir) as bench:
        bench.start_xvfb()
        bench.start_window_manager()
        bench.start_program()

        def until(what, test):
            with step(f"{what}: the window manager to place the window", 15):
                deadline = time.monotonic() + 10
                while True:
                    state = bench.where()
                    if test(*state):
                        return state
                    if time.monotonic() > deadline:
                        raise Failure(f"{what}: the window is at {state}")
                    time.sleep(0.05)

        def check(what):
            wait_for_screen(bench, expected, stall_s=3, limit_s=30, what=what, outdir=outdir)

        (x, y, w, h), (left, right, top, bottom), _, _ = bench.where()
        log(f"first window: {w}x{h} at ({x}, {y}), frame {left} {right} {top} {bottom}")
        if top == 0:
            raise Failure("the window manager gave the window no title bar")
        if x - left < 0 or y - top < 0 or x + w + right > screen_w or y + h + bottom > screen_h:
            raise Failure(f"the first window with its frame is off the {args.screen} screen")
        check("first window")

        def fills_screen(g, e):
            """The window with its frame covers the screen (openbox, with no panel, maximises to
            all of it). The maximised state is set before the window manager has moved and
            resized the window and changed its frame, so the state alone is no sign that the
            geometry is final."""
            return (g[0] - e[0], g[1] - e[2], g[0] + g[2] + e[1], g[1] + g[3] + e[3]) == \
                (0, 0, screen_w, screen_h)

        bench.x(args.window_tool, bench.window, "maximise")
        maximised, _, _, _ = until("maximise", lambda g, e, m, f: m and not f and
                                   fills_screen(g, e) and g[2] > w)
        log(f"maximised: {maximised}")
        check("maximised")
        bench.send("key", ["F11"])
        until("full screen", lambda g, e, m, f: f and g == (0, 0, screen_w, screen_h))
        check("full screen")
        bench.send("key", ["F11"])
        until("F11 again", lambda g, e, m, f: not f and m and fills_screen(g, e) and
              g == maximised)
        check("maximised again")

        bench.x(args.window_tool, bench.window, "unmaximise")
        # Back at the first window's size before any other: a resize sent while the window
        # manager still restores the size would be undone by it.
        until("unmaximise", lambda g, e, m, f: not m and g[2:] == (w, h))
        for size in args.sizes.split(","):
            sw, sh = (int(n) for n in size.split("x"))
            if sw + left + right > screen_w or sh + top + bottom > screen_h:
                continue
            bench.x("xdotool", "windowsize", bench.window, str(sw), str(sh))
            until(f"size {size}", lambda g, e, m, f: g[2:] == (sw, sh))
            check(f"window {size}")
        # Smaller than the screen: the window keeps scale 1 at least, so no row of text is lost.
        before = bench.where()[0][2:]
        bench.x("xdotool", "windowsize", bench.window, "320", "240")
        (_, _, w, h), _, _, _ = until("size 320x240", lambda g, e, m, f: g[2:] != before)
        if w < WIDTH or h < HEIGHT:
            raise Failure(f"the window could be made {w}x{h}, smaller than {WIDTH}x{HEIGHT}")
        check("smallest window")


def mode_wm_start(args, workdir, outdir):
    """openbox stopped (SIGSTOP) at the moment it has taken the screen (WM_S0 and its check
    window), still starting: the harness's check that it handles windows must not pass then
    (x11-window's probe window is there and the check still waits); once openbox goes on, the
    check passes, and the program started after it gets its window mapped, showing its first
    screen. A window mapped while openbox starts can stay unmapped for good (see x11-window)."""
    screens, _ = render(args, args.script, workdir)
    with Bench(args, workdir) as bench:
        bench.start_xvfb()
        bench.spawn_window_manager()
        with step("openbox to take the screen", 30):
            bench.wait_window_manager("announced")
        bench.wm.send_signal(signal.SIGSTOP)
        check = subprocess.Popen([args.window_tool, "0", "wm"], env=bench.env,
                                 stdin=subprocess.DEVNULL, start_new_session=True)
        try:
            with step("the check to map its probe window while openbox is stopped", 20):
                while not bench.x("xdotool", "search", "--name", "^x11-window probe$",
                                  check=False).split():
                    if check.poll() is not None:
                        raise Failure(f"x11-window wm ended with status {check.returncode} "
                                      "with openbox stopped in its start-up, before mapping a "
                                      "probe window")
                    time.sleep(0.02)
            if check.poll() is not None:
                raise Failure(f"x11-window wm ended with status {check.returncode} with openbox "
                              "stopped in its start-up")
            bench.wm.send_signal(signal.SIGCONT)
            with step("the check to pass once openbox goes on", 20):
                status = check.wait()
            if status != 0:
                raise Failure(f"x11-window wm: status {status} with openbox running")
        finally:
            bench.wm.send_signal(signal.SIGCONT)
            stop_process(check)
        log("the check waited while openbox was stopped in its start-up, and passed once it "
            "went on")
        bench.start_program()
        wait_for_screen(bench, read_ppm(screens[0]), stall_s=3, limit_s=30,
                        what="the first window", outdir=outdir)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--curvana", required=True)
    parser.add_argument("--render")
    parser.add_argument("--close-tool")
    parser.add_argument("--out", required=True, help="directory for logs and images")
    parser.add_argument("--key-delay", type=int, default=8, help="ms between keys")
    parser.add_argument("--expect-busy", action="store_true",
                        help="close: the screen must be changing (a plot in progress)")
    parser.add_argument("--picture", action="store_true",
                        help="compare: at the end, F12 saves a picture equal to the render")

    parser.add_argument("--window-tool", required=True,
                        help="x11-window: the window manager, key repeat, window geometry")
    parser.add_argument("--screen", default="1280x1024", help="Xvfb's screen size")
    parser.add_argument("--depth", type=int, default=24, help="Xvfb's screen depth")
    parser.add_argument("--sizes", default="1000x700,777x555,1201x899,650x1000",
                        help="screens: window sizes to try, those that fit the screen")
    parser.add_argument("--explore", action="store_true",
                        help="the program explores the finished plot (started with --som): the "
                             "render presses the script's keys as the window does")
    parser.add_argument("--option", action="append", default=[],
                        help="a command-line option for the program")
    parser.add_argument("--stdin", help="a file for the program's standard input")
    parser.add_argument("mode", choices=["compare", "close", "nodisplay", "depth", "screens", "signal",
                                         "given", "wm-start"])
    parser.add_argument("script", nargs="?")
    args = parser.parse_args()

    managed = args.mode in ("screens", "wm-start")
    for tool in ("Xvfb", "xdotool", "xwd", "xwininfo") + (("openbox",) if managed else ()):
        if args.mode != "nodisplay" and not shutil.which(tool):
            log(f"{tool} is missing (scripts/install-deps test installs it)")
            return 1
    # The program runs in a scratch directory: make every path independent of the caller's.
    for name in ("curvana", "render", "close_tool", "window_tool", "script", "stdin"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    os.makedirs(args.out, exist_ok=True)
    for old in os.listdir(args.out):
        if old.endswith(".png"):
            os.remove(os.path.join(args.out, old))
    signal.signal(signal.SIGALRM, _overran)

    def terminated(signum, frame):
        raise Interrupted(f"ended by signal {signum} (CTest's timeout?)")

    # A SIGTERM ends the test like a failure: the bench stops what it started, the scratch
    # directory goes.
    signal.signal(signal.SIGTERM, terminated)
    with tempfile.TemporaryDirectory(prefix="curvana-e2e-") as workdir:
        try:
            {"compare": mode_compare, "close": mode_close, "nodisplay": mode_nodisplay,
             "depth": mode_depth, "screens": mode_screens, "signal": mode_signal,
             "given": mode_given, "wm-start": mode_wm_start}[args.mode](args, workdir, args.out)
        except Failure as failure:
            log(f"FAILED: {failure}")
            for name in ("curvana.log", "xvfb.log", "openbox.log"):
                path = os.path.join(workdir, name)
                if os.path.exists(path) and os.path.getsize(path):
                    shutil.copy(path, args.out)
            return 1
    log("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
