#pragma once

// The document diff tree's containers: each begins with the same 24 bytes
// of headers (DiffRecordHeaders: its own header, its diff atom's header,
// fIndex, 3 reserved bytes kept as read, gmiTag), then a body each class
// reads itself. A parent that read the 24 bytes ahead to choose the child
// hands them over (SetupRecordHeaders) and the child reads its body only.

#include "Engine/PPT/PPTRecordBase.h"

namespace kelmo {

class DiffRecordHeaders final : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x2EED;
    static constexpr uint32_t kLength = 24;

    static Ref<DiffRecordHeaders> Create() { return adoptRef(new DiffRecordHeaders()); }

    // rhAtom, fIndex, the reserved bytes and gmiTag after the own header.
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    // The 24 bytes as they stand: the own recLen covers the whole
    // container, which its class fixes, so it is not patched here.
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override { return kLength; }
    const char* GetClassName() const override { return "DiffRecordHeaders"; }
    // Copies another's four parts.
    void Setup(const DiffRecordHeaders& other);

    RecordHeader rhAtom;
    uint8_t fIndex = 0;
    uint8_t reserved[3] = {};
    int32_t gmiTag = 0;

private:
    DiffRecordHeaders() : PPTRecordBase(0xF, 0, kRecType) { }
};

class DiffContainerBase : public MSOfficeRecordBase {
public:
    void SetupRecordHeaders(const DiffRecordHeaders& headers) { rhs->Setup(headers); }
    // The headers, then ReadBody.
    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    // The headers, then WriteBody.
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    OfficeBinaryRecordHeaderBase* GetHeader() override { return &rhs->rh_; }

    Ref<DiffRecordHeaders> rhs = DiffRecordHeaders::Create();

protected:
    DiffContainerBase() = default;
};

} // namespace kelmo
