/*
 * Sorts in place, turning the three-way comparison into the strict less-than that std::stable_sort
 * needs: 0 and 1 both mean "not before".
 */
#include "App/Classes/WordProcessor/Editor/ColorSelectionRange.h"

#include <algorithm>

namespace kelmo {

void ColorSelectionRange::SortTextSelections(std::vector<ColorSelectionRange>& ranges)
{
    std::stable_sort(ranges.begin(), ranges.end(),
        [](const ColorSelectionRange& a, const ColorSelectionRange& b) { return a.DoSortTextSelections(b) < 0; });
}

} // namespace kelmo
