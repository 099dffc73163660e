#!/bin/sh
# kelmo play --gl-effect: frames of the GL effect views on Mesa's GL ES
# against references computed with numpy from the effects' geometry
# (tests/interop/gl_effects_numpy.py). Exits 77 (skipped) when numpy or PIL
# is missing, or when kelmo finds no GL device.
set -eu
if ! /usr/bin/python3 -c "import numpy, PIL" >/dev/null 2>&1; then
    echo "SKIP: numpy or PIL missing (Debian packages python3-numpy, python3-pil)"
    exit 77
fi
exec /usr/bin/python3 "$(dirname "$0")/gl_effects_numpy.py"
