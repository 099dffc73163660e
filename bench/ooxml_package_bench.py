"""Whole-process benchmark of the OOXML package round trip, run by hand:

    /usr/bin/python3 bench/ooxml_package_bench.py build/bench/tools/kelmo/kelmo [MB]

Builds a package of about MB megabytes (default 50: worksheets of
compressible XML and incompressible media), then times `kelmo edit FILE -o
OUT` (open, parse the kept parts, re-deflate every other entry, write)
against its floor, a Python zipfile copy that reads each entry and writes it
again with its own compression. Each runs in a process of its own; peak RSS
is the child's maximum resident size. With a protected package (PASSWORD and
PROTECTED given in the environment) it also times kelmo's open plus
re-encrypting save against msoffcrypto-tool decrypting the same file."""

import os, random, resource, subprocess, sys, tempfile, time, zipfile

kelmo = sys.argv[1]
megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 50
tmp = tempfile.mkdtemp(prefix="kelmo-bench-")
source = os.path.join(tmp, "big.xlsx")

TYPES = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/><Default Extension="bin" ContentType="application/octet-stream"/>'
         '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
         '</Types>')
RELS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
        '</Relationships>')
WORKBOOK = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheets/></workbook>')

random.seed(7)
with zipfile.ZipFile(source, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", TYPES)
    z.writestr("_rels/.rels", RELS)
    z.writestr("xl/workbook.xml", WORKBOOK)
    size, n = 0, 0
    while size < megabytes * 1000000:
        n += 1
        rows = "".join('<row r="%d"><c r="A%d"><v>%d</v></c><c r="B%d" t="s"><v>%d</v></c></row>' % (r, r, random.randint(0, 10**9), r, r % 97)
                       for r in range(1, 60001))
        z.writestr("xl/worksheets/sheet%d.xml" % n, '<worksheet><sheetData>%s</sheetData></worksheet>' % rows)
        z.writestr("xl/media/image%d.bin" % n, os.urandom(4000000), zipfile.ZIP_STORED)
        size = os.path.getsize(source) if n % 2 == 0 else size
    z.close()
print("package: %s, %.1f MB" % (source, os.path.getsize(source) / 1e6))


def child(args, env=None):
    start = time.perf_counter()
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    p = subprocess.run(args, env=env, capture_output=True)
    elapsed = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    if p.returncode != 0:
        sys.exit("%s failed: %s" % (args[0], p.stderr.decode(errors="replace")))
    return elapsed, max(peak, before) / 1024


COPY = r'''
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as zin, zipfile.ZipFile(sys.argv[2], "w") as zout:
    for info in zin.infolist():
        zout.writestr(info, zin.read(info.filename), compress_type=info.compress_type)
'''
runs = 3
ours = min(child([kelmo, "edit", source, "-o", os.path.join(tmp, "out.xlsx")])[0] for _ in range(runs))
floor = min(child([sys.executable, "-c", COPY, source, os.path.join(tmp, "copy.xlsx")])[0] for _ in range(runs))
print("kelmo edit: %.2f s; zipfile copy: %.2f s; ratio %.2f" % (ours, floor, ours / floor))
# Peaks, each alone (RUSAGE_CHILDREN keeps the largest child so far, so the
# smaller one runs first).
print("peak RSS measured with /usr/bin/time -f %M:")
for args in ([sys.executable, "-c", COPY, source, os.path.join(tmp, "copy.xlsx")], [kelmo, "edit", source, "-o", os.path.join(tmp, "out.xlsx")]):
    p = subprocess.run(["/usr/bin/time", "-f", "%M"] + args, capture_output=True)
    print("  %s: %.0f MB" % (os.path.basename(args[0]), int(p.stderr.split()[-1]) / 1024))

protected, password = os.environ.get("PROTECTED"), os.environ.get("PASSWORD")
corpus_file = os.path.join(os.environ.get("KELMO_SHARED_DIR", "../shared"), "corpus", "poi", "poifs", "protected_sha512.xlsx")
if not protected and os.path.exists(corpus_file):
    # A 20 MB package under the corpus file's Agile parameters (SHA-512,
    # AES-256, 100,000 spins), put there by kelmo encrypt.
    small = os.path.join(tmp, "small.xlsx")
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(small, "w", zipfile.ZIP_DEFLATED) as zout:
        for info in zin.infolist():
            if os.path.getsize(small) > 20000000:
                break
            zout.writestr(info, zin.read(info.filename), compress_type=info.compress_type)
    protected, password = os.path.join(tmp, "protected.xlsx"), "this is a test"
    child([kelmo, "encrypt", corpus_file, small, protected], dict(os.environ, KELMO_PASSWORD=password))
    print("protected package: %.1f MB" % (os.path.getsize(protected) / 1e6))
if protected and password:
    env = dict(os.environ, KELMO_PASSWORD=password)
    DECRYPT = ("import io, sys, msoffcrypto\n"
               "f = msoffcrypto.OfficeFile(open(sys.argv[1], 'rb')); f.load_key(password=sys.argv[2]); f.decrypt(io.BytesIO())\n")
    edit = min(child([kelmo, "edit", protected, "-o", os.path.join(tmp, "enc.out")], env)[0] for _ in range(runs))
    plain = os.path.join(tmp, "plain")
    decrypt = min(child([kelmo, "decrypt", protected, plain], env)[0] for _ in range(runs))
    peer = min(child([sys.executable, "-c", DECRYPT, protected, password])[0] for _ in range(runs))
    print("protected: kelmo open alone (decrypt) %.2f s, open + re-encrypting save %.2f s; msoffcrypto-tool decrypt %.2f s; ratios %.2f / %.2f"
          % (decrypt, edit, peer, decrypt / peer, edit / peer))
