// The panel host on a deck: the slide on show's own top-level shapes are
// the objects a panel binds, in the shape tree's order.

#include "App/Classes/UI/Choosers/PanelHost.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <string>

namespace kelmo {

bool PanelHost::bindDeckObject(int64_t index)
{
    Slide* slide = m_slide ? m_slide() : nullptr;
    KelmoObjectGroup* objects = slide ? slide->GetObjects() : nullptr;
    const uint32_t count = objects ? objects->GetSubObjectCount() : 0;
    if (index < 0 || static_cast<uint64_t>(index) >= count)
        return refuse(
            "there is no drawing object " + std::to_string(index) + " on the slide (" + std::to_string(count) + ")");
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(uint32_t(index)));
    if (!shape)
        return refuse("drawing object " + std::to_string(index) + " is no shape a fill can be chosen for");
    m_shape = shape;
    m_shapeHome = slide;
    m_fillBefore = fillState();
    OfficeProtocolInfo* info = shape->GetProtocolInfo();
    m_keptBefore = info ? info->KeepShapeProperties(shape) : nullptr;
    return true;
}

bool PanelHost::deckShapeStillPresent() const
{
    auto* slide = static_cast<Slide*>(m_shapeHome.get());
    if (!m_deck || !slide || !m_shape)
        return false;
    bool listed = false;
    for (const Ref<Slide>& each : m_deck->GetSlides())
        listed = listed || each.get() == slide;
    KelmoObjectGroup* objects = slide->GetObjects();
    return listed && objects && objects->GetObjectIndex(m_shape.get()) >= 0;
}

} // namespace kelmo
