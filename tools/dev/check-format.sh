#!/bin/sh
# Fails when a C++ file under App/, Engine/, Platform/, tools/ or tests/ differs from
# what clang-format makes of it with the repository's .clang-format.
# Fix with: git ls-files -z 'Engine/*.cpp' ... | xargs -0 clang-format -i
#
# The contents found formatted are remembered in KELMO_FORMAT_CACHE (else
# kelmo-format under XDG_CACHE_HOME or ~/.cache; "off" remembers nothing),
# by their git object name, under a key of the clang-format program and the
# .clang-format file: a later run, from any clone, checks only the contents
# it has not seen formatted.
set -eu
cd "$(dirname "$0")/../.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
  echo "check-format: $CLANG_FORMAT not found" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git ls-files 'App/*.cpp' 'App/*.h' 'Engine/*.cpp' 'Engine/*.h' 'Platform/*.cpp' 'Platform/*.h' 'tools/*.cpp' 'tools/*.h' \
  'tests/*.cpp' 'tests/*.h' >"$scratch/files"

cache=${KELMO_FORMAT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelmo-format}
known=""
# A name git quotes (a tab, a newline, a quote) is checked without the cache.
if [ "$cache" != off ] && ! grep -q '^"' "$scratch/files" && mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ]; then
  program=$(command -v "$CLANG_FORMAT")
  key=$({
    "$CLANG_FORMAT" --version
    cat "$program" .clang-format
  } | sha256sum | cut -c1-32)
  known=$cache/$key
  # Each file's contents as git names them (the working tree's, edits included).
  git hash-object --no-filters --stdin-paths <"$scratch/files" >"$scratch/ids"
  paste -d ' ' "$scratch/ids" "$scratch/files" >"$scratch/both"
  if [ -f "$known" ]; then
    awk 'NR == FNR { seen[$1] = 1; next } !($1 in seen)' "$known" "$scratch/both" >"$scratch/todo"
  else
    cp "$scratch/both" "$scratch/todo"
  fi
  cut -d ' ' -f 2- "$scratch/todo" >"$scratch/check"
else
  cp "$scratch/files" "$scratch/check"
fi

# clang-format names each unformatted file in a warning on stderr.
bad=$(tr '\n' '\0' <"$scratch/check" | xargs -0 -r -n 64 -P 4 "$CLANG_FORMAT" --dry-run 2>&1 \
  | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$known" ]; then
  # What was checked and found formatted joins the record (written whole
  # and renamed, so a run stopped half-way or beside another leaves it whole).
  printf '%s\n' "$bad" >"$scratch/bad"
  awk 'NR == FNR { if ($0 != "") bad[$0] = 1; next } { name = substr($0, index($0, " ") + 1) } !(name in bad) { print $1 }' \
    "$scratch/bad" "$scratch/todo" >"$scratch/good"
  if [ -s "$scratch/good" ]; then
    { [ -f "$known" ] && cat "$known"; cat "$scratch/good"; } | sort -u >"$scratch/record"
    cp "$scratch/record" "$known.$$" 2>/dev/null && mv -f "$known.$$" "$known" 2>/dev/null || rm -f "$known.$$"
  fi
fi
if [ -n "$bad" ]; then
  echo "check-format: these files are not formatted (run clang-format -i on them):" >&2
  echo "$bad" >&2
  exit 1
fi
