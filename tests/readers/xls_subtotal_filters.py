# kelmo-check
"""SUBTOTAL over rows a filter hides, in a BIFF8 workbook a spreadsheet
program wrote (tests/Spreadsheet/data/subtotal_filters_gen.py): the sheet
whose filter has criteria (an AutoFilter record, its range the sheet's
_FilterDatabase name) leaves its hidden rows out of every code; under a
filter without criteria a hidden row counts for 1 to 11. kelmo convert
--recalc writes the results into an XLSX (read back with openpyxl) and into
the XLS's own records (read back with xlrd; the fixture stores other
results for the Plain sheet, so a kept stored result shows)."""
import os
import struct

import kelmo_check as kc

kc.need_modules("xlrd", "openpyxl")
import openpyxl  # noqa: E402
import xlrd  # noqa: E402

FIXTURE = os.path.join(kc.HERE, "..", "Spreadsheet", "data", "subtotal_filters.xls")
EXPECTED = {
    ("Filtered", 0): 97, ("Filtered", 1): 90, ("Filtered", 2): 3, ("Filtered", 3): 0, ("Filtered", 4): 7,
    ("Plain", 0): 157, ("Plain", 1): 5,
}

# The fixture must hold what the cases are about: one AutoFilter record (the
# Filtered sheet's criteria) and a filter database name per sheet.
stream = xlrd.compdoc.CompDoc(open(FIXTURE, "rb").read(), logfile=open(os.devnull, "w")).get_named_stream("Workbook")
kinds = []
at = 0
while at + 4 <= len(stream):
    kind, size = struct.unpack_from("<HH", stream, at)
    kinds.append(kind)
    at += 4 + size
if kinds.count(0x009E) != 1 or kinds.count(0x009D) != 2:
    kc.fail("the fixture's filters are not the ones this check is about: regenerate it")

work = kc.scratch_dir()
faults = kc.Faults()
for kind in ("xlsx", "xls"):
    out = os.path.join(work, "filters-kelmo." + kind)
    result = kc.run_kelmo("convert", "--recalc", FIXTURE, out)
    if result.returncode != 0:
        kc.fail("kelmo convert --recalc to %s: %s" % (kind, result.stderr.decode(errors="replace").strip()))
    if kind == "xlsx":
        book = openpyxl.load_workbook(out, data_only=True)
        value_at = lambda name, row: book[name].cell(row=row + 1, column=4).value  # noqa: E731
    else:
        read = xlrd.open_workbook(out)
        value_at = lambda name, row: read.sheet_by_name(name).cell_value(row, 3)  # noqa: E731
    for (name, row), value in sorted(EXPECTED.items()):
        found = value_at(name, row)
        faults.check(found == value, "%s %s!D%d: kelmo %r, expected %r" % (kind, name, row + 1, found, value))
faults.finish(2 * len(EXPECTED), "SUBTOTAL cells")
