#!/bin/sh
# Installs what is missing, builds the optimised programs and shows what the
# suite does on a document of each kind (tools/dev/show-suite.sh): texts,
# PDFs and PNGs under build/release/main-job, a recalculated workbook, and a
# window where a display is at hand.
set -eu
cd "$(dirname "$0")/../.."
tools/dev/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELMO_TESTS=OFF -DCMAKE_UNITY_BUILD=ON
cmake --build build/release --target kelmo
exec tools/dev/show-suite.sh build/release/tools/kelmo/kelmo build/release/main-job
