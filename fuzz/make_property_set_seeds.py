"""Writes the seed files of fuzz_property_set and fuzz_compobj into
fuzz/seeds/: small property-set and CompObj streams taken from the corpus
(the first few of each kind of producer), and the hostile fixtures of the
unit tests (huge counts, lengths and offsets, bad byte orders and markers).
Run from the repository root with /usr/bin/python3; the corpus is found as
../shared/corpus or through KELMO_SHARED_DIR."""
import os
import struct
import sys

import olefile

CORPUS = os.path.join(os.environ.get("KELMO_SHARED_DIR", os.path.join("..", "shared")), "corpus")
FMTID_SUMMARY = bytes.fromhex("e0859ff2f94f6810ab9108002b27b3d9")


def write(target, name, data):
    folder = os.path.join("fuzz", "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def header(sets=1, offset=48, order=0xFFFE):
    return (struct.pack("<HHI", order, 0, 0x00020006) + bytes(16) + struct.pack("<I", sets) + FMTID_SUMMARY
            + struct.pack("<I", offset))


def one_set(words):
    data = header() + b"".join(struct.pack("<I", w) for w in words)
    return data + bytes(max(0, 100 - len(data)))


def corpus_streams(name, limit, largest):
    found = []
    for folder in ("poi/document", "poi/spreadsheet", "poi/slideshow", "poi/hpsf", "generated"):
        path = os.path.join(CORPUS, folder)
        if not os.path.isdir(path):
            continue
        for file in sorted(os.listdir(path)):
            full = os.path.join(path, file)
            try:
                if not olefile.isOleFile(full):
                    continue
                ole = olefile.OleFileIO(full)
                for entry in ole.listdir():
                    if entry[-1] == name:
                        data = ole.openstream(entry).read()
                        if 0 < len(data) <= largest:
                            found.append((file, data))
                        break
            except Exception:
                continue
            if len(found) >= limit:
                return found
    return found


def main():
    for i, (file, data) in enumerate(corpus_streams("\x05SummaryInformation", 6, 2048)):
        write("fuzz_property_set", "corpus-summary-%d.bin" % i, data)
    for i, (file, data) in enumerate(corpus_streams("\x05DocumentSummaryInformation", 4, 2048)):
        write("fuzz_property_set", "corpus-document-summary-%d.bin" % i, data)
    hostile = {
        "num-properties-huge": one_set([52, 0xFFFFFFFF, 1, 16]),
        "vector-length-huge": one_set([52, 1, 2, 16, 0x1003, 0xFFFFFFFF]),
        "codepage-string-4gb": one_set([52, 1, 2, 16, 0x1E, 0xFFFFFFFF]),
        "offset-past-set": one_set([52, 1, 2, 400]),
        "offset-in-entry-table": one_set([52, 2, 2, 12, 3, 24, 3, 7]),
        "sets-0": header(0) + struct.pack("<II", 8, 0),
        "sets-3": header(3) + struct.pack("<II", 8, 0),
        "sets-huge": header(0xFFFFFFFF) + struct.pack("<II", 8, 0),
        "byte-order": header(order=0xFEFF) + struct.pack("<II", 8, 0),
        "array-dimensions-huge": one_set([60, 1, 2, 16, 0x2003, 3, 0xFFFFFFFF]),
        "clipboard-size-2": one_set([52, 1, 17, 16, 0x47, 2, 3]),
        "i2-nonzero-pad": one_set([52, 1, 1, 16, 2, 0x00010000 | 1252]),
    }
    for name, data in hostile.items():
        write("fuzz_property_set", name + ".bin", data)

    for i, (file, data) in enumerate(corpus_streams("\x01CompObj", 4, 4096)):
        write("fuzz_compobj", "corpus-compobj-%d.bin" % i, data)
    ansi = bytes([1, 0, 0xFE, 0xFF]) + struct.pack("<I", 0x0A03) + bytes(20) + struct.pack("<I", 4) + b"Doc\0"
    write("fuzz_compobj", "ansi-only.bin", ansi + struct.pack("<II", 0xFFFFFFFF, 3))
    write("fuzz_compobj", "ansi-length-4gb.bin", bytes(28) + struct.pack("<I", 0xFFFFFFFF) + b"abc")
    write("fuzz_compobj", "unicode-marker-minus-3.bin",
          ansi + struct.pack("<IIIIii", 0xFFFFFFFF, 3, 0, 0x71B239F4, 0, -3))
    write("fuzz_compobj", "unicode-length-huge.bin",
          ansi + struct.pack("<IIIIi", 0xFFFFFFFF, 3, 0, 0x71B239F4, 0x7FFFFFFF))
    write("fuzz_compobj", "marker-zero.bin", ansi + struct.pack("<IIII", 0xFFFFFFFF, 3, 0, 0))


if __name__ == "__main__":
    sys.exit(main())
