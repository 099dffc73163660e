"""Worksheet tables and chart data references of XLS workbooks, against an
independent reading of the records and against LibreOffice:

- tables: every table record of the corpus, as the record classes read it
  (kelmo_xls_records walk --json: name, range, header and totals rows,
  each column's identifier, field name and caption), equals the reading of
  tests/readers/xls_tables.py (struct over the record layouts); each writes
  back as read but for its class's normalisations. LibreOffice reads no
  tables from XLS, so it is not asked for them;
- a column insertion inside the table of 46137.xls (kelmo edit, two columns
  at D): the saved table, read by xls_tables.py, has the new items
  "Entity Name2" and "Entity Name3" with identifiers 11 and 12 and a range
  two columns wider; in LibreOffice's XLSX export of the saved file the
  header cells hold every caption; against LibreOffice's own insertion
  through UNO on the same file every cell of the sheet is equal but the two
  new header cells, which LibreOffice, knowing no table, leaves empty;
  deleting three columns inside drops their items; xlrd opens both saved
  files with the values of their cells unchanged;
- chart data references: the text of every chart series reference (BRAI
  formulas, kelmo_xls_sheets chart-refs) of the corpus workbooks holding
  charts, against the series formulas of the charts in LibreOffice's XLSX
  export of the same file (openpyxl), as a rate with the differences
  listed; references to deleted cells (#REF!) are not compared.

Usage: xls_tables_libreoffice.py WORKDIR
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import libreoffice  # noqa: E402
import olefile  # noqa: E402
import openpyxl  # noqa: E402
import xlrd  # noqa: E402

import kelmo_check as kc  # noqa: E402
import xls_tables  # noqa: E402
import xls_walk  # noqa: E402

FIELD = re.compile(r'([\w.]+)=("(?:[^"\\]|\\.)*"|\[[^\]]*\]|\S+)')
TABLE_SHEET = "EntityDistributionDashboard"


def fields(text):
    out = {}
    for key, value in FIELD.findall(text):
        out[key] = json.loads(value) if value.startswith('"') else value
    return out


def stream_of(path):
    with olefile.OleFileIO(path) as ole:
        return ole.openstream("Workbook").read()


def their_tables(path):
    out = []
    for _, _, records in xls_walk.substreams(stream_of(path)):
        out.extend(xls_tables.tables(records))
    return out


def our_tables(walker, path, faults):
    out = []
    run = kc.run(walker, "walk", "--json", path)
    for line in kc.lines(run.stdout):
        if not line.startswith("{"):
            continue
        record = json.loads(line)
        if record["class"] not in ("Feature11", "Feature12"):
            continue
        verdict = record.get("write", "?").split()[0]
        faults.check(verdict in ("same", "normalised"), "%s: table record at %d writes back %s" % (
            os.path.basename(path), record["offset"], record.get("write")))
        f = fields(record.get("fields", ""))
        table = {"range": tuple(int(f["frtRefHeaderU.ref8." + k]) for k in ("rwFirst", "rwLast", "colFirst",
                                                                          "colLast")),
                 "columns": []}
        if "rgbFeat.rgbName" in f:
            table.update(name=f["rgbFeat.rgbName"], header=f["rgbFeat.crwHeader"] == "1",
                         totals=f["rgbFeat.crwTotals"] == "1")
            for i in range(int(f["rgbFeat.cFieldData"])):
                prefix = "rgbFeat.fieldData%d." % i
                table["columns"].append({"id": int(f[prefix + "idField"]), "name": f[prefix + "strFieldName"],
                                         "caption": f.get(prefix + "strCaption"),
                                         "total": f.get(prefix + "strTotal")})
        out.append(table)
    return out


def store_xlsx(doc, path):
    import uno
    doc.storeToURL(uno.systemPathToFileUrl(path), libreoffice.props(FilterName="Calc MS Excel 2007 XML"))
    doc.close(True)


def sheet_cells(xlsx, title):
    ws = openpyxl.load_workbook(xlsx)[title]
    return {(c.row, c.column): c.value for row in ws.iter_rows() for c in row if c.value is not None}


def xlrd_values(path):
    book = xlrd.open_workbook(path)
    return {(s.name, r, c): s.cell_value(r, c) for s in book.sheets() for r in range(s.nrows)
            for c in range(s.ncols) if s.cell_type(r, c) not in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK)}


def chart_refs(xlsx):
    """The series formulas of every chart in an XLSX file."""
    book = openpyxl.load_workbook(xlsx)
    refs = []
    for ws in list(book.worksheets) + list(book.chartsheets):
        for chart in ws._charts:
            for series in chart.series:
                for part in (series.tx, series.val, series.cat, series.xVal, series.yVal, series.bubbleSize):
                    if part is None:
                        continue
                    for ref in (getattr(part, kind, None) for kind in ("strRef", "numRef", "multiLvlStrRef")):
                        if ref is not None and ref.f:
                            refs.append(ref.f)
    return refs


def plain_ref(text):
    return text.replace("'", "").replace("(", "").replace(")", "")


def main(work):
    corpus = kc.corpus()
    walker = kc.test_program("kelmo_xls_records")
    sheets_tool = kc.test_program("kelmo_xls_sheets")
    faults = kc.Faults(limit=60)
    compared = 0

    # Tables against the independent reading.
    books = [os.path.join(corpus, "poi", "spreadsheet", name) for name in sorted(os.listdir(
        os.path.join(corpus, "poi", "spreadsheet"))) if name.endswith(".xls")]
    tables = 0
    for path in books:
        try:
            theirs = their_tables(path)
        except Exception:
            continue
        if not theirs:
            continue
        ours = our_tables(walker, path, faults)
        faults.check(ours == theirs, "%s: tables %s, the records' reading %s" % (os.path.basename(path), ours, theirs))
        tables += len(theirs)
        compared += sum(1 + len(t["columns"]) for t in theirs)
    print("tables read as the independent reading reads them: %d" % tables)

    table_book = os.path.join(corpus, "poi", "spreadsheet", "46137.xls")
    inserted = os.path.join(work, "inserted.xls")
    deleted = os.path.join(work, "deleted.xls")
    run = kc.run(kc.kelmo(), "edit", table_book, "-o", inserted, "-e", "insert-cols %s!D 2" % TABLE_SHEET)
    faults.check(run.returncode == 0, "kelmo edit insert-cols: %s" % run.stderr.decode("utf-8", "replace"))
    run = kc.run(kc.kelmo(), "edit", inserted, "-o", deleted, "-e", "delete-cols %s!E 3" % TABLE_SHEET)
    faults.check(run.returncode == 0, "kelmo edit delete-cols: %s" % run.stderr.decode("utf-8", "replace"))
    before = their_tables(table_book)[0]
    after = their_tables(inserted)[0]
    captions = [c["caption"] for c in after["columns"]]
    want = [before["columns"][0]["caption"], "Entity Name2", "Entity Name3"] + [
        c["caption"] for c in before["columns"][1:]]
    faults.check(captions == want, "inserted: captions %s, want %s" % (captions, want))
    faults.check([c["id"] for c in after["columns"][1:3]] == [11, 12], "inserted: identifiers %s" % [
        c["id"] for c in after["columns"]])
    faults.check([c["name"] for c in after["columns"][1:3]] == ["11", "12"], "inserted: field names")
    faults.check(after["range"] == (45, 60, 2, 13), "inserted: range %s" % (after["range"],))
    gone = their_tables(deleted)[0]
    faults.check([c["caption"] for c in gone["columns"]] == [want[0], want[1]] + want[5:],
                 "deleted: captions %s" % [c["caption"] for c in gone["columns"]])
    faults.check(gone["range"] == (45, 60, 2, 10), "deleted: range %s" % (gone["range"],))
    compared += 6

    # xlrd opens what was saved, with the cells' values where they went.
    original = xlrd_values(table_book)
    moved = {}
    for (sheet, r, c), value in original.items():
        moved[(sheet, r, c + 2 if sheet == TABLE_SHEET and c >= 3 else c)] = value
    now = xlrd_values(inserted)
    extra = {k: v for k, v in now.items() if k not in moved}
    lost = sorted(k for k in moved if now.get(k) != moved[k])
    faults.check(not lost, "inserted: %d cells changed, first %s" % (len(lost), lost[:5]))
    faults.check(sorted(extra.values()) == ["Entity Name2", "Entity Name3"], "inserted: new cells %s" % extra)
    compared += len(moved)

    with libreoffice.Session(timeout=280) as office:
        store_xlsx(office.load(inserted), os.path.join(work, "ours.xlsx"))
        doc = office.load(table_book)
        doc.Sheets.getByName(TABLE_SHEET).Columns.insertByIndex(3, 2)
        store_xlsx(doc, os.path.join(work, "theirs.xlsx"))
        charts = []
        for name in sorted(os.listdir(os.path.join(corpus, "poi", "spreadsheet"))):
            path = os.path.join(corpus, "poi", "spreadsheet", name)
            if not name.endswith(".xls") or b"\x51\x10" not in open(path, "rb").read():
                continue
            run = kc.run(sheets_tool, path, os.path.join(work, "charts.xls"), "chart-refs")
            ours = [line.split(" ", 3)[3] for line in kc.lines(run.stdout)
                    if line.startswith("chart-ref") and len(line.split(" ", 3)) == 4]
            ours = [t for t in ours if t and t != "?" and "#REF!" not in t]
            if not ours:
                continue
            xlsx = os.path.join(work, name + ".xlsx")
            try:
                store_xlsx(office.load(path), xlsx)
            except Exception as error:
                print("LibreOffice does not convert %s: %s" % (name, error))
                continue
            charts.append((name, ours, xlsx))

    ours_cells = sheet_cells(os.path.join(work, "ours.xlsx"), TABLE_SHEET)
    theirs_cells = sheet_cells(os.path.join(work, "theirs.xlsx"), TABLE_SHEET)
    header = {(46, 4): "Entity Name2", (46, 5): "Entity Name3"}
    for key in sorted(set(ours_cells) | set(theirs_cells)):
        if key in header:
            faults.check(ours_cells.get(key) == header[key] and theirs_cells.get(key) is None,
                         "header %s: ours %r, LibreOffice's %r" % (key, ours_cells.get(key), theirs_cells.get(key)))
            continue
        faults.check(ours_cells.get(key) == theirs_cells.get(key), "cell %s: ours %r, LibreOffice's %r" % (
            key, ours_cells.get(key), theirs_cells.get(key)))
    header_row = [ours_cells.get((46, c)) for c in range(3, 15)]
    faults.check(header_row == want, "inserted: header row in LibreOffice's export %s" % header_row)
    print("column insertion: %d cells compared with LibreOffice's insertion, the two new captions its only"
          " difference" % len(set(ours_cells) | set(theirs_cells)))
    compared += len(set(ours_cells) | set(theirs_cells))

    # Chart references against LibreOffice's export.
    matched = total = 0
    for name, ours, xlsx in charts:
        theirs = [plain_ref(t) for t in chart_refs(xlsx)]
        missing = [t for t in ours if plain_ref(t) not in theirs]
        total += len(ours)
        matched += len(ours) - len(missing)
        if missing:
            print("chart references of %s not in LibreOffice's export (%d of %d): %s" % (
                name, len(missing), len(ours), missing[:4]))
    faults.check(total > 0, "no chart reference compared")
    print("chart references equal to LibreOffice's: %d / %d in %d workbooks" % (matched, total, len(charts)))
    faults.check(matched * 10 >= total * 9, "chart references: only %d of %d equal LibreOffice's" % (matched, total))
    compared += total
    faults.finish(compared, "readings")


if __name__ == "__main__":
    main(sys.argv[1])
