"""One case table of the word-processing operations of `kelmo edit` saved
to DOC, each applied to gen-docx-lo.doc, test2.doc, table-merges.doc and a
new DOC, against the same operations through the DOCX path.

The cases and their checks are those of three scripts, run here together:
- doc_format_libreoffice.py: format (each key), paragraph (each key),
  style, list, indent, outdent, tab-add, tab-delete, columns, every
  section break, section-break-delete, page-break and column-break: the
  values in LibreOffice's DOCX export of OUT.doc and in our DOCX alike,
  every other paragraph unchanged, OUT's tree the edited model's;
- doc_table_props_libreoffice.py: table, row-insert, row-delete,
  column-insert, column-delete, cell-delete, row-height, cell-width and
  shade, by their rows, cells, w:tcW, w:shd and w:trHeight (a file without
  a table takes one first);
- doc_review_libreoffice.py: track on with insert and delete, accept,
  reject, comment, comment-text, comment-delete, footnote and endnote, by
  revision authors and dates, comments and their ranges and note texts;
  bookmark and bookmark-delete refused with their reason, nothing written.

Prints, by operation, each file's outcome: "ok", "known" or "refused" with
the reason the script gives for it, or "FAIL" with the difference; then the
rate of cases equal in every reading and the reported differences.

Usage: doc_edit_headline_libreoffice.py KELMO CORPUS_DIR WORKDIR
Exits 1 on any difference that is not listed with its reason.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import doc_format_libreoffice as formats  # noqa: E402
import doc_review_libreoffice as review  # noqa: E402
import doc_table_props_libreoffice as table_props  # noqa: E402
import libreoffice  # noqa: E402

FILES = ("generated/gen-docx-lo.doc", "poi/document/test2.doc", "poi/document/table-merges.doc", "--new doc")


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
    outcomes, refusals = table_props.run(kelmo, corpus, os.path.join(work, "tables"))
    for (f, case), whys in outcomes.items():
        if (f, case) in refusals:
            note(case, f, "refused", refusals[(f, case)])
        for why in whys:
            note(case, f, "FAIL", why)
        note(case, f, "ok")

    os.makedirs(os.path.join(work, "review"), exist_ok=True)
    failures = []
    review.check_edits(kelmo, corpus, os.path.join(work, "review"), failures)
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
    return 1 if counts["FAIL"] else 0


if __name__ == "__main__":
    sys.exit(main())
