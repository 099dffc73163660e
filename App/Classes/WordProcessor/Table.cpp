/*
 * Lays out, walks and edits a table held as a tree of rows, cells and the paragraphs or nested
 * tables inside them. Widths run downward: the table takes its width from a container, gives it to
 * each row, and each row divides it among its cells. Heights run upward, a row being as tall as
 * its tallest cell. Lines are recalculated against the cell widths, and
 * layoutDocumentObjectContainers then places rows and cells by widths and heights. Caret steps are
 * tried inside the current cell first and then pass to its neighbour in reading order.
 */
#include "App/Classes/WordProcessor/Table.h"

#include "App/Classes/WordProcessor/Paragraph.h"

#include <algorithm>

namespace kelmo::wp {

namespace {

// Whole numbers of the layout, from doubles that may be NaN, infinite or
// past 32 bits: clamped before truncating.
int64_t Whole(double value) noexcept
{
    // Only NaN differs from itself, and std::clamp would let it through to the cast. The bounds
    // lie below 2^53, so a clamped whole number is exact as a double.
    if (!(value == value))
        return 0;
    return static_cast<int64_t>(std::clamp(value, -9.0e15, 9.0e15));
}

} // namespace

namespace {

bool IsNumberedItem(const DocumentObject* object) noexcept
{
    return object && object->isBulleted() && object->numbering();
}

// Every paragraph of the table in reading order, nested tables' in place.
void ParagraphsInReadingOrder(const Table& table, std::vector<Paragraph*>& out)
{
    for (TableCell* cell : table.cells()) {
        for (const Ref<BaseChildObject>& child : cell->objects()) {
            if (auto* paragraph = DynamicCast<Paragraph>(child.get()))
                out.push_back(paragraph);
            else if (auto* inner = DynamicCast<Table>(child.get()))
                ParagraphsInReadingOrder(*inner, out);
        }
    }
}

} // namespace

TableRow& Table::addRow()
{
    Ref<TableRow> row = TableRow::Create();
    // Taken before the move below empties the Ref.
    TableRow& made = *row.get();
    addObject2(std::move(row));
    return made;
}

void Table::addObject2(Ref<TableRow> row)
{
    TableRow& added = *row.get();
    BaseChildObject::addObject2(std::move(row));
    // Only the row's width is set; its cells keep theirs until updateCellWidths runs.
    added.width = width;
}

TableRow& Table::addRowWithCells()
{
    TableRow* first = rowAtIndex(0);
    // The first row decides the number of columns. A table without rows, or whose first row has no
    // cells, gets a row of one cell.
    const size_t n = first ? first->objectCount() : 1;
    TableRow& row = addRow();
    for (size_t i = 0; i < std::max<size_t>(n, 1); ++i)
        row.addCellWithParagraph();
    // The cells were added without sharing out the width, so it is divided once, after the last of
    // them.
    row.updateCellWidths();
    return row;
}

size_t Table::GetCellCount() const noexcept
{
    size_t count = 0;
    for (const Ref<BaseChildObject>& row : objects())
        count += row->objectCount();
    return count;
}

TableRow* Table::rowAtIndex(int64_t index) const noexcept
{
    return DynamicCast<TableRow>(objectAtIndex(index));
}

TableCell* Table::topLeftCell() const noexcept
{
    TableRow* row = rowAtIndex(0);
    return row ? row->cellAtIndex(0) : nullptr;
}

TableCell* Table::bottomRightCell() const noexcept
{
    // The count is cast before the subtraction, so an empty table asks for -1 and not for the
    // largest unsigned index.
    TableRow* row = rowAtIndex(static_cast<int64_t>(objectCount()) - 1);
    return row ? row->cellAtIndex(static_cast<int64_t>(row->objectCount()) - 1) : nullptr;
}

uint32_t Table::GetBulletNumberIncrement() const noexcept
{
    // Counts the direct children of the cells, numbered or not; a nested table counts as one.
    uint32_t count = 0;
    for (const Ref<BaseChildObject>& row : objects()) {
        for (const Ref<BaseChildObject>& cell : row->objects())
            count += static_cast<uint32_t>(cell->objectCount());
    }
    return count;
}

uint32_t Table::bulletNumberIncrement() const noexcept
{
    // Counts the items that renumberParagraphs numbers, so both must keep the same test. Numbered
    // items at levels 1, 1, 2, 1 give 3, and a table that does not begin with a numbered item
    // gives 0.
    Paragraph* first = firstParagraph();
    if (!IsNumberedItem(first))
        return 0;
    std::vector<Paragraph*> paragraphs;
    ParagraphsInReadingOrder(*this, paragraphs);
    uint32_t count = 0;
    for (Paragraph* p : paragraphs)
        count += IsNumberedItem(p) && p->level == first->level ? 1 : 0;
    return count;
}

void Table::updateColumnWidths()
{
    for (const Ref<BaseChildObject>& row : objects()) {
        row->width = std::max(width, 0);
        if (auto* each = DynamicCast<TableRow>(row.get()))
            each->updateCellWidths();
    }
}

void Table::takeWidthFrom(const DocumentObjectContainer& container)
{
    // Summed in 64 bits, so that large margins cannot overflow. Negative margins count as 0, and
    // only a container without a parent also loses the inset on both sides. In a nested container
    // 300 wide, margins of 10 and -4 leave 290.
    int64_t w = static_cast<int64_t>(container.width) - std::max(leftMarginScaled(), 0)
        - std::max(rightMarginScaled(), 0) - (container.parent() ? 0 : 2 * kTopLevelInset);
    width = static_cast<int32_t>(std::clamp<int64_t>(w, 0, INT32_MAX));
    updateColumnWidths();
}

double Table::height()
{
    // The inset is counted once. The sum is made in double and clamped by Whole, so very tall rows
    // cannot overflow the 64-bit total.
    int64_t sum = inset();
    for (const Ref<BaseChildObject>& row : objects()) {
        if (auto* each = DynamicCast<TableRow>(row.get()))
            sum = Whole(static_cast<double>(sum) + each->rowHeight());
    }
    return static_cast<double>(sum);
}

double Table::XOffsetFromTopLevel() noexcept
{
    return DocumentObject::XOffsetFromTopLevel() + inset();
}

TableRow* Table::rowFromY(double y)
{
    const int64_t at = Whole(y);
    // The inset is added here for y, whereas the table's XOffsetFromTopLevel already includes it.
    int64_t bottom = Whole(YOffsetFromTopLevel() + inset());
    for (const Ref<BaseChildObject>& row : objects()) {
        auto* each = DynamicCast<TableRow>(row.get());
        if (!each)
            continue;
        bottom = Whole(static_cast<double>(bottom) + each->rowHeight());
        // Only bottom edges are tested, so a y above the table finds the first row and one below
        // it finds none. With the first row's top at 100 and heights 20 and 30, 119 is in the
        // first row, 120 in the second, and 150 in neither.
        if (at < bottom)
            return each;
    }
    return nullptr;
}

void Table::recalculateLines(const LayoutRect&, bool*, int32_t)
{
    // The arguments are ignored: a table recalculates to the width it already has.
    recalculateLines();
}

void Table::recalculateLines()
{
    // Must come first, because the rectangles passed below take their width from the cells.
    updateColumnWidths();
    for (const Ref<BaseChildObject>& row : objects()) {
        for (const Ref<BaseChildObject>& cell : row->objects()) {
            if (auto* container = DynamicCast<TableCell>(cell.get())) {
                for (const Ref<BaseChildObject>& child : container->objects()) {
                    if (auto* object = DynamicCast<DocumentObject>(child.get())) {
                        bool scratch = false;
                        object->recalculateLines(
                            LayoutRect { 0, 0, static_cast<double>(container->width), 0 }, &scratch, 0);
                    }
                }
            }
        }
    }
}

void Table::layoutDocumentObjectContainers()
{
    const int32_t d = inset();
    // Everything is placed relative to the table's own layoutX and layoutY, so these must be set
    // before the call.
    double y = layoutY + d;
    for (const Ref<BaseChildObject>& row : objects()) {
        auto* each = DynamicCast<TableRow>(row.get());
        if (!each)
            continue;
        const double x0 = static_cast<double>(Whole(layoutX + d));
        double x = x0;
        each->layoutX = x0;
        each->layoutY = y;
        for (const Ref<BaseChildObject>& cell : each->objects()) {
            // The cell gets its position before its content is laid out. Cells of a row share one
            // top and follow each other by width: from 10, cells 50 wide start at 10, 60 and 110.
            cell->layoutX = x;
            cell->layoutY = y;
            x += cell->width;
            if (auto* container = DynamicCast<TableCell>(cell.get()))
                container->layoutDocumentObjects();
        }
        y += each->rowHeight();
    }
}

DocumentObjectContainer* Table::documentObjectContainerFromPoint(LayoutPoint point)
{
    // The row is found by y, then the cell by x, and the cell answers for its content. A point
    // below the last row or right of the last cell gives null.
    TableRow* row = rowFromY(point.y);
    TableCell* cell = row ? row->cellFromX(point.x) : nullptr;
    return cell ? cell->documentObjectContainerFromPoint(point) : nullptr;
}

TableCell* Table::cellFromInsertionPoint(const InsertionPoint& ip) const noexcept
{
    // Climbs the parents, so a point in a nested table passes the inner cells and ends at the cell
    // of this table around it. A point outside the table, or without a paragraph, gives null.
    for (BaseChildObject* node = ip.paragraph; node; node = node->parent()) {
        if (auto* cell = DynamicCast<TableCell>(node); cell && cell->parentTable() == this)
            return cell;
    }
    return nullptr;
}

bool Table::insertionPoint1(const InsertionPoint& first, const InsertionPoint& second) const noexcept
{
    TableCell* cell = cellFromInsertionPoint(first);
    // The order of the tests matters: a non-null cell shared by both points proves that both
    // paragraphs are set before their parents are read. Paragraphs inside a nested table fail, as
    // their parent is an inner cell.
    if (!cell || cell != cellFromInsertionPoint(second) || first.paragraph->parent() != cell
        || second.paragraph->parent() != cell)
        return false;
    // Strictly before: two points in the same paragraph give false.
    return cell->indexOfObject(first.paragraph) < cell->indexOfObject(second.paragraph);
}

void Table::moveInsertionPointToStart(InsertionPoint& ip)
{
    if (TableCell* cell = topLeftCell())
        cell->moveInsertionPointToStart(ip);
}

void Table::moveInsertionPointToEnd(InsertionPoint& ip)
{
    if (TableCell* cell = bottomRightCell())
        cell->moveInsertionPointToEnd(ip);
}

RefPtr<BaseChildObject> Table::copyObject() const
{
    Ref<Table> copy = Create();
    // Set before the rows are copied, since each row takes the table's width as it is added.
    copy->width = width;
    copyIntoObject(*copy);
    return copy;
}

void Table::copyIntoObject(Table& target) const
{
    for (const Ref<BaseChildObject>& row : objects()) {
        auto* source = DynamicCast<TableRow>(row.get());
        if (!source)
            continue;
        Ref<TableRow> made = TableRow::Create();
        TableRow& filled = *made.get();
        // The row joins the table while still empty, so it already has its width when the copied
        // cells divide it.
        target.addObject2(std::move(made));
        source->copyIntoObject(filled);
    }
}

void Table::Copy(BaseChildObject& target) const
{
    auto* table = DynamicCast<Table>(&target);
    // The width first, so that the rows added take it.
    if (table)
        table->width = width;
    DocumentObject::Copy(target);
    if (table)
        table->updateColumnWidths();
}

TableCell& TableRow::addCell()
{
    Ref<TableCell> cell = TableCell::Create();
    TableCell& made = *cell.get();
    addObject2(std::move(cell));
    return made;
}

TableCell& TableRow::addCellWithParagraph()
{
    TableCell& cell = addCell();
    cell.makeParagraph();
    return cell;
}

void TableRow::addCell(Ref<TableCell> cell)
{
    addObject2(std::move(cell));
    // Each added cell divides the width anew: in a row of 300 the second cell brings both to 150,
    // the third brings all to 100.
    updateCellWidths();
}

Table* TableRow::table() const noexcept
{
    return DynamicCast<Table>(parent());
}

TableCell* TableRow::cellAtIndex(int64_t index) const noexcept
{
    return DynamicCast<TableCell>(objectAtIndex(index));
}

bool TableRow::isEmpty() const noexcept
{
    for (const Ref<BaseChildObject>& cell : objects()) {
        auto* each = DynamicCast<TableCell>(cell.get());
        if (each && !each->isEmpty())
            return false;
    }
    return true;
}

uint32_t TableRow::GetBackgroundColor() const noexcept
{
    // Answers with the last cell's colour even where the cells differ; HasBackgroundColor tells
    // whether they agree.
    TableCell* last = cellAtIndex(static_cast<int64_t>(objectCount()) - 1);
    return last ? last->m_colBackground : kNoTableColor;
}

void TableRow::SetBackgroundColor(uint32_t color) noexcept
{
    for (const Ref<BaseChildObject>& cell : objects()) {
        if (auto* each = DynamicCast<TableCell>(cell.get()))
            each->m_colBackground = color;
    }
}

void TableRow::updateCellWidths() noexcept
{
    // Guards the division below against a row without cells.
    if (objectCount() == 0)
        return;
    // Whole division drops the remainder: 100 over three cells gives 33 each, and the last point
    // on the right belongs to no cell.
    const int32_t each = std::max(width, 0) / static_cast<int32_t>(std::min<size_t>(objectCount(), INT32_MAX));
    for (const Ref<BaseChildObject>& cell : objects()) {
        cell->width = each;
        // Nested tables take the cell's width, as the width walk gives it.
        if (auto* container = DynamicCast<TableCell>(cell.get()))
            container->fitContentToWidth();
    }
}

double TableRow::rowHeight()
{
    int64_t tallest = 0;
    for (const Ref<BaseChildObject>& cell : objects()) {
        // Fractions are cut off, so cells 20.6 and 18 high give a row of 20. A row without cells
        // has height 0.
        if (auto* container = DynamicCast<TableCell>(cell.get()))
            tallest = Whole(std::max(static_cast<double>(tallest), container->height()));
    }
    return static_cast<double>(tallest);
}

double TableRow::XOffsetFromTopLevel() noexcept
{
    Table* around = table();
    // A row outside a table has only its own margin as offset.
    return leftMargin + (around ? around->XOffsetFromTopLevel() : 0.0);
}

double TableRow::XFromCell(const TableCell& cell) noexcept
{
    double x = XOffsetFromTopLevel();
    for (const Ref<BaseChildObject>& each : objects()) {
        // Stops at the cell's left edge; for a cell that is not in this row the result is the
        // row's right edge.
        if (each.get() == &cell)
            break;
        x += each->width;
    }
    return x;
}

TableCell* TableRow::cellFromX(double x)
{
    const int64_t at = Whole(x);
    int64_t right = Whole(XOffsetFromTopLevel());
    for (const Ref<BaseChildObject>& cell : objects()) {
        right += cell->width;
        // As in rowFromY, only the far edges are tested: an x left of the row finds the first
        // cell, and one on or past the last right edge finds none.
        if (at < right)
            return DynamicCast<TableCell>(cell.get());
    }
    return nullptr;
}

double TableCell::XOffsetFromTopLevel() noexcept
{
    auto* row = DynamicCast<TableRow>(parent());
    return leftMargin + (row ? row->XFromCell(*this) : 0.0);
}

bool TableRow::HasBackgroundColor() const noexcept
{
    // A row without cells has no colour.
    auto* first = cellAtIndex(0);
    if (!first)
        return false;
    // The first cell is tested along with the rest, which rules out a row whose shared value is
    // kNoTableColor.
    for (const Ref<BaseChildObject>& child : objects()) {
        auto* cell = DynamicCast<TableCell>(child.get());
        if (!cell || cell->m_colBackground == kNoTableColor || cell->m_colBackground != first->m_colBackground)
            return false;
    }
    return true;
}

RefPtr<BaseChildObject> TableRow::copyObject() const
{
    Ref<TableRow> copy = Create();
    Copy(*copy);
    return copy;
}

void TableRow::Copy(BaseChildObject& target) const
{
    BaseChildObject::Copy(target);
}

void TableRow::copyIntoObject(TableRow& target) const
{
    for (const Ref<BaseChildObject>& cell : objects()) {
        auto* source = DynamicCast<TableCell>(cell.get());
        if (!source)
            continue;
        Ref<TableCell> made = TableCell::Create();
        // Filled before it is added, so that the width pass in addCell also fits the copied
        // content.
        source->copyIntoObject(*made);
        target.addCell(std::move(made));
    }
}

Table* TableCell::parentTable() const noexcept
{
    // Two levels up, through the row; a cell without a parent has no table.
    return parent() ? DynamicCast<Table>(parent()->parent()) : nullptr;
}

RefPtr<BaseChildObject> TableCell::copyObject() const
{
    Ref<TableCell> copy = Create();
    Copy(*copy);
    return copy;
}

void TableCell::Copy(BaseChildObject& target) const
{
    DocumentObjectContainer::Copy(target);
    if (auto* cell = DynamicCast<TableCell>(&target))
        cell->m_colBackground = m_colBackground;
}

void TableCell::copyIntoObject(TableCell& target) const
{
    DocumentObjectContainer::copyIntoObject(target);
    target.m_colBackground = m_colBackground;
}

std::vector<TableCell*> Table::cells() const
{
    // Holds this table's own cells, not those of nested tables. The pointers do not own, so they
    // last only as long as the rows keep the cells.
    std::vector<TableCell*> out;
    for (const Ref<BaseChildObject>& row : objects()) {
        for (const Ref<BaseChildObject>& cell : row->objects()) {
            if (auto* each = DynamicCast<TableCell>(cell.get()))
                out.push_back(each);
        }
    }
    return out;
}

Paragraph* Table::firstParagraph() const noexcept
{
    // Through tables that begin a cell, as the caret enters them.
    const Table* table = this;
    // Ends with null when a first cell holds nothing, or after 1000 nested levels, which bounds
    // the descent.
    for (int depth = 0; table && depth < 1000; ++depth) {
        TableCell* cell = table->topLeftCell();
        DocumentObject* first = cell ? cell->firstDocumentObject() : nullptr;
        if (auto* paragraph = DynamicCast<Paragraph>(first))
            return paragraph;
        table = DynamicCast<Table>(first);
    }
    return nullptr;
}

namespace {

// The cell after (before) the given one in reading order, found from its
// row and index: a caret step does not walk the table.
TableCell* NeighbourCell(const Table& table, const TableCell& cell, int step) noexcept
{
    auto* row = DynamicCast<TableRow>(cell.parent());
    if (!row)
        return nullptr;
    const int64_t c = row->indexOfObject(&cell);
    // An index past either end of the row finds no cell, which sends the search on to the
    // neighbouring rows.
    if (TableCell* same = row->cellAtIndex(c + step))
        return same;
    // Rows without cells are passed over. Going back enters a row at its last cell: from the first
    // cell of the second row, a step of -1 reaches the last cell of the first.
    for (int64_t r = table.indexOfObject(row) + step; r >= 0 && r < static_cast<int64_t>(table.objectCount());
         r += step) {
        TableRow* next = table.rowAtIndex(r);
        if (next && next->objectCount())
            return next->cellAtIndex(step > 0 ? 0 : static_cast<int64_t>(next->objectCount()) - 1);
    }
    return nullptr;
}

bool SamePosition(const InsertionPoint& a, const InsertionPoint& b) noexcept
{
    // Compares paragraph and block by identity, not by content.
    return a.paragraph.get() == b.paragraph.get() && a.block.get() == b.block.get() && a.uiBlockIndex == b.uiBlockIndex;
}

// Puts the point at the start (end) of the first cell from the given one
// that has a position: a cell whose first child is a table is entered
// through it; a step never answers true without moving.
bool EnterCell(const Table& table, TableCell* cell, InsertionPoint& ip, int step)
{
    // Kept to tell whether a cell really took the point; one that leaves it unmoved is passed over
    // for the next in the same direction.
    const InsertionPoint before = ip;
    for (; cell; cell = NeighbourCell(table, *cell, step)) {
        if (step > 0)
            cell->moveInsertionPointToStart(ip);
        else
            cell->moveInsertionPointToEnd(ip);
        if (!SamePosition(ip, before))
            return true;
    }
    return false;
}

} // namespace

bool Table::moveBackwards(InsertionPoint& ip, bool* moved)
{
    TableCell* cell = cellFromInsertionPoint(ip);
    // A point outside the table enters it from the end, and the caller's flag is left alone.
    if (!cell)
        return EnterCell(*this, bottomRightCell(), ip, -1);
    // The cell's own answer is dropped: the caller's flag is set only when the caret crosses into
    // another cell.
    bool scratch = false;
    if (cell->stepBackwards(ip, &scratch, false))
        return true;
    // False here means that no earlier cell takes the caret; the point is then still in its cell.
    if (!EnterCell(*this, NeighbourCell(*this, *cell, -1), ip, -1))
        return false;
    if (moved)
        *moved = true;
    return true;
}

bool Table::moveForwards(InsertionPoint& ip, bool* moved)
{
    TableCell* cell = cellFromInsertionPoint(ip);
    // The mirror of moveBackwards: a point from outside enters at the first cell.
    if (!cell)
        return EnterCell(*this, topLeftCell(), ip, 1);
    bool scratch = false;
    if (cell->stepForwards(ip, &scratch, false))
        return true;
    // In a table of two rows and two columns, a caret that can go no further in the first row's
    // second cell goes to the start of the second row's first cell, and the flag becomes true.
    if (!EnterCell(*this, NeighbourCell(*this, *cell, 1), ip, 1))
        return false;
    if (moved)
        *moved = true;
    return true;
}

bool Table::deleteCharacterBeforeInsertionPoint(InsertionPoint& ip)
{
    TableCell* cell = cellFromInsertionPoint(ip);
    // From outside the table nothing is deleted; the caret only moves to the end of the last cell
    // that takes it.
    if (!cell)
        return EnterCell(*this, bottomRightCell(), ip, -1);
    // An empty cell (or the start of one) is never removed: the caret goes
    // to the end of the cell before.
    if (cell->insertionPointIsAtBeginning(ip))
        return EnterCell(*this, NeighbourCell(*this, *cell, -1), ip, -1);
    return cell->deleteCharacterBeforeInsertionPoint(ip);
}

void Table::renumberParagraphs()
{
    // The numbering runs on through the cells in reading order from the
    // first paragraph's number, over the numbered items of its level.
    Paragraph* first = firstParagraph();
    if (!IsNumberedItem(first))
        return;
    // Held in 64 bits, so counting on past INT32_MAX does not overflow; later items then all get
    // INT32_MAX. If the first item is 4 and the levels are 1, 1, 2, 1, the items at level 1 become
    // 4, 5 and 6 and the one at level 2 keeps its number.
    int64_t n = first->GetBulletNumber();
    std::vector<Paragraph*> paragraphs;
    ParagraphsInReadingOrder(*this, paragraphs);
    for (Paragraph* p : paragraphs) {
        if (IsNumberedItem(p) && p->level == first->level)
            p->SetBulletNumber(static_cast<int32_t>(std::min<int64_t>(n++, INT32_MAX)));
    }
}

// The unnamed last parameter is that maximum, unused here: a cell 100 wide allows 95, and one 3
// wide allows 0.
void Table::indentBy(int32_t delta, int32_t minimum, int32_t)
{
    // Each cell's paragraphs stay 5 inside the cell, whatever the caller's
    // maximum.
    for (TableCell* cell : cells())
        cell->indentBy(delta, minimum, std::max(cell->width - 5, 0));
}

void Table::setAlignmentAll(int32_t value)
{
    for (TableCell* cell : cells())
        cell->setAlignment(value);
}

bool Table::updateStyle(const StyleChange& change)
{
    bool changed = false;
    // The call stands left of the || so that the remaining cells are still updated once one has
    // reported a change.
    for (TableCell* cell : cells())
        changed = cell->updateStyle(change) || changed;
    return changed;
}

void Table::setBulletedAll(bool bulleted, bool numbering)
{
    for (TableCell* cell : cells())
        cell->setBulleted(bulleted, numbering);
}

} // namespace kelmo::wp
