#pragma once

// The records whose body is a UTF-16 string with no terminator (recType
// 0x0FBA and others by subclass): recLen / 2 code units, counted in 32 bits
// and bounded by recLen. An odd last byte is kept and written back.

#include "Engine/PPT/PPTRecordBase.h"
#include "Engine/PPT/PrintableString.h"

#include <string>

namespace kelmo {

class UnicodeStringRecordBase : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FBA;

    // Header match, equal counts and equal code units.
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "UnicodeStringRecordBase"; }
    bool DescribeText(std::u16string& text) const override
    {
        text = m_str;
        return true;
    }

    const std::u16string& GetText() const noexcept { return m_str; }
    void SetText(std::u16string text) { m_str = std::move(text); }
    uint32_t GetCharCount() const { return static_cast<uint32_t>(m_str.size()); }

protected:
    UnicodeStringRecordBase(uint8_t recVer, uint16_t recInstance)
        : ClosedLayoutRecordBase(recVer, recInstance, kRecType)
    {
    }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 2 * GetCharCount(); }

private:
    std::u16string m_str;
};

// The same body held as a PrintableUnicodeString; Match compares headers
// only.
class PrintableUnicodeStringRecordBase : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FBA;

    uint32_t GetBodyLength() override { return m_str.GetLength() + static_cast<uint32_t>(GetRestOfBody().size()); }
    const char* GetClassName() const override { return "PrintableUnicodeStringRecordBase"; }
    bool DescribeText(std::u16string& text) const override
    {
        text = m_str.GetText();
        return true;
    }

    PrintableUnicodeString m_str;

protected:
    PrintableUnicodeStringRecordBase(uint8_t recVer, uint16_t recInstance)
        : ClosedLayoutRecordBase(recVer, recInstance, kRecType)
    {
    }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return m_str.GetLength(); }
};

} // namespace kelmo
