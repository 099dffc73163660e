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

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class Canvas;

class DashPathEffect final : public Object {
public:
    // Lengths that are not all positive finite numbers give a solid line.
    static Ref<DashPathEffect> initWithFloats(std::vector<double> lengths, double phase);
    const std::vector<double>& lengths() const { return m_lengths; }
    double phase() const { return m_phase; }

private:
    DashPathEffect() = default;
    std::vector<double> m_lengths;
    double m_phase = 0;
};

class LinearGradient final : public Object {
public:
    // A two-colour gradient from (left, top) to (right, bottom); tile mode
    // 0 clamps, any other value repeats.
    static Ref<LinearGradient> initWithLeft(
        double left, double top, double right, double bottom, uint32_t startColor, uint32_t endColor, int tileMode);
    GraphicsPoint start() const { return m_start; }
    GraphicsPoint end() const { return m_end; }
    uint32_t startColor() const { return m_startColor; }
    uint32_t endColor() const { return m_endColor; }
    int tileMode() const { return m_tileMode; }

private:
    LinearGradient() = default;
    GraphicsPoint m_start, m_end;
    uint32_t m_startColor = 0, m_endColor = 0;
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

    // Text align 1, black fill, width 1, the system font at 12.
    static Ref<Paint> initWithContext(GraphicsContext* context);
    static Paint& reusable_PaintForFill(uint32_t color, GraphicsContext* context);
    static Paint& reusable_PaintForStroke(uint32_t color, GraphicsContext* context, double width);
    // Black, fill, text align 1; the font as the last user left it.
    static Paint& reusable_PaintForText(GraphicsContext* context);

    void setColor(uint32_t color) { m_color = color; }
    uint32_t color() const { return m_color; }
    void setStyle(int type) { setPaintType(type); }
    void setPaintType(int type) { m_type = type >= 0 && type <= 2 ? type : kFill; }
    int paintType() const { return m_type; }
    // Not finite or negative: 0, the thinnest line the device draws.
    void setStrokeWidth(double width) { m_strokeWidth = std::isfinite(width) && width > 0 ? width : 0; }
    double strokeWidth() const { return m_strokeWidth; }
    void setTextAlign(int align) { m_textAlign = align; }
    int textAlign() const { return m_textAlign; }
    void setAntiAlias(bool on) { m_antiAlias = on; }
    bool antiAlias() const { return m_antiAlias; }
    void setShader(RefPtr<LinearGradient> shader) { m_shader = std::move(shader); }
    LinearGradient* shader() const { return m_shader.get(); }
    void setPathEffect(RefPtr<DashPathEffect> effect) { m_pathEffect = std::move(effect); }
    DashPathEffect* pathEffect() const { return m_pathEffect.get(); }

    // Sizes that are not positive finite numbers, or past the text layer's
    // largest, are the text layer's (Font::ClampSize).
    void setFontFace(std::string_view face, double size) { setFontFace(face, size, false, false); }
    void setFontFace(std::string_view face, double size, bool bold, bool italic);
    void setFontSize(double size);
    double fontSize() const { return m_font->pointSize(); }
    const Font& font() const { return *m_font; }

    // Minus the ascender (negative) and minus the descender (positive).
    double ascent() const { return -m_font->ascent(); }
    double descent() const { return -m_font->descent(); }
    double measureText(std::u16string_view text) const;
    // The part [start, end), clamped to the text.
    double measureText(std::u16string_view text, size_t start, size_t end) const;
    // flags bit 0: glyph outlines stroked; bit 1: a half-alpha shadow first.
    void drawTextWithOutlineAndShadow(
        std::u16string_view text, size_t start, size_t end, double x, double baseline, Canvas& canvas, int flags);
    // kind 1 single, 2 double; lines below the baseline.
    void drawUnderline(float width, float ascent, float descent, float x, float baseline, int kind, Canvas& canvas);

private:
    Paint();
    void reset();

    uint32_t m_color = 0x000000ff;
    int m_type = kFill;
    double m_strokeWidth = 1;
    int m_textAlign = kAlignLeft;
    bool m_antiAlias = true;
    RefPtr<LinearGradient> m_shader;
    RefPtr<DashPathEffect> m_pathEffect;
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
    std::vector<double> dashes;
    std::u16string text;
    double fontSize = 0;
};

class Canvas final : public Object {
public:
    // None: every call draws nothing; text still measures.
    static Ref<Canvas> initWithContext(GraphicsContext* context);
    GraphicsContext* ctx() const { return m_context.get(); }
    // Every later drawing call is also appended to records (none: stop).
    void setRecorder(std::vector<CanvasRecord>* records) { m_records = records; }

    void save();
    void restore();
    void translate(double dx, double dy);
    void clipRect(double left, double top, double right, double bottom);
    void drawRect(double left, double top, double right, double bottom, const Paint& paint);
    void drawLine(double x1, double y1, double x2, double y2, const Paint& paint);
    void drawPath(const PaintPath& path, const Paint& paint);
    void drawCircle(double cx, double cy, double radius, const Paint& paint);
    void drawText(std::u16string_view text, double x, double baseline, const Paint& paint);
    // The part source of the image (pixels, top-left origin) scaled into
    // destination, upright.
    void drawBitmap(const GraphicsImage& image, GraphicsRect source, GraphicsRect destination, const Paint* paint);

private:
    explicit Canvas(GraphicsContext* context) : m_context(context) { }
    // Colour, width, dash and anti-aliasing of the paint on the context.
    void applyPaint(const Paint& paint);
    void fillWithShader(const GraphicsRect& rect, const LinearGradient& shader);
    void record(CanvasRecord::Kind kind, double a, double b, double c, double d, const Paint& paint,
        std::u16string_view text = {});

    RefPtr<GraphicsContext> m_context;
    std::vector<CanvasRecord>* m_records = nullptr;
};

} // namespace kelmo
