# kelmo-check
"""kelmo dump FILE.ppt records against ppt_walk's reading of the file with
olefile (and, for the protected decks, ARC4 with the manifest's password):
the current user, edit and persist lines, every directory id a live record
in stream order, and each live record's tree: every record line's depth,
offset, recVer, recInstance, recType and recLen equal the walker's, which
descends into every container, except inside a record the dump shows as
opaque (kept whole until its class reads it). The opaque records left are
listed by type; none may be of a type the record classes read. The whole
corpus goes through one kelmo batch; the files no walk can follow (no
document stream, fuzzed streams, encrypted packages) must fail with one
line."""

import kelmo_check as kc
kc.need_modules("olefile", "cryptography")
import collections
import struct

from ppt_walk import Unwalkable, walk

# Types the record classes read: none of them may be left opaque.
BUILT = {0x03E8, 0x03E9, 0x03EA, 0x03EE, 0x03EF, 0x03F0, 0x03F1, 0x03F3, 0x03F8, 0x03F9, 0x03FF, 0x0400,
         0x0401, 0x0406, 0x0410, 0x0411, 0x0412, 0x07D0, 0x07F0, 0x0F9F, 0x0FA0, 0x0FA8, 0x0FC9, 0x0FD9,
         0x0FDA, 0x0FF0, 0x0FF2, 0x0FF3, 0x1770, 0x040E, 0x040F, 0x041C, 0x041D, 0x041E, 0x0422, 0x0423,
         0x0427, 0x0428, 0x2B0B, 0x2B0D, 0x3714, 0x3715,
         # Drawings, the drawing group and the shapes' client records.
         0x040B, 0x040C, 0x0BC3, 0x0F9E, 0x0FD8, 0x0FF7, 0x0FF8, 0x0FF9, 0x0FFA, 0x1015, 0x041F, 0x0420,
         0x0426, 0x0BDD, 0x0BC1, 0x0BDB, 0x0BDC, 0x0FA7, 0x0FDF, 0x1389, 0x138A, 0x0FBA, 0x0FA2, 0x0FE7,
         # A shape's animation information.
         0x1014, 0x0FF1,
         # A shape's version 9 to 11 text properties.
         0x0FAC, 0x0FB1, 0x0FB6,
         # The style runs, special info and ruler of a text block, a master's text styles.
         0x0FA1, 0x0FAA, 0x0FA6, 0x0FA3, 0x0FAD, 0x0FB2,
         # The document's text information: line-break rules, fonts and defaults.
         0x03F2, 0x0FC8, 0x0FD2, 0x07D5, 0x0FB7, 0x0FB8, 0x0FA4, 0x0FA5, 0x0FA9, 0x0FAB}
# The sounds, and a slide's version 10 tag data with its animation records.
BUILT |= {0x07E4, 0x07E5, 0x07E6, 0x2B00, 0x2B02, 0x2B03, 0x2B04, 0x2B05, 0x2B06, 0x2B07, 0x2B08, 0x2B09,
          0x2B0A, 0x2EE0, 0x2EE1, 0x2EE6, 0x2EE7, 0x2EEA, 0x2EEB, 0xF125, 0xF127, 0xF128, 0xF129, 0xF12A,
          0xF12B, 0xF12C, 0xF12D, 0xF12E, 0xF12F, 0xF130, 0xF131, 0xF132, 0xF133, 0xF134, 0xF135, 0xF136,
          0xF137, 0xF138, 0xF139, 0xF13A, 0xF13B, 0xF13C, 0xF13D, 0xF13E, 0xF13F, 0xF140, 0xF141, 0xF142,
          0xF143, 0xF144, 0xF145}
# The external objects, the views, the document's tags with their version 9
# to 12 records, and the summary.
BUILT |= {0x0409, 0x040A, 0x0FCC, 0x0FCD, 0x0FCE, 0x0FD1, 0x0FEE, 0x0FFB, 0x0FC3, 0x0FC1, 0x1004, 0x1005,
          0x1006, 0x1007, 0x100D, 0x100E, 0x100F, 0x1010, 0x1012, 0x1013, 0x0FD7, 0x0FD3, 0x0FE4, 0x1018,
          0x03FA, 0x03FB, 0x03FD, 0x03FE, 0x0407, 0x0408, 0x0413, 0x0414, 0x0415, 0x040D, 0x1388, 0x138B,
          0x0402, 0x07E3, 0x07E9, 0x0FD0, 0x177A, 0x177B, 0x177C, 0x177D, 0x177E, 0x177F, 0x36B0, 0x36B1,
          0x36B2, 0x36B3, 0x2EE4, 0x2EE5, 0x2EEF, 0x2EF0, 0x2EF1, 0x2EEC, 0x2EED, 0x2EEE, 0x0FB0, 0x0FB4,
          0x0FAE, 0x0FAF, 0x0FB3, 0x0FB5, 0x07F8, 0x07F9, 0x07D6, 0x32C8, 0x1784, 0x1785, 0x0425}


# The lines a record's own description adds under it (its runs, levels,
# fonts): no record line, so left out of the comparison.
DESCRIPTION_LINES = ("pf ", "cf ", "si ", "level ", "ruler ")


def split_dump(lines):
    """The dump's lines before the first record tree, and each live
    record's tree as (depth, offset, recVer, recInstance, recType, recLen,
    class), by persist id."""
    head, trees, current = [], {}, None
    for line in lines:
        if current is not None and line.startswith(DESCRIPTION_LINES):
            continue
        if line.startswith("live\t"):
            current = int(line.split("\t")[1])
            trees[current] = []
            head.append(line)
        elif line.startswith("  ") and current is not None:
            depth = (len(line) - len(line.lstrip(" "))) // 2
            f = line.strip().split("\t")
            trees[current].append((depth, int(f[0]), int(f[1], 16), int(f[2]), int(f[3], 16), int(f[4]), f[5]))
        else:
            head.append(line)
    return head, trees


def opaque_kinds(ours, top, inside, misplaced, fuzzed=False):
    """Counts the dump's opaque records: top-level ones (persist objects no
    list names, kept whole), and inside ones by type. A record of a type
    the classes read may be opaque only where its container's order left
    it: after an unknown sibling (a look-ahead stops there and keeps the
    rest in place), a headers-and-footers container in a notes page,
    which has no slot for one, or, in a fuzzed deck, a drawing or drawing
    group whose OfficeArt records do not read. Anything else goes to
    misplaced."""
    parents, unknown_seen = {}, {}
    for depth, _, _, _, rec_type, _, cls in ours:
        parents[depth] = cls
        unknown_seen[depth + 1] = False
        if cls != "opaque":
            continue
        if depth == 1:
            top[rec_type] += 1
            continue
        inside[rec_type] += 1
        if rec_type not in BUILT:
            unknown_seen[depth] = True
        elif fuzzed and rec_type in (0x040B, 0x040C):
            continue
        elif not unknown_seen.get(depth) and not (rec_type == 0x0FD9 and parents.get(depth - 1) == "NotesContainer"):
            misplaced.append("0x%04X in %s" % (rec_type, parents.get(depth - 1)))


def compare_tree(ours, theirs, opaque):
    """None when every dump line equals the walker's, skipping the
    walker's lines inside an opaque record; else where they part."""
    j, skip = 0, None
    for t in theirs:
        if skip is not None and t[0] > skip:
            continue
        skip = None
        if j >= len(ours):
            return "the walker has %r past the dump's end" % (t,)
        o = ours[j]
        j += 1
        if o[:6] != t:
            return "dump %r, walker %r" % (o, t)
        if o[6] == "opaque":
            skip = t[0]
    return None if j == len(ours) else "the dump has %r past the walker's end" % (ours[j],)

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
top, inside = collections.Counter(), collections.Counter()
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
        details = {}
        theirs = walk(path, r["password"], details, with_trees=True)
    except (Unwalkable, OSError, struct.error, KeyError, IndexError) as error:
        # No walk can follow it: kelmo fails with one line (or reads part).
        faults.check((result.returncode == 1 and len(err) == 1) or result.returncode == 0,
                     "%s (%s): fails with one line, status 1: %d %s" % (rel, error, result.returncode, err))
        continue
    if result.returncode != 0:
        faults.bad("%s: kelmo refused it: %s" % (rel, err))
        continue
    ours, our_trees = split_dump(kc.lines(result.stdout))
    theirs = [line for line in theirs if not line.startswith("  ")]
    if ours != theirs:
        at = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
        faults.bad("%s: line %d differs: ours %r, olefile %r" % (
            rel, at, ours[at] if at < len(ours) else None, theirs[at] if at < len(theirs) else None))
        continue
    parted = None
    for persist, tree in our_trees.items():
        if persist not in details["trees"]:
            continue
        why = compare_tree(tree, details["trees"][persist], None)
        if why:
            parted = "persist object %d: %s" % (persist, why)
            break
    if parted:
        faults.bad("%s: %s" % (rel, parted))
        continue
    misplaced = []
    for tree in our_trees.values():
        opaque_kinds(tree, top, inside, misplaced, "fuzzed" in r["notes"])
    faults.check(not misplaced, "%s: records left opaque though their class reads them: %s" % (rel, misplaced))
    compared["RC4 CryptoAPI" if r["encrypted"] == "yes" else "plain"] += 1
    if err:
        print("read in part: %s: %s" % (rel, err))
    if "57272" in rel:
        faults.check(any("edit chain comes back" in line for line in err),
                     "%s: the edit chain's loop is reported: %s" % (rel, err))
print("opaque persist objects no list names, by type: "
      + ", ".join("0x%04X %d" % (t, n) for t, n in sorted(top.items())))
print("opaque records inside the live records, by type: "
      + ", ".join("0x%04X %d" % (t, n) for t, n in sorted(inside.items())))
print("decks with the same records: %d plain, %d RC4 CryptoAPI" % (compared["plain"], compared["RC4 CryptoAPI"]))
faults.finish(compared["plain"] + compared["RC4 CryptoAPI"], "PPT decks' record lines")
