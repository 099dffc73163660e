/*
 * Builds the style panels and relays what their pages report to one delegate. A factory makes the
 * pages around a frame, and loadView adds the tab titles in the same order. A page's report
 * arrives in an override here, which adds the frame or the panel and passes it on. That takes both
 * a delegate and a frame that still shows an object; otherwise changes are dropped and questions
 * get a default answer. The text page is the exception, as it reports straight to the shape's text
 * view.
 */
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"

#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/UI/Choosers/StyleChooserView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

namespace {

constexpr GraphicsRect kPageBox { 0, 0, 320, 480 };
constexpr unsigned kStretch = kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight;

template <class Page> void Stretch(Page& page)
{
    page.setAutoresizesSubviews(true);
    page.setAutoresizingMask(kStretch);
}

} // namespace

DorvelStylePanelBase::DorvelStylePanelBase()
{
    preferredContentSize = { 320, 480 };
}

DorvelStylePanelBase::~DorvelStylePanelBase()
{
    // The pages are reference counted and point back here as their delegate, so one that outlives
    // the panel must not keep that pointer.
    if (m_arrange)
        m_arrange->setViewDelegate(nullptr);
    if (m_style)
        m_style->setViewDelegate(nullptr);
}

void DorvelStylePanelBase::setViewDelegate(DorvelImageStyleViewControllerDelegate* delegate)
{
    m_viewDelegate = delegate;
    // The page is built before a delegate is set, and until then IsFloating answers false and
    // GetWrapType -1, so its rows have to ask again.
    if (m_arrange)
        m_arrange->reloadData();
}

bool DorvelStylePanelBase::frameStillShown() const
{
    return m_pFrameView && m_pFrameView->superview() && m_pFrameView->GetDorvelObjectBase();
}

void DorvelStylePanelBase::makeArrangePage(BaseOfficeDocumentFrameView& frame)
{
    Ref<ArrangeObjectChooserView> arrange = ArrangeObjectChooserView::initWithFrame(kPageBox);
    Stretch(*arrange);
    arrange->setViewDelegate(this);
    arrange->SetStackingPlaceOfFrame(frame);
    m_arrange = arrange;
    appendView(*arrange);
}

Ref<StyleChooserView> DorvelStylePanelBase::makeStylePage(BaseOfficeDocumentFrameView& frame)
{
    Ref<StyleChooserView> style = StyleChooserView::initWithFrame(kPageBox);
    Stretch(*style);
    style->setViewDelegate(this);
    style->setShapeFrameView(&frame);
    m_style = style;
    appendView(*style);
    return style;
}

void DorvelStylePanelBase::insertSegments(std::initializer_list<const char16_t*> titles, long from)
{
    // Titles take consecutive indexes: three titles from 0 land at 0, 1 and 2.
    for (const char16_t* title : titles)
        GetSegmentedControl()->insertSegmentWithTitle(
            std::u16string(Bundle::LocalizedString(title, u"Quv_Localizable")->View()), from++);
    setSelectedPageIndex(0);
    switchToViewAtIndex(0);
}

void DorvelStylePanelBase::SetZOrder(uint32_t position)
{
    if (m_viewDelegate && frameStillShown())
        m_viewDelegate->SetZOrder(position, *m_pFrameView);
}

bool DorvelStylePanelBase::IsFloating()
{
    return m_viewDelegate && frameStillShown() && m_viewDelegate->IsFloating(*m_pFrameView);
}

void DorvelStylePanelBase::SetIsFloating(bool floating, int32_t wrapType)
{
    if (m_viewDelegate && frameStillShown())
        m_viewDelegate->SetIsFloating(floating, *m_pFrameView, wrapType);
}

int32_t DorvelStylePanelBase::GetWrapType()
{
    // -1 means that there is no delegate or no shown frame to ask.
    return m_viewDelegate && frameStillShown() ? m_viewDelegate->GetWrapType(*m_pFrameView) : -1;
}

void DorvelStylePanelBase::SetWrapType(int32_t wrapType)
{
    if (m_viewDelegate && frameStillShown())
        m_viewDelegate->SetWrapType(wrapType, *m_pFrameView);
}

void DorvelStylePanelBase::propertiesChangedInBorderChooserView(UITableView&, uint32_t mask)
{
    if (m_viewDelegate && frameStillShown())
        m_viewDelegate->propertiesChangedInDorvelShapeStyleViewController(*this, mask);
}

void DorvelStylePanelBase::propertiesChangedInPageableFillChooserView(PageableFillChooserView&)
{
    // The fill chooser reports no mask of its own, unlike the border chooser, so the panel
    // supplies the fill bits: 384 is 128 + 256.
    if (m_viewDelegate && frameStillShown())
        m_viewDelegate->propertiesChangedInDorvelShapeStyleViewController(*this, kFillMask);
}

void DorvelStylePanelBase::TransparencyChanged(double value, EffectsChooserView&)
{
    if (m_viewDelegate && frameStillShown())
        m_viewDelegate->TransparencyChanged(value, *m_pFrameView);
}

Ref<DorvelShapeStyleViewController> DorvelShapeStyleViewController::initWithDorvelShapeFrameView(
    ShapeFrameView& frame, bool showText)
{
    Ref<DorvelShapeStyleViewController> panel = adoptRef(new DorvelShapeStyleViewController());
    panel->m_showTextTab = showText;
    panel->makeStylePage(frame);
    // The text page goes between Style and Arrange, matching the three titles in loadView.
    if (showText) {
        Ref<ParagraphStyleView> text = ParagraphStyleView::initWithFrame(kPageBox);
        Stretch(*text);
        text->setViewDelegate(frame.GetShapeTextView());
        text->setShowAlignmentControls(true);
        panel->m_text = text;
        panel->appendView(*text);
    }
    panel->m_pFrameView = &frame;
    panel->makeArrangePage(frame);
    return panel;
}

void DorvelShapeStyleViewController::loadView()
{
    SwitchableViewController::loadView();
    // The flag has to agree with the pages the factory appended, or titles and pages would no
    // longer line up.
    if (m_showTextTab)
        insertSegments({ u"Style", u"Text", u"Arrange" });
    else
        insertSegments({ u"Style", u"Arrange" });
}

void DorvelShapeStyleViewController::SetShowWrapOption(bool show)
{
    if (!m_arrange)
        return;
    m_arrange->setShowWrapOption(show);
    m_arrange->setShowInlineWrapOption(true);
    m_arrange->reloadData();
}

} // namespace kelmo
