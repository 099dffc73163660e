# kelmo-check
"""kelmo batch: each job's status and output come back framed and in order;
escaped tabs and newlines reach the arguments; a job reads /dev/null, does
not see KELMO_PASSWORD, and a bad line or a nested batch runs nothing.
With --job-timeout and --job-memory the jobs run in a worker process under
those bounds: each job's time and peak memory are reported (a small job's
peak its own after a large one), and a job that passes one (writing to a
FIFO nobody reads; a bound below start-up) is killed and named, while the
jobs after it still run.

Imported, this is also `kelmo batch` under its older name for the checks of
tests/interop (run, password_file, Result); they live in kelmo_check."""
import os
import shutil
import subprocess

import kelmo_check as kc
from kelmo_check import Result, password_file  # noqa: F401
from kelmo_check import batch as run  # noqa: F401


def frames(out, bounded=False):
    """(line, status, stdout, stderr) of each job in a batch's output, and
    (milliseconds, peak KiB, bound) after them when the batch was bounded."""
    jobs, at = [], 0
    while at < len(out):
        end = out.index(b"\n", at)
        fields = out[at:end].split(b" ")
        if len(fields) != (8 if bounded else 5) or fields[0] != b"job":
            raise ValueError("bad job line %r" % out[at:end])
        line, status, n_out, n_err = (int(x) for x in fields[1:5])
        at = end + 1
        o, e = out[at:at + n_out], out[at + n_out:at + n_out + n_err]
        at += n_out + n_err
        extra = (int(fields[5]), int(fields[6]), fields[7].decode()) if bounded else ()
        jobs.append((line, status, o, e) + extra)
    return jobs


def batch(work, text, password=None, options=(), timeout=None):
    jobs = os.path.join(work, "jobs")
    with open(jobs, "w", encoding="utf-8") as f:
        f.write(text)
    env = dict(os.environ)
    env.pop("KELMO_PASSWORD", None)
    if password is not None:
        env["KELMO_PASSWORD"] = password
    return subprocess.run([kc.kelmo(), "batch"] + list(options) + [jobs], env=env, capture_output=True,
                          stdin=subprocess.DEVNULL, timeout=timeout)


def bounded_checks(work, faults):
    """The bounds: returns how many checks it made."""
    fifo = os.path.join(work, "nobody-reads")
    os.mkfifo(fifo, 0o600)
    text = ("convert\t%s/in.csv\t-\nconvert\t%s/in.csv\t%s\nnosuch\nconvert\t%s/missing.csv\t-\n"
            "convert\t%s/in.csv\t-\n" % (work, work, fifo, work, work))
    p = batch(work, text, options=["--job-timeout", "2", "--job-memory", "4096"], timeout=120)
    checks = 1
    if not faults.check(p.returncode == 0 and not p.stderr, "bounded batch: status %d: %r" % (p.returncode, p.stderr)):
        return checks
    jobs = frames(p.stdout, bounded=True)
    checks += 1
    if not faults.check([j[:2] for j in jobs] == [(1, 0), (2, 137), (3, 2), (4, 1), (5, 0)],
                        "bounded batch: lines and statuses %r" % [j[:2] for j in jobs]):
        return checks
    converted, blocked, unknown, missing, after = jobs
    faults.check(converted[2] == b'"a","b"\r\n' and converted[6] == "-" and converted[5] > 0,
                 "bounded job: %r" % (converted,))
    faults.check(blocked[6] == "time" and 2000 <= blocked[4] < 30000, "blocked job not stopped by time: %r" % (blocked,))
    faults.check(unknown[6] == "-" and b"unknown command" in unknown[3], "bounded unknown command: %r" % (unknown,))
    faults.check(missing[6] == "-" and b"missing.csv" in missing[3], "bounded missing input: %r" % (missing,))
    faults.check(after[2] == converted[2] and after[6] == "-", "job after a killed one: %r" % (after,))
    checks += 5

    # The peak of each job is its own: the small conversion after a large
    # one reports what it needs, not what the worker held before it.
    with open(os.path.join(work, "large.csv"), "w") as f:
        for row in range(1000):
            f.write(",".join("%d.%d" % (row, column) for column in range(10)) + "\n")
    p = batch(work, "convert\t%s/large.csv\t%s/large.xlsx\nconvert\t%s/in.csv\t-\n" % (work, work, work),
              options=["--job-timeout", "120", "--job-memory", "4096"], timeout=300)
    jobs = frames(p.stdout, bounded=True) if p.returncode == 0 else []
    faults.check(len(jobs) == 2 and [j[1] for j in jobs] == [0, 0] and jobs[1][2] == b'"a","b"\r\n'
                 and jobs[0][5] > 2 * jobs[1][5], "the peaks of a large job and a small one after it: %r, %r"
                 % ([j[:2] + j[4:] for j in jobs], p.stderr))
    checks += 1

    # One megabyte is less than any kelmo needs to start.
    p = batch(work, "convert\t%s/in.csv\t-\n" % work, options=["--job-memory", "1"], timeout=120)
    jobs = frames(p.stdout, bounded=True) if p.returncode == 0 else []
    faults.check(len(jobs) == 1 and jobs[0][6] == "memory" and jobs[0][1] != 0,
                 "a job over its memory bound: %r, %r" % (jobs, p.stderr))
    for bad in (["--job-timeout", "0"], ["--job-memory", "0"], ["--job-timeout", "x"], ["--job-memory"]):
        p = batch(work, "--version\n", options=bad)
        faults.check(p.returncode == 2 and not p.stdout, "batch %s: status %d" % (" ".join(bad), p.returncode))
    return checks + 5


def fed_checks(work, never, faults):
    """JOBS "-": each job is answered before the next line is sent (a
    session waits for every answer), and a bad line ends the batch after
    the answers before it, running nothing after it."""
    source = os.path.join(work, "in.csv")
    with kc.Session() as session:
        first = session.run("convert", source, "-", timeout=60)
        unknown = session.run("nosuch", timeout=60)
        text = session.run("convert", source, "-", text=True, timeout=60)
    faults.check(first.returncode == 0 and first.stdout == b'"a","b"\r\n' and not first.stderr,
                 "fed convert: %r" % ((first.returncode, first.stdout, first.stderr),))
    faults.check(unknown.returncode == 2 and b"unknown command" in unknown.stderr, "fed unknown command: %r"
                 % ((unknown.returncode, unknown.stderr),))
    faults.check(text.stdout == '"a","b"\n', "fed text output is not decoded as subprocess decodes: %r" % text.stdout)
    p = subprocess.run([kc.kelmo(), "batch", "-"], input=("convert\t%s\t-\nbad\\qescape\nconvert\t%s\t%s\n"
                                                          % (source, source, never)).encode(), capture_output=True)
    jobs = frames(p.stdout)
    faults.check(p.returncode == 1 and [j[:2] for j in jobs] == [(1, 0)] and p.stderr.count(b"\n") == 1
                 and b"line 2" in p.stderr, "fed bad line: status %d, jobs %r, %r" % (p.returncode, jobs, p.stderr))
    faults.check(not os.path.exists(never), "a job ran after a bad fed line")
    return 5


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
    checks += fed_checks(work, never, faults)
    checks += bounded_checks(work, faults)
    faults.finish(checks + 1, "framing, escape, stream, password, refusal and bound checks")


if __name__ == "__main__":
    main()
