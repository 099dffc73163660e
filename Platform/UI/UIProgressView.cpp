/*
 * Draws a two-colour progress bar and a ring of fading spokes, and moves both with timers on the
 * UI run loop. The bar stores only the start, end and start time of a change: displayedProgress
 * works out the fraction from the clock at each draw, and the timers merely ask for redraws. The
 * spinner's position is m_step, which its repeating timer advances. Starting, stopping, hiding and
 * window changes each end up in updateTimer, which makes the timer's existence match the view's
 * state.
 */
#include "Platform/UI/UIProgressView.h"

#include "Platform/UI/UIApplication.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr double kProgressAnimationSeconds = 0.25;

double SpinnerSide(UIActivityIndicatorViewStyle style)
{
    return style == UIActivityIndicatorViewStyle::kWhiteLarge ? 37 : 20;
}

GraphicsColor SpinnerColor(UIActivityIndicatorViewStyle style)
{
    return style == UIActivityIndicatorViewStyle::kGray ? GraphicsColor { 0.5, 0.5, 0.5, 1 } : UIControlColors::kWhite;
}

} // namespace

UIProgressView::UIProgressView(UIProgressViewStyle style, GraphicsRect frame) : UIView(frame), m_style(style)
{
    setOpaque(false);
    setUserInteractionEnabled(false);
    // The base was built with the caller's height, so the frame is set again with the fixed one:
    // 100 by 9 becomes 100 by 2.
    setFrame({ frame.x, frame.y, frame.width, kHeight });
}

Ref<UIProgressView> UIProgressView::Create(UIProgressViewStyle style, GraphicsRect frame)
{
    return adoptRef(new UIProgressView(style, frame));
}

void UIProgressView::setBounds(GraphicsRect bounds)
{
    UIView::setBounds({ bounds.x, bounds.y, bounds.width, kHeight });
}

void UIProgressView::setProgressViewStyle(UIProgressViewStyle style)
{
    m_style = style;
    setNeedsDisplay();
}

void UIProgressView::setProgress(double progress, bool animated)
{
    // NaN is tested first because its comparisons are all false, so clamp would let it through.
    const double value = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    // Read before m_progress and m_animationStart change, since displayedProgress uses both. A
    // change from 0 to 1 interrupted after 0.125 s therefore goes on from 0.5 instead of jumping.
    m_animationFrom = displayedProgress();
    m_progress = value;
    // A negative start means no animation, so an unanimated call also ends one that is under way.
    m_animationStart = -1;
    if (animated && value != m_animationFrom) {
        m_animationStart = UIApplication::now();
        // Each timer's callback copies this reference, which keeps the view alive until the
        // callbacks are gone.
        Ref<UIProgressView> self(*this);
        // Five one-shot redraws, due at 0.05, 0.10, 0.15, 0.20 and 0.25 s. Those left over from an
        // earlier call only cause extra redraws, as they carry no value.
        for (int i = 1; i <= 5; ++i) {
            UIApplication::runLoop().ScheduleTimer(
                kProgressAnimationSeconds * i / 5, false, [self](Timer&) { self->setNeedsDisplay(); });
        }
    }
    setNeedsDisplay();
}

// Interpolates linearly: from 0.2 to 0.6, 0.1 s in, t is 0.4 and the result 0.36. Once t reaches 1
// the target is returned, so m_animationStart need not be reset. The lower clamp covers a clock
// reading before the start.
double UIProgressView::displayedProgress() const
{
    if (m_animationStart >= 0) {
        const double t = (UIApplication::now() - m_animationStart) / kProgressAnimationSeconds;
        if (t < 1)
            return m_animationFrom + (m_progress - m_animationFrom) * std::clamp(t, 0.0, 1.0);
    }
    return m_progress;
}

void UIProgressView::setProgressTintColor(const GraphicsColor& color)
{
    m_tint = color;
    setNeedsDisplay();
}

void UIProgressView::setTrackTintColor(const GraphicsColor& color)
{
    m_track = color;
    setNeedsDisplay();
}

GraphicsSize UIProgressView::sizeThatFits(GraphicsSize size)
{
    // A zero, negative, infinite or NaN width falls back to the present one.
    return { std::isfinite(size.width) && size.width > 0 ? size.width : bounds().width, kHeight };
}

void UIProgressView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const GraphicsRect b = bounds().Standardized();
    // The track covers the whole bar first and the tint goes over its left part: at 0.25, a bar
    // 200 wide gets 50 of tint.
    context->SetFillColor(m_track);
    context->FillRect(b);
    context->SetFillColor(m_tint);
    context->FillRect({ b.x, b.y, b.width * displayedProgress(), b.height });
}

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : UIView({ 0, 0, SpinnerSide(style), SpinnerSide(style) }),
      m_style(style),
      m_color(SpinnerColor(style))
{
    setOpaque(false);
    setUserInteractionEnabled(false);
    // The view begins stopped with m_hidesWhenStopped true, so it must begin hidden.
    UIView::setHidden(true);
}

Ref<UIActivityIndicatorView> UIActivityIndicatorView::Create(UIActivityIndicatorViewStyle style)
{
    return adoptRef(new UIActivityIndicatorView(style));
}

UIActivityIndicatorView::~UIActivityIndicatorView()
{
    // The timer's callback uses a raw pointer to this view, so it must not outlive it.
    if (m_timer)
        m_timer->Invalidate();
}

void UIActivityIndicatorView::setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style)
{
    m_style = style;
    // This replaces a colour given through setColor; a caller wanting both sets the style first.
    m_color = SpinnerColor(style);
    // The centre is read before the resize and put back after it, so the spinner changes size
    // about the same point.
    const GraphicsPoint c = center();
    const double side = SpinnerSide(style);
    setBounds({ 0, 0, side, side });
    setCenter(c);
    setNeedsDisplay();
}

void UIActivityIndicatorView::startAnimating()
{
    if (m_animating)
        return;
    m_animating = true;
    // Starting shows the view even if setHidden(true) had hidden it. Both flags must be set before
    // updateTimer, which reads them.
    UIView::setHidden(false);
    updateTimer();
    setNeedsDisplay();
}

void UIActivityIndicatorView::stopAnimating()
{
    if (!m_animating)
        return;
    m_animating = false;
    if (m_hidesWhenStopped)
        UIView::setHidden(true);
    updateTimer();
    setNeedsDisplay();
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // While the spinner turns, the new setting waits for the next stop; while stopped, visibility
    // follows it at once.
    if (!m_animating)
        UIView::setHidden(hides);
    updateTimer();
}

void UIActivityIndicatorView::setColor(const GraphicsColor& color)
{
    m_color = color;
    setNeedsDisplay();
}

void UIActivityIndicatorView::setHidden(bool hidden)
{
    UIView::setHidden(hidden);
    updateTimer();
}

void UIActivityIndicatorView::didMoveToWindow()
{
    updateTimer();
}

void UIActivityIndicatorView::updateTimer()
{
    const bool shown = m_animating && window() && !isHidden();
    // m_timer is non-null exactly while the spinner is shown turning. Repeated calls thus never
    // start a second timer, and past this test a view not shown is known to have one to
    // invalidate.
    if (shown == (m_timer != nullptr))
        return;
    if (!shown) {
        m_timer->Invalidate();
        m_timer = nullptr;
        return;
    }
    // The timer holds no reference: the view invalidates it when it goes.
    UIActivityIndicatorView* self = this;
    // Twelve ticks a second, with m_step wrapping from 11 to 0. Stopping leaves m_step alone, so a
    // restart goes on from the same spoke.
    m_timer = UIApplication::runLoop().ScheduleTimer(1.0 / kSpokes, true, [self](Timer&) {
        self->m_step = (self->m_step + 1) % kSpokes;
        self->setNeedsDisplay();
    });
}

GraphicsSize UIActivityIndicatorView::sizeThatFits(GraphicsSize)
{
    const double side = SpinnerSide(m_style);
    return { side, side };
}

void UIActivityIndicatorView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const GraphicsRect b = bounds().Standardized();
    const double side = std::min(b.width, b.height);
    const double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    const double outer = side / 2, inner = side / 4;
    // A side of 37 gives lines about 3.1 wide and 20 about 1.7; below 18 the minimum of 1.5
    // applies.
    const double width = std::max(1.5, side / 12);
    context->SetLineCap(1);
    context->SetLineWidth(width);
    // Adding kSpokes keeps the remainder from going negative: with m_step 2 and i 5, the spoke is
    // (2 - 5 + 12) % 12 = 9.
    for (int i = 0; i < kSpokes; ++i) {
        // Spoke i is i steps behind the leading one.
        const int spoke = (m_step - i + kSpokes) % kSpokes;
        const double angle = -M_PI / 2 + 2 * M_PI * spoke / kSpokes;
        GraphicsColor color = m_color;
        // Opacity falls evenly from the full colour at i = 0 to 0.3 of it at i = 11.
        color.alpha *= 1.0 - 0.7 * double(i) / (kSpokes - 1);
        context->SetStrokeColor(color);
        context->BeginPath();
        context->MoveTo(cx + std::cos(angle) * inner, cy + std::sin(angle) * inner);
        context->LineTo(cx + std::cos(angle) * (outer - width / 2), cy + std::sin(angle) * (outer - width / 2));
        context->StrokePath();
    }
}

} // namespace kelmo
