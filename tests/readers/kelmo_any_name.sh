#!/bin/sh
# Every verb accepts or refuses a file by what it holds, never by its name: one
# corpus file of every kind, copied to wrong extensions and to none, and files
# that are no document (empty, a directory, a pipe) give each verb the same
# status and the same one-line reason whatever they are called.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/kelmo_any_name.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
