/*
 * Shifts a page's floating drawings to where the page's records put them and paints them one layer
 * at a time. A drawing's base rectangle and its wanted box differ by an offset, which is stored
 * under the drawing's host and added back in GetObjectBaseRect. The offset and the current layer
 * are both set before an object is inserted, because GetObjectBaseRect and postAddFrame read them.
 */
#include "App/Classes/PageFloatingItemsView.h"

#include "App/Classes/CoreTextPageInfo.h"
#include "App/Classes/PageItemRecords.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"

#include <cmath>

namespace kelmo {

namespace {

// Members of a group reach their floating item through their groups; the
// walk is bounded so a hostile parent chain cannot hold it.
constexpr int kMaxParentDepth = 100000;

// The first ancestor that is not a drawing object: the item hosting it.
const Object* HostOf(const KelmoObjectBase* object)
{
    const Object* at = object;
    for (int depth = 0; at && depth < kMaxParentDepth; ++depth) {
        const auto* shape = dynamic_cast<const KelmoObjectBase*>(at);
        if (!shape)
            return at;
        at = shape->GetParent();
    }
    // Reached when the chain ends in null or is still among drawing objects after kMaxParentDepth
    // steps; callers then find no stored offset.
    return nullptr;
}

} // namespace

RefPtr<PageFloatingItemsView> PageFloatingItemsView::initWithPage(CoreTextPageInfo& page)
{
    const double w = page.paperWidth() * 72, h = page.paperHeight() * 72;
    // A side that is NaN, infinite, zero or negative becomes 1, so a width of 8.5 gives 612 and a
    // width of 0 gives 1.
    const GraphicsRect paper { 0, 0, std::isfinite(w) && w > 0 ? w : 1, std::isfinite(h) && h > 0 ? h : 1 };
    if (!IsAcceptableRect(paper))
        return nullptr;
    RefPtr<PageFloatingItemsView> view = adoptRef(new PageFloatingItemsView(paper));
    view->setTopLevelView(true);
    view->setScaleFactor(1);
    view->insertItems(page);
    return view;
}

void PageFloatingItemsView::insertItems(CoreTextPageInfo& page)
{
    for (const Ref<FloatingItemInfo>& record : page.floatingObjects()) {
        FloatingItem* item = record->floatingItem();
        KelmoObjectBase* graphic = item ? item->GetGraphic() : nullptr;
        if (!graphic)
            continue;
        const GraphicsRect box = record->GetRect(page, false);
        // The base class's version is called on purpose, since the override adds any offset
        // already stored. With a box at x 100 and a base x of 30 the offset is 70; measuring 100
        // through the override would store 0 and lose the shift.
        const GraphicsRect own = FloatingItemContainerView::GetObjectBaseRect(graphic);
        const GraphicsPoint offset { box.x - own.x, box.y - own.y };
        if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
            continue;
        // Members of a group resolve to the same host, so one entry shifts them all.
        if (const Object* host = HostOf(graphic))
            m_placements[host] = { offset };
        const bool below = item->GetBelowText();
        m_inserting = record->inHeaderOrFooter() ? (below ? Layer::kHeaderFooterBelow : Layer::kHeaderFooterAbove)
                                                 : (below ? Layer::kBelowText : Layer::kAboveText);
        insertDorvelObject(graphic);
    }
}

GraphicsRect PageFloatingItemsView::GetObjectBaseRect(KelmoObjectBase* object)
{
    GraphicsRect r = FloatingItemContainerView::GetObjectBaseRect(object);
    if (const Object* host = HostOf(object)) {
        const auto found = m_placements.find(host);
        if (found != m_placements.end()) {
            r.x += found->second.offset.x;
            r.y += found->second.offset.y;
        }
    }
    return r;
}

void PageFloatingItemsView::postAddFrame(BaseOfficeDocumentFrameView& frame)
{
    m_layers[&frame] = m_inserting;
    // Shown turned by the object's rotation, as on the page view.
    frame.applyTransformations();
}

void PageFloatingItemsView::drawInlineGraphic(
    KelmoObjectBase& graphic, const Object& host, GraphicsRect rect, GraphicsRect clip, GraphicsContext& context)
{
    const GraphicsRect own = FloatingItemContainerView::GetObjectBaseRect(&graphic);
    const GraphicsPoint offset { rect.x - own.x, rect.y - own.y };
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return;
    m_placements[HostOf(&graphic) ? HostOf(&graphic) : &host] = { offset };
    m_inserting = Layer::kInline;
    // New frames start at this index: with 5 frames already present, drawing starts at index 5 and
    // leaves the earlier ones alone.
    const size_t first = viewObjects().size();
    insertDorvelObject(&graphic);
    const FrameList frames = viewObjects();
    context.SaveState();
    // Set inside the saved state, so the clip ends with this graphic.
    context.ClipToRect(clip);
    for (size_t i = first; i < frames.size(); ++i)
        drawFrameTree(*frames[i], context);
    context.RestoreState();
}

void PageFloatingItemsView::drawLayer(Layer layer, GraphicsContext& context)
{
    const FrameList frames = viewObjects();
    for (const Ref<BaseOfficeDocumentFrameView>& frame : frames) {
        // Frames keep their list order within a layer, and one with no recorded layer is skipped.
        const auto found = m_layers.find(frame.get());
        if (found != m_layers.end() && found->second == layer)
            drawFrameTree(*frame, context);
    }
}

size_t PageFloatingItemsView::frameCount(Layer layer) const
{
    size_t n = 0;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : viewObjects()) {
        const auto found = m_layers.find(frame.get());
        // The whole condition adds 0 or 1.
        n += found != m_layers.end() && found->second == layer;
    }
    return n;
}

} // namespace kelmo
