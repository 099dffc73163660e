"""The conditional formats of every corpus XLS that holds any (CondFmt,
CondFmt12 or CFEx records) as our record classes read them
(kelmo_xls_records walk --json) against LibreOffice's XLSX export of the
file read with openpyxl: per sheet (matched by name), the same ranges
(sqref, as a set of cells' ranges) with the same number and kinds of rules
(cellIs, expression, colorScale, dataBar, top10, iconSet), as multisets.
A CFEx adds no rule of its own: it extends one of its group's.

Usage: xls_conditional_formats_libreoffice.py"""

import collections
import json
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
kc.need_modules("openpyxl", "olefile")
import libreoffice  # noqa: E402
import olefile  # noqa: E402
import openpyxl  # noqa: E402

libreoffice.skip_unless_available(uno=False)

CONDFMT, CONDFMT12, CFEX = 0x01B0, 0x0879, 0x087B
KINDS = {1: "cellIs", 2: "expression", 3: "colorScale", 4: "dataBar", 5: "top10", 6: "iconSet"}


def has_conditional_formats(path):
    """Whether the Workbook stream holds one of the group records."""
    try:
        with olefile.OleFileIO(path) as ole:
            if not ole.exists("Workbook"):
                return False
            data = ole.openstream("Workbook").read()
    except Exception:  # noqa: BLE001 - not a readable compound file (fuzzed ones among them)
        return False
    at = 0
    while at + 4 <= len(data):
        number, length = struct.unpack_from("<HH", data, at)
        if number == 0x002F:  # FilePass: the rest is encrypted
            return False
        if number in (CONDFMT, CONDFMT12, CFEX):
            return True
        at += 4 + length
    return False


def field(fields, key):
    """A value of the record dump's fields; quoted text without its quotes."""
    found = re.search(r"(?:^| )" + re.escape(key) + r'=("(?:[^"\\]|\\.)*"|\S+)', fields)
    if not found:
        return None
    value = found.group(1)
    return json.loads(value) if value.startswith('"') else value


def ranges(text):
    """A sqref's ranges as written in the fields ("[A1:A8,C2:C2]"), each
    single cell as its cell alone, sorted."""
    out = []
    for part in text.strip("[]").split(","):
        if not part:
            continue
        a, _, b = part.partition(":")
        out.append(a if not b or a == b else part)
    return " ".join(sorted(out))


def ours(tool, path):
    """{sheet name: Counter of (ranges, rule kinds)} from our records."""
    run = kc.run(tool, "walk", "--json", path)
    records = [json.loads(line) for line in run.stdout.decode("utf-8", "replace").splitlines()
               if line.startswith("{")]
    sheets = sorted((int(field(r["fields"], "lbPlyPos")), field(r["fields"], "stName"))
                    for r in records if r["class"] == "BoundSheet8")
    out = collections.defaultdict(collections.Counter)
    group = None

    def finish():
        if group:
            name, key, kinds, count = group
            out[name][(key, tuple(sorted(kinds)))] += 1
    for r in records:
        cls, fields = r["class"], r["fields"]
        if cls in ("CondFmt", "CondFmt12"):
            finish()
            owner = [name for start, name in sheets if start <= r["offset"]]
            prefix = "mainCF." if cls == "CondFmt12" else ""
            group = [owner[-1] if owner else "", ranges(field(fields, prefix + "sqref.rgrefs") or "[]"), [],
                     int(field(fields, prefix + "ccf"))]
        elif cls in ("CF", "CF12") and group and len(group[2]) < group[3]:
            group[2].append(KINDS.get(int(field(fields, "ct")), "?"))
        elif cls not in ("CF", "CF12", "CFEx"):
            finish()
            group = None
    finish()
    return out


def theirs(path):
    book = openpyxl.load_workbook(path)
    out = {}
    for sheet in book.worksheets:
        found = collections.Counter()
        for formatting in sheet.conditional_formatting:
            key = " ".join(sorted(str(r).replace("$", "") for r in formatting.sqref.ranges))
            found[(key, tuple(sorted(rule.type for rule in formatting.rules)))] += 1
        out[sheet.title] = found
    return out


corpus = kc.corpus()
files = [(name, path) for name, path in kc.files(corpus, "xls") if has_conditional_formats(path)]
if not files:
    kc.skip("no corpus workbook holds conditional formats")
tool = kc.test_program("kelmo_xls_records")
work = kc.scratch_dir("kelmo-xls-cf-")
converted = libreoffice.convert([p for _, p in files], "xlsx", work, missing_ok=True)
faults = kc.Faults()
groups = 0
for name, path in files:
    mine = ours(tool, path)
    out = converted.get(os.path.abspath(path))
    if not out or not os.path.exists(out):
        print("not compared: LibreOffice did not convert %s" % name)
        continue
    peer = theirs(out)
    for sheet in sorted(set(mine) | set(peer)):
        a, b = mine.get(sheet, collections.Counter()), peer.get(sheet, collections.Counter())
        groups += sum(a.values())
        if a != b:
            faults.bad("%s sheet %s: ours only %s, LibreOffice only %s" % (
                name, sheet, sorted((a - b).elements())[:4], sorted((b - a).elements())[:4]))
print("%d files, %d groups of ours" % (len(files), groups))
faults.finish(len(files), "workbooks")
