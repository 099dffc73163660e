# kelmo-check
"""How kelmo writes OUT and takes a password file, on the smallest inputs:
- a new OUT is 0666 less the umask, an existing OUT keeps its mode, and
  decrypted content is 0600 whatever OUT was;
- a file-size limit (standing in for a full disk) fails the command with
  status 1 and leaves the old OUT and no temporary file;
- a link planted at the old temporary name OUT.kelmo-PID is not followed;
- /dev/null and a FIFO as OUT are written in place, "-" is standard output;
- /dev/zero as password file or as package is refused at once."""
import os
import resource
import stat
import subprocess
import threading
import zipfile

import kelmo_check as kc

kelmo = kc.kelmo()
work = kc.scratch_dir()
w = os.path.join(work, "w")
os.mkdir(w)
os.umask(0o022)
faults = kc.Faults()


def run(*args, **kw):
    return subprocess.run([kelmo] + list(args), capture_output=True, stdin=kw.pop("stdin", subprocess.DEVNULL), **kw)


def mode(path):
    return stat.S_IMODE(os.stat(path).st_mode)


def text(path):
    with open(path, "rb") as f:
        return f.read().rstrip(b"\n")


def names():
    return sorted(os.listdir(w))


def clear():
    for name in os.listdir(w):
        os.remove(os.path.join(w, name))


package = os.path.join(work, "p.zip")
with zipfile.ZipFile(package, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("a.txt", "entry a\n")
    z.writestr("big.bin", bytes(range(256)) * 1024)

# Modes.
new, kept = os.path.join(w, "new"), os.path.join(w, "kept")
run("extract", package, "a.txt", new)
faults.check(os.path.exists(new) and text(new) == b"entry a", "extract to a new OUT")
faults.check(os.path.exists(new) and mode(new) == 0o644, "new OUT mode is not 644")
with open(kept, "w") as f:
    f.write("old")
os.chmod(kept, 0o600)
run("extract", package, "a.txt", kept)
faults.check(text(kept) == b"entry a" and mode(kept) == 0o600, "existing 0600 OUT")
clear()

# A file-size limit: status 1, the old OUT whole, no temporary left.
full = os.path.join(w, "full")
with open(full, "w") as f:
    f.write("old")
p = run("extract", package, "big.bin", full, preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096)))
faults.check(p.returncode == 1, "full disk: status %d, not 1" % p.returncode)
faults.check(text(full) == b"old", "full disk: OUT changed")
faults.check(names() == ["full"], "full disk: left %s" % names())
faults.check(p.stderr.count(b"\n") == 1, "full disk: not one line on stderr")
clear()

# A link planted at the old predictable temporary name: the child's pid is
# the one kelmo runs with after exec.
victim, linked = os.path.join(work, "victim"), os.path.join(w, "linked")
with open(victim, "w") as f:
    f.write("victim")
run("extract", package, "a.txt", linked, preexec_fn=lambda: os.symlink(victim, "%s.kelmo-%d" % (linked, os.getpid())))
faults.check(text(victim) == b"victim", "planted link followed")
faults.check(os.path.exists(linked) and text(linked) == b"entry a", "planted link: OUT not written")
clear()

# Special files and standard output.
faults.check(run("extract", package, "a.txt", "/dev/null").returncode == 0, "extract to /dev/null")
faults.check(stat.S_ISCHR(os.stat("/dev/null").st_mode), "/dev/null replaced")
fifo = os.path.join(w, "fifo")
os.mkfifo(fifo)
got = []
reader = threading.Thread(target=lambda: got.append(open(fifo, "rb").read()))
reader.start()
faults.check(run("extract", package, "a.txt", fifo, timeout=60).returncode == 0, "extract to a FIFO")
reader.join(60)
faults.check(got == [b"entry a\n"] and stat.S_ISFIFO(os.stat(fifo).st_mode), "FIFO not written in place")
faults.check(run("extract", package, "a.txt", "-").stdout.rstrip(b"\n") == b"entry a", "extract to -")
faults.check(names() == ["fifo"], "special files: left %s" % names())
clear()

# xml --out-dir goes through the same writer.
with open(os.path.join(work, "one.xml"), "w") as f:
    f.write("<a><b/></a>")
with open(os.path.join(work, "two.xml"), "w") as f:
    f.write("<c/>")
faults.check(run("xml", "--out-dir", w, os.path.join(work, "one.xml"), os.path.join(work, "two.xml")).returncode == 0,
      "xml --out-dir")
one = os.path.join(w, "one.xml")
faults.check(os.path.exists(one) and os.path.getsize(one) > 0 and mode(one) == 0o644, "xml --out-dir output")
clear()

# Password files and packages that never end, on a protected file of the
# corpus (skipped without it).
protected = os.path.join(kc.corpus_dir(), "poi", "poifs", "extenxls_pwd123.xlsx")
if os.path.isfile(protected):
    pw = os.path.join(work, "pw")
    with open(pw, "w") as f:
        f.write("pwd123\n")
    plain, shared = os.path.join(w, "plain.xlsx"), os.path.join(w, "shared.xlsx")
    faults.check(run("decrypt", "--password-file", pw, protected, plain).returncode == 0, "decrypt")
    faults.check(os.path.exists(plain) and mode(plain) == 0o600, "decrypted OUT mode is not 600")
    with open(shared, "w") as f:
        f.write("old")
    os.chmod(shared, 0o666)
    faults.check(run("decrypt", "--password-file", pw, protected, shared).returncode == 0, "decrypt over 0666")
    faults.check(mode(shared) == 0o600, "decrypted over 0666: mode %o, not 600" % mode(shared))
    p = run("decrypt", "--password-file", pw, protected, "-")
    faults.check(p.returncode == 0, "decrypt to -")
    faults.check(os.path.exists(plain) and p.stdout == open(plain, "rb").read(), "decrypt to - differs")
    again = os.path.join(w, "again.xlsx")
    faults.check(run("encrypt", "--password-file", pw, protected, plain, again).returncode == 0, "encrypt")
    faults.check(os.path.exists(again) and mode(again) == 0o644, "encrypted OUT mode is not 644")
    # A password from a pipe is fine.
    p = run("decrypt", "--password-file", "/dev/stdin", protected, os.path.join(w, "piped.xlsx"),
            input=b"pwd123\n", stdin=None)
    faults.check(p.returncode == 0, "password from a pipe")
    zero = os.path.join(w, "zero")
    for source in ("/dev/zero", "/dev/urandom"):
        p = run("decrypt", "--password-file", source, protected, zero, timeout=60)
        faults.check(p.returncode == 1, "--password-file %s: status %d, not 1" % (source, p.returncode))
        faults.check(b"longer than 64 KiB" in p.stderr, "--password-file %s: %r" % (source, p.stderr))
    p = run("encrypt", "--password-file", pw, protected, "/dev/zero", zero, timeout=60)
    faults.check(p.returncode == 1, "PACKAGE /dev/zero: status %d, not 1" % p.returncode)
    faults.check(b"not a regular file" in p.stderr, "PACKAGE /dev/zero: %r" % p.stderr)
    faults.check(not os.path.exists(zero), "refused runs wrote OUT")
else:
    print("note: corpus not found, password and decrypted-mode cases skipped")
faults.finish(faults.checked, "output and password-file checks")
