#pragma once

// The shared feature header and, for sheet protection, the options it
// carries: which actions the protected sheet still allows. And the tables
// (list objects): a FeatHdr11 owns one Feature11 or Feature12 per table,
// each with its ranges, its table data and its own list, filter and sort
// records.

#include "Engine/XLS/XLSFrtHeaders.h"
#include "Engine/XLS/XLSTableRecords.h"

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

class FeatHdr11 final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0871;
    static Ref<FeatHdr11> Create() { return adoptRef(new FeatHdr11()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return m_frtHeader->GetDataLength() + 17; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool IsChildRecordNumber(uint16_t number) const override;
    // Its tables on its own sheet; false once the last of them went.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    bool EmptiedCells(XLSEmptyCells& emptied) override;
    FrtHeader* GetfrtHeader() const { return m_frtHeader.get(); }
    uint16_t Getisf() const { return m_isf; }
    uint32_t GetidListNext() const { return m_idListNext; }
    const char* GetClassName() const override { return "FeatHdr11"; }
    void DescribeFields(std::string& out) const override;

private:
    FeatHdr11() : m_frtHeader(FrtHeader::Create(kRecordNumber)) { }
    Ref<FrtHeader> m_frtHeader;
    uint16_t m_isf = 0;
    uint8_t m_reserved1 = 0;
    uint32_t m_reserved2 = 0;
    uint32_t m_reserved3 = 0;
    uint32_t m_idListNext = 0;
    uint16_t m_reserved4 = 0;
};

class Feature11 : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0872;
    static constexpr uint16_t kList12 = 0x0877;
    static constexpr uint16_t kAutoFilter12 = 0x087E;
    static constexpr uint16_t kContinueFrt12 = 0x087F;
    static constexpr uint16_t kSortData = 0x0895;
    static Ref<Feature11> Create() { return adoptRef(new Feature11()); }
    uint16_t GetContinueRecordNumber() const override { return 0x0875; }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    // cref2 from the ranges held; a non-zero cbFeatData from the table data.
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool IsChildRecordNumber(uint16_t number) const override;
    bool GetCellBounds(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const override;
    // Moves of its own sheet. Whole columns inserted or deleted inside the
    // table add or drop column items of its table data; any other move
    // that would change the number of the table's columns (cells moved,
    // or a table without data) leaves the table where it is. Sort and
    // filter children go only when the table's range changes.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    bool EmptiedCells(XLSEmptyCells& emptied) override;
    void RemoveSortingAndFiltering();
    FrtRefHeaderU* GetfrtRefHeaderU() const { return m_frtRefHeaderU.get(); }
    uint16_t Getisf() const { return m_isf; }
    uint32_t GetcbFeatData() const { return m_cbFeatData; }
    uint32_t CountRefs() const { return static_cast<uint32_t>(m_refs2.size()); }
    Ref8U* GetRef(uint32_t index) const { return index < m_refs2.size() ? m_refs2[index].get() : nullptr; }
    TableFeatureType* GetrgbFeat() const { return m_rgbFeat.get(); }
    void SetrgbFeat(RefPtr<TableFeatureType> table) { m_rgbFeat = std::move(table); }
    void ReleasergbFeat() { m_rgbFeat = nullptr; }
    // Bytes of the body after the table data, kept and written back.
    const std::vector<uint8_t>& GetRest() const { return m_rest; }
    const char* GetClassName() const override { return "Feature11"; }
    void DescribeFields(std::string& out) const override;

protected:
    Feature11() : m_frtRefHeaderU(FrtRefHeaderU::Create()) { }

private:
    Ref<FrtRefHeaderU> m_frtRefHeaderU;
    uint16_t m_isf = 0;
    uint8_t m_reserved1 = 0;
    uint32_t m_reserved2 = 0;
    uint32_t m_cbFeatData = 0;
    uint16_t m_reserved3 = 0;
    std::vector<Ref<Ref8U>> m_refs2;
    RefPtr<TableFeatureType> m_rgbFeat;
    std::vector<uint8_t> m_rest;
};

class Feature12 final : public Feature11 {
public:
    static constexpr uint16_t kRecordNumber = 0x0878;
    static Ref<Feature12> Create() { return adoptRef(new Feature12()); }
    uint16_t GetContinueRecordNumber() const override { return 0x0812; }
    const char* GetClassName() const override { return "Feature12"; }

private:
    Feature12() = default;
};

} // namespace kelmo
