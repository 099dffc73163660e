"""Three roads into the presentation screen of kelmo view under Xvfb:
  - a container's deck (--container ROOT /Documents/Deck.pptx): slide 2
    picked by Page Down, Control+D, Control+S: the container keeps the
    content saved before as version ._1_ and the saved deck reads (kelmo
    text --json) one slide more, the copy's texts its source's;
  - a PPTX under a password (KELMO_PASSWORD given): the deck's screen, its
    strip with a thumbnail per slide, not the word-processing refusal;
  - --idiom phone: an upright 375 x 667 window with the strip's thumbnails
    in a row of 80 points above the bottom bar.

Usage: deck_window_roads_xvfb.py KELMO CORPUS WORK"""

import json
import os
import shutil
import subprocess
import sys
import time

from PIL import Image, ImageStat

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
# The strip's grey, behind its thumbnails.
STRIP_GREY = 38


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def xdo(display, *arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], env=dict(os.environ, DISPLAY=display), check=True,
                   timeout=30)


def shot(display, path):
    subprocess.run(["import", "-display", display, "-window", "root", path], check=True, timeout=60)
    return Image.open(path).convert("RGB")


def texts_of(deck):
    """Each slide's hidden flag and its shapes' non-empty paragraphs."""
    out = subprocess.run([KELMO, "text", "--json", deck], capture_output=True, text=True, check=True).stdout
    slides = []
    for slide in json.loads(out).get("slides", []):
        words = [p for shape in slide.get("shapes", []) for p in shape.get("paragraphs", []) if p.strip()]
        slides.append({"hidden": slide.get("hidden", False), "texts": words})
    return slides


def grey(pixel, tolerance=6):
    return max(abs(c - STRIP_GREY) for c in pixel) <= tolerance


def thumbnails_drawn(image, centres):
    """Whether every centre lies on a drawn thumbnail, not the strip's grey."""
    for x, y in centres:
        mean = ImageStat.Stat(image.crop((x - 40, y - 12, x + 40, y + 12))).mean
        if max(abs(c - STRIP_GREY) for c in mean) < 10:
            return False
    return True


def wait_for(display, what, test, timeout):
    deadline = time.time() + timeout
    while True:
        image = shot(display, os.path.join(WORK, "poll.png"))
        if test(image):
            return image
        if time.time() > deadline:
            image.save(os.path.join(WORK, "failed-" + what.replace(" ", "-") + ".png"))
            fail(what)
        time.sleep(0.5)


def start(display, arguments, extra_env=None):
    env = dict(os.environ, DISPLAY=display)
    env.update(extra_env or {})
    process = subprocess.Popen([KELMO, "view"] + arguments, env=env, stderr=subprocess.PIPE, text=True,
                               errors="replace")
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                   capture_output=True, timeout=60)
    return process


def stop(process):
    process.terminate()
    try:
        _, err = process.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        _, err = process.communicate()
    return err or ""


def strip_centres(ratio, count, height=768):
    step = 100 * ratio + 30
    shown = min(count, int((height - 40 - 30) // step))
    return [(70, int(30 + step * i + 50 * ratio)) for i in range(shown)]


def slide_ratio(deck):
    first = os.path.join(WORK, "ratio.png")
    subprocess.run([KELMO, "convert", "--screen", "--page", "1", deck, first], check=True, timeout=300)
    page = Image.open(first)
    return page.height / page.width


def container_road(display):
    root = os.path.join(WORK, "root")
    subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True, timeout=120)
    source = os.path.join(CORPUS, "poi/slideshow/themes.pptx")
    saved = os.path.join(root, "Documents", "Deck.pptx")
    shutil.copyfile(source, saved)
    original = texts_of(source)
    ratio = slide_ratio(source)
    centres = strip_centres(ratio, len(original))
    view = start(display, ["--container", root, "/Documents/Deck.pptx"])
    try:
        wait_for(display, "container deck: thumbnails not drawn", lambda i: thumbnails_drawn(i, centres),
                 float(os.environ.get("KELMO_THUMBNAIL_SECONDS", "20")))
        # Slide 2 by Page Down (a click on a thumbnail drawn late would
        # select nothing), then its copy.
        xdo(display, "key", "Next")
        time.sleep(1.5)
        xdo(display, "key", "ctrl+d")
        time.sleep(1.5)
        xdo(display, "key", "ctrl+s")
        version = os.path.join(root, "Documents", "._1_Deck.pptx")
        deadline = time.time() + 60
        while not os.path.exists(version) and time.time() < deadline:
            time.sleep(0.5)
        time.sleep(1.0)
    finally:
        err = stop(view)
    if not os.path.exists(version):
        fail("container deck: no kept version after Control+S (%s); %s" % (
            sorted(os.listdir(os.path.join(root, "Documents"))), err.strip()[-300:]))
    with open(version, "rb") as a, open(source, "rb") as b:
        if a.read() != b.read():
            fail("container deck: the kept version differs from the original")
    ours = texts_of(saved)
    if len(ours) != len(original) + 1:
        fail("container deck: %d slides saved, %d before" % (len(ours), len(original)))
    if ours[2]["texts"] != original[1]["texts"] or ours[1]["texts"] != original[1]["texts"]:
        fail("container deck: slides 2 and 3 read %r and %r, slide 2 was %r" % (
            ours[1]["texts"], ours[2]["texts"], original[1]["texts"]))
    if [s["texts"] for i, s in enumerate(ours) if i != 2] != [s["texts"] for s in original]:
        fail("container deck: the other slides changed")
    print("ok container deck: Control+D and Control+S, version kept, %d slides" % len(ours))


def encrypted_road(display):
    source = os.path.join(CORPUS, "generated/gen-enc-standard-lo.pptx")
    deck = os.path.join(WORK, "locked.pptx")
    shutil.copyfile(source, deck)
    plain = os.path.join(WORK, "unlocked.pptx")
    subprocess.run([KELMO, "decrypt", deck, plain], env=dict(os.environ, KELMO_PASSWORD="secret"), check=True,
                   capture_output=True, timeout=120)
    count = len(texts_of(plain))
    centres = strip_centres(slide_ratio(plain), count)
    view = start(display, [deck, "-o", os.path.join(WORK, "locked-out.pptx")], {"KELMO_PASSWORD": "secret"})
    try:
        wait_for(display, "encrypted deck: no strip of thumbnails",
                 lambda i: grey(i.getpixel((5, 5))) and thumbnails_drawn(i, centres),
                 float(os.environ.get("KELMO_THUMBNAIL_SECONDS", "20")))
        if view.poll() is not None:
            fail("encrypted deck: kelmo view ended (%d)" % view.returncode)
    finally:
        err = stop(view)
    if "word-processing" in err:
        fail("encrypted deck: refused as a document: " + err.strip()[-300:])
    print("ok encrypted deck: the strip with %d thumbnails" % len(centres))


def phone_road(display):
    source = os.path.join(CORPUS, "poi/slideshow/themes.pptx")
    view = start(display, ["--idiom", "phone", source, "-o", os.path.join(WORK, "phone-out.pptx")])
    try:
        geometry = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Kelmo", "getwindowgeometry"],
                                  env=dict(os.environ, DISPLAY=display), capture_output=True, text=True,
                                  timeout=30).stdout
        if "375x667" not in geometry:
            fail("phone idiom: window %r" % geometry)
        # The strip: a row of 80 points above the 44-point bar, a 4:3
        # deck's thumbnails 57.1 points wide, 30 apart.
        row = [(int(30 + i * (57.1 + 30) + 28), 667 - 44 - 40) for i in range(3)]

        def strip_row(image):
            for x, y in row:
                mean = ImageStat.Stat(image.crop((x - 20, y - 10, x + 20, y + 10))).mean
                if max(abs(c - STRIP_GREY) for c in mean) < 10:
                    return False
            # Its grey from 80 points above the bar down to it, not past.
            return (grey(image.getpixel((3, 667 - 44 - 78))) and grey(image.getpixel((3, 667 - 44 - 3)))
                    and not grey(image.getpixel((3, 667 - 44 - 83))) and not grey(image.getpixel((3, 667 - 44 + 2))))

        image = wait_for(display, "phone idiom: no strip of thumbnails above the bar", strip_row,
                         float(os.environ.get("KELMO_THUMBNAIL_SECONDS", "20")))
        image.crop((0, 0, 375, 667)).save(os.path.join(WORK, "phone.png"))
    finally:
        stop(view)
    print("ok phone idiom: 375 x 667, the strip's thumbnails in a row above the bar")


def main():
    server, display = xvfb.start_xvfb("1024x768x24")
    try:
        container_road(display)
        encrypted_road(display)
        phone_road(display)
    finally:
        server.terminate()
        server.wait(timeout=30)


main()
