/*
 * Offers fill colours as pages of swatches and writes the chosen one into a fill style. Three
 * views are nested: the outer one holds the fill style and the page control, a scroll view pages
 * sideways, and a strip inside it draws the swatches and finds the one touched. A choice travels
 * outward from the strip through the scroll view to the outer view, which changes the fill before
 * it tells its delegate. Layout travels inward, and the swatch rects it stores serve both drawing
 * and hit testing, so they must be current before either.
 */
#include "App/Classes/UI/Choosers/FillChooserView.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Animations/Jub/TextDrawingAdditions.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// White with zero alpha; colours here are packed with alpha in the lowest byte. The outer chooser
// recognises "No Fill" by comparing with this exact value, which opaque white, 0xFFFFFFFF, does
// not match.
constexpr uint32_t kNoFillColor = 0xFFFFFF00;

// A length the layout can use: NaN and negatives are 0, at most the
// choosers' cap.
double FillUsable(double length)
{
    // The test is negated because a comparison with NaN is false, so NaN ends up here as well.
    if (!(length > 0))
        return 0;
    return std::min(length, AbstractPageableChooserView::kMaxChooserSide);
}

// The mix of two colours, each component truncated back into its byte.
// Single precision leaves a whole step just below its integer (28 / 255
// mixed at 1 gives 27.99998), so the truncation looks 1/512 of a step up:
// the mixes here (thirds, fifths, tenths) never fall closer than that
// below a step, so only that noise is lifted.
uint32_t FillMixColors(uint32_t start, uint32_t end, double fraction)
{
    const Ref<CGColor> mixed = CGColorFromStartAndEndCOLORREF(start, end, fraction);
    const std::vector<double>& c = mixed->Components();
    // The loop below needs exactly four components; a colour with another count, such as grey with
    // alpha, goes through the general conversion.
    if (c.size() != 4)
        return COLORREFFromCGColor(*mixed);
    uint32_t out = 0;
    for (size_t i = 0; i < 4; ++i) {
        const double scaled = std::clamp(c[i] * 255 + 1.0 / 512, 0.0, 255.0);
        // The first component ends up in the highest byte: 1, 0.5, 0, 1 becomes 0xFF7F00FF, since
        // 127.5 truncates to 127.
        out = out << 8 | static_cast<uint32_t>(scaled);
    }
    return out;
}

// Truncation of a whole-point coordinate that may be out of int's range.
double FillWhole(double value)
{
    // The result stays a double, so a huge coordinate is not forced into an int; infinities and
    // NaN become 0.
    return std::isfinite(value) ? std::trunc(value) : 0;
}

} // namespace

// ---- ColorRect ----

ColorRect::ColorRect(uint32_t startColor, uint32_t endColor, int32_t segments, bool gradientFill, const String* text)
    : m_startColor(startColor),
      m_endColor(endColor),
      m_segments(segments),
      m_gradientFill(gradientFill),
      m_text(text ? String::Create(text->View()) : String::Create(u""))
{
}

Ref<ColorRect> ColorRect::initWithStartColor(
    uint32_t startColor, uint32_t endColor, int32_t segments, bool gradientFill, const String* text)
{
    return adoptRef(new ColorRect(startColor, endColor, segments, gradientFill, text));
}

void ColorRect::setText(const String* text)
{
    // Null is stored as an empty string, as in the constructor, because drawing dereferences the
    // text without a null check.
    m_text = text ? String::Create(text->View()) : String::Create(u"");
}

uint32_t ColorRect::shadeColor(int32_t shade) const
{
    return FillChooserView::colorFromColorRect(*this, shade);
}

// ---- FillChooserView ----

const FillChooserView::Swatch FillChooserView::kSwatches[kSwatchCount] = {
    { 0xC898FFFF, 0x1C0020FF, 4 },
    { 0x70CE72FF, 0x002000FF, 4 },
    { 0x43C8FFFF, 0x002020FF, 4 },
    { 0xFF0000FF, 0x200000FF, 4 },
    { 0xFF8000FF, 0x281400FF, 4 },
    { 0xFFFF00FF, 0x202000FF, 4 },
    { 0xEEE2FFFF, 0xC898FFFF, 4 },
    { 0xB7FFBFFF, 0x70CE72FF, 4 },
    { 0xADE7FFFF, 0x43C8FFFF, 4 },
    { 0xFFB4B4FF, 0xFF0000FF, 4 },
    { 0xFDD9A5FF, 0xFF8000FF, 4 },
    { 0xFFFFB4FF, 0xFFFF00FF, 4 },
    { 0xFFFFFFFF, 0xFFFFFFFF, 1 },
    { 0xC4C4C4FF, 0xC4C4C4FF, 1 },
    { 0xA0A0A0FF, 0xA0A0A0FF, 1 },
    { 0x808080FF, 0x808080FF, 1 },
    { 0x000000FF, 0x000000FF, 1 },
    { kNoFillColor, kNoFillColor, 1 },
};

FillChooserView::FillChooserView(GraphicsRect frame) : UIView(frame)
{
    setBackgroundColor(AbstractPageableChooserView::kBackgroundColor);
    const Ref<String> noFill = Bundle::LocalizedString(u"No Fill", u"Quv_Localizable");
    for (int i = 0; i < kSwatchCount; ++i) {
        const Swatch& s = kSwatches[i];
        // The caption goes to the last table entry, so the "No Fill" swatch has to stay at the end
        // of kSwatches.
        _colorRects.push_back(ColorRect::initWithStartColor(
            s.start, s.end, s.segments, false, i == kSwatchCount - 1 ? noFill.get() : nullptr));
    }
}

Ref<FillChooserView> FillChooserView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new FillChooserView(frame));
}

int FillChooserView::GetNumberOfPages() const
{
    const int perPage = m_iColumns * m_iRows;
    // Without this an empty grid would divide by zero below.
    if (perPage <= 0)
        return 0;
    const int n = static_cast<int>(_colorRects.size());
    // Rounds up so that a partly filled page counts: with 6 swatches a page, 18 swatches take 3
    // pages and 20 take 4.
    return n / perPage + (n % perPage ? 1 : 0);
}

float FillChooserView::pageWidth() const
{
    const UIView* parent = superview();
    // The parent is one page wide, while this view spans the pages side by side. Without a parent
    // its own width is divided instead: 960 points over 3 pages gives 320.
    const double width = parent ? parent->bounds().width : bounds().width / std::max(1, GetNumberOfPages());
    return static_cast<float>(FillUsable(width));
}

GraphicsSize FillChooserView::GetContentSize() const
{
    return { FillWhole(double(pageWidth()) * GetNumberOfPages()), FillWhole(FillUsable(bounds().height)) };
}

// Stores a rect for each swatch, page after page and row by row within a page. Gaps are 7 points
// across and 10 down, one more than there are cells. With 3 columns and 2 rows on a 320 by 200
// page, cells are (320 - 28) / 3 = 97 wide and (200 - 30) / 2 = 85 high, truncated. Columns and
// rows must both be above zero, as they are divisors here.
void FillChooserView::positionColorRects()
{
    const float pw = pageWidth();
    const double h = FillUsable(bounds().height);
    const int columns = m_iColumns, rows = m_iRows;
    // Widths and heights too small for the gaps give empty swatches.
    const int cw = std::max(0, static_cast<int>((pw - (7 * columns + 7)) / columns));
    const int ch = std::max(0, static_cast<int>((h - (rows + 1) * 10) / rows));
    const int perPage = columns * rows;
    for (size_t n = 0; n < _colorRects.size(); ++n) {
        // With 3 columns and 2 rows, swatch 7 is on page 1 at k = 1, so row 0 and column 1.
        const int p = static_cast<int>(n) / perPage, k = static_cast<int>(n) % perPage;
        const int r = k / columns, c = k % columns;
        const double x = FillWhole(double(p) * pw + 7 + c * 7 + double(c) * cw);
        _colorRects[n]->setRect({ x, double(10 + r * 10 + r * ch), double(cw), double(ch) });
    }
}

void FillChooserView::layoutSubviews()
{
    // The rects depend on the page width and the height, so they are worked out again before the
    // redraw is requested.
    positionColorRects();
    UIView::layoutSubviews();
    setNeedsDisplay();
}

int FillChooserView::indexOf(const ColorRect& swatch) const
{
    // Swatches are matched by address, not by colour; -1 means that this view does not hold the
    // swatch.
    for (size_t i = 0; i < _colorRects.size(); ++i)
        if (_colorRects[i].get() == &swatch)
            return static_cast<int>(i);
    return -1;
}

GraphicsRect FillChooserView::bandRect(const ColorRect& swatch, int32_t shade)
{
    const GraphicsRect r = swatch.rect();
    const int32_t segments = swatch.segments();
    // A single-colour swatch is one band without gaps, so the whole rect serves.
    if (segments <= 1)
        return r;
    // Four bands have three gaps between them. If the gap were 2, a swatch 86 high would give (86
    // - 6) / 4 = 20 per band, with tops 0, 22, 44 and 66 below its own. What truncation leaves
    // over stays at the bottom.
    const double sh = std::max(0.0, FillWhole((r.height - (kBandGap * segments - kBandGap)) / segments));
    const int32_t band = std::clamp(shade, 0, segments - 1);
    return { r.x, FillWhole(r.y) + band * (sh + kBandGap), r.width, sh };
}

GraphicsRect FillChooserView::rectFromColorRect(const ColorRect& swatch) const
{
    // The first band at or after the selection: -1 gives band 0.
    return bandRect(swatch, std::max(0, m_iSelectedSegment));
}

ColorRect* FillChooserView::colorRectFromPoint(GraphicsPoint point) const
{
    const double pw = pageWidth();
    // Negative or non-finite points are refused before anything is cast to int, and a zero page
    // width before it is used as a divisor.
    if (!(pw > 0) || !std::isfinite(point.x) || !std::isfinite(point.y) || point.x < 0 || point.y < 0)
        return nullptr;
    const int columns = m_iColumns, rows = m_iRows;
    // Layout gives the swatches one common height, so the first one's will do.
    const double ch = _colorRects.empty() ? 0 : _colorRects.front()->rect().height;
    const double p = std::floor(point.x / pw);
    if (p >= GetNumberOfPages())
        return nullptr;
    // The page is split into equal columns without regard to gaps, so a touch in a gap still picks
    // a swatch. On 320-point pages with 3 columns, x = 430 is on page 1 at 110, and 110 / 320 * 3
    // = 1.03 gives column 1. The cap keeps rounding at the right edge from reaching a further
    // column.
    const int c = std::min(columns - 1, static_cast<int>(FillWhole(point.x - p * pw) / pw * columns));
    // The row stays on this page: the gap below the second row and the
    // strip's lowest points belong to the second row, not to the next page.
    int r = ch > 0 ? static_cast<int>(std::trunc((point.y - (rows + 1) * 10) / ch)) : 0;
    r = std::clamp(r, 0, rows - 1);
    // Earlier pages count as whole blocks of rows: with 3 columns and 2 rows, page 1, row 1,
    // column 0 is 3 * (1 + 2) = 9. If the last page is not full, a cell on it can lie past the
    // last swatch, which gives null.
    const double index = double(columns) * (r + rows * p) + c;
    if (index < 0 || index >= double(_colorRects.size()))
        return nullptr;
    return _colorRects[static_cast<size_t>(index)].get();
}

int32_t FillChooserView::segmentOfColorRect(const ColorRect& swatch, GraphicsPoint point)
{
    const GraphicsRect r = swatch.rect();
    const int32_t segments = swatch.segments();
    if (segments <= 1 || !(r.height > 0) || !std::isfinite(point.y))
        return 0;
    // The height is shared out evenly, gaps included: in a four-band swatch 100 high with its top
    // at 50, y = 130 gives 4 * 80 / 100 = 3.2, so band 3. Points just outside the swatch can
    // arrive too, since hit testing accepts gaps, and the clamp gives them the nearest end band.
    const double shade = std::trunc(segments * (point.y - r.y) / r.height);
    return static_cast<int32_t>(std::clamp(shade, 0.0, double(segments - 1)));
}

uint32_t FillChooserView::colorFromColorRect(const ColorRect& swatch, int32_t shade)
{
    const int32_t segments = swatch.segments();
    if (segments <= 0)
        return swatch.startColor();
    // One segment has no steps to divide by, as segments - 1 would be zero below.
    if (segments == 1)
        return FillMixColors(swatch.startColor(), swatch.endColor(), 0);
    const int32_t i = std::clamp(shade, 0, segments - 1);
    // The first band is mixed at 0 and the last at 1; four bands use 0, 1/3, 2/3 and 1.
    return FillMixColors(swatch.startColor(), swatch.endColor(), double(i) / (segments - 1));
}

bool FillChooserView::colorFromPoint(GraphicsPoint point, uint32_t& color) const
{
    ColorRect* swatch = colorRectFromPoint(point);
    // On a miss the caller's colour is left untouched.
    if (!swatch)
        return false;
    color = colorFromColorRect(*swatch, segmentOfColorRect(*swatch, point));
    return true;
}

void FillChooserView::selectColorRect(ColorRect* swatch, int32_t segment)
{
    // Sets the selection without telling the delegate, unlike a touch. Clearing the swatch also
    // resets the segment to -1.
    m_pSelectedColorRect = swatch;
    m_iSelectedSegment = swatch ? segment : -1;
    setNeedsDisplay();
}

void FillChooserView::drawSegmentedColorRect(GraphicsContext& context, const ColorRect& swatch)
{
    const int32_t segments = swatch.segments();
    for (int32_t i = 0; i < segments; ++i) {
        const GraphicsRect band = bandRect(swatch, i);
        if (!(band.width > 0) || !(band.height > 0))
            continue;
        Ref<CGMutablePath> path = CGMutablePath::Create();
        const CGRect rect = CGRectMake(band.x, band.y, band.width, band.height);
        // Rounding is limited to the top of the first band and the bottom of the last, so the
        // bands together read as one rounded swatch.
        if (i == 0)
            MakeTopRoundedRectPath(*path, rect, kCornerRadius);
        else if (i == segments - 1)
            MakeBottomRoundedRectPath(*path, rect, kCornerRadius);
        else
            MakeRoundedRectPath(*path, rect, 0);
        SetFillColorWithCOLORREF(context, colorFromColorRect(swatch, i));
        context.BeginPath();
        path->AddToContext(context);
        context.FillPath();
    }
}

// Mixes the selected colour by growing amounts toward black or white, so that the marker stands
// out from its own background.
FillChooserView::MarkerColors FillChooserView::markerColors() const
{
    const ColorRect* swatch = m_pSelectedColorRect.get();
    if (!swatch)
        return { 0, 0, 0 };
    const uint32_t e = colorFromColorRect(*swatch, m_iSelectedSegment);
    uint32_t f;
    if (swatch->segments() >= 2) {
        // The table's gradients run from light to dark, so the first two bands take black and the
        // later ones white.
        f = m_iSelectedSegment <= 1 ? 0x000000FF : 0xFFFFFFFF;
    } else {
        const int perPage = m_iColumns * m_iRows;
        const int index = indexOf(*swatch);
        // A single-colour swatch is judged by its place on the page: the first half takes black,
        // the rest white. With 6 a page, index 13 is at place 1 and gets black, while index 16,
        // the black swatch, is at place 4 and gets white. A swatch that is not in the list gets
        // white.
        f = index >= 0 && index % perPage < perPage / 2 ? 0x000000FF : 0xFFFFFFFF;
    }
    return { FillMixColors(e, f, 0.2), FillMixColors(e, f, 0.3), FillMixColors(e, f, 0.6) };
}

void FillChooserView::drawSelectedMarker(GraphicsContext& context)
{
    if (!m_pSelectedColorRect)
        return;
    // Antialiasing, colours and line width changed for the marker must not carry over to the
    // swatches drawn after it.
    context.SaveState();
    context.SetAntialias(true);
    const GraphicsRect band = rectFromColorRect(*m_pSelectedColorRect);
    // The marker sits in the lower right corner of the selected band, not of the whole swatch.
    const GraphicsRect box { band.x + band.width - kMarkerInset - kMarkerSide,
        band.y + band.height - kMarkerInset - kMarkerSide, kMarkerSide, kMarkerSide };
    const MarkerColors colors = markerColors();
    SetFillColorWithCOLORREF(context, colors.fill);
    context.FillEllipse(box);
    SetStrokeColorWithCOLORREF(context, colors.outline);
    context.BeginPath();
    context.AddEllipticalArc(
        box.x + box.width / 2, box.y + box.height / 2, box.width / 2, box.height / 2, 0, 2 * 3.14159265358979323846);
    context.ClosePath();
    context.StrokePath();
    SetStrokeColorWithCOLORREF(context, colors.check);
    context.SetLineWidth(2);
    context.BeginPath();
    auto at = [&](double fx, double fy) {
        return GraphicsPoint { FillWhole(box.x + fx * box.width), FillWhole(box.y + fy * box.height) };
    };
    // The tick goes down to the right, then up. In a 20-point box at the origin its points are (4,
    // 12), (9, 18) and (18, 2).
    const GraphicsPoint a = at(0.2, 0.6), b = at(0.45, 0.9), c = at(0.9, 0.1);
    context.MoveTo(a.x, a.y);
    context.LineTo(b.x, b.y);
    context.LineTo(c.x, c.y);
    context.StrokePath();
    context.RestoreState();
}

void FillChooserView::drawRect(const GraphicsRect&)
{
    // (The base's drawRect would mark the view as drawing nothing.)
    GraphicsContext* current = GraphicsContext::GetCurrent();
    if (!current)
        return;
    GraphicsContext& context = *current;
    for (const Ref<ColorRect>& swatch : _colorRects) {
        const GraphicsRect r = swatch->rect();
        context.SetAntialias(false);
        if (swatch->segments() < 2) {
            if (r.width > 0 && r.height > 0) {
                Ref<CGMutablePath> path = CGMutablePath::Create();
                MakeRoundedRectPath(*path, CGRectMake(r.x, r.y, r.width, r.height), kCornerRadius);
                // The "No Fill" swatch has zero alpha, so this leaves nothing visible and its
                // caption alone marks the place.
                SetFillColorWithCOLORREF(context, swatch->startColor());
                context.BeginPath();
                path->AddToContext(context);
                context.FillPath();
            }
        } else {
            drawSegmentedColorRect(context, *swatch);
        }
        if (!MobileHelper::IsEmptySafe(&swatch->text()) && r.width > 0 && r.height > 0) {
            context.SaveState();
            context.SetAntialias(true);
            TextAttributes attributes;
            attributes.font = Font::CreateWithUTF8("Arial-BoldMT", kCaptionSize);
            attributes.color = CGColor::Create(CGColorSpace::Model::DeviceGray, { 1.0 / 3, 1 });
            attributes.alignment = StringDrawing::Alignment::kCenter;
            const CGSize size = sizeWithAttributes(swatch->text(), attributes, context);
            // The caption's box starts one text height above the middle: with a swatch 80 high and
            // text 14 high, it begins 26 points below the top.
            drawInRect(swatch->text(), CGRectMake(r.x, r.y + r.height / 2 - size.height, r.width, r.height / 2),
                attributes, context);
            context.RestoreState();
        }
        // The marker comes after the swatch and its caption so that neither covers it.
        if (swatch.get() == m_pSelectedColorRect.get())
            drawSelectedMarker(context);
    }
}

void FillChooserView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    UIView::touchesEnded(touches, event);
    // The first touch that hits a swatch decides and ends the loop, so one event reports at most
    // one colour.
    for (UITouch* touch : touches) {
        if (!touch)
            continue;
        const GraphicsPoint at = touch->locationInView(this);
        ColorRect* swatch = colorRectFromPoint(at);
        if (!swatch)
            continue;
        const int32_t shade = segmentOfColorRect(*swatch, at);
        const uint32_t color = colorFromColorRect(*swatch, shade);
        // The selection is stored before the delegate is called, so a delegate that looks at this
        // view finds the new one.
        m_pSelectedColorRect = swatch;
        m_iSelectedSegment = shade;
        // The delegate may let the chooser go.
        Ref<FillChooserView> keep(*this);
        if (m_viewDelegate)
            m_viewDelegate->colorWasChosen(color);
        setNeedsDisplay();
        return;
    }
}

// ---- FillChooserPagedView ----

FillChooserPagedView::FillChooserPagedView(GraphicsRect frame)
    : UIScrollView(frame),
      m_strip(FillChooserView::initWithFrame({ 0, 0, frame.width, frame.height }))
{
    // The strip starts out one page wide; layoutSubviews widens it to its full number of pages.
    setPagingEnabled(true);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBounces(false);
    setBackgroundColor(AbstractPageableChooserView::kBackgroundColor);
    m_strip->setTag(kStripTag);
    m_strip->setAutoresizesSubviews(true);
    m_strip->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_strip->setViewDelegate(this);
    addSubview(*m_strip);
}

Ref<FillChooserPagedView> FillChooserPagedView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new FillChooserPagedView(frame));
}

void FillChooserPagedView::colorWasChosen(uint32_t color)
{
    // Passes the strip's choice outward unchanged; without a delegate it is dropped.
    if (m_viewDelegate)
        m_viewDelegate->colorWasChosen(color);
}

void FillChooserPagedView::layoutSubviews()
{
    const double w = FillUsable(bounds().width), h = FillUsable(bounds().height);
    // The strip's frame comes first because its content size takes the height from its own bounds.
    // Three pages of 320 points make it 960 wide.
    m_strip->setFrame({ 0, 0, FillWhole(w * GetNumberOfPages()), h });
    setContentSize(m_strip->GetContentSize());
    // Marking the strip first makes layoutIfNeeded place the swatches now, even if the frame just
    // set is the same as before.
    m_strip->setNeedsLayout();
    m_strip->layoutIfNeeded();
    UIScrollView::layoutSubviews();
}

// ---- PageableFillChooserView ----

PageableFillChooserView::PageableFillChooserView(GraphicsRect frame) : AbstractPageableChooserView(frame) { }

Ref<PageableFillChooserView> PageableFillChooserView::init(GraphicsRect frame)
{
    Ref<PageableFillChooserView> view = adoptRef(new PageableFillChooserView(frame));
    view->AbstractPageableChooserView::init();
    view->setBackgroundColor(kBackgroundColor);
    view->m_pagedView = FillChooserPagedView::initWithFrame({});
    FillChooserPagedView& paged = *view->m_pagedView;
    paged.setTag(kPagedViewTag);
    paged.setAutoresizesSubviews(true);
    paged.setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    // The two delegates differ: this one receives chosen colours, the next one scroll events.
    paged.setViewDelegate(view.get());
    paged.setDelegate(view.get());
    // Index 0 puts the pages behind the subviews already there, so they cannot cover the page
    // control.
    view->insertSubview(paged, 0);
    if (UIPageControl* control = view->pageControl())
        control->setNumberOfPages(paged.GetNumberOfPages());
    view->layoutSubviews();
    return view;
}

void PageableFillChooserView::SetFillStyle(KelmoFillStyle* fillStyle)
{
    m_pFillStyle = fillStyle;
}

void PageableFillChooserView::colorWasChosen(uint32_t color)
{
    // With nothing to change, the delegate would only read a fill that is
    // not there.
    if (!m_pFillStyle)
        return;
    // Holds the fill through the change, even if the member is replaced meanwhile.
    Ref<KelmoFillStyle> fill(*m_pFillStyle);
    QuvAdaptors::setColorWithOpacity(*fill, color);
    // "No Fill" is no fill: a reader that ignores alpha must not show white.
    fill->SetFillType(color == kNoFillColor ? KelmoFillStyle::kFillNone : KelmoFillStyle::kFillSolid);
    // The delegate is told after the fill has its new colour and type, so it can read both at
    // once. It may also release this view, hence the extra reference.
    Ref<PageableFillChooserView> keep(*this);
    if (m_viewDelegate)
        m_viewDelegate->propertiesChangedInPageableFillChooserView(*this);
}

void PageableFillChooserView::pageChanged(UIPageControl& pageControl)
{
    const double w = FillUsable(bounds().width);
    // Scrolls to the start of the chosen page, 640 for page 2 at 320 points, and keeps the
    // vertical offset.
    m_pagedView->setContentOffset({ pageControl.currentPage() * w, m_pagedView->contentOffset().y }, true);
}

void PageableFillChooserView::layoutSubviews()
{
    AbstractPageableChooserView::layoutSubviews();
    const GraphicsRect control = pageControlFrame();
    // The pages fill the area above the page control: a control at y = 440 leaves 440 points, and
    // a negative y gives a height of 0.
    m_pagedView->setFrame({ 0, 0, control.width, std::max(0.0, control.y) });
}

} // namespace kelmo
