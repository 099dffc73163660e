#pragma once

// Where an adjust handle of a preset shape lies: the handle's number within
// its preset (counting from 1) and x, y as fractions of the shape's box from
// its left and top sides.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class KelmoAdjustmentPoint final : public Object {
public:
    static Ref<KelmoAdjustmentPoint> Create(uint32_t handleId) { return adoptRef(new KelmoAdjustmentPoint(handleId)); }

    uint32_t GetAdjustorHandlerId() const { return m_uiAdjustorHandlerId; }
    double GetX() const { return m_dX; }
    double GetY() const { return m_dY; }
    void SetX(double x) { m_dX = x; }
    void SetY(double y) { m_dY = y; }

    double m_dX = 0;
    double m_dY = 0;
    uint32_t m_uiAdjustorHandlerId;

private:
    explicit KelmoAdjustmentPoint(uint32_t handleId) : m_uiAdjustorHandlerId(handleId) { }
};

} // namespace kelmo
