/*
 * Shows a picture through a grey mask whose edge moves as a time value runs from 0 to 1. The time
 * is a key path of a companion layer, so a platform animation can drive it, and the layer hands
 * the value on show to the view. Each draw turns that time into gradient pieces, paints them into
 * a grey bitmap and clips the picture to the result: white shows it, black hides it. The pieces
 * are computed with y pointing up, so the drawing context is flipped to match.
 */
#include "App/Classes/Animations/CircleGradientView.h"

#include "App/Classes/Animations/Jub/RuntimeHelpers.h"
#include "Platform/Graphics/GraphicsLimits.h"

#include <cmath>

namespace kelmo {

// ---- The layer ----

void CircleGradientViewLayer::setTime(float time)
{
    // A NaN or infinite time would spoil every gradient point computed from it, so the last good
    // value stays.
    if (std::isfinite(time))
        m_time = time;
}

float CircleGradientViewLayer::presentationTime() const
{
    const CAValue shown = presentationValueForKeyPath("time");
    const double* value = shown.As<double>();
    // Falls back to the layer's own time when the presentation holds no number for the key path.
    return value ? float(*value) : m_time;
}

void CircleGradientViewLayer::applyPresentationValues(UIView& view)
{
    if (auto* gradientView = dynamic_cast<CircleGradientView*>(&view))
        gradientView->setTime(presentationTime());
}

CAValue CircleGradientViewLayer::valueForKeyPath(const std::string& keyPath) const
{
    // Handed out as a double because the setter and presentationTime both read the value as one; a
    // float would not match.
    if (keyPath == "time")
        return double(m_time);
    return AnimatedLayer::valueForKeyPath(keyPath);
}

bool CircleGradientViewLayer::setValueForKeyPath(const std::string& keyPath, const CAValue& value)
{
    if (keyPath == "time") {
        const double* number = value.As<double>();
        // A value of another type, or a non-finite one, is refused and leaves the time as it was.
        if (!number || !std::isfinite(*number))
            return false;
        m_time = float(*number);
        return true;
    }
    return AnimatedLayer::setValueForKeyPath(keyPath, value);
}

bool CircleGradientViewLayer::assignPresentedValue(const std::string& keyPath, const CAValue& value)
{
    // Presented values pass the same type and range check as values set directly.
    if (keyPath == "time")
        return setValueForKeyPath(keyPath, value);
    return AnimatedLayer::assignPresentedValue(keyPath, value);
}

// ---- The view ----

CircleGradientView::CircleGradientView(GraphicsRect frame)
    : UIView(frame),
      m_timeLayer(CircleGradientViewLayer::Create())
{
}

std::vector<CircleGradientView::Piece> CircleGradientView::pieces(
    GraphicsSize size, int32_t shapeType, bool isIn, float time, float gapSize)
{
    const float hw = float(size.width / 2), hh = float(size.height / 2);
    const GraphicsPoint c { hw, hh };
    std::vector<Piece> found;
    if (shapeType == 1) {
        Piece circle;
        circle.radial = true;
        circle.centre = c;
        // Half the diagonal, so the circle can reach the corners. For 800 x 600 the radius is 500;
        // with a gap of 100 the outer radius is 600 * t: at t = 0.5 the edge lies between 200 and
        // 300, at t = 1 between 500 and 600, past the corners.
        const float radius = SquareRoot(hw * hw + hh * hh);
        const float t = isIn ? 1 - time : time;
        float r1 = (radius + gapSize) * t;
        // The radii meet at t = 0 or with no gap; the small step keeps the gradient from having
        // zero width.
        const float r0 = std::max(0.0f, r1 - gapSize);
        if (r0 == r1)
            r1 += 0.001f;
        circle.r0 = r0;
        circle.r1 = r1;
        found.push_back(circle);
        return found;
    }
    // An unknown shape gives no pieces, so the mask stays black and the picture hidden.
    if (shapeType != 0 && shapeType != 2 && shapeType != 3)
        return found;
    const double w = size.width, h = size.height;
    // y up: "bottom" is the smaller y.
    const GraphicsPoint lb { 0, 0 }, lt { 0, h }, rb { w, 0 }, rt { w, h };
    struct Region {
        std::vector<GraphicsPoint> clip;
        GraphicsPoint outer;
    };
    std::vector<Region> regions;
    // Type 2 cuts the view into quarters whose edges move between the centre and the corners.
    // Types 0 and 3 use four triangles that meet in the centre, with edges moving to or from the
    // middle of each side.
    if (shapeType == 2) {
        auto rect = [](double x, double y, double rw, double rh) {
            return std::vector<GraphicsPoint> { { x, y }, { x + rw, y }, { x + rw, y + rh }, { x, y + rh } };
        };
        regions = { { rect(0, 0, hw, hh), lb }, { rect(0, hh, hw, hh), lt }, { rect(hw, 0, hw, hh), rb },
            { rect(hw, hh, hw, hh), rt } };
    } else {
        regions = { { { lb, lt, c }, { 0, hh } }, { { lt, rt, c }, { hw, h } }, { { rt, rb, c }, { w, hh } },
            { { rb, lb, c }, { hw, 0 } } };
    }
    for (const Region& region : regions) {
        const GraphicsPoint s = isIn ? region.outer : c, e = isIn ? c : region.outer;
        const double vx = e.x - s.x, vy = e.y - s.y;
        const double length = std::hypot(vx, vy);
        Piece piece;
        piece.clip = region.clip;
        piece.triangle = shapeType != 2;
        // Written as a negation so that a NaN length is caught too, before the divisions by length
        // below.
        if (!(length > 0)) {
            // An empty view: no direction to move along.
            piece.p0 = piece.p1 = s;
            found.push_back(piece);
            continue;
        }
        // Starts one gap behind s, so the edge begins outside the region and ends past it. For the
        // left triangle of a 400 x 400 view, opening with gap 50: s.x = 200, e.x = 0, back.x =
        // 250, k = 50 / 250 = 0.2. The edge runs from 250..200 at time 0, through 125..75 at 0.5,
        // to 0..-50 at 1.
        const GraphicsPoint back { s.x - vx * (gapSize / length), s.y - vy * (gapSize / length) };
        const double wx = e.x - back.x, wy = e.y - back.y;
        double k = gapSize / std::hypot(wx, wy);
        if (shapeType != 2 && k == 0)
            k = 0.001;
        piece.p0 = { back.x + wx * time, back.y + wy * time };
        piece.p1 = { back.x + wx * (time + k), back.y + wy * (time + k) };
        found.push_back(piece);
    }
    return found;
}

void CircleGradientView::drawIntoContext(GraphicsContext& context)
{
    const GraphicsRect b = bounds();
    // Type 3 paints only the band between the two points and leaves the rest of the region black;
    // the others fill on with the end colours.
    const GraphicsGradientExtend extend { m_shapeType != 3, m_shapeType != 3 };
    if (!m_gradient)
        return;
    for (const Piece& piece : pieces({ b.width, b.height }, m_shapeType, m_isIn, m_time, m_gapSize)) {
        if (piece.radial) {
            context.DrawRadialGradient(*m_gradient, piece.centre, piece.r0, piece.centre, piece.r1, { true, true });
            continue;
        }
        // Each region sets its own clip; without the restore the next one would be cut down to the
        // overlap of both.
        context.SaveState();
        // Neighbouring triangles share slanted sides, where smoothed clip edges would leave a
        // faint seam.
        if (piece.triangle)
            context.SetAntialias(false);
        context.BeginPath();
        context.MoveTo(piece.clip[0].x, piece.clip[0].y);
        for (size_t i = 1; i < piece.clip.size(); ++i)
            context.LineTo(piece.clip[i].x, piece.clip[i].y);
        context.ClosePath();
        context.Clip();
        context.DrawLinearGradient(*m_gradient, piece.p0, piece.p1, extend);
        context.RestoreState();
    }
}

void CircleGradientView::drawRect(const GraphicsRect&)
{
    GraphicsContext* current = GraphicsContext::GetCurrent();
    const GraphicsRect b = bounds();
    if (!m_gradient) {
        // White to black; a closing circle black to white.
        const bool reversed = m_shapeType == 1 && m_isIn;
        // Straight pieces swap their ends in pieces() when they close, so white can stay first. A
        // circle's gradient runs outwards from the inner radius either way, so its colours must
        // swap instead.
        const GraphicsColor white { 1, 1, 1, 1 }, black { 0, 0, 0, 1 };
        m_gradient = GraphicsGradient::Create(
            reversed ? std::vector<GraphicsColor> { black, white } : std::vector<GraphicsColor> { white, black },
            { 0, 1 });
        // Sides are cut to whole pixels, so 0.5 would ask for a bitmap of width 0.
        const bool drawable = b.width >= 1 && b.height >= 1 && b.width <= GraphicsLimits::kMaxImageSide
            && b.height <= GraphicsLimits::kMaxImageSide;
        if (drawable)
            m_bitmapContext
                = GraphicsContext::CreateBitmap(int(b.width), int(b.height), GraphicsContext::BitmapFormat::kGrey);
        if (!m_bitmapContext)
            BasicAssertFailed("_bitmapContext", __FILE_NAME__, __LINE__, __func__);
    }
    if (!current)
        return;
    // Maps y to height - y: in a view 300 high, 0 goes to 300 and 300 to 0.
    current->TranslateCTM(0, b.height);
    current->ScaleCTM(1, -1);
    RefPtr<GraphicsImage> mask;
    if (m_bitmapContext) {
        m_bitmapContext->SaveState();
        // The bitmap is reused from draw to draw, so the previous mask must go first.
        m_bitmapContext->Clear(GraphicsColor { 0, 0, 0, 1 });
        m_bitmapContext->RestoreState();
        drawIntoContext(*m_bitmapContext);
        // A grey image, so the clip takes its grey (a copy would be opaque
        // colour).
        std::vector<uint8_t> grey = m_bitmapContext->CopyBitmapBytes();
        // Taken before the move below empties the vector. One byte per pixel: 400 x 300 gives
        // 120000.
        const size_t length = grey.size();
        mask = GraphicsImage::Create(m_bitmapContext->GetWidth(), m_bitmapContext->GetHeight(), 8, 8,
            size_t(m_bitmapContext->GetWidth()), 0, Data::Create(std::move(grey)), 0, length);
        if (!mask)
            BasicAssertFailed("maskImage", __FILE_NAME__, __LINE__, __func__);
    }
    // Wipes the old content even when there is no mask, so the view then shows nothing rather than
    // a stale frame.
    current->SaveState();
    current->ClipToRect(b);
    current->Clear(GraphicsColor { 0, 0, 0, 0 });
    current->RestoreState();
    if (!mask)
        return;
    current->ClipToMask(b, *mask);
    if (m_picture)
        m_picture->drawInRect(*current, b);
}

void CircleGradientView::drawInContext(GraphicsContext& context)
{
    // With animations on, drawing goes through the time layer and can follow the animated time;
    // otherwise the view draws with the time last set.
    if (m_animationsEnabled) {
        Jub_drawLayer(m_timeLayer, *this, context);
        return;
    }
    UIView::drawInContext(context);
}

} // namespace kelmo
