/*
 * Drives a run loop by hand and checks when timers, queued performs and posts from other threads
 * run. With the loop's own clock, Advance moves time forward and runs what falls due on the way;
 * with a clock supplied from outside, the test sets that clock and calls RunDue. Nothing runs
 * until one of these is called, so the results are deterministic and no test waits for real time.
 * Work queued during a pass is left for the next one.
 */
#include "Platform/Foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

using namespace kelmo;

namespace {

// Records which performs reached it, while its reference count shows how many pending performs
// still hold it.
struct RunLoopTarget : Object {
    static Ref<RunLoopTarget> Create() { return adoptRef(new RunLoopTarget()); }
    std::vector<std::string> calls;
};

} // namespace

TEST(RunLoop, OneShotTimerFiresOnceAtItsDueTime)
{
    RunLoop loop;
    std::vector<double> fired;
    Ref<Timer> timer = loop.ScheduleTimer(1.0, false, [&](Timer&) { fired.push_back(loop.Now()); });
    loop.Advance(0.5);
    EXPECT_TRUE(fired.empty());
    // The step ends at 1.25, but the handler reads 1.0: the clock is brought to each due time
    // before its work runs, not straight to the end of the step.
    loop.Advance(0.75);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_DOUBLE_EQ(fired[0], 1.0);
    EXPECT_DOUBLE_EQ(loop.Now(), 1.25);
    EXPECT_FALSE(timer->IsValid());
    loop.Advance(10);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(loop.PendingCount(), 0u);
}

TEST(RunLoop, RepeatingTimersInterleaveByDueTime)
{
    RunLoop loop;
    std::vector<std::pair<char, double>> fired;
    Ref<Timer> a = loop.ScheduleTimer(1.0, true, [&](Timer&) { fired.push_back({ 'a', loop.Now() }); });
    Ref<Timer> b = loop.ScheduleTimer(1.5, true, [&](Timer&) { fired.push_back({ 'b', loop.Now() }); });
    loop.Advance(3.0);
    // At one instant, what was scheduled first runs first: b's 3.0 was set
    // at 1.5, a's at 2.0.
    std::vector<std::pair<char, double>> expected
        = { { 'a', 1.0 }, { 'b', 1.5 }, { 'a', 2.0 }, { 'b', 3.0 }, { 'a', 3.0 } };
    EXPECT_EQ(fired, expected);
    a->Invalidate();
    b->Invalidate();
    EXPECT_EQ(loop.PendingCount(), 0u);
}

TEST(RunLoop, TimerChangesAndInvalidationInsideItsFiring)
{
    RunLoop loop;
    int fires = 0;
    // The timer fires at 1 and 2 and stops itself there, although the step runs on to 5.
    Ref<Timer> stopper = loop.ScheduleTimer(1.0, true, [&](Timer& t) {
        if (++fires == 2)
            t.Invalidate();
    });
    loop.Advance(5);
    EXPECT_EQ(fires, 2);
    EXPECT_FALSE(stopper->IsValid());

    // A repeating timer moved from inside its firing fires next at the new
    // date, then keeps its interval from there.
    std::vector<double> dates;
    Ref<Timer> mover = loop.ScheduleTimer(1.0, true, [&](Timer& t) {
        dates.push_back(loop.Now());
        if (dates.size() == 1)
            t.SetFireDate(loop.Now() + 0.25);
    });
    // The clock starts at 5, so the first firing is at 6.0. That one moves the next to 6.25, after
    // which the interval of 1 gives 7.25, and the step ends at 7.5.
    loop.Advance(2.5);
    EXPECT_EQ(dates, (std::vector<double> { 6.0, 6.25, 7.25 }));

    // Moved from outside before it fires; an invalid timer cannot be moved.
    mover->SetFireDate(loop.Now() + 10);
    // The new date is 7.5 + 10 = 17.5 and this step ends at 12.5, so no date is added.
    loop.Advance(5);
    EXPECT_EQ(dates.size(), 3u);
    mover->Invalidate();
    // Setting a date must not revive an invalidated timer, even with a long step after it.
    mover->SetFireDate(loop.Now());
    loop.Advance(20);
    EXPECT_EQ(dates.size(), 3u);
}

TEST(RunLoop, WorkDueWhileRunningWaitsForTheNextPass)
{
    RunLoop loop;
    std::vector<std::string> order;
    loop.Perform([&] {
        order.push_back("first");
        loop.Perform([&] { order.push_back("queued by first"); });
    });
    loop.Perform([&] { order.push_back("second"); });
    EXPECT_TRUE(order.empty()); // nothing runs inside Perform
    // A step of 0 runs one pass without moving the clock.
    loop.Advance(0);
    EXPECT_EQ(order, (std::vector<std::string> { "first", "second" }));
    loop.Advance(0);
    EXPECT_EQ(order.back(), "queued by first");

    // A perform that queues itself again runs once a pass, never for ever.
    int runs = 0;
    // A std::function is used because a lambda cannot name itself. It captures itself by
    // reference, so the variable must stay alive while passes run.
    std::function<void()> again = [&] {
        ++runs;
        loop.Perform(again);
    };
    loop.Perform(again);
    for (int i = 0; i < 3; ++i)
        loop.Advance(0);
    EXPECT_EQ(runs, 3);
}

TEST(RunLoop, DelayedPerformsHoldTheirTargetUntilRunOrCancelled)
{
    RunLoop loop;
    Ref<RunLoopTarget> target = RunLoopTarget::Create();
    auto record
        = [](const char* what) { return [what](Object& o) { static_cast<RunLoopTarget&>(o).calls.push_back(what); }; };
    loop.PerformAfterDelay(*target, "refresh", 2.0, record("refresh"));
    loop.PerformAfterDelay(*target, "save", 1.0, record("save"));
    loop.PerformAfterDelay(*target, "save", 3.0, record("late save"));
    // One reference is the test's own and three belong to the pending performs. Each one run or
    // cancelled gives its reference back, down to 1 at the end.
    EXPECT_EQ(target->RefCount(), 4u);
    std::string save = "save";
    loop.Advance(1.5);
    EXPECT_EQ(target->calls, (std::vector<std::string> { "save" }));
    EXPECT_EQ(target->RefCount(), 3u);
    // Cancels by name, so the "save" due at 3.0 goes while "refresh" stays; without a name, as
    // further down, all performs for the target are dropped.
    loop.CancelPerforms(*target, &save);
    EXPECT_EQ(target->RefCount(), 2u);
    loop.Advance(5);
    EXPECT_EQ(target->calls, (std::vector<std::string> { "save", "refresh" }));
    EXPECT_EQ(target->RefCount(), 1u);

    loop.PerformAfterDelay(*target, "x", 1.0, record("x"));
    loop.CancelPerforms(*target);
    EXPECT_EQ(target->RefCount(), 1u);
    loop.Advance(5);
    EXPECT_EQ(target->calls.size(), 2u);
}

TEST(RunLoop, HostileDelaysAndIntervalsStayBounded)
{
    RunLoop loop;
    Ref<RunLoopTarget> target = RunLoopTarget::Create();
    int ran = 0;
    auto count = [&](Object&) { ++ran; };
    loop.PerformAfterDelay(*target, "nan", std::nan(""), count);
    loop.PerformAfterDelay(*target, "negative", -5, count);
    loop.PerformAfterDelay(*target, "never", INFINITY, count);
    loop.Advance(0);
    // NaN and negative delays count as due at once, which makes 2. An infinite delay can never
    // fall due and leaves nothing pending.
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(loop.PendingCount(), 0u);

    // A repeating timer of interval 0 (or NaN) is raised to the minimum, so
    // a step of the clock ends.
    int fires = 0;
    Ref<Timer> zero = loop.ScheduleTimer(0, true, [&](Timer&) { ++fires; });
    Ref<Timer> nan = loop.ScheduleTimer(std::nan(""), true, [&](Timer&) { ++fires; });
    loop.Advance(0.01);
    // Both timers add to one counter, so 190 to 202 means about 95 to 101 firings each within
    // 0.01, or an interval near 0.0001. The margin allows for rounding in the accumulated due
    // times.
    EXPECT_GE(fires, 190);
    EXPECT_LE(fires, 202);
    EXPECT_FALSE(loop.Advance(-1));
    EXPECT_FALSE(loop.Advance(std::nan("")));
}

TEST(RunLoop, AnotherClockDrivesTheLoopThroughRunDue)
{
    // The clock starts at 100, so the timer is due at 102. The refused Advance must not move it,
    // which is why the first RunDue fires nothing.
    VirtualClock clock(100);
    RunLoop loop(clock);
    int fired = 0;
    Ref<Timer> timer = loop.ScheduleTimer(2, false, [&](Timer&) { ++fired; });
    EXPECT_FALSE(loop.Advance(5)); // only the loop's own clock is stepped
    loop.RunDue();
    EXPECT_EQ(fired, 0);
    clock.Set(102);
    loop.RunDue();
    EXPECT_EQ(fired, 1);
}

TEST(RunLoop, TimersHeldAfterTheLoopEndsAreInvalid)
{
    // Declared outside the block so that the timer outlives its loop. The calls after it must do
    // nothing and not reach for the loop that is gone.
    RefPtr<Timer> kept;
    {
        RunLoop loop;
        kept = loop.ScheduleTimer(1, true, [](Timer&) {});
    }
    EXPECT_FALSE(kept->IsValid());
    kept->Invalidate();
    kept->SetFireDate(3);
}

TEST(RunLoop, ATimerRedatedOverAndOverFiresOnceAtItsLastDate)
{
    RunLoop loop;
    std::vector<double> fired;
    Ref<Timer> timer = loop.ScheduleTimer(1, false, [&](Timer&) { fired.push_back(loop.Now()); });
    // Each new date replaces the pending entry instead of adding another, so one remains. The last
    // date is 2 + 9999 * 0.001, about 11.999; the expected value repeats the same arithmetic so
    // that the doubles match exactly.
    for (int i = 0; i < 10000; ++i)
        timer->SetFireDate(2 + i * 0.001);
    EXPECT_EQ(loop.PendingCount(), 1u);
    loop.Advance(100);
    EXPECT_EQ(fired, (std::vector<double> { 2 + 9999 * 0.001 }));
}

namespace kelmo {
namespace {

TEST(RunLoopPosts, PostsFromOtherThreadsRunInOrderAtTheNextPass)
{
    RunLoop loop;
    int wake = loop.WakeDescriptor();
    ASSERT_GE(wake, 0);
    auto readable = [wake] {
        pollfd entry { wake, POLLIN, 0 };
        // A timeout of 0 makes poll report the present state without waiting.
        return ::poll(&entry, 1, 0) == 1;
    };
    EXPECT_FALSE(readable());
    std::vector<int> ran;
    std::vector<std::thread> threads;
    constexpr int kThreads = 4, kEach = 250;
    for (int t = 0; t < kThreads; ++t) {
        // ran is shared without a lock because the posted functions run only inside Advance, on
        // the test's thread, after the posting threads have been joined.
        threads.emplace_back([&loop, &ran, t] {
            for (int i = 0; i < kEach; ++i)
                loop.PostFromAnyThread([&ran, t, i] { ran.push_back(t * 1000 + i); });
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs on the posting thread";
    EXPECT_TRUE(readable());
    loop.Advance(0);
    ASSERT_EQ(ran.size(), size_t(kThreads * kEach));
    EXPECT_FALSE(readable()) << "the wake-up is taken with the posts";
    // Each thread's posts in the order it made them.
    for (int t = 0; t < kThreads; ++t) {
        int last = -1;
        for (int value : ran) {
            // A value is thread * 1000 + index, so 3249 is post 249 of thread 3. This stays
            // unambiguous because kEach is below 1000. Order between different threads is not
            // checked.
            if (value / 1000 == t) {
                EXPECT_GT(value % 1000, last);
                last = value % 1000;
            }
        }
    }
}

TEST(RunLoopPosts, APostMadeDuringAPassWaitsForTheNext)
{
    RunLoop loop;
    std::vector<std::string> ran;
    loop.Perform([&] {
        ran.push_back("perform");
        // The join inside the perform guarantees that the post is made while the pass is still
        // running.
        std::thread([&] { loop.PostFromAnyThread([&] { ran.push_back("posted"); }); }).join();
    });
    loop.Advance(0);
    EXPECT_EQ(ran, (std::vector<std::string> { "perform" }));
    loop.RunDue();
    EXPECT_EQ(ran, (std::vector<std::string> { "perform", "posted" }));
    // A post made before the descriptor existed still wakes it.
    RunLoop other;
    other.PostFromAnyThread([] {});
    // The descriptor is first asked for after the post, so it has to be readable from the start.
    pollfd entry { other.WakeDescriptor(), POLLIN, 0 };
    EXPECT_EQ(::poll(&entry, 1, 0), 1);
}

} // namespace
} // namespace kelmo
