#include "Engine/PPTReaderWriter/PPTHelper.h"

#include "Engine/Presentation/PresentationDocument.h"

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

} // namespace kelmo
