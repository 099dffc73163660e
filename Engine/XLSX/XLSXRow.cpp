/*
 * Holds one row of a worksheet and its cells, read either from the sheet's raw text or from an XML
 * tag. Cells are built on first use by Setup, and a row still in text form is bound to a tag when
 * one is asked for. m_cells owns one reference to each cell, while m_byColumn only borrows the
 * pointers, sorted by column without repeats, and is filled only when m_cells cannot serve as that
 * index itself. The attribute setters and CreateXLSXCell mark the sheet as changed; SetRowIndex,
 * ShiftCells, TakeXLSXCell and PutXLSXCell make no such call themselves.
 */
#include "Engine/XLSX/XLSXRow.h"

#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXSheetData.h"
#include "Platform/Foundation/Exception.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <algorithm>

namespace kelmo {

// Columns count from 0, and only the column of "r" is used. After a cell at "C1" (column 2), one
// without "r" gets column 3; with previous at -1 the first such cell gets column 0.
int32_t XLSXRow::ColumnOf(XLSXTextView r, int32_t previous)
{
    int32_t column = -1;
    int32_t row = -1;
    XLSXWideRoom room;
    // A cell without a usable "r" follows the one before it.
    if (r.empty() || !SpreadsheetBaseHelper::ParseCell(r.Wide(room), &column, &row, nullptr, nullptr))
        column = previous + 1;
    return column;
}

XLSXRow::~XLSXRow()
{
    // Gives back the references that leakRef handed to the list. m_byColumn must not be released
    // as well, since it owns nothing.
    for (XLSXCell* cell : m_cells)
        cell->deref();
}

// Gives the index a vector of its own before an edit. While the flag is set, m_cells doubles as
// the index, and inserting into both would put a cell in twice.
std::vector<XLSXCell*>& XLSXRow::OwnIndex()
{
    if (m_bCellsByColumn) {
        m_byColumn = m_cells;
        m_bCellsByColumn = false;
    }
    return m_byColumn;
}

XMLTag* XLSXRow::GetXMLRowTag()
{
    if (!m_pXMLRowTag)
        m_pXLSXWorksheet->BindRow(*this);
    return m_pXMLRowTag;
}

// Pairs cells already built from text with the elements of the new tag, by walking the children
// under the same column rules as Setup. This needs m_cells to be in document order still. Before
// Setup there is nothing to pair, as Setup will read the tag itself.
void XLSXRow::BindXMLRowTag(XMLTag* tag)
{
    m_pXMLRowTag = tag;
    if (!m_bSetup)
        return;
    size_t next = 0;
    int32_t previous = -1;
    for (uint32_t i = 0, count = tag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (!m_pXLSXWorksheet->Is(*child, u"c"))
            continue;
        const int32_t column = ColumnOf(XLSXXMLHelper::RawValue(*child, u"r"), previous);
        previous = column;
        if (column < 0 || column >= XLSXLimits::kMaxColumns)
            continue;
        if (next >= m_cells.size())
            EngineException::RaiseReadError();
        m_cells[next++]->BindXMLCellTag(child);
    }
    // Too few elements is an error like too many: some cell would be left without its element.
    if (next != m_cells.size())
        EngineException::RaiseReadError();
}

// Reads from the tag once there is one, as edits are made there, and otherwise from the row's span
// of the sheet text.
XLSXTextView XLSXRow::GetRawAttribute(std::u16string_view name, bool* present) const
{
    if (m_pXMLRowTag)
        return XLSXXMLHelper::RawValue(*m_pXMLRowTag, name, present);
    const XLSXSheetData* text = m_pXLSXWorksheet->GetSheetData();
    return XLSXSheetData::Attribute(text->View({ m_uiTextOffset, m_uiTextLength }), name, present);
}

void XLSXRow::Setup()
{
    if (m_bSetup)
        return;
    m_bSetup = true;
    int32_t previous = -1;
    bool sorted = true;
    // The list is reserved for every child first, so taking the reference
    // over cannot fail half-way.
    auto add = [&](Ref<XLSXCell>&& cell) {
        // An equal column also clears the flag, because a repeated column needs an index separate
        // from the owning list.
        if (!m_cells.empty() && m_cells.back()->GetColumnIndex() >= cell->GetColumnIndex())
            sorted = false;
        m_cells.push_back(cell.leakRef());
    };
    if (!m_pXMLRowTag) {
        const XLSXSheetData* text = m_pXLSXWorksheet->GetSheetData();
        XLSXTextView element = text->View({ m_uiTextOffset, m_uiTextLength });
        size_t position = 0;
        XLSXTextView child;
        std::vector<XLSXSheetData::Span> cells;
        // The spans are collected first so that the number of cells is known before m_cells is
        // reserved.
        while (XLSXSheetData::NextChild(element, position, child))
            cells.push_back(text->SpanOf(child));
        m_cells.reserve(cells.size());
        for (const XLSXSheetData::Span& span : cells) {
            const int32_t column = ColumnOf(XLSXSheetData::Attribute(text->View(span), u"r"), previous);
            // Updated before the range check, so a skipped cell still counts as the predecessor of
            // the next one.
            previous = column;
            if (column < 0 || column >= XLSXLimits::kMaxColumns)
                continue;
            add(XLSXCell::CreateFromText(this, span.offset, column));
        }
    } else {
        // Nearly every child is a cell: the lists grow once.
        m_cells.reserve(m_pXMLRowTag->GetSubTagCount());
        for (uint32_t i = 0, count = m_pXMLRowTag->GetSubTagCount(); i < count; ++i) {
            XMLTag* tag = m_pXMLRowTag->GetSubTag(i);
            if (!m_pXLSXWorksheet->Is(*tag, u"c"))
                continue;
            const int32_t column = ColumnOf(XLSXXMLHelper::RawValue(*tag, u"r"), previous);
            previous = column;
            if (column < 0 || column >= XLSXLimits::kMaxColumns)
                continue;
            add(XLSXCell::Create(this, tag, column));
        }
    }
    m_bCellsByColumn = sorted;
    if (!sorted) {
        m_byColumn = m_cells;
        // The sort is stable so that equal columns stay in document order and unique keeps the
        // first. For cells in columns C, A, A the index holds the first A and C, while m_cells
        // still owns all three.
        std::stable_sort(m_byColumn.begin(), m_byColumn.end(),
            [](const XLSXCell* a, const XLSXCell* b) { return a->GetColumnIndex() < b->GetColumnIndex(); });
        // A repeated column keeps its first cell.
        m_byColumn.erase(
            std::unique(m_byColumn.begin(), m_byColumn.end(),
                [](const XLSXCell* a, const XLSXCell* b) { return a->GetColumnIndex() == b->GetColumnIndex(); }),
            m_byColumn.end());
    }
}

const std::vector<XLSXCell*>& XLSXRow::GetXLSXCells()
{
    Setup();
    return ByColumn();
}

// A binary search, which relies on the index being sorted and free of repeats.
XLSXCell* XLSXRow::GetXLSXCell(int32_t column)
{
    Setup();
    const std::vector<XLSXCell*>& order = ByColumn();
    auto found = std::lower_bound(order.begin(), order.end(), column,
        [](const XLSXCell* cell, int32_t value) { return cell->GetColumnIndex() < value; });
    return found != order.end() && (*found)->GetColumnIndex() == column ? *found : nullptr;
}

// Adds a cell without looking for an existing one, so the column must be free; GetOrCreateXLSXCell
// checks that first. Returns null for a column outside the sheet.
XLSXCell* XLSXRow::CreateXLSXCell(int32_t column)
{
    if (column < 0 || column >= XLSXLimits::kMaxColumns)
        return nullptr;
    Setup();
    std::vector<XLSXCell*>& order = OwnIndex();
    auto next = std::upper_bound(order.begin(), order.end(), column,
        [](int32_t value, const XLSXCell* cell) { return value < cell->GetColumnIndex(); });
    uint32_t position = Tag()->GetSubTagCount();
    // The new element goes in front of the next higher column's element, which keeps the cells
    // ascending: B is placed before C in a row holding A and C.
    if (next != order.end()) {
        int32_t index = Tag()->GetSubTagIndex((*next)->GetXMLCellTag());
        if (index >= 0)
            position = static_cast<uint32_t>(index);
    }
    Ref<String> name = m_pXLSXWorksheet->NameFor(u"c");
    XMLTag* tag = Tag()->CreateSubTagEx(name.get(), false, position);
    Ref<MutableString> r = SpreadsheetBaseHelper::GetReferenceString(m_row, column);
    tag->SetAttribute(KSTR("r"), r.get());
    Ref<XLSXCell> cell = XLSXCell::Create(this, tag, column);
    XLSXCell* created = cell.get();
    // Room is made before the reference is leaked, so push_back cannot fail and lose it. The
    // iterator next stays valid because OwnIndex made order a different vector.
    m_cells.reserve(m_cells.size() + 1);
    order.insert(next, created);
    m_cells.push_back(cell.leakRef());
    m_pXLSXWorksheet->MarkChanged();
    m_pXLSXWorksheet->ExtendDimension(column, m_row);
    return created;
}

XLSXCell* XLSXRow::GetOrCreateXLSXCell(int32_t column)
{
    if (XLSXCell* cell = GetXLSXCell(column))
        return cell;
    return CreateXLSXCell(column);
}

// The "s" attribute counts only beside a true "customFormat"; "s" of 5 alone gives -1, as does a
// negative or unreadable value.
int32_t XLSXRow::GetStyleIndex() const
{
    XLSXTextView custom = GetRawAttribute(u"customFormat");
    if (custom != u"1" && custom != u"true")
        return -1;
    int32_t style = -1;
    XLSXWideRoom room;
    return XLSXXMLHelper::ParseInt32(GetRawAttribute(u"s").Wide(room), &style) && style >= 0 ? style : -1;
}

double XLSXRow::GetRowHeight() const
{
    double height = -1;
    XLSXWideRoom room;
    return XLSXXMLHelper::ParseReal(GetRawAttribute(u"ht").Wide(room), &height) ? height : -1;
}

// Answers -1 without the attribute, 1 for "1" or "true", and 0 for any other text.
int32_t XLSXRow::GetHidden() const
{
    bool present = false;
    XLSXTextView value = GetRawAttribute(u"hidden", &present);
    if (!present)
        return -1;
    return value == u"1" || value == u"true" ? 1 : 0;
}

// Style 0 and below mean no row style, so GetStyleIndex answers -1 afterwards.
void XLSXRow::SetStyleIndex(int32_t style)
{
    if (style < 1) {
        Tag()->SetAttribute(KSTR("customFormat"), KSTR("0"));
        XLSXXMLHelper::SetValue(*Tag(), u"s", nullptr);
    } else {
        Tag()->SetAttribute(KSTR("s"), XLSXXMLHelper::Decimal(style).get());
        Tag()->SetAttribute(KSTR("customFormat"), KSTR("1"));
    }
    m_pXLSXWorksheet->MarkChanged();
}

void XLSXRow::SetRowHeight(double points, int32_t customHeight)
{
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
    // negative heights. A height of 500 is cut to 409.
    if (!(points >= 0))
        points = 0;
    points = std::min(points, XLSXLimits::kMaxRowHeight);
    // A customHeight other than 0 or 1 leaves the attribute as it is.
    if (customHeight == 0)
        XLSXXMLHelper::SetValue(*Tag(), u"customHeight", nullptr);
    else if (customHeight == 1)
        Tag()->SetAttribute(KSTR("customHeight"), KSTR("1"));
    Tag()->SetAttribute(KSTR("ht"), XLSXXMLHelper::Real(points).get());
    m_pXLSXWorksheet->MarkChanged();
}

void XLSXRow::ClearRowHeight()
{
    XLSXXMLHelper::SetValue(*Tag(), u"ht", nullptr);
    XLSXXMLHelper::SetValue(*Tag(), u"customHeight", nullptr);
    m_pXLSXWorksheet->MarkChanged();
}

void XLSXRow::SetHidden(int32_t value)
{
    XLSXXMLHelper::SetValue(*Tag(), u"hidden", value == -1 ? nullptr : value == 1 ? KSTR("1") : KSTR("0"));
    m_pXLSXWorksheet->MarkChanged();
}

void XLSXRow::SetRowIndex(int32_t row)
{
    Setup();
    m_row = row;
    // The model counts rows from 0 and the file from 1, so row 4 is written as "5". The loop below
    // runs over m_cells, not the index, to reach repeated columns too.
    Tag()->SetAttribute(KSTR("r"), XLSXXMLHelper::Decimal(int64_t(row) + 1).get());
    for (XLSXCell* cell : m_cells)
        cell->WritePosition();
}

// With from 5 and delta -2, columns 3 and 4 are taken out and column 5 becomes 3. With a positive
// delta, cells pushed past the last column are taken out instead. Cells taken out are returned and
// their elements are added to removed.
std::vector<Ref<XLSXCell>> XLSXRow::ShiftCells(int32_t from, int32_t delta, std::vector<Ref<XMLTag>>& removed)
{
    Setup();
    std::vector<XLSXCell*>& order = OwnIndex();
    // Both reserved whole: a reference handed over is never dropped by a
    // failed growth.
    std::vector<Ref<XLSXCell>> taken;
    taken.reserve(m_cells.size());
    // A deletion (delta < 0) takes the span [from + delta, from) out first.
    const int64_t spanStart = delta < 0 ? int64_t(from) + delta : int64_t(from);
    std::vector<XLSXCell*> kept;
    kept.reserve(m_cells.size());
    for (XLSXCell* cell : m_cells) {
        // The sums are done in 64 bits so that a large delta cannot overflow before the range
        // check.
        const int64_t column = cell->GetColumnIndex();
        const int64_t moved = column >= from ? column + delta : column;
        const bool inSpan = delta < 0 && column >= spanStart && column < from;
        if (inSpan || moved >= XLSXLimits::kMaxColumns || moved < 0) {
            if (RefPtr<XMLTag> element = Tag()->RemoveSubTag(cell->GetXMLCellTag()))
                removed.push_back(element.releaseNonNull());
            cell->SetXLSXRow(nullptr);
            taken.push_back(adoptRef(cell));
            continue;
        }
        if (moved != column)
            cell->SetColumnIndex(int32_t(moved));
        kept.push_back(cell);
    }
    m_cells = std::move(kept);
    // A null row marks the cells just taken out. They are still alive here because taken holds
    // them. The rest need no new sort, as the moving cells all shift alike into space that has
    // been cleared.
    order.erase(std::remove_if(order.begin(), order.end(), [](const XLSXCell* cell) { return !cell->GetXLSXRow(); }),
        order.end());
    return taken;
}

// Hands the cell and its element to the caller, who can place both elsewhere with PutXLSXCell.
// When the column has no cell, null is returned and element is left untouched; otherwise element
// must point to a valid place.
RefPtr<XLSXCell> XLSXRow::TakeXLSXCell(int32_t column, RefPtr<XMLTag>* element)
{
    XLSXCell* cell = GetXLSXCell(column);
    if (!cell)
        return nullptr;
    std::vector<XLSXCell*>& order = OwnIndex();
    *element = Tag()->RemoveSubTag(cell->GetXMLCellTag());
    order.erase(std::find(order.begin(), order.end(), cell));
    m_cells.erase(std::find(m_cells.begin(), m_cells.end(), cell));
    cell->SetXLSXRow(nullptr);
    // The list's reference goes to the caller.
    return adoptRef(cell);
}

// The counterpart of TakeXLSXCell: takes over the cell and inserts its element in column order.
// The caller passes a column that is within the sheet and free in this row.
void XLSXRow::PutXLSXCell(Ref<XLSXCell> cell, Ref<XMLTag> element, int32_t column)
{
    Setup();
    std::vector<XLSXCell*>& order = OwnIndex();
    auto next = std::upper_bound(order.begin(), order.end(), column,
        [](int32_t value, const XLSXCell* c) { return value < c->GetColumnIndex(); });
    uint32_t position = Tag()->GetSubTagCount();
    if (next != order.end()) {
        int32_t index = Tag()->GetSubTagIndex((*next)->GetXMLCellTag());
        if (index >= 0)
            position = static_cast<uint32_t>(index);
    }
    Tag()->InsertTag(std::move(element), position, true);
    cell->SetXLSXRow(this);
    cell->SetColumnIndex(column);
    m_cells.reserve(m_cells.size() + 1);
    order.insert(next, cell.get());
    m_cells.push_back(cell.leakRef());
}

} // namespace kelmo
