#!/bin/sh
# Layer animations' presentation values against headless Chromium's Web
# Animations (an independent interpolator and easing solver): opacity and
# matrix3d of paused pages sampled at 50 times per scene
# (tests/interop/animation_values_chromium.py). Exits 77 (skipped) when
# chromium-headless-shell is absent.
set -eu
if ! command -v chromium-headless-shell >/dev/null 2>&1; then
    echo "SKIP: chromium-headless-shell is not installed (Debian package chromium-headless-shell)"
    exit 77
fi
exec /usr/bin/python3 "$(dirname "$0")/animation_values_chromium.py"
