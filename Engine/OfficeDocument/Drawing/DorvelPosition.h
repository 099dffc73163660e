#pragma once

// A point of two doubles. Binary form: x then y, little-endian doubles, 16
// bytes.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class DorvelPosition : public Object {
public:
    // (0, 0).
    static Ref<DorvelPosition> Create() { return adoptRef(new DorvelPosition(0, 0)); }
    static Ref<DorvelPosition> Create(double x, double y) { return adoptRef(new DorvelPosition(x, y)); }

    void SetPosition_(double x, double y)
    {
        m_x = x;
        m_y = y;
    }
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    void Copy(DorvelPosition& target) const { target.SetPosition_(m_x, m_y); }

    static uint32_t GetLength() { return 16; }
    // Both fields, or false (nothing changed) when the stream runs short.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

private:
    DorvelPosition(double x, double y) : m_x(x), m_y(y) { }

    double m_x;
    double m_y;
};

} // namespace kelmo
