#!/usr/bin/python3
"""The corpus DOC conversion of the DOCX checks (doc_to_docx.py) against a
soffice stand-in that converts the corpus files one by one and then hangs,
or crashes, on one of them: the check must fail within its timeout with the
corpus name of that file, leave no process it started and no profile, and
leave alone a process it did not start. Needs no LibreOffice."""
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import corpus_manifest  # noqa: E402

corpus = corpus_manifest.corpus_dir()
if not corpus_manifest.available(corpus):
    print("SKIP: the corpus is missing")
    sys.exit(77)
rows = [r for r in corpus_manifest.rows(corpus)
        if r["format"] == "doc" and r["encrypted"] == "no" and "fuzz" not in r["notes"].lower()]
if len(rows) < 3:
    print("SKIP: the corpus has fewer than three plain DOC files")
    sys.exit(77)
victim = rows[2]["path"]  # the third file: two are written before it
work = tempfile.mkdtemp(prefix="kelmo-doc-hostile-")
pids = os.path.join(work, "pids")
# Writes a DOCX for each file until the victim; then hangs with a child of its
# own (as soffice does with soffice.bin) or dies of a segmentation fault.
STAND_IN = """#!/bin/sh
out=
for a; do [ "$prev" = --outdir ] && out=$a; prev=$a; done
for a; do
  case $a in
    *.doc)
      echo "convert $a"
      case $a in
        *"/{victim}")
          if [ "$MODE" = hangs ]; then sleep 600 & echo $! >>"{pids}"; echo $$ >>"{pids}"; wait; fi
          kill -SEGV $$;;
      esac
      name=$(basename "$a" .doc); echo x >"$out/$name.docx";;
  esac
done
""".replace("{victim}", os.path.basename(victim)).replace("{pids}", pids)
program = os.path.join(work, "soffice")
with open(program, "w") as f:
    f.write(STAND_IN)
os.chmod(program, stat.S_IRWXU)


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    with open("/proc/%d/stat" % pid) as f:
        return f.read().split(") ", 1)[1][0] != "Z"


failures, compared = [], 0
bystander = subprocess.Popen(["sleep", "600"], start_new_session=True)
try:
    for mode, within in (("hangs", 30), ("crashes", 20)):
        compared += 1
        tmp = os.path.join(work, "tmp-" + mode)
        os.makedirs(tmp)
        env = dict(os.environ, SOFFICE=program, MODE=mode, TMPDIR=tmp, KELMO_LIBREOFFICE_TIMEOUT="5",
                   PYTHONDONTWRITEBYTECODE="1")
        start = time.monotonic()
        run = subprocess.run([sys.executable, os.path.join(HERE, "doc_to_docx.py"), corpus, os.path.join(work, mode)],
                             env=env, capture_output=True, text=True, timeout=120)
        took = time.monotonic() - start
        said = (run.stdout + run.stderr).strip()
        if run.returncode != 1:
            failures.append("%s: exit status %d, not 1: %s" % (mode, run.returncode, said))
        if "FAIL: LibreOffice on %s:" % victim not in said:
            failures.append("%s: the failure does not name %s: %s" % (mode, victim, said))
        if took > within:
            failures.append("%s: took %.1f s, more than %d" % (mode, took, within))
        if os.listdir(tmp):
            failures.append("%s: left behind %s" % (mode, os.listdir(tmp)))
        print("%s: %s (%.1f s)" % (mode, said.splitlines()[-1] if said else "(nothing said)", took))
    left = [int(p) for p in open(pids).read().split()] if os.path.exists(pids) else []
    if not left:
        failures.append("the hanging stand-in never ran")
    for pid in left:
        if alive(pid):
            failures.append("process %d of the stand-in is still running" % pid)
            os.kill(pid, signal.SIGKILL)
    if not alive(bystander.pid):
        failures.append("a process the check did not start was killed")
finally:
    bystander.kill()
    bystander.wait()
    shutil.rmtree(work, ignore_errors=True)
for failure in failures:
    print("FAIL: " + failure)
print("compared %d hostile runs, %d failures" % (compared, len(failures)))
sys.exit(1 if failures or not compared else 0)
