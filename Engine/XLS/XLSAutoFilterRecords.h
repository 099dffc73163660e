#pragma once

// Filter and sort conditions, kept to be written back: one column's filter
// (AutoFilter) with its two comparison operands (AFDOper), and one sort
// condition (SortCond12). The system neither applies nor edits them; a
// filter read inside a table column is written back from these objects.

#include "Engine/XLS/XLSCFRuleStructures.h"
#include "Engine/XLS/XLSCellReferences.h"
#include "Engine/XLS/XLSNameRecords.h"

namespace kelmo {

// Ten bytes: the operand type, the comparison, and 8 value bytes kept as
// two words. A string operand holds its character count in the low byte
// of the second word; its characters follow the record's fixed part.
class AFDOper final : public XLSStructure {
public:
    static constexpr uint8_t kString = 0x06;
    static Ref<AFDOper> Create() { return adoptRef(new AFDOper()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 10; }
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    uint8_t Getvt() const { return m_vt; }
    void Setvt(uint8_t value) { m_vt = value; }
    uint8_t GetgrbitSign() const { return m_grbitSign; }
    void SetgrbitSign(uint8_t value) { m_grbitSign = value; }
    uint32_t GetvtValue1() const { return m_vtValue1; }
    void SetvtValue1(uint32_t value) { m_vtValue1 = value; }
    uint32_t GetvtValue2() const { return m_vtValue2; }
    void SetvtValue2(uint32_t value) { m_vtValue2 = value; }
    // The string's character count; 0 for any other type.
    uint8_t GetVtValueCCH() const { return m_vt == kString ? static_cast<uint8_t>(m_vtValue2 & 0xFF) : 0; }
    const char* GetClassName() const override { return "AFDOper"; }
    void DescribeFields(std::string& out) const override;

private:
    AFDOper() = default;
    uint8_t m_vt = 0;
    uint8_t m_grbitSign = 0;
    uint32_t m_vtValue1 = 0;
    uint32_t m_vtValue2 = 0;
};

// The strings are written as held, after the two operands, without a
// count: the operands' counts are not updated from them.
class AutoFilter final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x009E;
    static Ref<AutoFilter> Create() { return adoptRef(new AutoFilter()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    RefPtr<XLSRecord> CreateObject() const override { return Create(); }
    void Copy(const XLSRecord& source) override;
    uint16_t GetiEntry() const { return m_iEntry; }
    void SetiEntry(uint16_t value) { m_iEntry = value; }
    uint16_t GetwTopN() const { return m_wTopN; }
    void SetwTopN(uint16_t value) { m_wTopN = value; }
    AFDOper* Getdoper1() const { return m_doper1.get(); }
    AFDOper* Getdoper2() const { return m_doper2.get(); }
    void Setdoper1(Ref<AFDOper> doper) { m_doper1 = std::move(doper); }
    void Setdoper2(Ref<AFDOper> doper) { m_doper2 = std::move(doper); }
    std::u16string Getstr1() const { return m_str1.GetString(); }
    std::u16string Getstr2() const { return m_str2.GetString(); }
    void Setstr1(std::u16string_view text) { m_str1.SetString(text, true); }
    void Setstr2(std::u16string_view text) { m_str2.SetString(text, true); }
    const char* GetClassName() const override { return "AutoFilter"; }
    void DescribeFields(std::string& out) const override;

private:
    AutoFilter() : m_doper1(AFDOper::Create()), m_doper2(AFDOper::Create()) { }
    uint16_t m_iEntry = 0;
    uint16_t m_wTopN = 0;
    Ref<AFDOper> m_doper1;
    Ref<AFDOper> m_doper2;
    XLUnicodeStringNoCch m_str1;
    XLUnicodeStringNoCch m_str2;
};

// The flags word is kept whole: fSortDes (bit 0) and sortOn (bits 11-14)
// are read from it and set into it. A value, cell or font colour is
// compared through a CondDataValue, an icon (sortOn above 2) through a
// CFFlag; a custom list follows only for values.
class SortCond12 final : public XLSRecord {
public:
    static Ref<SortCond12> Create() { return adoptRef(new SortCond12()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint16_t GetusFlags() const { return m_usFlags; }
    bool GetfSortDes() const { return m_usFlags & 1; }
    void SetfSortDes(bool on) { m_usFlags = static_cast<uint16_t>(on ? (m_usFlags | 1) : (m_usFlags & ~1u)); }
    uint16_t GetsortOn() const { return m_usFlags >> 11 & 0xF; }
    void SetsortOn(uint16_t value)
    {
        m_usFlags = static_cast<uint16_t>((m_usFlags & ~(0xFu << 11)) | (value & 0xFu) << 11);
    }
    RFX* Getrfx() const { return m_rfx.get(); }
    void Setrfx(Ref<RFX> rfx) { m_rfx = std::move(rfx); }
    CondDataValue* GetcondDataValue() const { return m_condDataValue.get(); }
    void SetcondDataValue(RefPtr<CondDataValue> value) { m_condDataValue = std::move(value); }
    void ReleasecondDataValue() { m_condDataValue = nullptr; }
    CFFlag* GetcfFlag() const { return m_cfFlag.get(); }
    void SetcfFlag(RefPtr<CFFlag> flag) { m_cfFlag = std::move(flag); }
    void ReleasecfFlag() { m_cfFlag = nullptr; }
    int32_t GetcchSt() const { return m_cchSt; }
    void SetcchSt(int32_t value) { m_cchSt = value; }
    std::u16string GetstSslist() const { return m_stSslist.GetString(); }
    void SetstSslist(std::u16string_view text) { m_stSslist.SetString(text, true); }
    const char* GetClassName() const override { return "SortCond12"; }
    void DescribeFields(std::string& out) const override;

private:
    SortCond12() : m_rfx(RFX::Create()) { }
    bool HasList() const { return GetsortOn() == 0 && m_cchSt >= 1; }
    uint16_t m_usFlags = 0;
    Ref<RFX> m_rfx;
    RefPtr<CondDataValue> m_condDataValue;
    RefPtr<CFFlag> m_cfFlag;
    int32_t m_cchSt = 0;
    XLUnicodeStringNoCch m_stSslist;
};

} // namespace kelmo
