#!/bin/sh
# The reference operands of every corpus XLSX formula the grammar reads
# (the <f> texts, read with zipfile and lxml, and those of
# generated/gen-xlsx-formulas.xlsx.expected.json), in order, equal the range
# operands openpyxl's Tokenizer finds: cells, ranges, whole rows and
# columns, sheet-qualified ones, names and table references. Compared
# without letter case, "$" kept, sheet-name quotes dropped. Our side is
# kelmo dump --new xlsx formula --each, whose scratch workbook has the
# sheets each formula names. Exits 77 (skipped) without the corpus, lxml or
# openpyxl.
set -eu

if [ -z "${KELMO_SHARED_DIR:-}" ] || [ ! -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ]; then
    echo "SKIP: the corpus (KELMO_SHARED_DIR) is not available"
    exit 77
fi
if [ ! -x /usr/bin/python3 ] || ! /usr/bin/python3 -c 'import lxml, openpyxl' 2>/dev/null; then
    echo "SKIP: python3-lxml or python3-openpyxl is not installed"
    exit 77
fi
/usr/bin/python3 - "$KELMO" "$KELMO_SHARED_DIR/corpus" <<'PYTHON'
import json, os, re, subprocess, sys, tempfile, zipfile
from lxml import etree
from openpyxl.formula.tokenizer import Tokenizer, Token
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
            continue
        for f in root.iter("{*}f"):
            if f.text and "\n" not in f.text and "\r" not in f.text:
                formulas.setdefault("=" + f.text, fields[0])
expected = json.load(open(f"{corpus}/generated/gen-xlsx-formulas.xlsx.expected.json", encoding="utf-8"))
for cell in expected["cells"]:
    formulas.setdefault(cell["formula"], "gen-xlsx-formulas")

ordered = sorted(formulas)
with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as listing:
    listing.write("".join(f + "\n" for f in ordered))
try:
    run = subprocess.run([kelmo, "dump", "--new", "xlsx", "formula", "--each", listing.name],
                         capture_output=True, text=True)
finally:
    os.unlink(listing.name)
if run.returncode != 0:
    print(f"FAIL: kelmo dump --each: status {run.returncode}: {run.stderr.strip()}")
    sys.exit(1)
trees, number = {}, 0
for line in run.stdout.split("\n"):
    if line.startswith("# "):
        number = int(line[2:])
        trees[number] = []
    elif number:
        trees[number].append(line)
if len(trees) != len(ordered):
    print(f"FAIL: kelmo dump --each answered {len(trees)} of {len(ordered)} formulas")
    sys.exit(1)

OPERAND = re.compile(r'^\s*(?:reference|range|name|table)\b.*?("(?:[^"\\]|\\.)*")$')
def normal(text):
    return re.sub(r"\s+", "", text.replace("'", "")).upper()

compared, failed = 0, []
for i, formula in enumerate(ordered, 1):
    lines = trees[i]
    if not lines or lines[0].startswith("text (no formula"):
        continue
    ours = [json.loads(m.group(1)) for m in map(OPERAND.match, lines) if m]
    try:
        tokens = Tokenizer(formula).items
    except Exception:
        continue
    theirs = [t.value for t in tokens if t.type == Token.OPERAND and t.subtype == Token.RANGE]
    compared += 1
    if [normal(t) for t in ours] != [normal(t) for t in theirs]:
        failed.append((formulas[formula], formula, ours, theirs))
print(f"{len(formulas)} formulas, {compared} compared")
for source, formula, ours, theirs in failed[:40]:
    print(f"FAIL: {source}: {formula}: ours {ours}, openpyxl {theirs}")
sys.exit(1 if failed else 0)
PYTHON
