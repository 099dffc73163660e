#!/bin/sh
# By hand, never in CI: `kelmo decrypt` of a 50 MB Agile file (SHA-512,
# AES-256) against `openssl enc -d -aes-256-cbc -nopad` over the same
# ciphertext bytes, each run 7 times, best and median wall time; also
# against openssl followed by an fsync of its output, as kelmo's atomic
# writer syncs the file before renaming it.
#   tools/dev/offcrypto-cli-bench.sh KELMO [SHARED_DIR]
set -eu
KELMO=${1:?usage: $0 KELMO [SHARED_DIR]}
SHARED=${2:-${KELMO_SHARED_DIR:-../shared}}
exec /usr/bin/python3 - "$KELMO" "$SHARED" <<'PYTHON'
import os, statistics, subprocess, sys, tempfile, time
import olefile

kelmo, shared = sys.argv[1], sys.argv[2]
carrier = os.path.join(shared, "corpus", "generated", "gen-enc-agile-officecrypto.docx")
tmp = tempfile.mkdtemp(prefix="kelmo-cli-bench-")
package = os.path.join(tmp, "package")
with open(package, "wb") as f:
    f.write(os.urandom(50 << 20))
protected = os.path.join(tmp, "big.docx")
env = dict(os.environ, KELMO_PASSWORD="secret")
subprocess.run([kelmo, "encrypt", carrier, package, protected], env=env, check=True)
raw = os.path.join(tmp, "raw")
with open(raw, "wb") as f:
    f.write(olefile.OleFileIO(protected).openstream("EncryptedPackage").read()[8:])

def timed(cmd, sync=None, **kw):
    """Best and median wall time, and median CPU time (user + system), of 7 runs."""
    runs, cpus = [], []
    for _ in range(7):
        start = time.perf_counter()
        process = subprocess.Popen(cmd, **kw)
        _, status, usage = os.wait4(process.pid, 0)
        assert os.waitstatus_to_exitcode(status) == 0
        if sync:
            # What the atomic writer does before its rename.
            fd = os.open(sync, os.O_RDONLY)
            os.fsync(fd)
            os.close(fd)
        runs.append(time.perf_counter() - start)
        cpus.append(usage.ru_utime + usage.ru_stime)
    return min(runs), statistics.median(runs), statistics.median(cpus)

ours = timed([kelmo, "decrypt", protected, os.path.join(tmp, "out")], env=env)
openssl = ["openssl", "enc", "-d", "-aes-256-cbc", "-nopad", "-K", "11" * 32, "-iv", "22" * 16,
           "-in", raw, "-out", os.path.join(tmp, "out2")]
peer = timed(openssl)
peer_synced = timed(openssl, sync=os.path.join(tmp, "out2"))
assert open(os.path.join(tmp, "out"), "rb").read() == open(package, "rb").read()
print("kelmo decrypt      best %.3f s  median %.3f s  CPU %.3f s" % ours)
print("openssl enc -d     best %.3f s  median %.3f s  CPU %.3f s" % peer)
print("openssl + fsync    best %.3f s  median %.3f s" % peer_synced[:2])
print("ratio (best) %.2f, (median) %.2f, (CPU) %.2f" % (ours[0] / peer[0], ours[1] / peer[1], ours[2] / peer[2]))
print("ratio to the synced peer (best) %.2f, (median) %.2f" % (ours[0] / peer_synced[0], ours[1] / peer_synced[1]))
for name in os.listdir(tmp):
    os.remove(os.path.join(tmp, name))
os.rmdir(tmp)
PYTHON
