#!/bin/sh
# Painted drawing objects (fills, patterns, dashes, pictures) drawn by the
# frames against LibreOffice's rendering of the same DOCX; see
# painted_frames_libreoffice.py. Exits 77 (skipped) without the peers.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
exec "$PY" "$HERE/painted_frames_libreoffice.py" "${KELMO_BINARY_DIR:-build/test}/tests/kelmo_frame_render"
