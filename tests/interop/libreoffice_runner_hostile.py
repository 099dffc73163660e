#!/usr/bin/python3
"""The shared LibreOffice runner (libreoffice.py) against stand-ins for
soffice that hang, crash or skip a file: each run must fail naming the file
soffice was on, within its timeout, kill every process it started and leave
no profile behind. Needs no LibreOffice."""
import os
import signal
import stat
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)

work = tempfile.mkdtemp(prefix="kelmo-runner-")
# Profiles go to the runner's temporary folder: a private one shows leftovers.
os.environ["TMPDIR"] = os.path.join(work, "tmp")
os.makedirs(os.environ["TMPDIR"])
tempfile.tempdir = None
# Conversions are kept in a cache of this run's own.
os.environ["KELMO_PEER_CACHE"] = os.path.join(work, "cache")
import libreoffice  # noqa: E402

pids = os.path.join(work, "pids")
STAND_INS = {
    # Hangs with a child of its own, as soffice does with soffice.bin.
    "hangs": f"#!/bin/sh\nsleep 600 &\necho $! >>{pids}\necho $$ >>{pids}\nsleep 600\n",
    "crashes": "#!/bin/sh\nkill -SEGV $$\n",
    # Converts the first file it is given and says it cannot load the rest.
    "skips": "#!/bin/sh\nout=\nfor a; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; done\nfirst=1\n"
             "for a; do case $a in *.csv) echo \"convert $a\"; if [ $first = 1 ]; then "
             "echo x >\"$out/$(basename \"$a\" .csv).xlsx\"; first=0; "
             "else echo 'Error: source file could not be loaded'; fi;; esac; done\n",
    # Converts every file but second.csv, and counts its runs.
    "refuses": f"#!/bin/sh\necho run >>{work}/refused-runs\nout=\nfor a; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; done\n"
               "for a; do case $a in *second.csv) echo 'Error: source file could not be loaded';; "
               "*.csv) echo x >\"$out/$(basename \"$a\" .csv).xlsx\";; esac; done\n",
    # Converts every file (its bytes with the run's count) and counts its runs.
    "counts": f"#!/bin/sh\necho run >>{work}/runs\nout=\nfor a; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; done\n"
              "for a; do case $a in *.csv) echo \"$a\" >>" + work + "/converted; "
              "{ cat \"$a\"; wc -l <" + work + "/runs; } >\"$out/$(basename \"$a\" .csv).xlsx\";; esac; done\n",
}
failures = 0
compared = 0


def stand_in(name):
    path = os.path.join(work, name + ".sh")
    with open(path, "w") as f:
        f.write(STAND_INS[name])
    os.chmod(path, stat.S_IRWXU)
    return path


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    with open(f"/proc/{pid}/stat") as f:
        return f.read().split(") ", 1)[1][0] != "Z"


def expect(what, name, call, file, words, within):
    global failures, compared
    compared += 1
    os.environ["SOFFICE"] = stand_in(name)
    start = time.monotonic()
    try:
        call()
        print(f"FAIL: {what}: no failure reported")
        failures += 1
        return
    except libreoffice.PeerFailure as failure:
        took = time.monotonic() - start
        if failure.file != file or not all(w in failure.reason for w in words):
            print(f"FAIL: {what}: reported {failure.file}: {failure.reason}")
            failures += 1
        if took > within:
            print(f"FAIL: {what}: took {took:.1f} s")
            failures += 1
    left = os.listdir(os.environ["TMPDIR"])
    if left:
        print(f"FAIL: {what}: left {left} behind")
        failures += 1
    if os.path.exists(pids):
        for pid in map(int, open(pids).read().split()):
            # SIGKILL to a group lands when each member is next scheduled: on a
            # loaded machine that is not always before the runner returns.
            deadline = time.monotonic() + 5
            while alive(pid) and time.monotonic() < deadline:
                time.sleep(0.05)
            if alive(pid):
                print(f"FAIL: {what}: process {pid} still runs")
                failures += 1
                os.kill(pid, signal.SIGKILL)
        os.remove(pids)
    print(f"ok: {what}")


inputs = []
for name in ("first", "second"):
    inputs.append(os.path.join(work, name + ".csv"))
    with open(inputs[-1], "w") as f:
        f.write("1,2\n")
out = os.path.join(work, "out")
expect("a soffice that hangs", "hangs", lambda: libreoffice.convert(inputs, "xlsx", out, timeout=3), inputs[0],
       ["did not finish within 3 s"], 20)
# The timeout grows with the files soffice is given.
expect("a soffice that hangs on two files", "hangs",
       lambda: libreoffice.convert(inputs, "xlsx", out, timeout=1, per_file=1), inputs[0],
       ["did not finish within 3 s"], 20)
expect("a soffice that crashes", "crashes", lambda: libreoffice.convert(inputs, "xlsx", out), inputs[0],
       ["signal 11"], 20)
expect("a soffice that skips a file", "skips", lambda: libreoffice.convert(inputs, "xlsx", out), inputs[1],
       ["wrote no output", "could not be loaded"], 20)
compared += 1
os.environ["SOFFICE"] = stand_in("skips")
if set(libreoffice.convert(inputs, "xlsx", out, missing_ok=True)) != {inputs[0]}:
    print("FAIL: missing_ok does not leave out only the file without output")
    failures += 1

# A file left out is given once more to a fresh soffice, alone (this
# stand-in converts the first file of each run): both are converted. The
# cache is off, as it keeps the first file from the run above.
compared += 1
os.environ["KELMO_PEER_CACHE"] = "off"
os.environ["SOFFICE"] = stand_in("skips")
retried = libreoffice.convert(inputs, "xlsx", os.path.join(work, "retried"), missing_ok=True, retry=True)
if set(retried) != set(inputs):
    print(f"FAIL: the retry of a file soffice left out converted {sorted(retried)}")
    failures += 1
else:
    print("ok: the retry of a file soffice left out")
# Without missing_ok a file left out still fails the run, retry or not.
expect("a soffice that skips a file, retry asked", "skips",
       lambda: libreoffice.convert(inputs, "xlsx", os.path.join(work, "unretried"), retry=True), inputs[1],
       ["wrote no output", "could not be loaded"], 20)
os.environ["KELMO_PEER_CACHE"] = os.path.join(work, "cache")

# A file that the first run and its retry both leave out is left out at
# once by later calls (one run, no retry), the others still converted.
compared += 1
os.environ["SOFFICE"] = stand_in("refuses")
refused_runs = []
for n in range(2):
    got = libreoffice.convert(inputs, "xlsx", os.path.join(work, "refused%d" % n), missing_ok=True, retry=True)
    refused_runs.append((sorted(os.path.basename(f) for f in got),
                         len(open(os.path.join(work, "refused-runs")).read().split())))
if refused_runs != [(["first.csv"], 2), (["first.csv"], 3)]:
    print(f"FAIL: a file two runs left out: converted and runs so far {refused_runs}")
    failures += 1
else:
    print("ok: a file two runs left out")


def session():
    with libreoffice.Session(timeout=3, start_timeout=60):
        pass


expect("an office that never answers", "hangs", session, "(office start)", ["did not finish within 3 s"], 20)

# A conversion kept in the cache is not made again while the file's bytes
# stay; a changed file is converted alone; with the cache off every file is.
compared += 1
os.environ["SOFFICE"] = stand_in("counts")


def runs():
    return len(open(os.path.join(work, "runs")).read().split()) if os.path.exists(os.path.join(work, "runs")) else 0


def converted():
    path = os.path.join(work, "converted")
    names = [os.path.basename(line) for line in open(path).read().split()] if os.path.exists(path) else []
    if os.path.exists(path):
        os.remove(path)
    return names


cached = os.path.join(work, "cached")


def contents(outputs):
    return {f: open(o, "rb").read() for f, o in outputs.items()}


first = contents(libreoffice.convert(inputs, "xlsx", cached))
again = contents(libreoffice.convert(inputs, "xlsx", cached))
steps = [(runs(), converted())]
with open(inputs[1], "w") as f:
    f.write("3,4\n")
changed = contents(libreoffice.convert(inputs, "xlsx", cached))
steps.append((runs(), converted()))
os.environ["KELMO_PEER_CACHE"] = "off"
libreoffice.convert(inputs, "xlsx", cached)
steps.append((runs(), converted()))
os.environ["KELMO_PEER_CACHE"] = os.path.join(work, "cache")
if (steps != [(1, ["first.csv", "second.csv"]), (2, ["second.csv"]), (3, ["first.csv", "second.csv"])]
        or again != first or changed != {inputs[0]: first[inputs[0]], inputs[1]: b"3,4\n2\n"}):
    print(f"FAIL: the conversion cache: runs and files {steps}, outputs {first} {again} {changed}")
    failures += 1
else:
    print("ok: the conversion cache")

# The command line names the file and exits 1.
compared += 1
os.environ["SOFFICE"] = stand_in("crashes")
run = subprocess.run([sys.executable, os.path.join(here, "libreoffice.py"), "convert", "--to", "xlsx", "--outdir", out,
                      inputs[0]], capture_output=True, text=True)
if run.returncode != 1 or inputs[0] not in run.stderr:
    print(f"FAIL: the command line answered {run.returncode}: {run.stderr.strip()}")
    failures += 1

subprocess.run(["rm", "-rf", work])
print(f"compared {compared} hostile runs, {failures} failures")
sys.exit(1 if failures or compared == 0 else 0)
