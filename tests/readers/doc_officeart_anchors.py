# kelmo-check
"""The anchor and picture-character lines of `kelmo dump FILE.doc
officeart` against a reading of the file with olefile and struct, from
MS-DOC, for every plain DOC of the corpus with a drawing or a picture: each
Spa of PlcSpaMom and PlcSpaHdr (its CP, lid, rectangle and flag word, bits
0 and 13 cleared) is printed exactly once, under the shape container whose
FSP has its lid or else among the anchors naming no shape; each picture
character's lcb and mm are the Data stream's at its location. Then a file
whose floating anchors are made to name no shape: the dump lists them all
as naming none, and `extract --pictures` still succeeds, with fewer
pictures."""

import kelmo_check as kc
kc.need_modules("olefile")
import os
import re
import shutil
import struct

import olefile

kelmo = kc.kelmo()
corpus = kc.corpus()
# PlcSpaMom and PlcSpaHdr: pairs 40 and 41 of FibRgFcLcb97, which starts
# at byte 154 of the FIB.
PAIRS = {"main": 154 + 8 * 40, "headers": 154 + 8 * 41}


def table_name(word):
    return "1Table" if struct.unpack_from("<H", word, 10)[0] & 0x0200 else "0Table"


def spas(path):
    """(story, cp, lid, left, top, right, bottom, flags) of every Spa, and
    the stream offsets of the lids."""
    with olefile.OleFileIO(path) as ole:
        word = ole.openstream("WordDocument").read()
        name = table_name(word)
        table = ole.openstream(name).read() if ole.exists(name) else b""
    out, where = [], []
    for story, at in PAIRS.items():
        if at + 8 > len(word):
            continue
        fc, lcb = struct.unpack_from("<II", word, at)
        if lcb < 4 or (lcb - 4) % 30 or fc + lcb > len(table):
            continue
        n = (lcb - 4) // 30
        for i in range(n):
            cp = struct.unpack_from("<i", table, fc + 4 * i)[0]
            e = fc + 4 * (n + 1) + 26 * i
            lid, left, top, right, bottom, flags = struct.unpack_from("<IiiiiH", table, e)
            out.append((story, cp, lid, left, top, right, bottom, flags & ~0x2001))
            where.append((name, e))
    return out, where


SPA_LINE = re.compile(r"spa story=(\w+) cp=(\d+) lid=(\d+) rca=\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\) .* "
                      r"flags=0x([0-9A-Fa-f]{4})$")


def dumped_spas(text):
    """Each spa line: (its fields, the spid of the shape above it or None)."""
    out, spid, shape_depth, anchors = [], {}, None, False
    for line in text.split("\n"):
        if line.startswith("# "):
            anchors = line == "# anchors naming no shape"
            continue
        stripped = line.lstrip(" ")
        depth = (len(line) - len(stripped)) // 2
        if stripped.startswith("OfficeArtFSP "):
            m = re.search(r"\bspid=(\d+)", stripped)
            spid[depth] = int(m.group(1)) if m else None
        m = SPA_LINE.match(stripped)
        if not m:
            continue
        story, cp, lid, left, top, right, bottom, flags = m.groups()
        fields = (story, int(cp), int(lid), int(left), int(top), int(right), int(bottom), int(flags, 16))
        out.append((fields, None if anchors else spid.get(depth)))
    return out


def main():
    rows = [r for r in kc.rows(corpus) if r["format"] == "doc" and r["encrypted"] != "yes"]
    paths = [kc.file_path(corpus, r) for r in rows]
    results = kc.batch(kelmo, [["dump", p, "officeart"] for p in paths])
    files = anchors = characters = 0
    faults = []
    floating = []
    for path, result in zip(paths, results):
        if result.returncode != 0:
            continue
        text = result.stdout.decode("utf-8", "replace") if isinstance(result.stdout, bytes) else result.stdout
        try:
            want, _ = spas(path)
        except (OSError, struct.error):
            continue
        got = dumped_spas(text)
        if not want and "picture-character" not in text:
            continue
        files += 1
        name = os.path.basename(path)
        if want and any(l.lstrip().startswith("OfficeArtFSP ") and l.split()[3] == "75" for l in text.split("\n")):
            floating.append(path)
        if sorted(f for f, _ in got) != sorted(want):
            faults.append("%s: spa lines %s want %s" % (name, sorted(f for f, _ in got)[:3], sorted(want)[:3]))
        for fields, spid in got:
            anchors += 1
            if spid is not None and spid != fields[2]:
                faults.append("%s: spa lid %d under the shape of spid %d" % (name, fields[2], spid))
        with olefile.OleFileIO(path) as ole:
            data = ole.openstream("Data").read() if ole.exists("Data") else b""
        for m in re.finditer(r"^picture-character cp=\d+ location=0x([0-9a-f]+) lcb=(\d+) mm=(\d+)", text, re.M):
            characters += 1
            at = int(m.group(1), 16)
            lcb, mm = struct.unpack_from("<IH", data, at)[0], struct.unpack_from("<H", data, at + 6)[0]
            if (lcb, mm) != (int(m.group(2)), int(m.group(3))):
                faults.append("%s: picture at %d lcb %s mm %s, the Data stream's %d %d"
                              % (name, at, m.group(2), m.group(3), lcb, mm))

    # Anchors naming no shape: the first file with anchors and a picture
    # frame, every lid moved off its shape.
    if not floating:
        kc.fail("no corpus DOC with anchored pictures")
    source = floating[0]
    work = kc.scratch_dir("kelmo-doc-anchors-")
    broken = os.path.join(work, "broken.doc")
    shutil.copy(source, broken)
    found, where = spas(broken)
    if not found:
        kc.fail("%s has no anchors" % source)
    with olefile.OleFileIO(broken, write_mode=True) as ole:
        name = where[0][0]
        table = bytearray(ole.openstream(name).read())
        for _, offset in where:
            struct.pack_into("<I", table, offset, 0x7FFFFF00)
        ole.write_stream(name, bytes(table))
    done = kc.run_kelmo("dump", broken, "officeart")
    status = done.returncode
    got = dumped_spas(done.stdout.decode("utf-8", "replace"))
    if status != 0 or len(got) != len(found) or any(spid is not None for _, spid in got):
        faults.append("broken anchors: status %d, %d spa lines, %d under a shape"
                      % (status, len(got), sum(spid is not None for _, spid in got)))
    before, after = os.path.join(work, "before"), os.path.join(work, "after")
    s1 = kc.run_kelmo("extract", "--pictures", source, before).returncode
    s2 = kc.run_kelmo("extract", "--pictures", broken, after).returncode
    n1 = len(os.listdir(before)) if os.path.isdir(before) else 0
    n2 = len(os.listdir(after)) if os.path.isdir(after) else 0
    if s1 != 0 or s2 != 0 or not n2 < n1:
        faults.append("extract of broken anchors: statuses %d %d, %d pictures then %d" % (s1, s2, n1, n2))
    for fault in faults:
        print(fault)
    print("%d files, %d anchors, %d picture characters; anchors broken in %s"
          % (files, anchors, characters, os.path.basename(source)))
    kc.compared(files, "files", len(faults))


main()
