// The presenter's two clocks on the harness's virtual clock: values
// computed from their start, the one-second ticker existing exactly while
// a clock runs, the clock texts against Python's arithmetic, and records a
// restored screen may carry.

#include "App/Classes/UI/Presenter/PresentersModeTimer.h"
#include "App/Classes/PresentersModeState.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Narrows each code unit to one char, which is enough for the digits and colons of a clock text.
std::string text(const std::u16string& value)
{
    return std::string(value.begin(), value.end());
}

class PresenterClocks : public testing::Test {
protected:
    PresenterClocks()
    {
        // The callback captures this fixture, and the notification center outlives it. The
        // destructor therefore has to remove the observer, or a later tick would write into a
        // destroyed `ticks`.
        NotificationCenter::Default().AddObserver(this, String::Create(kPresentersModeTimerNotification).get(), nullptr,
            [this](const Notification&) { ++ticks; });
    }
    ~PresenterClocks() override { NotificationCenter::Default().RemoveObserver(this); }

    // Declared before the state so that the screen and the virtual clock exist when the state is
    // initialised.
    UITestHarness m_harness;
    Ref<PresentersModeState> m_state = PresentersModeState::init();
    int ticks = 0;
};

TEST_F(PresenterClocks, StartAtTheClocksOriginRunsAndTheValueIsComputed)
{
    // The harness's clock starts at 0: a start then is still a start.
    ASSERT_EQ(m_harness.now(), 0);
    Ref<PresentersModeTimer> clocks = PresentersModeTimer::initWithState(m_state.get());
    EXPECT_EQ(clocks->platformTimer(), nullptr);
    clocks->startTimer(kTimerTypeElapsed);
    EXPECT_EQ(clocks->statusForTimer(kTimerTypeElapsed), kTimerStatusRunning);
    // A reference of 0 marks a clock that is not running. A start at time 0 must therefore store
    // something above the small delta, or it would read as no start at all.
    EXPECT_GT(m_state->pmts_elapsedTime().referenceInterval, PresentersModeTimer::kSmallDelta);
    m_harness.advance(60.5);
    EXPECT_DOUBLE_EQ(clocks->timeInSecondsFromTimer(kTimerTypeElapsed), 60.5);
    // The value keeps the half second while the ticks stop at 60, so the time is not a count of
    // ticks.
    EXPECT_EQ(ticks, 60);

    // A hundred hours with the ticks held back ten seconds at a time: the
    // value is exact when read, whatever the ticks did.
    for (int step = 0; step < 36000; ++step) {
        // Moves the next tick to the end of the step, so ten seconds pass with one tick at most.
        // 36000 steps make 360000 seconds, a hundred hours.
        clocks->platformTimer()->SetFireDate(m_harness.now() + 10);
        m_harness.runLoop().Advance(10);
    }
    EXPECT_DOUBLE_EQ(clocks->timeInSecondsFromTimer(kTimerTypeElapsed), 360060.5);
    // 360060.5 rounds up to 360061, which is 100 hours, 1 minute and 1 second; the hours simply
    // grow to three digits.
    EXPECT_EQ(
        text(PresentersModeTimer::HHMMSS_fromSeconds(clocks->timeInSecondsFromTimer(kTimerTypeElapsed))), "100:01:01");
}

TEST_F(PresenterClocks, OneTickerWhileEitherClockRunsNoneWhenBothPause)
{
    Ref<PresentersModeTimer> clocks = PresentersModeTimer::initWithState(m_state.get());
    clocks->startTimer(kTimerTypeElapsed);
    Timer* ticker = clocks->platformTimer();
    ASSERT_NE(ticker, nullptr);
    EXPECT_DOUBLE_EQ(ticker->Interval(), 1.0);
    EXPECT_TRUE(ticker->Repeats());
    clocks->startTimer(kTimerTypeCountdown);
    // The same pointer, so the second clock joined the running ticker. Two tickers would double
    // the notifications.
    EXPECT_EQ(clocks->platformTimer(), ticker);
    m_harness.advance(3.2);
    EXPECT_EQ(ticks, 3);
    clocks->pauseTimer(kTimerTypeElapsed);
    EXPECT_EQ(clocks->platformTimer(), ticker);
    m_harness.advance(1);
    EXPECT_EQ(ticks, 4);
    // Keeps the timer alive after the clocks let it go, so that it can still be asked whether it
    // is valid.
    Ref<Timer> held(*ticker);
    clocks->pauseTimer(kTimerTypeCountdown);
    EXPECT_EQ(clocks->platformTimer(), nullptr);
    EXPECT_FALSE(held->IsValid());
    m_harness.advance(5);
    EXPECT_EQ(ticks, 4);
    // Nothing left in the loop: the ticker went with the last clock.
    EXPECT_EQ(m_harness.runLoop().PendingCount(), 0u);
    EXPECT_DOUBLE_EQ(clocks->timeInSecondsFromTimer(kTimerTypeElapsed), 3.2);
    // The countdown ran through both advances, 3.2 + 1 = 4.2 seconds, while the elapsed clock
    // stopped at 3.2.
    EXPECT_DOUBLE_EQ(clocks->timeInSecondsFromTimer(kTimerTypeCountdown), 300 - 4.2);
    // Pausing folds the time run so far into the current seconds and clears the reference, so time
    // spent paused is not counted.
    EXPECT_EQ(m_state->pmts_countdownTime().referenceInterval, 0);

    // A timer object made on a state with a running clock ticks at once;
    // freeing it stops the ticks, not the clock.
    clocks->startTimer(kTimerTypeElapsed);
    // The clock itself lives in the shared state, so a new object over that state picks up the
    // running clock and needs its own ticker.
    clocks = PresentersModeTimer::initWithState(m_state.get());
    ASSERT_NE(clocks->platformTimer(), nullptr);
    Ref<Timer> second(*clocks->platformTimer());
    // The assignment frees the object that owned the ticker held in `second`, which must end that
    // ticker though a reference to it remains.
    clocks = PresentersModeTimer::initWithState(m_state.get());
    EXPECT_FALSE(second->IsValid());
    EXPECT_EQ(m_state->pmts_elapsedTime().status, kTimerStatusRunning);
}

TEST_F(PresenterClocks, SetResetAndTheStatusRules)
{
    Ref<PresentersModeTimer> clocks = PresentersModeTimer::initWithState(m_state.get());
    EXPECT_EQ(m_state->pmts_countdownTime(), PresentersModeTimer::kInitialCountdown);
    EXPECT_EQ(m_state->pmts_elapsedTime(), PresentersModeTimer::kInitialElapsed);
    // Start and pause only from the other status.
    clocks->pauseTimer(kTimerTypeCountdown);
    EXPECT_EQ(m_state->pmts_countdownTime(), PresentersModeTimer::kInitialCountdown);
    clocks->setTimer(kTimerTypeCountdown, 45);
    // Setting writes both the current and the reset value, which is why a later reset returns to
    // 45 and not to 300.
    EXPECT_EQ(m_state->pmts_countdownTime(), (PresentersModeTimerState { 45, 45, 0, kTimerStatusPaused }));
    clocks->startTimer(kTimerTypeCountdown);
    const double started = m_state->pmts_countdownTime().referenceInterval;
    clocks->startTimer(kTimerTypeCountdown);
    // A start while running is ignored; taking a new reference would throw away the time already
    // run.
    EXPECT_EQ(m_state->pmts_countdownTime().referenceInterval, started);
    m_harness.advance(10);
    // Resetting a running countdown restarts it from its set value.
    clocks->resetTimer(kTimerTypeCountdown);
    EXPECT_EQ(clocks->statusForTimer(kTimerTypeCountdown), kTimerStatusRunning);
    EXPECT_DOUBLE_EQ(clocks->timeInSecondsFromTimer(kTimerTypeCountdown), 45);
    m_harness.advance(50);
    // 45 - 50: the countdown goes on below zero, and the value is not clamped. The clock text is
    // what stops at zero.
    EXPECT_DOUBLE_EQ(clocks->timeInSecondsFromTimer(kTimerTypeCountdown), -5);
    EXPECT_TRUE(PresentersModeTimer::timerValueExpired(clocks->timeInSecondsFromTimer(kTimerTypeCountdown)));
    EXPECT_EQ(text(PresentersModeTimer::HHMMSS_fromSeconds(-5)), "00:00:00");
    clocks->pauseTimer(kTimerTypeCountdown);
    clocks->resetTimer(kTimerTypeCountdown);
    // A reset keeps the status it finds: the running clock above ran on from 45, this paused one
    // stays paused.
    EXPECT_EQ(m_state->pmts_countdownTime(), (PresentersModeTimerState { 45, 45, 0, kTimerStatusPaused }));
    // Unknown clock types: a paused zero record, nothing stored.
    for (uint64_t type : { uint64_t(2), ~uint64_t(0) }) {
        EXPECT_EQ(clocks->timerStateForTimerType(type), (PresentersModeTimerState { 0, 0, 0, kTimerStatusPaused }));
        // Copies taken before the three calls, so that a write to either record through an unknown
        // type would show.
        const auto elapsed = m_state->pmts_elapsedTime();
        const auto countdown = m_state->pmts_countdownTime();
        clocks->updateTimer(type, { 9, 9, 9, 0 });
        clocks->setTimer(type, 9);
        clocks->startTimer(type);
        EXPECT_EQ(m_state->pmts_elapsedTime(), elapsed);
        EXPECT_EQ(m_state->pmts_countdownTime(), countdown);
        EXPECT_EQ(clocks->platformTimer(), nullptr);
    }
}

TEST(PresenterClockTexts, TheRoundingCasesAndThresholds)
{
    // Rounding comes before the split, so 59.5 becomes 60 and carries into the minutes, and 3599.5
    // carries into the hours. 1e7 is 2777 × 3600 + 2800, and 2800 is 46 minutes 40 seconds.
    const std::pair<double, const char*> cases[]
        = { { 59.5, "00:01:00" }, { 3599.4, "00:59:59" }, { 3599.5, "01:00:00" }, { 0, "00:00:00" },
              { -0.4, "00:00:00" }, { -1e9, "00:00:00" }, { 1e7, "2777:46:40" }, { 5445, "01:30:45" } };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(text(PresentersModeTimer::HHMMSS_fromSeconds(value)), expected) << value;
    EXPECT_TRUE(PresentersModeTimer::timerValueExpired(0.0009));
    // The limit itself does not count as expired; the same goes for exactly 30 seconds and near
    // expiration.
    EXPECT_FALSE(PresentersModeTimer::timerValueExpired(0.001));
    EXPECT_TRUE(PresentersModeTimer::timerValueNearExpiration(29.99));
    EXPECT_FALSE(PresentersModeTimer::timerValueNearExpiration(30));
    int64_t h = 0;
    int64_t m = 0;
    // The other two pointers are good, so the missing seconds output alone makes the conversion
    // refuse.
    EXPECT_FALSE(PresentersModeTimer::convertSeconds(10, &h, &m, nullptr));
}

// Values no clock should carry, as a restored record might: the text is
// within 999999:59:59, NaN shows zero, and nothing is converted out of range.
TEST_F(PresenterClocks, HostileRecordsShowAClampedText)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        PresentersModeTimerState record;
        const char* elapsedText;
    };
    // Moves the clock off its origin, so that five seconds ago is still a positive time.
    m_harness.advance(100);
    const double now = PresentersModeTimer::now();
    // The record at 2^63 is the first double beyond a signed 64-bit integer. A past reference adds
    // its five seconds, 10 + 5 = 15, even with status 2, while a NaN, negative, infinite or future
    // one adds nothing and leaves 10.
    const Case cases[] = {
        { { nan, 0, 0, 1 }, "00:00:00" },
        { { inf, 0, 0, 1 }, "999999:59:59" },
        { { -inf, 0, 0, 1 }, "00:00:00" },
        { { 1e300, 0, 0, 1 }, "999999:59:59" },
        { { -1e300, 0, 0, 1 }, "00:00:00" },
        { { 9223372036854775808.0, 0, 0, 1 }, "999999:59:59" },
        { { 10, 10, nan, 0 }, "00:00:10" },
        { { 10, 10, -50, 0 }, "00:00:10" },
        { { 10, 10, now + 1000, 0 }, "00:00:10" },
        { { 10, 10, now - 5, 0 }, "00:00:15" },
        { { 10, 10, inf, 0 }, "00:00:10" },
        { { 10, 10, now - 5, 2 }, "00:00:15" },
        { { 10, 10, 0, ~uint64_t(0) }, "00:00:10" },
    };
    for (const Case& c : cases) {
        // The record goes into the state before the timer object is made, the order in which a
        // restored screen would meet it.
        m_state->setPmts_elapsedTime(c.record);
        Ref<PresentersModeTimer> clocks = PresentersModeTimer::initWithState(m_state.get());
        const double value = clocks->timeInSecondsFromTimer(kTimerTypeElapsed);
        EXPECT_FALSE(std::isnan(value));
        EXPECT_EQ(text(PresentersModeTimer::HHMMSS_fromSeconds(value)), c.elapsedText)
            << c.record.currentSeconds << " " << c.record.referenceInterval << " " << c.record.status;
        // Any status but running reads as paused, and such a clock starts.
        if (c.record.status > 1) {
            // Without this reading an odd status would be neither running nor paused, and the
            // clock could not be started, as a start works from paused.
            EXPECT_EQ(clocks->statusForTimer(kTimerTypeElapsed), kTimerStatusPaused);
            clocks->startTimer(kTimerTypeElapsed);
            EXPECT_EQ(clocks->statusForTimer(kTimerTypeElapsed), kTimerStatusRunning);
            EXPECT_NE(clocks->platformTimer(), nullptr);
        }
    }
}

// The clock text against Python's own arithmetic: divmod of
// floor(max(v, 0) + 0.5), formatted %02d:%02d:%02d.
TEST(PresenterClockTexts, AgreeWithPythonOverTenThousandValues)
{
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    // A fixed seed, so a failing value comes up again on the next run with the same library.
    std::mt19937_64 random(245);
    // 0.49999999999999994 is the largest double below a half. Adding 0.5 gives exactly 1 in double
    // arithmetic, so the text shows one second, where std::round would give 0. 86399.5 becomes
    // 24:00:00 with no wrap at a day.
    std::vector<double> values = { 59.5, 3599.4, 3599.5, 0, -0.0, -0.5, -3600, 1e7, 0.49999999999999994, 86399.5 };
    std::uniform_real_distribution<double> small(-100, 100000);
    std::uniform_real_distribution<double> large(0, 1e7);
    while (values.size() < 10000) {
        values.push_back(small(random));
        values.push_back(large(random));
        // Lands exactly on a half second, where rounding down, up or to even would give different
        // texts.
        values.push_back(std::floor(small(random)) + 0.5);
    }
    // Each pass adds three values and can overshoot. With the ten fixed ones, 3330 passes end on
    // exactly 10000; the resize keeps the count if that list changes.
    values.resize(10000);
    // The process id keeps test runs going on at the same time out of each other's files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("kelmo-clock-texts-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(folder);
    {
        // The inner block closes the stream, so the values are all on disk before Python opens
        // them.
        std::ofstream out(folder / "values.txt");
        char line[64];
        for (double v : values) {
            // Seventeen significant digits bring a double back exactly, so both sides compute on
            // the same value.
            std::snprintf(line, sizeof line, "%.17g\n", v);
            out << line;
        }
    }
    const std::string script = "import math,sys\n"
                               "for line in open(sys.argv[1]):\n"
                               "    v = float(line)\n"
                               "    h, r = divmod(math.floor(max(v, 0.0) + 0.5), 3600)\n"
                               "    m, s = divmod(r, 60)\n"
                               "    print('%02d:%02d:%02d' % (h, m, s))\n";
    {
        std::ofstream out(folder / "oracle.py");
        out << script;
    }
    const std::string command = "/usr/bin/python3 " + (folder / "oracle.py").string() + " "
        + (folder / "values.txt").string() + " > " + (folder / "texts.txt").string();
    // Stops here if the script fails, since the texts read next would be missing or cut short.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(folder / "texts.txt");
    std::string expected;
    size_t compared = 0;
    for (double v : values) {
        // Python prints one line per value in the same order, so lines and values pair up by
        // position. A short output fails here instead of comparing against an old line.
        ASSERT_TRUE(std::getline(in, expected));
        EXPECT_EQ(text(PresentersModeTimer::HHMMSS_fromSeconds(v)), expected) << v;
        ++compared;
    }
    EXPECT_EQ(compared, values.size());
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace kelmo
