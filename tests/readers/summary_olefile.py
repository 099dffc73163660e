# kelmo-check
"""The document properties kelmo info prints for every compound file of the
corpus with a SummaryInformation stream equal what olefile's get_metadata()
gives: strings decoded in the set's code page (unsigned 16-bit; 65001 UTF-8,
1200 UTF-16LE, 10000 Mac Roman, a code page Python does not know as 1252),
trailing nulls dropped; times as UTC; counts as numbers; the thumbnail's
format and byte count. The closing lines give the rate and each failure with
its reason."""

import kelmo_check as kc
kc.need_modules('olefile')
import collections, datetime, os, struct, olefile

kelmo, corpus = kc.kelmo(), kc.corpus()

STRINGS = [('title', 'title'), ('subject', 'subject'), ('author', 'author'), ('keywords', 'keywords'),
           ('comments', 'comments'), ('template', 'template'), ('last-author', 'last_saved_by'),
           ('revision', 'revision_number')]
TIMES = [('printed', 'last_printed'), ('created', 'create_time'), ('saved', 'last_saved_time')]
COUNTS = [('pages', 'num_pages'), ('words', 'num_words'), ('characters', 'num_chars'), ('security', 'security')]
PRESENTATION_FORMATS = ('On-screen Show', 'Widescreen', 'Letter Paper', 'Ledger Paper', 'A3 Paper', 'A4 Paper',
                        'B4 (ISO) Paper', 'B5 (ISO) Paper', '35mm Slides', 'Overhead', 'Banner', 'Custom')


def codec(codepage):
    cp = (codepage or 0) & 0xFFFF
    name = {65001: 'utf-8', 1200: 'utf-16-le', 1201: 'utf-16-be', 10000: 'mac_roman'}.get(cp, 'cp%d' % cp)
    try:
        'x'.encode(name)
        return name
    except LookupError:
        return 'cp1252'


def text(value, codepage):
    if isinstance(value, bytes):
        value = value.decode(codec(codepage), 'replace')
    return value.rstrip('\x00') if isinstance(value, str) else value


def quoted(value):
    return '"' + kc.plain_escaped(value).replace('"', '\\"') + '"'


def signed(value):
    return value - (1 << 32) if isinstance(value, int) and value >= 1 << 31 else value


def iso(value):
    out = value.strftime('%Y-%m-%dT%H:%M:%S')
    return out + ('.%06d' % value.microsecond if value.microsecond else '') + 'Z'


def ours_time(value):
    # 100-nanosecond digits, as olefile keeps microseconds.
    if '.' in value:
        whole, fraction = value[:-1].split('.')
        micro = int(fraction[:6])
        return whole + ('.%06d' % micro if micro else '') + 'Z'
    return value


def expected(meta):
    want = {}
    for name, attr in STRINGS + [('application', 'creating_application')]:
        value = getattr(meta, attr)
        if value is not None:
            want[name] = quoted(text(value, meta.codepage)) if isinstance(value, (bytes, str)) else repr(value)
    if isinstance(meta.total_edit_time, int):
        want['edit-time'] = 'PT%dS' % meta.total_edit_time
    for name, attr in TIMES:
        value = getattr(meta, attr)
        if isinstance(value, datetime.datetime):
            want[name] = iso(value)
    for name, attr in COUNTS:
        value = getattr(meta, attr)
        if value is not None:
            want[name] = str(signed(value))
    if isinstance(meta.thumbnail, bytes) and len(meta.thumbnail) >= 4:
        want['thumbnail'] = '%d %d' % (struct.unpack('<i', meta.thumbnail[:4])[0], len(meta.thumbnail) - 4)
    if meta.codepage is not None:
        want['codepage'] = str(meta.codepage & 0xFFFF)
    if meta.codepage_doc is not None:
        want['document-codepage'] = str(meta.codepage_doc & 0xFFFF)
    form = meta.presentation_target
    if form is None and isinstance(meta.category, bytes):
        category = text(meta.category, meta.codepage_doc)
        if category.startswith(PRESENTATION_FORMATS):
            form = meta.category
    if form is not None:
        want['presentation-format'] = quoted(text(form, meta.codepage_doc))
    return want


# Fuzzed files whose compound-file structure our reader refuses (or whose
# summary stream's chain it refuses) where olefile reads on leniently.
KNOWN = {
    'poi/diagram/clusterfuzz-testcase-minimized-POIHDGFFuzzer-4913778037489664.vsd':
        'the summary stream\'s mini chain leaves the mini stream',
    'poi/diagram/clusterfuzz-testcase-minimized-POIHDGFFuzzer-5947849161179136.vsd':
        'the directory sector is cut short',
    'poi/slideshow/clusterfuzz-testcase-minimized-POIHSLFFuzzer-6710128412590080.ppt':
        'a directory link points past the last entry',
}

cases, jobs = [], []
kinds = collections.Counter()
for row in kc.rows(corpus):
    path = kc.file_path(corpus, row)
    try:
        if not olefile.isOleFile(path):
            continue
        ole = olefile.OleFileIO(path)
        if not ole.exists('\x05SummaryInformation'):
            continue
        meta = ole.get_metadata()
    except Exception:
        continue
    kinds[row['format']] += 1
    cases.append((row['path'], expected(meta)))
    jobs.append(['info', path])

faults = kc.Faults()
failed = []
for (rel, want), result in zip(cases, kc.batch(kelmo, jobs)):
    got, notes = {}, []
    for line in kc.lines(result.stdout):
        if line.startswith('property '):
            name, value = line[len('property '):].split(' ', 1)
            got[name] = ours_time(value) if name in dict(TIMES) else value
        elif line.startswith('# summary') or line.startswith('# document summary'):
            notes.append(line[2:])
    if result.returncode != 0:
        failed.append((rel, 'kelmo info failed: %s' % result.stderr.decode('utf-8', 'replace').strip()))
        continue
    differ = sorted(k for k in set(got) | set(want) if got.get(k) != want.get(k))
    if differ:
        detail = '; '.join('%s ours %s olefile %s' % (k, got.get(k), want.get(k)) for k in differ[:4])
        failed.append((rel, detail + ('; ' + '; '.join(notes) if notes else '')))

total = len(cases)
print('files with a SummaryInformation stream: %d (%s)' % (
    total, ', '.join('%d %s' % (n, k) for k, n in sorted(kinds.items()))))
print('equal to olefile: %d of %d' % (total - len(failed), total))
for rel, reason in failed:
    if rel in KNOWN:
        print('known: %s: %s (%s)' % (rel, KNOWN[rel], reason))
    else:
        faults.bad('%s: %s' % (rel, reason))
for rel in sorted(set(KNOWN) - {rel for rel, _ in failed}):
    print('note: %s is listed as known but now agrees' % rel)
faults.finish(total, 'files')
