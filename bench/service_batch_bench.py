"""Whole-process benchmark of `kelmo text` over every corpus file in one
`kelmo batch`, for two builds of kelmo side by side, run by hand:

    /usr/bin/python3 bench/service_batch_bench.py BEFORE_KELMO AFTER_KELMO CORPUS_DIR [RUNS]

A first run of each binary over every corpus file (one `text FILE` job per
file, whatever its format) sorts the jobs: those both answer alike (same
status, same bytes out) and those they answer differently, counted by
status before and after (a newer kelmo reads formats an older one refused).
The timed runs then take the jobs answered alike, so both sides do the same
work: runs alternate between the two, RUNS each (default 7), pinned to one
CPU when taskset is present, and the script prints the CPU time (user +
system) and wall time of each side, min and median, and their ratio."""

import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

before, after, corpus = sys.argv[1], sys.argv[2], sys.argv[3]
runs = int(sys.argv[4]) if len(sys.argv) > 4 else 7

files = sorted(
    os.path.join(root, name)
    for root, _, names in os.walk(corpus)
    for name in names
    if name not in ("MANIFEST.tsv", "README.md")
)
tmp = tempfile.mkdtemp(prefix="kelmo-service-bench-")
jobs = os.path.join(tmp, "jobs")


def write_jobs(paths):
    with open(jobs, "w") as f:
        for path in paths:
            f.write("text\t" + path.replace("\\", "\\\\").replace("\t", "\\t") + "\n")


write_jobs(files)

pin = ["taskset", "-c", str(max(os.sched_getaffinity(0)))] if shutil.which("taskset") else []


def run(kelmo):
    start_cpu = os.times()
    start = time.monotonic()
    out = subprocess.run(pin + [kelmo, "batch", jobs], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    wall = time.monotonic() - start
    end_cpu = os.times()
    cpu = (end_cpu.children_user - start_cpu.children_user) + (end_cpu.children_system - start_cpu.children_system)
    return cpu, wall, out


def split_jobs(out):
    """Job number -> (status, stdout, stderr) from a batch's output."""
    result, at = {}, 0
    header = re.compile(rb"job (\d+) (\d+) (\d+) (\d+)[^\n]*\n")
    while at < len(out):
        m = header.match(out, at)
        if not m:
            raise SystemExit(f"unreadable batch output at byte {at}")
        line, status, n_out, n_err = map(int, m.groups())
        start = m.end()
        result[line] = (status, out[start : start + n_out], out[start + n_out : start + n_out + n_err])
        at = start + n_out + n_err
    return result


old, new = split_jobs(run(before)[2]), split_jobs(run(after)[2])
same = [n for n in sorted(old) if old[n] == new.get(n)]
changed = {}
for n in sorted(old):
    if old[n] != new.get(n):
        key = (old[n][0], new.get(n, (None,))[0])
        changed[key] = changed.get(key, 0) + 1
print(f"{len(files)} files: {len(same)} answered alike ({sum(1 for n in same if old[n][0] == 0)} with status 0)")
for (was, now), count in sorted(changed.items(), key=lambda kv: -kv[1]):
    print(f"  answered differently: {count} with status {was} before, {now} after")
write_jobs([files[n - 1] for n in same])

times = {before: [], after: []}
for _ in range(runs):
    for kelmo in (before, after):
        cpu, wall, _ = run(kelmo)
        times[kelmo].append((cpu, wall))

print(f"timed: the {len(same)} jobs answered alike, {runs} alternating runs each, pinned: {'yes' if pin else 'no'}")
for label, kelmo in (("before", before), ("after", after)):
    cpus = [c for c, _ in times[kelmo]]
    walls = [w for _, w in times[kelmo]]
    print(f"{label:6} cpu min {min(cpus):.3f} s median {statistics.median(cpus):.3f} s; "
          f"wall min {min(walls):.3f} s median {statistics.median(walls):.3f} s")
b_cpu = statistics.median(c for c, _ in times[before])
a_cpu = statistics.median(c for c, _ in times[after])
print(f"after / before, median cpu: {a_cpu / b_cpu:.3f}; min cpu: "
      f"{min(c for c, _ in times[after]) / min(c for c, _ in times[before]):.3f}")
shutil.rmtree(tmp)
