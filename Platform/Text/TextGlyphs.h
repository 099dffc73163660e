#pragma once

#include <cairo.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

// Glyphs for a target that keeps text (PDF), each cluster handed over with
// the characters it shows. Without them the target maps glyphs back through
// the font's character map, which has no entry for a ligature or a glyph a
// character was shaped into, and copied text comes out as U+FFFD.
class TextGlyphs {
public:
    explicit TextGlyphs(cairo_t* cr) : m_cr(cr) { }
    ~TextGlyphs() { Flush(); }
    TextGlyphs(const TextGlyphs&) = delete;
    TextGlyphs& operator=(const TextGlyphs&) = delete;

    // Glyphs come in visual order; glyphs of one cluster follow each other
    // and share its start `cluster` (any measure of where it starts in the
    // text) and its UTF-8 `text`. Clusters stay in visual order, so a
    // right-to-left run keeps its glyphs where a reader of the PDF expects
    // them.
    void Add(const cairo_glyph_t& glyph, size_t cluster, std::string_view text);
    void Flush();

private:
    struct Cluster {
        size_t at;
        int glyphs;
        std::string text;
    };

    cairo_t* m_cr;
    std::vector<cairo_glyph_t> m_glyphs;
    std::vector<Cluster> m_clusters;
};

} // namespace kelmo
