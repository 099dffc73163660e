/*
 * Tests the engine's search matches against the case and type options by reading single characters
 * at glyph offsets, and edits the ranges that are to be replaced. Nothing is cached between calls:
 * each test turns the match into clamped offsets through MatchOffsets and reads the document
 * again. Passes joins the case test and the type test, and the forward walk, the backward walk and
 * the full list all rest on it. ReplaceRanges expects offsets taken before the first edit, as
 * ValidRanges gives them, because it corrects for its own edits with a running shift.
 */
#include "App/Classes/DocumentEditor/DocumentSearchFilter.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"

#include <algorithm>

namespace kelmo {

namespace {

// Gives 0 when the document has no content; 0 is neither a space nor a word character, so the
// tests then find no neighbour.
char16_t CharacterAt(DocumentBase& document, uint32_t offset)
{
    DocumentContent* content = document.GetDocumentContent();
    return content ? content->GetCharacterAtOffset(offset) : char16_t(0);
}

} // namespace

void DocumentSearchFilter::MatchOffsets(
    DocumentBase& document, const DocSearchResult& match, uint32_t& start, uint32_t& end)
{
    const int64_t length = document.GetGlyphLength();
    DocumentRange* range = match.GetRange();
    int64_t from = range && range->GetStart() ? range->GetStart()->GetGlyphOffset() : 0;
    int64_t to = range && range->GetEnd() ? range->GetEnd()->GetGlyphOffset() : 0;
    // A match kept over an edit may point past the text now there.
    from = std::clamp<int64_t>(from, 0, length);
    // The lower bound is the clamped start, so the end never comes before it and callers may
    // subtract the two. With a length of 10, offsets 12 and 15 both become 10, an empty range.
    to = std::clamp<int64_t>(to, from, length);
    start = uint32_t(from);
    end = uint32_t(to);
}

std::u16string DocumentSearchFilter::originalSearchStringInDoc(DocumentBase& document, const DocSearchResult& match)
{
    uint32_t start = 0, end = 0;
    MatchOffsets(document, match, start, end);
    std::u16string text;
    text.reserve(end - start);
    for (uint32_t i = start; i < end; ++i)
        text.push_back(CharacterAt(document, i));
    return text;
}

bool DocumentSearchFilter::beginsWith(DocumentBase& document, const DocSearchResult& match)
{
    uint32_t start = 0, end = 0;
    MatchOffsets(document, match, start, end);
    // The start is compared with 0 first, which keeps start - 1 from wrapping.
    return start == 0 || CharacterAt(document, start - 1) == u' ';
}

bool DocumentSearchFilter::endsWith(DocumentBase& document, const DocSearchResult& match, const std::u16string&)
{
    uint32_t start = 0, end = 0;
    MatchOffsets(document, match, start, end);
    // In "the cat sat" the match [4, 7) passes, since offset 7 holds a space. A match that ends at
    // the glyph length has no character after it and fails.
    return end < document.GetGlyphLength() && CharacterAt(document, end) == u' ';
}

bool DocumentSearchFilter::IsWholeWord(DocumentBase& document, const DocSearchResult& match, const std::u16string&)
{
    uint32_t start = 0, end = 0;
    MatchOffsets(document, match, start, end);
    if (start > 0 && IsWordCharacter(CharacterAt(document, start - 1)))
        return false;
    // The test for a length above 0 keeps length - 1 from wrapping to the largest unsigned value.
    // With a length of 9, a match ending at 8 skips the character test, while one ending at 7 has
    // offset 7 tested.
    const uint32_t length = document.GetGlyphLength();
    if (length > 0 && end < length - 1 && IsWordCharacter(CharacterAt(document, end)))
        return false;
    return true;
}

bool DocumentSearchFilter::Passes(
    DocumentBase& document, const DocSearchResult& match, const std::u16string& text, const Options& options)
{
    if (options.caseSensitive && originalSearchStringInDoc(document, match) != text)
        return false;
    switch (options.type) {
    case kBeginsWith:
        return beginsWith(document, match);
    case kEndsWith:
        return endsWith(document, match, text);
    case kWholeWord:
        return IsWholeWord(document, match, text);
    // A type outside the enum is treated like kContains.
    default:
        return true;
    }
}

RefPtr<DocSearchResult> DocumentSearchFilter::GetValidResult(DocumentBase& document, const DocSearchResults& results,
    DocSearchResult* r, const std::u16string& text, const Options& options)
{
    // An index means something only in the list that made the result, so a result of another list
    // gives null.
    if (!r || r->m_pSearchResults != &results)
        return nullptr;
    for (uint32_t i = r->m_uiIndex; i < results.GetResultCount(); ++i) {
        DocSearchResult* match = results.GetDocResultAt(i);
        if (match && Passes(document, *match, text, options))
            return RefPtr<DocSearchResult>(match);
    }
    return nullptr;
}

RefPtr<DocSearchResult> DocumentSearchFilter::GetValidResultBackward(DocumentBase& document,
    const DocSearchResults& results, DocSearchResult* r, const std::u16string& text, const Options& options)
{
    if (!r || r->m_pSearchResults != &results)
        return nullptr;
    // Here i is one past the next candidate, and the test runs before the decrement, so the
    // unsigned index never wraps inside the body. From index 2 of 5 results, i starts at 3 and the
    // body sees 2, 1 and 0.
    for (uint32_t i = std::min(r->m_uiIndex + 1, results.GetResultCount()); i-- > 0;) {
        DocSearchResult* match = results.GetDocResultAt(i);
        if (match && Passes(document, *match, text, options))
            return RefPtr<DocSearchResult>(match);
    }
    return nullptr;
}

std::vector<Ref<DocSearchResult>> DocumentSearchFilter::ValidResults(
    DocumentBase& document, const DocSearchResults& results, const std::u16string& text, const Options& options)
{
    std::vector<Ref<DocSearchResult>> valid;
    // Only a kept match moves this on. For matches [0, 2), [1, 3) and [2, 4), the second is
    // dropped and the third is kept, because 2 is not below 2.
    uint32_t lastEnd = 0;
    for (uint32_t i = 0; i < results.GetResultCount(); ++i) {
        DocSearchResult* match = results.GetDocResultAt(i);
        if (!match || !Passes(document, *match, text, options))
            continue;
        uint32_t start = 0, end = 0;
        MatchOffsets(document, *match, start, end);
        // Overlapping matches would be replaced at shifted offsets that no
        // longer hold them.
        if (!valid.empty() && start < lastEnd)
            continue;
        valid.push_back(Ref<DocSearchResult>(*match));
        lastEnd = end;
    }
    return valid;
}

DocumentSearchFilter::Ranges DocumentSearchFilter::ValidRanges(
    DocumentBase& document, const DocSearchResults& results, const std::u16string& text, const Options& options)
{
    Ranges ranges;
    for (const Ref<DocSearchResult>& match : ValidResults(document, results, text, options)) {
        uint32_t start = 0, end = 0;
        MatchOffsets(document, *match, start, end);
        ranges.emplace_back(start, end);
    }
    return ranges;
}

uint32_t DocumentSearchFilter::ReplaceRanges(
    DocumentBase& document, const Ranges& ranges, std::u16string_view replacement)
{
    DocumentContent* content = document.GetDocumentContent();
    if (!content)
        return 0;
    // The sum of the length changes so far. If the edit of [2, 5) shortens the document by 2, a
    // following range [8, 11) is edited at [6, 9).
    int64_t shift = 0;
    uint32_t replaced = 0;
    for (const auto& [start, end] : ranges) {
        const int64_t from = int64_t(start) + shift;
        const int64_t to = int64_t(end) + shift;
        // The end must lie strictly before the current length, so a range that takes in the last
        // glyph is passed over.
        if (from < 0 || to < from || to >= int64_t(document.GetGlyphLength()))
            continue;
        Ref<DocumentRange> range = DocumentRange::Create(content, int32_t(from), int32_t(to));
        const int64_t before = document.GetGlyphLength();
        if (!document.ReplaceContent(*range->GetStart(), *range->GetEnd(), replacement))
            continue;
        // The change is measured on the document, not worked out from the replacement's length, so
        // it holds however many glyphs the edit made. A refused edit adds neither to the shift nor
        // to the count.
        shift += int64_t(document.GetGlyphLength()) - before;
        ++replaced;
    }
    return replaced;
}

} // namespace kelmo
