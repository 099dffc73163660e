# kelmo-check
"""kelmo text --json of every DOCX in the corpus (protected ones with their
password) equals an lxml reading of the main part to the same rules: the
body's paragraphs (through block content controls) with their runs'
text (a phonetic guide's base text in its place), no deleted text and no
field instructions, and the body's tables
laid out on their grid as python-docx lays them out; and the text boxes
(w:txbxContent) of each body paragraph and table, in the branch of
alternate content that is read, with their anchor and paragraphs. A file lxml cannot
read either opens or fails with one line and status 1; the open rate is
printed."""

import kelmo_check as kc
kc.need_modules('lxml', 'msoffcrypto')
import csv, io, json, os, sys, tempfile, zipfile

from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

kelmo, corpus = kc.kelmo(), kc.corpus()
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
MC = '{http://schemas.openxmlformats.org/markup-compatibility/2006}'
RUN_CONTAINERS = {W + n for n in ('hyperlink', 'ins', 'moveTo', 'smartTag', 'customXml', 'dir', 'bdo',
                                  'fldSimple', 'sdt', 'sdtContent')}


def branch(alternate):
    for tag in (MC + 'Choice', MC + 'Fallback'):
        found = alternate.find(tag)
        if found is not None:
            return found
    return None


def run_text(r, out, ruby=True):
    for item in r:
        tag = item.tag
        if tag == W + 'ruby' and ruby:
            # A phonetic guide: its base runs' text, not the guide's.
            base = item.find(W + 'rubyBase')
            for base_run in base.iterchildren(W + 'r') if base is not None else ():
                run_text(base_run, out, False)
        elif tag == W + 't':
            # An entity is never expanded: it reads as its reference.
            out.append((item.text or '') + ''.join(
                ('&%s;' % c.name if isinstance(c, etree._Entity) else '') + (c.tail or '') for c in item))
        elif tag in (W + 'tab', W + 'ptab'):
            out.append('\t')
        elif tag in (W + 'br', W + 'cr'):
            out.append('\n')
        elif tag == W + 'noBreakHyphen':
            out.append('-')


def paragraph_text(p):
    out = []
    stack = [iter(p)]
    while stack:
        child = next(stack[-1], None)
        if child is None:
            stack.pop()
            continue
        if child.tag == W + 'r':
            run_text(child, out)
        elif child.tag in RUN_CONTAINERS:
            stack.append(iter(child))
        elif child.tag == MC + 'AlternateContent':
            chosen = branch(child)
            if chosen is not None:
                stack.append(iter(chosen))
    return ''.join(out)


def blocks(parent):
    """The paragraphs and tables of a block container in order, through
    content controls, custom XML and the chosen branch of alternate content."""
    for child in parent:
        if child.tag in (W + 'p', W + 'tbl'):
            yield child
        elif child.tag == W + 'sdt':
            content = child.find(W + 'sdtContent')
            if content is not None:
                yield from blocks(content)
        elif child.tag == W + 'customXml':
            yield from blocks(child)
        elif child.tag == MC + 'AlternateContent':
            chosen = branch(child)
            if chosen is not None:
                yield from blocks(chosen)


def seen(parent, local):
    """The children named local, also those inside content controls and
    custom XML, where rows of a table and cells of a row may sit."""
    for e in parent:
        if e.tag == W + local:
            yield e
        elif e.tag in (W + 'sdt', W + 'customXml'):
            content = e.find(W + 'sdtContent') if e.tag == W + 'sdt' else e
            if content is not None:
                yield from seen(content, local)


def table_rows(tbl):
    """python-docx 0.8.11's rows: the cells on the grid, spans and merges
    repeated, cut into rows of the grid's width; unlike it, rows and cells
    inside content controls count (it drops their text)."""
    grid = tbl.find(W + 'tblGrid')
    columns = len(grid.findall(W + 'gridCol')) if grid is not None else 0
    cells = []
    for tr in seen(tbl, 'tr'):
        for tc in seen(tr, 'tc'):
            tcPr = tc.find(W + 'tcPr')
            span, merge = 1, None
            if tcPr is not None:
                g = tcPr.find(W + 'gridSpan')
                if g is not None and (g.get(W + 'val') or '').isdigit() and int(g.get(W + 'val')) > 1:
                    span = min(int(g.get(W + 'val')), 64)
                v = tcPr.find(W + 'vMerge')
                if v is not None:
                    merge = v.get(W + 'val') or 'continue'
            text = '\n'.join(paragraph_text(p) for p in tc.findall(W + 'p'))
            for i in range(span):
                if merge == 'continue' and columns and len(cells) >= columns:
                    cells.append(cells[-columns])
                elif i > 0:
                    cells.append(cells[-1])
                else:
                    cells.append(text)
    rows = len(list(seen(tbl, 'tr')))
    return [cells[r * columns:(r + 1) * columns] for r in range(rows)]


def boxes_in(element):
    """The text boxes under element in document order, the chosen branch of
    alternate content only, a box's own boxes not."""
    for child in element:
        if child.tag == W + 'txbxContent':
            yield child
        elif child.tag == MC + 'AlternateContent':
            chosen = branch(child)
            if chosen is not None:
                yield from boxes_in(chosen)
        else:
            yield from boxes_in(child)


def box_entry(anchor, content):
    return dict(anchor, paragraphs=[paragraph_text(p) for p in blocks(content) if p.tag == W + 'p'])


def reading(package_bytes):
    z = zipfile.ZipFile(io.BytesIO(package_bytes))
    name = 'word/document.xml'
    try:
        rels = etree.fromstring(z.read('_rels/.rels'))
        for rel in rels:
            if rel.get('Type', '').endswith('/officeDocument'):
                name = rel.get('Target').lstrip('/')
    except KeyError:
        pass
    root = etree.fromstring(z.read(name), etree.XMLParser(resolve_entities=False, huge_tree=True))
    body = root.find(W + 'body')
    paragraphs, tables, boxes = [], [], []
    for block in blocks(body) if body is not None else []:
        if block.tag == W + 'p':
            paragraphs.append(paragraph_text(block))
            boxes += [box_entry({'paragraph': len(paragraphs) - 1}, b) for b in boxes_in(block)]
        else:
            tables.append(table_rows(block))
            boxes += [box_entry({'table': len(tables) - 1}, b) for b in boxes_in(block)]
    return {'paragraphs': paragraphs, 'tables': tables, 'text_boxes': boxes}


jobs, files, expected, failures, notes = [], [], [], [], []
work = tempfile.mkdtemp(prefix='docx-text-')
with open(os.path.join(corpus, 'MANIFEST.tsv'), encoding='utf-8') as f:
    rows = [r for r in csv.DictReader(f, delimiter='\t') if r['format'] == 'docx']
for row in rows:
    full = os.path.join(corpus, row['path'])
    data = open(full, 'rb').read()
    args = ['text', '--json']
    try:
        if row['encrypted'] == 'yes':
            args += ['--password-file', kc.password_file(work, row['password'])]
            import msoffcrypto
            office = msoffcrypto.OfficeFile(io.BytesIO(data))
            office.load_key(password=row['password'])
            plain = io.BytesIO()
            office.decrypt(plain)
            data = plain.getvalue()
        want = reading(data)
    except Exception as error:  # not a package, a main part lxml refuses, an encryption it cannot undo
        want = error
    jobs.append(args + [full])
    files.append(row['path'])
    expected.append(want)

opened = 0
for path, want, out in zip(files, expected, kc.batch(kelmo, jobs)):
    if out.returncode == 0:
        opened += 1
        got = json.loads(out.stdout)
        # The text only: the review fields are docx_review_lxml's.
        got = {key: got[key] for key in ('paragraphs', 'tables', 'text_boxes') if key in got}
        if isinstance(want, Exception):
            notes.append('%s: opened; lxml refuses it (%s)' % (path, type(want).__name__))
        elif got != want:
            diff = [(i, a, b) for i, (a, b) in enumerate(zip(got['paragraphs'], want['paragraphs'])) if a != b][:2]
            failures.append('%s: text differs: %d/%d paragraphs, %d/%d tables; first %r'
                            % (path, len(got['paragraphs']), len(want['paragraphs']), len(got['tables']),
                               len(want['tables']), diff or (got['tables'][:1], want['tables'][:1])))
    else:
        line = out.stderr.decode('utf-8', 'replace').strip()
        if out.stdout or out.returncode != 1 or '\n' in line or not line:
            failures.append('%s: status %d, stderr %r' % (path, out.returncode, line[:200]))
        elif not isinstance(want, Exception):
            failures.append('%s: lxml reads it, kelmo fails: %s' % (path, line))
        else:
            notes.append('%s: refused: %s' % (path, line))

print('opened %d/%d' % (opened, len(jobs)))
for note in notes:
    print('note:', note)
for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
