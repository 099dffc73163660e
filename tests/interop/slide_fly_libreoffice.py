"""Fly-in from each of LibreOffice's eight subtypes, end to end: a flat ODP
with one blue box per slide, each flying in on a click, converted to PPTX
by LibreOffice; kelmo play -o --taps 1 --at 0.8 (of a one-second flight) must
show the box displaced from its resting place towards the side it comes
from ("from-bottom": below it), and at the end of the group at rest.

Usage: slide_fly_libreoffice.py KELMO WORK_DIR
"""

import os
import subprocess
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

WIDTH, HEIGHT = 800, 600
# subtype -> the side it comes from, as (sign of x, sign of y) on screen.
SUBTYPES = {"from-left": (-1, 0), "from-right": (1, 0), "from-top": (0, -1), "from-bottom": (0, 1),
            "from-top-left": (-1, -1), "from-top-right": (1, -1), "from-bottom-left": (-1, 1),
            "from-bottom-right": (1, 1)}

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 xmlns:smil="urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0"
 xmlns:anim="urn:oasis:names:tc:opendocument:xmlns:animation:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="25.4cm" fo:page-height="19.05cm"
   style:print-orientation="landscape"/></style:page-layout>
  <style:style style:name="gr1" style:family="graphic"><style:graphic-properties draw:fill="solid"
   draw:fill-color="#0000ff" draw:stroke="none"/></style:style>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
 <office:body><office:presentation>
"""
PAGE = """  <draw:page draw:name="page{n}" draw:master-page-name="Default">
   <draw:custom-shape draw:style-name="gr1" draw:id="id{n}" xml:id="id{n}" svg:x="10cm" svg:y="8cm" svg:width="5cm"
    svg:height="3cm"><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="rectangle"/></draw:custom-shape>
   <anim:par presentation:node-type="timing-root"><anim:seq presentation:node-type="main-sequence">
    <anim:par smil:begin="next"><anim:par smil:begin="0s">
     <anim:par smil:begin="0s" smil:fill="hold" presentation:node-type="on-click" presentation:preset-class="entrance"
      presentation:preset-id="ooo-entrance-fly-in" presentation:preset-sub-type="{subtype}">
      <anim:set smil:begin="0s" smil:dur="0.001s" smil:fill="hold" smil:targetElement="id{n}"
       smil:attributeName="visibility" smil:to="visible"/>
      <anim:animate smil:dur="1s" smil:fill="hold" smil:targetElement="id{n}" smil:attributeName="x"
       smil:values="{x};x" smil:keyTimes="0;1" presentation:additive="base"/>
      <anim:animate smil:dur="1s" smil:fill="hold" smil:targetElement="id{n}" smil:attributeName="y"
       smil:values="{y};y" smil:keyTimes="0;1" presentation:additive="base"/>
     </anim:par>
    </anim:par></anim:par>
   </anim:seq></anim:par>
  </draw:page>
"""
TAIL = " </office:presentation></office:body>\n</office:document>\n"


def centre(kelmo, deck, slide, at, out):
    args = [kelmo, "play", deck, "--slide", str(slide), "--size", f"{WIDTH}x{HEIGHT}", "--taps", "1", "-o", out]
    if at is not None:
        args[-2:-2] = ["--at", str(at)]
    subprocess.run(args, check=True, stderr=subprocess.DEVNULL)
    image = np.array(Image.open(out).convert("RGB")).astype(int)
    blue = (image[:, :, 2] > 200) & (image[:, :, 0] < 60) & (image[:, :, 1] < 60)
    ys, xs = np.nonzero(blue)
    if not len(xs):
        return None
    return float(xs.mean()), float(ys.mean())


def main():
    kelmo, work = sys.argv[1:3]
    pages = []
    for n, (subtype, (sx, sy)) in enumerate(SUBTYPES.items(), start=1):
        x = {-1: "0-width/2", 0: "x", 1: "1+width/2"}[sx]
        y = {-1: "0-height/2", 0: "y", 1: "1+height/2"}[sy]
        pages.append(PAGE.format(n=n, subtype=subtype, x=x, y=y))
    source = os.path.join(work, "fly.fodp")
    with open(source, "w") as f:
        f.write(HEAD + "".join(pages) + TAIL)
    try:
        deck = libreoffice.convert([source], "pptx", work)[os.path.abspath(source)]
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        return 1
    failures = 0
    for n, (subtype, (sx, sy)) in enumerate(SUBTYPES.items(), start=1):
        rest = centre(kelmo, deck, n, None, os.path.join(work, "rest.png"))
        # Four fifths of the one-second flight: a box that starts as far
        # beyond the edge as it rests inside is on the slide by then.
        moving = centre(kelmo, deck, n, 0.8, os.path.join(work, "moving.png"))
        if rest is None or moving is None:
            print("FAIL %s: the box is not on the slide (rest %s, moving %s)" % (subtype, rest, moving))
            failures += 1
            continue
        dx, dy = moving[0] - rest[0], moving[1] - rest[1]
        ok = all((s == 0 and abs(d) < 2) or (s != 0 and d * s > 5) for s, d in ((sx, dx), (sy, dy)))
        print("%s: rest (%.0f, %.0f), at 0.8 s (%.0f, %.0f): %s" % (
            subtype, rest[0], rest[1], moving[0], moving[1], "comes from that side" if ok else "WRONG SIDE"))
        failures += 0 if ok else 1
    print("%d of %d directions fly in from their side" % (len(SUBTYPES) - failures, len(SUBTYPES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
