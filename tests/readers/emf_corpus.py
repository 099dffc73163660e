"""The enhanced metafiles of the corpus, found by content: the .emf files,
the EMF media entries of OOXML packages, and the EMF BLIPs (0xF01A) of the
OfficeArt records in DOC, PPT and XLS streams (an XLS drawing group joined
across its Continue records), inflated where they are compressed.
`pictures(corpus, out)` writes each to out and answers [(name, path)];
`walk(bytes)` lists a metafile's records as the format lays them out, and
`listed(dump)` those of `kelmo dump FILE records`, both as (offset, type,
size); `header_class(bytes)` is the header's class by its size."""

import os
import struct
import zipfile
import zlib

from wmf_corpus import _xls_drawing_group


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


def _blips(stream):
    """The metafiles of the EMF BLIP records found in the bytes."""
    found = []
    at = stream.find(b"\x1a\xf0")
    while at >= 2:
        start = at - 2
        ver_inst = struct.unpack_from("<H", stream, start)[0]
        instance = ver_inst >> 4
        if instance in (0x3D4, 0x3D5) and start + 8 <= len(stream):
            length = struct.unpack_from("<I", stream, start + 4)[0]
            body = stream[start + 8:start + 8 + length]
            skip = 16 if instance == 0x3D4 else 32
            if len(body) >= skip + 34:
                cb_save, = struct.unpack_from("<I", body, skip + 28)
                compression = body[skip + 32]
                data = body[skip + 34:skip + 34 + cb_save]
                try:
                    if compression == 0:
                        data = zlib.decompress(data)
                except zlib.error:
                    data = b""
                if looks_like_emf(data):
                    found.append(data)
        at = stream.find(b"\x1a\xf0", at + 2)
    return found


def pictures(corpus, out):
    import olefile
    found = []

    def keep(name, data):
        path = os.path.join(out, "%03d.emf" % len(found))
        with open(path, "wb") as f:
            f.write(data)
        found.append((name, path))

    for root, _, names in sorted(os.walk(corpus)):
        for name in sorted(names):
            path = os.path.join(root, name)
            label = os.path.relpath(path, corpus)
            with open(path, "rb") as f:
                head = f.read(8)
            if name.lower().endswith(".emf"):
                with open(path, "rb") as f:
                    data = f.read()
                if looks_like_emf(data):
                    keep(label, data)
            elif head.startswith(b"PK\x03\x04"):
                try:
                    with zipfile.ZipFile(path) as archive:
                        for entry in archive.namelist():
                            if entry.lower().endswith(".emf"):
                                data = archive.read(entry)
                                if looks_like_emf(data):
                                    keep(label + ":" + entry, data)
                except (zipfile.BadZipFile, RuntimeError, NotImplementedError, OSError, EOFError):
                    pass
            elif head == b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1":
                try:
                    ole = olefile.OleFileIO(path)
                except Exception:
                    continue
                with ole:
                    for entry in ole.listdir(streams=True, storages=False):
                        stream_name = "/".join(entry)
                        try:
                            data = ole.openstream(entry).read()
                        except Exception:
                            continue
                        if entry[-1] in ("Workbook", "Book"):
                            data = _xls_drawing_group(data)
                        for number, blip in enumerate(_blips(data)):
                            keep("%s:%s#%d" % (label, stream_name, number), blip)
    return found
