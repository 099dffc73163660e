// Caret steps through a paragraph's blocks, positions as character indices,
// and word navigation.

#include "App/Classes/WordProcessor/Paragraph.h"

#include <unicode/uchar.h>

namespace kelmo::wp {

namespace {

// The text that caret and word steps read. A block that is not text reads as one space, so it
// separates words; no block reads as empty.
std::u16string_view TextOfBlock(const Block* block) noexcept
{
    if (auto* text = DynamicCast<TextBlock>(block))
        return text->view();
    return block ? std::u16string_view(u" ") : std::u16string_view();
}

// Reads the block without a null test, so callers check it first.
bool IsZeroWidth(const Block* block) noexcept
{
    return block->width <= 0;
}

} // namespace

// Judges one UTF-16 unit by itself. Half of a surrogate pair is in none of these categories, so a
// character outside the basic plane does not count as part of a word. 0 stands for no character,
// as getCharacterAtInsertionPoint returns it at the paragraph's end.
bool Paragraph::isWordCharacter(char16_t unit) noexcept
{
    if (unit == 0)
        return false;
    // Letters, marks and digits (all numbers), as the foundation's
    // alphanumeric set has them.
    const int32_t mask = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK;
    return (U_GET_GC_MASK(static_cast<UChar32>(unit)) & mask) != 0;
}

// Steps back one character, crossing into an earlier block when the point is at index 0. A false
// result leaves the point as it was.
bool Paragraph::moveBackwards(InsertionPoint& ip, bool*, bool skipZeroWidth) const noexcept
{
    if (ip.uiBlockIndex > 0) {
        --ip.uiBlockIndex;
        return true;
    }
    const int64_t at = indexOfBlock(ip.block);
    if (at < 0)
        return false;
    for (int64_t b = at - 1; b >= 0; --b) {
        auto* block = DynamicCast<Block>(objectAtIndex(b));
        if (!block || (skipZeroWidth && IsZeroWidth(block)))
            continue;
        ip.block = block;
        const uint32_t length = block->blockLength();
        // The end of this block and the start of the next are the same place in the text, so a
        // real step lands before the last character. With blocks "abc" and "de", index 0 of "de"
        // goes to index 2 of "abc", not 3.
        ip.uiBlockIndex = length > 0 ? length - 1 : 0;
        return true;
    }
    return false;
}

bool Paragraph::moveForwards(InsertionPoint& ip, bool*, bool skipZeroWidth) const noexcept
{
    // The sum is made in 64 bits so that the largest index cannot wrap to 0 and pass the test.
    if (ip.block && ip.uiBlockIndex + 1ull <= ip.block->blockLength()) {
        ++ip.uiBlockIndex;
        return true;
    }
    const int64_t at = indexOfBlock(ip.block);
    if (at < 0)
        return false;
    for (int64_t b = at + 1; b < static_cast<int64_t>(objectCount()); ++b) {
        auto* block = DynamicCast<Block>(objectAtIndex(b));
        if (!block || (skipZeroWidth && IsZeroWidth(block)))
            continue;
        ip.block = block;
        // Mirrors moveBackwards: from index 3 of "abc" the step goes to index 1 of "de", past the
        // "d". An empty block, reached only when zero widths are not skipped, gives index 0.
        ip.uiBlockIndex = block->blockLength() > 0 ? 1 : 0;
        return true;
    }
    return false;
}

void Paragraph::moveInsertionPointToStart(InsertionPoint& ip) noexcept
{
    auto* block = DynamicCast<Block>(objectAtIndex(0));
    // Without a first block the point stays wholly unchanged, its paragraph included.
    if (!block)
        return;
    ip.block = block;
    ip.uiBlockIndex = 0;
    ip.paragraph = this;
}

void Paragraph::moveInsertionPointToEnd(InsertionPoint& ip) noexcept
{
    auto* block = DynamicCast<Block>(objectAtIndex(static_cast<int64_t>(objectCount()) - 1));
    if (!block)
        return;
    ip.block = block;
    ip.uiBlockIndex = block->blockLength();
    ip.paragraph = this;
}

void Paragraph::moveInsertionPointToPreviousBlock(InsertionPoint& ip, const Block* block) const noexcept
{
    const int64_t at = indexOfBlock(block);
    if (at == 0) {
        ip.uiBlockIndex = 0;
        return;
    }
    // For a block that is not in this paragraph the at > 0 test leaves the point alone.
    if (auto* before = DynamicCast<Block>(objectAtIndex(at - 1)); at > 0 && before) {
        ip.block = before;
        ip.uiBlockIndex = before->blockLength();
    }
}

void Paragraph::moveInsertionPointToNextBlock(InsertionPoint& ip, const Block* block) const noexcept
{
    const int64_t at = indexOfBlock(block);
    // Without this return, an index of -1 would select block 0 below and move the point to the
    // paragraph's start.
    if (at < 0)
        return;
    if (auto* after = DynamicCast<Block>(objectAtIndex(at + 1))) {
        ip.block = after;
        ip.uiBlockIndex = 0;
    }
}

// Adds the lengths of the blocks before the point's block to its index there. With "abc" and "de",
// index 3 of the first and index 0 of the second both give 3, so compareInsertionPoint finds them
// equal. A block not found here gives the paragraph's whole length. The sum is kept in 64 bits and
// capped, not wrapped.
uint32_t Paragraph::charIndexOfInsertionPoint(const InsertionPoint& ip) const noexcept
{
    uint64_t sum = 0;
    for (const Ref<BaseChildObject>& child : objects()) {
        auto* block = DynamicCast<Block>(child.get());
        if (!block)
            continue;
        if (block == ip.block)
            return static_cast<uint32_t>(std::min<uint64_t>(sum + ip.uiBlockIndex, UINT32_MAX));
        sum += block->blockLength();
    }
    return static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
}

int Paragraph::compareInsertionPoint(const InsertionPoint& a, const InsertionPoint& b) const noexcept
{
    const uint32_t x = charIndexOfInsertionPoint(a), y = charIndexOfInsertionPoint(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

void Paragraph::updateInsertionPoint(InsertionPoint& ip, uint32_t charIndex) noexcept
{
    ip.paragraph = this;
    uint64_t before = 0;
    for (const Ref<BaseChildObject>& child : objects()) {
        auto* block = DynamicCast<Block>(child.get());
        if (!block)
            continue;
        const uint64_t length = block->blockLength();
        // The strict test puts a boundary in the later block: with "abc" and "de", 3 becomes index
        // 0 of "de". A point at the end of "abc" therefore changes block when it goes through its
        // character index and back. Empty blocks fail the test too, and an index at or past the
        // total length goes to the end.
        if (charIndex < before + length) {
            ip.block = block;
            ip.uiBlockIndex = static_cast<uint32_t>(charIndex - before);
            return;
        }
        before += length;
    }
    moveInsertionPointToEnd(ip);
}

char16_t Paragraph::getCharacterAtInsertionPoint(const InsertionPoint& ip) const noexcept
{
    std::u16string_view text = TextOfBlock(ip.block);
    if (ip.uiBlockIndex < text.size() && text[ip.uiBlockIndex] != 0)
        return text[ip.uiBlockIndex];
    // At the end of a block the character after the point lies in a later one. Stepping forward
    // and back on a copy turns index 3 of "abc" into index 0 of "de", where "d" can be read. The
    // caller's point does not move.
    InsertionPoint copy = ip;
    if (!moveForwards(copy, nullptr, true))
        return 0;
    moveBackwards(copy, nullptr, true);
    text = TextOfBlock(copy.block);
    return copy.uiBlockIndex < text.size() ? text[copy.uiBlockIndex] : 0;
}

bool Paragraph::insertionPointIsAtBeginning(const InsertionPoint& ip) const noexcept
{
    if (ip.paragraph != this || ip.uiBlockIndex != 0)
        return false;
    const int64_t at = indexOfBlock(ip.block);
    if (at < 0)
        return false;
    // Index 0 of a later block is still the beginning when the blocks before it have no width,
    // matching what moveBackwards skips.
    for (int64_t b = 0; b < at; ++b) {
        auto* block = DynamicCast<Block>(objectAtIndex(b));
        if (block && !IsZeroWidth(block))
            return false;
    }
    return true;
}

bool Paragraph::insertionPointIsAtEnd(const InsertionPoint& ip) const noexcept
{
    if (ip.paragraph != this || !ip.block || ip.uiBlockIndex != ip.block->blockLength())
        return false;
    const int64_t at = indexOfBlock(ip.block);
    if (at < 0)
        return false;
    // Blocks without width after the point do not count, so the end may be in a block that is not
    // the last.
    for (int64_t b = at + 1; b < static_cast<int64_t>(objectCount()); ++b) {
        auto* block = DynamicCast<Block>(objectAtIndex(b));
        if (block && !IsZeroWidth(block))
            return false;
    }
    return true;
}

// Every loop below takes single steps that either move the point or fail,
// and the paragraph's positions are finite, so each one ends.

bool Paragraph::moveInsertionPointToPreviousWordBoundary(InsertionPoint& ip) const noexcept
{
    // The character before the point is read through a copy, so the point itself has not moved
    // when the branch is chosen.
    InsertionPoint look = ip;
    char16_t before = moveBackwards(look) ? getCharacterAtInsertionPoint(look) : 0;
    bool moved = false;
    if (isWordCharacter(before)) {
        while ((moved = moveBackwards(ip))) {
            if (!isWordCharacter(getCharacterAtInsertionPoint(ip))) {
                // The loop has gone one step too far, onto the character before the word, so one
                // step forward returns to its start. In "ab cd" from 5 it stops at 2 and returns
                // to 3.
                moved = moveForwards(ip);
                break;
            }
        }
    } else {
        while ((moved = moveBackwards(ip))) {
            if (isWordCharacter(getCharacterAtInsertionPoint(ip)))
                break;
        }
    }
    return moved;
}

// Stops where the kind of character after the point changes. In "ab cd" successive calls from 0
// stop at 2, 3 and 5. The paragraph's end reads as a non-word character, so leaving a last word
// returns true, while running out of trailing spaces returns false with the point at the end.
bool Paragraph::moveInsertionPointToNextWordBoundary(InsertionPoint& ip) const noexcept
{
    const bool inWord = isWordCharacter(getCharacterAtInsertionPoint(ip));
    bool moved = false;
    while ((moved = moveForwards(ip))) {
        if (isWordCharacter(getCharacterAtInsertionPoint(ip)) != inWord)
            break;
    }
    return moved;
}

void Paragraph::moveInsertionPointToStartOfPreviousWord(InsertionPoint& ip) const noexcept
{
    const char16_t a = getCharacterAtInsertionPoint(ip);
    moveBackwards(ip);
    const char16_t b = getCharacterAtInsertionPoint(ip);
    // Word characters on both sides mean the point is inside a word, whose start the last loop
    // finds. From the start of a word, this loop first crosses the gap before it: in "ab cd" 3
    // leads to 0.
    if (!(isWordCharacter(a) && isWordCharacter(b))) {
        while (moveBackwards(ip)) {
            if (isWordCharacter(getCharacterAtInsertionPoint(ip)))
                break;
        }
    }
    while (moveBackwards(ip)) {
        if (!isWordCharacter(getCharacterAtInsertionPoint(ip))) {
            moveForwards(ip);
            break;
        }
    }
}

void Paragraph::moveInsertionPointToEndOfNextWord(InsertionPoint& ip) const noexcept
{
    const char16_t a = getCharacterAtInsertionPoint(ip);
    InsertionPoint look = ip;
    moveForwards(look);
    const char16_t b = getCharacterAtInsertionPoint(look);
    if (!(isWordCharacter(a) && isWordCharacter(b))) {
        while (moveForwards(ip)) {
            if (isWordCharacter(getCharacterAtInsertionPoint(ip)))
                break;
        }
    }
    // No step back is needed here: the first position followed by a non-word character is already
    // the word's end. In "ab cd" from 2, the loop above stops at 3 and this one at 5.
    while (moveForwards(ip)) {
        if (!isWordCharacter(getCharacterAtInsertionPoint(ip)))
            break;
    }
}

bool Paragraph::insertionPointIsAtStartOfWord(const InsertionPoint& ip) const noexcept
{
    InsertionPoint copy = ip;
    const char16_t a = getCharacterAtInsertionPoint(copy);
    moveBackwards(copy);
    const char16_t b = getCharacterAtInsertionPoint(copy);
    // A paragraph without text reads 0 on both sides and counts as both the start and the end of a
    // word.
    if (a == 0 && b == 0)
        return true;
    return isWordCharacter(a) && !isWordCharacter(b);
}

bool Paragraph::insertionPointIsAtEndOfWord(const InsertionPoint& ip) const noexcept
{
    InsertionPoint copy = ip;
    const char16_t a = getCharacterAtInsertionPoint(copy);
    moveBackwards(copy);
    const char16_t b = getCharacterAtInsertionPoint(copy);
    if (a == 0 && b == 0)
        return true;
    // The end of the paragraph reads as 0, no word character, so a point after the last letter of
    // the text is at a word's end.
    return !isWordCharacter(a) && isWordCharacter(b);
}

void Paragraph::moveToEndOfPreviousWord(InsertionPoint& ip) const noexcept
{
    // A point of another paragraph is never at this one's beginning: it
    // would step for ever.
    if (ip.paragraph != this || indexOfBlock(ip.block) < 0)
        return;
    // A point already at a word's end stays there. In "ab  cd", with two spaces, 4 leads to 2;
    // with no word end before the point it stops at the beginning.
    while (!insertionPointIsAtEndOfWord(ip) && !insertionPointIsAtBeginning(ip)) {
        if (!moveBackwards(ip))
            break;
    }
}

} // namespace kelmo::wp
