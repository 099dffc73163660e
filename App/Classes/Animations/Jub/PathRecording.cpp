/*
 * Records path commands as a list of elements and replays them in order into a graphics context.
 * Points are checked on the way in, so the replay meets finite coordinates alone. The recorder
 * also tracks whether a current point exists, which decides whether a line or curve needs a move
 * put before it.
 */
#include "App/Classes/Animations/Jub/PathRecording.h"

#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>

namespace kelmo {

namespace {

bool PathPointIsFinite(CGPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

void CGMutablePath::MoveTo(CGPoint point)
{
    if (!PathPointIsFinite(point))
        return;
    m_elements.push_back({ Element::Kind::MoveTo, { point, {}, {} } });
    m_start = m_current = point;
    m_hasCurrent = true;
}

void CGMutablePath::LineTo(CGPoint point)
{
    if (!PathPointIsFinite(point))
        return;
    // On an empty path, a line to (5, 5) records just a move to (5, 5).
    if (!m_hasCurrent) {
        MoveTo(point);
        return;
    }
    m_elements.push_back({ Element::Kind::LineTo, { point, {}, {} } });
    m_current = point;
}

void CGMutablePath::CurveTo(CGPoint control1, CGPoint control2, CGPoint end)
{
    // One bad point drops the whole curve and leaves the current point where it was.
    if (!PathPointIsFinite(control1) || !PathPointIsFinite(control2) || !PathPointIsFinite(end))
        return;
    // With no current point the curve starts at its own first control point.
    if (!m_hasCurrent)
        MoveTo(control1);
    m_elements.push_back({ Element::Kind::CurveTo, { control1, control2, end } });
    m_current = end;
}

void CGMutablePath::Close()
{
    if (!m_hasCurrent)
        return;
    m_elements.push_back({ Element::Kind::Close, {} });
    // The current point stays valid after closing, so a following line continues from the
    // subpath's start without a new move.
    m_current = m_start;
}

void CGMutablePath::AddToContext(GraphicsContext& context) const
{
    for (const Element& e : m_elements) {
        switch (e.kind) {
        case Element::Kind::MoveTo:
            context.MoveTo(e.points[0].x, e.points[0].y);
            break;
        case Element::Kind::LineTo:
            context.LineTo(e.points[0].x, e.points[0].y);
            break;
        case Element::Kind::CurveTo:
            context.CurveTo(e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
            break;
        case Element::Kind::Close:
            context.ClosePath();
            break;
        }
    }
}

} // namespace kelmo
