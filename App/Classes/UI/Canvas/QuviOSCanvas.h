#pragma once

// The app's canvas: QuvCanvas over one graphics context of the graphics
// layer, with text through the text layer and fonts through the app's font
// list. It keeps the gradient (with its axis, on a stack saved with the
// state) and the image pattern that the context cannot hold by itself.
//
// Text is drawn and measured in the current graphics context, not the
// canvas's own: CurrentCanvas() makes the two the same.

#include "Engine/OfficeDocument/Canvas/QuvCanvas.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"

#include <vector>

namespace kelmo {

class KelmoPath;

class QuviOSCanvas final : public QuvCanvas {
public:
    // A new canvas on the context (none: every drawing does nothing); no
    // gradient and no pattern.
    static Ref<QuviOSCanvas> canvasWithCGContext(GraphicsContext* context);

    GraphicsContext* context() const { return m_context.get(); }
    bool hasGradient() const { return m_gradient.gradient != nullptr; }
    bool hasPattern() const { return m_pattern != nullptr; }
    // The gradient axis, in the user space current at drawing time.
    GraphicsPoint gradientStartPoint() const { return m_gradient.start; }
    GraphicsPoint gradientEndPoint() const { return m_gradient.end; }

    void saveState() override;
    void restoreState() override;
    void clipToRect(const QuvRect& rect) override;
    void clipToPath(const QuvPath* path) override;
    void translateCTM(float tx, float ty) override;
    void scaleCTM(float sx, float sy) override;
    void rotateCTM(float radians) override;
    void concatCTM(const QuvTransform* transform) override;
    Ref<QuvTransform> getCTM() override;
    QuvSize convertSizeToDeviceSpace(const QuvSize& size) override;
    int32_t GetInterpolationQuality() override;
    void SetInterpolationQuality(int32_t quality) override;

    void setFillColor(const QuvColor* color) override;
    void setFillColorR(uint32_t value) override;
    void setFillColorF(float r, float g, float b, float a) override;
    void setFillColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    void setFillColorW(float grey, float alpha) override;
    void setStrokeColor(const QuvColor* color) override;
    void setStrokeColorR(uint32_t value) override;
    void setStrokeColorF(float r, float g, float b, float a) override;
    void setStrokeColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    void setStrokeColorW(float grey, float alpha) override;
    void setLineWidth(float width) override;
    void setMiterLimit(float limit) override;
    void setLineCap(int32_t cap) override;
    void setLineJoin(int32_t join) override;
    void setLineDash(float phase, const float* lengths, size_t count) override;
    void setLinearGradient(const QuvGradient* gradient, const QuvPoint& start, const QuvPoint& end) override;
    void resetGradient() override;
    void setFillPattern(const QuvImage* image) override;
    void resetBackgroundFill() override;

    void drawPath(const QuvPath* path, int32_t mode) override;
    void fillPath(const QuvPath* path) override;
    void strokePath(const QuvPath* path) override;
    void drawLine(const QuvPoint& p1, const QuvPoint& p2) override;
    void fillRect(const QuvRect& rect) override;
    void drawRect(const QuvRect& rect, int32_t mode) override;
    void strokeRect(const QuvRect& rect) override;
    void fillEllipse(const QuvRect& rect) override;
    void drawEllipse(const QuvRect& rect, int32_t mode) override;
    void strokeEllipse(const QuvRect& rect) override;
    void drawImage(const QuvRect& rect, const QuvImage* image) override;
    void drawTextAtPoint(const String* text, const QuvPoint& point, const QuvFont* font) override;
    void drawTextInRect(const String* text, const QuvRect& rect, const QuvFont* font) override;
    void drawTextInRect(
        const String* text, const QuvRect& rect, const QuvFont* font, int32_t lineBreak, int32_t align) override;
    QuvSize textSizeWithFont(const String* text, const QuvFont* font) override;
    QuvSize textSizeWithFont(
        const String* text, const QuvFont* font, const QuvSize& maxSize, int32_t lineBreak) override;

    Ref<QuvColor> makeColorF(float r, float g, float b, float a) override;
    Ref<QuvColor> makeColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    Ref<QuvColor> makeColorR(uint32_t value) override;
    Ref<QuvColor> makeColorW(float grey, float alpha) override;
    RefPtr<QuvGradient> makeGradient(
        const std::vector<RefPtr<QuvColor>>& colors, const std::vector<float>& locations) override;
    Ref<QuvPath> makePath() override;
    RefPtr<QuvImage> makeImage(int32_t width, int32_t height, int32_t bitsPerComponent, int32_t bitsPerPixel,
        int32_t bytesPerRow, uint32_t bitmapInfo, Data* data, size_t offset, size_t length) override;
    RefPtr<QuvFont> makeFont(const String* familyName, float size, int32_t traits) override;

    // The graphics-layer objects behind this canvas's handles (null for a
    // handle of another canvas).
    static const GraphicsPath* GraphicsPathOf(const QuvPath* path);
    static const Font* FontOf(const QuvFont* font);
    static const GraphicsImage* ImageOf(const QuvImage* image);

private:
    struct GradientEntry {
        RefPtr<GraphicsGradient> gradient;
        GraphicsPoint start, end;
    };

    explicit QuviOSCanvas(GraphicsContext* context) : m_context(context) { }
    void AddPath(const QuvPath* path);
    void DrawGradientInClip();
    void SetFill(const GraphicsColor& color);
    Ref<Font> UsableFont(const QuvFont* font) const;

    RefPtr<GraphicsContext> m_context;
    GradientEntry m_gradient;
    std::vector<GradientEntry> m_gradientStack;
    RefPtr<GraphicsPattern> m_pattern;
};

// A new canvas on the current graphics context, on each call.
Ref<QuviOSCanvas> CurrentCanvas();

// The engine path as a canvas path of CurrentCanvas() (of canvas), its
// points used as stored: moves, lines, circular arcs of the point's height
// radius, cubics, quadratics and closes; other kinds add nothing.
Ref<QuvPath> quvpath(const KelmoPath& path);
Ref<QuvPath> quvpath(const KelmoPath& path, QuvCanvas& canvas);

} // namespace kelmo
