/*
 * Turns a table name, optional column names and a row part into a rectangle of cells, and writes
 * them back as formula text. Resolve asks GetBounds for the rectangle; GetBounds finds the table
 * through FindTable and the columns through ColumnOffset, then takes the rows from the row part.
 * No lookup result is kept between calls. DoGetEditString works from the stored names alone, so it
 * gives a text even when the table no longer exists.
 */
#include "Engine/Spreadsheet/Formula/TableReference.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Unicode.h"

namespace kelmo {

namespace {

RefPtr<String> CopyOf(const String* text)
{
    return text ? RefPtr<String>(text->Copy()) : nullptr;
}

// The first match on the sheet wins, and tables without a name are passed over. The name must not
// be null, which FindTable checks before it calls. The pointer returned is borrowed.
SpreadsheetTable* TableOn(Worksheet* sheet, const String* name)
{
    for (const RefPtr<SpreadsheetTable>& table : sheet->GetTables()) {
        if (table->Getname() && Unicode::EqualsIgnoringCase(table->Getname()->View(), name->View()))
            return table.get();
    }
    return nullptr;
}

// The column's offset in the table; -1 when the table has no such column.
int64_t ColumnOffset(SpreadsheetTable* table, const String* name)
{
    SpreadsheetTableColumn* column = table->FindTableColumn(name);
    if (!column) {
        for (const RefPtr<SpreadsheetTableColumn>& candidate : table->GetTableColumns()) {
            if (candidate->Getname() && Unicode::EqualsIgnoringCase(candidate->Getname()->View(), name->View())) {
                column = candidate.get();
                break;
            }
        }
    }
    return column ? int64_t(column->GetOffset()) : -1;
}

} // namespace

// A missing second column takes the first one's name, so GetBounds can look up both without a
// special case. With no first column, GetBounds and DoGetEditString ignore the second.
TableReference::TableReference(
    Object* parent, const String* table, const String* column1, const String* column2, int32_t row)
    : CellIndirectContent(parent),
      m_psTable(CopyOf(table)),
      m_psColumn1(CopyOf(column1)),
      m_psColumn2(CopyOf(column2 ? column2 : column1)),
      m_iRow(row)
{
}

// The names are shared with the source by reference, not copied. A null source gives a node with
// no table name, for which GetBounds answers false.
TableReference::TableReference(Object* parent, const TableReference* source)
    : CellIndirectContent(parent, source),
      m_psTable(source ? source->m_psTable : nullptr),
      m_psColumn1(source ? source->m_psColumn1 : nullptr),
      m_psColumn2(source ? source->m_psColumn2 : nullptr),
      m_iRow(source ? source->m_iRow : 0)
{
}

SpreadsheetTable* TableReference::FindTable(Worksheet* sheet, const String* name, Worksheet** holder)
{
    *holder = nullptr;
    if (!sheet || !name)
        return nullptr;
    // The sheet's own table must be tried first, or a table of the same name on an earlier sheet
    // would win.
    if (SpreadsheetTable* own = TableOn(sheet, name)) {
        *holder = sheet;
        return own;
    }
    Workbook* workbook = sheet->GetWorkbook();
    const uint32_t count = workbook ? workbook->GetWorksheetCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        Worksheet* other = workbook->FindWorksheetByIndex(i);
        if (SpreadsheetTable* table = other ? TableOn(other, name) : nullptr) {
            *holder = other;
            return table;
        }
    }
    return nullptr;
}

bool TableReference::GetBounds(
    CellContext* context, Worksheet** sheet, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const
{
    context = EffectiveContext(context);
    SpreadsheetTable* table = FindTable(context ? context->GetWorksheet() : nullptr, m_psTable.get(), sheet);
    if (!table)
        return false;
    // Columns and rows are added up in 64 bits, so a sum past the 32-bit range is still exact when
    // the return line tests it.
    const int64_t tableLeft = table->GetLeftColumn();
    int64_t first = tableLeft;
    int64_t last = table->GetRightColumn();
    if (m_psColumn1) {
        const int64_t offset1 = ColumnOffset(table, m_psColumn1.get());
        const int64_t offset2 = ColumnOffset(table, m_psColumn2.get());
        if (offset1 < 0 || offset2 < 0)
            return false;
        // Offsets count from the table's left column, and min and max let the pair be named in
        // either order: with the table at column 3 and offsets 2 and 0, the range is 3 to 5.
        first = tableLeft + std::min(offset1, offset2);
        last = tableLeft + std::max(offset1, offset2);
    }
    int64_t rowTop = 0, rowBottom = 0;
    switch (m_iRow) {
    case kData:
        rowTop = table->GetFirstDataRow();
        rowBottom = table->GetLastDataRow();
        break;
    case kThisRow:
        if (!context)
            return false;
        rowTop = rowBottom = context->GetAbsRow();
        break;
    case kHeaders:
        if (table->GetHeaderRowsCount() < 1)
            return false;
        rowTop = table->GetTopRow();
        // Both ends are inclusive, hence the 1: top row 4 with one header row gives 4 to 4.
        rowBottom = rowTop + table->GetHeaderRowsCount() - 1;
        break;
    case kTotals:
        if (table->GetTotalsRowsCount() < 1)
            return false;
        rowBottom = table->GetBottomRow();
        rowTop = rowBottom - table->GetTotalsRowsCount() + 1;
        break;
    case kAll:
        rowTop = table->GetTopRow();
        rowBottom = table->GetBottomRow();
        break;
    default:
        return false;
    }
    *left = int32_t(first);
    *right = int32_t(last);
    *top = int32_t(rowTop);
    *bottom = int32_t(rowBottom);
    // The outputs are already written even when this test fails, so they mean something only after
    // true.
    return first >= 0 && rowTop >= 0 && last <= INT32_MAX && rowBottom <= INT32_MAX;
}

RefPtr<CellContentBase> TableReference::Resolve(CellContext* context, int32_t* error) const
{
    *error = 4;
    Worksheet* sheet = nullptr;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    // The preset 4, the code of #REF!, stands when this fails. The empty case below also returns
    // null but with error 0, so only the error tells the two apart.
    if (!GetBounds(context, &sheet, &left, &top, &right, &bottom))
        return nullptr;
    *error = 0;
    // A table without data rows covers no cell: its body reads as empty,
    // never as the rows around it.
    if (bottom < top)
        return nullptr;
    return adoptRef(
        new CellRange(nullptr, sheet, true, CellRange::kArea, left, top, right, bottom, true, true, true, true, false));
}

void TableReference::AppendEncodeRowColumnName(MutableString& text, const String* name)
{
    if (!name)
        return;
    for (char16_t c : name->View()) {
        // Qty[1] becomes Qty'[1'], so the name's own brackets cannot be taken for the syntax
        // around it.
        if (c == u'\'' || c == u'[' || c == u']')
            text.AppendChar(u'\'');
        text.AppendChar(c);
    }
}

RefPtr<String> TableReference::DoGetEditString(bool) const
{
    Ref<MutableString> text = MutableString::Create();
    text->Append(m_psTable ? *m_psTable : *String::Create(u"UNKNOWN"));
    // Without a column, a part such as [#Totals] brings its own brackets. The outer pair is needed
    // for a column or for plain data, as in Sales[].
    const bool brackets = m_psColumn1 || m_iRow == kData;
    if (brackets)
        text->AppendChar(u'[');
    // A one-column reference holds the same name twice, and this comparison keeps it from being
    // written as a pair.
    const bool twoColumns
        = m_psColumn1 && m_psColumn2 && !MobileHelper::MatchString(m_psColumn1.get(), m_psColumn2.get());
    if (m_iRow == kThisRow || m_iRow == kHeaders || m_iRow == kTotals || m_iRow == kAll) {
        static constexpr std::u16string_view kParts[] = { u"[#This Row]", u"[#Headers]", u"[#Totals]", u"[#All]" };
        // The array follows the enum's order: kThisRow, -1, gives index 0 and kAll, -4, gives
        // index 3.
        text->Append(kParts[-m_iRow - 1]);
        if (m_psColumn1) {
            text->Append(*String::Create(u",["));
            AppendEncodeRowColumnName(*text, m_psColumn1.get());
            text->AppendChar(u']');
            if (twoColumns) {
                text->Append(*String::Create(u":["));
                AppendEncodeRowColumnName(*text, m_psColumn2.get());
                text->AppendChar(u']');
            }
        }
    } else if (m_iRow == kData && m_psColumn1) {
        const std::u16string_view name = m_psColumn1->View();
        // A name with spaces at its ends is read back whole only inside its
        // own brackets (T[[Qty ]]), as files write it.
        const bool ownBrackets = !name.empty() && (name.front() == u' ' || name.back() == u' ');
        if (!twoColumns && !ownBrackets) {
            AppendEncodeRowColumnName(*text, m_psColumn1.get());
        } else if (!twoColumns) {
            text->AppendChar(u'[');
            AppendEncodeRowColumnName(*text, m_psColumn1.get());
            text->AppendChar(u']');
        } else {
            text->AppendChar(u'[');
            AppendEncodeRowColumnName(*text, m_psColumn1.get());
            text->Append(*String::Create(u"]:["));
            AppendEncodeRowColumnName(*text, m_psColumn2.get());
            text->AppendChar(u']');
        }
    }
    if (brackets)
        text->AppendChar(u']');
    return text;
}

} // namespace kelmo
