#!/usr/bin/python3
"""Reads DOC picture records with olefile, independently of the engine.

scan FILE: for each picture character of a DOC file (a CHPX with
sprmCFSpec 1, sprmCPicLocation and no sprmCFData), prints one line
"position lcb cbHeader mm dxaGoal dyaGoal mx my" read from its Data stream.

check FILE POSITION:LCB...: the file holds a Data stream, and at each
position a PICF of 68-byte header whose lcb is LCB and whose record fits.

Exits 77 when olefile is missing.
"""
import struct
import sys

try:
    import olefile
except ImportError:
    print("olefile missing")
    sys.exit(77)

SIZES = [1, 1, 2, 4, 2, 2, None, 3]


def picture_locations(ole):
    wd = ole.openstream("WordDocument").read()
    flags = struct.unpack_from("<H", wd, 10)[0]
    table = ole.openstream("1Table" if flags & 0x200 else "0Table").read()
    # FibRgFcLcb97: fcPlcfBteChpx is the 13th pair, after 154 bytes.
    fc, lcb = struct.unpack_from("<II", wd, 154 + 12 * 8)
    plc = table[fc:fc + lcb]
    n = (lcb - 4) // 8
    found = set()
    for i in range(n):
        pn = struct.unpack_from("<I", plc, 4 * (n + 1) + 4 * i)[0] & 0x3FFFFF
        fkp = wd[pn * 512:(pn + 1) * 512]
        crun = fkp[511]
        for j in range(crun):
            b = fkp[4 * (crun + 1) + j]
            if not b:
                continue
            cb = fkp[b * 2]
            grpprl = fkp[b * 2 + 1:b * 2 + 1 + cb]
            k, spec, data, loc = 0, False, False, None
            while k + 2 <= len(grpprl):
                sprm = struct.unpack_from("<H", grpprl, k)[0]
                k += 2
                size = SIZES[sprm >> 13]
                if size is None:
                    size = grpprl[k] + 1 if k < len(grpprl) else 1
                value = grpprl[k:k + size]
                k += size
                if sprm == 0x0855 and value:
                    spec = value[0] == 1
                elif sprm == 0x0806 and value:
                    data = value[0] == 1
                elif sprm == 0x6A03 and len(value) == 4:
                    loc = struct.unpack_from("<I", value)[0]
            if spec and not data and loc is not None:
                found.add(loc)
    return sorted(found)


def main():
    mode, path = sys.argv[1], sys.argv[2]
    ole = olefile.OleFileIO(path)
    if not ole.exists("Data"):
        print("no Data stream")
        return 1
    data = ole.openstream("Data").read()
    if mode == "scan":
        for loc in picture_locations(ole):
            if loc + 68 > len(data):
                continue
            lcb, cb_header, mm = struct.unpack_from("<IHH", data, loc)
            dxa, dya, mx, my = struct.unpack_from("<hhHH", data, loc + 28)
            print(loc, lcb, cb_header, mm, dxa, dya, mx, my)
        return 0
    for pair in sys.argv[3:]:
        loc, want = (int(x) for x in pair.split(":"))
        if loc + 68 > len(data):
            print("position %d past the Data stream" % loc)
            return 1
        lcb, cb_header, mm = struct.unpack_from("<IHH", data, loc)
        if cb_header != 68 or lcb != want or loc + lcb > len(data) or mm != 0x64:
            print("position %d: lcb %d cbHeader %d mm %#x" % (loc, lcb, cb_header, mm))
            return 1
    return 0


sys.exit(main())
