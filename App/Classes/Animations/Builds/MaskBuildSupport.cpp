/*
 * Keeps track of masks set on views and makes the layers, bitmaps and paths those masks are built
 * from. InstalledMasks holds a reference to each view and its mask, and MaskedBuild clears them
 * when an effect stops on a view or its animation ends. Pictures all pass through
 * maskBitmapPixels, which decides whether a size can be drawn and how large; cachedMaskImage asks
 * it before looking in the shared cache, and draws only on a miss.
 */
#include "App/Classes/Animations/Builds/MaskBuildSupport.h"

#include "App/Classes/Animations/Jub/GeometryUtilities.h"
#include "App/Classes/Animations/Jub/RuntimeHelpers.h"
#include "App/Classes/Animations/ObjectCache.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Platform/Graphics/GraphicsGradient.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

void InstalledMasks::install(UIView& view, CALayer& mask)
{
    // Dropping the earlier record first keeps at most one for each view, which remove relies on
    // when it returns after its first match.
    remove(view);
    view.setMask(RefPtr<CALayer>(&mask));
    m_masks.emplace_back(Ref<UIView>(view), Ref<CALayer>(mask));
}

void InstalledMasks::remove(UIView& view)
{
    for (auto it = m_masks.begin(); it != m_masks.end(); ++it) {
        if (it->first.get() != &view)
            continue;
        // The view may have been given another mask since; that one stays. The record is erased
        // either way, as it no longer describes the view.
        if (view.mask() == it->second.get())
            view.setMask(nullptr);
        m_masks.erase(it);
        // Erasing invalidates the iterator, so the loop must not go on from here.
        return;
    }
}

void InstalledMasks::removeAll()
{
    while (!m_masks.empty()) {
        // The local reference keeps the view alive while remove erases the record that may hold
        // the last one. Each pass erases the last entry's view, so the loop ends.
        Ref<UIView> view = m_masks.back().first;
        remove(*view);
    }
}

void MaskedBuild::stopWithView(UIView& view, bool primary, bool finished)
{
    // Clears this view only; masks on the effect's other views stay until their own stop or the
    // end of the animation.
    m_masks.remove(view);
    BuiltinAnimation::stopWithView(view, primary, finished);
}

void MaskedBuild::animationDidStop(CAAnimation& animation, bool finished)
{
    // Holds the effect until this method returns, in case the calls below release the last other
    // reference to it.
    Ref<MaskedBuild> protect(*this);
    m_masks.removeAll();
    BuiltinAnimation::animationDidStop(animation, finished);
}

Ref<CABasicAnimation> addMaskMotion(BuiltinAnimation& effect, CALayer& layer, const std::string& keyPath,
    const CAValue& from, const CAValue& to, bool reports, bool onceOnly)
{
    // With onceOnly the motion runs a single time even if the effect repeats, so it can end before
    // the effect's other motions do.
    Ref<CABasicAnimation> animation = animationWithKeyPath<CABasicAnimation>(
        keyPath, 0, effect.duration(), onceOnly ? 1.0f : effect.repeatCount(), false);
    animation->setFromValue(from);
    animation->setToValue(to);
    if (reports)
        animation->setDelegate(effect.platformDelegate());
    addToLayer(*animation, layer);
    return animation;
}

Ref<CAGradientLayer> softBand(GraphicsRect bounds, bool vertical, double edge)
{
    const GraphicsColor white { 1, 1, 1, 1 }, clear { 1, 1, 1, 0 };
    Ref<CAGradientLayer> band = CAGradientLayer::Create();
    band->setFrame(bounds);
    band->setColors({ clear, white, white, clear });
    // The edge is a fraction of the band's length: 0.2 gives full white from 0.2 to 0.8. It should
    // lie between 0 and 0.5, or the stops are no longer in rising order.
    band->setLocations({ 0, edge, 1 - edge, 1 });
    band->setStartPoint({ 0, 0 });
    band->setEndPoint(vertical ? GraphicsPoint { 0, 1 } : GraphicsPoint { 1, 0 });
    return band;
}

BitmapPixels maskBitmapPixels(GraphicsSize size, double maxSide)
{
    // Sides under 1 are turned away before rounding down, so neither division below can be by
    // zero.
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width < 1 || size.height < 1)
        return {};
    const double w = std::floor(size.width), h = std::floor(size.height);
    // The 1.0 keeps small pictures from being enlarged. A size of 4096.7 x 1024 with a cap of 2048
    // becomes 4096 x 1024, shrinks by 0.5 and gives 2048 x 512. A very thin picture could shrink
    // to 0 on one side, hence the floor of 1 pixel below.
    const double shrink = std::min({ 1.0, maxSide / w, maxSide / h });
    return { std::max(1, int(w * shrink)), std::max(1, int(h * shrink)) };
}

RefPtr<GraphicsContext> maskBitmap(GraphicsSize size, double maxSide)
{
    const BitmapPixels pixels = maskBitmapPixels(size, maxSide);
    // Testing the width alone is enough: a size that can be drawn has at least 1 pixel on both
    // sides.
    if (!pixels.width)
        return nullptr;
    return GraphicsContext::CreateBitmap(pixels.width, pixels.height, GraphicsContext::BitmapFormat::kRGBA);
}

RefPtr<UIImage> maskBitmapImage(GraphicsContext& bitmap)
{
    RefPtr<GraphicsImage> image = bitmap.CreateImageSnapshot();
    if (!image)
        return nullptr;
    return UIImage::Create(image.releaseNonNull(), 1);
}

namespace {

uint64_t& MaskImagesDrawnCounter()
{
    static uint64_t count = 0;
    return count;
}

} // namespace

uint64_t maskImagesDrawn()
{
    return MaskImagesDrawnCounter();
}

RefPtr<UIImage> cachedMaskImage(
    const std::string& kind, GraphicsSize size, const std::function<RefPtr<UIImage>(GraphicsSize)>& draw)
{
    // Also guards the key below, since a NaN or infinite size must not reach the integer
    // conversion.
    const BitmapPixels pixels = maskBitmapPixels(size);
    if (!pixels.width)
        return nullptr;
    // Rounded down as the bitmap size is, so 100.9 x 50.2 and 100 x 50 share the key 100x50. The
    // key holds nothing but the size: a picture that also depends on an angle or a step needs a
    // kind of its own.
    const std::string key
        = std::to_string(int64_t(std::floor(size.width))) + "x" + std::to_string(int64_t(std::floor(size.height)));
    ObjectCache& cache = ObjectCache::sharedCache();
    if (RefPtr<UIImage> kept = cache.imageForKey(key.c_str(), kind.c_str()))
        return kept;
    RefPtr<UIImage> image = draw(size);
    // A failed drawing is neither counted nor kept, so the next call tries again.
    if (!image)
        return nullptr;
    ++MaskImagesDrawnCounter();
    cache.setImage(image, key.c_str(), kind.c_str());
    return image;
}

RefPtr<UIImage> fanImage(GraphicsSize size, double theta0, double step, double maxSide)
{
    RefPtr<GraphicsContext> context = maskBitmap(size, maxSide);
    if (!context)
        return nullptr;
    const double cx = context->GetWidth() / 2.0, cy = context->GetHeight() / 2.0;
    // Half the diagonal is at most about 0.71 of the larger side, so with steps up to a quarter
    // turn the wedges' straight outer edges stay clear of the corners.
    const double r = std::max(context->GetWidth(), context->GetHeight());
    double a = theta0;
    for (int k = 0; k < 10; ++k) {
        context->BeginPath();
        context->MoveTo(cx, cy);
        context->LineTo(cx + r * std::cos(a), cy + r * std::sin(a));
        // Each wedge starts at the very angle where the one before ended. With theta0 0 and step
        // 0.1, the third runs from 0.2 to 0.3 with alpha 0.3.
        a += step;
        context->LineTo(cx + r * std::cos(a), cy + r * std::sin(a));
        context->ClosePath();
        context->SetFillColor(GraphicsColor { 1, 1, 1, (k + 1) / 10.0 });
        context->FillPath();
    }
    return maskBitmapImage(*context);
}

std::vector<RefPtr<GraphicsPath>> sectorPaths(GraphicsPoint centre, double r, double start, double eFirst, double eLast)
{
    std::vector<RefPtr<GraphicsPath>> paths;
    for (int i = 0; i < 10; ++i) {
        // Dividing by 9 and not 10 makes both ends exact: the first path ends at eFirst and the
        // tenth at eLast. From 0.5 to 5 the ends are 0.5 apart.
        const float end = MapValue<double, float>(i, 0, 9, float(eFirst), float(eLast));
        Ref<CGMutablePath> arc = CGPathMakeWithPiecewiseArc(nullptr, { centre.x, centre.y }, r, start, end, true, 20);
        Ref<GraphicsPath> path = GraphicsPath::Create();
        // Copies the arc into a path of the drawing type. Only moves and lines are carried over,
        // so an arc made of curves would lose them here.
        for (const CGMutablePath::Element& e : arc->Elements()) {
            if (e.kind == CGMutablePath::Element::Kind::MoveTo)
                path->MoveTo(e.points[0].x, e.points[0].y);
            else if (e.kind == CGMutablePath::Element::Kind::LineTo)
                path->LineTo(e.points[0].x, e.points[0].y);
        }
        paths.push_back(RefPtr<GraphicsPath>(std::move(path)));
    }
    return paths;
}

} // namespace kelmo
