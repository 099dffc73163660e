"""The gallery's tabbed pages (controls_gallery --tables) under Xvfb driven
by xdotool: the 100,000-row table wheeled by 40 notches shows the rows its
offset names, equal to the headless render of that offset within 1 per
channel; a click selects the row under it; on the picker page a wheel
notch moves a wheel one row, a click opens a popover and a click outside
closes it; each page's log equals the harness's for the same steps. Run by
ui_tables_xvfb.sh."""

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
NOTCH = 40
ROW = 44


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def xdotool(env, *args):
    subprocess.run(["xdotool"] + [str(a) for a in args], env=env, check=True)


def read_log(path):
    return [json.loads(line) for line in open(path, encoding="utf-8") if line.strip()]


def start(env, work, page, name):
    log_path = os.path.join(work, name + ".jsonl")
    with open(log_path, "w") as log:
        gallery = subprocess.Popen([GALLERY, "--tables", "--page", str(page)], env=env, stdout=log)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                   stdout=subprocess.DEVNULL, timeout=20)
    time.sleep(0.5)
    return gallery, log_path


def stop(gallery):
    gallery.terminate()
    gallery.wait(timeout=10)


def run_in_window(env, steps):
    for step in steps:
        verb, _, rest = step.partition(" ")
        if verb == "click":
            x, y = rest.split()
            xdotool(env, "mousemove", x, y, "click", 1)
        elif verb == "wheel":
            x, y, button = rest.split()
            xdotool(env, "mousemove", x, y, "click", button)
        time.sleep(0.6)


def run_headless(work, page, steps):
    script = os.path.join(work, f"script{page}.txt")
    with open(script, "w", encoding="utf-8") as out:
        out.write("\n".join(steps) + "\n")
    result = subprocess.run([GALLERY, "--tables", "--page", str(page), "--script", script], capture_output=True,
                            check=True, timeout=120)
    lines = [json.loads(line) for line in result.stdout.decode("utf-8").splitlines() if line.strip()]
    return [e for e in lines if "frames" not in e]


def compare_with_headless(env, work, offset):
    shot_path = os.path.join(work, "shot.png")
    subprocess.run(["import", "-window", "root", "png:" + shot_path], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shot = np.array(Image.open(shot_path).convert("RGB")).astype(int)[:HEIGHT, :WIDTH]
    head_path = os.path.join(work, "head.png")
    subprocess.run([GALLERY, "--tables", "--png", head_path, "--offset", str(offset)], check=True,
                   stdout=subprocess.DEVNULL)
    image = Image.open(head_path).convert("RGBA")
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    head = np.array(Image.alpha_composite(white, image).convert("RGB")).astype(int)
    diff = np.abs(shot - head).max(axis=2) > 1
    off = int(diff.sum())
    if off:
        ys, xs = np.nonzero(diff)
        fail(f"the window wheeled to {offset} differs from the headless render at {off} pixels"
             f" within x {xs.min()}..{xs.max()}, y {ys.min()}..{ys.max()}")
    print(f"the window wheeled 40 notches equals the headless render of offset {offset} within 1 per channel")


def main():
    if not os.access(GALLERY, os.X_OK):
        print("SKIP: the controls_gallery program is not built")
        sys.exit(77)
    try:
        server, display = xvfb.start_xvfb("1024x768x24")
    except RuntimeError as error:
        fail(str(error))
    env = dict(os.environ, DISPLAY=display)
    work = tempfile.mkdtemp(prefix="kelmo-tables-")
    gallery = None
    try:
        # The long table: 40 notches down, then a click on a row.
        gallery, log_path = start(env, work, 0, "long")
        frames = next(e["frames"] for e in read_log(log_path) if "frames" in e)
        x, y, w, h = frames["long"]
        cx, cy = int(x + w / 2), int(y + h / 2)
        xdotool(env, "mousemove", cx, cy, "click", "--repeat", 40, "--delay", 20, 5)
        time.sleep(1.0)
        offset = 40 * NOTCH
        compare_with_headless(env, work, offset)
        long_steps = [f"click {cx} 100"]
        run_in_window(env, long_steps)
        window_log = [e for e in read_log(log_path) if "frames" not in e]
        want_row = (offset + 100) // ROW
        if window_log != [{"table": "long", "event": "select", "row": [0, want_row]}]:
            fail(f"a click at y 100 after 40 notches logged {window_log}, not row {want_row}")
        print(f"a click selected row {want_row}, the row under it at offset {offset}")
        stop(gallery)
        gallery = None
        harness_log = run_headless(work, 0, [f"wheel {cx} {cy} 5"] * 40 + long_steps)
        if harness_log != window_log:
            fail(f"the harness logged {harness_log} where the window logged {window_log}")

        # The picker page: a notch over the second wheel, the popover.
        gallery, log_path = start(env, work, 2, "picker")
        frames = next(e["frames"] for e in read_log(log_path) if "frames" in e)
        px, py, pw, ph = frames["picker"]
        bx, by, bw, bh = frames["popover"]
        steps = [f"wheel {int(px + pw * 3 / 4)} {int(py + ph / 2)} 5", f"click {int(bx + bw / 2)} {int(by + bh / 2)}",
                 "click 20 640"]
        run_in_window(env, steps)
        window_log = [e for e in read_log(log_path) if "frames" not in e]
        want = [{"picker": "select", "row": 1, "component": 1}, {"popover": "shown"}, {"popover": "dismissed"}]
        if window_log != want:
            fail(f"the picker page logged {window_log} where {want} was expected")
        print("a wheel notch moved the picker one row; a click outside closed the popover, told once")
        stop(gallery)
        gallery = None
        harness_log = run_headless(work, 2, steps)
        if harness_log != window_log:
            fail(f"the harness logged {harness_log} where the window logged {window_log}")
        print("the window and the harness logged the same lines for both pages")
    finally:
        if gallery:
            stop(gallery)
        shutil.rmtree(work, ignore_errors=True)
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    main()
