// A paragraph's content edits at insertion points and over selections:
// inserting text, pictures and blocks, deleting, splitting off the rest,
// copying parts out, plain texts; and splitting and merging its blocks.

#include "App/Classes/WordProcessor/Paragraph.h"

#include <algorithm>

namespace kelmo::wp {

namespace {

// Edits a paragraph as an indexed list of blocks: an insertion point or a selection names a block
// and a unit within it, indexOfBlock turns that block into a position, and the list is changed
// around it. Inserted blocks and paragraph splits use splitBlock to open a gap inside a text,
// while deleting and copying trim the two end blocks and take those between whole. Positions shift
// with insertions and removals, so indices are adjusted or looked up again afterwards. Text edits
// discard the block's measured width, but nothing here calls recalculateLines. In a selection a
// picture is one unit, covered from 0 to 1.
Ref<StyleChange> StyleValuesOf(const Block& block)
{
    return StyleChange::initWithStyleObject(block.style());
}

// A copy as the clipboard and the split carry it: a plain text block with
// the style's values, or a new picture block over the same picture.
Ref<Block> PlainCopyOf(Block& block, std::u16string_view text)
{
    // A picture ignores the text argument, which is why callers can pass an empty one or TextOf's
    // space for it.
    if (auto* image = DynamicCast<ImageBlock>(&block))
        return ImageBlock::initWithImageBlock(*image, StyleValuesOf(block));
    Ref<TextBlock> copy = TextBlock::Create();
    copy->setText(text);
    copy->setStyle(StyleValuesOf(block));
    return copy;
}

// A block that is not text reads as one space, so that a picture takes up one unit in plain text
// as it does in a selection; null reads as nothing. For a text block the view points into the
// block's own text, so it must be used before that text is changed.
std::u16string_view TextOf(const Block* block) noexcept
{
    if (auto* text = DynamicCast<TextBlock>(block))
        return text->view();
    return block ? std::u16string_view(u" ") : std::u16string_view();
}

// The units of a text block from start to end, clamped to its text.
std::u16string_view Slice(std::u16string_view text, uint64_t start, uint64_t end) noexcept
{
    // Start is clamped first because std::clamp needs its lower bound to be no greater than its
    // upper one. For "abc", 2 to UINT32_MAX gives "c", while 5 to 9 and the reversed 2 to 1 both
    // give an empty view.
    start = std::min<uint64_t>(start, text.size());
    end = std::clamp<uint64_t>(end, start, text.size());
    return text.substr(start, end - start);
}

} // namespace

// ---- Blocks ----

void Paragraph::splitBlock(Block& block, uint32_t index)
{
    // Looked up before the tail exists; the tail goes right behind the block.
    const int64_t at = indexOfBlock(&block);
    Ref<TextBlock> tail = TextBlock::Create();
    tail->setStyle(StyleValuesOf(block));
    if (auto* text = DynamicCast<TextBlock>(&block)) {
        std::u16string_view units = text->view();
        const uint32_t cut = std::min<uint32_t>(index, static_cast<uint32_t>(units.size()));
        // The tail must take its units before Truncate, since units is a view into the text being
        // cut. "hello world" cut at 5 leaves "hello" and gives the tail " world"; an index at or
        // past the end gives an empty tail.
        tail->setText(units.substr(cut));
        text->mutableText().Truncate(cut);
        // Zero means not measured: addLinesFromBlock adds up word widths only for a block whose
        // width is 0 when its walk starts.
        text->width = 0;
    }
    // A block that is not text is left whole and gets an empty text block behind it. For a block
    // that is not in this paragraph the tail goes to position 1, or to 0 if the paragraph is
    // empty.
    insertObject(tail, static_cast<uint32_t>(at < 0 ? std::min<size_t>(1, objectCount()) : at + 1));
}

bool Paragraph::combineBlocks()
{
    if (objectCount() < 2)
        return false;
    return combineBlocksBetweenBlockIndex(0, static_cast<int64_t>(objectCount()) - 1);
}

// Widens the range by one block on each side, because an edit can make its outer blocks match
// their neighbours: a range over blocks 2 to 3 of six tries 1 to 4. A start that is not found
// counts as the first block, an end that is not found as the last.
bool Paragraph::combineBlocksInRange(const SelectionRange& range)
{
    const int64_t count = static_cast<int64_t>(objectCount());
    const int64_t first = std::max<int64_t>(0, indexOfBlock(range.ipstart.block) - 1);
    int64_t endAt = indexOfBlock(range.ipend.block);
    const int64_t last = std::min<int64_t>(count - 1, (endAt < 0 ? count - 1 : endAt) + 1);
    return combineBlocksBetweenBlockIndex(first, last);
}

// Merges each block into the one after it, so the later block survives and the earlier one leaves
// the list. An insertion point that names an earlier block must be moved by the caller. Returns
// true if at least one pair merged.
bool Paragraph::combineBlocksBetweenBlockIndex(int64_t first, int64_t last)
{
    bool merged = false;
    last = std::min<int64_t>(last, static_cast<int64_t>(objectCount()) - 1);
    if (first < 0 || first >= last)
        return false;
    Block* previous = DynamicCast<Block>(objectAtIndex(first));
    for (int64_t i = first + 1; i <= last; ++i) {
        Block* current = DynamicCast<Block>(objectAtIndex(i));
        auto* before = DynamicCast<TextBlock>(previous);
        auto* after = DynamicCast<TextBlock>(current);
        // Only blocks of one class merge, and links only with an equal
        // URL: a link never takes in plain text, nor plain text a link.
        bool sameKind = before && after && typeid(*before) == typeid(*after);
        if (sameKind) {
            auto* linkBefore = DynamicCast<HyperTextBlock>(before);
            auto* linkAfter = DynamicCast<HyperTextBlock>(after);
            if (linkBefore && linkAfter) {
                // Two links that both lack a URL compare as equal here.
                std::u16string_view a = linkBefore->urlString ? linkBefore->urlString->View() : u"";
                std::u16string_view b = linkAfter->urlString ? linkAfter->urlString->View() : u"";
                sameKind = a == b;
            }
        }
        StyleChange* styleBefore = previous ? previous->style() : nullptr;
        StyleChange* styleAfter = current ? current->style() : nullptr;
        if (sameKind && styleBefore && styleAfter && styleBefore->isEqualTo(*styleAfter)) {
            // The earlier text goes in front of the later one, and has to be copied before its
            // block is removed below.
            after->insertString(before->view(), 0);
            if (after->ownStyle() && before->ownStyle())
                after->ownStyle()->mask = before->ownStyle()->mask;
            after->width = 0;
            removeObjectAtIndex(static_cast<size_t>(i - 1));
            // The removal moves current down to i - 1, so both bounds step back with it. With
            // "ab", "cd", "ef" in one style, i = 1 makes "abcd" at position 0, and the next round
            // again looks at position 1, now "ef".
            --i;
            --last;
            merged = true;
        }
        previous = current;
    }
    return merged;
}

// ---- Inserting ----

void Paragraph::insertString(std::u16string_view text, InsertionPoint& ip)
{
    if (!ip.block)
        return;
    // A picture holds no text, so a text block in the picture's style is opened on the side where
    // the point stands. insertBlocks puts a copy of opened into the paragraph, so the point has to
    // be moved to that neighbour rather than set to opened.
    if (auto* image = DynamicCast<ImageBlock>(ip.block.get())) {
        Ref<TextBlock> opened = TextBlock::Create();
        opened->setStyle(StyleValuesOf(*image));
        const bool after = ip.uiBlockIndex > 0;
        insertBlocks({ opened }, ip);
        if (after)
            moveForwards(ip);
        else
            moveBackwards(ip, false);
    }
    auto* block = DynamicCast<TextBlock>(ip.block.get());
    if (!block)
        return;
    // An index at or past the end appends.
    if (ip.uiBlockIndex < block->blockLength())
        block->insertString(text, ip.uiBlockIndex);
    else
        block->appendString(text);
    block->width = 0;
}

Ref<ImageBlock> Paragraph::insertImage(RefPtr<Picture> image, InsertionPoint& ip, uint16_t ratio)
{
    RefPtr<StyleChange> style = ip.block ? RefPtr<StyleChange>(StyleValuesOf(*ip.block)) : nullptr;
    Ref<ImageBlock> made = ImageBlock::initWithImage(std::move(image), std::move(style));
    // Set before insertBlocks, which builds a new block from this one and puts that into the
    // paragraph, not the block returned here.
    made->imageAttributes().m_usXRatio = ratio;
    made->imageAttributes().m_usYRatio = ratio;
    insertBlocks({ made }, ip);
    return made;
}

void Paragraph::insertBlocks(const std::vector<Ref<Block>>& blocks, InsertionPoint& ip)
{
    Block* at = ip.block;
    // A single text in the same style joins the text at the point instead of becoming a block of
    // its own. The point's block is a text block in this case, so insertString does not come back
    // here; in its picture case the class test below fails, so the two calls cannot loop.
    if (blocks.size() == 1 && at) {
        auto* given = DynamicCast<TextBlock>(blocks.front().get());
        StyleChange* mine = at->style();
        StyleChange* theirs = given ? given->style() : nullptr;
        // The point's block's class or a subclass of it: a plain text block
        // into a link does not qualify, a link into plain text does.
        const bool sameClass = given && DynamicCast<TextBlock>(at)
            && (typeid(*at) == typeid(*given) || !DynamicCast<HyperTextBlock>(at));
        if (sameClass && mine && theirs && mine->isEqualTo(*theirs)) {
            insertString(given->view(), ip);
            return;
        }
    }
    int64_t position;
    // Inside or at the end of a block the new ones go between its two halves; at "abc", index 3,
    // the second half is an empty block. At index 0 they go in front of the block, and without a
    // block at the start of the paragraph.
    if (at && ip.uiBlockIndex > 0) {
        splitBlock(*at, ip.uiBlockIndex);
        position = indexOfBlock(at) + 1;
    } else
        position = std::max<int64_t>(0, indexOfBlock(at));
    for (const Ref<Block>& block : blocks) {
        RefPtr<BaseChildObject> copy;
        if (auto* image = DynamicCast<ImageBlock>(block.get()))
            copy = ImageBlock::initWithImageBlock(*image, StyleValuesOf(*block));
        else
            copy = block->copyObject();
        if (!copy)
            continue;
        // Position advances only for a copy that was made, so the blocks stay in the given order
        // without gaps.
        insertObject(*copy, static_cast<uint32_t>(position++));
    }
}

// ---- Deleting ----

bool Paragraph::deleteCharacterBeforeInsertionPoint(InsertionPoint& ip)
{
    Block* start = ip.block;
    const int64_t at = indexOfBlock(start);
    if (!start || at < 0 || (at == 0 && ip.uiBlockIndex == 0))
        return false;
    Block* target = start;
    uint32_t k = ip.uiBlockIndex;
    // At a block's start the character to delete is the last one of the previous block, so target
    // and start differ from here on.
    if (k == 0) {
        moveInsertionPointToPreviousBlock(ip, start);
        target = ip.block;
        if (target->blockLength() == 0) {
            removeObjectAtIndex(static_cast<size_t>(indexOfBlock(target)));
            ip.block = start;
            ip.uiBlockIndex = 0;
            return true;
        }
        k = target->blockLength();
    }
    bool removed = false;
    auto* text = DynamicCast<TextBlock>(target);
    if (text && k > 0 && k <= text->blockLength()) {
        text->deleteCharactersInRange(k - 1, 1);
        text->width = 0;
    }
    // An emptied text block is removed unless it is the first, which stays so that the paragraph
    // keeps a block for the point.
    if (!text || text->blockLength() == 0) {
        const int64_t targetAt = indexOfBlock(target);
        if (targetAt > 0) {
            auto* before = DynamicCast<Block>(objectAtIndex(targetAt - 1));
            removeObjectAtIndex(static_cast<size_t>(targetAt));
            removed = true;
            if (before) {
                ip.block = before;
                ip.uiBlockIndex = before->blockLength();
            }
        } else if (!text)
            ip.uiBlockIndex = 0; // a picture that begins the paragraph stays
    }
    // When the deletion reached into the previous block, the point returns to where it was,
    // whatever was set above: at the start of "cd" behind "ab", the "b" goes and the point stays
    // before "c". Within one block it steps back by one, unless a removal has already put it at
    // the end of the block before.
    if (target != start) {
        ip.block = start;
        ip.uiBlockIndex = 0;
    } else if (text && !removed && ip.uiBlockIndex > 0)
        --ip.uiBlockIndex;
    return true;
}

// Returns true on every path, also for ends that are reversed or not in this paragraph, where
// nothing is deleted.
bool Paragraph::deleteCharactersInRange(const SelectionRange& range)
{
    Block* first = range.ipstart.block;
    Block* last = range.ipend.block;
    int64_t a = indexOfBlock(first);
    int64_t e = indexOfBlock(last);
    if (a < 0 || e < 0 || e < a)
        return true;
    const uint32_t from = range.ipstart.uiBlockIndex;
    const uint32_t to = range.ipend.uiBlockIndex;
    if (a == e) {
        if (auto* text = DynamicCast<TextBlock>(first)) {
            // A range that does not fit the text deletes nothing.
            const bool whole = from == 0 && to == text->blockLength() && objectCount() == 1;
            if (from <= to && to <= text->blockLength())
                text->deleteCharactersInRange(from, to - from);
            text->width = 0;
            // The only block emptied shows the document's default style.
            if (whole && text->ownStyle())
                resetStyleToDefaultParagraphStyle(*text->ownStyle());
        } else if (from == 0 && to == 1)
            removeObjectAtIndex(static_cast<size_t>(a));
        return true;
    }
    // The start block.
    if (auto* text = DynamicCast<TextBlock>(first)) {
        // From here a is the position of the first block after the start block, and e that of the
        // end block. A start block that is kept moves a up by one; one that is removed shifts the
        // rest down, so e drops instead. For a = 1 and e = 4, keeping it gives 2 and 4, removing
        // it 1 and 3: two blocks between in both cases.
        if (from > 0) {
            if (from < text->blockLength())
                text->mutableText().Truncate(from);
            text->resetDimensions();
            ++a;
        } else
            removeObjectAtIndex(static_cast<size_t>(a)), --e;
    } else if (from == 0)
        removeObjectAtIndex(static_cast<size_t>(a)), --e;
    else
        ++a;
    // Every block between.
    while (e > a) {
        // Always the same position, as each removal brings the next block to a.
        removeObjectAtIndex(static_cast<size_t>(a));
        --e;
    }
    // The end block.
    if (auto* text = DynamicCast<TextBlock>(last)) {
        // A fully covered end block is removed if another block remains. As the last one it is
        // emptied instead and takes the default paragraph style.
        if (to >= text->blockLength()) {
            if (objectCount() > 1)
                removeObjectAtIndex(static_cast<size_t>(indexOfBlock(text)));
            else {
                text->setText(u"");
                if (StyleChange* own = text->ownStyle())
                    resetStyleToDefaultParagraphStyle(*own);
                text->resetDimensions();
            }
        } else {
            text->deleteCharactersInRange(0, to);
            text->resetDimensions();
        }
    } else if (to == 1)
        removeObjectAtIndex(static_cast<size_t>(indexOfBlock(last)));
    // A paragraph keeps one block for its caret.
    if (objectCount() == 0) {
        // Reached, for example, when a selection covers exactly two pictures and they were all the
        // paragraph had.
        Ref<TextBlock> empty = TextBlock::Create();
        empty->setStyle(StyleValuesOf(*last));
        if (StyleChange* own = empty->ownStyle())
            resetStyleToDefaultParagraphStyle(*own);
        addObject2(empty);
    }
    return true;
}

SelectionRange Paragraph::wholeRange() noexcept
{
    SelectionRange range;
    moveInsertionPointToStart(range.ipstart);
    moveInsertionPointToEnd(range.ipend);
    return range;
}

void Paragraph::deleteCharactersFromStartToInsertionPoint(const InsertionPoint& ip)
{
    SelectionRange range = wholeRange();
    range.ipend = ip;
    deleteCharactersInRange(range);
}

void Paragraph::deleteCharactersToEndFromInsertionPoint(const InsertionPoint& ip)
{
    SelectionRange range = wholeRange();
    range.ipstart = ip;
    deleteCharactersInRange(range);
}

// ---- Splitting ----

void Paragraph::splitParagraphInto(Paragraph& target, const InsertionPoint& ip)
{
    Block* at = ip.block;
    const int64_t index = indexOfBlock(at);
    if (!at || index < 0)
        return;
    if (DynamicCast<TextBlock>(at))
        splitBlock(*at, ip.uiBlockIndex);
    // A picture is not cut: with the point before it, it moves along; with the point behind it, it
    // stays.
    int64_t firstToMove = index + 1;
    if (DynamicCast<ImageBlock>(at) && ip.uiBlockIndex == 0)
        firstToMove = index;
    // Counted after splitBlock, which may have added the tail. If nothing follows the point,
    // target is left as it was.
    const int64_t count = static_cast<int64_t>(objectCount());
    if (firstToMove < count) {
        target.removeAllObjects();
        // These references keep the blocks alive between their removal here and their arrival in
        // target.
        std::vector<Ref<BaseChildObject>> moving(objects().begin() + firstToMove, objects().end());
        while (static_cast<int64_t>(objectCount()) > firstToMove)
            removeObjectAtIndex(objectCount() - 1);
        for (Ref<BaseChildObject>& block : moving)
            target.addObject2(std::move(block));
    }
    // Happens when the point stood before a picture that began the paragraph, so that everything
    // moved.
    if (objectCount() == 0) {
        Ref<TextBlock> empty = TextBlock::Create();
        empty->setStyle(StyleValuesOf(*at));
        addObject2(empty);
    }
}

// ---- Copying ----

void Paragraph::copySelection(const SelectionRange& range, Paragraph& target) const
{
    Block* first = range.ipstart.block;
    Block* last = range.ipend.block;
    const int64_t a = indexOfBlock(first);
    const int64_t e = indexOfBlock(last);
    if (!first || a < 0 || e < a)
        return;
    const uint32_t from = range.ipstart.uiBlockIndex;
    const uint32_t to = range.ipend.uiBlockIndex;
    if (a == e) {
        if (DynamicCast<TextBlock>(first))
            target.addObject2(PlainCopyOf(*first, Slice(TextOf(first), from, to)));
        else if (from == 0 && to == 1)
            target.addObject2(PlainCopyOf(*first, u""));
        return;
    }
    if (DynamicCast<TextBlock>(first))
        target.addObject2(PlainCopyOf(*first, Slice(TextOf(first), from, UINT32_MAX)));
    else if (from == 0)
        target.addObject2(PlainCopyOf(*first, u""));
    for (int64_t b = a + 1; b < e; ++b) {
        if (auto* block = DynamicCast<Block>(objectAtIndex(b)))
            target.addObject2(PlainCopyOf(*block, TextOf(block)));
    }
    if (DynamicCast<TextBlock>(last))
        target.addObject2(PlainCopyOf(*last, Slice(TextOf(last), 0, to)));
    else if (to == 1)
        target.addObject2(PlainCopyOf(*last, u""));
}

void Paragraph::copyFromStartToInsertionPoint(const InsertionPoint& ip, Paragraph& target) const
{
    copyAttributes(target);
    // The cast is there because wholeRange is not const; the copies go into target.
    SelectionRange range = const_cast<Paragraph*>(this)->wholeRange();
    range.ipend = ip;
    copySelection(range, target);
}

void Paragraph::copyFromInsertionPointToEnd(const InsertionPoint& ip, Paragraph& target) const
{
    copyAttributes(target);
    SelectionRange range = const_cast<Paragraph*>(this)->wholeRange();
    range.ipstart = ip;
    copySelection(range, target);
}

void Paragraph::copyIntoObject(Paragraph& target) const
{
    copyAttributes(target);
    // Cleared first because copySelection only appends.
    target.removeAllObjects();
    copySelection(const_cast<Paragraph*>(this)->wholeRange(), target);
}

// ---- Plain texts ----

std::u16string Paragraph::textFromDocumentObject() const
{
    std::u16string out;
    for (const Ref<BaseChildObject>& child : objects())
        out += TextOf(DynamicCast<Block>(child.get()));
    return out;
}

std::u16string Paragraph::textFromSelection(const SelectionRange& range) const
{
    Block* first = range.ipstart.block;
    Block* last = range.ipend.block;
    const int64_t a = indexOfBlock(first);
    const int64_t e = indexOfBlock(last);
    if (a < 0 || e < 0 || e < a)
        return {};
    const uint32_t from = range.ipstart.uiBlockIndex;
    const uint32_t to = range.ipend.uiBlockIndex;
    if (a == e) {
        std::u16string_view text = TextOf(first);
        if (from >= text.size())
            return {};
        return std::u16string(Slice(text, from, to));
    }
    // A picture at the start counts if the range begins before it, one at the end if the range
    // ends behind it; each adds one space.
    std::u16string out(DynamicCast<TextBlock>(first) ? Slice(TextOf(first), from, UINT32_MAX)
                                                     : std::u16string_view(from == 0 ? u" " : u""));
    for (int64_t b = a + 1; b < e; ++b)
        out += TextOf(DynamicCast<Block>(objectAtIndex(b)));
    out += DynamicCast<TextBlock>(last) ? Slice(TextOf(last), 0, to) : std::u16string_view(to == 1 ? u" " : u"");
    return out;
}

// The counterpart of textToInsertionPoint: for a point at 2 in a lone "hello" this gives "llo" and
// the other "he". A picture's space falls to this one at index 0 and to the other at index 1, so
// it is not counted twice. A block that is not in the paragraph gives an empty text in both.
std::u16string Paragraph::textFromInsertionPoint(const InsertionPoint& ip) const
{
    const int64_t at = indexOfBlock(ip.block);
    if (at < 0)
        return {};
    std::u16string out(DynamicCast<TextBlock>(ip.block.get()) ? Slice(TextOf(ip.block), ip.uiBlockIndex, UINT32_MAX)
                                                              : std::u16string_view(ip.uiBlockIndex == 0 ? u" " : u""));
    for (int64_t b = at + 1; b < static_cast<int64_t>(objectCount()); ++b)
        out += TextOf(DynamicCast<Block>(objectAtIndex(b)));
    return out;
}

std::u16string Paragraph::textToInsertionPoint(const InsertionPoint& ip) const
{
    const int64_t at = indexOfBlock(ip.block);
    if (at < 0)
        return {};
    std::u16string out;
    for (int64_t b = 0; b < at; ++b)
        out += TextOf(DynamicCast<Block>(objectAtIndex(b)));
    out += DynamicCast<TextBlock>(ip.block.get()) ? Slice(TextOf(ip.block), 0, ip.uiBlockIndex)
                                                  : std::u16string_view(ip.uiBlockIndex == 1 ? u" " : u"");
    return out;
}

} // namespace kelmo::wp
