"""The PPT record streams against their peers, run by hand:

    /usr/bin/python3 bench/ppt_records_bench.py build/release/bench/ppt_records_bench \\
        build/release/tools/kelmo/kelmo CORPUS_DIR [KEEP500.ppt]

Makes a 500-slide PPT (LibreOffice's conversion of bench/pptx_package_bench.py's
deck; kept at KEEP500.ppt for later runs), then, on numbers2.ppt,
alterman_security.ppt, 42474-2.ppt and that deck, in the same run: the
streams-to-records-and-back time of ppt_records_bench (median of five, each
file in a process of its own), catppt's whole process (its text walk, median
of nine) and the olefile walker of tests/readers/ppt_walk.py (open, edit
chain, directories, every record header, median of five);
and the peak RSS of `kelmo dump FILE records` above that of the smallest
deck, against the two streams' size, and of `kelmo edit FILE -o OUT` above
the same, against the file's size; and ppt_records_bench's own peak memory
of a read and write-back, every record held or each persist object let go
once read, each in a process of its own, against the streams. For
42474-2.ppt and the 500-slide deck it also prints the tree read alone (ppt_records_bench's ReadTheTree)
against catppt, and the read and save against LibreOffice's
--headless --convert-to ppt of the same file, with the save as read
(ppt_records_bench's StreamsLeftAndSaved) and `kelmo edit FILE -o OUT`'s
whole process."""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join("tests", "readers"))
import olefile  # noqa: E402
from ppt_walk import walk  # noqa: E402

bench, kelmo, corpus = sys.argv[1], sys.argv[2], sys.argv[3]
keep = sys.argv[4] if len(sys.argv) > 4 else None
tmp = tempfile.mkdtemp(prefix="kelmo-ppt-bench-")


def deck500():
    path = keep or os.path.join(tmp, "deck500.ppt")
    if os.path.exists(path):
        return path
    source = open(os.path.join("bench", "pptx_package_bench.py")).read()
    source = source[:source.index("deck = keep or")]
    space = {"__name__": "deck"}
    sys.argv[1:] = [kelmo, corpus]
    exec(compile(source, "pptx_package_bench.py", "exec"), space)
    pptx = os.path.join(tmp, "deck500.pptx")
    space["build"](pptx)
    subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + tmp + "/profile", "--convert-to",
                    "ppt", "--outdir", tmp, pptx], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.move(os.path.join(tmp, "deck500.ppt"), path)
    return path


def median(run, times=5):
    values = []
    for _ in range(times):
        start = time.perf_counter()
        run()
        values.append(time.perf_counter() - start)
    return statistics.median(values)


def peak(command):
    """The command's peak RSS in bytes, as /usr/bin/time sees its child: the
    rusage of a child forked from this process counts this process's pages
    until the exec, which the olefile walks make larger than kelmo's."""
    run = subprocess.run(["/usr/bin/time", "-f", "%M", *command], stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    return int(run.stderr.strip().split("\n")[-1]) * 1024


files = [os.path.join(corpus, "poi/slideshow", name) for name in
         ("numbers2.ppt", "alterman_security.ppt", "42474-2.ppt")] + [deck500()]
# Each file in a process of its own, as kelmo reads one deck: the general
# allocator's thresholds move with what a process freed before, and a
# larger deck read after smaller ones may then get fresh pages for its
# stream copies on every repetition. Medians of five repetitions: a single
# run on a shared machine strays.
runs = []
for path in files:
    out = subprocess.run([bench, "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true",
                          "--benchmark_filter=StreamsToRecords|ReadTheTree|StreamsLeftAndSaved"],
                         env=dict(os.environ, KELMO_PPT_BENCH_FILES=path), capture_output=True, check=True)
    runs += [b for b in json.loads(out.stdout)["benchmarks"] if b.get("aggregate_name") == "median"]
ours = {b["run_name"].split("/")[1]: b["real_time"] / 1000.0 for b in runs if "StreamsToRecords" in b["run_name"]}
tree = {b["run_name"].split("/")[1]: b["real_time"] / 1000.0 for b in runs if "ReadTheTree" in b["run_name"]}
left = {b["run_name"].split("/")[1]: b["real_time"] / 1000.0 for b in runs if "StreamsLeftAndSaved" in b["run_name"]}


def stream_bytes_of(path):
    """The two record streams' bytes, as olefile reads them."""
    with olefile.OleFileIO(path) as o:
        return o.get_size("PowerPoint Document") + o.get_size("Current User")


stream_bytes = {os.path.basename(path): stream_bytes_of(path) for path in files}

# catppt's whole process, the median of nine, once per file for both tables
# below (one process start strays by a fifth on a shared machine).
cats = {os.path.basename(path): median(lambda: subprocess.run(["catppt", "-d", "utf-8", path],
                                                              stdout=subprocess.DEVNULL,
                                                              stderr=subprocess.DEVNULL), 9)
        for path in files}


def libreoffice_round_trip(path):
    """LibreOffice's --headless --convert-to ppt of the deck (a read and a
    save), its own profile made beforehand; the median of three."""
    profile = os.path.join(tmp, "profile-rt")
    outdir = os.path.join(tmp, "rt")
    command = ["soffice", "--headless", "-env:UserInstallation=file://" + profile, "--convert-to", "ppt",
               "--outdir", outdir, path]
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return median(lambda: subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), 3)


for path in files:
    if os.path.basename(path) in ("42474-2.ppt", "deck500.ppt") or path.endswith(os.path.basename(deck500())):
        name = os.path.basename(path)
        cat = cats[name]
        lo = libreoffice_round_trip(path)
        print("read the tree %-16s %8.2f ms; catppt %8.2f ms (%.2fx); read and save %8.2f ms; LibreOffice's round"
              " trip %9.1f ms (1/%.0f)" % (name[:16], tree[name] * 1000, cat * 1000, tree[name] / cat,
                                           ours[name] * 1000, lo * 1000, lo / ours[name]))
        edit = median(lambda: subprocess.run([kelmo, "edit", path, "-o", os.path.join(tmp, "edit.ppt")],
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), 3)
        print("  saved as read (records left in the stream) %8.2f ms (%.2fx catppt); kelmo edit FILE -o OUT %8.2f ms"
              " (1/%.0f of LibreOffice's)" % (left[name] * 1000, left[name] / cat, edit * 1000, lo / edit))
empty = os.path.join(corpus, "poi/slideshow/empty.ppt")
baseline = min(peak([kelmo, "dump", empty, "records"]) for _ in range(3))
edit_baseline = min(peak([kelmo, "edit", empty, "-o", os.path.join(tmp, "edit.ppt")]) for _ in range(3))
print("%-22s %8s %8s %8s %9s %8s %8s %8s %8s %8s %9s %8s %9s %8s" % (
    "file", "kelmo ms", "saved ms", "dump ms", "catppt ms", "olefile", "/catppt", "saved/", "/olefile", "streams",
    "RSS over", "RSS/str", "edit RSS", "/file"))
for path in files:
    name = os.path.basename(path)
    cat = cats[name]
    ole = median(lambda: walk(path, ""))
    streams = stream_bytes[name]
    dump = median(lambda: subprocess.run([kelmo, "dump", path, "records"], stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL))
    rss = min(peak([kelmo, "dump", path, "records"]) for _ in range(3)) - baseline
    edit_rss = min(peak([kelmo, "edit", path, "-o", os.path.join(tmp, "edit.ppt")]) for _ in range(3)) - edit_baseline
    size = os.path.getsize(path)
    print("%-22s %8.2f %8.2f %8.2f %9.2f %8.2f %8.3f %8.3f %8.3f %7.2fM %8.2fM %8.2f %8.2fM %8.2f" % (
        name[:22], ours[name] * 1000, left[name] * 1000, dump * 1000, cat * 1000, ole * 1000, ours[name] / cat,
        left[name] / cat, ours[name] / ole, streams / 1e6, rss / 1e6, rss / streams, edit_rss / 1e6,
        edit_rss / size))
print("(kelmo ms: ppt_records_bench, streams to records and back in-process, every record held until written;"
      " saved ms: the same with each persist object let go once read and checked, as a save with nothing changed"
      " does it (StreamsLeftAndSaved), and saved/ against catppt; dump ms: kelmo dump FILE records, whole process;"
      " RSS over: its peak above empty.ppt's, least of three; edit RSS: kelmo edit FILE -o OUT's peak above"
      " empty.ppt's, against the file)")


def peak_in_process(path, mode):
    """ppt_records_bench's PeakMemory of one read and write-back, in a
    process of its own that holds only this file: its peak resident bytes
    above the process before the read, against the streams."""
    run = subprocess.run([bench, "--benchmark_format=json", "--benchmark_filter=BM_PeakMemory/%s/" % mode],
                         env=dict(os.environ, KELMO_PPT_BENCH_FILES=path), capture_output=True, check=True)
    counters = json.loads(run.stdout)["benchmarks"][0]
    return counters["peak_over_MB"], counters["peak_per_stream"]


print("%-22s %8s %12s %9s %12s %9s" % ("file", "streams", "held peak", "/streams", "left peak", "/streams"))
for path in files:
    streams = stream_bytes[os.path.basename(path)]
    held = min((peak_in_process(path, "held") for _ in range(3)), key=lambda p: p[0])
    let_go = min((peak_in_process(path, "left") for _ in range(3)), key=lambda p: p[0])
    print("%-22s %7.2fM %11.2fM %9.2f %11.2fM %9.2f" % (
        os.path.basename(path)[:22], streams / 1e6, held[0], held[1], let_go[0], let_go[1]))
print("(held: streams to records and back with every record held until written; left: each persist object let go"
      " once read, as a save with nothing changed does it; peak resident memory above the process before the read"
      " (after a first read and write-back, whose slabs and freed heap go back first), the written streams included,"
      " least of three)")
shutil.rmtree(tmp)
