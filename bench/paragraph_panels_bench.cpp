// The paragraph style panel's pages, in one run:
// - each page's first draw (made, given a delegate, laid out and drawn in
//   the pad's 320 x 480 pane), against a grouped table of the same
//   sections and rows with plain cells (the floor);
// - a size step from the Style page's stepper on a 10,000-word selection
//   of a 500-page document: the edit, the page view's re-layout and a
//   redraw of the window, against the engine's SetTextStyle of the same
//   size over the same range alone (what kelmo edit's format runs);
// - the font page over every family of the app's font list, made and
//   drawn.

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Choosers/ParagraphLayoutView.h"
#include "App/Classes/UI/Choosers/ParagraphListView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kelmo {
namespace {

// Fixed answers, as a text view at a plain paragraph gives them.
class Answers final : public ParagraphLayoutViewDelegate {
public:
    // The setters do nothing, so drawing a page cannot change what the next page reads, and each
    // iteration draws the same content.
    void setFontIndex(int32_t) override { }
    void setFontSize(double) override { }
    void setTextColor(uint32_t) override { }
    void setTextBackgroundColor(uint32_t) override { }
    void performBold() override { }
    void performItalic() override { }
    void performUnderline() override { }
    uint32_t textColorFromInsertionPoint() override { return 0x000000FF; }
    uint32_t backgroundColorFromInsertionPoint() override { return 0xFFFFFF00; }
    int32_t fontIndexFromInsertionPoint() override { return 0; }
    int32_t boldFromInsertionPoint() override { return 0; }
    int32_t italicFromInsertionPoint() override { return 0; }
    int32_t underlineFromInsertionPoint() override { return 0; }
    int32_t fontSizeFromInsertionPoint() override { return 11; }
    void leftAlign() override { }
    void centerAlign() override { }
    void rightAlign() override { }
    void justifyAlign() override { }
    void topAlign() override { }
    void middleAlign() override { }
    void bottomAlign() override { }
    int32_t verticalAlignment() const override { return -1; }
    int32_t textAlignmentFromInsertionPoint() override { return 0; }
    void setLineSpacingMultiplier(double) override { }
    void setParagraphTopMargin(double) override { }
    void setParagraphBottomMargin(double) override { }
    void indentLeft() override { }
    void indentRight() override { }
    void bulletOrNumberWithToggle(bool, bool) override { }
    void clearBulleting() override { }
    double lineSpacingMultiplierFromInsertionPoint() override { return 1; }
    double paragraphTopMarginFromInsertionPoint() override { return 0; }
    double paragraphBottomMarginFromInsertionPoint() override { return 0; }
    uint32_t columnCountAtInsertionPoint() override { return 1; }
    void setColumnCountAtInsertionPoint(uint32_t) override { }
};

// A grouped table of plain cells: the sections and rows of a page, no
// row controls, headers or pictures.
class PlainTable final : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static Ref<PlainTable> Create(long sections, long rows)
    {
        // The table is its own data source and delegate. Both are set after adoptRef, once a
        // counted reference holds the object.
        Ref<PlainTable> table = adoptRef(new PlainTable(sections, rows));
        table->setDataSource(table.get());
        table->setTableDelegate(table.get());
        return table;
    }
    long numberOfSectionsInTableView(UITableView&) override { return m_sections; }
    long numberOfRowsInSection(UITableView&, long) override { return m_rows; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath path) override
    {
        // Null when no cell is free for reuse. The new cell carries the same "plain" identifier,
        // since a later dequeue looks cells up by it.
        RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier("plain");
        if (!cell)
            cell = UITableViewCell::Create(UITableViewCellStyle::kValue1, "plain");
        // Keeps the label to one digit: section 12 reads "Row 2". The rows of a section share
        // their text.
        cell->textLabel().setText(u"Row " + std::u16string(1, char16_t(u'0' + path.section % 10)));
        return cell;
    }

private:
    PlainTable(long sections, long rows)
        : UITableView({ 0, 0, 320, 480 }, UITableViewStyle::kGrouped),
          m_sections(sections),
          m_rows(rows)
    {
    }
    long m_sections, m_rows;
};

// Times the whole life of a page: making it, adding it to the window, the first render and its
// removal. The harness and its window are made once, outside the loop. Make has to return a new
// view per call; a view handed out twice would already be laid out and would no longer show the
// cost of a first draw.
template <class Make> void FirstDraw(benchmark::State& state, Make make)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    harness.window().setFrame({ 0, 0, 320, 480 });
    for (auto _ : state) {
        Ref<UIView> page = make();
        harness.window().addSubview(*page);
        RefPtr<GraphicsContext> picture = harness.render(1);
        benchmark::DoNotOptimize(picture->GetPixel(10, 10));
        // Taken out before the next round, so that a render has a single page in the window and
        // old pages do not pile up.
        page->removeFromSuperview();
    }
}

// Allocated once and never deleted. The pages receive its bare address, which therefore stays
// valid until the process ends.
Answers& TheAnswers()
{
    static Answers* answers = new Answers();
    return *answers;
}

void BM_StylePageFirstDraw(benchmark::State& state)
{
    FirstDraw(state, [] {
        Ref<ParagraphStyleView> page = ParagraphStyleView::initWithFrame({ 0, 0, 320, 480 });
        page->setViewDelegate(&TheAnswers());
        // Adds the alignment section, which brings the page to the five sections that the floor's
        // { 5, 1 } run draws.
        page->setShowAlignmentControls(true);
        return Ref<UIView>(page);
    });
}
BENCHMARK(BM_StylePageFirstDraw)->Unit(benchmark::kMillisecond);

void BM_ListPageFirstDraw(benchmark::State& state)
{
    FirstDraw(state, [] {
        Ref<ParagraphListView> page = ParagraphListView::initWithFrame({ 0, 0, 320, 480 });
        page->setViewDelegate(&TheAnswers());
        return Ref<UIView>(page);
    });
}
BENCHMARK(BM_ListPageFirstDraw)->Unit(benchmark::kMillisecond);

void BM_LayoutPageFirstDraw(benchmark::State& state)
{
    FirstDraw(state, [] {
        Ref<ParagraphLayoutView> page = ParagraphLayoutView::initWithFrame({ 0, 0, 320, 480 });
        page->setViewDelegate(&TheAnswers());
        page->setShowColumnCountSelector(true);
        return Ref<UIView>(page);
    });
}
BENCHMARK(BM_LayoutPageFirstDraw)->Unit(benchmark::kMillisecond);

// Five sections of one row (the Style page with its alignment section),
// and one of three (the List page): the pages' floors.
void BM_PlainTableFloor(benchmark::State& state)
{
    // The first argument is the number of sections, the second the rows in each: { 1, 3 } is one
    // section of three rows.
    const long sections = state.range(0), rows = state.range(1);
    FirstDraw(state, [sections, rows] { return Ref<UIView>(PlainTable::Create(sections, rows)); });
}
BENCHMARK(BM_PlainTableFloor)->Args({ 5, 1 })->Args({ 1, 3 })->Args({ 3, 1 })->Unit(benchmark::kMillisecond);

// 10,000 paragraphs of twelve words (about 500 pages); the first 10,000
// words selected.
struct LongDocument {
    // Declared first because the view is created with this harness's window as its parent, so the
    // harness has to exist before it and outlast it.
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<ServiceDocument> service;
    RefPtr<Document1> document;
    RefPtr<CoreTextScrollView> view;
    RefPtr<ParagraphStyleView> page;
    uint32_t selectionEnd = 0;

    LongDocument()
    {
        service = DocumentService::NewDocument(OfficeFileKind::DOCX);
        document = service ? service->GetWordDocument() : nullptr;
        std::u16string text;
        const std::u16string paragraph = u"The river ran past the stone garden window in evening light.\r";
        // The text is put together first and inserted with one call, so the document takes a
        // single edit of 610,000 characters instead of 10,000 small ones.
        for (int i = 0; i < 10000; ++i)
            text += paragraph;
        document->InsertText(*DocumentPosition::Create(document->GetDocumentContent(), 0), text);
        // The page view takes x from 0 to 448 and the panel from 448 to 768, so they stand side by
        // side and a render of the window draws both.
        view = DocumentScreens::pageView(*document, { .frame = { 0, 0, 448, 1024 }, .parent = &harness.window() });
        // Twelve words a paragraph: 834 paragraphs hold the first 10,000.
        selectionEnd = uint32_t(paragraph.size() * 834);
        view->documentInfo()->SetSelectionRange(
            *DocumentRange::Create(document->GetDocumentContent(), 0, int32_t(selectionEnd)));
        page = ParagraphStyleView::initWithFrame({ 448, 0, 320, 480 });
        // The page view is the panel's delegate, so a step in the panel goes to the view, which
        // holds the selection. The selection is set first, so it is in place by the time the panel
        // can ask about it.
        page->setViewDelegate(view.get());
        harness.window().addSubview(*page);
        // One render ahead of the benchmarks, so that the first draw of the view and the panel is
        // not charged to a size step.
        harness.render(1);
    }
};

// Made once and shared by the two size benchmarks, which both edit it: whichever runs second
// starts from the sizes the first one left. Like the answers above, it is never deleted.
LongDocument& Long()
{
    static LongDocument* made = new LongDocument();
    return *made;
}

void BM_SizeStepThroughThePanel(benchmark::State& state)
{
    LongDocument& d = Long();
    NumberUpDownView* size = d.page->fontSizeSelectorView();
    // Without a stepper the run is reported as an error and returns before the timed loop starts.
    if (!size) {
        state.SkipWithError("no size stepper");
        return;
    }
    // Steps go up and down in turn, so the size does not drift. The fixed four iterations make two
    // complete pairs, and an odd number would end the run one step up.
    bool up = true;
    for (auto _ : state) {
        if (up)
            size->increase();
        else
            size->decrease();
        up = !up;
        // Inside the timed loop on purpose: the redraw belongs to the cost of a step as the user
        // sees it.
        RefPtr<GraphicsContext> picture = d.harness.render(1);
        benchmark::DoNotOptimize(picture->GetPixel(10, 10));
    }
}
BENCHMARK(BM_SizeStepThroughThePanel)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_SizeEditEnginePeer(benchmark::State& state)
{
    LongDocument& d = Long();
    double points = 12;
    for (auto _ : state) {
        Ref<CharacterStyle> style = CharacterStyle::Create();
        // Flips the size and passes it on in one expression. Starting from 12, the four iterations
        // set 13, 12, 13, 12, so no iteration repeats the size set by the one before. The style
        // sets nothing but the size, and nothing is rendered here.
        style->SetFontSize(points = points == 12 ? 13 : 12);
        d.document->SetTextStyle(0, d.selectionEnd, *style, false);
    }
}
BENCHMARK(BM_SizeEditEnginePeer)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_FontPageEveryFamily(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    int64_t rows = 0;
    for (auto _ : state) {
        // A new chooser per iteration, so its selections start empty. Filling the list is part of
        // the measured time along with the drawing.
        Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
        for (const Ref<String>& family : GetStandardFontArray()) {
            const int32_t index = FontIndexOfDisplayName(family.get());
            // A family without an index in the app's font list gives a negative number and is left
            // out, so the "families" counter shows the rows listed, which can be fewer than the
            // names in the array.
            if (index >= 0)
                chooser->selections().push_back(SelectionObject::selectionObjectWithName(*family, index));
        }
        rows = int64_t(chooser->selections().size());
        chooser->view()->setFrame({ 0, 0, 320, 480 });
        harness.window().addSubview(*chooser->view());
        RefPtr<GraphicsContext> picture = harness.render(1);
        benchmark::DoNotOptimize(picture->GetPixel(10, 10));
        chooser->view()->removeFromSuperview();
    }
    state.counters["families"] = double(rows);
}
BENCHMARK(BM_FontPageEveryFamily)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo

// Defines main, which runs the benchmarks registered by all the sources linked into this program.
// No other source linked with it may define main as well.
BENCHMARK_MAIN();
