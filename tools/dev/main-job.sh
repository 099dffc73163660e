#!/bin/sh
# Installs what is missing, builds the optimised configuration and runs
# kelmo's main job.
set -eu
cd "$(dirname "$0")/../.."
tools/dev/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELMO_TESTS=OFF
cmake --build build/release --target kelmo
build/release/tools/kelmo/kelmo --version
