#pragma once

// One border line of a paragraph, table, cell or page: its style code (0 to
// 192; 143 single, 108 nil, 109 none), width in eighths of a point, distance
// in points and colour. It knows its owning border set without holding it.
// (So far what new tables need; the formatting work completes it.)

#include "Engine/Base/Drawing/KelmoColor.h"

#include <cstdint>

namespace kelmo {

class BorderLineInfo : public Object {
public:
    static constexpr uint32_t kSingle = 143;

    // owner is borrowed (may be null).
    static Ref<BorderLineInfo> Create(Object* owner) { return adoptRef(new BorderLineInfo(owner)); }

    Object* GetOwner() const { return m_pOwner; }
    uint32_t GetStyle() const { return m_ulStyle; }
    void SetStyle_(uint32_t style) { m_ulStyle = style; }
    uint32_t GetWidth() const { return m_ulWidth; }
    void SetWidth_(uint32_t width) { m_ulWidth = width; }
    double GetDistance() const { return m_dDistance; }
    // The line's colour, borrowed; none until set.
    KelmoColor* GetColor_() const { return m_pColor.get(); }
    // Shares the colour.
    void SetColor_(KelmoColor* color) { m_pColor = color; }

private:
    explicit BorderLineInfo(Object* owner) : m_pOwner(owner) { }

    Object* m_pOwner;
    uint32_t m_ulStyle = kSingle;
    uint32_t m_ulWidth = 4;
    double m_dDistance = 0;
    RefPtr<KelmoColor> m_pColor;
};

} // namespace kelmo
