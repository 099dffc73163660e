#pragma once

// A coloured tiling pattern: a cell drawn by a callback (or an image) and
// repeated every xStep, yStep units of pattern space. The pattern matrix
// maps pattern space to the context's default user space, so the cells
// stay anchored there whatever the current transformation is.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <functional>
#include <mutex>

typedef struct _cairo_surface cairo_surface_t;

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

    ~GraphicsPattern() override;

private:
    friend class GraphicsContext;
    GraphicsPattern() = default;
    // The last rendered cell, for the device scale it was drawn at (a new
    // reference taken).
    void SetCache(cairo_surface_t* tile, double scale, double sx, double sy) const;
    // A new reference to the cell drawn at the scale, or null.
    cairo_surface_t* GetCache(double scale, double& sx, double& sy) const;
    // Contexts on other threads may share the pattern.
    mutable std::mutex m_cacheLock;
    mutable cairo_surface_t* m_cache = nullptr;
    mutable double m_cacheScale = 0, m_cacheSX = 1, m_cacheSY = 1;
    GraphicsRect m_bounds;
    GraphicsTransform m_matrix;
    double m_xStep = 0;
    double m_yStep = 0;
    DrawCell m_draw;
    RefPtr<GraphicsImage> m_image;
};

} // namespace kelmo
