"""shell_keep_awake_xvfb.py OFFICE KELMO WORK: see shell_keep_awake_xvfb.sh."""
import ctypes
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402

OFFICE, KELMO, WORK = sys.argv[1:4]
# The server's idle time (no input) before each start, in milliseconds.
QUIET = 3000


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Info(ctypes.Structure):
    _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong), ("eventMask", ctypes.c_ulong)]


x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xss = ctypes.cdll.LoadLibrary("libXss.so.1")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xss.XScreenSaverAllocInfo.restype = ctypes.POINTER(Info)
xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Info)]


def run(name, keep_awake):
    """Starts the program on a server left without input for QUIET ms and
    answers the smallest idle time seen in the four seconds after its window
    showed, and the idle time just before the start."""
    root = os.path.join(WORK, name)
    subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
    if keep_awake:
        subprocess.run([KELMO, "container", "set", root, "app_prevent_sleep", "b", "1"], check=True,
                       capture_output=True)
    server, display = xvfb.start_xvfb()
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        fail("cannot open %s" % display)
    window = x11.XDefaultRootWindow(connection)
    info = xss.XScreenSaverAllocInfo()

    def idle():
        if not xss.XScreenSaverQueryInfo(connection, window, info):
            fail("the server has no screen saver extension")
        return info.contents.idle

    office = None
    try:
        while idle() < QUIET:
            time.sleep(0.1)
        before = idle()
        env = dict(os.environ, DISPLAY=display)
        office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "phone"], env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       capture_output=True, timeout=60)
        least = idle()
        deadline = time.time() + 4
        while time.time() < deadline:
            least = min(least, idle())
            time.sleep(0.1)
        return before, least
    finally:
        if office:
            office.kill()
            errors = office.communicate()[1].decode(errors="replace")
            if "ERROR: AddressSanitizer" in errors or "runtime error:" in errors:
                fail("the app reported a memory error:\n" + errors[-3000:])
        x11.XCloseDisplay(connection)
        server.kill()


before, least = run("awake", True)
if least >= before:
    fail("with Enable sleep off the screen saver's idle time was never reset (%d ms before, at least %d ms after)"
         % (before, least))
before_off, least_off = run("sleep", False)
if least_off < before_off:
    fail("with Enable sleep on the screen saver's idle time was reset (%d ms before, %d ms after)"
         % (before_off, least_off))
print("Enable sleep off resets the screen saver (idle %d ms before the start, %d ms after); on, it does not "
      "(%d ms, then at least %d ms)" % (before, least, before_off, least_off))
