"""Protected corpus workbooks saved by kelmo edit (one cell set) and a
plain one protected by kelmo encrypt open in LibreOffice through UNO with
their password (a Password media descriptor): the set cell shows its text
and the first sheet's name is kelmo's; a wrong password opens nothing
(but the default one, which LibreOffice tries first).

Usage: xls_password_libreoffice.py KELMO WORKDIR
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

import kelmo_check as kc  # noqa: E402
import xls_corpus_files as xcf  # noqa: E402

program, work = sys.argv[1], sys.argv[2]
corpus = kc.corpus()
SP = 'poi/spreadsheet/'
cases = [(SP + 'password.xls', 'password'), (SP + '50833.xls', 'VelvetSweatshop'),
         ('generated/gen-enc-rc4-lo.xls', 'secret')]

faults, jobs, outs = [], [], []
for i, (name, password) in enumerate(cases):
    path = os.path.join(corpus, name)
    pw = kc.password_file(work, password)
    shown = kc.run(program, 'text', '--json', path, '--password-file', pw)
    if shown.returncode:
        faults.append('%s: kelmo text: %s' % (name, shown.stderr.decode('utf-8', 'replace').strip()))
        continue
    first = json.loads(shown.stdout)['sheets'][0]['name']
    out = os.path.join(work, 'saved%d.xls' % i)
    jobs.append(['edit', path, '-o', out, '--password-file', pw, '-e', 'set %s!B2 "kelmo set %d"' % (first, i)])
    outs.append((name, out, password, first, 'kelmo set %d' % i))
plain = [(n, p) for n, p, kind in xcf.xls_files(corpus) if kind == 'plain'][0]
out = os.path.join(work, 'encrypted.xls')
jobs.append(['encrypt', os.path.join(corpus, SP + 'password.xls'), plain[1], out, '--password-file',
             kc.password_file(work, 'password')])
first = json.loads(kc.run(program, 'text', '--json', plain[1]).stdout)['sheets'][0]['name']
outs.append(('encrypt ' + plain[0], out, 'password', first, None))
for (name, out, _, _, _), result in zip(outs, kc.batch(program, jobs)):
    if result.returncode:
        faults.append('%s: kelmo: %s' % (name, result.stderr.decode('utf-8', 'replace').strip()[:200]))

opened = 0
try:
    with libreoffice.Session(timeout=240) as office:
        for name, out, password, first, text in outs:
            if not os.path.exists(out):
                continue
            # LibreOffice tries the default password before the one given.
            try:
                wrong = office.load(out, Password=password + 'x') if password != 'VelvetSweatshop' else None
            except Exception:
                wrong = None
            if wrong is not None:
                faults.append('%s: LibreOffice opens it with a wrong password' % name)
                wrong.close(True)
            doc = office.load(out, Password=password)
            if doc is None:
                faults.append('%s: LibreOffice does not open it with its password' % name)
                continue
            sheet = doc.Sheets.getByIndex(0)
            if sheet.Name != first:
                faults.append('%s: LibreOffice names the first sheet %r, kelmo %r' % (name, sheet.Name, first))
            if text is not None and sheet.getCellByPosition(1, 1).getString() != text:
                faults.append('%s: LibreOffice shows B2 as %r' % (name, sheet.getCellByPosition(1, 1).getString()))
            opened += 1
            doc.close(True)
except libreoffice.PeerFailure as failure:
    kc.fail('LibreOffice: %s' % failure)

print('%d protected workbooks opened in LibreOffice with their password' % opened)
for line in faults:
    print('  ' + line)
kc.compared(opened, 'files', faults=len(faults))
