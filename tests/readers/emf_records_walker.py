# kelmo-check
"""Every enhanced metafile of the corpus (the .emf files, OOXML media
entries, and the EMF BLIPs of DOC, PPT and XLS streams, found by
emf_corpus) against a walker written here from the published format: each
record at start + Size, the reading ending at EMR_EOF, at a Size below 8
or at the end of the data, the types without a class and the unknown public
comments passed over. `kelmo dump FILE records` must list the same records
(offset, type, size), record for record, and name the header class the
header size gives. The header's Bytes and Records are compared with the
data length and the records read, and reported. Each picture is also drawn
at its own size (convert to PNG) and at 64 x 64 (dump canvas), which under
the sanitizer build must report nothing."""

import kelmo_check as kc
kc.need_modules("olefile")
import re
import struct
import emf_corpus


work = kc.scratch_dir("kelmo-emf-records-")
found = emf_corpus.pictures(kc.corpus(), work)
if not found:
    kc.skip("no enhanced metafiles in the corpus")
jobs = []
for _, path in found:
    jobs.append(["dump", path, "records"])
    jobs.append(["convert", path, path + ".png"])
    jobs.append(["dump", path, "canvas", "--size", "64x64"])
results = kc.batch(kc.kelmo(), jobs)
faults = 0
records = 0
plus = 0
scaled = 0
counts_agree = 0
for index, (name, path) in enumerate(found):
    dump, png, canvas = results[3 * index:3 * index + 3]
    for what, result in (("records", dump), ("convert", png), ("canvas", canvas)):
        if result.returncode != 0 or b"runtime error" in result.stderr or b"Sanitizer" in result.stderr:
            print("%s: %s ended %d: %s" % (name, what, result.returncode, result.stderr[-300:]))
            faults += 1
    with open(path, "rb") as f:
        data = f.read()
    expected = emf_corpus.walk(data)
    ours, header = emf_corpus.listed(dump.stdout)
    records += len(expected)
    if any(kind == 70 and data[at + 12:at + 16] == b"EMF+" for at, kind, _ in expected if at + 16 <= len(data)):
        plus += 1
    if ours != expected:
        first = next((i for i, (a, b) in enumerate(zip(ours, expected)) if a != b), min(len(ours), len(expected)))
        print("%s: record %d differs: ours %s, walker %s (%d and %d records)" % (
            name, first, ours[first:first + 1], expected[first:first + 1], len(ours), len(expected)))
        faults += 1
    if header != emf_corpus.header_class(data):
        print("%s: header class %s, the size gives %s" % (name, header, emf_corpus.header_class(data)))
        faults += 1
    if any(kind == 36 and struct.unpack_from("<I", data, at + 32)[0] == 2 for at, kind, size in expected
           if size >= 36):
        points = [abs(float(v)) for v in re.findall(rb"-?[0-9.]+(?:e[-+]?[0-9]+)?", b"\n".join(
            line.split(b" @ ", 1)[1] for line in canvas.stdout.splitlines() if b" @ " in line))]
        if points and max(points) > 128:
            print("%s: drawn to %.0f on a 64 x 64 image across its world transforms" % (name, max(points)))
            faults += 1
        scaled += 1
    n_bytes, n_records = struct.unpack_from("<II", data, 48)
    if n_bytes == len(data) and n_records == len(expected) + 1:
        counts_agree += 1
    else:
        print("%s: header Bytes %d Records %d, read %d bytes and %d records" % (
            name, n_bytes, n_records, len(data), len(expected) + 1))
print("%d records walked; %d of %d pictures carry EMF+; %d scale by left-multiplied transforms; "
      "Bytes and Records agree in %d of %d" % (records, plus, len(found), scaled, counts_agree, len(found)))
kc.compared(len(found), "metafiles", faults)
