#!/bin/sh
# kelmo dump FILE shapes prints each picture's adjustments (recolouring,
# brightness and contrast, gain and black level, duotone points) and crop
# as an independent lxml read of the same DOCX gives them: the script
# writes pictures with a:lum, a:grayscl, a:biLevel, a:duotone and a:srcRect
# and VML pictures with gain, blacklevel, grayscale, bilevel and crops.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/docx_draw_adjust_lxml.py" "$KELMO" "$OUT"
