#pragma once

// Time values of animation nodes: a one-byte value type (0 boolean, 1
// integer, 2 float, 3 string) then the value, which each subclass adds;
// and the string values (type 3), (recLen - 1) / 2 UTF-16 code units.
// GetLength counts the header too, so it equals the bytes written.

#include "Engine/PPT/PPTRecordBase.h"

#include <string>

namespace kelmo {

class TimeRecordBase : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0xF142;

    const char* GetClassName() const override { return "TimeRecordBase"; }

    // One byte in the file.
    int32_t type;

protected:
    explicit TimeRecordBase(int32_t valueType) : ClosedLayoutRecordBase(0, 0, kRecType), type(valueType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 1; }
};

class TimeStringBase : public TimeRecordBase {
public:
    static constexpr int32_t kStringType = 3;

    const char* GetClassName() const override { return "TimeStringBase"; }
    bool DescribeText(std::u16string& text) const override
    {
        text = stringValue;
        return true;
    }
    uint32_t GetCharCount() const { return static_cast<uint32_t>(stringValue.size()); }

    std::u16string stringValue;

protected:
    TimeStringBase() : TimeRecordBase(kStringType) { }
    // No type byte (recLen 0) fails.
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 1 + 2 * GetCharCount(); }
};

} // namespace kelmo
