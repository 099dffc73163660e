#include "Platform/Graphics/GraphicsContext.h"

#include "Platform/Foundation/AtomicFileWriter.h"
#include "Platform/Graphics/CoverageRaster.h"
#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/GraphicsNumbers.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace kelmo {

namespace {

using GraphicsNumbers::Clamp;
using GraphicsNumbers::Finite;
using GraphicsNumbers::Unit;
using GraphicsNumbers::Unpremultiply;

cairo_matrix_t ToCairo(const GraphicsTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// A matrix Cairo accepts: invertible with a finite inverse, and not so
// large that a pen or a pattern built under it overflows.
bool Usable(const GraphicsTransform& t)
{
    if (!t.IsInvertible() || !t.Inverted().IsFinite())
        return false;
    for (double v : { t.a, t.b, t.c, t.d })
        if (std::fabs(v) > 1e9)
            return false;
    return true;
}

thread_local std::vector<RefPtr<GraphicsContext>> g_currentStack;

// Interpolation qualities: default, none, low, high, medium.
const cairo_filter_t kFilters[]
    = { CAIRO_FILTER_GOOD, CAIRO_FILTER_NEAREST, CAIRO_FILTER_BILINEAR, CAIRO_FILTER_BEST, CAIRO_FILTER_GOOD };

// A PDF surface's bytes: gathered in memory or handed to a sink as Cairo
// makes them; owned by the surface.
struct PDFByteSink {
    std::vector<uint8_t> bytes;
    GraphicsContext::PDFSink sink;
};

cairo_user_data_key_t g_pdfBytesKey;

cairo_status_t AppendPDFBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<PDFByteSink*>(closure);
    if (out->sink)
        return out->sink(std::span<const uint8_t>(data, length)) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
    out->bytes.insert(out->bytes.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool MediaBoxOK(const GraphicsRect& box)
{
    return Finite({ box.x, box.y, box.width, box.height }) && box.width > 0 && box.height > 0
        && box.width <= GraphicsLimits::kMaxPDFPageSide && box.height <= GraphicsLimits::kMaxPDFPageSide
        && std::fabs(box.x) <= GraphicsLimits::kMaxCoordinate && std::fabs(box.y) <= GraphicsLimits::kMaxCoordinate;
}

// ---- Edge-padded pictures in PDF output
//
// A picture drawn with its edges extended (EXTEND_PAD) reaches the PDF
// as a copy of the picture padded to the drawn area, which Cairo 1.16
// makes when the page ends, beside its own copy of the picture it took
// when ours was released. A page of large pictures held both copies of
// each at once. The copy Cairo would make is made here, the same way (the
// same rectangle, the same pixels), and Cairo is handed that: it then
// finds nothing to pad and keeps the one copy.

std::atomic<bool> g_padsPDFPictures { true };

// Set on a context's surface once an image shares its pixels, until the
// context goes: such an image may still change after it is drawn.
cairo_user_data_key_t g_liveContextKey;

// A copy of an image surface's pixels; null when it cannot be made.
cairo_surface_t* CopyOfImageSurface(cairo_surface_t* source)
{
    cairo_surface_t* copy = cairo_image_surface_create(cairo_image_surface_get_format(source),
        cairo_image_surface_get_width(source), cairo_image_surface_get_height(source));
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    return copy;
}

// Cairo's 24.8 fixed point: rounding to nearest, ties to even.
int64_t PadFixed(double v)
{
    return static_cast<int64_t>(std::nearbyint(v * 256.0));
}

int64_t PadFloor(int64_t f)
{
    return f >= 0 ? f / 256 : -((-f + 255) / 256);
}

int64_t PadCeil(int64_t f)
{
    return -PadFloor(-f);
}

// The padded copy of image for a fill of cr's current path (built in
// device space, the matrix at the identity) with image placed by place,
// and where its top left lies in the image's pixels; null, changing
// nothing, where Cairo would not pad or where its padding is not the one
// mirrored here.
cairo_surface_t* PaddedForPDF(cairo_t* cr, cairo_surface_t* image, const cairo_matrix_t& place, int& padX, int& padY)
{
    const int version = cairo_version();
    if (!g_padsPDFPictures.load(std::memory_order_relaxed) || version < CAIRO_VERSION_ENCODE(1, 16, 0)
        || version >= CAIRO_VERSION_ENCODE(1, 17, 0))
        return nullptr;
    if (place.xy != 0 || place.yx != 0 || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return nullptr;
    // The operation's extents in device pixels: the path's box rounded
    // out, inside the clip and the page.
    cairo_path_t* path = cairo_copy_path(cr);
    if (!path || path->status != CAIRO_STATUS_SUCCESS) {
        if (path)
            cairo_path_destroy(path);
        return nullptr;
    }
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& head = path->data[i];
        const int points = head.header.type == CAIRO_PATH_CLOSE_PATH ? 0
            : head.header.type == CAIRO_PATH_CURVE_TO                ? 3
                                                                     : 1;
        for (int k = 1; k <= points && i + k < path->num_data; ++k) {
            const double x = path->data[i + k].point.x, y = path->data[i + k].point.y;
            minX = any ? std::min(minX, x) : x;
            maxX = any ? std::max(maxX, x) : x;
            minY = any ? std::min(minY, y) : y;
            maxY = any ? std::max(maxY, y) : y;
            any = true;
        }
        if (head.header.length <= 0)
            break;
    }
    cairo_path_destroy(path);
    if (!any || !(minX < maxX) || !(minY < maxY))
        return nullptr;
    double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    cairo_clip_extents(cr, &cx1, &cy1, &cx2, &cy2);
    const double limit = GraphicsLimits::kMaxCoordinate;
    if (!(std::fabs(minX) < limit && std::fabs(maxX) < limit && std::fabs(minY) < limit && std::fabs(maxY) < limit
            && std::fabs(cx1) < limit && std::fabs(cx2) < limit && std::fabs(cy1) < limit && std::fabs(cy2) < limit))
        return nullptr;
    const double x1 = std::max(std::floor(minX), std::floor(cx1)), x2 = std::min(std::ceil(maxX), std::ceil(cx2));
    const double y1 = std::max(std::floor(minY), std::floor(cy1)), y2 = std::min(std::ceil(maxY), std::ceil(cy2));
    if (!(x1 < x2) || !(y1 < y2))
        return nullptr;
    // The extents in the image's pixels, as Cairo maps them: through the
    // source matrix (the inverse of the placement; the source sits at the
    // origin), the two extreme points of each axis.
    cairo_matrix_t source = place;
    if (cairo_matrix_invert(&source) != CAIRO_STATUS_SUCCESS || source.xy != 0 || source.yx != 0)
        return nullptr;
    const double ax = x1 * source.xx, bx = x2 * source.xx, ay = y1 * source.yy, by = y2 * source.yy;
    const double px1 = std::min(ax, bx) + source.x0, px2 = std::max(ax, bx) + source.x0;
    const double py1 = std::min(ay, by) + source.y0, py2 = std::max(ay, by) + source.y0;
    if (!(std::fabs(px1) < limit && std::fabs(px2) < limit && std::fabs(py1) < limit && std::fabs(py2) < limit))
        return nullptr;
    const int64_t f1x = PadFixed(px1), f1y = PadFixed(py1), f2x = PadFixed(px2), f2y = PadFixed(py2);
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    // Cairo 1.16 pads on these tests exactly: where it would not, nothing
    // is made.
    if (!(PadCeil(f1x) < 0 || PadCeil(f1y) < 0 || PadFloor(f2x) > width || PadFloor(f2y) > height))
        return nullptr;
    const int64_t rx = PadFloor(f1x), ry = PadFloor(f1y);
    const int64_t rw = PadCeil(f2x) - rx, rh = PadCeil(f2y) - ry;
    if (rw <= 0 || rh <= 0 || rw > GraphicsLimits::kMaxImageSide || rh > GraphicsLimits::kMaxImageSide
        || rw * rh > GraphicsLimits::kMaxImagePixels)
        return nullptr;
    const cairo_content_t content = cairo_surface_get_content(image);
    const cairo_format_t format = content == CAIRO_CONTENT_COLOR ? CAIRO_FORMAT_RGB24
        : content == CAIRO_CONTENT_ALPHA                         ? CAIRO_FORMAT_A8
                                                                 : CAIRO_FORMAT_ARGB32;
    cairo_surface_t* padded = cairo_image_surface_create(format, int(rw), int(rh));
    if (cairo_surface_status(padded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(padded);
        return nullptr;
    }
    cairo_t* fill = cairo_create(padded);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, double(rx), double(ry));
    cairo_pattern_set_matrix(pattern, &shift);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(fill, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(fill, pattern);
    cairo_paint(fill);
    cairo_pattern_destroy(pattern);
    const cairo_status_t status = cairo_status(fill);
    cairo_destroy(fill);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(padded);
        return nullptr;
    }
    padX = int(rx);
    padY = int(ry);
    return padded;
}

GraphicsTransform FlipBase(const GraphicsRect& box)
{
    // (x, y) -> (x - box.x, box.y + height - y): y up from the box's corner.
    return { 1, 0, 0, -1, -box.x, box.y + box.height };
}

} // namespace

// An A8 coverage in device pixels at (x, y) that every paint passes through.
struct GraphicsContext::MaskClip {
    cairo_surface_t* surface = nullptr;
    int x = 0, y = 0;
    ~MaskClip()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

// A path waiting to be painted as its stroke: the device-space path and the
// line settings it was replaced with.
struct GraphicsContext::StrokedOutline {
    cairo_path_t* path = nullptr;
    State state;
    ~StrokedOutline()
    {
        if (path)
            cairo_path_destroy(path);
    }
};

GraphicsContext::GraphicsContext(
    Kind kind, cairo_surface_t* surface, int width, int height, double scale, const GraphicsTransform& base)
    : m_kind(kind),
      m_surface(surface),
      m_cairo(cairo_create(surface)),
      m_width(width),
      m_height(height),
      m_scale(scale),
      m_base(base)
{
}

GraphicsContext::~GraphicsContext()
{
    if (m_kind == Kind::kPDF && !m_closed)
        ClosePDF();
    cairo_destroy(m_cairo);
    // Images sharing the pixels keep them, now fixed.
    if (m_kind != Kind::kPDF && cairo_surface_get_user_data(m_surface, &g_liveContextKey))
        cairo_surface_set_user_data(m_surface, &g_liveContextKey, nullptr, nullptr);
    cairo_surface_destroy(m_surface);
    for (cairo_surface_t* picture : m_pagePictures)
        cairo_surface_destroy(picture);
}

RefPtr<GraphicsContext> GraphicsContext::CreateImage(int width, int height)
{
    if (width <= 0 || height <= 0 || width > GraphicsLimits::kMaxImageSide || height > GraphicsLimits::kMaxImageSide
        || int64_t(width) * height > GraphicsLimits::kMaxImagePixels)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    RefPtr<GraphicsContext> context = adoptRef(new GraphicsContext(Kind::kImage, surface, width, height, 1, {}));
    if (cairo_status(context->m_cairo) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return context;
}

namespace {

// The pixels an image context of size points at scale holds; false when
// it cannot be made.
bool ImageContextPixels(GraphicsSize size, double scale, int& width, int& height)
{
    if (!Finite({ size.width, size.height, scale }) || size.width <= 0 || size.height <= 0 || scale <= 0
        || size.width * scale > GraphicsLimits::kMaxImageSide || size.height * scale > GraphicsLimits::kMaxImageSide)
        return false;
    width = static_cast<int>(std::ceil(size.width * scale - 1e-9));
    height = static_cast<int>(std::ceil(size.height * scale - 1e-9));
    return true;
}

} // namespace

RefPtr<GraphicsContext> GraphicsContext::CreateImageContext(GraphicsSize size, double scale)
{
    int width = 0, height = 0;
    if (!ImageContextPixels(size, scale, width, height))
        return nullptr;
    RefPtr<GraphicsContext> context = CreateImage(width, height);
    if (context) {
        context->m_scale = scale;
        context->m_base = GraphicsTransform::Scaling(scale, scale);
    }
    return context;
}

RefPtr<GraphicsContext> GraphicsContext::CreateBitmap(int width, int height, BitmapFormat format)
{
    RefPtr<GraphicsContext> context = CreateImage(width, height);
    if (context) {
        context->m_kind = Kind::kBitmap;
        context->m_bitmapFormat = format;
        context->m_base = FlipBase({ 0, 0, double(width), double(height) });
    }
    return context;
}

RefPtr<GraphicsContext> GraphicsContext::CreatePDFData(GraphicsRect mediaBox)
{
    return CreatePDFStream(nullptr, mediaBox);
}

RefPtr<GraphicsContext> GraphicsContext::CreatePDFStream(PDFSink sink, GraphicsRect mediaBox)
{
    if (!MediaBoxOK(mediaBox))
        return nullptr;
    // The stream closure is the surface's own byte sink, bound below.
    auto* holder = new PDFByteSink { {}, std::move(sink) };
    cairo_surface_t* surface
        = cairo_pdf_surface_create_for_stream(AppendPDFBytes, holder, mediaBox.width, mediaBox.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        delete holder;
        return nullptr;
    }
    cairo_surface_set_user_data(surface, &g_pdfBytesKey, holder, [](void* p) { delete static_cast<PDFByteSink*>(p); });
    RefPtr<GraphicsContext> context
        = adoptRef(new GraphicsContext(Kind::kPDF, surface, static_cast<int>(std::ceil(mediaBox.width)),
            static_cast<int>(std::ceil(mediaBox.height)), 1, FlipBase(mediaBox)));
    context->m_defaultMediaBox = mediaBox;
    return context;
}

RefPtr<GraphicsContext> GraphicsContext::CreatePDF(const std::string& path, GraphicsRect mediaBox)
{
    RefPtr<GraphicsContext> context = CreatePDFData(mediaBox);
    if (context)
        context->m_pdfPath = path;
    return context;
}

RefPtr<GraphicsContext> GraphicsContext::CreateFromPNGFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RefPtr<GraphicsImage> image = ImageDecoder::DecodeImage(bytes);
    if (!image)
        return nullptr;
    RefPtr<GraphicsContext> context = CreateImage(image->GetWidth(), image->GetHeight());
    if (context) {
        cairo_set_operator(context->m_cairo, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(context->m_cairo, image->GetSurface(), 0, 0);
        cairo_paint(context->m_cairo);
        cairo_set_operator(context->m_cairo, CAIRO_OPERATOR_OVER);
    }
    return context;
}

void GraphicsContext::SetPadsPDFPictures(bool on)
{
    g_padsPDFPictures.store(on, std::memory_order_relaxed);
}

void GraphicsContext::PushCurrent(GraphicsContext& context)
{
    g_currentStack.push_back(RefPtr<GraphicsContext>(&context));
}

void GraphicsContext::PopCurrent()
{
    if (!g_currentStack.empty())
        g_currentStack.pop_back();
}

GraphicsContext* GraphicsContext::GetCurrent()
{
    return g_currentStack.empty() ? nullptr : g_currentStack.back().get();
}

void GraphicsContext::Attach(cairo_surface_t* surface)
{
    cairo_destroy(m_cairo);
    m_cairo = cairo_create(surface);
    m_state = State();
    m_stack.clear();
    m_overflowDepth = 0;
    m_outline.reset();
}

bool GraphicsContext::BeginPage(const GraphicsRect* mediaBox)
{
    if (m_kind != Kind::kPDF || m_closed)
        return false;
    const GraphicsRect box = mediaBox ? *mediaBox : m_defaultMediaBox;
    if (!MediaBoxOK(box))
        return false;
    if (m_pageOpen)
        EndPage();
    cairo_pdf_surface_set_size(m_surface, box.width, box.height);
    Attach(m_surface);
    m_base = FlipBase(box);
    m_width = static_cast<int>(std::ceil(box.width));
    m_height = static_cast<int>(std::ceil(box.height));
    m_pageOpen = true;
    return true;
}

void GraphicsContext::EndPage()
{
    if (m_kind != Kind::kPDF || !m_pageOpen)
        return;
    cairo_show_page(m_cairo);
    m_pageOpen = false;
    for (cairo_surface_t* picture : m_pagePictures)
        cairo_surface_destroy(picture);
    m_pagePictures.clear();
}

bool GraphicsContext::ClosePDF()
{
    if (m_kind != Kind::kPDF || m_closed)
        return false;
    if (m_pageOpen)
        EndPage();
    m_closed = true;
    cairo_surface_finish(m_surface);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        return false;
    auto* out = static_cast<PDFByteSink*>(cairo_surface_get_user_data(m_surface, &g_pdfBytesKey));
    if (!out)
        return false;
    if (out->sink)
        return true;
    // Moved, not copied: a second copy of a document heavy with pictures
    // would double the memory it ends with.
    m_pdfBytes = std::move(out->bytes);
    if (m_pdfPath.empty())
        return true;
    AtomicFileWriter writer(m_pdfPath, AtomicFileWriter::Content::Plain);
    return !writer.Failed() && writer.Write(m_pdfBytes) && writer.Commit();
}

GraphicsTransform GraphicsContext::DeviceMatrix() const
{
    // Compared bit for bit: the matrix is a function of the bits, and the
    // comparison is cheaper than the product and its checks.
    if (!m_device.valid || std::memcmp(&m_device.ctm, &m_state.ctm, sizeof m_state.ctm) != 0
        || std::memcmp(&m_device.base, &m_base, sizeof m_base) != 0) {
        m_device.ctm = m_state.ctm;
        m_device.base = m_base;
        m_device.device = GraphicsTransform::Concat(m_state.ctm, m_base);
        m_device.usable = Usable(m_device.device);
        m_device.valid = true;
    }
    return m_device.device;
}

bool GraphicsContext::Drawable() const
{
    if (m_kind == Kind::kPDF && !m_pageOpen)
        return false;
    DeviceMatrix();
    return m_device.usable;
}

namespace {

inline GraphicsPoint ToDevice(const GraphicsTransform& device, double x, double y)
{
    const GraphicsPoint p = device.Apply({ x, y });
    return { Clamp(std::isfinite(p.x) ? p.x : 0), Clamp(std::isfinite(p.y) ? p.y : 0) };
}

} // namespace

GraphicsPoint GraphicsContext::Device(double x, double y) const
{
    return ToDevice(DeviceMatrix(), x, y);
}

void GraphicsContext::ApplyDeviceMatrix(cairo_t* cr) const
{
    const cairo_matrix_t m = ToCairo(DeviceMatrix());
    cairo_set_matrix(cr, &m);
}

void GraphicsContext::SaveState()
{
    if (m_stack.size() >= GraphicsLimits::kMaxStateDepth) {
        ++m_overflowDepth;
        return;
    }
    m_stack.push_back(m_state);
    cairo_save(m_cairo);
}

void GraphicsContext::RestoreState()
{
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.empty())
        return;
    m_state = std::move(m_stack.back());
    m_stack.pop_back();
    cairo_restore(m_cairo);
}

void GraphicsContext::SetCTM(const GraphicsTransform& ctm)
{
    // A singular or non-finite CTM is kept (it draws nothing) but never
    // reaches Cairo; Drawable() checks it before every use.
    m_state.ctm = ctm;
}

void GraphicsContext::TranslateCTM(double tx, double ty)
{
    if (Finite({ tx, ty }))
        SetCTM(GraphicsTransform::Concat(GraphicsTransform::Translation(tx, ty), m_state.ctm));
}

void GraphicsContext::ScaleCTM(double sx, double sy)
{
    if (Finite({ sx, sy }))
        SetCTM(GraphicsTransform::Concat(GraphicsTransform::Scaling(sx, sy), m_state.ctm));
}

void GraphicsContext::RotateCTM(double radians)
{
    if (Finite({ radians }))
        SetCTM(GraphicsTransform::Concat(GraphicsTransform::Rotation(radians), m_state.ctm));
}

void GraphicsContext::ConcatCTM(const GraphicsTransform& transform)
{
    if (transform.IsFinite())
        SetCTM(GraphicsTransform::Concat(transform, m_state.ctm));
}

GraphicsTransform GraphicsContext::GetCTM() const
{
    return DeviceMatrix();
}

GraphicsSize GraphicsContext::ConvertSizeToDeviceSpace(GraphicsSize size) const
{
    return DeviceMatrix().ApplyToSize(size);
}

bool GraphicsContext::DeviceClipBox(int& x0, int& y0, int& x1, int& y1) const
{
    double ax = 0, ay = 0, bx = 0, by = 0;
    cairo_clip_extents(m_cairo, &ax, &ay, &bx, &by);
    x0 = static_cast<int>(std::floor(std::max(ax, -GraphicsLimits::kMaxCoordinate)));
    y0 = static_cast<int>(std::floor(std::max(ay, -GraphicsLimits::kMaxCoordinate)));
    x1 = static_cast<int>(std::ceil(std::min(bx, GraphicsLimits::kMaxCoordinate)));
    y1 = static_cast<int>(std::ceil(std::min(by, GraphicsLimits::kMaxCoordinate)));
    if (m_state.mask) {
        const MaskClip& m = *m_state.mask;
        x0 = std::max(x0, m.x);
        y0 = std::max(y0, m.y);
        x1 = std::min(x1, m.x + cairo_image_surface_get_width(m.surface));
        y1 = std::min(y1, m.y + cairo_image_surface_get_height(m.surface));
    }
    return x1 > x0 && y1 > y0;
}

GraphicsRect GraphicsContext::GetClipBoundingBox() const
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!DeviceClipBox(x0, y0, x1, y1) || !Usable(DeviceMatrix()))
        return {};
    const GraphicsTransform inverse = DeviceMatrix().Inverted();
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (GraphicsPoint p : { GraphicsPoint { double(x0), double(y0) }, GraphicsPoint { double(x1), double(y0) },
             GraphicsPoint { double(x0), double(y1) }, GraphicsPoint { double(x1), double(y1) } }) {
        const GraphicsPoint u = inverse.Apply(p);
        minX = std::min(minX, u.x);
        minY = std::min(minY, u.y);
        maxX = std::max(maxX, u.x);
        maxY = std::max(maxY, u.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

void GraphicsContext::Clear(const GraphicsColor& color)
{
    if (m_kind == Kind::kPDF && !m_pageOpen)
        return;
    cairo_save(m_cairo);
    cairo_new_path(m_cairo);
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(m_cairo, Unit(color.red), Unit(color.green), Unit(color.blue), Unit(color.alpha));
    cairo_paint(m_cairo);
    cairo_restore(m_cairo);
}

void GraphicsContext::SetAntialias(bool on)
{
    m_state.antialias = on;
}

void GraphicsContext::SetAlignsStrokesToPixels(bool on)
{
    m_state.alignStrokes = on;
}

void GraphicsContext::SetFillColor(const GraphicsColor& color)
{
    m_state.fill.color = { Unit(color.red), Unit(color.green), Unit(color.blue), Unit(color.alpha) };
    m_state.fill.pattern = nullptr;
}

void GraphicsContext::SetStrokeColor(const GraphicsColor& color)
{
    m_state.stroke.color = { Unit(color.red), Unit(color.green), Unit(color.blue), Unit(color.alpha) };
    m_state.stroke.pattern = nullptr;
}

void GraphicsContext::SetFillPattern(RefPtr<GraphicsPattern> pattern)
{
    if (pattern)
        m_state.fill.pattern = std::move(pattern);
}

void GraphicsContext::SetStrokePattern(RefPtr<GraphicsPattern> pattern)
{
    if (pattern)
        m_state.stroke.pattern = std::move(pattern);
}

void GraphicsContext::SetLineWidth(double width)
{
    if (std::isfinite(width) && width >= 0)
        m_state.lineWidth = std::min(width, GraphicsLimits::kMaxCoordinate);
}

void GraphicsContext::SetLineCap(int cap)
{
    if (cap >= 0 && cap <= 2)
        m_state.cap = cap;
}

void GraphicsContext::SetLineJoin(int join)
{
    if (join >= 0 && join <= 2)
        m_state.join = join;
}

void GraphicsContext::SetMiterLimit(double limit)
{
    if (std::isfinite(limit) && limit >= 0)
        m_state.miterLimit = std::min(limit, 1e6);
}

void GraphicsContext::SetLineDash(double phase, const double* lengths, size_t count)
{
    if (!std::isfinite(phase))
        return;
    if (count == 0 || !lengths) {
        m_state.dash.clear();
        m_state.dashPhase = 0;
        return;
    }
    if (count > GraphicsLimits::kMaxDashLengths)
        return;
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(lengths[i]) || lengths[i] < 0)
            return;
        sum += lengths[i];
    }
    if (!(sum > 0) || !std::isfinite(sum))
        return;
    m_state.dash.assign(lengths, lengths + count);
    m_state.dashPhase = phase;
}

void GraphicsContext::SetAlpha(double alpha)
{
    if (std::isfinite(alpha))
        m_state.alpha = std::clamp(alpha, 0.0, 1.0);
}

void GraphicsContext::SetInterpolationQuality(int quality)
{
    if (quality >= 0 && quality <= 4)
        m_state.interpolation = quality;
}

void GraphicsContext::SetShadow(GraphicsSize offset, double blur, const GraphicsColor& color)
{
    if (!Finite({ offset.width, offset.height, blur }))
        return;
    m_state.shadow.on = true;
    m_state.shadow.offset = { std::clamp(offset.width, -GraphicsLimits::kMaxCoordinate, GraphicsLimits::kMaxCoordinate),
        std::clamp(offset.height, -GraphicsLimits::kMaxCoordinate, GraphicsLimits::kMaxCoordinate) };
    m_state.shadow.blur = std::clamp(blur, 0.0, GraphicsLimits::kMaxShadowBlur);
    m_state.shadow.color = { Unit(color.red), Unit(color.green), Unit(color.blue), Unit(color.alpha) };
}

void GraphicsContext::ClearShadow()
{
    m_state.shadow = {};
}

void GraphicsContext::SetTextMatrix(const GraphicsTransform& matrix)
{
    if (matrix.IsFinite())
        m_state.textMatrix = matrix;
}

void GraphicsContext::SetTextPosition(double x, double y)
{
    if (Finite({ x, y }))
        m_state.textPosition = { x, y };
}

// Path building: the points go to Cairo in device space (Cairo's matrix
// stays the identity outside painting), clamped where the rasteriser's
// fixed point would wrap.

void GraphicsContext::BeginPath()
{
    cairo_new_path(m_cairo);
    m_outline.reset();
}

void GraphicsContext::MoveTo(double x, double y)
{
    if (!Finite({ x, y }) || !Drawable())
        return;
    const GraphicsPoint p = Device(x, y);
    cairo_move_to(m_cairo, p.x, p.y);
}

void GraphicsContext::LineTo(double x, double y)
{
    if (!Finite({ x, y }) || !Drawable())
        return;
    const GraphicsPoint p = Device(x, y);
    cairo_line_to(m_cairo, p.x, p.y);
}

void GraphicsContext::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!Finite({ x1, y1, x2, y2, x3, y3 }) || !Drawable())
        return;
    const GraphicsPoint a = Device(x1, y1), b = Device(x2, y2), c = Device(x3, y3);
    cairo_curve_to(m_cairo, a.x, a.y, b.x, b.y, c.x, c.y);
}

void GraphicsContext::QuadCurveTo(double x1, double y1, double x2, double y2)
{
    if (!Finite({ x1, y1, x2, y2 }) || !Drawable())
        return;
    const GraphicsPoint q = Device(x1, y1), e = Device(x2, y2);
    double x0 = q.x, y0 = q.y;
    if (cairo_has_current_point(m_cairo))
        cairo_get_current_point(m_cairo, &x0, &y0);
    // The cubic with control points two thirds of the way to the quadratic's.
    cairo_curve_to(m_cairo, x0 + (q.x - x0) * 2 / 3, y0 + (q.y - y0) * 2 / 3, e.x + (q.x - e.x) * 2 / 3,
        e.y + (q.y - e.y) * 2 / 3, e.x, e.y);
}

void GraphicsContext::AddEllipticalArc(double cx, double cy, double rx, double ry, double start, double sweep)
{
    Ref<GraphicsPath> arc = GraphicsPath::Create();
    if (cairo_has_current_point(m_cairo) && Drawable()) {
        // Continue from the current point, taken back to user space.
        double x = 0, y = 0;
        cairo_get_current_point(m_cairo, &x, &y);
        const GraphicsPoint u = DeviceMatrix().Inverted().Apply({ x, y });
        arc->MoveTo(u.x, u.y);
    }
    arc->AddEllipticalArc(cx, cy, rx, ry, start, sweep);
    // The arc's own first move would start a new figure; it joins this one.
    AddPath(*arc, cairo_has_current_point(m_cairo));
}

void GraphicsContext::ClosePath()
{
    if (cairo_has_current_point(m_cairo))
        cairo_close_path(m_cairo);
}

bool GraphicsContext::HasCurrentPoint() const
{
    return cairo_has_current_point(m_cairo);
}

void GraphicsContext::AddPath(const GraphicsPath& path)
{
    AddPath(path, false);
}

void GraphicsContext::AddPath(const GraphicsPath& path, bool skipFirstMove)
{
    if (!Drawable())
        return;
    const std::vector<GraphicsPoint>& points = path.GetPoints();
    size_t i = 0;
    for (GraphicsPath::Element e : path.GetElements()) {
        if (skipFirstMove && e == GraphicsPath::Element::kMove && i == 0) {
            i += 1;
            continue;
        }
        switch (e) {
        case GraphicsPath::Element::kMove: {
            const GraphicsPoint p = Device(points[i].x, points[i].y);
            cairo_move_to(m_cairo, p.x, p.y);
            i += 1;
            break;
        }
        case GraphicsPath::Element::kLine: {
            const GraphicsPoint p = Device(points[i].x, points[i].y);
            cairo_line_to(m_cairo, p.x, p.y);
            i += 1;
            break;
        }
        case GraphicsPath::Element::kQuad:
            QuadCurveTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
            i += 2;
            break;
        case GraphicsPath::Element::kCubic:
            CurveTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
            i += 3;
            break;
        case GraphicsPath::Element::kClose:
            ClosePath();
            i += 1;
            break;
        }
    }
}

void GraphicsContext::AddRect(const GraphicsRect& rect)
{
    if (!Finite({ rect.x, rect.y, rect.width, rect.height }) || !Drawable())
        return;
    // Drawable has brought the device matrix up to date.
    const GraphicsTransform& device = m_device.device;
    if (device.b == 0 && device.c == 0) {
        // Without rotation or shear two corners give the rest, and Cairo
        // builds the rectangle itself, as fast as it can.
        const GraphicsPoint p = ToDevice(device, rect.x, rect.y);
        const GraphicsPoint q = ToDevice(device, rect.x + rect.width, rect.y + rect.height);
        cairo_rectangle(m_cairo, p.x, p.y, q.x - p.x, q.y - p.y);
        return;
    }
    const GraphicsPoint corners[] = { ToDevice(device, rect.x, rect.y), ToDevice(device, rect.x + rect.width, rect.y),
        ToDevice(device, rect.x + rect.width, rect.y + rect.height), ToDevice(device, rect.x, rect.y + rect.height) };
    cairo_move_to(m_cairo, corners[0].x, corners[0].y);
    for (int i = 1; i < 4; ++i)
        cairo_line_to(m_cairo, corners[i].x, corners[i].y);
    cairo_close_path(m_cairo);
}

void GraphicsContext::ReplacePathWithStrokedPath()
{
    if (!Drawable())
        return;
    auto outline = std::make_shared<StrokedOutline>();
    outline->path = cairo_copy_path(m_cairo);
    outline->state = m_state;
    outline->state.mask.reset();
    m_outline = std::move(outline);
    cairo_new_path(m_cairo);
}

void GraphicsContext::ApplyStrokeStyle(cairo_t* cr) const
{
    const GraphicsTransform device = DeviceMatrix();
    double width = m_state.lineWidth;
    const double scale = std::max(device.HorizontalScale(), device.VerticalScale());
    bool hairline = width == 0;
    // The pen is never wider than the coordinate range: a wider one would
    // make Cairo build an unbounded polygon.
    if (!hairline && width * scale > 2 * GraphicsLimits::kMaxCoordinate)
        width = 2 * GraphicsLimits::kMaxCoordinate / scale;
    // Without antialiasing a pixel is painted only when its centre lies
    // under the pen, so a pen thinner than a pixel may paint no row at all
    // (an underline gone at one resolution, shown at the next): on pixels
    // it is at least one wide.
    const double thinnest = std::min(device.HorizontalScale(), device.VerticalScale());
    if (!hairline && !m_state.antialias && m_kind != Kind::kPDF && thinnest > 0 && width * thinnest < 1)
        width = 1 / thinnest;
    if (hairline) {
        cairo_identity_matrix(cr);
        cairo_set_line_width(cr, 1);
    } else {
        ApplyDeviceMatrix(cr);
        cairo_set_line_width(cr, width);
    }
    static const cairo_line_cap_t caps[] = { CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE };
    static const cairo_line_join_t joins[] = { CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL };
    cairo_set_line_cap(cr, caps[m_state.cap]);
    cairo_set_line_join(cr, joins[m_state.join]);
    cairo_set_miter_limit(cr, m_state.miterLimit);
    cairo_set_antialias(cr, m_state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    std::vector<double> dash = m_state.dash;
    double phase = m_state.dashPhase;
    if (!dash.empty()) {
        // Dashes are in user units; a hairline's are taken to device pixels.
        const double unit = hairline ? scale : 1;
        double period = 0;
        for (double& d : dash) {
            d *= unit;
            period += d;
        }
        phase *= unit;
        if (dash.size() % 2)
            period *= 2;
        // A period too fine for the device, or one that would cut the path
        // into too many dashes, strokes solid.
        double length = 0;
        cairo_path_t* path = cairo_copy_path_flat(cr);
        if (path->status == CAIRO_STATUS_SUCCESS) {
            double lx = 0, ly = 0;
            for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
                const cairo_path_data_t& h = path->data[i];
                if (h.header.type == CAIRO_PATH_MOVE_TO || h.header.type == CAIRO_PATH_LINE_TO) {
                    const double x = path->data[i + 1].point.x, y = path->data[i + 1].point.y;
                    if (h.header.type == CAIRO_PATH_LINE_TO)
                        length += std::hypot(x - lx, y - ly);
                    lx = x;
                    ly = y;
                }
            }
        }
        cairo_path_destroy(path);
        const double devicePeriod = period * (hairline ? 1 : scale);
        if (devicePeriod < GraphicsLimits::kMinDashPeriod
            || length / std::max(devicePeriod, 1e-300) > GraphicsLimits::kMaxDashSegments)
            dash.clear();
    }
    cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), std::fmod(phase, 1e12));
}

void GraphicsContext::SetSource(cairo_t* cr, const struct Paint& paint) const
{
    if (!paint.pattern) {
        cairo_set_source_rgba(cr, paint.color.red, paint.color.green, paint.color.blue, paint.color.alpha);
        return;
    }
    const GraphicsPattern& pattern = *paint.pattern;
    // Cells are anchored in the default user space: pattern space maps
    // through the pattern matrix to it, and through the base to pixels.
    const GraphicsTransform toDevice = GraphicsTransform::Concat(pattern.GetMatrix(), m_base);
    const double deviceScale = std::max(toDevice.HorizontalScale(), toDevice.VerticalScale());
    cairo_surface_t* tile = nullptr;
    double sx = 1, sy = 1;
    if (GraphicsImage* image = pattern.GetImage()) {
        tile = cairo_surface_reference(image->GetSurface());
    } else if ((tile = pattern.GetCache(deviceScale, sx, sy))) {
    } else {
        const double limit = GraphicsLimits::kMaxPatternCell;
        const int w = static_cast<int>(std::clamp(std::round(pattern.GetXStep() * deviceScale), 1.0, limit));
        const int h = static_cast<int>(std::clamp(std::round(pattern.GetYStep() * deviceScale), 1.0, limit));
        // Whole pixels a cell, so the cells do not drift apart.
        sx = w / pattern.GetXStep();
        sy = h / pattern.GetYStep();
        RefPtr<GraphicsContext> cell = CreateImage(w, h);
        if (cell) {
            cell->m_base = GraphicsTransform::Concat(
                GraphicsTransform::Translation(-pattern.GetBounds().x, -pattern.GetBounds().y),
                GraphicsTransform::Scaling(sx, sy));
            cell->ClipToRect(pattern.GetBounds());
            pattern.GetDraw()(*cell);
            tile = cairo_surface_reference(cell->m_surface);
            // The cell is drawn once for each device scale it is used at.
            pattern.SetCache(tile, deviceScale, sx, sy);
        }
    }
    if (!tile || cairo_surface_status(tile) != CAIRO_STATUS_SUCCESS) {
        if (tile)
            cairo_surface_destroy(tile);
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        return;
    }
    GraphicsTransform tileToDevice = GraphicsTransform::Concat(GraphicsTransform::Scaling(1 / sx, 1 / sy),
        GraphicsTransform::Concat(
            GraphicsTransform::Translation(pattern.GetBounds().x, pattern.GetBounds().y), toDevice));
    if (!Usable(tileToDevice))
        tileToDevice = {};
    // Upright and unturned, the tile's pixels are the device's, from the
    // whole pixel nearest the cell's corner, so cells stay crisp and do not
    // drift apart; flipped or turned, it follows the cell's matrix.
    if (tileToDevice.b == 0 && tileToDevice.c == 0 && tileToDevice.a > 0 && tileToDevice.d > 0)
        tileToDevice = GraphicsTransform::Translation(std::round(tileToDevice.tx), std::round(tileToDevice.ty));
    // The source's own matrix takes the current user space to the tile's
    // pixels: a source set under another matrix and kept past a restore
    // would be read in the user space of the second setting, losing the
    // cells' place (their offset, flip or turn).
    cairo_matrix_t toTile = ToCairo(tileToDevice);
    if (cairo_matrix_invert(&toTile) != CAIRO_STATUS_SUCCESS)
        cairo_matrix_init_identity(&toTile);
    cairo_matrix_t user, matrix;
    cairo_get_matrix(cr, &user);
    cairo_matrix_multiply(&matrix, &user, &toTile);
    cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_matrix(source, &matrix);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, source);
    cairo_pattern_destroy(source);
    cairo_surface_destroy(tile);
}

void GraphicsContext::IntersectMask(cairo_surface_t* coverage, int x, int y)
{
    // The new mask is the product of the old and the new coverage, over the
    // new one's extent.
    auto mask = std::make_shared<MaskClip>();
    mask->surface = coverage;
    mask->x = x;
    mask->y = y;
    if (m_state.mask) {
        cairo_t* cr = cairo_create(coverage);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(cr, m_state.mask->surface, m_state.mask->x - x, m_state.mask->y - y);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    m_state.mask = std::move(mask);
}

void GraphicsContext::BlurAlpha(cairo_surface_t* surface, double deviation)
{
    if (!std::isfinite(deviation) || deviation < 0.5 || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return;
    deviation = std::min(deviation, GraphicsLimits::kMaxShadowBlur);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Three box blurs of this size approximate the Gaussian; an even size
    // is run off-centre twice and once a pixel wider, centred.
    const int d = static_cast<int>(std::floor(deviation * 3 * std::sqrt(2 * 3.14159265358979) / 4 + 0.5));
    if (d < 1)
        return;
    struct Pass {
        int size, lead;
    };
    std::vector<Pass> passes;
    if (d % 2)
        passes = { { d, d / 2 }, { d, d / 2 }, { d, d / 2 } };
    else
        passes = { { d, d / 2 }, { d, d / 2 - 1 }, { d + 1, d / 2 } };
    std::vector<uint8_t> line;
    std::vector<uint32_t> sums;
    auto blurLine = [&](uint8_t* first, int count, int step) {
        line.resize(size_t(count));
        sums.resize(size_t(count) + 1);
        for (const Pass& pass : passes) {
            for (int i = 0; i < count; ++i)
                line[size_t(i)] = first[size_t(i) * size_t(step)];
            sums[0] = 0;
            for (int i = 0; i < count; ++i)
                sums[size_t(i) + 1] = sums[size_t(i)] + line[size_t(i)];
            for (int i = 0; i < count; ++i) {
                const int lo = std::clamp(i - pass.lead, 0, count);
                const int hi = std::clamp(i - pass.lead + pass.size, 0, count);
                first[size_t(i) * size_t(step)]
                    = static_cast<uint8_t>((sums[size_t(hi)] - sums[size_t(lo)] + pass.size / 2) / pass.size);
            }
        }
    };
    for (int y = 0; y < height; ++y)
        blurLine(data + size_t(y) * size_t(stride), width, 1);
    for (int x = 0; x < width; ++x)
        blurLine(data + x, height, stride);
    cairo_surface_mark_dirty(surface);
}

namespace {

// A window repainted with the same shapes (a keystroke, the caret's blink)
// asks for the same shadow masks again, and blurring a page-sized mask is
// most of a repaint: the last few are kept, by their bytes before the blur.
struct BlurredMask {
    int width = 0, height = 0, stride = 0;
    double deviation = 0;
    std::vector<uint8_t> source, blurred;
};
constexpr size_t kBlurredMasksKept = 4;
constexpr size_t kMaxBlurredMaskBytes = size_t(16) << 20;

void BlurAlphaRemembered(cairo_surface_t* alpha, double deviation)
{
    cairo_surface_flush(alpha);
    unsigned char* data = cairo_image_surface_get_data(alpha);
    const int width = cairo_image_surface_get_width(alpha);
    const int height = cairo_image_surface_get_height(alpha);
    const int stride = cairo_image_surface_get_stride(alpha);
    const size_t bytes = size_t(stride) * size_t(height);
    if (!data || bytes == 0 || bytes > kMaxBlurredMaskBytes) {
        GraphicsContext::BlurAlpha(alpha, deviation);
        return;
    }
    thread_local std::vector<BlurredMask> kept;
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->width == width && it->height == height && it->stride == stride && it->deviation == deviation
            && std::memcmp(it->source.data(), data, bytes) == 0) {
            std::memcpy(data, it->blurred.data(), bytes);
            cairo_surface_mark_dirty(alpha);
            std::rotate(kept.begin(), it, it + 1);
            return;
        }
    }
    BlurredMask mask { width, height, stride, deviation, std::vector<uint8_t>(data, data + bytes), {} };
    GraphicsContext::BlurAlpha(alpha, deviation);
    cairo_surface_flush(alpha);
    mask.blurred.assign(data, data + bytes);
    kept.insert(kept.begin(), std::move(mask));
    if (kept.size() > kBlurredMasksKept)
        kept.pop_back();
}

// A8 surfaces of finished shadows, for the next shadow of their size (the
// next frame's, mostly): a new one costs a fault for each of its pages.
// Only those of image and bitmap contexts, which hold nothing they drew.
constexpr size_t kSpareShadowSurfaces = 4;

struct SpareShadowSurfaces {
    std::vector<cairo_surface_t*> surfaces;
    ~SpareShadowSurfaces()
    {
        for (cairo_surface_t* surface : surfaces)
            cairo_surface_destroy(surface);
    }
};

SpareShadowSurfaces& SpareShadows()
{
    static thread_local SpareShadowSurfaces spare;
    return spare;
}

// A transparent A8 surface of width x height pixels.
cairo_surface_t* CreateShadowSurface(int width, int height)
{
    std::vector<cairo_surface_t*>& spare = SpareShadows().surfaces;
    for (auto it = spare.begin(); it != spare.end(); ++it) {
        cairo_surface_t* surface = *it;
        if (cairo_image_surface_get_width(surface) == width && cairo_image_surface_get_height(surface) == height) {
            spare.erase(it);
            cairo_surface_flush(surface);
            std::memset(cairo_image_surface_get_data(surface), 0,
                size_t(cairo_image_surface_get_stride(surface)) * size_t(height));
            cairo_surface_mark_dirty(surface);
            return surface;
        }
    }
    return cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
}

// Keeps the surface for a later shadow when reuse is allowed and nothing
// else holds it; else lets it go.
void GiveBackShadowSurface(cairo_surface_t* surface, bool reuse)
{
    if (!reuse || cairo_surface_get_reference_count(surface) != 1
        || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    std::vector<cairo_surface_t*>& spare = SpareShadows().surfaces;
    if (spare.size() >= kSpareShadowSurfaces) {
        cairo_surface_destroy(spare.front());
        spare.erase(spare.begin());
    }
    spare.push_back(surface);
}

} // namespace

void GraphicsContext::PaintShadow(PaintOp op)
{
    const Shadow& shadow = m_state.shadow;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!DeviceClipBox(x0, y0, x1, y1))
        return;
    const GraphicsSize offset = m_base.ApplyToSize(shadow.offset);
    const double deviation = std::min(
        shadow.blur * std::max(m_base.HorizontalScale(), m_base.VerticalScale()) / 2, GraphicsLimits::kMaxShadowBlur);
    const int margin = static_cast<int>(std::ceil(deviation * 3)) + 2;
    // Only what can land inside the clip is drawn: the clip moved back by
    // the offset, widened by the blur's reach.
    const double ox = std::round(offset.width), oy = std::round(offset.height);
    const int64_t sx0 = int64_t(x0) - int64_t(ox) - margin, sy0 = int64_t(y0) - int64_t(oy) - margin;
    const int64_t w = int64_t(x1 - x0) + 2 * margin, h = int64_t(y1 - y0) + 2 * margin;
    if (w > GraphicsLimits::kMaxImageSide || h > GraphicsLimits::kMaxImageSide
        || std::llabs(sx0) > int64_t(GraphicsLimits::kMaxCoordinate)
        || std::llabs(sy0) > int64_t(GraphicsLimits::kMaxCoordinate))
        return;
    cairo_surface_t* alpha = CreateShadowSurface(int(w), int(h));
    if (cairo_surface_status(alpha) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(alpha);
        return;
    }
    cairo_surface_set_device_offset(alpha, double(-sx0), double(-sy0));
    cairo_t* cr = cairo_create(alpha);
    cairo_path_t* path = cairo_copy_path(m_cairo);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    op(cr);
    cairo_destroy(cr);
    cairo_surface_set_device_offset(alpha, 0, 0);
    BlurAlphaRemembered(alpha, deviation);
    cairo_save(m_cairo);
    cairo_identity_matrix(m_cairo);
    cairo_new_path(m_cairo);
    const GraphicsColor& c = shadow.color;
    cairo_set_source_rgba(m_cairo, c.red, c.green, c.blue, c.alpha);
    cairo_mask_surface(m_cairo, alpha, double(sx0) + ox, double(sy0) + oy);
    cairo_restore(m_cairo);
    GiveBackShadowSurface(alpha, m_kind != Kind::kPDF);
}

void GraphicsContext::Paint(PaintOp op)
{
    if (!Drawable()) {
        cairo_new_path(m_cairo);
        return;
    }
    const bool group = m_state.alpha < 1 || m_state.mask;
    cairo_path_t* path = nullptr;
    if (group) {
        path = cairo_copy_path(m_cairo);
        cairo_new_path(m_cairo);
        cairo_push_group(m_cairo);
        cairo_append_path(m_cairo, path);
        cairo_path_destroy(path);
    }
    if (m_state.shadow.on && m_state.shadow.color.alpha > 0) {
        cairo_path_t* saved = cairo_copy_path(m_cairo);
        PaintShadow(op);
        cairo_new_path(m_cairo);
        cairo_append_path(m_cairo, saved);
        cairo_path_destroy(saved);
    }
    // Ops set every setting they use; the matrix goes back to the identity
    // that path building expects.
    op(m_cairo);
    cairo_identity_matrix(m_cairo);
    cairo_new_path(m_cairo);
    if (group) {
        cairo_pop_group_to_source(m_cairo);
        cairo_save(m_cairo);
        cairo_identity_matrix(m_cairo);
        if (m_state.alpha < 1) {
            // The group fades by the alpha before the mask cuts it.
            cairo_push_group(m_cairo);
            cairo_paint_with_alpha(m_cairo, m_state.alpha);
            cairo_pop_group_to_source(m_cairo);
        }
        if (m_state.mask)
            cairo_mask_surface(m_cairo, m_state.mask->surface, m_state.mask->x, m_state.mask->y);
        else
            cairo_paint(m_cairo);
        cairo_restore(m_cairo);
    }
}

void GraphicsContext::FillPath()
{
    FillPath(m_state.fillRule);
}

void GraphicsContext::FillPath(FillRule rule)
{
    DrawPath(rule == FillRule::kEvenOdd ? kEOFill : kFill);
}

void GraphicsContext::StrokePath()
{
    DrawPath(kStroke);
}

void GraphicsContext::FillAndStrokePath()
{
    DrawPath(m_state.fillRule == FillRule::kEvenOdd ? kEOFillStroke : kFillStroke);
}

void GraphicsContext::DrawPath(int mode)
{
    if (mode < kFill || mode > kEOFillStroke)
        mode = kFill;
    std::shared_ptr<StrokedOutline> outline = std::move(m_outline);
    const bool fill = mode != kStroke;
    const bool stroke = mode == kStroke || mode == kFillStroke || mode == kEOFillStroke;
    const bool evenOdd = mode == kEOFill || mode == kEOFillStroke;
    Paint([&](cairo_t* cr) {
        cairo_set_antialias(cr, m_state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        if (fill) {
            // cr's matrix is the identity here: the path is in device space.
            SetSource(cr, m_state.fill);
            cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            if (!stroke && !outline) {
                if (CoverageRaster::FillPath(cr))
                    cairo_new_path(cr);
                else
                    cairo_fill(cr);
                return;
            }
            if (!CoverageRaster::FillPath(cr))
                cairo_fill_preserve(cr);
            if (outline) {
                // The stroked outline paints as the band its stroke covers.
                cairo_path_t* own = cairo_copy_path(cr);
                cairo_new_path(cr);
                cairo_append_path(cr, outline->path);
                State current = m_state;
                m_state = outline->state;
                ApplyStrokeStyle(cr);
                m_state = current;
                if (!CoverageRaster::StrokePath(cr))
                    cairo_stroke(cr);
                cairo_append_path(cr, own);
                cairo_path_destroy(own);
            }
        }
        if (stroke) {
            SetSource(cr, m_state.stroke);
            if (!fill && FillAlignedStroke(cr))
                return;
            ApplyStrokeStyle(cr);
            // Very long paths take a converter linear in their segments
            // (Cairo's grows with the square of their crossing edges).
            if (!CoverageRaster::StrokePath(cr))
                cairo_stroke(cr);
            return;
        }
        cairo_new_path(cr);
    });
}

bool GraphicsContext::FillAlignedStroke(cairo_t* cr) const
{
    // Wider pens gain little and keep their own edges.
    constexpr double kWidest = 4;
    if (!m_state.alignStrokes || m_kind == Kind::kPDF || !m_state.antialias || m_state.cap != 0 || !m_state.dash.empty()
        || !(m_state.lineWidth > 0))
        return false;
    const GraphicsTransform device = DeviceMatrix();
    if (device.b != 0 || device.c != 0)
        return false;
    cairo_path_t* path = cairo_copy_path(cr);
    // One move and one line, in device space.
    const bool single = path->status == CAIRO_STATUS_SUCCESS && path->num_data == 4
        && path->data[0].header.type == CAIRO_PATH_MOVE_TO && path->data[2].header.type == CAIRO_PATH_LINE_TO;
    const double x0 = single ? path->data[1].point.x : 0, y0 = single ? path->data[1].point.y : 0;
    const double x1 = single ? path->data[3].point.x : 0, y1 = single ? path->data[3].point.y : 0;
    cairo_path_destroy(path);
    const bool horizontal = single && y0 == y1 && x0 != x1;
    const bool vertical = single && x0 == x1 && y0 != y1;
    if (!horizontal && !vertical)
        return false;
    const double width = m_state.lineWidth * std::fabs(horizontal ? device.d : device.a);
    const double centre = horizontal ? y0 : x0;
    if (!(width < kWidest) || !std::isfinite(centre))
        return false;
    double from = std::round(centre - width / 2), to = std::round(centre + width / 2);
    if (to <= from) {
        from = std::floor(centre);
        to = from + 1;
    }
    cairo_new_path(cr);
    if (horizontal)
        cairo_rectangle(cr, std::min(x0, x1), from, std::fabs(x1 - x0), to - from);
    else
        cairo_rectangle(cr, from, std::min(y0, y1), to - from, std::fabs(y1 - y0));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    return true;
}

void GraphicsContext::FillRect(const GraphicsRect& rect)
{
    BeginPath();
    AddRect(rect);
    FillPath(FillRule::kWinding);
}

void GraphicsContext::StrokeRect(const GraphicsRect& rect)
{
    BeginPath();
    AddRect(rect);
    StrokePath();
}

void GraphicsContext::FillEllipse(const GraphicsRect& rect)
{
    BeginPath();
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddEllipse(rect);
    AddPath(*path);
    FillPath(FillRule::kWinding);
}

void GraphicsContext::Clip(FillRule rule)
{
    std::shared_ptr<StrokedOutline> outline = std::move(m_outline);
    if (!Drawable()) {
        cairo_new_path(m_cairo);
        return;
    }
    cairo_set_fill_rule(m_cairo, rule == FillRule::kEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_antialias(m_cairo, m_state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // A very long path clips through a coverage mask: Cairo's own clip
    // rasterises it with the converter whose cost grows with the square of
    // its crossing edges.
    const bool large = m_kind != Kind::kPDF && CoverageRaster::FlatSegments(m_cairo) >= CoverageRaster::kMinSegments;
    if (!outline && !large) {
        cairo_clip(m_cairo);
        return;
    }
    // Clip to the union of the band and the path: rendered as a coverage
    // mask, as Cairo cannot turn a stroke into a path.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!DeviceClipBox(x0, y0, x1, y1)) {
        cairo_new_path(m_cairo);
        return;
    }
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, x1 - x0, y1 - y0);
    cairo_surface_set_device_offset(coverage, -x0, -y0);
    cairo_t* cr = cairo_create(coverage);
    cairo_path_t* own = cairo_copy_path(m_cairo);
    cairo_append_path(cr, own);
    cairo_path_destroy(own);
    cairo_set_fill_rule(cr, rule == FillRule::kEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (large)
        cairo_set_antialias(cr, cairo_get_antialias(m_cairo));
    if (CoverageRaster::FillPath(cr))
        cairo_new_path(cr);
    else
        cairo_fill(cr);
    if (outline) {
        cairo_append_path(cr, outline->path);
        State current = m_state;
        m_state = outline->state;
        ApplyStrokeStyle(cr);
        m_state = current;
        if (!CoverageRaster::StrokePath(cr))
            cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_set_device_offset(coverage, 0, 0);
    cairo_new_path(m_cairo);
    IntersectMask(coverage, x0, y0);
}

void GraphicsContext::ClipToRect(const GraphicsRect& rect)
{
    if (!Finite({ rect.x, rect.y, rect.width, rect.height }))
        return;
    cairo_path_t* saved = cairo_copy_path(m_cairo);
    cairo_new_path(m_cairo);
    std::shared_ptr<StrokedOutline> outline = std::move(m_outline);
    AddRect(rect);
    Clip(FillRule::kWinding);
    cairo_append_path(m_cairo, saved);
    cairo_path_destroy(saved);
    m_outline = std::move(outline);
}

void GraphicsContext::ClipToMask(const GraphicsRect& rect, const GraphicsImage& mask)
{
    if (!Finite({ rect.x, rect.y, rect.width, rect.height }) || rect.IsEmpty() || !Drawable())
        return;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!DeviceClipBox(x0, y0, x1, y1))
        return;
    cairo_surface_t* source = mask.CreateCoverageSurface();
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, x1 - x0, y1 - y0);
    cairo_surface_set_device_offset(coverage, -x0, -y0);
    cairo_t* cr = cairo_create(coverage);
    const GraphicsRect r = rect.Standardized();
    const GraphicsTransform place = GraphicsTransform::Concat(
        GraphicsTransform::Concat(GraphicsTransform::Scaling(r.width / mask.GetWidth(), -r.height / mask.GetHeight()),
            GraphicsTransform::Translation(r.x, r.MaxY())),
        DeviceMatrix());
    if (Usable(place)) {
        const cairo_matrix_t m = ToCairo(place);
        cairo_set_matrix(cr, &m);
        cairo_rectangle(cr, 0, 0, mask.GetWidth(), mask.GetHeight());
        cairo_clip(cr);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
        cairo_pattern_set_filter(pattern, kFilters[m_state.interpolation]);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_mask(cr, pattern);
        cairo_pattern_destroy(pattern);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(source);
    cairo_surface_set_device_offset(coverage, 0, 0);
    // The rect bounds the clip too, so later work stays inside it.
    ClipToRect(rect);
    IntersectMask(coverage, x0, y0);
}

void GraphicsContext::DrawLinearGradient(
    const GraphicsGradient& gradient, GraphicsPoint start, GraphicsPoint end, GraphicsGradientExtend extend)
{
    if (!Finite({ start.x, start.y, end.x, end.y }) || gradient.GetStops().empty() || !Drawable())
        return;
    const double dx = end.x - start.x, dy = end.y - start.y, length = std::hypot(dx, dy);
    if (!(length > 0) || !std::isfinite(length))
        return;
    cairo_path_t* saved = cairo_copy_path(m_cairo);
    cairo_new_path(m_cairo);
    // The region painted: everything (the clip alone bounds it), or the
    // half-plane on the extended side of the other end, or the band between
    // the ends. Cairo's extend covers both ends at once, so one-sided
    // extends clip to a region.
    const bool whole = extend.before && extend.after;
    Ref<GraphicsPath> region = GraphicsPath::Create();
    if (!whole) {
        const GraphicsRect clip = GetClipBoundingBox();
        const double reach
            = std::hypot(clip.width, clip.height) + std::hypot(clip.x - start.x, clip.y - start.y) + length;
        const double ux = dx / length, uy = dy / length, nx = -uy, ny = ux;
        const double from = extend.before ? -reach : 0, to = extend.after ? reach : length;
        region->MoveTo(start.x + ux * from + nx * reach, start.y + uy * from + ny * reach);
        region->LineTo(start.x + ux * to + nx * reach, start.y + uy * to + ny * reach);
        region->LineTo(start.x + ux * to - nx * reach, start.y + uy * to - ny * reach);
        region->LineTo(start.x + ux * from - nx * reach, start.y + uy * from - ny * reach);
        region->Close();
    }
    AddPath(*region);
    Paint([&](cairo_t* cr) {
        ApplyDeviceMatrix(cr);
        cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
        for (const GraphicsGradient::Stop& s : gradient.GetStops())
            cairo_pattern_add_color_stop_rgba(
                pattern, s.location, s.color.red, s.color.green, s.color.blue, s.color.alpha);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
        cairo_identity_matrix(cr);
        // The gradient's own ends fall on pixel centres, unsmoothed, as
        // shadings are drawn by PDF rasterisers; the clip keeps its edges.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        if (whole)
            cairo_paint(cr);
        else
            cairo_fill(cr);
    });
    cairo_append_path(m_cairo, saved);
    cairo_path_destroy(saved);
}

void GraphicsContext::DrawRadialGradient(const GraphicsGradient& gradient, GraphicsPoint startCentre,
    double startRadius, GraphicsPoint endCentre, double endRadius, GraphicsGradientExtend extend)
{
    if (!Finite({ startCentre.x, startCentre.y, endCentre.x, endCentre.y, startRadius, endRadius })
        || gradient.GetStops().empty() || startRadius < 0 || endRadius < 0 || !Drawable())
        return;
    cairo_path_t* saved = cairo_copy_path(m_cairo);
    cairo_new_path(m_cairo);
    // One-sided extends: before only paints within the end circle, after
    // only outside the start circle (exact when one circle holds the other).
    const bool clipped = extend.before != extend.after;
    if (clipped) {
        const GraphicsRect clip = GetClipBoundingBox();
        Ref<GraphicsPath> region = GraphicsPath::Create();
        if (extend.before) {
            region->AddEllipse({ endCentre.x - endRadius, endCentre.y - endRadius, 2 * endRadius, 2 * endRadius });
        } else {
            region->AddRect({ clip.x - 1, clip.y - 1, clip.width + 2, clip.height + 2 });
            region->AddEllipse(
                { startCentre.x - startRadius, startCentre.y - startRadius, 2 * startRadius, 2 * startRadius });
        }
        AddPath(*region);
    }
    Paint([&](cairo_t* cr) {
        ApplyDeviceMatrix(cr);
        cairo_pattern_t* pattern = cairo_pattern_create_radial(
            startCentre.x, startCentre.y, startRadius, endCentre.x, endCentre.y, endRadius);
        for (const GraphicsGradient::Stop& s : gradient.GetStops())
            cairo_pattern_add_color_stop_rgba(
                pattern, s.location, s.color.red, s.color.green, s.color.blue, s.color.alpha);
        cairo_pattern_set_extend(pattern, extend.before || extend.after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
        cairo_identity_matrix(cr);
        // As for linear gradients: the circles' edges fall on pixel centres.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        if (clipped) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
        } else {
            cairo_paint(cr);
        }
    });
    cairo_append_path(m_cairo, saved);
    cairo_path_destroy(saved);
}

void GraphicsContext::DrawImage(const GraphicsRect& rect, const GraphicsImage& image)
{
    if (!Finite({ rect.x, rect.y, rect.width, rect.height }) || rect.IsEmpty() || !Drawable())
        return;
    const GraphicsRect r = rect.Standardized();
    const GraphicsTransform place = GraphicsTransform::Concat(
        GraphicsTransform::Concat(GraphicsTransform::Scaling(r.width / image.GetWidth(), -r.height / image.GetHeight()),
            GraphicsTransform::Translation(r.x, r.MaxY())),
        DeviceMatrix());
    if (!Usable(place))
        return;
    cairo_surface_t* surface = image.GetSurface();
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_path_t* saved = cairo_copy_path(m_cairo);
    cairo_new_path(m_cairo);
    AddRect(r);
    static const cairo_filter_t filters[]
        = { CAIRO_FILTER_GOOD, CAIRO_FILTER_NEAREST, CAIRO_FILTER_BILINEAR, CAIRO_FILTER_BEST, CAIRO_FILTER_GOOD };
    const cairo_filter_t filter = filters[m_state.interpolation];
    const bool mask = image.GetKind() == GraphicsImage::Kind::kMask;
    Paint([&](cairo_t* cr) {
        cairo_set_antialias(cr, m_state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        const cairo_matrix_t m = ToCairo(place);
        if (mask) {
            cairo_save(cr);
            cairo_clip(cr);
            SetSource(cr, m_state.fill);
            cairo_set_matrix(cr, &m);
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
            cairo_pattern_set_filter(pattern, filter);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            cairo_mask(cr, pattern);
            cairo_pattern_destroy(pattern);
            cairo_restore(cr);
        } else {
            // The rect's path (in device space) filled with the placed image;
            // on a PDF page, straight (not in a group), the image padded first
            // when its caller is its only holder: it goes once drawn, and
            // Cairo would copy it. One held elsewhere stays in any case, and
            // padding it early would only keep the pad longer.
            // A document's picture, shared by its uses, is placed as it
            // is on a PDF page (the rect is the image's own): padded, Cairo
            // would embed a padded copy per use and drop the picture's bytes.
            const bool shared = m_kind == Kind::kPDF && image.IsPictureSource();
            int padX = 0, padY = 0;
            cairo_surface_t* padded = !shared && cr == m_cairo && m_kind == Kind::kPDF && m_state.alpha >= 1
                    && !m_state.mask && image.RefCount() == 1
                ? PaddedForPDF(cr, surface, m, padX, padY)
                : nullptr;
            // A page reads its pictures' pixels when the document is written:
            // a context's own pixels, which may change before that, go as a
            // copy.
            if (!padded && m_kind == Kind::kPDF && cairo_surface_get_user_data(surface, &g_liveContextKey))
                padded = CopyOfImageSurface(surface);
            cairo_set_matrix(cr, &m);
            cairo_set_source_surface(cr, padded ? padded : surface, padX, padY);
            cairo_pattern_set_filter(cairo_get_source(cr), filter);
            cairo_pattern_set_extend(cairo_get_source(cr), shared ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_PAD);
            cairo_identity_matrix(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
            if (padded)
                m_pagePictures.push_back(padded);
        }
    });
    cairo_append_path(m_cairo, saved);
    cairo_path_destroy(saved);
}

void GraphicsContext::DrawWithFill(const std::function<void(cairo_t* cr)>& draw)
{
    if (!draw)
        return;
    cairo_path_t* saved = cairo_copy_path(m_cairo);
    cairo_new_path(m_cairo);
    Paint([&](cairo_t* cr) {
        SetSource(cr, m_state.fill);
        cairo_identity_matrix(cr);
        cairo_set_antialias(cr, m_state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        draw(cr);
    });
    cairo_append_path(m_cairo, saved);
    cairo_path_destroy(saved);
}

void GraphicsContext::AddNativePath(const std::function<void(cairo_t* cr)>& add)
{
    if (!add)
        return;
    cairo_save(m_cairo);
    cairo_identity_matrix(m_cairo);
    add(m_cairo);
    // The font set for the shapes goes; the path they added stays.
    cairo_restore(m_cairo);
}

void GraphicsContext::DrawNative(const std::function<void(cairo_t* cr)>& draw)
{
    if (!draw || !Drawable())
        return;
    cairo_path_t* saved = cairo_copy_path(m_cairo);
    cairo_save(m_cairo);
    cairo_new_path(m_cairo);
    ApplyDeviceMatrix(m_cairo);
    draw(m_cairo);
    cairo_restore(m_cairo);
    cairo_new_path(m_cairo);
    cairo_append_path(m_cairo, saved);
    cairo_path_destroy(saved);
}

cairo_surface_t* GraphicsContext::GetImageSurface() const
{
    if (m_kind == Kind::kPDF)
        return nullptr;
    cairo_surface_flush(m_surface);
    return m_surface;
}

RefPtr<GraphicsImage> GraphicsContext::CreateSharedImage() const
{
    if (m_kind == Kind::kPDF)
        return nullptr;
    cairo_surface_flush(m_surface);
    cairo_surface_set_user_data(m_surface, &g_liveContextKey, const_cast<GraphicsContext*>(this), nullptr);
    return GraphicsImage::AdoptSurface(cairo_surface_reference(m_surface));
}

bool GraphicsContext::MatchesImageContext(GraphicsSize size, double scale) const
{
    int width = 0, height = 0;
    return m_kind == Kind::kImage && ImageContextPixels(size, scale, width, height) && width == m_width
        && height == m_height && scale == m_scale;
}

void GraphicsContext::ResetState()
{
    if (m_kind == Kind::kPDF)
        return;
    Attach(m_surface);
}

RefPtr<GraphicsImage> GraphicsContext::CreateImageSnapshot() const
{
    if (m_kind == Kind::kPDF)
        return nullptr;
    cairo_surface_flush(m_surface);
    cairo_surface_t* copy = CopyOfImageSurface(m_surface);
    return copy ? GraphicsImage::AdoptSurface(copy) : nullptr;
}

RefPtr<GraphicsImage> GraphicsContext::CreateImageSnapshot(const GraphicsRect& rect) const
{
    if (m_kind == Kind::kPDF)
        return nullptr;
    // Only the rect's pixels are copied, not the whole surface first.
    cairo_surface_flush(m_surface);
    return GraphicsImage::CopySurfaceRect(m_surface, m_width, m_height,
        { rect.x * m_scale, rect.y * m_scale, rect.width * m_scale, rect.height * m_scale }, false);
}

size_t GraphicsContext::GetBytesPerRow() const
{
    return m_bitmapFormat == BitmapFormat::kGrey ? size_t(m_width) : size_t(m_width) * 4;
}

std::vector<uint8_t> GraphicsContext::CopyBitmapBytes() const
{
    std::vector<uint8_t> bytes;
    if (m_kind == Kind::kPDF)
        return bytes;
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    bytes.reserve(GetBytesPerRow() * size_t(m_height));
    for (int y = 0; y < m_height; ++y) {
        const unsigned char* row = data + size_t(y) * size_t(stride);
        for (int x = 0; x < m_width; ++x) {
            uint32_t v = 0;
            std::memcpy(&v, row + size_t(x) * 4, 4);
            const uint8_t a = uint8_t(v >> 24), r = uint8_t(v >> 16), g = uint8_t(v >> 8), b = uint8_t(v);
            if (m_bitmapFormat == BitmapFormat::kGrey) {
                // Grey over black, as a grey bitmap without alpha holds it.
                bytes.push_back(uint8_t((r * 299 + g * 587 + b * 114 + 500) / 1000));
            } else {
                bytes.insert(bytes.end(), { r, g, b, a });
            }
        }
    }
    return bytes;
}

bool GraphicsContext::WritePNG(const std::string& path) const
{
    // Nothing draws while the pixels are encoded: no copy of them is made.
    RefPtr<GraphicsImage> image = CreateSharedImage();
    if (!image)
        return false;
    const std::vector<uint8_t> png = ImageDecoder::EncodePNG(*image);
    if (png.empty())
        return false;
    AtomicFileWriter writer(path, AtomicFileWriter::Content::Plain);
    return !writer.Failed() && writer.Write(png) && writer.Commit();
}

GraphicsPixel GraphicsContext::GetPixel(int x, int y) const
{
    if (m_kind == Kind::kPDF || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    cairo_surface_flush(m_surface);
    const unsigned char* p = cairo_image_surface_get_data(m_surface)
        + size_t(y) * size_t(cairo_image_surface_get_stride(m_surface)) + size_t(x) * 4;
    uint32_t value = 0;
    std::memcpy(&value, p, 4);
    const uint32_t alpha = value >> 24;
    return { Unpremultiply((value >> 16) & 0xFF, alpha), Unpremultiply((value >> 8) & 0xFF, alpha),
        Unpremultiply(value & 0xFF, alpha), static_cast<uint8_t>(alpha) };
}

std::vector<GraphicsPixel> GraphicsContext::GetPixels() const
{
    std::vector<GraphicsPixel> pixels;
    if (m_kind == Kind::kPDF)
        return pixels;
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    pixels.reserve(size_t(m_width) * size_t(m_height));
    for (int y = 0; y < m_height; ++y) {
        const unsigned char* row = data + size_t(y) * size_t(stride);
        for (int x = 0; x < m_width; ++x) {
            uint32_t value = 0;
            std::memcpy(&value, row + size_t(x) * 4, 4);
            const uint32_t alpha = value >> 24;
            pixels.push_back({ Unpremultiply((value >> 16) & 0xFF, alpha), Unpremultiply((value >> 8) & 0xFF, alpha),
                Unpremultiply(value & 0xFF, alpha), static_cast<uint8_t>(alpha) });
        }
    }
    return pixels;
}

} // namespace kelmo
