#!/bin/sh
# kelmo decrypt on XOR-obfuscated workbooks: a compound file whose Workbook
# stream holds BOF and a FILEPASS record of the XOR type (and its BIFF5 form
# in a "Book" stream) says the file is protected in a way this build does
# not read (status 4), never that it is not encrypted (status 6); the same
# workbook without FILEPASS is not encrypted. The fixtures are built here by
# an independent writer and read back by olefile first. The corpus' XOR
# files, when present, must give status 4 too.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import olefile" 2>/dev/null || { echo "skipped: python3-olefile is missing"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
: "${KELMO_TEST_SOURCE_DIR:?KELMO_TEST_SOURCE_DIR must name the tests folder}"
exec "$PY" - <<'PYTHON'
import csv, os, struct, subprocess, sys, tempfile
import olefile
sys.path.insert(0, os.path.join(os.environ["KELMO_TEST_SOURCE_DIR"], "readers"))
from cfb_build import biff_record, build_cfb, workbook, xor_filepass

kelmo = os.environ["KELMO"]
tmp = tempfile.mkdtemp(prefix="kelmo-xor-")
out = os.path.join(tmp, "out")
failures = []

def decrypt(path):
    env = dict(os.environ, KELMO_PASSWORD="VelvetSweatshop")
    p = subprocess.run([kelmo, "decrypt", path, out], env=env, stdin=subprocess.DEVNULL, capture_output=True)
    return p.returncode, p.stderr.decode(errors="replace").strip()

fixtures = {
    "xor.xls": ("Workbook", workbook(0x0600, [xor_filepass()]), 4, "XOR obfuscation"),
    "xor-biff5.xls": ("Book", workbook(0x0500, [biff_record(0x002F, struct.pack("<HH", 0x1234, 0x5678))]), 4,
                      "XOR obfuscation"),
    "plain.xls": ("Workbook", workbook(0x0600, [biff_record(0x0042, struct.pack("<H", 1252))]), 6,
                  "not encrypted"),
}
for name, (stream, data, status, words) in fixtures.items():
    path = os.path.join(tmp, name)
    with open(path, "wb") as f:
        f.write(build_cfb([(stream, data)]))
    ole = olefile.OleFileIO(path)
    if ole.openstream(stream).read() != data:
        failures.append("%s: the fixture does not read back" % name)
        continue
    got, message = decrypt(path)
    if got != status or words not in message or len(message.splitlines()) != 1:
        failures.append("%s: status %d (%s), expected %d with \"%s\"" % (name, got, message, status, words))
    if os.path.exists(out):
        failures.append("%s: something was written" % name)

corpus = os.path.join(os.environ.get("KELMO_SHARED_DIR", ""), "corpus")
if os.path.isfile(os.path.join(corpus, "MANIFEST.tsv")):
    for row in csv.DictReader(open(os.path.join(corpus, "MANIFEST.tsv"), encoding="utf-8"), delimiter="\t"):
        if row["scheme"] != "XOR obfuscation":
            continue
        got, message = decrypt(os.path.join(corpus, row["path"]))
        if got != 4 or "XOR obfuscation" not in message:
            failures.append("%s: status %d (%s)" % (row["path"], got, message))

for line in failures:
    print("FAIL " + line)
print("%d XOR checks failed" % len(failures))
sys.exit(1 if failures else 0)
PYTHON
