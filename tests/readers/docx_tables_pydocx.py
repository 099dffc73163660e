# kelmo-check
"""Table edits of kelmo edit, read back by python-docx and lxml.

Each case runs kelmo edit on a new DOCX (and again on the saved file, so
that edits of a table read from a package are checked too) and compares
what python-docx reads (paragraphs, table rows, columns and cell texts)
and what lxml reads (w:gridCol, w:trHeight, w:tcW, w:shd) with what the
operations asked for.
"""

import kelmo_check as kc
kc.need_modules('lxml', 'docx')
import os
import subprocess
import sys
import zipfile

import docx
from lxml import etree

KELMO = kc.kelmo()
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def edit(source, out, *ops):
    args = [KELMO, "edit"] + (["--new", "docx"] if source is None else [source]) + ["-o", out]
    for op in ops:
        args += ["-e", op]
    subprocess.run(args, check=True)
    return out


def body(path):
    with zipfile.ZipFile(path) as z:
        return etree.fromstring(z.read("word/document.xml")).find(W + "body")


def texts(table):
    return [[c.text for c in r.cells] for r in table.rows]


failures = []


def check(what, got, want):
    if got != want:
        failures.append("%s: got %r, want %r" % (what, got, want))


def main(out):
    # A 3 x 2 table in the middle of a paragraph splits it.
    a = edit(None, os.path.join(out, "a.docx"), 'insert 0:0 "abcdef"', "table 0:3 3 2",
             'insert 1:0 "r0c0"', 'insert 6:0 "r1c2"')
    d = docx.Document(a)
    check("paragraphs around the table", [p.text for p in d.paragraphs], ["abc", "def"])
    check("one table", len(d.tables), 1)
    t = d.tables[0]
    check("rows x columns", (len(t.rows), len(t.columns)), (2, 3))
    check("cell texts", texts(t), [["r0c0", "", ""], ["", "", "r1c2"]])
    tbl = body(a).find(W + "tbl")
    check("body order", [etree.QName(e).localname for e in body(a)], ["p", "tbl", "p", "sectPr"])
    check("grid", [g.get(W + "w") for g in tbl.iter(W + "gridCol")], ["2310"] * 3)

    # At a paragraph's start the table stands before it; at its end an
    # empty paragraph follows it.
    b = edit(None, os.path.join(out, "b.docx"), 'insert 0:0 "xy"', "table 0:0 1 1", "table 1:2 2 1")
    d = docx.Document(b)
    check("start and end", [etree.QName(e).localname for e in body(b)], ["tbl", "p", "tbl", "p", "sectPr"])
    check("paragraph texts", [p.text for p in d.paragraphs], ["xy", ""])

    # Heights, widths and shading of a table read from the package.
    c = edit(a, os.path.join(out, "c.docx"), "row-height 0 0 0.5 exact", "row-height 0 1 0.25",
             "cell-width 0 0 0 50%", "cell-width 0 0 1 1", "cell-width 0 0 2 57%", "shade 0 1 1 FF8000")
    tbl = body(c).find(W + "tbl")
    rows = tbl.findall(W + "tr")
    heights = [(h.get(W + "val"), h.get(W + "hRule")) for r in rows for h in r.iter(W + "trHeight")]
    check("row heights", heights, [("720", "exact"), ("360", "atLeast")])
    widths = [(w.get(W + "w"), w.get(W + "type")) for w in rows[0].iter(W + "tcW")]
    check("cell widths", widths, [("2500", "pct"), ("1440", "dxa"), ("2850", "pct")])
    fills = [s.get(W + "fill") for s in rows[1].iter(W + "shd")]
    check("shading", fills, ["FF8000"])
    check("texts kept", texts(docx.Document(c).tables[0]), [["r0c0", "", ""], ["", "", "r1c2"]])

    # Rows and columns inserted and deleted, and undo.
    e = edit(a, os.path.join(out, "e.docx"), "row-insert 0 0 above", "column-insert 0 2 right",
             "column-delete 0 0", "row-delete 0 2", "row-insert 0 0 below", "undo")
    t = docx.Document(e).tables[0]
    check("after row and column edits", texts(t), [["", "", ""], ["", "", ""]])
    tbl = body(e).find(W + "tbl")
    check("grid follows the columns", len(list(tbl.iter(W + "gridCol"))), 3)
    check("cells per row", [len(r.findall(W + "tc")) for r in tbl.findall(W + "tr")], [3, 3])

    # A copied table pasted at the end: a second table with the texts, the
    # widths and the shading.
    f = edit(c, os.path.join(out, "f.docx"), "copy 0:2 16", "paste 7:0")
    d = docx.Document(f)
    check("two tables", len(d.tables), 2)
    if len(d.tables) == 2:
        check("pasted texts", texts(d.tables[1]), texts(d.tables[0]))
        second = body(f).findall(W + "tbl")[1]
        check("pasted fills", [s.get(W + "fill") for s in second.iter(W + "shd")], ["FF8000"])
        check("pasted widths", [(w.get(W + "w"), w.get(W + "type")) for w in
                                second.findall(W + "tr")[0].iter(W + "tcW")],
              [("2500", "pct"), ("1440", "dxa"), ("2850", "pct")])

    # A deleted table put back by undo: the package gets the table again
    # with its texts, heights, widths and shading.
    g = edit(c, os.path.join(out, "g.docx"), "delete 0:3 17", "undo")
    check("table back", texts(docx.Document(g).tables[0]), texts(docx.Document(c).tables[0]))

    def look(path):
        tbl = body(path).find(W + "tbl")
        return ([(h.get(W + "val"), h.get(W + "hRule")) for h in tbl.iter(W + "trHeight")],
                # An automatic width says what no width says.
                [(w.get(W + "w"), w.get(W + "type")) for w in tbl.iter(W + "tcW") if w.get(W + "type") != "auto"],
                [s.get(W + "fill") for s in tbl.iter(W + "shd")])
    check("heights, widths and shading back", look(g), look(c))
    check("paragraphs back", [p.text for p in docx.Document(g).paragraphs], ["abc", "def"])

    if failures:
        print("\n".join(failures))
        return 1
    print("ok")
    return 0


sys.exit(main(kc.scratch_dir()))
