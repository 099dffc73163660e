# kelmo-check
"""Drawn-object characters that no anchor names (doc_build.many_shapes with
every other shape left without its Spa) keep their places in the model, so
an edit after them reaches the file's own positions: `float-delete N`
removes the Nth anchored drawing and no other, read back with olefile and
struct from the saved PlcSpaMom (from the file format, not our code)."""

import kelmo_check as kc
kc.need_modules("olefile")
import os
import struct

import olefile

import doc_build


def anchors(path):
    """(cp, lid) of the saved main story's Spa entries."""
    with olefile.OleFileIO(path) as ole:
        word = ole.openstream("WordDocument").read()
        table = ole.openstream("1Table" if struct.unpack_from("<H", word, 10)[0] & 0x0200 else "0Table").read()
    fc, lcb = struct.unpack_from("<II", word, doc_build.pair_offset(doc_build.SPA_MOM))
    n = (lcb - 4) // 30
    return [(struct.unpack_from("<i", table, fc + 4 * i)[0],
             struct.unpack_from("<I", table, fc + 4 * (n + 1) + 26 * i)[0]) for i in range(n)]


def main():
    work = kc.scratch_dir()
    path = os.path.join(work, "anchorless.doc")
    with open(path, "wb") as f:
        f.write(doc_build.many_shapes(20, per_paragraph=5, pictures=[kc.grey_png(2, 2)], picture_every=3,
                                      unanchored=range(0, 20, 2)))
    original = anchors(path)
    faults = kc.Faults()
    faults.check(len(original) == 10, "the file holds %d anchors, expected 10" % len(original))
    lids = [lid for _, lid in original]
    cases = [0, 1, 4, 9]
    for n in cases:
        out = os.path.join(work, "deleted-%d.doc" % n)
        r = kc.run_kelmo("edit", path, "-o", out, "-e", "float-delete %d" % n, text=True)
        if not faults.check(r.returncode == 0, "float-delete %d: status %d: %s" % (n, r.returncode, r.stderr.strip())):
            continue
        got = anchors(out)
        want = lids[:n] + lids[n + 1:]
        faults.check([lid for _, lid in got] == want,
                     "float-delete %d: anchors %s, expected %s" % (n, [lid for _, lid in got], want))
        # Each later anchor moves back by the deleted character.
        cps = [cp for cp, _ in original]
        faults.check([cp for cp, _ in got] == cps[:n] + [cp - 1 for cp in cps[n + 1:]],
                     "float-delete %d: anchor positions %s" % (n, [cp for cp, _ in got]))
    faults.finish(len(cases), "deletions")


main()
