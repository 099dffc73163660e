/*
 * Resolves table formatting by walking a style's elements in stored order and taking the first one
 * that carries the wanted part (background, font or border line) and applies to the cell, so the
 * walks depend on SortTableStyleElements having put higher types first.
 * TableStyleElementRangeIfApplies is the one geometric test behind them, and it also yields the
 * painted band. Edge queries look at the cell and its neighbour: two tables are settled by
 * MeetingLine, while an edge inside one table uses the style's inner lines or band ends. The
 * structural methods shift, grow, shrink or remove tables by comparing the edited band with each
 * table's stored bounds. Tables, elements and lines are handed out as borrowed pointers.
 */
#include "Engine/Spreadsheet/Tables/SpreadsheetTableStyleManager.h"

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <algorithm>
#include <string>

namespace kelmo {

namespace {

// A stripe of sizes first and second holding index k (from the band's
// start): whether it is the first stripe, and its extent. Sizes are summed
// in 64 bits so two sizes near 2^32 cannot wrap; with both 0 every index
// is its own second stripe.
bool TableStripe(int64_t k, uint64_t first, uint64_t second, int64_t* start, int64_t* end)
{
    // Worked example with first 2 and second 1: the period is 3, so k = 4 gives q = 1 and base 3,
    // the first stripe over 3..4, while k = 5 gives q = 2, the second stripe over 5..5. k must not
    // be negative, because the remainder is taken on its unsigned value. With first 0, q < first
    // never holds and every index is in a second stripe.
    const uint64_t period = first + second;
    if (period == 0) {
        *start = *end = k;
        return false;
    }
    const uint64_t q = uint64_t(k) % period;
    const int64_t base = k - int64_t(q);
    if (q < first) {
        *start = base;
        *end = base + int64_t(first) - 1;
        return true;
    }
    *start = base + int64_t(first);
    *end = base + int64_t(period) - 1;
    return false;
}

// Folds "no format" and "format without borders" into one null, so the border walks need a single
// check per element.
FormatBordersInfo* TableBorders(SpreadsheetTableStyleElement* element)
{
    FormatInfo* info = element->GetFormatInfo();
    return info ? info->GetBordersInfo_() : nullptr;
}

} // namespace

// ---- Tables

SpreadsheetTable* SpreadsheetTableStyleManager::GetSpreadsheetTable(int32_t col, int32_t row) const
{
    // A linear search on each call. The result is borrowed from the worksheet's list, so a caller
    // that may trigger RemoveTable has to hold its own reference.
    for (const RefPtr<SpreadsheetTable>& table : m_pWorksheet->GetTables()) {
        if (table->Contains(col, row))
            return table.get();
    }
    return nullptr;
}

// Coordinates arrive in 64 bits and are narrowed only after the grid test, so callers can run past
// the last row or column and have those cells skipped.
void SpreadsheetTableStyleManager::SetTableCellText(int64_t col, int64_t row, const String* text)
{
    if (!m_pWorksheet->IsInsideGrid(col, row))
        return;
    // The setter needs an error object to report into; it is dropped here, so a failed write goes
    // unreported.
    Ref<WorksheetError> scratch = WorksheetError::Create();
    m_pWorksheet->HighLevelSetCellValue(int32_t(col), int32_t(row), text, scratch.get(), -1, 0);
    m_pWorksheet->QueueStructureCellMirror(int32_t(col), int32_t(row));
}

// Table bounds still hold the numbering from before the insertion, while cells are written at
// their new positions. The sheet must therefore have shifted its own cells already, or the empty
// text would overwrite live ones. Example: for a table on rows 5..9, three rows inserted at 2 move
// it to 8..12; inserted at 7 they blank rows 7..9 and stretch it to 5..12.
void SpreadsheetTableStyleManager::InsertRows(int32_t row, int32_t count)
{
    const int64_t lastRow = SpreadsheetLimits::kMaxSheetRows - 1;
    // A copy of the list, since RemoveTable below changes the worksheet's own list during the
    // loop. The counted references also keep a removed table alive until the loop ends.
    std::vector<RefPtr<SpreadsheetTable>> tables = m_pWorksheet->GetTables();
    Ref<String> empty = String::Create();
    for (RefPtr<SpreadsheetTable>& table : tables) {
        const int64_t top = table->GetTopRow(), bottom = table->GetBottomRow();
        if (row < top) {
            // Only the top decides removal. A table whose top still fits but whose bottom would
            // pass the grid is cut at the last row instead.
            if (top + count > lastRow) {
                m_pWorksheet->RemoveTable(table.get()); // pushed off the grid
                continue;
            }
            table->SetTopRow_(int32_t(top + count));
            table->SetBottomRow_(int32_t(std::min(bottom + count, lastRow)));
        } else if (row <= bottom) {
            const int64_t left = table->GetLeftColumn(), right = table->GetRightColumn();
            // Caps the work of blanking the new cells. Above the limit no cell is written, but the
            // table still grows by the full count.
            const uint64_t cells = uint64_t(count) * uint64_t(right - left + 1);
            if (cells <= SpreadsheetLimits::kMaxTableFillCells) {
                for (int64_t r = row; r < int64_t(row) + count; ++r) {
                    for (int64_t c = left; c <= right; ++c)
                        SetTableCellText(c, r, empty.get());
                }
            }
            table->SetBottomRow_(int32_t(std::min(bottom + count, lastRow)));
        }
    }
}

// An insertion at or before the left column shifts the table whole; one further inside widens it
// and adds a column record for each new column. Example: for a table on columns 2..5, two columns
// inserted at 4 become its columns 4 and 5, and the table then spans 2..7.
void SpreadsheetTableStyleManager::InsertCols(int32_t col, int32_t count)
{
    const int64_t lastCol = SpreadsheetLimits::kMaxSheetCols - 1;
    std::vector<RefPtr<SpreadsheetTable>> tables = m_pWorksheet->GetTables();
    Ref<String> empty = String::Create();
    for (RefPtr<SpreadsheetTable>& table : tables) {
        const int64_t left = table->GetLeftColumn(), right = table->GetRightColumn();
        if (col <= left) {
            if (left + count > lastCol) {
                m_pWorksheet->RemoveTable(table.get());
                continue;
            }
            table->SetLeftColumn_(int32_t(left + count));
            table->SetRightColumn_(int32_t(std::min(right + count, lastCol)));
            continue;
        }
        // An insertion just past the right edge does not extend the table.
        if (col > right)
            continue;
        const int64_t top = table->GetTopRow(), bottom = table->GetBottomRow();
        // col is greater than left here, so first is at least 1 and first - 1 cannot wrap below
        // zero.
        const uint32_t first = uint32_t(col - left);
        const auto& columns = table->GetTableColumns();
        // The column just left of the insertion serves as the pattern for the new ones. The
        // counted reference keeps it alive while records are inserted after it. It is null when
        // the table has fewer column records than its width calls for.
        RefPtr<SpreadsheetTableColumn> model = first - 1 < columns.size() ? columns[first - 1] : nullptr;
        // The limit governs only the cells below the top row; the top cell of each new column is
        // written either way.
        const bool fill = uint64_t(count) * uint64_t(bottom - top + 1) <= SpreadsheetLimits::kMaxTableFillCells;
        for (int64_t k = 0; k < count && left + first + k <= lastCol; ++k) {
            // New names are the pattern's name plus a running number: next to "Qty", two new
            // columns become "Qty1" and "Qty2". With no pattern, or a pattern without a name, they
            // are just "1" and "2". The digits are ASCII, so widening each char gives valid
            // UTF-16.
            std::u16string name(model && model->Getname() ? model->Getname()->View() : std::u16string_view());
            for (char digit : std::to_string(k + 1))
                name += char16_t(digit);
            Ref<String> text = String::Create(std::move(name));
            // The same string goes into the top cell and into the column record below, so the two
            // agree.
            SetTableCellText(left + first + k, top, text.get());
            if (fill) {
                for (int64_t r = top + 1; r <= bottom; ++r)
                    SetTableCellText(left + first + k, r, empty.get());
            }
            // The record goes in at offset first + k, so the new columns stand in the same order
            // as their cells. Everything except the name is taken over from the pattern, including
            // its id, totals settings and calculated formula.
            if (model) {
                table->InsertTableColumnAtIndex(uint32_t(first + k), model->Getid(), text.get(),
                    model->GettotalsRowFunction(), model->GettotalsRowLabel(), model->GetdataDxfId(),
                    model->GettotalsRowDxfId(), model->GetcalculatedColumnFormula());
            } else {
                table->InsertTableColumnAtIndex(
                    uint32_t(first + k), nullptr, text.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
            }
        }
        table->SetRightColumn_(int32_t(std::min(right + count, lastCol)));
    }
}

// Handles rows and columns with one set of arithmetic on the half-open band [f, e) against the
// table's inclusive range low..high. The bounds must be in the numbering from before the deletion,
// because the surviving part is renumbered here.
void SpreadsheetTableStyleManager::CleanupTableStyles(
    int64_t firstCol, int64_t endCol, int64_t firstRow, int64_t endRow)
{
    // Tables to drop are gathered first and removed after the loop, since RemoveTable would alter
    // the list being iterated.
    std::vector<RefPtr<SpreadsheetTable>> removed;
    for (const RefPtr<SpreadsheetTable>& table : m_pWorksheet->GetTables()) {
        const bool rows = firstCol == -1 && endCol == -1;
        const int64_t f = rows ? firstRow : firstCol;
        const int64_t e = rows ? endRow : endCol;
        const int64_t n = e - f;
        const int64_t low = rows ? table->GetTopRow() : table->GetLeftColumn();
        const int64_t high = rows ? table->GetBottomRow() : table->GetRightColumn();
        if (n <= 0 || f > high)
            continue; // the band lies after the table
        if (e <= low) {
            // The band lies before the table: it moves.
            rows ? (table->SetTopRow_(int32_t(low - n)), table->SetBottomRow_(int32_t(high - n)))
                 : (table->SetLeftColumn_(int32_t(low - n)), table->SetRightColumn_(int32_t(high - n)));
            continue;
        }
        // The band overlaps the table: it keeps the slots that survive,
        // renumbered as the sheet renumbers them.
        const int64_t firstSurvivor = low < f ? low : e;
        const int64_t lastSurvivor = high >= e ? high : f - 1;
        const int64_t newLow = firstSurvivor < f ? firstSurvivor : firstSurvivor - n;
        const int64_t newHigh = lastSurvivor < f ? lastSurvivor : lastSurvivor - n;
        // The part of the band inside the table, in old numbering. removedOf counts how many of
        // the slots a..b fall in it; the clamp to 0 covers ranges that miss the band and the empty
        // range of a table with no header or totals rows.
        const int64_t overlapFirst = std::max(f, low), overlapLast = std::min(e - 1, high);
        auto removedOf = [&](int64_t a, int64_t b) {
            return std::max<int64_t>(0, std::min(b, overlapLast) - std::max(a, overlapFirst) + 1);
        };
        if (rows) {
            const int64_t header = table->GetHeaderRowsCount(), totals = table->GetTotalsRowsCount();
            const int64_t newHeader = header - removedOf(low, low + header - 1);
            const int64_t newTotals = totals - removedOf(high - totals + 1, high);
            const int64_t survivors = firstSurvivor <= lastSurvivor ? newHigh - newLow + 1 : 0;
            // Totals rows alone do not keep a table. With 1 header, 3 data and 1 totals row,
            // deleting the header and data leaves 1 survivor and 1 totals row, so the difference
            // is 0 and the table goes. The bounds and counts are stored only past this check, so a
            // dropped table is not half updated.
            if (survivors - newTotals <= 0) {
                removed.push_back(table);
                continue;
            }
            table->SetTopRow_(int32_t(newLow));
            table->SetBottomRow_(int32_t(newHigh));
            table->SetHeaderRowsCount_(uint32_t(newHeader));
            table->SetTotalsRowsCount_(uint32_t(newTotals));
        } else {
            if (firstSurvivor > lastSurvivor) {
                removed.push_back(table);
                continue;
            }
            // Column records are addressed by offset from the table's old left edge, hence low and
            // not newLow.
            table->RemoveTableColumns(uint32_t(overlapFirst - low), uint32_t(overlapLast - overlapFirst + 1));
            table->SetLeftColumn_(int32_t(newLow));
            table->SetRightColumn_(int32_t(newHigh));
        }
    }
    for (RefPtr<SpreadsheetTable>& table : removed)
        m_pWorksheet->RemoveTable(table.get());
}

// ---- Elements

bool SpreadsheetTableStyleManager::TableStyleElementApplies(
    SpreadsheetTable* table, SpreadsheetTableStyleElement* element, int32_t col, int32_t row) const
{
    return TableStyleElementRangeIfApplies(table, element, col, row, nullptr);
}

// Starts from the whole table as the band and lets each type reject the cell or narrow the
// rectangle. band is written only on success, so after a false result it still holds what the
// caller put there.
bool SpreadsheetTableStyleManager::TableStyleElementRangeIfApplies(SpreadsheetTable* table,
    SpreadsheetTableStyleElement* element, int32_t col, int32_t row, SpreadsheetTableBand* band) const
{
    if (!table || !element || !table->Contains(col, row))
        return false;
    SpreadsheetTableStyle* style = table->GetStyle();
    const int64_t left = table->GetLeftColumn(), right = table->GetRightColumn();
    const int64_t top = table->GetTopRow(), bottom = table->GetBottomRow();
    const int64_t firstData = table->GetFirstDataRow(), lastData = table->GetLastDataRow();
    // Both kinds of stripe are limited to data rows, so header and totals rows take none. This
    // test, together with Contains above, also keeps the offsets passed to TableStripe from being
    // negative.
    const bool dataRow = row >= firstData && row <= lastData;
    SpreadsheetTableBand found { left, top, right, bottom };
    const int32_t type = element->GetStyleType();
    switch (type) {
    case 0:
        break;
    case 5:
    case 6: {
        if (!table->GetShowRowStripes() || !dataRow)
            return false;
        int64_t start = 0, end = 0;
        const bool firstStripe = TableStripe(
            row - firstData, style->GetFirstRowStripeSize(), style->GetSecondRowStripeSize(), &start, &end);
        if (firstStripe != (type == 5))
            return false;
        // TableStripe answers in offsets from the first data row; adding firstData turns them back
        // into sheet rows. The left and right bounds stay those of the table.
        found.top = firstData + start;
        found.bottom = firstData + end;
        break;
    }
    case 3:
    case 4: {
        if (!table->GetShowColumnStripes() || !dataRow)
            return false;
        int64_t start = 0, end = 0;
        const bool firstStripe = TableStripe(
            col - left, style->GetFirstColumnStripeSize(), style->GetSecondColumnStripeSize(), &start, &end);
        if (firstStripe != (type == 3))
            return false;
        found.left = left + start;
        found.right = left + end;
        found.top = firstData;
        found.bottom = lastData;
        break;
    }
    case 8:
        // The first and last column reach over the full table height, header and totals rows
        // included. In the corner cells types 9 and 10 come earlier in a sorted style, so they are
        // asked first.
        if (!table->GetShowFirstColumn() || col != left)
            return false;
        found.right = left;
        break;
    case 7:
        if (!table->GetShowLastColumn() || col != right)
            return false;
        found.left = right;
        break;
    case 10:
        // With no totals rows this holds for every row of the table, so the element never applies.
        // The header test below rejects in the same way when there are no header rows.
        if (row <= bottom - int64_t(table->GetTotalsRowsCount()))
            return false;
        found.top = bottom;
        break;
    case 9:
        if (row >= top + int64_t(table->GetHeaderRowsCount()))
            return false;
        // The header band is the top row only, however many header rows.
        found.bottom = top;
        break;
    default:
        return false;
    }
    if (band)
        *band = found;
    return true;
}

SpreadsheetTableStyleElement* SpreadsheetTableStyleManager::GetFillElement(
    int32_t col, int32_t row, SpreadsheetTableBand* band) const
{
    SpreadsheetTable* table = GetSpreadsheetTable(col, row);
    if (!table)
        return nullptr;
    for (const RefPtr<SpreadsheetTableStyleElement>& element : table->GetStyle()->GetTableStyleElements()) {
        FormatInfo* info = element->GetFormatInfo();
        // The background is checked before the geometry, so band is filled only by the element
        // that is returned, never by one that applies but has no fill.
        if (info && info->GetBackgroundInfo_() && TableStyleElementRangeIfApplies(table, element.get(), col, row, band))
            return element.get();
    }
    return nullptr;
}

// The first applying element with a font record wins whole. Attributes are not merged with lower
// elements, even those its record leaves unset.
SpreadsheetTableStyleElement* SpreadsheetTableStyleManager::GetFontElement(int32_t col, int32_t row) const
{
    SpreadsheetTable* table = GetSpreadsheetTable(col, row);
    if (!table)
        return nullptr;
    for (const RefPtr<SpreadsheetTableStyleElement>& element : table->GetStyle()->GetTableStyleElements()) {
        FormatInfo* info = element->GetFormatInfo();
        if (info && info->GetFontInfo_() && TableStyleElementApplies(table, element.get(), col, row))
            return element.get();
    }
    return nullptr;
}

bool SpreadsheetTableStyleManager::GetFontChanges(
    int32_t col, int32_t row, bool baseUnderlined, uint32_t flags, SpreadsheetTableFontChanges* changes) const
{
    *changes = SpreadsheetTableFontChanges();
    SpreadsheetTableStyleElement* element = GetFontElement(col, row);
    if (!element)
        return false;
    // That element's font record alone decides; its presence mask says
    // which of its fields count.
    FormatFontInfo* font = element->GetFormatInfo()->GetFontInfo_();
    // A value counts only when its presence bit is set: 0x1 bold, 0x2 italic, 0x4 strikethrough,
    // 0x8 underline, 0x10 text colour. These bits are numbered differently from those in flags, so
    // the two masks must not be mixed.
    const uint32_t present = font->GetPresenceMask();
    changes->bold = (present & 0x1) && font->GetBold() && !(flags & 0x80);
    changes->italic = (present & 0x2) && font->GetItalic() && !(flags & 0x100);
    changes->strikethrough = (present & 0x4) && font->GetStrikeThrough() && !(flags & 0x400);
    // An underline the cell already has is kept, whatever its kind; the style only adds one where
    // there is none.
    if ((present & 0x8) && font->GetUnderlineType() != 0 && !baseUnderlined && !(flags & 0x200))
        changes->underlineType = font->GetUnderlineType();
    if ((present & 0x10) && font->GetTextColor() && !(flags & 0x4))
        changes->textColor = font->GetTextColor();
    return changes->bold || changes->italic || changes->strikethrough || changes->underlineType != 0
        || changes->textColor;
}

bool SpreadsheetTableStyleManager::GetBorderRecords(int32_t col, int32_t row, const SpreadsheetTableBorderLine base[4],
    const SpreadsheetTableBorderLine defaultBorder[4], uint32_t flags, FormatBorderInfo* records[4]) const
{
    enum { Left, Right, Top, Bottom };
    // The default edges: a side shared with a neighbour shows the
    // neighbour's facing default line when its own is none.
    SpreadsheetTableBorderLine edges[4];
    edges[Left] = defaultBorder[Left];
    if (col > 0 && edges[Left].style == 0)
        edges[Left] = defaultBorder[Right];
    edges[Right] = col > 0 ? edges[Left] : defaultBorder[Right];
    edges[Top] = defaultBorder[Top];
    if (row > 0 && edges[Top].style == 0)
        edges[Top] = defaultBorder[Bottom];
    edges[Bottom] = row > 0 ? edges[Top] : defaultBorder[Bottom];
    // The explicitness bits in the order of the enum: left, right, top, bottom. They do not
    // ascend, so the array must stay in step with the enum.
    const uint32_t bits[4] = { 0x20, 0x40, 0x8, 0x10 };
    bool any = false;
    for (int side = Left; side <= Bottom; ++side) {
        records[side] = nullptr;
        // A cell's own line that differs from the default is kept.
        const bool asDefault = base[side].style == edges[side].style
            && (edges[side].style == 0 || base[side].color == edges[side].color);
        // A side is open to the style when the cell has no line there or one equal to the default
        // edge. If the default edge has style 1 and colour 7, a cell line of style 1 and colour 7
        // gives way, while style 1 and colour 9 stays. A skipped side keeps the null record set
        // above.
        if ((flags & bits[side]) || !(base[side].style == 0 || asDefault))
            continue;
        records[side] = side == Left ? GetCalculatedLeftFormatBorderInfo(col, row)
            : side == Right          ? GetCalculatedRightFormatBorderInfo(col, row)
            : side == Top            ? GetCalculatedTopFormatBorderInfo(col, row)
                                     : GetCalculatedBottomFormatBorderInfo(col, row);
        any = any || records[side];
    }
    return any;
}

// ---- Borders

SpreadsheetTableStyleElement* SpreadsheetTableStyleManager::SideElement(
    int32_t col, int32_t row, SpreadsheetTable* table, Side side, FormatBorderInfo** line) const
{
    *line = nullptr;
    // line is cleared before this exit, so callers may pass an uninitialised pointer and read it
    // whatever the outcome.
    if (!table)
        return nullptr;
    for (const RefPtr<SpreadsheetTableStyleElement>& element : table->GetStyle()->GetTableStyleElements()) {
        FormatBordersInfo* borders = TableBorders(element.get());
        if (!borders || !TableStyleElementApplies(table, element.get(), col, row))
            continue;
        FormatBorderInfo* found = side == Side::Left ? borders->GetLeftBorder()
            : side == Side::Right                    ? borders->GetRightBorder()
            : side == Side::Top                      ? borders->GetTopBorder()
                                                     : borders->GetBottomBorder();
        // An applying element without a line on this side does not end the walk, so a lower type
        // can still supply it. Unlike fonts, the four sides of one cell can come from different
        // elements.
        if (found) {
            *line = found;
            return element.get();
        }
    }
    return nullptr;
}

FormatBorderInfo* SpreadsheetTableStyleManager::GetLeftFormatBorderInfo(
    int32_t col, int32_t row, SpreadsheetTable* table) const
{
    // Left unset because SideElement writes it on every path; the same holds for the other side
    // getters below.
    FormatBorderInfo* line;
    SideElement(col, row, table, Side::Left, &line);
    return line;
}

FormatBorderInfo* SpreadsheetTableStyleManager::GetRightFormatBorderInfo(
    int32_t col, int32_t row, SpreadsheetTable* table) const
{
    FormatBorderInfo* line;
    SideElement(col, row, table, Side::Right, &line);
    return line;
}

FormatBorderInfo* SpreadsheetTableStyleManager::GetTopFormatBorderInfo(
    int32_t col, int32_t row, SpreadsheetTable* table) const
{
    FormatBorderInfo* line;
    SideElement(col, row, table, Side::Top, &line);
    return line;
}

FormatBorderInfo* SpreadsheetTableStyleManager::GetBottomFormatBorderInfo(
    int32_t col, int32_t row, SpreadsheetTable* table) const
{
    FormatBorderInfo* line;
    SideElement(col, row, table, Side::Bottom, &line);
    return line;
}

SpreadsheetTableStyleElement* SpreadsheetTableStyleManager::GetTableStyleEleWithLeftBorder(
    int32_t col, int32_t row, SpreadsheetTable* table) const
{
    FormatBorderInfo* line;
    return SideElement(col, row, table, Side::Left, &line);
}

SpreadsheetTableStyleElement* SpreadsheetTableStyleManager::GetTableStyleEleWithRightBorder(
    int32_t col, int32_t row, SpreadsheetTable* table) const
{
    FormatBorderInfo* line;
    return SideElement(col, row, table, Side::Right, &line);
}

SpreadsheetTableStyleElement* SpreadsheetTableStyleManager::GetTableStyleEleWithTopBorder(
    int32_t col, int32_t row, SpreadsheetTable* table) const
{
    FormatBorderInfo* line;
    return SideElement(col, row, table, Side::Top, &line);
}

SpreadsheetTableStyleElement* SpreadsheetTableStyleManager::GetTableStyleEleWithBottomBorder(
    int32_t col, int32_t row, SpreadsheetTable* table) const
{
    FormatBorderInfo* line;
    return SideElement(col, row, table, Side::Bottom, &line);
}

// Settles an edge shared by two tables so that one line is drawn. The tests run in order: a side
// with no line yields to the other, then the higher element type wins, and only equal types are
// decided by style.
FormatBorderInfo* SpreadsheetTableStyleManager::MeetingLine(SpreadsheetTable* mine,
    SpreadsheetTableStyleElement* mineElement, FormatBorderInfo* mineLine, SpreadsheetTable* theirs,
    SpreadsheetTableStyleElement* theirElement, FormatBorderInfo* theirLine, bool mineFirst) const
{
    if (!mineElement || !theirElement)
        return mineElement ? mineLine : theirElement ? theirLine : nullptr;
    // For example, a header row (9) of one table beats a whole-table element (0) of its neighbour,
    // whatever their styles.
    if (mineElement->GetStyleType() != theirElement->GetStyleType())
        return mineElement->GetStyleType() > theirElement->GetStyleType() ? mineLine : theirLine;
    SpreadsheetTableStyle* mineStyle = mine->GetStyle();
    SpreadsheetTableStyle* theirStyle = theirs->GetStyle();
    // One style on both sides: the left (or upper) table draws the edge,
    // whichever of the two cells asks.
    if (mineStyle == theirStyle)
        return mineFirst ? mineLine : theirLine;
    Workbook* workbook = m_pWorksheet->GetWorkbook();
    // The workbook ranks two different styles, and the line comes from the one it does not name as
    // first. Without a workbook the cell's own style counts as first, so the neighbour's line is
    // taken.
    SpreadsheetTableStyle* first = workbook ? workbook->GetFirstTableStyle(mineStyle, theirStyle) : mineStyle;
    return first == mineStyle ? theirLine : mineLine;
}

FormatBorderInfo* SpreadsheetTableStyleManager::GetCalculatedLeftFormatBorderInfo(int32_t col, int32_t row) const
{
    SpreadsheetTable* mine = GetSpreadsheetTable(col, row);
    SpreadsheetTable* theirs = col > 0 ? GetSpreadsheetTable(col - 1, row) : nullptr;
    if (!mine && !theirs)
        return nullptr;
    // A cell outside any table still shows the border of a table beside it, taken from the facing
    // side of the neighbouring cell.
    if (!mine)
        return GetRightFormatBorderInfo(col - 1, row, theirs);
    if (!theirs)
        return GetLeftFormatBorderInfo(col, row, mine);
    if (mine == theirs) {
        // An edge between two columns of one table uses only the inner vertical line of the first
        // element that applies to this cell; the elements' left and right lines play no part.
        for (const RefPtr<SpreadsheetTableStyleElement>& element : mine->GetStyle()->GetTableStyleElements()) {
            FormatBordersInfo* borders = TableBorders(element.get());
            if (borders && borders->GetVerticalInnerBorder() && TableStyleElementApplies(mine, element.get(), col, row))
                return borders->GetVerticalInnerBorder();
        }
        return nullptr;
    }
    // Both cells lie in different tables, so each is asked for the side facing the other.
    // mineFirst is false because the neighbour is on the left.
    FormatBorderInfo *mineLine, *theirLine;
    SpreadsheetTableStyleElement* mineElement = SideElement(col, row, mine, Side::Left, &mineLine);
    SpreadsheetTableStyleElement* theirElement = SideElement(col - 1, row, theirs, Side::Right, &theirLine);
    return MeetingLine(mine, mineElement, mineLine, theirs, theirElement, theirLine, false);
}

FormatBorderInfo* SpreadsheetTableStyleManager::GetCalculatedRightFormatBorderInfo(int32_t col, int32_t row) const
{
    SpreadsheetTable* mine = GetSpreadsheetTable(col, row);
    // The neighbour is looked up only while it is still on the grid; past the last column the cell
    // is treated as having none.
    SpreadsheetTable* theirs = col + 1 < SpreadsheetLimits::kMaxSheetCols ? GetSpreadsheetTable(col + 1, row) : nullptr;
    if (!mine && !theirs)
        return nullptr;
    if (!mine)
        return GetLeftFormatBorderInfo(col + 1, row, theirs);
    if (!theirs)
        return GetRightFormatBorderInfo(col, row, mine);
    if (mine == theirs) {
        for (const RefPtr<SpreadsheetTableStyleElement>& element : mine->GetStyle()->GetTableStyleElements()) {
            FormatBordersInfo* borders = TableBorders(element.get());
            if (borders && borders->GetVerticalInnerBorder() && TableStyleElementApplies(mine, element.get(), col, row))
                return borders->GetVerticalInnerBorder();
        }
        return nullptr;
    }
    FormatBorderInfo *mineLine, *theirLine;
    SpreadsheetTableStyleElement* mineElement = SideElement(col, row, mine, Side::Right, &mineLine);
    SpreadsheetTableStyleElement* theirElement = SideElement(col + 1, row, theirs, Side::Left, &theirLine);
    // mineFirst is true here because the cell's own table is the left one. The cell across the
    // edge passes false, so with a shared style both settle on the same line.
    return MeetingLine(mine, mineElement, mineLine, theirs, theirElement, theirLine, true);
}

FormatBorderInfo* SpreadsheetTableStyleManager::InnerHorizontalEdge(
    int32_t col, int32_t row, int32_t otherRow, SpreadsheetTable* table) const
{
    // The edge between row and otherRow (one above or below) inside one
    // table: each side's stripe offers its outer line where its band ends
    // at the edge, else its inner line; the higher type decides.
    const bool otherAbove = otherRow < row;
    // Finds the line that one row offers for the edge. edgeIsTop says whether the edge is that
    // row's top or its bottom, which picks the band end to compare.
    auto walk = [&](int32_t at, bool edgeIsTop, FormatBorderInfo** line) -> SpreadsheetTableStyleElement* {
        *line = nullptr;
        for (const RefPtr<SpreadsheetTableStyleElement>& element : table->GetStyle()->GetTableStyleElements()) {
            FormatBordersInfo* borders = TableBorders(element.get());
            SpreadsheetTableBand band;
            if (!borders || !TableStyleElementRangeIfApplies(table, element.get(), col, at, &band))
                continue;
            // The element's outer line is used only where its band starts or stops at this edge.
            // If that line is missing, the inner line is not tried in its place; the walk goes on
            // to the next element.
            FormatBorderInfo* taken = edgeIsTop
                ? (band.top == at ? borders->GetTopBorder() : borders->GetHorizontalInnerBorder())
                : (band.bottom == at ? borders->GetBottomBorder() : borders->GetHorizontalInnerBorder());
            if (taken) {
                *line = taken;
                return element.get();
            }
        }
        return nullptr;
    };
    // Example: header on row 4, data from row 5, asked for the bottom of row 4. The header's band
    // ends there and offers its bottom line (type 9); row 5 finds the whole-table element, whose
    // band began at row 4, and offers its inner horizontal line (type 0). The header's line wins,
    // and asking for the top of row 5 gives the same answer.
    FormatBorderInfo *x, *y;
    SpreadsheetTableStyleElement* d = walk(row, otherAbove, &x);
    SpreadsheetTableStyleElement* e = walk(otherRow, !otherAbove, &y);
    // At least one side found nothing, so the line of the other is used, or null when neither has
    // one.
    if (!d || !e)
        return x ? x : y;
    if (d == e)
        return x;
    return e->GetStyleType() < d->GetStyleType() ? x : y;
}

FormatBorderInfo* SpreadsheetTableStyleManager::GetCalculatedTopFormatBorderInfo(int32_t col, int32_t row) const
{
    SpreadsheetTable* mine = GetSpreadsheetTable(col, row);
    SpreadsheetTable* theirs = row > 0 ? GetSpreadsheetTable(col, row - 1) : nullptr;
    if (!mine && !theirs)
        return nullptr;
    if (!mine)
        return GetBottomFormatBorderInfo(col, row - 1, theirs);
    if (!theirs)
        return GetTopFormatBorderInfo(col, row, mine);
    // Inside one table the choice needs the bands of both rows, as a row stripe, the header or the
    // totals row may end here.
    if (mine == theirs)
        return InnerHorizontalEdge(col, row, row - 1, mine);
    FormatBorderInfo *mineLine, *theirLine;
    SpreadsheetTableStyleElement* mineElement = SideElement(col, row, mine, Side::Top, &mineLine);
    SpreadsheetTableStyleElement* theirElement = SideElement(col, row - 1, theirs, Side::Bottom, &theirLine);
    return MeetingLine(mine, mineElement, mineLine, theirs, theirElement, theirLine, false);
}

// Mirrors the top edge with the row below as neighbour: its top line faces this cell's bottom, and
// mineFirst is true because the cell's table is the upper one.
FormatBorderInfo* SpreadsheetTableStyleManager::GetCalculatedBottomFormatBorderInfo(int32_t col, int32_t row) const
{
    SpreadsheetTable* mine = GetSpreadsheetTable(col, row);
    SpreadsheetTable* theirs = row + 1 < SpreadsheetLimits::kMaxSheetRows ? GetSpreadsheetTable(col, row + 1) : nullptr;
    if (!mine && !theirs)
        return nullptr;
    if (!mine)
        return GetTopFormatBorderInfo(col, row + 1, theirs);
    if (!theirs)
        return GetBottomFormatBorderInfo(col, row, mine);
    if (mine == theirs)
        return InnerHorizontalEdge(col, row, row + 1, mine);
    FormatBorderInfo *mineLine, *theirLine;
    SpreadsheetTableStyleElement* mineElement = SideElement(col, row, mine, Side::Bottom, &mineLine);
    SpreadsheetTableStyleElement* theirElement = SideElement(col, row + 1, theirs, Side::Top, &theirLine);
    return MeetingLine(mine, mineElement, mineLine, theirs, theirElement, theirLine, true);
}

} // namespace kelmo
