"""A keystroke to the repainted window of `kelmo view` under Xvfb, against
the headless render of the same page.

Opens FILE in `kelmo view FILE -o OUT` on a private Xvfb server, then N times:
takes the window's top rows (XGetImage), presses and releases a letter
through XTEST and polls the same rows until a pixel turns to ink (dark and
not the caret's blue) that was not ink before: the time from the press to
that poll is one keystroke's repaint, as a person sees it (the X server's
copy of the window, not the program's own buffer). The peer is `kelmo
convert OUT out.png --screen --dpi 96 --page 1` less `kelmo text OUT` (the
same file opened and its text walked, without a page drawn): the headless
page's layout and render in one process.

Usage: view_repaint_bench.py KELMO FILE [N]   (run by hand; prints medians)
"""

import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "interop"))
import xvfb  # noqa: E402

ROWS = 400


class X:
    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.t = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.d = self.x.XOpenDisplay(display.encode())

    def rows(self, window, width):
        # XImage: width, height, xoffset, format, data pointer, ... bytes_per_line at a fixed place.
        image = self.x.XGetImage(self.d, int(window), 0, 0, width, ROWS, 0xFFFFFFFF, 2)  # ZPixmap
        fields = ctypes.cast(image, ctypes.POINTER(ctypes.c_int))
        data = ctypes.cast(image, ctypes.POINTER(ctypes.c_void_p))[2]
        bytes_per_line = fields[11]
        raw = ctypes.string_at(data, bytes_per_line * ROWS)
        # XDestroyImage is a macro over the image's own function table.
        destroy = ctypes.cast(image, ctypes.POINTER(ctypes.c_void_p))[12]
        ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)(destroy)(image)
        return raw, bytes_per_line

    def key(self, name):
        code = self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(name.encode()))
        self.t.XTestFakeKeyEvent(self.d, code, 1, 0)
        self.t.XTestFakeKeyEvent(self.d, code, 0, 0)
        self.x.XFlush(self.d)


def ink(raw, stride, width):
    """A mask of the pixels that are dark and not bluish (BGRX rows)."""
    import numpy
    pixels = numpy.frombuffer(raw, dtype=numpy.uint8).reshape(ROWS, stride)[:, :width * 4].reshape(ROWS, width, 4)
    b, g, r = (pixels[..., i].astype(int) for i in range(3))
    return (r < 120) & (g < 120) & (b < 120) & (b - r < 60)


def main():
    kelmo, path = sys.argv[1], sys.argv[2]
    n = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    work = tempfile.mkdtemp(prefix="view-repaint-")
    out = os.path.join(work, "out.docx")
    server, display = xvfb.start_xvfb("1280x1024x24")
    env = dict(os.environ, DISPLAY=display)
    view = subprocess.Popen([kelmo, "view", path, "-o", out], env=env, stderr=subprocess.DEVNULL)
    times = []
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                                check=True, capture_output=True, text=True, timeout=60).stdout.split()[0]
        subprocess.run(["xdotool", "mousemove", "--window", window, "450", "20"], env=env, check=True)
        time.sleep(1.5)
        x = X(display)
        width = 900
        for i in range(n):
            raw, stride = x.rows(window, width)
            before = ink(raw, stride, width)
            start = time.perf_counter()
            x.key("abcdefghij"[i % 10])
            while time.perf_counter() - start < 5:
                raw, stride = x.rows(window, width)
                now = time.perf_counter()
                if (ink(raw, stride, width) & ~before).any():
                    times.append(now - start)
                    break
            time.sleep(0.3)
        subprocess.run(["xdotool", "key", "--window", window, "ctrl+s"], env=env, check=True)
        time.sleep(1.0)
    finally:
        view.terminate()
        view.wait(timeout=20)
        server.terminate()
        server.wait(timeout=10)
    png = os.path.join(work, "out.png")
    renders, opens = [], []
    for _ in range(5):
        start = time.perf_counter()
        subprocess.run([kelmo, "convert", out, png, "--screen", "--dpi", "96", "--page", "1"], check=True)
        renders.append(time.perf_counter() - start)
        start = time.perf_counter()
        subprocess.run([kelmo, "text", out], check=True, stdout=subprocess.DEVNULL)
        opens.append(time.perf_counter() - start)
    window_ms = statistics.median(times) * 1000
    headless_ms = (statistics.median(renders) - statistics.median(opens)) * 1000
    print("keystroke to repainted window: median %.1f ms of %d (min %.1f, max %.1f)" % (
        window_ms, len(times), min(times) * 1000, max(times) * 1000))
    print("headless page: convert %.1f ms less open %.1f ms = %.1f ms" % (
        statistics.median(renders) * 1000, statistics.median(opens) * 1000, headless_ms))
    print("ratio window / headless: %.2f" % (window_ms / headless_ms if headless_ms > 0 else float("nan")))


main()
