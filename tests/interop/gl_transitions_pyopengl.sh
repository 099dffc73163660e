#!/bin/sh
# kelmo play --gl-effect: frames of the GL transitions' views (honeycomb,
# glitter, vortex, flash, ripple, shred, Ferris wheel) on Mesa's GL ES
# against references drawn by PyOpenGL on EGL from the effects' meshes
# (tests/interop/gl_transitions_pyopengl.py). Exits 77 (skipped) when numpy,
# PIL or PyOpenGL is missing, or when no EGL device draws.
set -eu
if ! /usr/bin/python3 -c "import numpy, PIL, OpenGL" >/dev/null 2>&1; then
    echo "SKIP: numpy, PIL or PyOpenGL missing (Debian packages python3-numpy, python3-pil, python3-opengl)"
    exit 77
fi
# Mesa's threads under LeakSanitizer can crash its tracer.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS
exec /usr/bin/python3 "$(dirname "$0")/gl_transitions_pyopengl.py"
