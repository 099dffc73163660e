/*
 * Turns the bytes of a load into content that can be laid out, drawn, read as text and cut into
 * print pages. The factory settles a kind from the MIME type or the bytes, checks the size,
 * decodes text or pictures, and builds the matching content; HTML and PDF go to their own readers.
 * Layout comes first: drawing and text runs read the lines or rectangle the last layout left.
 * Screen and print share that one layout, so either side must call layout() again before it draws.
 * Print pages are cut from the text runs of a layout at the paper's width.
 */
#include "Platform/UI/Web/WebContent.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/Web/WebLimits.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace kelmo {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes from 0x80 up are where char is signed. The length never changes, so positions found in the
// result hold in the original too.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The tail is cut first, so a string of blanks is already empty when the leading blanks are
// counted, and substr(0) answers "".
std::string Trim(std::string s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return s.substr(i);
}

// An image drawn the right way up into rect of a y-down context.
void DrawUpright(GraphicsContext& context, const GraphicsRect& rect, const GraphicsImage& image)
{
    // The origin moves to the rectangle's bottom edge and y is flipped. For y 10 and height 20 the
    // origin goes to 30, and the picture's far edge at 20 lands on 30 - 20 = 10, the rectangle's
    // top.
    context.SaveState();
    context.TranslateCTM(rect.x, rect.y + rect.height);
    context.ScaleCTM(1, -1);
    context.DrawImage({ 0, 0, rect.width, rect.height }, image);
    context.RestoreState();
}

// Plain text in one monospaced font, wrapped at the view's width.
class TextContent final : public WebContent {
public:
    explicit TextContent(std::string utf8)
        : m_text(Unicode::DecodeUTF8Lossy(utf8)),
          m_font(Font::CreateWithUTF8("DejaVu Sans Mono", kFontSize))
    {
    }
    Kind kind() const override { return Kind::kText; }

    GraphicsSize layoutContent(double width, bool, double) override
    {
        m_lines.clear();
        // At least 17 points, so that the wrapping width left inside the two margins is never
        // below 1, however narrow the view.
        m_width = std::max(width, 2 * kMargin + 1);
        const double inner = m_width - 2 * kMargin;
        std::u16string_view all(m_text);
        size_t start = 0;
        // The test is <= so that text ending in a newline keeps its last, empty line: "a\n" gives
        // the lines (0, 1) and (2, 0). Empty text gives one empty line.
        while (start <= all.size() && m_lines.size() < WebLimits::kMaxTextLines) {
            size_t end = all.find(u'\n', start);
            if (end == std::u16string_view::npos)
                end = all.size();
            std::u16string_view paragraph = all.substr(start, end - start);
            // Drops the carriage return of a CRLF ending. Only the end of the view moves, so
            // offsets into the paragraph still count from start.
            if (!paragraph.empty() && paragraph.back() == u'\r')
                paragraph.remove_suffix(1);
            // A blank line still needs an entry, since a line's place on the page comes from its
            // index alone.
            if (paragraph.empty()) {
                m_lines.push_back({ start, 0 });
            } else {
                for (const StringDrawing::Line& line : StringDrawing::WrapLines(*m_font, paragraph, inner)) {
                    size_t length = line.length;
                    while (length > 0 && (paragraph[line.start + length - 1] == u'\n'))
                        --length;
                    // The wrapper counts from the paragraph's start, while m_lines counts from the
                    // start of m_text, so start is added.
                    m_lines.push_back({ start + line.start, length });
                }
            }
            if (end == all.size())
                break;
            start = end + 1;
        }
        // Three lines of height 14 make 2 * 8 + 3 * 14 = 58 points.
        return { m_width, std::min(2 * kMargin + m_lines.size() * m_font->lineHeight(), WebLimits::kMaxContentHeight) };
    }

    void draw(GraphicsContext& context, const GraphicsRect& clip) override
    {
        const double lineHeight = m_font->lineHeight();
        if (lineHeight <= 0)
            return;
        double first = std::floor((clip.MinY() - kMargin) / lineHeight);
        double last = std::ceil((clip.MaxY() - kMargin) / lineHeight);
        // Negative values are set to 0 before the cast, because converting a negative double to
        // size_t is undefined. A clip wholly below the text gives from >= to and draws nothing.
        size_t from = first < 0 ? 0 : static_cast<size_t>(first);
        size_t to = last < 0 ? 0 : std::min(m_lines.size(), static_cast<size_t>(last) + 1);
        context.SaveState();
        context.SetFillColor({ 0, 0, 0, 1 });
        for (size_t i = from; i < to; ++i) {
            std::u16string_view text = std::u16string_view(m_text).substr(m_lines[i].first, m_lines[i].second);
            StringDrawing::DrawAtBaseline(
                context, *m_font, text, { kMargin, kMargin + i * lineHeight + m_font->ascent() });
        }
        context.RestoreState();
    }

    // The source text, not the wrapped lines, so wrapping adds no line breaks to what is copied.
    std::string plainText() const override { return Unicode::EncodeUTF8(m_text); }

    // One run for each laid line, blank ones included. The tops must follow the same formula as
    // draw(), because printSlices() cuts pages by them.
    std::vector<WebTextRun> textRuns() override
    {
        std::vector<WebTextRun> runs;
        const double lineHeight = m_font->lineHeight();
        for (size_t i = 0; i < m_lines.size(); ++i) {
            runs.push_back(
                { Unicode::EncodeUTF8(std::u16string_view(m_text).substr(m_lines[i].first, m_lines[i].second)),
                    m_font->familyName(), kFontSize, false, false, kMargin, kMargin + i * lineHeight, lineHeight });
        }
        return runs;
    }

private:
    static constexpr double kFontSize = 12;
    static constexpr double kMargin = 8;
    // m_lines points into this string by offset, so changing it would call for a new layout before
    // anything is drawn.
    std::u16string m_text;
    Ref<Font> m_font;
    std::vector<std::pair<size_t, size_t>> m_lines; // start, length in m_text
    double m_width = 0;
};

// A decoded picture, shrunk to the width (never enlarged).
class ImageContent final : public WebContent {
public:
    explicit ImageContent(Ref<GraphicsImage> image) : m_image(std::move(image)) { }
    Kind kind() const override { return Kind::kImage; }
    GraphicsSize layoutContent(double width, bool, double) override
    {
        double w = m_image->GetWidth(), h = m_image->GetHeight();
        // A picture 1000 by 500 at width 320 gets scale 0.32 and becomes 320 by 160. One 200 wide
        // at width 321 keeps its size and starts at floor(60.5) = 60. A width of zero or less
        // leaves the scale at 1.
        double scale = width > 0 && w > width ? width / w : 1;
        // Centred on a whole point: a picture at its own size half a pixel
        // off would be smeared over two.
        m_rect = { std::max(0.0, std::floor((width - w * scale) / 2)), 0, w * scale, h * scale };
        return { std::max(width, m_rect.width), m_rect.height };
    }
    void draw(GraphicsContext& context, const GraphicsRect&) override { DrawUpright(context, m_rect, *m_image); }
    std::string plainText() const override { return {}; }
    size_t printPageCount(GraphicsSize) override { return 1; }
    void drawPrintPage(size_t, GraphicsContext& context, GraphicsSize printable) override
    {
        double w = m_image->GetWidth(), h = m_image->GetHeight();
        // The smaller ratio keeps the whole picture on the page and, unlike on the screen, may
        // enlarge it: 100 by 50 on 500 by 700 takes min(5, 14) = 5 and prints at 500 by 250,
        // against the top edge.
        double scale = std::min(printable.width / w, printable.height / h);
        DrawUpright(context, { (printable.width - w * scale) / 2, 0, w * scale, h * scale }, *m_image);
    }

private:
    Ref<GraphicsImage> m_image;
    // Set by layoutContent() and read by draw(); it is empty until the first layout.
    GraphicsRect m_rect;
};

// The page shown for what the view cannot read.
class CannotPreviewContent final : public WebContent {
public:
    explicit CannotPreviewContent(std::string reason)
        : m_title(Bundle::LocalizedString(u"WEB_CANNOT_PREVIEW", u"Web_Localizable")->UTF8()),
          m_reason(std::move(reason)),
          m_titleFont(Font::CreateWithUTF8("DejaVu Sans", 17, FontTraitBold)),
          m_reasonFont(Font::CreateWithUTF8("DejaVu Sans", 13))
    {
    }
    Kind kind() const override { return Kind::kCannotPreview; }
    GraphicsSize layoutContent(double width, bool, double) override
    {
        m_width = width;
        // A fixed height that holds both text boxes: the reason's box, the lower one, ends at 68 +
        // 48 = 116.
        return { width, 120 };
    }
    void draw(GraphicsContext& context, const GraphicsRect&) override
    {
        context.SaveState();
        context.SetFillColor({ 0.35, 0.35, 0.35, 1 });
        // Leaves 16 points on each side, and at least 1 point of width in a very narrow view.
        const double inner = std::max(1.0, m_width - 32);
        StringDrawing::DrawInRect(context, *m_titleFont, Unicode::DecodeUTF8Lossy(m_title), { 16, 40, inner, 60 },
            StringDrawing::Alignment::kCenter);
        if (!m_reason.empty()) {
            context.SetFillColor({ 0.5, 0.5, 0.5, 1 });
            StringDrawing::DrawInRect(context, *m_reasonFont, Unicode::DecodeUTF8Lossy(m_reason), { 16, 68, inner, 48 },
                StringDrawing::Alignment::kCenter);
        }
        context.RestoreState();
    }
    std::string plainText() const override { return m_reason.empty() ? m_title : m_title + "\n" + m_reason; }
    std::vector<WebTextRun> textRuns() override
    {
        // The sizes and tops repeat those used by the constructor and draw(), so a change to one
        // must be made in the others.
        std::vector<WebTextRun> runs { { m_title, m_titleFont->familyName(), 17, true, false, 16, 40, 20 } };
        if (!m_reason.empty())
            runs.push_back({ m_reason, m_reasonFont->familyName(), 13, false, false, 16, 68, 16 });
        return runs;
    }

private:
    std::string m_title;
    std::string m_reason;
    Ref<Font> m_titleFont;
    Ref<Font> m_reasonFont;
    double m_width = 0;
};

// Judges by the first 8192 bytes. One zero byte rules text out, while bytes from 0x80 up count as
// text because they may belong to any encoding. Empty input is text, so an empty file shows as a
// blank page.
bool LooksLikeText(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return true;
    // UTF-16 with a BOM is text whatever its zero bytes.
    if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return true;
    size_t sample = std::min<size_t>(bytes.size(), 8192);
    size_t control = 0;
    for (size_t i = 0; i < sample; ++i) {
        uint8_t b = bytes[i];
        if (b == 0)
            return false;
        if (b < 0x20 && b != '\n' && b != '\r' && b != '\t' && b != '\f' && b != 0x1B)
            ++control;
    }
    // Control bytes must stay under one in a hundred: a full sample may hold 81 (8100 < 8192) but
    // not 82. In a sample of 100 bytes or fewer, a single one is enough to refuse it.
    return control * 100 < sample;
}

} // namespace

GraphicsSize WebContent::layout(double width, bool fitToWidth)
{
    // Only the last layout is remembered, and widths are compared exactly. Asking for 320, then
    // 500, then 320 again lays out three times, since the subclass holds the lines or rectangle of
    // one layout at a time.
    if (m_laid && m_laid->width == width && m_laid->fit == fitToWidth && m_laid->viewportHeight == m_viewportHeight)
        return m_laid->size;
    GraphicsSize size = layoutContent(width, fitToWidth, m_viewportHeight);
    ++m_layoutCount;
    m_laid = Laid { width, m_viewportHeight, fitToWidth, size };
    return size;
}

// At least 1 for a usable size, even when the content is empty, and 0 when a side is zero,
// negative or not finite.
size_t WebContent::printPageCount(GraphicsSize printable)
{
    return printSlices(printable).size();
}

void WebContent::drawPrintPage(size_t index, GraphicsContext& context, GraphicsSize printable)
{
    const std::vector<double>& slices = printSlices(printable);
    if (index >= slices.size())
        return;
    double top = slices[index];
    // A page ends where the next begins, which may be short of the full paper height; the last
    // page takes a full height.
    double bottom = index + 1 < slices.size() ? slices[index + 1] : top + printable.height;
    // The screen may have been laid out since the slices were cut.
    layout(printable.width, true);
    context.SaveState();
    // The clip is set before the shift, so it is in page coordinates. It hides the line that was
    // moved to the next page, which draw() might otherwise paint in part at the foot of this one.
    context.ClipToRect({ 0, 0, printable.width, bottom - top });
    context.TranslateCTM(0, -top);
    draw(context, { 0, top, printable.width, bottom - top });
    context.RestoreState();
}

const std::vector<double>& WebContent::printSlices(GraphicsSize printable)
{
    if (m_printSize && *m_printSize == printable)
        return m_printSlices;
    // Stored before the size is checked, so a refused size is remembered along with its empty
    // list.
    m_printSize = printable;
    m_printSlices.clear();
    // Written as !(x > 0) so that NaN is refused together with zero and negative sizes.
    if (!(printable.width > 0) || !(printable.height > 0) || !std::isfinite(printable.width)
        || !std::isfinite(printable.height))
        return m_printSlices;
    // This must come before textRuns(), which reports the last layout. It leaves the content laid
    // out for paper.
    GraphicsSize size = layout(printable.width, true);
    // Each line's top and bottom, by top, so each cut looks only at the
    // lines of its own page.
    std::vector<std::pair<double, double>> lines;
    for (const WebTextRun& run : textRuns())
        lines.emplace_back(run.top, run.top + run.height);
    std::sort(lines.begin(), lines.end());
    double top = 0;
    // The first test gives content of no height one page all the same.
    while (m_printSlices.empty() || top < size.height) {
        m_printSlices.push_back(top);
        double end = top + printable.height;
        // The first line the cut would pass through begins the next page.
        auto line = std::upper_bound(
            lines.begin(), lines.end(), std::make_pair(top, std::numeric_limits<double>::infinity()));
        // Lines starting exactly at top are already on this page and were skipped by the search.
        // With lines of 14 from a margin of 8 and pages of 100, the line from 92 to 106 crosses
        // the cut at 100, so the next page begins at 92; that page would end at 192, and the line
        // from 190 moves its end to 190.
        for (; line != lines.end() && line->first < end; ++line) {
            if (line->second > end) {
                end = line->first;
                break;
            }
        }
        if (!(end > top))
            end = top + printable.height;
        top = end;
        if (m_printSlices.size() > WebLimits::kMaxPrintPages)
            break;
    }
    return m_printSlices;
}

namespace WebContentFactory {

WebContent::Kind Sniff(std::span<const uint8_t> bytes)
{
    // "%PDF-" may follow a little leading junk, as readers allow.
    const size_t window = std::min<size_t>(bytes.size(), 1024);
    // The signature must lie wholly within the first 1024 bytes, and input shorter than 5 bytes
    // skips the loop. The text test comes last because it is the loosest: a PDF with few control
    // bytes would pass it.
    for (size_t i = 0; i + 5 <= window; ++i) {
        if (std::equal(bytes.begin() + i, bytes.begin() + i + 5, "%PDF-"))
            return WebContent::Kind::kPDF;
    }
    if (ImageDecoder::Sniff(bytes) != ImageDecoder::Format::kUnknown)
        return WebContent::Kind::kImage;
    if (LooksLikeText(bytes))
        return WebContent::Kind::kText;
    return WebContent::Kind::kCannotPreview;
}

std::unique_ptr<WebContent> CreateCannotPreview(const std::string& reason)
{
    return std::make_unique<CannotPreviewContent>(reason);
}

// The encoding is settled in this order: the given name, a byte order mark, strict UTF-8, the
// detector's guess, then windows-1252. A given name wins over a mark, and then no bytes are
// skipped.
std::string DecodeText(std::span<const uint8_t> bytes, const std::string& encodingName)
{
    std::string name = Trim(encodingName);
    // Bytes of the mark to leave out of the text: FF FE 41 00 is read as UTF-16LE with 2 skipped,
    // which gives "A".
    size_t skip = 0;
    if (name.empty()) {
        if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
            name = "UTF-8";
            skip = 3;
        } else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
            name = "UTF-16LE";
            skip = 2;
        } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
            name = "UTF-16BE";
            skip = 2;
        }
    }
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Valid UTF-8 is taken as it is: the detector's guesses are for the rest.
    std::u16string strict;
    if (name.empty() && Unicode::DecodeUTF8(view, strict))
        return std::string(view);
    UErrorCode status = U_ZERO_ERROR;
    if (name.empty()) {
        UCharsetDetector* detector = ucsdet_open(&status);
        if (U_SUCCESS(status)) {
            // The detector sees at most the first 1048576 bytes, which bounds its work; the
            // conversion below still covers the whole text.
            ucsdet_setText(
                detector, view.data(), static_cast<int32_t>(std::min<size_t>(view.size(), 1 << 20)), &status);
            const UCharsetMatch* match = U_SUCCESS(status) ? ucsdet_detect(detector, &status) : nullptr;
            const char* detected = match && U_SUCCESS(status) ? ucsdet_getName(match, &status) : nullptr;
            if (detected && U_SUCCESS(status))
                name = detected;
            // Closed only after the name was copied into a string, because the match belongs to
            // the detector.
            ucsdet_close(detector);
        }
        // ISO 8859-1 as the detector names it decodes 0x80-0x9F as controls;
        // text with them is Windows-1252.
        if (Lower(name) == "iso-8859-1")
            name = "windows-1252";
    }
    if (name.empty())
        name = "windows-1252";
    // ICU calls do nothing when handed a failed status, so an error left by the detector would
    // stop the converter from opening.
    status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.c_str(), &status);
    // A name ICU does not know does not fail the load: the bytes are read as UTF-8 with bad
    // sequences replaced.
    if (!converter || U_FAILURE(status)) {
        if (converter)
            ucnv_close(converter);
        return Unicode::EncodeUTF8(Unicode::DecodeUTF8Lossy(view.substr(std::min(skip, view.size()))));
    }
    view.remove_prefix(std::min(skip, view.size()));
    std::u16string out;
    const char* source = view.data();
    const char* sourceEnd = view.data() + view.size();
    std::vector<UChar> buffer(65536);
    for (;;) {
        UChar* target = buffer.data();
        status = U_ZERO_ERROR;
        // The converter moves source forward, so each pass resumes where the buffer filled up:
        // 150000 characters of windows-1252 take passes of 65536, 65536 and 18928. The flush flag
        // is true because no input follows sourceEnd, so a sequence cut off at the end is settled
        // rather than held back.
        ucnv_toUnicode(converter, &target, buffer.data() + buffer.size(), &source, sourceEnd, nullptr, true, &status);
        out.append(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<size_t>(target - buffer.data()));
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
    }
    ucnv_close(converter);
    return Unicode::EncodeUTF8(out);
}

std::string MIMETypeForPath(const std::string& path)
{
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder, so "a.b/readme" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = Lower(path.substr(dot + 1));
    if (ext == "htm" || ext == "html" || ext == "xhtml")
        return "text/html";
    if (ext == "pdf")
        return "application/pdf";
    if (ext == "txt" || ext == "text" || ext == "csv" || ext == "log")
        return "text/plain";
    if (ext == "png")
        return "image/png";
    if (ext == "jpg" || ext == "jpeg")
        return "image/jpeg";
    if (ext == "gif")
        return "image/gif";
    if (ext == "bmp")
        return "image/bmp";
    if (ext == "tif" || ext == "tiff")
        return "image/tiff";
    // Naming a type keeps Create() from sniffing the bytes. These go to the cannot preview page,
    // whereas with an empty type an .rtf, whose markup is plain characters, could be shown as
    // text.
    if (ext == "webarchive" || ext == "mht" || ext == "rtf" || ext == "rtfd" || ext == "key" || ext == "numbers"
        || ext == "pages" || ext == "zip")
        return "application/octet-stream";
    return {};
}

WebContentResult Create(std::span<const uint8_t> bytes, const std::string& mimeType,
    const std::string& textEncodingName, const std::string& baseURL, const WebResourceLoader& loader)
{
    WebContentResult result;
    // "Text/HTML; charset=UTF-8" becomes "text/html"; without a semicolon the whole string is
    // taken.
    std::string mime = Lower(Trim(mimeType.substr(0, mimeType.find(';'))));
    std::string encoding = textEncodingName;
    if (encoding.empty()) {
        std::string lowered = Lower(mimeType);
        size_t charset = lowered.find("charset=");
        // The position comes from the lowered copy, but the value is cut from the original. In
        // "text/html; charset=UTF-8" the match is at 11 and the value starts at 19; with no later
        // semicolon the count is huge and substr stops at the end.
        if (charset != std::string::npos)
            encoding = Trim(mimeType.substr(charset + 8, mimeType.find(';', charset) - charset - 8));
    }
    WebContent::Kind kind;
    // Only an empty type is sniffed. A given type is taken at its word, and one not listed here
    // goes to the cannot preview page whatever the bytes hold.
    if (mime.empty())
        kind = Sniff(bytes);
    else if (mime == "text/html" || mime == "application/xhtml+xml")
        kind = WebContent::Kind::kHTML;
    else if (mime == "application/pdf")
        kind = WebContent::Kind::kPDF;
    else if (mime.compare(0, 6, "image/") == 0)
        kind = WebContent::Kind::kImage;
    else if (mime == "text/plain")
        kind = WebContent::Kind::kText;
    else
        kind = WebContent::Kind::kCannotPreview;
    // Checked before any decoding. Content too large still gives a result with content and no
    // error, so it counts as a page to show and not as a failed load.
    if (bytes.size() > (kind == WebContent::Kind::kPDF ? WebLimits::kMaxPDFBytes : WebLimits::kMaxContentBytes)) {
        result.content = CreateCannotPreview("The file is larger than the view shows.");
        return result;
    }

    switch (kind) {
    case WebContent::Kind::kHTML: {
        std::string text = DecodeText(bytes, encoding);
        result = CreateHTMLContent(text, baseURL, loader);
        // Neither content nor error means the reader is not built in, which shows the cannot
        // preview page. An error is passed on as it is and fails the load.
        if (!result.content && result.error.empty())
            result.content = CreateCannotPreview();
        break;
    }
    case WebContent::Kind::kPDF:
        result = CreatePDFContent(bytes);
        if (!result.content && result.error.empty())
            result.content = CreateCannotPreview();
        break;
    case WebContent::Kind::kImage: {
        std::string error;
        // The decoder gets only the bytes, not the subtype, so a JPEG labelled image/png is not
        // refused for its label here. Bytes that do not decode set the error and leave content
        // null.
        RefPtr<GraphicsImage> image = ImageDecoder::DecodeImage(bytes, &error);
        if (!image)
            result.error = "The picture cannot be read: " + (error.empty() ? std::string("unknown format") : error);
        else
            result.content = std::make_unique<ImageContent>(Ref<GraphicsImage>(*image));
        break;
    }
    case WebContent::Kind::kText:
        result.content = std::make_unique<TextContent>(DecodeText(bytes, encoding));
        break;
    case WebContent::Kind::kCannotPreview:
        result.content = CreateCannotPreview();
        break;
    }
    return result;
}

} // namespace WebContentFactory

} // namespace kelmo
