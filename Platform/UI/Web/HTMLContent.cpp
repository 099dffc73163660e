// HTML pages through litehtml, with a document container of our own that
// measures and draws with the text layer (fonts under the project's font
// configuration) and the graphics layer. Nothing here reaches the network
// or the host's files: pictures and style sheets come only from data: URIs
// and the container, through the web view's resource loader; scripts,
// frames, objects and refreshes are never run or followed.

#include "Platform/UI/Web/WebContent.h"

#ifdef KELMO_HAVE_LITEHTML

#include "Platform/Foundation/EmbeddedResources.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/Web/WebLimits.h"

#include <litehtml.h>
#include <el_div.h>
#include <el_para.h>
#include <el_table.h>
#include <el_td.h>
#include <el_tr.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

namespace kelmo {

namespace {

// Bounds one length to plus or minus kMaxCSSLength. Page-supplied positions, sizes and text widths
// pass through here before arithmetic or drawing, so an extreme CSS value can't carry on into the
// graphics layer.
int Clamp(int value)
{
    return std::clamp(value, -WebLimits::kMaxCSSLength, WebLimits::kMaxCSSLength);
}

// Turns a litehtml box into a drawing rectangle. Positions may stay negative, since content can
// lie left of or above the origin, but a negative width or height becomes 0, so callers can rely
// on sizes that are never below zero.
GraphicsRect RectOf(const litehtml::position& pos)
{
    return { double(Clamp(pos.x)), double(Clamp(pos.y)), double(std::clamp(pos.width, 0, WebLimits::kMaxCSSLength)),
        double(std::clamp(pos.height, 0, WebLimits::kMaxCSSLength)) };
}

// Scales 8-bit channels to the 0 to 1 range, so 255 becomes 1.0 and 51 becomes 0.2. Alpha is
// scaled the same way and is not multiplied into the colours.
GraphicsColor ColorOf(const litehtml::web_color& c)
{
    return { c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0 };
}

// Lowercases byte by byte. The cast to unsigned char is required, because std::tolower is
// undefined for negative values and UTF-8 bytes above 127 are negative where char is signed.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The first family of a CSS font-family list, generic names mapped to the
// project's faces as a browser's defaults would be.
std::string FirstFamily(const char* list)
{
    std::string all = list ? list : "";
    std::string first = all.substr(0, all.find(','));
    // Spaces and quotes are trimmed from both ends together, so the list "'Open Sans' , serif"
    // yields Open Sans. Only the first name is used; the rest of the list is not consulted.
    while (!first.empty()
        && (std::isspace(static_cast<unsigned char>(first.back())) || first.back() == '"' || first.back() == '\''))
        first.pop_back();
    size_t i = 0;
    while (
        i < first.size() && (std::isspace(static_cast<unsigned char>(first[i])) || first[i] == '"' || first[i] == '\''))
        ++i;
    first = first.substr(i);
    std::string lowered = Lower(first);
    // A null, empty or blank list arrives here as an empty name and takes the serif face, the same
    // one get_default_font_name gives.
    if (lowered.empty() || lowered == "serif" || lowered == "cursive" || lowered == "fantasy")
        return "Liberation Serif";
    if (lowered == "sans-serif" || lowered == "system-ui")
        return "Liberation Sans";
    if (lowered == "monospace")
        return "Liberation Mono";
    // A name that is not generic is returned in its own case, not the lowered one, and goes to the
    // font layer as it stands.
    return first;
}

// Gives the base style sheet that HTMLContent::parse extends for each page. The sheet is built
// once, on first use, and the reference stays good for the life of the program, so a caller that
// wants to add rules must copy it first.
const std::string& MasterStyleSheet()
{
    static const std::string sheet = [] {
        // The resource table ends at an entry with a null name, and a null table is accepted too.
        // The data is copied by its size, so it needs no terminator. If the sheet is not embedded,
        // one rule for the body stands in.
        for (const EmbeddedResource* r = EmbeddedResources(); r && r->name; ++r) {
            if (std::strcmp(r->name, "web/master.css") == 0)
                return std::string(r->data, r->size);
        }
        return std::string("body { display: block; margin: 8px; }");
    }();
    return sheet;
}

// Tells elements that hold no content and so have no closing tag. Names must already be in lower
// case. MeasureMarkup counts these as elements but never lets them add to the depth, or a page
// with a thousand line breaks would look a thousand levels deep.
bool IsVoidElement(std::string_view name)
{
    static const char* const kVoid[] = { "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
        "param", "source", "track", "wbr", "keygen", "basefont", "frame", "isindex" };
    for (const char* v : kVoid) {
        if (name == v)
            return true;
    }
    return false;
}

// Elements a following sibling closes: a run of them nests no deeper.
bool ClosesImplicitly(std::string_view name)
{
    static const char* const kImplicit[] = { "p", "li", "dt", "dd", "option", "optgroup", "tr", "td", "th", "thead",
        "tbody", "tfoot", "colgroup", "rb", "rt", "rp", "html", "head", "body" };
    for (const char* v : kImplicit) {
        if (name == v)
            return true;
    }
    return false;
}

// An upper bound on the element nesting and the element count, read from
// the markup before the parser and litehtml's recursive tree walks see it.
void MeasureMarkup(std::string_view html, size_t& maxDepth, size_t& elements)
{
    size_t depth = 0;
    maxDepth = 0;
    elements = 0;
    size_t i = 0;
    const size_t n = html.size();
    while (i < n) {
        size_t lt = html.find('<', i);
        if (lt == std::string_view::npos || lt + 1 >= n)
            break;
        // Moving past the "<" first guarantees progress: whatever follows, the next search starts
        // at least one character on.
        i = lt + 1;
        if (html.compare(i, 3, "!--") == 0) {
            size_t end = html.find("-->", i + 3);
            // An unclosed comment swallows the rest of the text, so tags inside it are not
            // counted.
            i = end == std::string_view::npos ? n : end + 3;
            continue;
        }
        bool closing = html[i] == '/';
        if (closing)
            ++i;
        size_t nameStart = i;
        while (i < n && (std::isalnum(static_cast<unsigned char>(html[i])) || html[i] == '-' || html[i] == ':'))
            ++i;
        // No name after the "<" means this is not an element, as in "a < b" or in a doctype, whose
        // "!" is not a name character. The scan simply goes on from here.
        if (i == nameStart)
            continue;
        std::string name = Lower(std::string(html.substr(nameStart, i - nameStart)));
        size_t gt = html.find('>', i);
        if (gt == std::string_view::npos)
            break;
        bool selfClosing = gt > 0 && html[gt - 1] == '/';
        i = gt + 1;
        if (closing) {
            // Closing tags mirror the opening rule: names that never raised the depth must not
            // lower it. The check for zero keeps a stray closing tag from wrapping the unsigned
            // depth round to a huge number.
            if (!ClosesImplicitly(name) && !IsVoidElement(name) && depth > 0)
                --depth;
            continue;
        }
        ++elements;
        if (!selfClosing && !IsVoidElement(name) && !ClosesImplicitly(name)) {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
        }
        // Raw text: its content holds no elements.
        if (name == "script" || name == "style" || name == "textarea" || name == "title" || name == "xmp"
            || name == "iframe" || name == "noembed" || name == "noframes" || name == "plaintext") {
            std::string close = "</" + name;
            size_t end = std::string_view::npos;
            // The closing tag is matched without regard to case, so "</SCRIPT" ends a script. The
            // length check keeps the comparison inside the text near its end.
            for (size_t at = i; at < n; ++at) {
                if (html[at] == '<' && at + close.size() <= n
                    && Lower(std::string(html.substr(at, close.size()))) == close) {
                    end = at;
                    break;
                }
            }
            // The scan resumes on the closing tag itself, not after it, so the main loop reads
            // that tag and takes back the level the opening tag added. Without a closing tag the
            // rest of the text counts as content.
            i = end == std::string_view::npos ? n : end;
        }
    }
}

// Names that begin or end a line for MarkEmptyLineBreaks, for opening and closing tags alike.
// Names must already be in lower case. An element left out of this list is treated as inline, so a
// break right after it keeps the state the line had before.
bool IsBlockElement(std::string_view name)
{
    static const char* const kBlock[] = { "html", "body", "div", "p", "h1", "h2", "h3", "h4", "h5", "h6", "table", "tr",
        "td", "th", "thead", "tbody", "tfoot", "caption", "ul", "ol", "li", "dl", "dt", "dd", "pre", "hr", "blockquote",
        "center", "address", "section", "article", "header", "footer", "nav", "aside", "main", "figure", "figcaption",
        "form", "fieldset", "menu", "dir" };
    for (const char* v : kBlock) {
        if (name == v)
            return true;
    }
    return false;
}

// litehtml shows a <br> as a block that ends the line but takes no height
// of its own, where browsers give a <br> that begins a line (after another
// <br>, or where a block began or ended) a whole empty line. Those are
// marked with a class the master style sheet gives a line's height.
std::string MarkEmptyLineBreaks(std::string_view html)
{
    std::string out;
    out.reserve(html.size() + 64);
    // True while nothing visible has been seen on the current line. It starts true because a break
    // at the very start of the page begins a line too.
    bool lineEmpty = true;
    size_t i = 0;
    const size_t n = html.size();
    while (i < n) {
        size_t lt = html.find('<', i);
        if (lt == std::string_view::npos)
            lt = n;
        for (size_t k = i; k < lt; ++k) {
            // One character that is not white space is enough to fill the line. An entity such as
            // "&nbsp;" counts as content, since its text begins with "&".
            if (!std::isspace(static_cast<unsigned char>(html[k]))) {
                lineEmpty = false;
                break;
            }
        }
        out.append(html.substr(i, lt - i));
        if (lt >= n)
            break;
        i = lt + 1;
        if (html.compare(i, 3, "!--") == 0) {
            size_t end = html.find("-->", i + 3);
            end = end == std::string_view::npos ? n : end + 3;
            out.append(html.substr(lt, end - lt));
            i = end;
            continue;
        }
        bool closing = i < n && html[i] == '/';
        size_t nameStart = closing ? i + 1 : i;
        size_t nameEnd = nameStart;
        while (nameEnd < n && std::isalnum(static_cast<unsigned char>(html[nameEnd])))
            ++nameEnd;
        std::string name = Lower(std::string(html.substr(nameStart, nameEnd - nameStart)));
        size_t gt = html.find('>', nameEnd);
        size_t end = gt == std::string_view::npos ? n : gt + 1;
        if (name == "br" && !closing) {
            out.append(html.substr(lt, nameEnd - lt));
            // The class goes in front of the tag's own attributes. An HTML parser keeps the first
            // of two attributes with the same name, so the mark holds even where the break carries
            // a class already.
            if (lineEmpty)
                out.append(" class=\"kelmo-empty-line\"");
            out.append(html.substr(nameEnd, end - nameEnd));
            lineEmpty = true;
        } else {
            out.append(html.substr(lt, end - lt));
            // A picture fills the line as text does, and a block tag starts a new one. Other tags,
            // such as b or span, leave the state alone, so "<b><br></b>" at the start of a block
            // is still an empty line.
            if (IsBlockElement(name))
                lineEmpty = true;
            else if (name == "img")
                lineEmpty = false;
        }
        i = end;
        // The contents of these elements are copied untouched, because a "<br>" inside a script or
        // a text area is plain text there and must not be given the class. The closing tag is left
        // for the next round of the loop.
        if (!closing && (name == "script" || name == "style" || name == "textarea" || name == "title")) {
            std::string close = "</" + name;
            size_t stop = n;
            for (size_t at = i; at < n; ++at) {
                if (html[at] == '<' && at + close.size() <= n
                    && Lower(std::string(html.substr(at, close.size()))) == close) {
                    stop = at;
                    break;
                }
            }
            out.append(html.substr(i, stop - i));
            i = stop;
        }
    }
    return out;
}

// A length attribute ("300", "50%") as CSS; empty when it is neither.
std::string AttributeLength(const char* value)
{
    if (!value)
        return {};
    std::string v(value);
    size_t digits = 0;
    while (digits < v.size() && std::isdigit(static_cast<unsigned char>(v[digits])))
        ++digits;
    // At most six digits are accepted, so "300" gives "300px" and "50%" gives "50%", while a
    // longer number gives an empty string, which the caller takes as no value.
    if (digits == 0 || digits > 6)
        return {};
    if (digits < v.size() && v[digits] == '%')
        return v.substr(0, digits) + "%";
    return v.substr(0, digits) + "px";
}

// Lowercases an attribute value and accepts it only if it is made up of letters, digits, "#" and
// "-". A value with a space, colon or semicolon comes back empty, so an attribute can't bring
// further declarations into the style it is written to. A null value comes back empty as well.
std::string AttributeWord(const char* value)
{
    std::string v = Lower(value ? value : "");
    for (char c : v) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '#' && c != '-')
            return {};
    }
    return v;
}

// The presentational attributes browsers still honour (align, valign,
// width, height, bgcolor, nowrap, cellspacing) as styles beneath the
// element's own style attribute.
template <class Base> class Presentational final : public Base {
public:
    explicit Presentational(const std::shared_ptr<litehtml::document>& doc) : Base(doc) { }
    void parse_attributes() override
    {
        // Empty values are dropped here, which lets the callers below pass on the result of
        // AttributeLength or AttributeWord without testing it. The explicit this-> is needed
        // because the members belong to a base class that depends on the template parameter.
        auto add = [this](const char* property, const std::string& value) {
            if (!value.empty())
                this->m_style.add_property(property, value.c_str(), nullptr, false, this);
        };
        const std::string tag = Lower(this->get_tagName() ? this->get_tagName() : "");
        const std::string align = AttributeWord(this->get_attr("align"));
        // On a table, align places the table itself: automatic side margins centre it, and left or
        // right float it. On the other elements it aligns the text inside them.
        if (tag == "table") {
            if (align == "center") {
                add("margin-left", "auto");
                add("margin-right", "auto");
            } else if (align == "left" || align == "right") {
                add("float", align);
            }
            if (const char* spacing = this->get_attr("cellspacing"))
                add("border-spacing", AttributeLength(spacing));
        } else if (align == "left" || align == "right" || align == "center" || align == "justify") {
            add("text-align", align);
        }
        const std::string valign = AttributeWord(this->get_attr("valign"));
        if (valign == "top" || valign == "middle" || valign == "bottom" || valign == "baseline")
            add("vertical-align", valign);
        add("width", AttributeLength(this->get_attr("width")));
        add("height", AttributeLength(this->get_attr("height")));
        add("background-color", AttributeWord(this->get_attr("bgcolor")));
        // Only the presence of the attribute matters, so an empty nowrap counts as well.
        if (this->get_attr("nowrap"))
            add("white-space", "nowrap");
        // The base class runs last, so that what it sets for the same property comes after the
        // values added above.
        Base::parse_attributes();
    }
};

// Decides whether parse adds its rules for pages without a doctype. A UTF-8 byte order mark and
// leading white space are stepped over, and case is ignored. For short or empty text substr
// returns what there is, so the comparison just fails.
bool HasDoctype(std::string_view html)
{
    size_t i = 0;
    if (html.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;
    while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i])))
        ++i;
    return Lower(std::string(html.substr(i, 9))) == "<!doctype";
}

// One font as litehtml knows it: the address of this record is the handle passed back to the
// measuring and drawing calls. It keeps the style next to the font so that recorded text runs can
// name it.
struct HTMLFont {
    explicit HTMLFont(Ref<Font> f) : font(std::move(f)) { }
    Ref<Font> font;
    // Bits from litehtml's font_decoration values, tested one by one in draw_text, so several
    // lines can be drawn at once.
    unsigned decoration = 0;
    // Whole pixels from the top of the line box to the baseline, with half the line gap included.
    // The descent below is the rest of the box as a positive number, so the two add up to the
    // height reported to litehtml.
    int ascent = 0;
    int descent = 0;
    std::string family;
    double size = 0;
    bool bold = false;
    bool italic = false;
};

// The side of litehtml that faces the platform. The same drawing calls serve two purposes: with a
// context they paint, and with a record set they note each piece of text and its place. Either may
// be absent, so each drawing call checks for a context before it paints.
class Container final : public litehtml::document_container {
public:
    Container(const WebResourceLoader& loader, std::string base) : m_loader(loader), m_base(std::move(base)) { }

    void setClient(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    void setRecord(std::vector<WebTextRun>* record) { m_record = record; }
    // Hands over the last clicked address and clears it, so one click is reported once and a later
    // click on plain content gives an empty string.
    std::string takeClickedURL() { return std::exchange(m_clicked, {}); }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
        unsigned int decoration, litehtml::font_metrics* fm) override
    {
        // The requested size is clamped first, so tiny or huge sizes in a page still give a usable
        // font. Weights from 600 up count as bold; the font has no steps in between.
        auto entry = std::make_unique<HTMLFont>(Font::CreateWithUTF8(FirstFamily(faceName),
            std::clamp(size, WebLimits::kMinFontSize, WebLimits::kMaxFontSize),
            (weight >= 600 ? FontTraitBold : 0u) | (italic == litehtml::fontStyleItalic ? FontTraitItalic : 0u)));
        HTMLFont& f = *entry;
        f.decoration = decoration;
        f.size = f.font->pointSize();
        f.family = f.font->familyName();
        f.bold = weight >= 600;
        f.italic = italic == litehtml::fontStyleItalic;
        // The line gap shared above and below the glyphs, as browsers place
        // them: the box's top to the baseline is the ascent and half the gap.
        const double halfGap = std::max(0.0, f.font->leading()) / 2;
        // The font's descent is negative, so subtracting it adds its depth. With an ascent of
        // 14.5, a descent of -3.5 and a gap of 0.5, the height is 18.5 rounded to 19, the ascent
        // is 14.75 rounded to 15, and the descent is the remaining 4. Rounding all three
        // separately could make them disagree by a pixel.
        const int height = static_cast<int>(std::lround(f.font->ascent() - f.font->descent() + 2 * halfGap));
        f.ascent = std::min(height, static_cast<int>(std::lround(f.font->ascent() + halfGap)));
        f.descent = height - f.ascent;
        if (fm) {
            fm->ascent = f.ascent;
            fm->descent = f.descent;
            fm->height = height;
            fm->x_height = static_cast<int>(std::lround(f.font->xHeight()));
            // Spaces are drawn (as nothing) so the recording sees them and
            // decorations run under them.
            fm->draw_spaces = true;
        }
        // The raw pointer stays valid after the move and while the list grows, because the list
        // holds owning pointers and the records themselves never move. It lasts until delete_font
        // or the end of the container.
        HTMLFont* raw = entry.get();
        m_fonts.push_back(std::move(entry));
        return reinterpret_cast<litehtml::uint_ptr>(raw);
    }

    // Looks the handle up instead of deleting through it, so a handle that is null or no longer in
    // the list does nothing.
    void delete_font(litehtml::uint_ptr font) override
    {
        auto it = std::find_if(m_fonts.begin(), m_fonts.end(),
            [&](const std::unique_ptr<HTMLFont>& f) { return reinterpret_cast<litehtml::uint_ptr>(f.get()) == font; });
        if (it != m_fonts.end())
            m_fonts.erase(it);
    }

    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override
    {
        auto* f = reinterpret_cast<HTMLFont*>(font);
        if (!f || !text)
            return 0;
        // litehtml lays out in whole pixels, so the width is rounded to the nearest one. Layout
        // rests on this number, and it must be measured with the same font and text decoding that
        // draw_text uses, or words would drift from their boxes.
        double width = StringDrawing::SizeOnOneLine(*f->font, Unicode::DecodeUTF8Lossy(text)).width;
        return Clamp(static_cast<int>(std::lround(width)));
    }

    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
        litehtml::web_color color, const litehtml::position& pos) override
    {
        auto* f = reinterpret_cast<HTMLFont*>(font);
        if (!f || !text)
            return;
        GraphicsRect box = RectOf(pos);
        // Recording comes before the context is checked, because HTMLContent::textRuns draws with
        // no context at all and still needs each run.
        if (m_record)
            m_record->push_back({ text, f->family, f->size, f->bold, f->italic, box.x, box.y, box.height, box.width });
        auto* context = reinterpret_cast<GraphicsContext*>(hdc);
        if (!context)
            return;
        // Centres the font's own line in the box and then goes down to the baseline. For a box at
        // y 100 with height 25, an ascent of 15 and a descent of 4, the spare 6 is halved, giving
        // 100 + 3 + 15 = 118.
        const double baseline = box.y + (box.height - f->ascent - f->descent) / 2 + f->ascent;
        context->SaveState();
        context->SetFillColor(ColorOf(color));
        bool blank = std::all_of(text, text + std::strlen(text), [](char c) { return c == ' ' || c == '\t'; });
        if (!blank)
            StringDrawing::DrawAtBaseline(*context, *f->font, Unicode::DecodeUTF8Lossy(text), { box.x, baseline });
        // Decoration lines grow with the text but never get thinner than one pixel: size 16 gives
        // 1 and size 32 gives 2. They span the whole box, spaces included, so they run unbroken
        // from word to word.
        const double thickness = std::max(1.0, f->size / 16);
        if (f->decoration & litehtml::font_decoration_underline)
            context->FillRect({ box.x, baseline + thickness, box.width, thickness });
        if (f->decoration & litehtml::font_decoration_linethrough)
            context->FillRect({ box.x, baseline - f->font->xHeight() / 2, box.width, thickness });
        if (f->decoration & litehtml::font_decoration_overline)
            context->FillRect({ box.x, box.y, box.width, thickness });
        context->RestoreState();
    }

    // CSS puts 96 pixels and 72 points to the inch, so 12 points become 16 pixels.
    int pt_to_px(int pt) const override { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "Liberation Serif"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override
    {
        auto* context = reinterpret_cast<GraphicsContext*>(hdc);
        GraphicsRect box = RectOf(marker.pos);
        auto* f = reinterpret_cast<HTMLFont*>(marker.font);
        std::string label;
        // The first switch only builds a text label. Types without one leave it empty and go on to
        // the shapes further down. An index of 3 gives "3." or "c.", depending on the type.
        switch (marker.marker_type) {
        case litehtml::list_style_type_decimal:
        case litehtml::list_style_type_decimal_leading_zero:
            label = std::to_string(marker.index) + ".";
            break;
        case litehtml::list_style_type_lower_alpha:
        case litehtml::list_style_type_lower_latin:
            label = std::string(1, char('a' + (marker.index - 1) % 26)) + ".";
            break;
        case litehtml::list_style_type_upper_alpha:
        case litehtml::list_style_type_upper_latin:
            label = std::string(1, char('A' + (marker.index - 1) % 26)) + ".";
            break;
        default:
            break;
        }
        if (!label.empty() && f) {
            double width = StringDrawing::SizeOnOneLine(*f->font, Unicode::DecodeUTF8Lossy(label)).width;
            // The number ends a little before the item's text, as browsers place it.
            double right = box.x + box.width;
            // The label is set flush right against the marker box and may reach out past its left
            // side, so that "9." and "10." end at the same place.
            double x = right - width;
            double baseline = box.y + box.height;
            // The label is noted even when nothing is painted, so numbers show up in the recorded
            // text. Bullets drawn as shapes are not recorded.
            if (m_record)
                m_record->push_back({ label, f->family, f->size, f->bold, f->italic, x, baseline - f->ascent,
                    double(f->ascent + f->descent) });
            if (context) {
                context->SaveState();
                context->SetFillColor(ColorOf(marker.color));
                StringDrawing::DrawAtBaseline(*context, *f->font, Unicode::DecodeUTF8Lossy(label), { x, baseline });
                context->RestoreState();
            }
            return;
        }
        if (!context)
            return;
        context->SaveState();
        context->SetFillColor(ColorOf(marker.color));
        context->SetStrokeColor(ColorOf(marker.color));
        switch (marker.marker_type) {
        case litehtml::list_style_type_none:
            break;
        case litehtml::list_style_type_circle:
            context->SetLineWidth(1);
            context->BeginPath();
            // The radii are cut by half a pixel because the one-pixel stroke lies half on either
            // side of its path; this keeps the circle inside the marker box.
            context->AddEllipticalArc(
                box.x + box.width / 2, box.y + box.height / 2, box.width / 2 - 0.5, box.height / 2 - 0.5, 0, 2 * M_PI);
            context->StrokePath();
            break;
        case litehtml::list_style_type_square:
            context->FillRect(box);
            break;
        default:
            context->FillEllipse(box);
            break;
        }
        context->RestoreState();
    }

    // Fetches and decodes a picture once, under its source as written, which is also the string
    // used to find it again for its size and for drawing. Repeated requests for one source return
    // at once.
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override
    {
        std::string key = src ? src : "";
        if (key.empty() || m_images.count(key))
            return;
        RefPtr<GraphicsImage> image;
        // The count is shared with import_css, so pictures and style sheets together stay within
        // one limit for the page. An attempt counts even if the load fails.
        if (m_loads < WebLimits::kMaxSubresources) {
            ++m_loads;
            std::optional<std::vector<uint8_t>> bytes
                = m_loader.Load(key, baseurl && *baseurl ? baseurl : m_base, WebLimits::kMaxEmbeddedResourceBytes);
            if (bytes)
                image = ImageDecoder::DecodeImage(*bytes);
        }
        // A failed or refused load is stored as a null picture, so it is not tried again. Whoever
        // looks a picture up must therefore test the entry for null as well as for being there.
        m_images.emplace(key, image);
    }

    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) override
    {
        auto it = m_images.find(src ? src : "");
        // A picture that is unknown or failed to load reports a size of zero, so it has no natural
        // size in the layout.
        if (it == m_images.end() || !it->second) {
            sz.width = sz.height = 0;
            return;
        }
        sz.width = it->second->GetWidth();
        sz.height = it->second->GetHeight();
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override
    {
        auto* context = reinterpret_cast<GraphicsContext*>(hdc);
        if (!context)
            return;
        GraphicsRect clip = RectOf(bg.clip_box);
        context->SaveState();
        context->ClipToRect(clip);
        if (bg.color.alpha > 0) {
            context->SetFillColor(ColorOf(bg.color));
            context->FillRect(clip);
        }
        auto it = bg.image.empty() ? m_images.end() : m_images.find(bg.image);
        // Both sizes must be above zero, since they are divisors below and the steps of the loops;
        // a step of zero would never reach the far edge.
        if (it != m_images.end() && it->second && bg.image_size.width > 0 && bg.image_size.height > 0) {
            GraphicsRect tile { double(Clamp(bg.position_x)), double(Clamp(bg.position_y)),
                double(Clamp(bg.image_size.width)), double(Clamp(bg.image_size.height)) };
            bool repeatX
                = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
            bool repeatY
                = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
            double x0 = tile.x, y0 = tile.y;
            // Moves the first tile back or forward by whole tiles until it starts at or just
            // before the clip's edge. With the tile at 50, a width of 20 and the clip at 0, the
            // shift is 3 tiles and drawing starts at -10, so the pattern keeps its phase and no
            // tiles are spent outside the clip.
            if (repeatX)
                x0 -= std::ceil((tile.x - clip.x) / tile.width) * tile.width;
            if (repeatY)
                y0 -= std::ceil((tile.y - clip.y) / tile.height) * tile.height;
            // A few thousand tiles at most, whatever the sizes.
            int drawn = 0;
            // The limit is tested in both loops: stopping only the inner one would leave the outer
            // one stepping through the remaining rows.
            for (double y = y0; y < clip.MaxY() && drawn < 4096; y += tile.height) {
                for (double x = x0; x < clip.MaxX() && drawn < 4096; x += tile.width) {
                    GraphicsRect at { x, y, tile.width, tile.height };
                    context->SaveState();
                    // The image is drawn upside down relative to the page's downward y axis.
                    // Moving to the tile's bottom edge and flipping y turns it upright, and the
                    // saved state undoes both for the next tile.
                    context->TranslateCTM(at.x, at.y + at.height);
                    context->ScaleCTM(1, -1);
                    context->DrawImage({ 0, 0, at.width, at.height }, *it->second);
                    context->RestoreState();
                    ++drawn;
                    if (!repeatX)
                        break;
                }
                if (!repeatY)
                    break;
            }
        }
        context->RestoreState();
    }

    void draw_borders(
        litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& drawPos, bool) override
    {
        auto* context = reinterpret_cast<GraphicsContext*>(hdc);
        if (!context)
            return;
        GraphicsRect box = RectOf(drawPos);
        auto shown = [](const litehtml::border& b) {
            return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden;
        };
        auto side = [&](const litehtml::border& b, GraphicsRect rect, bool darker) {
            if (!shown(b))
                return;
            GraphicsColor color = ColorOf(b.color);
            // Inset and outset: the top-left darker for inset, as browsers shade them.
            if (b.style == litehtml::border_style_inset || b.style == litehtml::border_style_outset) {
                // The flag is true for the top and left sides. For inset those are darkened to 0.6
                // of the colour and the others keep it; for outset the comparison turns round, so
                // the bottom and right are the dark ones.
                bool dark = (b.style == litehtml::border_style_inset) == darker;
                double f = dark ? 0.6 : 1.0;
                color = { color.red * f, color.green * f, color.blue * f, color.alpha };
            }
            context->SetFillColor(color);
            context->FillRect(rect);
        };
        context->SaveState();
        // Widths are limited to the box, so a right border of 25 on a box 10 wide becomes 10 and
        // starts at the box's left edge instead of outside it.
        const double l = std::min<double>(Clamp(borders.left.width), box.width);
        const double r = std::min<double>(Clamp(borders.right.width), box.width);
        const double t = std::min<double>(Clamp(borders.top.width), box.height);
        const double b = std::min<double>(Clamp(borders.bottom.width), box.height);
        side(borders.top, { box.x, box.y, box.width, t }, true);
        side(borders.bottom, { box.x, box.MaxY() - b, box.width, b }, false);
        // The left and right strips run the full height and are painted after the top and bottom,
        // so they cover the corners where the colours differ.
        side(borders.left, { box.x, box.y, l, box.height }, true);
        side(borders.right, { box.MaxX() - r, box.y, r, box.height }, false);
        context->RestoreState();
    }

    void set_caption(const litehtml::tchar_t* caption) override { m_caption = caption ? caption : ""; }
    // Resolves the new base against the current one and leaves it unchanged when that fails. Loads
    // that come without a base of their own use the result.
    void set_base_url(const litehtml::tchar_t* base) override
    {
        // A <base> may move relative references only within the container.
        if (base && WebResourceLoader::Resolve(base, m_base))
            m_base = *WebResourceLoader::Resolve(base, m_base);
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override { }
    // litehtml calls this during the button release sent by HTMLContent::linkAt. The address is
    // only stored here, and nothing is opened.
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override
    {
        m_clicked = url ? url : "";
    }
    void set_cursor(const litehtml::tchar_t*) override { }
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override
    {
        std::u16string units = Unicode::DecodeUTF8Lossy(text);
        if (tt == litehtml::text_transform_uppercase)
            text = Unicode::EncodeUTF8(Unicode::ToUpper(units));
        else if (tt == litehtml::text_transform_lowercase)
            text = Unicode::EncodeUTF8(Unicode::ToLower(units));
    }
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override
    {
        // The text is cleared first, so a sheet that is refused or can't be loaded counts as an
        // empty one.
        text.clear();
        if (m_loads >= WebLimits::kMaxSubresources)
            return;
        ++m_loads;
        std::optional<std::vector<uint8_t>> bytes
            = m_loader.Load(url, baseurl.empty() ? m_base : baseurl, WebLimits::kMaxEmbeddedResourceBytes);
        if (bytes)
            text.assign(bytes->begin(), bytes->end());
    }
    // litehtml clips an element's overflow around drawing its children.
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override
    {
        // Each clip notes whether it saved a state. While text is only being recorded there is no
        // context and nothing is saved, yet litehtml still calls del_clip, which must then not
        // restore anything. The entries keep saves and restores in pairs.
        m_clips.push_back(m_drawContext != nullptr);
        if (m_drawContext) {
            m_drawContext->SaveState();
            m_drawContext->ClipToRect(RectOf(pos));
        }
    }
    void del_clip() override
    {
        if (m_clips.empty())
            return;
        if (m_clips.back() && m_drawContext)
            m_drawContext->RestoreState();
        m_clips.pop_back();
    }
    // Sets the context that set_clip and del_clip work on, as they are not handed one. The open
    // clips must be closed before the pointer changes, because their saved states belong to the
    // old context.
    void setDrawContext(GraphicsContext* context)
    {
        // Clips left open by a draw are closed with it.
        while (!m_clips.empty())
            del_clip();
        m_drawContext = context;
    }
    void get_client_rect(litehtml::position& client) const override
    {
        client.x = 0;
        client.y = 0;
        client.width = m_width;
        client.height = m_height;
    }
    // Supplies the elements that honour presentational attributes. For every other tag it returns
    // null, which tells litehtml to create its own element, so tags such as img or li behave as
    // the library defines them.
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map&,
        const std::shared_ptr<litehtml::document>& doc) override
    {
        std::string name = Lower(tag ? tag : "");
        if (name == "td" || name == "th")
            return std::make_shared<Presentational<litehtml::el_td>>(doc);
        if (name == "tr")
            return std::make_shared<Presentational<litehtml::el_tr>>(doc);
        if (name == "table")
            return std::make_shared<Presentational<litehtml::el_table>>(doc);
        if (name == "div" || name == "h1" || name == "h2" || name == "h3" || name == "h4" || name == "h5"
            || name == "h6")
            return std::make_shared<Presentational<litehtml::el_div>>(doc);
        if (name == "p")
            return std::make_shared<Presentational<litehtml::el_para>>(doc);
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override
    {
        // Answers media queries. The view stands for the whole device, so rules on the device's
        // width and on the view's width match alike, both with the size last given to setClient.
        media.type = litehtml::media_type_screen;
        media.width = m_width;
        media.height = m_height;
        media.device_width = m_width;
        media.device_height = m_height;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override
    {
        language = "en";
        culture.clear();
    }

private:
    // Held by reference, so the loader must outlive the container. HTMLContent sees to this by
    // declaring its loader ahead of its container.
    const WebResourceLoader& m_loader;
    std::string m_base;
    int m_width = 320;
    int m_height = 480;
    // Not owned. It is set only for the length of a recording draw in textRuns and is null
    // otherwise, so normal painting records nothing.
    std::vector<WebTextRun>* m_record = nullptr;
    std::vector<std::unique_ptr<HTMLFont>> m_fonts;
    std::map<std::string, RefPtr<GraphicsImage>> m_images;
    size_t m_loads = 0;
    // One entry for each open clip, innermost last; true when that clip saved a graphics state
    // that has to be restored.
    std::vector<bool> m_clips;
    GraphicsContext* m_drawContext = nullptr;
    std::string m_caption;
    std::string m_clicked;
};

// One parsed page. The object is usable only after parse has succeeded, since the other methods
// use the document without checking it; CreateHTMLContent hands it out under that condition.
// Layout gives the boxes their places, and drawing, text runs and link lookup all read the places
// from the latest layout.
class HTMLContent final : public WebContent {
public:
    HTMLContent(const WebResourceLoader& loader, const std::string& base)
        : m_loader(loader.root()),
          m_container(m_loader, base)
    {
    }

    bool parse(const std::string& utf8)
    {
        // A page without a doctype is laid out as browsers lay out such
        // pages: the default top margin of the first block in the body or a
        // cell is dropped, and a cell's last block's bottom margin.
        std::string sheet = MasterStyleSheet();
        if (!HasDoctype(utf8))
            sheet += "\nbody > :first-child, td > :first-child, th > :first-child { margin-top: 0; }\n"
                     "td > :last-child, th > :last-child { margin-bottom: 0; }\n"
                     // The body fills the view, so heights in percent (a
                     // waiting page's table) have a height to take.
                     "html, body { height: 100%; }\n";
        // The context must have its master sheet before the document is created, because styles
        // are worked out while the document is built. Rules added here rank below the page's own
        // styles, which can still override them.
        m_context.load_master_stylesheet(sheet.c_str());
        m_document = litehtml::document::createFromUTF8(MarkEmptyLineBreaks(utf8).c_str(), &m_container, &m_context);
        return m_document != nullptr;
    }

    Kind kind() const override { return Kind::kHTML; }
    GraphicsSize layoutContent(double width, bool, double viewportHeight) override
    {
        // The last usable viewport height is kept, so a call with an infinite, NaN or non-positive
        // height lays out with the earlier value, 480 at first.
        if (std::isfinite(viewportHeight) && viewportHeight > 0)
            m_viewportHeight = viewportHeight;
        int w = std::clamp(
            static_cast<int>(std::lround(std::isfinite(width) ? width : 320)), 1, WebLimits::kMaxCSSLength);
        // The client size must be set before rendering, as litehtml asks for it through
        // get_client_rect while it lays the page out.
        m_container.setClient(
            w, std::clamp(static_cast<int>(std::lround(m_viewportHeight)), 1, WebLimits::kMaxCSSLength));
        m_document->render(w);
        // The boxes have moved, so recorded runs no longer match; textRuns records anew when it is
        // next asked.
        m_runsValid = false;
        double height = std::clamp<double>(m_document->height(), 0, WebLimits::kMaxContentHeight);
        // Never less than the width asked for, but more when something such as a wide table sticks
        // out, so the caller can let the page scroll sideways.
        double contentWidth = std::clamp<double>(m_document->width(), w, WebLimits::kMaxCSSLength);
        return { contentWidth, height };
    }

    void draw(GraphicsContext& context, const GraphicsRect& clip) override
    {
        // litehtml takes whole pixels, so the area is rounded outwards. The extra pixel makes up
        // for rounding the origin down: a clip from 10.9 with width 20 ends at 30.9, while 10 + 20
        // would stop at 30.
        litehtml::position pos(static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
            static_cast<int>(std::ceil(clip.width)) + 1, static_cast<int>(std::ceil(clip.height)) + 1);
        m_container.setDrawContext(&context);
        m_document->draw(reinterpret_cast<litehtml::uint_ptr>(&context), 0, 0, &pos);
        m_container.setDrawContext(nullptr);
    }

    std::vector<WebTextRun> textRuns() override
    {
        // Records by drawing the page with no context and no clip, so text outside the visible
        // part is included. The result is kept until the next layout.
        if (!m_runsValid) {
            std::vector<WebTextRun> raw;
            m_container.setRecord(&raw);
            m_document->draw(0, 0, 0, nullptr);
            m_container.setRecord(nullptr);
            // Words of one style on one line joined, as they read.
            m_runs.clear();
            for (WebTextRun& run : raw) {
                if (!m_runs.empty()) {
                    WebTextRun& last = m_runs.back();
                    // Runs join only when they share the top, font, size and style and the gap
                    // between them is under one pixel. "Hello" at 10 with width 30, a space at 40
                    // with width 4 and "world" at 44 with width 32 become "Hello world" at 10 with
                    // width 66.
                    if (last.top == run.top && last.family == run.family && last.size == run.size
                        && last.bold == run.bold && last.italic == run.italic
                        && std::fabs(last.x + last.width - run.x) < 1) {
                        last.text += run.text;
                        last.width = run.x + run.width - last.x;
                        continue;
                    }
                }
                m_runs.push_back(std::move(run));
            }
            m_runsValid = true;
        }
        return m_runs;
    }

    std::string plainText() const override
    {
        // The method is const for its callers, but asking for the runs may fill the cache, so the
        // cast is needed.
        auto* self = const_cast<HTMLContent*>(this);
        std::string text;
        double top = NAN;
        for (const WebTextRun& run : self->textRuns()) {
            // A change of top starts a new line. NaN differs from everything, itself included, and
            // the test for empty text keeps that first difference from putting a line break at the
            // start.
            if (!text.empty() && run.top != top)
                text += "\n";
            top = run.top;
            text += run.text;
        }
        return text;
    }

    // Finds the link at a point by playing a whole click. The order matters: the move sets the
    // element under the pointer, press and release act on that element, and leaving clears the
    // hover state again. The result is empty when no link was hit.
    std::string linkAt(GraphicsPoint point) override
    {
        litehtml::position::vector redraw;
        int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
        // The point is passed as both page and view coordinates, since the content does not scroll
        // by itself. The areas litehtml wants redrawn are collected but not used.
        m_document->on_mouse_over(x, y, x, y, redraw);
        m_document->on_lbutton_down(x, y, x, y, redraw);
        m_document->on_lbutton_up(x, y, x, y, redraw);
        m_document->on_mouse_leave(redraw);
        return m_container.takeClickedURL();
    }

private:
    // The order of these members matters. The container refers to the loader, and the document
    // uses the container and the context. Members are destroyed in reverse order, so the document
    // goes first, while the container can still take back its fonts.
    WebResourceLoader m_loader;
    Container m_container;
    litehtml::context m_context;
    litehtml::document::ptr m_document;
    std::vector<WebTextRun> m_runs;
    bool m_runsValid = false;
    double m_viewportHeight = 480;
};

} // namespace

bool WebContentFactory::ReadsHTML()
{
    return true;
}

// Checks the page's size, then builds and parses it. The limits come first because parsing and
// layout recurse through the tree, and a deep enough page could exhaust the stack. A page over a
// limit gives a notice as its content, while a failed parse gives an error text and no content.
WebContentResult CreateHTMLContent(const std::string& utf8, const std::string& baseURL, const WebResourceLoader& loader)
{
    WebContentResult result;
    size_t depth = 0, elements = 0;
    MeasureMarkup(utf8, depth, elements);
    if (depth > WebLimits::kMaxHTMLDepth) {
        result.content = WebContentFactory::CreateCannotPreview("The page nests its elements too deeply to show.");
        return result;
    }
    if (elements > WebLimits::kMaxHTMLElements) {
        result.content = WebContentFactory::CreateCannotPreview("The page holds too many elements to show.");
        return result;
    }
    auto content = std::make_unique<HTMLContent>(loader, baseURL);
    if (!content->parse(utf8)) {
        result.error = "The page cannot be read.";
        return result;
    }
    result.content = std::move(content);
    return result;
}

} // namespace kelmo

#else

namespace kelmo {

// Without litehtml the answer is false, so callers can find out that pages can't be shown before
// they ask for content.
bool WebContentFactory::ReadsHTML()
{
    return false;
}

// Keeps the same signature as the full build, so callers compile unchanged. The result is left at
// its defaults and the arguments are ignored.
WebContentResult CreateHTMLContent(const std::string&, const std::string&, const WebResourceLoader&)
{
    return {};
}

} // namespace kelmo

#endif
