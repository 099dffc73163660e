"""Row and cell property operations and row deletions of `kelmo edit` saved
to DOC files,
against the same operations through the DOCX path.

For DOC files with a table, each case is applied to the first table and
saved to OUT.doc; the same operation on the file converted to DOCX by kelmo
is saved to OUT.docx by our DOCX writer. LibreOffice converts every OUT.doc
(and the unedited save NOOP.doc) to DOCX. Read with lxml, the first table's
value the case names (w:trHeight, w:tcW, w:shd/@w:fill, w:bidiVisual) must be the one
asked for in LibreOffice's reading of OUT.doc and in OUT.docx alike; every
other row and cell of LibreOffice's reading keeps the values of its reading
of NOOP.doc, and the row and cell counts stay (a width in twips moves the
cells after it, as a DOC row's cell edges do: LibreOffice may then fill the
shorter row with a cell of its own). A deleted row leaves NOOP's other
rows, by their cells' texts and values; an inserted row adds an empty one.
A column inserted or deleted gives each row one empty cell more or one
cell less than NOOP's, a cell deleted one cell less in its row, the same
texts in LibreOffice's reading and in our DOCX. A new table is one more
table of empty cells among NOOP's tables, in both readings. Rows whose
properties outgrow a formatting page (ten cells; eight cells shaded), on a
new DOC and on test2.doc, are read whole by LibreOffice, antiword and our
reader.

Usage: doc_table_props_libreoffice.py KELMO CORPUS_DIR WORKDIR [--rest]
(--rest: the wide rows only; the headline check runs the case table)
Prints one line per difference and the rate; exits 1 on any difference.
"""

import os
import re
import subprocess
import sys
import zipfile

from lxml import etree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
FILES = ("poi/document/table-merges.doc", "generated/gen-docx-lo.doc", "poi/document/test2.doc", "--new doc")
# A file without a table takes one first (three rows of three cells, each
# typed with its place), in NOOP and in every case alike.
TABLE_BASE = ["table 0:0 3 3"] + ['insert %d:0 "r%dc%d"' % (3 * r + c, r, c) for r in range(3) for c in range(3)]
BASES = {"poi/document/test2.doc": TABLE_BASE, "--new doc": TABLE_BASE}
NEW_TYPING = ['insert 0:0 "Typed first paragraph of the new file\\r"', 'insert 1:0 "A second one"']
# name, operation, (row, cell or None), key, the value asked for.
CASES = [
    ("row-height exact", "row-height 0 0 0.5 exact", (0, None), "height", ("720", "exact")),
    ("row-height at least", "row-height 0 1 0.25", (1, None), "height", ("360", "atLeast")),
    ("cell-width", "cell-width 0 0 0 1.5", (0, 0), "width", ("2160", "dxa")),
    ("shade", "shade 0 0 1 FF8800", (0, 1), "fill", "FF8800"),
    # The rows left: NOOP's rows but the deleted one, by their cells' texts.
    ("row-delete", "row-delete 0 1", (1, None), "deleted", None),
    ("row-delete first", "row-delete 0 0", (0, None), "deleted", None),
    # NOOP's rows with an empty one of the row beside it's cell count.
    ("row-insert above", "row-insert 0 0 above", (0, None), "inserted", None),
    ("row-insert below", "row-insert 0 1 below", (2, None), "inserted", None),
    # Each row NOOP's with one empty cell more, or one cell less.
    ("column-insert", "column-insert 0 0 right", (None, None), "column-inserted", None),
    ("column-delete", "column-delete 0 0", (None, None), "column-deleted", None),
    # Row 0 NOOP's without its cell 1, the other rows NOOP's.
    ("cell-delete", "cell-delete 0 0 1", (0, 1), "cell-deleted", None),
    # The first table laid out right to left (w:bidiVisual), its rows and
    # cells as NOOP's.
    ("table-rtl", "table-rtl 0 1", (None, None), "bidi", True),
    # NOOP's tables with a new one of two rows of three empty cells, at a
    # body paragraph's start ({P}: the file's, below).
    ("table", "table {P} 3 2", (None, None), "table-inserted", [[""] * 3] * 2),
]
# By file: the body paragraph a new table goes before (past the base
# table and a paragraph, which its rows would otherwise join).
TABLE_PLACES = {"poi/document/table-merges.doc": "12:0", "generated/gen-docx-lo.doc": "0:0",
                "poi/document/test2.doc": "11:0", "--new doc": "10:0"}
# By file and case: a save that may refuse, with the words of its reason.
# The model deletes row 3's one cell (it spans every column) with column 0,
# leaving a row of no cells; its new table follows the table with no
# paragraph between, where a DOC's rows would join the table before.
ALLOWED_REFUSALS = {("poi/document/table-merges.doc", "column-delete"): "holds at least one cell",
                    ("poi/document/table-merges.doc", "table"): "its rows would join"}


def attr(parent, path, key):
    e = parent.find(path) if parent is not None else None
    return e.get(W + key) if e is not None else None


def height(tr):
    value = attr(tr, W + "trPr/" + W + "trHeight", "val")
    if value is None or value == "0":
        return None
    return value, attr(tr, W + "trPr/" + W + "trHeight", "hRule") or "atLeast"


def width(tc):
    return attr(tc, W + "tcPr/" + W + "tcW", "w"), attr(tc, W + "tcPr/" + W + "tcW", "type")


def fill(tc):
    value = attr(tc, W + "tcPr/" + W + "shd", "fill")
    return value.upper() if value and value != "auto" else None


def bidi(path):
    """Whether the body's first table is laid out right to left."""
    with zipfile.ZipFile(path) as z:
        body = etree.fromstring(z.read("word/document.xml")).find(W + "body")
    flag = body.find(".//" + W + "tbl/" + W + "tblPr/" + W + "bidiVisual")
    return flag is not None and flag.get(W + "val", "1") not in ("0", "false", "off")


def first_table(path):
    with zipfile.ZipFile(path) as z:
        body = etree.fromstring(z.read("word/document.xml")).find(W + "body")
    table = body.find(".//" + W + "tbl")
    return [(tr, tr.findall(W + "tc")) for tr in table.findall(W + "tr")] if table is not None else None


def tables(path):
    """Each table of the body, outer ones only, as its rows' cell texts."""
    with zipfile.ZipFile(path) as z:
        body = etree.fromstring(z.read("word/document.xml")).find(W + "body")
    return [row_texts([(tr, tr.findall(W + "tc")) for tr in t.findall(W + "tr")]) for t in body.findall(W + "tbl")]


def row_texts(rows):
    return [["".join(t.text or "" for t in tc.iter(W + "t")) for tc in cells] for _, cells in rows]


def value(rows, where, key):
    r, c = where
    if r >= len(rows):
        return "no row %d" % r
    tr, cells = rows[r]
    if key == "height":
        return height(tr)
    if c >= len(cells):
        return "no cell %d" % c
    return width(cells[c]) if key == "width" else fill(cells[c])


# Rows whose properties outgrow a formatting page (their cell edges and
# shadings): a new table of ten cells a row, and every cell of a row of
# eight shaded, each cell typed with its place. name, columns, shade row 0.
WIDE_CASES = (("ten cells a row", 10, False), ("eight cells shaded", 8, True))
WIDE_FILES = ("--new doc", "poi/document/test2.doc")


# A new table's grid in the model is its own default, the records' the
# page's text width shared out; text typed into a new cell shows its size
# and font in the reread tree, in the model's no size and at most the
# document's default font.
KNOWN_TREE_LINES = (r" grid=[0-9,]+", r" sz=[0-9.]+( font=\"[^\"]*\")?| font=\"[^\"]*\"")


def wide_ops(columns, shade):
    ops = ["table 0:0 %d 2" % columns]
    ops += ['insert %d:0 "r%dc%d"' % (r * columns + c, r, c) for r in range(2) for c in range(columns)]
    if shade:
        ops += ["shade 0 0 %d %02X88%02X" % (c, 16 * c + 8, 255 - 16 * c) for c in range(columns)]
    return ops


def check_wide_rows(kelmo, corpus, work, failures):
    """Each wide case saved to DOC: LibreOffice's reading of the first
    table, its cells' texts and shadings, equals what was asked and what
    our DOCX of the same edits holds; antiword shows the cells' texts in
    order; our reader's tree of OUT equals the edited model's."""
    runs, jobs = [], []
    for k, f in enumerate(WIDE_FILES):
        source, converted = os.path.join(corpus, f), os.path.join(work, "wide-src%d.docx" % k)
        made = []
        if f == "--new doc":
            # Made first, then taken as the other files are.
            source = os.path.join(work, "wide-new.doc")
            made = [["edit", "--new", "doc", "-e", 'insert 0:0 "After"', "-o", source]]
        if any(r.returncode != 0 for r in kc.batch(kelmo, made)) \
                or kc.batch(kelmo, [["convert", source, converted]])[0].returncode != 0:
            failures.append((f, "wide rows", "not made or not converted"))
            continue
        doc, docx = ["edit", source], ["edit", converted]
        for c, (name, columns, shade) in enumerate(WIDE_CASES):
            ops = [w for op in wide_ops(columns, shade) for w in ("-e", op)]
            out = os.path.join(work, "wide%d_%d" % (k, c))
            runs.append((f, name, columns, shade, out))
            jobs += [doc + ops + ["-o", out + ".doc"], doc + ops + ["--dump", "tree"], docx + ops + ["-o", out + ".docx"]]
    results = kc.batch(kelmo, jobs)
    saved = []
    for n, (f, name, columns, shade, out) in enumerate(runs):
        made = results[3 * n:3 * n + 3]
        if any(r.returncode != 0 for r in made):
            failures.append((f, name, "not saved: " + " ".join(r.stderr.decode()[-200:] for r in made)))
        else:
            saved.append((n, made[1].stdout.decode("utf-8", "replace")))
    trees = kc.batch(kelmo, [["dump", runs[n][4] + ".doc", "tree"] for n, _ in saved])
    lo = libreoffice.convert([runs[n][4] + ".doc" for n, _ in saved], "docx", os.path.join(work, "lo-wide"))
    equal = 0
    for (n, model), tree in zip(saved, trees):
        f, name, columns, shade, out = runs[n]
        texts = [["r%dc%d" % (r, c) for c in range(columns)] for r in range(2)]
        fills = [["%02X88%02X" % (16 * c + 8, 255 - 16 * c) if shade else None for c in range(columns)], [None] * columns]
        wrong = []
        for reader, path in (("LibreOffice", lo.get(out + ".doc")), ("our DOCX", out + ".docx")):
            rows = first_table(path) if path else None
            got = (row_texts(rows), [[fill(tc) for tc in cells] for _, cells in rows]) if rows else None
            if got != (texts, fills):
                wrong.append("%s reads %r, asked %r" % (reader, got, (texts, fills)))
        aw = subprocess.run(["antiword", "-w", "0", out + ".doc"], capture_output=True, timeout=120)
        lines = [[w.strip() for w in line.split("|") if w.strip()] for line in aw.stdout.decode("utf-8", "replace")
                 .split("\n")]
        seen = [w for line in lines for w in line]
        flat = [t for row in texts for t in row]
        # antiword takes no list from the Data stream: a row end that keeps
        # its list there is not a row end to it. The row's cells run on into
        # what follows, their words in order, or (after a row with cell
        # shadings) the plain row after it is dropped.
        dropped = seen[:columns] == texts[0] and not any(t in seen for t in texts[1])
        if aw.returncode != 0 or (seen[:len(flat)] != flat and not dropped):
            wrong.append("antiword reads %r" % seen[:2 * columns + 1])
        elif dropped:
            print("known %s %s: antiword drops the row after a row whose properties are in the Data stream"
                  % (f, name))
        elif texts[0] not in lines:
            print("known %s %s: antiword joins a row whose properties are in the Data stream to what follows"
                  % (f, name))
        # The model's grid of a new table and the size of text typed into
        # its cells differ from what the records give them (known, see
        # KNOWN_TREE_LINES); any other line must be equal.
        mine, read = model.split("\n"), tree.stdout.decode("utf-8", "replace").split("\n")
        off = [(a, b) for a, b in zip(mine, read) if a != b]
        unknown = [(a, b) for a, b in off if not any(re.sub(p, "", a) == re.sub(p, "", b) for p in KNOWN_TREE_LINES)]
        if tree.returncode != 0 or len(mine) != len(read) or unknown:
            wrong.append("OUT's tree differs from the edited model's: %r" % (unknown[:2] or "lengths"))
        elif off:
            print("known %s %s: %d tree lines differ by a new table's grid or its typed text's size"
                  % (f, name, len(off)))
        for why in wrong:
            failures.append((f, name, why))
        equal += 0 if wrong else 1
    return equal, len(runs)


def sources(corpus, work):
    """By file: the DOC edit command, the DOCX one (of kelmo's conversion,
    or a new DOCX typed alike), the operations every run starts with, and
    the conversion job (none for the new file)."""
    out = []
    for k, f in enumerate(FILES):
        base = [w for op in BASES.get(f, []) for w in ("-e", op)]
        if f == "--new doc":
            typing = [w for op in NEW_TYPING for w in ("-e", op)]
            out.append((["edit", "--new", "doc"] + typing + base, ["edit", "--new", "docx"] + typing + base, None))
            continue
        source, docx = os.path.join(corpus, f), os.path.join(work, "src%d.docx" % k)
        out.append((["edit", source] + base, ["edit", docx] + base, ["convert", source, docx]))
    return out


def run(kelmo, corpus, work):
    """Every case on every file: (file, case) to the list of its
    differences ([] when equal), the refusals allowed with their reason,
    and each saved case as (file, case, its DOC edit without -o, OUT,
    NOOP)."""
    made = sources(corpus, work)
    jobs = [conv for _, _, conv in made if conv]
    jobs += [doc + ["-o", os.path.join(work, "noop%d.doc" % k)] for k, (doc, _, _) in enumerate(made)]
    first = kc.batch(kelmo, jobs)
    outcomes, refusals = {}, {}
    if any(r.returncode != 0 for r in first):
        for f in FILES:
            for case in CASES:
                outcomes[(f, case[0])] = ["not converted or NOOP not saved: "
                                          + " ".join(r.stderr.decode()[-200:] for r in first)]
        return outcomes, refusals, []
    jobs = []
    for k, f in enumerate(FILES):
        doc, docx, _ = made[k]
        for c, (_, op, _, _, _) in enumerate(CASES):
            op = op.replace("{P}", TABLE_PLACES[f])
            jobs.append(doc + ["-e", op, "-o", os.path.join(work, "out%d_%d.doc" % (k, c))])
            jobs.append(docx + ["-e", op, "-o", os.path.join(work, "out%d_%d.docx" % (k, c))])
    results = kc.batch(kelmo, jobs)
    failures, saved = [], []
    for n, r in enumerate(results):
        k, c = divmod(n // 2, len(CASES))
        outcomes.setdefault((FILES[k], CASES[c][0]), [])
        if r.returncode != 0 and n % 2 == 0 and ALLOWED_REFUSALS.get((FILES[k], CASES[c][0]), "\0") in \
                r.stderr.decode():
            refusals[(FILES[k], CASES[c][0])] = r.stderr.decode().strip()[-160:]
        elif r.returncode != 0:
            failures.append((FILES[k], CASES[c][0], ("DOC" if n % 2 == 0 else "DOCX") + " not saved: "
                             + r.stderr.decode()[-200:]))
        elif n % 2 == 1 and results[n - 1].returncode == 0:
            saved.append((k, c))
    lo = libreoffice.convert([os.path.join(work, "noop%d.doc" % k) for k in range(len(FILES))]
                             + [os.path.join(work, "out%d_%d.doc" % (k, c)) for k, c in saved], "docx",
                             os.path.join(work, "lo"))
    equal = 0
    for k, c in saved:
        case, _, where, key, asked = CASES[c]
        theirs = first_table(lo[os.path.join(work, "out%d_%d.doc" % (k, c))])
        noop = first_table(lo[os.path.join(work, "noop%d.doc" % k)])
        ours = first_table(os.path.join(work, "out%d_%d.docx" % (k, c)))
        if not theirs or not ours or not noop:
            failures.append((FILES[k], case, "no table in a reading"))
            continue
        if key == "table-inserted":
            # The new table among NOOP's, in both readings.
            got = {"LibreOffice": tables(lo[os.path.join(work, "out%d_%d.doc" % (k, c))]),
                   "our DOCX": tables(os.path.join(work, "out%d_%d.docx" % (k, c)))}
            before = tables(lo[os.path.join(work, "noop%d.doc" % k)])
            wrong = False
            for reader, found in got.items():
                if not any(t == asked and found[:i] + found[i + 1:] == before for i, t in enumerate(found)):
                    wrong = True
                    failures.append((FILES[k], case, "%s reads tables %r, NOOP %r" % (reader, found, before)))
            equal += 0 if wrong else 1
            continue
        if key.endswith("ed") and key.startswith(("column", "cell")):
            # LibreOffice fills a row shorter than the table with empty cells.
            got_ours = row_texts(ours)
            got_theirs = [row[:len(mine)] if len(row) > len(mine) and not any(row[len(mine):]) else row
                          for row, mine in zip(row_texts(theirs), got_ours)]
            wrong = got_theirs != got_ours or len(got_theirs) != len(noop)
            for r, (row, before) in enumerate(zip(got_theirs, row_texts(noop))):
                if key == "column-inserted":
                    fits = len(row) == len(before) + 1 and any(
                        row[i] == "" and row[:i] + row[i + 1:] == before for i in range(len(row)))
                elif key == "column-deleted" or r == where[0]:
                    fits = any(before[:i] + before[i + 1:] == row for i in range(len(before)))
                    fits = fits and (key == "column-deleted" or row == before[:where[1]] + before[where[1] + 1:])
                else:
                    fits = row == before
                if not fits:
                    wrong = True
                    failures.append((FILES[k], case, "row %d: LibreOffice reads %r, NOOP %r" % (r, row, before)))
            if wrong and got_theirs != got_ours:
                failures.append((FILES[k], case, "LibreOffice reads %r, our DOCX has %r" % (got_theirs, got_ours)))
            equal += 0 if wrong else 1
            continue
        if key == "inserted":
            texts = row_texts(noop)
            beside = texts[where[0] - 1] if where[0] > 0 else texts[0]
            asked = texts[:where[0]] + [[""] * len(beside)] + texts[where[0]:]
            got_theirs, got_ours = row_texts(theirs), row_texts(ours)
            noop = noop[:where[0]] + [noop[where[0] - 1 if where[0] > 0 else 0]] + noop[where[0]:]
        elif key == "deleted":
            asked = row_texts(noop)[:where[0]] + row_texts(noop)[where[0] + 1:]
            got_theirs, got_ours = row_texts(theirs), row_texts(ours)
            noop = noop[:where[0]] + noop[where[0] + 1:]
        elif key == "bidi":
            got_theirs = bidi(lo[os.path.join(work, "out%d_%d.doc" % (k, c))])
            got_ours = bidi(os.path.join(work, "out%d_%d.docx" % (k, c)))
        else:
            got_theirs, got_ours = value(theirs, where, key), value(ours, where, key)
        wrong = got_theirs != asked or got_ours != asked
        if wrong:
            failures.append((FILES[k], case, "%s: LibreOffice reads %r, our DOCX has %r, asked %r"
                             % (key, got_theirs, got_ours, asked)))
        # A width moves the cells after it: LibreOffice fills a row left
        # shorter than the table with a cell of its own.
        counts = [len(cells) for _, cells in theirs], [len(cells) for _, cells in noop]
        if len(counts[0]) != len(counts[1]) or (key != "width" and counts[0] != counts[1]):
            failures.append((FILES[k], case, "rows or cells per row changed"))
            continue
        if key == "inserted":
            # The new row's own cells take what the model gives them.
            theirs, noop = theirs[:where[0]] + theirs[where[0] + 1:], noop[:where[0]] + noop[where[0] + 1:]
        # Locality: every other row and cell as LibreOffice reads NOOP.
        for r, ((tr, cells), (tr0, cells0)) in enumerate(zip(theirs, noop)):
            if key == "height" and r != where[0] and height(tr) != height(tr0):
                failures.append((FILES[k], case, "row %d's height changed" % r))
            for i, (tc, tc0) in enumerate(zip(cells, cells0)):
                if ((r, i) != where or key == "deleted") and key != "height" \
                        and (width(tc), fill(tc)) != (width(tc0), fill(tc0)):
                    failures.append((FILES[k], case, "cell %d,%d changed" % (r, i)))
        equal += 0 if wrong else 1
    for f, case, why in failures:
        outcomes.setdefault((f, case), []).append(why)
    outs = [(FILES[k], CASES[c][0], made[k][0] + ["-e", CASES[c][1].replace("{P}", TABLE_PLACES[FILES[k]])],
             os.path.join(work, "out%d_%d.doc" % (k, c)), os.path.join(work, "noop%d.doc" % k)) for k, c in saved]
    return outcomes, refusals, outs


def main():
    kelmo, corpus, work = sys.argv[1], sys.argv[2], sys.argv[3]
    libreoffice.skip_unless_available(uno=False)
    # --rest: the wide rows alone, the case table being run by the
    # headline check (doc_edit_headline_libreoffice.py).
    outcomes, refusals, _ = run(kelmo, corpus, work) if "--rest" not in sys.argv[4:] else ({}, {}, [])
    failures = []
    wide = check_wide_rows(kelmo, corpus, work, failures)
    for (f, case), why in refusals.items():
        print("refused %s %s: %s" % (f, case, why))
    for (f, case), whys in outcomes.items():
        failures += [(f, case, why) for why in whys]
    for entry in failures:
        print("FAIL " + " ".join(str(e) for e in entry))
    equal = sum(1 for key, whys in outcomes.items() if not whys and key not in refusals)
    if outcomes:
        print("cases equal in LibreOffice's reading and our DOCX, by value: %d of %d"
              % (equal, len(FILES) * len(CASES)))
    print("rows larger than a formatting page equal in LibreOffice's, antiword's and our readings: %d of %d" % wide)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
