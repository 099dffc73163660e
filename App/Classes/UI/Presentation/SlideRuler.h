#pragma once

// The ruler along the slide view while an object is dragged: the base
// ruler's drawing, then yellow lines at the active object's two edges
// across the ruler and, when asked, an orange line halfway between them.

#include "App/Classes/UI/Choosers/RulerBase.h"

#include <optional>

namespace kelmo {

class SlideRuler final : public RulerBase {
public:
    static constexpr GraphicsColor kEdgeColor { 1, 1, 0, 1 };
    static constexpr GraphicsColor kCentreColor { 1, 0.5, 0, 1 };

    // Not supported: reported, and nothing made.
    static RefPtr<SlideRuler> initWithFrame(GraphicsRect frame);
    static Ref<SlideRuler> initWithFrame(GraphicsRect frame, unsigned drawOptions);

    bool m_bDrawCentreLine = true;

    // Where the edge lines go along the ruler (y for a vertical ruler, x
    // for a horizontal one) and the centre between them; none without an
    // associated slide view or an active object.
    struct EdgeMarkers {
        double first;
        double second;
        double centre;
    };
    std::optional<EdgeMarkers> shapeEdgeMarkers();

    void drawRect(const GraphicsRect& dirty) override;
    void drawShapeEdgeMarkers(GraphicsContext& context);

private:
    SlideRuler(GraphicsRect frame, unsigned drawOptions) : RulerBase(frame, drawOptions) { }
};

} // namespace kelmo
