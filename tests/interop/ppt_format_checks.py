"""The formatting the presentation model resolves for each PPT run (the
`run` lines of `kelmo dump FILE shapes`: size, bold, italic, colour, font)
against LibreOffice's PPTX conversion of the same deck (made once by
ppt_officeart_libreoffice.py and shared), which writes the outcome of its
own inheritance on nearly every run. Paragraphs are matched by their text
on the same slide (LibreOffice's a:br read as a vertical tab); paragraphs
holding a field's character ("*") are left out. For each character of a
matched paragraph each attribute LibreOffice states is compared, and the
paragraph's alignment, level and bullet (where LibreOffice states one). Prints
per attribute the characters compared and differing, and each kind of
difference with a deck showing it; one whose cause is not LibreOffice's
own reading (hyperlink colours, face substitutions, symbol fonts, an
undefined colour index) fails.

check_backgrounds: each slide's background (the `background` line of the
same dump) against the p:bg LibreOffice writes on the slide, its layout or
its master."""
import collections
import os
import re
import zipfile

import kelmo_check as kc
import ppt_slide_text as st
import pptx_text_lxml as px

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
ATTRIBUTES = ("size", "bold", "italic", "color", "font")
PARAGRAPH_ATTRIBUTES = ("align", "level", "bullet")
# Faces LibreOffice replaces on import.
SUBSTITUTED = {("Helvetica", "Arial"), ("Times", "Times New Roman")}
# A colour index of 0xFF (none defined) reads as black here, white there.
UNDEFINED_COLOR = {"41246-1.ppt"}


def cause(name, ch, attribute, mine, lo):
    """Why LibreOffice's reading differs, when the reason is its own; None
    for a difference that is a fault here."""
    if attribute == "color" and lo.get("link"):
        return "LibreOffice colours hyperlink text with its scheme's hyperlink colour"
    if attribute == "font" and (mine.get("font"), lo.get("font")) in SUBSTITUTED:
        return "LibreOffice substitutes the face"
    if attribute == "font" and lo.get("font") == "Symbol" and 0xF000 <= ord(ch) <= 0xF0FF:
        return "LibreOffice shows symbol characters in the run's symbol font"
    if attribute == "color" and name in UNDEFINED_COLOR and lo.get("color") == "FFFFFF":
        return "a colour index of 0xFF, none defined: black here, white in LibreOffice"
    return None
RUN = re.compile(r'^\s*run ("(?:[^"\\]|\\.)*")(.*)$')
FIELD = re.compile(r'(\w+)=("(?:[^"\\]|\\.)*"|\S+)')


# The model's alignments as DrawingML names them; an unset one reads left.
ALIGNMENTS = {None: "l", "0": "l", "1": "ctr", "2": "r", "3": "just", "4": "dist"}


class Paragraph(list):
    """A paragraph's characters, each (char, {attribute: value}), with the
    paragraph's own attributes."""

    def __init__(self, attrs):
        super().__init__()
        self.attrs = attrs


def our_paragraphs(dump):
    """{slide number: [[(char, {attribute: value})]]} from the dump."""
    out, slide, current = {}, None, None
    for line in dump.split("\n"):
        if line.startswith("# "):
            words = line.split()
            slide = out.setdefault(int(words[2]), []) if len(words) > 2 and words[1] == "slide" else None
            current = None
            continue
        if slide is None:
            continue
        stripped = line.strip()
        if stripped == "para" or stripped.startswith("para "):
            fields = dict(w.split("=", 1) for w in stripped.split()[1:] if "=" in w)
            current = Paragraph({"align": ALIGNMENTS.get(fields.get("algn")), "level": int(fields.get("lvl", "0")),
                                 "bullet": "list" in fields})
            slide.append(current)
            continue
        m = RUN.match(line)
        if not m or current is None:
            continue
        fields = {k: v for k, v in FIELD.findall(m.group(2))}
        attrs = {}
        if "sz" in fields:
            attrs["size"] = round(float(fields["sz"]), 2)
        if "b" in fields:
            attrs["bold"] = fields["b"] == "1"
        if "i" in fields:
            attrs["italic"] = fields["i"] == "1"
        if "color" in fields:
            attrs["color"] = fields["color"].upper()
        if "font" in fields and fields["font"].startswith('"'):
            attrs["font"] = st.unquote(fields["font"])
        current.extend((ch, attrs) for ch in st.unquote(m.group(1)))
    return out


def lo_attributes(rpr):
    attrs = {}
    if rpr is None:
        return attrs
    if rpr.get("sz"):
        attrs["size"] = round(int(rpr.get("sz")) / 100.0, 2)
    if rpr.get("b") is not None:
        attrs["bold"] = rpr.get("b") in ("1", "true")
    attrs["italic"] = rpr.get("i") in ("1", "true")
    fill = rpr.find(px.q(A, "solidFill"))
    clr = fill.find(px.q(A, "srgbClr")) if fill is not None else None
    if clr is not None:
        attrs["color"] = clr.get("val").upper()
    latin = rpr.find(px.q(A, "latin"))
    if latin is not None and latin.get("typeface"):
        attrs["font"] = latin.get("typeface")
    attrs["link"] = rpr.find(px.q(A, "hlinkClick")) is not None
    return attrs


def lo_bullet(ppr):
    """True for a bullet or number LibreOffice writes, False for buNone,
    None when it leaves the paragraph to its list style."""
    if ppr is None:
        return None
    if any(ppr.find(px.q(A, tag)) is not None for tag in ("buChar", "buAutoNum", "buBlip")):
        return True
    return False if ppr.find(px.q(A, "buNone")) is not None else None


def lo_paragraphs(path):
    """Per slide of p:sldIdLst: [[(char, {attribute: value})]]."""
    slides = []
    with zipfile.ZipFile(path) as zf:
        for _, part in px.slide_list(zf):
            paragraphs = []
            if part is not None:
                for p in px.parse(zf, part).iter(px.q(A, "p")):
                    ppr = p.find(px.q(A, "pPr"))
                    chars = Paragraph({"align": ppr.get("algn", "l") if ppr is not None else "l",
                                       "level": int(ppr.get("lvl", "0")) if ppr is not None else 0,
                                       "bullet": lo_bullet(ppr)})
                    field = False
                    for c in p:
                        if c.tag in (px.q(A, "r"), px.q(A, "fld")):
                            field = field or c.tag == px.q(A, "fld")
                            t = c.find(px.q(A, "t"))
                            attrs = lo_attributes(c.find(px.q(A, "rPr")))
                            chars.extend((ch, attrs) for ch in (t.text or "") if t is not None)
                        elif c.tag == px.q(A, "br"):
                            chars.append(("\v", {}))
                    if chars and not field:
                        paragraphs.append(chars)
            slides.append(paragraphs)
    return slides


def text_of(chars):
    return "".join(ch for ch, _ in chars)


def check(decks, converted, dumps):
    """dumps: {path: `kelmo dump FILE shapes` result}. Prints the tally and
    the commonest differences; returns the number of faults (none matched)."""
    faults = kc.Faults()
    tally = {a: [0, 0] for a in ATTRIBUTES + PARAGRAPH_ATTRIBUTES}
    causes = collections.Counter()
    example = {}
    matched = total = 0
    for path in decks:
        result = dumps.get(path)
        pptx = converted.get(os.path.abspath(path))
        if result is None or result.returncode != 0 or not pptx:
            continue
        name = os.path.basename(path)
        ours = our_paragraphs(result.stdout.decode("utf-8", "replace"))
        theirs = lo_paragraphs(pptx)
        for n, paragraphs in sorted(ours.items()):
            if n - 1 >= len(theirs):
                continue
            pool = collections.defaultdict(list)
            for chars in theirs[n - 1]:
                pool[text_of(chars)].append(chars)
            for chars in paragraphs:
                text = text_of(chars)
                if not text.strip() or "*" in text:
                    continue
                total += 1
                if not pool.get(text):
                    continue
                matched += 1
                other = pool[text].pop(0)
                for attribute in PARAGRAPH_ATTRIBUTES:
                    if other.attrs[attribute] is None:
                        continue
                    tally[attribute][0] += 1
                    if chars.attrs[attribute] != other.attrs[attribute]:
                        tally[attribute][1] += 1
                        key = (attribute, chars.attrs[attribute], other.attrs[attribute], None)
                        causes[key] += 1
                        example.setdefault(key, "%s slide %d %r" % (name, n, text[:24]))
                for (ch, mine), (_, lo) in zip(chars, other):
                    if ch in "\v\t ":
                        continue
                    for attribute in ATTRIBUTES:
                        if attribute not in lo:
                            continue
                        tally[attribute][0] += 1
                        if mine.get(attribute) != lo[attribute]:
                            tally[attribute][1] += 1
                            why = cause(name, ch, attribute, mine, lo)
                            key = (attribute, mine.get(attribute), lo[attribute], why)
                            causes[key] += 1
                            example.setdefault(key, "%s slide %d %r" % (name, n, text[:24]))
    print("run formatting: %d of %d paragraphs matched to LibreOffice's by text" % (matched, total))
    for attribute in ATTRIBUTES:
        n, bad = tally[attribute]
        print("run formatting: %s: %d characters compared, %d differ" % (attribute, n, bad))
    for attribute in PARAGRAPH_ATTRIBUTES:
        n, bad = tally[attribute]
        print("paragraph formatting: %s: %d paragraphs compared, %d differ" % (attribute, n, bad))
    for key, count in causes.most_common():
        attribute, mine, lo, why = key
        line = "%s kelmo %r, LibreOffice %r: %d characters (e.g. %s)" % (attribute, mine, lo, count, example[key])
        if why:
            print("run formatting differs: %s (%s)" % (line, why))
        else:
            faults.bad("run formatting differs: " + line)
    faults.check(matched > 0, "no paragraph matched")
    return faults.count


def our_backgrounds(dump):
    """{slide number: the background line's fill (solid:RRGGBB, gradient
    with its stops, picture, none) or None}."""
    out, slide = {}, None
    for line in dump.split("\n"):
        if line.startswith("# "):
            words = line.split()
            slide = int(words[2]) if len(words) > 2 and words[1] == "slide" else None
            if slide is not None:
                out[slide] = None
        elif slide is not None and line.startswith("background "):
            fields = dict(w.split("=", 1) for w in line.split()[1:] if "=" in w)
            kind = fields.get("fill", "")
            if kind == "gradient":
                kind += ":" + fields.get("stops", "")
            out[slide] = kind
    return out


def lo_fill(bg):
    """The fill of a p:bg as our_backgrounds names it; None without one."""
    pr = bg.find(px.q(P, "bgPr")) if bg is not None else None
    if pr is None:
        return None
    solid = pr.find(px.q(A, "solidFill"))
    if solid is not None:
        clr = solid.find(px.q(A, "srgbClr"))
        return "solid:" + clr.get("val").upper() if clr is not None else "solid"
    grad = pr.find(px.q(A, "gradFill"))
    if grad is not None:
        stops = [g.find(px.q(A, "srgbClr")) for g in grad.iter(px.q(A, "gs"))]
        return "gradient:" + ",".join(s.get("val").upper() for s in stops if s is not None)
    if pr.find(px.q(A, "blipFill")) is not None:
        return "picture"
    if pr.find(px.q(A, "noFill")) is not None:
        return "none"
    return "other"


def lo_backgrounds(path):
    """Per slide of p:sldIdLst: the fill of the first p:bg up its layout and
    master, or None."""
    out = []
    with zipfile.ZipFile(path) as zf:
        for _, part in px.slide_list(zf):
            fill, seen = None, 0
            while part is not None and fill is None and seen < 3:
                seen += 1
                fill = lo_fill(px.parse(zf, part).find("./{%s}cSld/{%s}bg" % (P, P)))
                parents = [p for kind, p in px.rels(zf, part).values()
                           if kind.endswith(("/slideLayout", "/slideMaster"))]
                part = parents[0] if parents else None
            out.append(fill)
    return out


def check_backgrounds(decks, converted, dumps):
    """Each slide's background in `dump shapes` against LibreOffice's (its
    slide's, layout's or master's p:bg). Gradients compare their end
    colours. Prints the rate and each difference."""
    faults = kc.Faults()
    same = compared = 0
    differences = collections.Counter()
    for path in decks:
        result = dumps.get(path)
        pptx = converted.get(os.path.abspath(path))
        if result is None or result.returncode != 0 or not pptx:
            continue
        ours = our_backgrounds(result.stdout.decode("utf-8", "replace"))
        theirs = lo_backgrounds(pptx)
        for n, fill in sorted(ours.items()):
            if n - 1 >= len(theirs):
                continue
            lo = theirs[n - 1]
            compared += 1
            a, b = fill or "", lo or ""
            if a.startswith("gradient:") and b.startswith("gradient:"):
                a, b = a.split(",")[0] + a.split(",")[-1], b.split(",")[0] + b.split(",")[-1]
            if a == b:
                same += 1
            else:
                differences["%s: kelmo %s, LibreOffice %s" % (os.path.basename(path), fill, lo)] += 1
    print("slide backgrounds equal to LibreOffice's: %d of %d" % (same, compared))
    for line, count in sorted(differences.items()):
        faults.bad("background differs: %s (%d slides)" % (line, count))
    faults.check(compared > 0, "no slide background compared")
    return faults.count
