"""Shared-string stress workbooks that LibreOffice writes through UNO, and
xlwt too when it is installed (python3-xlwt), saved by `kelmo edit FILE -o
OUT` and compared:
- xlrd reads every cell's text, and its rich-text runs, of OUT as of FILE;
- the record walker decodes OUT's SST to the strings, runs and phonetic
  bytes of FILE's, and OUT's ExtSST offsets point at the strings they name.

Usage: xls_strings_libreoffice.py KELMO WORKDIR
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import libreoffice  # noqa: E402
import olefile  # noqa: E402
import xlrd  # noqa: E402

import kelmo_check as kc  # noqa: E402
import xls_walk as xw  # noqa: E402


def mixed(length, seed):
    """Runs of Latin-1 and CJK characters, so that the record splits fall
    in both widths."""
    out, k = [], seed
    while len(out) < length:
        run = 700 + (k * 37) % 3000
        base = 0x00C0 if k % 2 == 0 else 0x4E00
        out.extend(chr(base + (i + k) % 60) for i in range(run))
        k += 1
    return "".join(out[:length])


CASES = {
    "unique-1023": [["s%04d" % i] for i in range(1023)],
    "unique-1024": [["s%04d" % i] for i in range(1024)],
    "unique-2000": [["t%04d\u00e9" % i if i % 3 else "\u3042%04d" % i] for i in range(2000)],
    "long": [[mixed(n, k)] for k, n in enumerate((10000, 16000, 20000, 32767, 40000))] + [["after"]],
}


def write_books(folder):
    import uno
    paths = {}
    with libreoffice.Session() as office:
        for name, rows in list(CASES.items()) + [("rich", None)]:
            doc = office.new_sheet_document()
            sheet = doc.Sheets.getByIndex(0)
            if rows is not None:
                sheet.getCellRangeByPosition(0, 0, 0, len(rows) - 1).setDataArray(tuple(tuple(r) for r in rows))
            else:
                for i in range(40):
                    cell = sheet.getCellByPosition(0, i)
                    cell.setString("rich %d text with a bold middle" % i)
                    cursor = cell.createTextCursor()
                    cursor.gotoStart(False)
                    cursor.goRight(5, False)
                    cursor.goRight(4 + i % 5, True)
                    cursor.setPropertyValue("CharWeight", 150.0)
            path = os.path.join(folder, name + ".xls")
            doc.storeToURL(uno.systemPathToFileUrl(path), libreoffice.props(FilterName="MS Excel 97"))
            doc.close(True)
            paths[name] = path
    return paths


def write_xlwt_books(folder):
    """The same workbooks from a second writer; both cap a cell's text at
    32,767 characters, so the longest cases are the unit tests'."""
    try:
        import xlwt
    except ImportError:
        print("xlwt is not installed (python3-xlwt): LibreOffice's workbooks alone")
        return {}
    paths = {}
    for name, rows in list(CASES.items()) + [("rich", None)]:
        book = xlwt.Workbook(encoding="utf-8")
        sheet = book.add_sheet("Strings")
        if rows is not None:
            for r, row in enumerate(rows):
                if len(row[0]) <= 32767:
                    sheet.write(r, 0, row[0])
        else:
            bold = xlwt.Font()
            bold.bold = True
            for i in range(40):
                text = "rich %d text with a bold middle" % i
                cut = 5 + 4 + i % 5
                sheet.write_rich_text(i, 0, [(text[:5], xlwt.Font()), (text[5:cut], bold), (text[cut:], xlwt.Font())])
        path = os.path.join(folder, "xlwt-" + name + ".xls")
        book.save(path)
        paths["xlwt-" + name] = path
    return paths


def texts(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    out = []
    for sheet in book.sheets():
        for r in range(sheet.nrows):
            for c in range(sheet.row_len(r)):
                if sheet.cell_type(r, c) == xlrd.XL_CELL_TEXT:
                    out.append((r, c, sheet.cell_value(r, c), sheet.rich_text_runlist_map.get((r, c))))
    return out


def table(path):
    with olefile.OleFileIO(path) as ole:
        stream = ole.openstream("Workbook").read()
    recs = xw.records(stream, 0)
    return xw.normalised("globals", recs)[4], xw.extsst_faults(recs)


def main(kelmo, work):
    faults = kc.Faults()
    paths = write_books(work)
    paths.update(write_xlwt_books(work))
    for name, path in paths.items():
        out = os.path.join(work, name + "-saved.xls")
        result = kc.run(kelmo, "edit", path, "-o", out)
        if result.returncode != 0:
            faults.bad("%s: %s" % (name, result.stderr.decode("utf-8", "replace").strip()))
            continue
        before, after = texts(path), texts(out)
        faults.check(before == after, "%s: xlrd reads %d texts, %d equal" % (
            name, len(after), sum(a == b for a, b in zip(before, after))))
        faults.check(len(before) > 0, "%s: no text read" % name)
        strings, _ = table(path)
        saved, pointers = table(out)
        faults.check(strings == saved, "%s: the saved SST decodes otherwise" % name)
        for fault in pointers:
            faults.bad("%s: %s" % (name, fault))
        longest = max(len(t[2]) for t in before) if before else 0
        runs = sum(1 for _, r, _ in saved or () if r)
        print("%s: %d texts, longest %d characters, %d shared strings, %d with runs" % (
            name, len(before), longest, len(saved or ()), runs))
        if name.endswith("rich"):
            faults.check(runs > 0, "%s: the writer wrote no runs" % name)
    faults.finish(len(paths), "workbooks")


if __name__ == "__main__":
    main(*sys.argv[1:])
