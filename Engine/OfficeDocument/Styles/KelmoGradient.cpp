/*
 * Keeps a gradient's style, angle, direction and colour stops, and copies, compares and stores
 * them. The two stop setters walk the list from the front and insert by ascending position, so
 * they rely on the order they find. Cloning, the binary form and Match follow the list as it
 * stands and never sort it. GetLength, Write and Read share one layout and have to change
 * together.
 */
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelmo {

// Read and CloneGradient bypass this and keep the angle exactly as they get it.
void KelmoGradient::SetAngle_(double degrees)
{
    m_dAngle = AngleHelper::NormalizeDegrees(degrees, false);
}

// Recolours the stop at exactly this position or inserts a new one before the first stop beyond
// it. With stops at 0, 0.5 and 1, position 0.5 recolours the middle one, while 0.25 stops at index
// 1 and goes in there. Elements that are not stops are passed over.
void KelmoGradient::SetGradientColor_(double position, uint32_t color)
{
    std::vector<RefPtr<Object>>& stops = m_pGraduationColors->Storage();
    uint32_t index = 0;
    for (; index < stops.size(); ++index) {
        auto* stop = DynamicCast<KelmoGraduationColor>(stops[index].get());
        if (!stop)
            continue;
        if (stop->GetPercentage() == position) {
            stop->SetColor_(color);
            return;
        }
        // In an ascending list no equal position can follow, so the search ends here. Without such
        // a stop the index reaches the list's size and the new stop goes last.
        if (stop->GetPercentage() > position)
            break;
    }
    Ref<KelmoGraduationColor> stop = KelmoGraduationColor::Create();
    stop->SetPercentage_(position);
    stop->SetColor_(color);
    m_pGraduationColors->Insert(index, stop.get());
}

// Unlike SetGradientColor_, keeps a stop already at this position and puts the new one after it:
// adding 0.5 to 0, 0.5 and 1 inserts at index 2.
void KelmoGradient::AddGradientColor_(double position, uint32_t color)
{
    std::vector<RefPtr<Object>>& stops = m_pGraduationColors->Storage();
    uint32_t index = 0;
    for (; index < stops.size(); ++index) {
        auto* stop = DynamicCast<KelmoGraduationColor>(stops[index].get());
        if (stop && stop->GetPercentage() > position)
            break;
    }
    Ref<KelmoGraduationColor> stop = KelmoGraduationColor::Create();
    stop->SetPercentage_(position);
    stop->SetColor_(color);
    m_pGraduationColors->Insert(index, stop.get());
}

Ref<KelmoGradient> KelmoGradient::CloneGradient() const
{
    // Made without a parent; whoever takes the clone sets one, as KelmoFillStyle::SetGradient_
    // does.
    Ref<KelmoGradient> clone = Create(nullptr);
    clone->m_iGradientStyle = m_iGradientStyle;
    clone->m_dAngle = m_dAngle;
    clone->m_iDirection = m_iDirection;
    for (const RefPtr<Object>& element : m_pGraduationColors->Elements()) {
        if (auto* stop = DynamicCast<KelmoGraduationColor>(element.get())) {
            // New stop objects, so recolouring a stop in one gradient does not reach the other.
            // Adding at the end keeps the order and any stops that share a position.
            Ref<KelmoGraduationColor> copy = KelmoGraduationColor::Create();
            copy->SetColor_(stop->GetColor_());
            copy->SetPercentage_(stop->GetPercentage());
            clone->m_pGraduationColors->Add(copy.get());
        }
    }
    clone->m_bRotateWithShape = m_bRotateWithShape;
    return clone;
}

RefPtr<KelmoShapeComponent> KelmoGradient::Clone() const
{
    return CloneGradient();
}

uint32_t KelmoGradient::GetLength() const
{
    // The fixed 15 bytes are style 2, angle 8, direction 2, count 2 and the closing flag 1. The
    // stop count has the same cap as in Write, or the two would disagree on long lists.
    return 15 + KelmoGraduationColor::GetLength() * std::min<uint32_t>(m_pGraduationColors->Count(), UINT16_MAX);
}

bool KelmoGradient::Read(BaseBinaryInputStream* stream, Object* context)
{
    int16_t style = 0;
    double angle = 0;
    int16_t direction = 0;
    uint16_t count = 0;
    if (!MobileHelper::ReadShort(stream, &style) || !MobileHelper::ReadDouble(stream, &angle)
        || !MobileHelper::ReadShort(stream, &direction) || !MobileHelper::ReadUShort(stream, &count, false))
        return false;
    // Tested before any field changes, so a count the stream cannot hold leaves the gradient as it
    // was. With room for three whole stops, a count of 4 fails. A failure further down leaves the
    // new values and the stops read so far.
    if (count > stream->GetBytesRemaining() / KelmoGraduationColor::GetLength())
        return false;
    m_iGradientStyle = style;
    m_dAngle = angle;
    m_iDirection = direction;
    m_pGraduationColors->RemoveAll();
    for (uint16_t i = 0; i < count; ++i) {
        Ref<KelmoGraduationColor> stop = KelmoGraduationColor::Create();
        if (!stop->Read(stream, context))
            return false;
        m_pGraduationColors->Add(stop.get());
    }
    return MobileHelper::ReadBool(stream, &m_bRotateWithShape);
}

bool KelmoGradient::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    // The count is 16-bit: stops beyond 65535 are not written.
    uint16_t count = static_cast<uint16_t>(std::min<uint32_t>(m_pGraduationColors->Count(), UINT16_MAX));
    if (!MobileHelper::WriteShort(stream, static_cast<int16_t>(m_iGradientStyle))
        || !MobileHelper::WriteDouble(stream, m_dAngle)
        || !MobileHelper::WriteShort(stream, static_cast<int16_t>(m_iDirection))
        || !MobileHelper::WriteUShort(stream, count))
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        auto* stop = m_pGraduationColors->At<KelmoGraduationColor>(i);
        // Stands in for an element that is not a stop, so that the number of stops written equals
        // the count ahead of them.
        Ref<KelmoGraduationColor> blank = KelmoGraduationColor::Create();
        if (!(stop ? stop : blank.get())->Write(stream, context))
            return false;
    }
    return MobileHelper::WriteBool(stream, m_bRotateWithShape);
}

bool KelmoGradient::Match(const KelmoGradient* other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    // NaN read from a stream still equals itself.
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    if (m_iGradientStyle != other->m_iGradientStyle || !same(m_dAngle, other->m_dAngle)
        || m_iDirection != other->m_iDirection || m_bRotateWithShape != other->m_bRotateWithShape)
        return false;
    const uint32_t count = m_pGraduationColors->Count();
    if (count != other->m_pGraduationColors->Count())
        return false;
    // Compares index by index: the same stops in another order do not match.
    for (uint32_t i = 0; i < count; ++i) {
        auto* a = m_pGraduationColors->At<KelmoGraduationColor>(i);
        auto* b = other->m_pGraduationColors->At<KelmoGraduationColor>(i);
        if (!a || !b) {
            // At least one is null here, so they differ exactly when the other is a stop; two
            // nulls count as equal.
            if (a != b)
                return false;
            continue;
        }
        if (a->GetColor_() != b->GetColor_() || !same(a->GetPercentage(), b->GetPercentage()))
            return false;
    }
    return true;
}

} // namespace kelmo
