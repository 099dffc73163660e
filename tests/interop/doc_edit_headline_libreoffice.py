"""One case table of the word-processing operations of `kelmo edit` saved
to DOC, each applied to gen-docx-lo.doc, test2.doc, table-merges.doc and a
new DOC, against the same operations through the DOCX path.

The cases and their checks are those of three scripts, run here together:
- doc_format_libreoffice.py: format (each key), paragraph (each key),
  style, list, indent, outdent, tab-add, tab-delete, columns, every
  section break, section-break-delete, page-break and column-break: the
  values in LibreOffice's DOCX export of OUT.doc (lxml, python-docx for
  the run values) and in our DOCX alike,
  every other paragraph unchanged, OUT's tree the edited model's;
- doc_table_props_libreoffice.py: table, row-insert, row-delete,
  column-insert, column-delete, cell-delete, row-height, cell-width,
  shade and table-rtl, by their rows, cells, w:tcW, w:shd, w:trHeight and
  w:bidiVisual (a file without a table takes one first);
- doc_review_libreoffice.py: track on with insert and delete, accept,
  reject, comment, comment-text, comment-delete, footnote and endnote, by
  revision authors and dates, comments and their ranges and note texts;
  bookmark and bookmark-delete refused with their reason, nothing written.

Then every OUT: its records keep the invariants its unedited save keeps
(`kelmo dump OUT records`, # consistency), and for the table and review
cases OUT's tree equals the edited model's (`kelmo edit ... --dump tree`)
as a DOC holds it, the known differences listed with their reasons.

Prints, by operation, each file's outcome: "ok", "known" or "refused" with
the reason the script gives for it, or "FAIL" with the difference; then the
rate of cases equal in every reading and the reported differences.

Usage: doc_edit_headline_libreoffice.py KELMO CORPUS_DIR WORKDIR
Exits 1 on any difference that is not listed with its reason.
"""

import calendar
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import doc_format_libreoffice as formats  # noqa: E402
import doc_review_libreoffice as review  # noqa: E402
import doc_table_props_libreoffice as table_props  # noqa: E402
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

FILES = ("generated/gen-docx-lo.doc", "poi/document/test2.doc", "poi/document/table-merges.doc", "--new doc")


def faults(records):
    """The consistency faults `kelmo dump OUT records` lists, their
    numbers left out (an edit moves the places of a file's own faults)."""
    return {re.sub(r"[0-9]+", "N", line) for line in records.split("\n") if line.startswith("fault ")}


# What a DOC holds differently from the model, the same on every case:
# (pattern, replacement, reason), applied to both trees.
TREE_FORMS = (
    (r" grid=[0-9,]+", "", "a DOC keeps no table grid: the reader makes one from the rows' cell edges"),
    (r"(revision \w+) [0-9]+", r"\1 N", "change numbers are the model's own, given again on reading"),
    (r" date=([0-9]+)(\.[0-9]+)?", lambda m: " date=%d" % (int(m.group(1)) // 60 * 60),
     "a DOC holds a change's and a comment's time to the minute"),
    (r"(T[0-9]{2}:[0-9]{2}):[0-9]{2}Z", r"\1:00Z", "a DOC holds a change's and a comment's time to the minute"),
    (r' author=""', "", "a change or comment made without an author is saved with an empty name"),
    (r'(?m)^( *[0-9]+ (?:change [0-9]+ \w+|comment)) - ', r'\1 "" ',
     "a change or comment made without an author is saved with an empty name"),
    (r"(?m)^( *[0-9]+ change) [0-9]+", r"\1 N", "change numbers are the model's own, given again on reading"),
    (r"(CommentReference .* id=)[0-9]+", r"\1N", "comment ids are the model's own, given again on reading"),
)
TABLE_CASES = [c[0] for c in table_props.CASES]
# Differences of some cases and files, each with its reason: a line of
# OUT's tree equals the model's once the pattern is taken out of both.
KNOWN_LINES = (
    (lambda f, case: f == "--new doc", r' align=left(?= |$)| sz=11 font="Helvetica"',
     "a new DOC's typed text is saved with the new document's defaults as its own properties (left, 11 pt "
     "Helvetica), which the model shows as inherited"),
    (lambda f, case: f in ("poi/document/test2.doc", "--new doc") and case in TABLE_CASES,
     r' sz=[0-9.]+( font="[^"]*")?| font="[^"]*"',
     "text typed into a new table's cells takes the size and font of its run in the records, where the model "
     "shows no size and at most the document's default font"),
    (lambda f, case: case.startswith(("row-insert", "column-insert", "table")), r" align=left before=0 after=0",
     "a new table's, row's or column's cell paragraphs take the paragraph properties of the file's cells in "
     "the records, where the model's new paragraphs show none"),
    (lambda f, case: case in ("cell-width", "cell-delete", "row-delete first"), r" span=[0-9]+",
     "a DOC keeps cell edges, not a grid: the reader's grid from the edges the edit leaves spans cells "
     "otherwise than the model's grid does"),
    (lambda f, case: case in ("footnote", "endnote"),
     r'(?<=~)[A-Za-z0-9]+ .*$',
     "a new note's story takes the paragraph and run properties of the file's notes in the records, where the "
     "model's new note shows none (the note's text compared, its story's lines not)"),
    (lambda f, case: case in ("row-delete", "row-delete first", "column-delete", "cell-delete", "row-insert above",
                              "row-insert below", "column-insert", "table") and f == "generated/gen-docx-lo.doc",
     r" [0-9]+:[0-9]+ [0-9]+ (?=\"LO comment)",
     "the model's row, column and cell edits move the later comment's range in its review list off its words "
     "(the DOCX path alike); the records keep its range, which LibreOffice reads over its words"),
)


def tree_form(tree):
    """A tree as a DOC can hold it: TREE_FORMS applied, and runs side by
    side with the same properties and no children joined, as any reader
    joins them."""
    for pattern, replacement, _ in TREE_FORMS:
        tree = re.sub(pattern, replacement, tree)
    # A note's story lines marked "~" after their indent.
    lines, inside = [], None
    for line in tree.split("\n"):
        depth = len(line) - len(line.lstrip(" "))
        if inside is not None and depth <= inside:
            inside = None
        if inside is None and line.lstrip(" ").startswith("NoteContent "):
            inside = depth - 1
        lines.append(line[:depth] + "~" + line[depth:] if inside is not None else line)
    run = re.compile(r'^( *)TextRun ([0-9]+) ([0-9]+) ([0-9]+) "((?:[^"\\]|\\.)*)"(.*)$')
    out, joinable = [], False  # joinable: the last line a run without children
    for k, line in enumerate(lines):
        here = run.match(line)
        depth = len(line) - len(line.lstrip(" "))
        leaf = not (k + 1 < len(lines) and len(lines[k + 1]) - len(lines[k + 1].lstrip(" ")) > depth)
        before = run.match(out[-1]) if out and joinable else None
        if here and leaf and before and before.group(1) == here.group(1) and before.group(6) == here.group(6):
            out[-1] = '%sTextRun %s %d %d "%s"%s' % (
                before.group(1), before.group(2), int(before.group(3)) + int(here.group(3)),
                int(before.group(4)) + int(here.group(4)), before.group(5) + here.group(5), here.group(6))
        else:
            out.append(line)
            joinable = bool(here) and leaf
    return out


DATE = re.compile(r" date=([0-9]+)| ([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2})Z")


def same_but_clock(model, tree):
    """Whether two trees differ only in the times of what the edit made:
    OUT was saved by an earlier run of the edit than the one that gives
    the model's tree, so a change or comment stamped "now" may be a minute
    or more apart between them (each time within a quarter of an hour)."""
    def times(lines):
        return [int(n) if n else calendar.timegm(time.strptime(iso, "%Y-%m-%dT%H:%M:%S"))
                for line in lines for n, iso in DATE.findall(line)]

    if len(model) != len(tree) or [DATE.sub(" D", a) for a in model] != [DATE.sub(" D", b) for b in tree]:
        return False
    return all(abs(a - b) <= 900 for a, b in zip(times(model), times(tree)))


def check_records(kelmo, work, entries, note):
    """Each OUT's records keep the invariants its unedited save keeps, and
    where the case gives its edit, OUT's tree is the edited model's but
    for what a DOC holds otherwise (TREE_FORMS) and the known lines of
    some cases (KNOWN_LINES), each reported with its reason.
    entries: (file, case, the DOC edit without -o or None, OUT, NOOP)."""
    noops = list(dict.fromkeys(noop for _, _, _, _, noop in entries))
    jobs = [["dump", noop, "records"] for noop in noops]
    for _, _, edit, out, _ in entries:
        jobs.append(["dump", out, "records"])
        if edit:
            jobs += [edit + ["--dump", "tree"], ["dump", out, "tree"]]
    results = kc.batch(kelmo, jobs)
    held = {noop: faults(r.stdout.decode("utf-8", "replace")) for noop, r in zip(noops, results)}
    at = len(noops)
    counts = {"sound": 0, "trees": 0, "equal": 0}
    for f, case, edit, out, noop in entries:
        records = results[at]
        at += 1
        gained = sorted(faults(records.stdout.decode("utf-8", "replace")) - held[noop])
        if records.returncode != 0 or gained:
            note(case, f, "FAIL", "OUT's records break what NOOP's keep: %r" % (gained or records.stderr.decode()[-200:]))
        else:
            counts["sound"] += 1
        if not edit:
            continue
        counts["trees"] += 1
        model = tree_form(results[at].stdout.decode("utf-8", "replace"))
        tree = tree_form(results[at + 1].stdout.decode("utf-8", "replace"))
        at += 2
        if results[at - 2].returncode != 0 or results[at - 1].returncode != 0:
            note(case, f, "FAIL", "no tree: " + (results[at - 2].stderr + results[at - 1].stderr).decode()[-200:])
            continue
        if model == tree or same_but_clock(model, tree):
            counts["equal"] += 1
            continue
        off = [(a, b) for a, b in zip(model, tree) if a != b and not same_but_clock([a], [b])]
        known = [entry for entry in KNOWN_LINES if entry[0](f, case)]
        reasons, unknown = set(), []
        for a, b in off:
            why = next((w for _, p, w in known if re.sub(p, "", a) == re.sub(p, "", b)), None)
            if why is None:
                # Several known patterns on one line.
                x, y = a, b
                for _, p, w in known:
                    x, y = re.sub(p, "", x), re.sub(p, "", y)
                why = "; ".join(w for _, _, w in known) if x == y else None
            if why is None:
                unknown.append((a, b))
            else:
                reasons.add(why)
        if len(model) != len(tree) or unknown:
            a, b = unknown[0] if unknown else ("%d lines" % len(model), "%d lines" % len(tree))
            note(case, f, "FAIL", "OUT's tree differs from the edited model's: %s | %s" % (a.strip()[:150], b.strip()[:150]))
        else:
            for why in sorted(reasons):
                note(case, f, "known", "OUT's tree: " + why)
    return counts


def main():
    kelmo, corpus, work = sys.argv[1], sys.argv[2], sys.argv[3]
    libreoffice.skip_unless_available(uno=False)
    # (operation, file) to ("ok" | "known" | "refused" | "FAIL", [why...]).
    table = {}

    def note(case, f, status, why=None):
        old = table.get((case, f), ("ok", []))
        rank = ["ok", "known", "refused", "FAIL"]
        status = max(old[0], status, key=rank.index)
        table[(case, f)] = (status, old[1] + ([why] if why else []))

    os.makedirs(os.path.join(work, "format"), exist_ok=True)
    got = formats.run(kelmo, corpus, os.path.join(work, "format"))
    for case, _, _ in formats.CASES:
        for f in FILES:
            note(case, f, "ok")
    for entry in got["failures"]:
        if len(entry) == 2:
            for case, _, _ in formats.CASES:
                note(case, entry[0], "FAIL", entry[1])
        else:
            note(entry[1], entry[0], "FAIL", entry[2])
    for name, case, why in got["refused"]:
        allowed = case in formats.ALLOWED_REFUSALS and formats.ALLOWED_REFUSALS[case] in why
        note(case, name, "refused" if allowed else "FAIL", why)
    for name, case, why in got["known"]:
        note(case, name, "known", "%s (%s)" % (formats.known_reason(name, case), why))

    os.makedirs(os.path.join(work, "tables"), exist_ok=True)
    entries = [(f, case, None, out, noop) for f, case, out, noop in got["outs"]]
    outcomes, refusals, outs = table_props.run(kelmo, corpus, os.path.join(work, "tables"))
    entries += outs
    for (f, case), whys in outcomes.items():
        if (f, case) in refusals:
            note(case, f, "refused", refusals[(f, case)])
        for why in whys:
            note(case, f, "FAIL", why)
        note(case, f, "ok")

    os.makedirs(os.path.join(work, "review"), exist_ok=True)
    failures = []
    outs = []
    review.check_edits(kelmo, corpus, os.path.join(work, "review"), failures, outs)
    noops = {}
    for f, case, edit, out, base in outs:
        noops.setdefault(tuple(base), os.path.join(work, "review", "noop%d.doc" % len(noops)))
    made = kc.batch(kelmo, [list(base) + ["-o", noop] for base, noop in noops.items()])
    for (base, noop), r in zip(noops.items(), made):
        if r.returncode != 0:
            note("NOOP", base[-1], "FAIL", "the unedited save failed: " + r.stderr.decode()[-200:])
    entries += [(f, case, edit, out, noops[tuple(base)]) for f, case, edit, out, base in outs]
    for f in [review.EDIT_FILE] + list(review.OTHER_EDIT_FILES):
        for case, _ in review.EDIT_CASES:
            note(case, f, "ok")
    for f, case, why in failures:
        note(case, f, "FAIL", why)
    refused = []
    review.check_refusals(kelmo, corpus, os.path.join(work, "review"), refused)
    for case, _ in review.REFUSED_CASES:
        note(case, review.EDIT_FILE, "refused", "refused with its reason, nothing written")
    for f, case, why in refused:
        note(case, f, "FAIL", why)

    # Every OUT: its records' invariants, and for the table and review
    # cases its tree (the formatting cases compare theirs above).
    records = check_records(kelmo, work, entries, note)

    cases = list(dict.fromkeys(case for case, _ in table))
    counts = {"ok": 0, "known": 0, "refused": 0, "FAIL": 0}
    for case in cases:
        line = []
        for f in FILES:
            if (case, f) not in table:
                continue
            status, whys = table[(case, f)]
            counts[status] += 1
            line.append("%s %s" % (os.path.basename(f), status))
            for why in whys:
                if status != "ok":
                    print("  %s %s %s: %s" % (status, case, f, str(why)[:300]))
        print("%-28s %s" % (case, ", ".join(line)))
    total = sum(counts.values())
    print("cases equal in every reading: %d of %d; reported differences with their reason: %d known, %d refused "
          "(bookmarks and the listed refusals); failing: %d"
          % (counts["ok"], total, counts["known"], counts["refused"], counts["FAIL"]))
    print("formatting cases whose run values python-docx reads as lxml does in LibreOffice's export: %d of %d"
          % (got["pydocx"], sum(1 for case, _, want in formats.CASES if set(want) & set(formats.PYDOCX_RUN_KEYS))
             * len(FILES)))
    print("OUT's records as sound as NOOP's: %d of %d; table and review cases' OUT trees equal to the edited "
          "model's as a DOC holds it (%s): %d of %d, the rest known or failing above"
          % (records["sound"], len(entries), "; ".join(dict.fromkeys(w for _, _, w in TREE_FORMS)),
             records["equal"], records["trees"]))
    # Again last: a log cut in the middle still shows why it failed.
    for (case, f), (status, whys) in table.items():
        if status == "FAIL":
            print("FAIL %s %s: %s" % (case, f, "; ".join(str(w)[:300] for w in whys)))
    return 1 if counts["FAIL"] else 0


if __name__ == "__main__":
    sys.exit(main())
