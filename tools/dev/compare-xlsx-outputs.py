#!/usr/bin/python3
"""Runs two kelmo builds over every XLSX file of the corpus and compares what
they write, byte for byte: `text --json`, `dump FILE cells`, `convert` to CSV
and to XLSX (also recalculated), a no-op `edit` and a one-cell `edit` (each output file, standard
output, standard error and exit status). Meant for a change that must not
change any output (memory or speed work): build the old and the new program,
then

    tools/dev/compare-xlsx-outputs.py OLD/kelmo NEW/kelmo [CORPUS] [JOBS]

It prints one line per difference and a total; exit 1 when anything
differed. What a save makes differently on every run is left out: a ZIP
output is compared entry by entry (name, order, method, bytes; not the
entries' times), and an encrypted one (a fresh salt each time) after
decrypting it with the file's password.
"""

import concurrent.futures
import csv
import io
import os
import subprocess
import sys
import tempfile
import zipfile

old, new = sys.argv[1], sys.argv[2]
corpus = sys.argv[3] if len(sys.argv) > 3 else os.path.join(os.path.dirname(__file__), "../../../shared/corpus")
jobs = int(sys.argv[4]) if len(sys.argv) > 4 else 3

files = []
with open(os.path.join(corpus, "MANIFEST.tsv"), newline="") as manifest:
    for row in csv.DictReader(manifest, delimiter="\t"):
        if row["format"].lower() == "xlsx":
            files.append((os.path.join(corpus, row["path"]), row.get("password") or ""))

# Each task: the verb's arguments, with OUT standing for its output file.
TASKS = [
    ("text", ["text", "--json", "IN"], None),
    ("cells", ["dump", "IN", "cells"], None),
    ("csv", ["convert", "IN", "OUT"], ".csv"),
    ("xlsx", ["convert", "IN", "OUT"], ".xlsx"),
    ("recalc", ["convert", "IN", "OUT", "--recalc"], ".xlsx"),
    ("noop", ["edit", "IN", "-o", "OUT"], ".xlsx"),
    ("set", ["edit", "IN", "-o", "OUT", "-e", "set A1 42"], ".xlsx"),
]


def run(program, path, password, task, work):
    name, args, suffix = task
    out = os.path.join(work, "out" + suffix) if suffix else None
    argv = [program] + [path if a == "IN" else out if a == "OUT" else a for a in args]
    env = dict(os.environ)
    env.pop("KELMO_PASSWORD", None)
    if password:
        env["KELMO_PASSWORD"] = password
    try:
        done = subprocess.run(argv, capture_output=True, env=env, timeout=300)
        status, stdout, stderr = done.returncode, done.stdout, done.stderr
    except subprocess.TimeoutExpired:
        status, stdout, stderr = "timeout", b"", b""
    written = None
    if out and os.path.exists(out):
        with open(out, "rb") as f:
            written = f.read()
        os.remove(out)
    # The program's own name differs between the builds.
    stderr = stderr.replace(program.encode(), b"kelmo")
    return status, stdout, stderr, written


def comparable(data, password):
    """The saved bytes without what differs from run to run."""
    if data and data.startswith(b"\xd0\xcf\x11\xe0") and password:
        try:
            import msoffcrypto
            source = msoffcrypto.OfficeFile(io.BytesIO(data))
            source.load_key(password=password)
            plain = io.BytesIO()
            source.decrypt(plain)
            data = plain.getvalue()
        except Exception as error:
            return ("undecryptable", str(error))
    if data and data.startswith(b"PK"):
        try:
            with zipfile.ZipFile(io.BytesIO(data)) as z:
                return [(i.filename, i.compress_type, i.extra, i.external_attr, z.read(i)) for i in z.infolist()]
        except Exception as error:
            return ("unreadable", str(error), data)
    return data


def compare(item):
    path, password = item
    differences = []
    with tempfile.TemporaryDirectory(prefix="kelmo-compare-") as work:
        for task in TASKS:
            a = run(old, path, password, task, work)
            b = run(new, path, password, task, work)
            for what, x, y in zip(("status", "stdout", "stderr", "output"), a, b):
                if what == "output" and x != y:
                    x, y = comparable(x, password), comparable(y, password)
                if x != y:
                    differences.append(f"{os.path.relpath(path, corpus)} {task[0]}: {what} differs")
    return differences


total = 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for differences in pool.map(compare, files):
        for line in differences:
            print(line)
        total += len(differences)
print(f"{len(files)} files x {len(TASKS)} tasks: {total} differences")
sys.exit(1 if total else 0)
