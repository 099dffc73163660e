#!/bin/sh
# Runs tools/dev/test-cpu.sh on a fake CTest tree: an entry that burns CPU
# in a child it waits for is charged that CPU and listed first, a skipped
# and a failed entry say so (the failure exits 1 with its output), a name
# holding regular-expression characters matches itself alone, and a
# missing tree, an unknown name, a tree without an earlier run for
# --slowest and bad usage are refused with one line.
set -eu
src=${1:?usage: test_cpu_figures.sh SOURCE_DIR}
script=$src/tools/dev/test-cpu.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

tree=$scratch/tree
mkdir -p "$tree"
# The busy entry's CPU is spent by a grandchild (sh runs a loop in a
# subshell and waits), as a check's peer program would be.
cat >"$tree/CTestTestfile.cmake" <<'EOF'
add_test(a.busy sh -c "( i=0; while [ $i -lt 300000 ]; do i=$((i+1)); done ); exit 0")
add_test(b.idle sh -c "sleep 1")
add_test(c.skip sh -c "exit 77")
set_tests_properties(c.skip PROPERTIES SKIP_RETURN_CODE 77)
add_test(d.fail sh -c "echo broken-output; exit 3")
add_test(e.x+y sh -c "true")
add_test(e.xxy sh -c "exit 1")
EOF

# run STATUS ARGS...: the script's output in out/err, wanting exit STATUS.
run() {
  want=$1
  shift
  set +e
  "$script" "$@" >"$scratch/out" 2>"$scratch/err"
  got=$?
  set -e
  [ "$got" = "$want" ] || fail "$* exited $got, not $want: $(cat "$scratch/err")"
}

run 0 -j 2 --build "$tree" b.idle a.busy c.skip
line=$(sed -n 2p "$scratch/out")
case $line in
*" passed  a.busy") ;;
*) fail "the busy entry is not listed first as passed: $(cat "$scratch/out")" ;;
esac
busy=$(echo "$line" | awk '{ print $1 }')
idle=$(awk '$NF == "b.idle" { print $1 }' "$scratch/out")
awk -v b="$busy" -v i="$idle" 'BEGIN { exit !(b > 0.1 && b > i) }' ||
  fail "the busy entry's grandchild CPU ($busy s) is not counted above the idle one's ($idle s)"
awk '$NF == "b.idle" { exit !($4 >= 0.9) }' "$scratch/out" || fail "the idle entry's wall time is not about a second"
grep -q " skipped c.skip$" "$scratch/out" || fail "the skipped entry is not reported as skipped"

run 1 --build "$tree" d.fail
grep -q " failed  d.fail$" "$scratch/out" || fail "the failed entry is not reported as failed"
grep -q broken-output "$scratch/err" || fail "the failed entry's output is not shown"

# A '+' in the name is no regular-expression operator: e.xxy (which fails)
# must not run in its place.
run 0 --build "$tree" e.x+y
grep -q " passed  e.x+y$" "$scratch/out" || fail "e.x+y did not match itself alone: $(cat "$scratch/out")"

# refused NAME PATTERN ARGS...: exit 1 (2 for usage), one line naming it.
refused() {
  name=$1 want=$2 pattern=$3
  shift 3
  run "$want" "$@"
  [ "$(wc -l <"$scratch/err")" = 1 ] && grep -q "$pattern" "$scratch/err" ||
    fail "$name: not refused in one line with '$pattern': $(cat "$scratch/err")"
  [ ! -s "$scratch/out" ] || fail "$name: printed figures: $(cat "$scratch/out")"
}
refused "missing tree" 1 "no configured test tree" --build "$scratch/none" a.busy
refused "unknown name" 1 "no test named nope" --build "$tree" a.busy nope
mkdir -p "$scratch/fresh"
cp "$tree/CTestTestfile.cmake" "$scratch/fresh/"
refused "no earlier run" 1 "no earlier CTest run" --build "$scratch/fresh" --slowest 3
refused "no names" 2 "usage" --build "$tree"
refused "bad jobs" 2 "usage" -j x --build "$tree" a.busy
refused "names and slowest" 2 "usage" --build "$tree" --slowest 2 a.busy

# --slowest takes the entries of the last run's cost record, longest first.
mkdir -p "$tree/Testing/Temporary"
printf 'a.busy 1 0.5\nb.idle 1 1.2\nc.skip 1 0.1\n---\n' >"$tree/Testing/Temporary/CTestCostData.txt"
run 0 --build "$tree" --slowest 2
[ "$(awk 'NR > 1 { print $NF }' "$scratch/out" | sort | tr '\n' ' ')" = "a.busy b.idle " ] ||
  fail "--slowest 2 did not take a.busy and b.idle: $(cat "$scratch/out")"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "test-cpu.sh: figures, statuses and refusals as expected"
