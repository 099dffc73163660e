"""Starting a private Xvfb server for the window checks: the server picks a
free display number and reports it on a pipe, so checks running at once
never collide."""

import os
import subprocess
import time


def start_xvfb(screen="1024x768x24", timeout=20, more_screens=()):
    """Starts Xvfb with one screen of the given size and depth (and further
    X screens 1, 2... of the sizes in more_screens). Returns the server
    process and its display name (":N"), or raises RuntimeError when the
    server reported no display within the timeout."""
    read, write = os.pipe()
    screens = ["-screen", "0", screen]
    for number, size in enumerate(more_screens, start=1):
        screens += ["-screen", str(number), size]
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write)] + screens + ["-nolisten", "tcp"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    deadline = time.time() + timeout
    while not number.endswith(b"\n") and time.time() < deadline:
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number.decode().strip()


def close_window(display, window):
    """What a window manager's close button sends to a window:
    WM_DELETE_WINDOW, through libX11 (no tool here sends it). Raises
    RuntimeError when the display cannot be opened."""
    import ctypes
    import ctypes.util

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError("cannot open " + display + " to send the close message")
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = int(window)
    event.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(connection, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(connection)
    x11.XCloseDisplay(connection)


# kelmo-office's pad shell shows the browser in a popover from the detail
# pane's Open button: the button's point, and a browser point the phone's
# screen layout gives moved to where the popover shows it.
PAD_OPEN_BUTTON = (34, 22)


def browser_point(idiom, point):
    return (point[0], point[1] + 10) if idiom == "pad" else point


class _XImage:
    """ctypes views of libX11's XImage, for root_rgb."""
    _type = None

    @classmethod
    def type(cls):
        import ctypes
        if cls._type is None:
            class XImage(ctypes.Structure):
                _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                            ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                            ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                            ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                            ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                            ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]
            cls._type = XImage
        return cls._type


class _RootCapture:
    """One connection to a display for a run of captures of its root
    window, through libX11: a fresh connection for each capture cost the
    server several times the capture itself. Usable (ok) only where the
    screen is 24-bit TrueColor in 32-bit pixels and numpy is present."""

    def __init__(self, display):
        import ctypes
        import ctypes.util
        self.ctypes = ctypes
        self.connection = None
        try:
            import numpy
        except ImportError:
            return
        self.numpy = numpy
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
        x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XGetImage.restype = ctypes.POINTER(_XImage.type())
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.connection = x11.XOpenDisplay(display.encode())
        if self.connection:
            screen = x11.XDefaultScreen(self.connection)
            self.width, self.height = x11.XDisplayWidth(self.connection, screen), x11.XDisplayHeight(
                self.connection, screen)
            self.root = x11.XDefaultRootWindow(self.connection)

    def pixels(self):
        """The root window as a height x width array of 32-bit pixels (blue,
        green, red, then the byte the server ignores), or None."""
        if not self.connection:
            return None
        image = self.x11.XGetImage(self.connection, self.root, 0, 0, self.width, self.height, 0xFFFFFFFF,
                                   2)  # AllPlanes, ZPixmap
        if not image:
            return None
        try:
            i = image.contents
            if not (i.bits_per_pixel == 32 and i.byte_order == 0 and i.depth == 24 and i.red_mask == 0xFF0000
                    and i.green_mask == 0xFF00 and i.blue_mask == 0xFF and i.bytes_per_line >= 4 * self.width):
                return None
            rows = self.numpy.frombuffer(self.ctypes.string_at(i.data, i.bytes_per_line * self.height),
                                         self.numpy.uint8)
            return rows.reshape(self.height, i.bytes_per_line)[:, :4 * self.width].reshape(
                self.height, self.width, 4)
        finally:
            self.x11.XDestroyImage(image)

    def digest(self, pixels):
        """A digest of the pixels' colours (the ignored byte left out)."""
        import hashlib
        colours = self.numpy.ascontiguousarray(pixels).view(self.numpy.uint32) & 0xFFFFFF
        return hashlib.sha1(colours).digest()

    @staticmethod
    def rgb(pixels):
        return pixels[:, :, 2::-1].tobytes()

    def close(self):
        if self.connection:
            self.x11.XCloseDisplay(self.connection)
            self.connection = None


def _import_rgb(display):
    return subprocess.run(["import", "-display", display, "-window", "root", "-depth", "8", "rgb:-"],
                          capture_output=True, timeout=60).stdout


def root_rgb(display):
    """The root window's pixels as 8-bit RGB bytes, row by row: what
    `import -window root -depth 8 rgb:-` writes, read here through libX11
    (a capture every few tenths of a second costs no program start). Falls
    back to import where the screen is not 24-bit TrueColor in 32-bit
    pixels, or numpy is missing."""
    capture = _RootCapture(display)
    try:
        pixels = capture.pixels()
        return capture.rgb(pixels) if pixels is not None else _import_rgb(display)
    finally:
        capture.close()


def wait_still(display, timeout=60, interval=0.3, ink=None):
    """Waits until the screen stops changing: two captures INTERVAL apart
    are the same, or alternate as a blinking caret does (and, with INK,
    ink(pixels) is true of them, e.g. that a document's text shows). A
    loaded machine makes a window's first frames late, so a fixed sleep
    before typing loses keys. Returns the
    last capture's RGB bytes; raises RuntimeError at the timeout. The
    captures share one connection, and only the last is made RGB."""
    import hashlib

    deadline = time.time() + timeout
    seen = []
    capture = _RootCapture(display)
    try:
        while time.time() < deadline:
            pixels = capture.pixels()
            rgb = _import_rgb(display) if pixels is None else None
            digest = hashlib.sha1(rgb).digest() if pixels is None else capture.digest(pixels)
            # A blinking caret is still: captures as far apart as its blink
            # alternate between two pictures and never repeat one another.
            still = (seen and digest == seen[-1]) or (len(seen) >= 3 and digest == seen[-2] and seen[-1] == seen[-3])
            if still:
                rgb = capture.rgb(pixels) if rgb is None else rgb
                if ink is None or ink(rgb):
                    return rgb
            seen = (seen + [digest])[-3:]
            time.sleep(interval)
    finally:
        capture.close()
    raise RuntimeError("the screen of %s did not settle within %d s" % (display, timeout))


def shown_views(tree):
    """The views a window shows, as the program wrote them to the file its
    KELMO_VIEW_TREE names: dicts of type, x, y, w, h, tag, depth and
    (for labels, buttons and fields) text. Empty before the first write."""
    import json

    try:
        with open(tree, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]
    except FileNotFoundError:
        return []


def find_view(tree, text=None, type=None, tag=None, timeout=60):
    """Waits until the window shows a view with the text (and type or tag,
    when given) and returns its centre in window points; the last such
    view in drawing order, the one on top. Raises RuntimeError at the
    timeout, naming what the window showed."""
    deadline = time.time() + timeout
    while True:
        views = shown_views(tree)
        found = [v for v in views if (text is None or v.get("text") == text) and (type is None or v["type"] == type)
                 and (tag is None or v["tag"] == tag)]
        if found:
            v = found[-1]
            return (int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2))
        if time.time() > deadline:
            texts = sorted({v["text"] for v in views if v.get("text")})
            raise RuntimeError("no view %r %r %r shown; texts shown: %s" % (text, type, tag, texts[:40]))
        time.sleep(0.1)


def start_uim_xim(work, display):
    """uim-xim serving DISPLAY with its elatin engine in a private locale
    and module list under WORK. Returns (server process, environment for
    the programs it serves), or (None, reason) when uim-xim,
    uim-module-manager, localedef or the en_US locale source is missing."""
    import shutil

    for program in ("uim-xim", "uim-module-manager", "localedef"):
        if not shutil.which(program):
            return None, "%s is not installed" % program
    if not os.path.exists("/usr/share/i18n/locales/en_US"):
        return None, "the en_US locale source is missing"
    locales, scm, home = (os.path.join(work, d) for d in ("locale", "uim", "home"))
    for d in (locales, scm, home):
        os.makedirs(d, exist_ok=True)
    # The server offers its engines only to the locales it runs in, which
    # C.UTF-8 is not one of.
    subprocess.run(["localedef", "-i", "en_US", "-f", "UTF-8", os.path.join(locales, "en_US.UTF-8")],
                   check=True, capture_output=True)
    subprocess.run(["uim-module-manager", "--register", "elatin", "--path", scm], check=True, capture_output=True)
    env = dict(os.environ, DISPLAY=display, HOME=home, LOCPATH=locales, LC_ALL="en_US.UTF-8",
               XMODIFIERS="@im=uim", LIBUIM_SCM_FILES=scm + ":/usr/share/uim")
    server = subprocess.Popen(["uim-xim", "--engine=elatin"], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    # Up once it names itself in the root window's XIM_SERVERS.
    deadline = time.time() + 20
    while time.time() < deadline and server.poll() is None:
        probe = subprocess.run(["xprop", "-root", "XIM_SERVERS"], env=env, capture_output=True, text=True)
        if "@server=uim" in probe.stdout or probe.returncode == 127:
            break
        time.sleep(0.2)
    if server.poll() is not None:
        return None, "uim-xim ended at once (status %d)" % server.returncode
    return server, env


def windows_named(env, display, title):
    """The lines of xwininfo's tree of a display (":N.S") naming windows
    titled exactly title."""
    tree = subprocess.run(["xwininfo", "-display", display, "-root", "-tree"], env=env, capture_output=True,
                          text=True, check=True).stdout
    return [line for line in tree.splitlines() if '"%s"' % title in line]


def wait_until(condition, timeout=30):
    """Whether condition() came true within the timeout (polled)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False


def grid_geometry(image):
    """The header strips' separators: the column edges along the header
    row and the row edges down the header column."""
    width, height = image.size
    header_grey = (204, 204, 204)
    strip_y = None
    for y in range(height):
        # The strips' corner, grey whichever cells are selected.
        if image.getpixel((5, y)) == header_grey and image.getpixel((20, y)) == header_grey:
            strip_y = y
            break
    if strip_y is None:
        return None
    bottom = strip_y
    while bottom < height and image.getpixel((5, bottom)) == header_grey:
        bottom += 1
    # Along the strips' edges, clear of the centred titles. A separator
    # between pixels draws grey on two: one edge per run of dark pixels.
    def dark(pixel):
        return max(pixel) < 160

    def edges(points):
        found, last = [], -10
        for position, pixel in points:
            if dark(pixel):
                if position - last > 2:
                    found.append(position)
                last = position
        return found
    along = strip_y + 2
    columns = edges((x, image.getpixel((x, along))) for x in range(1, width))
    rows = edges((y, image.getpixel((2, y))) for y in range(bottom - 3, height))
    if len(columns) < 3 or len(rows) < 3:
        return None
    # columns[c] is column c's left edge (columns[0] the header column's
    # right edge), rows[r] row r's top edge.
    return {"columns": columns, "rows": rows, "top": strip_y}


def grid_differences(shot, render, geometry, selected, masks=(), tolerance=0):
    """The pixels where RENDER (a PIL image of `kelmo convert ... --range
    A1:...` at the window's scale) differs from the window capture SHOT
    whose header strips GEOMETRY found, both drawn from A1. Left out: the
    selected cell SELECTED (col, row) with its outline and handle and its
    two header cells, the extra MASKS (rectangles in RENDER's pixels), and
    the rendered range's closing edge (its last four pixel rows and
    columns, where the render draws its closing line and the window goes
    on with the next cells). A pixel differs when a channel is more than
    TOLERANCE apart. Returns (differing points, (ox, oy)), or None when
    RENDER shows no grid."""
    theirs = grid_geometry(render)
    if not theirs:
        return None
    xs, ys = geometry["columns"], geometry["rows"]
    ox, oy = xs[0] - theirs["columns"][0], geometry["top"] - theirs["top"]
    width, height = render.size
    col, row = selected
    masks = list(masks)
    if col + 1 < len(xs) and row + 1 < len(ys):
        left, right = xs[col] - ox, xs[col + 1] - ox
        top, bottom = ys[row] - oy, ys[row + 1] - oy
        masks += [(left - 8, top - 8, right + 8, bottom + 8), (left - 1, 0, right + 1, ys[0] - oy + 1),
                  (0, top - 1, xs[0] - ox + 1, bottom + 1)]
    differ = []
    for y in range(height - 4):
        for x in range(width - 4):
            if any(m[0] <= x <= m[2] and m[1] <= y <= m[3] for m in masks):
                continue
            mine, seen = render.getpixel((x, y)), shot.getpixel((x + ox, y + oy))
            if mine != seen and max(abs(a - b) for a, b in zip(mine, seen)) > tolerance:
                differ.append((x, y))
    return differ, (ox, oy)


def cell_centre(geometry, col, row):
    xs, ys = geometry["columns"], geometry["rows"]
    return ((xs[col] + xs[col + 1]) / 2, (ys[row] + ys[row + 1]) / 2)


class SheetWindow:
    """kelmo view BOOK -o BOOK in the idiom, its shown views written to
    WORK/tree.jsonl; waits for the grid. Typed keys go to the window under
    the pointer (there is no window manager)."""

    def __init__(self, kelmo, book, display, work, idiom="pad"):
        self.tree = os.path.join(work, "tree.jsonl")
        self.display = display
        self.env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree, ASAN_OPTIONS="detect_leaks=0")
        self.out = book
        self.process = subprocess.Popen([kelmo, "view", book, "-o", book, "--idiom", idiom], env=self.env,
                                        stderr=subprocess.PIPE, text=True, errors="replace")
        self.window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                                     env=self.env, check=True, capture_output=True, text=True,
                                     timeout=120).stdout.split()[0]
        if not wait_until(lambda: self.selection() is not None, timeout=120):
            raise RuntimeError("no grid in the window")
        wait_still(display, timeout=120)
        self.xdo("mousemove", "--window", self.window, 20, 20)

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.env, check=True, timeout=60)

    def key(self, *keys):
        for k in keys:
            self.xdo("key", "--window", self.window, k)
            wait_still(self.display, timeout=120)

    def type(self, text):
        self.xdo("type", "--delay", "60", text)
        wait_still(self.display, timeout=120)

    def click(self, point):
        self.xdo("mousemove", "--window", self.window, int(point[0]), int(point[1]), "click", "1")
        wait_still(self.display, timeout=120)

    def views(self):
        return shown_views(self.tree)

    def selection(self):
        """The grid's selection in A1 form (None before the grid shows)."""
        grids = [v for v in self.views() if v["type"] == "GridView" and v.get("text")]
        return grids[-1]["text"] if grids else None

    def save(self):
        """Control+S; True once the file changed."""
        before = os.stat(self.out).st_mtime_ns
        self.key("ctrl+s")
        if not wait_until(lambda: os.stat(self.out).st_mtime_ns != before, timeout=120):
            return False
        time.sleep(0.3)
        return True

    def end(self):
        self.process.terminate()
        try:
            return self.process.communicate(timeout=30)[1]
        except subprocess.TimeoutExpired:
            self.process.kill()
            return ""


def window_rule(got, want):
    """The UI layer's window rule between a capture and a headless render
    (RGB arrays of one shape): pixels on an edge of the render (a 3 x 3
    neighbourhood spanning more than 24) are off when no neighbour is
    within 40, the others when more than 8 off. Returns the count off."""
    import numpy as np

    height, width = want.shape[:2]
    pad = np.pad(want, ((1, 1), (1, 1), (0, 0)), mode="edge")
    stack = np.stack([pad[1 + dy:1 + dy + height, 1 + dx:1 + dx + width] for dy in (-1, 0, 1) for dx in (-1, 0, 1)])
    edge = (stack.max(axis=0) - stack.min(axis=0)).max(axis=2) > 24
    direct = np.abs(got - want).max(axis=2)
    nearest = np.abs(stack - got[None]).max(axis=3).min(axis=0)
    return int(np.where(edge, nearest > 40, direct > 8).sum())


class PacedPlay:
    """`kelmo play --bare ... --clock manual` (or kelmo view or
    kelmo play of the presentation screen) in a window: its clock moves only by
    advance(ms), which returns the clock's time (ms) once the window and
    the external display show it. Events the server sent before a line
    (an xdotool click that has returned) are handled before the clock
    moves."""

    def __init__(self, args, env, timeout=60):
        self.timeout = timeout
        self.process = subprocess.Popen(list(args) + ["--clock", "manual"], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def answer(self, line):
        """The program's answer to one line, as it wrote it."""
        import select

        self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()
        ready = select.select([self.process.stdout], [], [], self.timeout)[0]
        return self.process.stdout.readline().decode().strip() if ready else ""

    def _line(self, line):
        answer = self.answer(line)
        if not answer.startswith("at "):
            raise RuntimeError("kelmo play answered %r to %r" % (answer, line))
        return float(answer[3:])

    def advance(self, ms):
        return self._line("advance %g" % ms)

    def tick(self):
        return self._line("tick")

    def wait(self, timeout):
        self.process.stdin.close()
        return self.process.wait(timeout=timeout)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
