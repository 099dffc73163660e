// Line geometry, hit testing and line navigation on laid-out pages.

#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "Platform/Text/PangoSetup.h"
#include "Platform/Text/TextLine.h"

#include <pango/pango.h>

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using testing::LaidDoc;
using testing::Words;

// The returned list holds plain pointers, so the reference stays good after the list is gone, but
// not after the layout that made the frame. An index past the page's frames throws from at()
// instead of reading out of bounds.
const ParagraphFrame& FrameOf(const CoreTextPageInfo& page, size_t index)
{
    return *DocumentLayoutHelper::paragraphFramesOfPage(page).at(index);
}

// The middle of a line's band on the page.
double MidY(const ParagraphFrame& frame, uint32_t line)
{
    // Aiming at the middle keeps a tap clear of both band edges, where rounding could give it to
    // the line above or below.
    const GraphicsRect rect = DocumentLayoutHelper::rectOfLineInFrame(frame, line);
    return rect.y + rect.height / 2;
}

// One wrapped paragraph of three lines, an empty paragraph, a short one
// and the last one of the section.
struct TapDoc {
    LaidDoc doc;
    RefPtr<DocumentInfo> info;
    // Each paragraph's mark takes one offset after its text, so "short line" is a line of length
    // 11 and the empty paragraph still has a line to tap on.
    TapDoc()
    {
        Section1& section = doc.AddSection();
        doc.Add(section, Words(40));
        doc.Add(section, u"");
        doc.Add(section, u"short line");
        doc.Add(section, u"last words");
        // A later section gives this one its end.
        doc.Add(doc.AddSection(), u"second section");
        // Layout runs last because the frames reflect the paragraphs present when it is called;
        // the tests read page 0 of this result.
        info = doc.Layout();
    }
    CoreTextPageInfo& Page() { return *info->pageInfoForPage(0); }
};

TEST(LineGeometry, PointsAndTapsAtLineEdgesFollowTheFavourAndTheMarkRules)
{
    TapDoc t;
    CoreTextPageInfo& page = t.Page();
    const ParagraphFrame& wrapped = FrameOf(page, 0);
    ASSERT_GE(wrapped.lines.size(), 2u);
    const uint32_t boundary = wrapped.lines[1].start;
    const GraphicsRect upper = DocumentLayoutHelper::rectOfLineInFrame(wrapped, 0);
    const GraphicsRect lower = DocumentLayoutHelper::rectOfLineInFrame(wrapped, 1);
    // At the boundary: the start favoured gives the lower line's left
    // edge, the end the upper line's right edge.
    const GraphicsPoint start = DocumentLayoutHelper::pointFromDocumentPosition(*t.doc.At(boundary), page, true);
    EXPECT_DOUBLE_EQ(start.x, lower.x);
    EXPECT_DOUBLE_EQ(start.y, lower.y);
    const GraphicsPoint end = DocumentLayoutHelper::pointFromDocumentPosition(*t.doc.At(boundary), page, false);
    // The paragraph opens the document, so the same number serves as the document offset and as
    // the index into the line's text.
    EXPECT_NEAR(end.x, upper.x + wrapped.textFrame()->lines()[0]->offsetForStringIndex(boundary), 1e-9);
    // The check before this would also pass if both sides were stuck at the left edge; this one
    // shows that the point really is at the far end of the line.
    EXPECT_GT(end.x, upper.x + upper.width / 2);
    EXPECT_DOUBLE_EQ(end.y, upper.y);
    EXPECT_EQ(DocumentLayoutHelper::lineIndexAtDocumentPosition(*t.doc.At(boundary), page, true), 1);
    EXPECT_EQ(DocumentLayoutHelper::lineIndexAtDocumentPosition(*t.doc.At(boundary), page, false), 0);
    // Past every frame: not found.
    EXPECT_EQ(DocumentLayoutHelper::lineIndexAtDocumentPosition(*t.doc.At(100000), page, true),
        DocumentLayoutHelper::kNotFound);
    // An x of -1 is how a point reports that the position has no place on the page.
    EXPECT_EQ(DocumentLayoutHelper::pointFromDocumentPosition(*t.doc.At(100000), page, true).x, -1);

    const ParagraphFrame& empty = FrameOf(page, 1);
    const ParagraphFrame& shortLine = FrameOf(page, 2);
    const ParagraphFrame& last = FrameOf(page, 3);
    // The taps on this frame expect the rule for a section's last line, which lets the caret stand
    // after the line's end, so the frame must really be the last.
    ASSERT_TRUE(last.isLastColumnFrameInSection());
    // The length counts the mark. For "short line" the end is start + 11, and the expected caret
    // before the mark is start + 10.
    const uint32_t shortEnd = shortLine.lines[0].start + shortLine.lines[0].length;
    const uint32_t lastEnd = last.lines[0].start + last.lines[0].length;
    struct Tap {
        const char* what;
        GraphicsPoint point;
        uint32_t offset;
        bool startOfLine;
    };
    // An x of 530 lies right of the short texts, 10 lies left of the text and 73 just inside its
    // left edge. The flag is expected to be true where the tap resolves to a line's start and
    // false where it resolves to its end.
    const Tap taps[] = {
        { "right of a line ending in its mark: before the mark", { 530, MidY(shortLine, 0) }, shortEnd - 1, false },
        { "right of the section's last line: after it", { 530, MidY(last, 0) }, lastEnd, false },
        { "an empty line, wherever: its start", { 300, MidY(empty, 0) }, empty.lines[0].start, true },
        { "left of a line: its start", { 10, MidY(wrapped, 1) }, boundary, true },
        { "above the first frame: on the first line", { 73, 5 }, 0, true },
        { "below the section's last frame: on its last line", { 73, MidY(last, 0) + 9 }, last.lines[0].start, true },
    };
    for (const Tap& tap : taps) {
        // Reset for each tap, so a true left by an earlier case cannot pass for this one's answer.
        bool startOfLine = false;
        EXPECT_EQ(DocumentLayoutHelper::documentOffsetFromPoint(tap.point, page, &startOfLine), tap.offset) << tap.what;
        EXPECT_EQ(startOfLine, tap.startOfLine) << tap.what;
    }
    // Points far off the page still land in the nearest frame.
    for (const GraphicsPoint far : { GraphicsPoint { -1e9, -1e9 }, GraphicsPoint { 1e9, 1e9 },
             GraphicsPoint { NAN, 10 }, GraphicsPoint { INFINITY, 10 } }) {
        // NaN compares false with everything, so it can slip through a clamp made of plain
        // comparisons; the result must still be an offset within the text. The offset is unsigned,
        // so only the upper bound needs a check. Null is passed where the start-of-line flag is
        // not wanted.
        const uint32_t offset = DocumentLayoutHelper::documentOffsetFromPoint(far, page, nullptr);
        EXPECT_LE(offset, t.info->textLength());
    }
}

TEST(LineGeometry, ATapOnALineHoldingAPageBreakKeepsTheSideTapped)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    Paragraph1& broken = doc.Add(section, u"");
    // The break goes into a paragraph with no text, so it is the only character on its line.
    broken.NewPageBreak(testing::kEnd);
    doc.Add(section, u"next page");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    const ParagraphFrame& frame = FrameOf(page, 0);
    ASSERT_EQ(frame.lines.size(), 1u);
    // Length 1 is also what a line holding just a paragraph mark has, so length alone cannot tell
    // this line from an empty one. The line starts at offset 0, which makes the place after the
    // break offset 1.
    ASSERT_EQ(frame.lines[0].length, 1u);
    // A break's line is not an empty line: the tap right of it lands
    // after the break.
    EXPECT_EQ(DocumentLayoutHelper::documentOffsetFromPoint({ 300, MidY(frame, 0) }, page, nullptr), 1u);
}

TEST(LineGeometry, ATapInANestedCellGivesTableLevelTwo)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"before");
    Ref<Table1> outer = Table1::Create();
    TableCell1* cell = outer->NewRow_(testing::kEnd)->NewCell_(testing::kEnd);
    doc.Add(*cell, u"outer");
    Ref<Table1> inner = Table1::Create();
    doc.Add(*inner->NewRow_(testing::kEnd)->NewCell_(testing::kEnd), u"inner text");
    // The inner table goes between two paragraphs of the outer cell, so the page has text at level
    // 0 ("before", "end"), level 1 ("outer", "after") and level 2.
    cell->AddObject_(inner, testing::kEnd);
    doc.Add(*cell, u"after");
    section.AddObject_(outer, testing::kEnd);
    doc.Add(section, u"end");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    // Found by length: "inner text" is 10 characters and its mark, 11 in all, while the other
    // paragraphs come to 7, 6, 6 and 4. Changing any of these texts can break the search.
    const ParagraphFrame* innerFrame = nullptr;
    for (const ParagraphFrame* frame : DocumentLayoutHelper::paragraphFramesOfPage(page))
        if (frame->startPosition()->GetParagraph() && frame->lines.size() == 1 && frame->lines[0].length == 11)
            innerFrame = frame;
    ASSERT_NE(innerFrame, nullptr);
    // Starts outside both tables, so a level of 2 afterwards can only come from the update.
    Ref<DocumentPosition> position = doc.At(0);
    DocumentLayoutHelper::updateDocumentPosition(
        *position, { innerFrame->lines[0].x + 0.5, MidY(*innerFrame, 0) }, page, nullptr);
    EXPECT_EQ(position->GetGlyphOffset(), innerFrame->lines[0].start);
    EXPECT_EQ(position->GetTableLevel(), 2);
    // The same position object is used again, above the first frame, to show that the level drops
    // back to 0 and does not keep the nested cell's 2.
    DocumentLayoutHelper::updateDocumentPosition(*position, { 80, 5 }, page, nullptr);
    EXPECT_EQ(position->GetTableLevel(), 0);
}

TEST(LineNavigation, MovesCrossPagesAndEndsOfLinesRespectMarks)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    // 40 one-line paragraphs: 36 on page 1, 4 on page 2; then a wrapped
    // one.
    for (int i = 0; i < 40; ++i)
        doc.Add(section, u"line " + std::u16string(1, char16_t(u'a' + i % 26)) + u" words");
    doc.Add(section, Words(40));
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& first = *info->pageInfoForPage(0);
    const std::vector<ParagraphFrame*> frames = DocumentLayoutHelper::paragraphFramesOfPage(first);
    // The steps below rely on this split: the last frame here must have a following line on page
    // 2.
    ASSERT_EQ(frames.size(), 36u);
    const ParagraphFrame& bottom = *frames.back();
    // Moving down from the page's last line: the next page's first line,
    // at the same x.
    Ref<DocumentPosition> position = doc.At(bottom.lines[0].start + 3);
    // The caller keeps x across moves. Every short line begins with "line ", so the same x means
    // three characters in on each of them.
    const double x = DocumentLayoutHelper::pointFromDocumentPosition(*position, first, true).x;
    // True moves down. Each short line takes 13 offsets with its mark, so the caret goes from 35 *
    // 13 + 3 = 458 to 36 * 13 + 3 = 471.
    DocumentLayoutHelper::moveDocumentPositionByOneLine(*position, x, true, *info);
    CoreTextPageInfo& second = *info->pageInfoForPage(1);
    const ParagraphFrame& top = FrameOf(second, 0);
    EXPECT_EQ(position->GetGlyphOffset(), top.lines[0].start + 3);
    EXPECT_NEAR(DocumentLayoutHelper::pointFromDocumentPosition(*position, second, true).x, x, 0.01);
    // And back up.
    DocumentLayoutHelper::moveDocumentPositionByOneLine(*position, x, false, *info);
    EXPECT_EQ(position->GetGlyphOffset(), bottom.lines[0].start + 3);

    // -3 lines, then 0.
    const ParagraphFrame& threeUp = *frames[frames.size() - 4];
    DocumentLayoutHelper::moveDocumentPosition(*position, -3, x, *info);
    EXPECT_EQ(position->GetGlyphOffset(), threeUp.lines[0].start + 3);
    DocumentLayoutHelper::moveDocumentPosition(*position, 0, x, *info);
    EXPECT_EQ(position->GetGlyphOffset(), threeUp.lines[0].start + 3);

    // Up from the document's first line: its start.
    Ref<DocumentPosition> top0 = doc.At(2);
    // With no line above, x is ignored: a caret at offset 2 goes to 0 and not to the character
    // nearest x = 80.
    DocumentLayoutHelper::moveDocumentPositionByOneLine(*top0, 80, false, *info);
    EXPECT_EQ(top0->GetGlyphOffset(), 0);

    // End of a marked line is before its mark; of a wrapped line after its
    // last character.
    Ref<DocumentPosition> marked = doc.At(bottom.lines[0].start + 1);
    DocumentLayoutHelper::moveDocumentPositionToEndOfLine(*marked, *info);
    EXPECT_EQ(marked->GetGlyphOffset(), bottom.lines[0].start + bottom.lines[0].length - 1);
    EXPECT_TRUE(DocumentLayoutHelper::isPositionAtEndOfLine(*marked, *info));
    DocumentLayoutHelper::moveDocumentPositionToStartOfLine(*marked, *info);
    EXPECT_EQ(marked->GetGlyphOffset(), bottom.lines[0].start);
    // The other four frames on this page have one line each, so the frame with more than one is
    // the long paragraph.
    const ParagraphFrame* wrapped = nullptr;
    for (const ParagraphFrame* frame : DocumentLayoutHelper::paragraphFramesOfPage(second))
        if (frame->lines.size() > 1)
            wrapped = frame;
    ASSERT_NE(wrapped, nullptr);
    Ref<DocumentPosition> inWrapped = doc.At(wrapped->lines[0].start + 2);
    DocumentLayoutHelper::moveDocumentPositionToEndOfLine(*inWrapped, *info);
    // No mark ends this line, so nothing is subtracted. The resulting offset is also the first one
    // of the next line.
    EXPECT_EQ(inWrapped->GetGlyphOffset(), wrapped->lines[0].start + wrapped->lines[0].length);
    EXPECT_FALSE(DocumentLayoutHelper::isLineEmptyAtDocumentPosition(*inWrapped, *info, false));
}

TEST(LineNavigation, MovesIntoShortAndLastLinesKeepTheCaretOnTheLine)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, Words(40));
    doc.Add(section, u"ab");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    // With a single page there is nowhere further down to go, which the last move of this test
    // depends on.
    ASSERT_EQ(info->pageCount(), 1);
    const ParagraphFrame& wrapped = FrameOf(page, 0);
    const ParagraphFrame& shortLine = FrameOf(page, 1);
    ASSERT_GE(wrapped.lines.size(), 2u);
    // The end of the last frame's last line is on that line whichever way
    // the boundary is favoured.
    const ParagraphFrame::LinePlacement& tail = shortLine.lines.back();
    // At a wrap the two settings give different lines. Here no line follows the boundary, so both
    // must give the last one.
    for (const bool favourStart : { true, false })
        EXPECT_EQ(
            DocumentLayoutHelper::lineIndexAtDocumentPosition(*doc.At(tail.start + tail.length), page, favourStart),
            static_cast<int64_t>(shortLine.lines.size() - 1))
            << favourStart;
    // Down from far right on a long line into a short one: before the short
    // line's mark, never after it.
    const ParagraphFrame::LinePlacement& longLine = wrapped.lines.back();
    // Two back from the end is before the last visible character, since the final line's length
    // includes the mark.
    Ref<DocumentPosition> position = doc.At(longLine.start + longLine.length - 2);
    const double x = DocumentLayoutHelper::pointFromDocumentPosition(*position, page, true).x;
    // Unless x is well past the short line's text, the move would not test what happens to a caret
    // beyond a line's end.
    ASSERT_GT(x, shortLine.lines[0].x + shortLine.lines[0].width + 20);
    DocumentLayoutHelper::moveDocumentPositionByOneLine(*position, x, true, *info);
    // "ab" and its mark make length 3, so the caret is expected at start + 2.
    EXPECT_EQ(position->GetGlyphOffset(), shortLine.lines[0].start + shortLine.lines[0].length - 1);
    // Down on the last page's last line: the caret stays where it is on it.
    Ref<DocumentPosition> last = doc.At(shortLine.lines[0].start + 1);
    const double lastX = DocumentLayoutHelper::pointFromDocumentPosition(*last, page, true).x;
    DocumentLayoutHelper::moveDocumentPositionByOneLine(*last, lastX, true, *info);
    EXPECT_EQ(last->GetGlyphOffset(), shortLine.lines[0].start + 1);
}

TEST(LineGeometry, EveryOffsetOfTwentyPagesComesBackFromItsPoint)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    // Paragraphs run from 5 to 34 words, and every ninth, from index 4 on, is empty, so the pages
    // mix wrapped, single and empty lines.
    for (int i = 0; i < 420; ++i)
        doc.Add(section, i % 9 == 4 ? u"" : Words(5 + (i * 7) % 30));
    Ref<DocumentInfo> info = doc.Layout();
    uint32_t checked = 0;
    // Failures are gathered and reported once, since one fault could otherwise print thousands of
    // messages.
    std::vector<uint32_t> failures;
    for (int64_t index = 0; index < 20; ++index) {
        CoreTextPageInfo* page = info->pageInfoForPage(index);
        ASSERT_NE(page, nullptr) << "page " << index + 1;
        const std::vector<ParagraphFrame*> frames = DocumentLayoutHelper::paragraphFramesOfPage(*page);
        const uint32_t from = static_cast<uint32_t>(frames.front()->startPosition()->GetGlyphOffset());
        const uint32_t to = static_cast<uint32_t>(frames.back()->endPosition()->GetGlyphOffset());
        // The end offset is left out because it is where the following text begins.
        for (uint32_t offset = from; offset < to; ++offset) {
            // Favouring the start gives a wrap boundary the lower line's left edge. Favouring the
            // end would put it on the upper line, and the tap could not be expected to return in
            // the same way.
            const GraphicsPoint point = DocumentLayoutHelper::pointFromDocumentPosition(*doc.At(offset), *page, true);
            if (DocumentLayoutHelper::documentOffsetFromPoint(point, *page, nullptr) != offset)
                failures.push_back(offset);
            ++checked;
        }
    }
    // Guards against passing with few or no offsets visited.
    EXPECT_GT(checked, 10000u);
    // GoogleTest evaluates the streamed message only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(failures.empty()) << failures.size() << " offsets did not come back, the first " << failures.front();
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// The caret of every index of a one-paragraph page stands where Pango puts
// it for the same text, font and width.
TEST(LineGeometry, CaretsMatchPangoOnTheSameTextFontAndWidth)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    const std::u16string text = Words(30);
    doc.Add(section, text);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(page).front();
    ASSERT_GE(frame.lines.size(), 2u);
    PangoLayout* layout = pango_layout_new(PangoSetup::ThreadContext());
    // Face and size have to match what the page's text is laid out with, or every caret would
    // differ.
    Ref<Font> font = Font::Create(String::Create(u"Liberation Serif").get(), 12, 0);
    PangoFontDescription* description = PangoSetup::CreateDescription(*font);
    pango_layout_set_font_description(layout, description);
    // Pango measures in units of 1/1024, so a width of 468 becomes 479,232.
    pango_layout_set_width(layout, static_cast<int>(frame.drawRect.width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // Copies each UTF-16 unit into one byte, which holds only for ASCII text. It is also why the
    // loop's index can serve as Pango's byte index and as the document offset.
    const std::string utf8(text.begin(), text.end());
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    uint32_t compared = 0;
    for (uint32_t index = 0; index < text.size(); ++index) {
        PangoRectangle caret;
        pango_layout_index_to_pos(layout, static_cast<int>(index), &caret);
        const GraphicsPoint point = DocumentLayoutHelper::pointFromDocumentPosition(*doc.At(index), page, true);
        const int64_t line = DocumentLayoutHelper::lineIndexAtDocumentPosition(*doc.At(index), page, true);
        // The line number is used as an index below, so not found has to stop the test first.
        ASSERT_NE(line, DocumentLayoutHelper::kNotFound);
        // Pango's x counts from the layout's left edge and the page's from the page, so the line's
        // own x is taken off before comparing.
        EXPECT_NEAR(point.x - frame.lines[static_cast<size_t>(line)].x, caret.x / double(PANGO_SCALE), 0.01)
            << "index " << index;
        ++compared;
    }
    EXPECT_EQ(compared, text.size());
    // The layout keeps its own copy of the description, so the description and the layout are each
    // released here.
    pango_font_description_free(description);
    g_object_unref(layout);
}

} // namespace
} // namespace kelmo
