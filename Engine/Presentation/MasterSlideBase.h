#pragma once

// A master or a layout: the slides whose placeholders the others inherit.

#include "Engine/Presentation/SlideBase.h"

namespace kelmo {

class MasterSlideBase : public SlideBase {
public:
    static Ref<MasterSlideBase> Create(PresentationDocument* document)
    {
        return adoptRef(new MasterSlideBase(document));
    }

    bool HoldsPlaceholders() const override { return true; }
    // A master is not marked changed by edits of its objects.
    void SetParentDirty() override { }

protected:
    explicit MasterSlideBase(PresentationDocument* document) : SlideBase(document) { }
};

} // namespace kelmo
