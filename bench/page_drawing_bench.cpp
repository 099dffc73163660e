// Drawing laid-out pages: a tap's hit test on a dense page, a line move
// into a page not yet laid out, and a dense page drawn through the page
// painter against the same text drawn straight by Pango in the same run.

#include "App/Classes/CoreTextPageView.h"
#include "App/Classes/DocumentLayoutHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Text/PangoSetup.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <random>
#include <string>

namespace kelmo {
namespace {

constexpr uint32_t kEnd = BaseChildObject1::kAppend;

std::u16string Paragraph(int index)
{
    static const char16_t* const kWords[] = { u"alpha", u"beta", u"gamma", u"delta", u"river", u"stone", u"window",
        u"garden", u"letter", u"number", u"paper", u"market" };
    std::u16string text;
    for (int i = 0; i < 60; ++i) {
        if (i)
            text += u' ';
        text += kWords[(index * 7 + i * 5) % 12];
    }
    return text;
}

// Letter pages of 9-point Liberation Serif paragraphs, pages pages long.
Ref<Document1> DenseDocument(int paragraphs)
{
    Ref<Document1> document = Document1::CreateEmpty();
    Section1* section = document->GetDocumentContent()->NewSection_(kEnd);
    section->GetOrCreatePaperInfo()->SetWidth_(8.5);
    section->GetOrCreatePaperInfo()->SetHeight_(11);
    MarginInfo* margins = section->GetMarginInfoForWriting();
    margins->SetLeftMargin_(1), margins->SetRightMargin_(1), margins->SetTopMargin_(1), margins->SetBottomMargin_(1);
    for (int i = 0; i < paragraphs; ++i) {
        Paragraph1* paragraph = section->NewParagraphEx(kEnd, true);
        paragraph->GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
        paragraph->GetOrCreateCharacterStyle()->SetFontSize(9);
        paragraph->NewTextRun(kEnd)->SetText_(*String::Create(Paragraph(i)));
    }
    return document;
}

void BM_TapHitTest(benchmark::State& state)
{
    Ref<Document1> document = DenseDocument(40);
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(60, 560), y(60, 740);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DocumentLayoutHelper::documentOffsetFromPoint({ x(random), y(random) }, page, nullptr));
}
BENCHMARK(BM_TapHitTest);

void BM_LineMoveIntoUnlaidPage(benchmark::State& state)
{
    Ref<Document1> document = DenseDocument(80);
    for (auto _ : state) {
        state.PauseTiming();
        Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
        CoreTextPageInfo& first = *info->pageInfoForPage(0);
        const ParagraphFrame& last = *DocumentLayoutHelper::paragraphFramesOfPage(first).back();
        Ref<DocumentPosition> position = DocumentPosition::Create(document->GetDocumentContent(), 0);
        position->MoveTo(last.lines.back().start + 2);
        state.ResumeTiming();
        DocumentLayoutHelper::moveDocumentPositionByOneLine(*position, last.lines.back().x + 10, true, *info);
        benchmark::DoNotOptimize(position->GetGlyphOffset());
    }
}
BENCHMARK(BM_LineMoveIntoUnlaidPage)->Unit(benchmark::kMillisecond);

void BM_PaintDensePage(benchmark::State& state)
{
    Ref<Document1> document = DenseDocument(40);
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 612, 792 }, 96.0 / 72);
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(&page);
    for (auto _ : state) {
        context->Clear({ 1, 1, 1, 1 });
        view->drawPageInContext(*context);
    }
}
BENCHMARK(BM_PaintDensePage)->Unit(benchmark::kMillisecond);

// The same page's paragraphs laid out by Pango at the column width and
// drawn straight with pango_cairo_show_layout.
void BM_PangoShowLayoutDensePage(benchmark::State& state)
{
    Ref<Document1> document = DenseDocument(40);
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    const std::vector<ParagraphFrame*> frames = DocumentLayoutHelper::paragraphFramesOfPage(page);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 816, 1056);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 96.0 / 72, 96.0 / 72);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Serif 9");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, 468 * PANGO_SCALE);
    std::vector<std::string> texts;
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::u16string text = Paragraph(static_cast<int>(i));
        texts.emplace_back(text.begin(), text.end());
    }
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (size_t i = 0; i < frames.size(); ++i) {
            cairo_move_to(cr, frames[i]->rect.x, frames[i]->rect.y);
            pango_layout_set_text(layout, texts[i].data(), static_cast<int>(texts[i].size()));
            pango_cairo_show_layout(cr, layout);
        }
        cairo_surface_flush(surface);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_PangoShowLayoutDensePage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
