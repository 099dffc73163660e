# kelmo-check
"""kelmo edit FILE.ppt -o OUT.ppt (no operation: a save through the
records, each as the bytes it was read from) for every PPT deck of the
corpus, in one kelmo batch, and the same with --from-fields (every record
written from its fields) giving the same file, read back
with olefile and ppt_walk: a deck with one user edit whose live records
fill its stream ahead of the directory gives back "PowerPoint Document" and
"Current User" byte for byte; a deck of several edits gives back each live
record byte for byte at its new offset, one directory and user edit per
edit after them and nothing else (the superseded records are gone); every
other stream of the compound file is copied byte for byte. A damaged deck
is refused with one line and no OUT. Protected decks, whose saves encrypt
their records, "Pictures" and summary again, are ppt_save_protected's."""

import kelmo_check as kc
kc.need_modules("olefile", "cryptography")
import os
import re
import struct

import olefile

from ppt_walk import Unwalkable, walk

kelmo = kc.kelmo()
corpus = kc.corpus()
scratch = kc.scratch_dir("kelmo-ppt-save-")

cases = []
for r in kc.rows(corpus):
    if r["format"] != "ppt" or r["encrypted"] == "yes":
        continue
    details = {}
    try:
        walk(kc.file_path(corpus, r), r["password"], details)
    except (Unwalkable, OSError, struct.error, KeyError, IndexError):
        continue
    out = os.path.join(scratch, "%d.ppt" % len(cases))
    job = ["edit", kc.file_path(corpus, r), "-o", out]
    cases.append((r, details, out, job))
results = kc.batch(kelmo, [job for _, _, _, job in cases])
# The same saves with every record written from its fields rather than the
# bytes it was read from: the records' writers give the same file.
fields_results = kc.batch(kelmo, [["edit", "--from-fields", job[1], "-o", out + ".fields"]
                                  for _, _, out, job in cases])


def record_bytes(document, offset):
    return document[offset:offset + 8 + struct.unpack_from("<I", document, offset + 4)[0]]


def fills_stream(details):
    """One edit, and the live records tile the stream from 0 up to the
    directory, which the user edit follows to the stream's end."""
    edits, document = details["edits"], details["document"]
    if len(edits) != 1:
        return False
    at = 0
    for offset in sorted(details["directory"].values()):
        if offset != at:
            return False
        at += len(record_bytes(document, offset))
    edit_at, fields, _, _, edit_len = edits[0]
    directory_len = 8 + struct.unpack_from("<I", document, fields[5] + 4)[0]
    return at == fields[5] and fields[5] + directory_len == edit_at and edit_at + 8 + edit_len == len(document)


faults = kc.Faults()
identical = several = refused = raised = drops = from_fields = 0
for (r, details, out, _), result, fields_result in zip(cases, results, fields_results):
    rel, path = r["path"], kc.file_path(corpus, r)
    err = kc.lines(result.stderr)
    if result.returncode == 0:
        same_file = fields_result.returncode == 0 and open(out, "rb").read() == open(out + ".fields", "rb").read()
        faults.check(same_file, "%s: written from the records' fields, the file differs from the save as read: %d %s"
                     % (rel, fields_result.returncode, kc.lines(fields_result.stderr)))
        from_fields += same_file
    if any("damaged" in line for line in kc.lines(
            kc.run(kelmo, "dump", path, "records").stderr)):
        faults.check(result.returncode == 1 and len(err) == 1 and "not saved" in err[0] and not os.path.exists(out),
                     "%s: refused in one line, OUT untouched: %d %s" % (rel, result.returncode, err))
        refused += 1
        continue
    if result.returncode != 0:
        # A fuzzed file may hold a stream too damaged to copy.
        faults.check("clusterfuzz" in rel and len(err) == 1 and "not saved" in err[0] and not os.path.exists(out),
                     "%s: not saved: %s" % (rel, err))
        refused += 1
        continue
    original, saved = olefile.OleFileIO(path), olefile.OleFileIO(out)
    for entry in original.listdir(streams=True, storages=False):
        name = "/".join(entry)
        if name in ("PowerPoint Document", "Current User"):
            continue
        faults.check(saved.exists(name) and saved.openstream(name).read() == original.openstream(name).read(),
                     "%s: stream %r is not copied byte for byte" % (rel, name))
    mine = {}
    walk(out, "", mine)
    dropped = {int(m.group(1)) for m in (re.search(r"dropped persist object (\d+)", line) for line in err) if m}
    drops += len(dropped)
    faults.check(dropped <= set(details["directory"]), "%s: drops ids it did not read: %s" % (rel, dropped))
    kept = {persist: offset for persist, offset in details["directory"].items() if persist not in dropped}
    if fills_stream(details) and not dropped:
        # persistIdSeed is raised to the highest persist id where it was
        # read below it; every other byte comes back.
        expected = bytearray(details["document"])
        seed_at = details["edits"][0][0] + 8 + 20
        seed = max(struct.unpack_from("<I", expected, seed_at)[0], max(details["directory"]))
        raised += seed != struct.unpack_from("<I", expected, seed_at)[0]
        struct.pack_into("<I", expected, seed_at, seed)
        same = (mine["document"] == bytes(expected) and mine["user"] == details["user"])
        faults.check(same, "%s: the record streams are not given back byte for byte" % rel)
        identical += same
        continue
    # Each live record byte for byte at its new offset; the stream holds
    # them, then a directory and a user edit per edit, and nothing more.
    document = mine["document"]
    for persist, offset in kept.items():
        faults.check(persist in mine["directory"] and record_bytes(document, mine["directory"][persist])
                     == record_bytes(details["document"], offset),
                     "%s: persist object %d is not kept byte for byte" % (rel, persist))
    faults.check(sorted(mine["directory"]) == sorted(kept), "%s: the saved directory names other ids" % rel)
    size = sum(len(record_bytes(details["document"], o)) for o in kept.values())
    for _, fields, _, _, edit_len in mine["edits"]:
        size += 8 + struct.unpack_from("<I", document, fields[5] + 4)[0] + 8 + edit_len
    faults.check(len(mine["edits"]) == len(details["edits"]) and size == len(document),
                 "%s: the saved stream holds more than the live records and the edits" % rel)
    several += len(details["edits"]) > 1
print("%d decks given back byte for byte (%d with persistIdSeed raised to the highest id), %d of several "
      "edits with their records kept, %d refused; %d persist objects nothing names dropped; %d saves the same "
      "written from the records' fields" % (identical, raised, several, refused, drops, from_fields))
faults.finish(len(cases), "PPT saves")
