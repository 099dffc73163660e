# kelmo-check
"""An empty password file gives a password, the empty one, and every verb
that opens a protected file takes it alike, as decrypt does.

For the corpus's protected DOCX, XLSX and PPTX files every verb (decrypt,
edit, text, dump, convert) answers it "wrong password" (status 5, one
line); no password at all stays "password required" (status 3).

A DOCX package put here under the empty password (Standard encryption,
AES-128 with SHA-1, its key made by msoffcrypto-tool's own derivation,
which also decrypts the file built, as a check of the builder) opens with
an empty password file in every verb: decrypt gives the package, text its
text, and edit saves it encrypted again under the same empty password."""
import kelmo_check as kc
kc.need_modules('msoffcrypto', 'cryptography')
import hashlib
import io
import os
import struct
import zipfile

import msoffcrypto
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from msoffcrypto.method.ecma376_standard import ECMA376Standard

import cfb_build

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
TEXT = "Under the empty password"
AES128, SHA1, PROVIDER = 0x660E, 0x8004, 0x18


def plain_package():
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.wordprocessingml.document.main+xml"/></Types>')
        z.writestr("_rels/.rels",
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                   'relationships/officeDocument" Target="word/document.xml"/></Relationships>')
        z.writestr("word/document.xml", '<w:document xmlns:w="%s"><w:body><w:p><w:r><w:t>%s</w:t></w:r></w:p>'
                   '</w:body></w:document>' % (W, TEXT))
    return buffer.getvalue()


def ecb(key, data):
    encryptor = Cipher(algorithms.AES(key), modes.ECB()).encryptor()
    return encryptor.update(data) + encryptor.finalize()


def under_empty_password(package):
    """The package in a compound file, Standard-encrypted under ""."""
    salt = hashlib.sha256(b"kelmo salt").digest()[:16]
    key = ECMA376Standard.makekey_from_password("", AES128, SHA1, PROVIDER, 128, 16, salt)
    verifier = hashlib.sha256(b"kelmo verifier").digest()[:16]
    verifier_hash = hashlib.sha1(verifier).digest().ljust(32, b"\0")
    csp = "Microsoft Enhanced RSA and AES Cryptographic Provider\0".encode("utf-16-le")
    header = struct.pack("<8I", 0x24, 0, AES128, SHA1, 128, PROVIDER, 0, 0) + csp
    info = (struct.pack("<HHII", 4, 2, 0x24, len(header)) + header + struct.pack("<I", 16) + salt
            + ecb(key, verifier) + struct.pack("<I", 20) + ecb(key, verifier_hash))
    padded = package + b"\0" * (-len(package) % 16)
    encrypted = struct.pack("<Q", len(package)) + ecb(key, padded)
    return cfb_build.build_cfb([("EncryptionInfo", info), ("EncryptedPackage", encrypted)]), key


def main():
    corpus = kc.corpus()
    faults = kc.Faults()
    picked = {}
    for row in kc.rows(corpus):
        if (row["encrypted"] == "yes" and row["password"] and row["scheme"] in ("Agile", "Standard")
                and "fuzz" not in row["notes"] and row["format"] in ("docx", "xlsx", "pptx")):
            picked.setdefault((row["format"], row["scheme"]), kc.file_path(corpus, row))
    with kc.scratch() as work:
        empty = os.path.join(work, "empty-password")
        open(empty, "wb").close()
        other = kc.password_file(work, "x")
        package = plain_package()
        built, key = under_empty_password(package)
        mine = os.path.join(work, "empty-password.docx")
        with open(mine, "wb") as f:
            f.write(built)
        # The builder is checked by the other tool, given the key.
        office = msoffcrypto.OfficeFile(io.BytesIO(built))
        office.load_key(secret_key=key)
        check = io.BytesIO()
        office.decrypt(check)
        faults.check(check.getvalue()[:len(package)] == package, "msoffcrypto-tool does not decrypt the built file")

        jobs, where = [], []

        def add(label, want, args):
            jobs.append(args)
            where.append((label, want))

        for (kind, scheme), path in sorted(picked.items()):
            out = os.path.join(work, "out-%s-%s" % (kind, scheme))
            for given, want in (([], 3), (["--password-file", empty], 5)):
                for verb in (["decrypt"] + given + [path, out], ["edit"] + given + [path, "-o", out],
                             ["text"] + given + [path], ["dump"] + given + [path, "parts"],
                             ["convert"] + given + [path, out + ".csv"]):
                    add("%s %s %s" % (verb[0], kind, scheme), want, verb)
        plain_out = os.path.join(work, "decrypted.docx")
        edited = os.path.join(work, "edited.docx")
        again = os.path.join(work, "edited-decrypted.docx")
        add("decrypt under the empty password", 0, ["decrypt", "--password-file", empty, mine, plain_out])
        add("text under the empty password", 0, ["text", "--password-file", empty, mine])
        add("edit under the empty password", 0,
            ["edit", "--password-file", empty, mine, "-o", edited, "-e", 'insert 0:0 "Still "'])
        add("decrypt of the edit", 0, ["decrypt", "--password-file", empty, edited, again])
        add("text of the edit", 0, ["text", "--password-file", empty, edited])
        add("no password for the empty one", 3, ["text", mine])
        add("another password for the empty one", 5, ["text", "--password-file", other, mine])

        results = kc.batch(kc.kelmo(), jobs)
        shown = {}
        for (label, want), result in zip(where, results):
            err = result.stderr.decode("utf-8", "replace")
            faults.check(result.returncode == want and (want == 0 or len(kc.lines(err)) == 1),
                         "%s: status %d, wanted %d: %r" % (label, result.returncode, want, err))
            shown[label] = result.stdout.decode("utf-8", "replace")
        if os.path.exists(plain_out):
            with open(plain_out, "rb") as f:
                faults.check(f.read() == package, "decrypt does not give the package put under the empty password")
        faults.check(TEXT in shown.get("text under the empty password", ""), "text does not show the document")
        faults.check("Still " + TEXT in shown.get("text of the edit", ""), "the edit is not in the saved file")
        if os.path.exists(again):
            with zipfile.ZipFile(again) as z:
                faults.check(("Still " + TEXT).encode() in z.read("word/document.xml"),
                             "the edit's package does not hold the typed text")
        faults.finish(len(where), "verbs over protected files")


if __name__ == "__main__":
    main()
