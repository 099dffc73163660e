#!/bin/sh
# Checks every shader under the resources folder given (*.vsh as vertex,
# *.fsh as fragment shaders) as OpenGL ES 1.00 with glslangValidator; exits
# 77 (skipped) when that program is absent.
set -eu
root=${1:?usage: check-shaders.sh RESOURCES}
if ! command -v glslangValidator >/dev/null 2>&1; then
  echo "skipped: glslangValidator not installed (Debian package glslang-tools)"
  exit 77
fi
found=0
bad=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for f in $(find "$root" -type f \( -name '*.vsh' -o -name '*.fsh' \) | LC_ALL=C sort); do
  found=$((found + 1))
  case "$f" in
    *.vsh) stage=vert ;;
    *) stage=frag ;;
  esac
  # The front end takes the version from the text; the project's texts
  # carry none (1.00 is the default of ES 2), so one is put before them.
  { echo "#version 100"; cat "$f"; } > "$tmp/shader.$stage"
  if ! glslangValidator -S "$stage" "$tmp/shader.$stage" > "$tmp/log" 2>&1; then
    echo "$f:"; cat "$tmp/log"
    bad=1
  fi
done
if [ "$found" = 0 ]; then
  echo "no shaders found under $root"
  exit 1
fi
echo "$found shaders checked"
exit $bad
