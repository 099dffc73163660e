/*
 * Finds a text across a list of paragraphs by joining them into one string, running the engine's
 * search over it and mapping the selections back to paragraph indexes; a second function turns
 * such results into text. The mapping relies on the boundaries and the glyph offsets being
 * recorded in the same pass, in paragraph order.
 */
#include "FindOccurrences.h"

#include "Engine/OfficeDocument/OfficeDocumentHelper.h"

#include <algorithm>

namespace kelmo::tool {

std::vector<FoundOccurrence> FindOccurrences(const std::vector<Ref<String>>& paragraphs, const String& text)
{
    // The flattened text and a boundary for each paragraph, as the
    // paragraph-boundary walk makes them; each paragraph's glyph offset
    // counts its text and its mark.
    std::u16string flat;
    OfficeDocumentHelper::TextBoundaries boundaries;
    boundaries.reserve(paragraphs.size());
    // Glyph offsets grow strictly (every paragraph has its mark), so they
    // name the paragraphs.
    std::vector<uint64_t> glyphOffsets;
    glyphOffsets.reserve(paragraphs.size());
    // For the paragraphs "ab", "" and "c" the flat text is "ab  c " and the offsets are 0, 3 and
    // 4; a selection carrying 4 belongs to paragraph 2.
    uint64_t glyphOffset = 0;
    for (uint32_t i = 0; i < paragraphs.size(); ++i) {
        const String& paragraph = *paragraphs[i];
        // Positions in the flat text are 32-bit. Stopping, rather than skipping one long
        // paragraph, keeps positions in glyphOffsets equal to paragraph indexes.
        if (flat.size() + paragraph.Length() + 1 > UINT32_MAX)
            break;
        boundaries.push_back(
            TextBoundary::Create(static_cast<uint32_t>(flat.size()), nullptr, paragraphs[i].get(), glyphOffset));
        glyphOffsets.push_back(glyphOffset);
        flat.append(paragraph.View());
        flat.push_back(u' ');
        glyphOffset += uint64_t(paragraph.Length()) + 1;
    }
    Ref<String> flattened = String::Create(std::move(flat));
    Ref<OfficeSearchCriteria> criteria = OfficeDocumentHelper::CreateSearchCriteria(&text, true);
    OfficeDocumentHelper::TextSelections selections;
    OfficeDocumentHelper::AddTextSelections(criteria.get(), flattened.get(), selections, boundaries);

    std::vector<FoundOccurrence> found;
    found.reserve(selections.size());
    for (const Ref<TextSelection>& selection : selections) {
        if (!selection->m_pParagraph)
            continue;
        // lower_bound gives the first offset not below the wanted one, so equality must be tested
        // before its position serves as the index.
        auto at = std::lower_bound(glyphOffsets.begin(), glyphOffsets.end(), selection->m_ulParagraphGlyphOffset);
        if (at == glyphOffsets.end() || *at != selection->m_ulParagraphGlyphOffset)
            continue;
        found.push_back(
            { static_cast<uint32_t>(at - glyphOffsets.begin()), selection->m_uiStart, selection->m_uiLength });
    }
    return found;
}

std::string FormatOccurrences(const std::vector<FoundOccurrence>& occurrences, bool json)
{
    std::string out;
    if (json) {
        out = "{\"occurrences\": [";
        for (size_t i = 0; i < occurrences.size(); ++i) {
            const FoundOccurrence& o = occurrences[i];
            // The std::string operand makes the + a string concatenation; two character pointers
            // could not be added. The values are numbers, so nothing needs escaping.
            out += (i ? ", " : "") + std::string("{\"paragraph\": ") + std::to_string(o.paragraph)
                + ", \"offset\": " + std::to_string(o.offset) + ", \"length\": " + std::to_string(o.length) + "}";
        }
        out += "]}\n";
        return out;
    }
    for (const FoundOccurrence& o : occurrences)
        out += std::to_string(o.paragraph) + "\t" + std::to_string(o.offset) + "\t" + std::to_string(o.length) + "\n";
    return out;
}

} // namespace kelmo::tool
