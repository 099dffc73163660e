/*
 * Turns a stretch of attributed text into a Pango layout and then into lines and glyph runs that
 * can be measured, hit-tested and drawn. Lay builds the layout: text, fonts, tabs, features and
 * shapes go in first, and the decimal-stop indent last, since it measures the result.
 * CreateFromLaid picks one Pango line, fixes its unit range and calls Measure, which cuts Pango's
 * items into runs and sums their bounds. Lines and runs hold raw Pango pointers, kept valid by the
 * LaidText they share. Pango counts UTF-8 bytes with y down, callers count UTF-16 units with y up,
 * so conversions sit at each crossing.
 */
#include "Platform/Text/TextLine.h"

#include "Platform/Foundation/Number.h"
#include "Platform/Text/PangoSetup.h"
#include "Platform/Text/TextAttributes.h"
#include "Platform/Text/TextGlyphs.h"
#include "Platform/Text/TextLayoutDetail.h"
#include "Platform/Text/TextLayoutLimits.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace kelmo {

namespace {

// Blanks that a line may break after. U+2007, the figure space, is left out of the U+2000 to
// U+200A range because it does not allow a break; the no-break space U+00A0 is absent for the same
// reason.
bool IsBreakingSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x205F;
}

// Wider than IsParagraphEnd: the line separator U+2028, next line, vertical tab and form feed end
// a line here without ending a paragraph there.
bool IsLineEnd(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0x85 || c == 0x0B || c == 0x0C;
}

} // namespace

namespace TextLayoutDetail {

namespace {

// The cap keeps the product inside an int: 100000 pt becomes 102,400,000 units. Rounding goes to
// the nearest unit, so 0.5 pt gives 512.
int PangoUnits(double points)
{
    double clamped = std::clamp(points, -TextLayoutLimits::kMaxLength, TextLayoutLimits::kMaxLength);
    return static_cast<int>(std::lround(clamped * PANGO_SCALE));
}

// A context of a fixed right-to-left base direction, set up like the
// thread's own; the thread's own serves the other directions.
PangoContext* ContextFor(WritingDirection direction)
{
    PangoContext* base = PangoSetup::ThreadContext();
    if (direction != WritingDirection::kRightToLeft)
        return base;
    // One right-to-left context per thread, made at the first request and released when the thread
    // ends. Layouts take their own reference to it.
    struct Owned {
        PangoContext* context = nullptr;
        ~Owned()
        {
            if (context)
                g_object_unref(context);
        }
    };
    thread_local Owned t_rtl;
    if (!t_rtl.context) {
        // Sharing the base context's font map, resolution and font options makes both contexts
        // pick and measure the same fonts. At 72 dots per inch a point equals one unit of user
        // space.
        t_rtl.context = pango_font_map_create_context(pango_context_get_font_map(base));
        pango_cairo_context_set_resolution(t_rtl.context, 72);
        pango_cairo_context_set_font_options(t_rtl.context, pango_cairo_context_get_font_options(base));
        // With rounding on, advances would snap to whole units and the sums that carets and bounds
        // rely on would drift from the fonts' true widths.
        pango_context_set_round_glyph_positions(t_rtl.context, FALSE);
        pango_context_set_base_dir(t_rtl.context, PANGO_DIRECTION_RTL);
    }
    return t_rtl.context;
}

// Takes ownership of the attribute, since the list frees what is inserted. The indices are bytes
// of the layout's UTF-8 text, with the end exclusive.
void Insert(PangoAttrList* list, PangoAttribute* attribute, int start, int end)
{
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
}

// Features turned off over a byte range. Pango lets one font-features
// attribute win over another on the same text, so where both ligatures and
// kerning are off one attribute names both.
enum : uint8_t { kFeaturesNoLigatures = 1, kFeaturesNoKerning = 2 };
// A byte range, end exclusive, with a single feature bit set; InsertFeaturesOff relies on one bit
// per entry when it picks the counter.
struct FeatureOff {
    int start, end;
    uint8_t bits;
};

// Turns overlapping ranges into pieces that do not overlap, one attribute each. Ligatures off over
// 0 to 10 and kerning off over 5 to 15 give three pieces: 0 to 5 without ligatures, 5 to 10
// without either, 10 to 15 without kerning.
void InsertFeaturesOff(PangoAttrList* list, const std::vector<FeatureOff>& offs)
{
    if (offs.empty())
        return;
    // A sweep over the ranges' ends, counting the ranges open per feature.
    struct Edge {
        int at;
        uint8_t bits;
        int step;
    };
    std::vector<Edge> edges;
    edges.reserve(offs.size() * 2);
    for (const FeatureOff& off : offs) {
        edges.push_back({ off.start, off.bits, 1 });
        edges.push_back({ off.end, off.bits, -1 });
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) { return x.at < y.at; });
    int open[2] = { 0, 0 };
    int pieceStart = 0;
    uint8_t pieceBits = 0;
    for (size_t i = 0; i < edges.size();) {
        const int at = edges[i].at;
        // All edges at one position are applied before the state is compared, so the order the
        // sort leaves among equals does not matter. Two touching ranges of one feature, 0 to 5 and
        // 5 to 9, close and reopen at 5 and come out as one piece.
        for (; i < edges.size() && edges[i].at == at; ++i)
            open[edges[i].bits == kFeaturesNoLigatures ? 0 : 1] += edges[i].step;
        const uint8_t bits
            = static_cast<uint8_t>((open[0] > 0 ? kFeaturesNoLigatures : 0) | (open[1] > 0 ? kFeaturesNoKerning : 0));
        if (bits == pieceBits)
            continue;
        // Stretches where nothing is off get no attribute. The last piece is written too, because
        // every range's closing edge is in the list and brings the state back to 0.
        if (pieceBits && pieceStart < at) {
            const char* features = pieceBits == (kFeaturesNoLigatures | kFeaturesNoKerning)
                ? "liga=0,clig=0,dlig=0,hlig=0,kern=0"
                : pieceBits == kFeaturesNoLigatures ? "liga=0,clig=0,dlig=0,hlig=0"
                                                    : "kern=0";
            Insert(list, pango_attr_font_features_new(features), pieceStart, at);
        }
        pieceStart = at;
        pieceBits = bits;
    }
}

// The reference is given up on purpose of lifetime: the style lasts until the process ends, so
// what this returns stays valid on any thread.
const ParagraphStyle& DefaultStyle()
{
    static const ParagraphStyle* const s_style = ParagraphStyle::Create().leakRef();
    return *s_style;
}

// Justified text falls under left here; Lay switches the stretching on separately, and lines that
// are not stretched then stand at the left.
PangoAlignment AlignmentOf(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::kRight:
        return PANGO_ALIGN_RIGHT;
    case TextAlignment::kCenter:
        return PANGO_ALIGN_CENTER;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

PangoTabAlign TabAlignOf(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::kRight:
        return PANGO_TAB_RIGHT;
    case TextAlignment::kCenter:
        return PANGO_TAB_CENTER;
    default:
        return PANGO_TAB_LEFT;
    }
}

} // namespace

// Drops the layout, and with it the Pango lines and glyph items that TextLine and GlyphRun point
// into. They must therefore hold the shared pointer for as long as they use those pointers.
LaidText::~LaidText()
{
    if (layout)
        g_object_unref(layout);
}

// The fallback matches the default description Lay gives the layout, so text without a font is
// measured with the same font it was shaped in. A value of another type under the font key counts
// as no font.
Ref<Font> FontAt(const MutableAttributedString& text, uint32_t index)
{
    if (auto* font = dynamic_cast<Font*>(text.AttributeAt(index, kFontAttributeName)))
        return Ref<Font>(*font);
    return Font::SystemFont(12);
}

// Forbids the break between a slash and the character after it. In "and/or" the slash is unit 3,
// so the attribute covers units 3 to 5, the "/o"; both characters must be in the range because the
// break lies between them. A slash before a blank or line end, or at the end of the text, is left
// alone. Positions count from the start of the text passed in, so the map has to be of that same
// slice.
void KeepSlashedWordsWhole(PangoAttrList* list, std::u16string_view text, const TextIndexMap& map)
{
    for (size_t i = text.find(u'/'); i != std::u16string_view::npos && i + 1 < text.size();
         i = text.find(u'/', i + 1)) {
        if (IsBreakingSpace(text[i + 1]) || IsLineEnd(text[i + 1]))
            continue;
        Insert(list, pango_attr_allow_breaks_new(FALSE), static_cast<int>(map.ByteOf(i)),
            static_cast<int>(map.ByteOf(i + 2)));
    }
}

bool IsParagraphEnd(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2029;
}

// A paragraph's first line without a tab whose first stop aligns on a point
// stands on that stop: its first point there, or its end when it has none.
void AlignOnDecimalStop(
    LaidText& laid, const ParagraphStyle& style, const LayRequest& request, std::u16string_view span, bool opens)
{
    const ParagraphStyleSettings& settings = style.settings();
    // Text with tabs reaches its stops through the tab array instead. The shift below is an indent
    // from the left, which would not place right-to-left, right-aligned or centred text on the
    // stop.
    if (!opens || span.find(u'\t') != std::u16string_view::npos
        || settings.baseWritingDirection == WritingDirection::kRightToLeft
        || settings.alignment == TextAlignment::kRight || settings.alignment == TextAlignment::kCenter)
        return;
    const std::vector<TextTab>& stops = settings.tabStops;
    auto first = std::find_if(stops.begin(), stops.end(), [](const TextTab& tab) { return tab.location > 0; });
    if (first == stops.end() || !first->decimalPoint)
        return;
    PangoLayout* layout = laid.layout;
    // Asking for the line makes Pango lay the text out, so text, width, tabs and attributes must
    // all be set by now.
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (!line)
        return;
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    const double lineWidth = static_cast<double>(logical.width) / PANGO_SCALE;
    double x = lineWidth;
    const size_t point = span.find(first->decimalPoint);
    // A point that wrapped onto a later line does not count; the first line's end is then set on
    // the stop, as when there is no point.
    const uint32_t lineEnd = laid.UnitOf(line->start_index + line->length);
    if (point != std::u16string_view::npos && laid.start + point < lineEnd) {
        PangoRectangle at;
        pango_layout_index_to_pos(layout, laid.ByteOf(laid.start + static_cast<uint32_t>(point)), &at);
        x = static_cast<double>(at.x) / PANGO_SCALE;
    }
    // Never so far that the line no longer fits its room: a number wider
    // than the room right of its stop ends at the room's end, whole.
    double shift = first->location - request.tabOffset - x;
    if (request.width >= 0)
        shift = std::min(shift, request.width - lineWidth - 1.0 / 256);
    // A shift of zero or less is dropped: text already past the stop stays where it is. Setting
    // the indent discards the lines laid out so far, so the line pointer above must not be used
    // after it.
    if (shift > 0 && std::isfinite(shift))
        pango_layout_set_indent(layout, PangoUnits(std::min(shift, TextLayoutLimits::kMaxLength)));
}

// Lays out units start to end of the text. The result holds the layout, the text and the map
// between units and bytes; lines are taken from it with CreateFromLaid.
std::shared_ptr<LaidText> Lay(
    const Ref<MutableAttributedString>& text, uint32_t start, uint32_t end, const LayRequest& request)
{
    auto laid = std::make_shared<LaidText>(text, start, end);
    const ParagraphStyle& style = request.style ? *request.style : DefaultStyle();
    const ParagraphStyleSettings& settings = style.settings();
    PangoLayout* layout = pango_layout_new(ContextFor(settings.baseWritingDirection));
    laid->layout = layout;
    // For natural direction Pango works the direction out from the text itself; otherwise the
    // context's base direction stands.
    pango_layout_set_auto_dir(layout, settings.baseWritingDirection == WritingDirection::kNatural);
    pango_layout_set_single_paragraph_mode(layout, request.singleParagraph);
    const std::string& utf8 = laid->map.utf8();
    std::u16string_view whole = text->Text();
    // True when the string ends in a breaking space and U+200B, as in "word " plus the mark. The
    // length test makes sure both units belong to this fragment, and a tab before the mark is left
    // to the tab stops.
    const bool hangsBlanksAtMark = end == whole.size() && end >= start + 2 && whole[end - 1] == 0x200B
        && IsBreakingSpace(whole[end - 2]) && whole[end - 2] != u'\t';
    // A line break kept unstretched ends a paragraph of its own for the
    // shaper (the separators are of one length), which justifies every
    // line but a paragraph's last.
    const bool breaksEndParagraphs = settings.alignment == TextAlignment::kJustified
        && !settings.justifiesLinesBeforeBreaks && !request.singleParagraph
        && utf8.find("\xE2\x80\xA8") != std::string::npos;
    // Both swaps replace three UTF-8 bytes with three others (U+200B by U+2009, U+2028 by U+2029),
    // so each byte offset in the map still fits. A replacement of another length would shift every
    // attribute and index after it. Pango copies the text, so the local string may go.
    if (hangsBlanksAtMark || breaksEndParagraphs) {
        std::string shown = utf8;
        if (hangsBlanksAtMark)
            shown.replace(shown.size() - 3, 3, "\xE2\x80\x89");
        for (size_t at = shown.find("\xE2\x80\xA8"); breaksEndParagraphs && at != std::string::npos;
             at = shown.find("\xE2\x80\xA8", at + 3))
            shown[at + 2] = '\xA9';
        pango_layout_set_text(layout, shown.data(), static_cast<int>(shown.size()));
    } else {
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    }

    // Fonts: units without one take the system font.
    thread_local PangoFontDescription* t_system = PangoSetup::CreateDescription(*Font::SystemFont(12));
    pango_layout_set_font_description(layout, t_system);

    double width = request.width;
    // A negative width sets no width, leaving Pango's default of no wrapping. With one, a word too
    // wide for the line is broken inside the word.
    if (width >= 0) {
        pango_layout_set_width(layout, PangoUnits(width));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, AlignmentOf(settings.alignment));
    pango_layout_set_justify(layout, settings.alignment == TextAlignment::kJustified);

    // Tab stops stay where they are in the frame: a fragment that starts
    // further right sees them nearer its own start. Text without a tab
    // needs none.
    std::u16string_view span = text->Text().substr(start, end - start);
    // Stops are asked for in frame coordinates and then moved by the offset. With a width of 100
    // and an offset of 40 the request reaches to 140; stops at 36, 72 and 108 become none, 32 and
    // 68, as the first lies behind the fragment's start.
    if (span.find(u'\t') != std::u16string_view::npos) {
        std::vector<TextTab> stops
            = style.TabStopsWithin((width >= 0 ? width : TextLayoutLimits::kMaxLength) + request.tabOffset);
        std::vector<TextTab> shifted;
        for (const TextTab& tab : stops) {
            if (tab.location - request.tabOffset > 0)
                shifted.push_back({ tab.alignment, tab.location - request.tabOffset, tab.decimalPoint });
        }
        // When no stop is left, a single one is placed beyond the width, so a tab still has a
        // place to go: width 100 and interval 36 put it at 136.
        if (shifted.empty())
            shifted.push_back({ TextAlignment::kLeft, std::max(width, 0.0) + settings.defaultTabInterval });
        // FALSE says the positions are in Pango units rather than pixels, which is why the
        // locations pass through PangoUnits.
        PangoTabArray* tabs = pango_tab_array_new(static_cast<int>(shifted.size()), FALSE);
        for (size_t i = 0; i < shifted.size(); ++i) {
            const bool decimal = shifted[i].decimalPoint != 0;
            pango_tab_array_set_tab(tabs, static_cast<int>(i),
                decimal ? PANGO_TAB_DECIMAL : TabAlignOf(shifted[i].alignment), PangoUnits(shifted[i].location));
            if (decimal)
                pango_tab_array_set_decimal_point(tabs, static_cast<int>(i), shifted[i].decimalPoint);
        }
        // The layout keeps its own copy of the tabs, so the array is freed here.
        pango_layout_set_tabs(layout, tabs);
        pango_tab_array_free(tabs);
    }

    PangoAttrList* list = pango_attr_list_new();
    std::map<const Font*, PangoFontDescription*> descriptions;
    std::vector<FeatureOff> featureOffs;
    bool delegates = false;
    text->ForEachRun(start, end, [&](std::u16string_view name, uint32_t s, uint32_t e, Object* value) {
        // Units are turned into bytes once for all the branches below; a range that comes out
        // empty is skipped.
        int bs = laid->ByteOf(s), be = laid->ByteOf(e);
        if (be <= bs)
            return;
        if (name == kFontAttributeName) {
            if (auto* font = dynamic_cast<Font*>(value)) {
                // One description per font object, however many runs use it. The attribute copies
                // the description, so all of them can be freed once the walk is over.
                PangoFontDescription*& description = descriptions[font];
                if (!description)
                    description = PangoSetup::CreateDescription(*font);
                Insert(list, pango_attr_font_desc_new(description), bs, be);
            }
        } else if (name == kLigatureAttributeName || name == kKernAttributeName) {
            // Only a number whose integer value is 0 switches the feature off. The ranges are
            // gathered first and inserted after the walk, since overlaps between the two features
            // have to be merged.
            if (auto* number = dynamic_cast<Number*>(value); number && number->IntegerValue() == 0) {
                const uint8_t bit = name == kLigatureAttributeName ? kFeaturesNoLigatures : kFeaturesNoKerning;
                featureOffs.push_back({ bs, be, bit });
            }
        } else if (name == kBaselineOffsetAttributeName) {
            // Measure applies the same finite check and the same cap to m_rise, so a run's bounds
            // agree with where its glyphs are raised.
            if (auto* number = dynamic_cast<Number*>(value); number && std::isfinite(number->DoubleValue()))
                Insert(list, pango_attr_rise_new(PangoUnits(number->DoubleValue())), bs, be);
        } else if (name == kRunDelegateAttributeName) {
            if (auto* delegate = dynamic_cast<RunDelegate*>(value)) {
                delegates = true;
                double ascent = delegate->ascent(), descent = delegate->descent();
                // Pango's y runs down from the baseline, so the top is the negated ascent. Ascent
                // 10, descent 4 and width 20 give y -10240, height 14336 and width 20480.
                PangoRectangle rect { 0, -PangoUnits(ascent), PangoUnits(delegate->width()),
                    PangoUnits(ascent) + PangoUnits(descent) };
                Insert(list, pango_attr_shape_new(&rect, &rect), bs, be);
            }
        }
    });
    for (auto& entry : descriptions)
        pango_font_description_free(entry.second);
    InsertFeaturesOff(list, featureOffs);
    // A U+FFFC that no delegate stands on takes no room.
    for (size_t i = span.find(kObjectReplacementCharacter); i != std::u16string_view::npos;
         i = span.find(kObjectReplacementCharacter, i + 1)) {
        // The search position counts from the fragment's start, while attributes and ByteOf take
        // units of the whole string. The flag saves a lookup per character when no delegate was
        // seen.
        uint32_t unit = start + static_cast<uint32_t>(i);
        if (delegates && text->AttributeAt(unit, kRunDelegateAttributeName))
            continue;
        PangoRectangle empty { 0, 0, 0, 0 };
        Insert(list, pango_attr_shape_new(&empty, &empty), laid->ByteOf(unit), laid->ByteOf(unit + 1));
    }
    KeepSlashedWordsWhole(list, span, laid->map);
    // The zero-width space that ends a paragraph's text after blanks stands
    // for its mark, which is white space: Pango is handed a thin space of
    // no width (as long in UTF-8) so that the blanks before it hang past the
    // line's end, as blanks that end the text do, rather than moving the
    // last word on.
    if (hangsBlanksAtMark) {
        const uint32_t mark = end - 1;
        Ref<Font> font = FontAt(*text, mark);
        // Zero width but the font's full height: the mark takes no room along the line and still
        // counts in its height. The descent is negated to give a depth below the baseline.
        PangoRectangle room { 0, -PangoUnits(font->ascent()), 0,
            PangoUnits(font->ascent()) + PangoUnits(-font->descent()) };
        Insert(list, pango_attr_shape_new(&room, &room), laid->ByteOf(mark), laid->ByteOf(end));
    }
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
    // Has to come last, since it measures the finished layout. The fragment opens a paragraph when
    // it starts the string or follows a paragraph end; after U+2028 it does not.
    if (settings.alignsOnDecimalStop)
        AlignOnDecimalStop(*laid, style, request, span, start == 0 || IsParagraphEnd(whole[start - 1]));
    return laid;
}

} // namespace TextLayoutDetail

using TextLayoutDetail::LaidText;

namespace {

// Sums of glyph advances are kept in 64 bits: a line of 200,000 tabs runs
// past what an int of Pango units holds.
double Points(int64_t units)
{
    return static_cast<double>(units) / PANGO_SCALE;
}

// The header keeps Pango objects as plain pointers and so needs none of Pango's headers; this and
// ItemOf turn them back.
const PangoLayoutLine* LineOf(const void* line)
{
    return static_cast<const PangoLayoutLine*>(line);
}

PangoGlyphItem* ItemOf(const void* item)
{
    return static_cast<PangoGlyphItem*>(const_cast<void*>(item));
}

} // namespace

// A glyph belongs to the run that holds its cluster's first unit. If "fi" is one ligature glyph
// and the colour changes between the letters, the run of the "f" counts 1 and the run of the "i"
// counts 0.
size_t GlyphRun::glyphCount() const
{
    PangoGlyphItem* item = ItemOf(m_item);
    const std::vector<uint32_t>& units = *m_units;
    size_t count = 0;
    for (int i = 0; i < item->glyphs->num_glyphs; ++i) {
        uint32_t unit = units[size_t(i)];
        count += unit >= m_range.location && unit < m_range.end();
    }
    return count;
}

// The first unit can speak for the whole run because Measure cuts runs wherever an attribute
// changes.
Object* GlyphRun::attribute(std::u16string_view name) const
{
    return m_laid->text->AttributeAt(m_range.location, name);
}

// The range is cut to the run. One that lies wholly outside it gives a width of 0 but still the
// run's ascent, descent and leading.
TypographicBounds GlyphRun::typographicBounds(TextRange range) const
{
    TextRange within = range.length ? range : m_range;
    uint32_t from = std::max(within.location, m_range.location);
    uint32_t to = std::min(within.end(), m_range.end());
    TypographicBounds bounds;
    if (m_delegate) {
        bounds.ascent = m_delegate->ascent();
        bounds.descent = m_delegate->descent();
    } else {
        bounds.ascent = m_font->ascent();
        bounds.descent = -m_font->descent();
        bounds.leading = m_font->leading();
    }
    // A rise moves the box without resizing it, down to a floor of 0. Ascent 10 and descent 4
    // become 13 and 1 at a rise of 3, and 16 and 0 at a rise of 6.
    bounds.ascent = std::max(0.0, bounds.ascent + m_rise);
    bounds.descent = std::max(0.0, bounds.descent - m_rise);
    PangoGlyphItem* item = ItemOf(m_item);
    const std::vector<uint32_t>& units = *m_units;
    int64_t width = 0;
    for (int i = 0; i < item->glyphs->num_glyphs; ++i) {
        uint32_t unit = units[size_t(i)];
        if (unit >= from && unit < to)
            width += item->glyphs->glyphs[i].geometry.width;
    }
    bounds.width = Points(width);
    return bounds;
}

namespace {

// A glyph Pango marks unknown is drawn as a box when it stands for a visible
// character that took room: controls, spaces and zero-width marks stay
// blank.
bool ShowsMissingBox(const PangoGlyphInfo& info)
{
    // Without the flag, an unknown glyph's number is the character's code point. It is validated
    // before GLib's character queries use it.
    const gunichar ch = info.glyph & ~PANGO_GLYPH_UNKNOWN_FLAG;
    if (info.geometry.width <= 0 || !g_unichar_validate(ch))
        return false;
    if (g_unichar_iscntrl(ch) || g_unichar_isspace(ch) || g_unichar_iszerowidth(ch))
        return false;
    // Format, unassigned, surrogate and private-use characters stay blank even when they took
    // room.
    const GUnicodeType type = g_unichar_type(ch);
    return type != G_UNICODE_FORMAT && type != G_UNICODE_UNASSIGNED && type != G_UNICODE_SURROGATE
        && type != G_UNICODE_PRIVATE_USE;
}

} // namespace

void GlyphRun::draw(GraphicsContext& context, TextRange range) const
{
    TextRange within = range.length ? range : m_range;
    PangoGlyphItem* item = ItemOf(m_item);
    PangoFont* pangoFont = item->item->analysis.font;
    if (!pangoFont || !PANGO_IS_CAIRO_FONT(pangoFont))
        return;
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(pangoFont));
    if (!scaled || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS)
        return;
    GraphicsTransform ctm = context.GetCTM();
    GraphicsPoint origin = context.GetTextPosition();
    // These exits come before SaveState, so saves and restores stay paired; nothing between the
    // two calls may return.
    if (!ctm.IsInvertible() || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return;
    context.SaveState();
    // Unless the run takes the context's fill, its own colour is set: a pattern goes before a
    // plain colour, and a run with no colour attribute gets a default GraphicsColor.
    auto* fromContext = dynamic_cast<Number*>(attribute(kForegroundColorFromContextAttributeName));
    if (!fromContext || !fromContext->BoolValue()) {
        auto* colour = dynamic_cast<TextColor*>(attribute(kForegroundColorAttributeName));
        if (colour && colour->pattern())
            context.SetFillPattern(RefPtr<GraphicsPattern>(colour->pattern()));
        else
            context.SetFillColor(colour ? colour->color() : GraphicsColor {});
    }
    context.DrawWithFill([&](cairo_t* cr) {
        cairo_set_scaled_font(cr, scaled);
        cairo_matrix_t fontMatrix;
        cairo_scaled_font_get_font_matrix(scaled, &fontMatrix);
        // The slant goes into the font matrix before the context's transform is multiplied in, so
        // the glyphs lean in their own space whatever the transform is.
        if (m_font->drawsSlanted())
            LeanGlyphs(fontMatrix);
        // User space is y up: the glyphs are flipped back upright.
        cairo_matrix_t user { ctm.a, ctm.b, -ctm.c, -ctm.d, 0, 0 };
        // The translation is left at zero because ctm.Apply below places each glyph; carrying it
        // in both would be redundant.
        cairo_matrix_t matrix;
        cairo_matrix_multiply(&matrix, &fontMatrix, &user);
        cairo_set_font_matrix(cr, &matrix);
        TextGlyphs shown(cr);
        const PangoGlyphString& string = *item->glyphs;
        // Read from the layout, not from the string, as item offsets and clusters are bytes of the
        // text Pango was given.
        const char* itemText = pango_layout_get_text(m_laid->layout) + item->item->offset;
        const int itemLength = item->item->length;
        // Where each cluster starts in the item's text: a cluster's text
        // runs to the next start.
        std::vector<int> starts;
        // Clusters descend in right-to-left items and repeat where one has several glyphs, hence
        // the sort. Clusters 4, 2, 2, 0 give starts 0, 2, 4, so cluster 2 owns bytes 2 to 4 and
        // cluster 4 runs to the item's end.
        if (shown.KeepsText()) {
            starts.assign(string.log_clusters, string.log_clusters + string.num_glyphs);
            std::sort(starts.begin(), starts.end());
            starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        }
        const std::vector<uint32_t>& units = *m_units;
        int64_t pen = 0;
        for (int i = 0; i < string.num_glyphs; ++i) {
            const PangoGlyphInfo& info = string.glyphs[i];
            const int cluster = string.log_clusters[i];
            uint32_t unit = units[size_t(i)];
            // A character no font has shows the font's missing-glyph box
            // and keeps its text, as it was laid out.
            PangoGlyph glyph = info.glyph;
            // Glyph 0 is the font's missing-glyph shape. Other unknown glyphs become empty and are
            // skipped, though the pen still moves past them.
            if (glyph != PANGO_GLYPH_EMPTY && (glyph & PANGO_GLYPH_UNKNOWN_FLAG))
                glyph = ShowsMissingBox(info) ? 0 : PANGO_GLYPH_EMPTY;
            if (unit >= within.location && unit < within.end() && glyph != PANGO_GLYPH_EMPTY) {
                // The pen starts at the item's start, so m_itemX is the base here and not the
                // run's own m_x. The glyph's offset is subtracted because Pango counts it
                // downwards.
                GraphicsPoint at = ctm.Apply({ origin.x + m_itemX + Points(pen + info.geometry.x_offset),
                    origin.y + Points(item->y_offset - info.geometry.y_offset) });
                if (!shown.KeepsText()) {
                    shown.Add({ glyph, at.x, at.y }, 0, {});
                } else if (cluster >= 0 && cluster < itemLength) {
                    auto next = std::upper_bound(starts.begin(), starts.end(), cluster);
                    int end = next == starts.end() ? itemLength : std::min(*next, itemLength);
                    shown.Add({ glyph, at.x, at.y }, static_cast<size_t>(cluster),
                        std::string_view(itemText + cluster, static_cast<size_t>(end - cluster)));
                }
            }
            // Runs for glyphs that were not drawn as well, so drawing part of a run puts its
            // glyphs where drawing the whole would.
            pen += info.geometry.width;
        }
    });
    context.RestoreState();
}

Ref<TextLine> TextLine::Create(const MutableAttributedString& text)
{
    // The line keeps this copy, so later changes to the caller's string do not reach its measures
    // or drawing.
    Ref<MutableAttributedString> copy = text.Copy();
    TextLayoutDetail::LayRequest request;
    request.singleParagraph = true;
    auto laid = TextLayoutDetail::Lay(copy, 0, copy->Length(), request);
    return CreateFromLaid(std::move(laid), 0);
}

Ref<TextLine> TextLine::CreateFromLaid(std::shared_ptr<const LaidText> laid, int lineIndex)
{
    Ref<TextLine> line = adoptRef(new TextLine());
    PangoLayoutLine* pangoLine = pango_layout_get_line_readonly(laid->layout, lineIndex);
    line->m_laid = std::move(laid);
    line->m_line = pangoLine;
    const LaidText& t = *line->m_laid;
    uint32_t start = pangoLine ? t.UnitOf(pangoLine->start_index) : t.start;
    // A line's range runs to the next line's start and so takes in the separator between them: in
    // "ab", newline, "cd" the first line covers units 0 to 3. The last line ends with the
    // fragment.
    PangoLayoutLine* next = pango_layout_get_line_readonly(t.layout, lineIndex + 1);
    uint32_t end = next ? t.UnitOf(next->start_index) : t.end;
    line->m_range = { start, end > start ? end - start : 0 };
    // Needs m_laid, m_line and m_range in place, since it measures trailing space through
    // offsetForStringIndex.
    line->Measure();
    return line;
}

// Walks Pango's items from left to right, adding up their advances in itemX, and makes one or more
// runs from each. Within an item the runs are made in string order, so in right-to-left text
// m_runs need not go from left to right; position() tells where each one stands.
void TextLine::Measure()
{
    const PangoLayoutLine* line = LineOf(m_line);
    const MutableAttributedString& text = *m_laid->text;
    int64_t itemX = 0;
    for (GSList* r = line ? line->runs : nullptr; r; r = r->next) {
        auto* item = static_cast<PangoGlyphItem*>(r->data);
        uint32_t s = m_laid->UnitOf(item->item->offset);
        uint32_t e = m_laid->UnitOf(item->item->offset + item->item->length);
        // Runs split where any attribute changes, the app's keys included.
        std::vector<uint32_t> cuts { s, e };
        // An item over units 0 to 10 with a colour on 3 to 6 gets the cuts 0, 3, 6 and 10 and
        // becomes three runs. Duplicates are removed below, or they would make empty runs.
        text.ForEachRun(s, e, [&](std::u16string_view, uint32_t a, uint32_t b, Object*) {
            cuts.push_back(a);
            cuts.push_back(b);
        });
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        auto units = std::make_shared<std::vector<uint32_t>>(size_t(std::max(item->glyphs->num_glyphs, 0)));
        // Cluster offsets count from the item's start, so the item's own offset is added before
        // mapping to units.
        for (int i = 0; i < item->glyphs->num_glyphs; ++i)
            (*units)[size_t(i)] = uint32_t(m_laid->UnitOf(item->item->offset + item->glyphs->log_clusters[i]));
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            Ref<GlyphRun> run = adoptRef(new GlyphRun());
            run->m_laid = m_laid;
            run->m_item = item;
            run->m_units = units;
            run->m_range = { cuts[c], cuts[c + 1] - cuts[c] };
            run->m_font = TextLayoutDetail::FontAt(text, cuts[c]);
            run->m_delegate = dynamic_cast<RunDelegate*>(text.AttributeAt(cuts[c], kRunDelegateAttributeName));
            if (auto* rise = dynamic_cast<Number*>(text.AttributeAt(cuts[c], kBaselineOffsetAttributeName));
                rise && std::isfinite(rise->DoubleValue()))
                run->m_rise
                    = std::clamp(rise->DoubleValue(), -TextLayoutLimits::kMaxLength, TextLayoutLimits::kMaxLength);
            run->m_itemX = Points(itemX);
            // x of the run's leftmost glyph.
            int64_t pen = 0;
            bool found = false;
            // Sums advances up to the first glyph of the run in visual order. A run without a
            // glyph of its own, such as the second half of a ligature, ends up at the item's far
            // end.
            for (int i = 0; i < item->glyphs->num_glyphs && !found; ++i) {
                uint32_t unit = (*units)[size_t(i)];
                if (unit >= run->m_range.location && unit < run->m_range.end())
                    found = true;
                else
                    pen += item->glyphs->glyphs[i].geometry.width;
            }
            run->m_x = Points(itemX + pen);
            m_runs.push_back(std::move(run));
        }
        for (int i = 0; i < item->glyphs->num_glyphs; ++i)
            itemX += item->glyphs->glyphs[i].geometry.width;
    }
    for (const Ref<GlyphRun>& run : m_runs) {
        TypographicBounds b = run->typographicBounds();
        m_bounds.ascent = std::max(m_bounds.ascent, b.ascent);
        m_bounds.descent = std::max(m_bounds.descent, b.descent);
        m_bounds.leading = std::max(m_bounds.leading, b.leading);
    }
    // No runs means nothing to take the largest of, so the font at the line's first unit gives the
    // height. The index is capped at the string's length.
    if (m_runs.empty()) {
        Ref<Font> font = TextLayoutDetail::FontAt(text, std::min(m_range.location, text.Length()));
        m_bounds.ascent = font->ascent();
        m_bounds.descent = -font->descent();
        m_bounds.leading = font->leading();
    }
    if (line) {
        PangoRectangle logical;
        pango_layout_line_get_extents(const_cast<PangoLayoutLine*>(line), nullptr, &logical);
        m_bounds.width = Points(logical.width);
        // The white space before the line's end.
        std::u16string_view units = text.Text();
        // Pango's line length leaves out the separator that ended the paragraph, so this end may
        // lie before the end of m_range.
        uint32_t end = m_laid->UnitOf(line->start_index + line->length);
        uint32_t trail = end;
        // A zero-width space (the layout's stand-in for a paragraph mark)
        // takes no room, so the blanks before it still trail the line.
        while (trail > m_range.location
            && (IsBreakingSpace(units[trail - 1]) || IsLineEnd(units[trail - 1]) || units[trail - 1] == 0x200B))
            --trail;
        // In right-to-left text the caret's x falls as the index rises, so the difference is taken
        // without its sign.
        if (trail < end)
            m_trailingWhitespace = std::abs(offsetForStringIndex(end) - offsetForStringIndex(trail));
    }
}

GraphicsRect TextLine::imageBounds() const
{
    const PangoLayoutLine* line = LineOf(m_line);
    if (!line)
        return {};
    PangoRectangle ink;
    pango_layout_line_get_extents(const_cast<PangoLayoutLine*>(line), &ink, nullptr);
    // Flipping y makes Pango's bottom edge the rectangle's origin: ink from -8 with height 10
    // becomes y -2, height 10, reaching up to 8.
    return { Points(ink.x), -Points(ink.y + ink.height), Points(ink.width), Points(ink.height) };
}

double TextLine::offsetForStringIndex(uint32_t index) const
{
    auto* line = const_cast<PangoLayoutLine*>(LineOf(m_line));
    if (!line)
        return 0;
    const int lineEnd = line->start_index + line->length;
    int byte = m_laid->ByteOf(std::clamp(index, m_range.location, m_range.end()));
    int x = 0;
    // Past the end, the far edge of the last character is asked for, as the byte at lineEnd no
    // longer belongs to this line. An empty line has no last character and takes the other branch.
    if (byte >= lineEnd && line->length > 0) {
        // The trailing edge of the line's last character.
        const char* text = pango_layout_get_text(m_laid->layout);
        const char* last = g_utf8_find_prev_char(text + line->start_index, text + lineEnd);
        pango_layout_line_index_to_x(line, last ? static_cast<int>(last - text) : line->start_index, TRUE, &x);
    } else {
        pango_layout_line_index_to_x(line, std::max(byte, line->start_index), FALSE, &x);
    }
    return Points(x);
}

uint32_t TextLine::stringIndexForPosition(double x) const
{
    auto* line = const_cast<PangoLayoutLine*>(LineOf(m_line));
    // A position that is not finite cannot be turned into Pango units, so it gets the line's
    // start.
    if (!line || !std::isfinite(x))
        return m_range.location;
    int index = 0, trailing = 0;
    pango_layout_line_x_to_index(line, TextLayoutDetail::PangoUnits(x), &index, &trailing);
    const char* text = pango_layout_get_text(m_laid->layout);
    const int size = static_cast<int>(m_laid->map.utf8().size());
    // Pango gives the character hit and how many characters to step to reach the nearer edge. In
    // "abc", a hit on the right half of "b" gives index 1 and trailing 1, so the caret goes to 2;
    // a cluster of two characters steps over both.
    for (; trailing > 0 && index < size; --trailing)
        index = static_cast<int>(g_utf8_next_char(text + index) - text);
    return std::clamp(m_laid->UnitOf(index), m_range.location, m_range.end());
}

// Runs all start from the same text position and add their own item's offset, so the order of
// drawing does not move them.
void TextLine::draw(GraphicsContext& context) const
{
    for (const Ref<GlyphRun>& run : m_runs)
        run->draw(context);
}

} // namespace kelmo
