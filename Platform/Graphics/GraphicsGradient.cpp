/*
 * Turns a colour list and an optional location list into finite stops in ascending order.
 */
#include "Platform/Graphics/GraphicsGradient.h"

#include "Platform/Graphics/GraphicsLimits.h"

#include <algorithm>

namespace kelmo {

Ref<GraphicsGradient> GraphicsGradient::Create(
    const std::vector<GraphicsColor>& colors, const std::vector<double>& locations)
{
    Ref<GraphicsGradient> gradient = adoptRef(new GraphicsGradient());
    const size_t count = std::min(colors.size(), GraphicsLimits::kMaxGradientStops);
    auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    for (size_t i = 0; i < count; ++i) {
        // Three colours land at 0, 0.5 and 1; a lone colour goes to 0, since count - 1 would
        // divide by zero.
        double location = count == 1 ? 0 : double(i) / double(count - 1);
        if (!locations.empty()) {
            // A colour past the end of a shorter location list is left out.
            if (i >= locations.size() || !std::isfinite(locations[i]))
                continue;
            location = std::clamp(locations[i], 0.0, 1.0);
        }
        const GraphicsColor& c = colors[i];
        gradient->m_stops.push_back({ location, { unit(c.red), unit(c.green), unit(c.blue), unit(c.alpha) } });
    }
    // Stable, so stops sharing a location keep their given order and form a hard edge.
    std::stable_sort(gradient->m_stops.begin(), gradient->m_stops.end(),
        [](const Stop& a, const Stop& b) { return a.location < b.location; });
    return gradient;
}

} // namespace kelmo
