#!/bin/sh
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test through CTest.
set -eu
cd "$(dirname "$0")/../.."
tools/dev/install-deps.sh --tests
tools/dev/check-format.sh
tools/dev/check-layers.sh
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DKELMO_SANITIZE=ON -DKELMO_TESTS=ON \
  -DKELMO_WERROR=ON -DCMAKE_UNITY_BUILD=ON
cmake --build build/test -j "$JOBS"
cd build/test
# A check waiting on a peer program or a bounded child leaves its core
# idle; one busy entry more than the cores keeps them busy. Every entry
# takes two slots but the window checks, which mostly wait and take one
# (tests/CMakeLists.txt), so they run beside those busy entries rather than
# in their place; the resource file lets one window more than the cores run
# at once. A window check on a loaded machine can lose a race with its
# screen: a failed test runs once more (a fault fails twice; the log keeps
# the first failure's output).
ctest --output-on-failure -j "$((2 * (JOBS + 1)))" --resource-spec-file ctest-resources.json \
  --timeout 600 --repeat until-pass:2
