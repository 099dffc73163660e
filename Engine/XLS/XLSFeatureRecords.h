#pragma once

// The shared feature header and, for sheet protection, the options it
// carries: which actions the protected sheet still allows.

#include "Engine/XLS/XLSFrtHeaders.h"

#include <vector>

namespace kelmo {

// Fifteen flags in one 32-bit word, bit n the n-th; bits 15-31 written 0.
class EnhancedProtection final : public XLSStructure {
public:
    static constexpr uint32_t kFlagBits = 0x7FFF;
    static Ref<EnhancedProtection> Create() { return adoptRef(new EnhancedProtection()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 4; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    bool Match(const XLSRecord& other) const override;
    bool GetiprotObjects() const { return Bit(0); }
    bool GetiprotScenarios() const { return Bit(1); }
    bool GetiprotFormatCells() const { return Bit(2); }
    bool GetiprotFormatColumns() const { return Bit(3); }
    bool GetiprotFormatRows() const { return Bit(4); }
    bool GetiprotInsertColumns() const { return Bit(5); }
    bool GetiprotInsertRows() const { return Bit(6); }
    bool GetiprotInsertHyperlinks() const { return Bit(7); }
    bool GetiprotDeleteColumns() const { return Bit(8); }
    bool GetiprotDeleteRows() const { return Bit(9); }
    bool GetiprotSelLockedCells() const { return Bit(10); }
    bool GetiprotSort() const { return Bit(11); }
    bool GetiprotAutoFilter() const { return Bit(12); }
    bool GetiprotPivotTables() const { return Bit(13); }
    bool GetiprotSelUnlockedCells() const { return Bit(14); }
    // Flag n of the fifteen, n from 0 to 14.
    void SetFlag(uint32_t n, bool on);
    uint32_t GetFlags() const { return m_flags; }
    const char* GetClassName() const override { return "EnhancedProtection"; }
    void DescribeFields(std::string& out) const override;

private:
    EnhancedProtection() = default;
    bool Bit(uint32_t n) const { return m_flags >> n & 1; }
    uint32_t m_flags = 0;
};

// isf 2 is sheet protection, whose options follow when cbHdrData says
// there are any; every byte after the fixed part that is not the options
// is kept and written back, so a header of any kind keeps its data.
class FeatHdr final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0867;
    static constexpr uint16_t kProtection = 2;
    static Ref<FeatHdr> Create() { return adoptRef(new FeatHdr()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    FrtHeader* GetfrtHeader() const { return m_frtHeader.get(); }
    uint16_t Getisf() const { return m_isf; }
    void Setisf(uint16_t value) { m_isf = value; }
    uint8_t Getreserved() const { return m_reserved; }
    uint32_t GetcbHdrData() const { return m_cbHdrData; }
    void SetcbHdrData(uint32_t value) { m_cbHdrData = value; }
    // The protection options of an isf 2 header; none otherwise.
    EnhancedProtection* GetrgbHdrData() const { return m_rgbHdrData.get(); }
    void SetrgbHdrData(RefPtr<EnhancedProtection> data) { m_rgbHdrData = std::move(data); }
    void ReleasergbHdrData() { m_rgbHdrData = nullptr; }
    const std::vector<uint8_t>& GetRest() const { return m_rest; }
    const char* GetClassName() const override { return "FeatHdr"; }
    void DescribeFields(std::string& out) const override;

private:
    FeatHdr() : m_frtHeader(FrtHeader::Create(kRecordNumber)) { }
    Ref<FrtHeader> m_frtHeader;
    uint16_t m_isf = 0;
    uint8_t m_reserved = 1;
    uint32_t m_cbHdrData = 0;
    RefPtr<EnhancedProtection> m_rgbHdrData;
    std::vector<uint8_t> m_rest;
};

} // namespace kelmo
