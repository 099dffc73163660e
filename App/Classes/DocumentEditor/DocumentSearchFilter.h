#pragma once

// The document editor's match filters over the engine's search, which finds
// every occurrence of the whole string without regard to case: the case
// option and the search types (contains, begins with, ends with, whole
// word) are applied here, over the document's characters by glyph offset.
// Free of the screen, so `kelmo find` answers what the find bar shows.
//
// Each filter walks forward from a match to the first one that passes both
// the case test and the type test; a match that passes one only is never
// given.

#include "Engine/Document/Editing/DocSearchResults.h"
#include "Engine/DocumentBase/DocumentBase.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmo {

class DocumentSearchFilter {
public:
    // The items of the "Search Type" section, in order.
    enum Type : int32_t { kContains = 0, kBeginsWith = 1, kEndsWith = 2, kWholeWord = 3 };
    struct Options {
        bool caseSensitive = false;
        int32_t type = kContains;
    };

    // The match's glyph offsets [start, end), clamped into the document.
    static void MatchOffsets(DocumentBase& document, const DocSearchResult& match, uint32_t& start, uint32_t& end);
    // The document's text under the match, one unit per glyph.
    static std::u16string originalSearchStringInDoc(DocumentBase& document, const DocSearchResult& match);
    // At the document's start or after a space (U+0020) only.
    static bool beginsWith(DocumentBase& document, const DocSearchResult& match);
    // Before a space (U+0020) only.
    static bool endsWith(DocumentBase& document, const DocSearchResult& match, const std::u16string& text);
    // No ASCII letter or digit before or after; the character after is not
    // tested when the match reaches the glyph before the final mark.
    static bool IsWholeWord(DocumentBase& document, const DocSearchResult& match, const std::u16string& text);
    static bool IsWordCharacter(char16_t c)
    {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    }
    // Whether the match passes the options.
    static bool Passes(
        DocumentBase& document, const DocSearchResult& match, const std::u16string& text, const Options& options);

    // The first match from r on (r included) that passes; none at the end.
    static RefPtr<DocSearchResult> GetValidResult(DocumentBase& document, const DocSearchResults& results,
        DocSearchResult* r, const std::u16string& text, const Options& options);
    // The same, walking backward from r (r included).
    static RefPtr<DocSearchResult> GetValidResultBackward(DocumentBase& document, const DocSearchResults& results,
        DocSearchResult* r, const std::u16string& text, const Options& options);
    // Every match that passes, in document order, none starting before the
    // one before it ends.
    static std::vector<Ref<DocSearchResult>> ValidResults(
        DocumentBase& document, const DocSearchResults& results, const std::u16string& text, const Options& options);

    // The glyph ranges [start, end) of those matches.
    using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
    static Ranges ValidRanges(
        DocumentBase& document, const DocSearchResults& results, const std::u16string& text, const Options& options);
    // Replaces ranges of the unchanged text, in document order and not
    // overlapping, one engine edit each, each moved by what the ones before
    // it changed; a range no longer inside the text is passed over. Gives
    // how many were replaced.
    static uint32_t ReplaceRanges(DocumentBase& document, const Ranges& ranges, std::u16string_view replacement);
};

} // namespace kelmo
