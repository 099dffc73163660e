/*
 * Builds, compares and streams a cell's fill, which is a colour or a gradient that hides it. The
 * writer and the reader must keep the same field order.
 */
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

// The colour is stored even beside a gradient; GetBackgroundColor_ then reports kNoFill, while the
// stored colour stays readable.
Ref<CellFillFormat> CellFillFormat::Create(
    uint32_t color, KelmoGradient* gradient, std::optional<WorksheetRegion> range)
{
    Ref<CellFillFormat> fill = Create();
    fill->m_backgroundColor_ = color;
    fill->m_backgroundGradient = gradient;
    fill->m_extendedFillRange = range;
    return fill;
}

uint32_t CellFillFormat::GetBackgroundColor() const
{
    return ColorTransformHelper::RGBAToClientColor(m_backgroundColor_);
}

bool CellFillFormat::Match(const CellFillFormat* other) const
{
    // The colour a gradient hides is not compared: it is never written.
    if (!other || GetBackgroundColor_() != other->GetBackgroundColor_())
        return false;
    // Reached with equal colours; two fills without gradients match, one gradient against none
    // does not. The extended range is not compared.
    if (!m_backgroundGradient || !other->m_backgroundGradient)
        return !m_backgroundGradient && !other->m_backgroundGradient;
    return m_backgroundGradient->Match(other->m_backgroundGradient.get());
}

// Colour, a presence flag, then the gradient if present; the extended range is not written.
bool CellFillFormat::WriteToStream_(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteColor(stream, GetBackgroundColor_())
        && MobileHelper::WriteBool(stream, m_backgroundGradient != nullptr)
        && (!m_backgroundGradient || m_backgroundGradient->Write(stream, nullptr));
}

// Returns a fill even on failure. If the gradient cannot be read, the colour already read stays
// and complete becomes false.
Ref<CellFillFormat> CellFillFormat::CreateFromStream_(BaseBinaryInputStream* stream, int32_t, bool* complete)
{
    Ref<CellFillFormat> fill = Create();
    bool whole = false;
    uint32_t color = kNoFill;
    bool present = false;
    if (stream && MobileHelper::ReadColor(stream, &color)) {
        fill->m_backgroundColor_ = color;
        if (MobileHelper::ReadBool(stream, &present)) {
            whole = !present;
            if (present) {
                Ref<KelmoGradient> gradient = KelmoGradient::Create(nullptr);
                if (gradient->Read(stream, nullptr)) {
                    // With a gradient the colour is none, as the setter makes it.
                    fill->m_backgroundGradient = gradient;
                    fill->m_backgroundColor_ = kNoFill;
                    whole = true;
                }
            }
        }
    }
    if (complete)
        *complete = whole;
    return fill;
}

} // namespace kelmo
