/*
 * Draws shapes, text, gradients and images on a graphics context, using the colour, width, font
 * and effect held by a paint. A shape or text call first rejects what it cannot draw, then saves
 * the context, copies the paint into it, adds a record if records are wanted, paints, and
 * restores, so nothing it sets outlives the call. The canvas keeps its own copy of the dash in
 * force, pushed and popped with the context's state, because the records report it. Fonts, one
 * path and three paints are shared per thread, so a reusable paint or path holds good only until
 * the same function hands it out again.
 */
#include "App/Classes/UI/Canvas/Canvas.h"

#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/Text/StringDrawing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace kelmo {

namespace {

// Fonts by (face, bold, italic, size): a frame asks for the same few faces
// for every cell. Cleared when full, so invented names cannot grow it.
constexpr size_t kMaxCachedFonts = 256;

// The size is clamped before the key is built, so two sizes that clamp to the same value share one
// entry.
Ref<Font> CachedFont(const std::string& face, double size, bool bold, bool italic)
{
    using Key = std::tuple<std::string, bool, bool, double>;
    // One map per thread, so lookups need no lock.
    thread_local std::map<Key, Ref<Font>> cache;
    const double clamped = Font::ClampSize(size);
    Key key { face, bold, italic, clamped };
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    // The 257th distinct key empties the whole map and then becomes its only entry. Fonts in use
    // survive this, since each paint holds its own reference.
    if (cache.size() >= kMaxCachedFonts)
        cache.clear();
    const uint32_t traits = (bold ? uint32_t(FontTraitBold) : 0u) | (italic ? uint32_t(FontTraitItalic) : 0u);
    Ref<Font> font = Font::CreateWithUTF8(face, clamped, traits);
    cache.emplace(std::move(key), font);
    return font;
}

// Fails on NaN as well as on either infinity. A caller with fewer than four values to test pads
// with 0, as drawCircle does.
bool Finite(double a, double b, double c, double d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The context's painting of a path for the paint's type.
int DrawingModeOf(const Paint& paint)
{
    switch (paint.paintType()) {
    case Paint::kStroke:
        return GraphicsContext::kStroke;
    case Paint::kFillAndStroke:
        return GraphicsContext::kFillStroke;
    default:
        return GraphicsContext::kFill;
    }
}

} // namespace

// One unusable length drops the whole list, not just that length: { 4, 0 } keeps neither value.
// The phase is judged apart from the list, and becomes 0 when it is not finite.
Ref<DashPathEffect> DashPathEffect::initWithFloats(std::vector<double> lengths, double phase)
{
    Ref<DashPathEffect> effect = adoptRef(new DashPathEffect());
    const bool usable = !lengths.empty() && lengths.size() <= kMaxLengths
        && std::all_of(lengths.begin(), lengths.end(), [](double v) { return std::isfinite(v) && v > 0; });
    if (usable)
        effect->m_lengths = std::move(lengths);
    effect->m_phase = std::isfinite(phase) ? phase : 0;
    return effect;
}

// Width and height are plain differences and may be negative: from left 10 to right 4 the width is
// -6, so the sign carries the direction of the axis.
Ref<LinearGradient> LinearGradient::initWithLeft(
    double left, double top, double right, double bottom, uint32_t startColor, uint32_t endColor, int tileMode)
{
    Ref<LinearGradient> gradient = adoptRef(new LinearGradient());
    gradient->setRect({ left, top, right - left, bottom - top });
    gradient->setColors({ startColor, endColor });
    gradient->m_tileMode = tileMode;
    return gradient;
}

// Every call rewinds the one path of the thread, so finish with it before anything else asks for
// it.
PaintPath& PaintPath::reusablePath()
{
    thread_local Ref<PaintPath> shared = PaintPath::create();
    shared->rewind();
    return *shared;
}

Paint::Paint() : m_font(CachedFont(std::string(), 12, false, false)) { }

Ref<Paint> Paint::initWithContext(GraphicsContext* context)
{
    Ref<Paint> paint = adoptRef(new Paint());
    paint->m_context = context;
    return paint;
}

// Font, face name, traits and context are not touched. A reused text paint therefore still has the
// font of its previous user until setFontFace is called.
void Paint::reset()
{
    m_color = 0x000000ff;
    m_type = kFill;
    m_strokeWidth = 1;
    m_textAlign = kAlignLeft;
    m_antiAlias = true;
    m_shader = nullptr;
    m_pathEffect = nullptr;
}

// Separate from the stroke and text paints, so one of each can be held together; a second request
// for a fill paint on the same thread rewrites the first.
Paint& Paint::reusable_PaintForFill(uint32_t color, GraphicsContext* context)
{
    thread_local Ref<Paint> shared = adoptRef(new Paint());
    shared->reset();
    shared->m_context = context;
    shared->m_color = color;
    return *shared;
}

Paint& Paint::reusable_PaintForStroke(uint32_t color, GraphicsContext* context, double width)
{
    thread_local Ref<Paint> shared = adoptRef(new Paint());
    shared->reset();
    shared->m_context = context;
    shared->m_color = color;
    shared->m_type = kStroke;
    shared->setStrokeWidth(width);
    return *shared;
}

Paint& Paint::reusable_PaintForText(GraphicsContext* context)
{
    thread_local Ref<Paint> shared = adoptRef(new Paint());
    shared->reset();
    shared->m_context = context;
    return *shared;
}

GraphicsColor Paint::cgColor() const
{
    return GraphicsColorFromCOLORREF(m_color);
}

// The face name and traits are remembered beside the font so that setFontSizeKeepingTraits can
// look up the same face at another size.
void Paint::setFontFace(std::string_view face, double size, bool bold, bool italic)
{
    m_faceName = std::string(face);
    m_bold = bold;
    m_italic = italic;
    m_font = CachedFont(m_faceName, size, bold, italic);
}

void Paint::setFontSizeKeepingTraits(double size)
{
    m_font = CachedFont(m_faceName, size, m_bold, m_italic);
}

double Paint::measureText(std::u16string_view text) const
{
    return StringDrawing::WidthOfPart(*m_font, text, 0, text.size());
}

// The range is passed on as given; end is not cut to the text here as it is in drawText.
double Paint::measureText(std::u16string_view text, size_t start, size_t end) const
{
    return StringDrawing::WidthOfPart(*m_font, text, start, end);
}

// An end past the text means up to its last character. Testing start after that cut also catches a
// start beyond the text, for which substr would throw: with 5 characters, 7 to 9 becomes 7 to 5
// and returns.
void Paint::drawText(std::u16string_view text, size_t start, size_t end, double x, double baseline, Canvas& canvas)
{
    end = std::min(end, text.size());
    if (start >= end)
        return;
    canvas.drawText(text.substr(start, end - start), x, baseline, *this);
}

// Bit 1 of the flags asks for hollow glyphs and bit 2 for a shadow; 3 gives both. The shadow is
// painted first so that the glyphs lie over it.
void Paint::drawTextWithOutlineAndShadow(
    std::u16string_view text, size_t start, size_t end, double x, double baseline, Canvas& canvas, int flags)
{
    end = std::min(end, text.size());
    if (start >= end)
        return;
    std::u16string_view part = text.substr(start, end - start);
    const int align = m_textAlign;
    // Here x is the left edge. A centred or right-aligned paint would make drawGlyphs move it by
    // the text's width, so the alignment is set aside until the end.
    m_textAlign = kAlignLeft;
    if (flags & 2) {
        // A twentieth of the line height: ascent -16 and descent 4 give 20, so a shift of 1.
        const double shift = double(float(0.05f * float(descent() - ascent())));
        const uint32_t color = m_color;
        // Halves the low byte, the opacity, and keeps the colour: 0x000000ff becomes 0x0000007f.
        m_color = (color & 0xffffff00u) | ((color & 0xffu) / 2);
        canvas.drawText(part, x + shift, baseline + shift, *this);
        m_color = color;
        // The glyphs also move up, so with a shift of 1 the shadow lies 1 to the right of them but
        // 2 below.
        baseline -= shift;
    }
    // Outlined glyphs: their outlines stroked a twentieth of the line
    // height wide (at least a unit), hollow inside.
    if (flags & 1)
        canvas.drawTextOutline(part, x, baseline, *this, std::max(1.0, double(descent() - ascent()) / 20));
    else
        canvas.drawText(part, x, baseline, *this);
    m_textAlign = align;
}

// Solid bars drawn as filled rectangles. With ascent -24 and descent 8 a bar is 32 / 16 = 2 thick
// and starts 8 / 3 below the baseline; kind 2 adds another starting 4 below the first one's top,
// which leaves a gap as thick as a bar. The negated test also turns away a NaN width.
void Paint::drawUnderline(float width, float ascent, float descent, float x, float baseline, int kind, Canvas& canvas)
{
    if (!(width > 0) || !Finite(width, ascent, descent, x) || !std::isfinite(baseline))
        return;
    const double thickness = std::max(1.0, (double(descent) - ascent) / 16);
    const double first = baseline + std::max(1.0, descent / 3.0);
    // This rewrites the thread's shared fill paint, so a caller holding that paint finds its
    // settings changed. The colour is passed by value, so it survives even when this paint is the
    // shared one.
    Paint& fill = reusable_PaintForFill(m_color, canvas.ctx());
    fill.setAntiAlias(false);
    canvas.drawRect(x, first, x + width, first + thickness, fill);
    if (kind == 2)
        canvas.drawRect(x, first + 2 * thickness, x + width, first + 3 * thickness, fill);
}

// Gives the width as a multiple of the basic thickness, the dash pattern as alternating drawn and
// blank units, and whether the line is doubled. A style not listed gets one solid line of the
// basic thickness.
Paint::UnderlineForm Paint::underlineForm(int style)
{
    switch (style) {
    case 2:
        return { 0.5f, {}, true };
    case 3:
        return { 2, {}, false };
    case 4:
        return { 1, { 1, 1 }, false };
    case 5:
        return { 1, { 4, 2 }, false };
    case 6:
        return { 1, { 4, 1.5f, 1.5f, 1.5f }, false };
    case 7:
        return { 1, { 3, 1, 1, 1, 1, 1 }, false };
    case 8:
        return { 0.5f, {}, false };
    case 9:
        return { 2, { 3, 1, 1, 1, 1, 1 }, false };
    case 10:
        return { 2, { 4, 1.5f, 1.5f, 1.5f }, false };
    case 11:
        return { 2, { 4, 2 }, false };
    case 12:
        return { 1, { 8, 4 }, false };
    case 13:
        return { 2, { 8, 4 }, false };
    case 14:
        return { 2, { 1, 1 }, false };
    case 15:
        return { 0.4f, {}, true };
    case 16:
        return { 1.2f, {}, false };
    default:
        return { 1, {}, false };
    }
}

// Draws with this paint itself, so it is left as an antialiased stroke with the underline's width
// and dash; only its colour and font stay as they were. A caller that goes on using the paint must
// set those again.
void Paint::drawUnderline(
    std::u16string_view text, int style, float width, float ascent, float descent, float x, float y, Canvas& canvas)
{
    if (!std::isfinite(width) || !std::isfinite(ascent) || !std::isfinite(descent) || !std::isfinite(x)
        || !std::isfinite(y) || !(width > 0))
        return;
    const float under = y + descent * 0.6f;
    // With ascent -16 and descent 4 the basic thickness is 1. One pattern unit is 2.5 times that,
    // so style 5 draws dashes of 10 with gaps of 5.
    const float t = std::max(1.0f, (descent - ascent) * 0.05f);
    const UnderlineForm form = underlineForm(style);
    m_type = kStroke;
    m_antiAlias = true;
    setStrokeWidth(double(t * form.widthFactor));
    const float u = t * 2.5f;
    if (form.pattern.empty()) {
        // No pattern: no effect, so the dash a dotted underline left on the
        // context is cleared rather than kept.
        m_pathEffect = nullptr;
    } else {
        std::vector<double> lengths;
        for (float unit : form.pattern)
            lengths.push_back(double(unit * u));
        m_pathEffect = DashPathEffect::initWithFloats(std::move(lengths), 0);
    }
    // The line is cut to what the clip can show, so an absurd width costs
    // no more than the visible part (dashes included).
    double left = x, right = double(x) + double(width);
    if (GraphicsContext* context = canvas.ctx()) {
        const GraphicsRect clip = context->GetClipBoundingBox();
        // The longest pattern, 8 + 4, takes 12 units, so 16 units plus the line's width keep the
        // cut ends well out of sight.
        const double margin = double(u) * 16 + m_strokeWidth;
        if (std::isfinite(clip.x) && std::isfinite(clip.width)) {
            left = std::max(left, clip.MinX() - margin);
            right = std::min(right, clip.MaxX() + margin);
        }
    }
    // A line wholly outside the clip ends up with right before left, and is dropped before any
    // word is measured.
    if (!(right > left))
        return;
    if (form.twoLines) {
        // The pair sits evenly about the single line's place, 0.9 of the thickness above it and
        // 0.9 below.
        const float first = under - 0.9f * t;
        const float second = first + 1.8f * t;
        canvas.drawLine(left, first, right, first, *this);
        canvas.drawLine(left, second, right, second, *this);
        return;
    }
    if (style != kUnderlineWordsOnly) {
        canvas.drawLine(left, under, right, under, *this);
        return;
    }
    // Under the words only: a pen walks the text; white space advances it,
    // each run of other characters is measured and underlined.
    double pen = x;
    // The walk stops at the cut end, so text past the visible part is not measured. Text before
    // the left cut still is, because the pen needs its width.
    const double end = right;
    size_t i = 0;
    while (i < text.size() && pen < end) {
        const char16_t c = text[i];
        if (c == u' ' || c == u'\t') {
            size_t j = i;
            while (j < text.size() && (text[j] == u' ' || text[j] == u'\t'))
                ++j;
            pen += measureText(text, i, j);
            i = j;
            continue;
        }
        size_t j = i;
        while (j < text.size() && text[j] != u' ' && text[j] != u'\t')
            ++j;
        const double w = measureText(text, i, j);
        // With "ab cd", words 10 wide and a space of 3, the lines run from x to x + 10 and from x
        // + 13 to x + 23. The last one is cut at the end of the underline.
        if (std::isfinite(w) && w > 0)
            canvas.drawLine(std::max(pen, left), under, std::min(pen + w, end), under, *this);
        pen += w;
        i = j;
    }
}

Ref<Canvas> Canvas::initWithContext(GraphicsContext* context)
{
    return adoptRef(new Canvas(context));
}

// Stores the call in the space outside the current transform, so records made under different
// transforms can be compared. Under a scale of 2 and a move of 10, a rect from (1, 1) to (3, 3) is
// stored as (12, 12) to (16, 16). Only the two given corners are mapped, so under a rotation they
// are not the bounds of the shape.
void Canvas::record(
    CanvasRecord::Kind kind, double a, double b, double c, double d, const Paint& paint, std::u16string_view text)
{
    if (!m_records)
        return;
    GraphicsTransform ctm = m_context ? m_context->GetUserCTM() : GraphicsTransform::Identity();
    auto mapX = [&](double x, double y) { return ctm.a * x + ctm.c * y + ctm.tx; };
    auto mapY = [&](double x, double y) { return ctm.b * x + ctm.d * y + ctm.ty; };
    CanvasRecord entry;
    entry.kind = kind;
    if (kind == CanvasRecord::kCircle || kind == CanvasRecord::kText || kind == CanvasRecord::kPath) {
        entry.a = mapX(a, b);
        entry.b = mapY(a, b);
        // A circle's third value is a radius, not a point: it is scaled by the horizontal factor
        // alone and never moved.
        entry.c = kind == CanvasRecord::kCircle ? c * ctm.a : mapX(c, d);
        entry.d = kind == CanvasRecord::kCircle ? 0 : mapY(c, d);
    } else {
        entry.a = mapX(a, b);
        entry.b = mapY(a, b);
        entry.c = mapX(c, d);
        entry.d = mapY(c, d);
    }
    entry.color = paint.color();
    entry.paintType = paint.paintType();
    entry.strokeWidth = paint.strokeWidth();
    // Taken from the canvas's copy, so a shape must be recorded after SetupContextFromPaint has
    // put its own dash in force.
    entry.dashes = m_dash;
    entry.dashPhase = m_dashPhase;
    entry.text = std::u16string(text);
    entry.fontSize = paint.fontSize();
    m_records->push_back(std::move(entry));
}

// The copied dash and its stack describe the former context, so both start afresh. Saves still
// open on that context are forgotten, not restored; balance them before switching.
void Canvas::setCtx(GraphicsContext* context)
{
    m_context = context;
    m_dash.clear();
    m_dashPhase = 0;
    m_dashStack.clear();
}

void Canvas::save()
{
    if (!m_context)
        return;
    m_context->SaveState();
    // The context's saved state includes its dash, so the copy is pushed along with it; otherwise
    // records after a restore would report the wrong dash.
    m_dashStack.emplace_back(m_dash, m_dashPhase);
}

void Canvas::restore()
{
    if (!m_context)
        return;
    m_context->RestoreState();
    // With no matching save the copy is left as it is.
    if (!m_dashStack.empty()) {
        m_dash = std::move(m_dashStack.back().first);
        m_dashPhase = m_dashStack.back().second;
        m_dashStack.pop_back();
    }
}

// Keeps the copy and the context in step. It uses the context without testing it, so the caller
// must have done so.
void Canvas::setDash(const std::vector<double>& lengths, double phase)
{
    m_dash = lengths;
    m_dashPhase = phase;
    if (lengths.empty())
        m_context->SetLineDash(0, nullptr, 0);
    else
        m_context->SetLineDash(phase, lengths.data(), lengths.size());
}

// A paint with no effect clears the dash, while an effect that has no lengths leaves the one in
// force alone.
void Canvas::SetupFromPathEffect(const Paint& paint)
{
    if (!m_context)
        return;
    const PathEffect* effect = paint.pathEffect();
    if (!effect) {
        setDash({}, 0);
        return;
    }
    const std::vector<double>* lengths = effect->dashLengths();
    if (!lengths)
        return;
    std::vector<double> single;
    single.reserve(lengths->size());
    // Each length is rounded to single precision; the phase is not.
    for (double length : *lengths)
        single.push_back(double(float(length)));
    setDash(single, effect->dashPhase());
}

// Sets only what the paint's type needs: a plain fill leaves stroke colour, line width and dash
// untouched. It saves nothing itself, so the draw calls put it between save and restore.
void Canvas::SetupContextFromPaint(const Paint& paint)
{
    if (!m_context)
        return;
    m_context->SetAntialias(paint.antiAlias());
    // A gradient brings its own colours, so only antialiasing is taken from such a paint.
    if (paint.shader())
        return;
    const GraphicsColor color = paint.cgColor();
    switch (paint.paintType()) {
    case Paint::kFill:
        m_context->SetFillColor(color);
        break;
    case Paint::kStroke:
    case Paint::kFillAndStroke:
        SetupFromPathEffect(paint);
        m_context->SetLineWidth(paint.strokeWidth());
        m_context->SetStrokeColor(color);
        if (paint.paintType() == Paint::kFillAndStroke)
            m_context->SetFillColor(color);
        break;
    default:
        break;
    }
}

void Canvas::translate(double dx, double dy)
{
    if (m_context)
        m_context->TranslateCTM(dx, dy);
}

void Canvas::clipRect(double left, double top, double right, double bottom)
{
    if (!m_context || !Finite(left, top, right, bottom))
        return;
    // Crossed edges give an empty clip instead of a flipped one: left 10 and right 4 make a width
    // of 0, and nothing shows until the state is restored.
    m_context->ClipToRect({ left, top, std::max(0.0, right - left), std::max(0.0, bottom - top) });
}

// Fills the rect with the paint's linear gradient; a shader of another kind paints nothing. The
// checks that can return come before SaveState, so no exit leaves a state unrestored.
void Canvas::drawShader(const Paint& paint, const GraphicsRect& given)
{
    const Shader* base = paint.shader();
    const LinearGradient* found = base ? base->linearGradient() : nullptr;
    if (!m_context || !found || found->colors().empty() || !Finite(given.x, given.y, given.width, given.height))
        return;
    const LinearGradient& shader = *found;
    const GraphicsRect rect = given.Standardized();
    // Evenly spaced colours from 0 to 1 (one colour fills).
    std::vector<GraphicsColor> colors;
    std::vector<double> stops;
    const size_t count = std::min<size_t>(shader.colors().size(), 256);
    for (size_t i = 0; i < count; ++i) {
        colors.push_back(GraphicsColorFromCOLORREF(shader.colors()[i]));
        // Three colours fall at 0, 0.5 and 1. A single colour gets stop 0 and is doubled below,
        // which also avoids dividing by zero here.
        stops.push_back(count > 1 ? double(i) / double(count - 1) : 0.0);
    }
    if (count == 1) {
        colors.push_back(colors.front());
        stops.push_back(1.0);
    }
    const GraphicsRect axis = shader.rect();
    if (!Finite(axis.x, axis.y, axis.width, axis.height))
        return;
    Ref<GraphicsGradient> gradient = GraphicsGradient::Create(colors, stops);
    // Saved on the context directly, not through save(), since nothing here changes the dash.
    m_context->SaveState();
    m_context->ClipToRect(rect);
    // Clamping paints the end colours past the ends; a repeating tile is
    // drawn as one copy per axis length across the rect.
    const GraphicsPoint a = shader.start(), b = shader.end();
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // An axis without length cannot be tiled, as the projection below divides by its square, so it
    // is painted like a clamped one.
    if (shader.tileMode() == 0 || !(length > 0)) {
        m_context->DrawLinearGradient(*gradient, a, b, { true, true });
    } else {
        // Copies from the rect's far corners' projections onto the axis.
        double lo = 0, hi = 0;
        const double corners[4][2] = { { rect.MinX(), rect.MinY() }, { rect.MaxX(), rect.MinY() },
            { rect.MinX(), rect.MaxY() }, { rect.MaxX(), rect.MaxY() } };
        for (int i = 0; i < 4; ++i) {
            // The corner's place along the axis, counted in axis lengths: 0 at the start and 1 at
            // the end.
            const double t = ((corners[i][0] - a.x) * dx + (corners[i][1] - a.y) * dy) / (length * length);
            lo = i ? std::min(lo, t) : t;
            hi = i ? std::max(hi, t) : t;
        }
        // For an axis from x = 0 to 10 and a rect from -5 to 25, the corners lie at -0.5 and 2.5,
        // so copies -1 to 2 are drawn. The cap of 4096 bounds the work when the axis is tiny
        // beside the rect.
        const double first = std::floor(lo), last = std::min(std::ceil(hi), first + 4096);
        for (double k = first; k < last; ++k) {
            // Only the outermost copies extend past their ends; an inner one that did so would
            // paint over its neighbours.
            m_context->DrawLinearGradient(*gradient, { a.x + dx * k, a.y + dy * k },
                { a.x + dx * (k + 1), a.y + dy * (k + 1) }, { k == first, k + 1 >= last });
        }
    }
    m_context->RestoreState();
}

// A shader takes precedence over the paint's type.
void Canvas::drawRect(double left, double top, double right, double bottom, const Paint& paint)
{
    if (!m_context || !Finite(left, top, right, bottom))
        return;
    const GraphicsRect rect { left, top, right - left, bottom - top };
    save();
    SetupContextFromPaint(paint);
    record(CanvasRecord::kRect, left, top, right, bottom, paint);
    if (paint.shader()) {
        drawShader(paint, rect);
    } else if (paint.paintType() == Paint::kFill) {
        m_context->FillRect(rect);
    } else if (paint.paintType() == Paint::kStroke) {
        m_context->StrokeRect(rect);
    } else if (paint.paintType() == Paint::kFillAndStroke) {
        // Stroked first: the fill then covers the stroke's inner half.
        m_context->StrokeRect(rect);
        m_context->FillRect(rect);
    }
    restore();
}

// Strokes whatever the paint's type is. Pass a stroking paint: with a plain fill the line would
// take the stroke colour and width already on the context.
void Canvas::drawLine(double x1, double y1, double x2, double y2, const Paint& paint)
{
    if (!m_context || !Finite(x1, y1, x2, y2))
        return;
    save();
    SetupContextFromPaint(paint);
    record(CanvasRecord::kLine, x1, y1, x2, y2, paint);
    m_context->BeginPath();
    m_context->MoveTo(x1, y1);
    m_context->LineTo(x2, y2);
    m_context->StrokePath();
    restore();
}

// Points that are not finite are skipped, and the next good one is joined to the last good one: A,
// NaN, C draws A to C.
void Canvas::drawPath(const PaintPath& path, const Paint& paint)
{
    if (!m_context || path.points().empty())
        return;
    const PaintPath::Point& first = path.points().front();
    const PaintPath::Point& last = path.points().back();
    save();
    SetupContextFromPaint(paint);
    record(CanvasRecord::kPath, first.x, first.y, last.x, last.y, paint);
    m_context->BeginPath();
    for (const PaintPath::Point& point : path.points()) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            continue;
        // If the opening point was skipped there is nothing to draw a line from, so the first
        // usable point becomes a move.
        if (point.move || !m_context->HasCurrentPoint())
            m_context->MoveTo(point.x, point.y);
        else
            m_context->LineTo(point.x, point.y);
    }
    m_context->DrawPath(DrawingModeOf(paint));
    restore();
}

void Canvas::drawCircle(double cx, double cy, double radius, const Paint& paint)
{
    if (!m_context || !Finite(cx, cy, radius, 0) || !(radius > 0))
        return;
    const int type = paint.paintType();
    // Tested here because DrawingModeOf would turn an unknown type into a fill.
    if (type != Paint::kFill && type != Paint::kStroke && type != Paint::kFillAndStroke)
        return;
    save();
    SetupContextFromPaint(paint);
    record(CanvasRecord::kCircle, cx, cy, radius, 0, paint);
    m_context->BeginPath();
    m_context->AddEllipticalArc(cx, cy, radius, radius, 0, 2 * M_PI);
    m_context->ClosePath();
    m_context->DrawPath(DrawingModeOf(paint));
    restore();
}

void Canvas::drawText(std::u16string_view text, double x, double baseline, const Paint& paint)
{
    drawGlyphs(text, x, baseline, paint, 0);
}

void Canvas::drawTextOutline(std::u16string_view text, double x, double baseline, const Paint& paint, double width)
{
    // A width of 0 must stop here, since drawGlyphs reads 0 as a request for filled glyphs.
    if (width > 0 && std::isfinite(width))
        drawGlyphs(text, x, baseline, paint, width);
}

void Canvas::drawGlyphs(std::u16string_view text, double x, double baseline, const Paint& paint, double outline)
{
    if (!m_context || text.empty() || !std::isfinite(x) || !std::isfinite(baseline))
        return;
    // Turns x into the left edge: text 40 wide centred on 100 starts at 80. The record below
    // therefore holds the aligned position.
    if (paint.textAlign() == Paint::kAlignCenter)
        x -= paint.measureText(text) / 2;
    else if (paint.textAlign() == Paint::kAlignRight)
        x -= paint.measureText(text);
    save();
    SetupContextFromPaint(paint);
    record(CanvasRecord::kText, x, baseline, x + paint.measureText(text), baseline, paint, text);
    // The glyphs take the paint's colour whatever its type: filled, or
    // their outlines stroked.
    if (outline > 0) {
        m_context->SetStrokeColor(paint.cgColor());
        m_context->SetLineWidth(outline);
        // Glyph outlines are never dashed. This bypasses the canvas's copy, which is harmless
        // because restore() resets both.
        m_context->SetLineDash(0, nullptr, 0);
        m_context->BeginPath();
        StringDrawing::AddOutlineAtBaseline(*m_context, paint.font(), text, { x, baseline });
        m_context->StrokePath();
    } else {
        m_context->SetFillColor(paint.cgColor());
        StringDrawing::DrawAtBaseline(*m_context, paint.font(), text, { x, baseline });
    }
    restore();
}

// Draws the source part of the image stretched over the destination. The paint is optional and
// serves only for context settings and the record.
void Canvas::drawBitmap(const GraphicsImage& image, GraphicsRect source, GraphicsRect destination, const Paint* paint)
{
    if (!m_context || destination.IsEmpty() || source.IsEmpty()
        || !Finite(source.x, source.y, source.width, source.height)
        || !Finite(destination.x, destination.y, destination.width, destination.height))
        return;
    // A source that does not overlap the image draws nothing (a cut-out
    // clamped to the image would otherwise stretch an edge of it).
    const GraphicsRect inside = source.Standardized();
    if (inside.MaxX() <= 0 || inside.MaxY() <= 0 || inside.MinX() >= double(image.GetWidth())
        || inside.MinY() >= double(image.GetHeight()))
        return;
    RefPtr<GraphicsImage> part = image.CreateCropped(source);
    if (!part)
        return;
    if (m_records) {
        Ref<Paint> plain = Paint::initWithContext(m_context.get());
        record(CanvasRecord::kBitmap, destination.x, destination.y, destination.x + destination.width,
            destination.y + destination.height, paint ? *paint : *plain);
    }
    // The context draws an image's first row at the rect's greatest y.
    save();
    if (paint)
        SetupContextFromPaint(*paint);
    // Moves the origin to the rect's greatest y and flips the axis, so the image stands upright:
    // for y 10 and height 20, the first row at local 20 lands on 30 - 20 = 10.
    m_context->TranslateCTM(destination.x, destination.y + destination.height);
    m_context->ScaleCTM(1, -1);
    m_context->DrawImage({ 0, 0, destination.width, destination.height }, *part);
    restore();
}

} // namespace kelmo
