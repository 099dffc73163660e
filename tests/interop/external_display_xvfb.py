"""The external display under Xvfb, read by the X server's own tools: the
demo's window on X screen 1 (xwininfo) against the headless render of that
screen (import, within 1 a channel), Control+Alt+D from xdotool unplugging
and plugging it again, and on a one-screen server a WxH window with its
modes, destroyed or closed (WM_DELETE_WINDOW) as an unplug while the
program goes on (its client killed too: the window has a connection of
its own); a RandR monitor
set beside the main one followed in and out; and the programs' own option
(kelmo-office and kelmo view --external-display), where they are built.
Run by external_display_xvfb.sh."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402

BINARY_DIR = os.environ.get("KELMO_BINARY_DIR", ".")
DEMO = os.path.join(BINARY_DIR, "tests", "ui_demo")
OFFICE = os.environ.get("KELMO_OFFICE", os.path.join(BINARY_DIR, "App", "kelmo-office"))
KELMO = os.environ.get("KELMO", os.path.join(BINARY_DIR, "tools", "kelmo", "kelmo"))
SAMPLE = os.path.join(os.environ.get("KELMO_SHARED_DIR", ""), "corpus", "poi", "document", "52288.docx")
TITLE = "Kelmo Office \u2014 external display"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Demo:
    """ui_demo in a window, its notice lines gathered as they come."""

    def __init__(self, env, *args, errors=None):
        # What the demo says on its error stream is kept, so an early end says why.
        self.errors = errors or tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen([DEMO] + list(args), env=env, stdout=subprocess.PIPE,
                                        stderr=self.errors, text=True)
        self.lines = []
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.process.stdout:
            try:
                self.lines.append(json.loads(line))
            except ValueError:
                pass

    def notices(self):
        return [line for line in self.lines if "screen" in line]

    def wait_notices(self, count, timeout=30):
        deadline = time.time() + timeout
        while len(self.notices()) < count and time.time() < deadline:
            if self.process.poll() is not None:
                fail(f"the demo ended (status {self.process.returncode}) while waiting for notices: "
                     + self.said())
            time.sleep(0.05)
        found = self.notices()
        if len(found) < count:
            fail(f"expected {count} screen notices, got {found}")
        return found

    def said(self):
        """The last lines the demo wrote on its error stream."""
        try:
            self.errors.flush()
            self.errors.seek(0)
            return repr(self.errors.read()[-2000:])
        except (OSError, ValueError):
            return "(its error stream is not readable)"

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def run(env, *args, **kwargs):
    return subprocess.run(list(args), env=env, check=True, capture_output=True, text=True, **kwargs).stdout


def search(env, name):
    """The ids of windows whose name matches (none is not an error)."""
    found = subprocess.run(["xdotool", "search", "--name", name], env=env, capture_output=True, text=True)
    return found.stdout.split()


def windows_named(env, display, title):
    tree = run(env, "xwininfo", "-display", display, "-root", "-tree")
    return [line for line in tree.splitlines() if f'"{title}"' in line]


def wait_for(condition, what, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if condition():
            return
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def main_window(env):
    wait_for(lambda: search(env, "^Kelmo$"), "the main window")
    found = search(env, "^Kelmo$")
    if not found:
        fail("the main window is not there")
    return found[0]


def press_unplug(env, window):
    subprocess.run(["xdotool", "key", "--window", window, "ctrl+alt+d"], env=env, check=True,
                   stderr=subprocess.DEVNULL)


def two_screens(work):
    server, display = xvfb.start_xvfb("1024x768x24", more_screens=("1280x720x24",))
    env = dict(os.environ, DISPLAY=display)
    try:
        screens = run(env, "xdpyinfo")
        if "number of screens:    2" not in screens:
            fail("Xvfb did not give two screens")
        demo = Demo(env, "--external-display", "auto")
        first = demo.wait_notices(1)[0]
        if first != {"screen": "connect", "width": 1280, "height": 720, "screens": 2}:
            fail(f"connect notice {first}")
        wait_for(lambda: windows_named(env, display + ".1", TITLE), "the window on screen 1")
        listed = windows_named(env, display + ".1", TITLE)[0]
        if "1280x720+0+0" not in listed:
            fail("the window does not cover screen 1: " + listed)
        if windows_named(env, display + ".0", TITLE):
            fail("the external window is on screen 0")
        # What screen 1 shows against the headless render of that screen.
        shot_path = os.path.join(work, "screen1.png")
        render_path = os.path.join(work, "render.png")
        run(env, DEMO, "--external-png", render_path, "--external-size", "1280x720")
        render = np.array(Image.open(render_path).convert("RGB")).astype(int)
        worst = None
        deadline = time.time() + 20
        while time.time() < deadline:
            run(env, "import", "-display", display + ".1", "-window", "root", "png:" + shot_path)
            shot = np.array(Image.open(shot_path).convert("RGB")).astype(int)
            if shot.shape == render.shape:
                worst = int(np.abs(shot - render).max())
                if worst <= 1:
                    break
            time.sleep(0.2)
        print(f"screen 1 against renderScreen: largest difference {worst}")
        if worst is None or worst > 1:
            fail("screen 1 differs from the headless render of the external screen")
        # Control+Alt+D unplugs (the window goes, the notice comes) and plugs.
        window = main_window(env)
        press_unplug(env, window)
        second = demo.wait_notices(2)[1]
        if second != {"screen": "disconnect", "width": 1280, "height": 720, "screens": 1}:
            fail(f"disconnect notice {second}")
        wait_for(lambda: not windows_named(env, display + ".1", TITLE), "the window to go")
        press_unplug(env, window)
        third = demo.wait_notices(3)[2]
        if third["screen"] != "connect" or third["screens"] != 2:
            fail(f"reconnect notice {third}")
        wait_for(lambda: windows_named(env, display + ".1", TITLE), "the window to come back")
        demo.stop()
        print("two screens: window on screen 1, its picture, unplug and plug: ok")
    finally:
        server.kill()
        server.wait()


def one_screen():
    server, display = xvfb.start_xvfb("1024x768x24")
    env = dict(os.environ, DISPLAY=display)
    try:
        # auto with one X screen: no external display, the program runs.
        demo = Demo(env, "--external-display", "auto")
        wait_for(lambda: search(env, "^Kelmo$"), "the main window")
        time.sleep(0.5)
        if demo.notices() or windows_named(env, display, TITLE):
            fail("auto on a one-screen server connected something")
        demo.stop()
        # WxH: a second top-level window of that size.
        demo = Demo(env, "--external-display", "1280x720")
        demo.wait_notices(1)
        wait_for(lambda: search(env, "external display"), "the WxH window")
        found = search(env, "external display")[0]
        geometry = run(env, "xwininfo", "-display", display, "-id", found)
        if "Width: 1280" not in geometry or "Height: 720" not in geometry:
            fail("the WxH window is not 1280 x 720")
        # Closed by the window manager's means: an unplug, not a quit.
        subprocess.run(["xdotool", "windowclose", found], env=env, check=False, stderr=subprocess.DEVNULL)
        second = demo.wait_notices(2)[1]
        if second["screen"] != "disconnect":
            fail(f"closing the window gave {second}")
        time.sleep(0.3)
        if demo.process.poll() is not None:
            fail("closing the external window ended the program")
        press_unplug(env, main_window(env))
        if demo.wait_notices(3)[2]["screen"] != "connect":
            fail("Control+Alt+D did not plug the closed display again")
        # The close button: an unplug too, the window gone, the program on.
        wait_for(lambda: search(env, "external display"), "the WxH window again")
        xvfb.close_window(display, search(env, "external display")[0])
        if demo.wait_notices(4)[3]["screen"] != "disconnect":
            fail("the close message did not unplug the display")
        wait_for(lambda: not search(env, "external display"), "the closed window to go")
        time.sleep(0.3)
        if demo.process.poll() is not None:
            fail("the close message ended the program")
        demo.stop()
        # The widest mode chosen on connect resizes the X window.
        demo = Demo(env, "--external-display", "1280x720", "--widest")
        notices = demo.wait_notices(2)
        if notices[1] != {"screen": "mode", "width": 1920, "height": 1080, "screens": 2}:
            fail(f"mode notice {notices[1]}")

        def resized():
            ids = search(env, "external display")
            if not ids:
                return False
            info = run(env, "xwininfo", "-display", display, "-id", ids[0])
            return "Width: 1920" in info and "Height: 1080" in info
        wait_for(resized, "the window to take the 1920 x 1080 mode")
        demo.stop()
        # Killing the external window's client (xkill, xdotool windowkill)
        # ends the window's own connection: an unplug, the program goes on
        # and Control+Alt+D plugs it again over a new one.
        demo = Demo(env, "--external-display", "640x480")
        demo.wait_notices(1)
        wait_for(lambda: search(env, "external display"), "the 640 x 480 window")
        subprocess.run(["xdotool", "windowkill", search(env, "external display")[0]], env=env, check=False,
                       stderr=subprocess.DEVNULL)
        if demo.wait_notices(2)[1]["screen"] != "disconnect":
            fail("killing the external window's client did not unplug it")
        time.sleep(0.3)
        if demo.process.poll() is not None:
            fail("killing the external window's client ended the program")
        press_unplug(env, main_window(env))
        if demo.wait_notices(3)[2]["screen"] != "connect":
            fail("Control+Alt+D did not plug the killed display again")
        wait_for(lambda: search(env, "external display"), "the window over a new connection")
        demo.stop()
        print("one screen: WxH window, close as unplug, widest mode, its client killed: ok")
    finally:
        server.kill()
        server.wait()


def randr_monitor(work):
    """A RandR monitor set beside the main window's: auto connects to it
    (the window placed on it) and follows its removal. Xvfb sends no event
    for a monitor set by a client; the program asks the list again."""
    if not shutil.which("xrandr"):
        print("randr: skipped, xrandr is not installed (Debian package x11-xserver-utils)")
        return
    server, display = xvfb.start_xvfb("2048x768x24")
    env = dict(os.environ, DISPLAY=display)
    try:
        errors_path = os.path.join(work, "randr-errors.txt")
        with open(errors_path, "w") as errors:
            demo = Demo(env, "--external-display", "auto", errors=errors)
            main_window(env)
            time.sleep(0.5)
        with open(errors_path) as errors:
            said = errors.read()
        if "no external display" in said:
            demo.stop()
            print("randr: skipped, ui_demo was built without libxrandr (" + said.strip() + ")")
            return
        if demo.notices():
            fail("auto connected with the main window's monitor alone")
        subprocess.run(["xrandr", "--setmonitor", "kelmo-second", "1024/270x768/203+1024+0", "none"], env=env,
                       check=True)
        first = demo.wait_notices(1)[0]
        if first != {"screen": "connect", "width": 1024, "height": 768, "screens": 2}:
            fail(f"monitor connect notice {first}")
        wait_for(lambda: any("1024x768+1024+0" in line for line in windows_named(env, display, TITLE)),
                 "the window on the monitor")
        subprocess.run(["xrandr", "--delmonitor", "kelmo-second"], env=env, check=True)
        if demo.wait_notices(2)[1]["screen"] != "disconnect":
            fail("removing the monitor did not disconnect")
        wait_for(lambda: not windows_named(env, display, TITLE), "the window to go with its monitor")
        demo.stop()
        print("randr: a monitor set beside the main one connects, its removal disconnects: ok")
    finally:
        server.kill()
        server.wait()


class Program:
    """A program in a window, its standard error kept."""

    def __init__(self, env, arguments):
        self.process = subprocess.Popen(arguments, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True)

    def said(self):
        """The last lines the demo wrote on its error stream."""
        try:
            self.errors.flush()
            self.errors.seek(0)
            return repr(self.errors.read()[-2000:])
        except (OSError, ValueError):
            return "(its error stream is not readable)"

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        try:
            return self.process.communicate(timeout=20)[1]
        except subprocess.TimeoutExpired:
            self.process.kill()
            return self.process.communicate()[1]


def refused_option(arguments, what):
    """A malformed --external-display is a usage error saying so first,
    before any window."""
    no_display = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    for value in ("0x720", "on", "1280x720x24"):
        result = subprocess.run(arguments + ["--external-display", value], env=no_display, capture_output=True,
                                text=True, timeout=60)
        lines = result.stderr.strip().splitlines()
        if result.returncode != 2 or not lines or "--external-display is" not in lines[0]:
            fail(f"{what} --external-display {value}: status {result.returncode}, {result.stderr!r}")


def programs(work):
    """kelmo-office and kelmo view take the option: auto on a two-screen
    server covers screen 1 (black, as no presentation is on it), and
    Control+Alt+D unplugs it; WxH on a one-screen server opens a window of
    that size beside the main one."""
    have_office = os.access(OFFICE, os.X_OK)
    have_view = os.access(KELMO, os.X_OK) and os.path.exists(SAMPLE)
    if not have_office:
        print("programs: kelmo-office skipped, not built at " + OFFICE)
    if not have_view:
        print("programs: kelmo view skipped, kelmo or the corpus sample is missing")
    if not have_office and not have_view:
        return
    if have_office:
        refused_option([OFFICE, "--container", os.path.join(work, "unused")], "kelmo-office")
    if have_view:
        refused_option([KELMO, "view", SAMPLE], "kelmo view")
    server, display = xvfb.start_xvfb("1024x768x24", more_screens=("1280x720x24",))
    env = dict(os.environ, DISPLAY=display)
    try:
        if have_office:
            office = Program(env, [OFFICE, "--container", os.path.join(work, "office"), "--external-display", "auto"])
            wait_for(lambda: windows_named(env, display + ".1", TITLE), "kelmo-office's window on screen 1")
            if "1280x720+0+0" not in windows_named(env, display + ".1", TITLE)[0]:
                fail("kelmo-office's external window does not cover screen 1")
            shot_path = os.path.join(work, "office-screen1.png")
            run(env, "import", "-display", display + ".1", "-window", "root", "png:" + shot_path)
            shot = np.array(Image.open(shot_path).convert("RGB")).astype(int)
            if shot.shape != (720, 1280, 3) or shot.max() != 0:
                fail("kelmo-office's external display is not black with nothing on it")
            press_unplug(env, main_window(env))
            wait_for(lambda: not windows_named(env, display + ".1", TITLE), "kelmo-office's window to go")
            if office.process.poll() is not None:
                fail("unplugging ended kelmo-office")
            said = office.stop()
            if office.process.returncode != 0:
                fail(f"kelmo-office ended with status {office.process.returncode}: {said}")
        if have_view:
            view = Program(env, [KELMO, "view", SAMPLE, "--external-display", "auto"])
            wait_for(lambda: windows_named(env, display + ".1", TITLE), "kelmo view's window on screen 1")
            said = view.stop()
            if "no external display" in said:
                fail("kelmo view: " + said)
    finally:
        server.kill()
        server.wait()
    if not have_view:
        print("programs: kelmo-office auto on screen 1, unplugged: ok")
        return
    server, display = xvfb.start_xvfb("1024x768x24")
    env = dict(os.environ, DISPLAY=display)
    try:
        view = Program(env, [KELMO, "view", SAMPLE, "--external-display", "800x600"])
        wait_for(lambda: search(env, "external display"), "kelmo view's WxH window")
        geometry = run(env, "xwininfo", "-display", display, "-id", search(env, "external display")[0])
        if "Width: 800" not in geometry or "Height: 600" not in geometry:
            fail("kelmo view's WxH window is not 800 x 600")
        view.stop()
    finally:
        server.kill()
        server.wait()
    print("programs: the option refused when malformed, auto on screen 1, unplug, WxH: ok")


def main():
    if not os.path.exists(DEMO):
        fail(DEMO + " is not built")
    with tempfile.TemporaryDirectory() as work:
        two_screens(work)
        one_screen()
        randr_monitor(work)
        programs(work)


if __name__ == "__main__":
    main()
