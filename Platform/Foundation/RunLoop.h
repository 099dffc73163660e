#pragma once

// A single-threaded scheduler: timers (one-shot and repeating), zero-delay
// performs and delayed performs, run in order of due time by whoever drives
// the loop. The time comes from a clock the loop is given, so tests step a
// virtual clock and nothing waits on real time; a window back end drives
// the same loop from the real clock. Not thread-safe: one thread owns the
// loop and every call on it, except PostFromAnyThread and WakeDescriptor,
// the one way other threads (a socket's reader, a worker) reach the loop.
//
// Work scheduled while the loop runs and already due (a zero-delay perform,
// a timer dated now or earlier) runs on the next pass, after the current
// event, never inside the pass that scheduled it; so a perform that queues
// itself again cannot keep one pass running for ever.

#include "Object.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>
#include <memory>
#include <string>
#include <utility>

namespace kelmo {

class RunLoopClock {
public:
    virtual ~RunLoopClock() = default;
    // Seconds on the clock's own scale.
    virtual double Now() const = 0;
};

// A clock that moves only when told to.
class VirtualClock final : public RunLoopClock {
public:
    explicit VirtualClock(double start = 0) : m_now(start) { }
    double Now() const override { return m_now; }
    void Set(double now) { m_now = now; }

private:
    double m_now;
};

class RunLoop;

class Timer final : public Object {
public:
    using Action = std::function<void(Timer&)>;

    // Stops the timer for good; may be called from inside its own firing.
    void Invalidate();
    bool IsValid() const noexcept { return m_valid; }
    double FireDate() const noexcept { return m_fireDate; }
    // Moves the next firing (also of a repeating timer) to date.
    void SetFireDate(double date);
    double Interval() const noexcept { return m_interval; }
    bool Repeats() const noexcept { return m_repeats; }

private:
    friend class RunLoop;
    Timer(RunLoop& loop, double interval, bool repeats, Action action)
        : m_loop(&loop),
          m_interval(interval),
          m_repeats(repeats),
          m_action(std::move(action))
    {
    }
    RunLoop* m_loop;
    double m_interval;
    bool m_repeats;
    Action m_action;
    double m_fireDate = 0;
    bool m_valid = true;
    uint64_t m_key = 0;
};

class RunLoop final {
public:
    // A loop over its own virtual clock starting at 0.
    RunLoop();
    // A loop over the given clock, which must outlive it.
    explicit RunLoop(RunLoopClock& clock);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The main thread's loop (over a virtual clock until a front end gives
    // it another with SetClock).
    static RunLoop& Main();
    void SetClock(RunLoopClock& clock) { m_clock = &clock; }

    double Now() const { return m_clock->Now(); }

    // A timer first due interval seconds from now; a repeating one then
    // every interval seconds. Intervals below kMinimumInterval are raised
    // to it, so a repeating timer always moves time forward. The loop holds
    // the timer until it is invalidated or a one-shot timer has fired.
    Ref<Timer> ScheduleTimer(double interval, bool repeats, Timer::Action action);
    // Runs action on the next pass (after the current event).
    void Perform(std::function<void()> action);
    // Runs action on target delay seconds from now. The loop holds target
    // until the perform has run or is cancelled. name tells performs apart
    // for cancellation.
    void PerformAfterDelay(Object& target, std::string name, double delay, std::function<void(Object&)> action);
    // Cancels the pending delayed performs of target (of that name only when
    // a name is given) and lets go of target.
    void CancelPerforms(const Object& target, const std::string* name = nullptr);
    size_t PendingCount() const noexcept { return m_entries.size(); }

    // From any thread: runs action on the loop's thread at its next pass
    // (RunDue or Advance), after the posts made before it.
    void PostFromAnyThread(std::function<void()> action);
    // A descriptor that turns readable when a post waits, for a front end
    // to poll beside its own (made on the first call; the loop closes it).
    // -1 when the system gives none.
    int WakeDescriptor();

    // Runs everything that is due by the clock's present time, in order of
    // due time, then returns.
    void RunDue();
    // With the loop's own virtual clock: moves it forward by seconds (0 runs
    // what is already due), running each piece of work at its due time.
    // Returns false, doing nothing, when the loop runs on another clock.
    bool Advance(double seconds);

    static constexpr double kMinimumInterval = 0.0001;

private:
    friend class Timer;
    struct Entry {
        double due = 0;
        bool deferred = false; // waits for the pass after the current one
        RefPtr<Timer> timer;
        std::function<void()> perform;
        RefPtr<Object> target;
        std::string name;
        std::function<void(Object&)> delayed;
    };
    using Key = std::pair<double, uint64_t>;
    uint64_t Enqueue(double due, Entry&& entry);
    void PushKey(Key key);
    void Remove(uint64_t sequence);
    void Reschedule(Timer& timer, double date);
    // Runs what is due by until; moves the own clock to each due time when
    // moveClock is set.
    void RunUntil(double until, bool moveClock);
    // Moves the posts of other threads into the loop, in order.
    void TakePosts();

    std::unique_ptr<VirtualClock> m_ownClock;
    RunLoopClock* m_clock;
    std::unordered_map<uint64_t, Entry> m_entries;
    // A min-heap of (due, sequence); a key whose entry is gone (removed or
    // re-dated) is dropped when it comes to the top.
    std::vector<Key> m_queue;
    std::vector<uint64_t> m_deferred;
    uint64_t m_nextSequence = 1;
    bool m_running = false;
    std::mutex m_postMutex;
    std::vector<std::function<void()>> m_posts;
    int m_wakeFd = -1;
};

} // namespace kelmo
