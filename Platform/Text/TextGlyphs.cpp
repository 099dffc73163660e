#include "Platform/Text/TextGlyphs.h"

#include <climits>

namespace kelmo {

namespace {

// Glyphs handed over at a time: bounds the text operators' size.
constexpr size_t kMaxGlyphs = 1024;

} // namespace

void TextGlyphs::Add(const cairo_glyph_t& glyph, size_t cluster, std::string_view text)
{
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
    if (utf8.size() <= INT_MAX) {
        cairo_show_text_glyphs(m_cr, utf8.data(), static_cast<int>(utf8.size()), m_glyphs.data(),
            static_cast<int>(m_glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
            static_cast<cairo_text_cluster_flags_t>(0));
    } else {
        cairo_show_glyphs(m_cr, m_glyphs.data(), static_cast<int>(m_glyphs.size()));
    }
    m_glyphs.clear();
    m_clusters.clear();
}

} // namespace kelmo
