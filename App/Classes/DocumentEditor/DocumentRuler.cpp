/*
 * Lays out draggable markers for a paragraph's indents and tab stops and turns drags into style
 * changes. The ruler edits its own clone of the paragraph style: positions go from the clone to
 * pixels for the markers, and a drag goes from pixels back into the clone before the ruler's
 * delegate is told. A marker reports the start of a touch, then its changes, then the end, and
 * shows a guide line and a loupe meanwhile. Zoom, horizontal scroll, paragraph rectangle and text
 * direction all enter the pixel places, so the setters for the first three lay the markers out
 * again.
 */
#include "App/Classes/DocumentEditor/DocumentRuler.h"

#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// The farthest a position is drawn; beyond it a file's value is taken as 0.
constexpr double kFarthestInches = 1e6;

} // namespace

// ---- Guide ----

MoverGuideView::MoverGuideView(GraphicsRect frame) : UIView(frame)
{
    // The tag is how a marker finds its guide again, to remove it or to see that it already has
    // one.
    setTag(kTag);
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
}

void MoverGuideView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    context->SaveState();
    // Without antialiasing the one-point line stays sharp instead of being spread over
    // neighbouring pixels.
    context->SetAntialias(false);
    context->SetStrokeColor(GraphicsColor { 1, 0.5, 0, 1 });
    context->SetLineWidth(1);
    context->BeginPath();
    context->MoveTo(1, 0);
    context->LineTo(1, bounds().height);
    context->StrokePath();
    context->RestoreState();
}

// ---- Markers ----

GraphicsRect MoverBase::getAppRect()
{
    const GraphicsRect app = UIScreen::mainScreen().applicationFrame();
    const GraphicsRect screen = UIScreen::mainScreen().bounds();
    // The area runs from the top of the application frame to the bottom of the screen. With a
    // screen height of 1024 and app.y 20 the height is 1004; the markers use it as the length of
    // their guide.
    return { app.x, app.y, screen.width, std::max(0.0, screen.height - app.y) };
}

void MoverBase::removeGuide()
{
    // viewWithTag also looks at the view it is called on, so the second test keeps a marker from
    // removing itself.
    if (UIView* guide = viewWithTag(MoverGuideView::kTag); guide && guide != this)
        guide->removeFromSuperview();
}

NewMagnifierView& MoverBase::loop()
{
    // The loupe is made on first use and then kept, so one marker uses the same loupe for all its
    // drags.
    if (!m_loop) {
        m_loop = NewMagnifierView::viewWithFrame(UIScreen::mainScreen().bounds());
        m_loop->setSelectionStyle(true);
        m_loop->setBackgroundLoopColor(0);
    }
    return *m_loop;
}

void MoverBase::updateLoopWithLastTouchPoint()
{
    NewMagnifierView& loupe = loop();
    loupe.setXOffset(0);
    loupe.setYOffset(-frame().y);
    // Only x follows the finger; the fixed y keeps the loupe at one height while the finger
    // wanders up or down.
    loupe.setTouchPoint({ lastTouchedPoint.x, 30 });
    loupe.setLineHeight(0);
    loupe.setNeedsDisplay();
}

void MoverBase::showSelectionLoop(bool show)
{
    NewMagnifierView& loupe = loop();
    if (!show) {
        // A loupe that is not on screen or is already shrinking is left alone, so a second hide
        // does not restart the animation.
        if (loupe.superview() && !m_loupeShrinking)
            AnimateLoupeGrowth(false);
        return;
    }
    UIView* parent = delegate ? delegate->loopParentView() : superview();
    if (!parent)
        return;
    // Old contents are dropped and the source view is set before the loupe is shown.
    loupe.clearCache();
    loupe.setViewref(superview());
    // Clearing the flag makes the end of a shrink still under way do nothing, so it cannot take
    // away the loupe being shown now.
    m_loupeShrinking = false;
    parent->addSubview(loupe);
    updateLoopWithLastTouchPoint();
    AnimateLoupeGrowth(true);
}

void MoverBase::AnimateLoupeGrowth(bool grow)
{
    NewMagnifierView& loupe = loop();
    const double from = grow ? kLoupeSmallScale : 1, to = grow ? 1 : kLoupeSmallScale;
    loupe.setAffineTransform(GraphicsTransform::Scaling(from, from));
    m_loupeShrinking = !grow;
    // The completion block holds this reference, so a marker deleted at the end of its drag lives
    // until its loupe has finished shrinking.
    Ref<MoverBase> self(*this);
    UIView::animateWithDuration(
        kLoupeGrowthSeconds, 0, [&loupe, to] { loupe.setAffineTransform(GraphicsTransform::Scaling(to, to)); },
        [self, grow](bool) {
            if (!grow)
                self->LoupeDidFinishShrinking();
        });
}

void MoverBase::LoupeDidFinishShrinking()
{
    // Shown again while it shrank: it stays.
    if (!m_loupeShrinking)
        return;
    m_loupeShrinking = false;
    if (m_loop) {
        m_loop->removeFromSuperview();
        // The shrink leaves the loupe at the small scale, so the transform is reset for its next
        // use.
        m_loop->setAffineTransform(GraphicsTransform::Identity());
        m_loop->setViewref(nullptr);
    }
}

RulerBarMoverView::RulerBarMoverView(GraphicsRect frame) : MoverBase(frame)
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
}

void RulerBarMoverView::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    // Only the first finger starts a drag; each further one just raises the count. One finger
    // makes it 1, a second makes it 2, and touchesMoved then ignores moves until end sets it back
    // to 0.
    if (touches.empty() || m_touches++ > 0 || !superview())
        return;
    lastTouchedPoint = touches.front()->locationInView(superview());
    m_bMoved = false;
    const GraphicsRect b = bounds();
    // The guide is a subview hanging from the marker's lower edge, so it moves along with the
    // marker without being placed again.
    addSubview(*MoverGuideView::Create({ b.x + b.width / 2, b.y + b.height, 3, getAppRect().height }));
    showSelectionLoop(true);
    if (delegate)
        delegate->positionWillChange();
}

void RulerBarMoverView::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty() || m_touches != 1 || !superview())
        return;
    lastTouchedPoint = touches.front()->locationInView(superview());
    m_bMoved = true;
    GraphicsRect f = frame();
    // The marker is centred under the finger and keeps its y. The frame must be set before
    // positionChanged, which reads the new place from it and then puts the marker at the limited
    // and snapped one.
    f.x = lastTouchedPoint.x - kHalf;
    setFrame(f);
    updateLoopWithLastTouchPoint();
    if (delegate)
        delegate->positionChanged(*this);
}

void RulerBarMoverView::touchesEnded(const UITouchSet&, UIEvent*)
{
    end(false);
}

void RulerBarMoverView::touchesCancelled(const UITouchSet&, UIEvent*)
{
    end(true);
}

void RulerBarMoverView::end(bool cancelled)
{
    // When several fingers lift one after another, only the first call gets past this, so the end
    // of a drag is reported once.
    if (m_touches == 0)
        return;
    m_touches = 0;
    // The calls to the delegate may take the marker out of its view, and it is still used after
    // them.
    Ref<RulerBarMoverView> keep(*this);
    // A tap without a move changes no margin. positionDidChange below is still sent, so it always
    // pairs with the positionWillChange of the touch.
    if (m_bMoved && !cancelled && delegate)
        delegate->positionChanged(*this);
    removeGuide();
    showSelectionLoop(false);
    if (delegate)
        delegate->positionDidChange();
}

void RulerBarMoverView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const GraphicsRect r = bounds();
    const double x = r.x, y = r.y, w = r.width, h = r.height;
    // The path is built twice because clipping and stroking each use it up. With h 20 the upward
    // marker has its base at 20, its shoulders at 16 and its tip at 6; the other is a plain box
    // from 0 to 12.
    auto outline = [&] {
        context->BeginPath();
        if (facingUp) {
            context->MoveTo(x, y + h);
            context->LineTo(x + w, y + h);
            context->LineTo(x + w, y + 0.8 * h);
            context->LineTo(x + w / 2, 0.3 * h);
            context->LineTo(x, y + 0.8 * h);
        } else {
            context->MoveTo(x, y);
            context->LineTo(x + w, y);
            context->LineTo(x + w, 0.6 * h);
            context->LineTo(x, 0.6 * h);
        }
        context->ClosePath();
    };
    context->SaveState();
    outline();
    context->Clip();
    if (facingUp)
        DrawRectangularGradient(true, { 1, 1, 0.9, 1, 0.6, 0.6, 0.5, 1 }, CGRectMake(0, 0.3 * h, w, 0.7 * h));
    else
        DrawRectangularGradient(true, { 1, 1, 0.9, 1, 0.4, 0.4, 0.35, 1 }, CGRectMake(0, 0, w, 0.7 * h));
    // The clip has to go before the outline is stroked, or the outer half of the line would be cut
    // off.
    context->RestoreState();
    context->SaveState();
    context->SetStrokeColor(GraphicsColor { 0, 0, 0, 1 });
    context->SetLineWidth(1);
    outline();
    context->StrokePath();
    context->RestoreState();
}

TabStopMoverView::TabStopMoverView(GraphicsRect frame) : MoverBase(frame)
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
}

TabStopMoverView::~TabStopMoverView()
{
    StopGuideTimer();
}

void TabStopMoverView::StartGuideTimer()
{
    // Stopping the old timer first means at most one is pending.
    StopGuideTimer();
    // The timer holds no reference: the marker stops it when it goes.
    m_guideTimer = UIApplication::runLoop().ScheduleTimer(kGuideDelay, false, [this](Timer&) { guideTimerFired(); });
}

void TabStopMoverView::StopGuideTimer()
{
    if (m_guideTimer)
        m_guideTimer->Invalidate();
    m_guideTimer = nullptr;
}

void TabStopMoverView::guideTimerFired()
{
    // The timer fires once and is spent, so it is let go here and a later StopGuideTimer has
    // nothing to invalidate.
    m_guideTimer = nullptr;
    // One guide is enough. The marker itself does not count, since viewWithTag may return the view
    // it is called on.
    if (viewWithTag(MoverGuideView::kTag) != nullptr && viewWithTag(MoverGuideView::kTag) != this)
        return;
    const GraphicsRect b = bounds();
    addSubview(*MoverGuideView::Create({ b.x, b.y + b.height, 3, getAppRect().height }));
}

void TabStopMoverView::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty() || m_touches++ > 0 || !superview())
        return;
    lastTouchedPoint = touches.front()->locationInView(superview());
    m_bMoved = false;
    m_bWillDelete = false;
    // The guide comes only after a delay, so a quick tap, such as one of the two that change the
    // type, ends before it appears.
    StartGuideTimer();
    showSelectionLoop(true);
    if (delegate)
        delegate->positionWillChange();
}

void TabStopMoverView::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty() || m_touches != 1 || !superview())
        return;
    lastTouchedPoint = touches.front()->locationInView(superview());
    m_bMoved = true;
    GraphicsRect f = frame();
    // The stop is marked for deletion once the finger is more than a marker's height below the
    // marker's top: with f.y 0 and height 30, a y of 31 marks it and 30 does not. It is worked out
    // anew on each move, so going back up takes the mark away.
    m_bWillDelete = lastTouchedPoint.y - f.y > f.height;
    f.x = lastTouchedPoint.x - RulerBarMoverView::kHalf;
    setFrame(f);
    setNeedsDisplay();
    updateLoopWithLastTouchPoint();
    if (delegate)
        delegate->tabStopPositionChanged(*this);
}

void TabStopMoverView::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    // With no touch to ask, the end counts as a single tap, which changes no type.
    end(false, touches.empty() ? 1 : touches.front()->tapCount());
}

void TabStopMoverView::touchesCancelled(const UITouchSet&, UIEvent*)
{
    end(true, 0);
}

void TabStopMoverView::end(bool cancelled, int taps)
{
    if (m_touches == 0)
        return;
    m_touches = 0;
    // tabStopRemoved drops the ruler's reference and removeFromSuperview the parent's, so this one
    // keeps the marker for the clean-up below.
    Ref<TabStopMoverView> keep(*this);
    DocumentRuler* ruler = delegate;
    if (!cancelled && ruler) {
        // Deletion is tested first because a drag off the ruler has also moved the marker. A
        // double tap counts only when the finger did not move.
        if (m_bWillDelete) {
            ruler->tabStopRemoved(*this);
            removeFromSuperview();
        } else if (m_bMoved) {
            ruler->tabStopPositionChanged(*this);
        } else if (taps == 2) {
            ruler->tabStopTypeChanged(*this);
        }
    }
    m_bWillDelete = false;
    // The timer is stopped before the guide is removed; otherwise it could fire later and add a
    // guide that no touch would take away.
    StopGuideTimer();
    removeGuide();
    showSelectionLoop(false);
    if (ruler)
        ruler->positionDidChange();
}

void TabStopMoverView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    // Only types 0, 1 and 2 have a shape; a marker with another type draws nothing.
    if (!context || m_eType < 0 || m_eType > 2)
        return;
    const GraphicsRect r = bounds();
    const double top = r.y + 0.4 * r.height, bottom = r.y + 0.7 * r.height;
    const double left = r.x + 0.2 * r.width, right = r.x + 0.8 * r.width;
    context->SaveState();
    // Red shows that lifting the finger now deletes the stop.
    context->SetStrokeColor(m_bWillDelete ? GraphicsColor { 1, 0, 0, 1 } : GraphicsColor { 1, 1, 0, 1 });
    context->SetLineWidth(4);
    context->SetLineJoin(0);
    context->BeginPath();
    if (m_eType == 0) {
        context->MoveTo(left, top);
        context->LineTo(left, bottom);
        context->LineTo(right, bottom);
    } else if (m_eType == 1) {
        context->MoveTo(left, top);
        context->LineTo(right, top);
        context->MoveTo((left + right) / 2, top);
        context->LineTo((left + right) / 2, bottom);
    } else {
        context->MoveTo(right, top);
        context->LineTo(right, bottom);
        context->LineTo(left, bottom);
    }
    context->StrokePath();
    context->RestoreState();
}

// ---- The ruler ----

RefPtr<DocumentRuler> DocumentRuler::initWithFrame(GraphicsRect)
{
    // A ruler needs its draw options, so the form without them asserts and makes no ruler.
    BasicAssertFailed(
        "initWithFrame not implemented. use initWithFrame:drawOptions:", __FILE_NAME__, __LINE__, __func__);
    return nullptr;
}

Ref<DocumentRuler> DocumentRuler::initWithFrame(GraphicsRect frame, unsigned drawOptions)
{
    return adoptRef(new DocumentRuler(frame, drawOptions));
}

// The indent markers start with a placeholder size and hidden. PositionMoverViews gives them their
// real frames, and rulerWasShown makes them visible.
DocumentRuler::DocumentRuler(GraphicsRect frame, unsigned drawOptions)
    : RulerBase(frame, drawOptions),
      m_leftIndent(RulerBarMoverView::Create({ 0, 0, 1, 1 })),
      m_rightIndent(RulerBarMoverView::Create({ 0, 0, 1, 1 })),
      m_firstLineLeftIndent(RulerBarMoverView::Create({ 0, 0, 1, 1 }))
{
    setTag(kTag);
    m_bAddBezeledCorners = false;
    m_fFontSize = 16;
    SetStartingNumber(0);
    SetEndingNumber(8.25);
    m_iUnitMultiplier = 1;
    m_iSubGraduationsPerUnit = 8;
    m_bShortGraduations = true;
    m_eHorizontalRulerTextCenteredVertically = true;
    m_bIndentedText = true;
    setTextColor(GraphicsColor { 0.7, 0.7, 0.7, 1 });
    // The first line marker sits in the upper half of the ruler and points down; the other two
    // keep the upward shape in the lower half.
    m_firstLineLeftIndent->facingUp = false;
    for (RulerBarMoverView* marker : { m_leftIndent.get(), m_rightIndent.get(), m_firstLineLeftIndent.get() }) {
        marker->delegate = this;
        marker->setHidden(true);
        addSubview(*marker);
    }
    setBackgroundColor(GraphicsColor { 0.3, 0.3, 0.3, 0 });
}

double DocumentRuler::pixelsToLogicalUnits(double x) const
{
    const double scale = zoomScale * pixelsPerLogicalUnit;
    // At zoom 2 with 72 pixels per unit, an x of 288 gives 2. A zero, negative or non-finite
    // scale, or a non-finite x, gives 0, so no infinity or NaN reaches the style.
    return scale > 0 && std::isfinite(scale) && std::isfinite(x) ? x / scale : 0;
}

double DocumentRuler::Sane(double inches) const
{
    // A value out of range becomes 0 and is not cut to the limit: 2e6 gives 0, not 1e6. Negative
    // values within the range are kept, as a hanging first line needs them.
    return std::isfinite(inches) && std::fabs(inches) <= kFarthestInches ? inches : 0;
}

void DocumentRuler::SetZoomScale(double scale)
{
    // Other methods multiply and divide by the zoom, so a value that is zero, negative or not
    // finite is replaced by 1.
    zoomScale = std::isfinite(scale) && scale > 0 ? scale : 1;
    PositionMoverViews();
    SetupAndPositionTabStops();
    setNeedsDisplay();
}

void DocumentRuler::SetScrollOffset(GraphicsPoint offset)
{
    // The markers' places depend on the horizontal offset only, so a purely vertical scroll is
    // stored without laying them out.
    const bool moved = offset.x != m_containerScrollOffset.x;
    m_containerScrollOffset = offset;
    if (!moved)
        return;
    PositionMoverViews();
    SetupAndPositionTabStops();
    setNeedsDisplay();
}

void DocumentRuler::SetCurrentParagraphRect(GraphicsRect rect)
{
    m_paragraphRect = rect;
    PositionMoverViews();
    SetupAndPositionTabStops();
}

void DocumentRuler::SetParagraphStyle(const ParagraphStyleBase* style)
{
    // The same pointer again keeps the present clone and the edits made in it by drags. A style
    // changed in place is therefore not picked up until clearCache has been called.
    if (style && style == m_sourceStyle)
        return;
    if (!style && !m_paragraphStyle)
        return;
    m_sourceStyle = style;
    // Drags write to this clone, so the caller's style stays as it is until the delegate acts on
    // the change.
    m_paragraphStyle = style ? RefPtr<ParagraphStyleBase>(style->Clone()) : nullptr;
    PositionMoverViews();
    SetupAndPositionTabStops();
}

void DocumentRuler::clearCache()
{
    // Forgetting the source makes the next SetParagraphStyle take a new clone, even from the same
    // pointer.
    m_sourceStyle = nullptr;
    m_paragraphStyle = nullptr;
}

void DocumentRuler::rulerWasShown()
{
    for (RulerBarMoverView* marker : { m_leftIndent.get(), m_rightIndent.get(), m_firstLineLeftIndent.get() })
        marker->setHidden(false);
}

void DocumentRuler::rulerWillHide()
{
    for (RulerBarMoverView* marker : { m_leftIndent.get(), m_rightIndent.get(), m_firstLineLeftIndent.get() })
        marker->setHidden(true);
}

double DocumentRuler::pageOrigin() const
{
    // This is the page's left edge on the ruler: a view offset of 100 scrolled by 30 gives 70. It
    // turns negative once the page is scrolled further than its offset.
    return m_associatedViewOffset.x - m_containerScrollOffset.x;
}

double DocumentRuler::paragraphLeft() const
{
    return pageOrigin() + textUnitsToPixels(m_paragraphRect.x);
}

double DocumentRuler::paragraphRight() const
{
    return pageOrigin() + textUnitsToPixels(m_paragraphRect.x + m_paragraphRect.width);
}

GraphicsPoint DocumentRuler::GetViewOffset()
{
    return { pageOrigin(), m_associatedViewOffset.y };
}

GraphicsRect DocumentRuler::GetAssociatedViewFrame()
{
    const GraphicsRect f = m_associatedViewFrame;
    return { f.x * zoomScale, f.y * zoomScale, f.width * zoomScale, f.height * zoomScale };
}

void DocumentRuler::PositionMoverViews()
{
    // Without a style all three stay 0, and the markers stand at the paragraph's edges.
    double left = 0, right = 0, first = 0;
    if (m_paragraphStyle) {
        left = Sane(m_paragraphStyle->GetEffectiveLeftMargin());
        MarginInfo* margins = m_paragraphStyle->GetMarginInfo();
        right = margins ? Sane(margins->GetRightMargin()) : 0;
        first = Sane(m_paragraphStyle->GetEffectiveFirstLineOffset());
    }
    const double L = logicalUnitsToPixels(left), R = logicalUnitsToPixels(right), F = logicalUnitsToPixels(first);
    const double xL = paragraphLeft(), xR = paragraphRight();
    const double half = RulerBarMoverView::kHalf;
    // The first line offset counts from the left indent, not from the paragraph edge. With xL 100,
    // L 72 and F -36, the left marker is centred on 172 and the first line marker on 136. Taking
    // off half a marker's width turns a centre into a frame's x.
    double firstX = xL + L + F - half, leftX = xL + L - half, rightX = xR - R - half;
    // In right-to-left text the left and first line indents are measured from the right edge and
    // the right indent from the left edge, so sides and signs swap.
    if (m_bRightToLeft) {
        firstX = xR - L - F - half;
        leftX = xR - L - half;
        rightX = xL + R - half;
    }
    const double h = bounds().height;
    // The first line marker has the upper half and the others the lower half, so both can be
    // grasped when they share an x.
    m_firstLineLeftIndent->setFrame({ firstX, 0, RulerBarMoverView::kWidth, h / 2 });
    m_leftIndent->setFrame({ leftX, h / 2, RulerBarMoverView::kWidth, h / 2 });
    m_rightIndent->setFrame({ rightX, h / 2, RulerBarMoverView::kWidth, h / 2 });
    for (RulerBarMoverView* marker : { m_leftIndent.get(), m_rightIndent.get(), m_firstLineLeftIndent.get() })
        marker->setNeedsDisplay();
}

void DocumentRuler::SetupTabStops()
{
    TabInfo* info = m_paragraphStyle ? m_paragraphStyle->GetTabInfo() : nullptr;
    std::vector<TabStop1*> stops;
    if (info) {
        // The number of markers is capped, so a paragraph with a huge tab list does not fill the
        // ruler with views.
        const uint32_t count = std::min(info->GetTabStopCount(), kMaxTabMarkers);
        for (uint32_t j = 0; j < count; ++j)
            stops.push_back(info->GetTabStop(j));
    }
    // Markers of stops no longer there go.
    for (size_t i = m_tabs.size(); i-- > 0;) {
        // Markers are matched to stops by the stop's address. Going from the back, an erase does
        // not shift the entries still to be looked at.
        if (std::find(stops.begin(), stops.end(), m_tabs[i]->tabStop) == stops.end()) {
            m_tabs[i]->removeFromSuperview();
            m_tabs.erase(m_tabs.begin() + long(i));
        }
    }
    for (uint32_t j = 0; j < stops.size(); ++j) {
        TabStop1* stop = stops[j];
        if (!stop)
            continue;
        // A marker whose stop is still there is kept, not made anew, so one being dragged goes on
        // receiving its touches.
        auto shown = std::find_if(
            m_tabs.begin(), m_tabs.end(), [&](const Ref<TabStopMoverView>& m) { return m->tabStop == stop; });
        if (shown != m_tabs.end()) {
            // A kept marker stands where its stop is now: after a drag its
            // old place would put it back where the stop no longer is.
            (*shown)->m_fX = Sane(stop->GetPosition());
            (*shown)->m_eType = stop->GetTabStopType();
            continue;
        }
        Ref<TabStopMoverView> marker = TabStopMoverView::Create({ 0, 0, 1, 1 });
        marker->m_eType = stop->GetTabStopType();
        marker->m_fX = Sane(stop->GetPosition());
        marker->tabStop = stop;
        // The index is the stop's place in the tab list, which the change and delete calls need.
        marker->tabIndex = j;
        marker->delegate = this;
        addSubview(*marker);
        m_tabs.push_back(marker);
    }
}

void DocumentRuler::SetupAndPositionTabStops()
{
    SetupTabStops();
    const double h = bounds().height;
    for (const Ref<TabStopMoverView>& marker : m_tabs) {
        // The marker's left edge, not its centre, stands for the stop; tabPosition reads it back
        // in the same way.
        const double x = m_bRightToLeft ? paragraphRight() - logicalUnitsToPixels(marker->m_fX)
                                        : paragraphLeft() + logicalUnitsToPixels(marker->m_fX);
        marker->setFrame({ x, 0, TabStopMoverView::kWidth, h });
        marker->setNeedsDisplay();
    }
}

void DocumentRuler::positionWillChange()
{
    if (delegate)
        delegate->rulerBarWillChange();
}

void DocumentRuler::positionDidChange()
{
    if (delegate)
        delegate->rulerBarDidChange();
}

void DocumentRuler::positionChanged(UIView& marker)
{
    if (!m_paragraphStyle)
        return;
    // Adds back the half width that PositionMoverViews took off, which gives the marker's centre.
    const double m = marker.frame().x + RulerBarMoverView::kHalf;
    const double x0 = pageOrigin(), xL = paragraphLeft(), xR = paragraphRight();
    const double width = RulerBarMoverView::kWidth;
    if (&marker == m_leftIndent.get()) {
        // In left-to-right text the indent can go left of the paragraph down to the page edge, but
        // stays one marker's width short of the right marker. With x0 0, xL 100, the right
        // marker's frame at 500 and a width of 20, a centre at 600 gives 380 and one at -10 gives
        // -100.
        const double d = m_bRightToLeft ? xR - std::max(m, x0)
                                        : std::min(std::max(m, x0) - xL, (m_rightIndent->frame().x - xL) - width);
        m_paragraphStyle->GetMarginInfoForWriting()->SetLeftMargin_(Snap(pixelsToLogicalUnits(d)));
        // Laying out again puts the marker at the snapped place. The first line marker moves too,
        // because its offset counts from the left indent.
        PositionMoverViews();
        if (delegate)
            delegate->paragraphLeftIndentStyleChangedByRuler(*this);
    } else if (&marker == m_rightIndent.get()) {
        // A place inside the paragraph gives a negative distance here, and the sign is turned when
        // it is stored. At 72 pixels per unit, xR 500 and a centre at 428 give -72, so the margin
        // is 1.
        const double d = m_bRightToLeft ? xL - m : std::max(m - xR, (m_leftIndent->frame().x - xR) + width);
        m_paragraphStyle->GetMarginInfoForWriting()->SetRightMargin_(-Snap(pixelsToLogicalUnits(d)));
        PositionMoverViews();
        if (delegate)
            delegate->paragraphRightIndentStyleChangedByRuler(*this);
    } else if (&marker == m_firstLineLeftIndent.get()) {
        const double d = m_bRightToLeft ? xR - m : std::min(m - xL, (m_rightIndent->frame().x - xL) - width);
        // The distance is from the paragraph edge, but the style keeps the offset from the left
        // indent, so that indent is taken off. A marker at 0.5 with a left indent of 1 stores
        // -0.5.
        m_paragraphStyle->SetFirstLineOffset_(
            Snap(pixelsToLogicalUnits(d) - Sane(m_paragraphStyle->GetEffectiveLeftMargin())));
        PositionMoverViews();
        if (delegate)
            delegate->paragraphFirstLineIndentStyleChangedByRuler(*this);
    }
}

double DocumentRuler::tabPosition(const TabStopMoverView& marker) const
{
    const double x = marker.frame().x;
    // The reverse of the placing in SetupAndPositionTabStops; the two have to change together.
    return m_bRightToLeft ? pixelsToLogicalUnits(paragraphRight() - x) : pixelsToLogicalUnits(x - paragraphLeft());
}

void DocumentRuler::renumberTabs()
{
    TabInfo* info = m_paragraphStyle ? m_paragraphStyle->GetTabInfo() : nullptr;
    if (!info)
        return;
    const uint32_t count = info->GetTabStopCount();
    for (const Ref<TabStopMoverView>& marker : m_tabs) {
        for (uint32_t j = 0; j < count; ++j) {
            // A change can move a stop to another place in the list, so each marker looks up its
            // index by the stop's address. One whose stop is not found keeps its old index.
            if (info->GetTabStop(j) == marker->tabStop) {
                marker->tabIndex = j;
                break;
            }
        }
    }
}

TabStop1* DocumentRuler::replacementStop(TabInfo& info, const TabStopMoverView& marker, double position) const
{
    // The stop a change put in: the one at the place that no other marker
    // stands for.
    for (uint32_t j = 0; j < info.GetTabStopCount(); ++j) {
        TabStop1* stop = info.GetTabStop(j);
        // The marker itself is left out of this test, so a stop that was changed in place is still
        // found for it.
        const bool other = std::any_of(m_tabs.begin(), m_tabs.end(),
            [&](const Ref<TabStopMoverView>& m) { return m.get() != &marker && m->tabStop == stop; });
        if (!other && stop && stop->GetPosition() == position)
            return stop;
    }
    return nullptr;
}

void DocumentRuler::tabStopPositionChanged(TabStopMoverView& marker)
{
    // Asks for tab info that may be written to; without it, or with an index past the end, the
    // drag leaves the stops alone.
    TabInfo* info = m_paragraphStyle ? m_paragraphStyle->GetTabInfoForWriting() : nullptr;
    if (!info || marker.tabIndex >= info->GetTabStopCount())
        return;
    const double position = tabPosition(marker);
    const double kept = info->GetTabStop(marker.tabIndex)->GetPosition();
    (void)kept;
    info->ModifyTabStop_(marker.tabIndex, position, marker.m_eType, 0);
    // The marker has to point to the new stop before renumberTabs, which matches by address. If
    // none is found it keeps the stop it had.
    if (TabStop1* replacement = replacementStop(*info, marker, position))
        marker.tabStop = replacement;
    renumberTabs();
    if (delegate)
        delegate->paragraphTabStyleChangedByRuler(*this, marker.tabStop);
}

void DocumentRuler::tabStopTypeChanged(TabStopMoverView& marker)
{
    TabInfo* info = m_paragraphStyle ? m_paragraphStyle->GetTabInfoForWriting() : nullptr;
    if (!info || marker.tabIndex >= info->GetTabStopCount())
        return;
    // Each double tap steps the type round from 0 to 1 to 2 and back to 0. An unexpected type also
    // becomes 0.
    const int32_t type = marker.m_eType == 0 ? 1 : marker.m_eType == 1 ? 2 : 0;
    const double position = info->GetTabStop(marker.tabIndex)->GetPosition();
    info->ModifyTabStop_(marker.tabIndex, position, type, 0);
    TabStop1* stop = replacementStop(*info, marker, position);
    renumberTabs();
    // The marker is drawn anew with the type (its stop may be the same
    // object, changed in place).
    marker.m_eType = type;
    if (stop)
        marker.tabStop = stop;
    marker.setNeedsDisplay();
    if (delegate)
        delegate->paragraphTabStyleChangedByRuler(*this, stop);
    SetupAndPositionTabStops();
}

void DocumentRuler::tabStopRemoved(TabStopMoverView& marker)
{
    TabInfo* info = m_paragraphStyle ? m_paragraphStyle->GetTabInfoForWriting() : nullptr;
    // The erase below drops the list's reference, while the marker is still in use.
    Ref<TabStopMoverView> keep(marker);
    TabStop1* stop = marker.tabStop;
    if (info && marker.tabIndex < info->GetTabStopCount())
        info->DeleteTabStop_(marker.tabIndex);
    // Deleting closes the gap in the tab list, so the markers behind it move down by one: with 1
    // removed from 0 to 3, 2 becomes 1 and 3 becomes 2.
    for (const Ref<TabStopMoverView>& other : m_tabs)
        if (other.get() != &marker && other->tabIndex > marker.tabIndex)
            --other->tabIndex;
    m_tabs.erase(std::remove_if(
                     m_tabs.begin(), m_tabs.end(), [&](const Ref<TabStopMoverView>& m) { return m.get() == &marker; }),
        m_tabs.end());
    if (delegate)
        delegate->paragraphTabStyleChangedByRuler(*this, stop);
}

void DocumentRuler::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    RulerBase::touchesEnded(touches, event);
    // Only a double tap on the ruler adds a stop; single taps end with the base's handling.
    if (touches.empty() || touches.front()->tapCount() != 2)
        return;
    const double x = touches.front()->locationInView(superview()).x;
    const double position
        = m_bRightToLeft ? pixelsToLogicalUnits(paragraphRight() - x) : pixelsToLogicalUnits(x - paragraphLeft());
    // The ruler adds no stop itself. It gives the delegate the position and then sets up the
    // markers again, so a stop that the delegate put into the ruler's style gets its marker.
    if (delegate)
        delegate->tabStopInsertedAt(position);
    SetupAndPositionTabStops();
}

} // namespace kelmo
