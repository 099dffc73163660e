"""The Windows metafiles of the corpus, found by content: the .wmf files,
the WMF media entries of OOXML packages, and the WMF BLIPs (0xF01B) of the
OfficeArt records in DOC, PPT and XLS streams (an XLS drawing group joined
across its Continue records), inflated where they are compressed.
`pictures(corpus, out)` writes each to out and answers [(name, path)];
`walk(bytes)` lists a metafile's records as the format lays them out, and
`listed(dump)` those of `kelmo dump FILE records`, both as (offset,
function, size)."""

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


# The functions MS-WMF defines.
FUNCTIONS = {
    0x0000, 0x0035, 0x0037, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107, 0x0108, 0x0127, 0x0139, 0x0142,
    0x0149, 0x0201, 0x0209, 0x0211, 0x0213, 0x0214, 0x0220, 0x0228, 0x0231, 0x0234, 0x0324, 0x0325, 0x020A,
    0x020B, 0x020C, 0x020D, 0x020E, 0x020F, 0x0410, 0x0412, 0x0415, 0x0416, 0x0418, 0x0419, 0x0429, 0x0436,
    0x0521, 0x0538, 0x0548, 0x041B, 0x041F, 0x061C, 0x061D, 0x001E, 0x081A, 0x0B23, 0x0626, 0x012A, 0x012B,
    0x012C, 0x012D, 0x012E, 0x0817, 0x0830, 0x0922, 0x0A32, 0x0D33, 0x0940, 0x0B41, 0x0F43, 0x01F0, 0x00F7,
    0x01F9, 0x02FA, 0x02FB, 0x02FC, 0x06FF,
}


def walk(data):
    """[(offset, function, size)] of the records after the header."""
    start = 22 if struct.unpack_from("<I", data)[0] == PLACEABLE_KEY else 0
    at = start + 18
    records = []
    while at + 6 <= len(data):
        size, function = struct.unpack_from("<IH", data, at)
        if function in FUNCTIONS and (size >= 3 or function == 0):
            records.append((at, function, size))
        if function == 0:
            break
        at += size * 2 if size >= 3 else 6
    return records


def listed(text):
    records = []
    for line in text.decode("utf-8", "replace").splitlines():
        fields = line.split(" ")
        if len(fields) >= 4 and fields[2] != "-":
            records.append((int(fields[0]), int(fields[2], 16), int(fields[3])))
    return records


def blip_metafiles(stream, record_type, instances, looks_like):
    """The metafiles of the BLIP records of one type (0xF01A EMF, 0xF01B
    WMF) found in the bytes; instances: (one-UID, two-UID) instance values."""
    found = []
    tag = struct.pack("<H", record_type)
    at = stream.find(tag)
    while at >= 2:
        start = at - 2
        ver_inst = struct.unpack_from("<H", stream, start)[0]
        instance = ver_inst >> 4
        if instance in instances and start + 8 <= len(stream):
            length = struct.unpack_from("<I", stream, start + 4)[0]
            body = stream[start + 8:start + 8 + length]
            skip = 16 if instance == instances[0] else 32
            if len(body) >= skip + 34:
                cb_save, = struct.unpack_from("<I", body, skip + 28)
                compression = body[skip + 32]
                data = body[skip + 34:skip + 34 + cb_save]
                try:
                    if compression == 0:
                        data = zlib.decompress(data)
                except zlib.error:
                    data = b""
                if looks_like(data):
                    found.append(data)
        at = stream.find(tag, at + 2)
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


def metafile_pictures(corpus, out, extension, looks_like, blips):
    """Each metafile of the corpus found by content (files, package media,
    BLIPs of compound-file streams), written to out: [(name, path)]."""
    import olefile
    found = []

    def keep(name, data):
        path = os.path.join(out, "%03d%s" % (len(found), extension))
        with open(path, "wb") as f:
            f.write(data)
        found.append((name, path))

    for root, _, names in sorted(os.walk(corpus)):
        for name in sorted(names):
            path = os.path.join(root, name)
            label = os.path.relpath(path, corpus)
            try:
                with open(path, "rb") as f:
                    head = f.read(8)
            except FileNotFoundError:
                continue  # gone since the walk listed it (another program's lock file)
            if name.lower().endswith(extension):
                with open(path, "rb") as f:
                    data = f.read()
                if looks_like(data):
                    keep(label, data)
            elif head.startswith(b"PK\x03\x04"):
                try:
                    with zipfile.ZipFile(path) as archive:
                        for entry in archive.namelist():
                            if entry.lower().endswith(extension):
                                data = archive.read(entry)
                                if looks_like(data):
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
                        for number, blip in enumerate(blips(data)):
                            keep("%s:%s#%d" % (label, stream_name, number), blip)
    return found


def pictures(corpus, out):
    return metafile_pictures(corpus, out, ".wmf", looks_like_wmf,
                             lambda data: blip_metafiles(data, 0xF01B, (0x216, 0x217), looks_like_wmf))
