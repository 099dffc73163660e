"""The enhanced metafiles of the corpus, found by content: the .emf files,
the EMF media entries of OOXML packages, and the EMF BLIPs (0xF01A) of the
OfficeArt records in DOC, PPT and XLS streams (an XLS drawing group joined
across its Continue records), inflated where they are compressed.
`pictures(corpus, out)` writes each to out and answers [(name, path)];
`walk(bytes)` lists a metafile's records as the format lays them out, and
`listed(dump)` those of `kelmo dump FILE records`, both as (offset, type,
size); `header_class(bytes)` is the header's class by its size."""

import struct

from wmf_corpus import blip_metafiles, metafile_pictures


def looks_like_emf(data):
    return len(data) >= 88 and struct.unpack_from("<I", data)[0] == 1 and data[40:44] == b" EMF"


# The record types with classes of their own: 2 to 122 but 69, 107 and 117.
KNOWN = set(range(2, 123)) - {69, 107, 117}
PUBLIC = {2, 3, 0x40000004, 0x80000001}


def _comment_is_kept(data, at, size):
    """Private, EMF+, spool and the four public comments are kept; other
    public comments are skipped by their size."""
    if size < 16 or at + 20 > len(data):
        return True
    data_size, = struct.unpack_from("<I", data, at + 8)
    identifier, = struct.unpack_from("<I", data, at + 12)
    if identifier != 0x43494447 or data_size < 8:
        return True
    public, = struct.unpack_from("<I", data, at + 16)
    return public in PUBLIC


def walk(data):
    """[(offset, type, size)] of the records after the header."""
    size, = struct.unpack_from("<I", data, 4)
    at = max(size, 88)
    records = []
    while at + 8 <= len(data):
        kind, size = struct.unpack_from("<II", data, at)
        if size < 8:
            break
        if kind in KNOWN and (kind != 70 or _comment_is_kept(data, at, size)):
            records.append((at, kind, size))
        if kind == 14:
            break
        at += size
    return records


def header_class(data):
    """The header class the header size gives."""
    size, = struct.unpack_from("<I", data, 4)
    n_description, off_description = struct.unpack_from("<II", data, 60)
    if size < 88:
        h = 88
    else:
        h = size
        if off_description >= 88 and off_description + 2 * n_description <= size:
            h = off_description
        if h >= 100 and len(data) >= 100:
            cb_pixel, off_pixel = struct.unpack_from("<II", data, 88)
            if off_pixel >= 100 and off_pixel + cb_pixel <= size and off_pixel < h:
                h = off_pixel
    if h >= 108:
        return "EmfMetafileHeaderExtension2"
    if h >= 100:
        return "EmfMetafileHeaderExtension1"
    return "EmfMetafileHeader"


def listed(text):
    """The records of the dump (header excluded) and the header's class."""
    records, header = [], None
    for line in text.decode("utf-8", "replace").splitlines():
        fields = line.split(" ")
        if len(fields) < 4:
            continue
        if fields[1] == "EMR_HEADER":
            header = fields[4][len("class="):] if fields[4].startswith("class=") else None
            continue
        records.append((int(fields[0]), int(fields[2]), int(fields[3])))
    return records, header


def pictures(corpus, out):
    return metafile_pictures(corpus, out, ".emf", looks_like_emf,
                             lambda data: blip_metafiles(data, 0xF01A, (0x3D4, 0x3D5), looks_like_emf))
