#!/usr/bin/python3
"""Applies kelmo edit's shape operations to a CSV through LibreOffice's UNO
API and writes the sheet back as CSV, for tests/interop/sheet_shape_libreoffice.sh.

usage: sheet_shape_libreoffice.py PORT IN.csv OUT.csv OPERATION...
Each OPERATION is as kelmo edit -e takes it: insert-rows ROW N,
delete-rows ROW N, insert-cols COL N, delete-cols COL N,
insert-cells RANGE down|right, copy-cells RANGE A1, move-cells RANGE A1,
fill CELL RANGE, merge RANGE, set CELL =FORMULA.
"""
import os
import sys

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.sheet.CellInsertMode import DOWN, RIGHT
from com.sun.star.table import CellAddress


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def column_index(letters):
    index = 0
    for ch in letters.upper():
        index = index * 26 + ord(ch) - 64
    return index - 1


def main():
    port, source, target, operations = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    context = resolver.resolve(f"uno:socket,host=localhost,port={port};urp;StarOffice.ComponentContext")
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    url = uno.systemPathToFileUrl(os.path.abspath(source))
    # Text CSV: comma, double quote, UTF-8, from line 1, standard columns.
    doc = desktop.loadComponentFromURL(url, "_blank", 0, (prop("Hidden", True), prop("FilterName", "Text - txt - csv (StarCalc)"),
                                                         prop("FilterOptions", "44,34,76,1")))
    sheet = doc.Sheets.getByIndex(0)
    for operation in operations:
        words = operation.split()
        verb = words[0]
        if verb in ("insert-rows", "delete-rows"):
            rows = sheet.getRows()
            (rows.insertByIndex if verb == "insert-rows" else rows.removeByIndex)(int(words[1]) - 1, int(words[2]))
        elif verb in ("insert-cols", "delete-cols"):
            cols = sheet.getColumns()
            (cols.insertByIndex if verb == "insert-cols" else cols.removeByIndex)(column_index(words[1]), int(words[2]))
        elif verb == "insert-cells":
            address = sheet.getCellRangeByName(words[1]).getRangeAddress()
            sheet.insertCells(address, DOWN if words[2] == "down" else RIGHT)
        elif verb in ("copy-cells", "move-cells"):
            address = sheet.getCellRangeByName(words[1]).getRangeAddress()
            cell = sheet.getCellRangeByName(words[2]).getCellAddress()
            (sheet.copyRange if verb == "copy-cells" else sheet.moveRange)(cell, address)
        elif verb == "fill":
            source_address = sheet.getCellRangeByName(words[1]).getRangeAddress()
            area = sheet.getCellRangeByName(words[2]).getRangeAddress()
            for row in range(area.StartRow, area.EndRow + 1):
                for col in range(area.StartColumn, area.EndColumn + 1):
                    if (col, row) != (source_address.StartColumn, source_address.StartRow):
                        sheet.copyRange(CellAddress(0, col, row), source_address)
        elif verb == "set":
            sheet.getCellRangeByName(words[1]).setFormula(operation.split(None, 2)[2])
        elif verb == "merge":
            sheet.getCellRangeByName(words[1]).merge(True)
        else:
            raise SystemExit(f"unknown operation {operation}")
    out = uno.systemPathToFileUrl(os.path.abspath(target))
    doc.storeToURL(out, (prop("FilterName", "Text - txt - csv (StarCalc)"), prop("FilterOptions", "44,34,76,1")))
    doc.close(True)


if __name__ == "__main__":
    main()
