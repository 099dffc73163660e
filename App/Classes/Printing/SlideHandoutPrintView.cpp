/*
 * Lays a deck's slides out two to a printed page and draws each into its place over a soft shadow.
 * The deck and the ratio are asked for through callbacks at each call, so page counts and drawing
 * follow the deck as it stands. drawPage takes the ratio from slideRatio, a place for each slide
 * from slideRectOnPage, and hands both to drawSlideInRect. Those last two are static and use no
 * state of the view.
 */
#include "App/Classes/Printing/SlideHandoutPrintView.h"

#include "App/Classes/Printing/SlidePrinting.h"

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIApplication.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

bool Drawable(double value)
{
    return std::isfinite(value) && value > 0;
}

} // namespace

Ref<SlideHandoutPrintView> SlideHandoutPrintView::Create(DeckSource deck, RatioSource ratio)
{
    return adoptRef(new SlideHandoutPrintView(std::move(deck), std::move(ratio)));
}

SlideHandoutPrintView::SlideHandoutPrintView(DeckSource deck, RatioSource ratio)
    : UIView(GraphicsRect {}),
      m_deck(std::move(deck)),
      m_ratio(std::move(ratio))
{
}

SlideHandoutPrintView::~SlideHandoutPrintView() = default;

void SlideHandoutPrintView::detach()
{
    // With both sources gone the view stays usable: it counts 0 pages, and drawPage returns before
    // drawing.
    m_deck = nullptr;
    m_ratio = nullptr;
}

void SlideHandoutPrintView::SetPageHeight(double height)
{
    // Capped before the cast, since converting a double beyond int32_t's range is undefined; NaN,
    // infinity and heights not above 0 are kept as 0.
    _printPageHeight = std::isfinite(height) && height > 0 ? int32_t(std::min(height, double(INT32_MAX))) : 0;
}

void SlideHandoutPrintView::prepareForPrintRendering(GraphicsRect)
{
    // Overwrites any other count set on this public field before rendering.
    _slidesPerPrintedPage = 2;
    m_printing = true;
}

void SlideHandoutPrintView::finishPrintRendering()
{
    m_printing = false;
}

int64_t SlideHandoutPrintView::numberOfPrintPages()
{
    PresentationDocument* deck = m_deck ? m_deck() : nullptr;
    if (!deck || _slidesPerPrintedPage < 1)
        return 0;
    const int64_t slides = deck->GetSlideCount();
    // Rounds up: 5 slides at 2 a page give 2 + 1 = 3 pages.
    return slides / _slidesPerPrintedPage + (slides % _slidesPerPrintedPage ? 1 : 0);
}

double SlideHandoutPrintView::slideRatio() const
{
    if (m_ratio) {
        const double ratio = m_ratio();
        if (Drawable(ratio))
            return ratio;
    }
    PresentationDocument* deck = m_deck ? m_deck() : nullptr;
    if (!deck)
        return 4.0 / 3.0;
    const GraphicsSize points = SlidePoints(*deck);
    // SlidePoints answers only finite sides above 0, so this cannot divide by zero.
    return points.width / points.height;
}

GraphicsRect SlideHandoutPrintView::slideRectOnPage(GraphicsRect rect, double ratio, int32_t i, int32_t perPage)
{
    if (!Drawable(rect.width) || !Drawable(rect.height) || !std::isfinite(rect.x) || !std::isfinite(rect.y)
        || !Drawable(ratio) || perPage < 1 || i < 0 || i >= perPage)
        return {};
    const double m = rect.height * kMarginShare;
    // On a 540 by 720 page, m is 14.4 and h is (720 - 43.2) / 2 = 338.4. At 4:3, w is 451.2,
    // within the 511.2 allowed, and slide 1 starts at y 367.2. At 16:9, w would be 601.6, so it
    // becomes 511.2 and h about 287.6, leaving the spare height at the bottom.
    double h = (rect.height - (perPage + 1) * m) / perPage;
    double w = h * ratio;
    // A slide wider than the page would be cut at its sides: it is made
    // smaller, keeping its place from the top.
    if (w > rect.width - 2 * m) {
        w = rect.width - 2 * m;
        h = w / ratio;
    }
    if (!Drawable(w) || !Drawable(h))
        return {};
    return { rect.x + (rect.width - w) / 2, rect.y + m + i * (h + m), w, h };
}

void SlideHandoutPrintView::drawSlideInRect(Slide& slide, double ratio, GraphicsRect rect, GraphicsContext& context)
{
    if (!Drawable(rect.width) || !Drawable(rect.height) || !Drawable(ratio))
        return;
    PresentationDocument* deck = slide.GetDocument();
    const double width = deck ? SlidePoints(*deck).width : 720;
    const double height = width / ratio;
    UIApplication::OffscreenDrawingScope offscreen;
    const SlideLayoutPolicy policy;
    // A light view of the slide alone, one view unit a point, as the
    // slide show and kelmo convert draw it.
    RefPtr<SingleSlideView> view = DocumentScreens::slideView(&slide, { 0, 0, width, height }, width / 72, false);
    if (!view)
        return;
    context.SaveState();
    // The blur is worked over the clip: only the band it can reach.
    const double reach = 3 * kShadowBlur;
    context.ClipToRect({ rect.x - reach, rect.y - reach, rect.width + 2 * reach, rect.height + 2 * reach });
    context.SetShadow({ 0, 0 }, kShadowBlur, { 0, 0, 0, 1.0 / 3 });
    context.SetFillColor({ 1, 1, 1, 1 });
    context.FillRect(rect);
    // Drops the shadow and the wider clip, so the slide's own drawing casts no shadow and is cut
    // at rect.
    context.RestoreState();
    context.SaveState();
    context.ClipToRect(rect);
    context.TranslateCTM(rect.x, rect.y);
    context.ScaleCTM(rect.width / width, rect.height / height);
    view->drawSlideInContext(context);
    context.RestoreState();
}

void SlideHandoutPrintView::drawPage(int64_t page, GraphicsRect rect, GraphicsContext& context)
{
    PresentationDocument* deck = m_deck ? m_deck() : nullptr;
    if (!deck || page < 0 || page >= numberOfPrintPages())
        return;
    const double ratio = slideRatio();
    for (int32_t i = 0; i < _slidesPerPrintedPage; ++i) {
        // Page 1 takes slides 2 and 3; in a deck of 3 its lower place stays blank.
        const int64_t index = page * _slidesPerPrintedPage + i;
        // The deck may have lost slides since the pages were counted.
        Slide* slide = index < int64_t(deck->GetSlideCount()) ? deck->FindSlideByIndex(index) : nullptr;
        const GraphicsRect place = slideRectOnPage(rect, ratio, i, _slidesPerPrintedPage);
        if (!slide || !(place.width > 0))
            continue;
        drawSlideInRect(*slide, ratio, place, context);
    }
}

} // namespace kelmo
