"""Run by docx_revisions_lxml.sh, which says what this checks."""

import calendar, csv, io, os, re, sys, time, zipfile

from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelmo_batch

kelmo, corpus = sys.argv[1], sys.argv[2]
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
KINDS = {'ins': 'inserted', 'moveTo': 'inserted', 'del': 'deleted', 'moveFrom': 'deleted'}


def seconds(date):
    try:
        return calendar.timegm(time.strptime(date[:19], '%Y-%m-%dT%H:%M:%S'))
    except (TypeError, ValueError):
        return None


def expected(root):
    """(kind, id, author, seconds) of every revision holding a run in the
    body's paragraphs (tables included)."""
    found = set()
    body = root.find(W + 'body')
    for tag, kind in KINDS.items():
        for el in body.iter(W + tag) if body is not None else []:
            if el.find('.//' + W + 'r') is None:
                continue
            found.add((kind, el.get(W + 'id'), el.get(W + 'author'), seconds(el.get(W + 'date'))))
    return found


LINE = re.compile(r'^\s*revision (inserted|deleted) (\d+)(?: author="((?:[^"\\]|\\.)*)")?(?: date=([\d.]+))?$')

rows = []
with open(os.path.join(corpus, 'MANIFEST.tsv'), encoding='utf-8') as f:
    for row in csv.DictReader(f, delimiter='\t'):
        if row['format'] != 'docx' or row['encrypted'] != 'no':
            continue
        try:
            root = etree.fromstring(zipfile.ZipFile(os.path.join(corpus, row['path'])).read('word/document.xml'),
                                    etree.XMLParser(resolve_entities=False))
        except Exception:
            continue
        want = expected(root)
        if want:
            rows.append((row['path'], want))
if not rows:
    print('skipped: no DOCX of the corpus holds revisions')
    sys.exit(77)
failures = []
results = kelmo_batch.run(kelmo, [['dump', os.path.join(corpus, path), 'tree'] for path, _ in rows])
for (path, want), out in zip(rows, results):
    got = set()
    for line in out.stdout.decode('utf-8').splitlines():
        m = LINE.match(line)
        if m:
            date = float(m.group(4)) if m.group(4) else None
            got.add((m.group(1), m.group(2), m.group(3), int(date) if date is not None else None))
    if out.returncode != 0 or got != want:
        failures.append('%s: status %d, kelmo %s, lxml %s' % (path, out.returncode, sorted(got - want, key=str),
                                                           sorted(want - got, key=str)))
print('checked %d documents with revisions' % len(rows))
for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
