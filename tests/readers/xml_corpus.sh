#!/bin/sh
# Every XML part of every corpus DOCX, XLSX and PPTX goes through kelmo xml
# (read into the engine's tree, written back unedited in mode -1):
# - every part the reference reader (lxml) reads, we read;
# - a compact part (no comments, no white space between or inside tags, as
#   office programs write them) comes back byte for byte after the
#   declaration, which only gains encoding="UTF-8";
# - any other part is equal to its source under C14N, apart from what the
#   tree knowingly drops (comments, processing instructions inside the root,
#   white-space-only text, text between the children of an element);
# - xmllint accepts every output.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
command -v xmllint >/dev/null 2>&1 || { echo "skipped: xmllint (libxml2-utils) is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/xml_corpus.py"
