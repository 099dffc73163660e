#include "Engine/PPTX/PPTXPresentationMirror.h"

#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/Slide.h"

namespace kelmo {

int64_t PPTXPresentationMirror::SlideIndex(Object* part) const
{
    PPTXPresentation* presentation = m_package->GetPresentation();
    if (!presentation || !part)
        return -1;
    for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i) {
        if (presentation->GetSlide(i) == part)
            return i;
    }
    return -1;
}

RefPtr<Object> PPTXPresentationMirror::NewPPTXSlide(uint32_t index, LayoutSlide* layout, bool populate)
{
    // A deck read from a file gets its first missing standard layout when
    // its first slide is made, not when it is opened.
    if (layout && layout->GetDocument())
        PPTXHelper::EnsureStandardLayout(*layout->GetDocument());
    PPTXPresentation* presentation = m_package->GetPresentation();
    auto* layoutPart = layout ? DynamicCast<PPTXSlideBase>(layout->m_pPPTXSlideBase.get()) : nullptr;
    if (!presentation || !layoutPart || layoutPart->GetKind() != PPTXPartKind::SlideLayout)
        return nullptr;
    return RefPtr<Object>(presentation->NewSlide(index, layoutPart, populate));
}

void PPTXPresentationMirror::SetupSlideFromPPTXSlide(Slide* slide, Object* part)
{
    if (slide && DynamicCast<PPTXSlideBase>(part))
        slide->m_pPPTXSlideBase = part;
}

void PPTXPresentationMirror::CreateStandardLayout(MasterSlide* master, int type)
{
    if (master)
        PPTXReaderWriter::CreateStandardLayout(*m_package, *master, type);
}

void PPTXPresentationMirror::MoveSlide(Object* part, uint32_t to)
{
    int64_t index = SlideIndex(part);
    if (index >= 0)
        m_package->GetPresentation()->MoveSlide(static_cast<uint32_t>(index), to);
}

void PPTXPresentationMirror::DeleteSlide(Object* part)
{
    int64_t index = SlideIndex(part);
    if (index >= 0)
        m_package->GetPresentation()->DeleteSlide(static_cast<uint32_t>(index));
}

} // namespace kelmo
