#include "App/Classes/WordProcessor/Table.h"

#include "App/Classes/WordProcessor/Paragraph.h"

#include <algorithm>

namespace kelmo::wp {

TableRow& Table::addRow()
{
    Ref<TableRow> row = TableRow::Create();
    TableRow& made = *row.get();
    addObject2(std::move(row));
    return made;
}

TableCell* Table::topLeftCell() const noexcept
{
    BaseChildObject* row = objectAtIndex(0);
    return row ? DynamicCast<TableCell>(row->objectAtIndex(0)) : nullptr;
}

TableCell* Table::bottomRightCell() const noexcept
{
    BaseChildObject* row = objectAtIndex(static_cast<int64_t>(objectCount()) - 1);
    return row ? DynamicCast<TableCell>(row->objectAtIndex(static_cast<int64_t>(row->objectCount()) - 1)) : nullptr;
}

uint32_t Table::GetBulletNumberIncrement() const noexcept
{
    uint32_t count = 0;
    for (const Ref<BaseChildObject>& row : objects()) {
        for (const Ref<BaseChildObject>& cell : row->objects())
            count += static_cast<uint32_t>(cell->objectCount());
    }
    return count;
}

void Table::updateColumnWidths()
{
    for (const Ref<BaseChildObject>& row : objects()) {
        row->width = width;
        if (auto* each = DynamicCast<TableRow>(row.get()))
            each->updateCellWidths();
    }
}

double Table::height()
{
    double sum = 0;
    for (const Ref<BaseChildObject>& row : objects()) {
        if (auto* each = DynamicCast<TableRow>(row.get()))
            sum += each->rowHeight();
    }
    return sum;
}

void Table::recalculateLines(const LayoutRect&, bool*, int32_t)
{
    recalculateLines();
}

void Table::recalculateLines()
{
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
    double y = layoutY;
    for (const Ref<BaseChildObject>& row : objects()) {
        auto* each = DynamicCast<TableRow>(row.get());
        if (!each)
            continue;
        each->layoutY = y;
        double x = 0;
        for (const Ref<BaseChildObject>& cell : each->objects()) {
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
    for (const Ref<BaseChildObject>& row : objects()) {
        auto* each = DynamicCast<TableRow>(row.get());
        if (!each || point.y < each->layoutY || point.y >= each->layoutY + each->rowHeight())
            continue;
        TableCell* last = nullptr;
        for (const Ref<BaseChildObject>& cell : each->objects()) {
            auto* container = DynamicCast<TableCell>(cell.get());
            if (!container)
                continue;
            last = container;
            if (point.x < container->XOffsetFromTopLevel() + container->width)
                return container->documentObjectContainerFromPoint(point);
        }
        return last ? last->documentObjectContainerFromPoint(point) : nullptr;
    }
    return nullptr;
}

TableCell* Table::cellFromInsertionPoint(const InsertionPoint& ip) const noexcept
{
    for (BaseChildObject* node = ip.paragraph; node; node = node->parent()) {
        if (auto* cell = DynamicCast<TableCell>(node); cell && cell->parentTable() == this)
            return cell;
    }
    return nullptr;
}

bool Table::insertionPoint1(const InsertionPoint& first, const InsertionPoint& second) const noexcept
{
    TableCell* cell = cellFromInsertionPoint(first);
    if (!cell || cell != cellFromInsertionPoint(second) || first.paragraph->parent() != cell
        || second.paragraph->parent() != cell)
        return false;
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
    Copy(*copy);
    return copy;
}

TableCell& TableRow::addCell()
{
    Ref<TableCell> cell = TableCell::Create();
    TableCell& made = *cell.get();
    addObject2(std::move(cell));
    return made;
}

void TableRow::addCell(Ref<TableCell> cell)
{
    addObject2(std::move(cell));
    updateCellWidths();
}

void TableRow::updateCellWidths() noexcept
{
    if (objectCount() == 0)
        return;
    const int32_t each = width / static_cast<int32_t>(objectCount());
    for (const Ref<BaseChildObject>& cell : objects())
        cell->width = each;
}

double TableRow::rowHeight()
{
    double tallest = 0;
    for (const Ref<BaseChildObject>& cell : objects()) {
        if (auto* container = DynamicCast<TableCell>(cell.get()))
            tallest = std::max(tallest, container->height());
    }
    return tallest;
}

double TableCell::XOffsetFromTopLevel() noexcept
{
    return layoutX + std::max(0, leftMarginScaled()) + (parent() ? parent()->XOffsetFromTopLevel() : 0);
}

bool TableRow::HasBackgroundColor() const noexcept
{
    auto* first = DynamicCast<TableCell>(objectAtIndex(0));
    if (!first)
        return false;
    for (const Ref<BaseChildObject>& child : objects()) {
        auto* cell = DynamicCast<TableCell>(child.get());
        if (!cell || cell->m_colBackground == 0xFFFFFF00 || cell->m_colBackground != first->m_colBackground)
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
    if (auto* row = DynamicCast<TableRow>(&target)) {
        row->headerRow = headerRow;
        row->footerRow = footerRow;
    }
}

Table* TableCell::parentTable() const noexcept
{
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

std::vector<TableCell*> Table::cells() const
{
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
    TableCell* cell = topLeftCell();
    return cell ? DynamicCast<Paragraph>(cell->firstDocumentObject()) : nullptr;
}

bool Table::moveBackwards(InsertionPoint& ip, bool* moved)
{
    const std::vector<TableCell*> all = cells();
    TableCell* cell = cellFromInsertionPoint(ip);
    if (!cell) {
        if (all.empty())
            return false;
        all.back()->moveInsertionPointToEnd(ip);
        return true;
    }
    bool scratch = false;
    if (cell->stepBackwards(ip, &scratch, false))
        return true;
    const auto at = std::find(all.begin(), all.end(), cell);
    if (at == all.begin() || at == all.end())
        return false;
    (*(at - 1))->moveInsertionPointToEnd(ip);
    if (moved)
        *moved = true;
    return true;
}

bool Table::moveForwards(InsertionPoint& ip, bool* moved)
{
    const std::vector<TableCell*> all = cells();
    TableCell* cell = cellFromInsertionPoint(ip);
    if (!cell) {
        if (all.empty())
            return false;
        all.front()->moveInsertionPointToStart(ip);
        return true;
    }
    bool scratch = false;
    if (cell->stepForwards(ip, &scratch, false))
        return true;
    const auto at = std::find(all.begin(), all.end(), cell);
    if (at == all.end() || at + 1 == all.end())
        return false;
    (*(at + 1))->moveInsertionPointToStart(ip);
    if (moved)
        *moved = true;
    return true;
}

bool Table::deleteCharacterBeforeInsertionPoint(InsertionPoint& ip)
{
    TableCell* cell = cellFromInsertionPoint(ip);
    if (!cell) {
        TableCell* last = bottomRightCell();
        if (!last)
            return false;
        last->moveInsertionPointToEnd(ip);
        return true;
    }
    if (cell->insertionPointIsAtBeginning(ip)) {
        const std::vector<TableCell*> all = cells();
        const auto at = std::find(all.begin(), all.end(), cell);
        if (at == all.begin() || at == all.end())
            return false;
        (*(at - 1))->moveInsertionPointToEnd(ip);
        return true;
    }
    return cell->deleteCharacterBeforeInsertionPoint(ip);
}

void Table::renumberParagraphs()
{
    for (TableCell* cell : cells()) {
        DocumentObject* previous = nullptr;
        for (const Ref<BaseChildObject>& child : cell->objects()) {
            auto* object = DynamicCast<DocumentObject>(child.get());
            if (!object)
                continue;
            // Each list's first item numbers the ones after it.
            if (object->isBulleted() && object->numbering()
                && !(previous && previous->isBulleted() && previous->numbering()))
                cell->renumberFollowingParagraphs(*object);
            if (auto* inner = DynamicCast<Table>(object))
                inner->renumberParagraphs();
            previous = object;
        }
    }
}

void Table::indentBy(int32_t delta, int32_t minimum, int32_t maximum)
{
    for (TableCell* cell : cells())
        cell->indentBy(delta, minimum, maximum);
}

void Table::setAlignmentAll(int32_t value)
{
    for (TableCell* cell : cells())
        cell->setAlignment(value);
}

bool Table::updateStyle(const StyleChange& change)
{
    bool changed = false;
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
