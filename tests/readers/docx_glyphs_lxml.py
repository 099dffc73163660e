# kelmo-check
"""kelmo dump FILE glyphs on every corpus DOCX not marked fuzzed agrees, line
by line, with an independent xml.etree counter of the same glyph table;
the text of body and cell paragraphs whose runs all stand directly in the
paragraph equals python-docx's paragraph.text with U+FFFC left out."""

import kelmo_check as kc
kc.need_modules("docx", "lxml")
import os, posixpath, sys, zipfile
import xml.etree.ElementTree as ET
import docx
from docx.text.paragraph import Paragraph

# tests/interop runs this with KELMO CORPUS FOLDER: the DOCX files of FOLDER
# (made by another program) stand in for the corpus's.
kelmo, corpus = (sys.argv[1], sys.argv[2]) if len(sys.argv) > 3 else (kc.kelmo(), kc.corpus())
W = ('http://schemas.openxmlformats.org/wordprocessingml/2006/main', 'http://purl.oclc.org/ooxml/wordprocessingml/main')
MC = 'http://schemas.openxmlformats.org/markup-compatibility/2006'
OBJ = '\ufffc'
ONE = {'tab': '\t', 'br': '\n', 'cr': '\n', 'sym': OBJ, 'noBreakHyphen': OBJ, 'softHyphen': OBJ, 'ptab': OBJ}
RUN_CONTAINERS = {'hyperlink', 'ins', 'moveTo', 'smartTag', 'customXml', 'dir', 'bdo', 'fldSimple', 'sdt', 'sdtContent'}
XML_SPACE = '{http://www.w3.org/XML/1998/namespace}space'


# ---- the counter: the settled glyph table, forty lines ----
def name(e):
    ns, _, local = e.tag[1:].partition('}') if e.tag.startswith('{') else ('', '', e.tag)
    return ('w' if ns in W else 'mc' if ns == MC else '?') + ':' + local


def branch(e):
    return next((c for c in e if name(c) == 'mc:Choice'), None) or next((c for c in e if name(c) == 'mc:Fallback'), None)


def has_id(e):
    return any(k.rpartition('}')[2] == 'id' and (k[1:].partition('}')[0] in W or '}' not in k) for k in e.attrib)


def run_text(r, ruby=True):
    out = ''
    for c in r:
        n = name(c)
        if n == 'w:ruby' and ruby:
            # A phonetic guide counts its base runs (not nested guides), not the guide.
            base = next((b for b in c if name(b) == 'w:rubyBase'), None)
            out += ''.join(run_text(b, False) for b in (base if base is not None else ()) if name(b) == 'w:r')
        elif n in ('w:t', 'w:delText'):
            t = c.text or ''
            out += t if c.get(XML_SPACE) == 'preserve' else t.lstrip(' \t\r\n')
        elif n[2:] in ONE and n[:2] == 'w:':
            out += ONE[n[2:]]
        elif n in ('w:drawing', 'w:pict', 'w:object') or (n == 'mc:AlternateContent' and branch(c) is not None):
            out += OBJ
        elif n in ('w:footnoteReference', 'w:endnoteReference', 'w:commentReference') and has_id(c):
            out += OBJ
        elif n == 'w:fldChar' and is_check_box(c):
            out += OBJ
    return out


def is_check_box(e):
    """A field's begin mark holding check-box form data: the box it shows."""
    kind = next((v for k, v in e.attrib.items() if k.rpartition('}')[2] == 'fldCharType'), '')
    data = next((d for d in e if name(d) == 'w:ffData'), None)
    return kind == 'begin' and data is not None and any(name(b) == 'w:checkBox' for b in data)


def para_text(p, depth=1):
    out, nested = '', False
    for c in p:
        n = name(c)
        inner = c if n[2:] in RUN_CONTAINERS and n[:2] == 'w:' else branch(c) if n == 'mc:AlternateContent' else None
        if n == 'w:r':
            t = run_text(c)
            out += t
            # python-docx reads no text under a phonetic guide.
            nested = nested or any(name(g) == 'w:ruby' for g in c) and t != ''
        elif inner is not None and depth <= 64:
            t, _ = para_text(inner, depth + 1)
            out, nested = out + t, nested or t != ''
    return out, nested


def units(s):
    return len(s.encode('utf-16-le')) // 2


def see_through(e):
    n = name(e)
    return e if n == 'w:customXml' else next((c for c in e if name(c) == 'w:sdtContent'), None) if n == 'w:sdt' \
        else branch(e) if n == 'mc:AlternateContent' else None


def children(e, want):
    for c in e:
        if name(c) in want or (name(c) == 'w:bookmarkStart' and '+bm' in want and any(k.endswith('name') for k in c.attrib)):
            yield c
        elif see_through(c) is not None:
            yield from children(see_through(c), want)


def length(e):
    n = name(e)
    if n == 'w:p':
        return 1 + units(para_text(e)[0])
    if n == 'w:tbl':
        return sum(length(r) for r in children(e, {'w:tr'}))
    if n == 'w:tr':
        return 1 + sum(max(1, length(c)) for c in children(e, {'w:tc'}))
    return sum(length(c) for c in children(e, {'w:p', 'w:tbl'}))


def container(label, e, lines):
    paragraph = table = 0
    for c in children(e, {'w:p', 'w:tbl'}):
        if name(c) == 'w:p':
            text, nested = para_text(c)
            lines.append((label, paragraph, 1 + units(text), text, c, nested))
            paragraph += 1
            continue
        for r, row in enumerate(children(c, {'w:tr'})):
            for k, cell in enumerate(children(row, {'w:tc'})):
                container('%s/t%d.r%d.c%d' % (label, table, r, k), cell, lines)
        table += 1


def escape(s):
    return s.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n').replace('\r', '\\r')


def expected_lines(path):
    with zipfile.ZipFile(path) as z:
        rels_of = lambda part: ET.fromstring(z.read(posixpath.join(posixpath.dirname(part), '_rels', posixpath.basename(part) + '.rels')))
        main = next(r.get('Target').lstrip('/') for r in ET.fromstring(z.read('_rels/.rels'))
                    if r.get('Type').endswith('/officeDocument'))
        root = ET.fromstring(z.read(main))
        lines = []
        for body in (c for c in root if name(c) == 'w:body'):
            container('body', body, lines)
        related = {}
        for r in rels_of(main):
            target = posixpath.normpath(posixpath.join(posixpath.dirname(main), r.get('Target'))).lstrip('/')
            kind = r.get('Type').rpartition('/')[2]
            if r.get('TargetMode') == 'External' or target not in z.namelist() or target == main:
                continue
            if kind in ('header', 'footer') and target not in related.setdefault('parts', []):
                related['parts'].append(target)
                container(target, ET.fromstring(z.read(target)), lines)
            elif kind in ('footnotes', 'endnotes', 'comments'):
                related.setdefault(kind, []).append(target)
        for kind, entry in (('footnotes', 'footnote'), ('endnotes', 'endnote'), ('comments', 'comment')):
            for target in related.get(kind, [])[:1]:
                for e in ET.fromstring(z.read(target)):
                    if name(e) == 'w:' + entry:
                        ident = next((v for k, v in e.attrib.items() if k.rpartition('}')[2] == 'id'), '-')
                        container('%s %s' % (entry, ident), e, lines)
        return main, root, lines


# A directory given third holds the files to check (tests/interop makes
# them with LibreOffice); else every corpus DOCX not marked fuzzed.
if len(sys.argv) > 3:
    candidates = [(n, os.path.join(sys.argv[3], n)) for n in sorted(os.listdir(sys.argv[3])) if n.endswith('.docx')]
else:
    candidates = [(row['path'], kc.file_path(corpus, row)) for row in kc.rows(corpus)
                  if row['format'] == 'docx' and row['encrypted'] == 'no' and 'fuzz' not in row['notes'].lower()]
failures, files, compared = [], [], 0
for label, path in candidates:
    try:
        main, root, lines = expected_lines(path)
    except (zipfile.BadZipFile, ET.ParseError, KeyError, StopIteration, UnicodeDecodeError):
        continue
    files.append((label, path, main, root, lines))

results = kc.batch(kelmo, [['dump', f[1], 'glyphs'] for f in files])
for (name_, path, main, root, lines), result in zip(files, results):
    if result.returncode != 0:
        failures.append('%s: kelmo failed: %s' % (name_, result.stderr.strip()))
        continue
    got = result.stdout.decode('utf-8').splitlines()
    want = ['%s\t%d\t%d\t%s' % (l[0], l[1], l[2], escape(l[3])) for l in lines]
    if got != want:
        bad = next(i for i in range(max(len(got), len(want))) if i >= len(got) or i >= len(want) or got[i] != want[i])
        failures.append('%s: line %d: kelmo %r, counter %r' % (name_, bad, got[bad] if bad < len(got) else None,
                                                              want[bad] if bad < len(want) else None))
        continue
    # python-docx sees runs that stand directly in the paragraph, and the
    # transitional namespace only; compare where that is all there is.
    if not root.tag.startswith('{' + W[0]):
        continue
    try:
        document = docx.Document(path)
    except Exception:
        continue  # python-docx refuses some packages (a missing media part)
    all_p = list(document.element.body.iter('{%s}p' % W[0]))
    index = {id(e): i for i, e in enumerate(root.iter('{%s}p' % W[0]))}
    for label, _, _, text, element, nested in lines:
        if not (label == 'body' or label.startswith('body/')) or nested or id(element) not in index:
            continue
        if any(name(t) == 'w:t' and t.get(XML_SPACE) != 'preserve' and (t.text or '')[:1].isspace()
               for t in element.iter()):
            continue  # leading space the tree drops without xml:space, python-docx keeps
        theirs = Paragraph(all_p[index[id(element)]], None).text
        compared += 1
        if theirs != text.replace(OBJ, ''):
            failures.append('%s: %s: python-docx %r, kelmo %r' % (name_, label, theirs, text))

for f in failures[:40]:
    print(f)
print('%d files, %d paragraphs compared with python-docx, %d failures' % (len(files), compared, len(failures)))
sys.exit(1 if failures or not files else 0)
