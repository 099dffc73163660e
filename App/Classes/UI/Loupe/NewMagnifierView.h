#pragma once

// The text loupe: a view that draws another view's layer around a touch
// point, magnified. The selection style is a 140 x 60 rectangle at 1.2
// times (a set line height is magnified to 24 units instead, the line's
// top at the middle); the other style a 100 x 100 circle at 1.5 times.
// It is shown by being added to a parent view.

#include "Platform/UI/UIView.h"

#include <cmath>
#include <cstdint>

namespace kelmo {

class NewMagnifierView final : public UIView {
public:
    static constexpr double kSelectionWidth = 140;
    static constexpr double kSelectionHeight = 60;
    static constexpr double kCircleSize = 100;
    static constexpr double kSelectionMagnification = 1.2;
    static constexpr double kCircleMagnification = 1.5;
    // The height a set line is drawn at, before the 1.2.
    static constexpr double kMagnifiedLineHeight = 20;

    static Ref<NewMagnifierView> viewWithFrame(GraphicsRect frame);

    bool selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(bool selection);
    // In viewref's coordinates; the loupe's centre goes to the point less
    // the offsets.
    GraphicsPoint touchPoint() const { return m_touchPoint; }
    void setTouchPoint(GraphicsPoint point);
    // Not owned: whoever sets it clears it before the view goes.
    UIView* viewref() const { return m_viewref; }
    void setViewref(UIView* view) { m_viewref = view; }
    double xOffset() const { return m_xOffset; }
    void setXOffset(double x) { m_xOffset = x; }
    double yOffset() const { return m_yOffset; }
    void setYOffset(double y) { m_yOffset = y; }
    // View units; 0 for none.
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double height) { m_lineHeight = std::isfinite(height) && height > 0 ? height : 0; }
    int32_t orientation() const { return m_orientation; }
    void setOrientation(int32_t orientation) { m_orientation = orientation; }
    void clearCache() { }
    double magnification() const;

    void drawRect(const GraphicsRect& dirty) override;

private:
    explicit NewMagnifierView(GraphicsRect frame);
    UIView* m_viewref = nullptr;
    GraphicsPoint m_touchPoint;
    double m_xOffset = 0;
    double m_yOffset = 0;
    double m_lineHeight = 0;
    int32_t m_orientation = 0;
    bool m_selectionStyle = false;
};

} // namespace kelmo
