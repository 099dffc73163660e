#!/bin/sh
# Runs tools/dev/check-format.sh in a fake checkout with a cache of its own:
# a formatted file passes and is remembered; an unformatted one fails on
# every run, the cache warm or not; a remembered file edited out of format
# fails at once; mended, it passes again; a cache folder that cannot be
# made leaves the check whole; a changed .clang-format checks everything
# again.
set -eu
src=${1:?usage: check_format_cache.sh SOURCE_DIR}
command -v clang-format >/dev/null 2>&1 || { echo "SKIP: clang-format is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

repo=$scratch/repo
mkdir -p "$repo/tools/dev" "$repo/Engine"
cp "$src/tools/dev/check-format.sh" "$repo/tools/dev/"
cp "$src/.clang-format" "$repo/"
printf 'int good()\n{\n    return 1;\n}\n' >"$repo/Engine/Good.cpp"
printf 'int bad( ) {return 1 ;}\n' >"$repo/Engine/Bad.cpp"
git -C "$repo" init -q
git -C "$repo" add -A
export KELMO_FORMAT_CACHE=$scratch/cache

# check EXPECTED-STATUS WHAT: runs the check, its messages in $scratch/out.
check() {
  status=0
  "$repo/tools/dev/check-format.sh" >"$scratch/out" 2>&1 || status=$?
  [ "$status" = "$1" ] || fail "$2: status $status, expected $1: $(cat "$scratch/out")"
}
for run in cold warm; do
  check 1 "$run cache, an unformatted file"
  grep -q "^Engine/Bad.cpp$" "$scratch/out" || fail "$run cache: Bad.cpp not named: $(cat "$scratch/out")"
  grep -q "Good.cpp" "$scratch/out" && fail "$run cache: Good.cpp named"
done
[ "$(cat "$KELMO_FORMAT_CACHE"/* | wc -l)" = 1 ] || fail "the cache holds $(cat "$KELMO_FORMAT_CACHE"/* | wc -l) contents, not Good.cpp's alone"

printf 'int bad()\n{\n    return 1;\n}\n' >"$repo/Engine/Bad.cpp"
check 0 "both formatted"
printf 'int good( ) {return 1 ;}\n' >"$repo/Engine/Good.cpp"
check 1 "a remembered file edited out of format"
grep -q "^Engine/Good.cpp$" "$scratch/out" || fail "the edited Good.cpp not named: $(cat "$scratch/out")"
printf 'int good()\n{\n    return 1;\n}\n' >"$repo/Engine/Good.cpp"
check 0 "the edit mended"

# Under another .clang-format nothing counts as seen: a style that wants
# the brace on the function's line fails both files.
printf 'BasedOnStyle: LLVM\nBreakBeforeBraces: Attach\n' >"$repo/.clang-format"
check 1 "a changed .clang-format"
grep -q "^Engine/Good.cpp$" "$scratch/out" || fail "a changed .clang-format: Good.cpp passed on the old record"
cp "$src/.clang-format" "$repo/"

: >"$scratch/file"
KELMO_FORMAT_CACHE=$scratch/file/cache check 0 "a cache folder that cannot be made, all formatted"
printf 'int bad( ) {return 1 ;}\n' >"$repo/Engine/Bad.cpp"
KELMO_FORMAT_CACHE=$scratch/file/cache check 1 "a cache folder that cannot be made, one unformatted"
KELMO_FORMAT_CACHE=off check 1 "the cache off, one unformatted"

[ "$failures" = 0 ] || exit 1
echo "check-format's cache: every run as expected"
