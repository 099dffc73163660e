# kelmo-check
"""kelmo dump FILE shapes on every corpus DOCX not marked fuzzed lists the
drawings of the body (and of the text boxes read from it) in the order and
with the kind, extent, anchor offsets and picture description that an
independent lxml walk of the main part finds, and agrees with
python-docx's inline_shapes on width, height and kind; kelmo extract
--pictures writes exactly the bytes zipfile reads from the media parts."""

import kelmo_check as kc
kc.need_modules("docx", "lxml")
import hashlib, os, posixpath, re, shutil, subprocess, sys, tempfile, zipfile
from lxml import etree
import docx

# tests/interop runs this with KELMO CORPUS FOLDER: the DOCX files of FOLDER
# (made by another program) stand in for the corpus's.
kelmo, corpus = (sys.argv[1], sys.argv[2]) if len(sys.argv) > 3 else (kc.kelmo(), kc.corpus())
W = ('http://schemas.openxmlformats.org/wordprocessingml/2006/main', 'http://purl.oclc.org/ooxml/wordprocessingml/main')
WP = ('http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing',
      'http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing')
MC = 'http://schemas.openxmlformats.org/markup-compatibility/2006'
PIC = ('http://schemas.openxmlformats.org/drawingml/2006/picture', 'http://purl.oclc.org/ooxml/drawingml/picture')
A = ('http://schemas.openxmlformats.org/drawingml/2006/main', 'http://purl.oclc.org/ooxml/drawingml/main')
R = ('http://schemas.openxmlformats.org/officeDocument/2006/relationships',
     'http://purl.oclc.org/ooxml/officeDocument/relationships')
DELETED = {'del', 'moveFrom'}


def ns_local(e):
    if not isinstance(e.tag, str):
        return None, None
    q = etree.QName(e)
    return q.namespace, q.localname


def is_(e, nss, local):
    ns, loc = ns_local(e)
    return loc == local and ns in (nss if isinstance(nss, tuple) else (nss,))


def branch(e):
    choice = next((c for c in e if is_(c, MC, 'Choice')), None)
    return choice if choice is not None else next((c for c in e if is_(c, MC, 'Fallback')), None)


def drawing_of(item):
    """The drawing element a run item shows, or None."""
    if is_(item, MC, 'AlternateContent'):
        b = branch(item)
        return next((c for c in b if ns_local(c)[0] in W and ns_local(c)[1] in ('drawing', 'pict', 'object')), None) \
            if b is not None else 'none'
    if ns_local(item)[0] in W and ns_local(item)[1] in ('drawing', 'pict', 'object'):
        return item
    return None


def walk(e, out, deleted=False):
    """Drawings in reading order: the preferred branch of an alternate
    block only, runs under a deletion left out."""
    for c in e:
        ns, loc = ns_local(c)
        if loc is None:
            continue
        if ns == MC and loc == 'AlternateContent' and not is_(e, W, 'r'):
            b = branch(c)
            if b is not None:
                walk(b, out, deleted)
            continue
        if ns in W and loc == 'r':
            for item in c:
                d = drawing_of(item)
                if d is None:
                    continue
                if not deleted:
                    out.append(d)
                if d != 'none':
                    walk(d, out, deleted)  # text boxes inside
            continue
        walk(c, out, deleted or (ns in W and loc in DELETED))


def expect(d):
    """(kind, fields) lxml reads for a drawing element."""
    if d == 'none' or not is_(d, W, 'drawing'):
        return ('vml', {})
    frame = next((c for c in d if is_(c, WP, 'anchor') or is_(c, WP, 'inline')), None)
    if frame is None:
        return ('inline', {'ext': None})
    ext = next((c for c in frame if is_(c, WP, 'extent')), None)
    cx = int(ext.get('cx')) if ext is not None and re.fullmatch(r'\d+', ext.get('cx', '')) else None
    cy = int(ext.get('cy')) if ext is not None and re.fullmatch(r'\d+', ext.get('cy', '')) else None
    docpr = next((c for c in frame if is_(c, WP, 'docPr')), None)
    pic = next(iter(frame.iter('{%s}pic' % PIC[0], '{%s}pic' % PIC[1])), None)
    fields = {'ext': (cx, cy) if ext is not None else None,
              'descr': docpr.get('descr') if docpr is not None and pic is not None else None}
    if is_(frame, WP, 'inline'):
        return ('inline', fields)
    for axis in ('positionH', 'positionV'):
        p = next((c for c in frame if is_(c, WP, axis)), None)
        off = next((c for c in p if is_(c, WP, 'posOffset')), None) if p is not None else None
        plain = p is not None and all(not is_(c, WP, 'align') for c in p) and off is not None
        fields[axis] = int(off.text) if plain and re.fullmatch(r'-?\d+', (off.text or '').strip()) else None
    return ('floating', fields)


LINE = re.compile(r'^drawing (\d+) (\w+) (inline|floating)(.*)$')


def parse(stdout):
    got = []
    for line in stdout.decode('utf-8').splitlines():
        m = LINE.match(line)
        if not m:
            continue
        rest = m.group(4)
        fields = dict(re.findall(r' (\w+)=(\S*)', rest.split(' descr=')[0]))
        descr = rest.split(' descr=', 1)[1] if ' descr=' in rest else None
        got.append((m.group(2), m.group(3), fields, descr, rest))
    return got


# A directory given third holds the files to check (tests/interop makes
# them with LibreOffice); else every corpus DOCX not marked fuzzed.
if len(sys.argv) > 3:
    candidates = [(n, os.path.join(sys.argv[3], n)) for n in sorted(os.listdir(sys.argv[3])) if n.endswith('.docx')]
    picture_files = [(n, p) for n, p in candidates if n == 'gen-docx-lo.docx']
else:
    candidates = [(row['path'], kc.file_path(corpus, row)) for row in kc.rows(corpus)
                  if row['format'] == 'docx' and row['encrypted'] == 'no' and 'fuzz' not in row['notes'].lower()]
    picture_files = [(n, os.path.join(corpus, n)) for n in ('poi/document/VariousPictures.docx',
                                                             'poi/document/WithGIF.docx')]
files = []
for label, path in candidates:
    try:
        with zipfile.ZipFile(path) as z:
            main = next(r.get('Target').lstrip('/') for r in etree.fromstring(z.read('_rels/.rels'))
                        if r.get('Type').endswith('/officeDocument'))
            root = etree.fromstring(z.read(main))
    except Exception:
        continue
    drawings = []
    for body in (c for c in root if is_(c, W, 'body')):
        walk(body, drawings)
    files.append((label, path, root, drawings))

failures, compared, docx_compared = [], 0, 0
results = kc.batch(kelmo, [['dump', f[1], 'shapes'] for f in files])
for (label, path, root, drawings), result in zip(files, results):
    if result.returncode != 0:
        failures.append('%s: kelmo failed: %s' % (label, result.stderr.decode('utf-8', 'replace').strip()))
        continue
    got = [g for g in parse(result.stdout) if g[0] in ('body', 'textbox')]
    if len(got) != len(drawings):
        failures.append('%s: %d drawings in the body, lxml finds %d' % (label, len(got), len(drawings)))
        continue
    ours_inline = []
    for i, (d, g) in enumerate(zip(drawings, got)):
        kind, fields = expect(d)
        compared += 1
        where = '%s: drawing %d' % (label, i)
        if kind == 'vml':
            continue
        if kind != g[1]:
            failures.append('%s: kelmo %s, lxml %s' % (where, g[1], kind))
            continue
        if kind == 'inline':
            ours_inline.append((d, g))
            if fields['ext'] is not None and None not in fields['ext'] and g[2].get('ext') != '%d,%d' % fields['ext']:
                failures.append('%s: ext kelmo %s, lxml %s' % (where, g[2].get('ext'), fields['ext']))
        else:
            pos = g[2].get('pos', ',').split(',')
            align = g[2].get('align', ',').split(',')
            for axis, k in (('positionH', 0), ('positionV', 1)):
                if fields[axis] is not None and (align[k] != '6' or pos[k] != str(fields[axis])):
                    failures.append('%s: %s kelmo %s (align %s), lxml %s' % (where, axis, pos[k], align[k], fields[axis]))
            types = g[2].get('sizeType', '0,0').split(',')
            size = g[2].get('size', ',').split(',')
            if fields['ext'] is not None and None not in fields['ext']:
                for k in (0, 1):
                    if types[k] == '0' and size[k] != str(fields['ext'][k]):
                        failures.append('%s: size kelmo %s, lxml %s' % (where, g[2].get('size'), fields['ext']))
        if fields.get('descr') and g[3] != fields['descr']:
            failures.append('%s: descr kelmo %r, lxml %r' % (where, g[3], fields['descr']))
    # python-docx's inline shapes are the body's "wp:inline" elements.
    try:
        document = docx.Document(path)
        theirs = list(document.inline_shapes)
    except Exception:
        continue
    mine = {}
    for d, g in ours_inline:
        frame = next((c for c in d if is_(c, WP, 'inline')), None)
        if frame is not None:
            mine[root.getroottree().getpath(frame)] = g
    for shape in theirs:
        key = shape._inline.getroottree().getpath(shape._inline)
        g = next((v for k, v in mine.items() if k.split('/', 2)[-1] == key.split('/', 2)[-1]), None)
        if g is None:
            continue  # in a branch or story this walk does not read
        docx_compared += 1
        if g[2].get('ext') != '%d,%d' % (shape.width, shape.height):
            failures.append('%s: python-docx %dx%d, kelmo %s' % (label, shape.width, shape.height, g[2].get('ext')))
        is_picture = shape.type == docx.enum.shape.WD_INLINE_SHAPE.PICTURE
        if is_picture != ('picture=' in g[4]):
            failures.append('%s: python-docx type %s, kelmo %s' % (label, shape.type, g[4]))

# Picture bytes: extract --pictures of the files with pictures writes what
# zipfile reads from the media parts the pictures name.
pictures = 0
for name, path in picture_files:
    if not os.path.isfile(path):
        continue
    out = tempfile.mkdtemp(prefix='kelmo-pictures-')
    try:
        p = subprocess.run([kelmo, 'extract', '--pictures', path, out], capture_output=True)
        if p.returncode != 0:
            failures.append('%s: extract --pictures failed: %s' % (name, p.stderr.decode('utf-8', 'replace')))
            continue
        written = sorted(os.listdir(out), key=lambda n: int(re.search(r'\d+', n).group()))
        with zipfile.ZipFile(path) as z:
            document = docx.Document(path)
            rels = document.part.rels
            wanted = []
            for blip in document.element.body.iter('{%s}blip' % A[0]):
                rid = blip.get('{%s}embed' % R[0])
                if rid in rels and not rels[rid].is_external:
                    part = rels[rid].target_part
                    wanted.append((posixpath.splitext(str(part.partname))[1].lstrip('.'),
                                   z.read(str(part.partname).lstrip('/'))))
        if len(written) != len(wanted):
            failures.append('%s: %d pictures written, %d blips' % (name, len(written), len(wanted)))
            continue
        if name == 'gen-docx-lo.docx':
            # The 64 x 48-pixel quadrants.png, shown 2.0 x 1.5 cm.
            shown = subprocess.run([kelmo, 'dump', path, 'shapes'], capture_output=True).stdout.decode('utf-8')
            if not any(b[12:16] == b'IHDR' and int.from_bytes(b[16:20], 'big') == 64
                       and int.from_bytes(b[20:24], 'big') == 48 for _, b in wanted):
                failures.append('%s: no 64 x 48 PNG among its pictures' % name)
            # LibreOffice writes the extent in whole twips (635 EMU): 2.0 cm becomes 719455.
            shown_sizes = [(int(cx), int(cy)) for cx, cy in re.findall(r' inline ext=(\d+),(\d+) picture=2:', shown)]
            if not any(abs(cx - 720000) <= 635 and abs(cy - 540000) <= 635 for cx, cy in shown_sizes):
                failures.append('%s: no 2.0 x 1.5 cm PNG picture in dump shapes: %s' % (name, shown_sizes))
        for n, (ext, blob) in zip(written, wanted):
            pictures += 1
            with open(os.path.join(out, n), 'rb') as f:
                mine = f.read()
            if hashlib.sha256(mine).digest() != hashlib.sha256(blob).digest():
                failures.append('%s: %s differs from the media part' % (name, n))
            if n.rsplit('.', 1)[1] != {'jpg': 'jpeg'}.get(ext.lower(), ext.lower()):
                failures.append('%s: %s named for another kind than .%s' % (name, n, ext))
    finally:
        shutil.rmtree(out, ignore_errors=True)

for f in failures[:40]:
    print(f)
print('%d files, %d drawings compared with lxml, %d with python-docx, %d pictures extracted, %d failures'
      % (len(files), compared, docx_compared, pictures, len(failures)))
sys.exit(1 if failures or not files or not compared or not pictures else 0)
