/*
 * Makes rows and cells in the model, passes a table's right-to-left setting to the backing it is
 * given, and supplies the closing character of a row.
 */
#include "Engine/Document/Table1.h"

#include "Engine/Document/Placeholders.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"

namespace kelmo {

TableRow1* Table1::NewRow_(uint32_t index)
{
    Ref<TableRow1> row = TableRow1::Create();
    TableRow1* raw = row.get();
    AddObject_(std::move(row), index);
    return raw;
}

RefPtr<BaseChildObject1> Table1::newPlaceholderImpl()
{
    return Table1Placeholder::Create();
}

void Table1::LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* modifier)
{
    // The DOC backing finds the table by offset, level and row count, the other by its element;
    // DOC wins if both are given.
    if (doc) {
        doc->SetTableRTL(GetDOCOffset(), GetTableLevel(), GetRowCount(), value);
        return;
    }
    if (modifier)
        modifier->SetTableRTL(m_pDOCXDocumentObject_.get(), value);
}

TableCell1* TableRow1::NewCell_(uint32_t index)
{
    Ref<TableCell1> cell = TableCell1::Create();
    TableCell1* raw = cell.get();
    AddObject_(std::move(cell), index);
    return raw;
}

bool TableRow1::GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit)
{
    // The end mark is the row's last glyph: if the row ends before offset 15, offset 14 yields 7.
    // Zero is refused because subtracting 1 would wrap around.
    uint32_t after = GetGlyphOffsetAfterObject();
    if (after == 0 || offset != after - 1)
        return false;
    *unit = 7;
    return true;
}

RefPtr<BaseChildObject1> TableRow1::newPlaceholderImpl()
{
    return TableRow1Placeholder::Create();
}

RefPtr<BaseChildObject1> TableCell1::newPlaceholderImpl()
{
    return TableCell1Placeholder::Create();
}

} // namespace kelmo
