#pragma once

// A pivot table's view record and its extra properties, parsed out of the
// run of pivot records a worksheet holds (the rest stay raw). The view's
// ranges follow moves of its own sheet, and it refuses with code 3 every
// edit of the table's cells, a deletion of all of them included, and
// insertions inside it.

#include "Engine/XLS/XLSFrtHeaders.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "Engine/XLS/XLSStrings.h"

#include <vector>

namespace kelmo {

class SxView final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x00B0;
    static constexpr int32_t kPivotTable = 3;
    static Ref<SxView> Create() { return adoptRef(new SxView()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    // The name counts are written from the names held.
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool MoveReferences(XLSMoveCellReferences& move) override;
    // The area the checks protect: the body, and above it the page fields
    // and the blank row under them (the SXEx after this view says how many).
    void GetPivotTableBounds(Object* substream, uint32_t index, uint16_t& colFirst, uint16_t& rwFirst,
        uint16_t& colLast, uint16_t& rwLast) const;
    int32_t CanEditCells(Object* substream, uint32_t index, uint16_t xti, uint16_t colFirst, uint16_t rwFirst,
        uint16_t colLast, uint16_t rwLast) override;
    int32_t CanDeleteCells(Object* substream, uint32_t index, uint16_t xti, uint16_t colFirst, uint16_t rwFirst,
        uint16_t colLast, uint16_t rwLast) override;
    int32_t CanInsertCols(Object* substream, uint32_t index, uint16_t xti, uint16_t col, uint16_t count) override;
    int32_t CanInsertRows(Object* substream, uint32_t index, uint16_t xti, uint16_t row, uint16_t count) override;

    Ref8U* Getref() const { return m_ref.get(); }
    RwU* GetrwFirstHead() const { return m_rwFirstHead.get(); }
    RwU* GetrwFirstData() const { return m_rwFirstData.get(); }
    ColU* GetcolFirstData() const { return m_colFirstData.get(); }
    uint16_t GetiCache() const { return m_iCache; }
    uint16_t GetcDim() const { return m_cDim; }
    uint16_t GetcDimRw() const { return m_cDimRw; }
    uint16_t GetcDimCol() const { return m_cDimCol; }
    uint16_t GetcDimPg() const { return m_cDimPg; }
    uint16_t GetcDimData() const { return m_cDimData; }
    uint16_t GetcRw() const { return m_cRw; }
    uint16_t GetcCol() const { return m_cCol; }
    uint16_t GetwFlags() const { return m_wFlags; }
    std::u16string GetstTable() const { return m_stTable.GetString(); }
    std::u16string GetstData() const { return m_stData.GetString(); }
    void SetstTable(std::u16string_view text) { m_stTable.SetString(text, true); }
    void SetstData(std::u16string_view text) { m_stData.SetString(text, true); }
    const char* GetClassName() const override { return "SxView"; }
    void DescribeFields(std::string& out) const override;

private:
    SxView();
    Ref<Ref8U> m_ref;
    Ref<RwU> m_rwFirstHead;
    Ref<RwU> m_rwFirstData;
    Ref<ColU> m_colFirstData;
    uint16_t m_iCache = 0;
    uint16_t m_reserved = 0;
    uint16_t m_sxaxis4Data = 0;
    uint16_t m_ipos4Data = 0;
    uint16_t m_cDim = 0;
    uint16_t m_cDimRw = 0;
    uint16_t m_cDimCol = 0;
    uint16_t m_cDimPg = 0;
    uint16_t m_cDimData = 0;
    uint16_t m_cRw = 0;
    uint16_t m_cCol = 0;
    uint16_t m_wFlags = 0;
    uint16_t m_itblAutoFmt = 0;
    XLUnicodeStringNoCch m_stTable;
    XLUnicodeStringNoCch m_stData;
    // Bytes after the names, written back as read.
    std::vector<uint8_t> m_rest;
};

class SXEx final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x00F1;
    // A count that says the string is not there.
    static constexpr uint16_t kNoString = 0xFFFF;
    static constexpr uint32_t kStrings = 6;
    static Ref<SXEx> Create() { return adoptRef(new SXEx()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    // The counts are written as read.
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint16_t Getcsxformat() const { return m_csxformat; }
    uint16_t Getcsxselect() const { return m_csxselect; }
    uint16_t GetcrwPage() const { return m_crwPage; }
    void SetcrwPage(uint16_t value) { m_crwPage = value; }
    uint16_t GetccolPage() const { return m_ccolPage; }
    uint32_t GetdwFlags() const { return m_dwFlags; }
    // 0 error, 1 null, 2 tag, 3 page field style, 4 table style, 5 vacate
    // style; none when its count is 0xFFFF.
    uint16_t GetCount(uint32_t which) const { return which < kStrings ? m_cch[which] : kNoString; }
    std::u16string GetString(uint32_t which) const
    {
        return which < kStrings && m_present[which] ? m_strings[which].GetString() : std::u16string();
    }
    const char* GetClassName() const override { return "SXEx"; }
    void DescribeFields(std::string& out) const override;

private:
    SXEx() = default;
    uint16_t m_csxformat = 0;
    uint16_t m_csxselect = 0;
    uint16_t m_crwPage = 0;
    uint16_t m_ccolPage = 0;
    uint32_t m_dwFlags = 0;
    uint16_t m_cch[kStrings] = {};
    XLUnicodeStringNoCch m_strings[kStrings];
    bool m_present[kStrings] = {};
    std::vector<uint8_t> m_rest;
};

// The future-record header of an SXAddl record, then its class and kind.
class SXAddlHdr final : public XLSStructure {
public:
    static Ref<SXAddlHdr> Create() { return adoptRef(new SXAddlHdr()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 6; }
    uint16_t Getrt() const { return m_rt; }
    uint16_t GetgrbitFrt() const { return m_grbitFrt; }
    uint8_t Getsxc() const { return m_sxc; }
    uint8_t Getsxd() const { return m_sxd; }
    const char* GetClassName() const override { return "SXAddlHdr"; }
    void DescribeFields(std::string& out) const override;

private:
    SXAddlHdr() = default;
    uint16_t m_rt = 0;
    uint16_t m_grbitFrt = 0;
    uint8_t m_sxc = 0;
    uint8_t m_sxd = 0;
};

// Defined for dumps and round trips; substreams keep these records raw.
class SXAddl final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0864;
    static Ref<SXAddl> Create() { return adoptRef(new SXAddl()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 6 + static_cast<uint32_t>(m_data.size()); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    SXAddlHdr* Gethdr() const { return m_hdr.get(); }
    const std::vector<uint8_t>& Getdata() const { return m_data; }
    const char* GetClassName() const override { return "SXAddl"; }
    void DescribeFields(std::string& out) const override;

private:
    SXAddl() : m_hdr(SXAddlHdr::Create()) { }
    Ref<SXAddlHdr> m_hdr;
    std::vector<uint8_t> m_data;
};

} // namespace kelmo
