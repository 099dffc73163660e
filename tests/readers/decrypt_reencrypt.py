# kelmo-check
"""kelmo encrypt puts another package into each protected DOCX, XLSX and
PPTX of the corpus; msoffcrypto-tool must then verify the password,
decrypt exactly that package and, for Agile encryption, verify the new
integrity values (HMAC). msoffcrypto-tool 5.0 fails its own password and
integrity checks on some files made by Office (SHA-1 descriptors); those
checks are asked of it only where it passes them on the original, and the
integrity values of every Agile file are also checked here with the
package key msoffcrypto-tool derives (keyData's hash, salt and block keys;
the same check must pass on every original). Each save draws new salts
and a new package key: two saves and the original share none."""

import kelmo_check as kc
kc.need_modules('msoffcrypto')
import base64, hashlib, hmac, io, os, sys, tempfile
import xml.etree.ElementTree as ET
import msoffcrypto
import olefile
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

def msoffcrypto_open(path, password, verify_password, verify_integrity):
    office = msoffcrypto.OfficeFile(open(path, "rb"))
    office.load_key(password=password, verify_password=verify_password)
    plain = io.BytesIO()
    office.decrypt(plain, verify_integrity=verify_integrity)
    return plain.getvalue(), office

def passes(path, password, verify_password, verify_integrity):
    try:
        msoffcrypto_open(path, password, verify_password, verify_integrity)
        return True
    except Exception:
        return False

def integrity_holds(path, secret_key):
    ole = olefile.OleFileIO(path)
    info = ole.openstream("EncryptionInfo").read()
    ns = {"e": "http://schemas.microsoft.com/office/2006/encryption"}
    root = ET.fromstring(info[8:])
    key_data, integrity = root.find("e:keyData", ns), root.find("e:dataIntegrity", ns)
    digest = {"SHA1": hashlib.sha1, "SHA512": hashlib.sha512}[key_data.get("hashAlgorithm")]
    salt, size = base64.b64decode(key_data.get("saltValue")), int(key_data.get("hashSize"))
    def decrypt(text, block_key):
        iv = digest(salt + bytes.fromhex(block_key)).digest()[:16]
        d = Cipher(algorithms.AES(secret_key), modes.CBC(iv)).decryptor()
        return (d.update(base64.b64decode(text)) + d.finalize())[:size]
    mac_key = decrypt(integrity.get("encryptedHmacKey"), "5fb2ad010cb9e1f6")
    mac = decrypt(integrity.get("encryptedHmacValue"), "a0677f02b22c8433")
    return hmac.new(mac_key, ole.openstream("EncryptedPackage").read(), digest).digest() == mac

def salts_of(path):
    """The salts of a description: keyData's and the password key encryptor's
    (Agile), or the verifier's (Standard)."""
    info = olefile.OleFileIO(path).openstream("EncryptionInfo").read()
    if info[:4] == b"\x04\x00\x04\x00":
        root = ET.fromstring(info[8:])
        ns = {"e": "http://schemas.microsoft.com/office/2006/encryption",
              "p": "http://schemas.microsoft.com/office/2006/keyEncryptor/password"}
        return (root.find("e:keyData", ns).get("saltValue"),
                root.find("e:keyEncryptors/e:keyEncryptor/p:encryptedKey", ns).get("saltValue"))
    header_size = int.from_bytes(info[8:12], "little")
    verifier = info[12 + header_size:]
    return (verifier[4:4 + int.from_bytes(verifier[:4], "little")].hex(),)


kelmo = kc.kelmo()
corpus = kc.corpus()
tmp = tempfile.mkdtemp(prefix="kelmo-encrypt-")
# A package other than the one inside, of an odd length (not a whole
# number of blocks or segments).
package = open(os.path.join(corpus, "generated", "gen-docx-pydocx-sections.docx"), "rb").read()
package_path = os.path.join(tmp, "package")
with open(package_path, "wb") as f:
    f.write(package)

failures = []
checked = 0
rows = kc.rows(corpus)
# Every kelmo run goes through one batch; each names its password in a file.
session = kc.Session(kelmo)
passwords = {}


def encrypt(path, password, out):
    if password not in passwords:
        passwords[password] = kc.password_file(tmp, password)
    return session.run("encrypt", "--password-file", passwords[password], path, package_path, out)


for row in rows:
    if row["encrypted"] != "yes" or row["scheme"] not in ("Agile", "Standard") or not row["password"] or "fuzzed" in row["notes"]:
        continue
    path = os.path.join(corpus, row["path"])
    out = os.path.join(tmp, "out")
    p = encrypt(path, row["password"], out)
    if p.returncode != 0:
        print("note: kelmo encrypt %s: status %d (%s)" % (row["path"], p.returncode, (p.stdout + p.stderr).decode(errors="replace").strip()))
        if p.returncode not in (4,):
            failures.append("%s: status %d" % (row["path"], p.returncode))
        continue
    agile = row["scheme"] == "Agile"
    if not passes(path, row["password"], False, False):
        print("note: msoffcrypto-tool cannot decrypt the original %s" % row["path"])
    else:
        verify_password = passes(path, row["password"], True, False)
        verify_integrity = agile and passes(path, row["password"], False, True)
        try:
            plain, office = msoffcrypto_open(out, row["password"], verify_password, verify_integrity)
            if plain != package:
                failures.append("%s: msoffcrypto-tool decrypts other bytes" % row["path"])
            _, original = msoffcrypto_open(path, row["password"], False, False)
            if agile and not integrity_holds(path, original.secret_key):
                failures.append("%s: the integrity check fails on the original" % row["path"])
            if agile and not integrity_holds(out, office.secret_key):
                failures.append("%s: integrity values do not hold" % row["path"])
            # Each save has its own secrets: salts and package key.
            if office.secret_key == original.secret_key:
                failures.append("%s: the package key of the original is reused" % row["path"])
            again = out + "-again"
            again_run = encrypt(path, row["password"], again)
            if again_run.returncode != 0:
                raise RuntimeError("kelmo encrypt again: status %d" % again_run.returncode)
            salts = [salts_of(p) for p in (path, out, again)]
            if len(set(salts)) != 3:
                failures.append("%s: salts repeat across saves: %s" % (row["path"], salts))
        except Exception as e:
            failures.append("%s: msoffcrypto-tool refuses it: %s" % (row["path"], e))
    # With another password the file is left alone.
    wrong = encrypt(path, row["password"] + "x", out + "-wrong")
    if wrong.returncode != 5 or os.path.exists(out + "-wrong"):
        failures.append("%s: another password gave status %d" % (row["path"], wrong.returncode))
    checked += 1

session.close()
for line in failures:
    print("FAIL " + line)
print("%d protected packages re-encrypted, %d failures" % (checked, len(failures)))
sys.exit(1 if failures or checked < 10 else 0)
