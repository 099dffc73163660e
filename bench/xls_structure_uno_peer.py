#!/usr/bin/python3
"""LibreOffice's side of bench/xls_structure_bench.cpp: the same sheet (60,000
numbers in column A read by 60,000 formulas =A1+1... in column B, 10,000
merged ranges over D:E, 1,000 conditional formats over E:F) made through UNO
and stored as XLS, then, on that file loaded afresh each time, the same edits
timed: one row and then 100 rows inserted at the top, the same deleted, rows
1-10,000 sorted in reverse. Prints milliseconds per edit, the least of three.

usage: /usr/bin/python3 bench/xls_structure_uno_peer.py [OUT.xls]"""

import os, sys, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "interop"))
import libreoffice  # noqa: E402
from libreoffice import props  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/kelmo-xls-structure.xls"
N = 60000

with libreoffice.Session(timeout=1800) as office:
    import uno
    from com.sun.star.table import CellRangeAddress, TableSortField
    from com.sun.star.sheet.ConditionOperator import GREATER

    doc = office.new_sheet_document()
    sheet = doc.Sheets.getByIndex(0)
    sheet.getCellRangeByName(f"A1:A{N}").setDataArray(tuple((float(r),) for r in range(N)))
    sheet.getCellRangeByName(f"B1:B{N}").setFormulaArray(tuple((f"=A{r + 1}+1",) for r in range(N)))
    for i in range(10000):
        sheet.getCellRangeByPosition(3, 2 * i, 4, 2 * i).merge(True)
    for i in range(1000):
        block = sheet.getCellRangeByPosition(5, 4 * i, 6, 4 * i + 3)
        formats = block.ConditionalFormat
        formats.addNew(props(Operator=GREATER, Formula1="E1", StyleName="Accent"))
        block.ConditionalFormat = formats
    doc.storeToURL(uno.systemPathToFileUrl(out), props(FilterName="MS Excel 97"))
    doc.close(True)

    def timed(edit):
        best = None
        for _ in range(3):
            doc = office.load(out)
            sheet = doc.Sheets.getByIndex(0)
            start = time.perf_counter()
            edit(sheet)
            elapsed = time.perf_counter() - start
            doc.close(True)
            best = elapsed if best is None else min(best, elapsed)
        return best * 1000

    def sort(sheet):
        block = sheet.getCellRangeByPosition(0, 0, 1, 9999)
        descriptor = block.createSortDescriptor()
        field = TableSortField()
        field.Field = 0
        field.IsAscending = False
        for p in descriptor:
            if p.Name == "SortFields":
                p.Value = uno.Any("[]com.sun.star.table.TableSortField", (field,))
        uno.invoke(block, "sort", (descriptor,))

    for name, edit in (("insert 1 row", lambda s: s.Rows.insertByIndex(0, 1)),
                       ("insert 100 rows", lambda s: s.Rows.insertByIndex(0, 100)),
                       ("delete 1 row", lambda s: s.Rows.removeByIndex(0, 1)),
                       ("delete 100 rows", lambda s: s.Rows.removeByIndex(0, 100)),
                       ("sort 10,000 rows", sort)):
        print(f"LibreOffice UNO {name}: {timed(edit):.1f} ms")
