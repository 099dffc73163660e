#pragma once

// Where a chart series takes its values, categories, name or bubble sizes
// from: the BRAI record of a chart substream. Its formula follows every
// move of the cells it reads; the other fields are kept as read.

#include "Engine/XLS/XLSRecord.h"
#include "Engine/XLS/XLSSubFormula.h"

namespace kelmo {

class BRAI final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x1051;
    static Ref<BRAI> Create() { return adoptRef(new BRAI()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 6 + m_formula->GetLengthWithCCE(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // The formula follows the move; the record always stays.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    uint8_t Getid_() const { return m_id; }
    void Setid_(uint8_t value) { m_id = value; }
    uint8_t Getrt() const { return m_rt; }
    void Setrt(uint8_t value) { m_rt = value; }
    uint16_t Getreserved() const { return m_reserved; }
    void Setreserved(uint16_t value) { m_reserved = value; }
    uint16_t Getifmt() const { return m_ifmt; }
    void Setifmt(uint16_t value) { m_ifmt = value; }
    XLSSubFormula* GetFormula() const { return m_formula.get(); }
    void SetFormula(Ref<XLSSubFormula> formula) { m_formula = std::move(formula); }
    const char* GetClassName() const override { return "BRAI"; }
    void DescribeFields(std::string& out) const override;

private:
    BRAI() : m_formula(XLSSubFormula::Create()) { }
    uint8_t m_id = 0;
    uint8_t m_rt = 0;
    uint16_t m_reserved = 0;
    uint16_t m_ifmt = 0;
    Ref<XLSSubFormula> m_formula;
};

} // namespace kelmo
