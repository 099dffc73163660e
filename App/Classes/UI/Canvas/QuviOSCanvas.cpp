/*
 * Implements the engine's canvas interface over a graphics context by wrapping graphics-layer
 * colours, gradients, images, fonts and paths in small handle classes. The make functions give
 * these handles out, and drawing calls recover the wrapped object with dynamic_cast, treating a
 * handle of another class like a missing one. The gradient and the pattern live in the canvas:
 * drawPath consults both, fillPath the gradient alone. Shapes and images go to the canvas's own
 * context, whereas text goes to the context current at the time of the call. The closing functions
 * replay an engine path into a canvas path.
 */
#include "App/Classes/UI/Canvas/QuviOSCanvas.h"

#include "App/Classes/Animations/Jub/FontAdditions.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/Text/SymbolEncoding.h"

#include <cmath>

namespace kelmo {

namespace {

class iOSColor final : public QuvColor {
public:
    explicit iOSColor(Ref<CGColor> color) : m_color(std::move(color)) { }
    std::vector<double> getComponents() const override { return m_color->Components(); }
    const CGColor& color() const { return *m_color; }

private:
    Ref<CGColor> m_color;
};

class iOSGradient final : public QuvGradient {
public:
    explicit iOSGradient(Ref<GraphicsGradient> gradient) : m_gradient(std::move(gradient)) { }
    // Gives a mutable reference from a const handle, because setLinearGradient receives a const
    // QuvGradient and still has to take a counted reference to what it wraps.
    GraphicsGradient& gradient() const { return *m_gradient; }

private:
    Ref<GraphicsGradient> m_gradient;
};

class iOSImage final : public QuvImage {
public:
    explicit iOSImage(Ref<GraphicsImage> image) : m_image(std::move(image)) { }
    int32_t getWidth() const override { return m_image->GetWidth(); }
    int32_t getHeight() const override { return m_image->GetHeight(); }
    GraphicsImage& image() const { return *m_image; }

private:
    Ref<GraphicsImage> m_image;
};

class iOSFont final : public QuvFont {
public:
    explicit iOSFont(Ref<Font> font) : m_font(std::move(font)) { }
    float getAscender() const override { return float(m_font->ascent()); }
    float getDescender() const override { return float(m_font->descent()); }
    float getLineHeight() const override { return float(m_font->lineHeight()); }
    float getPointSize() const override { return float(m_font->pointSize()); }
    Ref<String> getName() const override { return String::CreateFromUTF8Lossy(m_font->postScriptName()); }
    const Font& font() const { return *m_font; }

private:
    Ref<Font> m_font;
};

GraphicsTransform GraphicsTransformOf(const QuvMatrix& m)
{
    return { m.a, m.b, m.c, m.d, m.tx, m.ty };
}

// A canvas path that owns its GraphicsPath. Moves, lines, curves and arcs are added only when
// AllNumbers accepts their whole argument list; otherwise that one call is dropped and the
// segments already in the path stay.
class iOSPath final : public QuvPath {
public:
    iOSPath() : m_path(GraphicsPath::Create()) { }
    explicit iOSPath(Ref<GraphicsPath> path) : m_path(std::move(path)) { }

    void moveTo(float x, float y) override
    {
        if (AllNumbers({ x, y }))
            m_path->MoveTo(x, y);
    }
    void lineTo(float x, float y) override
    {
        if (AllNumbers({ x, y }))
            m_path->LineTo(x, y);
    }
    void quadTo(float cx, float cy, float x, float y) override
    {
        if (AllNumbers({ cx, cy, x, y }))
            m_path->QuadTo(cx, cy, x, y);
    }
    void cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) override
    {
        if (AllNumbers({ c1x, c1y, c2x, c2y, x, y }))
            m_path->CubicTo(c1x, c1y, c2x, c2y, x, y);
    }
    // The last argument is a sweep relative to the start, not an end angle: start 1.0 with sweep
    // 0.5 ends at 1.5.
    void arcTo(float cx, float cy, float radius, float startAngle, float sweep) override
    {
        if (AllNumbers({ cx, cy, radius, startAngle, sweep }))
            m_path->AddRelativeArc(cx, cy, radius, startAngle, sweep);
    }
    void addEllipse(const QuvRect& rect, bool) override
    {
        m_path->AddEllipse({ rect.x, rect.y, rect.width, rect.height });
    }
    void addRect(const QuvRect& rect, bool) override { m_path->AddRect({ rect.x, rect.y, rect.width, rect.height }); }
    // A null path, or one of another canvas class, adds nothing.
    void addPath(const QuvPath* other) override
    {
        if (const GraphicsPath* path = QuviOSCanvas::GraphicsPathOf(other))
            m_path->AddPath(*path);
    }
    void closeSubPath() override { m_path->Close(); }
    bool isEmpty() const override { return m_path->IsEmpty(); }
    // Gives back a new path object even when there is no transform, since the result can be
    // extended by its holder while this path must stay as it is.
    Ref<QuvPath> transform(const QuvTransform* transform) const override
    {
        if (!transform)
            return adoptRef(new iOSPath(m_path->Copy()));
        return adoptRef(new iOSPath(m_path->CreateTransformedCopy(GraphicsTransformOf(transform->ctm()))));
    }
    const GraphicsPath& path() const { return *m_path; }

private:
    Ref<GraphicsPath> m_path;
};

GraphicsRect GraphicsRectOf(const QuvRect& rect)
{
    return { rect.x, rect.y, rect.width, rect.height };
}

GraphicsColor ColorF(double r, double g, double b, double a)
{
    return { r, g, b, a };
}

// Maps 0..255 onto 0..1, so 51 becomes 0.2 and 255 exactly 1.
GraphicsColor ColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return { r / 255.0, g / 255.0, b / 255.0, a / 255.0 };
}

GraphicsColor ColorOf(const QuvColor* color)
{
    if (auto* own = dynamic_cast<const iOSColor*>(color))
        return GraphicsColorFromCGColor(own->color());
    // A missing colour paints nothing rather than an arbitrary one.
    return { 0, 0, 0, 0 };
}

} // namespace

Ref<QuviOSCanvas> QuviOSCanvas::canvasWithCGContext(GraphicsContext* context)
{
    return adoptRef(new QuviOSCanvas(context));
}

// Binds to the context current at this moment. Pushing another context later does not change where
// this canvas draws its shapes, but it does change where its text goes.
Ref<QuviOSCanvas> CurrentCanvas()
{
    return QuviOSCanvas::canvasWithCGContext(GraphicsContext::GetCurrent());
}

// dynamic_cast of a null pointer gives null, so callers need no null check of their own before
// asking; the same holds for FontOf and ImageOf.
const GraphicsPath* QuviOSCanvas::GraphicsPathOf(const QuvPath* path)
{
    auto* own = dynamic_cast<const iOSPath*>(path);
    return own ? &own->path() : nullptr;
}

const Font* QuviOSCanvas::FontOf(const QuvFont* font)
{
    auto* own = dynamic_cast<const iOSFont*>(font);
    return own ? &own->font() : nullptr;
}

const GraphicsImage* QuviOSCanvas::ImageOf(const QuvImage* image)
{
    auto* own = dynamic_cast<const iOSImage*>(image);
    return own ? &own->image() : nullptr;
}

// The caller must have checked m_context. The path is appended to whatever path the context is
// already building, which is what fillPath relies on to combine outlines.
void QuviOSCanvas::AddPath(const QuvPath* path)
{
    if (const GraphicsPath* own = GraphicsPathOf(path))
        m_context->AddPath(*own);
}

// Needs both a context and a gradient, and a clip already set to the shape: the gradient has no
// outline of its own.
void QuviOSCanvas::DrawGradientInClip()
{
    m_context->DrawLinearGradient(*m_gradient.gradient, m_gradient.start, m_gradient.end, { true, true });
}

// The gradient is pushed even without a context, so the stack depth keeps matching the number of
// saves.
void QuviOSCanvas::saveState()
{
    if (m_context)
        m_context->SaveState();
    m_gradientStack.push_back(m_gradient);
}

void QuviOSCanvas::restoreState()
{
    if (m_context)
        m_context->RestoreState();
    // A restore with no matching save clears the gradient; popping an empty vector would be
    // undefined behaviour.
    if (m_gradientStack.empty()) {
        m_gradient = {};
        return;
    }
    m_gradient = std::move(m_gradientStack.back());
    m_gradientStack.pop_back();
}

void QuviOSCanvas::clipToRect(const QuvRect& rect)
{
    if (m_context)
        m_context->ClipToRect(GraphicsRectOf(rect));
}

// Uses the nonzero winding rule, so overlapping subpaths that run the same way join instead of
// cutting holes. Callers wanting a temporary clip save the context's state first, as drawPath
// does.
void QuviOSCanvas::clipToPath(const QuvPath* path)
{
    if (!m_context)
        return;
    AddPath(path);
    m_context->Clip(GraphicsContext::FillRule::kWinding);
}

void QuviOSCanvas::translateCTM(float tx, float ty)
{
    if (m_context)
        m_context->TranslateCTM(tx, ty);
}

void QuviOSCanvas::scaleCTM(float sx, float sy)
{
    if (m_context)
        m_context->ScaleCTM(sx, sy);
}

void QuviOSCanvas::rotateCTM(float radians)
{
    if (m_context)
        m_context->RotateCTM(radians);
}

void QuviOSCanvas::concatCTM(const QuvTransform* transform)
{
    // A missing transform changes nothing: the all-zero matrix would leave
    // every later drawing of the pass collapsed to a point.
    if (m_context && transform)
        m_context->ConcatCTM(GraphicsTransformOf(transform->ctm()));
}

// Without a context the answer is the identity, so callers can go on computing with it; the Ref
// result leaves no room for null.
Ref<QuvTransform> QuviOSCanvas::getCTM()
{
    if (!m_context)
        return QuvTransform::identity();
    const GraphicsTransform t = m_context->GetCTM();
    return QuvTransform::transformWithCGTransform({ t.a, t.b, t.c, t.d, t.tx, t.ty });
}

// Without a context, user space counts as device space and the size comes back unchanged.
QuvSize QuviOSCanvas::convertSizeToDeviceSpace(const QuvSize& size)
{
    if (!m_context)
        return size;
    const GraphicsSize device = m_context->ConvertSizeToDeviceSpace({ size.width, size.height });
    return { device.width, device.height };
}

int32_t QuviOSCanvas::GetInterpolationQuality()
{
    KELMO_BASIC_ASSERT(m_context);
    // The test after the assertion covers the case where the assertion lets execution continue.
    return m_context ? m_context->GetInterpolationQuality() : 0;
}

void QuviOSCanvas::SetInterpolationQuality(int32_t quality)
{
    KELMO_BASIC_ASSERT(m_context);
    if (m_context)
        m_context->SetInterpolationQuality(quality);
}

// The fill colour setters all end here. The pattern has to go, or drawPath would put it back over
// the new colour. The gradient is left alone and keeps precedence in drawPath and fillPath until
// it is reset or a state restore replaces it.
void QuviOSCanvas::SetFill(const GraphicsColor& color)
{
    resetBackgroundFill();
    if (m_context)
        m_context->SetFillColor(color);
}

void QuviOSCanvas::setFillColor(const QuvColor* color)
{
    SetFill(ColorOf(color));
}

void QuviOSCanvas::setFillColorR(uint32_t value)
{
    SetFill(GraphicsColorFromCOLORREF(value));
}

void QuviOSCanvas::setFillColorF(float r, float g, float b, float a)
{
    SetFill(ColorF(r, g, b, a));
}

void QuviOSCanvas::setFillColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    SetFill(ColorB(r, g, b, a));
}

// The grey value is repeated in all three channels: 0.5 with alpha 1 gives (0.5, 0.5, 0.5, 1).
void QuviOSCanvas::setFillColorW(float grey, float alpha)
{
    SetFill(ColorF(grey, grey, grey, alpha));
}

// A missing colour becomes fully transparent through ColorOf, so it replaces the previous stroke
// colour instead of leaving it in force.
void QuviOSCanvas::setStrokeColor(const QuvColor* color)
{
    if (m_context)
        m_context->SetStrokeColor(ColorOf(color));
}

void QuviOSCanvas::setStrokeColorR(uint32_t value)
{
    if (m_context)
        m_context->SetStrokeColor(GraphicsColorFromCOLORREF(value));
}

void QuviOSCanvas::setStrokeColorF(float r, float g, float b, float a)
{
    if (m_context)
        m_context->SetStrokeColor(ColorF(r, g, b, a));
}

void QuviOSCanvas::setStrokeColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    if (m_context)
        m_context->SetStrokeColor(ColorB(r, g, b, a));
}

void QuviOSCanvas::setStrokeColorW(float grey, float alpha)
{
    if (m_context)
        m_context->SetStrokeColor(ColorF(grey, grey, grey, alpha));
}

void QuviOSCanvas::setLineWidth(float width)
{
    if (m_context)
        m_context->SetLineWidth(width);
}

void QuviOSCanvas::setMiterLimit(float limit)
{
    if (m_context)
        m_context->SetMiterLimit(limit);
}

void QuviOSCanvas::setLineCap(int32_t cap)
{
    if (m_context)
        m_context->SetLineCap(cap);
}

void QuviOSCanvas::setLineJoin(int32_t join)
{
    if (m_context)
        m_context->SetLineJoin(join);
}

// Too many lengths leave the earlier dash in place, whereas a zero count or null lengths set an
// empty dash.
void QuviOSCanvas::setLineDash(float phase, const float* lengths, size_t count)
{
    if (!m_context || count > kMaxDashCount)
        return;
    if (count == 0 || !lengths) {
        m_context->SetLineDash(phase, nullptr, 0);
        return;
    }
    // The context takes doubles, so the floats are widened into a buffer that lives until the call
    // returns.
    std::vector<double> widened(lengths, lengths + count);
    m_context->SetLineDash(phase, widened.data(), widened.size());
}

// A null gradient, or one of another canvas class, stores no gradient, which turns gradient
// painting off just as resetGradient does.
void QuviOSCanvas::setLinearGradient(const QuvGradient* gradient, const QuvPoint& start, const QuvPoint& end)
{
    auto* own = dynamic_cast<const iOSGradient*>(gradient);
    m_gradient = { own ? RefPtr<GraphicsGradient>(&own->gradient()) : nullptr, { start.x, start.y }, { end.x, end.y } };
}

void QuviOSCanvas::resetGradient()
{
    m_gradient = {};
}

// The old pattern is dropped before the image is looked at, so an unusable image leaves no pattern
// instead of the previous one.
void QuviOSCanvas::setFillPattern(const QuvImage* image)
{
    resetBackgroundFill();
    if (auto* own = dynamic_cast<const iOSImage*>(image))
        m_pattern = GraphicsPattern::CreateWithImage(Ref<GraphicsImage>(own->image()));
}

void QuviOSCanvas::resetBackgroundFill()
{
    m_pattern = nullptr;
}

// The gradient comes first, then the pattern, then the context's fill colour. With a gradient set,
// mode is not consulted: the path becomes a clip and the gradient is drawn through it.
void QuviOSCanvas::drawPath(const QuvPath* path, int32_t mode)
{
    if (!m_context)
        return;
    if (m_gradient.gradient) {
        // Saved on the context directly, not through saveState, so the gradient stack is
        // untouched. Without the matching restore the clip would confine all later drawing.
        m_context->SaveState();
        clipToPath(path);
        DrawGradientInClip();
        m_context->RestoreState();
        return;
    }
    AddPath(path);
    // Installed again on each draw: the pattern is not part of the saved gradient stack, and a
    // restoreState may have brought back an older fill in the context.
    if (m_pattern)
        m_context->SetFillPattern(m_pattern);
    m_context->DrawPath(mode);
}

// Without a gradient this is a plain winding fill with the context's current fill. With one, the
// fill is a gradient drawn through a clip slightly larger than the path.
void QuviOSCanvas::fillPath(const QuvPath* path)
{
    if (!m_context)
        return;
    if (!m_gradient.gradient) {
        AddPath(path);
        m_context->FillPath(GraphicsContext::FillRule::kWinding);
        return;
    }
    // The gradient covers the path and a band 1.1 wide on its outline, so
    // neighbouring gradient shapes meet without a seam; the width stays.
    AddPath(path);
    AddPath(path);
    m_context->SetLineWidth(1.1);
    // Depends on the line width set just before, and must come before the path is added again, or
    // the interior's outline would be turned into a band as well.
    m_context->ReplacePathWithStrokedPath();
    m_context->SaveState();
    // The band alone would leave the middle out; adding the path again brings the interior into
    // the clip. As a stroke is centred on its path, the shape grows by 0.55 on each side.
    AddPath(path);
    m_context->Clip(GraphicsContext::FillRule::kWinding);
    DrawGradientInClip();
    m_context->RestoreState();
}

void QuviOSCanvas::strokePath(const QuvPath* path)
{
    if (!m_context)
        return;
    AddPath(path);
    m_context->StrokePath();
}

void QuviOSCanvas::drawLine(const QuvPoint& p1, const QuvPoint& p2)
{
    if (!m_context)
        return;
    // Starts afresh, so segments left in the context's path are not stroked along with this line.
    m_context->BeginPath();
    m_context->MoveTo(p1.x, p1.y);
    m_context->LineTo(p2.x, p2.y);
    m_context->StrokePath();
}

// Paints with the fill the context holds; the canvas's own gradient and pattern play no part here.
void QuviOSCanvas::fillRect(const QuvRect& rect)
{
    if (m_context)
        m_context->FillRect(GraphicsRectOf(rect));
}

// The mode is not used: the rectangle is filled whatever its value. drawEllipse works the same
// way.
void QuviOSCanvas::drawRect(const QuvRect& rect, int32_t)
{
    fillRect(rect);
}

void QuviOSCanvas::strokeRect(const QuvRect& rect)
{
    if (m_context)
        m_context->StrokeRect(GraphicsRectOf(rect));
}

void QuviOSCanvas::fillEllipse(const QuvRect& rect)
{
    if (m_context)
        m_context->FillEllipse(GraphicsRectOf(rect));
}

void QuviOSCanvas::drawEllipse(const QuvRect& rect, int32_t)
{
    fillEllipse(rect);
}

void QuviOSCanvas::strokeEllipse(const QuvRect& rect)
{
    if (!m_context)
        return;
    // The ellipse is built as a path of its own and stroked from a newly begun context path, so no
    // earlier segments join in.
    Ref<GraphicsPath> ellipse = GraphicsPath::Create();
    ellipse->AddEllipse(GraphicsRectOf(rect));
    m_context->BeginPath();
    m_context->AddPath(*ellipse);
    m_context->StrokePath();
}

void QuviOSCanvas::drawImage(const QuvRect& rect, const QuvImage* image)
{
    const GraphicsImage* own = ImageOf(image);
    if (m_context && own)
        m_context->DrawImage(GraphicsRectOf(rect), *own);
}

// Drawing and measuring both choose their font here, so text with a missing or foreign font is
// measured in the same 12 point system font it is drawn in. The cast only serves to take a counted
// reference.
Ref<Font> QuviOSCanvas::UsableFont(const QuvFont* font) const
{
    if (const Font* own = FontOf(font))
        return Ref<Font>(*const_cast<Font*>(own));
    return Font::SystemFont(12);
}

void QuviOSCanvas::drawTextAtPoint(const String* text, const QuvPoint& point, const QuvFont* font)
{
    // Text needs a current graphics context, even when this canvas has one of its own; with none,
    // nothing is drawn.
    GraphicsContext* current = GraphicsContext::GetCurrent();
    if (!current || !text)
        return;
    StringDrawing::DrawAtPoint(*current, UsableFont(font), text->View(), { point.x, point.y });
}

void QuviOSCanvas::drawTextInRect(const String* text, const QuvRect& rect, const QuvFont* font)
{
    drawTextInRect(text, rect, font, 0, kAlignLeft);
}

// The line break argument is not used, and an alignment other than centre or right is treated as
// left.
void QuviOSCanvas::drawTextInRect(const String* text, const QuvRect& rect, const QuvFont* font, int32_t, int32_t align)
{
    GraphicsContext* current = GraphicsContext::GetCurrent();
    if (!current || !text)
        return;
    const StringDrawing::Alignment alignment = align == kAlignCenter ? StringDrawing::Alignment::kCenter
        : align == kAlignRight                                       ? StringDrawing::Alignment::kRight
                                                                     : StringDrawing::Alignment::kLeft;
    StringDrawing::DrawInRect(*current, UsableFont(font), text->View(), GraphicsRectOf(rect), alignment);
}

// Empty or null text measures zero in both directions, so it does not reserve the height of a
// line.
QuvSize QuviOSCanvas::textSizeWithFont(const String* text, const QuvFont* font)
{
    if (!text || text->Length() == 0)
        return {};
    const GraphicsSize size = StringDrawing::SizeOnOneLine(UsableFont(font), text->View());
    return { size.width, size.height };
}

// Measures within maxSize, where the shorter overload measures on one line; the line break
// argument has no effect on the result.
QuvSize QuviOSCanvas::textSizeWithFont(const String* text, const QuvFont* font, const QuvSize& maxSize, int32_t)
{
    if (!text || text->Length() == 0)
        return {};
    const GraphicsSize size
        = StringDrawing::SizeWithin(UsableFont(font), text->View(), { maxSize.width, maxSize.height });
    return { size.width, size.height };
}

Ref<QuvColor> QuviOSCanvas::makeColorF(float r, float g, float b, float a)
{
    return adoptRef(new iOSColor(CGColor::Create(CGColorSpace::Model::DeviceRGB, { r, g, b, a })));
}

Ref<QuvColor> QuviOSCanvas::makeColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return adoptRef(
        new iOSColor(CGColor::Create(CGColorSpace::Model::DeviceRGB, { r / 255.0, g / 255.0, b / 255.0, a / 255.0 })));
}

Ref<QuvColor> QuviOSCanvas::makeColorR(uint32_t value)
{
    return adoptRef(new iOSColor(CGColorFromCOLORREF(value)));
}

// Stored as a grey colour with two components, unlike the other colour makers; ColorOf turns it
// into four channels when it is used.
Ref<QuvColor> QuviOSCanvas::makeColorW(float grey, float alpha)
{
    return adoptRef(new iOSColor(CGColor::Create(CGColorSpace::Model::DeviceGray, { grey, alpha })));
}

// Locations may be left out altogether, but if given there must be one per colour: three colours
// with two locations give null. A single null or foreign colour also refuses the whole gradient
// instead of shifting the remaining stops.
RefPtr<QuvGradient> QuviOSCanvas::makeGradient(
    const std::vector<RefPtr<QuvColor>>& colors, const std::vector<float>& locations)
{
    if (colors.empty() || (!locations.empty() && locations.size() != colors.size()))
        return nullptr;
    std::vector<GraphicsColor> stops;
    stops.reserve(colors.size());
    for (const RefPtr<QuvColor>& color : colors) {
        auto* own = dynamic_cast<const iOSColor*>(color.get());
        if (!own)
            return nullptr;
        stops.push_back(GraphicsColorFromCGColor(own->color()));
    }
    std::vector<double> widened(locations.begin(), locations.end());
    return adoptRef(new iOSGradient(GraphicsGradient::Create(stops, widened)));
}

Ref<QuvPath> QuviOSCanvas::makePath()
{
    return adoptRef(new iOSPath());
}

RefPtr<QuvImage> QuviOSCanvas::makeImage(int32_t width, int32_t height, int32_t bitsPerComponent, int32_t bitsPerPixel,
    int32_t bytesPerRow, uint32_t bitmapInfo, Data* data, size_t offset, size_t length)
{
    // This check has to come before data is dereferenced and before bytesPerRow is cast to size_t,
    // where -1 would turn into a huge row length.
    if (!CheckImageLayout(width, height, bitsPerComponent, bitsPerPixel, bytesPerRow, data, offset, length))
        return nullptr;
    // The image keeps the bytes alive: the caller's buffer may go first.
    RefPtr<GraphicsImage> image = GraphicsImage::Create(width, height, bitsPerComponent, bitsPerPixel,
        size_t(bytesPerRow), bitmapInfo, Ref<Data>(*data), offset, length);
    if (!image)
        return nullptr;
    return adoptRef(new iOSImage(image.releaseNonNull()));
}

// Only the two lowest trait bits are passed on, so traits 5 acts as 1. Both font lookups must use
// the same mask, or the symbol face would differ in style from the one it replaces.
RefPtr<QuvFont> QuviOSCanvas::makeFont(const String* familyName, float size, int32_t traits)
{
    Ref<Font> font = fontWithName(familyName, size, uint32_t(traits) & 3u);
    // A symbol face keeps its own character map: the face the font list
    // shows in its place would draw the face's codes as missing glyphs.
    if (familyName && font->symbolEncoding() == SymbolEncoding::kNone
        && SymbolEncodingForName(familyName->UTF8()) != SymbolEncoding::kNone)
        font = Font::Create(familyName, size, uint32_t(traits) & 3u);
    return adoptRef(new iOSFont(std::move(font)));
}

// The canvas made here is gone on return, but the path outlives it because it owns its
// GraphicsPath. Making a path does not touch the context, so this works with no current context
// too.
Ref<QuvPath> quvpath(const KelmoPath& path)
{
    Ref<QuviOSCanvas> canvas = CurrentCanvas();
    return quvpath(path, *canvas.get());
}

// Replays the points in stored order, which matters because each segment continues from the one
// before. Null points are skipped, and the doubles are narrowed to float for the canvas interface.
Ref<QuvPath> quvpath(const KelmoPath& path, QuvCanvas& canvas)
{
    Ref<QuvPath> result = canvas.makePath();
    const uint32_t count = path.GetPathPointCount();
    for (uint32_t i = 0; i < count; ++i) {
        const KelmoPathPoint* point = path.GetPathPoint(i);
        if (!point)
            continue;
        switch (point->type) {
        case KelmoPathPoint::kMoveTo:
            result->moveTo(float(point->x1), float(point->y1));
            break;
        case KelmoPathPoint::kLineTo:
            result->lineTo(float(point->x1), float(point->y1));
            break;
        // The point's x1 and y1 serve as the centre here, not as an end point, and the angles are
        // handed over without conversion.
        case KelmoPathPoint::kArcTo:
            result->arcTo(
                float(point->x1), float(point->y1), float(point->hR), float(point->stAng), float(point->swAng));
            break;
        // The first two pairs are control points and the third is the end point; in the quadratic
        // case below, the second pair is the end.
        case KelmoPathPoint::kCubicBezTo:
            result->cubicTo(float(point->x1), float(point->y1), float(point->x2), float(point->y2), float(point->x3),
                float(point->y3));
            break;
        case KelmoPathPoint::kQuadBezTo:
            result->quadTo(float(point->x1), float(point->y1), float(point->x2), float(point->y2));
            break;
        case KelmoPathPoint::kClose:
            result->closeSubPath();
            break;
        default:
            break;
        }
    }
    return result;
}

} // namespace kelmo
