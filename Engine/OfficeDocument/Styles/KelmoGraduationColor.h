#pragma once

// One gradient stop: a colour (engine order; its alpha byte is kept) and a
// position along the gradient as a fraction from 0 to 1. Binary form, 12
// bytes: the colour (u32) then the position (double).

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class KelmoGraduationColor : public Object {
public:
    // Opaque black at 0.
    static Ref<KelmoGraduationColor> Create() { return adoptRef(new KelmoGraduationColor()); }

    // Client order.
    uint32_t GetColor() const;
    void SetColor(uint32_t color);
    uint32_t GetColor_() const { return m_color; }
    void SetColor_(uint32_t color) { m_color = color; }
    double GetPercentage() const { return m_percentage; }
    void SetPercentage_(double value) { m_percentage = value; }

    static uint32_t GetLength() { return 12; }
    // False, with nothing changed, when the stream runs short.
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

private:
    KelmoGraduationColor() = default;

    uint32_t m_color = 0x000000FF;
    double m_percentage = 0;
};

} // namespace kelmo
