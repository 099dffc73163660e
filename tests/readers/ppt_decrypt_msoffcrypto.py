# kelmo-check
"""kelmo decrypt FILE.ppt OUT on the corpus's protected decks (RC4
CryptoAPI) against msoffcrypto-tool's verdicts: with the manifest's password
msoffcrypto-tool decrypts the deck and kelmo finds the password correct
(status 4, as decrypted PPT files are not written yet, OUT untouched); with
a wrong one both refuse (kelmo status 5); with none kelmo asks (status 3);
a plain deck is not encrypted (status 6). A deck msoffcrypto-tool refuses
(KeySize 0) must open with its password in kelmo dump records. One kelmo
batch runs every job."""

import kelmo_check as kc
kc.need_modules("msoffcrypto")
import io
import os

import msoffcrypto

kelmo = kc.kelmo()
corpus = kc.corpus()
scratch = kc.scratch_dir("kelmo-ppt-decrypt-")


def verdict(path, password):
    """True, False (wrong password) or None (msoffcrypto-tool cannot read
    the deck)."""
    try:
        with open(path, "rb") as f:
            office = msoffcrypto.OfficeFile(f)
            office.load_key(password=password)
            office.decrypt(io.BytesIO())
        return True
    except msoffcrypto.exceptions.InvalidKeyError:
        return False
    except Exception:
        return None


protected = [r for r in kc.rows(corpus) if r["format"] == "ppt" and r["scheme"] == "RC4 CryptoAPI"]
plain = next(r for r in kc.rows(corpus) if r["format"] == "ppt" and r["encrypted"] != "yes")
out = os.path.join(scratch, "out.ppt")
cases, jobs = [], []
for r in protected:
    path = kc.file_path(corpus, r)
    for password in (r["password"], r["password"] + "x", None):
        job = ["decrypt", path, out]
        if password is not None:
            job[1:1] = ["--password-file", kc.password_file(scratch, password)]
        cases.append((r, password))
        jobs.append(job)
    cases.append((r, "dump"))
    jobs.append(["dump", "--password-file", kc.password_file(scratch, r["password"]), path, "records"])
cases.append((plain, None))
jobs.append(["decrypt", kc.file_path(corpus, plain), out])

faults = kc.Faults()
compared = 0
for (r, password), result in zip(cases, kc.batch(kelmo, jobs)):
    rel, path = r["path"], kc.file_path(corpus, r)
    err = kc.lines(result.stderr)
    faults.check(not os.path.exists(out), "%s: OUT was written" % rel)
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
    theirs = verdict(path, password)
    ours = {4: True, 5: False}.get(result.returncode)
    if result.returncode == 4 and not any("password correct" in line for line in err):
        ours = None
    if theirs is None:
        print("msoffcrypto-tool cannot read %s; kelmo says %s" % (rel, err))
        continue
    faults.check(ours == theirs, "%s with %s password: msoffcrypto-tool %s, kelmo %d %s" % (
        rel, "the right" if password == r["password"] else "a wrong", theirs, result.returncode, err))
    compared += 1
faults.finish(compared, "password verdicts")
