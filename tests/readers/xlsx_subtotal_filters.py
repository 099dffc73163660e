# kelmo-check
"""SUBTOTAL over rows a filter hides, in workbooks openpyxl writes: a
sheet's own filter (autoFilter with a filterColumn) and a table's make
their hidden rows filtered rows, which every code leaves out (1 to 11 as
101 to 111); a row hidden outside them, or under a filter without
criteria, is hidden by hand and counts for 1 to 11. kelmo convert --recalc
writes the values, read back with openpyxl (data_only)."""
import os
import warnings

import kelmo_check as kc

kc.need_modules("openpyxl")
warnings.filterwarnings("ignore")
import openpyxl  # noqa: E402
import zipfile  # noqa: E402

from openpyxl.worksheet.filters import AutoFilter  # noqa: E402
from openpyxl.worksheet.table import Table  # noqa: E402

work = kc.scratch_dir()
book = openpyxl.Workbook()
# B2:B6 hold 10 to 50 under a header; rows 3 and 5 hidden inside the
# filtered rows, row 8 (B8 = 7) hidden below them.
EXPECTED = {}
for name, kind in (("Sheet", "sheet filter"), ("Table", "table filter"), ("Plain", "no criteria")):
    sheet = book.active if name == "Sheet" else book.create_sheet(name)
    sheet.title = name
    sheet["A1"], sheet["B1"] = "Item", "Amount"
    for row in range(2, 7):
        sheet.cell(row=row, column=1, value="i%d" % row)
        sheet.cell(row=row, column=2, value=(row - 1) * 10)
    sheet["B8"] = 7
    for row in (3, 5, 8):
        sheet.row_dimensions[row].hidden = True
    if kind == "sheet filter":
        sheet.auto_filter.ref = "A1:B6"
        sheet.auto_filter.add_filter_column(1, ["10", "30", "50"])
    elif kind == "table filter":
        # openpyxl writes a table's filter without its columns: they go in
        # after the save.
        sheet.add_table(Table(displayName="Sales", ref="A1:B6", autoFilter=AutoFilter(ref="A1:B6")))
    else:
        sheet.auto_filter.ref = "A1:B6"
    filtered = kind != "no criteria"
    cases = [
        ("=SUBTOTAL(9,B2:B8)", 97 if filtered else 157),
        ("=SUBTOTAL(109,B2:B8)", 90),
        ("=SUBTOTAL(2,B2:B6)", 3 if filtered else 5),
        ("=SUBTOTAL(9,B3)", 0 if filtered else 20),
        ("=SUBTOTAL(9,B8)", 7),
    ]
    if kind == "table filter":
        cases.append(("=SUBTOTAL(9,Sales[Amount])", 90))
    for index, (formula, value) in enumerate(cases, 1):
        sheet.cell(row=index, column=4, value=formula)
        EXPECTED[(name, "D%d" % index)] = (formula, kind, value)
source = os.path.join(work, "filters.xlsx")
out = os.path.join(work, "filters-kelmo.xlsx")
book.save(source + ".tmp")
FILTER = ('<autoFilter ref="A1:B6"><filterColumn colId="1"><filters><filter val="10"/><filter val="30"/>'
          '<filter val="50"/></filters></filterColumn></autoFilter>')
with zipfile.ZipFile(source + ".tmp") as unfiltered, zipfile.ZipFile(source, "w", zipfile.ZIP_DEFLATED) as filtered:
    for item in unfiltered.infolist():
        data = unfiltered.read(item.filename)
        if item.filename.startswith("xl/tables/"):
            text = data.decode("utf-8")
            if '<autoFilter ref="A1:B6"/>' not in text:
                kc.fail("openpyxl wrote the table's filter in a form this check does not know: " + text[:200])
            data = text.replace('<autoFilter ref="A1:B6"/>', FILTER).encode("utf-8")
        filtered.writestr(item, data)
result = kc.run_kelmo("convert", "--recalc", source, out)
if result.returncode != 0:
    kc.fail("kelmo convert --recalc: %s" % result.stderr.decode(errors="replace").strip())
values = openpyxl.load_workbook(out, data_only=True)
faults = kc.Faults()
for (name, cell), (formula, kind, value) in sorted(EXPECTED.items()):
    faults.check(values[name][cell].value == value,
                 "%s!%s %s (%s): kelmo %r, expected %r" % (name, cell, formula, kind, values[name][cell].value, value))
faults.finish(len(EXPECTED), "SUBTOTAL cells")
