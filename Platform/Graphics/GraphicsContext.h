#pragma once

// The 2-D graphics context the app draws into, over Cairo. Three kinds:
// - image contexts for views: a size in points at a scale, y down from the
//   top left (CreateImage makes one of whole pixels at scale 1);
// - bitmap contexts: y up from the bottom left, whose pixels read back as
//   RGBA premultiplied alpha-last rows of 4 x width bytes, or one byte of
//   grey a pixel;
// - PDF contexts over a file or memory: pages begun and ended explicitly,
//   each with its media box (612 x 792 by default), y up.
//
// The graphics state (clip, fill and stroke paint, line settings, dash,
// alpha, antialiasing, interpolation, shadow, text matrix and position, and
// the current transformation) is saved and restored as a stack. The current
// transformation (CTM) maps user space to the context's default user space;
// GetCTM adds the device scale and the base flip. Transform steps apply
// before the existing transformation.
//
// Errors are forgiving, never sticky: a NaN or infinite argument drops the
// call, a singular CTM draws nothing until the restore that removes it,
// invalid dashes and a restore without a save are ignored, and nothing
// invalid is ever handed to Cairo.
//
// Shadows: the offset and blur are in the context's default user space,
// whatever the CTM; so +y moves a shadow down on an image context and up on
// bitmap and PDF contexts. The blur is three box blurs approximating a
// Gaussian of standard deviation blur / 2, worked only over the clip.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsGradient.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/Graphics/GraphicsPattern.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace kelmo {

class GraphicsContext final : public Object {
public:
    enum class FillRule { kWinding, kEvenOdd };
    enum class Kind { kImage, kBitmap, kPDF };
    enum class BitmapFormat { kRGBA, kGrey };
    // Path drawing modes; any other value is kFill.
    enum DrawingMode { kFill = 0, kEOFill = 1, kStroke = 2, kFillStroke = 3, kEOFillStroke = 4 };
    // Image interpolation qualities.
    enum Interpolation {
        kInterpolationDefault = 0,
        kInterpolationNone = 1,
        kInterpolationLow = 2,
        kInterpolationHigh = 3,
        kInterpolationMedium = 4
    };

    // A new transparent image context of width x height pixels at scale 1,
    // y down; null when the size cannot be held.
    static RefPtr<GraphicsContext> CreateImage(int width, int height);
    // An image context of size points at scale pixels a point (pixel size
    // rounded up); null when that cannot be held.
    static RefPtr<GraphicsContext> CreateImageContext(GraphicsSize size, double scale);
    // A bitmap context of width x height pixels, y up.
    static RefPtr<GraphicsContext> CreateBitmap(int width, int height, BitmapFormat format);
    // A PDF context; pages are written to memory and, for a path, to the
    // file when the context is closed.
    static RefPtr<GraphicsContext> CreatePDF(const std::string& path, GraphicsRect mediaBox = { 0, 0, 612, 792 });
    static RefPtr<GraphicsContext> CreatePDFData(GraphicsRect mediaBox = { 0, 0, 612, 792 });
    // A PDF context whose bytes go to sink as they are made, never held
    // whole (GetPDFBytes stays empty); a sink answering false fails the
    // document, so ClosePDF answers false.
    using PDFSink = std::function<bool(std::span<const uint8_t>)>;
    static RefPtr<GraphicsContext> CreatePDFStream(PDFSink sink, GraphicsRect mediaBox = { 0, 0, 612, 792 });
    // A picture drawn on a PDF page with its edges extended is padded to the
    // drawn area here, as Cairo would pad it at the page's end, so the page
    // holds one copy of its pixels rather than two. Off, Cairo pads it; the
    // bytes are the same either way. On by default, for every context.
    static void SetPadsPDFPictures(bool on);
    // A new context holding the image decoded from a PNG file; null when the
    // file is absent or does not decode.
    static RefPtr<GraphicsContext> CreateFromPNGFile(const std::string& path);

    ~GraphicsContext() override;

    Kind GetKind() const { return m_kind; }
    // Pixels of an image or bitmap context; points of the current PDF page.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    double GetScale() const { return m_scale; }

    // The current-context stack (per thread).
    static void PushCurrent(GraphicsContext& context);
    static void PopCurrent();
    static GraphicsContext* GetCurrent();

    // PDF pages: a page begun with its media box (the context's default when
    // null), drawn, and ended. Drawing outside a page draws nothing.
    bool BeginPage(const GraphicsRect* mediaBox = nullptr);
    void EndPage();
    // Ends the document (and a page left open); writes the file of CreatePDF.
    bool ClosePDF();
    // The document's bytes once closed (of CreatePDF and CreatePDFData).
    const std::vector<uint8_t>& GetPDFBytes() const { return m_pdfBytes; }

    // Graphics state.
    void SaveState();
    void RestoreState();
    size_t GetStateDepth() const { return m_stack.size() + m_overflowDepth; }

    void TranslateCTM(double tx, double ty);
    void ScaleCTM(double sx, double sy);
    void RotateCTM(double radians);
    void ConcatCTM(const GraphicsTransform& transform);
    // User space to device pixels: the CTM with the device scale and flip.
    GraphicsTransform GetCTM() const;
    // The CTM relative to the default user space.
    const GraphicsTransform& GetUserCTM() const { return m_state.ctm; }
    const GraphicsTransform& GetBaseTransform() const { return m_base; }
    double GetHorizontalScaleFactor() const { return GetCTM().HorizontalScale(); }
    double GetVerticalScaleFactor() const { return GetCTM().VerticalScale(); }
    GraphicsSize ConvertSizeToDeviceSpace(GraphicsSize size) const;
    // The clip's bounding box in user space.
    GraphicsRect GetClipBoundingBox() const;

    // Sets every pixel to the colour, ignoring the current path.
    void Clear(const GraphicsColor& color);
    // Edges drawn hard (each pixel in or out) or smoothed.
    void SetAntialias(bool on);
    // On pixels, a lone straight stroke along an axis painted as the whole
    // rows (or columns) its edges round to, at least one: a thin rule shows
    // as one full row wherever it falls, not as two faint ones. Off by
    // default; PDF output is never changed.
    void SetAlignsStrokesToPixels(bool on);
    void SetFillColor(const GraphicsColor& color);
    void SetStrokeColor(const GraphicsColor& color);
    void SetFillPattern(RefPtr<GraphicsPattern> pattern);
    void SetStrokePattern(RefPtr<GraphicsPattern> pattern);
    // 0 is the thinnest line the device shows: one device pixel.
    void SetLineWidth(double width);
    double GetLineWidth() const { return m_state.lineWidth; }
    void SetLineCap(int cap); // 0 butt, 1 round, 2 square
    void SetLineJoin(int join); // 0 miter, 1 round, 2 bevel
    void SetMiterLimit(double limit);
    // A count of 0 gives a solid line; negative, non-finite or all-zero
    // lengths leave the dash as it was.
    void SetLineDash(double phase, const double* lengths, size_t count);
    void SetAlpha(double alpha);
    void SetInterpolationQuality(int quality);
    int GetInterpolationQuality() const { return m_state.interpolation; }
    void SetShadow(GraphicsSize offset, double blur, const GraphicsColor& color);
    void ClearShadow();
    void SetTextMatrix(const GraphicsTransform& matrix);
    const GraphicsTransform& GetTextMatrix() const { return m_state.textMatrix; }
    void SetTextPosition(double x, double y);
    GraphicsPoint GetTextPosition() const { return m_state.textPosition; }
    // The fill rule FillPath() without a rule uses.
    void SetFillRule(FillRule rule) { m_state.fillRule = rule; }

    // The current path, in user space when each element is added. Each
    // command after the first needs a current point; LineTo and the curves
    // without one start their figure where they are.
    void BeginPath();
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void QuadCurveTo(double x1, double y1, double x2, double y2);
    // The part of the ellipse with centre (cx, cy) and radii (rx, ry) from
    // parametric angle start to start + sweep (radians; positive turns from
    // +x towards +y), joined to the current point by a line.
    void AddEllipticalArc(double cx, double cy, double rx, double ry, double start, double sweep);
    void ClosePath();
    void AddPath(const GraphicsPath& path);
    void AddRect(const GraphicsRect& rect);
    bool HasCurrentPoint() const;
    // The path replaced by its stroked outline with the current line
    // settings: a later fill paints the band, a later clip clips to it.
    void ReplacePathWithStrokedPath();

    // Painting consumes the current path.
    void FillPath();
    void FillPath(FillRule rule);
    void StrokePath();
    void FillAndStrokePath();
    void DrawPath(int mode);
    void FillRect(const GraphicsRect& rect);
    void StrokeRect(const GraphicsRect& rect);
    void FillEllipse(const GraphicsRect& rect);

    // Clipping intersects the clip with the current path (consumed), a rect
    // or the coverage of an image drawn into rect: a mask's painting
    // samples, a grey image's grey, a colour image's alpha.
    void Clip(FillRule rule = FillRule::kWinding);
    void ClipToRect(const GraphicsRect& rect);
    void ClipToMask(const GraphicsRect& rect, const GraphicsImage& mask);

    // Gradients over the clip, along the axis or between the circles.
    void DrawLinearGradient(
        const GraphicsGradient& gradient, GraphicsPoint start, GraphicsPoint end, GraphicsGradientExtend extend);
    void DrawRadialGradient(const GraphicsGradient& gradient, GraphicsPoint startCentre, double startRadius,
        GraphicsPoint endCentre, double endRadius, GraphicsGradientExtend extend);

    // The image scaled into rect in user space, its first row at the rect's
    // greatest y. An image mask paints the fill through its painting samples.
    void DrawImage(const GraphicsRect& rect, const GraphicsImage& image);
    // Draws caller content (text glyphs) with the fill paint, alpha, clip
    // and shadow: draw adds shapes to cr's path in device space and fills.
    void DrawWithFill(const std::function<void(cairo_t* cr)>& draw);
    // Caller shapes (glyph outlines) added to the current path, to be
    // filled or stroked as any path is: add builds them on cr in device
    // space (cr's matrix is the identity).
    void AddNativePath(const std::function<void(cairo_t* cr)>& add);
    // Caller content drawn straight onto the context's surface (vectors and
    // text stay vectors and text in a PDF context): draw gets cr in user
    // space, inside the clip; alpha, masks and shadows do not apply.
    void DrawNative(const std::function<void(cairo_t* cr)>& draw);

    // The image or bitmap context's own pixels, flushed, to be read (as a
    // window back end copies a kept frame to the screen) while nothing
    // draws; null for PDF contexts.
    cairo_surface_t* GetImageSurface() const;

    // The image or bitmap context's own pixels as an image, not copied:
    // drawing into the context later changes the image too (a PDF page
    // that drew it keeps the pixels it drew). For a context about to go,
    // or one kept as a backing store whose image only its owner draws;
    // null for PDF contexts.
    RefPtr<GraphicsImage> CreateSharedImage() const;
    // Whether CreateImageContext(size, scale) would make a context of this
    // one's pixels and scale (an image context kept may then serve for it).
    bool MatchesImageContext(GraphicsSize size, double scale) const;
    // An image or bitmap context back in the state it was made with (the
    // default graphics state, nothing saved, no path, no clip), its pixels
    // kept: a context kept across drawings begins each as a new one would.
    void ResetState();

    // A copy of the pixels (image and bitmap contexts), or of the pixels
    // inside rect (in points, scaled to pixels); null for PDF contexts.
    RefPtr<GraphicsImage> CreateImageSnapshot() const;
    RefPtr<GraphicsImage> CreateImageSnapshot(const GraphicsRect& rect) const;
    // A bitmap context's bytes in its own layout, rows from the top.
    std::vector<uint8_t> CopyBitmapBytes() const;
    size_t GetBytesPerRow() const;

    // Writes the image as PNG; false when it could not be written.
    bool WritePNG(const std::string& path) const;
    // The pixel at (x, y); transparent black outside the image.
    GraphicsPixel GetPixel(int x, int y) const;
    // Every pixel, row by row from the top: width x height entries.
    std::vector<GraphicsPixel> GetPixels() const;

    // The blur shadows use, in place over an A8 surface: three box blurs
    // approximating a Gaussian of the standard deviation (device pixels).
    static void BlurAlpha(cairo_surface_t* surface, double deviation);

private:
    struct Paint {
        GraphicsColor color;
        RefPtr<GraphicsPattern> pattern;
    };
    struct Shadow {
        bool on = false;
        GraphicsSize offset;
        double blur = 0;
        GraphicsColor color;
    };
    struct MaskClip;
    struct StrokedOutline;
    struct State {
        GraphicsTransform ctm;
        Paint fill, stroke;
        double lineWidth = 1;
        int cap = 0, join = 0;
        double miterLimit = 10;
        std::vector<double> dash;
        double dashPhase = 0;
        double alpha = 1;
        bool antialias = true;
        bool alignStrokes = false;
        int interpolation = kInterpolationDefault;
        Shadow shadow;
        GraphicsTransform textMatrix;
        GraphicsPoint textPosition;
        FillRule fillRule = FillRule::kWinding;
        std::shared_ptr<MaskClip> mask;
    };

    GraphicsContext(
        Kind kind, cairo_surface_t* surface, int width, int height, double scale, const GraphicsTransform& base);
    bool Drawable() const;
    void AddPath(const GraphicsPath& path, bool skipFirstMove);
    GraphicsTransform DeviceMatrix() const;
    GraphicsPoint Device(double x, double y) const;
    void SetCTM(const GraphicsTransform& ctm);
    void ApplyDeviceMatrix(cairo_t* cr) const;
    // The stroke of SetAlignsStrokesToPixels, when it is on and the path
    // one such segment; false, nothing done, otherwise.
    bool FillAlignedStroke(cairo_t* cr) const;
    void ApplyStrokeStyle(cairo_t* cr) const;
    void SetSource(cairo_t* cr, const Paint& paint) const;
    // A borrowed paint operation: it runs within the call that takes it,
    // so nothing is copied or allocated per fill.
    class PaintOp {
    public:
        template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, PaintOp>>>
        PaintOp(F&& op) // NOLINT(google-explicit-constructor): lambdas pass as they are
            : m_op(const_cast<void*>(static_cast<const void*>(&op))),
              m_call([](void* target, cairo_t* cr) { (*static_cast<std::remove_reference_t<F>*>(target))(cr); })
        {
        }
        void operator()(cairo_t* cr) const { m_call(m_op, cr); }

    private:
        void* m_op;
        void (*m_call)(void*, cairo_t*);
    };
    // Runs op (which paints with cr's current path and then clears it) with
    // the shadow, the alpha and the mask clip.
    void Paint(PaintOp op);
    void PaintShadow(PaintOp op);
    void IntersectMask(cairo_surface_t* coverage, int x, int y);
    bool DeviceClipBox(int& x0, int& y0, int& x1, int& y1) const;
    void Attach(cairo_surface_t* surface);

    Kind m_kind;
    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
    int m_width;
    int m_height;
    double m_scale;
    GraphicsTransform m_base;
    State m_state;
    // The device matrix of the last CTM and base asked about, and whether
    // Cairo can take it: every path point and paint asks.
    struct DeviceCache {
        GraphicsTransform ctm;
        GraphicsTransform base;
        GraphicsTransform device;
        bool usable = false;
        bool valid = false;
    };
    mutable DeviceCache m_device;
    std::vector<State> m_stack;
    size_t m_overflowDepth = 0;
    std::shared_ptr<StrokedOutline> m_outline;
    BitmapFormat m_bitmapFormat = BitmapFormat::kRGBA;
    // PDF documents.
    std::string m_pdfPath;
    GraphicsRect m_defaultMediaBox;
    bool m_pageOpen = false;
    bool m_closed = false;
    std::vector<uint8_t> m_pdfBytes;
    // Pictures padded for the open page, held until it ends: released
    // sooner, Cairo would copy each to keep it.
    std::vector<cairo_surface_t*> m_pagePictures;
};

} // namespace kelmo
