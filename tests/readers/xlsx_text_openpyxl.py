# kelmo-check
"""kelmo text --json of every corpus XLSX not marked fuzzed against openpyxl's
load_workbook(data_only=True): the same worksheets in order, the same
non-empty cells, and per cell the kind and value. Dates come back as
serials (openpyxl.utils.datetime.to_excel with the workbook's epoch).
Formula cells without a stored result are left out (openpyxl has no value
for them). Protected files are decrypted for openpyxl with msoffcrypto-tool.
Differences listed in xlsx_text_openpyxl.known (path, reference, reason)
are reported but do not fail the check."""

import kelmo_check as kc
kc.need_modules('openpyxl')
import datetime, io, json, math, os, sys, tempfile, warnings

import openpyxl
from openpyxl.utils.datetime import to_excel

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

try:
    import msoffcrypto
except ImportError:
    msoffcrypto = None

warnings.simplefilter("ignore")
KELMO = kc.kelmo()
corpus = kc.corpus()
here = os.path.dirname(os.path.abspath(__file__))

# Files whose reading fails on purpose: an empty archive, and packages the
# shared package reader refuses (two entries of one name; package
# relationships that are not well-formed XML).
REFUSED = {"poi/openxml4j/invalid.xlsx", "poi/spreadsheet/duplicate-filename.xlsx",
           "poi/spreadsheet/xlsx-corrupted.xlsx"}

known = {}
with open(os.path.join(here, "xlsx_text_openpyxl.known"), encoding="utf-8") as f:
    for line in f:
        line = line.rstrip("\n")
        if line and not line.startswith("#"):
            path, ref, reason = line.split("\t", 2)
            known[(path, ref)] = reason

counts = {"files": 0, "cells": 0, "mismatches": 0, "known": 0, "openpyxl_refused": 0}
failures, noted = [], []


def decrypted(path, password):
    if not msoffcrypto:
        return None
    for candidate in ([password] if password else []) + ["VelvetSweatshop"]:
        try:
            office = msoffcrypto.OfficeFile(open(path, "rb"))
            office.load_key(password=candidate)
            plain = io.BytesIO()
            office.decrypt(plain)
            plain.seek(0)
            return plain
        except Exception:
            continue
    return None


def theirs_of(value, data_type, epoch):
    """openpyxl's value as (kind, value) in the terms of kelmo's JSON."""
    if isinstance(value, bool):
        return "logical", value
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time, datetime.timedelta)):
        if isinstance(value, datetime.datetime):
            return "date", to_excel(value, epoch)
        if isinstance(value, datetime.date):
            return "date", to_excel(datetime.datetime.combine(value, datetime.time()), epoch)
        return "date", to_excel(value)
    if isinstance(value, (int, float)):
        return "number", float(value)
    if data_type == "e":
        return "error", str(value)
    return "text", str(value)


def mismatch(path, ref, what):
    counts["mismatches"] += 1
    if (path, ref) in known or (path, "*") in known:
        counts["known"] += 1
        noted.append(f"{path} {ref}: {what} (known: {known.get((path, ref)) or known.get((path, '*'))})")
    else:
        failures.append(f"{path} {ref}: {what}")


def compare_cell(path, ref, ours, kind, value):
    if kind == "date":
        if ours["kind"] != "number":
            return mismatch(path, ref, f"kind {ours['kind']}, openpyxl a date {value}")
        diff = ours["value"] - value
        # Serials below 61 of the 1900 system are a day apart in the two
        # readings of the missing 29 February 1900.
        if abs(diff) > 1e-8 and not (ours["value"] < 61 and abs(abs(diff) - 1) <= 1e-8):
            mismatch(path, ref, f"serial {ours['value']!r}, openpyxl {value!r}")
        return
    if kind != ours["kind"]:
        return mismatch(path, ref, f"kind {ours['kind']} {ours['value']!r}, openpyxl {kind} {value!r}")
    if kind == "number":
        if ours["value"] is None or float(ours["value"]) != value and not (value == 0 and ours["value"] == 0):
            mismatch(path, ref, f"number {ours['value']!r}, openpyxl {value!r}")
    elif ours["value"] != value:
        mismatch(path, ref, f"{kind} {ours['value']!r}, openpyxl {value!r}")


rows = [r for r in kc.rows(corpus)
        if r["format"] in ("xlsx", "xlsm") and not r["notes"].startswith("fuzzed")]
# Malformed on purpose (the note says so after the encryption facts): a
# reader must fail, cleanly.
MUST_FAIL = {r["path"] for r in rows if "fuzzed" in r["notes"]}
with tempfile.TemporaryDirectory() as scratch:
    jobs = []
    for r in rows:
        args = ["text", "--json"]
        if r["password"]:
            args += ["--password-file", kc.password_file(scratch, r["password"])]
        jobs.append(args + [kc.file_path(corpus, r)])
    results = kc.batch(KELMO, jobs)

for r, result in zip(rows, results):
    path = r["path"]
    full = kc.file_path(corpus, r)
    if path in MUST_FAIL:
        if result.returncode == 0 or len(result.stderr.splitlines()) != 1:
            failures.append(f"{path}: expected a clean failure (one line), got {result.returncode}")
        continue
    if path in REFUSED:
        if result.returncode != 1 or len(result.stderr.splitlines()) != 1:
            failures.append(f"{path}: expected a clean failure (status 1, one line), got {result.returncode}")
        continue
    if result.returncode != 0:
        failures.append(f"{path}: does not open: {result.stderr.decode(errors='replace').strip()}")
        continue
    counts["files"] += 1
    ours = json.loads(result.stdout)
    source = decrypted(full, r["password"]) if r["encrypted"] == "yes" else full
    if source is None:
        noted.append(f"{path}: msoffcrypto-tool does not decrypt it")
        continue
    try:
        book = openpyxl.load_workbook(source, data_only=True)
    except Exception as error:
        counts["openpyxl_refused"] += 1
        noted.append(f"{path}: openpyxl does not open it ({type(error).__name__})")
        continue
    names = [ws.title for ws in book.worksheets]
    our_names = [s["name"] for s in ours["sheets"]]
    if names != our_names:
        mismatch(path, "sheets", f"{our_names}, openpyxl {names}")
        continue
    formulas = None
    for ws, sheet in zip(book.worksheets, ours["sheets"]):
        our_cells = {c["ref"]: c for c in sheet["cells"]}
        seen = set()
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                ref = f"{ws.title}!{cell.coordinate}"
                seen.add(cell.coordinate)
                counts["cells"] += 1
                mine = our_cells.get(cell.coordinate)
                kind, value = theirs_of(cell.value, cell.data_type, book.epoch)
                if mine is None:
                    mismatch(path, ref, f"missing, openpyxl {kind} {value!r}")
                    continue
                compare_cell(path, ref, mine, kind, value)
        for coordinate in our_cells:
            if coordinate in seen:
                continue
            if formulas is None:
                try:
                    if hasattr(source, "seek"):
                        source.seek(0)
                    formulas = openpyxl.load_workbook(source, data_only=False)
                except Exception:
                    formulas = False
            other = formulas[ws.title][coordinate].value if formulas else None
            if isinstance(other, str) and other.startswith("="):
                continue
            mismatch(path, f"{ws.title}!{coordinate}", f"extra {our_cells[coordinate]!r}")

print(", ".join(f"{k} {v}" for k, v in counts.items()))
for line in noted:
    print("note:", line)
for line in failures[:200]:
    print("MISMATCH:", line)
sys.exit(1 if failures or counts["files"] == 0 else 0)
