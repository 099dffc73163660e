/*
 * Answers questions about text units by reading the responder's whole text into a string and
 * working on offsets in UTF-16 units. Each public question about a position starts with read,
 * which turns the position into an offset, and then asks boundary, the one place that picks a rule
 * per granularity: the document's ends, line breaks, or an ICU iterator. Results go back to the
 * responder as positions counted from the document's beginning. Nothing is kept between calls but
 * the reference to the responder, which must outlive the tokenizer.
 */
#include "Platform/UI/UITextInputStringTokenizer.h"

#include <unicode/ubrk.h>

#include <algorithm>

namespace kelmo {

namespace {

// "\r" and "\n" count separately, so an offset between the two of a "\r\n" has a break on both
// sides. TextViewIsBreak in the text view tests the same set.
bool TokenizerIsBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0x0B || c == 0x0C || c == 0x85;
}

UBreakIteratorType BreakType(int granularity)
{
    switch (granularity) {
    case kUITextGranularityWord:
        return UBRK_WORD;
    case kUITextGranularitySentence:
        return UBRK_SENTENCE;
    default:
        return UBRK_CHARACTER;
    }
}

// An ICU break iterator over text, closed when it goes.
class Breaks {
public:
    // ICU reads the string in place and does not copy it, so text must outlive this object and
    // stay unchanged meanwhile. A failed open leaves get() null, which callers test.
    Breaks(const std::u16string& text, UBreakIteratorType type)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_iterator = ubrk_open(type, "", reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), &status);
        if (U_FAILURE(status))
            m_iterator = nullptr;
    }
    ~Breaks()
    {
        if (m_iterator)
            ubrk_close(m_iterator);
    }
    Breaks(const Breaks&) = delete;
    Breaks& operator=(const Breaks&) = delete;
    UBreakIterator* get() const { return m_iterator; }

private:
    UBreakIterator* m_iterator = nullptr;
};

} // namespace

// Any other direction counts as backward.
bool UITextInputStringTokenizer::isForward(int direction)
{
    return direction == kUITextStorageDirectionForward || direction == kUITextLayoutDirectionRight
        || direction == kUITextLayoutDirectionDown;
}

// Fails for a null position and for an offset outside the text just read, such as one past the end
// after the text has shrunk. text may already be filled when it fails, but offset is set only on
// success.
bool UITextInputStringTokenizer::read(UITextPosition* position, std::u16string& text, size_t& offset) const
{
    RefPtr<UITextPosition> begin = m_input.beginningOfDocument();
    RefPtr<UITextPosition> end = m_input.endOfDocument();
    if (!position || !begin || !end)
        return false;
    RefPtr<UITextRange> all = m_input.textRangeFromPosition(begin.get(), end.get());
    if (!all)
        return false;
    text = m_input.textInRange(all.get());
    const long at = m_input.offsetFromPosition(begin.get(), position);
    if (at < 0 || size_t(at) > text.size())
        return false;
    offset = size_t(at);
    return true;
}

// Stops next to a break without crossing it. In "ab\ncd", offset 1 gives 0 and 2, offset 4 gives 3
// and 5, and offset 2, just before the break, stays at 2 going forward.
size_t UITextInputStringTokenizer::lineBoundary(const std::u16string& text, size_t offset, bool forward) const
{
    if (forward) {
        size_t at = offset;
        while (at < text.size() && !TokenizerIsBreak(text[at]))
            ++at;
        return at;
    }
    size_t at = std::min(offset, text.size());
    while (at > 0 && !TokenizerIsBreak(text[at - 1]))
        --at;
    return at;
}

size_t UITextInputStringTokenizer::boundary(
    const std::u16string& text, size_t offset, int granularity, bool forward) const
{
    offset = std::min(offset, text.size());
    switch (granularity) {
    case kUITextGranularityDocument:
        return forward ? text.size() : 0;
    case kUITextGranularityLine:
        return lineBoundary(text, offset, forward);
    case kUITextGranularityParagraph:
        // The qualified name bypasses the virtual call, so paragraphs keep to hard breaks even
        // where a subclass overrides lineBoundary with visual lines.
        return UITextInputStringTokenizer::lineBoundary(text, offset, forward);
    default:
        break;
    }
    Breaks breaks(text, BreakType(granularity));
    if (!breaks.get())
        return offset;
    int32_t at = UBRK_DONE;
    if (granularity == kUITextGranularityWord) {
        // Word ends going forward and word starts going back, passing over
        // spaces and punctuation.
        at = int32_t(offset);
        // In "hi, you", going forward from 2 passes 3 and 4, which end the comma and the space,
        // and stops at 7; going back from 4 passes 3 and 2 and stops at 0. Each round moves
        // strictly one way, so the loop ends at a word or at the text's end.
        while (true) {
            if (forward) {
                at = ubrk_following(breaks.get(), at);
                if (at == UBRK_DONE)
                    return text.size();
                if (ubrk_getRuleStatus(breaks.get()) != UBRK_WORD_NONE)
                    return size_t(at);
            } else {
                at = ubrk_preceding(breaks.get(), at);
                if (at == UBRK_DONE)
                    return 0;
                // The segment starting here is a word when its end says so.
                const int32_t next = ubrk_following(breaks.get(), at);
                if (next != UBRK_DONE && ubrk_getRuleStatus(breaks.get()) != UBRK_WORD_NONE)
                    return size_t(at);
            }
        }
    }
    at = forward ? ubrk_following(breaks.get(), int32_t(offset)) : ubrk_preceding(breaks.get(), int32_t(offset));
    if (at == UBRK_DONE)
        return forward ? text.size() : 0;
    return size_t(at);
}

RefPtr<UITextPosition> UITextInputStringTokenizer::positionFromPositionToBoundary(
    UITextPosition* position, int granularity, int direction)
{
    std::u16string text;
    size_t offset = 0;
    if (!read(position, text, offset))
        return nullptr;
    // At the end of the text there is nowhere further to go, and the result is that same end, not
    // null.
    const size_t to = boundary(text, offset, granularity, isForward(direction));
    RefPtr<UITextPosition> begin = m_input.beginningOfDocument();
    return m_input.positionFromPosition(begin.get(), long(to));
}

bool UITextInputStringTokenizer::isPositionAtBoundary(UITextPosition* position, int granularity, int direction)
{
    std::u16string text;
    size_t offset = 0;
    if (!read(position, text, offset))
        return false;
    const bool forward = isForward(direction);
    if (offset == (forward ? text.size() : 0))
        return true;
    // Forward, a unit ends here; backward, one starts here: from one
    // character the other way, the next boundary this way is this offset.
    const size_t step = boundary(text, offset, kUITextGranularityCharacter, !forward);
    // In "hi you", forward by word, offset 2 steps back to 1, whose next word end is 2, so it is a
    // boundary; offset 3 steps back to 2, whose next word end is 6, so it is not. A step equal to
    // offset means no move was possible.
    return step != offset && boundary(text, step, granularity, forward) == offset;
}

bool UITextInputStringTokenizer::isPositionWithinTextUnit(UITextPosition* position, int granularity, int direction)
{
    std::u16string text;
    size_t offset = 0;
    if (!read(position, text, offset))
        return false;
    const bool forward = isForward(direction);
    // Units other than words cover the text without gaps, so having a character on that side is
    // enough.
    if (granularity != kUITextGranularityWord) {
        return forward ? offset < text.size() : offset > 0;
    }
    // Within a word: the character on that side belongs to a word.
    const size_t from = forward ? offset : boundary(text, offset, kUITextGranularityCharacter, false);
    if (from >= text.size() || (!forward && offset == 0))
        return false;
    Breaks breaks(text, UBRK_WORD);
    if (!breaks.get())
        return false;
    const int32_t end = ubrk_following(breaks.get(), int32_t(from));
    return end != UBRK_DONE && ubrk_getRuleStatus(breaks.get()) != UBRK_WORD_NONE;
}

RefPtr<UITextRange> UITextInputStringTokenizer::rangeEnclosingPosition(
    UITextPosition* position, int granularity, int direction)
{
    std::u16string text;
    size_t offset = 0;
    if (!read(position, text, offset) || !isPositionWithinTextUnit(position, granularity, direction))
        return nullptr;
    const bool forward = isForward(direction);
    // The unit's start and end around the character on that side.
    const size_t inside = forward ? offset : boundary(text, offset, kUITextGranularityCharacter, false);
    const size_t after = boundary(text, inside, kUITextGranularityCharacter, true);
    // Searching back from after, not from inside, finds the unit's own start when inside is
    // already that start. In "hi you" at 3 going forward, after is 4 and start is 3; from 3 the
    // search would give 0, the start of "hi".
    const size_t start = boundary(text, after, granularity, false);
    const size_t end = boundary(text, inside, granularity, true);
    RefPtr<UITextPosition> begin = m_input.beginningOfDocument();
    RefPtr<UITextPosition> a = m_input.positionFromPosition(begin.get(), long(start));
    RefPtr<UITextPosition> b = m_input.positionFromPosition(begin.get(), long(std::max(start, end)));
    return a && b ? m_input.textRangeFromPosition(a.get(), b.get()) : nullptr;
}

} // namespace kelmo
