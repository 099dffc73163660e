"""The GL demo's X11 window under Xvfb (import -window root) against its
headless render: the presented GL frame shows the same pixels in both,
checked by ImageMagick's compare (-metric AE -fuzz) and pixel by pixel.
Run by gl_window_xvfb.sh."""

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


def main():
    if not os.access(DEMO, os.X_OK):
        print("SKIP: the gl_demo program is not built")
        sys.exit(77)
    work = tempfile.mkdtemp(prefix="kelmo-gl-")
    try:
        head = os.path.join(work, "head.png")
        done = subprocess.run([DEMO, "--png", head], capture_output=True, text=True, timeout=120)
        if done.returncode == 77:
            print("SKIP: " + done.stdout.strip())
            sys.exit(77)
        if done.returncode != 0:
            fail("gl_demo --png failed: " + done.stderr.strip())
        try:
            server, display = xvfb.start_xvfb("640x480x24")
        except RuntimeError as error:
            fail(str(error))
        env = dict(os.environ, DISPLAY=display)
        demo = subprocess.Popen([DEMO], env=env, stdout=subprocess.DEVNULL)
        try:
            shot = os.path.join(work, "shot.png")
            # The window is mapped and painted once its first expose is
            # served; the capture is retried until the GL frame shows.
            deadline = time.time() + 30
            while True:
                subprocess.run(["import", "-window", "root", "png:" + shot], env=env, check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                window = np.array(Image.open(shot).convert("RGB")).astype(int)[:HEIGHT, :WIDTH]
                if window[120, 160].tolist() != [0, 0, 0] or time.time() > deadline:
                    break
                time.sleep(0.3)
            if demo.poll() is not None:
                fail("gl_demo ended before its window was captured")
        finally:
            demo.terminate()
            demo.wait(timeout=10)
            server.terminate()
            server.wait(timeout=10)
        image = Image.open(head).convert("RGBA")
        white = Image.new("RGBA", image.size, (255, 255, 255, 255))
        render = np.array(Image.alpha_composite(white, image).convert("RGB")).astype(int)
        if render.shape != window.shape:
            fail(f"capture {window.shape} against render {render.shape}")
        # The GL view's inside must be the GL frame, not the backdrop.
        if render[120, 160].tolist() == [217, 217, 204]:
            fail("the headless render shows no GL frame")
        cropped = os.path.join(work, "window.png")
        Image.fromarray(window.astype(np.uint8)).save(cropped)
        flat = os.path.join(work, "render.png")
        Image.fromarray(render.astype(np.uint8)).save(flat)
        compared = subprocess.run(["compare", "-metric", "AE", "-fuzz", "1%", cropped, flat, "null:"],
                                  capture_output=True, text=True)
        differing = compared.stderr.strip()
        worst = int(np.abs(window - render).max())
        print(f"compare -metric AE -fuzz 1%: {differing} pixels differ; largest difference {worst}")
        if differing != "0" or worst > 1:
            fail("the X11 window differs from the headless render")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
