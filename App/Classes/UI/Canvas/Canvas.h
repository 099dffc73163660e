#pragma once

// The grid's drawing facade over one graphics context: a canvas of state,
// clip and shape calls, a paint holding colour, style, stroke width, dash,
// gradient shader and font, a reusable path, and the two small effect
// records. Colours are 0xRRGGBBAA. Text is drawn through the text layer at a
// baseline, y down: a context whose y grows upwards is flipped by the
// caller first.
//
// The shared fill, stroke and text paints and the shared path are made once
// per thread and handed out again on every request, so a frame of many cells
// allocates no paint per cell.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Text/Font.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmo {

class Canvas;
class LinearGradient;

// A paint's dash pattern. A plain effect brings none of its own: a stroke
// set up from it keeps whatever dash the context has (a canvas keeps the
// last dash it set until a paint without any effect clears it).
class PathEffect : public Object {
public:
    static Ref<PathEffect> init() { return adoptRef(new PathEffect()); }
    // The pattern's lengths; none for a plain effect.
    virtual const std::vector<double>* dashLengths() const { return nullptr; }
    virtual double dashPhase() const { return 0; }
    // The lengths, empty for a plain effect.
    const std::vector<double>& lengths() const
    {
        static const std::vector<double> none;
        const std::vector<double>* own = dashLengths();
        return own ? *own : none;
    }

protected:
    PathEffect() = default;
};

class DashPathEffect final : public PathEffect {
public:
    // Lengths that are not all positive finite numbers give a solid line,
    // as do more than kMaxLengths of them.
    static constexpr size_t kMaxLengths = 64;
    static Ref<DashPathEffect> initWithFloats(std::vector<double> lengths, double phase);
    const std::vector<double>& floats() const { return m_lengths; }
    double phase() const { return m_phase; }
    const std::vector<double>* dashLengths() const override { return &m_lengths; }
    double dashPhase() const override { return m_phase; }

private:
    DashPathEffect() = default;
    std::vector<double> m_lengths;
    double m_phase = 0;
};

// A gradient fill: colours evenly spaced along rect's diagonal, from its
// top-left corner to its bottom-right one. Only a linear gradient draws.
class Shader : public Object {
public:
    static Ref<Shader> init() { return adoptRef(new Shader()); }
    const GraphicsRect& rect() const { return m_rect; }
    void setRect(const GraphicsRect& rect) { m_rect = rect; }
    const std::vector<uint32_t>& colors() const { return m_colors; }
    void setColors(std::vector<uint32_t> colors) { m_colors = std::move(colors); }
    // Always empty: the colours are evenly spaced.
    const std::vector<double>& positions() const { return m_positions; }
    virtual const LinearGradient* linearGradient() const { return nullptr; }

protected:
    Shader() = default;

private:
    GraphicsRect m_rect {};
    std::vector<uint32_t> m_colors;
    std::vector<double> m_positions;
};

class LinearGradient final : public Shader {
public:
    // A two-colour gradient from (left, top) to (right, bottom); tile mode
    // 0 clamps, any other value repeats (the grid's data bars repeat).
    static Ref<LinearGradient> initWithLeft(
        double left, double top, double right, double bottom, uint32_t startColor, uint32_t endColor, int tileMode);
    GraphicsPoint start() const { return { rect().x, rect().y }; }
    GraphicsPoint end() const { return { rect().x + rect().width, rect().y + rect().height }; }
    uint32_t startColor() const { return colors().empty() ? 0 : colors().front(); }
    uint32_t endColor() const { return colors().empty() ? 0 : colors().back(); }
    int tileMode() const { return m_tileMode; }
    const LinearGradient* linearGradient() const override { return this; }

private:
    LinearGradient() = default;
    int m_tileMode = 0;
};

class PaintPath final : public Object {
public:
    struct Point {
        double x = 0, y = 0;
        bool move = false;
    };
    static Ref<PaintPath> create() { return adoptRef(new PaintPath()); }
    // The one shared path, emptied.
    static PaintPath& reusablePath();
    void moveTo(double x, double y) { m_points.push_back({ x, y, true }); }
    void lineTo(double x, double y) { m_points.push_back({ x, y, false }); }
    void rewind() { m_points.clear(); }
    const std::vector<Point>& points() const { return m_points; }

private:
    PaintPath() = default;
    std::vector<Point> m_points;
};

class Paint final : public Object {
public:
    enum PaintType { kFill = 0, kStroke = 1, kFillAndStroke = 2 };
    enum TextAlign { kAlignCenter = 0, kAlignLeft = 1, kAlignRight = 2 };
    // The underline styles drawUnderline knows (0 and any other: single).
    enum UnderlineStyle : int {
        kUnderlineSingle = 1,
        kUnderlineDouble = 2,
        kUnderlineWordsOnly = 17,
        kUnderlineStyleCount = 18,
    };

    // Text align 1, black fill, width 1, the system font at 12.
    static Ref<Paint> initWithContext(GraphicsContext* context);
    static Paint& reusable_PaintForFill(uint32_t color, GraphicsContext* context);
    static Paint& reusable_PaintForStroke(uint32_t color, GraphicsContext* context, double width);
    // Black, fill, text align 1; the font as the last user left it.
    static Paint& reusable_PaintForText(GraphicsContext* context);

    void setColor(uint32_t color) { m_color = color; }
    uint32_t color() const { return m_color; }
    // The colour's four bytes from the top, each over 255.
    GraphicsColor cgColor() const;
    void setStyle(int type) { setPaintType(type); }
    // Types other than 0 to 2 are kept: the canvas sets nothing for them.
    void setPaintType(int type) { m_type = type; }
    int paintType() const { return m_type; }
    // Not finite or negative: 0, the thinnest line the device draws.
    void setStrokeWidth(double width) { m_strokeWidth = std::isfinite(width) && width > 0 ? width : 0; }
    double strokeWidth() const { return m_strokeWidth; }
    void setTextAlign(int align) { m_textAlign = align; }
    int textAlign() const { return m_textAlign; }
    void setAntiAlias(bool on) { m_antiAlias = on; }
    bool antiAlias() const { return m_antiAlias; }
    void setShader(RefPtr<Shader> shader) { m_shader = std::move(shader); }
    Shader* shader() const { return m_shader.get(); }
    void setPathEffect(RefPtr<PathEffect> effect) { m_pathEffect = std::move(effect); }
    PathEffect* pathEffect() const { return m_pathEffect.get(); }
    GraphicsContext* ctx() const { return m_context; }
    void setCtx(GraphicsContext* context) { m_context = context; }

    // Sizes that are not positive finite numbers, or past the text layer's
    // largest, are the text layer's (Font::ClampSize). A face the machine
    // lacks draws with the text layer's fallback.
    void setFontFace(std::string_view face, double size) { setFontFace(face, size, false, false); }
    void setFontFace(std::string_view face, double size, bool bold, bool italic);
    // The current face at size, neither bold nor italic.
    void setFontSize(double size) { setFontFace(m_faceName, size, false, false); }
    // The current face, bold and italic at size (the grid's scaled runs).
    void setFontSizeKeepingTraits(double size);
    double fontSize() const { return m_font->pointSize(); }
    const std::string& fontFace() const { return m_faceName; }
    const Font& font() const { return *m_font; }

    // Minus the ascender (negative) and minus the descender (positive).
    double ascent() const { return -m_font->ascent(); }
    double descent() const { return -m_font->descent(); }
    double measureText(std::u16string_view text) const;
    // The part [start, end), clamped to the text.
    double measureText(std::u16string_view text, size_t start, size_t end) const;
    // The part [start, end) at (x, baseline).
    void drawText(std::u16string_view text, size_t start, size_t end, double x, double baseline, Canvas& canvas);
    // flags bit 0: glyph outlines stroked; bit 1: a half-alpha shadow first,
    // 5 % of the line height right and down, the text then 5 % higher.
    void drawTextWithOutlineAndShadow(
        std::u16string_view text, size_t start, size_t end, double x, double baseline, Canvas& canvas, int flags);
    // The grid's underline: kind 1 single, 2 double; filled bands below the
    // baseline.
    void drawUnderline(float width, float ascent, float descent, float x, float baseline, int kind, Canvas& canvas);
    // A text's underline of one of the styles (the table of underline
    // styles), stroked at y + descent x 0.6 with this paint, which keeps the
    // stroke type, width and dash afterwards. Style 17 draws under the
    // words of text only. Lengths that are not finite draw nothing.
    void drawUnderline(std::u16string_view text, int style, float width, float ascent, float descent, float x, float y,
        Canvas& canvas);
    struct UnderlineForm {
        float widthFactor = 1;
        // In units of 2.5 x the thickness.
        std::vector<float> pattern;
        bool twoLines = false;
    };
    static UnderlineForm underlineForm(int style);

private:
    Paint();
    void reset();

    uint32_t m_color = 0x000000ff;
    int m_type = kFill;
    double m_strokeWidth = 1;
    int m_textAlign = kAlignLeft;
    bool m_antiAlias = true;
    RefPtr<Shader> m_shader;
    RefPtr<PathEffect> m_pathEffect;
    GraphicsContext* m_context = nullptr;
    Ref<Font> m_font;
    std::string m_faceName;
    bool m_bold = false, m_italic = false;
};

// One drawing call as a test reads it back: positions in the context's
// default user space (the canvas's translations applied).
struct CanvasRecord {
    enum Kind { kRect, kLine, kPath, kCircle, kText, kBitmap };
    Kind kind = kRect;
    // Rects, lines, bitmaps' destinations: left, top, right, bottom (line:
    // x1, y1, x2, y2); circles: centre and radius; text: x and baseline of
    // its start.
    double a = 0, b = 0, c = 0, d = 0;
    uint32_t color = 0;
    int paintType = 0;
    double strokeWidth = 0;
    // The dash the context strokes with (a plain effect keeps the last).
    std::vector<double> dashes;
    double dashPhase = 0;
    std::u16string text;
    double fontSize = 0;
};

class Canvas final : public Object {
public:
    // None: every call draws nothing; text still measures.
    static Ref<Canvas> initWithContext(GraphicsContext* context);
    GraphicsContext* ctx() const { return m_context.get(); }
    void setCtx(GraphicsContext* context);
    // Every later drawing call is also appended to records (none: stop).
    void setRecorder(std::vector<CanvasRecord>* records) { m_records = records; }

    // Anti-aliasing, then (without a shader) by paint type: 0 the fill
    // colour; 1 the dash, line width and stroke colour; 2 both.
    void SetupContextFromPaint(const Paint& paint);
    // No effect: solid lines; a dash effect: its lengths at single
    // precision; a plain effect: the dash as it is.
    void SetupFromPathEffect(const Paint& paint);
    // The dash the context strokes with now.
    const std::vector<double>& currentDash() const { return m_dash; }

    void save();
    void restore();
    void translate(double dx, double dy);
    void clipRect(double left, double top, double right, double bottom);
    // Type 0 fills, 1 strokes, 2 strokes then fills; a shader draws its
    // gradient instead; other types draw nothing.
    void drawRect(double left, double top, double right, double bottom, const Paint& paint);
    void drawLine(double x1, double y1, double x2, double y2, const Paint& paint);
    void drawPath(const PaintPath& path, const Paint& paint);
    void drawCircle(double cx, double cy, double radius, const Paint& paint);
    void drawText(std::u16string_view text, double x, double baseline, const Paint& paint);
    // The glyphs' outlines stroked width wide in the paint's colour, their
    // insides left as they were (outlined text).
    void drawTextOutline(std::u16string_view text, double x, double baseline, const Paint& paint, double width);
    // The part source of the image (pixels, top-left origin) scaled into
    // destination, upright; a source outside the image or empty draws
    // nothing.
    void drawBitmap(const GraphicsImage& image, GraphicsRect source, GraphicsRect destination, const Paint* paint);
    // The paint's linear gradient clipped to rect; any other shader, or one
    // without colours, draws nothing.
    void drawShader(const Paint& paint, const GraphicsRect& rect);

private:
    explicit Canvas(GraphicsContext* context) : m_context(context) { }
    void record(CanvasRecord::Kind kind, double a, double b, double c, double d, const Paint& paint,
        std::u16string_view text = {});
    void setDash(const std::vector<double>& lengths, double phase);
    // The text placed by the paint's alignment, filled, or with outline > 0
    // its glyphs' outlines stroked that wide.
    void drawGlyphs(std::u16string_view text, double x, double baseline, const Paint& paint, double outline);

    RefPtr<GraphicsContext> m_context;
    std::vector<CanvasRecord>* m_records = nullptr;
    // The dash last set on the context, saved and restored with its state.
    std::vector<double> m_dash;
    double m_dashPhase = 0;
    std::vector<std::pair<std::vector<double>, double>> m_dashStack;
};

} // namespace kelmo
