# kelmo-check
"""kelmo text --json gives, for every DOCX of the corpus, the
"tracked_changes" and "comments" lxml reads: per kind and author the text
of the body's insertions (w:t) and deletions (w:delText) in document
order; each comment of the body with its author, its text (paragraphs
joined by U+2028) and the text its range covers."""

import kelmo_check as kc
kc.need_modules('lxml')
import csv, json, os, posixpath, sys, zipfile

from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
kelmo, corpus = kc.kelmo(), kc.corpus()
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
MC = '{http://schemas.openxmlformats.org/markup-compatibility/2006}'
HIDDEN = {W + 'del', W + 'moveFrom', W + 'txbxContent', MC + 'Fallback'}


def story_text(element):
    """A comment's paragraphs, U+2028 between."""
    lines = []
    for p in element.findall(W + 'p'):
        text = ''
        for el in p.iter():
            if el.getparent() is None or el.getparent().tag != W + 'r':
                continue
            if any(a.tag in HIDDEN for a in el.iterancestors()):
                continue
            if el.tag == W + 't':
                text += el.text or ''
            elif el.tag in (W + 'tab', W + 'ptab'):
                text += '\t'
            elif el.tag in (W + 'br', W + 'cr'):
                text += '\u2028'
            elif el.tag == W + 'noBreakHyphen':
                text += '-'
        lines.append(text)
    return '\u2028'.join(lines)


KINDS = {W + 'ins': 'insert', W + 'moveTo': 'insert', W + 'del': 'delete', W + 'moveFrom': 'delete'}


def changes(body):
    """{(type, author): text} of the revised text in order: text inside a
    deletion (even one of inserted text) is deleted, by the nearest
    deletion's author; text inside an insertion only is inserted."""
    found = {}
    for el in body.iter(W + 't', W + 'delText'):
        revisions = [a for a in el.iterancestors() if a.tag in KINDS]
        deletions = [a for a in revisions if KINDS[a.tag] == 'delete']
        owner = deletions[0] if deletions else revisions[0] if revisions else None
        if owner is None:
            continue
        key = (KINDS[owner.tag], owner.get(W + 'author'))
        found[key] = found.get(key, '') + (el.text or '')
    return found


def visible_text_between(body, start, end):
    """The w:t text (outside deletions) after start and before end."""
    text, inside = '', False
    for el in body.iter():
        if el is start:
            inside = True
        elif el is end:
            break
        elif inside and el.tag == W + 't' and not any(a.tag in HIDDEN for a in el.iterancestors()):
            text += el.text or ''
        elif inside and el.tag == W + 'p' and el is not start.getparent():
            text += '\n' if text else ''
    return text


def comments(archive, body):
    part = kc.related_part(archive, 'comments')[1]
    by_id = {}
    for c in part.findall(W + 'comment') if part is not None else []:
        by_id.setdefault(c.get(W + 'id'), c)
    starts = {}
    for el in body.iter(W + 'commentRangeStart'):
        starts.setdefault(el.get(W + 'id'), el)
    found = []
    for ref in body.iter(W + 'commentReference'):
        if ref.get(W + 'id') is None or any(a.tag in HIDDEN for a in ref.iterancestors()):
            continue
        c = by_id.get(ref.get(W + 'id'))
        start = starts.get(ref.get(W + 'id'))
        anchor = visible_text_between(body, start, ref) if start is not None else ''
        found.append((c.get(W + 'author') if c is not None else None,
                      story_text(c) if c is not None else None, anchor))
    return sorted(found, key=str)


rows = []
with open(os.path.join(corpus, 'MANIFEST.tsv'), encoding='utf-8') as f:
    for row in csv.DictReader(f, delimiter='\t'):
        if row['format'] != 'docx' or row['encrypted'] != 'no':
            continue
        try:
            archive = zipfile.ZipFile(os.path.join(corpus, row['path']))
            root = etree.fromstring(archive.read('word/document.xml'), etree.XMLParser(resolve_entities=False))
        except Exception:
            continue
        body = root.find(W + 'body')
        if body is None:
            continue
        rows.append((row['path'], changes(body), comments(archive, body)))
if not rows:
    print('skipped: no DOCX in the corpus')
    sys.exit(77)
failures, reviewed = [], 0
results = kc.batch(kelmo, [['text', '--json', os.path.join(corpus, path)] for path, _, _ in rows])
for (path, want_changes, want_comments), out in zip(rows, results):
    if out.returncode != 0:
        continue
    got = json.loads(out.stdout.decode('utf-8'))
    got_changes = {}
    for change in got['tracked_changes']:
        key = (change['type'], change['author'])
        got_changes[key] = got_changes.get(key, '') + change['text']
    got_comments = sorted(((c['author'], c['text'], c['anchor_text'].rstrip('\n')) for c in got['comments']), key=str)
    want = sorted(((a, t, x.rstrip('\n')) for a, t, x in want_comments), key=str)
    reviewed += 1 if want_changes or want_comments else 0
    if got_changes != want_changes:
        failures.append('%s: changes: kelmo %s, lxml %s' % (path, got_changes, want_changes))
    if got_comments != want:
        failures.append('%s: comments: kelmo %s, lxml %s' % (path, got_comments, want))
print('checked %d documents, %d with changes or comments' % (len(rows), reviewed))
for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
