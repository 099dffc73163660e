/*
 * Keeps a grid view, and a background picture beneath it, in step with a scroll view that is its
 * own delegate. Sheet events go to the grid first; the content size is then taken from the grid,
 * and the picture is chosen and laid out for that size. Scroll and zoom callbacks travel the other
 * way, from the scroll view to the grid. One flag silences some of these callbacks while the code
 * itself puts the zoom back to 1.
 */
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"

#include "Engine/Spreadsheet/Worksheet.h"

namespace kelmo {

WorksheetScrollView::WorksheetScrollView(GraphicsRect frame)
    : UIScrollView(frame),
      m_gridView(GridView::initWithFrame({ 0, 0, frame.width, frame.height })),
      m_background(GridBackground::initWithDelegate(nullptr))
{
    // Beneath the grid, hidden until a sheet with a picture shows; at the
    // cells' corner, past the title strips.
    addSubview(*m_background);
    m_background->setHidden(true);
    m_background->setFrame({ m_gridView->getHeaderColumnWidth(), m_gridView->getHeaderRowHeight(), 0, 0 });
    addSubview(*m_gridView);
    // A plain back pointer, which the destructor clears because others may hold a reference to the
    // grid and keep it alive longer than this view.
    m_gridView->setWorksheetScrollView(this);
    setDelegate(this);
    m_gridView->SetZoomMinMax(kMinimumZoom, kMaximumZoom);
}

WorksheetScrollView::~WorksheetScrollView()
{
    m_gridView->setWorksheetScrollView(nullptr);
    setDelegate(nullptr);
}

Ref<WorksheetScrollView> WorksheetScrollView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new WorksheetScrollView(frame));
}

Workbook* WorksheetScrollView::workbook() const
{
    GridController* controller = m_gridView->gridController();
    return controller ? controller->workbook() : nullptr;
}

void WorksheetScrollView::setController(GridController* controller)
{
    // The grid needs its controller first, since syncContentSize reads the content size from the
    // grid.
    m_gridView->setController(controller);
    syncContentSize();
}

void WorksheetScrollView::worksheetDidLoad()
{
    m_gridView->worksheetDidLoad();
    syncContentSize();
    GridController* controller = m_gridView->gridController();
    updateBackgroundImageFromWorksheet(controller ? controller->currentWorksheet() : nullptr);
}

void WorksheetScrollView::worksheetDidChange()
{
    m_gridView->worksheetDidChange();
    syncContentSize();
    GridController* controller = m_gridView->gridController();
    updateBackgroundImageFromWorksheet(controller ? controller->currentWorksheet() : nullptr);
}

void WorksheetScrollView::updateBackgroundImageFromWorksheet(Worksheet* worksheet)
{
    // Hidden before anything is looked up, so that a null sheet or one without a picture does not
    // leave the previous sheet's picture showing.
    m_background->setHidden(true);
    ImageAttributes1* picture = worksheet ? worksheet->GetBackgroundImageAttributes() : nullptr;
    if (!picture)
        return;
    m_background->setHidden(false);
    m_background->setBackgroundImageAttributes(picture);
    repositionBackgroundImage();
}

void WorksheetScrollView::repositionBackgroundImage()
{
    m_background->updateBackgroundImageLayoutForContentSize(contentSize());
}

void WorksheetScrollView::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    repositionWorksheetView();
}

void WorksheetScrollView::repositionWorksheetView()
{
    const GraphicsPoint offset = contentOffset();
    const GraphicsRect own = bounds();
    // Moving the frame by the offset cancels the scrolling. With an offset of (0, 500) and bounds
    // of 800 by 600 the frame is { 0, 500, 800, 600 }, which is the visible part of the content.
    m_gridView->setFrame({ offset.x, offset.y, own.width, own.height });
}

void WorksheetScrollView::syncContentSize()
{
    if (zoomScale() != 1) {
        const GraphicsPoint offset = contentOffset();
        // Setting the scale can call the delegate methods below, which must not pass this step on
        // to the grid as a user's zoom. The offset is saved beforehand and put back once the flag
        // is clear, so that its scroll callback does reach the grid.
        m_resettingZoom = true;
        setZoomScale(1, false);
        m_resettingZoom = false;
        setContentOffset(offset);
    }
    // The header strips are part of the content.
    const GraphicsSize cells = m_gridView->contentSize();
    // Cells of 1000 by 2000 with a header column 40 wide and a header row 20 high give a content
    // size of 1040 by 2020.
    setContentSize(
        { cells.width + m_gridView->getHeaderColumnWidth(), cells.height + m_gridView->getHeaderRowHeight() });
    repositionWorksheetView();
    repositionBackgroundImage();
}

void WorksheetScrollView::scrollViewDidScroll(UIScrollView&)
{
    if (m_resettingZoom)
        return;
    // The frame is moved before the grid hears of the scroll, so that the grid handles it with its
    // frame already at the new offset.
    repositionWorksheetView();
    m_gridView->scrollViewDidScroll();
}

void WorksheetScrollView::scrollViewDidZoom(UIScrollView&)
{
    if (m_resettingZoom)
        return;
    m_gridView->scrollViewDidZoom(zoomScale());
}

void WorksheetScrollView::scrollViewDidEndDragging(UIScrollView&, bool willDecelerate)
{
    m_gridView->scrollViewDidEndDragging(willDecelerate);
}

void WorksheetScrollView::scrollViewDidEndDecelerating(UIScrollView&)
{
    m_gridView->scrollViewDidEndDecelerating();
}

UIView* WorksheetScrollView::viewForZoomingInScrollView(UIScrollView&)
{
    return m_gridView.get();
}

void WorksheetScrollView::scrollViewWillBeginZooming(UIScrollView&, UIView*)
{
    m_gridView->scrollViewWillBeginZooming();
}

void WorksheetScrollView::scrollViewDidEndZooming(UIScrollView&, UIView*, double scale)
{
    if (m_resettingZoom)
        return;
    // The final scale is rounded to single precision before the grid gets it: 1.1 arrives as about
    // 1.10000002. The steps during the pinch are passed on unrounded.
    m_gridView->scrollViewDidEndZooming(double(float(scale)));
}

} // namespace kelmo
