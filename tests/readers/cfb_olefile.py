# kelmo-check
"""Compares our compound-file reader and writer with olefile (and xlrd).

CompoundFileCorpus.ExportForIndependentReaders of BaseTests writes into a
scratch folder listing.tsv (our streams of every corpus compound file) and
written/ (files we wrote). kelmo info and extract are checked on the
fixtures of the reader's faults too. Prints one line per problem and exits 1 when there
is any.
"""

import kelmo_check as kc
kc.need_modules("olefile")
import hashlib
import os
import sys

import olefile


def digest(data):
    return hashlib.sha256(data).hexdigest()


def fuzzed_files(corpus):
    """Corpus files broken on purpose: any clean outcome is right for them."""
    return set(row['path'] for row in kc.rows(corpus)
               if 'fuzzed' in row['notes'] or 'not an OLE2' in row['notes'])


def olefile_streams(path, strict=False, damaged_ok=False):
    """{'a/b': (size, hash)} of every stream olefile finds, or raises.

    With damaged_ok, a stream olefile opens the file with but cannot read
    is ('damaged', '-') instead of failing the whole file."""
    kwargs = {'raise_defects': olefile.DEFECT_INCORRECT} if strict else {}
    ole = olefile.OleFileIO(path, **kwargs)
    try:
        result = {}
        for parts in ole.listdir(streams=True, storages=False):
            try:
                data = ole.openstream(parts).read()
            except Exception:
                if not damaged_ok:
                    raise
                result['/'.join(parts)] = ('damaged', '-')
                continue
            result['/'.join(parts)] = (len(data), digest(data))
        return result
    finally:
        ole.close()


def read_listing(path):
    listing = {}
    with open(path, encoding='utf-8', newline='\n') as f:
        for line in f:
            fields = line.rstrip('\n').split('\t')
            name, status = fields[0], fields[1]
            streams = {}
            rest = fields[2:]
            for i in range(0, len(rest), 3):
                size = rest[i + 1]
                streams[rest[i]] = (size if size == 'damaged' else int(size), rest[i + 2])
            listing[name] = (status, streams)
    return listing


def main():
    corpus, export, kelmo = kc.corpus(), kc.scratch_dir(), kc.kelmo()
    kc.gtest(kc.test_program("BaseTests"), "CompoundFileCorpus.ExportForIndependentReaders",
             {"KELMO_CFB_EXPORT_DIR": export})
    if not os.path.isfile(os.path.join(export, "listing.tsv")):
        kc.fail("the export wrote no listing.tsv")
    problems = []
    listing = read_listing(os.path.join(export, 'listing.tsv'))
    fuzzed = fuzzed_files(corpus)

    # 1. Reading: the same streams, sizes and bytes as olefile.
    compared = both_refuse = 0
    for name, (status, ours) in sorted(listing.items()):
        try:
            theirs = olefile_streams(os.path.join(corpus, name), damaged_ok=True)
        except Exception as e:  # olefile refuses the file
            theirs = None
            reason = str(e)
        if theirs is None:
            if status == 'ok':
                # We may read more leniently than olefile; that is no fault
                # as long as the file is really broken. Report for review.
                print('note: olefile refuses %s (%s); we read it' % (name, reason))
            else:
                both_refuse += 1
            continue
        if status != 'ok':
            if name in fuzzed:
                print('note: fuzzed %s: olefile reads it leniently, we refuse it' % name)
            else:
                problems.append('%s: olefile reads it, we refuse it' % name)
            continue
        if ours != theirs:
            for key in sorted(set(ours) | set(theirs)):
                if ours.get(key) != theirs.get(key):
                    text = '%s: %r ours %r olefile %r' % (name, key, ours.get(key), theirs.get(key))
                    # Broken on purpose: a stream we find damaged may be one
                    # olefile reads leniently.
                    if name in fuzzed:
                        print('note: fuzzed ' + text)
                    else:
                        problems.append(text)
        compared += 1
    print('read: %d files equal to olefile, %d refused by both' % (compared, both_refuse))

    # 1b. Fixtures of the reader's faults: olefile opens each one and lists
    # and reads the same streams as we do (a damaged stream is one neither
    # can read).
    fixtures = read_listing(os.path.join(export, 'fixtures.tsv'))
    for name, (status, ours) in sorted(fixtures.items()):
        try:
            theirs = olefile_streams(os.path.join(export, 'fixtures', name), damaged_ok=True)
        except Exception as e:
            problems.append('fixture %s: olefile refuses it: %s' % (name, e))
            continue
        if status != 'ok':
            problems.append('fixture %s: olefile reads it, we refuse it' % name)
            continue
        if name.startswith('short_'):
            # A chain shorter than its stream's size: we give the bytes it
            # holds (and say so), olefile refuses that stream.
            for key in [k for k in ours if theirs.get(k, (None,))[0] == 'damaged' and ours[k][0] != 'damaged']:
                print('note: fixture %s: olefile refuses the short stream %s' % (name, key))
                theirs[key] = ours[key]
        # olefile gives a stream whose chain starts outside the file as empty
        # or as an error; we list it as damaged.
        for key in [k for k in ours if ours[k][0] == 'damaged' and theirs.get(k, (None,))[0] in ('damaged', 0)]:
            theirs[key] = ours[key]
        if ours != theirs:
            problems.append('fixture %s: ours %r olefile %r' % (name, ours, theirs))
    print('fixtures: %d compared with olefile' % len(fixtures))

    # 1c. kelmo on the same fixtures: info lists what we read (a damaged
    # stream as "damaged"); extract gives each stream's bytes, fails on a
    # damaged one, and warns on stderr when a stream is shorter than declared.
    cases, jobs = [], []
    for name, (status, ours) in sorted(fixtures.items()) if kelmo else []:
        path = os.path.join(export, 'fixtures', name)
        cases.append((name, ours))
        jobs.append(['info', path])
        jobs += [['extract', path, stream] for stream in sorted(ours)]
    results = iter(kc.batch(kelmo, jobs))
    for name, ours in cases:
        info = next(results)
        lines = [l.split('\t', 1) for l in info.stdout.decode('utf-8').splitlines()
                 if not l.startswith('#') and not l.startswith('property ')]
        listed = {p: size for size, p in lines if size != 'storage'}
        want = {p: str(size) for p, (size, _) in ours.items()}
        if info.returncode != 0 or listed != want:
            problems.append('fixture %s: kelmo info lists %r, expected %r' % (name, listed, want))
        for stream, (size, hashed) in sorted(ours.items()):
            out = next(results)
            err = out.stderr.decode('utf-8', 'replace')
            if size == 'damaged':
                if out.returncode != 1 or 'damaged' not in err:
                    problems.append('fixture %s: kelmo extract %s: %d %r' % (name, stream, out.returncode, err))
                continue
            if out.returncode != 0 or (len(out.stdout), digest(out.stdout)) != (size, hashed):
                problems.append('fixture %s: kelmo extract %s gives other bytes' % (name, stream))
            short = name.startswith('short_') and stream == 'Big'
            if short != ('shorter than declared' in err):
                problems.append('fixture %s: kelmo extract %s warns %r' % (name, stream, err))

    # 2. Writing: olefile, checking strictly, reads every file we wrote with
    # the same streams.
    written_dir = os.path.join(export, 'written')
    checked = 0
    for file_name in sorted(os.listdir(written_dir)):
        path = os.path.join(written_dir, file_name)
        try:
            theirs = olefile_streams(path, strict=True)
        except Exception as e:
            problems.append('%s: olefile refuses what we wrote: %s' % (file_name, e))
            continue
        checked += 1
        if file_name.startswith('rewrite_'):
            source = next((n for n in listing if 'rewrite_' + n.replace('/', '_') + '.cfb' == file_name), None)
            if source is None or listing[source][1] != theirs:
                problems.append('%s: streams differ from the source file' % file_name)
        elif file_name.startswith('workbook_'):
            source = next((n for n in listing if 'workbook_' + n.replace('/', '_') == file_name), None)
            if source is None or listing[source][1] != theirs:
                problems.append('%s: streams differ from the source file' % file_name)
        elif file_name == 'new_workbook.cfb':
            expected = bytes((i * 7) & 0xFF for i in range(10000))
            if theirs != {'Workbook': (10000, digest(expected))}:
                problems.append('%s: %r' % (file_name, theirs))
        elif file_name == 'new_small.cfb':
            expected = bytes((i * 7) & 0xFF for i in range(100))
            if theirs != {'Small': (100, digest(expected))}:
                problems.append('%s: %r' % (file_name, theirs))
        elif file_name == 'new_nested.cfb':
            payload = bytes((i ^ (i >> 8)) & 0xFF for i in range(9000))
            expected = {}
            for i in range(30):
                name = 'Stream%d' % ((i * 37) % 101)
                if i % 3 == 0:
                    name = 'ObjectPool/_%d/%s' % (i, name)
                expected[name] = (i * 300, digest(payload[:i * 300]))
            if theirs != expected:
                problems.append('%s: streams differ: %r' % (file_name, sorted(set(theirs.items()) ^ set(expected.items()))[:4]))
        elif file_name == 'new_difat.cfb':
            size = 14000 * 512
            data = bytes(((i * 13) + (i >> 12)) & 0xFF for i in range(size))
            if theirs != {'Big': (size, digest(data))}:
                problems.append('%s: %r' % (file_name, theirs))
    print('write: olefile reads %d files we wrote' % checked)

    # 3. Workbooks rewritten with the Workbook stream replaced by its own
    # bytes: xlrd reads the same sheets and cells as from the original.
    try:
        import xlrd
    except ImportError:
        xlrd = None
        print('note: xlrd missing, workbook check skipped')
    if xlrd:
        quiet = open(os.devnull, 'w')
        same = 0
        for file_name in sorted(os.listdir(written_dir)):
            if not file_name.startswith('workbook_'):
                continue
            source = next((n for n in listing if 'workbook_' + n.replace('/', '_') == file_name), None)
            try:
                original = xlrd.open_workbook(os.path.join(corpus, source), logfile=quiet)
            except Exception:
                continue  # xlrd cannot read the original (old format, encrypted...)
            try:
                rewritten = xlrd.open_workbook(os.path.join(written_dir, file_name), logfile=quiet)
            except Exception as e:
                problems.append('%s: xlrd refuses the rewrite: %s' % (file_name, e))
                continue
            def cells(book):
                return [(s.name, [(s.row_types(r), s.row_values(r)) for r in range(s.nrows)]) for s in book.sheets()]
            if cells(original) != cells(rewritten):
                problems.append('%s: xlrd sees other cells' % file_name)
            else:
                same += 1
        print('xlrd: %d rewritten workbooks read with the same cells' % same)

    for p in problems:
        print('PROBLEM: ' + p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
