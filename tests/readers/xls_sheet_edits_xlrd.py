# kelmo-check
"""Sheet edits through the record-level workbook (new worksheet from the
template, delete, move, rename, display) on corpus workbooks, read back by
xlrd and by our record walker: the sheets in the expected order and names,
each kept sheet with its visibility and every cell as before, a new sheet
empty; BoundSheet8, RRTabId, Window1 (itabCur the displayed sheet, ctabSel)
and the XTIs of the workbook's own sheets in step with the sheet list."""

import kelmo_check as kc
kc.need_modules('xlrd', 'olefile')
import os
import struct

import olefile
import xlrd

import xls_sheet_edit_cases as edits
import xls_walk as xw

corpus = kc.corpus()
tool = kc.test_program('kelmo_xls_sheets')
scratch = kc.scratch_dir('kelmo-xls-sheets-')


def book(path):
    return xlrd.open_workbook(path, formatting_info=True, logfile=open(os.devnull, 'w'))


def names(path):
    try:
        return book(path).sheet_names()
    except Exception:
        # xlrd cannot read the original compound file: its own names.
        with olefile.OleFileIO(path) as ole:
            stream = ole.openstream('Workbook').read()
        return [s[3] for s in xw.bound_sheets(xw.records(stream, 0)) if s[2] == 0]


def cells(sheet):
    return {(r, c): (sheet.cell_type(r, c), sheet.cell_value(r, c), sheet.cell_xf_index(r, c))
            for r in range(sheet.nrows) for c in range(sheet.row_len(r))
            if sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY}


def globals_state(path):
    with olefile.OleFileIO(path) as ole:
        stream = ole.openstream('Workbook').read()
    recs = xw.records(stream, 0)
    bound = xw.bound_sheets(recs)
    tabs = window = xtis = None
    selfbook, supbooks = None, 0
    for _, number, body, depth in recs:
        if number == 0x013D:
            tabs = len(body) // 2
        elif number == 0x003D and window is None:
            window = struct.unpack_from('<HH', body, 10)[0], struct.unpack_from('<H', body, 14)[0]
        elif number == 0x01AE:
            if len(body) >= 4 and struct.unpack_from('<H', body, 2)[0] == 0x0401:
                selfbook = supbooks
            supbooks += 1
        elif number == 0x0017:
            count = struct.unpack_from('<H', body)[0]
            xtis = [struct.unpack_from('<Hhh', body, 2 + 6 * i) for i in range(count)]
    return stream, bound, tabs, window, xtis, selfbook


faults = kc.Faults()
todo = edits.cases(corpus, scratch, names)
for full, operations, sheets, displayed, target in todo:
    result = kc.run(tool, full, target, *operations)
    what = '%s %s' % (os.path.basename(full), ' '.join(operations))
    if result.returncode != 0:
        faults.bad('%s: %s' % (what, result.stderr.decode('utf-8', 'replace').strip()))
        continue
    stream, bound, tabs, window, xtis, selfbook = globals_state(target)
    _, bound0, tabs0, window0, xtis0, _ = globals_state(full)
    count = len(bound)
    faults.check([b[3] for b in bound if b[2] == 0] == [s[0] for s in sheets] or len(bound) != len(sheets),
                 '%s: BoundSheet8 names %r' % (what, [b[3] for b in bound]))
    faults.check(tabs0 is None or tabs == count, '%s: RRTabId holds %r tabs for %d sheets' % (what, tabs, count))
    if window:
        faults.check(window[0] < count and window[1] >= 1, '%s: Window1 itabCur %d ctabSel %d' % (what, *window))
        if displayed is not None:
            faults.check(window[0] == displayed, '%s: itabCur %d, displayed %d' % (what, window[0], displayed))
    for offset, _, _, _ in bound:
        faults.check(struct.unpack_from('<H', stream, offset)[0] == xw.BOF, '%s: lbPlyPos %d' % (what, offset))
    for sup, first, last in xtis or []:
        if sup == selfbook and first >= 0:
            faults.check(first <= last < count, '%s: XTI (%d, %d) past %d sheets' % (what, first, last, count))
    try:
        before, after = book(full), book(target)
    except Exception as error:
        # Only a file xlrd cannot open to begin with may stay unread.
        try:
            book(full)
            faults.bad('%s: xlrd: %s' % (what, error))
        except Exception:
            try:
                after = book(target)
            except Exception as error2:
                faults.bad('%s: xlrd opens none: %s' % (what, error2))
        continue
    faults.check(after.sheet_names() == [s[0] for s in sheets],
                 '%s: xlrd reads %r, expected %r' % (what, after.sheet_names(), [s[0] for s in sheets]))
    for k, (name, source) in enumerate(sheets):
        if k >= after.nsheets:
            break
        sheet = after.sheet_by_index(k)
        if source is None:
            faults.check(not cells(sheet), '%s: new sheet %r holds cells' % (what, name))
            continue
        old = before.sheet_by_index(source)
        faults.check(sheet.visibility == old.visibility, '%s: %r visibility' % (what, name))
        faults.check(cells(sheet) == cells(old), '%s: the cells of %r changed' % (what, name))
faults.finish(len(todo), 'sheet edits')
