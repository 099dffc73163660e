#!/bin/sh
# Plain corpus DOCX, XLSX and PPTX files that kelmo edit saves back open in
# LibreOffice with the same text as their source: documents converted to
# text, workbooks to CSV (first sheet), presentations to PDF and then to
# text. Every saved package's parts are compared with the source's byte for
# byte; a package whose parts kelmo rewrote goes through LibreOffice, and so
# does one in four of the rest (their parts are the source's, so only the
# package container, written by the same code for every file, is LibreOffice's
# to read). One soffice per format converts the sources, one the saved files.
# Exits 77 (skipped) without soffice or pdftotext.
set -eu

PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: pdftotext (poppler-utils) is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PYTHONPATH="$(dirname "$0")/../readers:$(dirname "$0")${PYTHONPATH:+:$PYTHONPATH}" PYTHONDONTWRITEBYTECODE=1 \
  "$PY" - "$KELMO" "$WORK" <<'PYEOF'
import os, subprocess, sys, zipfile
import corpus_manifest, kelmo_batch, libreoffice

kelmo, work = sys.argv[1:3]
corpus = corpus_manifest.corpus_dir()
targets = {"docx": "txt:Text (encoded):UTF8", "xlsx": "csv", "pptx": "pdf"}
# Sources LibreOffice writes nothing for, with the reason.
NOT_CONVERTED = {
    "poi/document/ExternalEntityInText.docx": "LibreOffice does not load it (an external entity)",
    "poi/openxml4j/OPCCompliance_DerivedPartNameFAIL.docx": "LibreOffice does not load it (a forbidden part name)",
    "poi/document/zero-length.docx": "no text, so LibreOffice's text file is empty",
}


def parts(path):
    with zipfile.ZipFile(path) as z:
        return {info.filename: z.read(info) for info in z.infolist() if not info.is_dir()}


def shown(path, kind):
    if kind == "pptx":
        return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, timeout=120).stdout
    with open(path, "rb") as f:
        return f.read()


rows = [r for r in corpus_manifest.rows(corpus)
        if os.path.splitext(r["path"])[1].lower().lstrip(".") in targets and r["encrypted"] != "yes"
        and "fuzz" not in r["path"]]
jobs = []
for n, row in enumerate(rows):
    kind = os.path.splitext(row["path"])[1].lower().lstrip(".")
    jobs.append((row, kind, os.path.join(work, "out%d.%s" % (n, kind)), os.path.join(work, "src%d.%s" % (n, kind))))
results = kelmo_batch.run(kelmo, [["edit", corpus_manifest.file_path(corpus, j[0]), "-o", j[2]] for j in jobs])
failures, saved, rewritten, same = [], 0, 0, {}
chosen = {kind: [] for kind in targets}
for (row, kind, out, src), result in zip(jobs, results):
    if result.returncode != 0:
        continue  # refused files are the round-trip check's concern
    saved += 1
    source = corpus_manifest.file_path(corpus, row)
    try:
        theirs, ours = parts(source), parts(out)
    except (zipfile.BadZipFile, OSError) as error:
        failures.append("%s: the saved package does not read back: %s" % (row["path"], error))
        continue
    changed = sorted(n for n in set(theirs) | set(ours) if theirs.get(n) != ours.get(n))
    if changed:
        rewritten += 1
    same.setdefault(kind, 0)
    if not changed:
        same[kind] += 1
    if row["path"] in NOT_CONVERTED or (not changed and same[kind] % 4 != 1):
        continue
    os.symlink(source, src)
    chosen[kind].append((row["path"], src, out))
compared = 0
for kind, files in chosen.items():
    if not files:
        continue
    try:
        a = libreoffice.convert([f[1] for f in files], targets[kind], os.path.join(work, "a-" + kind))
        b = libreoffice.convert([f[2] for f in files], targets[kind], os.path.join(work, "b-" + kind))
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        sys.exit(1)
    for name, src, out in files:
        compared += 1
        if shown(a[src], kind) != shown(b[out], kind):
            failures.append("%s: LibreOffice shows other text after kelmo edit" % name)
for failure in failures:
    print("FAIL: " + failure)
print("compared %d saved files through LibreOffice (%s); %d saved, %d with parts kelmo rewrote, %d failures; "
      "not converted: %s" % (compared, ", ".join("%s %d" % (k, len(v)) for k, v in chosen.items()), saved, rewritten,
                             len(failures), "; ".join("%s: %s" % kv for kv in NOT_CONVERTED.items())))
sys.exit(1 if failures or not compared else 0)
PYEOF
