#!/usr/bin/python3
"""End-to-end tests of the built brevanor executable in a real X server, or
under a real Wayland compositor.

Usage: brevanor_e2e.py BREVANOR [--platform xcb|wayland] [--jobs N] [Class[.test] ...]
       brevanor_e2e.py BREVANOR --screenshot OUT.png

The driver starts its own Xvfb (on a free display, found by -displayfd) and
openbox, runs the program on Qt's xcb platform and works it as a user does:
pointer and keys through the XTEST extension (xdotool for keys), the board
read back as pixels from the server, the texts of the boxes selected (click,
ctrl+a) and read as the owner of the X primary selection serves them, and
patterns handed over through the X clipboard, which the driver owns to paste
and reads after a copy. Nothing looks inside the program. Every process it starts is ended when
it is done, also when a test fails, and dies with the driver if the driver is
killed.

With --platform wayland the same tests run under weston instead (see
WaylandServer), but for those marked X11-only: Wayland lets no client place
its window, and the window system's own windows cannot cover the program.

The tests run N at a time (3 unless --jobs or BREVANOR_E2E_JOBS say
otherwise), each in one of N workers with a server of its own; each test
starts a program of its own, so none depends on another. Every step waits
for the state it needs (a window shown, a board drawn, a selection's new
owner, a dialog holding the keyboard), and a wait fails only after TIMEOUT.

The Life reference, the text pattern and the expected colours are computed
here, independently of the program's own code.
"""

import ctypes
import io
import json
import math
import os
import random
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

try:
    from Xlib import X, Xatom, display as xdisplay, error as xerror
    from Xlib.ext import xtest
    from Xlib.protocol import event as xevent, request as xrequest
except ImportError:  # pragma: no cover - reported as a failure, not a skip
    print("python3-xlib is missing: run scripts/setup.sh", file=sys.stderr)
    print("0 passed, 1 failed")
    sys.exit(1)

# ---------------------------------------------------------------------------
# The window as its layout places it (client-area coordinates).

BOARD_LEFT, BOARD_TOP = 16, 16
BOARD_SIZE = 100  # cells on each edge; the board wraps around
CELL = 5  # pixels on each edge of a cell
BOARD_PIXELS = BOARD_SIZE * CELL
CLIENT_SIZE = (721, 516)
CAPTION = " Brevanor"
DEFAULT_TEXT = "abcdefghijklmnopqrstuvwxyz"


def centre(left, top, width, height, group=(0, 0)):
    return (group[0] + left + width // 2, group[1] + top + height // 2)


RESET_GROUP = (536, 16)
CONTROL_GROUP = (536, 216)
RANDOM = centre(16, 16, 70, 25, RESET_GROUP)
DEAD = centre(96, 16, 70, 25, RESET_GROUP)
ALIVE = centre(16, 48, 70, 25, RESET_GROUP)
CONVERT = centre(16, 120, 153, 25, RESET_GROUP)
TEXT_BOX = centre(16, 88, 153, 25, RESET_GROUP)
RUN = centre(14, 16, 70, 25, CONTROL_GROUP)
STEP = centre(94, 16, 70, 25, CONTROL_GROUP)
STOP = centre(14, 48, 70, 25, CONTROL_GROUP)
COUNTER_BOX = centre(104, 50, 49, 21, CONTROL_GROUP)
SLIDER = (CONTROL_GROUP[0] + 8, CONTROL_GROUP[1] + 84, 153, 29)  # left, top, width, height

# Board colours as the server stores them (blue, green, red) -> one letter.
COLOURS = {b"\x00\x00\x00": "B", b"\xff\xff\xff": "W", b"\x00\xff\x00": "L", b"\x00\x00\xff": "R"}
ALIVE_LETTERS = "WL"

SCREEN = (2560, 1728)  # pixels of the test server's screen, room for the window at scale 2.5
# Seconds for anything the program should do at once: waits end as soon as
# what they wait for shows, so only a failure waits this long, and a
# sanitizer build, several times slower, has room.
TIMEOUT = 30.0
# Seconds for a dialog to take a Return before it is pressed again: a name
# box may take the first to close its list of completions.
RETURN_AGAIN = 2.0
CLICK_HOLD = 0.02  # seconds a button is held, and left before the next input
# Seconds between the motion events of a drag: each reaches the program on
# its own, as a hand's do, instead of Qt folding motions that queued up
# behind each other into the last one.
MOTION_GAP = 0.1

# ---------------------------------------------------------------------------
# Independent Life reference. A board is a tuple of 100 rows, each an int
# whose bit x is the cell in column x (1 alive).

MASK = (1 << BOARD_SIZE) - 1


# The whole board is also one integer of 10,000 bits, row y at bits 100 y
# to 100 y + 99: a generation is then some 80 operations on it, not 100
# times as many on the rows, which keeps the reference of a run of
# thousands of generations quick.
#
#   bit:  9999 ... 9900 | ... | 199 ... 100 | 99 ... 1 0
#   row:       99       |     |      1      |     0
#                              column 99 ... column 0

ALL_CELLS = (1 << BOARD_SIZE * BOARD_SIZE) - 1
COLUMN_0 = sum(1 << BOARD_SIZE * y for y in range(BOARD_SIZE))
COLUMN_99 = COLUMN_0 << BOARD_SIZE - 1
LAST_ROWS = BOARD_SIZE * (BOARD_SIZE - 1)  # bits below the last row


def packed(rows):
    value = 0
    for y in reversed(range(BOARD_SIZE)):
        value = (value << BOARD_SIZE) | rows[y]
    return value


def unpacked(value):
    return tuple((value >> BOARD_SIZE * y) & MASK for y in range(BOARD_SIZE))


def from_west(cells):
    """Each cell takes the value of its left neighbour, column 0 that of 99."""
    return ((cells << 1) & ~COLUMN_0 & ALL_CELLS) | ((cells >> BOARD_SIZE - 1) & COLUMN_0)


def from_east(cells):
    """Each cell takes the value of its right neighbour, column 99 that of 0."""
    return ((cells >> 1) & ~COLUMN_99) | ((cells & COLUMN_0) << BOARD_SIZE - 1)


def from_north(cells):
    """Each cell takes the value of the one above it, row 0 that of row 99."""
    return ((cells << BOARD_SIZE) & ALL_CELLS) | (cells >> LAST_ROWS)


def from_south(cells):
    """Each cell takes the value of the one below it, row 99 that of row 0."""
    return (cells >> BOARD_SIZE) | ((cells & MASK) << LAST_ROWS)


def packed_step(here):
    """One B3/S23 generation of a packed board on the 100 x 100 torus."""
    above, below = from_north(here), from_south(here)
    ones = twos = fours = eights = 0
    for n in (from_west(above), above, from_east(above), from_west(here), from_east(here),
              from_west(below), below, from_east(below)):
        carry = ones & n
        ones ^= n
        carry, twos = twos & carry, twos ^ carry
        carry, fours = fours & carry, fours ^ carry
        eights |= carry
    # Count 3 (ones and twos), or count 2 (twos alone) on a live cell.
    return twos & ~fours & ~eights & (ones | here) & ALL_CELLS


def life_step(rows):
    """One B3/S23 generation on the 100 x 100 torus; rows as board_of_cells gives them."""
    return unpacked(packed_step(packed(rows)))


def life_step_slow(rows):
    """The same rule cell by cell, to check the fast one."""
    alive = lambda x, y: (rows[y % BOARD_SIZE] >> (x % BOARD_SIZE)) & 1
    result = []
    for y in range(BOARD_SIZE):
        row = 0
        for x in range(BOARD_SIZE):
            count = sum(alive(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy)
            if count == 3 or (count == 2 and alive(x, y)):
                row |= 1 << x
        result.append(row)
    return tuple(result)


def life_steps(rows, count):
    cells = packed(rows)
    for _ in range(count):
        cells = packed_step(cells)
    return unpacked(cells)


def board_of_cells(cells):
    rows = [0] * BOARD_SIZE
    for x, y in cells:
        rows[y % BOARD_SIZE] |= 1 << (x % BOARD_SIZE)
    return tuple(rows)


def shifted(rows, dx, dy):
    cells = [(x + dx, y + dy) for y in range(BOARD_SIZE) for x in range(BOARD_SIZE) if (rows[y] >> x) & 1]
    return board_of_cells(cells)


def live_cells(rows, cells):
    return {(x, y) for x, y in cells if (rows[y] >> x) & 1}


def random_board(rng):
    return tuple(rng.getrandbits(BOARD_SIZE) for _ in range(BOARD_SIZE))


GLIDER = [(1, 0), (2, 1), (0, 2), (1, 2), (2, 2)]
BLINKER = [(0, 0), (0, 1), (0, 2)]
PENTADECATHLON = [(2, 0), (7, 0), (0, 1), (1, 1), (3, 1), (4, 1), (5, 1), (6, 1), (8, 1), (9, 1),
                  (2, 2), (7, 2)]


def placed(pattern, dx, dy):
    return [((x + dx) % BOARD_SIZE, (y + dy) % BOARD_SIZE) for x, y in pattern]


# Published patterns in RLE, as Life programs exchange them.
GLIDER_RLE = "#N Glider\n#O Richard K. Guy\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n"
GOSPER_GUN_RLE = """#N Gosper glider gun
#C The first known gun, found by Bill Gosper in 1970.
x = 36, y = 9, rule = B3/S23
24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4b
obo$10bo5bo7bo$11bo3bo$12b2o!
"""


def rle_board(text):
    """The board that an RLE pattern gives: its declared area centred, the
    top-left corner at ((100 - width) // 2, (100 - height) // 2)."""
    lines = [line for line in text.splitlines() if not line.lstrip().startswith("#")]
    header = re.match(r"\s*x\s*=\s*(\d+)\s*,\s*y\s*=\s*(\d+)", lines[0])
    width, height = int(header[1]), int(header[2])
    left, top = (BOARD_SIZE - width) // 2, (BOARD_SIZE - height) // 2
    cells, x, y = [], 0, 0
    for count, item in re.findall(r"(\d*)([bo$!])", "".join(lines[1:])):
        run = int(count or 1)
        if item == "!":
            break
        if item == "o":
            cells += [(left + x + i, top + y) for i in range(run)]
        if item == "$":
            x, y = 0, y + run
        else:
            x += run
    return board_of_cells(cells)


# ---------------------------------------------------------------------------
# Expected colours of a text conversion, as rows of letters.

def text_pattern(text):
    """Cells in reading order, seven low bits per character, least significant
    first, the text repeated until every cell is written; the first pass in
    lime (set) and red (clear), later passes in white and black."""
    colours = [None] * (BOARD_SIZE * BOARD_SIZE)
    cursor, first = 0, True
    codes = [ord(c) for c in text]
    while cursor < len(colours):
        for code in codes:
            for bit in range(7):
                on = (code >> bit) & 1
                if cursor < len(colours):
                    colours[cursor] = ("L" if on else "R") if first else ("W" if on else "B")
                cursor += 1
        first = False
    return tuple("".join(colours[y * BOARD_SIZE:(y + 1) * BOARD_SIZE]) for y in range(BOARD_SIZE))


def letters_of(rows):
    return tuple("".join("W" if (row >> x) & 1 else "B" for x in range(BOARD_SIZE)) for row in rows)


def rows_of(letters):
    """Alive bits of a picture in board letters (None if a cell is unreadable)."""
    result = []
    for line in letters:
        if "?" in line:
            return None
        row = 0
        for x, letter in enumerate(line):
            if letter in ALIVE_LETTERS:
                row |= 1 << x
        result.append(row)
    return tuple(result)


def describe_difference(actual, expected, limit=8):
    if actual is None:
        return "board not readable"
    cells = [(x, y, actual[y][x], expected[y][x]) for y in range(BOARD_SIZE) for x in range(BOARD_SIZE)
             if actual[y][x] != expected[y][x]]
    shown = ", ".join(f"({x},{y}) {a} not {e}" for x, y, a, e in cells[:limit])
    return f"{len(cells)} cells differ: {shown}{' ...' if len(cells) > limit else ''}"


def wait_until(condition, timeout=TIMEOUT, interval=0.02):
    """Polls condition() until it returns a true value, which is returned; None on time-out."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(interval)


# ---------------------------------------------------------------------------
# Processes

def _die_with_parent():
    # PR_SET_PDEATHSIG: a killed driver leaves no Xvfb, openbox or program behind.
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)


def start_process(args, env, log, pass_fds=()):
    return subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                            preexec_fn=_die_with_parent, pass_fds=pass_fds)


def end_process(process, timeout=5.0):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class XServer:
    """Xvfb on a free display, with openbox, and the driver's own connection."""

    platform = "xcb"

    def __init__(self, window_manager=True, screen=None, environment=None):
        self.screen = screen or "%dx%dx24" % SCREEN
        self.size = tuple(int(n) for n in self.screen.split("x")[:2])  # of the screen, in pixels
        self.environment = environment or {}
        self.clipboard_owner = None
        self.processes = []
        self.scratch = tempfile.mkdtemp(prefix="brevanor-e2e-")
        os.chmod(self.scratch, 0o700)
        self.log = open(os.path.join(self.scratch, "log.txt"), "w+")
        try:
            self._start(window_manager)
        except BaseException:
            self.close()
            raise

    def _start(self, window_manager):
        self._start_xvfb()
        self.env = self._program_environment()
        self.env.update(DISPLAY=self.name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self.scratch)
        self.env.pop("XAUTHORITY", None)
        self.env.update(self.environment)
        self.tool_env = self.env
        if window_manager:
            self.processes.append(start_process(["openbox", "--sm-disable"], self.env, self.log))
            check = self.atom("_NET_SUPPORTING_WM_CHECK")
            if not wait_until(lambda: self.root.get_full_property(check, X.AnyPropertyType)):
                raise RuntimeError("openbox did not start")
        # The driver's own window: it owns the selection between readings and
        # receives the text the program hands over.
        self.helper = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.display.sync()

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        xvfb = start_process(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                              "-nolisten", "tcp"], os.environ.copy(), self.log, pass_fds=(write_end,))
        self.processes.append(xvfb)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + TIMEOUT
        while not number.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                raise RuntimeError("Xvfb did not report its display")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb ended before reporting its display")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        self.display = xdisplay.Display(self.name)
        self.root = self.display.screen().root
        self.atom = self.display.intern_atom

    def _program_environment(self):
        """The driver's environment without its display, and with a home of
        the test's own: the program's settings and Qt's file dialog write
        there, never into the user's."""
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("QT_", "WAYLAND_", "XDG_CONFIG_")) and key not in ("DISPLAY", "XDG_SESSION_TYPE")}
        home = os.path.join(self.scratch, "home")
        os.makedirs(home, exist_ok=True)
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        return env

    def launch(self, executable, *args, env=None):
        """The program started in this server, as its kind of window, with
        env added to its environment."""
        return Brevanor(self, executable, *args, env=env)

    def close(self):
        if getattr(self, "clipboard_owner", None):
            self.clipboard_owner.close()
        if os.environ.get("BREVANOR_E2E_LOG"):
            self.log.flush()
            self.log.seek(0)
            sys.stderr.write(self.log.read())
        for process in reversed(self.processes):
            end_process(process)
        self.processes.clear()
        self.log.close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def run(self, *args, check=True):
        """Runs an X tool (xdotool, import) on the test server."""
        return subprocess.run(list(args), env=self.tool_env, check=check, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=TIMEOUT, text=True)

    # -- reading the screen ------------------------------------------------

    def grab(self, x, y, width, height):
        """Pixels of a screen area, 4 bytes each (blue, green, red, pad)."""
        return self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data

    # -- input -----------------------------------------------------------

    def move_pointer(self, x, y):
        xtest.fake_input(self.display, X.MotionNotify, x=x, y=y)
        self.display.sync()
        # While a window manager's grab freezes the pointer, a move waits in
        # the server: press only once the pointer is where it should be.
        at = lambda: (lambda p: (p.root_x, p.root_y) == (x, y))(self.root.query_pointer())
        if not wait_until(at, interval=0.002):
            raise AssertionError(f"the pointer did not reach ({x}, {y})")

    def press(self, button):
        xtest.fake_input(self.display, X.ButtonPress, button)
        self.display.sync()

    def release(self, button):
        xtest.fake_input(self.display, X.ButtonRelease, button)
        self.display.sync()

    def keys(self, *keys, repeat=1):
        self.run("xdotool", "key", "--repeat", str(repeat), "--delay", "5", *keys)

    def hold_key(self, key, seconds):
        """Holds key down for a while: long enough for the server's auto-repeat."""
        self.run("xdotool", "keydown", key)
        try:
            time.sleep(seconds)
        finally:
            self.run("xdotool", "keyup", key)

    def type_text(self, text):
        self.run("xdotool", "type", "--delay", "5", text)

    # -- selections and the clipboard ----------------------------------------

    def take_selection(self, name):
        """Makes the driver's window the owner of a selection, so that a new
        owner shows when the program takes it."""
        self.helper.set_selection_owner(self.atom(name), X.CurrentTime)
        self.display.sync()

    def selection_owned_by_another(self, name):
        return self.display.get_selection_owner(self.atom(name)) not in (self.helper, X.NONE)

    def read_selection(self, name):
        """The text that the selection's owner hands over, as UTF-8."""
        target = self.atom("UTF8_STRING")
        into = self.atom("BREVANOR_E2E_TEXT")
        self.helper.convert_selection(self.atom(name), target, into, X.CurrentTime)
        self.display.flush()

        def answered():
            while self.display.pending_events():
                event = self.display.next_event()
                if event.type == X.SelectionNotify and event.requestor == self.helper:
                    return event
            return None

        event = wait_until(answered, interval=0.005)
        if event is None or event.property == X.NONE:
            raise AssertionError(f"the owner of {name} did not hand over the text")
        value = self.helper.get_full_property(into, X.AnyPropertyType)
        self.helper.delete_property(into)
        return value.value.decode("utf-8") if value else ""

    def set_clipboard(self, text):
        """Puts text on the clipboard as another program's copy does (None:
        nothing on it); the driver serves it until the clipboard changes hands."""
        if self.clipboard_owner:
            self.clipboard_owner.close()
            self.clipboard_owner = None
        if text is None:
            xrequest.SetSelectionOwner(display=self.display.display, window=X.NONE,
                                       selection=self.atom("CLIPBOARD"), time=X.CurrentTime)
            self.display.sync()
        else:
            self.clipboard_owner = ClipboardOwner(self.name, text)

    def read_clipboard(self):
        return self.read_selection("CLIPBOARD")


class ClipboardOwner:
    """Owns the X clipboard on a connection of its own and hands its text to
    whoever asks, from a thread of its own, so that the program can paste
    while the driver waits for the board."""

    def __init__(self, display_name, text):
        self.display = xdisplay.Display(display_name)
        self.data = text.encode("utf-8")
        atom = self.display.intern_atom
        self.clipboard = atom("CLIPBOARD")
        self.targets = atom("TARGETS")
        self.utf8 = atom("UTF8_STRING")
        self.texts = {self.utf8: self.utf8, atom("text/plain;charset=utf-8"): atom("text/plain;charset=utf-8"),
                      Xatom.STRING: Xatom.STRING, atom("TEXT"): self.utf8, atom("text/plain"): atom("text/plain")}
        self.window = self.display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.window.set_selection_owner(self.clipboard, X.CurrentTime)
        self.display.sync()
        if self.display.get_selection_owner(self.clipboard) != self.window:
            raise AssertionError("the driver could not take the clipboard")
        self.stop_read, self.stop_write = os.pipe()
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while True:
            ready = select.select([self.display.fileno(), self.stop_read], [], [], 1.0)[0]
            if self.stop_read in ready:
                return
            while self.display.pending_events():
                event = self.display.next_event()
                if event.type == X.SelectionRequest:
                    self._answer(event)

    def _answer(self, request):
        into = request.property if request.property != X.NONE else request.target
        if request.target == self.targets:
            request.requestor.change_property(into, Xatom.ATOM, 32, [self.targets, *self.texts])
        elif request.target in self.texts:
            data = self.data if request.target != Xatom.STRING else self.data.decode("utf-8").encode("latin-1", "replace")
            request.requestor.change_property(into, self.texts[request.target], 8, data)
        else:
            into = X.NONE
        notify = xevent.SelectionNotify(time=request.time, requestor=request.requestor, selection=request.selection,
                                        target=request.target, property=into)
        request.requestor.send_event(notify)
        self.display.flush()

    def close(self):
        os.write(self.stop_write, b"x")
        self.thread.join(TIMEOUT)
        os.close(self.stop_read)
        os.close(self.stop_write)
        self.display.close()


class DragSource:
    """Drags data onto a window and drops it there by the XDND protocol, as a
    file manager does, on a connection of its own: the target is told of the
    drag and its position, answers whether it takes it, and on the drop asks
    for the data, which is served here."""

    def __init__(self, display_name, offers):
        """offers: {MIME type: bytes}, at most three, in order of preference."""
        self.display = xdisplay.Display(display_name)
        self.atom = self.display.intern_atom
        self.offers = {self.atom(kind): data for kind, data in offers.items()}
        self.window = self.display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.window.set_selection_owner(self.atom("XdndSelection"), X.CurrentTime)
        self.display.sync()

    def close(self):
        self.display.close()

    def _send(self, target, name, data):
        message = xevent.ClientMessage(window=target, client_type=self.atom(name),
                                       data=(32, (data + [0] * 5)[:5]))
        target.send_event(message)
        self.display.flush()

    def _serve_until(self, name):
        """Serves the target's requests for the data until it sends the named
        message, whose data is returned (None on time-out)."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            while self.display.pending_events():
                event = self.display.next_event()
                if event.type == X.SelectionRequest:
                    data = self.offers.get(event.target)
                    into = event.property if data is not None else X.NONE
                    if data is not None:
                        event.requestor.change_property(into, event.target, 8, data)
                    event.requestor.send_event(xevent.SelectionNotify(
                        time=event.time, requestor=event.requestor, selection=event.selection,
                        target=event.target, property=into))
                    self.display.flush()
                elif event.type == X.ClientMessage and event.client_type == self.atom(name):
                    return event.data[1]
            select.select([self.display.fileno()], [], [], 0.05)
        return None

    def drop(self, target, x, y):
        """Drags the offers over the screen point (x, y) of target and drops
        them if it takes them; returns the action it took (None: refused)."""
        target = self.display.create_resource_object("window", target.id)
        kinds = list(self.offers)
        self._send(target, "XdndEnter", [self.window.id, 5 << 24, *kinds])
        self._send(target, "XdndPosition", [self.window.id, 0, (x << 16) | y, X.CurrentTime,
                                            self.atom("XdndActionCopy")])
        status = self._serve_until("XdndStatus")
        if status is None:
            raise AssertionError("the window did not answer the drag")
        if not status[1] & 1:
            self._send(target, "XdndLeave", [self.window.id])
            return None
        self._send(target, "XdndDrop", [self.window.id, 0, X.CurrentTime])
        finished = self._serve_until("XdndFinished")
        if finished is None:
            raise AssertionError("the window did not finish the drop")
        return self.display.get_atom_name(finished[2]) if finished[1] & 1 else None


class WaylandServer(XServer):
    """weston, a Wayland compositor, shown by its X11 backend in an Xvfb of
    its own, its output window covering the whole screen; the program runs
    as a Wayland client (Qt's wayland platform, Qt's own title bar).

    What weston shows is read from the Xvfb screen, and pointer and keys sent
    to the Xvfb (XTEST) reach the program through weston as a user's would."""

    platform = "wayland"
    SOCKET = "brevanor-e2e"
    BACKGROUND = (0x20, 0x40, 0x60)  # the desktop's colour, in no window
    CONFIG = """[core]
idle-time=0

[shell]
background-color=0xff204060
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none

[input-method]
path=
"""

    def _start(self, window_manager):
        self._start_xvfb()
        config = os.path.join(self.scratch, "weston.ini")
        with open(config, "w") as out:
            out.write(self.CONFIG)
        self.weston_log = os.path.join(self.scratch, "weston.log")
        weston_env = self._program_environment()
        weston_env.update(DISPLAY=self.name, XDG_RUNTIME_DIR=self.scratch)
        self.tool_env = weston_env
        self.processes.append(start_process(
            ["weston", "--backend=x11-backend.so", "--socket=" + self.SOCKET, "--config=" + config,
             "--width=%d" % self.size[0], "--height=%d" % self.size[1], "--use-pixman", "--log=" + self.weston_log],
            weston_env, self.log))
        # The output window, and the desktop drawn in it.
        self.output = wait_until(self._output_window)
        if self.output is None:
            raise RuntimeError("weston did not show its output:\n" + self._weston_log())
        # The whole desktop drawn: what shows later is the program's. (A
        # busy weston shows its first picture a part at a time.)
        if not wait_until(lambda: self.window_bounds() is None):
            raise RuntimeError(f"weston did not draw its desktop: {self.window_bounds()} shows")
        self._align_pointer()
        # Keys go to the window with the X focus: weston's output, which
        # hands them to its focused client.
        self.display.set_input_focus(self.output, X.RevertToParent, X.CurrentTime)
        self.display.sync()
        self.env = self._program_environment()
        self.env.update(WAYLAND_DISPLAY=self.SOCKET, XDG_RUNTIME_DIR=self.scratch, QT_QPA_PLATFORM="wayland")

    def _align_pointer(self):
        """weston's X11 backend moves its pointer by the distance between two
        X motion events, from where the last EnterNotify on its output put
        it. The one sent as the output maps under the pointer was not taken
        in about a third of the starts here (weston drew its pointer at 0, 0,
        and it stayed off by the X pointer's position from then on: every
        press went astray, and keys with them, to a window never clicked).
        A window of the driver's mapped under the pointer and taken away
        again sends weston a Leave and an Enter at the pointer's real
        position; weston's pointer, drawn where the X pointer is moved next,
        shows that it follows."""
        pointer = self.root.query_pointer()
        cover = self.root.create_window(pointer.root_x - 1, pointer.root_y - 1, 3, 3, 0, 0, X.InputOnly,
                                        X.CopyFromParent, override_redirect=True)
        cover.map()
        self.display.sync()
        cover.destroy()
        self.display.sync()
        # A point of the desktop away from where weston's pointer started
        # (the screen's centre, or 0, 0 if it missed the Enter).
        x, y = self.size[0] // 3, self.size[1] // 3
        self.move_pointer(x, y)
        desktop = bytes(reversed(self.BACKGROUND))

        def drawn_there():
            area = self.grab(x - 4, y - 4, 24, 32)
            return any(area[i:i + 3] != desktop for i in range(0, len(area), 4))

        if not wait_until(drawn_there):
            raise RuntimeError(f"weston's pointer does not follow the X pointer to ({x}, {y})")
        self.move_pointer(self.size[0] - 1, self.size[1] - 1)

    def _output_window(self):
        # The one window of its Xvfb, as large as the screen.
        for window in self.root.query_tree().children:
            try:
                geometry = window.get_geometry()
                if (geometry.width, geometry.height) == self.size and \
                        window.get_attributes().map_state == X.IsViewable:
                    return window
            except xerror.XError:
                pass
        return None

    def _weston_log(self):
        try:
            with open(self.weston_log) as log:
                return log.read()
        except OSError:
            return ""

    def close(self):
        if os.environ.get("BREVANOR_E2E_LOG"):
            sys.stderr.write(self._weston_log())
        super().close()

    def launch(self, executable, *args, env=None):
        # The window is found as the one thing on the desktop: once the
        # window of a program that ended before is gone from it.
        if not wait_until(lambda: self.window_bounds() is None):
            raise AssertionError(f"the desktop shows {self.window_bounds()} before the program starts")
        return WaylandBrevanor(self, executable, *args, env=env)

    def window_bounds(self):
        """The bounding box (left, top, right, bottom; right and bottom
        exclusive) of what is not desktop on the screen, or None: rows read
        16 apart, then the edges found row by row between them. The
        pointer is left out: parked at the bottom-right corner, or where
        weston leaves a picture of it, some 20 pixels wide, when a program
        has ended (each row counts only its longest stretch not desktop, if
        it is as wide as a window can be)."""
        width, height = self.size
        corner = 32
        narrowest = 48  # pixels of the narrowest window
        desktop = int.from_bytes(bytes(reversed(self.BACKGROUND)) + b"\0", "big")

        def extent(y):
            """First and last column not desktop in row y, or None."""
            row = self.grab(0, y, width - corner if y >= height - corner else width, 1)
            pixels = len(row) // 4
            mask = int.from_bytes(b"\xff\xff\xff\0" * pixels, "big")
            ones = int.from_bytes(b"\0\0\0\1" * pixels, "big")
            differ = (int.from_bytes(row, "big") ^ desktop * ones) & mask
            if not differ:
                return None
            # One bit a pixel, at the foot of its 32: its colour's bits
            # folded into one byte, then into that byte's lowest bit.
            folded = ((differ | differ >> 8 | differ >> 16) >> 8) & (ones * 0xFF)
            folded |= folded >> 4
            folded |= folded >> 2
            folded |= folded >> 1
            flags = bin(folded & ones)[2:].zfill(pixels * 32)[31::32]
            longest = max(re.finditer("1+", flags), key=lambda run: run.end() - run.start())
            first, last = longest.start(), longest.end() - 1
            return (first, last) if last - first >= narrowest else None

        step = 16
        found = [(y, extent(y)) for y in range(0, height, step)]
        found = [(y, columns) for y, columns in found if columns]
        if not found:
            return None

        def edge(inside, outside):
            # The row next to outside that still has content, between two sampled rows.
            while abs(inside - outside) > 1:
                middle = (inside + outside) // 2
                inside, outside = (middle, outside) if extent(middle) else (inside, middle)
            return inside

        top = edge(found[0][0], max(found[0][0] - step, -1))
        bottom = edge(found[-1][0], min(found[-1][0] + step, height))
        left = min(columns[0] for _, columns in found)
        right = max(columns[1] for _, columns in found)
        return left, top, right + 1, bottom + 1


class Brevanor:
    """One run of the program in the test server, seen from outside."""

    reads_texts = True  # read_text(), counter() and count() work
    client_size = CLIENT_SIZE  # of the window as it opens

    def __init__(self, server, executable, *args, env=None):
        self.server = server
        self.output_file = tempfile.TemporaryFile("w+")
        self.process = start_process([executable, *args], dict(server.env, **(env or {})), self.output_file)
        self.window = wait_until(self._find_window)
        if self.window is None:
            self.end()
            raise AssertionError("the main window did not appear")

    def _own_windows(self):
        """The program's top-level windows that show, its main window and any
        message box, found by the process id their window manager hints carry."""
        server = self.server
        pid_atom = server.atom("_NET_WM_PID")
        found = []

        def walk(window, depth):
            try:
                pid = window.get_full_property(pid_atom, Xatom.CARDINAL)
                if pid and pid.value[0] == self.process.pid:
                    geometry = window.get_geometry()
                    if window.get_attributes().map_state == X.IsViewable and geometry.width > 1:
                        found.append(window)
                        return
                if depth < 3:
                    for child in window.query_tree().children:
                        walk(child, depth + 1)
            except xerror.XError:
                pass

        walk(server.root, 0)
        return found

    def _find_window(self):
        windows = self._own_windows()
        return windows[0] if windows else None

    def dialogs(self):
        """The program's windows that show besides the main window, each as
        (window, caption)."""
        result = []
        for window in self._own_windows():
            if window.id != self.window.id:
                try:
                    name = window.get_full_property(self.server.atom("_NET_WM_NAME"), self.server.atom("UTF8_STRING"))
                except xerror.XError:
                    continue  # closed since it was listed
                result.append((window, name.value.decode() if name else None))
        return result

    def end(self):
        end_process(self.process)

    def keyboard_mark(self):
        """What the keyboard's owner shows before a dialog opens (see
        wait_dialog_keyboard)."""
        return None

    def wait_dialog_keyboard(self, mark, besides=(), timeout=TIMEOUT):
        """Waits until a dialog of the program holds the keyboard, so that
        the keys sent next reach it: one of its windows other than the main
        window and those of ids besides has the focus."""
        def focused():
            focus = getattr(self.server.display.get_input_focus().focus, "id", None)
            return any(window.id == focus for window, _ in self.dialogs() if window.id not in besides)

        return wait_until(focused, timeout)

    def output(self):
        """What the program wrote on standard output and error so far."""
        self.output_file.seek(0)
        return self.output_file.read()

    # -- window facts ------------------------------------------------------

    def caption(self):
        value = self.window.get_full_property(self.server.atom("_NET_WM_NAME"), self.server.atom("UTF8_STRING"))
        return value.value.decode() if value else None

    def origin(self):
        """The client area's top-left corner on the screen."""
        position = self.server.root.translate_coords(self.window, 0, 0)
        return position.x, position.y

    def size(self):
        geometry = self.window.get_geometry()
        return geometry.width, geometry.height

    def viewable(self):
        try:
            return self.window.get_attributes().map_state == X.IsViewable
        except xerror.XError:
            return False

    # -- the board ---------------------------------------------------------

    def board(self):
        """The drawing area as 100 strings of letters (B, W, L, R), one per
        row; a cell that is not one uniform board colour reads '?'."""
        left, top = self.origin()
        data = self.server.grab(left + BOARD_LEFT, top + BOARD_TOP, BOARD_PIXELS, BOARD_PIXELS)
        stride = BOARD_PIXELS * 4
        width = CELL * 4
        rows = []
        for y in range(BOARD_SIZE):
            base = y * CELL * stride
            lines = [data[base + i * stride: base + (i + 1) * stride] for i in range(CELL)]
            # Most rows are whole cells: the row drawn again from each cell's
            # first pixel equals it. The others are read cell by cell.
            firsts = [lines[0][x * width:x * width + 4] for x in range(BOARD_SIZE)]
            redrawn = b"".join(pixel * CELL for pixel in firsts)
            if all(line == redrawn for line in lines):
                rows.append("".join(COLOURS.get(pixel[:3], "?") for pixel in firsts))
                continue
            letters = []
            for x in range(BOARD_SIZE):
                segment = lines[0][x * width:(x + 1) * width]
                uniform = segment == segment[:4] * CELL and all(
                    line[x * width:(x + 1) * width] == segment for line in lines[1:])
                letters.append(COLOURS.get(segment[:3], "?") if uniform else "?")
            rows.append("".join(letters))
        return tuple(rows)

    def board_rows(self):
        return rows_of(self.board())

    def pixel(self, x, y):
        left, top = self.origin()
        data = self.server.grab(left + x, top + y, 1, 1)
        return data[2], data[1], data[0]

    def wait_board(self, expected, timeout=TIMEOUT):
        """Waits until the board shows the expected letters; returns the last board read."""
        last = [None]

        def shows():
            last[0] = self.board()
            return last[0] == expected

        wait_until(shows, timeout)
        return last[0]

    def wait_changed_board(self, before, timeout=TIMEOUT):
        """Waits until the board reads fully and differs from before; returns it (None on time-out)."""
        def changed():
            board = self.board()
            return board if board != before and rows_of(board) is not None else None

        return wait_until(changed, timeout)

    # -- input -------------------------------------------------------------

    def move_to(self, x, y):
        left, top = self.origin()
        self.server.move_pointer(left + x, top + y)

    def click(self, point, button=1):
        self.move_to(*point)
        self.server.press(button)
        time.sleep(CLICK_HOLD)
        self.server.release(button)
        time.sleep(CLICK_HOLD)

    def click_screen(self, x, y):
        """A click on a point of the screen, in its own pixels."""
        self.server.move_pointer(x, y)
        self.server.press(1)
        time.sleep(CLICK_HOLD)
        self.server.release(1)
        time.sleep(CLICK_HOLD)

    def screen_pixel(self, x, y):
        data = self.server.grab(x, y, 1, 1)
        return data[2], data[1], data[0]

    def focus(self):
        """Makes sure that keys go to the window: the window manager gives it
        the focus on a click, a moment after the click."""
        focused = lambda: self.server.display.get_input_focus().focus == self.window
        if not focused():
            self.click((CLIENT_SIZE[0] - 2, CLIENT_SIZE[1] - 2))  # an empty spot
            if not wait_until(focused):
                raise AssertionError("the window did not take the keyboard focus")

    def double_click(self, point):
        # Apart from any earlier click by more than the double-click time.
        time.sleep(0.5)
        for _ in range(2):
            self.click(point)

    def press_board_pixel(self, x, y, button=1):
        self.click((BOARD_LEFT + x, BOARD_TOP + y), button)

    def drag(self, start, end, steps=12):
        self.move_to(*start)
        self.server.press(1)
        for i in range(1, steps + 1):
            self.move_to(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.01)
        self.server.release(1)

    # -- texts through the X selection ---------------------------------------

    def read_text(self, point):
        """Clicks into the box at point and selects all its text; returns the
        text that the program then serves as the owner of the X selection.

        The primary selection, which a select-all sets at once, serves also
        while generations run: each generation rewrites the counter box and
        drops its selection, so a ctrl+c a moment later finds nothing to copy."""
        server = self.server
        server.take_selection("PRIMARY")
        self.focus()
        self.click(point)
        server.keys("ctrl+a")
        if not wait_until(lambda: server.selection_owned_by_another("PRIMARY")):
            raise AssertionError("no text was selected")
        return server.read_selection("PRIMARY")

    def counter(self):
        return self.read_text(COUNTER_BOX)

    def count(self):
        return int(self.counter())

    def set_text(self, text):
        self.focus()
        self.click(TEXT_BOX)
        self.server.keys("ctrl+a", "BackSpace")
        if text:
            self.server.type_text(text)

    def slider_keys(self, *keys, repeat=1):
        # The slider follows the counter box in the tab order.
        self.focus()
        self.click(COUNTER_BOX)
        self.server.keys("Tab")
        self.server.keys(*keys, repeat=repeat)

    # -- patterns through the clipboard ---------------------------------------

    def focus_slider(self):
        """Puts the keyboard focus on the slider, which keeps neither Paste
        nor Copy for itself: the slider follows the counter box in the tab order."""
        self.focus()
        self.click(COUNTER_BOX)
        self.server.keys("Tab")

    def paste(self, text):
        """Puts text on the clipboard (None: nothing) and presses ctrl+v."""
        self.server.set_clipboard(text)
        self.focus_slider()
        self.server.keys("ctrl+v")

    def copy(self):
        """Presses ctrl+c and returns the text that the program then serves
        as the owner of the clipboard."""
        server = self.server
        server.set_clipboard(None)
        server.take_selection("CLIPBOARD")
        self.focus_slider()
        server.keys("ctrl+c")
        if not wait_until(lambda: server.selection_owned_by_another("CLIPBOARD")):
            raise AssertionError("the program did not take the clipboard")
        return server.read_clipboard()

    def drop(self, offers, x=250, y=250):
        """Drags offers ({MIME type: bytes}) onto pixel (x, y) of the board
        and drops them there; returns the action the program took."""
        left, top = self.origin()
        source = DragSource(self.server.name, offers)
        try:
            # The pointer follows the drag, as it does in a real one.
            self.move_to(BOARD_LEFT + x, BOARD_TOP + y)
            return source.drop(self.window, left + BOARD_LEFT + x, top + BOARD_TOP + y)
        finally:
            source.close()

    def close_dialog(self, window):
        self.server.run("wmctrl", "-i", "-c", hex(window.id))

    # -- closing -----------------------------------------------------------

    def close_box(self):
        self.server.run("wmctrl", "-i", "-c", hex(self.window.id))

    def exit_code(self, timeout=TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None


class WaylandBrevanor(Brevanor):
    """The program as a Wayland client of weston (see WaylandServer): its
    window is found on the screen, as the one thing on the desktop; Qt draws
    its title bar and border around the client area. Its texts cannot be
    read: a test that reads one ends there, skipped (see reads_texts)."""

    reads_texts = False
    # Qt 6.4 takes presses on the client area's last 3 pixels right and
    # below for its border's: the program leaves them empty.
    client_size = (CLIENT_SIZE[0] + 3, CLIENT_SIZE[1] + 3)

    FRAME = (3, 30, 3, 3)  # Qt's border left, title bar, border right and below, in pixels
    CLOSE_BUTTON = (17, 15)  # centre of Qt's close button, from the frame's top-right corner
    CROSS = 12  # pixels on each edge of the square read around that centre
    lit_cross = None  # the rows of that square while the main window held the keyboard

    def park_pointer(self):
        """weston draws the pointer into the picture it shows: reading the
        screen, keep it in the screen's bottom-right corner, off the window."""
        server = self.server
        corner = (server.size[0] - 1, server.size[1] - 1)
        pointer = server.root.query_pointer()
        if (pointer.root_x, pointer.root_y) != corner:
            server.move_pointer(*corner)
            # Once weston has drawn the pointer's white tip in the corner,
            # it is gone from where it was; a second at most.
            desktop = bytes(reversed(server.BACKGROUND))
            wait_until(lambda: server.grab(*corner, 1, 1)[:3] != desktop, timeout=1.0, interval=0.005)

    def board(self):
        self.park_pointer()
        return super().board()

    def title_bar(self):
        """The pixels of the title bar Qt draws: they change as the window
        gains or loses the keyboard, or as a window covers them."""
        self.park_pointer()
        left, top, right, _ = self.window
        return self.server.grab(left, top, right - left, self.FRAME[1])

    def cross(self):
        """The screen position of the square around the main window's close
        button, and its rows of pixels."""
        left, top, right, _ = self.window
        side = self.CROSS
        x, y = right - self.CLOSE_BUTTON[0] - side // 2, top + self.CLOSE_BUTTON[1] - side // 2
        area = self.server.grab(x, y, side, side)
        return (x, y), [area[row * side * 4:(row + 1) * side * 4] for row in range(side)]

    def title_lit(self):
        """Whether the main window holds the keyboard: Qt draws the cross of
        its close button black then, and grey (the disabled text colour)
        while another window holds it."""
        self.park_pointer()
        _, rows = self.cross()
        lit = any(max(row[i:i + 3]) < 0x40 for row in rows for i in range(0, len(row), 4))
        if lit and self.lit_cross is None:
            self.lit_cross = rows
        return lit

    def lit_dialogs(self):
        """Where the program's other windows show a close button lit as the
        main window's is while it holds the keyboard (the one that holds it
        now, if any): the screen positions of their squares, as cross()
        gives the main window's."""
        self.park_pointer()
        rows, side = self.lit_cross, self.CROSS
        width, height = self.server.size
        shot = self.server.grab(0, 0, width, height)
        # Found by its darkest row, the rest compared where it matches.
        key = max(range(side), key=lambda row: sum(rows[row][i] < 0x40 for i in range(0, side * 4, 4)))
        own = self.cross()[0]
        found, start = set(), 0
        while (at := shot.find(rows[key], start)) >= 0:
            start = at + 1
            if at % 4:
                continue
            y, x = divmod(at // 4, width)
            y -= key
            if x + side > width or y < 0 or y + side > height or (x, y) == own:
                continue
            if all(shot[((y + row) * width + x) * 4:((y + row) * width + x + side) * 4] == rows[row]
                   for row in range(side)):
                found.add((x, y))
        return found

    def pixel(self, x, y):
        self.park_pointer()
        return super().pixel(x, y)

    def _find_window(self):
        self.park_pointer()
        bounds = self.server.window_bounds()
        if bounds is None or bounds[2] - bounds[0] < 100 or bounds[3] - bounds[1] < 100:
            return None
        # Once its size has settled.
        time.sleep(0.1)
        return bounds if self.server.window_bounds() == bounds else None

    def caption(self):
        return None  # drawn by Qt in its title bar, not a property the driver can read

    def keyboard_mark(self):
        self.title_lit()  # the lit close button to look for on the dialogs
        return self.title_bar()

    def wait_dialog_keyboard(self, mark, besides=(), timeout=TIMEOUT):
        """The driver sees no windows here: once the compositor has handed
        the keyboard to a dialog, its close button is lit as the main
        window's was (besides: the positions of lit_dialogs() to leave out);
        returns lit_dialogs(). Without a lit main window seen, the main
        window's title bar, mark while it held the keyboard, dims."""
        if self.lit_cross is None:
            return wait_until(lambda: self.title_bar() != mark, timeout)
        return wait_until(lambda: self.lit_dialogs() - set(besides), timeout)

    def origin(self):
        return self.window[0] + self.FRAME[0], self.window[1] + self.FRAME[1]

    def size(self):
        """The client area's size in pixels, as the window shows now."""
        bounds = self._find_window()
        if bounds is None:
            return None
        left, top, right, bottom = self.FRAME
        return bounds[2] - bounds[0] - left - right, bounds[3] - bounds[1] - top - bottom

    def viewable(self):
        return self.process.poll() is None and self._find_window() == self.window

    def focus(self):
        # weston gives the keyboard to the window clicked last; the driver
        # clicks nothing else.
        if not getattr(self, "focused", False):
            self.click((CLIENT_SIZE[0] - 2, CLIENT_SIZE[1] - 2))  # an empty spot
            if not wait_until(self.title_lit):
                raise AssertionError("the window did not take the keyboard focus")
            self.focused = True

    def read_text(self, point):
        # weston bridges no selection to the X server; through Xwayland
        # it bridges the clipboard only, and weston 10 crashed in it.
        raise unittest.SkipTest("the driver reads no texts from a Wayland client")

    def close_box(self):
        """Clicks the close button of the title bar."""
        self.click_screen(self.window[2] - self.CLOSE_BUTTON[0], self.window[1] + self.CLOSE_BUTTON[1])

    def screen_pixel(self, x, y):
        self.park_pointer()
        return super().screen_pixel(x, y)


# ---------------------------------------------------------------------------
# The tests

EXECUTABLE = None
SERVER = None


def x11_only(reason):
    """Marks a test, or a whole class of them, that needs what only X11
    offers."""
    def mark(test):
        if isinstance(test, type):
            set_up = test.setUp

            def setUp(self):
                if SERVER.platform != "xcb":
                    self.skipTest(reason)
                set_up(self)
            test.setUp = setUp
            return test
        def run(self, *args, **kwargs):
            if SERVER.platform != "xcb":
                self.skipTest(reason)
            return test(self, *args, **kwargs)
        run.__name__, run.__doc__ = test.__name__, test.__doc__
        return run
    return mark


def random_board_shows(app):
    """Whether the random board the window opens on shows whole. Before its
    first paint the window shows black, and a board drawn in part leaves a
    band of rows or columns black; in a random board every row and every
    column holds a live cell (the odds of a dead one are 100 in 2^100)."""
    rows = app.board_rows()
    if rows is None or not all(rows):
        return False
    columns = 0
    for row in rows:
        columns |= row
    return columns == MASK


class ProgramTest(unittest.TestCase):
    """Each test gets a program of its own, ended afterwards whatever happens."""

    def setUp(self):
        self.app = self.start()

    def start(self, *args, env=None):
        app = SERVER.launch(EXECUTABLE, *args, env=env)
        self.addCleanup(self.assertQuiet, app)
        self.addCleanup(app.end)
        self.assertTrue(wait_until(lambda: random_board_shows(app)), "the random board was not painted")
        return app

    def assertQuiet(self, app):
        output = app.output()
        if output:
            self.fail(f"the program wrote:\n{output}")

    def assertBoard(self, expected, timeout=TIMEOUT, message=""):
        shown = self.app.wait_board(expected, timeout)
        if shown != expected:
            self.fail(f"{message}: {describe_difference(shown, expected)}")

    def lay_cells(self, cells):
        """Clears the board and toggles the cells on by clicking them."""
        self.app.click(DEAD)
        self.assertBoard(letters_of(board_of_cells([])), message="Dead")
        for x, y in cells:
            # Each press in a different place of its cell.
            self.app.press_board_pixel(x * CELL + (x + y) % CELL, y * CELL + (x * 3 + y) % CELL)
        board = board_of_cells(cells)
        self.assertBoard(letters_of(board), message="laid by clicking")
        return board

    def assertRunning(self, message):
        """Generations go on: the counter advances by more than 10, or where
        it cannot be read, the board changes again and again."""
        app = self.app
        if app.reads_texts:
            first = app.count()
            self.assertIsNotNone(wait_until(lambda: app.count() > first + 10), message)
            return
        board = app.board()
        for _ in range(3):
            board = app.wait_changed_board(board)
            self.assertIsNotNone(board, message)

    def assertCounter(self, expected, message=None):
        """The counter box's text, where the driver can read it."""
        if self.app.reads_texts:
            self.assertEqual(self.app.counter(), expected, message)

    def step_shown(self):
        """Clicks Step on the board shown (Life's rule) and waits until the
        next generation shows; returns its rows."""
        start = self.app.board_rows()
        self.assertIsNotNone(start, "the board reads as live and dead cells")
        stepped = life_step(start)
        self.app.click(STEP)
        self.assertBoard(letters_of(stepped), message="a step")
        return stepped

    def step_and_check(self, before, generation):
        expected = life_step(before)
        self.app.click(STEP)
        self.assertBoard(letters_of(expected), message=f"generation {generation}")
        self.assertCounter(str(generation))
        return expected

    def generations_shown(self, start, counted, board, limit=20000):
        """Where the counter cannot be read: how many generations after the
        one counted the board shown lies, by the reference (None if more
        than limit)."""
        rows = rows_of(board)
        if rows is None:
            return None
        shown, reference = packed(rows), packed(start)
        for generations in range(limit + 1):
            if reference == shown:
                return counted + generations
            reference = packed_step(reference)
        return None

    def run_and_stop(self, start, run_for, counted=0):
        """Runs for a while from a known board, shown after counted
        generations, stops, and checks the board against the reference."""
        self.app.click(RUN)
        # Timed from the first generation shown, however late the click
        # reached the program.
        self.assertIsNotNone(self.app.wait_changed_board(letters_of(start)), "the run starts")
        time.sleep(run_for)
        self.app.click(STOP)
        if self.app.reads_texts:
            # The selection is made after the Stop click, in the same pass or later.
            count = self.app.count()
            board = self.app.board()
        else:
            # The board of the generation the run stopped at, once the one
            # under way when Stop was clicked is shown.
            time.sleep(0.3)
            board = self.app.board()
            count = self.generations_shown(start, counted, board)
            self.assertIsNotNone(count, "the board shown is a generation of the start board")
        self.assertGreater(count, counted + 1, "the run computed generations")
        expected = letters_of(life_steps(start, count - counted))
        # The X server may still be drawing what the program sent before
        # Stop (a few requests trail under load): wait for it, not for more.
        self.assertBoard(expected, message=f"after {count} generations")
        # Nothing goes on after Stop.
        time.sleep(0.3)
        self.assertCounter(str(count))
        self.assertEqual(self.app.board(), expected)
        return count


class LifeReference(unittest.TestCase):
    """The reference itself, before anything is compared with it."""

    def test_fast_rule_matches_cell_by_cell_rule(self):
        rng = random.Random(5)
        board = random_board(rng)
        for _ in range(3):
            self.assertEqual(life_step(board), life_step_slow(board))
            board = life_step(board)

    def test_known_patterns(self):
        corners = board_of_cells([(0, 0), (99, 0), (0, 99), (99, 99)])
        self.assertEqual(life_step(corners), corners)
        glider = board_of_cells(placed(GLIDER, 97, 97))
        self.assertEqual(life_steps(glider, 4), shifted(glider, 1, 1))
        self.assertEqual(life_steps(glider, 400), glider)
        blinker = board_of_cells(placed(BLINKER, 0, 98))
        self.assertEqual(life_step(blinker), board_of_cells([(99, 99), (0, 99), (1, 99)]))
        self.assertEqual(life_steps(blinker, 2), blinker)
        row = board_of_cells(placed(PENTADECATHLON, 40, 50))
        phases = [row]
        for _ in range(15):
            phases.append(life_step(phases[-1]))
        self.assertEqual(phases[15], row)
        self.assertNotIn(row, phases[1:15])
        self.assertEqual(life_step(board_of_cells([(x, y) for x in range(100) for y in range(100)])),
                         board_of_cells([]))

    def test_rle_reader(self):
        self.assertEqual(rle_board(GLIDER_RLE), board_of_cells(placed(GLIDER, 48, 48)))
        gun = rle_board(GOSPER_GUN_RLE)
        self.assertEqual(sum(bin(row).count("1") for row in gun), 36)
        # Centred: columns 32 to 67, rows 45 to 53.
        self.assertEqual(gun[45], 1 << 56)
        self.assertEqual(gun[49], sum(1 << (32 + x) for x in (0, 1, 10, 16, 20, 21)))
        self.assertEqual(gun[53], 0b11 << 44)
        # A full board written the usual way reads back the same.
        board = random_board(random.Random(3))
        rle = "x = 100, y = 100\n" + "$".join(
            "".join("o" if (row >> x) & 1 else "b" for x in range(BOARD_SIZE)) for row in board) + "!"
        self.assertEqual(rle_board(rle), board)

    def test_text_pattern(self):
        pattern = text_pattern(DEFAULT_TEXT)
        flat = "".join(pattern)
        self.assertEqual(flat[:7], "LRRRRLL")  # "a", least significant bit first
        self.assertTrue(set(flat[:182]) <= {"L", "R"} and set(flat[182:]) <= {"W", "B"})
        self.assertEqual(flat[-1], "W")  # bit 3 of "y"


class StartUp(ProgramTest):

    def test_window_board_counter_and_text(self):
        app = self.app
        if SERVER.platform == "xcb":  # Qt draws the title on Wayland
            self.assertEqual(app.caption(), CAPTION)
        self.assertEqual(app.size(), app.client_size)
        letters = app.board()
        alive = sum(row.count("W") for row in letters)
        self.assertTrue(set("".join(letters)) <= {"B", "W"}, "only black and white 5 x 5 cells")
        self.assertTrue(3000 < alive < 7000, f"a random board, not {alive} live cells")
        # The board lies exactly at (16, 16): the pixels around it are the window's.
        board_colours = {(0, 0, 0), (255, 255, 255), (0, 255, 0), (255, 0, 0)}
        for x, y in ((15, 16), (15, 515), (516, 16), (516, 515), (16, 15), (515, 15)):
            self.assertNotIn(app.pixel(x, y), board_colours, f"pixel ({x}, {y})")
        self.assertCounter(" 0")
        if app.reads_texts:
            self.assertEqual(app.read_text(TEXT_BOX), DEFAULT_TEXT)


class Resets(ProgramTest):

    def test_dead_alive_random_keep_the_counter(self):
        app = self.app
        app.click(STEP)
        self.assertCounter("1")
        app.click(DEAD)
        self.assertBoard(tuple("B" * 100 for _ in range(100)), message="Dead")
        self.assertCounter("1")
        app.click(ALIVE)
        self.assertBoard(tuple("W" * 100 for _ in range(100)), message="Alive")
        self.assertCounter("1")
        app.click(RANDOM)
        first = app.wait_changed_board(tuple("W" * 100 for _ in range(100)))
        self.assertIsNotNone(first, "Random lays a board")
        alive = sum(row.count("W") for row in first)
        self.assertTrue(3000 < alive < 7000, f"a random board, not {alive} live cells")
        app.click(RANDOM)
        self.assertIsNotNone(app.wait_changed_board(first), "a second Random lays another board")
        self.assertCounter("1")
        # A reset starts the count again.
        app.click(STEP)
        self.assertCounter("1")

    def test_presses_toggle_the_cell_under_the_pointer(self):
        app = self.app
        app.click(DEAD)
        dead = letters_of(board_of_cells([]))
        self.assertBoard(dead, message="Dead")
        # Pixel -> cell at the edges of cells and of the board, any button.
        presses = [((0, 0), (0, 0), 1), ((4, 499), (0, 99), 1), ((499, 5), (99, 1), 3), ((5, 9), (1, 1), 2),
                   ((499, 499), (99, 99), 1), ((250, 4), (50, 0), 1)]
        for pixel, _, button in presses:
            app.press_board_pixel(*pixel, button=button)
        toggled = letters_of(board_of_cells([cell for _, cell, _ in presses]))
        self.assertBoard(toggled, message="single presses")
        # A second press toggles back.
        app.press_board_pixel(4, 499, button=3)
        app.press_board_pixel(499, 9, button=1)
        toggled = letters_of(board_of_cells([cell for _, cell, _ in presses if cell not in ((0, 99), (99, 1))]))
        self.assertBoard(toggled, message="second presses")
        # A double click is two presses: the cell ends as it was.
        app.double_click((BOARD_LEFT + 252, BOARD_TOP + 252))  # cell (50, 50), dead
        app.double_click((BOARD_LEFT + 1, BOARD_TOP + 1))  # cell (0, 0), alive
        self.assertCounter(" 0", "a toggle leaves the counter alone")
        shown = app.board()
        if shown != toggled:
            self.fail(f"double clicks leave their cells as they were: {describe_difference(shown, toggled)}")
        app.press_board_pixel(252, 252)
        toggled = letters_of(board_of_cells([cell for _, cell, _ in presses if cell not in ((0, 99), (99, 1))]
                                            + [(50, 50)]))
        self.assertBoard(toggled, message="a press after the double click")


class Generations(ProgramTest):

    def test_step_on_random_boards(self):
        app = self.app
        board = app.board_rows()
        for trial in range(2):
            if trial:
                app.click(RANDOM)
                board = rows_of(app.wait_changed_board(letters_of(board)))
                self.assertIsNotNone(board, "Random lays a new board")
            board = self.step_and_check(board, 1)
            board = self.step_and_check(board, 2)

    def test_run_and_stop_on_a_random_board(self):
        app = self.app
        board = self.step_and_check(app.board_rows(), 1)
        # The wait keeps the reference's work small on a busy machine.
        self.run_and_stop(board, 0.25, counted=1)

    def test_known_patterns_laid_by_clicking(self):
        cells = placed(GLIDER, 97, 97) + placed(BLINKER, 50, 99) + placed(PENTADECATHLON, 30, 50)
        start = self.lay_cells(cells)
        board = start
        for generation in range(1, 16):
            board = self.step_and_check(board, generation)
            if generation % 4 == 0:
                moved = generation // 4
                corner = [(x % BOARD_SIZE, y % BOARD_SIZE) for x in range(95, 106) for y in range(95, 106)]
                self.assertEqual(live_cells(board, corner), set(placed(GLIDER, 97 + moved, 97 + moved)),
                                 f"the glider moved diagonally by {moved}")
        # The pentadecathlon is back after 15 generations; the blinker is horizontal.
        for y in range(45, 56):
            self.assertEqual((board[y] >> 20) & 0x3FFFFF, (start[y] >> 20) & 0x3FFFFF, f"row {y}")
        self.assertEqual(board[0] & (0b111 << 49), 0b111 << 49, "the blinker lies across row 0")
        self.run_and_stop(board, 0.2, counted=15)

    def test_run_goes_on_until_stop_and_step_ends_it(self):
        app = self.app
        app.click(DEAD)
        app.click(RUN)
        counted = wait_until(lambda: (lambda n: n if n > 20 else None)(app.count()))
        self.assertIsNotNone(counted, "the counter advances during a run")
        app.click(RUN)  # a Run during a run goes on
        self.assertGreater(app.count(), counted)
        app.click(STEP)  # ends the run
        stopped = app.count()
        time.sleep(0.3)
        self.assertEqual(app.count(), stopped)


class Slider(ProgramTest):

    def assertPause(self, pause_ms, what, seconds=None):
        """The counter advances as the pause allows: with a pause, at most one
        generation per pause (give or take the reading at each end), and not
        much less, over 2 s; without, fast, which half a second tells."""
        if seconds is None:
            seconds = 2.0 if pause_ms else 0.5
        first, started = self.app.count(), time.monotonic()
        time.sleep(seconds)
        last, ended = self.app.count(), time.monotonic()
        generations, elapsed = last - first, ended - started
        if pause_ms == 0:
            low, high = 20 * elapsed, float("inf")
        else:
            low = elapsed * 1000 / (pause_ms * 1.5 + 20) - 2
            high = elapsed * 1000 / pause_ms + 2
        self.assertTrue(low <= generations <= high,
                        f"{what}: {generations} generations in {elapsed:.2f} s, not within {low:.0f}..{high:.0f}")

    def test_keyboard_and_mouse_set_the_pause(self):
        app = self.app
        app.click(DEAD)
        app.click(RUN)
        self.assertPause(0, "at start")
        app.slider_keys("End")
        time.sleep(0.3)  # the key lands after the pause under way
        self.assertPause(200, "End")
        app.slider_keys("Home")
        app.slider_keys("Right", repeat=20)
        app.slider_keys("Prior", repeat=15)  # page steps of 2
        time.sleep(0.3)
        self.assertPause(50, "arrow and page keys")
        app.slider_keys("Home")
        self.assertPause(0, "Home")
        # The handle at 0 lies at the left end: drag it past the right end.
        left, top, width, height = SLIDER
        app.drag((left + 7, top + 10), (left + width + 40, top + 10))
        time.sleep(0.3)
        self.assertPause(200, "dragged to the right end")
        # A click on the groove left of the handle moves it by a page step.
        app.click((left + width // 2, top + 10))
        time.sleep(0.3)
        self.assertPause(198, "a click on the groove")
        app.slider_keys("Home")
        app.click(STOP)


class TextConversion(ProgramTest):

    def test_default_text_then_step_keeps_unchanged_colours(self):
        app = self.app
        app.click(STEP)
        app.click(CONVERT)
        expected = text_pattern(DEFAULT_TEXT)
        self.assertBoard(expected, message="default text")
        self.assertCounter("1", "the conversion leaves the counter box alone")
        # A generation repaints only what changes: lime and red stay elsewhere.
        before = rows_of(expected)
        after = life_step(before)
        step = tuple("".join(
            expected[y][x] if ((before[y] ^ after[y]) >> x) & 1 == 0 else ("W" if (after[y] >> x) & 1 else "B")
            for x in range(BOARD_SIZE)) for y in range(BOARD_SIZE))
        app.click(STEP)
        self.assertBoard(step, message="one generation after the conversion")
        self.assertCounter("1", "the conversion set the count back to 0")

    def test_typed_texts_and_an_empty_text(self):
        app = self.app
        for text in ("Hi!", "Brevanor, a game of life"):
            app.set_text(text)
            if app.reads_texts:
                self.assertEqual(app.read_text(TEXT_BOX), text)
            app.click(CONVERT)
            self.assertBoard(text_pattern(text), message=repr(text))
        # An empty box does nothing, not even the clear: the generation shown
        # stays, which a conversion of the last text would replace.
        app.click(STEP)
        stepped = app.wait_changed_board(text_pattern("Brevanor, a game of life"))
        self.assertIsNotNone(stepped)
        app.set_text("")
        app.click(CONVERT)
        self.assertCounter("1")  # read after the click is handled
        time.sleep(0.3)
        shown = app.board()
        if shown != stepped:
            self.fail(f"an empty text changes nothing: {describe_difference(shown, stepped)}")

    @x11_only("no window of the window system covers a Wayland client")
    def test_an_expose_repaints_the_board(self):
        app = self.app
        app.set_text("Brevanor, a game of life")
        app.click(CONVERT)
        pattern = text_pattern("Brevanor, a game of life")
        self.assertBoard(pattern, message="the text")
        server = SERVER
        left, top = app.origin()
        cover = server.root.create_window(left + BOARD_LEFT + 200, top + BOARD_TOP + 200, 100, 100, 0,
                                          X.CopyFromParent, background_pixel=0x0000FF, override_redirect=True)
        cover.map()
        server.display.sync()
        try:
            blue = wait_until(lambda: app.pixel(BOARD_LEFT + 250, BOARD_TOP + 250) == (0, 0, 255))
            self.assertTrue(blue, "the covering window shows")
        finally:
            cover.unmap()
            cover.destroy()
            server.display.sync()
        plain = letters_of(rows_of(pattern))
        self.assertBoard(plain, message="after the expose")


@x11_only("the driver serves and reads the clipboard as X selections")
class PatternTransfer(ProgramTest):
    """Patterns through the clipboard: pasted with ctrl+v, the board copied
    with ctrl+c, and a refused paste that changes nothing."""

    def test_pasted_patterns_step_and_run_as_the_reference(self):
        app = self.app
        app.click(STEP)
        app.paste(GLIDER_RLE)
        board = rle_board(GLIDER_RLE)
        self.assertBoard(letters_of(board), message="the glider pasted")
        self.assertEqual(app.counter(), "1", "a load leaves the counter box alone")
        for generation in range(1, 5):
            board = self.step_and_check(board, generation)
        self.assertEqual(board, board_of_cells(placed(GLIDER, 49, 49)), "the glider moved by one cell")
        app.paste(GOSPER_GUN_RLE)
        board = rle_board(GOSPER_GUN_RLE)
        self.assertBoard(letters_of(board), message="the gun pasted")
        for generation in range(1, 3):
            board = self.step_and_check(board, generation)
        self.run_and_stop(board, 0.3, counted=2)

    def test_paste_during_a_run(self):
        app = self.app
        app.click(DEAD)
        # A pause of 50 ms: about 20 generations a second, few enough for the reference.
        app.slider_keys("Right", repeat=50)
        app.click(RUN)
        self.assertIsNotNone(wait_until(lambda: app.count() > 40), "the run goes")
        app.paste(GOSPER_GUN_RLE)
        # The count starts again from the load, and the run goes on.
        self.assertIsNotNone(wait_until(lambda: 0 < app.count() < 30), "the run counts again from the load")
        app.click(STOP)
        count = app.count()
        board = app.board()
        expected = letters_of(life_steps(rle_board(GOSPER_GUN_RLE), count))
        if board != expected:
            self.fail(f"{count} generations after the load: {describe_difference(board, expected)}")

    def test_copy_read_back_then_pasted(self):
        app = self.app
        shown = app.board_rows()
        self.assertIsNotNone(shown)
        copied = app.copy()
        lines = copied.splitlines()
        self.assertEqual(lines[0], "x = 100, y = 100, rule = B3/S23:T100,100")
        self.assertLessEqual(max(len(line) for line in lines), 70)
        self.assertTrue(copied.rstrip().endswith("!"))
        if rle_board(copied) != shown:
            self.fail(f"the copy: {describe_difference(letters_of(rle_board(copied)), letters_of(shown))}")
        self.assertEqual(app.board_rows(), shown, "a copy changes nothing")
        app.click(DEAD)
        app.paste(copied)
        self.assertBoard(letters_of(shown), message="the copy pasted back")

    def test_refused_pastes_change_nothing(self):
        app = self.app
        before = letters_of(self.step_shown())
        counter = app.counter()
        for what, text in (("a malformed pattern", "x = 3, y = 3\nbo$2bo$3*!\n"),
                           ("a pattern wider than the board", "x = 101, y = 1\n101o!\n"),
                           ("an empty clipboard", None)):
            app.paste(text)
            boxes = wait_until(app.dialogs)
            self.assertIsNotNone(boxes, f"{what}: a warning box shows")
            self.assertEqual([caption for _, caption in boxes], ["Brevanor"], what)
            time.sleep(0.2)
            self.assertEqual(len(app.dialogs()), 1, f"{what}: one box")
            app.close_dialog(boxes[0][0])
            self.assertTrue(wait_until(lambda: not app.dialogs()), f"{what}: the box closes")
            self.assertBoard(before, message=f"{what}: the board as it was")
            self.assertEqual(app.counter(), counter, what)


@x11_only("the driver drops by the X drag-and-drop protocol")
class PatternDrops(ProgramTest):
    """Patterns dragged from another program and dropped on the board."""

    def file_offers(self, name, content):
        path = os.path.join(SERVER.scratch, name)
        with open(path, "wb") as file:
            file.write(content)
        self.addCleanup(os.remove, path)
        url = "file://" + path
        return {"text/uri-list": (url + "\r\n").encode(), "text/plain": path.encode()}

    def test_dropped_files_and_text_then_steps(self):
        app = self.app
        app.click(STEP)
        # A plaintext pentadecathlon, 10 x 3, centred at (45, 48).
        plaintext = b"!Name: Pentadecathlon\n..O....O..\nOO.OOOO.OO\n..O....O..\n"
        self.assertEqual(app.drop(self.file_offers("pentadecathlon.cells", plaintext)), "XdndActionCopy")
        board = board_of_cells(placed(PENTADECATHLON, 45, 48))
        self.assertBoard(letters_of(board), message="the plaintext file dropped")
        self.assertEqual(app.counter(), "1", "a load leaves the counter box alone")
        board = self.step_and_check(board, 1)
        # A Life 1.06 glider: its cells' bounding box is centred.
        life106 = b"#Life 1.06\n10 -5\n11 -4\n9 -3\n10 -3\n11 -3\n"
        app.drop(self.file_offers("glider.lif", life106), x=10, y=490)
        board = board_of_cells(placed(GLIDER, 48, 48))
        self.assertBoard(letters_of(board), message="the Life 1.06 file dropped")
        # A text dragged from an editor.
        app.drop({"text/plain;charset=utf-8": GOSPER_GUN_RLE.encode(), "text/plain": GOSPER_GUN_RLE.encode()})
        board = rle_board(GOSPER_GUN_RLE)
        self.assertBoard(letters_of(board), message="the RLE text dropped")
        for generation in range(1, 3):
            board = self.step_and_check(board, generation)
        # A press still toggles the cell under the pointer.
        app.press_board_pixel(10 * CELL + 2, 90 * CELL + 2)
        board = tuple(row ^ (1 << 10) if y == 90 else row for y, row in enumerate(board))
        self.assertBoard(letters_of(board), message="a press after the drops")

    def test_refused_drops_change_nothing(self):
        app = self.app
        before = letters_of(self.step_shown())
        counter = app.counter()
        too_large = b"!" + b"c" * (1 << 20) + b"\nO\n"
        for what, offers in (("a file over 1 MiB", self.file_offers("large.cells", too_large)),
                             ("a web address", {"text/uri-list": b"https://example.org/glider.rle\r\n"})):
            self.assertEqual(app.drop(offers), "XdndActionCopy", what)
            boxes = wait_until(app.dialogs)
            self.assertIsNotNone(boxes, f"{what}: a warning box shows")
            self.assertEqual([caption for _, caption in boxes], ["Brevanor"], what)
            app.close_dialog(boxes[0][0])
            self.assertTrue(wait_until(lambda: not app.dialogs()), f"{what}: the box closes")
            self.assertBoard(before, message=f"{what}: the board as it was")
            self.assertEqual(app.counter(), counter, what)
        # A drag the program cannot read is not taken.
        self.assertIsNone(app.drop({"image/png": b"\x89PNG\r\n"}))
        self.assertEqual(app.dialogs(), [])
        self.assertBoard(before, message="an image dragged over the board")


class Keyboard(ProgramTest):
    """Return and Enter click the focused button and convert in the text box;
    Escape stops a run from anywhere in the window."""

    ALL_DEAD = letters_of(board_of_cells([]))
    ALL_ALIVE = tuple("W" * BOARD_SIZE for _ in range(BOARD_SIZE))

    def test_return_and_enter_click_the_focused_button(self):
        app, server = self.app, SERVER
        app.focus()
        app.click(DEAD)  # and Dead takes the focus
        self.assertBoard(self.ALL_DEAD, message="Dead")
        server.keys("Tab", "Return")  # on Alive
        self.assertBoard(self.ALL_ALIVE, message="Return on Alive")
        server.keys("shift+Tab", "KP_Enter")  # on Dead
        self.assertBoard(self.ALL_DEAD, message="Enter on Dead")
        server.keys("Tab", "space")  # on Alive, as before
        self.assertBoard(self.ALL_ALIVE, message="Space on Alive")

    def test_held_return_clicks_once(self):
        app, server = self.app, SERVER
        app.focus()
        app.click(DEAD)
        self.assertBoard(self.ALL_DEAD, message="Dead")
        self.lay_cells(placed(GLIDER, 10, 10))
        start = board_of_cells(placed(GLIDER, 10, 10))
        app.focus()
        app.click(STEP)
        self.assertBoard(letters_of(life_step(start)), message="Step clicked")
        server.hold_key("Return", 1.5)  # on Step: one more generation, not one per repeat
        time.sleep(0.3)
        self.assertEqual(app.count(), 2)
        self.assertBoard(letters_of(life_steps(start, 2)), message="Return held on Step")

    def test_return_in_the_text_box_converts(self):
        app, server = self.app, SERVER
        app.set_text("Hi!")
        server.keys("Return")
        self.assertBoard(text_pattern("Hi!"), message="Return in the text box")
        self.assertEqual(app.read_text(TEXT_BOX), "Hi!")
        app.click(DEAD)
        self.assertBoard(self.ALL_DEAD, message="Dead")
        app.click(TEXT_BOX)
        server.keys("KP_Enter")
        self.assertBoard(text_pattern("Hi!"), message="Enter in the text box")

    def test_escape_stops_a_run(self):
        app, server = self.app, SERVER
        start = self.lay_cells(placed(PENTADECATHLON, 40, 50))
        for focus in (RUN, TEXT_BOX):
            app.click(RUN)
            app.click(focus)  # Run's click comes first: it starts the run
            time.sleep(0.3)
            server.keys("Escape")
            def stopped():
                first = app.board()
                time.sleep(0.2)
                return first == app.board()
            self.assertTrue(wait_until(stopped), "Escape stops the run")
            count = app.count()
            board = app.board()
            self.assertGreater(count, 1, "the run computed generations")
            expected = letters_of(life_steps(start, count))
            if board != expected:
                self.fail(f"after {count} generations: {describe_difference(board, expected)}")
            time.sleep(0.3)
            self.assertEqual(app.count(), count, "nothing goes on after Escape")
            app.click(DEAD)
            start = self.lay_cells(placed(PENTADECATHLON, 40, 50))


class ScrollRepaint(ProgramTest):
    """A scroll of the shrunken window repaints the board from its cells."""

    @x11_only("the window is shrunk through X")
    def test_conversion_then_scroll(self):
        app, server = self.app, SERVER
        server.run("xdotool", "windowsize", str(app.window.id), "600", "400")
        self.assertTrue(wait_until(lambda: app.size() == (600, 400)), "the window shrinks")
        app.click((570, CONVERT[1]))  # the part of Convert in view
        first_rows = lambda: app.board()[:2]
        pattern = text_pattern(DEFAULT_TEXT)
        self.assertTrue(wait_until(lambda: first_rows() == pattern[:2]), "the conversion shows in lime and red")
        app.move_to(BOARD_LEFT + 250, BOARD_TOP + 150)
        server.press(5)  # the wheel down ...
        server.release(5)
        time.sleep(0.3)
        server.press(4)  # ... and up again
        server.release(4)
        plain = letters_of(rows_of(pattern))[:2]
        shown = wait_until(lambda: (lambda rows: rows if rows == plain else None)(first_rows()))
        self.assertIsNotNone(shown, f"after the scroll the board shows {first_rows()}")


@x11_only("device pixels are read and pressed at X window coordinates")
class FractionalScale(unittest.TestCase):
    """At a scale of 1.1 the board's edge falls on device pixel 17.6: each cell
    lies on whole device pixels, and a press toggles the cell drawn under it."""

    SCALE = 1.1

    def test_presses_on_device_pixels(self):
        app = Brevanor(SERVER, EXECUTABLE, env={"QT_SCALE_FACTOR": str(self.SCALE)})
        self.addCleanup(app.end)
        server = SERVER
        device = lambda point: (int(point[0] * self.SCALE), int(point[1] * self.SCALE))
        reach = int((BOARD_LEFT + BOARD_PIXELS) * self.SCALE) + 3  # device pixels, with the margin
        black = b"\x00\x00\x00"

        def picture():
            left, top = app.origin()
            data = server.grab(left, top, reach, reach)
            return lambda x, y: data[(y * reach + x) * 4:(y * reach + x) * 4 + 3]

        app.focus()
        app.click(device(DEAD))
        # The board, all black, on whole device pixels: from 18 to 567. A
        # busy machine may show the reset a row at a time: wait for all of it.
        def black_extent():
            shown = picture()
            columns = [x for x in range(reach) if shown(x, 300) == black]
            rows = [y for y in range(reach) if shown(300, y) == black]
            return (columns[0], columns[-1], len(columns)) if columns else None, \
                   (rows[0], rows[-1], len(rows)) if rows else None

        whole = ((18, 567, 550), (18, 567, 550))
        wait_until(lambda: black_extent() == whole)
        self.assertEqual(black_extent(), whole)
        # Presses on device pixels near the board's edges and at board device
        # x = 11 and 22, y = 11, where a press at the scale used to miss.
        for x, y in ((18 + 11, 18 + 11), (18 + 22, 18 + 11), (18, 18), (567, 567), (567, 300), (300, 567),
                     (18 + 5, 18 + 6), (17, 300), (568, 300), (300, 17), (300, 568)):
            before = picture()
            left, top = app.origin()
            server.move_pointer(left + x, top + y)
            server.press(1)
            time.sleep(CLICK_HOLD)
            server.release(1)
            on_board = 18 <= x <= 567 and 18 <= y <= 567
            if on_board:
                self.assertTrue(wait_until(lambda: picture()(x, y) != black), f"device pixel ({x}, {y}) toggled")
            else:
                time.sleep(0.3)
            after = picture()
            changed = [(px, py) for py in range(reach) for px in range(reach) if after(px, py) != before(px, py)]
            if not on_board:
                self.assertEqual(changed, [], f"a press beside the board at ({x}, {y})")
                continue
            xs = sorted({px for px, _ in changed})
            ys = sorted({py for _, py in changed})
            # One whole cell, 5 or 6 device pixels on each side, under the pointer.
            self.assertEqual(len(changed), len(xs) * len(ys), f"one rectangle at ({x}, {y})")
            self.assertIn(len(xs), (5, 6))
            self.assertIn(len(ys), (5, 6))
            self.assertTrue(xs[0] <= x <= xs[-1] and ys[0] <= y <= ys[-1], f"the cell under ({x}, {y})")
            # Any button toggles; another one than the first makes no double
            # click of the two, whatever the time between them.
            server.press(3)
            time.sleep(CLICK_HOLD)
            server.release(3)
            self.assertTrue(wait_until(lambda: picture()(x, y) == black), f"device pixel ({x}, {y}) back")


class Closing(ProgramTest):

    def test_close_during_a_run_then_stop(self):
        app = self.app
        app.click(RUN)
        self.assertRunning("the run starts")
        app.close_box()
        time.sleep(0.5)
        self.assertIsNone(app.process.poll(), "the program goes on")
        self.assertTrue(app.viewable(), "the window stays")
        self.assertRunning("the run goes on")
        before = app.board()
        app.click(RANDOM)  # and the window is usable
        self.assertIsNotNone(app.wait_changed_board(before))
        app.click(STOP)
        self.assertEqual(app.exit_code(), 0)

    def test_close_idle(self):
        self.app.close_box()
        self.assertEqual(self.app.exit_code(), 0)


class ScaleFactors(ProgramTest):
    """The window at fractional and whole QT_SCALE_FACTORs: it opens showing
    all of its content, with no scroll bar, and presses reach the controls
    and the board up to its last pixels."""

    # 1.75, 2.25 and 2.8: Qt gives an X11 window manager resize increments
    # of 2 or 3 device pixels, to which openbox cuts a window's size (at
    # 2.8 again after each move) unless the size is a whole number of them.
    FACTORS = ("1", "1.1", "1.25", "1.3", "1.5", "1.75", "2", "2.25", "2.5", "2.8")

    def setUp(self):
        pass  # a program for each factor

    def test_whole_window_and_presses(self):
        for factor in self.FACTORS:
            with self.subTest(factor=factor):
                app = self.app = SERVER.launch(EXECUTABLE, env={"QT_SCALE_FACTOR": factor})
                try:
                    self.check_at(float(factor), app)
                finally:
                    app.end()
                self.assertQuiet(app)

    def check_at(self, scale, app):
        # Where the window stays: on X11 a window that does not fit its stored
        # position moves again once the window manager has framed it.
        def settled_origin():
            first = app.origin()
            time.sleep(0.2)
            return first if app.origin() == first else None
        origin = wait_until(settled_origin)
        self.assertIsNotNone(origin, "the window comes to rest")
        left, top = origin
        device = lambda logical: int((logical + 0.5) * scale)  # the device pixel at a logical one's centre
        press = lambda point: app.click_screen(left + device(point[0]), top + device(point[1]))
        content = (round(CLIENT_SIZE[0] * scale), round(CLIENT_SIZE[1] * scale))
        size = wait_until(lambda: (lambda size: size if size and size[0] >= content[0] and size[1] >= content[1]
                                   else None)(app.size()))
        self.assertIsNotNone(size, f"the client area, {app.size()}, holds the content's {content} pixels")

        # The board, all dead: a black square of 500 pixels scaled, whole
        # (a scroll bar would hide its last rows or columns).
        press(DEAD)
        middle = top + device(BOARD_TOP + BOARD_PIXELS // 2)
        side = round(BOARD_PIXELS * scale)

        def black_square():
            row = app.server.grab(left, middle, size[0], 1)
            black = [x for x in range(len(row) // 4) if row[4 * x:4 * x + 3] == b"\0\0\0"]
            if not black or black[-1] - black[0] + 1 != len(black):
                return None
            x = left + black[0] + len(black) // 2
            column = app.server.grab(x, top, 1, size[1])
            rows = [y for y in range(len(column) // 4) if column[4 * y:4 * y + 3] == b"\0\0\0"]
            if not rows or rows[-1] - rows[0] + 1 != len(rows):
                return None
            return left + black[0], top + rows[0], len(black), len(rows)

        board = wait_until(lambda: (lambda b: b if b and abs(b[2] - side) <= 1 and abs(b[3] - side) <= 1
                                    else None)(black_square()))
        self.assertIsNotNone(board, f"a dead board of {side} pixels, not {black_square()}")
        board_left, board_top = board[:2]
        width = height = side

        # Presses on the board's first and last pixels toggle its corner cells.
        cell_centre = lambda cell: (board_left + int((cell[0] * CELL + 2.5) * scale),
                                    board_top + int((cell[1] * CELL + 2.5) * scale))
        app.click_screen(board_left, board_top)
        app.click_screen(board_left + width - 1, board_top + height - 1)
        for cell in ((0, 0), (99, 99)):
            self.assertTrue(wait_until(lambda: app.screen_pixel(*cell_centre(cell)) == (255, 255, 255)),
                            f"cell {cell} toggled on")
        # The two are neighbours across the corner, and die in a Step.
        press(STEP)
        for cell in ((0, 0), (99, 99)):
            self.assertTrue(wait_until(lambda: app.screen_pixel(*cell_centre(cell)) == (0, 0, 0)),
                            f"cell {cell} died")
        press(ALIVE)
        self.assertTrue(wait_until(lambda: app.screen_pixel(*cell_centre((50, 50))) == (255, 255, 255)), "Alive")
        press(RUN)  # a full board dies at once
        self.assertTrue(wait_until(lambda: app.screen_pixel(*cell_centre((50, 50))) == (0, 0, 0)), "Run")
        press(STOP)
        press(CONVERT)  # "a": bits 1, 0, 0, 0, 0, 1, 1
        self.assertTrue(wait_until(lambda: app.screen_pixel(*cell_centre((0, 0))) == (0, 255, 0)), "Convert")
        self.assertEqual(app.screen_pixel(*cell_centre((1, 0))), (255, 0, 0))
        app.close_box()
        self.assertEqual(app.exit_code(), 0)


class CommandLine(ProgramTest):

    STRAY = ["-platform", "bogus", "-style", "windows", "-reverse", "-display", ":99", "--foo",
             "-stylesheet", "x.qss", "-geometry", "10x10", "-title", "x", "-qwindowgeometry", "10x10+0+0"]

    def test_stray_options_change_nothing(self):
        # Wayland lets the compositor alone place the window.
        where = (lambda app: app.origin()) if SERVER.platform == "xcb" else (lambda app: None)
        plain = (self.app.caption(), self.app.size(), where(self.app), self.app.pixel(10, 10))
        self.app.close_box()
        self.assertEqual(self.app.exit_code(), 0)
        app = self.app = self.start(*self.STRAY)
        self.assertEqual((app.caption(), app.size(), where(app), app.pixel(10, 10)), plain)
        app.click(DEAD)
        self.assertBoard(letters_of(board_of_cells([])), message="Dead")
        for x, y in ((15, 16), (516, 515), (16, 15)):
            self.assertNotEqual(app.pixel(x, y), (0, 0, 0), f"pixel ({x}, {y}) lies outside the board")
        if app.reads_texts:
            self.assertEqual(app.read_text(TEXT_BOX), DEFAULT_TEXT)
        app.close_box()
        self.assertEqual(app.exit_code(), 0)


@x11_only("a Wayland compositor places windows itself")
class Placement(unittest.TestCase):
    """Where the window opens on small and scaled screens, each in a server
    of its own: at the stored position (249, 128) when its frame fits the
    screen there, else moved by the least distance that makes it fit."""

    def open_on(self, screen, scale=None):
        server = XServer(screen=screen + "x24", environment={"QT_SCALE_FACTOR": scale} if scale else None)
        self.addCleanup(server.close)
        app = Brevanor(server, EXECUTABLE)
        self.addCleanup(app.end)
        # The window may move once the window manager has framed it: wait
        # until the frame stays where it is.
        last = [None]

        def settled():
            frame = self.frame(server, app)
            steady, last[0] = frame == last[0], frame
            time.sleep(0.1)
            return steady

        self.assertTrue(wait_until(settled), "the frame did not come to rest")
        return last[0]

    @staticmethod
    def frame(server, app):
        """The window manager's frame around the window: left, top, right, bottom (exclusive)."""
        window = app.window
        while True:
            parent = window.query_tree().parent
            if parent == server.root:
                break
            window = parent
        geometry = window.get_geometry()
        position = server.root.translate_coords(window, 0, 0)
        return (position.x, position.y, position.x + geometry.width, position.y + geometry.height)

    def assertFrame(self, frame, screen, expected, slack, what):
        width, height = (int(n) for n in screen.split("x"))
        left, top, right, bottom = frame
        self.assertTrue(0 <= left and 0 <= top and right <= width and bottom <= height,
                        f"{what}: the frame {frame} leaves the {screen} screen")
        for name, seen, wanted in zip(("left", "top", "right", "bottom"), frame, expected):
            if wanted is not None:
                self.assertLessEqual(abs(seen - wanted), slack,
                                     f"{what}: the frame's {name} edge is at {seen}, not {wanted} ({frame})")

    def test_fits_at_the_stored_position(self):
        frame = self.open_on("1366x768")
        self.assertFrame(frame, "1366x768", (249, 128, None, None), 0, "1366 x 768")

    def test_moved_up_on_a_scaled_small_screen(self):
        # At 125 % the window is 645 device pixels high without its frame:
        # from y = 160 its frame would end below the screen.
        frame = self.open_on("1366x768", "1.25")
        self.assertFrame(frame, "1366x768", (311, None, None, 768), 1, "1366 x 768 at 125 %")

    def test_moved_left_and_up_on_a_double_density_screen(self):
        # Qt counts the frame in whole logical pixels: a one-pixel border is
        # one logical pixel, two device pixels, and the frame may stop up to
        # two device pixels short of the edge.
        frame = self.open_on("1920x1080", "2")
        self.assertFrame(frame, "1920x1080", (None, None, 1920, 1080), 2, "1920 x 1080 at 200 %")

    def test_moved_left_and_up_past_a_scale_of_2(self):
        # Past 2, openbox's one-pixel border reads as no logical pixel at
        # all; a logical position lies up to 2.7 device pixels from the next.
        frame = self.open_on("2560x1728", "2.7")
        self.assertFrame(frame, "2560x1728", (None, None, 2560, 1728), 3, "2560 x 1728 at 270 %")


class HelpBox(ProgramTest):
    """F1 shows the help box wherever the focus is, and changes nothing else;
    during a run the box holds the run between two generations, and once it
    is closed the run goes on."""

    def openHelpBox(self, what):
        """Presses F1; returns once the one box that shows holds the
        keyboard. Under X it is captioned "Brevanor" and holds the list of
        keys. On Wayland, where the driver finds no windows, the main
        window's title bar tells: it dims as the box takes the keyboard
        (or the box covers it). A key sent before that would go to the
        window, which the box blocks, and be lost."""
        app = self.app
        if SERVER.platform != "xcb":
            active = app.title_bar()
            SERVER.keys("F1")
            self.assertTrue(wait_until(lambda: app.title_bar() != active), f"{what}: the help box shows")
            return
        SERVER.keys("F1")
        boxes = wait_until(app.dialogs)
        self.assertIsNotNone(boxes, f"{what}: the help box shows")
        self.assertEqual([caption for _, caption in boxes], ["Brevanor"], what)
        geometry = boxes[0][0].get_geometry()
        self.assertGreater(geometry.height, 300, f"{what}: a box with the keys' list, not a one-line message")
        # Keys go to the box once the window manager has given it the focus.
        focused = lambda: SERVER.display.get_input_focus().focus.id == boxes[0][0].id
        self.assertTrue(wait_until(focused), f"{what}: the box takes the keyboard focus")

    def closeHelpBox(self, key):
        """Presses key in the box; returns once the box has closed and, on
        Wayland, the window's title bar is lit again."""
        app = self.app
        dimmed = None if SERVER.platform == "xcb" else app.title_bar()
        SERVER.keys(key)
        if SERVER.platform == "xcb":
            self.assertTrue(wait_until(lambda: not app.dialogs()), f"{key}: the box closes")
        else:
            self.assertTrue(wait_until(lambda: app.title_bar() != dimmed), f"{key}: the box closes")

    @x11_only("the driver reads the texts and captions through X")
    def test_f1_in_the_text_box_and_on_a_button(self):
        app, server = self.app, SERVER
        app.set_text("Hi!")
        before = app.board()
        self.openHelpBox("F1 in the text box")
        self.closeHelpBox("Return")
        self.assertEqual(app.read_text(TEXT_BOX), "Hi!", "F1 typed nothing")
        self.assertEqual(app.board(), before, "the board as it was")
        app.click(DEAD)  # and Dead takes the focus
        self.assertBoard(letters_of(board_of_cells([])), message="Dead")
        self.openHelpBox("F1 on Dead")
        self.closeHelpBox("Escape")
        self.assertEqual(app.count(), 0, "no generation")

    def test_f1_during_a_run_holds_it_until_closed(self):
        app, server = self.app, SERVER
        self.lay_cells(placed(PENTADECATHLON, 40, 50))
        app.focus()
        app.click(RUN)
        self.assertRunning("the run starts")
        self.openHelpBox("F1 during a run")
        if server.platform == "xcb":
            # The box opens over most of the board, and X shows what lay
            # under it until the box has painted: moved aside, it uncovers
            # the whole board, which the window paints again.
            box = app.dialogs()[0][0]
            server.run("xdotool", "windowmove", str(box.id), str(SCREEN[0] - 900), "100")
            board_right = app.origin()[0] + BOARD_LEFT + BOARD_PIXELS
            moved = lambda: -box.translate_coords(server.root, 0, 0).x > board_right
            self.assertTrue(wait_until(moved), "the box moves aside")
            self.assertTrue(wait_until(lambda: "?" not in "".join(app.board())), "the board shows beside the box")

        def still():
            first = app.board()
            time.sleep(0.3)
            return first == app.board()

        self.assertTrue(wait_until(still), "no generation while the box shows")
        held = app.board()
        time.sleep(0.5)
        self.assertEqual(app.board(), held, "the run held")
        # Escape closes the box; it does not reach the window's Stop.
        self.closeHelpBox("Escape")
        self.assertRunning("the run goes on once the box is closed")
        app.click(STOP)


@x11_only("the driver finds the tooltip's window through X")
class CounterToolTip(ProgramTest):
    """The counter box's tooltip gives the count as the box shows it: after
    a run of thousands of generations it is wider than at start, by the
    digits the count gained."""

    def tooltip_width(self):
        """Rests the pointer on the counter box; returns the width of the
        tooltip that shows, once it has come up."""
        app = self.app
        app.move_to(20, 20)  # off the box, so that a new tooltip comes up
        time.sleep(0.5)
        app.move_to(*COUNTER_BOX)
        tips = wait_until(app.dialogs)
        self.assertIsNotNone(tips, "a tooltip shows over the counter box")
        self.assertEqual(len(tips), 1)
        return tips[0][0].get_geometry().width

    def test_tooltip_grows_with_the_count(self):
        app = self.app
        app.focus()
        at_start = self.tooltip_width()
        app.click(RUN)
        self.assertTrue(wait_until(lambda: app.count() >= 10000, timeout=2 * TIMEOUT), "ten thousand generations")
        app.click(STOP)
        count = app.count()
        later = self.tooltip_width()
        digits = len(str(count)) - 1  # more than " 0" had
        self.assertGreater(later, at_start + 3 * digits, f"at {count} the tooltip is {later} wide, at 0 {at_start}")


class SmallScaledScreen(unittest.TestCase):
    """At QT_SCALE_FACTOR 1.5 on a screen of 1366 x 768 pixels the laid-out
    window is 1082 x 774 pixels inside its frame, higher than the screen: it
    opens at the largest size that fits, whole on the screen, and its client
    area scrolls down to the board's last row, where presses still toggle
    cells. In a server of its own, X11 or Wayland as the others."""

    SCREEN = (1366, 768)
    SCALE = 1.5

    def test_opens_within_the_screen_and_scrolls(self):
        server = type(SERVER)(screen="%dx%dx24" % self.SCREEN)
        self.addCleanup(server.close)
        app = server.launch(EXECUTABLE, env={"QT_SCALE_FACTOR": str(self.SCALE)})
        self.addCleanup(app.end)
        width, height = self.SCREEN
        if server.platform == "xcb":
            # Once the window manager has framed it and it has come to rest.
            last = [None]

            def settled():
                frame = Placement.frame(server, app)
                steady, last[0] = frame == last[0], frame
                time.sleep(0.1)
                return steady

            self.assertTrue(wait_until(settled), "the frame comes to rest")
            left, top, right, bottom = last[0]
            self.assertTrue(0 <= left and 0 <= top and right <= width and bottom <= height,
                            f"the frame {last[0]} lies on the {width} x {height} screen")
            self.assertGreaterEqual(bottom - top, height - 3, "as high as the screen allows")
            origin = app.origin()
        else:
            # Qt's title bar and border, scaled; the window found as the one
            # thing on the desktop, once it has been fitted to the screen
            # and stays as it is for half a second.
            last = [None]

            def settled():
                bounds, last[0] = last[0], app._find_window()
                time.sleep(0.5)
                return bounds == last[0] and bounds is not None and app._find_window() == bounds

            self.assertTrue(wait_until(settled), "the window comes to rest")
            app.window = last[0]
            left, top, right, bottom = app.window
            origin = (left + round(app.FRAME[0] * self.SCALE), top + round(app.FRAME[1] * self.SCALE))
        device = lambda point: (origin[0] + int((point[0] + 0.5) * self.SCALE),
                                origin[1] + int((point[1] + 0.5) * self.SCALE))
        app.click_screen(*device(DEAD))
        side = round(BOARD_PIXELS * self.SCALE)
        board_left = origin[0] + round(BOARD_LEFT * self.SCALE)
        middle = board_left + side // 2

        def black_column():
            """The first and last rows of the black run down the board's middle
            column, within the window."""
            column = server.grab(middle, origin[1], 1, bottom - origin[1])
            rows = [origin[1] + y for y in range(len(column) // 4) if column[4 * y:4 * y + 3] == b"\0\0\0"]
            return (rows[0], rows[-1]) if rows and rows[-1] - rows[0] + 1 == len(rows) else None

        shown = wait_until(black_column)
        self.assertIsNotNone(shown, "Dead clears the board")
        board_top = shown[0]
        self.assertGreater(board_top + side - 1, shown[1] + 1, f"the board's foot is out of view at first ({shown})")
        # A live cell in row 10, column 10, to follow the scroll by.
        mark_x = board_left + int(10.5 * CELL * self.SCALE)
        app.click_screen(mark_x, board_top + int(10.5 * CELL * self.SCALE))

        def mark_top():
            column = server.grab(mark_x, origin[1], 1, bottom - origin[1])
            rows = [y for y in range(len(column) // 4) if column[4 * y:4 * y + 3] == b"\xff\xff\xff"]
            return origin[1] + rows[0] if rows else None

        before = wait_until(mark_top)
        self.assertIsNotNone(before, "the marked cell comes alive")
        # The wheel over the board scrolls the client area down to its foot.
        server.move_pointer(middle, board_top + 100)
        for _ in range(3):
            server.press(5)
            server.release(5)
            time.sleep(0.1)
        if server.platform != "xcb":
            app.park_pointer()  # which weston draws over the board
        after = wait_until(lambda: (lambda top: top if top is not None and top < before else None)(mark_top()))
        self.assertIsNotNone(after, "the wheel scrolls the board up")
        time.sleep(0.3)  # to the end of the scroll
        scrolled = before - mark_top()
        foot = board_top + side - 1 - scrolled
        whole = black_column()
        self.assertIsNotNone(whole)
        self.assertLessEqual(abs(whole[1] - foot), 1,
                             f"the board's last row, at {foot} once scrolled by {scrolled}, shows ({whole})")
        self.assertLess(foot, bottom, "within the window")
        # A press on the board's last row toggles its cell. (Not on its last
        # 3 pixels: on Wayland Qt 6.4 takes presses there, at the client
        # area's edge, for its border's; see WindowSize.h.)
        cell = (middle, whole[1] - int(CELL * self.SCALE / 2))
        app.click_screen(*cell)
        self.assertTrue(wait_until(lambda: app.screen_pixel(*cell) == (255, 255, 255)),
                        "the pressed cell of the last row comes alive")
        app.close_box()
        self.assertEqual(app.exit_code(), 0)


def line_cells(start, end):
    """The cells of the straight line from cell start to cell end (either may
    lie off the board) that lie on the board: one per step along the longer
    axis, the cell nearest the exact line, the farther one where it passes
    midway between two."""
    (x0, y0), (x1, y1) = start, end
    dx, dy = x1 - x0, y1 - y0
    steps = max(abs(dx), abs(dy))
    cells = []
    for i in range(steps + 1):
        along_x = abs(dx) >= abs(dy)
        across = abs(dy) if along_x else abs(dx)
        whole, rest = divmod(i * across, steps) if steps else (0, 0)
        offset = whole + (1 if steps and 2 * rest >= steps else 0)
        if along_x:
            x, y = x0 + (i if dx >= 0 else -i), y0 + (offset if dy >= 0 else -offset)
        else:
            x, y = x0 + (offset if dx >= 0 else -offset), y0 + (i if dy >= 0 else -i)
        if 0 <= x < BOARD_SIZE and 0 <= y < BOARD_SIZE:
            cells.append((x, y))
    return cells


class Drawing(ProgramTest):
    """Drags over the board drawn as a fast hand draws them: a press, then
    the pointer jumps a long way at a time, one motion event each, then the
    release. The cells between two positions are drawn too."""

    def drag(self, pixels, button=1):
        """Presses button at the first of pixels (board pixels, off the board
        too), jumps to each of the others, and releases at the last."""
        app = self.app
        app.move_to(BOARD_LEFT + pixels[0][0], BOARD_TOP + pixels[0][1])
        app.server.press(button)
        time.sleep(CLICK_HOLD)
        for x, y in pixels[1:]:
            app.move_to(BOARD_LEFT + x, BOARD_TOP + y)
            time.sleep(MOTION_GAP)
        app.server.release(button)
        time.sleep(CLICK_HOLD)

    @staticmethod
    def centre(cell):
        return (cell[0] * CELL + 2, cell[1] * CELL + 2)

    def drawn(self, path):
        """The cells of the lines along path (cells, off the board too)."""
        return {cell for start, end in zip(path, path[1:]) for cell in line_cells(start, end)} | \
            set(line_cells(path[0], path[0]))

    def test_fast_drag_draws_a_line_without_gaps(self):
        app = self.app
        app.click(DEAD)
        self.assertBoard(letters_of(board_of_cells([])), message="Dead")
        # From a dead cell: live cells, along three long jumps.
        path = [(10, 10), (80, 37), (31, 95), (3, 60)]
        self.drag([self.centre(cell) for cell in path])
        drawn = self.drawn(path)
        self.assertBoard(letters_of(board_of_cells(drawn)), message="a drag from a dead cell")
        # From a live cell, with the right button: the cells it crosses
        # erased, those already dead left so.
        path = [(80, 37), (80, 5), (5, 80)]
        self.drag([self.centre(cell) for cell in path], button=3)
        drawn -= self.drawn(path)
        self.assertBoard(letters_of(board_of_cells(drawn)), message="a drag from a live cell")
        self.assertCounter(" 0", "drawing leaves the counter alone")
        # A click still toggles one cell.
        app.press_board_pixel(*self.centre((50, 50)))
        self.assertBoard(letters_of(board_of_cells(drawn | {(50, 50)})), message="a click after the drags")

    def test_drag_off_the_board_and_back(self):
        app = self.app
        app.click(DEAD)
        self.assertBoard(letters_of(board_of_cells([])), message="Dead")
        # Out past the left edge, out of the window, down, and back in on
        # another row; then out past the bottom and back: the cells the
        # path crosses on the board, nothing along the edges between.
        pixels = [self.centre((40, 30)), (-40, 152), (-40, 402), self.centre((25, 70)), (180, 560),
                  (330, 560), self.centre((70, 90))]
        self.drag(pixels)
        path = [(x // CELL, y // CELL) for x, y in pixels]
        self.assertBoard(letters_of(board_of_cells(self.drawn(path))), message="a drag that leaves the board")


@x11_only("device pixels are read and pressed at X window coordinates")
class DrawingScaled(unittest.TestCase):
    """At a scale of 2 the board's last device column lies in the second half
    of its last logical pixel, so Qt hands a press there to the window beside
    the board, and then the moves and the release too: a drag from there
    still draws and ends."""

    SCALE = 2

    def test_drag_from_the_last_device_column(self):
        app = Brevanor(SERVER, EXECUTABLE, env={"QT_SCALE_FACTOR": str(self.SCALE)})
        self.addCleanup(app.end)
        scale = self.SCALE
        first = BOARD_LEFT * scale  # the board's first device pixel, both ways
        side = BOARD_PIXELS * scale
        cell_pixels = CELL * scale

        def settled_origin():
            origin = app.origin()
            time.sleep(0.2)
            return origin if app.origin() == origin else None

        self.assertIsNotNone(wait_until(settled_origin), "the window comes to rest")

        def live():
            left, top = app.origin()
            data = SERVER.grab(left + first, top + first, side, side)
            at = lambda x, y: data[(y * side + x) * 4:(y * side + x) * 4 + 3]
            return {(x, y) for y in range(BOARD_SIZE) for x in range(BOARD_SIZE)
                    if at(x * cell_pixels + cell_pixels // 2, y * cell_pixels + cell_pixels // 2) != b"\0\0\0"}

        left, top = app.origin()
        app.click_screen(left + int((DEAD[0] + 0.5) * scale), top + int((DEAD[1] + 0.5) * scale))
        self.assertTrue(wait_until(lambda: not live()), "Dead")
        device = lambda cell: (left + first + cell[0] * cell_pixels + cell_pixels // 2,
                               top + first + cell[1] * cell_pixels + cell_pixels // 2)
        SERVER.move_pointer(left + first + side - 1, device((99, 50))[1])
        SERVER.press(1)
        time.sleep(CLICK_HOLD)
        SERVER.move_pointer(*device((60, 50)))
        time.sleep(MOTION_GAP)
        SERVER.move_pointer(*device((60, 80)))
        time.sleep(MOTION_GAP)
        SERVER.release(1)
        expected = set(line_cells((99, 50), (60, 50)) + line_cells((60, 50), (60, 80)))
        shown = wait_until(lambda: (lambda cells: cells if cells == expected else None)(live()))
        self.assertEqual(shown, expected, f"drawn: {sorted(live() ^ expected)} differ")
        # The release ended the drag: a click further on toggles one cell.
        time.sleep(0.5)
        app.click_screen(*device((20, 20)))
        self.assertTrue(wait_until(lambda: live() == expected | {(20, 20)}), "a click after the drag")


class UndoRedo(ProgramTest):
    """Ctrl+Z takes back the last change of the board and Ctrl+Shift+Z or
    Ctrl+Y makes it again: the board read from the screen and, on X11, the
    count in the counter box come back as they were. The text box keeps the
    keys for its own text."""

    def undo(self):
        SERVER.keys("ctrl+z")

    def redo(self, key="ctrl+shift+z"):
        SERVER.keys(key)

    def settled_board(self):
        """The board once it has stopped changing."""
        last = [None]

        def steady():
            board, last[0] = last[0], self.app.board()
            time.sleep(0.2)
            return board == last[0] and rows_of(board) is not None

        self.assertTrue(wait_until(steady), "the board comes to rest")
        return last[0]

    def test_undo_and_redo_after_random_and_a_conversion(self):
        app = self.app
        app.focus()
        start = app.board()
        app.click(STEP)
        stepped = letters_of(life_step(rows_of(start)))
        self.assertBoard(stepped, message="Step")
        app.click(RANDOM)
        random_board = app.wait_changed_board(stepped)
        self.assertIsNotNone(random_board, "Random lays a board")
        self.undo()
        self.assertBoard(stepped, message="Random undone")
        self.assertCounter("1", "the count before Random")
        # The counter box, read-only, leaves the keys to the board.
        self.redo("ctrl+shift+z")
        self.assertBoard(random_board, message="Random redone with Ctrl+Shift+Z")
        self.assertCounter("0", "the count after Random")
        self.undo()
        self.assertBoard(stepped, message="Random undone again")
        self.redo("ctrl+y")
        self.assertBoard(random_board, message="Random redone with Ctrl+Y")

        app.click(CONVERT)
        self.assertBoard(text_pattern(DEFAULT_TEXT), message="the conversion")
        self.undo()
        self.assertBoard(random_board, message="the conversion undone")
        self.redo()
        # Redone as any board is painted whole: in white and black.
        self.assertBoard(letters_of(rows_of(text_pattern(DEFAULT_TEXT))), message="the conversion redone")
        self.assertCounter("0")
        self.undo()
        self.undo()
        self.undo()
        self.assertBoard(start, message="everything undone")
        self.assertCounter("0")
        self.undo()
        time.sleep(0.3)
        self.assertEqual(app.board(), start, "nothing more to undo")

    def test_undo_after_run_and_stop_and_during_a_run(self):
        app = self.app
        # A glider that never meets the oscillator: the board repeats only
        # after 1,200 generations.
        start = self.lay_cells(placed(PENTADECATHLON, 60, 20) + placed(GLIDER, 10, 10))
        app.click(STEP)
        before_run = life_step(start)
        self.assertBoard(letters_of(before_run), message="Step")
        count = self.run_and_stop(before_run, 0.3, counted=1)
        stopped = letters_of(life_steps(before_run, count - 1))
        self.undo()
        self.assertBoard(letters_of(before_run), message="the run undone")
        self.assertCounter("1", "the count Run started from")
        self.redo()
        self.assertBoard(stopped, message="the run redone")
        self.assertCounter(str(count), "the count the run stopped at")

        # Undo during a run stops it and brings back the board it started from.
        app.click(RUN)
        self.assertRunning("the run goes")
        self.undo()
        self.assertEqual(self.settled_board(), stopped, "the second run undone")
        time.sleep(0.3)
        self.assertEqual(app.board(), stopped, "and stopped")
        self.assertCounter(str(count))
        # Redo brings back where it stopped, a generation of the same board.
        self.redo("ctrl+y")
        redone = app.wait_changed_board(stopped)
        self.assertIsNotNone(redone, "the second run redone")
        if app.reads_texts:
            generations = app.count()
            self.assertGreater(generations, count)
            self.assertEqual(redone, letters_of(life_steps(before_run, generations - 1)))
        else:
            self.assertIsNotNone(self.generations_shown(before_run, 1, redone), "a generation of the board")

    @x11_only("the driver pastes through the X clipboard")
    def test_undo_after_a_paste(self):
        app = self.app
        app.click(STEP)
        app.click(STEP)
        before = self.settled_board()
        app.paste(GLIDER_RLE)
        glider = letters_of(rle_board(GLIDER_RLE))
        self.assertBoard(glider, message="the glider pasted")
        self.undo()
        self.assertBoard(before, message="the paste undone")
        self.assertCounter("2")
        self.redo()
        self.assertBoard(glider, message="the paste redone")
        self.assertCounter("0")

    def test_the_text_box_keeps_its_keys(self):
        app = self.app
        start = app.board()
        app.click(DEAD)
        dead = letters_of(board_of_cells([]))
        self.assertBoard(dead, message="Dead")
        app.set_text("xy")
        if app.reads_texts:
            # Ctrl+Y redoes the typing as Ctrl+Shift+Z does, though Qt's text
            # box on X11 takes only the latter for itself.
            SERVER.keys("ctrl+z", "ctrl+y")
            redone_by_y = app.read_text(TEXT_BOX)
            SERVER.keys("ctrl+z")
            self.assertEqual(app.read_text(TEXT_BOX), DEFAULT_TEXT, "Ctrl+Z takes back the typing")
            SERVER.keys("ctrl+shift+z")
            self.assertEqual(redone_by_y, app.read_text(TEXT_BOX), "Ctrl+Y redoes as Ctrl+Shift+Z")
            self.assertNotEqual(redone_by_y, DEFAULT_TEXT, "Ctrl+Y redoes the typing")
        else:
            SERVER.keys("ctrl+z", "ctrl+y", "ctrl+shift+z", "ctrl+z", "ctrl+y")
        time.sleep(0.3)
        self.assertEqual(app.board(), dead, "keys in the text box leave the board alone")
        app.click(STOP)
        self.undo()
        self.assertBoard(start, message="Dead undone from elsewhere")


# ---------------------------------------------------------------------------

class OpenAndSave(ProgramTest):
    """Open (ctrl+o) and Save (ctrl+s) through the file dialog the desktop
    gives (Qt's own here: no portal runs), a path typed into it as a user
    types one; the saved file read back by the program and compared cell
    for cell with the board on the screen; a save that cannot be written."""

    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="files-", dir=SERVER.scratch)

    def screen(self):
        """The whole screen, but for the slider, whose focus frame comes and
        goes with the window's activation."""
        if isinstance(self.app, WaylandBrevanor):
            self.app.park_pointer()
        shot = bytearray(SERVER.grab(0, 0, *SCREEN))
        left, top = self.app.origin()
        x, y, width, height = SLIDER
        for row in range(top + y, top + y + height):
            start = (row * SCREEN[0] + left + x) * 4
            shot[start:start + width * 4] = bytes(width * 4)
        return bytes(shot)

    def dialog_shows(self, before):
        """Whether a dialog of the program shows: on X11 a window of its
        own; on Wayland, where the driver sees no windows, the screen changed."""
        if SERVER.platform == "xcb":
            return bool(self.app.dialogs())
        return self.screen() != before

    def choose(self, key, path, done):
        """Presses key with the focus on the slider (where a stray Return
        does nothing), types path (if any) into the dialog that shows, and presses
        Return until done() holds: Qt's name box may take a first Return to
        close its list of completions."""
        app = self.app
        app.focus_slider()
        before = self.screen()
        mark = app.keyboard_mark()
        SERVER.keys(key)
        self.assertTrue(wait_until(lambda: self.dialog_shows(before)), f"{key}: a file dialog shows")
        # It takes the keyboard, into its name box.
        self.assertTrue(app.wait_dialog_keyboard(mark), f"{key}: the dialog takes the keyboard")
        if path:
            SERVER.type_text(path)
        for attempt in range(3):
            SERVER.keys("Return")
            if wait_until(done, timeout=RETURN_AGAIN if attempt < 2 else TIMEOUT):
                break
        else:
            self.fail(f"{key}: the dialog did not take {path}")
        if SERVER.platform == "xcb":
            self.assertTrue(wait_until(lambda: not app.dialogs()), f"{key}: the dialog closes")

    def saved_board(self, path):
        with open(path) as file:
            text = file.read()
        if not path.endswith(".cells"):
            return rle_board(text)
        lines = text.splitlines()
        self.assertTrue(lines[0].startswith("!Name: "), lines[0])
        rows = lines[1:]
        self.assertEqual(len(rows), BOARD_SIZE)
        self.assertEqual({len(row) for row in rows}, {BOARD_SIZE})
        self.assertLessEqual(set("".join(rows)), set(".O"))
        return board_of_cells([(x, y) for y, row in enumerate(rows) for x, cell in enumerate(row) if cell == "O"])

    def test_saved_files_opened_again_cell_for_cell(self):
        app = self.app
        shown = self.step_shown()
        for name in ("board.rle", "board.cells"):
            path = os.path.join(self.folder, name)
            self.choose("ctrl+s", path, lambda: os.path.exists(path))
            saved = self.saved_board(path)
            if saved != shown:
                self.fail(f"{name} as saved: {describe_difference(letters_of(saved), letters_of(shown))}")
            # The file is there before the dialog has gone from over the board.
            self.assertEqual(wait_until(app.board_rows), shown, f"{name}: a save changes nothing")
            app.click(DEAD)
            self.assertBoard(letters_of(board_of_cells([])), message="Dead")
            self.choose("ctrl+o", path, lambda: app.board_rows() == shown)
            self.assertBoard(letters_of(shown), message=f"{name} opened")
        self.assertEqual(sorted(os.listdir(self.folder)), ["board.cells", "board.rle"])
        # The board opened runs on as the reference has it.
        self.step_and_check(shown, 1)

    def test_save_remembered_after_a_restart(self):
        """Save starts in the folder of the file last saved and proposes its
        name, also in the next run: Return alone saves there again."""
        path = os.path.join(self.folder, "first.rle")
        settings = os.path.join(SERVER.env["XDG_CONFIG_HOME"], "Brevanor", "Brevanor.conf")
        # The file is remembered once it is written: the settings follow it.
        self.choose("ctrl+s", path, lambda: os.path.exists(path) and os.path.exists(settings))
        self.assertTrue(os.path.exists(settings), "the settings file is written")
        self.app.end()
        os.remove(path)
        self.app = app = self.start()
        shown = self.step_shown()
        self.choose("ctrl+s", "", lambda: os.path.exists(path))
        self.assertEqual(rle_board(open(path).read()), shown, "the board saved under the name proposed")
        self.assertEqual(os.listdir(self.folder), ["first.rle"])

    def test_a_save_that_cannot_be_written(self):
        app = self.app
        # A path under a regular file: no folder to write in, even as root.
        blocker = os.path.join(self.folder, "not-a-folder")
        with open(blocker, "w") as file:
            file.write("kept\n")
        path = os.path.join(blocker, "board.rle")
        board = app.board()
        app.focus_slider()
        before = self.screen()
        mark = app.keyboard_mark()
        SERVER.keys("ctrl+s")
        self.assertTrue(wait_until(lambda: self.dialog_shows(before)), "a file dialog shows")
        held = app.wait_dialog_keyboard(mark)
        self.assertTrue(held, "the dialog takes the keyboard")
        SERVER.type_text(path)
        SERVER.keys("Return")
        if SERVER.platform == "xcb":
            def box_only():
                shown = app.dialogs()
                return shown if len(shown) == 1 and shown[0][1] == "Brevanor" else None
            boxes = wait_until(box_only)
            self.assertIsNotNone(boxes, f"one warning box titled Brevanor shows: {app.dialogs()}")
            time.sleep(0.2)
            self.assertEqual(len(app.dialogs()), 1, "one box")
            app.close_dialog(boxes[0][0])
            self.assertTrue(wait_until(lambda: not app.dialogs()), "the box closes")
        else:
            self.assertTrue(app.wait_dialog_keyboard(None, besides=held), "a warning box takes the keyboard")
            self.assertNotEqual(self.screen(), before, "a warning box shows")
            SERVER.keys("Return")  # its OK button
            closed = wait_until(lambda: self.screen() == before)
            self.assertTrue(closed, "the box closes, nothing else shows")
        self.assertEqual(os.listdir(self.folder), ["not-a-folder"], "no file is left")
        with open(blocker) as file:
            self.assertEqual(file.read(), "kept\n")
        self.assertBoard(board, message="the board as it was")


class Gallery(ProgramTest):
    """The pattern gallery (ctrl+g) over the collection in the source tree:
    a pattern chosen by keyboard loads centred, as the reference lays its
    file, and one ctrl+z takes it back. The program's home is a scratch
    folder, so that nothing is written to the real one."""

    PATTERNS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "patterns")

    def setUp(self):
        home = tempfile.mkdtemp(prefix="home-", dir=SERVER.scratch)
        self.app = self.start(env={"HOME": home, "XDG_DATA_HOME": os.path.join(home, "data"),
                                   "XDG_CONFIG_HOME": os.path.join(home, "config")})

    def screen(self):
        if isinstance(self.app, WaylandBrevanor):
            self.app.park_pointer()
        return SERVER.grab(0, 0, *SCREEN)

    def gallery_shows(self, before):
        """Whether the gallery shows: on X11 a window of the program's own
        with its caption; on Wayland, where the driver sees no windows, the
        screen changed."""
        if SERVER.platform == "xcb":
            return [caption for _, caption in self.app.dialogs()] == ["Pattern Gallery"]
        return self.screen() != before

    def test_pattern_chosen_by_keyboard_loads_centred_and_undoes(self):
        app = self.app
        app.focus()
        start = app.board()
        app.click(STEP)
        before = letters_of(life_step(rows_of(start)))
        self.assertBoard(before, message="Step")
        shown = self.screen()
        mark = app.keyboard_mark()
        SERVER.keys("ctrl+g")
        self.assertTrue(wait_until(lambda: self.gallery_shows(shown)), "ctrl+g: the gallery shows")
        # It takes the keyboard, into its find box.
        self.assertTrue(app.wait_dialog_keyboard(mark), "the gallery takes the keyboard")
        # Three patterns hold "glider" in their names; the second, by kind
        # and then name, is the Gosper gun.
        SERVER.type_text("glider")
        SERVER.keys("Down", "Return")
        with open(os.path.join(self.PATTERNS, "guns", "gosper-glider-gun.rle")) as file:
            gun = letters_of(rle_board(file.read()))
        self.assertBoard(gun, message="the Gosper glider gun loaded centred")
        if SERVER.platform == "xcb":
            self.assertTrue(wait_until(lambda: not app.dialogs()), "the gallery closes")
        SERVER.keys("ctrl+z")
        self.assertBoard(before, message="one ctrl+z: the board before the load")
        self.assertCounter("1", "the count before the load")
        # Escape closes the gallery and loads nothing.
        shown = self.screen()
        mark = app.keyboard_mark()
        SERVER.keys("ctrl+g")
        self.assertTrue(wait_until(lambda: self.gallery_shows(shown)), "the gallery shows again")
        self.assertTrue(app.wait_dialog_keyboard(mark), "the gallery takes the keyboard again")
        SERVER.keys("Escape")
        self.assertBoard(before, message="Escape: the gallery closes, the board as it was")
        if SERVER.platform == "xcb":
            self.assertTrue(wait_until(lambda: not app.dialogs()), "the gallery closes")


# ---------------------------------------------------------------------------
# Placing patterns, pictures and animations: files read here with readers of
# the driver's own (PNG with zlib, GIF with its LZW), sharing nothing with
# the program's writers.

def png_pixels(data):
    """A PNG's width, height and pixels as bytes, three (red, green, blue)
    a pixel, row after row; 8-bit RGB and RGBA only, not interlaced."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError("not a PNG file")
    position, packed = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        elif kind == b"IEND":
            break
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise AssertionError(f"a PNG of depth {depth}, colour type {colour_type}, interlace {interlace}")
    step = 3 if colour_type == 2 else 4
    raw = zlib.decompress(packed)
    stride = width * step
    previous = bytearray(stride)
    pixels = bytearray()
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[i] = (line[i] + near[2]) & 0xFF
        previous = line
        if step == 3:
            pixels += line
        else:
            del line[3::4]
            pixels += line
    return width, height, bytes(pixels)


def gif_animation(data):
    """An animated GIF as a viewer shows it: (width, height, frames, delays,
    loops), each frame the screen's palette colours as bytes, three a pixel,
    drawn over the frame before; delays in hundredths of a second; loops the
    NETSCAPE2.0 loop count, or None without one."""
    if data[:6] not in (b"GIF89a", b"GIF87a"):
        raise AssertionError("not a GIF file")
    width, height, flags = struct.unpack("<HHB", data[6:11])
    position = 13
    palette = None
    if flags & 0x80:
        size = 3 << ((flags & 7) + 1)
        palette = data[position:position + size]
        position += size

    def blocks():
        nonlocal position
        out = bytearray()
        while data[position]:
            out += data[position + 1:position + 1 + data[position]]
            position += 1 + data[position]
        position += 1
        return bytes(out)

    canvas = bytearray(width * height * 3)
    frames, delays, loops, delay = [], [], None, None
    while True:
        introducer = data[position]
        position += 1
        if introducer == 0x3B:
            break
        if introducer == 0x21:
            label = data[position]
            position += 1
            if label == 0xF9:
                delay = struct.unpack("<H", data[position + 2:position + 4])[0]
                blocks()
            elif label == 0xFF and data[position:position + 12] == b"\x0bNETSCAPE2.0":
                position += 12
                rest = blocks()
                if rest[:1] == b"\x01":
                    loops = struct.unpack("<H", rest[1:3])[0]
            else:
                blocks()
            continue
        if introducer != 0x2C:
            raise AssertionError(f"a GIF block starting {introducer:#x}")
        left, top, w, h, image_flags = struct.unpack("<HHHHB", data[position:position + 9])
        position += 9
        colours = palette
        if image_flags & 0x80:
            size = 3 << ((image_flags & 7) + 1)
            colours = data[position:position + size]
            position += size
        if image_flags & 0x40:
            raise AssertionError("an interlaced frame")
        minimum = data[position]
        position += 1
        indices = lzw_decode(blocks(), minimum, w * h)
        for y in range(h):
            row = indices[y * w:(y + 1) * w]
            start = ((top + y) * width + left) * 3
            canvas[start:start + w * 3] = b"".join(colours[i * 3:i * 3 + 3] for i in row)
        frames.append(bytes(canvas))
        delays.append(delay)
    return width, height, frames, delays, loops


def lzw_decode(data, minimum, count):
    """The palette indices of a GIF frame's LZW data."""
    clear, end = 1 << minimum, (1 << minimum) + 1
    table = [bytes([i]) for i in range(clear)] + [b"", b""]
    size = minimum + 1
    out = bytearray()
    previous = None
    acc = bits = position = 0
    while len(out) < count:
        while bits < size:
            if position >= len(data):
                return bytes(out)
            acc |= data[position] << bits
            position += 1
            bits += 8
        code = acc & ((1 << size) - 1)
        acc >>= size
        bits -= size
        if code == clear:
            table = table[:end + 1]
            size = minimum + 1
            previous = None
            continue
        if code == end:
            break
        if code < len(table):
            entry = table[code]
            if previous is not None and len(table) < 4096:
                table.append(previous + entry[:1])
        else:
            entry = previous + previous[:1]
            table.append(entry)
        out += entry
        previous = entry
        if len(table) == 1 << size and size < 12:
            size += 1
    return bytes(out[:count])


def picture_of(letters):
    """The pixels (red, green, blue) a board of letters shows, five a cell."""
    rgb = {"W": b"\xff\xff\xff", "B": b"\x00\x00\x00", "L": b"\x00\xff\x00", "R": b"\xff\x00\x00"}
    out = bytearray()
    for line in letters:
        row = b"".join(rgb[letter] * CELL for letter in line)
        out += row * CELL
    return bytes(out)


def first_wrong_pixel(pixels, expected):
    for i in range(0, len(expected), 3):
        if pixels[i:i + 3] != expected[i:i + 3]:
            x, y = (i // 3) % BOARD_PIXELS, (i // 3) // BOARD_PIXELS
            return f"pixel ({x},{y}) of cell ({x // CELL},{y // CELL}) is {pixels[i:i + 3].hex()}, " \
                   f"expected {expected[i:i + 3].hex()}"
    return None


def read_selection_bytes(server, name, target):
    """The bytes that the owner of a selection hands over as target."""
    into = server.atom("BREVANOR_E2E_BYTES")
    server.helper.convert_selection(server.atom(name), server.atom(target), into, X.CurrentTime)
    server.display.flush()

    def answered():
        while server.display.pending_events():
            event = server.display.next_event()
            if event.type == X.SelectionNotify and event.requestor == server.helper:
                return event
        return None

    event = wait_until(answered, interval=0.005)
    if event is None or event.property == X.NONE:
        raise AssertionError(f"the owner of {name} did not hand over {target}")
    value = server.helper.get_full_property(into, X.AnyPropertyType, sizehint=1 << 24)
    server.helper.delete_property(into)
    return bytes(value.value) if value else b""


class PlacingAndPictures(ProgramTest):
    """A pattern held from the clipboard (ctrl+shift+v) placed at a pressed
    cell beside what is there; a PNG saved (ctrl+s) and the picture copied
    (ctrl+shift+c) equal the board read from the screen; an animation saved
    (ctrl+shift+s) decodes to the generations; a cancelled one leaves no
    file."""

    screen = OpenAndSave.screen
    dialog_shows = OpenAndSave.dialog_shows
    choose = OpenAndSave.choose

    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="pictures-", dir=SERVER.scratch)

    def board_pixels(self):
        """The drawing area's pixels as the screen shows them, three a pixel."""
        if isinstance(self.app, WaylandBrevanor):
            self.app.park_pointer()
        left, top = self.app.origin()
        grabbed = SERVER.grab(left + BOARD_LEFT, top + BOARD_TOP, BOARD_PIXELS, BOARD_PIXELS)
        pixels = bytearray(BOARD_PIXELS * BOARD_PIXELS * 3)
        pixels[0::3], pixels[1::3], pixels[2::3] = grabbed[2::4], grabbed[1::4], grabbed[0::4]
        return bytes(pixels)

    def hold_and_place(self, cells, press, keys=()):
        """Holds the clipboard's pattern, presses keys, moves over the board
        and presses the cell press: the preview shows the cells on the way
        and is gone after, and the cells join what was there. Returns the
        board."""
        app = self.app
        before = rows_of(app.board())
        app.focus_slider()
        SERVER.keys("ctrl+shift+v", *keys)
        app.move_to(BOARD_LEFT + press[0] * CELL + 2, BOARD_TOP + press[1] * CELL + 2)
        preview = {(x % BOARD_SIZE, y % BOARD_SIZE) for x, y in cells}

        def previewed():
            board = app.board()
            return {(x, y) for y in range(BOARD_SIZE) for x in range(BOARD_SIZE) if board[y][x] == "?"} == preview

        self.assertTrue(wait_until(previewed), "the preview follows the pointer over the board")
        self.assertEqual(rows_of(tuple(line.replace("?", "B") for line in app.board())), before,
                         "the board under the preview as it was")
        app.press_board_pixel(press[0] * CELL + 2, press[1] * CELL + 2)
        expected = tuple(row | board_of_cells(preview)[y] for y, row in enumerate(before))
        self.assertBoard(letters_of(expected), message="placed beside what is there, the preview gone")
        return expected

    def test_placed_at_a_pressed_cell_beside_what_is_there(self):
        app = self.app
        # The program's own copy of a board that holds a glider and a
        # blinker: the clipboard works within the program on either platform.
        self.lay_cells(placed(GLIDER, 10, 20) + placed(BLINKER, 70, 70))
        app.focus_slider()
        SERVER.keys("ctrl+c")
        time.sleep(0.3)
        before = self.lay_cells(placed(BLINKER, 40, 40))
        # The pattern is the rectangle around the live cells, from the
        # glider to the blinker; its middle goes on the cell pressed.
        width, height = 70 - 10 + 1, 72 - 20 + 1
        at = (45, 40)
        left, top = at[0] - width // 2, at[1] - height // 2
        board = self.hold_and_place(placed(GLIDER, left, top) + placed(BLINKER, left + 60, top + 50), at)
        if SERVER.platform == "xcb":
            # Another program's pattern, turned a quarter turn clockwise (the
            # top row becomes the right column), placed across the corner.
            before = board
            SERVER.set_clipboard(GLIDER_RLE)
            turned = [(2 - y, x) for x, y in GLIDER]
            self.hold_and_place(placed(turned, -1, -1), (0, 0), keys=("r",))
        self.assertCounter(" 0", "placing leaves the counter alone")
        # One step: ctrl+z takes the last placing back whole.
        app.focus_slider()
        SERVER.keys("ctrl+z")
        self.assertBoard(letters_of(before), message="the last placing undone")

    def test_saved_and_copied_pictures_equal_the_screen(self):
        app = self.app
        app.click(CONVERT)
        self.assertBoard(text_pattern(DEFAULT_TEXT), message="the text's first copy in lime and red")
        app.click(STEP)
        if SERVER.platform == "xcb":  # the driver reads the clipboard as an X selection
            shown = self.board_pixels()
            SERVER.set_clipboard(None)
            SERVER.take_selection("CLIPBOARD")
            app.focus_slider()
            SERVER.keys("ctrl+shift+c")
            self.assertTrue(wait_until(lambda: SERVER.selection_owned_by_another("CLIPBOARD")),
                            "the program took the clipboard")
            width, height, pixels = png_pixels(read_selection_bytes(SERVER, "CLIPBOARD", "image/png"))
            self.assertEqual((width, height), (BOARD_PIXELS, BOARD_PIXELS))
            wrong = first_wrong_pixel(pixels, shown)
            self.assertIsNone(wrong, f"the copied picture: {wrong}")
        # What the window shows once the dialog has closed: a dialog over
        # the board repaints it from its cells, in white and black.
        path = os.path.join(self.folder, "board.png")
        self.choose("ctrl+s", path, lambda: os.path.exists(path))
        shown = self.board_pixels()
        with open(path, "rb") as file:
            width, height, pixels = png_pixels(file.read())
        self.assertEqual((width, height), (BOARD_PIXELS, BOARD_PIXELS))
        wrong = first_wrong_pixel(pixels, shown)
        self.assertIsNone(wrong, f"the saved picture: {wrong}")

    def writing_into_folder(self):
        """Whether the program has a file of the folder open: the animation's
        frames are being written (QSaveFile's file may have no name yet)."""
        fds = f"/proc/{self.app.process.pid}/fd"
        for fd in os.listdir(fds):
            try:
                if os.readlink(os.path.join(fds, fd)).startswith(self.folder + "/"):
                    return True
            except OSError:
                pass
        return False

    def start_animation(self, frames, path, started):
        """ctrl+shift+s: frames typed into the first dialog, path into the
        file dialog after it, Return until started() holds."""
        app = self.app
        app.focus_slider()
        before = self.screen()
        mark = app.keyboard_mark()
        SERVER.keys("ctrl+shift+s")
        self.assertTrue(wait_until(lambda: self.dialog_shows(before)), "the number of frames is asked")
        asking = {window.id for window, _ in app.dialogs()} if SERVER.platform == "xcb" else None
        # It takes the keyboard, into its number box.
        held = app.wait_dialog_keyboard(mark)
        self.assertTrue(held, "the dialog takes the keyboard")
        SERVER.keys("ctrl+a")
        SERVER.type_text(str(frames))
        SERVER.keys("Return")
        if SERVER.platform == "xcb":
            self.assertTrue(wait_until(lambda: any(window.id not in asking for window, _ in app.dialogs())),
                            "a file dialog shows")
        else:
            asking = held  # where the first dialog's close button was lit
        self.assertTrue(app.wait_dialog_keyboard(None, besides=asking), "the file dialog takes the keyboard")
        SERVER.type_text(path)
        for attempt in range(3):
            SERVER.keys("Return")
            if wait_until(started, timeout=RETURN_AGAIN if attempt < 2 else TIMEOUT):
                return
        self.fail(f"the dialog did not take {path}")

    def test_animation_frames_are_the_generations(self):
        app = self.app
        start = self.step_shown()
        # A pause of 30 ms: 3 hundredths of a second a frame.
        app.slider_keys("Right", repeat=30)
        path = os.path.join(self.folder, "run.gif")
        self.start_animation(12, path, lambda: os.path.exists(path))
        with open(path, "rb") as file:
            width, height, frames, delays, loops = gif_animation(file.read())
        self.assertEqual((width, height), (BOARD_PIXELS, BOARD_PIXELS))
        self.assertEqual(len(frames), 12)
        self.assertEqual(delays, [3] * 12)
        self.assertEqual(loops, 0, "loops for ever")
        board = start
        for number, frame in enumerate(frames, 1):
            wrong = first_wrong_pixel(frame, picture_of(letters_of(board)))
            self.assertIsNone(wrong, f"frame {number}: {wrong}")
            board = life_step(board)
        self.assertEqual(app.board_rows(), start, "the board as it was")
        self.assertCounter("1", "the counter as it was")
        self.assertEqual(os.listdir(self.folder), ["run.gif"])

    def test_cancelled_animation_leaves_no_file(self):
        app = self.app
        before = app.board()
        path = os.path.join(self.folder, "long.gif")
        self.start_animation(1000, path, self.writing_into_folder)
        # Once the progress dialog has the keyboard, its Cancel.
        if SERVER.platform == "xcb":
            self.assertTrue(wait_until(lambda: [caption for _, caption in app.dialogs()] == ["Brevanor"]),
                            f"a progress dialog shows: {app.dialogs()}")
        time.sleep(0.5)
        SERVER.keys("Escape")
        self.assertTrue(wait_until(lambda: not self.writing_into_folder()), "the writing stops")
        self.assertEqual(os.listdir(self.folder), [], "no file is left")
        if SERVER.platform == "xcb":
            self.assertTrue(wait_until(lambda: not app.dialogs()), f"no box shows: {app.dialogs()}")
        self.assertBoard(before, message="the board as it was")

class CountingResult(unittest.TextTestResult):
    """Counts the tests passed and times each, for the summary."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.passed = 0
        self.times = []

    def startTest(self, test):
        self.started = time.monotonic()
        super().startTest(test)

    def stopTest(self, test):
        super().stopTest(test)
        self.times.append((time.monotonic() - self.started, test.id().split(".", 1)[-1]))

    def addSuccess(self, test):
        super().addSuccess(test)
        self.passed += 1



def print_times(times, stream, count=12):
    """The slowest of times, (seconds, name) pairs."""
    stream.write("Slowest tests:\n")
    for seconds, name in sorted(times, reverse=True)[:count]:
        stream.write(f"  {seconds:6.1f} s  {name}\n")


def screenshot(out):
    app = Brevanor(SERVER, EXECUTABLE)
    try:
        wait_until(lambda: app.board_rows())
        app.click(CONVERT)
        if app.wait_board(text_pattern(DEFAULT_TEXT)) != text_pattern(DEFAULT_TEXT):
            raise RuntimeError("the text conversion did not show")
        SERVER.move_pointer(SCREEN[0] - 1, SCREEN[1] - 1)  # keep the pointer out of the picture
        SERVER.run("import", "-window", hex(app.window.id), out)
    finally:
        app.end()


def first_repetition(rows):
    """The first generation whose board equals an earlier one, and that
    earlier generation, by the reference: (repeat, start)."""
    seen = {}
    generation = 0
    cells = packed(rows)
    while cells not in seen:
        seen[cells] = generation
        cells = packed_step(cells)
        generation += 1
    return generation, seen[cells]


def population(rows):
    return sum(bin(row).count("1") for row in rows)


class StatisticsWindow(ProgramTest):
    """The statistics window: ctrl+i shows and hides it; it is read through
    its fields as the counter box is (click, ctrl+a, the X selection), and
    worked with keys alone (its check box takes the focus when it shows, and
    ctrl+s saves the CSV), since on Wayland the compositor places it where it
    will. Its figures are checked against the board on the screen and the
    reference's generations."""

    CAPTION = "Statistics"
    FIELDS = ("generation", "population", "births", "deaths", "rate", "settled")

    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="statistics-", dir=SERVER.scratch)
        self.statistics = None

    def toggle_statistics(self, showing):
        """ctrl+i in the main window (showing False: in the statistics
        window, which has the focus), until the window shows or hides."""
        app = self.app
        if showing:
            app.focused = False  # Wayland: the focus may have moved with the window
            app.focus()
        if SERVER.platform != "xcb":
            # The statistics window's close button lights as it takes the
            # keyboard; the main window's lights again once it has gone.
            mark = app.keyboard_mark()
            SERVER.keys("ctrl+i")
            if showing:
                self.statistics = app.wait_dialog_keyboard(mark)
                self.assertTrue(self.statistics, "ctrl+i: the statistics window takes the keyboard")
            else:
                self.assertTrue(wait_until(app.title_lit), "ctrl+i: the statistics window hides")
            return
        SERVER.keys("ctrl+i")
        shown = lambda: [window for window, caption in app.dialogs() if caption == self.CAPTION]
        if showing:
            found = wait_until(shown)
            self.assertTrue(found, "ctrl+i: the statistics window shows")
            self.statistics = found[0]
            focused = lambda: SERVER.display.get_input_focus().focus == self.statistics
            self.assertTrue(wait_until(focused), "the statistics window takes the keyboard focus")
        else:
            self.assertTrue(wait_until(lambda: not shown()), "ctrl+i: the statistics window hides")

    def field_point(self, name):
        """The screen point inside a field of the statistics window: the
        fields are the first six white boxes from its top, along a column
        near its right edge."""
        geometry = self.statistics.get_geometry()
        position = SERVER.root.translate_coords(self.statistics, 0, 0)
        x = geometry.width - 20
        column = SERVER.grab(position.x + x, position.y, 1, geometry.height)
        runs, start = [], None
        for y in range(geometry.height + 1):
            white = y < geometry.height and column[4 * y:4 * y + 3] == b"\xff\xff\xff"
            if white and start is None:
                start = y
            elif not white and start is not None:
                runs.append((start, y))
                start = None
        fields = [(top + bottom) // 2 for top, bottom in runs if 10 <= bottom - top <= 40][:len(self.FIELDS)]
        self.assertEqual(len(fields), len(self.FIELDS), f"the fields along x = {x}: {runs}")
        return position.x + x, position.y + fields[self.FIELDS.index(name)]

    def read_field(self, name):
        SERVER.take_selection("PRIMARY")
        self.app.click_screen(*self.field_point(name))
        SERVER.keys("ctrl+a")
        self.assertTrue(wait_until(lambda: SERVER.selection_owned_by_another("PRIMARY")), f"{name}: no text selected")
        return SERVER.read_selection("PRIMARY")

    def save_csv(self, name):
        """ctrl+s in the statistics window, which has the focus, and a path
        typed into the dialog; returns the file's lines."""
        path = os.path.join(self.folder, name)
        SERVER.keys("ctrl+s")
        # The dialog shows and takes the focus, into its name box (on
        # Wayland: a close button lit elsewhere than the statistics window's).
        besides = {self.statistics.id} if SERVER.platform == "xcb" else self.statistics
        self.assertTrue(self.app.wait_dialog_keyboard(None, besides=besides), "the dialog takes the keyboard")
        SERVER.type_text(path)
        for attempt in range(3):
            SERVER.keys("Return")
            if wait_until(lambda: os.path.exists(path), timeout=RETURN_AGAIN if attempt < 2 else TIMEOUT):
                break
        else:
            self.fail(f"the dialog did not save {path}")
        # Saved whole or not at all: once it is there, it is complete.
        with open(path) as file:
            return file.read().splitlines()

    def assertCsvReplays(self, lines, start, generations):
        """The CSV: a header, then generations 0 to generations of start,
        each with its population and the cells born and died to reach it."""
        self.assertEqual(lines[0], "generation,population,births,deaths")
        self.assertEqual(len(lines), generations + 2, "one line a generation, from the start board")
        board = start
        for generation in range(generations + 1):
            births = deaths = 0
            if generation:
                after = life_step(board)
                births = population(tuple(a & ~b for a, b in zip(after, board)))
                deaths = population(tuple(b & ~a for a, b in zip(after, board)))
                board = after
            expected = f"{generation},{population(board)},{births},{deaths}"
            if lines[generation + 1] != expected:
                self.fail(f"line {generation + 1}: {lines[generation + 1]!r}, the replay gives {expected!r}")

    def test_opened_during_a_run_shows_the_board_population(self):
        app = self.app
        app.click(RUN)
        self.toggle_statistics(True)
        if not app.reads_texts:
            # It answers keys during the run, and the run goes on.
            self.toggle_statistics(False)
            self.assertRunning("the run goes on")
            app.click(STOP)
            app.read_text(COUNTER_BOX)  # skips here: Wayland's texts cannot be read
        first = int(self.read_field("generation"))
        self.assertTrue(wait_until(lambda: int(self.read_field("generation")) > first + 10),
                        "the window follows the run")
        app.click(STOP)
        count = app.count()
        time.sleep(0.3)
        board = app.board_rows()
        self.assertIsNotNone(board, "the board reads as live and dead cells")
        self.assertEqual(self.read_field("generation"), str(count))
        self.assertEqual(int(self.read_field("population")), population(board), "the population of the board shown")
        self.assertEqual(self.read_field("rate"), "-", "no rate once stopped")
        # A press shows at once, as a new series.
        x, y = next((x, y) for y in range(BOARD_SIZE) for x in range(BOARD_SIZE) if not (board[y] >> x) & 1)
        app.press_board_pixel(x * CELL + 2, y * CELL + 2)
        self.assertTrue(wait_until(lambda: self.read_field("population") == str(population(board) + 1)),
                        "a press shows in the population")
        self.assertEqual(self.read_field("births"), "-")

    def test_stop_when_settled_on_a_soup(self):
        app = self.app
        start = app.board_rows()
        self.assertIsNotNone(start, "the board reads as live and dead cells")
        repeat, cycle = first_repetition(start)
        self.toggle_statistics(True)
        SERVER.keys("space")  # the check box, which has the focus
        self.toggle_statistics(False)
        app.click(RUN)
        expected = letters_of(life_steps(start, repeat))
        self.assertBoard(expected, timeout=4 * TIMEOUT, message=f"the board at generation {repeat}")
        time.sleep(0.5)
        self.assertEqual(app.board(), expected, f"the run stopped at generation {repeat}")
        self.assertCounter(str(repeat), "the counter shows the generation it stopped at")
        self.toggle_statistics(True)
        lines = self.save_csv("soup.csv")
        self.assertCsvReplays(lines, start, repeat)
        if app.reads_texts:
            period = repeat - cycle
            settled = self.read_field("settled")
            if population(life_steps(start, cycle)) == 0:
                self.assertEqual(settled, f"Died out at generation {cycle}")
            elif period == 1:
                self.assertEqual(settled, f"Still from generation {cycle}")
            else:
                self.assertEqual(settled, f"Period {period} from generation {cycle}")

    def test_csv_of_a_run_matches_its_replay(self):
        app = self.app
        start = app.board_rows()
        self.assertIsNotNone(start, "the board reads as live and dead cells")
        self.toggle_statistics(True)
        self.toggle_statistics(False)
        app.click(RUN)
        time.sleep(0.3)
        app.click(STOP)
        time.sleep(0.3)
        board = app.board_rows()
        self.toggle_statistics(True)
        lines = self.save_csv("run.csv")
        generations = len(lines) - 2
        self.assertGreater(generations, 1, "the run computed generations")
        self.assertEqual(board, life_steps(start, generations), "the CSV ends at the board shown")
        self.assertCsvReplays(lines, start, generations)
        self.assertCounter(str(generations))


class MenuButton(ProgramTest):
    """The menu button below the Control group opens the window's menu
    beneath it; its entries, chosen from the keyboard as a user does, do what
    their keys do. The menu is read back by where it shows, how many rows it
    has room for, and what its entries open."""

    BUTTON = centre(536, 361, 28, 25)
    # A patch of the window the menu covers, clear of the pointer on the
    # button, which weston draws into the picture.
    PATCH = (600, 400, 40, 20)

    def patch(self):
        left, top = self.app.origin()
        return SERVER.grab(left + self.PATCH[0], top + self.PATCH[1], *self.PATCH[2:])

    def open_menu(self):
        """Clicks the button; returns once the menu covers the patch below it."""
        app = self.app
        app.focus()
        uncovered = self.patch()
        app.click(self.BUTTON)
        self.assertTrue(wait_until(lambda: self.patch() != uncovered), "the menu opens below the button")
        return uncovered

    def choose(self, *keys):
        """Opens the menu and chooses an entry with keys, then Return; returns
        once the menu has gone (for an entry that opens no window)."""
        uncovered = self.open_menu()
        SERVER.keys(*keys, "Return")
        self.assertTrue(wait_until(lambda: self.patch() == uncovered), "the menu closes")

    @x11_only("the driver finds the menu's window and the boxes' captions through X")
    def test_menu_opens_below_the_button_with_every_entry(self):
        app = self.app
        before = {window.id for window, _ in app.dialogs()}
        self.open_menu()
        menus = [window for window, _ in app.dialogs() if window.id not in before]
        self.assertEqual(len(menus), 1, "one menu shows")
        menu = menus[0].get_geometry()
        at = menus[0].translate_coords(SERVER.root, 0, 0)
        left, top = app.origin()
        self.assertTrue(abs(-at.x - (left + 536)) <= 4 and abs(-at.y - (top + 386)) <= 4,
                        f"the menu hangs from the button: at {-at.x - left}, {-at.y - top}")
        # 13 entries and 4 headings, each at least a line of text high.
        self.assertGreaterEqual(menu.height, 17 * 15, "room for every entry")
        SERVER.keys("Escape")
        self.assertTrue(wait_until(lambda: not [w for w, _ in app.dialogs() if w.id not in before]), "Escape closes it")
        for keys, caption in ((("Up",), "About Brevanor"), (("Up", "Up"), "Brevanor")):
            self.open_menu()
            SERVER.keys(*keys, "Return")
            # The menu goes, the box comes (over the patch, maybe).
            boxes = wait_until(lambda: [(w, c) for w, c in app.dialogs() if c == caption])
            self.assertTrue(boxes, f"the entry {len(keys)} from the end opens {caption}")
            self.assertGreater(boxes[0][0].get_geometry().height, 100, "a box with a text, not the menu")
            focused = lambda: SERVER.display.get_input_focus().focus.id == boxes[0][0].id
            self.assertTrue(wait_until(focused), "the box takes the keyboard focus")
            SERVER.keys("Return")
            self.assertTrue(wait_until(lambda: not app.dialogs()), "the box closes")

    def test_undo_from_the_menu(self):
        app = self.app
        random_board = app.board()
        app.click(DEAD)
        dead = letters_of(board_of_cells([]))
        self.assertBoard(dead, message="Dead")
        # File's four entries, then Edit's first: Undo.
        self.choose("Down", "Down", "Down", "Down", "Down")
        self.assertBoard(random_board, message="Undo from the menu brings back the random board")
        if app.reads_texts:
            self.assertCounter("0")


@x11_only("the driver reads windows' places and the focus through X")
class StatisticsWindowBeside(ProgramTest):
    """The statistics window shows clear of the main window, and a box that
    the main window opens gives the keyboard back to it when it closes, not
    to the statistics window."""

    CAPTION = StatisticsWindow.CAPTION
    toggle_statistics = StatisticsWindow.toggle_statistics

    def setUp(self):
        super().setUp()
        self.statistics = None

    def frame(self, window):
        """The window's frame on the screen: left, top, right, bottom."""
        position = SERVER.root.translate_coords(window, 0, 0)
        geometry = window.get_geometry()
        extents = window.get_full_property(SERVER.atom("_NET_FRAME_EXTENTS"), X.AnyPropertyType)
        left, right, top, bottom = extents.value if extents else (0, 0, 0, 0)
        return (position.x - left, position.y - top, position.x + geometry.width + right,
                position.y + geometry.height + bottom)

    def assertClear(self, what):
        main, tool = self.frame(self.app.window), self.frame(self.statistics)
        overlap = main[0] < tool[2] and tool[0] < main[2] and main[1] < tool[3] and tool[1] < main[3]
        self.assertFalse(overlap, f"{what}: the statistics window {tool} over the main window {main}")

    def test_shown_clear_of_the_main_window(self):
        self.toggle_statistics(True)
        self.assertClear("ctrl+i")

    def test_shown_again_clear_of_the_moved_main_window(self):
        """ctrl+i twice after the main window has moved onto the statistics
        window's place: shown beside where the main window is now."""
        self.toggle_statistics(True)
        tool = self.frame(self.statistics)
        self.toggle_statistics(False)
        SERVER.run("xdotool", "windowmove", str(self.app.window.id), str(tool[0]), str(tool[1]))
        self.assertTrue(wait_until(lambda: self.frame(self.app.window)[0] >= tool[0] - 50), "the main window moves")
        self.app.focused = False
        self.toggle_statistics(True)
        self.assertClear("ctrl+i twice")

    def focus_back_after(self, key, caption, close):
        app = self.app
        self.toggle_statistics(True)
        app.focus()
        SERVER.keys(key)
        boxes = wait_until(lambda: [window for window, name in app.dialogs() if name == caption])
        self.assertTrue(boxes, f"{key}: {caption} shows")
        self.assertTrue(wait_until(lambda: SERVER.display.get_input_focus().focus.id == boxes[0].id),
                        f"{caption} takes the keyboard focus")
        SERVER.keys(close)
        self.assertTrue(wait_until(lambda: not [name for _, name in app.dialogs() if name == caption]),
                        f"{close}: {caption} closes")
        focused = lambda: SERVER.display.get_input_focus().focus == app.window
        self.assertTrue(wait_until(focused), f"after {caption}, the main window has the keyboard focus")

    def test_help_box_gives_the_focus_back(self):
        self.focus_back_after("F1", "Brevanor", "Escape")

    def test_open_dialog_gives_the_focus_back(self):
        self.focus_back_after("ctrl+o", "Open Pattern", "Escape")


class CensusTable(ProgramTest):
    """The statistics window's census table on a board laid by clicking:
    reached with keys from the check box that takes the focus, its rows
    copied with ctrl+c and read from the CLIPBOARD, which only the X server
    lets the driver read."""

    # A block across the corner, another in the open, a blinker, a glider
    # and a beehive.
    CELLS = [(99, 99), (0, 99), (99, 0), (0, 0), (10, 10), (11, 10), (10, 11), (11, 11),
             (50, 50), (50, 51), (50, 52)] + [(80 + x, 20 + y) for x, y in GLIDER] + \
            [(31, 70), (32, 70), (30, 71), (33, 71), (31, 72), (32, 72)]
    TEXT = ("Name\tapgcode\tCount\tCells\n"
            "block\txs4_33\t2\t8\n"
            "blinker\txp2_7\t1\t3\n"
            "glider\txq4_153\t1\t5\n"
            "beehive\txs6_696\t1\t6\n")

    def setUp(self):
        if SERVER.platform != "xcb":
            self.skipTest("the driver reads the clipboard through the X server")
        super().setUp()

    def copied_table(self):
        """ctrl+i, tab past the check box and the save button into the
        table, ctrl+c there: the text the program then hands over."""
        app = self.app
        app.focused = False
        app.focus()
        SERVER.keys("ctrl+i")
        shown = lambda: [window for window, caption in app.dialogs() if caption == "Statistics"]
        found = wait_until(shown)
        self.assertTrue(found, "ctrl+i: the statistics window shows")
        focused = lambda: SERVER.display.get_input_focus().focus == found[0]
        self.assertTrue(wait_until(focused), "the statistics window takes the keyboard focus")
        SERVER.keys("Tab", "Tab")
        SERVER.take_selection("CLIPBOARD")
        SERVER.keys("ctrl+c")
        self.assertTrue(wait_until(lambda: SERVER.selection_owned_by_another("CLIPBOARD")),
                        "ctrl+c in the table takes the clipboard")
        text = SERVER.read_selection("CLIPBOARD")
        SERVER.keys("ctrl+i")
        self.assertTrue(wait_until(lambda: not shown()), "ctrl+i: the statistics window hides")
        return text

    def test_copied_rows_of_a_drawn_board(self):
        self.lay_cells(self.CELLS)
        self.assertEqual(self.copied_table(), self.TEXT)
        # After a run, the census of the board it stopped on: its objects
        # hold every live cell shown, whatever the glider has met.
        before = self.app.board()
        self.app.click(RUN)
        self.assertIsNotNone(self.app.wait_changed_board(before), "the run changes the board")
        self.app.click(STOP)
        # Stopped once two reads a few frames apart agree.
        last = [self.app.board()]

        def stopped():
            time.sleep(0.05)
            board = self.app.board()
            same, last[0] = board == last[0], board
            return same

        self.assertTrue(wait_until(stopped), "Stop ends the run")
        board = self.app.board_rows()
        self.assertIsNotNone(board, "the board reads as live and dead cells")
        rows = self.copied_table().splitlines()
        self.assertEqual(rows[0], "Name\tapgcode\tCount\tCells")
        self.assertEqual(sum(int(row.split("\t")[3]) for row in rows[1:]), population(board),
                         f"the census holds the board's cells: {rows}")


def rule_step(rows, born, survives):
    """One generation of the totalistic rule B<born>/S<survives> on the
    torus, cell by cell."""
    alive = lambda x, y: (rows[y % BOARD_SIZE] >> (x % BOARD_SIZE)) & 1
    result = []
    for y in range(BOARD_SIZE):
        row = 0
        for x in range(BOARD_SIZE):
            count = sum(alive(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy)
            if count in (survives if alive(x, y) else born):
                row |= 1 << x
        result.append(row)
    return tuple(result)


HIGHLIFE_REPLICATOR_RLE = "#N Replicator\nx = 5, y = 5, rule = B36/S23\n2b3o$bo2bo$o3bo$o2bo$3o!\n"
SEEDS_SHIP = [(1, 0), (2, 0), (3, 1), (0, 2)]  # one cell up each generation


class OtherRules(ProgramTest):
    """Patterns that bring their rule and run under it, the rule written
    into a copy, one undo back to the board and rule before, and the rule
    dialog on ctrl+r."""

    @x11_only("the driver serves and reads the clipboard through X")
    def test_a_pasted_pattern_runs_under_its_rule_and_one_undo_brings_life_back(self):
        app = self.app
        before = letters_of(self.step_shown())
        app.paste(HIGHLIFE_REPLICATOR_RLE)
        board = rle_board(HIGHLIFE_REPLICATOR_RLE)
        self.assertBoard(letters_of(board), message="the replicator pasted")
        for generation in range(1, 13):
            board = rule_step(board, {3, 6}, {2, 3})
            app.click(STEP)
            self.assertBoard(letters_of(board), message=f"HighLife generation {generation}")
        copied = app.copy()
        self.assertEqual(copied.splitlines()[0], "x = 100, y = 100, rule = B36/S23:T100,100")
        self.assertEqual(rle_board(copied), board, "the copy holds the board")
        # Twelve Steps and the paste undone: the board and Life's rule again.
        app.focus_slider()
        for _ in range(13):
            SERVER.keys("ctrl+z")
        self.assertBoard(before, message="the board before the paste")
        app.click(STEP)
        self.assertBoard(letters_of(life_step(rows_of(before))), message="a step under Life again")

    def test_ctrl_r_chooses_the_rule(self):
        app = self.app
        board = self.lay_cells(placed(SEEDS_SHIP, 48, 48))
        app.focus()
        app.click(COUNTER_BOX)
        if SERVER.platform == "xcb":
            SERVER.keys("ctrl+r")
            dialogs = wait_until(app.dialogs)
            self.assertIsNotNone(dialogs, "ctrl+r shows the rule dialog")
            self.assertEqual([caption for _, caption in dialogs], ["Rule"])
            focused = lambda: SERVER.display.get_input_focus().focus.id == dialogs[0][0].id
            self.assertTrue(wait_until(focused), "the dialog takes the keyboard focus")
        else:
            active = app.title_bar()
            SERVER.keys("ctrl+r")
            self.assertTrue(wait_until(lambda: app.title_bar() != active), "ctrl+r shows the rule dialog")
        SERVER.keys("ctrl+a")
        SERVER.type_text("B2/S")
        SERVER.keys("Return")
        if SERVER.platform == "xcb":
            self.assertTrue(wait_until(lambda: not app.dialogs()), "Return takes the rule")
        else:
            self.assertTrue(wait_until(lambda: app.title_bar() == active), "Return takes the rule")
        self.assertEqual(app.board(), letters_of(board), "the board stays")
        for generation in range(1, 4):
            board = rule_step(board, {2}, set())
            app.click(STEP)
            self.assertBoard(letters_of(board), message=f"Seeds generation {generation}")
        self.assertEqual(board, board_of_cells(placed(SEEDS_SHIP, 48, 45)), "the ship moved up three cells")


BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def map_rule(outcomes):
    """The MAP rule whose configuration n (the 3 x 3 cells row by row from
    the top left, weights 256 down to 1) gives outcomes[n]: bit n of the
    string, six bits a base64 character, the first bit highest."""
    bits = [1 if outcome else 0 for outcome in outcomes] + [0] * 4
    return "MAP" + "".join(BASE64[int("".join(map(str, bits[at:at + 6])), 2)] for at in range(0, 516, 6))


def map_step(rows, outcomes):
    """One generation of a MAP rule on the torus, cell by cell."""
    alive = lambda x, y: (rows[y % BOARD_SIZE] >> (x % BOARD_SIZE)) & 1
    result = []
    for y in range(BOARD_SIZE):
        row = 0
        for x in range(BOARD_SIZE):
            configuration = 0
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    configuration = configuration * 2 + alive(x + dx, y + dy)
            if outcomes[configuration]:
                row |= 1 << x
        result.append(row)
    return tuple(result)


class MapRules(ProgramTest):
    """Rules that tell directions apart, in LifeViewer's MAP notation: a
    pattern pasted with one runs under it and is copied with it, and one
    typed into the rule dialog is taken."""

    @x11_only("the driver serves and reads the clipboard through X")
    def test_a_pasted_map_pattern_runs_under_its_rule(self):
        app = self.app
        rng = random.Random(2026)
        outcomes = [rng.random() < 0.4 for _ in range(512)]
        outcomes[0] = False
        rule = map_rule(outcomes)
        text = f"x = 3, y = 3, rule = {rule}\nb2o$2o$bo!\n"
        app.paste(text)
        board = rle_board(text)
        self.assertBoard(letters_of(board), message="the pattern pasted")
        for generation in range(1, 6):
            board = map_step(board, outcomes)
            app.click(STEP)
            self.assertBoard(letters_of(board), message=f"generation {generation} of {rule}")
        copied = app.copy()
        self.assertEqual(copied.splitlines()[0], f"x = 100, y = 100, rule = {rule}:T100,100")
        self.assertEqual(rle_board(copied), board, "the copy holds the board")

    def test_a_map_rule_typed_into_the_rule_dialog_is_taken(self):
        app = self.app
        outcomes = [False] * 512
        outcomes[128] = True  # born of a north neighbour alone
        board = self.lay_cells(placed([(0, 0), (2, 0)], 48, 48))
        app.focus()
        app.click(COUNTER_BOX)
        active = app.title_bar() if SERVER.platform != "xcb" else None
        SERVER.keys("ctrl+r")
        if SERVER.platform == "xcb":
            self.assertIsNotNone(wait_until(app.dialogs), "ctrl+r shows the rule dialog")
        else:
            self.assertTrue(wait_until(lambda: app.title_bar() != active), "ctrl+r shows the rule dialog")
        SERVER.keys("ctrl+a")
        SERVER.type_text(map_rule(outcomes))
        SERVER.keys("Return")
        if SERVER.platform == "xcb":
            self.assertTrue(wait_until(lambda: not app.dialogs()), "Return takes the rule")
        else:
            self.assertTrue(wait_until(lambda: app.title_bar() == active), "Return takes the rule")
        for generation in range(1, 4):
            board = map_step(board, outcomes)
            app.click(STEP)
            self.assertBoard(letters_of(board), message=f"generation {generation}")
        self.assertEqual(board, board_of_cells(placed([(0, 0), (2, 0)], 48, 51)), "the cells moved down three")

# Tests that take longest, started first so that no worker is left alone
# with one of them at the end.
SLOW_FIRST = ("ScaleFactors", "SmallScaledScreen", "Slider", "Placement", "StatisticsWindow", "CounterToolTip")


def test_names(suite):
    """The names (Class.test_method) of the tests in suite, in order."""
    names = []
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            names += test_names(item)
        else:
            names.append(item.id().split(".", 1)[-1])
    return names


def run_names(names, stream):
    """Runs the named tests here, against SERVER; returns the result."""
    suite = unittest.TestLoader().loadTestsFromNames(names, sys.modules[__name__])
    result = CountingResult(unittest.runner._WritelnDecorator(stream), True, 2)
    suite.run(result)
    result.printErrors()
    return result


def serve_tests():
    """A worker: runs each test named on a line of standard input in its
    own server, and answers each with one line of JSON on standard output."""
    for line in iter(sys.stdin.readline, ""):
        output = io.StringIO()
        result = run_names([line.strip()], output)
        failed = len(result.failures) + len(result.errors) + len(result.unexpectedSuccesses)
        print(json.dumps({"passed": result.passed, "failed": failed, "output": output.getvalue(),
                          "times": result.times}), flush=True)


# What Qt 6.4's Wayland client prints when two of its threads release the
# same proxy, a race in Qt itself, seen in about one run of the Wayland
# suite in twenty under the sanitizers.
QT_WAYLAND_RACE = "wl_proxy_unref: Assertion `proxy->refcount > 0' failed"


def run_in_workers(jobs, platform, names):
    """Runs the named tests in jobs workers at once, each with a server of
    its own (the tests are independent of each other: each starts its own
    program), handing the next test to whichever worker is free. Returns
    (passed, failed, times)."""
    command = [sys.executable, os.path.abspath(__file__), EXECUTABLE, "--platform", platform, "--worker"]
    pending = sorted(names, key=lambda name: name.split(".")[0] not in SLOW_FIRST)
    passed, failed, times = 0, 0, []
    running = {}  # worker -> the test it runs
    retried = set()

    def hand_out(worker):
        if pending:
            running[worker] = pending.pop(0)
            worker.stdin.write(running[worker] + "\n")
            worker.stdin.flush()
        else:
            worker.stdin.close()
            worker.wait()

    def start_worker():
        worker = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                  preexec_fn=_die_with_parent)
        hand_out(worker)

    for _ in range(min(jobs, len(pending))):
        start_worker()
    while running:
        ready = select.select([worker.stdout for worker in running], [], [])[0]
        for worker in [worker for worker in running if worker.stdout in ready]:
            name = running.pop(worker)
            line = worker.stdout.readline()
            if not line:
                failed += 1
                print(f"{name} ... the worker ended with {worker.wait()}", flush=True)
                if pending:
                    start_worker()
                continue
            answer = json.loads(line)
            sys.stdout.write(answer["output"])
            sys.stdout.flush()
            if answer["failed"] and QT_WAYLAND_RACE in answer["output"] and name not in retried:
                # Not the program's fault, and no workaround in it: run the
                # test once more, saying so.
                retried.add(name)
                pending.insert(0, name)
                print(f"{name}: Qt's Wayland client aborted in its known race (qtwayland change 445585,"
                      " fixed after Qt 6.4); run again once", flush=True)
                hand_out(worker)
                continue
            passed += answer["passed"]
            failed += answer["failed"]
            times += [tuple(entry) for entry in answer["times"]]
            hand_out(worker)
    return passed, failed, times


def main():
    global EXECUTABLE, SERVER
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    EXECUTABLE = os.path.abspath(sys.argv[1])
    rest = sys.argv[2:]
    platform = "xcb"
    if rest[:1] == ["--platform"]:
        platform, rest = rest[1], rest[2:]
    jobs = int(os.environ.get("BREVANOR_E2E_JOBS", "3"))
    if rest[:1] == ["--jobs"]:
        jobs, rest = int(rest[1]), rest[2:]
    if rest[:1] not in (["--worker"], ["--screenshot"]) and jobs > 1:
        loader = unittest.TestLoader()
        names = test_names(loader.loadTestsFromNames(rest, sys.modules[__name__]) if rest else
                           loader.loadTestsFromModule(sys.modules[__name__]))
        started = time.monotonic()
        passed, failed, times = run_in_workers(jobs, platform, names)
        print(f"Ran {len(names)} tests in {time.monotonic() - started:.1f} s, {jobs} at a time", file=sys.stderr)
        print_times(times, sys.stderr)
        print(f"{passed} passed, {failed} failed")
        return 0 if failed == 0 and passed > 0 else 1
    SERVER = {"xcb": XServer, "wayland": WaylandServer}[platform]()
    try:
        if rest[:1] == ["--screenshot"]:
            screenshot(os.path.abspath(rest[1]))
            return 0
        if rest[:1] == ["--worker"]:
            serve_tests()
            return 0
        loader = unittest.TestLoader()
        suite = loader.loadTestsFromNames(rest, sys.modules[__name__]) if rest else \
            loader.loadTestsFromModule(sys.modules[__name__])
        result = unittest.TextTestRunner(verbosity=2, resultclass=CountingResult).run(suite)
        print_times(result.times, sys.stderr)
        failed = len(result.failures) + len(result.errors) + len(result.unexpectedSuccesses)
        print(f"{result.passed} passed, {failed} failed")
        return 0 if failed == 0 and result.testsRun > 0 else 1
    finally:
        SERVER.close()


def interrupt(*_):
    # unittest records most exceptions and goes on; it lets this one through.
    raise KeyboardInterrupt


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, interrupt)
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        print("interrupted", file=sys.stderr)
        sys.exit(1)
