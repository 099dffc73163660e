// XLSXSheet: the sheet views (flags, frozen panes), merged cells and sheet
// protection, read and edited in place.

#include "Engine/XLSX/XLSXSheet.h"

#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <algorithm>

namespace kelmo {

namespace {

bool ReadFlag(const XMLTag* tag, std::u16string_view name, bool fallback)
{
    if (!tag)
        return fallback;
    bool present = false;
    std::u16string_view value = XLSXXMLHelper::RawValue(*tag, name, &present);
    return present ? XLSXXMLHelper::IsTrue(value) : fallback;
}

// A split count as written: digits (a fraction is cut), 0 when it is not
// a count of rows or columns of the sheet.
int32_t SplitOf(const XMLTag& pane, std::u16string_view name, int32_t limit)
{
    double value = 0;
    if (!XLSXXMLHelper::ParseReal(XLSXXMLHelper::RawValue(pane, name), &value) || !(value >= 1))
        return 0;
    return value >= limit ? limit - 1 : int32_t(value);
}

bool CellOf(std::u16string_view text, int32_t* column, int32_t* row)
{
    bool fixedColumn = false, fixedRow = false;
    return !text.empty() && SpreadsheetBaseHelper::ParseCell(text, column, row, &fixedColumn, &fixedRow);
}

bool RangeOf(std::u16string_view text, XLSXSheet::MergeRange* range)
{
    Ref<String> ref = String::Create(text);
    int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (text.empty() || !SpreadsheetBaseHelper::GetRangeIndexes(ref.get(), &c1, &r1, &c2, &r2))
        return false;
    *range = { std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2) };
    return true;
}

Ref<String> RangeText(int32_t column1, int32_t row1, int32_t column2, int32_t row2)
{
    if (column1 == column2 && row1 == row2)
        return SpreadsheetBaseHelper::GetReferenceString(row1, column1);
    return SpreadsheetBaseHelper::GetRangeString(row1, column1, row2, column2);
}

} // namespace

XMLTag* XLSXSheet::FindChildOf(XMLTag* parent, std::u16string_view local, uint32_t n) const
{
    if (!parent)
        return nullptr;
    for (uint32_t i = 0, count = parent->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = parent->GetSubTag(i);
        if (Is(*child, local) && n-- == 0)
            return child;
    }
    return nullptr;
}

XMLTag* XLSXSheet::GetFirstSheetView(bool create)
{
    if (!SetupXMLWorksheetDocument())
        return nullptr;
    XMLTag* views = FindRootChild(u"sheetViews");
    if (!views) {
        if (!create)
            return nullptr;
        views = CreateRootChildInOrder(u"sheetViews");
    }
    XMLTag* view = FindChildOf(views, u"sheetView");
    if (!view && create) {
        view = views->CreateSubTag(NameFor(u"sheetView").get(), false);
        XLSXXMLHelper::SetValue(*view, u"workbookViewId", KSTR("0"));
        m_bChanged = true;
    }
    return view;
}

bool XLSXSheet::GetShowGridlines()
{
    return ReadFlag(GetFirstSheetView(false), u"showGridLines", true);
}

void XLSXSheet::SetShowGridlines(bool show)
{
    XMLTag* view = GetFirstSheetView(!show);
    if (!view || ReadFlag(view, u"showGridLines", true) == show)
        return;
    XLSXXMLHelper::SetValue(*view, u"showGridLines", show ? nullptr : KSTR("0"));
    m_bChanged = true;
}

bool XLSXSheet::GetShowRowColHeaders()
{
    return ReadFlag(GetFirstSheetView(false), u"showRowColHeaders", true);
}

void XLSXSheet::SetShowRowColHeaders(bool show)
{
    XMLTag* view = GetFirstSheetView(!show);
    if (!view || ReadFlag(view, u"showRowColHeaders", true) == show)
        return;
    XLSXXMLHelper::SetValue(*view, u"showRowColHeaders", show ? nullptr : KSTR("0"));
    m_bChanged = true;
}

void XLSXSheet::SetTabSelected(bool selected)
{
    XMLTag* view = GetFirstSheetView(selected);
    if (!view || ReadFlag(view, u"tabSelected", false) == selected)
        return;
    XLSXXMLHelper::SetValue(*view, u"tabSelected", selected ? KSTR("1") : nullptr);
    m_bChanged = true;
}

bool XLSXSheet::GetRightToLeft()
{
    return ReadFlag(GetFirstSheetView(false), u"rightToLeft", false);
}

bool XLSXSheet::GetFrozenPaneInfo(int32_t* column, int32_t* row, int32_t* topLeftColumn, int32_t* topLeftRow)
{
    XMLTag* view = GetFirstSheetView(false);
    if (!view)
        return false;
    int32_t leftColumn = 0, topRow = 0;
    if (!CellOf(XLSXXMLHelper::RawValue(*view, u"topLeftCell"), &leftColumn, &topRow))
        leftColumn = topRow = 0;
    XMLTag* pane = FindChildOf(view, u"pane");
    if (!pane)
        return false;
    std::u16string_view state = XLSXXMLHelper::RawValue(*pane, u"state");
    if (state != u"frozen" && state != u"frozenSplit")
        return false;
    const int64_t firstColumn = int64_t(leftColumn) + SplitOf(*pane, u"xSplit", XLSXLimits::kMaxColumns);
    const int64_t firstRow = int64_t(topRow) + SplitOf(*pane, u"ySplit", XLSXLimits::kMaxRows);
    if (column)
        *column = int32_t(std::min<int64_t>(firstColumn, XLSXLimits::kMaxColumns - 1));
    if (row)
        *row = int32_t(std::min<int64_t>(firstRow, XLSXLimits::kMaxRows - 1));
    if (topLeftColumn)
        *topLeftColumn = leftColumn;
    if (topLeftRow)
        *topLeftRow = topRow;
    return true;
}

void XLSXSheet::FreezePane(int32_t column, int32_t row, int32_t topLeftColumn, int32_t topLeftRow)
{
    XMLTag* view = GetFirstSheetView(true);
    if (!view)
        return;
    XLSXXMLHelper::SetValue(*view, u"topLeftCell",
        topLeftColumn > 0 || topLeftRow > 0 ? RangeText(topLeftColumn, topLeftRow, topLeftColumn, topLeftRow).get()
                                            : nullptr);
    XMLTag* pane = FindChildOf(view, u"pane");
    if (!pane)
        pane = view->CreateSubTagEx(NameFor(u"pane").get(), false, 0);
    XLSXXMLHelper::SetValue(
        *pane, u"xSplit", column > 0 ? XLSXXMLHelper::Decimal(int64_t(column) - topLeftColumn).get() : nullptr);
    XLSXXMLHelper::SetValue(
        *pane, u"ySplit", row > 0 ? XLSXXMLHelper::Decimal(int64_t(row) - topLeftRow).get() : nullptr);
    XLSXXMLHelper::SetValue(*pane, u"topLeftCell", RangeText(column, row, column, row).get());
    XLSXXMLHelper::SetValue(*pane, u"activePane", KSTR("bottomRight"));
    XLSXXMLHelper::SetValue(*pane, u"state", KSTR("frozen"));
    while (XMLTag* selection = FindChildOf(view, u"selection"))
        view->DeleteSubTag(selection);
    m_bChanged = true;
}

void XLSXSheet::UnfreezePane()
{
    XMLTag* view = GetFirstSheetView(false);
    if (!view)
        return;
    XLSXXMLHelper::SetValue(*view, u"topLeftCell", nullptr);
    if (XMLTag* pane = FindChildOf(view, u"pane"))
        view->DeleteSubTag(pane);
    while (XMLTag* selection = FindChildOf(view, u"selection"))
        view->DeleteSubTag(selection);
    m_bChanged = true;
}

std::vector<XLSXSheet::MergeRange> XLSXSheet::GetMergeCellRanges()
{
    std::vector<MergeRange> ranges;
    XMLTag* merges = SetupXMLWorksheetDocument() ? FindRootChild(u"mergeCells") : nullptr;
    if (!merges)
        return ranges;
    for (uint32_t i = 0, count = merges->GetSubTagCount(); i < count; ++i) {
        XMLTag* merge = merges->GetSubTag(i);
        MergeRange range {};
        if (Is(*merge, u"mergeCell") && RangeOf(XLSXXMLHelper::RawValue(*merge, u"ref"), &range))
            ranges.push_back(range);
    }
    return ranges;
}

void XLSXSheet::MergeCells(int32_t column1, int32_t row1, int32_t column2, int32_t row2, bool updateCount)
{
    if (!SetupXMLWorksheetDocument() || column1 < 0 || row1 < 0 || column2 < column1 || row2 < row1)
        return;
    XMLTag* merges = FindRootChild(u"mergeCells");
    if (merges) {
        bool same = false;
        for (uint32_t i = merges->GetSubTagCount(); i-- > 0;) {
            XMLTag* merge = merges->GetSubTag(i);
            MergeRange range {};
            if (!Is(*merge, u"mergeCell") || !RangeOf(XLSXXMLHelper::RawValue(*merge, u"ref"), &range))
                continue;
            if (range.column1 == column1 && range.row1 == row1 && range.column2 == column2 && range.row2 == row2) {
                same = true;
                continue;
            }
            if (range.column1 <= column2 && column1 <= range.column2 && range.row1 <= row2 && row1 <= range.row2) {
                merges->DeleteSubTagAtIndex(i);
                m_bChanged = true;
            }
        }
        if (same) {
            if (updateCount && m_bChanged)
                SetupMergeCellsCount();
            return;
        }
    } else {
        merges = CreateRootChildInOrder(u"mergeCells");
    }
    XMLTag* merge = merges->CreateSubTag(NameFor(u"mergeCell").get(), false);
    XLSXXMLHelper::SetValue(*merge, u"ref", RangeText(column1, row1, column2, row2).get());
    m_bChanged = true;
    if (updateCount)
        SetupMergeCellsCount();
}

bool XLSXSheet::UnmergeCell(int32_t column, int32_t row)
{
    XMLTag* merges = SetupXMLWorksheetDocument() ? FindRootChild(u"mergeCells") : nullptr;
    if (!merges)
        return false;
    bool removed = false;
    for (uint32_t i = merges->GetSubTagCount(); i-- > 0;) {
        XMLTag* merge = merges->GetSubTag(i);
        MergeRange range {};
        if (Is(*merge, u"mergeCell") && RangeOf(XLSXXMLHelper::RawValue(*merge, u"ref"), &range)
            && range.column1 == column && range.row1 == row) {
            merges->DeleteSubTagAtIndex(i);
            removed = true;
        }
    }
    if (!removed)
        return false;
    m_bChanged = true;
    if (merges->GetSubTagCount() == 0)
        UnmergeAllCells();
    else
        SetupMergeCellsCount();
    return true;
}

void XLSXSheet::UnmergeAllCells()
{
    XMLTag* merges = SetupXMLWorksheetDocument() ? FindRootChild(u"mergeCells") : nullptr;
    if (!merges)
        return;
    m_pXMLWorksheetDocument_->GetRootTag()->DeleteSubTag(merges);
    m_bChanged = true;
}

int32_t XLSXSheet::GetMergeCellCount()
{
    XMLTag* merges = SetupXMLWorksheetDocument() ? FindRootChild(u"mergeCells") : nullptr;
    int32_t count = 0;
    if (!merges || !XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(*merges, u"count"), &count))
        return 0;
    return count;
}

void XLSXSheet::SetupMergeCellsCount()
{
    XMLTag* merges = SetupXMLWorksheetDocument() ? FindRootChild(u"mergeCells") : nullptr;
    if (!merges)
        return;
    Ref<String> count = XLSXXMLHelper::Decimal(merges->GetSubTagCount());
    if (XLSXXMLHelper::RawValue(*merges, u"count") == count->View())
        return;
    XLSXXMLHelper::SetValue(*merges, u"count", count.get());
    m_bChanged = true;
}

namespace {

// Each attribute names an action that protection forbids when true, by bit.
constexpr struct {
    std::u16string_view name;
    bool fallback;
} kSheetProtectionFlags[]
    = { { u"selectLockedCells", false }, { u"selectUnlockedCells", false }, { u"autoFilter", true }, { u"sort", true },
          { u"deleteRows", true }, { u"deleteColumns", true }, { u"insertHyperlinks", true }, { u"insertRows", true },
          { u"insertColumns", true }, { u"formatRows", true }, { u"formatColumns", true }, { u"formatCells", true },
          { u"pivotTables", true }, { u"scenarios", false }, { u"objects", false } };

} // namespace

void XLSXSheet::SetProtection(bool isProtected, uint32_t flags)
{
    if (!SetupXMLWorksheetDocument())
        return;
    XMLTag* protection = FindRootChild(u"sheetProtection");
    if (!isProtected) {
        // Lifting protection drops its password with it.
        if (protection) {
            m_pXMLWorksheetDocument_->GetRootTag()->DeleteSubTag(protection);
            m_bChanged = true;
        }
        return;
    }
    if (!protection)
        protection = CreateRootChildInOrder(u"sheetProtection");
    if (!protection)
        return;
    protection->SetAttribute(KSTR("sheet"), KSTR("1"));
    // An attribute is written only where the flag differs from what its
    // absence means, as other writers do.
    for (uint32_t bit = 0; bit < std::size(kSheetProtectionFlags); ++bit) {
        const bool set = (flags >> bit) & 1u;
        Ref<String> name = String::Create(kSheetProtectionFlags[bit].name);
        if (set == kSheetProtectionFlags[bit].fallback)
            protection->DeleteAttributeByName(name.get());
        else
            protection->SetAttribute(name.get(), set ? KSTR("1") : KSTR("0"));
    }
    m_bChanged = true;
}

bool XLSXSheet::GetIsProtectedAndProtectedFlags(uint32_t* flags)
{
    const auto& kFlags = kSheetProtectionFlags;
    if (flags)
        *flags = 0;
    XMLTag* protection = SetupXMLWorksheetDocument() ? FindRootChild(u"sheetProtection") : nullptr;
    if (!protection)
        return false;
    if (flags) {
        for (uint32_t bit = 0; bit < std::size(kFlags); ++bit) {
            if (ReadFlag(protection, kFlags[bit].name, kFlags[bit].fallback))
                *flags |= 1u << bit;
        }
    }
    return ReadFlag(protection, u"sheet", false);
}

} // namespace kelmo
