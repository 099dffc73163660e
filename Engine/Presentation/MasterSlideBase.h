#pragma once

// What masters and layouts share: the usable-by-client flag (whether the
// page is offered to the user) and the rule that their edits stay in the
// model except new placeholders.

#include "Engine/Presentation/SlideBase.h"

#include <vector>

namespace kelmo {

class MasterSlideBase : public SlideBase {
public:
    static Ref<MasterSlideBase> Create(PresentationDocument* document)
    {
        return adoptRef(new MasterSlideBase(document));
    }

    MirrorKind GetMirrorKind() const override { return MirrorKind::PlaceholdersOnly; }
    bool HoldsPlaceholders() const override { return true; }
    // A master is not marked changed by edits of its objects; what it shows
    // has changed all the same.
    void SetParentDirty() override
    {
        if (GetDocument())
            GetDocument()->BumpPageEditStamp();
    }

    bool GetUsableByClient() const { return m_bUsableByClient; }
    void SetUsableByClient_(bool usable) { m_bUsableByClient = usable; }

    // Over a list of masters or layouts (T derives from MasterSlideBase).
    template <typename T> static std::vector<T*> GetUsableMasterSlideBases(const std::vector<Ref<T>>& list)
    {
        std::vector<T*> usable;
        for (const Ref<T>& page : list) {
            if (page->GetUsableByClient())
                usable.push_back(page.get());
        }
        return usable;
    }
    template <typename T> static uint32_t GetUsableMasterSlideBaseCount(const std::vector<Ref<T>>& list)
    {
        uint32_t count = 0;
        for (const Ref<T>& page : list)
            count += page->GetUsableByClient() ? 1 : 0;
        return count;
    }
    // The index-th usable member; none when there are fewer (or index < 0).
    template <typename T> static T* GetUsableMasterSlideBase(const std::vector<Ref<T>>& list, int64_t index)
    {
        if (index < 0)
            return nullptr;
        for (const Ref<T>& page : list) {
            if (page->GetUsableByClient() && index-- == 0)
                return page.get();
        }
        return nullptr;
    }

protected:
    explicit MasterSlideBase(PresentationDocument* document) : SlideBase(document) { }

private:
    bool m_bUsableByClient = true;
};

} // namespace kelmo
