#pragma once

// A presentation slide. It moves its objects in z-order by their place in
// its list of objects.

#include "Engine/Presentation/SlideBase.h"

namespace kelmo {

class Slide : public SlideBase {
public:
    static Ref<Slide> Create(PresentationDocument* document) { return adoptRef(new Slide(document)); }

    // The number of top-level objects.
    int GetMaxZOrder() const { return static_cast<int>(GetObjects()->GetSubObjectCount()); }

    void MoveObjectForward(KelmoObjectBase* object) override
    {
        int index = GetObjects()->GetObjectZOrder(object);
        if (index >= 0 && index + 1 < GetMaxZOrder())
            MoveTo(object, index + 1);
    }
    void MoveObjectBackward(KelmoObjectBase* object) override
    {
        int index = GetObjects()->GetObjectZOrder(object);
        if (index > 0)
            MoveTo(object, index - 1);
    }
    void MoveObjectToFront(KelmoObjectBase* object) override
    {
        int index = GetObjects()->GetObjectZOrder(object);
        if (index >= 0 && index < GetMaxZOrder() - 1)
            MoveTo(object, GetMaxZOrder() - 1);
    }
    void MoveObjectToBack(KelmoObjectBase* object) override
    {
        int index = GetObjects()->GetObjectZOrder(object);
        if (index > 0)
            MoveTo(object, 0);
    }

protected:
    explicit Slide(PresentationDocument* document) : SlideBase(document) { }

private:
    void MoveTo(KelmoObjectBase* object, int index)
    {
        if (GetObjects()->SetObjectIndex(object, static_cast<uint32_t>(index)))
            SetDirty();
    }
};

} // namespace kelmo
