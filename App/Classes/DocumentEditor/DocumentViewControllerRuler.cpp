// The document editor's ruler: its units, scale and offset from the page
// view, and the paragraph it shows, which follows the selection.

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "Engine/Document/Document1.h"
#include "Platform/UI/UIViewController.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"

#include <cmath>

namespace kelmo {

void DocumentViewController::attachRuler()
{
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!m_documentRuler || !info)
        return;
    m_documentRuler->delegate = nullptr;
    m_rulerEditor = std::make_unique<DocumentRulerEditor>(*page, info->document());
    m_rulerEditor->setRuler(m_documentRuler.get());
    m_documentRuler->delegate = m_rulerEditor.get();
    m_documentRuler->setTag(kRulerTag);
    // The loupes over the navigation controller's view, above every bar.
    UINavigationController* navigation = navigationController();
    m_documentRuler->setLoopParentView(navigation && navigation->view() ? navigation->view() : view());
    SetRulerScaleFromPageDimensions();
    SetRulerOffsetFromPage();
    updateRulerFromSelection();
}

void DocumentViewController::SetRulerScaleFromPageDimensions()
{
    CoreTextScrollView* page = pageView();
    if (!m_documentRuler || !page)
        return;
    // The page view's units (a window of its own keeps its own), numbered
    // across the paper.
    m_documentRuler->setPixelsPerLogicalUnit(page->pixelsPerLogicalUnit());
    m_documentRuler->SetStartingNumber(0);
    if (DocumentInfo* info = page->documentInfo())
        m_documentRuler->SetEndingNumber(FirstSectionPaperWidth(info->document()));
    CoreTextPageView* active = page->activePageView();
    const double scale = page->GetScaleFactor();
    if (!active || !(scale > 0) || !std::isfinite(scale))
        return;
    const GraphicsRect f = active->frame();
    m_documentRuler->SetUnscaledAssociatedViewFrame({ f.x / scale, f.y / scale, f.width / scale, f.height / scale });
}

void DocumentViewController::SetRulerOffsetFromPage()
{
    CoreTextScrollView* page = pageView();
    if (!m_documentRuler || !page)
        return;
    if (CoreTextPageView* active = page->activePageView()) {
        // The page's left edge in the page view, less the scroll, so that
        // the ruler's origin is the page's left edge on the screen.
        const GraphicsPoint origin = active->convertPointToView({ 0, 0 }, page);
        const GraphicsPoint scroll = page->contentOffset();
        m_documentRuler->SetUnscaledAssociatedViewOffset({ origin.x, origin.y });
        m_documentRuler->SetScrollOffset(scroll);
    }
    m_documentRuler->setNeedsDisplay();
}

void DocumentViewController::updateRulerFromSelection()
{
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!m_documentRuler || !m_rulerEditor || !info)
        return;
    // The page's scale may have changed since the ruler was shown (the
    // phone fits the page after loading).
    if (const double scale = page->GetScaleFactor();
        scale > 0 && std::isfinite(scale) && scale != m_documentRuler->zoomScale) {
        SetRulerScaleFromPageDimensions();
        SetRulerOffsetFromPage();
        m_documentRuler->SetZoomScale(scale);
    }
    m_rulerEditor->updateRuler(*m_documentRuler);
    // The paragraph's frame on its page, in points: the text column of the
    // active page; without a style the markers go out of sight.
    GraphicsRect rect { -1000, -1000, 0, 0 };
    CoreTextPageView* active = page->activePageView();
    CoreTextPageInfo* pageInfo = active ? active->pageInfo() : nullptr;
    if (m_documentRuler->GetParagraphStyle() && pageInfo) {
        const double left = pageInfo->leftMargin(), width = pageInfo->printableWidth();
        if (std::isfinite(left) && std::isfinite(width))
            rect = { left * 72, 0, std::max(0.0, width) * 72, 0 };
    }
    m_documentRuler->SetCurrentParagraphRect(rect);
    Paragraph1* paragraph = info->GetSelectionRange().GetStart()->GetParagraph();
    if (m_documentRuler->GetParagraphStyle() && paragraph && paragraph->GetRTL() != m_documentRuler->GetRTL()) {
        m_documentRuler->SetRTL(paragraph->GetRTL());
        m_documentRuler->PositionMoverViews();
        m_documentRuler->SetupAndPositionTabStops();
        m_documentRuler->setNeedsDisplay();
    }
}

void DocumentViewController::rulerWasShown()
{
    if (m_documentRuler)
        m_documentRuler->rulerWasShown();
}

} // namespace kelmo
