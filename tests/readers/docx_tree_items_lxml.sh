#!/bin/sh
# kelmo dump FILE tree lists each inline and anchored DrawingML picture or
# shape of the main text with the extent and wrap that an independent lxml
# walk of the main part reads from its wp:inline or wp:anchor, in order.
# Files whose body also holds VML pictures, alternate content or text boxes
# are left out (their items the walk cannot pair one for one).
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/poi/document/VariousPictures.docx" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/docx_tree_items_lxml.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
