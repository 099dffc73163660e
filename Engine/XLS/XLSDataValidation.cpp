/*
 * Reads, writes and moves a sheet's validation rules. DVal carries the sheet-wide settings and the
 * rule count, while its Dv children hold the rules themselves. In a Dv the order is fixed: flags,
 * four texts, two formulas, ranges, then any surplus bytes, and reading, measuring and writing all
 * have to follow it. On a move the result travels upwards: a Dv answers false when no range is
 * left, and DVal answers false when its last rule has gone.
 */
#include "Engine/XLS/XLSDataValidation.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSMoveCellReferences.h"

namespace kelmo {

namespace {

// cce, the ignored word, then cce token bytes; a cce of 0 makes none.
bool ReadDvFormula(BaseBinaryInputStream* stream, RefPtr<XLSSubFormula>& formula, uint16_t& unused)
{
    // Cleared first, so that reading into a used record does not keep the earlier formula when cce
    // is 0.
    formula = nullptr;
    const uint16_t cce = stream->ReadUShort();
    unused = stream->ReadUShort();
    if (cce == 0)
        return true;
    formula = XLSSubFormula::Create();
    return formula->ReadFromStreamNoCCE(stream, cce, cce);
}

uint16_t DvFormulaLength(const RefPtr<XLSSubFormula>& formula)
{
    return formula ? static_cast<uint16_t>(formula->GetLengthNoCCE()) : 0;
}

bool WriteDvFormula(BaseBinaryOutputStream* stream, const RefPtr<XLSSubFormula>& formula, uint16_t unused)
{
    // Both words go out even without a formula; they are the 4 that Dv::GetDataLength adds per
    // formula.
    return XLSWrite::U16(stream, DvFormulaLength(formula)) && XLSWrite::U16(stream, unused)
        && (!formula || formula->WriteToStreamNoCCE(stream));
}

} // namespace

// ---- DVal ----

bool DVal::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_wFlags = stream->ReadUShort();
    m_xLeft = stream->ReadUInt();
    m_yTop = stream->ReadUInt();
    m_idObj = stream->ReadInt();
    m_idvMac = stream->ReadUInt();
    return !stream->HasReadFailed();
}

bool DVal::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    // The stored count is replaced by the real one, so a value given to SetidvMac does not survive
    // a write.
    m_idvMac = CountChildRecords();
    return XLSWrite::U16(stream, m_wFlags) && XLSWrite::U32(stream, m_xLeft) && XLSWrite::U32(stream, m_yTop)
        && XLSWrite::U32(stream, static_cast<uint32_t>(m_idObj)) && XLSWrite::U32(stream, m_idvMac);
}

bool DVal::IsChildRecordNumber(uint16_t number) const
{
    return number == Dv::kRecordNumber;
}

bool DVal::MoveReferences(XLSMoveCellReferences& move)
{
    // Taken before the move, since afterwards a DVal that lost its rules looks the same as one
    // that had none. Two rules both dropped give false; none to begin with gives true.
    const uint32_t before = CountChildRecords();
    MoveChildRecordReferences(move);
    // A DVal read without rules loses nothing to a move and stays.
    return before == 0 || CountChildRecords() > 0;
}

void DVal::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "wFlags", m_wFlags);
    XLSDescribe::Field(out, "xLeft", m_xLeft);
    XLSDescribe::Field(out, "yTop", m_yTop);
    XLSDescribe::Signed(out, "idObj", m_idObj);
    XLSDescribe::Field(out, "idvMac", m_idvMac);
}

// ---- Dv ----

Dv::Dv()
    : m_pspromptTitle(MakeString(u"")),
      m_pserrorTitle(MakeString(u"")),
      m_psprompt(MakeString(u"")),
      m_pserror(MakeString(u"")),
      m_sqref(SqRefU::Create())
{
}

Ref<XLUnicodeString> Dv::MakeString(std::u16string_view text)
{
    Ref<XLUnicodeString> string = XLUnicodeString::Create();
    if (text.empty())
        string->SetString(std::u16string(1, u'\0'), true);
    else
        string->SetString(text, true);
    return string;
}

bool Dv::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // Bytes kept from an earlier read would otherwise be written after the new ranges.
    m_rest.clear();
    m_dwFlags = stream->ReadUInt();
    // Without a helper the BIFF8 form is assumed.
    const bool older = helper && !helper->IsBiff8();
    for (XLUnicodeString* string : { m_pspromptTitle.get(), m_pserrorTitle.get(), m_psprompt.get(), m_pserror.get() }) {
        // The string gets no helper of its own, so the form has to be set before it parses itself.
        string->SetOlderForm(older);
        if (!string->ReadFromStream(stream))
            return false;
    }
    if (!ReadDvFormula(stream, m_pFormula1, m_unused1) || !ReadDvFormula(stream, m_pFormula2, m_unused2))
        return false;
    // Setsqref or Releasesqref may have left the record without a range list.
    if (!m_sqref)
        m_sqref = SqRefU::Create();
    if (!m_sqref->ReadFromStream(stream))
        return false;
    // The length argument is ignored, so the stream has to end where the record does: whatever
    // remains is taken as surplus.
    const uint32_t left = stream->GetBytesRemaining();
    if (left > 0) {
        m_rest.resize(left);
        if (!stream->ReadDataEx(m_rest.data(), 0, left, false))
            return false;
    }
    return true;
}

uint32_t Dv::GetDataLength() const
{
    // The leading 4 is dwFlags, and each later 4 is a formula's cce and ignored word. A missing
    // range list still counts 2 bytes, for the zero that WriteToStream puts in its place.
    return 4 + m_pspromptTitle->GetDataLength() + m_pserrorTitle->GetDataLength() + m_psprompt->GetDataLength()
        + m_pserror->GetDataLength() + 4 + DvFormulaLength(m_pFormula1) + 4 + DvFormulaLength(m_pFormula2)
        + (m_sqref ? m_sqref->GetDataLength() : 2) + static_cast<uint32_t>(m_rest.size());
}

bool Dv::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    const bool older = helper && !helper->IsBiff8();
    if (!XLSWrite::U32(stream, m_dwFlags))
        return false;
    for (XLUnicodeString* string : { m_pspromptTitle.get(), m_pserrorTitle.get(), m_psprompt.get(), m_pserror.get() }) {
        string->SetOlderForm(older);
        if (!string->WriteToStream(stream))
            return false;
    }
    if (!WriteDvFormula(stream, m_pFormula1, m_unused1) || !WriteDvFormula(stream, m_pFormula2, m_unused2))
        return false;
    if (!(m_sqref ? m_sqref->WriteToStream(stream) : XLSWrite::U16(stream, 0)))
        return false;
    return XLSWrite::Bytes(stream, m_rest.data(), static_cast<uint32_t>(m_rest.size()));
}

bool Dv::GetCellBounds(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const
{
    // With no ranges the short circuit returns false and leaves the four outputs untouched.
    return m_sqref && m_sqref->Getcref() > 0 && m_sqref->GetBounds(&colFirst, &rwFirst, &colLast, &rwLast);
}

bool Dv::MoveReferences(XLSMoveCellReferences& move)
{
    // The formulas move from the top-left cell as it stands before the move.
    uint16_t col = 0, row = 0;
    // A rule without a top-left cell has no base for relative references, so its formulas stay as
    // they are.
    if (GetTopLeftCell(col, row))
        for (XLSSubFormula* formula : { m_pFormula1.get(), m_pFormula2.get() })
            if (formula)
                formula->MoveReferences(move, col, row);
    // The move concerns another sheet, so the ranges stay put and the rule is kept.
    if (!move.GetbThisSheet())
        return true;
    // A moved block takes the rule of its cells along and its cells replace
    // those it lands on, rule and all.
    if (move.IsMovingCells() && move.Getaction() == XLSMoveCellReferences::kCellsMoved)
        return m_sqref && m_sqref->MoveCellsWithBlock(move);
    return m_sqref && m_sqref->MoveReferences(move);
}

void Dv::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "dwFlags", m_dwFlags);
    XLSDescribe::Field(out, "valType", GetValType());
    XLSDescribe::Field(out, "typOperator", GetOperator());
    XLSDescribe::Text(out, "promptTitle", m_pspromptTitle->GetString());
    XLSDescribe::Text(out, "errorTitle", m_pserrorTitle->GetString());
    XLSDescribe::Text(out, "prompt", m_psprompt->GetString());
    XLSDescribe::Text(out, "error", m_pserror->GetString());
    XLSDescribe::Field(out, "cce1", DvFormulaLength(m_pFormula1));
    XLSDescribe::Field(out, "cce2", DvFormulaLength(m_pFormula2));
    if (m_sqref)
        XLSDescribe::Nested(out, "sqref", m_sqref.get());
    if (!m_rest.empty())
        XLSDescribe::Field(out, "rest.length", m_rest.size());
}

} // namespace kelmo
