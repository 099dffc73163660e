#pragma once

// The text loupe: a view that draws another view's layer around a touch
// point, magnified. The round style is a 100 x 100 disc at 1.5 times with
// the magnified view's caret, framed by "loop.png"; the selection style a
// 140 x 60 callout with a pointer, one line at 1.2 x 20 / lineHeight (24
// units high) with the magnified view's selection, or 1.2 times without a
// line height. Both render into an off-screen image first, flipped, which
// drawing the image flips back. It is shown by being added to a parent.
//
// Unusable numbers are bounded: a touch that is not finite is ignored and
// one beyond kMaxTouch is clamped; the rectangular scale stays within
// kMinScale ... kMaxScale whatever the line height.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIView.h"

#include <cmath>
#include <cstdint>

namespace kelmo {

// What a view magnified by the loupe draws over its own layer.
class MagnifiedTextView {
public:
    virtual ~MagnifiedTextView() = default;
    // Its caret into the context (the round loupe).
    virtual void drawCaretInContext(GraphicsContext& context) = 0;
    // Its selection into the current context (the rectangular loupe).
    virtual void drawSelection() = 0;
};

class NewMagnifierView final : public UIView {
public:
    static constexpr double kSelectionWidth = 140;
    static constexpr double kSelectionHeight = 60;
    static constexpr double kCircleSize = 100;
    static constexpr double kSelectionMagnification = 1.2;
    static constexpr double kCircleMagnification = 1.5;
    // The height a set line is drawn at, before the 1.2.
    static constexpr double kMagnifiedLineHeight = 20;
    static constexpr double kMinScale = 0.05;
    static constexpr double kMaxScale = 50;
    static constexpr double kMaxTouch = 1e7;
    static constexpr uint32_t kDefaultBackground = 0xFFFFFFFF;

    // The frame given is not used: the loupe is 100 x 100, round.
    static Ref<NewMagnifierView> viewWithFrame(GraphicsRect frame);
    static Ref<NewMagnifierView> initWithFrame(GraphicsRect frame) { return viewWithFrame(frame); }

    bool selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(bool selection);
    // In viewref's coordinates; the loupe's centre goes to the point less
    // the offsets.
    GraphicsPoint touchPoint() const { return m_touchPoint; }
    void setTouchPoint(GraphicsPoint point);
    // Not owned: the text view that shows the loupe owns it and is its
    // magnified view, so holding it would make a cycle; the owner clears it
    // when it hides the loupe or goes. Cleared too when the loupe leaves
    // its parent.
    UIView* viewref() const { return m_viewref; }
    void setViewref(UIView* view) { m_viewref = view; }
    double xOffset() const { return m_xOffset; }
    void setXOffset(double x) { m_xOffset = std::isfinite(x) ? x : 0; }
    double yOffset() const { return m_yOffset; }
    void setYOffset(double y) { m_yOffset = std::isfinite(y) ? y : 0; }
    // View units; 0 for none.
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double height) { m_lineHeight = std::isfinite(height) && height > 0 ? height : 0; }
    int32_t orientation() const { return m_orientation; }
    void setOrientation(int32_t orientation) { m_orientation = orientation; }
    // 0xRRGGBBAA painted behind the magnified content.
    uint32_t backgroundLoopColor() const { return m_background; }
    void setBackgroundLoopColor(uint32_t colour)
    {
        m_background = colour;
        setNeedsDisplay();
    }
    void clearCache() { }
    double magnification() const;

    void drawRect(const GraphicsRect& dirty) override;
    void didMoveToSuperview() override;
    void drawRectForCircleLoop(GraphicsContext& context, const GraphicsRect& rect);
    void drawRectForRectangularLoop(GraphicsContext& context, const GraphicsRect& rect);
    // The callout (shadowed gradient body with its pointer, inner outline)
    // around rect.
    static void drawRectangularFrame(const GraphicsRect& rect, GraphicsContext& context);
    // Adds the callout's outline (a rounded rect with a 12 x 12 pointer
    // centred under it) to the context's path.
    static void makeRectangularFramePath(GraphicsContext& context, const GraphicsRect& rect, double radius);
    // The magnified content alone, as drawn into the loupe before its
    // clip and frame: an image of the loupe's size (flipped, as drawn).
    RefPtr<GraphicsImage> magnifiedImage(double scale) const;

private:
    explicit NewMagnifierView(GraphicsRect frame);
    UIView* m_viewref = nullptr;
    GraphicsPoint m_touchPoint;
    double m_xOffset = 0;
    double m_yOffset = 0;
    double m_lineHeight = 0;
    int32_t m_orientation = 0;
    uint32_t m_background = kDefaultBackground;
    bool m_selectionStyle = false;
};

} // namespace kelmo
