#pragma once

// The PPT side of a presentation's edits. Each presentation holds its own
// writer into its records (PresentationDocument::m_pPPTMirror, a
// PresentationPPTMirror), set by whoever attaches the records; without one
// a page's edit stays in the model.

#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/Presentation/PresentationMirror.h"

namespace kelmo {

class PPTHelper final {
public:
    PPTHelper() = delete;

    using Mirror = PresentationPPTMirror;

    // A picture's new bytes into the records of info's presentation (its
    // PPT mirror): the shape container's BLIP is replaced or a new one
    // added, and property points at it. False, changing nothing, when the
    // presentation has no records to write.
    static bool SetImageData(Object* shapeContainer, uint16_t property, Object* blipEntry, Data* bytes,
        int32_t imageType, const String* description, PPTInfo* info);
};

} // namespace kelmo
