"""A note in kelmo view's window under Xvfb against the headless render of
the same steps, and the saved NOTE.txt against the plain-text writer's
rule for cells (each cell's text and U+0007, each row ending CR LF)."""

import os
import queue
import subprocess
import sys
import threading
import time

from PIL import Image, ImageChops

import xvfb

KELMO, WORK = sys.argv[1:3]
WIDTH = 250
# The note's margins at the normal scale: 15 left and right.
LIMIT = WIDTH - 30
SIZE = (900, 700)
STEPS = [("type", "Name"), ("key", "Tab"), ("type", "Value"), ("key", "Tab"), ("type", "x"), ("key", "Return")]
# Steps after which the window is captured (the table made, widened, a row
# added).
CAPTURED = {1: "table", 3: "widened", 5: "second-row"}
# Pixels whose channels differ by more than this count as different; the
# caret (2 points wide, one line high) may blink on in one and off in the
# other.
CHANNEL = 48
CARET_PIXELS = 2 * 24


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def differing(a, b):
    diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB")).convert("L")
    return sum(1 for value in diff.getdata() if value > CHANNEL)


def frames_of(lines):
    return [tuple(int(v) for v in line.split()[1:5]) for line in lines if line.startswith("note ")]


def headless(note):
    script = []
    for i, (verb, what) in enumerate(STEPS):
        script.append("%s %s" % (verb, what))
        script.append("frame")
        if i in CAPTURED:
            script.append("render " + os.path.join(WORK, "render-%s.png" % CAPTURED[i]))
    result = subprocess.run([KELMO, "view", note, "--panel", "note", "--note-width", str(WIDTH)],
                            input="\n".join(script) + "\n", capture_output=True, text=True, timeout=300,
                            env={k: v for k, v in os.environ.items() if k != "DISPLAY"})
    if result.returncode != 0:
        fail("headless note: " + result.stderr.strip())
    return frames_of(result.stdout.splitlines())


def main():
    note = os.path.join(WORK, "NOTE.txt")
    open(note, "wb").close()
    renders = headless(note)
    if len(renders) != len(STEPS):
        fail("headless frames %r" % renders)

    server, display = xvfb.start_xvfb("%dx%dx24" % SIZE)
    env = dict(os.environ, DISPLAY=display)
    program = subprocess.Popen([KELMO, "view", note, "--panel", "note", "--note-width", str(WIDTH), "-o", note],
                               env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put(l.strip()) for l in program.stdout], daemon=True).start()

    def next_line(timeout=60):
        try:
            return lines.get(timeout=timeout)
        except queue.Empty:
            fail("the program said nothing within %d s" % timeout)

    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       capture_output=True, timeout=60)
        if not next_line().startswith("note "):
            fail("no first frame")
        xvfb.wait_still(display)
        shown = []
        for i, (verb, what) in enumerate(STEPS):
            if verb == "type":
                subprocess.run(["xdotool", "type", "--delay", "60", what], env=env, check=True, timeout=60)
            else:
                subprocess.run(["xdotool", "key", what], env=env, check=True, timeout=60)
            # Each key says the frame after it; the last said is the step's.
            line = next_line()
            rgb = xvfb.wait_still(display)
            while True:
                try:
                    line = lines.get(timeout=0.5)
                except queue.Empty:
                    break
            shown.append(tuple(int(v) for v in line.split()[1:5]))
            if i in CAPTURED:
                capture = Image.frombytes("RGB", SIZE, rgb)
                capture.save(os.path.join(WORK, "window-%s.png" % CAPTURED[i]))
                render = Image.open(os.path.join(WORK, "render-%s.png" % CAPTURED[i]))
                if render.size != capture.size:
                    fail("render %s is %r, the window %r" % (CAPTURED[i], render.size, capture.size))
                count = differing(capture, render)
                if count > CARET_PIXELS:
                    fail("%s: %d pixels differ between the window and the headless render" % (CAPTURED[i], count))
        if shown != renders:
            fail("window frames %r, headless %r" % (shown, renders))
        start = shown[0]
        table, widened, taller = shown[1], shown[3], shown[5]
        if (table[0], table[1]) != (start[0] - 25, start[1] - 25):
            fail("the note was not moved by (-25, -25) after the table: %r -> %r" % (start, table))
        if not (widened[2] > table[2] and widened[2] <= LIMIT):
            fail("the third cell: width %d after %d, limit %d" % (widened[2], table[2], LIMIT))
        if not taller[3] > shown[4][3]:
            fail("the second row did not make the note taller: %r" % (shown,))
        subprocess.run(["xdotool", "key", "ctrl+s"], env=env, check=True, timeout=60)
        if next_line() != "saved":
            fail("Control+S did not save")
    finally:
        program.terminate()
        try:
            program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            program.kill()
        server.terminate()
        server.wait()
    with open(note, "rb") as f:
        text = f.read().decode("utf-8")
    rows = [["Name", "Value", "x"], ["", "", ""]]
    want = "".join("".join(cell + "\x07" for cell in row) + "\r\n" for row in rows)
    if text != want:
        fail("NOTE.txt holds %r, the cells give %r" % (text, want))
    print("ok: frames %r; saved %r" % (shown, text))


main()
