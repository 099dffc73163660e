#include "FileGrouping.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Calendar.h"

#include <limits>

namespace kelmo {

namespace {

Ref<String> GroupLabel(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

double GroupLocalMidnight(int64_t year, int64_t month, int64_t day)
{
    DateComponents fields;
    fields.year = year;
    fields.month = month;
    fields.day = day;
    return Calendar::DateFromComponents(fields, false).value_or(-std::numeric_limits<double>::infinity());
}

} // namespace

std::array<DateGroupBoundary, 8> DateGroupBoundaries(double now)
{
    std::optional<DateComponents> t = Calendar::ComponentsFromDate(now, false);
    DateComponents c = t.value_or(DateComponents {});
    // Each boundary is a local midnight found by the calendar (fields out
    // of range normalised), never a fixed count of seconds back.
    const int64_t weekStart = c.day - c.weekday + 1;
    return { {
        { GroupLocalMidnight(c.year, c.month, c.day), u"Today" },
        { GroupLocalMidnight(c.year, c.month, c.day - 1), u"Yesterday" },
        { GroupLocalMidnight(c.year, c.month, weekStart), u"Earlier This Week" },
        { GroupLocalMidnight(c.year, c.month, weekStart - 7), u"Last Week" },
        { GroupLocalMidnight(c.year, c.month, 1), u"Earlier This Month" },
        { GroupLocalMidnight(c.year, c.month - 1, 1), u"Last Month" },
        { GroupLocalMidnight(c.year, 1, 1), u"Earlier This Year" },
        { GroupLocalMidnight(1900, 1, 1), u"Older" },
    } };
}

const std::array<SizeGroupLimit, 8>& SizeGroupLimits()
{
    static const std::array<SizeGroupLimit, 8> s_limits = { {
        { 1, u"Unknown size" },
        { 10240, u"< 10 KB" },
        { 102400, u"< 100 KB" },
        { 1048576, u"< 1 MB" },
        { 10485760, u"< 10 MB" },
        { 104857600, u"< 100 MB" },
        { 1073741824, u"< 1 GB" },
        { std::numeric_limits<uint64_t>::max(), u"> 1 GB" },
    } };
    return s_limits;
}

namespace {

template <typename Belongs>
void AddGroupFromFront(
    const MutableArray& list, uint32_t& i, MutableArray& groups, const String& label, Belongs belongs)
{
    auto at = [&list](uint32_t index) { return list.At<SpreadSheetObject>(index); };
    if (i >= list.Count() || !at(i) || !belongs(*at(i)))
        return;
    Ref<GroupedContainer> group = GroupedContainer::initWithLabel(label.Copy());
    while (i < list.Count() && at(i) && belongs(*at(i))) {
        group->items().Add(at(i));
        ++i;
    }
    groups.Add(group.get());
}

} // namespace

void AddGroupedContainerModifiedBefore(
    const MutableArray& list, uint32_t& i, double boundary, MutableArray& groups, const String& label, bool takeUndated)
{
    AddGroupFromFront(list, i, groups, label, [boundary, takeUndated](const SpreadSheetObject& entry) {
        if (!entry.modifiedTime)
            return takeUndated;
        return entry.modifiedTime->SecondsSince1970() > boundary;
    });
}

void AddGroupedContainerSizeLessThan(
    const MutableArray& list, uint32_t& i, uint64_t limit, MutableArray& groups, const String& label)
{
    AddGroupFromFront(
        list, i, groups, label, [limit](const SpreadSheetObject& entry) { return entry.fileSize < limit; });
}

Ref<MutableArray> GroupEntries(const MutableArray& list, const GroupingMode& mode, double now)
{
    Ref<MutableArray> groups = MutableArray::Create();
    uint32_t i = 0;
    if (list.IsEmpty())
        return groups;
    auto isFolder = [&list](uint32_t index) {
        SpreadSheetObject* entry = list.At<SpreadSheetObject>(index);
        return entry && entry->isFolder;
    };
    if (isFolder(0)) {
        Ref<GroupedContainer> folders = GroupedContainer::initWithLabel(GroupLabel(u"Folders"));
        while (i < list.Count() && isFolder(i))
            folders->items().Add(list.ObjectAt(i++));
        groups->Add(folders.get());
    }
    // A folder picker lists folders only.
    if (mode.folderPickerMode && !mode.fileCopyMoveMode)
        return groups;
    if (mode.sortType == 2) {
        const auto boundaries = DateGroupBoundaries(now);
        for (size_t b = 0; b < boundaries.size(); ++b)
            AddGroupedContainerModifiedBefore(
                list, i, boundaries[b].seconds, *groups, *GroupLabel(boundaries[b].key), b + 1 == boundaries.size());
    } else if (mode.sortType == 3) {
        for (const SizeGroupLimit& limit : SizeGroupLimits())
            AddGroupedContainerSizeLessThan(list, i, limit.limit, *groups, *GroupLabel(limit.key));
    }
    return groups;
}

} // namespace kelmo
