#!/usr/bin/python3
# kelmo-check
"""kelmo dump FILE cells: the conditional results of XLSX workbooks read
through the XLSX road, against the results worked out independently by
tests/Spreadsheet/data/cf_openpyxl_gen.py from the rules openpyxl reads
(its fixture and the corpus's workbooks with conditional formats).
"""

import kelmo_check as kc
import json
import os
import re
import subprocess
import sys

NO_COLOR = 0xFFFFFF00
HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "..", "Spreadsheet", "data", "cf_openpyxl.json")
FIXTURE = os.path.join(HERE, "..", "Spreadsheet", "data", "cf_openpyxl_fixture.xlsx")


def corpus_path(corpus, name):
    for folder, _, files in os.walk(corpus):
        if name in files:
            return os.path.join(folder, name)
    return None


def cell_name(col, row):
    letters = ""
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        letters = chr(65 + rest) + letters
    return "%s%d" % (letters, row + 1)


def dump_cells(kelmo, path):
    out = subprocess.run([kelmo, "dump", path, "cells"], capture_output=True, check=True).stdout.decode("utf-8")
    sheets, current = {}, None
    for line in out.splitlines():
        if line.startswith("# sheet "):
            current = sheets.setdefault(line[len("# sheet "):], {})
            continue
        name = line.split(" ", 1)[0]
        fields = dict(re.findall(r" (cf[-a-z]*)=(\S+)", line))
        current[name] = fields
    return sheets


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    cases = json.load(open(CASES))
    failures, checked, dumps = [], 0, {}
    for entry in cases["sheets"]:
        book, sheet = entry["source"].split("!", 1)
        path = FIXTURE if book == "fixture" else corpus_path(corpus, book)
        if not path:
            print("skipped (not in the corpus): " + book)
            continue
        if path not in dumps:
            dumps[path] = dump_cells(kelmo, path)
        cells = dumps[path].get(sheet)
        if cells is None:
            failures.append("%s: sheet missing from the dump" % entry["source"])
            continue
        for want in entry["expected"]:
            name = cell_name(want["col"], want["row"])
            got = cells.get(name)
            where = "%s!%s" % (entry["source"], name)
            if got is None:
                # A position without a stored cell shows nothing to compare.
                continue
            bits = int(got.get("cf", "0x0"), 16)
            if "fill" in want:
                fill = int(got.get("cf-fill", "ffffff00"), 16) if bits & 0x1 else NO_COLOR
                checked += 1
                if fill != want["fill"]:
                    failures.append("%s: fill %08x, expected %08x" % (where, fill, want["fill"]))
            # openpyxl reports a dxf font without "b" as not bold: a rule that
            # leaves bold alone gives the same text.
            if want.get("bold") and not bits & 0x80:
                failures.append("%s: bold not set by a rule" % where)
            if "icon" in want:
                icon = got.get("cf-icon") if bits & 0x1000 else None
                expected = None if want["icon"] is None else "%d/%d" % tuple(want["icon"])
                checked += 1
                if icon != expected:
                    failures.append("%s: icon %s, expected %s" % (where, icon, expected))
            if "bar" in want:
                bar = float(got["cf-bar"]) if bits & 0x800 and "cf-bar" in got else None
                checked += 1
                if (bar is None) != (want["bar"] is None) or (bar is not None and abs(bar - want["bar"]) > 1e-4):
                    failures.append("%s: bar %s, expected %s" % (where, bar, want["bar"]))
    for line in failures:
        print("FAIL " + line)
    print("%d results compared, %d differ" % (checked, len(failures)))
    return 1 if failures or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
