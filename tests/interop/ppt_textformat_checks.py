"""Each text block's direct formatting, from the style runs `kelmo dump
FILE records` lists under its StyleTextPropAtom, against LibreOffice's PPTX
conversion of the same decks (made once by ppt_officeart_libreoffice.py and
shared). A block is matched to a text body of LibreOffice's slides by its
whole text (paragraphs joined by carriage returns, a line break read as a
vertical tab); among several bodies of that text the closest is taken. For
each character a character run's own exception formats, LibreOffice's run
holding it must have the same bold, italic and size (b, i, sz = size x 100)
and, for an RGB colour, the same srgbClr; each paragraph a paragraph run
with an alignment covers must have LibreOffice's algn, and the run's level
LibreOffice's lvl. Blocks holding a field are left out (LibreOffice
writes the field's value). Paragraph marks and line breaks are not compared. Prints
the counts and every difference; a difference fails the check."""
import collections
import os
import zipfile

import kelmo_check as kc
import ppt_slide_text as st
import pptx_text_lxml as px

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
ALIGN = {0: ("l", None), 1: ("ctr",), 2: ("r",), 3: ("just",), 4: ("dist",)}
TEXT_ATOMS = ("TextCharsAtom", "TextBytesAtom")


class Block:
    def __init__(self, text):
        self.text = text
        self.pf = []  # (start, count, {field: value})
        self.cf = []
        self.field = False


def run_line(line):
    words = line.split(" ")
    fields = dict(w.split("=", 1) for w in words[3:] if "=" in w)
    return int(words[1]), int(words[2]), fields


def blocks(lines):
    """Every style atom's block: its text (the text atom read before it)
    and its runs."""
    out, text, current, last = [], None, None, None
    for line in lines:
        if line.startswith(("pf ", "cf ")):
            if current is not None:
                (current.pf if line.startswith("pf ") else current.cf).append(run_line(line))
            continue
        if not line.startswith("  "):
            current = None
            continue
        f = line.strip().split("\t")
        cls = f[5] if len(f) > 5 else ""
        current = None
        if cls == "TextHeaderAtom":
            text = last = None
        elif cls in TEXT_ATOMS and len(f) > 6 and f[6].startswith('"'):
            text = st.unquote(f[6])
            last = None
        elif cls == "StyleTextPropAtom" and text is not None:
            current = last = Block(text)
            out.append(current)
        elif cls == st.META and last is not None:
            # A field's placeholder character: LibreOffice writes the field's value.
            last.field = True
    return out


def body_chars(body):
    """A text body's characters, each with its run properties (None for a
    paragraph mark), and each paragraph's properties, as (text, chars, pPrs)."""
    chars, ppr = [], []
    paragraphs = body.findall(px.q(A, "p"))
    for n, p in enumerate(paragraphs):
        ppr.append(p.find(px.q(A, "pPr")))
        for c in p:
            if c.tag in (px.q(A, "r"), px.q(A, "fld")):
                t = c.find(px.q(A, "t"))
                rpr = c.find(px.q(A, "rPr"))
                chars.extend((ch, rpr) for ch in (t.text or "") if t is not None)
            elif c.tag == px.q(A, "br"):
                chars.append(("\v", None))
        if n + 1 < len(paragraphs):
            chars.append(("\r", None))
    return "".join(ch for ch, _ in chars), chars, ppr


def lo_bodies(path):
    """{text: [(chars, pPrs)]} over every text body of the slides."""
    out = collections.defaultdict(list)
    with zipfile.ZipFile(path) as zf:
        for _, part in px.slide_list(zf):
            if part is None:
                continue
            for body in px.parse(zf, part).iter(px.q(P, "txBody"), px.q(A, "txBody")):
                text, chars, ppr = body_chars(body)
                out[text].append((chars, ppr))
    return out


def lo_flag(rpr, name):
    return rpr is not None and rpr.get(name) in ("1", "true")


def lo_color(rpr):
    fill = rpr.find(px.q(A, "solidFill")) if rpr is not None else None
    clr = fill.find(px.q(A, "srgbClr")) if fill is not None else None
    return clr.get("val").upper() if clr is not None else None


def compare(block, chars, ppr, tally):
    """Differences of one block against one LibreOffice body, counted into
    tally (field: [compared, differing]) and returned as lines."""
    diffs = []
    text = block.text
    for start, count, fields in block.cf:
        for at in range(start, min(start + count, len(text))):
            if text[at] in "\r\v":
                continue
            rpr = chars[at][1]
            for name, attr in (("bold", "b"), ("italic", "i")):
                if name in fields:
                    tally[name][0] += 1
                    if (fields[name] == "1") != lo_flag(rpr, attr):
                        tally[name][1] += 1
                        diffs.append("char %d %s=%s, LibreOffice %s=%r" % (
                            at, name, fields[name], attr, rpr.get(attr) if rpr is not None else None))
            if "size" in fields:
                tally["size"][0] += 1
                theirs = rpr.get("sz") if rpr is not None else None
                if theirs != str(int(fields["size"]) * 100):
                    tally["size"][1] += 1
                    diffs.append("char %d size=%s, LibreOffice sz=%r" % (at, fields["size"], theirs))
            if fields.get("color", "").startswith("#"):
                tally["color"][0] += 1
                if lo_color(rpr) != fields["color"][1:]:
                    tally["color"][1] += 1
                    diffs.append("char %d color=%s, LibreOffice %r" % (at, fields["color"], lo_color(rpr)))
    starts = [0] + [i + 1 for i, ch in enumerate(text) if ch == "\r"]
    for start, count, fields in block.pf:
        covered = [n for n, s in enumerate(starts) if start <= s < start + count]
        for n in covered:
            if n >= len(ppr):
                continue
            p = ppr[n]
            if "align" in fields:
                tally["align"][0] += 1
                ours = ALIGN.get(int(fields["align"]), ("l", None))
                theirs = p.get("algn") if p is not None else None
                if theirs not in ours:
                    tally["align"][1] += 1
                    diffs.append("paragraph %d align=%s, LibreOffice algn=%r" % (n, fields["align"], theirs))
            for name, attr in (("leftMargin", "marL"), ("indent", "indent")):
                if name in fields:
                    # Master units, 576 to the inch; EMU, 914400.
                    tally[name][0] += 1
                    want = round(int(fields[name]) * 1587.5)
                    theirs = p.get(attr, "0") if p is not None else "0"
                    if abs(int(theirs) - want) > 1:
                        tally[name][1] += 1
                        diffs.append("paragraph %d %s=%s, LibreOffice %s=%r" % (n, name, fields[name], attr, theirs))
            tally["level"][0] += 1
            theirs = int(p.get("lvl", "0")) if p is not None else 0
            if theirs != int(fields["level"]):
                tally["level"][1] += 1
                diffs.append("paragraph %d level=%s, LibreOffice lvl=%d" % (n, fields["level"], theirs))
    return diffs


def check(kelmo, files, converted, dumps=None):
    """Prints the counts and every difference; returns the number of
    faults. dumps holds `kelmo dump FILE records` results already run."""
    faults = kc.Faults()
    decks = [path for path in files if os.path.abspath(path) in converted]
    dumps = dumps if dumps is not None else {}
    missing = [path for path in decks if path not in dumps]
    dumps.update(zip(missing, kc.batch(kelmo, [["dump", path, "records"] for path in missing])))
    tally = collections.defaultdict(lambda: [0, 0])
    matched = total = read = 0
    for path in decks:
        result = dumps[path]
        if result.returncode != 0:
            continue
        read += 1
        name = os.path.basename(path)
        theirs = lo_bodies(converted[os.path.abspath(path)])
        for block in blocks(kc.lines(result.stdout)):
            if block.field:
                continue
            total += 1
            candidates = theirs.get(block.text.rstrip("\r"))
            if not candidates:
                continue
            matched += 1
            best = None
            for chars, ppr in candidates:
                local = collections.defaultdict(lambda: [0, 0])
                diffs = compare(block, chars, ppr, local)
                if best is None or len(diffs) < len(best[0]):
                    best = (diffs, local)
            for field, (n, bad) in best[1].items():
                tally[field][0] += n
                tally[field][1] += bad
            for line in best[0]:
                faults.bad("%s block %r: %s" % (name, block.text[:30], line))
    print("text formatting: %d decks read, %d of %d blocks matched to LibreOffice's text" % (read, matched, total))
    for field in ("bold", "italic", "size", "color", "align", "level", "leftMargin", "indent"):
        n, bad = tally[field]
        print("text formatting: %s %d of %d equal" % (field, n - bad, n))
    faults.check(matched > 0, "no text block matched")
    return faults.count
