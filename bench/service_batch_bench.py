"""Whole-process benchmark of `kelmo text` over every corpus file in one
`kelmo batch`, for two builds of kelmo side by side, run by hand:

    /usr/bin/python3 bench/service_batch_bench.py BEFORE_KELMO AFTER_KELMO CORPUS_DIR [RUNS]

A first run of each binary over every corpus file (one `text FILE` job per
file, whatever its format) sorts the jobs: those both answer alike (same
status, same bytes out) and those they answer differently, counted by
status before and after (a newer kelmo reads formats an older one refused).
The timed runs then take the jobs answered alike, so both sides do the same
work: runs alternate between the two, RUNS each (default 7), pinned to one
CPU, and the script prints the CPU time (user + system) and wall time of each side, min and median, and their ratio."""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "readers"))
import kelmo_check as kc  # noqa: E402

before, after, corpus = sys.argv[1], sys.argv[2], sys.argv[3]
runs = int(sys.argv[4]) if len(sys.argv) > 4 else 7

files = sorted(
    os.path.join(root, name)
    for root, _, names in os.walk(corpus)
    for name in names
    if name not in ("MANIFEST.tsv", "README.md")
)
# Pinned to one CPU: the batches this process starts inherit it.
os.sched_setaffinity(0, {max(os.sched_getaffinity(0))})


def run(kelmo, paths):
    """CPU time (user + system) and wall time of one batch, and its answers."""
    start_cpu = os.times()
    start = time.monotonic()
    results = kc.batch(kelmo, [["text", path] for path in paths])
    wall = time.monotonic() - start
    end_cpu = os.times()
    cpu = (end_cpu.children_user - start_cpu.children_user) + (end_cpu.children_system - start_cpu.children_system)
    return cpu, wall, [(r.returncode, r.stdout, r.stderr) for r in results]


old, new = run(before, files)[2], run(after, files)[2]
same = [n for n in range(len(files)) if old[n] == new[n]]
changed = {}
for n in range(len(files)):
    if old[n] != new[n]:
        key = (old[n][0], new[n][0])
        changed[key] = changed.get(key, 0) + 1
print(f"{len(files)} files: {len(same)} answered alike ({sum(1 for n in same if old[n][0] == 0)} with status 0)")
for (was, now), count in sorted(changed.items(), key=lambda kv: -kv[1]):
    print(f"  answered differently: {count} with status {was} before, {now} after")
alike = [files[n] for n in same]

# By side, not by path: the same binary may stand on both.
times = ([], [])
for _ in range(runs):
    for side, kelmo in enumerate((before, after)):
        cpu, wall, _ = run(kelmo, alike)
        times[side].append((cpu, wall))

print(f"timed: the {len(alike)} jobs answered alike, {runs} alternating runs each, pinned to one CPU")
for label, side in (("before", 0), ("after", 1)):
    cpus = [c for c, _ in times[side]]
    walls = [w for _, w in times[side]]
    print(f"{label:6} cpu min {min(cpus):.3f} s median {statistics.median(cpus):.3f} s; "
          f"wall min {min(walls):.3f} s median {statistics.median(walls):.3f} s")
b_cpu = statistics.median(c for c, _ in times[0])
a_cpu = statistics.median(c for c, _ in times[1])
print(f"after / before, median cpu: {a_cpu / b_cpu:.3f}; min cpu: "
      f"{min(c for c, _ in times[1]) / min(c for c, _ in times[0]):.3f}")
