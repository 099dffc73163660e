#!/bin/sh
# The drawing check of tests/readers/docx_drawings_lxml.sh on DOCX files
# LibreOffice makes from the corpus's DOC files at test time (shapes come
# out as a wps choice with a VML fallback): dump shapes agrees with lxml and
# python-docx, and extract --pictures of gen-docx-lo.docx writes the media
# parts' bytes, among them the 64 x 48-pixel quadrants.png shown 2.0 x 1.5 cm.
# Exits 77 (skipped) without soffice, python-docx or the corpus.
set -eu

command -v soffice >/dev/null 2>&1 || { echo "SKIP: soffice (LibreOffice) is not installed"; exit 77; }
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import docx, lxml' 2>/dev/null || { echo "SKIP: python3-docx or python3-lxml is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
awk -F'\t' 'NR > 1 && $2 == "doc" && $4 == "no" && tolower($9) !~ /fuzz/ { print $1 }' "$CORPUS/MANIFEST.tsv" |
  while read -r name; do
    soffice --headless "-env:UserInstallation=file://$WORK/profile" --convert-to docx --outdir "$WORK/out" \
      "$CORPUS/$name" >/dev/null 2>&1 || true
  done
ls "$WORK/out"/*.docx >/dev/null 2>&1 || { echo "SKIP: LibreOffice converted no DOC file"; exit 77; }
PYTHONPATH="$(dirname "$0")/../readers${PYTHONPATH:+:$PYTHONPATH}" PYTHONDONTWRITEBYTECODE=1 \
  "$PY" "$(dirname "$0")/../readers/docx_drawings_lxml.py" "$KELMO" "$CORPUS" "$WORK/out"
