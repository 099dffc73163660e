#include "App/Classes/UI/Choosers/DorvelChartStyleViewController.h"
#include "App/Classes/UI/Choosers/StyleChooserView.h"

namespace kelmo {

Ref<DorvelChartStyleViewController> DorvelChartStyleViewController::initWithDorvelChartFrameView(
    BaseOfficeDocumentFrameView& frame)
{
    Ref<DorvelChartStyleViewController> panel = adoptRef(new DorvelChartStyleViewController());
    panel->m_pFrameView = &frame;
    panel->makeArrangePage(frame);
    return panel;
}

void DorvelChartStyleViewController::loadView()
{
    SwitchableViewController::loadView();
    // Its only segment: a control of no segments takes an index past its
    // end as the end.
    insertSegments({ u"Arrange" }, 2);
}

void DorvelChartStyleViewController::SetShowWrapOption(bool show)
{
    if (!m_arrange)
        return;
    m_arrange->setShowWrapOption(show);
    m_arrange->setShowInlineWrapOption(true);
    m_arrange->reloadData();
}

} // namespace kelmo
