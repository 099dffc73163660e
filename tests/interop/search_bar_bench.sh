#!/bin/sh
# kelmo view F.docx -o OUT --panel search, headless on a corpus DOCX:
# "the" typed a key each 0.3 s starts one search 0.7 s after the last key;
# Next three times selects the engine's fourth match (kelmo find's list);
# with "Case sensitive" and "Whole Word" ticked the matches are re's over
# python-docx's texts; Replace then Replace All "the" -> "THE" saved reads
# as re's replacement, and one Control+Z takes the whole Replace All back
# (tests/interop/search_bar_bench.py). Exits 77 (skipped) without the
# corpus or python-docx.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "search" || { echo "SKIP: kelmo view has no search panel"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-/nonexistent}/corpus/poi/document/endnotes.docx" ] || { echo "SKIP: no corpus"; exit 77; }
/usr/bin/python3 -c 'import docx' 2>/dev/null || { echo "SKIP: python3-docx is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
/usr/bin/python3 "$here/search_bar_bench.py" "$KELMO" "$WORK"
