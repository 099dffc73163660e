#!/bin/sh
# Trees edited through the engine's operations write well-formed UTF-8 that
# the reference reader (lxml) reads back with the values we set:
# - hand-made inputs with the awkward cases (controls, lone surrogates,
#   references XML does not know, quotes inside values, CDATA, line ends),
#   written back plain, rebuilt through the editing operations (--edit) and
#   cloned (--clone), give exactly the expected values;
# - every XML part of the corpus, rebuilt through the editing operations,
#   reads as its source does (C14N, without what the tree knowingly drops);
#   cloned, and with elements deleted, likewise (every fourth part);
# - xmllint accepts every output.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
command -v xmllint >/dev/null 2>&1 || { echo "skipped: xmllint (libxml2-utils) is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/xml_edit.py"
