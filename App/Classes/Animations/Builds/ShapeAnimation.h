#pragma once

// The shape build: an object revealed or hidden through a window of a
// circle, a box, a diamond or a plus (the shape field of the options).
// In, the hidden region shrinks from the edges to the centre; Out, it grows
// from the centre. An entrance always reveals and an exit always hides: an
// entrance Out grows a shown window from the centre (the window's soft edge
// outside it), and an exit In shrinks that window back to the centre.
//
// The circle's hole is a picture of the view's size (its window a disc
// picture), kept in the shared object cache by kind and size; the others
// are gradient layers. The circle's scale reaches far enough that the
// object's corners are hidden at the start of In and shown at the end of a
// growing window. The mask goes when the effect ends or is stopped.

#include "App/Classes/Animations/Builds/MaskBuildSupport.h"
#include "App/Classes/Animations/BuiltinAnimations.h"

#include <utility>
#include <vector>

namespace kelmo {

void registerShapeAnimation();

class ShapeAnimation final : public MaskedBuild {
public:
    static Ref<ShapeAnimation> make() { return adoptRef(new ShapeAnimation()); }
    const char* className() const override { return "ShapeAnimation"; }
    uint32_t allowedOptions() const override { return 0xC30000C0; }
    uint32_t requiredOptions() const override { return 0; }
    static std::vector<std::pair<uint32_t, const char*>> optionsArray();
    static constexpr double kCircleSoftEdge = 0.2;
    static constexpr double kSoftEdge = 0.1;
    // The soft ends of the growing window's bands, of their length.
    static constexpr double kWindowBandEdge = 0.1;
    // The diamond window's soft edge, in its own size (the edge at 1).
    static constexpr double kDiamondWindowEdge = 0.1;
    // Its scale when open: the corners lie at twice the edge midpoints.
    static constexpr double kDiamondWindowScale = 2;

    // How the start plays: the hole of the shape closing (In) or opening
    // (Out), or a shown window growing or shrinking.
    enum class Form { kHoleClosing, kHoleOpening, kWindowGrowing, kWindowShrinking };
    static Form formForOptions(uint32_t options);
    // The circle's scale at its widest for a view of the size.
    static double circleScale(GraphicsSize size);

    void startWithView(UIView& view, bool primary) override;

    // A picture of the size (drawn now): a radial gradient about its centre
    // out to half its larger side, the inner colour to 0.8 of the radius,
    // then to the outer one.
    static RefPtr<UIImage> ringImage(GraphicsSize size, const GraphicsColor& inner, const GraphicsColor& outer);
    // The circle's pictures for a view of the size, from the shared cache.
    static RefPtr<UIImage> holeImage(GraphicsSize size);
    static RefPtr<UIImage> discImage(GraphicsSize size);

private:
    ShapeAnimation() = default;
    Ref<CALayer> circleMask(UIView& view, bool primary, Form form);
    Ref<CALayer> boxMask(UIView& view, bool primary, Form form, bool plus);
    Ref<CALayer> diamondMask(UIView& view, bool primary, Form form);
    Ref<CALayer> diamondWindowMask(UIView& view, bool primary, Form form);
    Ref<CALayer> windowMask(UIView& view, bool primary, Form form, bool plus);
};

} // namespace kelmo
