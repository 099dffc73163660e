# kelmo-check
"""kelmo decrypt FILE.ppt OUT on the corpus's protected decks (RC4
CryptoAPI) against msoffcrypto-tool's verdicts: with the manifest's password
msoffcrypto-tool decrypts the deck and kelmo writes OUT (status 0), whose
"PowerPoint Document" equals msoffcrypto-tool's decryption wherever that one
holds a record of OUT's; with a wrong one both refuse (kelmo status 5, OUT
untouched); with none kelmo asks (status 3); a plain deck is not encrypted
(status 6). A deck msoffcrypto-tool refuses (KeySize 0) must open with its
password in kelmo dump records. One kelmo batch runs every job."""

import kelmo_check as kc
kc.need_modules("msoffcrypto")
import io
import os
import struct

import msoffcrypto
import olefile

from ppt_walk import walk

kelmo = kc.kelmo()
corpus = kc.corpus()
scratch = kc.scratch_dir("kelmo-ppt-decrypt-")


def verdict(path, password, out=None):
    """True, False (wrong password) or None (msoffcrypto-tool cannot read
    the deck); out, when given, receives its decryption."""
    try:
        with open(path, "rb") as f:
            office = msoffcrypto.OfficeFile(f)
            office.load_key(password=password)
            office.decrypt(out if out is not None else io.BytesIO())
        return True
    except msoffcrypto.exceptions.InvalidKeyError:
        return False
    except Exception:
        return None


protected = [r for r in kc.rows(corpus) if r["format"] == "ppt" and r["scheme"] == "RC4 CryptoAPI"]
plain = next(r for r in kc.rows(corpus) if r["format"] == "ppt" and r["encrypted"] != "yes")
cases, jobs = [], []
for r in protected:
    path = kc.file_path(corpus, r)
    for password in (r["password"], r["password"] + "x", None):
        out = os.path.join(scratch, "%s-%s.ppt" % (os.path.basename(path), "none" if password is None else len(password)))
        job = ["decrypt", path, out]
        if password is not None:
            job[1:1] = ["--password-file", kc.password_file(scratch, password)]
        cases.append((r, password))
        jobs.append(job)
    cases.append((r, "dump"))
    jobs.append(["dump", "--password-file", kc.password_file(scratch, r["password"]), path, "records"])
cases.append((plain, None))
jobs.append(["decrypt", kc.file_path(corpus, plain), os.path.join(scratch, "plain.ppt")])

faults = kc.Faults()
compared = 0
for (r, password), job, result in zip(cases, jobs, kc.batch(kelmo, jobs)):
    rel, path = r["path"], kc.file_path(corpus, r)
    err = kc.lines(result.stderr)
    out = job[-1] if job[0] == "decrypt" else None
    written = out is not None and os.path.exists(out)
    faults.check(not written or (password == r["password"] and result.returncode == 0),
                 "%s: OUT was written (status %d)" % (rel, result.returncode))
    if r["encrypted"] != "yes":
        faults.check(result.returncode == 6, "%s: a plain deck is not encrypted: %d %s" % (rel, result.returncode, err))
        continue
    if password == "dump":
        faults.check(result.returncode == 0 and b"CryptSession10Container" in result.stdout,
                     "%s: opens with its password: %d %s" % (rel, result.returncode, err))
        continue
    if password is None:
        faults.check(result.returncode == 3, "%s: no password: status 3, got %d %s" % (rel, result.returncode, err))
        continue
    decrypted = io.BytesIO()
    theirs = verdict(path, password, decrypted)
    ours = {0: True, 5: False}.get(result.returncode)
    if ours and not written:
        ours = None
    if ours and theirs:
        # msoffcrypto-tool decrypts the stream in place (its first directory
        # entry only): each record it decrypted, at FILE's offset, is kelmo's
        # record of that persist id; the document container at least.
        mine, original = {}, {}
        walk(out, "", mine)
        walk(path, password, original)
        theirs_doc = olefile.OleFileIO(io.BytesIO(decrypted.getvalue())).openstream("PowerPoint Document").read()

        def record(document, offset):
            return document[offset:offset + 8 + struct.unpack_from("<I", document, offset + 4)[0]]
        same = {persist for persist, offset in original["directory"].items() if persist in mine["directory"]
                and record(mine["document"], mine["directory"][persist]) == theirs_doc[
                    offset:offset + len(record(mine["document"], mine["directory"][persist]))]}
        document_id = original["edits"][-1][1][6]
        faults.check(document_id in same, "%s: kelmo's document container is not msoffcrypto-tool's" % rel)
        print("%s: %d of %d persist objects equal msoffcrypto-tool's decryption" % (
            rel, len(same), len(mine["directory"])))
    if theirs is None:
        print("msoffcrypto-tool cannot read %s; kelmo says %s" % (rel, err))
        continue
    faults.check(ours == theirs, "%s with %s password: msoffcrypto-tool %s, kelmo %d %s" % (
        rel, "the right" if password == r["password"] else "a wrong", theirs, result.returncode, err))
    compared += 1
faults.finish(compared, "password verdicts")
