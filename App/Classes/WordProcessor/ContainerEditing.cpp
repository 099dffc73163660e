// Edits of a container that cross its objects' boundaries: typing and
// paragraph breaks, splitting and merging paragraphs, deleting selections
// across paragraphs and tables, caret steps between objects, and list
// renumbering.

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

namespace kelmo::wp {

// Edits work on a container's direct children: a caret or selection end is mapped to the child
// that holds it, and the change is made in that child or between neighbours. splitParagraph and
// mergeParagraph do the structural work for typing, pasting and deleting, and renumber the list
// that follows. Since blocks may be split or joined on the way, the caret is often saved as a
// character index and looked up again afterwards. This hook is shared by all containers and asked
// at a paragraph break; while it is null, a break sets no alignment of its own.
bool (*DocumentObjectContainer::inputLanguageIsRTL)() = nullptr;

namespace {

// The table around a paragraph that stands in one of its cells.
Table* TableAround(const DocumentObject& object) noexcept
{
    auto* cell = DynamicCast<TableCell>(object.parent());
    return cell ? cell->parentTable() : nullptr;
}

// The line end a new break gets when the split paragraph had none (it was
// the last): the text's first, else CR LF.
LineEnd BreakLineEnd(Paragraph& p) noexcept
{
    if (p.lineEnd != LineEnd::None)
        return p.lineEnd;
    BaseChildObject* root = p.topLevelDocument();
    // Looks only at direct children of the top level, in order, so paragraphs in cells do not
    // decide. Without a root the loop runs over p's own blocks, none of which is a Paragraph, and
    // the result falls through to CR LF.
    for (const Ref<BaseChildObject>& child : root ? root->objects() : p.objects()) {
        if (auto* each = DynamicCast<Paragraph>(child.get()); each && each->lineEnd != LineEnd::None)
            return each->lineEnd;
    }
    // Every paragraph gone but the last: the text's own line end.
    if (auto* document = DynamicCast<Document>(root); document && document->textLineEnd != LineEnd::None)
        return document->textLineEnd;
    return LineEnd::CRLF;
}

// Whether the node still hangs from the container through its parents.
bool IsUnder(const BaseChildObject* node, const BaseChildObject* container) noexcept
{
    // The parent pointer alone is not enough, since a removed object may still have one; each
    // parent must also list the node. For a paragraph in a deleted table the climb fails at the
    // table, which its container no longer lists.
    while (node && node != container) {
        BaseChildObject* parent = node->parent();
        if (!parent || parent->indexOfObject(node) < 0)
            return false;
        node = parent;
    }
    return node == container;
}

} // namespace

// Returns true for a break that was made; for other text the result says whether the number of
// lines changed, not whether the text went in. Only the first unit is tested: when it is a line
// feed, a break is made and the rest of the text is not inserted.
bool DocumentObjectContainer::writeCharacter(std::u16string_view text, InsertionPoint& ip)
{
    if (text.empty() || !ip.paragraph)
        return false;
    lastModifiedDate = Date::Now();
    if (auto* block = DynamicCast<TextBlock>(ip.block.get()))
        block->width = 0;
    Paragraph& p = *ip.paragraph;
    if (text.front() == u'\n') {
        auto* container = DynamicCast<DocumentObjectContainer>(p.parent());
        if (!container)
            return false;
        const bool rtl = inputLanguageIsRTL && inputLanguageIsRTL();
        RefPtr<Paragraph> result;
        auto* cell = DynamicCast<TableCell>(container);
        Table* table = cell ? cell->parentTable() : nullptr;
        auto* above = table ? DynamicCast<DocumentObjectContainer>(table->parent()) : nullptr;
        if (table && above && table->isTopLeftCell(cell) && cell->insertionPointIsAtBeginning(ip)
            && above->indexOfObject(table) == 0) {
            // A break before a table that opens its container opens a line
            // above it; the cell is not split.
            Ref<Paragraph> opened = Paragraph::initWithParent(above);
            above->insertDocumentObject(opened, 0);
            above->recalculateLines();
            result = opened.get();
        } else {
            result = container->splitParagraph(p, ip);
            if (result && rtl)
                result->alignment = 2;
        }
        if (!result)
            return false;
        result->moveInsertionPointToStart(ip);
        return true;
    }
    p.insertString(text, ip);
    bool lineCountChanged = false;
    recalculateLines(LayoutRect { 0, 0, static_cast<double>(p.width), 0 }, ip, &lineCountChanged, true);
    // The index counts UTF-16 units, so a character stored as a surrogate pair moves it by 2. It
    // is moved after the layout above, which is given the point as it stood before this step.
    ip.uiBlockIndex += static_cast<uint32_t>(text.size());
    return lineCountChanged;
}

// Puts the text after the caret in a new paragraph right behind p and returns it. p must be a
// direct child; otherwise the result is null and nothing has changed. Callers place the caret
// themselves afterwards.
RefPtr<Paragraph> DocumentObjectContainer::splitParagraph(Paragraph& p, InsertionPoint& ip)
{
    const int64_t at = indexOfObject(&p);
    if (at < 0)
        return nullptr;
    Ref<Paragraph> n = Paragraph::init();
    n->setParent(this);
    n->scaleLeftAndRightMargins = p.scaleLeftAndRightMargins;
    n->lineSpacing = p.lineSpacing;
    n->lineSpacingIsMultiplier = p.lineSpacingIsMultiplier;
    insertDocumentObject(n, static_cast<int32_t>(at + 1));
    // Asked before the split, because p may be empty after it: a break at the start of "ab" leaves
    // p without text, yet it must count as an item with text and keep its bullet.
    const bool hadCharacters = p.getCharacterCount() > 0;
    p.splitParagraphInto(*n, ip);
    // The text after the caret ends where p ended; the new break between
    // them follows the text's line ends.
    n->lineEnd = p.lineEnd;
    // Must follow the line above, which hands p's old line end on. Splitting the last paragraph of
    // a text with LF ends leaves the new one with none and gives p LF.
    p.lineEnd = BreakLineEnd(p);
    bool scratch = false;
    p.recalculateLines(LayoutRect { 0, 0, static_cast<double>(p.width), 0 }, &scratch, 0);
    // Summed in 64 bits, as two large 32-bit values could overflow. This layout runs before n has
    // p's attributes, so it is repeated further down once they are copied.
    n->recalculateLines(LayoutRect { 0, 0, static_cast<double>(int64_t(p.width) + p.leftMargin), 0 }, &scratch, 0);
    if (hadCharacters) {
        p.copyAttributes(*n);
        if (p.bulletNumber > 0) {
            // In a list 1, 2, 3 a break in item 2 makes the new paragraph 3, and the old 3 becomes
            // 4. Inside a table the whole table is renumbered, and then the objects after it,
            // since the list may run on past the table.
            n->bulletNumber = p.bulletNumber + 1;
            if (Table* table = TableAround(p)) {
                table->renumberParagraphs();
                if (auto* above = DynamicCast<DocumentObjectContainer>(table->parent()))
                    above->renumberFollowingParagraphs(*table);
            } else
                renumberFollowingParagraphs(*n);
        }
        n->recalculateLines();
    } else if (p.isBulleted()) {
        // A break on an empty item ends the list. A break at the start of
        // an item with text keeps both items (above, with p's attributes).
        p.setBulleted(false);
        n->setBulleted(false);
    }
    return n;
}

// Moves p's blocks to the end of q and removes p. q keeps its own attributes and number, so
// joining item 3 to item 2 leaves item 2, and the old item 4 becomes 3. p is held here because the
// container's reference to it goes away during the call.
void DocumentObjectContainer::mergeParagraph(Paragraph& p, Paragraph& q)
{
    Ref<Paragraph> holder(p);
    // References are taken before p is emptied, so the blocks live on until q has them.
    std::vector<Ref<BaseChildObject>> blocks(p.objects().begin(), p.objects().end());
    p.removeAllObjects();
    for (Ref<BaseChildObject>& block : blocks)
        q.addObject2(std::move(block));
    q.combineBlocks();
    // The joined text ends where p ended.
    q.lineEnd = p.lineEnd;
    const int64_t at = indexOfObject(&p);
    if (at >= 0)
        removeObjectAtIndex(static_cast<size_t>(at));
    if (q.bulletNumber >= 1) {
        if (Table* table = TableAround(q))
            table->renumberParagraphs();
        else
            renumberFollowingParagraphs(q);
    }
}

void DocumentObjectContainer::insertParagraphBlocks(const Paragraph& source, InsertionPoint& ip)
{
    Paragraph* p = ip.paragraph;
    if (!p)
        return;
    // Inserting may split the block that ip names, so the caret is kept as a character index:
    // "xyz" inserted at "ab|cd" has k = 2 and leaves the caret at 2 + 3 = 5.
    const uint32_t k = p->charIndexOfInsertionPoint(ip);
    std::vector<Ref<Block>> blocks;
    for (const Ref<BaseChildObject>& child : source.objects()) {
        if (auto* block = DynamicCast<Block>(child.get()))
            blocks.emplace_back(*block);
    }
    p->insertBlocks(blocks, ip);
    p->recalculateLines();
    p->updateInsertionPoint(ip, k + source.getCharacterCount());
}

// Deletes from start to end and leaves both ends at the caret's new place. The result is true on
// every path, including those that change nothing because an end has no paragraph or the objects
// are in the wrong order. With backspace set, a table that holds the start is kept, and so is a
// table that holds both ends.
bool DocumentObjectContainer::deleteCharactersInRange(SelectionRange& range, bool backspace)
{
    InsertionPoint& start = range.ipstart;
    InsertionPoint& end = range.ipend;
    if (!start.paragraph || !end.paragraph)
        return true;
    if (start.paragraph.get() == end.paragraph.get()) {
        Paragraph& p = *start.paragraph;
        const uint32_t k = p.charIndexOfInsertionPoint(start);
        p.deleteCharactersInRange(range);
        p.updateInsertionPoint(start, k);
        end = start;
        return true;
    }
    // Starts from the document, whichever container was called, so that ends in different cells or
    // at different depths map to children of one list.
    DocumentObjectContainer* list = document();
    if (!list)
        list = this;
    DocumentObject* s = nullptr;
    DocumentObject* e = nullptr;
    if (DynamicCast<TableCell>(start.paragraph->parent()) && start.paragraph->parent() == end.paragraph->parent()) {
        list = DynamicCast<TableCell>(start.paragraph->parent());
        s = start.paragraph;
        e = end.paragraph;
    } else {
        s = list->immediateChildDocumentObject(start.paragraph);
        e = list->immediateChildDocumentObject(end.paragraph);
    }
    if (!s || !e)
        return true;
    // Both are used after the removals below, which may drop the list's own reference.
    Ref<DocumentObject> holdS(*s), holdE(*e);
    const int64_t i = list->indexOfObject(s);
    int64_t j = list->indexOfObject(e);
    if (i < 0 || j < i)
        return true;
    // s itself normally stays, cut down to the text before the caret. A table at the start goes
    // whole unless this is a backspace, and removal then begins at s.
    int64_t removal = i + 1;
    auto* sParagraph = DynamicCast<Paragraph>(s);
    if (sParagraph)
        sParagraph->deleteCharactersToEndFromInsertionPoint(start);
    else if (!backspace)
        removal = i;
    // The objects between the ends go; e stays.
    while (j > removal) {
        // The next object slides into the same index, so removal stays put while j follows e down:
        // with i = 2 and j = 5, index 3 is removed twice and e ends up at 3.
        list->removeObjectAtIndex(static_cast<size_t>(removal));
        --j;
    }
    // Read after the start's text is cut and before the merge, which may join the block the caret
    // names to others.
    uint32_t k = start.paragraph->charIndexOfInsertionPoint(start);
    bool placed = false;
    if (auto* eParagraph = DynamicCast<Paragraph>(e)) {
        eParagraph->deleteCharactersFromStartToInsertionPoint(end);
        // The two remaining halves become one paragraph only when the start was a paragraph too;
        // after a table, e stays a paragraph of its own.
        if (sParagraph && e != s)
            list->mergeParagraph(*eParagraph, *sParagraph);
    } else if (e == s && !backspace) {
        // Both ends in cells of one table: the whole table goes.
        const int64_t at = list->indexOfObject(e);
        DocumentObject* before = at > 0 ? DynamicCast<DocumentObject>(list->objectAtIndex(at - 1)) : nullptr;
        if (at >= 0)
            list->removeObjectAtIndex(static_cast<size_t>(at));
        if (auto* p = DynamicCast<Paragraph>(before))
            p->moveInsertionPointToEnd(start);
        else if (auto* t = DynamicCast<Table>(before))
            t->moveInsertionPointToEnd(start);
        else
            list->moveInsertionPointToStart(start);
        placed = true;
    }
    if (!placed && IsUnder(start.paragraph, list))
        start.paragraph->updateInsertionPoint(start, k);
    else if (!placed) {
        // The start's paragraph went with a deleted table: the caret goes
        // where the table stood.
        if (auto* p = DynamicCast<Paragraph>(e); p && IsUnder(p, list))
            p->moveInsertionPointToStart(start);
        else if (auto* before = DynamicCast<DocumentObject>(list->objectAtIndex(removal - 1))) {
            if (auto* bp = DynamicCast<Paragraph>(before))
                bp->moveInsertionPointToEnd(start);
            else if (auto* bt = DynamicCast<Table>(before))
                bt->moveInsertionPointToEnd(start);
        } else
            list->moveInsertionPointToStart(start);
    }
    end = start;
    return true;
}

// Returns whether the caret found a place; *moved is set only when it went to another object, so a
// step within one returns true with *moved false. With leave false the search ends at this
// container, otherwise a cell goes on to its table and to what surrounds it.
bool DocumentObjectContainer::stepBackwards(InsertionPoint& ip, bool* moved, bool leave)
{
    if (moved)
        *moved = false;
    if (!ip.paragraph)
        return false;
    DocumentObject* c = immediateChildDocumentObject(ip.paragraph);
    if (!c)
        return false;
    auto* paragraph = DynamicCast<Paragraph>(c);
    auto* table = DynamicCast<Table>(c);
    if (paragraph ? paragraph->moveBackwards(ip) : (table && table->moveBackwards(ip)))
        return true;
    DocumentObject* before = previousDocumentObject(c);
    if (table) {
        if (auto* p = DynamicCast<Paragraph>(before)) {
            p->moveInsertionPointToEnd(ip);
            if (moved)
                *moved = true;
            return true;
        }
        if (auto* t = DynamicCast<Table>(before)) {
            t->moveInsertionPointToEnd(ip);
            if (moved)
                *moved = true;
            return true;
        }
    } else if (before) {
        bool result = true;
        if (auto* p = DynamicCast<Paragraph>(before))
            p->moveInsertionPointToEnd(ip);
        else if (auto* t = DynamicCast<Table>(before)) {
            t->moveInsertionPointToEnd(ip);
            result = true;
        }
        if (moved)
            *moved = true;
        return result;
    }
    if (!leave)
        return false;
    if (auto* cell = DynamicCast<TableCell>(this)) {
        Table* around = cell->parentTable();
        if (around && around->moveBackwards(ip, moved))
            return true;
        if (auto* above = around ? DynamicCast<DocumentObjectContainer>(around->parent()) : nullptr)
            return above->stepBackwards(ip, moved, true);
    }
    return false;
}

bool DocumentObjectContainer::stepForwards(InsertionPoint& ip, bool* moved, bool leave)
{
    if (moved)
        *moved = false;
    if (!ip.paragraph)
        return false;
    DocumentObject* c = immediateChildDocumentObject(ip.paragraph);
    if (!c)
        return false;
    auto* paragraph = DynamicCast<Paragraph>(c);
    auto* table = DynamicCast<Table>(c);
    if (paragraph ? paragraph->moveForwards(ip) : (table && table->moveForwards(ip)))
        return true;
    if (DocumentObject* after = nextDocumentObject(c)) {
        if (auto* p = DynamicCast<Paragraph>(after))
            p->moveInsertionPointToStart(ip);
        else if (auto* t = DynamicCast<Table>(after))
            t->moveForwards(ip);
        if (moved)
            *moved = true;
        return true;
    }
    if (!leave)
        return false;
    if (auto* cell = DynamicCast<TableCell>(this)) {
        Table* around = cell->parentTable();
        if (around && around->moveForwards(ip, moved))
            return true;
        // The table had no further cell for the caret, so the object after it is taken directly.
        if (auto* above = around ? DynamicCast<DocumentObjectContainer>(around->parent()) : nullptr) {
            // Past the table's last cell: on to the object after the table.
            if (DocumentObject* next = above->nextDocumentObject(around)) {
                if (auto* p = DynamicCast<Paragraph>(next))
                    p->moveInsertionPointToStart(ip);
                else if (auto* t = DynamicCast<Table>(next))
                    t->moveForwards(ip);
                if (moved)
                    *moved = true;
                return true;
            }
            return false;
        }
    }
    return false;
}

// The child that holds the caret tries first; only when it has nothing to delete does this act on
// the boundary before it. Two paragraphs are joined, a table before a paragraph handles the
// deletion itself, and from a table the caret just moves to the end of the paragraph before. The
// result is always true.
bool DocumentObjectContainer::deleteCharacterBeforeInsertionPoint(InsertionPoint& ip)
{
    if (!ip.paragraph)
        return true;
    DocumentObject* c = immediateChildDocumentObject(ip.paragraph);
    if (!c)
        return true;
    auto* paragraph = DynamicCast<Paragraph>(c);
    auto* table = DynamicCast<Table>(c);
    if (paragraph ? paragraph->deleteCharacterBeforeInsertionPoint(ip)
                  : (table && table->deleteCharacterBeforeInsertionPoint(ip)))
        return true;
    DocumentObject* before = previousDocumentObject(c);
    if (paragraph) {
        if (auto* p = DynamicCast<Paragraph>(before)) {
            p->moveInsertionPointToEnd(ip);
            // Taken before the merge, when it is the length of p's text: joining "cd" to "ab"
            // gives k = 2 and leaves the caret between b and c.
            const uint32_t k = p->charIndexOfInsertionPoint(ip);
            mergeParagraph(*paragraph, *p);
            p->updateInsertionPoint(ip, k);
        } else if (auto* t = DynamicCast<Table>(before))
            t->deleteCharacterBeforeInsertionPoint(ip);
    } else if (auto* p = DynamicCast<Paragraph>(before))
        p->moveInsertionPointToEnd(ip);
    return true;
}

// Numbers on from p, which must be a direct child and already have its right number. Deeper
// objects are passed over, and the first other object at p's level or above ends the list. If each
// item counts one, items 2, a deeper one, 7 and 9 become 2, the deeper one unchanged, 3 and 4.
void DocumentObjectContainer::renumberFollowingParagraphs(DocumentObject& p)
{
    const int64_t at = indexOfObject(&p);
    if (p.parent() != this || at < 0)
        return;
    int64_t n = p.bulletNumber;
    DocumentObject* previous = &p;
    for (size_t i = static_cast<size_t>(at) + 1; i < objectCount(); ++i) {
        auto* r = DynamicCast<DocumentObject>(objectAtIndex(static_cast<int64_t>(i)));
        if (!r)
            break;
        if (r->isBulleted() && r->bulletNumber > 0 && r->level == p.level) {
            n += previous->bulletNumberIncrement();
            // The sum is kept in 64 bits and capped, so a very large number read from a file or
            // pasteboard cannot wrap to a negative one.
            r->bulletNumber = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
            if (auto* table = DynamicCast<Table>(r))
                table->renumberParagraphs();
        } else if (r->level <= p.level)
            break;
        previous = r;
    }
}

} // namespace kelmo::wp
