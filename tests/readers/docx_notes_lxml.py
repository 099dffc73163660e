# kelmo-check
"""The notes of every DOCX of the corpus open as content of their own:
kelmo dump FILE tree lists under each note reference of the body its
content's paragraphs (tables' cell paragraphs in place), and each
paragraph's text is what lxml reads in that note's element, paragraph by
paragraph. Then text typed into the first note with kelmo edit
(note-insert) reaches that note's first paragraph in the saved notes
part, every other note reads as before, and the main part is the
source's byte for byte. kelmo dump FILE shapes of a package whose notes
hold a picture and a floating shape lists both as the footnote's."""

import kelmo_check as kc
kc.need_modules("lxml")
import csv, os, posixpath, re, subprocess, sys, zipfile

from lxml import etree


kelmo, corpus, work = kc.kelmo(), kc.corpus(), kc.scratch_dir()
notes_docx = os.path.join(kc.source_dir(), "..", "fuzz", "seeds", "fuzz_docx_open", "rich-notes.docx")
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
MC = '{http://schemas.openxmlformats.org/markup-compatibility/2006}'
# Content the text does not show: deleted or moved away, text boxes (a
# shape's own text), the alternate branch not taken, field instructions.
HIDDEN = {W + 'del', W + 'moveFrom', W + 'txbxContent', MC + 'Fallback', W + 'instrText'}
TYPED = 'Qxnote'


def parse(data):
    return etree.fromstring(data, etree.XMLParser(resolve_entities=False))


def references(root):
    """(kind, id) of the body's note references in text order."""
    body = root.find(W + 'body')
    found = []
    for el in body.iter(W + 'footnoteReference', W + 'endnoteReference') if body is not None else []:
        if el.get(W + 'id') is None or any(a.tag in HIDDEN for a in el.iterancestors()):
            continue
        found.append(('footnote' if el.tag == W + 'footnoteReference' else 'endnote', el.get(W + 'id')))
    return found


def paragraph_text(p):
    """A paragraph's text as the model's runs hold it."""
    text = ''
    for el in p.iter():
        if el is p or any(a.tag in HIDDEN for a in el.iterancestors()) or el.getparent().tag != W + 'r':
            continue
        if el.tag == W + 't':
            text += el.text or ''
        elif el.tag in (W + 'tab', W + 'ptab'):
            text += '\t'
        elif el.tag in (W + 'br', W + 'cr'):
            text += '\u2028'
        elif el.tag == W + 'noBreakHyphen':
            text += '\u2011'
        elif el.tag == W + 'softHyphen':
            text += '\u00ad'
    return text


def note_paragraphs(element):
    """The note's block paragraphs in order: its own, those of content
    controls and of table cells, nested ones in place."""
    out = []
    for child in element:
        if child.tag == W + 'p':
            out.append(paragraph_text(child))
        elif child.tag in (W + 'tbl', W + 'tr', W + 'tc', W + 'sdtContent', W + 'customXml'):
            out += note_paragraphs(child)
        elif child.tag == W + 'sdt':
            content = child.find(W + 'sdtContent')
            if content is not None:
                out += note_paragraphs(content)
    return out


def expected(archive, root):
    """Per body note reference, its paragraphs' texts; a note its part
    lacks, and a second reference to a note, show one empty paragraph."""
    parts = {kind: kc.related_part(archive, kind + 's')[1] for kind in ('footnote', 'endnote')}
    seen, notes = set(), []
    for kind, ident in references(root):
        part = parts[kind]
        element = None
        for note in part.findall(W + kind) if part is not None else []:
            if note.get(W + 'id') == ident and note.get(W + 'type') is None:
                element = note
                break
        if element is None or (kind, ident) in seen:
            notes.append([''])
            continue
        seen.add((kind, ident))
        notes.append(note_paragraphs(element) or [''])
    return notes


DUMP_TEXT = re.compile(r'^(\s*)TextRun \d+ \d+ \d+ ("(?:[^"\\]|\\.)*")')


def unquoted(text):
    """A dump-quoted string's characters."""
    named = {'"': '"', '\\': '\\', 'a': '\a', 'b': '\b', 't': '\t', 'n': '\n', 'v': '\v', 'f': '\f', 'r': '\r'}
    out, i, body = '', 0, text[1:-1]
    while i < len(body):
        if body[i] == '\\':
            if body[i + 1] in named:
                out += named[body[i + 1]]
                i += 2
            else:
                out += chr(int(body[i + 1:i + 4], 8))
                i += 4
        else:
            out += body[i]
            i += 1
    return out


def printed(tree):
    """Per note of the dump, its content's paragraphs' texts: the text runs
    anywhere under each paragraph that is a block of the content or of its
    tables."""
    notes, content_indent, paragraph_indent = [], None, None
    for line in tree.split('\n'):
        indent = len(line) - len(line.lstrip(' '))
        words = line.split()
        if not words:
            continue
        if content_indent is not None and indent <= content_indent:
            content_indent = None
        if words[0] == 'NoteContent':
            content_indent, paragraph_indent = indent, None
            notes.append([])
            continue
        if content_indent is None:
            continue
        if paragraph_indent is not None and indent <= paragraph_indent:
            paragraph_indent = None
        if words[0] == 'Paragraph1' and paragraph_indent is None:
            paragraph_indent = indent
            notes[-1].append('')
            continue
        m = DUMP_TEXT.match(line)
        if m and paragraph_indent is not None:
            notes[-1][-1] += unquoted(m.group(2))
    return notes


def note_elements(root, kind):
    return {n.get(W + 'id'): n for n in root.findall(W + kind)} if root is not None else {}


rows = []
with open(os.path.join(corpus, 'MANIFEST.tsv'), encoding='utf-8') as f:
    for row in csv.DictReader(f, delimiter='\t'):
        if row['format'] != 'docx' or row['encrypted'] != 'no':
            continue
        path = os.path.join(corpus, row['path'])
        try:
            archive = zipfile.ZipFile(path)
            root = parse(archive.read('word/document.xml'))
        except Exception:
            continue
        want = expected(archive, root)
        if want:
            rows.append((row['path'], archive, root, want))
if not rows:
    print('skipped: no DOCX of the corpus holds notes')
    sys.exit(77)

failures = []
results = kc.batch(kelmo, [['dump', os.path.join(corpus, path), 'tree'] for path, _, _, _ in rows])
for (path, archive, root, want), out in zip(rows, results):
    got = printed(out.stdout.decode('utf-8'))
    if out.returncode != 0 or got != want:
        failures.append('%s: status %d, kelmo %r, lxml %r' % (path, out.returncode, got, want))

edited = 0
for path, archive, root, want in rows:
    kind, ident = references(root)[0]
    name, part = kc.related_part(archive, kind + 's')
    before = note_elements(part, kind)
    first = before.get(ident)
    if first is None or first.find(W + 'p') is None:
        continue
    target = os.path.join(work, 'edited.docx')
    run = subprocess.run([kelmo, 'edit', os.path.join(corpus, path), '-o', target, '-e',
                          'note-insert 0:0 "%s"' % TYPED], capture_output=True, timeout=120)
    if run.returncode != 0:
        failures.append('%s: note-insert: status %d %s' % (path, run.returncode, run.stderr.decode()))
        continue
    saved = zipfile.ZipFile(target)
    if saved.read('word/document.xml') != archive.read('word/document.xml'):
        failures.append('%s: the main part changed' % path)
    after = note_elements(parse(saved.read(name)), kind)
    for key, element in before.items():
        old = [paragraph_text(p) for p in element.findall(W + 'p')]
        new = [paragraph_text(p) for p in after[key].findall(W + 'p')] if key in after else None
        if key == ident and old:
            old[0] = TYPED + old[0]
        if new != old:
            failures.append('%s: note %s reads %r after the edit, want %r' % (path, key, new, old))
    edited += 1

# A note added by the edit takes typing at once: its new entry in the
# notes part holds the typed text after one save.
added = 0
for path, archive, root, want in rows:
    if references(root)[0][0] != 'footnote':
        continue
    target = os.path.join(work, 'added.docx')
    run = subprocess.run([kelmo, 'edit', os.path.join(corpus, path), '-o', target, '-e', 'footnote 0:0 "new"',
                          '-e', 'note-insert 0:1 "XY"'], capture_output=True, timeout=120)
    if run.returncode != 0:
        failures.append('%s: footnote then note-insert: status %d %s' % (path, run.returncode, run.stderr.decode()))
        break
    saved = zipfile.ZipFile(target)
    name, part = kc.related_part(saved, 'footnotes')
    texts = [[paragraph_text(p) for p in element.findall(W + 'p')]
             for element in note_elements(part, 'footnote').values()]
    if ['nXYew'] not in texts or ['new'] in texts:
        failures.append('%s: the added note reads %r' % (path, texts))
    added += 1
    break
if added == 0:
    failures.append('no document with footnotes to add a note to')

# The drawings of a note's content, listed as the note's: its picture
# (with the bytes of the notes part's media) and its floating shape.
shapes = subprocess.run([kelmo, 'dump', notes_docx, 'shapes'], capture_output=True, timeout=120)
listed = [line.split()[2:4] for line in shapes.stdout.decode('utf-8').split('\n') if line.startswith('drawing ')]
media = len(zipfile.ZipFile(notes_docx).read('word/media/n.png'))
if shapes.returncode != 0 or listed != [['footnote', 'inline'], ['footnote', 'floating']] \
        or ':%d' % media not in shapes.stdout.decode('utf-8').split('\n')[0]:
    failures.append('%s: shapes %r' % (notes_docx, shapes.stdout.decode('utf-8')[:400]))

print('checked %d documents with notes, edited %d' % (len(rows), edited))
for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
