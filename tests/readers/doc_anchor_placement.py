# kelmo-check
"""How an anchor (Spa) places its floating drawing, in a DOC built here
(doc_build.many_shapes, one shape per case with the case's Spa flags):
`dump shapes` shows each drawing's relative-to (bx, by: 0 margin, 1 page,
2 column or paragraph), its wrap kind (wr: 1 top and bottom, 2 square and
4 tight around, 3 none) and its below-text flag, taken from fBelowText only
where nothing wraps; a shape without a z-order of its own stands at the
top (z 2147483647). A plain save keeps the flags (olefile reads them
back)."""

import kelmo_check as kc
kc.need_modules("olefile")
import os
import re
import struct

import olefile

import doc_build


def flags(bx, by, wr, below=0):
    return bx << 1 | by << 3 | wr << 5 | below << 14


# (name, Spa flags, rel, wrap, below)
CASES = [
    ("page, paragraph", flags(1, 2, 3), "2,3", "0", "0"),
    ("margin, margin", flags(0, 0, 3), "1,1", "0", "0"),
    ("column, page", flags(2, 1, 3), "3,2", "0", "0"),
    ("no wrap, behind the text", flags(1, 1, 3, 1), "2,2", "0", "1"),
    ("square", flags(1, 1, 2), "2,2", "1", "0"),
    ("tight", flags(1, 1, 4), "2,2", "1", "0"),
    ("top and bottom", flags(1, 1, 1), "2,2", "2", "0"),
    ("square wrap takes no behind-text flag", flags(1, 1, 2, 1), "2,2", "1", "0"),
    ("through", flags(1, 1, 5), "2,2", "1", "0"),
]


def spa_flags(path):
    with olefile.OleFileIO(path) as ole:
        word = ole.openstream("WordDocument").read()
        table = ole.openstream("1Table" if struct.unpack_from("<H", word, 10)[0] & 0x0200 else "0Table").read()
    fc, lcb = struct.unpack_from("<II", word, doc_build.pair_offset(doc_build.SPA_MOM))
    n = (lcb - 4) // 30
    return [struct.unpack_from("<H", table, fc + 4 * (n + 1) + 26 * i + 20)[0] for i in range(n)]


def main():
    work = kc.scratch_dir()
    path = os.path.join(work, "placement.doc")
    with open(path, "wb") as f:
        f.write(doc_build.many_shapes(len(CASES), anchor_flags=lambda i: CASES[i][1]))
    faults = kc.Faults()
    r = kc.run_kelmo("dump", path, "shapes", text=True)
    faults.check(r.returncode == 0, "dump shapes status %d: %s" % (r.returncode, r.stderr))
    lines = [l for l in r.stdout.splitlines() if l.startswith("drawing ")]
    faults.check(len(lines) == len(CASES), "%d drawings for %d cases" % (len(lines), len(CASES)))
    for (name, _, rel, wrap, below), line in zip(CASES, lines):
        fields = dict(re.findall(r" (\w+)=(\S*)", line))
        got = (fields.get("rel"), fields.get("wrap"), fields.get("below"), fields.get("z"))
        faults.check(got == (rel, wrap, below, "2147483647"),
                     "%s: rel, wrap, below, z %s, wanted %s" % (name, got, (rel, wrap, below, "2147483647")))
    out = os.path.join(work, "saved.doc")
    r = kc.run_kelmo("edit", path, "-o", out, text=True)
    if faults.check(r.returncode == 0, "save status %d: %s" % (r.returncode, r.stderr)):
        got = spa_flags(out)
        faults.check(got == [c[1] for c in CASES], "saved Spa flags %s" % [hex(g) for g in got])
    faults.finish(len(CASES) + 1, "anchor placements and the save")


main()
