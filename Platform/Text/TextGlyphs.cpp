#include "Platform/Text/TextGlyphs.h"

#include "Platform/Text/Font.h"

#include <climits>

namespace kelmo {

namespace {

// Glyphs handed over at a time: bounds the text operators' size.
constexpr size_t kMaxGlyphs = 1024;

bool TargetKeepsText(cairo_t* cr)
{
    const cairo_surface_type_t type = cairo_surface_get_type(cairo_get_group_target(cr));
    return type != CAIRO_SURFACE_TYPE_IMAGE;
}

} // namespace

TextGlyphs::TextGlyphs(cairo_t* cr) : m_cr(cr), m_keepsText(TargetKeepsText(cr))
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Positions are ours, so metrics only round each glyph's box out to
    // whole pixels: pixel targets then see that neighbouring glyph images
    // share a pixel and add their coverage there, where boxes that merely
    // touch would lay one over the other and leave a light seam. A target
    // that keeps text would write the rounded widths into the file.
    cairo_font_options_set_hint_metrics(options, m_keepsText ? CAIRO_HINT_METRICS_OFF : CAIRO_HINT_METRICS_ON);
    // Glyph images take their antialiasing from the font options, not from
    // cr's: an aliased context draws aliased text.
    if (cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE)
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void TextGlyphs::Add(const cairo_glyph_t& glyph, size_t cluster, std::string_view text)
{
    if (!m_keepsText) {
        if (m_glyphs.size() >= kMaxGlyphs)
            Flush();
        m_glyphs.push_back(glyph);
        return;
    }
    if (!m_clusters.empty() && m_clusters.back().at == cluster) {
        m_glyphs.push_back(glyph);
        ++m_clusters.back().glyphs;
        return;
    }
    if (m_glyphs.size() >= kMaxGlyphs)
        Flush();
    m_glyphs.push_back(glyph);
    m_clusters.push_back({ cluster, 1, std::string(text) });
}

void TextGlyphs::Flush()
{
    if (m_glyphs.empty())
        return;
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
    clusters.reserve(m_clusters.size());
    for (const Cluster& cluster : m_clusters) {
        utf8 += cluster.text;
        clusters.push_back({ static_cast<int>(cluster.text.size()), cluster.glyphs });
    }
    if (m_keepsText && utf8.size() <= INT_MAX) {
        cairo_show_text_glyphs(m_cr, utf8.data(), static_cast<int>(utf8.size()), m_glyphs.data(),
            static_cast<int>(m_glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
            static_cast<cairo_text_cluster_flags_t>(0));
    } else {
        cairo_show_glyphs(m_cr, m_glyphs.data(), static_cast<int>(m_glyphs.size()));
    }
    m_glyphs.clear();
    m_clusters.clear();
}

void LeanGlyphs(cairo_matrix_t& fontMatrix)
{
    // Glyph space is y down: a point above the baseline moves right.
    cairo_matrix_t shear { 1, 0, -Font::kSyntheticSlant, 1, 0, 0 };
    cairo_matrix_multiply(&fontMatrix, &shear, &fontMatrix);
}

} // namespace kelmo
