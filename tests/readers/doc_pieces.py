"""The piece table of a Word 97-2003 file's main document, read with struct
from the file format (the Clx at FibRgFcLcb's pair 33)."""
import struct


def piece_table(word, table, pairs_at):
    """(first cp, end cp, first byte or character of the stream, bytes per
    character) for each piece, in order; word and table are the two
    streams' bytes, pairs_at where the FIB's fc/lcb pairs start."""
    fc, lcb = struct.unpack_from("<II", word, pairs_at + 8 * 33)
    clx = table[fc:fc + lcb]
    i = 0
    while clx[i] == 1:
        i += 3 + struct.unpack_from("<H", clx, i + 1)[0]
    lcb = struct.unpack_from("<I", clx, i + 1)[0]
    plc = clx[i + 5:i + 5 + lcb]
    n = (lcb - 4) // 12
    cps = struct.unpack_from("<%dI" % (n + 1), plc, 0)
    pieces = []
    for k in range(n):
        value = struct.unpack_from("<I", plc, 4 * (n + 1) + 8 * k + 2)[0]
        compressed = bool(value & 0x40000000)
        start = (value & 0x3FFFFFFF) // 2 if compressed else value & 0x3FFFFFFF
        pieces.append((cps[k], cps[k + 1], start, 1 if compressed else 2))
    return pieces
