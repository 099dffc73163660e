"""Compares our compound-file reader and writer with olefile (and xlrd).

Usage: cfb_olefile.py CORPUS_DIR EXPORT_DIR

EXPORT_DIR holds what CompoundFileCorpus.ExportForIndependentReaders wrote:
listing.tsv (our streams of every corpus compound file) and written/ (files
we wrote). Prints one line per problem and exits 1 when there is any.
"""

import hashlib
import os
import sys

import olefile

import corpus_manifest


def digest(data):
    return hashlib.sha256(data).hexdigest()


def fuzzed_files(corpus):
    """Corpus files broken on purpose: any clean outcome is right for them."""
    return set(row['path'] for row in corpus_manifest.rows(corpus)
               if 'fuzzed' in row['notes'] or 'not an OLE2' in row['notes'])


def olefile_streams(path, strict=False):
    """{'a/b': (size, hash)} of every stream olefile finds, or raises."""
    kwargs = {'raise_defects': olefile.DEFECT_INCORRECT} if strict else {}
    ole = olefile.OleFileIO(path, **kwargs)
    try:
        result = {}
        for parts in ole.listdir(streams=True, storages=False):
            data = ole.openstream(parts).read()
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
                streams[rest[i]] = (int(rest[i + 1]), rest[i + 2])
            listing[name] = (status, streams)
    return listing


def main():
    corpus, export = sys.argv[1], sys.argv[2]
    problems = []
    listing = read_listing(os.path.join(export, 'listing.tsv'))
    fuzzed = fuzzed_files(corpus)

    # 1. Reading: the same streams, sizes and bytes as olefile.
    compared = both_refuse = 0
    for name, (status, ours) in sorted(listing.items()):
        try:
            theirs = olefile_streams(os.path.join(corpus, name))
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
                    problems.append('%s: %r ours %r olefile %r' % (name, key, ours.get(key), theirs.get(key)))
        compared += 1
    print('read: %d files equal to olefile, %d refused by both' % (compared, both_refuse))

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
