/*
 * Measures strings through the font's platform hook and remembers the short ones per font, while
 * process-wide counters record hits and real measurements.
 */
#include "App/Classes/WordProcessor/ViewFont.h"

namespace kelmo::wp {

MeasureCounters& MeasureCounters::Current() noexcept
{
    static MeasureCounters counters;
    return counters;
}

TextSize ViewFont::sizeWithString(std::u16string_view text)
{
    MeasureCounters& counters = MeasureCounters::Current();
    const bool cached = counters.cacheEnabled && text.size() <= kMaxCachedLength;
    if (cached) {
        if (auto found = m_sizes.find(text); found != m_sizes.end()) {
            ++counters.cacheHits;
            return found->second;
        }
    }
    ++counters.platformMeasurements;
    TextSize size = measureOnOneLine(text);
    if (cached) {
        // The whole cache is dropped once full, so its size stays bounded without tracking which
        // entries are old.
        if (m_sizes.size() >= kMaxCachedEntries)
            m_sizes.clear();
        m_sizes.emplace(std::u16string(text), size);
    }
    return size;
}

} // namespace kelmo::wp
