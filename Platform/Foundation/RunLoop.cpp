/*
 * Keeps pending work in a map of entries by sequence number and finds the next piece through a
 * heap of (due, sequence) keys. Enqueue pushes a key or, during a pass, parks work that is already
 * due in m_deferred; RunUntil pops keys, takes each live entry out of the map, calls it, and
 * releases the parked work when the outermost pass ends. Removal erases the entry and leaves its
 * key behind, so a key counts only while the map still holds its sequence. A timer's m_key names
 * its current entry, and 0 means none.
 */
#include "RunLoop.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

namespace kelmo {

void Timer::Invalidate()
{
    if (!m_valid)
        return;
    Ref<Timer> protect(*this); // the loop may hold the last reference
    m_valid = false;
    // While the timer's own action runs, m_key is 0 and there is nothing to remove; the cleared
    // m_valid is then what keeps RunUntil from queuing it again.
    if (m_key)
        m_loop->Remove(m_key);
}

void Timer::SetFireDate(double date)
{
    // A one-shot timer is still valid during its own firing, so its action can re-arm it here. NaN
    // must not pass, as it would break the heap's ordering.
    if (!m_valid || !std::isfinite(date))
        return;
    m_loop->Reschedule(*this, date);
}

RunLoop::RunLoop() : m_ownClock(std::make_unique<VirtualClock>()), m_clock(m_ownClock.get()) { }

RunLoop::RunLoop(RunLoopClock& clock) : m_clock(&clock) { }

RunLoop::~RunLoop()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    // Timers outlive the loop when someone holds them; they must not reach
    // back into it.
    for (auto& [sequence, entry] : m_entries) {
        if (entry.timer) {
            entry.timer->m_valid = false;
            entry.timer->m_key = 0;
        }
    }
}

RunLoop& RunLoop::Main()
{
    static RunLoop* const s_main = new RunLoop();
    return *s_main;
}

void RunLoop::PushKey(Key key)
{
    m_queue.push_back(key);
    // std::greater turns the standard max-heap into a min-heap. Pairs compare by due time, then by
    // sequence, so equal due times run in scheduling order: (2.0, 5) comes before (2.0, 7).
    std::push_heap(m_queue.begin(), m_queue.end(), std::greater<Key>());
}

uint64_t RunLoop::Enqueue(double due, Entry&& entry)
{
    uint64_t sequence = m_nextSequence++;
    entry.due = due;
    entry.deferred = m_running && due <= Now();
    if (entry.deferred)
        m_deferred.push_back(sequence);
    else
        PushKey({ due, sequence });
    m_entries.emplace(sequence, std::move(entry));
    return sequence;
}

void RunLoop::Remove(uint64_t sequence)
{
    auto it = m_entries.find(sequence);
    if (it == m_entries.end())
        return;
    if (it->second.timer)
        it->second.timer->m_key = 0;
    m_entries.erase(it);
    // Keys of removed entries wait in the heap until they surface; rebuild
    // it when they outnumber the live ones, so re-dating a timer again and
    // again cannot grow it without bound.
    if (m_queue.size() > 2 * m_entries.size() + 64) {
        // With 10 live entries the rebuild starts above 84 keys. Deferred entries stay out,
        // because RunUntil pushes their keys when it releases them.
        m_queue.clear();
        for (const auto& [s, entry] : m_entries) {
            if (!entry.deferred)
                m_queue.push_back({ entry.due, s });
        }
        std::make_heap(m_queue.begin(), m_queue.end(), std::greater<Key>());
    }
}

Ref<Timer> RunLoop::ScheduleTimer(double interval, bool repeats, Timer::Action action)
{
    if (!(interval >= kMinimumInterval)) // also catches NaN
        interval = kMinimumInterval;
    if (!std::isfinite(interval))
        interval = kMinimumInterval;
    Ref<Timer> timer = adoptRef(new Timer(*this, interval, repeats, std::move(action)));
    timer->m_fireDate = Now() + interval;
    Entry entry;
    entry.timer = timer.get();
    timer->m_key = Enqueue(timer->m_fireDate, std::move(entry));
    return timer;
}

void RunLoop::Reschedule(Timer& timer, double date)
{
    Ref<Timer> keep(timer);
    if (timer.m_key)
        Remove(timer.m_key);
    timer.m_fireDate = date;
    Entry entry;
    entry.timer = &timer;
    timer.m_key = Enqueue(date, std::move(entry));
}

void RunLoop::Perform(std::function<void()> action)
{
    if (!action)
        return;
    Entry entry;
    entry.perform = std::move(action);
    Enqueue(Now(), std::move(entry));
}

void RunLoop::PerformAfterDelay(Object& target, std::string name, double delay, std::function<void(Object&)> action)
{
    if (!action)
        return;
    if (delay == std::numeric_limits<double>::infinity())
        return; // never due
    if (!(delay > 0))
        delay = 0; // NaN and negatives mean now
    Entry entry;
    entry.target = &target;
    entry.name = std::move(name);
    entry.delayed = std::move(action);
    Enqueue(Now() + delay, std::move(entry));
}

void RunLoop::CancelPerforms(const Object& target, const std::string* name)
{
    // Collected first, because Remove erases from m_entries and would invalidate the iterator of a
    // loop still walking it.
    std::vector<uint64_t> cancelled;
    for (const auto& [sequence, entry] : m_entries) {
        if (entry.delayed && entry.target.get() == &target && (!name || entry.name == *name))
            cancelled.push_back(sequence);
    }
    for (uint64_t sequence : cancelled)
        Remove(sequence);
}

void RunLoop::PostFromAnyThread(std::function<void()> action)
{
    if (!action)
        return;
    std::lock_guard<std::mutex> lock(m_postMutex);
    m_posts.push_back(std::move(action));
    if (m_wakeFd >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
}

int RunLoop::WakeDescriptor()
{
    std::lock_guard<std::mutex> lock(m_postMutex);
    if (m_wakeFd < 0) {
        m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        // Posts made before the descriptor existed signalled nothing, so they are signalled now.
        if (m_wakeFd >= 0 && !m_posts.empty()) {
            uint64_t one = 1;
            [[maybe_unused]] ssize_t written = ::write(m_wakeFd, &one, sizeof one);
        }
    }
    return m_wakeFd;
}

void RunLoop::TakePosts()
{
    std::vector<std::function<void()>> posts;
    {
        std::lock_guard<std::mutex> lock(m_postMutex);
        if (m_posts.empty())
            return;
        posts.swap(m_posts);
        // Reading resets the eventfd counter to zero. Doing it under the lock that guards the swap
        // keeps a later post's signal from being swallowed with this one.
        if (m_wakeFd >= 0) {
            uint64_t count = 0;
            [[maybe_unused]] ssize_t read = ::read(m_wakeFd, &count, sizeof count);
        }
    }
    for (std::function<void()>& action : posts)
        Perform(std::move(action));
}

void RunLoop::RunUntil(double until, bool moveClock)
{
    // Taken before m_running is set, so that an outermost pass puts the posts on the heap instead
    // of deferring them.
    TakePosts();
    bool wasRunning = std::exchange(m_running, true);
    while (!m_queue.empty()) {
        auto [due, sequence] = m_queue.front();
        auto it = m_entries.find(sequence);
        if (it == m_entries.end() || it->second.deferred || it->second.due != due) {
            std::pop_heap(m_queue.begin(), m_queue.end(), std::greater<Key>());
            m_queue.pop_back();
            continue;
        }
        if (due > until)
            break;
        if (moveClock && due > m_ownClock->Now())
            m_ownClock->Set(due);
        std::pop_heap(m_queue.begin(), m_queue.end(), std::greater<Key>());
        m_queue.pop_back();
        // The entry leaves the map before its action runs, since the action may schedule or cancel
        // work and so invalidate the iterator. The local entry keeps its target alive during the
        // call.
        Entry entry = std::move(it->second);
        m_entries.erase(it);
        if (entry.perform) {
            entry.perform();
        } else if (entry.delayed) {
            entry.delayed(*entry.target);
        } else if (entry.timer) {
            Ref<Timer> timer = *entry.timer;
            timer->m_key = 0;
            Timer::Action action = timer->m_action; // the action may drop the timer's last other holder
            action(*timer);
            // An action that called Invalidate cleared m_valid, and one that called SetFireDate
            // set a new m_key; either way the timer stays as the action left it.
            if (timer->m_valid && !timer->m_key) {
                if (timer->m_repeats) {
                    // Dates step from the planned date, so lateness does not add up: with interval
                    // 1 and date 5, a firing at 5.3 plans 6. If the clock already shows 7.2, the
                    // next date is 8.2 and the missed firings are dropped.
                    timer->m_fireDate = timer->m_fireDate + timer->m_interval;
                    if (timer->m_fireDate <= Now())
                        timer->m_fireDate = Now() + timer->m_interval;
                    Entry next;
                    next.timer = timer.get();
                    timer->m_key = Enqueue(timer->m_fireDate, std::move(next));
                } else {
                    timer->m_valid = false;
                }
            }
        }
    }
    m_running = wasRunning;
    if (!m_running) {
        // A nested pass leaves this list to the outermost one. Released work keeps its old due
        // time and sequence, and so its place in the order.
        for (uint64_t sequence : m_deferred) {
            auto it = m_entries.find(sequence);
            if (it == m_entries.end())
                continue; // removed while it waited
            it->second.deferred = false;
            PushKey({ it->second.due, sequence });
        }
        m_deferred.clear();
    }
}

void RunLoop::RunDue()
{
    RunUntil(Now(), false);
}

bool RunLoop::Advance(double seconds)
{
    if (m_clock != m_ownClock.get() || !std::isfinite(seconds) || seconds < 0)
        return false;
    double until = m_ownClock->Now() + seconds;
    RunUntil(until, true);
    m_ownClock->Set(until);
    return true;
}

} // namespace kelmo
