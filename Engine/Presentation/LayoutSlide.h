#pragma once

// A slide layout.

#include "Engine/Presentation/MasterSlideBase.h"

namespace kelmo {

class LayoutSlide : public MasterSlideBase {
public:
    static Ref<LayoutSlide> Create(PresentationDocument* document) { return adoptRef(new LayoutSlide(document)); }

    // Unlike a master, a layout is marked changed by edits of its objects.
    void SetParentDirty() override { SetDirty(); }

protected:
    explicit LayoutSlide(PresentationDocument* document) : MasterSlideBase(document) { }
};

} // namespace kelmo
