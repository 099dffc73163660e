"""sheet_cells_refusals_xvfb.py KELMO WORK: see sheet_cells_refusals_xvfb.sh."""

import os
import shutil
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
import xvfb  # noqa: E402
import sheet_cells_xvfb as cells_check  # noqa: E402  (its Window and cells)

KELMO, WORK = sys.argv[1:3]
MESSAGES = {"protected": "The cells are locked on a protected sheet.",
            "array": "You cannot change part of an array formula.",
            "data table": "You cannot change part of a data table."}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def protected_book():
    import openpyxl
    path = os.path.join(WORK, "Protected.xlsx")
    book = openpyxl.Workbook()
    sheet = book.active
    for row in range(1, 4):
        sheet.cell(row=row, column=1, value=row)
        sheet.cell(row=row, column=2, value="=A%d*2" % row)
    sheet["D1"] = "source"
    # Every cell is locked by default; the sheet's protection makes it count.
    sheet.protection.sheet = True
    book.save(path)
    return path


def data_table_book():
    """A one-input data table at B2:B4 over A1 (openpyxl writes the cells;
    the table's formula is set in the sheet's XML, which openpyxl does not
    write)."""
    import openpyxl
    plain = os.path.join(WORK, "plain.xlsx")
    book = openpyxl.Workbook()
    sheet = book.active
    sheet["A1"] = 5
    sheet["B1"] = "=A1*3"
    for row in range(2, 5):
        sheet.cell(row=row, column=1, value=row)
        sheet.cell(row=row, column=2, value=row * 3)
    sheet["D1"] = "source"
    book.save(plain)
    path = os.path.join(WORK, "DataTable.xlsx")
    with zipfile.ZipFile(plain) as source, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for item in source.infolist():
            data = source.read(item.filename)
            if item.filename == "xl/worksheets/sheet1.xml":
                text = data.decode()
                cell = '<c r="B2" t="n"><v>6</v></c>'
                if cell not in text:
                    fail("openpyxl wrote B2 differently: %s" % text[:400])
                text = text.replace(cell, '<c r="B2"><f t="dataTable" ref="B2:B4" dt2D="0" dtr="0" r1="A1"/>'
                                          '<v>6</v></c>')
                data = text.encode()
            target.writestr(item, data)
    return path


def array_book(office):
    import uno
    path = os.path.join(WORK, "Array.xlsx")
    doc = office.new_sheet_document()
    sheet = doc.Sheets.getByIndex(0)
    for row in range(3):
        sheet.getCellByPosition(0, row).Value = row + 1
    sheet.getCellRangeByName("C1:C3").setArrayFormula("A1:A3*2")
    sheet.getCellRangeByName("E1").String = "source"
    doc.storeToURL(uno.systemPathToFileUrl(path), libreoffice.props(FilterName="Calc Office Open XML"))
    doc.close(True)
    return path


def formulas(path):
    """Every cell's value or formula text, as openpyxl reads it."""
    import openpyxl
    sheet = openpyxl.load_workbook(path).worksheets[0]
    read = {}
    for row in sheet.iter_rows():
        for c in row:
            value = c.value
            if value is None:
                continue
            read[c.coordinate] = getattr(value, "text", value)
    return read


def refuse(window, what, message):
    """The message shows once, and Return (its one button) dismisses it."""
    try:
        xvfb.find_view(window.tree, text=message, timeout=15)
    except RuntimeError as error:
        fail("%s: no %r (%s)" % (what, message, error))
    window.keys("Return")
    deadline = time.time() + 10
    while any(v.get("text") == message for v in xvfb.shown_views(window.tree)):
        if time.time() > deadline:
            fail("%s: the message stayed after Return" % what)
        time.sleep(0.2)


def check_book(display, kind, path, source, target):
    before = formulas(path)
    out = os.path.join(WORK, os.path.basename(path).replace(".xlsx", "-out.xlsx"))
    window = cells_check.Window(display, path, out, kind.replace(" ", "-"), "pad")
    message = MESSAGES[kind]
    try:
        window.goto(source)
        window.keys("ctrl+c")
        window.goto(target)
        window.keys("ctrl+v")
        refuse(window, kind + ": Control+V", message)
        window.goto(target)
        window.keys("ctrl+x")
        refuse(window, kind + ": Control+X", message)
        window.goto(target)
        window.keys("Delete")
        refuse(window, kind + ": Delete", message)
        window.goto(target)
        window.xdo("type", "--delay", "80", "9")
        window.keys("Return")
        refuse(window, kind + ": typing", message)
        window.save()
    finally:
        window.close()
    after = formulas(out)
    if after != before:
        changed = sorted((k, before.get(k), after.get(k)) for k in set(before) | set(after)
                         if before.get(k) != after.get(k))
        fail("%s: the refused edits changed cells (cell, before, after): %s" % (kind, changed))


def main():
    with libreoffice.Session(timeout=120) as office:
        array = array_book(office)
    books = [("protected", protected_book(), "D1", "A2"), ("data table", data_table_book(), "D1", "B3"),
             ("array", array, "E1", "C2")]
    server, display = xvfb.start_xvfb("1280x1024x24")
    try:
        for kind, path, source, target in books:
            check_book(display, kind, path, source, target)
    finally:
        server.terminate()
        server.wait(timeout=20)
    print("ok: paste, cut, Delete and typing onto a protected sheet's locked cell (openpyxl), a data table's "
          "cell and an array formula's (LibreOffice) each show their message, and the saved files read unchanged")
    return 0


if __name__ == "__main__":
    sys.exit(main())
