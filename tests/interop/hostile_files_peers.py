"""Run by hostile_files_peers.sh, which says what this checks."""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hostile_files  # noqa: E402
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402
import peer_cache  # noqa: E402

KELMO = kc.kelmo()
HERE = os.path.dirname(os.path.abspath(__file__))
# What soffice converts each kind to, and how its text is read back.
LO_TARGET = {"docx": "txt:Text (encoded):UTF8", "xlsx": "csv", "csv": "csv", "pptx": "pdf", "cfb": "pdf"}
# Seconds soffice gets per file of a batch before the batch counts as hung.
LO_PER_FILE = 8
# Seconds a file soffice is known to hang on gets before it is killed.
HANG_TIMEOUT = 15
GNUMERIC_TIMEOUT = 60
GNUMERIC_ENVIRONMENT = ("LANG", "LC_ALL", "TZ")
# A peer's failure on a file (hung, crashed, or None: it opened nothing) is
# kept in the peer cache once it is the outcome the .known file expects, so
# the next run neither waits out a known hang nor starts a peer again for a
# file it refuses. An unexpected failure is not kept: it is tried again.
FAILED = "failed"
NOT_KEPT = object()


def reading_keys(peer, item):
    if peer == "libreoffice":
        return libreoffice.cache_keys(item.path, "reading as " + LO_TARGET[item.kind])
    return peer_cache.keys(peer_cache.program_key("ssconvert", environment=GNUMERIC_ENVIRONMENT),
                           ["check", "reading as csv"], [item.path])


def kept_failure(peer, item):
    """The failure kept for the file: "hung", "crashed", None, or NOT_KEPT."""
    path = os.path.join(work, "kept-failure")
    for key in reading_keys(peer, item):
        if peer_cache.kept_names(key) == [FAILED] and peer_cache.fetch(key, {FAILED: path}):
            with open(path, encoding="utf-8") as f:
                failure = f.read()
            if failure in ("hung", "crashed", "none"):
                return None if failure == "none" else failure
    return NOT_KEPT


def keep_failure(peer, item, failure):
    path = os.path.join(work, "keeping-failure")
    with open(path, "w", encoding="utf-8") as f:
        f.write("none" if failure is None else failure)
    peer_cache.store(reading_keys(peer, item)[-1], {FAILED: path})


def known_verdicts():
    """(file, peer) -> the reason kept for a difference, from the .known file."""
    known = {}
    with open(os.path.join(HERE, "hostile_files_peers.known"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, peer, outcome, reason = line.split("\t")
            known[(name, peer)] = (outcome, reason)
    return known


def words(text):
    return re.findall(r"[A-Za-z0-9]+", text)


def our_words(text):
    """The words of `kelmo text`, without its "# sheet"/"# slide" heads and escapes."""
    body = "\n".join(line for line in text.split("\n") if not re.match(r"# (sheet|slide) ", line))
    body = re.sub(r"\\([rnt\\])", lambda m: {"r": "\r", "n": "\n", "t": "\t", "\\": "\\"}[m.group(1)], body)
    return words(body)


def our_texts(items):
    """name -> (status, text or reason) of `kelmo text` on each file, one batch."""
    jobs = [["text"] + (["--password-file", kc.password_file(work, item.password)] if item.password else []) + [item.path] for item in items]
    result = {}
    for item, r in zip(items, kc.batch(KELMO, jobs, bounds=(120, 8192))):
        text = r.stdout if r.returncode == 0 else r.stderr
        result[item.name] = (r.returncode, text.decode("utf-8", "replace"))
    return result


def libreoffice_texts(items, known):
    """name -> text, or None when soffice opens nothing, or "hung" or "crashed"."""
    result = {}
    items = [i for i in items if i.kind in LO_TARGET]
    for item in items:
        failure = kept_failure("libreoffice", item)
        if failure is not NOT_KEPT:
            result[item.name] = failure
            kept["libreoffice"].add(item.name)
    items = [i for i in items if i.name not in result]
    # A file soffice is known to hang on goes alone under a short timeout, so
    # the rest of its kind are not held up by it.
    hangs = [i for i in items if known.get((i.name, "libreoffice"), ("",))[0] == "hung"]
    batches = [([i], HANG_TIMEOUT) for i in hangs]
    for kind in LO_TARGET:
        batch = [i for i in items if i.kind == kind and i not in hangs]
        if batch:
            batches.append((batch, None))
    for remaining, timeout in batches:
        target = LO_TARGET[remaining[0].kind]
        outdir = os.path.join(work, "lo-" + remaining[0].kind)
        while remaining:
            try:
                written = libreoffice.convert([i.path for i in remaining], target, outdir,
                                              timeout=timeout or 20 + LO_PER_FILE * len(remaining), missing_ok=True)
                done = remaining
                remaining = []
            except libreoffice.PeerFailure as failure:
                at = next(n for n, i in enumerate(remaining) if os.path.abspath(i.path) == failure.file)
                result[remaining[at].name] = "hung" if "did not finish" in failure.reason else "crashed"
                done = remaining[:at]
                written = {os.path.abspath(i.path): libreoffice.output_path(i.path, target, outdir) for i in done}
                remaining = remaining[at + 1:]
            for item in done:
                out = written.get(os.path.abspath(item.path))
                if out is None or not os.path.exists(out):
                    result[item.name] = None
                elif target == "pdf":
                    result[item.name] = subprocess.run(["pdftotext", "-q", out, "-"], capture_output=True,
                                                       text=True, errors="replace").stdout
                else:
                    with open(out, encoding="utf-8", errors="replace") as f:
                        result[item.name] = f.read()
    return result


def gnumeric_texts(items):
    result = {}
    for item in items:
        if item.kind not in ("xlsx", "csv"):
            continue
        failure = kept_failure("gnumeric", item)
        if failure is not NOT_KEPT:
            result[item.name] = failure
            kept["gnumeric"].add(item.name)
            continue
        out = os.path.join(work, "gnumeric-" + item.name + ".csv")
        keys = reading_keys("gnumeric", item)
        ok = any(peer_cache.fetch(k, {"out.csv": out}) for k in keys)
        if not ok:
            try:
                p = subprocess.run(["ssconvert", item.path, out], capture_output=True, timeout=GNUMERIC_TIMEOUT)
                ok = p.returncode == 0 and os.path.exists(out)
            except subprocess.TimeoutExpired:
                result[item.name] = "hung"
                continue
            if ok:
                peer_cache.store(keys[-1], {"out.csv": out})
        if ok:
            with open(out, encoding="utf-8", errors="replace") as f:
                result[item.name] = f.read()
        else:
            result[item.name] = None
    return result


def outcome(ours, theirs):
    """How a peer's reading of a file compares with ours, as one word."""
    status, text = ours
    if theirs in ("hung", "crashed"):
        return theirs
    if status != 0:
        return "refused-opened" if theirs is not None else "both-refuse"
    if theirs is None:
        return "opened-refused"
    a, b = our_words(text), words(theirs)
    # Peers number pages and sheets and lay text out; the words we read must be theirs.
    if a == b or (a and set(a) <= set(b)) or (not a and not b):
        return "same"
    return "text-differs"


faults = kc.Faults()
have_lo = libreoffice.available(uno=False)[0]
have_ss = shutil.which("ssconvert") is not None
if not have_lo and not have_ss:
    print("SKIP: neither soffice (libreoffice) nor ssconvert (gnumeric) is installed")
    sys.exit(77)
if have_lo and not shutil.which("pdftotext"):
    print("SKIP: pdftotext (poppler-utils) is missing")
    sys.exit(77)
work = kc.scratch_dir("kelmo-hostile-peers-")
os.makedirs(os.path.join(work, "files"))
items = hostile_files.build(KELMO, os.path.join(work, "files"))
ours = our_texts(items)
known = known_verdicts()
readings = 0
peers = {}
kept = {"libreoffice": set(), "gnumeric": set()}  # files whose failure an earlier run kept
if have_lo:
    start = time.monotonic()
    peers["libreoffice"] = libreoffice_texts(items, known)
    print("libreoffice: %d files in %.0f s (%d failures kept from an earlier run)"
          % (len(peers["libreoffice"]), time.monotonic() - start, len(kept["libreoffice"])))
if have_ss:
    peers["gnumeric"] = gnumeric_texts(items)
    print("gnumeric: %d files (%d failures kept from an earlier run)" % (len(peers["gnumeric"]), len(kept["gnumeric"])))
for item in items:
    if not faults.check(item.name in ours, "%s: kelmo batch gave no answer" % item.name):
        continue
    status, text = ours[item.name]
    faults.check(status in (0, 1, 4, 5), "%s: kelmo text exited %d: %s" % (item.name, status, text[:200]))
    if item.refused:
        faults.check(status == 1 and item.refused in text,
                     "%s: kelmo text should refuse %s, gave status %d" % (item.name, item.refused, status))
    for peer, texts in peers.items():
        if item.name not in texts:
            continue
        got = outcome(ours[item.name], texts[item.name])
        readings += 1
        want, reason = known.get((item.name, peer), ("same", ""))
        expected = got == want or (got == "both-refuse" and want == "same")
        if expected and texts[item.name] in (None, "hung", "crashed") and item.name not in kept[peer]:
            keep_failure(peer, item, texts[item.name])
        if got == "both-refuse" and want == "same":
            continue
        if got == want:
            if got != "same":
                print("known: %s, %s: %s (%s)" % (item.name, peer, got, reason))
        elif got == "same":
            print("now the same: %s, %s (was known %s: %s)" % (item.name, peer, want, reason))
        else:
            theirs = texts[item.name]
            faults.bad("%s, %s: %s, not %s%s (ours: status %d, %r; theirs: %r)"
                       % (item.name, peer, got, want, " (" + reason + ")" if reason else "", status,
                          " ".join(our_words(text))[:100] if status == 0 else text[:100],
                          " ".join(words(theirs))[:100] if isinstance(theirs, str) else theirs))
faults.finish(readings, "readings (file, peer)")
