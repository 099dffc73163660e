#!/bin/sh
# kelmo convert FILE 'out-%s.csv' --recalc --raw against ssconvert --recalc
# (format=raw) and LibreOffice with recalculation forced (raw CSV, every
# sheet), for every corpus XLSX with formulas that all three open, field by
# field: numbers within 1e-9 relative (or both below 1e-12), texts exact,
# logicals TRUE/FALSE (a peer's 1/0 counts), errors by code. Where the peers
# agree and we differ the field is reported; where they differ, whom we
# follow is counted. Reports, and fails only when we open no file.
# Exits 77 without soffice or ssconvert (apt-get install libreoffice-calc gnumeric).
set -eu
command -v soffice >/dev/null 2>&1 || { echo "SKIP: soffice (libreoffice-calc) is not installed"; exit 77; }
command -v ssconvert >/dev/null 2>&1 || { echo "SKIP: ssconvert (gnumeric) is not installed"; exit 77; }
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus not found"; exit 77; }
kelmo="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PYTHONPATH="$(dirname "$0")/../readers" PYTHONDONTWRITEBYTECODE=1 exec "$PY" - "$kelmo" "$work" <<'PYEOF'
import csv, glob, os, shutil, subprocess, sys, zipfile
import corpus_manifest

kelmo, work = sys.argv[1], sys.argv[2]
corpus = corpus_manifest.corpus_dir()
LO_FILTER = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"
counts = {"files": 0, "fields": 0, "agree": 0, "peers_agree_we_differ": 0, "follow_lo": 0, "follow_gnumeric": 0, "follow_none": 0}
reports = []


def has_formulas(path):
    try:
        z = zipfile.ZipFile(path)
        return any(b"<f" in z.read(n) for n in z.namelist() if n.startswith("xl/worksheets/"))
    except Exception:
        return False


def same(a, b):
    if a == b:
        return True
    if {a, b} in ({"TRUE", "1"}, {"FALSE", "0"}):
        return True
    try:
        x, y = float(a), float(b)
    except ValueError:
        return False
    return abs(x - y) <= 1e-9 * max(abs(x), abs(y)) or (abs(x) < 1e-12 and abs(y) < 1e-12)


def sheets(pattern):
    return {os.path.basename(p): list(csv.reader(open(p, newline="", encoding="utf-8", errors="replace")))
            for p in glob.glob(pattern)}


def field(grid, r, c):
    return grid[r][c] if r < len(grid) and c < len(grid[r]) else ""


rows = [r for r in corpus_manifest.rows(corpus) if r["format"] == "xlsx" and r["encrypted"] != "yes"
        and "fuzzed" not in r["notes"]]
for i, row in enumerate(rows):
    path = corpus_manifest.file_path(corpus, row)
    if not has_formulas(path):
        continue
    d = os.path.join(work, str(i))
    for sub in ("k", "g", "l"):
        os.makedirs(os.path.join(d, sub))
    k = subprocess.run([kelmo, "convert", path, os.path.join(d, "k", "%s.csv"), "--recalc", "--raw"], capture_output=True)
    g = subprocess.run(["ssconvert", "--recalc", "-S", "-O", "separator=, format=raw", path,
                        os.path.join(d, "g", "%s.csv")], capture_output=True, timeout=600)
    copy = os.path.join(d, "l", "book.xlsx")
    shutil.copy(path, copy)
    l = subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + os.path.join(work, "lo-profile"),
                        "--convert-to", LO_FILTER, "--outdir", os.path.join(d, "l"), copy], capture_output=True, timeout=600)
    if k.returncode or g.returncode or l.returncode:
        continue
    ours, gnu = sheets(os.path.join(d, "k", "*.csv")), sheets(os.path.join(d, "g", "*.csv"))
    lo = {name.replace("book-", "", 1): grid for name, grid in sheets(os.path.join(d, "l", "book*.csv")).items()}
    counts["files"] += 1
    for name, grid in ours.items():
        if name not in gnu or name not in lo:
            continue
        height = max(len(grid), len(gnu[name]), len(lo[name]))
        for r in range(height):
            width = max(len(field_row) for field_row in (grid[r:r + 1] + gnu[name][r:r + 1] + lo[name][r:r + 1]) or [[]])
            for c in range(width):
                a, b, e = field(grid, r, c), field(gnu[name], r, c), field(lo[name], r, c)
                counts["fields"] += 1
                if same(b, e):
                    if same(a, b):
                        counts["agree"] += 1
                    else:
                        counts["peers_agree_we_differ"] += 1
                        reports.append(f"{row['path']} {name} r{r + 1}c{c + 1}: {a!r}, peers {b!r}")
                elif same(a, e):
                    counts["follow_lo"] += 1
                elif same(a, b):
                    counts["follow_gnumeric"] += 1
                else:
                    counts["follow_none"] += 1

print(", ".join(f"{k} {v}" for k, v in counts.items()))
for line in reports[:200]:
    print("DIFFERS:", line)
sys.exit(0 if counts["files"] else 1)
PYEOF
