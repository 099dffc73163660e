"""Blinds, checkerboard, circle, box, diamond, plus, wheel and wedge builds
in decks LibreOffice writes: one deck of entrances and one of exits, each a
slide of eight rectangles, one build a click (gl_builds_deck.deck writes
them as flat ODP; LibreOffice converts both to PPTX in one run).

lxml reads each build's p:animEffect/@filter from the PPTX, which must be
the filter asked for. kelmo dump FILE effects must give each build the
class and option bits the effect table gives its effect: the entrance or
exit bit, the shape field of the shape effects and their In or Out, the
blinds' orientation (the In or Out from the file's presetSubtype). Then
every tap state of kelmo
play must match LibreOffice's drawing of the same state
(slide_taps_libreoffice.check_deck, one LibreOffice run per deck). Where
Xvfb, xdotool and ImageMagick's import are installed, the entrances also
play in kelmo play's window: after each click, once its build has ended,
the window shows the headless frame of that many taps.

Usage: masked_builds_libreoffice.py KELMO WORK_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import zipfile

from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gl_builds_deck  # noqa: E402
import libreoffice  # noqa: E402
import slide_gl_builds_libreoffice  # noqa: E402
import slide_taps_libreoffice  # noqa: E402

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
ENTRANCE, EXIT = 0x40000000, 0x80000000
HORIZONTAL, VERTICAL, IN, OUT = 0x10, 0x20, 0x40, 0x80
BOX, DIAMOND, PLUS = 0x1000000, 0x2000000, 0x3000000
SHAPE_FIELD = 0x3000000
# Preset suffix, filter type, subtype, reversed, preset subtype; the
# filter LibreOffice writes; our class and the bits it must carry (beside
# entrance or exit).
BUILDS = [
    ("venetian-blinds", "blindsWipe", "horizontal", False, "horizontal", "blinds(horizontal)", "BlindsAnimation",
     HORIZONTAL),
    ("checkerboard", "checkerBoardWipe", "across", False, "across", "checkerboard(across)", "CheckerboardAnimation",
     0),
    ("circle", "ellipseWipe", "circle", True, "in", "circle(in)", "ShapeAnimation", IN),
    ("box", "irisWipe", "rectangle", False, "out", "box(out)", "ShapeAnimation", BOX | OUT),
    ("diamond", "irisWipe", "diamond", True, "in", "diamond(in)", "ShapeAnimation", DIAMOND | IN),
    ("plus", "fourBoxWipe", "cornersOut", True, "out", "plus(out)", "ShapeAnimation", PLUS | OUT),
    ("wheel", "pinWheelWipe", "oneBlade", False, None, "wheel(1)", "WheelAnimation", 0),
    ("wedge", "fanWipe", "centerTop", False, None, "wedge", "WedgeAnimation", 0),
]
FILTER, CLASS, BITS = 5, 6, 7
LINE = re.compile(r"^  (\d+) shape (\S+) (none )?(\w+) 0x([0-9A-F]{8}) ")


def filters(pptx):
    with zipfile.ZipFile(pptx) as z:
        slide = etree.fromstring(z.read("ppt/slides/slide1.xml"))
    return [e.get("filter") for e in slide.iter("{%s}animEffect" % P)]


def read_effects(kelmo, pptx):
    out = subprocess.run([kelmo, "dump", pptx, "effects"], capture_output=True, text=True, check=True).stdout
    found = []
    for line in out.splitlines():
        m = LINE.match(line)
        if m:
            found.append((m.group(4), int(m.group(5), 16), m.group(3) is not None))
    return found


def check_builds(kelmo, pptx, role):
    failures = known = 0
    got = filters(pptx)
    want = [b[FILTER] for b in BUILDS]
    print("%s filters: %s" % (role, got))
    if got != want:
        print("FAIL %s: LibreOffice wrote the filters %s, not %s" % (role, got, want))
        failures += 1
    effects = read_effects(kelmo, pptx)
    if len(effects) != len(BUILDS):
        print("FAIL %s: %d effects read, %d builds" % (role, len(effects), len(BUILDS)))
        return failures + 1, known
    bit = ENTRANCE if role == "entrance" else EXIT
    for build, (name, options, unbuilt) in zip(BUILDS, effects):
        where = "%s %s" % (role, build[FILTER])
        problems = []
        if unbuilt:
            problems.append("class %s is not built" % name)
        if name != build[CLASS]:
            problems.append("class %s, not %s" % (name, build[CLASS]))
        if not options & bit:
            problems.append("no %s bit" % role)
        if options & SHAPE_FIELD != build[BITS] & SHAPE_FIELD:
            problems.append("shape field 0x%X, not 0x%X" % (options & SHAPE_FIELD, build[BITS] & SHAPE_FIELD))
        if build[BITS] & HORIZONTAL and not options & HORIZONTAL:
            problems.append("no horizontal bit")
        direction = build[BITS] & (IN | OUT)
        if direction and not options & direction:
            problems.append("no %s bit" % ("In" if direction == IN else "Out"))
        print("%s: %s 0x%08X%s" % (where, name, options, "; " + "; ".join(problems) if problems else ""))
        if problems:
            failures += 1
    return failures, known


def main():
    kelmo, work = sys.argv[1:3]
    sources = []
    for role in ("entrance", "exit"):
        builds = [("ooo-%s-%s" % (role, b[0]),) + b[1:5] for b in BUILDS]
        source = os.path.join(work, "%s.fodp" % role)
        gl_builds_deck.deck(builds, role).write(source, xml_declaration=True, encoding="UTF-8")
        sources.append(source)
    try:
        converted = libreoffice.convert(sources, "pptx", work)
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        return 1
    failures = known = 0
    # LibreOffice's default page is 16:9: both drawings at that shape.
    slide_taps_libreoffice.WIDTH, slide_taps_libreoffice.HEIGHT = 640, 360
    for role, source in zip(("entrance", "exit"), sources):
        deck = converted[os.path.abspath(source)]
        f, k = check_builds(kelmo, deck, role)
        failures += f
        known += k
        failures += slide_taps_libreoffice.check_deck(kelmo, deck, 1, os.path.join(work, role))
    if all(shutil.which(p) for p in ("Xvfb", "xdotool", "import")):
        # The entrances in kelmo play's window: each click's end state
        # against the headless frame (exits 1 on a difference).
        deck = converted[os.path.abspath(sources[0])]
        slide_gl_builds_libreoffice.window_round(kelmo, deck, work, len(BUILDS))
        print("window round: %d clicks, each end state as the headless frame" % len(BUILDS))
    else:
        print("window round skipped: Xvfb, xdotool or import is missing")
    print("%d differences, %d known (listed above with their reason)" % (failures, known))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
