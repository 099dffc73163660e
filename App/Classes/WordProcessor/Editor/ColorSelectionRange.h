#pragma once

// A range of a note's text drawn in a colour of its own (red in the top
// byte, alpha in the low byte), and the order the note sorts them in.

#include "App/Classes/WordProcessor/InsertionPoint.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class ColorSelectionRange : public wp::SelectionRange {
public:
    ColorSelectionRange() = default;
    ColorSelectionRange(const wp::SelectionRange& range, uint32_t color) : wp::SelectionRange(range), m_color(color) { }

    uint32_t color() const noexcept { return m_color; }
    void setColor(uint32_t color) noexcept { m_color = color; }

    // Top to bottom, then left to right, by the view points of the starts:
    // -1 when this range comes first, 1 when the other does, 0 for equal
    // starts (a strict weak order, so a sort never reads past its ends).
    int DoSortTextSelections(const ColorSelectionRange& other) const noexcept
    {
        const wp::LayoutPoint& a = ipstart.pt;
        const wp::LayoutPoint& b = other.ipstart.pt;
        if (a.y != b.y)
            return a.y < b.y ? -1 : 1;
        if (a.x != b.x)
            return a.x < b.x ? -1 : 1;
        return 0;
    }

    // Sorted by that order; ranges of equal starts keep their order.
    static void SortTextSelections(std::vector<ColorSelectionRange>& ranges);

private:
    uint32_t m_color = 0;
};

} // namespace kelmo
