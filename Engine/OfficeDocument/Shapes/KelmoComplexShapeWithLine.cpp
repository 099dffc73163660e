/*
 * Manages the arrowheads at the two ends of a line, each made when an accessor first needs it,
 * with this shape as its parent. The public length and width setters change the arrowhead and then
 * mark the shape's parent dirty. Copying reads value snapshots, so a source without arrowheads
 * gains none, while SetupFromShape reads through the creating getters and can add them to its
 * source.
 */
#include "Engine/OfficeDocument/Shapes/KelmoComplexShapeWithLine.h"

#include <utility>

namespace kelmo {

KelmoComplexShapeWithLine::~KelmoComplexShapeWithLine()
{
    // An arrowhead can outlive the shape if something else holds a reference, so its parent link
    // is cleared; one that has since been given another parent is left alone.
    for (DorvelArrowhead* head : { m_pStartArrowhead.get(), m_pEndArrowhead.get() }) {
        if (head && head->GetParent() == this)
            head->SetParent_(nullptr);
    }
}

DorvelArrowhead* KelmoComplexShapeWithLine::GetStartArrowhead()
{
    if (!m_pStartArrowhead)
        m_pStartArrowhead = DorvelArrowhead::Create(this, true);
    return m_pStartArrowhead.get();
}

DorvelArrowhead* KelmoComplexShapeWithLine::GetEndArrowhead()
{
    if (!m_pEndArrowhead)
        m_pEndArrowhead = DorvelArrowhead::Create(this, false);
    return m_pEndArrowhead.get();
}

void KelmoComplexShapeWithLine::SetStartArrowLength(double value)
{
    GetStartArrowhead()->SetSideLength(value);
    SetParentDirty();
}

void KelmoComplexShapeWithLine::SetStartArrowWidth(double value)
{
    GetStartArrowhead()->SetWidth(value);
    SetParentDirty();
}

void KelmoComplexShapeWithLine::SetEndArrowLength(double value)
{
    GetEndArrowhead()->SetSideLength(value);
    SetParentDirty();
}

void KelmoComplexShapeWithLine::SetEndArrowWidth(double value)
{
    GetEndArrowhead()->SetWidth(value);
    SetParentDirty();
}

void KelmoComplexShapeWithLine::SwitchEnds()
{
    // A missing arrowhead moves too: a shape with only a start arrowhead ends up with only an end
    // arrowhead.
    std::swap(m_pStartArrowhead, m_pEndArrowhead);
    if (m_pStartArrowhead)
        m_pStartArrowhead->SetIsLineStart_(true);
    if (m_pEndArrowhead)
        m_pEndArrowhead->SetIsLineStart_(false);
}

void KelmoComplexShapeWithLine::SetupFromShape(KelmoGraphicObjectBase* source, int flags)
{
    KelmoComplexShape::SetupFromShape(source, flags);
    auto* line = DynamicCast<KelmoComplexShapeWithLine>(source);
    if (!line || line == this)
        return;
    // Each bit picks one value: 0x2000 | 0x40000 takes the start style and the end length and
    // leaves the other four.
    if (flags & kSetupStartStyle)
        SetStartArrowheadStyle(line->GetStartArrowheadStyle());
    if (flags & kSetupStartWidth)
        SetStartArrowWidth(line->GetStartArrowWidth());
    if (flags & kSetupStartLength)
        SetStartArrowLength(line->GetStartArrowLength());
    if (flags & kSetupEndStyle)
        SetEndArrowheadStyle(line->GetEndArrowheadStyle());
    if (flags & kSetupEndWidth)
        SetEndArrowWidth(line->GetEndArrowWidth());
    if (flags & kSetupEndLength)
        SetEndArrowLength(line->GetEndArrowLength());
}

void KelmoComplexShapeWithLine::Copy(KelmoObjectBase& dst) const
{
    KelmoComplexShape::Copy(dst);
    auto* target = DynamicCast<KelmoComplexShapeWithLine>(&dst);
    if (!target)
        return;
    // An end without an arrowhead yields style 0, length 0.2 and width 0.2, and these still
    // overwrite what the target had there.
    const ArrowheadValues start = GetStartArrowheadValues();
    const ArrowheadValues end = GetEndArrowheadValues();
    target->SetStartArrowheadStyle(start.style);
    target->SetStartArrowLength(start.length);
    target->SetStartArrowWidth(start.width);
    target->SetEndArrowheadStyle(end.style);
    target->SetEndArrowLength(end.length);
    target->SetEndArrowWidth(end.width);
}

void KelmoComplexShapeWithLine::Copy_(KelmoObjectBase& dst) const
{
    KelmoComplexShape::Copy_(dst);
    auto* target = DynamicCast<KelmoComplexShapeWithLine>(&dst);
    if (!target)
        return;
    const ArrowheadValues start = GetStartArrowheadValues();
    const ArrowheadValues end = GetEndArrowheadValues();
    target->SetStartArrowheadStyle_(start.style);
    target->SetStartArrowLength_(start.length);
    target->SetStartArrowWidth_(start.width);
    target->SetEndArrowheadStyle_(end.style);
    target->SetEndArrowLength_(end.length);
    target->SetEndArrowWidth_(end.width);
}

} // namespace kelmo
