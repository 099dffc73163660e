# kelmo-check
"""Plain-text formatting reaches DOCX: seeded scripts of format, paragraph,
list, indent and outdent over the corpus's UTF-8 text and Debian's licence
texts run through `kelmo edit FILE -o OUT.docx --dump tree`. python-docx
reads every character's run with the bold, italic, underline, size, colour
and highlight of the block `dump tree` shows it in, and every paragraph's
alignment, space before and after (view units of 18 twips), line spacing
(240ths as a multiple) and w:numPr, present exactly on list paragraphs with
the level less one as w:ilvl. Prints the scripts passed over those run."""

import kelmo_check as kc
import glob
import os
import random
import re

kelmo, work = kc.kelmo(), kc.scratch_dir()
kc.need_modules("docx")
import docx  # noqa: E402
from docx.oxml.ns import qn  # noqa: E402

SCRIPTS = 3
# The highlight colours DOCX names, as RRGGBB.
HIGHLIGHTS = {"FFFF00": "YELLOW", "00FF00": "BRIGHT_GREEN", "00FFFF": "TURQUOISE", "FF00FF": "PINK",
              "0000FF": "BLUE", "FF0000": "RED", "000080": "DARK_BLUE", "008080": "TEAL", "008000": "GREEN",
              "800080": "VIOLET", "800000": "DARK_RED", "808000": "DARK_YELLOW", "808080": "GRAY_50",
              "C0C0C0": "GRAY_25", "000000": "BLACK"}
SIZES = ["8", "9", "10.5", "12", "14", "18", "24"]
LINE_END = re.compile(r"\r\n|\n\r|\r|\n")


def sources():
    out = []
    corpus = kc.corpus_dir()
    if corpus:
        path = os.path.join(corpus, "generated", "gen-text-utf8.txt")
        if os.path.isfile(path):
            out.append(path)
    out += sorted(p for p in glob.glob("/usr/share/common-licenses/*") if os.path.isfile(p))[::3]
    return out


def paragraph_lengths(text):
    """Each paragraph's UTF-16 length, and the offsets inside a pair."""
    pieces = LINE_END.split(text)
    if len(pieces) > 1 and pieces[-1] == "":
        pieces.pop()
    inside = []
    for piece in pieces:
        at, offsets = 0, set()
        for c in piece:
            at += 2 if ord(c) > 0xFFFF else 1
            if ord(c) > 0xFFFF:
                offsets.add(at - 1)
        inside.append(offsets)
    return [len(p.encode("utf-16-le")) // 2 for p in pieces], inside


def end_of(lengths, p, off, length):
    for _ in range(length):
        if off < lengths[p]:
            off += 1
        else:
            p, off = p + 1, 0
    return p, off


def script(shape, rng):
    lengths, inside = shape
    ops = []
    for _ in range(rng.randint(4, 9)):
        p = rng.randrange(len(lengths))
        off = rng.randint(0, lengths[p])
        # A place inside a character's surrogate pair is none a caret takes.
        if off in inside[p]:
            off -= 1
        # The steps left from there: characters and joins.
        room = lengths[p] - off + sum(lengths[p + 1:]) + len(lengths) - 1 - p
        length = min(room, rng.choice([0, rng.randint(1, 30), rng.randint(1, 400)]))
        q, qoff = end_of(lengths, p, off, length)
        if qoff in inside[q]:
            length -= 1
        place = "%d:%d %d" % (p, off, length)
        kind = rng.choice(["format", "format", "paragraph", "list", "indent", "outdent"])
        if kind == "format":
            keys = rng.sample(["bold", "italic", "underline", "size", "color", "highlight", "font"], rng.randint(1, 3))
            values = []
            for key in keys:
                if key in ("bold", "italic", "underline"):
                    values.append("%s=%d" % (key, rng.randint(0, 1)))
                elif key == "size":
                    values.append("size=" + rng.choice(SIZES))
                elif key == "color":
                    values.append("color=%06X" % rng.randrange(1 << 24))
                elif key == "highlight":
                    values.append("highlight=" + rng.choice(sorted(HIGHLIGHTS)))
                else:
                    values.append("font=Helvetica")
            ops.append("format %s %s" % (place, " ".join(values)))
        elif kind == "paragraph":
            keys = rng.sample(["align", "line", "before", "after"], rng.randint(1, 2))
            values = []
            for key in keys:
                if key == "align":
                    values.append("align=" + rng.choice(["left", "center", "right", "justify"]))
                elif key == "line":
                    values.append("line=" + rng.choice(["1", "1.15", "1.5", "2"]))
                else:
                    values.append("%s=%s" % (key, rng.choice(["0", "6pt", "12pt", "0.25", "0.5"])))
            ops.append("paragraph %s %s" % (place, " ".join(values)))
        elif kind == "list":
            ops.append("list %s %s" % (place, rng.choice(["bullet", "number", "none"])))
        else:
            ops.append("%s %s" % (kind, place))
    return ops


def unquote(word):
    out, i = [], 1
    simple = {'"': '"', "\\": "\\", "a": "\a", "b": "\b", "t": "\t", "n": "\n", "v": "\v", "f": "\f", "r": "\r"}
    while i < len(word) - 1:
        c = word[i]
        if c == "\\":
            nxt = word[i + 1]
            if nxt in simple:
                out.append(simple[nxt])
                i += 2
                continue
            out.append(chr(int(word[i + 1:i + 4], 8)))
            i += 4
            continue
        out.append(c)
        i += 1
    return "".join(out)


TEXT_LINE = re.compile(r'^ *text style=(\(default\) )?([b-])([i-])([u-]) (\S+)pt font=(-?\d+) family="[^"]*" face="[^"]*" color=([0-9A-F]{8}) '
                       r'back=([0-9A-F]{8}) mask=-?\d+ (".*")$')
PARA_LINE = re.compile(r"^  paragraph margins=(-?\d+),(-?\d+),(-?\d+),(-?\d+) width=-?\d+ alignment=(\d+) "
                       r"bullet=(\d) number=(-?\d+) level=(\d+) spacing=(\d+)(/240|pt)")


def tree_paragraphs(dump):
    """[(fields, [(text, style)])] of the root's paragraphs."""
    out = []
    for line in dump.splitlines():
        m = PARA_LINE.match(line)
        if m:
            out.append((m.groups(), []))
            continue
        m = TEXT_LINE.match(line)
        if m and out:
            bold, italic, underline = m.group(2) == "b", m.group(3) == "i", m.group(4) == "u"
            style = (bold, italic, underline, float(m.group(5)), m.group(7)[:6],
                     m.group(8)[:6] if m.group(8)[6:] != "00" else None)
            out[-1][1].append((unquote(m.group(9)), style))
    return out


def run_style(run):
    font = run.font
    rpr = run._r.rPr
    highlight = rpr.find(qn("w:highlight")) if rpr is not None else None
    return (bool(run.bold), bool(run.italic), bool(run.underline), font.size.pt if font.size else None,
            str(font.color.rgb) if font.color and font.color.rgb is not None else None,
            highlight.get(qn("w:val")) if highlight is not None else None)


HIGHLIGHT_VALUES = {"FFFF00": "yellow", "00FF00": "green", "00FFFF": "cyan", "FF00FF": "magenta", "0000FF": "blue",
                    "FF0000": "red", "000080": "darkBlue", "008080": "darkCyan", "008000": "darkGreen",
                    "800080": "darkMagenta", "800000": "darkRed", "808000": "darkYellow", "808080": "darkGray",
                    "C0C0C0": "lightGray", "000000": "black"}
ALIGN = {0: None, 1: "center", 2: "right", 3: "both"}


def compare(dump, path):
    expected = tree_paragraphs(dump)
    got = docx.Document(path).paragraphs
    if len(got) != len(expected):
        return "%d paragraphs in DOCX, %d in the tree" % (len(got), len(expected))
    for k, ((fields, blocks), para) in enumerate(zip(expected, got)):
        left, top, right, bottom, alignment, bullet, number, level, spacing, unit = fields
        # The conversion leaves out C0 controls but the tab (a form feed
        # is a page break).
        chars = [(c, style) for text, style in blocks for c in text if c == "\t" or ord(c) >= 0x20]
        shown = [(c, run_style(run)) for run in para.runs for c in run.text if c == "\t" or ord(c) >= 0x20]
        if "".join(c for c, _ in shown) != "".join(c for c, _ in chars):
            return "paragraph %d: text differs" % k
        for at, ((c, want), (_, have)) in enumerate(zip(chars, shown)):
            bold, italic, underline, size, color, back = want
            wanted = (bold, italic, underline, size, color, HIGHLIGHT_VALUES.get(back) if back else None)
            if have != wanted:
                return "paragraph %d character %d: run %s, block %s" % (k, at, have, wanted)
        ppr = para._p.pPr
        jc = ppr.find(qn("w:jc")) if ppr is not None else None
        got_align = jc.get(qn("w:val")) if jc is not None else None
        if got_align == "left":
            got_align = None
        if got_align != ALIGN[int(alignment)]:
            return "paragraph %d: alignment %s, not %s" % (k, got_align, ALIGN[int(alignment)])
        fmt = para.paragraph_format
        for name, units in (("before", top), ("after", bottom)):
            value = getattr(fmt, "space_" + name)
            twips = round(value.twips) if value is not None else 0
            if twips != int(units) * 18:
                return "paragraph %d: space %s %d twips, not %d" % (k, name, twips, int(units) * 18)
        if unit == "/240" and abs((fmt.line_spacing or 1.0) - int(spacing) / 240.0) > 1e-6:
            return "paragraph %d: line spacing %s, not %s" % (k, fmt.line_spacing, int(spacing) / 240.0)
        num = ppr.find(qn("w:numPr")) if ppr is not None else None
        if (num is not None) != (bullet == "1"):
            return "paragraph %d: numPr %s on a paragraph %s" % (k, "present" if num is not None else "absent",
                                                                 "of a list" if bullet == "1" else "of no list")
        if num is not None:
            ilvl = int(num.find(qn("w:ilvl")).get(qn("w:val")))
            if ilvl != max(int(level) - 1, 0):
                return "paragraph %d: ilvl %d, level %s" % (k, ilvl, level)
    return None


files = sources()
if not files:
    kc.skip("neither the corpus nor Debian's licence texts are here")
cases, jobs = [], []
for path in files:
    # The first 80 paragraphs: enough real text, little to convert.
    text = "\n".join(LINE_END.split(open(path, "rb").read().decode("utf-8-sig"))[:80]) + "\n"
    name = re.sub(r"[^A-Za-z0-9]+", "_", path)[-40:] + ".txt"
    local = os.path.join(work, name)
    with open(local, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    lengths = paragraph_lengths(text)
    for seed in range(SCRIPTS):
        rng = random.Random("%s/%d" % (name, seed))
        out = os.path.join(work, "%s.%d.docx" % (name, seed))
        args = ["edit", local, "-o", out, "--dump", "tree"]
        for op in script(lengths, rng):
            args += ["-e", op]
        cases.append((name, seed, out))
        jobs.append(args)
# Values no style or paragraph holds are refused with the operation named;
# a margin past 32 bits is held at the largest.
hostile = [("format 0:0 3 size=nan", 1), ("format 0:0 3 size=-1", 1), ("format 0:0 3 size=1e300", 1),
           ("paragraph 0:0 0 line=1e10", 1), ("paragraph 0:0 0 before=1e9", 0)]
for op, _ in hostile:
    jobs.append(["edit", local, "--dump", "tree", "-e", op])
results = kc.batch(kelmo, jobs)
faults = kc.Faults(limit=30)
for (op, status), result in zip(hostile, results[len(cases):]):
    faults.check(result.returncode == status, "%s: status %d, not %d" % (op, result.returncode, status))
    if status:
        faults.check(b"operation 1" in result.stderr, "%s: the refusal names no operation" % op)
    else:
        faults.check(b"margins=0,2147483647," in result.stdout, "%s: the margin is not held at 2^31 - 1" % op)
passed = 0
for (name, seed, out), result in zip(cases, results):
    if result.returncode != 0:
        reason = "kelmo edit failed: " + result.stderr.decode(errors="replace")[-300:]
    else:
        reason = compare(result.stdout.decode("utf-8"), out)
    if reason:
        faults.bad("%s seed %d: %s" % (name, seed, reason))
    else:
        passed += 1
print("%d of %d scripts passed" % (passed, len(cases)))
faults.finish(len(cases) + len(hostile), "scripts")
