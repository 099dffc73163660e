"""What every reader check shares: finding kelmo, the test programs and the
corpus, skipping and failing, running kelmo (one process or one `kelmo
batch` for many files) and the package helpers the checks would otherwise
write again.

A check is a Python file in this folder that holds the line `# kelmo-check`;
tests/CMakeLists.txt registers it as readers.<name> and run_check.sh runs it
with /usr/bin/python3. Checks elsewhere (tests/interop) import this module
after putting this folder on sys.path:

    sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "readers"))

Exit statuses: 0 passed, 1 failed (with a reason), 77 skipped (with a
one-line reason: a reader or the corpus is absent).
"""

import atexit
import contextlib
import csv
import importlib
import locale
import os
import posixpath
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77


# --- ending a check --------------------------------------------------------

def skip(reason):
    """Ends the check as skipped: something it reads with is absent."""
    print("skipped: " + reason)
    sys.stdout.flush()
    sys.exit(SKIPPED)


def fail(reason):
    """Ends the check as failed, with the reason on one line."""
    print("FAIL: " + reason)
    sys.stdout.flush()
    sys.exit(1)


def compared(count, what="items", faults=0):
    """Prints how many items the check compared and ends it: failed when
    there were faults or nothing was compared, passed otherwise."""
    print("%d %s compared" % (count, what))
    if faults:
        fail("%d of %d %s differ" % (faults, count, what))
    if count == 0:
        fail("no %s compared" % what)


class Faults:
    """Collects failures so a check reports all of them, not the first:
    `bad(...)` prints one, `check(...)` counts a comparison and prints it
    when it fails, `finish(count, what)` ends the check."""

    def __init__(self, limit=None):
        self.count = 0
        self.checked = 0
        self.limit = limit

    def bad(self, message):
        self.count += 1
        if self.limit is None or self.count <= self.limit:
            print("FAIL: " + message)

    def check(self, condition, message):
        self.checked += 1
        if not condition:
            self.bad(message)
        return condition

    def finish(self, count, what="items"):
        compared(count, what, self.count)


# --- what a check needs ----------------------------------------------------

# Debian packages whose name is not python3-<module>.
PACKAGES = {"msoffcrypto": "python3-msoffcrypto-tool", "fontTools": "python3-fonttools"}


def need_modules(*names):
    """Skips unless every Python module imports, naming its Debian package."""
    for name in names:
        try:
            importlib.import_module(name)
        except ImportError:
            top = name.split(".")[0]
            skip("%s is missing" % PACKAGES.get(top, "python3-" + top))


def need_programs(*names, package=None):
    """Skips unless every program is on PATH; returns their paths."""
    found = []
    for name in names:
        path = shutil.which(name)
        if path is None:
            skip("%s is missing%s" % (name, " (%s)" % package if package else ""))
        found.append(path)
    return found[0] if len(found) == 1 else found


def source_dir():
    """The tests folder of the checkout."""
    return os.environ.get("KELMO_TEST_SOURCE_DIR") or os.path.dirname(HERE)


def binary_dir():
    """The build folder the checks run against."""
    return os.environ.get("KELMO_BINARY_DIR") or os.path.join(source_dir(), "..", "build", "test")


def kelmo():
    """The kelmo program under test ($KELMO); a check without it fails."""
    path = os.environ.get("KELMO", "")
    if not path:
        path = os.path.join(binary_dir(), "tools", "kelmo", "kelmo")
    if not os.access(path, os.X_OK):
        fail("kelmo is not built at %s (set KELMO)" % path)
    return path


def test_program(name):
    """A program of the test build: tests/<name> (an area's test program or
    a helper tool); a check without it fails."""
    path = os.path.join(binary_dir(), "tests", name)
    if not os.access(path, os.X_OK):
        fail("%s is not built at %s" % (name, path))
    return path


def shared_dir():
    return os.environ.get("KELMO_SHARED_DIR", "")


def corpus_dir(shared=None):
    """The corpus folder under `shared`, by default under $KELMO_SHARED_DIR."""
    return os.path.join(shared_dir() if shared is None else shared, "corpus")


def corpus(*needed):
    """The corpus folder; skips when its manifest (or any of the `needed`
    files, relative to it) is absent."""
    folder = corpus_dir()
    for name in needed or ("MANIFEST.tsv",):
        if not os.path.exists(os.path.join(folder, name)):
            skip("corpus not found (%s)" % os.path.join(folder, name))
    return folder


def shared_file(name):
    """A file of the shared folder ($KELMO_SHARED_DIR/name); skips when absent."""
    path = os.path.join(shared_dir(), name)
    if not os.path.exists(path):
        skip("%s is missing" % path)
    return path


@contextlib.contextmanager
def scratch(prefix="kelmo-check-"):
    """A folder removed when the check ends."""
    with tempfile.TemporaryDirectory(prefix=prefix) as folder:
        yield folder


def scratch_dir(prefix="kelmo-check-"):
    """A folder removed when the check's process ends."""
    folder = tempfile.mkdtemp(prefix=prefix)
    atexit.register(shutil.rmtree, folder, True)
    return folder


# --- the corpus manifest ---------------------------------------------------

def manifest_path(folder):
    return os.path.join(folder, "MANIFEST.tsv")


def available(folder):
    return os.path.isfile(manifest_path(folder))


def rows(folder):
    """Every row of the corpus's manifest, in its order, as a dict keyed by
    its header (path, format, size, encrypted, scheme, password, source,
    expected, notes); a column a line lacks reads as ""."""
    with open(manifest_path(folder), newline="", encoding="utf-8") as f:
        reader = csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE)
        header = next(reader)
        return [{name: (line[i] if i < len(line) else "") for i, name in enumerate(header)} for line in reader]


def file_path(folder, row):
    return os.path.join(folder, row["path"])


def holds_workbook(path):
    """A compound file that holds a workbook stream and no document stream,
    whatever its name: kelmo reads it as the workbook it is."""
    try:
        import olefile
        with olefile.OleFileIO(path) as ole:
            names = {"/".join(e).lower() for e in ole.listdir(streams=True, storages=False)}
    except Exception:  # noqa: BLE001 - not a compound file (or no olefile): not a workbook here
        return False
    return "worddocument" not in names and bool(names & {"workbook", "book"})


def holds_xls_chart(path):
    """A BIFF8 workbook stream with a chart substream's BOF (0x0809, dt 0x20)."""
    import struct
    try:
        import olefile
        with olefile.OleFileIO(path) as ole:
            if not ole.exists("Workbook"):
                return False
            data = ole.openstream("Workbook").read()
    except (OSError, ValueError, struct.error):
        return False
    at = 0
    while at + 4 <= len(data):
        kind, length = struct.unpack_from("<HH", data, at)
        if kind == 0x0809 and length >= 4 and at + 8 <= len(data) and struct.unpack_from("<H", data, at + 6)[0] == 0x20:
            return True
        at += 4 + length
    return False


def files(folder, formats, encrypted=False):
    """(manifest path, file path) of each row of those formats, in manifest
    order; encrypted rows only when asked."""
    wanted = {formats} if isinstance(formats, str) else set(formats)
    return [(r["path"], file_path(folder, r)) for r in rows(folder)
            if r["format"] in wanted and (encrypted or r["encrypted"] != "yes")]


# --- running kelmo ---------------------------------------------------------

# Programs whose plain runs go to one Session each (share()).
_SHARED = {}


def share(program=None):
    """From here on run() hands PROGRAM's command lines (kelmo's unless
    named) to one `kelmo batch -` when they take no stdin and no added
    environment: a check's loop then pays one start-up. end_shared() ends
    the batch and raises on a sanitizer report or a bad status, so a check
    calls it before it reports success."""
    _SHARED.setdefault(program or kelmo(), None)


def end_shared():
    sessions = [s for s in _SHARED.values() if s is not None]
    _SHARED.clear()
    for session in sessions:
        session.close()


def run(program, *args, stdin=None, env=None, timeout=None, text=False):
    """Runs a program with captured output (bytes unless text); `env` adds
    to the environment. stdin is bytes/str to feed, or None for none. No
    time limit unless given: CTest's limit on the check governs."""
    if program in _SHARED and stdin is None and not env:
        if _SHARED[program] is None:
            _SHARED[program] = Session(program)
        return _SHARED[program].run(*args, timeout=timeout, text=text)
    full = dict(os.environ)
    if env:
        full.update(env)
    return subprocess.run([program] + [str(a) for a in args], env=full, capture_output=True, timeout=timeout,
                          input=stdin, stdin=subprocess.DEVNULL if stdin is None else None, text=text)


def run_kelmo(*args, **kw):
    return run(kelmo(), *args, **kw)


class Result:
    """A job's status and output; from a bounded batch also its time in
    milliseconds, peak memory in KiB and the bound it passed ("-" none)."""

    def __init__(self, returncode, stdout, stderr, ms=None, peak=None, bound=None):
        self.returncode, self.stdout, self.stderr = returncode, stdout, stderr
        self.ms, self.peak, self.bound = ms, peak, bound


def _escape(field):
    return field.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


_NAMED_CONTROLS = {0x07: "\\a", 0x08: "\\b", 0x09: "\\t", 0x0A: "\\n", 0x0B: "\\v", 0x0C: "\\f", 0x0D: "\\r"}


def plain_escaped(text, keep_backslashes=False):
    """A text as kelmo's plain output escapes it (tools/kelmo/OutputQuoting):
    the backslash (unless kept), controls by their C names, the other C0 and
    C1 controls and DEL as octal."""
    out = []
    for c in text:
        code = ord(c)
        if c == "\\":
            out.append("\\" if keep_backslashes else "\\\\")
        elif code in _NAMED_CONTROLS:
            out.append(_NAMED_CONTROLS[code])
        elif code < 0x20 or 0x7F <= code <= 0x9F:
            out.append("\\%03o" % code)
        else:
            out.append(c)
    return "".join(out)


def password_file(directory, password):
    """A file holding the password, for a job's --password-file."""
    fd, path = tempfile.mkstemp(prefix="pw-", dir=directory)
    with os.fdopen(fd, "wb") as f:
        f.write(password.encode("utf-8") + b"\n")
    return path


def workers():
    """How many kelmo batches a long check may run at once: one for every
    four cores, up to four (KELMO_CHECK_JOBS=N chooses)."""
    chosen = int(os.environ.get("KELMO_CHECK_JOBS", "0") or 0)
    # The cores this process may run on: a run pinned to two cores
    # (taskset) shares them as a two-core machine would.
    cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 1)
    return chosen if chosen > 0 else min(4, max(1, cores // 4))


def bounded_sanitizer_options(options):
    """ASAN_OPTIONS for a batch whose jobs run in a worker under bounds.
    Such a worker is forked and leaves with _exit, so it makes no leak check
    of its own: the stack kept with every allocation would serve only the
    detail of a report (where the block was made and freed), and keeping
    them costs about a tenth of a job's time. The checks stay as they are,
    and a report still shows the stack of the bad access; the job run alone
    after a crash of the batch shows the rest. The batch process itself
    reads no fonts, so its leak check has nothing to suppress by a stack.
    An option the caller set is kept."""
    if "malloc_context_size=" in options:
        return options
    return ":".join(o for o in (options, "malloc_context_size=0") if o)


def batch(program, jobs, timeout=3600, bounds=None):
    """Runs many kelmo command lines through one `kelmo batch` process, so
    a corpus loop pays one start-up instead of one per file. Each job is an
    argument list (without the program). Returns one Result per job, in
    order. A crash of the batch raises RuntimeError with the job that was
    running, so a caller fails rather than misreads. With bounds (seconds,
    megabytes) the jobs run in a worker process under them (--job-timeout,
    --job-memory): a crash is then that job's status."""
    if not jobs:
        return []
    fd, path = tempfile.mkstemp(prefix="kelmo-jobs-", suffix=".tsv")
    try:
        with os.fdopen(fd, "w", encoding="utf-8", errors="surrogateescape") as f:
            for args in jobs:
                f.write("\t".join(_escape(a) for a in args) + "\n")
        env = dict(os.environ)
        env.pop("KELMO_PASSWORD", None)
        options = ["--job-timeout", str(bounds[0]), "--job-memory", str(bounds[1])] if bounds else []
        light = dict(env, ASAN_OPTIONS=bounded_sanitizer_options(env.get("ASAN_OPTIONS", ""))) if bounds else env
        p = subprocess.run([program, "batch"] + options + [path], env=light, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=timeout)
    finally:
        os.remove(path)
    out, results, at = p.stdout, [], 0
    while at < len(out) and len(results) < len(jobs):
        end = out.index(b"\n", at)
        fields = out[at:end].split(b" ")
        word, line, status, n_out, n_err = fields[:5]
        assert word == b"job" and int(line) == len(results) + 1 and len(fields) == (8 if bounds else 5), out[at:end]
        at = end + 1
        n_out, n_err = int(n_out), int(n_err)
        extra = (int(fields[5]), int(fields[6]), fields[7].decode()) if bounds else ()
        results.append(Result(int(status), out[at:at + n_out], out[at + n_out:at + n_out + n_err], *extra))
        at += n_out + n_err
    if p.returncode != 0 or len(results) != len(jobs) or b"Sanitizer" in p.stderr:
        running = jobs[len(results)] if len(results) < len(jobs) else None
        alone = b""
        if running is not None:
            # The job's own report went to its captured stream: run it alone
            # to show it.
            q = subprocess.run([program] + running, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                               timeout=timeout)
            alone = b"; alone it ends with status %d: %s" % (q.returncode, q.stderr[-4000:])
        raise RuntimeError("kelmo batch ended with status %d at job %s: %s%s"
                           % (p.returncode, running, p.stderr.decode(errors="replace")[-4000:],
                              alone.decode(errors="replace")))
    return results


class Session:
    """One `kelmo batch -` running command lines one at a time as a check
    asks for them, so a loop whose next command depends on the last answer
    still pays one start-up: run(*args) answers as run() does (returncode,
    stdout, stderr; bytes, or with text=True decoded as subprocess decodes).
    Jobs read /dev/null and do not see KELMO_PASSWORD. A crash or a timeout
    raises RuntimeError with the job, as does a sanitizer report or a bad
    status when the session ends (close(), or leaving its with block)."""

    def __init__(self, program=None):
        self.program = program or kelmo()
        self._errors = tempfile.TemporaryFile()
        self._env = dict(os.environ)
        self._env.pop("KELMO_PASSWORD", None)
        self._process = subprocess.Popen([self.program, "batch", "-"], env=self._env, stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=self._errors)
        self._buffer = bytearray()
        self._line = 0

    def __enter__(self):
        return self

    def __exit__(self, kind, error, trace):
        if kind is None:
            self.close()
        else:
            self._stop()

    def run(self, *args, timeout=None, text=False):
        import select
        job = [str(a) for a in args]
        deadline = time.monotonic() + timeout if timeout else None

        def take(count=None):
            """The next COUNT bytes, or the next line without its newline."""
            while True:
                if count is None and b"\n" in self._buffer:
                    end = self._buffer.index(b"\n")
                    data, self._buffer[:end + 1] = bytes(self._buffer[:end]), b""
                    return data
                if count is not None and len(self._buffer) >= count:
                    data, self._buffer[:count] = bytes(self._buffer[:count]), b""
                    return data
                left = None if deadline is None else deadline - time.monotonic()
                if left is not None and (left <= 0 or not select.select([self._process.stdout], [], [], left)[0]):
                    self._fail(job, "passed %s seconds" % timeout)
                chunk = os.read(self._process.stdout.fileno(), 1 << 16)
                if not chunk:
                    self._fail(job, "ended")
                self._buffer += chunk

        self._line += 1
        try:
            self._process.stdin.write(("\t".join(_escape(a) for a in job) + "\n").encode("utf-8", "surrogateescape"))
            self._process.stdin.flush()
        except BrokenPipeError:
            self._fail(job, "ended")
        fields = take().split(b" ")
        if len(fields) != 5 or fields[0] != b"job" or int(fields[1]) != self._line:
            self._fail(job, "answered %r" % b" ".join(fields))
        status, n_out, n_err = int(fields[2]), int(fields[3]), int(fields[4])
        out, err = take(n_out), take(n_err)
        if text:
            encoding = "utf-8" if sys.flags.utf8_mode else locale.getencoding()
            out, err = (b.decode(encoding).replace("\r\n", "\n").replace("\r", "\n") for b in (out, err))
        return subprocess.CompletedProcess([self.program] + job, status, out, err)

    def close(self):
        """Ends the batch; raises when it ended badly or printed a report."""
        if self._process is None:
            return
        self._process.stdin.close()
        status = self._process.wait(timeout=600)
        self._errors.seek(0)
        errors = self._errors.read()
        self._errors.close()
        self._process = None
        if status != 0 or b"Sanitizer" in errors:
            raise RuntimeError("kelmo batch - ended with status %d: %s" % (status, errors.decode(errors="replace")[-4000:]))

    def _stop(self):
        if self._process is not None:
            self._process.kill()
            self._process.wait()
            self._process = None
            self._errors.close()

    def _fail(self, job, what):
        self._process.kill()
        self._process.wait()
        self._errors.seek(0)
        errors = self._errors.read().decode(errors="replace")
        self._process = None
        self._errors.close()
        alone = ""
        if not what.startswith("passed"):
            # The job's own report went to its captured stream: run it alone to show it.
            q = subprocess.run([self.program] + job, env=self._env, stdin=subprocess.DEVNULL, capture_output=True,
                               timeout=600)
            alone = "; alone it ends with status %d: %s" % (q.returncode, q.stderr[-4000:].decode(errors="replace"))
        raise RuntimeError("kelmo batch - %s at job %s: %s%s" % (what, job, errors[-4000:], alone))


def lines(data):
    """The lines of a program's output (bytes or text), split at newlines
    only, as a shell reads them: no empty last line for the final newline."""
    if isinstance(data, bytes):
        data = data.decode("utf-8", "replace")
    parts = data.split("\n")
    return parts[:-1] if parts and parts[-1] == "" else parts


def expect_outputs(cases, what="commands"):
    """Cases as data: each is (expected standard output, kelmo arguments...),
    run through one `kelmo batch`; the output is compared without its
    trailing newlines. Prints each mismatch; returns how many there were."""
    results = batch(kelmo(), [list(args) for _, *args in cases])
    faults = 0
    for (want, *args), result in zip(cases, results):
        got = result.stdout.decode("utf-8", "replace").rstrip("\n")
        if result.returncode != 0 or got != want:
            faults += 1
            print("FAIL: kelmo %s: status %d, printed %r, expected %r%s"
                  % (" ".join(args), result.returncode, got, want,
                     "; " + result.stderr.decode("utf-8", "replace").strip() if result.stderr else ""))
    return faults


def eval_checks(cases, shown=120):
    """Cases as data for kelmo eval --json: each is (formula, judge), judge
    taking the result's kind and value and returning a problem or None. The
    formulas read no cell, so they sit at A1 (the default far corner makes
    every job grow the sheet to its last row); one `kelmo batch` runs them.
    Prints the first 40 problems and ends the check."""
    import json
    results = batch(kelmo(), [["eval", "--json", "--at", "A1", formula] for formula, _ in cases])
    problems = []
    for (formula, judge), result in zip(cases, results):
        if result.returncode != 0:
            problems.append("%s: kelmo failed: %s" % (formula[:shown], result.stderr.decode(errors="replace")[:200]))
            continue
        out = json.loads(result.stdout)
        problem = judge(out.get("kind"), out.get("value"))
        if problem:
            problems.append("%s: %s" % (formula[:shown], problem))
    for p in problems[:40]:
        print(p)
    compared(len(cases), "values", len(problems))


def expect_statuses(cases, one_line=(1,)):
    """Cases as data: each is (expected status, [kelmo arguments]) or
    (status, [arguments], text its standard error must hold), run through
    one `kelmo batch`. A failure with a status in `one_line` must say why in
    exactly one line on standard error. Prints each mismatch; returns how
    many there were and the results, in order."""
    results = batch(kelmo(), [list(case[1]) for case in cases])
    faults = 0
    for case, result in zip(cases, results):
        want, args = case[0], case[1]
        err = result.stderr.decode("utf-8", "replace")
        problem = None
        if result.returncode != want:
            problem = "status %d, expected %d: %s" % (result.returncode, want, err.strip())
        elif want in one_line and err.count("\n") != 1:
            problem = "expected one line on stderr, got: %r" % err
        elif len(case) > 2 and case[2] not in err:
            problem = "stderr %r lacks %r" % (err, case[2])
        if problem:
            faults += 1
            print("FAIL: kelmo %s: %s" % (" ".join(args), problem))
    return faults, results


def grey_png(width, height):
    """The bytes of a grey 8-bit PNG of that size."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + b"\x80" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def digit_width(family, size, bold=False):
    """The widest digit 0-9 of the face fontconfig draws `family` with, in
    points at `size` (fc-match under the run's FONTCONFIG_FILE, the face's
    advances read by fontTools): what a character of a column is."""
    need_modules("fontTools")
    from fontTools.ttLib import TTFont
    fc_match = need_programs("fc-match", package="fontconfig")
    pattern = family + (":bold" if bold else "")
    found = run(fc_match, "-f", "%{file}\t%{index}", pattern, text=True).stdout.split("\t")
    if len(found) != 2 or not found[0]:
        fail("fc-match finds no face for %s" % pattern)
    face = TTFont(found[0], fontNumber=int(found[1] or 0), lazy=True)
    cmap, advances = face.getBestCmap(), face["hmtx"]
    widest = max(advances[cmap[ord(c)]][0] for c in "0123456789")
    return widest * size / face["head"].unitsPerEm


def write_zip(path, entries, deflated=False):
    """A package of {name: text or bytes}, in that order; stored unless
    `deflated`."""
    import zipfile
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED if deflated else zipfile.ZIP_STORED) as z:
        for name, data in entries.items():
            z.writestr(name, data)
    return path


def gtest(program, test_filter, env=None, report=None, timeout=1800):
    """Runs the cases of a test program that `test_filter` selects with
    `env` added; fails the check with the program's output unless they ran
    and passed. With `report`, prints the output's lines that start with it
    (the cases' own count of what they compared) and fails without one.
    Returns the output."""
    p = run(program, "--gtest_filter=" + test_filter, env=env, timeout=timeout, text=True)
    out = p.stdout + p.stderr
    if p.returncode != 0:
        sys.stdout.write(out)
        fail("%s failed (status %d)" % (test_filter, p.returncode))
    if "[  PASSED  ]" not in out or "SKIPPED" in out:
        sys.stdout.write(out)
        fail("%s did not run to a pass" % test_filter)
    if report is not None:
        lines = [line for line in out.splitlines() if line.startswith(report)]
        if not lines:
            sys.stdout.write(out)
            fail("%s printed no line starting with %r" % (test_filter, report))
        print("\n".join(lines))
    return out


def csv_edit_cases(source, cases):
    """Cases as data for kelmo edit on a small CSV workbook (`source`, its
    bytes): each is ("OP|OP...", the CSV expected with rows separated by "|",
    each ended by CR LF), or ("OP|OP...", None) when an operation is refused
    (status 1, OUT untouched, one line on stderr). A case of three starts
    with where it edits: "in" (the source) or "new" (--new csv). One
    `kelmo batch` runs them all. Prints each mismatch; returns how many
    there were."""
    work = scratch_dir()
    path = os.path.join(work, "in.csv")
    with open(path, "wb") as f:
        f.write(source)
    outs = []
    for i, _ in enumerate(cases):
        outs.append(os.path.join(work, "out-%d.csv" % i))
        with open(outs[-1], "w") as f:
            f.write("old\n")
    jobs = []
    for case, out in zip(cases, outs):
        operations = case[-2]
        args = ["edit"] + (["--new", "csv"] if len(case) == 3 and case[0] == "new" else [path])
        for operation in operations.split("|"):
            args += ["-e", operation]
        jobs.append(args + ["-o", out])
    faults = Faults()
    for case, out, result in zip(cases, outs, batch(kelmo(), jobs)):
        operations, expected = case[-2], case[-1]
        err = result.stderr.decode("utf-8", "replace")
        with open(out, "rb") as f:
            got = f.read()
        if expected is None:
            faults.check(result.returncode == 1, "edit %s: status %d, expected 1" % (operations, result.returncode))
            faults.check(got == b"old\n", "edit %s: OUT was changed" % operations)
            faults.check(err.count("\n") == 1, "edit %s: stderr: %s" % (operations, err))
        elif faults.check(result.returncode == 0, "edit %s: status %d: %s" % (operations, result.returncode, err)):
            want = "".join(row + "\r\n" for row in expected.split("|")).encode() if expected else b""
            faults.check(got == want, "edit %s: got %r" % (operations, got))
    return faults.count


def sheet_formulas(folder, keep=lambda text: True):
    """{"=" + text: manifest path} of every <f> text `keep` takes in the
    worksheets of the corpus's unencrypted XLSX files (first file wins);
    damaged packages and parts are passed over."""
    import re
    import zipfile
    from lxml import etree
    formulas = {}
    for row in rows(folder):
        if row["format"] != "xlsx" or row["encrypted"] != "no":
            continue
        try:
            package = zipfile.ZipFile(file_path(folder, row))
        except Exception:
            continue
        for name in package.namelist():
            if not re.match(r"xl/worksheets/sheet\d+\.xml$", name):
                continue
            try:
                root = etree.fromstring(package.read(name))
            except Exception:
                continue  # a damaged part of a damaged sample
            for f in root.iter("{*}f"):
                if f.text and keep(f.text):
                    formulas.setdefault("=" + f.text, row["path"])
    return formulas


def formula_trees(formulas):
    """The lines `kelmo dump --new xlsx formula --each` prints for each
    formula (one process for the list; none may hold a line break)."""
    listing = os.path.join(scratch_dir(), "formulas.txt")
    with open(listing, "w", encoding="utf-8") as f:
        f.write("".join(formula + "\n" for formula in formulas))
    p = run(kelmo(), "dump", "--new", "xlsx", "formula", "--each", listing, text=True)
    if p.returncode != 0:
        fail("kelmo dump --each: status %d: %s" % (p.returncode, p.stderr.strip()))
    trees, number = {}, 0
    for line in p.stdout.split("\n"):
        if line.startswith("# "):
            number = int(line[2:])
            trees[number] = []
        elif number:
            trees[number].append(line)
    if len(trees) != len(formulas):
        fail("kelmo dump --each answered %d of %d formulas" % (len(trees), len(formulas)))
    return [trees[i + 1] for i in range(len(formulas))]


# --- package helpers -------------------------------------------------------

def rels_name(part):
    """The relationships part of `part` ("" names the package)."""
    folder, leaf = posixpath.split(part)
    return posixpath.join(folder, "_rels", leaf + ".rels")


def resolve(source, target):
    """A relationship target of `source` as a part name."""
    if target.startswith("/"):
        return target[1:]
    return posixpath.normpath(posixpath.join(posixpath.dirname(source), target))


def parse_xml(data):
    """lxml root of untrusted bytes: no entities resolved, no network."""
    from lxml import etree
    return etree.fromstring(data, etree.XMLParser(resolve_entities=False, no_network=True))


def related_part(archive, kind, source="word/document.xml"):
    """(name, root) of the first internal part `source` relates with a type
    ending in /kind: (None, None) without one, (name, None) when that part
    is missing or not XML."""
    try:
        rels = parse_xml(archive.read(rels_name(source)))
    except Exception:
        return None, None
    for rel in rels:
        if rel.get("Type", "").endswith("/" + kind) and rel.get("TargetMode") != "External":
            name = resolve(source, rel.get("Target", ""))
            try:
                return name, parse_xml(archive.read(name))
            except Exception:
                return name, None
    return None, None


def c14n(element):
    """Canonical XML of an lxml element, for comparing content not spelling."""
    from lxml import etree
    return etree.tostring(element, method="c14n")
