#pragma once

// kelmo dump FILE layout for a word-processing document: its pages as the
// page layout makes them, in plain indented text.

#include <cstdint>
#include <string>

namespace kelmo {
class DocumentInfo;
class Document1;
} // namespace kelmo

namespace kelmo::tool {

// Every page, or (page from 1) pages 1 to page laid out and that one
// shown; empty when there is no such page.
// words: each body word's page, x (where its first glyph's caret stands)
// and baseline follow each page.
std::string DumpDocumentLayout(Document1& document, int64_t page, bool words = false);
// The same over a layout state the caller keeps (tests probe it after).
std::string DumpDocumentLayout(DocumentInfo& info, int64_t page, bool words = false);

} // namespace kelmo::tool
