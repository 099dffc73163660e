"""Shared by the plain-text table checks: python-docx's tables as grids of
texts and fills, the `kelmo edit` script that rebuilds them in plain text,
the tree dump's tables, and a reader of the clipboard's object list."""

import re
import struct

import docx
import kelmo_check as kc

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
        # What r.cells gives for each row, its grid read once (r.cells reads
        # the whole table's grid on every call).
        grid, count = table._cells, table._column_count
        rows = [grid[i * count:(i + 1) * count] for i in range(len(table.rows))]
        self.rows = [[c.text for c in r] for r in rows]
        self.fills = [[fill_of(c._tc) for c in r] for r in rows]
        self.columns = max([len(r) for r in self.rows] + [1])
        self.nested = []  # (row, column, Source)
        for r, row in enumerate(rows):
            seen = set()
            for c, cell in enumerate(row):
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
    """After one empty paragraph, top-level tables inserted in order before
    the document's last paragraph (after every new cell's one paragraph), each followed by an
    empty paragraph, then nested ones in
    document order (so every table before them has its final number), then
    texts and fills by the final numbers."""
    order = in_order(sources)
    number = {id(s): k for k, s in enumerate(order)}
    # An empty paragraph first: a break typed at the start of a table that
    # opens the document makes a paragraph above the table.
    ops = ['insert 0:0 "\\r"']
    paragraphs = 1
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
TEXT = re.compile(r'^( *)text style=.*? mask=\S+ "(.*)"$')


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


