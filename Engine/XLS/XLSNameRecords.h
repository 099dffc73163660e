#pragma once

// The workbook's defined names and external references: Lbl (a name with
// its formula), SupBook (a supporting workbook), ExternSheet (the XTI table
// formula tokens name sheets by) and ExternName (a name in a supporting
// workbook, an add-in function's among them). What they do not interpret
// is kept raw and written back unchanged.

#include "Engine/XLS/XLSRecord.h"
#include "Engine/XLS/XLSSubFormula.h"

#include <string>
#include <vector>

namespace kelmo {

// Characters whose count stands elsewhere: in BIFF8 a flags byte (bit 0:
// 16-bit characters), then the characters. Keeps the form it was read in;
// a text set here is 16-bit only when a character needs it.
class XLUnicodeStringNoCch final {
public:
    bool Read(BaseBinaryInputStream* stream, uint32_t cch, bool biff8);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetDataLength() const;
    uint32_t Getcch() const { return static_cast<uint32_t>(m_rgb.size()) / (m_fHighByte ? 2 : 1); }
    bool IsEmpty() const { return m_rgb.empty(); }
    std::u16string GetString() const;
    void SetString(std::u16string_view text, bool biff8);

private:
    std::vector<uint8_t> m_rgb;
    uint8_t m_flags = 0;
    bool m_fHighByte = false;
    bool m_bBiff8 = true;
};

class Lbl final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0018;
    static constexpr uint16_t kHidden = 0x0001;
    static constexpr uint16_t kFunc = 0x0002;
    static constexpr uint16_t kBuiltin = 0x0020;
    static Ref<Lbl> Create() { return adoptRef(new Lbl()); }
    static Ref<Lbl> Create(uint16_t flags, uint8_t fGrp, uint8_t chKey, uint16_t itab, std::u16string_view name);
    // A name or formula the body cannot hold fails the record.
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // Adjusts the formula's references; a name is never removed by a move.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    bool HasFlag(uint16_t mask) const { return (m_wFlags & mask) == mask; }
    void SetFlag(uint16_t mask, bool on) { m_wFlags = on ? (m_wFlags | mask) : (m_wFlags & ~mask); }
    uint16_t GetwFlags() const { return m_wFlags; }
    uint8_t GetfGrp() const { return m_fGrp; }
    void SetfGrp(uint8_t value) { m_fGrp = value & 0x3F; }
    uint8_t GetchKey() const { return m_chKey; }
    uint16_t Getitab() const { return m_itab; }
    void Setitab(uint16_t value) { m_itab = value; }
    std::u16string Getname() const { return m_psname.GetString(); }
    void Setname(std::u16string_view name) { m_psname.SetString(name, true); }
    XLSSubFormula* GetNameParsedFormula() const { return m_pNameParsedFormula.get(); }
    void SetNameParsedFormula(RefPtr<XLSSubFormula> formula) { m_pNameParsedFormula = std::move(formula); }
    const char* GetClassName() const override { return "Lbl"; }
    void DescribeFields(std::string& out) const override;

private:
    Lbl() = default;
    uint16_t m_wFlags = 0;
    uint8_t m_fGrp = 0;
    uint8_t m_chKey = 0;
    uint16_t m_cce = 0;
    uint16_t m_reserved3 = 0;
    uint16_t m_itab = 0;
    uint8_t m_reserved4 = 0;
    uint8_t m_reserved5 = 0;
    uint8_t m_reserved6 = 0;
    uint8_t m_reserved7 = 0;
    XLUnicodeStringNoCch m_psname;
    RefPtr<XLSSubFormula> m_pNameParsedFormula;
    // Bytes behind a name without formula, written back.
    std::vector<uint8_t> m_rest;
};

class SupBook final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x01AE;
    static constexpr uint16_t kSelfReferencing = 0x0401;
    static constexpr uint16_t kAddInReferencing = 0x3A01;
    static Ref<SupBook> Create() { return adoptRef(new SupBook()); }
    static Ref<SupBook> CreateSelfReferencing();
    static Ref<SupBook> CreateAddInReferencing();
    bool IsSelfReferencing() const { return m_cch == kSelfReferencing; }
    bool IsAddInReferencing() const { return m_ctab == 1 && m_cch == kAddInReferencing; }
    void SetNumWorksheets(uint16_t count)
    {
        if (IsSelfReferencing())
            m_ctab = count;
    }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint16_t Getctab() const { return m_ctab; }
    void Setctab(uint16_t value) { m_ctab = value; }
    uint16_t Getcch() const { return m_cch; }
    void Setcch(uint16_t value) { m_cch = value; }
    std::u16string GetvirtPath() const { return m_psvirtPath.GetString(); }
    void SetvirtPath(std::u16string_view path) { m_psvirtPath.SetString(path, true); }
    const std::vector<uint8_t>& Getrgst() const { return m_rgst; }
    void Setrgst(std::vector<uint8_t> bytes) { m_rgst = std::move(bytes); }
    const char* GetClassName() const override { return "SupBook"; }
    void DescribeFields(std::string& out) const override;

private:
    SupBook() = default;
    uint16_t m_ctab = 0;
    uint16_t m_cch = 0;
    XLUnicodeStringNoCch m_psvirtPath;
    std::vector<uint8_t> m_rgst;
};

// The XTI table, held as the body and changed in place. Each XTI is
// iSupBook, itabFirst, itabLast (-1 no sheet, -2 the whole workbook).
class ExternSheet final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0017;
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr uint32_t kNoSheet = 0x7FFFFFFF;
    static Ref<ExternSheet> Create();
    // A count the body cannot hold is cut to the entries there; a body
    // without a count word is an empty table, written back as read.
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return static_cast<uint32_t>(m_pData.size()); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint16_t GetNumXTIs() const;
    bool GetXTI(uint32_t index, uint16_t* iSupBook, int16_t* itabFirst, int16_t* itabLast) const;
    // False, changing nothing, for an index not below the count.
    bool SetXTI(uint32_t index, uint16_t iSupBook, int16_t itabFirst, int16_t itabLast);
    bool DeleteXTI(uint32_t index) { return SetXTI(index, 0, -1, -1); }
    uint16_t GetXTIIndexForBoundSheet(int16_t itab, uint16_t iSupBook, bool create);
    uint16_t GetXTIIndexForSupBook(uint16_t iSupBook, bool create);
    uint32_t GetBoundSheetIndexForXTI(uint32_t index, uint16_t iSupBook) const;
    const std::vector<uint8_t>& GetData() const { return m_pData; }
    const char* GetClassName() const override { return "ExternSheet"; }
    void DescribeFields(std::string& out) const override;

private:
    ExternSheet() = default;
    uint16_t FindOrAppend(uint16_t iSupBook, int16_t itabFirst, int16_t itabLast, bool create);
    std::vector<uint8_t> m_pData;
};

class ExternName final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0023;
    static constexpr uint16_t kOle = 0x0008;
    static constexpr uint16_t kOleLink = 0x0010;
    static Ref<ExternName> Create() { return adoptRef(new ExternName()); }
    static Ref<ExternName> CreateAddInUdf(std::u16string_view name);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 2 + static_cast<uint32_t>(m_body.size()); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool HasFlag(uint16_t mask) const { return (m_wFlags & mask) == mask; }
    void SetFlag(uint16_t mask, bool on) { m_wFlags = on ? (m_wFlags | mask) : (m_wFlags & ~mask); }
    // The name found in the body; none for OLE and sheet-level names.
    const std::u16string* GetName() const { return m_bHasName ? &m_psName : nullptr; }
    uint16_t Getcf() const { return m_cf; }
    void Setcf(uint16_t value) { m_cf = value & 0x3FF; }
    const std::vector<uint8_t>& Getbody() const { return m_body; }
    const char* GetClassName() const override { return "ExternName"; }
    void DescribeFields(std::string& out) const override;

private:
    ExternName() = default;
    void ParseName(bool biff8);
    uint16_t m_wFlags = 0;
    uint16_t m_cf = 0;
    std::vector<uint8_t> m_body;
    std::u16string m_psName;
    bool m_bHasName = false;
};

} // namespace kelmo
