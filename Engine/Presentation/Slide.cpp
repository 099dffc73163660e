/*
 * Adds to the common page the hidden flag, the list group for new text, the single-step z-order
 * moves and a copy that carries the flag along. Each edit changes the model and at most one
 * backing, PPT records before PPTX parts. The moves only compute an index and leave the work to
 * SetObjectZOrder.
 */
#include "Engine/Presentation/Slide.h"

#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"

namespace kelmo {

Slide::Slide(PresentationDocument* document) : SlideBase(document)
{
    m_guid.Generate();
}

void Slide::SetHidden(bool hidden)
{
    SetHidden_(hidden);
    if (PresentationPPTMirror* ppt = GetPPTMirror())
        ppt->SetSlideHidden(m_pContainer.get(), hidden, GetPPTInfo());
    else if (PresentationPPTXMirror* pptx = GetPPTXMirror())
        pptx->SetSlideHidden(m_pPPTXSlideBase.get(), hidden);
    SetDirty();
}

RefPtr<ListLevelGroupBase> Slide::CreateListGroup(KelmoGraphicObjectBase* shape, EmbeddedDocument* text)
{
    RefPtr<Object> group;
    if (PresentationPPTMirror* ppt = GetPPTMirror())
        group = ppt->CreateDefaultListLevelGroup(text);
    else if (PresentationPPTXMirror* pptx = GetPPTXMirror())
        group = pptx->SetupShapeTextListLevelGroup(
            m_pPPTXSlideBase.get(), shape ? shape->m_pXMLGroupOrShapeTag.get() : nullptr, text);
    return RefPtr<ListLevelGroupBase>(DynamicCast<ListLevelGroupBase>(group.get()));
}

void Slide::MoveObjectForward(KelmoObjectBase* object)
{
    int z = GetObjectZOrder(object);
    // The highest index is the maximum minus 1. Of three objects, index 1 moves to 2 and index 2
    // stays.
    if (z != -1 && z + 1 < GetMaxZOrder())
        SetObjectZOrder(object, static_cast<uint32_t>(z + 1));
}

void Slide::MoveObjectBackward(KelmoObjectBase* object)
{
    int z = GetObjectZOrder(object);
    if (z > 0)
        SetObjectZOrder(object, static_cast<uint32_t>(z - 1));
}

void Slide::MoveObjectToFront(KelmoObjectBase* object)
{
    int z = GetObjectZOrder(object);
    int max = GetMaxZOrder();
    if (z != -1 && z + 1 < max)
        SetObjectZOrder(object, static_cast<uint32_t>(max - 1));
}

void Slide::MoveObjectToBack(KelmoObjectBase* object)
{
    // Covers both an object that is not found (-1) and one already at the back (0).
    if (GetObjectZOrder(object) > 0)
        SetObjectZOrder(object, 0);
}

uint32_t Slide::Copy(SlideBase& target)
{
    uint32_t notMirrored = SlideBase::Copy(target);
    // The mirrored setter is used so that the flag also reaches the target's backing; a target
    // that is no Slide has no such flag.
    if (auto* slide = DynamicCast<Slide>(&target))
        slide->SetHidden(m_bHidden);
    return notMirrored;
}

} // namespace kelmo
