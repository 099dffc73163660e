#pragma once

// kelmo dump FILE layout for a word-processing document: its pages as the
// page layout makes them, in plain indented text.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {
class DocumentInfo;
class Document1;
} // namespace kelmo

namespace kelmo::tool {

// The misspelt words of the laid-out body, in text order: "P OFF LEN WORD
// page K", then its guesses indented. Empty with a warning when there is no
// dictionary.
std::string DumpDocumentSpelling(Document1& document, std::string* warning);
// Every page, or (page from 1) pages 1 to page laid out and that one
// shown; empty when there is no such page.
// words: each body word's page, x (where its first glyph's caret stands)
// and baseline follow each page.
// runs: each line's glyph runs follow it (glyphs, face, size, baseline
// offset, colour, delegate, the program's own attributes).
std::string DumpDocumentLayout(Document1& document, int64_t page, bool words = false, bool runs = false);
// The same over a layout state the caller keeps (tests probe it after).
std::string DumpDocumentLayout(DocumentInfo& info, int64_t page, bool words = false, bool runs = false);
// What the hit tests of page (from 1) find at each point (points from the
// paper's top left): column, paragraph frame, innermost table frame,
// inline picture, and the offset under the point with the word there.
// Empty when there is no such page.
std::string DumpDocumentHitTests(
    DocumentInfo& info, int64_t page, const std::vector<std::pair<double, double>>& points);

} // namespace kelmo::tool
