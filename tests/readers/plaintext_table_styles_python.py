# kelmo-check
"""Table styles on real tables: every top-level table of four rows or more
that python-docx reads in the corpus DOCX files, rebuilt in plain text (as
plaintext_tables_python does), is given a seeded `table-style` record
(header and footer rows, a header column, alternation, five distinct fills,
bold coloured header text). Computed here from the record's rules:
- every cell's fill in the tree and in OUT.docx (lxml's w:shd/@w:fill);
- header-row runs bold in python-docx exactly in the header rows;
- the tree's `style` line, checked against an inference written here from
  the colours the table then shows;
- after `row-insert` x3, `column-insert`, `row-delete`, `column-delete`, the
  colours the style the colours show gives new rows and columns, the footer
  last, and every earlier cell's text in place."""

import kelmo_check as kc
import json
import os
import random
import re
import sys

kc.need_modules("docx", "lxml")
from plaintext_tables import MAX_COLUMNS, MAX_ROWS, Source, fill_of, script_of, tree_tables  # noqa: E402
import docx  # noqa: E402

kelmo, work = kc.kelmo(), kc.scratch_dir()
# Every edit and dump runs in one batch.
kc.share(kelmo)
# With DIR: the DOCX files in DIR (LibreOffice's conversions) instead.
SOURCE_DIR = sys.argv[1] if len(sys.argv) > 1 else None
KEEP = sys.argv[2] if len(sys.argv) > 2 else None
NONE = None


def infer(rows):
    """The style a table's colours show: rows of cell fills (None: none)."""
    p = {"header": 0, "footer": 0, "header-column": 0, "alternate": 0, "header-fill": NONE, "fill": NONE,
         "alt-fill": NONE, "footer-fill": NONE, "column-fill": NONE}
    n = len(rows)
    if n < 4:
        return p

    def colour(r):
        return rows[r][-1] if rows[r] else NONE

    def has(r):
        return bool(rows[r]) and rows[r][0] is not NONE and all(c == rows[r][0] for c in rows[r])

    header = has(0) and colour(0) != colour(2)
    p["alternate"] = int(colour(1) == colour(3) and colour(1) != colour(2))
    if header:
        p.update({"header": 1, "header-fill": colour(0), "fill": colour(1), "alt-fill": colour(2)})
    else:
        p.update({"fill": colour(0), "alt-fill": colour(1)})
    if has(n - 1) and colour(n - 1) != colour(n - 2) and colour(n - 1) != colour(n - 3):
        p.update({"footer": 1, "footer-fill": colour(n - 1)})
    if len(rows[1]) >= 2 and rows[1][0] != rows[1][1]:
        p.update({"header-column": 1, "column-fill": rows[1][0]})
    return p


def apply(record, rows):
    """Fills of every cell once the record is applied; rows are cell counts."""
    n, h, f = len(rows), record["header"], record["footer"]
    out = []
    for i, cells in enumerate(rows):
        if i < h:
            colour, body = record["header-fill"], False
        elif i < n - f:
            odd = record["alternate"] and (i - h) % 2 == 1
            colour, body = record["alt-fill" if odd else "fill"], True
        else:
            colour, body = record["footer-fill"], False
        out.append([record["column-fill"] if body and j < record["header-column"] else colour for j in range(cells)])
    return out


def row_insert(table):
    p = infer([[c[1] for c in row] for row in table])
    cells = len(table[0])
    f, h = p["footer"], p["header"]
    a = len(table) + 1
    odd = p["alternate"] and (a - f - h - 1) % 2 == 1
    row = [("", p["alt-fill" if odd else "fill"]) for _ in range(cells)]
    for j in range(min(p["header-column"], cells)):
        row[j] = ("", p["column-fill"])
    table.insert(a - f - 1 if f > 0 else len(table), row)


def column_insert(table):
    for row in table:
        row.append(("", row[-1][1]))


def row_delete(table):
    p = infer([[c[1] for c in row] for row in table])
    del table[len(table) - p["footer"] - 1]


def column_delete(table):
    for row in table:
        row.pop()


SHAPES = [("row-insert", row_insert)] * 3 + [("column-insert", column_insert), ("row-delete", row_delete),
                                               ("column-delete", column_delete)]
STYLE = re.compile(r"^ *style (.*)$")


def style_lines(dump):
    out = []
    for line in dump.splitlines():
        m = STYLE.match(line)
        if m:
            fields = dict(kv.split("=", 1) for kv in m.group(1).split())
            out.append({k: (NONE if v == "none" else (v if "fill" in k else int(v))) for k, v in fields.items()})
    return out


def body_fills(tables):
    """Per body table (lxml, through python-docx's element), the
    w:shd/@w:fill of each w:tc, row by row."""
    return [[[fill_of(tc) for tc in tr.findall(docx.oxml.ns.qn("w:tc"))]
             for tr in t._tbl.findall(docx.oxml.ns.qn("w:tr"))] for t in tables]


def edit(*args):
    return kc.run_kelmo("edit", *args, timeout=600)


faults = kc.Faults(limit=40)
rng = random.Random(112)
tables_styled = files_seen = 0
compared = 0
def source_files(folder):
    if folder is None:
        return kc.files(kc.corpus(), "docx")
    return [(n, os.path.join(folder, n)) for n in sorted(os.listdir(folder)) if n.endswith(".docx")]


kept = {}
for name, path in source_files(SOURCE_DIR):
    try:
        sources = [Source(t) for t in docx.Document(path).tables]
    except Exception as e:  # noqa: BLE001 - python-docx cannot read its tables: none to rebuild
        print("note: python-docx reads no tables of %s (%s: %s)" % (name, type(e).__name__, e))
        continue
    if not sources or any(s.columns > MAX_COLUMNS or len(s.rows) > MAX_ROWS for s in sources):
        continue
    ops = script_of(sources)
    order = []

    def walk(s):
        order.append(s)
        for _, _, inner in s.nested:
            walk(inner)

    for s in sources:
        walk(s)
    styled = []
    for s in sources:
        if len(s.rows) < 4:
            continue
        fills = ["%06X" % rng.randrange(0x1000000) for _ in range(6)]
        while len(set(fills)) < 6:
            fills = ["%06X" % rng.randrange(0x1000000) for _ in range(6)]
        record = {"header": rng.randint(0, 1), "footer": rng.randint(0, 1), "header-column": rng.randint(0, 1),
                  "alternate": rng.randint(0, 1), "header-fill": fills[0], "fill": fills[1], "alt-fill": fills[2],
                  "footer-fill": fills[3], "column-fill": fills[4]}
        t = order.index(s)
        keys = " ".join("%s=%s" % (key, value) for key, value in record.items())
        ops.append("table-style %d %s header-bold=1 header-color=%s" % (t, keys, fills[5]))
        styled.append((t, s, record))
    if not styled:
        continue
    files_seen += 1
    tables_styled += len(styled)
    base = os.path.join(work, "s%d" % files_seen)
    with open(base + ".ops", "w", encoding="utf-8") as f:
        f.write("\n".join(ops) + "\n")
    res = edit("--new", "txt", "--script", base + ".ops", "-o", base + ".docx", "--dump", "tree")
    if not faults.check(res.returncode == 0, "%s: the styled script failed: %s" % (name, res.stderr[-300:])):
        continue
    dumped = tree_tables(res.stdout.decode("utf-8", "replace"))
    styles = style_lines(res.stdout.decode("utf-8", "replace"))
    written = docx.Document(base + ".docx").tables
    top_index = {id(s): i for i, s in enumerate(sources)}
    if KEEP:
        os.makedirs(KEEP, exist_ok=True)
        kept_name = "s%d.docx" % files_seen
        with open(base + ".docx", "rb") as f_in, open(os.path.join(KEEP, kept_name), "wb") as f_out:
            f_out.write(f_in.read())
        records = {id(s): record for _, s, record in styled}
        kept[kept_name] = {"name": name, "fills": [
            apply(records[id(s)], [s.columns] * len(s.rows)) if id(s) in records else s.fill_grid()
            for s in sources]}
    fills_back = body_fills(written)
    for t, s, record in styled:
        want = apply(record, [s.columns] * len(s.rows))
        compared += 1
        faults.check([[c[1] for c in row] for row in dumped[t]] == want,
                     "%s table %d: the tree's fills %r, not %r" % (name, t, dumped[t][:2], want[:2]))
        compared += 1
        got = fills_back[top_index[id(s)]] if top_index[id(s)] < len(fills_back) else None
        faults.check(got == want, "%s table %d: OUT.docx's fills %r, not %r" % (name, t, got and got[:2], want[:2]))
        compared += 1
        bold = []
        for r, row in enumerate(written[top_index[id(s)]].rows):
            for cell in row.cells:
                for p in cell.paragraphs:
                    for run in p.runs:
                        if run.text.strip():
                            bold.append((r < record["header"]) == bool(run.bold))
        faults.check(all(bold), "%s table %d: header runs are not bold exactly in the header rows" % (name, t))
        compared += 1
        inferred = infer(want)
        faults.check(styles[t] == inferred, "%s table %d: the style line %r, not %r" % (name, t, styles[t], inferred))
    # The shape changes, each table after its style.
    shaped = list(ops)
    models = {}
    for t, s, record in styled:
        fills = apply(record, [s.columns] * len(s.rows))
        models[t] = [[(text, fill) for text, fill in zip(texts, row)] for texts, row in zip(s.grid(), fills)]
        for verb, change in SHAPES:
            shaped.append("%s %d" % (verb, t))
            change(models[t])
    with open(base + ".shaped", "w", encoding="utf-8") as f:
        f.write("\n".join(shaped) + "\n")
    res = edit("--new", "txt", "--script", base + ".shaped", "--dump", "tree")
    if not faults.check(res.returncode == 0, "%s: the shape changes failed: %s" % (name, res.stderr[-300:])):
        continue
    dumped = tree_tables(res.stdout.decode("utf-8", "replace"))
    for t, s, record in styled:
        compared += 1
        faults.check(dumped[t] == models[t], "%s table %d: after the shape changes %r, not %r"
                     % (name, t, dumped[t][-2:], models[t][-2:]))
if KEEP:
    with open(os.path.join(KEEP, "styled.json"), "w", encoding="utf-8") as f:
        json.dump(kept, f)
print("%d tables of four rows or more styled in %d files" % (tables_styled, files_seen))
kc.end_shared()
faults.finish(compared, "style checks")
