#!/usr/bin/python3
"""Checks each function help example ("=FORMULA gives RESULT (with A1 = 1,
...)") three ways: kelmo eval with the same cells prints RESULT; an openpyxl
workbook with one sheet per example, recalculated by ssconvert --recalc and
by LibreOffice, holds RESULT (numbers within the rounding RESULT shows).
Differences a peer is known to have are listed with both results and do
not fail; any other difference does."""
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import openpyxl  # noqa: E402

FORMULA_CELL = "J20"

# Peers that show a value their own way, though the value is the same or
# the function is the peer's to define: (peer, function) -> why.
KNOWN = {
    ("gnumeric", "DATEDIF"): "the peer takes the unit in small letters only (\"y\"); \"Y\" is #VALUE! there",
    ("gnumeric", "DOLLAR"): "the currency text follows the peer's locale",
    ("libreoffice", "DOLLAR"): "the currency text follows the peer's locale",
    ("gnumeric", "TODAY"): "volatile; compared only as TRUE",
}


def read_table(path):
    entries = {}
    pattern = re.compile(r'^"((?:[^"\\]|\\.)*)"\s*=\s*"((?:[^"\\]|\\.)*)";$')
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = pattern.match(line.strip())
            if m:
                unescape = lambda s: re.sub(r"\\(.)", lambda x: "\n" if x.group(1) == "n" else x.group(1), s)
                entries[unescape(m.group(1))] = unescape(m.group(2))
    return entries


def parse_example(text):
    cells = []
    m = re.match(r"^(.*) \(with (.*)\)$", text)
    if m:
        text = m.group(1)
        for item in m.group(2).split(", "):
            ref, value = item.split(" = ", 1)
            cells.append((ref, value))
    formula, result = text.split(" gives ", 1)
    return formula, result, cells


def typed(value):
    try:
        return int(value)
    except ValueError:
        try:
            return float(value)
        except ValueError:
            return value


def decimals(text):
    m = re.match(r"^-?\d+(?:\.(\d+))?$", text)
    return len(m.group(1) or "") if m else None


def agrees(stated, got):
    if isinstance(got, bool):
        return stated == ("TRUE" if got else "FALSE")
    if isinstance(got, datetime.datetime):
        got = (got - datetime.datetime(1899, 12, 30)).total_seconds() / 86400
    elif isinstance(got, datetime.time):
        got = (got.hour * 3600 + got.minute * 60 + got.second) / 86400
    if isinstance(got, (int, float)):
        places = decimals(stated)
        if places is None:
            return False
        # The text shows 10 significant digits at most.
        tolerance = max(0.5 * 10 ** -places, abs(got) * 5e-10) + 1e-12
        return abs(float(stated) - got) <= tolerance
    return got is not None and str(got) == stated


def main():
    table = read_table(sys.argv[1])
    examples = []
    for key, value in sorted(table.items()):
        if key.endswith("_EXAMPLE") and value:
            name = key[len("FUNCTION_"):-len("_EXAMPLE")]
            examples.append((name,) + parse_example(value))
    if len(examples) < 100:
        print(f"FAIL: only {len(examples)} examples read from {sys.argv[1]}")
        return 1
    failures = []
    notes = []

    kelmo = os.environ.get("KELMO")
    if kelmo and os.access(kelmo, os.X_OK):
        for name, formula, result, cells in examples:
            args = [kelmo, "eval"]
            for ref, value in cells:
                args += ["-c", f"{ref}={value}"]
            got = subprocess.run(args + ["--at", FORMULA_CELL, formula], capture_output=True, text=True,
                                 env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0")).stdout.strip()
            if got != result:
                failures.append(f"kelmo {name}: {formula} gives {got!r}, the help says {result!r}")
    else:
        print("note: KELMO not set, kelmo eval not compared")

    work = tempfile.mkdtemp(prefix="kelmo-fn-examples-")
    try:
        book = openpyxl.Workbook()
        book.remove(book.active)
        for i, (name, formula, result, cells) in enumerate(examples):
            sheet = book.create_sheet(f"F{i}")
            for ref, value in cells:
                sheet[ref] = typed(value)
            # A file names the functions newer than its format with a prefix.
            sheet[FORMULA_CELL] = re.sub(r"\b(RANK\.EQ|RANK\.AVG)\(", r"_xlfn.\1(", formula)
        source = os.path.join(work, "examples.xlsx")
        book.save(source)

        peers = {}
        if shutil.which("ssconvert"):
            out = os.path.join(work, "gnumeric.xlsx")
            subprocess.run(["ssconvert", "--recalc", source, out], check=True, capture_output=True, timeout=240)
            peers["gnumeric"] = out
        else:
            print("note: ssconvert (gnumeric) is not installed")
        import libreoffice
        if libreoffice.program():
            outdir = os.path.join(work, "lo")
            peers["libreoffice"] = libreoffice.convert([source], "xlsx", outdir, recalc=True)[os.path.abspath(source)]
        else:
            print("note: soffice (LibreOffice) is not installed")
        if not peers:
            print("SKIP: neither ssconvert nor soffice is installed")
            return 77
        for peer, path in peers.items():
            recalculated = openpyxl.load_workbook(path, data_only=True)
            for i, (name, formula, result, cells) in enumerate(examples):
                got = recalculated[f"F{i}"][FORMULA_CELL].value
                if agrees(result, got):
                    continue
                line = f"{peer} {name}: {formula} gives {got!r}, the help says {result!r}"
                if (peer, name) in KNOWN:
                    notes.append(line + f" ({KNOWN[(peer, name)]})")
                else:
                    failures.append(line)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    for line in notes:
        print("known: " + line)
    for line in failures:
        print("FAIL: " + line)
    print(f"{len(examples)} examples, {len(failures)} differences, {len(notes)} known")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
