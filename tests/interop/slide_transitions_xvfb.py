"""kelmo play moving between slides through their transitions in an X11
window under Xvfb, with the external display on the server's second screen
(--external-display auto): a deck written by LibreOffice (a fade, a wipe,
a split, a box, a circle, a push, a checkerboard and a wheel, the clock,
into slides 2 to 9 of nine). After each
click, once the transition has ended, the capture of each screen equals the
headless frame of that slide (the device's, and the external display's
with --external); half way through the fade both screens show neither
slide; a click during the wipe ends it at once on the incoming slide;
Escape ends with status 0.

Usage: slide_transitions_xvfb.py KELMO WORK_DIR
"""

import os
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import slide_transitions_libreoffice as decks  # noqa: E402
import xvfb  # noqa: E402

WIDTH, HEIGHT = 1024, 768
EXTERNAL = (800, 600)
# (kind, smil:type, smil:subtype, smil:direction, speed, duration)
SLIDES = [
    ("fade", "fade", "crossfade", "", "slow", "2s"),
    ("wipe", "barWipe", "leftToRight", "", "medium", "1s"),
    ("split", "barnDoorWipe", "vertical", "", "medium", "1s"),
    ("box", "irisWipe", "rectangle", "", "medium", "1s"),
    ("circle", "ellipseWipe", "circle", "", "medium", "1s"),
    ("push", "pushWipe", "fromLeft", "", "medium", "1s"),
    ("checkerboard", "checkerBoardWipe", "across", "", "medium", "1s"),
    ("wheel", "pinWheelWipe", "fourBlade", "", "medium", "1s"),
]
# Pixels allowed off by more than 8 a channel (a fraction of the screen).
TOLERANCE = 0.003


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def make_deck(work):
    kinds = [("first", "fade", "crossfade", "", "", "fast", "", None)]
    kinds += [(k, t, s, d, "", speed, dur, None) for k, t, s, d, speed, dur in SLIDES]
    saved = decks.KINDS
    decks.KINDS = kinds
    try:
        source = os.path.join(work, "five.fodp")
        with open(source, "w") as f:
            f.write(decks.deck_source(25.4, 19.05))
    finally:
        decks.KINDS = saved
    return libreoffice.convert([source], "pptx", work)[os.path.abspath(source)]


def capture(env, screen, path, size):
    subprocess.run(["import", "-display", env["DISPLAY"] + "." + str(screen), "-window", "root", "png:" + path],
                   env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return np.array(Image.open(path).convert("RGB")).astype(int)[:size[1], :size[0]]


def headless(kelmo, deck, slide, out, external=False):
    args = [kelmo, "play", deck, "--slide", str(slide), "--size", f"{WIDTH}x{HEIGHT}", "-o", out]
    if external:
        args += ["--external-display", f"{EXTERNAL[0]}x{EXTERNAL[1]}", "--external"]
    subprocess.run(args, check=True, stderr=subprocess.DEVNULL)
    return np.array(Image.open(out).convert("RGB")).astype(int)


def off(a, b):
    return int((np.abs(a - b) > 8).any(axis=2).sum())


def main():
    kelmo, work = sys.argv[1:3]
    try:
        deck = make_deck(work)
    except libreoffice.PeerFailure as failure:
        fail(f"LibreOffice on {failure.file}: {failure.reason}")
    durations = [line[3] for line in decks.dump_transitions(kelmo, deck)]
    try:
        server, display = xvfb.start_xvfb(f"{WIDTH}x{HEIGHT}x24", more_screens=(f"{EXTERNAL[0]}x{EXTERNAL[1]}x24",))
    except RuntimeError as error:
        fail(str(error))
    env = dict(os.environ, DISPLAY=display)
    failures = 0
    play = subprocess.Popen([kelmo, "play", deck, "--slide", "1", "--size", f"{WIDTH}x{HEIGHT}",
                             "--external-display", "auto"], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       stdout=subprocess.DEVNULL, timeout=30)
        time.sleep(1.5)

        def click():
            subprocess.run(["xdotool", "mousemove", "500", "400", "click", "1"], env=env, check=True)

        def both(slide):
            device = headless(kelmo, deck, slide, os.path.join(work, "device.png"))
            outside = headless(kelmo, deck, slide, os.path.join(work, "outside.png"), external=True)
            return device, outside

        shown = both(1)
        for index, (kind, *_rest) in enumerate(SLIDES):
            slide = index + 2
            duration = durations[slide - 1]
            nxt = both(slide)
            click()
            if kind == "fade":
                # Half way through the two-second fade: both screens change.
                time.sleep(duration / 2)
                mid = (capture(env, 0, os.path.join(work, "mid0.png"), (WIDTH, HEIGHT)),
                       capture(env, 1, os.path.join(work, "mid1.png"), EXTERNAL))
                for screen in (0, 1):
                    before, after = off(mid[screen], shown[screen]), off(mid[screen], nxt[screen])
                    print(f"fade half way, screen {screen}: {before} pixels off the outgoing slide, {after} off the "
                          f"incoming")
                    if before < 0.2 * mid[screen][:, :, 0].size or after < 0.2 * mid[screen][:, :, 0].size:
                        failures += 1
                        print(f"FAIL: screen {screen} does not show the fade in progress")
            elif kind in ("push", "checkerboard"):
                # Part way through, the device shows neither slide whole:
                # the frames move (view animation blocks shown in flight).
                time.sleep(duration * 0.4)
                mid = capture(env, 0, os.path.join(work, "mid0.png"), (WIDTH, HEIGHT))
                before, after = off(mid, shown[0]), off(mid, nxt[0])
                print(f"{kind} part way: {before} pixels off the outgoing slide, {after} off the incoming")
                if before < 0.05 * mid[:, :, 0].size or after < 0.05 * mid[:, :, 0].size:
                    failures += 1
                    print(f"FAIL: the {kind} does not show in progress")
            elif kind == "wipe":
                # A click during the wipe ends it at once.
                time.sleep(duration / 3)
                click()
                time.sleep(0.3)
                shot = capture(env, 0, os.path.join(work, "stopped.png"), (WIDTH, HEIGHT))
                bad = off(shot, nxt[0])
                print(f"wipe stopped by a click: {bad} pixels off the incoming slide")
                if bad > TOLERANCE * WIDTH * HEIGHT:
                    failures += 1
                    print("FAIL: the click did not end the wipe on the incoming slide")
            time.sleep(duration + 0.8)
            for screen, size in ((0, (WIDTH, HEIGHT)), (1, EXTERNAL)):
                shot = capture(env, screen, os.path.join(work, f"shot{screen}.png"), size)
                bad = off(shot, nxt[screen])
                print(f"after the {kind} into slide {slide}, screen {screen}: {bad} pixels off the headless frame")
                if bad > TOLERANCE * size[0] * size[1]:
                    failures += 1
                    print(f"FAIL: screen {screen} after the {kind} differs from slide {slide}")
            shown = nxt
        subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
        status = play.wait(timeout=20)
        if status != 0:
            failures += 1
            print(f"FAIL: Escape ended kelmo play with status {status}")
    finally:
        if play.poll() is None:
            play.kill()
            play.wait()
        server.terminate()
        server.wait(timeout=10)
    print(f"{failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
