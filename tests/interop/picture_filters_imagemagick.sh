#!/bin/sh
# The app's greyscale, black-and-white and downsizing of corpus pictures
# against ImageMagick; see picture_filters_imagemagick.py. Exits 77
# (skipped) without the peers.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
exec "$PY" "$HERE/picture_filters_imagemagick.py" "${KELMO_BINARY_DIR:-build/test}/tests/kelmo_picture_filter" \
  "${KELMO_SHARED_DIR:-../shared}/corpus"
