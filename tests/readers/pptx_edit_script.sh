#!/bin/sh
# Every deck operation of kelmo edit in one script on four corpus decks and
# a protected one: the saved deck reopens, kelmo dump shows the edits, and
# saving it again gives back equal dumps.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/pptx_edit_script.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
