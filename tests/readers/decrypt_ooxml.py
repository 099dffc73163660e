"""Run by decrypt_ooxml.sh, which says what this checks and skips when a reader
or the corpus is missing."""

import io, os, subprocess, sys, tempfile, zipfile
import msoffcrypto
import corpus_manifest

kelmo = os.environ["KELMO"]
corpus = corpus_manifest.corpus_dir()
tmp = tempfile.mkdtemp(prefix="kelmo-decrypt-")
failures = []

def run(args, password=None, env_password=None):
    env = dict(os.environ)
    env.pop("KELMO_PASSWORD", None)
    if env_password is not None:
        env["KELMO_PASSWORD"] = env_password
    cmd = [kelmo, "decrypt"]
    if password is not None:
        pw_file = os.path.join(tmp, "password")
        with open(pw_file, "wb") as f:
            f.write(password.encode("utf-8") + b"\n")
        cmd += ["--password-file", pw_file]
    out = os.path.join(tmp, "out")
    if os.path.exists(out):
        os.remove(out)
    p = subprocess.run(cmd + args + [out], env=env, stdin=subprocess.DEVNULL, capture_output=True)
    data = open(out, "rb").read() if os.path.exists(out) else None
    # The file's own name may hold the password; the message names the file.
    message = (p.stdout + p.stderr).replace(args[0].encode(), b"FILE")
    return p.returncode, message, data

def fail(path, what):
    failures.append("%s: %s" % (path, what))

rows = corpus_manifest.rows(corpus)
checked = 0
for row in rows:
    if row["encrypted"] != "yes" or row["scheme"] not in ("Agile", "Standard"):
        continue
    path = os.path.join(corpus, row["path"])
    fuzzed = "fuzzed" in row["notes"]
    if fuzzed or not row["password"]:
        for attempt in ("", "VelvetSweatshop", "password"):
            status, message, _ = run([path], password=attempt)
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
        status, message, data = run([path], password=password) if how == "file" else run([path], env_password=password)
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

    status, message, data = run([path])
    if status != 3 or data is not None or len(message.strip().splitlines()) != 1:
        fail(row["path"], "no password: status %d (%s)" % (status, message.decode(errors="replace").strip()))
    status, message, data = run([path], password=password + "x")
    if status != 5 or data is not None or len(message.strip().splitlines()) != 1:
        fail(row["path"], "wrong password: status %d (%s)" % (status, message.decode(errors="replace").strip()))
    if (password + "x").encode() in message:
        fail(row["path"], "the wrong password appears in the output")
    checked += 1

for line in failures:
    print("FAIL " + line)
print("%d protected packages checked, %d failures" % (checked, len(failures)))
sys.exit(1 if failures or checked < 10 else 0)
