/*
 * Reads a table part's XML into objects and writes row and column edits back into the same tree.
 * XLSXTable::Setup wraps the elements, and XLSXTable::UpdateReferences drives an edit: column
 * entries are added or removed first, while the main range still has its old position, then the
 * main, sort, filter and column ranges are shifted. The wrappers hold bare XMLTag pointers into a
 * tree the table keeps alive through its document reference, so a wrapper must go when its element
 * is deleted. Sort states and sort conditions read their attributes on first use, the other
 * wrappers when they are created.
 */
#include "Engine/XLSX/XLSXTable.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/XLSX/XLSXCondFormat.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXTextEscapes.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

namespace kelmo {

namespace tablexml {

bool NamedTable(const XMLTag& tag, std::u16string_view local)
{
    // Only the local name counts, so a prefixed element such as "x:tableColumn" matches too.
    return XMLNamespaceScope::LocalName(tag.NameView()) == local;
}

XMLTag* FirstChildTable(XMLTag* parent, std::u16string_view local)
{
    // A null parent counts as having no children, so Setup can search below a missing root without
    // a check.
    for (uint32_t i = 0, count = parent ? parent->GetSubTagCount() : 0; i < count; ++i) {
        if (NamedTable(*parent->GetSubTag(i), local))
            return parent->GetSubTag(i);
    }
    return nullptr;
}

uint32_t UIntTable(const XMLTag& tag, std::u16string_view name, uint32_t fallback = 0)
{
    int64_t value = 0;
    // The UINT32_MAX limit makes the cast lossless. Callers here leave the fallback at 0, so a
    // value that does not parse reads as 0.
    return XLSXXMLHelper::ParseUnsigned(XLSXXMLHelper::RawValue(tag, name), UINT32_MAX, &value) ? uint32_t(value)
                                                                                                : fallback;
}

// "1" and "true" set, "0" and "false" clear, anything else the default.
bool FlagTable(const XMLTag& tag, std::u16string_view name, bool fallback)
{
    std::u16string_view value = XLSXXMLHelper::RawValue(tag, name);
    if (value == u"1" || value == u"true")
        return true;
    if (value == u"0" || value == u"false")
        return false;
    return fallback;
}

int32_t TotalsRowFunction(const XMLTag& tag)
{
    // The position in this list is the code that GetTotalsRowFunction returns, so the order must
    // stay: "average" gives 4. An absent or unknown name gives 0, the same as "none".
    static constexpr std::array<std::u16string_view, 10> kFunctions
        = { u"none", u"sum", u"min", u"max", u"average", u"count", u"countNums", u"stdDev", u"var", u"custom" };
    RefPtr<String> value = XLSXXMLHelper::DecodedValue(tag, u"totalsRowFunction");
    for (size_t i = 0; value && i < kFunctions.size(); ++i) {
        if (kFunctions[i] == value->View())
            return int32_t(i);
    }
    return 0;
}

} // namespace tablexml

// ---- References of one attribute

Ref<XLSXRefTag> XLSXRefTag::Create(XMLTag* tag, std::u16string_view attribute)
{
    return adoptRef(new XLSXRefTag(tag, attribute));
}

XLSXRefTag::XLSXRefTag(XMLTag* tag, std::u16string_view attribute)
    : m_pTag(tag),
      m_attribute(attribute),
      m_pReferences(XLSXReferences::Create(tag ? XLSXXMLHelper::DecodedValue(*tag, attribute).get() : nullptr, true))
{
}

SpreadsheetReference* XLSXRefTag::GetFirst() const
{
    return m_pReferences->GetReference(0);
}

bool XLSXRefTag::Update(int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t dc, int32_t dr)
{
    // No change counts as success, so an element without the attribute is not taken for one whose
    // range was deleted.
    if (!m_pReferences->UpdateReferences(c1, r1, c2, r2, dc, dr, true, nullptr))
        return true;
    if (m_pTag)
        XLSXXMLHelper::SetValue(*m_pTag, m_attribute, m_pReferences->GetFormula());
    return !m_pReferences->NoMoreReferences();
}

// ---- Columns and sort state

XLSXTableColumn::XLSXTableColumn(XMLTag* tag) : m_pTag(tag), m_pRefTag(XLSXRefTag::Create(tag, u"ref"))
{
    // Names carry "_xHHHH_" escapes for what attributes cannot hold.
    m_psName = XLSXXMLHelper::DecodedValue(*tag, u"name");
    // The name is kept decoded, so "Net_x000A_Price" is held with a real line feed. A name without
    // escapes keeps its first string.
    if (m_psName && XLSXTextEscapes::HasEscapes(m_psName->View()))
        m_psName = String::Create(XLSXTextEscapes::Decode(m_psName->View()));
    m_psDataCellStyle = XLSXXMLHelper::DecodedValue(*tag, u"dataCellStyle");
    m_uiDataDxfId = tablexml::UIntTable(*tag, u"dataDxfId");
    m_psHeaderRowCellStyle = XLSXXMLHelper::DecodedValue(*tag, u"headerRowCellStyle");
    m_uiHeaderRowDxfId = tablexml::UIntTable(*tag, u"headerRowDxfId");
    m_uiId = tablexml::UIntTable(*tag, u"id");
    m_uiQueryTableFieldId = tablexml::UIntTable(*tag, u"queryTableFieldId");
    m_psTotalsRowCellStyle = XLSXXMLHelper::DecodedValue(*tag, u"totalsRowCellStyle");
    m_uiTotalsRowDxfId = tablexml::UIntTable(*tag, u"totalsRowDxfId");
    m_eTotalsRowFunction = tablexml::TotalsRowFunction(*tag);
    m_psTotalsRowLabel = XLSXXMLHelper::DecodedValue(*tag, u"totalsRowLabel");
    m_psUniqueName = XLSXXMLHelper::DecodedValue(*tag, u"uniqueName");
}

void XLSXSortCondition::Setup()
{
    if (m_bSetup)
        return;
    // The getters call Setup each time; the flag makes the attributes be read once, so later calls
    // return the same XLSXRefTag with its shifted ranges.
    m_bSetup = true;
    m_bDescending = tablexml::FlagTable(*m_pTag, u"descending", false);
    RefPtr<String> by = XLSXXMLHelper::DecodedValue(*m_pTag, u"sortBy");
    // An absent or unknown "sortBy" leaves type 0, sorting by value.
    if (by)
        m_eSortByType = by->View() == u"cellColor" ? 1 : by->View() == u"fontColor" ? 2 : by->View() == u"icon" ? 3 : 0;
    m_pRefTag = XLSXRefTag::Create(m_pTag, u"ref");
    m_psCustomList = XLSXXMLHelper::DecodedValue(*m_pTag, u"customList");
    m_uiDxfId = tablexml::UIntTable(*m_pTag, u"dxfId");
    m_iIconSet = XLSXCFCodes::IconSet(*m_pTag);
    m_uiIconId = tablexml::UIntTable(*m_pTag, u"iconId");
}

void XLSXSortState::Setup()
{
    if (m_bSetup)
        return;
    // Without this guard every getter call would append the conditions to m_pSortConditions again.
    m_bSetup = true;
    m_bColumnSort = tablexml::FlagTable(*m_pTag, u"columnSort", false);
    m_bCaseSensitive = tablexml::FlagTable(*m_pTag, u"caseSensitive", false);
    m_pRefTag = XLSXRefTag::Create(m_pTag, u"ref");
    for (uint32_t i = 0, count = m_pTag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = m_pTag->GetSubTag(i);
        if (tablexml::NamedTable(*child, u"sortCondition"))
            m_pSortConditions.push_back(XLSXSortCondition::Create(child));
    }
}

// ---- Tables

void XLSXTable::Setup(XMLDocument* document, const String* path, XLSXSheet* worksheet, const String* rId)
{
    // This reference keeps the tree alive for all the bare tag pointers taken below. Setup appends
    // to m_pColumns without clearing it, so it is to be called once per table.
    m_pXMLDoc = document;
    m_psPath = path ? RefPtr<String>(path->Copy()) : nullptr;
    m_pWorksheet = worksheet;
    m_psRId = rId ? RefPtr<String>(rId->Copy()) : nullptr;
    m_pRootTag = document ? document->GetRootTag() : nullptr;
    m_pMainRefTag = XLSXRefTag::Create(m_pRootTag, u"ref");
    m_pColumnsTag = tablexml::FirstChildTable(m_pRootTag, u"tableColumns");
    for (uint32_t i = 0, count = m_pColumnsTag ? m_pColumnsTag->GetSubTagCount() : 0; i < count; ++i) {
        XMLTag* child = m_pColumnsTag->GetSubTag(i);
        if (tablexml::NamedTable(*child, u"tableColumn"))
            m_pColumns.push_back(XLSXTableColumn::Create(child));
    }
    m_pStylesInfoTag = tablexml::FirstChildTable(m_pRootTag, u"tableStyleInfo");
    if (m_pStylesInfoTag) {
        m_psStyleName = XLSXXMLHelper::DecodedValue(*m_pStylesInfoTag, u"name");
        m_bShowColumnStripes = tablexml::FlagTable(*m_pStylesInfoTag, u"showColumnStripes", false);
        m_bShowFirstColumn = tablexml::FlagTable(*m_pStylesInfoTag, u"showFirstColumn", false);
        m_bShowLastColumn = tablexml::FlagTable(*m_pStylesInfoTag, u"showLastColumn", false);
        m_bShowRowStripes = tablexml::FlagTable(*m_pStylesInfoTag, u"showRowStripes", false);
    }
    m_pSortStateTag = tablexml::FirstChildTable(m_pRootTag, u"sortState");
    if (m_pSortStateTag)
        m_pSortState = XLSXSortState::Create(m_pSortStateTag);
    if (XMLTag* filter = tablexml::FirstChildTable(m_pRootTag, u"autoFilter"))
        m_pAutoFilterRefTag = XLSXRefTag::Create(filter, u"ref");
}

int32_t XLSXTable::GetHeaderRowCount() const
{
    int32_t value = 1;
    if (m_pRootTag && XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(*m_pRootTag, u"headerRowCount"), &value))
        return value;
    return 1;
}

bool XLSXTable::UpdateReferences(int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t dc, int32_t dr)
{
    constexpr int32_t kEnd = INT32_MAX;
    // Column entries change only when the moved block spans all rows, from 0 to INT32_MAX; a block
    // of part of the rows moves cells, not table columns. A pure row edit has dc 0 and passes this
    // test, but then takes neither branch below.
    const bool wholeColumns = (dc == 0 || (r1 == 0 && r2 == kEnd)) && (dr == 0 || (c1 == 0 && c2 == kEnd));
    // The block that moves left starts just after the deleted columns. Deleting columns 3 and 4
    // moves the block from c1 = 5 by dc = -2, which gives DeleteCols(3, 2). Both calls must come
    // before the main range is updated, as they compare sheet columns with its old position.
    if (wholeColumns && dc < 0)
        DeleteCols(c1 + dc, -dc);
    else if (wholeColumns && dc > 0)
        InsertCols(c1, dc);
    if (!m_pMainRefTag || !m_pMainRefTag->Update(c1, r1, c2, r2, dc, dr))
        return false;
    // The sort state and the filter buttons move with the table; one whose
    // range went is dropped.
    if (m_pSortState && m_pSortStateTag) {
        if (!m_pSortState->GetRefTag()->Update(c1, r1, c2, r2, dc, dr)) {
            m_pRootTag->DeleteSubTag(m_pSortStateTag);
            m_pSortStateTag = nullptr;
            m_pSortState = nullptr;
        } else {
            // A condition on a deleted column goes with it.
            for (const Ref<XLSXSortCondition>& condition : m_pSortState->GetSortConditions()) {
                // The loop runs over the wrappers, not the child elements, so deleting an element
                // does not upset it.
                if (!condition->GetRefTag()->Update(c1, r1, c2, r2, dc, dr))
                    m_pSortStateTag->DeleteSubTag(condition->GetpTag());
            }
            // The old object still lists wrappers of deleted conditions; a new one reads the
            // remaining elements when first asked.
            m_pSortState = XLSXSortState::Create(m_pSortStateTag);
        }
    }
    if (m_pAutoFilterRefTag && !m_pAutoFilterRefTag->Update(c1, r1, c2, r2, dc, dr)) {
        m_pRootTag->DeleteSubTag(m_pAutoFilterRefTag->GetTag());
        m_pAutoFilterRefTag = nullptr;
    }
    // The result is not needed: entries of deleted columns have already left m_pColumns.
    for (const Ref<XLSXTableColumn>& column : m_pColumns)
        column->GetRefTag()->Update(c1, r1, c2, r2, dc, dr);
    if (m_pWorksheet && m_psPath)
        m_pWorksheet->MarkRelatedPartChanged(m_psPath.get());
    return true;
}

void XLSXTable::SetColumnsCount()
{
    if (m_pColumnsTag)
        XLSXXMLHelper::SetValue(*m_pColumnsTag, u"count", XLSXXMLHelper::Decimal(int64_t(m_pColumns.size())).get());
}

void XLSXTable::DeleteCols(int32_t first, int32_t count)
{
    SpreadsheetReference* range = m_pMainRefTag ? m_pMainRefTag->GetFirst() : nullptr;
    if (!range || !range->IsValid() || count <= 0)
        return;
    const int64_t colMin = range->GetColMin(), colMax = range->GetColMax();
    // The deleted span is cut to the table and made relative to its first column. With a table on
    // columns 2 to 5, deleting 3 columns from 4 gives start 2 and end min(7, 6) - 2 = 4, so
    // entries 3 and 2 go. A span wholly left of the table gives an end of 0 or less and removes
    // nothing.
    const int64_t start = std::max<int64_t>(first, colMin) - colMin;
    int64_t end = std::min<int64_t>(int64_t(first) + count, colMax + 1) - colMin;
    // The list may hold fewer entries than the range has columns.
    end = std::min<int64_t>(end, int64_t(m_pColumns.size()));
    // Going from the back keeps the lower indices valid. The element is deleted before the erase,
    // while the wrapper can still give its tag.
    for (int64_t i = end - 1; i >= start && i >= 0; --i) {
        if (m_pColumnsTag)
            m_pColumnsTag->DeleteSubTag(m_pColumns[size_t(i)]->GetpTag());
        m_pColumns.erase(m_pColumns.begin() + i);
    }
    SetColumnsCount();
}

void XLSXTable::InsertCols(int32_t column, int32_t count)
{
    SpreadsheetReference* range = m_pMainRefTag ? m_pMainRefTag->GetFirst() : nullptr;
    if (!range || !range->IsValid())
        return;
    const int32_t colMin = range->GetColMin(), colMax = range->GetColMax(), rowMin = range->GetRowMin();
    // Only an insertion strictly inside widens the table. At colMin the whole table moves right,
    // and past colMax it is not touched.
    if (colMin < column && column <= colMax && count > 0) {
        const uint32_t index = uint32_t(column - colMin);
        // New names are built on the left neighbour's name, or on "Column" when that is missing or
        // empty.
        std::u16string base = u"Column";
        if (index >= 1 && index - 1 < m_pColumns.size()) {
            String* left = m_pColumns[index - 1]->GetName();
            if (left && !left->IsEmpty())
                base = std::u16string(left->View());
        }
        std::unordered_set<std::u16string> taken;
        for (const Ref<XLSXTableColumn>& existing : m_pColumns) {
            if (existing->GetName())
                taken.insert(std::u16string(existing->GetName()->View()));
        }
        // The counter runs on across the new columns. Two columns inserted after "Qty" in a table
        // that also has "Qty1" become "Qty2" and "Qty3".
        uint64_t counter = 0;
        for (int32_t i = 0; i < count; ++i) {
            std::u16string candidate;
            do {
                ++counter;
                const std::string digits = std::to_string(counter);
                candidate = base + std::u16string(digits.begin(), digits.end());
            } while (taken.count(candidate));
            taken.insert(candidate);
            InsertCol(column + i, rowMin, index + uint32_t(i), String::Create(candidate).get());
        }
    }
    SetColumnsCount();
}

void XLSXTable::InsertCol(int32_t sheetColumn, int32_t headerRow, uint32_t index, const String* name)
{
    if (!m_pColumnsTag)
        return;
    // The new id is one above the highest in use, so ids 1, 2 and 5 give 6, and no existing id is
    // reused.
    uint32_t id = 0;
    for (const Ref<XLSXTableColumn>& column : m_pColumns)
        id = std::max(id, column->GetId());
    // Before the element of the column now at index, else after the last.
    uint32_t at = m_pColumnsTag->GetSubTagCount();
    // Positions among the child elements can differ from those in m_pColumns, which holds
    // "tableColumn" elements only, so the place is looked up through the element itself.
    if (index < m_pColumns.size()) {
        const int32_t found = m_pColumnsTag->GetSubTagIndex(m_pColumns[index]->GetpTag());
        if (found >= 0)
            at = uint32_t(found);
    }
    // The new element takes its parent's prefix, which puts it in the same namespace.
    const std::u16string prefix(XMLNamespaceScope::Prefix(m_pColumnsTag->NameView()));
    XMLTag* tag = m_pColumnsTag->CreateSubTagEx(XLSXXMLHelper::QualifiedName(prefix, u"tableColumn").get(), false, at);
    if (!tag)
        return;
    XLSXXMLHelper::SetValue(*tag, u"id", XLSXXMLHelper::Decimal(int64_t(id) + 1).get());
    XLSXXMLHelper::SetValue(*tag, u"name", name);
    // The wrapper reads its attributes when created, so id and name must be set before this. The
    // minimum turns an index past the end into an append.
    m_pColumns.insert(m_pColumns.begin() + std::min<size_t>(index, m_pColumns.size()), XLSXTableColumn::Create(tag));
    // A table without a header row keeps its first row's data.
    if (m_pWorksheet && GetHeaderRowCount() != 0)
        m_pWorksheet->SetCellTextValue(sheetColumn, headerRow, name);
}

} // namespace kelmo
