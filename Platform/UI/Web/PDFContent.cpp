// PDF documents through poppler-glib: pages stacked top to bottom with a
// gap, scaled to the view's width, each drawn only where it shows (the
// document view's tiles ask for one rectangle at a time). An encrypted
// document or one without pages fails the load, saying which.

#include "Platform/UI/Web/WebContent.h"

#ifdef KELMO_HAVE_POPPLER

#include "Platform/UI/Web/PopplerCalls.h"
#include "Platform/UI/Web/WebLimits.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// poppler-glib's table; only reached once CreatePDFContent found it loaded.
const PopplerCalls& Calls()
{
    return *Poppler();
}

// Owns the document and the bytes it was opened from. Page sizes are read once into m_sizes, and
// layoutContent() turns them into m_rects, one rectangle to a size at the same index. Screen
// drawing goes by m_rects, while printing and text go by m_sizes and so need no layout first.
class PDFContent final : public WebContent {
public:
    PDFContent(PopplerDocument* document, GBytes* bytes) : m_document(document), m_bytes(bytes)
    {
        // Pages past the cap get no entry in m_sizes, and since the page count, text and printing
        // all go by that vector, they are left out everywhere alike.
        int count = std::min(Calls().poppler_document_get_n_pages(m_document), WebLimits::kMaxPDFPages);
        m_sizes.reserve(static_cast<size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            double w = 0, h = 0;
            // A page that cannot be opened keeps 0 by 0 and still gets an entry, so an index into
            // m_sizes stays poppler's page index.
            if (PopplerPage* page = Calls().poppler_document_get_page(m_document, i)) {
                Calls().poppler_page_get_size(page, &w, &h);
                g_object_unref(page);
            }
            // A page of no size still takes a line; a huge one is capped.
            auto usable
                = [](double v) { return std::isfinite(v) && v >= 1 ? std::min(v, WebLimits::kMaxPDFPageSide) : 1.0; };
            // Sides of at least 1 matter later: layout, printing and drawPagePart() all divide by
            // them.
            m_sizes.push_back({ usable(w), usable(h) });
        }
    }

    ~PDFContent() override
    {
        g_object_unref(m_document);
        g_bytes_unref(m_bytes);
    }

    Kind kind() const override { return Kind::kPDF; }
    int pageCount() const override { return static_cast<int>(m_sizes.size()); }

    // With fitToWidth each page gets its own scale: at width 600 a 300 by 400 page is laid 600 by
    // 800, and a 600 by 800 page after it keeps its size and starts at 800 plus the gap. Otherwise
    // pages keep their size and are centred.
    GraphicsSize layoutContent(double width, bool fitToWidth, double) override
    {
        m_rects.clear();
        // The widest page must be known before any is placed, since narrower ones are centred
        // against it. At width 500 with pages 400 and 800 wide, the first lies at x 200 and the
        // content is 800 wide.
        double widest = 0;
        for (const GraphicsSize& size : m_sizes)
            widest = std::max(widest, size.width);
        double y = 0;
        double contentWidth = 0;
        for (const GraphicsSize& size : m_sizes) {
            double scale = fitToWidth && width > 0 ? width / size.width : 1;
            double w = size.width * scale, h = size.height * scale;
            double x = fitToWidth ? 0 : std::max(0.0, (std::max(width, widest) - w) / 2);
            m_rects.push_back({ x, y, w, h });
            contentWidth = std::max(contentWidth, x + w);
            y += h + WebLimits::kPDFPageGap;
        }
        // The loop adds a gap after every page, so the one below the last page is taken off again.
        if (!m_rects.empty())
            y -= WebLimits::kPDFPageGap;
        return { std::max(contentWidth, width), std::min(y, WebLimits::kMaxContentHeight) };
    }

    // Where page i lies at the last layout.
    GraphicsRect pageRect(size_t i) const { return i < m_rects.size() ? m_rects[i] : GraphicsRect {}; }

    void draw(GraphicsContext& context, const GraphicsRect& clip) override
    {
        GraphicsTransform ctm = context.GetCTM();
        double deviceScale = std::max(ctm.HorizontalScale(), ctm.VerticalScale());
        // Written as a negation so that a NaN scale also ends here.
        if (!(deviceScale > 0) || !std::isfinite(deviceScale))
            return;
        // The first page that may reach the clip.
        auto first = std::lower_bound(m_rects.begin(), m_rects.end(), clip.MinY(),
            [](const GraphicsRect& r, double y) { return r.y + r.height < y; });
        // Pages are stacked in order, which the binary search above relies on, and which lets the
        // loop stop at the first page starting at or below the clip's bottom.
        for (auto it = first; it != m_rects.end() && it->y < clip.MaxY(); ++it) {
            const size_t index = static_cast<size_t>(it - m_rects.begin());
            GraphicsRect page = *it;
            double x0 = std::max(page.x, clip.MinX()), y0 = std::max(page.y, clip.MinY());
            double x1 = std::min(page.x + page.width, clip.MaxX()), y1 = std::min(page.y + page.height, clip.MaxY());
            // A page that just touches the clip has nothing to draw: one ending at 800 is still
            // found for a clip starting at 800, but the shared height is 0.
            if (!(x1 > x0) || !(y1 > y0))
                continue;
            drawPagePart(context, index, page, { x0, y0, x1 - x0, y1 - y0 }, deviceScale);
        }
    }

    std::string plainText() const override
    {
        std::string text;
        // The limit is tested between pages, so the text can run over it by the last page added; a
        // page is not cut in the middle.
        for (size_t i = 0; i < m_sizes.size() && text.size() < WebLimits::kMaxContentBytes; ++i) {
            if (PopplerPage* page = Calls().poppler_document_get_page(m_document, static_cast<int>(i))) {
                if (char* pageText = Calls().poppler_page_get_text(page)) {
                    if (!text.empty())
                        text += "\n";
                    text += pageText;
                    // poppler hands over the text as a new string, which the caller must free with
                    // g_free.
                    g_free(pageText);
                }
                g_object_unref(page);
            }
        }
        return text;
    }

    // One sheet to a page whatever the paper's size, because drawPrintPage() scales the page to
    // fit.
    size_t printPageCount(GraphicsSize) override { return m_sizes.size(); }

    // Fits the whole page on the sheet, centred across and set at the top. A 600 by 800 page on a
    // 500 by 400 sheet takes the smaller scale, 0.5, and becomes 300 by 400 at x 100. Smaller
    // pages are enlarged the same way.
    void drawPrintPage(size_t index, GraphicsContext& context, GraphicsSize printable) override
    {
        if (index >= m_sizes.size() || !(printable.width > 0) || !(printable.height > 0))
            return;
        GraphicsSize size = m_sizes[index];
        double scale = std::min(printable.width / size.width, printable.height / size.height);
        GraphicsRect page { (printable.width - size.width * scale) / 2, 0, size.width * scale, size.height * scale };
        if (printsVectors() && context.GetKind() == GraphicsContext::Kind::kPDF) {
            PopplerPage* popplerPage = Calls().poppler_document_get_page(m_document, static_cast<int>(index));
            if (!popplerPage)
                return;
            // The drawing captures popplerPage by reference and the page is released right after,
            // so it has to run before DrawNative returns. The clip keeps marks outside the page's
            // box off the paper.
            context.DrawNative([&](cairo_t* cr) {
                cairo_translate(cr, page.x, page.y);
                cairo_scale(cr, scale, scale);
                cairo_rectangle(cr, 0, 0, size.width, size.height);
                cairo_clip(cr);
                Calls().poppler_page_render_for_printing(popplerPage, cr);
            });
            g_object_unref(popplerPage);
            return;
        }
        GraphicsTransform ctm = context.GetCTM();
        double deviceScale = std::max(1.0, std::max(ctm.HorizontalScale(), ctm.VerticalScale()));
        // Paper wants more pixels than a print context's points give.
        double oversample = std::max(1.0, WebLimits::kPDFPrintPixelsPerPoint / deviceScale);
        // The scale passed is the larger of deviceScale and kPDFPrintPixelsPerPoint. The factor
        // goes along separately because an aligned context takes its pixel size from its own
        // transform and needs just the extra part.
        drawPagePart(context, index, page, page, deviceScale * oversample, oversample);
    }

private:
    // Renders the part of page index shown in area (content coordinates),
    // the page laid at page, into pixels at deviceScale, and draws them;
    // oversample more pixels than device ones each way (for print).
    void drawPagePart(GraphicsContext& context, size_t index, const GraphicsRect& page, const GraphicsRect& area,
        double deviceScale, double oversample = 1)
    {
        // Bounds the bitmap's memory: at four bytes a pixel, a full 8192 by 8192 surface takes 256
        // MiB.
        constexpr double kMaxSide = 8192;
        // The area in device pixels, snapped outwards to whole ones, so the
        // page is rendered pixel for pixel where it shows and never
        // resampled (an axis-aligned transform, as views draw with).
        const GraphicsTransform ctm = context.GetCTM();
        // No rotation, skew or sideways mirroring. A negative d, which is y turned over, still
        // counts as aligned.
        const bool aligned = ctm.b == 0 && ctm.c == 0 && ctm.a > 0 && ctm.d != 0;
        GraphicsPoint p0 = ctm.Apply({ area.x, area.y });
        GraphicsPoint p1 = ctm.Apply({ area.x + area.width, area.y + area.height });
        // A turned-over y swaps the corners, hence the min and max. An edge pair at 10.3 and 20.6
        // becomes 10 and 21.
        double x0 = std::floor(std::min(p0.x, p1.x)), y0 = std::floor(std::min(p0.y, p1.y));
        double x1 = std::ceil(std::max(p0.x, p1.x)), y1 = std::ceil(std::max(p0.y, p1.y));
        // A rotated or skewed area has no whole device pixels to match, so it gets a pixel grid of
        // its own, and the transform is applied when the image is drawn.
        if (!aligned) {
            x0 = y0 = 0;
            x1 = std::ceil(area.width * deviceScale);
            y1 = std::ceil(area.height * deviceScale);
        }
        // Unaligned sizes above already used deviceScale with the oversampling in it, so applying
        // the factor again would count it twice.
        double k = aligned ? oversample : 1;
        // Oversampling gives way to the size limit but does not drop below 1: a side of 3000
        // pixels with k at 4 gets 8192 / 3000, about 2.73.
        if (k > 1)
            k = std::max(1.0, std::min(k, kMaxSide / std::max(x1 - x0, y1 - y0)));
        const int pw = static_cast<int>(std::min(std::ceil((x1 - x0) * k), kMaxSide));
        const int ph = static_cast<int>(std::min(std::ceil((y1 - y0) * k), kMaxSide));
        if (pw <= 0 || ph <= 0)
            return;
        PopplerPage* popplerPage = Calls().poppler_document_get_page(m_document, static_cast<int>(index));
        if (!popplerPage)
            return;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
        // cairo reports failure through the surface's status, not a null pointer, and the failed
        // surface is still released.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            g_object_unref(popplerPage);
            return;
        }
        cairo_t* cr = cairo_create(surface);
        // The new surface is transparent and a PDF page often paints no background, so white paper
        // goes down first.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // Content space to the surface's pixels, then page space to content.
        if (aligned) {
            // cairo applies the latest transform first: a page point is scaled and placed in the
            // content, taken through the context's transform, moved so the snapped corner is at 0,
            // then multiplied by k.
            cairo_scale(cr, k, k);
            cairo_translate(cr, -x0, -y0);
            cairo_matrix_t matrix { ctm.a, ctm.b, ctm.c, ctm.d, ctm.tx, ctm.ty };
            cairo_transform(cr, &matrix);
        } else {
            // Divides the rounded pixel counts by the area, not by deviceScale, so the area fills
            // the surface to its edges.
            cairo_scale(cr, pw / area.width, ph / area.height);
            cairo_translate(cr, -area.x, -area.y);
        }
        cairo_translate(cr, page.x, page.y);
        cairo_scale(cr, page.width / m_sizes[index].width, page.height / m_sizes[index].height);
        Calls().poppler_page_render(popplerPage, cr);
        cairo_destroy(cr);
        g_object_unref(popplerPage);
        // Pending drawing must reach the surface's memory before the image takes it over.
        cairo_surface_flush(surface);
        RefPtr<GraphicsImage> image = GraphicsImage::AdoptSurface(surface);
        if (!image)
            return;
        // The snapped pixels back in user space.
        GraphicsRect target = area;
        // The snapped box is slightly larger than area, so it is mapped back to find where its
        // pixels belong; stretching the image into area would resample it. Aligned means a and d
        // are not 0, so the transform can be inverted.
        if (aligned) {
            GraphicsTransform back = ctm.Inverted();
            GraphicsPoint u0 = back.Apply({ x0, y0 }), u1 = back.Apply({ x0 + pw / k, y0 + ph / k });
            target = { std::min(u0.x, u1.x), std::min(u0.y, u1.y), std::fabs(u1.x - u0.x), std::fabs(u1.y - u0.y) };
        }
        context.SaveState();
        // Trims the margin that snapping added, which would otherwise paint over the neighbouring
        // content.
        context.ClipToRect(area);
        // Moves the origin to the target's far edge and turns y over so the image stands upright.
        context.TranslateCTM(target.x, target.y + target.height);
        context.ScaleCTM(1, -1);
        context.DrawImage({ 0, 0, target.width, target.height }, *image);
        context.RestoreState();
    }

    PopplerDocument* m_document;
    GBytes* m_bytes;
    // Filled in the constructor and unchanged after it; m_rects is rebuilt at every layout.
    std::vector<GraphicsSize> m_sizes;
    std::vector<GraphicsRect> m_rects;
};

} // namespace

// Tells that PDF support was built in, not that the library loads; CreatePDFContent() finds that
// out.
bool WebContentFactory::ReadsPDF()
{
    return true;
}

WebContentResult CreatePDFContent(std::span<const uint8_t> bytes)
{
    WebContentResult result;
    // Has to come before any use of Calls(), which dereferences the table without a test.
    if (!Poppler()) {
        result.error = std::string("The PDF cannot be read: ") + PopplerLibraryName() + " did not load.";
        return result;
    }
    // g_bytes_new copies, so the document does not depend on the caller's span afterwards.
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    GError* error = nullptr;
    PopplerDocument* document = Calls().poppler_document_new_from_bytes(data, nullptr, &error);
    if (!document) {
        // An error code has meaning only within its domain, so the domain is compared first.
        if (error && error->domain == Calls().poppler_error_quark() && error->code == POPPLER_ERROR_ENCRYPTED)
            result.error = "The PDF is encrypted: it needs a password to open.";
        else
            result.error = std::string("The PDF cannot be read")
                + (error && error->message ? std::string(": ") + error->message : std::string("."));
        if (error)
            g_error_free(error);
        g_bytes_unref(data);
        return result;
    }
    if (Calls().poppler_document_get_n_pages(document) <= 0) {
        result.error = "The PDF has no pages.";
        g_object_unref(document);
        g_bytes_unref(data);
        return result;
    }
    // Both references pass to the content, whose destructor releases them; the failing paths above
    // release what they hold themselves.
    result.content = std::make_unique<PDFContent>(document, data);
    return result;
}

} // namespace kelmo

#else

namespace kelmo {

bool WebContentFactory::ReadsPDF()
{
    return false;
}

// Without poppler the result is a default one with no content, which the web view treats as a
// failed load.
WebContentResult CreatePDFContent(std::span<const uint8_t>)
{
    return {};
}

} // namespace kelmo

#endif
