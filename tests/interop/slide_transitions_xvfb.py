"""kelmo play --bare moving between slides through their transitions in an X11
window under Xvfb, with the external display on the server's second screen
(--external-display auto): a deck written by LibreOffice (a fade, a wipe,
a split, a box, a circle, a push, a checkerboard, a wheel, the clock, and a
cover, into slides 2 to 10 of ten), on a paced clock (--clock manual).
After each click, once the transition has ended, the capture of each
screen equals the headless frame of that slide (the device's, and the
external display's with --external); at fixed times in the middle of the
fade, the push, the checkerboard and the cover the captures equal the
headless frames of the transition at those times (--transition --at T) by
the window rule, and half way through the fade both screens show neither
slide; Space moves on; a click during the wipe ends it at once on the incoming slide;
Escape ends with status 0. Lines the paced clock cannot read are answered
"error: ..." and leave it where it was; --clock takes real or manual, and
manual goes with the window only.

Usage: slide_transitions_xvfb.py KELMO WORK_DIR
"""

import os
import subprocess
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import kelmo_check  # noqa: E402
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
    ("cover", "slideWipe", "fromLeft", "", "medium", "1s"),
]
# Mid-run captures: fractions of each transition's duration (both screens
# at the first, the device alone at the others).
MID = {"fade": (0.5,), "push": (0.4, 0.7), "checkerboard": (0.4,), "cover": (0.3, 0.6)}
# The checkerboard's cell delays are draws from the process's random()
# sequence, which one kelmo batch carries from job to job: its frames come
# from fresh processes, whose draws start as the window's do.
FRESH = ("checkerboard",)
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


def headless(session, deck, slide, out, external=False, at=None, fresh=False):
    """Slide N's headless frame (with AT, its transition's frame AT seconds
    in); the kelmo_check.Session runs it, or when FRESH a process of its
    own."""
    args = ["play", deck, "--slide", str(slide), "--size", f"{WIDTH}x{HEIGHT}", "-o", out]
    if at is not None:
        args += ["--transition", "--at", "%.4f" % at]
    if external:
        args += ["--external-display", f"{EXTERNAL[0]}x{EXTERNAL[1]}", "--external"]
    run = subprocess.run([session.program] + args, text=True, capture_output=True) if fresh else session.run(
        *args, text=True)
    if run.returncode != 0:
        fail(f"kelmo {' '.join(args)}: {run.stderr.strip()}")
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
    sizes = ((WIDTH, HEIGHT), EXTERNAL)
    # Every headless frame first, in one kelmo session.
    ends, mids = [], {}
    with kelmo_check.Session(kelmo) as session:
        for slide in range(1, len(SLIDES) + 2):
            ends.append(tuple(headless(session, deck, slide, os.path.join(work, f"end{screen}.png"), screen == 1)
                              for screen in (0, 1)))
        for index, (kind, *_rest) in enumerate(SLIDES):
            for number, fraction in enumerate(MID.get(kind, ())):
                at = durations[index + 1] * fraction
                mids[(kind, fraction)] = [headless(session, deck, index + 2, os.path.join(work, f"mid{screen}.png"),
                                                   screen == 1, at, kind in FRESH)
                                          for screen in ((0, 1) if number == 0 else (0,))]
        # --clock takes real or manual, and manual is for the window only.
        refused = ((["--clock", "soon"], "--clock is real or manual"),
                   (["--clock", "manual", "-o", os.path.join(work, "x.png")], "--clock manual is for the window"))
        for args, why in refused:
            run = session.run("play", deck, *args, text=True)
            if run.returncode != 2 or why not in run.stderr:
                fail(f"kelmo play {' '.join(args)}: status {run.returncode}, {run.stderr.strip()!r}")
    try:
        server, display = xvfb.start_xvfb(f"{WIDTH}x{HEIGHT}x24", more_screens=(f"{EXTERNAL[0]}x{EXTERNAL[1]}x24",))
    except RuntimeError as error:
        fail(str(error))
    env = dict(os.environ, DISPLAY=display)
    failures = 0
    play = xvfb.PacedPlay([kelmo, "play", "--bare", deck, "--slide", "1", "--size", f"{WIDTH}x{HEIGHT}",
                           "--external-display", "auto"], env)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       stdout=subprocess.DEVNULL, timeout=30)
        # The external display's window and the first slide's builds.
        now = play.advance(1000)
        # Lines it cannot read are answered and leave the clock alone.
        for line in ("advance -5", "advance 4000000", "advance soon", "advance ", "jump 5"):
            answer = play.answer(line)
            if not answer.startswith("error: "):
                failures += 1
                print(f"FAIL: the paced clock answered {answer!r} to {line!r}")
        if play.tick() != now:
            failures += 1
            print("FAIL: a line it could not read moved the paced clock")

        def click():
            subprocess.run(["xdotool", "mousemove", "500", "400", "click", "1"], env=env, check=True)

        # Space moves on: clicks a paced moment apart would be one double
        # click by the server's times, which ends the show.
        def space():
            subprocess.run(["xdotool", "key", "space"], env=env, check=True)

        def shots():
            return [capture(env, screen, os.path.join(work, f"shot{screen}.png"), size)
                    for screen, size in enumerate(sizes)]

        shown = ends[0]
        for index, (kind, *_rest) in enumerate(SLIDES):
            slide = index + 2
            duration = durations[slide - 1]
            nxt = ends[slide - 1]
            space()
            now = play.tick()
            start = now
            for fraction in MID.get(kind, ()):
                now = play.advance(round(duration * fraction * 1000 - (now - start), 3))
                frames = mids[(kind, fraction)]
                mid = shots()[:len(frames)]
                for screen, (got, want) in enumerate(zip(mid, frames)):
                    bad = xvfb.window_rule(got, want)
                    size = sizes[screen]
                    print(f"{kind} at {fraction:g} of its run, screen {screen}: {bad} pixels break the window rule "
                          f"against the headless frame at {(now - start) / 1000:.3f} s")
                    if bad > TOLERANCE * size[0] * size[1]:
                        failures += 1
                        print(f"FAIL: screen {screen} in the middle of the {kind} differs from the headless frame")
                        if os.environ.get("KELMO_KEEP_FRAMES"):
                            Image.fromarray(np.concatenate([got, want], axis=1).astype(np.uint8)).save(
                                os.path.join(os.environ["KELMO_KEEP_FRAMES"], f"{kind}-{fraction:g}-{screen}.png"))
                    # Part way, neither slide is shown whole.
                    least = 0.2 if kind == "fade" else 0.05
                    before, after = off(got, shown[screen]), off(got, nxt[screen])
                    if before < least * got[:, :, 0].size or after < least * got[:, :, 0].size:
                        failures += 1
                        print(f"FAIL: screen {screen} does not show the {kind} in progress ({before} pixels off the "
                              f"outgoing slide, {after} off the incoming)")
            if kind == "wipe":
                # A click during the wipe ends it at once.
                now = play.advance(round(duration * 1000 / 3, 3))
                click()
                play.tick()
                shot = capture(env, 0, os.path.join(work, "stopped.png"), (WIDTH, HEIGHT))
                bad = off(shot, nxt[0])
                print(f"wipe stopped by a click: {bad} pixels off the incoming slide")
                if bad > TOLERANCE * WIDTH * HEIGHT:
                    failures += 1
                    print("FAIL: the click did not end the wipe on the incoming slide")
            # Past the end and its report, then one more pass.
            play.advance(round(duration * 1000 - (now - start) + 100, 3))
            play.tick()
            for screen, shot in enumerate(shots()):
                size = sizes[screen]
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
    except RuntimeError as error:
        failures += 1
        print(f"FAIL: {error}")
    finally:
        play.stop()
        server.terminate()
        server.wait(timeout=10)
    print(f"{failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
