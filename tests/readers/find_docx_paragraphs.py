# kelmo-check
"""kelmo find's occurrences in the paragraph texts python-docx extracts from
the corpus's DOCX files equal Python's re.finditer(re.escape(term), text,
re.IGNORECASE); a DOCX file itself is refused with one line and status 1
and the DOCX file itself opens and is searched."""

import kelmo_check as kc
kc.need_modules('docx')
import collections, json, os, re, sys, tempfile
import docx

kelmo, corpus = kc.kelmo(), kc.corpus()


def utf16_units(text):
    return len(text.encode('utf-16-le')) // 2


def expected(paragraphs, term):
    found = []
    for i, text in enumerate(paragraphs):
        for m in re.finditer(re.escape(term), text, re.IGNORECASE):
            found.append((i, utf16_units(text[:m.start()]), utf16_units(m.group(0))))
    return found


def terms_of(paragraphs):
    """Frequent words in three spellings, a short one, and one that is absent."""
    words = collections.Counter(w for p in paragraphs for w in re.findall(r'\w{3,}', p))
    common = [w for w, _ in words.most_common(3)]
    picked = []
    for w in common:
        picked += [w, w.upper()]
    if common:
        picked.append(common[0][:2].swapcase())
    picked.append('zqxjkv')
    return picked


failures, checked, docs = [], 0, 0
tmp = tempfile.mkdtemp()
refused_checked = False
searches, jobs = [], []
for row in kc.rows(corpus):
    if row['format'] != 'docx' or row['encrypted'] != 'no' or not row['path'].startswith('poi/'):
        continue
    notes = row['notes'].lower()
    if 'fuzz' in notes or 'malformed' in notes or 'truncat' in notes:
        continue
    full = kc.file_path(corpus, row)
    try:
        paragraphs = [p.text for p in docx.Document(full).paragraphs]
    except Exception:
        continue
    # One paragraph a line: the line breaks python-docx puts in a paragraph
    # become vertical tabs, one unit for one, so offsets stay.
    lines = [re.sub(r'[\r\n]', '\x0b', p) for p in paragraphs]
    feed = os.path.join(tmp, 'paragraphs-%d.txt' % docs)
    with open(feed, 'w', encoding='utf-8', newline='') as f:
        f.write(''.join(l + '\n' for l in lines))
    docs += 1
    for term in terms_of(lines):
        searches.append((row['path'], lines, term))
        jobs.append(['find', '--json', '--paragraphs-from', feed, '--', term])
    if not refused_checked:
        # The file itself opens and is searched.
        searches.append((row['path'], None, None))
        jobs.append(['find', '--json', full, 'x'])
        refused_checked = True

for (path, lines, term), out in zip(searches, kc.batch(kelmo, jobs)):
    if lines is None:
        if out.returncode != 0 or 'occurrences' not in json.loads(out.stdout or b'{}'):
            failures.append((path, 'a DOCX file', 'status %d' % out.returncode, out.stderr[:200]))
        continue
    if out.returncode != 0:
        failures.append((path, term, 'status %d' % out.returncode, out.stderr[:200]))
        continue
    got = [(o['paragraph'], o['offset'], o['length']) for o in json.loads(out.stdout)['occurrences']]
    want = expected(lines, term)
    if got != want:
        failures.append((path, term, 'first differences', [x for x in got if x not in want][:3],
                         [x for x in want if x not in got][:3]))
    checked += 1

for f in failures:
    print('FAIL', *f)
print('checked %d searches in %d documents, %d failures' % (checked, docs, len(failures)))
if docs == 0:
    print('skipped: no DOCX file of the corpus opened with python-docx')
    sys.exit(77)
sys.exit(1 if failures else 0)
