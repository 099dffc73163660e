// Typing and deleting at the caret, with their undo steps.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"
#include "App/Classes/WordProcessor/Editor/UndoSteps.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"

#include <cmath>

namespace kelmo {

using namespace wp;

// Changes the document at the caret: typed text and deletions go to the container of the caret's
// paragraph, and undo steps are taken from the state before the change. Writing first removes a
// shown selection, then records, writes, and refreshes layout, caret and view. Deleting works on a
// shown selection; without one it selects the step before the caret and calls itself. Both check
// stored points with livePoint first, and leave m_selectedRange following m_insertionPoint. While
// m_insertingSeveral is set, layout and scrolling are left to the caller.
DocumentObjectContainer* DocumentView::containerOf(const InsertionPoint& ip)
{
    return ip.paragraph ? DynamicCast<DocumentObjectContainer>(ip.paragraph->parent()) : nullptr;
}

// Returns a copy of the point if it still has a place in this document, otherwise nothing. It
// climbs from the paragraph to the document, then checks the block and the offset. Callers repeat
// it after an edit, since an edit can invalidate points that passed before.
std::optional<InsertionPoint> DocumentView::livePoint(const InsertionPoint& ip) const
{
    if (!m_document || !ip.paragraph || !ip.block)
        return std::nullopt;
    // The paragraph must still hang under this view's document.
    const BaseChildObject* node = ip.paragraph.get();
    // At every level the parent must also list the node as its child; a parent pointer alone does
    // not prove the node is still attached. The depth limit ends the climb if the chain is too
    // long or loops.
    for (size_t depth = 0; node && node != m_document.get(); ++depth) {
        const BaseChildObject* parent = node->parent();
        auto* container = DynamicCast<DocumentObjectContainer>(parent);
        const int64_t index = container ? container->indexOfChildFromHint(node)
            : parent                    ? parent->indexOfObject(node)
                                        : -1;
        if (index < 0 || depth > 64)
            return std::nullopt;
        node = parent;
    }
    if (node != m_document.get())
        return std::nullopt;
    const int64_t block = ip.paragraph->blockIndex(ip.block);
    if (block < 0)
        return std::nullopt;
    InsertionPoint live = ip;
    // An index past the block's end (its text shortened since) is refused.
    const uint32_t offset = ip.paragraph->charIndexOfInsertionPoint(ip);
    // An offset equal to the count is allowed, being the place after the last character: five
    // characters give offsets 0 to 5.
    if (offset > ip.paragraph->getCharacterCount())
        return std::nullopt;
    return live;
}

std::optional<InsertionPoint> DocumentView::livePoint(UITextPosition* position) const
{
    // The cast gives null for a null position or one of another class. The owner test refuses
    // points made by another view, which belong to another tree.
    auto* point = dynamic_cast<UITextInputInsertionPoint*>(position);
    if (!point || point->owner() != this)
        return std::nullopt;
    return livePoint(point->insertionPoint());
}

void DocumentView::recalculateLinesForParagraph(Paragraph& paragraph)
{
    paragraph.recalculateLines();
}

// Picks the container that the undo step should name. This is the caret's own, except for a line
// feed at the very start of a table's first cell when the table is the first child of its
// container.
DocumentObjectContainer* DocumentView::handleSpecialUndoInsertTextCases(
    DocumentObjectContainer* container, std::u16string_view text)
{
    auto* cell = DynamicCast<TableCell>(container);
    if (!cell || text.empty() || text.front() != u'\n')
        return container;
    BaseChildObject* row = cell->parent();
    BaseChildObject* table = row ? row->parent() : nullptr;
    auto* tableContainer = table ? DynamicCast<DocumentObjectContainer>(table->parent()) : nullptr;
    // Every level must be the first of its parent, from the caret's index up to the table. One
    // that is not means an ordinary split inside the cell.
    if (!tableContainer || row->indexOfObject(cell) != 0 || table->indexOfObject(row) != 0)
        return container;
    if (tableContainer->indexOfObject(table) != 0 || cell->indexOfObject(m_insertionPoint.paragraph) != 0
        || m_insertionPoint.paragraph->charIndexOfInsertionPoint(m_insertionPoint) != 0)
        return container;
    // The model puts an empty paragraph before the table there.
    return tableContainer;
}

void DocumentView::writeCharacterAtCurrentInsertionPoint(std::u16string_view text)
{
    writeCharacterAtCurrentInsertionPoint(text, true);
}

// The order matters: the selection goes first, then the place is recorded for undo, then the text
// is written. Recorded after the write, the place would already lie past the new text.
void DocumentView::writeCharacterAtCurrentInsertionPoint(std::u16string_view text, bool recordUndo)
{
    if (!m_document || text.empty() || !livePoint(m_insertionPoint))
        return;
    if (m_selectedRange.selected) {
        deleteCharacterBeforeCurrentInsertionPoint(true, false);
        if (!livePoint(m_insertionPoint))
            return;
    }
    // Looked up after the deletion, which can move the caret into a different container.
    DocumentObjectContainer* container = containerOf(m_insertionPoint);
    if (!container)
        return;
    if (recordUndo) {
        DocumentObjectContainer* named = handleSpecialUndoInsertTextCases(container, text);
        // When the step names the container around the table, the index is that of the table
        // holding the paragraph, not of the paragraph within its cell.
        UndoPlace at { named->indexOfImmediateChildDocumentObject(m_insertionPoint.paragraph),
            m_insertionPoint.paragraph->charIndexOfInsertionPoint(m_insertionPoint) };
        if (named != container)
            at.character = 0;
        BaseChildObjectRef ref = BaseChildObjectRef::fromContainer(*m_document, *named);
        auto* last = dynamic_cast<UndoInsertText*>(m_undoManager2->lastStepOfOpenGroup());
        // Letters typed one after another grow a single step: "c", "a", "t" are undone as "cat". A
        // new step is made when the last one is of another kind or does not accept the text.
        if (ref.isValid() && at.paragraph >= 0 && last && last->extendWith(ref, at, text)) {
            // Grown by the text typed right after its own.
        } else if (ref.isValid() && at.paragraph >= 0) {
            Ref<UndoInsertText> step = UndoInsertText::Create(*m_document, std::move(ref), at, std::u16string(text));
            addUndoObject(step, false);
        }
    }
    const bool split = container->writeCharacter(text, m_insertionPoint) && text.front() == u'\n';
    // A typing group ends with its space or line feed.
    if (text.size() == 1 && (text[0] == u' ' || text[0] == u'\n') && !m_insertingSeveral)
        setUndoBoundary();
    // The model re-broke the caret's paragraph (and laid its container out).
    const double y = std::trunc(m_insertionPoint.pt.y);
    // A split adds a paragraph, and text in a nested container can change the height of what holds
    // it, so both need the whole document laid out.
    if (split && !m_insertingSeveral)
        m_document->layoutDocumentObjects();
    else if (!m_insertingSeveral && container != m_document.get())
        m_document->layoutDocumentObjects();
    if (DocumentObjectContainer* now = containerOf(m_insertionPoint); now && !m_insertingSeveral)
        now->updateInsertionPointPosition(m_insertionPoint);
    // A changed y means the caret is on another line. Fractions are dropped first, so 40.2 and
    // 40.9 count as the same line.
    if (!m_insertingSeveral && std::trunc(m_insertionPoint.pt.y) != y) {
        scrollCaretIntoView();
        updateDocumentSize();
        if (m_documentViewDelegate
            && m_documentViewDelegate->respondsToDocumentViewOperation(
                DocumentViewProtocol::Operation::kCaretLineChanged))
            m_documentViewDelegate->caretLineChanged();
    }
    SetDirty(true);
    m_selectedRange.fromInsertionPoint(m_insertionPoint);
    m_selectedRange.selected = false;
    // A letter typed withdraws an offer of suggestions; the paragraph is
    // checked again once the typing pauses.
    if (text.front() != u' ' && text.front() != u'\n')
        m_spellErrorSelectionRange.selected = false;
    if (spellCheckEnabled)
        restartSpellTimer();
    textChanged();
    setNeedsDisplay();
}

void DocumentView::deleteCharacterBeforeCurrentInsertionPoint(bool recordUndo, bool backspace)
{
    deleteCharacterBeforeCurrentInsertionPoint(recordUndo, true, backspace);
}

// With a selection, deletes it and finds the caret a new place. Without one, stretches the range
// one step back from the caret and calls itself with that range selected, so both cases share one
// path.
void DocumentView::deleteCharacterBeforeCurrentInsertionPoint(bool recordUndo, bool undoBoundary, bool backspace)
{
    if (!m_document)
        return;
    if (m_selectedRange.selected) {
        std::optional<InsertionPoint> start = livePoint(m_selectedRange.ipstart);
        std::optional<InsertionPoint> end = livePoint(m_selectedRange.ipend);
        // A selection whose ends have left the tree is dropped without deleting anything.
        if (!start || !end) {
            m_selectedRange.selected = false;
            return;
        }
        // Holds a reference, because the deletion may take this paragraph out of the tree and it
        // is still examined afterwards.
        RefPtr<Paragraph> paragraph = m_selectedRange.ipstart.paragraph.get();
        const uint32_t index = paragraph->charIndexOfInsertionPoint(m_selectedRange.ipstart);
        DocumentObjectContainer* startContainer = containerOf(m_selectedRange.ipstart);
        DocumentObjectContainer* endContainer = containerOf(m_selectedRange.ipend);
        if (!startContainer || !endContainer)
            return;
        // Asked for before the deletion: a paragraph that has been removed can no longer be found
        // among its neighbours.
        RefPtr<DocumentObject> previous = startContainer->previousDocumentObject(paragraph.get());
        // A selection that begins in a cell and ends outside it is deleted from the container
        // around the table, which spans both ends.
        if (startContainer != endContainer && DynamicCast<TableCell>(startContainer)) {
            BaseChildObject* row = startContainer->parent();
            BaseChildObject* table = row ? row->parent() : nullptr;
            if (auto* outer = table ? DynamicCast<DocumentObjectContainer>(table->parent()) : nullptr)
                startContainer = outer;
        }
        // Must come before the deletion, since the step keeps copies of what is about to go.
        if (recordUndo)
            createUndoForDelete(undoBoundary, backspace, *startContainer, *endContainer);
        RefPtr<DocumentObjectContainer> hold = startContainer;
        if (startContainer->deleteCharactersInRange(m_selectedRange, backspace)) {
            bool lineCountChanged = false;
            // If the start is still in the same paragraph, line breaking is redone from that
            // point. Otherwise paragraphs were replaced and the whole container is done again.
            if (m_selectedRange.ipstart.paragraph.get() == paragraph.get()) {
                startContainer->recalculateLines(
                    LayoutRect { 0, 0, double(paragraph->width), 0 }, m_selectedRange.ipstart, &lineCountChanged, true);
            } else {
                paragraph = m_selectedRange.ipstart.paragraph.get();
                startContainer->recalculateLines();
                lineCountChanged = true;
            }
            m_insertionPoint = m_selectedRange.ipstart;
            // The start's paragraph is gone, so the caret goes to the end of what stood before it,
            // or to the start of the container's first paragraph if that is gone too.
            if (paragraph && paragraph->isOrphan()) {
                if (previous && !previous->isOrphan()) {
                    if (auto* p = DynamicCast<Paragraph>(previous.get()))
                        p->moveInsertionPointToEnd(m_insertionPoint);
                } else if (auto* first = DynamicCast<Paragraph>(startContainer->firstDocumentObject())) {
                    first->moveInsertionPointToStart(m_insertionPoint);
                }
            } else if (paragraph) {
                // The caret returns to its old index, cut to the text that is left: index 8 in a
                // paragraph now 5 long becomes 5.
                paragraph->updateInsertionPoint(m_insertionPoint, std::min(index, paragraph->getCharacterCount()));
            }
            m_document->layoutDocumentObjects();
            if (DocumentObjectContainer* now = containerOf(m_insertionPoint))
                now->updateInsertionPointPosition(m_insertionPoint);
            m_selectedRange.fromInsertionPoint(m_insertionPoint);
            m_selectedRange.selected = false;
            if (lineCountChanged)
                scrollCaretIntoView();
            updateDocumentSize();
            setNeedsDisplay();
        } else {
            m_selectedRange.selected = false;
        }
        if (spellCheckEnabled && m_selectedRange.ipstart.paragraph)
            startContainer->spellCheckParagraph(*m_selectedRange.ipstart.paragraph);
    } else {
        if (!livePoint(m_insertionPoint))
            return;
        m_selectedRange.fromInsertionPoint(m_insertionPoint);
        DocumentObjectContainer* container = containerOf(m_insertionPoint);
        if (!container)
            return;
        bool moved = false;
        container->stepBackwards(m_selectedRange.ipstart, &moved, false);
        // Both ends began at the caret, so if they are still equal the step back found nothing to
        // delete.
        const bool failed = m_selectedRange.ipstart.isSameAs(m_selectedRange.ipend);
        if (!failed) {
            m_selectedRange.selected = true;
            deleteCharacterBeforeCurrentInsertionPoint(recordUndo, undoBoundary, true);
        } else {
            // At the start of a cell (or the document): the caret steps back
            // through the document, deleting nothing.
            m_selectedRange.selected = false;
            m_document->moveBackwards(m_insertionPoint);
            if (DocumentObjectContainer* now = containerOf(m_insertionPoint))
                now->updateInsertionPointPosition(m_insertionPoint);
            m_selectedRange.fromInsertionPoint(m_insertionPoint);
            setNeedsDisplay();
            // Leaves before the document is marked as changed, because only the caret moved.
            return;
        }
    }
    SetDirty(true);
    textChanged();
}

// Builds the undo step from the selection while its content is still in the document. It returns
// without a step where the range cannot be named by two places that are direct children of one
// container.
void DocumentView::createUndoForDelete(
    bool undoBoundary, bool backspace, DocumentObjectContainer& start, DocumentObjectContainer& end)
{
    if (!m_document)
        return;
    const SelectionRange& range = m_selectedRange;
    if (backspace) {
        if (DynamicCast<TableCell>(&end) && end.insertionPointIsAtBeginning(range.ipend))
            return;
        if (range.ipstart.paragraph && DynamicCast<TableCell>(range.ipstart.paragraph->parent())
            && DynamicCast<Document>(&end))
            return;
    }
    if (undoBoundary)
        setUndoBoundary();
    std::vector<Ref<DocumentObject>> blocks;
    start.copySelection(range, blocks);
    const int64_t first = start.indexOfImmediateChildDocumentObject(range.ipstart.paragraph);
    const int64_t last = start.indexOfImmediateChildDocumentObject(range.ipend.paragraph);
    // A negative index means the end does not lie under this container. Reversed ends or an empty
    // copy also give nothing to restore.
    if (first < 0 || last < first || blocks.empty())
        return;
    // Each end in its own paragraph when both are children of the
    // container; an end inside a table names the table's index.
    const bool startDirect = range.ipstart.paragraph->parent() == &start;
    const bool endDirect = range.ipend.paragraph->parent() == &start;
    if (!startDirect || !endDirect)
        return;
    UndoPlace from { first, range.ipstart.paragraph->charIndexOfInsertionPoint(range.ipstart) };
    UndoPlace to { last, range.ipend.paragraph->charIndexOfInsertionPoint(range.ipend) };
    std::vector<LineEnd> lineEnds;
    // One entry for each child from first to last, so indices 2 to 4 give three. A child that is
    // not a paragraph still gets an entry, which keeps the list in step with the children.
    for (int64_t i = first; i <= last; ++i) {
        auto* paragraph = DynamicCast<Paragraph>(start.objectAtIndex(i));
        lineEnds.push_back(paragraph ? paragraph->lineEnd : LineEnd::None);
    }
    BaseChildObjectRef ref = BaseChildObjectRef::fromContainer(*m_document, start);
    if (!ref.isValid())
        return;
    Ref<UndoDeleteRange> step
        = UndoDeleteRange::Create(*m_document, std::move(ref), from, to, std::move(blocks), std::move(lineEnds));
    addUndoObject(step, undoBoundary);
}

} // namespace kelmo
