#pragma once

// The document grid of a section: its type (0 none, 1 lines, 2 lines and
// characters, 3 snap to characters), the character pitch and the line
// pitch, both in points. Shared between a section and its copies; no binary
// form.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class SectionGridInfo final : public Object {
public:
    static Ref<SectionGridInfo> Create() { return adoptRef(new SectionGridInfo()); }

    int32_t GetGridType() const { return m_gridType; }
    double GetCharSpace() const { return m_charSpace; }
    double GetLinePitch() const { return m_linePitch; }
    void SetGridType_(int32_t type) { m_gridType = type; }
    void SetCharSpace_(double points) { m_charSpace = points; }
    void SetLinePitch_(double points) { m_linePitch = points; }

    Ref<SectionGridInfo> Clone() const
    {
        Ref<SectionGridInfo> made = Create();
        made->m_gridType = m_gridType;
        made->m_charSpace = m_charSpace;
        made->m_linePitch = m_linePitch;
        return made;
    }

private:
    SectionGridInfo() = default;

    int32_t m_gridType = 0;
    double m_charSpace = 0;
    double m_linePitch = 0;
};

} // namespace kelmo
