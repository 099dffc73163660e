/*
 * Builds the pages of the insert chooser and passes on what is picked in them. loadView makes the
 * pages first and appends them in tab order, then has the base assemble its view, and only then
 * adds the segments, whose indices must match the order of appending. The report methods share one
 * shape: without a delegate the pick is dropped, otherwise the chooser and the delegate are both
 * held for the length of the call, because the receiver may let go of either while it runs.
 */
#include "App/Classes/UI/Choosers/NewNoteObjectViewController.h"

#include "App/Classes/iPhone/PictureFilters.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

namespace {

std::u16string SegmentTitle(const char16_t* key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

} // namespace

NewNoteObjectViewController::NewNoteObjectViewController()
{
    preferredContentSize = { kMinimumScreenWidth, kPopoverHeight };
}

NewNoteObjectViewController::~NewNoteObjectViewController()
{
    // The picker may come from the factory and be some other controller, hence the cast. A
    // delegate that is no longer this chooser was set by someone else and is left in place.
    if (auto* picker = dynamic_cast<UIImagePickerController*>(m_picker.get()))
        if (picker->delegate() == this)
            picker->setDelegate(nullptr);
    // The pages may outlive the chooser in someone's hands.
    if (m_tableChooser && m_tableChooser->delegate() == this)
        m_tableChooser->setDelegate(nullptr);
    if (m_shapeChooser && m_shapeChooser->delegate() == this)
        m_shapeChooser->setDelegate(nullptr);
    setDelegate(nullptr);
}

void NewNoteObjectViewController::setDelegate(NewNoteObjectViewControllerDelegate* delegate)
{
    m_delegate = delegate;
    // The hold stays empty when the delegate is not an Object; its owner must then clear it here
    // before it dies. Passing null releases the hold. The raw pointer is replaced first, so it
    // never names the old delegate while that one is being released.
    m_delegateHold = dynamic_cast<Object*>(delegate);
}

void NewNoteObjectViewController::loadView()
{
    // 1. The picture picker, shown as a page.
    RefPtr<UIViewController> picker = m_imagePickerClass ? m_imagePickerClass() : nullptr;
    if (!picker)
        picker = UIImagePickerController::Create();
    // A controller from the factory that is not a UIImagePickerController gets neither these
    // settings nor this delegate, so its picks reach the callbacks below only if the factory
    // arranges it.
    if (auto* platform = dynamic_cast<UIImagePickerController*>(picker.get())) {
        platform->allowsEditing = false;
        platform->setDelegate(this);
        platform->sourceType = UIImagePickerControllerSourceType::kPhotoLibrary;
        // In the window the chooser picks from the container's files.
        platform->listsContainerFolders = true;
    }
    m_picker = picker;
    appendView(*picker->view());
    picker->beginAppearanceTransition(true, true);
    picker->endAppearanceTransition();

    // 2 and 3. The table page when offered, then the shape page; each
    // stretches with the container.
    const GraphicsRect screen = UIScreen::mainScreen().bounds();
    const GraphicsSize size
        = IsIPadTarget() ? contentSizeForViewInPopover() : GraphicsSize { screen.width, screen.height };
    const GraphicsRect pageFrame { 0, 0, size.width, size.height };
    auto stretch = [](UIView& page) {
        page.setAutoresizesSubviews(true);
        page.setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    };
    // Without the table page m_tableChooser stays null, and the shape page becomes page 1 instead
    // of page 2.
    if (m_showTableTab) {
        m_tableChooser = PageableTableChooserView::init(pageFrame);
        appendView(*m_tableChooser);
        stretch(*m_tableChooser);
        m_tableChooser->setDelegate(this);
    }
    m_shapeChooser = PageableShapeChooserView::init(pageFrame);
    appendView(*m_shapeChooser);
    stretch(*m_shapeChooser);
    m_shapeChooser->setDelegate(this);

    // 4. The base's view, control and container, page 0 on show.
    SwitchableViewController::loadView();

    // 5. The segments.
    UISegmentedControl* control = GetSegmentedControl();
    control->insertSegmentWithTitle(SegmentTitle(u"Media"), 0, false);
    if (m_showTableTab)
        control->insertSegmentWithTitle(SegmentTitle(u"Tables"), 1, false);
    // Segment numbers follow the appended pages: Media 0, Tables 1, Shapes 2, or Media 0, Shapes 1
    // when tables are not offered.
    control->insertSegmentWithTitle(SegmentTitle(u"Shapes"), m_showTableTab ? 2 : 1, false);
}

void NewNoteObjectViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerInfo& info)
{
    if (!m_delegate)
        return;
    RefPtr<UIImage> image = uprightPickedImage(picker, info);
    if (!image)
        return;
    // The delegate may close this chooser while it hears the pick.
    Ref<NewNoteObjectViewController> keep(*this);
    // A second reference, apart from the member: the delegate may call setDelegate(nullptr) from
    // inside the call, which empties m_delegateHold while the delegate's own method is still
    // running.
    RefPtr<Object> hold = m_delegateHold;
    m_delegate->imageAdded(*image);
}

void NewNoteObjectViewController::imagePickerControllerDidRefuse(
    UIImagePickerController&, const std::string& path, const std::string& reason)
{
    if (!m_delegate)
        return;
    // The same two holds as for a good pick, since a refusal may also make the receiver close the
    // chooser.
    Ref<NewNoteObjectViewController> keep(*this);
    RefPtr<Object> hold = m_delegateHold;
    m_delegate->imageRefused(path, reason);
}

void NewNoteObjectViewController::navigationControllerWillShowViewController(
    UINavigationController&, UIViewController& controller, bool)
{
    // An item of an empty view takes the place of the picker's Cancel.
    Ref<UIView> nothing = UIView::Create();
    Ref<UIBarButtonItem> blank = UIBarButtonItem::itemWithCustomView(nothing);
    controller.navigationItem().setRightBarButtonItem(blank.get());
}

void NewNoteObjectViewController::tableWasSelected(const wp::TableProperties& properties)
{
    if (!m_delegate)
        return;
    Ref<NewNoteObjectViewController> keep(*this);
    RefPtr<Object> hold = m_delegateHold;
    m_delegate->tableChosen(properties);
}

void NewNoteObjectViewController::shapeWasSelected(KelmoObjectBase& example)
{
    if (!m_delegate)
        return;
    Ref<NewNoteObjectViewController> keep(*this);
    RefPtr<Object> hold = m_delegateHold;
    m_delegate->shapeChosen(example);
}

} // namespace kelmo
