#!/bin/sh
# Frames of layer-animation scenes (every key path, key frames, fills,
# repeats, masks, 4×4 transforms under perspective, sibling order)
# against headless Chromium's compositor drawing the same scenes as paused
# Web Animations, by the graphics layer's edge-pixel rule
# (tests/interop/animation_frames_chromium.py). Exits 77 (skipped) when
# chromium-headless-shell is absent.
set -eu
if ! command -v chromium-headless-shell >/dev/null 2>&1; then
    echo "SKIP: chromium-headless-shell is not installed (Debian package chromium-headless-shell)"
    exit 77
fi
exec /usr/bin/python3 "$(dirname "$0")/animation_frames_chromium.py"
