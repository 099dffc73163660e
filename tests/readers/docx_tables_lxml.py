# kelmo-check
"""kelmo dump FILE tree on every corpus DOCX not marked fuzzed gives the body's
tables as an lxml reading of the main part finds them (rows and cells inside
content controls too): per table its grid
(or none when the rows span more or fewer columns than it has), per row
its height rule and height, per cell its span, its vertical continuation,
its width (twips, or a fraction for "pct"; read only beside a grid) and its
conditional-format marks; per table its style and its look flags (the
hexadecimal mask standing in for missing named flags)."""

import kelmo_check as kc
kc.need_modules('lxml')
import posixpath, re, sys, zipfile
from lxml import etree

kelmo, corpus = kc.kelmo(), kc.corpus()
W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
REL = 'http://schemas.openxmlformats.org/package/2006/relationships'
OFFICE_DOCUMENT = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument'


def w(local):
    return '{%s}%s' % (W, local)


def attr(e, local):
    return e.get(w(local)) if e is not None else None


def number(text):
    try:
        return int(float(text))
    except (TypeError, ValueError):
        return 0


def int16(value):
    value &= 0xFFFF
    return value - 0x10000 if value >= 0x8000 else value


def main_part(z):
    rels = etree.fromstring(z.read('_rels/.rels'))
    for r in rels.iter('{%s}Relationship' % REL):
        if r.get('Type') == OFFICE_DOCUMENT:
            return r.get('Target').lstrip('/')
    raise KeyError('no main part')


def seen(parent, local):
    """The children named local, also those inside content controls and
    custom XML (rows of a table and cells of a row may sit there)."""
    for e in parent:
        if e.tag == w(local):
            yield e
        elif e.tag in (w('sdt'), w('customXml')):
            content = e.find(w('sdtContent')) if e.tag == w('sdt') else e
            if content is not None:
                yield from seen(content, local)


def blocks(container, out):
    """Tables in document order, nested ones after their parent's cells."""
    for e in container:
        if e.tag == w('tbl'):
            out.append(table(e))
            for tr in seen(e, 'tr'):
                for tc in seen(tr, 'tc'):
                    blocks(tc, out)
        elif e.tag in (w('sdt'), w('customXml')):
            content = e.find(w('sdtContent')) if e.tag == w('sdt') else e
            if content is not None:
                blocks(content, out)
    return out


FLAG_ON, FLAG_OFF = ('1', 'true', 'on'), ('0', 'false', 'off')
CNF = ('firstRow', 'lastRow', 'firstColumn', 'lastColumn', 'oddHBand', 'oddVBand', 'evenHBand', 'evenVBand',
       'firstRowFirstColumn', 'firstRowLastColumn', 'lastRowFirstColumn', 'lastRowLastColumn')


def flag(e, local, fallback):
    value = attr(e, local)
    return True if value in FLAG_ON else False if value in FLAG_OFF else fallback


def look_of(look):
    """The six look flags; the hexadecimal mask stands in for missing named ones."""
    first_row, last_row, first_col, last_col, no_h, no_v = True, False, True, False, True, True
    mask = attr(look, 'val')
    if mask and len(mask) <= 8 and all(c in '0123456789abcdefABCDEF' for c in mask):
        bits = int(mask, 16)
        first_row, last_row, first_col, last_col, no_h, no_v = (bool(bits & b) for b in (
            0x20, 0x40, 0x80, 0x100, 0x200, 0x400))
    values = [flag(look, 'firstRow', first_row), flag(look, 'lastRow', last_row), flag(look, 'firstColumn', first_col),
              flag(look, 'lastColumn', last_col), flag(look, 'noHBand', no_h), flag(look, 'noVBand', no_v)]
    return ''.join(letter if on else '-' for on, letter in zip(values, 'RrCcHV'))


def table(tbl):
    tblPr = tbl.find(w('tblPr'))
    style = tblPr.find(w('tblStyle')) if tblPr is not None else None
    look = tblPr.find(w('tblLook')) if tblPr is not None else None
    header = (attr(style, 'val') if style is not None and attr(style, 'val') is not None else None,
              look_of(look) if look is not None else None)
    grid_el = tbl.find(w('tblGrid'))
    grid = [min(max(number(attr(c, 'w')), 0), 31680) for c in grid_el.iterchildren(w('gridCol'))] \
        if grid_el is not None else []
    rows, widest = [], 0
    for tr in seen(tbl, 'tr'):
        trPr = tr.find(w('trPr'))
        columns = 0
        height = '-'
        if trPr is not None:
            for skip in ('gridBefore', 'gridAfter'):
                s = trPr.find(w(skip))
                if s is not None and number(attr(s, 'val')) > 0:
                    columns += min(number(attr(s, 'val')), 64)
            h = trPr.find(w('trHeight'))
            if h is not None:
                rule = attr(h, 'hRule') or ''
                if rule in ('', 'atLeast', 'exact'):
                    inches = int16(number(attr(h, 'val'))) / 1440 if attr(h, 'val') is not None else 0
                    height = '%r/%s' % (inches, 'exact' if rule == 'exact' else 'atLeast')
        cells = []
        for tc in seen(tr, 'tc'):
            tcPr = tc.find(w('tcPr'))
            span, merged, width, cnf = 1, False, '-', None
            if tcPr is not None:
                c = tcPr.find(w('cnfStyle'))
                if c is not None:
                    cnf = ''.join('1' if flag(c, n, False) else '0' for n in CNF)
                g = tcPr.find(w('gridSpan'))
                if g is not None and number(attr(g, 'val')) > 1:
                    span = min(number(attr(g, 'val')), 64)
                if grid_el is not None:
                    v = tcPr.find(w('vMerge'))
                    merged = v is not None and attr(v, 'val') != 'restart'
                    tcW = tcPr.find(w('tcW'))
                    if tcW is not None:
                        kind, value = attr(tcW, 'type') or '', attr(tcW, 'w') or '0'
                        if kind == 'dxa':
                            width = 'abs:%d' % int16(number(value))
                        elif kind == 'pct':
                            pct = float(value[:-1]) if value.endswith('%') else number(value) / 50
                            width = 'pct:%r' % min(max(pct / 100, 0.0), 1.0)
            columns += span
            cells.append((span, merged, width, cnf))
        widest = max(widest, columns)
        rows.append((height, cells))
    if grid_el is not None and len(grid) != widest:
        grid = []
    return (grid, rows, header)


def model_tables(tree):
    """The tree's body tables in the same shape, header and footer ones and
    those of notes left out."""
    out, stack, at_depth = [], [], {}
    for line in tree.split("\n"):
        depth = (len(line) - len(line.lstrip(' '))) // 2
        words = line.split()
        if not words:
            continue
        del stack[depth:]
        stack.append(words[0])
        if stack[0] != 'DocumentContent' or any(k in ('HeaderFooter1', 'FootEndNote', 'Note1') for k in stack[:-1]):
            continue
        values = dict(re.findall(r' ([a-z]+)=(\S+)', line))
        if words[0] == 'Table1':
            grid = values.get('grid', '-')
            style = values.get('style')
            header = (style[1:-1] if style else None, values.get('look'))
            at_depth[depth] = ([int(x) if x != '-' else None for x in grid.split(',')] if grid != '-' else [], [],
                               header)
            out.append(at_depth[depth])
        elif words[0] == 'TableRow1':
            at_depth[depth - 1][1].append((values.get('height', '-'), []))
        elif words[0] == 'TableCell1':
            at_depth[depth - 2][1][-1][1].append(
                (int(values['span']), values.get('vmerge') == 'continue', values.get('width', '-'), values.get('cnf')))
    return out


def normal_width(text):
    if text.startswith('pct:'):
        return 'pct:%.9g' % float(text[4:])
    return text


def normal_height(text):
    if text == '-':
        return text
    value, rule = text.split('/')
    return '%.9g/%s' % (float(value), rule)


candidates = [(row['path'], kc.file_path(corpus, row)) for row in kc.rows(corpus)
              if row['format'] == 'docx' and row['encrypted'] == 'no' and 'fuzz' not in row['notes'].lower()]
files = []
for label, path in candidates:
    try:
        with zipfile.ZipFile(path) as z:
            root = etree.fromstring(z.read(main_part(z)))
    except (zipfile.BadZipFile, etree.XMLSyntaxError, KeyError, ValueError):
        continue
    body = root.find(w('body'))
    if body is None:
        continue  # strict-namespace parts: the transitional reading above does not apply
    files.append((label, path, blocks(body, [])))

failures, tables, cells = [], 0, 0
for (label, path, want), result in zip(files, kc.batch(kelmo, [['dump', f[1], 'tree'] for f in files])):
    if result.returncode != 0:
        failures.append('%s: kelmo failed: %s' % (label, result.stderr.decode('utf-8', 'replace').strip()))
        continue
    got = model_tables(result.stdout.decode('utf-8'))
    if len(got) != len(want):
        failures.append('%s: %d tables, lxml %d' % (label, len(got), len(want)))
        continue
    for t, ((ggrid, grows, gheader), (wgrid, wrows, wheader)) in enumerate(zip(got, want)):
        tables += 1
        if gheader != wheader:
            failures.append('%s table %d: style and look %s, lxml %s' % (label, t, gheader, wheader))
        if ggrid != wgrid:
            failures.append('%s table %d: grid %s, lxml %s' % (label, t, ggrid, wgrid))
        if len(grows) != len(wrows):
            failures.append('%s table %d: %d rows, lxml %d' % (label, t, len(grows), len(wrows)))
            continue
        for r, ((gh, gc), (wh, wc)) in enumerate(zip(grows, wrows)):
            if normal_height(gh) != normal_height(wh):
                failures.append('%s table %d row %d: height %s, lxml %s' % (label, t, r, gh, wh))
            got_cells = [(s, m, normal_width(x), c) for s, m, x, c in gc]
            want_cells = [(s, m, normal_width(x), c) for s, m, x, c in wc]
            cells += len(want_cells)
            if got_cells != want_cells:
                failures.append('%s table %d row %d: cells %s, lxml %s' % (label, t, r, got_cells, want_cells))
for failure in failures[:50]:
    print('FAIL:', failure)
print('%d files, %d tables, %d cells compared; %d differences' % (len(files), tables, cells, len(failures)))
sys.exit(1 if failures or not tables else 0)
