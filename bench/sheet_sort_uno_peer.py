#!/usr/bin/python3
"""LibreOffice's own sort through UNO of the sheet editor's benchmark
workbook (bench/gen_sheet_editor_book.py): the 100,000 rows A1:J100000 by
column C, descending, no header, timed once after the load, the peer of
sheet_search_sort_bench's BM_SortRows.

Usage: sheet_sort_uno_peer.py BOOK.xlsx
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "interop"))
import libreoffice  # noqa: E402


def main():
    import uno
    from com.sun.star.table import TableSortField

    with libreoffice.Session(timeout=900) as office:
        doc = office.load(sys.argv[1])
        cells = doc.Sheets.getByIndex(0).getCellRangeByName("A1:J100000")
        key = TableSortField()
        key.Field = 2
        key.IsAscending = False
        descriptor = cells.createSortDescriptor()
        for p in descriptor:
            if p.Name == "SortFields":
                p.Value = uno.Any("[]com.sun.star.table.TableSortField", (key,))
            elif p.Name == "ContainsHeader":
                p.Value = False
        start = time.perf_counter()
        cells.sort(descriptor)
        elapsed = time.perf_counter() - start
        doc.close(True)
    print("LibreOffice UNO sort of 100,000 rows by column C: %.1f ms" % (elapsed * 1000))
    return 0


if __name__ == "__main__":
    sys.exit(main())
