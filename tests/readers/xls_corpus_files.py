"""The corpus XLS files the record-level workbook saves: those that are a
compound file with a BIFF8 "Workbook" stream and no FilePass, derived from
MANIFEST.tsv and the bytes."""

import struct

import olefile

import kelmo_check as kc
import xls_walk as xw


def workbook_kind(path):
    """'plain' for a compound file with a BIFF8 Workbook stream and no
    FilePass, else why not."""
    try:
        if not olefile.isOleFile(path):
            return 'no compound file'
        with olefile.OleFileIO(path) as ole:
            if not ole.exists('Workbook'):
                return 'no Workbook stream'
            stream = ole.openstream('Workbook').read()
    except Exception as error:
        return 'olefile: %s' % error
    if len(stream) < 8 or struct.unpack_from('<H', stream)[0] != xw.BOF:
        return 'no BOF'
    if struct.unpack_from('<H', stream, 4)[0] != 0x0600:
        return 'not BIFF8'
    try:
        for _, number, _, depth in xw.records(stream, 0):
            if number == xw.FILEPASS:
                return 'FilePass'
    except xw.Unwalkable:
        return 'no BOF'
    return 'plain'


def xls_files(corpus):
    """(manifest path, file path, kind) of every corpus XLS file."""
    out = []
    for r in kc.rows(corpus):
        if r['format'] != 'xls':
            continue
        path = kc.file_path(corpus, r)
        kind = workbook_kind(path) if r['encrypted'] != 'yes' else 'encrypted:' + r['scheme']
        out.append((r['path'], path, kind))
    return out


def plain_workbooks(corpus):
    return [(name, path) for name, path, kind in xls_files(corpus) if kind == 'plain']
