/*
 * Checks that private-use codes of symbol fonts come out as the intended symbols. Each table row
 * is drawn twice in the same font, once by its code and once by the character expected to show the
 * same shape, and the two images are compared pixel for pixel. Further checks rule out empty
 * drawings and the missing glyph, then cover a text font and codes that map to nothing.
 */
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/Text/SymbolEncoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;

namespace {

// Each call draws on a fresh image with the same size, colour and origin, so two results differ
// only through the font and text.
std::vector<GraphicsPixel> Drawn(const Font& font, std::u16string_view text)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(60, 40);
    context->SetFillColor({ 0, 0, 0, 1 });
    StringDrawing::DrawAtPoint(*context, font, text, { 5, 5 });
    return context->GetPixels();
}

// Tests alpha alone, because black ink has zero colour channels just like an untouched pixel.
bool Blank(const std::vector<GraphicsPixel>& pixels)
{
    for (const GraphicsPixel& p : pixels) {
        if (p.alpha)
            return false;
    }
    return true;
}

} // namespace

TEST(TextSymbols, SymbolFontCodesDrawTheSymbolsTheyStandFor)
{
    struct Case {
        const char* font;
        std::u16string code;
        // In the Symbol rows this is the code less 0xF000, as 0xF0B7 gives 0xB7; the other faces
        // name a Unicode shape.
        std::u16string drawnAs;
        const char* what;
    } cases[] = {
        { "Symbol", u"\uF061", u"a", "alpha, at the stand-in's own code" },
        { "Symbol", u"\uF0B7", u"\u00B7", "the list bullet" },
        { "Symbol", u"\uF0AE", u"\u00AE", "an arrow" },
        { "SymbolMT", u"\uF0D6", u"\u00D6", "the radical, by face name" },
        { "Wingdings", u"\uF0A7", u"\u25AA", "the small square bullet" },
        { "Wingdings", u"\uF0D8", u"\u27A2", "the arrowhead bullet" },
        { "Wingdings", u"\uF0FC", u"\u2713", "the check mark" },
        { "Wingdings", u"\uF076", u"\u2756", "the diamond of diamonds" },
        { "Wingdings", u"\uF06E", u"\u25A0", "the black square" },
        // Shapes the stand-in lacks: the nearest it has.
        { "Wingdings", u"\uF077", u"\u2666", "the small diamond bullet" },
        { "Wingdings", u"\uF074", u"\u2666", "the lozenge" },
        { "Wingdings", u"\uF070", u"\u25A1", "the white square" },
        // Webdings keeps its circle at Wingdings' square: each face its map.
        { "Webdings", u"\uF06E", u"\u25CF", "the black circle" },
        { "Webdings", u"\uF067", u"\u25A0", "Webdings' black square" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Font> font = Font::CreateWithUTF8(c.font, 20);
        EXPECT_NE(font->symbolEncoding(), SymbolEncoding::kNone);
        std::vector<GraphicsPixel> code = Drawn(*font, c.code);
        // Two empty drawings would compare equal below.
        EXPECT_FALSE(Blank(code));
        EXPECT_EQ(code, Drawn(*font, c.drawnAs));
        // Pixels don't show the advance, so the width is compared separately.
        EXPECT_EQ(
            StringDrawing::SizeOnOneLine(*font, c.code).width, StringDrawing::SizeOnOneLine(*font, c.drawnAs).width);
        // Different symbols draw differently: the code did not fall on the
        // face's missing glyph.
        EXPECT_NE(code, Drawn(*font, u"\uE000"));
    }
    // A text font's private-use characters are its own.
    Ref<Font> text = Font::CreateWithUTF8("Liberation Sans", 20);
    EXPECT_EQ(text->symbolEncoding(), SymbolEncoding::kNone);
    EXPECT_EQ(Drawn(*text, u"\uF0A7"), Drawn(*text, u"\uE000"));
    EXPECT_EQ(SymbolCodeToUnicode(SymbolEncoding::kWingdings, 0xF000), 0u);
    // 0x110000 is one past the last Unicode code point, 0x10FFFF.
    EXPECT_EQ(SymbolCodeToUnicode(SymbolEncoding::kSymbol, 0x110000), 0u);
    EXPECT_EQ(SymbolCodeToUnicode(SymbolEncoding::kNone, 0xF0B7), 0u);
}
