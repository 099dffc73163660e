"""The peer of bench/xlsx_structure_bench.cpp: LibreOffice through UNO on
the same workbook, one row inserted at the top of Sheet1, then 100 more one
by one, each followed by a save as XLSX; prints seconds per edit and per
save. Needs python3-uno and a running soffice
(soffice --headless --accept="socket,host=localhost,port=2002;urp;")."""

import os, sys, time

try:
    import uno
    from com.sun.star.beans import PropertyValue
except ImportError:
    print("skipped: python3-uno is missing")
    sys.exit(0)


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


path = os.path.abspath(sys.argv[1])
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
context = resolver.resolve("uno:socket,host=localhost,port=2002;urp;StarOffice.ComponentContext")
desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0, (prop("Hidden", True),))
rows = doc.Sheets.getByIndex(0).Rows
at = time.perf_counter()
rows.insertByIndex(0, 1)
first = time.perf_counter() - at
edits = saves = 0.0
out = uno.systemPathToFileUrl(path + ".peer.xlsx")
for _ in range(100):
    at = time.perf_counter()
    rows.insertByIndex(0, 1)
    edits += time.perf_counter() - at
    at = time.perf_counter()
    doc.storeToURL(out, (prop("FilterName", "Calc MS Excel 2007 XML"),))
    saves += time.perf_counter() - at
doc.close(True)
print(f"first edit {first:.4f} s, edit {edits / 100:.4f} s, save {saves / 100:.4f} s")
