// The line index of a page, and what the page view draws over the text:
// selections, marked text, misspelling marks, review markup and the note
// rules.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Platform/Text/TextLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelmo {
namespace {

using testing::LaidDoc;
using testing::Words;

// One pixel per point on letter paper, so page coordinates can be used as pixel coordinates. The
// opaque white ground is what the colour tests below count against.
Ref<GraphicsContext> Blank()
{
    Ref<GraphicsContext> context = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
    context->Clear({ 1, 1, 1, 1 });
    return context;
}

// Brings the 0 to 255 channels to the 0 to 1 scale in which the styles and thresholds of these
// tests are written.
GraphicsColor ColourAt(const GraphicsContext& context, int x, int y)
{
    const GraphicsPixel p = context.GetPixel(x, y);
    return { p.red / 255.0, p.green / 255.0, p.blue / 255.0, p.alpha / 255.0 };
}

// Pixels of the rectangle that pass the test.
int Count(const GraphicsContext& context, GraphicsRect r, const std::function<bool(const GraphicsColor&)>& test)
{
    // Edges are cut to whole pixels and the far ones left out: y 90.5 with height 16 covers rows
    // 90 to 105. A fractional edge can thus cost or gain a row or column, which is why callers
    // shrink their boxes or lower their thresholds by one.
    int count = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.MaxY()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.MaxX()); ++x)
            count += test(ColourAt(context, x, y));
    return count;
}

// Blue stands above red by 0.3 * (0.9 - 0.1) = 0.24 where kRangeFill is blended over white, grey
// or black alike, so text under a selection does not spoil the count. Plain text and bare paper
// have equal channels and never pass.
bool Tinted(const GraphicsColor& c)
{
    return c.blue > c.red + 0.15;
}

// The dash colour over white passes only where it covers more than about 0.7 of the pixel, since
// green is then 1 - 0.7 = 0.3. Faint edge pixels are left out, which keeps the gaps between dashes
// visible.
bool Red(const GraphicsColor& c)
{
    return c.red > 0.6 && c.green < 0.3 && c.blue < 0.3;
}

// Wants blue above green, so a pure red such as the dash colour does not count as the fill of a
// picked word.
bool Pink(const GraphicsColor& c)
{
    return c.red > 0.85 && c.green < 0.85 && c.blue > c.green + 0.05;
}

// Reads red alone: black text and rules count, and so does a strong blue, but the red of the
// misspelling dashes does not.
bool Dark(const GraphicsColor& c)
{
    return c.red < 0.5;
}

// No scroll view is attached, which is enough for tests of a single page. The page is passed as a
// bare pointer, so a test keeps its DocumentInfo for as long as it draws with the view. The review
// markup tests load their page through a scroll view instead, since the markup switch is set
// there.
Ref<CoreTextPageView> ViewOn(CoreTextPageInfo& page)
{
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(&page);
    return view;
}

// The first optional colour is the fill and the second the line colour: a range has just a fill, a
// misspelling just its dashes, and marked text both. The fills are translucent, so the tint is
// tested by the difference of channels and not by an exact colour.
const _selection_style kRangeFill { 0, GraphicsColor { 0.1, 0.5, 0.9, 0.3 }, std::nullopt, 1 };
const _selection_style kSpellDash { 5, std::nullopt, GraphicsColor { 0.8, 0, 0, 1 }, 1.2 };
const _selection_style kMarkedText { 2, GraphicsColor { 0.1, 0.5, 0.9, 0.3 }, GraphicsColor { 0.08, 0.4, 0.75, 0.4 },
    1 };

// The page's line rectangles in order (points), through the line index.
std::vector<GraphicsRect> LineRects(const CoreTextPageView& view)
{
    std::vector<GraphicsRect> rects;
    for (uint32_t i = 0; i < view.GetCountOfLinesOnPage(); ++i) {
        ParagraphFrame* frame = nullptr;
        const TextLine* line = view.GetLineFromIndexOnPage(i, &frame);
        EXPECT_NE(line, nullptr);
        // The view hands back a line and its frame, but rectOfLineInFrame wants the line's number
        // within that frame, so the line is looked up there by address. Entry i of the result is
        // line i of the page.
        const auto& lines = frame->textFrame()->lines();
        uint32_t at = 0;
        while (at < lines.size() && lines[at].get() != line)
            ++at;
        rects.push_back(DocumentLayoutHelper::rectOfLineInFrame(*frame, at));
    }
    return rects;
}

// Each paragraph here is one line long, so the list of expected paragraphs is also the list of
// expected lines: intro, then "cell", "inner" and "after" from the first cell, the three other
// cells, and last, eight in all.
TEST(PageLineIndex, BodyLinesAreNumberedColumnsFirstThenCellsRowByRowDepthFirst)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    doc.Add(*section.GetOrCreateHeaderFooter(Section1::kDefaultHeader), u"header words");
    doc.Add(*section.GetOrCreateHeaderFooter(Section1::kDefaultFooter), u"footer words");
    Paragraph1& intro = doc.Add(section, u"intro");
    FootEndNote* note = intro.NewFootEndNote(false);
    note->SetText_(*String::Create(u"a note"));
    // Adding the note changed the paragraph, so the cache is cleared before the note's glyph
    // offset is read and handed to the content.
    doc.Content().ClearCache();
    doc.Content().AddedFootEndNoteAtLocation(note, note->GetGlyphOffset());
    Ref<Table1> table = Table1::Create();
    std::vector<Paragraph1*> expected { &intro };
    Paragraph1* innerText = nullptr;
    for (int r = 0; r < 2; ++r) {
        TableRow1* row = table->NewRow_(testing::kEnd);
        for (int c = 0; c < 2; ++c) {
            TableCell1* cell = row->NewCell_(testing::kEnd);
            expected.push_back(&doc.Add(*cell, u"cell"));
            // The first cell holds a paragraph, a table and another paragraph. "after" must come
            // behind "inner" but ahead of the second cell, which tells a depth-first walk from one
            // that leaves nested tables to the end.
            if (r == 0 && c == 0) {
                // A nested table's lines come in its place in the cell.
                Ref<Table1> inner = Table1::Create();
                innerText = &doc.Add(*inner->NewRow_(testing::kEnd)->NewCell_(testing::kEnd), u"inner");
                cell->AddObject_(inner, testing::kEnd);
                expected.push_back(innerText);
                expected.push_back(&doc.Add(*cell, u"after"));
            }
        }
    }
    section.AddObject_(table, testing::kEnd);
    expected.push_back(&doc.Add(section, u"last"));
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    // The header, the footer and the note have to be on the page, or the line count below would
    // prove nothing about leaving them out.
    ASSERT_TRUE(page.headerInfo() && page.footerInfo());
    ASSERT_EQ(page.footnotes().size(), 1u);
    Ref<CoreTextPageView> view = ViewOn(page);
    // Header, footer and note lines are not counted.
    ASSERT_EQ(view->GetCountOfLinesOnPage(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i) {
        ParagraphFrame* frame = nullptr;
        ASSERT_NE(view->GetLineFromIndexOnPage(i, &frame), nullptr) << i;
        // Compared by address, because the four cells hold the same word and a comparison of text
        // would not notice two of them swapped.
        EXPECT_EQ(frame->startPosition()->GetParagraph(), expected[i]) << i;
        // Each line's start numbers back to it.
        EXPECT_EQ(view->GetIndexOfLineOnPageAtDocumentPosition(*frame->startPosition(), true), i);
    }
    // One past the last line gives null and must leave the caller's frame pointer as it was.
    // UINT32_MAX would show up an index check that wraps when one is added.
    ParagraphFrame* untouched = nullptr;
    EXPECT_EQ(view->GetLineFromIndexOnPage(view->GetCountOfLinesOnPage(), &untouched), nullptr);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(view->GetLineFromIndexOnPage(UINT32_MAX), nullptr);
}

TEST(PageLineIndex, TheFlagPicksTheLineAtABreakAndOtherPagesAreNotFound)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    // Thirty words wrap within a paragraph, and fifty such paragraphs overflow the 36 lines of a
    // page, so there is both a soft line break and a second page to test.
    for (int i = 0; i < 50; ++i)
        doc.Add(section, Words(30));
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    ASSERT_NE(info->pageInfoForPage(1), nullptr);
    Ref<CoreTextPageView> view = ViewOn(page);
    ParagraphFrame* frame = nullptr;
    const TextLine* second = view->GetLineFromIndexOnPage(1, &frame);
    ASSERT_NE(second, nullptr);
    ASSERT_GT(second->stringRange().location, 0u);
    Ref<DocumentPosition> boundary
        = doc.At(static_cast<uint32_t>(frame->startPosition()->GetGlyphOffset()) + second->stringRange().location);
    EXPECT_EQ(view->GetIndexOfLineOnPageAtDocumentPosition(*boundary, true), 1u);
    EXPECT_EQ(view->GetIndexOfLineOnPageAtDocumentPosition(*boundary, false), 0u);
    // A position of the next page, and one past the document, are not here.
    const int64_t later = info->pageInfoForPage(1)->startingDocumentPositionForInfo()->GetGlyphOffset() + 3;
    EXPECT_EQ(view->GetIndexOfLineOnPageAtDocumentPosition(*doc.At(static_cast<uint32_t>(later)), true),
        CoreTextPageView::kLineNotFound);
    EXPECT_EQ(
        view->GetIndexOfLineOnPageAtDocumentPosition(*doc.At(UINT32_MAX / 2), true), CoreTextPageView::kLineNotFound);
    // A page view without a page holds nothing.
    Ref<CoreTextPageView> none = CoreTextPageView::initWithScrollView(nullptr);
    EXPECT_EQ(none->GetCountOfLinesOnPage(), 0u);
    EXPECT_EQ(none->GetIndexOfLineOnPageAtDocumentPosition(*boundary, true), CoreTextPageView::kLineNotFound);
    EXPECT_EQ(none->GetLineFromIndexOnPage(0), nullptr);
}

// Three pages of one-line paragraphs; the view shows the middle one.
struct ThreePages {
    // The document is declared before its layout and so is destroyed after it. The layout is a
    // RefPtr because it stays null until the constructor has filled the document.
    LaidDoc doc;
    RefPtr<DocumentInfo> info;
    CoreTextPageInfo* page = nullptr;
    ThreePages()
    {
        Section1& section = doc.AddSection();
        // Four to eight words fit on one line, so paragraphs, frames and lines match one to one.
        // At 36 lines a page, 100 of them reach onto a third page and leave the middle page full.
        // Each paragraph starts over at "alpha".
        for (int i = 0; i < 100; ++i)
            doc.Add(section, Words(4 + i % 5));
        info = doc.Layout();
        page = info->pageInfoForPage(1);
    }
    uint32_t PageStart() const
    {
        return static_cast<uint32_t>(page->startingDocumentPositionForInfo()->GetGlyphOffset());
    }
};

TEST(PageSelection, ARangeAcrossThePageFillsEveryLineAndAMisspellingLikeItNone)
{
    ThreePages three;
    ASSERT_NE(three.info->pageInfoForPage(2), nullptr);
    Ref<CoreTextPageView> view = ViewOn(*three.page);
    const std::vector<GraphicsRect> lines = LineRects(*view);
    ASSERT_GT(lines.size(), 30u);
    // Starts on the page before and ends near the end of the text, so neither end of the range
    // lies on the page drawn.
    Ref<DocumentRange> across = DocumentRange::Create(*three.doc.At(5), *three.doc.At(three.info->textLength() - 5));
    Ref<GraphicsContext> filled = Blank();
    view->drawSelectionForRange(*across, *filled, kRangeFill);
    for (const GraphicsRect& r : lines)
        EXPECT_GT(Count(*filled, { r.x + 1, r.y + 1, 20, r.height - 2 }, Tinted), 20 * (r.height - 3));
    Ref<GraphicsContext> dashed = Blank();
    view->drawSelectionForRange(*across, *dashed, kSpellDash);
    EXPECT_EQ(Count(*dashed, { 0, 0, 612, 792 }, Red), 0);

    // The numbering made once a pass draws what the walk per line draws.
    Ref<GraphicsContext> walked = Blank();
    // With the cache off the same range is drawn by the slower lookup, and the two pictures must
    // agree. Both ways have to be kept in step when the line index changes.
    view->setCachesLineNumbering(false);
    view->drawSelectionForRange(*across, *walked, kRangeFill);
    view->setCachesLineNumbering(true);
    // Every row is compared but only each third column, which shortens the loop and still meets
    // every line's rectangle many times.
    for (int y = 0; y < 792; y += 1)
        for (int x = 0; x < 612; x += 3)
            ASSERT_EQ(walked->GetPixel(x, y), filled->GetPixel(x, y)) << x << "," << y;
}

TEST(PageSelection, RangesAreDrawnLineByLineFromTheirEnds)
{
    ThreePages three;
    Ref<CoreTextPageView> view = ViewOn(*three.page);
    const std::vector<GraphicsRect> lines = LineRects(*view);
    ParagraphFrame* first = nullptr;
    const TextLine* line0 = view->GetLineFromIndexOnPage(0, &first);
    ASSERT_NE(line0, nullptr);
    const uint32_t start0 = three.PageStart();
    ParagraphFrame* second = nullptr;
    view->GetLineFromIndexOnPage(1, &second);
    const uint32_t start1 = static_cast<uint32_t>(second->startPosition()->GetGlyphOffset());
    ParagraphFrame* third = nullptr;
    view->GetLineFromIndexOnPage(2, &third);
    const uint32_t start2 = static_cast<uint32_t>(third->startPosition()->GetGlyphOffset());
    const double x0 = lines[0].x;
    // The x where string index 6 begins, just after "alpha ". It is where the first case ends and
    // the second begins.
    const double mid0 = x0 + line0->offsetForStringIndex(6);

    // Each case is drawn on its own blank context. The checks capture the rectangles above by
    // reference, so they can run only inside this test.
    struct Case {
        const char* name;
        uint32_t from, to;
        _selection_style style;
        std::function<void(const GraphicsContext&)> check;
    };
    const Case cases[] = {
        { "inside one line: one rectangle of the line's height", start0 + 2, start0 + 6, kRangeFill,
            [&](const GraphicsContext& c) {
                const double left = x0 + line0->offsetForStringIndex(2);
                // The box is mid0 - left - 2 wide and a line high, and the threshold allows for
                // one column and one row lost at its edges. The next two counts make sure that
                // nothing spills past the end or onto the line below.
                EXPECT_GT(Count(c, { left + 1, lines[0].y, mid0 - left - 2, lines[0].height }, Tinted),
                    (mid0 - left - 3) * (lines[0].height - 1));
                EXPECT_EQ(Count(c, { mid0 + 1, lines[0].y, 40, lines[0].height }, Tinted), 0);
                EXPECT_EQ(Count(c, { x0, lines[1].y + 1, 300, lines[1].height - 1 }, Tinted), 0);
            } },
        { "an end at a line's start: an empty outlined rectangle there", start0 + 6, start2, kMarkedText,
            [&](const GraphicsContext& c) {
                EXPECT_GT(Count(c, { mid0 + 1, lines[0].y + 2, 20, lines[0].height - 4 }, Tinted), 0);
                EXPECT_GT(Count(c, { x0 + 1, lines[1].y + 2, 20, lines[1].height - 4 }, Tinted), 0);
                // Line 2 gets only the outline's upright at its start.
                EXPECT_EQ(Count(c, { x0 + 3, lines[2].y + 3, 100, lines[2].height - 6 }, Tinted), 0);
                // Four pixels across the line's left edge, to catch the upright of an outline that
                // has no width. The count before it starts 3 pixels further in to stay clear of
                // that upright.
                EXPECT_GT(Count(c, { x0 - 2, lines[2].y + 2, 4, lines[2].height - 4 }, Tinted), 0);
            } },
        { "marked text: filled, underlined a unit below and outlined", start1, start1 + 4, kMarkedText,
            [&](const GraphicsContext& c) {
                const GraphicsRect& r = lines[1];
                // The marked range is four glyphs long, so its right edge is where string index 4
                // begins.
                const double right = r.x + second->textFrame()->lines()[0]->offsetForStringIndex(4);
                EXPECT_GT(Count(c, { r.x + 2, r.y + 2, right - r.x - 4, r.height - 4 }, Tinted), 0);
                // The outline's top and the underline one unit under the bottom.
                EXPECT_GT(Count(c, { r.x + 2, r.y - 1, right - r.x - 4, 2 }, Tinted), (right - r.x - 4) / 2);
                // Both boxes are two rows high because a line one unit thick may fall on either
                // row. Asking for half the width still tells a drawn line from stray pixels.
                EXPECT_GT(Count(c, { r.x + 2, r.MaxY(), right - r.x - 4, 2 }, Tinted), (right - r.x - 4) / 2);
            } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Ref<GraphicsContext> context = Blank();
        view->drawSelectionForRange(
            *DocumentRange::Create(*three.doc.At(each.from), *three.doc.At(each.to)), *context, each.style);
        each.check(*context);
        // Each saved graphics state must have been restored, or its settings would carry over into
        // whatever is drawn next.
        EXPECT_EQ(context->GetStateDepth(), 0u);
    }

    // A selected break runs from its place to its paragraph's right edge.
    Ref<GraphicsContext> tail = Blank();
    view->drawSelectionToTailOfLine(1, *three.doc.At(start1 + 2), *tail, kRangeFill);
    const double edge = second->rect.MaxX();
    EXPECT_GT(Count(*tail, { edge - 5, lines[1].y + 1, 4, lines[1].height - 2 }, Tinted), 0);
    EXPECT_EQ(Count(*tail, { edge + 1, lines[1].y + 1, 4, lines[1].height - 2 }, Tinted), 0);
    // Lines the page does not have draw nothing.
    Ref<GraphicsContext> none = Blank();
    // Both line numbers lie far beyond the page's last line; such calls must return without
    // drawing.
    view->drawSelectionForEntireLine(*none, 100000, kRangeFill);
    view->drawSelectionFromBeginningOfLine(UINT32_MAX, *three.doc.At(start1), *none, kRangeFill);
    EXPECT_EQ(Count(*none, { 0, 0, 612, 792 }, Tinted), 0);
}

TEST(PageSelection, TheContentSelectionIsDrawnOnScreenOnly)
{
    ThreePages three;
    // The range is set on the DocumentInfo and not passed in, so this goes through the view's
    // whole page drawing. It runs from the second glyph of the page to the thirtieth, and the
    // sample 20 to 30 points into the first line falls inside it.
    three.info->GetSelectionRange().SetStart(*three.doc.At(three.PageStart() + 1));
    three.info->GetSelectionRange().SetEnd(*three.doc.At(three.PageStart() + 30));
    Ref<CoreTextPageView> view = ViewOn(*three.page);
    Ref<GraphicsContext> context = Blank();
    view->drawPageInContext(*context);
    const GraphicsRect first = LineRects(*view).front();
    EXPECT_GT(Count(*context, { first.x + 20, first.y, 10, first.height }, Tinted), 0);
    EXPECT_EQ(context->GetStateDepth(), 0u);
}

TEST(PageMarks, MisspellingsAreDashedUnderTheWordAndThePickedOneFilled)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"a wrongg wordd here");
    doc.Add(section, u"second line");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    // In "a wrongg wordd here" the first word spans offsets 2 to 8 and the second 9 to 14, the end
    // being the offset after the last letter.
    Ref<DocumentRange> wrong = DocumentRange::Create(*doc.At(2), *doc.At(8));
    Ref<DocumentRange> word = DocumentRange::Create(*doc.At(9), *doc.At(14));
    page.addSpellingError(*wrong);
    page.addSpellingError(*word);
    // The second word is both in the list of errors and picked. Being picked replaces its dashes
    // instead of adding to them, as the counts below require.
    page.setSelectedSpellError(word->Clone());
    Ref<CoreTextPageView> view = ViewOn(page);
    Ref<GraphicsContext> context = Blank();
    view->drawSpellErrors(*context);
    const GraphicsRect line = LineRects(*view).front();
    // The paragraph begins at offset 0 of the document and fits on one line, so the same numbers
    // serve as glyph offsets and as string indexes into that line.
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(page).front();
    const TextLine& laid = *frame.textFrame()->lines().front();
    const double from = line.x + laid.offsetForStringIndex(2), to = line.x + laid.offsetForStringIndex(8);
    // One unit under the line's rectangle: runs of 4 red pixels 8 apart.
    const int row = static_cast<int>(std::floor(line.MaxY() + 1));
    // Notes each x where red begins after a gap. At least three starts are needed to measure two
    // distances, and one pixel of slack covers starts rounded to whole columns.
    std::vector<int> starts;
    bool was = false;
    for (int x = static_cast<int>(from); x < static_cast<int>(to); ++x) {
        const bool red = Red(ColourAt(*context, x, row)) || Red(ColourAt(*context, x, row - 1));
        if (red && !was)
            starts.push_back(x);
        was = red;
    }
    ASSERT_GE(starts.size(), 3u);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 8, 1);
    // The picked one is filled, with no dashes.
    const double left = line.x + laid.offsetForStringIndex(9), right = line.x + laid.offsetForStringIndex(14);
    // The fill is sought inside the word's rectangle. The strip of four rows around the line's
    // bottom must hold no red there, and the last count checks that nothing is drawn further down
    // the page.
    EXPECT_GT(Count(*context, { left + 1, line.y + 1, right - left - 2, line.height - 2 }, Pink), 0);
    EXPECT_EQ(Count(*context, { left, line.MaxY() - 1, right - left, 4 }, Red), 0);
    EXPECT_EQ(Count(*context, { 0, line.MaxY() + 4, 612, 700 }, Red), 0);

    // Hostile: many marks, and zooms that make the dashes tiny or huge.
    for (int i = 0; i < 100000; ++i)
        page.addSpellingError(*wrong);
    for (const double zoom : { 1e-6, 1e6 }) {
        view->setScaleFactor(zoom);
        Ref<GraphicsContext> scaled = Blank();
        view->drawSpellErrors(*scaled);
        EXPECT_EQ(scaled->GetStateDepth(), 0u);
    }
}

// Makes a change record for the paragraph's first child, so the paragraph must already have a run;
// the cast is unchecked. The author is looked up or added by name, so two changes by one name
// share an author.
Ref<TrackChangeObject> Change(Document1& document, Paragraph1& paragraph, bool deletion, const char16_t* author)
{
    Ref<Quv_TrackChangeInfo> revision = Quv_TrackChangeInfo::Create();
    revision->SetAuthorIndex(document.GetOrAddAuthor(*String::Create(author)));
    auto* run = static_cast<ParagraphObject*>(paragraph.GetObjectEx(0));
    return TrackChangeObject::Create(&document, deletion, revision.get(), run);
}

TEST(PageMarks, InsertionsAreDottedAndOtherChangesBarredWithLeadersWhenMarkupIsOn)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, Words(3));
    Paragraph1& inserted = doc.Add(section, u"inserted words");
    doc.Add(section, Words(3));
    Paragraph1& removed = doc.Add(section, u"removed words");
    doc.Content().ClearCache();
    // The change records are made from the paragraphs' own runs, while their marks are drawn by
    // the page view that the scroll view loads. The paragraphs give frames 0 to 3, with the
    // insertion at 1 and the deletion at 3.
    Ref<CoreTextScrollView> scroll = DocumentScreens::pageView(*doc.document, { .frame = { 0, 0, 800, 600 } });
    CoreTextPageView& view = *scroll->loadPage(0);
    Ref<TrackChangeObject> insertion = Change(*doc.document, inserted, false, u"Ann");
    Ref<TrackChangeObject> deletion = Change(*doc.document, removed, true, u"Ann");
    for (const bool markup : { true, false }) {
        SCOPED_TRACE(markup ? "markup on" : "markup off");
        // The switch lays the shown pages out again: records come after.
        scroll->setShowTrackChangesMarkup(markup);
        // The page info is fetched anew in each round, because the switch has just laid the page
        // out again and records added in the round before cannot be relied on.
        CoreTextPageInfo& page = *view.pageInfo();
        page.findOrCreateTrackChangeInfo(*insertion, *scroll->documentInfo());
        page.findOrCreateTrackChangeInfo(*deletion, *scroll->documentInfo());
        ReviewColour strong {};
        // Both changes have the same author, so the colour of the first serves for the two.
        // Passing null leaves out the second colour, which is not needed here.
        page.trackChanges().front()->GetColors(&strong, nullptr);
        auto authorColour = [&](const GraphicsColor& c) {
            return std::abs(c.red - strong.red) < 0.1 && std::abs(c.green - strong.green) < 0.1
                && std::abs(c.blue - strong.blue) < 0.1;
        };
        const std::vector<ParagraphFrame*> frames = DocumentLayoutHelper::paragraphFramesOfPage(page);
        const GraphicsRect insertedLine = DocumentLayoutHelper::rectOfLineInFrame(*frames[1], 0);
        const GraphicsRect removedLine = DocumentLayoutHelper::rectOfLineInFrame(*frames[3], 0);
        Ref<GraphicsContext> context = Blank();
        view.drawTrackChangesMarkup(*context);
        EXPECT_EQ(context->GetStateDepth(), 0u);
        // Dotted in the author's colour under the inserted words: every
        // other pixel.
        const int under = Count(*context, { insertedLine.x, insertedLine.MaxY(), 60, 2 }, authorColour);
        // Sixty pixels dotted one on, one off give 30 in a single row or 60 over two. The bounds
        // take in both, and shut out a missing line as well as one solid over both rows.
        EXPECT_GE(under, 25);
        EXPECT_LE(under, 70);
        // Bars 25 points left of both paragraphs, as tall as their lines.
        for (const GraphicsRect& r : { insertedLine, removedLine })
            EXPECT_GE(Count(*context, { r.x - 26, r.y + 1, 2, r.height - 2 }, Dark), r.height - 3);
        // The deletion's leader runs to the paper's right edge.
        const int leader = Count(*context, { 560, removedLine.MaxY() - 1, 52, 3 }, authorColour);
        // The box runs from 560 to 612, inside the right margin that begins at 540, so body text
        // cannot be counted by mistake. The leader depends on the switch, while the dots and bars
        // checked above are drawn either way.
        if (markup)
            EXPECT_GT(leader, 10);
        else
            EXPECT_EQ(leader, 0);
        // Nothing under words outside a change.
        const GraphicsRect plain = DocumentLayoutHelper::rectOfLineInFrame(*frames[0], 0);
        // The first paragraph has no change, and the strip goes two rows below the line, where an
        // underline would be.
        EXPECT_EQ(Count(*context, { plain.x, plain.y, 200, plain.height + 2 }, authorColour), 0);
    }
}

// An endnote has a rule and text of its own under the body. Wrapping to the screen's width hides
// the text but keeps the rule.
TEST(PageMarks, NoteRulesFollowTheNotesAndWrappingShowsNoNoteText)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    Paragraph1& paragraph = doc.Add(section, u"word");
    FootEndNote* endnote = paragraph.NewFootEndNote(true);
    endnote->SetText_(*String::Create(u"the endnote text"));
    doc.AddRun(paragraph, u"after");
    // The run after the note is in place before the cache is cleared, so the offset handed over
    // belongs to the finished paragraph.
    doc.Content().ClearCache();
    doc.Content().AddedFootEndNoteAtLocation(endnote, endnote->GetGlyphOffset());
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    ASSERT_TRUE(page.footnotes().empty()) << "an endnote reference is no footnote";
    ASSERT_EQ(page.endnotes().size(), 1u);
    Ref<CoreTextPageView> view = ViewOn(page);
    const double rule = page.nextAvailableY() + 20;
    // On this paper the rule runs from 72 for 306 points to 378. The counts below look at 73 to
    // 377 for the rule and from 380 on for bare paper.
    const double left = page.leftMargin() * 72, half = page.paperWidth() * 72 / 2;
    for (const bool wrapped : { false, true }) {
        SCOPED_TRACE(wrapped ? "wrapped" : "paged");
        // Just the flag changes, with no new layout, so rule and note keep their places and any
        // difference comes from the drawing.
        info->wrapToScreenWidth = wrapped;
        Ref<GraphicsContext> context = Blank();
        view->drawPageInContext(*context);
        // The endnote rule, half the paper long from the left margin.
        EXPECT_GT(Count(*context, { left + 1, rule - 1, half - 2, 2 }, Dark), half - 4);
        EXPECT_EQ(Count(*context, { left + half + 2, rule - 1, 40, 2 }, Dark), 0);
        const GraphicsRect text = page.endnotes().front()->drawRect;
        // Begins two points under the rule so that the rule itself is not counted as text.
        const int ink = Count(*context, { text.x, rule + 2, text.width, text.height }, Dark);
        if (wrapped)
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 20);
    }
    info->wrapToScreenWidth = false;

    // Labels: the first note is 1 (i); numerals past their range are
    // written in digits.
    EXPECT_EQ(NoteLabel(*endnote), u"i");
    LaidDoc other;
    Paragraph1& body = other.Add(other.AddSection(), u"text");
    FootEndNote* footnote = body.NewFootEndNote(false);
    // This note is never laid out; its label has to come from the document alone. Footnotes are
    // numbered in digits, endnotes in small roman numerals.
    other.Content().ClearCache();
    EXPECT_EQ(NoteLabel(*footnote), u"1");
    // 4000 is four times m, the largest roman letter in use, and is still written as letters.
    // 300000 would take 300 of them, so digits are expected.
    endnote->SetNumber_(4000);
    EXPECT_EQ(NoteLabel(*endnote), u"mmmm");
    endnote->SetNumber_(300000);
    EXPECT_EQ(NoteLabel(*endnote), u"300000");
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

TEST(PageMarks, HostileRangesNotesAndNestingDrawSafely)
{
    // A change begun on the page before: its underline goes on here, its
    // bar stays with the line it starts on.
    LaidDoc doc;
    Section1& section = doc.AddSection();
    // Far more words than the 36 lines of a page can hold, so page 1 opens in the middle of this
    // paragraph and a change on its run begins a page earlier.
    Paragraph1& long_ = doc.Add(section, Words(1200));
    doc.Add(section, u"closing words");
    doc.Content().ClearCache();
    Ref<CoreTextScrollView> scroll = DocumentScreens::pageView(*doc.document, { .frame = { 0, 0, 800, 600 } });
    CoreTextPageView& second = *scroll->loadPage(1);
    CoreTextPageInfo& page = *second.pageInfo();
    ASSERT_GT(page.startOffset, 0u);
    Ref<Quv_TrackChangeInfo> revision = Quv_TrackChangeInfo::Create();
    revision->SetAuthorIndex(doc.document->GetOrAddAuthor(*String::Create(u"Ann")));
    Ref<TrackChangeObject> insertion = TrackChangeObject::Create(
        doc.document.get(), false, revision.get(), static_cast<ParagraphObject*>(long_.GetObjectEx(0)));
    page.findOrCreateTrackChangeInfo(*insertion, *scroll->documentInfo());
    Ref<GraphicsContext> context = Blank();
    second.drawTrackChangesMarkup(*context);
    EXPECT_EQ(context->GetStateDepth(), 0u);
    const ParagraphFrame& first = *DocumentLayoutHelper::paragraphFramesOfPage(page).front();
    const GraphicsRect line = DocumentLayoutHelper::rectOfLineInFrame(first, 0);
    // The author's colour is not looked up here: anything off white counts, and a dotted line
    // across 100 points gives well over 20 such pixels.
    EXPECT_GT(Count(*context, { line.x, line.MaxY(), 100, 2 }, [](const GraphicsColor& c) { return c.red < 0.9; }), 20);
    // The strip takes in the place 25 points left of the text where bars stand, over the full
    // height of the page.
    EXPECT_EQ(Count(*context, { line.x - 30, 0, 10, 792 }, Dark), 0) << "no bar on a later page";

    // A note whose text frame is gone draws nothing, nor its rule.
    LaidDoc noted;
    Paragraph1& body = noted.Add(noted.AddSection(), u"word");
    FootEndNote* note = body.NewFootEndNote(false);
    note->SetText_(*String::Create(u"a note"));
    noted.Content().ClearCache();
    noted.Content().AddedFootEndNoteAtLocation(note, note->GetGlyphOffset());
    Ref<DocumentInfo> info = noted.Layout();
    CoreTextPageInfo& notePage = *info->pageInfoForPage(0);
    ASSERT_EQ(notePage.footnotes().size(), 1u);
    // The rectangle is kept from the layout and the text frame dropped afterwards, so the page
    // still lists a note that has no lines to draw. The count starts 6 points higher to take in
    // the rule.
    const GraphicsRect area = notePage.footnotes().front()->drawRect;
    notePage.footnotes().front()->frame = nullptr;
    Ref<GraphicsContext> bare = Blank();
    ViewOn(notePage)->drawPageInContext(*bare);
    EXPECT_EQ(Count(*bare, { area.x, area.y - 6, area.width, area.height + 6 }, Dark), 0);

    // Tables nested a hundred deep, selected whole, and a range a million
    // glyphs long.
    LaidDoc nested;
    Section1& deep = nested.AddSection();
    Ref<Table1> outer = Table1::Create();
    Table1* table = outer.get();
    // Each turn puts a paragraph and then a new table into the current table's one cell, and goes
    // on inside that new table.
    for (int depth = 0; depth < 100; ++depth) {
        TableCell1* cell = table->NewRow_(testing::kEnd)->NewCell_(testing::kEnd);
        nested.Add(*cell, u"deep");
        Ref<Table1> inner = Table1::Create();
        Table1* next = inner.get();
        // The local reference ends with the turn, but the bare pointer is used in the next one, so
        // the cell must hold the inner table before then.
        cell->AddObject_(inner, testing::kEnd);
        table = next;
    }
    // The innermost table is still empty after the loop and gets its row, cell and text here.
    table->NewRow_(testing::kEnd)->NewCell_(testing::kEnd);
    nested.Add(*table->GetRow(0)->GetObjectEx(0), u"bottom");
    deep.AddObject_(outer, testing::kEnd);
    nested.Add(deep, u"after");
    Ref<DocumentInfo> deepInfo = nested.Layout();
    Ref<CoreTextPageView> view = ViewOn(*deepInfo->pageInfoForPage(0));
    Ref<GraphicsContext> all = Blank();
    view->drawSelectionForRange(
        *DocumentRange::Create(*nested.At(0), *nested.At(deepInfo->textLength())), *all, kRangeFill);
    Ref<DocumentPosition> far = nested.At(0);
    // Set before the move, so that the position can go a million glyphs on, past the end of this
    // short text.
    far->SetAllowOutsideDocument(true);
    far->Move(1000000);
    // Drawn over the first selection in the same context. Depth and length make exact pixels
    // unhelpful, so the checks ask just for some tint and for balanced states.
    view->drawSelectionForRange(*DocumentRange::Create(*nested.At(0), *far), *all, kMarkedText);
    EXPECT_GT(Count(*all, { 0, 0, 612, 792 }, Tinted), 100);
    EXPECT_EQ(all->GetStateDepth(), 0u);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// An inch-square floating rectangle anchored where the paragraph ends now,
// at (left, top) inches of the paper.
void AnchorSquare(Paragraph1& paragraph, double left, double top)
{
    // The anchor is appended after what the paragraph holds at the moment, so calls to this and to
    // AddRun, taken in turn, decide which text lies between two anchors.
    ObjectAnchor* anchor = paragraph.NewObjectAnchor();
    Ref<FloatingItem> item = FloatingItem::Create(anchor);
    FloatingItem::Placement p;
    p.horizontalAlignment = 6;
    p.verticalAlignment = 6;
    p.horizontalRelativeTo = 2;
    p.verticalRelativeTo = 2;
    p.left = left;
    p.top = top;
    p.width = 1;
    p.height = 1;
    // Without wrapping the square does not push the text aside, so the glyphs stay on their line
    // however the square is placed.
    p.wrapType = FloatingItem::kWrapNone;
    item->SetPlacement_(p);
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(item.get(), KSTR("rect"));
    // The shape's extent matches the inch by inch of the placement. The shape is then hung on the
    // item and the item on its anchor.
    shape->SetExtent_(0, 0, 1, 1);
    item->SetGraphic_(shape.get());
    anchor->SetFloatingItem_(item.get());
}

bool Blue(const GraphicsColor& c)
{
    return c.blue > 0.8 && c.red < 0.3 && c.green < 0.3;
}

// The two squares stand side by side, four inches down the paper and clear of the single line of
// text, so the outline of one cannot be taken for that of the other.
TEST(PageSelection, ObjectsAnchoredFromTheSelectionsStartUpToItsEndAreOutlined)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    Paragraph1& paragraph = doc.Add(section, u"one");
    AnchorSquare(paragraph, 1, 4);
    doc.AddRun(paragraph, u"two");
    AnchorSquare(paragraph, 4, 4);
    doc.AddRun(paragraph, u"three");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    ASSERT_EQ(page.floatingObjects().size(), 2u);
    const uint32_t first = page.floatingObjects()[0]->floatingItem()->GetObjectAnchor()->GetGlyphOffset();
    const uint32_t second = page.floatingObjects()[1]->floatingItem()->GetObjectAnchor()->GetGlyphOffset();
    // From the first anchor to the second: the first is outlined, the one
    // at the end is not.
    info->GetSelectionRange().SetStart(*doc.At(first));
    info->GetSelectionRange().SetEnd(*doc.At(second));
    Ref<CoreTextPageView> view = ViewOn(page);
    Ref<GraphicsContext> context = Blank();
    view->drawSelectionForContent(*context);
    const GraphicsRect a = page.floatingObjects()[0]->GetRect(page, false);
    const GraphicsRect b = page.floatingObjects()[1]->GetRect(page, false);
    // A strip four rows high along the square's top edge, where more blue pixels than the square
    // is wide must be found. The second square is searched with three points of margin, so that an
    // outline drawn just outside it would be noticed.
    EXPECT_GT(Count(*context, { a.x - 2, a.y - 2, a.width + 4, 4 }, Blue), a.width);
    EXPECT_EQ(Count(*context, { b.x - 3, b.y - 3, b.width + 6, b.height + 6 }, Blue), 0);
    EXPECT_EQ(context->GetStateDepth(), 0u);
}

} // namespace
} // namespace kelmo
