#pragma once

// The sections of a folder screen: the folders, then the files in date
// groups ("Today" ... "Older") or size groups ("Unknown size" ... "> 1 GB"),
// taken from the front of the delegate's list, which is ordered for them
// (folders first, then newest or smallest first).
//
// Date boundaries are calendar days of the device's zone: "Yesterday"
// starts at the previous local midnight, which is 23 or 25 hours before
// today's across a daylight-saving change, not 24.

#include "GroupedContainer.h"

#include "App/Classes/Files/SpreadSheetObject.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kelmo {

struct DateGroupBoundary {
    double seconds; // the instant an entry must be strictly later than
    const char16_t* key;
};

// D1 .. D8 for the instant now (seconds since 1970) in the device's zone.
std::array<DateGroupBoundary, 8> DateGroupBoundaries(double now);

struct SizeGroupLimit {
    uint64_t limit; // an entry's size must be below it
    const char16_t* key;
};
const std::array<SizeGroupLimit, 8>& SizeGroupLimits();

// The date step: from position i, entries modified strictly after the
// boundary (with takeUndated, also those without a time) into one new
// group; none made when the first does not belong.
void AddGroupedContainerModifiedBefore(const MutableArray& list, uint32_t& i, double boundary, MutableArray& groups,
    const String& label, bool takeUndated);
// The size step: entries whose size is below the limit.
void AddGroupedContainerSizeLessThan(
    const MutableArray& list, uint32_t& i, uint64_t limit, MutableArray& groups, const String& label);

struct GroupingMode {
    int32_t sortType = 2;
    bool folderPickerMode = false;
    bool fileCopyMoveMode = false;
};

// The groups of the list (GroupedContainer elements), labels localised.
Ref<MutableArray> GroupEntries(const MutableArray& list, const GroupingMode& mode, double now);

} // namespace kelmo
