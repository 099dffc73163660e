"""Fade, grow and spin builds on one-object slides (PPTX over `kelmo edit
--new`, one `kelmo play --each-slide` run) against references computed
here: the object at rest faded, scaled and turned about its centre by the
effects' formulas with numpy and PIL. Pixels within 3 of a strong change
of the reference are left out (edge-pixel rule); the rest agree within 12
levels. Usage: emphasis_builds_numpy.py KELMO WORKDIR."""

import os
import subprocess
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import masked_builds_deck as deck  # noqa: E402

deck.MARGIN = 150
W, H = 200, 100
SLIDE = (W + 2 * deck.MARGIN, H + 2 * deck.MARGIN)
TIMES = [0, 0.25, 0.5, 0.75]
KINDS = ["fade", "grow", "spin"]
# A slide at rest, then each effect on a rectangle and on a picture.
SLIDES = [("rectangle", W, H, None)] + [(o, W, H, k) for k in KINDS for o in ("rectangle", "picture")]


def behaviour(kind):
    target = '<p:tgtEl><p:spTgt spid="2"/></p:tgtEl>'
    if kind == "fade":
        return ('<p:set><p:cBhvr><p:cTn id="6" dur="1" fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst>'
                '</p:cTn>%s<p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr>'
                '<p:to><p:strVal val="visible"/></p:to></p:set><p:animEffect transition="in" filter="fade">'
                '<p:cBhvr><p:cTn id="7" dur="1000"/>%s</p:cBhvr></p:animEffect>' % (target, target))
    if kind == "grow":
        return ('<p:animScale><p:cBhvr><p:cTn id="6" dur="1000" fill="hold"/>%s</p:cBhvr>'
                '<p:by x="150000" y="150000"/></p:animScale>' % target)
    return ('<p:animRot by="5400000"><p:cBhvr><p:cTn id="6" dur="1000" fill="hold"/>%s<p:attrNameLst>'
            '<p:attrName>r</p:attrName></p:attrNameLst></p:cBhvr></p:animRot>' % target)


def timing_xml(build):
    kind = build
    preset, klass = {"fade": (10, "entr"), "grow": (6, "emph"), "spin": (8, "emph")}[kind]
    return ('<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" nodeType="tmRoot"><p:childTnLst>'
            '<p:seq concurrent="1" nextAc="seek"><p:cTn id="2" dur="indefinite" nodeType="mainSeq"><p:childTnLst>'
            '<p:par><p:cTn id="3" fill="hold"><p:stCondLst><p:cond delay="indefinite"/></p:stCondLst><p:childTnLst>'
            '<p:par><p:cTn id="4" fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst>'
            '<p:par><p:cTn id="5" presetID="%d" presetClass="%s" fill="hold" nodeType="clickEffect">'
            '<p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst>%s</p:childTnLst></p:cTn></p:par>'
            '</p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn>'
            '<p:prevCondLst><p:cond evt="onPrev" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:prevCondLst>'
            '<p:nextCondLst><p:cond evt="onNext" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:nextCondLst>'
            '</p:seq></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>' % (preset, klass, behaviour(kind)))


deck.timing_xml = timing_xml


def reference(rest, kind, t):
    """The rest picture (H x W x 3, uint8) faded, scaled or turned at t."""
    cx, cy = SLIDE[0] / 2, SLIDE[1] / 2
    picture = Image.fromarray(rest)
    if kind == "fade":
        return rest.astype(np.float64) * t
    if kind == "grow":
        s = 1 + 0.5 * t
        # Output (x, y) samples the rest at centre + (p - centre) / s.
        m = (1 / s, 0, cx - cx / s, 0, 1 / s, cy - cy / s)
        return np.asarray(picture.transform(picture.size, Image.AFFINE, m, Image.BILINEAR), np.float64)
    # A turn of 90 degrees times t, clockwise on the screen.
    return np.asarray(picture.rotate(-90 * t, Image.BILINEAR, center=(cx, cy)), np.float64)


def edges(ref):
    # A change in any channel: the picture's bands differ in red alone.
    strong = np.zeros(ref.shape[:2], bool)
    strong[:, 1:] |= np.abs(np.diff(ref, axis=1)).max(axis=2) > 0.12 * 255
    strong[1:, :] |= np.abs(np.diff(ref, axis=0)).max(axis=2) > 0.12 * 255
    near = strong.copy()
    for dy in range(-3, 4):
        for dx in range(-3, 4):
            near |= np.roll(np.roll(strong, dy, 0), dx, 1)
    return near


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    slides = SLIDES
    path = deck.write(kelmo, os.path.join(work, "emphasis.pptx"), SLIDE, slides)
    dump = subprocess.run([kelmo, "dump", path, "effects"], capture_output=True, text=True, check=True).stdout
    read = [line.split()[3] for line in dump.splitlines() if line.startswith("  ") and " shape " in line]
    want = ["FadeAnimation", "FadeAnimation", "GrowShrinkAnimation", "GrowShrinkAnimation", "SpinAnimation",
            "SpinAnimation"]
    failures = []
    if read != want:
        failures.append("dump effects reads %s" % read)
    floats = [line.split(" float ")[1].split()[0] for line in dump.splitlines() if " float " in line]
    if floats[2:] != ["1.5", "1.5", "1.5708", "1.5708"]:
        failures.append("float parameters %s" % floats)
    out = os.path.join(work, "f-%s-%d.png")
    args = [kelmo, "play", path, "--each-slide", "--size", "%dx%d" % SLIDE, "--taps", "1", "--frames", "0:1:0.25",
            "-o", out]
    done = subprocess.run(args, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise SystemExit("kelmo failed: %s\n%s" % (" ".join(args), done.stderr))

    def frame(slide, index):
        return np.asarray(Image.open(out.replace("%s", str(slide)).replace("%d", str(index))).convert("RGB"))

    rests = {"rectangle": frame(1, 4)}
    picture_rest_slide = 3  # the fade's picture slide ends at rest
    rests["picture"] = frame(picture_rest_slide, 4)
    for number, (kind_of_object, _, _, kind) in enumerate(slides, 1):
        if kind is None:
            continue
        rest = rests[kind_of_object]
        for index, t in enumerate(TIMES):
            ref = reference(rest, kind, t)
            shot = frame(number, index).astype(np.float64)
            keep = ~edges(ref)
            diff = np.abs(shot - ref).max(axis=2)
            compared = int(keep.sum())
            bad = int(((diff > 12) & keep).sum())
            rate = 1 - bad / max(compared, 1)
            print("%s %s t=%.2f rate %.5f (%d pixels)" % (kind, kind_of_object, t, rate, compared))
            if rate < 0.9995:
                failures.append("%s %s at t=%.2f: %d of %d pixels off" % (kind, kind_of_object, t, bad, compared))
        # The kept ends: grow and spin stay changed after the run.
        end = frame(number, 4).astype(np.float64)
        ref = reference(rest, kind, 1) if kind != "fade" else rest.astype(np.float64)
        keep = ~edges(ref)
        bad = int(((np.abs(end - ref).max(axis=2) > 12) & keep).sum())
        if bad > 0.0005 * keep.sum():
            failures.append("%s %s end: %d pixels off" % (kind, kind_of_object, bad))
    for f in failures:
        print("FAIL " + f)
    print("FAIL" if failures else "PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
