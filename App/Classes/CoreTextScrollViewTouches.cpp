// CoreTextScrollView's touches: a tap places the caret, a double tap
// selects the word and a triple tap the paragraph under it; a touch that
// goes down on a selection handle drags that end of the selection.

#include "App/Classes/CoreTextScrollView.h"

#include "App/Classes/DocumentLayoutHelper.h"

namespace kelmo {

namespace {

// A touch that moves further than this is no tap (view units).
constexpr double kTapSlop = 10;

UITouch* FirstTouch(const UITouchSet& touches)
{
    return touches.empty() ? nullptr : touches.front();
}

} // namespace

void CoreTextScrollView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    UITouch* touch = FirstTouch(touches);
    if (!touch || !m_documentInfo) {
        FixScrollView::touchesBegan(touches, event);
        return;
    }
    const GraphicsPoint p = touch->locationInView(this);
    m_touchDownPoint = p;
    m_touchMoved = false;
    m_selectionDragging = false;
    SelectionRangeController& handles = selectionRangeController();
    if (!m_documentInfo->GetSelectionRange().IsEmpty() && handles.GetVisible()) {
        const bool overStart = handles.PointOverSelectionStart(p);
        const bool overEnd = handles.PointOverSelectionEnd(p);
        if (overStart || overEnd) {
            m_selectionDragging = true;
            m_draggingStart = overStart && !overEnd;
            // The finger drags the handle, not the page.
            setScrollEnabled(false);
        }
    }
}

void CoreTextScrollView::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    UITouch* touch = FirstTouch(touches);
    if (!touch || !m_documentInfo) {
        FixScrollView::touchesMoved(touches, event);
        return;
    }
    const GraphicsPoint p = touch->locationInView(this);
    if (std::abs(p.x - m_touchDownPoint.x) > kTapSlop || std::abs(p.y - m_touchDownPoint.y) > kTapSlop)
        m_touchMoved = true;
    if (!m_selectionDragging)
        return;
    RefPtr<DocumentPosition> at = positionAtContentPoint(p, nullptr);
    if (!at)
        return;
    DocumentRange& selection = m_documentInfo->GetSelectionRange();
    Ref<DocumentPosition> fixed = (m_draggingStart ? selection.GetEnd() : selection.GetStart())->Clone();
    // A handle dragged past the other end keeps at least one glyph.
    if (m_draggingStart && at->Compare(*fixed) <= 0) {
        at->MoveTo(static_cast<uint32_t>(std::max<int64_t>(0, fixed->GetGlyphOffset() - 1)));
    } else if (!m_draggingStart && fixed->Compare(*at) <= 0) {
        at->MoveTo(static_cast<uint32_t>(fixed->GetGlyphOffset() + 1));
    }
    Ref<DocumentRange> range
        = m_draggingStart ? DocumentRange::Create(*at, *fixed) : DocumentRange::Create(*fixed, *at);
    selectionWillChange();
    doSetSelectedTextRange(*CoreTextRange::initWithDocumentRange(*range), false);
    selectionDidChange();
    updateCursorPosition();
}

void CoreTextScrollView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    UITouch* touch = FirstTouch(touches);
    if (!touch || !m_documentInfo) {
        FixScrollView::touchesEnded(touches, event);
        return;
    }
    if (m_selectionDragging) {
        m_selectionDragging = false;
        setScrollEnabled(true);
        SetUndoBoundary();
        return;
    }
    if (m_touchMoved)
        return;
    if (!isFirstResponder() && canBecomeFirstResponder())
        becomeFirstResponder();
    CoreTextPageInfo* page = nullptr;
    const GraphicsPoint p = touch->locationInView(this);
    if (!positionAtContentPoint(p, &page) || !page)
        return;
    GraphicsPoint relative = GetPointRelativeToTopOfContainingPage(p);
    relative.x -= pageViewsOffset();
    setInsertionPointFromPoint(PixelPointToTextPoint(relative), *page, true);
    if (touch->tapCount() == 2)
        selectWordAtInsertionPoint();
    else if (touch->tapCount() >= 3)
        selectParagraphAtInsertionPoint();
    if (touch->tapCount() >= 2)
        updateCursorPosition();
    SetUndoBoundary();
}

void CoreTextScrollView::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    // Interrupted: the gesture ends as a lift would for scrolling and
    // dragging, without moving the caret.
    if (m_selectionDragging)
        setScrollEnabled(true);
    m_selectionDragging = false;
    m_draggingStart = false;
    m_touchMoved = false;
    FixScrollView::touchesCancelled(touches, event);
}

} // namespace kelmo
