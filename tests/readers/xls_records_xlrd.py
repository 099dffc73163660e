# kelmo-check
"""The XLS record classes over the corpus workbooks (kelmo_xls_records walk):
- every record of a class the engine has writes back the bytes it was read
  from, except where its class normalises (the table in
  tests/XLS/tool/XLSNormalisations.h); any other difference fails;
- in every BIFF8 workbook xlrd opens (open_workbook(formatting_info=True)),
  the worksheets' names and visibility, every cell's row, column, kind, XF
  index and value (numbers bit for bit; text by kind and XF), every XF,
  Font, Format and the Palette equal xlrd's reading;
- the Workbook streams olefile extracts read exactly as the ones our
  compound-file reader gives;
- on every worksheet of those workbooks, the merged ranges, hyperlink
  ranges, notes (cell and author, for the notes xlrd keeps: those with a
  text object) and the window and pane values equal xlrd's reading, and so
  do the defined names (name, sheet index, hidden, function and built-in
  flags);
- every ExternSheet's XTI table equals a struct reading of its body;
- a text colour of theme colour 10 or 11 without tint (the hyperlink
  styles' colours) is, as the engine takes it, the colour of the XF's own
  palette font colour, which writers set to the nearest palette colour
  (files of another theme are listed);
- MsoCrc32 over the XF bodies as the engine writes them equals the XFCRC's
  checksum wherever its count equals the XF records', except where listed."""

import kelmo_check as kc
kc.need_modules('xlrd', 'olefile')
import os, struct, xlrd, olefile
import xls_walk
from xlrd.book import builtin_name_from_code

corpus = kc.corpus()
tool = kc.test_program('kelmo_xls_records')

# Files whose XFCRC checksum matches no reading of their XF records.
CRC_MISMATCHES = {'45538_form_Header.xls'}
# Files whose theme is not the default one: their hyperlink colours are the
# later theme's #0563C1 and #954F72 (palette 0,102,204 and 153,51,102).
OTHER_THEMES = {'maxindextest.xls'}
# Writers other than the corpus's usual ones, each of which must compare.
OTHER_WRITERS = {'gen-xls-xlwt.xls', 'gen-xlsx-openpyxl-gnumeric.xls', 'gen-xlsx-formulas-lo.xls'}


def unescape(text):
    return text.encode('latin-1', 'backslashreplace').decode('unicode_escape')


def parse(output):
    files, current = {}, None
    totals = {'counts': {}, 'normalisations': {}, 'differs': []}
    for line in kc.lines(output):
        word, _, rest = line.partition(' ')
        if word == 'file':
            current = files.setdefault(rest.rsplit(' none', 1)[0] if rest.endswith(' none') else rest, {
                'sheets': [], 'cells': {}, 'xfs': [], 'fonts': [], 'formats': {}, 'palette': None,
                'xfcrc': None, 'encrypted': False, 'older': False, 'none': rest.endswith(' none'),
                'sheetrecs': {}, 'names': [], 'xtis': [], 'themetext': []})
        elif word == 'stream':
            current['stream'] = rest
        elif word == 'substream':
            current['substream'] = int(rest)
        elif word == 'sheet':
            pos, state, dt, name = rest.split(' ', 3)
            current['sheets'].append((int(pos), int(state), int(dt), unescape(name)))
        elif word == 'cell':
            sub, row, col, kind, xf, value = rest.split(' ')
            current['cells'].setdefault(int(sub), {})[(int(row), int(col))] = (kind, int(xf), value)
        elif word in ('merge', 'hlink', 'note', 'window2', 'pane'):
            sub, _, values = rest.partition(' ')
            recs = current['sheetrecs'].setdefault(int(sub), {'merge': [], 'hlink': [], 'note': {}})
            if word == 'note':
                row, col, _obj, author = values.split(' ', 3)
                recs['note'][(int(row), int(col))] = unescape(author)
            elif word in ('merge', 'hlink'):
                recs[word].append(tuple(int(v) for v in values.split()))
            else:
                # The last of a sheet's windows and panes is the one in force.
                recs[word] = tuple(int(v) for v in values.split())
        elif word == 'name':
            flags, itab, name = rest.split(' ', 2)
            current['names'].append((int(flags), int(itab), unescape(name)))
        elif word == 'themetext':
            xf, index, tint, rgba = rest.split()
            current['themetext'].append((int(xf), int(index), int(tint), int(rgba, 16)))
        elif word == 'xti':
            current['xtis'].append(tuple(int(v) for v in rest.split()[1:]))
        elif word == 'xf':
            current['xfs'].append(tuple(int(x) for x in rest.split()))
        elif word == 'font':
            fields = rest.split(' ', 11)
            current['fonts'].append(tuple(int(x) for x in fields[:11]) + (unescape(fields[11]),))
        elif word == 'format':
            key, _, text = rest.partition(' ')
            current['formats'][int(key)] = unescape(text)
        elif word == 'palette':
            current['palette'] = [tuple(int(v) for v in c.split(',')) for c in rest.split()]
        elif word == 'xfcrc':
            path, cxfs, xfs, stored, computed = rest.rsplit(' ', 4)
            current['xfcrc'] = (int(cxfs), int(xfs), int(stored), int(computed))
        elif word == 'encrypted':
            current['encrypted'] = True
        elif word == 'older':
            current['older'] = True
        elif word == 'count':
            name, *numbers = rest.split(' ')
            totals['counts'][name] = dict(zip(numbers[0::2], (int(n) for n in numbers[1::2])))
        elif word == 'normalisation':
            name, what, count = rest.split(' ')
            totals['normalisations'][(name, what)] = int(count)
        elif word == 'differs':
            totals['differs'].append(rest)
    return files, totals


def bits(value):
    return '%016x' % struct.unpack('<Q', struct.pack('<d', value))[0]


WINDOW2_FLAGS = ('show_grid_lines', 1), ('show_sheet_headers', 2), ('panes_are_frozen', 3), ('show_zero_values', 4)


sheet_record_counts = {'names': 0, 'merged ranges': 0, 'hyperlinks': 0, 'notes': 0, 'windows': 0, 'panes': 0}


def compare_sheet_records(book, got):
    """The differences between our sheet records and xlrd's sheets."""
    out = []
    counts = sheet_record_counts
    for (pos, state, dt, name) in (s for s in got['sheets'] if s[2] == 0):
        sheet = book.sheet_by_name(name)
        recs = got['sheetrecs'].get(pos, {'merge': [], 'hlink': [], 'note': {}})
        merged = sorted((r1, r2 + 1, c1, c2 + 1) for r1, r2, c1, c2 in recs['merge'])
        counts['merged ranges'] += len(merged)
        counts['hyperlinks'] += len(recs['hlink'])
        counts['notes'] += len(sheet.cell_note_map)
        counts['windows'] += 1 if recs.get('window2') else 0
        counts['panes'] += 1 if recs.get('pane') else 0
        if merged != sorted(sheet.merged_cells):
            out.append('%s: merged ours %r xlrd %r' % (name, merged[:4], sorted(sheet.merged_cells)[:4]))
        links = sorted(recs['hlink'])
        theirs = sorted((h.frowx, h.lrowx, h.fcolx, h.lcolx) for h in sheet.hyperlink_list)
        if links != theirs:
            out.append('%s: hyperlinks ours %r xlrd %r' % (name, links[:4], theirs[:4]))
        for cell, note in sheet.cell_note_map.items():
            if recs['note'].get(cell) != note.author:
                out.append('%s: note at %r ours %r xlrd %r' % (name, cell, recs['note'].get(cell), note.author))
        window = recs.get('window2')
        if window:
            flags, top, left, icv, slv, normal = window
            ours = [(flags >> bit) & 1 for _, bit in WINDOW2_FLAGS] + [top, left, icv, slv, normal]
            theirs = [getattr(sheet, attr) for attr, _ in WINDOW2_FLAGS] + [
                sheet.first_visible_rowx, sheet.first_visible_colx, sheet.gridline_colour_index,
                sheet.cached_page_break_preview_mag_factor, sheet.cached_normal_view_mag_factor]
            if ours != theirs:
                out.append('%s: window ours %r xlrd %r' % (name, ours, theirs))
        pane = recs.get('pane')
        if pane:
            ours = list(pane[:4])
            theirs = [sheet.vert_split_pos, sheet.horz_split_pos, sheet.horz_split_first_visible,
                      sheet.vert_split_first_visible]
            if ours != theirs:
                out.append('%s: pane ours %r xlrd %r' % (name, ours, theirs))
        elif sheet.has_pane_record:
            out.append('%s: xlrd has a pane, we have none' % name)
    names = []
    for flags, itab, name in got['names']:
        if flags & 0x20:
            name = builtin_name_from_code.get(name, '??Unknown??')
        names.append((name, itab, flags & 1, (flags >> 1) & 1, (flags >> 5) & 1))
    theirs = [(n.name, n.excel_sheet_index, n.hidden, n.func, n.builtin) for n in book.name_obj_list]
    counts['names'] += len(names)
    if names != theirs:
        out.append('names ours %r xlrd %r' % ([n for n in names if n not in theirs][:3],
                                              [n for n in theirs if n not in names][:3]))
    return out


def struct_xtis(stream):
    """The XTI tables of the globals' ExternSheet records in order (some
    writers write one record per table entry), read with struct."""
    out = []
    for _, number, body, depth in xls_walk.records(stream, 0):
        if number == 0x0017 and depth == 1 and len(body) >= 2:
            count = min(struct.unpack_from('<H', body)[0], (len(body) - 2) // 6)
            out += [struct.unpack_from('<Hhh', body, 2 + 6 * i) for i in range(count)]
    return out


def compare(book, got):
    """The differences between our reading and xlrd's, as text."""
    out = []
    sheets = [s for s in got['sheets'] if s[2] == 0]
    names = book.sheet_names()
    if [s[3] for s in sheets] != names:
        return ['worksheets ours %r xlrd %r' % ([s[3] for s in sheets][:5], names[:5])]
    for (pos, state, dt, name) in sheets:
        sheet = book.sheet_by_name(name)
        if sheet.visibility != state:
            out.append('%s: visibility ours %d xlrd %d' % (name, state, sheet.visibility))
        for (row, col), (kind, xf, value) in sorted(got['cells'].get(pos, {}).items()):
            where = '%s!R%dC%d' % (name, row + 1, col + 1)
            if row >= sheet.nrows or col >= sheet.ncols:
                out.append('%s: ours %s, xlrd has no cell' % (where, kind))
                continue
            ctype, theirs = sheet.cell_type(row, col), sheet.cell_value(row, col)
            txf = sheet.cell_xf_index(row, col)
            ok = {'blank': ctype == xlrd.XL_CELL_BLANK,
                  'number': ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE) and bits(theirs) == value,
                  'bool': ctype == xlrd.XL_CELL_BOOLEAN and int(theirs) == int(value),
                  'error': ctype == xlrd.XL_CELL_ERROR and int(theirs) == int(value),
                  'text': ctype == xlrd.XL_CELL_TEXT}.get(kind, False) and txf == xf
            if not ok:
                out.append('%s: ours %s xf %d %s, xlrd type %d xf %d %r' % (where, kind, xf, value, ctype, txf, theirs))
    for i, x in enumerate(book.xf_list):
        if i >= len(got['xfs']):
            out.append('xf %d: xlrd only' % i)
            break
        a, p, b, bg = x.alignment, x.protection, x.border, x.background
        theirs = (x.font_index, x.format_key, p.cell_locked, p.formula_hidden, x.is_style, x.parent_style_index,
                  a.hor_align, a.vert_align, a.text_wrapped, a.rotation, a.indent_level, a.shrink_to_fit,
                  a.text_direction, b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style,
                  b.left_colour_index, b.right_colour_index, b.top_colour_index, b.bottom_colour_index,
                  b.diag_down, b.diag_up, b.diag_colour_index, b.diag_line_style, bg.pattern_colour_index,
                  bg.fill_pattern, bg.background_colour_index, 0)
        if tuple(int(v) for v in theirs) != got['xfs'][i]:
            out.append('xf %d: ours %r xlrd %r' % (i, got['xfs'][i], theirs))
    fonts = [f for i, f in enumerate(book.font_list) if i != 4]
    for i, f in enumerate(fonts):
        if i >= len(got['fonts']):
            out.append('font %d: xlrd only' % i)
            break
        theirs = (f.height, f.italic, f.struck_out, f.outline, f.shadow, f.colour_index, f.weight, f.escapement,
                  f.underline_type, f.family, f.character_set, f.name)
        if tuple(int(v) for v in theirs[:11]) + (theirs[11],) != got['fonts'][i]:
            out.append('font %d: ours %r xlrd %r' % (i, got['fonts'][i], theirs))
    for key, text in got['formats'].items():
        theirs = book.format_map.get(key)
        if theirs is None or theirs.format_str != text:
            out.append('format %d: ours %r xlrd %r' % (key, text, theirs and theirs.format_str))
    if got['palette']:
        for i, colour in enumerate(got['palette']):
            if book.colour_map.get(8 + i) != colour:
                out.append('palette %d: ours %r xlrd %r' % (i, colour, book.colour_map.get(8 + i)))
    return out


paths = [full for _, full in kc.files(corpus, 'xls', encrypted=True)]
faults = kc.Faults()
with kc.scratch() as folder:
    # The same streams as olefile extracts them.
    streams = {}
    for i, path in enumerate(paths):
        try:
            ole = olefile.OleFileIO(path)
            name = 'Workbook' if ole.exists('Workbook') else 'Book' if ole.exists('Book') else None
            if name:
                stream = os.path.join(folder, '%d.bin' % i)
                with open(stream, 'wb') as f:
                    f.write(ole.openstream(name).read())
                streams[path] = stream
            ole.close()
        except Exception:
            pass
    ours = kc.run(tool, 'walk', '--values', *paths)
    olefile_run = kc.run(tool, 'walk', '--values', *streams.values())
    if ours.returncode != 0 or olefile_run.returncode != 0:
        kc.fail('kelmo_xls_records failed: %s' % (ours.stderr + olefile_run.stderr).decode('utf-8', 'replace')[-2000:])
    files, totals = parse(ours.stdout)
    by_stream, stream_totals = parse(olefile_run.stdout)
    struct_tables = {}
    for path, stream in streams.items():
        with open(stream, 'rb') as f:
            try:
                struct_tables[path] = struct_xtis(f.read())
            except xls_walk.Unwalkable:
                pass
# Where the two compound-file readers give the same stream, it reads the
# same; malformed compound files may give different streams.
same_streams = disagree = 0
for path, stream in streams.items():
    a, b = dict(files.get(path, {})), dict(by_stream.get(stream, {}))
    if a.get('stream') != b.get('stream'):
        disagree += 1
        continue
    same_streams += 1
    faults.check(a == b, '%s: the olefile stream reads otherwise than ours' % os.path.relpath(path, corpus))
xti_files = xti_entries = 0
for path, theirs in struct_tables.items():
    got = files.get(path)
    if not got or got['encrypted'] or got['older']:
        continue
    xti_files += 1 if theirs else 0
    xti_entries += len(theirs)
    faults.check(got['xtis'] == theirs, '%s: XTIs ours %r struct %r' % (
        os.path.relpath(path, corpus), got['xtis'][:4], theirs[:4]))
print('ExternSheet XTIs equal to a struct reading: %d entries in %d files' % (xti_entries, xti_files))
print('streams from olefile: %d read as ours, %d differ from our compound-file reader\'s' % (same_streams, disagree))

for name, count in sorted(totals['counts'].items()):
    print('%-18s same %6d  normalised %6d  differing %d  unread %d'
          % (name, count['same'], count['normalised'], count['differs'], count['failed']))
for (name, what), count in sorted(totals['normalisations'].items()):
    print('  normalised: %s %s %d' % (name, what, count))
for difference in totals['differs']:
    faults.bad('written back differently: %s' % difference)

crc_files = crc_equal = 0
for path in paths:
    got = files.get(path)
    if not got or not got['xfcrc']:
        continue
    cxfs, xfs, stored, computed = got['xfcrc']
    if cxfs != xfs:
        continue
    crc_files += 1
    name = os.path.basename(path)
    if stored == computed:
        crc_equal += 1
        faults.check(name not in CRC_MISMATCHES, '%s: XFCRC matches but is listed' % name)
    else:
        faults.check(name in CRC_MISMATCHES, '%s: XFCRC %d, MsoCrc32 %d' % (name, stored, computed))
print('XFCRC: MsoCrc32 equals the stored checksum in %d of %d files' % (crc_equal, crc_files))

opened = equal = sheet_equal = link_colours = 0
compared_names = set()
for path in paths:
    got = files.get(path)
    if not got or got['encrypted'] or got['older'] or got['none']:
        continue
    try:
        book = xlrd.open_workbook(path, formatting_info=True, logfile=open(os.devnull, 'w'))
    except Exception:
        continue
    if book.biff_version < 80:
        continue
    opened += 1
    differences = compare(book, got)
    rel = os.path.relpath(path, corpus)
    if not differences:
        equal += 1
        compared_names.add(os.path.basename(path))
    for difference in differences[:5]:
        faults.bad('%s: %s' % (rel, difference))
    for xf, index, tint, rgba in got['themetext']:
        if index not in (10, 11) or tint != 0 or xf >= len(book.xf_list) or os.path.basename(path) in OTHER_THEMES:
            continue
        link_colours += 1
        font = book.font_list[book.xf_list[xf].font_index]
        palette = book.colour_map.get(font.colour_index)
        ours = ((rgba >> 24) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF)
        faults.check(palette == ours, '%s: XF %d theme colour %d ours %r, its palette font colour %r' % (
            rel, xf, index, ours, palette))
    sheet_differences = compare_sheet_records(book, got)
    if not sheet_differences:
        sheet_equal += 1
    for difference in sheet_differences[:5]:
        faults.bad('%s: %s' % (rel, difference))
    book.release_resources()
print('files equal to xlrd: %d / %d' % (equal, opened))
print('hyperlink theme colours equal to their XF\'s palette font colour: %d' % link_colours)
print('files whose sheet records equal xlrd\'s: %d / %d (%s)' % (
    sheet_equal, opened, ', '.join('%d %s' % (n, what) for what, n in sheet_record_counts.items())))
for name in sorted(OTHER_WRITERS - compared_names):
    faults.bad('%s: not compared equal' % name)
faults.finish(opened, 'workbooks')
