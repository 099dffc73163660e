"""kelmo play in an X11 window under Xvfb, on corpus decks with builds: the
window before any click, and after each click once its group has ended,
equals `kelmo play -o --taps K` at that size (every channel within 1 on all
but a sliver of pixels, the text's anti-aliasing); Escape ends with status
0. Also a written deck's fade, grow and spin slides (their kept ends after
the click). Run by slide_play_xvfb.sh."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import emphasis_builds_numpy as emphasis  # noqa: E402
import xvfb  # noqa: E402

KELMO = os.environ.get("KELMO", "kelmo")
SHARED = os.environ.get("KELMO_SHARED_DIR", "")
WIDTH, HEIGHT = 800, 600
# (deck, slide, clicks): text builds by paragraph, a text box built
# paragraph by paragraph over five clicks, and the same deck's binary form.
DECKS = [
    ("poi/openxml4j/at.pzp.www_uploads_media_PP_Scheinecker-jdk6error.pptx", 10, 1),
    ("poi/slideshow/alterman_security.pptx", 16, 3),
    ("poi/slideshow/alterman_security.ppt", 16, 3),
]
# Pixels allowed off by more than 1 a channel (a fraction of the frame).
TOLERANCE = 0.002


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def capture(env, path):
    subprocess.run(["import", "-window", "root", "png:" + path], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return np.array(Image.open(path).convert("RGB")).astype(int)[:HEIGHT, :WIDTH]


def headless(path, slide, taps, out):
    subprocess.run([KELMO, "play", path, "--slide", str(slide), "--size", f"{WIDTH}x{HEIGHT}",
                    "--taps", str(taps), "-o", out], check=True, stderr=subprocess.DEVNULL)
    return np.array(Image.open(out).convert("RGB")).astype(int)


def compare(what, shot, render):
    if shot.shape != render.shape:
        fail(f"{what}: capture {shot.shape} against render {render.shape}")
    off = int((np.abs(shot - render) > 1).any(axis=2).sum())
    print(f"{what}: largest difference {int(np.abs(shot - render).max())}, pixels off by more than 1: {off}")
    if off > TOLERANCE * WIDTH * HEIGHT:
        fail(f"{what}: the window differs from the headless frame")


def main():
    if not SHARED or not os.path.isdir(os.path.join(SHARED, "corpus")):
        print("SKIP: the shared corpus is absent")
        sys.exit(77)
    try:
        server, display = xvfb.start_xvfb("1024x768x24")
    except RuntimeError as error:
        fail(str(error))
    env = dict(os.environ, DISPLAY=display)
    work = tempfile.mkdtemp(prefix="kelmo-play-")
    try:
        # Fade, grow and spin of a picture, one click each.
        written = emphasis.deck.write(KELMO, os.path.join(work, "emphasis.pptx"), emphasis.SLIDE,
                                      emphasis.SLIDES)
        for deck, slide, clicks in DECKS + [(written, 3, 1), (written, 5, 1), (written, 7, 1)]:
            path = deck if os.path.isabs(deck) else os.path.join(SHARED, "corpus", deck)
            name = os.path.basename(deck)
            play = subprocess.Popen([KELMO, "play", path, "--slide", str(slide), "--size", f"{WIDTH}x{HEIGHT}"],
                                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                               check=True, stdout=subprocess.DEVNULL, timeout=30)
                time.sleep(1.0)
                for taps in range(clicks + 1):
                    if taps:
                        subprocess.run(["xdotool", "mousemove", "400", "300", "click", "1"], env=env, check=True)
                        # The builds here last half a second at most.
                        time.sleep(1.5)
                    shot = capture(env, os.path.join(work, "shot.png"))
                    render = headless(path, slide, taps, os.path.join(work, "render.png"))
                    compare(f"{name} slide {slide} after {taps} clicks", shot, render)
                subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
                status = play.wait(timeout=20)
            finally:
                if play.poll() is None:
                    play.kill()
                    play.wait()
            if status != 0:
                fail(f"{name}: Escape ended kelmo play with status {status}")
            print(f"{name}: Escape ended the show with status 0")
    finally:
        shutil.rmtree(work, ignore_errors=True)
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    main()
