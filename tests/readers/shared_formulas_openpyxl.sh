#!/bin/sh
# Shared formulas of the corpus's XLSX files: each cell of a shared formula
# (<f t="shared">, the anchor and every member) reads with the formula text
# openpyxl reports for it (openpyxl expands the members with its
# Translator). Ours is `kelmo edit FILE --dump cells`. Compared without
# spaces outside string constants and without letter case. Exits 77
# (skipped) without the corpus, lxml or openpyxl.
set -eu
if [ -z "${KELMO_SHARED_DIR:-}" ] || [ ! -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ]; then
    echo "SKIP: the corpus (KELMO_SHARED_DIR) is not available"
    exit 77
fi
if [ ! -x /usr/bin/python3 ] || ! /usr/bin/python3 -c 'import lxml, openpyxl' 2>/dev/null; then
    echo "SKIP: python3-lxml or python3-openpyxl is not installed"
    exit 77
fi
KELMO="${KELMO:-${KELMO_BINARY_DIR:?KELMO_BINARY_DIR not set}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "kelmo is not built at $KELMO"; exit 1; }
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 - "$KELMO" "$KELMO_SHARED_DIR/corpus" <<'PYTHON'
import posixpath, re, subprocess, sys, warnings, zipfile
from lxml import etree
import openpyxl

warnings.simplefilter("ignore")
kelmo, corpus = sys.argv[1], sys.argv[2]
NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}
EDIT = re.compile(r'^([A-Z]+[0-9]+) .*? edit="((?:[^"\\]|\\.)*)" formula=(-?\d+)')


def normal(text):
    # Spaces and case count only inside string constants.
    parts = re.split(r'("(?:[^"]|"")*")', text)
    return "".join(p if p.startswith('"') else re.sub(r"\s+", "", p).upper() for p in parts)


def shared_cells(package):
    """{sheet title: [cell refs holding a shared formula]}"""
    book = etree.fromstring(package.read("xl/workbook.xml"))
    rels = etree.fromstring(package.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    out = {}
    for sheet in book.iterfind("m:sheets/m:sheet", NS):
        target = targets.get(sheet.get(f"{{{NS['r']}}}id"), "")
        path = target.lstrip("/") if target.startswith("/") else posixpath.normpath(posixpath.join("xl", target))
        try:
            root = etree.fromstring(package.read(path))
        except Exception:
            continue
        refs = [c.get("r") for c in root.iterfind(".//m:c", NS)
                if c.find("m:f", NS) is not None and c.find("m:f", NS).get("t") == "shared"]
        if refs:
            out[sheet.get("name")] = refs
    return out


files = compared = 0
failed = []
for line in open(f"{corpus}/MANIFEST.tsv", encoding="utf-8"):
    fields = line.rstrip("\n").split("\t")
    if len(fields) < 4 or fields[1] != "xlsx" or fields[3] != "no":
        continue
    path = f"{corpus}/{fields[0]}"
    try:
        cells = shared_cells(zipfile.ZipFile(path))
        if not cells:
            continue
        theirs_book = openpyxl.load_workbook(path)
    except Exception:
        continue
    run = subprocess.run([kelmo, "edit", path, "--dump", "cells"], capture_output=True, text=True)
    if run.returncode != 0:
        failed.append((fields[0], "-", f"kelmo status {run.returncode}", ""))
        continue
    ours, sheet = {}, None
    for out_line in run.stdout.split("\n"):
        if out_line.startswith("# sheet "):
            sheet = out_line[8:]
            ours[sheet] = {}
        elif sheet is not None and (m := EDIT.match(out_line)):
            ours[sheet][m.group(1)] = m.group(2).replace('\\"', '"').replace("\\\\", "\\")
    files += 1
    for title, refs in cells.items():
        for ref in refs:
            value = theirs_book[title][ref].value
            if not isinstance(value, str) or not value.startswith("="):
                continue
            mine = ours.get(title, {}).get(ref, "")
            compared += 1
            if normal(mine) != normal(value):
                failed.append((fields[0], f"{title}!{ref}", mine, value))
print(f"{compared} shared-formula cells of {files} files compared")
for source, where, mine, value in failed[:40]:
    print(f"FAIL: {source} {where}: ours {mine!r}, openpyxl {value!r}")
sys.exit(1 if failed else 0)
PYTHON
