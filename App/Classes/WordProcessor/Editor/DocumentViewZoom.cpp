// Pinch zoom: while the fingers move only the owner's scroll view is
// scaled; when the pinch ends the scale factor takes the pinch's scale
// (kept within 0.7 to 3.0 whatever the gesture reports), the whole document
// is laid out again, and the line that was at the top of the view is put
// back at the top.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

using namespace wp;

UIView* DocumentView::viewForZoomingInScrollView(UIScrollView&)
{
    UIView* zoomed = m_documentViewDelegate ? m_documentViewDelegate->documentScrollView() : nullptr;
    // Asked again while a pinch is being folded in: nothing to remember.
    if (m_endingZoom || !zoomed)
        return zoomed;
    if (!m_zooming) {
        rememberCurrentScrollOffsetWithinDocument();
        m_offsetWhileZooming = contentOffset();
        m_zooming = true;
    }
    return zoomed;
}

void DocumentView::scrollViewWillBeginZooming(UIScrollView&, UIView*)
{
    hideSelectionOverlayForTable();
    m_tableBeingEdited = nullptr;
}

void DocumentView::scrollViewDidZoom(UIScrollView&)
{
    if (m_endingZoom)
        return;
    setContentOffset(m_offsetWhileZooming);
}

void DocumentView::scrollViewDidScroll(UIScrollView&)
{
    // Only the visible area is drawn: a move draws it again.
    setNeedsDisplay();
}

void DocumentView::scrollViewDidEndZooming(UIScrollView&, UIView* zoomed, double scale)
{
    if (m_endingZoom)
        return;
    m_endingZoom = true;
    // The next pinch starts from the identity: the scroll view's own zoom
    // goes back to 1 and the scaled view to its plain transform.
    if (zoomed) {
        setZoomScale(1);
        zoomed->setTransform(GraphicsTransform());
    }
    m_endingZoom = false;
    m_zooming = false;
    const double old = m_scaleFactor;
    GraphicsPoint offset = contentOffset();
    offset.x /= old;
    offset.y /= old;
    double factor = old * scale;
    // A gesture's scale that is not a number leaves the factor; 0, a
    // negative or an endless one goes to the nearer bound.
    if (std::isnan(factor))
        factor = old;
    factor = std::max(std::min(factor, kMaximumScaleFactor), kMinimumScaleFactor);
    m_scaleFactor = factor;
    setContentOffset({ offset.x * factor, offset.y * factor });
    stopRangeTimer();
    stopSelectionTimer();
    showSelectionLoop(false);
    if (m_documentViewDelegate
        && m_documentViewDelegate->respondsToDocumentViewOperation(DocumentViewProtocol::Operation::kViewDidEndZooming))
        m_documentViewDelegate->viewDidEndZooming(*this);
    if (m_document) {
        SetupDocumentDimensions();
        m_document->recalculateLines();
        if (m_selectedRange.selected) {
            m_document->updateInsertionPointPosition(m_selectedRange.ipstart);
            m_document->updateInsertionPointPosition(m_selectedRange.ipend);
        } else if (m_insertionPoint.paragraph) {
            if (auto* container = DynamicCast<DocumentObjectContainer>(m_insertionPoint.paragraph->parent()))
                container->updateInsertionPointPosition(m_insertionPoint);
        }
    }
    updateDocumentSize();
    restoreDocumentPosition();
    if (m_document && spellCheckEnabled)
        m_document->spellCheck();
    setNeedsDisplay();
}

void DocumentView::rememberCurrentScrollOffsetWithinDocument()
{
    if (!m_document)
        return;
    // The tops are sums of heights made in different orders: an edge that
    // is a top must not fall a rounding short of it.
    const double y = contentOffset().y;
    const double slack = 1e-6 * std::max(1.0, std::fabs(y));
    DocumentObject* object = m_document->documentObjectFromY(y + slack);
    m_documentObjectAtTopOfScreen = object;
    auto* paragraph = DynamicCast<Paragraph>(object);
    if (!paragraph) {
        m_charIndexIntoDocumentObjectAtTopOfScreen = uint32_t(-1);
        return;
    }
    auto* container = DynamicCast<DocumentObjectContainer>(paragraph->parent());
    const double top = container ? container->YFromDocumentObject(paragraph) : 0;
    // Lines' tops are truncated: found over the same tops, a line whose top
    // is at the edge is that line, not the one before it.
    Line* line = paragraph->lineFromTruncatedY(y + slack - top - paragraph->topMargin * m_scaleFactor);
    if (!line || !line->startBlock) {
        m_charIndexIntoDocumentObjectAtTopOfScreen = 0;
        return;
    }
    InsertionPoint ip;
    ip.paragraph = paragraph;
    ip.block = line->startBlock;
    ip.uiBlockIndex = line->uiStartIndexWithinBlock;
    m_charIndexIntoDocumentObjectAtTopOfScreen = paragraph->charIndexOfInsertionPoint(ip);
}

void DocumentView::restoreDocumentPosition()
{
    DocumentObject* object = m_documentObjectAtTopOfScreen.get();
    if (!object || !m_document)
        return;
    // The remembered object may have left the document since.
    if (m_document->indexOfObject(object) < 0)
        return;
    double y = 0;
    if (auto* paragraph = DynamicCast<Paragraph>(object)) {
        InsertionPoint ip;
        paragraph->updateInsertionPoint(ip, m_charIndexIntoDocumentObjectAtTopOfScreen);
        if (auto* container = DynamicCast<DocumentObjectContainer>(paragraph->parent()))
            container->updateInsertionPointPosition(ip);
        y = ip.pt.y;
    } else {
        y = m_document->YFromDocumentObject(object);
    }
    setContentOffset({ 0, y });
}

} // namespace kelmo
