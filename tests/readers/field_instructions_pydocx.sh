#!/bin/sh
# The field instructions python-docx's XML access reads (w:instrText runs
# between a field's begin and separator, and w:fldSimple's w:instr) from the
# corpus's FieldCodes.docx and gen-docx-pydocx-sections.docx get the field
# type their keyword names, and hyperlink and page-reference targets, from
# kelmo dump --new docx field (one kelmo process for all of them).
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import docx' 2>/dev/null || { echo "skipped: python3-docx is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/field_instructions_pydocx.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
