#!/bin/sh
# eglinfo (mesa-utils) lists the surfaceless platform and its renderer on
# its own; kelmo --version --gl names in its GL line the same renderer and EGL
# version. Exits 77 (skipped) when eglinfo is absent or reports no
# surfaceless renderer, or kelmo was built without the GL layer.
set -eu
if ! command -v eglinfo >/dev/null 2>&1; then
    echo "SKIP: eglinfo is not installed (Debian package mesa-utils)"
    exit 77
fi
kelmo=${KELMO:?KELMO names the kelmo program}
line=$("$kelmo" --version --gl | grep '^GL: ' || true)
if [ -z "$line" ]; then
    echo "SKIP: kelmo was built without the GL layer"
    exit 77
fi
case "$line" in
    "GL: off"*) echo "SKIP: GL is turned off here ($line)"; exit 77 ;;
esac
info=$(XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp} eglinfo -B -p surfaceless 2>/dev/null || true)
surfaceless=$(printf '%s\n' "$info" | sed -n '/^Surfaceless platform:/,/^[A-Z][a-z]* platform:/p')
vendor=$(printf '%s\n' "$surfaceless" | sed -n 's/^EGL vendor string: //p' | head -n 1)
version=$(printf '%s\n' "$surfaceless" | sed -n 's/^EGL version string: \([0-9.]*\).*/\1/p' | head -n 1)
driver=$(printf '%s\n' "$surfaceless" | sed -n 's/^EGL driver name: //p' | head -n 1)
if [ -z "$vendor" ]; then
    case "$line" in
        "GL: absent"*) echo "SKIP: no surfaceless platform here, and kelmo agrees: $line"; exit 77 ;;
    esac
    echo "FAIL: eglinfo lists no surfaceless platform, but kelmo says: $line"
    exit 1
fi
case "$line" in
    *"EGL $version $vendor surfaceless"*) ;;
    *) echo "FAIL: eglinfo's EGL $version from $vendor is not in kelmo's line: $line"; exit 1 ;;
esac
# Mesa's software driver (swrast) renders through llvmpipe or softpipe.
if [ "$driver" = swrast ]; then
    case "$line" in
        *llvmpipe*|*softpipe*) ;;
        *) echo "FAIL: eglinfo names the software driver, kelmo's line no software renderer: $line"; exit 1 ;;
    esac
fi
echo "eglinfo and kelmo agree: EGL $version, $vendor, driver $driver; $line"
