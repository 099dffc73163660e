"""Runs many kelmo command lines through one `kelmo batch` process, so the
corpus scripts pay one start-up instead of one per file."""

import os, subprocess, tempfile


class Result:
    def __init__(self, returncode, stdout, stderr):
        self.returncode, self.stdout, self.stderr = returncode, stdout, stderr


def _escape(field):
    return field.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def password_file(directory, password):
    """A file holding the password, for a job's --password-file."""
    fd, path = tempfile.mkstemp(prefix="pw-", dir=directory)
    with os.fdopen(fd, "wb") as f:
        f.write(password.encode("utf-8") + b"\n")
    return path


def run(kelmo, jobs, timeout=3600):
    """Each job is an argument list (without the program). Returns one
    Result per job, in order. A crash of the batch raises RuntimeError with
    the job that was running, so a caller fails rather than misreads."""
    if not jobs:
        return []
    fd, path = tempfile.mkstemp(prefix="kelmo-jobs-", suffix=".tsv")
    try:
        with os.fdopen(fd, "w", encoding="utf-8", errors="surrogateescape") as f:
            for args in jobs:
                f.write("\t".join(_escape(a) for a in args) + "\n")
        env = dict(os.environ)
        env.pop("KELMO_PASSWORD", None)
        p = subprocess.run([kelmo, "batch", path], env=env, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=timeout)
    finally:
        os.remove(path)
    out, results, at = p.stdout, [], 0
    while at < len(out) and len(results) < len(jobs):
        end = out.index(b"\n", at)
        word, line, status, n_out, n_err = out[at:end].split(b" ")
        assert word == b"job" and int(line) == len(results) + 1, out[at:end]
        at = end + 1
        n_out, n_err = int(n_out), int(n_err)
        results.append(Result(int(status), out[at:at + n_out], out[at + n_out:at + n_out + n_err]))
        at += n_out + n_err
    if p.returncode != 0 or len(results) != len(jobs) or b"Sanitizer" in p.stderr:
        running = jobs[len(results)] if len(results) < len(jobs) else None
        alone = b""
        if running is not None:
            # The job's own report went to its captured stream: run it alone
            # to show it.
            q = subprocess.run([kelmo] + running, env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
            alone = b"; alone it ends with status %d: %s" % (q.returncode, q.stderr[-4000:])
        raise RuntimeError("kelmo batch ended with status %d at job %s: %s%s"
                           % (p.returncode, running, p.stderr.decode(errors="replace")[-4000:],
                              alone.decode(errors="replace")))
    return results
