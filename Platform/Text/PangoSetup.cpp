/*
 * Builds the Pango objects that text is laid out with: one context per thread, and font
 * descriptions made from this layer's fonts. The first call of ThreadContext on a thread makes a
 * font map and a context from it, and both live until the thread ends. CreateDescription uses none
 * of that state and gives its caller a fresh description to own.
 */
#include "Platform/Text/PangoSetup.h"

#include "Platform/Text/FontConfiguration.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>

namespace kelmo::PangoSetup {

namespace {

struct ThreadState {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;

    ThreadState()
    {
        map = pango_cairo_font_map_new();
        if (PANGO_IS_FC_FONT_MAP(map) && FontConfiguration::Current())
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), FontConfiguration::Current());
        context = pango_font_map_create_context(map);
        pango_cairo_context_set_resolution(context, 72);
        // The context keeps its own copy of the options, so these can be destroyed as soon as they
        // are set.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
    }

    ~ThreadState()
    {
        g_object_unref(context);
        g_object_unref(map);
    }
};

PangoStyle StyleOf(const FontFace& face)
{
    // fontconfig puts italic at 100 and oblique at 110, so the higher value has to be tested
    // first.
    if (face.slant >= FC_SLANT_OBLIQUE)
        return PANGO_STYLE_OBLIQUE;
    return face.slant > 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL;
}

} // namespace

PangoContext* ThreadContext()
{
    thread_local ThreadState t_state;
    return t_state.context;
}

PangoFontDescription* CreateDescription(const Font& font)
{
    const FontFace& face = font.face();
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face.familyName.c_str());
    // fontconfig's weight scale to the OpenType one Pango uses.
    double weight = FcWeightToOpenTypeDouble(face.weight);
    // A weight the conversion cannot place comes back negative and becomes 400; fontconfig's bold,
    // 200, becomes 700.
    pango_font_description_set_weight(
        description, static_cast<PangoWeight>(std::isfinite(weight) && weight > 0 ? std::lround(weight) : 400));
    pango_font_description_set_style(description, StyleOf(face));
    // Pango counts in 1/1024 of a unit, so 12 points become 12288.
    pango_font_description_set_absolute_size(description, font.pointSize() * PANGO_SCALE);
    return description;
}

} // namespace kelmo::PangoSetup
