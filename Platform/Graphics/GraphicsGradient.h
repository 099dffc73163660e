#pragma once

// A gradient's colour stops: colours at locations from 0 to 1, in order.
// Locations out of order are sorted, out-of-range ones clamped, non-finite
// ones dropped; more than GraphicsLimits::kMaxGradientStops are cut.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <vector>

namespace kelmo {

class GraphicsGradient final : public Object {
public:
    struct Stop {
        double location;
        GraphicsColor color;
    };
    // Without locations, the colours are spread evenly from 0 to 1.
    static Ref<GraphicsGradient> Create(const std::vector<GraphicsColor>& colors, const std::vector<double>& locations);

    const std::vector<Stop>& GetStops() const { return m_stops; }

private:
    GraphicsGradient() = default;
    std::vector<Stop> m_stops;
};

// How far a gradient paints beyond its ends.
struct GraphicsGradientExtend {
    bool before = false; // before the start point or inside the start circle
    bool after = false; // after the end point or outside the end circle
};

} // namespace kelmo
