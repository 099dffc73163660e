/*
 * Turns the colours and adjust values of DOC drawings into the engine's own form, for the base
 * traverser to call as it builds shapes.
 */
#include "Engine/DOC/DOCTraverser.h"

#include "Engine/DOC/DocHelper.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

#include <cmath>

namespace kelmo {

uint32_t DOCTraverser::GetColorFromOfficeArtCOLORREF(uint32_t colorref) const
{
    // Red is the low byte of the reference and the top byte is dropped: 0x00332211 gives
    // 0x112233FF.
    uint32_t red = colorref & 0xFF, green = colorref >> 8 & 0xFF, blue = colorref >> 16 & 0xFF;
    return red << 24 | green << 16 | blue << 8 | 0xFF;
}

void DOCTraverser::SetAdjustor(KelmoGraphicObjectBase* shape, uint32_t index, double value)
{
    auto* complex = DynamicCast<KelmoComplexShape>(shape);
    if (!complex || !complex->GetPresetShapeType())
        return;
    // Two corrections follow each other, the shared one and then DOC's, for the index and for the
    // value alike; the DOC step takes the shared step's result.
    const uint32_t stored = GetCorrectedAdjustorIdRead(*complex, index);
    // A stored index past the preset's adjust values changes nothing, even
    // where the arrow correction would fold it onto one of them.
    bool known = false;
    if (MutableArray* adjustors = complex->GetAdjustors()) {
        for (const RefPtr<Object>& element : adjustors->Elements()) {
            auto* adjustor = DynamicCast<KelmoAdjustor>(element.get());
            known = known || (adjustor && adjustor->m_uiAdjId == stored);
        }
    }
    if (!known)
        return;
    uint32_t id = DocHelper::GetCorrectedAdjustorIdForShapeRead(*complex, stored);
    bool found = false;
    double corrected = GetCorrectedAdjustorValueRead(*complex, id, value, &found);
    if (!found)
        return;
    corrected = DocHelper::GetCorrectedAdjustorValueForShapeRead(*complex, id, corrected);
    // A correction may divide its way to infinity or NaN, which must not reach the shape's
    // geometry.
    if (std::isfinite(corrected))
        complex->SetAdjustValue_(id, corrected);
}

} // namespace kelmo
