/*
 * Shows or hides a slide through an animated alpha mask, while the slide itself stays still.
 * start() chooses the slide to mask and the shape: the circle is one bitmap that is scaled up, the
 * others are slide-sized gradient layers that slide in from outside or back out. boxPieces and
 * diamondPieces only describe such layers, and makePiece turns a description into a moving layer.
 * m_maskedView carries the choice over to stop(), which strips the animations and the mask from
 * that same view.
 */
#include "App/Classes/Animations/Transitions/ShapeTransition.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelmo {

void registerShapeTransition()
{
    BuiltinTransition::registerTransitionClass<ShapeTransition>("ShapeTransition");
}

TransitionOptionsMenu ShapeTransition::optionsArray()
{
    // The plus carries the bits of both box and diamond, so start() compares the masked shape as a
    // whole value instead of testing single bits.
    return { { 0x40, "!Circle In!" }, { 0x80, "!Circle Out!" }, { 0x1000040, "!Box In!" }, { 0x1000080, "!Box Out!" },
        { 0x2000040, "!Diamond In!" }, { 0x2000080, "!Diamond Out!" }, { 0x3000040, "!Plus In!" },
        { 0x3000080, "!Plus Out!" } };
}

// The order is left, right, top, bottom, and start() pairs the pieces by index for the plus. Each
// begins just outside its edge. At W = 400 the left piece's centre moves from -200 to 40, which
// leaves it white up to x = 200 and fading out by 240; the right piece ends white from 200 on, so
// no gap stays between them.
std::vector<ShapeTransition::Piece> ShapeTransition::boxPieces(double W, double H)
{
    const double f = 0.1;
    return {
        { true, { 1 - f, 0 }, { 1, 0 }, { -0.5 * W, H / 2 }, { f * W, H / 2 } },
        { false, { 0, 0 }, { f, 0 }, { 1.5 * W, H / 2 }, { (1 - f) * W, H / 2 } },
        { true, { 0, 1 - f }, { 0, 1 }, { W / 2, -0.5 * H }, { W / 2, f * H } },
        { false, { 0, 0 }, { 0, f }, { W / 2, 1.5 * H }, { W / 2, (1 - f) * H } },
    };
}

// Each piece enters from beyond one corner and ends on the slide's own frame. a and b are signed
// distances from the middle of the unit square along theta: 0.45 at pi / 4 gives about (0.818,
// 0.818).
std::vector<ShapeTransition::Piece> ShapeTransition::diamondPieces(double W, double H)
{
    struct Row {
        bool whiteFirst;
        double theta, a, b, x, y;
    };
    const double pi = std::numbers::pi;
    const Row rows[] = {
        { true, 0.25 * pi, 0.45, 0.5, -0.5, -0.5 },
        { false, 0.25 * pi, -0.5, -0.45, 1.5, 1.5 },
        { true, 0.75 * pi, 0.45, 0.5, 1.5, -0.5 },
        { false, 0.75 * pi, -0.5, -0.45, -0.5, 1.5 },
    };
    std::vector<Piece> pieces;
    for (const Row& row : rows) {
        auto unit = [&row](double d) {
            return GraphicsPoint { double(float(d * std::cos(row.theta) + 0.5)),
                double(float(d * std::sin(row.theta) + 0.5)) };
        };
        pieces.push_back({ row.whiteFirst, unit(row.a), unit(row.b), { row.x * W, row.y * H }, { 0.5 * W, 0.5 * H } });
    }
    return pieces;
}

double ShapeTransition::circleRadius(double W, double H)
{
    return std::min(W, H) * 0.5;
}

// R is the distance from centre to corner. At 400 by 300, R is 250 and the radius 150, so the
// scale is 250 / 150 * 1.2 = 2 and the disc's outer edge ends at 300. Neither side may be 0, as
// the radius divides.
double ShapeTransition::circleEndScale(double W, double H)
{
    const double R = std::sqrt((W / 2) * (W / 2) + (H / 2) * (H / 2));
    return float(R / circleRadius(W, H) * (1 + 0.2));
}

// The caller sets reports on one piece per mask, so the delegate hears of the end once and not
// once per layer.
Ref<CAGradientLayer> ShapeTransition::makePiece(const Piece& piece, bool reverse, bool reports)
{
    const GraphicsRect bounds = m_firstView->bounds();
    Ref<CAGradientLayer> layer = CAGradientLayer::Create();
    const GraphicsColor white { 1, 1, 1, 1 }, clear { 1, 1, 1, 0 };
    layer->setColors(piece.whiteFirst ? std::vector<GraphicsColor> { white, clear } : std::vector { clear, white });
    layer->setFrame(bounds);
    layer->setStartPoint(piece.startPoint);
    layer->setEndPoint(piece.endPoint);
    Ref<CABasicAnimation> move = CABasicAnimation::animationWithKeyPath("position");
    const GraphicsPoint from { piece.from.x + bounds.x, piece.from.y + bounds.y },
        to { piece.to.x + bounds.x, piece.to.y + bounds.y };
    setFromPoint(*move, reverse ? to : from);
    setToPoint(*move, reverse ? from : to);
    move->setDuration(duration());
    move->setBeginTime(CACurrentMediaTime());
    if (reports)
        move->setDelegate(RefPtr<CAAnimationDelegate>(this));
    addToLayer(*move, *layer);
    // When its animation goes, a layer falls back to its model position. Forward pieces rest on
    // the slide's frame, where together they cover it; a reversed piece has to rest outside, or
    // the outgoing slide would show again.
    if (reverse)
        layer->setPosition(from);
    return layer;
}

Ref<CALayer> ShapeTransition::buildCircle()
{
    const GraphicsRect bounds = m_firstView->bounds();
    const double W = bounds.width, H = bounds.height, f = 0.2;
    const double r = circleRadius(W, H);
    // The bitmap at most kMaxDiscSide a side; the layer stretches it.
    const double shrink = std::min({ 1.0, kMaxDiscSide / W, kMaxDiscSide / H });
    // Each side keeps at least one pixel. The radii below shrink by the same factor, so at 0.5 the
    // disc is drawn half as large and stretched back to radius r.
    const GraphicsSize pixels { std::max(1.0, std::floor(W * shrink)), std::max(1.0, std::floor(H * shrink)) };
    RefPtr<UIImage> disc = radialGradientImageWithSize(pixels, float((1 - f) * r * shrink), float(r * shrink),
        { 1, 1, 1, 1 }, { 1, 1, 1, 0 }, kGradientDrawsBeforeStart | kGradientDrawsAfterEnd);
    Ref<CALayer> mask = CALayer::Create();
    mask->setBounds(bounds);
    if (disc)
        mask->setContents(disc->CopyCGImage());
    mask->setPosition({ bounds.x + W / 2, bounds.y + H / 2 });
    Ref<CABasicAnimation> grow = CABasicAnimation::animationWithKeyPath("transform.scale");
    grow->setFromValue(0.0);
    grow->setToValue(circleEndScale(W, H));
    grow->setDuration(duration());
    grow->setBeginTime(CACurrentMediaTime());
    grow->setDelegate(RefPtr<CAAnimationDelegate>(this));
    addToLayer(*grow, *mask);
    // The model keeps a scale of 0 in z: the layer lies in its plane and
    // draws by its x-y projection.
    mask->setTransform(CATransform3D::Scaling(2, 2, 0));
    return mask;
}

void ShapeTransition::start()
{
    Ref<ShapeTransition> protect(*this);
    BuiltinTransition::start();
    if (!m_firstView || !m_secondView || !boundsUsable()) {
        addPlaceholderAnimation();
        return;
    }
    const GraphicsRect bounds = m_firstView->bounds();
    const uint32_t shape = effectiveOptions() & kOptionShapeMask;
    // The circle (shape 0) can only grow, so it masks the incoming slide whatever the direction
    // bits say.
    const bool out = shape != 0 && (effectiveOptions() & kOptionOut);
    // Out: the outgoing slide on top, masked by the reversed pieces.
    if (out)
        m_parentView->addSubview(*m_firstView);
    m_maskedView = out ? m_firstView.get() : m_secondView.get();
    RefPtr<CALayer> mask;
    if (shape == 0) {
        mask = buildCircle();
    } else {
        mask = CALayer::Create();
        mask->setFrame(bounds);
        const std::vector<Piece> box = boxPieces(bounds.width, bounds.height);
        if (shape == kOptionShapeBox) {
            for (size_t i = 0; i < box.size(); ++i)
                mask->addSublayer(*makePiece(box[i], out, i == 0));
        } else if (shape == kOptionShapeDiamond) {
            const std::vector<Piece> diamond = diamondPieces(bounds.width, bounds.height);
            for (size_t i = 0; i < diamond.size(); ++i)
                mask->addSublayer(*makePiece(diamond[i], out, i == 0));
        } else {
            // Left by bottom, bottom by right, right by top, top by left:
            // the four corners.
            const std::pair<size_t, size_t> pairs[] = { { 0, 3 }, { 3, 1 }, { 1, 2 }, { 2, 0 } };
            bool first = true;
            for (const auto& [shown, by] : pairs) {
                Ref<CAGradientLayer> piece = makePiece(box[shown], out, first);
                // Masking one piece by another multiplies their alphas, so left by bottom shows
                // just the lower left corner. Each pair joins a sideways move with an upright one;
                // the four corners close in and leave a plus. Every call makes a new layer, since
                // one layer cannot serve in two places.
                piece->setMask(makePiece(box[by], out, false).get());
                mask->addSublayer(*piece);
                first = false;
            }
        }
    }
    m_maskedView->layer().setMask(mask);
}

void ShapeTransition::stop()
{
    if (!beginStop())
        return;
    Ref<ShapeTransition> protect(*this);
    if (m_maskedView) {
        if (CALayer* mask = m_maskedView->layer().mask()) {
            // Keeps the mask alive should removing an animation lead to its release.
            Ref<CALayer> hold(*mask);
            mask->removeAllAnimations();
            // Removing animations affects a single layer, so the pieces and, for the plus, their
            // inner masks are visited one by one. The loop walks a copy of the list, which stays
            // valid if the mask's own list changes.
            for (const Ref<CALayer>& piece : std::vector<Ref<CALayer>>(mask->sublayers())) {
                piece->removeAllAnimations();
                if (CALayer* inner = piece->mask())
                    inner->removeAllAnimations();
            }
        }
        m_maskedView->layer().setMask(nullptr);
    }
    m_maskedView = nullptr;
    BuiltinTransition::stop();
}

} // namespace kelmo
