# kelmo-check
"""Every Windows metafile of the corpus (the .wmf files, OOXML media
entries, and the WMF BLIPs of DOC, PPT and XLS streams, found by
wmf_corpus) against a walker written here from the published format: each
record at start + RecordSize x 2 (6 bytes on for a size below 3), the
undefined functions passed over, the walk ending at META_EOF or the end of
the data. `kelmo dump FILE records` must list the same records (offset,
function, size), record for record, after the header. Each picture is also
drawn at its own size (convert to PNG) and at 64 x 64 (dump canvas), which
under the sanitizer build must report nothing."""

import kelmo_check as kc
kc.need_modules("olefile")
import os
import struct
import wmf_corpus

walk, listed = wmf_corpus.walk, wmf_corpus.listed


work = kc.scratch_dir("kelmo-wmf-records-")
found = wmf_corpus.pictures(kc.corpus(), work)
if not found:
    kc.skip("no metafiles in the corpus")
jobs = []
for _, path in found:
    jobs.append(["dump", path, "records"])
    jobs.append(["convert", path, path + ".png"])
    jobs.append(["dump", path, "canvas", "--size", "64x64"])
results = kc.batch(kc.kelmo(), jobs)
faults = 0
records = 0
for index, (name, path) in enumerate(found):
    dump, png, canvas = results[3 * index:3 * index + 3]
    for what, result in (("records", dump), ("convert", png), ("canvas", canvas)):
        if result.returncode != 0 or b"runtime error" in result.stderr or b"Sanitizer" in result.stderr:
            print("%s: %s ended %d: %s" % (name, what, result.returncode, result.stderr[-300:]))
            faults += 1
    with open(path, "rb") as f:
        expected = walk(f.read())
    ours = listed(dump.stdout)
    records += len(expected)
    if ours != expected:
        first = next((i for i, (a, b) in enumerate(zip(ours, expected)) if a != b), min(len(ours), len(expected)))
        print("%s: record %d differs: ours %s, walker %s (%d and %d records)" % (
            name, first, ours[first:first + 1], expected[first:first + 1], len(ours), len(expected)))
        faults += 1
print("%d records walked" % records)
kc.compared(len(found), "metafiles", faults)
