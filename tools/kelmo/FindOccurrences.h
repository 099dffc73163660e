#pragma once

// What kelmo find prints: the occurrences of a search text in a document's
// paragraphs, found by the engine's word-processing search (the whole text
// is one literal term, case ignored, occurrences of it not overlapping).
// It works over the paragraph texts in document order, so that it answers
// the same for any source of paragraphs: a document's tree, or lines fed by
// hand.

#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo::tool {

struct FoundOccurrence {
    uint32_t paragraph; // index in document order
    uint32_t offset; // UTF-16 code units from the paragraph's start
    uint32_t length; // UTF-16 code units
};

// The occurrences of text in the paragraphs, in document order. The
// paragraphs are flattened as the search walk does (each paragraph's text
// followed by one space), so an occurrence can run past its paragraph's end
// only when the text holds a space.
std::vector<FoundOccurrence> FindOccurrences(const std::vector<Ref<String>>& paragraphs, const String& text);

// One occurrence a line, "PARAGRAPH<TAB>OFFSET<TAB>LENGTH"; with json, one
// object {"occurrences": [{"paragraph": P, "offset": O, "length": L}, ...]}.
std::string FormatOccurrences(const std::vector<FoundOccurrence>& occurrences, bool json);

} // namespace kelmo::tool
