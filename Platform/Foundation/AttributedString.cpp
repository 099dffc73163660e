#include "AttributedString.h"

#include <algorithm>

namespace kelmo {

void MutableAttributedString::ClearRange(std::u16string_view name, uint32_t start, uint32_t end)
{
    std::vector<Run> kept;
    kept.reserve(m_runs.size() + 1);
    for (Run& run : m_runs) {
        if (run.name != name || run.end <= start || run.start >= end) {
            kept.push_back(std::move(run));
            continue;
        }
        if (run.start < start)
            kept.push_back({ run.name, run.start, start, run.value });
        if (run.end > end)
            kept.push_back({ run.name, end, run.end, run.value });
    }
    m_runs = std::move(kept);
}

bool MutableAttributedString::SetAttribute(
    uint32_t start, uint32_t length, std::u16string_view name, RefPtr<Object> value)
{
    if (!RangeInside(start, length, m_text.size()))
        return false;
    if (!length)
        return true;
    ClearRange(name, start, start + length);
    if (value)
        m_runs.push_back({ std::u16string(name), start, start + length, std::move(value) });
    return true;
}

Object* MutableAttributedString::AttributeAt(uint32_t index, std::u16string_view name) const
{
    for (const Run& run : m_runs) {
        if (run.name == name && run.start <= index && index < run.end)
            return run.value.get();
    }
    return nullptr;
}

void MutableAttributedString::ForEachRun(uint32_t start, uint32_t end,
    const std::function<void(std::u16string_view name, uint32_t start, uint32_t end, Object* value)>& each) const
{
    for (const Run& run : m_runs) {
        if (run.end <= start || run.start >= end)
            continue;
        each(run.name, std::max(run.start, start), std::min(run.end, end), run.value.get());
    }
}

bool MutableAttributedString::ReplaceCharacters(uint32_t start, uint32_t length, std::u16string_view text)
{
    if (!RangeInside(start, length, m_text.size()))
        return false;
    if (m_text.size() - length + text.size() > UINT32_MAX)
        return false;
    uint32_t end = start + length;
    uint32_t added = static_cast<uint32_t>(text.size());
    // The unit whose attributes the new text inherits.
    uint32_t source = length ? start : (start ? start - 1 : 0);
    std::vector<Run> runs;
    for (Run& run : m_runs) {
        bool inherits = run.start <= source && source < run.end;
        uint32_t s = run.start, e = run.end;
        // Units of the replaced range go; later units move by the change.
        auto moved = [&](uint32_t p) { return p <= start ? p : (p >= end ? p - length + added : start); };
        s = moved(s);
        e = moved(e);
        if (inherits) {
            // Extend over the inserted text.
            if (run.start <= start)
                e = std::max(e, start + added);
            else
                s = std::min(s, start);
            if (run.end >= end)
                e = std::max(e, start + added);
        }
        if (e > s)
            runs.push_back({ run.name, s, e, run.value });
    }
    m_text.replace(start, length, text);
    m_runs = std::move(runs);
    return true;
}

} // namespace kelmo
