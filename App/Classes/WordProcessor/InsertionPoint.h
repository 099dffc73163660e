#pragma once

// A caret or selection end of the plain-text model: a paragraph, one of its
// blocks and a character index within that block (on a picture 0 is before
// it, 1 after), with the caret's view point.

#include "App/Classes/WordProcessor/Line.h"

#include <cstdint>

namespace kelmo::wp {

class Block;
class Paragraph;

class InsertionPoint {
public:
    InsertionPoint copy() const noexcept { return *this; }
    void fromInsertionPoint(const InsertionPoint& other) noexcept { *this = other; }
    bool isSameAs(const InsertionPoint& other) const noexcept
    {
        return paragraph == other.paragraph && block == other.block && uiBlockIndex == other.uiBlockIndex;
    }

    Paragraph* paragraph = nullptr; // borrowed
    Block* block = nullptr; // borrowed
    uint32_t uiBlockIndex = 0;
    LayoutPoint pt;
};

} // namespace kelmo::wp
