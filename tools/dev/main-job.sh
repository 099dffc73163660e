#!/bin/sh
# Installs what is missing, builds the optimised configuration and runs
# kelmo's main job: the version, then what a corpus document holds.
set -eu
cd "$(dirname "$0")/../.."
tools/dev/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELMO_TESTS=OFF
cmake --build build/release --target kelmo
KELMO=build/release/tools/kelmo/kelmo
$KELMO --version
SAMPLE=../shared/corpus/generated/gen-docx-pydocx-sections.docx
if [ -f "$SAMPLE" ]; then
  $KELMO info "$SAMPLE"
else
  echo "(corpus not found beside the checkout: skipping 'kelmo info' on a sample)"
fi
