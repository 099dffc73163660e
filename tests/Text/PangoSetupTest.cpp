/*
 * Checks that text laid out by Pango takes the same width as the project's own measuring, so the
 * two can be mixed without text shifting. A helper builds a layout from the calling thread's
 * context and a description made from a Font, and its result is held against StringDrawing. The
 * context belongs to a thread: repeated calls there give the same one, and another thread gets its
 * own with equal results.
 */
#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/PangoSetup.h"
#include "Platform/Text/StringDrawing.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>
#include <thread>

using namespace kelmo;

namespace {

// The width of `text` on one line of a Pango layout in this thread's
// context, in points.
double PangoWidth(const Font& font, const std::string& text)
{
    PangoLayout* layout = pango_layout_new(PangoSetup::ThreadContext());
    PangoFontDescription* description = PangoSetup::CreateDescription(font);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // The layout keeps its own copy of the description, so both are released here; the context
    // belongs to the thread and is left alone.
    pango_font_description_free(description);
    g_object_unref(layout);
    // Pango reports extents in units of 1/1024 point, so a width of 2048 is 2 points.
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

} // namespace

// A layout in the context measures what the layer measures: the same face,
// unhinted, unrounded, at 72 dpi; Pango keeps positions in 1/1024 pt.
TEST(TextPango, LayoutsInTheContextMeasureAsTheLayerDoes)
{
    struct Case {
        const char* name;
        double size;
        uint32_t traits;
        const char* text;
    } cases[] = {
        { "Liberation Sans", 12, 0, "Hello, world" },
        { "Liberation Sans", 24, 0, "AVATAR Tea Typography WAVE" },
        { "Times New Roman", 11, 1, "The quick brown fox jumps" },
        { "Calibri", 11, 0, "office affluent fjord" },
        { "Cambria", 14, 2, "Naïve café résumé" },
        { "DejaVu Sans", 9, 2, "office ffl 1234567890" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<Font> font = Font::CreateWithUTF8(c.name, c.size, c.traits);
        double ours = StringDrawing::SizeOnOneLine(*font, Unicode::DecodeUTF8Lossy(c.text)).width;
        // Allows one Pango unit for each byte of text: the 12 bytes of "Hello, world" may differ
        // by 12/1024, about 0.012 points.
        EXPECT_NEAR(PangoWidth(*font, c.text), ours, std::string(c.text).size() / 1024.0);
    }
}

TEST(TextPango, EachThreadHasItsOwnContext)
{
    PangoContext* mine = PangoSetup::ThreadContext();
    EXPECT_EQ(PangoSetup::ThreadContext(), mine);
    PangoContext* other = nullptr;
    double otherWidth = 0;
    Ref<Font> font = Font::CreateWithUTF8("Carlito", 11);
    // Joined at once, so both results are complete before this thread reads them.
    std::thread([&] {
        other = PangoSetup::ThreadContext();
        otherWidth = PangoWidth(*font, "Hello, world");
    }).join();
    EXPECT_NE(other, mine);
    EXPECT_EQ(otherWidth, PangoWidth(*font, "Hello, world"));
    EXPECT_EQ(pango_cairo_context_get_resolution(mine), 72);
    EXPECT_FALSE(pango_context_get_round_glyph_positions(mine));
}
