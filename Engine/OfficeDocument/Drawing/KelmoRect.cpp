/*
 * Keeps a rectangle's two optional points, copies them and streams them as four doubles. The
 * setters, Copy and Read create a point where one is needed, while Write goes through the getters
 * and so puts 0 for a missing one.
 */
#include "Engine/OfficeDocument/Drawing/KelmoRect.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

void KelmoRect::SetOrigin_(double x, double y)
{
    // An existing point is updated in place, so a pointer from GetOrigin keeps following the
    // rectangle.
    if (!m_pOrigin)
        m_pOrigin = DorvelPosition::Create();
    m_pOrigin->SetPosition_(x, y);
}

void KelmoRect::SetExtent_(double width, double height)
{
    if (!m_pExtent)
        m_pExtent = DorvelPosition::Create();
    m_pExtent->SetPosition_(width, height);
}

void KelmoRect::Copy(KelmoRect& target) const
{
    if (&target == this)
        return;
    if (m_pOrigin) {
        // A separate point, as SetOrigin_ writes in place and a shared one would change both
        // rectangles.
        Ref<DorvelPosition> origin = DorvelPosition::Create();
        m_pOrigin->Copy(origin);
        target.m_pOrigin = std::move(origin);
    }
    if (m_pExtent) {
        Ref<DorvelPosition> extent = DorvelPosition::Create();
        m_pExtent->Copy(extent);
        target.m_pExtent = std::move(extent);
    }
}

Ref<KelmoRect> KelmoRect::Clone() const
{
    Ref<KelmoRect> clone = Create();
    Copy(clone);
    return clone;
}

bool KelmoRect::Write(BaseBinaryOutputStream* stream, Object*) const
{
    return MobileHelper::WriteDouble(stream, GetX()) && MobileHelper::WriteDouble(stream, GetY())
        && MobileHelper::WriteDouble(stream, GetWidth()) && MobileHelper::WriteDouble(stream, GetHeight());
}

bool KelmoRect::Read(BaseBinaryInputStream* stream, Object*)
{
    // Gathered first, so a short stream returns before either part is touched.
    double values[4] = {};
    for (double& value : values) {
        if (!MobileHelper::ReadDouble(stream, &value))
            return false;
    }
    SetOrigin_(values[0], values[1]);
    SetExtent_(values[2], values[3]);
    return true;
}

} // namespace kelmo
