#pragma once

// The drawing surface the engine's renderers (charts, metafiles) paint
// through, with no platform in sight: the app implements it over its
// graphics layer, a recording canvas writes each call as a line of text.
//
// Values made by a canvas (colours, gradients, fonts, images, paths) are
// handles the engine holds opaquely and hands back to the canvas that made
// them; a canvas treats a handle of another canvas as none. Transforms are
// plain matrices both canvases share.
//
// Numbers arrive as the engine's single-precision floats. Colours come in
// four forms: R, one 0xRRGGBBAA value; B, four bytes; F, four fractions;
// W, grey and alpha fractions.
//
// Besides the graphics state the platform keeps, a canvas keeps a linear
// gradient with its axis (saved and restored with the state) and an image
// pattern (not part of the state): drawPath paints with the gradient, else
// with the pattern, else with the solid fill; fillPath paints the gradient
// over the path and a band 1.1 wide on its outline, leaving the line width
// 1.1. The rect, ellipse, line and text operations use the plain fill and
// stroke only.
//
// Where the callers may be steered by a file (the metafile renderer), the
// sound form is kept: a missing transform counts as the identity (never
// the all-zero matrix, which would collapse every later drawing), and an
// image's sizes are checked against the bytes before it is made.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kelmo {

struct QuvPoint {
    double x = 0, y = 0;
    bool operator==(const QuvPoint&) const = default;
};
struct QuvSize {
    double width = 0, height = 0;
    bool operator==(const QuvSize&) const = default;
};
struct QuvRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const QuvRect&) const = default;
};
// (a b / c d / tx ty): x' = a x + c y + tx, y' = b x + d y + ty.
struct QuvMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const QuvMatrix&) const = default;
    // first, then second.
    static QuvMatrix Concat(const QuvMatrix& first, const QuvMatrix& second);
    // The inverse; a matrix that cannot be inverted comes back unchanged.
    QuvMatrix Inverted() const;
};

// An affine transform value; every operation answers a new transform.
class QuvTransform final : public Object {
public:
    static Ref<QuvTransform> identity() { return transformWithCGTransform(QuvMatrix()); }
    static Ref<QuvTransform> transformWithCGTransform(const QuvMatrix& matrix)
    {
        return adoptRef(new QuvTransform(matrix));
    }
    // The elementary transforms.
    static Ref<QuvTransform> translateTransform(float tx, float ty);
    static Ref<QuvTransform> scaleTransform(float sx, float sy);
    static Ref<QuvTransform> rotateTransform(float radians);

    // True when the y axis is turned over (d below 0).
    bool isInverted() const { return m_ctm.d < 0; }
    Ref<QuvTransform> invert() const { return transformWithCGTransform(m_ctm.Inverted()); }
    // The elementary step first, then this transform.
    Ref<QuvTransform> translate(float tx, float ty) const;
    Ref<QuvTransform> scale(float sx, float sy) const;
    Ref<QuvTransform> rotate(float radians) const;
    // This transform first, then other; a missing other is the identity.
    Ref<QuvTransform> concat(const QuvTransform* other) const;
    // A transform equal to other (the identity when it is missing).
    Ref<QuvTransform> set(const QuvTransform* other) const;

    const QuvMatrix& ctm() const { return m_ctm; }
    void setCtm(const QuvMatrix& matrix) { m_ctm = matrix; }

private:
    explicit QuvTransform(const QuvMatrix& matrix) : m_ctm(matrix) { }
    QuvMatrix m_ctm;
};

// The handles of canvas values. Each canvas makes its own kind.
class QuvColor : public Object {
public:
    // The colour's components with alpha last: grey and alpha, or red,
    // green, blue and alpha, each 0 to 1.
    virtual std::vector<double> getComponents() const = 0;
};

class QuvGradient : public Object { };

class QuvImage : public Object {
public:
    virtual int32_t getWidth() const = 0;
    virtual int32_t getHeight() const = 0;
};

class QuvFont : public Object {
public:
    // In points; the descender is negative, below the baseline.
    virtual float getAscender() const = 0;
    virtual float getDescender() const = 0;
    virtual float getLineHeight() const = 0;
    virtual float getPointSize() const = 0;
    // The face name.
    virtual Ref<String> getName() const = 0;
};

// A path being built. A call with a NaN among its numbers adds nothing; the
// relative operations and the queries below their first group do nothing
// and answer zero, as the renderers expect.
class QuvPath : public Object {
public:
    virtual void moveTo(float x, float y) = 0;
    virtual void lineTo(float x, float y) = 0;
    virtual void quadTo(float cx, float cy, float x, float y) = 0;
    virtual void cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) = 0;
    // A circular arc about (cx, cy) from startAngle through sweep
    // (radians); a line joins the current point to its start.
    virtual void arcTo(float cx, float cy, float radius, float startAngle, float sweep) = 0;
    // The direction flag is not used.
    virtual void addEllipse(const QuvRect& rect, bool direction) = 0;
    virtual void addRect(const QuvRect& rect, bool direction) = 0;
    virtual void addPath(const QuvPath* other) = 0;
    virtual void closeSubPath() = 0;
    virtual bool isEmpty() const = 0;
    // A new path: this one mapped by the transform (a missing one is the
    // identity).
    virtual Ref<QuvPath> transform(const QuvTransform* transform) const = 0;

    virtual void moveBy(float, float) { }
    virtual void lineBy(float, float) { }
    virtual void quadBy(float, float, float, float) { }
    virtual void cubicBy(float, float, float, float, float, float) { }
    virtual void arcBy(float, float, float, float, float) { }
    virtual void addRoundRect(const QuvRect&, float, float, bool) { }
    virtual void addPolyLinesTo(const float*, size_t) { }
    virtual void addPolyLinesBy(const float*, size_t) { }
    virtual void addLinesTo(const float*, size_t) { }
    virtual void addLinesBy(const float*, size_t) { }
    virtual void reset() { }
    virtual QuvPoint penPosition() const { return {}; }
    virtual QuvRect boundingBox() const { return {}; }
    virtual RefPtr<QuvPath> op(const QuvPath*, int) const { return nullptr; }

protected:
    // Whether every number is a number (NaN drops the call).
    static bool AllNumbers(std::initializer_list<float> values);
};

class QuvCanvas : public Object {
public:
    // Path drawing modes.
    enum : int { kFill = 0, kEOFill = 1, kStroke = 2, kFillStroke = 3, kEOFillStroke = 4 };
    // drawTextInRect alignments; every other value is left.
    enum : int { kAlignLeft = 1, kAlignCenter = 2, kAlignRight = 3 };

    // Graphics state and coordinate system.
    virtual void saveState() = 0;
    // Restores the state and pops the gradient saved with it (none when
    // nothing was saved).
    virtual void restoreState() = 0;
    virtual void clipToRect(const QuvRect& rect) = 0;
    // The path intersects the clip (nonzero winding).
    virtual void clipToPath(const QuvPath* path) = 0;
    virtual void translateCTM(float tx, float ty) = 0;
    virtual void scaleCTM(float sx, float sy) = 0;
    virtual void rotateCTM(float radians) = 0;
    // A missing transform changes nothing.
    virtual void concatCTM(const QuvTransform* transform) = 0;
    // The whole current transformation, device scale and flip included.
    virtual Ref<QuvTransform> getCTM() = 0;
    virtual QuvSize convertSizeToDeviceSpace(const QuvSize& size) = 0;
    // 0 default, 1 none, 2 low, 3 high, 4 medium.
    virtual int32_t GetInterpolationQuality() = 0;
    virtual void SetInterpolationQuality(int32_t quality) = 0;

    // Fill and stroke settings. The fill setters drop the pattern and keep
    // the gradient.
    virtual void setFillColor(const QuvColor* color) = 0;
    virtual void setFillColorR(uint32_t value) = 0;
    virtual void setFillColorF(float r, float g, float b, float a) = 0;
    virtual void setFillColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
    virtual void setFillColorW(float grey, float alpha) = 0;
    virtual void setStrokeColor(const QuvColor* color) = 0;
    virtual void setStrokeColorR(uint32_t value) = 0;
    virtual void setStrokeColorF(float r, float g, float b, float a) = 0;
    virtual void setStrokeColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
    virtual void setStrokeColorW(float grey, float alpha) = 0;
    virtual void setLineWidth(float width) = 0;
    virtual void setMiterLimit(float limit) = 0;
    virtual void setLineCap(int32_t cap) = 0; // 0 butt, 1 round, 2 square
    virtual void setLineJoin(int32_t join) = 0; // 0 miter, 1 round, 2 bevel
    // count lengths from lengths; a count of 0 (or no lengths) is a solid
    // line. Counts past kMaxDashCount, negative or all-zero lengths leave
    // the dash as it was.
    virtual void setLineDash(float phase, const float* lengths, size_t count) = 0;
    virtual void setLinearGradient(const QuvGradient* gradient, const QuvPoint& start, const QuvPoint& end) = 0;
    virtual void resetGradient() = 0;
    // The image tiles the next drawPath fills, in default user space.
    virtual void setFillPattern(const QuvImage* image) = 0;
    virtual void resetBackgroundFill() = 0;

    // Drawing.
    virtual void drawPath(const QuvPath* path, int32_t mode) = 0;
    virtual void fillPath(const QuvPath* path) = 0;
    virtual void strokePath(const QuvPath* path) = 0;
    virtual void drawLine(const QuvPoint& p1, const QuvPoint& p2) = 0;
    virtual void fillRect(const QuvRect& rect) = 0;
    // Fills; the mode is not used.
    virtual void drawRect(const QuvRect& rect, int32_t mode) = 0;
    virtual void strokeRect(const QuvRect& rect) = 0;
    virtual void fillEllipse(const QuvRect& rect) = 0;
    virtual void drawEllipse(const QuvRect& rect, int32_t mode) = 0;
    virtual void strokeEllipse(const QuvRect& rect) = 0;
    virtual void drawRoundRect(const QuvRect&, float, float, int32_t) { }
    virtual void fillRoundRect(const QuvRect&, float, float) { }
    virtual void strokeRoundRect(const QuvRect&, float, float) { }
    // The image scaled into rect, its first row at the rect's greatest y.
    virtual void drawImage(const QuvRect& rect, const QuvImage* image) = 0;
    // One line with its top-left at the point.
    virtual void drawTextAtPoint(const String* text, const QuvPoint& point, const QuvFont* font) = 0;
    // Wrapped at word boundaries within the rect, left aligned.
    virtual void drawTextInRect(const String* text, const QuvRect& rect, const QuvFont* font) = 0;
    // Always wrapped at words; align 1 left, 2 centre, 3 right, else left.
    virtual void drawTextInRect(
        const String* text, const QuvRect& rect, const QuvFont* font, int32_t lineBreak, int32_t align)
        = 0;
    virtual QuvSize textSizeWithFont(const String* text, const QuvFont* font) = 0;
    virtual QuvSize textSizeWithFont(const String* text, const QuvFont* font, const QuvSize& maxSize, int32_t lineBreak)
        = 0;

    // Factories. Transforms are shared values; the copies answer none.
    virtual Ref<QuvTransform> makeTransform() { return QuvTransform::identity(); }
    virtual Ref<QuvTransform> makeTransform(float a, float b, float c, float d, float tx, float ty);
    virtual Ref<QuvTransform> makeTranslateTransform(float tx, float ty)
    {
        return QuvTransform::translateTransform(tx, ty);
    }
    virtual Ref<QuvTransform> makeScaleTransform(float sx, float sy) { return QuvTransform::scaleTransform(sx, sy); }
    virtual Ref<QuvTransform> makeRotateTransform(float radians) { return QuvTransform::rotateTransform(radians); }
    virtual RefPtr<QuvTransform> makeConcatTransform(const QuvTransform*) { return nullptr; }
    virtual RefPtr<QuvTransform> makeSameTransform(const QuvTransform*) { return nullptr; }
    virtual Ref<QuvColor> makeColorF(float r, float g, float b, float a) = 0;
    virtual Ref<QuvColor> makeColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
    virtual Ref<QuvColor> makeColorR(uint32_t value) = 0;
    Ref<QuvColor> makeColor(uint32_t value) { return makeColorR(value); }
    virtual Ref<QuvColor> makeColorW(float grey, float alpha) = 0;
    // One location (0 to 1) per colour, or none to spread them evenly; null
    // for no colours, a colour of another canvas, or a count that differs.
    virtual RefPtr<QuvGradient> makeGradient(
        const std::vector<RefPtr<QuvColor>>& colors, const std::vector<float>& locations)
        = 0;
    virtual Ref<QuvPath> makePath() = 0;
    virtual RefPtr<QuvPath> makeStrokedPath(const QuvPath*) { return nullptr; }
    virtual RefPtr<QuvPath> makeDashedPath(const QuvPath*) { return nullptr; }
    virtual RefPtr<QuvPath> makeTransformedPath(const QuvPath*) { return nullptr; }
    virtual RefPtr<QuvPath> makeSamePath(const QuvPath*) { return nullptr; }
    // An image over length bytes of data from offset, kept alive with the
    // image; null when CheckImageLayout refuses the sizes.
    virtual RefPtr<QuvImage> makeImage(int32_t width, int32_t height, int32_t bitsPerComponent, int32_t bitsPerPixel,
        int32_t bytesPerRow, uint32_t bitmapInfo, Data* data, size_t offset, size_t length)
        = 0;
    // Traits bit 0 italic, bit 1 bold; an unknown family is the default one.
    virtual RefPtr<QuvFont> makeFont(const String* familyName, float size, int32_t traits) = 0;
    virtual QuvPoint translatePoint(const QuvPoint&, const QuvTransform*) { return {}; }
    virtual QuvRect translateRect(const QuvRect&, const QuvTransform*) { return {}; }

    // The longest dash a canvas takes.
    static constexpr size_t kMaxDashCount = 1024;
    // The largest image side, and the most bytes an image may cover.
    static constexpr int32_t kMaxImageSide = 1 << 15;
    static constexpr uint64_t kMaxImageBytes = uint64_t(1) << 30;
    // Whether the sizes describe an image the bytes hold: positive sides
    // up to kMaxImageSide, 1 to 32 bits a component and a whole number of
    // components up to 128 bits a pixel, rows long enough for their pixels,
    // and offset + height x bytesPerRow within both length and the data.
    static bool CheckImageLayout(int32_t width, int32_t height, int32_t bitsPerComponent, int32_t bitsPerPixel,
        int32_t bytesPerRow, const Data* data, size_t offset, size_t length);
};

} // namespace kelmo
