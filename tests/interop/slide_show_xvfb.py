"""The slide show of the presentation editor (kelmo view) under Xvfb, on a
copy of a corpus deck with hidden slides, on the device's one screen. F5
asks whether to practise or play; the check answers "Play Presentation",
found by its title (with the presenter view in the program "Practice
Presentation" comes first). After the 1.0 s fade the window is black with
the first slide fitted, as `kelmo play -o --taps 0` draws it at that size.
Space steps on: the show stays in play for exactly as many slides as
LibreOffice's PDF of the deck has pages (hidden slides left out), and the
last one shown is the last page's slide (its PDF text among kelmo's words
of that slide) drawn as kelmo play draws it. One more Space returns to the
editor with its strip; F5 plays again and Control + wheel (a pinch)
returns to the editor. (Play with a second screen hands the device to the
presenter view: presenter_xvfb checks it.) The deck is a
container's file: `kelmo container watch` in a second process hears
"org.kelmo.wearable.start", one update a slide shown with the stored
record ("currentSlide" following the show) and "...exit"; its --request
next moves the show on as a tap does. Then, on a paced clock (kelmo view
--clock manual), the corpus's transitions deck and its deck with builds:
after F5 and after each Space, once the fade, the group or the transition
has ended, the window equals `kelmo play -o --taps K` of that slide by the
window rule. Last, kelmo play of the transitions deck's copy (the show a
person starts from the command line) opens the same screen straight in
play on the paced clock: after the 1.0 s fade the window is black with the
first slide fitted, each click steps as Space does (each equal to kelmo
play -o --taps K), Escape returns to the editor with its strip, and the
deck's bytes are unchanged. Run by slide_show_xvfb.sh."""

import hashlib
import json
import os
import shutil
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import slide_captures  # noqa: E402
import xvfb  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
DECK = "poi/slideshow/60810.pptx"
# Zoom transitions between its eleven slides, a build on the first.
TRANSITIONS_DECK = "poi/slideshow/45541_Footer.pptx"
# Five on-tap build steps on slide 16 of its 23; those slides captured.
BUILDS_DECK = "poi/slideshow/alterman_security.pptx"
BUILD_SLIDES = (1, 16, 17, 23)
WIDTH, HEIGHT = 1024, 768


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def xdo(display, *arguments):
    subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=display), check=True, timeout=30)


def still(display):
    rgb = xvfb.wait_still(display, timeout=90)
    return np.frombuffer(rgb, dtype=np.uint8).reshape(HEIGHT, WIDTH, 3).astype(int)


def render(deck, slide, taps=0):
    return slide_captures.render(KELMO, WORK, deck, slide, (WIDTH, HEIGHT), taps=taps)


def compare(what, got, want):
    try:
        slide_captures.compare(what, got, want, WORK)
    except slide_captures.Failure as failure:
        fail(str(failure))


def slide_words(deck):
    """kelmo's words of each slide, by slide number from 1."""
    text = subprocess.run([KELMO, "text", deck, "--labels"], capture_output=True, text=True, check=True).stdout
    words, current = {}, None
    for line in text.splitlines():
        if line.startswith("# slide "):
            current = int(line.split()[2])
            words[current] = set()
        elif current is not None:
            words[current].update(w for w in line.split() if len(w) > 3 and w.isalpha())
    return words


def tap_counts(deck):
    """Each slide's on-tap build steps, by slide number from 1."""
    counts, slide = {}, 0
    for line in subprocess.run([KELMO, "dump", deck, "effects"], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        if line.startswith("slide "):
            slide = int(line.split()[1])
        elif line.strip().startswith("numberOfTapAnimations"):
            counts[slide] = int(line.split()[1])
    return counts


def paced_clicks(display, name, captured=None):
    """A corpus deck in kelmo view on a paced clock (--clock manual): after
    F5 and after each Space, once the fade, the group or the transition has
    ended, the window equals kelmo play -o --taps K of that slide by the
    window rule (of the CAPTURED slides, all by default); a Space past the
    last slide returns to the editor."""
    deck = os.path.join(WORK, "paced-" + os.path.basename(name))
    shutil.copyfile(os.path.join(CORPUS, name), deck)
    taps = tap_counts(deck)
    tree = os.path.join(WORK, "paced-views.jsonl")
    env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
    play = xvfb.PacedPlay([KELMO, "view", deck], env)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       capture_output=True, timeout=60)
        # The load 0.1 s after the window shows.
        play.advance(500)
        xdo(display, "key", "F5")
        play.tick()
        play.advance(500)
        x, y = xvfb.find_view(tree, "Play Presentation")
        xdo(display, "mousemove", str(x), str(y), "click", "1")
        play.tick()
        # The 1.0 s fade, then the slide fitted over 1.0 s.
        play.advance(2500)
        steps = [(slide, k) for slide in sorted(taps) for k in range(taps[slide] + 1)]
        for number, (slide, k) in enumerate(steps):
            if number:
                xdo(display, "key", "space")
                play.tick()
                # The group or the transition, and what follows it.
                play.advance(4000)
            if captured is not None and slide not in captured:
                continue
            compare("paced: slide %d after %d taps" % (slide, k), still(display), render(deck, slide, taps=k))
        xdo(display, "key", "space")
        play.tick()
        play.advance(2500)
        if (still(display)[100:600, 10:120] < 8).all():
            fail("paced: a Space past the last slide did not return to the editor")
        print("paced: %s, %d steps over %d slides, then the editor" % (name, len(steps), len(taps)))
    except RuntimeError as error:
        fail("paced: %s" % error)
    finally:
        play.stop()


def command_line_play(display, name, clicks=3):
    """kelmo play DECK (no -o) on the paced clock: the presentation screen
    in play at once, clicks stepping, Escape back to the screen, the deck
    unchanged. Reuses paced_clicks' copy of the deck and its renders."""
    deck = os.path.join(WORK, "paced-" + os.path.basename(name))
    with open(deck, "rb") as f:
        before = hashlib.sha256(f.read()).hexdigest()
    taps = tap_counts(deck)
    steps = [(slide, k) for slide in sorted(taps) for k in range(taps[slide] + 1)][:clicks + 1]
    env = dict(os.environ, DISPLAY=display)
    play = xvfb.PacedPlay([KELMO, "play", deck], env)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                       capture_output=True, timeout=60)
        # The load 0.1 s after the window shows starts the show: no sheet.
        play.advance(500)
        play.tick()
        # The 1.0 s fade, then the slide fitted over 1.0 s.
        play.advance(2500)
        for number, (slide, k) in enumerate(steps):
            if number:
                xdo(display, "mousemove", str(WIDTH // 2), str(HEIGHT // 2), "click", "1")
                play.tick()
                play.advance(4000)
            # The 4:3 deck fills the window: kelmo play's frame, on black,
            # has no strip and no bars.
            compare("kelmo play: slide %d after %d taps" % (slide, k), still(display), render(deck, slide, taps=k))
        xdo(display, "key", "Escape")
        play.tick()
        play.advance(2500)
        back = still(display)
        if (back[100:600, 10:120] < 8).all():
            fail("kelmo play: Escape did not return to the editor's screen")
        if play.process.poll() is not None:
            fail("kelmo play ended at Escape (status %s): the screen should stay" % play.process.returncode)
    except RuntimeError as error:
        fail("kelmo play: %s" % error)
    finally:
        play.stop()
    with open(deck, "rb") as f:
        if hashlib.sha256(f.read()).hexdigest() != before:
            fail("kelmo play changed the deck")
    print("kelmo play: %s straight in play, %d clicks, Escape back to the screen, the deck unchanged"
          % (name, len(steps) - 1))
    # The bare player's options name the flag that takes them.
    out = os.path.join(WORK, "x.png")
    for wrong, says in ((["--slide", "2"], "kelmo play: --slide and --size are for the bare player (--bare)"),
                        (["--bare", "-o", out], "kelmo play: --bare is the player's window"),
                        (["--idiom", "phone", "-o", out], "kelmo play: --idiom is for the presentation screen's")):
        run = subprocess.run([KELMO, "play", deck] + wrong, env=env, capture_output=True, text=True, timeout=60)
        if run.returncode != 2 or says not in run.stderr or os.path.exists(out):
            fail("kelmo play %s: status %d, %r" % (" ".join(wrong), run.returncode, run.stderr[-200:]))
    print("kelmo play: the bare player's and the screen's options refused where they do not belong")


def main():
    libreoffice.skip_unless_available(uno=False)
    root = os.path.join(WORK, "root")
    subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
    deck = os.path.join(root, "Documents", "deck.pptx")
    shutil.copyfile(os.path.join(CORPUS, DECK), deck)
    pdf = libreoffice.convert([deck], "pdf", os.path.join(WORK, "lo"))[deck]
    pages = int(next(line.split()[1] for line in subprocess.run(["pdfinfo", pdf], capture_output=True, text=True,
                                                                 check=True).stdout.splitlines()
                     if line.startswith("Pages:")))
    last_text = set(w for w in subprocess.run(["pdftotext", "-f", str(pages), "-l", str(pages), pdf, "-"],
                                              capture_output=True, text=True, check=True).stdout.split()
                    if len(w) > 3 and w.isalpha())
    words = slide_words(deck)
    # The last page's slide: the one whose words hold most of the page's.
    last = max(words, key=lambda n: len(words[n] & last_text)) if words else 0
    if not last or not words[last] & last_text:
        fail("no slide of kelmo's text matches the PDF's last page")
    print("LibreOffice's PDF: %d pages, the last slide %d" % (pages, last))

    server, display = xvfb.start_xvfb("%dx%dx24" % (WIDTH, HEIGHT))
    tree = os.path.join(WORK, "views.jsonl")
    # The paired watch in a process of its own: start, an update a slide
    # shown, exit.
    watch = subprocess.Popen([KELMO, "container", "watch", root, "--count", str(pages + 2), "--timeout", "240"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    view = subprocess.Popen([KELMO, "view", "--container", root, "/Documents/deck.pptx"],
                            env=dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree), stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE,
                            text=True, errors="replace")
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                       env=dict(os.environ, DISPLAY=display), check=True, capture_output=True, timeout=60)
        still(display)
        # One screen: Play asks, the check answers by the button's title.
        xdo(display, "key", "F5")
        xvfb.wait_still(display, timeout=90)
        x, y = xvfb.find_view(tree, "Play Presentation")
        xdo(display, "mousemove", str(x), str(y), "click", "1")
        time.sleep(1.2)
        first = still(display)
        if (first[:, :8] > 8).any() and (first[:8] > 8).any():
            fail("the show is not on black: neither the left nor the top band is black")
        compare("slide 1 in play", first, render(deck, 1))
        shown = 1
        while shown < pages:
            if shown == 2:
                # The watch's next request moves the show on as a tap does.
                subprocess.run([KELMO, "container", "watch", root, "--request", "next", "--salt", "7"], check=True,
                               capture_output=True, timeout=60)
            else:
                xdo(display, "key", "space")
            still(display)
            shown += 1
        compare("slide %d, the last shown" % last, still(display), render(deck, last))
        xdo(display, "key", "space")
        time.sleep(1.2)
        back = still(display)
        # The strip is back: the editor's left column is no longer black.
        if (back[100:600, 10:120] < 8).all():
            fail("a Space past the last slide did not return to the editor")
        # Control + wheel, a pinch, ends a show too: the editor's strip is
        # back (its selection on slide 1, where that show ended).
        xdo(display, "key", "F5")
        xvfb.wait_still(display, timeout=90)
        x, y = xvfb.find_view(tree, "Play Presentation")
        xdo(display, "mousemove", str(x), str(y), "click", "1")
        time.sleep(1.2)
        playing = still(display)
        changed = int((np.abs(playing - back) > 8).any(axis=2).sum())
        if changed < 0.2 * WIDTH * HEIGHT:
            fail("F5 did not play the show again (%d pixels off the editor)" % changed)
        xdo(display, "mousemove", "512", "384", "keydown", "Control_L", "click", "5", "keyup", "Control_L")
        time.sleep(1.2)
        ended = still(display)
        changed = int((np.abs(ended - playing) > 8).any(axis=2).sum())
        if (ended[100:600, 10:120] < 8).all() or changed < 0.2 * WIDTH * HEIGHT:
            fail("Control + wheel did not end the show (%d pixels off the show)" % changed)
        print("Control + wheel ended the second show: the editor's strip is back")
        if view.poll() is not None:
            fail("kelmo view ended: " + view.stderr.read()[-300:])
        print("%d slides played, then the editor" % shown)
        out, _ = watch.communicate(timeout=60)
        lines = out.splitlines()
        records = [json.loads(line) for line in lines if line.startswith("{")]
        current = [r.get("state", r).get("currentSlide") for r in records]
        if not lines or lines[0] != "org.kelmo.wearable.start" or lines[-1] != "org.kelmo.wearable.exit":
            fail("the watch heard %r" % lines[:3] + " ... %r" % lines[-2:])
        if len(current) != pages or current != sorted(set(current)) or current[-1] != last - 1:
            fail("the watch's records follow the show: %r" % current)
        print("the watch: start, %d records (slides %s ... %s), exit" % (len(current), current[:3], current[-1]))
        view.kill()
        view.wait()
        paced_clicks(display, TRANSITIONS_DECK)
        paced_clicks(display, BUILDS_DECK, captured=BUILD_SLIDES)
        command_line_play(display, TRANSITIONS_DECK)
    finally:
        if watch.poll() is None:
            watch.kill()
            watch.wait()
        if view.poll() is None:
            view.kill()
            view.wait()
        server.terminate()
        server.wait(timeout=30)


main()
