/*
 * Copies, compares and edits cell formats. An edit starts in MutableCellFormat, which takes its
 * own copy of the source's number component, swaps it for an editable one on first write, and ends
 * in GetCellFormat, which builds and caches the immutable result. At most one of the two component
 * pointers is set at a time.
 */
#include "Engine/Spreadsheet/CellFormat.h"

namespace kelmo {

namespace {

bool CellFormatNumbersMatch(const CellNumberFormat* a, const CellNumberFormat* b)
{
    // Two absent components match; an absent one never matches a present one, even one with
    // General defaults.
    if (!a || !b)
        return a == b;
    return a->Match(b);
}

} // namespace

Ref<CellFormat> CellFormat::Create(const CellFormat& source)
{
    Ref<CellFormat> copy = Create();
    if (source.m_pNumberFormat)
        copy->m_pNumberFormat = CellNumberFormat::Create(*source.m_pNumberFormat);
    copy->m_styleXfId = source.m_styleXfId;
    copy->m_originalFormatIndex = source.m_originalFormatIndex;
    return copy;
}

bool CellFormat::Match(const CellFormat* other) const
{
    return other && CellFormatNumbersMatch(m_pNumberFormat.get(), other->m_pNumberFormat.get());
}

MutableCellFormat::MutableCellFormat(const CellFormat* format)
{
    // With no source the style id stays 0, not the 0xFFFF of an empty CellFormat.
    if (!format)
        return;
    if (format->GetNumberFormat())
        m_pNumberFormat = CellNumberFormat::Create(*format->GetNumberFormat());
    m_styleXfId = format->GetStyleXfId();
    m_originalFormatIndex = format->GetOriginalFormatIndex_();
}

MutableCellNumberFormat* MutableCellFormat::GetMutableNumberFormat()
{
    // The cached CellFormat survives this call, so a caller that edits through the returned
    // pointer must call ClearCellFormat before asking for the new format.
    if (!m_pMutableNumberFormat) {
        m_pMutableNumberFormat
            = m_pNumberFormat ? MutableCellNumberFormat::Create(*m_pNumberFormat) : MutableCellNumberFormat::Create();
        m_pNumberFormat = nullptr;
    }
    return m_pMutableNumberFormat.get();
}

void MutableCellFormat::SetNumberFormat(CellNumberFormat* component)
{
    m_pNumberFormat = component;
    m_pMutableNumberFormat = nullptr;
    m_pCellFormat = nullptr;
}

void MutableCellFormat::SetMutableNumberFormat(MutableCellNumberFormat* component)
{
    m_pMutableNumberFormat = component;
    m_pNumberFormat = nullptr;
    m_pCellFormat = nullptr;
}

CellFormat* MutableCellFormat::GetCellFormat()
{
    if (!m_pCellFormat) {
        RefPtr<CellNumberFormat> number = m_pNumberFormat;
        // An editable component is copied, so later edits through its pointer cannot reach a
        // format already handed out.
        if (!number && m_pMutableNumberFormat)
            number = CellNumberFormat::Create(*m_pMutableNumberFormat);
        m_pCellFormat = CellFormat::Create(m_originalFormatIndex, std::move(number), m_styleXfId);
    }
    return m_pCellFormat.get();
}

bool MutableCellFormat::Match(const CellFormat* other) const
{
    return other && CellFormatNumbersMatch(GetNumberFormat(), other->GetNumberFormat());
}

} // namespace kelmo
