# kelmo-check
"""The sheet names (BoundSheet8), number-format strings (Format) and font
names (Font) of every corpus workbook xlrd opens, BIFF8 and BIFF5, read
through the engine's string codecs (kelmo_officebinary_codecs xls), equal
xlrd's (open_workbook(formatting_info=True): sheet_names(), format_map,
font_list); each written back in its own form gives its own bytes. Also
MsoCrc32 over the first cxfs XF records of each file with an XFCRC record
equals the stored checksum, except in the files listed below."""

import kelmo_check as kc
kc.need_modules('xlrd')
import os, xlrd

corpus = kc.corpus()
tool = kc.test_program('kelmo_officebinary_codecs')

# Files whose XFCRC does not match the checksum of their XF records under
# any reading: several name more XF records than the file holds.
CRC_MISMATCHES = {
    'SharedFormulaTest.xls', 'com.aida-tour.www_SPO_files_maldives%20august%20october.xls', '35897-type4.xls',
    '49931.xls', '45538_form_Header.xls', 'ex42570-20305.xls', '50833.xls', 'password.xls', 'ex44921-21902.xls',
    '45538_classic_Header.xls',
}


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            n = text[i + 1]
            if n == 'x':
                out.append(chr(int(text[i + 2:i + 4], 16)))
                i += 4
                continue
            out.append({'n': '\n', 't': '\t', '\\': '\\'}[n])
            i += 2
            continue
        out.append(c)
        i += 1
    return ''.join(out)


paths = [(rel, full) for rel, full in kc.files(corpus, 'xls', encrypted=True)]
result = kc.run(tool, 'xls', *[full for _, full in paths])
if result.returncode != 0:
    kc.fail('kelmo_officebinary_codecs failed: %s' % result.stderr.decode('utf-8', 'replace')[-2000:])
ours, current = {}, None
for line in kc.lines(result.stdout):
    if line.startswith('file '):
        path, form = line[5:].rsplit(' ', 1)
        current = ours.setdefault(path, {'form': form, 'sheets': [], 'formats': {}, 'fonts': [], 'rewrite': None,
                                         'xfcrc': None, 'encrypted': False})
    elif line.startswith('sheet '):
        dt, name = line[6:].split(' ', 1)
        current['sheets'].append((int(dt), unescape(name)))
    elif line.startswith('format '):
        ifmt, text = line[7:].split(' ', 1)
        current['formats'][int(ifmt)] = unescape(text)
    elif line.startswith('font '):
        current['fonts'].append(unescape(line[5:]))
    elif line.startswith('rewrite '):
        current['rewrite'] = tuple(int(x) for x in line[8:].split())
    elif line.startswith('xfcrc '):
        current['xfcrc'] = tuple(int(x) for x in line[6:].split())
    elif line == 'encrypted':
        current['encrypted'] = True

faults = kc.Faults()
compared = {'8': 0, '5': 0}
strings = rewrites = 0
crc_files = crc_equal = 0
for rel, full in paths:
    got = ours.get(full)
    if got is None or got['form'] == 'none':
        continue
    if got['xfcrc']:
        cxfs, xfs, stored, computed = got['xfcrc']
        crc_files += 1
        name = os.path.basename(rel)
        if stored == computed:
            crc_equal += 1
            faults.check(name not in CRC_MISMATCHES, '%s: XFCRC now matches but is listed as not matching' % rel)
        else:
            faults.check(name in CRC_MISMATCHES, '%s: XFCRC %d, MsoCrc32 of %d of %d XF records %d'
                         % (rel, stored, cxfs, xfs, computed))
    if got['encrypted']:
        continue
    try:
        book = xlrd.open_workbook(full, formatting_info=True, on_demand=True, logfile=open(os.devnull, 'w'))
    except Exception:
        continue
    compared[got['form']] += 1
    sheets = [name for dt, name in got['sheets'] if dt == 0]
    faults.check(sheets == book.sheet_names(), '%s: sheets ours %r xlrd %r' % (rel, sheets, book.sheet_names()))
    for ifmt, text in sorted(got['formats'].items()):
        theirs = book.format_map.get(ifmt)
        faults.check(theirs is not None and theirs.format_str == text,
                     '%s: format %d ours %r xlrd %r' % (rel, ifmt, text, theirs and theirs.format_str))
    # xlrd puts a placeholder where font index 4, which no record holds, goes.
    fonts = [f.name for i, f in enumerate(book.font_list) if not (i == 4 and f.name == 'Dummy Font')]
    faults.check(got['fonts'] == fonts, '%s: fonts ours %r xlrd %r' % (rel, got['fonts'][:6], fonts[:6]))
    strings += len(got['sheets']) + len(got['formats']) + len(got['fonts'])
    count, mismatches = got['rewrite']
    rewrites += count
    faults.check(mismatches == 0, '%s: %d of %d strings written back differ' % (rel, mismatches, count))
    book.release_resources()

print('workbooks compared with xlrd: %d BIFF8, %d BIFF5; %d strings; %d written back'
      % (compared['8'], compared['5'], strings, rewrites))
print('XFCRC: MsoCrc32 equals the stored checksum in %d of %d files' % (crc_equal, crc_files))
if not compared['5']:
    faults.bad('no BIFF5 workbook compared')
faults.finish(compared['8'] + compared['5'], 'workbooks')
