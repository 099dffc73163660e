/*
 * Hosts the arrange chooser as the single page of a panel and stands between it and the editor.
 * The chooser calls this object as its delegate, and each wrap request is passed on to the
 * editor's delegate with a null object.
 */
#include "App/Classes/DocumentEditor/InlineImageStyleViewController.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UISegmentedControl.h"

namespace kelmo {

Ref<InlineImageStyleViewController> InlineImageStyleViewController::initWithInlineImage(Object* item)
{
    return adoptRef(new InlineImageStyleViewController(item));
}

InlineImageStyleViewController::InlineImageStyleViewController(Object* item)
    : m_pInlineImage(item),
      m_chooser(ArrangeObjectChooserView::initWithFrame({ 0, 0, 320, 480 }))
{
    preferredContentSize = contentSizeForViewInPopover();
    m_chooser->setAutoresizesSubviews(true);
    m_chooser->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_chooser->setViewDelegate(this);
    m_chooser->setShowWrapOption(true);
    // Stacking is switched off here, matching the empty SetZOrder() override.
    m_chooser->setDisableZOrder(true);
    appendView(*m_chooser);
}

InlineImageStyleViewController::~InlineImageStyleViewController()
{
    // The chooser may outlive the panel in a pushed wrap page.
    m_chooser->setViewDelegate(nullptr);
}

void InlineImageStyleViewController::loadView()
{
    SwitchableViewController::loadView();
    if (UISegmentedControl* control = GetSegmentedControl())
        control->insertSegmentWithTitle(
            std::u16string(Bundle::LocalizedString(u"Arrange", u"Quv_Localizable")->View()), 0);
    // Page 0 exists only once the segment above is inserted, so the selection follows it.
    setSelectedPageIndex(0);
    switchToViewAtIndex(0);
}

void InlineImageStyleViewController::SetIsFloating(bool floating, int32_t wrapType)
{
    // The editor may close this panel during the call; the reference keeps it alive until the call
    // returns.
    Ref<InlineImageStyleViewController> protect(*this);
    if (m_viewDelegate)
        m_viewDelegate->SetIsFloating(floating, nullptr, wrapType);
}

void InlineImageStyleViewController::SetWrapType(int32_t wrapType)
{
    if (m_viewDelegate)
        m_viewDelegate->SetWrapType(wrapType, nullptr);
}

int32_t InlineImageStyleViewController::GetWrapType()
{
    // Without a delegate the wrap type reads as 0.
    return m_viewDelegate ? m_viewDelegate->GetWrapType(nullptr) : 0;
}

} // namespace kelmo
