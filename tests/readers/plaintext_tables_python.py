# kelmo-check
"""Every table python-docx reads in the corpus DOCX files, nested ones where
their cell holds them, rebuilt in a new plain-text document by one
`kelmo edit --new txt --script` written here from python-docx's reading: a
`table` of its columns and rows, each grid cell's text (a spanned cell's
repeated, paragraphs joined) typed at tT.rR.cC:0:0, and `shade` for every
w:tc whose w:shd/@w:fill is a colour. Then
(a) `--dump tree` holds the same texts and fills;
(b) -o OUT.txt decodes (latin-1, or UTF-16 after FF FE; `file -i` agreeing)
    to the grid: a cell's paragraphs joined by CR LF, U+0007 after each cell,
    CR LF after each row;
(c) -o OUT.docx reads back in python-docx to the same texts and in lxml to
    the same fills;
(d) a copy from the first cell to past the table, read by a reader of the
    object list's records written here, holds the same rows, texts and
    colours, and pasted into another new document dumps the same table.
Tables are counted per check; each failure names its file, table and why."""

import kelmo_check as kc
import os
import re
import struct
import subprocess
import zipfile

kc.need_modules("docx", "lxml")
import docx  # noqa: E402
from lxml import etree  # noqa: E402

kelmo, corpus, work = kc.kelmo(), kc.corpus(), kc.scratch_dir()
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
HEX = re.compile(r"^[0-9A-Fa-f]{6}$")
MAX_COLUMNS, MAX_ROWS = 63, 32767


def w(local):
    return "{%s}%s" % (W, local)


def fill_of(tc):
    shd = tc.find("%s/%s" % (w("tcPr"), w("shd")))
    value = shd.get(w("fill")) if shd is not None else None
    return value.upper() if value and HEX.match(value) else None


class Source:
    """One python-docx table: its grid texts, fills and nested tables."""

    def __init__(self, table):
        self.rows = [[c.text for c in r.cells] for r in table.rows]
        self.fills = [[fill_of(c._tc) for c in r.cells] for r in table.rows]
        self.columns = max([len(r) for r in self.rows] + [1])
        self.nested = []  # (row, column, Source)
        for r, row in enumerate(table.rows):
            seen = set()
            for c, cell in enumerate(row.cells):
                if id(cell._tc) in seen:
                    continue
                seen.add(id(cell._tc))
                for inner in cell.tables:
                    self.nested.append((r, c, Source(inner)))

    def grid(self):
        return [row + [""] * (self.columns - len(row)) for row in self.rows]

    def fill_grid(self):
        return [row + [None] * (self.columns - len(row)) for row in self.fills]


def in_order(sources):
    """The tables in document order, nested ones depth first."""
    out = []
    for s in sources:
        out.append(s)
        out.extend(in_order([n for _, _, n in s.nested]))
    return out


def quoted(text):
    return '"' + kc.plain_escaped(text.replace("\n", "\r")).replace('"', '\\"') + '"'


def script_of(sources):
    """Top-level tables inserted in order before the document's last
    paragraph (after every new cell's one paragraph), each followed by an
    empty paragraph, then nested ones in
    document order (so every table before them has its final number), then
    texts and fills by the final numbers."""
    order = in_order(sources)
    number = {id(s): k for k, s in enumerate(order)}
    ops = []
    paragraphs = 0
    for s in sources:
        # Each table before the last paragraph, an empty one after it.
        ops.append("table %d:0 %d %d" % (paragraphs, s.columns, len(s.rows)))
        paragraphs += s.columns * len(s.rows)
        ops.append("insert %d:0 \"\\r\"" % paragraphs)
        paragraphs += 1
    for s in order:
        for r, c, inner in s.nested:
            ops.append("table t%d.r%d.c%d:0:0 %d %d" % (number[id(s)], r, c, inner.columns, len(inner.rows)))
    for s in order:
        t = number[id(s)]
        for r, row in enumerate(s.grid()):
            for c, text in enumerate(row):
                if text:
                    ops.append("insert t%d.r%d.c%d:0:0 %s" % (t, r, c, quoted(text)))
        for r, row in enumerate(s.fill_grid()):
            for c, fill in enumerate(row):
                if fill:
                    ops.append("shade %d %d %d %s" % (t, r, c, fill))
    return ops


TABLE = re.compile(r"^( *)table ")
ROW = re.compile(r"^( *)row ")
CELL = re.compile(r"^( *)cell .* fill=(\S+)$")
PARA = re.compile(r"^( *)paragraph ")
TEXT = re.compile(r'^( *)text .*?"(.*)"$')


def unescape(text):
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "r": "\r", "t": "\t", "a": "\a"}.get(m.group(1), m.group(1)), text)


def tree_tables(dump):
    """Every table of a tree dump in dump order (nested depth first): rows of
    (text of the cell's own paragraphs joined by \\n, fill or None)."""
    tables, stack = [], []  # stack of (indent, table rows)
    cell = None
    for line in dump.splitlines():
        indent = len(line) - len(line.lstrip(" "))
        while stack and indent <= stack[-1][0]:
            stack.pop()
        if TABLE.match(line):
            rows = []
            tables.append(rows)
            stack.append((indent, rows))
            cell = None
        elif ROW.match(line) and stack:
            stack[-1][1].append([])
        elif (m := CELL.match(line)) and stack:
            cell = {"paragraphs": [], "fill": None if m.group(2) == "none" else m.group(2), "indent": indent}
            stack[-1][1][-1].append(cell)
        elif PARA.match(line) and cell is not None and indent == cell["indent"] + 2:
            cell["paragraphs"].append("")
        elif (m := TEXT.match(line)) and cell is not None and indent == cell["indent"] + 4:
            cell["paragraphs"][-1] += unescape(m.group(2))
    return [[[("\n".join(c["paragraphs"]), c["fill"]) for c in row] for row in rows] for rows in tables]


def expected_rows(s):
    return [list(zip(texts, fills)) for texts, fills in zip(s.grid(), s.fill_grid())]


def text_of(s):
    """A table as the plain-text writer writes it."""
    nested_at = {}
    for r, c, inner in s.nested:
        nested_at.setdefault((r, c), []).append(inner)
    out = ""
    for r, row in enumerate(s.grid()):
        for c, text in enumerate(row):
            for inner in nested_at.get((r, c), []):
                out += text_of(inner)
            out += text.replace("\n", "\r\n") + "\x07"
        out += "\r\n"
    return out


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError("short at %d" % self.at)
        out = self.data[self.at:self.at + n]
        self.at += n
        return out

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]


def read_list(r):
    """A container record: version (4 skipped bytes at 0), objects, colour."""
    if r.u32() == 0:
        r.take(4)
    objects = []
    for _ in range(r.u32()):
        kind = r.u32()
        r.take(21)
        if kind == 0:
            text = ""
            for _ in range(r.u32()):
                block = r.u32()
                r.take(24)
                if block == 0:
                    text += r.take(2 * r.u32()).decode("utf-16-le", "surrogatepass")
                else:
                    r.take(r.u32())
                    r.take(12)
            objects.append(("paragraph", text))
        else:
            objects.append(("table", [[read_list(r) for _ in range(r.u32())] for _ in range(r.u32())]))
    return {"objects": objects, "background": r.u32()}


def record_rows(table):
    """A table record's rows as (own paragraphs' text, fill or None)."""
    out = []
    for row in table:
        cells = []
        for cell in row:
            texts = [o[1] for o in cell["objects"] if o[0] == "paragraph"]
            b = cell["background"]
            cells.append(("\n".join(texts), None if b == 0xFFFFFF00 else "%06X" % (b >> 8)))
        out.append(cells)
    return out


def steps_through(s):
    """Caret steps from the first cell's start to the paragraph after the
    table: each paragraph's characters and one step out of it."""
    nested_at = {}
    for r, c, inner in s.nested:
        nested_at.setdefault((r, c), []).append(inner)
    n = 0
    for r, row in enumerate(s.grid()):
        for c, text in enumerate(row):
            for inner in nested_at.get((r, c), []):
                n += steps_through(inner)
            n += len(text.replace("\n", "")) + text.count("\n") + 1
    return n


def paragraphs_of(s):
    """The paragraphs a table holds in kelmo text order."""
    nested_at = {}
    for r, c, inner in s.nested:
        nested_at.setdefault((r, c), []).append(inner)
    n = 0
    for r, row in enumerate(s.grid()):
        for c, text in enumerate(row):
            n += sum(paragraphs_of(inner) for inner in nested_at.get((r, c), [])) + text.count("\n") + 1
    return n


def docx_tables(path):
    d = docx.Document(path)
    return in_order([Source(t) for t in d.tables])


def edit(*args):
    return kc.run_kelmo("edit", *args, timeout=600)


faults = kc.Faults(limit=40)
counts = {"a": 0, "b": 0, "c": 0, "d": 0}
sources_seen = nested_seen = files_seen = 0
for name, path in kc.files(corpus, "docx"):
    try:
        sources = [Source(t) for t in docx.Document(path).tables]
    except Exception:  # noqa: BLE001 - python-docx cannot read it: no table to rebuild
        continue
    if not sources:
        continue
    order = in_order(sources)
    too_big = [k for k, s in enumerate(order) if s.columns > MAX_COLUMNS or len(s.rows) > MAX_ROWS]
    if too_big:
        for k in too_big:
            faults.bad("%s table %d: %d columns, %d rows is past the table limits"
                       % (name, k, order[k].columns, len(order[k].rows)))
        continue
    files_seen += 1
    sources_seen += len(sources)
    nested_seen += len(order) - len(sources)
    base = os.path.join(work, "f%d" % files_seen)
    script = base + ".ops"
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(script_of(sources)) + "\n")
    # (a), (b) and the copies of (d) in one run: each top-level table copied
    # from its first cell to the start of the paragraph after it.
    clips = []
    copies = []
    for k, s in enumerate(sources):
        clip = "%s.clip%d" % (base, k)
        steps = steps_through(s)
        copies.append("copy t%d.r0.c0:0:0 %d %s" % (order.index(s), steps, clip))
        clips.append(clip)
    with open(script + ".copies", "w", encoding="utf-8") as f:
        f.write("\n".join(copies) + "\n")
    out_txt = base + ".txt"
    res = edit("--new", "txt", "--script", script, "--script", script + ".copies", "-o", out_txt, "--dump", "tree")
    if res.returncode != 0:
        faults.bad("%s: the script failed: %s" % (name, res.stderr.decode("utf-8", "replace").strip()))
        continue
    dumped = tree_tables(res.stdout.decode("utf-8", "replace"))
    for k, s in enumerate(order):
        counts["a"] += 1
        got = dumped[k] if k < len(dumped) else None
        faults.check(got == expected_rows(s), "%s table %d (a): the tree holds %r, not %r"
                     % (name, k, got and got[:2], expected_rows(s)[:2]))
    data = open(out_txt, "rb").read()
    # One byte a character is ISO 8859-1 with Windows-1252's characters for
    # 0x80-0x9F, as the plain-text writer writes it.
    text = (data[2:].decode("utf-16-le") if data[:2] == b"\xff\xfe"
            else "".join(bytes([b]).decode("cp1252", "ignore") or chr(b) for b in data))
    charset = subprocess.run(["file", "-bi", out_txt], capture_output=True, text=True).stdout
    at = 0
    for k, s in enumerate(sources):
        counts["b"] += 1
        want = text_of(s)
        got = text[at:at + len(want)]
        faults.check(got == want, "%s table %d (b): OUT.txt reads %r, not %r" % (name, order.index(s), got, want))
        at += len(want) + 2
    faults.check(("utf-16" in charset) == (data[:2] == b"\xff\xfe")
                 and ("utf-16" in charset or "iso-8859-1" in charset or "us-ascii" in charset
                      or ("unknown-8bit" in charset and any(0x80 <= b <= 0x9F for b in data))),
                 "%s (b): file -i says %s" % (name, charset))
    # (c)
    out_docx = base + ".docx"
    res = edit("--new", "txt", "--script", script, "-o", out_docx)
    if not faults.check(res.returncode == 0, "%s (c): -o OUT.docx failed: %s" % (name, res.stderr[-200:])):
        continue
    back = docx_tables(out_docx)
    for k, s in enumerate(order):
        counts["c"] += 1
        got = expected_rows(back[k]) if k < len(back) else None
        faults.check(got == expected_rows(s), "%s table %d (c): OUT.docx holds %r, not %r"
                     % (name, k, got and got[:2], expected_rows(s)[:2]))
    # (d): the records read here, then every copy pasted in turn before the
    # last paragraph of one new document.
    pastes, paragraphs = [], 0
    for k, s in enumerate(sources):
        t = order.index(s)
        counts["d"] += 1
        try:
            listed = read_list(Reader(open(clips[k], "rb").read()))
        except (OSError, ValueError) as e:
            faults.bad("%s table %d (d): the copied records do not read: %s" % (name, t, e))
            continue
        tables = [o[1] for o in listed["objects"] if o[0] == "table"]
        faults.check(len(tables) == 1 and record_rows(tables[0]) == expected_rows(s),
                     "%s table %d (d): the copy holds %r" % (name, t, [record_rows(x)[:2] for x in tables]))
        pastes.append("paste %d:0 %s" % (paragraphs, clips[k]))
        paragraphs += paragraphs_of(s)
    with open(script + ".pastes", "w", encoding="utf-8") as f:
        f.write("\n".join(pastes) + "\n")
    res = edit("--new", "txt", "--script", script + ".pastes", "--dump", "tree")
    pasted = tree_tables(res.stdout.decode("utf-8", "replace")) if res.returncode == 0 else []
    top_level = [k for k, s in enumerate(order) if s in sources]
    for k, s in enumerate(order):
        got = pasted[k] if k < len(pasted) else None
        faults.check(got == expected_rows(s), "%s table %d (d): the pasted document dumps %r (%s)"
                     % (name, k, got and got[:2], res.stderr.decode("utf-8", "replace").strip()))
print("%d body tables and %d nested in %d files" % (sources_seen, nested_seen, files_seen))
for key, n in sorted(counts.items()):
    print("check %s: %d tables" % (key, n))
faults.finish(sum(counts.values()), "table checks")
