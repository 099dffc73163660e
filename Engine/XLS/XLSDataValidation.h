#pragma once

// A worksheet's data validation: one DVal record, then its Dv rules, each
// with its texts, up to two formulas and the ranges it applies to. The
// rules' ranges follow moves of their own sheet; their formulas follow
// every move from the rule's top-left cell. A rule whose ranges all go is
// dropped, and a DVal left without rules with it.

#include "Engine/XLS/XLSStrings.h"
#include "Engine/XLS/XLSSubFormula.h"

#include <vector>

namespace kelmo {

class DVal final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x01B2;
    static Ref<DVal> Create() { return adoptRef(new DVal()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 18; }
    // idvMac is written as the number of rules that follow.
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool IsChildRecordNumber(uint16_t number) const override;
    // The rules move; false once the last of them went.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    uint16_t GetwFlags() const { return m_wFlags; }
    bool HasFlag(uint16_t mask) const { return (m_wFlags & mask) == mask; }
    void SetFlag(uint16_t mask, bool on) { m_wFlags = on ? (m_wFlags | mask) : (m_wFlags & ~mask); }
    uint32_t GetxLeft() const { return m_xLeft; }
    void SetxLeft(uint32_t value) { m_xLeft = value; }
    uint32_t GetyTop() const { return m_yTop; }
    void SetyTop(uint32_t value) { m_yTop = value; }
    int32_t GetidObj() const { return m_idObj; }
    void SetidObj(int32_t value) { m_idObj = value; }
    uint32_t GetidvMac() const { return m_idvMac; }
    void SetidvMac(uint32_t value) { m_idvMac = value; }
    const char* GetClassName() const override { return "DVal"; }
    void DescribeFields(std::string& out) const override;

private:
    DVal() = default;
    uint16_t m_wFlags = 0;
    uint32_t m_xLeft = 0;
    uint32_t m_yTop = 0;
    int32_t m_idObj = 0;
    uint32_t m_idvMac = 0;
};

class Dv final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x01BE;
    static Ref<Dv> Create() { return adoptRef(new Dv()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool GetCellBounds(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const override;
    // Formulas from the top-left cell on every move, ranges on their own
    // sheet; false when no range is left.
    bool MoveReferences(XLSMoveCellReferences& move) override;

    uint32_t GetdwFlags() const { return m_dwFlags; }
    void SetdwFlags(uint32_t value) { m_dwFlags = value; }
    // 0 any value, 1 whole number, 2 decimal, 3 list, 4 date, 5 time, 6
    // text length, 7 custom.
    uint32_t GetValType() const { return m_dwFlags & 0xF; }
    // 0 between, 1 not between, 2 equal, ... 7 less or equal.
    uint32_t GetOperator() const { return (m_dwFlags >> 20) & 0xF; }
    XLUnicodeString* GetpromptTitle() const { return m_pspromptTitle.get(); }
    XLUnicodeString* GeterrorTitle() const { return m_pserrorTitle.get(); }
    XLUnicodeString* Getprompt() const { return m_psprompt.get(); }
    XLUnicodeString* Geterror() const { return m_pserror.get(); }
    void SetpromptTitle(std::u16string_view text) { m_pspromptTitle = MakeString(text); }
    void SeterrorTitle(std::u16string_view text) { m_pserrorTitle = MakeString(text); }
    void Setprompt(std::u16string_view text) { m_psprompt = MakeString(text); }
    void Seterror(std::u16string_view text) { m_pserror = MakeString(text); }
    XLSSubFormula* GetFormula1() const { return m_pFormula1.get(); }
    XLSSubFormula* GetFormula2() const { return m_pFormula2.get(); }
    void SetFormula1(RefPtr<XLSSubFormula> formula) { m_pFormula1 = std::move(formula); }
    void SetFormula2(RefPtr<XLSSubFormula> formula) { m_pFormula2 = std::move(formula); }
    SqRefU* Getsqref() const { return m_sqref.get(); }
    void Setsqref(RefPtr<SqRefU> ranges) { m_sqref = std::move(ranges); }
    void Releasesqref() { m_sqref = nullptr; }
    const char* GetClassName() const override { return "Dv"; }
    void DescribeFields(std::string& out) const override;

private:
    Dv();
    // A text of its own; the empty one is one zero character, as written.
    static Ref<XLUnicodeString> MakeString(std::u16string_view text);
    uint32_t m_dwFlags = 0;
    Ref<XLUnicodeString> m_pspromptTitle;
    Ref<XLUnicodeString> m_pserrorTitle;
    Ref<XLUnicodeString> m_psprompt;
    Ref<XLUnicodeString> m_pserror;
    RefPtr<XLSSubFormula> m_pFormula1;
    RefPtr<XLSSubFormula> m_pFormula2;
    // The ignored words after each formula's cce, written back as read.
    uint16_t m_unused1 = 0;
    uint16_t m_unused2 = 0;
    RefPtr<SqRefU> m_sqref;
    // Bytes some writers leave after the ranges.
    std::vector<uint8_t> m_rest;
};

} // namespace kelmo
