/*
 * Recognises taps, pans, pinches, long presses and swipes from touches delivered to handleTouches.
 * The base class keeps the list of touches that are down and passes each phase to the subclass
 * hooks, which judge the movement and report through setState. setState is where a gesture asks
 * permission, competes with the other recognisers on its touches, claims those touches and runs
 * the action. Once a gesture has ended, failed or been cancelled, it ignores further input until
 * its last touch is gone; finishIfDone then returns it to possible and calls reset. Positions are
 * kept in window coordinates and converted on request.
 */
#include "Platform/UI/UIGestureRecognizer.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIView.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

double Distance(GraphicsPoint a, GraphicsPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

GraphicsPoint Centroid(const std::vector<Ref<UITouch>>& touches)
{
    GraphicsPoint c;
    // No touches gives the default point and avoids dividing by zero.
    if (touches.empty())
        return c;
    for (const Ref<UITouch>& t : touches) {
        const GraphicsPoint p = t->locationInView(nullptr);
        c.x += p.x;
        c.y += p.y;
    }
    return { c.x / double(touches.size()), c.y / double(touches.size()) };
}

GraphicsPoint InView(const UIView* view, GraphicsPoint windowPoint)
{
    return view ? view->convertPointFromView(windowPoint, nullptr) : windowPoint;
}

} // namespace

UIGestureRecognizer::~UIGestureRecognizer() = default;

void UIGestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Cancelling goes through setState, so the action hears that a gesture under way has stopped.
    // A recogniser that is not active changes no state here.
    if (!enabled && isActive())
        setState(UIGestureRecognizerState::kCancelled);
}

GraphicsPoint UIGestureRecognizer::locationInView(const UIView* view) const
{
    return InView(view, Centroid(m_touches));
}

void UIGestureRecognizer::handleTouches(UITouchPhase phase, const UITouchSet& touches, UIEvent*)
{
    Ref<UIGestureRecognizer> keep(*this);
    // A settled recogniser still has its touch list kept up to date below, as does a disabled one;
    // otherwise the list would not empty correctly and finishIfDone could not tell when the
    // gesture is over.
    const bool settled = m_state == UIGestureRecognizerState::kFailed || m_state == UIGestureRecognizerState::kEnded
        || m_state == UIGestureRecognizerState::kCancelled;
    switch (phase) {
    case UITouchPhase::kBegan:
        // Touches are added before the hook runs, so touches() already includes the new ones
        // there.
        for (UITouch* t : touches)
            m_touches.push_back(Ref<UITouch>(*t));
        if (m_enabled && !settled)
            touchesBegan(touches);
        break;
    case UITouchPhase::kMoved:
    case UITouchPhase::kStationary:
        if (m_enabled && !settled)
            touchesMoved(touches);
        break;
    case UITouchPhase::kEnded:
    case UITouchPhase::kCancelled:
        if (m_enabled && !settled) {
            if (phase == UITouchPhase::kEnded)
                touchesEnded(touches);
            else
                touchesCancelled(touches);
        }
        // Removal comes after the hook, so during touchesEnded the list still holds the lifting
        // fingers. The subclasses rely on this: ended.size() < touches().size() means that some
        // finger stays down.
        m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                            [&](const Ref<UITouch>& t) {
                                return std::find(touches.begin(), touches.end(), t.get()) != touches.end();
                            }),
            m_touches.end());
        finishIfDone();
        break;
    }
}

void UIGestureRecognizer::touchesCancelled(const UITouchSet&)
{
    setState(isActive() ? UIGestureRecognizerState::kCancelled : UIGestureRecognizerState::kFailed);
}

void UIGestureRecognizer::finishIfDone()
{
    if (!m_touches.empty())
        return;
    // A recogniser still in the possible state is not reset, which lets one wait through the gap
    // between the taps of a double tap.
    if (m_state != UIGestureRecognizerState::kPossible && !isActive()) {
        m_state = UIGestureRecognizerState::kPossible;
        reset();
    }
}

void UIGestureRecognizer::setState(UIGestureRecognizerState state)
{
    Ref<UIGestureRecognizer> keep(*this);
    const UIGestureRecognizerState old = m_state;
    // Permission is asked only on leaving the possible state for began or ended. A refusal turns
    // the request into failed, which also makes the next test skip the delegate and the
    // competition.
    if (old == UIGestureRecognizerState::kPossible
        && (state == UIGestureRecognizerState::kBegan || state == UIGestureRecognizerState::kEnded) && m_shouldBegin
        && !m_shouldBegin(*this)) {
        state = UIGestureRecognizerState::kFailed;
    }
    // winsOverOthers comes last because it fails rival recognisers; when the delegate refuses, the
    // short circuit leaves the rivals untouched.
    if (old == UIGestureRecognizerState::kPossible
        && (state == UIGestureRecognizerState::kBegan || state == UIGestureRecognizerState::kEnded)
        && ((m_delegate && !m_delegate->gestureRecognizerShouldBegin(*this)) || !winsOverOthers())) {
        state = UIGestureRecognizerState::kFailed;
    }
    // Stored before the claim and the action, so both see the new state.
    m_state = state;
    const bool recognised = old == UIGestureRecognizerState::kPossible
        && (state == UIGestureRecognizerState::kBegan || state == UIGestureRecognizerState::kEnded);
    if (recognised && m_cancelsTouches) {
        // The loop walks a copy, so it stays valid if claiming a touch leads back to a change of
        // m_touches.
        const std::vector<Ref<UITouch>> claimed = m_touches;
        for (const Ref<UITouch>& touch : claimed)
            UIWindow::claimTouch(*touch);
    }
    // Failure is silent: the action hears of began, changed, ended and cancelled only. It is
    // copied first so that replacing the action from inside itself does not destroy the function
    // being run.
    if (state != UIGestureRecognizerState::kPossible && state != UIGestureRecognizerState::kFailed && m_action) {
        Action action = m_action;
        action(*this);
    }
    // When called from a touch hook the list is not yet empty, and handleTouches does the reset
    // after removing the touches. This covers a state set with no touch down.
    if (m_touches.empty())
        finishIfDone();
}

bool UIGestureRecognizer::canRecognizeSimultaneouslyWith(UIGestureRecognizer& other)
{
    // Without a delegate on either side the two run together. With one, a yes from either side is
    // enough, and silence or refusal from both makes them rivals.
    if (!m_delegate && !other.m_delegate)
        return true;
    return (m_delegate && m_delegate->shouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other))
        || (other.m_delegate && other.m_delegate->shouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this));
}

bool UIGestureRecognizer::winsOverOthers()
{
    std::vector<Ref<UIGestureRecognizer>> others;
    // Two fingers on one view usually carry the same recognisers, so each is gathered once. The
    // Refs keep them alive through the delegate calls and state changes below.
    for (const Ref<UITouch>& t : m_touches) {
        for (const RefPtr<UIGestureRecognizer>& r : t->m_recognizers) {
            if (!r || r.get() == this)
                continue;
            if (std::none_of(others.begin(), others.end(),
                    [&](const Ref<UIGestureRecognizer>& o) { return o.get() == r.get(); }))
                others.push_back(Ref<UIGestureRecognizer>(*r));
        }
    }
    // Losers are collected first and failed only after the whole list has been checked. An active
    // rival found late makes this return false, and by then nobody must have been failed on its
    // behalf.
    std::vector<Ref<UIGestureRecognizer>> beaten;
    for (const Ref<UIGestureRecognizer>& other : others) {
        if (other->m_state == UIGestureRecognizerState::kPossible) {
            if (other->m_enabled && !canRecognizeSimultaneouslyWith(*other))
                beaten.push_back(other);
        } else if (other->isActive() && !canRecognizeSimultaneouslyWith(*other)) {
            return false;
        }
    }
    for (const Ref<UIGestureRecognizer>& other : beaten) {
        // It may have moved on while an earlier one was failed.
        if (other->m_state == UIGestureRecognizerState::kPossible)
            other->setState(UIGestureRecognizerState::kFailed);
    }
    return true;
}

// Tap.

Ref<UITapGestureRecognizer> UITapGestureRecognizer::Create(Action action)
{
    Ref<UITapGestureRecognizer> r = adoptRef(new UITapGestureRecognizer());
    r->setAction(std::move(action));
    return r;
}

void UITapGestureRecognizer::touchesBegan(const UITouchSet&)
{
    // The peak number of fingers is kept because they seldom lift together: a two-finger tap often
    // has one touch left at its last lift.
    m_maxTouches = std::max(m_maxTouches, touches().size());
}

void UITapGestureRecognizer::touchesMoved(const UITouchSet& moved)
{
    for (UITouch* t : moved) {
        // Each finger is measured from its own starting point, and a drift of exactly the limit
        // still passes.
        if (Distance(t->startLocationInWindow(), t->locationInView(nullptr)) > UILimits::kMultipleTapDistance) {
            setState(UIGestureRecognizerState::kFailed);
            return;
        }
    }
}

void UITapGestureRecognizer::touchesEnded(const UITouchSet& ended)
{
    if (ended.size() < touches().size())
        return; // wait for every finger to lift
    // The tap count is taken from the touches that lift last.
    const int taps = ended.empty() ? 0 : ended.front()->tapCount();
    // For a double tap, the first lift has a count of 1, so the last branch clears the peak and
    // the state stays possible; the second lift has 2 and ends the gesture. Since the test is >=,
    // a single-tap recogniser fires on both lifts. Too many fingers fail it at once, while too few
    // leave it waiting.
    if (int(m_maxTouches) == numberOfTouchesRequired && taps >= numberOfTapsRequired)
        setState(UIGestureRecognizerState::kEnded);
    else if (int(m_maxTouches) > numberOfTouchesRequired)
        setState(UIGestureRecognizerState::kFailed);
    else
        m_maxTouches = 0;
}

void UITapGestureRecognizer::reset()
{
    m_maxTouches = 0;
}

// Pan.

Ref<UIPanGestureRecognizer> UIPanGestureRecognizer::Create(Action action)
{
    Ref<UIPanGestureRecognizer> r = adoptRef(new UIPanGestureRecognizer());
    r->setAction(std::move(action));
    return r;
}

void UIPanGestureRecognizer::touchesBegan(const UITouchSet&)
{
    if (touches().size() > maximumNumberOfTouches) {
        // One finger too many ends a pan under way; a pan that has not begun just does not take
        // the new position.
        if (isActive())
            setState(UIGestureRecognizerState::kEnded);
        return;
    }
    // A finger added or lifted moves the centroid; the start moves with it
    // so the translation does not jump.
    const GraphicsPoint c = Centroid(touches());
    // Example in x: a finger goes from 100 to 130, then a second lands at 230. The centroid jumps
    // to 180, the start becomes 100 + 180 - 130 = 150, and the translation is still 30.
    if (state() == UIGestureRecognizerState::kPossible && touches().size() == 1)
        m_start = c;
    else
        m_start = { m_start.x + c.x - m_last.x, m_start.y + c.y - m_last.y };
    m_last = c;
    m_lastTime = UIApplication::now();
}

void UIPanGestureRecognizer::touchesMoved(const UITouchSet&)
{
    const GraphicsPoint c = Centroid(touches());
    const double now = UIApplication::now();
    const double dt = now - m_lastTime;
    // Two moves with the same time keep the earlier velocity instead of dividing by zero. Ten
    // points in 0.02 give 500.
    if (dt > 0)
        m_velocity = { (c.x - m_last.x) / dt, (c.y - m_last.y) / dt };
    m_last = c;
    m_lastTime = now;
    if (touches().size() > maximumNumberOfTouches) {
        // Too many fingers: this is another gesture.
        if (isActive())
            setState(UIGestureRecognizerState::kEnded);
        return;
    }
    if (state() == UIGestureRecognizerState::kPossible) {
        // m_start is left where the touch began, so the first action already sees a translation of
        // at least the threshold.
        if (touches().size() >= minimumNumberOfTouches && Distance(c, m_start) >= UILimits::kMultipleTapDistance)
            setState(UIGestureRecognizerState::kBegan);
    } else if (isActive()) {
        setState(UIGestureRecognizerState::kChanged);
    }
}

void UIPanGestureRecognizer::touchesEnded(const UITouchSet& ended)
{
    if (ended.size() < touches().size()) {
        // Fingers remain: the centroid of the rest continues the pan.
        std::vector<Ref<UITouch>> rest;
        for (const Ref<UITouch>& t : touches()) {
            if (std::find(ended.begin(), ended.end(), t.get()) == ended.end())
                rest.push_back(t);
        }
        const GraphicsPoint c = Centroid(rest);
        // The same shift as in touchesBegan: with fingers at 130 and 230 and a start of 150,
        // lifting the second moves the centroid from 180 to 130 and the start to 100, so the
        // translation stays 30.
        m_start = { m_start.x + c.x - m_last.x, m_start.y + c.y - m_last.y };
        m_last = c;
        return;
    }
    // Fingers that rested before lifting should not leave the speed of their last move behind, so
    // a pause of more than 0.1 clears it. This must come before setState, whose action may read
    // the velocity.
    if (UIApplication::now() - m_lastTime > 0.1)
        m_velocity = {};
    setState(isActive() ? UIGestureRecognizerState::kEnded : UIGestureRecognizerState::kFailed);
}

void UIPanGestureRecognizer::reset()
{
    m_start = m_last = m_offset = m_velocity = {};
}

GraphicsPoint UIPanGestureRecognizer::translationInView(const UIView* view) const
{
    // Both ends are converted before subtracting, so the result is in the view's own units even if
    // the view is scaled.
    const GraphicsPoint a = InView(view, m_start), b = InView(view, m_last);
    return { b.x - a.x + m_offset.x, b.y - a.y + m_offset.y };
}

void UIPanGestureRecognizer::setTranslation(GraphicsPoint translation, const UIView* view)
{
    const GraphicsPoint a = InView(view, m_start), b = InView(view, m_last);
    // The offset makes translationInView return the given value now and count on from there. After
    // 30 points of movement, setting 0 stores -30, and 5 more points then read as 5. It is in the
    // units of the view passed here, so read it back with the same view.
    m_offset = { translation.x - (b.x - a.x), translation.y - (b.y - a.y) };
}

GraphicsPoint UIPanGestureRecognizer::velocityInView(const UIView*) const
{
    return m_velocity;
}

// Pinch.

Ref<UIPinchGestureRecognizer> UIPinchGestureRecognizer::Create(Action action)
{
    Ref<UIPinchGestureRecognizer> r = adoptRef(new UIPinchGestureRecognizer());
    r->setAction(std::move(action));
    return r;
}

void UIPinchGestureRecognizer::touchesBegan(const UITouchSet&)
{
    // The baseline is taken when the second finger lands; a third one does not disturb it.
    if (touches().size() != 2 || isActive())
        return;
    const GraphicsPoint a = touches()[0]->locationInView(nullptr), b = touches()[1]->locationInView(nullptr);
    m_startDistance = Distance(a, b);
    m_startAngle = std::atan2(b.y - a.y, b.x - a.x);
}

void UIPinchGestureRecognizer::touchesMoved(const UITouchSet&)
{
    // Two fingers starting on the same spot give a distance of 0, which cannot serve as a divisor,
    // so no pinch begins from them.
    if (touches().size() < 2 || !(m_startDistance > 0))
        return;
    const GraphicsPoint a = touches()[0]->locationInView(nullptr), b = touches()[1]->locationInView(nullptr);
    const double d = Distance(a, b);
    // A start of 100 points and a present distance of 150 give 1.5. Both values are measured from
    // the baseline, not from the previous move.
    scale = d / m_startDistance;
    rotation = std::atan2(b.y - a.y, b.x - a.x) - m_startAngle;
    if (state() == UIGestureRecognizerState::kPossible) {
        // Either a change of more than 2 points or a turn of more than 0.05 radians, about 3
        // degrees, begins the gesture; smaller changes are taken as jitter.
        if (std::fabs(d - m_startDistance) > 2 || std::fabs(rotation) > 0.05)
            setState(UIGestureRecognizerState::kBegan);
    } else if (isActive()) {
        setState(UIGestureRecognizerState::kChanged);
    }
}

void UIPinchGestureRecognizer::touchesEnded(const UITouchSet& ended)
{
    // An active pinch ends with the first finger lifted. One that has not begun fails only when
    // the last goes, so a finger put down again can set a new baseline.
    if (isActive())
        setState(UIGestureRecognizerState::kEnded);
    else if (ended.size() >= touches().size())
        setState(UIGestureRecognizerState::kFailed);
}

void UIPinchGestureRecognizer::reset()
{
    scale = 1;
    rotation = 0;
    m_startDistance = m_startAngle = 0;
}

// Long press.

Ref<UILongPressGestureRecognizer> UILongPressGestureRecognizer::Create(Action action)
{
    Ref<UILongPressGestureRecognizer> r = adoptRef(new UILongPressGestureRecognizer());
    r->setAction(std::move(action));
    return r;
}

void UILongPressGestureRecognizer::touchesBegan(const UITouchSet&)
{
    // A second finger does not restart a wait already running.
    if (m_timer)
        return;
    m_start = Centroid(touches());
    Ref<UILongPressGestureRecognizer> self(*this);
    // An infinite or NaN duration would pass badly through the clamp, so it falls back to 0.5.
    const double wait = std::isfinite(minimumPressDuration)
        ? std::clamp(minimumPressDuration, 0.0, UILimits::kMaxAnimationSeconds)
        : 0.5;
    // The closure holds a Ref, so the recogniser outlives the wait. m_timer is cleared first
    // because this one-shot timer is spent; the state and touch tests cover a press that failed or
    // lifted in the meantime.
    m_timer = UIApplication::runLoop().ScheduleTimer(wait, false, [self](Timer&) {
        self->m_timer = nullptr;
        if (self->state() == UIGestureRecognizerState::kPossible && !self->touches().empty())
            self->setState(UIGestureRecognizerState::kBegan);
    });
}

void UILongPressGestureRecognizer::touchesMoved(const UITouchSet&)
{
    if (state() == UIGestureRecognizerState::kPossible) {
        // The distance limit applies only before the press is recognised; afterwards any movement
        // is reported as a change.
        if (Distance(Centroid(touches()), m_start) > UILimits::kMultipleTapDistance) {
            if (m_timer)
                m_timer->Invalidate();
            m_timer = nullptr;
            setState(UIGestureRecognizerState::kFailed);
        }
    } else if (isActive()) {
        setState(UIGestureRecognizerState::kChanged);
    }
}

void UILongPressGestureRecognizer::touchesEnded(const UITouchSet& ended)
{
    if (ended.size() < touches().size())
        return;
    if (m_timer)
        m_timer->Invalidate();
    m_timer = nullptr;
    // Lifting before the timer fires leaves the recogniser inactive, so the press fails without
    // calling the action.
    setState(isActive() ? UIGestureRecognizerState::kEnded : UIGestureRecognizerState::kFailed);
}

void UILongPressGestureRecognizer::reset()
{
    // Stops a wait left running when the gesture failed by another route, such as a cancelled
    // touch or a rival that won.
    if (m_timer)
        m_timer->Invalidate();
    m_timer = nullptr;
}

// Swipe.

Ref<UISwipeGestureRecognizer> UISwipeGestureRecognizer::Create(Action action)
{
    Ref<UISwipeGestureRecognizer> r = adoptRef(new UISwipeGestureRecognizer());
    r->setAction(std::move(action));
    return r;
}

void UISwipeGestureRecognizer::touchesBegan(const UITouchSet&)
{
    // Each new finger restarts both the origin and the clock, so the centroid of all the fingers
    // is compared with a start that included them.
    m_start = Centroid(touches());
    m_startTime = UIApplication::now();
}

void UISwipeGestureRecognizer::touchesMoved(const UITouchSet&)
{
    if (UIApplication::now() - m_startTime > 0.5)
        setState(UIGestureRecognizerState::kFailed);
}

bool UISwipeGestureRecognizer::matches(const UITouchSet&) const
{
    const GraphicsPoint c = Centroid(touches());
    const double dx = c.x - m_start.x, dy = c.y - m_start.y;
    const double along = 50, across = 30;
    // direction is a set of bits, and one matching direction is enough. With kRight set, a move of
    // (60, 10) matches, (40, 0) is too short and (60, 30) strays too far. y grows downwards.
    return ((direction & kRight) && dx >= along && std::fabs(dy) < across)
        || ((direction & kLeft) && -dx >= along && std::fabs(dy) < across)
        || ((direction & kDown) && dy >= along && std::fabs(dx) < across)
        || ((direction & kUp) && -dy >= along && std::fabs(dx) < across);
}

void UISwipeGestureRecognizer::touchesEnded(const UITouchSet& ended)
{
    // The time is checked again because a finger held still sends no moves to fail it. The lifting
    // touches are still in touches(), so matches sees their final position, and the first finger
    // to lift decides the result.
    const bool ok = UIApplication::now() - m_startTime <= 0.5 && matches(ended);
    setState(ok ? UIGestureRecognizerState::kEnded : UIGestureRecognizerState::kFailed);
}

} // namespace kelmo
