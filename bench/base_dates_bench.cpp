// Serial numbers to dates and back, over 1M values: MobileHelper (which makes
// a reference-counted Date per value) against C++20 std::chrono civil
// conversions of the same values.
#include "Engine/Base/Helpers/MobileHelper.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

using namespace kelmo;
namespace chr = std::chrono;

namespace {

constexpr size_t kCount = 1000000;
// Serial 25569 is 1 January 1970 in the 1900 system (from 1 March 1900 on).
constexpr double kUnixSerial = 25569;

// Broken-down date and time. The members are plain int32_t because GetDateTimeInfo fills them
// through pointers.
struct Fields {
    int32_t y, m, d, h, mi, s;
};

// Made on the first call and shared from then on. The benchmarks fetch the list before their
// loops, so generating it is not timed, and the fixed seed repeats the same values in each run.
const std::vector<double>& Serials()
{
    static const std::vector<double> serials = [] {
        std::mt19937_64 rng(42);
        // By the offset above, 61 is 1 March 1900, the first day for which that offset holds, and
        // 2958465 is 31 December 9999.
        std::uniform_int_distribution<int> day(61, 2958465);
        // Stopping at 86399 keeps the fraction below one, so the time never carries into the next
        // day.
        std::uniform_int_distribution<int> second(0, 86399);
        std::vector<double> v(kCount);
        for (double& x : v)
            x = day(rng) + second(rng) / 86400.0;
        return v;
    }();
    return serials;
}

// The same serials broken down once by MobileHelper, so both fields-to-serial benchmarks convert
// identical input. The first call also builds Serials() if needed.
const std::vector<Fields>& DateFields()
{
    static const std::vector<Fields> fields = [] {
        std::vector<Fields> v;
        v.reserve(kCount);
        for (double serial : Serials()) {
            RefPtr<Date> date = MobileHelper::NumberAsDate(serial, false);
            Fields f {};
            MobileHelper::GetDateTimeInfo(date.get(), &f.y, &f.m, &f.d, &f.h, &f.mi, &f.s, true);
            v.push_back(f);
        }
        return v;
    }();
    return fields;
}

void BM_SerialToFields_MobileHelper(benchmark::State& state)
{
    const std::vector<double>& serials = Serials();
    for (auto _ : state) {
        int64_t sum = 0;
        for (double serial : serials) {
            RefPtr<Date> date = MobileHelper::NumberAsDate(serial, false);
            int32_t y, m, d, h, mi, s;
            MobileHelper::GetDateTimeInfo(date.get(), &y, &m, &d, &h, &mi, &s, true);
            // Adding up every field and handing the sum to DoNotOptimize keeps the conversions
            // from being optimised away.
            sum += y + m + d + h + mi + s;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

void BM_SerialToFields_Chrono(benchmark::State& state)
{
    const std::vector<double>& serials = Serials();
    for (auto _ : state) {
        int64_t sum = 0;
        for (double serial : serials) {
            // A fraction of a day is seldom exact in binary, so the product can land just under a
            // whole second; rounding keeps that second where truncation would lose it. Serial
            // 25569.5 gives 43200 seconds, noon on 1 January 1970.
            const chr::sys_seconds t { chr::seconds {
                static_cast<int64_t>(std::llround((serial - kUnixSerial) * 86400.0)) } };
            // Serials before 1970 give negative seconds, so the day must be floored. Serial
            // 25568.25 gives -64800 seconds: floor picks 31 December 1969 and leaves 6 hours,
            // where truncation would pick 1 January and leave -18 hours.
            const chr::sys_days day = chr::floor<chr::days>(t);
            const chr::year_month_day ymd { day };
            const chr::hh_mm_ss<chr::seconds> hms { t - day };
            sum += int(ymd.year()) + unsigned(ymd.month()) + unsigned(ymd.day()) + hms.hours().count()
                + hms.minutes().count() + hms.seconds().count();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

void BM_FieldsToSerial_MobileHelper(benchmark::State& state)
{
    const std::vector<Fields>& fields = DateFields();
    for (auto _ : state) {
        double sum = 0;
        for (const Fields& f : fields) {
            RefPtr<Date> date = MobileHelper::CreateDate(f.y, f.m, f.d, f.h, f.mi, f.s);
            sum += MobileHelper::DateAsNumber(date.get(), false);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

void BM_FieldsToSerial_Chrono(benchmark::State& state)
{
    const std::vector<Fields>& fields = DateFields();
    for (auto _ : state) {
        double sum = 0;
        for (const Fields& f : fields) {
            // The slashes build a year_month_day, and converting it to sys_days yields the day
            // count from 1970.
            const chr::sys_days day { chr::year { f.y } / f.m / f.d };
            const chr::sys_seconds t = day + chr::hours { f.h } + chr::minutes { f.mi } + chr::seconds { f.s };
            // The reverse of the serial formula above: noon on 1 January 1970 is 43200 / 86400 +
            // 25569 = 25569.5. The cast to double comes first, since integer division would drop
            // the time of day.
            sum += static_cast<double>(t.time_since_epoch().count()) / 86400.0 + kUnixSerial;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

} // namespace

BENCHMARK(BM_SerialToFields_MobileHelper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerialToFields_Chrono)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldsToSerial_MobileHelper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldsToSerial_Chrono)->Unit(benchmark::kMillisecond);
