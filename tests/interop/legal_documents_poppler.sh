#!/bin/sh
# The settings screen's legal documents as the build wrote them
# (generated/App/images/eula.pdf, privacy.pdf, oss.pdf): poppler's pdfinfo
# reads each as a PDF of at least one page, pdftotext finds each one's
# heading, and the open-source statement names zlib, the first library of
# its list. Exits 77 (skipped) without poppler-utils or the documents.
set -eu
for program in pdfinfo pdftotext; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
FOLDER="${KELMO_BINARY_DIR:-build/test}/generated/App/images"
[ -f "$FOLDER/eula.pdf" ] || { echo "SKIP: $FOLDER/eula.pdf is not built"; exit 77; }
check() {
    pages=$(pdfinfo "$FOLDER/$1.pdf" | sed -n 's/^Pages: *//p')
    [ "${pages:-0}" -ge 1 ] || { echo "FAIL: pdfinfo reads no pages in $1.pdf"; exit 1; }
    pdftotext "$FOLDER/$1.pdf" - | grep -qF "$2" || { echo "FAIL: $1.pdf does not read \"$2\""; exit 1; }
    echo "$1.pdf: $pages page(s), \"$2\""
}
check eula "End User Licence"
check privacy "Privacy Policy"
check oss "Open Source Statement"
pdftotext "$FOLDER/oss.pdf" - | grep -q "^== zlib1g" || { echo "FAIL: oss.pdf names no zlib1g"; exit 1; }
