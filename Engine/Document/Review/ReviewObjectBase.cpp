/*
 * Works out an object's end, range and author initials from the offset, length and author index
 * that each kind answers through its overrides. GetRange builds on GetGlyphOffsetAfterObject, and
 * the initials build on the author, which is looked up in the document on each call.
 */
#include "Engine/Document/Review/ReviewObjectBase.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"

#include <algorithm>

namespace kelmo {

namespace {

bool IsReviewWhiteSpace(char16_t c)
{
    // Tab to carriage return, space, en space and em space part words; a no-break space (0xA0)
    // does not, so it joins its neighbours into one word.
    return (c >= 9 && c <= 13) || c == 32 || c == 0x2002 || c == 0x2003;
}

} // namespace

uint32_t ReviewObjectBase::GetGlyphOffsetAfterObject() const
{
    // Summed in 64 bits: offset 0xFFFFFFF0 plus length 0x20 ends at UINT32_MAX instead of wrapping
    // to 0x10, before its own start.
    uint64_t after = uint64_t(GetGlyphOffset()) + GetGlyphLength();
    return after > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(after);
}

RefPtr<DocumentRange> ReviewObjectBase::GetRange() const
{
    DocumentContent* content = m_pDocument ? m_pDocument->GetDocumentContent() : nullptr;
    if (!content)
        return nullptr;
    // The range takes signed positions, so a value above INT32_MAX is capped rather than turned
    // negative.
    auto clamp = [](uint32_t value) { return static_cast<int32_t>(std::min<uint32_t>(value, INT32_MAX)); };
    return DocumentRange::Create(content, clamp(GetGlyphOffset()), clamp(GetGlyphOffsetAfterObject()));
}

String* ReviewObjectBase::GetAuthor() const
{
    uint32_t index = GetAuthorIndex();
    return m_pDocument && index != kNoAuthor ? m_pDocument->GetAuthor(index) : nullptr;
}

Ref<String> ReviewObjectBase::GetAuthorInitials() const
{
    return InitialsOf(GetAuthor());
}

Ref<String> ReviewObjectBase::InitialsOf(const String* name)
{
    std::u16string initials;
    if (name) {
        std::u16string_view text = name->View();
        // Starts true so that the first word needs no space before it: "one  two Three" gives
        // "otT", the double space adding nothing.
        bool afterSpace = true;
        uint32_t count = 0;
        for (size_t i = 0; i < text.size() && count < 9; ++i) {
            char16_t c = text[i];
            bool space = IsReviewWhiteSpace(c);
            if (!space && afterSpace) {
                initials.push_back(c);
                // A letter outside the first plane stays whole.
                if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
                    initials.push_back(text[++i]);
                // Counts letters, not units, so nine surrogate pairs give 18 units.
                ++count;
            }
            afterSpace = space;
        }
    }
    return String::Create(std::move(initials));
}

} // namespace kelmo
