# kelmo-check
"""Every corpus XLSX's styles part as `kelmo dump FILE styles` reads it (one
kelmo batch process) against openpyxl's reading of the same part: each
cellXfs entry's number format code (built-in ids resolved), font, fill
(pattern and gradient), border sides, alignment and protection; the
differential formats' fonts, fills and borders; and the named styles'
names. Apply flags take no part. Differences with a known reason are
counted by reason; any other difference fails."""

import kelmo_check as kc
kc.need_modules('openpyxl')
import collections, csv, os, re, sys, warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

warnings.simplefilter("ignore")
import openpyxl  # noqa: E402
from openpyxl.styles.numbers import BUILTIN_FORMATS  # noqa: E402

FIELD = re.compile(r'(\w+)=("(?:[^"\\]|\\.)*"|\S+)')
UNDERLINES = [None, "double", "doubleAccounting", "single", "singleAccounting"]
PATTERNS = [None, "solid", "mediumGray", "darkGray", "lightGray", "darkHorizontal", "darkVertical", "darkDown",
            "darkUp", "darkGrid", "darkTrellis", "lightHorizontal", "lightVertical", "lightDown", "lightUp",
            "lightGrid", "lightTrellis", "gray125", "gray0625"]
BORDERS = [None, "dashDot", "dashDotDot", "dashed", "dotted", "double", "hair", "medium", "mediumDashDot",
           "mediumDashDotDot", "mediumDashed", "slantDashDot", "thick", "thin"]
HORIZONTAL = [None, "left", "center", "right", "fill", "justify", "centerContinuous", "distributed"]
VERTICAL = ["top", "center", None, "justify", "distributed"]


def fields(text):
    out = {}
    for key, value in FIELD.findall(text):
        if value.startswith('"'):
            value = value[1:-1].replace('\\"', '"').replace("\\n", "\n").replace("\\\\", "\\")
        out[key] = value
    return out


def parse_dump(text):
    """The cellXfs entries (with their resolved lines), dxfs and named styles."""
    xfs, dxfs, names, section, current = [], [], [], None, None
    for line in text.splitlines():
        if line.startswith("# "):
            section = line.split()[1]
            current = None
            continue
        if section == "cellXfs":
            if line.startswith("xf "):
                current = {"xf": fields(line), "border": {}, "stops": []}
                xfs.append(current)
            elif line.startswith("  = "):
                kind, _, rest = line[4:].partition(" ")
                current[kind] = rest if kind == "numFmt" else fields(rest)
                current["last"] = kind
            elif line.startswith("    "):
                word = line.split()[0]
                if word == "gradient":
                    current["gradient"] = fields(line)
                elif word == "stop":
                    current["stops"].append(fields(line))
                else:
                    current["border"][word] = fields(line)
        elif section == "dxfs":
            if line.startswith("dxf "):
                current = {"border": {}}
                dxfs.append(current)
            elif line.startswith("  ") and not line.startswith("    "):
                word = line.split()[0]
                current[word] = fields(line)
            elif line.startswith("    "):
                current["border"][line.split()[0]] = fields(line)
        elif section == "cellStyles" and line.startswith("cellStyle "):
            names.append(fields(line).get("name"))
    return xfs, dxfs, names


def color_of(ours):
    """Our colour text as (kind, value, tint)."""
    if ours in ("none", "-"):
        return None
    parts = dict(p.split(":", 1) for p in ours.split(","))
    tint = float(parts.get("tint", 0))
    for kind in ("rgb", "theme", "indexed"):
        if kind in parts:
            return (kind, parts[kind] if kind == "rgb" else int(parts[kind]), tint)
    return ("auto", None, tint)


def same_color(ours, theirs):
    mine = color_of(ours)
    if mine is None:
        return True
    if theirs is None:
        return False
    kind, value, tint = mine
    if kind == "auto":
        return True
    if theirs.type != kind:
        return False
    if kind == "rgb":
        ok = isinstance(theirs.rgb, str) and theirs.rgb[-6:].upper() == value
    else:
        ok = getattr(theirs, kind) == value
    return ok and abs((theirs.tint or 0) - tint) < 1e-9


def compare_font(ours, font, out, where):
    checks = [("b", int(bool(font.b))), ("i", int(bool(font.i))), ("strike", int(bool(font.strike)))]
    for key, value in checks:
        if int(ours[key]) != value:
            out.append((where + " font " + key, "%s vs %s" % (ours[key], value)))
    if UNDERLINES[int(ours["u"])] != (font.u if font.u != "none" else None):
        out.append((where + " font u", "%s vs %s" % (ours["u"], font.u)))
    presence = int(ours["presence"], 16)
    if presence & 0x10 and font.sz is not None and float(ours["sz"]) != float(font.sz):
        out.append((where + " font sz", "%s vs %s" % (ours["sz"], font.sz)))
    if presence & 0x8 and ours["name"] != (font.name or ""):
        out.append((where + " font name", "%r vs %r" % (ours["name"], font.name)))
    if not same_color(ours["color"], font.color):
        out.append((where + " font color", "%s vs %s" % (ours["color"], font.color)))


def compare_fill(ours, gradient, stops, fill, out, where):
    if fill.tagname == "gradientFill":
        if gradient is None:
            out.append((where + " fill", "no gradient vs gradient"))
            return
        if float(gradient["degree"]) != float(fill.degree or 0) or len(stops) != len(fill.stop):
            out.append((where + " fill gradient", "%s/%d vs %s/%d" % (gradient["degree"], len(stops), fill.degree,
                                                                      len(fill.stop))))
            return
        for mine, theirs in zip(stops, fill.stop):
            if float(mine["position"]) != float(theirs.position) or not same_color(mine["color"], theirs.color):
                out.append((where + " fill stop", "%s vs %s" % (mine, theirs)))
        return
    if PATTERNS[int(ours["pattern"])] != fill.patternType:
        out.append((where + " fill pattern", "%s vs %s" % (ours["pattern"], fill.patternType)))
    presence = int(ours["presence"], 16)
    if presence & 0x4 and not same_color(ours["fg"], fill.fgColor):
        out.append((where + " fill fg", "%s vs %s" % (ours["fg"], fill.fgColor)))
    if presence & 0x2 and not same_color(ours["bg"], fill.bgColor):
        out.append((where + " fill bg", "%s vs %s" % (ours["bg"], fill.bgColor)))


def compare_border(ours, border, out, where):
    for side in ("left", "right", "top", "bottom", "diagonal"):
        theirs = getattr(border, side)
        mine = ours.get(side)
        style = BORDERS[int(mine["style"])] if mine else None
        if style != (theirs.style if theirs else None):
            out.append((where + " border " + side, "%s vs %s" % (style, theirs.style if theirs else None)))
        elif mine and style and theirs and not same_color(mine["color"], theirs.color):
            out.append((where + " border %s color" % side, "%s vs %s" % (mine["color"], theirs.color)))


def reason_of(what, detail, builtin):
    """The known reason of a difference, or None."""
    if what == "xf numFmt" and builtin:
        return "built-in ids resolve through the engine's own table of built-in codes"
    if what.endswith("font u") and detail.startswith("3 vs None"):
        return "a 'u' without 'val' is single by the format's default; openpyxl reads none"
    if what == "xf count" and detail.startswith("0 vs"):
        return "no styles part: kelmo reads empty lists, openpyxl makes a default format"
    return None


def compare_workbook(path, text, differences):
    try:
        wb = openpyxl.load_workbook(path)
    except Exception as e:  # openpyxl cannot open every corpus file
        return "openpyxl: %s" % type(e).__name__
    xfs, dxfs, names = parse_dump(text)
    styles = wb._cell_styles
    if len(xfs) != len(styles):
        differences.append(("xf count", "%d vs %d" % (len(xfs), len(styles))))
    custom = {164 + i: code for i, code in enumerate(wb._number_formats)}
    for index, (ours, theirs) in enumerate(zip(xfs, styles)):
        where = "xf"
        code = custom.get(theirs.numFmtId, BUILTIN_FORMATS.get(theirs.numFmtId))
        mine = ours["numFmt"]
        mine = None if mine == "none" else fields("c=" + mine)["c"]
        if code is not None and mine != code:
            builtin = theirs.numFmtId < 164 and theirs.numFmtId not in custom
            differences.append((where + " numFmt", "%r vs %r%s" % (mine, code, " (built-in)" if builtin else "")))
        if isinstance(ours["font"], dict) and ours["font"] and theirs.fontId < len(wb._fonts):
            compare_font(ours["font"], wb._fonts[theirs.fontId], differences, where)
        if isinstance(ours["fill"], dict) and ours["fill"] and theirs.fillId < len(wb._fills):
            compare_fill(ours["fill"], ours.get("gradient"), ours["stops"], wb._fills[theirs.fillId], differences,
                         where)
        if isinstance(ours["border"], dict) and theirs.borderId < len(wb._borders):
            compare_border(ours["border"], wb._borders[theirs.borderId], differences, where)
        alignment = wb._alignments[theirs.alignmentId]
        a = ours["alignment"]
        got = (HORIZONTAL[int(a["horizontal"])], VERTICAL[int(a["vertical"])], int(a["indent"]), int(a["wrap"]),
               int(a["rotation"]))
        want = (alignment.horizontal if alignment.horizontal != "general" else None,
                alignment.vertical if alignment.vertical != "bottom" else None, int(alignment.indent or 0),
                int(bool(alignment.wrap_text)), int(alignment.text_rotation or 0))
        if got != want:
            differences.append((where + " alignment", "%s vs %s" % (got, want)))
        protection = wb._protections[theirs.protectionId]
        p = ours["protection"]
        locked = True if p["locked"] == "-1" else p["locked"] == "1"
        hidden = False if p["hidden"] == "-1" else p["hidden"] == "1"
        if (locked, hidden) != (bool(protection.locked), bool(protection.hidden)):
            differences.append((where + " protection", "%s vs %s" % ((locked, hidden), protection)))
    theirs_dxfs = list(wb._differential_styles.styles)
    if len(dxfs) != len(theirs_dxfs):
        differences.append(("dxf count", "%d vs %d" % (len(dxfs), len(theirs_dxfs))))
    for ours, theirs in zip(dxfs, theirs_dxfs):
        if "font" in ours and theirs.font is not None:
            font = ours["font"]
            for key in ("b", "i"):
                if int(font["presence"], 16) & (1 if key == "b" else 2) and int(font[key]) != int(bool(getattr(theirs.font, key))):
                    differences.append(("dxf font " + key, "%s vs %s" % (font[key], getattr(theirs.font, key))))
            if not same_color(font["color"], theirs.font.color):
                differences.append(("dxf font color", "%s vs %s" % (font["color"], theirs.font.color)))
        if "fill" in ours and theirs.fill is not None and theirs.fill.tagname == "patternFill":
            fill = ours["fill"]
            if int(fill["presence"], 16) & 0x2 and not same_color(fill["bg"], theirs.fill.bgColor):
                differences.append(("dxf fill bg", "%s vs %s" % (fill["bg"], theirs.fill.bgColor)))
        if "border" in ours and theirs.border is not None and ours["border"]:
            compare_border(ours["border"], theirs.border, differences, "dxf")
    named = [s.name for s in wb._named_styles]
    if [n for n in names if n is not None and n not in named]:
        differences.append(("named styles", "%s vs %s" % (names, named)))
    return None


def main():
    kelmo = kc.kelmo()
    corpus = kc.corpus()
    paths = []
    with open(os.path.join(corpus, "MANIFEST.tsv"), newline="") as f:
        for row in csv.DictReader(f, delimiter="\t"):
            if row["format"] == "xlsx" and row["encrypted"] == "no" and "fuzz" not in row["notes"].lower():
                paths.append(os.path.join(corpus, row["path"]))
    results = kc.batch(kelmo, [["dump", p, "styles"] for p in paths])
    failures, skipped, compared, reasons = [], collections.Counter(), 0, collections.Counter()
    for path, result in zip(paths, results):
        name = os.path.relpath(path, corpus)
        # An empty archive holds no document: it is refused as one.
        if result.returncode != 0 and (b"not a readable package" in result.stderr
                                       or b"not a document" in result.stderr):
            reasons["the package itself does not open (no styles read)"] += 1
            continue
        if result.returncode != 0:
            failures.append("%s: kelmo dump styles failed: %s" % (name, result.stderr.decode(errors="replace")))
            continue
        differences = []
        skip = compare_workbook(path, result.stdout.decode("utf-8", errors="replace"), differences)
        if skip:
            skipped[skip] += 1
            continue
        compared += 1
        for what, detail in differences:
            reason = reason_of(what, detail, detail.endswith("(built-in)"))
            if reason:
                reasons[reason] += 1
            else:
                failures.append("%s: %s: %s" % (name, what, detail))
    print("compared %d workbooks, %d read by kelmo only (%s)" % (compared, sum(skipped.values()), dict(skipped)))
    for reason, count in sorted(reasons.items()):
        print("known difference (%d): %s" % (count, reason))
    for line in failures[:60]:
        print("DIFF " + line)
    if failures:
        print("%d differences" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
