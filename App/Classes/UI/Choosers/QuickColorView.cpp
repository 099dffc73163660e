/*
 * Draws a grid of colour cells with two buttons below it and turns a touch into a chosen colour.
 * rectFromRow places the cells, while rowFromY and colFromX go back from a point to a cell, so
 * both sides must keep the same margin and step. A touch on a cell stores its colour and clears
 * the more-colours flag, the "More colors" button sets that flag, and both then report through
 * sendAction. Cancel goes to the m_viewController delegate instead.
 */
#include "App/Classes/UI/Choosers/QuickColorView.h"

#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIScrollView.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

std::u16string QuickColorText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->Str();
}

// The platform's named colours of the palette, and the rest from their
// components; greys as grey colours, as the named ones are.
RefPtr<CGColor> QuickPaletteColor(int index)
{
    auto grey = [](double level) { return CGColor::Create(CGColorSpace::Model::DeviceGray, { level, 1 }); };
    auto rgb = [](double r, double g, double b) {
        return CGColor::Create(CGColorSpace::Model::DeviceRGB, { r, g, b, 1 });
    };
    // The index counts along the rows, row * kSide + column: row 2, column 3 gives 2 * 4 + 3 = 11.
    switch (index) {
    case 0:
        return grey(0);
    case 1:
        return grey(1.0 / 3);
    case 2:
        return grey(2.0 / 3);
    case 3:
        return grey(1);
    case 4:
        return grey(0.5);
    case 5:
        return rgb(1, 0, 0);
    case 6:
        return rgb(0, 1, 0);
    case 7:
        return rgb(0, 0, 1);
    case 8:
        return rgb(0, 1, 1);
    case 9:
        return rgb(1, 1, 0);
    case 10:
        return rgb(1, 0, 1);
    case 11:
        return rgb(1, 0.5, 0);
    case 12:
        return rgb(0.5, 0, 0.5);
    case 13:
        return rgb(0.6, 0.4, 0.2);
    case 14:
        return rgb(0, 0.4, 0);
    case 15:
        return rgb(0, 0.4, 1);
    default:
        return nullptr;
    }
}

// Walks the far boundary of each cell, truncating it before the next step is added. At width 240
// the step is 51 and the boundaries are 69, 120, 171 and 222, so x = 100 gives 1. The gap after a
// cell counts as part of that cell, and the margin before the first one as cell 0.
int QuickIndexFromBoundaries(double position, double step)
{
    double boundary = QuickColorView::kMargin;
    for (int i = 0; i < QuickColorView::kSide; ++i) {
        boundary = std::trunc(boundary + step);
        if (boundary > position)
            return i;
    }
    return 0;
}

} // namespace

QuickColorView::QuickColorView(GraphicsRect frame) : UIView(frame)
{
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
    m_moreButton = UIButton::Create({}, UIButtonType::kSystem);
    m_moreButton->setTitle(QuickColorText(u"More colors"));
    m_moreButton->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    m_moreButton->addTarget(
        this, [this](UIControl&, UIEvent*) { moreColorsButtonPressed(); }, kUIControlEventTouchDown);
    addSubview(*m_moreButton);
    m_cancelButton = UIButton::Create({}, UIButtonType::kSystem);
    m_cancelButton->setTitle(QuickColorText(u"Cancel"));
    m_cancelButton->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    m_cancelButton->setContentEdgeInsets({ 0, 3, 0, 3 });
    m_cancelButton->addTarget(
        this, [this](UIControl&, UIEvent*) { cancelButtonPressed(); }, kUIControlEventTouchDown);
    addSubview(*m_cancelButton);
    // Gives the buttons their frames at once. Both must exist by now, as layoutSubviews
    // dereferences them.
    layoutSubviews();
}

Ref<QuickColorView> QuickColorView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new QuickColorView(frame));
}

void QuickColorView::layoutSubviews()
{
    const double w = bounds().width;
    const double h = bounds().height;
    // At 240 x 280 this button spans x 18 to 138 and Cancel 156 to 222, which leaves a margin
    // between them and another at the right edge.
    m_moreButton->setFrame({ kMargin, h - kMargin - kButtonStrip, w / 2, kButtonStrip });
    m_cancelButton->setFrame({ w / 2 + 36, h - kMargin - kButtonStrip, w / 2 - 54, kButtonStrip });
}

GraphicsRect QuickColorView::rectFromRow(int row, int column) const
{
    const double w = bounds().width;
    const double h = bounds().height;
    // The step between cells is larger than a cell by 18 / 4 = 4.5, which is the gap. At 240 x 280
    // the steps are 51 across and 52.25 down, and a cell is 46.5 x 47.75.
    return { kMargin + column * (w - 36) / 4, kMargin + row * (h - kButtonStrip - 36) / 4, (w - 54) / 4,
        (h - kButtonStrip - 54) / 4 };
}

int QuickColorView::rowFromY(double y) const
{
    return QuickIndexFromBoundaries(y, (bounds().height - kButtonStrip - 36) / 4);
}

int QuickColorView::colFromX(double x) const
{
    return QuickIndexFromBoundaries(x, (bounds().width - 36) / 4);
}

RefPtr<CGColor> QuickColorView::colorFromRow(int row, int column)
{
    if (row < 0 || row >= kSide || column < 0 || column >= kSide)
        return nullptr;
    return QuickPaletteColor(row * kSide + column);
}

void QuickColorView::drawRoundedRect(GraphicsContext& context, GraphicsRect rect, double strokeWidth,
    const GraphicsColor& stroke, const GraphicsColor& fill, double radius)
{
    context.SetLineWidth(strokeWidth);
    context.SetStrokeColor(stroke);
    context.SetFillColor(fill);
    // A stroke is centred on its path, so the path is inset by half the stroke width to keep the
    // outline inside rect: a 46.5 wide cell with stroke 2 gets a 44.5 wide path.
    const double half = strokeWidth / 2;
    rect = { rect.x + half, rect.y + half, rect.width - strokeWidth, rect.height - strokeWidth };
    // Written as negated tests so that a NaN size is turned away along with zero and negative
    // ones.
    if (!(rect.width > 0) || !(rect.height > 0))
        return;
    // Keeps the corners from overlapping on small cells, and turns a negative radius into square
    // corners.
    radius = std::max(0.0, std::min({ radius, rect.width / 2, rect.height / 2 }));
    Ref<CGMutablePath> path = CGMutablePath::Create();
    MakeRoundedRectPath(*path, CGRectMake(rect.x, rect.y, rect.width, rect.height), radius);
    context.BeginPath();
    path->AddToContext(context);
    context.FillAndStrokePath();
}

void QuickColorView::drawPalette(GraphicsContext& context, const GraphicsRect& rect)
{
    drawRoundedRect(context, rect, 3, { 1, 1, 1, 1 }, { 0.3, 0.3, 0.3, 0.3 }, 15);
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            RefPtr<CGColor> colour = colorFromRow(r, c);
            // The loops stay inside the grid, so colorFromRow never takes its out-of-range null
            // answer here. Cells are drawn after the backdrop and so lie over it.
            drawRoundedRect(context, rectFromRow(r, c), 2, { 1, 1, 1, 1 }, GraphicsColorFromCGColor(*colour), 5);
        }
    }
}

void QuickColorView::drawRect(const GraphicsRect&)
{
    // Repaints the whole palette whatever part is dirty, as the backdrop is sized from the bounds.
    if (GraphicsContext* context = GraphicsContext::GetCurrent())
        drawPalette(*context, bounds());
}

void QuickColorView::sendAction()
{
    if (!m_colorSelectedAction)
        return;
    // The target may free the palette in its action.
    Ref<QuickColorView> keep(*this);
    m_colorSelectedAction(m_target, *this);
}

void QuickColorView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    UIView::touchesBegan(touches, event);
    // Only the first touch counts, and the second touch of a double tap (tap count 2) is ignored,
    // so it does not send the action again.
    if (touches.empty() || !touches.front() || touches.front()->tapCount() != 1)
        return;
    const GraphicsPoint at = touches.front()->locationInView(this);
    RefPtr<CGColor> colour = colorFromRow(rowFromY(at.y), colFromX(at.x));
    if (!colour)
        return;
    // Colour and flag are set before the action runs, because the action is handed this view and
    // can read the choice from it.
    m_color = COLORREFFromCGColor(*colour);
    m_moreColors = false;
    sendAction();
}

void QuickColorView::moreColorsButtonPressed()
{
    // m_color keeps its earlier value here, so a receiver has to look at moreColors() before
    // taking color() as a new choice.
    m_moreColors = true;
    sendAction();
}

void QuickColorView::cancelButtonPressed()
{
    if (m_viewController)
        m_viewController->colorSelectionCancelled();
}

void QuickColorViewController::loadView()
{
    setView(QuickColorView::initWithFrame({ 0, 0, kSize.width, kSize.height }));
}

QuickColorView* QuickColorViewController::quickColorView()
{
    // The cast is unchecked and relies on the view being the one loadView made; installing another
    // kind of view would break it.
    return static_cast<QuickColorView*>(view());
}

} // namespace kelmo
