"""kelmo play --bare moving through one slide per depth and GL transition class
in an X11 window under Xvfb, with the external display on the server's
second screen (--external-display auto). The deck: LibreOffice writes thirty
slides (a full-slide box and a smaller one, in their own colours), then
each slide's transition is set to one class's element (p:push, p14:pan,
p14:gallery, ... p14:prism with its flags, p:checker, p:wheel) inside an
mc:Choice requiring p14, a fade as its fallback; `kelmo dump effects` must
give each slide's class. After each click, once the transition has ended
and the screens are still, the capture of each screen equals the headless
frame of that slide (the device's, and the external display's with
--external); Escape ends with status 0.

Usage: transitions_3d_xvfb.py KELMO WORK_DIR
"""

import os
import re
import subprocess
import sys
import zipfile

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
import slide_transitions_libreoffice as decks  # noqa: E402
import xvfb  # noqa: E402
from slide_transitions_xvfb import EXTERNAL, HEIGHT, TOLERANCE, WIDTH, capture, off  # noqa: E402

P14 = "http://schemas.microsoft.com/office/powerpoint/2010/main"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
# (class, the transition's element with its attributes; p14: ones inside
# an mc:Choice requiring p14).
CLASSES = [
    ("PanTransition", 'p14:pan dir="l"'), ("PushTransition", 'p:push dir="l"'),
    ("GalleryTransition", 'p14:gallery dir="l"'), ("ConveyorTransition", 'p14:conveyor dir="l"'),
    ("CoverTransition", 'p:cover dir="l"'), ("UncoverTransition", 'p:pull dir="l"'),
    ("RevealTransition", 'p14:reveal dir="l"'), ("SwitchTransition", 'p14:switch dir="l"'),
    ("FlipTransition", 'p14:flip dir="l"'), ("ZoomTransition", "p:zoom"),
    ("FlyThroughTransition", "p14:flythrough"), ("WindowTransition", 'p14:window dir="vert"'),
    ("DoorsTransition", 'p14:doors dir="vert"'), ("CubeTransition", 'p14:prism dir="l"'),
    ("RotateTransition", 'p14:prism dir="l" isContent="1"'),
    ("OrbitTransition", 'p14:prism dir="l" isContent="1" isInverted="1"'),
    ("BoxTransition", 'p14:prism dir="l" isInverted="1"'), ("CheckerboardTransition", 'p:checker dir="horz"'),
    ("ClockTransition", 'p:wheel spokes="4"'),
    # The GL transitions, each GL view over the transition view in the
    # window (and on the external display at once).
    ("FlashTransition", "p14:flash"), ("DissolveTransition", "p:dissolve"),
    ("BlindsTransition", 'p:blinds dir="vert"'), ("RippleTransition", "p14:ripple"),
    ("HoneycombTransition", "p14:honeycomb"), ("GlitterTransition", 'p14:glitter dir="l" pattern="hexagon"'),
    ("VortexTransition", 'p14:vortex dir="r"'), ("ShredTransition", "p14:shred"),
    ("FerrisWheelTransition", 'p14:ferris dir="l"'), ("RandomBarsTransition", 'p:randomBar dir="vert"'),
]
DURATION_MS = 800
# Mid-run captures (ms into the run; both screens at the first, the device
# alone at the second), of classes whose frames draw no random numbers.
MID = {"GalleryTransition": (240, 480), "CubeTransition": (240, 480), "DoorsTransition": (400,),
       "RippleTransition": (240, 480), "FerrisWheelTransition": (400,), "FlashTransition": (400,)}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def transition_xml(element):
    return (f'<mc:AlternateContent xmlns:mc="{MC}"><mc:Choice xmlns:p14="{P14}" Requires="p14">'
            f'<p:transition spd="fast" p14:dur="{DURATION_MS}"><{element}/></p:transition></mc:Choice>'
            '<mc:Fallback><p:transition spd="fast"><p:fade/></p:transition></mc:Fallback></mc:AlternateContent>')


def make_deck(work):
    """LibreOffice's thirty slides, each slide from the second given its
    class's transition in place of the fade LibreOffice wrote."""
    kinds = [(f"slide {n}", "fade", "crossfade", "", "", "fast", "", None) for n in range(len(CLASSES) + 1)]
    saved = decks.KINDS
    decks.KINDS = kinds
    try:
        source = os.path.join(work, "depth.fodp")
        with open(source, "w") as f:
            f.write(decks.deck_source(25.4, 19.05))
    finally:
        decks.KINDS = saved
    written = libreoffice.convert([source], "pptx", work)[os.path.abspath(source)]
    deck = os.path.join(work, "depth-classes.pptx")
    # LibreOffice writes a fade as p:transition, or inside mc:AlternateContent.
    pattern = re.compile(r"<mc:AlternateContent[^>]*>(?:(?!</mc:AlternateContent>).)*<p:transition.*?"
                         r"</mc:AlternateContent>|<p:transition\b[^>]*/>|<p:transition\b.*?</p:transition>", re.S)
    with zipfile.ZipFile(written) as source_zip, zipfile.ZipFile(deck, "w", zipfile.ZIP_DEFLATED) as out:
        for item in source_zip.infolist():
            data = source_zip.read(item)
            m = re.fullmatch(r"ppt/slides/slide(\d+)\.xml", item.filename)
            if m and int(m.group(1)) >= 2:
                text = data.decode("utf-8")
                element = transition_xml(CLASSES[int(m.group(1)) - 2][1])
                text, count = pattern.subn(element, text, count=1)
                if count != 1:
                    fail(f"{item.filename}: LibreOffice wrote no transition to replace")
                data = text.encode("utf-8")
            out.writestr(item, data)
    return deck


def main():
    kelmo, work = sys.argv[1:3]
    try:
        deck = make_deck(work)
    except libreoffice.PeerFailure as failure:
        fail(f"LibreOffice on {failure.file}: {failure.reason}")
    failures = 0
    with kelmo_check.Session(kelmo) as session:
        lines = []
        for line in session.run("dump", deck, "effects", text=True).stdout.splitlines():
            m = decks.LINE.match(line)
            if m:
                lines.append((m.group(2), float(m.group(4))))
        if [name for name, _ in lines[1:]] != [c for c, _ in CLASSES]:
            fail(f"dump effects gives {[name for name, _ in lines]}")

        def headless(slide, external=False, at=None):
            out = os.path.join(work, "headless.png")
            args = ["play", deck, "--slide", str(slide), "--size", f"{WIDTH}x{HEIGHT}", "-o", out]
            if at is not None:
                args += ["--transition", "--at", "%.4f" % (at / 1000)]
            if external:
                args += ["--external-display", f"{EXTERNAL[0]}x{EXTERNAL[1]}", "--external"]
            run = session.run(*args, text=True)
            if run.returncode != 0:
                fail(f"kelmo {' '.join(args)}: {run.stderr.strip()}")
            return np.array(Image.open(out).convert("RGB")).astype(int)

        frames = [(headless(n), headless(n, True)) for n in range(2, len(CLASSES) + 2)]
        mids = {}
        for index, (name, _) in enumerate(CLASSES):
            for number, at in enumerate(MID.get(name, ())):
                screens = (0, 1) if number == 0 else (0,)
                mids[(name, at)] = [headless(index + 2, screen == 1, at) for screen in screens]
    try:
        server, display = xvfb.start_xvfb(f"{WIDTH}x{HEIGHT}x24", more_screens=(f"{EXTERNAL[0]}x{EXTERNAL[1]}x24",))
    except RuntimeError as error:
        fail(str(error))
    env = dict(os.environ, DISPLAY=display)
    # GL threads under LeakSanitizer can crash its tracer.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    sizes = ((WIDTH, HEIGHT), EXTERNAL)
    play = xvfb.PacedPlay([kelmo, "play", "--bare", deck, "--slide", "1", "--size", f"{WIDTH}x{HEIGHT}",
                           "--external-display", "auto"], env)

    def compare(what, shot, want, screen, rule=xvfb.window_rule):
        bad = rule(shot, want)
        print(f"{what}, screen {screen}: {bad} pixels off the headless frame")
        if bad <= TOLERANCE * sizes[screen][0] * sizes[screen][1]:
            return 0
        if os.environ.get("KELMO_KEEP_FRAMES"):
            both = np.concatenate([shot, want], axis=1).astype(np.uint8)
            Image.fromarray(both).save(os.path.join(os.environ["KELMO_KEEP_FRAMES"], f"{what}-{screen}.png"))
        print(f"FAIL: screen {screen}, {what}, differs from the headless frame")
        return 1

    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       stdout=subprocess.DEVNULL, timeout=30)
        # The external display's window and the first slide.
        play.advance(1000)
        for index, (name, _) in enumerate(CLASSES):
            slide = index + 2
            subprocess.run(["xdotool", "key", "space"], env=env, check=True)
            start = now = play.tick()
            for at in MID.get(name, ()):
                now = play.advance(at - (now - start))
                for screen, want in enumerate(mids[(name, at)]):
                    shot = capture(env, screen, os.path.join(work, f"shot{screen}.png"), sizes[screen])
                    failures += compare(f"{name} at {at} ms", shot, want, screen)
                    # In the middle, not the incoming slide already.
                    if off(shot, frames[index][screen]) < 0.05 * sizes[screen][0] * sizes[screen][1]:
                        failures += 1
                        print(f"FAIL: screen {screen} shows the incoming slide {at} ms into the {name}")
            # Past the end and its report, then one more pass.
            play.advance(lines[slide - 1][1] * 1000 - (now - start) + 100)
            play.tick()
            for screen, size in enumerate(sizes):
                shot = capture(env, screen, os.path.join(work, f"shot{screen}.png"), size)
                failures += compare(f"after the {name} into slide {slide}", shot, frames[index][screen], screen, off)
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
