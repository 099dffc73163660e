"""Workbooks LibreOffice makes through UNO and saves as XLS, holding the
records a sheet keeps without a model of its own: data validations of
every type, an AutoFilter range, scenarios, a consolidation, and (in a
second workbook) a data-pilot table with a page field.

    make(office, directory) -> {"kept": path, "pivot": path}
"""

import os


def _fill(sheet, rows):
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            cell = sheet.getCellByPosition(c, r)
            if isinstance(value, str):
                cell.setString(value)
            else:
                cell.setValue(value)


DATA = [["Region", "Item", "Amount"]] + [
    [["North", "South", "East"][i % 3], ["Pen", "Ink", "Pad", "Cap"][i % 4], float(10 + 7 * i)] for i in range(12)]

# (range, type, operator, formula1, formula2, prompt title, prompt, error title, error)
VALIDATIONS = [
    ("E2:E6", "WHOLE", "BETWEEN", "1", "10", "Whole", "From 1 to 10", "Out of range", "Give 1 to 10"),
    ("F2:F4 F8:F9", "DECIMAL", "GREATER", "0.5", "", "Decimal", "Above one half", "", ""),
    ("G2", "LIST", "EQUAL", '"Pen";"Ink";"Pad"', "", "", "", "Choose", "One of the items"),
    ("H3:H5", "DATE", "NOT_BETWEEN", "36526", "36891", "Date", "Not in 2000", "", ""),
    ("I2:I3", "TIME", "LESS_EQUAL", "0.5", "", "", "", "", ""),
    ("J4:J12", "TEXT_LEN", "LESS", "6", "", "Short", "Fewer than six", "Too long", "Fewer than six characters"),
    ("K2:K6", "CUSTOM", "EQUAL", "MOD(K2;2)=0", "", "", "", "Even", "Even numbers"),
    ("L2:L3", "DECIMAL", "NOT_EQUAL", "$C$2", "", "", "", "", ""),
]


def _validations(sheet):
    import uno
    for ranges, kind, op, f1, f2, ptitle, prompt, etitle, error in VALIDATIONS:
        parts = [sheet.getCellRangeByName(part) for part in ranges.split()]
        validation = parts[0].Validation
        validation.Type = uno.Enum("com.sun.star.sheet.ValidationType", kind)
        validation.setOperator(uno.Enum("com.sun.star.sheet.ConditionOperator", op))
        validation.setFormula1(f1)
        if f2:
            validation.setFormula2(f2)
        validation.ShowInputMessage = bool(prompt)
        validation.InputTitle = ptitle
        validation.InputMessage = prompt
        validation.ShowErrorMessage = bool(error)
        validation.ErrorTitle = etitle
        validation.ErrorMessage = error
        # The same rule over two ranges is one rule with both.
        for part in parts:
            part.Validation = validation


def _autofilter(doc, sheet):
    from com.sun.star.table import CellRangeAddress
    # The sheet's own (unnamed) range is the one an XLS filter is saved from.
    index = sheet.RangeAddress.Sheet
    unnamed = doc.getPropertyValue("UnnamedDatabaseRanges")
    unnamed.setByTable(CellRangeAddress(index, 0, 0, 2, len(DATA) - 1))
    unnamed.getByTable(index).AutoFilter = True
    # Two conditions: a number above 30 in Amount, a text in Region, so
    # that the filter's column records carry both kinds of operand.
    from com.sun.star.sheet import TableFilterField
    import uno
    connection = uno.Enum("com.sun.star.sheet.FilterConnection", "AND")
    above = TableFilterField(connection, 2, uno.Enum("com.sun.star.sheet.FilterOperator", "GREATER"), True, 30.0, "")
    region = TableFilterField(connection, 0, uno.Enum("com.sun.star.sheet.FilterOperator", "EQUAL"), False, 0.0,
                              "North")
    database = unnamed.getByTable(index)
    database.getFilterDescriptor().setFilterFields((above, region))
    database.refresh()


def _scenarios(sheet):
    from com.sun.star.table import CellRangeAddress
    index = sheet.RangeAddress.Sheet
    sheet.getCellRangeByName("N2").setValue(5)
    sheet.getCellRangeByName("N3").setValue(6)
    sheet.getCellRangeByName("O5").setValue(7)
    sheet.Scenarios.addNewByName("Low", (CellRangeAddress(index, 13, 1, 13, 2), CellRangeAddress(index, 14, 4, 14, 4)),
                                 "Low figures")


def _consolidation(doc, sheet):
    from com.sun.star.table import CellAddress, CellRangeAddress
    import uno
    index = sheet.RangeAddress.Sheet
    descriptor = doc.createConsolidationDescriptor(True)
    descriptor.Function = uno.Enum("com.sun.star.sheet.GeneralFunction", "SUM")
    descriptor.setSources((CellRangeAddress(index, 2, 1, 2, 6), CellRangeAddress(index, 2, 7, 2, 12)))
    descriptor.setStartOutputPosition(CellAddress(index, 16, 1))
    doc.consolidate(descriptor)


def _pivot(doc):
    from com.sun.star.table import CellAddress, CellRangeAddress
    import uno
    data = doc.Sheets.getByIndex(0)
    target = doc.Sheets.getByIndex(1)
    tables = target.DataPilotTables
    descriptor = tables.createDataPilotDescriptor()
    descriptor.SourceRange = CellRangeAddress(0, 0, 0, 2, len(DATA) - 1)
    fields = descriptor.DataPilotFields
    orientation = "com.sun.star.sheet.DataPilotFieldOrientation"
    fields.getByIndex(0).Orientation = uno.Enum(orientation, "PAGE")
    fields.getByIndex(1).Orientation = uno.Enum(orientation, "ROW")
    amount = fields.getByIndex(2)
    amount.Orientation = uno.Enum(orientation, "DATA")
    amount.Function = uno.Enum("com.sun.star.sheet.GeneralFunction", "SUM")
    tables.insertNewByName("Sales", CellAddress(1, 2, 4), descriptor)


def _store_xls(doc, path):
    import uno
    from libreoffice import props
    doc.storeToURL(uno.systemPathToFileUrl(path), props(FilterName="MS Excel 97"))
    doc.close(True)


def make(office, directory):
    out = {}
    doc = office.new_sheet_document()
    sheets = doc.Sheets
    if sheets.Count < 2:
        sheets.insertNewByName("Second", 1)
    first = sheets.getByIndex(0)
    first.Name = "Data"
    _fill(first, DATA)
    _fill(sheets.getByIndex(1), DATA)
    _validations(first)
    _validations(sheets.getByIndex(1))
    _autofilter(doc, first)
    _scenarios(first)
    _consolidation(doc, first)
    out["kept"] = os.path.join(directory, "kept.xls")
    _store_xls(doc, out["kept"])

    doc = office.new_sheet_document()
    sheets = doc.Sheets
    if sheets.Count < 2:
        sheets.insertNewByName("Pivot", 1)
    sheets.getByIndex(0).Name = "Data"
    sheets.getByIndex(1).Name = "Pivot"
    _fill(sheets.getByIndex(0), DATA)
    _pivot(doc)
    out["pivot"] = os.path.join(directory, "pivot.xls")
    _store_xls(doc, out["pivot"])
    return out
