/*
 * Keeps a master's list of layouts and the parent links of layouts and slides in step. The list
 * holds a counted reference to each layout. Adding or removing one also bumps the document's page
 * edit stamp, if there is a document.
 */
#include "Engine/Presentation/MasterSlide.h"

#include "Engine/Presentation/Slide.h"

#include <algorithm>

namespace kelmo {

MasterSlide::~MasterSlide()
{
    // A layout can outlive its master through another reference, so links that still point here
    // are cleared.
    for (const Ref<LayoutSlide>& layout : m_pLayoutSlides) {
        if (layout->GetParentSlide() == this)
            layout->SetParentSlide(nullptr);
    }
}

LayoutSlide* MasterSlide::CreateLayoutSlide()
{
    Ref<LayoutSlide> layout = LayoutSlide::Create(GetDocument());
    AddLayout_(layout.get());
    return layout.get();
}

void MasterSlide::AddLayout_(LayoutSlide* layout)
{
    if (!layout || layout == static_cast<SlideBase*>(this))
        return;
    layout->SetParentSlide(this);
    m_pLayoutSlides.push_back(Ref<LayoutSlide>(*layout));
    if (GetDocument())
        GetDocument()->BumpPageEditStamp();
}

void MasterSlide::RemoveLayout(LayoutSlide* layout)
{
    auto found = std::find_if(m_pLayoutSlides.begin(), m_pLayoutSlides.end(),
        [layout](const Ref<LayoutSlide>& held) { return held.get() == layout; });
    if (found == m_pLayoutSlides.end())
        return;
    // Holds the layout past the erase, which may drop the last other reference; the steps below
    // still use it.
    Ref<LayoutSlide> removed = *found;
    m_pLayoutSlides.erase(found);
    if (removed->GetParentSlide() == this)
        removed->SetParentSlide(nullptr);
    // The slides it carried fall back on this master rather than on a
    // layout about to go.
    if (PresentationDocument* document = GetDocument()) {
        for (const Ref<Slide>& slide : document->GetSlides()) {
            if (slide->GetParentSlide() == removed.get())
                slide->SetParentSlide(this);
        }
        document->BumpPageEditStamp();
    }
}

} // namespace kelmo
