#!/bin/sh
# The paired watch's channel against other programs: Python's json reads
# the group store, socat speaks the notice datagrams as this user and is
# refused as another (tests/interop/watch_channel_socat.py).
# Exits 77 (skipped) when socat is absent.
set -eu
if ! command -v socat >/dev/null 2>&1; then
    echo "SKIP: socat is not installed (Debian package socat)"
    exit 77
fi
exec /usr/bin/python3 "$(dirname "$0")/watch_channel_socat.py"
