/*
 * Holds line spacing as a type plus one number whose meaning depends on that type, and copies and
 * serialises the pair with a reduction. The setters write type and number together, so a caller
 * has to check the type before taking the number as a multiple or as points. Read goes through the
 * same setters, so loaded values get the same finite check.
 */
#include "Engine/Document/Styles/LineSpacing.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"

#include <cmath>

namespace kelmo {

void LineSpacing::SetLineSpacingMultiplier_(double multiple, double reduction)
{
    m_type = kMultiple;
    m_dMultiplierOrSize = std::isfinite(multiple) ? multiple : 1.0;
    m_dLineSpacingReduction = std::isfinite(reduction) ? reduction : 0;
}

void LineSpacing::SetLineSpacingPointSize_(double points, bool exact)
{
    m_type = exact ? kExactly : kAtLeast;
    m_dMultiplierOrSize = std::isfinite(points) ? points : 0;
}

Ref<LineSpacing> LineSpacing::Clone() const
{
    Ref<LineSpacing> clone = Create(m_pOwner_);
    Copy(*clone);
    return clone;
}

void LineSpacing::Copy(InfoBase& target) const
{
    InfoBase::Copy(target);
    // A target of another kind gets only the base part.
    if (auto* spacing = dynamic_cast<LineSpacing*>(&target)) {
        spacing->m_type = m_type;
        spacing->m_dMultiplierOrSize = m_dMultiplierOrSize;
        spacing->m_dLineSpacingReduction = m_dLineSpacingReduction;
    }
}

bool LineSpacing::Read(BaseBinaryInputStream& stream, Object* context)
{
    // Read into locals first, so a short stream returns false with the three spacing fields
    // unchanged.
    int32_t type = 0;
    double value = 0, reduction = 0;
    if (!InfoBase::Read(stream, context) || !MobileHelperBinary::ReadInt(&stream, &type)
        || !MobileHelperBinary::ReadDouble(&stream, &value) || !MobileHelperBinary::ReadDouble(&stream, &reduction))
        return false;
    if (type == kExactly || type == kAtLeast) {
        SetLineSpacingPointSize_(value, type == kExactly);
        // The point setter leaves the reduction alone, so without this line an earlier one would
        // survive the load.
        m_dLineSpacingReduction = std::isfinite(reduction) ? reduction : 0;
    } else {
        // An unknown type reads as a multiple.
        SetLineSpacingMultiplier_(value, reduction);
    }
    return true;
}

bool LineSpacing::Write(BaseBinaryOutputStream& stream, Object* context) const
{
    return InfoBase::Write(stream, context) && MobileHelperBinary::WriteInt(&stream, m_type)
        && MobileHelperBinary::WriteDouble(&stream, m_dMultiplierOrSize)
        && MobileHelperBinary::WriteDouble(&stream, m_dLineSpacingReduction);
}

} // namespace kelmo
