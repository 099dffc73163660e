# kelmo-check
"""Drawing records of new DOC files (`edit --new doc`) after drawing edits,
read back with olefile and struct (doc_records, from the file format):

- the first floating picture of a document without drawings: one drawing
  (cdgSaved 1), the patriarch and the picture (cspSaved 2, csp 2), the
  cluster holding them the drawing's with two spids used, one store entry
  of one user, the picture's pib 1 and client anchor 0;
- a floating shape put before it: the new anchor entry comes first (its
  lid the new shape's spid) and the picture's client anchor becomes 1;
- the first of two floating pictures deleted: the second's pib 2 becomes
  1 and its client anchor 0, one store entry is left;
- an inline shape: its anchor entry docks it (flag 0x8000) at 0,0;
- every save: spidMax above every spid, each client anchor its entry's
  index, each store entry's cRef its users."""

import kelmo_check as kc
kc.need_modules("olefile", "PIL")
import os

from PIL import Image

import doc_records as dr

TEXT = 'insert 0:0 "Alpha beta gamma\\pDelta epsilon"'


def facts(path):
    word, table = dr.streams(path)
    spid_max, csp_saved, drawings, cidcl, cdg_saved, clusters, crefs, pibs = dr.drawing_facts(
        dr.block(word, table, dr.doc_build.DGG_INFO))
    return {"spidMax": spid_max, "cspSaved": csp_saved, "drawings": drawings, "cidcl": cidcl, "cdgSaved": cdg_saved,
            "clusters": clusters, "crefs": crefs, "pibs": pibs, "anchors": dr.anchors(word, table)}


def invariants(what, f, faults):
    spids = [spid for _, _, shapes in f["drawings"] for spid, _ in shapes]
    faults.check(not spids or f["spidMax"] > max(spids), "%s: spidMax %d, spids %s" % (what, f["spidMax"], spids))
    main = next((d for d in f["drawings"] if d[0] == 0), None)
    lids = [lid for _, lid, _, _ in f["anchors"]]
    if main:
        faults.check(all(lids.index(spid) == anchor for spid, anchor in main[2] if spid in lids)
                     and sorted(spid for spid, _ in main[2]) == sorted(lids),
                     "%s: shapes and client anchors %s, anchor lids %s" % (what, main[2], lids))
    users = [sum(p == k + 1 for ps in f["pibs"] for p in ps) for k in range(len(f["crefs"]))]
    faults.check(users == f["crefs"], "%s: store cRefs %s, users %s" % (what, f["crefs"], users))


def main():
    work = kc.scratch_dir()
    red, green = os.path.join(work, "red.png"), os.path.join(work, "green.png")
    Image.new("RGB", (96, 48), (200, 30, 30)).save(red)
    Image.new("RGB", (48, 48), (30, 200, 30)).save(green)
    faults = kc.Faults()
    made = {}
    steps = [("picture", None, ["float-picture 0:2 1 1 " + red]),
             ("shape before it", "picture", ["float-shape 0:0 8 1 1 1 1"]),
             ("two pictures", "picture", ["float-picture 0:6 2 2 " + green]),
             ("first deleted", "two pictures", ["float-delete 0"]),
             ("inline shape", "picture", ["shape 0:0 8 1 0.5"])]
    for what, base, ops in steps:
        out = os.path.join(work, what.replace(" ", "-") + ".doc")
        args = ["edit"] + (["--new", "doc", "-e", TEXT] if base is None else [made[base]]) + ["-o", out]
        for op in ops:
            args += ["-e", op]
        r = kc.run_kelmo(*args, text=True)
        if not faults.check(r.returncode == 0, "%s: edit status %d: %s" % (what, r.returncode, r.stderr)):
            return faults.finish(len(steps), "drawing record cases")
        made[what] = out

    f = facts(made["picture"])
    main_drawing = [d for d in f["drawings"] if d[0] == 0]
    spids = [s for s, _ in main_drawing[0][2]] if main_drawing else []
    faults.check(f["cdgSaved"] == 1 and f["cspSaved"] == 2 and len(main_drawing) == 1 and main_drawing[0][1] == 2,
                 "first picture: cdgSaved %d, cspSaved %d, drawings %s" % (f["cdgSaved"], f["cspSaved"],
                                                                          f["drawings"]))
    held = [c for c in f["clusters"] if c[1]]
    faults.check(len(held) == 1 and held[0] == (1, 2) and len(spids) == 1
                 and f["clusters"].index(held[0]) == spids[0] // 1024 - 1,
                 "first picture: clusters %s for spids %s" % (f["clusters"], spids))
    faults.check(f["crefs"] == [1] and f["pibs"][0] == [1] and main_drawing[0][2][0][1] == 0,
                 "first picture: cRefs %s, pibs %s, client anchors %s" % (f["crefs"], f["pibs"], main_drawing[0][2]))
    invariants("first picture", f, faults)

    g = facts(made["shape before it"])
    shapes = dict(next(d for d in g["drawings"] if d[0] == 0)[2])
    first = g["anchors"][0][1] if g["anchors"] else None
    faults.check(len(g["anchors"]) == 2 and first not in (None, spids[0]) and shapes.get(first) == 0
                 and shapes.get(spids[0]) == 1,
                 "shape before it: anchors %s, client anchors %s" % (g["anchors"], shapes))
    invariants("shape before it", g, faults)

    two, h = facts(made["two pictures"]), facts(made["first deleted"])
    faults.check(two["crefs"] == [1, 1] and sorted(two["pibs"][0]) == [1, 2], "two pictures: cRefs %s, pibs %s"
                 % (two["crefs"], two["pibs"]))
    main_h = next(d for d in h["drawings"] if d[0] == 0)
    faults.check(h["crefs"] == [1] and h["pibs"][0] == [1] and [a for _, a in main_h[2]] == [0]
                 and len(h["anchors"]) == 1 and h["cspSaved"] == two["cspSaved"] - 1,
                 "first deleted: cRefs %s, pibs %s, client anchors %s, anchors %s, cspSaved %d -> %d"
                 % (h["crefs"], h["pibs"], main_h[2], h["anchors"], two["cspSaved"], h["cspSaved"]))
    invariants("two pictures", two, faults)
    invariants("first deleted", h, faults)

    i = facts(made["inline shape"])
    docked = [a for a in i["anchors"] if a[2] & 0x8000]
    faults.check(len(docked) == 1 and docked[0][0] == 0 and docked[0][3][:2] == (0, 0),
                 "inline shape: anchors %s" % i["anchors"])
    invariants("inline shape", i, faults)
    faults.finish(len(steps), "drawing record cases")


main()
