/*
 * Shows a fill chooser for a caller that wants a colour and has no shape of its own. loadView
 * builds the chooser as the controller's view, and the setters reach it through chooserView, doing
 * nothing when the view is not one. SetColor joins the two halves: the private rectangle's fill
 * becomes the chooser's target and then takes the colour.
 */
#include "App/Classes/UI/Choosers/FillColorViewController.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"

namespace kelmo {

FillColorViewController::FillColorViewController()
{
    preferredContentSize = { kMinimumScreenWidth, kPopoverHeight };
}

FillColorViewController::~FillColorViewController() = default;

Ref<FillColorViewController> FillColorViewController::Create()
{
    return adoptRef(new FillColorViewController());
}

void FillColorViewController::loadView()
{
    setModernEdgesForExtendedLayout(*this, 0);
    Ref<PageableFillChooserView> chooser = PageableFillChooserView::init({ 0, 0, kMinimumScreenWidth, kPopoverHeight });
    chooser->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    chooser->setAutoresizesSubviews(true);
    chooser->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    setView(chooser);
}

PageableFillChooserView* FillColorViewController::chooserView()
{
    return dynamic_cast<PageableFillChooserView*>(view());
}

KelmoFillStyle* FillColorViewController::GetFillStyle()
{
    // Later calls reuse this rectangle, so a colour picked earlier is still in the fill they
    // return.
    if (!_dummyShape)
        _dummyShape = DorvelRectangle::Create(nullptr, nullptr);
    return _dummyShape->GetOrCreateFillStyle();
}

void FillColorViewController::SetFillStyle(KelmoFillStyle* fillStyle)
{
    if (PageableFillChooserView* chooser = chooserView())
        chooser->SetFillStyle(fillStyle);
}

void FillColorViewController::SetColor(uint32_t color)
{
    KelmoFillStyle* fill = GetFillStyle();
    // The chooser holds this same fill object, not a colour, so the value written next is what its
    // GetFillStyle shows.
    SetFillStyle(fill);
    QuvAdaptors::setColorWithOpacity(*fill, color);
}

void FillColorViewController::SetPageableFillChooserViewDelegate(PageableFillChooserViewDelegate* delegate)
{
    if (PageableFillChooserView* chooser = chooserView())
        chooser->setViewDelegate(delegate);
}

} // namespace kelmo
