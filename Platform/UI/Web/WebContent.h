#pragma once

// What a web view shows once a load is read: HTML, a PDF, a picture, plain
// text or the "cannot preview" page. The kind is decided once per load from
// the MIME type; with none, by magic bytes among PDF, pictures and plain
// text only (markup a picture's name hid is never shown as a page). Every
// kind lays out at a width and draws any part of itself on demand, in its
// own coordinates (points, y down from the top left). Pictures are shrunk
// to the width, never enlarged; text is wrapped at it; HTML is laid out at
// it (scalesPageToFit changes only PDF, whose pages then scale to it).

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/Web/WebResourceLoader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelmo {

// One piece of text as drawn: what tests and the edit actions read back.
struct WebTextRun {
    std::string text; // UTF-8
    std::string family;
    double size = 0;
    bool bold = false;
    bool italic = false;
    double x = 0, top = 0, height = 0;
    double width = 0;
};

class WebContent {
public:
    enum class Kind { kHTML, kPDF, kImage, kText, kCannotPreview };

    virtual ~WebContent() = default;
    virtual Kind kind() const = 0;
    // Lays out at width points (fitToWidth: a PDF's pages scale to it);
    // the size of the whole content. Laid out again only when the width,
    // the fit or the viewport height differs from the last layout's, so
    // the screen's layout and a print run's can take turns cheaply.
    GraphicsSize layout(double width, bool fitToWidth);
    // The height of the view the content shows in (what heights in percent
    // of a page take); the next layout takes it.
    void setViewportHeight(double height) { m_viewportHeight = height; }
    // Layouts done since the content was read (tests of the reuse).
    size_t layoutCount() const { return m_layoutCount; }
    // Draws the part of the content inside clip (content coordinates).
    virtual void draw(GraphicsContext& context, const GraphicsRect& clip) = 0;
    // The text a reader would copy, lines joined by newlines.
    virtual std::string plainText() const = 0;
    // The text as drawn at the last layout, in reading order.
    virtual std::vector<WebTextRun> textRuns() { return {}; }
    // The link at a point of the content, empty when none.
    virtual std::string linkAt(GraphicsPoint) { return {}; }
    // Pages of a PDF; 0 for other kinds.
    virtual int pageCount() const { return 0; }

    // Print pages at the printable size: how many, and one drawn with its
    // top left at the origin of context's user space (y down).
    virtual size_t printPageCount(GraphicsSize printable);
    virtual void drawPrintPage(size_t index, GraphicsContext& context, GraphicsSize printable);
    // A PDF's print pages drawn as its own vectors and text onto a PDF
    // context, instead of pictures at print resolution (off by default).
    void setPrintsVectors(bool on) { m_printsVectors = on; }
    bool printsVectors() const { return m_printsVectors; }

protected:
    virtual GraphicsSize layoutContent(double width, bool fitToWidth, double viewportHeight) = 0;
    // The tops at which print pages begin, for the layout at the printable
    // width: page-high slices moved up to the top of a line they would cut.
    // Kept for the last printable size.
    const std::vector<double>& printSlices(GraphicsSize printable);

private:
    double m_viewportHeight = 480;
    bool m_printsVectors = false;
    struct Laid {
        double width, viewportHeight;
        bool fit;
        GraphicsSize size;
    };
    std::optional<Laid> m_laid;
    size_t m_layoutCount = 0;
    std::optional<GraphicsSize> m_printSize;
    std::vector<double> m_printSlices;
};

struct WebContentResult {
    std::unique_ptr<WebContent> content;
    // Set when the load fails (a PDF that is encrypted, a picture that does
    // not decode...); content is then null.
    std::string error;
};

namespace WebContentFactory {

// The kind bytes of no MIME type are judged as (PDF, a picture, text), or
// kCannotPreview.
WebContent::Kind Sniff(std::span<const uint8_t> bytes);

// Reads bytes as the MIME type says (parameters after ';' ignored; a
// charset parameter is the encoding when textEncodingName is empty).
// baseURL resolves the page's sub-resources through loader.
WebContentResult Create(std::span<const uint8_t> bytes, const std::string& mimeType,
    const std::string& textEncodingName, const std::string& baseURL, const WebResourceLoader& loader);

// The "cannot preview" page, with the reason under its title when given.
std::unique_ptr<WebContent> CreateCannotPreview(const std::string& reason = {});

// The bytes as UTF-8: in the named encoding, else by a BOM, else as ICU's
// charset detector judges them; invalid sequences replaced.
std::string DecodeText(std::span<const uint8_t> bytes, const std::string& encodingName);

// Whether the build reads HTML (litehtml) and PDF (poppler).
bool ReadsHTML();
bool ReadsPDF();

// The MIME type a file name's extension suggests for the viewable kinds
// ("" when the extension names none this view reads by name).
std::string MIMETypeForPath(const std::string& path);

} // namespace WebContentFactory

// The readers built over the optional libraries (HTMLContent.cpp,
// PDFContent.cpp); each answers a result whose content is null and error
// empty when its library is not built in.
WebContentResult CreateHTMLContent(
    const std::string& utf8, const std::string& baseURL, const WebResourceLoader& loader);
WebContentResult CreatePDFContent(std::span<const uint8_t> bytes);

} // namespace kelmo
