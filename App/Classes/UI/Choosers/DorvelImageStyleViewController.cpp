/*
 * Builds the two-page panel of a selected picture, with a factory that makes the pages for a frame
 * and loadView that later gives them their tab titles.
 */
#include "App/Classes/UI/Choosers/DorvelImageStyleViewController.h"

#include "App/Classes/UI/Choosers/StyleChooserView.h"

namespace kelmo {

Ref<DorvelImageStyleViewController> DorvelImageStyleViewController::initWithDorvelImageFrame(
    BaseOfficeDocumentFrameView& frame)
{
    Ref<DorvelImageStyleViewController> panel = adoptRef(new DorvelImageStyleViewController());
    // Style is appended before Arrange, the order in which loadView lists the titles.
    panel->makeStylePage(frame);
    panel->m_pFrameView = &frame;
    panel->makeArrangePage(frame);
    return panel;
}

void DorvelImageStyleViewController::loadView()
{
    SwitchableViewController::loadView();
    insertSegments({ u"Style", u"Arrange" });
}

void DorvelImageStyleViewController::SetShowWrapOption(bool show)
{
    if (!m_arrange)
        return;
    m_arrange->setShowWrapOption(show);
    m_arrange->reloadData();
}

} // namespace kelmo
