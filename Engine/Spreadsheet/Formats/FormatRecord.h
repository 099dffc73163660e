#pragma once

// A number-format record of the old binary workbook format: the format's
// index and its code. That format's reader keeps one per record it meets,
// in a table by index, and reads their codes when it builds number
// components.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class FormatRecord final : public Object {
public:
    // The code is shared (strings are immutable); none is allowed.
    static Ref<FormatRecord> Create(uint16_t index = 0, const String* code = nullptr)
    {
        return adoptRef(new FormatRecord(index, code));
    }

    uint16_t GetFormatIndexCode() const { return m_wFormatIndexCode; }
    void SetFormatIndexCode(uint16_t index) { m_wFormatIndexCode = index; }
    // Borrowed; none when the record had no code.
    String* GetFormat() const { return m_psFormat.get(); }
    void SetFormat(const String* code) { m_psFormat = const_cast<String*>(code); }

private:
    FormatRecord(uint16_t index, const String* code) : m_wFormatIndexCode(index), m_psFormat(const_cast<String*>(code))
    {
    }

    uint16_t m_wFormatIndexCode;
    RefPtr<String> m_psFormat;
};

} // namespace kelmo
