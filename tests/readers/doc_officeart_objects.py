# kelmo-check
"""Checks the `object` lines of `kelmo dump FILE.doc officeart` against
the property lines above them, for every plain DOC of the corpus with a
drawing: each shape container of the drawing's group tree but the top
group's own gives exactly one object; its kind and preset follow its
shape type (a group's own shape gives the group, a picture frame a
picture, lines and connectors lines, every other type a shape of the
type's preset); its rotation and flips, fill colour, line colour, width
and visibility, arrowheads and picture follow its property table, read
here by MS-ODRAW's property ids and defaults, not by our code.
"""

import kelmo_check as kc
import re

# MS-ODRAW shape types and their DrawingML presets.
PRESETS = {
    1: "rect", 2: "roundRect", 3: "ellipse", 4: "diamond", 5: "triangle", 6: "rtTriangle", 7: "parallelogram",
    8: "trapezoid", 9: "hexagon", 10: "octagon", 11: "plus", 12: "star5", 13: "rightArrow", 14: "thickArrow",
    15: "homePlate", 16: "cube", 17: "balloon", 18: "seal", 19: "arc", 21: "plaque", 22: "can", 23: "donut",
    41: "callout1", 42: "callout2", 43: "callout3", 44: "accentCallout1", 45: "accentCallout2",
    46: "accentCallout3", 47: "borderCallout1", 48: "borderCallout2", 49: "borderCallout3",
    50: "accentBorderCallout1", 51: "accentBorderCallout2", 52: "accentBorderCallout3", 53: "ribbon",
    54: "ribbon2", 55: "chevron", 56: "pentagon", 57: "noSmoking", 58: "star8", 59: "star16", 60: "star32",
    61: "wedgeRectCallout", 62: "wedgeRoundRectCallout", 63: "wedgeEllipseCallout", 64: "wave",
    65: "foldedCorner", 66: "leftArrow", 67: "downArrow", 68: "upArrow", 69: "leftRightArrow", 70: "upDownArrow",
    71: "irregularSeal1", 72: "irregularSeal2", 73: "lightningBolt", 74: "heart", 76: "quadArrow",
    77: "leftArrowCallout", 78: "rightArrowCallout", 79: "upArrowCallout", 80: "downArrowCallout",
    81: "leftRightArrowCallout", 82: "upDownArrowCallout", 83: "quadArrowCallout", 84: "bevel",
    85: "leftBracket", 86: "rightBracket", 87: "leftBrace", 88: "rightBrace", 89: "leftUpArrow",
    90: "bentUpArrow", 91: "bentArrow", 92: "star24", 93: "stripedRightArrow", 94: "notchedRightArrow",
    95: "blockArc", 96: "smileyFace", 97: "verticalScroll", 98: "horizontalScroll", 99: "circularArrow",
    101: "uturnArrow", 102: "curvedRightArrow", 103: "curvedLeftArrow", 104: "curvedUpArrow",
    105: "curvedDownArrow", 106: "cloudCallout", 107: "ellipseRibbon", 108: "ellipseRibbon2",
    109: "flowChartProcess", 110: "flowChartDecision", 111: "flowChartInputOutput",
    112: "flowChartPredefinedProcess", 113: "flowChartInternalStorage", 114: "flowChartDocument",
    115: "flowChartMultidocument", 116: "flowChartTerminator", 117: "flowChartPreparation",
    118: "flowChartManualInput", 119: "flowChartManualOperation", 120: "flowChartConnector",
    121: "flowChartPunchedCard", 122: "flowChartPunchedTape", 123: "flowChartSummingJunction",
    124: "flowChartOr", 125: "flowChartCollate", 126: "flowChartSort", 127: "flowChartExtract",
    128: "flowChartMerge", 129: "flowChartOfflineStorage", 130: "flowChartOnlineStorage",
    131: "flowChartMagneticTape", 132: "flowChartMagneticDisk", 133: "flowChartMagneticDrum",
    134: "flowChartDisplay", 135: "flowChartDelay", 140: "chevron", 176: "flowChartAlternateProcess",
    177: "flowChartOffpageConnector", 182: "leftRightUpArrow", 183: "sun", 184: "moon", 185: "bracketPair",
    186: "bracePair", 187: "star4", 188: "doubleWave", 189: "actionButtonBlank", 190: "actionButtonHome",
    191: "actionButtonHelp", 192: "actionButtonInformation", 193: "actionButtonForwardNext",
    194: "actionButtonBackPrevious", 195: "actionButtonEnd", 196: "actionButtonBeginning",
    197: "actionButtonReturn", 198: "actionButtonDocument", 199: "actionButtonSound", 200: "actionButtonMovie",
    201: "hostControl"}
# Word art, plain text, the 90-degree callouts and the text box are drawn
# as rectangles.
RECTANGLES = set([1, 202] + list(range(24, 32)) + list(range(136, 140)) + list(range(141, 176))
                 + list(range(178, 182)))
LINES = set([20] + list(range(32, 41)))
PICTURE_FRAME = 75
# Line ends: MS-ODRAW's msolineEnd values as the model's arrowhead styles.
ARROWHEADS = {1: 6, 2: 2, 3: 3, 4: 4, 5: 1}


def preset(spt):
    if spt in RECTANGLES or spt == 100:
        return "rect"
    if spt <= 0 or spt > 202:
        return "notPrimitive"
    return PRESETS.get(spt)


def signed(value):
    return value - (1 << 32) if value >= 1 << 31 else value


def color(ref):
    """An OfficeArt colour reference (red in the low byte) as RRGGBB."""
    return "%02X%02X%02X" % (ref & 0xFF, ref >> 8 & 0xFF, ref >> 16 & 0xFF)


def filled(props):
    """MS-ODRAW's fill booleans: fFilled counts when its use bit is set,
    and defaults to filled."""
    b = props.get(0x01BF)
    return bool(b & 0x10) if b is not None and b & 0x00100000 else True


def fields(line):
    return dict(re.findall(r" (\w+)=(\S+)", line))


def shapes(text):
    """Each shape container: (its level, its record lines, its object line)."""
    lines = text.split("\n")
    out = []
    for i, line in enumerate(lines):
        stripped = line.lstrip(" ")
        if not stripped.startswith("OfficeArtSpContainer "):
            continue
        level = (len(line) - len(stripped)) // 2
        children, obj = [], None
        for later in lines[i + 1:]:
            depth = (len(later) - len(later.lstrip(" "))) // 2
            if depth <= level:
                break
            if depth == level + 1:
                if later.lstrip().startswith("object "):
                    obj = later.lstrip()[len("object "):]
                else:
                    children.append(later.lstrip())
        # Only the group tree's shapes: not the background or deleted ones.
        parent = next((p for p in reversed(lines[:i]) if (len(p) - len(p.lstrip(" "))) // 2 == level - 1), "")
        if parent.lstrip().startswith("OfficeArtSpgrContainer "):
            out.append((level, children, obj))
    return out


def pictures(text):
    """The registry's readable pictures, by 1-based pib."""
    return {int(m.group(1)) for m in re.finditer(r"^picture (\d+) kind=", text, re.M)}


def expect(children, obj, readable):
    """The differences between an object line and its records."""
    fsp = next((c for c in children if c.startswith("OfficeArtFSP ")), None)
    if fsp is None:
        return ["no shape record"] if obj else []
    spt = int(fsp.split()[3])
    flags = fsp.split()[5:]
    if "fPatriarch" in flags:
        return ["the top group's own shape gave an object"] if obj else []
    if obj is None:
        return ["no object"]
    props = {}
    for c in children:
        if c.startswith("OfficeArtFOPT ") or c.startswith("OfficeArtTertiaryFOPT "):
            for word, value in re.findall(r" 0x([0-9A-F]{4})=(\d+)(?!\])", c):
                props.setdefault(int(word, 16) & 0x3FFF, int(value))
            for word, value in re.findall(r" 0x([0-9A-F]{4})=\[(\d+)\]", c):
                props.setdefault(int(word, 16) & 0x3FFF, None)
    got = fields(obj)
    kind = obj.split()[0]
    faults = []
    want = "group" if "fGroup" in flags else "picture" if spt == PICTURE_FRAME else "line" if spt in LINES \
        else "shape"
    if kind != want:
        faults.append("kind %s, type %d wants %s" % (kind, spt, want))
        return faults
    if kind == "shape" and preset(spt) and got.get("prst") != preset(spt):
        faults.append("prst %s, type %d wants %s" % (got.get("prst"), spt, preset(spt)))
    rotation = signed(props.get(0x0004) or 0) / 65536.0
    if abs(float(got.get("rot", "0")) - rotation) > 0.01 and abs(abs(float(got.get("rot", "0")) - rotation) - 360) > 0.01:
        faults.append("rot %s wants %.3f" % (got.get("rot"), rotation))
    for flag, name in (("fFlipH", "flipH"), ("fFlipV", "flipV")):
        if got.get(name) != ("1" if flag in flags else "0"):
            faults.append("%s %s wants %s" % (name, got.get(name), flag in flags))
    if kind == "shape":
        fill_type = props.get(0x0180, 0)
        if filled(props) and fill_type in (0, 1, 4, 5, 6, 7, 8) and (props.get(0x0181) or 0) < 0xFF000000:
            want_fill = "solid:" + color(props.get(0x0181, 0xFFFFFF))
            if not got.get("fill", "").startswith(want_fill) and got.get("fill") != "picture":
                faults.append("fill %s wants %s" % (got.get("fill"), want_fill))
    if kind != "group":
        booleans = props.get(0x01FF)
        if booleans is not None and booleans & 0x00080000 and not booleans & 0x8:
            if got.get("line") != "none":
                faults.append("line %s wants none" % got.get("line"))
        elif (props.get(0x01C0) or 0) < 0xFF000000:
            # fLine defaults to drawn, lineColor to black.
            want_color = color(props.get(0x01C0) or 0)
            if not got.get("line", "none").startswith(want_color):
                faults.append("line %s wants colour %s" % (got.get("line"), want_color))
        if props.get(0x01CB) is not None and got.get("line", "none") != "none":
            width = round(signed(props[0x01CB]) / 12700 / 72 * 914400)
            if got["line"].split(":")[1] != str(width):
                faults.append("line %s wants width %d" % (got["line"], width))
    if kind == "line":
        for prop, name in ((0x01D0, "head"), (0x01D1, "tail")):
            style = ARROWHEADS.get(props.get(prop, 0), 0)
            shown = int(got[name].split(":")[0]) if name in got else 0
            if props.get(prop) is not None and shown != style:
                faults.append("%s %s wants style %d" % (name, got.get(name), style))
    pib = props.get(0x0104)
    if kind == "picture" and pib in readable and got.get("fill") != "picture":
        faults.append("fill %s wants the picture of pib %d" % (got.get("fill"), pib))
    return faults


def main():
    corpus = kc.corpus()
    rows = [r for r in kc.rows(corpus) if r["format"] == "doc" and r["encrypted"] != "yes"
            and "fuzzed" not in r["notes"]]
    results = kc.batch(kc.kelmo(), [["dump", kc.file_path(corpus, r), "officeart"] for r in rows])
    files, objects, faults = 0, 0, 0
    for row, result in zip(rows, results):
        text = result.stdout.decode("utf-8", "replace")
        if result.returncode != 0 or "# drawing " not in text:
            continue
        readable = pictures(text)
        found = shapes(text)
        if not found:
            continue
        files += 1
        for level, children, obj in found:
            if obj:
                objects += 1
            for fault in expect(children, obj, readable):
                faults += 1
                if faults <= 40:
                    print("%s: %s | %s" % (row["path"], fault, obj))
    print("%d objects in %d files" % (objects, files))
    kc.compared(files, "files", faults)


main()
