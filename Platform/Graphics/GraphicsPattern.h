#pragma once

// A coloured tiling pattern: a cell drawn by a callback (or an image) and
// repeated every xStep, yStep units of pattern space. The pattern matrix
// maps pattern space to the context's default user space, so the cells
// stay anchored there whatever the current transformation is.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <functional>

namespace kelmo {

class GraphicsContext;

class GraphicsPattern final : public Object {
public:
    // Draws one cell into a context whose user space is pattern space.
    using DrawCell = std::function<void(GraphicsContext&)>;

    // Null when the steps or bounds are not positive and finite.
    static RefPtr<GraphicsPattern> Create(
        const GraphicsRect& bounds, const GraphicsTransform& matrix, double xStep, double yStep, DrawCell draw);
    // The image as one cell of its pixel size, upright in default space.
    static Ref<GraphicsPattern> CreateWithImage(Ref<GraphicsImage> image);

    const GraphicsRect& GetBounds() const { return m_bounds; }
    const GraphicsTransform& GetMatrix() const { return m_matrix; }
    double GetXStep() const { return m_xStep; }
    double GetYStep() const { return m_yStep; }
    const DrawCell& GetDraw() const { return m_draw; }
    GraphicsImage* GetImage() const { return m_image.get(); }

private:
    GraphicsPattern() = default;
    GraphicsRect m_bounds;
    GraphicsTransform m_matrix;
    double m_xStep = 0;
    double m_yStep = 0;
    DrawCell m_draw;
    RefPtr<GraphicsImage> m_image;
};

} // namespace kelmo
