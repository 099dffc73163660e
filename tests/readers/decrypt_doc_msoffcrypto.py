# kelmo-check
"""kelmo decrypt of the protected DOC files of the corpus whose password is
known (RC4 and RC4 CryptoAPI): every stream of OUT equals the one of
msoffcrypto-tool's decryption (read with olefile), except the table
stream's first lKey bytes, its encryption header, which OUT keeps as
stored; OUT's FIB says fEncrypted 0 and lKey 0, and kelmo reads OUT's main
story as it reads the protected file's."""

import kelmo_check as kc
kc.need_modules("msoffcrypto", "olefile")
import os
import struct
import subprocess
import sys

import olefile

kelmo = kc.kelmo()
corpus = kc.corpus()
work = kc.scratch_dir("kelmo-decrypt-doc-")
failures, checked = [], 0


def glyphs(path, password=None):
    env = {"KELMO_PASSWORD": password} if password is not None else {}
    r = kc.run(kelmo, "dump", path, "glyphs", env=env)
    return r.returncode, r.stdout.decode("utf-8", "replace")


for row in kc.rows(corpus):
    if row["format"] != "doc" or row["encrypted"] != "yes" or not row["password"]:
        continue
    path = kc.file_path(corpus, row)
    ours = os.path.join(work, "ours-%d.doc" % checked)
    theirs = os.path.join(work, "theirs-%d.doc" % checked)
    r = kc.run(kelmo, "decrypt", path, ours, env={"KELMO_PASSWORD": row["password"]})
    if r.returncode != 0:
        failures.append("%s: decrypt status %d: %s" % (row["path"], r.returncode, r.stderr.decode().strip()))
        continue
    subprocess.run(["/usr/bin/python3", "-m", "msoffcrypto", "-p", row["password"], path, theirs], check=True,
                   capture_output=True)
    source = olefile.OleFileIO(path)
    lkey = struct.unpack_from("<i", source.openstream("WordDocument").read(), 14)[0]
    table = "1Table" if struct.unpack_from("<H", source.openstream("WordDocument").read(), 10)[0] & 0x200 else "0Table"
    a, b = olefile.OleFileIO(ours), olefile.OleFileIO(theirs)
    names_a = sorted("/".join(s) for s in a.listdir())
    names_b = sorted("/".join(s) for s in b.listdir())
    if names_a != names_b:
        failures.append("%s: streams %s, msoffcrypto-tool's %s" % (row["path"], names_a, names_b))
    for name in names_b:
        if name not in names_a:
            continue
        x, y = a.openstream(name).read(), b.openstream(name).read()
        if name == table:
            x, y = x[lkey:], y[lkey:]
        if x != y:
            at = next((i for i in range(min(len(x), len(y))) if x[i] != y[i]), min(len(x), len(y)))
            failures.append("%s: stream %s differs at byte %d" % (row["path"], name, at + (lkey if name == table else 0)))
    word = a.openstream("WordDocument").read()
    flags, key = struct.unpack_from("<H", word, 10)[0], struct.unpack_from("<i", word, 14)[0]
    if flags & 0x100 or key:
        failures.append("%s: OUT still says fEncrypted %d, lKey %d" % (row["path"], bool(flags & 0x100), key))
    status_plain, plain = glyphs(ours)
    status_protected, protected = glyphs(path, row["password"])
    if status_plain or status_protected or plain != protected:
        failures.append("%s: OUT's glyphs differ from the protected file's" % row["path"])
    checked += 1

for line in failures:
    print("FAIL " + line)
kc.compared(checked, "protected DOC files", len(failures))
