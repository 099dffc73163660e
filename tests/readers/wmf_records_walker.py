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

# The functions MS-WMF defines.
FUNCTIONS = {
    0x0000, 0x0035, 0x0037, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107, 0x0108, 0x0127, 0x0139, 0x0142,
    0x0149, 0x0201, 0x0209, 0x0211, 0x0213, 0x0214, 0x0220, 0x0228, 0x0231, 0x0234, 0x0324, 0x0325, 0x020A,
    0x020B, 0x020C, 0x020D, 0x020E, 0x020F, 0x0410, 0x0412, 0x0415, 0x0416, 0x0418, 0x0419, 0x0429, 0x0436,
    0x0521, 0x0538, 0x0548, 0x041B, 0x041F, 0x061C, 0x061D, 0x001E, 0x081A, 0x0B23, 0x0626, 0x012A, 0x012B,
    0x012C, 0x012D, 0x012E, 0x0817, 0x0830, 0x0922, 0x0A32, 0x0D33, 0x0940, 0x0B41, 0x0F43, 0x01F0, 0x00F7,
    0x01F9, 0x02FA, 0x02FB, 0x02FC, 0x06FF,
}


def walk(data):
    """[(offset, function, size)] of the records after the header."""
    start = 22 if struct.unpack_from("<I", data)[0] == wmf_corpus.PLACEABLE_KEY else 0
    at = start + 18
    records = []
    while at + 6 <= len(data):
        size, function = struct.unpack_from("<IH", data, at)
        if function in FUNCTIONS and (size >= 3 or function == 0):
            records.append((at, function, size))
        if function == 0:
            break
        at += size * 2 if size >= 3 else 6
    return records


def listed(text):
    records = []
    for line in text.decode("utf-8", "replace").splitlines():
        fields = line.split(" ")
        if len(fields) >= 4 and fields[2] != "-":
            records.append((int(fields[0]), int(fields[2], 16), int(fields[3])))
    return records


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
