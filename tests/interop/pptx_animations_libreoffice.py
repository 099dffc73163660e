"""LibreOffice's reading of the corpus's animated decks against dump animations.

Each deck is converted to ODP by soffice; its content.xml gives, per
draw:page, the effect nodes (anim:par with presentation:preset-class) in
document order and whether the page has a transition (smil:type on the
page's drawing-page style, or an anim:transitionFilter under its timing
root). Per slide, the number of effects and whether a transition is set
must equal our dump; the effect numbers of the presets in the table below
(LibreOffice's preset ids, typed in, to the effect number our reader
gives) are compared and their differences listed.

Usage: pptx_animations_libreoffice.py KELMO CORPUS_DIR WORK_DIR
"""

import os
import re
import subprocess
import sys
import zipfile

from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

NS = {
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "anim": "urn:oasis:names:tc:opendocument:xmlns:animation:1.0",
    "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
    "smil": "urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
}
PRES = NS["presentation"]
DECKS = ["poi/slideshow/EmbeddedVideo.pptx", "poi/slideshow/bug68703.pptx", "poi/slideshow/alterman_security.pptx",
         "poi/openxml4j/at.pzp.www_uploads_media_PP_Scheinecker-jdk6error.pptx", "poi/slideshow/45541_Footer.pptx",
         "poi/slideshow/aptia.pptx"]
# LibreOffice preset id -> our effect number.
EFFECTS = {
    "ooo-entrance-appear": 0, "ooo-entrance-fly-in": 14, "ooo-entrance-venetian-blinds": 2,
    "ooo-entrance-checkerboard": 8, "ooo-entrance-circle": 34, "ooo-entrance-diamond": 11,
    "ooo-entrance-dissolve-in": 12, "ooo-entrance-fade-in": 49, "ooo-entrance-peek-in": 27,
    "ooo-entrance-random-bars": 31, "ooo-entrance-spiral-in": 99, "ooo-entrance-split": 35,
    "ooo-entrance-swivel": 102, "ooo-entrance-wedge": 38, "ooo-entrance-wheel": 39, "ooo-entrance-wipe": 40,
    "ooo-entrance-zoom": 85, "ooo-exit-disappear": 1, "ooo-exit-fly-out": 15, "ooo-exit-fade-out": 49,
    "ooo-exit-wipe": 40, "ooo-emphasis-fill-color": 52, "ooo-emphasis-font-color": 5, "ooo-emphasis-spin": 69,
    "ooo-emphasis-grow-and-shrink": 62, "ooo-emphasis-transparency": 71, "ooo-emphasis-line-color": 54,
}
ANIMATION = re.compile(r"^    animation shape=\S+ name=\"[^\"]*\" start=\d+ class=(\d+) effect=(\d+) ")


def ours(kelmo, path):
    out = subprocess.run([kelmo, "dump", path, "animations"], capture_output=True, text=True, check=True).stdout
    slides = []
    for line in out.splitlines():
        if line.startswith("slide "):
            slides.append({"transition": False, "effects": []})
        elif line.startswith("  transition type="):
            slides[-1]["transition"] = not line.startswith("  transition type=0 ")
        elif ANIMATION.match(line):
            slides[-1]["effects"].append(int(ANIMATION.match(line).group(2)))
    return slides


def theirs(odp):
    with zipfile.ZipFile(odp) as z:
        content = etree.fromstring(z.read("content.xml"))
    styles = {}
    for style in content.iterfind(".//style:style", NS):
        props = style.find("style:drawing-page-properties", NS)
        if props is not None:
            styles[style.get("{%s}name" % NS["style"])] = props.get("{%s}type" % NS["smil"]) is not None
    pages = []
    for page in content.iterfind(".//draw:page", NS):
        transition = styles.get(page.get("{%s}style-name" % NS["draw"]), False)
        if page.find("anim:par/anim:transitionFilter", NS) is not None:
            transition = True
        effects = [node.get("{%s}preset-id" % PRES) for node in page.iter("{%s}par" % NS["anim"])
                   if node.get("{%s}preset-class" % PRES)]
        pages.append({"transition": transition, "effects": effects})
    return pages


def main():
    kelmo, corpus, work = sys.argv[1:4]
    failures = compared = 0
    paths = [os.path.join(corpus, deck) for deck in DECKS if os.path.isfile(os.path.join(corpus, deck))]
    try:
        outputs = libreoffice.convert(paths, "odp", work) if paths else {}
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        return 1
    for path in paths:
        deck = os.path.relpath(path, corpus)
        a, b = ours(kelmo, path), theirs(outputs[os.path.abspath(path)])
        if len(a) != len(b):
            print("FAIL %s: %d slides against %d pages" % (deck, len(a), len(b)))
            failures += 1
            continue
        for i, (s, p) in enumerate(zip(a, b)):
            compared += 1
            if len(s["effects"]) != len(p["effects"]) or s["transition"] != p["transition"]:
                print("FAIL %s slide %d: ours %s, LibreOffice %s" % (deck, i + 1, s, p))
                failures += 1
                continue
            for effect, preset in zip(s["effects"], p["effects"]):
                if preset in EFFECTS and EFFECTS[preset] != effect:
                    print("NOTE %s slide %d: %s is %d for LibreOffice's table, %d ours" % (
                        deck, i + 1, preset, EFFECTS[preset], effect))
    print("compared %d slides of %d decks, %d differ" % (compared, len(paths), failures))
    return 1 if failures or not compared else 0


if __name__ == "__main__":
    sys.exit(main())
