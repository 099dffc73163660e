#!/usr/bin/python3
"""kelmo edit's sort against LibreOffice sorting the same CSV through its UNO
API, for tests/interop/sheet_sort_libreoffice.sh; the cases run as those
of sheet_shape_libreoffice.py, each one operation
"sort RANGE KEY... [asc|desc]". Keys are columns (rows are sorted); at most
three, as the UNO sort takes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from libreoffice import props  # noqa: E402
from sheet_shape_libreoffice import column_index, main  # noqa: E402


def sort(office, source, target, operations):
    import uno
    from com.sun.star.table import TableSortField

    (operation,) = operations
    words = operation.split()
    ascending = True
    if words[-1] in ("asc", "desc"):
        ascending = words.pop() == "asc"
    block, keys = words[1], words[2:]
    doc = office.load(source, FilterName="Text - txt - csv (StarCalc)", FilterOptions="44,34,76,1")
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
    doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(target)),
                   props(FilterName="Text - txt - csv (StarCalc)", FilterOptions="44,34,76,1"))
    doc.close(True)


if __name__ == "__main__":
    sys.exit(main(sort))
