"""The controls gallery under Xvfb driven by xdotool: text typed through
the X server's keys (beyond the BMP too), a dead key composed without an
input method, a compose longer than one lookup buffer, a held BackSpace
repeating, Shift + Left selecting and Control + C putting the selection on
the X clipboard, a paste of invalid UTF-8 from xclip; the same typing in
the text view; clicks on a switch, segments and the page dots, a slider
dragged 100 px; the window against the headless render. Run by
ui_controls_xvfb.sh."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402

GALLERY = os.path.join(os.environ.get("KELMO_BINARY_DIR", "."), "tests", "controls_gallery")
WIDTH, HEIGHT = 375, 667
TYPED = "h\u00e9llo w\u00f6rld \u20ac\U0001D11E"
# A compose rule whose result is longer than the 63 bytes one lookup reads.
PHRASE = "composed \u2192 a phrase longer than one lookup buffer of sixty-four bytes \U0001D11E"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def xdotool(env, *args):
    subprocess.run(["xdotool"] + [str(a) for a in args], env=env, check=True)


def read_log(path):
    lines = []
    for line in open(path, encoding="utf-8"):
        if line.strip():
            lines.append(json.loads(line))
    return lines


def field_values(path, control="field"):
    return [e["value"] for e in read_log(path) if e.get("control") == control and "value" in e]


def wait_for(path, test, what, timeout=10, control="field"):
    deadline = time.time() + timeout
    while time.time() < deadline:
        values = field_values(path, control)
        if values and test(values[-1]):
            return values[-1]
        time.sleep(0.1)
    values = field_values(path, control)
    fail(f"{what}: the {control} holds {values[-1] if values else None!r}")


def centre(frame, dx=0.0):
    x, y, w, h = frame
    return int(x + w / 2 + dx), int(y + h / 2)


def main():
    if not os.access(GALLERY, os.X_OK):
        print("SKIP: the controls_gallery program is not built")
        sys.exit(77)
    try:
        server, display = xvfb.start_xvfb("1024x768x24")
    except RuntimeError as error:
        fail(str(error))
    env = dict(os.environ, DISPLAY=display)
    env.pop("XMODIFIERS", None)
    work = tempfile.mkdtemp(prefix="kelmo-controls-")
    log_path = os.path.join(work, "log.jsonl")
    # The locale's compose table and one rule more, read by libX11's own
    # input method when the window opens it.
    compose = os.path.join(work, "Compose")
    with open(compose, "w", encoding="utf-8") as out:
        out.write('include "%L"\n<dead_grave> <q> : "' + PHRASE + '"\n')
    gallery = None
    try:
        with open(log_path, "w") as log:
            gallery = subprocess.Popen([GALLERY], env=dict(env, XCOMPOSEFILE=compose), stdout=log)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       stdout=subprocess.DEVNULL, timeout=20)
        time.sleep(0.5)
        frames = next(e["frames"] for e in read_log(log_path) if "frames" in e)
        compare_with_headless(env, work)

        # Text through real key events.
        xdotool(env, "mousemove", *centre(frames["field"]), "click", 1)
        time.sleep(0.3)
        xdotool(env, "type", "--delay", 40, TYPED)
        got = wait_for(log_path, lambda v: v == TYPED, "typing")
        print(f"typed {got!r}")
        xdotool(env, "key", "ctrl+a", "BackSpace")
        wait_for(log_path, lambda v: v == "", "select all and delete")
        xdotool(env, "key", "dead_acute", "e")
        wait_for(log_path, lambda v: v == "\u00e9", "a dead acute then e")
        print("dead_acute e composed to \u00e9 without an input method")
        # A compose cut off by the focus going elsewhere is dropped.
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Kelmo"], env=env,
                                capture_output=True, text=True, check=True).stdout.split()[0]
        root = subprocess.run(["xwininfo", "-root"], env=env, capture_output=True, text=True,
                              check=True).stdout.split("Window id: ")[1].split()[0]
        xdotool(env, "key", "ctrl+a", "BackSpace", "dead_acute")
        time.sleep(0.3)
        xdotool(env, "windowfocus", "--sync", root)
        time.sleep(0.3)
        xdotool(env, "windowfocus", "--sync", window)
        time.sleep(0.3)
        xdotool(env, "key", "e")
        wait_for(log_path, lambda v: v == "e", "a dead key cut off by a focus change, then e")
        print("a dead key cut off by a focus change was dropped: e stayed e")
        xdotool(env, "key", "ctrl+a", "BackSpace", "dead_grave", "q")
        wait_for(log_path, lambda v: v == PHRASE, "a compose of %d bytes" % len(PHRASE.encode()))
        print(f"a compose rule of {len(PHRASE.encode())} bytes arrived whole")
        xdotool(env, "key", "ctrl+a", "BackSpace", "dead_acute", "e")
        wait_for(log_path, lambda v: v == "\u00e9", "a dead acute then e again")

        # The secure field types through libX11's own input method: its
        # text and a dead key arrive the same way.
        xdotool(env, "mousemove", *centre(frames["secure"]), "click", 1)
        time.sleep(0.3)
        xdotool(env, "key", "ctrl+a", "BackSpace")
        wait_for(log_path, lambda v: v == "", "the secure field emptied")
        xdotool(env, "type", "--delay", 40, "p\u00e4ss")
        xdotool(env, "key", "dead_acute", "e")
        wait_for(log_path, lambda v: v == "p\u00e4ss\u00e9", "typing into the secure field")
        print("secure field: typed and composed through libX11's own input method")
        xdotool(env, "mousemove", *centre(frames["field"]), "click", 1)
        time.sleep(0.3)
        xdotool(env, "key", "End")

        # A held BackSpace repeats, each repeat one key.
        xdotool(env, "type", "--delay", 20, "abcdefghijklmnopqrstuvwxyz")
        wait_for(log_path, lambda v: v.endswith("xyz"), "the alphabet")
        xdotool(env, "keydown", "BackSpace")
        time.sleep(1.2)
        xdotool(env, "keyup", "BackSpace")
        time.sleep(0.3)
        left = field_values(log_path)[-1]
        deleted = 27 - len(left)
        if deleted < 3:
            fail(f"BackSpace held a second deleted {deleted} characters")
        print(f"BackSpace held 1.2 s deleted {deleted} characters")

        # Shift + Left selects; Control + C offers the selection.
        xdotool(env, "key", "ctrl+a", "BackSpace")
        xdotool(env, "type", "--delay", 40, "copy me")
        wait_for(log_path, lambda v: v == "copy me", "the text to copy")
        xdotool(env, "key", "shift+Left", "shift+Left", "ctrl+c")
        time.sleep(0.5)
        offered = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env, capture_output=True,
                                 timeout=10).stdout.decode("utf-8")
        if offered != "me":
            fail(f"the clipboard held {offered!r} after Shift + Left twice and Control + C")
        print("Shift + Left twice and Control + C put 'me' on the X clipboard")

        # Invalid UTF-8 from another program pastes as U+FFFD.
        subprocess.run(["xclip", "-loops", "1", "-selection", "clipboard"], input=b"a\xffb\nc", env=env,
                       check=True, timeout=10)
        xdotool(env, "mousemove", 600, 600)
        xdotool(env, "mousemove", *centre(frames["field"]))
        time.sleep(0.3)
        xdotool(env, "key", "End", "ctrl+v")
        got = wait_for(log_path, lambda v: v.startswith("copy me") and len(v) > 7, "the paste")
        if got != "copy mea\ufffdb c":
            fail(f"the paste gave {got!r}")
        print("xclip's invalid UTF-8 pasted with U+FFFD and its line end as a space")

        # A megabyte from xclip arrives in chunks and pastes whole; one
        # character more than the field takes at once is refused whole.
        for size, want in [(1 << 20, "all"), ((1 << 20) + 1, "none")]:
            xdotool(env, "key", "ctrl+a", "BackSpace")
            xdotool(env, "type", "keep")
            wait_for(log_path, lambda v: v == "keep", "the text before the big paste")
            big = os.path.join(work, "big.txt")
            with open(big, "wb") as out:
                out.write(b"b" * size)
            subprocess.run(["xclip", "-loops", "1", "-selection", "clipboard", big], env=env, check=True,
                           timeout=30)
            xdotool(env, "mousemove", 600, 600)
            xdotool(env, "mousemove", *centre(frames["field"]))
            time.sleep(1.5)
            xdotool(env, "key", "ctrl+v")
            time.sleep(1.0)
            got = field_values(log_path)[-1]
            if want == "all" and got != "keep" + "b" * size:
                fail(f"a {size}-byte paste gave {len(got)} characters")
            if want == "none" and got != "keep":
                fail(f"a {size}-byte paste was not refused whole: {len(got)} characters")
            print(f"a {size}-byte clipboard from xclip: {'pasted whole' if want == 'all' else 'refused whole'}")

        # The text view: a click right of the first line, Down, Shift + Left.
        x, y, w, h = frames["textview"]
        xdotool(env, "mousemove", int(x + w - 20), int(y + 12), "click", 1)
        time.sleep(0.3)
        xdotool(env, "key", "Down", "shift+Left")
        time.sleep(0.4)
        selections = [e["selection"] for e in read_log(log_path) if e.get("control") == "textview"]
        if not selections or selections[-1] != [4, 1]:
            fail(f"the text view's selections were {selections}, ending elsewhere than [4, 1]")
        print(f"text view: click, Down and Shift + Left selected {selections[-1]}")

        # The text view takes the same typing: the text beyond the BMP, a
        # dead key, Tab typing itself, a held BackSpace.
        xdotool(env, "key", "ctrl+a", "BackSpace")
        wait_for(log_path, lambda v: v == "", "the text view emptied", control="textview")
        xdotool(env, "type", "--delay", 40, TYPED)
        xdotool(env, "key", "dead_acute", "e", "Tab")
        full = TYPED + "\u00e9\t"
        wait_for(log_path, lambda v: v == full, "typing into the text view", control="textview")
        xdotool(env, "type", "--delay", 20, "abcdefghijklmnopqrstuvwxyz")
        full += "abcdefghijklmnopqrstuvwxyz"
        wait_for(log_path, lambda v: v == full, "the alphabet in the text view", control="textview")
        xdotool(env, "keydown", "BackSpace")
        time.sleep(1.2)
        xdotool(env, "keyup", "BackSpace")
        time.sleep(0.3)
        left = field_values(log_path, "textview")[-1]
        if not full.startswith(left) or len(full) - len(left) < 3:
            fail(f"BackSpace held in the text view left {left!r}")
        print(f"text view: typed {full!r}; BackSpace held 1.2 s deleted {len(full) - len(left)} characters")

        # Clicks: the switch, the third segment, right of the current dot.
        xdotool(env, "mousemove", *centre(frames["switch"]), "click", 1)
        time.sleep(0.3)
        x, y, w, h = frames["segments"]
        xdotool(env, "mousemove", int(x + w * 5 / 6), int(y + h / 2), "click", 1)
        time.sleep(0.3)
        xdotool(env, "mousemove", *centre(frames["pages"], 40), "click", 1)
        time.sleep(0.5)
        actions = [(e["control"], e["value"]) for e in read_log(log_path)
                   if e.get("control") not in (None, "field", "textview", "slider")]
        want = [("switch", True), ("segments", 2), ("pages", 2)]
        if actions != want:
            fail(f"actions {actions} where {want} were expected")
        print(f"clicks gave {actions}")
        gallery.terminate()
        gallery.wait(timeout=10)
        gallery = None

        # One script through the window and through the harness: the same log.
        window_log = run_script_in_window(env, work, frames)
        harness_log = run_script_headless(work, frames)
        if window_log != harness_log:
            for i, (a, b) in enumerate(zip(window_log, harness_log)):
                if a != b:
                    fail(f"line {i + 1} of the logs differs: window {a} against harness {b}")
            fail(f"the window logged {len(window_log)} lines and the harness {len(harness_log)}")
        slider = [e["value"] for e in harness_log if e.get("control") == "slider"]
        if len(slider) != 10 or slider != sorted(slider) or not 13 < slider[-1] <= 25:
            fail(f"the slider dragged 100 px in ten moves logged {slider}")
        print(f"slider dragged 100 px: one change a move, 13 to {slider[-1]}")
        print(f"the window and the harness logged the same {len(window_log)} lines for one script")
        secure_entry_beside_input_method(env, work)
    finally:
        if gallery:
            gallery.terminate()
            gallery.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)
        server.terminate()
        server.wait(timeout=10)


def secure_entry_beside_input_method(env, work):
    """With uim-xim's elatin engine serving the window, "~n" composes to
    "\u00f1" in a plain field; a secure field's keys never reach the input
    method program, so there it stays "~n"."""
    for program in ("uim-xim", "uim-module-manager", "localedef"):
        if not shutil.which(program):
            print(f"SKIP input method part: {program} is not installed (Debian package uim-xim)")
            return
    if not os.path.exists("/usr/share/i18n/locales/en_US"):
        print("SKIP input method part: the en_US locale source is missing")
        return
    locales, scm, home = (os.path.join(work, d) for d in ("locale", "uim", "home"))
    for d in (locales, scm, home):
        os.makedirs(d, exist_ok=True)
    # The server offers its engines only to the locales it runs in.
    subprocess.run(["localedef", "-i", "en_US", "-f", "UTF-8", os.path.join(locales, "en_US.UTF-8")],
                   check=True, capture_output=True)
    subprocess.run(["uim-module-manager", "--register", "elatin", "--path", scm], check=True, capture_output=True)
    im_env = dict(env, HOME=home, LOCPATH=locales, LC_ALL="en_US.UTF-8", XMODIFIERS="@im=uim",
                  LIBUIM_SCM_FILES=scm + ":/usr/share/uim")
    server = subprocess.Popen(["uim-xim", "--engine=elatin"], env=im_env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    log_path = os.path.join(work, "im.jsonl")
    gallery = None
    try:
        time.sleep(2)
        if server.poll() is not None:
            fail(f"uim-xim ended at once (status {server.returncode})")
        # glibc keeps 43 bytes of LOCPATH's parse for good: not this program's leak.
        with open(log_path, "w") as log:
            gallery = subprocess.Popen([GALLERY], env=dict(im_env, ASAN_OPTIONS="detect_leaks=0"), stdout=log)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=im_env,
                       check=True, stdout=subprocess.DEVNULL, timeout=20)
        time.sleep(0.5)
        frames = next(e["frames"] for e in read_log(log_path) if "frames" in e)
        got = {}
        for name in ("field", "secure"):
            xdotool(im_env, "mousemove", *centre(frames[name]), "click", 1)
            time.sleep(0.5)
            xdotool(im_env, "key", "End", "x", "ctrl+a", "BackSpace")
            wait_for(log_path, lambda v: v == "", f"the {name} field emptied")
            # The engine's on key, a composed letter, the engine off again.
            xdotool(im_env, "key", "ctrl+backslash")
            time.sleep(0.3)
            xdotool(im_env, "type", "--delay", 100, "~n")
            time.sleep(0.8)
            xdotool(im_env, "key", "ctrl+backslash")
            time.sleep(0.3)
            got[name] = field_values(log_path)[-1]
        if got != {"field": "\u00f1", "secure": "~n"}:
            fail(f"with an input method program: {got}, where the plain field composes and the secure one does not")
        print("input method program: the plain field composed ~n to \u00f1, the secure field's keys passed it by")
    finally:
        if gallery:
            gallery.terminate()
            gallery.wait(timeout=10)
        server.terminate()
        server.wait(timeout=10)


def script_steps(frames):
    """The same steps for the window (through xdotool) and the harness
    (controls_gallery --script): clicks, typing and keys."""
    def click(name, dx=0.0, dy=None):
        x, y, w, h = frames[name]
        return f"click {int(x + w / 2 + dx)} {int(y + h / 2 if dy is None else y + dy)}"
    def wheel(name, button):
        x, y, w, h = frames[name]
        return f"wheel {int(x + w / 2)} {int(y + h / 2)} {button}"
    sx, sy, sw, sh = frames["slider"]
    # From the thumb (13 of 1 to 25: the middle) 100 px to the right.
    thumb = (int(sx + sw / 2), int(sy + sh / 2))
    x, y, w, h = frames["textview"]
    return [
        click("field"),
        "type " + TYPED,
        "key ctrl+a BackSpace",
        "type copy me",
        "key shift+Left shift+Left BackSpace",
        click("switch"),
        click("segments", frames["segments"][2] / 3),
        click("pages", 40),
        f"drag {thumb[0]} {thumb[1]} {thumb[0] + 100} {thumb[1]}",
        f"click {int(x + w - 20)} {int(y + 12)}",
        "key Down shift+Left",
        "type X",
        "key Up End Tab",
        "type ab",
        wheel("strip", 7),
        wheel("strip", 7),
        wheel("strip", 7),
        wheel("strip", 6),
    ]


def run_script_in_window(env, work, frames_wanted):
    log_path = os.path.join(work, "script.jsonl")
    with open(log_path, "w") as log:
        gallery = subprocess.Popen([GALLERY], env=env, stdout=log)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       stdout=subprocess.DEVNULL, timeout=20)
        time.sleep(0.5)
        frames = next(e["frames"] for e in read_log(log_path) if "frames" in e)
        if frames != frames_wanted:
            fail(f"the window's frames {frames} differ from the first run's")
        for step in script_steps(frames):
            verb, _, rest = step.partition(" ")
            if verb == "click":
                cx, cy = rest.split()
                xdotool(env, "mousemove", cx, cy, "click", 1)
            elif verb == "drag":
                x1, y1, x2, y2 = (int(v) for v in rest.split())
                xdotool(env, "mousemove", x1, y1, "mousedown", 1)
                for i in range(1, 11):
                    time.sleep(0.03)
                    xdotool(env, "mousemove", x1 + (x2 - x1) * i // 10, y1 + (y2 - y1) * i // 10)
                xdotool(env, "mouseup", 1)
            elif verb == "wheel":
                wx, wy, button = rest.split()
                xdotool(env, "mousemove", wx, wy, "click", button)
            elif verb == "type":
                xdotool(env, "type", "--delay", 40, rest)
            else:
                xdotool(env, "key", "--delay", 40, *rest.split())
            time.sleep(0.5)
        time.sleep(0.3)
    finally:
        gallery.terminate()
        gallery.wait(timeout=10)
    return [e for e in read_log(log_path) if "frames" not in e]


def run_script_headless(work, frames):
    script = os.path.join(work, "script.txt")
    with open(script, "w", encoding="utf-8") as out:
        out.write("\n".join(script_steps(frames)) + "\n")
    result = subprocess.run([GALLERY, "--script", script], capture_output=True, check=True, timeout=60)
    lines = [json.loads(line) for line in result.stdout.decode("utf-8").splitlines() if line.strip()]
    return [e for e in lines if "frames" not in e]


def compare_with_headless(env, work):
    shot_path = os.path.join(work, "shot.png")
    subprocess.run(["import", "-window", "root", "png:" + shot_path], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shot = np.array(Image.open(shot_path).convert("RGB")).astype(int)[:HEIGHT, :WIDTH]
    head_path = os.path.join(work, "head.png")
    subprocess.run([GALLERY, "--png", head_path], check=True, stdout=subprocess.DEVNULL)
    image = Image.open(head_path).convert("RGBA")
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    head = np.array(Image.alpha_composite(white, image).convert("RGB")).astype(int)
    diff = np.abs(shot - head).max(axis=2) > 1
    off = int(diff.sum())
    ys, xs = np.nonzero(diff)
    where = f" within x {xs.min()}..{xs.max()}, y {ys.min()}..{ys.max()}" if off else ""
    print(f"window against headless render: pixels off by more than 1: {off}{where}")
    # The three spinners turn on the real clock in the window: at most
    # their squares (37 x 37 and twice 20 x 20) may differ.
    if off > 37 * 37 + 2 * 20 * 20:
        fail("the window differs from the headless render beyond the spinners")


if __name__ == "__main__":
    main()
