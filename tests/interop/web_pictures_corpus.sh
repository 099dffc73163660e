#!/bin/sh
# The corpus documents' pictures in the read-only viewer against PIL's
# reading of them (tests/interop/web_pictures_corpus.py). Exits 77
# (skipped) without numpy or PIL.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 -c 'import numpy, PIL' 2>/dev/null || { echo "SKIP: python3-numpy or python3-pil is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
exec /usr/bin/python3 "$HERE/web_pictures_corpus.py"
