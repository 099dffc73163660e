#!/usr/bin/env python3
"""Compares what two kelmo builds print and write over the corpus.

    tools/dev/compare-outputs.py OLD_KELMO NEW_KELMO [--corpus DIR] [--jobs N] [--only FORMAT,...]

For every corpus file it runs, through both programs, `text --json`, `dump
FILE cells` (workbooks), `convert` (workbooks to CSV and XLSX, CSV to XLSX,
documents to DOCX) and a no-op `edit -o` (packages and CSV), and compares
statuses, standard output, standard error and the written files. Written
packages are compared entry by entry (names, order, compression method and
inflated bytes), since entry times follow the clock; protected files are
decrypted with the old program first, since each save draws a new salt.
An output that still differs between two runs of the old program alone is
listed as unstable, not as a difference. Exit 0 when nothing differs, 1
otherwise.
"""
import argparse
import concurrent.futures
import io
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "readers"))
import kelmo_check  # noqa: E402

WORKBOOKS = {"xlsx", "xls", "csv"}
PACKAGES = {"xlsx", "docx", "pptx"}
CONVERTS = {"xlsx": ["csv", "xlsx"], "xls": ["csv", "xlsx"], "csv": ["xlsx"], "docx": ["docx"]}
EDITABLE = PACKAGES | {"csv", "xls"}
TEXTUAL = PACKAGES | {"csv", "doc", "xls", "ppt", "txt"}


def jobs_for(index, fmt, path, password_file):
    """(name, arguments, output file or None) of each command run on one file;
    OUT in an argument stands for the side's output folder."""
    pw = ["--password-file", password_file] if password_file else []
    out = []
    if fmt in TEXTUAL:
        out.append(("text", ["text", "--json"] + pw + [path], None))
    if fmt in WORKBOOKS:
        out.append(("cells", ["dump"] + pw + [path, "cells"], None))
    for ext in CONVERTS.get(fmt, []):
        name = "%d.convert.%s" % (index, ext)
        out.append(("convert." + ext, ["convert"] + pw + [path, "OUT/" + name], name))
    if fmt in EDITABLE:
        name = "%d.edit.%s" % (index, fmt)
        out.append(("edit", ["edit"] + pw + [path, "-o", "OUT/" + name], name))
    return out


def canonical(data, argv, decrypter):
    """The bytes that matter of a written file: a package's entries, a
    protected file's decrypted package, else the bytes themselves."""
    if data is None:
        return None
    if data[:4] == b"PK\x03\x04":
        try:
            with zipfile.ZipFile(io.BytesIO(data)) as z:
                return tuple((i.filename, i.compress_type, z.read(i)) for i in z.infolist())
        except (zipfile.BadZipFile, OSError, EOFError):
            return data
    if data[:8] == b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" and "--password-file" in argv:
        password = argv[argv.index("--password-file") + 1]
        with tempfile.NamedTemporaryFile(suffix=".bin") as f:
            f.write(data)
            f.flush()
            p = subprocess.run([decrypter, "decrypt", "--password-file", password, f.name, "-"],
                               capture_output=True, stdin=subprocess.DEVNULL, timeout=300)
        if p.returncode == 0:
            return ("decrypted", canonical(p.stdout, [], decrypter))
    return data


def run_side(program, jobs, folder, chunks, decrypter):
    """Runs every job through `program` in `chunks` parallel batches; returns
    one (status, stdout, stderr, file bytes or None) per job."""
    os.makedirs(folder, exist_ok=True)
    concrete = [[a.replace("OUT/", folder + "/") if a.startswith("OUT/") else a for a in args]
                for _, _, args, _ in jobs]
    size = max(1, (len(concrete) + chunks - 1) // chunks)
    parts = [concrete[i:i + size] for i in range(0, len(concrete), size)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=chunks) as pool:
        done = list(pool.map(lambda part: kelmo_check.batch(program, part, bounds=(120, 6144)), parts))
    results = [r for part in done for r in part]
    marker = (folder + "/").encode()
    outcome = []
    for (_, _, _, out_name), argv, r in zip(jobs, concrete, results):
        data = None
        if out_name:
            target = os.path.join(folder, out_name)
            if os.path.exists(target):
                with open(target, "rb") as f:
                    data = f.read()
                os.remove(target)
        outcome.append((r.returncode, r.stdout.replace(marker, b"OUT/"), r.stderr.replace(marker, b"OUT/"),
                        canonical(data, argv, decrypter)))
    return outcome


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("old")
    parser.add_argument("new")
    shared = os.environ.get("KELMO_SHARED_DIR") or os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                "..", "..", "..", "shared")
    parser.add_argument("--corpus", default=os.path.join(shared, "corpus"))
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--only", default="", help="comma-separated formats")
    args = parser.parse_args()
    only = set(filter(None, args.only.split(",")))

    work = tempfile.mkdtemp(prefix="kelmo-compare-")
    try:
        jobs = []
        for index, row in enumerate(kelmo_check.rows(args.corpus)):
            fmt = row["format"]
            if only and fmt not in only:
                continue
            password_file = None
            if row["encrypted"] == "yes":
                if not row["password"]:
                    continue
                password_file = kelmo_check.password_file(work, row["password"])
            for what, argv, out_name in jobs_for(index, fmt, kelmo_check.file_path(args.corpus, row),
                                                 password_file):
                jobs.append((row["path"], what, argv, out_name))

        old = run_side(args.old, jobs, os.path.join(work, "old"), args.jobs, args.old)
        new = run_side(args.new, jobs, os.path.join(work, "new"), args.jobs, args.old)
        differing = [i for i in range(len(jobs)) if old[i] != new[i]]
        again = {}
        if differing:
            rerun = [jobs[i] for i in differing]
            for i, r in zip(differing, run_side(args.old, rerun, os.path.join(work, "old2"), args.jobs, args.old)):
                again[i] = r
        unstable = [i for i in differing if again[i] != old[i]]
        real = [i for i in differing if again[i] == old[i]]

        files = len({j[0] for j in jobs})
        print("compared %d outputs of %d files: %d differ, %d unstable between runs of the old program"
              % (len(jobs), files, len(real), len(unstable)))
        for label, group in (("DIFFERS", real), ("unstable", unstable)):
            for i in group:
                path, what = jobs[i][0], jobs[i][1]
                o, n = old[i], new[i]
                parts = [name for name, k in (("status", 0), ("stdout", 1), ("stderr", 2), ("file", 3))
                         if o[k] != n[k]]
                print("%s %s %s (%s; status %d -> %d)" % (label, path, what, ", ".join(parts), o[0], n[0]))
        return 1 if real else 0
    finally:
        shutil.rmtree(work, True)


if __name__ == "__main__":
    sys.exit(main())
