#pragma once

// A slide layout: its master is its parent; its type numbers the layout
// kinds 0 to 36 (9 for a missing or unknown type, the type of a new layout).

#include "Engine/Presentation/MasterSlideBase.h"

namespace kelmo {

class LayoutSlide : public MasterSlideBase {
public:
    enum : int32_t {
        kTypeBlank = 0,
        kTypeUnknown = 9,
        kTypeTitleAndContent = 10,
        kTypeTitleSlide = 19,
        kTypeTwoContent = 22,
        kTypeLast = 36,
    };

    static Ref<LayoutSlide> Create(PresentationDocument* document) { return adoptRef(new LayoutSlide(document)); }

    // Unlike a master, a layout is marked changed by edits of its objects.
    void SetParentDirty() override { SetDirty(); }

    int32_t GetSlideType() const { return m_eType; }
    void SetSlideType(int32_t type) { m_eType = type; }

protected:
    explicit LayoutSlide(PresentationDocument* document) : MasterSlideBase(document) { }

private:
    int32_t m_eType = kTypeUnknown;
};

} // namespace kelmo
