#!/bin/sh
# The notes of every DOCX of the corpus open as content of their own:
# kelmo dump FILE tree lists under each note reference of the body its
# content's paragraphs (tables' cell paragraphs in place), and each
# paragraph's text is what lxml reads in that note's element, paragraph by
# paragraph. Then text typed into the first note with kelmo edit
# (note-insert) reaches that note's first paragraph in the saved notes
# part, every other note reads as before, and the main part is the
# source's byte for byte. kelmo dump FILE shapes of a package whose notes
# hold a picture and a floating shape lists both as the footnote's.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-notes-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/docx_notes_lxml.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$tmp" \
    "$(dirname "$0")/../../fuzz/seeds/fuzz_docx_open/rich-notes.docx"
