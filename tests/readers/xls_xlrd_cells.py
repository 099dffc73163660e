"""The values of a workbook as xlrd reads them and as kelmo text --json
shows them, in one form for the XLS checks: per sheet its name, its state
and {A1: (kind, value)} for every text, number (dates too), logical and
error cell."""

import struct

import xlrd

STATES = {0: 'visible', 1: 'hidden', 2: 'veryHidden'}


def col_name(c):
    name = ''
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        name = chr(65 + r) + name
    return name


def xlrd_sheets(book):
    sheets = []
    for sheet in book.sheets():
        cells = {}
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                ref = col_name(c) + str(r + 1)
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    cells[ref] = ('text', cell.value)
                elif cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                    cells[ref] = ('number', cell.value)
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    cells[ref] = ('logical', bool(cell.value))
                elif cell.ctype == xlrd.XL_CELL_ERROR:
                    cells[ref] = ('error', xlrd.error_text_from_code.get(cell.value, '#N/A'))
        sheets.append((sheet.name, STATES.get(sheet.visibility, '?'), cells))
    return sheets


def same_value(kind, want, got):
    if kind == 'number':
        return isinstance(got, (int, float)) and not isinstance(got, bool) and \
            struct.pack('<d', float(got)) == struct.pack('<d', float(want))
    return got == want


def cell_faults(sheet_name, want, ours, faults, shown=3):
    """Compares one sheet's cells; returns (compared, equal)."""
    ours = dict(ours)
    compared = equal = 0
    for ref, (kind, value) in want.items():
        compared += 1
        mine = ours.pop(ref, None)
        if mine and mine[0] == kind and same_value(kind, value, mine[1]):
            equal += 1
        elif len(faults) < shown:
            faults.append('%s!%s %r, xlrd %r' % (sheet_name, ref, mine, (kind, value)))
    for ref, mine in ours.items():
        compared += 1
        if len(faults) < shown:
            faults.append('%s!%s %r, xlrd none' % (sheet_name, ref, mine))
    return compared, equal
