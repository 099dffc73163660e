"""Writes the tiny seed archives of fuzz_zip into fuzz/seeds/fuzz_zip/.
Run from the repository root with /usr/bin/python3."""
import io
import os
import struct
import zipfile
import zlib

OUT = os.path.join("fuzz", "seeds", "fuzz_zip")


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def archive(entries, compression=zipfile.ZIP_DEFLATED):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", compression) as z:
        for name, data in entries:
            z.writestr(name, data)
    return buffer.getvalue()


class Unseekable(io.RawIOBase):
    """Makes zipfile write data descriptors (flag bit 3)."""

    def __init__(self):
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.data += b
        return len(b)


def with_descriptors(entries):
    sink = Unseekable()
    with zipfile.ZipFile(sink, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            with z.open(name, "w") as f:
                f.write(data)
    return bytes(sink.data)


def unsigned_descriptor():
    # One stored entry whose descriptor has no signature.
    name, data = b"a.txt", b"hello"
    crc = zlib.crc32(data)
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 8, 0, 0, 0, 0, 0, 0, len(name), 0) + name + data
    local += struct.pack("<III", crc, len(data), len(data))
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 8, 0, 0, 0, crc, len(data), len(data), len(name), 0, 0, 0, 0, 0, 0) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(local), 0)
    return local + central + end


def stored_archive(locals_, centrals, directory=True):
    """Stored entries from (name, data) pairs; centrals lists (name, index of
    the local entry it points at, or a raw offset as ("at", n))."""
    out = b""
    offsets = []
    for name, data in locals_:
        offsets.append(len(out))
        crc = zlib.crc32(data)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 0, 0, 0, crc, len(data), len(data), len(name), 0) + name + data
    start = len(out)
    if directory:
        for name, target in centrals:
            offset = target[1] if isinstance(target, tuple) else offsets[target]
            data = locals_[target][1] if not isinstance(target, tuple) else b""
            crc = zlib.crc32(data)
            out += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 0, 0, 0, crc, len(data), len(data), len(name), 0, 0, 0, 0, 0, offset) + name
    count = len(centrals) if directory else 0
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, len(out) - start, start, 0)
    return out


def refused():
    # Shapes the reader refuses: a name shown that is not the entry's own,
    # or one name for two entries.
    a, b = (b"a.xml", b"<a/>"), (b"b.xml", b"<b/>")
    write("refused-central-name-differs.zip", stored_archive([(b"../../evil", b"x")], [(b"a.xml", 0)]))
    write("refused-duplicate-name.zip", stored_archive([a, (b"a.xml", b"<b/>")], [(b"a.xml", 0), (b"a.xml", 1)]))
    write("refused-duplicate-other-case.zip", stored_archive([a, (b"A.XML", b"<b/>")], [(b"a.xml", 0), (b"A.XML", 1)]))
    write("refused-duplicate-leading-slash.zip", stored_archive([a, (b"/a.xml", b"<b/>")], [(b"a.xml", 0), (b"/a.xml", 1)]))
    write("refused-central-without-local.zip", stored_archive([a], [(b"a.xml", 0), (b"ghost", ("at", 7))]))
    write("refused-listed-twice.zip", stored_archive([a, b], [(b"a.xml", 0), (b"a.xml", 0)]))
    write("refused-no-directory.zip", stored_archive([a], [], directory=False))


def main():
    os.makedirs(OUT, exist_ok=True)
    part = b'<?xml version="1.0"?><Types><Default Extension="xml"/></Types>'
    write("empty.zip", archive([]))
    write("stored.zip", archive([("[Content_Types].xml", part)], zipfile.ZIP_STORED))
    write("deflated.zip", archive([("[Content_Types].xml", part), ("word/document.xml", b"<w:document/>" * 8)]))
    write("descriptors.zip", with_descriptors([("xl/workbook.xml", b"<workbook/>"), ("xl/empty.xml", b"")]))
    write("unsigned-descriptor.zip", unsigned_descriptor())
    refused()
    write("names.zip", archive([("caf\u00e9/\u6587.xml", b"x"), ("../x", b"y"), ("a\\b", b"z"), ("../x", b"dup")]))


if __name__ == "__main__":
    main()
