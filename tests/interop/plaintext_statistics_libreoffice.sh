#!/bin/sh
# The plain-text statistics panel's counts of Debian texts (kept by
# PlainTextBars.StatisticsEqualPythonsSplitOfDebianTexts in
# PlainTextEditorTests) against LibreOffice's document statistics of the
# same texts read over UNO (plaintext_statistics_libreoffice.py). Exits 77
# (skipped) without soffice, python3-uno or the test binary.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available --uno
[ -r /usr/share/common-licenses/Apache-2.0 ] || { echo "SKIP: the Debian texts are missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/PlainTextEditorTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
KELMO_PTSTATS_DIR="$WORK" "$TESTS" --gtest_filter='PlainTextBars.StatisticsEqualPythonsSplitOfDebianTexts' \
  >"$WORK/gtest.log" 2>&1 || { cat "$WORK/gtest.log"; echo "FAIL: the statistics test failed"; exit 1; }
[ -s "$WORK/counts.txt" ] || { echo "FAIL: the test kept no counts"; exit 1; }
"$PY" "$HERE/plaintext_statistics_libreoffice.py" "$WORK"
