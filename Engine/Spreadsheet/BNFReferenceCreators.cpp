/*
 * Builds cell references and ranges from the parse results of formula text. The local creators
 * read column and row indexes from the covered text and place the node on the cookie's sheet; the
 * external creators run a local one on their last sub-result, then move its node to the sheet
 * named by the first. Text that gives no valid indexes yields null, while a missing sheet yields a
 * node marked invalid.
 */
#include "Engine/Spreadsheet/BNFReferenceCreators.h"

#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/BNFHelper.h"
#include "Engine/Spreadsheet/CellRange.h"
#include "Engine/Spreadsheet/CellReference.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <string>

namespace kelmo {

namespace {

// Accepts a null result or one without a grammar node, and answers false for both.
bool IsRule(const BNFResult* result, std::u16string_view name)
{
    return result && result->m_pNode && result->m_pNode->NameIs(name);
}

// Null when the cookie is of another kind or carries no sheet; callers then mark their node
// invalid.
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

// result must not be null; the creators pass sub-results they have already checked or take for
// granted from the grammar.
Ref<String> Trimmed(const BNFResult* result, const String* text)
{
    Ref<String> covered = result->GetResultText(text);
    return MobileHelper::TrimString(covered.get());
}

// WORKSHEET_NAME: an unquoted name trimmed, or a quoted one's inside with
// each doubled apostrophe made single.
Ref<String> SheetNameOf(BNFResult* result, const String* text)
{
    BNFResult* alternative = result ? result->GetSubResult(0) : nullptr;
    if (!alternative)
        return String::Create();
    if (IsRule(alternative, u"UNQUOTED_WORKSHEET_NAME"))
        return Trimmed(alternative, text);
    // A quoted name needs at least three parts, with the inside as the second. With fewer, the
    // name comes out empty.
    BNFResult* parts = alternative->GetSubResultCount() > 2 ? alternative->GetSubResult(1) : nullptr;
    const std::u16string_view inside = parts ? parts->GetResultView(text) : std::u16string_view();
    std::u16string name;
    name.reserve(inside.size());
    // The first apostrophe of a pair is copied and the second skipped, so It''s becomes It's. A
    // single apostrophe is kept.
    for (size_t i = 0; i < inside.size(); ++i) {
        name.push_back(inside[i]);
        if (inside[i] == u'\'' && i + 1 < inside.size() && inside[i + 1] == u'\'')
            ++i;
    }
    return String::Create(name);
}

// Searches the workbook that owns the cookie's sheet, so without that sheet no name can be found.
Worksheet* FindSheet(BNFCreateObjectCookie* cookie, const String* name)
{
    Worksheet* sheet = CookieSheet(cookie);
    Workbook* workbook = sheet ? sheet->GetWorkbook() : nullptr;
    return workbook ? workbook->FindWorksheetByName(name) : nullptr;
}

} // namespace

// Null means the text is no cell address. A good address without a sheet still gives a node,
// marked invalid, so the formula keeps the reference.
RefPtr<Object> RefCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    Ref<String> covered = Trimmed(result, text);
    int32_t col = 0, row = 0;
    bool colFixed = false, rowFixed = false;
    if (!SpreadsheetBaseHelper::GetColRowIndexesEx(covered.get(), &col, &row, &colFixed, &rowFixed))
        return nullptr;
    Worksheet* sheet = CookieSheet(cookie);
    auto reference
        = adoptRef(new CellReference(nullptr, sheet, false, col, row, colFixed, rowFixed, CookieRelative(cookie)));
    if (!sheet)
        reference->SetValid_(false);
    return reference;
}

RefPtr<Object> ExternalRefCellCreator::CreateObject(
    const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    Ref<String> name = SheetNameOf(result->GetSubResult(0), text);
    // The local creator does the address parsing and puts the node on the cookie's sheet for the
    // moment.
    RefPtr<CellReference> reference = DynamicCast<CellReference>(
        RefCellCreator::Create()->CreateObject(text, result->GetLastSubResult(), cookie).get());
    if (!reference)
        return nullptr;
    Worksheet* sheet = FindSheet(cookie, name.get());
    // The sheet is replaced before validity is set, and SetValid_ overrides what the local creator
    // decided: only the named sheet counts here.
    reference->SetRefWorksheet(sheet, true);
    reference->SetValid_(sheet != nullptr);
    return reference;
}

// The rule that matched decides how both ends are read: as cells, as columns or as rows. Both ends
// must parse, otherwise range stays null and so does the result.
RefPtr<Object> AreaCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    BNFResult* alternative = result->GetSubResult(0);
    if (!alternative || alternative->GetSubResultCount() < 2)
        return nullptr;
    // The ends are the first and last sub-results, so whatever the grammar puts between them is
    // ignored.
    Ref<String> first = Trimmed(alternative->GetSubResult(0), text);
    Ref<String> second = Trimmed(alternative->GetLastSubResult(), text);
    Worksheet* sheet = CookieSheet(cookie);
    const bool relative = CookieRelative(cookie);
    int32_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    bool col1Fixed = false, row1Fixed = false, col2Fixed = false, row2Fixed = false;
    RefPtr<CellRange> range;
    if (IsRule(alternative, u"LOCAL_RANGE")) {
        if (SpreadsheetBaseHelper::GetColRowIndexesEx(first.get(), &col1, &row1, &col1Fixed, &row1Fixed)
            && SpreadsheetBaseHelper::GetColRowIndexesEx(second.get(), &col2, &row2, &col2Fixed, &row2Fixed))
            range = adoptRef(new CellRange(nullptr, sheet, false, CellRange::kArea, col1, row1, col2, row2, col1Fixed,
                row1Fixed, col2Fixed, row2Fixed, relative));
    } else if (IsRule(alternative, u"LOCAL_COLUMN_RANGE")) {
        // Columns such as A:C carry no rows, so the row indexes are passed as 0 and not fixed;
        // kColumns marks the range as whole columns.
        if (SpreadsheetBaseHelper::GetColIndexEx(first.get(), &col1, &col1Fixed)
            && SpreadsheetBaseHelper::GetColIndexEx(second.get(), &col2, &col2Fixed))
            range = adoptRef(new CellRange(nullptr, sheet, false, CellRange::kColumns, col1, 0, col2, 0, col1Fixed,
                false, col2Fixed, false, relative));
    } else if (SpreadsheetBaseHelper::GetRowIndexEx(first.get(), &row1, &row1Fixed)
        && SpreadsheetBaseHelper::GetRowIndexEx(second.get(), &row2, &row2Fixed)) {
        // Any rule other than the two above is read as rows, with the column indexes passed as 0.
        range = adoptRef(new CellRange(
            nullptr, sheet, false, CellRange::kRows, 0, row1, 0, row2, false, row1Fixed, false, row2Fixed, relative));
    }
    if (range && !sheet)
        range->SetValid_(false);
    return range;
}

// Works like ExternalRefCellCreator, with a range in place of a single cell: parse locally, then
// move to the named sheet and let that sheet alone decide validity.
RefPtr<Object> ExternalAreaCellCreator::CreateObject(
    const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    Ref<String> name = SheetNameOf(result->GetSubResult(0), text);
    RefPtr<CellRange> range = DynamicCast<CellRange>(
        AreaCellCreator::Create()->CreateObject(text, result->GetLastSubResult(), cookie).get());
    if (!range)
        return nullptr;
    Worksheet* sheet = FindSheet(cookie, name.get());
    range->SetRefWorksheet(sheet, true);
    range->SetValid_(sheet != nullptr);
    return range;
}

} // namespace kelmo
