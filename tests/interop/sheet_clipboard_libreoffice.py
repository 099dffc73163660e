"""The peer side of sheet_clipboard_libreoffice.sh: LibreOffice headless
opens the CSV, merges A2:B2, copies A1:C3 to D4 and to B6 with copyRange
(the same order as kelmo's operations) and stores the sheet as CSV with
quoted fields and CR LF line ends."""
import os
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.table import CellAddress

source, target = (os.path.abspath(p) for p in sys.argv[1:3])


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
