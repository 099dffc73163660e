#!/bin/sh
# Text boxes of a DOC that LibreOffice writes: kelmo text gives each box's
# paragraphs after its anchor's line, as antiword gives their words; the
# body lines are LibreOffice's own text export's. Exits 77 (skipped) when
# LibreOffice or antiword is missing.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
command -v antiword >/dev/null 2>&1 || { echo "SKIP: antiword is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/text_boxes_doc_libreoffice.py"
