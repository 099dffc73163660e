"""Dissolve, split, strips and wipe builds in a deck LibreOffice writes.

gl_builds_deck.py writes a flat ODP with one slide of four rectangles, each
entering on its own click; LibreOffice converts it to PPTX. kelmo dump
animations must read the four builds (effects 12, 35, 36 and 40), and
every tap state of kelmo play must match LibreOffice's drawing of the same
state (slide_taps_libreoffice.check_deck).

Usage: slide_gl_builds_libreoffice.py KELMO WORK_DIR
"""

import os
import re
import subprocess
import sys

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
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
