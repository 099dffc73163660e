"""The Windows metafiles of the corpus, found by content: the .wmf files,
the WMF media entries of OOXML packages, and the WMF BLIPs (0xF01B) of the
OfficeArt records in DOC, PPT and XLS streams (an XLS drawing group joined
across its Continue records), inflated where they are compressed.
`pictures(corpus, out)` writes each to out and answers [(name, path)]."""

import os
import struct
import zipfile
import zlib

PLACEABLE_KEY = 0x9AC6CDD7


def looks_like_wmf(data):
    if len(data) < 18:
        return False
    if struct.unpack_from("<I", data)[0] == PLACEABLE_KEY:
        return len(data) >= 40
    kind, header_size, version = struct.unpack_from("<HHH", data)
    return kind in (1, 2) and header_size == 9 and version in (0x100, 0x300)


def _blips(stream):
    """The metafiles of the WMF BLIP records found in the bytes."""
    found = []
    at = stream.find(b"\x1b\xf0")
    while at >= 2:
        start = at - 2
        ver_inst = struct.unpack_from("<H", stream, start)[0]
        instance = ver_inst >> 4
        if instance in (0x216, 0x217) and start + 8 <= len(stream):
            length = struct.unpack_from("<I", stream, start + 4)[0]
            body = stream[start + 8:start + 8 + length]
            skip = 16 if instance == 0x216 else 32
            if len(body) >= skip + 34:
                cb_size, = struct.unpack_from("<I", body, skip)
                cb_save, = struct.unpack_from("<I", body, skip + 28)
                compression = body[skip + 32]
                data = body[skip + 34:skip + 34 + cb_save]
                try:
                    if compression == 0:
                        data = zlib.decompress(data)
                except zlib.error:
                    data = b""
                if looks_like_wmf(data):
                    found.append(data)
        at = stream.find(b"\x1b\xf0", at + 2)
    return found


def _xls_drawing_group(workbook):
    """The MsoDrawingGroup records' bytes with their Continue records."""
    out = bytearray()
    at, joining = 0, False
    while at + 4 <= len(workbook):
        kind, size = struct.unpack_from("<HH", workbook, at)
        body = workbook[at + 4:at + 4 + size]
        if kind == 0x00EB:
            out += body
            joining = True
        elif kind == 0x003C and joining:
            out += body
        else:
            joining = False
        at += 4 + size
    return bytes(out)


def pictures(corpus, out):
    import olefile
    found = []

    def keep(name, data):
        path = os.path.join(out, "%03d.wmf" % len(found))
        with open(path, "wb") as f:
            f.write(data)
        found.append((name, path))

    for root, _, names in sorted(os.walk(corpus)):
        for name in sorted(names):
            path = os.path.join(root, name)
            label = os.path.relpath(path, corpus)
            with open(path, "rb") as f:
                head = f.read(8)
            if name.lower().endswith(".wmf"):
                with open(path, "rb") as f:
                    data = f.read()
                if looks_like_wmf(data):
                    keep(label, data)
            elif head.startswith(b"PK\x03\x04"):
                try:
                    with zipfile.ZipFile(path) as archive:
                        for entry in archive.namelist():
                            if entry.lower().endswith(".wmf"):
                                data = archive.read(entry)
                                if looks_like_wmf(data):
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
