#pragma once

// The PPTX side of a presentation's edits. Each presentation holds its own
// writer into its package (PresentationDocument::m_pPPTXMirror, a
// PresentationPPTXMirror; PPTXPresentationMirror writes the parts); without
// one a page's edit stays in the model.

#include "Engine/Presentation/PresentationMirror.h"

namespace kelmo {

class PPTXHelper final {
public:
    PPTXHelper() = delete;

    using Mirror = PresentationPPTXMirror;
};

} // namespace kelmo
