#!/usr/bin/python3
"""Runs LibreOffice for the interop checks: one soffice process per batch of
files (convert) or one office per check reached over UNO (Session), each with
its own fresh profile that is removed afterwards. A hang or a crash fails with
the name of the file soffice was on, and only the processes started here are
killed (by their process group). SOFFICE names another program to run.

Python:
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import libreoffice
    libreoffice.skip_unless_available(uno=False)
    outputs = libreoffice.convert(files, "csv", outdir, recalc=True)

Conversions are kept in the peer cache (peer_cache.py), keyed by the
input's name and bytes, the conversion asked, the installed LibreOffice and
the fonts it would see.

Shell:
    python3 libreoffice.py available [--uno]      exit 77 with a reason when absent
    python3 libreoffice.py convert --to FMT --outdir DIR [--recalc]
        [--filter-options OPTS] [--timeout SECONDS] FILE...
"""
import argparse
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import uuid

import peer_cache

# Recalculate formulas of loaded XLSX and ODF files instead of trusting their
# cached values (0 = always).
SETTINGS_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" \
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
"""
# No lock files beside the documents it opens: the corpus is read in place
# while other checks walk its folders.
NO_LOCKING = """<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseLocking" oor:op="fuse">\
<value>false</value></prop></item>
"""
RECALC_SETTINGS = """<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" \
oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse">\
<value>0</value></prop></item>
"""


class PeerFailure(Exception):
    """LibreOffice failed on FILE (hung, crashed, exited non-zero or wrote nothing)."""

    def __init__(self, file, reason):
        super().__init__(f"{file}: {reason}")
        self.file = file
        self.reason = reason


def program():
    """The soffice to run: $SOFFICE, else soffice or libreoffice on PATH, else None."""
    chosen = os.environ.get("SOFFICE")
    if chosen:
        return shutil.which(chosen) or (chosen if os.access(chosen, os.X_OK) else None)
    return shutil.which("soffice") or shutil.which("libreoffice")


def _have_uno():
    try:
        import uno  # noqa: F401
    except ImportError:
        return False
    return True


def available(uno=True):
    """(True, "") when LibreOffice (and python3-uno when uno) can run, else (False, reason)."""
    if program() is None:
        return False, "soffice (LibreOffice) is not installed"
    if uno and not _have_uno():
        return False, "python3-uno is not installed"
    return True, ""


def skip_unless_available(uno=True):
    """Exits 77 (skipped) with a one-line reason when LibreOffice cannot run."""
    ok, reason = available(uno)
    if not ok:
        print(f"SKIP: {reason}")
        sys.exit(77)


def _new_profile(recalc):
    profile = tempfile.mkdtemp(prefix="kelmo-lo-profile-")
    os.makedirs(os.path.join(profile, "user"))
    with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w", encoding="utf-8") as f:
        f.write(SETTINGS_HEAD + NO_LOCKING + (RECALC_SETTINGS if recalc else "") + "</oor:items>\n")
    return profile


def _profile_argument(profile):
    return "-env:UserInstallation=file://" + profile


def _kill_group(process):
    """Kills the process group of PROCESS (started with start_new_session) while its
    leader is not yet reaped, so the group id still belongs to what we started."""
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass
    process.wait()


def _last_words(text, limit=300):
    lines = [line.strip() for line in text.splitlines() if line.strip()]
    return " / ".join(lines[-3:])[-limit:]


def _message_for(path, log):
    """soffice's own error line following its 'convert FILE' line, if any."""
    lines = log.splitlines()
    for i, line in enumerate(lines):
        if line.startswith("convert ") and os.path.abspath(path) in line:
            for following in lines[i + 1:i + 3]:
                if following.startswith("Error"):
                    return following.strip()
    for line in lines:
        if line.startswith("Error") and os.path.basename(path) in line:
            return line.strip()
    return ""


def output_path(file, to, outdir):
    """Where soffice writes FILE converted to TO ("csv", "xlsx", "pdf", ...)."""
    stem = os.path.splitext(os.path.basename(file))[0]
    return os.path.join(outdir, stem + "." + to.split(":", 1)[0])


def sheet_outputs(path):
    """The STEM-SHEET.EXT files a CSV export of some or all sheets (a sheet
    number or -1 in the filter options) writes instead of STEM.EXT."""
    stem, extension = os.path.splitext(path)
    return sorted(glob.glob(glob.escape(stem) + "-*" + extension))


def _written(path):
    return (os.path.exists(path) and os.path.getsize(path) > 0) or bool(sheet_outputs(path))


def _setup_key(soffice):
    # The default paper (PAPERSIZE) only where a check sets it, so that the
    # outputs kept for the others keep their keys.
    paper = ("PAPERSIZE",) if os.environ.get("PAPERSIZE") else ()
    return peer_cache.program_key(soffice, companions=("versionrc", "soffice.bin", "libmergedlo.so"), fonts=True,
                                  environment=("FONTCONFIG_FILE", "SAL_USE_VCLPLUGIN", "LANG", "LC_ALL", "TZ") + paper)


def _cache_key(soffice, file, target, recalc, infilter):
    return peer_cache.keys(_setup_key(soffice), [target, recalc, infilter], [file])


def cache_keys(file, what):
    """The peer-cache keys (peer_cache.keys) under which a check keeps what it
    learnt of running this LibreOffice on FILE beyond an output convert()
    keeps, WHAT naming it: that soffice hung or crashed on the file, say."""
    return peer_cache.keys(_setup_key(program()), ["check", what], [os.path.abspath(file)])


# A kept conversion holds "0.EXT" for OUT itself, or "0-SHEET.EXT" for each
# sheet file written in its place.
def _cache_fetch(keys, out):
    stem = os.path.splitext(os.path.basename(out))[0]
    for key in keys:
        names = peer_cache.kept_names(key)
        if names and peer_cache.fetch(key, {name: os.path.join(os.path.dirname(out), stem + name[1:])
                                            for name in names}):
            return True
    return False


def _cache_store(keys, out):
    stem = os.path.splitext(os.path.basename(out))[0]
    # Sheet files stand in for OUT only when it was not written.
    made = [out] if os.path.exists(out) else sheet_outputs(out)
    peer_cache.store(keys[-1], {"0" + os.path.basename(path)[len(stem):]: path for path in made})


# What is kept of a file that a first run and its retry both left out.
_LEFT_OUT = "left-out"


def _left_out_keys(soffice, file, target, recalc, infilter):
    return peer_cache.keys(_setup_key(soffice), [target, recalc, infilter, "left out by two runs"], [file])


def _left_out_before(soffice, file, target, recalc, infilter):
    return any(peer_cache.kept_names(k) == [_LEFT_OUT] for k in _left_out_keys(soffice, file, target, recalc, infilter))


def _remember_left_out(soffice, file, target, recalc, infilter):
    with tempfile.NamedTemporaryFile("w", prefix="kelmo-left-out-", delete=False) as f:
        f.write("soffice wrote nothing for this file in two runs\n")
    try:
        peer_cache.store(_left_out_keys(soffice, file, target, recalc, infilter)[-1], {_LEFT_OUT: f.name})
    finally:
        os.remove(f.name)


def convert(files, to, outdir, timeout=240, filter_options=None, recalc=False, missing_ok=False, infilter=None,
            per_file=0, retry=False):
    """Converts FILES to TO in OUTDIR with one soffice process; returns {file: output path}
    (an export of several sheets writes the files of sheet_outputs(path) instead).

    filter_options is what follows TO in --convert-to ("Text - txt - csv
    (StarCalc):44,34,76" for a CSV export). Raises PeerFailure naming the
    first file without output when soffice hangs past TIMEOUT seconds, exits
    non-zero or writes nothing for a file; with missing_ok, a file soffice
    cannot open (it says so and goes on) is only left out of the result.
    infilter names the import filter the files are read with ("Text
    (encoded):UTF8"). per_file adds that many seconds to TIMEOUT for each
    file soffice is given, so a long batch on a loaded machine gets the
    time its length needs. With retry (and missing_ok), the files a run
    left without output are given once more to a fresh soffice: one that
    failed to load a file while the machine was short of memory or time
    then converts it. A file both runs left out is remembered in the peer
    cache, and later calls give it the first run alone."""
    files = [os.path.abspath(f) for f in files]
    if not files:
        raise ValueError("convert: no files")
    soffice = program()
    if soffice is None:
        raise PeerFailure(files[0], "soffice (LibreOffice) is not installed")
    os.makedirs(outdir, exist_ok=True)
    outputs = {}
    for f in files:
        out = output_path(f, to, outdir)
        if out in outputs.values():
            raise ValueError(f"convert: two files of the batch would both write {out}")
        outputs[f] = out
        for stale in [out] + sheet_outputs(out):
            if os.path.exists(stale):
                os.remove(stale)
    target = to if filter_options is None else f"{to}:{filter_options}"
    keys = {f: _cache_key(soffice, f, target, recalc, infilter) for f in files} if peer_cache.directory() else {}
    todo = [f for f in files if not (keys and _cache_fetch(keys[f], outputs[f]))]
    runs = 2 if retry and missing_ok else 1
    for attempt in range(runs):
        if attempt and keys:
            # A file that two runs left out before gets no second run again.
            todo = [f for f in todo if not _left_out_before(soffice, f, target, recalc, infilter)]
        if not todo:
            break
        _run_soffice(soffice, todo, target, outdir, {f: outputs[f] for f in todo}, timeout + per_file * len(todo),
                     recalc, missing_ok, infilter)
        for f in todo:
            if keys and _written(outputs[f]):
                _cache_store(keys[f], outputs[f])
        todo = [f for f in todo if not _written(outputs[f])]
    if runs == 2 and keys:
        for f in todo:
            _remember_left_out(soffice, f, target, recalc, infilter)
    return {f: out for f, out in outputs.items() if _written(out)}


def _run_soffice(soffice, files, target, outdir, outputs, timeout, recalc, missing_ok, infilter):
    profile = _new_profile(recalc)
    log_file = tempfile.TemporaryFile(mode="w+", encoding="utf-8", errors="replace")
    try:
        process = subprocess.Popen(
            [soffice, _profile_argument(profile), "--headless", "--norestore", "--nologo", "--nolockcheck",
             "--convert-to", target, "--outdir", outdir] + ([f"--infilter={infilter}"] if infilter else []) + files,
            stdin=subprocess.DEVNULL, stdout=log_file, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            status = process.wait(timeout=timeout)
            timed_out = False
        except subprocess.TimeoutExpired:
            _kill_group(process)
            status, timed_out = None, True
        log_file.seek(0)
        log = log_file.read()
    finally:
        log_file.close()
        shutil.rmtree(profile, ignore_errors=True)
    missing = [f for f in files if not _written(outputs[f])]
    if timed_out:
        raise PeerFailure(missing[0] if missing else files[-1], f"soffice did not finish within {timeout} s")
    if status != 0:
        reason = f"soffice exited with status {status}" if status > 0 else f"soffice died of signal {-status}"
        words = _last_words(log)
        raise PeerFailure(missing[0] if missing else files[-1], reason + (f": {words}" if words else ""))
    if missing and not missing_ok:
        message = _message_for(missing[0], log)
        raise PeerFailure(missing[0], "soffice wrote no output" + (f" ({message})" if message else ""))


class Session:
    """One headless office reached over UNO, for a whole check:

        with libreoffice.Session(timeout=240) as office:
            doc = office.load(path)          # hidden, remembered as the current file
            ...
            doc.close(True)

    The office runs in its own process group with its own profile; leaving
    the block kills that group and removes the profile. Past TIMEOUT seconds
    a watchdog kills the office, and the block raises PeerFailure naming the
    file last loaded (or the one given to office.working_on())."""

    def __init__(self, timeout=240, recalc=False, start_timeout=60):
        self.timeout = timeout
        self.recalc = recalc
        self.start_timeout = start_timeout
        self.current = "(office start)"
        self.context = None
        self.desktop = None
        self._process = None
        self._profile = None
        self._watchdog = None
        self._expired = False
        self._lock = threading.Lock()

    def __enter__(self):
        import faulthandler

        import uno

        # A crash in the UNO bridge then names the Python line it came from.
        faulthandler.enable()
        from com.sun.star.connection import NoConnectException

        soffice = program()
        if soffice is None:
            raise PeerFailure(self.current, "soffice (LibreOffice) is not installed")
        self._profile = _new_profile(self.recalc)
        pipe = "kelmo-" + uuid.uuid4().hex
        self._process = subprocess.Popen(
            [soffice, _profile_argument(self._profile), "--headless", "--invisible", "--norestore", "--nologo",
             "--nodefault", "--nolockcheck", f"--accept=pipe,name={pipe};urp;"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        self._watchdog = threading.Timer(self.timeout, self._expire)
        self._watchdog.daemon = True
        self._watchdog.start()
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + self.start_timeout
        try:
            while True:
                try:
                    self.context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
                    break
                except NoConnectException:
                    if self._expired:
                        raise PeerFailure(self.current, f"soffice did not finish within {self.timeout} s")
                    if self._process.poll() is not None:
                        raise PeerFailure(self.current, f"soffice exited with status {self._process.returncode}")
                    if time.monotonic() > deadline:
                        raise PeerFailure(self.current, f"soffice did not accept a connection in {self.start_timeout} s")
                    time.sleep(0.25)
            self.desktop = self.context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop",
                                                                                 self.context)
        except BaseException:
            self._stop()
            raise
        return self

    def _expire(self):
        with self._lock:
            self._expired = True
            if self._process is not None and self._process.poll() is None:
                try:
                    os.killpg(self._process.pid, signal.SIGKILL)
                except (ProcessLookupError, PermissionError):
                    pass

    def working_on(self, name):
        """Names what the office works on now, for the failure message."""
        self.current = name

    def load(self, path, **properties):
        """Opens PATH hidden (plus the given media descriptor properties)."""
        import uno

        self.current = path
        url = path if ":" in path.split("/", 1)[0] else uno.systemPathToFileUrl(os.path.abspath(path))
        args = dict({"Hidden": True}, **properties)
        return self.desktop.loadComponentFromURL(url, "_blank", 0, props(**args))

    def new_sheet_document(self):
        self.current = "(new spreadsheet)"
        return self.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, props(Hidden=True))

    def _stop(self):
        if self._watchdog is not None:
            self._watchdog.cancel()
        with self._lock:
            if self._process is not None and self._process.returncode is None:
                _kill_group(self._process)
        if self._profile is not None:
            shutil.rmtree(self._profile, ignore_errors=True)

    def __exit__(self, kind, error, trace):
        expired = self._expired
        died = self._process is not None and self._process.poll() is not None
        self._stop()
        if kind is not None and not isinstance(error, PeerFailure) and (expired or died):
            # A UNO call failed because the office hung (killed by the watchdog) or died.
            if expired:
                reason = f"soffice did not finish within {self.timeout} s"
            else:
                reason = f"soffice died (status {self._process.returncode}): {error}"
            raise PeerFailure(self.current, reason) from error
        return False


def props(**values):
    """A tuple of com.sun.star.beans.PropertyValue from keyword arguments."""
    from com.sun.star.beans import PropertyValue

    result = []
    for name, value in values.items():
        p = PropertyValue()
        p.Name, p.Value = name, value
        result.append(p)
    return tuple(result)


def main(argv):
    parser = argparse.ArgumentParser(prog="libreoffice.py")
    commands = parser.add_subparsers(dest="command", required=True)
    check = commands.add_parser("available", help="exit 77 with a reason when LibreOffice cannot run")
    check.add_argument("--uno", action="store_true", help="python3-uno is needed too")
    run = commands.add_parser("convert", help="convert files with one soffice process")
    run.add_argument("--to", required=True)
    run.add_argument("--outdir", required=True)
    run.add_argument("--recalc", action="store_true")
    run.add_argument("--filter-options")
    run.add_argument("--timeout", type=float, default=240)
    run.add_argument("files", nargs="+")
    args = parser.parse_args(argv)
    if args.command == "available":
        skip_unless_available(uno=args.uno)
        return 0
    try:
        convert(args.files, args.to, args.outdir, timeout=args.timeout, filter_options=args.filter_options,
                recalc=args.recalc)
    except PeerFailure as failure:
        print(f"FAIL: LibreOffice on {failure.file}: {failure.reason}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
