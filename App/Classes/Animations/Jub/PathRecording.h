#pragma once

// A path built by the app before it is drawn: moves, lines, cubic curves and
// closes, kept as a list so it can be measured, tested and replayed into a
// graphics context. A path made by a Make constructor is handed back as a
// Ref the caller holds for as long as it needs it (nothing to release).

#include "App/Classes/Animations/Jub/Geometry.h"
#include "Platform/Foundation/Object.h"

#include <vector>

namespace kelmo {

class GraphicsContext;

class CGMutablePath final : public Object {
public:
    struct Element {
        enum class Kind { MoveTo, LineTo, CurveTo, Close } kind;
        CGPoint points[3];
    };

    static Ref<CGMutablePath> Create() { return adoptRef(new CGMutablePath()); }

    void MoveTo(CGPoint point);
    // Starts a figure at point when there is no current point.
    void LineTo(CGPoint point);
    void CurveTo(CGPoint control1, CGPoint control2, CGPoint end);
    void Close();
    bool IsEmpty() const noexcept { return m_elements.empty(); }
    bool HasCurrentPoint() const noexcept { return m_hasCurrent; }
    CGPoint CurrentPoint() const noexcept { return m_current; }
    const std::vector<Element>& Elements() const noexcept { return m_elements; }

    // Appends the path to the context's current path.
    void AddToContext(GraphicsContext& context) const;

private:
    CGMutablePath() = default;
    std::vector<Element> m_elements;
    CGPoint m_start;
    CGPoint m_current;
    bool m_hasCurrent = false;
};

} // namespace kelmo
