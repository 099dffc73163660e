"""The peer side of sheet_clipboard_libreoffice.sh: LibreOffice headless
opens the CSV, merges A2:B2, copies A1:C3 to D4 and to B6 with copyRange
(the same order as kelmo's operations) and stores the sheet as CSV; the
two CSVs are compared field by field (quoting aside)."""
import csv
import os
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.table import CellAddress

source, target, ours = (os.path.abspath(p) for p in sys.argv[1:4])


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


profile = tempfile.mkdtemp()
office = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore",
                           f"-env:UserInstallation=file://{profile}",
                           "--accept=socket,host=127.0.0.1,port=2083;urp;"])
try:
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(60):
        try:
            context = resolver.resolve("uno:socket,host=127.0.0.1,port=2083;urp;StarOffice.ComponentContext")
            break
        except Exception:
            time.sleep(0.5)
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0,
                                       (prop("FilterName", "Text - txt - csv (StarCalc)"),
                                        prop("FilterOptions", "44,34,76,1"), prop("Hidden", True)))
    sheet = doc.Sheets.getByIndex(0)
    sheet.getCellRangeByName("A2:B2").merge(True)
    block = sheet.getCellRangeByName("A1:C3").getRangeAddress()
    for col, row in ((3, 3), (1, 5)):
        where = CellAddress()
        where.Sheet, where.Column, where.Row = 0, col, row
        sheet.copyRange(where, block)
    # Quote every text field, CR LF after each row, UTF-8.
    doc.storeToURL(uno.systemPathToFileUrl(target),
                   (prop("FilterName", "Text - txt - csv (StarCalc)"), prop("FilterOptions", "44,34,76,1,,0,true")))
    doc.close(True)
finally:
    office.terminate()
    office.wait()


def rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        table = [row for row in csv.reader(f)]
    while table and not any(table[-1]):
        table.pop()
    return [row[: max((i + 1 for i, v in enumerate(row) if v), default=0)] for row in table]


if rows(ours) != rows(target):
    print("FAIL: kelmo and LibreOffice differ")
    print("kelmo:      ", rows(ours))
    print("LibreOffice:", rows(target))
    sys.exit(1)
