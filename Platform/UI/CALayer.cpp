#include "Platform/UI/CALayer.h"

#include "Platform/Graphics/GraphicsGradient.h"
#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIView.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <iterator>
#include <mutex>
#include <unordered_map>

namespace kelmo {

namespace {

bool Finite(double v)
{
    return std::isfinite(v);
}
bool Finite(GraphicsPoint p)
{
    return Finite(p.x) && Finite(p.y);
}
bool Finite(const GraphicsRect& r)
{
    return Finite(r.x) && Finite(r.y) && Finite(r.width) && Finite(r.height);
}

double Clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

void AddRoundedRect(GraphicsContext& context, const GraphicsRect& rect, double radius)
{
    const GraphicsRect r = rect.Standardized();
    radius = std::min({ radius, r.width / 2, r.height / 2 });
    if (!(radius > 0)) {
        context.AddRect(r);
        return;
    }
    const double pi = 3.14159265358979323846;
    context.MoveTo(r.x + radius, r.y);
    context.AddEllipticalArc(r.MaxX() - radius, r.y + radius, radius, radius, -pi / 2, pi / 2);
    context.AddEllipticalArc(r.MaxX() - radius, r.MaxY() - radius, radius, radius, 0, pi / 2);
    context.AddEllipticalArc(r.x + radius, r.MaxY() - radius, radius, radius, pi / 2, pi / 2);
    context.AddEllipticalArc(r.x + radius, r.y + radius, radius, radius, pi, pi / 2);
    context.ClosePath();
}

// Images are drawn with their first row at the rect's greatest y; views
// have y down, so the rect is flipped about its middle.
void DrawUpright(GraphicsContext& context, const GraphicsRect& rect, const GraphicsImage& image)
{
    context.SaveState();
    context.TranslateCTM(rect.x, rect.y + rect.height);
    context.ScaleCTM(1, -1);
    context.DrawImage({ 0, 0, rect.width, rect.height }, image);
    context.RestoreState();
}

GraphicsRect BoundingBox(const GraphicsTransform& t, const GraphicsRect& rect);

// The device pixels of the context's clip, widened by margin (where a
// shadow can reach in from), within the context; empty when none.
GraphicsRect OffscreenBox(const GraphicsContext& context, int margin)
{
    const GraphicsRect clip = BoundingBox(context.GetCTM(), context.GetClipBoundingBox());
    const double x0 = std::max(0.0, std::floor(clip.x) - margin);
    const double y0 = std::max(0.0, std::floor(clip.y) - margin);
    const double x1 = std::min(double(context.GetWidth()), std::ceil(clip.MaxX()) + margin);
    const double y1 = std::min(double(context.GetHeight()), std::ceil(clip.MaxY()) + margin);
    if (!(x1 > x0) || !(y1 > y0))
        return {};
    return { x0, y0, x1 - x0, y1 - y0 };
}

// Offscreens of finished groups, given back for the next group of their
// size: every frame draws the same groups, and a new surface costs a fault
// for each of its pages.
std::vector<Ref<GraphicsContext>>& SpareOffscreens()
{
    static thread_local std::vector<Ref<GraphicsContext>> spare;
    return spare;
}

// An offscreen over box (device pixels of context) with the context's
// user space, transparent: a spare one of its size, or a new one.
RefPtr<GraphicsContext> CreateOffscreenLike(const GraphicsContext& context, const GraphicsRect& box)
{
    const double scale = context.GetScale() > 0 ? context.GetScale() : 1;
    const GraphicsSize size { box.width / scale, box.height / scale };
    RefPtr<GraphicsContext> offscreen;
    std::vector<Ref<GraphicsContext>>& spare = SpareOffscreens();
    for (auto it = spare.begin(); it != spare.end(); ++it) {
        if ((*it)->MatchesImageContext(size, scale)) {
            offscreen = it->get();
            spare.erase(it);
            offscreen->ResetState();
            offscreen->Clear({ 0, 0, 0, 0 });
            break;
        }
    }
    if (!offscreen)
        offscreen = GraphicsContext::CreateImageContext(size, scale);
    if (offscreen) {
        offscreen->TranslateCTM(-box.x / scale, -box.y / scale);
        offscreen->ConcatCTM(context.GetUserCTM());
    }
    return offscreen;
}

// Keeps an offscreen no one else holds for a later group; the images of
// its pixels must be done with.
void GiveBackOffscreen(RefPtr<GraphicsContext>& offscreen)
{
    if (!offscreen || offscreen->RefCount() != 1 || UILimits::kSpareOffscreens == 0)
        return;
    std::vector<Ref<GraphicsContext>>& spare = SpareOffscreens();
    if (spare.size() >= UILimits::kSpareOffscreens)
        spare.erase(spare.begin());
    spare.push_back(Ref<GraphicsContext>(*offscreen));
    offscreen = nullptr;
}

// Where the layers in flight were drawn by the render going on, in the
// device pixels of the context it began with; bounded is false when a
// moving layer's sublayers may reach outside its own box.
struct FlightArea {
    bool any = false;
    bool bounded = true;
    GraphicsRect box;
};

FlightArea& CurrentFlights()
{
    static thread_local FlightArea area;
    return area;
}

// The device-pixel origin of the offscreen being drawn in, in the render's
// first context.
GraphicsPoint& OffscreenOrigin()
{
    static thread_local GraphicsPoint origin;
    return origin;
}

// Layers on the render's stack that ask for backings on whole pixels, and
// those moving (in an animation block or a property animation).
struct PixelAlignment {
    int aligning = 0;
    int moving = 0;
};

PixelAlignment& CurrentAlignment()
{
    static thread_local PixelAlignment alignment;
    return alignment;
}

// Pixels of the largest backing drawn at the scale where it lands.
constexpr double kMaxAlignedBackingPixels = 16.0 * 1024 * 1024;
// How far a layer's place may scale it past the context's own scale and
// still be put on the pixels (a picture of a view drawn to whole pixels).
constexpr double kMaxAlignedZoom = 0.01;

// How a layer's backing falls on the context's pixels: the zoom of its
// place past the context's own scale in each direction, and how far into
// its first device pixel the bounds' origin lands. None where the layer
// does not land by a plain scale near the context's own and an offset on
// an image.
struct DevicePlace {
    GraphicsSize zoom;
    GraphicsPoint phase;
};

std::optional<DevicePlace> DevicePlaceOf(const GraphicsContext& context, const GraphicsRect& bounds, double own)
{
    if (context.GetKind() != GraphicsContext::Kind::kImage || !(own > 0))
        return std::nullopt;
    const GraphicsTransform t = context.GetCTM();
    const double zx = t.a / own, zy = t.d / own;
    if (t.b != 0 || t.c != 0 || !(std::abs(zx - 1) <= kMaxAlignedZoom) || !(std::abs(zy - 1) <= kMaxAlignedZoom))
        return std::nullopt;
    const double x = t.a * bounds.x + t.tx, y = t.d * bounds.y + t.ty;
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    auto fraction = [](double v) {
        const double f = v - std::floor(v);
        return f < 1e-9 || f > 1 - 1e-9 ? 0.0 : f;
    };
    return DevicePlace { { zx, zy }, { fraction(x), fraction(y) } };
}

// The zoom each backing drawn zoomed was drawn at (slide pictures render on
// a background queue too); a layer not listed was drawn unzoomed.
struct BackingZooms {
    std::mutex lock;
    std::unordered_map<const CALayer*, GraphicsSize> zooms;
    std::atomic<size_t> count { 0 };
};

BackingZooms& Zooms()
{
    static BackingZooms* zooms = new BackingZooms;
    return *zooms;
}

GraphicsSize ZoomOf(const CALayer* layer)
{
    BackingZooms& z = Zooms();
    if (z.count.load(std::memory_order_acquire) == 0)
        return { 1, 1 };
    std::lock_guard<std::mutex> hold(z.lock);
    const auto found = z.zooms.find(layer);
    return found == z.zooms.end() ? GraphicsSize { 1, 1 } : found->second;
}

void SetZoomOf(const CALayer* layer, GraphicsSize zoom)
{
    BackingZooms& z = Zooms();
    const bool plain = zoom.width == 1 && zoom.height == 1;
    if (plain && z.count.load(std::memory_order_acquire) == 0)
        return;
    std::lock_guard<std::mutex> hold(z.lock);
    if (plain)
        z.zooms.erase(layer);
    else
        z.zooms[layer] = zoom;
    z.count.store(z.zooms.size(), std::memory_order_release);
}

// The zoom the next display draws at, given by the render placing it.
GraphicsSize& PendingZoom()
{
    static thread_local GraphicsSize zoom { 1, 1 };
    return zoom;
}

GraphicsRect UnionOfRects(const GraphicsRect& a, const GraphicsRect& b)
{
    const double x0 = std::min(a.MinX(), b.MinX()), y0 = std::min(a.MinY(), b.MinY());
    return { x0, y0, std::max(a.MaxX(), b.MaxX()) - x0, std::max(a.MaxY(), b.MaxY()) - y0 };
}

// How far a layer's shadow reaches past its box, in device pixels.
int ShadowReach(double radius, GraphicsSize offset, double scale)
{
    const double reach = std::ceil(std::abs(radius) * scale * 1.5) + 2
        + std::ceil(std::max(std::abs(offset.width), std::abs(offset.height)) * scale);
    return Finite(reach) ? static_cast<int>(std::min(reach, double(GraphicsLimits::kMaxImageSide))) : 0;
}

} // namespace

CALayer::~CALayer()
{
    // No callback reaches a layer that is gone.
    unregisterAnimated();
    SetZoomOf(this, { 1, 1 });
    if (m_mask)
        m_mask->m_maskOwner = nullptr;
    // A deep tree is let go of level by level here, so the destructors of a
    // long chain do not recurse.
    std::vector<Ref<CALayer>> pending = std::move(m_sublayers);
    m_sublayers.clear();
    while (!pending.empty()) {
        Ref<CALayer> layer = std::move(pending.back());
        pending.pop_back();
        layer->m_superlayer = nullptr;
        if (layer->RefCount() == 1) {
            for (Ref<CALayer>& sub : layer->m_sublayers)
                pending.push_back(std::move(sub));
            layer->m_sublayers.clear();
        }
    }
}

namespace {

bool& ShowsAnimations()
{
    static bool on = false;
    return on;
}

GraphicsTransform Placement(
    GraphicsPoint position, const GraphicsRect& b, GraphicsPoint anchor, const GraphicsTransform& transform)
{
    const GraphicsTransform toAnchor
        = GraphicsTransform::Translation(-b.x - anchor.x * b.width, -b.y - anchor.y * b.height);
    return GraphicsTransform::Concat(
        GraphicsTransform::Concat(toAnchor, transform), GraphicsTransform::Translation(position.x, position.y));
}

double Mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

void CALayer::setShowsAnimations(bool on)
{
    ShowsAnimations() = on;
}

bool CALayer::showsAnimations()
{
    return ShowsAnimations();
}

bool CALayer::animationsInFlight()
{
    return CurrentFlights().any;
}

void CALayer::willAnimate(double delay, double duration, CAMediaTimingFunction* curve)
{
    if (!ShowsAnimations() || !(duration > 0))
        return;
    // A layer already moving blends from where the block it is in began.
    if (m_flight && UIApplication::now() < m_flight->start + m_flight->duration)
        return;
    Flight flight;
    flight.start = UIApplication::now() + delay;
    flight.duration = duration;
    flight.position = m_position;
    flight.bounds = m_bounds;
    flight.transform = m_transform;
    flight.opacity = m_opacity;
    flight.curve = curve;
    m_flight = flight;
}

std::optional<double> CALayer::flightProgress() const
{
    if (!m_flight)
        return std::nullopt;
    const Flight& f = *m_flight;
    const double t = ShowsAnimations() ? (UIApplication::now() - f.start) / f.duration : 1;
    if (!(t < 1))
        return std::nullopt;
    const double u = std::max(0.0, t);
    return f.curve ? f.curve->solve(u) : u;
}

GraphicsRect CALayer::presentedFrame() const
{
    const std::optional<double> u = flightProgress();
    if (!u)
        return frame();
    const Flight& f = *m_flight;
    const GraphicsRect r { Mix(f.bounds.x, m_bounds.x, *u), Mix(f.bounds.y, m_bounds.y, *u),
        Mix(f.bounds.width, m_bounds.width, *u), Mix(f.bounds.height, m_bounds.height, *u) };
    const GraphicsPoint p { Mix(f.position.x, m_position.x, *u), Mix(f.position.y, m_position.y, *u) };
    return { p.x - m_anchor.x * r.width, p.y - m_anchor.y * r.height, r.width, r.height };
}

double CALayer::presentedOpacity() const
{
    const std::optional<double> u = flightProgress();
    return u ? Mix(m_flight->opacity, m_opacity, *u) : m_opacity;
}

void CALayer::changed()
{
    UIApplication::scheduleRepaint();
}

void CALayer::noteChange()
{
    double delay = 0, duration = 0;
    if (UIView::currentAnimationTiming(delay, duration))
        willAnimate(delay, duration, UIView::currentAnimationCurve());
    UIApplication::scheduleRepaint();
}

void CALayer::setBounds(GraphicsRect bounds)
{
    if (!Finite(bounds))
        return;
    noteChange();
    const bool resized = bounds.width != m_bounds.width || bounds.height != m_bounds.height;
    m_bounds = bounds;
    if (resized)
        setNeedsDisplay();
}

void CALayer::setPosition(GraphicsPoint position)
{
    if (!Finite(position))
        return;
    noteChange();
    m_position = position;
}

void CALayer::setAnchorPoint(GraphicsPoint anchor)
{
    if (!Finite(anchor))
        return;
    m_anchor = anchor;
    changed();
}

void CALayer::setAffineTransform(const GraphicsTransform& transform)
{
    if (!transform.IsFinite())
        return;
    noteChange();
    m_transform = transform;
    m_transform3D = CATransform3D::FromAffine(transform);
}

GraphicsRect CALayer::frame() const
{
    const GraphicsTransform toSuper = transformToSuperlayer();
    const GraphicsRect b = m_bounds.Standardized();
    const GraphicsPoint corners[4] = { toSuper.Apply({ b.x, b.y }), toSuper.Apply({ b.MaxX(), b.y }),
        toSuper.Apply({ b.x, b.MaxY() }), toSuper.Apply({ b.MaxX(), b.MaxY() }) };
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const GraphicsPoint& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

void CALayer::setFrame(GraphicsRect frame)
{
    if (!Finite(frame))
        return;
    frame = frame.Standardized();
    setBounds({ m_bounds.x, m_bounds.y, frame.width, frame.height });
    m_position = { frame.x + m_anchor.x * frame.width, frame.y + m_anchor.y * frame.height };
}

void CALayer::setOpacity(double opacity)
{
    if (!Finite(opacity))
        return;
    noteChange();
    m_opacity = Clamp01(opacity);
}

void CALayer::setHidden(bool hidden)
{
    if (hidden != m_hidden)
        UIApplication::scheduleRepaint();
    m_hidden = hidden;
}

void CALayer::setBackgroundColor(std::optional<GraphicsColor> color)
{
    m_background = color;
    UIApplication::scheduleRepaint();
}

void CALayer::setCornerRadius(double radius)
{
    if (Finite(radius))
        m_cornerRadius = std::max(0.0, radius);
    changed();
}

void CALayer::setBorderWidth(double width)
{
    if (Finite(width))
        m_borderWidth = std::max(0.0, width);
    changed();
}

void CALayer::setShadowOpacity(double opacity)
{
    if (Finite(opacity))
        m_shadowOpacity = Clamp01(opacity);
    changed();
}

void CALayer::setShadowRadius(double radius)
{
    // The graphics layer caps the blur it works.
    if (Finite(radius))
        m_shadowRadius = std::max(0.0, radius);
    changed();
}

void CALayer::setShadowOffset(GraphicsSize offset)
{
    if (Finite(offset.width) && Finite(offset.height))
        m_shadowOffset = offset;
    changed();
}

void CALayer::setMask(RefPtr<CALayer> mask)
{
    if (mask && (mask.get() == this || mask->superlayer() || (mask->m_maskOwner && mask->m_maskOwner != this)))
        return;
    if (m_mask)
        m_mask->m_maskOwner = nullptr;
    m_mask = std::move(mask);
    // A mask keeps the time of the layer it masks.
    if (m_mask)
        m_mask->m_maskOwner = this;
    changed();
}

void CALayer::setContentsScale(double scale)
{
    if (Finite(scale) && scale >= 0)
        m_contentsScale = std::min(scale, UILimits::kMaxTileScale);
    changed();
}

bool CALayer::isDescendantOf(const CALayer& layer) const
{
    for (const CALayer* l = this; l; l = l->m_superlayer) {
        if (l == &layer)
            return true;
    }
    return false;
}

bool CALayer::addSublayer(CALayer& layer)
{
    return insertSublayer(layer, m_sublayers.size());
}

bool CALayer::insertSublayer(CALayer& layer, size_t index)
{
    if (isDescendantOf(layer) || m_mask.get() == &layer)
        return false;
    Ref<CALayer> keep(layer);
    CALayer* old = layer.m_superlayer;
    if (old == this) {
        auto it = std::find_if(
            m_sublayers.begin(), m_sublayers.end(), [&](const Ref<CALayer>& l) { return l.get() == &layer; });
        if (it != m_sublayers.end()) {
            const size_t at = size_t(it - m_sublayers.begin());
            m_sublayers.erase(it);
            if (index > at)
                --index;
        }
    } else if (old) {
        layer.removeFromSuperlayer();
    }
    index = std::min(index, m_sublayers.size());
    m_sublayers.insert(m_sublayers.begin() + std::ptrdiff_t(index), keep);
    layer.m_superlayer = this;
    UIApplication::scheduleRepaint();
    if (old != this)
        layer.didMoveToSuperlayer(old);
    return true;
}

void CALayer::removeFromSuperlayer()
{
    CALayer* super = m_superlayer;
    if (!super)
        return;
    Ref<CALayer> keep(*this);
    willLeaveSuperlayer();
    // The hook may have moved the layer already.
    super = m_superlayer;
    if (!super)
        return;
    // From the top down: a container emptied topmost first pays once per
    // layer, not once per layer below it.
    auto it = std::find_if(
        super->m_sublayers.rbegin(), super->m_sublayers.rend(), [&](const Ref<CALayer>& l) { return l.get() == this; });
    if (it != super->m_sublayers.rend())
        super->m_sublayers.erase(std::next(it).base());
    m_superlayer = nullptr;
    didMoveToSuperlayer(super);
    UIApplication::scheduleRepaint();
}

void CALayer::bringSublayerToFront(CALayer& layer)
{
    if (layer.m_superlayer == this)
        insertSublayer(layer, m_sublayers.size());
}

void CALayer::sendSublayerToBack(CALayer& layer)
{
    if (layer.m_superlayer == this)
        insertSublayer(layer, 0);
}

void CALayer::drawInContext(GraphicsContext&)
{
    // Nothing of its own to draw: keep no backing from now on.
    m_drawsIntoBacking = false;
}

void CALayer::setNeedsDisplay()
{
    m_needsDisplay = true;
    m_dirtyAll = true;
    UIApplication::scheduleDisplay(*this);
}

void CALayer::setNeedsDisplayInRect(const GraphicsRect& rect)
{
    const GraphicsRect r = rect.Standardized();
    if (!Finite(r) || r.IsEmpty())
        return;
    if (m_dirtyRect.IsEmpty()) {
        m_dirtyRect = r;
    } else {
        const double x0 = std::min(m_dirtyRect.x, r.x), y0 = std::min(m_dirtyRect.y, r.y);
        const double x1 = std::max(m_dirtyRect.MaxX(), r.MaxX()), y1 = std::max(m_dirtyRect.MaxY(), r.MaxY());
        m_dirtyRect = { x0, y0, x1 - x0, y1 - y0 };
    }
    m_needsDisplay = true;
    UIApplication::scheduleDisplay(*this);
}

GraphicsRect CALayer::dirtyRect() const
{
    return m_dirtyAll || m_dirtyRect.IsEmpty() ? m_bounds : m_dirtyRect;
}

void CALayer::displayIfNeeded(double scale)
{
    // A backing put on a render's pixels keeps their scale and phase until
    // a render places it again.
    if (m_backingAligned && m_backingScale > 0)
        scale = m_backingScale;
    else if (m_contentsScale > 0)
        scale = m_contentsScale;
    PendingZoom() = ZoomOf(this);
    displayAt(scale, m_backingPhase, m_backingAligned);
    PendingZoom() = { 1, 1 };
}

void CALayer::setAlignsBackingsToPixels(bool on)
{
    if (m_alignsBackingsToPixels == on)
        return;
    m_alignsBackingsToPixels = on;
    changed();
}

void CALayer::displayAt(double scale, GraphicsPoint phase, bool aligned)
{
    // Phases, zooms and scales a rounding apart draw the same pixels.
    constexpr double kSame = 1e-6;
    const GraphicsSize zoom = PendingZoom(), drawn = ZoomOf(this);
    const bool samePhase = std::abs(phase.x - m_backingPhase.x) < kSame && std::abs(phase.y - m_backingPhase.y) < kSame
        && std::abs(zoom.width - drawn.width) < kSame && std::abs(zoom.height - drawn.height) < kSame;
    if (aligned && std::abs(scale - m_backingScale) < kSame * scale)
        scale = m_backingScale;
    m_backingAligned = aligned;
    SetZoomOf(this, zoom);
    if (!m_needsDisplay && m_backingScale == scale && samePhase)
        return;
    if (!samePhase)
        m_dirtyAll = true;
    // Only the dirty part is drawn again over what was drawn before. The
    // backing is none while the layer draws (a drawing that renders this
    // layer shows none of its own).
    // A zoomed backing is drawn whole.
    const bool zoomed = zoom.width != 1 || zoom.height != 1;
    RefPtr<GraphicsImage> kept = !m_dirtyAll && !zoomed && m_backingScale == scale ? m_backing : nullptr;
    m_needsDisplay = false;
    m_backingScale = scale;
    m_backingPhase = phase;
    m_backing = nullptr;
    m_backingCopy = nullptr;
    if (!drawsIntoBacking() || m_bounds.IsEmpty()) {
        m_dirtyAll = false;
        m_dirtyRect = {};
        m_backingStore = nullptr;
        return;
    }
    const GraphicsRect b = m_bounds.Standardized();
    // The drawing starts phase pixels into the backing, which grows by as
    // many whole pixels to hold what that pushes past its edge.
    const double shiftX = phase.x / scale, shiftY = phase.y / scale;
    const GraphicsSize size { b.width * zoom.width + std::ceil(phase.x) / scale,
        b.height * zoom.height + std::ceil(phase.y) / scale };
    // The store of the last display serves again while its size and scale
    // hold: a frame then allocates nothing for the layer.
    RefPtr<GraphicsContext> context = std::move(m_backingStore);
    const bool reused = context && context->MatchesImageContext(size, scale);
    if (reused) {
        context->ResetState();
        if (!kept)
            context->Clear({ 0, 0, 0, 0 });
    } else {
        context = GraphicsContext::CreateImageContext(size, scale);
    }
    if (!context)
        return; // beyond the graphics layer's caps: nothing is drawn
    const double x = b.x - shiftX, y = b.y - shiftY;
    if (zoomed) {
        context->TranslateCTM(shiftX, shiftY);
        context->ScaleCTM(zoom.width, zoom.height);
        context->TranslateCTM(-b.x, -b.y);
    } else {
        context->TranslateCTM(-x, -y);
    }
    Ref<CALayer> keep(*this);
    if (kept) {
        // The kept pixels are the store's own when it served again.
        if (!reused)
            DrawUpright(*context, { x, y, kept->GetWidth() / scale, kept->GetHeight() / scale }, *kept);
        kept = nullptr;
        // On whole pixels: a clip edge inside a pixel would keep part of
        // the old pixel under the new drawing, a seam the first drawing of
        // the layer does not have.
        const GraphicsRect d = dirtyRect();
        const double x0 = std::floor((d.x - x) * scale), y0 = std::floor((d.y - y) * scale);
        const double x1 = std::ceil((d.MaxX() - x) * scale), y1 = std::ceil((d.MaxY() - y) * scale);
        if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))
            context->ClipToRect({ x + x0 / scale, y + y0 / scale, (x1 - x0) / scale, (y1 - y0) / scale });
        else
            context->ClipToRect(d);
        context->Clear({ 0, 0, 0, 0 });
    }
    GraphicsContext::PushCurrent(*context);
    drawInContext(*context);
    GraphicsContext::PopCurrent();
    m_dirtyAll = false;
    m_dirtyRect = {};
    if (drawsIntoBacking()) {
        m_backing = context->CreateSharedImage();
        m_backingStore = std::move(context);
    }
}

GraphicsTransform CALayer::transformToSuperlayer() const
{
    if (m_transform3D.IsAffine() && m_transform3D.m44 == 1
        && (!m_superlayer || m_superlayer->m_sublayerTransform.IsIdentity()))
        return Placement(m_position, m_bounds, m_anchor, m_transform);
    return transform3DToSuperlayer().Affine();
}

GraphicsTransform CALayer::transformToRoot() const
{
    GraphicsTransform t;
    for (const CALayer* l = this; l && l->m_superlayer; l = l->m_superlayer)
        t = GraphicsTransform::Concat(t, l->transformToSuperlayer());
    return t;
}

GraphicsPoint CALayer::convertPointToLayer(GraphicsPoint point, const CALayer* layer) const
{
    const GraphicsPoint inRoot = transformToRoot().Apply(point);
    return layer ? layer->transformToRoot().Inverted().Apply(inRoot) : inRoot;
}

GraphicsPoint CALayer::convertPointFromLayer(GraphicsPoint point, const CALayer* layer) const
{
    const GraphicsPoint inRoot = layer ? layer->transformToRoot().Apply(point) : point;
    return transformToRoot().Inverted().Apply(inRoot);
}

namespace {

GraphicsRect BoundingBox(const GraphicsTransform& t, const GraphicsRect& rect)
{
    const GraphicsRect r = rect.Standardized();
    const GraphicsPoint c[4] = { t.Apply({ r.x, r.y }), t.Apply({ r.MaxX(), r.y }), t.Apply({ r.x, r.MaxY() }),
        t.Apply({ r.MaxX(), r.MaxY() }) };
    double x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (const GraphicsPoint& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

} // namespace

GraphicsRect CALayer::convertRectToLayer(const GraphicsRect& rect, const CALayer* layer) const
{
    GraphicsTransform t = transformToRoot();
    if (layer)
        t = GraphicsTransform::Concat(t, layer->transformToRoot().Inverted());
    return BoundingBox(t, rect);
}

GraphicsRect CALayer::convertRectFromLayer(const GraphicsRect& rect, const CALayer* layer) const
{
    GraphicsTransform t = layer ? layer->transformToRoot() : GraphicsTransform();
    t = GraphicsTransform::Concat(t, transformToRoot().Inverted());
    return BoundingBox(t, rect);
}

void CALayer::renderInContext(GraphicsContext& context)
{
    Ref<CALayer> keep(*this);
    const GraphicsTransform place = GraphicsTransform::Translation(-m_bounds.x, -m_bounds.y);
    RenderLayer(context, *this, 0, &place);
}

void CALayer::RenderLayer(GraphicsContext& context, CALayer& layer, int depth, const GraphicsTransform* placement)
{
    if (depth == 0) {
        CurrentFlights() = {};
        OffscreenOrigin() = {};
        CurrentAlignment() = {};
    }
    // Property animations: the fields hold the presentation values while
    // the layer draws.
    struct Presentation {
        CALayer& layer;
        PresentedValues values;
        ~Presentation() { layer.restorePresentation(values); }
    } presentation { layer, {} };
    if (!layer.m_animations.empty())
        layer.applyPresentation(presentation.values, UIApplication::now());
    double opacity = layer.m_opacity;
    GraphicsTransform shown = layer.transformToSuperlayer();
    if (layer.m_flight) {
        const Flight& f = *layer.m_flight;
        const std::optional<double> progress = layer.flightProgress();
        if (!progress) {
            layer.m_flight.reset();
        } else {
            const double u = *progress;
            const GraphicsTransform& a = f.transform;
            const GraphicsTransform& b = layer.m_transform;
            const GraphicsTransform mixed { Mix(a.a, b.a, u), Mix(a.b, b.b, u), Mix(a.c, b.c, u), Mix(a.d, b.d, u),
                Mix(a.tx, b.tx, u), Mix(a.ty, b.ty, u) };
            const GraphicsRect r { Mix(f.bounds.x, layer.m_bounds.x, u), Mix(f.bounds.y, layer.m_bounds.y, u),
                Mix(f.bounds.width, layer.m_bounds.width, u), Mix(f.bounds.height, layer.m_bounds.height, u) };
            shown = Placement({ Mix(f.position.x, layer.m_position.x, u), Mix(f.position.y, layer.m_position.y, u) }, r,
                layer.m_anchor, mixed);
            opacity = Mix(f.opacity, layer.m_opacity, u);
            NoteFlight(context, layer, placement ? *placement : shown);
        }
    }
    const bool projected = !placement && !layer.m_flight
        && (!layer.m_transform3D.IsAffine() || layer.m_transform3D.m44 != 1 || !layer.m_doubleSided
            || (layer.m_superlayer && !layer.m_superlayer->m_sublayerTransform.IsIdentity()));
    if (presentation.values.running) {
        // A property animation is drawn again each frame where the layer
        // was and is, as a flight is (the caret's blink costs its own box);
        // a projected layer's reach is not its affine box: the whole window.
        if (projected) {
            CurrentFlights().any = true;
            CurrentFlights().bounded = false;
        } else {
            NoteFlight(context, layer, placement ? *placement : shown);
        }
    }
    if (depth > UILimits::kMaxTreeDepth || layer.m_hidden || !(opacity > 0))
        return;
    // Counted while the layer's tree draws.
    struct Alignment {
        const bool aligning, moving;
        Alignment(bool a, bool m) : aligning(a), moving(m)
        {
            CurrentAlignment().aligning += aligning;
            CurrentAlignment().moving += moving;
        }
        ~Alignment()
        {
            CurrentAlignment().aligning -= aligning;
            CurrentAlignment().moving -= moving;
        }
    } alignment { layer.m_alignsBackingsToPixels, layer.m_flight.has_value() || presentation.values.running };
    if (projected) {
        const CATransform3D m = layer.transform3DToSuperlayer();
        const int kind = classifyPlacement(m, layer.m_bounds, layer.m_doubleSided);
        if (kind == 0)
            return;
        if (kind == 2) {
            RenderProjected(context, layer, depth, m);
            return;
        }
    }
    const GraphicsTransform place = placement ? *placement : shown;
    if (!place.IsInvertible())
        return;
    static thread_local int groups = 0;
    const bool shadowed = layer.m_shadowOpacity > 0 && layer.m_shadowColor.alpha > 0;
    const bool group = (layer.m_opacity < 1 || layer.m_mask || shadowed) && groups < UILimits::kMaxNestedGroups;
    if (!group) {
        context.SaveState();
        context.ConcatCTM(place);
        layer.RenderContents(context, depth);
        context.RestoreState();
        return;
    }
    // A group: the layer's tree is composited offscreen, in the context's
    // device pixels, then drawn back once with its opacity, mask and shadow.
    // Only the pixels the clip lets through are composited (with the reach
    // of the shadow around them).
    const double scale = context.GetScale() > 0 ? context.GetScale() : 1;
    const int margin = shadowed ? ShadowReach(layer.m_shadowRadius, layer.m_shadowOffset, scale) : 0;
    GraphicsRect box = OffscreenBox(context, margin);
    // A layer whose drawing stays inside its bounds (no sublayers, or
    // clipped to them; no shadow) needs only the pixels of its bounds: a
    // faded picture costs its own size, not the screen's.
    if (!shadowed && !box.IsEmpty() && (layer.m_sublayers.empty() || layer.m_masksToBounds)
        && (layer.drawsWithinBounds() || layer.m_masksToBounds)) {
        const GraphicsRect own
            = BoundingBox(GraphicsTransform::Concat(place, context.GetCTM()), layer.m_bounds.Standardized());
        const double grow = 1 + std::ceil(layer.m_borderWidth * scale);
        const double x0 = std::max(box.x, std::floor(own.x - grow)), y0 = std::max(box.y, std::floor(own.y - grow));
        const double x1 = std::min(box.MaxX(), std::ceil(own.MaxX() + grow));
        const double y1 = std::min(box.MaxY(), std::ceil(own.MaxY() + grow));
        if (Finite(own))
            box = x1 > x0 && y1 > y0 ? GraphicsRect { x0, y0, x1 - x0, y1 - y0 } : GraphicsRect {};
    }
    RefPtr<GraphicsContext> offscreen = box.IsEmpty() ? nullptr : CreateOffscreenLike(context, box);
    if (!offscreen)
        return;
    offscreen->ConcatCTM(place);
    const GraphicsPoint origin = OffscreenOrigin();
    OffscreenOrigin() = { origin.x + box.x, origin.y + box.y };
    ++groups;
    layer.RenderContents(*offscreen, depth);
    // The offscreens' pixels are the images, not copies; the offscreens go
    // back for later groups once the images are drawn.
    RefPtr<GraphicsImage> content = offscreen->CreateSharedImage();
    RefPtr<GraphicsImage> maskImage;
    RefPtr<GraphicsContext> maskContext;
    if (layer.m_mask) {
        maskContext = CreateOffscreenLike(context, box);
        if (maskContext) {
            maskContext->ConcatCTM(place);
            RenderLayer(*maskContext, *layer.m_mask, depth + 1);
            maskImage = maskContext->CreateSharedImage();
        }
    }
    --groups;
    OffscreenOrigin() = origin;
    struct GiveBack {
        RefPtr<GraphicsImage>& content;
        RefPtr<GraphicsImage>& maskImage;
        RefPtr<GraphicsContext>& offscreen;
        RefPtr<GraphicsContext>& maskContext;
        ~GiveBack()
        {
            content = nullptr;
            maskImage = nullptr;
            GiveBackOffscreen(offscreen);
            GiveBackOffscreen(maskContext);
        }
    } giveBack { content, maskImage, offscreen, maskContext };
    if (layer.m_mask && !maskImage)
        return;
    if (!content)
        return;
    const GraphicsRect area { 0, 0, box.width / scale, box.height / scale };
    context.SaveState();
    context.ConcatCTM(context.GetUserCTM().Inverted());
    context.TranslateCTM(box.x / scale, (box.y + box.height) / scale);
    context.ScaleCTM(1, -1);
    // The clip keeps the alpha's group (and the shadow's) to the box.
    if (!shadowed)
        context.ClipToRect(area);
    if (maskImage)
        context.ClipToMask(area, *maskImage);
    context.SetAlpha(opacity);
    if (shadowed) {
        GraphicsColor color = layer.m_shadowColor;
        color.alpha *= layer.m_shadowOpacity;
        context.SetShadow(layer.m_shadowOffset, layer.m_shadowRadius, color);
    }
    if (content)
        context.DrawImage(area, *content);
    context.RestoreState();
}

void CALayer::NoteFlight(const GraphicsContext& context, const CALayer& layer, const GraphicsTransform& place)
{
    FlightArea& flights = CurrentFlights();
    const bool first = !flights.any;
    flights.any = true;
    const double scale = context.GetScale() > 0 ? context.GetScale() : 1;
    GraphicsRect box = BoundingBox(GraphicsTransform::Concat(place, context.GetCTM()), layer.m_bounds.Standardized());
    // A border straddles the edge; antialiasing reaches a pixel further.
    double grow = 1 + std::ceil(std::abs(layer.m_borderWidth) * scale);
    if (layer.m_shadowOpacity > 0 && layer.m_shadowColor.alpha > 0)
        grow += ShadowReach(layer.m_shadowRadius, layer.m_shadowOffset, scale);
    const GraphicsPoint origin = OffscreenOrigin();
    box = { box.x - grow + origin.x, box.y - grow + origin.y, box.width + 2 * grow, box.height + 2 * grow };
    if (!Finite(box)) {
        flights.bounded = false;
        return;
    }
    if (!layer.m_sublayers.empty() && !layer.m_masksToBounds)
        flights.bounded = false;
    flights.box = first ? box : UnionOfRects(flights.box, box);
}

bool CALayer::lastFlightArea(GraphicsRect& box)
{
    const FlightArea& flights = CurrentFlights();
    box = flights.box;
    return flights.any && flights.bounded;
}

void CALayer::RenderContents(GraphicsContext& context, int depth)
{
    const GraphicsRect b = m_bounds.Standardized();
    if (m_masksToBounds) {
        context.BeginPath();
        AddRoundedRect(context, b, m_cornerRadius);
        context.Clip();
    }
    if (m_background && m_background->alpha > 0) {
        context.SetFillColor(*m_background);
        context.BeginPath();
        AddRoundedRect(context, b, m_cornerRadius);
        context.FillPath();
    }
    if (m_contents)
        DrawUpright(context, b, *m_contents);
    if (drawsIntoBacking()) {
        double scale = m_contentsScale > 0 ? m_contentsScale : context.GetScale() > 0 ? context.GetScale() : 1;
        GraphicsPoint phase;
        GraphicsSize zoom { 1, 1 };
        bool aligned = false;
        const PixelAlignment& alignment = CurrentAlignment();
        if (alignment.aligning > 0 && alignment.moving > 0 && m_backingAligned && m_backingScale > 0) {
            // A moving layer keeps the pixels it was drawn on: drawing it
            // again each frame would cost more than a fraction of a pixel
            // gives.
            scale = m_backingScale;
            phase = m_backingPhase;
            zoom = ZoomOf(this);
            aligned = true;
        } else if (alignment.aligning > 0 && alignment.moving == 0) {
            // Only a layer drawn near the context's own scale (no transform
            // above it zooms it) is put on the pixels, and one whose backing
            // would grow too large keeps its own scale.
            const double own = context.GetScale() > 0 ? context.GetScale() : 1;
            const std::optional<DevicePlace> place = DevicePlaceOf(context, b, own);
            if (place
                && b.width * b.height * own * own * place->zoom.width * place->zoom.height
                    <= kMaxAlignedBackingPixels) {
                scale = own;
                phase = place->phase;
                zoom = place->zoom;
                aligned = true;
            }
        }
        PendingZoom() = zoom;
        displayAt(scale, phase, aligned);
        PendingZoom() = { 1, 1 };
        zoom = ZoomOf(this);
        if (m_backing && m_backingScale > 0) {
            // A PDF page reads its pictures when the document is written,
            // after the store may have been drawn again: it gets a copy, the
            // same one until the next display.
            const GraphicsImage* shown = m_backing.get();
            if (context.GetKind() == GraphicsContext::Kind::kPDF && m_backingStore) {
                if (!m_backingCopy)
                    m_backingCopy = m_backingStore->CreateImageSnapshot();
                shown = m_backingCopy.get();
            }
            if (shown) {
                DrawUpright(context,
                    { b.x - m_backingPhase.x / (m_backingScale * zoom.width),
                        b.y - m_backingPhase.y / (m_backingScale * zoom.height),
                        shown->GetWidth() / (m_backingScale * zoom.width),
                        shown->GetHeight() / (m_backingScale * zoom.height) },
                    *shown);
            }
        }
    } else {
        m_needsDisplay = false;
    }
    drawOwnContent(context);
    // A snapshot: a sublayer's drawing may change the list.
    const std::vector<Ref<CALayer>> sublayers = m_sublayers;
    for (const Ref<CALayer>& sublayer : sublayers)
        RenderLayer(context, *sublayer, depth + 1);
    if (m_borderWidth > 0 && m_borderColor.alpha > 0) {
        const double inset = m_borderWidth / 2;
        context.SetStrokeColor(m_borderColor);
        context.SetLineWidth(m_borderWidth);
        context.BeginPath();
        AddRoundedRect(context, { b.x + inset, b.y + inset, b.width - m_borderWidth, b.height - m_borderWidth },
            std::max(0.0, m_cornerRadius - inset));
        context.StrokePath();
    }
}

void CAGradientLayer::setStartPoint(GraphicsPoint point)
{
    if (Finite(point))
        m_start = point;
    changed();
}

void CAGradientLayer::setEndPoint(GraphicsPoint point)
{
    if (Finite(point))
        m_end = point;
    changed();
}

void CAGradientLayer::drawOwnContent(GraphicsContext& context)
{
    if (m_colors.empty())
        return;
    std::vector<GraphicsColor> colors = m_colors;
    std::vector<double> locations = m_locations;
    if (colors.size() == 1)
        colors.push_back(colors[0]);
    if (locations.size() != colors.size()) {
        locations.clear();
        for (size_t i = 0; i < colors.size(); ++i)
            locations.push_back(double(i) / double(colors.size() - 1));
    }
    const GraphicsRect b = bounds().Standardized();
    Ref<GraphicsGradient> gradient = GraphicsGradient::Create(colors, locations);
    context.SaveState();
    context.ClipToRect(b);
    context.DrawLinearGradient(*gradient, { b.x + m_start.x * b.width, b.y + m_start.y * b.height },
        { b.x + m_end.x * b.width, b.y + m_end.y * b.height }, GraphicsGradientExtend { true, true });
    context.RestoreState();
}

void CATiledLayer::setNeedsDisplay()
{
    m_tiles.clear();
    CALayer::setNeedsDisplay();
}

void CATiledLayer::setNeedsDisplayInRect(const GraphicsRect& rect)
{
    const GraphicsRect r = rect.Standardized();
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        const double side = UILimits::kTilePixels / std::ldexp(1.0, std::get<0>(it->first));
        const double x = double(std::get<1>(it->first)) * side, y = double(std::get<2>(it->first)) * side;
        const bool touches = x < r.MaxX() && x + side > r.x && y < r.MaxY() && y + side > r.y;
        it = touches ? m_tiles.erase(it) : std::next(it);
    }
    CALayer::setNeedsDisplay();
}

void CATiledLayer::drawOwnContent(GraphicsContext& context)
{
    const GraphicsRect b = bounds().Standardized();
    if (b.IsEmpty())
        return;
    // The pixels a point the layer shows at, as a power of two within caps.
    const GraphicsTransform device = context.GetCTM();
    const double shown = std::max(device.HorizontalScale(), device.VerticalScale());
    if (!(shown > 0) || !std::isfinite(shown))
        return;
    const double capped = std::clamp(shown, UILimits::kMinTileScale, UILimits::kMaxTileScale);
    const int exponent = int(std::ceil(std::log2(capped)));
    const double scale = std::ldexp(1.0, exponent);
    const double side = UILimits::kTilePixels / scale;
    GraphicsRect visible = context.GetClipBoundingBox();
    const double x0 = std::max(visible.MinX(), b.MinX()), x1 = std::min(visible.MaxX(), b.MaxX());
    const double y0 = std::max(visible.MinY(), b.MinY()), y1 = std::min(visible.MaxY(), b.MaxY());
    if (!(x0 < x1 && y0 < y1))
        return;
    const long long c0 = (long long)std::floor(x0 / side), c1 = (long long)std::floor((x1 - 1e-9) / side);
    const long long r0 = (long long)std::floor(y0 / side), r1 = (long long)std::floor((y1 - 1e-9) / side);
    // The visible tiles are few: the clip is at most the screen, and a tile
    // covers kTilePixels device pixels or more unless the scale is capped.
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > 4096)
        return;
    for (long long row = r0; row <= r1; ++row) {
        for (long long column = c0; column <= c1; ++column) {
            const TileKey key { exponent, column, row };
            const GraphicsRect tile { double(column) * side, double(row) * side, side, side };
            auto it = m_tiles.find(key);
            if (it == m_tiles.end()) {
                RefPtr<GraphicsContext> tileContext = GraphicsContext::CreateImageContext({ side, side }, scale);
                if (!tileContext)
                    continue;
                tileContext->TranslateCTM(-tile.x, -tile.y);
                tileContext->ClipToRect(tile);
                GraphicsContext::PushCurrent(*tileContext);
                drawInContext(*tileContext);
                GraphicsContext::PopCurrent();
                ++m_tilesDrawn;
                RefPtr<GraphicsImage> image = tileContext->CreateSharedImage();
                if (!image)
                    continue;
                if (m_tiles.size() >= UILimits::kMaxCachedTiles)
                    m_tiles.clear();
                it = m_tiles.emplace(key, image.releaseNonNull()).first;
            }
            context.SaveState();
            context.ClipToRect(b);
            DrawUpright(context, tile, *it->second);
            context.RestoreState();
        }
    }
}

} // namespace kelmo
