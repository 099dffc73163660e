# kelmo-check
"""Shared-formula followers of every corpus XLSX not marked fuzzed: the
formula kelmo's model gives the follower (kelmo dump FILE cells, its edit
text) against openpyxl's Translator of the master to that cell, token by
token (openpyxl's Tokenizer on both; white space ignored, names compared
without case). Followers are found in the sheet parts with lxml."""

import kelmo_check as kc
kc.need_modules('openpyxl', 'lxml')
import json, os, re, sys, tempfile, warnings, zipfile

from lxml import etree
from openpyxl.formula.tokenizer import Tokenizer
from openpyxl.formula.translate import Translator

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

warnings.simplefilter("ignore")
KELMO = kc.kelmo()
corpus = kc.corpus()
NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
RNS = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
failures, counts = [], {"files": 0, "followers": 0}


def followers(path):
    """{sheet name: {follower ref: translated formula}} of the plain package."""
    try:
        z = zipfile.ZipFile(path)
        workbook = etree.fromstring(z.read("xl/workbook.xml"))
        rels = etree.fromstring(z.read("xl/_rels/workbook.xml.rels"))
    except Exception:
        return {}
    targets = {r.get("Id"): r.get("Target") for r in rels}
    found = {}
    sheets = workbook.find(f"{NS}sheets")
    for sheet in sheets if sheets is not None else []:
        target = targets.get(sheet.get(f"{RNS}id"), "")
        part = target.lstrip("/") if target.startswith("/") else "xl/" + target
        try:
            root = etree.fromstring(z.read(part))
        except Exception:
            continue
        masters, members = {}, []
        for c in root.iter(f"{NS}c"):
            f = c.find(f"{NS}f")
            if f is None or f.get("t") != "shared":
                continue
            if f.text and f.get("ref"):
                masters.setdefault(f.get("si"), (c.get("r"), f.text))
            elif not f.text:
                members.append((c.get("r"), f.get("si")))
        for ref, si in members:
            if si in masters and ref:
                origin, text = masters[si]
                found.setdefault(sheet.get("name"), {})[ref] = Translator("=" + text, origin=origin).translate_formula(ref)
    return found


def tokens(formula):
    out = []
    for t in Tokenizer(formula).items:
        if t.type == "WHITE-SPACE":
            continue
        value = t.value.upper() if t.type in ("FUNC", "OPERAND") and t.subtype != "TEXT" else t.value
        out.append((t.type, value))
    return out


rows = [r for r in kc.rows(corpus) if r["format"] in ("xlsx", "xlsm")
        and "fuzzed" not in r["notes"] and r["encrypted"] != "yes"]
wanted = [(r, followers(kc.file_path(corpus, r))) for r in rows]
wanted = [(r, f) for r, f in wanted if f]
results = kc.batch(KELMO, [["dump", kc.file_path(corpus, r), "cells"] for r, _ in wanted])
for (r, expected), result in zip(wanted, results):
    if result.returncode != 0:
        failures.append(f"{r['path']}: dump failed")
        continue
    counts["files"] += 1
    edits, sheet = {}, None
    for line in result.stdout.decode("utf-8", errors="replace").splitlines():
        if line.startswith("# sheet "):
            sheet = line[8:]
            continue
        match = re.match(r'(\S+) .* edit=("(?:[^"\\]|\\.)*") formula=', line)
        if match:
            edits[(sheet, match.group(1))] = json.loads(match.group(2))
    for name, cells in expected.items():
        for ref, formula in cells.items():
            counts["followers"] += 1
            ours = edits.get((name, ref))
            if ours is None or tokens(ours) != tokens(formula):
                failures.append(f"{r['path']} {name}!{ref}: {ours!r}, openpyxl {formula!r}")

print(", ".join(f"{k} {v}" for k, v in counts.items()))
for line in failures[:100]:
    print("MISMATCH:", line)
sys.exit(1 if failures or counts["followers"] == 0 else 0)
