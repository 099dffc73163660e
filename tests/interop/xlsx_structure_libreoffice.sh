#!/bin/sh
# Structural edits against LibreOffice: the same row and column inserts and
# deletes made through UNO and through kelmo edit on corpus workbooks, both
# saved as XLSX and read by openpyxl: formulas token by token, defined
# names, conditional-format and validation ranges, merges, tables and
# hyperlinks must agree, but for the differences listed with their reasons
# in xlsx_structure_libreoffice.known. Exits 77 when soffice or python3-uno
# is absent (apt-get install libreoffice-calc python3-uno).
set -eu
py=/usr/bin/python3
if ! command -v soffice >/dev/null 2>&1; then
    echo "SKIP: soffice (libreoffice-calc) is not installed"
    exit 77
fi
if ! "$py" -c 'import uno, openpyxl' 2>/dev/null; then
    echo "SKIP: python3-uno or python3-openpyxl is not installed"
    exit 77
fi
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus not found"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "kelmo is not built"; exit 1; }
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
"$py" "$here/xlsx_structure_libreoffice.py" "$port" "$work" "$here/xlsx_structure_libreoffice.known"
