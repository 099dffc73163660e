/*
 * Declares a tree of record objects that is read from a table feature's body, changed in memory
 * and written back from the same objects. TableFeatureType is the root and owns the column items,
 * which own their filter, mapping, list-server, header and formula parts. Whether an optional part
 * is there depends on flags held higher up, so columns are read, measured and written with their
 * table at hand, and a cached header with its column. Flags and parts therefore have to change
 * together, before a length is asked for. Absent parts are null pointers, while strings held by
 * Ref exist from construction.
 */
#pragma once

// The table data of a Feature11 or Feature12 record: one table (list
// object) with a column item per table column, its lists of list-server
// item identifiers and of invalid cells. Parsed to be written back; a
// column inserted inside the table gets an item of its own (a copy of the
// one to its left with a new identifier and caption), a deleted column
// loses its item, and every move reaches the columns' formulas.

#include "Engine/XLS/XLSAutoFilterRecords.h"
#include "Engine/XLS/XLSDifferentialFormats.h"
#include "Engine/XLS/XLSStrings.h"
#include "Engine/XLS/XLSSubFormula.h"

#include <string>
#include <vector>

namespace kelmo {

class TableFeatureType;
class Feat11FieldDataItem;

// A column's AutoFilter record, behind its byte count (written as held).
class Feat11FdaAutoFilter final : public XLSRecord {
public:
    static Ref<Feat11FdaAutoFilter> Create() { return adoptRef(new Feat11FdaAutoFilter()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // Six bytes stand before the filter: four for m_cbAutoFilter and two for m_unused. The rest is
    // measured from the filter held now, so the answer is 6 without one and 30 with a filter of 24
    // bytes.
    uint32_t GetDataLength() const override { return 6 + (m_recAutoFilter ? m_recAutoFilter->GetDataLength() : 0); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    uint32_t GetcbAutoFilter() const { return m_cbAutoFilter; }
    uint16_t Getunused() const { return m_unused; }
    AutoFilter* GetrecAutoFilter() const { return m_recAutoFilter.get(); }
    void SetrecAutoFilter(RefPtr<AutoFilter> filter) { m_recAutoFilter = std::move(filter); }
    void ReleaserecAutoFilter() { m_recAutoFilter = nullptr; }
    const char* GetClassName() const override { return "Feat11FdaAutoFilter"; }
    void DescribeFields(std::string& out) const override;

private:
    Feat11FdaAutoFilter() = default;
    uint32_t m_cbAutoFilter = 0;
    uint16_t m_unused = 0;
    RefPtr<AutoFilter> m_recAutoFilter;
};

// A column's list-server field description. The default value is read by
// its type (1 text, 2 a 32-bit value, 3 a double); any other type has none.
class Feat11WSSListInfo final : public XLSRecord {
public:
    // Bits of m_wFlags2. HasDefault needs kDefaultValue set before m_bDefaultType counts, so a
    // type left in the record without that bit means no default.
    static constexpr uint8_t kDefaultValue = 0x10;
    static constexpr uint8_t kFormula = 0x40;
    static Ref<Feat11WSSListInfo> Create() { return adoptRef(new Feat11WSSListInfo()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    uint32_t GetLCID() const { return m_LCID; }
    uint32_t GetcDec() const { return m_cDec; }
    uint8_t GetbDefaultType() const { return m_bDefaultType; }
    uint8_t GetwFlags2() const { return m_wFlags2; }
    // m_strFormula is made in the constructor and held by Ref, so it needs no null check. The
    // caller gets a copy of the text, not a view into the record.
    std::u16string GetstrFormula() const { return m_strFormula->GetString(); }
    // The default text of a type-1 default; none when it has none.
    XLUnicodeString* GetrgbDVStr() const { return m_rgbDVStr.get(); }
    // This getter and the next give the stored number without looking at the type, so check
    // GetbDefaultType first: zero may be a default of zero or no default at all.
    double GetrgbDVXnum() const { return m_rgbDVXnum; }
    uint32_t GetrgbDVBoolean() const { return m_rgbDVBoolean; }
    const char* GetClassName() const override { return "Feat11WSSListInfo"; }
    void DescribeFields(std::string& out) const override;

private:
    Feat11WSSListInfo() : m_strFormula(XLUnicodeString::Create()) { }
    // The presence bit and the type must both agree. With m_wFlags2 at 0x50 and m_bDefaultType at
    // 2, 0x50 & 0x10 is non-zero, so HasDefault(2) holds and HasDefault(1) does not; with 0x40
    // neither does.
    bool HasDefault(uint8_t type) const { return (m_wFlags2 & kDefaultValue) && m_bDefaultType == type; }
    uint32_t m_LCID = 0;
    uint32_t m_cDec = 0;
    uint32_t m_dwFlags1 = 0;
    uint8_t m_wFlags2 = 0;
    uint8_t m_bDefaultType = 0;
    uint16_t m_unused2 = 0;
    Ref<XLUnicodeString> m_strFormula;
    uint32_t m_reserved = 0;
    RefPtr<XLUnicodeString> m_rgbDVStr;
    double m_rgbDVXnum = 0;
    uint32_t m_rgbDVBoolean = 0;
};

// The inner half of a mapping entry: a map identifier and the path text. Feat11XMapEntry puts its
// flags beside it, so the length adds up over two levels: 4 for the flags, 4 for m_dwMapId, then
// the string.
class Feat11XMapEntry2 final : public XLSRecord {
public:
    static Ref<Feat11XMapEntry2> Create() { return adoptRef(new Feat11XMapEntry2()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 4 + m_rgbXPath->GetDataLength(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    uint32_t GetdwMapId() const { return m_dwMapId; }
    std::u16string GetrgbXPath() const { return m_rgbXPath->GetString(); }
    void SetrgbXPath(std::u16string_view text) { m_rgbXPath->SetString(text); }
    const char* GetClassName() const override { return "Feat11XMapEntry2"; }
    void DescribeFields(std::string& out) const override;

private:
    Feat11XMapEntry2() : m_rgbXPath(XLUnicodeString::Create()) { }
    uint32_t m_dwMapId = 0;
    Ref<XLUnicodeString> m_rgbXPath;
};

// Holds its Feat11XMapEntry2 from construction on, so Getdetails needs no null check; the path is
// changed through the pointer it returns.
class Feat11XMapEntry final : public XLSRecord {
public:
    static Ref<Feat11XMapEntry> Create() { return adoptRef(new Feat11XMapEntry()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 4 + m_details->GetDataLength(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    Feat11XMapEntry2* Getdetails() const { return m_details.get(); }
    uint32_t GetdwFlags() const { return m_dwFlags; }
    const char* GetClassName() const override { return "Feat11XMapEntry"; }
    void DescribeFields(std::string& out) const override;

private:
    Feat11XMapEntry() : m_details(Feat11XMapEntry2::Create()) { }
    Ref<Feat11XMapEntry2> m_details;
    uint32_t m_dwFlags = 0;
};

// A 16-bit count, then the entries; the count is checked against the body.
class Feat11XMap final : public XLSRecord {
public:
    static Ref<Feat11XMap> Create() { return adoptRef(new Feat11XMap()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    uint32_t CountEntries() const { return static_cast<uint32_t>(m_rgXmap.size()); }
    // Null past the last entry, so a loop may run to CountEntries or until null. The map keeps
    // ownership of the entry.
    Feat11XMapEntry* GetEntry(uint32_t index) const
    {
        return index < m_rgXmap.size() ? m_rgXmap[index].get() : nullptr;
    }
    const char* GetClassName() const override { return "Feat11XMap"; }
    void DescribeFields(std::string& out) const override;

private:
    Feat11XMap() = default;
    std::vector<Ref<Feat11XMapEntry>> m_rgXmap;
};

// The header formats of a table without a header row, and its style name
// when the owning column's flag 0x200 says so.
class CachedDiskHeader final : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    static Ref<CachedDiskHeader> Create() { return adoptRef(new CachedDiskHeader()); }
    // The owning column is passed because kStyleName sits in its flags and this record has no copy
    // of them. These overloads are new functions, not overrides; the using lines keep the base's
    // versions visible, which a declaration of the same name would hide.
    bool ReadFromStream(
        XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, const Feat11FieldDataItem& item);
    uint32_t GetDataLength(const Feat11FieldDataItem& item) const;
    bool WriteToStream(
        XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream, const Feat11FieldDataItem& item);
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    DXFN12List* GetrgHdrDisk() const { return m_rgHdrDisk.get(); }
    void ReleasergHdrDisk() { m_rgHdrDisk = nullptr; }
    std::u16string GetstrStyleName() const { return m_strStyleName->GetString(); }
    const char* GetClassName() const override { return "CachedDiskHeader"; }
    void DescribeFields(std::string& out) const override;

private:
    CachedDiskHeader() : m_strStyleName(XLUnicodeString::Create()) { }
    // Null means no header formats. The style name has no null state, so it is the column's flag,
    // not an empty text, that says whether the name is present.
    RefPtr<DXFN12List> m_rgHdrDisk;
    Ref<XLUnicodeString> m_strStyleName;
};

// One table column. Which parts it holds depends on its own flags and on
// its table's (AutoFilter, single-cell, source type, header row), so its
// read, length and write take the table.
class Feat11FieldDataItem final : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    // Bits of m_dwFlags about the item's optional parts. They combine freely: 0x180 is
    // kTotalFormula together with kTotalArray.
    static constexpr uint32_t kXmap = 0x4;
    static constexpr uint32_t kFormula = 0x8;
    static constexpr uint32_t kTotalFormula = 0x80;
    static constexpr uint32_t kTotalArray = 0x100;
    static constexpr uint32_t kStyleName = 0x200;
    static constexpr uint32_t kTotalLabel = 0x400;
    static Ref<Feat11FieldDataItem> Create() { return adoptRef(new Feat11FieldDataItem()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, const TableFeatureType& table);
    // Measured for a given table: the same item can come out longer or shorter under other table
    // flags, so pass the table it will be written with.
    uint32_t GetDataLength(const TableFeatureType& table) const;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream, const TableFeatureType& table);
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    // True when the whole mask is set, not just part of it. For flags of 0x80, kTotalFormula gives
    // true, but kTotalFormula | kTotalArray asks for 0x180 and gives false.
    bool HasFlag(uint32_t mask) const { return (m_dwFlags & mask) == mask; }
    // Touches the bits and nothing else: the part itself has to be made or dropped separately, as
    // ClearTotalRow does for the totals. Clearing kTotalLabel in 0x488 leaves 0x088.
    void SetFlag(uint32_t mask, bool on) { m_dwFlags = on ? (m_dwFlags | mask) : (m_dwFlags & ~mask); }
    // Drops the totals formula and label with their flags; the totals
    // function stays.
    void ClearTotalRow();
    // The column's formulas follow the move from the column's cell.
    bool MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row);
    uint32_t GetidField() const { return m_idField; }
    // Stores the identifier unchecked. An item filled by Copy for an inserted column needs a new
    // one, or two columns would share the same identifier.
    void SetidField(uint32_t value) { m_idField = value; }
    uint32_t Getilta() const { return m_ilta; }
    uint32_t GetcbFmtAgg() const { return m_cbFmtAgg; }
    uint32_t GetcbFmtInsertRow() const { return m_cbFmtInsertRow; }
    std::u16string GetstrFieldName() const { return m_strFieldName->GetString(); }
    void SetstrFieldName(std::u16string_view text) { m_strFieldName->SetString(text, true); }
    std::u16string GetstrCaption() const { return m_strCaption->GetString(); }
    void SetstrCaption(std::u16string_view text) { m_strCaption->SetString(text, true); }
    std::u16string GetstrTotal() const { return m_strTotal->GetString(); }
    DXFN12List* GetdxfFmtAgg() const { return m_dxfFmtAgg.get(); }
    DXFN12List* GetdxfFmtInsertRow() const { return m_dxfFmtInsertRow.get(); }
    Feat11FdaAutoFilter* GetAutoFilter() const { return m_AutoFilter.get(); }
    Feat11XMap* GetrgXmap() const { return m_rgXmap.get(); }
    Feat11WSSListInfo* GetwssInfo() const { return m_wssInfo.get(); }
    uint32_t Getqsif() const { return m_qsif; }
    CachedDiskHeader* GetdskHdrCache() const { return m_dskHdrCache.get(); }
    XLSSubFormula* GetFormula() const { return m_pFmla.get(); }
    XLSSubFormula* GetTotalFormula() const { return m_pTotalFmla.get(); }
    const char* GetClassName() const override { return "Feat11FieldDataItem"; }
    void DescribeFields(std::string& out) const override;

private:
    // Has to give m_strFieldName, m_strCaption and m_strTotal an object each, since a Ref has no
    // null state.
    Feat11FieldDataItem();
    uint32_t m_idField = 0;
    uint32_t m_lfdt = 0;
    uint32_t m_lfxidt = 0;
    uint32_t m_ilta = 0;
    uint32_t m_cbFmtAgg = 0;
    uint32_t m_istnAgg = 0;
    uint32_t m_cbFmtInsertRow = 0;
    uint32_t m_istnInsertRow = 0;
    Ref<XLUnicodeString> m_strFieldName;
    Ref<XLUnicodeString> m_strCaption;
    RefPtr<DXFN12List> m_dxfFmtAgg;
    RefPtr<DXFN12List> m_dxfFmtInsertRow;
    RefPtr<Feat11FdaAutoFilter> m_AutoFilter;
    RefPtr<Feat11XMap> m_rgXmap;
    Ref<XLUnicodeString> m_strTotal;
    RefPtr<Feat11WSSListInfo> m_wssInfo;
    uint32_t m_qsif = 0;
    RefPtr<CachedDiskHeader> m_dskHdrCache;
    // Decides, with the table's own settings, which of the parts above and the two formulas below
    // belong in the record.
    uint32_t m_dwFlags = 0;
    RefPtr<XLSSubFormula> m_pFmla;
    RefPtr<XLSSubFormula> m_pTotalFmla;
};

// A list of 32-bit list-server item identifiers behind a 16-bit count.
class Feat11RgSharepointIdChange : public XLSStructure {
public:
    static Ref<Feat11RgSharepointIdChange> Create() { return adoptRef(new Feat11RgSharepointIdChange()); }
    // Takes no length and no helper, unlike the records above: the count in front tells how much
    // follows.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    // Two bytes for the count and four for an identifier: three identifiers take 2 + 4 * 3 = 14. A
    // 16-bit count has room for at most 65535 of them.
    uint32_t GetDataLength() const override { return 2 + 4 * static_cast<uint32_t>(m_rgId.size()); }
    const std::vector<uint32_t>& GetIds() const { return m_rgId; }
    const char* GetClassName() const override { return "Feat11RgSharepointIdChange"; }
    void DescribeFields(std::string& out) const override;

protected:
    Feat11RgSharepointIdChange() = default;

private:
    std::vector<uint32_t> m_rgId;
};

// Shares the layout, reading and writing of its base. A type of its own lets the table hold
// deleted and changed identifiers in distinct members and lets descriptions name them apart.
class Feat11RgSharepointIdDel final : public Feat11RgSharepointIdChange {
public:
    static Ref<Feat11RgSharepointIdDel> Create() { return adoptRef(new Feat11RgSharepointIdDel()); }
    const char* GetClassName() const override { return "Feat11RgSharepointIdDel"; }

private:
    Feat11RgSharepointIdDel() = default;
};

// Points at one cell by m_idxRow and m_idxField, both 32 bits wide, which gives the fixed kLength
// of 8.
class Feat11CellStruct final : public XLSStructure {
public:
    static constexpr uint32_t kLength = 8;
    static Ref<Feat11CellStruct> Create() { return adoptRef(new Feat11CellStruct()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return kLength; }
    uint32_t GetidxRow() const { return m_idxRow; }
    uint32_t GetidxField() const { return m_idxField; }
    const char* GetClassName() const override { return "Feat11CellStruct"; }

private:
    Feat11CellStruct() = default;
    uint32_t m_idxRow = 0;
    uint32_t m_idxField = 0;
};

class Feat11RgInvalidCells final : public XLSStructure {
public:
    static Ref<Feat11RgInvalidCells> Create() { return adoptRef(new Feat11RgInvalidCells()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override
    {
        // The count takes 2 bytes, so a list of three cells measures 2 + 8 * 3 = 26 and an empty
        // one still takes 2.
        return 2 + Feat11CellStruct::kLength * static_cast<uint32_t>(m_rgCellInvalid.size());
    }
    uint32_t CountCells() const { return static_cast<uint32_t>(m_rgCellInvalid.size()); }
    Feat11CellStruct* GetCell(uint32_t index) const
    {
        return index < m_rgCellInvalid.size() ? m_rgCellInvalid[index].get() : nullptr;
    }
    const char* GetClassName() const override { return "Feat11RgInvalidCells"; }
    void DescribeFields(std::string& out) const override;

private:
    Feat11RgInvalidCells() = default;
    std::vector<Ref<Feat11CellStruct>> m_rgCellInvalid;
};

// The column items depend on this object: its flags, source type and header setting shape what
// they read and write, so these have to be settled before a column is measured or written.
class TableFeatureType final : public XLSRecord {
public:
    // Bits of m_dwFlags. kAutoFilter and kSingleCell also bear on the columns, so changing one of
    // them alters the layout of the column items and not just that of the table.
    static constexpr uint32_t kAutoFilter = 0x2;
    static constexpr uint32_t kDeletedIds = 0x20;
    static constexpr uint32_t kSingleCell = 0x200;
    static constexpr uint32_t kSPName = 0x4000;
    static constexpr uint32_t kChangedIds = 0x8000;
    static constexpr uint32_t kEntryId = 0x100000;
    static constexpr uint32_t kInvalidCells = 0x200000;
    static Ref<TableFeatureType> Create() { return adoptRef(new TableFeatureType()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // col and row: the table's first column and row before the move. A
    // column inserted inside the table (after its first column) adds an
    // item made from the one on its left; a deleted column drops its own.
    bool MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row);
    bool HasFlag(uint32_t mask) const { return (m_dwFlags & mask) == mask; }
    void SetFlag(uint32_t mask, bool on) { m_dwFlags = on ? (m_dwFlags | mask) : (m_dwFlags & ~mask); }
    uint32_t Getlt() const { return m_lt; }
    uint32_t GetidList() const { return m_idList; }
    bool GetcrwHeader() const { return m_crwHeader; }
    // Switching the header row changes which parts the column items take, since a table without
    // one keeps its header formats in CachedDiskHeader. Lengths have to be measured anew
    // afterwards.
    void SetcrwHeader(bool on) { m_crwHeader = on; }
    bool GetcrwTotals() const { return m_crwTotals; }
    uint32_t GetidFieldNext() const { return m_idFieldNext; }
    std::u16string GetrgbName() const { return m_rgbName->GetString(); }
    std::u16string GetcSPName() const { return m_cSPName->GetString(); }
    std::u16string GetentryId() const { return m_entryId->GetString(); }
    uint32_t CountFields() const { return static_cast<uint32_t>(m_fieldData.size()); }
    // The index is the position among the columns, not the idField. Inserting or deleting a column
    // shifts the later positions, so do not keep an index across MoveReferences. Null past the
    // last column.
    Feat11FieldDataItem* GetField(uint32_t index) const
    {
        return index < m_fieldData.size() ? m_fieldData[index].get() : nullptr;
    }
    Feat11RgSharepointIdDel* GetidDeleted() const { return m_idDeleted.get(); }
    Feat11RgSharepointIdChange* GetidChanged() const { return m_idChanged.get(); }
    Feat11RgInvalidCells* GetcellInvalid() const { return m_cellInvalid.get(); }
    const char* GetClassName() const override { return "TableFeatureType"; }
    void DescribeFields(std::string& out) const override;

private:
    TableFeatureType();
    void InsertFields(XLSMoveCellReferences& move, uint16_t col, uint16_t row);
    uint32_t m_lt = 0;
    uint32_t m_idList = 0;
    // A yes or no, as is m_crwTotals, not a number of rows.
    bool m_crwHeader = false;
    bool m_crwTotals = false;
    uint32_t m_idFieldNext = 0;
    uint32_t m_cbFSData = 0;
    uint16_t m_rupBuild = 0;
    uint16_t m_unused1 = 0;
    uint32_t m_dwFlags = 0;
    uint32_t m_lPosStmCache = 0;
    uint32_t m_cbStmCache = 0;
    uint32_t m_cchStmCache = 0;
    uint32_t m_lem = 0;
    uint8_t m_rgbHashParam[16] = {};
    Ref<XLUnicodeString> m_rgbName;
    Ref<XLUnicodeString> m_cSPName;
    Ref<XLUnicodeString> m_entryId;
    // Kept in column order from the left, so the neighbour that an inserted column copies is the
    // item just before it.
    std::vector<Ref<Feat11FieldDataItem>> m_fieldData;
    RefPtr<Feat11RgSharepointIdDel> m_idDeleted;
    RefPtr<Feat11RgSharepointIdChange> m_idChanged;
    RefPtr<Feat11RgInvalidCells> m_cellInvalid;
};

} // namespace kelmo
