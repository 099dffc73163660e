# kelmo-check
"""kelmo decrypt on the protected DOC and XLS files of the corpus (RC4 and
RC4 CryptoAPI): the password the corpus names is accepted exactly where
msoffcrypto-tool's password check accepts it (a DOC file is then written
plain, status 0; an XLS file gives status 4 and "password correct":
writing it is the XLS reader's task); a wrong password gives 5, none 3,
and neither writes anything; files whose password is unknown refuse the
default one."""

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
    if row["format"] == "doc":
        ours = status == 0 and os.path.exists(out)
        if os.path.exists(out):
            os.remove(out)
    else:
        ours = status == 4 and "password correct" in message
    if ours != theirs or (not ours and status != 5):
        failures.append("%s: ours %s (status %d: %s), msoffcrypto-tool %s" % (row["path"], ours, status, message.strip(), theirs))
    if password in message.replace("password", ""):
        failures.append("%s: the password appears in the output" % row["path"])
    if run(path, password + "x")[0] != 5:
        failures.append("%s: a wrong password is not status 5" % row["path"])
    if run(path, None)[0] != 3:
        failures.append("%s: no password is not status 3" % row["path"])
    if os.path.exists(out):
        failures.append("%s: something was written" % row["path"])
    checked += 1

for line in failures:
    print("FAIL " + line)
print("%d protected DOC and XLS files checked, %d failures" % (checked, len(failures)))
sys.exit(1 if failures or checked < 5 else 0)
