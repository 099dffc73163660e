#!/bin/bash
# Measures what CI pays for one commit: a clean clone in a temporary folder
# (with the shared corpus beside it, as CI has it) runs .ci/run under
# /usr/bin/time -v, with CI=true and no standard input, and the run's wall
# time, CPU time (user + system of the whole run), peak memory, the 2-core
# estimate (CPU / 2) and CTest's ten slowest entries are printed.
#
#   tools/dev/measure-ci.sh [--warm] [--cores LIST] [--keep] [--workdir DIR] [--repo DIR] [COMMIT]
#
# Cold (the default): a fresh empty CCACHE_DIR, KELMO_PEER_CACHE and
# KELMO_FORMAT_CACHE inside the temporary folder, as a fresh machine has
# them. --warm: the caches as they are (CCACHE_DIR, KELMO_PEER_CACHE and
# KELMO_FORMAT_CACHE from the environment, else their defaults; ccache with
# the user's own configuration). --cores 0,1 pins the run to those cores (taskset); the run then
# sees that many cores (nproc) and sizes its jobs to them. --keep keeps the
# clone and its build; otherwise only the logs are kept, and their folder is
# printed. KELMO_MEASURE_PEERS names the peer programs that must be present
# (a missing one would make its checks skip and the figure too small).
#
# It refuses, with one line on stderr and exit 1, a dirty tree, a missing
# peer or shared folder, an unwritable cache folder, too little free disk
# (KELMO_MEASURE_MIN_FREE_GB, 16); a run that fails or is killed is reported
# with one line and no figure (exit 1). Usage errors exit 2.
set -u

say() { echo "measure-ci: $*" >&2; }
refuse() {
  say "$*"
  exit 1
}
usage() {
  say "usage: measure-ci.sh [--warm] [--cores LIST] [--keep] [--workdir DIR] [--repo DIR] [COMMIT]"
  exit 2
}

warm=0 cores="" keep=0 workdir="" repo="" commit=""
while [ $# -gt 0 ]; do
  case $1 in
  --warm) warm=1 ;;
  --cores)
    [ $# -ge 2 ] || usage
    cores=$2
    shift
    ;;
  --keep) keep=1 ;;
  --workdir)
    [ $# -ge 2 ] || usage
    workdir=$2
    shift
    ;;
  --repo)
    [ $# -ge 2 ] || usage
    repo=$2
    shift
    ;;
  -h | --help)
    sed -n '2,23s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
  -*) usage ;;
  *)
    [ -z "$commit" ] || usage
    commit=$1
    ;;
  esac
  shift
done

if [ -z "$repo" ]; then
  repo=$(cd "$(dirname "$0")/../.." && pwd)
fi
repo=$(cd "$repo" 2>/dev/null && git rev-parse --show-toplevel 2>/dev/null) || refuse "no git checkout at ${repo}"

# A commit named is what is measured; without one, HEAD stands for the tree,
# so uncommitted edits would silently not be measured.
if [ -z "$commit" ]; then
  if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
    refuse "the tree at $repo has uncommitted changes, which a clone of HEAD would not measure: commit them or name a commit"
  fi
  commit=HEAD
fi
sha=$(git -C "$repo" rev-parse --verify --quiet "${commit}^{commit}") || refuse "no commit ${commit} in ${repo}"
short=${sha:0:10}

shared=$(cd "$repo/../shared" 2>/dev/null && pwd -P) || refuse "no shared folder beside $repo (../shared: corpus and data); its checks would skip"

peers=${KELMO_MEASURE_PEERS-soffice ssconvert Xvfb xdotool gs convert wmf2svg antiword catdoc}
for peer in $peers; do
  command -v "$peer" >/dev/null 2>&1 || refuse "peer program $peer is missing (shared/tools/install-peers.sh installs it); its checks would skip and the figure would not be a full run"
done

if [ -n "$cores" ]; then
  command -v taskset >/dev/null 2>&1 || refuse "--cores needs taskset (util-linux)"
  taskset -c "$cores" true 2>/dev/null || refuse "cannot pin to cores $cores"
fi
for tool in /usr/bin/time git; do
  command -v "$tool" >/dev/null 2>&1 || refuse "$tool is missing"
done

if [ -n "$workdir" ]; then
  mkdir -p "$workdir" 2>/dev/null && tmp=$(mktemp -d "$workdir/measure-ci.XXXXXX" 2>/dev/null) ||
    refuse "cannot make a folder under $workdir"
else
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/measure-ci.XXXXXX" 2>/dev/null) || refuse "cannot make a temporary folder under ${TMPDIR:-/tmp}"
fi
tmp=$(cd "$tmp" && pwd -P)
# A checkout CI makes can be entered by every user; the checks that run a
# program as another user (readers.password_prompt as uid 65534) need that.
chmod 755 "$tmp"

# A full disk fails checks half-way (a peer that cannot write its output),
# which would pass for faults of the commit.
need_gb=${KELMO_MEASURE_MIN_FREE_GB:-16}
free_gb=$(df -Pk "$tmp" | awk 'NR == 2 { print int($4 / 1048576) }')
if [ "${free_gb:-0}" -lt "$need_gb" ]; then
  rm -rf "$tmp"
  refuse "only ${free_gb} GB free under $(dirname "$tmp"); a clone, its build and its checks need ${need_gb} GB (KELMO_MEASURE_MIN_FREE_GB)"
fi

# A cache folder must take a file, or the run would fail (or quietly not
# cache) long after it started.
writable() {
  mkdir -p "$1" 2>/dev/null && probe=$(mktemp "$1/.measure-ci.XXXXXX" 2>/dev/null) && rm -f "$probe"
}
# The run's compiler cache is named to it only where it differs from what
# ccache would find alone: a CCACHE_DIR given makes ccache read that
# folder's configuration instead of the user's, so a warm cache would fall
# to the default size limit (5 GB) and, larger than that, evict the run's
# own entries as each miss is stored (a warm build taking twice its time).
cache_env=()
if [ "$warm" = 1 ]; then
  ccache_dir=${CCACHE_DIR:-}
  [ -n "$ccache_dir" ] && cache_env=(CCACHE_DIR="$ccache_dir")
  if [ -z "$ccache_dir" ] && command -v ccache >/dev/null 2>&1; then
    ccache_dir=$(ccache --get-config cache_dir 2>/dev/null)
  fi
  ccache_dir=${ccache_dir:-$HOME/.cache/ccache}
  peer_cache=${KELMO_PEER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelmo-peer-outputs}
  format_cache=${KELMO_FORMAT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelmo-format}
  mode=warm
else
  ccache_dir=$tmp/ccache
  cache_env=(CCACHE_DIR="$ccache_dir")
  peer_cache=$tmp/peer-outputs
  format_cache=$tmp/format
  mode=cold
fi
for dir in "$ccache_dir" "$peer_cache" "$format_cache"; do
  [ "$dir" = off ] && continue
  writable "$dir" || {
    rm -rf "$tmp"
    refuse "cache folder $dir is not writable"
  }
done

logs=$tmp/logs
mkdir -p "$logs"
pid=""
finish() {
  if [ "$keep" = 1 ]; then
    say "kept $tmp"
  else
    # The logs outlive the clone, its build and the cold caches.
    kept=$(mktemp -d "${TMPDIR:-/tmp}/measure-ci-logs.XXXXXX")
    cp -p "$logs"/* "$kept"/ 2>/dev/null
    rm -rf "$tmp"
    say "logs in $kept"
  fi
}
interrupted() {
  if [ -n "$pid" ]; then
    kill -TERM -- "-$pid" 2>/dev/null
    sleep 2
    kill -KILL -- "-$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  say "interrupted: the run did not finish; no figure"
  finish
  exit 1
}
trap interrupted INT TERM HUP

git clone --quiet --no-hardlinks --no-checkout "$repo" "$tmp/src" 2>"$logs/clone.log" &&
  git -C "$tmp/src" checkout --quiet --detach "$sha" 2>>"$logs/clone.log" || {
  say "cannot clone $short from $repo (see $logs/clone.log)"
  finish
  exit 1
}
ln -s "$shared" "$tmp/shared"
[ -x "$tmp/src/.ci/run" ] || {
  say "commit $short has no executable .ci/run"
  finish
  exit 1
}

# The cache's counters before and after, so that the figures say how much
# of the build the cache served (other compiles at the same time count too).
cache_stats() {
  command -v ccache >/dev/null 2>&1 && env "${cache_env[@]}" ccache --print-stats 2>/dev/null >"$logs/$1"
}
cache_stats ccache-before.txt

pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")
seen_cores=$("${pin[@]}" nproc 2>/dev/null || echo "?")
say "commit $short, $mode, ${seen_cores} cores${cores:+ ($cores)}, in $tmp"
start=$(date +%s)
# A session of its own, so that an interruption reaches every process the
# run started.
(cd "$tmp/src" && exec setsid /usr/bin/time -v -o "$logs/time.txt" "${pin[@]}" \
  env CI=true "${cache_env[@]}" KELMO_PEER_CACHE="$peer_cache" KELMO_FORMAT_CACHE="$format_cache" .ci/run) \
  </dev/null >"$logs/run.log" 2>&1 &
pid=$!
wait "$pid"
status=$?
pid=""
end=$(date +%s)
cache_stats ccache-after.txt
[ -f "$tmp/src/build/test/Testing/Temporary/LastTest.log" ] &&
  cp "$tmp/src/build/test/Testing/Temporary/LastTest.log" "$logs/"

field() { sed -n "s/^[[:space:]]*$1: //p" "$logs/time.txt" 2>/dev/null | tail -n 1; }
signal=$(sed -n 's/^Command terminated by signal \([0-9]*\).*/\1/p' "$logs/time.txt" 2>/dev/null)
exitcode=$(field "Exit status")
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$logs/run.log" | tail -n 1)
if [ -n "$signal" ]; then
  say "the run was killed by signal $signal after $((end - start)) s; no figure (log: run.log)"
  finish
  exit 1
fi
low=""
left_gb=$(df -Pk "$tmp" | awk 'NR == 2 { print int($4 / 1048576) }')
[ "${left_gb:-0}" -lt 1 ] && low="; the disk is full"
if [ -z "$exitcode" ] || [ "$status" != 0 ] || [ "$exitcode" != 0 ]; then
  say "the run failed (exit ${exitcode:-$status}) after $((end - start)) s${summary:+ ($summary)}${low}; no figure (log: run.log)"
  finish
  exit 1
fi
if [ -z "$summary" ] || [ ! -f "$logs/LastTest.log" ]; then
  say "the run ended without CTest's summary or LastTest.log; not a full run, no figure (log: run.log)"
  finish
  exit 1
fi

user=$(field "User time (seconds)")
system=$(field "System time (seconds)")
wall=$(field "Elapsed (wall clock) time (h:mm:ss or m:ss)")
rss=$(field "Maximum resident set size (kbytes)")
ctest_wall=$(sed -n 's/^Total Test time (real) = *\([0-9.]*\) sec.*/\1/p' "$logs/run.log" | tail -n 1)
skipped=$(grep -cE '^[[:space:]]*[0-9]+ - .*\(Skipped\)$' "$logs/run.log")
{
  echo "commit      $sha ($mode${cores:+, cores $cores}, $seen_cores cores seen)"
  awk -v wall="$wall" -v user="$user" -v sys="$system" -v rss="$rss" -v ct="$ctest_wall" 'BEGIN {
    n = split(wall, p, ":"); w = 0
    for (i = 1; i <= n; i++) w = w * 60 + p[i]
    cpu = user + sys
    printf "wall        %.0f s (%.1f min); CTest %.0f s of it\n", w, w / 60, ct
    printf "CPU         %.0f s (user %.0f s, system %.0f s)\n", cpu, user, sys
    printf "peak memory %.2f GB (largest resident set of one process)\n", rss / 1048576
    printf "2-core est. %.0f s (%.1f min) = CPU / 2\n", cpu / 2, cpu / 120
  }'
  if [ -s "$logs/ccache-before.txt" ] && [ -s "$logs/ccache-after.txt" ]; then
    limit=$(env "${cache_env[@]}" ccache --get-config max_size 2>/dev/null)
    awk -v limit="${limit:-?}" 'NR == FNR { before[$1] = $2; next } { after[$1] = $2 }
      END {
        d = after["direct_cache_hit"] - before["direct_cache_hit"]
        p = after["preprocessed_cache_hit"] - before["preprocessed_cache_hit"]
        m = after["cache_miss"] - before["cache_miss"]
        c = after["cleanups_performed"] - before["cleanups_performed"]
        printf "build cache %d hits (%d direct), %d misses, %d cleanups during the run (limit %s)\n", d + p, d, m, c, limit
      }' "$logs/ccache-before.txt" "$logs/ccache-after.txt"
  fi
  echo "tests       $summary; $skipped skipped"
  # A test that failed and passed on its rerun is named: a flake to mend.
  reran=$(sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) .*\*\*\*Failed.*$/\1/p' "$logs/run.log" | sort -u | tr '\n' ' ')
  echo "rerun       ${reran:-none} (failed once, passed on the rerun)"
  echo "slowest CTest entries (CTest's own times, LastTest.log):"
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
       /^Test time = / && name != "" { printf "%10.2f s  %s\n", $4, name; name = "" }' "$logs/LastTest.log" |
    sort -rn | head -n 10
} | tee "$logs/figures.txt"
finish
exit 0
