// The undo steps of formatting and tables: a style change replays the
// range's copies from before or after it; a table change and a table
// insertion put whole tables back at their index.

#include "App/Classes/WordProcessor/Editor/UndoSteps.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"

namespace kelmo {

using namespace wp;

namespace {

// Gives a step a table of its own. The returned Ref holds its own reference to the copy, which
// therefore outlives the local RefPtr it was cast from.
Ref<Table> CopyOfTable(const Table& table)
{
    RefPtr<BaseChildObject> copy = table.copyObject();
    auto* made = DynamicCast<Table>(copy.get());
    // A table's copy is a table; the table itself serves if it ever is not.
    return made ? Ref<Table>(*made) : Ref<Table>(const_cast<Table&>(table));
}

} // namespace

// Builds two delete steps over the same start and end, differing only in the blocks they hold. The
// container path and the line ends are copied into the first and moved only into the second, so
// this order matters: moving them earlier would leave the second step empty ones.
Ref<UndoStyleChange> UndoStyleChange::Create(Document& document, BaseChildObjectRef container, UndoPlace start,
    UndoPlace end, bool rangeSelected, std::vector<Ref<DocumentObject>> original,
    std::vector<Ref<DocumentObject>> final, std::vector<LineEnd> lineEnds)
{
    Ref<UndoDeleteRange> before
        = UndoDeleteRange::Create(document, container, start, end, std::move(original), lineEnds);
    Ref<UndoDeleteRange> after
        = UndoDeleteRange::Create(document, std::move(container), start, end, std::move(final), std::move(lineEnds));
    return adoptRef(new UndoStyleChange(rangeSelected, std::move(before), std::move(after)));
}

// Undo passes m_before and redo m_after. Either step can clear the range whichever version is
// there now, because its redo deletes by places and not by content.
void UndoStyleChange::replay(UndoDeleteRange& with)
{
    // The inner step works on the caret and selection through its own pointers, so it is given
    // this step's before it runs.
    with.setInsertionPoint(insertionPoint());
    with.setSelectionRange(selectionRange());
    // The range's runs out, the saved copies in.
    with.redo();
    with.undo();
    SelectionRange* selection = selectionRange();
    InsertionPoint* caret = insertionPoint();
    if (!selection || !caret)
        return;
    // The range shown again as it was when the change was made.
    if (DocumentObjectContainer* container
        = caret->paragraph ? DynamicCast<DocumentObjectContainer>(caret->paragraph->parent()) : nullptr) {
        // This step keeps no container path of its own; the container is the parent of the
        // paragraph where the paste left the caret. The points are looked up afresh because the
        // paste replaced the range's objects.
        std::optional<InsertionPoint> from = InsertionPointAt(*container, with.uiStart());
        std::optional<InsertionPoint> to = InsertionPointAt(*container, with.uiEnd());
        if (from && to) {
            // Both points are brought up to date before they are copied into the selection and the
            // caret.
            container->updateInsertionPointPosition(*from);
            container->updateInsertionPointPosition(*to);
            selection->ipstart = *from;
            selection->ipend = *to;
            // A range whose ends coincide is not shown as selected, even if the flag was set when
            // the step was made.
            selection->selected = m_rangeSelected && !selection->isEmpty();
            *caret = *from;
        }
    }
}

Ref<UndoTableChange> UndoTableChange::Create(
    Document& document, BaseChildObjectRef container, int64_t index, const Table& before, const Table& after)
{
    // Both states are copied, so later edits to the live table do not reach the saved ones.
    return adoptRef(
        new UndoTableChange(document, std::move(container), index, CopyOfTable(before), CopyOfTable(after)));
}

void UndoTableChange::replace(const Table& with)
{
    DocumentObjectContainer* container = m_container.GetObject(*m_document);
    if (!container || m_index < 0 || size_t(m_index) >= container->objectCount()
        || !DynamicCast<Table>(container->objectAtIndex(m_index)))
        return;
    // A copy goes into the document and the saved table stays in the step, so the same state can
    // be put back again after the user edits the inserted one.
    Ref<Table> copy = CopyOfTable(with);
    container->removeObjectAtIndex(size_t(m_index));
    container->insertDocumentObject(copy, int32_t(m_index));
    // The width comes first, since the lines are broken to it, and the container is laid out last,
    // once the table's new height is known.
    copy->takeWidthFrom(*container);
    copy->recalculateLines();
    container->layoutDocumentObjects();
    // The caret to the table's start: the old cells are gone.
    if (InsertionPoint* caret = insertionPoint()) {
        copy->moveInsertionPointToStart(*caret);
        // The caret now stands inside a cell, so its position is updated by that cell and not by
        // the outer container.
        if (auto* cell = caret->paragraph ? DynamicCast<DocumentObjectContainer>(caret->paragraph->parent()) : nullptr)
            cell->updateInsertionPointPosition(*caret);
        if (SelectionRange* range = selectionRange()) {
            // The selection collapses to the caret, as its old ends may lie in paragraphs of the
            // removed table.
            range->fromInsertionPoint(*caret);
            range->selected = false;
        }
    }
}

// Replaces only the state after the change and leaves m_before alone, so a step that takes the
// table again after further changes still undoes to its first state. When no table is found, the
// earlier m_after stays.
bool UndoTableChange::takeFinalTable()
{
    DocumentObjectContainer* container = m_container.GetObject(*m_document);
    auto* table = container && m_index >= 0 && size_t(m_index) < container->objectCount()
        ? DynamicCast<Table>(container->objectAtIndex(m_index))
        : nullptr;
    if (!table)
        return false;
    m_after = CopyOfTable(*table);
    return true;
}

// The two lists may differ in length, so the count is that of the list being replaced: with one
// object before and three after, undo removes three and inserts one.
void UndoObjectsChange::replace(size_t count, const std::vector<Ref<DocumentObject>>& with)
{
    DocumentObjectContainer* container = m_container.GetObject(*m_document);
    // The whole run must exist before anything is removed: first 2 and count 3 need at least five
    // objects, otherwise the container is left untouched.
    if (!container || m_first < 0 || size_t(m_first) + count > container->objectCount())
        return;
    // The index stays the same because each removal moves the following objects down by one.
    for (size_t k = 0; k < count; ++k)
        container->removeObjectAtIndex(size_t(m_first));
    int32_t at = int32_t(m_first);
    for (const Ref<DocumentObject>& object : with) {
        RefPtr<BaseChildObject> copy = object->copyObject();
        auto* made = DynamicCast<DocumentObject>(copy.get());
        if (!made)
            continue;
        Ref<DocumentObject> held(*made);
        container->insertDocumentObject(held, at++);
        if (auto* table = DynamicCast<Table>(made))
            table->takeWidthFrom(*container);
        made->recalculateLines();
    }
    // One layout serves the whole list, after every inserted object has its lines.
    container->layoutDocumentObjects();
    // The caret to the start of the first object: the old ones are gone.
    if (InsertionPoint* caret = insertionPoint(); caret && size_t(m_first) < container->objectCount()) {
        DocumentObject* first = DynamicCast<DocumentObject>(container->objectAtIndex(m_first));
        if (auto* table = DynamicCast<Table>(first))
            table->moveInsertionPointToStart(*caret);
        else if (auto* paragraph = DynamicCast<Paragraph>(first))
            paragraph->moveInsertionPointToStart(*caret);
        // The parent is a table's cell when the first object is a table, and the container itself
        // when it is a paragraph.
        if (auto* at = caret->paragraph ? DynamicCast<DocumentObjectContainer>(caret->paragraph->parent()) : nullptr)
            at->updateInsertionPointPosition(*caret);
        if (SelectionRange* range = selectionRange()) {
            range->fromInsertionPoint(*caret);
            range->selected = false;
        }
    }
}

Ref<UndoInsertTable> UndoInsertTable::Create(
    Document& document, BaseChildObjectRef container, int64_t index, uint32_t character, const Table& table)
{
    return adoptRef(new UndoInsertTable(document, std::move(container), index, character, CopyOfTable(table)));
}

void UndoInsertTable::undo()
{
    DocumentObjectContainer* container = m_container.GetObject(*m_document);
    if (!container || m_index < 0 || size_t(m_index) >= container->objectCount()
        || !DynamicCast<Table>(container->objectAtIndex(m_index)))
        return;
    container->removeObjectAtIndex(size_t(m_index));
    container->layoutDocumentObjects();
    if (SelectionRange* range = selectionRange())
        range->selected = false;
    // With the table at 3 and a paragraph at 4, the removal brings that paragraph to 3, so m_index
    // now names it; redo pushes it back to 4 and looks there.
    if (std::optional<InsertionPoint> ip = InsertionPointAt(*container, UndoPlace { m_index, 0 })) {
        container->updateInsertionPointPosition(*ip);
        if (InsertionPoint* caret = insertionPoint())
            *caret = *ip;
        if (SelectionRange* range = selectionRange())
            range->fromInsertionPoint(*ip);
    }
}

void UndoInsertTable::redo()
{
    DocumentObjectContainer* container = m_container.GetObject(*m_document);
    // An index equal to the object count is allowed here, unlike in undo, because it appends: with
    // three objects, index 3 puts the table last.
    if (!container || m_index < 0 || size_t(m_index) > container->objectCount())
        return;
    Ref<Table> copy = CopyOfTable(*m_table);
    container->insertDocumentObject(copy, int32_t(m_index));
    copy->takeWidthFrom(*container);
    copy->recalculateLines();
    container->layoutDocumentObjects();
    if (SelectionRange* range = selectionRange())
        range->selected = false;
    // The caret in the paragraph after the table, where it was.
    if (std::optional<InsertionPoint> ip = InsertionPointAt(*container, UndoPlace { m_index + 1, m_character })) {
        container->updateInsertionPointPosition(*ip);
        if (InsertionPoint* caret = insertionPoint())
            *caret = *ip;
        if (SelectionRange* range = selectionRange())
            range->fromInsertionPoint(*ip);
    }
}

} // namespace kelmo
