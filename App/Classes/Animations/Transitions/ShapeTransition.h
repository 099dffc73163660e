#pragma once

// The shape transition: the incoming slide shows through a mask that
// grows: a circle (a soft disc scaled up from nothing, in or out alike), a
// box, a diamond or a plus (soft-edged gradient slabs sliding in from the
// edges or corners; the plus's four corner pieces are slabs masked by
// slabs). Out opens the shape from the middle: the same pieces, run in
// reverse, mask the outgoing slide laid on top, so every run ends on the
// incoming slide.
//
// The disc bitmap is drawn once in start, at the parent's size in points
// but at most kMaxDiscSide pixels a side (the layer stretches it), so a
// huge transition view costs at most 64 MB.

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/Transitions/FadeCutNoneWipeTransitions.h"

namespace kelmo {

void registerShapeTransition();

class ShapeTransition final : public BuiltinTransition {
public:
    static Ref<ShapeTransition> make() { return adoptRef(new ShapeTransition()); }
    const char* className() const override { return "ShapeTransition"; }
    uint32_t allowedOptions() const override { return kOptionShapeMask | kOptionIn | kOptionOut; }
    uint32_t requiredOptions() const override { return 0; }
    static TransitionOptionsMenu optionsArray();
    void start() override;
    void stop() override;

    static constexpr double kMaxDiscSide = 4096;
    // A slab of the box and plus: colours white then clear (or the
    // reverse), its unit points and the centre it moves between on an
    // inward run.
    struct Piece {
        bool whiteFirst = true;
        GraphicsPoint startPoint, endPoint;
        GraphicsPoint from, to;
    };
    // Left, right, top, bottom.
    static std::vector<Piece> boxPieces(double width, double height);
    // Pieces 0 to 3 of the diamond.
    static std::vector<Piece> diamondPieces(double width, double height);
    // The circle's disc radius, and the scale its mask grows to.
    static double circleRadius(double width, double height);
    static double circleEndScale(double width, double height);

    // The layer the shape masks (the incoming slide's view, or the
    // outgoing one's for an outward box, diamond or plus).
    UIView* maskedView() const { return m_maskedView.get(); }

private:
    ShapeTransition() = default;
    Ref<CAGradientLayer> makePiece(const Piece& piece, bool reverse, bool reports);
    Ref<CALayer> buildCircle();

    RefPtr<UIView> m_maskedView;
};

} // namespace kelmo
