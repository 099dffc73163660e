// The page records: a caret placement (offset to page to point) at random
// offsets of a 500-page document, against pango_layout_index_to_pos on the
// same lines (the floor); the point search with find-closest on a dense
// page of nested tables; and a page's floating-object list taking 1,000
// items, kept in order by one insertion each, against re-sorting the list
// after every insertion.

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Text/PangoSetup.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <random>
#include <string>

namespace kelmo {
namespace {

constexpr uint32_t kEnd = BaseChildObject1::kAppend;
// An 11-inch page less two 1-inch margins leaves 9 inches, 648 points, and 648 / 18 is 36 lines.
// The number is not read back from the layout, so a change to the paper, the margins or the line
// spacing in LongDocument has to be matched here, or the document no longer ends at page kPages.
constexpr int kLinesPerPage = 36;
constexpr int kPages = 500;

// Six words per line, with a step of 5 through eight words, so no word repeats within a line, and
// the lines repeat after eight paragraphs. For index 1 the picks are 3, 0, 5, 2, 7, 4: "delta
// alpha stone gamma garden river". Plain ASCII on purpose: the callers convert between char and
// char16_t one unit at a time.
std::string LineText(int index)
{
    static const char* const kWords[] = { "alpha", "beta", "gamma", "delta", "river", "stone", "window", "garden" };
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += std::string(i ? " " : "") + kWords[(index * 3 + i * 5) % 8];
    return text;
}

// Letter pages of one-line paragraphs at an exact 18 points: 36 a page.
struct LongDocument {
    Ref<Document1> document = Document1::CreateEmpty();
    RefPtr<DocumentInfo> info;
    LongDocument()
    {
        Section1* section = document->GetDocumentContent()->NewSection_(kEnd);
        section->GetOrCreatePaperInfo()->SetWidth_(8.5);
        section->GetOrCreatePaperInfo()->SetHeight_(11);
        MarginInfo* margins = section->GetMarginInfoForWriting();
        margins->SetLeftMargin_(1), margins->SetRightMargin_(1), margins->SetTopMargin_(1),
            margins->SetBottomMargin_(1);
        for (int i = 0; i < kPages * kLinesPerPage; ++i) {
            Paragraph1* paragraph = section->NewParagraphEx(kEnd, true);
            paragraph->GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
            paragraph->GetOrCreateCharacterStyle()->SetFontSize(12);
            paragraph->GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingPointSize_(18, true);
            const std::string text = LineText(i);
            paragraph->NewTextRun(kEnd)->SetText_(*String::Create(std::u16string(text.begin(), text.end())));
        }
        document->GetDocumentContent()->ClearCache();
        info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
        // Asks for the last page while the document is being built, outside any timed loop.
        // Offsets indexes pageInfos() near its end without a bounds check, so it relies on this
        // call having come first.
        info->pageInfoForPage(kPages - 1);
    }
};

// Built on the first call and then kept, because the library may call a benchmark function several
// times while it settles on an iteration count, and 18,000 paragraphs would otherwise be laid out
// again each time. Three benchmarks share the one document, so none of them may edit it.
LongDocument& Shared()
{
    static LongDocument document;
    return document;
}

// Offsets on the last pages, where a placement walks past every page.
std::vector<uint32_t> Offsets(const LongDocument& d, size_t count)
{
    // Page indices start at 0, so kPages - 10 is index 490 and the offsets fall from the 491st
    // page onwards.
    const auto start = static_cast<uint32_t>(d.info->pageInfos()[kPages - 10]->startOffset);
    const uint32_t end = d.info->textLength();
    // The fixed seed gives the caret run and the Pango run the same 10,000 offsets in the same
    // order, which is what makes their times comparable.
    std::mt19937 random(11);
    // Both ends of this distribution are inclusive, so the upper bound is end - 1, the last offset
    // inside the text.
    std::uniform_int_distribution<uint32_t> pick(start, end - 1);
    std::vector<uint32_t> offsets(count);
    for (uint32_t& offset : offsets)
        offset = pick(random);
    return offsets;
}

void BM_CaretPlacementNearPage500(benchmark::State& state)
{
    LongDocument& d = Shared();
    const std::vector<uint32_t> offsets = Offsets(d, 10000);
    // One position is moved from offset to offset, so the loop does not pay for creating a
    // position per placement.
    Ref<DocumentPosition> position = DocumentPosition::Create(d.info->mainStory(), 0);
    size_t i = 0;
    for (auto _ : state) {
        position->MoveTo(offsets[i++ % offsets.size()]);
        CoreTextPageInfo* page = d.info->pageContainingDocumentPosition(position->GetGlyphOffset(), false);
        // A null page yields a default point, so an offset without a page does not stop the run.
        benchmark::DoNotOptimize(
            page ? DocumentLayoutHelper::pointFromDocumentPosition(*position, *page, true) : GraphicsPoint {});
    }
}
BENCHMARK(BM_CaretPlacementNearPage500)->Unit(benchmark::kMicrosecond);

// The floor: Pango's index-to-position on the same lines, one layout a line.
void BM_PangoIndexToPosSameLines(benchmark::State& state)
{
    LongDocument& d = Shared();
    const std::vector<uint32_t> offsets = Offsets(d, 10000);
    // Used as borrowed: the layouts and the font description are released at the end, the context
    // is not.
    PangoContext* context = PangoSetup::ThreadContext();
    PangoFontDescription* font = pango_font_description_from_string("Liberation Serif 12");
    std::vector<PangoLayout*> layouts;
    std::vector<int> indices;
    BaseChildObject1* story = d.info->mainStory();
    for (uint32_t offset : offsets) {
        Paragraph1* paragraph = story->GetParagraphAtOffset(offset);
        // With no paragraph at the offset, start and length are both 0, the text is empty and the
        // index below becomes 0.
        const uint32_t start = paragraph ? paragraph->GetGlyphOffset() : 0;
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font);
        const uint32_t length = paragraph ? paragraph->GetGlyphLength() : 0;
        const std::u16string units(story->GetTextInRange(start, start + length)->View());
        // Narrows each UTF-16 unit to one byte. That holds for the ASCII words of LineText, and it
        // is also why a document offset can serve as the byte index Pango expects; accented text
        // would break both.
        std::string text(units.begin(), units.end());
        if (!text.empty())
            text.pop_back(); // the mark
        // Pango keeps its own copy of the text, so the local string may go out of scope here.
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        layouts.push_back(layout);
        // The paragraph mark was dropped from the text, so an offset on the mark is clamped to the
        // end of the line. In a line of 35 characters the mark sits at 35, and min(35, 35) gives
        // the position after the last letter.
        indices.push_back(static_cast<int>(std::min<size_t>(offset - start, text.size())));
    }
    size_t i = 0;
    for (auto _ : state) {
        PangoRectangle rect;
        const size_t k = i++ % layouts.size();
        pango_layout_index_to_pos(layouts[k], indices[k], &rect);
        benchmark::DoNotOptimize(rect);
    }
    for (PangoLayout* layout : layouts)
        g_object_unref(layout);
    pango_font_description_free(font);
}
BENCHMARK(BM_PangoIndexToPosSameLines)->Unit(benchmark::kMicrosecond);

// A column of 30 tables, each 3 rows of 4 cells, each cell a nested table
// of 2 x 2 cells of two paragraph frames: 1,470 frames on one page.
Ref<ColumnInfo> DenseNestedColumn(BaseChildObject1* story)
{
    Ref<ColumnInfo> column = ColumnInfo::initWithParent(nullptr);
    column->rect = { 72, 72, 468, 648 };
    Ref<DocumentPosition> at = DocumentPosition::Create(story, 0);
    // The frames get no text frame and start and end at the same position, offset 0. They differ
    // in their rectangles alone, which is what a search by point needs.
    auto paragraph = [&](GraphicsRect rect) {
        Ref<ParagraphFrame> frame = ParagraphFrame::initWithCTFrame(nullptr, *at);
        frame->setEndPosition(*at);
        frame->rect = rect;
        return frame;
    };
    for (int t = 0; t < 30; ++t) {
        // 30 tables of 21.6 fill the column's 648 exactly: the last one starts at 72 + 29 * 21.6 =
        // 698.4 and ends at 720. Three rows of 7.2 fill a table, and four cells of 117 fill the
        // width of 468.
        const double top = 72 + t * 21.6;
        Ref<TableFrame> table = TableFrame::initWithTable(nullptr, *at);
        table->rect = { 72, top, 468, 21.6 };
        for (int r = 0; r < 3; ++r) {
            TableRowFrame* row = table->makeTableRowFrame(nullptr);
            row->rect = { 72, top + r * 7.2, 468, 7.2 };
            for (int c = 0; c < 4; ++c) {
                TableCellFrame* cell = row->makeTableCellFrame(nullptr);
                cell->containerFrameRect = { 72 + c * 117, top + r * 7.2, 117, 7.2 };
                Ref<TableFrame> inner = TableFrame::initWithTable(nullptr, *at);
                inner->rect = cell->containerFrameRect;
                for (int ir = 0; ir < 2; ++ir) {
                    TableRowFrame* innerRow = inner->makeTableRowFrame(nullptr);
                    for (int ic = 0; ic < 2; ++ic) {
                        TableCellFrame* innerCell = innerRow->makeTableCellFrame(nullptr);
                        // Halves the outer cell both ways. For the first table with r = 1, c = 2,
                        // ir = 1 and ic = 1, x is 72 + 234 + 58.5 = 364.5 and y is 72 + 7.2 + 3.6
                        // = 82.8. The two paragraph frames then sit at 82.8 and 84.6.
                        const GraphicsRect r2 { 72 + c * 117 + ic * 58.5, top + r * 7.2 + ir * 3.6, 58.5, 3.6 };
                        innerCell->containerFrameRect = r2;
                        // The frame is 30 wide in a cell of 58.5, so a point can land inside a
                        // cell and still miss its paragraphs, which makes the search look for the
                        // closest one.
                        innerCell->columnInfo()->addParagraphFrame(paragraph({ r2.x, r2.y, 30, 1.8 }));
                        innerCell->columnInfo()->addParagraphFrame(paragraph({ r2.x, r2.y + 1.8, 30, 1.8 }));
                    }
                }
                cell->columnInfo()->addTableFrame(inner);
            }
        }
        column->addTableFrame(table);
    }
    return column;
}

void BM_ParagraphFrameFromPointNestedTables(benchmark::State& state)
{
    LongDocument& d = Shared();
    Ref<ColumnInfo> column = DenseNestedColumn(d.info->mainStory());
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(0, 612), y(0, 792);
    // Points come from the whole 612 x 792 page, so some fall in the margins outside the column.
    // The braces evaluate x before y, which keeps the sequence the same from run to run. Drawing
    // the two numbers is part of the measured time.
    for (auto _ : state)
        benchmark::DoNotOptimize(CoreTextPageInfo::paragraphFrameFromPoint({ x(random), y(random) }, *column, true));
}
BENCHMARK(BM_ParagraphFrameFromPointNestedTables)->Unit(benchmark::kMicrosecond);

struct Items {
    Ref<Document1> document = Document1::CreateEmpty();
    std::vector<Ref<FloatingItem>> items;
    Items()
    {
        Section1* section = document->GetDocumentContent()->NewSection_(kEnd);
        Paragraph1* paragraph = section->NewParagraphEx(kEnd, true);
        std::mt19937 random(3);
        for (int i = 0; i < 1000; ++i) {
            ObjectAnchor* anchor = paragraph->NewObjectAnchor();
            Ref<FloatingItem> item = FloatingItem::Create(anchor);
            anchor->SetFloatingItem_(item.get());
            // Random orders from a fixed seed: the items arrive unsorted, so insertions land
            // throughout the list, and both list benchmarks see the same sequence.
            anchor->SetZOrder_(random());
            items.push_back(item);
        }
    }
};

void BM_FindOrCreateFloatingItemInfo1000(benchmark::State& state)
{
    Items made;
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*made.document, 72);
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    for (auto _ : state) {
        page.setNeedsLayout(false);
        for (const Ref<FloatingItem>& item : made.items)
            page.findOrCreateFloatingItemInfo(*item);
        benchmark::DoNotOptimize(page.floatingObjects().size());
    }
}
BENCHMARK(BM_FindOrCreateFloatingItemInfo1000)->Unit(benchmark::kMillisecond);

// The list re-sorted after every new record.
void BM_ResortAfterEveryInsert1000(benchmark::State& state)
{
    Items made;
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*made.document, 72);
    for (auto _ : state) {
        std::vector<Ref<FloatingItemInfo>> list;
        for (const Ref<FloatingItem>& item : made.items) {
            // A linear search before each insertion. The 1,000 items are distinct, so nothing is
            // ever found and a pass compares 0 + 1 + ... + 999 = 499,500 times, on top of the
            // sorting.
            bool found = false;
            for (const Ref<FloatingItemInfo>& each : list)
                found = found || each->floatingItem() == item.get();
            if (found)
                continue;
            list.push_back(FloatingItemInfo::initWithFloatingItem(*item, info.get()));
            // Header and footer items come first, then ascending z-order within each group. The
            // stable sort leaves items of equal order as they were inserted.
            std::stable_sort(
                list.begin(), list.end(), [](const Ref<FloatingItemInfo>& a, const Ref<FloatingItemInfo>& b) {
                    if (a->inHeaderOrFooter() != b->inHeaderOrFooter())
                        return a->inHeaderOrFooter();
                    return a->floatingItem()->GetZOrder() < b->floatingItem()->GetZOrder();
                });
        }
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_ResortAfterEveryInsert1000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
