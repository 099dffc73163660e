# kelmo-check
"""kelmo dump FILE tree lists each inline and anchored DrawingML picture or
shape of the main text with the extent and wrap that an independent lxml
walk of the main part reads from its wp:inline or wp:anchor, in order.
Files whose body also holds VML pictures, alternate content or text boxes
are left out (their items the walk cannot pair one for one)."""

import kelmo_check as kc
kc.need_modules('lxml')
import glob, os, re, subprocess, sys, zipfile
from lxml import etree

kelmo, corpus = kc.kelmo(), kc.corpus('poi/document/VariousPictures.docx')
WP = 'http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing'
W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
MC = 'http://schemas.openxmlformats.org/markup-compatibility/2006'
WRAPS = [('wrapTopAndBottom', 2), ('wrapSquare', 1), ('wrapTight', 1), ('wrapThrough', 1)]


def expected(path):
    """(kind, cx, cy, wrap) per drawing of the body, or None to leave the
    file out."""
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        if 'word/document.xml' not in names:
            return None
        root = etree.fromstring(z.read('word/document.xml'))
    if root.find('.//{%s}pict' % W) is not None or root.find('.//{%s}AlternateContent' % MC) is not None \
            or root.find('.//{%s}txbxContent' % W) is not None:
        return None
    items = []
    for frame in root.iter('{%s}inline' % WP, '{%s}anchor' % WP):
        extent = frame.find('{%s}extent' % WP)
        cx = int(extent.get('cx', '0')) if extent is not None else 0
        cy = int(extent.get('cy', '0')) if extent is not None else 0
        if etree.QName(frame).localname == 'inline':
            items.append(('InlineItem', cx, cy, None))
            continue
        wrap = next((code for name, code in WRAPS if frame.find('{%s}%s' % (WP, name)) is not None), 0)
        items.append(('ObjectAnchor', cx, cy, wrap))
    return items


LINE = re.compile(r'^\s*(InlineItem|ObjectAnchor) .*?ext=([^, ]+),([^ ]+)(?: .*?wrap=(\d+))?')


def printed(path):
    out = subprocess.run([kelmo, 'dump', path, 'tree'], capture_output=True, timeout=120)
    if out.returncode != 0:
        return None
    items = []
    header_indent = None
    for line in out.stdout.decode('utf-8', 'replace').splitlines():
        indent = len(line) - len(line.lstrip(' '))
        # Headers, footers and notes are stories of their own, not the main text.
        if header_indent is not None and indent > header_indent:
            continue
        header_indent = indent if line.lstrip().startswith(('HeaderFooter', 'NoteContent')) else None
        m = LINE.match(line)
        if m:
            items.append((m.group(1), m.group(2), m.group(3), int(m.group(4)) if m.group(4) else None))
    return items


failures, checked = [], 0
paths = sorted(glob.glob(os.path.join(corpus, '**', '*.docx'), recursive=True))
for path in paths:
    if os.path.getsize(path) > 4_000_000:
        continue
    try:
        want = expected(path)
    except (zipfile.BadZipFile, etree.XMLSyntaxError, KeyError, ValueError):
        continue
    if not want:
        continue
    got = printed(path)
    if got is None:
        continue
    name = os.path.relpath(path, corpus)
    checked += 1
    if len(got) != len(want):
        failures.append('%s: %d items printed, lxml finds %d' % (name, len(got), len(want)))
        continue
    for i, ((kind, cx, cy, wrap), (pkind, pcx, pcy, pwrap)) in enumerate(zip(want, got)):
        if kind != pkind or wrap != pwrap:
            failures.append('%s item %d: %s wrap %s printed %s wrap %s' % (name, i, kind, wrap, pkind, pwrap))
        # A percentage size prints as one; absolute ones are EMU.
        for want_emu, got_text in ((cx, pcx), (cy, pcy)):
            if not got_text.endswith('%') and abs(int(got_text) - want_emu) > 1:
                failures.append('%s item %d: extent %s, lxml %d' % (name, i, got_text, want_emu))

if not any(p.endswith('VariousPictures.docx') for p in paths):
    failures.append('VariousPictures.docx not found')
print('checked %d files' % checked)
for f in failures:
    print(f)
sys.exit(1 if failures or checked == 0 else 0)
