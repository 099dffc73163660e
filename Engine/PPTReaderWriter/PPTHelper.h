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
};

} // namespace kelmo
