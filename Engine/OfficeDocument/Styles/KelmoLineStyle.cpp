/*
 * Keeps a drawing object's outline settings and passes public changes on to the owner. The public
 * setters share one path: when there is an owner, its protocol info, if any, hears the new value
 * first, and then the matching underscore setter stores it. An own fill is held by reference, and
 * its parent pointer is updated as fills are set, replaced or dropped. Copy uses several public
 * setters, so copying into a line style with an owner also reaches that owner's protocol info.
 * Read sets the fields directly and tells nobody.
 */
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

namespace kelmo {

KelmoLineStyle::~KelmoLineStyle()
{
    // The fill must not keep pointing at a line style that is gone.
    if (m_fillStyle && m_fillStyle->GetParent() == this)
        m_fillStyle->SetParent(nullptr);
}

uint32_t KelmoLineStyle::GetColor() const
{
    return ColorTransformHelper::RGBAToClientColor(GetColor_());
}

KelmoFillStyle* KelmoLineStyle::GetOrCreateFillStyle()
{
    // Tests the held fill itself, not the virtual DoGetFillStyle, so an override of that method
    // has no effect here.
    if (!m_fillStyle)
        m_fillStyle = KelmoFillStyle::Create(this);
    return m_fillStyle.get();
}

void KelmoLineStyle::SetFillStyle_(KelmoFillStyle* fill)
{
    if (fill == m_fillStyle.get())
        return;
    // The parent is cleared only while it is still this line style. If a fill held by line style A
    // is later set on B, its parent is B, and A dropping it must leave that link alone.
    if (m_fillStyle && m_fillStyle->GetParent() == this)
        m_fillStyle->SetParent(nullptr);
    m_fillStyle = fill;
    if (fill)
        fill->SetParent(this);
}

void KelmoLineStyle::SetHasLine(bool value)
{
    // The owner is told before the field changes, so GetHasLine still answers the old value during
    // these calls.
    if (m_pShape) {
        if (OfficeProtocolInfo* info = m_pShape->GetProtocolInfo())
            info->SetShapeHasLine(m_pShape, value);
        m_pShape->SetParentDirty();
    }
    SetHasLine_(value);
}

void KelmoLineStyle::SetColor(uint32_t color)
{
    if (m_pShape) {
        if (OfficeProtocolInfo* info = m_pShape->GetProtocolInfo())
            info->SetShapeLineColor(m_pShape, color);
        m_pShape->SetParentDirty();
    }
    SetColor_(ColorTransformHelper::ClientColorToRGBA(color));
}

void KelmoLineStyle::SetThickness(double points)
{
    if (m_pShape) {
        if (OfficeProtocolInfo* info = m_pShape->GetProtocolInfo())
            info->SetShapeLineThickness(m_pShape, points);
    }
    SetThickness_(points);
}

void KelmoLineStyle::SetStyle(int style)
{
    if (m_pShape) {
        if (OfficeProtocolInfo* info = m_pShape->GetProtocolInfo())
            info->SetShapeLineStyle(m_pShape, style);
        m_pShape->SetParentDirty();
    }
    SetStyle_(style);
}

void KelmoLineStyle::SetOpacity(double opacity)
{
    if (m_pShape) {
        if (OfficeProtocolInfo* info = m_pShape->GetProtocolInfo())
            info->SetShapeLineOpacity(m_pShape, opacity);
        m_pShape->SetParentDirty();
    }
    SetOpacity_(opacity);
}

void KelmoLineStyle::Copy(KelmoLineStyle& target) const
{
    target.SetHasLine(m_bHasLine);
    target.SetColor_(m_color);
    target.SetThickness(m_dThickness_);
    target.SetStyle(m_lineStyle);
    target.SetOpacity(m_dOpacity);
    // The copy of the own fill belongs to the target (SetFillStyle_ makes it
    // the parent), never to this line style.
    if (m_fillStyle)
        target.SetFillStyle_(m_fillStyle->CloneFill().get());
    else
        target.SetFillStyle_(nullptr);
}

Ref<KelmoLineStyle> KelmoLineStyle::Clone() const
{
    Ref<KelmoLineStyle> clone = Create(m_pShape);
    Copy(clone);
    return clone;
}

bool KelmoLineStyle::Read(BaseBinaryInputStream* stream, Object*)
{
    bool hasLine = false;
    uint32_t color = 0;
    double thickness = 0;
    int16_t style = 0;
    double opacity = 0;
    if (!MobileHelper::ReadBool(stream, &hasLine) || !MobileHelper::ReadColor(stream, &color)
        || !MobileHelper::ReadDouble(stream, &thickness) || !MobileHelper::ReadShort(stream, &style)
        || !MobileHelper::ReadDouble(stream, &opacity))
        return false;
    m_bHasLine = hasLine;
    // Stored exactly as read, so Write gives the same value back; GetColor_ forces the alpha byte
    // on the way out. A stored 0x11223300 is answered as 0x112233FF.
    m_color = color;
    m_dThickness_ = thickness;
    m_lineStyle = style;
    m_dOpacity = opacity;
    return true;
}

bool KelmoLineStyle::Write(BaseBinaryOutputStream* stream, Object*) const
{
    return MobileHelper::WriteBool(stream, m_bHasLine) && MobileHelper::WriteColor(stream, m_color)
        && MobileHelper::WriteDouble(stream, m_dThickness_)
        && MobileHelper::WriteShort(stream, static_cast<int16_t>(m_lineStyle))
        && MobileHelper::WriteDouble(stream, m_dOpacity);
}

} // namespace kelmo
