#pragma once

// What the border drawers and the decoration strategy ask of the view they
// draw for: how many device pixels one text unit (a point) covers.

namespace kelmo {

class TextUnitMetricsProtocol {
public:
    virtual ~TextUnitMetricsProtocol() = default;
    virtual double pixelsPerTextUnit() const = 0;
};

} // namespace kelmo
