"""LibreOffice's peer of xls_sheet_records_bench: a sheet of 10,000 merged
ranges, 5,000 hyperlinks and 500 conditional formats of two rules each made
through UNO, then 100 single-row
insertions at its top, timed in LibreOffice through UNO (insertByIndex).
Prints the milliseconds of the insertions.

usage: /usr/bin/python3 bench/xls_sheet_records_uno_peer.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "interop"))
import libreoffice  # noqa: E402

def uno_operator_greater():
    import uno
    return uno.Enum("com.sun.star.sheet.ConditionOperator", "GREATER")


with libreoffice.Session(timeout=1200) as office:
    doc = office.new_sheet_document()
    sheet = doc.Sheets.getByIndex(0)
    for i in range(10000):
        row, col = 1 + 2 * (i % 30000), 2 * (i // 30000)
        sheet.getCellRangeByPosition(col, row, col + 1, row).merge(True)
    for i in range(5000):
        cell = sheet.getCellByPosition(5, 2 + 3 * i)
        field = doc.createInstance("com.sun.star.text.TextField.URL")
        field.URL = "https://example.com/%d" % i
        field.Representation = "link %d" % i
        cell.getText().insertTextContent(cell.getText().createTextCursor(), field, False)
    for i in range(500):
        block = sheet.getCellRangeByPosition(8, 4 * i, 9, 4 * i + 3)
        entries = block.ConditionalFormat
        for _ in range(2):
            entries.addNew(libreoffice.props(Operator=uno_operator_greater(), Formula1="$E$1", StyleName="Good"))
        block.ConditionalFormat = entries
    start = time.perf_counter()
    for _ in range(100):
        sheet.Rows.insertByIndex(0, 1)
    print("LibreOffice: 100 row insertions in %.1f ms" % ((time.perf_counter() - start) * 1000))
    doc.close(True)
