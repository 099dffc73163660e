#!/bin/sh
# kelmo dump FILE tree of gen-docx-pydocx-sections.docx and of its
# encrypted copies gives what its expected JSON lists: the three sections'
# page sizes, orientation, columns and margins, the headers and footers
# (inherited ones through the section they repeat) with the PAGE field, the
# justified paragraph's format, the run formats and the hyperlink's target.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/generated/gen-docx-pydocx-sections.docx.expected.json" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/docx_sections_expected.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
