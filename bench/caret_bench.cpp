// The caret on a dense page: a touch move's point -> position and caret
// rectangle against pango_layout_xy_to_index on one line of the same
// text, font and width (the floor); one keystroke from insertText to the
// redrawn paragraph band against the engine's InsertText alone; one
// auto-scroll tick of a finger held at the bottom edge.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/PangoSetup.h"
#include "Platform/UI/UITestHarness.h"

#include <pango/pango.h>

#include <benchmark/benchmark.h>

#include <string>

namespace kelmo {
namespace {

// Measures caret placement, typing and edge scrolling in a document of 2,160 paragraphs. The four
// benchmarks that need a document each build their own DensePage before timing, so the edits of
// one don't reach another, while the Pango one lays out a single line by itself. Two of them are
// floors for two others: the Pango lookup for the touch move, and the engine's insertion for the
// keystroke. The gap within such a pair is what the view and layout code adds.
constexpr uint32_t kEnd = BaseChildObject1::kAppend;

std::u16string Line(int index)
{
    static const char16_t* const kWords[]
        = { u"alpha", u"beta", u"gamma", u"delta", u"river", u"stone", u"window", u"garden" };
    std::u16string text;
    for (int i = 0; i < 14; ++i)
        text += std::u16string(i ? u" " : u"") + kWords[(index * 3 + i * 5) % 8];
    return text;
}

// A dense page: 40 pages of one-line paragraphs of 10-point text at an
// exact 12 points, 54 lines a page, in a tablet window.
struct DensePage {
    // Member order matters: the view's parent is the harness's window and it shows the document,
    // so both are made before it and destroyed after it.
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<Document1> document = Document1::CreateEmpty();
    RefPtr<CoreTextScrollView> view;
    DensePage()
    {
        Section1* section = document->GetDocumentContent()->NewSection_(kEnd);
        section->GetOrCreatePaperInfo()->SetWidth_(8.5);
        section->GetOrCreatePaperInfo()->SetHeight_(11);
        MarginInfo* margins = section->GetMarginInfoForWriting();
        margins->SetLeftMargin_(1), margins->SetRightMargin_(1), margins->SetTopMargin_(1),
            margins->SetBottomMargin_(1);
        // 11 inches less two 1-inch margins leave 648 points, which is 54 lines of 12 points. The
        // text width is 6.5 inches, or 468 points, the width BM_PangoXyToIndexOnTheLine sets.
        for (int i = 0; i < 40 * 54; ++i) {
            Paragraph1* paragraph = section->NewParagraphEx(kEnd, true);
            paragraph->GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
            paragraph->GetOrCreateCharacterStyle()->SetFontSize(10);
            paragraph->GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingPointSize_(12, true);
            paragraph->NewTextRun(kEnd)->SetText_(*String::Create(Line(i)));
        }
        // Comes after the last text is set and before the view is built over the document.
        document->GetDocumentContent()->ClearCache();
        view = DocumentScreens::pageView(
            *document, { .frame = harness.window().bounds(), .parent = &harness.window(), .loadedPages = 2 });
        view->becomeFirstResponder();
    }
};

void BM_TouchMovePointToPositionAndCaretRect(benchmark::State& state)
{
    DensePage d;
    CursorController& caret = d.view->cursorController();
    DocumentInfo& info = *d.view->documentInfo();
    // Counts moves. Six points is half a line, so move 0 falls at y = 78, mid-way down the first
    // line, and move 53 at y = 714 on the last. Move 54 wraps to 86, on the second line. x runs
    // over 72..531, inside the text.
    int n = 0;
    for (auto _ : state) {
        // Across the page, line by line.
        const GraphicsPoint p { d.view->pageViewsOffset() + 72 + (n * 37) % 460, 72 + 6 + (n * 12) % 640 };
        ++n;
        RefPtr<UITextPosition> at = d.view->closestPositionToPoint(p);
        benchmark::DoNotOptimize(at.get());
        // The caret rectangle is asked for only when the position is a CoreTextPosition; a null or
        // another kind skips that half of the work.
        if (auto* position = dynamic_cast<CoreTextPosition*>(at.get()))
            benchmark::DoNotOptimize(caret.GetCursorRect(position->position()));
        benchmark::DoNotOptimize(info.pageCount());
    }
}
BENCHMARK(BM_TouchMovePointToPositionAndCaretRect)->Unit(benchmark::kMicrosecond);

void BM_PangoXyToIndexOnTheLine(benchmark::State& state)
{
    PangoLayout* layout = pango_layout_new(PangoSetup::ThreadContext());
    Ref<Font> font = Font::Create(String::Create(u"Liberation Serif").get(), 10, 0);
    PangoFontDescription* description = PangoSetup::CreateDescription(*font);
    pango_layout_set_font_description(layout, description);
    // Pango counts in 1/1024 of a unit, hence PANGO_SCALE here and on the coordinates below.
    pango_layout_set_width(layout, 468 * PANGO_SCALE);
    const std::u16string text = Line(0);
    // Narrows each UTF-16 unit to one byte, which holds because the words in Line are plain ASCII.
    const std::string utf8(text.begin(), text.end());
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    int n = 0;
    for (auto _ : state) {
        int index = 0, trailing = 0;
        // Sweeps x as the touch-move benchmark does, at half the height of a 12-point line. The
        // index is a byte offset, which pango_layout_index_to_pos takes as it is.
        pango_layout_xy_to_index(layout, ((n++ * 37) % 460) * PANGO_SCALE, 6 * PANGO_SCALE, &index, &trailing);
        PangoRectangle caret;
        pango_layout_index_to_pos(layout, index, &caret);
        benchmark::DoNotOptimize(caret);
    }
    pango_font_description_free(description);
    g_object_unref(layout);
}
BENCHMARK(BM_PangoXyToIndexOnTheLine)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeToRedrawnBand(benchmark::State& state)
{
    DensePage d;
    // Set once, before timing: each keystroke goes on from where the one before left the
    // selection. BM_EngineInsertTextAlone makes a new position at 200 in each pass instead.
    d.view->selectRange(*DocumentRange::Create(d.document->GetDocumentContent(), 200, 200));
    for (auto _ : state)
        d.view->insertText(u"x");
    // The part of the keystrokes that documentInfo counted in fastEdits: 450 of 500 would show as
    // 0.9.
    state.counters["fast_share"] = double(d.view->documentInfo()->fastEdits) / double(state.iterations());
}
// Each pass lengthens the text, so the count is fixed, here and for the engine alone, to make both
// documents grow by the same 500 characters.
BENCHMARK(BM_KeystrokeToRedrawnBand)->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_EngineInsertTextAlone(benchmark::State& state)
{
    DensePage d;
    for (auto _ : state) {
        Ref<DocumentPosition> at = DocumentPosition::Create(d.document->GetDocumentContent(), 200);
        d.document->InsertText(*at, u"x");
    }
}
BENCHMARK(BM_EngineInsertTextAlone)->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_AutoScrollTick(benchmark::State& state)
{
    DensePage d;
    const double H = d.view->frame().height;
    // The finger stays down through all the passes and is lifted after the loop.
    d.harness.touchDown(1, { 200, H - 20 });
    uint64_t scrolled = 0;
    int n = 0;
    for (auto _ : state) {
        // A finger 20 units above the bottom edge, down the first page.
        const double top = (n++ % 60) * 12.0;
        // Puts the offset back, so one tick's scroll doesn't add to the next. The tops run from 0
        // to 708 in 12-point steps and then start over.
        d.view->setContentOffset({ 0, top });
        // Converted after the offset is set, because the point is given in scrolled coordinates:
        // with top = 60 and H = 1000 it is y = 1040, still 20 above the bottom edge.
        d.view->setLastTouchedPoint(d.view->PixelPointToTextPoint({ 200, top + H - 20 }));
        d.view->checkForAutoScroll();
        // Adds 1 when the tick moved the view down, so a share of 1 means that no tick was idle.
        scrolled += d.view->contentOffset().y > top;
    }
    state.counters["scrolled_share"] = double(scrolled) / double(state.iterations());
    d.harness.touchUp(1, { 200, H - 20 });
}
BENCHMARK(BM_AutoScrollTick)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelmo
