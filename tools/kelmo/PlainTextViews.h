#pragma once

// What kelmo shows of a plain-text document (the app's plain-text model):
// its text one paragraph a line or as JSON, what info tells of it, and the
// tree the dump shows.

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include "Engine/DocumentService/DocumentService.h"

#include "FindOccurrences.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelmo::wp {
class Table;
}

namespace kelmo::tool {

// The plain-text model of the document; null for another kind.
wp::Document* PlainTextDocumentOf(const ServiceDocument& document) noexcept;

// One paragraph a line in UTF-8 (a table's cell paragraphs in place; a line
// end held in a paragraph's text shown as U+2028).
std::string PlainTextLines(wp::Document& document);
// {"encoding", "line_end", "final_line_end", "paragraphs", "tables"}.
std::string PlainTextJson(wp::Document& document);
// info's lines: the encoding, the first line end, the paragraph count.
std::string PlainTextInfo(wp::Document& document);
// dump tree: one node a line, indented by depth.
std::string DumpPlainTextTree(wp::Document& document);
// The table's inferred style in table-style's keys, after "style".
std::string PlainTextTableStyleLine(const wp::Table& table);

// Every occurrence of text, each search going on from the last match
// (forward from the start, else backward from the end), in the order found;
// paragraphs numbered in kelmo text order.
std::vector<FoundOccurrence> FindInPlainText(
    wp::Document& document, std::u16string_view text, bool forward, bool caseSensitive, bool wholeWord);

// Each misspelled word of every paragraph (cells' included) in the current
// locale's language, one a line: "P OFF LEN WORD", then its guesses (at
// most seven), one a line, indented by two spaces.
std::string DumpPlainTextSpelling(wp::Document& document);

// The names the views give.
const char* EncodingName(wp::TextEncoding encoding) noexcept;
const char* LineEndName(wp::LineEnd end) noexcept;

} // namespace kelmo::tool
