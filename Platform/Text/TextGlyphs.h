#pragma once

#include <cairo.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

// Glyphs shown as text with the target's own rendering. Pixel targets get
// each glyph's image from Cairo's glyph cache, set on the whole pixel Cairo
// rounds its position to, as Cairo's own text drawing sets them. Targets that keep text (PDF) get each cluster with the
// characters it shows: without them the target maps glyphs back through the
// font's character map, which has no entry for a ligature or a glyph a
// character was shaped into, and copied text comes out as U+FFFD.
class TextGlyphs {
public:
    // Sets cr's font options for the target: unhinted outlines, as
    // strings are measured, antialiased as cr's shapes are.
    explicit TextGlyphs(cairo_t* cr);
    ~TextGlyphs() { Flush(); }
    TextGlyphs(const TextGlyphs&) = delete;
    TextGlyphs& operator=(const TextGlyphs&) = delete;

    // Whether the target keeps the characters: callers without them at
    // hand may skip working them out when it does not.
    bool KeepsText() const { return m_keepsText; }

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
    bool m_keepsText;
    std::vector<cairo_glyph_t> m_glyphs;
    std::vector<Cluster> m_clusters;
};

// Leans the glyphs of a font matrix by the synthetic slant of an upright
// face standing in for an italic one.
void LeanGlyphs(cairo_matrix_t& fontMatrix);

} // namespace kelmo
