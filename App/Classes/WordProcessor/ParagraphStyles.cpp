// Character style changes over a paragraph's ranges: the blocks inside get
// the change, blocks cut by the ends are split at them, and equal-styled
// neighbours merge afterwards.

#include "App/Classes/WordProcessor/Paragraph.h"

namespace kelmo::wp {

namespace {

// Changes the whole block in place. A block without a style of its own first gets one built from
// the style it shows, since ownStyle() is null until then.
void Update(Block& block, const StyleChange& change)
{
    if (!block.ownStyle())
        block.setStyle(StyleChange::initWithStyleObject(block.style()));
    block.ownStyle()->updateFromStyleChange(change);
    // A text block's width belongs to the old style, so it is reset; other blocks keep theirs.
    if (DynamicCast<TextBlock>(&block))
        block.width = 0;
}

// The piece starts with the source block's style, so a change applied to it afterwards alters only
// what the change covers. It always has an own style, which callers use unchecked.
Ref<TextBlock> PieceOf(const Block& block, std::u16string_view text)
{
    Ref<TextBlock> piece = TextBlock::Create();
    piece->setText(text);
    piece->setStyle(StyleChange::initWithStyleObject(block.style()));
    return piece;
}

} // namespace

// Returns false with nothing changed when an end lies outside this paragraph or the ends are
// reversed; otherwise returns what the final merge reports.
bool Paragraph::updateStyle(const StyleChange& change, const SelectionRange& range)
{
    Block* first = range.ipstart.block;
    Block* last = range.ipend.block;
    int64_t a = indexOfBlock(first);
    int64_t e = indexOfBlock(last);
    if (a < 0 || e < 0 || e < a)
        return false;
    const uint32_t from = range.ipstart.uiBlockIndex;
    const uint32_t to = range.ipend.uiBlockIndex;
    if (a == e) {
        if (from == 0 && to == first->blockLength())
            Update(*first, change);
        else if (auto* text = DynamicCast<TextBlock>(first)) {
            // Units 2 to 5 of "abcdefg" leave "ab" in the old block and insert "cde" and "fg"
            // after it. Both pieces are taken before the truncation, because units looks into the
            // text being cut.
            std::u16string_view units = text->view();
            const size_t start = std::min<size_t>(from, units.size());
            const size_t end = std::clamp<size_t>(to, start, units.size());
            Ref<TextBlock> middle = PieceOf(*text, units.substr(start, end - start));
            middle->ownStyle()->updateFromStyleChange(change);
            RefPtr<TextBlock> tail;
            // A caret (start == end) always gets a tail, even an empty one, so the split adds
            // exactly two blocks; applyStyle counts on that.
            if (end < units.size() || start == end) {
                tail = PieceOf(*text, units.substr(end));
                tail->ownStyle()->mask = change.mask;
            }
            text->mutableText().Truncate(static_cast<uint32_t>(start));
            text->width = 0;
            insertObject(middle, static_cast<uint32_t>(a + 1));
            if (tail)
                insertObject(*tail, static_cast<uint32_t>(a + 2));
        }
    } else {
        for (int64_t j = a; j <= e; ++j) {
            auto* block = DynamicCast<Block>(objectAtIndex(j));
            if (!block)
                continue;
            auto* text = DynamicCast<TextBlock>(block);
            if (j == a) {
                if (text && from > 0) {
                    std::u16string_view units = text->view();
                    const size_t start = std::min<size_t>(from, units.size());
                    Ref<TextBlock> rest = PieceOf(*text, units.substr(start));
                    rest->ownStyle()->updateFromStyleChange(change);
                    text->mutableText().Truncate(static_cast<uint32_t>(start));
                    text->width = 0;
                    insertObject(rest, static_cast<uint32_t>(j + 1));
                    // Steps over the piece just inserted, which already has the change, and moves
                    // e along with the last block, now one place further on.
                    ++j;
                    ++e;
                } else if (text || from == 0)
                    Update(*block, change);
            } else if (j == e) {
                // The last block is cut the other way round: the styled head goes in front and the
                // old block keeps the rest.
                if (text && to >= text->blockLength())
                    Update(*block, change);
                else if (text) {
                    std::u16string_view units = text->view();
                    Ref<TextBlock> head = PieceOf(*text, units.substr(0, to));
                    head->ownStyle()->updateFromStyleChange(change);
                    text->deleteCharactersInRange(0, to);
                    text->width = 0;
                    insertObject(head, static_cast<uint32_t>(j));
                    ++j;
                    // A block that isn't text can't be split, so it changes only when the range
                    // passes over it: from 0 at the start, to 1 at the end.
                    ++e;
                } else if (to == 1)
                    Update(*block, change);
            } else
                Update(*block, change);
        }
    }
    return combineBlocksInRange(range);
}

bool Paragraph::updateStyle(const StyleChange& change)
{
    return updateStyle(change, wholeRange());
}

bool Paragraph::updateStyleFromStartToInsertionPoint(const StyleChange& change, const InsertionPoint& ip)
{
    SelectionRange range = wholeRange();
    range.ipend = ip;
    return updateStyle(change, range);
}

bool Paragraph::updateStyleToEndFromInsertionPoint(const StyleChange& change, const InsertionPoint& ip)
{
    SelectionRange range = wholeRange();
    range.ipstart = ip;
    return updateStyle(change, range);
}

// With a caret inside a text block, the split leaves an empty styled block between the two halves,
// and ip moves into it.
void Paragraph::applyStyle(const StyleChange& change, InsertionPoint& ip)
{
    // Taken before the split and merge, as a character index still holds when the blocks have
    // changed.
    const uint32_t k = charIndexOfInsertionPoint(ip);
    const size_t count = objectCount();
    SelectionRange range(ip, ip);
    const bool merged = updateStyle(change, range);
    recalculateLines();
    if (merged)
        updateInsertionPoint(ip, k);
    // Two more blocks means the empty middle survived merging. An empty block is restyled in
    // place, adds none, and ip stays.
    if (objectCount() == count + 2)
        moveInsertionPointToNextBlock(ip, ip.block);
}

} // namespace kelmo::wp
