# kelmo-check
"""kelmo dump FILE tree of gen-docx-pydocx-sections.docx and of its
encrypted copies gives what its expected JSON lists: the three sections'
page sizes, orientation, columns and margins, the headers and footers
(inherited ones through the section they repeat) with the PAGE field, the
justified paragraph's format, the run formats and the hyperlink's target."""

import kelmo_check as kc
import json, os, re, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

kelmo, corpus = kc.kelmo(), kc.corpus('generated/gen-docx-pydocx-sections.docx.expected.json')
generated = os.path.join(corpus, 'generated')
expected = json.load(open(os.path.join(generated, 'gen-docx-pydocx-sections.docx.expected.json')))
files = [('gen-docx-pydocx-sections.docx', None), ('gen-enc-agile-officecrypto.docx', 'secret'),
         ('gen-enc-standard-officecrypto.docx', 'secret'), ('gen-enc-standard-lo.docx', 'secret')]
work = os.path.dirname(kc.password_file('/tmp', 'x'))
jobs = []
for name, password in files:
    args = ['dump', os.path.join(generated, name), 'tree']
    if password:
        args[1:1] = ['--password-file', kc.password_file(work, password)]
    jobs.append(args)


def parse(tree):
    """Nodes as (depth, kind, values dict, run text) in order."""
    nodes = []
    for line in tree.splitlines():
        depth = (len(line) - len(line.lstrip(' '))) // 2
        words = line.split()
        if not words or words[0] in ('revision', 'bookmarks'):
            continue
        text = None
        m = re.match(r'\s*\S+ \d+ \d+ \d+ "((?:[^"\\]|\\.)*)"', line)
        if m:
            text = m.group(1)
        values = dict(w.split('=', 1) for w in re.findall(r'(?:^| )([a-z-]+=(?:"(?:[^"\\]|\\.)*"|\S+))', line))
        nodes.append((depth, words[0], values, text))
    return nodes


def subtree_text(nodes, at):
    """The run texts under the node at index at, field instructions left out."""
    depth, out, skip = nodes[at][0], [], None
    for d, kind, values, text in nodes[at + 1:]:
        if d <= depth:
            break
        if skip is not None and d > skip:
            continue
        skip = None
        if kind == 'Quv_Field':
            out.append('{%s}' % values.get('instructions', '').strip('" '))
            skip = d  # its instruction and result contents
            continue
        if text is not None:
            out.append(text)
    return ''.join(out)


failures = []
for (name, _), result in zip(files, kc.batch(kelmo, jobs)):
    if result.returncode != 0:
        failures.append('%s: status %d %r' % (name, result.returncode, result.stderr[:200]))
        continue
    nodes = parse(result.stdout.decode('utf-8'))
    sections = [i for i, n in enumerate(nodes) if n[1] == 'Section1']
    if len(sections) != len(expected['sections']):
        failures.append('%s: %d sections' % (name, len(sections)))
        continue
    previous = {}
    for number, (at, want) in enumerate(zip(sections, expected['sections'])):
        values = nodes[at][2]
        width, height = want['page_in']
        landscape = want['orientation'] == 'landscape'
        paper = '%gx%g%s' % (width, height, '-landscape' if landscape else '')
        if values.get('paper') != paper:
            failures.append('%s section %d: paper %s, expected %s' % (name, number + 1, values.get('paper'), paper))
        if 'margins_lr_in' in want:
            left, right = values['margins'].split(',')[:2]
            if [float(left), float(right)] != [float(v) for v in want['margins_lr_in']]:
                failures.append('%s section %d: margins %s' % (name, number + 1, values['margins']))
        if int(values.get('columns', '1')) != want.get('columns', 1):
            failures.append('%s section %d: columns %s' % (name, number + 1, values.get('columns')))
        if 'column_space_in' in want and float(values['spacing']) != want['column_space_in']:
            failures.append('%s section %d: column spacing %s' % (name, number + 1, values['spacing']))
        slots = {}
        for i in range(at + 1, len(nodes)):
            if nodes[i][0] <= nodes[at][0]:
                break
            if nodes[i][1] == 'HeaderFooter1':
                slot = nodes[i][2]['slot']
                inherited = nodes[i][2].get('inherited') == '1'
                slots[slot] = previous.get(slot) if inherited else subtree_text(nodes, i)
        previous.update(slots)
        for key, slot in (('header', 'default-header'), ('footer', 'default-footer')):
            if key not in want:
                continue
            text = re.sub(r' \(linked to previous\)$', '', want[key])
            got = (slots.get(slot) or '').replace('{PAGE}', '{PAGE}')
            if got != text:
                failures.append('%s section %d: %s %r, expected %r' % (name, number + 1, key, got, text))
        first_heading = next((n[3] for n in nodes[at + 1:] if n[1] == 'TextRun' and n[0] == nodes[at][0] + 2), None)
        if first_heading != want['first_heading']:
            failures.append('%s section %d: first text %r' % (name, number + 1, first_heading))
    lines = result.stdout.decode('utf-8')
    justified = expected['paragraph_formats']['justified']
    want_line = 'align=justify left=%g first=%g before=%s after=%s line=%gx' % (
        justified['left_indent_in'], justified['first_line_indent_in'], repr(justified['space_before_pt'] / 72),
        repr(justified['space_after_pt'] / 72), justified['line_spacing'])
    if want_line not in lines:
        failures.append('%s: no paragraph with %s' % (name, want_line))
    for run in expected['runs']:
        key = ('strike=single' if run.get('strike') else 'vert=%s' % run['vertAlign'] if 'vertAlign' in run
               else 'smallcaps=1' if run.get('smallCaps') else 'caps=1')
        if not re.search(r'TextRun \d+ \d+ \d+ "%s" [^\n]*%s' % (re.escape(run['text']), key), lines):
            failures.append('%s: run %r without %s' % (name, run['text'], key))
    for link in expected['hyperlinks']:
        if 'url="%s"' % link['target'] not in lines or '"%s"' % link['text'] not in lines:
            failures.append('%s: hyperlink %r' % (name, link))
for failure in failures:
    print('FAIL:', failure)
kc.compared(len(files), "files", len(failures))
