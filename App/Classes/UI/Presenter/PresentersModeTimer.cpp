/*
 * Works out the value of two clocks from records kept in a shared state: a stored base plus the
 * time since a reference moment. A change reads a whole record, alters the copy and stores it back
 * through updateTimer. Starting a clock stamps the reference; pausing one folds the time run into
 * the base and clears the reference. A repeating run-loop timer is made or dropped to match
 * whether a clock runs, and its ticks only post a notification, on which a listener reads the
 * value for itself. Two static helpers turn seconds into whole parts and text.
 */
#include "App/Classes/UI/Presenter/PresentersModeTimer.h"

#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UIApplication.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

bool knownType(uint64_t type)
{
    return type == kTimerTypeElapsed || type == kTimerTypeCountdown;
}

} // namespace

Ref<PresentersModeTimer> PresentersModeTimer::initWithState(PresentersModeState* state)
{
    KELMO_BASIC_ASSERT(state != nullptr);
    // Without a state the clocks work on a fresh one of their own.
    RefPtr<PresentersModeState> attached = state;
    if (!attached)
        attached = PresentersModeState::init();
    Ref<PresentersModeTimer> timer = adoptRef(new PresentersModeTimer(*attached));
    // The state may arrive with a clock already running, left so by an earlier object; its ticks
    // have to start again here, since no startTimer call will come for it.
    timer->startTimerIfNeeded();
    return timer;
}

// Only the tick source ends here. The records stay in the state, a running clock's reference
// included, so the next object made on that state goes on from the same moment.
PresentersModeTimer::~PresentersModeTimer()
{
    if (m_timer)
        m_timer->Invalidate();
    m_timer = nullptr;
    m_state = nullptr;
}

double PresentersModeTimer::now()
{
    const double clock = UIApplication::runLoop().Now();
    // The result is at least 1: a clock at 0, at -5 or at NaN gives 1. That keeps a real reference
    // above kSmallDelta, apart from the 0 that marks a paused record.
    return (std::isfinite(clock) ? std::max(clock, 0.0) : 0.0) + 1.0;
}

double PresentersModeTimer::clampedSeconds(double seconds)
{
    // Tested first because std::clamp hands a NaN back unchanged. The infinities need no test and
    // end at the bounds.
    if (std::isnan(seconds))
        return 0;
    return std::clamp(seconds, -kMaximumSeconds, kMaximumSeconds);
}

PresentersModeTimerState PresentersModeTimer::timerStateForTimerType(uint64_t type) const
{
    if (type == kTimerTypeElapsed)
        return m_state->pmts_elapsedTime();
    if (type == kTimerTypeCountdown)
        return m_state->pmts_countdownTime();
    // An unknown type is reported and then reads as a paused clock at 0, so callers need no error
    // path.
    KELMO_BASIC_ASSERT(knownType(type));
    return { 0, 0, 0, kTimerStatusPaused };
}

void PresentersModeTimer::updateTimer(uint64_t type, PresentersModeTimerState record)
{
    if (type == kTimerTypeElapsed)
        m_state->setPmts_elapsedTime(record);
    else if (type == kTimerTypeCountdown)
        m_state->setPmts_countdownTime(record);
    else
        KELMO_BASIC_ASSERT(knownType(type));
}

uint64_t PresentersModeTimer::statusForTimer(uint64_t type) const
{
    return timerStateForTimerType(type).status == kTimerStatusRunning ? kTimerStatusRunning : kTimerStatusPaused;
}

double PresentersModeTimer::timeInSecondsFromTimer(uint64_t type) const
{
    return currentSecondsIncorporatingReferenceIntervalForTimerType(type);
}

double PresentersModeTimer::initialTimeValueInSecondsFromTimer(uint64_t type) const
{
    return clampedSeconds(timerStateForTimerType(type).initialSeconds);
}

// With base 300, reference 11 and now() at 71, 60 seconds have run: a countdown gives 240, an
// elapsed clock 360. A countdown goes on below 0, so 310 seconds give -10. The status is not
// looked at; the reference alone decides whether time is added.
double PresentersModeTimer::currentSecondsIncorporatingReferenceIntervalForTimerType(uint64_t type) const
{
    const PresentersModeTimerState state = timerStateForTimerType(type);
    double value = clampedSeconds(state.currentSeconds);
    // A NaN reference is no reference; one in the future counts no time.
    if (state.referenceInterval > kSmallDelta) {
        double delta = now() - state.referenceInterval;
        KELMO_BASIC_ASSERT(delta >= 0);
        if (!(delta > 0))
            delta = 0;
        value += type == kTimerTypeCountdown ? -delta : delta;
    }
    return clampedSeconds(value);
}

// Sets the value to which resetTimer returns as well as the present one. A running clock gets a
// new reference, or the time run before the call would be counted again on top of the new value.
void PresentersModeTimer::setTimer(uint64_t type, double seconds)
{
    if (!knownType(type)) {
        KELMO_BASIC_ASSERT(knownType(type));
        return;
    }
    PresentersModeTimerState state = timerStateForTimerType(type);
    state.currentSeconds = clampedSeconds(seconds);
    state.initialSeconds = state.currentSeconds;
    if (state.status == kTimerStatusRunning)
        state.referenceInterval = now();
    updateTimer(type, state);
}

void PresentersModeTimer::startTimer(uint64_t type)
{
    // Starting a running clock is a quiet no-op. A new stamp without folding in the time already
    // run would lose that time.
    if (!knownType(type) || statusForTimer(type) != kTimerStatusPaused) {
        KELMO_BASIC_ASSERT(knownType(type));
        return;
    }
    PresentersModeTimerState state = timerStateForTimerType(type);
    // A restored record may carry a value the label cannot show.
    state.currentSeconds = clampedSeconds(state.currentSeconds);
    state.status = kTimerStatusRunning;
    state.referenceInterval = now();
    KELMO_BASIC_ASSERT(state.referenceInterval > kSmallDelta);
    updateTimer(type, state);
    startTimerIfNeeded();
}

// The paused status is stored first because absorbTimeDeltaForTimerType refuses a running clock,
// while the reference is still there for it to use. Base 10, reference 21 and now() at 51 end as
// base 40, reference 0.
void PresentersModeTimer::pauseTimer(uint64_t type)
{
    if (!knownType(type) || statusForTimer(type) != kTimerStatusRunning) {
        KELMO_BASIC_ASSERT(knownType(type));
        return;
    }
    PresentersModeTimerState state = timerStateForTimerType(type);
    state.status = kTimerStatusPaused;
    updateTimer(type, state);
    absorbTimeDeltaForTimerType(type);
    stopTimerIfNotNeeded();
}

// Goes back to the value last set. A running clock keeps running from there.
void PresentersModeTimer::resetTimer(uint64_t type)
{
    if (!knownType(type)) {
        KELMO_BASIC_ASSERT(knownType(type));
        return;
    }
    setTimer(type, timerStateForTimerType(type).initialSeconds);
}

void PresentersModeTimer::absorbTimeDeltaForTimerType(uint64_t type)
{
    const PresentersModeTimerState state = timerStateForTimerType(type);
    if (!knownType(type) || state.status == kTimerStatusRunning)
        return;
    // The reference has to become 0 here: left in place, it would make the paused clock go on
    // gaining time.
    updateTimer(type,
        { currentSecondsIncorporatingReferenceIntervalForTimerType(type), state.initialSeconds, 0, state.status });
}

bool PresentersModeTimer::anyClockRunning() const
{
    return statusForTimer(kTimerTypeElapsed) == kTimerStatusRunning
        || statusForTimer(kTimerTypeCountdown) == kTimerStatusRunning;
}

void PresentersModeTimer::startTimerIfNeeded()
{
    if (m_timer || !anyClockRunning())
        return;
    // The loop holds the timer; freeing this object invalidates it first,
    // so the action never reaches a freed object.
    m_timer = UIApplication::runLoop().ScheduleTimer(1.0, true, [this](Timer& timer) { callbackTimer(timer); });
}

void PresentersModeTimer::stopTimerIfNotNeeded()
{
    if (!m_timer || anyClockRunning())
        return;
    // The run loop holds the timer too, so dropping this reference alone would not stop the ticks.
    m_timer->Invalidate();
    m_timer = nullptr;
}

void PresentersModeTimer::callbackTimer(Timer&)
{
    NotificationCenter::Default().Post(*String::Create(kPresentersModeTimerNotification));
}

bool PresentersModeTimer::convertSeconds(double value, int64_t* hours, int64_t* minutes, int64_t* seconds)
{
    if (hours == nullptr || minutes == nullptr || seconds == nullptr) {
        KELMO_BASIC_ASSERT(!(hours == nullptr || minutes == nullptr || seconds == nullptr));
        return false;
    }
    double v = clampedSeconds(value);
    if (v < 0)
        v = 0;
    // Within the bound every part fits an integer exactly.
    const double t = std::floor(v + 0.5);
    // The total is rounded before it is split, so no part can come out as 60: 59.5 becomes 60 and
    // gives 0, 1, 0. A countdown past its end shows as 0, 0, 0.
    const int64_t whole = static_cast<int64_t>(t);
    *hours = whole / 3600;
    *minutes = (whole % 3600) / 60;
    *seconds = whole % 60;
    return true;
}

std::u16string PresentersModeTimer::HHMMSS_fromSeconds(double value)
{
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    convertSeconds(value, &hours, &minutes, &seconds);
    char text[64];
    // Two digits are a minimum: 3661 gives 01:01:01, and hours grow to six digits at the bound,
    // well within the buffer.
    std::snprintf(text, sizeof text, "%2.2" PRId64 ":%2.2" PRId64 ":%2.2" PRId64, hours, minutes, seconds);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace kelmo
