/*
 * Pairs a picture picker with a colour chooser as two pages under one segmented control and passes
 * what is picked to a single delegate. The constructor builds both pages and registers this object
 * as their listener; loadView adds the segments that switch between them. Each callback then
 * follows the same path: return if there is no delegate, take references that last through the
 * call, and hand over the picture, the refusal or the packed colour. The child views keep plain
 * pointers back to this object, so the destructor clears them.
 */
#include "App/Classes/UI/Presentation/BackgroundImageOrColorViewController.h"

#include "App/Classes/iPhone/PictureFilters.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIViewController.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UISegmentedControl.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

std::u16string QuvTitle(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->Str();
}

} // namespace

BackgroundImageOrColorViewController::BackgroundImageOrColorViewController()
    : m_backgroundFillStyle(KelmoFillStyle::Create(nullptr))
{
    preferredContentSize = { kPopoverWidth, kPopoverHeight };
    m_imagePickerController = UIImagePickerController::Create();
    m_imagePickerController->allowsEditing = false;
    m_imagePickerController->setDelegate(this);
    m_imagePickerController->sourceType = UIImagePickerControllerSourceType::kPhotoLibrary;
    appendView(*m_imagePickerController->view());
    // The picker's view is added by hand rather than presented, so this pair of calls takes its
    // controller through appearing.
    m_imagePickerController->beginAppearanceTransition(true, true);
    m_imagePickerController->endAppearanceTransition();

    m_fillChooser = PageableFillChooserView::init({ 0, 0, kPopoverWidth, kPopoverHeight });
    m_fillChooser->setAutoresizesSubviews(true);
    m_fillChooser->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    // m_delegate is still null here, so a change reported while the fill style is being set goes
    // no further than the test in propertiesChangedInPageableFillChooserView.
    m_fillChooser->setViewDelegate(this);
    m_fillChooser->SetFillStyle(m_backgroundFillStyle.get());
    appendView(*m_fillChooser);
}

BackgroundImageOrColorViewController::~BackgroundImageOrColorViewController()
{
    // Both children are reference counted and may outlive this object if someone else holds them;
    // they must not call back into it.
    if (m_fillChooser)
        m_fillChooser->setViewDelegate(nullptr);
    if (m_imagePickerController)
        m_imagePickerController->setDelegate(nullptr);
}

void BackgroundImageOrColorViewController::setDelegate(
    BackgroundImageOrColorViewControllerDelegate* delegate, RefPtr<Object> holder)
{
    m_delegate = delegate;
    m_delegateHold = std::move(holder);
}

void BackgroundImageOrColorViewController::loadView()
{
    SwitchableViewController::loadView();
    UISegmentedControl* control = GetSegmentedControl();
    // Segment numbers follow the order in which the constructor appended the pages: 0 the picker,
    // 1 the fill chooser. Change both together.
    control->insertSegmentWithTitle(QuvTitle(u"Image"), 0, false);
    control->insertSegmentWithTitle(QuvTitle(u"Color"), 1, false);
    setSelectedPageIndex(0);
    switchToViewAtIndex(0);
}

uint32_t BackgroundImageOrColorViewController::colorWithOpacity(const KelmoFillStyle& fill)
{
    const double opacity = fill.GetOpacity();
    // Opacity 0.5 gives 127.5, cut to 127, so 0x336699FF becomes 0x3366997F. NaN or infinity
    // counts as opaque, and the clamp keeps the value within one byte.
    const double scaled = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) * 255 : 255;
    return (fill.GetColor_() & 0xFFFFFF00u) | uint32_t(scaled);
}

void BackgroundImageOrColorViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerInfo& info)
{
    if (!m_delegate)
        return;
    RefPtr<UIImage> image = uprightPickedImage(picker, info);
    if (!image)
        return;
    // The delegate may close this chooser while it hears the pick.
    Ref<BackgroundImageOrColorViewController> keep(*this);
    // If the delegate replaces itself through setDelegate during the call, m_delegateHold lets go
    // of it; this local reference keeps it alive until the call returns.
    RefPtr<Object> hold = m_delegateHold;
    m_delegate->imageAddedFromBackgroundChooser(*image);
}

void BackgroundImageOrColorViewController::imagePickerControllerDidRefuse(
    UIImagePickerController&, const std::string& path, const std::string& reason)
{
    if (!m_delegate)
        return;
    Ref<BackgroundImageOrColorViewController> keep(*this);
    RefPtr<Object> hold = m_delegateHold;
    m_delegate->imageRefusedFromBackgroundChooser(path, reason);
}

void BackgroundImageOrColorViewController::navigationControllerWillShowViewController(
    UINavigationController&, UIViewController& controller, bool)
{
    // An empty item takes the place of the picker's own right button.
    Ref<UIBarButtonItem> blank = UIBarButtonItem::itemWithCustomView(UIView::Create());
    controller.navigationItem().setRightBarButtonItem(blank.get());
}

void BackgroundImageOrColorViewController::propertiesChangedInPageableFillChooserView(PageableFillChooserView& chooser)
{
    KelmoFillStyle* fill = chooser.GetFillStyle();
    if (!fill || !m_delegate)
        return;
    Ref<BackgroundImageOrColorViewController> keep(*this);
    RefPtr<Object> hold = m_delegateHold;
    m_delegate->colorChosenFromBackgroundChooser(colorWithOpacity(*fill));
}

} // namespace kelmo
