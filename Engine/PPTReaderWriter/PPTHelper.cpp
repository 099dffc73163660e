#include "Engine/PPTReaderWriter/PPTHelper.h"

#include "Engine/Presentation/PresentationDocument.h"

#include <array>

namespace kelmo {

bool PPTHelper::SetImageData(Object* shapeContainer, uint16_t property, Object* blipEntry, Data* bytes,
    int32_t imageType, const String* description, PPTInfo* info)
{
    PresentationDocument* presentation = info ? info->GetPresentation() : nullptr;
    Mirror* mirror = presentation ? presentation->m_pPPTMirror.get() : nullptr;
    if (!mirror || !shapeContainer)
        return false;
    return mirror->SetImageData(shapeContainer, property, blipEntry, bytes, imageType, description, info);
}

int32_t PPTHelper::ShapeTypeFromPlaceholderEnum(uint32_t placeholderType)
{
    static constexpr std::array<int32_t, 27> kShapeTypes
        = { 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 1, 2, 3, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28 };
    return placeholderType < kShapeTypes.size() ? kShapeTypes[placeholderType] : 0;
}

int32_t PPTHelper::TextAlignmentFromTextAlignmentEnum(int32_t alignment)
{
    if (alignment >= 0 && alignment <= 2)
        return alignment;
    return alignment >= 3 && alignment <= 6 ? 3 : 0;
}

double PPTHelper::ParaSpacingToLogicalUnit(int16_t spacing, double lineHeight)
{
    if (spacing <= 0)
        return -static_cast<double>(spacing) / 576.0;
    return spacing * lineHeight / 100.0;
}

} // namespace kelmo
