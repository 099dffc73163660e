// Frames, lines and runs over Pango: the filler's geometry in rectangles
// and around holes, paragraph settings, run delegates, the index maps, and
// hostile sizes and texts.

#include "Platform/Foundation/Number.h"
#include "Platform/Text/Framesetter.h"
#include "Platform/Text/PangoSetup.h"
#include "Platform/Text/ParagraphStyle.h"
#include "Platform/Text/RunDelegate.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/Text/TextAttributes.h"
#include "Platform/Text/TextIndexMap.h"
#include "Platform/Text/TextLayoutDetail.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>

using namespace kelmo;

namespace {

const std::u16string kProse = u"The quick brown fox jumps over the lazy dog while the five boxing wizards jump "
                              u"quickly and a wizard's job is to vex chumps quickly in fog. ";

std::u16string Repeat(std::u16string_view text, int times)
{
    std::u16string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

Ref<MutableAttributedString> Text(std::u16string_view text, RefPtr<ParagraphStyle> style = {}, double size = 12,
    const char* face = "Liberation Serif")
{
    Ref<MutableAttributedString> string = MutableAttributedString::Create(text);
    string->SetAttribute(0, string->Length(), kFontAttributeName, Font::CreateWithUTF8(face, size));
    if (style)
        string->SetAttribute(0, string->Length(), kParagraphStyleAttributeName, style);
    return string;
}

Ref<ParagraphStyle> Style(const std::function<void(ParagraphStyleSettings&)>& set)
{
    ParagraphStyleSettings settings;
    set(settings);
    return ParagraphStyle::Create(settings);
}

Ref<GraphicsPath> Rect(double x, double y, double w, double h)
{
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddRect({ x, y, w, h });
    return path;
}

Ref<TextFrame> Frame(const MutableAttributedString& text, const GraphicsPath& path, bool evenOdd = true)
{
    return Framesetter::Create(text)->createFrame({}, path, evenOdd);
}

double Visible(const TextLine& line)
{
    return line.typographicBounds().width - line.trailingWhitespaceWidth();
}

// The line breaks of one plain Pango layout of the same text, font and width.
std::vector<TextRange> PangoLines(std::u16string_view text, const Font& font, double width)
{
    TextIndexMap map(text);
    PangoLayout* layout = pango_layout_new(PangoSetup::ThreadContext());
    PangoFontDescription* description = PangoSetup::CreateDescription(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_width(layout, static_cast<int>(std::lround(width * PANGO_SCALE)));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, map.utf8().data(), static_cast<int>(map.utf8().size()));
    PangoAttrList* attributes = pango_attr_list_new();
    TextLayoutDetail::KeepSlashedWordsWhole(attributes, text, map);
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    std::vector<TextRange> lines;
    std::vector<uint32_t> starts;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next)
        starts.push_back(static_cast<uint32_t>(map.UnitOf(static_cast<PangoLayoutLine*>(l->data)->start_index)));
    for (size_t i = 0; i < starts.size(); ++i) {
        uint32_t end = i + 1 < starts.size() ? starts[i + 1] : static_cast<uint32_t>(text.size());
        if (end > starts[i] || i == 0)
            lines.push_back({ starts[i], end - starts[i] });
    }
    g_object_unref(layout);
    return lines;
}

// Checks every frame keeps: lines in order, each starting where the last
// ended, from the frame's start to its visible end.
void ExpectContiguous(const TextFrame& frame)
{
    uint32_t at = frame.visibleStringRange().location;
    for (const Ref<TextLine>& line : frame.lines()) {
        EXPECT_EQ(line->stringRange().location, at);
        EXPECT_GT(line->stringRange().length, 0u);
        at = line->stringRange().end();
    }
    EXPECT_EQ(at, frame.visibleStringRange().end());
}

} // namespace

TEST(TextLayout, RectangleFramesBreakAsOnePangoLayout)
{
    const std::u16string texts[] = { Repeat(kProse, 3), u"Supercalifragilisticexpialidocious" + Repeat(u"x", 80),
        u"Short.", u"Numbers 1,234.56 and (brackets) with \u00e9l\u00e8ve na\u00efve caf\u00e9s " + kProse };
    const char* faces[] = { "Liberation Serif", "Liberation Sans", "Carlito", "Caladea" };
    for (const std::u16string& text : texts) {
        for (const char* face : faces) {
            for (double width : { 72.0, 200.0, 432.0 }) {
                SCOPED_TRACE(std::string(face) + " " + std::to_string(width));
                Ref<MutableAttributedString> string = Text(text, {}, 11, face);
                Ref<TextFrame> frame = Frame(*string, Rect(0, 0, width, 5000));
                std::vector<TextRange> ours;
                for (const Ref<TextLine>& line : frame->lines())
                    ours.push_back(line->stringRange());
                EXPECT_EQ(ours, PangoLines(text, *Font::CreateWithUTF8(face, 11), width));
                EXPECT_EQ(frame->visibleStringRange().length, string->Length());
            }
        }
    }
}

TEST(TextLayout, ASlashInsideAWordDoesNotEndALine)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    auto lines = [&](std::u16string_view text, double width) {
        Ref<MutableAttributedString> string = Text(text);
        std::vector<std::u16string> out;
        Ref<TextFrame> frame = Frame(*string, Rect(0, 0, width, 5000));
        for (const Ref<TextLine>& line : frame->lines())
            out.emplace_back(text.substr(line->stringRange().location, line->stringRange().length));
        return out;
    };
    // Room for "tax and PRSI/" but not for "PRSI/levy": the word moves down
    // whole, where Pango alone would break after the slash.
    double room = StringDrawing::SizeOnOneLine(*font, u"tax and PRSI/le").width;
    EXPECT_EQ(lines(u"tax and PRSI/levy changes", room),
        (std::vector<std::u16string> { u"tax and ", u"PRSI/levy ", u"changes" }));
    // A slash before a space breaks as the space does.
    room = StringDrawing::SizeOnOneLine(*font, u"tax and/ le").width;
    EXPECT_EQ(lines(u"tax and/ levy", room), (std::vector<std::u16string> { u"tax and/ ", u"levy" }));
    // A slashed word wider than the line is still cut to fit.
    room = StringDrawing::SizeOnOneLine(*font, u"http://www.").width;
    std::vector<std::u16string> cut = lines(u"http://www.example.com/a/long/path", room);
    ASSERT_GT(cut.size(), 2u);
    for (const std::u16string& line : cut)
        EXPECT_LE(StringDrawing::SizeOnOneLine(*font, line).width, room + 1e-6);
}

// The zero-width space that ends a paragraph's text stands for its mark:
// the blank before it hangs past the line's end, as a blank that ends the
// text does, so the last word stays on its line. It keeps its room, and a
// line of blanks its height.
TEST(TextLayout, TheBlankBeforeAParagraphsMarkHangsPastTheLine)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    const double room = StringDrawing::SizeOnOneLine(*font, u"tax and levy").width + 0.5;
    auto lines = [&](std::u16string_view text, double width) {
        Ref<TextFrame> frame = Frame(*Text(text), Rect(0, 0, width, 5000));
        std::vector<std::u16string> out;
        for (const Ref<TextLine>& line : frame->lines())
            out.emplace_back(text.substr(line->stringRange().location, line->stringRange().length));
        return out;
    };
    using Lines = std::vector<std::u16string>;
    EXPECT_EQ(lines(u"tax and levy \u200B", room), (Lines { u"tax and levy \u200B" }));
    EXPECT_EQ(lines(u"tax and levy ", room), (Lines { u"tax and levy " }));
    Ref<TextFrame> hanging = Frame(*Text(u"tax and levy \u200B"), Rect(0, 0, room, 5000));
    ASSERT_EQ(hanging->lines().size(), 1u);
    const TextLine& line = *hanging->lines()[0];
    EXPECT_NEAR(line.offsetForStringIndex(13) - line.offsetForStringIndex(12),
        StringDrawing::SizeOnOneLine(*font, u" ").width, 0.01);
    EXPECT_NEAR(line.offsetForStringIndex(14), line.offsetForStringIndex(13), 0.01);
    // Blanks inside the text still take their room.
    EXPECT_EQ(lines(u"tax and levy \u200Bx", room), (Lines { u"tax and ", u"levy \u200Bx" }));
    EXPECT_EQ(lines(u"tax and levy \u200B", room - 1), (Lines { u"tax and ", u"levy \u200B" }));
    Ref<TextFrame> blank = Frame(*Text(u"  \u200B", {}, 24), Rect(0, 0, 200, 5000));
    ASSERT_EQ(blank->lines().size(), 1u);
    EXPECT_NEAR(
        blank->lines()[0]->typographicBounds().ascent, Font::CreateWithUTF8("Liberation Serif", 24)->ascent(), 1e-6);
}

// Every blank after a line's last word hangs past the line's end, however
// many there are (two after a full stop), in left and justified text: the
// word stays on the line it fits, and each blank keeps its own room.
TEST(TextLayout, EveryBlankAfterALinesLastWordHangsPastTheLine)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    const double fits = StringDrawing::SizeOnOneLine(*font, u"tax and levy.").width + 0.5;
    const double short_ = StringDrawing::SizeOnOneLine(*font, u"tax and levy").width;
    using Lines = std::vector<std::u16string>;
    auto lines = [&](std::u16string_view text, double width, RefPtr<ParagraphStyle> style) {
        Ref<TextFrame> frame = Frame(*Text(text, style), Rect(0, 0, width, 5000));
        Lines out;
        for (const Ref<TextLine>& line : frame->lines())
            out.emplace_back(text.substr(line->stringRange().location, line->stringRange().length));
        return out;
    };
    for (TextAlignment alignment : { TextAlignment::kNatural, TextAlignment::kJustified }) {
        Ref<ParagraphStyle> style = Style([&](ParagraphStyleSettings& s) { s.alignment = alignment; });
        for (std::u16string blanks : { u" ", u"  ", u"    " }) {
            const std::u16string text = u"tax and levy." + blanks + u"Relief is given.";
            const Lines laid = lines(text, fits, style);
            ASSERT_GE(laid.size(), 2u);
            EXPECT_EQ(laid[0], u"tax and levy." + blanks) << blanks.size() << " blanks";
            EXPECT_EQ(laid[1].substr(0, 7), u"Relief ") << blanks.size() << " blanks";
            // A word that does not fit still moves on.
            EXPECT_EQ(lines(text, short_, style).front(), u"tax and ") << blanks.size() << " blanks";
        }
    }
    Ref<TextFrame> frame = Frame(*Text(u"tax and levy.   Relief"), Rect(0, 0, fits, 5000));
    ASSERT_EQ(frame->lines().size(), 2u);
    const TextLine& line = *frame->lines()[0];
    const double space = StringDrawing::SizeOnOneLine(*font, u" ").width;
    for (uint32_t i = 13; i < 16; ++i)
        EXPECT_NEAR(line.offsetForStringIndex(i + 1) - line.offsetForStringIndex(i), space, 0.01) << i;
    EXPECT_NEAR(line.trailingWhitespaceWidth(), 3 * space, 0.01);
    EXPECT_NEAR(frame->lineOrigins()[1].x, 0, 1e-9);
}

// A paragraph's last word followed by nothing but spaces and tabs up to
// its mark stays on the line where the word fits: the blanks, tabs past
// the room's end among them, hang as a line's last blanks do.
TEST(TextLayout, BlanksAndTabsAfterAParagraphsLastWordHangPastTheLine)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    const double fits = StringDrawing::SizeOnOneLine(*font, u"tax and levy.").width + 0.5;
    const double short_ = StringDrawing::SizeOnOneLine(*font, u"tax and levy").width;
    struct Case {
        const char* name;
        std::u16string text;
        double width;
        std::vector<std::u16string> lines;
    };
    const std::u16string blanks = u" \t                        \t\t                                  ";
    const Case cases[] = {
        { "blanks and tabs to the mark", u"tax and levy." + blanks + u"\u200B", fits,
            { u"tax and levy." + blanks + u"\u200B" } },
        { "to the text's end", u"tax and levy." + blanks, fits, { u"tax and levy." + blanks } },
        { "to a line end", u"tax and levy." + blanks + u"\n", fits, { u"tax and levy." + blanks + u"\n" } },
        { "one tab", u"tax and levy.\t\u200B", fits, { u"tax and levy.\t\u200B" } },
        // A word that does not fit still moves on.
        { "the word past the room", u"tax and levy." + blanks + u"\u200B", short_,
            { u"tax and ", u"levy." + blanks + u"\u200B" } },
    };
    for (TextAlignment alignment : { TextAlignment::kNatural, TextAlignment::kJustified }) {
        Ref<ParagraphStyle> style = Style([&](ParagraphStyleSettings& s) {
            s.alignment = alignment;
            s.defaultTabInterval = 36;
        });
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (alignment == TextAlignment::kJustified ? ", justified" : ""));
            Ref<TextFrame> frame = Frame(*Text(c.text, style), Rect(0, 0, c.width, 5000));
            std::vector<std::u16string> laid;
            for (const Ref<TextLine>& line : frame->lines())
                laid.push_back(c.text.substr(line->stringRange().location, line->stringRange().length));
            EXPECT_EQ(laid, c.lines);
        }
    }
}

// Document text measures a line by the runs that ink: blanks in a larger
// face take no height beside them, a line of blanks alone stands in the
// paragraph's own face, a lone mark (an empty paragraph) in its own, and a
// line of an object and blanks keeps every run.
TEST(TextLayout, BlanksTakeNoHeightInDocumentText)
{
    Ref<Font> small = Font::CreateWithUTF8("Liberation Serif", 10);
    Ref<Font> large = Font::CreateWithUTF8("Liberation Serif", 24);
    auto natural = [](const Font& f) { return f.ascent() - f.descent() + f.leading(); };
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<std::pair<uint32_t, uint32_t>> largeRanges; // (from, length) set in the large face
        bool document;
        bool paragraphFace;
        double objectAscent; // above 0: a delegate on the text's first U+FFFC
        const Font* measured; // the face the line's height and baseline follow
    } cases[] = {
        { "large blanks between small words", u"ab   cd\u200B", { { 2, 3 } }, true, true, 0, small.get() },
        { "large blanks and mark after small words", u"ab  \u200B", { { 2, 3 } }, true, true, 0, small.get() },
        { "large blanks alone, the paragraph's face", u"  \u200B", { { 0, 3 } }, true, true, 0, small.get() },
        { "large blanks alone without a paragraph face", u"  \u200B", { { 0, 3 } }, true, false, 0, large.get() },
        { "a large mark alone", u"\u200B", { { 0, 1 } }, true, true, 0, large.get() },
        { "an object and large blanks", u"\uFFFC  \u200B", { { 1, 3 } }, true, true, 5, large.get() },
        { "large inked text", u"ab cd\u200B", { { 3, 2 } }, true, true, 0, large.get() },
        { "large blanks outside documents", u"ab   cd\u200B", { { 2, 3 } }, false, false, 0, large.get() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<MutableAttributedString> text = Text(c.text, Style([&](ParagraphStyleSettings& s) {
            s.lineGapAbove = c.document;
            if (c.paragraphFace)
                s.blankLineFont = small;
        }),
            10);
        for (auto [from, length] : c.largeRanges)
            text->SetAttribute(from, length, kFontAttributeName, large);
        if (c.objectAscent > 0) {
            const uint32_t at = static_cast<uint32_t>(c.text.find(u'\uFFFC'));
            text->SetAttribute(at, 1, kRunDelegateAttributeName, RunDelegate::CreateWithSize(c.objectAscent, 0, 10));
        }
        Ref<TextFrame> frame = Frame(*text, Rect(0, 0, 400, 200));
        ASSERT_EQ(frame->lines().size(), 1u);
        const Font& f = *c.measured;
        EXPECT_NEAR(frame->usedHeight(), natural(f), 1e-6);
        const double above = c.document ? f.ascent() + f.leading() : f.ascent();
        EXPECT_NEAR(frame->lineOrigins()[0].y, 200 - above, 1e-6);
    }
}

TEST(TextLayout, FirstBaselineAndLineSpacingFollowTheFontMetrics)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    const double ascent = font->ascent(), descent = -font->descent(), leading = font->leading();
    const double natural = ascent + descent + leading;
    struct Case {
        const char* what;
        std::function<void(ParagraphStyleSettings&)> set;
        double height; // the expected baseline-to-baseline distance
        double above = -1; // top to first baseline; below 0: the height less descent and leading
    } cases[] = {
        { "natural", [](ParagraphStyleSettings&) {}, natural },
        { "multiple 2", [](ParagraphStyleSettings& s) { s.lineHeightMultiple = 2; }, 2 * natural },
        { "multiple 2 adding below",
            [](ParagraphStyleSettings& s) {
                s.lineHeightMultiple = 2;
                s.multipleAddsBelow = true;
            },
            2 * natural, ascent + leading },
        { "adding below without a multiple", [](ParagraphStyleSettings& s) { s.multipleAddsBelow = true; }, natural },
        // A single line of document text has the face's line gap over it too.
        { "multiple 1 adding below",
            [](ParagraphStyleSettings& s) {
                s.lineHeightMultiple = 1;
                s.multipleAddsBelow = true;
            },
            natural, ascent + leading },
        // Document text has the gap over it at single spacing or more and
        // over a minimum's extra; under it below single and in a fixed line.
        { "gap above without a multiple", [](ParagraphStyleSettings& s) { s.lineGapAbove = true; }, natural,
            ascent + leading },
        { "gap above over a minimum",
            [](ParagraphStyleSettings& s) {
                s.lineGapAbove = true;
                s.minimumLineHeight = 30;
            },
            30, 30 - descent },
        { "gap above with a multiple 1.5",
            [](ParagraphStyleSettings& s) {
                s.lineGapAbove = true;
                s.lineHeightMultiple = 1.5;
            },
            1.5 * natural, 1.5 * natural - descent },
        { "gap above with a multiple 0.8 stays under",
            [](ParagraphStyleSettings& s) {
                s.lineGapAbove = true;
                s.lineHeightMultiple = 0.8;
            },
            0.8 * natural },
        { "gap above in a fixed line stays under",
            [](ParagraphStyleSettings& s) {
                s.lineGapAbove = true;
                s.minimumLineHeight = s.maximumLineHeight = 20;
            },
            20 },
        { "multiple 0.8 adding below keeps the gap under",
            [](ParagraphStyleSettings& s) {
                s.lineHeightMultiple = 0.8;
                s.multipleAddsBelow = true;
            },
            0.8 * natural },
        { "minimum over a multiple adding below",
            [natural](ParagraphStyleSettings& s) {
                s.lineHeightMultiple = 1.5;
                s.minimumLineHeight = 3 * natural;
                s.multipleAddsBelow = true;
            },
            3 * natural, 2.5 * natural - descent },
        // Twentieths of a point: the natural height rounded, the product
        // cut down (12 pt Liberation Serif: 13.8 stays, 1.5 times it is
        // 20.7; 1.3 times it, 17.94, becomes 17.9).
        { "multiple 1.5 in twentieths",
            [](ParagraphStyleSettings& s) {
                s.lineHeightMultiple = 1.5;
                s.lineHeightStep = 0.05;
            },
            std::floor(std::round(natural * 20) * 1.5 + 1e-6) / 20 },
        { "multiple 1.3 in twentieths",
            [](ParagraphStyleSettings& s) {
                s.lineHeightMultiple = 1.3;
                s.lineHeightStep = 0.05;
            },
            std::floor(std::round(natural * 20) * 1.3 + 1e-6) / 20 },
        { "a step without a multiple is none", [](ParagraphStyleSettings& s) { s.lineHeightStep = 0.05; }, natural },
        { "multiple 0 is none", [](ParagraphStyleSettings& s) { s.lineHeightMultiple = 0; }, natural },
        { "multiple NaN is none", [](ParagraphStyleSettings& s) { s.lineHeightMultiple = NAN; }, natural },
        { "minimum 30", [](ParagraphStyleSettings& s) { s.minimumLineHeight = 30; }, 30 },
        { "maximum 10", [](ParagraphStyleSettings& s) { s.maximumLineHeight = 10; }, 10 },
        { "multiple then maximum",
            [](ParagraphStyleSettings& s) {
                s.lineHeightMultiple = 3;
                s.maximumLineHeight = 20;
            },
            20 },
        { "maximum below minimum wins",
            [](ParagraphStyleSettings& s) {
                s.minimumLineHeight = 30;
                s.maximumLineHeight = 12;
            },
            12 },
        // A fixed height with an ascent share puts the baseline at that
        // share of the height, whatever the face; without a fixed height or
        // without the share the descent and leading stay at the foot.
        { "fixed 20 with share 0.8",
            [](ParagraphStyleSettings& s) {
                s.minimumLineHeight = s.maximumLineHeight = 20;
                s.fixedHeightAscentShare = 0.8;
            },
            20, 16 },
        { "fixed 10 with share 0.8",
            [](ParagraphStyleSettings& s) {
                s.minimumLineHeight = s.maximumLineHeight = 10;
                s.fixedHeightAscentShare = 0.8;
            },
            10, 8 },
        { "fixed over a multiple adding below",
            [](ParagraphStyleSettings& s) {
                s.lineHeightMultiple = 1;
                s.multipleAddsBelow = true;
                s.minimumLineHeight = s.maximumLineHeight = 20;
                s.fixedHeightAscentShare = 0.8;
            },
            20, 16 },
        { "fixed 20 without a share", [](ParagraphStyleSettings& s) { s.minimumLineHeight = s.maximumLineHeight = 20; },
            20 },
        { "minimum 30 with a share is not fixed",
            [](ParagraphStyleSettings& s) {
                s.minimumLineHeight = 30;
                s.fixedHeightAscentShare = 0.8;
            },
            30 },
        // Lines of an em multiple: 1.2 times the size, the difference from
        // the face's own height shared over and under the text; a multiple
        // below 1 takes its cut from over the text.
        { "1.2 em", [](ParagraphStyleSettings& s) { s.emLineHeight = 1.2; }, 14.4,
            14.4 - descent - leading - (14.4 - natural) / 2 },
        { "1.2 em at 0.9",
            [](ParagraphStyleSettings& s) {
                s.emLineHeight = 1.2;
                s.lineHeightMultiple = 0.9;
            },
            0.9 * 14.4, 0.9 * 14.4 - descent - leading - (14.4 - natural) / 2 },
        // With a share over the baseline: five sixths of 1.2 em put the
        // first baseline one size under the top whatever the face; a
        // multiple's cut or extra is taken over the text.
        { "1.2 em, five sixths over",
            [](ParagraphStyleSettings& s) { s.emLineHeight = 1.2, s.emAscentShare = 5.0 / 6; }, 14.4, 12 },
        { "1.2 em at 0.9, five sixths over",
            [](ParagraphStyleSettings& s) {
                s.emLineHeight = 1.2;
                s.emAscentShare = 5.0 / 6;
                s.lineHeightMultiple = 0.9;
            },
            0.9 * 14.4, 0.9 * 14.4 - 2.4 },
        { "1.2 em at 1.5, five sixths over",
            [](ParagraphStyleSettings& s) {
                s.emLineHeight = 1.2;
                s.emAscentShare = 5.0 / 6;
                s.lineHeightMultiple = 1.5;
            },
            1.5 * 14.4, 1.5 * 14.4 - 2.4 },
        { "a share without an em is none", [](ParagraphStyleSettings& s) { s.emAscentShare = 5.0 / 6; }, natural },
        { "a share of NaN is the face's split",
            [](ParagraphStyleSettings& s) {
                s.emLineHeight = 1.2;
                s.emAscentShare = NAN;
            },
            14.4, 14.4 - descent - leading - (14.4 - natural) / 2 },
        { "an em of NaN is none", [](ParagraphStyleSettings& s) { s.emLineHeight = NAN; }, natural },
        { "a negative em is none", [](ParagraphStyleSettings& s) { s.emLineHeight = -1; }, natural },
        { "a share of NaN is none",
            [](ParagraphStyleSettings& s) {
                s.minimumLineHeight = s.maximumLineHeight = 20;
                s.fixedHeightAscentShare = NAN;
            },
            20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TextFrame> frame = Frame(*Text(Repeat(kProse, 2), Style(c.set)), Rect(10, 20, 200, 500));
        ASSERT_GE(frame->lines().size(), 3u);
        const auto& origins = frame->lineOrigins();
        // The first baseline: the top less the line's share above it (a
        // multiple adding below puts its own extra under the text and the
        // face's line gap over it).
        EXPECT_NEAR(origins[0].y, 500 - (c.above >= 0 ? c.above : c.height - descent - leading), 1e-9);
        for (size_t i = 1; i < origins.size(); ++i)
            EXPECT_NEAR(origins[i - 1].y - origins[i].y, c.height, 1e-9);
        const TypographicBounds& b = frame->lines()[0]->typographicBounds();
        EXPECT_NEAR(b.ascent, ascent, 1e-12);
        EXPECT_NEAR(b.descent, descent, 1e-12);
        EXPECT_NEAR(b.leading, leading, 1e-12);
    }
}

TEST(TextLayout, DocumentLinesRoundEachMeasureOfTheFaceToTwentieths)
{
    // 12 pt DejaVu Sans (the face a document font nothing matches falls to):
    // ascent 11.139 and descent 2.830 round to 223 and 57 twentieths, 14 pt;
    // their sum, 279.4 twentieths, would round to 13.95 pt and lose a
    // twentieth on every line of such a page. Each is rounded to a sixth of
    // a twentieth first: 14 pt Liberation Sans's ascent, 253.48 twentieths,
    // is 1521 sixths and so 254 (with 59 and 9 under it, 16.1 pt).
    struct Case {
        const char* face;
        double size;
        double multiple;
        double twentieths; // the expected line height
    } cases[] = {
        { "DejaVu Sans", 12, 1, 280 },
        { "DejaVu Sans", 12, 1.5, 420 },
        { "Liberation Serif", 12, 1, 276 },
        { "Liberation Sans", 11, 1, 253 },
        { "Liberation Sans", 14, 1, 322 },
        { "Liberation Sans", 14, 1.5, 483 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.size) + " x" + std::to_string(c.multiple));
        Ref<Font> font = Font::CreateWithUTF8(c.face, c.size);
        ASSERT_EQ(font->familyName(), c.face);
        Ref<ParagraphStyle> style = Style([&](ParagraphStyleSettings& s) {
            s.lineHeightMultiple = c.multiple;
            s.lineHeightStep = 0.05;
        });
        EXPECT_NEAR(style->LineHeight(font->ascent(), -font->descent(), font->leading()), c.twentieths / 20, 1e-9);
        // Laid out, the lines stand that far apart.
        Ref<MutableAttributedString> text = Text(u"one\ntwo", style, c.size, c.face);
        Ref<TextFrame> frame = Frame(*text, Rect(0, 0, 400, 200));
        ASSERT_EQ(frame->lines().size(), 2u);
        EXPECT_NEAR(frame->lineOrigins()[0].y - frame->lineOrigins()[1].y, c.twentieths / 20, 1e-6);
    }
}

TEST(TextLayout, AMultiplesBlankUnderTheLastLineMayHangPastTheFoot)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    const double natural = font->ascent() - font->descent() + font->leading();
    auto lines = [&](double height, bool below, double multiple, bool hang = true) {
        Ref<Framesetter> setter = Framesetter::Create(*Text(Repeat(kProse, 6), Style([&](ParagraphStyleSettings& s) {
            s.lineHeightMultiple = multiple;
            s.multipleAddsBelow = below;
        })));
        setter->setBlankMayHangPastFoot(hang);
        return setter->createFrame({ 0, 0 }, *Rect(0, 0, 200, height), true)->lines().size();
    };
    // Room for three doubled lines and the text of a fourth: the fourth's
    // blank hangs below when the extra goes under the text and the frame
    // allows it, not otherwise.
    const double room = 3 * 2 * natural + natural + 0.5;
    EXPECT_EQ(lines(room, true, 2), 4u);
    EXPECT_EQ(lines(room, true, 2, false), 3u);
    EXPECT_EQ(lines(room, false, 2), 3u);
    // The text itself never hangs: half a natural line short takes three.
    EXPECT_EQ(lines(3 * 2 * natural + natural / 2, true, 2), 3u);
    // Single spacing has no blank to hang.
    EXPECT_EQ(lines(3 * natural + natural / 2, true, 1), 3u);
    // A frame shorter than one line's text holds none.
    EXPECT_EQ(lines(natural / 2, true, 2), 0u);
}

// Lines of 13.8 points under one above a band across the frame whose foot
// is at 114.4: the band below the room starts at 114.4 + 13.8, which less
// 13.8 comes out just above 114.4, and the next change below it was that
// same place, so the frame ended at the band (a page's paragraph under a
// picture's band went to the next page, leaving the page empty).
TEST(TextLayout, LinesGoOnUnderABandWhoseFootRoundsAgainstTheLineHeight)
{
    Ref<GraphicsPath> path = Rect(0, 0, 200, 300);
    path->AddRect({ 0, 114.4, 200, 300 - 13.8 - 114.4 });
    Ref<MutableAttributedString> text = Text(Repeat(kProse, 8),
        Style([](ParagraphStyleSettings& s) { s.minimumLineHeight = s.maximumLineHeight = 13.8; }), 10);
    Ref<TextFrame> frame = Frame(*text, *path);
    ASSERT_GE(frame->lines().size(), 2u);
    ExpectContiguous(*frame);
    // One line above the band, eight under it.
    EXPECT_EQ(frame->lines().size(), 9u);
    EXPECT_LT(frame->lineOrigins().back().y, 114.4 - 13.8 * 7);
}

TEST(TextLayout, HolesGiveFragmentsOnSharedBaselinesInsideTheFill)
{
    auto withHoles = [](std::vector<GraphicsRect> holes) {
        Ref<GraphicsPath> path = Rect(0, 0, 300, 200);
        for (const GraphicsRect& hole : holes)
            path->AddRect(hole);
        return path;
    };
    Ref<GraphicsPath> rotated = Rect(0, 0, 300, 200);
    GraphicsTransform turn { std::cos(0.5), std::sin(0.5), -std::sin(0.5), std::cos(0.5), 0, 0 };
    GraphicsTransform place = GraphicsTransform::Translation(150, 100);
    GraphicsTransform both { turn.a, turn.b, turn.c, turn.d, place.tx, place.ty };
    rotated->AddRect({ -40, -30, 80, 60 }, &both);
    struct Case {
        const char* what;
        Ref<GraphicsPath> path;
        bool evenOdd;
        size_t fragments; // the most lines on one baseline
    } cases[] = {
        { "no hole", Rect(0, 0, 300, 200), true, 1 },
        { "hole at the left", withHoles({ { 0, 80, 100, 40 } }), true, 1 },
        { "hole at the right", withHoles({ { 200, 80, 100, 40 } }), true, 1 },
        { "hole in the middle", withHoles({ { 100, 80, 100, 40 } }), true, 2 },
        { "two holes", withHoles({ { 60, 80, 60, 40 }, { 180, 80, 60, 40 } }), true, 3 },
        { "rotated rectangle", rotated, true, 2 },
        { "hole taller than the frame", withHoles({ { 100, -50, 100, 300 } }), true, 2 },
        { "nested holes under even-odd", withHoles({ { 50, 40, 200, 120 }, { 110, 70, 80, 60 } }), true, 3 },
        { "nested rectangles under non-zero", withHoles({ { 50, 40, 200, 120 }, { 110, 70, 80, 60 } }), false, 1 },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<MutableAttributedString> text = Text(Repeat(kProse, 8), {}, 10);
        Ref<TextFrame> frame = Frame(*text, *c.path, c.evenOdd);
        ASSERT_FALSE(frame->lines().empty());
        ExpectContiguous(*frame);
        std::map<double, size_t> perBaseline;
        for (const GraphicsPoint& origin : frame->lineOrigins())
            ++perBaseline[origin.y];
        size_t most = 0;
        for (auto& [y, count] : perBaseline)
            most = std::max(most, count);
        EXPECT_EQ(most, c.fragments);
        // Cairo says whether each line's box is inside the fill.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(surface);
        cairo_set_fill_rule(cr, c.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        const auto& elements = c.path->GetElements();
        const auto& points = c.path->GetPoints();
        size_t p = 0;
        for (GraphicsPath::Element e : elements) {
            if (e == GraphicsPath::Element::kMove)
                cairo_move_to(cr, points[p].x, points[p].y), ++p;
            else if (e == GraphicsPath::Element::kLine)
                cairo_line_to(cr, points[p].x, points[p].y), ++p;
            else if (e == GraphicsPath::Element::kClose)
                cairo_close_path(cr), ++p;
        }
        for (size_t i = 0; i < frame->lines().size(); ++i) {
            const TextLine& line = *frame->lines()[i];
            const TypographicBounds& b = line.typographicBounds();
            GraphicsRect box = c.path->GetBoundingBox();
            GraphicsPoint o { frame->lineOrigins()[i].x + box.x, frame->lineOrigins()[i].y + box.y };
            double left = o.x, right = o.x + Visible(line);
            for (double y : { o.y + b.ascent - 0.05, o.y, o.y - b.descent - b.leading + 0.05 }) {
                for (double x = left + 0.05; x < right; x += 1)
                    EXPECT_TRUE(cairo_in_fill(cr, x, y)) << "line " << i << " at " << x << ", " << y;
            }
        }
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}

TEST(TextLayout, VisibleRangesOfSuccessiveFramesFollowOnInOrder)
{
    Ref<MutableAttributedString> text = Text(Repeat(kProse, 10));
    Ref<Framesetter> setter = Framesetter::Create(*text);
    Ref<GraphicsPath> path = Rect(0, 0, 150, 100);
    path->AddRect({ 50, 30, 40, 30 });
    uint32_t at = 0;
    for (int page = 0; page < 100 && at < text->Length(); ++page) {
        Ref<TextFrame> frame = setter->createFrame({ at, 0 }, *path, true);
        ExpectContiguous(*frame);
        ASSERT_GT(frame->visibleStringRange().length, 0u);
        at = frame->visibleStringRange().end();
    }
    EXPECT_EQ(at, text->Length());
}

TEST(TextLayout, TabStopsAlignTheTextAfterThem)
{
    const double b = StringDrawing::SizeOnOneLine(*Font::CreateWithUTF8("Liberation Serif", 12), u"bb").width;
    auto tabs = [](std::vector<TextTab> stops, double interval = 36) {
        return Style([=](ParagraphStyleSettings& s) {
            s.tabStops = stops;
            s.defaultTabInterval = interval;
        });
    };
    struct Case {
        const char* what;
        Ref<ParagraphStyle> style;
        double x; // where "bb" starts, in the frame
    } cases[] = {
        { "left", tabs({ { TextAlignment::kLeft, 100 } }), 100 },
        { "centre", tabs({ { TextAlignment::kCenter, 100 } }), 100 - b / 2 },
        { "right", tabs({ { TextAlignment::kRight, 100 } }), 100 - b },
        { "unsorted", tabs({ { TextAlignment::kLeft, 150 }, { TextAlignment::kLeft, 60 } }), 60 },
        { "past the line end", tabs({ { TextAlignment::kLeft, 500 } }), 36 },
        { "default interval", tabs({}, 20), 20 },
        { "default after the last stop", tabs({ { TextAlignment::kLeft, 5 } }, 50), 50 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TextFrame> frame = Frame(*Text(u"a\tbb", c.style), Rect(0, 0, 300, 100));
        ASSERT_EQ(frame->lines().size(), 1u);
        EXPECT_NEAR(frame->lineOrigins()[0].x + frame->lines()[0]->offsetForStringIndex(2), c.x, 1e-2);
    }
    // A fragment right of a hole keeps the frame's stops.
    Ref<GraphicsPath> path = Rect(0, 0, 300, 100);
    path->AddRect({ 0, 0, 80, 100 });
    Ref<TextFrame> frame = Frame(*Text(u"a\tbb", tabs({ { TextAlignment::kLeft, 150 } })), *path);
    ASSERT_EQ(frame->lines().size(), 1u);
    EXPECT_NEAR(frame->lineOrigins()[0].x, 80, 1e-9);
    EXPECT_NEAR(frame->lineOrigins()[0].x + frame->lines()[0]->offsetForStringIndex(2), 150, 1e-2);
}

TEST(TextLayout, DecimalStopsAlignNumbersOnTheirPoint)
{
    const Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    const double point = StringDrawing::SizeOnOneLine(*font, u".").width;
    auto style = [](char16_t decimal, bool alone) {
        return Style([=](ParagraphStyleSettings& s) {
            s.tabStops = { { TextAlignment::kLeft, 100, decimal } };
            s.alignsOnDecimalStop = alone;
        });
    };
    struct Case {
        const char* what;
        std::u16string text;
        Ref<ParagraphStyle> style;
        uint32_t mark; // the unit whose leading edge is measured
        double x; // where it stands in the frame
        double slack; // the shaper centres a point on its stop within its width
    } cases[] = {
        { "after a tab, one digit", u"a\t1.5", style(u'.', false), 3, 100, point },
        { "after a tab, two digits", u"a\t12.25", style(u'.', false), 4, 100, point },
        { "after a tab, no point: ends there", u"a\t100", style(u'.', false), 5, 100, 0.05 },
        { "after a tab, a comma as the point", u"a\t12,5", style(u',', false), 4, 100, point },
        { "alone, one digit", u"1.5", style(u'.', true), 1, 100, 0.05 },
        { "alone, two digits", u"12.25", style(u'.', true), 2, 100, 0.05 },
        { "alone, no point: ends there", u"100", style(u'.', true), 3, 100, 0.05 },
        { "alone without the rule stays at the edge", u"12.25", style(u'.', false), 0, 0, 1e-6 },
        { "alone on a left stop stays at the edge", u"12.25", style(0, true), 0, 0, 1e-6 },
        { "half a pair as the point is none", u"12" + std::u16string(1, 0xD800) + u"25", style(0xD800, true), 0, 0,
            1e-6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TextFrame> frame = Frame(*Text(c.text, c.style), Rect(0, 0, 300, 100));
        ASSERT_EQ(frame->lines().size(), 1u);
        EXPECT_NEAR(frame->lineOrigins()[0].x + frame->lines()[0]->offsetForStringIndex(c.mark), c.x, c.slack);
    }
    // A number in a fragment right of a hole keeps the frame's stop; one
    // wider than its stop's room starts at the edge.
    Ref<GraphicsPath> path = Rect(0, 0, 300, 100);
    path->AddRect({ 0, 0, 40, 100 });
    Ref<TextFrame> shifted = Frame(*Text(u"12.25", style(u'.', true)), *path);
    ASSERT_EQ(shifted->lines().size(), 1u);
    EXPECT_NEAR(shifted->lineOrigins()[0].x + shifted->lines()[0]->offsetForStringIndex(2), 100, 0.05);
    Ref<TextFrame> wide = Frame(*Text(u"123456789012345678901234.5", style(u'.', true)), Rect(0, 0, 300, 100));
    ASSERT_EQ(wide->lines().size(), 1u);
    EXPECT_NEAR(wide->lineOrigins()[0].x, 0, 1e-6);
    // One with too little room right of its stop ends at the room's end,
    // whole on its line.
    const double number = StringDrawing::SizeOnOneLine(*font, u"103.0").width;
    Ref<TextFrame> narrow = Frame(*Text(u"103.0", style(u'.', true)), Rect(0, 0, 104, 100));
    ASSERT_EQ(narrow->lines().size(), 1u);
    EXPECT_NEAR(narrow->lineOrigins()[0].x, 104 - number, 0.05);
}

TEST(TextLayout, ATabEndingALineHangsPastTheIndentedRoom)
{
    // The words fit the room the indents leave; the tab after them reaches
    // the next stop past the room's end. The tab hangs as a blank does:
    // the line keeps its words, and nothing is left over.
    const std::u16string words = u"information qui leur paraissent aux autres.";
    const double wide = StringDrawing::SizeOnOneLine(*Font::CreateWithUTF8("Liberation Serif", 12), words).width;
    struct Case {
        const char* what;
        std::function<void(ParagraphStyleSettings&)> set;
        double frameWidth;
    } cases[] = {
        { "no indent", [](ParagraphStyleSettings&) {}, wide + 2 },
        { "head indent", [](ParagraphStyleSettings& s) { s.headIndent = s.firstLineHeadIndent = 35; }, wide + 37 },
        { "tail indent", [](ParagraphStyleSettings& s) { s.tailIndent = -20; }, wide + 22 },
        { "both indents",
            [](ParagraphStyleSettings& s) {
                s.headIndent = s.firstLineHeadIndent = 10;
                s.tailIndent = -10;
            },
            wide + 22 },
        { "justified with a head indent",
            [](ParagraphStyleSettings& s) {
                s.headIndent = s.firstLineHeadIndent = 35;
                s.alignment = TextAlignment::kJustified;
            },
            wide + 37 },
    };
    for (const Case& c : cases) {
        for (bool document : { false, true }) {
            for (std::u16string_view end : { u"", u"\n", u"\u200B" }) {
                SCOPED_TRACE(std::string(c.what) + (document ? ", document text" : "")
                    + (end.empty()         ? ""
                            : end == u"\n" ? ", line end"
                                           : ", mark"));
                Ref<MutableAttributedString> text
                    = Text(words + u"\t" + std::u16string(end), Style([&](ParagraphStyleSettings& s) {
                          s.defaultTabInterval = 36;
                          s.multipleAddsBelow = document;
                          c.set(s);
                      }));
                Ref<TextFrame> frame = Frame(*text, Rect(0, 0, c.frameWidth, 500));
                ASSERT_EQ(frame->lines().size(), 1u);
                EXPECT_EQ(frame->visibleStringRange().length, text->Length());
            }
        }
    }
}

TEST(TextLayout, AJustifiedLineEndingAtALineBreakIsStretchedOnlyWhereAsked)
{
    // The line before a line break (U+2028) is stretched to the room like
    // the wrapped lines, unless the style keeps it as set; a line that
    // wraps is stretched either way and the breaks stay where they were.
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    const std::u16string head = u"one two three";
    const std::u16string text = head + u"\u2028four five six seven eight nine ten eleven twelve thirteen fourteen";
    const double room = 200;
    const double natural = StringDrawing::SizeOnOneLine(*font, head).width;
    const struct {
        const char* what;
        TextAlignment alignment;
        bool stretchesBeforeBreaks;
        double beforeBreak; // the visible width of the line before the break
    } cases[] = {
        { "justified, stretched", TextAlignment::kJustified, true, room },
        { "justified, kept as set", TextAlignment::kJustified, false, natural },
        { "left, stretched", TextAlignment::kLeft, true, natural },
        { "left, kept as set", TextAlignment::kLeft, false, natural },
    };
    std::vector<TextRange> breaks;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TextFrame> frame = Frame(*Text(text, Style([&](ParagraphStyleSettings& s) {
            s.alignment = c.alignment;
            s.justifiesLinesBeforeBreaks = c.stretchesBeforeBreaks;
        })),
            Rect(0, 0, room, 500));
        ASSERT_GE(frame->lines().size(), 3u);
        EXPECT_EQ(frame->lines()[0]->stringRange().location, 0u);
        EXPECT_EQ(frame->lines()[0]->stringRange().length, head.size() + 1);
        EXPECT_NEAR(Visible(*frame->lines()[0]), c.beforeBreak, 0.6);
        // The wrapped line after the break.
        if (c.alignment == TextAlignment::kJustified)
            EXPECT_NEAR(Visible(*frame->lines()[1]), room, 0.6);
        else
            EXPECT_LT(Visible(*frame->lines()[1]), room - 1);
        std::vector<TextRange> laid;
        for (const Ref<TextLine>& line : frame->lines())
            laid.push_back(line->stringRange());
        if (breaks.empty())
            breaks = laid;
        ASSERT_EQ(laid.size(), breaks.size());
        for (size_t i = 0; i < laid.size(); ++i) {
            EXPECT_EQ(laid[i].location, breaks[i].location) << i;
            EXPECT_EQ(laid[i].length, breaks[i].length) << i;
        }
    }
}

TEST(TextLayout, ALineTooWideForItsIndentedRoomIsKeptThere)
{
    // A picture wider than the room the indents leave, though not than the
    // frame, stays on the paragraph's first line (it has no wider place
    // further down); beside a hole it moves below it.
    struct Case {
        const char* what;
        std::u16string text;
        double objectWidth; // of the object at U+FFFC, if any
        std::function<void(ParagraphStyleSettings&)> set;
        size_t lines;
    } cases[] = {
        { "a picture under a head indent", u"\uFFFC\u200B", 280,
            [](ParagraphStyleSettings& s) { s.headIndent = s.firstLineHeadIndent = 50; }, 1 },
        { "a picture under a tail indent", u"\uFFFC\u200B", 280, [](ParagraphStyleSettings& s) { s.tailIndent = -50; },
            1 },
        { "a picture under a first-line indent", u"\uFFFC\u200B", 280,
            [](ParagraphStyleSettings& s) { s.firstLineHeadIndent = 50; }, 1 },
        { "a picture and text after it", u"\uFFFC and more\u200B", 280,
            [](ParagraphStyleSettings& s) { s.headIndent = s.firstLineHeadIndent = 50; }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<MutableAttributedString> text = Text(c.text, Style([&](ParagraphStyleSettings& s) {
            s.multipleAddsBelow = true;
            c.set(s);
        }));
        if (c.objectWidth > 0)
            text->SetAttribute(0, 1, kRunDelegateAttributeName, RunDelegate::CreateWithSize(40, 0, c.objectWidth));
        Ref<TextFrame> frame = Frame(*text, Rect(0, 0, 300, 500));
        EXPECT_EQ(frame->lines().size(), c.lines);
        EXPECT_EQ(frame->visibleStringRange().length, text->Length());
    }
    // Beside a hole the band is cut by something else: the picture goes
    // below the hole, where the whole column is free.
    Ref<GraphicsPath> path = Rect(0, 0, 300, 500);
    path->AddRect({ 0, 440, 100, 60 });
    Ref<MutableAttributedString> text
        = Text(u"\uFFFC\u200B", Style([](ParagraphStyleSettings& s) { s.headIndent = s.firstLineHeadIndent = 10; }));
    text->SetAttribute(0, 1, kRunDelegateAttributeName, RunDelegate::CreateWithSize(40, 0, 280));
    Ref<TextFrame> frame = Frame(*text, *path);
    ASSERT_EQ(frame->lines().size(), 1u);
    EXPECT_LE(frame->lineOrigins()[0].y, 440 - 40 + 1e-6);
}

TEST(TextLayout, IndentsAndAlignmentPlaceEachLine)
{
    const double width = 300;
    struct Case {
        const char* what;
        Ref<ParagraphStyle> style;
        std::function<void(const TextFrame&)> check;
    } cases[] = {
        { "head and first-line head indents", Style([](ParagraphStyleSettings& s) {
             s.firstLineHeadIndent = 40;
             s.headIndent = 20;
             s.alignment = TextAlignment::kLeft;
         }),
            [](const TextFrame& f) {
                EXPECT_NEAR(f.lineOrigins()[0].x, 40, 1e-9);
                for (size_t i = 1; i < f.lines().size(); ++i)
                    EXPECT_NEAR(f.lineOrigins()[i].x, 20, 1e-9);
            } },
        { "tail indent from the trailing edge", Style([](ParagraphStyleSettings& s) { s.tailIndent = -60; }),
            [&](const TextFrame& f) {
                for (size_t i = 0; i < f.lines().size(); ++i)
                    EXPECT_LE(f.lineOrigins()[i].x + Visible(*f.lines()[i]), width - 60 + 1e-3);
            } },
        { "tail indent from the leading edge", Style([](ParagraphStyleSettings& s) { s.tailIndent = 150; }),
            [](const TextFrame& f) {
                for (size_t i = 0; i < f.lines().size(); ++i)
                    EXPECT_LE(f.lineOrigins()[i].x + Visible(*f.lines()[i]), 150 + 1e-3);
                EXPECT_GT(f.lines().size(), 6u);
            } },
        { "right", Style([](ParagraphStyleSettings& s) { s.alignment = TextAlignment::kRight; }),
            [&](const TextFrame& f) {
                for (size_t i = 0; i < f.lines().size(); ++i)
                    EXPECT_NEAR(f.lineOrigins()[i].x + Visible(*f.lines()[i]), width, 1e-2);
            } },
        { "centre", Style([](ParagraphStyleSettings& s) { s.alignment = TextAlignment::kCenter; }),
            [&](const TextFrame& f) {
                for (size_t i = 0; i < f.lines().size(); ++i)
                    EXPECT_NEAR(f.lineOrigins()[i].x + Visible(*f.lines()[i]) / 2, width / 2, 1e-2);
            } },
        { "justified, the last line not",
            Style([](ParagraphStyleSettings& s) { s.alignment = TextAlignment::kJustified; }),
            [&](const TextFrame& f) {
                for (size_t i = 0; i + 1 < f.lines().size(); ++i) {
                    EXPECT_NEAR(f.lineOrigins()[i].x, 0, 1e-9);
                    EXPECT_NEAR(Visible(*f.lines()[i]), width, 0.05) << i;
                }
                EXPECT_LT(Visible(*f.lines().back()), width - 20);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TextFrame> frame = Frame(*Text(Repeat(kProse, 2) + u"end", c.style), Rect(0, 0, width, 1000));
        ASSERT_GE(frame->lines().size(), 3u);
        ExpectContiguous(*frame);
        c.check(*frame);
    }
}

TEST(TextLayout, RunDelegateTakesItsRoomOnOneUnit)
{
    Ref<MutableAttributedString> text = Text(u"ab\uFFFCcd");
    text->SetAttribute(2, 1, kRunDelegateAttributeName, RunDelegate::CreateWithSize(50, 0, 100));
    Ref<TextFrame> frame = Frame(*text, Rect(0, 0, 400, 200));
    ASSERT_EQ(frame->lines().size(), 1u);
    const TextLine& line = *frame->lines()[0];
    EXPECT_NEAR(line.typographicBounds().ascent, 50, 1e-9);
    EXPECT_NEAR(frame->lineOrigins()[0].y, 200 - 50, 1e-9);
    EXPECT_NEAR(line.offsetForStringIndex(3) - line.offsetForStringIndex(2), 100, 1e-3);
    size_t delegates = 0;
    for (const Ref<GlyphRun>& run : line.glyphRuns()) {
        if (run->delegate()) {
            ++delegates;
            EXPECT_EQ(run->stringRange(), (TextRange { 2, 1 }));
            EXPECT_NEAR(run->typographicBounds().width, 100, 1e-3);
        }
    }
    EXPECT_EQ(delegates, 1u);
    // A line of document text whose object stands over its text's ascent
    // and line gap: the object's ascent (times the multiple it was sized
    // for) over the baseline; under it the descent of text that inks, none
    // for blanks and a mark, and a multiple's extra on the text's own line.
    Ref<Font> serif = Font::CreateWithUTF8("Liberation Serif", 12);
    const double a = serif->ascent(), d = -serif->descent(), g = serif->leading(), n = a + d + g;
    struct ObjectCase {
        const char* what;
        std::u16string text;
        double objectAscent;
        std::function<void(ParagraphStyleSettings&)> set;
        double above; // top to baseline
        double height; // the line's height
    };
    auto multiple = [](double m, double step = 0) {
        return [m, step](ParagraphStyleSettings& s) {
            s.lineHeightMultiple = m;
            s.multipleAddsBelow = true;
            s.lineHeightStep = step;
        };
    };
    auto gapAbove = [](ParagraphStyleSettings& s) { s.lineGapAbove = true; };
    const ObjectCase objectCases[] = {
        { "single, with text", u"ab\uFFFCcd", 50, multiple(1), 50, 50 + d },
        { "no multiple, with text", u"ab\uFFFCcd", 50, gapAbove, 50, 50 + d },
        { "single, blanks and a mark only", u" \uFFFC\t\u200B", 50, multiple(1), 50, 50 },
        { "double, with text", u"ab\uFFFCcd", 50, multiple(2), 100, 100 + d + n },
        { "double, alone", u"\uFFFC\u200B", 50, multiple(2), 100, 100 + n },
        { "1.15 in twentieths", u"ab\uFFFCcd", 50, multiple(1.15, 0.05), 57.5,
            57.5 + d + std::floor(0.15 * n * 20 + 1e-6) / 20 },
        { "a minimum over it goes above", u"ab\uFFFCcd", 50,
            [](ParagraphStyleSettings& s) {
                s.lineGapAbove = true;
                s.minimumLineHeight = 80;
            },
            80 - d, 80 },
        // An object within the text's ascent and gap leaves the text's line,
        // also when twice it would stand over them.
        { "small object, double", u"ab\uFFFCcd", 1, multiple(2), a + g, 2 * n },
        { "a mark under the gap, double", u"ab\uFFFCcd", 0.9 * (a + g), multiple(2), a + g, 2 * n },
        // The gap belongs to the text's ascent: an object standing in it
        // adds nothing.
        { "an object within the gap", u"ab\uFFFCcd", a + g / 2, gapAbove, a + g, n },
        { "an object within the gap, single", u"ab\uFFFCcd", a + g / 2, multiple(1), a + g, n },
        { "an object within the gap beside blanks", u" \uFFFC\u200B", a + g / 2, multiple(1), a + g, n },
        { "fixed height", u"ab\uFFFCcd", 50,
            [](ParagraphStyleSettings& s) {
                s.lineGapAbove = true;
                s.minimumLineHeight = s.maximumLineHeight = 20;
            },
            20 - d - g, 20 },
        // Text outside documents keeps its descent and gap under the object.
        { "plain text", u"ab\uFFFCcd", 50, [](ParagraphStyleSettings&) {}, 50, 50 + d + g },
    };
    for (const ObjectCase& c : objectCases) {
        SCOPED_TRACE(c.what);
        Ref<MutableAttributedString> spaced = Text(c.text, Style(c.set));
        const uint32_t at = static_cast<uint32_t>(c.text.find(u'\uFFFC'));
        spaced->SetAttribute(at, 1, kRunDelegateAttributeName, RunDelegate::CreateWithSize(c.objectAscent, 0, 100));
        Ref<TextFrame> spacedFrame = Frame(*spaced, Rect(0, 0, 400, 200));
        ASSERT_EQ(spacedFrame->lines().size(), 1u);
        EXPECT_NEAR(spacedFrame->lineOrigins()[0].y, 200 - c.above, 1e-6);
        EXPECT_NEAR(spacedFrame->usedHeight(), c.height, 1e-6);
    }
    // Hostile answers take no room; a U+FFFC without a delegate neither.
    for (double bad : { double(NAN), -5.0, 1e30 }) {
        Ref<MutableAttributedString> hostile = Text(u"ab\uFFFC\uFFFCcd");
        hostile->SetAttribute(2, 1, kRunDelegateAttributeName, RunDelegate::CreateWithSize(bad, bad, bad));
        Ref<TextLine> l = TextLine::Create(*hostile);
        double expected = bad == 1e30 ? 100000 : 0;
        EXPECT_NEAR(l->offsetForStringIndex(3) - l->offsetForStringIndex(2), expected, 1e-3);
        EXPECT_NEAR(l->offsetForStringIndex(4) - l->offsetForStringIndex(3), 0, 1e-9);
    }
}

TEST(TextLayout, RunsSplitAtEveryAttributeAndHandValuesBack)
{
    Ref<MutableAttributedString> text = Text(u"plain gradient shadow end");
    Ref<Number> marker = Number::CreateInteger(7);
    text->SetAttribute(6, 8, JubTextGradientAttributeName, marker);
    text->SetAttribute(15, 6, kForegroundColorAttributeName, TextColor::Create({ 1, 0, 0, 1 }));
    Ref<TextLine> line = TextLine::Create(*text);
    std::vector<TextRange> ranges;
    for (const Ref<GlyphRun>& run : line->glyphRuns()) {
        ranges.push_back(run->stringRange());
        EXPECT_EQ(run->attribute(JubTextGradientAttributeName) == marker.get(), run->stringRange().location == 6);
    }
    EXPECT_EQ(ranges, (std::vector<TextRange> { { 0, 6 }, { 6, 8 }, { 14, 1 }, { 15, 6 }, { 21, 4 } }));
    double sum = 0;
    for (const Ref<GlyphRun>& run : line->glyphRuns())
        sum += run->typographicBounds().width;
    EXPECT_NEAR(sum, line->typographicBounds().width, 1e-6);
}

TEST(TextLayout, SuggestedSizeIsTheHeightOfATallFrame)
{
    for (double width : { 100.0, 250.0 }) {
        Ref<MutableAttributedString> text = Text(Repeat(kProse, 4) + u"\n\nSecond paragraph.");
        Ref<Framesetter> setter = Framesetter::Create(*text);
        TextRange fit;
        GraphicsSize size = setter->suggestFrameSize({}, { width, NAN }, &fit);
        Ref<TextFrame> frame = setter->createFrame({}, *Rect(0, 0, width, 10000));
        EXPECT_NEAR(size.height, frame->usedHeight(), 1e-9);
        EXPECT_EQ(fit.length, text->Length());
        EXPECT_LE(size.width, width);
        // A path shorter than one line holds nothing.
        Ref<TextFrame> low = setter->createFrame({}, *Rect(0, 0, width, 5));
        EXPECT_TRUE(low->lines().empty());
        EXPECT_EQ(low->visibleStringRange().length, 0u);
    }
}

TEST(TextLayout, CaretOffsetsAndIndexesRoundTripAndAgreeWithPango)
{
    const std::u16string text
        = Repeat(u"Offsets of caf\u00e9 \U0001F600 emoji and \u05E9\u05DC\u05D5\u05DD words. ", 4);
    const double width = 180;
    Ref<Font> font = Font::CreateWithUTF8("DejaVu Sans", 11);
    Ref<MutableAttributedString> string = MutableAttributedString::Create(text);
    string->SetAttribute(0, string->Length(), kFontAttributeName, font);
    Ref<TextFrame> frame = Frame(*string, Rect(0, 0, width, 2000));
    // The same text in one Pango layout.
    TextIndexMap map(text);
    PangoLayout* layout = pango_layout_new(PangoSetup::ThreadContext());
    PangoFontDescription* description = PangoSetup::CreateDescription(*font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, map.utf8().data(), static_cast<int>(map.utf8().size()));
    ASSERT_EQ(static_cast<size_t>(pango_layout_get_line_count(layout)), frame->lines().size());
    for (size_t l = 0; l < frame->lines().size(); ++l) {
        const TextLine& line = *frame->lines()[l];
        double lastX = -1;
        bool ltrRun = true;
        for (uint32_t i = line.stringRange().location; i < line.stringRange().end(); ++i) {
            if (map.Snap(i) != i)
                continue;
            PangoRectangle pos;
            pango_layout_index_to_pos(layout, static_cast<int>(map.ByteOf(i)), &pos);
            double ours = frame->lineOrigins()[l].x + line.offsetForStringIndex(i);
            double pango = static_cast<double>(pos.x) / PANGO_SCALE;
            EXPECT_NEAR(ours, pango, 1.0 / 1024) << "index " << i;
            bool hebrew = text[i] >= 0x0590 && text[i] < 0x0600;
            // Within left-to-right text the caret only moves right.
            if (!hebrew && ltrRun && text[i] != u' ') {
                EXPECT_GE(ours, lastX - 1e-9) << "index " << i;
            }
            ltrRun = !hebrew;
            lastX = ours;
            if (!hebrew && text[i] != u' ' && (i == 0 || text[i - 1] < 0x0590 || text[i - 1] >= 0x0600)) {
                uint32_t back = line.stringIndexForPosition(line.offsetForStringIndex(i));
                EXPECT_EQ(back, i) << "index " << i;
            }
        }
        // An index inside a surrogate pair snaps to the pair's start.
        for (uint32_t i = line.stringRange().location; i < line.stringRange().end(); ++i) {
            if (map.Snap(i) != i) {
                EXPECT_EQ(line.offsetForStringIndex(i), line.offsetForStringIndex(i - 1));
            }
        }
    }
    g_object_unref(layout);
}

TEST(TextLayout, IndexMapsHoldOverRandomText)
{
    const std::u16string pieces[] = { u"a", u" ", u"\u0301", u"\u05D0", u"\u0627", u"\r\n", u"\n", u"\u2028",
        u"\U0001F600", std::u16string(1, char16_t(0xD800)), std::u16string(1, char16_t(0xDC00)), u"\uFFFC", u"\t", u"-",
        u"\u00e9" };
    std::mt19937 random(89);
    for (int round = 0; round < 60; ++round) {
        std::u16string text;
        size_t count = 1 + random() % 120;
        for (size_t i = 0; i < count; ++i)
            text += pieces[random() % std::size(pieces)];
        TextIndexMap map(text);
        ASSERT_TRUE(g_utf8_validate(map.utf8().data(), static_cast<gssize>(map.utf8().size()), nullptr));
        for (size_t i = 0; i <= text.size(); ++i) {
            size_t snapped = map.Snap(i);
            EXPECT_LE(snapped, i);
            EXPECT_GE(snapped + 1, i);
            EXPECT_EQ(map.UnitOf(map.ByteOf(i)), snapped);
            if (i) {
                EXPECT_LE(map.ByteOf(i - 1), map.ByteOf(i));
            }
        }
        Ref<MutableAttributedString> string = Text(text, {}, 10, "DejaVu Sans");
        Ref<TextFrame> frame = Frame(*string, Rect(0, 0, 60, 100000));
        ExpectContiguous(*frame);
        EXPECT_EQ(frame->visibleStringRange().length, string->Length());
        for (const Ref<TextLine>& line : frame->lines()) {
            uint32_t start = line->stringRange().location;
            EXPECT_EQ(map.Snap(start), start);
        }
    }
}

TEST(TextLayout, HostileSizesAndTextsEnd)
{
    Ref<MutableAttributedString> prose = Text(Repeat(kProse, 3));
    Ref<Framesetter> setter = Framesetter::Create(*prose);
    // Paths of no size, or of sizes that are no numbers.
    for (GraphicsRect rect : { GraphicsRect { 0, 0, 0, 0 }, GraphicsRect { 0, 0, -100, -100 },
             GraphicsRect { NAN, 0, 100, 100 }, GraphicsRect { 0, 0, INFINITY, 100 } }) {
        Ref<GraphicsPath> path = GraphicsPath::Create();
        path->AddRect(rect);
        Ref<TextFrame> frame = setter->createFrame({}, *path);
        if (rect.width < 0) {
            ExpectContiguous(*frame);
            continue;
        }
        EXPECT_TRUE(frame->lines().empty());
    }
    // Narrower than one glyph: a glyph a line, and it ends.
    Ref<TextFrame> narrow = setter->createFrame({}, *Rect(0, 0, 1, 1e5));
    ExpectContiguous(*narrow);
    EXPECT_EQ(narrow->visibleStringRange().length, prose->Length());
    // Indents wider than the frame leave no room.
    Ref<TextFrame> indented = Frame(*Text(kProse, Style([](ParagraphStyleSettings& s) {
        s.headIndent = 500;
        s.firstLineHeadIndent = 500;
    })),
        *Rect(0, 0, 200, 200));
    EXPECT_TRUE(indented->lines().empty());
    // Ten thousand holes.
    Ref<GraphicsPath> holes = Rect(0, 0, 600, 800);
    for (int i = 0; i < 10000; ++i)
        holes->AddRect({ double(i % 100) * 6 + 1, double(i / 100) * 8 + 1, 2, 2 });
    Ref<TextFrame> sieve = setter->createFrame({}, *holes, true);
    ExpectContiguous(*sieve);
    // A hundred thousand tab stops, in reverse.
    std::vector<TextTab> stops;
    for (int i = 100000; i > 0; --i)
        stops.push_back({ TextAlignment::kLeft, i * 0.5 });
    Ref<TextFrame> tabbed
        = Frame(*Text(Repeat(u"a\tb\t", 50), Style([&](ParagraphStyleSettings& s) { s.tabStops = stops; })),
            *Rect(0, 0, 300, 1000));
    ExpectContiguous(*tabbed);
    // "a" ends before 5.5 pt, so "b" stands on the stop there.
    EXPECT_NEAR(tabbed->lines()[0]->offsetForStringIndex(2), 5.5, 1e-2);
    // Lone surrogates, a long run of combining marks, a long word justified.
    std::u16string marks = u"a" + std::u16string(100000, u'\u0301') + u" b";
    for (const std::u16string& hostile :
        { std::u16string { char16_t(0xD800), u'x', char16_t(0xDC00), char16_t(0xDBFF) }, marks,
            Repeat(u"w", 10000) + u" end" }) {
        Ref<TextFrame> frame
            = Frame(*Text(hostile, Style([](ParagraphStyleSettings& s) { s.alignment = TextAlignment::kJustified; })),
                *Rect(0, 0, 200, 1e5));
        ExpectContiguous(*frame);
        EXPECT_EQ(frame->visibleStringRange().length, hostile.size());
    }
}

TEST(TextLayout, AHugeParagraphCostsOnlyThePageItFills)
{
    // Ten megabytes in one paragraph: a page frame lays out what it shows.
    std::u16string huge;
    huge.reserve(10'000'000 + kProse.size());
    while (huge.size() < 10'000'000)
        huge += kProse;
    Ref<MutableAttributedString> text = Text(huge);
    auto started = std::chrono::steady_clock::now();
    Ref<TextFrame> frame = Framesetter::Create(*text)->createFrame({}, *Rect(0, 0, 432, 648));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ExpectContiguous(*frame);
    EXPECT_GT(frame->lines().size(), 40u);
    EXPECT_LT(seconds, 5.0);
}

TEST(TextLayout, CharacterAttributesReachTheGlyphs)
{
    // Ligatures off keep "fi" two glyphs; a baseline offset raises the line.
    auto glyphs = [](bool ligatures) {
        Ref<MutableAttributedString> text = Text(u"fi", {}, 20, "Carlito");
        if (!ligatures)
            text->SetAttribute(0, 2, kLigatureAttributeName, Number::CreateInteger(0));
        return TextLine::Create(*text)->glyphRuns()[0]->glyphCount();
    };
    EXPECT_EQ(glyphs(true), 1u);
    EXPECT_EQ(glyphs(false), 2u);

    // Kerning off sets "AV" at the glyphs' own advances (Carlito kerns the
    // pair by 89 of 2048 units), alone or where ligatures are off over a
    // different range: one setting must not undo the other.
    {
        const double unkerned = (1185 + 1162) / 2048.0 * 20;
        struct Off {
            uint32_t ligaturesFrom, ligaturesTo, kernFrom, kernTo;
            double width; // of "AV" after "fi"
            size_t glyphs;
        } offs[] = {
            { 0, 0, 0, 0, (1096 + 1162) / 2048.0 * 20, 3 },
            { 0, 0, 2, 4, unkerned, 3 },
            { 0, 4, 2, 4, unkerned, 4 },
            { 0, 2, 0, 4, unkerned, 4 },
            { 0, 4, 0, 2, (1096 + 1162) / 2048.0 * 20, 4 },
        };
        for (const Off& off : offs) {
            Ref<MutableAttributedString> text = Text(u"fiAV", {}, 20, "Carlito");
            if (off.ligaturesTo > off.ligaturesFrom)
                text->SetAttribute(off.ligaturesFrom, off.ligaturesTo - off.ligaturesFrom, kLigatureAttributeName,
                    Number::CreateInteger(0));
            if (off.kernTo > off.kernFrom)
                text->SetAttribute(
                    off.kernFrom, off.kernTo - off.kernFrom, kKernAttributeName, Number::CreateInteger(0));
            Ref<TextLine> line = TextLine::Create(*text);
            Ref<MutableAttributedString> fi = Text(u"fi", {}, 20, "Carlito");
            if (off.ligaturesTo > off.ligaturesFrom && off.ligaturesFrom == 0)
                fi->SetAttribute(0, 2, kLigatureAttributeName, Number::CreateInteger(0));
            const double lead = TextLine::Create(*fi)->typographicBounds().width;
            EXPECT_NEAR(line->typographicBounds().width - lead, off.width, 1e-3)
                << off.ligaturesFrom << "-" << off.ligaturesTo << " " << off.kernFrom << "-" << off.kernTo;
            size_t count = 0;
            for (const auto& run : line->glyphRuns())
                count += run->glyphCount();
            EXPECT_EQ(count, off.glyphs) << off.ligaturesFrom << "-" << off.ligaturesTo;
        }
    }
    Ref<MutableAttributedString> raised = Text(u"ab");
    raised->SetAttribute(1, 1, kBaselineOffsetAttributeName, Number::CreateDouble(5));
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    EXPECT_NEAR(TextLine::Create(*raised)->typographicBounds().ascent, font->ascent() + 5, 1e-9);

    // A run's colour, or the context's fill when the run takes it from there.
    struct Case {
        const char* what;
        std::function<void(MutableAttributedString&)> set;
        GraphicsColor expected;
    } cases[] = {
        { "colour",
            [](MutableAttributedString& t) {
                t.SetAttribute(0, t.Length(), kForegroundColorAttributeName, TextColor::Create({ 1, 0, 0, 1 }));
            },
            { 1, 0, 0, 1 } },
        { "from the context",
            [](MutableAttributedString& t) {
                t.SetAttribute(0, t.Length(), kForegroundColorAttributeName, TextColor::Create({ 1, 0, 0, 1 }));
                t.SetAttribute(0, t.Length(), kForegroundColorFromContextAttributeName, Number::CreateBoolean(true));
            },
            { 0, 0, 1, 1 } },
        { "none is black", [](MutableAttributedString&) {}, { 0, 0, 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<MutableAttributedString> text = Text(u"\u2588\u2588\u2588", {}, 40, "DejaVu Sans");
        c.set(*text);
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(200, 100);
        ASSERT_TRUE(image);
        image->TranslateCTM(0, 100);
        image->ScaleCTM(1, -1);
        image->SetFillColor({ 0, 0, 1, 1 });
        Ref<TextFrame> frame = Frame(*text, Rect(10, 10, 180, 80));
        frame->draw(*image);
        // The middle of the full blocks, in the image's own y-down pixels.
        const TextLine& line = *frame->lines()[0];
        double x = 10 + frame->lineOrigins()[0].x + line.typographicBounds().width / 2;
        double y = 100 - (10 + frame->lineOrigins()[0].y + 10);
        GraphicsPixel pixel = image->GetPixel(static_cast<int>(x), static_cast<int>(y));
        EXPECT_EQ(pixel.alpha, 255);
        EXPECT_EQ(pixel.red, static_cast<uint8_t>(c.expected.red * 255));
        EXPECT_EQ(pixel.green, static_cast<uint8_t>(c.expected.green * 255));
        EXPECT_EQ(pixel.blue, static_cast<uint8_t>(c.expected.blue * 255));
    }
}

// Italic asked of a family with no italic face leans the upright face's
// glyphs, at its own advances; a family's own italic face is drawn as it is.
TEST(TextLayout, AnUprightFaceAskedForItalicIsDrawnLeaning)
{
    struct Case {
        const char* face;
        uint32_t traits;
        bool leans;
    } cases[] = {
        { "DejaVu Sans", 0, false },
        { "DejaVu Sans", FontTraitItalic, true },
        { "DejaVu Sans", FontTraitItalic | FontTraitBold, true },
        { "Liberation Sans", FontTraitItalic, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " traits " + std::to_string(c.traits));
        Ref<Font> font = Font::CreateWithUTF8(c.face, 40, c.traits);
        EXPECT_EQ(font->drawsSlanted(), c.leans);
        Ref<MutableAttributedString> text = MutableAttributedString::Create(u"\u2588");
        text->SetAttribute(0, 1, kFontAttributeName, font);
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(100, 100);
        ASSERT_TRUE(image);
        image->TranslateCTM(0, 100);
        image->ScaleCTM(1, -1);
        Ref<TextFrame> frame = Frame(*text, Rect(20, 10, 70, 80));
        frame->draw(*image);
        // The block's left edge on a row near its top and one near its foot
        // (image rows run down from the top).
        const double baseline = 100 - (10 + frame->lineOrigins()[0].y);
        auto leftEdge = [&](int row) {
            for (int x = 0; x < 100; ++x)
                if (image->GetPixel(x, row).alpha > 128)
                    return x;
            return -1;
        };
        const int high = static_cast<int>(baseline - 25), low = static_cast<int>(baseline - 2);
        ASSERT_GE(leftEdge(high), 0);
        ASSERT_GE(leftEdge(low), 0);
        // 23 rows apart: the synthetic slant (tan 15 degrees) moves the edge
        // about 6 pixels.
        if (c.leans) {
            EXPECT_NEAR(leftEdge(high) - leftEdge(low), 23 * Font::kSyntheticSlant, 1.01);
        } else {
            EXPECT_EQ(leftEdge(high), leftEdge(low));
        }
        // A leaning glyph advances as the upright face's.
        if (c.leans) {
            Ref<MutableAttributedString> upright = MutableAttributedString::Create(u"\u2588");
            upright->SetAttribute(
                0, 1, kFontAttributeName, Font::CreateWithUTF8(c.face, 40, c.traits & ~FontTraitItalic));
            EXPECT_NEAR(TextLine::Create(*text)->typographicBounds().width,
                TextLine::Create(*upright)->typographicBounds().width, 1e-9);
        }
    }
}

// 200,000 tabs on one line pass what an int of Pango units holds: the line's
// runs and their positions are summed wide (the sanitizer build reports an
// overflow otherwise), and every run stands right of the one before.
TEST(TextLayout, TwoHundredThousandTabsMeasureWithoutOverflow)
{
    Ref<TextFrame> frame = Frame(*Text(Repeat(u"\t", 200000) + u"end"), *Rect(0, 0, 500, 1e4));
    ASSERT_FALSE(frame->lines().empty());
    const auto& runs = frame->lines()[0]->glyphRuns();
    ASSERT_FALSE(runs.empty());
    double previous = -1;
    for (const auto& run : runs) {
        EXPECT_GE(run->position(), previous);
        previous = run->position();
    }
}

// Italic asked of a family with no italic face (the project's DejaVu Sans)
// draws its upright glyphs slanted 15 degrees, as laid text and as a
// string; a family with an italic face draws that face unslanted. The
// slant moves no advance.
TEST(TextLayout, ItalicOfAFaceWithoutOneIsDrawnSlanted)
{
    // How far right the ink's left edge stands at its top row against its
    // bottom row, in pixels.
    auto lean = [](const GraphicsContext& image) {
        std::vector<GraphicsPixel> pixels = image.GetPixels();
        const int width = image.GetWidth();
        int top = -1, bottom = -1, topLeft = 0, bottomLeft = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < width; ++x) {
                if (pixels[size_t(y) * width + x].alpha < 128)
                    continue;
                if (top < 0)
                    top = y, topLeft = x;
                if (y != bottom)
                    bottom = y, bottomLeft = x;
                break;
            }
        }
        return std::pair<double, int> { double(topLeft - bottomLeft), bottom - top };
    };
    struct Case {
        const char* face;
        uint32_t traits;
        bool slanted;
    } cases[] = {
        { "DejaVu Sans", 0, false },
        { "DejaVu Sans", FontTraitItalic, true },
        { "DejaVu Sans", FontTraitItalic | FontTraitBold, true },
        { "Liberation Sans", FontTraitItalic, false },
    };
    const double upright = StringDrawing::SizeOnOneLine(*Font::CreateWithUTF8("DejaVu Sans", 40), u"\u2588").width;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.traits));
        Ref<Font> font = Font::CreateWithUTF8(c.face, 40, c.traits);
        EXPECT_EQ(font->drawsSlanted(), c.slanted);
        Ref<MutableAttributedString> text = MutableAttributedString::Create(u"\u2588");
        text->SetAttribute(0, 1, kFontAttributeName, font);
        RefPtr<GraphicsContext> laid = GraphicsContext::CreateImage(120, 100);
        ASSERT_TRUE(laid);
        laid->TranslateCTM(0, 100);
        laid->ScaleCTM(1, -1);
        Ref<TextFrame> frame = Frame(*text, Rect(20, 10, 90, 80));
        frame->draw(*laid);
        RefPtr<GraphicsContext> drawn = GraphicsContext::CreateImage(120, 100);
        ASSERT_TRUE(drawn);
        drawn->SetFillColor({ 0, 0, 0, 1 });
        StringDrawing::DrawAtPoint(*drawn, *font, u"\u2588", { 20, 10 });
        for (const GraphicsContext* image : { laid.get(), drawn.get() }) {
            auto [shift, height] = lean(*image);
            ASSERT_GT(height, 20);
            if (c.slanted)
                EXPECT_NEAR(shift, Font::kSyntheticSlant * height, 2.0);
            else
                EXPECT_NEAR(shift, 0, 1.0);
        }
        if (std::string_view(c.face) == "DejaVu Sans" && !(c.traits & FontTraitBold)) {
            EXPECT_DOUBLE_EQ(StringDrawing::SizeOnOneLine(*font, u"\u2588").width, upright);
        }
    }
}
