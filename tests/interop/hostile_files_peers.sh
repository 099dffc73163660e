#!/bin/sh
# The built hostile files (tests/readers/hostile_files.py: ZIP bombs, deep
# nesting, huge counts, relationship cycles, climbing names, entity tricks,
# hostile CSV and compound files) read by `kelmo text` and by LibreOffice
# (text, CSV or PDF through pdftotext) and gnumeric (ssconvert, workbooks
# and CSV). Every difference - a file a peer opens and we refuse, a text we
# do not give, a peer that hangs - must be listed with its reason in
# hostile_files_peers.known; the check prints each one. Exits 77 (skipped)
# when neither peer is installed; with only one, compares with that one.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
here=$(dirname "$0")
PYTHONPATH="$here/../readers" PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$here/hostile_files_peers.py"
