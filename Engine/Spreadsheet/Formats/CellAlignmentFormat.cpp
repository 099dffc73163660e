/*
 * Stores an alignment as horizontal, vertical, indent and wrap, and reads the fields back in that
 * same order, which both methods must keep.
 */
#include "Engine/Spreadsheet/Formats/CellAlignmentFormat.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

bool CellAlignmentFormat::WriteToStream_(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteInt(stream, m_hAlign) && MobileHelper::WriteInt(stream, m_vAlign)
        && MobileHelper::WriteUInt(stream, m_uiIndent) && MobileHelper::WriteBool(stream, m_wrap);
}

Ref<CellAlignmentFormat> CellAlignmentFormat::CreateFromStream_(BaseBinaryInputStream* stream, int32_t)
{
    Ref<CellAlignmentFormat> alignment = Create();
    if (!stream || !MobileHelper::ReadInt(stream, &alignment->m_hAlign))
        return alignment;
    // Read into a local, so a failed read leaves the bottom default. A null or short stream still
    // gives an alignment, with defaults for the fields not reached.
    int32_t vertical = 2;
    if (!MobileHelper::ReadInt(stream, &vertical))
        return alignment;
    alignment->m_vAlign = vertical;
    if (MobileHelper::ReadUInt(stream, &alignment->m_uiIndent, false))
        MobileHelper::ReadBool(stream, &alignment->m_wrap);
    return alignment;
}

} // namespace kelmo
