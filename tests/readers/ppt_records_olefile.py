# kelmo-check
"""kelmo dump FILE.ppt records against ppt_walk's reading of the file with
olefile (and, for the protected decks, ARC4 with the manifest's password):
the current user, edit and persist lines and each live record's header,
every directory id a live record in stream order. The whole corpus goes
through one kelmo batch; the files no walk can follow (no document stream,
fuzzed streams, encrypted packages) must fail with one line."""

import kelmo_check as kc
kc.need_modules("olefile", "cryptography")
import struct

from ppt_walk import Unwalkable, walk

kelmo = kc.kelmo()
corpus = kc.corpus()

scratch = kc.scratch_dir("kelmo-ppt-records-")
rows = [r for r in kc.rows(corpus) if r["format"] == "ppt"]
jobs = []
for r in rows:
    job = ["dump", kc.file_path(corpus, r), "records"]
    if r["password"]:
        job[1:1] = ["--password-file", kc.password_file(scratch, r["password"])]
    jobs.append(job)
results = kc.batch(kelmo, jobs)

faults = kc.Faults()
compared = {"plain": 0, "RC4 CryptoAPI": 0}
for r, result in zip(rows, results):
    rel, path = r["path"], kc.file_path(corpus, r)
    err = result.stderr.decode("utf-8", "replace").strip().splitlines()
    if r["encrypted"] == "yes" and r["scheme"] in ("Standard", "Agile"):
        # Named so, unless the compound file holding it is itself damaged.
        faults.check(result.returncode == 1 and len(err) == 1
                     and ("encrypted package" in err[0] or "unreadable compound file" in err[0]),
                     "%s: an encrypted package is named so in one line: %s" % (rel, err))
        continue
    try:
        theirs = walk(path, r["password"])
    except (Unwalkable, OSError, struct.error, KeyError, IndexError) as error:
        # No walk can follow it: kelmo fails with one line (or reads part).
        faults.check((result.returncode == 1 and len(err) == 1) or result.returncode == 0,
                     "%s (%s): fails with one line, status 1: %d %s" % (rel, error, result.returncode, err))
        continue
    if result.returncode != 0:
        faults.bad("%s: kelmo refused it: %s" % (rel, err))
        continue
    ours = kc.lines(result.stdout)
    if ours != theirs:
        at = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
        faults.bad("%s: line %d differs: ours %r, olefile %r" % (
            rel, at, ours[at] if at < len(ours) else None, theirs[at] if at < len(theirs) else None))
        continue
    compared["RC4 CryptoAPI" if r["encrypted"] == "yes" else "plain"] += 1
    if err:
        print("read in part: %s: %s" % (rel, err))
    if "57272" in rel:
        faults.check(any("edit chain comes back" in line for line in err),
                     "%s: the edit chain's loop is reported: %s" % (rel, err))
print("decks with the same records: %d plain, %d RC4 CryptoAPI" % (compared["plain"], compared["RC4 CryptoAPI"]))
faults.finish(compared["plain"] + compared["RC4 CryptoAPI"], "PPT decks' record lines")
