# kelmo-check
"""kelmo convert of an XLS workbook to CSV, every sheet ("%s" in OUT), read
against xlrd's values: the fixtures of the streamed cases (dates of both
date systems, sectioned formats, runs of integers, texts past an SST
Continue, formulas' stored texts, logicals and errors, a hidden row and
sheet), and a copy of one whose cell records come out of order (a second
record for A1 after B1), which the workbook read whole writes: the later
record's value, as xlrd keeps it."""
import csv
import datetime
import os

import kelmo_check as kc

kc.need_modules("xlrd")
import xlrd  # noqa: E402

DATA = os.path.join(kc.source_dir(), "XLS", "data")
work = kc.scratch_dir()
faults = kc.Faults()


def shown_date(value, datemode, code):
    when = xlrd.xldate_as_datetime(value, datemode)
    if code == "yyyy-mm-dd":
        return when.strftime("%Y-%m-%d")
    if code == "yyyy-mm-dd hh:mm":
        return when.strftime("%Y-%m-%d %H:%M")
    if code == "d/m/yyyy":
        return "%d/%d/%d" % (when.day, when.month, when.year)
    return None


def expected(book, sheet, r, c):
    """The field xlrd's value gives, None where only the format's rendering
    would say (checked by the engine's own tests)."""
    cell = sheet.cell(r, c)
    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return ""
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return cell.value
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return "TRUE" if cell.value else "FALSE"
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return xlrd.error_text_from_code[cell.value]
    code = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
    if cell.ctype == xlrd.XL_CELL_DATE:
        return shown_date(cell.value, book.datemode, code)
    return cell.value if code == "General" else None


def check(path, label):
    out = os.path.join(work, label + "-%s.csv")
    result = kc.run_kelmo("convert", path, out)
    if result.returncode != 0:
        faults.bad("%s: kelmo convert failed: %s" % (label, result.stderr.decode(errors="replace").strip()))
        return 0
    book = xlrd.open_workbook(path, formatting_info=True)
    compared = 0
    for sheet in book.sheets():
        written = os.path.join(work, "%s-%s.csv" % (label, sheet.name))
        if not os.path.exists(written):
            faults.bad("%s: no CSV of sheet %s" % (label, sheet.name))
            continue
        with open(written, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        last = max((r for r in range(sheet.nrows) for c in range(sheet.ncols)
                    if expected(book, sheet, r, c) not in ("", None)), default=-1)
        faults.check(len(rows) == last + 1, "%s %s: %d rows, xlrd's values end at row %d"
                     % (label, sheet.name, len(rows), last + 1))
        for r, row in enumerate(rows):
            for c, field in enumerate(row):
                want = expected(book, sheet, r, c) if r < sheet.nrows and c < sheet.ncols else ""
                if want is None:
                    continue
                compared += 1
                if isinstance(want, float):
                    # General shows six figures at least (1.23457E+11).
                    ok = abs(float(field) - want) <= 1e-5 * max(1.0, abs(want))
                else:
                    ok = field == want
                faults.check(ok, "%s %s %s: %r against xlrd's %r"
                             % (label, sheet.name, xlrd.cellname(r, c), field, want))
    return compared


count = check(os.path.join(DATA, "cell_stream_cases.xls"), "cases")
count += check(os.path.join(DATA, "cell_stream_1904.xls"), "mac")
with open(os.path.join(DATA, "cell_stream_1904.xls"), "rb") as f:
    data = bytearray(f.read())
# The RK record of A2 (row 1, column 0) moved to row 0: after B1's record.
at = data.find(bytes([0x7E, 0x02, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00]))
if at < 0:
    kc.fail("the 1904 fixture holds no RK record for A2")
data[at + 4] = 0
disorder = os.path.join(work, "disorder.xls")
with open(disorder, "wb") as f:
    f.write(data)
count += check(disorder, "disorder")
with open(os.path.join(work, "disorder-Mac.csv"), "rb") as f:
    faults.check(f.read().startswith(b'"1000","1904-01-02 12:00"\r\n'), "disorder: A1 is not the later record's")
faults.finish(count, "fields")
