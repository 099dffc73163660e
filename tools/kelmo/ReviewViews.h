#pragma once

// The review side of the word-processing views: the review objects (tracked
// changes and comments) as the tree view's closing lines and as the
// "tracked_changes" and "comments" of "kelmo text --json", and the
// occurrences "kelmo find" prints, found by the document's own search.

#include "FindOccurrences.h"

#include "Engine/Document/Document1.h"

#include <string>
#include <vector>

namespace kelmo::tool {

// Paragraph index (text order) and glyph offset in it of a glyph offset of
// the main text.
struct TextPlace {
    uint32_t paragraph = 0;
    uint32_t offset = 0;
};
// The places of one content's offsets: its paragraphs listed once, so a
// view placing every comment or occurrence does not walk them for each.
class TextPlaces {
public:
    explicit TextPlaces(BaseChildObject1& content);
    TextPlace At(uint32_t offset) const;

private:
    std::vector<uint32_t> m_starts;
    std::vector<uint32_t> m_ends;
    bool m_ordered = true;
};

// "review" and one numbered line per review object of the whole document,
// in listing order: `N change NUMBER insert|delete AUTHOR DATE P:OFF LEN
// "TEXT"` or `N comment AUTHOR DATE P:OFF LEN "TEXT"` (AUTHOR quoted or -,
// DATE ISO 8601 UTC or -); empty without review objects.
std::string DumpReviewObjects(Document1& document);

// `, "tracked_changes": [{"type", "author", "text"}...], "comments":
// [{"author", "date", "text", "anchor_text"}...]`, to close a JSON object.
std::string ReviewJsonFields(Document1& document);
// Those fields around the changes' and the comments' objects, each list
// already joined.
std::string ReviewJsonFieldsOf(const std::string& changes, const std::string& comments);

// The whole document's review objects in listing order.
std::vector<Ref<ReviewObjectBase>> ListReviewObjects(Document1& document);

// The occurrences of text through DocumentBase::Search.
std::vector<FoundOccurrence> FindInDocument(DocumentBase& document, const String& text);

} // namespace kelmo::tool
