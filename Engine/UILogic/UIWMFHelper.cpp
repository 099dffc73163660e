/*
 * Plays a metafile's records in order onto a QuvCanvas, with the file's window scaled to the image
 * size. drawWMFObject sizes the object table, seeds the state and hands the records one by one to
 * Playback::Play, which either changes that state or draws with it. Window records go through Map,
 * which rebuilds the canvas transform from the one found at the start. Create records fill slots
 * in SelectObjArray, and later select and delete records name those slots by index, so records
 * must be neither reordered nor dropped. Raster records are decoded to 32-bit pixels, with the
 * raster operation reduced to a change of colour or alpha.
 */
#include "Engine/UILogic/UIWMFHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/CodePage.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelmo {

// Takes the lowest free slot, which is how the format numbers its objects: with slots 0 to 2
// filled and slot 1 deleted, the next object becomes number 1. When the table is full the record
// is dropped and the existing objects keep their numbers.
void SelectObjArray::AddSelectObj(WMFRecordBase* record)
{
    for (RefPtr<WMFRecordBase>& slot : m_pSelObjArray) {
        if (!slot) {
            slot = record;
            return;
        }
    }
}

// Null stands both for an index past the table and for an empty slot; META_SELECTOBJECT relies on
// that, since its casts then match nothing and the state stays as it was.
WMFRecordBase* SelectObjArray::GetSelectObj(uint32_t index) const
{
    return index < m_pSelObjArray.size() ? m_pSelObjArray[index].get() : nullptr;
}

// Empties the slot without moving the others, so their indexes hold and AddSelectObj can use this
// one again.
void SelectObjArray::DeleteSelectObj(uint32_t index)
{
    if (index < m_pSelObjArray.size())
        m_pSelObjArray[index] = nullptr;
}

// The count mirrors the states pushed on the canvas here, so that RestoreDC can stop before
// popping one that belongs to the caller. Methods that save for their own use restore before they
// return and stay out of the count.
void DCSelector::SaveDC()
{
    m_pCanvas.saveState();
    ++m_dcCount;
}

void DCSelector::RestoreDC(int32_t n)
{
    int32_t restore = 0;
    // A negative n counts back from the newest state and is held to the number saved: with 3
    // saved, -1 pops one, and -5 pops 3 rather than 5.
    if (n < 0)
        restore = std::min(-n, m_dcCount);
    else if (m_dcCount > n)
        restore = m_dcCount - n;
    for (int32_t i = 0; i < restore; ++i)
        m_pCanvas.restoreState();
    m_dcCount -= restore;
}

// Angle of (x, y) in radians, from -pi to pi with the sign of y. It is found in the first quadrant
// from the absolute values and then mirrored: (-1, 1) gives atan(1) = 0.785, then pi - 0.785 =
// 2.356, and (-1, -1) gives -2.356.
float UIWMFHelper::ComputeAngle(float x, float y)
{
    // A zero x would divide by zero below. The point (0, 0) also ends here and gives -pi/2.
    if (x == 0)
        return y > 0 ? 1.5707964f : -1.5707964f;
    double a = std::atan(double(std::fabs(y) / std::fabs(x)));
    if (x < 0)
        a = 3.14159265358979 - a;
    if (y < 0)
        a = -a;
    return float(a);
}

float UIWMFHelper::ComputeHypotenuse(float x, float y)
{
    // The squares are taken in double, where those of large floats still fit.
    return float(std::sqrt(double(x) * x + double(y) * y));
}

// Returns 0 for the symbol set alone, which DecodeText reads as "use the symbol encoding". A set
// not listed, 0 among them, falls back to 1252, so a caller gets a usable page for whatever byte
// the file holds.
uint16_t UIWMFHelper::CodePageForCharSet(uint8_t charSet)
{
    switch (charSet) {
    case 2:
        return 0;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 1252;
    }
}

Ref<String> UIWMFHelper::DecodeText(const uint8_t* bytes, uint32_t count, uint8_t charSet)
{
    const uint16_t codePage = CodePageForCharSet(charSet);
    // The platform's converter is asked first; when it gives no string, the project's own code
    // page tables decode the same bytes, so the result is never null.
    RefPtr<String> text = MobileHelper::newStringWithBytes(
        bytes, 0, count, codePage ? WindowsCodePageEncoding(codePage) : StringEncoding::Symbol);
    if (text)
        return text.releaseNonNull();
    return String::Create(CodePage::Decode(codePage, std::span<const uint8_t>(bytes, count)));
}

namespace {

// Symbol's codes name real characters by its published table; any other
// face in the symbol set (Wingdings and its kin) means its own glyphs, so
// its codes stay in the private-use row, where the text layer's symbol map
// draws them as it draws slide text in that face.
bool KeepsPrivateUseCodes(uint8_t charSet, std::u16string_view face)
{
    // Without a face name there is no telling whose glyphs are meant, so the text takes the
    // ordinary symbol decoding.
    if (charSet != 2 || face.empty())
        return false;
    // Only ASCII capitals are folded, which is enough for the two names compared: "Symbol" and
    // "SymbolMT" both return false and are decoded to real characters.
    std::u16string lower(face);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return lower != u"symbol" && lower != u"symbolmt";
}

// Gives one UTF-16 unit for each byte, in the row U+F000 to U+F0FF: byte 0x41 becomes U+F041.
Ref<String> PrivateUseText(const uint8_t* bytes, size_t count)
{
    std::u16string units(count, u'\0');
    for (size_t i = 0; i < count; ++i)
        units[i] = char16_t(0xF000 | bytes[i]);
    return String::Create(std::move(units));
}

// Colour of a null pen or null brush. Shapes keep going through the same fill-and-stroke call, and
// the part drawn in this colour does not show.
constexpr uint32_t kTransparent = 0xFFFFFF00;
// The most pixels one bitmap record may draw: 16 M (64 MiB of pixels).
constexpr uint64_t kMaxBitmapPixels = uint64_t(1) << 24;

// The device state of one playback, changed by records as they come. What is not held by the
// canvas itself, such as the window, the text colour and the current position, lives here.
struct Playback {
    QuvCanvas& canvas;
    // The caller's transform on entry. Map returns to it before each new mapping, so it has to be
    // taken before the canvas is changed.
    Ref<QuvTransform> base;
    SelectObjArray objects;
    DCSelector dc;
    int32_t fillMode = QuvCanvas::kEOFillStroke;
    // Image size in pixels. drawWMFObject sets it, together with the extents below, before the
    // first record is played.
    int32_t W = 0, H = 0;
    // Window extent and origin in logical units. Map divides by the extents, so they must not be 0
    // once records are played; the window records that would make them 0 are passed over.
    double extX = 0, extY = 0, orgX = 0, orgY = 0;
    float scaleX = 1, scaleY = 1;
    uint16_t textAlign = 0;
    double curX = 0, curY = 0;
    RefPtr<QuvColor> textColor;
    // Borrowed from the selected font record, not copied. It is null until a font is selected, and
    // TextExt draws nothing until then.
    const Quv_Font* font = nullptr;
    // In logical units, as the pen record gives it; ApplyPenWidth works out what the canvas gets.
    double penWidth = 0;
    // The width last sent to the canvas. -1 means unknown and forces the next ApplyPenWidth to
    // send one, since no real width is negative.
    double appliedWidth = -1;

    Playback(QuvCanvas& c, uint32_t objectCount) : canvas(c), base(c.getCTM()), objects(objectCount), dc(c) { }

    // Builds the mapping anew each time instead of adding to the last one, so repeated window
    // records do not pile up. It must be called after a change to the origin, the extents or the
    // scale.
    void Map()
    {
        // Reset to the base transform, then the window onto the image.
        canvas.concatCTM(canvas.getCTM()->invert().get());
        canvas.concatCTM(base.get());
        // For an image 200 wide, a window extent of 1000 and an origin of 100, e is 0.2 and the
        // shift is -20, so logical x = 600 lands on 600 * 0.2 - 20 = 100. A negative extent gives
        // a negative factor and mirrors that axis.
        const float e = float(W * scaleX / extX);
        const float f = float(H * scaleY / extY);
        canvas.concatCTM(canvas.makeTranslateTransform(float(-orgX * e), float(-orgY * f)).get());
        canvas.concatCTM(canvas.makeScaleTransform(e, f).get());
    }

    static QuvRect Box(double left, double top, double right, double bottom)
    {
        return { left, top, right - left, bottom - top };
    }

    // Lines are at least one pixel wide, as the format's devices draw them:
    // a pen of width 0, or one the window shrinks below a pixel.
    void ApplyPenWidth()
    {
        const QuvMatrix m = canvas.getCTM()->ctm();
        // The square root of the determinant is the mean scale of both axes: factors 0.1 and 0.4
        // give 0.2. A pen 3 wide would then cover 0.6 of a pixel, so it is widened to 1 / 0.2 = 5
        // units.
        const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        double width = penWidth;
        if (std::isfinite(scale) && scale > 0 && width * scale < 1)
            width = 1 / scale;
        // Skips the canvas call when nothing has changed, as this runs before each shape. A width
        // that is not finite is never sent.
        if (std::isfinite(width) && width != appliedWidth) {
            canvas.setLineWidth(float(width));
            appliedWidth = width;
        }
    }

    // Only the x part of the pen's width counts, and its sign is dropped. The width is kept in
    // penWidth because it has to be worked out again whenever the mapping changes.
    void Pen(const kelmo::Pen& pen)
    {
        penWidth = std::abs(int32_t(pen.Width.x));
        appliedWidth = -1;
        ApplyPenWidth();
        // Style 5 is the null pen: shapes are still filled, but their outline is not seen.
        if (pen.PenStyle_ == 5)
            canvas.setStrokeColorR(kTransparent);
        else
            canvas.setStrokeColorB(pen.ColorRef_.Red, pen.ColorRef_.Green, pen.ColorRef_.Blue, 255);
    }

    // Style 1 is the null brush and 0 the solid one. Any other style is reported and leaves the
    // canvas's fill as it was.
    void Brush(const LogBrush& brush)
    {
        if (brush.BrushStyle == 1)
            canvas.setFillColorR(kTransparent);
        else if (brush.BrushStyle == 0)
            canvas.setFillColorB(brush.ColorRef_.Red, brush.ColorRef_.Green, brush.ColorRef_.Blue, 255);
        else
            MobileHelper::ReportError(String::Create(u"MEMBER(pLogBrushEx_, BrushStyle) not handled.").get());
    }

    // Appends one open run of points; closing it is up to the caller. A count of 0 leaves the path
    // untouched, so the pointer is not read then.
    void Points(QuvPath& path, const PointS* points, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            if (i == 0)
                path.moveTo(points[i].x, points[i].y);
            else
                path.lineTo(points[i].x, points[i].y);
        }
    }

    // Draws the slice of an ellipse as a slice of a circle: the y axis is scaled by k = height /
    // width, and y values are divided by k to match. For a box 100 wide and 50 high at (0, 0), k
    // is 0.5 and cy is 50, which the canvas scales back to the true centre at 25.
    void Pie(const META_PIERecord& r)
    {
        const double L = r.LeftRect, T = r.TopRect, R = r.RightRect, B = r.BottomRect;
        // A box without width or height would make k infinite or 0.
        if (R == L || B == T)
            return;
        canvas.saveState();
        const float k = float((B - T) / (R - L));
        canvas.scaleCTM(1, k);
        const double cx = (L + R) / 2, cy = (T + B) / (2 * k);
        const float u1x = float(r.XRadial1 - cx), u1y = float(r.YRadial1 / k - cy);
        const float u2x = float(r.XRadial2 - cx), u2y = float(r.YRadial2 / k - cy);
        const float a0 = UIWMFHelper::ComputeAngle(u1x, u1y);
        const float a1 = UIWMFHelper::ComputeAngle(u2x, u2y);
        const float radius = (UIWMFHelper::ComputeHypotenuse(u1x, u1y) + UIWMFHelper::ComputeHypotenuse(u2x, u2y)) / 2;
        const float twoPi = 6.2831855f;
        // Brings the sweep into the range from -2 pi to 0, so the arc runs from the first radial
        // to the second in one fixed direction. From 0 to pi/2 the difference 1.571 becomes
        // -4.712, three quarters of a turn; from pi/2 to 0 it stays -1.571.
        float s = (a1 < 0 ? a1 + twoPi : a1) - a0;
        if (s > twoPi)
            s -= twoPi;
        if (s > 0)
            s -= twoPi;
        Ref<QuvPath> path = canvas.makePath();
        path->arcTo(float(cx), float(cy), radius, a0, s);
        // The slice's two straight sides: from the arc's end to the centre, then back to the arc's
        // start.
        path->lineTo(float(cx), float(cy));
        path->lineTo(float(cx + radius * std::cos(a0)), float(cy + radius * std::sin(a0)));
        path->closeSubPath();
        canvas.drawPath(path.get(), fillMode);
        canvas.restoreState();
    }

    // Draws count bytes starting at first, with the selected font. The font must not be null,
    // which TextExt checks before it calls.
    void Text(const std::vector<uint8_t>& bytes, size_t first, size_t count, double x, double y)
    {
        // A face name is never in the symbol set: "Symbol" is spelt in 1252.
        Ref<String> face = UIWMFHelper::DecodeText(
            font->Facename.data(), font->GetFacenameLength(), font->CharSet == 2 ? 0 : font->CharSet);
        Ref<String> text = KeepsPrivateUseCodes(font->CharSet, face->View())
            ? PrivateUseText(bytes.data() + first, count)
            : UIWMFHelper::DecodeText(bytes.data() + first, uint32_t(count), font->CharSet);
        // The height may be negative in the file and only its size is used; 0 asks for a default,
        // taken here as 12.
        const float size = font->Height == 0 ? 12.0f : float(std::abs(int32_t(font->Height)));
        // Bit 1 is italic and bit 2 bold, which starts at weight 600: an italic font of weight 700
        // gives 3.
        const int32_t traits = (font->Italic ? 1 : 0) | (font->Weight_ >= 600 ? 2 : 0);
        RefPtr<QuvFont> made = canvas.makeFont(face.get(), size, traits);
        if (!made)
            return;
        // Text is painted with the fill colour, so this overwrites the brush. TextExt's saved
        // state brings the brush back afterwards.
        canvas.setFillColor(textColor.get());
        // With one of these alignment bits set, y is not the top of the text, so the ascender is
        // taken off to find where the text begins.
        if (textAlign & 0x18)
            y -= std::trunc(made->getAscender());
        canvas.drawTextAtPoint(text.get(), { x, y }, made.get());
    }

    // The x where spaced text ends (0 without spacing or font).
    int16_t TextExt(const std::vector<uint8_t>& bytes, double x, double y, const std::vector<int16_t>* spacing,
        const WMFRect* clip = nullptr)
    {
        if (!font)
            return 0;
        // Covers the clip, the rotation, the flip and the text colour, none of which may reach the
        // next record. The clip is set before the rotation because its rectangle is given in
        // unrotated coordinates.
        canvas.saveState();
        // Clipped text shows only inside its rectangle.
        if (clip)
            canvas.clipToRect(Box(clip->Left, clip->Top, clip->Right, clip->Bottom));
        // The orientation is in tenths of a degree: 900 becomes -pi/2.
        const float theta = float(font->Orientation) * float(-M_PI) / 1800.0f;
        Ref<QuvTransform> T = canvas.getCTM();
        canvas.rotateCTM(theta);
        // Turns the point back by theta, so that the rotated canvas puts it where the record
        // asked: at an orientation of 900, (100, 0) becomes (0, 100), which the canvas rotates
        // onto (100, 0) again.
        const double xr = std::trunc(x * std::cos(theta) + y * std::sin(theta));
        const double yr = std::trunc(y * std::cos(theta) - x * std::sin(theta));
        // A mapping that turns y upwards would draw the glyphs upside down.
        if (T->isInverted()) {
            // Mirrors about the line y = yr only: moving there, flipping and moving back leaves
            // the text's starting point in place.
            canvas.translateCTM(float(xr), float(yr));
            canvas.scaleCTM(1, -1);
            canvas.translateCTM(float(-xr), float(-yr));
        }
        int16_t answer = 0;
        // Without spacing the string is drawn in one call and the answer stays 0.
        if (!spacing || spacing->empty()) {
            Text(bytes, 0, bytes.size(), xr, yr);
        } else {
            int16_t X = int16_t(xr);
            // Double-byte code pages keep a character's two bytes together.
            const bool multiByte = UIWMFHelper::CodePageForCharSet(font->CharSet) >= 874
                && UIWMFHelper::CodePageForCharSet(font->CharSet) <= 950;
            for (size_t i = 0; i < bytes.size(); ++i) {
                size_t n = 1;
                // 874 lies inside the range tested above but holds single-byte characters, so it
                // is left out here. A lead byte that ends the string is drawn alone rather than
                // read past the end.
                if (multiByte && bytes[i] >= 0x81 && i + 1 < bytes.size()
                    && UIWMFHelper::CodePageForCharSet(font->CharSet) != 874)
                    n = 2;
                Text(bytes, i, n, X, yr);
                // A two-byte character advances by both of its entries, as spacing is stored per
                // byte. Where the list is shorter than the text, the missing entries add nothing.
                for (size_t k = 0; k < n && i + k < spacing->size(); ++k)
                    X = int16_t(X + (*spacing)[i + k]);
                i += n - 1;
            }
            answer = X;
        }
        canvas.restoreState();
        return answer;
    }

    // What a raster operation makes of its source, over a page that is
    // only ever drawn on: the destination's pixels are never read back.
    enum class Source { Skip, Copy, Invert, ClearWhite, ClearBlack, InvertClearBlack };

    // Bits 16 to 23 of a raster operation tell which of the 256 combinations of source, brush and
    // page it is: SRCCOPY, 0x00CC0020, gives 0xCC. An operation not listed is skipped, and its
    // bitmap is not decoded.
    static Source SourceFor(uint32_t operation)
    {
        switch ((operation >> 16) & 0xFF) {
        case 0xCC: // SRCCOPY
        case 0xC0: // MERGECOPY: the source under the brush
        case 0x44: // SRCERASE
            return Source::Copy;
        case 0x33: // NOTSRCCOPY
            return Source::Invert;
        case 0x88: // SRCAND: white leaves the page as it is
            return Source::ClearWhite;
        case 0xEE: // SRCPAINT, SRCINVERT: black leaves the page as it is
        case 0x66:
            return Source::ClearBlack;
        case 0xBB: // MERGEPAINT: the inverted source ORed on
            return Source::InvertClearBlack;
        default:
            return Source::Skip;
        }
    }

    // A source rectangle in bitmap pixels. It is 64 bits wide so that x + w cannot overflow when
    // it is compared with the bitmap's size; the empty default makes Within choose the whole
    // bitmap.
    struct Cut {
        int64_t x, y, w, h;
    };

    // A bit-block record without a bitmap paints its rectangle by the
    // operation: the brush, black or white; the others would read the page.
    void FillBlt(uint32_t operation, double x, double y, double w, double h)
    {
        const uint32_t index = (operation >> 16) & 0xFF;
        // 0xF0 paints with the fill already on the canvas, which is why no colour is set for it
        // below.
        if (index != 0xF0 && index != 0x00 && index != 0xFF)
            return;
        if (!std::isfinite(w) || !std::isfinite(h) || w == 0 || h == 0)
            return;
        canvas.saveState();
        if (index == 0x00)
            canvas.setFillColorB(0, 0, 0, 255);
        else if (index == 0xFF)
            canvas.setFillColorB(255, 255, 255, 255);
        Ref<QuvPath> path = canvas.makePath();
        // Negative sizes reach left or up from the point: x = 50 with w = -20 becomes a rectangle
        // from 30 with width 20.
        path->addRect({ w < 0 ? x + w : x, h < 0 ? y + h : y, std::fabs(w), std::fabs(h) }, false);
        canvas.drawPath(path.get(), QuvCanvas::kFill);
        canvas.restoreState();
    }

    void Bitmap(bool without, uint32_t operation, int16_t destH, int16_t destW, int16_t xDest, int16_t yDest,
        const DeviceIndependentBitmap& dib, Cut cut = {})
    {
        // Has to come before the raster operation is looked up: the operations FillBlt paints are
        // ones SourceFor would skip.
        if (without) {
            FillBlt(operation, xDest, yDest, destW, destH);
            return;
        }
        const Source source = SourceFor(operation);
        if (source == Source::Skip)
            return;
        RefPtr<QuvImage> image = Image(dib, source, cut);
        if (image)
            canvas.drawImage({ double(xDest), double(yDest), double(destW), double(destH) }, image.get());
    }

    // A device-dependent bitmap: rows from its top, each a whole number of
    // words; one plane of 1, 8, 24 or 32 bits (8 bits read as grey).
    void Bitmap(
        uint32_t operation, int16_t destH, int16_t destW, int16_t xDest, int16_t yDest, const Bitmap16& bmp, Cut cut)
    {
        const Source source = SourceFor(operation);
        const int64_t width = std::abs(int64_t(bmp.Width)), height = std::abs(int64_t(bmp.Height));
        const uint8_t bits = bmp.BitsPixel;
        // The size is checked before the pixel buffer is allocated, so the header alone cannot ask
        // for more than the cap.
        if (source == Source::Skip || bmp.Planes != 1 || (bits != 1 && bits != 8 && bits != 24 && bits != 32)
            || width == 0 || height == 0 || width > QuvCanvas::kMaxImageSide || height > QuvCanvas::kMaxImageSide
            || uint64_t(width * height) > kMaxBitmapPixels)
            return;
        // Rounds up to whole 16-bit words: a 1-bit row of 17 pixels takes (17 + 15) / 16 * 2 = 4
        // bytes, and an 8-bit row of 5 pixels takes 6.
        const uint64_t row = (uint64_t(bits) * uint64_t(width) + 15) / 16 * 2;
        cut = Within(cut, width, height);
        std::vector<uint8_t> pixels(size_t(cut.w * cut.h * 4));
        for (int64_t y = 0; y < cut.h; ++y) {
            // Output rows go bottom first.
            const uint64_t start = uint64_t(cut.y + cut.h - 1 - y) * row;
            for (int64_t x = 0; x < cut.w; ++x) {
                const uint64_t px = uint64_t(cut.x + x);
                // White stays where the stored bits run out. Put still applies the operation to
                // it, so such pixels turn transparent under ClearWhite and black under Invert.
                uint8_t r = 255, g = 255, b = 255;
                if (bits == 1) {
                    // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted down
                    // by 7 - 2 = 5.
                    const uint64_t at = start + px / 8;
                    if (at < bmp.Bits.size())
                        r = g = b = (bmp.Bits[size_t(at)] >> (7 - px % 8)) & 1 ? 255 : 0;
                } else if (bits == 8) {
                    const uint64_t at = start + px;
                    if (at < bmp.Bits.size())
                        r = g = b = bmp.Bits[size_t(at)];
                } else {
                    const uint64_t at = start + px * (bits / 8);
                    // Tests the last of the three bytes read, so a pixel cut off by the end of the
                    // data stays white. The fourth byte of a 32-bit pixel is not used.
                    if (at + 2 < bmp.Bits.size()) {
                        b = bmp.Bits[size_t(at)];
                        g = bmp.Bits[size_t(at + 1)];
                        r = bmp.Bits[size_t(at + 2)];
                    }
                }
                Put(pixels.data() + size_t((y * cut.w + x) * 4), source, r, g, b, 255);
            }
        }
        RefPtr<QuvImage> image = Make(std::move(pixels), cut.w, cut.h);
        if (image)
            canvas.drawImage({ double(xDest), double(yDest), double(destW), double(destH) }, image.get());
    }

    // The source rectangle when it lies inside the bitmap, else all of it.
    static Cut Within(Cut cut, int64_t width, int64_t height)
    {
        // All or nothing: in a bitmap 100 wide, x = 90 with w = 20 reaches 110 and selects the
        // whole bitmap, not the 10 columns that exist. The decoding loops rely on this and check
        // offsets only against the stored bytes.
        if (cut.w > 0 && cut.h > 0 && cut.x >= 0 && cut.y >= 0 && cut.x + cut.w <= width && cut.y + cut.h <= height)
            return cut;
        return { 0, 0, width, height };
    }

    // One pixel as the operation leaves it: alpha, red, green, blue.
    static void Put(uint8_t* out, Source source, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha)
    {
        // The inversion comes first because the test for black below is on the inverted colour:
        // under InvertClearBlack a white source pixel turns black and so becomes transparent.
        if (source == Source::Invert || source == Source::InvertClearBlack) {
            r = uint8_t(255 - r);
            g = uint8_t(255 - g);
            b = uint8_t(255 - b);
        }
        if ((source == Source::ClearWhite && r == 255 && g == 255 && b == 255)
            || ((source == Source::ClearBlack || source == Source::InvertClearBlack) && r == 0 && g == 0 && b == 0))
            alpha = 0;
        out[0] = alpha;
        out[1] = r;
        out[2] = g;
        out[3] = b;
    }

    // Expects exactly width * height pixels of four bytes, in the order Put writes them, without
    // padding between rows.
    RefPtr<QuvImage> Make(std::vector<uint8_t> pixels, int64_t width, int64_t height)
    {
        // Read before the move, which leaves the vector without its contents.
        const size_t length = pixels.size();
        Ref<Data> bytes = Data::Create(std::move(pixels));
        return canvas.makeImage(
            int32_t(width), int32_t(height), 8, 32, int32_t(width * 4), 0x4004, bytes.get(), 0, length);
    }

    // The bitmap's pixels (the source rectangle of it, counted from its
    // top) as an image, rows from its bottom; white past the stored bits,
    // black for indexes past the colour table; none for a form not drawn
    // (compressed, 16-bit, a size past the caps).
    RefPtr<QuvImage> Image(const DeviceIndependentBitmap& dib, Source source, Cut cut = {})
    {
        const BitmapInfoHeader& h = dib.DIBHeaderInfo;
        const uint16_t bits = h.BitCount;
        if (h.Compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
            return nullptr;
        // Widened before abs, as the most negative 32-bit value has no positive counterpart in 32
        // bits.
        const int64_t width = std::abs(int64_t(h.Width));
        const int64_t height = std::abs(int64_t(h.Height));
        if (width == 0 || height == 0 || width > QuvCanvas::kMaxImageSide || height > QuvCanvas::kMaxImageSide
            || uint64_t(width * height) > kMaxBitmapPixels)
            return nullptr;
        cut = Within(cut, width, height);
        const bool topDown = h.Height < 0;
        const uint64_t row = dib.GetRowLength();
        std::vector<uint8_t> pixels(size_t(cut.w * cut.h * 4));
        const std::vector<uint8_t>& data = dib.BitmapBuffer;
        for (int64_t y = 0; y < cut.h; ++y) {
            // Output rows go bottom first; stored rows are bottom first
            // unless the height is negative.
            const int64_t fromTop = cut.y + cut.h - 1 - y;
            // For a height of 10 drawn whole, the first output row has fromTop = 9: row 0 of a
            // bottom-up bitmap, row 9 of a top-down one.
            const int64_t stored = topDown ? fromTop : height - 1 - fromTop;
            const uint64_t start = uint64_t(stored) * row;
            for (int64_t x = 0; x < cut.w; ++x) {
                const uint64_t px = uint64_t(cut.x + x);
                uint8_t r = 255, g = 255, b = 255;
                if (bits >= 24) {
                    const uint64_t at = start + px * (bits / 8);
                    if (at + 2 < data.size()) {
                        b = data[size_t(at)];
                        g = data[size_t(at + 1)];
                        r = data[size_t(at + 2)];
                    }
                } else {
                    const uint64_t bit = px * bits;
                    const uint64_t at = start + bit / 8;
                    if (at < data.size()) {
                        // Picks the index out of its byte, highest bits first: with 4 bits, pixel
                        // 3 starts at bit 12, so it is in byte 1 with a shift of 8 - 4 - 4 = 0,
                        // the low half. With 8 bits the shift is 0 and the mask 255.
                        const uint32_t index = (data[size_t(at)] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                        if (index < dib.Colors.size()) {
                            r = dib.Colors[index].Red;
                            g = dib.Colors[index].Green;
                            b = dib.Colors[index].Blue;
                        } else {
                            r = g = b = 0;
                        }
                    }
                }
                Put(pixels.data() + size_t((y * cut.w + x) * 4), source, r, g, b, 255);
            }
        }
        return Make(std::move(pixels), cut.w, cut.h);
    }

    void Play(const WMFRecordBase& record);
};

// Runs one record against the current state. The static casts trust RecordFunction to match the
// record's real class, so a new case must cast to the class stored under that value.
void Playback::Play(const WMFRecordBase& record)
{
    switch (record.RecordFunction) {
    case META_POLYGON:
    case META_POLYLINE:
    case META_POLYPOLYGON:
    case META_RECTANGLE:
    case META_ELLIPSE:
    case META_ROUNDRECT:
    case META_PATBLT:
    case META_PIE:
    case META_LINETO:
        // The window may have changed since the pen was selected, and with it the width that makes
        // one pixel, so the width is worked out again just before shapes are drawn.
        ApplyPenWidth();
        break;
    default:
        break;
    }
    switch (record.RecordFunction) {
    case META_SETWINDOWORG: {
        const auto& r = static_cast<const META_SETWINDOWORGRecord&>(record);
        orgX = r.X;
        orgY = r.Y;
        Map();
        break;
    }
    case META_SETWINDOWEXT: {
        const auto& r = static_cast<const META_SETWINDOWEXTRecord&>(record);
        // Map divides by the extents, so a record with a zero in either is ignored as a whole and
        // the earlier window stays.
        if (r.X == 0 || r.Y == 0)
            break;
        extX = r.X;
        extY = r.Y;
        Map();
        break;
    }
    // Moving or scaling the window is what a reader of the picture sees:
    // shapes drawn between two offsets stay in place.
    case META_OFFSETWINDOWORG: {
        const auto& r = static_cast<const META_OFFSETWINDOWORGRecord&>(record);
        orgX += r.XOffset;
        orgY += r.YOffset;
        Map();
        break;
    }
    case META_SCALEWINDOWEXT: {
        const auto& r = static_cast<const META_SCALEWINDOWEXTRecord&>(record);
        if (r.xDenom == 0 || r.yDenom == 0 || r.xNum == 0 || r.yNum == 0)
            break;
        // Multiplied before dividing, in double, so that fractions survive: 1000 scaled by 1/2
        // gives 500, and the picture is drawn twice as large.
        extX = extX * r.xNum / r.xDenom;
        extY = extY * r.yNum / r.yDenom;
        Map();
        break;
    }
    case META_SCALEVIEWPORTEXT: {
        const auto& r = static_cast<const META_SCALEVIEWPORTEXTRecord&>(record);
        // A zero factor would make the mapping singular: passed over.
        if (r.xDenom == 0 || r.yDenom == 0 || r.xNum == 0 || r.yNum == 0)
            break;
        scaleX = float(r.xNum) / float(r.xDenom);
        scaleY = float(r.yNum) / float(r.yDenom);
        Map();
        break;
    }
    case META_SAVEDC:
        dc.SaveDC();
        break;
    case META_RESTOREDC:
        dc.RestoreDC(static_cast<const META_RESTOREDCRecord&>(record).nSavedDC);
        // The restored state brings its own line width back.
        appliedWidth = -1;
        break;
    case META_SETPOLYFILLMODE:
        fillMode = static_cast<const META_SETPOLYFILLMODERecord&>(record).PolyFillMode == 1 ? QuvCanvas::kEOFillStroke
                                                                                            : QuvCanvas::kFillStroke;
        break;
    case META_SETTEXTALIGN:
        textAlign = static_cast<const META_SETTEXTALIGNRecord&>(record).TextAlignmentMode;
        break;
    case META_SETTEXTCOLOR: {
        const ColorRef& c = static_cast<const META_SETTEXTCOLORRecord&>(record).ColorRef_;
        // Kept aside rather than set on the canvas, whose fill colour belongs to the brush until
        // text is drawn.
        textColor = canvas.makeColorB(c.Red, c.Green, c.Blue, 255);
        break;
    }
    case META_MOVETO: {
        const auto& r = static_cast<const META_MOVETORecord&>(record);
        curX = r.X;
        curY = r.Y;
        break;
    }
    case META_LINETO: {
        const auto& r = static_cast<const META_LINETORecord&>(record);
        canvas.drawLine({ curX, curY }, { double(r.X), double(r.Y) });
        curX = r.X;
        curY = r.Y;
        break;
    }
    case META_CREATEPALETTE:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPATTERNBRUSH:
    case META_CREATEPENINDIRECT:
    case META_CREATEFONTINDIRECT:
    case META_CREATEBRUSHINDIRECT:
    case META_CREATEREGION:
        // Palettes, regions and pattern brushes take a slot even where selecting them does nothing
        // here; without it, later objects would get the wrong numbers. With a palette created
        // first, the pen after it is number 1. The const_cast is for the table's counted
        // reference.
        objects.AddSelectObj(const_cast<WMFRecordBase*>(&record));
        break;
    case META_DELETEOBJECT:
        objects.DeleteSelectObj(static_cast<const META_DELETEOBJECTRecord&>(record).ObjectIndex);
        break;
    case META_SELECTOBJECT: {
        // What was created decides what is selected. An empty slot, a palette or a region matches
        // none of the casts and changes nothing.
        const WMFRecordBase* r = objects.GetSelectObj(static_cast<const META_SELECTOBJECTRecord&>(record).ObjectIndex);
        if (const auto* pen = dynamic_cast<const META_CREATEPENINDIRECTRecord*>(r))
            Pen(pen->Pen_);
        else if (const auto* brush = dynamic_cast<const META_CREATEBRUSHINDIRECTRecord*>(r))
            Brush(brush->LogBrush_);
        else if (const auto* created = dynamic_cast<const META_CREATEFONTINDIRECTRecord*>(r))
            font = &created->Font_;
        else if (const auto* pattern = dynamic_cast<const META_DIBCREATEPATTERNBRUSHRecord*>(r)) {
            // A bitmap brush tiles its picture; one the playback cannot
            // decode leaves the fill as it was.
            if (RefPtr<QuvImage> image = Image(pattern->Target, Source::Copy))
                canvas.setFillPattern(image.get());
        }
        break;
    }
    case META_POLYGON: {
        const auto& r = static_cast<const META_POLYGONRecord&>(record);
        Ref<QuvPath> path = canvas.makePath();
        Points(*path, r.aPoints.data(), r.aPoints.size());
        path->closeSubPath();
        canvas.drawPath(path.get(), fillMode);
        break;
    }
    case META_POLYLINE: {
        const auto& r = static_cast<const META_POLYLINERecord&>(record);
        Ref<QuvPath> path = canvas.makePath();
        Points(*path, r.aPoints.data(), r.aPoints.size());
        // Stroked only: a polyline is open and takes no fill.
        canvas.strokePath(path.get());
        break;
    }
    case META_POLYPOLYGON: {
        const PolyPolygon_& p = static_cast<const META_POLYPOLYGONRecord&>(record).PolyPolygon;
        // The polygons share one path, so that where they overlap the fill mode decides what
        // becomes a hole.
        Ref<QuvPath> path = canvas.makePath();
        size_t at = 0;
        for (uint16_t count : p.aPointsPerPolygon) {
            // Holds each count to the points left: counts of 3 and 4 over 5 points give runs of 3
            // and 2. It also keeps at from passing the end, so the subtraction cannot wrap.
            const size_t n = std::min<size_t>(count, p.aPoints.size() - at);
            Points(*path, p.aPoints.data() + at, n);
            if (n)
                path->closeSubPath();
            at += n;
        }
        canvas.drawPath(path.get(), fillMode);
        break;
    }
    case META_RECTANGLE: {
        const auto& r = static_cast<const META_RECTANGLERecord&>(record);
        Ref<QuvPath> path = canvas.makePath();
        path->addRect(Box(r.LeftRect, r.TopRect, r.RightRect, r.BottomRect), false);
        canvas.drawPath(path.get(), fillMode);
        break;
    }
    case META_ELLIPSE: {
        const auto& r = static_cast<const META_ELLIPSERecord&>(record);
        Ref<QuvPath> path = canvas.makePath();
        path->addEllipse(Box(r.LeftRect, r.TopRect, r.RightRect, r.BottomRect), false);
        canvas.drawPath(path.get(), fillMode);
        break;
    }
    case META_ROUNDRECT: {
        const auto& r = static_cast<const META_ROUNDRECTRecord&>(record);
        const double L = r.LeftRect, T = r.TopRect, R = r.RightRect, B = r.BottomRect;
        // Half the size of the corner ellipse. Each corner is a quadratic curve with the
        // rectangle's corner as its control point: at (0, 0), with Width 20 and Height 10, it runs
        // from (0, 5) to (10, 0).
        const double a = r.Width / 2.0, b = r.Height / 2.0;
        Ref<QuvPath> path = canvas.makePath();
        path->moveTo(float(L), float(T + b));
        path->quadTo(float(L), float(T), float(L + a), float(T));
        path->lineTo(float(R - a), float(T));
        path->quadTo(float(R), float(T), float(R), float(T + b));
        path->lineTo(float(R), float(B - b));
        path->quadTo(float(R), float(B), float(R - a), float(B));
        path->lineTo(float(L + a), float(B));
        path->quadTo(float(L), float(B), float(L), float(B - b));
        path->closeSubPath();
        canvas.drawPath(path.get(), fillMode);
        break;
    }
    case META_PATBLT: {
        const auto& r = static_cast<const META_PATBLTRecord&>(record);
        FillBlt(r.RasterOperation, r.XLeft, r.YLeft, r.Width, r.Height);
        break;
    }
    case META_PIE:
        Pie(static_cast<const META_PIERecord&>(record));
        break;
    case META_TEXTOUT: {
        const auto& r = static_cast<const META_TEXTOutRecord&>(record);
        // The lowest alignment bit makes text start at the current position instead of the
        // record's own point.
        const bool update = textAlign & 1;
        TextExt(r.String_, update ? curX : r.XStart, update ? curY : r.YStart, nullptr);
        break;
    }
    case META_EXTTEXTOUT: {
        const auto& r = static_cast<const META_EXTTEXTOutRecord&>(record);
        const bool update = textAlign & 1;
        // The rectangle clips only if the record carries one and its options ask for clipping.
        const bool clipped = r.HasRectangle && (r.fwOpts & META_EXTTEXTOutRecord::ETO_CLIPPED);
        curX = TextExt(r.String_, update ? curX : r.X, update ? curY : r.Y, &r.Dx, clipped ? &r.Rectangle : nullptr);
        break;
    }
    case META_DIBBITBLT: {
        const auto& r = static_cast<const META_DIBBITBLTRecord&>(record);
        Bitmap(r.WithoutBitmap, r.RasterOperation, r.DestHeight, r.DestWidth, r.XDest, r.YDest, r.Target,
            { r.XSrc, r.YSrc, r.SrcWidth, r.SrcHeight });
        break;
    }
    case META_DIBSTRETCHBLT: {
        const auto& r = static_cast<const META_DIBSTRETCHBLTRecord&>(record);
        Bitmap(r.WithoutBitmap, r.RasterOperation, r.DestHeight, r.DestWidth, r.XDest, r.YDest, r.Target,
            { r.XSrc, r.YSrc, r.SrcWidth, r.SrcHeight });
        break;
    }
    case META_BITBLT:
    case META_STRETCHBLT: {
        const auto& r = static_cast<const WMFBltRecord&>(record);
        // The two records share their geometry through WMFBltRecord, but each class holds its own
        // Target, so the cast has to follow the record's type.
        const Bitmap16& target = record.RecordFunction == META_BITBLT
            ? static_cast<const META_BITBLTRecord&>(record).Target
            : static_cast<const META_STRETCHBLTRecord&>(record).Target;
        if (r.WithoutBitmap)
            FillBlt(r.RasterOperation, r.XDest, r.YDest, r.DestWidth, r.DestHeight);
        else
            Bitmap(r.RasterOperation, r.DestHeight, r.DestWidth, r.XDest, r.YDest, target,
                { r.XSrc, r.YSrc, r.SrcWidth, r.SrcHeight });
        break;
    }
    case META_STRETCHDIB: {
        const auto& r = static_cast<const META_STRETCHDIBRecord&>(record);
        // This record has no form without a bitmap, hence the fixed false.
        Bitmap(false, r.RasterOperation, r.DestHeight, r.DestWidth, r.xDst, r.yDst, r.DIB,
            { r.XSrc, r.YSrc, r.SrcWidth, r.SrcHeight });
        break;
    }
    default:
        break;
    }
}

} // namespace

void UIWMFHelper::drawWMFObject(const WMFObject* wmf, QuvCanvas& canvas, double width, double height)
{
    if (!wmf || !wmf->m_pHeaderRecord || wmf->m_pRecords.empty())
        return;
    size_t first = 0;
    uint32_t objectCount = 0;
    // The header may be the first of the records or be held apart. In the list it is skipped by
    // the loop below; with neither form the table has no slots, so created objects are dropped and
    // selections find nothing.
    if (const auto* header = dynamic_cast<const META_HEADERRecord*>(wmf->m_pRecords.front().get())) {
        objectCount = header->NumberOfObjects;
        first = 1;
    } else if (const auto* header = dynamic_cast<const META_HEADERRecord*>(wmf->m_pHeaderRecord.get())) {
        objectCount = header->NumberOfObjects;
    }
    Playback playback(canvas, objectCount);
    // Opaque white is the format's default brush, in force until a record selects another.
    canvas.setFillColorR(0xFFFFFFFF);
    // Text before any META_SETTEXTCOLOR is black, the format's default.
    playback.textColor = canvas.makeColorB(0, 0, 0, 255);
    // Clamped before the cast, since converting a double too large for int32_t is undefined; 1e9
    // still fits.
    playback.W = int32_t(std::clamp(width, 0.0, 1e9));
    playback.H = int32_t(std::clamp(height, 0.0, 1e9));
    // An extent equal to the image size gives a scale of 1, so a file that sets no window is drawn
    // one unit to a pixel, and one that sets only an origin is just shifted. The 1 keeps Map from
    // dividing by 0 for an empty image.
    playback.extX = playback.W ? playback.W : 1;
    playback.extY = playback.H ? playback.H : 1;
    for (size_t i = first; i < wmf->m_pRecords.size(); ++i)
        playback.Play(*wmf->m_pRecords[i]);
}

} // namespace kelmo
