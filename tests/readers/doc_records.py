"""The drawing records of a saved DOC read with olefile and struct, from
the file format rather than our code: the drawing group's counts and
clusters, the store entries, each drawing's shapes (spid, client anchor,
pib) and a story's anchors (PlcSpaMom, PlcSpaHdr)."""

import struct

import olefile

import doc_build


def records(data, at, end):
    """(type, body) of every record in data[at:end], containers' children
    after their own header."""
    while at + 8 <= end:
        word, kind, length = struct.unpack_from("<HHI", data, at)
        if at + 8 + length > end:
            raise ValueError("record past its container at %d" % at)
        yield kind, data[at + 8:at + 8 + length]
        if word & 0xF == 0xF:
            yield from records(data, at + 8, at + 8 + length)
        at += 8 + length


def streams(path):
    with olefile.OleFileIO(path) as ole:
        word = ole.openstream("WordDocument").read()
        table = ole.openstream("1Table" if struct.unpack_from("<H", word, 10)[0] & 0x0200 else "0Table").read()
    return word, table


def block(word, table, index):
    fc, lcb = struct.unpack_from("<II", word, doc_build.pair_offset(index))
    return table[fc:fc + lcb]


def drawings_of(data):
    """(spidMax, cspSaved, [(dgglbl, csp, [(spid, client anchor)])]) of a
    DggInfo block: the drawing group, then each drawing after its dgglbl
    byte."""
    return drawing_facts(data)[:3]


def drawing_facts(data):
    """drawings_of's three, then the group's cidcl, cdgSaved, clusters
    [(dgid, cspidCur)], store entries' cRef, and per drawing each shape's
    pib (0 without)."""
    length = 8 + struct.unpack_from("<I", data, 4)[0]
    spid_max, cidcl, csp_saved, cdg_saved = struct.unpack_from("<IIII", data, 16)
    clusters = [struct.unpack_from("<II", data, 32 + 8 * i) for i in range(max(0, cidcl - 1))]
    crefs = [struct.unpack_from("<I", body, 24)[0] for kind, body in records(data, 0, length) if kind == 0xF007]
    out, pibs, at = [], [], length
    while at + 9 <= len(data):
        dgglbl = data[at]
        size = 8 + struct.unpack_from("<I", data, at + 5)[0]
        csp, shapes, spid, pib, shape_pibs = None, [], None, 0, []
        for kind, body in records(data, at + 1, at + 1 + size):
            if kind == 0xF008:
                csp = struct.unpack_from("<I", body)[0]
            elif kind == 0xF00A:
                spid, pib = struct.unpack_from("<I", body)[0], 0
            elif kind == 0xF00B:
                for k in range(len(body) // 6):
                    opid, value = struct.unpack_from("<HI", body, 6 * k)
                    if opid & 0x3FFF == 0x0104 and opid & 0x4000:
                        pib = value
            elif kind == 0xF010 and len(body) == 4:
                shapes.append((spid, struct.unpack_from("<I", body)[0]))
                shape_pibs.append(pib)
        out.append((dgglbl, csp, shapes))
        pibs.append(shape_pibs)
        at += 1 + size
    return spid_max, csp_saved, out, cidcl, cdg_saved, clusters, crefs, pibs


def anchors(word, table, index=doc_build.SPA_MOM):
    """(cp, lid, flags, rca) of a story's anchor table."""
    data = block(word, table, index)
    if len(data) < 4:
        return []
    n = (len(data) - 4) // 30
    out = []
    for i in range(n):
        cp = struct.unpack_from("<i", data, 4 * i)[0]
        lid, left, top, right, bottom, flags = struct.unpack_from("<IiiiiH", data, 4 * (n + 1) + 26 * i)
        out.append((cp, lid, flags, (left, top, right, bottom)))
    return out
