/*
 * Shows an editable copy of a formula and hands it back through the delegate when Done is tapped.
 * The starting text waits in m_formulaText until loadView copies it into the text view; from then
 * on typing changes the view alone, so the result is read through editedText. Done and Cancel both
 * finish in dismiss, and Done calls the delegate first.
 */
#include "App/Classes/UI/Worksheet/EditFormulaViewController.h"

#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIScreen.h"

namespace kelmo {

namespace {

std::string EditFormulaText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

constexpr double kFormulaEditorBarHeight = 44;

} // namespace

EditFormulaViewController::EditFormulaViewController() = default;
EditFormulaViewController::~EditFormulaViewController() = default;

Ref<EditFormulaViewController> EditFormulaViewController::initWithNibName()
{
    Ref<EditFormulaViewController> controller = adoptRef(new EditFormulaViewController());
    controller->title = EditFormulaText(u"Edit Formula");
    EditFormulaViewController* self = controller.get();
    // The handlers capture a plain pointer, since a Ref held by a button of this controller would
    // make the two keep each other alive.
    controller->setNavigationItemRightBarButtonItem(UIBarButtonItem::itemWithTitle(
        EditFormulaText(u"Done"), UIBarButtonItem::Style::kDone, [self](UIBarButtonItem&) {
            self->updateFormula();
        }).get());
    controller->setNavigationItemLeftBarButtonItem(UIBarButtonItem::itemWithTitle(EditFormulaText(u"Cancel"),
        UIBarButtonItem::Style::kBordered,
        [self](UIBarButtonItem&) { self->cancel(); }).get());
    return controller;
}

std::u16string EditFormulaViewController::editedText() const
{
    return m_formulaTextView ? m_formulaTextView->text() : m_formulaText;
}

void EditFormulaViewController::loadView()
{
    GraphicsRect frame = UIScreen::mainScreen().applicationFrame();
    // Leaves room for the 44-point bar: a frame 460 high gives a view 416 high, and one under 44
    // gives 0, not a negative height.
    frame.height = std::max(0.0, frame.height - kFormulaEditorBarHeight);
    Ref<UIView> root = UIView::Create(frame);
    root->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_formulaTextView = UITextView::Create({ 0, 0, frame.width, frame.height });
    m_formulaTextView->setText(m_formulaText);
    m_formulaTextView->setFont(Font::SystemFont(16));
    m_formulaTextView->autocorrectionType = UITextAutocorrectionType::kNo;
    m_formulaTextView->autocapitalizationType = UITextAutocapitalizationType::kNone;
    m_formulaTextView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    root->addSubview(*m_formulaTextView);
    setView(root.get());
}

void EditFormulaViewController::didRotateFromInterfaceOrientation()
{
    if (m_formulaTextView && viewIfLoaded())
        m_formulaTextView->setFrame({ 0, 0, viewIfLoaded()->bounds().width, viewIfLoaded()->bounds().height });
}

void EditFormulaViewController::updateFormula()
{
    // The delegate or the dismissal may drop the last outside reference, so this one keeps the
    // controller alive until the method returns.
    Ref<EditFormulaViewController> keep(*this);
    if (m_delegate)
        m_delegate->formulaUpdatedFromController(*this);
    dismiss();
}

void EditFormulaViewController::cancel()
{
    Ref<EditFormulaViewController> keep(*this);
    dismiss();
}

void EditFormulaViewController::dismiss()
{
    // When the editor sits in a navigation controller, that container is what was presented, so it
    // is the one to dismiss. With no presenting controller nothing happens.
    UIViewController* shown = navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    if (shown->presentingViewController())
        shown->dismissViewControllerAnimated(true);
}

} // namespace kelmo
