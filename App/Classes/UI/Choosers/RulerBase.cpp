/*
 * Computes the ticks and numbers of a ruler from its number range and the view it measures, then
 * paints them. Graduations turns the range into a list of steps in the ruler's coordinates, and
 * drawGraduations strokes that list. A self-drawn ruler does this in its own drawRect after the
 * background; otherwise the RulerView child calls back into its superview to do it over a toolbar.
 * Nothing is cached: the steps are worked out again on each drawing, so a changed field shows at
 * the next redraw.
 */
#include "App/Classes/UI/Choosers/RulerBase.h"

#include "App/Classes/Animations/Jub/TextDrawingAdditions.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kelmo {

namespace {

constexpr int kBarStyleBlack = 1;

// Turns NaN and infinities into 0, so that one bad input does not spread through the positions and
// counts.
double Finite(double value)
{
    return std::isfinite(value) ? value : 0;
}

} // namespace

void RulerView::drawRect(const GraphicsRect& dirty)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    // The steps are in the ruler's coordinates. They fit here because this view is created at the
    // ruler's origin and resizes with it.
    auto* ruler = dynamic_cast<RulerBase*>(superview());
    if (context && ruler)
        ruler->drawGraduations(*context, dirty);
}

RefPtr<RulerBase> RulerBase::initWithFrame(GraphicsRect)
{
    BasicAssertFailed(
        "initWithFrame not implemented. use initWithFrame:drawOptions:", __FILE_NAME__, __LINE__, __func__);
    return nullptr;
}

Ref<RulerBase> RulerBase::initWithFrame(GraphicsRect frame, unsigned drawOptions)
{
    return adoptRef(new RulerBase(frame, drawOptions));
}

RulerBase::RulerBase(GraphicsRect frame, unsigned drawOptions) : UIView(frame), m_drawOptions(drawOptions)
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    // A self-drawn ruler gets no subviews, so m_toolbar and m_rulerView stay null and need a check
    // before use.
    if (drawOptions & kSelfDrawn)
        return;
    const GraphicsRect inside { 0, 0, frame.width, frame.height };
    m_toolbar = UIToolbar::Create(inside);
    m_toolbar->setBarStyle(kBarStyleBlack);
    m_toolbar->setTranslucent(true);
    m_toolbar->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    addSubview(*m_toolbar);
    m_rulerView = RulerView::Create(inside);
    m_rulerView->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    m_rulerView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    // Added after the toolbar so that the ticks lie on top of it.
    addSubview(*m_rulerView);
}

GraphicsPoint RulerBase::GetViewOffset()
{
    if (!m_associatedView)
        return { 0, 0 };
    return convertPointFromView({ 0, 0 }, m_associatedView);
}

GraphicsRect RulerBase::GetAssociatedViewFrame()
{
    return m_associatedView ? m_associatedView->frame() : bounds();
}

int64_t RulerBase::StepCount() const
{
    if (m_iSubGraduationsPerUnit <= 0)
        return 0;
    // From -5 to 5 with 10 subgraduations this gives 100 steps. A fraction is cut off below: 0 to
    // 2.55 gives 25.5, so 25 steps.
    const double steps = (Finite(m_fEndingNumber) - Finite(m_fStartingNumber)) * m_iSubGraduationsPerUnit;
    // An ending number below the starting one spans nothing.
    if (!(steps > 0))
        return 0;
    // The cap is tested before the cast, because converting a double too large for int64_t is
    // undefined.
    return steps >= double(kMaxSteps) ? kMaxSteps : int64_t(steps);
}

int64_t RulerBase::UnitCount() const
{
    // Whole units only: 25 steps at 10 to the unit make 2.
    return m_iSubGraduationsPerUnit > 0 ? StepCount() / m_iSubGraduationsPerUnit : 0;
}

std::vector<RulerBase::Step> RulerBase::Graduations()
{
    std::vector<Step> steps;
    const int64_t n = StepCount();
    const int64_t sub = m_iSubGraduationsPerUnit;
    if (sub <= 0)
        return steps;
    const int64_t u = UnitCount();
    const GraphicsRect frame = GetAssociatedViewFrame();
    const GraphicsPoint offset = GetViewOffset();
    const double length = Finite(m_bVertical ? frame.height : frame.width);
    const double origin = Finite(m_bVertical ? offset.y : offset.x);
    const GraphicsRect own = bounds();
    const double depth = m_bVertical ? own.width : own.height;
    steps.reserve(size_t(n) + 1);
    // Runs to n inclusive, so that both ends of the range get a tick.
    for (int64_t i = 0; i <= n; ++i) {
        // Right to left mirrors only the place of a horizontal step. The major ticks and numbers
        // still follow i, so the starting number moves to the far end.
        const int64_t along = m_bRightToLeft && !m_bVertical ? n - i : i;
        // With no steps the single tick sits at the origin, which avoids 0 / 0.
        const float f = n == 0 ? 0.0f : float(along) / float(n);
        Step step;
        step.position = origin + double(f) * length;
        step.major = i % sub == 0;
        // A tick runs from start to the far edge, so a larger start makes a shorter tick. At depth
        // 20 a major tick starts at 0 and a minor one at 15.6, or at 17 for odd steps with short
        // graduations.
        step.start = step.major ? 0 : depth * (m_bShortGraduations && (i % 2) ? 0.85 : 0.78);
        // A span under one unit has u = 0, and the label size below divides by u.
        if (step.major && u > 0) {
            // Numbers are shown without a sign, so they count up on both sides of zero. With start
            // -5 and multiplier 10, step 10 is unit 1: |1 - 5| = 4, shown as "40".
            const double value = std::fabs(double(i / sub) + Finite(m_fStartingNumber));
            const double shown = double(m_iUnitMultiplier) * std::trunc(std::min(value, 1e15));
            char digits[32];
            // The value is clamped first, since casting a double outside the range of int is
            // undefined.
            std::snprintf(digits, sizeof digits, "%d",
                int(std::clamp(
                    shown, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()))));
            step.label = digits;
            if (m_bVertical) {
                step.labelRect = { 2, step.position + 1, 0.7 * own.width, length / double(u) };
            } else {
                const double top = m_eHorizontalRulerTextCenteredVertically ? own.height / 4 : 0;
                // The label gets the length of one unit, starting 6 past its tick, or 12 before it
                // when running right to left.
                step.labelRect
                    = { m_bRightToLeft ? step.position - 12 : step.position + 6, top, length / double(u), own.height };
            }
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

void RulerBase::drawRect(const GraphicsRect& dirty)
{
    // Without kSelfDrawn the toolbar and the RulerView do the painting.
    if (!(m_drawOptions & kSelfDrawn))
        return;
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    drawBackground(*context);
    drawGraduations(*context, dirty);
}

void RulerBase::setNeedsDisplay()
{
    UIView::setNeedsDisplay();
    // The ticks are painted by the child view, so marking the ruler alone would leave the old ones
    // on screen.
    if (m_rulerView)
        m_rulerView->setNeedsDisplay();
}

void RulerBase::drawBackground(GraphicsContext& context)
{
    const GraphicsRect r = bounds();
    const double w = r.width, h = r.height;
    context.SaveState();
    context.SetAntialias(false);
    context.BeginPath();
    // The outline becomes the clip for the fill. The vertical one slants from the top left corner
    // down to y = w; the horizontal one, with bezeled corners, slants from the top left to x = h
    // at the bottom.
    if (m_bVertical) {
        context.MoveTo(0, 0);
        context.LineTo(w - 1, w);
        context.LineTo(w - 1, h);
        context.LineTo(0, h);
    } else {
        context.MoveTo(0, 0);
        context.LineTo(w, 0);
        context.LineTo(w, h);
        context.LineTo(m_bAddBezeledCorners ? h : 0, h);
    }
    context.ClosePath();
    context.Clip();
    if (m_drawOptions & kFlatBackground) {
        context.SetFillColor(GraphicsColor { 0, 0, 0, 0.6 });
        context.FillRect({ 0, 0, w, h });
    } else if (m_bVertical) {
        DrawRectangularGradient(false, { 0.2, 0.2, 0.2, 0.6, 0.05, 0.05, 0.05, 0.6 }, CGRectMake(0, 0, w / 2, h));
        DrawRectangularGradient(false, { 0, 0, 0, 0.6, 0, 0, 0, 0.62 }, CGRectMake(w / 2, 0, w / 2, h));
    } else {
        DrawRectangularGradient(true, { 0.2, 0.2, 0.2, 0.6, 0.05, 0.05, 0.05, 0.6 }, CGRectMake(0, 0, w, h / 2));
        DrawRectangularGradient(true, { 0, 0, 0, 0.6, 0, 0, 0, 0.62 }, CGRectMake(0, h / 2, w, h / 2));
    }
    context.SetStrokeColor(GraphicsColor { 0, 0, 0, 1 });
    context.SetLineWidth(1);
    // Clipping used up the outline path, so the edge lines start a new one. They too are limited
    // by the clip, until RestoreState lifts it.
    context.BeginPath();
    if (m_bVertical) {
        context.MoveTo(0, 0);
        context.LineTo(0, h);
        context.MoveTo(w - 2, w);
        context.LineTo(w - 2, h);
    } else {
        context.MoveTo(0, 0);
        context.LineTo(w, 0);
        context.MoveTo(0, h);
        context.LineTo(w - 1, h);
    }
    context.StrokePath();
    context.RestoreState();
}

void RulerBase::drawGraduations(GraphicsContext& context, const GraphicsRect&)
{
    const std::vector<Step> steps = Graduations();
    if (steps.empty())
        return;
    const GraphicsRect own = bounds();
    const double w = own.width, h = own.height;
    TextAttributes attributes;
    // A font size that is zero, negative or not finite falls back to 9.
    attributes.font = Font::SystemFont(m_fFontSize > 0 && std::isfinite(m_fFontSize) ? m_fFontSize : 9);
    attributes.color = CGColor::Create(
        CGColorSpace::Model::DeviceRGB, { m_textColor.red, m_textColor.green, m_textColor.blue, m_textColor.alpha });
    attributes.alignment = m_bVertical ? StringDrawing::Alignment::kCenter : StringDrawing::Alignment::kLeft;
    // Copied after the font and alignment are set, so the shadow differs from the text only in
    // colour.
    TextAttributes shadow = attributes;
    shadow.color = CGColor::Create(CGColorSpace::Model::DeviceRGB, { 0, 0, 0, 1 });
    context.SaveState();
    context.SetFillColor(m_textColor);
    context.SetAntialias(false);
    context.SetLineWidth(1);
    // With bezeled corners, drawing starts past the square that holds the slant: a horizontal
    // ruler 20 high shows no ticks or numbers left of x = 20.
    if (m_bVertical)
        context.ClipToRect({ 0, m_bAddBezeledCorners ? w : 0, w, h });
    else
        context.ClipToRect({ m_bAddBezeledCorners ? h : 0, 0, w, h });
    for (const Step& step : steps) {
        const double p = step.position;
        // Skips this step only; later ones may still lie within reach.
        if (!std::isfinite(p) || std::fabs(p) > 1e7)
            continue;
        auto line = [&](const GraphicsColor& colour, double x0, double y0, double x1, double y1) {
            context.SetStrokeColor(colour);
            context.BeginPath();
            context.MoveTo(x0, y0);
            context.LineTo(x1, y1);
            context.StrokePath();
        };
        if (m_bVertical) {
            // Each tick is a black line with a translucent white one beside it, one unit further
            // along, which makes it look engraved.
            line({ 0, 0, 0, 1 }, step.start, p, w - 2, p);
            line({ 1, 1, 1, 0.6 }, step.start, p + 1, w - 2, p + 1);
        } else {
            line({ 0, 0, 0, 1 }, p, step.start, p, h - 1);
            line({ 1, 1, 1, 0.6 }, p + 1, step.start, p + 1, h - 1);
        }
        if (step.label.empty())
            continue;
        Ref<String> text = String::CreateFromLatin1(step.label);
        const GraphicsRect r = step.labelRect;
        // Smoothing is on for the text only, and is turned off again below so that the next tick
        // stays crisp.
        context.SetAntialias(true);
        // The shadow goes one unit lower and is drawn first, so the text covers it.
        if (m_bIndentedText)
            drawInRect(*text, CGRectMake(r.x, r.y + 1, r.width, r.height), shadow, context);
        drawInRect(*text, CGRectMake(r.x, r.y, r.width, r.height), attributes, context);
        context.SetAntialias(false);
    }
    context.RestoreState();
}

} // namespace kelmo
