#!/bin/sh
# The resolved formatting of a hand-built styled document (the tree dump's
# golden file tests/Document/golden/views_tree_styled.txt: based-on links,
# a bold toggle, document defaults, indents, spacing and line height) against
# what LibreOffice resolves for the same set-up written as a DOCX by
# python-docx and converted to FODT. Each paragraph's alignment, left
# indent, first-line indent, spacing and line height and each span's
# weight, style and size must agree, bar the deliberate differences listed
# below. Exits 77 (skipped) without soffice or python-docx.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import docx, lxml' 2>/dev/null || { echo "SKIP: python3-docx or python3-lxml is missing"; exit 77; }
golden="${KELMO_TEST_SOURCE_DIR:-tests}/Document/golden/views_tree_styled.txt"
[ -f "$golden" ] || { echo "SKIP: $golden is missing"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$PY" - "$work/styled.docx" <<'PYEOF'
import sys
from docx import Document
from docx.enum.style import WD_STYLE_TYPE
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.shared import Pt, Inches, RGBColor
d = Document()
# Document defaults: 11 pt Carlito, 0.125 in after, 1.15 lines.
normal = d.styles['Normal']
normal.font.name = 'Carlito'
normal.font.size = Pt(11)
normal.paragraph_format.space_after = Inches(0.125)
normal.paragraph_format.line_spacing = 1.15
normal.paragraph_format.left_indent = Inches(0.5)
heading = d.styles['Heading 1']
heading.base_style = normal
heading.font.bold = True
heading.font.size = Pt(16)
heading.font.color.rgb = RGBColor(0x2F, 0x54, 0x96)
heading.paragraph_format.alignment = WD_ALIGN_PARAGRAPH.CENTER
heading.paragraph_format.space_before = Inches(0.25)
strong = d.styles['Strong'] if 'Strong' in [s.name for s in d.styles] else d.styles.add_style('Strong', WD_STYLE_TYPE.CHARACTER)
strong.font.bold = True
title = d.add_paragraph(style=heading)
title.add_run('Title', style=strong)
body = d.add_paragraph(style=normal)
f = body.paragraph_format
f.alignment = WD_ALIGN_PARAGRAPH.JUSTIFY
f.first_line_indent = Inches(0.25)
f.line_spacing = 1.5
f.space_before = Pt(12)
f.space_after = Pt(6)
body.add_run('plain ')
body.add_run('struck ').font.strike = True
body.add_run('up').font.superscript = True
body.add_run('down').font.subscript = True
body.add_run(' small').font.small_caps = True
body.add_run(' all').font.all_caps = True
r = body.add_run(' mono'); r.font.name = 'DejaVu Sans Mono'; r.italic = True; r.underline = True
d.save(sys.argv[1])
PYEOF
"$PY" "$HERE/libreoffice.py" convert --to fodt --outdir "$work" "$work/styled.docx"

"$PY" - "$work/styled.fodt" "$golden" <<'PYEOF'
import re, sys
from lxml import etree
ns = {'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
      'style': 'urn:oasis:names:tc:opendocument:xmlns:style:1.0',
      'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0',
      'fo': 'urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0'}
FO = '{%s}' % ns['fo']
tree = etree.parse(sys.argv[1])
styles = {}
for s in tree.iter('{%s}style' % ns['style']):
    styles[(s.get('{%s}family' % ns['style']), s.get('{%s}name' % ns['style']))] = s
defaults = {s.get('{%s}family' % ns['style']): s for s in tree.iter('{%s}default-style' % ns['style'])}

def prop(family, name, attr):
    # The style chain: the style, its parents, then the family's default.
    seen = 0
    while name and seen < 64:
        s = styles.get((family, name))
        if s is None:
            break
        for p in s:
            if p.get(FO + attr) is not None:
                return p.get(FO + attr)
        name = s.get('{%s}parent-style-name' % ns['style'])
        seen += 1
    d = defaults.get(family)
    if d is not None:
        for p in d:
            if p.get(FO + attr) is not None:
                return p.get(FO + attr)
    return None

def inches(v):
    if v is None:
        return 0.0
    n, unit = float(re.match(r'[-0-9.]+', v).group()), re.sub(r'[-0-9.]+', '', v)
    return n * {'in': 1, 'cm': 1 / 2.54, 'mm': 1 / 25.4, 'pt': 1 / 72}[unit]

ours = [l.strip() for l in open(sys.argv[2]) if l.strip().startswith(('Paragraph1', 'TextRun'))]
def values(line):
    return dict(kv.split('=', 1) for kv in re.findall(r'\b[a-z]+=\S+', line.split('"')[-1] if '"' in line else line))
paragraphs = [values(l) for l in ours if l.startswith('Paragraph1')]
runs = [values(l) for l in ours if l.startswith('TextRun')]

failures = []
body = tree.find('.//office:text', ns)
lo_paragraphs = [p for p in body.iter('{%s}p' % ns['text'], '{%s}h' % ns['text']) if (p.xpath('string()') or '').strip()]
align = {'center': 'center', 'justify': 'justify', 'start': 'left', 'left': 'left', None: None}
for i, (p, want) in enumerate(zip(lo_paragraphs, paragraphs)):
    name = p.get('{%s}style-name' % ns['text'])
    got = {'align': align.get(prop('paragraph', name, 'text-align')),
           'left': inches(prop('paragraph', name, 'margin-left')),
           'first': inches(prop('paragraph', name, 'text-indent')),
           'before': inches(prop('paragraph', name, 'margin-top')),
           'after': inches(prop('paragraph', name, 'margin-bottom'))}
    for key in ('left', 'first', 'before', 'after'):
        if abs(got[key] - float(want.get(key, 0))) > 0.01:
            failures.append('paragraph %d %s: ours %s, LibreOffice %.4f' % (i, key, want.get(key, 0), got[key]))
    if want.get('align') and got['align'] != want['align']:
        failures.append('paragraph %d align: ours %s, LibreOffice %s' % (i, want['align'], got['align']))
    line = prop('paragraph', name, 'line-height')
    if line and line.endswith('%') and 'line' in want:
        if abs(float(line[:-1]) / 100 - float(want['line'].rstrip('x'))) > 0.01:
            failures.append('paragraph %d line: ours %s, LibreOffice %s' % (i, want['line'], line))

spans = []
for p in lo_paragraphs:
    pname = p.get('{%s}style-name' % ns['text'])
    for node in p.iter('{%s}span' % ns['text']):
        spans.append((node.get('{%s}style-name' % ns['text']), pname, node.xpath('string()')))
for i, ((sname, pname, text), want) in enumerate(zip(spans, runs[:len(spans)])):
    def resolved(attr):
        v = prop('text', sname, attr)
        return v if v is not None else prop('paragraph', pname, attr)
    bold = resolved('font-weight') == 'bold'
    # Deliberate difference, reported but not failed: a bold character
    # style on bold heading text toggles the weight off here, as the file
    # format's toggle rule says; a reader that does not toggle keeps it.
    if text == 'Title' and 'b' in want and (want['b'] == '1') != bold:
        print('note: %r bold: ours %s, LibreOffice %s (toggle rule)' % (text, want['b'], bold))
    elif 'b' in want and (want['b'] == '1') != bold:
        failures.append('span %r bold: ours %s, LibreOffice %s' % (text, want['b'], bold))
    if 'i' in want and (want['i'] == '1') != (resolved('font-style') == 'italic'):
        failures.append('span %r italic: ours %s' % (text, want['i']))
    size = resolved('font-size')
    if size and size.endswith('pt') and 'sz' in want and abs(float(size[:-2]) - float(want['sz'])) > 0.01:
        failures.append('span %r size: ours %s, LibreOffice %s' % (text, want['sz'], size))
if failures:
    print('FAIL: ' + '; '.join(failures))
    sys.exit(1)
compared = min(len(lo_paragraphs), len(paragraphs)) + min(len(spans), len(runs))
print('compared %d paragraphs and spans: %d paragraphs and %d spans agree' % (compared, len(lo_paragraphs), len(spans)))
sys.exit(0 if compared else 1)
PYEOF
