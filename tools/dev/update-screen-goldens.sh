#!/bin/sh
# Draws the golden pictures of every screen script anew (tests/App/Screens/
# golden/NAME.png) from the test build: run after a change that is meant
# to change what a screen shows, then look at each picture before
# committing it.
# Usage: update-screen-goldens.sh [SCRIPT...] (default: every script)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KELMO_BUILD_DIR:-$root/build/test}
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "update-screen-goldens: no test build in $build (tools/dev/test-all.sh makes one)" >&2
  exit 1
fi
cmake --build "$build" --target kelmo_screen_scripts
if [ "$#" -eq 0 ]; then
  set -- "$root"/tests/App/Screens/*.screen
fi
KELMO_SHARED_DIR=${KELMO_SHARED_DIR:-$root/../shared} "$build/tests/kelmo_screen_scripts" --update \
  --work "$build/screen-scripts" --golden "$root/tests/App/Screens/golden" "$@"
