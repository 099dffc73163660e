/*
 * Stores a parallelogram's slant side and distance, and carries them through copying and the
 * binary form. The public setters also mark the parent dirty, while copying and reading write the
 * fields directly.
 */
#include "Engine/OfficeDocument/Shapes/DorvelParallelogram.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

void DorvelParallelogram::SetSlantedRight(bool value)
{
    // The field is set first, so whatever reacts to the dirty mark finds the new value.
    SetSlantedRight_(value);
    SetParentDirty();
}

void DorvelParallelogram::SetSlantDistance(double value)
{
    SetSlantDistance_(value);
    SetParentDirty();
}

void DorvelParallelogram::Copy(KelmoObjectBase& dst) const
{
    KelmoComplexShape::Copy(dst);
    // A destination of another kind receives the base part alone.
    if (auto* target = DynamicCast<DorvelParallelogram>(&dst)) {
        target->m_bSlantedRight = m_bSlantedRight;
        target->m_slantDistance = m_slantDistance;
    }
}

void DorvelParallelogram::Copy_(KelmoObjectBase& dst) const
{
    KelmoComplexShape::Copy_(dst);
    if (auto* target = DynamicCast<DorvelParallelogram>(&dst)) {
        target->m_bSlantedRight = m_bSlantedRight;
        target->m_slantDistance = m_slantDistance;
    }
}

bool DorvelParallelogram::Read(BaseBinaryInputStream* stream, Object* context)
{
    uint8_t right = 0;
    double distance = 0;
    uint8_t background = 0;
    // The base part must be read first, as Write puts it first. If a later read fails, the slant
    // fields and the background flag are untouched, but the base part has already been read in.
    if (!KelmoComplexShape::Read(stream, context) || !MobileHelper::ReadByte(stream, &right)
        || !MobileHelper::ReadDouble(stream, &distance) || !MobileHelper::ReadByte(stream, &background))
        return false;
    m_bSlantedRight = right != 0;
    m_slantDistance = distance;
    m_bBackground_ = background != 0;
    return true;
}

bool DorvelParallelogram::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    // One byte, eight bytes and one byte follow the base form, which are the 10 that GetLength
    // adds; change them together.
    return KelmoComplexShape::Write(stream, context) && MobileHelper::WriteByte(stream, m_bSlantedRight ? 1 : 0)
        && MobileHelper::WriteDouble(stream, m_slantDistance)
        && MobileHelper::WriteByte(stream, m_bBackground_ ? 1 : 0);
}

} // namespace kelmo
