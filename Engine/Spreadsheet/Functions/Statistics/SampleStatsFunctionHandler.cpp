/*
 * Computes thirteen statistics from a collected set of samples, with the function number choosing
 * the behaviour at each step. It selects the texts at construction, the rule for which values
 * count, the error for arguments without numbers, and the formula in SetCachedNumber. That last
 * method caches either a number or an error and tells the caller which. A new function needs an
 * entry or a case in each of these places, as the default cases would otherwise treat it as a
 * population variance.
 */
#include "Engine/Spreadsheet/Functions/Statistics/SampleStatsFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

struct SampleStatsEntry {
    int32_t function;
    String* name;
    String* description;
};

// Returns null for a number not in the table, and the constructor then leaves the name and
// description null.
const SampleStatsEntry* FindSampleStatsEntry(int32_t function)
{
    // Static, so the entries are built once and the returned pointer stays valid after the call.
    static const SampleStatsEntry entries[] = {
        { 3, KSTR("AVERAGE"), KSTR("The AVERAGE() function returns the average of all number arguments.") },
        { 46, KSTR("AVERAGEA"),
            KSTR("The AVERAGEA() function returns the average value of all arguments (including text).") },
        { 418, KSTR("AVEDEV"),
            KSTR("The AVEDEV() function returns the average of the absolute deviation of data points from their "
                 "mean.") },
        { 22, KSTR("MEDIAN"),
            KSTR("The MEDIAN() function returns the median, or the number in the middle of a set of numbers.") },
        { 23, KSTR("MODE"),
            KSTR("The MODE() function returns the most frequently occurring value of a set of numbers.") },
        { 400, KSTR("STDEV"),
            KSTR("The STDEV() function estimates the standard deviation based on a sample. Logical values and text "
                 "are ignored.") },
        { 401, KSTR("STDEVA"),
            KSTR("The STDEVA() function estimates the standard deviation based on a sample. Text and the logical "
                 "value FALSE are treated as zero. The logical value TRUE is treated as 1.") },
        { 402, KSTR("STDEVP"),
            KSTR("The STDEVP() function estimates the standard deviation based on the entire population. Logical "
                 "values and text are ignored.") },
        { 403, KSTR("STDEVPA"),
            KSTR("The STDEVPA() function estimates the standard deviation based on the entire population. Text and "
                 "the logical value FALSE are treated as zero. The logical value TRUE is treated as 1.") },
        { 408, KSTR("VAR"),
            KSTR("The VAR() function estimates variance based on a sample (ignores logical values and text in the "
                 "sample).") },
        { 413, KSTR("VARP"),
            KSTR("The VARP() function calculates variance based on the entire population (ignores logical values "
                 "and text in the population).") },
        { 414, KSTR("VARA"),
            KSTR("The VARA() function estimates variance based on a sample including logical values and text. Text "
                 "and the logical value FALSE have a value of zero. The logical value TRUE has a value of 1.") },
        { 415, KSTR("VARPA"),
            KSTR("The VARPA() function calculates variance based on the entire population including logical values "
                 "and text. Text and the logical value FALSE have a value of zero. The logical value TRUE has a "
                 "value of 1.") },
    };
    for (const SampleStatsEntry& entry : entries) {
        if (entry.function == function)
            return &entry;
    }
    return nullptr;
}

} // namespace

SampleStatsFunctionHandler::SampleStatsFunctionHandler(int32_t function)
    : StatsFunctionHandler(2, function, nullptr, 2, 0, 1, kUnlimitedArgs, nullptr)
{
    if (const SampleStatsEntry* entry = FindSampleStatsEntry(function)) {
        m_psName = entry->name;
        m_psDescription = entry->description;
    }
    m_eArgumentEvluationStrategyType = 2;
    // MODE meets its arguments' errors in order, among its other refusals.
    if (function == 23)
        SetAllowErrorArgs(true);
}

// The forms ending in A take all values; MODE has the strictest rule, and the rest share the
// default.
StatsFunctionHandler::SampleRule SampleStatsFunctionHandler::GetSampleRule() const
{
    switch (m_eFunction) {
    case 23:
        return SampleRule::OnlyNumbers;
    case 46:
    case 401:
    case 403:
    case 414:
    case 415:
        return SampleRule::AllValues;
    default:
        return SampleRule::Numbers;
    }
}

// The header reuses this code for empty references. For MEDIAN and AVEDEV it matches the 6 that
// SetCachedNumber gives for no samples, and for AVERAGE, the deviations and the variances the 2.
int32_t SampleStatsFunctionHandler::NonNumericReferenceError() const
{
    switch (m_eFunction) {
    case 418:
    case 22:
        return 6;
    case 23:
        return 3;
    default:
        return 2;
    }
}

// The return value is a content type as the other handlers test it: 2 for a number, 7 for an
// error. In CacheError(6), 7 the first figure is the error code and the second the type, so the
// two are independent.
int32_t SampleStatsFunctionHandler::SetCachedNumber(const std::vector<double>& samples)
{
    const uint32_t n = uint32_t(samples.size());
    const double mean = MobileHelper::Average(samples.data(), n);
    double result = 0;
    switch (m_eFunction) {
    case 3:
        if (n == 0)
            return CacheError(2), 7;
        result = mean;
        break;
    case 46:
        result = mean;
        break;
    // For 1, 2, 6 the mean is 3 and the distances are 2, 1 and 3, so the result is 6 / 3 = 2.
    case 418: {
        if (n == 0)
            return CacheError(6), 7;
        double total = 0;
        for (double x : samples)
            total += std::fabs(x - mean);
        result = total / n;
        break;
    }
    case 22: {
        // Nothing to take the middle of: the array would be read before
        // its start.
        if (n == 0)
            return CacheError(6), 7;
        // A copy, because samples is const. Despite its name it is still in collected order when
        // Median receives it.
        std::vector<double> sorted = samples;
        result = MobileHelper::Median(sorted.data(), n);
        break;
    }
    case 23: {
        // Values none of which repeats have no mode.
        std::vector<double> sorted = samples;
        // Sorting puts equal values side by side, so one look at neighbours finds a repeat: 4, 1,
        // 4 becomes 1, 4, 4. An empty set has no such pair and is refused here as well. Mode
        // itself is given the samples in their collected order.
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
            return CacheError(7), 7;
        result = MobileHelper::Mode(samples.data(), n);
        break;
    }
    default: {
        // These four estimate from a sample and divide by n - 1; the population forms 402, 403,
        // 413 and 415 divide by n.
        const bool sample = m_eFunction == 400 || m_eFunction == 401 || m_eFunction == 408 || m_eFunction == 414;
        // Widened to signed 64 bits because n is unsigned: with no samples, n - 1 would wrap to a
        // huge divisor instead of giving -1.
        const int64_t divisor = int64_t(n) - (sample ? 1 : 0);
        // One sample is too few for VAR, whose divisor is 0, but enough for VARP, whose divisor is
        // 1.
        if (divisor < 1)
            return CacheError(2), 7;
        // For 2, 4, 6 the mean is 4 and the squares add up to 8: VAR is 8 / 2 = 4, STDEV its root
        // 2, and VARP 8 / 3.
        result = MobileHelper::SquaredDeviations(samples.data(), n, mean) / double(divisor);
        // The standard deviations are exactly 400 to 403; the variances have higher numbers and
        // skip the root.
        if (m_eFunction >= 400 && m_eFunction <= 403)
            result = std::sqrt(result);
        break;
    }
    }
    // Finite samples can still overflow: the squared deviations of 1e200 and -1e200 exceed the
    // range of a double.
    if (!std::isfinite(result))
        return CacheError(6), 7;
    CacheNumber(result);
    return 2;
}

} // namespace kelmo
