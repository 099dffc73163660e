/*
 * Paints the current path of a graphics context: performActionWithPath fills or strokes it, as
 * m_bFilling says, for one subpath or for the whole shape. Fills go through FillWithFillStyle,
 * which branches into solid colour, picture, gradient and pattern; strokes go through
 * StrokeWithLineStyle, which sets width, dashes and colour. The path must be built before the
 * call, and it is used up by painting, clipping or clearing, so that it does not run into the next
 * one. Preset pattern cells and their tile images are kept in static caches, each behind its own
 * mutex.
 */
#include "App/Classes/UI/Frames/PathAction.h"

#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/UI/Frames/AnimatableFrameView.h"
#include "App/Classes/UI/Frames/GradientHelper.h"
#include "App/Classes/UI/Canvas/ImageAttributesImage.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"
#include "Platform/Foundation/EmbeddedResources.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsPattern.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIImage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace kelmo {

namespace {

// Both the side of a pattern cell and the distance between cells, so neighbours meet without a
// gap.
constexpr double kPatternStep = 8;

GraphicsColor ColorOf(uint32_t value)
{
    return GraphicsColorFromCOLORREF(value);
}

// An absolute tolerance, used below to test a factor for zero before dividing by it: 0.005 counts
// as not set.
bool FloatEquiv(double a, double b)
{
    return std::fabs(a - b) < 0.01;
}

// A picture as the coverage of a pattern cell: dark pixels paint, light
// ones leave the background, transparent ones paint nothing.
RefPtr<GraphicsImage> CoverageOf(const GraphicsImage& picture)
{
    const std::vector<GraphicsPixel> pixels = picture.GetPixels();
    if (pixels.empty())
        return nullptr;
    std::vector<uint8_t> grey(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const GraphicsPixel& p = pixels[i];
        // The weights add up to 1, so opaque black gives a coverage of 255, opaque white 0, and
        // black at alpha 128 gives 128.
        const double lum = 0.2126 * p.red + 0.7152 * p.green + 0.0722 * p.blue;
        grey[i] = uint8_t(std::lround((255 - lum) * p.alpha / 255));
    }
    // One byte a pixel with no row padding, so the row length equals the width. MyPattern uses the
    // image as a clip mask.
    return GraphicsImage::Create(picture.GetWidth(), picture.GetHeight(), 8, 8, size_t(picture.GetWidth()),
        GraphicsImage::kNoAlpha, Data::Create(std::move(grey)), 0, pixels.size());
}

// Cells are drawn y down, first row at the top. Pattern space is the
// context's default space, which a page (PDF) or bitmap has y up: there the
// cells are flipped back from the page's top edge, as a screen shows them.
GraphicsTransform CellMatrixFor(const GraphicsContext& context)
{
    const GraphicsTransform& base = context.GetBaseTransform();
    // A base that is rotated, skewed or not y down gets the identity matrix, and its cells are not
    // flipped.
    if (base.b != 0 || base.c != 0 || !(base.d < 0) || !std::isfinite(base.ty / base.d))
        return {};
    // Maps y to top - y, where top is the base's y origin in default units: with d -2 and ty 1600
    // that is 800, so a cell's row 0 lies at 800 and its far edge at 792.
    return { 1, 0, 0, -1, 0, -base.ty / base.d };
}

// The cells of a preset pattern in one colour are the same for every
// shape: they are made once and keep their rendered cell, so a repaint does
// not draw each tile again. A pattern with a picture of its own gets cells
// of its own.
RefPtr<GraphicsPattern> CellsOf(const KelmoPattern& pattern, const GraphicsTransform& matrix)
{
    // The cell painter may run after CellsOf has returned, so it holds its own reference to the
    // pattern. The matrix is needed only while make runs and can be captured by reference.
    auto make = [&matrix](Ref<KelmoPattern> held) {
        return GraphicsPattern::Create({ 0, 0, kPatternStep, kPatternStep }, matrix, kPatternStep, kPatternStep,
            [held](GraphicsContext& cell) { PathAction::MyPattern(held.get(), cell); });
    };
    if (pattern.GetImage())
        return make(Ref<KelmoPattern>(const_cast<KelmoPattern&>(pattern)));
    static std::mutex lock;
    static std::map<std::tuple<int, uint32_t, double>, RefPtr<GraphicsPattern>> cache;
    // Types outside 0 to 53 all become -1, which ImageNameFromPatternType maps to one fallback
    // tile, so stray values share an entry. The bound must match the size of that table.
    const int type = pattern.GetPatternType() >= 0 && pattern.GetPatternType() < 54 ? pattern.GetPatternType() : -1;
    // Unflipped cells key with -1: a flipped page's top edge is never below 0.
    const std::tuple<int, uint32_t, double> key { type, pattern.GetForegroundColor_(), matrix.d < 0 ? matrix.ty : -1 };
    // Held while the cells are made, so two threads cannot both make the same entry. The
    // background colour is not part of the key because FillWithFillStyle paints it separately.
    std::lock_guard<std::mutex> hold(lock);
    // A first lookup inserts a null entry, which the test below reads as not made yet.
    RefPtr<GraphicsPattern>& cells = cache[key];
    if (!cells) {
        // A copy holds the type and colour the cells were made for.
        Ref<KelmoPattern> copy = KelmoPattern::Create(nullptr);
        copy->SetPatternType_(type);
        copy->SetForegroundColor_(std::get<1>(key));
        cells = make(copy);
    }
    return cells;
}

} // namespace

// Sets only the styles, the mode and the rectangle; m_bFilling and the scale factors, which
// drawing also reads, are not touched here.
void PathAction::initWithFillStyle(
    KelmoFillStyle* fillStyle, KelmoLineStyle* lineStyle, bool subActionMode, GraphicsRect rect)
{
    m_pFillStyle = fillStyle;
    m_pLineStyle = lineStyle;
    m_bSubActionMode = subActionMode;
    m_rect = rect;
}

// A negative result darkens and a positive one lightens. Modes not listed give 0, the neutral
// value for applyShade.
double PathAction::shadeAdjustFromFillType(int fillMode)
{
    switch (fillMode) {
    case 0:
        return double(-0.4f);
    case 1:
        return double(-0.2f);
    case 2:
        return double(0.4f);
    case 3:
        return double(0.2f);
    default:
        return 0;
    }
}

// Moves a component part of the way to 0 or to 1: 0.5 becomes 0.3 at shade -0.4 and 0.7 at 0.4.
// The final test also turns NaN into 0, as NaN is not above 0.
double PathAction::applyShade(double shade, double component)
{
    const double v = shade < 0 ? component + component * shade : component + (1 - component) * shade;
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

GraphicsColor PathAction::applyShadeAdjustToColor(const GraphicsColor& color, double shade)
{
    return { applyShade(shade, color.red), applyShade(shade, color.green), applyShade(shade, color.blue), color.alpha };
}

// The style's opacity replaces the alpha held in the colour value. Any fill that is not solid
// gives a fully transparent colour.
GraphicsColor PathAction::GetFillColorWithAlpha(const KelmoFillStyle* fillStyle)
{
    if (!fillStyle || fillStyle->GetFillType() != 1)
        return { 0, 0, 0, 0 };
    GraphicsColor color = ColorOf(fillStyle->GetColor_());
    color.alpha = std::clamp(fillStyle->GetOpacity(), 0.0, 1.0);
    return color;
}

// Reduces a fill to one colour: a solid fill gives its own, a gradient its last stop, and anything
// else is transparent. Shade is added to the channels here, not applied as a share of the
// remaining way as in applyShade.
GraphicsColor PathAction::CGColorFromFillStyle(const KelmoFillStyle* fillStyle, double shade)
{
    if (!fillStyle)
        return { 0, 0, 0, 0 };
    if (fillStyle->GetFillType() == 1) {
        const uint32_t value = QuvAdaptors::colorWithOpacity(*fillStyle);
        // The cast drops the fraction, so a shade smaller than 1/255 changes nothing. At shade 0.2
        // the addend is 51, and a channel of 128 becomes 179.
        const int add = int(shade * 255);
        // Red sits in the highest byte and alpha in the lowest. The clamp stops a bright channel
        // from passing 255, and alpha takes no shade.
        auto channel = [&](int shift) { return std::clamp(int((value >> shift) & 0xFF) + add, 0, 255) / 255.0; };
        return { channel(24), channel(16), channel(8), (value & 0xFF) / 255.0 };
    }
    if (fillStyle->GetFillType() == 3 && fillStyle->GetGradient()) {
        const std::vector<GradientHelper::Stop> stops = GradientHelper::StopsOf(*fillStyle->GetGradient());
        if (!stops.empty()) {
            GraphicsColor c = ColorOf(stops.back().color);
            c.red = std::clamp(c.red + shade, 0.0, 1.0);
            c.green = std::clamp(c.green + shade, 0.0, 1.0);
            c.blue = std::clamp(c.blue + shade, 0.0, 1.0);
            return c;
        }
    }
    return { 0, 0, 0, 0 };
}

GraphicsColor PathAction::CGColorFromStrokeStyle(const KelmoLineStyle* lineStyle)
{
    return lineStyle ? ColorOf(lineStyle->GetColor_()) : GraphicsColor { 0, 0, 0, 0 };
}

// In sub-action mode the path's own fill type and border flag decide what happens; otherwise the
// call stands for the whole shape. When nothing is to be painted, the path is still cleared, or
// the next one would be added to it.
void PathAction::performActionWithPath(const KelmoPath* path, GraphicsContext& context)
{
    if (m_bFilling) {
        // A subpath of fill type 4 is left unfilled.
        if (m_bSubActionMode && path && path->GetFillType() == 4) {
            context.BeginPath();
            return;
        }
        // Outside sub-action mode only a gradient is filled here; with any other fill the path is
        // just dropped.
        if (!m_bSubActionMode && !(m_pFillStyle && m_pFillStyle->GetFillType() == 3)) {
            context.BeginPath();
            return;
        }
        const double shade = path ? double(float(shadeAdjustFromFillType(path->GetFillType()))) : 0;
        FillWithFillStyle(context, m_pFillStyle, m_rect, shade);
        return;
    }
    // In sub-action mode a null path, or one without a border, is not stroked.
    if (!m_bSubActionMode || (path && path->IsBorder()))
        StrokeWithLineStyle(m_pLineStyle, m_rect, context);
    else
        context.BeginPath();
}

void PathAction::FillWithFillStyle(
    GraphicsContext& context, const KelmoFillStyle* fillStyle, GraphicsRect rect, double shade)
{
    // A null style becomes kind 0 and ends in the default branch, so the picture, gradient and
    // pattern cases can use fillStyle untested.
    int kind = fillStyle ? fillStyle->GetFillType() : 0;
    // While a fill colour is animated, a gradient is painted as a solid fill, so that the first
    // case picks that colour up. Picture and pattern fills keep their kind.
    if (kind == 3 && animatedView && animatedView->animatedFillColor())
        kind = 1;
    switch (kind) {
    case 1: {
        // An animated fill colour replaces the style's while it is set.
        const GraphicsColor color = animatedView && animatedView->animatedFillColor()
            ? *animatedView->animatedFillColor()
            : GetFillColorWithAlpha(fillStyle);
        context.SetFillColor(applyShadeAdjustToColor(color, shade));
        context.FillPath(GraphicsContext::FillRule::kWinding);
        return;
    }
    case 2: {
        // A ready m_pFillImage is shown as it is; decoding and the picture adjustments apply only
        // to the image taken from the style.
        RefPtr<UIImage> shown = m_pFillImage;
        if (!shown) {
            RefPtr<UIImage> decoded = imageWithImageAttributes(fillStyle->GetImage(), 1);
            if (!decoded) {
                context.BeginPath();
                return;
            }
            Ref<GraphicsImage> image = decoded->CopyCGImage();
            if (m_pAdjustPictureStyle)
                image = ImageAfterApplyingAdjustPictureStyle(image, m_pAdjustPictureStyle);
            shown = UIImage::Create(image, 1);
        }
        context.SaveState();
        // The path becomes the clip, because pictures are drawn as plain rectangles and would
        // otherwise spill over the shape. The save and restore keep that clip from outliving the
        // fill.
        context.Clip(GraphicsContext::FillRule::kWinding);
        if (fillStyle->IsTiled())
            drawPictureTiles(*shown, *fillStyle, m_rect, context);
        else
            drawPictureStretched(*shown, *fillStyle, m_rect, context);
        context.RestoreState();
        return;
    }
    case 3:
        GradientHelper::drawShapeGradient(context, fillStyle->GetGradient(), rect, shade);
        context.BeginPath();
        return;
    case 4: {
        KelmoPattern* pattern = fillStyle->GetPattern();
        context.SaveState();
        context.Clip(GraphicsContext::FillRule::kWinding);
        if (pattern) {
            // The background is painted opaque over the whole rectangle first, and the cells then
            // lay only the foreground on top. Shade is applied to the background alone, so the
            // cached cells serve every shade.
            GraphicsColor background = applyShadeAdjustToColor(ColorOf(pattern->GetBackgroundColor_()), shade);
            background.alpha = 1;
            context.SetFillColor(background);
            context.FillRect(rect);
            RefPtr<GraphicsPattern> cells = CellsOf(*pattern, CellMatrixFor(context));
            if (cells) {
                context.SetFillPattern(cells);
                context.SetAlpha(1);
                context.FillRect(rect);
            }
        }
        context.RestoreState();
        return;
    }
    default:
        context.BeginPath();
        return;
    }
}

void PathAction::drawPictureStretched(
    const UIImage& image, const KelmoFillStyle& fill, GraphicsRect rect, GraphicsContext& context) const
{
    GraphicsRect target = rect;
    if (fill.IsStretched()) {
        double left = 0, top = 0, right = 0, bottom = 0;
        fill.GetStretchInfo(&left, &top, &right, &bottom);
        KELMO_BASIC_ASSERT(!(std::isnan(left) || std::isnan(top) || std::isnan(right) || std::isnan(bottom)));
        // The insets are shares of the rectangle's sides: at x 0 and width 200, left 0.1 and right
        // 0.2 give a target from 20 to 160. Negative shares push it outwards.
        const double x0 = rect.x + rect.width * left, y0 = rect.y + rect.height * top;
        const double x1 = rect.x + rect.width - rect.width * right;
        const double y1 = rect.y + rect.height - rect.height * bottom;
        target = { x0, y0, x1 - x0, y1 - y0 };
    }
    // A source rectangle keeps only part of the picture: the whole picture
    // is drawn larger, so that part fills the target (a negative share
    // leaves a margin).
    if (fill.IsCropped()) {
        double left = 0, top = 0, right = 0, bottom = 0;
        fill.GetCropInfo(&left, &top, &right, &bottom);
        const double keptX = 1 - left - right, keptY = 1 - top - bottom;
        // A crop that keeps a thousandth of a side or less is ignored, which also rules out
        // dividing by zero.
        if (std::isfinite(keptX) && std::isfinite(keptY) && keptX > 0.001 && keptY > 0.001) {
            // With left and right both 0.25 and a target 100 wide, keptX is 0.5: the picture is
            // drawn 200 wide and starts 50 to the left, so its middle half fills the target.
            const double w = target.width / keptX, h = target.height / keptY;
            target = { target.x - w * left, target.y - h * top, w, h };
        }
    }
    // Insets that meet or cross leave no positive size, and then nothing is drawn.
    if (std::isfinite(target.x) && std::isfinite(target.y) && std::isfinite(target.width)
        && std::isfinite(target.height) && target.width > 0 && target.height > 0)
        drawInRect(image, CGRectMake(target.x, target.y, target.width, target.height), context);
}

void PathAction::drawPictureTiles(
    const UIImage& image, const KelmoFillStyle& fill, GraphicsRect rect, GraphicsContext& context) const
{
    const KelmoFillStyle::TileInfo& tile = fill.GetTileInfo();
    const GraphicsSize pixels = image.GetSize();
    if (!(pixels.width > 0 && pixels.height > 0) || !std::isfinite(rect.x) || !std::isfinite(rect.y)
        || !(std::isfinite(rect.width) && rect.width > 0) || !(std::isfinite(rect.height) && rect.height > 0))
        return;
    // A tile is the picture at its own size (96 pixels an inch) times its
    // scale, in view units; a scale of 0 or less counts as 1.
    const double unit = scaleFactor > 0 && std::isfinite(scaleFactor) ? scaleFactor : 1;
    auto scaleOf = [](double s) { return std::isfinite(s) && s > 0 ? s : 1.0; };
    // The factor 0.75 is 72 points over 96 pixels: a picture 200 pixels wide at scale 0.5 and unit
    // 1 gives tiles 75 wide.
    double w = pixels.width * 0.75 * unit * scaleOf(tile.scaleX);
    double h = pixels.height * 0.75 * unit * scaleOf(tile.scaleY);
    if (!(std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0))
        return;
    // At most kMaxTiles tiles: smaller ones are drawn larger.
    constexpr double kMaxTiles = 20000;
    // An estimate on the high side: the 2 added each way allows for partly visible tiles at both
    // edges.
    const double count = (rect.width / w + 2) * (rect.height / h + 2);
    if (count > kMaxTiles) {
        // The square root shares the growth between both sides: a count of 80000 doubles w and h,
        // leaving about a quarter as many tiles.
        const double grow = std::sqrt(count / kMaxTiles);
        w *= grow;
        h *= grow;
    }
    // Where the first tile lies: the aligned corner or side, then the offset.
    const int column = tile.alignment % 3, row = tile.alignment / 3;
    double x = rect.x + (column == 0 ? 0 : column == 1 ? (rect.width - w) / 2 : rect.width - w);
    double y = rect.y + (row == 0 ? 0 : row == 1 ? (rect.height - h) / 2 : rect.height - h);
    x += tile.offsetX * unit;
    y += tile.offsetY * unit;
    if (!(std::isfinite(x) && std::isfinite(y)))
        return;
    // Back to the first tile at or before the rectangle's corner; its
    // index keeps the mirroring in step.
    const double stepsX = std::ceil((x - rect.x) / w), stepsY = std::ceil((y - rect.y) / h);
    // Bounds the step counts before they are cast to integers, since converting a double that is
    // out of range is undefined.
    if (!(std::isfinite(stepsX) && std::isfinite(stepsY)) || std::fabs(stepsX) > 1e9 || std::fabs(stepsY) > 1e9)
        return;
    // With rect.x 0, x 25 and w 10, stepsX is 3: x moves to -5 and firstX becomes -3, the drawn
    // tile's index counted from the aligned one.
    x -= stepsX * w;
    y -= stepsY * h;
    const int64_t firstX = -int64_t(stepsX), firstY = -int64_t(stepsY);
    // Counts up to the far edge: from -5 to 100 with tiles 10 wide is 10.5, so 11 columns. What
    // sticks out is cut off by the clip set in FillWithFillStyle.
    const int columns = int(std::ceil((rect.MaxX() - x) / w)), rows = int(std::ceil((rect.MaxY() - y) / h));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const GraphicsRect at { x + i * w, y + j * h, w, h };
            // The aligned tile has index 0 and stays unmirrored, and its neighbours alternate. The
            // lowest bit gives the parity of negative indexes too, so -3 is odd.
            const bool mirrorX = tile.flipX && ((firstX + i) & 1), mirrorY = tile.flipY && ((firstY + j) & 1);
            context.SaveState();
            if (mirrorX || mirrorY) {
                // Scaling about the tile's centre mirrors its content while the tile stays in its
                // place.
                context.TranslateCTM(at.x + w / 2, at.y + h / 2);
                context.ScaleCTM(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
                context.TranslateCTM(-(at.x + w / 2), -(at.y + h / 2));
            }
            drawInRect(image, CGRectMake(at.x, at.y, w, h), context);
            context.RestoreState();
        }
    }
}

// Dash and gap are multiples of the scaled line width, so the pattern grows with the line:
// thickness 2 at scale 1.5 gives w 3, and style 2 then has dashes and gaps of 6. Call it between a
// save and a restore, as it can change the line cap too.
void PathAction::SetLineDashFromLineStyle(GraphicsContext& context, const KelmoLineStyle* lineStyle) const
{
    if (!lineStyle)
        return;
    const double w = lineStyle->GetThickness() * scaleFactor;
    double lengths[2] = { w, w };
    switch (lineStyle->GetStyle()) {
    case 1:
        break;
    case 2:
        lengths[0] = lengths[1] = 2 * w;
        break;
    case 3:
        lengths[0] = lengths[1] = 4 * w;
        break;
    case 4:
        // A dash of length 0 shows only through its cap, hence the cap set next; the marks follow
        // one another every 2 * w.
        lengths[0] = 0;
        lengths[1] = 2 * w;
        context.SetLineCap(1);
        break;
    default:
        // Any other style is solid, and a dash left on the context by earlier drawing has to be
        // cleared.
        context.SetLineDash(0, nullptr, 0);
        return;
    }
    context.SetLineDash(0, lengths, 2);
}

// Width, dashes and base colour come from m_pLineStyle; the argument is read only for a fill style
// of the line's own. performActionWithPath passes the same object for both.
void PathAction::StrokeWithLineStyle(const KelmoLineStyle* lineStyle, GraphicsRect, GraphicsContext& context)
{
    if (!m_pLineStyle) {
        context.BeginPath();
        return;
    }
    const double w = m_pLineStyle->GetThickness() * scaleFactor;
    // A zero, negative or NaN width strokes nothing, and the path is still cleared.
    if (!(w > 0) || !std::isfinite(w)) {
        context.BeginPath();
        return;
    }
    // Set before the save, so the width stays on the context after this call, while the dash, cap
    // and colour are restored.
    context.SetLineWidth(w);
    GraphicsColor color = animatedView && animatedView->animatedStrokeColor()
        ? *animatedView->animatedStrokeColor()
        : ColorOf(QuvAdaptors::colorWithOpacity(*m_pLineStyle));
    context.SaveState();
    SetLineDashFromLineStyle(context, m_pLineStyle);
    RefPtr<GraphicsPattern> gradientLine;
    bool gradient = false;
    if (KelmoFillStyle* own = lineStyle ? lineStyle->GetFillStyle() : nullptr) {
        if (own->GetFillType() == 1) {
            // A solid fill of the line's own replaces the colour chosen above, even an animated
            // one.
            color = GetFillColorWithAlpha(own);
        } else if (own->GetFillType() == 3) {
            gradient = true;
            double vertical = context.GetVerticalScaleFactor(), horizontal = context.GetHorizontalScaleFactor();
            // The context's scale includes the screen's factor here, which is divided out unless
            // the drawing goes to an external display. A factor near 0 is skipped, as dividing by
            // it would blow the scale up.
            if (!isExternalDisplay && !FloatEquiv(retinaScaleFactor, 0)) {
                vertical /= retinaScaleFactor;
                horizontal /= retinaScaleFactor;
            }
            // The gradient spans the bounding box of the current clip, not that of the stroked
            // path.
            GraphicsRect box = context.GetClipBoundingBox();
            if (!FloatEquiv(gradientRectScalingFactor, 0)) {
                box.x /= gradientRectScalingFactor;
                box.y /= gradientRectScalingFactor;
                box.width /= gradientRectScalingFactor;
                box.height /= gradientRectScalingFactor;
            }
            gradientLine = GradientHelper::gradientColorWithGradient(
                own->GetGradient(), box, { box.width, box.height }, vertical, horizontal);
        }
    }
    // A gradient that could not be made is stroked in opaque black, not in the line's colour.
    if (gradient && gradientLine)
        context.SetStrokePattern(gradientLine);
    else
        context.SetStrokeColor(gradient ? GraphicsColor { 0, 0, 0, 1 } : color);
    context.StrokePath();
    context.RestoreState();
}

// The type is the index, so the order of the entries must not change. Types can share a tile: 8
// and 12 both give 15.png.
const char* PathAction::ImageNameFromPatternType(int type)
{
    static const char* const kTiles[54] = { "43.png", "25.png", "27.png", "26.png", "28.png", "33.png", "23.png",
        "37.png", "15.png", "22.png", "16.png", "21.png", "15.png", "39.png", "38.png", "20.png", "34.png", "46.png",
        "30.png", "44.png", "13.png", "20.png", "14.png", "19.png", "24.png", "21.png", "47.png", "2.png", "3.png",
        "4.png", "5.png", "6.png", "1.png", "7.png", "8.png", "9.png", "10.png", "11.png", "12.png", "36.png", "40.png",
        "45.png", "29.png", "43.png", "48.png", "42.png", "41.png", "16.png", "19.png", "32.png", "17.png", "18.png",
        "35.png", "31.png" };
    return type >= 0 && type < 54 ? kTiles[type] : "1.png";
}

// The table of resources is searched once a name. A tile that is absent or does not decode is
// stored as null too, so later calls return at once.
RefPtr<GraphicsImage> PathAction::PatternTileImage(const char* name)
{
    static std::mutex lock;
    static std::map<std::string, RefPtr<GraphicsImage>> tiles;
    std::lock_guard<std::mutex> hold(lock);
    auto found = tiles.find(name);
    if (found != tiles.end())
        return found->second;
    const std::string path = std::string("patterns/") + name;
    RefPtr<GraphicsImage> image;
    // An entry with a null name ends the table.
    for (const EmbeddedResource* r = EmbeddedResources(); r->name; ++r)
        if (path == r->name)
            image = ImageDecoder::DecodeImage({ reinterpret_cast<const uint8_t*>(r->data), r->size });
    tiles[name] = image;
    return image;
}

// Paints one cell: the tile serves as a mask through which the foreground colour is filled. The
// pattern's own picture is tried first, and the preset tile for its type stands in when that gives
// no mask.
void PathAction::MyPattern(const KelmoPattern* pattern, GraphicsContext& context)
{
    if (!pattern)
        return;
    RefPtr<GraphicsImage> tile;
    double width = kPatternStep, height = kPatternStep;
    if (ImageAttributes1* own = pattern->GetImage()) {
        if (RefPtr<UIImage> decoded = imageWithImageAttributes(own, 1)) {
            tile = CoverageOf(decoded->GetCGImage());
            if (tile) {
                width = tile->GetWidth();
                height = tile->GetHeight();
            }
        }
    }
    if (!tile)
        tile = PatternTileImage(ImageNameFromPatternType(pattern->GetPatternType()));
    if (!tile)
        return;
    context.SaveState();
    // The tile's first row at the top of the cell.
    context.TranslateCTM(0, height);
    // With height 8, y becomes 8 - y while the mask is placed. The second pair of calls takes the
    // flip back, but the clip it made stays.
    context.ScaleCTM(1, -1);
    context.ClipToMask({ 0, 0, width, height }, *tile);
    context.ScaleCTM(1, -1);
    context.TranslateCTM(0, -height);
    context.SetFillColor(ColorOf(pattern->GetForegroundColor_()));
    // The mask lets the colour through by its coverage, and where it is 0 the background already
    // painted shows.
    context.FillRect({ 0, 0, width, height });
    context.RestoreState();
}

} // namespace kelmo
