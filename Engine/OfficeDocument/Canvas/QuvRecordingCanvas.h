#pragma once

// A canvas that draws nothing and writes each call with its arguments as
// one line of text, so a renderer's drawing can be compared with a golden
// log without the app's graphics or text layers.
//
// Lines are "call arg arg ...": numbers as the shortest text of their
// single-precision value, texts in double quotes (\" \\ \n escaped), handles
// by kind and serial (path1, color2, gradient3, image4, font5), transforms by
// their six numbers. A factory line ends "-> handle" ("-> none" for a
// refusal). A path's calls are lines of the canvas too ("path1 moveTo 0 5");
// a call a NaN drops ends "dropped".
//
// The canvas keeps the gradient, pattern and line-width state as the app's
// canvas does, and each painting line ends with what paints:
// "| gradient3 x0 y0 x1 y1", "| pattern image4", "| fill", "| stroke",
// "| fill stroke"; fillPath with a gradient adds "band 1.1".
//
// Text is measured by a fixed rule: a UTF-16 unit 0.6 x size wide, a line
// 1.2 x size high, wrapped at spaces.

#include "Engine/OfficeDocument/Canvas/QuvCanvas.h"

#include <string>
#include <vector>

namespace kelmo {

class QuvRecordingLog final : public Object {
public:
    static Ref<QuvRecordingLog> Create() { return adoptRef(new QuvRecordingLog()); }
    void Add(std::string line) { m_lines.push_back(std::move(line)); }
    uint32_t NextSerial() { return ++m_serial; }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    QuvRecordingLog() = default;
    std::vector<std::string> m_lines;
    uint32_t m_serial = 0;
};

class QuvRecordingCanvas final : public QuvCanvas {
public:
    static Ref<QuvRecordingCanvas> Create() { return adoptRef(new QuvRecordingCanvas()); }

    const std::vector<std::string>& GetLog() const { return m_log->Lines(); }
    // The bytes of the index-th image drawImage drew, as made; none past
    // those drawn.
    const Data* GetDrawnImageBytes(size_t index) const;
    // Every line followed by a line feed.
    std::string GetLogText() const;
    // What the fixed rule measures.
    static constexpr double kUnitWidth = 0.6;
    static constexpr double kLineHeight = 1.2;

    // Number and text forms the log uses.
    static std::string Number(double value);
    static std::string Quoted(const String* text);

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
    void drawRoundRect(const QuvRect& rect, float rx, float ry, int32_t mode) override;
    void fillRoundRect(const QuvRect& rect, float rx, float ry) override;
    void strokeRoundRect(const QuvRect& rect, float rx, float ry) override;
    void drawImage(const QuvRect& rect, const QuvImage* image) override;
    void drawTextAtPoint(const String* text, const QuvPoint& point, const QuvFont* font) override;
    void drawTextInRect(const String* text, const QuvRect& rect, const QuvFont* font) override;
    void drawTextInRect(
        const String* text, const QuvRect& rect, const QuvFont* font, int32_t lineBreak, int32_t align) override;
    QuvSize textSizeWithFont(const String* text, const QuvFont* font) override;
    QuvSize textSizeWithFont(
        const String* text, const QuvFont* font, const QuvSize& maxSize, int32_t lineBreak) override;

    Ref<QuvTransform> makeTransform() override;
    Ref<QuvTransform> makeTransform(float a, float b, float c, float d, float tx, float ty) override;
    Ref<QuvTransform> makeTranslateTransform(float tx, float ty) override;
    Ref<QuvTransform> makeScaleTransform(float sx, float sy) override;
    Ref<QuvTransform> makeRotateTransform(float radians) override;
    RefPtr<QuvTransform> makeConcatTransform(const QuvTransform* transform) override;
    RefPtr<QuvTransform> makeSameTransform(const QuvTransform* transform) override;
    Ref<QuvColor> makeColorF(float r, float g, float b, float a) override;
    Ref<QuvColor> makeColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    Ref<QuvColor> makeColorR(uint32_t value) override;
    Ref<QuvColor> makeColorW(float grey, float alpha) override;
    RefPtr<QuvGradient> makeGradient(
        const std::vector<RefPtr<QuvColor>>& colors, const std::vector<float>& locations) override;
    Ref<QuvPath> makePath() override;
    RefPtr<QuvPath> makeStrokedPath(const QuvPath* path) override;
    RefPtr<QuvPath> makeDashedPath(const QuvPath* path) override;
    RefPtr<QuvPath> makeTransformedPath(const QuvPath* path) override;
    RefPtr<QuvPath> makeSamePath(const QuvPath* path) override;
    RefPtr<QuvImage> makeImage(int32_t width, int32_t height, int32_t bitsPerComponent, int32_t bitsPerPixel,
        int32_t bytesPerRow, uint32_t bitmapInfo, Data* data, size_t offset, size_t length) override;
    RefPtr<QuvFont> makeFont(const String* familyName, float size, int32_t traits) override;
    QuvPoint translatePoint(const QuvPoint& point, const QuvTransform* transform) override;
    QuvRect translateRect(const QuvRect& rect, const QuvTransform* transform) override;

    // The current line width as the state holds it (1.1 after a gradient
    // fillPath).
    double GetLineWidth() const { return m_state.lineWidth; }
    // With on, each drawPath, fillPath and strokePath line ends with the
    // path's points under the current transform (" @ M x,y L x,y Z").
    void SetLogsDevicePoints(bool on) { m_logDevicePoints = on; }
    // Whether a gradient or a pattern is set on the canvas.
    bool HasGradient() const { return m_gradient.gradient != nullptr; }
    bool HasPattern() const { return m_pattern != nullptr; }

private:
    struct GradientEntry {
        RefPtr<const QuvGradient> gradient;
        QuvPoint start, end;
    };
    struct State {
        QuvMatrix ctm;
        double lineWidth = 1;
        int32_t interpolation = 0;
        // Whether the context's fill is a pattern a drawPath left there.
        bool fillIsPattern = false;
        std::string patternName;
    };

    QuvRecordingCanvas();
    void Log(std::string line) { m_log->Add(std::move(line)); }
    std::string Name(const Object* handle) const;
    std::string Paints(bool fill, bool stroke, bool band);
    void ClearPatternForColor();
    QuvSize Measure(const String* text, const QuvFont* font, double maxWidth, double maxHeight) const;
    std::string DevicePointsOf(const QuvPath* path) const;

    Ref<QuvRecordingLog> m_log;
    State m_state;
    std::vector<State> m_stateStack;
    GradientEntry m_gradient;
    std::vector<GradientEntry> m_gradientStack;
    RefPtr<const QuvImage> m_pattern;
    std::vector<RefPtr<const QuvImage>> m_drawnImages;
    bool m_logDevicePoints = false;
};

} // namespace kelmo
