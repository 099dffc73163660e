/*
 * Declares the records that hold a worksheet cell's constant value, and the packed 32-bit number
 * that two of them use. Single-cell records derive from XLSCellValue, which keeps the position and
 * ixfe and reads and writes them ahead of the subclass's value. MulRk and MulBlank stand apart
 * from it: they hold one row, a first and last column and a list of cells addressed by index from
 * the first column. Objects are made through static Create functions, and GetDataLength has to
 * equal the bytes that WriteToStream puts out.
 */
#pragma once

// The constant cell values of a worksheet's cell table: empty formatted
// cells, Booleans and errors, numbers, RK numbers, shared-string labels,
// and the two multi-cell records the cell table splits into single cells.

#include "Engine/XLS/XLSRecord.h"
#include "Engine/XLS/XLSStrings.h"

#include <string>
#include <vector>

namespace kelmo {

// An RkNumber: bit 0 divides by 100, bit 1 says bits 2-31 are a signed
// 30-bit integer (else the top 30 bits of a double).
class RKNumber final : public Object {
public:
    // The default 2 is the integer 0: bit 1 is set and the 30 bits above the flags are zero.
    static Ref<RKNumber> Create(int32_t value = 2);
    static uint32_t GetDataLength() { return 4; }
    double GetValue() const;
    void SetIntValue(int32_t value);
    void SetDoubleValue(double value);
    void Set2DecimalPlaceValue(double value);
    // Copies the packed bits, so the other number's form and scaling come along unchanged.
    void SetRKNumber(const RKNumber& other) { m_lValue = other.m_lValue; }
    // The packed form with its flags, not the number; GetValue decodes it.
    int32_t GetlValue() const { return m_lValue; }
    void SetlValue(int32_t value) { m_lValue = value; }
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

private:
    explicit RKNumber(int32_t value) : m_lValue(value) { }
    // The packed value exactly as it stands in the file. Each setter rewrites it whole, so no flag
    // is left over from an earlier form.
    int32_t m_lValue;
};

// Base of the single-cell records. The setters change only the record: a row that keeps cells
// sorted by column has to be put in order again by whoever calls Setcol.
class XLSCellValue : public XLSRecord {
public:
    uint16_t Getrw() const { return m_rw; }
    void Setrw(uint16_t value) { m_rw = value; }
    uint16_t Getcol() const { return m_col; }
    void Setcol(uint16_t value) { m_col = value; }
    uint16_t Getixfe() const { return m_ixfe; }
    void Setixfe(uint16_t value) { m_ixfe = value; }
    // Covers the three shared fields on top of what XLSRecord copies; the value of a subclass is
    // not part of it.
    void Copy(const XLSRecord& source) override;
    void DescribeFields(std::string& out) const override;

protected:
    XLSCellValue() = default;
    void ReadCell(BaseBinaryInputStream* stream);
    bool WriteCell(BaseBinaryOutputStream* stream) const;
    // Zero-based row, column and ixfe, in file order, two bytes each.
    uint16_t m_rw = 0;
    uint16_t m_col = 0;
    uint16_t m_ixfe = 0;
};

// A cell with an ixfe but no value.
class Blank final : public XLSCellValue {
public:
    static constexpr uint16_t kRecordNumber = 0x0201;
    static Ref<Blank> Create(uint16_t rw = 0, uint16_t col = 0, uint16_t ixfe = 0);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // Three 16-bit fields: rw, col and ixfe.
    uint32_t GetDataLength() const override { return 6; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    const char* GetClassName() const override { return "Blank"; }

private:
    Blank() = default;
};

// One cell holding either a Boolean or an error code, both kept in the single field m_bes.
class BoolErr final : public XLSCellValue {
public:
    static constexpr uint16_t kRecordNumber = 0x0205;
    static Ref<BoolErr> CreateBool(uint16_t rw, uint16_t col, uint16_t ixfe, bool value);
    static Ref<BoolErr> CreateError(uint16_t rw, uint16_t col, uint16_t ixfe, uint8_t code);
    static Ref<BoolErr> Create() { return adoptRef(new BoolErr()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // The six shared bytes and two of m_bes.
    uint32_t GetDataLength() const override { return 8; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // The high byte tells the kinds apart: bit 8 clear means Boolean, set means error.
    bool IsBool() const { return !(m_bes & 0x0100); }
    // Looks at the low byte alone, and only 1 counts as true. Ask IsBool first, as an error cell
    // has a number in that byte too.
    bool GetBoolValue() const { return (m_bes & 0xFF) == 1; }
    // The cast keeps the low byte and drops the error mark. For a Boolean cell it gives 0 or 1 as
    // set by SetBoolValue.
    uint8_t GetErrorValue() const { return static_cast<uint8_t>(m_bes); }
    void SetBoolValue(bool value) { m_bes = value ? 1 : 0; }
    // Adding 0x0100 sets the error mark: code 0x2A is stored as 0x012A, from which GetErrorValue
    // takes 0x2A back.
    void SetErrorValue(uint8_t code) { m_bes = static_cast<uint16_t>(code + 0x0100); }
    uint16_t Getbes() const { return m_bes; }
    void Setbes(uint16_t value) { m_bes = value; }
    const char* GetClassName() const override { return "BoolErr"; }
    void DescribeFields(std::string& out) const override;

private:
    BoolErr() = default;
    // Low byte the value or code, high byte the kind. The initial 0 is the Boolean false.
    uint16_t m_bes = 0;
};

// The Number record; named apart from the foundation's Number, which shares
// the namespace.
class XLS_Number final : public XLSCellValue {
public:
    static constexpr uint16_t kRecordNumber = 0x0203;
    static Ref<XLS_Number> Create(uint16_t rw = 0, uint16_t col = 0, uint16_t ixfe = 0, double num = 0);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // The six shared bytes and eight of the double.
    uint32_t GetDataLength() const override { return 14; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    double Getnum() const { return m_num; }
    void Setnum(double value) { m_num = value; }
    const char* GetClassName() const override { return "Number"; }
    void DescribeFields(std::string& out) const override;

private:
    XLS_Number() = default;
    double m_num = 0;
};

// One cell whose number is packed into four bytes, against eight in XLS_Number. The caller picks
// the packing; SetDoubleValue drops the low bits of a double that needs them.
class RK final : public XLSCellValue {
public:
    static constexpr uint16_t kRecordNumber = 0x027E;
    static Ref<RK> Create() { return adoptRef(new RK()); }
    static Ref<RK> CreateInt(uint16_t rw, uint16_t col, uint16_t ixfe, int32_t value);
    static Ref<RK> CreateDouble(uint16_t rw, uint16_t col, uint16_t ixfe, double value);
    static Ref<RK> Create2DecimalPlaces(uint16_t rw, uint16_t col, uint16_t ixfe, double value);
    static Ref<RK> CreateRKNumber(uint16_t rw, uint16_t col, uint16_t ixfe, const RKNumber& number);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // The six shared bytes and four of the packed number.
    uint32_t GetDataLength() const override { return 10; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // The cell's own object, not a copy: a change made through the pointer changes the cell, and
    // the cell keeps ownership.
    RKNumber* GetRKNumber() const { return m_rk.get(); }
    double GetValue() const { return m_rk->GetValue(); }
    void SetIntValue(int32_t value) { m_rk->SetIntValue(value); }
    void SetDoubleValue(double value) { m_rk->SetDoubleValue(value); }
    void Set2DecimalPlaceValue(double value) { m_rk->Set2DecimalPlaceValue(value); }
    const char* GetClassName() const override { return "RK"; }
    void DescribeFields(std::string& out) const override;

private:
    // Makes the number at once, so the other methods use m_rk without testing it.
    RK() : m_rk(RKNumber::Create()) { }
    Ref<RKNumber> m_rk;
};

// One cell of text, held as an index into the shared string table.
class LabelSst final : public XLSCellValue {
public:
    static constexpr uint16_t kRecordNumber = 0x00FD;
    static Ref<LabelSst> Create(uint16_t rw = 0, uint16_t col = 0, uint16_t ixfe = 0, uint32_t isst = 0);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 10; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // An index and not a text; whoever resolves it has to check it against the table's size.
    uint32_t Getisst() const { return m_isst; }
    void Setisst(uint32_t value) { m_isst = value; }
    const char* GetClassName() const override { return "LabelSst"; }
    void DescribeFields(std::string& out) const override;

private:
    LabelSst() = default;
    uint32_t m_isst = 0;
};

// A cell of text held in the record itself: Label (an XLUnicodeString) and
// RString (the same with formatting runs, kept as read). Writers before
// the shared string table, and some since, store text this way.
class Label final : public XLSCellValue {
public:
    // Both record kinds share this class, since they differ only in what follows the text.
    static constexpr uint16_t kRecordNumber = 0x0204;
    static constexpr uint16_t kRStringRecordNumber = 0x00D6;
    static Ref<Label> Create(uint16_t recordNumber = kRecordNumber) { return adoptRef(new Label(recordNumber)); }
    // A string count past the body fails the read.
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    std::u16string GetText() const;
    // Any number other than 0x0204 is reported as RString.
    const char* GetClassName() const override { return m_usNumber == kRecordNumber ? "Label" : "RString"; }
    void DescribeFields(std::string& out) const override;

private:
    explicit Label(uint16_t recordNumber);
    // Which of the two records this was created as. It is fixed at creation and selects the class
    // name.
    uint16_t m_usNumber;
    // Created with the object and switched to the older byte-string form by ReadFromStream before
    // the text is read.
    Ref<XLUnicodeString> m_pText;
    // An RString's runs (and any bytes past the text), written back.
    std::vector<uint8_t> m_rest;
};

// rw, colFirst, n cells, colLast. A record without cells is empty: colLast
// says nothing then, and the record stands for no cell.
class MulRk final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x00BD;
    static Ref<MulRk> Create() { return adoptRef(new MulRk()); }
    static Ref<MulRk> Create(uint16_t rw, uint16_t colFirst, uint16_t colLast);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // Six bytes of rw, colFirst and colLast and six for each cell: three cells take 24.
    uint32_t GetDataLength() const override { return 6 + 6 * GetCellCount(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // Counted from the stored cells and not from the columns, as colLast can claim fewer cells
    // after a read.
    uint32_t GetCellCount() const { return static_cast<uint32_t>(m_pIXFE.size()); }
    uint16_t Getrw() const { return m_rw; }
    uint16_t GetcolFirst() const { return m_colFirst; }
    uint16_t GetcolLast() const { return m_colLast; }
    // Past the last cell the answer is 0, which is also a possible ixfe, so compare with
    // GetCellCount to tell them apart.
    uint16_t GetIXFE(uint32_t index) const { return index < m_pIXFE.size() ? m_pIXFE[index] : 0; }
    void SetIXFE(uint32_t index, uint16_t ixfe);
    // Null past the last cell. The record keeps ownership, and changes through the pointer change
    // the cell.
    RKNumber* GetRKNumber(uint32_t index) const { return index < m_pValues.size() ? m_pValues[index].get() : nullptr; }
    void SetRKNumber(uint32_t index, Ref<RKNumber> number);
    double GetValue(uint32_t index) const;
    void SetIntValue(uint32_t index, int32_t value);
    void SetDoubleValue(uint32_t index, double value);
    void Set2DecimalPlaceValue(uint32_t index, double value);
    const char* GetClassName() const override { return "MulRk"; }
    void DescribeFields(std::string& out) const override;

private:
    MulRk() = default;
    uint16_t m_rw = 0;
    uint16_t m_colFirst = 0;
    uint16_t m_colLast = 0;
    // Runs parallel to m_pValues: entry i of both belongs to column m_colFirst + i. Reading and
    // Create fill them to equal length, which GetCellCount and WriteToStream rely on.
    std::vector<uint16_t> m_pIXFE;
    std::vector<Ref<RKNumber>> m_pValues;
};

// A run of formatted cells without values in one row. It is laid out like MulRk with only an ixfe
// for each cell, and the same holds for colLast when there are no cells.
class MulBlank final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x00BE;
    static Ref<MulBlank> Create() { return adoptRef(new MulBlank()); }
    static Ref<MulBlank> Create(uint16_t rw, uint16_t colFirst, uint16_t colLast);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // Three cells take 6 + 2 * 3 = 12 bytes.
    uint32_t GetDataLength() const override { return 6 + 2 * GetCellCount(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint32_t GetCellCount() const { return static_cast<uint32_t>(m_pRGIXFE.size()); }
    uint16_t Getrw() const { return m_rw; }
    uint16_t GetcolFirst() const { return m_colFirst; }
    uint16_t GetcolLast() const { return m_colLast; }
    uint16_t GetRGIXFE(uint32_t index) const { return index < m_pRGIXFE.size() ? m_pRGIXFE[index] : 0; }
    void SetRGIXFE(uint32_t index, uint16_t ixfe);
    const char* GetClassName() const override { return "MulBlank"; }
    void DescribeFields(std::string& out) const override;

private:
    MulBlank() = default;
    uint16_t m_rw = 0;
    uint16_t m_colFirst = 0;
    uint16_t m_colLast = 0;
    // Entry i belongs to column m_colFirst + i.
    std::vector<uint16_t> m_pRGIXFE;
};

} // namespace kelmo
