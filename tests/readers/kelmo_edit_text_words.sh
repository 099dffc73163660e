#!/bin/sh
# The same TEXT gives the same text in a DOCX paragraph, a slide's notes, a
# slide paragraph (on a corpus deck, where the corpus is present) and an
# XLSX cell, through kelmo edit and kelmo text --json; a break a place
# cannot hold, a bad escape or a half surrogate pair is refused there with
# one line, status 1 and nothing written.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/kelmo_edit_text_words.py" "$KELMO" "${KELMO_SHARED_DIR:-}/corpus"
