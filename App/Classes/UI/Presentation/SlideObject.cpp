/*
 * Turns slides into strip entries and renders views into the thumbnails those entries hold. The
 * hidden and notes flags are read from the slide once, when the entry is made; after that only the
 * setters change them. Rendering reads the entry's current flags, so a thumbnail drawn before a
 * flag changed keeps its old look until it is rendered again.
 */
#include "App/Classes/UI/Presentation/SlideObject.h"

#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIView.h"

#include <cmath>

namespace kelmo {

namespace {

// The largest thumbnail side drawn, in pixels: a read-only view at scale 1
// larger than this is not drawn (no image of unbounded size).
constexpr double kLargestThumbnailSide = 8192;

} // namespace

RefPtr<SlideObject> SlideObject::slideObjectFromSlide(Slide* slide, bool readOnly)
{
    if (!slide)
        return nullptr;
    EmbeddedDocument* notes = PresentationHelper::GetNotesDocument(*slide);
    // A notes document that exists but is empty counts as no notes.
    const bool notesPresent = notes && !notes->IsEmpty();
    return initWithHidden(slide->GetHidden(), notesPresent, readOnly);
}

Ref<SlideObject> SlideObject::initWithHidden(bool hidden, bool notesPresent, bool readOnly)
{
    return adoptRef(new SlideObject(hidden, notesPresent, readOnly));
}

double SlideObject::hiddenMarkerPen()
{
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad ? kPadMarkerPen : kPhoneMarkerPen;
}

RefPtr<UIImage> SlideObject::imageWithThumbnailFromView(UIView& view, bool) const
{
    const GraphicsSize size { view.bounds().width, view.bounds().height };
    // Written as negated comparisons so that NaN is turned away too; the width must be positive
    // before it divides below.
    if (!(size.width > 0) || !(size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height))
        return nullptr;
    // A 400 by 300 view gets scale 0.25 in an editable deck, giving 100 by 75 pixels, and stays
    // 400 by 300 when read-only.
    const double scale = m_readOnly ? 1 : kEditableThumbnailWidth / size.width;
    // The height matters even at a fixed width: an editable 1 by 100 view would come out 100 by
    // 10000 pixels and is refused.
    if (size.width * scale > kLargestThumbnailSide || size.height * scale > kLargestThumbnailSide)
        return nullptr;
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext(size, scale);
    if (!context)
        return nullptr;
    // Opaque: the slide's own white where it draws nothing.
    context->SetFillColor({ 1, 1, 1, 1 });
    context->FillRect({ 0, 0, size.width, size.height });
    context->SaveState();
    // The slide as it is, not as a fade-in shows it at this moment.
    const double alpha = view.alpha();
    if (alpha != 1)
        view.setAlpha(1);
    view.renderIntoContext(context.get(), size);
    if (alpha != 1)
        view.setAlpha(alpha);
    if (m_slideHidden)
        drawHiddenSlideMarkerIntoContext(*context, size, { 1, 1, 1, 0.7 }, hiddenMarkerPen());
    context->RestoreState();
    RefPtr<GraphicsImage> image = context->CreateSharedImage();
    if (!image)
        return nullptr;
    return UIImage::Create(*image, scale);
}

void SlideObject::scrollingSlideList_updateThumbnailImageFromView(UIView* view)
{
    // A failed render also clears the previous thumbnail, since its null result is stored.
    m_thumbnail = view ? imageWithThumbnailFromView(*view, true) : nullptr;
}

void SlideObject::drawHiddenSlideMarkerIntoContext(
    GraphicsContext& context, GraphicsSize size, const GraphicsColor& colour, double pen)
{
    context.SaveState();
    context.SetFillColor(colour);
    context.FillRect({ 0, 0, size.width, size.height });
    context.SetStrokeColor({ 1.0 / 3, 1.0 / 3, 1.0 / 3, 1 });
    context.SetLineWidth(pen);
    // The circle's centre is c from the left and top, with radius c / 2, and k places the bar's
    // ends on it at 45 degrees. For a width of 600, c is 100 and k about 35.4, so the bar runs
    // from (64.6, 135.4) to (135.4, 64.6).
    const double c = size.width / 6;
    const double k = std::cos(M_PI / 4) * c / 2;
    context.BeginPath();
    context.MoveTo(c - k, c + k);
    context.LineTo(c + k, c - k);
    context.StrokePath();
    context.BeginPath();
    context.AddEllipticalArc(c, c, c / 2, c / 2, 0, 2 * M_PI);
    context.ClosePath();
    context.StrokePath();
    context.RestoreState();
}

} // namespace kelmo
