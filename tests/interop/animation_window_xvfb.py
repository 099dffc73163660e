"""ui_animation_demo's X11 window under Xvfb: held at scene times (a fixed
clock offset) a capture equals the headless frame of that time within 1 a
channel; running, two captures apart in time differ where the animations
move. Run by animation_window_xvfb.sh."""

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

DEMO = os.path.join(os.environ.get("KELMO_BINARY_DIR", "."), "tests", "ui_animation_demo")
WIDTH, HEIGHT = 480, 360


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def capture(env, path):
    subprocess.run(["import", "-window", "root", "png:" + path], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return np.array(Image.open(path).convert("RGB")).astype(int)[:HEIGHT, :WIDTH]


def headless(work, t):
    subprocess.run([DEMO, "--png", work, "--at", str(t)], check=True)
    image = Image.open(os.path.join(work, "frame-%.3f.png" % t)).convert("RGBA")
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    return np.array(Image.alpha_composite(white, image).convert("RGB")).astype(int)


def window(env, *args):
    demo = subprocess.Popen([DEMO] + list(args), env=env, stdout=subprocess.DEVNULL)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                   check=True, stdout=subprocess.DEVNULL, timeout=20)
    time.sleep(0.7)
    return demo


def main():
    if not os.access(DEMO, os.X_OK):
        print("SKIP: the ui_animation_demo program is not built")
        sys.exit(77)
    try:
        server, display = xvfb.start_xvfb("1024x768x24")
    except RuntimeError as error:
        fail(str(error))
    env = dict(os.environ, DISPLAY=display)
    work = tempfile.mkdtemp(prefix="kelmo-anim-")
    try:
        for t in (0.0, 1.3, 2.65):
            demo = window(env, "--frozen", str(t))
            try:
                shot = capture(env, os.path.join(work, "shot.png"))
            finally:
                demo.terminate()
                demo.wait(timeout=10)
            render = headless(work, t)
            if shot.shape != render.shape:
                fail(f"t={t}: capture {shot.shape} against render {render.shape}")
            off = int((np.abs(shot - render) > 1).any(axis=2).sum())
            print(f"held at {t} s: largest difference {int(np.abs(shot - render).max())}, "
                  f"pixels off by more than 1: {off}")
            if off:
                fail(f"the window held at {t} s differs from the headless frame")
        demo = window(env)
        try:
            first = capture(env, os.path.join(work, "a.png"))
            time.sleep(0.4)
            second = capture(env, os.path.join(work, "b.png"))
        finally:
            demo.terminate()
            demo.wait(timeout=10)
        moved = int((np.abs(first - second) > 8).any(axis=2).sum())
        print(f"running: {moved} pixels changed between captures 0.4 s apart")
        if moved < 500:
            fail("the running window did not repaint its animations")
    finally:
        shutil.rmtree(work, ignore_errors=True)
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    main()
