#pragma once

// The three continuation records and their data headers. A continuation
// object lives for one read or write; a written Frt data header is always
// the fixed number with zero flags (and zero reserved words).

#include "Engine/XLS/XLSFrtHeaders.h"

namespace kelmo {

class XLSContinueRecord : public Object {
public:
    virtual uint32_t GetDataHeaderLength() const { return 0; }
    virtual bool ReadDataHeader(BaseBinaryInputStream*) { return true; }
    virtual bool WriteDataHeader(uint16_t, XLSRecord*, BaseBinaryOutputStream*) { return true; }
    // Appends the length - header bytes after the data header; nothing when
    // the record is no longer than its header.
    bool AppendContinueData(BaseBinaryInputStream* stream, uint32_t length, std::vector<uint8_t>& buffer);

protected:
    XLSContinueRecord() = default;
};

class Continue final : public XLSContinueRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x003C;
    static Ref<Continue> Create() { return adoptRef(new Continue()); }

private:
    Continue() = default;
};

class ContinueFrt final : public XLSContinueRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0812;
    static Ref<ContinueFrt> Create() { return adoptRef(new ContinueFrt()); }
    uint32_t GetDataHeaderLength() const override { return m_frtHeaderOld->GetDataLength(); }
    bool ReadDataHeader(BaseBinaryInputStream* stream) override { return m_frtHeaderOld->ReadFromStream(stream); }
    bool WriteDataHeader(uint16_t, XLSRecord*, BaseBinaryOutputStream* stream) override;

private:
    ContinueFrt() : m_frtHeaderOld(FrtHeaderOld::Create(kRecordNumber)) { }
    Ref<FrtHeaderOld> m_frtHeaderOld;
};

class ContinueFrt11 final : public XLSContinueRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0875;
    static Ref<ContinueFrt11> Create() { return adoptRef(new ContinueFrt11()); }
    uint32_t GetDataHeaderLength() const override { return m_frtHeader->GetDataLength(); }
    bool ReadDataHeader(BaseBinaryInputStream* stream) override { return m_frtHeader->ReadFromStream(stream); }
    bool WriteDataHeader(uint16_t, XLSRecord*, BaseBinaryOutputStream* stream) override;

private:
    ContinueFrt11() : m_frtHeader(FrtHeader::Create(kRecordNumber)) { }
    Ref<FrtHeader> m_frtHeader;
};

} // namespace kelmo
