/*
 * Places, blinks and draws the text caret, and places and draws the handles at the two ends of a
 * selection. Both controllers turn a document position into a rectangle through the free
 * GetCursorRect, which takes a page and a point from the layout and scales them to the scroll
 * view's pixels. They then shift that rectangle by the caller's offset and make it a view's frame;
 * the views draw later from their bounds and flags. Document info must be set first, since without
 * it a position gives an empty rectangle. The blink runs on a repeating timer that is replaced
 * whenever visibility is set.
 */
#include "App/Classes/PageView/CursorController.h"

#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageView/SelectionHandleImage.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIApplication.h"

#include <cmath>
#include <cstring>

namespace kelmo {

namespace {

constexpr double kBarWidth = 2;

// One NaN or infinite field is enough to fail, so GetCursorRect can answer with an empty rectangle
// instead of handing such a number on to a view's frame.
bool Finite(const GraphicsRect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

void FillBar(GraphicsContext& context, const GraphicsRect& bar)
{
    // Without antialiasing the narrow bar keeps hard edges when it falls between pixels. The
    // setting and the fill colour stay changed in the context afterwards.
    context.SetAntialias(false);
    context.SetFillColor(CaretColor());
    context.FillRect(bar);
}

} // namespace

GraphicsColor CaretColor()
{
    return kCaretBlue;
}

RefPtr<GraphicsImage> SelectionHandleImage()
{
    // Decoded on first use and kept: every handle draws the same knob.
    static const RefPtr<GraphicsImage> s_knob = []() -> RefPtr<GraphicsImage> {
        // The entry with the null name ends the walk. The first entry with a matching name settles
        // the result, even if decoding it gives null; a null is kept like a picture, so the search
        // is not repeated.
        for (const EmbeddedResource* r = GeneratedAppImages(); r->name; ++r)
            if (std::strcmp(r->name, kSelectionHandleImageName) == 0)
                return ImageDecoder::DecodeImage({ reinterpret_cast<const uint8_t*>(r->data), r->size });
        return nullptr;
    }();
    return s_knob;
}

GraphicsRect GetCursorRect(const DocumentPosition& position, DocumentInfo* info, CoreTextScrollView* scrollView)
{
    if (!info || !scrollView)
        return {};
    // The same flag goes to the page lookup and the point lookup, so at a page break both answer
    // for the same side of the break.
    const bool earlier = info->GetFavourEarlierPage();
    CoreTextPageInfo* page = info->pageContainingDocumentPosition(position.GetGlyphOffset(), earlier);
    // A position no laid-out page holds has no caret.
    if (!page)
        return {};
    // A point of (-1, -1) is the layout's answer for no place, so it is tested before any scaling
    // would disguise it.
    const GraphicsPoint p = info->pointFromDocumentPosition(position, earlier, true);
    if (p.x == -1 && p.y == -1)
        return {};
    const double x = scrollView->TextUnitsToPixels(p.x);
    // The point's y counts from the top of its page, so the page's own top in the scroll view is
    // added after scaling.
    const double baseline = scrollView->TextUnitsToPixels(p.y) + scrollView->yFromPage(page->pageIndex);
    const bool start = info->favourStartOfLine;
    const double h
        = scrollView->TextUnitsToPixels(DocumentLayoutHelper::glyphHeightAtDocumentPosition(position, *page, start));
    const double d = scrollView->TextUnitsToPixels(
        DocumentLayoutHelper::glyphDescentHeightAtDocumentPosition(position, *page, start));
    // The point lies on the baseline: the rectangle rises h above it and reaches d below. With a
    // baseline at 100, h 14 and d 4 it starts at y 86 and is 18 high.
    const GraphicsRect r { x, baseline - h, CursorController::kWidth, h + d };
    return Finite(r) ? r : GraphicsRect {};
}

// ---- Caret ----

void CursorView::drawRect(const GraphicsRect&)
{
    // Centres the bar in the wider view: at a width of 12 it covers 5 to 7. As setCursorPosition
    // moves the view left by 6, the bar ends up one unit to each side of the caret's x.
    if (GraphicsContext* context = GraphicsContext::GetCurrent())
        FillBar(*context, { (bounds().width - kBarWidth) / 2, 0, kBarWidth, bounds().height });
}

Ref<CursorController> CursorController::initWithParent(CoreTextScrollView* parent)
{
    return adoptRef(new CursorController(parent));
}

// The view starts both hidden and at alpha 0. SetVisible lifts the hiding, while the alpha is
// changed by flash alone, so both must be right before the caret shows. Interaction is off so that
// touches go to the text beneath.
CursorController::CursorController(CoreTextScrollView* owner) : parent(owner)
{
    UIView& view = GetCursorView();
    view.setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    view.setOpaque(false);
    view.setUserInteractionEnabled(false);
    view.setAlpha(0);
    view.setHidden(true);
}

CursorController::~CursorController()
{
    // The timer's callback captures this controller's bare pointer, so it must be stopped before
    // the members go.
    if (m_timer)
        m_timer->Invalidate();
}

UIView& CursorController::GetCursorView()
{
    if (!cursorView)
        cursorView = CursorView::Create();
    return *cursorView;
}

// Any running timer is stopped first, even when showing an already visible caret, so there is
// never more than one and the blink period starts afresh. The alpha is left alone: a caret shown
// for the first time appears at the first tick or when setCursorPosition forces it on.
void CursorController::SetVisible(bool show)
{
    GetCursorView().setHidden(!show);
    if (m_timer)
        m_timer->Invalidate();
    m_timer = nullptr;
    if (show) {
        // The timer holds no reference: the controller invalidates it
        // before it goes.
        m_timer = UIApplication::runLoop().ScheduleTimer(kBlinkSeconds, true, [this](Timer&) { flash(); });
    }
    m_visible = show;
    GetCursorView().setNeedsDisplay();
}

void CursorController::flash()
{
    bFlashOn = !bFlashOn;
    const double alpha = bFlashOn ? 1 : 0;
    UIView& view = GetCursorView();
    UIView::animateWithDuration(kFadeSeconds, 0, [&view, alpha] { view.setAlpha(alpha); });
}

void CursorController::ForceFlashOn()
{
    // flash inverts the flag, so clearing it first makes the next flash fade in whatever the phase
    // was. With no valid timer the flag stays false and the alpha is untouched.
    bFlashOn = false;
    if (m_timer && m_timer->IsValid())
        flash();
}

GraphicsRect CursorController::GetCursorRect(const DocumentPosition& position) const
{
    return kelmo::GetCursorRect(position, m_pDocumentInfo, parent);
}

void CursorController::setCursorPosition(const DocumentPosition& position, double offset)
{
    const GraphicsRect r = GetCursorRect(position);
    UIView& view = GetCursorView();
    // No laid-out page holds the position: no caret, until one does.
    const bool nowhere = r.width == 0 && r.height == 0;
    // Hiding here leaves m_visible and the timer as they are, so a later call with a position that
    // has a page brings the caret back without another SetVisible.
    view.setHidden(nowhere || !m_visible);
    if (nowhere)
        return;
    view.setFrame({ offset + r.x - kWidth / 2, r.y, r.width, r.height });
    // A caret that has just moved is lit at once, so it doesn't vanish while the user types or
    // steps through text.
    ForceFlashOn();
}

// ---- Handles ----

void SelectionHandleView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const double W = bounds().width, H = bounds().height;
    const double k = SelectionRangeController::kKnobSize;
    // The start knob sits one unit below the top and the end knob one unit above the bottom. In a
    // handle 42 high they cover 1 to 13 and 29 to 41.
    const GraphicsRect knob = m_start ? GraphicsRect { 0, 1, k, k } : GraphicsRect { 0, H - k - 1, k, k };
    // The knob's picture, whole pixels kept hard-edged when the view is scaled.
    if (RefPtr<GraphicsImage> image = SelectionHandleImage()) {
        const int quality = context->GetInterpolationQuality();
        context->SetAntialias(false);
        context->SetInterpolationQuality(GraphicsContext::kInterpolationNone);
        context->DrawImage(knob, *image);
        context->SetInterpolationQuality(quality);
    }
    // The line leaves out one knob's height at each end, which equals the extension
    // SetSelectionRange adds, so it spans just the text: 12 to 30 in a handle 42 high. The maximum
    // keeps a handle shorter than two knobs from giving a negative height.
    if (m_showHandleLine)
        FillBar(*context, { (W - kBarWidth) / 2, k, kBarWidth, std::max(0.0, H - 2 * k) });
}

Ref<SelectionRangeController> SelectionRangeController::initWithParent(CoreTextScrollView* parent)
{
    return adoptRef(new SelectionRangeController(parent));
}

SelectionRangeController::SelectionRangeController(CoreTextScrollView* owner)
    : parent(owner),
      m_start(SelectionHandleView::initWithFrame({})),
      m_end(SelectionHandleView::initWithFrame({})),
      m_paragraphStart(SelectionHandleView::initWithFrame({})),
      m_paragraphEnd(SelectionHandleView::initWithFrame({}))
{
    for (SelectionHandleView* view : { m_start.get(), m_end.get(), m_paragraphStart.get(), m_paragraphEnd.get() }) {
        view->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
        view->setOpaque(false);
        view->setUserInteractionEnabled(false);
        view->setHidden(true);
    }
    m_start->setStart(true);
    m_paragraphStart->setStart(true);
    m_paragraphStart->setShowHandleLine(false);
    m_paragraphEnd->setShowHandleLine(false);
}

bool SelectionRangeController::paragraphMode() const
{
    return parent && parent->paragraphBasedSelection();
}

// Affects the two text handles whatever the selection mode, and leaves m_bVisible unchanged;
// SetVisible is the call that picks the pair by mode.
void SelectionRangeController::ShowHandles(bool show)
{
    m_start->setHidden(!show);
    m_end->setHidden(!show);
}

void SelectionRangeController::SetVisible(bool show)
{
    // The mode is read at the time of the call and one pair at most is shown, so a change of mode
    // needs another call to swap the pairs.
    const bool paragraphs = paragraphMode();
    m_start->setHidden(!show || paragraphs);
    m_end->setHidden(!show || paragraphs);
    m_paragraphStart->setHidden(!show || !paragraphs);
    m_paragraphEnd->setHidden(!show || !paragraphs);
    for (SelectionHandleView* view : { m_start.get(), m_end.get(), m_paragraphStart.get(), m_paragraphEnd.get() })
        view->setNeedsDisplay();
    m_bVisible = show;
}

void SelectionRangeController::SetSelectionRange(const DocumentRange& range, double offset)
{
    if (!m_pDocumentInfo || !parent)
        return;
    DocumentInfo& info = *m_pDocumentInfo;
    // An end on a line break is shown at the start of the next line.
    info.setFavoursStartOfLine(true);
    // Both ends are measured after the start-of-line flag is set, because GetCursorRect reads it
    // from the document info. The flag is not put back here.
    const GraphicsRect s = GetCursorRect(*range.GetStart(), &info, parent);
    const GraphicsRect e = GetCursorRect(*range.GetEnd(), &info, parent);
    const double half = CursorController::kWidth / 2, ext = kHandleExtension;
    // Half the caret width centres the handle on the caret's x, and the extension makes room for a
    // knob above and below. A caret rectangle at y 86, 18 high, gives a handle at y 74, 42 high.
    m_start->setFrame({ offset + s.x - half, s.y - ext, s.width, s.height + 2 * ext });
    m_end->setFrame({ offset + e.x - half, e.y - ext, e.width, e.height + 2 * ext });
    m_start->setNeedsDisplay();
    m_end->setNeedsDisplay();
    if (!paragraphMode())
        return;
    const double k = kKnobSize;
    // Centres a knob on the paragraph's top edge for the first end, or its bottom edge for the
    // last. A paragraph at x 50, 200 wide, puts the knob's left at 144 plus the offset. No page or
    // no frame gives an empty rectangle.
    auto knob = [&](const DocumentPosition& position, bool first) -> GraphicsRect {
        CoreTextPageInfo* page = info.pageContainingDocumentPosition(position.GetGlyphOffset(), false);
        ParagraphFrame* frame
            = page ? DocumentLayoutHelper::paragraphFrameFromDocumentPosition(position, *page, first) : nullptr;
        if (!frame)
            return {};
        const GraphicsRect p = parent->textRectToPixelRect(frame->rect);
        const double top = parent->yFromPage(page->pageIndex);
        const double y = first ? top + p.y : top + p.y + p.height;
        return { offset + p.x + p.width / 2 - k / 2, y - k / 2, k, k };
    };
    m_paragraphStart->setFrame(knob(*range.GetStart(), true));
    m_paragraphEnd->setFrame(knob(*range.GetEnd(), false));
}

namespace {

// Edges count as inside. With a slop of 8, a knob 12 wide takes touches over a width of 28.
bool InGrown(const GraphicsRect& frame, GraphicsPoint point, double slop)
{
    return point.x >= frame.x - slop && point.x <= frame.MaxX() + slop && point.y >= frame.y - slop
        && point.y <= frame.MaxY() + slop;
}

} // namespace

// The point is compared with the frame of the current mode's view, so it must be in the
// coordinates of the handles' superview, and SetSelectionRange must have placed that view.
bool SelectionRangeController::PointOverSelectionStart(GraphicsPoint point) const
{
    return InGrown((paragraphMode() ? m_paragraphStart : m_start)->frame(), point, kTouchSlop);
}

bool SelectionRangeController::PointOverSelectionEnd(GraphicsPoint point) const
{
    return InGrown((paragraphMode() ? m_paragraphEnd : m_end)->frame(), point, kTouchSlop);
}

} // namespace kelmo
