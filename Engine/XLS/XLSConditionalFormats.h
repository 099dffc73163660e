#pragma once

// Conditional formatting of a sheet: a CondFmt (or CondFmt12) group names
// the ranges and owns the CF (CF12) rules that follow it; a CFEx extends an
// older rule and owns the CF12 records after it. Ranges and rule formulas
// move with the cells (a moved block cuts the ranges and carries the part
// it holds); a group whose bounding range goes is dropped.

#include "Engine/XLS/XLSCFRuleStructures.h"
#include "Engine/XLS/XLSDifferentialFormats.h"
#include "Engine/XLS/XLSFrtHeaders.h"
#include "Engine/XLS/XLSSubFormula.h"

namespace kelmo {

// The group body CondFmt and CondFmt12 share: rule count, recalculation
// flag and identifier, the bounding range (its top-left cell is the rules'
// base cell) and the ranges.
class CondFmtStructure final : public XLSStructure {
public:
    static Ref<CondFmtStructure> Create() { return adoptRef(new CondFmtStructure()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 4 + 8 + m_sqref->GetDataLength(); }
    // The bounding range's answer alone: ranges may all go while it stays.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    uint16_t Getccf() const { return m_ccf; }
    void Setccf(uint16_t value) { m_ccf = value; }
    bool GetfToughRecalc() const { return m_fToughRecalc; }
    void SetfToughRecalc(bool on) { m_fToughRecalc = on; }
    uint16_t GetnID() const { return m_nID; }
    void SetnID(uint16_t value) { m_nID = value; }
    Ref8U* GetrefBound() const { return m_refBound.get(); }
    void SetrefBound(Ref<Ref8U> range) { m_refBound = std::move(range); }
    SqRefU* Getsqref() const { return m_sqref.get(); }
    void Setsqref(Ref<SqRefU> ranges) { m_sqref = std::move(ranges); }
    const char* GetClassName() const override { return "CondFmtStructure"; }
    void DescribeFields(std::string& out) const override;

    // The group body of both records; a false move answer means the
    // bounding range went.
    bool ReadBody(BaseBinaryInputStream* stream);
    bool WriteBody(BaseBinaryOutputStream* stream) const;
    bool MoveRanges(XLSMoveCellReferences& move, bool& rangesLeft);

private:
    CondFmtStructure() : m_refBound(Ref8U::Create()), m_sqref(SqRefU::Create()) { }
    uint16_t m_ccf = 0;
    bool m_fToughRecalc = false;
    uint16_t m_nID = 0;
    Ref<Ref8U> m_refBound;
    Ref<SqRefU> m_sqref;
};

class CondFmt final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x01B0;
    static Ref<CondFmt> Create() { return adoptRef(new CondFmt()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return m_body->GetDataLength(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // The CF rules that follow, up to the rule count.
    bool IsChildRecordNumber(uint16_t number) const override;
    bool GetCellBounds(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const override;
    bool MoveReferences(XLSMoveCellReferences& move) override;
    CondFmtStructure& GetBody() const { return *m_body; }
    const char* GetClassName() const override { return "CondFmt"; }
    void DescribeFields(std::string& out) const override { m_body->DescribeFields(out); }

private:
    CondFmt() : m_body(CondFmtStructure::Create()) { }
    Ref<CondFmtStructure> m_body;
};

// A rule: a comparison of the cell's value (type 1) or a formula (type 2),
// the format it applies and up to two formulas.
class CF final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x01B1;
    static Ref<CF> Create() { return adoptRef(new CF()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    uint32_t GetDataLength() const override { return GetDataLength(nullptr); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // The formulas, relative to the group's base cell; the rule stays.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    uint8_t Getct() const { return m_ct; }
    void Setct(uint8_t value) { m_ct = value; }
    uint8_t Getcp() const { return m_cp; }
    void Setcp(uint8_t value) { m_cp = value; }
    DXFN* Getrgbdxf() const { return m_rgbdxf.get(); }
    void Setrgbdxf(Ref<DXFN> dxfn) { m_rgbdxf = std::move(dxfn); }
    const XLSSubFormula* GetFormula1() const { return m_pFormula1.get(); }
    const XLSSubFormula* GetFormula2() const { return m_pFormula2.get(); }
    const char* GetClassName() const override { return "CF"; }
    void DescribeFields(std::string& out) const override;

private:
    CF() : m_rgbdxf(DXFN::Create()) { }
    uint8_t m_ct = 0;
    uint8_t m_cp = 0;
    Ref<DXFN> m_rgbdxf;
    RefPtr<XLSSubFormula> m_pFormula1;
    RefPtr<XLSSubFormula> m_pFormula2;
};

class CondFmt12 final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0879;
    static Ref<CondFmt12> Create() { return adoptRef(new CondFmt12()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 12 + m_mainCF->GetDataLength(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool IsChildRecordNumber(uint16_t number) const override;
    bool GetCellBounds(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const override;
    bool MoveReferences(XLSMoveCellReferences& move) override;
    FrtRefHeaderU* GetfrtRefHeaderU() const { return m_frtRefHeaderU.get(); }
    CondFmtStructure* GetmainCF() const { return m_mainCF.get(); }
    const char* GetClassName() const override { return "CondFmt12"; }
    void DescribeFields(std::string& out) const override;

private:
    CondFmt12() : m_frtRefHeaderU(FrtRefHeaderU::Create()), m_mainCF(CondFmtStructure::Create()) { }
    Ref<FrtRefHeaderU> m_frtRefHeaderU;
    Ref<CondFmtStructure> m_mainCF;
};

// A later rule: as CF with a DXFN12, an activation formula, flags,
// priority, template and, for types 3-6, a colour scale, data bar, filter
// or icon set.
class CF12 final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x087A;
    static Ref<CF12> Create() { return adoptRef(new CF12()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    uint32_t GetDataLength() const override { return GetDataLength(nullptr); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool MoveReferences(XLSMoveCellReferences& move) override;
    FrtRefHeader* GetfrtRefHeader() const { return m_frtRefHeader.get(); }
    uint8_t Getct() const { return m_ct; }
    void Setct(uint8_t value) { m_ct = value; }
    uint8_t Getcp() const { return m_cp; }
    void Setcp(uint8_t value) { m_cp = value; }
    DXFN12* Getdxf() const { return m_dxf.get(); }
    uint16_t Getipriority() const { return m_ipriority; }
    void Setipriority(uint16_t value) { m_ipriority = value; }
    uint16_t GeticfTemplate() const { return m_icfTemplate; }
    void SeticfTemplate(uint16_t value) { m_icfTemplate = value; }
    uint8_t GetcbTemplateParm() const { return m_cbTemplateParm; }
    uint8_t Getflags() const { return m_flags; }
    CFGradient* GetrgbCTGradient() const { return m_rgbCTGradient.get(); }
    CFDatabar* GetrgbCTDatabar() const { return m_rgbCTDatabar.get(); }
    CFFilter* GetrgbCTFilter() const { return m_rgbCTFilter.get(); }
    CFMultistate* GetrgbCTMultistate() const { return m_rgbCTMultistate.get(); }
    const char* GetClassName() const override { return "CF12"; }
    void DescribeFields(std::string& out) const override;

private:
    CF12() : m_frtRefHeader(FrtRefHeader::Create()), m_dxf(DXFN12::Create()) { }
    XLSStructure* TypeStructure() const;
    Ref<FrtRefHeader> m_frtRefHeader;
    uint8_t m_ct = 0;
    uint8_t m_cp = 0;
    Ref<DXFN12> m_dxf;
    uint16_t m_ipriority = 0;
    uint16_t m_icfTemplate = 0;
    uint8_t m_cbTemplateParm = 0;
    RefPtr<CFGradient> m_rgbCTGradient;
    RefPtr<CFDatabar> m_rgbCTDatabar;
    RefPtr<CFFilter> m_rgbCTFilter;
    RefPtr<CFMultistate> m_rgbCTMultistate;
    RefPtr<XLSSubFormula> m_pFormula1;
    RefPtr<XLSSubFormula> m_pFormula2;
    RefPtr<XLSSubFormula> m_pFmlaActive;
    uint8_t m_flags = 0;
    uint32_t m_ulRgbTemplateParms[4] = {};
};

// Extends the rule of the CondFmt with its identifier; owns the CF12
// records after it. Its content past the identifier stays raw.
class CFEx final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x087B;
    static Ref<CFEx> Create() { return adoptRef(new CFEx()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 12 + 6 + static_cast<uint32_t>(m_rgbContent.size()); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool IsChildRecordNumber(uint16_t number) const override { return number == CF12::kRecordNumber; }
    bool GetCellBounds(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const override;
    bool MoveReferences(XLSMoveCellReferences& move) override;
    FrtRefHeaderU* GetfrtRefHeaderU() const { return m_frtRefHeaderU.get(); }
    bool GetfIsCF12() const { return m_fIsCF12; }
    void SetfIsCF12(bool on) { m_fIsCF12 = on; }
    uint16_t GetnID() const { return m_nID; }
    void SetnID(uint16_t value) { m_nID = value; }
    const std::vector<uint8_t>& GetrgbContent() const { return m_rgbContent; }
    const char* GetClassName() const override { return "CFEx"; }
    void DescribeFields(std::string& out) const override;

private:
    CFEx() : m_frtRefHeaderU(FrtRefHeaderU::Create()) { }
    Ref<FrtRefHeaderU> m_frtRefHeaderU;
    bool m_fIsCF12 = false;
    uint16_t m_nID = 0;
    std::vector<uint8_t> m_rgbContent;
};

} // namespace kelmo
