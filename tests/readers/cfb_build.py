"""A small compound-file writer (version 3, 512-byte sectors) for fixtures
that the engine's own writer must not make: streams at the root, those under
4096 bytes in the mini stream, the directory a chain of right siblings in
name order. Used by the reader checks and fuzz/make_identify_seeds.py."""
import struct

FREE, END, FATSECT, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF
SIGNATURE = bytes.fromhex("D0CF11E0A1B11AE1")


def build_cfb(streams):
    """streams: [(name, bytes)]; returns the file's bytes."""
    sectors, fat = [None], [FATSECT]  # sector 0 holds the one FAT sector

    def chain(data):
        if not data:
            return END
        start, count = len(sectors), (len(data) + 511) // 512
        for i in range(count):
            sectors.append(data[i * 512:(i + 1) * 512].ljust(512, b"\0"))
            fat.append(start + i + 1 if i < count - 1 else END)
        return start

    mini, minifat, entries = bytearray(), [], []
    for name, data in streams:
        if len(data) >= 4096:
            entries.append((name, chain(data), len(data)))
            continue
        start = END
        if data:
            start, count = len(mini) // 64, (len(data) + 63) // 64
            minifat += [start + i + 1 if i < count - 1 else END for i in range(count)]
            mini += data.ljust(count * 64, b"\0")
        entries.append((name, start, len(data)))
    mini_start = chain(bytes(mini))
    minifat_bytes = b"".join(struct.pack("<I", x) for x in minifat)
    minifat_start = chain(minifat_bytes)

    def entry(name, kind, right, child, start, size):
        encoded = name.encode("utf-16-le") + b"\0\0" if name else b""
        return struct.pack("<64sHBBIII16sIQQIII", encoded, len(encoded), kind, 1,
                           NOSTREAM, right, child, b"\0" * 16, 0, 0, 0, start, size, 0)

    order = sorted(range(len(entries)), key=lambda i: (len(entries[i][0]), entries[i][0].upper()))
    right = {order[k]: order[k + 1] + 1 for k in range(len(order) - 1)}
    directory = [entry("Root Entry", 5, NOSTREAM, order[0] + 1 if order else NOSTREAM,
                       mini_start if mini else END, len(mini))]
    for i, (name, start, size) in enumerate(entries):
        directory.append(entry(name, 2, right.get(i, NOSTREAM), NOSTREAM, start, size))
    while len(directory) % 4:
        directory.append(entry("", 0, NOSTREAM, NOSTREAM, 0, 0))
    directory_start = chain(b"".join(directory))

    # Sector 0 is the first FAT sector; a larger file takes more at its
    # end, the header listing 109 of them and DIFAT sectors the rest.
    fat_sectors, difat_sectors = [0], []
    while len(fat) > 128 * len(fat_sectors):
        fat_sectors.append(len(sectors))
        sectors.append(None)
        fat.append(FATSECT)
        while len(difat_sectors) * 127 < len(fat_sectors) - 109:
            difat_sectors.append(len(sectors))
            sectors.append(None)
            fat.append(0xFFFFFFFC)  # DIFSECT
    fat += [FREE] * (128 * len(fat_sectors) - len(fat))
    for k, at in enumerate(fat_sectors):
        sectors[at] = b"".join(struct.pack("<I", x) for x in fat[128 * k:128 * (k + 1)])
    rest = fat_sectors[109:]
    for k, at in enumerate(difat_sectors):
        listed = rest[127 * k:127 * (k + 1)]
        following = difat_sectors[k + 1] if k + 1 < len(difat_sectors) else END
        sectors[at] = b"".join(struct.pack("<I", x) for x in listed + [FREE] * (127 - len(listed)) + [following])
    header = struct.pack("<8s16sHHHHH6sIIIIIIIII", SIGNATURE, b"\0" * 16, 0x3E, 3, 0xFFFE, 9, 6, b"\0" * 6,
                         0, len(fat_sectors), directory_start, 0, 4096, minifat_start if minifat else END,
                         (len(minifat_bytes) + 511) // 512, difat_sectors[0] if difat_sectors else END,
                         len(difat_sectors))
    header += b"".join(struct.pack("<I", x) for x in fat_sectors[:109] + [FREE] * (109 - len(fat_sectors[:109])))
    assert len(header) == 512
    return header + b"".join(sectors)


def biff_record(kind, body=b""):
    return struct.pack("<HH", kind, len(body)) + body


def workbook(biff_version, records):
    """A workbook globals substream: BOF of that version, the records, EOF."""
    bof = struct.pack("<HH", biff_version, 0x0005) + b"\0" * 12
    return biff_record(0x0809, bof) + b"".join(records) + biff_record(0x000A)


def xor_filepass():
    """FILEPASS of the XOR type: wEncryptionType 0, key, verifier."""
    return biff_record(0x002F, struct.pack("<HHH", 0, 0x1234, 0x5678))
