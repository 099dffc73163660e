#pragma once

// The conditional-format rules of the recording fake back-end, answering
// as a file back-end does: rules walked in ascending priority, a new info
// record per request, update count 2 for every rule whenever a value is
// stored, and ranges shifted by inserted and deleted rows and columns
// (count 1 when the box keeps its size, 2 when it changes; a rule left
// without a range goes).

#include "Engine/SpreadsheetBase/CellCFInfo.h"
#include "Engine/SpreadsheetBase/FormatInfo.h"
#include "Engine/SpreadsheetBase/SpreadsheetReference.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelmo::sheettest {

struct FakeCFRule {
    int32_t priority = 1;
    int32_t type = kCFCellIs;
    // c1, r1, c2, r2, inclusive.
    std::vector<std::array<int32_t, 4>> ranges;
    // Makes the rule's record, each request a new one; none fails the
    // request (a rule without its format).
    std::function<RefPtr<Object>()> makeInfo;
    uint32_t updateCount = 0;
    bool pivot = false;
    // The kinds (CFFormatType bits) the rule's format sets, from its record.
    uint32_t kinds = 0;
};

// The kinds a differential format sets, as a file back-end tests them.
inline uint32_t FakeCFKindsOf(const FormatInfo* format)
{
    if (!format)
        return 0;
    uint32_t kinds = 0;
    if (const FormatBackgroundInfo* background = format->GetBackgroundInfo_()) {
        kinds |= kCFFormatGradient;
        if (background->GetBgColor())
            kinds |= kCFFormatBackgroundColor;
    }
    if (const FormatFontInfo* font = format->GetFontInfo_()) {
        kinds |= font->Has(FormatFontInfo::kTextColor) ? uint32_t(kCFFormatTextColor) : 0u;
        kinds |= font->Has(FormatFontInfo::kBold) ? uint32_t(kCFFormatBold) : 0u;
        kinds |= font->Has(FormatFontInfo::kItalic) ? uint32_t(kCFFormatItalic) : 0u;
        kinds |= font->Has(FormatFontInfo::kUnderline) ? uint32_t(kCFFormatUnderline) : 0u;
        kinds |= font->Has(FormatFontInfo::kStrikeThrough) ? uint32_t(kCFFormatStrikeThrough) : 0u;
    }
    if (const FormatBordersInfo* borders = format->GetBordersInfo_()) {
        kinds |= borders->GetTopBorder() ? uint32_t(kCFFormatTopBorder) : 0u;
        kinds |= borders->GetBottomBorder() ? uint32_t(kCFFormatBottomBorder) : 0u;
        kinds |= borders->GetLeftBorder() ? uint32_t(kCFFormatLeftBorder) : 0u;
        kinds |= borders->GetRightBorder() ? uint32_t(kCFFormatRightBorder) : 0u;
    }
    if (format->GetNumberInfo_())
        kinds |= kCFFormatNumberFormat;
    return kinds;
}

class FakeCFRuleStore {
public:
    // Adds the rule, working out its kinds from one record.
    void Add(FakeCFRule rule)
    {
        if (rule.makeInfo) {
            RefPtr<Object> info = rule.makeInfo();
            if (auto* judged = DynamicCast<CellBooleanBasedCFInfo>(info.get()))
                rule.kinds = FakeCFKindsOf(judged->GetFormat());
        }
        rules.push_back(std::move(rule));
        std::stable_sort(rules.begin(), rules.end(),
            [](const FakeCFRule& a, const FakeCFRule& b) { return a.priority < b.priority; });
    }
    FakeCFRule* Find(int32_t priority)
    {
        for (FakeCFRule& rule : rules) {
            if (rule.priority == priority)
                return &rule;
        }
        return nullptr;
    }

    std::vector<Ref<SpreadsheetReference>> AllReferences()
    {
        ++calls.allReferences;
        std::vector<Ref<SpreadsheetReference>> out;
        for (const FakeCFRule& rule : rules) {
            for (const auto& range : rule.ranges)
                out.push_back(Reference(range));
        }
        return out;
    }
    bool Priority(int32_t col, int32_t row, int32_t mask, uint32_t kind, int64_t minimum, int32_t* priority,
        uint32_t* updateCount)
    {
        ++calls.priority;
        if (onPriority)
            onPriority(col, row);
        if (forcedPriority) {
            *priority = *forcedPriority;
            *updateCount = 0;
            return true;
        }
        for (const FakeCFRule& rule : rules) {
            if (rule.priority < minimum || !(rule.type & mask))
                continue;
            if (kind != 0 && !(kind == kCFFormatBackgroundColor && rule.type == kCFColorScale) && !(rule.kinds & kind))
                continue;
            for (const auto& range : rule.ranges) {
                if (col >= range[0] && col <= range[2] && row >= range[1] && row <= range[3]) {
                    *priority = rule.priority;
                    *updateCount = rule.updateCount;
                    return true;
                }
            }
        }
        return false;
    }
    bool Info(int32_t priority, std::vector<Ref<SpreadsheetReference>>* references, int32_t* type, RefPtr<Object>* info,
        bool* pivot)
    {
        ++calls.info;
        FakeCFRule* rule = Find(priority);
        if (!rule || rule->ranges.empty() || !rule->makeInfo)
            return false;
        RefPtr<Object> record = rule->makeInfo();
        if (!record)
            return false;
        references->clear();
        for (const auto& range : rule->ranges)
            references->push_back(Reference(range));
        *type = rule->type;
        *info = std::move(record);
        *pivot = rule->pivot;
        return true;
    }
    void ResetUpdateCount(int32_t priority)
    {
        if (FakeCFRule* rule = Find(priority))
            rule->updateCount = 0;
    }
    void ValueStored()
    {
        for (FakeCFRule& rule : rules)
            rule.updateCount = 2;
    }
    // Rows (cols false) inserted (count > 0) or deleted (count < 0) at at.
    void Shift(bool rows, int32_t at, int32_t count)
    {
        const int first = rows ? 1 : 0;
        for (FakeCFRule& rule : rules) {
            bool resized = false;
            bool moved = false;
            std::vector<std::array<int32_t, 4>> kept;
            for (auto range : rule.ranges) {
                int64_t lo = range[first], hi = range[first + 2];
                const int64_t size = hi - lo;
                if (count > 0) {
                    if (lo >= at)
                        lo += count, moved = true;
                    if (hi >= at)
                        hi += count, moved = true;
                } else {
                    const int64_t end = int64_t(at) - count; // first row after the band
                    auto shift = [&](int64_t v) { return v < at ? v : v >= end ? v + count : int64_t(at); };
                    const bool gone = lo >= at && hi < end;
                    if (gone) {
                        resized = true;
                        continue;
                    }
                    const int64_t newLo = shift(lo), newHi = hi >= end ? hi + count : (hi >= at ? at - 1 : hi);
                    moved |= newLo != lo || newHi != hi;
                    lo = newLo, hi = newHi;
                }
                resized |= hi - lo != size;
                range[first] = int32_t(lo), range[first + 2] = int32_t(hi);
                kept.push_back(range);
            }
            rule.ranges = std::move(kept);
            if (resized)
                rule.updateCount = 2;
            else if (moved)
                rule.updateCount = std::max<uint32_t>(rule.updateCount, 1);
        }
        rules.erase(std::remove_if(rules.begin(), rules.end(), [](const FakeCFRule& r) { return r.ranges.empty(); }),
            rules.end());
    }

    static Ref<SpreadsheetReference> Reference(const std::array<int32_t, 4>& range)
    {
        Ref<SpreadsheetReference> reference = SpreadsheetReference::Create();
        reference->Set(range[0], range[1], range[2], range[3], false, false, false, false,
            range[0] == range[2] && range[1] == range[3], nullptr, false);
        return reference;
    }

    struct Calls {
        uint32_t allReferences = 0;
        uint32_t priority = 0;
        uint32_t info = 0;
    } calls;
    std::vector<FakeCFRule> rules;
    // A misbehaving back-end: answers this priority to every question.
    std::optional<int32_t> forcedPriority;
    // Runs inside every priority question (a back-end, or an evaluation,
    // that reads the cell's display again).
    std::function<void(int32_t, int32_t)> onPriority;
};

} // namespace kelmo::sheettest
