#pragma once

// The border lines of a table: top, bottom, left, right, inside horizontal
// and inside vertical, each optional.

#include "Engine/DocumentBase/BorderLineInfo.h"

#include <array>

namespace kelmo {

class DocumentTableBorderInfo : public Object {
public:
    enum Side : uint32_t { kTop, kBottom, kLeft, kRight, kInsideHorizontal, kInsideVertical, kSideCount };

    static Ref<DocumentTableBorderInfo> Create() { return adoptRef(new DocumentTableBorderInfo()); }

    // Borrowed; none for a side out of range or not set.
    BorderLineInfo* GetLine(uint32_t side) const { return side < kSideCount ? m_lines[side].get() : nullptr; }
    void SetLine(uint32_t side, RefPtr<BorderLineInfo> line)
    {
        if (side < kSideCount)
            m_lines[side] = std::move(line);
    }

private:
    DocumentTableBorderInfo() = default;

    std::array<RefPtr<BorderLineInfo>, kSideCount> m_lines;
};

} // namespace kelmo
