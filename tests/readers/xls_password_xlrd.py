# kelmo-check
"""Password-protected XLS workbooks, against msoffcrypto-tool (its password
check and decryption), an RC4 decryption written from the format (xls_rc4,
python3-cryptography's RC4) that must agree with it, and xlrd:
- every protected corpus XLS answers with decrypt's statuses (3 no
  password, 5 wrong, 4 XOR obfuscation, RC4 CryptoAPI or a FilePass no
  password opens), in one line naming the scheme;
- the readable ones open, and kelmo text --json equals xlrd's reading of
  the independent decryption;
- kelmo decrypt's OUT: its Workbook stream is that decryption record by
  record without the FilePass record, the stream offsets after it moved
  back by the record's size; every other stream byte-identical; xlrd
  reads it;
- kelmo edit with no operation and with one set, and kelmo encrypt of
  plain corpus workbooks under password.xls's password: the password
  verifies and a wrong one does not, the decryption reads in xlrd with
  our values, two saves share no salt; encrypt refuses a plain template
  and a protected source."""

import kelmo_check as kc
kc.need_modules('xlrd', 'olefile', 'cryptography')
import json, os, struct

import olefile
import xlrd

import xls_corpus_files as xcf
import xls_rc4
from xls_xlrd_cells import xlrd_sheets, cell_faults

corpus = kc.corpus()
work = kc.scratch_dir('kelmo-xlspass-')
faults = []


def path_of(name):
    return os.path.join(corpus, name)


def pw(text):
    return kc.password_file(work, text)


def stream(path, name='Workbook'):
    with olefile.OleFileIO(path) as ole:
        return ole.openstream(name).read()


def streams(path):
    with olefile.OleFileIO(path) as ole:
        return {'/'.join(entry): ole.openstream(entry).read() for entry in ole.listdir()}


SP = 'poi/spreadsheet/'
READABLE = [(SP + 'password.xls', 'password'), (SP + '50833.xls', None), ('generated/gen-enc-rc4-lo.xls', 'secret')]
# (path, password or None, expected status, what one line of stderr holds)
STATUSES = [
    (SP + 'password.xls', None, 3, 'password required'),
    (SP + 'password.xls', 'wrong', 5, 'wrong password'),
    (SP + '51832.xls', None, 3, 'password required'),
    (SP + '51832.xls', 'wrong', 5, 'wrong password'),
    (SP + '35897-type4.xls', None, 3, 'password required'),
    (SP + '35897-type4.xls', 'freedom', 4, 'RC4 CryptoAPI'),
    (SP + 'xor-encryption-abc.xls', None, 4, 'XOR obfuscation'),
    (SP + 'xor-encryption-abc.xls', 'abc', 4, 'XOR obfuscation'),
    (SP + '60284.xls', None, 4, 'XOR obfuscation'),
    (SP + '60284.xls', 'VelvetSweatshop', 4, 'XOR obfuscation'),
]


def with_password(args, password):
    return args + (['--password-file', pw(password)] if password is not None else [])


def text_of(result):
    return json.loads(result.stdout)['sheets']


def compare(name, got, want):
    """kelmo text --json sheets against xlrd_sheets; faults appended."""
    names = [(s['name'], s['state']) for s in got]
    if names != [(n, s) for n, s, _ in want]:
        faults.append('%s: sheets %s, xlrd %s' % (name, names[:6], [(n, s) for n, s, _ in want][:6]))
        return 0
    count = 0
    for sheet, (sheet_name, _, cells) in zip(got, want):
        ours = {c['ref']: (c['kind'], c['value']) for c in sheet['cells']}
        issues = []
        n, same = cell_faults(sheet_name, cells, ours, issues)
        count += same
        faults.extend('%s: %s' % (name, issue) for issue in issues)
    return count


try:
    import msoffcrypto
except ImportError:
    msoffcrypto = None


def peer_verifies(path, password):
    """msoffcrypto-tool's password check, where it is installed (else the
    check written from the format)."""
    if msoffcrypto is None:
        return xls_rc4.check_password(stream(path), password)
    try:
        with open(path, 'rb') as f:
            office = msoffcrypto.OfficeFile(f)
            try:
                office.load_key(password=password, verify_password=True)
            except TypeError:
                # 5.0.0: a workbook's load_key verifies the password itself.
                office.load_key(password=password)
        return True
    except Exception:
        return False


def independent(path, password, name):
    """xlrd's sheets of the independent decryption (msoffcrypto-tool's where
    it is installed, which must then equal the one written from the
    format), or None."""
    target = os.path.join(work, 'ref-' + os.path.basename(path))
    if not xls_rc4.decrypted_file(path, password, target):
        faults.append('%s: the independent decryption refuses the password' % name)
        return None
    if msoffcrypto is not None:
        peer = os.path.join(work, 'peer-' + os.path.basename(path))
        with open(path, 'rb') as f, open(peer, 'wb') as out:
            office = msoffcrypto.OfficeFile(f)
            office.load_key(password=password)
            office.decrypt(out)
        if stream(peer) != stream(target):
            faults.append('%s: msoffcrypto-tool decrypts the Workbook stream otherwise' % name)
        target = peer
    return xlrd_sheets(xlrd.open_workbook(target, logfile=open(os.devnull, 'w')))


# ---- Statuses of every protected corpus XLS
manifest = {r['path']: r for r in kc.rows(corpus)}
protected = [name for name, _, kind in xcf.xls_files(corpus) if kind.startswith('encrypted')]
cases = [(status, with_password(['text', '--json', path_of(name)], password), holds)
         for name, password, status, holds in STATUSES]
for name in protected:
    row = manifest[name]
    if 'clusterfuzz' in name:
        # Fuzzed: opens or fails in one line (status 1; 4 where the FilePass
        # itself is what no password opens).
        cases.append((None, ['text', '--json', path_of(name)], None))
bad, results = 0, kc.batch(kc.kelmo(), [list(c[1]) for c in cases])
for (want, args, holds), result in zip(cases, results):
    err = result.stderr.decode('utf-8', 'replace')
    if want is None:
        if result.returncode not in (0, 1, 4) or (result.returncode and err.count('\n') != 1):
            faults.append('%s: status %d: %r' % (args[2], result.returncode, err))
        continue
    if result.returncode != want or err.count('\n') != 1 or holds not in err:
        faults.append('%s: status %d (expected %d, %r): %r' % (' '.join(args[:3]), result.returncode, want, holds, err))
covered = {name for name, _, _, _ in STATUSES} | {name for name, _ in READABLE} | {n for n in protected if 'clusterfuzz' in n}
for name in protected:
    if name not in covered:
        faults.append('%s: a protected corpus XLS no case answers for' % name)

# ---- Opening, decrypt and saves of the readable files
compared = 0
jobs = []
wanted = {}
for name, password in READABLE:
    path = path_of(name)
    base = os.path.basename(name)
    wanted[name] = independent(path, password if password is not None else 'VelvetSweatshop', name)
    first = wanted[name][0][0] if wanted[name] else 'Sheet1'
    jobs.append(with_password(['text', '--json', path], password))
    jobs.append(with_password(['decrypt', path, os.path.join(work, 'plain-' + base)], password))
    for suffix, ops in (('same', []), ('same2', []), ('set', ['-e', 'set %s!Z1 "kelmo set"' % first])):
        jobs.append(with_password(['edit', path, '-o', os.path.join(work, suffix + '-' + base)] + ops, password))
results = iter(kc.batch(kc.kelmo(), [j for j in jobs]))
for name, password in READABLE:
    path = path_of(name)
    base = os.path.basename(name)
    secret = password if password is not None else 'VelvetSweatshop'
    want = wanted[name]
    opened, decrypted, saves = next(results), next(results), [next(results) for _ in range(3)]
    if want is None:
        continue
    if opened.returncode:
        faults.append('%s: text status %d: %r' % (name, opened.returncode, opened.stderr))
    else:
        compared += compare(name, text_of(opened), want)
    # decrypt: the independent decryption less FilePass, offsets moved back.
    out = os.path.join(work, 'plain-' + base)
    if decrypted.returncode:
        faults.append('%s: decrypt status %d: %r' % (name, decrypted.returncode, decrypted.stderr))
    else:
        theirs = xls_rc4.decrypt(stream(path), secret)
        ours = stream(out)
        at = xls_rc4.file_pass(stream(path))[0]
        removed = 4 + struct.unpack_from('<H', stream(path), at + 2)[0]
        want_records = [(o, n, l) for o, n, l in xls_rc4.records(theirs) if o != at]
        got_records = xls_rc4.records(ours)
        if len(want_records) != len(got_records):
            faults.append('%s: decrypt: %d records, expected %d' % (name, len(got_records), len(want_records)))
        for (wo, wn, wl), (go, gn, gl) in zip(want_records, got_records):
            body_t, body_o = bytearray(theirs[wo + 4:wo + 4 + wl]), ours[go + 4:go + 4 + gl]
            moved = []
            if wn == 0x0085:
                moved = [0]
            elif wn == 0x00FF:
                moved = list(range(2, wl - 7, 8))
            elif wn == 0x020B:
                moved = list(range(12, wl - 3, 4))
            for f in moved:
                value = struct.unpack_from('<I', body_t, f)[0]
                if value > at:
                    struct.pack_into('<I', body_t, f, value - removed)
            if (wn, wl) != (gn, gl) or bytes(body_t) != body_o or go != wo - (removed if wo > at else 0):
                faults.append('%s: decrypt: record 0x%04X at %d differs' % (name, wn, wo))
                break
        others_in, others_out = streams(path), streams(out)
        others_in.pop('Workbook'), others_out.pop('Workbook')
        if others_in != others_out:
            faults.append('%s: decrypt: other streams differ: %s' % (name, sorted(set(others_in) ^ set(others_out))))
        compared += compare(name + ' (decrypted)', text_of(opened) if not opened.returncode else [],
                            xlrd_sheets(xlrd.open_workbook(out, logfile=open(os.devnull, 'w'))))
        if os.stat(out).st_mode & 0o077:
            faults.append('%s: decrypt: OUT mode %o' % (name, os.stat(out).st_mode & 0o777))
    # Saves: the password verifies, a wrong one does not; the decryption
    # is ours; two saves share no salt.
    salts = []
    for suffix, result in zip(('same', 'same2', 'set'), saves):
        saved = os.path.join(work, suffix + '-' + base)
        if result.returncode:
            faults.append('%s: edit (%s) status %d: %r' % (name, suffix, result.returncode, result.stderr))
            continue
        data = stream(saved)
        if not peer_verifies(saved, secret) or peer_verifies(saved, secret + 'x'):
            faults.append('%s: edit (%s): the password does not verify as it should' % (name, suffix))
            continue
        salts.append(xls_rc4.file_pass(data)[1])
        got = independent(saved, secret, name + ' ' + suffix)
        if got is None:
            continue
        expected = [(n, s, dict(c)) for n, s, c in want]
        if suffix == 'set':
            expected[0][2]['Z1'] = ('text', 'kelmo set')
        compared += compare('%s (%s)' % (name, suffix), [
            {'name': n, 'state': s, 'cells': [{'ref': r, 'kind': k, 'value': v} for r, (k, v) in c.items()]}
            for n, s, c in got], expected)
    if len(set(salts)) != len(salts):
        faults.append('%s: two saves share a salt' % name)

# ---- encrypt: plain corpus workbooks under password.xls's password
template = path_of(SP + 'password.xls')
plains = [(name, path) for name, path, kind in xcf.xls_files(corpus) if kind == 'plain'][:3]
jobs = [with_password(['encrypt', template, path, os.path.join(work, 'enc-%d.xls' % i)], 'password')
        for i, (_, path) in enumerate(plains)]
jobs.append(with_password(['encrypt', plains[0][1], plains[1][1], os.path.join(work, 'no.xls')], 'password'))
jobs.append(with_password(['encrypt', template, template, os.path.join(work, 'no.xls')], 'password'))
jobs.append(with_password(['encrypt', template, plains[0][1], os.path.join(work, 'no.xls')], 'wrong'))
results = kc.batch(kc.kelmo(), jobs)
for i, ((name, path), result) in enumerate(zip(plains, results)):
    out = os.path.join(work, 'enc-%d.xls' % i)
    if result.returncode:
        faults.append('encrypt %s: status %d: %r' % (name, result.returncode, result.stderr))
        continue
    data = stream(out)
    if not peer_verifies(out, 'password') or peer_verifies(out, 'Password'):
        faults.append('encrypt %s: the password does not verify as it should' % name)
        continue
    got = independent(out, 'password', 'encrypt ' + name)
    want = xlrd_sheets(xlrd.open_workbook(path, logfile=open(os.devnull, 'w')))
    if got is not None:
        compared += compare('encrypt ' + name, [
            {'name': n, 'state': s, 'cells': [{'ref': r, 'kind': k, 'value': v} for r, (k, v) in c.items()]}
            for n, s, c in got], want)
for (want, holds), result in zip([(6, 'not encrypted'), (1, 'already protected'), (5, 'wrong password')],
                                 results[len(plains):]):
    err = result.stderr.decode('utf-8', 'replace')
    if result.returncode != want or holds not in err or err.count('\n') != 1:
        faults.append('encrypt refusal: status %d, expected %d (%r): %r' % (result.returncode, want, holds, err))
if os.path.exists(os.path.join(work, 'no.xls')):
    faults.append('a refused encrypt wrote OUT')

print('%d protected files answered; %d cells equal' % (len(cases), compared))
for line in faults:
    print('  ' + line)
kc.compared(compared, 'cells', faults=len(faults))
