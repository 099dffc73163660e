# kelmo-check
"""kelmo dump FILE tree lists, for every DOCX of the corpus, the tracked
changes lxml finds around runs in the main part's body (insertions and
moves to as inserted, deletions and moves from as deleted), each with its
number, author and date; and the note and comment references of the body
in text order, each note with its kind, numbers and the text of its note
(read through the main part's relationship to its notes part), each
comment with its id and, from the comments part, its author, date and text."""

import kelmo_check as kc
kc.need_modules('lxml')
import calendar, csv, os, posixpath, re, sys, zipfile

from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

kelmo, corpus = kc.kelmo(), kc.corpus()
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
MC = '{http://schemas.openxmlformats.org/markup-compatibility/2006}'
KINDS = {'ins': 'inserted', 'moveTo': 'inserted', 'del': 'deleted', 'moveFrom': 'deleted'}


def seconds(date):
    """The reader's rule: "YYYY-MM-DD" with an optional "THH:MM:SS" and any
    zone suffix, taken as UTC; None for anything else."""
    m = re.match(r'^(\d{4})-(\d\d)-(\d\d)(?:$|T(\d\d):(\d\d):(\d\d))', date or '')
    if not m:
        return None
    parts = [int(g or 0) for g in m.groups()]
    if not (1 <= parts[1] <= 12 and 1 <= parts[2] <= 31 and parts[3] <= 23 and parts[4] <= 59 and parts[5] <= 60):
        return None
    return calendar.timegm((parts[0], parts[1], 1, parts[3], parts[4], parts[5])) + (parts[2] - 1) * 86400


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


HIDDEN = {W + 'del', W + 'moveFrom', W + 'txbxContent', MC + 'Fallback'}


def references(root, tag):
    """The body's references of that kind with an id, in text order: those
    whose run the text holds (not deleted, moved away, in a text box or in
    an alternate branch not taken)."""
    body = root.find(W + 'body')
    found = []
    for el in body.iter(W + tag) if body is not None else []:
        if el.get(W + 'id') is None or any(a.tag in HIDDEN for a in el.iterancestors()):
            continue
        found.append(el)
    return found


def story_text(element):
    """A note's or a comment's paragraphs, one line each (U+2028 between)."""
    lines = []
    for p in element.findall(W + 'p'):
        text = ''
        for el in p.iter():
            if any(a.tag in HIDDEN for a in el.iterancestors()) or el.getparent() is None:
                continue
            if el.getparent().tag != W + 'r':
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


def quoted(text):
    """A string as kelmo dump quotes it."""
    named = {'"': '\\"', '\\': '\\\\', '\a': '\\a', '\b': '\\b', '\t': '\\t', '\n': '\\n', '\v': '\\v',
             '\f': '\\f', '\r': '\\r'}
    return '"' + ''.join(named.get(c) or ('\\%03o' % ord(c) if ord(c) < 0x20 or ord(c) == 0x7F else c)
                         for c in text) + '"'


def expected_notes(archive, root):
    """The dump's values of every note reference, in text order."""
    parts = {'footnote': kc.related_part(archive, 'footnotes')[1], 'endnote': kc.related_part(archive, 'endnotes')[1]}
    refs = [(el, 'footnote') for el in references(root, 'footnoteReference')]
    refs += [(el, 'endnote') for el in references(root, 'endnoteReference')]
    order = {el: i for i, el in enumerate(root.iter())}
    refs.sort(key=lambda r: order[r[0]])
    lines, counts = [], {'footnote': 0, 'endnote': 0}
    for index, (el, kind) in enumerate(refs):
        part, text = parts[kind], ''
        for note in part.findall(W + kind) if part is not None else []:
            if note.get(W + 'id') == el.get(W + 'id'):
                text = story_text(note)
                break
        counts[kind] += 1
        lines.append('kind=%s number=%d index=%d note-index=%d text=%s'
                     % (kind, counts[kind], index, counts[kind] - 1, quoted(text)))
    return lines


def expected_comments(archive, root):
    """The dump's values of every comment reference, in text order."""
    part = kc.related_part(archive, 'comments')[1]
    comments = {}
    for comment in part.findall(W + 'comment') if part is not None else []:
        comments.setdefault(comment.get(W + 'id'), comment)
    lines = []
    for el in references(root, 'commentReference'):
        values = 'id=%d' % int(el.get(W + 'id'))
        comment = comments.get(el.get(W + 'id'))
        if comment is not None:
            if comment.get(W + 'author') is not None:
                values += ' author=' + quoted(comment.get(W + 'author'))
            if seconds(comment.get(W + 'date')) is not None:
                values += ' date=%d' % seconds(comment.get(W + 'date'))
            values += ' text=' + quoted(story_text(comment))
        lines.append(values)
    return lines


LINE = re.compile(r'^\s*revision (inserted|deleted) (\d+)(?: author="((?:[^"\\]|\\.)*)")?(?: date=([\d.]+))?$')
NOTE = re.compile(r'^\s*FootEndNote \d+ \d+ \d+ (.*)$')
COMMENT = re.compile(r'^\s*CommentReference \d+ \d+ \d+ (.*)$')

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
        want = (expected(root), expected_notes(archive, root), expected_comments(archive, root))
        if any(want):
            rows.append((row['path'], want))
if not rows:
    print('skipped: no DOCX of the corpus holds revisions, notes or comments')
    sys.exit(77)
failures = []
results = kc.batch(kelmo, [['dump', os.path.join(corpus, path), 'tree'] for path, _ in rows])
for (path, (want, notes, comments)), out in zip(rows, results):
    got, got_notes, got_comments = set(), [], []
    for line in out.stdout.decode('utf-8').split('\n'):
        m = LINE.match(line)
        if m:
            date = float(m.group(4)) if m.group(4) else None
            got.add((m.group(1), m.group(2), m.group(3), int(date) if date is not None else None))
        elif NOTE.match(line):
            got_notes.append(NOTE.match(line).group(1))
        elif COMMENT.match(line):
            got_comments.append(COMMENT.match(line).group(1))
    if out.returncode != 0 or got != want:
        failures.append('%s: status %d, kelmo %s, lxml %s' % (path, out.returncode, sorted(got - want, key=str),
                                                           sorted(want - got, key=str)))
    for what, mine, theirs in (('notes', got_notes, notes), ('comments', got_comments, comments)):
        if mine != theirs:
            failures.append('%s: %s: kelmo %s, lxml %s' % (path, what, mine, theirs))
print('checked %d documents with revisions, notes or comments' % len(rows))
for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
