#!/usr/bin/python3
"""Sorts a CSV as kelmo edit's sort operation says, through LibreOffice's UNO
API, and writes the sheet back as CSV, for tests/interop/sheet_sort_libreoffice.sh.

usage: sheet_sort_libreoffice.py PORT IN.csv OUT.csv "sort RANGE KEY... [asc|desc]"
Keys are columns (rows are sorted); at most three, as the UNO sort takes.
"""
import os
import sys

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.table import TableSortField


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
    port, source, target, operation = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
    words = operation.split()
    ascending = True
    if words[-1] in ("asc", "desc"):
        ascending = words.pop() == "asc"
    block, keys = words[1], words[2:]
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    context = resolver.resolve(f"uno:socket,host=localhost,port={port};urp;StarOffice.ComponentContext")
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    url = uno.systemPathToFileUrl(os.path.abspath(source))
    doc = desktop.loadComponentFromURL(url, "_blank", 0, (prop("Hidden", True), prop("FilterName", "Text - txt - csv (StarCalc)"),
                                                         prop("FilterOptions", "44,34,76,1")))
    sheet = doc.Sheets.getByIndex(0)
    cells = sheet.getCellRangeByName(block)
    first = cells.getRangeAddress().StartColumn
    fields = []
    for key in keys:
        field = TableSortField()
        field.Field = column_index(key) - first
        field.IsAscending = ascending
        field.IsCaseSensitive = True
        fields.append(field)
    descriptor = cells.createSortDescriptor()
    for p in descriptor:
        if p.Name == "SortFields":
            p.Value = uno.Any("[]com.sun.star.table.TableSortField", tuple(fields))
        elif p.Name == "ContainsHeader":
            p.Value = False
    cells.sort(descriptor)
    out = uno.systemPathToFileUrl(os.path.abspath(target))
    doc.storeToURL(out, (prop("FilterName", "Text - txt - csv (StarCalc)"), prop("FilterOptions", "44,34,76,1")))
    doc.close(True)


if __name__ == "__main__":
    main()
