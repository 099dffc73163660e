# kelmo-check
"""kelmo info / kelmo extract agree with Python's zipfile and olefile on corpus
packages and compound files of every kind."""

import kelmo_check as kc
kc.need_modules('olefile')
import os, sys, zipfile, olefile
kelmo, corpus = kc.kelmo(), kc.corpus()
picked = {}
for r in kc.rows(corpus):
    path, fmt, enc, notes = r['path'], r['format'], r['encrypted'], r['notes']
    if 'fuzz' in notes.lower() or 'malformed' in notes.lower() or 'truncat' in notes.lower():
        continue
    key = (fmt, enc)
    if fmt in ('docx', 'xlsx', 'pptx', 'doc', 'xls', 'ppt') and len(picked.setdefault(key, [])) < 6:
        picked[key].append(path)
failures, checked = [], 0
# What zipfile and olefile see, then every kelmo run in one batch.
cases, jobs = [], []
for files in picked.values():
    for rel in files:
        full = os.path.join(corpus, rel)
        head = open(full, 'rb').read(8)
        if head[:4] in (b'PK\x03\x04', b'PK\x05\x06'):
            try:
                z = zipfile.ZipFile(full)
                want = [(kc.plain_escaped(i.filename, True), i.file_size) for i in z.infolist()]
            except Exception:
                continue
            name = z.infolist()[-1].filename if want else None
            cases.append((rel, 'zip', want, name, z.read(name) if name else None))
        elif olefile.isOleFile(full):
            try:
                o = olefile.OleFileIO(full)
                # sizes as read: a chain shorter than its declared size gives what it holds
                streams = sorted(('/'.join(p), len(o.openstream('/'.join(p)).read())) for p in o.listdir(streams=True, storages=False))
            except Exception:
                continue
            # As info lists them: controls escaped ("\\005SummaryInformation").
            want = sorted((kc.plain_escaped(name, True), size) for name, size in streams)
            name = streams[0][0] if streams else None
            cases.append((rel, 'cfb', want, name, o.openstream(name).read() if name else None))
        else:
            continue
        jobs.append(['info', full])
        if name:
            jobs.append(['extract', full, name])
results = iter(kc.batch(kelmo, jobs))
for rel, kind, want, name, content in cases:
    out = next(results)
    ex = next(results) if name else None
    if out.returncode != 0:
        failures.append((rel, 'info failed', out.stderr)); continue
    lines = out.stdout.decode('utf-8', 'replace').split('\n')[:-1]
    if kind == 'zip':
        got = [(p[2], int(p[0])) for p in (l.split('\t', 2) for l in lines) if not p[0].startswith('#')]
    else:
        got = sorted((l.split('\t')[1], int(l.split('\t')[0])) for l in lines
                     if not l.startswith('#') and not l.startswith('storage\t') and not l.startswith('property '))
    if got != want:
        failures.append((rel, 'entries differ' if kind == 'zip' else 'streams differ')); continue
    if name and (ex.returncode != 0 or ex.stdout != content):
        failures.append((rel, 'extract differs', name))
    checked += 1
print(f'checked {checked} files')
for f in failures:
    print('FAIL', *f)
sys.exit(1 if failures or checked == 0 else 0)
