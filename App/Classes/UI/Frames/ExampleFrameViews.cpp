/*
 * Makes preview frames and adjusts the two kinds that need drawing or geometry of their own. A
 * macro gives the preview classes the same factory: the rectangle is checked, the frame
 * constructed, then its type set. MakeExampleFrame chooses a class from the object's dynamic type,
 * then sets the delegate and the parent before it binds the object. The text box paints its symbol
 * itself and is not among the classes chosen there. The line shifts the end points its base
 * reports by the object's own offset.
 */
#include "App/Classes/UI/Frames/ExampleFrameViews.h"

#include "App/Classes/Animations/Jub/TextDrawingAdditions.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelParallelogram.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>

namespace kelmo {

namespace {

// The frame kinds refuse no rectangle a preview is made with; a hostile
// one still gets a preview of no size.
GraphicsRect PreviewRect(GraphicsRect frame)
{
    // The finite tests reject NaN and infinity, the others bound the magnitude. Sizes are tested
    // by absolute value, so a width of -20 passes unchanged while an infinite one turns the whole
    // rectangle into zeros.
    const bool usable = std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width)
        && std::isfinite(frame.height) && std::fabs(frame.x) <= BaseOfficeDocumentFrameView::kMaximumCoordinate
        && std::fabs(frame.y) <= BaseOfficeDocumentFrameView::kMaximumCoordinate
        && std::fabs(frame.width) <= BaseOfficeDocumentFrameView::kMaximumCoordinate
        && std::fabs(frame.height) <= BaseOfficeDocumentFrameView::kMaximumCoordinate;
    return usable ? frame : GraphicsRect {};
}

} // namespace

// The inherited constructors are not public, so creation has to happen inside a static member such
// as this one. The type is set on the finished object, before a caller gets it.
#define KELMO_EXAMPLE_INIT(Kind)                                                                                       \
    Ref<Kind> Kind::init(GraphicsRect frame)                                                                           \
    {                                                                                                                  \
        Ref<Kind> preview = adoptRef(new Kind(PreviewRect(frame)));                                                    \
        preview->setFrameType(2);                                                                                      \
        return preview;                                                                                                \
    }

KELMO_EXAMPLE_INIT(ExampleTextBox)

KELMO_EXAMPLE_INIT(ExampleLine)

KELMO_EXAMPLE_INIT(ExampleRectangle)

KELMO_EXAMPLE_INIT(ExampleComplexShape)

KELMO_EXAMPLE_INIT(ExampleTriangle)

KELMO_EXAMPLE_INIT(ExamplePolygon)

KELMO_EXAMPLE_INIT(ExampleEllipse)

KELMO_EXAMPLE_INIT(ExampleImage)

void ExampleTextBox::drawRect(const GraphicsRect&)
{
    // The drawing goes to whichever context is current, so the caller has to push one first;
    // without one nothing is drawn.
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    // The inset is taken off both sides: bounds of 60 by 60 leave a square of 40 by 40 starting at
    // 10, 10.
    const GraphicsRect b = bounds();
    const GraphicsRect r { b.x + kSymbolInset, b.y + kSymbolInset, b.width - 2 * kSymbolInset,
        b.height - 2 * kSymbolInset };
    // The default empty frame gives a width of -20 here and draws nothing. Written as a negated
    // comparison so that NaN is refused too.
    if (!(r.width > 0) || !(r.height > 0))
        return;
    context->SaveState();
    context->SetStrokeColor(GraphicsColor { 0.6, 0.6, 0.6, 1 });
    context->SetLineWidth(kOutlineWidth);
    const double dash[2] = { kDash, kDash };
    context->SetLineDash(0, dash, 2);
    static const Ref<String> letter = String::Create(u"T");
    TextAttributes attributes;
    attributes.font = Font::CreateWithUTF8("TimesNewRomanPS-BoldMT", kLetterSize);
    attributes.color = CGColorFromCOLORREF(kLetterColor);
    attributes.alignment = StringDrawing::Alignment::kCenter;
    // The letter is measured with the attributes it is drawn with, or the centring would be off: a
    // letter 20 wide in a square 40 wide starts 10 from its left edge.
    const CGSize size = sizeWithAttributes(*letter, attributes, *context);
    const CGRect place
        = CGRectMake(r.x + (r.width - size.width) / 2, r.y + (r.height - size.height) / 2, size.width, size.height);
    SetFillColorWithCOLORREF(*context, kLetterColor);
    context->StrokeRect(r);
    // The dash pattern is needed for the outline alone and is cleared before the letter is drawn.
    context->SetLineDash(0, nullptr, 0);
    drawInRect(*letter, place, attributes, *context);
    context->RestoreState();
}

RefPtr<BaseOfficeDocumentFrameView> MakeExampleFrame(
    KelmoObjectBase& object, BaseOfficeDocumentFrameViewDelegate* delegate)
{
    RefPtr<BaseOfficeDocumentFrameView> preview;
    // Tested before the other kinds, so a parallelogram gets no preview even if a later cast would
    // also match it.
    if (DynamicCast<DorvelParallelogram>(&object))
        return nullptr;
    if (DynamicCast<DorvelRectangle>(&object))
        preview = ExampleRectangle::init();
    else if (DynamicCast<DorvelEllipse>(&object))
        preview = ExampleEllipse::init();
    else if (DynamicCast<KelmoImage>(&object))
        preview = ExampleImage::init();
    else if (DynamicCast<DorvelPolygon>(&object))
        preview = ExamplePolygon::init();
    else if (DynamicCast<DorvelTriangle>(&object))
        preview = ExampleTriangle::init();
    else if (DynamicCast<KelmoLine>(&object))
        preview = ExampleLine::init();
    else if (DynamicCast<KelmoComplexShape>(&object))
        preview = ExampleComplexShape::init();
    if (!preview)
        return nullptr;
    // The parent is the preview itself and must be set before the object is bound, as the object's
    // rectangle is worked out relative to the parent.
    preview->setDelegate(delegate);
    preview->setParentFrame(preview.get());
    preview->SetDorvelObjectBase(&object);
    return preview;
}

bool ExampleLine::getStartPoint(GraphicsPoint* outStart, GraphicsPoint* outEnd) const
{
    // The base fills the points first; either pointer may be null and is then skipped in the loop
    // below.
    if (!ExampleFrame<LineFrameView>::getStartPoint(outStart, outEnd))
        return false;
    KelmoObjectBase* object = dorvelItem();
    double l = 0, t = 0, r = 0, b = 0;
    object->GetDisplayExtent(&l, &t, &r, &b);
    // A line whose left edge converts to 10 gives a shift of 0, one at 30 gives 20. An extent that
    // is not finite leaves the base's points as they are and still reports success.
    const double dx = UnitFromLogicalUnit(l) - kMargin, dy = UnitFromLogicalUnit(t) - kMargin;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return true;
    for (GraphicsPoint* point : { outStart, outEnd })
        if (point)
            *point = { point->x + dx, point->y + dy };
    return true;
}

} // namespace kelmo
