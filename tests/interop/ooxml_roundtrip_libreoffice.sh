#!/bin/sh
# Every plain corpus DOCX, XLSX and PPTX that kelmo edit saves back gives the
# same text in LibreOffice as its source: documents converted to text,
# workbooks to CSV (first sheet), presentations to PDF and then to text.
# Exits 77 (skipped) without soffice or pdftotext.
set -eu

command -v soffice >/dev/null 2>&1 || { echo "SKIP: soffice (LibreOffice) is not installed"; exit 77; }
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: pdftotext (poppler-utils) is not installed"; exit 77; }
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
KELMO="${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

PYTHONPATH="$(dirname "$0")/../readers${PYTHONPATH:+:$PYTHONPATH}" PYTHONDONTWRITEBYTECODE=1 \
  exec "$PY" - "$KELMO" <<'PYEOF'
import os, subprocess, sys, tempfile
import corpus_manifest

kelmo = sys.argv[1]
corpus = corpus_manifest.corpus_dir()
work = tempfile.mkdtemp(prefix="kelmo-lo-")
profile = "file://" + os.path.join(work, "profile")
targets = {"docx": "txt:Text", "xlsx": "csv", "pptx": "pdf"}


def convert(path, kind, outdir):
    os.makedirs(outdir, exist_ok=True)
    subprocess.run(["soffice", "--headless", "-env:UserInstallation=" + profile, "--convert-to", targets[kind],
                    "--outdir", outdir, path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    stem = os.path.splitext(os.path.basename(path))[0]
    out = os.path.join(outdir, stem + "." + targets[kind].split(":")[0])
    if not os.path.exists(out):
        return None
    if kind == "pptx":
        text = subprocess.run(["pdftotext", "-layout", out, "-"], capture_output=True, timeout=300).stdout
        return text
    with open(out, "rb") as f:
        return f.read()


checked = failures = unconverted = 0
for row in corpus_manifest.rows(corpus):
    kind = os.path.splitext(row["path"])[1].lower().lstrip(".")
    if kind not in targets or row["encrypted"] == "yes" or "fuzz" in row["path"]:
        continue
    source = corpus_manifest.file_path(corpus, row)
    index = checked + failures + unconverted
    out = os.path.join(work, "out%d.%s" % (index, kind))
    if subprocess.run([kelmo, "edit", source, "-o", out], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL).returncode != 0:
        continue  # refused files are the round-trip check's concern
    src = os.path.join(work, "src%d.%s" % (index, kind))
    with open(source, "rb") as f, open(src, "wb") as g:
        g.write(f.read())
    a = convert(src, kind, os.path.join(work, "a%d" % index))
    b = convert(out, kind, os.path.join(work, "b%d" % index))
    if a is None:
        unconverted += 1
        continue
    if b != a:
        failures += 1
        print("FAIL: %s: LibreOffice shows other text after kelmo edit" % row["path"])
    else:
        checked += 1
print("%d files agree, %d differ, %d not converted by LibreOffice" % (checked, failures, unconverted))
sys.exit(1 if failures else 0)
PYEOF
