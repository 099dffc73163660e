"""The first page's words of every corpus DOCX and DOC that the document
editor opens, as the editor draws them, against LibreOffice's.

Files: the corpus's DOCX and DOC not encrypted and not fuzzed (those the
editor's headless sweep opens through the factory). Ours: `kelmo convert
F out.pdf --screen` (the page as the page view draws it: headers,
footers, marks), one `kelmo batch`; theirs: one LibreOffice batch
conversion of all files to PDF (fresh profile, the project's
FONTCONFIG_FILE). Both PDFs' page 1 go through `pdftotext -bbox-layout`,
and the page drawing check's word rule compares them
(docx_pagedraw_libreoffice.py, rule 1): the two word lists (reading order,
NFKC) aligned with difflib.SequenceMatcher, autojunk off. A file agrees
when at least 99 % of each side's words are matched (the rule's bound);
"equal" counts the files whose lists are the same word for word. Every
unmatched word of LibreOffice's is given its cause (pagedraw_causes.py:
list label, floating object, font, line break, page break, other).

A table prints each file's matched shares and classes, then the counts of
files that agree, that differ (with their causes) and that neither or
only one program draws. Each file's share of LibreOffice's words matched
must stay at or above its floor in FLOORS (what was measured when they
were set; they may only rise). A file we refuse is listed with the
reason: the engine does not read it and the screen shows "Load Failed".

Usage: document_screen_words_libreoffice.py KELMO WORKDIR
"""

import csv
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
import pagedraw_causes as causes  # noqa: E402
import pagedraw_compare as compare  # noqa: E402

AGREE = 0.99

# Per file: the share of LibreOffice's first-page words matched, floored
# at two places from the share measured when they were set. Files not
# listed have a floor of 0 until they are measured.
FLOORS = {
    "poi/document/47950_lower.doc": 1.00,
    "poi/document/47950_normal.doc": 1.00,
    "poi/document/47950_upper.doc": 1.00,
    "poi/document/52288.docx": 1.00,
    "poi/document/52420.doc": 1.00,
    "poi/document/53446.doc": 0.99,
    "poi/document/55966.docx": 0.96,
    "poi/document/56880.doc": 1.00,
    "poi/document/57312.docx": 1.00,
    "poi/document/58067.docx": 0.77,
    "poi/document/58804.doc": 1.00,
    "poi/document/58804_1.doc": 1.00,
    "poi/document/59378.docx": 1.00,
    "poi/document/60293.docx": 1.00,
    "poi/document/60316.docx": 0.91,
    "poi/document/61470.docx": 0.00,
    "poi/document/61490.doc": 0.36,
    "poi/document/61586.doc": 0.66,
    "poi/document/61911.doc": 1.00,
    "poi/document/61991.docx": 1.00,
    "poi/document/64132.doc": 0.99,
    "poi/document/Bug28627.doc": 1.00,
    "poi/document/Bug33519.doc": 0.67,
    "poi/document/Bug34898.doc": 0.00,
    "poi/document/Bug41898.doc": 0.00,
    "poi/document/Bug44292.doc": 1.00,
    "poi/document/Bug45269.doc": 1.00,
    "poi/document/Bug45877.doc": 1.00,
    "poi/document/Bug46610_1.doc": 1.00,
    "poi/document/Bug46610_3.doc": 0.98,
    "poi/document/Bug47286.doc": 1.00,
    "poi/document/Bug47742.doc": 1.00,
    "poi/document/Bug47958.doc": 0.88,
    "poi/document/Bug48075.doc": 0.72,
    "poi/document/Bug49820.doc": 0.95,
    "poi/document/Bug49919.doc": 1.00,
    "poi/document/Bug50075.doc": 1.00,
    "poi/document/Bug50936_1.doc": 0.99,
    "poi/document/Bug50936_2.doc": 1.00,
    "poi/document/Bug50936_3.doc": 1.00,
    "poi/document/Bug51170.docx": 1.00,
    "poi/document/Bug51686.doc": 1.00,
    "poi/document/Bug51834.doc": 1.00,
    "poi/document/Bug52032_1.doc": 1.00,
    "poi/document/Bug52311.doc": 1.00,
    "poi/document/Bug52583.doc": 0.66,
    "poi/document/Bug53380_1.doc": 1.00,
    "poi/document/Bug53380_2.doc": 1.00,
    "poi/document/Bug53380_3.doc": 1.00,
    "poi/document/Bug53380_4.doc": 1.00,
    "poi/document/Bug54771a.docx": 1.00,
    "poi/document/Bug54771b.docx": 1.00,
    "poi/document/Bug54849.docx": 0.90,
    "poi/document/Bug55142.docx": 0.95,
    "poi/document/Bug60337.docx": 1.00,
    "poi/document/Bug64561.docx": 1.00,
    "poi/document/Bug66988.docx": 1.00,
    "poi/document/DiffFirstPageHeadFoot.doc": 1.00,
    "poi/document/EmptyDocumentWithHeaderFooter.docx": 1.00,
    "poi/document/FancyFoot.doc": 0.97,
    "poi/document/FieldCodes.docx": 1.00,
    "poi/document/FloatingPictures.doc": 0.99,
    "poi/document/GaiaTest.doc": 1.00,
    "poi/document/HeaderWithMacros.doc": 1.00,
    "poi/document/Headers.docx": 1.00,
    "poi/document/IllustrativeCases.docx": 1.00,
    "poi/document/ListEntryNoListTable.doc": 1.00,
    "poi/document/Lists.doc": 0.83,
    "poi/document/MarkAuthorsTable.doc": 0.93,
    "poi/document/NoHeadFoot.doc": 1.00,
    "poi/document/NoHeadFoot.docx": 1.00,
    "poi/document/Numbering.docx": 0.88,
    "poi/document/NumberingWithOutOfOrderId.docx": 0.66,
    "poi/document/PageSpecificHeadFoot.doc": 1.00,
    "poi/document/PageSpecificHeadFoot.docx": 0.86,
    "poi/document/Picture_Alternative_Text.doc": 1.00,
    "poi/document/ProblemExtracting.doc": 1.00,
    "poi/document/SampleDoc.docx": 1.00,
    "poi/document/SimpleHeadThreeColFoot.doc": 1.00,
    "poi/document/TestPoiXMLDocumentCorePropertiesGetKeywords.docx": 1.00,
    "poi/document/TestTableCellAlign.docx": 0.66,
    "poi/document/TestTableColumns.docx": 1.00,
    "poi/document/ThreeColFoot.doc": 1.00,
    "poi/document/ThreeColFoot.docx": 1.00,
    "poi/document/ThreeColHead.docx": 1.00,
    "poi/document/ThreeColHeadFoot.doc": 1.00,
    "poi/document/Tika-792.docx": 0.00,
    "poi/document/VariousPictures.docx": 1.00,
    "poi/document/WithArtShapes.doc": 1.00,
    "poi/document/WithGIF.docx": 1.00,
    "poi/document/au.edu.utas.www___data_assets_word_doc_0003_154335_International-Travel-Approval-Request-Form.doc": 0.98,
    "poi/document/bug56075-changeTracking_on.docx": 1.00,
    "poi/document/bug56076.docx": 1.00,
    "poi/document/bug57031.docx": 1.00,
    "poi/document/bug65738.docx": 1.00,
    "poi/document/capitalized.doc": 1.00,
    "poi/document/capitalized.docx": 1.00,
    "poi/document/checkboxes.docx": 0.86,
    "poi/document/comment.docx": 1.00,
    "poi/document/documentProperties.doc": 1.00,
    "poi/document/documentProtection_comments_no_password.docx": 1.00,
    "poi/document/documentProtection_forms_no_password.docx": 1.00,
    "poi/document/documentProtection_no_protection_tag_existing.docx": 1.00,
    "poi/document/documentProtection_readonly_no_password.docx": 1.00,
    "poi/document/documentProtection_trackedChanges_no_password.docx": 1.00,
    "poi/document/empty.doc": 1.00,
    "poi/document/endingnote.doc": 1.00,
    "poi/document/endnotes.docx": 1.00,
    "poi/document/footnote.doc": 0.71,
    "poi/document/footnotes.docx": 0.88,
    # Its bullets' text starts at their own stop inside the hang, where
    # LibreOffice's does; its lines then wrap as LibreOffice's and the page
    # stands wholly the 11.6 pt above LibreOffice's that LibreOffice adds
    # over a table holding a footnote reference (0.83 to 0.79).
    "poi/document/form_footnotes.docx": 0.79,
    "poi/document/header_image.doc": 0.98,
    "poi/document/heading123.docx": 1.00,
    "poi/document/hyperlink.doc": 1.00,
    "poi/document/issue_51265_1.docx": 1.00,
    "poi/document/issue_51265_2.docx": 1.00,
    "poi/document/issue_51265_3.docx": 1.00,
    "poi/document/lists-margins.doc": 0.94,
    "poi/document/ob_is.doc": 1.00,
    "poi/document/page-break.doc": 1.00,
    "poi/document/parentinvguid.doc": 1.00,
    "poi/document/pictures_escher.doc": 1.00,
    "poi/document/saved-by-table.doc": 0.99,
    "poi/document/simple-list.doc": 1.00,
    "poi/document/table-merges.doc": 0.90,
    "poi/document/table_footnotes.docx": 0.87,
    "poi/document/test-fields.doc": 0.81,
    "poi/document/test.doc": 0.95,
    "poi/document/test2.doc": 1.00,
    "poi/document/testComment.docx": 1.00,
    "poi/document/testPictures.doc": 1.00,
    "poi/document/testRangeDelete.doc": 0.98,
    "poi/document/testRangeReplacement.doc": 0.98,
    "poi/document/tika-3388.docx": 1.00,
    "poi/document/unicode-path.docx": 1.00,
    "poi/document/vector_image.doc": 0.00,
    "poi/document/watermark.doc": 0.96,
    "poi/document/word_with_embeded.doc": 1.00,
    "poi/document/word_with_embeded_ooxml.doc": 0.95,
    "poi/document/zero-length.docx": 1.00,
    "poi/hpsf/TestChineseProperties.doc": 0.59,
    "poi/hpsf/TestEditTime.doc": 1.00,
    "poi/hpsf/TestSectionDictionary.doc": 0.75,
    "poi/hpsf/TestShiftJIS.doc": 1.00,
    "poi/hpsf/TestWriteWellKnown.doc": 1.00,
    "poi/openxml4j/MultipleCoreProperties.docx": 1.00,
    "poi/openxml4j/OPCCompliance_CoreProperties_DCTermsNamespaceLimitedUseFAIL.docx": 1.00,
    "poi/openxml4j/OPCCompliance_CoreProperties_DoNotUseCompatibilityMarkupFAIL.docx": 1.00,
    "poi/openxml4j/OPCCompliance_CoreProperties_LimitedXSITypeAttribute_NotPresentFAIL.docx": 1.00,
    "poi/openxml4j/OPCCompliance_CoreProperties_LimitedXSITypeAttribute_PresentWithUnauthorizedValueFAIL.docx": 1.00,
    "poi/openxml4j/OPCCompliance_CoreProperties_UnauthorizedXMLLangAttributeFAIL.docx": 1.00,
    "poi/openxml4j/TestOpenPackageINPUT.docx": 1.00,
    "poi/openxml4j/TestOpenPackageOUTPUT.docx": 1.00,
    "poi/openxml4j/TestPackageCommon.docx": 1.00,
    "poi/openxml4j/TestPackageCoreProperiesSetters.docx": 1.00,
    "poi/openxml4j/TestPackageThumbnail.docx": 1.00,
    "generated/gen-docx-lo.doc": 0.78,
    "generated/gen-docx-pydocx-sections.docx": 1.00,
    "generated/gen-docx-pydocx.doc": 0.74,
}


def corpus_files(corpus):
    with open(os.path.join(corpus, "MANIFEST.tsv"), newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    return [r["path"] for r in rows if r["format"] in ("docx", "doc") and r["encrypted"] == "no"
            and "fuzz" not in r["notes"] and "fuzz" not in r["path"]]


def first_page(pdf):
    pages = compare.words_by_page(pdf, fonts=True)
    return pages, (pages[0] if pages else [])


def main():
    kelmo, work = sys.argv[1:3]
    corpus = os.path.join(os.environ.get("KELMO_SHARED_DIR", os.path.join(HERE, "..", "..", "..", "shared")),
                          "corpus")
    names = corpus_files(corpus)
    paths = {name: os.path.join(corpus, name) for name in names}
    stems = {name: re.sub(r"[^A-Za-z0-9_.-]", "_", name) for name in names}
    # One batch for all files: links under names of their own, as a DOC and
    # a DOCX of one stem would both write STEM.pdf.
    links = os.path.join(work, "in")
    os.makedirs(links)
    linked = {name: os.path.join(links, stems[name].replace(".", "_") + os.path.splitext(name)[1]) for name in names}
    for name in names:
        os.symlink(paths[name], linked[name])
    theirs = libreoffice.convert(list(linked.values()), "pdf", os.path.join(work, "lo"), timeout=1800,
                                 missing_ok=True)
    theirs = {name: theirs.get(os.path.abspath(linked[name])) for name in names}
    ours = {name: os.path.join(work, stems[name] + ".pdf") for name in names}
    made = dict(zip(names, kelmo_check.batch(kelmo, [["convert", paths[name], ours[name], "--screen"]
                                                     for name in names])))

    rows, below = [], []
    agree, equal, differ, refused_both, lo_only, ours_only = [], [], [], [], [], []
    all_classes = dict.fromkeys(compare.CLASSES, 0)
    for name in names:
        drawn = made[name].returncode == 0 and os.path.exists(ours[name])
        if not drawn:
            why = made[name].stderr.decode(errors="replace").strip().split("\n")[-1]
            # The files the engine does not read: the screen shows "Load
            # Failed" for them (the editor's headless sweep checks that).
            if theirs[name]:
                lo_only.append(name)
                print("%s: we refuse it (%s), LibreOffice draws it" % (name, why))
            else:
                refused_both.append(name)
                print("%s: refused by both (%s)" % (name, why))
            continue
        if not theirs[name]:
            ours_only.append(name)
            print("%s: LibreOffice wrote no PDF; we draw it" % name)
            continue
        our_pages, our_words = first_page(ours[name])
        their_pages, their_words = first_page(theirs[name])
        pairs = causes.matches(their_words, our_words)
        # A word of LibreOffice's page 1 that our whole document holds on a
        # later page is a page-break difference.
        elsewhere = causes.pages_elsewhere(their_pages, our_pages) if len(pairs) < len(their_words) else {}
        moved = {i for i in range(len(their_words)) if elsewhere.get((0, i), 0) != 0}
        facts = compare.DocumentFacts(paths[name])
        classes = dict.fromkeys(compare.CLASSES, 0)
        examples = {}
        taken = {i for i, _ in pairs}
        for i, kind in causes.classify_page(their_words, our_words, pairs, moved, None, facts.numbered,
                                            facts.floating_only):
            # Only words we miss count here: positions are the page
            # drawing check's business.
            if i in taken:
                continue
            classes[kind] += 1
            all_classes[kind] += 1
            examples.setdefault(kind, []).append(their_words[i].text)
        theirs_share = len(pairs) / len(their_words) if their_words else 1.0
        ours_share = len(pairs) / len(our_words) if our_words else 1.0
        taken_ours = {j for _, j in pairs}
        ours_alone = [w.text for j, w in enumerate(our_words) if j not in taken_ours]
        rows.append((name, len(their_words), len(our_words), len(pairs), classes))
        same = [w.text for w in their_words] == [w.text for w in our_words]
        if same:
            equal.append(name)
        if theirs_share >= AGREE and ours_share >= AGREE:
            agree.append(name)
        else:
            reasons = ["%s %d (%s)" % (k, v, " ".join(examples[k][:6])) for k, v in classes.items() if v]
            if ours_alone:
                reasons.append("ours alone %d (%s)" % (len(ours_alone), " ".join(ours_alone[:6])))
            differ.append((name, theirs_share, ours_share, reasons))
        floor = FLOORS.get(name, 0.0)
        if theirs_share + 1e-9 < floor:
            below.append("%s: %.4f of LibreOffice's first-page words matched, under its floor %.2f"
                         % (name, theirs_share, floor))

    print("%-72s %6s %6s %6s" % ("file", "theirs", "ours", "match"))
    for name, t, o, m, _ in rows:
        print("%-72s %6d %6d %6d" % (name, t, o, m))
    print("files %d: compared %d, agree %d (word for word %d), differ %d; refused by both %d, "
          "LibreOffice alone %d, kelmo alone %d" % (len(names), len(rows), len(agree), len(equal), len(differ),
                                                     len(refused_both), len(lo_only), len(ours_only)))
    print("LibreOffice's missed words by cause: " + ", ".join("%s %d" % (k, v) for k, v in all_classes.items()))
    for name, ts, os_, reasons in differ:
        print("  differs %s: theirs %.3f ours %.3f; %s" % (name, ts, os_, "; ".join(reasons)))
    print("floors, as measured:")
    for name, t, _, m, _ in rows:
        print('    "%s": %.2f,' % (name, int((m / t if t else 1.0) * 100) / 100.0))
    for name in FLOORS:
        if name not in names:
            below.append("%s: has a floor but is not in the corpus" % name)
    for line in below:
        print("FAIL: " + line)
    if not rows:
        print("FAIL: no file was compared")
    return 1 if below or not rows else 0


if __name__ == "__main__":
    sys.exit(main())
