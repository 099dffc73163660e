"""Dissolve, split, strips and wipe builds in a deck LibreOffice writes.

gl_builds_deck.py writes a flat ODP with one slide of four rectangles, each
entering on its own click; LibreOffice converts it to PPTX. kelmo dump
animations must read the four builds (effects 12, 35, 36 and 40), and
every tap state of kelmo play must match LibreOffice's drawing of the same
state (slide_taps_libreoffice.check_deck). Where Xvfb, xdotool and
ImageMagick's import are installed, the deck also plays in kelmo play's
window (--bare): after each click, once its build has ended, the window shows the
headless frame of that many taps (slide_play_xvfb's comparison).

Usage: slide_gl_builds_libreoffice.py KELMO WORK_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gl_builds_deck  # noqa: E402
import libreoffice  # noqa: E402
import slide_taps_libreoffice  # noqa: E402

EXPECTED = [12, 35, 36, 40]


def main():
    kelmo, work = sys.argv[1:3]
    source = os.path.join(work, "builds.fodp")
    gl_builds_deck.deck().write(source, xml_declaration=True, encoding="UTF-8")
    try:
        converted = libreoffice.convert([source], "pptx", work)
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        return 1
    deck = converted[os.path.abspath(source)]
    dump = subprocess.run([kelmo, "dump", deck, "animations"], capture_output=True, text=True, check=True).stdout
    numbers = [int(n) for n in re.findall(r" effect=(\d+) ", dump)]
    print("builds read: %s" % numbers)
    if numbers != EXPECTED:
        print("FAIL: the deck's builds read as %s, not %s" % (numbers, EXPECTED))
        return 1
    # LibreOffice's default page is 16:9: both drawings at that shape.
    slide_taps_libreoffice.WIDTH, slide_taps_libreoffice.HEIGHT = 640, 360
    failures = slide_taps_libreoffice.check_deck(kelmo, deck, 1, os.path.join(work, "taps"))
    if all(shutil.which(p) for p in ("Xvfb", "xdotool", "import")):
        window_round(kelmo, deck, work)
    else:
        print("window round skipped: Xvfb, xdotool or import is missing")
    return 1 if failures else 0


def window_round(kelmo, deck, work, clicks=None):
    """The builds in the window, each click's end state against the headless
    frame (clicks: the deck's click count, this deck's by default); exits 1
    on a difference (slide_play_xvfb.compare)."""
    import slide_play_xvfb as play  # noqa: E402
    import xvfb  # noqa: E402
    play.KELMO = kelmo
    server, display = xvfb.start_xvfb("1024x768x24")
    # The leak checker's tracer now and then crashes at exit among the GL
    # driver's threads (a fatal error, status 1): the window round plays
    # without it; the headless rounds keep it.
    env = dict(os.environ, DISPLAY=display,
               ASAN_OPTIONS=(os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":"))
    show = subprocess.Popen([kelmo, "play", "--bare", deck, "--size", "%dx%d" % (play.WIDTH, play.HEIGHT)], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       stdout=subprocess.DEVNULL, timeout=30)
        time.sleep(1.0)
        for taps in range((len(EXPECTED) if clicks is None else clicks) + 1):
            if taps:
                subprocess.run(["xdotool", "mousemove", "400", "300", "click", "1"], env=env, check=True)
                # Each build lasts half a second.
                time.sleep(1.5)
            shot = play.capture(env, os.path.join(work, "shot.png"))
            render = play.headless(deck, 1, taps, os.path.join(work, "render.png"))
            play.compare("window after %d clicks" % taps, shot, render)
        subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
        status = show.wait(timeout=20)
        if status != 0:
            play.fail("Escape ended kelmo play with status %d" % status)
    finally:
        if show.poll() is None:
            show.kill()
            show.wait()
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())
