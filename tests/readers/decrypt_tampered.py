# kelmo-check
"""kelmo decrypt refuses a protected package altered after it was encrypted,
with status 4, one line naming the fault, and no output file:
- Agile: a byte flipped in the middle of the encrypted stream, a byte
  flipped in its last block, the stored size one block short (each
  breaks the integrity HMAC), the stored size cut by more than a segment;
- Standard: the stored size cut by more than a segment, the stored size 0;
- a spinCount that is not plain decimal digits ("-10000", "1e9000",
  "0x1000"): a malformed description, never a wrong password.
Each untouched copy must decrypt to exactly what msoffcrypto-tool gives
(so the failures come from the tampering), and msoffcrypto-tool's own
integrity check must refuse the Agile ones too.
The copies are altered in place with olefile (same stream sizes)."""
import kelmo_check as kc
kc.need_modules("msoffcrypto", "olefile")
import io, os, shutil, struct, subprocess, sys, tempfile
import msoffcrypto
import olefile

kelmo = kc.kelmo()
corpus = kc.corpus()
tmp = kc.scratch_dir()
failures = []
DAMAGED = b"the package is damaged or has been altered"
MALFORMED = b"unreadable encryption information"

def stream(path, name):
    ole = olefile.OleFileIO(path)
    try:
        return ole.openstream(name).read()
    finally:
        ole.close()

def altered(source, name, change, label):
    copy = os.path.join(tmp, label)
    shutil.copyfile(source, copy)
    data = change(bytearray(stream(source, name)))
    ole = olefile.OleFileIO(copy, write_mode=True)
    ole.write_stream(name, bytes(data))
    ole.close()
    return copy

def flip(at):
    def change(data):
        data[at(data)] ^= 0x01
        return data
    return change

def size(new_size):
    def change(data):
        data[0:8] = struct.pack("<Q", new_size(struct.unpack("<Q", data[0:8])[0]))
        return data
    return change

def spin(text):
    def change(data):
        old = b'spinCount="100000"'
        assert old in data and len(text) == 6
        return bytearray(bytes(data).replace(old, b'spinCount="' + text + b'"', 1))
    return change

def decrypt(path, password):
    out = os.path.join(tmp, "out")
    if os.path.exists(out):
        os.remove(out)
    env = dict(os.environ, KELMO_PASSWORD=password)
    p = subprocess.run([kelmo, "decrypt", path, out], env=env, stdin=subprocess.DEVNULL, capture_output=True)
    data = open(out, "rb").read() if os.path.exists(out) else None
    return p.returncode, (p.stdout + p.stderr).replace(path.encode(), b"FILE"), data

def reference(path, password, verify_integrity=False):
    office = msoffcrypto.OfficeFile(open(path, "rb"))
    office.load_key(password=password)
    plain = io.BytesIO()
    office.decrypt(plain, verify_integrity=verify_integrity)
    return plain.getvalue()

agile = [("poi/poifs/protected_agile.docx", "VelvetSweatshop"),
         ("generated/gen-enc-agile-officecrypto.docx", "secret")]
standard = [("poi/spreadsheet/protected_passtika.xlsx", "tika"),
            ("generated/gen-enc-standard-lo.docx", "secret")]
cases = []
for path, password in agile:
    cases += [
        (path, password, "EncryptedPackage", flip(lambda d: 8 + (len(d) - 8) // 2), "middle byte", DAMAGED, True),
        (path, password, "EncryptedPackage", flip(lambda d: len(d) - 1), "last block", DAMAGED, True),
        (path, password, "EncryptedPackage", size(lambda s: s - 16), "size one block short", DAMAGED, True),
        (path, password, "EncryptedPackage", size(lambda s: s - 4096 - 32), "size cut by a segment", DAMAGED, False),
    ] + [(path, password, "EncryptionInfo", spin(t), "spinCount " + t.decode(), MALFORMED, False)
         for t in (b"-10000", b"1e9000", b"0x1000")]
for path, password in standard:
    cases += [
        (path, password, "EncryptedPackage", size(lambda s: s - 4096 - 32), "size cut by a segment", DAMAGED, False),
        (path, password, "EncryptedPackage", size(lambda s: 0), "size 0", DAMAGED, False),
    ]

checked = 0
controls = set()
for number, (path, password, name, change, what, expected, integrity) in enumerate(cases):
    source = os.path.join(corpus, path)
    label = "%s: %s" % (path, what)
    if path not in controls:
        controls.add(path)
        status, message, data = decrypt(source, password)
        if status != 0 or data != reference(source, password):
            failures.append("%s: the untouched file gives status %d" % (path, status))
    copy = altered(source, name, change, "case%d%s" % (number, os.path.splitext(path)[1]))
    status, message, data = decrypt(copy, password)
    lines = message.strip().splitlines()
    if status != 4 or len(lines) != 1 or expected not in lines[0] or data is not None:
        failures.append("%s: status %d, %s, %s" % (label, status, message.decode(errors="replace").strip(),
                                                   "no output" if data is None else "an output file"))
    if integrity:
        try:
            reference(copy, password, verify_integrity=True)
            failures.append("%s: msoffcrypto-tool's integrity check passes it" % label)
        except Exception:
            pass
    checked += 1

for line in failures:
    print("FAIL " + line)
if checked != len(cases):
    print("FAIL %d of %d altered files checked" % (checked, len(cases)))
    failures.append("not every altered file checked")
kc.compared(checked, "altered files", len(failures))
