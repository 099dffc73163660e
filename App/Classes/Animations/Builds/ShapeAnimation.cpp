/*
 * Shows or hides a view through a mask of moving or scaling layers. startWithView reads two things
 * from the options: the Form, which says whether a window or a hole changes and in which
 * direction, and the shape. It has one of the mask builders make the layers over the view's bounds
 * and installs the result. White parts of a mask show the object and clear parts hide it. Each
 * builder passes the primary flag to a single motion, so one layer reports the end for the whole
 * mask.
 */
#include "App/Classes/Animations/Builds/ShapeAnimation.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Platform/Graphics/GraphicsGradient.h"
#include "Platform/UI/CAShapeLayer.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// Paints the inner colour flat out to 1 − kCircleSoftEdge of the radius and blends it to the outer
// colour at the rim. The radius is half the longer side, so in a 200 by 100 bitmap the circle has
// radius 100 about (100, 50) and runs past the top and bottom. Returns null when there is no
// bitmap to draw in.
RefPtr<UIImage> ShapeAnimation::ringImage(GraphicsSize size, const GraphicsColor& inner, const GraphicsColor& outer)
{
    RefPtr<GraphicsContext> context = maskBitmap(size);
    if (!context)
        return nullptr;
    const double r = std::max(context->GetWidth(), context->GetHeight()) / 2.0;
    const GraphicsPoint c { context->GetWidth() / 2.0, context->GetHeight() / 2.0 };
    Ref<GraphicsGradient> gradient
        = GraphicsGradient::Create({ inner, inner, outer }, { 0, 1 - ShapeAnimation::kCircleSoftEdge, 1 });
    context->DrawRadialGradient(*gradient, c, 0, c, r, { true, true });
    return maskBitmapImage(*context);
}

namespace {

// One soft-edged sheet that slides in from a side. start and end are gradient points within the
// layer, while from and to are places for its centre. For the left row and w = 100 the centre goes
// from −50 to 10, so the end of the solid white moves from −10 to 50. The right row mirrors this
// from 110 to 50, and the two solid parts meet in the middle.
struct ShapeEdgeRow {
    bool whiteFirst;
    GraphicsPoint start, end;
    // In's from and to, as fractions of (w, h).
    GraphicsPoint from, to;
};

// Left, right, top, bottom.
const ShapeEdgeRow kBoxEdges[4] = {
    { true, { 0.9, 0 }, { 1, 0 }, { -0.5, 0.5 }, { 0.1, 0.5 } },
    { false, { 0, 0 }, { 0.1, 0 }, { 1.5, 0.5 }, { 0.9, 0.5 } },
    { true, { 0, 0.9 }, { 0, 1 }, { 0.5, -0.5 }, { 0.5, 0.1 } },
    { false, { 0, 0 }, { 0, 0.1 }, { 0.5, 1.5 }, { 0.5, 0.9 } },
};

} // namespace

void registerShapeAnimation()
{
    BuiltinAnimation::registerAnimationClass<ShapeAnimation>("ShapeAnimation");
}

// The low bits choose in or out and the high bits the shape, with none for a circle: 0x2000080 is
// the diamond going out.
std::vector<std::pair<uint32_t, const char*>> ShapeAnimation::optionsArray()
{
    return { { 0x40, "!Circle In!" }, { 0x80, "!Circle Out!" }, { 0x1000040, "!Box In!" }, { 0x1000080, "!Box Out!" },
        { 0x2000040, "!Diamond In!" }, { 0x2000080, "!Diamond Out!" }, { 0x3000040, "!Plus In!" },
        { 0x3000080, "!Plus Out!" } };
}

// An entrance going out grows a window from the centre, and an exit going in shrinks one. The
// remaining pairs work from the rim: an entrance going in closes a hole, and an exit going out
// opens one. Without an entrance or exit bit the result is a hole form too.
ShapeAnimation::Form ShapeAnimation::formForOptions(uint32_t options)
{
    const bool out = options & kOptionOut;
    if ((options & kOptionEntrance) && out)
        return Form::kWindowGrowing;
    if ((options & kOptionExit) && !out)
        return Form::kWindowShrinking;
    return out ? Form::kHoleOpening : Form::kHoleClosing;
}

double ShapeAnimation::circleScale(GraphicsSize size)
{
    const double w = size.width, h = size.height;
    const double r = std::max(w, h) / 2;
    if (!(r > 0))
        return 1.5;
    const double corner = std::sqrt(w * w + h * h) / 2;
    return std::max(1.5, corner / ((1 - kCircleSoftEdge) * r));
}

// The hole and the disc have the same sizes but opposite colours, so they need different cache
// names.
RefPtr<UIImage> ShapeAnimation::holeImage(GraphicsSize size)
{
    return cachedMaskImage(
        "ShapeAnimation.hole", size, [](GraphicsSize s) { return ringImage(s, kMaskClear, kMaskWhite); });
}

RefPtr<UIImage> ShapeAnimation::discImage(GraphicsSize size)
{
    return cachedMaskImage(
        "ShapeAnimation.disc", size, [](GraphicsSize s) { return ringImage(s, kMaskWhite, kMaskClear); });
}

Ref<CALayer> ShapeAnimation::circleMask(UIView& view, bool primary, Form form)
{
    const GraphicsRect b = view.bounds();
    const double w = b.width, h = b.height;
    const GraphicsPoint c { b.x + w / 2, b.y + h / 2 };
    const double scale = circleScale({ w, h });
    const bool window = form == Form::kWindowGrowing || form == Form::kWindowShrinking;
    // Closing and growing run forward; the other two the same backward.
    const bool backward = form == Form::kHoleOpening || form == Form::kWindowShrinking;
    Ref<CALayer> mask = CALayer::Create();

    Ref<CALayer> image = CALayer::Create();
    image->setBounds(b);
    image->setPosition(c);
    RefPtr<UIImage> picture = window ? discImage({ w, h }) : holeImage({ w, h });
    if (picture)
        image->setContents(picture->CopyCGImage());
    // "closed" is the scale at which the object is hidden and "open" the one at which it is shown.
    // A window is therefore closed at 0, but a hole is closed at full scale, when it covers
    // everything.
    const double closed = window ? 0 : scale, open = window ? scale : 0;
    addMaskMotion(*this, *image, "transform.scale", backward ? open : closed, backward ? closed : open, primary);
    mask->addSublayer(image);
    if (window)
        return mask;

    // A hole image that shrinks towards the centre leaves the rim of the view without any white.
    // Four plain rectangles slide in from the sides to cover it. The left one starts
    // kCircleSoftEdge of a width outside the view and ends centred on x = 0, covering the left
    // half; the right one covers the other half. A window needs none of this, since the area
    // outside its disc is meant to stay hidden.
    Ref<GraphicsPath> rect = GraphicsPath::Create();
    rect->AddRect(b);
    const double k = 0.5 + kCircleSoftEdge;
    const GraphicsPoint outside[4]
        = { { -k * w, h / 2 }, { (1 + k) * w, h / 2 }, { w / 2, -k * h }, { w / 2, (1 + k) * h } };
    const GraphicsPoint inside[4] = { { 0, h / 2 }, { w, h / 2 }, { w / 2, 0 }, { w / 2, h } };
    for (int i = 0; i < 4; ++i) {
        Ref<CAShapeLayer> side = CAShapeLayer::Create();
        side->setBounds(b);
        side->setPath(RefPtr<GraphicsPath>(rect));
        addMaskMotion(
            *this, *side, "position", backward ? inside[i] : outside[i], backward ? outside[i] : inside[i], false);
        if (i == 3)
            side->setPosition(c);
        mask->addSublayer(side);
    }
    return mask;
}

Ref<CALayer> ShapeAnimation::boxMask(UIView& view, bool primary, Form form, bool plus)
{
    const GraphicsRect b = view.bounds();
    const double w = b.width, h = b.height;
    // startWithView sends only the two hole forms here, so whatever is not opening is closing.
    const bool backward = form == Form::kHoleOpening;
    auto edge = [&](int i, bool reports) {
        const ShapeEdgeRow& row = kBoxEdges[i];
        Ref<CAGradientLayer> layer = CAGradientLayer::Create();
        layer->setFrame(b);
        layer->setColors(row.whiteFirst ? std::vector<GraphicsColor> { kMaskWhite, kMaskClear }
                                        : std::vector<GraphicsColor> { kMaskClear, kMaskWhite });
        layer->setStartPoint(row.start);
        layer->setEndPoint(row.end);
        const GraphicsPoint from { row.from.x * w, row.from.y * h }, to { row.to.x * w, row.to.y * h };
        addMaskMotion(*this, *layer, "position", backward ? to : from, backward ? from : to, reports);
        return layer;
    };
    Ref<CALayer> mask = CALayer::Create();
    // Four separate sheets add up: what none of them covers is a rectangle that shrinks as they
    // close in.
    if (!plus) {
        for (int i = 0; i < 4; ++i)
            mask->addSublayer(edge(i, primary && i == 0));
        return mask;
    }
    // Two of each edge; four masked by another, each showing a corner.
    Ref<CAGradientLayer> leftA = edge(0, primary), leftB = edge(0, false);
    Ref<CAGradientLayer> rightA = edge(1, false), rightB = edge(1, false);
    Ref<CAGradientLayer> topA = edge(2, false), topB = edge(2, false);
    Ref<CAGradientLayer> bottomA = edge(3, false), bottomB = edge(3, false);
    // A layer shows only where its mask is white too, so each pair leaves one corner: bottom left,
    // bottom right, top right, top left. The corners grow towards the centre and the part still
    // hidden is a plus. A layer can serve in one place only, as a sublayer or as one mask, which
    // is why every edge exists twice.
    leftA->setMask(bottomA.get());
    bottomB->setMask(rightA.get());
    rightB->setMask(topA.get());
    topB->setMask(leftB.get());
    mask->addSublayer(leftA);
    mask->addSublayer(bottomB);
    mask->addSublayer(rightB);
    mask->addSublayer(topB);
    return mask;
}

Ref<CALayer> ShapeAnimation::diamondMask(UIView& view, bool primary, Form form)
{
    const GraphicsRect b = view.bounds();
    const double w = b.width, h = b.height;
    const double pi = kMaskPi;
    struct Row {
        double a;
        bool whiteFirst;
        double rs, re;
        GraphicsPoint outside;
    };
    // a is the gradient's direction as a fraction of π, and rs and re are distances along it from
    // the layer's centre. Opposite sheets share a direction and swap their colours.
    const Row rows[4] = {
        { 0.25, true, 0.45, 0.5, { -0.5, -0.5 } },
        { 0.25, false, -0.5, -0.45, { 1.5, 1.5 } },
        { 0.75, true, 0.45, 0.5, { 1.5, -0.5 } },
        { 0.75, false, -0.5, -0.45, { -0.5, 1.5 } },
    };
    const bool backward = form == Form::kHoleOpening;
    const GraphicsPoint centre { w / 2, h / 2 };
    Ref<CALayer> mask = CALayer::Create();
    for (int i = 0; i < 4; ++i) {
        const Row& row = rows[i];
        Ref<CAGradientLayer> layer = CAGradientLayer::Create();
        layer->setFrame(b);
        layer->setColors(row.whiteFirst ? std::vector<GraphicsColor> { kMaskWhite, kMaskClear }
                                        : std::vector<GraphicsColor> { kMaskClear, kMaskWhite });
        // For the first row the direction is 45°, so white ends at 0.5 + 0.45 × 0.707 = 0.818 and
        // clear begins at 0.854 on both axes. The sheet is white towards the upper left, comes in
        // from that corner, and its slanted edge forms one side of the diamond.
        const double ca = std::cos(row.a * pi), sa = std::sin(row.a * pi);
        layer->setStartPoint({ 0.5 + row.rs * ca, 0.5 + row.rs * sa });
        layer->setEndPoint({ 0.5 + row.re * ca, 0.5 + row.re * sa });
        const GraphicsPoint outside { row.outside.x * w, row.outside.y * h };
        addMaskMotion(
            *this, *layer, "position", backward ? centre : outside, backward ? outside : centre, primary && i == 0);
        mask->addSublayer(layer);
    }
    return mask;
}

Ref<CALayer> ShapeAnimation::windowMask(UIView& view, bool primary, Form form, bool plus)
{
    const GraphicsRect b = view.bounds();
    const bool backward = form == Form::kWindowShrinking;
    // Scales the middle 1 − 2 × kWindowBandEdge of a band up to the full size. If the edge were
    // 0.1 the factor would be 1.25, and 0.8 × 1.25 = 1, which leaves the soft margins outside the
    // view.
    const double open = 1 / (1 - 2 * kWindowBandEdge);
    Ref<CAGradientLayer> across = softBand(b, false, kWindowBandEdge);
    Ref<CAGradientLayer> down = softBand(b, true, kWindowBandEdge);
    addMaskMotion(*this, *across, "transform.scale.x", backward ? open : 0.0, backward ? 0.0 : open, primary);
    addMaskMotion(*this, *down, "transform.scale.y", backward ? open : 0.0, backward ? 0.0 : open, false);
    Ref<CALayer> mask = CALayer::Create();
    if (plus) {
        // The cross of the two bands, each over the whole object one way.
        mask->addSublayer(across);
        mask->addSublayer(down);
    } else {
        // The band down masks the band across: their product is a box,
        // scaled in x by the first and in y by the second.
        across->setMask(down.get());
        mask->addSublayer(across);
    }
    return mask;
}

Ref<CALayer> ShapeAnimation::diamondWindowMask(UIView& view, bool primary, Form form)
{
    const GraphicsRect b = view.bounds();
    // Both sizes are divided by below, so an empty view gets a tiny size instead of zero.
    const double w = std::max(b.width, 1e-6), h = std::max(b.height, 1e-6);
    const bool backward = form == Form::kWindowShrinking;
    const double e = kDiamondWindowEdge;
    // Four half-planes, each white on the centre's side of one edge of the
    // diamond through the edge midpoints, fading outwards; each masks the
    // one before, so together they show the diamond.
    const int signs[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
    // On the diamond's edge 2|x|/w + 2|y|/h equals 1, measured from the centre. norm is the
    // squared length of that sum's gradient, and dividing by it makes the step (dx, dy) raise the
    // sum by exactly e. For 200 by 100 norm is 0.0005 and the step (20e, 40e): 0.2e + 0.8e = e.
    // The step is in points, hence the later division by w and h to get unit coordinates.
    const double norm = 4 / (w * w) + 4 / (h * h);
    std::vector<Ref<CAGradientLayer>> planes;
    for (const auto& sign : signs) {
        Ref<CAGradientLayer> plane = CAGradientLayer::Create();
        plane->setFrame(b);
        plane->setColors({ kMaskWhite, kMaskClear });
        const GraphicsPoint start { 0.5 + sign[0] / 4.0, 0.5 + sign[1] / 4.0 };
        const double dx = e * sign[0] * 2 / w / norm, dy = e * sign[1] * 2 / h / norm;
        plane->setStartPoint(start);
        plane->setEndPoint({ start.x + dx / w, start.y + dy / h });
        if (!planes.empty())
            planes.back()->setMask(plane.get());
        planes.push_back(plane);
    }
    // The other three planes hang off the first as a chain of masks and live in its coordinates,
    // so scaling the first scales the whole diamond.
    addMaskMotion(*this, *planes.front(), "transform.scale", backward ? kDiamondWindowScale : 0.0,
        backward ? 0.0 : kDiamondWindowScale, primary);
    Ref<CALayer> mask = CALayer::Create();
    mask->addSublayer(planes.front());
    return mask;
}

void ShapeAnimation::startWithView(UIView& view, bool primary)
{
    // The base runs before the options are read and the mask is built.
    BuiltinAnimation::startWithView(view, primary);
    const uint32_t options = effectiveOptions();
    const Form form = formForOptions(options);
    const uint32_t shape = options & kOptionShapeMask;
    const bool window = form == Form::kWindowGrowing || form == Form::kWindowShrinking;
    RefPtr<CALayer> mask;
    // No shape bits mean a circle, which handles windows and holes itself. Box and plus share a
    // builder in either case and differ by the last argument, while the diamond has one builder
    // for windows and another for holes.
    if (shape == 0)
        mask = circleMask(view, primary, form);
    else if (window && shape != kOptionShapeDiamond)
        mask = windowMask(view, primary, form, shape == kOptionShapePlus);
    else if (window)
        mask = diamondWindowMask(view, primary, form);
    else if (shape == kOptionShapeDiamond)
        mask = diamondMask(view, primary, form);
    else
        mask = boxMask(view, primary, form, shape == kOptionShapePlus);
    masks().install(view, *mask);
}

} // namespace kelmo
