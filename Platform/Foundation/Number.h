/*
 * Stores a double in one field and integers and booleans in another, with the kind choosing which
 * is read; no method changes the value after creation.
 */
#pragma once

// A boxed number: a double, a signed 64-bit integer or a boolean.

#include "Object.h"

#include <cstdint>

namespace kelmo {

class Number final : public Object {
public:
    enum class Kind { Double, Integer, Boolean };

    static Ref<Number> CreateDouble(double value) { return adoptRef(new Number(Kind::Double, value, 0)); }
    static Ref<Number> CreateInteger(int64_t value) { return adoptRef(new Number(Kind::Integer, 0, value)); }
    static Ref<Number> CreateBoolean(bool value) { return adoptRef(new Number(Kind::Boolean, 0, value ? 1 : 0)); }

    Kind GetKind() const noexcept { return m_kind; }
    double DoubleValue() const noexcept { return m_kind == Kind::Double ? m_double : static_cast<double>(m_integer); }
    int64_t IntegerValue() const noexcept
    {
        // Drops the fraction towards zero: 2.7 gives 2 and -2.7 gives -2.
        return m_kind == Kind::Double ? static_cast<int64_t>(m_double) : m_integer;
    }
    // Tests the stored value, not its integer form, so 0.5 is true although IntegerValue gives 0.
    bool BoolValue() const noexcept { return m_kind == Kind::Double ? m_double != 0 : m_integer != 0; }

    // Numeric equality across kinds (true == 1 == 1.0), as the platform's
    // number equality does.
    bool Equals(const Number& other) const noexcept
    {
        // Compared as integers because doubles cannot tell 2^53 from 2^53 + 1.
        if (m_kind != Kind::Double && other.m_kind != Kind::Double)
            return m_integer == other.m_integer;
        return DoubleValue() == other.DoubleValue();
    }

private:
    Number(Kind kind, double d, int64_t i) : m_kind(kind), m_double(d), m_integer(i) { }
    Kind m_kind;
    double m_double;
    int64_t m_integer;
};

} // namespace kelmo
