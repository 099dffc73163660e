"""Row and cell property operations and row deletions of `kelmo edit` saved
to DOC files,
against the same operations through the DOCX path.

For DOC files with a table, each case is applied to the first table and
saved to OUT.doc; the same operation on the file converted to DOCX by kelmo
is saved to OUT.docx by our DOCX writer. LibreOffice converts every OUT.doc
(and the unedited save NOOP.doc) to DOCX. Read with lxml, the first table's
value the case names (w:trHeight, w:tcW, w:shd/@w:fill) must be the one
asked for in LibreOffice's reading of OUT.doc and in OUT.docx alike; every
other row and cell of LibreOffice's reading keeps the values of its reading
of NOOP.doc, and the row and cell counts stay (a width in twips moves the
cells after it, as a DOC row's cell edges do: LibreOffice may then fill the
shorter row with a cell of its own). A deleted row leaves NOOP's other
rows, by their cells' texts and values; an inserted row adds an empty one.
A column inserted or deleted gives each row one empty cell more or one
cell less than NOOP's, a cell deleted one cell less in its row, the same
texts in LibreOffice's reading and in our DOCX. A new table is one more
table of empty cells among NOOP's tables, in both readings.

Usage: doc_table_props_libreoffice.py KELMO CORPUS_DIR WORKDIR
Prints one line per difference and the rate; exits 1 on any difference.
"""

import os
import sys
import zipfile

from lxml import etree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
FILES = ("poi/document/table-merges.doc", "generated/gen-docx-lo.doc")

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
    # NOOP's tables with a new one of two rows of three empty cells, at a
    # body paragraph's start ({P}: the file's, below).
    ("table", "table {P} 3 2", (None, None), "table-inserted", [[""] * 3] * 2),
]
# By file: the body paragraph a new table goes before.
TABLE_PLACES = {"poi/document/table-merges.doc": "12:0", "generated/gen-docx-lo.doc": "0:0"}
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


def main():
    kelmo, corpus, work = sys.argv[1], sys.argv[2], sys.argv[3]
    libreoffice.skip_unless_available(uno=False)
    jobs = []
    for k, f in enumerate(FILES):
        source, docx = os.path.join(corpus, f), os.path.join(work, "src%d.docx" % k)
        jobs.append(["convert", source, docx])
        jobs.append(["edit", source, "-o", os.path.join(work, "noop%d.doc" % k)])
    first = kc.batch(kelmo, jobs)
    if any(r.returncode != 0 for r in first):
        print("FAIL: not converted or not saved: " + " ".join(r.stderr.decode()[-200:] for r in first))
        return 1
    jobs = []
    for k, f in enumerate(FILES):
        for c, (_, op, _, _, _) in enumerate(CASES):
            op = op.replace("{P}", TABLE_PLACES[f])
            jobs.append(["edit", os.path.join(corpus, f), "-e", op, "-o", os.path.join(work, "out%d_%d.doc" % (k, c))])
            jobs.append(["edit", os.path.join(work, "src%d.docx" % k), "-e", op,
                         "-o", os.path.join(work, "out%d_%d.docx" % (k, c))])
    results = kc.batch(kelmo, jobs)
    failures, saved = [], []
    for n, r in enumerate(results):
        k, c = divmod(n // 2, len(CASES))
        if r.returncode != 0 and n % 2 == 0 and ALLOWED_REFUSALS.get((FILES[k], CASES[c][0]), "\0") in \
                r.stderr.decode():
            print("refused %s %s: %s" % (FILES[k], CASES[c][0], r.stderr.decode().strip()[-120:]))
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
    for entry in failures:
        print("FAIL " + " ".join(str(e) for e in entry))
    print("cases equal in LibreOffice's reading and our DOCX, by value: %d of %d" % (equal, len(FILES) * len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
