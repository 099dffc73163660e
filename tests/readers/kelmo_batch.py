# kelmo-check
"""kelmo batch: each job's status and output come back framed and in order;
escaped tabs and newlines reach the arguments; a job reads /dev/null, does
not see KELMO_PASSWORD, and a bad line or a nested batch runs nothing.

Imported, this is also `kelmo batch` under its older name for the checks of
tests/interop (run, password_file, Result); they live in kelmo_check."""
import os
import shutil
import subprocess

import kelmo_check as kc
from kelmo_check import Result, password_file  # noqa: F401
from kelmo_check import batch as run  # noqa: F401


def frames(out):
    """(line, status, stdout, stderr) of each job in a batch's output."""
    jobs, at = [], 0
    while at < len(out):
        end = out.index(b"\n", at)
        word, line, status, n_out, n_err = out[at:end].split(b" ")
        at = end + 1
        o, e = out[at:at + int(n_out)], out[at + int(n_out):at + int(n_out) + int(n_err)]
        at += int(n_out) + int(n_err)
        jobs.append((int(line), int(status), o, e))
    return jobs


def batch(work, text, password=None):
    jobs = os.path.join(work, "jobs")
    with open(jobs, "w", encoding="utf-8") as f:
        f.write(text)
    env = dict(os.environ)
    env.pop("KELMO_PASSWORD", None)
    if password is not None:
        env["KELMO_PASSWORD"] = password
    return subprocess.run([kc.kelmo(), "batch", jobs], env=env, capture_output=True, stdin=subprocess.DEVNULL)


def main():
    work = kc.scratch_dir()
    faults = kc.Faults()
    checks = 0
    with open(os.path.join(work, "in.csv"), "wb") as f:
        f.write(b"a,b\r\n")
    shutil.copyfile(os.path.join(work, "in.csv"), os.path.join(work, "tab\tname.csv"))
    p = batch(work, "--version\n\nconvert\t%s/tab\\tname.csv\t-\nnosuch\nconvert\t%s/missing.csv\t-\n" % (work, work),
              password="secret")
    faults.check(p.returncode == 0, "status %d" % p.returncode)
    faults.check(not p.stderr, "batch wrote to stderr: %r" % p.stderr)
    jobs = frames(p.stdout)
    checks += 2
    if faults.check([j[0] for j in jobs] == [1, 3, 4, 5], "job lines %r" % [j[0] for j in jobs]):
        version, converted, unknown, missing = jobs
        faults.check(version[1] == 0 and version[2].startswith(b"kelmo "), "--version: %r" % (version,))
        faults.check(converted[1] == 0 and converted[2] == b'"a","b"\r\n' and not converted[3],
                     "convert through an escaped tab: %r" % (converted,))
        faults.check(unknown[1] == 2 and b"unknown command" in unknown[3], "unknown command: %r" % (unknown,))
        faults.check(missing[1] == 1 and b"missing.csv" in missing[3] and not missing[2],
                     "missing input: %r" % (missing,))
        checks += 4

    corpus = kc.corpus_dir()
    if kc.available(corpus):
        protected = [r for r in kc.rows(corpus) if r["encrypted"] == "yes" and r["password"] and r["format"] == "docx"]
        if protected:
            p = batch(work, "decrypt\t%s\t%s/plain\n" % (kc.file_path(corpus, protected[0]), work), password="whatever")
            faults.check(p.returncode == 0, "decrypt batch status %d" % p.returncode)
            faults.check(p.stdout.startswith(b"job 1 3 "), "a job saw KELMO_PASSWORD: %r" % p.stdout[:40])
            checks += 2

    never = os.path.join(work, "never.csv")
    for line in ("convert\t%s/in.csv\t%s\nbad\\qescape\n", "convert\t%s/in.csv\t%s\nbatch\tx\n"):
        p = batch(work, line % (work, never))
        faults.check(p.returncode == 1, "bad jobs file: status %d" % p.returncode)
        faults.check(not os.path.exists(never), "a job ran from a refused jobs file")
        faults.check(p.stderr.count(b"\n") == 1, "bad jobs file: %r" % p.stderr)
        checks += 3
    p = subprocess.run([kc.kelmo(), "batch"], capture_output=True, stdin=subprocess.DEVNULL)
    faults.check(p.returncode == 2, "no JOBS is not status 2")
    faults.finish(checks + 1, "framing, escape, stream, password and refusal checks")


if __name__ == "__main__":
    main()
