// Drawing laid-out pages: a tap's hit test on a dense page, a line move
// into a page not yet laid out, a dense page drawn through the page
// painter against the same text drawn straight by Pango and its glyph runs
// on raw Cairo in the same run, and a 200-page scroll through the scroll
// view's three recycled page views; pages whose paragraphs each hold a
// page-number field or a gradient-filled run against the same page with
// the number as text or the run in a solid colour.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Platform/Text/PangoSetup.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/Text/TextAttributes.h"
#include "Platform/Text/TextLine.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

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

// Letter pages of 9-point Liberation Serif paragraphs, each handed to
// each once written.
Ref<Document1> DenseDocument(int paragraphs, const std::function<void(Paragraph1&)>& each = {})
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
        if (each)
            each(*paragraph);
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

// The floor under both: the same paragraphs shaped by Pango once, outside
// the loop, and their glyph runs drawn straight with cairo_show_glyphs.
void BM_RawCairoGlyphsDensePage(benchmark::State& state)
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
    struct GlyphRun {
        cairo_scaled_font_t* font;
        std::vector<cairo_glyph_t> glyphs;
    };
    std::vector<GlyphRun> runs;
    size_t glyphCount = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::u16string text16 = Paragraph(static_cast<int>(i));
        const std::string text(text16.begin(), text16.end());
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do {
            PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
            if (!run)
                continue;
            PangoRectangle logical;
            pango_layout_iter_get_run_extents(iter, nullptr, &logical);
            const double baseline = frames[i]->rect.y + pango_layout_iter_get_baseline(iter) / double(PANGO_SCALE);
            GlyphRun out { cairo_scaled_font_reference(
                               pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font))),
                {} };
            int advance = logical.x;
            for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
                const PangoGlyphInfo& glyph = run->glyphs->glyphs[g];
                if (!(glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) && glyph.glyph != PANGO_GLYPH_EMPTY)
                    out.glyphs.push_back(
                        { glyph.glyph, frames[i]->rect.x + (advance + glyph.geometry.x_offset) / double(PANGO_SCALE),
                            baseline + glyph.geometry.y_offset / double(PANGO_SCALE) });
                advance += glyph.geometry.width;
            }
            glyphCount += out.glyphs.size();
            runs.push_back(std::move(out));
        } while (pango_layout_iter_next_run(iter));
        pango_layout_iter_free(iter);
    }
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const GlyphRun& run : runs) {
            cairo_set_scaled_font(cr, run.font);
            cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
        }
        cairo_surface_flush(surface);
    }
    state.counters["glyphs"] = static_cast<double>(glyphCount);
    for (GlyphRun& run : runs)
        cairo_scaled_font_destroy(run.font);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_RawCairoGlyphsDensePage)->Unit(benchmark::kMillisecond);

// The dense page with each paragraph ending in a page number: /0 the number as plain text, /1 a page-number field
// showing it.
void BM_PaintPageNumbers(benchmark::State& state)
{
    const bool fields = state.range(0) != 0;
    Ref<Document1> document = DenseDocument(40, [fields](Paragraph1& paragraph) {
        paragraph.NewTextRun(kEnd)->SetText_(*String::Create(u" page "));
        if (!fields) {
            paragraph.NewTextRun(kEnd)->SetText_(*String::Create(u"1"));
            return;
        }
        Ref<Quv_Field> field = Quv_Field::Create();
        field->SetInstructionsText_(*String::Create(u"PAGE"));
        field->SeparatorRead()->NewParagraphEx(kEnd, false)->NewTextRun(kEnd)->SetText_(*String::Create(u"1"));
        paragraph.AddObject_(field, kEnd);
    });
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 612, 792 }, 96.0 / 72);
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(&page);
    int64_t numbers = 0;
    for (ParagraphFrame* frame : DocumentLayoutHelper::paragraphFramesOfPage(page))
        for (const Ref<TextLine>& line : frame->textFrame()->lines())
            for (const Ref<GlyphRun>& run : line->glyphRuns())
                numbers += run->attribute(JubPageNumberAttributeName) != nullptr;
    state.counters["page_number_runs"] = static_cast<double>(numbers);
    for (auto _ : state) {
        context->Clear({ 1, 1, 1, 1 });
        view->drawPageInContext(*context);
    }
}
BENCHMARK(BM_PaintPageNumbers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One page number's string as the page view draws it over its field (shaped
// and drawn each time), on the screen-scale page.
void BM_DrawPageNumberString(benchmark::State& state)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 612, 792 }, 96.0 / 72);
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 9);
    for (auto _ : state)
        StringDrawing::DrawAtBaseline(*context, *font, u"12", { 300, 760 });
}
BENCHMARK(BM_DrawPageNumberString)->Unit(benchmark::kMicrosecond);

// The dense page with each paragraph's text filled left to right red to
// blue (/1, /2) or in solid black (/0), drawn at screen scale: /0 and /1
// draw again with the same page view, /2 with a new one each time (a first
// draw).
void BM_PaintGradientText(benchmark::State& state)
{
    const bool gradients = state.range(0) != 0, fresh = state.range(0) == 2;
    Ref<Document1> document = DenseDocument(40, [gradients](Paragraph1& paragraph) {
        auto* run = dynamic_cast<TextRun*>(paragraph.GetObjectEx(0));
        if (!gradients || !run)
            return;
        KelmoFillStyle* fill = run->GetOrCreateCharacterStyle()->GetOrCreateFillStyle();
        fill->SetFillType_(KelmoFillStyle::kFillGradient);
        KelmoGradient* gradient = fill->GetOrCreateGradient();
        gradient->SetGradientStyle_(0);
        gradient->SetAngle_(0);
        gradient->SetGradientColor_(0, 0xFF0000FF);
        gradient->SetGradientColor_(1, 0x0000FFFF);
    });
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 612, 792 }, 96.0 / 72);
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(&page);
    for (auto _ : state) {
        if (fresh) {
            view = CoreTextPageView::initWithScrollView(nullptr);
            view->setPageInfo(&page);
        }
        context->Clear({ 1, 1, 1, 1 });
        view->drawPageInContext(*context);
    }
}
BENCHMARK(BM_PaintGradientText)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A 200-page scroll: the scroll view over a document of 200 dense pages,
// moved a page at a time from the first to the last, each step updating
// the three recycled slots and drawing the page shown at screen scale.
// /0 lays the pages out on the way, as a first scroll does; /1 scrolls a
// document already laid out. ms_per_page is a step's mean (wall clock),
// slowest_step_ms the slowest; pages_laid_out counts the pages the view
// knows at the end (all of them only in /1).
void BM_Scroll200Pages(benchmark::State& state)
{
    const bool laidOut = state.range(0) != 0;
    // About 17 paragraphs a page.
    Ref<Document1> document = DenseDocument(3500);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 612, 792 }, 96.0 / 72);
    int64_t pages = 0;
    size_t mostViews = 0;
    double slowest = 0, total = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Ref<CoreTextScrollView> view = DocumentScreens::pageView(*document, { .frame = { 0, 0, 800, 600 } });
        if (laidOut)
            view->loadAllPages();
        state.ResumeTiming();
        for (int64_t index = 0; index < 200; ++index) {
            const auto start = std::chrono::steady_clock::now();
            view->setContentOffset({ 0, view->yFromPage(index) });
            view->setPage(index);
            view->updateVisiblePages();
            if (CoreTextPageView* shown = view->pageViewAt(1)) {
                context->Clear({ 1, 1, 1, 1 });
                shown->drawPageInContext(*context);
            }
            const double step
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, step);
            total += step;
            ++steps;
            mostViews = std::max(mostViews, view->GetContentWrapperView().subviews().size());
        }
        pages = view->pageCount();
    }
    state.counters["pages_laid_out"] = static_cast<double>(pages);
    state.counters["most_views"] = static_cast<double>(mostViews);
    state.counters["slowest_step_ms"] = slowest;
    state.counters["ms_per_page"] = steps ? total / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_Scroll200Pages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kelmo
