#pragma once

// The frame container of one laid-out page: one frame per floating item of
// the page (groups flattened into their members), placed where the page's
// records put the items, in points from the paper's top left. Drawing is
// split in layers so the page painter can put each where it belongs: items
// below the text before the text, the others after it, header and footer
// items with the header and footer.

#include "App/Classes/UI/FloatingItemContainerView.h"

#include <unordered_map>

namespace kelmo {

class CoreTextPageInfo;
class FloatingItem;

class PageFloatingItemsView final : public FloatingItemContainerView {
public:
    enum class Layer : uint8_t { kHeaderFooterBelow, kHeaderFooterAbove, kBelowText, kAboveText, kInline };

    // None when the page's paper makes no view.
    static RefPtr<PageFloatingItemsView> initWithPage(CoreTextPageInfo& page);

    int32_t getDocumentParentType() const override { return 0; }
    // Engine lengths are inches, the page's units points (at zoom 1).
    double UnitFromLogicalUnit(double x) const override { return x * 72 * getScaleFactor(); }
    double LogicalUnitFromUnit(double x) const override { return x / (72 * getScaleFactor()); }
    // The object's rectangle on the page: its own rectangle moved with its
    // floating item's.
    GraphicsRect GetObjectBaseRect(KelmoObjectBase* object) override;
    void postAddFrame(BaseOfficeDocumentFrameView& frame) override;

    // Frames for an inline drawing whose host (its inline item) the text
    // laid at rect, drawn at once, clipped to clip.
    void drawInlineGraphic(
        KelmoObjectBase& graphic, const Object& host, GraphicsRect rect, GraphicsRect clip, GraphicsContext& context);
    // The frames of one layer, in stacking order.
    void drawLayer(Layer layer, GraphicsContext& context);
    size_t frameCount(Layer layer) const;

private:
    explicit PageFloatingItemsView(GraphicsRect frame) : FloatingItemContainerView(frame) { }
    void insertItems(CoreTextPageInfo& page);

    struct Placement {
        GraphicsPoint offset;
    };
    // By host (floating or inline item): how far its graphic's own
    // rectangle moves.
    std::unordered_map<const Object*, Placement> m_placements;
    std::unordered_map<const BaseOfficeDocumentFrameView*, Layer> m_layers;
    Layer m_inserting = Layer::kAboveText;
};

} // namespace kelmo
