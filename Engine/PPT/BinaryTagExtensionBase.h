#pragma once

// A programmable tag's version extension: a record (0x0FBA) whose header
// covers only the tag name, followed at once by a data block with a header
// of its own (rhData). Both lengths are patched from the bytes written: the
// outer one covers the name, rhData the data block. Each subclass reads
// rhData and its data block after the name and writes the block in
// WriteSecondBody.

#include "Engine/PPT/PPTRecordBase.h"
#include "Engine/PPT/PrintableString.h"

#include <vector>

namespace kelmo {

class BinaryTagExtensionBase : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FBA;

    // The name: recLen / 2 code units (an odd last byte kept with it).
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    // 8 + the name + 8 (rhData) + the data block (GetDataLength).
    uint32_t GetLength() override;
    // The name's byte length, whatever was written after it.
    uint32_t CalculateBodyLength(uint32_t written) override;
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    // Name, rhData, data block; rhData's recLen patched.
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    virtual bool WriteFirstBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper);
    // The data block; nothing in the base.
    virtual bool WriteSecondBody(BaseBinaryOutputStream*, OfficeBinaryReadWriteHelper*) { return true; }
    // Headers, names and rhData.
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "BinaryTagExtensionBase"; }
    bool DescribeText(std::u16string& text) const override
    {
        text = tagName.GetText();
        return true;
    }

    PrintableUnicodeString tagName;
    RecordHeader rhData;

protected:
    BinaryTagExtensionBase() : PPTRecordBase(0, 0, kRecType) { }
    // The bytes WriteSecondBody writes.
    virtual uint32_t GetDataLength() { return 0; }
    uint32_t GetNameLength() const { return tagName.GetLength() + static_cast<uint32_t>(m_nameRest.size()); }

private:
    std::vector<uint8_t> m_nameRest;
};

} // namespace kelmo
