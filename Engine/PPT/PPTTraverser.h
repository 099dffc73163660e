#pragma once

// What the PPT records ask of the slide traverser that builds a page's
// model from them: the page being built. The reader's traverser implements
// it; tests give their own.

#include "Engine/OfficeBinary/OfficeBinaryTraverserBase.h"

namespace kelmo {

class SlideBase;

class PPTTraverser : public OfficeBinaryTraverserBase {
public:
    // The page whose records are being traversed (borrowed), or null.
    virtual SlideBase* GetCurrentSlide() const = 0;
};

} // namespace kelmo
