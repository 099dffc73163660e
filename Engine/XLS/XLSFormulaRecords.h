#pragma once

// The formula cell record and the records that follow a formula (array,
// shared formula, data table) as byte containers: the tokens stay an
// opaque block the formula layer parses. PtgRecord is the base of every
// formula token.

#include "Engine/XLS/XLSCellValueRecords.h"

namespace kelmo {

// The token bytes a formula record carries after its fixed part.
class XLSFormulaBlock {
public:
    const uint8_t* Getformula() const { return m_formula.data(); }
    uint32_t GetformulaLength() const { return static_cast<uint32_t>(m_formula.size()); }
    void SetFormula(const uint8_t* bytes, uint32_t length) { m_formula.assign(bytes, bytes + length); }

protected:
    // The rest of the body after fixed bytes.
    bool ReadBlock(BaseBinaryInputStream* stream, uint32_t length, uint32_t fixed);
    bool WriteBlock(BaseBinaryOutputStream* stream) const;
    std::vector<uint8_t> m_formula;
};

class Formula final : public XLSCellValue, public XLSFormulaBlock {
public:
    static constexpr uint16_t kRecordNumber = 0x0006;
    static constexpr uint16_t kFixedLength = 20;
    // Bits of the flags word.
    enum : uint16_t { kfAlwaysCalc = 0x0001, kfFill = 0x0004, kfShrFmla = 0x0008, kfClearErrors = 0x0020 };
    static Ref<Formula> Create(uint16_t rw = 0, uint16_t col = 0, uint16_t ixfe = 0);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return kFixedLength + GetformulaLength(); }
    // The flags word is written with fAlwaysCalc set; the held word keeps
    // what was read.
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool HasFlag(uint16_t mask) const { return (m_wFlags & mask) == mask; }
    void SetFlag(uint16_t mask, bool on) { m_wFlags = static_cast<uint16_t>(on ? m_wFlags | mask : m_wFlags & ~mask); }
    uint8_t Getbyte(int index) const { return m_bytes[index - 1]; }
    void Setbyte(int index, uint8_t value) { m_bytes[index - 1] = value; }
    uint16_t GetfExprO() const { return m_fExprO; }
    void SetfExprO(uint16_t value) { m_fExprO = value; }
    uint16_t GetwFlags() const { return m_wFlags; }
    uint32_t Getchn() const { return m_chn; }
    void Setchn(uint32_t value) { m_chn = value; }
    // The cached result: a number unless fExprO is 0xFFFF, then byte1 says
    // 0 string, 1 Boolean, 2 error, 3 empty string (value in byte3).
    bool IsNumberResult() const { return m_fExprO != 0xFFFF; }
    double GetNumberResult() const;
    void ClearCachedResult();
    const char* GetClassName() const override { return "Formula"; }
    void DescribeFields(std::string& out) const override;

private:
    Formula() = default;
    uint8_t m_bytes[6] = {};
    uint16_t m_fExprO = 0;
    uint16_t m_wFlags = 0;
    uint32_t m_chn = 0;
};

class XLS_Array final : public XLSRecord, public XLSFormulaBlock {
public:
    static constexpr uint16_t kRecordNumber = 0x0221;
    static constexpr uint16_t kFixedLength = 12;
    static Ref<XLS_Array> Create() { return adoptRef(new XLS_Array()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return kFixedLength + GetformulaLength(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool HasFlag(uint16_t mask) const { return (m_wFlags & mask) == mask; }
    void SetFlag(uint16_t mask, bool on) { m_wFlags = static_cast<uint16_t>(on ? m_wFlags | mask : m_wFlags & ~mask); }
    uint16_t GetrwFirst() const { return m_rwFirst; }
    uint16_t GetrwLast() const { return m_rwLast; }
    uint8_t GetcolFirst() const { return m_colFirst; }
    uint8_t GetcolLast() const { return m_colLast; }
    uint32_t Getunused() const { return m_unused; }
    // The range a move carried.
    void SetRange(uint16_t rwFirst, uint16_t rwLast, uint8_t colFirst, uint8_t colLast)
    {
        m_rwFirst = rwFirst;
        m_rwLast = rwLast;
        m_colFirst = colFirst;
        m_colLast = colLast;
    }
    const char* GetClassName() const override { return "XLS_Array"; }
    void DescribeFields(std::string& out) const override;

private:
    XLS_Array() = default;
    uint16_t m_rwFirst = 0;
    uint16_t m_rwLast = 0;
    uint8_t m_colFirst = 0;
    uint8_t m_colLast = 0;
    uint16_t m_wFlags = 0;
    uint32_t m_unused = 0;
};

class ShrFmla : public XLSRecord, public XLSFormulaBlock {
public:
    static constexpr uint16_t kRecordNumber = 0x04BC;
    static constexpr uint16_t kOldRecordNumber = 0x00BC;
    static constexpr uint16_t kFixedLength = 8;
    static Ref<ShrFmla> Create() { return adoptRef(new ShrFmla()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return kFixedLength + GetformulaLength(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint16_t GetrwFirst() const { return m_rwFirst; }
    uint16_t GetrwLast() const { return m_rwLast; }
    uint8_t GetcolFirst() const { return m_colFirst; }
    uint8_t GetcolLast() const { return m_colLast; }
    uint8_t Getreserved() const { return m_reserved; }
    uint8_t GetcUse() const { return m_cUse; }
    void SetcUse(uint8_t value) { m_cUse = value; }
    const char* GetClassName() const override { return "ShrFmla"; }
    void DescribeFields(std::string& out) const override;

protected:
    ShrFmla() = default;
    uint16_t m_rwFirst = 0;
    uint16_t m_rwLast = 0;
    uint8_t m_colFirst = 0;
    uint8_t m_colLast = 0;
    uint8_t m_reserved = 0;
    uint8_t m_cUse = 0;
};

class Table_ final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0236;
    enum : uint16_t { kfAlwaysCalc = 0x0001, kfRw = 0x0004, kfTbl2 = 0x0008, kfDeleted1 = 0x0010, kfDeleted2 = 0x0020 };
    static Ref<Table_> Create() { return adoptRef(new Table_()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 16; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool HasFlag(uint16_t mask) const { return (m_wFlags & mask) == mask; }
    void SetFlag(uint16_t mask, bool on) { m_wFlags = static_cast<uint16_t>(on ? m_wFlags | mask : m_wFlags & ~mask); }
    uint16_t GetrwFirst() const { return m_rwFirst; }
    uint16_t GetrwLast() const { return m_rwLast; }
    uint8_t GetcolFirst() const { return m_colFirst; }
    uint8_t GetcolLast() const { return m_colLast; }
    uint16_t GetrwInpRw() const { return m_rwInpRw; }
    int16_t GetcolInpRw() const { return m_colInpRw; }
    uint16_t GetrwInpCol() const { return m_rwInpCol; }
    int16_t GetcolInpCol() const { return m_colInpCol; }
    // The range and input cells a move carried.
    void SetRange(uint16_t rwFirst, uint16_t rwLast, uint8_t colFirst, uint8_t colLast)
    {
        m_rwFirst = rwFirst;
        m_rwLast = rwLast;
        m_colFirst = colFirst;
        m_colLast = colLast;
    }
    void SetInputs(uint16_t rwInpRw, int16_t colInpRw, uint16_t rwInpCol, int16_t colInpCol)
    {
        m_rwInpRw = rwInpRw;
        m_colInpRw = colInpRw;
        m_rwInpCol = rwInpCol;
        m_colInpCol = colInpCol;
    }
    const char* GetClassName() const override { return "Table_"; }
    void DescribeFields(std::string& out) const override;

private:
    Table_() = default;
    uint16_t m_rwFirst = 0;
    uint16_t m_rwLast = 0;
    uint8_t m_colFirst = 0;
    uint8_t m_colLast = 0;
    uint16_t m_wFlags = 0;
    uint16_t m_rwInpRw = 0;
    int16_t m_colInpRw = 0;
    uint16_t m_rwInpCol = 0;
    int16_t m_colInpCol = 0;
};

class XLSPtgStack;
struct XLSPtgRenderContext;

// The base of every formula token. Numbers below 256 are one-byte codes;
// larger ones hold a two-byte code, the first byte in bits 8-15.
class PtgRecord : public Object {
public:
    static Ref<PtgRecord> init(uint32_t ptgNumber);
    uint32_t GetptgRecordNumber() const { return m_ptgRecordNumber; }
    void SetptgRecordNumber(uint32_t number) { m_ptgRecordNumber = number; }
    virtual bool ReadFromStream(BaseBinaryInputStream*) { return true; }
    virtual bool WriteToStream(BaseBinaryOutputStream*) { return true; }
    bool WriteToStreamWithRecordNumber(BaseBinaryOutputStream* stream);
    virtual bool ReadExtraFromStream(BaseBinaryInputStream*) { return true; }
    virtual bool WriteExtraToStream(BaseBinaryOutputStream*) { return true; }
    virtual bool MoveReferences(XLSMoveCellReferences&, uint16_t, uint16_t) { return true; }
    virtual RefPtr<PtgRecord> CreateRefError() const { return nullptr; }
    virtual bool IsElfRecord() const { return false; }
    // Renders the token on the text stack: an operand pushes its text, an
    // operator pops its operands and pushes the whole. false: the token has
    // no text form here (too few operands, an unknown function).
    virtual bool GetAsText(XLSPtgStack&, const XLSPtgRenderContext&, uint16_t, uint16_t) { return false; }
    virtual const char* GetClassName() const { return "PtgRecord"; }
    // " key=value" for each field, for the tokens view.
    virtual void DescribeFields(std::string&) const { }
    // target with its data-type bits (0x60) taken from source.
    static uint8_t CopyDataType(uint8_t target, uint8_t source)
    {
        return static_cast<uint8_t>((target & ~0x60) | (source & 0x60));
    }
    // value + delta wrapped into 0..max, cut to 16 bits.
    static uint16_t OffsetRowCol(int32_t value, int32_t delta, int32_t max);

protected:
    PtgRecord() = default;
    uint32_t m_ptgRecordNumber = 0;
};

} // namespace kelmo
