"""The GL demo's X11 window under Xvfb (import -window root) against its
headless render: the presented GL frame shows the same pixels in both,
checked by ImageMagick's compare (-metric AE -fuzz) and pixel by pixel;
then the second frame, presented from the window's run loop a second
later, against the headless render of that frame. Run by
gl_window_xvfb.sh."""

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

DEMO = os.path.join(os.environ.get("KELMO_BINARY_DIR", "."), "tests", "gl_demo")
WIDTH, HEIGHT = 320, 240


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def headless(work, name, *args):
    path = os.path.join(work, name)
    done = subprocess.run([DEMO, "--png", path] + list(args), capture_output=True, text=True, timeout=120)
    if done.returncode == 77:
        print("SKIP: " + done.stdout.strip())
        sys.exit(77)
    if done.returncode != 0:
        fail("gl_demo --png failed: " + done.stderr.strip())
    image = Image.open(path).convert("RGBA")
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    return np.array(Image.alpha_composite(white, image).convert("RGB")).astype(int)


def capture(env, work):
    shot = os.path.join(work, "shot.png")
    subprocess.run(["import", "-window", "root", "png:" + shot], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return np.array(Image.open(shot).convert("RGB")).astype(int)[:HEIGHT, :WIDTH]


def wait_for(env, work, render, deadline, later=None):
    """Captures until the window shows the render or the deadline passes,
    or it shows the later render instead (the frame after it came first)."""
    while True:
        window = capture(env, work)
        if window.shape == render.shape and (np.array_equal(window, render)
                                             or (later is not None and np.array_equal(window, later))):
            return window
        if time.time() > deadline:
            return window
        time.sleep(0.1)


def compare(work, name, window, render):
    if render.shape != window.shape:
        fail(f"{name}: capture {window.shape} against render {render.shape}")
    cropped = os.path.join(work, "window.png")
    Image.fromarray(window.astype(np.uint8)).save(cropped)
    flat = os.path.join(work, "render.png")
    Image.fromarray(render.astype(np.uint8)).save(flat)
    compared = subprocess.run(["compare", "-metric", "AE", "-fuzz", "1%", cropped, flat, "null:"],
                              capture_output=True, text=True)
    differing = compared.stderr.strip()
    worst = int(np.abs(window - render).max())
    print(f"{name}: compare -metric AE -fuzz 1%: {differing} pixels differ; largest difference {worst}")
    if differing != "0" or worst > 1:
        fail(f"{name}: the X11 window differs from the headless render")


def main():
    if not os.access(DEMO, os.X_OK):
        print("SKIP: the gl_demo program is not built")
        sys.exit(77)
    work = tempfile.mkdtemp(prefix="kelmo-gl-")
    try:
        first = headless(work, "first.png")
        second = headless(work, "second.png", "--second")
        # The GL view's inside is the GL frame, not the backdrop, and the
        # two frames differ.
        if first[120, 160].tolist() == [217, 217, 204]:
            fail("the headless render shows no GL frame")
        if np.array_equal(first, second):
            fail("the two frames render the same")
        try:
            server, display = xvfb.start_xvfb("640x480x24")
        except RuntimeError as error:
            fail(str(error))
        env = dict(os.environ, DISPLAY=display)
        demo = subprocess.Popen([DEMO], env=env, stdout=subprocess.DEVNULL)
        try:
            start = time.time()
            # The second frame comes 1 s after the first paint, which a
            # loaded machine may bring late: the first is awaited until the
            # second would replace it.
            window = wait_for(env, work, first, start + 30, later=second)
            if demo.poll() is not None:
                fail("gl_demo ended before its window was captured")
            compare(work, "first frame", window, first)
            compare(work, "second frame", wait_for(env, work, second, start + 30), second)
        finally:
            demo.terminate()
            demo.wait(timeout=10)
            server.terminate()
            server.wait(timeout=10)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
