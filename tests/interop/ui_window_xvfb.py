"""The demo's X11 window under Xvfb against its headless render, and its
event log for real X events (xdotool through XTEST) against the expected
lines. Run by ui_window_xvfb.sh."""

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

DEMO = os.path.join(os.environ.get("KELMO_BINARY_DIR", "."), "tests", "ui_demo")
WIDTH, HEIGHT = 320, 480


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def start_xvfb():
    try:
        return xvfb.start_xvfb("1024x768x24")
    except RuntimeError as error:
        fail(str(error))


def xdotool(env, *args):
    subprocess.run(["xdotool"] + [str(a) for a in args], env=env, check=True)


def capture(env, path):
    subprocess.run(["import", "-window", "root", "png:" + path], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return np.array(Image.open(path).convert("RGB")).astype(int)[:HEIGHT, :WIDTH]


def headless(path, offset):
    subprocess.run([DEMO, "--png", path, "--offset", str(offset)], check=True)
    image = Image.open(path).convert("RGBA")
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    return np.array(Image.alpha_composite(white, image).convert("RGB")).astype(int)


def compare(name, shot, render):
    if shot.shape != render.shape:
        fail(f"{name}: capture {shot.shape} against render {render.shape}")
    worst = int(np.abs(shot - render).max())
    off = int((np.abs(shot - render) > 1).any(axis=2).sum())
    print(f"{name}: largest difference {worst}, pixels off by more than 1: {off}")
    if off:
        fail(f"{name}: the window differs from the headless render")


def main():
    if not os.access(DEMO, os.X_OK):
        print("SKIP: the ui_demo program is not built")
        sys.exit(77)
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    env.pop("XMODIFIERS", None)
    work = tempfile.mkdtemp(prefix="kelmo-ui-")
    log_path = os.path.join(work, "log.jsonl")
    try:
        run_window(env, work, log_path)
        check_log(log_path)
    finally:
        shutil.rmtree(work, ignore_errors=True)
        server.terminate()
        server.wait(timeout=10)
    hostile()


def run_window(env, work, log_path):
    demo = None
    try:
        with open(log_path, "w") as log:
            demo = subprocess.Popen([DEMO], env=env, stdout=log)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                       check=True, stdout=subprocess.DEVNULL, timeout=20)
        time.sleep(0.5)
        compare("first capture", capture(env, os.path.join(work, "shot1.png")),
                headless(os.path.join(work, "head1.png"), 0))

        # Five points, each in a view named below, well apart in time.
        for x, y in [(15, 105), (140, 100), (80, 55), (200, 200), (100, 400)]:
            xdotool(env, "mousemove", x, y, "click", 1)
            time.sleep(0.5)
        xdotool(env, "mousemove", 100, 400, "click", "--repeat", 2, "--delay", 100, 1)
        time.sleep(0.5)
        xdotool(env, "mousemove", 50, 380, "mousedown", 1)
        for step in range(1, 11):
            xdotool(env, "mousemove", 50 + 10 * step, 380)
        xdotool(env, "mouseup", 1)
        time.sleep(0.3)
        xdotool(env, "mousemove", 150, 230, "click", "--repeat", 3, "--delay", 50, 5)
        xdotool(env, "type", "--delay", 50, "h\u00e9llo")
        xdotool(env, "key", "BackSpace", "Return")
        time.sleep(0.7)
        compare("after three wheel notches", capture(env, os.path.join(work, "shot2.png")),
                headless(os.path.join(work, "head2.png"), 120))
        if shutil.which("xclip"):
            # The pasteboard is the X clipboard, both ways.
            offered = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env, capture_output=True,
                                     text=True, timeout=10).stdout
            if offered != "from kelmo":
                fail(f"the clipboard held {offered!r} where the demo's pasteboard text was expected")
            subprocess.run(["xclip", "-loops", "1", "-selection", "clipboard"], input="from xclip", text=True, env=env,
                           check=True, timeout=10)
            xdotool(env, "mousemove", 600, 600)
            xdotool(env, "mousemove", 100, 400)
            time.sleep(0.3)
            xdotool(env, "type", "?")
            time.sleep(0.3)
    finally:
        if demo:
            demo.terminate()
            demo.wait(timeout=10)


def check_log(log_path):
    lines = [json.loads(line) for line in open(log_path) if line.strip()]
    touches = [e for e in lines if "phase" in e]
    texts = [e for e in lines if "text" in e]

    def tap(view, x, y, count):
        return [("began", view, x, y, count), ("ended", view, x, y, count)]

    expected = (tap("outer", 5, 95, 1) + tap("faded", 30, 30, 1) + tap("rotated", 40, 20, 1)
                + tap("row2", 190, 10, 1) + tap("log", 90, 60, 1)
                + tap("log", 90, 60, 1) + tap("log", 90, 60, 2))
    got = [(e["phase"], e["view"], e["x"], e["y"], e["tap"]) for e in touches[:len(expected)]]
    for want, have in zip(expected, got):
        if (want[0], want[1], want[4]) != (have[0], have[1], have[4]) or abs(want[2] - have[2]) > 0.5 \
                or abs(want[3] - have[3]) > 0.5:
            fail(f"touch {have} where {want} was expected")
    if len(got) < len(expected):
        fail(f"{len(got)} touch lines where {len(expected)} were expected")
    drag = touches[len(expected):]
    if not drag or (drag[0]["phase"], drag[0]["view"]) != ("began", "log") or drag[-1]["phase"] != "ended":
        fail(f"the drag logged {drag}")
    if abs(drag[-1]["x"] - 140) > 0.5 or abs(drag[0]["x"] - 40) > 0.5 or drag[0]["tap"] != 1:
        fail(f"the drag went from {drag[0]} to {drag[-1]}")
    moves = [e["x"] for e in drag[1:-1]]
    if not moves or any(e["phase"] != "moved" for e in drag[1:-1]) or moves != sorted(moves):
        fail(f"the drag's moves were {drag[1:-1]}")
    want_text = [("insert", c) for c in "h\u00e9llo"] + [("delete", None), ("insert", "\n")]
    have_text = [(e["text"], e.get("value")) for e in texts]
    if have_text != want_text:
        fail(f"text calls {have_text} where {want_text} were expected")
    boards = [e["pasteboard"] for e in lines if "pasteboard" in e]
    if shutil.which("xclip") and boards != ["from xclip"]:
        fail(f"the demo's pasteboard showed {boards} after xclip set the clipboard")
    print(f"events: {len(touches)} touch lines and {len(texts)} text calls as expected; clipboard both ways")


def hostile():
    """A 1-pixel window, 10,000 queued keys, and the server going away."""
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    env.pop("XMODIFIERS", None)
    work = tempfile.mkdtemp(prefix="kelmo-ui-")
    log_path = os.path.join(work, "log.jsonl")
    with open(log_path, "w") as log:
        demo = subprocess.Popen([DEMO], env=env, stdout=log, stderr=subprocess.PIPE)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                               check=True, capture_output=True, text=True, timeout=20)
        window = found.stdout.split()[0]
        xdotool(env, "windowsize", window, 1, 1)
        time.sleep(0.3)
        xdotool(env, "windowsize", window, WIDTH, HEIGHT)
        xdotool(env, "mousemove", 100, 400)
        time.sleep(0.3)
        if demo.poll() is not None:
            fail("the demo ended after a 1-pixel resize")
        subprocess.run(["xdotool", "type", "--delay", "0", "a" * 10000], env=env, check=True, timeout=120)
        deadline = time.time() + 30
        inserts = 0
        while time.time() < deadline:
            inserts = sum(1 for line in open(log_path) if '"insert"' in line)
            if inserts >= 10000:
                break
            time.sleep(0.2)
        if inserts != 10000:
            fail(f"{inserts} of 10000 typed keys arrived")
        server.kill()
        server.wait(timeout=10)
        try:
            code = demo.wait(timeout=20)
        except subprocess.TimeoutExpired:
            fail("the demo kept running after the X server went away")
        message = demo.stderr.read().decode()
        if code != 1 or "connection to the X server closed" not in message:
            fail(f"the demo ended with {code} and {message!r} when the server went away")
        print(f"hostile: 1-pixel window survived, 10000 keys arrived, a lost server ends with {message.strip()!r}")
    finally:
        if demo.poll() is None:
            demo.kill()
        if server.poll() is None:
            server.kill()
        shutil.rmtree(work, ignore_errors=True)


main()
