/*
 * Reads, writes, measures and moves the conditional-format records of a sheet. A group record
 * hands its body to a shared CondFmtStructure, claims the rule records that follow it, and answers
 * for its ranges when cells move. Each rule keeps its formulas as optional objects, where null
 * stands for a length of zero, and the helpers at the top keep reading, sizing and writing in
 * agreement on that. On a move the rules go before their group's ranges, because they ask the
 * parent for its top-left cell and need the old one. The length, read and write methods of a
 * record must change together.
 */
#include "Engine/XLS/XLSConditionalFormats.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/XLS/XLSMoveCellReferences.h"

namespace kelmo {

namespace {

// A formula of len token bytes, made only when there are some.
bool ReadFormula(BaseBinaryInputStream* stream, uint16_t length, RefPtr<XLSSubFormula>& formula)
{
    // Dropped first, so reading into a record that was already filled leaves no old formula behind
    // when the new length is 0.
    formula = nullptr;
    if (length == 0)
        return true;
    formula = XLSSubFormula::Create();
    // The tokens carry no count of their own here; the length was read earlier, in the record's
    // fixed fields.
    return formula->ReadFromStreamNoCCE(stream, length, length);
}

uint16_t FormulaLength(const RefPtr<XLSSubFormula>& formula)
{
    // Null gives 0, which ReadFormula turns back into null, so a missing formula survives a write
    // and a read.
    return formula ? static_cast<uint16_t>(formula->GetLengthNoCCE()) : 0;
}

bool WriteFormula(BaseBinaryOutputStream* stream, const RefPtr<XLSSubFormula>& formula)
{
    // A missing formula writes no bytes and counts as success, matching the 0 already written as
    // its length.
    return !formula || formula->WriteToStreamNoCCE(stream);
}

// A rule's formulas move relative to its group's base cell; without a
// group or a base cell they stay as they are.
void MoveRuleFormulas(const XLSRecord& rule, XLSMoveCellReferences& move,
    std::initializer_list<XLSSubFormula*> formulas, XLSStructure* typeStructure = nullptr)
{
    // The rule must already be attached to its group, since the base cell comes from the parent
    // and not from the rule.
    XLSRecord* group = rule.GetParentRecord();
    uint16_t col = 0, row = 0;
    if (!group || !group->GetTopLeftCell(col, row))
        return;
    // Entries may be null: a rule passes its formula slots whether or not they are filled.
    for (XLSSubFormula* formula : formulas)
        if (formula)
            formula->MoveReferences(move, col, row);
    // At most one branch applies. A CFFilter matches none of them, so the structure of a type 5
    // rule is left as it is.
    if (auto* gradient = DynamicCast<CFGradient>(typeStructure))
        gradient->MoveReferences(move, col, row);
    else if (auto* databar = DynamicCast<CFDatabar>(typeStructure))
        databar->MoveReferences(move, col, row);
    else if (auto* icons = DynamicCast<CFMultistate>(typeStructure))
        icons->MoveReferences(move, col, row);
}

bool RangeBounds(const XLSRangeBase& range, uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast)
{
    return range.GetBounds(&colFirst, &rwFirst, &colLast, &rwLast);
}

} // namespace

// ---- The group body ----

bool CondFmtStructure::ReadBody(BaseBinaryInputStream* stream)
{
    m_ccf = stream->ReadUShort();
    // One word packs two fields: bit 0 is the flag and the upper 15 bits are the identifier. A
    // word of 7 reads as flag true and identifier 3.
    const uint16_t word = stream->ReadUShort();
    m_fToughRecalc = word & 1;
    m_nID = static_cast<uint16_t>(word >> 1);
    return m_refBound->ReadFromStream(stream) && m_sqref->ReadFromStream(stream);
}

bool CondFmtStructure::WriteBody(BaseBinaryOutputStream* stream) const
{
    // The reverse of ReadBody: identifier 3 with the flag set gives (3 << 1) | 1 = 7. The
    // identifier has to fit in 15 bits, as the shift pushes bit 15 out of the word.
    const uint16_t word = static_cast<uint16_t>((m_nID << 1) | (m_fToughRecalc ? 1 : 0));
    return XLSWrite::U16(stream, m_ccf) && XLSWrite::U16(stream, word) && m_refBound->WriteToStream(stream)
        && m_sqref->WriteToStream(stream);
}

bool CondFmtStructure::ReadFromStream(BaseBinaryInputStream* stream)
{
    return ReadBody(stream);
}

bool CondFmtStructure::WriteToStream(BaseBinaryOutputStream* stream)
{
    return WriteBody(stream);
}

// Gives two answers: the return value says whether the bounding range survived, rangesLeft whether
// any formatted range did. rangesLeft is meaningful only with a true return; on false it may
// merely hold its starting value.
bool CondFmtStructure::MoveRanges(XLSMoveCellReferences& move, bool& rangesLeft)
{
    rangesLeft = false;
    // A moved block takes the formatted cells it holds along and replaces
    // those it lands on; the bounding range follows what is left.
    if (move.IsMovingCells() && move.Getaction() == XLSMoveCellReferences::kCellsMoved) {
        // The ranges are cut first and the bounding range is then derived from them, so a group
        // left with no cells has no bounds and fails here.
        rangesLeft = m_sqref->MoveCellsWithBlock(move);
        uint16_t cf = 0, rf = 0, cl = 0, rl = 0;
        if (!rangesLeft || !m_sqref->GetBounds(&cf, &rf, &cl, &rl))
            return false;
        // GetBounds hands out columns before rows, while SetRange takes both rows first. If the
        // ranges now span rows 0 to 4 of column 0 and the old bound ended at row 9, the call is
        // SetRange(0, 4, 0, 0).
        if (cf != m_refBound->GetcolFirst() || rf != m_refBound->GetrwFirst() || cl != m_refBound->GetcolLast()
            || rl != m_refBound->GetrwLast())
            m_refBound->SetRange(rf, rl, cf, cl);
        return true;
    }
    // For the other moves the two are shifted separately by the same move; the bound is not
    // recomputed from the ranges. When the bound goes, the ranges are not touched at all.
    if (!m_refBound->MoveReferences(move))
        return false;
    rangesLeft = m_sqref->MoveReferences(move);
    return true;
}

bool CondFmtStructure::MoveReferences(XLSMoveCellReferences& move)
{
    bool rangesLeft = false;
    return MoveRanges(move, rangesLeft);
}

void CondFmtStructure::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "ccf", m_ccf);
    XLSDescribe::Field(out, "fToughRecalc", m_fToughRecalc);
    XLSDescribe::Field(out, "nID", m_nID);
    XLSDescribe::Nested(out, "refBound", m_refBound.get());
    XLSDescribe::Nested(out, "sqref", m_sqref.get());
}

// ---- CondFmt ----

bool CondFmt::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    return m_body->ReadBody(stream);
}

bool CondFmt::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return m_body->WriteBody(stream);
}

bool CondFmt::IsChildRecordNumber(uint16_t number) const
{
    // Counts the rules attached so far against the count read from the body. With a count of 2,
    // the first two CF records see 0 and 1 children and are taken; a third sees 2 and is refused.
    return number == CF::kRecordNumber && CountChildRecords() < m_body->Getccf();
}

bool CondFmt::GetCellBounds(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const
{
    // Answers with the single bounding range, which may cover cells that none of the separate
    // ranges hold.
    return RangeBounds(*m_body->GetrefBound(), colFirst, rwFirst, colLast, rwLast);
}

bool CondFmt::MoveReferences(XLSMoveCellReferences& move)
{
    // The rules move first, from the base cell as it stands before the move.
    MoveChildRecordReferences(move);
    // Cells moving on another sheet can still be named by the rules' formulas, so those were moved
    // above; the group's own ranges lie on this sheet and stay.
    if (!move.GetbThisSheet())
        return true;
    bool rangesLeft = false;
    // Stricter than CondFmtStructure::MoveReferences: a bounding range that survives with no
    // ranges left inside it also answers false.
    return m_body->MoveRanges(move, rangesLeft) && rangesLeft;
}

// ---- CF ----

bool CF::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_ct = stream->ReadByte();
    m_cp = stream->ReadByte();
    // Both lengths stand ahead of the format, while the tokens they measure come after it, so they
    // are held until then.
    const uint16_t length1 = stream->ReadUShort();
    const uint16_t length2 = stream->ReadUShort();
    if (stream->HasReadFailed() || !m_rgbdxf->ReadFromStream(helper, stream, 0))
        return false;
    // The second formula begins where the first one ends, so the order of these reads is fixed.
    return ReadFormula(stream, length1, m_pFormula1) && ReadFormula(stream, length2, m_pFormula2);
}

uint32_t CF::GetDataLength(XLSRecordReadWriteHelper* helper) const
{
    // The 6 is the two type bytes plus two 16-bit lengths. Formulas of 3 and 5 bytes give 14 plus
    // the size of the format.
    return 6 + m_rgbdxf->GetDataLength(helper) + FormulaLength(m_pFormula1) + FormulaLength(m_pFormula2);
}

bool CF::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    // Field order mirrors ReadFromStream: both lengths, then the format, then both token runs.
    return XLSWrite::U8(stream, m_ct) && XLSWrite::U8(stream, m_cp) && XLSWrite::U16(stream, FormulaLength(m_pFormula1))
        && XLSWrite::U16(stream, FormulaLength(m_pFormula2)) && m_rgbdxf->WriteToStream(helper, stream)
        && WriteFormula(stream, m_pFormula1) && WriteFormula(stream, m_pFormula2);
}

bool CF::MoveReferences(XLSMoveCellReferences& move)
{
    MoveRuleFormulas(*this, move, { m_pFormula1.get(), m_pFormula2.get() });
    return true;
}

void CF::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "ct", m_ct);
    XLSDescribe::Field(out, "cp", m_cp);
    // The lengths are worked out from the formulas at the time of the call; the record stores no
    // copy of them.
    XLSDescribe::Field(out, "cce1", FormulaLength(m_pFormula1));
    XLSDescribe::Field(out, "cce2", FormulaLength(m_pFormula2));
    XLSDescribe::Nested(out, "rgbdxf", m_rgbdxf.get());
}

// ---- CondFmt12 ----

bool CondFmt12::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    return m_frtRefHeaderU->ReadFromStream(stream) && m_mainCF->ReadBody(stream);
}

bool CondFmt12::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return m_frtRefHeaderU->WriteToStream(stream) && m_mainCF->WriteBody(stream);
}

bool CondFmt12::IsChildRecordNumber(uint16_t number) const
{
    // As in CondFmt, the body's rule count is the limit, but only CF12 records are accepted.
    return number == CF12::kRecordNumber && CountChildRecords() < m_mainCF->Getccf();
}

bool CondFmt12::GetCellBounds(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const
{
    // Taken from the body's bounding range and not from the copy in the header, which
    // MoveReferences has to keep in step.
    return RangeBounds(*m_mainCF->GetrefBound(), colFirst, rwFirst, colLast, rwLast);
}

bool CondFmt12::MoveReferences(XLSMoveCellReferences& move)
{
    // The rules need the base cell from before the move, so they go ahead of the header and the
    // body.
    MoveChildRecordReferences(move);
    if (!move.GetbThisSheet())
        return true;
    if (move.IsMovingCells() && move.Getaction() == XLSMoveCellReferences::kCellsMoved) {
        // The header names the bounding range, cut with the group's ranges.
        if (!m_mainCF->MoveReferences(move))
            return false;
        // Read only after the body has moved, since MoveRanges updates this range in place. The
        // header is given the result instead of being moved by itself, so the two ranges stay
        // equal.
        const Ref8U& bound = *m_mainCF->GetrefBound();
        m_frtRefHeaderU->Getref8()->SetRange(
            bound.GetrwFirst(), bound.GetrwLast(), bound.GetcolFirst(), bound.GetcolLast());
        return true;
    }
    // Either range going answers false, and when the header's goes the body is not moved.
    return m_frtRefHeaderU->MoveReferences(move) && m_mainCF->MoveReferences(move);
}

void CondFmt12::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "frtRefHeaderU", m_frtRefHeaderU.get());
    XLSDescribe::Nested(out, "mainCF", m_mainCF.get());
}

// ---- CF12 ----

XLSStructure* CF12::TypeStructure() const
{
    // The choice rests on the type byte alone, not on which pointer is filled. The result is null
    // for types without a structure, and also when Setct picks a type whose structure was not
    // read, so callers test for null.
    switch (m_ct) {
    case 3:
        return m_rgbCTGradient.get();
    case 4:
        return m_rgbCTDatabar.get();
    case 5:
        return m_rgbCTFilter.get();
    case 6:
        return m_rgbCTMultistate.get();
    default:
        return nullptr;
    }
}

bool CF12::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // The switch at the end creates at most one of these; clearing all four keeps a structure from
    // an earlier read from lingering under another type.
    m_rgbCTGradient = nullptr;
    m_rgbCTDatabar = nullptr;
    m_rgbCTFilter = nullptr;
    m_rgbCTMultistate = nullptr;
    if (!m_frtRefHeader->ReadFromStream(stream))
        return false;
    m_ct = stream->ReadByte();
    m_cp = stream->ReadByte();
    const uint16_t length1 = stream->ReadUShort();
    const uint16_t length2 = stream->ReadUShort();
    if (stream->HasReadFailed() || !m_dxf->ReadFromStream(helper, stream, 0)
        || !ReadFormula(stream, length1, m_pFormula1) || !ReadFormula(stream, length2, m_pFormula2))
        return false;
    // Unlike the two formulas above, this one carries its own length in front of its tokens, and
    // the object is made even when that length is 0.
    m_pFmlaActive = XLSSubFormula::Create();
    if (!m_pFmlaActive->ReadFromStreamWithCCE(stream))
        return false;
    m_flags = stream->ReadByte();
    m_ipriority = stream->ReadUShort();
    m_icfTemplate = stream->ReadUShort();
    m_cbTemplateParm = stream->ReadByte();
    // All four parameters are read whatever m_cbTemplateParm says; the byte is only kept and
    // written back.
    for (uint32_t& parameter : m_ulRgbTemplateParms)
        parameter = stream->ReadUInt();
    // Types without a structure return true below with no further read, so a body cut short in the
    // fixed fields has to be caught here.
    if (stream->HasReadFailed())
        return false;
    switch (m_ct) {
    case 3:
        m_rgbCTGradient = CFGradient::Create();
        return m_rgbCTGradient->ReadFromStream(stream);
    case 4:
        m_rgbCTDatabar = CFDatabar::Create();
        return m_rgbCTDatabar->ReadFromStream(stream);
    case 5:
        m_rgbCTFilter = CFFilter::Create();
        return m_rgbCTFilter->ReadFromStream(stream);
    case 6:
        m_rgbCTMultistate = CFMultistate::Create();
        return m_rgbCTMultistate->ReadFromStream(stream);
    default:
        return true;
    }
}

uint32_t CF12::GetDataLength(XLSRecordReadWriteHelper* helper) const
{
    // A missing activation formula still takes 2 bytes, the zero length that WriteToStream puts in
    // its place.
    const uint32_t active = m_pFmlaActive ? m_pFmlaActive->GetLengthWithCCE() : 2;
    const XLSStructure* structure = TypeStructure();
    // The 12 is the header, the 6 the type bytes and formula lengths, and the 22 the trailing
    // fields: 1 + 2 + 2 + 1 + 4 * 4. A rule with no formulas and no type structure comes to 12 + 6
    // + 2 + 22 = 42 plus its format.
    return 12 + m_dxf->GetDataLength(helper) + 6 + FormulaLength(m_pFormula1) + FormulaLength(m_pFormula2) + active + 22
        + (structure ? structure->GetDataLength() : 0);
}

bool CF12::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    if (!m_frtRefHeader->WriteToStream(stream) || !XLSWrite::U8(stream, m_ct) || !XLSWrite::U8(stream, m_cp)
        || !XLSWrite::U16(stream, FormulaLength(m_pFormula1)) || !XLSWrite::U16(stream, FormulaLength(m_pFormula2))
        || !m_dxf->WriteToStream(helper, stream) || !WriteFormula(stream, m_pFormula1)
        || !WriteFormula(stream, m_pFormula2))
        return false;
    // The length field is written even without a formula, because the reader expects it. A null
    // formula therefore reads back as an empty object, not as null.
    if (m_pFmlaActive ? !m_pFmlaActive->WriteToStreamWithCCE(stream) : !XLSWrite::U16(stream, 0))
        return false;
    if (!XLSWrite::U8(stream, m_flags) || !XLSWrite::U16(stream, m_ipriority) || !XLSWrite::U16(stream, m_icfTemplate)
        || !XLSWrite::U8(stream, m_cbTemplateParm))
        return false;
    for (uint32_t parameter : m_ulRgbTemplateParms)
        if (!XLSWrite::U32(stream, parameter))
            return false;
    // The structure is the last part of the body, and the type byte written earlier tells the
    // reader which kind to expect.
    XLSStructure* structure = TypeStructure();
    return !structure || structure->WriteToStream(stream);
}

bool CF12::MoveReferences(XLSMoveCellReferences& move)
{
    // The activation formula and the type's structure move from the same base cell as the two rule
    // formulas. The answer is true in every case; whether the rules go is left to the group.
    MoveRuleFormulas(*this, move, { m_pFormula1.get(), m_pFormula2.get(), m_pFmlaActive.get() }, TypeStructure());
    return true;
}

void CF12::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "frtRefHeader", m_frtRefHeader.get());
    XLSDescribe::Field(out, "ct", m_ct);
    XLSDescribe::Field(out, "cp", m_cp);
    XLSDescribe::Field(out, "cce1", FormulaLength(m_pFormula1));
    XLSDescribe::Field(out, "cce2", FormulaLength(m_pFormula2));
    XLSDescribe::Nested(out, "dxf", m_dxf.get());
    XLSDescribe::Hex(out, "flags", m_flags);
    XLSDescribe::Field(out, "ipriority", m_ipriority);
    XLSDescribe::Field(out, "icfTemplate", m_icfTemplate);
    XLSDescribe::Nested(out, "rgbCT", TypeStructure());
}

// ---- CFEx ----

bool CFEx::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    // Cleared up front, since a body that ends after the identifier returns early and would
    // otherwise keep the content of an earlier read.
    m_rgbContent.clear();
    if (!m_frtRefHeaderU->ReadFromStream(stream))
        return false;
    // A 32-bit field reduced to a flag: any non-zero value is true and is written back as 1, so a
    // 2 does not come back as 2.
    m_fIsCF12 = stream->ReadUInt() != 0;
    m_nID = stream->ReadUShort();
    // Checked before the remaining bytes are counted, so that a failed read is not taken for a
    // record with no content.
    if (stream->HasReadFailed())
        return false;
    // The stream's view ends with the body.
    const uint32_t rest = stream->GetBytesRemaining();
    if (rest == 0)
        return true;
    m_rgbContent.resize(rest);
    return stream->ReadDataEx(m_rgbContent.data(), 0, rest, false);
}

bool CFEx::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    // The raw content goes out exactly as it was read, so the record keeps its length unless the
    // content itself changes.
    return m_frtRefHeaderU->WriteToStream(stream) && XLSWrite::U32(stream, m_fIsCF12 ? 1 : 0)
        && XLSWrite::U16(stream, m_nID)
        && XLSWrite::Bytes(stream, m_rgbContent.data(), static_cast<uint32_t>(m_rgbContent.size()));
}

bool CFEx::GetCellBounds(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const
{
    // The record has no range list of its own, so the header's range stands for its cells.
    return RangeBounds(*m_frtRefHeaderU->Getref8(), colFirst, rwFirst, colLast, rwLast);
}

bool CFEx::MoveReferences(XLSMoveCellReferences& move)
{
    // The owned CF12 rules ask this record for their base cell, so they move while the header
    // still holds the old range. The raw content is not moved.
    MoveChildRecordReferences(move);
    return !move.GetbThisSheet() || m_frtRefHeaderU->MoveReferences(move);
}

void CFEx::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "frtRefHeaderU", m_frtRefHeaderU.get());
    XLSDescribe::Field(out, "fIsCF12", m_fIsCF12);
    XLSDescribe::Field(out, "nID", m_nID);
    // Only the size of the raw content is shown, not its bytes.
    XLSDescribe::Field(out, "rgbContent.length", m_rgbContent.size());
}

} // namespace kelmo
