#include "App/Classes/WordProcessor/Table.h"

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

} // namespace kelmo::wp
