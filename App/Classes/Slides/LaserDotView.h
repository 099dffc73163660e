#pragma once

// The presenter's pointer over a slide: a red dot of 20 x 20 points (three
// discs, the outer two translucent) under the view tag 10001, taking no
// touches. Slide views post and follow its moves (SingleSlideView).

#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/UIView.h"

namespace kelmo {

class Dictionary;

class LaserDotView final : public UIView {
public:
    static constexpr long kTag = 10001;
    static constexpr double kSide = 20;
    static Ref<LaserDotView> Create();
    void drawRect(const GraphicsRect& dirty) override;

private:
    LaserDotView();
};

// A point in a notification's user info.
class LaserDotPoint final : public Object {
public:
    static Ref<LaserDotPoint> Create(GraphicsPoint point) { return adoptRef(new LaserDotPoint(point)); }
    GraphicsPoint point() const { return m_point; }
    // The point under key; false when there is none or it is not finite.
    static bool Get(const Dictionary* userInfo, std::u16string_view key, GraphicsPoint& point);

private:
    explicit LaserDotPoint(GraphicsPoint point) : m_point(point) { }
    GraphicsPoint m_point;
};

} // namespace kelmo
