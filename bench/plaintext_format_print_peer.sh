#!/bin/sh
# The peer of plaintext_format_print_bench's BM_PrintToPDF: LibreOffice's
# conversion of the same text to PDF (the text the bench writes with
# KELMO_BENCH_TEXT_OUT=FILE), timed once in a fresh profile. Run by hand:
#   bench/plaintext_format_print_peer.sh FILE.txt
set -eu
[ $# -eq 1 ] || { echo "usage: $0 FILE.txt" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
start=$(date +%s.%N)
soffice -env:UserInstallation="file://$WORK/profile" --headless --convert-to pdf --outdir "$WORK" "$1" >/dev/null 2>&1
end=$(date +%s.%N)
pages=$(pdfinfo "$WORK"/*.pdf | sed -n 's/^Pages: *//p')
echo "LibreOffice --convert-to pdf: $(echo "$end - $start" | bc) s, $pages pages"
