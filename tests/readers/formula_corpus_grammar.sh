#!/bin/sh
# Every formula of the corpus's XLSX files (the <f> texts, read with zipfile
# and lxml) and of generated/gen-xlsx-formulas.xlsx.expected.json must match
# the file-syntax grammar root (kelmo dump --new xlsx formula --each: one
# process for the whole list), except the forms the grammar does not take
# yet, which are counted: 3-D references, unions and intersections, empty
# arguments, "%" after anything but a number constant, references into other
# workbooks. Exits 77 (skipped) without the corpus or lxml.
set -eu

if [ -z "${KELMO_SHARED_DIR:-}" ] || [ ! -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ]; then
    echo "SKIP: the corpus (KELMO_SHARED_DIR) is not available"
    exit 77
fi
if [ ! -x /usr/bin/python3 ] || ! /usr/bin/python3 -c 'import lxml' 2>/dev/null; then
    echo "SKIP: python3-lxml is not installed"
    exit 77
fi
/usr/bin/python3 - "$KELMO" "$KELMO_SHARED_DIR/corpus" <<'PYTHON'
import json, os, re, subprocess, sys, tempfile, zipfile
from lxml import etree
kelmo, corpus = sys.argv[1], sys.argv[2]
formulas = {}
for line in open(f"{corpus}/MANIFEST.tsv", encoding="utf-8"):
    fields = line.rstrip("\n").split("\t")
    if len(fields) < 4 or fields[1] != "xlsx" or fields[3] != "no":
        continue
    try:
        package = zipfile.ZipFile(f"{corpus}/{fields[0]}")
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
            if f.text:
                formulas.setdefault("=" + f.text, fields[0])
expected = json.load(open(f"{corpus}/generated/gen-xlsx-formulas.xlsx.expected.json", encoding="utf-8"))
def walk(node):
    if isinstance(node, dict):
        for key, value in node.items():
            if key in ("formula", "f") and isinstance(value, str):
                formulas.setdefault(value if value.startswith("=") else "=" + value, "gen-xlsx-formulas")
            walk(value)
    elif isinstance(node, list):
        for value in node:
            walk(value)
walk(expected)

def gap(formula):
    body = re.sub(r'"(?:[^"]|"")*"', '""', formula)
    if re.search(r"\[\d+\]", body) or re.search(r"\['[^']*'\]", body):
        return "other workbooks"
    if re.search(r"[A-Za-z0-9_']+:(?:[A-Za-z0-9_]+|'[^']*')!", body):
        return "3-D references"
    # "%" after anything but a number: the grammar takes it on number
    # constants only.
    if re.search(r"(?:[^0-9.\s%]|\d%)%|[A-Za-z]\$?\d+%", body):
        return "percent after a non-number"
    if re.search(r"[(,]\s*[,)]", body) and not re.search(r"\(\s*\)", body.replace(",)", "")):
        return "empty arguments"
    if re.search(r"[(,]\s*,|,\s*\)", body):
        return "empty arguments"
    if re.search(r"[A-Z$]+\$?\d*(:[A-Z$]+\$?\d*)?\s+(?:[A-Za-z0-9_]+!)?[A-Z$]+\$?\d*", body):
        return "intersections"
    if re.search(r"!\$?[A-Z]*\$?\d*:\$?[A-Z]*\$?\d*\s+(?:[A-Za-z0-9_]+!)", body):
        return "intersections"
    if re.search(r"\(([^()]*,)+[^()]*\)", body) and "(" in body:
        return "unions"
    if "#REF!" in body:
        return "error references"
    return None

# One kelmo process for the whole list (dump --each, one formula a line);
# a formula holding a line break is asked for on its own.
ordered = sorted(formulas.items())
single = [f for f, _ in ordered if "\n" in f or "\r" in f]
batch = [f for f, _ in ordered if f not in single]
with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as listing:
    listing.write("".join(f + "\n" for f in batch))
try:
    run = subprocess.run([kelmo, "dump", "--new", "xlsx", "formula", "--each", listing.name],
                         capture_output=True, text=True)
finally:
    os.unlink(listing.name)
if run.returncode != 0:
    print(f"FAIL: kelmo dump --each: status {run.returncode}: {run.stderr.strip()}")
    sys.exit(1)
trees = {}
number = 0
for line in run.stdout.split("\n"):
    if line.startswith("# "):
        number = int(line[2:])
        trees[number] = ""
    elif number:
        trees[number] += line + "\n"
if len(trees) != len(batch):
    print(f"FAIL: kelmo dump --each answered {len(trees)} of {len(batch)} formulas")
    sys.exit(1)
shown = {f: trees[i + 1] for i, f in enumerate(batch)}
for formula in single:
    shown[formula] = subprocess.run([kelmo, "dump", "--new", "xlsx", "formula", formula],
                                    capture_output=True, text=True).stdout

failed = []
gaps = {}
for formula, source in ordered:
    if not shown[formula].startswith("text (no formula"):
        continue
    reason = gap(formula)
    if reason:
        gaps[reason] = gaps.get(reason, 0) + 1
    else:
        failed.append((source, formula))
print(f"{len(formulas)} formulas; gaps: {gaps}")
for source, formula in failed[:40]:
    print(f"FAIL: {source}: {formula}")
sys.exit(1 if failed else 0)
PYTHON
