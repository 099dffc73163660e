#!/bin/sh
# Group members' looks as LibreOffice reads them: ControlsTests' group
# member cases save 60316.docx with its group's second text box (no item of
# its own) outlined 7 pt dashed, filled C00000 at 30 % opacity, and
# 63200.pptx with its group's second member outlined 7 pt dashed in C00000;
# LibreOffice's ODT and ODP of the two show those members with that stroke,
# fill and opacity, and the DOCX group's first box still without a stroke;
# 42474-2.ppt with a grouped line given an arrow at its start and a diamond
# at its end: its ODP's fourth page has that one line with those markers.
# Exits 77 (skipped) without soffice, lxml, the built tests or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/ControlsTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
KELMO_LINE_PAGES_DIR="$WORK/saved" "$TESTS" --gtest_brief=1 \
  --gtest_filter='LinePagesOnDocument.AGroupMemberWithoutAnItemTakesItsOutlineAsSteps:LinePagesOnDeck.AGroupMemberTakesItsOutlineAsSteps:LinePagesOnDeck.ABinaryDecksLinesTakeArrowheadsGroupedOrNot' \
  >/dev/null
SAVED="$WORK/saved/members"
[ -f "$SAVED/filled.docx" ] && [ -f "$SAVED/member.pptx" ] && [ -f "$SAVED/arrowheads.ppt" ] || { echo "FAIL: the member cases saved nothing"; exit 1; }
"$PY" "$HERE/libreoffice.py" convert --to odt --outdir "$WORK" "$SAVED/filled.docx" >/dev/null
"$PY" "$HERE/libreoffice.py" convert --to odp --outdir "$WORK" "$SAVED/member.pptx" >/dev/null
"$PY" "$HERE/libreoffice.py" convert --to odp --outdir "$WORK" "$SAVED/arrowheads.ppt" >/dev/null
"$PY" "$HERE/group_members_libreoffice.py" --markers "$WORK/arrowheads.odp" 4
"$PY" "$HERE/group_members_libreoffice.py" \
  "$WORK/filled.odt" "Text Box 12" fill=#c00000 opacity=30% "$WORK/filled.odt" "Text Box 11" stroke=none \
  "$WORK/member.odp" "Right Arrow 6" stroke-color=#c00000
