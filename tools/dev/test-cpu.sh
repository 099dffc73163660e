#!/bin/bash
# The CPU time (user + system, of the test and every child it waited for)
# of each named CTest entry, which CTest's own report (wall time only) does
# not give: each runs alone through `ctest -R '^NAME$'` under /usr/bin/time,
# a few side by side, in a configured and built test tree.
#
#   tools/dev/test-cpu.sh [-j N] [--build DIR] NAME...
#   tools/dev/test-cpu.sh [-j N] [--build DIR] --slowest K
#
# --slowest K takes the K entries that took longest in the tree's last
# CTest run (its Testing/Temporary/CTestCostData.txt). Prints one line an
# entry, most CPU first: CPU, user and system seconds, wall seconds, peak
# memory of its largest process, and passed / failed / skipped. A
# child that outlives its test unwaited for (a daemon) is not counted.
# Refuses with one line and exit 1 a missing tree, an unknown name or a
# missing tool; usage errors exit 2. Exits 1 when an entry failed.
set -u

say() { echo "test-cpu: $*" >&2; }
refuse() {
  say "$*"
  exit 1
}
usage() {
  say "usage: test-cpu.sh [-j N] [--build DIR] NAME... | --slowest K"
  exit 2
}

jobs=2 build="" slowest=""
names=()
while [ $# -gt 0 ]; do
  case $1 in
  -j)
    [ $# -ge 2 ] || usage
    jobs=$2
    shift
    ;;
  --build)
    [ $# -ge 2 ] || usage
    build=$2
    shift
    ;;
  --slowest)
    [ $# -ge 2 ] || usage
    slowest=$2
    shift
    ;;
  -h | --help)
    sed -n '2,17s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
  -*) usage ;;
  *) names+=("$1") ;;
  esac
  shift
done
case $jobs in '' | *[!0-9]* | 0) usage ;; esac
[ -z "$slowest" ] || case $slowest in *[!0-9]* | 0) usage ;; esac
[ -n "$slowest" ] && [ ${#names[@]} -gt 0 ] && usage
[ -n "$slowest" ] || [ ${#names[@]} -gt 0 ] || usage

if [ -z "$build" ]; then
  build=$(cd "$(dirname "$0")/../.." && pwd)/build/test
fi
[ -f "$build/CTestTestfile.cmake" ] || refuse "no configured test tree at $build (CTestTestfile.cmake)"
build=$(cd "$build" && pwd)
for tool in /usr/bin/time ctest; do
  command -v "$tool" >/dev/null 2>&1 || refuse "$tool is missing"
done

known=$(cd "$build" && ctest -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$known" ] || refuse "the tree at $build lists no test"
if [ -n "$slowest" ]; then
  cost=$build/Testing/Temporary/CTestCostData.txt
  [ -s "$cost" ] || refuse "no earlier CTest run in $build ($cost) to take the slowest entries from"
  # NAME RUNS COST lines up to the "---" that begins the failed list.
  mapfile -t names < <(awk '/^---/ { exit } NF == 3 { print $3, $1 }' "$cost" | sort -rn | head -n "$slowest" |
    awk '{ print $2 }')
fi
for name in "${names[@]}"; do
  grep -qxF -- "$name" <<<"$known" || refuse "no test named $name in $build"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/test-cpu.XXXXXX") || refuse "cannot make a temporary folder"
trap 'rm -rf "$tmp"' EXIT

# One entry: its regular expression matches its name alone.
one() {
  local name=$1 n=$2 pattern status
  pattern="^$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|/]/\\&/g')\$"
  (cd "$build" && /usr/bin/time -o "$tmp/$n.time" -f "%U %S %e %M" \
    ctest -R "$pattern" --output-on-failure >"$tmp/$n.log" 2>&1)
  status=$?
  if [ $status -ne 0 ]; then
    echo failed >"$tmp/$n.status"
  elif grep -q "Not Run\|Skipped" "$tmp/$n.log"; then
    echo skipped >"$tmp/$n.status"
  elif grep -q "100% tests passed" "$tmp/$n.log"; then
    echo passed >"$tmp/$n.status"
  else
    echo failed >"$tmp/$n.status"
  fi
}

running=0 n=0
for name in "${names[@]}"; do
  n=$((n + 1))
  one "$name" "$n" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

n=0 failed=0
printf '%8s %8s %8s %8s %8s  %-7s %s\n' cpu user sys wall peakMB status test
for name in "${names[@]}"; do
  n=$((n + 1))
  status=$(cat "$tmp/$n.status" 2>/dev/null || echo failed)
  # /usr/bin/time writes "Command exited with non-zero status N" first
  # when the command failed.
  read -r user sys wall peak < <(tail -n 1 "$tmp/$n.time" 2>/dev/null) || true
  if [ -z "${peak:-}" ]; then
    printf '%8s %8s %8s %8s %8s  %-7s %s\n' - - - - - "$status" "$name"
    continue
  fi
  awk -v u="$user" -v s="$sys" -v w="$wall" -v m="$peak" -v st="$status" -v t="$name" \
    'BEGIN { printf "%8.1f %8.1f %8.1f %8.1f %8d  %-7s %s\n", u + s, u, s, w, m / 1024, st, t }'
done | sort -k1,1 -rn -s
for ((i = 1; i <= ${#names[@]}; i++)); do
  if [ "$(cat "$tmp/$i.status" 2>/dev/null || echo failed)" = failed ]; then
    failed=1
    tail -n 20 "$tmp/$i.log" | sed 's/^/  /' >&2
  fi
done
exit "$failed"
