# kelmo-check
"""The storage records of every readable corpus deck (the embedded and
linked objects', the controls' and the VBA project's), as kelmo dump FILE
records shows them, against ppt_walk's reading of the stream: each live
storage record is shown by its class, an uncompressed one with recLen
bytes, a compressed one with the decompressedSize and the recLen - 4 bytes
the stream holds. Python's zlib then inflates each compressed block, and
python3-olefile must open what comes out of exactly decompressedSize bytes
as a compound file; the blocks that do not inflate are listed (kept as
read all the same). The embedded objects' programmatic ids are shown."""

import kelmo_check as kc
kc.need_modules("olefile", "cryptography")
import collections
import io
import struct
import zlib

import olefile

from ppt_walk import Unwalkable, walk

# Judged while the storages were first read: these blocks are no zlib
# stream (zlib fails on them too), and are kept as read.
NOT_INFLATING = {"59302.ppt": 1, "bug60345_suba.ppt": 2}
STORAGE_CLASSES = ("ExOleObjStg", "ExControlStg", "VbaProjectStg")

kelmo = kc.kelmo()
corpus = kc.corpus()
scratch = kc.scratch_dir("kelmo-ppt-storages-")
rows = [r for r in kc.rows(corpus) if r["format"] == "ppt" and r["scheme"] not in ("Standard", "Agile")]
cases = []
for r in rows:
    details = {}
    try:
        walk(kc.file_path(corpus, r), r["password"], details)
    except (Unwalkable, OSError, struct.error, KeyError, IndexError):
        continue
    job = ["dump", kc.file_path(corpus, r), "records"]
    if r["password"]:
        job[1:1] = ["--password-file", kc.password_file(scratch, r["password"])]
    cases.append((r, details, job))
results = kc.batch(kelmo, [job for _, _, job in cases])

faults = kc.Faults()
counts = collections.Counter()
failing = collections.Counter()
prog_ids = collections.Counter()
for (r, details, _), result in zip(cases, results):
    rel = r["path"]
    name = rel.rsplit("/", 1)[-1]
    if result.returncode != 0:
        continue
    document = details["document"]
    for line in kc.lines(result.stdout):
        f = line.strip().split("\t")
        if len(f) > 6 and f[5] == "ProgIDAtom":
            prog_ids[f[6]] += 1
        # Storages are live records: depth 1, recType 0x1011.
        if not line.startswith("  ") or line.startswith("    ") or len(f) < 6 or f[3] != "0x1011":
            continue
        offset, instance, rec_len, cls = int(f[0]), int(f[2]), int(f[4]), f[5]
        if cls == "opaque":
            counts["opaque"] += 1
            continue
        fields = dict(word.split("=", 1) for word in (f[6].split(" ") if len(f) > 6 else []))
        body = document[offset + 8:offset + 8 + rec_len]
        compressed = cls.endswith("StgCompressedAtom")
        faults.check(cls.startswith(STORAGE_CLASSES) and (compressed == (instance != 0)),
                     "%s: storage at %d of instance %d shown as %s" % (rel, offset, instance, cls))
        if not compressed:
            counts["uncompressed"] += 1
            faults.check(fields.get("bytes") == str(rec_len), "%s: storage at %d: %s, recLen %d" % (
                rel, offset, fields, rec_len))
            continue
        counts["compressed"] += 1
        counts[cls] += 1
        size = struct.unpack_from("<I", body, 0)[0]
        faults.check(fields.get("decompressedSize") == str(size) and fields.get("bytes") == str(rec_len - 4),
                     "%s: storage at %d: %s, the stream %d and %d bytes" % (rel, offset, fields, size, rec_len - 4))
        try:
            inflated = zlib.decompress(bytes(body[4:]))
        except zlib.error:
            inflated = None
        if inflated is None or len(inflated) != size:
            failing[name] += 1
            continue
        try:
            ole = olefile.OleFileIO(io.BytesIO(inflated))
            ole.close()
            counts["opened"] += 1
        except OSError as error:
            faults.bad("%s: storage at %d inflates but is no compound file: %s" % (rel, offset, error))
faults.check(dict(failing) == NOT_INFLATING, "compressed storages that do not inflate: %s" % dict(failing))
faults.check(counts["compressed"] > 0 and prog_ids, "the corpus shows compressed storages and programmatic ids")
print("storages: %d compressed (%s), %d uncompressed, %d opaque; %d inflate and open as compound files; "
      "not inflating: %s" % (counts["compressed"], ", ".join("%s %d" % (c, counts[c]) for c in sorted(counts)
                                                              if c.endswith("Atom")),
                             counts["uncompressed"], counts["opaque"], counts["opened"], dict(failing)))
print("programmatic ids: " + ", ".join("%s %d" % (p, n) for p, n in sorted(prog_ids.items())))
faults.finish(counts["compressed"] + counts["uncompressed"], "PPT storages")
