#!/bin/sh
# Reference updates against LibreOffice: it inserts and deletes rows and
# columns in a sheet whose formulas carry references and reads the rewritten
# texts back (sheet_references_libreoffice.py); the SheetReferenceUpdates
# test of SpreadsheetTests checks SpreadsheetReference's updates of the same
# references against them. Exits 77 when soffice or python3-uno is absent
# (apt-get install libreoffice-calc python3-uno).
set -eu
py=/usr/bin/python3
if ! command -v soffice >/dev/null 2>&1; then
    echo "SKIP: soffice (libreoffice-calc) is not installed"
    exit 77
fi
if ! "$py" -c 'import uno' 2>/dev/null; then
    echo "SKIP: python3-uno is not installed"
    exit 77
fi
BIN="${KELMO_BINARY_DIR:?KELMO_BINARY_DIR not set}/tests/SpreadsheetTests"
[ -x "$BIN" ] || { echo "SpreadsheetTests is not built at $BIN"; exit 1; }
here=$(dirname "$0")
work=$(mktemp -d)
port=$((20000 + $$ % 20000))
soffice --headless --invisible --norestore "-env:UserInstallation=file://$work/profile" \
    "--accept=socket,host=localhost,port=$port;urp;" >/dev/null 2>&1 &
office=$!
trap 'kill $office 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 60); do
    "$py" -c "import uno; r = uno.getComponentContext().ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', uno.getComponentContext()); r.resolve('uno:socket,host=localhost,port=$port;urp;StarOffice.ComponentContext')" 2>/dev/null && break
    sleep 1
done
"$py" "$here/sheet_references_libreoffice.py" "$port" "$work/cases.txt"
if ! KELMO_SHEET_REFERENCE_UPDATES="$work/cases.txt" "$BIN" --gtest_filter='SheetReferenceUpdates.*' >"$work/out" 2>&1 \
    || ! grep -q '^\[  PASSED  \] 1 test' "$work/out" || grep -q 'SKIPPED' "$work/out"; then
    cat "$work/out"
    exit 1
fi
grep '^checked' "$work/out"
