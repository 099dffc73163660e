# kelmo-check
"""SampleDoc.docx rewritten with "ns0:" in place of every "w:" prefix gives
the original's kelmo text --json, dump tree and dump styles: names are
matched by namespace, not by the prefix a producer chose."""

import kelmo_check as kc
import csv, os, re, sys, tempfile, zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

kelmo, corpus = kc.kelmo(), kc.corpus('poi/document/SampleDoc.docx')
source = os.path.join(corpus, 'poi/document/SampleDoc.docx')
work = tempfile.mkdtemp(prefix='docx-prefixes-')
renamed = os.path.join(work, 'SampleDoc-ns0.docx')
W = b'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
with zipfile.ZipFile(source) as old, zipfile.ZipFile(renamed, 'w', zipfile.ZIP_DEFLATED) as new:
    changed = 0
    for info in old.infolist():
        data = old.read(info.filename)
        if info.filename.startswith('word/') and info.filename.endswith('.xml') and b'xmlns:w="' + W in data:
            # Every "w" prefix becomes "ns0": element and attribute names and
            # the declaration alike.
            data = re.sub(rb'(</?|\s)w:', rb'\1ns0:', data).replace(b'xmlns:w="', b'xmlns:ns0="')
            changed += 1
        new.writestr(info, data)
assert changed >= 2, 'SampleDoc.docx has fewer WordprocessingML parts than expected'

failures = []
views = [['text', '--json'], ['dump', None, 'tree'], ['dump', None, 'styles']]
jobs = []
for view in views:
    for path in (source, renamed):
        jobs.append([a if a is not None else path for a in view] + ([path] if None not in view else []))
results = kc.batch(kelmo, jobs)
for i, view in enumerate(views):
    original, other = results[2 * i], results[2 * i + 1]
    if original.returncode != 0 or not original.stdout:
        failures.append('%s of the original: status %d %r' % (view, original.returncode, original.stderr[:200]))
    elif (other.returncode, other.stdout) != (original.returncode, original.stdout):
        failures.append('%s differs with ns0 prefixes: %r' % (view, other.stderr[:200] or other.stdout[:200]))
for failure in failures:
    print('FAIL:', failure)
kc.compared(len(views), "views of SampleDoc.docx", len(failures))
