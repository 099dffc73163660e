// The UI controls against Pango on raw Cairo, in one run:
// - 10,000 characters typed one at a time into a text field and into a
//   text view, each followed by a render of the control; the floor lays
//   out and draws the same growing text with Pango on a Cairo surface of
//   the control's size after each character (one line for the field,
//   wrapped for the view);
// - a 1 MB paste into a text view to its first render, against one Pango
//   layout of that text wrapped at the view's width;
// - one render of the controls gallery, against its shapes and texts
//   drawn straight with Cairo and Pango;
// - the fill chooser's 18-swatch strip drawn, against the same rounded
//   bands filled on raw Cairo;
// - 40 paragraph rectangles of a page painted with pattern shadings by the
//   shading helper the page painter calls, against the same rectangles
//   filled with each shading's blended colour;
// - the shape chooser built (48 engine objects, their preview frames and
//   text documents) and its first page drawn, against the same 12 objects
//   drawn through the canvas painter without frames; the memory of one
//   chooser (its examples' text documents counted);
// - the table chooser's six pages of previews drawn, against the same
//   rectangles filled and stroked on raw Cairo;
// - the brightness and contrast filter over a 4000 x 3000 picture (its
//   peer: bench/brightness_contrast_numpy_peer.py, numpy's k x p + o over
//   the same pixels);
// - the arrowhead grid drawn (the chooser frame over its eight example
//   line frames), against the eight lines and their heads drawn through
//   the graphics context without frames;
// - 1,000 width-slider steps of the border page on a shape of a 200-slide
//   deck, each the page's change (the line style, so the slide's part)
//   and a redraw of the slide view, against the 1,000 redraws alone;
// - the style page opened for a shape whose text has 1,000 paragraphs (six
//   examples, each copying the shape and its text document), against six
//   copies of the shape alone;
// - a style pick on a floating shape of a 500-page document, applied and
//   the page view redrawn, against the page view's redraw alone;
// - the stacking slider dragged over a slide's 200 shapes (200 reorders of
//   the model, the part and the frames), against 200 model reorders.

#include "tests/UI/controls_gallery/ControlsGallery.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/PageLayout/BackgroundShadingHelper.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Choosers/MenuToolbar.h"
#include "App/Classes/UI/Choosers/SearchBarView.h"
#include "App/Classes/UI/Loupe/NewMagnifierView.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UITextField.h"
#include "App/Classes/UI/Choosers/ArrowheadViewController.h"
#include "App/Classes/UI/Choosers/BorderChooserView.h"
#include "App/Classes/UI/Choosers/FillChooserView.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/UI/UISlider.h"
#include "App/Classes/UI/Choosers/ShapeChooserView.h"
#include "App/Classes/UI/Choosers/TableChooserView.h"
#include "App/Classes/UI/Frames/PathAction.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "Engine/Document/Styles/DocumentShading.h"

#include "Platform/Text/PangoSetup.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"
#include "App/Classes/UI/Choosers/ArrangeObjectChooserView.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"
#include "App/Classes/UI/Choosers/StyleChooserView.h"
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "App/Classes/Adaptors/QuvAdaptors.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <malloc.h>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Times controls inside a UITestHarness, beside floors that reach a similar picture or model
// change by a shorter path. Simple draws have their inputs built ahead of the loop; the typing,
// paste and style-page benchmarks create their views inside it. LineDeck, LongTextShape,
// StyledLongDocument and StackedSlide do their set-up in the constructor and leave a pointer null
// when a step fails, and the benchmarks that need that pointer test it before the loop and skip
// with a message. A control and its floor share a fixture or sizes, so a change to one usually has
// to be made to both.
constexpr int kTyped = 10000;
constexpr size_t kPasteBytes = 1 << 20;

// Words and spaces, so the view's text wraps as prose does.
std::string Prose(size_t bytes)
{
    static const char* kWords[] = { "the ", "quick ", "brown ", "fox ", "jumps ", "over ", "a ", "lazy ", "dog. " };
    std::string out;
    for (size_t i = 0; out.size() < bytes; ++i)
        out += kWords[i % 9];
    // The loop adds whole words and may overshoot, so the text is cut to the exact length:
    // Prose(12) builds "the quick brown " and keeps "the quick br". The words are ASCII, so a cut
    // cannot split a character and bytes equal characters, which the length checks and Pango's
    // byte counts below depend on.
    out.resize(bytes);
    return out;
}

// Works for a view type that offers Create, becomeFirstResponder, insertText, text and
// renderInContext. One iteration is the whole run of 10,000 characters, including the making of
// the harness and the view, which is why its users register a single iteration.
template <typename View> void TypeIntoAndRender(benchmark::State& state, GraphicsRect frame)
{
    const std::string text = Prose(kTyped);
    for (auto _ : state) {
        UITestHarness harness;
        Ref<View> view = View::Create(frame);
        harness.window().addSubview(view);
        view->becomeFirstResponder();
        RefPtr<GraphicsContext> target = GraphicsContext::CreateImageContext({ frame.width, frame.height }, 1);
        for (int i = 0; i < kTyped; ++i) {
            view->insertText(std::u16string(1, char16_t(text[size_t(i)])));
            // The display pass comes between the insertion and the render, so pending display work
            // is done before the picture is taken. Clearing to white keeps the frame before from
            // showing through, and the floor repaints its surface in the same way.
            UIApplication::runDisplayPass();
            target->Clear({ 1, 1, 1, 1 });
            view->renderInContext(*target);
        }
        benchmark::DoNotOptimize(target->GetPixel(0, 0));
        // Catches a view that drops or rejects input, for instance one that did not become first
        // responder. Without it, such a view would look fast.
        if (view->text().size() != size_t(kTyped))
            state.SkipWithError("the typed text did not arrive");
    }
    // kIsRate divides the total by the measured time: one iteration of 10,000 characters in 2 s is
    // shown as 5,000 a second.
    state.counters["chars/s"] = benchmark::Counter(double(kTyped) * state.iterations(), benchmark::Counter::kIsRate);
}

// Sets the growing prefix anew at each step, so Pango lays out 1 + 2 + ... + 10,000 = 50,005,000
// characters in one iteration. The cost therefore grows with the square of kTyped. The description
// and layout are reused across the steps, and the surface has the size of the control's frame.
void PangoGrowingText(benchmark::State& state, GraphicsRect frame, bool wrap)
{
    const std::string text = Prose(kTyped);
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(frame.width), int(frame.height));
        cairo_t* cr = cairo_create(surface);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans 17px");
        pango_layout_set_font_description(layout, description);
        // Without a width Pango keeps the text on one line, as the field does. With wrap it breaks
        // at the frame's width less 10, because the text starts at x = 5 and leaves the same on
        // the right: 355 gives 345. Pango takes the width in units of 1/PANGO_SCALE.
        if (wrap)
            pango_layout_set_width(layout, int((frame.width - 10) * PANGO_SCALE));
        // i is a length and not an index, so it runs from 1 up to and including kTyped.
        for (int i = 1; i <= kTyped; ++i) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            pango_layout_set_text(layout, text.data(), i);
            cairo_move_to(cr, 5, 8);
            pango_cairo_show_layout(cr, layout);
        }
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        pango_font_description_free(description);
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    state.counters["chars/s"] = benchmark::Counter(double(kTyped) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_FieldTyping(benchmark::State& state)
{
    TypeIntoAndRender<UITextField>(state, { 0, 0, 300, 31 });
}
BENCHMARK(BM_FieldTyping)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FieldTypingPangoFloor(benchmark::State& state)
{
    PangoGrowingText(state, { 0, 0, 300, 31 }, false);
}
BENCHMARK(BM_FieldTypingPangoFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TextViewTyping(benchmark::State& state)
{
    TypeIntoAndRender<UITextView>(state, { 0, 0, 355, 400 });
}
BENCHMARK(BM_TextViewTyping)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TextViewTypingPangoFloor(benchmark::State& state)
{
    PangoGrowingText(state, { 0, 0, 355, 400 }, true);
}
BENCHMARK(BM_TextViewTypingPangoFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TextViewPasteMegabyte(benchmark::State& state)
{
    // 2^20 - 16 = 1,048,560 bytes. The floor uses the same expression, so both lay out the same
    // text.
    const std::string text = Prose(kPasteBytes - 16);
    for (auto _ : state) {
        UITestHarness harness;
        Ref<UITextView> view = UITextView::Create({ 0, 0, 355, 400 });
        harness.window().addSubview(view);
        view->becomeFirstResponder();
        // Putting the text on the pasteboard belongs to the timed work, as do the paste action,
        // the display pass and the one render.
        UIPasteboard::generalPasteboard().setString(text);
        view->performAction("paste:", nullptr);
        RefPtr<GraphicsContext> target = GraphicsContext::CreateImageContext({ 355, 400 }, 1);
        UIApplication::runDisplayPass();
        view->renderInContext(*target);
        benchmark::DoNotOptimize(target->GetPixel(0, 0));
        // The length shows that the whole text arrived, and the line count that it was wrapped all
        // the way and not just for the visible part. 10,000 lines for 1,048,560 characters allow
        // an average of about 105 a line, so a much wider view or a smaller font would call for a
        // lower limit.
        if (view->text().size() != text.size() || view->lines().size() < 10000)
            state.SkipWithError("the paste did not arrive whole");
    }
    state.counters["MB/s"]
        = benchmark::Counter(double(kPasteBytes) / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextViewPasteMegabyte)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TextViewPastePangoFloor(benchmark::State& state)
{
    const std::string text = Prose(kPasteBytes - 16);
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 355, 400);
        cairo_t* cr = cairo_create(surface);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans 17px");
        pango_layout_set_font_description(layout, description);
        // 345 is the view's width of 355 less 5 on either side, as in PangoGrowingText.
        pango_layout_set_width(layout, 345 * PANGO_SCALE);
        pango_layout_set_text(layout, text.data(), int(text.size()));
        cairo_move_to(cr, 5, 8);
        pango_cairo_show_layout(cr, layout);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        pango_font_description_free(description);
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    state.counters["MB/s"]
        = benchmark::Counter(double(kPasteBytes) / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextViewPastePangoFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GalleryRender(benchmark::State& state)
{
    UITestHarness harness;
    auto gallery = ControlsGallery::Build(harness.window(), nullptr);
    // One render before the loop, so that work done on the first draw alone is not counted.
    harness.render(1);
    for (auto _ : state) {
        // Every control drawn again, as after a change of each.
        for (UIView* view : harness.window().subviews())
            view->setNeedsDisplay();
        RefPtr<GraphicsContext> image = harness.render(1);
        benchmark::DoNotOptimize(image->GetPixel(0, 0));
    }
}
BENCHMARK(BM_GalleryRender)->Unit(benchmark::kMillisecond);

// The gallery's shapes (about 60 rounded rects, discs and bars) and its 30
// short texts drawn straight with Cairo and Pango.
void BM_GalleryRawCairoFloor(benchmark::State& state)
{
    // Nineteen strings serve for the 30 texts: the loop below takes i % 19, so the first eleven
    // are drawn twice. The 19 there has to follow the length of this list.
    static const char* kTexts[] = { "System", "Highlighted", "Disabled", "Selected", "Custom", "i", "Day", "Week",
        "Month", "Wide", "Off", "Rest", "Placeholder", "h\xC3\xA9llo w\xC3\xB6rld \xE2\x82\xAC",
        "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2", "Clear me", "12", "34", "56" };
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 375, 667);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (int i = 0; i < 60; ++i) {
            // Six shapes a row, 60 points apart both ways. Shape 13 is in column 1 of row 2 and
            // starts at (70, 130); it is 40 wide and 25 high.
            const double x = 10 + (i % 6) * 60, y = 10 + (i / 6) * 60, r = 8;
            // Begins a sub-path without a current point. cairo_arc draws a line from the current
            // point to the start of its arc, which is what joins the four corners with straight
            // sides, and a leftover point would add an unwanted one.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + 40 - r, y + r, r, -M_PI / 2, 0);
            cairo_arc(cr, x + 40 - r, y + 25 - r, r, 0, M_PI / 2);
            cairo_arc(cr, x + r, y + 25 - r, r, M_PI / 2, M_PI);
            cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0, 0.48, 1, 0.8);
            cairo_fill(cr);
        }
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans 15px");
        pango_layout_set_font_description(layout, description);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int i = 0; i < 30; ++i) {
            const char* text = kTexts[i % 19];
            pango_layout_set_text(layout, text, -1);
            cairo_move_to(cr, 10 + (i % 3) * 120, 10 + (i / 3) * 60);
            pango_cairo_show_layout(cr, layout);
        }
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        pango_font_description_free(description);
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}
BENCHMARK(BM_GalleryRawCairoFloor)->Unit(benchmark::kMillisecond);

// The strip of a 320 x 480 pane: 960 x 460 points, every swatch drawn.
void BM_FillStripDraw(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<PageableFillChooserView> chooser = PageableFillChooserView::init({ 0, 0, 320, 480 });
    harness.window().addSubview(*chooser);
    // The outer view is laid out first and the paged view after it, and the strip is fetched last.
    // The strip's bounds, used in the loop, come out of this layout.
    chooser->layoutIfNeeded();
    chooser->pagedView().layoutIfNeeded();
    FillChooserView& strip = chooser->pagedView().strip();
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(960, 460);
    for (auto _ : state) {
        // The strip's drawRect takes no context, so the image has to be made current around the
        // call. Push and pop must stay paired, or the stack would grow with each iteration.
        GraphicsContext::PushCurrent(*context);
        strip.drawRect(strip.bounds());
        GraphicsContext::PopCurrent();
        benchmark::DoNotOptimize(context->GetPixel(10, 10));
    }
}
BENCHMARK(BM_FillStripDraw)->Unit(benchmark::kMicrosecond);

// The same 66 bands (12 bars of four, six whole swatches) with their
// radius-12 ends, filled straight with Cairo.
void BM_FillStripRawCairoFloor(benchmark::State& state)
{
    const int cw = 97, ch = 215, sh = 51;
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 960, 460);
        cairo_t* cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        for (int n = 0; n < FillChooserView::kSwatchCount; ++n) {
            // Turns the swatch number into page, row and column, six to a page in two rows of
            // three. Swatch 10 is on page 1, row 1, column 1, so it starts at x = 320 + 7 + 104 =
            // 431 and y = 10 + 225 = 235.
            const int p = n / 6, k = n % 6, r = k / 3, c = k % 3;
            const double x = p * 320 + 7 + c * 104, y = 10 + r * 225;
            const FillChooserView::Swatch& s = FillChooserView::kSwatches[n];
            for (int band = 0; band < s.segments; ++band) {
                const double top = s.segments > 1 ? y + band * (sh + 3) : y;
                const double height = s.segments > 1 ? sh : ch;
                // Just the outer ends of a bar are rounded: the first band at its top and the last
                // at its bottom. A swatch of one band is first and last at once and gets both. A
                // zero radius reduces the arc to its corner point, so the same four calls also
                // draw square corners.
                const double rt = band == 0 ? 12 : 0, rb = band == s.segments - 1 ? 12 : 0;
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + cw - rt, top + rt, rt, -M_PI / 2, 0);
                cairo_arc(cr, x + cw - rb, top + height - rb, rb, 0, M_PI / 2);
                cairo_arc(cr, x + rb, top + height - rb, rb, M_PI / 2, M_PI);
                cairo_arc(cr, x + rt, top + rt, rt, M_PI, 3 * M_PI / 2);
                cairo_close_path(cr);
                // Four bands get 0, 1/3, 2/3 and 1 of the way from the start to the end colour,
                // and a single band takes the start colour. The divisor 3.0 fits bars of four;
                // another number of bands would not end on the end colour.
                const double t = s.segments > 1 ? band / 3.0 : 0;
                // Blends one channel of two colours packed with red in the top byte and alpha in
                // the lowest. The shift binds tighter than the mask, so one byte is taken out
                // first: 0x33 in the top byte is 51 / 255 = 0.2. A channel going from 0 to 255 is
                // 0.333 in band 1.
                auto mix = [&](int byte) {
                    const double a = (s.start >> (8 * byte) & 0xFF) / 255.0, b = (s.end >> (8 * byte) & 0xFF) / 255.0;
                    return a + (b - a) * t;
                };
                cairo_set_source_rgba(cr, mix(3), mix(2), mix(1), mix(0));
                cairo_fill(cr);
            }
        }
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}
BENCHMARK(BM_FillStripRawCairoFloor)->Unit(benchmark::kMicrosecond);

// The shape chooser made and laid out in a 320 x 480 pane, and its first
// page (the window) rendered once.
void BM_ShapeChooserBuildAndFirstPage(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    for (auto _ : state) {
        Ref<PageableShapeChooserView> chooser = PageableShapeChooserView::init({ 0, 0, 320, 480 });
        harness.window().addSubview(*chooser);
        chooser->layoutIfNeeded();
        chooser->shapeChooser().layoutIfNeeded();
        harness.advance(1);
        RefPtr<GraphicsContext> image = harness.render(1);
        benchmark::DoNotOptimize(image.get());
        // Takes the chooser off the window, so the next iteration renders its own chooser alone
        // and not over the earlier ones.
        chooser->removeFromSuperview();
    }
}
BENCHMARK(BM_ShapeChooserBuildAndFirstPage)->Unit(benchmark::kMillisecond);

// The first page's 12 objects (made once, outside the loop) drawn through
// the graphics context straight from their paths: each path filled and
// stroked in its cell, no frames, views or text.
void BM_ShapeChooserFirstPageCanvasFloor(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<ShapeChooserView> chooser = ShapeChooserView::initWithFrame({ 0, 0, 320, 460 });
    std::vector<KelmoGraphicObjectBase*> objects;
    for (size_t i = 0; i < 12; ++i)
        objects.push_back(DynamicCast<KelmoGraphicObjectBase>(chooser->examples()[i]->GetDorvelObjectBase()));
    for (auto _ : state) {
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(320, 480);
        for (size_t i = 0; i < objects.size(); ++i) {
            // Three cells a row, 100 apart across and 95 down. Cell 7 is column 1 of row 2, at
            // (120, 205), so its shape is drawn into the 68 x 68 square at (130, 215).
            const double x = 20 + double(i % 3) * 100, y = 15 + double(i / 3) * 95;
            const GraphicsRect rect { x + 10, y + 10, 68, 68 };
            MutableArray* paths = objects[i] ? objects[i]->GetPaths() : nullptr;
            // The null test is part of the loop condition, so an object without a path array is
            // passed over just like a null object.
            for (uint32_t p = 0; paths && p < paths->Count(); ++p) {
                KelmoPath* path = paths->At<KelmoPath>(p);
                if (!path)
                    continue;
                context->BeginPath();
                for (uint32_t k = 0; k < path->GetPathPointCount(); ++k) {
                    const KelmoPathPoint* point = path->GetPathPoint(k);
                    // Path points are fractions of the shape's box: with rect.x = 130 and a width
                    // of 68, x1 = 0.5 lands on 164. A cubic segment uses all three pairs of the
                    // point, while the move and line branches use the first pair alone.
                    const double px = rect.x + point->x1 * rect.width, py = rect.y + point->y1 * rect.height;
                    if (point->type == KelmoPathPoint::kMoveTo)
                        context->MoveTo(px, py);
                    else if (point->type == KelmoPathPoint::kCubicBezTo)
                        context->CurveTo(px, py, rect.x + point->x2 * rect.width, rect.y + point->y2 * rect.height,
                            rect.x + point->x3 * rect.width, rect.y + point->y3 * rect.height);
                    else if (point->type == KelmoPathPoint::kClose)
                        context->ClosePath();
                    else
                        context->LineTo(px, py);
                }
                context->SetFillColor({ 1, 0.5, 0, 1 });
                context->SetStrokeColor({ 0, 0, 0, 1 });
                context->SetLineWidth(1);
                context->FillAndStrokePath();
            }
        }
        benchmark::DoNotOptimize(context->GetPixel(60, 60));
    }
}
BENCHMARK(BM_ShapeChooserFirstPageCanvasFloor)->Unit(benchmark::kMillisecond);

// One chooser's memory: the heap the process holds after making it, less
// before (48 objects, frames and the examples' text documents).
void BM_ShapeChooserMemory(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    for (auto _ : state) {
        // The harness is already built when the first reading is taken, so its memory is not
        // charged to the chooser. The second reading has to come while the chooser is still held,
        // since the end of the iteration releases it.
        const size_t before = mallinfo2().uordblks;
        Ref<ShapeChooserView> chooser = ShapeChooserView::initWithFrame({ 0, 0, 320, 460 });
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes"] = double(after - before);
        benchmark::DoNotOptimize(chooser.get());
    }
}
BENCHMARK(BM_ShapeChooserMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The 24 previews (the six pages), each drawn at 130 x 86 into a backing of
// its own, as each preview view has.
void BM_TableChooserPages(benchmark::State& state)
{
    Ref<TableChooserView> chooser = TableChooserView::init();
    // These are plain pointers to the chooser's own preview views, valid as long as the chooser
    // above is held.
    const std::vector<ExampleTable*> previews = chooser->previews();
    for (auto _ : state) {
        for (size_t i = 0; i < previews.size(); ++i) {
            // A new image for each preview, so creating the backing counts 24 times in an
            // iteration. The raw Cairo floor creates its surfaces inside the loop too.
            RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(130, 86);
            ExampleTable::drawTable(*context, previews[i]->tableProperties(), { 0, 0, 130, 86 });
            benchmark::DoNotOptimize(context->GetPixel(10, 10));
        }
    }
}
BENCHMARK(BM_TableChooserPages)->Unit(benchmark::kMicrosecond);

// The same rows, columns and frames filled and stroked on raw Cairo, one
// surface a preview (no shadow: the floor blurs nothing).
void BM_TableChooserRawCairoFloor(benchmark::State& state)
{
    Ref<TableChooserView> chooser = TableChooserView::init();
    const std::vector<ExampleTable*> previews = chooser->previews();
    // Splits a colour packed as red, green, blue, alpha from the top byte down: 0x000080FF is a
    // blue of 128 / 255, about 0.5, fully opaque. The top byte needs no mask because the value is
    // unsigned.
    auto rgba = [](cairo_t* cr, uint32_t c) {
        cairo_set_source_rgba(
            cr, (c >> 24) / 255.0, (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    };
    for (auto _ : state) {
        for (size_t i = 0; i < previews.size(); ++i) {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 130, 86);
            cairo_t* cr = cairo_create(surface);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            const wp::TableProperties& t = previews[i]->tableProperties();
            // A margin of 4 on all sides of the 130 x 86 surface leaves 122 x 78.
            const double x = 4, y = 4, w = 122, h = 78;
            const int n = t.numberOfHeaderRows + t.numberOfNormalRows + t.numberOfFooterRows;
            const int cols = t.numberOfHeaderColumns + t.numberOfNormalColumns;
            // Row and column sizes are cut down to whole points, so lines fall on whole
            // coordinates. Five rows give 78 / 5 = 15.6, cut to 15: the fills end after 75 points
            // and the last 3 stay unfilled inside the frame.
            const int rh = int(h / n), cw = int(w / cols);
            for (int r = 0; r < n; ++r) {
                rgba(cr, r < t.numberOfHeaderRows ? t.headerRowColor : t.rowColor);
                cairo_rectangle(cr, x, y + r * rh, w, rh);
                cairo_fill(cr);
            }
            rgba(cr, t.lineColor);
            // Starts at 1 because the frame drawn afterwards covers the top edge. All the inner
            // lines are collected in one path and stroked once, as they share a colour.
            for (int r = 1; r < n; ++r) {
                cairo_move_to(cr, x, y + r * rh);
                cairo_line_to(cr, x + w, y + r * rh);
            }
            for (int c = 0; c < cols; ++c) {
                cairo_move_to(cr, x + c * cw, y);
                cairo_line_to(cr, x + c * cw, y + h - 1);
            }
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_rectangle(cr, x, y, w - 1, h);
            cairo_stroke(cr);
            benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    }
}
BENCHMARK(BM_TableChooserRawCairoFloor)->Unit(benchmark::kMicrosecond);

// A page's 40 paragraphs, 468 x 14 points each, every pattern kind in turn.
std::vector<Ref<DocumentShading>> PageShadings()
{
    std::vector<Ref<DocumentShading>> shadings;
    for (int i = 0; i < 40; ++i) {
        // i from 0 to 36 gives types 1 to 37, and the last three start again at 1, 2 and 3. Types
        // 5 and 30 are replaced by 17, so that type turns up three times: at i = 4, 16 and 29.
        int type = 1 + i % 37;
        if (type == 5 || type == 30)
            type = 17;
        shadings.push_back(DocumentShading::Create(0x000080FF, 0xFFFF00FF, false, false, type));
    }
    return shadings;
}

void BM_ShadedPageParagraphs(benchmark::State& state)
{
    const std::vector<Ref<DocumentShading>> shadings = PageShadings();
    RefPtr<GraphicsContext> page = GraphicsContext::CreateImage(612, 792);
    for (auto _ : state) {
        // The rectangles start 16 points apart and are 14 high, leaving a gap of 2. The last
        // starts at 72 + 39 * 16 = 696 and ends at 710, inside the 792-point page. The floor
        // repeats the same rectangles.
        for (size_t i = 0; i < shadings.size(); ++i)
            BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(
                shadings[i].get(), { 72, 72 + 16.0 * double(i), 468, 14 }, *page);
        benchmark::DoNotOptimize(page->GetPixel(100, 100));
    }
}
BENCHMARK(BM_ShadedPageParagraphs)->Unit(benchmark::kMicrosecond);

void BM_ShadedPageBlendedFloor(benchmark::State& state)
{
    const std::vector<Ref<DocumentShading>> shadings = PageShadings();
    RefPtr<GraphicsContext> page = GraphicsContext::CreateImage(612, 792);
    // The blended colours are worked out before the loop, so the floor times plain fills. A
    // shading that yields no colour falls back to a default GraphicsColor, which keeps the list at
    // 40 entries.
    std::vector<GraphicsColor> blends;
    for (const Ref<DocumentShading>& shading : shadings)
        blends.push_back(BackgroundShadingHelper::colorOfShading(shading.get()).value_or(GraphicsColor {}));
    for (auto _ : state) {
        for (size_t i = 0; i < blends.size(); ++i) {
            page->SetFillColor(blends[i]);
            page->FillRect({ 72, 72 + 16.0 * double(i), 468, 14 });
        }
        benchmark::DoNotOptimize(page->GetPixel(100, 100));
    }
}
BENCHMARK(BM_ShadedPageBlendedFloor)->Unit(benchmark::kMicrosecond);

// 4000 x 3000 pixels of a ramp, contrast 0.3 and brightness -0.2; the
// numpy peer times the same formula over the same pixels.
void BM_BrightnessContrast12MP(benchmark::State& state)
{
    FilterPixels pixels { 4000, 3000, {} };
    pixels.rgba.resize(size_t(4000) * 3000 * 4);
    // Fills 48,000,000 bytes with the low byte of i * 7 and sets each fourth byte, the alpha, to
    // 255. Index 40 holds 280 & 0xFF = 24. The pattern is fixed, so runs can be compared with each
    // other.
    for (size_t i = 0; i < pixels.rgba.size(); ++i)
        pixels.rgba[i] = uint8_t(i % 4 == 3 ? 255 : (i * 7) & 0xFF);
    // Registration has to come before Create, which looks the filter up by name.
    RegisterPictureFilters();
    RefPtr<ImageFilter> filter = ImageFilterRegistry::Create(kOfficeBrightnessContrastFilterName);
    filter->SetValue("inputContrast", 0.3);
    filter->SetValue("inputBrightness", -0.2);
    for (auto _ : state) {
        // Apply is given the pixels by reference, so each run starts from a fresh copy and not
        // from the result of the last one. Copying the 48 MB is inside the timed loop.
        FilterPixels copy = pixels;
        benchmark::DoNotOptimize(filter->Apply(copy));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.rgba.size()));
}
BENCHMARK(BM_BrightnessContrast12MP)->Unit(benchmark::kMillisecond);

// ---- The command bar's pop-up ----

struct MenuBench {
    UITestHarness harness;
    RefPtr<VorlanToolbar> bar;
    RefPtr<MenuItem> style;
    MenuBench()
    {
        const GraphicsRect screen = harness.window().bounds();
        bar = VorlanToolbar::initWithFrame({ 0, screen.height - 44, screen.width, 44 });
        harness.window().addSubview(*bar);
        bar->setViewRect({ 0, 0, screen.width, screen.height - 44 });
        style = MenuItem::itemWithImageNamed(
            "menu_style.png", std::nullopt, UIBarButtonItem::Style::kPlain, nullptr, nullptr);
        // Makes a labelled sub-item whose handler does nothing, so opening the menu is the sole
        // work measured.
        auto sub = [](const char* image, const char16_t* label) {
            return MenuItem::itemWithImageNamed(
                image, std::u16string(label), UIBarButtonItem::Style::kPlain, nullptr, [](UIBarButtonItem&) {});
        };
        bar->startMenuDefinition();
        // The sub-items are attached to style first, and style itself is put on the bar after
        // that. Both calls have to fall between startMenuDefinition and endMenuDefinition.
        bar->addMenuItems({ sub("menu_bold.png", u"Bold"), sub("menu_italic.png", u"Italic"),
                              sub("menu_underline.png", u"Underline") },
            style.get());
        bar->addMenuItems(UIBarButtonItemList { Ref<UIBarButtonItem>(*style) });
        bar->endMenuDefinition();
        harness.advance(0.1);
    }
};

void BM_MenuPopupOpen(benchmark::State& state)
{
    MenuBench m;
    for (auto _ : state) {
        m.bar->showSubMenuForItem(*m.style);
        // The opening's last frame: the pop-up at its full size.
        m.harness.advance(0.15);
        RefPtr<GraphicsContext> frame = m.harness.render(1);
        benchmark::DoNotOptimize(frame->GetPixel(0, 0));
        state.PauseTiming();
        // The pop-up is closed with the clock stopped, so that the next iteration opens it afresh.
        // Finding none open means showSubMenuForItem did nothing, and the run is marked as an
        // error.
        if (PopupMenuView* popup = m.bar->openPopup())
            popup->removeFromSuperview();
        else
            state.SkipWithError("no pop-up opened");
        m.harness.advance(0.05);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuPopupOpen)->Unit(benchmark::kMicrosecond);

void BM_MenuPopupRawCairoFloor(benchmark::State& state)
{
    MenuBench m;
    const GraphicsRect screen = m.harness.window().bounds();
    // The same three pictures, decoded once, as the bar's are.
    std::vector<cairo_surface_t*> pictures;
    for (const char* name : { "menu_bold.png", "menu_italic.png", "menu_underline.png" }) {
        RefPtr<UIImage> image = imageNamed(name);
        // A missing picture is stored as null, so that pictures[i] keeps belonging to labels[i].
        // The drawing loop then leaves the picture out and still draws the label.
        pictures.push_back(image ? image->GetCGImage().GetSurface() : nullptr);
    }
    const char* labels[] = { "Bold", "Italic", "Underline" };
    // One surface and layout for the run, as the window keeps its own.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(screen.width), int(screen.height));
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans 14px");
    pango_layout_set_font_description(layout, description);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_paint(cr);
        // The body over the bar: 130 high, a 9-point radius, the tab below.
        const double x = 1, y = screen.height - 44 - 140, w = 118, h = 130, r = 9;
        cairo_new_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
        // Leaves the rounded body on its lower edge to draw the tab. The body's bottom is at
        // screen.height - 54 and the tab goes down 54 more, so it ends exactly at the screen's
        // lower edge, over the bar. The arc after it returns to the top left corner.
        cairo_line_to(cr, x + 56, y + h);
        cairo_line_to(cr, x + 56, y + h + 54);
        cairo_line_to(cr, x + 1, y + h + 54);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Keeps the path after filling, so that the white outline can be stroked along the same
        // shape.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_stroke(cr);
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i]) {
                cairo_save(cr);
                cairo_translate(cr, x + 10, y + 5 + 40 * double(i) + 10);
                // Brings a picture of whatever pixel size to 20 x 20 points. The scale is undone
                // by cairo_restore before the label is drawn, or the text would be scaled as well.
                cairo_scale(cr, 20.0 / cairo_image_surface_get_width(pictures[i]),
                    20.0 / cairo_image_surface_get_height(pictures[i]));
                cairo_set_source_surface(cr, pictures[i], 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_set_source_rgb(cr, 1, 1, 1);
            pango_layout_set_text(layout, labels[i], -1);
            cairo_move_to(cr, x + 40, y + 5 + 40 * double(i) + 12);
            pango_cairo_show_layout(cr, layout);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    pango_font_description_free(description);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_MenuPopupRawCairoFloor)->Unit(benchmark::kMicrosecond);

// ---- The rectangular loupe over a 500-page document ----

struct LongDocument {
    // Declared first so that it is destroyed last, after the view that sits in its window and the
    // document that view shows.
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<Document1> document = Document1::CreateEmpty();
    RefPtr<CoreTextScrollView> view;
    LongDocument()
    {
        constexpr uint32_t kEnd = BaseChildObject1::kAppend;
        Section1* section = document->GetDocumentContent()->NewSection_(kEnd);
        section->GetOrCreatePaperInfo()->SetWidth_(8.5);
        section->GetOrCreatePaperInfo()->SetHeight_(11);
        MarginInfo* margins = section->GetMarginInfoForWriting();
        margins->SetLeftMargin_(1), margins->SetRightMargin_(1), margins->SetTopMargin_(1),
            margins->SetBottomMargin_(1);
        // About 45 one-line paragraphs a page.
        const Ref<String> line = String::Create(u"the quick brown fox jumps over a lazy dog, and on again");
        // 22,500 paragraphs, all sharing one string. They are built in the constructor, so the
        // cost falls before the timed loops of both benchmarks that use the struct.
        for (int i = 0; i < 500 * 45; ++i) {
            Paragraph1* paragraph = section->NewParagraphEx(kEnd, true);
            paragraph->GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
            paragraph->GetOrCreateCharacterStyle()->SetFontSize(11);
            paragraph->NewTextRun(kEnd)->SetText_(*line);
        }
        document->GetDocumentContent()->ClearCache();
        view = DocumentScreens::pageView(
            *document, { .frame = harness.window().bounds(), .parent = &harness.window(), .loadedPages = 2 });
        harness.advance(0.1);
    }
};

void BM_RectangularLoupe100Moves(benchmark::State& state)
{
    LongDocument d;
    Ref<NewMagnifierView> loupe = NewMagnifierView::initWithFrame({});
    // The loupe is given a plain pointer to the page view. The document struct is declared ahead
    // of the loupe and so outlives it.
    loupe->setViewref(d.view.get());
    loupe->setSelectionStyle(true);
    loupe->setLineHeight(14);
    d.harness.window().addSubview(*loupe);
    RefPtr<GraphicsContext> target = GraphicsContext::CreateImageContext({ 140, 80 }, 1);
    for (auto _ : state) {
        for (int move = 0; move < 100; ++move) {
            // Goes 3 points right and 2 down at each move, so no two renders magnify the same
            // spot. The last of the 100 is 297 right of and 198 below the first.
            loupe->setTouchPoint({ d.view->pageViewsOffset() + 100 + 3 * move, 120 + 2 * move });
            // As the page view asks at each move.
            loupe->setNeedsDisplay();
            target->Clear({ 1, 1, 1, 1 });
            loupe->renderInContext(*target);
        }
        benchmark::DoNotOptimize(target->GetPixel(70, 30));
    }
    // Reports the page count reached by the time the loop ends, or 0 when the view has no document
    // info. It shows on how long a document the figures were taken.
    state.counters["pages"] = double(d.view->documentInfo() ? d.view->documentInfo()->pageCount() : 0);
}
BENCHMARK(BM_RectangularLoupe100Moves)->Unit(benchmark::kMillisecond);

void BM_WindowRender140x60Floor(benchmark::State& state)
{
    LongDocument d;
    RefPtr<GraphicsContext> target = GraphicsContext::CreateImageContext({ 140, 60 }, 1);
    for (auto _ : state) {
        // The page view's own drawing of a 140 x 60 region: the window's
        // render clipped there.
        target->Clear({ 1, 1, 1, 1 });
        target->SaveState();
        // Brings the window point (offset + 30, 90) to the origin, so the 140 x 60 image shows the
        // region from there on. Its centre (70, 30) is the window point (offset + 100, 120), where
        // the loupe benchmark puts its first touch. The state is saved and restored around it, as
        // the shifts would otherwise add up over the iterations.
        target->TranslateCTM(-(d.view->pageViewsOffset() + 30), -90);
        d.harness.window().renderInContext(*target);
        target->RestoreState();
        benchmark::DoNotOptimize(target->GetPixel(70, 30));
    }
}
BENCHMARK(BM_WindowRender140x60Floor)->Unit(benchmark::kMillisecond);

// ---- 1,000 keystrokes into the find bar ----

constexpr int kSearchKeys = 1000;

void BM_SearchFieldKeystrokes(benchmark::State& state)
{
    const std::string text = Prose(kSearchKeys);
    int begins = 0;
    // Its value is not used: the variable's address is the key under which the observer is added
    // and removed. It therefore has to stay in scope until RemoveObserver. The callback holds
    // begins by reference, so the observer must also be gone before this function returns.
    const int observer = 0;
    NotificationCenter::Default().AddObserver(
        &observer, &SearchBarView::kBeginSearch(), nullptr, [&begins](const Notification&) { ++begins; });
    for (auto _ : state) {
        state.PauseTiming();
        UITestHarness harness;
        Ref<SearchBarView> bar = SearchBarView::initWithFrame(harness.window().bounds());
        harness.window().addSubview(*bar);
        bar->setSearchBarViewFrameWithinParentFrame(harness.window().bounds(), 0);
        bar->setFocus();
        // Set back after the bar has its focus and before the clock resumes, so that notifications
        // from the set-up are not counted with those from the keys.
        begins = 0;
        state.ResumeTiming();
        for (int i = 0; i < kSearchKeys; ++i)
            harness.typeText(std::string(1, text[size_t(i)]));
        state.PauseTiming();
        // Moves past the search delay with the clock stopped. The keys are typed without advancing
        // the harness between them, so a bar that restarts its delay at each key sends one
        // notification for all 1,000, and any other count is reported as an error.
        harness.advance(SearchBarView::kSearchDelay + 0.1);
        if (begins != 1)
            state.SkipWithError("not one begin-search after the keys");
        state.ResumeTiming();
    }
    NotificationCenter::Default().RemoveObserver(&observer);
    // kIsRate gives keys per second and kInvert turns that round into seconds per key, which the
    // library prints with a prefix such as u. 1,000 keys in 0.02 s come out as 0.00002, or 20u.
    state.counters["us/key"] = benchmark::Counter(
        double(kSearchKeys) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SearchFieldKeystrokes)->Unit(benchmark::kMillisecond);

void BM_LoneTextFieldKeystrokesFloor(benchmark::State& state)
{
    // The same text as the search bar gets, typed through the same harness call, so the difference
    // between the two figures is what the bar adds to a plain field.
    const std::string text = Prose(kSearchKeys);
    for (auto _ : state) {
        state.PauseTiming();
        UITestHarness harness;
        Ref<UITextField> field = UITextField::Create({ 20, 20, 600, 30 });
        harness.window().addSubview(*field);
        field->becomeFirstResponder();
        state.ResumeTiming();
        for (int i = 0; i < kSearchKeys; ++i)
            harness.typeText(std::string(1, text[size_t(i)]));
    }
    state.counters["us/key"] = benchmark::Counter(
        double(kSearchKeys) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoneTextFieldKeystrokesFloor)->Unit(benchmark::kMillisecond);

// ---- The line pages ----

// The grid in a window of its own size, drawn whole each time.
void BM_ArrowheadGridDraw(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    // A line with no parent object, given a style at either end before the grid receives it. The
    // grid is then laid out once outside the loop.
    Ref<KelmoLine> line = KelmoLine::Create(nullptr);
    line->SetStartArrowheadStyle(1);
    line->SetEndArrowheadStyle(3);
    Ref<UIArrowChooserView> grid = UIArrowChooserView::initWithFrame({ 0, 0, 300, 250 });
    grid->setLineObject(line.get());
    harness.window().addSubview(*grid);
    grid->layoutIfNeeded();
    for (auto _ : state) {
        // The child views are marked along with the grid, so that the example frames are drawn
        // again in each render and not just the view that holds them.
        grid->setNeedsDisplay();
        for (UIView* example : grid->subviews())
            example->setNeedsDisplay();
        RefPtr<GraphicsContext> image = harness.render(1);
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_ArrowheadGridDraw)->Unit(benchmark::kMicrosecond);

// The eight example lines, 6 wide, with their 6 x 6 heads (arrow, diamond,
// oval, stealth at one end), on a surface of the harness window's size.
void BM_ArrowheadGridCanvasFloor(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    const GraphicsRect window = harness.window().bounds();
    for (auto _ : state) {
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(int(window.width), int(window.height));
        context->Clear({ 1, 1, 1, 1 });
        context->SetFillColor({ 0, 0, 0, 1 });
        context->SetStrokeColor({ 0, 0, 0, 1 });
        context->SetLineWidth(6);
        for (int n = 0; n < 8; ++n) {
            // Even n is the left column and odd n the right, with rows 50 apart. For n = 5 the
            // cell starts at 160 and y is 50 * 3 + 25 = 175, so the line runs from 170 to 250.
            const double x0 = n % 2 ? 160 : 10, y = 50.0 * (n / 2 + 1) + 25;
            context->BeginPath();
            context->MoveTo(x0 + 10, y);
            context->LineTo(x0 + 90, y);
            context->StrokePath();
            // The head is at the left end in the left column and at the right end in the right
            // one, and back points from the tip into the line. For n = 0 the tip is at 20 and the
            // rear corners are at 26.
            const double tip = n % 2 ? x0 + 90 : x0 + 10, back = n % 2 ? -6 : 6;
            context->BeginPath();
            switch (n / 2) {
            // The first and the last row draw the same triangle. n / 2 runs from 0 to 3, so the
            // default branch is reached by row 2 alone and draws the oval.
            case 0:
            case 3:
                context->MoveTo(tip, y);
                context->LineTo(tip + back, y - 3);
                context->LineTo(tip + back, y + 3);
                context->ClosePath();
                context->FillPath();
                break;
            case 1:
                context->MoveTo(tip, y - 3);
                context->LineTo(tip + 3, y);
                context->LineTo(tip, y + 3);
                context->LineTo(tip - 3, y);
                context->ClosePath();
                context->FillPath();
                break;
            default:
                context->FillEllipse({ tip - 3, y - 3, 6, 6 });
                break;
            }
        }
        benchmark::DoNotOptimize(context->GetPixel(60, 75));
    }
}
BENCHMARK(BM_ArrowheadGridCanvasFloor)->Unit(benchmark::kMicrosecond);

constexpr int kWidthSteps = 1000;

// The corpus deck's slides cloned to 200, its first slide in a slide view,
// and the border page over the cloud shape's line.
struct LineDeck {
    LineDeck()
    {
        const char* shared = std::getenv("KELMO_SHARED_DIR");
        // The shared folder comes from the environment, and an unset or empty variable falls back
        // to a path relative to the working directory. If the deck does not open, the constructor
        // returns early with border still null, which the two width benchmarks test for.
        const std::string path
            = std::string(shared && *shared ? shared : "../shared") + "/corpus/poi/slideshow/shapes.pptx";
        DocumentService::OpenRequest request;
        opened = DocumentService::OpenFile(path, request).document;
        deck = opened ? opened->GetPresentation() : nullptr;
        if (!deck)
            return;
        // The number of original slides is taken before the loop, because the count grows with
        // each clone. With 3 originals the sources go 0, 1, 2, 0 and so on, and clones are not
        // cloned again. A clone that fails ends the loop with fewer than 200 slides.
        const uint32_t originals = deck->GetSlideCount();
        for (uint32_t i = 0; deck->GetSlideCount() < 200; ++i)
            if (!deck->CloneSlide(deck->FindSlideByIndex(i % originals), deck->GetSlideCount()))
                break;
        Slide* slide = deck->FindSlideByIndex(0);
        view = SingleSlideView::initWithFrame({ 0, 0, 800, 600 }, deck->GetSlideWidth());
        harness.window().addSubview(*view);
        view->setPage(slide);
        KelmoObjectGroup* objects = slide->GetObjects();
        // The third object of the slide is the one whose line is edited, so the slide needs more
        // than two objects. When it is missing or is not a graphic object, border stays null and
        // the benchmarks skip.
        auto* shape = objects && objects->GetSubObjectCount() > 2
            ? DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(2))
            : nullptr;
        if (!shape)
            return;
        border = BorderChooserView::initWithFrame({ 0, 0, 320, 480 });
        // The page edits the shape's own line style and not a copy made here, so a slider step
        // reaches the slide. It has to be set before reloadData and the layout, after which the
        // benchmark fetches the slider.
        border->SetLineStyle(shape->GetLineStyle());
        harness.window().addSubview(*border);
        border->reloadData();
        border->layoutIfNeeded();
        harness.render(1);
    }
    // Marks the frames inside the slide view and renders the window once. The slider benchmark and
    // its floor both call it, so the difference between them is the change of the line alone.
    void redraw()
    {
        for (UIView* frame : view->subviews())
            frame->setNeedsDisplay();
        RefPtr<GraphicsContext> image = harness.render(1);
        benchmark::DoNotOptimize(image.get());
    }
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<ServiceDocument> opened;
    // Borrowed from opened, which owns the document and is declared earlier, so it is released
    // after the views below.
    PresentationDocument* deck = nullptr;
    RefPtr<SingleSlideView> view;
    RefPtr<BorderChooserView> border;
};

void BM_WidthSliderStepsOnDeck(benchmark::State& state)
{
    LineDeck made;
    UISlider* slider = made.border ? made.border->thicknessSlider() : nullptr;
    if (!slider) {
        state.SkipWithError("no corpus deck or no slider");
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < kWidthSteps; ++i) {
            // Widths run from 1 to 25 and start again, so neighbouring steps differ, even from 25
            // back to 1. Repeating a value could let a step pass without a change.
            slider->setValue(1 + i % 25);
            // The handler is called directly with the slider, as no touch takes place here that
            // would trigger it.
            made.border->thicknessChanged(*slider);
            made.redraw();
        }
    state.counters["us/step"] = benchmark::Counter(
        double(kWidthSteps) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WidthSliderStepsOnDeck)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WidthSliderRedrawFloor(benchmark::State& state)
{
    LineDeck made;
    if (!made.border) {
        state.SkipWithError("no corpus deck");
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < kWidthSteps; ++i)
            made.redraw();
    state.counters["us/step"] = benchmark::Counter(
        double(kWidthSteps) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WidthSliderRedrawFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

// A rectangle whose text has 1,000 paragraphs, in a frame of its own.
struct LongTextShape {
    LongTextShape()
    {
        Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
        // Relies on a newly created embedded document having a section in its first slot: the
        // static_cast does not check it.
        auto* section = static_cast<Section1*>(text->GetDocumentContent()->GetChildSlot(0));
        for (int i = 0; i < 1000; ++i) {
            Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
            paragraph->AddObject_(
                TextRun::Create(u"the quick brown fox jumps over a lazy dog"), BaseChildObject1::kAppend);
        }
        text->GetDocumentContent()->ClearCache();
        // The text is complete before it goes into the shape: the holder receives the document,
        // the link is made next, and the shape gets its box of 200 x 150 points. The frame comes
        // last, so it is made for a shape that already has its text and size.
        RefPtr<KelmoDocumentObject> holder = shape->GetEmbeddedText(true);
        holder->SetEmbeddedDocument_(text.get());
        holder->LinkEmbeddedDocument();
        shape->SetPosition(10, 10);
        shape->SetEnd(210, 160);
        frame = FloatingItemContainerView::initWithFrame({ 0, 0, 800, 800 });
        frame->setTopLevelView(true);
        shapeFrame = frame->insertDorvelObject(shape.get());
    }
    // Initialised together with the other members, so it exists when the constructor's body asks
    // it for its embedded text.
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
    RefPtr<FloatingItemContainerView> frame;
    RefPtr<BaseOfficeDocumentFrameView> shapeFrame;
};

void BM_StylePageForLongText(benchmark::State& state)
{
    LongTextShape made;
    if (!made.shapeFrame) {
        state.SkipWithError("no frame for the shape");
        return;
    }
    UITestHarness harness;
    for (auto _ : state) {
        // A new chooser for each iteration, because the examples are what costs the time.
        // setShapeFrameView has to come before the layout, which then has a shape to make examples
        // of.
        Ref<StyleChooserView> chooser = StyleChooserView::initWithFrame({ 0, 0, 320, 480 });
        chooser->setShapeFrameView(made.shapeFrame.get());
        harness.window().addSubview(*chooser);
        chooser->setNeedsLayout();
        chooser->layoutIfNeeded();
        // Six examples with visible text are what the six-copy floor is compared with. A chooser
        // that made fewer, or showed them without text, would give a figure that cannot be set
        // beside it.
        if (chooser->examples().size() != 6 || !StyleChooserView::shownText(*chooser->examples()[0]))
            state.SkipWithError("the page made no six text examples");
        chooser->removeFromSuperview();
    }
}
BENCHMARK(BM_StylePageForLongText)->Unit(benchmark::kMillisecond);

void BM_StylePageSixCopiesFloor(benchmark::State& state)
{
    LongTextShape made;
    for (auto _ : state)
        for (int i = 0; i < 6; ++i) {
            RefPtr<KelmoObjectBase> copy = QuvAdaptors::newCloneInternal(*made.shape);
            benchmark::DoNotOptimize(copy.get());
        }
}
BENCHMARK(BM_StylePageSixCopiesFloor)->Unit(benchmark::kMillisecond);

// Our own writer's floating shapes on the first of 500 pages, in a page
// view, with the style panel bound to the rectangle.
struct StyledLongDocument {
    StyledLongDocument()
    {
        const char* source = std::getenv("KELMO_SOURCE_DIR");
        const std::string path
            = std::string(source && *source ? source : ".") + "/tests/App/Controls/data/line-shapes.docx";
        DocumentService::OpenRequest request;
        opened = DocumentService::OpenFile(path, request).document;
        document = opened ? opened->GetWordDocument() : nullptr;
        if (!document)
            return;
        // Takes the last section, so the 22,500 paragraphs follow the file's own content and the
        // floating shapes stay near the beginning. The cast expects the document's last child to
        // be a section.
        auto* section = static_cast<Section1*>(
            document->GetDocumentContent()->GetChildSlot(document->GetDocumentContent()->GetChildSlotCount() - 1));
        const Ref<String> line = String::Create(u"the quick brown fox jumps over a lazy dog, and on again");
        for (int i = 0; i < 500 * 45; ++i)
            section->NewParagraphEx(BaseChildObject1::kAppend, true)
                ->NewTextRun(BaseChildObject1::kAppend)
                ->SetText_(*line);
        document->GetDocumentContent()->ClearCache();
        view = DocumentScreens::pageView(
            *document, { .frame = harness.window().bounds(), .parent = &harness.window(), .loadedPages = 2 });
        harness.advance(0.1);
        ControlBench::Setup setup;
        setup.panel = "style";
        setup.window = &harness.window();
        setup.document = document;
        setup.view = view.get();
        setup.object = 1;
        // Captures this, so the struct must not be copied or moved while bench holds the callback.
        // It is called later through the view member, which is set before the bench is opened.
        setup.redraw = [this] { view->relayoutVisiblePages(true); };
        std::string error;
        bench = ControlBench::open(std::move(setup), &error);
        if (bench)
            bench->begin();
        harness.advance(0.5);
        // A failure at any step ends as a null style: no bench, a panel of another type, or a
        // panel without a style page. The benchmark therefore needs to test that one pointer, plus
        // the number of examples.
        auto* panel = bench ? DynamicCast<DorvelShapeStyleViewController>(bench->stylePanel()) : nullptr;
        style = panel ? panel->stylePage() : nullptr;
        if (style)
            style->layoutIfNeeded();
    }
    void render()
    {
        RefPtr<GraphicsContext> image = harness.render(1);
        benchmark::DoNotOptimize(image.get());
    }
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<ServiceDocument> opened;
    Document1* document = nullptr;
    RefPtr<CoreTextScrollView> view;
    // Declared after the harness, the document and the view it was given plain pointers to, so it
    // is destroyed before them.
    std::unique_ptr<ControlBench> bench;
    StyleChooserView* style = nullptr;
};

void BM_StylePickOn500Pages(benchmark::State& state)
{
    StyledLongDocument made;
    if (!made.style || made.style->examples().size() != 6) {
        state.SkipWithError("no style page (set KELMO_SOURCE_DIR to the source tree)");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        // Goes round the first four of the six examples, so two picks in a row apply different
        // styles. The 20 iterations use each of the four five times.
        made.style->frameViewWasSelected(made.style->examples()[size_t(k++ % 4)]);
        // The floor advances the harness by the same 0.5 before its render, so whatever runs in
        // that time weighs equally on both figures.
        made.harness.advance(0.5);
        made.render();
    }
}
BENCHMARK(BM_StylePickOn500Pages)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StylePickPageRedrawFloor(benchmark::State& state)
{
    StyledLongDocument made;
    if (!made.view) {
        state.SkipWithError("no page view (set KELMO_SOURCE_DIR to the source tree)");
        return;
    }
    for (auto _ : state) {
        // The layout is invalidated from the start before the relayout is asked for. In the other
        // order the invalidation would not take effect until the following iteration.
        if (DocumentInfo* info = made.view->documentInfo())
            info->invalidateLayoutFrom(0);
        made.view->relayoutVisiblePages(true);
        made.harness.advance(0.5);
        made.render();
    }
}
BENCHMARK(BM_StylePickPageRedrawFloor)->Unit(benchmark::kMillisecond)->Iterations(20);

constexpr uint32_t kSiblings = 200;

// The corpus deck's first slide grown to 200 shapes, the arrange page
// bound to its freeform.
struct StackedSlide {
    StackedSlide()
    {
        const char* shared = std::getenv("KELMO_SHARED_DIR");
        const std::string path
            = std::string(shared && *shared ? shared : "../shared") + "/corpus/poi/slideshow/shapes.pptx";
        DocumentService::OpenRequest request;
        opened = DocumentService::OpenFile(path, request).document;
        deck = opened ? opened->GetPresentation() : nullptr;
        slide = deck ? deck->FindSlideByIndex(0) : nullptr;
        if (!slide || !slide->GetObjects())
            return;
        // Adds rectangles until the slide has 200 objects, counting those already there. Forty go
        // in a row, shifted by 10, and rows are 40 apart: i = 45 passes 60, 50, 110 and 80. When
        // one cannot be made the constructor returns with shape and arrange null, and both
        // benchmarks skip.
        for (uint32_t i = 0; slide->GetObjects()->GetSubObjectCount() < kSiblings; ++i)
            if (!slide->NewRectangle(10 + i % 40 * 10, 10 + i / 40 * 40, 60 + i % 40 * 10, 40 + i / 40 * 40))
                return;
        // Must be the same index as setup.object below, so that the floor moves the shape the
        // slider moves. The pointer is kept because the index changes with the first reorder.
        shape = slide->GetObjects()->GetObjectAtIndex(2);
        ControlBench::Setup setup;
        setup.panel = "arrange";
        setup.window = &harness.window();
        setup.deck = deck;
        setup.slide = [this] { return slide; };
        setup.object = 2;
        std::string error;
        bench = ControlBench::open(std::move(setup), &error);
        if (bench)
            bench->begin();
        harness.advance(0.5);
        auto* panel = bench ? DynamicCast<DorvelShapeStyleViewController>(bench->stylePanel()) : nullptr;
        arrange = panel ? panel->arrangePage() : nullptr;
        // Asks the page for its first cell directly, ahead of the benchmark fetching the slider
        // from the page.
        if (arrange)
            arrange->cellForRowAtIndexPath(*arrange, { 0, 0 });
    }
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<ServiceDocument> opened;
    PresentationDocument* deck = nullptr;
    Slide* slide = nullptr;
    KelmoObjectBase* shape = nullptr;
    std::unique_ptr<ControlBench> bench;
    ArrangeObjectChooserView* arrange = nullptr;
};

void BM_StackingSliderOver200(benchmark::State& state)
{
    StackedSlide made;
    // 200 objects have positions 0 to 199, so a maximum of 199 shows that the page sees all of
    // them. A deck that was not grown, or that already had more objects, is skipped here.
    if (!made.arrange || made.arrange->slider()->maximumValue() != float(kSiblings - 1)) {
        state.SkipWithError("no arrange page over 200 shapes (KELMO_SHARED_DIR)");
        return;
    }
    UISlider& slider = *made.arrange->slider();
    // Sweeps alternate in direction: one goes from 0 to 199 and the next from 199 to 0. A sweep
    // thus begins where the last one ended, and the shape moves by one place at a time as under a
    // dragging finger, without a jump across the whole stack.
    bool up = true;
    for (auto _ : state) {
        for (uint32_t i = 0; i < kSiblings; ++i) {
            slider.setValue(float(up ? i : kSiblings - 1 - i));
            made.arrange->sliderChanged(slider);
        }
        up = !up;
    }
    state.counters["us/reorder"] = benchmark::Counter(
        double(kSiblings) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StackingSliderOver200)->Unit(benchmark::kMillisecond);

void BM_StackingModelReordersFloor(benchmark::State& state)
{
    StackedSlide made;
    if (!made.shape) {
        state.SkipWithError("no corpus deck (KELMO_SHARED_DIR)");
        return;
    }
    bool up = true;
    for (auto _ : state) {
        // The same positions in the same alternating order as the slider's run, set on the slide
        // without the arrange page's handler. Changing the sweep in one benchmark means changing
        // it in the other.
        for (uint32_t i = 0; i < kSiblings; ++i)
            made.slide->SetObjectZOrder(made.shape, up ? i : kSiblings - 1 - i);
        up = !up;
    }
    state.counters["us/reorder"] = benchmark::Counter(
        double(kSiblings) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StackingModelReordersFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
