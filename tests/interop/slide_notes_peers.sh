#!/bin/sh
# Speaker notes typed on the presentation screen (headless, the notes
# gtests' NotesFollowTheSelectionAndReachTheSave on a PPTX, a PPTX without a
# notes master and a PPT of the corpus), their saved files read by lxml
# (notes slides related both ways, a notes master, the text in the body
# placeholder; also a PPTX and a PPT whose notes page lost its body before
# notes were typed, ANotesPageWithoutItsBodyGetsOne), olefile (the PPT's
# notes containers; also a PPT that had no notes list,
# APPTWithoutANotesListTakesNotes)
# notes containers) and LibreOffice's ODP
# conversion (presentation:notes), against the notes the screen left
# (slide_notes_peers.py). Exits 77 (skipped) without soffice,
# python3-lxml, python3-olefile, the test program or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c "import lxml, olefile, cryptography" 2>/dev/null || { echo "SKIP: python3-lxml, python3-olefile or python3-cryptography is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/PresentationEditorTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
KELMO_SLIDE_NOTES_OUT="$OUT" "$TESTS" --gtest_filter='Decks/SlideNotes.NotesFollowTheSelectionAndReachTheSave/pad_*:SlideNotesScreen.ANotesPageWithoutItsBodyGetsOne:SlideNotesScreen.APPTWithoutANotesListTakesNotes' \
    --gtest_brief=1 >"$OUT/gtest.log" 2>&1 || { cat "$OUT/gtest.log"; exit 1; }
status=0
PYTHONDONTWRITEBYTECODE=1 "$PY" "$HERE/slide_notes_peers.py" "$OUT" || status=$?
exit $status
