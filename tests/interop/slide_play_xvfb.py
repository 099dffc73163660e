"""kelmo play --bare (the bare player) in an X11 window under Xvfb, on corpus decks with builds: the
window before any click, and after each click once its group has ended,
equals `kelmo play -o --taps K` at that size (every channel within 1 on all
but a sliver of pixels, the text's anti-aliasing); Escape ends with status
0. Also a written deck of one object a slide for each build class of
emphasis_builds_numpy (a rectangle, a picture, a text box each), played in
one window from its first build slide: after each slide's click, once its
build has ended, the window equals that slide's headless frame (one kelmo
play --each-slide run), and the next click moves on (with
KELMO_WINDOW_EVERY_KIND set: one slide for every kind on one object, by
hand). Then a deck of one
build a slide for every entrance, exit, emphasis and path class, played on
the paced clock (--clock manual) in one window: part way through each
build and past its end the window equals that slide's headless frame at
that time (one --each-slide --frames run) by the window rule. Run by
slide_play_xvfb.sh."""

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

_written_slide = emphasis.deck.slide_xml
import emphasis_play_save as classes  # noqa: E402

# Each deck writer sets the shared writer's slide: the classes' deck has it
# only while it is written.
_classes_slide, emphasis.deck.slide_xml = emphasis.deck.slide_xml, _written_slide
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


# The written deck's rest and its first eight classes (the classes' round
# has every class). With KELMO_WINDOW_EVERY_KIND set, the rest and one slide
# for every kind of emphasis_builds_numpy (each class, its exits, menu
# choices and repeats) on one object, the picture where the kind takes it:
# a pass of a few minutes, run by hand rather than in CI.
if os.environ.get("KELMO_WINDOW_EVERY_KIND"):
    WRITTEN = emphasis.SLIDES[:1] + [
        (("picture",) if "picture" in emphasis.objects_of(k) else emphasis.objects_of(k))[0:1]
        + (emphasis.W, emphasis.H, k) for k in emphasis.KINDS]
else:
    WRITTEN = emphasis.SLIDES[:1 + 8 * len(emphasis.OBJECTS)]


def written_round(env, work):
    """Every build slide of the written deck in one window, one click for
    the build and one to move on."""
    written = emphasis.deck.write(KELMO, os.path.join(work, "emphasis.pptx"), emphasis.SLIDE, WRITTEN)
    subprocess.run([KELMO, "play", written, "--each-slide", "--size", f"{WIDTH}x{HEIGHT}", "--taps", "1", "-o",
                    os.path.join(work, "end-%s.png")], check=True, stderr=subprocess.DEVNULL)
    play = subprocess.Popen([KELMO, "play", "--bare", written, "--slide", "2", "--size", f"{WIDTH}x{HEIGHT}"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       stdout=subprocess.DEVNULL, timeout=30)
        xvfb.wait_still(env["DISPLAY"])
        for slide in range(2, len(WRITTEN) + 1):
            subprocess.run(["xdotool", "mousemove", "400", "300", "click", "1"], env=env, check=True)
            # Most builds last a second (the teeter two, run twice four
            # times 0.4 s); a transparency holds one picture all through,
            # so the still screen is looked for after it.
            time.sleep(1.2 if "teeter" not in WRITTEN[slide - 1][3] else 2.2)
            xvfb.wait_still(env["DISPLAY"])
            shot = capture(env, os.path.join(work, "shot.png"))
            render = np.array(Image.open(os.path.join(work, "end-%d.png" % slide)).convert("RGB")).astype(int)
            compare("written deck slide %d (%s, %s) after its click" % ((slide,) + WRITTEN[slide - 1][::3]),
                    shot, render)
            if slide < len(WRITTEN):
                subprocess.run(["xdotool", "mousemove", "400", "300", "click", "1"], env=env, check=True)
                xvfb.wait_still(env["DISPLAY"])
        subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
        status = play.wait(timeout=20)
    finally:
        if play.poll() is None:
            play.kill()
            play.wait()
    if status != 0:
        fail(f"written deck: Escape ended kelmo play with status {status}")


# The classes' deck on the paced clock: frames this far into each build (s),
# the last past its end.
PACED = (0.45, 1.05)
# An entrance's class sets how it moves; a fade a second long gives it its
# run (exits and the rest last a second already).
FADE_IN = ('<p:animEffect transition="in" filter="fade"><p:cBhvr><p:cTn id="8" dur="1000"/>%s</p:cBhvr>'
           '</p:animEffect>' % classes.TARGET)
_classes_timing = classes.timing_xml


def timed_timing(build):
    shown = classes.visibility(True, 0)
    xml = _classes_timing(build)
    return xml.replace(shown, shown + FADE_IN) if build[1] == "entr" else xml


def classes_round(env, work):
    """One slide a build class (entrances, exits, emphasis, paths) in one
    window on the paced clock: after each slide's Space, the window at each
    of PACED's times equals that slide's headless frame at that time (one
    kelmo play --each-slide --frames run) by the window rule."""
    emphasis.deck.slide_xml, classes.timing_xml = _classes_slide, timed_timing
    try:
        written = emphasis.deck.write(KELMO, os.path.join(work, "classes.pptx"), classes.SLIDE,
                                      [("picture", 0, 0, b) for b in classes.BUILDS])
    finally:
        emphasis.deck.slide_xml, classes.timing_xml = _written_slide, _classes_timing
    step = PACED[1] - PACED[0]
    subprocess.run([KELMO, "play", written, "--each-slide", "--size", f"{WIDTH}x{HEIGHT}", "--taps", "1",
                    "--frames", "%g:%g:%g" % (PACED[0], PACED[-1], step), "-o", os.path.join(work, "c-%s-%d.png")],
                   check=True, stderr=subprocess.DEVNULL)
    play = xvfb.PacedPlay([KELMO, "play", "--bare", written, "--slide", "1", "--size", f"{WIDTH}x{HEIGHT}"], env)
    failures = []
    # One connection for the round's captures (a program start each costs
    # more than the capture).
    root = xvfb._RootCapture(env["DISPLAY"])

    def shoot():
        pixels = root.pixels()
        if pixels is None:
            return capture(env, os.path.join(work, "shot.png"))
        return pixels[:HEIGHT, :WIDTH, 2::-1].astype(int)

    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       stdout=subprocess.DEVNULL, timeout=30)
        play.tick()
        for slide, (name, role, *_rest) in enumerate(classes.BUILDS, 1):
            if slide > 1:
                # Space moves on (clicks a paced moment apart would be a
                # double click, which ends the show).
                subprocess.run(["xdotool", "key", "space"], env=env, check=True)
                play.tick()
            subprocess.run(["xdotool", "key", "space"], env=env, check=True)
            start = now = play.tick()
            for index, at in enumerate(PACED):
                now = play.advance(round(at * 1000 - (now - start), 3))
                shot = shoot()
                render = np.array(Image.open(os.path.join(work, "c-%d-%d.png" % (slide, index))).convert("RGB"))
                bad = xvfb.window_rule(shot, render.astype(int))
                print(f"slide {slide} ({name}, {role}) at {(now - start) / 1000:.3f} s: {bad} pixels break the "
                      "window rule against the headless frame")
                if bad > TOLERANCE * WIDTH * HEIGHT:
                    failures.append(f"slide {slide} ({name}, {role}) at {at} s")
                    if os.environ.get("KELMO_KEEP_FRAMES"):
                        Image.fromarray(np.concatenate([shot, render], axis=1).astype(np.uint8)).save(
                            os.path.join(os.environ["KELMO_KEEP_FRAMES"], f"class-{slide}-{index}.png"))
        subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
        status = play.wait(timeout=20)
    finally:
        root.close()
        play.stop()
    if failures:
        fail("the window differs from the headless frames: " + ", ".join(failures))
    if status != 0:
        fail(f"classes' deck: Escape ended kelmo play with status {status}")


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
        written_round(env, work)
        classes_round(env, work)
        for deck, slide, clicks in DECKS:
            path = deck if os.path.isabs(deck) else os.path.join(SHARED, "corpus", deck)
            name = os.path.basename(deck)
            play = subprocess.Popen([KELMO, "play", "--bare", path, "--slide", str(slide), "--size",
                                     f"{WIDTH}x{HEIGHT}"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
