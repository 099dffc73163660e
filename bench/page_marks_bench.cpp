// Marks over a laid-out page: a select-all of a dense two-column page with
// a 20-row table redrawn with the page's lines numbered once a pass against
// the walk from the page's first column for every line, and a page of
// 1,000 tracked changes drawn with and without its review markup, and the
// comments column beside that page laid out and scrolled against the page
// drawn without markup.

#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageView/TrackChangesView.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kelmo {
namespace {

// Builds documents in memory, lays them out at 72 points to the inch and times repeated work over
// page 0 of each. Small helpers make repeatable text and a letter-size section, and two fixtures
// combine them. The order is the same throughout: fill the tree, call ClearCache, lay out, set the
// view's switches, and only then enter the timed loop. Each benchmark builds its own document, so
// nothing carries over from one variant to the next. The argument read through state.range(0)
// picks the variant, and the counters show how much content it worked on.
constexpr uint32_t kEnd = BaseChildObject1::kAppend;

// The text depends only on the arguments, so each run lays out the same words. The step of 5
// shares no factor with 12, so any twelve words in a row differ before the cycle repeats. Words(1,
// 3) takes entries 7, 0 and 5 and gives "garden alpha stone"; a count of 0 gives an empty string.
std::u16string Words(int index, int count)
{
    static const char16_t* const kWords[] = { u"alpha", u"beta", u"gamma", u"delta", u"river", u"stone", u"window",
        u"garden", u"letter", u"number", u"paper", u"market" };
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += u' ';
        text += kWords[(index * 7 + i * 5) % 12];
    }
    return text;
}

// Font and size go on the paragraph's own character style, not on the run. The reference returned
// lets ReviewPage append further runs to the same paragraph.
Paragraph1& Add(DocumentObjectContainer1& container, const std::u16string& text)
{
    Paragraph1* paragraph = container.NewParagraphEx(kEnd, true);
    paragraph->GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
    paragraph->GetOrCreateCharacterStyle()->SetFontSize(8);
    paragraph->NewTextRun(kEnd)->SetText_(*String::Create(text));
    return *paragraph;
}

// Sizes are in inches: laid out at 72, 8.5 by 11 becomes 612 by 792, the size of the image
// contexts drawn into below. The 0.75 margins leave 504 points of text width for the columns to
// share.
Section1& LetterSection(Document1& document, int columns)
{
    Section1* section = document.GetDocumentContent()->NewSection_(kEnd);
    section->GetOrCreatePaperInfo()->SetWidth_(8.5);
    section->GetOrCreatePaperInfo()->SetHeight_(11);
    MarginInfo* margins = section->GetMarginInfoForWriting();
    margins->SetLeftMargin_(0.75), margins->SetRightMargin_(0.75), margins->SetTopMargin_(0.75),
        margins->SetBottomMargin_(0.75);
    section->SetColumnCount_(columns);
    return *section;
}

// Two columns of 8-point text with a 20-row, 3-cell table between.
Ref<Document1> DenseTwoColumnPage()
{
    Ref<Document1> document = Document1::CreateEmpty();
    Section1& section = LetterSection(*document, 2);
    for (int i = 0; i < 14; ++i)
        Add(section, Words(i, 50));
    Ref<Table1> table = Table1::Create();
    for (int r = 0; r < 20; ++r) {
        TableRow1* row = table->NewRow_(kEnd);
        for (int c = 0; c < 3; ++c)
            Add(*row->NewCell_(kEnd), Words(r * 3 + c, 3));
    }
    section.AddObject_(table, kEnd);
    for (int i = 0; i < 30; ++i)
        Add(section, Words(i + 20, 50));
    return document;
}

// The selection runs from offset 0 to the end of the main story, so it covers the whole page even
// where the story runs past it. The context is not cleared between passes, so the time is that of
// the overlays alone.
void BM_SelectAllRedraw(benchmark::State& state)
{
    Ref<Document1> document = DenseTwoColumnPage();
    document->GetDocumentContent()->ClearCache();
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    info->GetSelectionRange().SetStart(*DocumentPosition::Create(info->mainStory(), 0));
    info->GetSelectionRange().SetEnd(*DocumentPosition::Create(info->mainStory(), info->textLength()));
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(&page);
    view->setCachesLineNumbering(state.range(0) != 0);
    Ref<GraphicsContext> context = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
    for (auto _ : state)
        view->drawOverlaysForContent(*context);
    state.counters["lines"] = view->GetCountOfLinesOnPage();
    state.SetLabel(state.range(0) ? "numbered once a pass" : "walked per line");
}
BENCHMARK(BM_SelectAllRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A letter page of 50 paragraphs of twenty short runs, its first 1,000
// runs each one change (a third insertions, the rest deletions), laid out
// with the page's records made.
struct ReviewPage {
    // Declared first so that it is destroyed last: the layout and the changes below are both made
    // from this document.
    Ref<Document1> document = Document1::CreateEmpty();
    RefPtr<DocumentInfo> info;
    // Points into the layout held by info and is good only as long as that is.
    CoreTextPageInfo* page = nullptr;
    std::vector<Ref<TrackChangeObject>> changes;

    ReviewPage()
    {
        Section1& section = LetterSection(*document, 1);
        std::vector<Paragraph1*> paragraphs;
        for (int i = 0; i < 50; ++i) {
            Paragraph1& paragraph = Add(section, u"w");
            // Add has already made run 0, so these nineteen bring the paragraph to twenty, and
            // fifty paragraphs to 1,000 runs.
            for (int r = 1; r < 20; ++r)
                paragraph.NewTextRun(kEnd)->SetText_(*String::Create(u" " + Words(i + r, 1)));
            paragraphs.push_back(&paragraph);
        }
        document->GetDocumentContent()->ClearCache();
        info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
        page = info->pageInfoForPage(0);
        // Runs after layout because each record is made on a finished page. With twenty runs a
        // paragraph, r % 3 == 0 picks r = 0, 3, ... 18, seven of them, so 350 of the 1,000 changes
        // are insertions. Odd runs go to one author and even runs to the other, 500 each.
        for (Paragraph1* paragraph : paragraphs)
            for (uint32_t r = 0; r < paragraph->GetObjectCount() && changes.size() < 1000; ++r) {
                Ref<Quv_TrackChangeInfo> revision = Quv_TrackChangeInfo::Create();
                revision->SetAuthorIndex(document->GetOrAddAuthor(*String::Create(r % 2 ? u"Ann" : u"Bob")));
                changes.push_back(TrackChangeObject::Create(document.get(), r % 3 == 0, revision.get(),
                    static_cast<ParagraphObject*>(paragraph->GetObjectEx(r))));
                page->findOrCreateTrackChangeInfo(*changes.back(), *info);
            }
    }
};

void BM_PageWithTrackChanges(benchmark::State& state)
{
    ReviewPage review;
    CoreTextPageInfo& page = *review.page;
    // The records exist in both variants and only this switch differs, so the gap between the two
    // times is the cost of drawing the markup.
    review.info->shouldShowTrackChanges = state.range(0) != 0;
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(&page);
    Ref<GraphicsContext> context = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
    for (auto _ : state)
        view->drawPageInContext(*context);
    state.counters["changes"] = static_cast<double>(page.trackChanges().size());
    state.SetLabel(state.range(0) ? "with markup" : "without markup");
}
BENCHMARK(BM_PageWithTrackChanges)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The comments column beside the same page: /1 lays out every bubble
// (RecalculateTrackChanges: sorted by glyph offset, each measured); /2
// scrolls the column by one step and draws it again (every leader and
// bubble); /0 draws the page without markup, the floor.
void BM_CommentsColumn(benchmark::State& state)
{
    ReviewPage review;
    review.info->shouldShowTrackChanges = state.range(0) != 0;
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(review.page);
    view->setFrame({ 0, 0, 612, 792 });
    Ref<GraphicsContext> context = *GraphicsContext::CreateImageContext({ 612 * 2, 792 }, 1);
    // Stays null for /0; the code below tests it to tell the plain page from the column variants.
    TrackChangesViewContainer* panel = nullptr;
    if (state.range(0)) {
        view->SetShowCommentsPanel(true);
        view->repositionCommentsPanel();
        panel = view->commentsPanel();
        // As after the fade-in, which runs on a clock this program does not run.
        panel->trackChangesView()->setAlpha(1);
    }
    // Counted before the loop, so it is not timed. HasBubble can turn a change down, so this may
    // be lower than the number of changes.
    double bubbles = 0;
    if (panel)
        for (TrackChangeInfo* change : panel->trackChangesView()->SortedTrackChanges())
            bubbles += panel->trackChangesView()->HasBubble(*change) ? 1 : 0;
    double step = 0;
    for (auto _ : state) {
        if (!panel) {
            view->drawPageInContext(*context);
        } else if (state.range(0) == 1) {
            panel->RecalculateTrackChanges();
        } else {
            // Moves the offset on every pass, so no two passes in a row scroll to the same place.
            // It starts at 40, climbs to 2040 (2000 is not yet over the limit), then returns to 0.
            step = step > 2000 ? 0 : step + 40;
            panel->setContentOffset({ 0, step });
            // /3 matches neither test, so it times setContentOffset alone; taking it from /2 or /4
            // leaves the cost of the drawing.
            if (state.range(0) == 2)
                panel->renderIntoContext(context.get(), { 612, 792 });
            else if (state.range(0) == 4) {
                // drawRect is given a rectangle but no context, so the context is made current
                // around the call. The pop and the restore undo the push and the save in reverse
                // order, leaving the context unchanged for the next pass.
                context->SaveState();
                GraphicsContext::PushCurrent(*context);
                panel->trackChangesView()->drawRect(panel->bounds());
                GraphicsContext::PopCurrent();
                context->RestoreState();
            }
        }
    }
    state.counters["bubbles"] = bubbles;
    state.counters["column_height"] = panel ? panel->contentSize().height : 0;
    // Indexed by the argument, so a new Arg below needs a label here too, or the lookup runs past
    // the end of the array.
    static const char* const kLabels[] = { "page without markup", "RecalculateTrackChanges", "scroll and redraw",
        "scroll alone", "scroll and the bubbles' drawRect" };
    state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(BM_CommentsColumn)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
