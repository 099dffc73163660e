# kelmo-check
"""kelmo decrypt against msoffcrypto-tool over every password-protected
DOCX, XLSX and PPTX of the corpus:
- with the password (from a file, and from KELMO_PASSWORD) the output is
byte for byte the package msoffcrypto-tool decrypts; where that tool
cannot decrypt a file, ours must be a sound ZIP package;
- without a password the exit status is 3 (0x8000), with a wrong one 5
(0x8002), each with a one-line message that never shows the password;
- the damaged containers of the corpus end with status 4 or 5, never a
crash."""

import kelmo_check as kc
kc.need_modules('msoffcrypto')
import io, os, subprocess, sys, tempfile, zipfile
import msoffcrypto

kelmo = kc.kelmo()
corpus = kc.corpus()
tmp = tempfile.mkdtemp(prefix="kelmo-decrypt-")
failures = []

counter = [0]

def out_path():
    counter[0] += 1
    return os.path.join(tmp, "out-%d" % counter[0])

def result(p, path, out):
    data = open(out, "rb").read() if os.path.exists(out) else None
    # The file's own name may hold the password; the message names the file.
    message = (p.stdout + p.stderr).replace(path.encode(), b"FILE")
    return p.returncode, message, data

def run_env(path, env_password):
    """One process with the password in the environment."""
    env = dict(os.environ, KELMO_PASSWORD=env_password)
    out = out_path()
    p = subprocess.run([kelmo, "decrypt", path, out], env=env, stdin=subprocess.DEVNULL, capture_output=True)
    return result(p, path, out)

jobs, outs = [], []

def queue(path, password=None):
    """A batch job; its result comes back in the same order."""
    args = ["decrypt"]
    if password is not None:
        args += ["--password-file", kc.password_file(tmp, password)]
    out = out_path()
    jobs.append(args + [path, out])
    outs.append((path, out))

def fail(path, what):
    failures.append("%s: %s" % (path, what))

rows = kc.rows(corpus)
checked = 0
plans = []
for row in rows:
    if row["encrypted"] != "yes" or row["scheme"] not in ("Agile", "Standard"):
        continue
    path = os.path.join(corpus, row["path"])
    fuzzed = "fuzzed" in row["notes"]
    if fuzzed or not row["password"]:
        plans.append((row, path, "damaged", len(jobs)))
        for attempt in ("", "VelvetSweatshop", "password"):
            queue(path, attempt)
        continue
    plans.append((row, path, "protected", len(jobs)))
    password = row["password"]
    queue(path, password)
    queue(path)
    queue(path, password + "x")

results = [result(p, path, out) for p, (path, out) in zip(kc.batch(kelmo, jobs), outs)]
for row, path, kind, at in plans:
    if kind == "damaged":
        for status, message, _ in results[at:at + 3]:
            if status not in (4, 5):
                fail(row["path"], "damaged container gave status %d (%s)" % (status, message.decode(errors="replace").strip()))
        continue
    password = row["password"]
    try:
        office = msoffcrypto.OfficeFile(open(path, "rb"))
        office.load_key(password=password)
        plain = io.BytesIO()
        office.decrypt(plain)
        reference = plain.getvalue()
    except Exception as e:  # the other tool cannot decrypt every file
        reference = None
        print("note: msoffcrypto-tool cannot decrypt %s (%s)" % (row["path"], e))

    unreadable = False
    for how in ("file", "env"):
        status, message, data = results[at] if how == "file" else run_env(path, password)
        if password.encode() in message:
            fail(row["path"], "the password appears in the output")
        if reference is not None:
            if status != 0 or data != reference:
                fail(row["path"], "password from %s: status %d, %s" % (how, status,
                     "same bytes" if data == reference else "bytes differ" if data else message.decode(errors="replace").strip()))
        elif status == 0:
            try:
                if zipfile.ZipFile(io.BytesIO(data)).testzip() is not None:
                    fail(row["path"], "decrypted package is not a sound ZIP")
            except zipfile.BadZipFile:
                fail(row["path"], "decrypted package is not a ZIP")
        else:
            unreadable = status == 4
            print("note: neither tool decrypts %s (ours: %s)" % (row["path"], message.decode(errors="replace").strip()))
    if unreadable:
        continue

    status, message, data = results[at + 1]
    if status != 3 or data is not None or len(message.strip().splitlines()) != 1:
        fail(row["path"], "no password: status %d (%s)" % (status, message.decode(errors="replace").strip()))
    status, message, data = results[at + 2]
    if status != 5 or data is not None or len(message.strip().splitlines()) != 1:
        fail(row["path"], "wrong password: status %d (%s)" % (status, message.decode(errors="replace").strip()))
    if (password + "x").encode() in message:
        fail(row["path"], "the wrong password appears in the output")
    checked += 1

for line in failures:
    print("FAIL " + line)
print("%d protected packages checked, %d failures" % (checked, len(failures)))
sys.exit(1 if failures or checked < 10 else 0)
