"""sheet_cells_refusals_xvfb.py KELMO WORK: see sheet_cells_refusals_xvfb.sh."""

import os
import random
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


def kelmo(*arguments):
    done = subprocess.run([KELMO] + list(arguments), capture_output=True, text=True, timeout=120,
                          env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    if done.returncode != 0:
        fail("kelmo %s: %s" % (" ".join(arguments), done.stderr.strip()[-400:]))


def hostile_variants(good):
    """Bytes another program may offer as cells: random, too short, cut in
    half, and the real bytes with a count of 2^31 - 1, or a block wider
    than the sheet's 16,384 columns, written over each early field."""
    rng = random.Random(226)
    variants = [bytes(rng.randrange(256) for _ in range(300)), good[:3], good[:len(good) // 2]]
    for count, places in ((0x7FFFFFFF, range(0, 32, 4)), (16385, range(0, 16, 4))):
        for at in places:
            if at + 4 <= len(good):
                variants.append(good[:at] + count.to_bytes(4, "little") + good[at + 4:])
    return variants


def offer(display, data):
    """xclip owns the X clipboard with DATA as the app's cell form."""
    path = os.path.join(WORK, "offered.cells")
    with open(path, "wb") as f:
        f.write(data)
    subprocess.run(["xclip", "-selection", "clipboard", "-t", "application/x-kelmo-sheet", "-i", path],
                   env=dict(os.environ, DISPLAY=display), check=True, timeout=30)


def hostile_round(display):
    """Bytes from another process pasted with Control+V: nothing lands from
    what does not read and the window lives on; the good bytes then paste."""
    good_path = os.path.join(WORK, "good.cells")
    kelmo("edit", "--new", "xlsx", "-e", "set A1 7", "-e", "set A2 =A1*2", "-e", "copy A1:A2 " + good_path,
          "-o", os.path.join(WORK, "source.xlsx"))
    with open(good_path, "rb") as f:
        good = f.read()
    book = os.path.join(WORK, "Open.xlsx")
    import openpyxl
    workbook = openpyxl.Workbook()
    workbook.active["A1"] = "kept"
    workbook.save(book)
    out = os.path.join(WORK, "Open-out.xlsx")
    window = cells_check.Window(display, book, out, "hostile", "pad")
    try:
        window.goto("C5")
        for data in hostile_variants(good) + [good]:
            offer(display, data)
            # The window reads the clipboard when the pointer comes back.
            window.xdo("mousemove", "1200", "1000")
            window.xdo("mousemove", "450", "500")
            time.sleep(0.3)
            window.keys("ctrl+v")
            if window.process.poll() is not None:
                fail("the window ended (status %s) pasting %d hostile bytes" % (window.process.returncode,
                                                                                len(data)))
        window.save()
    finally:
        window.close()
    got = formulas(out)
    if got != {"A1": "kept", "C5": 7, "C6": "=C5*2"}:
        fail("after the hostile pastes and the good one the file holds %s" % got)


def main():
    with libreoffice.Session(timeout=120) as office:
        array = array_book(office)
    books = [("protected", protected_book(), "D1", "A2"), ("data table", data_table_book(), "D1", "B3"),
             ("array", array, "E1", "C2")]
    server, display = xvfb.start_xvfb("1280x1024x24")
    try:
        for kind, path, source, target in books:
            check_book(display, kind, path, source, target)
        hostile_round(display)
    finally:
        server.terminate()
        server.wait(timeout=20)
    print("ok: paste, cut, Delete and typing onto a protected sheet's locked cell (openpyxl), a data table's "
          "cell and an array formula's (LibreOffice) each show their message, and the saved files read unchanged; "
          "random, short, cut and oversized cell bytes from another process paste nothing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
