#!/bin/sh
# Runs tools/dev/measure-ci.sh on fake checkouts whose .ci/run is a few lines
# and checks each hostile case: it refuses a dirty tree, a missing peer, an
# unwritable cache folder and a disk too full, reports a failed, killed, cut-short or
# interrupted run with one line and no figure, and prints the figures and
# the ten slowest entries of a run that finished.
set -eu
src=${1:?usage: measure_ci_refusals.sh SOURCE_DIR}
script=$src/tools/dev/measure-ci.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
export TMPDIR=$scratch
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# fake_repo BODY: a checkout whose .ci/run runs BODY, with ../shared beside it.
fake_repo() {
  rm -rf "$scratch/repo" "$scratch/work"
  mkdir -p "$scratch/repo/.ci" "$scratch/shared"
  printf '#!/bin/sh\n%s\n' "$1" >"$scratch/repo/.ci/run"
  chmod +x "$scratch/repo/.ci/run"
  echo one >"$scratch/repo/file.txt"
  git -C "$scratch/repo" init --quiet
  git -C "$scratch/repo" add -A
  git -C "$scratch/repo" -c user.name=t -c user.email=t@t commit --quiet -m fake
}

# expect NAME STATUS PATTERN [ARGS...]: runs the script on the fake checkout,
# wants exit STATUS, PATTERN in the one line on stderr, and no figure on
# stdout unless the run is expected to succeed.
expect() {
  name=$1 want=$2 pattern=$3
  shift 3
  set +e
  "$script" --repo "$scratch/repo" --workdir "$scratch/work" "$@" >"$scratch/out" 2>"$scratch/err"
  got=$?
  set -e
  [ "$got" = "$want" ] || fail "$name: exit $got, wanted $want: $(cat "$scratch/err")"
  grep -q "$pattern" "$scratch/err" || fail "$name: no '$pattern' in: $(cat "$scratch/err")"
  if [ "$want" != 0 ] && grep -q "CPU" "$scratch/out"; then
    fail "$name: a figure printed for a run that did not finish"
  fi
  lines=$(grep -vc '^measure-ci: \(commit\|logs in\|kept\)' "$scratch/err" || true)
  wanted=1
  [ "$want" = 0 ] && wanted=0
  [ "$lines" = "$wanted" ] || fail "$name: $lines lines of report, wanted $wanted: $(cat "$scratch/err")"
}

export KELMO_MEASURE_PEERS=sh
# The fake runs need no room; the full-disk case asks for more than any has.
export KELMO_MEASURE_MIN_FREE_GB=0
fake_repo 'exit 0'
echo two >"$scratch/repo/file.txt"
expect "dirty tree" 1 "uncommitted changes"

fake_repo 'exit 0'
KELMO_MEASURE_PEERS="sh kelmo-no-such-peer" expect "missing peer" 1 "peer program kelmo-no-such-peer is missing"

KELMO_MEASURE_MIN_FREE_GB=1000000 expect "full disk" 1 "a clone, its build and its checks need 1000000 GB"

touch "$scratch/plain-file"
CCACHE_DIR=$scratch/plain-file/ccache expect "unwritable ccache" 1 "plain-file/ccache is not writable" --warm
KELMO_PEER_CACHE=$scratch/plain-file/peers CCACHE_DIR=$scratch/ccache \
  expect "unwritable peer cache" 1 "plain-file/peers is not writable" --warm

fake_repo 'echo building; kill -KILL $$'
expect "killed run" 1 "killed by signal 9"

fake_repo 'echo "50% tests passed, 1 tests failed out of 2"; exit 8'
expect "failed run" 1 "failed (exit 8)"

fake_repo 'echo built; exit 0'
expect "no CTest summary" 1 "without CTest's summary"

# Twelve entries: the ten slowest are printed, slowest first.
fake_repo 'mkdir -p build/test/Testing/Temporary
for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
  printf "%s/12 Testing: t%s\n%s/12 Test: t%s\nTest time =  %s.50 sec\n" $i $i $i $i $((i * 3))
done >build/test/Testing/Temporary/LastTest.log
[ "$CI" = true ] && [ -n "$CCACHE_DIR" ] || exit 5
read -r line && exit 6
echo "100% tests passed, 0 tests failed out of 12"
echo "Total Test time (real) =  40.00 sec"'
expect "finished run" 0 "logs in"
grep -q '^CPU  ' "$scratch/out" || fail "finished run: no CPU line: $(cat "$scratch/out")"
grep -q '^2-core est' "$scratch/out" || fail "finished run: no 2-core line"
slowest=$(awk '/slowest/ { on = 1; next } on { print $3 }' "$scratch/out" | tr '\n' ' ')
[ "$slowest" = "t12 t11 t10 t9 t8 t7 t6 t5 t4 t3 " ] || fail "finished run: slowest were '$slowest'"
ls "$scratch"/work/measure-ci.* >/dev/null 2>&1 && fail "finished run: the clone was left behind"

# Warm, with no CCACHE_DIR given: the run finds the user's ccache
# configuration (its size limit), not the defaults a named folder would get.
if command -v ccache >/dev/null 2>&1; then
  mkdir -p "$scratch/home/.config/ccache"
  printf 'cache_dir = %s\nmax_size = 7.0G\n' "$scratch/home/cache" >"$scratch/home/.config/ccache/ccache.conf"
  fake_repo 'mkdir -p build/test/Testing/Temporary
printf "1/1 Test: t1\nTest time =  1.00 sec\n" >build/test/Testing/Temporary/LastTest.log
[ -z "${CCACHE_DIR+set}" ] || exit 5
[ "$(ccache --get-config max_size)" = 7.0G ] || exit 7
echo "100% tests passed, 0 tests failed out of 1"
echo "Total Test time (real) =  1.00 sec"'
  (
    unset CCACHE_DIR CCACHE_CONFIGPATH
    HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_CACHE_HOME=$scratch/home/.cache \
      expect "warm run, user's cache configuration" 0 "logs in" --warm
    grep -q '^build cache .*(limit 7.0G)' "$scratch/out" || fail "warm run: no build cache line: $(cat "$scratch/out")"
    [ "$failures" = 0 ]
  ) || failures=$((failures + 1))
fi

# Interrupted: the run and its children end, and no figure is printed.
fake_repo "sleep 300 & echo \$! >$scratch/child.pid; wait"
set +e
"$script" --repo "$scratch/repo" --workdir "$scratch/work" >"$scratch/out" 2>"$scratch/err" &
measuring=$!
for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
  grep -q "commit" "$scratch/err" && break
  sleep 0.2
done
sleep 0.5
kill -TERM "$measuring"
wait "$measuring"
got=$?
set -e
[ "$got" = 1 ] || fail "interrupted: exit $got"
grep -q "interrupted" "$scratch/err" || fail "interrupted: $(cat "$scratch/err")"
child=$(cat "$scratch/child.pid" 2>/dev/null || echo none)
[ "$child" != none ] || fail "interrupted: the run never started"
if [ "$child" != none ] && kill -0 "$child" 2>/dev/null; then
  fail "interrupted: the run's child $child still runs"
  kill "$child"
fi
ls "$scratch"/work/measure-ci.*/src >/dev/null 2>&1 && fail "interrupted: the clone was left behind"

[ "$failures" = 0 ] || exit 1
echo "measure-ci: every hostile case reported"
