# kelmo-check
"""Every verb over every corpus file, every built hostile file
(hostile_files.py) and the seeds of the fuzz targets that take a whole
file, one `kelmo batch` per verb with its jobs in a worker process
apart from the batch under a time and memory bound (once for files of the same bytes). A job fails the check when it
crashes (a signal, a status kelmo never gives), prints a sanitizer report,
passes a bound, fails without a reason, reports success although a part
was refused, or writes outside its output. A hostile file whose part a size
limit refuses must fail (status 1, the part named) in every verb that reads
the document. Prints files x verbs, the worst time and peak memory and the
worst ratio of peak memory to 16 x the input's size + 64 MB over the
corpus, which must stay under 1 in a build without the sanitizers.

KELMO_SWEEP_FILES=all runs the whole corpus under the sanitizers too (by
default a sanitizer build takes the corpus files that reach distinct paths,
see corpus_items); =built runs the built files alone. KELMO_SWEEP_REPORT=F
writes every run's time and peak memory to F as JSON. The verbs run a few
at once (kelmo_check.workers())."""

import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import sys
import time
import zipfile

import kelmo_check as kc
import hostile_files

KELMO = kc.kelmo()
CORPUS = kc.corpus()

# The bounds of each job: wall-clock seconds and megabytes. Under the
# address sanitizer the memory bound is on resident memory (its shadow and
# quarantine included), so it is wider.
TIMEOUT = float(os.environ.get("KELMO_SWEEP_TIMEOUT", "90"))
STATUSES = {0, 1, 3, 4, 5, 6}  # 2 (usage) would mean this check built a bad job
SANITIZER = re.compile(rb"(Address|UndefinedBehavior|Leak|Memory)Sanitizer|runtime error:")
REFUSED = re.compile(r"part [^ :]+(: | passes the size limit)")
CLIMBED = "/tmp/kelmo-climbed.png"

VIEWS = {
    "docx": ["tree", "styles", "lists", "shapes", "glyphs", "parts"],
    "xlsx": ["cells", "styles", "shapes", "parts"],
    "pptx": ["slides", "animations", "shapes", "parts"],
    "csv": ["cells"],
    "doc": ["officeart", "shapes"],
    "xls": ["officeart"],
    "ppt": ["officeart"],
}


def sanitized():
    """Whether kelmo runs under the address sanitizer (its runtime is linked)."""
    with open(KELMO, "rb") as f:
        return b"libasan.so" in f.read(8 << 20)


class Item:
    def __init__(self, name, path, kind, password=None, refused=None, corpus=False):
        self.name, self.path, self.kind, self.password = name, path, kind, password
        self.refused, self.corpus = refused, corpus
        self.size = os.path.getsize(path)


# The formats kelmo reads as documents; the others (DOC, XLS, PPT, other
# compound files, metafiles) go no further than identification in most verbs.
READ_FORMATS = {"docx", "xlsx", "pptx", "csv", "txt"}


def corpus_items(every):
    """The corpus rows to sweep: all of them, or (under the sanitizers) each
    format's encrypted, generated and malformed files and of the rest every
    fourth under 256 KB of the formats read as documents (a larger one takes
    the paths of a smaller one, longer) and every twelfth of the others."""
    items, seen = [], {}
    for row in kc.rows(CORPUS):
        fmt = row["format"]
        special = row["encrypted"] == "yes" or row["path"].startswith("generated/") or re.search(
            r"fuzz|crash|malformed|truncat|corrupt|invalid|broken|damaged", row["path"] + row["notes"], re.I)
        if not every and not special:
            seen[fmt] = seen.get(fmt, 0) + 1
            if fmt in READ_FORMATS:
                if seen[fmt] % 4 != 1 or int(row["size"] or 0) > 256 << 10:
                    continue
            elif seen[fmt] % 12 != 1:
                continue
        items.append(Item(row["path"], kc.file_path(CORPUS, row), {"txt": "csv"}.get(fmt, fmt),
                          password=row["password"] if row["encrypted"] == "yes" else None, corpus=True))
    return items


# The fuzz targets that take a whole file: their seeds (minimised inputs of
# earlier findings among them) are swept as files too.
SEED_TARGETS = ("fuzz_docx_open", "fuzz_xlsx_package", "fuzz_xlsx_workbook", "fuzz_pptx_open",
                "fuzz_pptx_package", "fuzz_ooxml_package", "fuzz_identify", "fuzz_zip")
SEEDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz", "seeds")


def sniffed_kind(path):
    """The kind a seed's bytes make it: a package by the folder its parts
    sit in, a compound file by its signature, otherwise bytes."""
    with open(path, "rb") as f:
        head = f.read(8)
    if head == b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1":
        return "cfb"
    if head.startswith(b"PK"):
        try:
            with zipfile.ZipFile(path) as z:
                names = z.namelist()
        except (zipfile.BadZipFile, ValueError, EOFError, OSError):
            return "zip"
        for prefix, kind in (("word/", "docx"), ("xl/", "xlsx"), ("ppt/", "pptx")):
            if any(n.startswith(prefix) for n in names):
                return kind
        return "zip"
    return "bytes"


def seed_items():
    items = []
    for target in SEED_TARGETS:
        folder = os.path.join(SEEDS, target)
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            path = os.path.join(folder, name)
            items.append(Item("%s/%s" % (target, name), path, sniffed_kind(path)))
    return items


def verbs(item, pw, out):
    """(verb, arguments) of every verb that fits the item's kind."""
    p = ["--password-file", pw] if pw else []
    kind = item.kind
    jobs = [("info", ["info", item.path]),
            ("text", ["text"] + p + [item.path]),
            ("text --json", ["text", "--json"] + p + [item.path]),
            ("find", ["find"] + p + [item.path, "the"])]
    for view in VIEWS.get(kind, []):
        jobs.append(("dump " + view, ["dump"] + p + [item.path, view]))
    if kind in ("xlsx", "csv", "cfb"):
        jobs.append(("convert csv", ["convert"] + p + [item.path, out + ".csv"]))
        jobs.append(("convert --recalc", ["convert", "--recalc"] + p + [item.path, out + ".xlsx"]))
    if kind in ("docx", "cfb"):
        jobs.append(("convert docx", ["convert"] + p + [item.path, out + ".docx"]))
    if kind == "docx":
        jobs.append(("convert pdf", ["convert"] + p + [item.path, out + ".pdf"]))
    if kind in ("pptx", "ppt"):
        # The slide views, as the editor shows them: prompts and all.
        jobs.append(("convert pdf --screen", ["convert", "--screen"] + p + [item.path, out + ".pdf"]))
    jobs.append(("edit", ["edit"] + p + [item.path, "-o", out + "-edited"]))
    jobs.append(("extract --pictures", ["extract", "--pictures", item.path, out + "-pictures"]))
    return jobs


def reads_part(item, verb):
    """Whether the verb reads the part a hostile file's limits refuse: info
    and the parts listing read none, the glyph view reads the stories (not
    the styles), and pictures are taken from documents and workbooks."""
    if verb in ("info", "dump parts"):
        return False
    if verb == "dump glyphs":
        return not item.refused.endswith("styles.xml")
    if verb == "extract --pictures":
        return item.kind in ("docx", "xlsx")
    return True


def judge(item, verb, args, result, faults):
    what = "%s %s" % (verb, item.name)
    err = result.stderr.decode("utf-8", "replace")
    status = result.returncode
    if status not in STATUSES:
        faults.bad("%s: status %d (a crash or a bad job): %s" % (what, status, err.strip()[-600:]))
    elif SANITIZER.search(result.stderr):
        faults.bad("%s: sanitizer report: %s" % (what, err.strip()[-1500:]))
    elif status != 0 and not err.strip():
        faults.bad("%s: status %d without a reason" % (what, status))
    elif status == 0 and REFUSED.search(err):
        faults.bad("%s: status 0 with a refused part: %s" % (what, err.strip()))
    elif item.refused and reads_part(item, verb) and not (status == 1 and "part " + item.refused in err):
        faults.bad("%s: status %d, expected 1 naming part %s: %s" % (what, status, item.refused, err.strip()))
    # Entities stay unexpanded: nothing of a system file, no laughter.
    if b"root:" in result.stdout or result.stdout.count(b"haha") > 100:
        faults.bad("%s: an entity was expanded: %r" % (what, result.stdout[:200]))


def main():
    global WORK
    WORK = kc.scratch_dir("kelmo-sweep-")
    asan = sanitized()
    every = not asan or os.environ.get("KELMO_SWEEP_FILES") == "all"
    memory = int(os.environ.get("KELMO_SWEEP_MEMORY", "4096" if asan else "2048"))
    made = os.path.join(WORK, "hostile")
    os.makedirs(made)
    chosen = [] if os.environ.get("KELMO_SWEEP_FILES") == "built" else corpus_items(every)
    items = (chosen + [Item(h.name, h.path, h.kind, h.password, h.refused) for h in hostile_files.build(KELMO, made)]
             + seed_items())
    passwords = {}
    outputs = os.path.join(WORK, "out")
    climbed_before = os.path.exists(CLIMBED) and os.stat(CLIMBED).st_mtime

    by_verb = {}  # verb -> [(item, arguments)]
    for n, item in enumerate(items):
        pw = None
        if item.password is not None:
            pw = passwords.get(item.password) or kc.password_file(WORK, item.password)
            passwords[item.password] = pw
        for verb, args in verbs(item, pw, os.path.join(outputs, "%d" % n)):
            by_verb.setdefault(verb, []).append((item, args))

    faults = kc.Faults(limit=80)
    runs = 0
    measured = []  # (verb, file, size, milliseconds, peak KiB, bound, status) of every run
    worst = {"time": (0, None), "peak": (0, None), "ratio": (0.0, None)}
    # Each verb writes outputs of its own suffix, so the verbs' batches can
    # run side by side, a few at once on a machine with the cores for it.
    os.makedirs(outputs)
    for verb, work in by_verb.items():
        if verb == "extract --pictures":
            for item, args in work:
                os.makedirs(args[-1])

    # Files of the same bytes and name ending (a corpus file kept as a fuzz
    # seed too) get the same answers: a verb runs once over those bytes,
    # with its password, and its result is judged for each of them.
    digests = {}
    for item in items:
        with open(item.path, "rb") as f:
            digests[id(item)] = hashlib.sha256(f.read()).hexdigest()
    ran = {}  # verb -> the arguments run, and each job's place among them
    for verb, work in by_verb.items():
        unique, places, at = [], [], {}
        for item, args in work:
            # The name's ending too: a text file's kind may come from it.
            key = (digests[id(item)], os.path.splitext(item.path)[1].lower(), item.password, item.refused)
            if key not in at:
                at[key] = len(unique)
                unique.append(args)
            places.append(at[key])
        ran[verb] = (unique, places)

    def run(verb):
        started = time.monotonic()
        unique, places = ran[verb]
        results = kc.batch(KELMO, unique, bounds=(TIMEOUT, memory))
        return [results[k] for k in places], time.monotonic() - started

    with concurrent.futures.ThreadPoolExecutor(max_workers=kc.workers()) as pool:
        running = {pool.submit(run, verb): verb for verb in by_verb}
        for done in concurrent.futures.as_completed(running):
            verb = running[done]
            work = by_verb[verb]
            try:
                results, seconds = done.result()
            except RuntimeError as e:
                kc.fail(str(e))
            for (item, args), result in zip(work, results):
                ms, peak, bound = result.ms, result.peak, result.bound
                runs += 1
                if bound != "-":
                    faults.bad("%s %s: passed the %s bound (%d ms, %d KiB)" % (verb, item.name, bound, ms, peak))
                judge(item, verb, args, result, faults)
                where = "%s %s" % (verb, item.name)
                if ms > worst["time"][0]:
                    worst["time"] = (ms, where)
                if peak > worst["peak"][0]:
                    worst["peak"] = (peak, where)
                measured.append((verb, item.name, item.size, ms, peak, bound, result.returncode))
                if item.corpus:
                    ratio = peak * 1024.0 / (16 * item.size + (64 << 20))
                    if ratio > worst["ratio"][0]:
                        worst["ratio"] = (ratio, where)
                    if ratio >= 1 and not asan:
                        faults.bad("%s: peak memory %.0f MB passes 16 x its input + 64 MB (ratio %.2f)"
                                   % (where, peak / 1024.0, ratio))
            print("%s: %d files, %.0f s" % (verb, len(work), seconds))
            sys.stdout.flush()
    # Whatever a job wrote stays in its own output.
    strays = sorted(set(os.listdir(WORK)) - {"hostile", "out"}
                    - {os.path.basename(p) for p in passwords.values()})
    if strays:
        faults.bad("files written outside the outputs: %s" % strays)
    shutil.rmtree(outputs)
    if os.path.exists(CLIMBED) and os.stat(CLIMBED).st_mtime != climbed_before:
        faults.bad("a picture name climbed out of its folder to %s" % CLIMBED)

    print("%d files (%d corpus, %d built or fuzz seeds) x %d verbs: %d runs%s; %d run, the rest over bytes "
          "an earlier file has" % (
              len(items), sum(i.corpus for i in items), sum(not i.corpus for i in items), len(by_verb), runs,
              "" if every else " (a sanitizer build: the corpus files that reach distinct paths)",
              sum(len(unique) for unique, _ in ran.values())))
    print("worst time %.1f s (%s); worst peak memory %.0f MB (%s)" % (
        worst["time"][0] / 1000.0, worst["time"][1], worst["peak"][0] / 1024.0, worst["peak"][1]))
    print("worst peak / (16 x input + 64 MB) over the corpus: %.3f (%s)%s" % (
        worst["ratio"][0], worst["ratio"][1], " (sanitizer build: shown, not judged)" if asan else ""))
    if os.environ.get("KELMO_SWEEP_REPORT"):
        with open(os.environ["KELMO_SWEEP_REPORT"], "w") as f:
            json.dump({"runs": runs, "worst": worst, "measured": measured}, f)
    faults.finish(runs, "verb runs")


if __name__ == "__main__":
    main()
