#!/bin/sh
# Fails when a C++ file under App/, Engine/, Platform/, tools/ or tests/ differs from
# what clang-format makes of it with the repository's .clang-format.
# Fix with: git ls-files -z 'Engine/*.cpp' ... | xargs -0 clang-format -i
set -eu
cd "$(dirname "$0")/../.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
  echo "check-format: $CLANG_FORMAT not found" >&2
  exit 1
fi
# clang-format names each unformatted file in a warning on stderr.
bad=$(git ls-files -z 'App/*.cpp' 'App/*.h' 'Engine/*.cpp' 'Engine/*.h' 'Platform/*.cpp' 'Platform/*.h' 'tools/*.cpp' 'tools/*.h' \
  'tests/*.cpp' 'tests/*.h' | xargs -0 -n 64 -P 4 "$CLANG_FORMAT" --dry-run 2>&1 \
  | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "check-format: these files are not formatted (run clang-format -i on them):" >&2
  echo "$bad" >&2
  exit 1
fi
