#!/usr/bin/python3
"""Where a whole CTest run's CPU goes: by program and by CTest entry.

    tools/dev/test-acct.py [--build DIR] [-j N] [--top K] [-- CTEST-ARGS...]

Runs CTest in a built test tree (default build/test), with the slots the
test command gives N cores (-j, default all), under the kernel's
process accounting (accton, as root) and reads every process that ended
under it: a program's CPU (user + system) summed by its name, and each
entry's (the test's own process and all its descendants, daemons that
outlive it included while their parent chain stays known). Process ids are
reused within a long run (the kernel's range is small), so a process's
parent is the record of that id which had begun and not yet ended when the
process began. An entry is named by matching its own process's elapsed time
with CTest's reported time. Refuses with one line and exit 1 when not root,
without accton, or without a built tree; exits with CTest's status.
"""

import argparse
import collections
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

RECORD = 64  # struct acct_v3


def comp_t(value):
    """The kernel's 13-bit mantissa, 3-bit base-8 exponent, in ticks."""
    return (value & 0x1FFF) << (3 * (value >> 13))


def records(path):
    with open(path, "rb") as f:
        data = f.read()
    out = []
    for at in range(0, len(data) - RECORD + 1, RECORD):
        r = data[at:at + RECORD]
        _, version, _, _, _, _, pid, ppid, begun, elapsed = struct.unpack_from("<BBHIIIIIIf", r)
        if version != 3:
            continue
        user, system = struct.unpack_from("<HH", r, 32)
        name = r[48:64].split(b"\0")[0].decode("latin-1")
        out.append({"pid": pid, "ppid": ppid, "begun": begun, "end": begun + elapsed / 100 + 1,
                    "cpu": (comp_t(user) + comp_t(system)) / 100, "user": comp_t(user) / 100,
                    "name": name, "elapsed": elapsed / 100})
    return out


def attribute(recs, root, start):
    """Each record's top ancestor among root's children (None outside)."""
    by_pid = collections.defaultdict(list)
    for r in recs:
        by_pid[r["pid"]].append(r)

    def parent(r):
        best = None
        for c in by_pid.get(r["ppid"], ()):
            if c is not r and c["begun"] <= r["begun"] <= c["end"] and (best is None or c["begun"] > best["begun"]):
                best = c
        return best

    top = {}
    for r in recs:
        chain, cur, found = [], r, None
        while True:
            if id(cur) in top:
                found = top[id(cur)]
                break
            chain.append(cur)
            if cur["ppid"] == root and cur["begun"] >= start:
                found = cur
                break
            cur = parent(cur)
            if cur is None or len(chain) > 256:
                break
        for c in chain:
            top[id(c)] = found
    return top


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("\n\n")[1].strip())
    parser.add_argument("--build", default="build/test")
    parser.add_argument("-j", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--top", type=int, default=30)
    parser.add_argument("ctest", nargs="*")
    args = parser.parse_args()
    if os.geteuid() != 0:
        sys.exit("test-acct: process accounting needs root")
    if not shutil.which("accton"):
        sys.exit("test-acct: accton is missing (Debian's acct package)")
    if not os.path.isfile(os.path.join(args.build, "CTestTestfile.cmake")):
        sys.exit("test-acct: no built test tree at %s" % args.build)
    work = tempfile.mkdtemp(prefix="test-acct-")
    acct, log = os.path.join(work, "acct"), os.path.join(work, "ctest.log")
    open(acct, "wb").close()
    if subprocess.run(["accton", acct], capture_output=True).returncode != 0:
        sys.exit("test-acct: accton refused %s" % acct)
    start = int(time.time()) - 1
    try:
        with open(log, "w") as out:
            # Slots as the test command gives them for N cores (window
            # checks take one, every other entry two).
            slots = ["-j", str(2 * (args.j + 1))]
            if os.path.isfile(os.path.join(args.build, "ctest-resources.json")):
                slots += ["--resource-spec-file", "ctest-resources.json"]
            ctest = subprocess.Popen(["ctest"] + slots + ["--timeout", "600"] + args.ctest,
                                     cwd=args.build, stdout=out, stderr=subprocess.STDOUT)
            status = ctest.wait()
    finally:
        subprocess.run(["accton", "off"], capture_output=True)
    recs = records(acct)
    top = attribute(recs, ctest.pid, start)
    mine = [r for r in recs if top.get(id(r)) is not None]
    by_name = collections.defaultdict(lambda: [0, 0.0])
    for r in mine:
        by_name[r["name"]][0] += 1
        by_name[r["name"]][1] += r["cpu"]
    total = sum(r["cpu"] for r in mine)
    print("%d processes under CTest, %.0f s of CPU" % (len(mine), total))
    print("by program (CPU s, processes, name):")
    for name, (count, cpu) in sorted(by_name.items(), key=lambda kv: -kv[1][1])[:args.top]:
        print("%9.1f %7d  %s" % (cpu, count, name))
    reported = []
    for line in open(log):
        m = re.search(r"Test +#\d+: (\S+) \.+.*?([\d.]+) sec", line)
        if m:
            reported.append((m.group(1), float(m.group(2))))
    entries = collections.defaultdict(lambda: [0.0, 0])
    for r in mine:
        e = entries[id(top[id(r)])]
        e[0] += r["cpu"]
        e[1] += 1
    taken, rows = set(), []
    for t in (r for r in recs if r["ppid"] == ctest.pid and r["begun"] >= start):
        near = min((abs(d - t["elapsed"]), i) for i, (_, d) in enumerate(reported) if i not in taken) \
            if len(taken) < len(reported) else None
        name = "?" + t["name"]
        if near and near[0] < 0.3:
            taken.add(near[1])
            name = reported[near[1]][0]
        cpu, count = entries[id(t)]
        rows.append((cpu, t["elapsed"], count, name))
    print("by CTest entry (CPU s, wall s, processes, entry):")
    for cpu, wall, count, name in sorted(rows, reverse=True)[:args.top]:
        print("%9.1f %7.1f %6d  %s" % (cpu, wall, count, name))
    shutil.rmtree(work)
    return status


if __name__ == "__main__":
    sys.exit(main())
