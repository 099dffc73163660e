"""Protected PPT saves against their peers, run by hand:

    /usr/bin/python3 bench/ppt_save_bench.py build/bench/tools/kelmo/kelmo CORPUS_DIR PLAIN.ppt

PLAIN.ppt is a plain deck (ppt_records_bench.py keeps its 500-slide deck for
this). The bench puts it under Password_Protected-hello.ppt's password with
`kelmo encrypt`, then times, the median of five in the same run: `kelmo
decrypt` of the protected deck against msoffcrypto-tool's decryption of it
(which decrypts "PowerPoint Document" alone), `kelmo edit` of the protected
deck (read, decrypt, encrypt under a new session, write) and of the plain
one, and LibreOffice's --headless --convert-to ppt of the plain deck once.
It prints each process's peak RSS, above that of the same command on the
10 KB Password_Protected-hello.ppt, against the deck's streams."""

import io
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import msoffcrypto
import olefile

kelmo, corpus, plain = sys.argv[1], sys.argv[2], sys.argv[3]
tmp = tempfile.mkdtemp(prefix="kelmo-ppt-save-bench-")
password_file = os.path.join(tmp, "password")
with open(password_file, "w") as f:
    f.write("hello")
locked = os.path.join(tmp, "locked.ppt")
subprocess.run([kelmo, "encrypt", "--password-file", password_file,
                os.path.join(corpus, "poi/slideshow/Password_Protected-hello.ppt"), plain, locked], check=True)


def median(run, times=5):
    values = []
    for _ in range(times):
        start = time.perf_counter()
        run()
        values.append(time.perf_counter() - start)
    return statistics.median(values)


def kelmo_run(*args):
    subprocess.run([kelmo, *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def peak_kb(*args):
    run = subprocess.run(["/usr/bin/time", "-f", "%M", kelmo, *args], capture_output=True, text=True, check=True)
    return int(run.stderr.strip().split("\n")[-1])


def their_decrypt():
    with open(locked, "rb") as f:
        office = msoffcrypto.OfficeFile(f)
        office.load_key(password="hello")
        office.decrypt(io.BytesIO())


ole = olefile.OleFileIO(locked)
streams = sum(ole.get_size(e) for e in ole.listdir(streams=True, storages=False))
out = os.path.join(tmp, "out.ppt")
ours_decrypt = median(lambda: kelmo_run("decrypt", "--password-file", password_file, locked, out))
theirs = median(their_decrypt)
ours_save = median(lambda: kelmo_run("edit", "--password-file", password_file, locked, "-o", out))
ours_plain = median(lambda: kelmo_run("edit", plain, "-o", out))
start = time.perf_counter()
subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + tmp + "/profile", "--convert-to", "ppt",
                "--outdir", os.path.join(tmp, "lo"), plain], check=True, stdout=subprocess.DEVNULL,
               stderr=subprocess.DEVNULL)
lo = time.perf_counter() - start
print("deck: %s, streams %.2f MB" % (os.path.basename(plain), streams / 1e6))
print("kelmo decrypt %.3f s, msoffcrypto-tool %.3f s (%.2fx)" % (ours_decrypt, theirs, ours_decrypt / theirs))
print("kelmo edit, protected (encrypted save) %.3f s; plain %.3f s; LibreOffice --convert-to ppt %.2f s (1/%.0f)" % (
    ours_save, ours_plain, lo, lo / ours_plain))
small = os.path.join(corpus, "poi/slideshow/Password_Protected-hello.ppt")
for label, args in (("decrypt", ["decrypt", "--password-file", password_file, "{}", out]),
                    ("encrypted save", ["edit", "--password-file", password_file, "{}", "-o", out])):
    base = peak_kb(*[small if a == "{}" else a for a in args])
    kb = peak_kb(*[locked if a == "{}" else a for a in args])
    print("peak RSS of kelmo %s above the 10 KB deck's: %.1f MB, %.1fx the streams" % (
        label, (kb - base) / 1e3, (kb - base) * 1e3 / streams))
shutil.rmtree(tmp, ignore_errors=True)
