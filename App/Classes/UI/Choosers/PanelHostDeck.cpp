// The panel host on a deck: the slide on show's own top-level shapes are
// the objects a panel binds, in the shape tree's order.

#include "App/Classes/UI/Choosers/PanelHost.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {

namespace {

// The slide's own maker for the object's kind (so the slide's part gets a
// shape of it), the object's look and text copied over through the public
// setters, then its place: none where the slide has no maker or no part
// took it.
KelmoObjectBase* InsertOnSlide(Slide& slide, KelmoObjectBase& source, double x, double y, double w, double h)
{
    KelmoObjectBase* made = nullptr;
    if (auto* line = DynamicCast<KelmoLine>(&source))
        made = slide.NewLineExt(line->GetConnectorType(), 0, 0, 0, 0);
    else if (DynamicCast<DorvelEllipse>(&source))
        made = slide.NewEllipse(0, 0, 0, 0);
    else if (auto* triangle = DynamicCast<DorvelTriangle>(&source))
        made = triangle->GetIsRightTriangle() ? slide.NewRightAngledTriangle(0, 0, 0, 0, true)
                                              : slide.NewIsoscelesTriangle(0, 0, 0, 0);
    else if (DynamicCast<DorvelRectangle>(&source))
        made = slide.NewRectangle(0, 0, 0, 0);
    else if (DynamicCast<DorvelPolygon>(&source))
        made = slide.NewPolygon(0, 0, 0, 0, 0);
    else if (auto* complex = DynamicCast<KelmoComplexShape>(&source))
        made = slide.NewComplexShape_(0, 0, 0, 0, complex->GetPresetShapeType());
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(made);
    if (!shape)
        return nullptr;
    if (!shape->m_pXMLGroupOrShapeTag && !shape->m_pGroupOrShapeContainer) {
        // The model took it, the file would not: nothing stays.
        slide.DeleteObject(made);
        return nullptr;
    }
    source.Copy(*made);
    // What the copy keeps in the model alone, told to the part.
    if (auto* rectangle = DynamicCast<DorvelRectangle>(&source))
        if (OfficeProtocolInfo* info = shape->GetProtocolInfo()) {
            if (rectangle->GetHasCornerRadius()) {
                info->SetRectangleRoundedCorners(made, true);
                info->SetRectangleCornerRadiusRatio(made, rectangle->GetCornerRadiusRatio());
            }
            if (rectangle->GetTextBox())
                info->SetRectangleTextBox(made, true);
        }
    SlideBase::CopyShapeText(source, *made, slide);
    made->SetExtent(x, y, x + w, y + h);
    return made;
}

// An inserted copy taken out (the slide's own delete, which its part
// follows) and put in again as a new copy of the same source.
class SlideInsertUndoAction final : public UndoAction {
public:
    static Ref<SlideInsertUndoAction> Create(Slide& slide, KelmoObjectBase& made, Ref<KelmoObjectBase> source, double x,
        double y, double w, double h, std::function<void()> shown)
    {
        return adoptRef(new SlideInsertUndoAction(slide, made, std::move(source), x, y, w, h, std::move(shown)));
    }
    bool ApplyUndo(UndoCookie*) override
    {
        if (m_made)
            m_slide->DeleteObject(m_made.get());
        m_made = nullptr;
        if (m_shown)
            m_shown();
        return true;
    }
    bool ApplyRedo(UndoCookie*) override
    {
        if (!m_made)
            m_made = InsertOnSlide(*m_slide, *m_source, m_x, m_y, m_w, m_h);
        if (m_shown)
            m_shown();
        return m_made != nullptr;
    }

private:
    SlideInsertUndoAction(Slide& slide, KelmoObjectBase& made, Ref<KelmoObjectBase> source, double x, double y,
        double w, double h, std::function<void()> shown)
        : m_slide(slide),
          m_made(&made),
          m_source(std::move(source)),
          m_x(x),
          m_y(y),
          m_w(w),
          m_h(h),
          m_shown(std::move(shown))
    {
    }
    Ref<Slide> m_slide;
    RefPtr<KelmoObjectBase> m_made;
    Ref<KelmoObjectBase> m_source;
    double m_x, m_y, m_w, m_h;
    std::function<void()> m_shown;
};

} // namespace

bool PanelHost::insertSlideShape(const KelmoObjectBase& example)
{
    Slide* slide = m_slide ? m_slide() : nullptr;
    if (!m_deck || !slide)
        return refuse("there is no slide on show to insert into");
    // The slide gets its own copy: the chooser's example stays the chooser's.
    RefPtr<KelmoObjectBase> copy = InsertedCopy(example);
    if (!copy)
        return refuse("the shape could not be copied");
    const auto [w, h] = InsertedSizeInches(*copy);
    // The middle of the slide, which the editor shows whole.
    const double x = std::max(0.0, (m_deck->GetSlideWidth() - w) / 2);
    const double y = std::max(0.0, (m_deck->GetSlideHeight() - h) / 2);
    KelmoObjectBase* made = InsertOnSlide(*slide, *copy, x, y, w, h);
    if (!made)
        return refuse("the slide refused the shape: nothing was inserted");
    Ref<SlideInsertUndoAction> action = SlideInsertUndoAction::Create(*slide, *made, *copy, x, y, w, h, nullptr);
    OfficeUndoManager& manager = *m_deck->GetUndoManager();
    manager.StartTethering();
    manager.RegisterUndoAction_(action.get());
    manager.StopTethering(nullptr);
    m_deck->SetDirty();
    redraw(true);
    return true;
}

bool PanelHost::bindDeckObject(int64_t index, const std::vector<int64_t>& members)
{
    Slide* slide = m_slide ? m_slide() : nullptr;
    KelmoObjectGroup* group = slide ? slide->GetObjects() : nullptr;
    std::vector<KelmoObjectBase*> objects;
    for (uint32_t i = 0; group && i < group->GetSubObjectCount(); ++i)
        objects.push_back(group->GetObjectAtIndex(i));
    return bindShape(objects, index, "slide", slide, members);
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
    if (!listed || !objects)
        return false;
    // A group member counts while its outermost group is on the slide.
    KelmoObjectBase* at = m_shape.get();
    for (int depth = 0; at && depth < 64; ++depth) {
        if (objects->GetObjectIndex(at) >= 0)
            return true;
        at = DynamicCast<KelmoObjectGroup>(at->GetParent());
    }
    return false;
}

} // namespace kelmo
