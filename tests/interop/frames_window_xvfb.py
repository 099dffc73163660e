"""The frames demo's window under Xvfb: a mouse drag on the rectangle's body
moves the object by the drag, a drag from its bottom right corner resizes
it, each on the real clock's selection and long-press timers, and each
finished change is the extent the demo prints. Run by frames_window_xvfb.sh."""

import json
import os
import queue
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402

DEMO = os.path.join(os.environ.get("KELMO_BINARY_DIR", "."), "tests", "frames_demo")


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


def drag(env, start, end, steps=8):
    xdotool(env, "mousemove", start[0], start[1], "mousedown", 1)
    time.sleep(0.5)  # past the selection timer, however busy the loop is
    for step in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * step // steps
        y = start[1] + (end[1] - start[1]) * step // steps
        xdotool(env, "mousemove", x, y)
        time.sleep(0.02)
    xdotool(env, "mouseup", 1)
    time.sleep(0.4)


def main():
    if not os.access(DEMO, os.X_OK):
        print("SKIP: the frames_demo program is not built")
        sys.exit(77)
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    demo = None
    try:
        demo = subprocess.Popen([DEMO], env=env, stdout=subprocess.PIPE, text=True)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                       check=True, stdout=subprocess.DEVNULL, timeout=20)
        time.sleep(0.5)
        lines = queue.Queue()
        reader = threading.Thread(target=lambda: [lines.put(line) for line in demo.stdout], daemon=True)
        reader.start()
        changes = []

        def change_of(start, end):
            # Each drag's change is printed once the demo's loop has taken
            # it, and the next drag waits for it. A demo starved of the CPU
            # may take the moves before its selection timer fires and see no
            # drag at all, which changes nothing: that drag is made again.
            for attempt in range(3):
                drag(env, start, end)
                try:
                    line = lines.get(timeout=10)
                except queue.Empty:
                    continue
                if line.startswith("{"):
                    changes.append(json.loads(line))
                return

        # The object spans (72, 72) to (216, 144) in the window.
        change_of((140, 110), (176, 146))
        # Now (108, 108) to (252, 180): its bottom right corner, 6 units in.
        change_of((246, 174), (282, 210))
    finally:
        if demo:
            demo.terminate()
            demo.wait(timeout=10)
        server.terminate()
        server.wait(timeout=10)
    expected = [
        {"left": 1.5, "top": 1.5, "right": 3.5, "bottom": 2.5},
        {"left": 1.5, "top": 1.5, "right": 282 / 72, "bottom": 210 / 72},
    ]
    if len(changes) != len(expected):
        fail("expected %d finished changes, the demo printed %r" % (len(expected), changes))
    for i, (want, got) in enumerate(zip(expected, changes)):
        for key in want:
            if abs(want[key] - got[key]) > 0.001:
                fail("change %d: %s is %s, expected %.4f" % (i, key, got[key], want[key]))
    print("%d finished changes compared" % len(changes))


main()
