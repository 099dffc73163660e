/*
 * Keeps a page's size and orientation as a record that can be cloned, copied and streamed. Clone
 * makes a new object and fills it through Copy. Read and Write share one field order, so a change
 * to either needs the same change in the other.
 */
#include "Engine/Document/Styles/PaperInfo.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

#include <cmath>

namespace kelmo {

void PaperInfo::SetWidth_(double inches)
{
    m_width = std::isfinite(inches) ? inches : 0;
}

void PaperInfo::SetHeight_(double inches)
{
    m_height = std::isfinite(inches) ? inches : 0;
}

Ref<PaperInfo> PaperInfo::Clone() const
{
    Ref<PaperInfo> made = Create(GetOwner());
    Copy(*made);
    return made;
}

void PaperInfo::Copy(InfoBase& target) const
{
    InfoBase::Copy(target);
    // A target of another class gets just the InfoBase part.
    if (auto* to = dynamic_cast<PaperInfo*>(&target)) {
        to->m_width = m_width;
        to->m_height = m_height;
        to->m_bPortrait = m_bPortrait;
    }
}

bool PaperInfo::Read(BaseBinaryInputStream& stream, Object* context)
{
    double width = 0;
    double height = 0;
    uint8_t portrait = 0;
    if (!InfoBase::Read(stream, context) || !MobileHelperBinary::ReadDouble(&stream, &width)
        || !MobileHelperBinary::ReadDouble(&stream, &height) || !MobileHelperBinary::ReadByte(&stream, &portrait))
        return false;
    // Assigned only once all the reads have succeeded, and through the setters, so an infinite
    // width in the stream becomes 0.
    SetWidth_(width);
    SetHeight_(height);
    m_bPortrait = portrait != 0;
    return true;
}

bool PaperInfo::Write(BaseBinaryOutputStream& stream, Object* context) const
{
    return InfoBase::Write(stream, context) && MobileHelperBinary::WriteDouble(&stream, m_width)
        && MobileHelperBinary::WriteDouble(&stream, m_height) && MobileHelperBinary::WriteByte(&stream, m_bPortrait);
}

} // namespace kelmo
