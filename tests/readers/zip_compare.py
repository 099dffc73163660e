"""Checks what the ZIP tests of BaseTests left in a folder against Python's
zipfile, for zip_entries_match_zipfile.py and zip_rezip_passes_unzip.py:

  check_entries(CORPUS, DIR)  entries.tsv against zipfile's reading of every
                              corpus package: names and bytes
  check_rezip(CORPUS, DIR)    every re-created package in rezip/ passes
                              zipfile.testzip() and holds the original's
                              entries, names and bytes
"""
import hashlib
import os
import sys
import zipfile

import kelmo_check as kc


def manifest_notes(corpus):
    return {row["path"]: row["notes"] for row in kc.rows(corpus)}


def fuzzed(path, notes):
    note = notes.get(path, "")
    return "fuzzed" in note or "malformed" in note or "truncated" in path


def local_order(archive):
    # Our reader lists entries in local-header order.
    return sorted(archive.infolist(), key=lambda info: info.header_offset)


def repeats_a_name(infos):
    # Names as our lookup compares them: case folded, no leading "/".
    keys = [(i.filename[1:] if i.filename.startswith("/") else i.filename).casefold() for i in infos]
    return len(set(keys)) != len(keys)


def read_entries(dump):
    packages = {}
    with open(dump, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 2:
                packages[parts[0]] = (parts[1], [])
            else:
                packages[parts[0]][1].append(parts[1:])
    return packages


def check_entries(corpus, folder):
    notes = manifest_notes(corpus)
    packages = read_entries(os.path.join(folder, "entries.tsv"))
    problems = []
    compared = entries_compared = refused = 0
    noted = []
    for path, (status, ours) in packages.items():
        # On a fuzzed package zipfile and we may recover differently (or
        # not at all); differences there are shown, not counted.
        found = noted if fuzzed(path, notes) else problems
        try:
            archive = zipfile.ZipFile(os.path.join(corpus, path))
            infos = local_order(archive)
        except Exception as error:  # zipfile cannot open it either
            if status == "ok":
                found.append(f"{path}: we read it, zipfile fails: {error}")
            continue
        if status == "two entries with one name" and repeats_a_name(infos):
            # zipfile lists both and reads the last; we refuse the package.
            refused += 1
            continue
        if status != "ok":
            # A fuzzed package may be refused where zipfile recovers.
            found.append(f"{path}: zipfile reads it, we fail: {status}")
            continue
        compared += 1
        if len(infos) != len(ours):
            found.append(f"{path}: {len(ours)} entries, zipfile {len(infos)}")
            continue
        for info, (index, raw_hex, path_hex, size, digest) in zip(infos, ours):
            entries_compared += 1
            name = bytes.fromhex(path_hex).decode("utf-8")
            if name != info.filename:
                found.append(f"{path}[{index}]: name {name!r}, zipfile {info.filename!r}")
            try:
                data = archive.read(info)
            except Exception as error:
                if size != "-":
                    found.append(f"{path}[{index}] {info.filename}: zipfile fails ({error}), we read {size} bytes")
                continue
            if size == "-":
                found.append(f"{path}[{index}] {info.filename}: zipfile reads {len(data)} bytes, we fail: {digest}")
            elif int(size) != len(data) or digest != hashlib.sha256(data).hexdigest():
                found.append(f"{path}[{index}] {info.filename}: bytes differ")
    for note in noted:
        print("fuzzed, recovered differently:", note)
    return problems, (f"{compared} packages, {entries_compared} entries equal to zipfile's; "
                      f"{refused} packages that repeat a name refused")


def check_rezip(corpus, folder):
    problems = []
    count = 0
    with open(os.path.join(folder, "rezip.tsv"), encoding="utf-8") as f:
        for line in f:
            name, source = line.rstrip("\n").split("\t")
            count += 1
            try:
                rezipped = zipfile.ZipFile(os.path.join(folder, name))
                bad = rezipped.testzip()
                if bad is not None:
                    problems.append(f"{source}: testzip fails on {bad}")
                    continue
                original = local_order(zipfile.ZipFile(os.path.join(corpus, source)))
                again = rezipped.infolist()
                if [i.filename for i in original] != [i.filename for i in again]:
                    problems.append(f"{source}: names differ after re-zipping")
                    continue
                with zipfile.ZipFile(os.path.join(corpus, source)) as before:
                    for a, b in zip(original, again):
                        if before.read(a) != rezipped.read(b):
                            problems.append(f"{source}: {a.filename} differs after re-zipping")
            except Exception as error:
                problems.append(f"{source}: {error}")
    return problems, f"{count} re-created packages pass testzip() with the original entries"


def zip_tests(test_name):
    """Runs a ZipCorpus case of BaseTests that leaves its files in a scratch
    folder; returns (corpus, folder)."""
    corpus, folder = kc.corpus(), kc.scratch_dir()
    kc.gtest(kc.test_program("BaseTests"), "ZipCorpus." + test_name, {"KELMO_ZIP_INTEROP_DIR": folder})
    return corpus, folder


def report(problems, summary):
    """Ends the check with the problems found, or passes it with the summary."""
    for problem in problems[:50]:
        print(problem)
    if problems:
        kc.fail(f"{len(problems)} problems")
    print(summary)
