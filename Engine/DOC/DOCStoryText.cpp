/*
 * Walks one story of a document character by character and cuts it into paragraphs, giving each to
 * a callback as its mark is met. The collecting overload runs the same walk with a callback that
 * stores them. Formatting is looked up by file position through two forward cursors, one over
 * character runs and one over paragraph runs, while the field nesting carries over from one
 * paragraph to the next.
 */
#include "Engine/DOC/DOCStoryText.h"

#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/DocParseState.h"

#include <algorithm>

namespace kelmo {

const char* DOCStoryText::StoryName(DOCDocument::Story story)
{
    static const char* const kNames[DOCDocument::kStoryCount]
        = { "main", "footnotes", "headers", "comments", "endnotes", "textboxes", "header-textboxes" };
    return story < DOCDocument::kStoryCount ? kNames[story] : "";
}

DOCStoryText::Story DOCStoryText::ReadStory(DOCDocument& document, DOCDocument::Story story)
{
    Story result;
    Story read
        = ReadStory(document, story, [&](const Paragraph& paragraph) { result.paragraphs.push_back(paragraph); });
    // The walk returns its own list empty, so the stored paragraphs are moved in beside its cp,
    // length and trailing count.
    read.paragraphs = std::move(result.paragraphs);
    return read;
}

DOCStoryText::Story DOCStoryText::ReadStory(
    DOCDocument& document, DOCDocument::Story story, const std::function<void(const Paragraph&)>& each)
{
    Story result { story, document.GetStoryOffset(story), document.GetStorySize(story), {}, 0 };
    // Summed in 64 bits, so a large offset plus length cannot wrap below the start.
    const uint64_t end = std::min<uint64_t>(uint64_t(result.cp) + result.length, document.m_cpFullTextLength);
    Ref<DocParseState> state = DocParseState::init();
    const std::vector<Ref<PX>>& chpxs = state->GetCHPXs(document);
    const std::vector<Ref<PX>>& papxs = state->GetPAPXs(document);
    // The characters come in file order, so each list is followed with a
    // cursor that only moves forward (one search to start it).
    struct Cursor {
        const std::vector<Ref<PX>>& list;
        size_t at;
        PX* Find(uint32_t fc)
        {
            // A run covers m_fcMin up to but not including m_fcMax; a position in a gap gives null
            // and leaves the cursor in place.
            while (at < list.size() && list[at]->m_fcMax <= fc)
                ++at;
            return at < list.size() && list[at]->m_fcMin <= fc ? list[at].get() : nullptr;
        }
    };
    auto start = [&](const std::vector<Ref<PX>>& list) {
        const int64_t at = DocParseState::FindPX(list, document.GetTextPosition(result.cp));
        return Cursor { list, at < 0 ? 0 : static_cast<size_t>(at) };
    };
    Cursor chpxCursor = start(chpxs);
    Cursor papxCursor = start(papxs);
    Paragraph current { 0, result.cp, 0, {} };
    DOCFieldNesting fields;
    uint32_t pending = 0;
    uint32_t count = 0;
    for (uint32_t cp = result.cp; cp < end; ++cp) {
        const char16_t c = document.GetCharacter(cp);
        ++pending;
        // Tested before the fields, so a mark inside field instructions still ends a paragraph.
        if (c == 13 || c == 7 || c == 12) {
            bool rowEnd = false;
            if (c == 7) {
                uint8_t value = 0;
                const PX* papx = papxCursor.Find(document.GetTextPosition(cp));
                rowEnd = (DocHelper::GetPropertyByte(papx, SPRM::sprmPFTtp, &value) && value)
                    || (DocHelper::GetPropertyByte(papx, SPRM::sprmPFInnerTtp, &value) && value);
            }
            if (!rowEnd) {
                current.length += 1;
                current.index = count++;
                each(current);
            }
            // A row end gets here without using up an index, and what was gathered for it is
            // dropped.
            current = Paragraph { 0, cp + 1, 0, {} };
            pending = 0;
            continue;
        }
        if (fields.Take(c))
            continue;
        if (fields.InInstructions())
            continue;
        if (c == 31)
            continue;
        auto* chpx = static_cast<CHPX*>(chpxCursor.Find(document.GetTextPosition(cp)));
        uint32_t symbol = 0;
        // The high word is the character: 0xF0B70003 gives U+F0B7. A zero high word falls through
        // to the cases below.
        if (chpx && DocHelper::GetPropertyDWORD(chpx, SPRM::sprmCSymbol, &symbol) && (symbol >> 16)) {
            current.text.push_back(static_cast<char16_t>(symbol >> 16));
        } else if (chpx && chpx->IsSpecial() && c < 0x20) {
            current.text.push_back(u'\uFFFC');
        } else if (c == 30) {
            current.text.push_back(u'\u2011');
        } else {
            current.text.push_back(c);
        }
        // Only shown characters count: A, 19, PAGE, 20, 3, 21, 13 gives "A3" and length 3, so cp +
        // length may fall short of the next paragraph's cp.
        current.length += 1;
    }
    result.trailing = pending;
    return result;
}

} // namespace kelmo
