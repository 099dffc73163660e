/*
 * Stores a chart element's placement as flags plus a rectangle that exists only once it has been
 * set, copied or read. Copying gives each layout its own rectangle, while the stream form
 * announces the rectangle with a presence byte that Write and Read must agree on.
 */
#include "Engine/OfficeDocument/Charts/KelmoChartLayout.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

void KelmoChartLayout::SetLayout_(double x, double y, double width, double height)
{
    if (!m_pArea)
        m_pArea = KelmoRect::Create();
    m_pArea->SetOrigin_(x, y);
    m_pArea->SetExtent_(width, height);
}

void KelmoChartLayout::Copy_(KelmoChartLayout& target) const
{
    if (&target == this)
        return;
    target.m_bInner = m_bInner;
    target.m_bXModeEdge = m_bXModeEdge;
    target.m_bYModeEdge = m_bYModeEdge;
    target.m_bWModeEdge = m_bWModeEdge;
    target.m_bHModeEdge = m_bHModeEdge;
    if (m_pArea) {
        // Reusing the target's rectangle keeps pointers borrowed through its GetArea valid.
        if (!target.m_pArea)
            target.m_pArea = KelmoRect::Create();
        m_pArea->Copy(*target.m_pArea);
    } else
        target.m_pArea = nullptr;
}

bool KelmoChartLayout::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    if (!MobileHelper::WriteBool(stream, m_bInner) || !MobileHelper::WriteBool(stream, m_pArea != nullptr))
        return false;
    return !m_pArea || m_pArea->Write(stream, context);
}

bool KelmoChartLayout::Read(BaseBinaryInputStream* stream, Object* context)
{
    bool inner = false;
    bool hasArea = false;
    if (!MobileHelper::ReadBool(stream, &inner) || !MobileHelper::ReadBool(stream, &hasArea))
        return false;
    // The rectangle is read into a local first, so a stream that ends inside it leaves this
    // layout's flag and area as they were.
    RefPtr<KelmoRect> area;
    if (hasArea) {
        area = KelmoRect::Create();
        if (!area->Read(stream, context))
            return false;
    }
    m_bInner = inner;
    if (area)
        m_pArea = std::move(area);
    return true;
}

} // namespace kelmo
