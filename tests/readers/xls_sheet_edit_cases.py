"""The sheet edits applied to corpus workbooks through the record-level
workbook (kelmo_xls_sheets), shared by the xlrd check and the LibreOffice
one: each case is a file, its operations and the sheet order they make."""

import os

FILES = ['poi/spreadsheet/55906-MultiSheetRefs.xls', 'poi/hpsf/TestUnicode.xls', 'poi/spreadsheet/45290.xls']

OPERATIONS = [
    ['new:1:Added'],
    ['new:99:Last'],
    ['delete:1'],
    ['move:0:2'],
    ['move:1:2'],
    ['rename:0:Renamed'],
    ['display:1'],
    ['new:99:Neu', 'move:3:0', 'rename:1:Erste', 'display:2'],
]


def simulate(names, operations):
    """The sheets after the operations: (name, original index or None for a
    new sheet) each, and the displayed index (None when unchanged)."""
    sheets = [(name, i) for i, name in enumerate(names)]
    displayed = None
    for op in operations:
        word, _, rest = op.partition(':')
        if word == 'new':
            index, _, name = rest.partition(':')
            sheets.insert(min(int(index), len(sheets)), (name, None))
        elif word == 'delete':
            del sheets[int(rest)]
        elif word == 'move':
            a, b = (int(x) for x in rest.split(':'))
            b = min(b, len(sheets) - 1)
            sheets.insert(b, sheets.pop(a))
        elif word == 'rename':
            index, _, name = rest.partition(':')
            sheets[int(index)] = (name, sheets[int(index)][1])
        elif word == 'display':
            displayed = int(rest)
            if displayed >= len(sheets):
                raise IndexError(op)
    return sheets, displayed


def cases(corpus, folder, sheet_names):
    """(file, operations, expected sheets, displayed, output path) of every
    case whose operations fit the file's sheets."""
    out = []
    for path in FILES:
        full = os.path.join(corpus, path)
        names = sheet_names(full)
        if names is None:
            continue
        for k, operations in enumerate(OPERATIONS):
            try:
                sheets, displayed = simulate(names, operations)
            except (IndexError, ValueError):
                continue
            if len(names) < 3 and any(op.startswith(('move', 'delete')) for op in operations):
                continue
            target = os.path.join(folder, '%s-%d.xls' % (os.path.basename(path)[:-4], k))
            out.append((full, operations, sheets, displayed, target))
    return out
