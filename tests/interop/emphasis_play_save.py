"""Nothing the builds do reaches the file: a deck of one slide per effect
class (fades, zooms, turns, curves, bounces, spirals, emphasis, colour
changes, motion paths; entrances and exits) is played to its end by one
`kelmo play --each-slide --save` run, which then saves the deck through its
model. lxml reads every shape's a:off, a:ext and a:rot in the source and the
saved deck, which must agree, and `kelmo dump OUT shapes` must equal
`dump IN shapes`; the turned rectangle spun a full turn ends at its own
angle. Usage: emphasis_play_save.py KELMO WORKDIR."""

import os
import subprocess
import sys
import zipfile

import numpy as np
from lxml import etree
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import masked_builds_deck as deck  # noqa: E402

EMU = deck.EMU
SLIDE = (320, 240)
TARGET = '<p:tgtEl><p:spTgt spid="2"/></p:tgtEl>'

# (class, presetClass, presetID, presetSubtype, behaviour): the behaviours
# give the emphasis and path effects what a file holds for them.
SCALE = ('<p:animScale><p:cBhvr><p:cTn id="7" dur="1000" fill="hold"/>%s</p:cBhvr><p:by x="150000" y="150000"/>'
         '</p:animScale>' % TARGET)
SPIN = ('<p:animRot by="21600000"><p:cBhvr><p:cTn id="7" dur="1000" fill="hold"/>%s<p:attrNameLst><p:attrName>r'
        '</p:attrName></p:attrNameLst></p:cBhvr></p:animRot>' % TARGET)
MOTION = ('<p:animMotion origin="layout" path="M 0 0 L 0.25 0.2 E" pathEditMode="relative"><p:cBhvr>'
          '<p:cTn id="7" dur="1000" fill="hold"/>%s<p:attrNameLst><p:attrName>ppt_x</p:attrName><p:attrName>ppt_y'
          '</p:attrName></p:attrNameLst></p:cBhvr></p:animMotion>' % TARGET)
CURVE = MOTION.replace("M 0 0 L 0.25 0.2 E", "M 0 0 C 0.1 -0.2 0.3 -0.2 0.4 0 E")


def colour(attr):
    return ('<p:animClr clrSpc="rgb"><p:cBhvr><p:cTn id="7" dur="1000" fill="hold"/>%s<p:attrNameLst><p:attrName>%s'
            '</p:attrName></p:attrNameLst></p:cBhvr><p:to><a:srgbClr val="C00000"/></p:to></p:animClr>'
            % (TARGET, attr))


FILL, LINE = colour("fillcolor"), colour("stroke.color")
OPACITY = ('<p:animEffect filter="image" prLst="opacity: 0.5"><p:cBhvr><p:cTn id="7" dur="1000" fill="hold"/>%s'
           '</p:cBhvr></p:animEffect>' % TARGET)
ENTRANCES = [("FadeAnimation", 10), ("FadedZoomAnimation", 53), ("FadedSwivelAnimation", 45),
             ("SwivelAnimation", 19), ("SpinnerAnimation", 49), ("PinwheelAnimation", 35), ("ZoomAnimation", 23),
             ("ExpandContractAnimation", 55), ("GrowShrinkAndTurnAnimation", 31), ("RandomBarsAnimation", 14),
             ("FloatInOutAnimation", 42), ("FloatInOutAnimation", 47), ("RiseSinkAnimation", 37),
             ("SpiralInOutAnimation", 15), ("CenterRevolveAnimation", 43), ("CurveUpDownAnimation", 52),
             ("BoomerangAnimation", 25), ("BounceAnimation", 26), ("CreditsAnimation", 28), ("FloatAnimation", 30)]
EMPHASES = [("GrowShrinkAnimation", 6, SCALE), ("SpinAnimation", 8, SPIN), ("TransparencyAnimation", 9, OPACITY),
            ("TeeterAnimation", 32, SPIN), ("PulseAnimation", 26, SCALE), ("BlinkAnimation", 35, OPACITY),
            ("FillColorAnimation", 1, FILL), ("LineColorAnimation", 7, LINE), ("ObjectColorAnimation", 19, FILL),
            ("ComplementaryColorAnimation", 21, FILL), ("ComplementaryColor2Animation", 22, FILL),
            ("ContrastingColorAnimation", 23, FILL), ("DarkenAnimation", 24, FILL),
            ("DesaturateAnimation", 25, FILL), ("LightenAnimation", 30, FILL), ("ColorPulseAnimation", 27, FILL)]
BUILDS = ([(name, "entr", preset, "") for name, preset in ENTRANCES]
          + [(name, "exit", preset, "") for name, preset in ENTRANCES]
          + [(name, "emph", preset, behaviour) for name, preset, behaviour in EMPHASES]
          + [("PathAnimation", "path", 0, MOTION), ("PathAnimation", "path", 0, CURVE)])


def visibility(shown, delay):
    return ('<p:set><p:cBhvr><p:cTn id="6" dur="1" fill="hold"><p:stCondLst><p:cond delay="%s"/></p:stCondLst>'
            '</p:cTn>%s<p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr>'
            '<p:to><p:strVal val="%s"/></p:to></p:set>' % (delay, TARGET, "visible" if shown else "hidden"))


def timing_xml(build):
    _, role, preset, behaviour = build
    if role == "entr":
        behaviour = visibility(True, 0)
    elif role == "exit":
        behaviour = visibility(False, 999)
    return ('<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" nodeType="tmRoot"><p:childTnLst>'
            '<p:seq concurrent="1" nextAc="seek"><p:cTn id="2" dur="indefinite" nodeType="mainSeq"><p:childTnLst>'
            '<p:par><p:cTn id="3" fill="hold"><p:stCondLst><p:cond delay="indefinite"/></p:stCondLst><p:childTnLst>'
            '<p:par><p:cTn id="4" fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst>'
            '<p:par><p:cTn id="5" presetID="%d" presetClass="%s" fill="hold" nodeType="clickEffect">'
            '<p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst>%s</p:childTnLst></p:cTn></p:par>'
            '</p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn>'
            '<p:prevCondLst><p:cond evt="onPrev" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:prevCondLst>'
            '<p:nextCondLst><p:cond evt="onNext" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:nextCondLst>'
            '</p:seq></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>' % (preset, role, behaviour))


def xfrm(x, y, w, h, rot=0):
    return ('<a:xfrm%s><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
            '</a:prstGeom>' % (' rot="%d"' % rot if rot else "", x * EMU, y * EMU, w * EMU, h * EMU))


def slide_xml(kind, w, h, build):
    # The animated rectangle (solid fill, outline, turned 30 degrees), an
    # unanimated picture and text box beside it.
    shapes = ('<p:sp><p:nvSpPr><p:cNvPr id="2" name="rectangle"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>%s'
              '<a:solidFill><a:srgbClr val="3060C0"/></a:solidFill><a:ln w="38100"><a:solidFill>'
              '<a:srgbClr val="F0C020"/></a:solidFill></a:ln></p:spPr></p:sp>' % xfrm(100, 70, 120, 80, 1800000)
              + '<p:pic><p:nvPicPr><p:cNvPr id="3" name="picture"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>'
              '<a:blip r:embed="rIdPicture"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>%s'
              '</p:spPr></p:pic>' % xfrm(10, 10, 64, 32)
              + '<p:sp><p:nvSpPr><p:cNvPr id="4" name="text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>%s'
              '<a:noFill/></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-GB" sz="1400"/>'
              '<a:t>Played, then saved</a:t></a:r></a:p></p:txBody></p:sp>' % xfrm(20, 190, 200, 30))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><p:sld xmlns:a="%s" xmlns:r="%s" xmlns:p="%s">'
            '<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
            '<p:grpSpPr/>%s</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>%s</p:sld>'
            % (deck.A, deck.R, deck.P, shapes, timing_xml(build))).encode()


deck.slide_xml = slide_xml
NS = {"a": deck.A, "p": deck.P}


def placements(path):
    """Per slide part: [(shape name, off, ext, rot)] read with lxml."""
    out = {}
    with zipfile.ZipFile(path) as z:
        for name in sorted(z.namelist()):
            if not (name.startswith("ppt/slides/slide") and name.endswith(".xml")):
                continue
            tree = etree.fromstring(z.read(name))
            rows = []
            for shape in tree.iterfind(".//p:cSld/p:spTree/*", NS):
                frame = shape.find(".//a:xfrm", NS)
                if frame is None:
                    continue
                named = shape.find(".//p:cNvPr", NS)
                off, ext = frame.find("a:off", NS), frame.find("a:ext", NS)
                rows.append((named.get("name") if named is not None else "",
                             (off.get("x"), off.get("y")) if off is not None else None,
                             (ext.get("cx"), ext.get("cy")) if ext is not None else None,
                             int(frame.get("rot", "0"))))
            out[name] = rows
    return out


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    source = deck.write(kelmo, os.path.join(work, "played.pptx"), SLIDE, [("picture", 0, 0, b) for b in BUILDS])
    failures = []
    dump = subprocess.run([kelmo, "dump", source, "effects"], capture_output=True, text=True, check=True).stdout
    read = [line.split()[3] for line in dump.splitlines() if line.startswith("  ") and " shape " in line]
    want = [b[0] for b in BUILDS]
    if read != want:
        failures.append("dump effects reads %s, not %s" % (read, want))
    saved = os.path.join(work, "saved.pptx")
    args = [kelmo, "play", source, "--each-slide", "--size", "%dx%d" % SLIDE, "--taps", "1", "-o",
            os.path.join(work, "end-%s.png"), "--save", saved]
    done = subprocess.run(args, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise SystemExit("kelmo failed: %s\n%s" % (" ".join(args), done.stderr))
    # The rectangle is turned 30 degrees in the file: a full spin ends where
    # it began, as does the teeter, and the frame shows it so.
    rest = np.asarray(Image.open(os.path.join(work, "end-%d.png" % (want.index("FadeAnimation") + 1))), np.int16)
    for name in ("SpinAnimation", "TeeterAnimation"):
        end = np.asarray(Image.open(os.path.join(work, "end-%d.png" % (want.index(name) + 1))), np.int16)
        off = int((np.abs(end - rest).max(axis=2) > 40).sum())
        if off > 200:
            failures.append("%s ends %d pixels away from the turned rest" % (name, off))
    # Wrong asks fail and say why: no -o, and a save into a folder.
    for extra, said in ((["--save", saved], "--save needs -o OUT"),
                        (["-o", os.path.join(work, "one.png"), "--save", work], "")):
        wrong = subprocess.run([kelmo, "play", source] + extra, capture_output=True, text=True, timeout=120)
        if wrong.returncode == 0 or said not in wrong.stderr or not wrong.stderr.strip():
            failures.append("play %s: status %d, %r" % (" ".join(extra), wrong.returncode, wrong.stderr[-200:]))
    before, after = placements(source), placements(saved)
    if sorted(before) != sorted(after):
        failures.append("slide parts %s saved as %s" % (sorted(before), sorted(after)))
    shapes = 0
    for part, rows in before.items():
        shapes += len(rows)
        if after.get(part) != rows:
            failures.append("%s: %s saved as %s" % (part, rows, after.get(part)))
    if shapes != 3 * len(BUILDS):
        failures.append("%d shapes read, not %d" % (shapes, 3 * len(BUILDS)))
    listed = [subprocess.run([kelmo, "dump", p, "shapes"], capture_output=True, text=True, check=True).stdout
              for p in (source, saved)]
    if listed[0] != listed[1] or not listed[0].strip():
        failures.append("dump shapes differ:\n%s\n---\n%s" % (listed[0][:2000], listed[1][:2000]))
    print("%d slides played and saved, %d shapes in place" % (len(BUILDS), shapes))
    for f in failures:
        print("FAIL " + f)
    print("FAIL" if failures else "PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
