// Shape text: 200 text boxes laid out and drawn on one page against the same
// paragraphs in plain rich text views (the floor), a 50 x 20 table frame
// resized after one cell's text grows, and one shape's text edited and
// written back in a 500-shape page against the same edit of a lone shape.

#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/TableFrameView.h"
#include "App/Classes/PageView/UIRichTextView.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

constexpr int kBoxes = 200;

std::u16string Words(int index)
{
    static const char16_t* const kWords[] = { u"alpha", u"beta", u"gamma", u"delta", u"river", u"stone", u"window",
        u"garden", u"letter", u"number", u"paper", u"market" };
    std::u16string text;
    for (int i = 0; i < 12; ++i) {
        if (i)
            text += u' ';
        text += kWords[(index * 7 + i * 5) % 12];
    }
    return text;
}

Ref<FloatingItemContainerView> Container()
{
    RefPtr<FloatingItemContainerView> c = FloatingItemContainerView::initWithFrame({ 0, 0, 2000, 2000 });
    c->setTopLevelView(true);
    c->setScaleFactor(72);
    return c.releaseNonNull();
}

void BM_TextBoxesLaidOutAndDrawn(benchmark::State& state)
{
    RefPtr<GraphicsContext> canvas = GraphicsContext::CreateImage(2000, 2000);
    for (auto _ : state) {
        Ref<FloatingItemContainerView> container = Container();
        std::vector<Ref<DorvelRectangle>> boxes;
        for (int i = 0; i < kBoxes; ++i) {
            Ref<DorvelRectangle> box = DorvelRectangle::Create(nullptr, KSTR("rect"));
            const double x = 0.2 + (i % 10) * 2.5, y = 0.2 + (i / 10) * 1.3;
            box->SetExtent_(x, y, x + 2.2, y + 1.1);
            box->SetTextBox_(true);
            auto* frame = dynamic_cast<ShapeFrameView*>(container->insertDorvelObject(box.get()).get());
            frame->shapeTextView()->SetText(Words(i));
            boxes.push_back(std::move(box));
        }
        container->drawFramesInContext(*canvas);
        benchmark::DoNotOptimize(canvas->GetPixel(10, 10));
    }
}
BENCHMARK(BM_TextBoxesLaidOutAndDrawn)->Unit(benchmark::kMillisecond);

// The floor: the same paragraphs in plain rich text views of the boxes'
// width, laid out and their pages drawn.
void BM_PlainRichTextViews(benchmark::State& state)
{
    RefPtr<GraphicsContext> canvas = GraphicsContext::CreateImage(2000, 2000);
    for (auto _ : state) {
        std::vector<Ref<UIRichTextView>> views;
        for (int i = 0; i < kBoxes; ++i) {
            Ref<UIRichTextView> view = UIRichTextView::initWithFrame({ 0, 0, 2.2 * 72 - 14.4, 80 });
            view->SetText(Words(i));
            if (CoreTextPageView* page = view->pageView())
                page->drawPageInContext(*canvas);
            views.push_back(std::move(view));
        }
        benchmark::DoNotOptimize(canvas->GetPixel(10, 10));
    }
}
BENCHMARK(BM_PlainRichTextViews)->Unit(benchmark::kMillisecond);

void BM_TableResizedAfterOneCellGrows(benchmark::State& state)
{
    Ref<KelmoTable> table = KelmoTable::Create(nullptr);
    table->SetExtent_(0.1, 0.1, 20.1, 12.6);
    for (uint32_t i = 0; i < 50; ++i) {
        KelmoRow* row = table->AddRow();
        row->SetHeight_(0.25);
        for (uint32_t j = 0; j < 20; ++j)
            row->AddCell()->CreateRectangle()->SetExtent_(0.1 + j, 0.1 + 0.25 * i, 1.1 + j, 0.35 + 0.25 * i);
    }
    Ref<FloatingItemContainerView> container = Container();
    auto* frame = dynamic_cast<TableFrameView*>(container->insertDorvelObject(table.get()).get());
    auto* cell = dynamic_cast<ShapeFrameView*>(
        frame->documentFrameViewFromKelmoObject(table->GetRow(25)->GetCell(10)->GetRectangle()));
    int round = 0;
    for (auto _ : state) {
        // The text view's SetText types at the caret: the cell's whole text
        // is selected first, so it is replaced, not grown round by round.
        cell->shapeTextView()->selectAll();
        cell->shapeTextView()->SetText(round++ % 2 ? u"grown\nby\nlines" : u"x");
        frame->dynamicHeightResize();
    }
}
BENCHMARK(BM_TableResizedAfterOneCellGrows)->Unit(benchmark::kMillisecond);

// One shape edited among n: with n = 1 the edit alone, its floor.
void BM_OneShapeEditedAmong(benchmark::State& state)
{
    const int shapes = int(state.range(0));
    Ref<FloatingItemContainerView> container = Container();
    std::vector<Ref<DorvelRectangle>> boxes;
    ShapeFrameView* edited = nullptr;
    for (int i = 0; i < shapes; ++i) {
        Ref<DorvelRectangle> box = DorvelRectangle::Create(nullptr, KSTR("rect"));
        const double x = 0.1 + (i % 20) * 1.2, y = 0.1 + (i / 20) * 0.9;
        box->SetExtent_(x, y, x + 1.1, y + 0.8);
        box->SetTextBox_(true);
        auto* frame = dynamic_cast<ShapeFrameView*>(container->insertDorvelObject(box.get()).get());
        frame->shapeTextView()->SetText(Words(i));
        if (i == shapes / 2)
            edited = frame;
        boxes.push_back(std::move(box));
    }
    const std::u16string words = Words(shapes / 2);
    for (auto _ : state) {
        // Each round starts from the shape's twelve words (typing adds to
        // the text at the caret), untimed.
        state.PauseTiming();
        edited->shapeTextView()->selectAll();
        edited->shapeTextView()->SetText(words);
        state.ResumeTiming();
        edited->EditShapeText();
        edited->shapeTextView()->SetText(u"typed ");
        edited->shapeTextView()->resignFirstResponder();
    }
}
BENCHMARK(BM_OneShapeEditedAmong)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
