#pragma once

// A slide layout.

#include "Engine/Presentation/MasterSlideBase.h"

namespace kelmo {

class LayoutSlide : public MasterSlideBase {
public:
    static Ref<LayoutSlide> Create(PresentationDocument* document) { return adoptRef(new LayoutSlide(document)); }

protected:
    explicit LayoutSlide(PresentationDocument* document) : MasterSlideBase(document) { }
};

} // namespace kelmo
