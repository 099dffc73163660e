# kelmo-check
"""A DOC of 100,000 floating shapes, built here at run time (doc_build.py,
9 MB: each shape with its drawn-object character and Spa, every hundredth
a picture frame on one of four shared store entries, 250 users each), is
read, dumped and saved by kelmo, each run in a child under a time and
memory bound (the hostile sweep's): `dump officeart` shows every shape's
object and anchor and the four pictures, `dump shapes` every drawing
floating, `extract --pictures` a picture per picture frame. Two saves, one
plain and one that deletes the first picture frame, are read back here
with olefile and struct (from MS-DOC and MS-ODRAW, not our code): a Spa
per shape naming its own FSP in spid order, spidMax above every spid, csp
and cspSaved the shapes, each store entry's cRef its pib users, and our
reader reads each save back to the shapes it should hold."""

import kelmo_check as kc
kc.need_modules("olefile")
import os
import re
import struct

import olefile

import doc_build

KELMO = kc.kelmo()
SHAPES, EVERY, PICTURES = 100000, 100, 4
TIMEOUT = float(os.environ.get("KELMO_SWEEP_TIMEOUT", "90"))


def sanitized():
    with open(KELMO, "rb") as f:
        return b"libasan.so" in f.read(8 << 20)


MEMORY = int(os.environ.get("KELMO_SWEEP_MEMORY", "4096" if sanitized() else "2048"))


def records(data, at=0, end=None):
    """(type, inst, body) of the records in data[at:end], containers walked."""
    end = len(data) if end is None else end
    while at + 8 <= end:
        word, kind, length = struct.unpack_from("<HHI", data, at)
        body_end = at + 8 + length
        if body_end > end:
            raise ValueError("record past its container at %d" % at)
        yield kind, word >> 4, data[at + 8:body_end]
        if word & 0xF == 0xF:
            yield from records(data, at + 8, body_end)
        at = body_end


def read_back(path):
    """What the saved file holds, read with olefile: Spa lids, and from the
    drawing block the FSP spids, pib users per entry, cRefs, spidMax,
    csp and cspSaved."""
    with olefile.OleFileIO(path) as ole:
        word = ole.openstream("WordDocument").read()
        table = ole.openstream("1Table" if struct.unpack_from("<H", word, 10)[0] & 0x0200 else "0Table").read()
    pair = lambda i: struct.unpack_from("<II", word, doc_build.pair_offset(i))
    fc, lcb = pair(doc_build.SPA_MOM)
    n = (lcb - 4) // 30
    lids = [struct.unpack_from("<I", table, fc + 4 * (n + 1) + 26 * i)[0] for i in range(n)]
    fc, lcb = pair(doc_build.DGG_INFO)
    block = table[fc:fc + lcb]
    got = {"lids": lids, "spids": [], "users": {}, "cref": [], "spidMax": None, "csp": None, "cspSaved": None}
    at = 0
    while at < len(block):
        if at:
            at += 1  # dgglbl
        length = 8 + struct.unpack_from("<I", block, at + 4)[0]
        for kind, inst, body in records(block, at, at + length):
            if kind == 0xF006:
                got["spidMax"], _, got["cspSaved"], _ = struct.unpack_from("<IIII", body)
            elif kind == 0xF007:
                got["cref"].append(struct.unpack_from("<I", body, 24)[0])
            elif kind == 0xF008:
                got["csp"] = struct.unpack_from("<I", body)[0]
            elif kind == 0xF00A:
                got["spids"].append(struct.unpack_from("<I", body)[0])
            elif kind == 0xF00B:
                for k in range(inst):
                    pid, value = struct.unpack_from("<HI", body, 6 * k)
                    if pid & 0x3FFF == 0x0104:
                        got["users"][value] = got["users"].get(value, 0) + 1
        at += length
    return got


def check_saved(faults, what, path, shapes, users):
    try:
        got = read_back(path)
    except (OSError, ValueError, struct.error) as e:
        faults.bad("%s: olefile cannot read the save: %s" % (what, e))
        return
    spids = got["spids"]
    faults.check(len(got["lids"]) == shapes, "%s: %d Spa, expected %d" % (what, len(got["lids"]), shapes))
    faults.check(len(spids) == shapes + 1, "%s: %d FSP, expected %d" % (what, len(spids), shapes + 1))
    faults.check(len(set(spids)) == len(spids), "%s: spids repeat" % what)
    faults.check(set(got["lids"]) <= set(spids[1:]), "%s: a Spa names no shape" % what)
    faults.check(got["lids"] == sorted(got["lids"]), "%s: anchors out of their shapes' order" % what)
    faults.check(got["spidMax"] is not None and got["spidMax"] > max(spids),
                 "%s: spidMax %s not above spid %d" % (what, got["spidMax"], max(spids)))
    faults.check(got["csp"] == shapes + 1 and got["cspSaved"] == shapes + 1,
                 "%s: csp %s, cspSaved %s for %d shapes" % (what, got["csp"], got["cspSaved"], shapes))
    faults.check(got["cref"] == users, "%s: cRef %s, expected %s" % (what, got["cref"], users))
    faults.check([got["users"].get(k + 1, 0) for k in range(PICTURES)] == users,
                 "%s: pib users %s, expected %s" % (what, sorted(got["users"].items()), users))


def main():
    work = kc.scratch_dir("kelmo-many-shapes-")
    path = os.path.join(work, "many.doc")
    with open(path, "wb") as f:
        f.write(doc_build.many_shapes(SHAPES, pictures=[kc.grey_png(k + 1, 1) for k in range(PICTURES)],
                                      picture_every=EVERY))
    plain, edited = os.path.join(work, "plain.doc"), os.path.join(work, "edited.doc")
    pictures = os.path.join(work, "pictures")
    os.makedirs(pictures)
    frames = SHAPES // EVERY
    users = [frames // PICTURES] * PICTURES
    jobs = [["dump", path, "officeart"], ["dump", path, "shapes"], ["extract", "--pictures", path, pictures],
            ["edit", path, "-o", plain], ["edit", path, "-o", edited, "-e", "float-delete 0"]]
    faults = kc.Faults()
    runs = []

    def bounded(jobs):
        results = kc.batch(KELMO, jobs, bounds=(TIMEOUT, MEMORY))
        for args, r in zip(jobs, results):
            runs.append((" ".join(a for a in args if a.startswith("-") or "/" not in a), r.ms, r.peak))
            faults.check(r.bound == "-", "%s: passed the %s bound (%d ms, %d KiB)" % (args, r.bound, r.ms, r.peak))
            faults.check(r.returncode == 0, "%s: status %d: %s" % (args, r.returncode, r.stderr[-400:]))
        return results

    art, shapes, _, _, _ = bounded(jobs)
    text = art.stdout.decode("utf-8", "replace")
    objects = re.findall(r"^ +object (\w+)", text, re.M)
    faults.check(len(objects) == SHAPES, "dump officeart: %d objects, expected %d" % (len(objects), SHAPES))
    faults.check(objects.count("picture") == frames, "dump officeart: %d pictures" % objects.count("picture"))
    anchors = re.findall(r"^ +spa story=main cp=(\d+) lid=(\d+)", text, re.M)
    faults.check(len(anchors) == SHAPES, "dump officeart: %d anchors under shapes" % len(anchors))
    faults.check(len(re.findall(r"^picture \d+ kind=png", text, re.M)) == PICTURES, "dump officeart: pictures")
    drawings = re.findall(r"^drawing \d+ body (\w+)", shapes.stdout.decode("utf-8", "replace"), re.M)
    faults.check(len(drawings) == SHAPES and set(drawings) == {"floating"},
                 "dump shapes: %d drawings, %s" % (len(drawings), sorted(set(drawings))))
    faults.check(len(os.listdir(pictures)) == frames,
                 "extract --pictures: %d pictures, expected %d" % (len(os.listdir(pictures)), frames))

    check_saved(faults, "plain save", plain, SHAPES, users)
    # The first shape is a picture frame of the first entry.
    check_saved(faults, "save after float-delete 0", edited, SHAPES - 1, [users[0] - 1] + users[1:])
    again = bounded([["dump", plain, "shapes"], ["dump", edited, "shapes"]])
    for result, count in zip(again, (SHAPES, SHAPES - 1)):
        n = len(re.findall(r"^drawing \d+ body floating", result.stdout.decode("utf-8", "replace"), re.M))
        faults.check(n == count, "our reader reads a save back to %d drawings, expected %d" % (n, count))
    for what, ms, peak in runs:
        print("%-24s %6.1f s  peak %5.0f MB" % (what, ms / 1000.0, peak / 1024.0))
    faults.finish(len(runs), "bounded runs")


main()
