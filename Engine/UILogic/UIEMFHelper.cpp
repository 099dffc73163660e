/*
 * Plays the records of an enhanced metafile onto a canvas and decodes the bitmaps they carry.
 * drawEMFObject fits the picture's frame to the requested size, then hands the records in file
 * order to one EMFPlayback, whose Play switch either changes the mapping, pen, brush, font and
 * path state or draws with it. Records that change the mapping end in Apply, which rebuilds the
 * canvas transform from the world matrix, the page mapping and the transform found at the start.
 * Bitmap records pass through SetupBitmapHeader and BitmapBufferFromDibBitsExt, and Image then
 * crops, turns, masks and premultiplies the pixels. The playback keeps pointers into the records,
 * so the EMFObject has to outlive it.
 */
#include "Engine/UILogic/UIEMFHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/UILogic/UIWMFHelper.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kelmo {

namespace {

// Null pens and null brushes are not skipped when drawing: they set this colour, and the stroke or
// fill then paints nothing.
constexpr uint32_t kEMFTransparent = 0xFFFFFF00;
// The blits compare these codes whole, while FillBlt looks at bits 16 to 23 alone, 0xCC for this
// one.
constexpr uint32_t kSRCCOPY = 0x00CC0020;
constexpr uint32_t kSRCAND = 0x008800C6;
constexpr uint32_t kSRCPAINT = 0x00EE0086;
// Alpha sits in the top byte of a little-endian 32-bit word, so the bytes in memory run blue,
// green, red, alpha. That is the order BitmapBufferFromDibBitsExt writes; changing one without the
// other swaps the channels.
constexpr uint32_t kPremultipliedFirstLittle = 0x2002;

// Built byte by byte, so it works at any alignment and host byte order. Each byte is widened to
// unsigned before its shift, which keeps a top byte of 0x80 or more out of the sign bit of an int.
// The length is not checked here: the caller must have four bytes at p.
uint32_t LE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// True when the matrix can be inverted, not just when its entries are finite. A scale of 1e-7 on
// both axes has a determinant of 1e-14 and is refused. ResetTo and the exclusion clip invert
// matrices and depend on this test.
bool Finite(const QuvMatrix& m)
{
    const double det = m.a * m.d - m.b * m.c;
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) && std::isfinite(m.tx)
        && std::isfinite(m.ty) && std::isfinite(det) && std::fabs(det) > 1e-12;
}

// The entries keep their order, so a point maps as x' = M11 * x + M21 * y + Dx and y' = M12 * x +
// M22 * y + Dy.
QuvMatrix FromXForm(const XForm& x)
{
    return { x.M11, x.M12, x.M21, x.M22, x.Dx, x.Dy };
}

// The drawing state of one playback. The canvas, the header and the records are borrowed and must
// live as long as this object.
struct EMFPlayback {
    QuvCanvas& canvas;
    const EMFHeader& header;
    // The canvas transform at construction, which each later mapping is placed on top of. The
    // canvas must therefore already be scaled and shifted to the picture's frame when the playback
    // is made.
    Ref<QuvTransform> base;
    // Handle to the record that created the object. Nothing is owned here, and erasing an entry
    // leaves the record alive, so a font pointer taken from it stays valid after EMR_DELETEOBJECT.
    std::unordered_map<uint32_t, const EMFRecordBase*> objects;
    LogBrushEx brush;
    // Points into a font record or at stockFont, and is null until a font is created or selected;
    // Text checks for that.
    const LogFont* font = nullptr;
    LogFont stockFont;
    // The path under construction. Null and empty mean the same to SlotPath, which then starts a
    // new one.
    RefPtr<QuvPath> path;
    // Nonzero while a path bracket is open. Finish then leaves the shape in path, to be painted by
    // the fill and stroke records, instead of drawing it at once.
    int32_t depth = 0;
    // Holds a combined fill-and-stroke mode; EMR_FILLPATH trades it for the fill-only mode with
    // the same rule.
    int32_t fillMode = QuvCanvas::kEOFillStroke;
    int32_t arcDirection = 1;
    // The current position in logical units. It starts EMR_LINETO outside a bracket and gives the
    // first point to the "to" records when their path is still empty.
    double curX = 0, curY = 0;
    // The page mapping; extents are signed, as GDI takes them.
    int32_t mapMode = 1;
    // Page divides by the window extents. They start at 1, and the extent and scaling records
    // refuse zeros, so that division has a nonzero divisor.
    double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    QuvMatrix world;
    // What EMR_SAVEDC keeps of the mapping besides the canvas's transform,
    // so that a later record maps from the restored state.
    struct Mapping {
        int32_t mapMode;
        double winOrgX, winOrgY, winExtX, winExtY, vpOrgX, vpOrgY, vpExtX, vpExtY;
        QuvMatrix world;
    };
    // One entry for each canvas state that EMR_SAVEDC pushed, so its size must stay equal to
    // saved.
    std::vector<Mapping> savedMappings;
    // The picture's box in the units the playback starts in (the frame at
    // the reference device's resolution), which exclusion clips cut from.
    double boxLeft = 0, boxTop = 0, boxWidth = 0, boxHeight = 0;
    uint32_t textAlign = 0;
    RefPtr<QuvColor> textColor;
    // Set by EMR_SELECTCLIPPATH. While it is set, BitBlt and StretchBlt draw no bitmap;
    // StretchDIBits uses up the path and clears the mark, and the records that fill or stroke a
    // path clear it as well.
    bool clipPending = false;
    // Counts the states EMR_SAVEDC pushed, so that EMR_RESTOREDC cannot pop one that belongs to
    // the caller of drawEMFObject.
    int32_t saved = 0;
    // The pen: its width in logical units, 0 for a one-pixel pen.
    double penWidth = 0;
    // Mask bits copied from a SRCPAINT StretchBlt, waiting for the SRCAND picture that uses them.
    // An empty vector means no mask is waiting.
    std::vector<uint8_t> maskBits;
    uint32_t maskRow = 0;
    // The same pairing for StretchDIBits, but kept as the record itself and decoded only when the
    // picture arrives.
    const EMR_STRETCHDIBITSRecord* maskRecord = nullptr;

    EMFPlayback(QuvCanvas& c, const EMFHeader& h) : canvas(c), header(h), base(c.getCTM())
    {
        brush.Color_ = { 255, 255, 255 };
        // Text before any EMR_SETTEXTCOLOR is black, the format's default.
        textColor = c.makeColorB(0, 0, 0, 255);
    }

    // The canvas can only concatenate, so the current transform is cancelled with its inverse
    // before m goes on. This needs an invertible current transform, which is why Apply refuses to
    // install any other.
    void ResetTo(const QuvMatrix& m)
    {
        canvas.concatCTM(canvas.getCTM()->invert().get());
        canvas.concatCTM(QuvTransform::transformWithCGTransform(m).get());
    }

    // Logical to device through the page mapping alone.
    QuvMatrix Page() const
    {
        double sx = 1, sy = 1;
        switch (mapMode) {
        case 7: // MM_ISOTROPIC
        case 8: { // MM_ANISOTROPIC
            sx = vpExtX / winExtX;
            sy = vpExtY / winExtY;
            // Isotropic mode uses the smaller scale on both axes and keeps each axis's own sign:
            // 0.5 and -2 become 0.5 and -0.5.
            if (mapMode == 7) {
                const double s = std::min(std::fabs(sx), std::fabs(sy));
                sx = std::copysign(s, sx);
                sy = std::copysign(s, sy);
            }
            break;
        }
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: {
            // Metric and twip modes: units per millimetre from the header's
            // reference device, y upwards.
            static const double kUnitsPerMM[] = { 0, 0, 10, 100, 10 / 2.54, 100 / 2.54, 1440 / 25.4 };
            // A header without a size in millimetres falls back to 96 pixels an inch, which also
            // avoids dividing by zero.
            const double dx = header.Millimeters.cx ? double(header.Device.cx) / header.Millimeters.cx : 96 / 25.4;
            const double dy = header.Millimeters.cy ? double(header.Device.cy) / header.Millimeters.cy : 96 / 25.4;
            // Mode 2 has 10 units a millimetre. On a device 1920 pixels and 480 mm wide, dx is 4
            // and sx is 0.4, so 100 units, or 10 mm, cover 40 pixels.
            sx = dx / kUnitsPerMM[mapMode];
            sy = -dy / kUnitsPerMM[mapMode];
            break;
        }
        // Mode 1 keeps one logical unit to one device unit; the origins below still shift it.
        default:
            break;
        }
        // The window origin has to land on the viewport origin. With a scale of 0.5, window origin
        // 100 and viewport origin 20, the shift is 20 - 50 = -30, and logical 100 maps to 50 - 30
        // = 20.
        return { sx, 0, 0, sy, vpOrgX - winOrgX * sx, vpOrgY - winOrgY * sy };
    }

    // World, then page, then onto the image.
    void Apply()
    {
        const QuvMatrix page = Page();
        // Concat applies its first argument first. The product is built anew from its three parts
        // each time instead of being added to the canvas, so a repeated or reordered mapping
        // record leaves nothing behind from the earlier ones.
        const QuvMatrix full = QuvMatrix::Concat(QuvMatrix::Concat(world, page), base->ctm());
        // An unusable product leaves the last good transform on the canvas, but the new mapping
        // values stay stored. A window origin that makes no usable mapping yet can still take
        // effect once a later extent record completes it.
        if (Finite(full))
            ResetTo(full);
    }

    // Runs just before stroking and not when the pen is selected, because the one-pixel minimum
    // depends on the transform then in force. The scale is the square root of the determinant, an
    // average over both axes. At a scale of 0.1 a pen of width 0 becomes 10 units, exactly one
    // pixel, while a pen of 20 units already covers two and keeps its width.
    void ApplyPenWidth()
    {
        const QuvMatrix m = canvas.getCTM()->ctm();
        const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        double width = penWidth;
        // Lines are at least one pixel wide, as the format's devices draw them.
        if (std::isfinite(scale) && scale > 0 && width * scale < 1)
            width = 1 / scale;
        if (std::isfinite(width))
            canvas.setLineWidth(float(width));
    }

    void SetPenWidthColor(uint32_t style, uint32_t width, const ColorRef* color)
    {
        // The geometric bit decides whether the width counts; without it 0 is stored, which
        // ApplyPenWidth turns into one pixel.
        penWidth = (style & 0x00010000) ? double(width) : 0;
        // Style 5 is the null pen. Its colour gets alpha 0, so outlines are still issued but leave
        // no mark, and the drawing code needs no special case.
        if ((style & 0xF) == 5) {
            if (color)
                canvas.setStrokeColorB(color->Red, color->Green, color->Blue, 0);
            else
                canvas.setStrokeColorR(kEMFTransparent);
        } else if (color)
            canvas.setStrokeColorB(color->Red, color->Green, color->Blue, 255);
    }

    void ActivateExtPen(const EMR_EXTCREATEPENRecord& r)
    {
        const LogPenEx& p = r.elp;
        // This must come first, because the dash lengths below are computed from the penWidth it
        // sets.
        SetPenWidthColor(p.PenStyle_, p.Width, &p.ColorRef_);
        // The canvas numbers joins as 0 mitre, 1 round, 2 bevel and caps as 0 butt, 1 round, 2
        // square. The format's default for both is round, the value left when no flag is set.
        canvas.setLineJoin((p.PenStyle_ & 0x1000) ? 2 : (p.PenStyle_ & 0x2000) ? 0 : 1);
        canvas.setLineCap((p.PenStyle_ & 0x100) ? 2 : (p.PenStyle_ & 0x200) ? 0 : 1);
        // Dashes grow with the pen but never shrink below the lengths for one unit. Style 1 with a
        // pen of width 3 gives 12 on and 9 off; with width 0 it gives 4 and 3.
        const float lw = float(std::max(penWidth, 1.0));
        std::vector<float> dash;
        switch (p.PenStyle_ & 7) {
        case 7: {
            // A dash of only zeros would never advance: drawn solid.
            bool any = false;
            // Entries beyond kMaxDashCount are dropped. An empty list leaves any false and so ends
            // as a solid line too.
            for (size_t i = 0; i < p.StyleEntry.size() && i < QuvCanvas::kMaxDashCount; ++i) {
                dash.push_back(float(p.StyleEntry[i]));
                any = any || p.StyleEntry[i] != 0;
            }
            if (!any)
                dash.clear();
            canvas.setLineDash(0, dash.data(), dash.size());
            return;
        }
        case 5:
            canvas.setLineDash(1, nullptr, 0);
            return;
        case 4:
            dash = { 4 * lw, 3 * lw, lw, 3 * lw, lw, 3 * lw };
            break;
        case 3:
            dash = { 4 * lw, 3 * lw, lw, 3 * lw };
            break;
        case 2:
            dash = { lw, lw };
            break;
        case 1:
            dash = { 4 * lw, 3 * lw };
            break;
        default:
            return;
        }
        canvas.setLineDash(0, dash.data(), dash.size());
    }

    // Handles solid brushes (style 0) and null brushes (style 1). Another style is reported and
    // the canvas keeps the fill it had.
    void ActivateLogBrushEx(const LogBrushEx& b)
    {
        if (b.BrushStyle == 1)
            canvas.setFillColorR(kEMFTransparent);
        else if (b.BrushStyle == 0)
            canvas.setFillColorB(b.Color_.Red, b.Color_.Green, b.Color_.Blue, 255);
        else
            MobileHelper::ReportError(String::Create(u"pLogBrushEx_->BrushStyle not handled.").get());
    }

    // Gives the path that shapes are added to. The reference is good only until path is replaced
    // or cleared, which Finish does outside a bracket, so callers must not use it after that.
    QuvPath& SlotPath()
    {
        if (!path || path->isEmpty())
            path = canvas.makePath();
        return *path;
    }

    void Draw(QuvPath& p, int32_t mode)
    {
        ApplyPenWidth();
        canvas.drawPath(&p, mode);
    }

    // Outside a bracket the shape is drawn and dropped at once. Inside one it stays in path,
    // joined by the shapes that follow, until a path record paints it.
    void Finish(int32_t mode, bool close)
    {
        if (!path)
            return;
        if (close)
            path->closeSubPath();
        if (depth == 0) {
            Draw(*path, mode);
            path = nullptr;
        }
    }

    // With continuing set, even the first point becomes a line, so the path must already have a
    // current point; the EMR_POLYLINETO case adds one when the path is empty. A count of zero adds
    // nothing.
    void Points(QuvPath& p, const PointL* points, size_t count, bool continuing)
    {
        for (size_t i = 0; i < count; ++i) {
            if (i == 0 && !continuing)
                p.moveTo(float(points[i].x), float(points[i].y));
            else
                p.lineTo(float(points[i].x), float(points[i].y));
        }
    }

    // Draws the arc as one quadratic curve whose control point is where the tangents at s and e
    // meet. The path must already stand at s. With a box from 0 to 20, s (20, 10) and e (16, 18),
    // k1 is 0 and k2 is 4/3, t is -20 and o is -40, and the control point comes out at (20, 15).
    void Arc(QuvPath& p, const RectL& box, const PointL& s, const PointL& e)
    {
        const double cx = (double(box.Left) + box.Right) / 2, cy = (double(box.Top) + box.Bottom) / 2;
        const float k1 = float((s.y - cy) / (s.x - cx));
        const float k2 = float((e.y - cy) / (e.x - cx));
        const float t = float(-double(s.x) - s.y * double(k1));
        const float o = float(-double(e.x) - e.y * double(k2));
        const float v = k2 - k1;
        const float qx = (k1 * o - t * k2) / v;
        const float qy = (t - o) / v;
        // A vertical radius or parallel tangents give no finite control
        // point: a straight segment stands for the arc.
        if (!std::isfinite(qx) || !std::isfinite(qy))
            p.lineTo(float(e.x), float(e.y));
        else
            p.quadTo(qx, qy, float(e.x), float(e.y));
    }

    void Pie(const EMFArcRecord& r)
    {
        const double L = r.Box.Left, T = r.Box.Top, R = r.Box.Right, B = r.Box.Bottom;
        if (R == L || B == T)
            return;
        canvas.saveState();
        // The y axis is scaled by height over width so that the ellipse can be drawn as a circle,
        // and y values are divided by the same factor. For a box of 200 by 100 from the origin, k
        // is 0.5 and the centre is (100, 100); the start point (200, 50) lies at (100, 0) from it,
        // a radius of 100. An empty box was turned away above because k would be zero or infinite.
        const float k = float((B - T) / (R - L));
        canvas.scaleCTM(1, k);
        const double cx = (L + R) / 2, cy = (T + B) / (2 * double(k));
        const float u1x = float(r.Start.x - cx), u1y = float(r.Start.y / double(k) - cy);
        const float u2x = float(r.End_.x - cx), u2y = float(r.End_.y / double(k) - cy);
        const float a0 = UIWMFHelper::ComputeAngle(u1x, u1y);
        const float a1 = UIWMFHelper::ComputeAngle(u2x, u2y);
        // The two points need not lie on the ellipse, so the radius is the average of their
        // distances from the centre.
        const float radius = (UIWMFHelper::ComputeHypotenuse(u1x, u1y) + UIWMFHelper::ComputeHypotenuse(u2x, u2y)) / 2;
        const float twoPi = 6.2831855f;
        float s = (a1 < 0 ? a1 + twoPi : a1) - a0;
        if (s > twoPi)
            s -= twoPi;
        if (arcDirection == 2 && s > 0)
            s -= twoPi;
        else if (s < 0)
            s += twoPi;
        Ref<QuvPath> p = canvas.makePath();
        p->arcTo(float(cx), float(cy), radius, a0, s);
        p->lineTo(float(cx), float(cy));
        p->lineTo(float(cx + radius * std::cos(a0)), float(cy + radius * std::sin(a0)));
        p->closeSubPath();
        Draw(*p, fillMode);
        canvas.restoreState();
    }

    void Text(const EMR_EXTTEXTOutWRecord& r)
    {
        const EmrText& t = r.wEmrText;
        std::u16string units(t.StringBuffer.size() / 2, u'\0');
        // The buffer holds UTF-16 with the low byte first. Halving its size drops an odd byte at
        // the end.
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = char16_t(t.StringBuffer[2 * i] | t.StringBuffer[2 * i + 1] << 8);
        if (units.empty())
            return;
        // Heights beyond any page are passed over.
        double size = font ? std::fabs(double(font->Height)) : 0;
        if (!std::isfinite(size) || size > 1e6)
            return;
        std::u16string face = font ? font->GetFacename() : std::u16string();
        const float angle = font && !face.empty() ? float(font->Orientation) * float(-M_PI) / 1800.0f : 0;
        // The face the file names, as the Windows metafile's text is drawn;
        // the fixed names without one and for the one they name apart.
        Ref<String> name = UIEMFHelper::FontNameFromEMFFontString(face);
        if (!face.empty() && !name->Equals(u"ArialMT-Bold"))
            name = String::Create(std::u16string(face));
        const bool compatible = r.iGraphicsMode == 1;
        if (compatible) {
            // A positive height is the character cell's, a negative one the
            // em itself: only the cell is taller than the face's size.
            if (font && font->Height > 0)
                size *= 0.91;
            canvas.saveState();
            // The world transform in force applies to the text as well: the
            // producers that set one mark their text compatible all the
            // same, and the record's bounds lie where the transform puts it.
        }
        // Bit 1 asks for italic and bit 2 for bold; weights from 600 up count as bold.
        const int32_t traits = font ? ((font->Italic == 1 ? 1 : 0) | (font->Weight_ > 599 ? 2 : 0)) : 0;
        RefPtr<QuvFont> made = canvas.makeFont(name.get(), float(size), traits);
        if (made) {
            double x = t.Reference.x, y = t.Reference.y;
            // Either of these bits means the reference point is the bottom or the baseline of the
            // text and not its top, so the text is raised by the whole units of the ascender.
            if (textAlign & 0x18)
                y -= std::trunc(made->getAscender());
            // Glyphs are painted with the fill colour, so this displaces the brush until the end
            // of the method.
            canvas.setFillColor(textColor.get());
            canvas.saveState();
            // A mapping that turns y upwards would draw the glyphs upside down.
            const bool inverted = canvas.getCTM()->isInverted();
            // The origin moves to the reference point first, so that the flip and the rotation
            // below turn the text about that point. What remains of the vertical alignment is then
            // given relative to it, as y - t.Reference.y.
            canvas.translateCTM(float(x), float(t.Reference.y));
            if (inverted)
                canvas.scaleCTM(1, -1);
            canvas.rotateCTM(angle);
            // With this option the buffer holds two values for each character, a horizontal and a
            // vertical advance, so it must be twice as long.
            const bool pairs = t.Options & EmrText::ETO_PDY;
            const size_t step = pairs ? 2 : 1;
            // A buffer with fewer advances than the text needs would be read past its end; the
            // string is then drawn in one piece.
            if (t.DxBuffer.size() >= units.size() * step && units.size() > 1) {
                // Each character at the advance the file gives it: the
                // producer's widths, whatever the face drawn here. A
                // surrogate pair is one character; spaces only move on.
                double total = 0;
                // The cast brings back negative advances, which the buffer may hold as large
                // unsigned values.
                for (size_t i = 0; i < units.size(); ++i)
                    total += int32_t(t.DxBuffer[i * step]);
                // The start is shifted by the sum of the advances: for a total of 300, centred
                // text starts at -150 and right-aligned text at -300.
                double at = (textAlign & 6) == 6 ? -total / 2 : (textAlign & 6) == 2 ? -total : 0;
                double down = 0;
                for (size_t i = 0; i < units.size();) {
                    size_t n = 1;
                    if (units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00
                        && units[i + 1] < 0xE000)
                        n = 2;
                    if (units[i] != u' ')
                        canvas.drawTextAtPoint(
                            String::Create(units.substr(i, n)).get(), { at, y - t.Reference.y + down }, made.get());
                    // Each half of a surrogate pair has its own advance, so both are added before
                    // the next character. A positive vertical advance moves the text up.
                    for (size_t k = i; k < i + n; ++k) {
                        at += int32_t(t.DxBuffer[k * step]);
                        if (pairs)
                            down -= int32_t(t.DxBuffer[k * step + 1]);
                    }
                    i += n;
                }
            } else
                canvas.drawTextAtPoint(String::Create(std::move(units)).get(), { 0, y - t.Reference.y }, made.get());
            canvas.restoreState();
        }
        if (compatible)
            canvas.restoreState();
        // Without the compatible mode's saved state nothing brings the fill back from the text
        // colour, so the brush is activated again for the shapes that follow.
        ActivateLogBrushEx(brush);
    }

    // The bitmap's pixels as an image, or none. The bitmap is decoded at
    // its header's size, cut to the record's source rectangle when that lies
    // inside it; top-down bitmaps are turned so the first row comes last, as
    // the canvas draws the first row at the bottom.
    RefPtr<QuvImage> Image(const EMFBitmapRecordBase& r, bool masked, const uint8_t* mask, size_t maskLength,
        uint32_t maskRowLength, bool alpha = false)
    {
        // Returns null for any bitmap that cannot be used, which callers take as nothing to draw.
        // The second test also keeps the subtraction of cbBmiSrc from the buffer size below from
        // wrapping.
        if (!r.m_bHasBitmapBuffer || r.cbBmiSrc > r.BitmapBuffer.size())
            return nullptr;
        const BitmapInfoHeader h = UIEMFHelper::SetupBitmapHeader(r.BitmapBuffer.data(), r.cbBmiSrc);
        // The sides are widened before abs, since -2^31 has no positive 32-bit counterpart. A
        // negative height is ordinary here: it marks a top-down bitmap.
        const int64_t W = std::abs(int64_t(h.Width)), H = std::abs(int64_t(h.Height));
        if (W == 0 || H == 0 || W > QuvCanvas::kMaxImageSide || H > QuvCanvas::kMaxImageSide
            || uint64_t(W * H) > UIEMFHelper::kMaxBitmapPixels)
            return nullptr;
        // Rows are padded to four bytes. A row of 5 pixels at 24 bits is 120 bits, which gives
        // (120 + 31) / 32 = 4 words, or 16 bytes.
        const uint64_t stride = (uint64_t(W) * h.BitCount + 31) / 32 * 4;
        // The decoder finds its row length by dividing the byte length by the height, so it must
        // be given exactly stride times height and not the size of the buffer.
        std::vector<uint8_t> pixels = UIEMFHelper::BitmapBufferFromDibBitsExt(
            h, r.cbBmiSrc, stride * uint64_t(H), int32_t(W), int32_t(H), r.BitmapBuffer);
        if (pixels.empty())
            return nullptr;
        // The decoder writes 255 into every alpha byte it decodes, so the stored values have to be
        // read from the record again. Bytes past the end of the buffer count as clear.
        if (alpha && h.BitCount == 32) {
            // Source alpha: the stored fourth bytes, premultiplied already.
            const uint8_t* bits = r.BitmapBuffer.data() + r.cbBmiSrc;
            const size_t present = r.BitmapBuffer.size() - r.cbBmiSrc;
            for (int64_t y = 0; y < H; ++y) {
                for (int64_t x = 0; x < W; ++x) {
                    const uint64_t at = uint64_t(y) * stride + uint64_t(x) * 4 + 3;
                    pixels[size_t((y * W + x) * 4 + 3)] = at < present ? bits[size_t(at)] : 0;
                }
            }
        }
        int64_t cx = W, cy = H;
        // A source rectangle that is empty, negative or partly outside is ignored and the whole
        // bitmap is used. The sums are made in 64 bits so that large offsets cannot overflow into
        // range. Rows are counted as stored, because the cut comes before the turn below.
        if (r.xSrc >= 0 && r.ySrc >= 0 && r.cxSrc > 0 && r.cySrc > 0 && int64_t(r.xSrc) + r.cxSrc <= W
            && int64_t(r.ySrc) + r.cySrc <= H && (r.cxSrc != W || r.cySrc != H)) {
            cx = r.cxSrc;
            cy = r.cySrc;
            std::vector<uint8_t> cut(size_t(cx * cy * 4));
            for (int64_t y = 0; y < cy; ++y)
                std::copy_n(pixels.begin() + size_t(((y + r.ySrc) * W + r.xSrc) * 4), size_t(cx * 4),
                    cut.begin() + size_t(y * cx * 4));
            pixels = std::move(cut);
        }
        if (h.Height < 0) {
            for (int64_t y = 0; y < cy / 2; ++y)
                std::swap_ranges(pixels.begin() + size_t(y * cx * 4), pixels.begin() + size_t((y + 1) * cx * 4),
                    pixels.begin() + size_t((cy - 1 - y) * cx * 4));
        }
        // The mask is matched to the image after the cut and the turn, with the highest bit of a
        // byte for the leftmost pixel. A set bit keeps the pixel; a clear bit, a byte past the end
        // or a row length of 0 makes it transparent.
        if (masked) {
            for (int64_t y = 0; y < cy; ++y) {
                for (int64_t x = 0; x < cx; ++x) {
                    const uint64_t at = uint64_t(y) * maskRowLength + uint64_t(x) / 8;
                    const uint8_t byte = maskRowLength && at < maskLength ? mask[at] : 0;
                    if (!((byte >> (7 - x % 8)) & 1))
                        pixels[size_t((y * cx + x) * 4 + 3)] = 0;
                }
            }
        }
        // Premultiplied: a pixel made clear shows nothing.
        for (size_t i = 0; i < pixels.size(); i += 4) {
            // Without source alpha this is 255 or the 0 a mask wrote, and 0 blanks the colours.
            // With source alpha the colours are already multiplied and are only capped, since none
            // may exceed its alpha: 180 under an alpha of 100 becomes 100.
            const uint8_t a = pixels[i + 3];
            if (a != 255) {
                pixels[i] = uint8_t(std::min<unsigned>(pixels[i], a));
                pixels[i + 1] = uint8_t(std::min<unsigned>(pixels[i + 1], a));
                pixels[i + 2] = uint8_t(std::min<unsigned>(pixels[i + 2], a));
                if (!alpha) {
                    pixels[i] = uint8_t(pixels[i] * a / 255);
                    pixels[i + 1] = uint8_t(pixels[i + 1] * a / 255);
                    pixels[i + 2] = uint8_t(pixels[i + 2] * a / 255);
                }
            }
        }
        // Taken before the move, after which the vector's size can no longer be relied on.
        const size_t length = pixels.size();
        Ref<Data> bytes = Data::Create(std::move(pixels));
        return canvas.makeImage(
            int32_t(cx), int32_t(cy), 8, 32, int32_t(cx * 4), kPremultipliedFirstLittle, bytes.get(), 0, length);
    }

    // The image into the rectangle the signed extents span, mirrored by
    // negative ones, in the current transform.
    void DrawImage(const QuvImage& image, double x, double y, double w, double h)
    {
        canvas.saveState();
        // The canvas is mirrored about the middle of the rectangle, so the picture turns over
        // without leaving its place. With y 100 and h -40, y maps to 160 - y, which swaps 60 and
        // 100, and the image is then drawn at 60 with height 40.
        if (h < 0) {
            canvas.concatCTM(canvas.makeTransform(1, 0, 0, -1, 0, float(2 * y + h)).get());
            y += h;
            h = -h;
        }
        if (w < 0) {
            canvas.concatCTM(canvas.makeTransform(-1, 0, 0, 1, float(2 * x + w), 0).get());
            x += w;
            w = -w;
        }
        canvas.drawImage({ x, y, w, h }, &image);
        canvas.restoreState();
    }

    // A bitmap's source transform applies to that bitmap alone; an unusable
    // one draws nothing.
    bool SourceTransform(const XForm& x)
    {
        // The transform is added to the canvas and not undone here, so the call belongs between
        // saveState and restoreState.
        if (!x.IsUsable())
            return false;
        canvas.concatCTM(QuvTransform::transformWithCGTransform(FromXForm(x)).get());
        return true;
    }

    // A raster operation that takes no source paints its rectangle: with
    // the brush, black or white (the others would read the page). False
    // for an operation with a source.
    bool FillBlt(uint32_t rop, const XForm& source, int32_t xDest, int32_t yDest, int32_t cxDest, int32_t cyDest)
    {
        // The index is a truth table over brush, source and page, in which entries that differ
        // only in the source lie two bits apart. If those pairs agree, the source does not matter.
        // For 0xF0 both sides give 0x30, so it needs no source; for 0xCC they give 0x33 and 0, so
        // it does.
        const uint32_t index = (rop >> 16) & 0xFF;
        if (((index >> 2) & 0x33) != (index & 0x33))
            return false;
        // Other operations without a source, such as 0x55, which inverts the page, draw nothing.
        // They still return true so that the caller does not go on to look for a bitmap.
        if (index != 0xF0 && index != 0x00 && index != 0xFF)
            return true;
        canvas.saveState();
        if (SourceTransform(source)) {
            if (index == 0x00)
                canvas.setFillColorB(0, 0, 0, 255);
            else if (index == 0xFF)
                canvas.setFillColorB(255, 255, 255, 255);
            Ref<QuvPath> p = canvas.makePath();
            // A negative extent reaches left or up from the destination point: xDest 50 with
            // cxDest -20 covers 30 to 50.
            const double x = cxDest < 0 ? double(xDest) + cxDest : xDest;
            const double y = cyDest < 0 ? double(yDest) + cyDest : yDest;
            p->addRect({ x, y, std::fabs(double(cxDest)), std::fabs(double(cyDest)) }, false);
            p->closeSubPath();
            canvas.setLineWidth(0);
            canvas.drawPath(p.get(), QuvCanvas::kFill);
        }
        canvas.restoreState();
        return true;
    }

    void BitBlt(const EMR_BITBLTRecord& r)
    {
        const uint32_t rop = r.BitBltRasterOperation;
        if (FillBlt(rop, r.XformSrc, r.xDest, r.yDest, r.cxDest, r.cyDest))
            return;
        if (!r.cbBmiSrc)
            return;
        RefPtr<QuvImage> image = Image(r, false, nullptr, 0, 0);
        if (!image || clipPending)
            return;
        canvas.saveState();
        if (SourceTransform(r.XformSrc))
            DrawImage(*image, r.xDest, r.yDest, r.cxDest, r.cyDest);
        canvas.restoreState();
    }

    void StretchBlt(const EMR_STRETCHBLTRecord& r)
    {
        const uint32_t rop = r.BitBltRasterOperation;
        if (FillBlt(rop, r.XformSrc, r.xDest, r.yDest, r.cxDest, r.cyDest))
            return;
        // Transparent pictures come as a pair of records: a SRCPAINT that supplies the mask and a
        // SRCAND that supplies the colours. The first draws nothing and only leaves its bits for
        // the second.
        if (rop == kSRCPAINT) {
            if (r.m_bHasBitmapBuffer && r.cbBmiSrc <= r.BitmapBuffer.size()) {
                maskBits.assign(r.BitmapBuffer.begin() + r.cbBmiSrc, r.BitmapBuffer.end());
                // The row length is worked out from the data: 128 bytes over 32 rows is 4 bytes a
                // row. A height of zero gives 0 and no division.
                maskRow = r.cySrc ? uint32_t(maskBits.size() / uint64_t(std::abs(int64_t(r.cySrc)))) : 0;
            }
            return;
        }
        if (rop != kSRCCOPY && rop != kSRCAND)
            return;
        const bool masked = rop == kSRCAND && !maskBits.empty();
        RefPtr<QuvImage> image = Image(r, masked, maskBits.data(), maskBits.size(), maskRow);
        // A mask serves one picture. It can be cleared only after Image has returned, because
        // Image reads straight from this buffer.
        if (masked)
            maskBits.clear();
        if (!image || clipPending)
            return;
        canvas.saveState();
        if (SourceTransform(r.XformSrc))
            DrawImage(*image, r.xDest, r.yDest, r.cxDest, r.cyDest);
        canvas.restoreState();
    }

    void StretchDIBits(const EMR_STRETCHDIBITSRecord& r)
    {
        const uint32_t rop = r.BitBltRasterOperation;
        // Only the pointer is kept, which holds as long as the record list does.
        if (rop == kSRCPAINT) {
            maskRecord = &r;
            return;
        }
        if (rop != kSRCCOPY && rop != kSRCAND)
            return;
        // Any picture uses up the waiting mask: SRCAND is drawn through it and SRCCOPY drops it
        // unused.
        const EMR_STRETCHDIBITSRecord* mask = rop == kSRCAND ? maskRecord : nullptr;
        maskRecord = nullptr;
        RefPtr<QuvImage> image;
        if (mask && mask->cbBmiSrc <= mask->BitmapBuffer.size()) {
            // The mask as pixels, whatever its bit count or compression:
            // dark where the picture is clear.
            const BitmapInfoHeader mh = UIEMFHelper::SetupBitmapHeader(mask->BitmapBuffer.data(), mask->cbBmiSrc);
            const int64_t mw = std::abs(int64_t(mh.Width)), mhh = std::abs(int64_t(mh.Height));
            const uint64_t stride = (uint64_t(mw) * mh.BitCount + 31) / 32 * 4;
            std::vector<uint8_t> pixels = UIEMFHelper::BitmapBufferFromDibBitsExt(
                mh, mask->cbBmiSrc, stride * uint64_t(mhh), int32_t(mw), int32_t(mhh), mask->BitmapBuffer);
            std::vector<uint8_t> bitsMask;
            // This mask is packed to whole bytes, without the four-byte padding of bitmap rows, so
            // a width of 10 takes 2 bytes. Image is given the same row length.
            const uint32_t row = uint32_t((mw + 7) / 8);
            if (!pixels.empty()) {
                bitsMask.assign(size_t(row * mhh), 0);
                for (int64_t y = 0; y < mhh; ++y) {
                    for (int64_t x = 0; x < mw; ++x) {
                        const uint8_t* p = pixels.data() + size_t((y * mw + x) * 4);
                        // The threshold is mid-brightness over the three colours: white sums to
                        // 765 and sets the bit that keeps the pixel, while a grey of 100 sums to
                        // 300 and leaves it clear.
                        if (p[0] + p[1] + p[2] >= 3 * 128)
                            bitsMask[size_t(y * row + x / 8)] |= uint8_t(0x80 >> (x % 8));
                    }
                }
            }
            image = Image(r, true, bitsMask.data(), bitsMask.size(), row);
        } else
            image = Image(r, false, nullptr, 0, 0);
        if (!image)
            return;
        canvas.saveState();
        // The path left by EMR_SELECTCLIPPATH is applied inside the saved state and then given up,
        // after which BitBlt and StretchBlt draw again.
        if (clipPending) {
            if (path && !path->isEmpty())
                canvas.clipToPath(path.get());
            path = nullptr;
            clipPending = false;
        }
        DrawImage(*image, r.xDest, r.yDest, r.cxDest, r.cyDest);
        canvas.restoreState();
    }

    void AlphaBlend(const EMR_ALPHABLENDRecord& r)
    {
        // Format 1 says the bitmap carries its own alpha for each pixel; for any other value the
        // stored fourth bytes are ignored and the image is opaque.
        RefPtr<QuvImage> image = Image(r, false, nullptr, 0, 0, r.AlphaFormat == 1);
        if (image)
            DrawImage(*image, r.xDest, r.yDest, r.cxDest, r.cyDest);
    }

    // Decodes under the same limits as Image and sets the result as the canvas's fill pattern. If
    // any step fails, the fill in force stays.
    void PatternBrush(const EMR_CREATEDIBPATTERNBRUSHPTRecord& r)
    {
        if (r.cbBmi > r.BitmapBuffer.size())
            return;
        const BitmapInfoHeader h = UIEMFHelper::SetupBitmapHeader(r.BitmapBuffer.data(), r.cbBmi);
        const int64_t w = std::abs(int64_t(h.Width)), hh = std::abs(int64_t(h.Height));
        if (w == 0 || hh == 0 || w > QuvCanvas::kMaxImageSide || hh > QuvCanvas::kMaxImageSide
            || uint64_t(w * hh) > UIEMFHelper::kMaxBitmapPixels)
            return;
        const uint64_t stride = (uint64_t(w) * h.BitCount + 31) / 32 * 4;
        std::vector<uint8_t> pixels = UIEMFHelper::BitmapBufferFromDibBitsExt(
            h, r.cbBmi, stride * uint64_t(hh), int32_t(w), int32_t(hh), r.BitmapBuffer);
        if (pixels.empty())
            return;
        // A top-down pattern is turned, as the canvas draws the first row at
        // the bottom.
        if (h.Height < 0) {
            for (int64_t y = 0; y < hh / 2; ++y)
                std::swap_ranges(pixels.begin() + size_t(y * w * 4), pixels.begin() + size_t((y + 1) * w * 4),
                    pixels.begin() + size_t((hh - 1 - y) * w * 4));
        }
        const size_t length = pixels.size();
        Ref<Data> bytes = Data::Create(std::move(pixels));
        if (RefPtr<QuvImage> image = canvas.makeImage(
                int32_t(w), int32_t(hh), 8, 32, int32_t(w * 4), kPremultipliedFirstLittle, bytes.get(), 0, length))
            canvas.setFillPattern(image.get());
    }

    // Takes a stock object's number with the handle's top bit removed. 0 to 4 are the brushes from
    // white to black, 5 the null brush, 6 and 7 the white and black pens, 8 the null pen, and 10
    // to 17 the fonts, except 15, which is a palette. Other numbers change nothing.
    void StockObject(uint32_t index)
    {
        static const uint8_t kGreys[] = { 255, 192, 128, 64, 0 };
        if (index <= 4) {
            brush = {};
            brush.Color_ = { kGreys[index], kGreys[index], kGreys[index] };
            ActivateLogBrushEx(brush);
        } else if (index == 5) {
            brush.BrushStyle = 1;
            brush.BrushHatch = 0;
            ActivateLogBrushEx(brush);
        } else if (index == 6 || index == 7) {
            const ColorRef c = index == 6 ? ColorRef { 255, 255, 255 } : ColorRef {};
            SetPenWidthColor(0, 1, &c);
        } else if (index == 8)
            SetPenWidthColor(5, 1, nullptr);
        else if (index >= 10 && index <= 17 && index != 15) {
            stockFont.CharSet = index == 10 ? 255 : 0;
            stockFont.PitchAndFamily_ = (index == 12 || index == 13) ? 2 : 1;
            font = &stockFont;
        }
    }

    void Play(const EMFRecordBase& record);
};

// Type_ alone decides which class the record is cast to, and the casts are not checked, so whoever
// builds the records must pair each type with its class. Types without a case are passed over.
void EMFPlayback::Play(const EMFRecordBase& record)
{
    switch (record.Type_) {
    case EMR_SETWINDOWORGEX: {
        const PointL& o = static_cast<const EMFPointStateRecord&>(record).Origin;
        winOrgX = o.x;
        winOrgY = o.y;
        Apply();
        break;
    }
    case EMR_SETWINDOWEXTEX: {
        const PointL& e = static_cast<const EMFPointStateRecord&>(record).Origin;
        // A zero extent would collapse every later drawing.
        if (e.x == 0 || e.y == 0)
            break;
        winExtX = e.x;
        winExtY = e.y;
        Apply();
        break;
    }
    case EMR_SETVIEWPORTORGEX: {
        const PointL& o = static_cast<const EMFPointStateRecord&>(record).Origin;
        vpOrgX = o.x;
        vpOrgY = o.y;
        Apply();
        break;
    }
    case EMR_SETVIEWPORTEXTEX: {
        const PointL& e = static_cast<const EMFPointStateRecord&>(record).Origin;
        // A zero here would make a page scale of 0, which has no inverse.
        if (e.x == 0 || e.y == 0)
            break;
        vpExtX = e.x;
        vpExtY = e.y;
        Apply();
        break;
    }
    case EMR_SETMAPMODE: {
        const int32_t mode = static_cast<const EMFValueStateRecord&>(record).GetSigned();
        // The range check also keeps Page's index into its table of units within bounds.
        if (mode >= 1 && mode <= 8) {
            mapMode = mode;
            Apply();
        }
        break;
    }
    case EMR_SCALEWINDOWEXTEX:
    case EMR_SCALEVIEWPORTEXTEX: {
        const auto& r = static_cast<const EMR_SCALEWINDOWEXTEXRecord&>(record);
        // Zero denominators cannot be divided by, and zero numerators would leave a zero extent,
        // so the whole record is dropped.
        if (r.xNum == 0 || r.xDenom == 0 || r.yNum == 0 || r.yDenom == 0)
            break;
        // One body serves both records by picking which pair of extents to change, so both types
        // must be built as the same class. The extents are doubles: 100 scaled by 3/2 becomes 150,
        // and thirds are not cut off.
        double& ex = record.Type_ == EMR_SCALEWINDOWEXTEX ? winExtX : vpExtX;
        double& ey = record.Type_ == EMR_SCALEWINDOWEXTEX ? winExtY : vpExtY;
        ex = ex * r.xNum / r.xDenom;
        ey = ey * r.yNum / r.yDenom;
        Apply();
        break;
    }
    case EMR_SETWORLDTRANSFORM: {
        const XForm& x = static_cast<const EMR_SETWORLDTRANSFORMRecord&>(record).Xform_;
        if (!x.IsUsable())
            break;
        world = FromXForm(x);
        Apply();
        break;
    }
    case EMR_MODIFYWORLDTRANSFORM: {
        const auto& r = static_cast<const EMR_MODIFYWORLDTRANSFORMRecord&>(record);
        const uint32_t mode = r.ModifyWorldTransformMode_;
        // This is tested before IsUsable because the identity mode does not read the record's
        // matrix, which may hold anything.
        if (mode == EMR_MODIFYWORLDTRANSFORMRecord::MWT_IDENTITY)
            world = QuvMatrix();
        else if (!r.Xform_.IsUsable())
            break;
        // Left-multiplying puts the new transform first, before the
        // current one; right-multiplying after it.
        else if (mode == EMR_MODIFYWORLDTRANSFORMRecord::MWT_LEFTMULTIPLY)
            world = QuvMatrix::Concat(FromXForm(r.Xform_), world);
        else if (mode == EMR_MODIFYWORLDTRANSFORMRecord::MWT_RIGHTMULTIPLY)
            world = QuvMatrix::Concat(world, FromXForm(r.Xform_));
        else if (mode == EMR_MODIFYWORLDTRANSFORMRecord::MWT_SET)
            world = FromXForm(r.Xform_);
        else
            break;
        Apply();
        break;
    }
    // The canvas state, the counter and the saved mapping must be pushed together, since
    // EMR_RESTOREDC takes the same number from each.
    case EMR_SAVEDC:
        canvas.saveState();
        ++saved;
        savedMappings.push_back({ mapMode, winOrgX, winOrgY, winExtX, winExtY, vpOrgX, vpOrgY, vpExtX, vpExtY, world });
        break;
    case EMR_RESTOREDC: {
        const int32_t n = static_cast<const EMFValueStateRecord&>(record).GetSigned();
        // Relative counts only; -2^31 restores at most what was saved.
        const int64_t wanted = n < 0 ? -int64_t(n) : 1;
        const int64_t count = std::min<int64_t>(wanted, saved);
        for (int64_t i = 0; i < count; ++i)
            canvas.restoreState();
        saved -= int32_t(count);
        if (count > 0) {
            // Restoring several levels goes straight to the oldest one. With three saved and a
            // count of -2, entry 1 is taken and entries 1 and 2 are dropped. No Apply is needed,
            // because the restored canvas state already carries the matching transform.
            const Mapping m = savedMappings[savedMappings.size() - size_t(count)];
            savedMappings.resize(savedMappings.size() - size_t(count));
            mapMode = m.mapMode;
            winOrgX = m.winOrgX;
            winOrgY = m.winOrgY;
            winExtX = m.winExtX;
            winExtY = m.winExtY;
            vpOrgX = m.vpOrgX;
            vpOrgY = m.vpOrgY;
            vpExtX = m.vpExtX;
            vpExtY = m.vpExtY;
            world = m.world;
        }
        break;
    }
    case EMR_INTERSECTCLIPRECT: {
        // The clip is the canvas state's, so saved states bring it back.
        const RectL& c = static_cast<const EMR_INTERSECTCLIPRECTRecord&>(record).Clip;
        // The sides are subtracted as doubles, so edges at opposite ends of the integer range do
        // not overflow.
        canvas.clipToRect({ double(c.Left), double(c.Top), double(c.Right) - c.Left, double(c.Bottom) - c.Top });
        break;
    }
    case EMR_EXCLUDECLIPRECT: {
        // The canvas only narrows its clip, so the rectangle is cut out of
        // the picture's box: the box one way round, the rectangle the other,
        // under the nonzero rule.
        const RectL& c = static_cast<const EMR_EXCLUDECLIPRECTRecord&>(record).Clip;
        // This leads from logical units to those the box is kept in. Its inverse brings the box's
        // corners back to logical units, which a path on the canvas has to be given in.
        const QuvMatrix toBase = QuvMatrix::Concat(world, Page());
        if (!Finite(toBase) || !(boxWidth > 0) || !(boxHeight > 0))
            break;
        const QuvMatrix toLogical = toBase.Inverted();
        // The outer ring goes a tenth beyond the box on each side so that the picture's own edges
        // are not clipped: a box from 0 to 200 gives a ring from -20 to 220.
        const double mx = boxWidth * 0.1, my = boxHeight * 0.1;
        const double corners[4][2] = { { boxLeft - mx, boxTop - my }, { boxLeft + boxWidth + mx, boxTop - my },
            { boxLeft + boxWidth + mx, boxTop + boxHeight + my }, { boxLeft - mx, boxTop + boxHeight + my } };
        double outer[4][2];
        for (int i = 0; i < 4; ++i) {
            outer[i][0] = toLogical.a * corners[i][0] + toLogical.c * corners[i][1] + toLogical.tx;
            outer[i][1] = toLogical.b * corners[i][0] + toLogical.d * corners[i][1] + toLogical.ty;
        }
        double inner[4][2] = { { double(c.Left), double(c.Top) }, { double(c.Right), double(c.Top) },
            { double(c.Right), double(c.Bottom) }, { double(c.Left), double(c.Bottom) } };
        // Twice the signed area of the four corners; its sign tells which way round they run. The
        // square (0, 0), (10, 0), (10, 10), (0, 10) gives +200, and the reverse order gives -200.
        auto area = [](const double(&q)[4][2]) {
            double sum = 0;
            for (int i = 0; i < 4; ++i)
                sum += q[i][0] * q[(i + 1) % 4][1] - q[(i + 1) % 4][0] * q[i][1];
            return sum;
        };
        // Swapping the second and fourth corners reverses the ring. A mirrored mapping or a
        // rectangle with its edges exchanged can make both run the same way, and the nonzero rule
        // would then leave no hole.
        if ((area(outer) > 0) == (area(inner) > 0))
            std::swap(inner[1], inner[3]);
        Ref<QuvPath> cut = canvas.makePath();
        for (const auto* ring : { &outer, &inner }) {
            cut->moveTo(float((*ring)[0][0]), float((*ring)[0][1]));
            for (int i = 1; i < 4; ++i)
                cut->lineTo(float((*ring)[i][0]), float((*ring)[i][1]));
            cut->closeSubPath();
        }
        canvas.clipToPath(cut.get());
        break;
    }
    case EMR_EXTSELECTCLIPRGN: {
        // A region narrows the clip (RGN_AND, RGN_COPY); its rectangles are
        // device units. An empty region, which lifts the clip, and the other
        // modes are passed over: the canvas can only narrow its clip.
        const auto& r = static_cast<const EMR_EXTSELECTCLIPRGNRecord&>(record);
        if (!r.m_bHasRgnData || r.RgnData.Data.empty() || (r.RegionMode_ != 1 && r.RegionMode_ != 5))
            break;
        Ref<QuvPath> region = canvas.makePath();
        for (const RectL& rect : r.RgnData.Data)
            region->addRect(
                { double(rect.Left), double(rect.Top), double(rect.Right) - rect.Left, double(rect.Bottom) - rect.Top },
                false);
        // The region is in device units, so the starting transform is put back while the clip is
        // set. saveState and restoreState would not do here, because restoring would take the new
        // clip away again.
        const QuvMatrix current = canvas.getCTM()->ctm();
        ResetTo(base->ctm());
        canvas.clipToPath(region.get());
        ResetTo(current);
        break;
    }
    case EMR_SETPOLYFILLMODE:
        // Value 1 is the alternate mode, the even-odd rule; any other value takes the winding
        // rule.
        fillMode = static_cast<const EMFValueStateRecord&>(record).Value == 1 ? QuvCanvas::kEOFillStroke
                                                                              : QuvCanvas::kFillStroke;
        break;
    case EMR_SETARCDIRECTION:
        arcDirection = int32_t(static_cast<const EMFValueStateRecord&>(record).Value);
        break;
    case EMR_SETTEXTALIGN:
        textAlign = static_cast<const EMFValueStateRecord&>(record).Value;
        break;
    case EMR_SETTEXTCOLOR: {
        const ColorRef c = static_cast<const EMFValueStateRecord&>(record).GetColor();
        textColor = canvas.makeColorB(c.Red, c.Green, c.Blue, 255);
        break;
    }
    case EMR_MOVETOEX: {
        const PointL& o = static_cast<const EMFPointStateRecord&>(record).Origin;
        curX = o.x;
        curY = o.y;
        if (depth != 0 && path)
            path->moveTo(float(o.x), float(o.y));
        break;
    }
    case EMR_LINETO: {
        const PointL& p = static_cast<const EMR_LINETORecord&>(record).Point_;
        if (depth != 0) {
            if (path)
                path->lineTo(float(p.x), float(p.y));
        } else {
            ApplyPenWidth();
            canvas.drawLine({ curX, curY }, { double(p.x), double(p.y) });
            curX = p.x;
            curY = p.y;
        }
        break;
    }
    case EMR_CREATEPEN:
        // A handle that is used again replaces the earlier object.
        objects[static_cast<const EMR_CREATEPENRecord&>(record).ihPen] = &record;
        break;
    case EMR_EXTCREATEPEN: {
        const auto& r = static_cast<const EMR_EXTCREATEPENRecord&>(record);
        ActivateExtPen(r);
        objects[r.ihPen] = &record;
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        const auto& r = static_cast<const EMR_CREATEBRUSHINDIRECTRecord&>(record);
        brush = r.LogBrush_;
        objects[r.ihBrush] = &record;
        break;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT:
        objects[static_cast<const EMR_CREATEDIBPATTERNBRUSHPTRecord&>(record).ihBrush] = &record;
        break;
    case EMR_EXTCREATEFONTINDIRECTW: {
        const auto& r = static_cast<const EMR_EXTCREATEFONTINDIRECTWRecord&>(record);
        objects[r.ihFonts] = &record;
        font = &r.elw;
        break;
    }
    case EMR_DELETEOBJECT:
        // Only the table entry goes. An object that is already in use stays in force, and an
        // unknown handle is ignored.
        objects.erase(static_cast<const EMFObjectIndexRecord&>(record).ihObject);
        break;
    case EMR_SELECTOBJECT: {
        const uint32_t index = static_cast<const EMFObjectIndexRecord&>(record).ihObject;
        // The top bit marks a stock object: 0x80000005 is number 5, the null brush.
        if (index & 0x80000000u) {
            StockObject(index - 0x80000000u);
            break;
        }
        auto found = objects.find(index);
        // An unknown handle leaves the current objects as they are.
        if (found == objects.end())
            break;
        const EMFRecordBase* r = found->second;
        if (r->Type_ == EMR_CREATEPEN) {
            const LogPen& p = static_cast<const EMR_CREATEPENRecord*>(r)->LogPen_;
            SetPenWidthColor(p.PenStyle_, uint32_t(p.Width.x), &p.ColorRef_);
        } else if (r->Type_ == EMR_CREATEBRUSHINDIRECT) {
            brush = static_cast<const EMR_CREATEBRUSHINDIRECTRecord*>(r)->LogBrush_;
            ActivateLogBrushEx(brush);
        } else if (r->Type_ == EMR_EXTCREATEPEN)
            ActivateExtPen(*static_cast<const EMR_EXTCREATEPENRecord*>(r));
        else if (r->Type_ == EMR_EXTCREATEFONTINDIRECTW)
            font = &static_cast<const EMR_EXTCREATEFONTINDIRECTWRecord*>(r)->elw;
        else if (r->Type_ == EMR_CREATEDIBPATTERNBRUSHPT)
            PatternBrush(*static_cast<const EMR_CREATEDIBPATTERNBRUSHPTRecord*>(r));
        break;
    }
    case EMR_BEGINPATH:
        ++depth;
        // Whatever an earlier path still held is dropped.
        path = canvas.makePath();
        break;
    case EMR_ENDPATH:
        --depth;
        break;
    case EMR_CLOSEFIGURE:
        if (path)
            path->closeSubPath();
        break;
    case EMR_FILLPATH:
        if (path && !path->isEmpty()) {
            path->closeSubPath();
            Draw(*path, fillMode == QuvCanvas::kEOFillStroke ? QuvCanvas::kEOFill : QuvCanvas::kFill);
        }
        path = nullptr;
        clipPending = false;
        break;
    case EMR_STROKEANDFILLPATH:
        if (path && !path->isEmpty()) {
            path->closeSubPath();
            Draw(*path, fillMode);
            path = nullptr;
        }
        clipPending = false;
        break;
    case EMR_STROKEPATH:
        if (path && !path->isEmpty()) {
            ApplyPenWidth();
            canvas.strokePath(path.get());
            path = nullptr;
        }
        clipPending = false;
        break;
    case EMR_SELECTCLIPPATH:
        clipPending = true;
        if (path)
            canvas.clipToPath(path.get());
        break;
    case EMR_POLYGON:
    case EMR_POLYGON16:
    case EMR_POLYLINE:
    case EMR_POLYLINE16: {
        const auto& r = static_cast<const PolyRecordBase&>(record);
        const bool close = record.Type_ == EMR_POLYGON || record.Type_ == EMR_POLYGON16;
        Points(SlotPath(), r.aPoints_.data(), r.aPoints_.size(), false);
        Finish(close ? fillMode : QuvCanvas::kStroke, close);
        break;
    }
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16:
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYLINE16: {
        const auto& r = static_cast<const PolyPolyRecordBase&>(record);
        const bool close = record.Type_ == EMR_POLYPOLYGON || record.Type_ == EMR_POLYPOLYGON16;
        // All the polygons go into one path and are painted together, so that the fill rule can
        // make holes where they overlap.
        QuvPath& p = SlotPath();
        size_t at = 0;
        for (uint32_t count : r.PolygonPointCount) {
            // The counts come from the file and may promise more points than there are: counts of
            // 3 and 5 over 6 points take 3 and 3. The cap also keeps at from passing the size, so
            // the subtraction cannot wrap.
            const size_t n = std::min<size_t>(count, r.aPoints.size() - at);
            Points(p, r.aPoints.data() + at, n, false);
            // Each polygon is closed by itself, which is why Finish below is told not to close
            // anything.
            if (close && n)
                p.closeSubPath();
            at += n;
        }
        Finish(close ? fillMode : QuvCanvas::kStroke, false);
        break;
    }
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16: {
        const auto& r = static_cast<const PolyRecordBase&>(record);
        const bool to = record.Type_ == EMR_POLYBEZIERTO || record.Type_ == EMR_POLYBEZIERTO16;
        const std::vector<PointL>& pts = r.aPoints_;
        QuvPath& p = SlotPath();
        size_t i = 0;
        if (!to) {
            if (pts.empty())
                break;
            p.moveTo(float(pts[0].x), float(pts[0].y));
            i = 1;
        } else if (p.isEmpty())
            p.moveTo(float(curX), float(curY));
        // Each curve takes three points, two controls and an end. A tail of fewer than three is
        // ignored: of 8 points, the first is the start, six make two curves and the last is left
        // out.
        for (; i + 2 < pts.size(); i += 3)
            p.cubicTo(float(pts[i].x), float(pts[i].y), float(pts[i + 1].x), float(pts[i + 1].y), float(pts[i + 2].x),
                float(pts[i + 2].y));
        if (!to && depth == 0) {
            Draw(p, QuvCanvas::kStroke);
            path = nullptr;
        }
        break;
    }
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16: {
        const auto& r = static_cast<const PolyRecordBase&>(record);
        QuvPath& p = SlotPath();
        if (p.isEmpty())
            p.moveTo(float(curX), float(curY));
        Points(p, r.aPoints_.data(), r.aPoints_.size(), true);
        break;
    }
    case EMR_ANGLEARC: {
        const auto& r = static_cast<const EMR_ANGLEARCRecord&>(record);
        SlotPath().arcTo(float(r.Center.x), float(r.Center.y), float(r.Radius), float(r.StartAngle * M_PI / 180),
            float(r.SweepAngle * M_PI / 180));
        break;
    }
    case EMR_ARCTO: {
        const auto& r = static_cast<const EMFArcRecord&>(record);
        QuvPath& p = SlotPath();
        if (p.isEmpty())
            p.moveTo(float(curX), float(curY));
        p.lineTo(float(r.Start.x), float(r.Start.y));
        Arc(p, r.Box, r.Start, r.End_);
        break;
    }
    case EMR_ELLIPSE:
    case EMR_RECTANGLE: {
        const RectL& b = static_cast<const EMFBoxRecord&>(record).Box;
        Ref<QuvPath> p = canvas.makePath();
        const QuvRect rect { double(b.Left), double(b.Top), double(b.Right) - b.Left, double(b.Bottom) - b.Top };
        if (record.Type_ == EMR_ELLIPSE)
            p->addEllipse(rect, false);
        else
            p->addRect(rect, false);
        Draw(*p, fillMode);
        break;
    }
    case EMR_ROUNDRECT: {
        const auto& r = static_cast<const EMR_ROUNDRECTRecord&>(record);
        const double L = r.Box.Left, T = r.Box.Top, R = r.Box.Right, B = r.Box.Bottom;
        // The record gives the full width and height of the corner ellipse, so its halves are the
        // radii: a width of 20 leaves the top edge running from L + 10 to R - 10.
        const double a = r.Corner.cx / 2.0, b = r.Corner.cy / 2.0;
        Ref<QuvPath> p = canvas.makePath();
        p->moveTo(float(L), float(T + b));
        p->quadTo(float(L), float(T), float(L + a), float(T));
        p->lineTo(float(R - a), float(T));
        p->quadTo(float(R), float(T), float(R), float(T + b));
        p->lineTo(float(R), float(B - b));
        p->quadTo(float(R), float(B), float(R - a), float(B));
        p->lineTo(float(L + a), float(B));
        p->quadTo(float(L), float(B), float(L), float(B - b));
        p->closeSubPath();
        Draw(*p, fillMode);
        break;
    }
    case EMR_ARC: {
        const auto& r = static_cast<const EMFArcRecord&>(record);
        Ref<QuvPath> p = canvas.makePath();
        p->moveTo(float(r.Start.x), float(r.Start.y));
        Arc(*p, r.Box, r.Start, r.End_);
        Draw(*p, QuvCanvas::kStroke);
        break;
    }
    case EMR_PIE:
        Pie(static_cast<const EMFArcRecord&>(record));
        break;
    case EMR_EXTTEXTOUTW:
        Text(static_cast<const EMR_EXTTEXTOutWRecord&>(record));
        break;
    case EMR_BITBLT:
        BitBlt(static_cast<const EMR_BITBLTRecord&>(record));
        break;
    case EMR_STRETCHBLT:
        StretchBlt(static_cast<const EMR_STRETCHBLTRecord&>(record));
        break;
    case EMR_STRETCHDIBITS:
        StretchDIBits(static_cast<const EMR_STRETCHDIBITSRecord&>(record));
        break;
    case EMR_ALPHABLEND:
        AlphaBlend(static_cast<const EMR_ALPHABLENDRecord&>(record));
        break;
    default:
        break;
    }
}

} // namespace

namespace {

// RLE8 or RLE4 bits as plain rows of the same bit count, bottom row first;
// what the runs leave out stays 0, and nothing is written past the rows.
std::vector<uint8_t> ExpandRunLength(const uint8_t* in, size_t length, uint64_t w, uint64_t h, uint16_t bits)
{
    // The same four-byte row padding as in Image, so that the result can be decoded as an ordinary
    // bitmap.
    const uint64_t stride = (w * bits + 31) / 32 * 4;
    std::vector<uint8_t> out(size_t(stride * h), 0);
    uint64_t x = 0, y = 0;
    // Pixels outside the bitmap are not stored, but x still moves on, so a run that is too long is
    // cut at the row's end and does not spill into the next row. With 4 bits an even x takes the
    // high half of its byte and an odd x the low half.
    auto put = [&](uint8_t index) {
        if (x < w && y < h) {
            uint8_t& byte = out[size_t(y * stride + (bits == 8 ? x : x / 2))];
            if (bits == 8)
                byte = index;
            else
                byte = uint8_t(x % 2 ? (byte & 0xF0) | (index & 15) : (byte & 15) | (index << 4));
        }
        ++x;
    };
    size_t i = 0;
    while (i + 1 < length && y < h) {
        const uint8_t count = in[i], value = in[i + 1];
        i += 2;
        // An encoded run. With 4 bits the value holds two colours used in turn: a count of 5 with
        // value 0x12 gives 1, 2, 1, 2, 1.
        if (count) {
            for (uint32_t k = 0; k < count; ++k)
                put(bits == 8 ? value : (k % 2 ? value & 15 : value >> 4));
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            // A move by two unsigned bytes, right and on to later rows; the pixels passed over
            // stay 0.
            if (i + 1 >= length)
                break;
            x += in[i];
            y += in[i + 1];
            i += 2;
        } else {
            // An absolute run of value pixels, padded to a word.
            const size_t bytes = bits == 8 ? value : (size_t(value) + 1) / 2;
            // Five pixels at 4 bits take 3 bytes and one of padding, which the step after the loop
            // skips. Data that breaks off early ends the run.
            for (uint32_t k = 0; k < value && i + (bits == 8 ? k : k / 2) < length; ++k) {
                const uint8_t b = in[i + (bits == 8 ? k : k / 2)];
                put(bits == 8 ? b : (k % 2 ? b & 15 : b >> 4));
            }
            i += bytes + (bytes & 1);
        }
    }
    return out;
}

} // namespace

// Reads the fields at the fixed offsets of a 40-byte header, byte by byte. A missing or shorter
// buffer gives a default header, and the values are passed on unchecked, so callers must test the
// sides and the bit count.
BitmapInfoHeader UIEMFHelper::SetupBitmapHeader(const uint8_t* buffer, size_t length)
{
    BitmapInfoHeader h;
    if (!buffer || length < 40)
        return h;
    h.HeaderSize = LE32(buffer);
    h.Width = int32_t(LE32(buffer + 4));
    h.Height = int32_t(LE32(buffer + 8));
    h.Planes = uint16_t(buffer[12] | buffer[13] << 8);
    h.BitCount = uint16_t(buffer[14] | buffer[15] << 8);
    h.Compression = LE32(buffer + 16);
    h.ImageSize = LE32(buffer + 20);
    h.XPelsPerMeter = int32_t(LE32(buffer + 24));
    h.YPelsPerMeter = int32_t(LE32(buffer + 28));
    h.ColorUsed = LE32(buffer + 32);
    h.ColorImportant = LE32(buffer + 36);
    return h;
}

// Decodes a bitmap to four bytes a pixel, blue, green, red, alpha, with rows in stored order. An
// empty result means the bitmap cannot be used. bitsLength sets the row length as well, being
// divided by the height, so it should be the padded row size times the height even when fewer
// bytes are present; the missing ones read as 0.
std::vector<uint8_t> UIEMFHelper::BitmapBufferFromDibBitsExt(const BitmapInfoHeader& header, uint64_t bitsOffset,
    uint64_t bitsLength, int32_t width, int32_t height, const std::vector<uint8_t>& buffer)
{
    const uint64_t w = uint64_t(std::abs(int64_t(width))), h = uint64_t(std::abs(int64_t(height)));
    const uint16_t bits = header.BitCount;
    if (h == 0 || w == 0 || w * h > kMaxBitmapPixels
        || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return {};
    if (bitsOffset > buffer.size())
        return {};
    // The bits present: never past the buffer, whatever the record says.
    const uint64_t present = std::min<uint64_t>(bitsLength, buffer.size() - bitsOffset);
    const uint8_t* data = buffer.data() + bitsOffset;
    const uint64_t stride = bitsLength / h;
    std::vector<uint8_t> out;
    // A failed allocation becomes the engine's own exception, which drawEMFObject catches for the
    // record at hand.
    try {
        out.assign(size_t(w * h * 4), 0);
    } catch (const std::bad_alloc&) {
        EngineException::RaiseOutOfMemory();
    }
    // Run-length bits are expanded first, then decoded as plain rows.
    if ((header.Compression == 1 && bits == 8) || (header.Compression == 2 && bits == 4)) {
        std::vector<uint8_t> rows = ExpandRunLength(
            buffer.data() + bitsOffset, size_t(std::min<uint64_t>(bitsLength, buffer.size() - bitsOffset)), w, h, bits);
        BitmapInfoHeader plain = header;
        // Clearing the compression is what ends the recursion: the second call takes the plain
        // path.
        plain.Compression = 0;
        // The header and the colour table are copied in front of the expanded rows, so bitsOffset
        // and the palette lookups still hold.
        std::vector<uint8_t> expanded(buffer.begin(), buffer.begin() + size_t(bitsOffset));
        const uint64_t length = rows.size();
        expanded.insert(expanded.end(), rows.begin(), rows.end());
        return BitmapBufferFromDibBitsExt(plain, bitsOffset, length, width, height, expanded);
    }
    // Value 0 is plain rows and 3 is bit fields; anything else cannot be decoded here.
    if (header.Compression != 0 && header.Compression != 3)
        return {};
    // The colour table follows the header, whatever its form.
    const uint64_t table = header.HeaderSize >= 40 && header.HeaderSize <= bitsOffset ? header.HeaderSize : 40;
    // 16-bit bit fields of 5-6-5 against the default 5-5-5.
    bool rgb565 = false;
    // The three channel masks follow the 40-byte header, with green second, at byte 44. A green
    // mask of 0x07E0 covers six bits, which sets 5-6-5 apart.
    if (header.Compression == 3 && bits == 16 && bitsOffset >= 52 && buffer.size() >= 52)
        rgb565 = LE32(buffer.data() + 44) == 0x07E0;
    auto entry = [&](uint32_t index, uint8_t* pixel) {
        // Palette entries take four bytes: with a 40-byte header, index 2 is read at 48. An index
        // whose entry would reach into the pixel data leaves the colour black, and still opaque.
        const uint64_t at = table + 4 * uint64_t(index);
        if (at + 4 <= bitsOffset && at + 4 <= buffer.size()) {
            pixel[0] = buffer[size_t(at)];
            pixel[1] = buffer[size_t(at + 1)];
            pixel[2] = buffer[size_t(at + 2)];
        }
        pixel[3] = 255;
    };
    auto byteAt = [&](uint64_t at) -> uint8_t { return at < present ? data[size_t(at)] : 0; };
    for (uint64_t y = 0; y < h; ++y) {
        const uint64_t row = y * stride;
        uint8_t* line = out.data() + size_t(y * w * 4);
        uint64_t count = 0;
        switch (bits) {
        case 1:
            // No more pixels are read than the row length holds; any to the right of that stay 0
            // and therefore clear.
            count = std::min<uint64_t>(w, stride * 8);
            for (uint64_t x = 0; x < count; ++x)
                entry((byteAt(row + x / 8) >> (7 - x % 8)) & 1, line + x * 4);
            break;
        case 4:
            count = std::min<uint64_t>(w, stride * 2);
            for (uint64_t x = 0; x < count; ++x)
                entry((byteAt(row + x / 2) >> (x % 2 ? 0 : 4)) & 15, line + x * 4);
            break;
        case 8:
            count = std::min<uint64_t>(w, stride);
            for (uint64_t x = 0; x < count; ++x)
                entry(byteAt(row + x), line + x * 4);
            break;
        case 16:
            count = std::min<uint64_t>(w, stride / 2);
            for (uint64_t x = 0; x < count; ++x) {
                const uint32_t v = byteAt(row + 2 * x) | byteAt(row + 2 * x + 1) << 8;
                // Blue is in the lowest bits. Five bits are stretched so that both ends are exact:
                // 0 stays 0, 16 becomes 131 and 31 becomes 255.
                line[x * 4] = uint8_t((v & 31) * 255 / 31);
                if (rgb565) {
                    line[x * 4 + 1] = uint8_t(((v >> 5) & 63) * 255 / 63);
                    line[x * 4 + 2] = uint8_t(((v >> 11) & 31) * 255 / 31);
                } else {
                    line[x * 4 + 1] = uint8_t(((v >> 5) & 31) * 255 / 31);
                    line[x * 4 + 2] = uint8_t(((v >> 10) & 31) * 255 / 31);
                }
                line[x * 4 + 3] = 255;
            }
            break;
        case 24:
            count = std::min<uint64_t>(w, stride / 3);
            for (uint64_t x = 0; x < count; ++x) {
                line[x * 4] = byteAt(row + 3 * x);
                line[x * 4 + 1] = byteAt(row + 3 * x + 1);
                line[x * 4 + 2] = byteAt(row + 3 * x + 2);
                line[x * 4 + 3] = 255;
            }
            break;
        case 32:
            count = std::min<uint64_t>(w, stride / 4);
            for (uint64_t x = 0; x < count; ++x) {
                line[x * 4] = byteAt(row + 4 * x);
                line[x * 4 + 1] = byteAt(row + 4 * x + 1);
                line[x * 4 + 2] = byteAt(row + 4 * x + 2);
                // An all-zero alpha byte (the common BI_RGB case) is opaque.
                line[x * 4 + 3] = 255;
            }
            break;
        default:
            break;
        }
    }
    return out;
}

// Only the whole name "arial bold", in any mix of ASCII case, gives the bold face; every other
// name, the empty one included, gives the regular one.
Ref<String> UIEMFHelper::FontNameFromEMFFontString(const std::u16string& name)
{
    std::u16string lower = name;
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    }
    return String::Create(lower == u"arial bold" ? u"ArialMT-Bold" : u"ArialMT");
}

// Draws the picture into a width by height area at the canvas's origin. The transform, fill and
// stroke are changed and not put back here, so a caller that needs them must save the canvas state
// around the call.
void UIEMFHelper::drawEMFObject(const EMFObject* emf, QuvCanvas& canvas, double width, double height)
{
    if (!emf || !emf->m_pHeaderRecord)
        return;
    const EMFHeader& header = emf->m_pHeaderRecord->Header_;
    // The picture's frame in device units by the reference device's pixels
    // a millimetre: Bounds is only the ink the writer measured, often cut
    // short or empty. Without a usable frame, Bounds stands.
    double left = header.Bounds.Left, top = header.Bounds.Top;
    double w = double(header.Bounds.Right) - left, h = double(header.Bounds.Bottom) - top;
    const RectL& frame = header.Frame_;
    if (header.Millimeters.cx && header.Millimeters.cy && header.Device.cx && header.Device.cy
        && frame.Right > frame.Left && frame.Bottom > frame.Top) {
        // The frame is in hundredths of a millimetre, hence the 100. A device 1920 pixels and 480
        // mm wide gives 0.04 pixels a unit, so a frame 10000 units wide, or 100 mm, becomes 400
        // pixels.
        const double fx = double(header.Device.cx) / (double(header.Millimeters.cx) * 100);
        const double fy = double(header.Device.cy) / (double(header.Millimeters.cy) * 100);
        left = frame.Left * fx;
        top = frame.Top * fy;
        w = (double(frame.Right) - frame.Left) * fx;
        h = (double(frame.Bottom) - frame.Top) * fy;
    }
    // The comparisons are written negated so that a NaN fails them as well as a size too small to
    // divide by.
    if (!(std::fabs(w) > 1e-9) || !(std::fabs(h) > 1e-9) || !std::isfinite(w) || !std::isfinite(h)
        || !std::isfinite(width) || !std::isfinite(height))
        return;
    // Points are shifted first and scaled second, the reverse of the order of the calls. With left
    // 50, a width of 100 and a target of 200, x 50 goes to 0 and x 150 to 200. Both calls must
    // come before the playback is made, which takes this transform as its base.
    canvas.scaleCTM(float(width / w), float(height / h));
    canvas.setFillColorR(kEMFTransparent);
    canvas.translateCTM(float(-left), float(-top));
    EMFPlayback playback(canvas, header);
    playback.boxLeft = left;
    playback.boxTop = top;
    playback.boxWidth = std::fabs(w);
    playback.boxHeight = std::fabs(h);
    // Bounds may have its edges exchanged. The box is then turned to a positive size: left 100
    // with a width of -30 becomes 70 to 100.
    if (w < 0)
        playback.boxLeft += w;
    if (h < 0)
        playback.boxTop += h;
    // Outlines are black until a record sets another pen.
    canvas.setStrokeColorB(0, 0, 0, 255);
    for (const Ref<EMFRecordBase>& record : emf->m_pRecords) {
        // A bitmap too large for memory is left out; the rest still draws.
        try {
            playback.Play(*record);
        } catch (const EngineException&) {
        } catch (const std::bad_alloc&) {
        }
    }
}

} // namespace kelmo
