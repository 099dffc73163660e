"""Our drawn pages of the corpus DOCX files against LibreOffice's.

Every DOCX of the corpus's MANIFEST.tsv that is neither encrypted nor
fuzzed goes through `kelmo convert F out.pdf` (and out.png per page at 96
dpi) and through LibreOffice's PDF (fresh profile, the project's
FONTCONFIG_FILE); the rules of the page drawing check
(docx_pagedraw_libreoffice.py) compare them: words matched on the same
page, matched words within 1.5 and 4 pt, ink precision and recall at 96
dpi (a difference PNG for every page under 0.97, or 0.93 on a page with a
picture). Every word of LibreOffice's that we miss or place more than 1.5
pt away is given one cause by pagedraw_causes.py (list label, floating
object, font, line break, page break, other). A table prints each file's
rates and classes; each rate must stay at or above the file's floor in
FLOORS (what we reached when they were set; they may only rise). A file
both programs refuse is listed and left out; one only we refuse fails.

Documents with tracked changes are compared in docx_pagedraw_review_libreoffice.py.

Usage: docx_pagedraw_corpus_libreoffice.py KELMO WORKDIR DIFFDIR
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
import pagedraw_compare as compare  # noqa: E402

# Files with tracked changes: LibreOffice draws their changes unaccepted.
REVIEWED = {"poi/document/58067.docx", "poi/document/Tika-792.docx"}

# Per file: words, xy 1.5, precision, recall (rates 0-1), floored at two
# places from the rates reached when they were set. Seven were set again
# when table rows began to split and text moved to its baseline in exact
# and single lines: form_footnotes now has LibreOffice's page count (words
# 0.29 to 0.67, ink 0.35 to 0.28); the other six moved by up to 0.1 either
# way on a rate. Bug54771a/b and Bug54849 were set again when cells inside
# content controls began to be read: Bug54771a/b drew nothing before, so
# their xy 1.5 and precision of 1.00 compared no word and no ink of ours
# (words now 1.00; LibreOffice draws the data-bound controls' text small,
# and b's floating table sits at the column's left as our tables do);
# Bug54849's xy 1.5 counts two more words, 2 pt left like the cells
# beside them. Three were set again when a paragraph's mark began to be
# set as the text before it, or in its own formatting when it stands
# alone, not in the paragraph's style: bug57031's words fell from 0.40 to
# 0.37 (11 pages to LibreOffice's 14, where it had 13), because its SAS
# tables' rows lost the 2.55 pt of the style's 12 pt mark that had stood
# in for the cells' 3.75 pt top and bottom margins, which our tables do
# not apply (rows 13.8 pt, LibreOffice's 21.3); IllustrativeCases' words
# stand 1.8 pt low where they stood 4.4 pt low, so the few that the older
# offset had put within 1.5 pt no longer are (xy 1.5 0.12 to 0.00, ink
# 0.58 to 0.67); MultipleCoreProperties' header lines of 11 pt text under
# a 12 pt style are 1.35 pt shorter, where LibreOffice's are 1.45 pt
# taller than the style's (precision 0.574 to 0.562). Bug51170's words
# went from 0.66 to 0.94 with the mark, then to 0.88 when footers began to
# keep their last paragraph's space after: its page number is a framed
# paragraph, which LibreOffice floats beside the footer's line and we stack
# as a line of its own, so the taller footer takes a body line a page
# (xy 1.5 0.19 to 0.23, ink 0.35/0.34 to 0.38/0.36). When cells began to
# keep their top and bottom margins, bug57031's words rose from 0.37 to
# 0.84 (13 pages to LibreOffice's 14) while its xy 1.5 fell from 0.47 to
# 0.32 over the many more words now compared, and bug65738's fell (xy 1.5
# 0.67 to 0.47, ink 0.72/0.61 to 0.55/0.46): its table's rows now stand
# within 1.7 pt of LibreOffice's, but the empty paragraph that closes the
# cell after its nested table, which LibreOffice does not lay out, puts
# the text below 24 pt low, where the cells' missing margins had made up
# for it. When framed paragraphs began to float, Bug51170's page number
# stood beside the footer's line again: its words rose from 0.88 to 0.97
# (page-break misses 194 to 55) while its xy 1.5 fell from 0.23 to 0.21
# over the many more words now compared, which stand 5.3 pt low as the
# words compared before did (ink 0.38/0.36 to 0.39/0.37); checkboxes'
# framed boxes moved beside the text (ink 0.30/0.26 to 0.37/0.31), and
# MultipleCoreProperties' footer number stands beside its line (xy 1.5
# 0.50 to 0.53).
# When legacy check boxes began to be drawn (a square 1.15 times the text's
# size wide, crossed when checked), checkboxes' words rose from 0.82 to
# 0.86 (the "->" between two boxes is matched now) and its recall from 0.31
# to 0.35, while its precision fell from 0.37 to 0.36 and its xy 1.5 from
# 0.111 to 0.105 (the newly matched word stands off as its neighbours do).
# Both files' text, which names no size, is 11 pt with us and 10 pt with
# LibreOffice, so our boxes are a tenth larger too: form_footnotes' 29
# boxes then overflow cell lines that LibreOffice's fit, and its rows,
# which already broke across pages unlike LibreOffice's, move to later
# pages (page-break misses 102 to 122; words 0.82 to 0.79, ink 0.31/0.32
# to 0.29/0.27).
# Since that closing paragraph is not laid out (it follows the nested
# table, last in its cell, empty), bug65738's text below the table stands
# where LibreOffice's does (xy 1.5 0.47 to 0.71, ink 0.61/0.51 to
# 0.98/0.87). IllustrativeCases' 5 pages (LibreOffice's 4): its first
# paragraph holds only two 12 pt spaces under a 10 pt style, which we lay
# out 13.8 pt tall and LibreOffice 11.7, so all of page 1 stands about 2 pt
# lower than LibreOffice's; the heading LibreOffice fits at page 1's foot
# with about 0.3 pt to spare then moves to page 2 in ours, each page after
# ends a paragraph earlier, and the last empty paragraph spills onto a
# page 5. Measured on built files: in LibreOffice's lines, runs of spaces
# and tabs take no height wherever they stand (first, between words or
# last, underlined or not), no-break, en and thin spaces do; a line of them
# alone takes the paragraph style's face and size, not its runs' nor its
# mark's (a mark counts only in an empty paragraph), and its spacing
# multiple applies to that. Our lines take every run's face, blanks too,
# as the text layout measures any run.
# MultipleCoreProperties' first header line is a content control bound to
# the core properties' title: LibreOffice draws 'U126 ICD', the title of a
# second core-properties part reached through a relationship of another
# type, in the document's default 12 pt (on built files it shows a bound
# title, changed or not, in the defaults' face and size, the control's own
# 24 pt runs dropped); the package's core-properties part says 'Format',
# which the control holds and we show in its runs' 11 pt, so its line is
# 18.25 pt where ours, 11 pt Carlito at 1.15 with the 1.5 pt of the
# between line, is 16.95, as LibreOffice lays out the same 11 pt lines
# elsewhere.
# Text that nothing sizes became 10 pt (it had been 11): checkboxes',
# 60316's and form_footnotes' lines close up to LibreOffice's (60316 xy
# 1.5 0.03 to 0.98, ink 0.38/0.42 to 0.84/0.86; form_footnotes ink
# 0.31/0.32 to 0.49/0.42), where TestOpenPackageOUTPUT, a package without
# styles, keeps LibreOffice's own 11 pt default apart from ours (recall
# 0.74 to 0.68, precision 0.61 to 0.65). A paragraph's box and shading
# start at its text's leftmost edge, a hanging first line's: checkboxes'
# framed box stands at its text, not 51 pt right of it, and its box lines
# take room around the frame's text (with the 10 pt: xy 1.5 0.11 to 0.44,
# ink 0.37/0.31 to 0.97/0.80); 52288's shaded bar now starts where
# LibreOffice's does, a line below it as before (a line break apart), so
# more of its ink misses (precision 0.38 to 0.35). Bug51170's header logo
# is its PNG fallback, not the placeholder of its PDF choice, and the
# header keeps its last paragraph's 10 pt space after (ink 0.39/0.37 to
# 0.42/0.43); the logo in its 1.15 line keeps its full height, as the
# layout's rule for header pictures says, and the line is multiplied: the
# header is about 105.6 pt where LibreOffice's is 89.9 (the picture, the
# multiple's share of the text's line and the 10 pt), so its body words
# stand lower (divided by the multiple as a body picture is, they stood
# 3.6 pt low, ink 0.48/0.47).
# Thin straight rules land on whole pixels (a 0.5 pt border one full row at
# 96 dpi, as pdftoppm draws LibreOffice's, where it was one or two rows of
# grey that the ink rule did not count): recall rose wherever our borders
# stand on LibreOffice's (Bug54771a 0.36 to 0.91, Bug66988 0.52 to 1.00,
# TestTableCellAlign 0.67 to 0.90, TestTableColumns 0.66 to 0.95, bug65738
# 0.87 to 0.97, Bug54849 0.81 to 0.86; all files 0.776 to 0.794), and
# precision fell where they stand more than 2 px from LibreOffice's, now
# that they count as ink: checkboxes' framed box and table lines stand 2 to
# 3 px above LibreOffice's (0.96 to 0.87), Bug55142 0.86 to 0.83,
# TestTableColumns 0.96 to 0.94, bug65738 0.98 to 0.96, PageSpecificHeadFoot
# 0.80 to 0.78, Bug54849 0.76 to 0.75, IllustrativeCases 0.67 to 0.66,
# table_footnotes 0.13 to 0.12 (all files 0.7985 to 0.7981).
# A line whose picture stands over its text's ascent and gap became the
# picture's height (its ascent times the multiple) over the baseline, the
# descent of its inked text under it and a multiple's extra on the text's
# own line under that, as LibreOffice's is: TestPackageCommon's and
# TestPackageThumbnail's 144.65 pt picture in a 1.15 line is 146.85 pt,
# not 151.15 (xy 1.5 0.00 to 0.95, ink 0.64/0.64 to 0.99/0.99); bug57031's
# lines that hold a plot and the mark alone lost the mark's descent and
# gap (xy 1.5 0.31 to 0.37, ink 0.57/0.55 to 0.60/0.58); issue_51265_2's
# pictures stand where LibreOffice's do (ink 0.95/0.95 to 0.99/0.99),
# Bug51170's header logo line lost its blank mark's descent and gap (ink
# 0.42/0.43 to 0.44/0.44).
# issue_51265_3's floor was set down (ink 0.96/0.95 to 0.95/0.94): its
# header line of three pictures between tabs runs 680 pt wide in a 453.6 pt
# column, its last tab past the right stop; LibreOffice moves that tab to
# a line of its own (about 13 pt), which we do not, and the 5.2 pt of the
# tabs' descent and gap that counted beside the pictures no longer make up
# part of it, so the body's pictures stand 12.8 pt higher than
# LibreOffice's where they stood 8.2 pt higher.
# Document text came to measure a line by its runs that ink: spaces, tabs
# and the mark take no height beside inked text, and a line of blanks alone
# stands in its paragraph's own face and size (a lone mark in its own, a
# line of an object and blanks in every run's), as LibreOffice's lines do:
# IllustrativeCases' first line of two 12 pt spaces under its 10 pt style
# is 11.64 pt, not 13.8, and the document keeps LibreOffice's 4 pages
# (words 0.99 to 0.99, xy 1.5 0.00 to 0.90, ink 0.66/0.64 to 0.99/0.98).
# Every blank after a line's last word came to hang past the line's end,
# not the last one alone: IllustrativeCases' justified lines that end in a
# full stop and two spaces keep their last word, as LibreOffice's do, and
# the words after them no longer stand a line apart (line-break words 75
# to 0, xy 1.5 0.904 to 0.977, ink 0.991/0.990 to 0.996/0.996).
# Files not listed have
# floors of 0 until they are measured; a file listed here that the corpus
# no longer holds is reported.
FLOORS = {
    # Its black band's paragraph hangs its first line out to the margin: the
    # band now reaches out with it (ink 0.38/0.40 to 1.00); the blank that
    # ends its heading hangs past the line, which holds "DISEASES" again.
    "poi/document/52288.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/55966.docx": (0.96, 0.54, 0.41, 0.31),
    "poi/document/57312.docx": (1.00, 1.00, 0.97, 1.00),
    "poi/document/59378.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/60293.docx": (1.00, 1.00, 0.66, 1.00),
    # Its defaults give no size: its text is 10 pt, not 11 (words 0.81 to
    # 0.91, xy 1.5 0.03 to 0.98, ink 0.38/0.42 to 0.83/0.86).
    "poi/document/60316.docx": (0.91, 0.98, 0.83, 0.85),
    "poi/document/61470.docx": (0.50, 0.00, 0.16, 0.03),
    "poi/document/61991.docx": (1.00, 1.00, 0.99, 1.00),
    "poi/document/Bug51170.docx": (0.96, 0.21, 0.44, 0.44),
    "poi/document/Bug54771a.docx": (1.00, 0.16, 0.44, 0.91),
    "poi/document/Bug54771b.docx": (1.00, 0.00, 0.00, 0.00),
    "poi/document/Bug54849.docx": (0.81, 0.88, 0.75, 0.86),
    "poi/document/Bug55142.docx": (0.95, 0.80, 0.83, 0.87),
    "poi/document/Bug60337.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/Bug64561.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/Bug66988.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/EmptyDocumentWithHeaderFooter.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/FieldCodes.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/Headers.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/IllustrativeCases.docx": (0.99, 0.97, 0.99, 0.99),
    "poi/document/NoHeadFoot.docx": (1.00, 1.00, 1.00, 1.00),
    # Its list paragraphs' style asks for no space between them: the lines
    # close up as LibreOffice's do (xy 0.47 to 0.78, ink 0.48/0.49 to
    # 0.81/0.82).
    "poi/document/Numbering.docx": (0.88, 0.78, 0.81, 0.81),
    "poi/document/NumberingWithOutOfOrderId.docx": (0.66, 1.00, 1.00, 1.00),
    "poi/document/PageSpecificHeadFoot.docx": (0.90, 0.38, 0.78, 0.66),
    "poi/document/SampleDoc.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/TestPoiXMLDocumentCorePropertiesGetKeywords.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/TestTableCellAlign.docx": (0.66, 0.50, 0.91, 0.90),
    "poi/document/TestTableColumns.docx": (1.00, 1.00, 0.94, 0.95),
    "poi/document/ThreeColFoot.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/ThreeColHead.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/VariousPictures.docx": (1.00, 1.00, 0.99, 0.99),
    "poi/document/WithGIF.docx": (1.00, 1.00, 1.00, 0.99),
    "poi/document/bug56075-changeTracking_on.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/bug56076.docx": (1.00, 1.00, 1.00, 1.00),
    # Its 480 pt plots keep their width past the 468 pt column, as
    # LibreOffice's do (ink 0.56/0.54 to 0.57/0.55); see KNOWN.
    "poi/document/bug57031.docx": (0.83, 0.37, 0.60, 0.58),
    # Its page-number fields now show in their paragraph's face, not the
    # defaults' taller one: every word matches, and the lines that had lined
    # up only by the taller face moved (xy 0.49 to 0.47, ink 0.66/0.53 to
    # 0.64/0.53). Its paragraphs' own indents no longer hide the space
    # after the defaults give (ink 0.63/0.53 to 0.88/0.77).
    "poi/document/bug65738.docx": (1.00, 0.71, 0.96, 0.97),
    "poi/document/capitalized.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/checkboxes.docx": (0.86, 0.42, 0.87, 0.88),
    "poi/document/comment.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/documentProtection_comments_no_password.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/documentProtection_forms_no_password.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/documentProtection_no_protection_tag_existing.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/documentProtection_readonly_no_password.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/documentProtection_trackedChanges_no_password.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/endnotes.docx": (0.98, 1.00, 0.96, 0.99),
    # Printed pages are laid out on their whole paper, not on one cut to a
    # whole number of points (A4's 841.7 pt paper had been laid out 841 pt
    # tall): the note areas, which stand on the body's foot, moved 0.7-0.9 pt
    # down to LibreOffice's. footnotes' ink rose (precision 0.73 to 0.80);
    # table_footnotes' note now stands 0.1 pt from LibreOffice's where it
    # stood 1.0 pt, but its page's ink precision fell (0.169 to 0.130) over
    # the few strokes of its 8 words, whose table stands 25 pt high.
    "poi/document/footnotes.docx": (0.88, 0.87, 0.80, 0.97),
    # Its defaults give no size: 10 pt text, as LibreOffice's (words 0.82 to
    # 0.84, ink 0.31/0.32 to 0.49/0.42); see KNOWN. A bullet's text now
    # starts at its own stop inside the hang, where LibreOffice's does (473.4
    # against 473.5 pt), so its lines wrap as LibreOffice's and page 1 stands
    # wholly the 11.6 pt above LibreOffice's that KNOWN names (words 0.84 to
    # 0.82, ink 0.49/0.42 to 0.34/0.31).
    "poi/document/form_footnotes.docx": (0.82, 0.00, 0.33, 0.30),
    "poi/document/heading123.docx": (1.00, 1.00, 0.99, 0.99),
    "poi/document/issue_51265_1.docx": (1.00, 1.00, 0.99, 0.99),
    "poi/document/issue_51265_2.docx": (1.00, 1.00, 0.99, 0.99),
    "poi/document/issue_51265_3.docx": (1.00, 1.00, 0.95, 0.94),
    "poi/document/table_footnotes.docx": (0.87, 0.00, 0.12, 0.16),
    "poi/document/testComment.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/tika-3388.docx": (1.00, 1.00, 0.81, 0.03),
    "poi/document/unicode-path.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/document/zero-length.docx": (1.00, 1.00, 0.27, 0.27),
    "poi/openxml4j/MultipleCoreProperties.docx": (0.94, 0.52, 0.56, 0.57),
    "poi/openxml4j/OPCCompliance_CoreProperties_DCTermsNamespaceLimitedUseFAIL.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/openxml4j/OPCCompliance_CoreProperties_DoNotUseCompatibilityMarkupFAIL.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/openxml4j/OPCCompliance_CoreProperties_LimitedXSITypeAttribute_NotPresentFAIL.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/openxml4j/OPCCompliance_CoreProperties_LimitedXSITypeAttribute_PresentWithUnauthorizedValueFAIL.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/openxml4j/OPCCompliance_CoreProperties_UnauthorizedXMLLangAttributeFAIL.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/openxml4j/TestOpenPackageINPUT.docx": (1.00, 1.00, 1.00, 1.00),
    # No styles part: its text is 10 pt now, where it was the model's 11 and
    # LibreOffice draws 11 pt Carlito (ink 0.61/0.74 to 0.65/0.68); see KNOWN.
    "poi/openxml4j/TestOpenPackageOUTPUT.docx": (1.00, 0.00, 0.64, 0.67),
    "poi/openxml4j/TestPackageCommon.docx": (1.00, 0.95, 0.99, 0.99),
    "poi/openxml4j/TestPackageCoreProperiesSetters.docx": (1.00, 1.00, 1.00, 1.00),
    "poi/openxml4j/TestPackageThumbnail.docx": (1.00, 0.95, 0.99, 0.99),
    "generated/gen-docx-pydocx-sections.docx": (1.00, 0.99, 0.99, 0.99),
}

# Differences kept on purpose or LibreOffice's own, printed with the file's
# rates: (file, reason). Their words still count in the rates.
KNOWN = [
    ("poi/document/Bug54771a.docx", "LibreOffice draws the text of content controls bound to the core properties "
     "small in its default face, where we keep the runs' properties (40 and 22 pt), so those words stand apart"),
    ("poi/document/Bug54771b.docx", "a floating table placed right of the margin: our tables take no horizontal "
     "shift when text wraps around them, so it stands at the column's left where LibreOffice puts it at the right"),
    ("poi/document/61470.docx", "no face of the project's fonts covers Japanese: the base text is drawn as the "
     "font's missing-glyph boxes carrying the text, wider than LibreOffice's, so the words split and stand "
     "elsewhere; we draw no ruby guide"),
    ("poi/document/footnotes.docx", "the note area labels a footnote with its number, a full stop and a space, "
     "where LibreOffice draws the file's reference mark alone"),
    ("poi/document/table_footnotes.docx", "as footnotes.docx: the note area's label is '1. ', LibreOffice's '1'"),
    ("poi/openxml4j/MultipleCoreProperties.docx", "LibreOffice shows the header's title control, bound to the core "
     "properties, as the title of a second core-properties part ('U126 ICD', reached through a relationship of "
     "another type) in the 12 pt default size, where we keep the control's content, the package's core title "
     "('Format', 11 pt): its header is taller and the body below stands lower"),
    ("poi/document/Bug55142.docx", "LibreOffice joins the lines of a plain-text content control into one "
     "('abcdefghijklmnop' one word), where we break the line at each of its breaks"),
    ("poi/document/55966.docx", "as Bug55142.docx: LibreOffice keeps a plain-text content control on one line, "
     "its break removed ('newline' one word), and moves it whole to the next line"),
    ("poi/document/bug57031.docx", "LibreOffice wraps 'Obs' and 'Censored' (bold 12 pt) in SAS header cells whose "
     "text room, the grid column less its 3.75 pt margins (20.7 and 48.7 pt), holds them by 0.04 pt: its header "
     "rows take two lines, so each table's rows stand 14.3 pt lower there and its tables take more pages"),
    ("poi/document/form_footnotes.docx", "LibreOffice sets a table that holds a footnote reference lower on its "
     "page (11.6 pt here; the same table without the reference stands where ours does), so page 1 stands 11.6 pt "
     "low in LibreOffice"),
    ("poi/document/table_footnotes.docx", "LibreOffice sets its table, which holds a footnote reference, 25.5 pt "
     "lower (without the reference it stands at the margin, as ours)"),
    ("poi/document/PageSpecificHeadFoot.docx", "LibreOffice lays the header's table row (an 11 pt date and a 12 "
     "pt bold title in 1.15 lines with the 10 pt space after, 3.6 pt cell margins) out 45.75 pt tall, 11.75 pt "
     "taller than the same table in the body, where its row is 34.0 pt as ours (34.5 with its bottom line); ours "
     "keeps the body's rule in the header, so the header's line and the body below stand 11.75 pt higher"),
    ("poi/document/issue_51265_3.docx", "its header line of three pictures between tabs ends in a tab past the "
     "right stop: LibreOffice moves that tab to a line of its own (about 13 pt), we keep it on the line, so the "
     "body's pictures stand 12.8 pt higher"),
    ("poi/document/Bug51170.docx", "its header logo (78 pt) keeps its full height as a header picture's ascent, "
     "and its 1.15 line counts that ascent times the multiple (89.7 pt over the baseline), where LibreOffice's "
     "line holds the picture at its height (78 pt): from page 2 the body stands 11.7 pt low"),
    ("poi/openxml4j/TestOpenPackageOUTPUT.docx", "no styles part: our text takes the 10 pt that a file setting no "
     "size gives, where LibreOffice draws its own 11 pt Carlito, and our page has the 1.25 inch margins of a "
     "section without page set-up, LibreOffice's 1 inch"),
]

RATE_KEYS = ("words", "xy 1.5", "precision", "recall")


def corpus_files(corpus):
    with open(os.path.join(corpus, "MANIFEST.tsv"), newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    return [r["path"] for r in rows if r["format"] == "docx" and r["encrypted"] == "no"
            and "fuzzed" not in r["notes"] and r["path"] not in REVIEWED]


def main():
    kelmo, work, diffs = sys.argv[1:4]
    corpus = os.path.join(os.environ.get("KELMO_SHARED_DIR", os.path.join(HERE, "..", "..", "..", "shared")),
                          "corpus")
    os.makedirs(diffs, exist_ok=True)
    names = corpus_files(corpus)
    paths = {name: os.path.join(corpus, name) for name in names}
    stems = {name: re.sub(r"[^A-Za-z0-9_.-]", "_", name[:-5]) for name in names}
    theirs = libreoffice.convert(list(paths.values()), "pdf", os.path.join(work, "lo"), timeout=1200,
                                 missing_ok=True)
    theirs = {name: theirs.get(os.path.abspath(path)) for name, path in paths.items()}
    # Each file's PNGs come from one job ("%d" in OUT: every page, each laid
    # out once), not one job a page laying out every page before it again.
    png_path = lambda name, n: os.path.join(work, "%s-%d.png" % (stems[name], n))  # noqa: E731
    first = kelmo_check.batch(kelmo, [job for name in names for job in (
        ["convert", paths[name], os.path.join(work, stems[name] + ".pdf")], ["dump", paths[name], "layout"],
        ["convert", paths[name], os.path.join(work, stems[name] + "-%d.png")])])
    made, dumps = dict(zip(names, first[0::3])), dict(zip(names, first[1::3]))
    pngs, drawn = [], {}
    for name, every in zip(names, first[2::3]):
        count = re.search(r"^pages (\d+)", dumps[name].stdout.decode(errors="replace"), re.M)
        if made[name].returncode == 0 and count:
            for n in range(1, int(count.group(1)) + 1):
                pngs.append((name, n))
                drawn[(name, n)] = every.returncode == 0 and os.path.exists(png_path(name, n))

    rows, failures, below, totals = [], [], [], {}
    all_classes = dict.fromkeys(compare.CLASSES, 0)
    for name in names:
        if made[name].returncode != 0:
            why = made[name].stderr.decode(errors="replace").strip()
            if theirs[name]:
                failures.append("%s: kelmo convert failed, LibreOffice drew it: %s" % (name, why))
            else:
                print("%s: refused by both (%s)" % (name, why))
            continue
        if not theirs[name]:
            print("%s: LibreOffice wrote no PDF; ours has %s" % (name, dumps[name].stdout.decode().split("\n")[0]))
            continue
        pages = {n: png_path(name, n) for (nm, n) in pngs if nm == name and drawn[(nm, n)]}
        rates, classes, lines = compare.compare(stems[name], os.path.join(work, stems[name] + ".pdf"), theirs[name],
                                                pages, compare.DocumentFacts(paths[name]), work, diffs,
                                                layout=dumps[name].stdout.decode(errors="replace"))
        rows.append((name, rates, classes))
        failures.extend(lines)
        for key, (good, count) in rates.items():
            g, c = totals.get(key, (0, 0))
            totals[key] = (g + good, c + count)
        for key, value in classes.items():
            all_classes[key] += value
        floors = FLOORS.get(name, (0, 0, 0, 0))
        for key, floor in zip(("words", "xy 1.5", "precision", "recall"), floors):
            if compare.rate(rates[key]) + 1e-9 < floor:
                below.append("%s: %s %.4f under its floor %.2f" % (name, key, compare.rate(rates[key]), floor))
    compare.table(rows)
    print("%-44s %s" % ("all files", " ".join("%s %.4f over %d" % (k, compare.rate(v), v[1])
                                               for k, v in sorted(totals.items()))))
    print("differences by class: " + ", ".join("%s %d" % (k, v) for k, v in all_classes.items()))
    print("floors, as measured (words, xy 1.5, precision, recall):")
    for name, rates, _ in rows:
        print('    "%s": (%s),' % (name, ", ".join("%.2f" % (int(compare.rate(rates[k]) * 100) / 100.0)
                                                for k in ("words", "xy 1.5", "precision", "recall"))))
    measured = {name: rates for name, rates, _ in rows}
    for name, reason in KNOWN:
        rates = measured.get(name)
        shown = " ".join("%s %.3f" % (k, compare.rate(rates[k])) for k in RATE_KEYS) if rates else "not compared"
        print("  known %s (%s): %s" % (name, shown, reason))
    for line in failures:
        print("  " + line)
    for name in FLOORS:
        if name not in names:
            below.append("%s: has floors but is not in the corpus" % name)
    for line in below:
        print("FAIL: " + line)
    hard = [f for f in failures if "kelmo convert failed" in f or "no PNG" in f]
    for line in hard:
        print("FAIL: " + line)
    return 1 if below or hard else 0


if __name__ == "__main__":
    sys.exit(main())
