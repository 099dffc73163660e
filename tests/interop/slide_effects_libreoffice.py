"""kelmo dump FILE effects on the corpus decks with timings, against
LibreOffice's reading of them (each deck converted to ODP by soffice).

For every effect node of a page (anim:par with presentation:preset-class,
in document order) LibreOffice gives the preset, its subtype, the node type
and the durations of its animations. Ours must give, effect by effect: the
class that the effect table names for the preset's effect number (the
preset-to-number map typed in below, as pptx_animations_libreoffice.py has
it); kOptionEntrance for an entrance and kOptionExit for an exit; for fly
and peek the direction bits of the subtype; the start type of the node
type; the longest smil:dur. Per slide, the on-click nodes must equal
numberOfTapAnimations. Effects whose class a later build family brings
("none CLASS") are counted apart. Rates are printed per deck.

Then decks this check writes (slide_effect_decks: one slide per preset and
subtype of LibreOffice's effect list, node types, chains, paragraph
builds), each converted once to PPTX and once to PPT: ours of both must
agree with the written pages the same way, durations being each effect's
latest end; lxml's p:timing of the PPTX tells where LibreOffice wrote no
node, no subtype or a custom effect. Differences of a known cause are
printed with it and counted apart; any other fails.

Usage: slide_effects_libreoffice.py KELMO CORPUS_DIR WORK_DIR
"""

import os
import re
import subprocess
import sys
import zipfile

from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import slide_effect_decks  # noqa: E402

NS = {
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "anim": "urn:oasis:names:tc:opendocument:xmlns:animation:1.0",
    "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
    "smil": "urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0",
}
PRES = NS["presentation"]
SMIL = NS["smil"]
DECKS = ["poi/slideshow/EmbeddedVideo.pptx", "poi/slideshow/bug68703.pptx", "poi/slideshow/alterman_security.pptx",
         "poi/slideshow/alterman_security.ppt", "poi/slideshow/bug58718_008558.ppt",
         "poi/openxml4j/at.pzp.www_uploads_media_PP_Scheinecker-jdk6error.pptx", "poi/slideshow/45541_Footer.pptx",
         "poi/slideshow/aptia.pptx", "poi/slideshow/aascu.org_workarea_downloadasset.aspx_id=5864.pptx",
         "poi/slideshow/EmbeddedAudio.pptx"]
# LibreOffice preset id -> the engine's effect number.
EFFECTS = {
    "ooo-entrance-appear": 0, "ooo-entrance-fly-in": 14, "ooo-entrance-venetian-blinds": 2,
    "ooo-entrance-checkerboard": 8, "ooo-entrance-circle": 34, "ooo-entrance-diamond": 11,
    "ooo-entrance-dissolve-in": 12, "ooo-entrance-fade-in": 49, "ooo-entrance-peek-in": 27,
    "ooo-entrance-random-bars": 31, "ooo-entrance-spiral-in": 99, "ooo-entrance-split": 35,
    "ooo-entrance-swivel": 102, "ooo-entrance-wedge": 38, "ooo-entrance-wheel": 39, "ooo-entrance-wipe": 40,
    "ooo-entrance-zoom": 85, "ooo-exit-disappear": 1, "ooo-exit-fly-out": 15, "ooo-exit-fade-out": 49,
    "ooo-exit-wipe": 40, "ooo-emphasis-fill-color": 52, "ooo-emphasis-font-color": 5, "ooo-emphasis-spin": 69,
    "ooo-emphasis-grow-and-shrink": 62, "ooo-emphasis-transparency": 71, "ooo-emphasis-line-color": 54,
    "ooo-exit-peek-out": 28,
}
# The effect table: effect number -> class; numbers without a row fly.
CLASSES = {
    0: "AppearDisappearAnimation", 2: "BlindsAnimation", 8: "CheckerboardAnimation", 11: "ShapeAnimation",
    12: "DissolveInOutAnimation", 14: "FlyInOutAnimation", 15: "FlyInOutAnimation", 27: "PeekInOutAnimation",
    28: "PeekInOutAnimation", 30: "ShapeAnimation", 31: "RandomBarsAnimation", 33: "ShapeAnimation",
    34: "ShapeAnimation", 35: "SplitAnimation", 36: "StripsAnimation", 38: "WedgeAnimation", 39: "WheelAnimation",
    40: "WipeAnimation", 44: "ExpandContractAnimation", 45: "ExpandContractAnimation", 49: "FadeAnimation",
    50: "FadedSwivelAnimation", 51: "FadedZoomAnimation", 52: "FillColorAnimation", 53: "PulseAnimation",
    54: "LineColorAnimation", 57: "FloatInOutAnimation", 58: "CenterRevolveAnimation", 60: "FloatAnimation",
    62: "GrowShrinkAnimation", 63: "GrowShrinkAndTurnAnimation", 65: "RiseSinkAnimation", 67: "RiseSinkAnimation",
    68: "SpinnerAnimation", 69: "SpinAnimation", 71: "TransparencyAnimation", 73: "ComplementaryColorAnimation",
    74: "ComplementaryColor2Animation", 75: "ContrastingColorAnimation", 76: "DarkenAnimation",
    77: "DesaturateAnimation", 78: "LightenAnimation", 79: "ObjectColorAnimation", 81: "ColorPulseAnimation",
    82: "TeeterAnimation", 83: "BlinkAnimation", 85: "ZoomAnimation", 87: "BoomerangAnimation",
    88: "BounceAnimation", 91: "CreditsAnimation", 92: "CurveUpDownAnimation", 97: "PinwheelAnimation",
    99: "SpiralInOutAnimation", 102: "SwivelAnimation",
}
# Fly and peek subtypes -> direction bits of the effect.
DIRECTIONS = {"from-left": 0x1, "from-top": 0x2, "from-right": 0x4, "from-bottom": 0x8, "from-top-left": 0x3,
              "from-top-right": 0x6, "from-bottom-left": 0x9, "from-bottom-right": 0xC}
STARTS = {"on-click": "onTap", "with-previous": "withPrevious", "after-previous": "afterPrevious"}
LINE = re.compile(r"^  (\d+) shape (\S+) (none )?(\w+) 0x([0-9A-F]{8}) \([^)]*\) (\S+) duration (\S+) float \S+"
                  r" text (yes (\d+)-(\d+)|no) ")
COUNT = re.compile(r"^  numberOfTapAnimations (\d+)$")


def ours(kelmo, path):
    out = subprocess.run([kelmo, "dump", path, "effects"], capture_output=True, text=True, check=True).stdout
    slides = []
    for line in out.splitlines():
        if line.startswith("slide "):
            slides.append({"effects": [], "taps": 0})
        elif LINE.match(line):
            m = LINE.match(line)
            slides[-1]["effects"].append({"built": m.group(3) is None, "class": m.group(4),
                                          "options": int(m.group(5), 16), "start": m.group(6),
                                          "duration": float(m.group(7)),
                                          "text": (int(m.group(9)), int(m.group(10))) if m.group(9) else None})
        elif COUNT.match(line):
            slides[-1]["taps"] = int(COUNT.match(line).group(1))
    return slides


def seconds(text):
    if not text:
        return None
    try:
        if text.endswith("ms"):
            return float(text[:-2]) / 1000
        return float(text.rstrip("s"))
    except ValueError:
        return None


def theirs(odp):
    with zipfile.ZipFile(odp) as z:
        return pages_of(etree.fromstring(z.read("content.xml")))


def pages_of(content, iterates=False):
    """Per draw:page of CONTENT, its main sequence's effect nodes in
    document order; with ITERATES, anim:iterate nodes that carry a preset
    are effects too (the decks this check writes have them)."""
    tags = ["{%s}par" % NS["anim"]] + (["{%s}iterate" % NS["anim"]] if iterates else [])
    pages = []
    for page in content.iterfind(".//draw:page", NS):
        effects = []
        # The main sequence only: triggered sequences play on a click of
        # their shape, outside the scheduler.
        main = [seq for seq in page.iter("{%s}seq" % NS["anim"])
                if seq.get("{%s}node-type" % PRES) == "main-sequence"]
        for node in (n for seq in main for n in seq.iter(*tags)):
            group = node.get("{%s}preset-class" % PRES)
            if not group:
                continue
            durations = [seconds(child.get("{%s}dur" % SMIL)) for child in node.iter()]
            durations = [d for d in durations if d is not None]
            # The effect's length: its animations' latest end (a bounce's
            # steps begin one after another).
            ends = [(seconds(child.get("{%s}begin" % SMIL)) or 0) + seconds(child.get("{%s}dur" % SMIL))
                    for child in node.iter() if child is not node and seconds(child.get("{%s}dur" % SMIL))]
            targets = [child.get("{%s}targetElement" % SMIL) or "" for child in node.iter()]
            paragraph = [int(t.rsplit("p", 1)[1]) for t in targets if re.match(r"^s\d+p\d+$", t)]
            effects.append({"group": group, "preset": node.get("{%s}preset-id" % PRES),
                            "subtype": node.get("{%s}preset-sub-type" % PRES),
                            "node": node.get("{%s}node-type" % PRES),
                            "duration": max(durations) if durations else None,
                            "span": max(ends) if ends else None,
                            "paragraph": paragraph[0] if paragraph else None})
        pages.append(effects)
    return pages


# Presets whose drawing ignores the duration: appear and disappear show or
# hide at once (LibreOffice writes a 1 ms set; the effect reports after
# 0.1 s whatever the file's duration).
INSTANT = {"ooo-entrance-appear", "ooo-exit-disappear"}


def expected_class(effect):
    if effect["group"] == "motion-path":
        return "PathAnimation"
    number = EFFECTS.get(effect["preset"])
    if number is None:
        return None
    return CLASSES.get(number, "FlyInOutAnimation")


def pptx_presets(pptx):
    """Per slide of PPTX (lxml), the (presetClass, presetID, presetSubtype)
    of its main sequence's effects in document order."""
    p = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
    with zipfile.ZipFile(pptx) as z:
        names = sorted((n for n in z.namelist() if re.match(r"ppt/slides/slide\d+\.xml$", n)),
                       key=lambda n: int(re.findall(r"\d+", n)[-1]))
        slides = []
        for name in names:
            root = etree.fromstring(z.read(name))
            main = [c for c in root.iter(p + "cTn") if c.get("nodeType") == "mainSeq"]
            slides.append([(c.get("presetClass"), c.get("presetID"), c.get("presetSubtype"))
                           for seq in main for c in seq.iter(p + "cTn") if c.get("presetClass")])
    return slides


# Fly and peek entrances name the side they travel to (a fly from the left
# has kOptionFromRight; the fly and peek frames checks show it on screen);
# exits name the side they leave by, whichever word LibreOffice's subtype
# uses for it.
TRAVEL = {"from-left": 0x4, "from-top": 0x8, "from-right": 0x1, "from-bottom": 0x2, "from-top-left": 0xC,
          "from-top-right": 0x9, "from-bottom-left": 0x6, "from-bottom-right": 0x3}
LEAVING = dict(list(DIRECTIONS.items()) + [(k.replace("from-", "to-"), v) for k, v in DIRECTIONS.items()])


def direction_bits(lo):
    """The fly or peek direction bits LibreOffice's subtype gives, or None."""
    table = TRAVEL if lo["group"] == "entrance" else LEAVING if lo["group"] == "exit" else {}
    return table.get(lo["subtype"])


def known_generated(lo, mine, fmt, written, page, n):
    """The reason for a difference of a written deck's effect that comes from
    the way LibreOffice writes it or from a reading left as it is, or None.
    MINE is None where our slide has a different number of effects;
    WRITTEN is the PPTX's (presetClass, presetID, presetSubtype) of it, or
    the PPTX slide's list where MINE is None; the effect is N of PAGE."""
    preset, subtype = lo["preset"], lo["subtype"]
    if mine is None:
        if not written:
            return "LibreOffice writes no effect node for it (lxml finds none in the PPTX)"
        if fmt == ".ppt" and written[0][1] == "0":
            return "LibreOffice writes it as custom effect 0 (presetID 0 in its PPTX); the binary reader drops it"
        return None
    if preset == "ooo-exit-fly-out" and subtype and subtype.startswith("to-"):
        return "LibreOffice writes its to-side subtypes with no direction (presetSubtype %s)" % (
            written[2] if written else "?")
    fades = ("ooo-entrance-fade-in", "ooo-exit-fade-out")
    if preset in fades and mine["text"] and mine["class"] == "AppearDisappearAnimation":
        return "the effect table plays a fade by paragraph as appear"
    return None


class Rates:
    def __init__(self):
        self.effects = self.agree = self.unbuilt = self.unmapped = self.known = self.failures = 0


def compare(name, a, b, rate, known_reason=None, pptx=None, length="duration"):
    """Effect by effect, our slides A against LibreOffice's pages B; LENGTH
    names the page's figure the duration must equal."""
    if len(a) != len(b):
        print("FAIL %s: %d slides against %d pages" % (name, len(a), len(b)))
        rate.failures += 1
        return
    for i, (slide, page) in enumerate(zip(a, b)):
        if len(slide["effects"]) != len(page):
            written = pptx[i] if pptx and i < len(pptx) else None
            reason = known_reason(page[0], None, written, page, 0) if known_reason and page else None
            if reason:
                print("KNOWN %s slide %d: %d effects ours, %d LibreOffice's (%s)" % (
                    name, i + 1, len(slide["effects"]), len(page), reason))
                rate.known += len(page)
            else:
                print("DIFF %s slide %d: %d effects ours, %d LibreOffice's" % (
                    name, i + 1, len(slide["effects"]), len(page)))
                rate.failures += 1
            continue
        for n, (mine, lo) in enumerate(zip(slide["effects"], page)):
            rate.effects += 1
            where = "%s slide %d effect %d (%s %s)" % (name, i + 1, n, lo["preset"], lo["subtype"])
            written = pptx[i][n] if pptx and i < len(pptx) and n < len(pptx[i]) else None
            problems = []
            want = expected_class(lo)
            if want is None:
                rate.unmapped += 1
            elif mine["class"] != want:
                problems.append("class %s, the table gives %s" % (mine["class"], want))
            if lo["group"] == "entrance" and not mine["options"] & 0x40000000:
                problems.append("no kOptionEntrance")
            if lo["group"] == "exit" and not mine["options"] & 0x80000000:
                problems.append("no kOptionExit")
            bits = direction_bits(lo)
            if (mine["class"] in ("FlyInOutAnimation", "PeekInOutAnimation") and want == mine["class"]
                    and bits is not None and mine["options"] & 0xF != bits):
                problems.append("direction 0x%X, the subtype gives 0x%X" % (mine["options"] & 0xF, bits))
            if STARTS.get(lo["node"]) != mine["start"]:
                problems.append("start %s, node type %s" % (mine["start"], lo["node"]))
            if (lo[length] is not None and lo["preset"] not in INSTANT
                    and abs(lo[length] - mine["duration"]) > 0.0015):
                problems.append("duration %g, smil:dur %g" % (mine["duration"], lo[length]))
            if lo.get("paragraph") is not None and mine["text"] != (lo["paragraph"], lo["paragraph"]):
                problems.append("text %s, the node's paragraph %d" % (mine["text"], lo["paragraph"]))
            reason = known_reason(lo, mine, written, page, n) if problems and known_reason else None
            if problems and reason:
                print("KNOWN %s: %s (%s)" % (where, "; ".join(problems), reason))
                rate.known += 1
            elif problems:
                print("DIFF %s: %s" % (where, "; ".join(problems)))
                rate.failures += 1
            elif not mine["built"]:
                rate.unbuilt += 1
            else:
                rate.agree += 1
        clicks = sum(1 for lo in page if lo["node"] == "on-click")
        built_clicks = sum(
            1 for mine, lo in zip(slide["effects"], page) if lo["node"] == "on-click" and mine["built"])
        if slide["taps"] != built_clicks:
            print("DIFF %s slide %d: numberOfTapAnimations %d, LibreOffice's on-click nodes of built classes %d"
                  " (of %d)" % (name, i + 1, slide["taps"], built_clicks, clicks))
            rate.failures += 1


def report(name, rate):
    print("%s: %d effects, %d agree, %d agree but their class is not built yet, %d presets outside the typed map,"
          " %d known differences, %d differences" % (
              name, rate.effects, rate.agree, rate.unbuilt, rate.unmapped, rate.known, rate.failures))


def main():
    kelmo, corpus, work = sys.argv[1:4]
    paths = [os.path.join(corpus, deck) for deck in DECKS if os.path.isfile(os.path.join(corpus, deck))]
    generated = slide_effect_decks.write(work)
    outputs = {}
    converted = {}
    try:
        # A deck's binary and package forms share a name: one batch each.
        for kind in (".pptx", ".ppt"):
            batch = [p for p in paths if p.endswith(kind)]
            folder = os.path.join(work, kind[1:])
            os.makedirs(folder, exist_ok=True)
            if batch:
                outputs.update(libreoffice.convert(batch, "odp", folder))
            # The written decks, once to each format.
            if generated:
                converted[kind] = libreoffice.convert(generated, kind[1:], os.path.join(work, "made-" + kind[1:]))
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        return 1
    total = Rates()
    for path in paths:
        deck = os.path.relpath(path, corpus)
        rate = Rates()

        def binary_without_direction(lo, mine, written, page, n, path=path):
            # The binary reader gives this effect no direction bits (dump
            # animations says direction=0x0).
            if path.endswith(".ppt") and mine and mine["options"] & 0xF == 0 and direction_bits(lo) is not None:
                return "no direction from the binary deck's reader"
            return None

        compare(deck, ours(kelmo, path), theirs(outputs[os.path.abspath(path)]), rate,
                known_reason=binary_without_direction)
        report(deck, rate)
        for key in vars(total):
            setattr(total, key, getattr(total, key) + getattr(rate, key))
    made = Rates()
    if not generated:
        print("NOTE: the installed LibreOffice has no effect list; no decks written")
    for source in generated:
        page_list = pages_of(etree.parse(source).getroot(), iterates=True)
        pptx = pptx_presets(converted[".pptx"][os.path.abspath(source)])
        for kind in (".pptx", ".ppt"):
            rate = Rates()
            name = os.path.basename(source) + " as " + kind[1:]
            compare(name, ours(kelmo, converted[kind][os.path.abspath(source)]), page_list, rate,
                    known_reason=lambda lo, mine, written, page, n, fmt=kind: known_generated(
                        lo, mine, fmt, written, page, n),
                    pptx=pptx, length="span")
            report(name, rate)
            for key in vars(made):
                setattr(made, key, getattr(made, key) + getattr(rate, key))
    print("corpus: %d effects of %d decks, %d agree, %d of classes not built yet, %d unmapped, %d known differences"
          " (listed above with their reason), %d differences" % (
              total.effects, len(paths), total.agree, total.unbuilt, total.unmapped, total.known, total.failures))
    print("written decks: %d effects of %d decks through PPTX and PPT, %d agree, %d of classes not built yet,"
          " %d unmapped, %d known differences, %d differences" % (
              made.effects, len(generated), made.agree, made.unbuilt, made.unmapped, made.known, made.failures))
    return 1 if total.failures or made.failures or not total.effects else 0


if __name__ == "__main__":
    sys.exit(main())
