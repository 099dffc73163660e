/*
 * Resolves, copies and serialises the lines of a border set. Lookup goes from the own slot to the
 * parent style's set, one set at a time, while copying, length and stream code deal with own slots
 * only, so inherited lines are not written out. The virtual GetSideCount bounds each loop, which
 * lets the six-sided set share this code.
 */
#include "Engine/DocumentBase/BorderInfoBase.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/StyleLimits.h"

namespace kelmo {

BorderLineInfo* BorderInfoBase::GetOrCreateLine(uint32_t side)
{
    if (side >= GetSideCount())
        return nullptr;
    if (!m_lines[side])
        m_lines[side] = BorderLineInfo::Create(this);
    return m_lines[side].get();
}

BorderInfoBase* BorderInfoBase::GetParentBorderInfoBase() const
{
    auto* style = dynamic_cast<ParagraphStyleBase*>(m_pOwner);
    if (!style)
        return nullptr;
    ParagraphStyleParentIterator parents(*style, true);
    ParagraphStyleBase* parent = parents.GetNext();
    return parent ? parent->GetBorderInfo() : nullptr;
}

BorderLineInfo* BorderInfoBase::DoGetLine(uint32_t side) const
{
    if (side >= GetSideCount())
        return nullptr;
    if (m_lines[side])
        return m_lines[side].get();
    // Held across the recursive call below, so each level of parents counts. When the guard
    // refuses, the side resolves to no line.
    StyleDepthGuard depth;
    if (!depth.ok())
        return nullptr;
    BorderInfoBase* parent = GetParentBorderInfoBase();
    return parent ? parent->DoGetLine(side) : nullptr;
}

Ref<BorderInfoBase> BorderInfoBase::Clone() const
{
    Ref<BorderInfoBase> clone = CreateObject(m_pOwner);
    Copy(*clone);
    return clone;
}

void BorderInfoBase::Copy(BorderInfoBase& target) const
{
    // The source's side count drives the loop; SetLine drops a side the target lacks, so bar and
    // between lines vanish in a four-sided target.
    for (uint32_t side = 0; side < GetSideCount(); ++side) {
        if (m_lines[side])
            target.SetLine(side, m_lines[side]->Clone_(&target));
    }
}

uint32_t BorderInfoBase::GetLength() const
{
    // A four-sided set with two lines takes 4 + 2 * 14 = 32 bytes.
    uint32_t length = GetSideCount();
    for (uint32_t side = 0; side < GetSideCount(); ++side) {
        if (m_lines[side])
            length += BorderLineInfo::kLength;
    }
    return length;
}

bool BorderInfoBase::Read(BaseBinaryInputStream& stream)
{
    for (uint32_t side = 0; side < GetSideCount(); ++side) {
        uint8_t present = 0;
        if (!MobileHelperBinary::ReadByte(&stream, &present))
            return false;
        // An absent side keeps the line it already had, and a failure leaves the sides read so far
        // changed.
        if (present && !GetOrCreateLine(side)->Read(stream))
            return false;
    }
    return true;
}

bool BorderInfoBase::Write(BaseBinaryOutputStream& stream) const
{
    for (uint32_t side = 0; side < GetSideCount(); ++side) {
        if (!MobileHelperBinary::WriteByte(&stream, m_lines[side] ? 1 : 0))
            return false;
        if (m_lines[side] && !m_lines[side]->Write(stream))
            return false;
    }
    return true;
}

} // namespace kelmo
