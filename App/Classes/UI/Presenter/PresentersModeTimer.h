#pragma once

// The presenter's two clocks: the talk's elapsed time, counting up, and a
// countdown from a value the speaker sets. Their values live in the
// presenter's state, so they go on across a re-created screen; a running
// clock's value is computed from the moment it started, never counted by
// ticks. One repeating one-second timer of the main run loop exists exactly
// while a clock runs; each tick posts "presentersModeTimerNotification".
//
// "Now" is the run loop's clock (the virtual clock in tests, a monotonic
// one in the program) moved up by one second, so that a start at the
// clock's origin still counts as a start; time that seems to run
// backwards (a restored record dated in the future) counts as none.

#include "App/Classes/PresentersModeState.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>

namespace kelmo {

class Timer;

enum PresentersModeTimerType : uint64_t {
    kTimerTypeElapsed = 0,
    kTimerTypeCountdown = 1,
};

enum PresentersModeTimerStatus : uint64_t {
    kTimerStatusRunning = 0,
    kTimerStatusPaused = 1,
};

inline constexpr const char16_t* kPresentersModeTimerNotification = u"presentersModeTimerNotification";

class PresentersModeTimer final : public Object {
public:
    static constexpr double kSmallDelta = 0.001;
    static constexpr PresentersModeTimerState kInitialElapsed { 0, 0, 0, kTimerStatusPaused };
    static constexpr PresentersModeTimerState kInitialCountdown { 300, 300, 0, kTimerStatusPaused };
    // Shown values are kept within this many seconds either side of 0
    // (999999:59:59); NaN shows as 0.
    static constexpr double kMaximumSeconds = 999999.0 * 3600 + 3599;

    static Ref<PresentersModeTimer> initWithState(PresentersModeState* state);
    ~PresentersModeTimer() override;

    void setTimer(uint64_t type, double seconds);
    void startTimer(uint64_t type);
    void pauseTimer(uint64_t type);
    void resetTimer(uint64_t type);
    // Any status but running reads as paused.
    uint64_t statusForTimer(uint64_t type) const;
    double timeInSecondsFromTimer(uint64_t type) const;
    double initialTimeValueInSecondsFromTimer(uint64_t type) const;
    PresentersModeTimerState timerStateForTimerType(uint64_t type) const;
    void updateTimer(uint64_t type, PresentersModeTimerState record);
    double currentSecondsIncorporatingReferenceIntervalForTimerType(uint64_t type) const;
    void absorbTimeDeltaForTimerType(uint64_t type);
    void startTimerIfNeeded();
    void stopTimerIfNotNeeded();
    void callbackTimer(Timer& timer);
    // The one-second timer while a clock runs, else none.
    Timer* platformTimer() const { return m_timer.get(); }
    // Seconds on the clocks' scale now.
    static double now();

    static std::u16string HHMMSS_fromSeconds(double seconds);
    // False (reported) when an output is missing.
    static bool convertSeconds(double value, int64_t* hours, int64_t* minutes, int64_t* seconds);
    static bool timerValueExpired(double seconds) { return seconds < 0.001; }
    static bool timerValueNearExpiration(double seconds) { return seconds < 30; }
    // NaN as 0, the rest kept within kMaximumSeconds either side.
    static double clampedSeconds(double seconds);

private:
    explicit PresentersModeTimer(PresentersModeState& state) : m_state(&state) { }
    bool anyClockRunning() const;

    RefPtr<PresentersModeState> m_state;
    RefPtr<Timer> m_timer;
};

} // namespace kelmo
