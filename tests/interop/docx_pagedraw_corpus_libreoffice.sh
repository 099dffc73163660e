#!/bin/sh
# Our drawn pages (kelmo convert to PDF and PNG) of the corpus DOCX files
# against LibreOffice's rendering of them (docx_pagedraw_corpus_libreoffice.py):
# words, their positions and ink per file, every difference classified.
# With "review" as its argument, the files with tracked changes in both views
# against LibreOffice's of their accepted and rejected copies
# (docx_pagedraw_review_libreoffice.py).
# Exits 77 (skipped) without soffice, poppler, lxml, PIL, numpy or the corpus.
set -eu
CHECK="${1:-corpus}"
case "$CHECK" in corpus|review) ;; *) echo "usage: $0 [corpus|review]" >&2; exit 2 ;; esac

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
for tool in pdfinfo pdftotext pdftoppm pdfimages; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: poppler-utils ($tool) is missing"; exit 77; }
done
"$PY" -c 'import docx, lxml, PIL, numpy' 2>/dev/null \
  || { echo "SKIP: python3-docx, python3-lxml, python3-pil or python3-numpy is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-$HERE/../../../shared}/corpus/MANIFEST.tsv" ] \
  || { echo "SKIP: the corpus (KELMO_SHARED_DIR/corpus) is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DIFFS="${KELMO_BINARY_DIR:-build/test}/interop-pagedraw-$CHECK-diffs"
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/docx_pagedraw_${CHECK}_libreoffice.py" "$KELMO" "$WORK" "$DIFFS"
