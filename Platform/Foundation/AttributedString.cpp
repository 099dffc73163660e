/*
 * Keeps attribute runs in step with edits to the text. Each name has its own map of disjoint,
 * non-empty half-open runs keyed by start, so one search and a look at the run before it finds
 * what holds a unit. Setting a value first cuts a hole in that map, then fills it. Replacing text
 * shifts the runs of each name before the text itself changes. Neighbouring runs with equal values
 * are not merged.
 */
#include "AttributedString.h"

#include <algorithm>
#include <iterator>

namespace kelmo {

const MutableAttributedString::Attribute* MutableAttributedString::Find(std::u16string_view name) const noexcept
{
    for (const Attribute& attribute : m_attributes) {
        if (attribute.name == name)
            return &attribute;
    }
    return nullptr;
}

// Clearing [4, 6) from a run [2, 10) leaves [2, 4) and [6, 10), both holding the same value.
void MutableAttributedString::ClearRange(Spans& spans, uint32_t start, uint32_t end)
{
    auto at = spans.lower_bound(start);
    if (at != spans.begin()) {
        // A run from before `start` keeps its head, and its tail past `end`.
        auto before = std::prev(at);
        if (before->second.end > start) {
            if (before->second.end > end)
                at = spans.emplace_hint(at, end, Span { before->second.end, before->second.value });
            // The head is shortened last, as the tail above is built from the old end.
            before->second.end = start;
        }
    }
    while (at != spans.end() && at->first < end) {
        if (at->second.end > end) {
            // A map key cannot be changed in place, so the rest of this run is taken out and put
            // back under `end`. Runs are disjoint, so no later one can start before `end`.
            Span tail { at->second.end, std::move(at->second.value) };
            at = spans.erase(at);
            spans.emplace_hint(at, end, std::move(tail));
            break;
        }
        at = spans.erase(at);
    }
}

bool MutableAttributedString::SetAttribute(
    uint32_t start, uint32_t length, std::u16string_view name, RefPtr<Object> value)
{
    // The check adds in 64 bits, so a start and length whose 32-bit sum would wrap are still
    // refused.
    if (!RangeInside(start, length, m_text.size()))
        return false;
    if (!length)
        return true;
    auto* attribute = const_cast<Attribute*>(Find(name));
    if (!attribute) {
        // A null value clears the range; for a name not yet held there is nothing to clear, and no
        // entry is made.
        if (!value)
            return true;
        attribute = &m_attributes.emplace_back(Attribute { std::u16string(name), {} });
    }
    const uint32_t end = start + length;
    ClearRange(attribute->spans, start, end);
    // ClearRange has freed the key `start`; emplace would leave a run still there unchanged.
    if (value)
        attribute->spans.emplace(start, Span { end, std::move(value) });
    return true;
}

Object* MutableAttributedString::AttributeAt(uint32_t index, std::u16string_view name) const
{
    const Attribute* attribute = Find(name);
    if (!attribute)
        return nullptr;
    // The run before the first one starting past `index` is the one candidate; a gap shows as its
    // end being at or below `index`.
    auto after = attribute->spans.upper_bound(index);
    if (after == attribute->spans.begin())
        return nullptr;
    const auto& [start, span] = *std::prev(after);
    return index < span.end ? span.value.get() : nullptr;
}

// The callback must not change the attributes: the cursors hold pointers into m_attributes and
// iterators into its maps.
void MutableAttributedString::ForEachRun(uint32_t start, uint32_t end,
    const std::function<void(std::u16string_view name, uint32_t start, uint32_t end, Object* value)>& each) const
{
    if (start >= end)
        return;
    // One cursor per name, merged by start: names are few, so picking the
    // next run is a short scan.
    struct Cursor {
        const Attribute* attribute;
        Spans::const_iterator at;
    };
    std::vector<Cursor> cursors;
    cursors.reserve(m_attributes.size());
    for (const Attribute& attribute : m_attributes) {
        // With runs [0, 4) and [4, 8) and a start of 4, the search goes past both, and the step
        // back lands on [4, 8), whose end is above 4.
        auto at = attribute.spans.upper_bound(start);
        if (at != attribute.spans.begin() && std::prev(at)->second.end > start)
            --at;
        if (at != attribute.spans.end() && at->first < end)
            cursors.push_back({ &attribute, at });
    }
    while (!cursors.empty()) {
        size_t next = 0;
        for (size_t i = 1; i < cursors.size(); ++i) {
            // The strict comparison keeps the earlier cursor on a tie, which gives the order in
            // which names were first set.
            if (std::max(cursors[i].at->first, start) < std::max(cursors[next].at->first, start))
                next = i;
        }
        Cursor& cursor = cursors[next];
        const auto& [runStart, span] = *cursor.at;
        each(cursor.attribute->name, std::max(runStart, start), std::min(span.end, end), span.value.get());
        ++cursor.at;
        if (cursor.at == cursor.attribute->spans.end() || cursor.at->first >= end)
            cursors.erase(cursors.begin() + static_cast<std::ptrdiff_t>(next));
    }
}

// Replacing [3, 4) by three units turns a run [2, 5) into [2, 7): `joined` is 6, and the old end
// moves by two.
void MutableAttributedString::ReplaceIn(Spans& spans, uint32_t start, uint32_t end, uint32_t added, uint32_t source)
{
    const uint32_t joined = start + added;
    // The run holding the unit whose attributes the new text takes.
    auto inherited = spans.upper_bound(source);
    if (inherited != spans.begin() && std::prev(inherited)->second.end > source)
        --inherited;
    else
        inherited = spans.end();
    // A run that ends where the text goes in grows over it in place, once
    // the runs after it have moved.
    auto grows = spans.end();
    // This happens for an insertion right behind a run. With [0, 3) and [3, 6), two units put in
    // at 3 give [0, 5) and [5, 8); growing the first run early would make it count as one reaching
    // past `start`.
    if (inherited != spans.end() && inherited->second.end <= start) {
        grows = inherited;
        inherited = spans.end();
    }
    // Every run reaching past `start` comes out and goes back moved: units of
    // the replaced range go, later units move by the change.
    auto from = spans.lower_bound(start);
    if (from != spans.begin() && std::prev(from)->second.end > start)
        --from;
    // Taken now because the loop below erases the node. UINT32_MAX can stand for none: a run's end
    // is above its start, so no run starts there.
    const uint32_t inheritedStart = inherited != spans.end() ? inherited->first : UINT32_MAX;
    std::vector<std::pair<uint32_t, Span>> moved;
    for (auto at = from; at != spans.end();) {
        moved.emplace_back(at->first, std::move(at->second));
        at = spans.erase(at);
    }
    // Bounds inside the replaced range both go to `joined`, so a run wholly inside it becomes
    // empty and is dropped below. The inheriting run keeps its own start instead, and so covers
    // the new text.
    auto startOf = [&](uint32_t p) { return p < start ? p : (p >= end ? p - (end - start) + added : joined); };
    auto endOf = [&](uint32_t p) { return p <= start ? p : (p >= end ? p - (end - start) + added : joined); };
    for (auto& [s, span] : moved) {
        uint32_t newStart = s == inheritedStart ? s : startOf(s);
        uint32_t newEnd = endOf(span.end);
        if (s == inheritedStart)
            newEnd = std::max(newEnd, joined);
        if (newEnd > newStart)
            spans.emplace_hint(spans.end(), newStart, Span { newEnd, std::move(span.value) });
    }
    if (grows != spans.end())
        grows->second.end = joined;
}

bool MutableAttributedString::ReplaceCharacters(uint32_t start, uint32_t length, std::u16string_view text)
{
    if (!RangeInside(start, length, m_text.size()))
        return false;
    // Run bounds and Length() are 32-bit, so the resulting text must fit them.
    if (m_text.size() - length + text.size() > UINT32_MAX)
        return false;
    if (!m_text.empty()) {
        // Replacing [5, 8) asks unit 5 and inserting at 5 asks unit 4. Inserting at 0 has no unit
        // before it and asks unit 0, so the new text joins a run starting there.
        const uint32_t source = length ? start : (start ? start - 1 : 0);
        for (Attribute& attribute : m_attributes)
            ReplaceIn(attribute.spans, start, start + length, static_cast<uint32_t>(text.size()), source);
    }
    m_text.replace(start, length, text);
    return true;
}

} // namespace kelmo
