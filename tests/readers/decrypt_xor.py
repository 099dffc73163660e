# kelmo-check
"""kelmo decrypt on XOR-obfuscated workbooks: a compound file whose Workbook
stream holds BOF and a FILEPASS record of the XOR type (and its BIFF5 form
in a "Book" stream) says the file is protected in a way this build does
not read (status 4), never that it is not encrypted (status 6); the same
workbook without FILEPASS is not encrypted. The fixtures are built here by
an independent writer and read back by olefile first. The corpus' XOR
files, when present, must give status 4 too."""
import kelmo_check as kc
kc.need_modules("olefile")
import csv, os, struct, subprocess, sys, tempfile
import olefile
from cfb_build import biff_record, build_cfb, workbook, xor_filepass

kelmo = kc.kelmo()
tmp = kc.scratch_dir()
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

checked = len(fixtures)
corpus = kc.corpus_dir()
if kc.available(corpus):
    for row in kc.rows(corpus):
        if row["scheme"] != "XOR obfuscation":
            continue
        checked += 1
        got, message = decrypt(kc.file_path(corpus, row))
        if got != 4 or "XOR obfuscation" not in message:
            failures.append("%s: status %d (%s)" % (row["path"], got, message))

for line in failures:
    print("FAIL " + line)
kc.compared(checked, "XOR fixtures and files", len(failures))
