# kelmo-check
"""kelmo decrypt on the protected DOC and XLS files of the corpus (RC4 and
RC4 CryptoAPI): the password the corpus names is accepted exactly where
msoffcrypto-tool's password check accepts it (the file is then written
plain, status 0), except an RC4 CryptoAPI workbook, which is refused with
any password (status 4, naming the scheme); a wrong password gives 5,
none 3, and neither writes anything (a workbook protected with the
default password opens with it, whatever is given, status 0); files whose password is
unknown refuse the default one."""

import kelmo_check as kc
kc.need_modules('msoffcrypto')
import os, subprocess, sys, tempfile
import msoffcrypto

kelmo = kc.kelmo()
corpus = kc.corpus()
out = os.path.join(tempfile.mkdtemp(prefix="kelmo-binary-"), "out")

def run(path, password):
    env = dict(os.environ)
    env.pop("KELMO_PASSWORD", None)
    if password is not None:
        env["KELMO_PASSWORD"] = password
    p = subprocess.run([kelmo, "decrypt", path, out], env=env, stdin=subprocess.DEVNULL, capture_output=True)
    return p.returncode, (p.stdout + p.stderr).decode(errors="replace").replace(path, "FILE")

failures, checked = [], 0
for row in kc.rows(corpus):
    if row["encrypted"] != "yes" or row["format"] not in ("doc", "xls") or row["scheme"] not in ("RC4", "RC4 CryptoAPI") or "fuzzed" in row["notes"]:
        continue
    path = os.path.join(corpus, row["path"])
    password = row["password"] or "VelvetSweatshop"
    try:
        office = msoffcrypto.OfficeFile(open(path, "rb"))
        office.load_key(password=password)  # checks the password of binary formats
        theirs = True
    except Exception:
        theirs = False
    if os.path.exists(out):
        os.remove(out)
    status, message = run(path, password)
    refused = row["format"] == "xls" and row["scheme"] == "RC4 CryptoAPI"
    ours = status == 0 and os.path.exists(out)
    if os.path.exists(out):
        os.remove(out)
    if refused:
        if status != 4 or "RC4 CryptoAPI" not in message:
            failures.append("%s: status %d (%s), expected 4 naming RC4 CryptoAPI" % (row["path"], status, message.strip()))
    elif ours != theirs or (not ours and status != 5):
        failures.append("%s: ours %s (status %d: %s), msoffcrypto-tool %s" % (row["path"], ours, status, message.strip(), theirs))
    if password in message.replace("password", ""):
        failures.append("%s: the password appears in the output" % row["path"])
    # A workbook the default password opens is never asked for one, as a
    # protected package's is not.
    default = row["format"] == "xls" and password == "VelvetSweatshop" and theirs
    wrong = 0 if default else 4 if refused else 5
    if run(path, password + "x")[0] != wrong:
        failures.append("%s: a wrong password is not status %d" % (row["path"], wrong))
    if run(path, None)[0] != (0 if default else 3):
        failures.append("%s: no password is not status %d" % (row["path"], 0 if default else 3))
    if default and os.path.exists(out):
        os.remove(out)
    if os.path.exists(out):
        failures.append("%s: something was written" % row["path"])
    checked += 1

for line in failures:
    print("FAIL " + line)
print("%d protected DOC and XLS files checked, %d failures" % (checked, len(failures)))
sys.exit(1 if failures or checked < 5 else 0)
