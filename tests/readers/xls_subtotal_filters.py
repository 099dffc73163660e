# kelmo-check
"""SUBTOTAL over rows a filter hides, in a BIFF8 workbook a spreadsheet
program wrote (tests/Spreadsheet/data/subtotal_filters_gen.py): the sheet
whose filter has criteria (an AutoFilter record, its range the sheet's
_FilterDatabase name) leaves its hidden rows out of every code; under a
filter without criteria a hidden row counts for 1 to 11. kelmo convert
--recalc writes the results into an XLSX, read back with openpyxl (and the
fixture's records are checked with xlrd's compound-file reader)."""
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

out = os.path.join(kc.scratch_dir(), "filters-kelmo.xlsx")
result = kc.run_kelmo("convert", "--recalc", FIXTURE, out)
if result.returncode != 0:
    kc.fail("kelmo convert --recalc: %s" % result.stderr.decode(errors="replace").strip())
book = openpyxl.load_workbook(out, data_only=True)
faults = kc.Faults()
for (name, row), value in sorted(EXPECTED.items()):
    found = book[name].cell(row=row + 1, column=4).value
    faults.check(found == value, "%s!D%d: kelmo %r, expected %r" % (name, row + 1, found, value))
faults.finish(len(EXPECTED), "SUBTOTAL cells")
