/*
 * Implements the drawing surface as a recorder: calls become lines of text in a log and nothing is
 * painted. Handles are numbered from the log's one serial counter, and later lines refer to them
 * by kind and number, such as path7. The canvas keeps only the state that changes what it logs or
 * answers, such as the matrix, line width, gradient and pattern. Paths share the canvas's log, so
 * their building calls fall in order between the canvas's own lines. Text is measured by fixed
 * proportions of the font size, without real font data.
 */
#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"

#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>

namespace kelmo {

namespace {

// The font sizes the app's text layer makes: a size that is not a positive
// number is 12, a larger one than 10,000 is 10,000.
double UsableFontSize(double size)
{
    // Infinity is not finite and so becomes 12, not 10,000; NaN, which would slip past the
    // comparison with 0, becomes 12 as well.
    if (!std::isfinite(size) || size <= 0)
        return 12;
    return std::min(size, 10000.0);
}

// A colour handle. The components are kept for getComponents, alpha last: two for a grey colour,
// four for the others. Later log lines show the serial only.
class RecordingColor final : public QuvColor {
public:
    RecordingColor(uint32_t serial, std::vector<double> components)
        : m_serial(serial),
          m_components(std::move(components))
    {
    }
    std::vector<double> getComponents() const override { return m_components; }
    uint32_t m_serial;
    std::vector<double> m_components;
};

// Carries nothing but its number, since the colours and locations already stand in the
// makeGradient line. The class itself is what the casts below recognise.
class RecordingGradient final : public QuvGradient {
public:
    explicit RecordingGradient(uint32_t serial) : m_serial(serial) { }
    uint32_t m_serial;
};

// An image handle. The pixels are never decoded; the data is held so that GetDrawnImageBytes can
// answer it after the image was drawn.
class RecordingImage final : public QuvImage {
public:
    RecordingImage(uint32_t serial, int32_t width, int32_t height, Ref<Data> data)
        : m_serial(serial),
          m_width(width),
          m_height(height),
          m_data(std::move(data))
    {
    }
    int32_t getWidth() const override { return m_width; }
    int32_t getHeight() const override { return m_height; }
    uint32_t m_serial;
    int32_t m_width, m_height;
    // The caller's bytes stay alive as long as the image.
    Ref<Data> m_data;
};

// A font handle whose metrics are fixed fractions of its size: at 20 points the ascender is 16 and
// the descender -4. The size has already been through UsableFontSize, so it is finite and above 0.
class RecordingFont final : public QuvFont {
public:
    RecordingFont(uint32_t serial, Ref<String> name, double size)
        : m_serial(serial),
          m_name(std::move(name)),
          m_size(size)
    {
    }
    float getAscender() const override { return float(0.8 * m_size); }
    float getDescender() const override { return float(-0.2 * m_size); }
    float getLineHeight() const override { return float(QuvRecordingCanvas::kLineHeight * m_size); }
    float getPointSize() const override { return float(m_size); }
    Ref<String> getName() const override { return m_name; }
    uint32_t m_serial;
    Ref<String> m_name;
    double m_size;
};

// Every number brings its own leading space, so the result can be appended directly to a call's
// name.
std::string Numbers(std::initializer_list<double> values)
{
    std::string out;
    for (double v : values) {
        out += ' ';
        out += QuvRecordingCanvas::Number(v);
    }
    return out;
}

std::string RectText(const QuvRect& rect)
{
    return Numbers({ rect.x, rect.y, rect.width, rect.height });
}

std::string MatrixText(const QuvMatrix& m)
{
    return Numbers({ m.a, m.b, m.c, m.d, m.tx, m.ty });
}

// Logs the building calls and keeps two accounts of the shape: m_elements, which decides isEmpty,
// and m_points, which DevicePoints maps for the log. A curve leaves only its end among the points;
// its control points appear in the log line alone.
class RecordingPath final : public QuvPath {
public:
    RecordingPath(Ref<QuvRecordingLog> log, uint32_t serial) : m_log(std::move(log)), m_serial(serial) { }
    std::string Name() const { return "path" + std::to_string(m_serial); }

    void moveTo(float x, float y) override
    {
        // Element answers false when a NaN is among the numbers, and then neither the count nor
        // the points change.
        if (Element("moveTo", { x, y }))
            m_points.push_back({ 'M', { x, y } });
    }
    void lineTo(float x, float y) override
    {
        if (Element("lineTo", { x, y }))
            m_points.push_back({ 'L', { x, y } });
    }
    void quadTo(float cx, float cy, float x, float y) override
    {
        if (Element("quadTo", { cx, cy, x, y }))
            m_points.push_back({ 'Q', { x, y } });
    }
    void cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) override
    {
        if (Element("cubicTo", { c1x, c1y, c2x, c2y, x, y }))
            m_points.push_back({ 'C', { x, y } });
    }
    void arcTo(float cx, float cy, float radius, float startAngle, float sweep) override
    {
        // An arc goes into the log line and the element count; it has no tag among the device
        // points.
        Element("arcTo", { cx, cy, radius, startAngle, sweep });
    }
    void addEllipse(const QuvRect& rect, bool direction) override
    {
        Shape("addEllipse", rect, direction);
        // A 10 by 4 box at 1,2 is kept as E 1,2 and e 11,6.
        m_points.push_back({ 'E', { rect.x, rect.y } });
        m_points.push_back({ 'e', { rect.x + rect.width, rect.y + rect.height } });
    }
    void addRect(const QuvRect& rect, bool direction) override
    {
        Shape("addRect", rect, direction);
        // All four corners are kept, in order round the rectangle, because under a rotating or
        // skewing matrix two of them would not give the other two.
        m_points.push_back({ 'R', { rect.x, rect.y } });
        m_points.push_back({ 'r', { rect.x + rect.width, rect.y } });
        m_points.push_back({ 'r', { rect.x + rect.width, rect.y + rect.height } });
        m_points.push_back({ 'r', { rect.x, rect.y + rect.height } });
    }
    void addPath(const QuvPath* other) override
    {
        // A null path or one of another class is logged as none and adds nothing. Otherwise the
        // count and points are copied, so later changes to the other path do not show up here.
        const RecordingPath* path = dynamic_cast<const RecordingPath*>(other);
        m_log->Add(Name() + " addPath " + (path ? path->Name() : std::string("none")));
        if (path) {
            m_elements += path->m_elements;
            m_points.insert(m_points.end(), path->m_points.begin(), path->m_points.end());
        }
    }
    void closeSubPath() override
    {
        m_log->Add(Name() + " closeSubPath");
        // Closing an empty path is logged but adds no element, so isEmpty stays true.
        if (m_elements > 0) {
            ++m_elements;
            m_points.push_back({ 'Z', {} });
        }
    }
    bool isEmpty() const override { return m_elements == 0; }
    Ref<QuvPath> transform(const QuvTransform* transform) const override
    {
        // The copy writes to the same log under a serial of its own. It takes over the element
        // count, so isEmpty answers the same for both paths.
        auto copy = adoptRef(new RecordingPath(m_log, m_log->NextSerial()));
        copy->m_elements = m_elements;
        m_log->Add(Name() + " transform" + (transform ? MatrixText(transform->ctm()) : std::string(" none")) + " -> "
            + copy->Name());
        return copy;
    }
    // The relative operations leave a log line marked ignored and change nothing, in step with the
    // empty defaults in QuvPath.
    void moveBy(float x, float y) override { Ignored("moveBy", { x, y }); }
    void lineBy(float x, float y) override { Ignored("lineBy", { x, y }); }
    void quadBy(float a, float b, float c, float d) override { Ignored("quadBy", { a, b, c, d }); }
    void cubicBy(float a, float b, float c, float d, float e, float f) override
    {
        Ignored("cubicBy", { a, b, c, d, e, f });
    }
    void arcBy(float a, float b, float c, float d, float e) override { Ignored("arcBy", { a, b, c, d, e }); }
    void addRoundRect(const QuvRect& rect, float rx, float ry, bool) override
    {
        m_log->Add(Name() + " addRoundRect" + RectText(rect) + Numbers({ rx, ry }) + " ignored");
    }
    // The elements and points stay, so a path that was not empty does not become empty here.
    void reset() override { m_log->Add(Name() + " reset ignored"); }

    // The path's points mapped by the matrix: " @ M x,y L x,y Z" (Q and C
    // the ends of curves, R and r a rectangle's corners, E and e an
    // ellipse's box).
    std::string DevicePoints(const QuvMatrix& m) const
    {
        // With a scale of 2 and tx = 10, a move to 3,4 is written as M 16,8.
        std::string text = " @";
        for (const auto& [tag, p] : m_points) {
            text += ' ';
            text += tag;
            // A close has no coordinates; the point stored with it is only filler and must not be
            // printed.
            if (tag == 'Z')
                continue;
            text += " " + QuvRecordingCanvas::Number(m.a * p.x + m.c * p.y + m.tx) + ","
                + QuvRecordingCanvas::Number(m.b * p.x + m.d * p.y + m.ty);
        }
        return text;
    }

private:
    // Logs the call with all its numbers even when a NaN drops it, then tells the caller whether
    // to keep a point. Only a kept call raises the element count.
    bool Element(const char* call, std::initializer_list<float> values)
    {
        std::string line = Name() + " " + call;
        for (float v : values)
            line += " " + QuvRecordingCanvas::Number(v);
        const bool kept = AllNumbers(values);
        if (!kept) {
            line += " dropped";
        } else {
            ++m_elements;
        }
        m_log->Add(std::move(line));
        return kept;
    }
    // The direction appears in the log as 1 or 0 and has no other effect.
    void Shape(const char* call, const QuvRect& rect, bool direction)
    {
        m_log->Add(Name() + " " + call + RectText(rect) + (direction ? " 1" : " 0"));
        ++m_elements;
    }
    void Ignored(const char* call, std::initializer_list<float> values)
    {
        std::string line = Name() + " " + call;
        for (float v : values)
            line += " " + QuvRecordingCanvas::Number(v);
        m_log->Add(line + " ignored");
    }

    // A shared reference: a path keeps the log alive, and can go on adding to it, even after the
    // canvas is gone.
    Ref<QuvRecordingLog> m_log;
    uint32_t m_serial;
    // Counts arcs, shapes and closes as well as lines and curves, so it need not equal the number
    // of points.
    size_t m_elements = 0;
    // A tag and a point in the path's own coordinates. The matrix is applied when the path is
    // drawn, so one path drawn under two matrices logs two sets of device points.
    std::vector<std::pair<char, QuvPoint>> m_points;
};

} // namespace

QuvRecordingCanvas::QuvRecordingCanvas() : m_log(QuvRecordingLog::Create()) { }

// Each line ends in a newline, the last one included; an empty log gives empty text.
std::string QuvRecordingCanvas::GetLogText() const
{
    std::string out;
    for (const std::string& line : m_log->Lines()) {
        out += line;
        out += '\n';
    }
    return out;
}

// Narrows to single precision first and prints the shortest digits that read back as the same
// float. A float 0.1 widened to double on its way here therefore prints as 0.1, without a tail of
// further digits.
std::string QuvRecordingCanvas::Number(double value)
{
    const float narrow = float(value);
    if (std::isnan(narrow))
        return "nan";
    if (std::isinf(narrow))
        return narrow > 0 ? "inf" : "-inf";
    // Catches negative zero too, which would otherwise print as -0, and doubles too small for a
    // float.
    if (narrow == 0)
        return "0";
    char buffer[32];
    // The shortest form of a float fits easily in 32 characters. to_chars writes no terminating
    // null, so the text is cut at the returned pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, narrow);
    return std::string(buffer, result.ptr);
}

std::string QuvRecordingCanvas::Quoted(const String* text)
{
    // A bare none marks a null string, while an empty one gives a pair of quotes, so the log keeps
    // the two apart.
    if (!text)
        return "none";
    std::string out = "\"";
    // Testing single bytes is enough: in UTF-8 the bytes of a longer character are all 0x80 or
    // above and cannot match a quote, backslash or newline. Escaping the newline keeps a call on
    // one log line.
    for (char c : Unicode::EncodeUTF8(text->View())) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Tries each handle class in turn; null gives none and any other class gives foreign. Callers that
// cast a handle before naming it, such as setLinearGradient and drawImage, log none for a foreign
// one instead.
std::string QuvRecordingCanvas::Name(const Object* handle) const
{
    if (!handle)
        return "none";
    if (auto* path = dynamic_cast<const RecordingPath*>(handle))
        return path->Name();
    if (auto* color = dynamic_cast<const RecordingColor*>(handle))
        return "color" + std::to_string(color->m_serial);
    if (auto* gradient = dynamic_cast<const RecordingGradient*>(handle))
        return "gradient" + std::to_string(gradient->m_serial);
    if (auto* image = dynamic_cast<const RecordingImage*>(handle))
        return "image" + std::to_string(image->m_serial);
    if (auto* font = dynamic_cast<const RecordingFont*>(handle))
        return "font" + std::to_string(font->m_serial);
    return "foreign";
}

// Describes what a path is painted with. A gradient is reported alone, whatever fill and stroke
// say; without one, kFillStroke gives "fill stroke". The pattern comes from m_state, where
// drawPath puts it, not from m_pattern.
std::string QuvRecordingCanvas::Paints(bool fill, bool stroke, bool band)
{
    std::string out = " |";
    if (m_gradient.gradient) {
        out += " " + Name(m_gradient.gradient.get())
            + Numbers({ m_gradient.start.x, m_gradient.start.y, m_gradient.end.x, m_gradient.end.y });
        if (band)
            out += " band 1.1";
        return out;
    }
    if (fill)
        out += m_state.fillIsPattern ? " pattern " + m_state.patternName : std::string(" fill");
    if (stroke)
        out += " stroke";
    return out;
}

void QuvRecordingCanvas::ClearPatternForColor()
{
    // Drops both the image waiting for the next drawPath and the pattern already in the state. The
    // gradient is left, as a fill colour does not replace it.
    m_pattern = nullptr;
    m_state.fillIsPattern = false;
    m_state.patternName.clear();
}

void QuvRecordingCanvas::saveState()
{
    // The gradient has a stack of its own beside the state's, and both are pushed together so that
    // their depths agree. The pending image in m_pattern is saved by neither.
    m_stateStack.push_back(m_state);
    m_gradientStack.push_back(m_gradient);
    Log("saveState");
}

void QuvRecordingCanvas::restoreState()
{
    if (!m_stateStack.empty()) {
        m_state = m_stateStack.back();
        m_stateStack.pop_back();
    }
    if (!m_gradientStack.empty()) {
        m_gradient = m_gradientStack.back();
        m_gradientStack.pop_back();
    } else {
        // A restore without a matching save clears the gradient but leaves the rest of the state
        // as it is.
        m_gradient = {};
    }
    Log("restoreState");
}

void QuvRecordingCanvas::clipToRect(const QuvRect& rect)
{
    // The clip is only logged, not tracked, so later drawing outside it is logged like any other.
    Log("clipToRect" + RectText(rect));
}

void QuvRecordingCanvas::clipToPath(const QuvPath* path)
{
    Log("clipToPath " + Name(path));
}

void QuvRecordingCanvas::translateCTM(float tx, float ty)
{
    // The step goes in front of the current matrix, so it is measured in the current units: after
    // scaleCTM(2, 2), a move by 10 shifts the device origin by 20.
    m_state.ctm = QuvMatrix::Concat({ 1, 0, 0, 1, tx, ty }, m_state.ctm);
    Log("translateCTM" + Numbers({ tx, ty }));
}

void QuvRecordingCanvas::scaleCTM(float sx, float sy)
{
    m_state.ctm = QuvMatrix::Concat({ sx, 0, 0, sy, 0, 0 }, m_state.ctm);
    Log("scaleCTM" + Numbers({ sx, sy }));
}

void QuvRecordingCanvas::rotateCTM(float radians)
{
    m_state.ctm = QuvMatrix::Concat(QuvTransform::rotateTransform(radians)->ctm(), m_state.ctm);
    Log("rotateCTM" + Numbers({ radians }));
}

void QuvRecordingCanvas::concatCTM(const QuvTransform* transform)
{
    // Returning here leaves the matrix as it was, and the log still shows that the call was made.
    if (!transform) {
        Log("concatCTM none ignored");
        return;
    }
    m_state.ctm = QuvMatrix::Concat(transform->ctm(), m_state.ctm);
    Log("concatCTM" + MatrixText(transform->ctm()));
}

Ref<QuvTransform> QuvRecordingCanvas::getCTM()
{
    Log("getCTM ->" + MatrixText(m_state.ctm));
    // The transform holds a copy of the matrix, so a caller that changes it does not move the
    // canvas.
    return QuvTransform::transformWithCGTransform(m_state.ctm);
}

QuvSize QuvRecordingCanvas::convertSizeToDeviceSpace(const QuvSize& size)
{
    const QuvMatrix& m = m_state.ctm;
    // A size has no position, so tx and ty are left out. Signs survive: with b = 0 and d = -1 a
    // height of 5 becomes -5.
    const QuvSize device { m.a * size.width + m.c * size.height, m.b * size.width + m.d * size.height };
    Log("convertSizeToDeviceSpace" + Numbers({ size.width, size.height }) + " ->"
        + Numbers({ device.width, device.height }));
    return device;
}

int32_t QuvRecordingCanvas::GetInterpolationQuality()
{
    Log("GetInterpolationQuality -> " + std::to_string(m_state.interpolation));
    return m_state.interpolation;
}

void QuvRecordingCanvas::SetInterpolationQuality(int32_t quality)
{
    // A value outside 0 to 4 is logged but not stored, so the getter goes on answering the last
    // accepted one.
    if (quality >= 0 && quality <= 4)
        m_state.interpolation = quality;
    Log("SetInterpolationQuality " + std::to_string(quality));
}

void QuvRecordingCanvas::setFillColor(const QuvColor* color)
{
    // The colour itself is not kept. Draw lines say only fill, and a reader of the log finds the
    // colour in the last setter line before them.
    ClearPatternForColor();
    Log("setFillColor " + Name(color));
}

void QuvRecordingCanvas::setFillColorR(uint32_t value)
{
    ClearPatternForColor();
    char hex[16];
    // Eight upper-case digits with leading zeros, red first and alpha last: opaque red is FF0000FF
    // and transparent black 00000000.
    std::snprintf(hex, sizeof hex, "%08X", unsigned(value));
    Log(std::string("setFillColorR ") + hex);
}

void QuvRecordingCanvas::setFillColorF(float r, float g, float b, float a)
{
    ClearPatternForColor();
    Log("setFillColorF" + Numbers({ r, g, b, a }));
}

void QuvRecordingCanvas::setFillColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    ClearPatternForColor();
    // A braced list of doubles does not accept integer variables without a cast, hence the
    // conversions.
    Log("setFillColorB" + Numbers({ double(r), double(g), double(b), double(a) }));
}

void QuvRecordingCanvas::setFillColorW(float grey, float alpha)
{
    ClearPatternForColor();
    Log("setFillColorW" + Numbers({ grey, alpha }));
}

void QuvRecordingCanvas::setStrokeColor(const QuvColor* color)
{
    // Unlike the fill setters, the stroke setters leave the pattern alone.
    Log("setStrokeColor " + Name(color));
}

void QuvRecordingCanvas::setStrokeColorR(uint32_t value)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", unsigned(value));
    Log(std::string("setStrokeColorR ") + hex);
}

void QuvRecordingCanvas::setStrokeColorF(float r, float g, float b, float a)
{
    Log("setStrokeColorF" + Numbers({ r, g, b, a }));
}

void QuvRecordingCanvas::setStrokeColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    Log("setStrokeColorB" + Numbers({ double(r), double(g), double(b), double(a) }));
}

void QuvRecordingCanvas::setStrokeColorW(float grey, float alpha)
{
    Log("setStrokeColorW" + Numbers({ grey, alpha }));
}

void QuvRecordingCanvas::setLineWidth(float width)
{
    // A width that is not finite is logged but not stored, so strokePath goes on showing the last
    // finite one.
    if (std::isfinite(width))
        m_state.lineWidth = width;
    Log("setLineWidth" + Numbers({ width }));
}

void QuvRecordingCanvas::setMiterLimit(float limit)
{
    Log("setMiterLimit" + Numbers({ limit }));
}

void QuvRecordingCanvas::setLineCap(int32_t cap)
{
    Log("setLineCap " + std::to_string(cap));
}

void QuvRecordingCanvas::setLineJoin(int32_t join)
{
    Log("setLineJoin " + std::to_string(join));
}

void QuvRecordingCanvas::setLineDash(float phase, const float* lengths, size_t count)
{
    std::string line = "setLineDash" + Numbers({ phase }) + " " + std::to_string(count);
    // The limit is tested before the array is touched, so an oversized count never leads to a
    // read. The line still shows the count that was refused.
    if (count > kMaxDashCount) {
        Log(line + " ignored");
        return;
    }
    // A null array with a count logs the count and no lengths.
    if (lengths) {
        for (size_t i = 0; i < count; ++i)
            line += " " + Number(lengths[i]);
    }
    Log(line);
}

void QuvRecordingCanvas::setLinearGradient(const QuvGradient* gradient, const QuvPoint& start, const QuvPoint& end)
{
    // A null or foreign gradient is stored as null, which has the effect of resetGradient: the
    // next path falls back to the pattern or plain fill.
    const RecordingGradient* own = dynamic_cast<const RecordingGradient*>(gradient);
    m_gradient = { own, start, end };
    Log("setLinearGradient " + Name(own) + Numbers({ start.x, start.y, end.x, end.y }));
}

void QuvRecordingCanvas::resetGradient()
{
    m_gradient = {};
    Log("resetGradient");
}

void QuvRecordingCanvas::setFillPattern(const QuvImage* image)
{
    // The image is only set aside here. It becomes the fill at the next drawPath made without a
    // gradient.
    m_pattern = dynamic_cast<const RecordingImage*>(image);
    Log("setFillPattern " + Name(m_pattern.get()));
}

void QuvRecordingCanvas::resetBackgroundFill()
{
    // Clears only the image set aside. A pattern that a drawPath has already put in the state
    // remains until a fill colour replaces it or a restore brings back an earlier state.
    m_pattern = nullptr;
    Log("resetBackgroundFill");
}

void QuvRecordingCanvas::drawPath(const QuvPath* path, int32_t mode)
{
    std::string line = "drawPath " + Name(path) + " " + std::to_string(mode);
    // Moves the waiting image into the state, in every mode, stroke included. From then on
    // saveState and restoreState cover it. While a gradient is set the image goes on waiting.
    if (!m_gradient.gradient && m_pattern) {
        m_state.fillIsPattern = true;
        m_state.patternName = Name(m_pattern.get());
    }
    // Every mode but kStroke fills, so an unknown value is logged as a plain fill.
    const bool fill = mode != kStroke;
    const bool stroke = mode == kStroke || mode == kFillStroke || mode == kEOFillStroke;
    Log(line + Paints(fill, stroke, false) + DevicePointsOf(path));
}

std::string QuvRecordingCanvas::DevicePointsOf(const QuvPath* path) const
{
    // Answers empty text when device points are switched off or the path is not one of ours. It
    // reads the current matrix, so it must be called while the state the path is drawn in is still
    // in force.
    const RecordingPath* recording = dynamic_cast<const RecordingPath*>(path);
    if (!m_logDevicePoints || !recording)
        return {};
    return recording->DevicePoints(m_state.ctm);
}

void QuvRecordingCanvas::fillPath(const QuvPath* path)
{
    // Does not take up a waiting image as drawPath does; a pattern already in the state still
    // shows.
    const bool band = m_gradient.gradient != nullptr;
    Log("fillPath " + Name(path) + Paints(true, false, band) + DevicePointsOf(path));
    // The width of the band stays behind in the state, so a strokePath after a gradient fill logs
    // 1.1 until a new width is set or a state restored.
    if (band)
        m_state.lineWidth = 1.1f;
}

void QuvRecordingCanvas::strokePath(const QuvPath* path)
{
    // This line carries the line width, unlike a drawPath that strokes. The gradient is not
    // consulted.
    Log("strokePath " + Name(path) + " | stroke" + Numbers({ m_state.lineWidth }) + DevicePointsOf(path));
}

void QuvRecordingCanvas::drawLine(const QuvPoint& p1, const QuvPoint& p2)
{
    std::string points;
    if (m_logDevicePoints) {
        const QuvMatrix& m = m_state.ctm;
        // The same matrix arithmetic and the same M and L form as DevicePoints, so lines and paths
        // can be compared in the log.
        points = " @ M " + Number(m.a * p1.x + m.c * p1.y + m.tx) + "," + Number(m.b * p1.x + m.d * p1.y + m.ty) + " L "
            + Number(m.a * p2.x + m.c * p2.y + m.tx) + "," + Number(m.b * p2.x + m.d * p2.y + m.ty);
    }
    Log("drawLine" + Numbers({ p1.x, p1.y, p2.x, p2.y }) + " | stroke" + points);
}

void QuvRecordingCanvas::fillRect(const QuvRect& rect)
{
    // Rects and ellipses do not go through Paints, so a gradient or pattern in force does not show
    // in their lines.
    Log("fillRect" + RectText(rect) + " | fill");
}

void QuvRecordingCanvas::drawRect(const QuvRect& rect, int32_t mode)
{
    Log("drawRect" + RectText(rect) + " " + std::to_string(mode) + " | fill");
}

void QuvRecordingCanvas::strokeRect(const QuvRect& rect)
{
    Log("strokeRect" + RectText(rect) + " | stroke");
}

void QuvRecordingCanvas::fillEllipse(const QuvRect& rect)
{
    Log("fillEllipse" + RectText(rect) + " | fill");
}

void QuvRecordingCanvas::drawEllipse(const QuvRect& rect, int32_t mode)
{
    Log("drawEllipse" + RectText(rect) + " " + std::to_string(mode) + " | fill");
}

void QuvRecordingCanvas::strokeEllipse(const QuvRect& rect)
{
    Log("strokeEllipse" + RectText(rect) + " | stroke");
}

void QuvRecordingCanvas::drawRoundRect(const QuvRect& rect, float rx, float ry, int32_t mode)
{
    // The word nothing records that the call has no visible result, as with the empty default in
    // QuvCanvas; the line shows that a renderer made it.
    Log("drawRoundRect" + RectText(rect) + Numbers({ rx, ry }) + " " + std::to_string(mode) + " | nothing");
}

void QuvRecordingCanvas::fillRoundRect(const QuvRect& rect, float rx, float ry)
{
    Log("fillRoundRect" + RectText(rect) + Numbers({ rx, ry }) + " | nothing");
}

void QuvRecordingCanvas::strokeRoundRect(const QuvRect& rect, float rx, float ry)
{
    Log("strokeRoundRect" + RectText(rect) + Numbers({ rx, ry }) + " | nothing");
}

void QuvRecordingCanvas::drawImage(const QuvRect& rect, const QuvImage* image)
{
    // The cast comes before the naming, so an image of another class is logged as none and paints
    // nothing.
    const RecordingImage* own = dynamic_cast<const RecordingImage*>(image);
    Log("drawImage" + RectText(rect) + " " + Name(own) + (own ? "" : " | nothing"));
    // The first few are kept for their pixels; a long recording keeps no more.
    if (own && m_drawnImages.size() < 64)
        m_drawnImages.push_back(RefPtr<const QuvImage>(own));
}

// The index counts usable images in the order they were drawn; past the last one kept the answer
// is null. The data is the whole object given to makeImage, from its first byte, and stays owned
// by the image.
const Data* QuvRecordingCanvas::GetDrawnImageBytes(size_t index) const
{
    if (index >= m_drawnImages.size())
        return nullptr;
    return static_cast<const RecordingImage*>(m_drawnImages[index].get())->m_data.get();
}

// Gives every UTF-16 unit the same width, so a surrogate pair counts twice. Lines fill greedily
// and words are never split; the answer is the widest line and the line count times the line
// height. A missing or foreign font measures as 12 points.
QuvSize QuvRecordingCanvas::Measure(const String* text, const QuvFont* font, double maxWidth, double maxHeight) const
{
    const RecordingFont* own = dynamic_cast<const RecordingFont*>(font);
    const double size = own ? own->m_size : 12;
    const double unit = kUnitWidth * size;
    const double lineHeight = kLineHeight * size;
    const std::u16string_view chars = text ? text->View() : std::u16string_view();
    if (chars.empty())
        return { 0, 0 };
    // Zero and negative widths give an empty size. NaN is let through and, not being finite, then
    // means no wrapping, like infinity.
    if (!(maxWidth > 0) && !std::isnan(maxWidth))
        return { 0, 0 };
    const bool wrap = std::isfinite(maxWidth);
    // Words are runs between spaces; a line takes words while they fit.
    double widest = 0;
    size_t lines = 0;
    size_t index = 0;
    while (index < chars.size()) {
        size_t lineUnits = 0;
        size_t end = index;
        while (end < chars.size() && chars[end] != u'\n') {
            size_t wordEnd = end;
            while (wordEnd < chars.size() && chars[wordEnd] != u' ' && chars[wordEnd] != u'\n')
                ++wordEnd;
            // The units from the start of the line to the end of this word, spaces between
            // included. At 5 a unit and a limit of 30, "ab cd ef" takes "ab cd" at 25, then breaks
            // because 8 units need 40.
            const size_t withWord = (end - index) + (wordEnd - end);
            // The first word of a line is taken however wide it is; otherwise the line would stay
            // empty and the outer loop would never advance.
            if (wrap && lineUnits > 0 && double(withWord) * unit > maxWidth)
                break;
            lineUnits = withWord;
            end = wordEnd;
            // Spaces after a word are passed over and count towards the width only if another word
            // joins the line.
            while (end < chars.size() && chars[end] == u' ')
                ++end;
        }
        widest = std::max(widest, double(lineUnits) * unit);
        ++lines;
        index = end;
        // The newline is consumed with its line, so "a\n" measures one line and "a\n\nb" three.
        if (index < chars.size() && chars[index] == u'\n')
            ++index;
        if (std::isfinite(maxHeight) && double(lines + 1) * lineHeight > maxHeight)
            break;
    }
    return { widest, double(lines) * lineHeight };
}

void QuvRecordingCanvas::drawTextAtPoint(const String* text, const QuvPoint& point, const QuvFont* font)
{
    Log("drawTextAtPoint " + Quoted(text) + Numbers({ point.x, point.y }) + " " + Name(font) + " | fill");
}

void QuvRecordingCanvas::drawTextInRect(const String* text, const QuvRect& rect, const QuvFont* font)
{
    Log("drawTextInRect " + Quoted(text) + RectText(rect) + " " + Name(font) + " left | fill");
}

void QuvRecordingCanvas::drawTextInRect(
    const String* text, const QuvRect& rect, const QuvFont* font, int32_t lineBreak, int32_t align)
{
    // The raw value is logged beside the word, so an unknown alignment can be told from a real
    // left.
    const char* alignment = align == kAlignCenter ? "centre" : align == kAlignRight ? "right" : "left";
    Log("drawTextInRect " + Quoted(text) + RectText(rect) + " " + Name(font) + " " + std::to_string(lineBreak) + " "
        + std::to_string(align) + " " + alignment + " | fill");
}

QuvSize QuvRecordingCanvas::textSizeWithFont(const String* text, const QuvFont* font)
{
    // With no limits only newlines break the text, so one line's width is its full length.
    const QuvSize size = Measure(text, font, INFINITY, INFINITY);
    Log("textSizeWithFont " + Quoted(text) + " " + Name(font) + " ->" + Numbers({ size.width, size.height }));
    return size;
}

QuvSize QuvRecordingCanvas::textSizeWithFont(
    const String* text, const QuvFont* font, const QuvSize& maxSize, int32_t lineBreak)
{
    // The line break mode is logged but plays no part in the measuring.
    const QuvSize size = Measure(text, font, maxSize.width, maxSize.height);
    Log("textSizeWithFont " + Quoted(text) + " " + Name(font) + Numbers({ maxSize.width, maxSize.height }) + " "
        + std::to_string(lineBreak) + " ->" + Numbers({ size.width, size.height }));
    return size;
}

Ref<QuvTransform> QuvRecordingCanvas::makeTransform()
{
    Log("makeTransform -> 1 0 0 1 0 0");
    return QuvCanvas::makeTransform();
}

Ref<QuvTransform> QuvRecordingCanvas::makeTransform(float a, float b, float c, float d, float tx, float ty)
{
    // The value is made by the base class and the override only adds the line. Transforms get no
    // serial, so the log identifies them by their numbers.
    Log("makeTransform" + Numbers({ a, b, c, d, tx, ty }));
    return QuvCanvas::makeTransform(a, b, c, d, tx, ty);
}

Ref<QuvTransform> QuvRecordingCanvas::makeTranslateTransform(float tx, float ty)
{
    Log("makeTranslateTransform" + Numbers({ tx, ty }));
    return QuvCanvas::makeTranslateTransform(tx, ty);
}

Ref<QuvTransform> QuvRecordingCanvas::makeScaleTransform(float sx, float sy)
{
    Log("makeScaleTransform" + Numbers({ sx, sy }));
    return QuvCanvas::makeScaleTransform(sx, sy);
}

Ref<QuvTransform> QuvRecordingCanvas::makeRotateTransform(float radians)
{
    Log("makeRotateTransform" + Numbers({ radians }));
    return QuvCanvas::makeRotateTransform(radians);
}

RefPtr<QuvTransform> QuvRecordingCanvas::makeConcatTransform(const QuvTransform*)
{
    // Answers none like the base class, and logs the call so that a renderer relying on it can be
    // spotted.
    Log("makeConcatTransform -> none");
    return nullptr;
}

RefPtr<QuvTransform> QuvRecordingCanvas::makeSameTransform(const QuvTransform*)
{
    Log("makeSameTransform -> none");
    return nullptr;
}

Ref<QuvColor> QuvRecordingCanvas::makeColorF(float r, float g, float b, float a)
{
    // Components are kept as passed, without clamping.
    auto color = adoptRef(new RecordingColor(m_log->NextSerial(), { r, g, b, a }));
    Log("makeColorF" + Numbers({ r, g, b, a }) + " -> " + Name(color.get()));
    return color;
}

Ref<QuvColor> QuvRecordingCanvas::makeColorB(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // The division is done in single precision and then widened, as in makeColorR, so bytes 255,
    // 0, 0, 255 and the value 0xFF0000FF give equal components.
    auto color = adoptRef(new RecordingColor(
        m_log->NextSerial(), { float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f }));
    Log("makeColorB" + Numbers({ double(r), double(g), double(b), double(a) }) + " -> " + Name(color.get()));
    return color;
}

Ref<QuvColor> QuvRecordingCanvas::makeColorR(uint32_t value)
{
    // Each byte over 255 in single precision, as the app converts it.
    auto color = adoptRef(new RecordingColor(m_log->NextSerial(),
        { float((value >> 24) & 0xFF) / 255.0f, float((value >> 16) & 0xFF) / 255.0f,
            float((value >> 8) & 0xFF) / 255.0f, float(value & 0xFF) / 255.0f }));
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", unsigned(value));
    Log(std::string("makeColorR ") + hex + " -> " + Name(color.get()));
    return color;
}

Ref<QuvColor> QuvRecordingCanvas::makeColorW(float grey, float alpha)
{
    // Only two components here, so a reader of getComponents must look at the length before taking
    // the last one as alpha.
    auto color = adoptRef(new RecordingColor(m_log->NextSerial(), { grey, alpha }));
    Log("makeColorW" + Numbers({ grey, alpha }) + " -> " + Name(color.get()));
    return color;
}

RefPtr<QuvGradient> QuvRecordingCanvas::makeGradient(
    const std::vector<RefPtr<QuvColor>>& colors, const std::vector<float>& locations)
{
    std::string line = "makeGradient";
    bool usable = !colors.empty() && (locations.empty() || locations.size() == colors.size());
    for (const RefPtr<QuvColor>& color : colors) {
        line += " " + Name(color.get());
        // The loop goes on after an unusable colour, so the log line still names all of them. A
        // null entry also fails the cast.
        if (!dynamic_cast<const RecordingColor*>(color.get()))
            usable = false;
    }
    line += " at";
    for (float location : locations)
        line += " " + Number(location);
    if (!usable) {
        Log(line + " -> none");
        return nullptr;
    }
    // The serial is taken only once the gradient is accepted, so a refused one leaves no gap in
    // the numbering.
    auto gradient = adoptRef(new RecordingGradient(m_log->NextSerial()));
    Log(line + " -> " + Name(gradient.get()));
    return gradient;
}

Ref<QuvPath> QuvRecordingCanvas::makePath()
{
    // The path gets the canvas's own log, which is what keeps its lines in sequence with the
    // canvas's calls.
    auto path = adoptRef(new RecordingPath(m_log, m_log->NextSerial()));
    Log("makePath -> " + path->Name());
    return path;
}

RefPtr<QuvPath> QuvRecordingCanvas::makeStrokedPath(const QuvPath* path)
{
    Log("makeStrokedPath " + Name(path) + " -> none");
    return nullptr;
}

RefPtr<QuvPath> QuvRecordingCanvas::makeDashedPath(const QuvPath* path)
{
    Log("makeDashedPath " + Name(path) + " -> none");
    return nullptr;
}

RefPtr<QuvPath> QuvRecordingCanvas::makeTransformedPath(const QuvPath* path)
{
    Log("makeTransformedPath " + Name(path) + " -> none");
    return nullptr;
}

RefPtr<QuvPath> QuvRecordingCanvas::makeSamePath(const QuvPath* path)
{
    Log("makeSamePath " + Name(path) + " -> none");
    return nullptr;
}

RefPtr<QuvImage> QuvRecordingCanvas::makeImage(int32_t width, int32_t height, int32_t bitsPerComponent,
    int32_t bitsPerPixel, int32_t bytesPerRow, uint32_t bitmapInfo, Data* data, size_t offset, size_t length)
{
    std::string line = "makeImage " + std::to_string(width) + " " + std::to_string(height) + " "
        + std::to_string(bitsPerComponent) + " " + std::to_string(bitsPerPixel) + " " + std::to_string(bytesPerRow)
        + " " + std::to_string(bitmapInfo) + " " + std::to_string(offset) + " " + std::to_string(length);
    if (!CheckImageLayout(width, height, bitsPerComponent, bitsPerPixel, bytesPerRow, data, offset, length)) {
        Log(line + " -> none");
        return nullptr;
    }
    // Dereferencing data relies on CheckImageLayout having refused a null one. The offset and
    // length stand in the log line only.
    auto image = adoptRef(new RecordingImage(m_log->NextSerial(), width, height, Ref<Data>(*data)));
    Log(line + " -> " + Name(image.get()));
    return image;
}

RefPtr<QuvFont> QuvRecordingCanvas::makeFont(const String* familyName, float size, int32_t traits)
{
    const double usable = UsableFontSize(size);
    // The name is copied from the caller's string; a missing family gives an empty name, and a
    // font is made in either case.
    auto font
        = adoptRef(new RecordingFont(m_log->NextSerial(), familyName ? familyName->Copy() : String::Create(), usable));
    // The requested size stands before the arrow and the usable one after it: a size of -1 logs -1
    // and then 12. Only the italic and bold bits of the traits are shown.
    Log("makeFont " + Quoted(familyName) + Numbers({ size }) + " " + std::to_string(traits & 3) + " -> "
        + Name(font.get()) + Numbers({ usable }));
    return font;
}

QuvPoint QuvRecordingCanvas::translatePoint(const QuvPoint& point, const QuvTransform*)
{
    // The answer is zero whatever the transform, as in the base class, and the transform is not
    // logged.
    Log("translatePoint" + Numbers({ point.x, point.y }) + " -> 0 0");
    return {};
}

QuvRect QuvRecordingCanvas::translateRect(const QuvRect& rect, const QuvTransform*)
{
    Log("translateRect" + RectText(rect) + " -> 0 0 0 0");
    return {};
}

} // namespace kelmo
