// The panel host on a deck: the slide on show's own top-level shapes are
// the objects a panel binds, in the shape tree's order.

#include "App/Classes/UI/Choosers/PanelHost.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <vector>

namespace kelmo {

bool PanelHost::bindDeckObject(int64_t index)
{
    Slide* slide = m_slide ? m_slide() : nullptr;
    KelmoObjectGroup* group = slide ? slide->GetObjects() : nullptr;
    std::vector<KelmoObjectBase*> objects;
    for (uint32_t i = 0; group && i < group->GetSubObjectCount(); ++i)
        objects.push_back(group->GetObjectAtIndex(i));
    return bindShape(objects, index, "slide", slide);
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
