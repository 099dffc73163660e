/*
 * Turns the matched parts of a formula's grammar into the content nodes that name something:
 * references, ranges, defined names and tables. For cells and ranges a creator cuts the covered
 * texts out of its match and hands them, with the cookie's sheet and relative flag, to functions
 * that know nothing of the grammar. A reference with a sheet name is first built as a local one
 * and then moved, which settles its validity anew. Two outcomes are kept apart: null means the
 * text makes no node, while a node marked invalid reads #REF!. Table columns are checked when the
 * table can be found.
 */
#include "Engine/Spreadsheet/Formula/BNFReferenceCreators.h"

#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/BNFCreators.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Formula/CellDefinedName.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Formula/TableReference.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include "Platform/Foundation/Unicode.h"

#include <string>

namespace kelmo {

namespace {

// Null is allowed for the result and for its node, so callers can pass what GetSubResult gives
// without a test of their own.
bool IsRule(const BNFResult* result, std::u16string_view name)
{
    return result && result->m_pNode && result->m_pNode->NameIs(name);
}

// A cookie of another class counts as having no sheet; a reference or range built from it is then
// marked invalid.
Worksheet* CookieSheet(BNFCreateObjectCookie* cookie)
{
    auto* own = DynamicCast<SpreadsheetBNFCreateObjectCookie>(cookie);
    return own ? own->GetWorksheet() : nullptr;
}

bool CookieRelative(BNFCreateObjectCookie* cookie)
{
    auto* own = DynamicCast<SpreadsheetBNFCreateObjectCookie>(cookie);
    return own && own->IsRelative();
}

Ref<String> Trimmed(const BNFResult* result, const String* text)
{
    Ref<String> covered = result->GetResultText(text);
    return MobileHelper::TrimString(covered.get());
}

// WORKSHEET_NAME: an unquoted name trimmed, or a quoted one's inside with
// each doubled apostrophe made single.
Ref<String> SheetNameOf(BNFResult* result, const String* text)
{
    // Without a match the name is empty, not null, so callers can go straight on to the lookup by
    // name.
    BNFResult* alternative = result ? result->GetSubResult(0) : nullptr;
    if (!alternative)
        return String::Create();
    if (IsRule(alternative, u"UNQUOTED_WORKSHEET_NAME"))
        return Trimmed(alternative, text);
    // The inside of a quoted name is the sub-result between the two quotes, so at least three are
    // needed; with fewer the name stays empty.
    BNFResult* parts = alternative->GetSubResultCount() > 2 ? alternative->GetSubResult(1) : nullptr;
    const std::u16string_view inside = parts ? parts->GetResultView(text) : std::u16string_view();
    std::u16string name;
    name.reserve(inside.size());
    for (size_t i = 0; i < inside.size(); ++i) {
        name.push_back(inside[i]);
        // For the inside Bob''s the apostrophe at index 3 is copied and the one at index 4
        // skipped, giving Bob's. An apostrophe with no twin after it is kept.
        if (inside[i] == u'\'' && i + 1 < inside.size() && inside[i + 1] == u'\'')
            ++i;
    }
    return String::Create(name);
}

// Whether the text has the shape of a cell ([$]letters[$]digits), a column
// ([$]letters) or a row ([$]digits) whatever the numbers: the grammar lets
// XFE1 and ZZZ9999999 through, and they read as #REF!, not as text.
bool HasReferenceShape(const String* text, bool letters, bool digits)
{
    std::u16string_view view = text->View();
    size_t i = 0;
    // At most 3 letters and 7 digits, as the grammar's terminals take.
    auto run = [&](bool wanted, size_t most, auto accepts) {
        // A part that is not wanted passes without moving i, so its characters are left over and
        // fail the length test at the end: B2 asked for letters alone stops at 1 of 2.
        if (!wanted)
            return true;
        if (i < view.size() && view[i] == u'$')
            ++i;
        // The start is taken after the optional $, so a lone $ counts as an empty run and is
        // refused.
        const size_t start = i;
        while (i < view.size() && accepts(view[i]))
            ++i;
        return i > start && i - start <= most;
    };
    // Both runs move the same i, so letters must be read before digits. XFE1 takes three letters,
    // then one digit, and ends at 4, its full length; ABCD1 fails because its run of four letters
    // is over the limit.
    const bool ok = run(letters, 3, [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); })
        && run(digits, 7, [](char16_t c) { return c >= u'0' && c <= u'9'; });
    return ok && i == view.size();
}

// Whether a column and row lie inside the sheet the workbook's format has
// (XFD1048576 is the last cell; XFE1 and row 1048577 are past it).
bool InsideSheet(Worksheet* sheet, int32_t col, int32_t row)
{
    // Indexes count from zero, so row 1048576 is index 1048575. The -1 that stands for an
    // unreadable index fails here, which is how such a place becomes invalid. Callers test the
    // sheet for null first.
    return col >= 0 && row >= 0 && col < CellReference::GetSheetCols(sheet) && row < CellReference::GetSheetRows(sheet);
}

// The sub-result made by the rule of the name, or none.
BNFResult* FindSub(BNFResult* result, std::u16string_view name)
{
    const uint32_t count = result ? result->GetSubResultCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (IsRule(result->GetSubResult(i), name))
            return result->GetSubResult(i);
    }
    return nullptr;
}

// A row part: #Data 0, #This Row -1, #Headers -2, #Totals -3, #All -4 (any
// letter case); 1 for anything else.
int32_t RowPart(const String* name)
{
    // The named parts are all zero or below, so callers take a result above zero to mean an
    // ordinary name.
    const std::u16string_view text = name->View();
    if (Unicode::EqualsIgnoringCase(text, u"#This Row"))
        return TableReference::kThisRow;
    if (Unicode::EqualsIgnoringCase(text, u"#Headers"))
        return TableReference::kHeaders;
    if (Unicode::EqualsIgnoringCase(text, u"#Totals"))
        return TableReference::kTotals;
    // Files also write the whole table and the data body by name.
    if (Unicode::EqualsIgnoringCase(text, u"#All"))
        return TableReference::kAll;
    if (Unicode::EqualsIgnoringCase(text, u"#Data"))
        return TableReference::kData;
    return 1;
}

} // namespace

// Separates a text that is no cell at all (null) from a cell that cannot exist (a node marked
// invalid), so a formula with an impossible address still gets its tree.
RefPtr<CellReference> CreateLocalReference(const String* covered, Worksheet* sheet, bool relative)
{
    int32_t col = 0, row = 0;
    bool colFixed = false, rowFixed = false;
    if (!SpreadsheetBaseHelper::GetColRowIndexesEx(covered, &col, &row, &colFixed, &rowFixed)) {
        if (!HasReferenceShape(covered, true, true))
            return nullptr;
        col = row = -1;
    }
    auto reference = adoptRef(new CellReference(nullptr, sheet, false, col, row, colFixed, rowFixed, relative));
    // Without a sheet there are no bounds to test against, so the reference is invalid then too.
    if (!sheet || !InsideSheet(sheet, col, row))
        reference->SetValid_(false);
    return reference;
}

// The kind picks the index reader for both ends, and a kind other than kArea and kColumns is read
// as rows. The ends are passed on in the order written.
RefPtr<CellRange> CreateLocalArea(
    int32_t kind, const String* first, const String* second, Worksheet* sheet, bool relative)
{
    int32_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    bool col1Fixed = false, row1Fixed = false, col2Fixed = false, row2Fixed = false;
    RefPtr<CellRange> range;
    // A part past the sheet's last row or column makes the range #REF!.
    auto read = [](bool ok, const String* part, bool letters, bool digits, int32_t* a, int32_t* b) {
        // The index reader has already run as the argument ok, so whatever it left in the two
        // outputs is safely replaced by -1 below.
        if (ok)
            return true;
        if (!HasReferenceShape(part, letters, digits))
            return false;
        *a = *b = -1;
        return true;
    };
    if (kind == CellRange::kArea) {
        if (read(SpreadsheetBaseHelper::GetColRowIndexesEx(first, &col1, &row1, &col1Fixed, &row1Fixed), first, true,
                true, &col1, &row1)
            && read(SpreadsheetBaseHelper::GetColRowIndexesEx(second, &col2, &row2, &col2Fixed, &row2Fixed), second,
                true, true, &col2, &row2))
            range = adoptRef(new CellRange(nullptr, sheet, false, CellRange::kArea, col1, row1, col2, row2, col1Fixed,
                row1Fixed, col2Fixed, row2Fixed, relative));
    } else if (kind == CellRange::kColumns) {
        // Rows play no part here, yet row1 and row2 are passed so that an unreadable end sets both
        // its indexes to -1. In A:XFE the first end gives column 0 and leaves row1 at 0; the
        // second, once refused by the reader, gives -1 and -1, and the bounds test below marks the
        // range invalid.
        if (read(SpreadsheetBaseHelper::GetColIndexEx(first, &col1, &col1Fixed), first, true, false, &col1, &row1)
            && read(SpreadsheetBaseHelper::GetColIndexEx(second, &col2, &col2Fixed), second, true, false, &col2, &row2))
            range = adoptRef(new CellRange(nullptr, sheet, false, CellRange::kColumns, col1, 0, col2, 0, col1Fixed,
                false, col2Fixed, false, relative));
    } else if (read(SpreadsheetBaseHelper::GetRowIndexEx(first, &row1, &row1Fixed), first, false, true, &row1, &col1)
        && read(SpreadsheetBaseHelper::GetRowIndexEx(second, &row2, &row2Fixed), second, false, true, &row2, &col2)) {
        range = adoptRef(new CellRange(
            nullptr, sheet, false, CellRange::kRows, 0, row1, 0, row2, false, row1Fixed, false, row2Fixed, relative));
    }
    // For whole columns or rows the unused index still has its initial 0, so it passes the test
    // and the used one decides.
    if (range && (!sheet || !InsideSheet(sheet, col1, row1) || !InsideSheet(sheet, col2, row2)))
        range->SetValid_(false);
    return range;
}

// The sheet is replaced first and validity is then worked out against the new one, since the
// earlier verdict was about another sheet. Contents that are neither a range nor a reference are
// left as they are.
void PlaceReferenceOnNamedSheet(CellContentBase& reference, const String* name, Worksheet* sheet)
{
    Workbook* workbook = sheet ? sheet->GetWorkbook() : nullptr;
    Worksheet* named = workbook ? workbook->FindWorksheetByName(name) : nullptr;
    if (auto* range = DynamicCast<CellRange>(&reference)) {
        range->SetRefWorksheet(named, true);
        // Testing named first keeps InsideSheet from being asked about a null sheet. The old flag
        // takes part as well, so a range already found to be past the end stays #REF! after the
        // move.
        range->SetValid_(named && range->GetValid_() && InsideSheet(named, range->GetLeft(), range->GetTop())
            && InsideSheet(named, range->GetRight(), range->GetBottom()));
    } else if (auto* cell = DynamicCast<CellReference>(&reference)) {
        cell->SetRefWorksheet(named, true);
        // Unlike a range, a cell is judged by its place alone, without its former flag.
        cell->SetValid_(named && InsideSheet(named, cell->GetCol(), cell->GetRow()));
    }
}

RefPtr<Object> RefCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    Ref<String> covered = Trimmed(result, text);
    return CreateLocalReference(covered.get(), CookieSheet(cookie), CookieRelative(cookie));
}

RefPtr<Object> ExternalRefCellCreator::CreateObject(
    const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    // The sheet name is the first sub-result and the local reference the last; what separates them
    // is not read.
    Ref<String> name = SheetNameOf(result->GetSubResult(0), text);
    RefPtr<CellReference> reference = DynamicCast<CellReference>(
        RefCellCreator::Create()->CreateObject(text, result->GetLastSubResult(), cookie).get());
    if (!reference)
        return nullptr;
    PlaceReferenceOnNamedSheet(*reference, name.get(), CookieSheet(cookie));
    return reference;
}

RefPtr<Object> AreaCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    BNFResult* alternative = result->GetSubResult(0);
    if (!alternative || alternative->GetSubResultCount() < 2)
        return nullptr;
    // Taking the first and last sub-results passes over whatever stands between the two ends.
    Ref<String> first = Trimmed(alternative->GetSubResult(0), text);
    Ref<String> second = Trimmed(alternative->GetLastSubResult(), text);
    const int32_t kind = IsRule(alternative, u"LOCAL_RANGE") ? CellRange::kArea
        : IsRule(alternative, u"LOCAL_COLUMN_RANGE")         ? CellRange::kColumns
                                                             : CellRange::kRows;
    return CreateLocalArea(kind, first.get(), second.get(), CookieSheet(cookie), CookieRelative(cookie));
}

RefPtr<Object> ExternalAreaCellCreator::CreateObject(
    const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    Ref<String> name = SheetNameOf(result->GetSubResult(0), text);
    RefPtr<CellRange> range = DynamicCast<CellRange>(
        AreaCellCreator::Create()->CreateObject(text, result->GetLastSubResult(), cookie).get());
    if (!range)
        return nullptr;
    PlaceReferenceOnNamedSheet(*range, name.get(), CookieSheet(cookie));
    return range;
}

// The result is not null even when no sheet of that name is found; the error then simply carries
// no sheet.
RefPtr<CellContentBase> CreateDeletedReference(const String* name, Worksheet* sheet)
{
    Workbook* workbook = sheet ? sheet->GetWorkbook() : nullptr;
    Worksheet* named = workbook ? workbook->FindWorksheetByName(name) : nullptr;
    Ref<CellErrorContent> error = adoptRef(new CellErrorContent(nullptr, 4));
    error->SetDeletedReferenceSheet(named);
    return error;
}

// A deleted place keeps its sheet, as the file wrote it.
RefPtr<Object> DeletedReferenceCellCreator::CreateObject(
    const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    Ref<String> name = SheetNameOf(result->GetSubResult(0), text);
    return CreateDeletedReference(name.get(), CookieSheet(cookie));
}

// The name is not looked up here, so one that is not defined (yet) still makes a node; an empty
// text makes none.
RefPtr<Object> DefinedNameCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie*)
{
    Ref<String> name = Trimmed(result, text);
    if (name->IsEmpty())
        return nullptr;
    return adoptRef(new CellDefinedName(nullptr, name.get()));
}

namespace {

// The name with each escaping apostrophe removed.
Ref<String> DecodeName(std::u16string_view view)
{
    std::u16string name;
    name.reserve(view.size());
    for (size_t i = 0; i < view.size(); ++i) {
        // The character after an apostrophe is taken whatever it is, so Q'#1 reads Q#1 and a
        // doubled apostrophe reads as one. An apostrophe at the very end escapes nothing and is
        // kept.
        if (view[i] == u'\'' && i + 1 < view.size())
            ++i;
        name.push_back(view[i]);
    }
    return String::Create(name);
}

bool HasTableColumn(SpreadsheetTable& table, const String& name)
{
    if (table.FindTableColumn(&name))
        return true;
    // This second pass ignores letter case, so QTY is accepted for a column Qty. Columns without a
    // name are passed over.
    for (const RefPtr<SpreadsheetTableColumn>& candidate : table.GetTableColumns()) {
        if (candidate->Getname() && Unicode::EqualsIgnoringCase(candidate->Getname()->View(), name.View()))
            return true;
    }
    return false;
}

} // namespace

Ref<String> TrimAndDecodeName(const String* text)
{
    // Trimming must come before decoding: an apostrophe, a space and Qty then decode to a name
    // that keeps its escaped leading space, which trimming afterwards would remove.
    Ref<MutableString> trimmed = MobileHelper::TrimString(text);
    return DecodeName(trimmed->View());
}

RefPtr<Object> TableReferenceCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    BNFResult* form = result ? result->GetSubResult(0) : nullptr;
    if (!form || form->GetSubResultCount() == 0)
        return nullptr;
    Ref<String> tableName = Trimmed(form->GetSubResult(0), text);
    Worksheet* holder = nullptr;
    // The table may be null; the lambdas below then skip the column checks, so a formula can name
    // a table that is not there yet.
    SpreadsheetTable* table = TableReference::FindTable(CookieSheet(cookie), tableName.get(), &holder);
    auto decoded = [&](std::u16string_view rule) -> RefPtr<String> {
        BNFResult* part = FindSub(form, rule);
        if (!part)
            return nullptr;
        Ref<String> covered = part->GetResultText(text);
        // A column whose name begins or ends with spaces ("Total ") is
        // named as written; else the name is trimmed.
        if (table) {
            // The untrimmed name is tried first, and is used just when the table has such a
            // column. Otherwise Sales[ Qty ] falls through to the trimmed Qty.
            Ref<String> written = DecodeName(covered->View());
            if (HasTableColumn(*table, *written))
                return written;
        }
        return TrimAndDecodeName(covered.get());
    };
    // A column the table does not have makes no node; a table that is not
    // there (yet) makes one that reads #REF! until it is.
    auto known = [&](const RefPtr<String>& column) { return column && (!table || HasTableColumn(*table, *column)); };
    if (IsRule(form, u"FULL_TABLE_REFERENCE"))
        return adoptRef(new TableReference(nullptr, tableName.get(), nullptr, nullptr, TableReference::kData));
    if (IsRule(form, u"TABLE_CELL_REFERENCE")) {
        RefPtr<String> row = decoded(u"TABLE_CELL_REFERENCE_ROW_NAME");
        RefPtr<String> column = decoded(u"TABLE_CELL_REFERENCE_COLUMN_NAME");
        // A missing row name gives 1, the same as an unknown one, so both are refused by the test
        // below.
        const int32_t part = row ? RowPart(row.get()) : 1;
        if (part > 0 || !known(column))
            return nullptr;
        // One column is written as a span whose first and last column are the same.
        return adoptRef(new TableReference(nullptr, tableName.get(), column.get(), column.get(), part));
    }
    if (IsRule(form, u"TABLE_COLUMN_REFERENCE") || IsRule(form, u"TABLE_BRACKETED_COLUMN_REFERENCE")) {
        RefPtr<String> column
            = decoded(IsRule(form, u"TABLE_COLUMN_REFERENCE") ? u"TABLE_COLUMN_REFERENCE_COLUMN_NAME"
                                                              : u"TABLE_BRACKETED_COLUMN_REFERENCE_COLUMN_NAME");
        if (!column)
            return nullptr;
        // Sales[Qty] and Sales[#Totals] match the same rules, so the name itself decides. #Totals
        // gives -3 and makes a reference to that row part without columns; Qty gives 1 and goes on
        // to the column check. The row part has to be tested first, because known would refuse
        // #Totals as a column.
        const int32_t part = RowPart(column.get());
        if (part <= 0)
            return adoptRef(new TableReference(nullptr, tableName.get(), nullptr, nullptr, part));
        if (!known(column))
            return nullptr;
        return adoptRef(
            new TableReference(nullptr, tableName.get(), column.get(), column.get(), TableReference::kData));
    }
    if (IsRule(form, u"TABLE_ROW_REFERENCE")) {
        RefPtr<String> row = decoded(u"TABLE_ROW_REFERENCE_ROW_NAME");
        RefPtr<String> first = decoded(u"TABLE_ROW_REFERENCE_COLUMN_NAME_1");
        RefPtr<String> last = decoded(u"TABLE_ROW_REFERENCE_COLUMN_NAME_2");
        const int32_t part = row ? RowPart(row.get()) : 1;
        // Both ends of the span must be known, and the row part must be one of the named ones, or
        // no node is made.
        if (part > 0 || !known(first) || !known(last))
            return nullptr;
        return adoptRef(new TableReference(nullptr, tableName.get(), first.get(), last.get(), part));
    }
    // What is left is read as a span of columns over the data rows. A match of another form lacks
    // these sub-results, so both names are null and known refuses them.
    RefPtr<String> first = decoded(u"TABLE_RANGE_REFERENCE_COLUMN_NAME_1");
    RefPtr<String> last = decoded(u"TABLE_RANGE_REFERENCE_COLUMN_NAME_2");
    if (!known(first) || !known(last))
        return nullptr;
    return adoptRef(new TableReference(nullptr, tableName.get(), first.get(), last.get(), TableReference::kData));
}

} // namespace kelmo
