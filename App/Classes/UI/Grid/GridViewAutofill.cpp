// Filling by dragging: the source range is copied in a repeating cycle
// toward the drag, then numbers and month or day names continue as a
// series; pulling back puts back the cells the fill had covered.

#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/iPhone/SharedHelpers.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// These values travel as plain int32_t through the fill methods. With kNone the touch handler
// returns early and AutoFillCells copies nothing, though it still records the region and redraws.
enum Direction { kNone = 0, kLeft = 1, kUp = 2, kRight = 3, kDown = 4 };
// FillSeries tries the lists in this order and the first match decides, so a name spelled alike in
// full and short form, such as May in English, counts as a full month name.
enum NameList { kMonthNames = 0, kShortMonthNames = 1, kShortDayNames = 2, kDayNames = 3 };
enum CasePattern { kLower, kCapitalised, kUpper };

bool Horizontal(int32_t direction)
{
    return direction == kLeft || direction == kRight;
}

bool Backward(int32_t direction)
{
    return direction == kLeft || direction == kUp;
}

int64_t IndexInList(int32_t list, const String* text)
{
    switch (list) {
    case kMonthNames:
        return IndexOfMonthName(text);
    case kShortMonthNames:
        return IndexOfShortMonthName(text);
    case kShortDayNames:
        return IndexOfShortDayName(text);
    default:
        return IndexOfDayName(text);
    }
}

RefPtr<String> NameInList(int32_t list, int64_t position)
{
    const int64_t size = list == kMonthNames || list == kShortMonthNames ? 12 : 7;
    // Any position wraps around the list.
    const int32_t wrapped = int32_t(((position - 1) % size + size) % size + 1);
    switch (list) {
    case kMonthNames:
        return MobileHelper::GetMonthName(wrapped);
    case kShortMonthNames:
        return MobileHelper::GetShortMonthName(wrapped);
    case kShortDayNames:
        return MobileHelper::GetShortDayName(wrapped);
    default:
        return MobileHelper::GetDayName(wrapped);
    }
}

// Lowers everything first, then raises the first letter of each run of letters, so "o'NEIL"
// becomes "O'Neil". Surrogate halves are left alone, since changing one half would break the pair.
std::u16string Capitalised(std::u16string_view text)
{
    std::u16string out = Unicode::ToLower(text);
    bool wordStart = true;
    for (char16_t& c : out) {
        const bool letter = Unicode::IsLetter(c);
        if (letter && wordStart && !(c >= 0xD800 && c <= 0xDFFF))
            c = char16_t(Unicode::ToTitle(c));
        wordStart = !letter;
    }
    return out;
}

// The upper-case test must come first: a single capital letter equals both its upper and its
// capitalised form, and counts as upper. Mixed case that fits neither test, such as "mAR", falls
// through to kLower.
CasePattern CaseOf(std::u16string_view text)
{
    if (text == Unicode::ToUpper(text))
        return kUpper;
    if (text == Capitalised(text))
        return kCapitalised;
    return kLower;
}

std::u16string Cased(std::u16string_view name, CasePattern pattern)
{
    const std::u16string lower = Unicode::ToLower(name);
    if (pattern == kUpper)
        return Unicode::ToUpper(lower);
    if (pattern == kCapitalised)
        return Capitalised(lower);
    return lower;
}

// The cell's place i along a line of count cells from (col, row), in fill
// order: outwards from the source.
void PlaceInFillOrder(int32_t direction, int32_t col, int32_t row, int32_t count, int32_t i, int64_t& c, int64_t& r)
{
    // Going backward, place 0 is the highest index. Three cells from column 2 come out as 4, 3, 2.
    // The sums are widened to 64 bits so callers can test them against the grid before narrowing.
    const int32_t step = Backward(direction) ? count - 1 - i : i;
    c = Horizontal(direction) ? int64_t(col) + step : col;
    r = Horizontal(direction) ? row : int64_t(row) + step;
}

} // namespace

// Freezes the current selection as the source that every later drag step is measured from. The
// direction stays kNone here, so touch moves do nothing until it is set.
void GridView::autofill()
{
    TurnOnAutofill(true);
    m_autofillDirection = kNone;
    m_initialAutofillRegion = m_selectedRegion;
    redraw();
}

// Either way the last region is reset to the selection, so the next fill compares its length with
// that. Turning on while already on swaps in an empty map and drops what the old one held.
void GridView::TurnOnAutofill(bool on)
{
    m_autofilling = on;
    m_lastAutofillRegion = m_selectedRegion;
    if (on)
        m_autoFillCoveredCells = std::make_unique<std::map<std::u16string, RefPtr<Cell>>>();
    else
        m_autoFillCoveredCells.reset();
}

// Stops at the first cell that exists and has a non-zero data type. No sheet or a negative start
// gives false.
bool GridView::rangeContainsData() const
{
    Worksheet* sheet = worksheet();
    const Region& r = m_selectedRegion;
    if (!sheet || r.row < 0 || r.col < 0)
        return false;
    // Summed in 64 bits so a huge extent can't overflow, then cut to the sheet's own size, so
    // selecting whole columns scans just the rows the sheet has.
    const int64_t rowEnd = std::min<int64_t>(int64_t(r.row) + r.rowExtent, std::min(sheet->GetRowCount(), kMaxRows));
    const int64_t colEnd = std::min<int64_t>(int64_t(r.col) + r.colExtent, std::min(sheet->GetColCount(), kMaxColumns));
    for (int64_t row = r.row; row < rowEnd; ++row)
        for (int64_t col = r.col; col < colEnd; ++col)
            if (sheet->GetCell(int32_t(col), int32_t(row)) && sheet->GetCellDataType(int32_t(col), int32_t(row)) != 0)
                return true;
    return false;
}

void GridView::handleTouchMovedForAutofill(GraphicsPoint p, bool)
{
    Region region = m_selectedRegion;
    // Extents are worked out from the source, not from the last selection, so the region shrinks
    // again when the finger returns but keeps at least the source's size.
    const Region& s = m_initialAutofillRegion;
    switch (m_autofillDirection) {
    case kLeft: {
        const double w = getColumnWidth(colFromX(p.x));
        // Looking half a column further right means a column joins only once the finger is in its
        // left half.
        const int32_t k = colFromX(p.x + w / 2);
        region.col = std::min(k, s.col);
        // The far edge stays put while the start moves. A source at column 5 with extent 2 and k =
        // 3 gives column 3 and extent 4; with k = 6 it stays at 5 and 2.
        region.colExtent = int32_t(std::max<int64_t>(s.colExtent, int64_t(s.col) + s.colExtent - k));
        break;
    }
    case kUp: {
        const double h = getRowHeight(rowFromY(p.y));
        const int32_t k = rowFromY(p.y + h / 2);
        region.row = std::min(k, s.row);
        region.rowExtent = int32_t(std::max<int64_t>(s.rowExtent, int64_t(s.row) + s.rowExtent - k));
        break;
    }
    case kRight: {
        int32_t k = colFromX(p.x);
        // Column 0 has no column before it whose width could be asked for. With equal widths, a
        // column joins once the finger has passed its middle.
        if (k > 0)
            k = colFromX(p.x - getColumnWidth(k - 1) / 2);
        // With a source at column 5 of extent 2, k = 9 gives extent 5, columns 5 to 9. A k left of
        // the source gives a smaller number, and the source's extent wins.
        region.colExtent = int32_t(std::max<int64_t>(s.colExtent, int64_t(k) - s.col + 1));
        break;
    }
    case kDown: {
        int32_t k = rowFromY(p.y);
        if (k > 0)
            k = rowFromY(p.y - getRowHeight(k - 1) / 2);
        region.rowExtent = int32_t(std::max<int64_t>(s.rowExtent, int64_t(k) - s.row + 1));
        break;
    }
    default:
        return;
    }
    // Many touch moves stay within one cell, and this spares a full refill for each. Below, the
    // selection has to change first, because the fill takes its new length from m_selectedRegion.
    if (IsRegionSame(region, m_selectedRegion))
        return;
    selectRegion(region);
    doAutoFill();
}

// Refills from the original source at every step rather than extending the previous fill, so the
// cycle and the series start at the same cell each time.
void GridView::doAutoFill()
{
    AutoFillCells(m_initialAutofillRegion, m_selectedRegion, m_autofillDirection);
}

// Splits the source into lines along the drag, rows for left and right, columns for up and down,
// and fills each line on its own.
void GridView::AutoFillCells(const Region& source, const Region& current, int32_t direction)
{
    // Lines and lengths stop at the sheet's edges, however large the
    // regions handed in.
    auto within = [](int64_t extent, int64_t start, int64_t size) {
        // For example, extent 10 from 98 in a size of 100 gives 2. The inner max keeps the upper
        // bound from going below 0, which std::clamp requires.
        return int32_t(std::clamp<int64_t>(extent, 0, std::max<int64_t>(size - std::max<int64_t>(start, 0), 0)));
    };
    Worksheet* sheet = worksheet();
    const int64_t sheetRows = sheet ? std::min(sheet->GetRowCount(), kMaxRows) : 0;
    const int64_t sheetCols = sheet ? std::min(sheet->GetColCount(), kMaxColumns) : 0;
    if (Horizontal(direction)) {
        const int32_t a = within(source.colExtent, source.col, kMaxColumns);
        // The number of cells to fill beyond the source: a selection 7 wide over a source of 2
        // gives 5. At 0 the lines are still visited, so that a drag pulled back to the source can
        // restore cells.
        const int32_t n = within(int64_t(current.colExtent) - a, 0, kMaxColumns);
        // Lines past the used area are empty: nothing to copy there.
        const int32_t lines = within(source.rowExtent, source.row, sheetRows);
        for (int32_t i = 0; i < lines; ++i)
            RepeatCellsAlongLine(source.col, source.row + i, a, direction, n);
    } else if (direction == kUp || direction == kDown) {
        const int32_t a = within(source.rowExtent, source.row, kMaxRows);
        const int32_t n = within(int64_t(current.rowExtent) - a, 0, kMaxRows);
        const int32_t lines = within(source.colExtent, source.col, sheetCols);
        for (int32_t i = 0; i < lines; ++i)
            RepeatCellsAlongLine(source.col + i, source.row, a, direction, n);
    }
    // Must follow the loops. Each line compares the selection with the previous region to find
    // what was covered or uncovered; updated sooner, the remaining lines would see no difference.
    m_lastAutofillRegion = current;
    recalculateContentSize();
    redraw();
}

// Handles one line whose a source cells start at (c, r), with n cells to fill: first it remembers
// or restores cells, then copies the cycle, then lets FillSeries overwrite the copies where a
// series applies.
void GridView::RepeatCellsAlongLine(int32_t c, int32_t r, int32_t a, int32_t direction, int32_t n)
{
    Worksheet* sheet = worksheet();
    if (!sheet || a < 1)
        return;
    const Region& sel = m_selectedRegion;
    const bool horizontal = Horizontal(direction);
    // d is the selection's length along the drag now, and e is its length after the previous fill.
    const int32_t d = horizontal ? sel.colExtent : sel.rowExtent;
    const int32_t e = horizontal ? m_lastAutofillRegion.colExtent : m_lastAutofillRegion.rowExtent;
    const int32_t start = horizontal ? sel.col : sel.row;
    const int32_t lineCol = horizontal ? 0 : c, lineRow = horizontal ? r : 0;
    auto at = [&](int32_t along, int32_t& col, int32_t& row) {
        col = horizontal ? along : lineCol;
        row = horizontal ? lineRow : along;
    };
    int32_t col = 0, row = 0;
    // Cells have to be remembered before the copying below overwrites them. Growing right from 3
    // to 5 with the selection at column 4 covers 2 cells from column 7. Going backward, the new
    // cells lie at the selection's moved start.
    if (d > e) {
        at(Backward(direction) ? start : start + e, col, row);
        rememberCoveredCells(col, row, d - e, horizontal);
    } else if (e > d) {
        // The selection has already shrunk, so the uncovered cells lie just outside it. Pulled
        // back from 5 to 3 on a left drag with the start now at column 4, they are columns 2 and
        // 3.
        at(Backward(direction) ? start - (e - d) : start + d, col, row);
        replaceUncoveredCells(col, row, e - d, horizontal);
    }
    for (int32_t i = 0; i < n; ++i) {
        int64_t fromCol = c, fromRow = r, toCol = c, toRow = r;
        // Backward fills take the source from its far end, so the pattern joins up. With source
        // columns 5 and 6, columns 4, 3 and 2 receive copies of 6, 5 and 6.
        const int32_t cycle = i % a;
        if (direction == kRight)
            fromCol = int64_t(c) + cycle, toCol = int64_t(c) + a + i;
        else if (direction == kLeft)
            fromCol = int64_t(c) + a - 1 - cycle, toCol = int64_t(c) - 1 - i;
        else if (direction == kDown)
            fromRow = int64_t(r) + cycle, toRow = int64_t(r) + a + i;
        else
            fromRow = int64_t(r) + a - 1 - cycle, toRow = int64_t(r) - 1 - i;
        // A fill stops at the sheet's edges.
        if (!sheet->IsInsideGrid(toCol, toRow) || !sheet->IsInsideGrid(fromCol, fromRow))
            break;
        sheet->CopyCells(int32_t(fromCol), int32_t(fromRow), int32_t(toCol), int32_t(toRow), 1, 1, true);
    }
    if (n <= 0)
        return;
    // Runs after the copying because the series looks up the target cells and uses their type and
    // format. Backward fills pass the selection's start, the target's lowest index, and
    // PlaceInFillOrder turns the order round.
    if (direction == kRight)
        FillSeries(c, r, a, c + a, r, n, direction);
    else if (direction == kDown)
        FillSeries(c, r, a, c, r + a, n, direction);
    else if (direction == kLeft)
        FillSeries(c, r, a, sel.col, r, n, direction);
    else
        FillSeries(c, r, a, c, sel.row, n, direction);
}

// Slot i in each array is place i in fill order, with null for a missing cell or one off the grid,
// so indexes stay aligned. For a left fill from columns 5 and 6, sources[0] is column 6 and
// sources[1] is column 5, next to the targets.
void GridView::GetAutoFillArrays(std::vector<RefPtr<Cell>>& sources, std::vector<RefPtr<Cell>>& targets, int32_t col,
    int32_t row, int32_t count, int32_t targetCol, int32_t targetRow, int32_t targetCount, int32_t direction)
{
    sources.clear();
    targets.clear();
    Worksheet* sheet = worksheet();
    if (!sheet)
        return;
    // Missing sources stay empty slots: the series only reads them, and a
    // made-up empty cell would be left in the sheet.
    for (int32_t i = 0; i < count; ++i) {
        int64_t c = 0, r = 0;
        PlaceInFillOrder(direction, col, row, count, i, c, r);
        sources.push_back(sheet->IsInsideGrid(c, r) ? sheet->GetCell(int32_t(c), int32_t(r)) : nullptr);
    }
    for (int32_t i = 0; i < targetCount; ++i) {
        int64_t c = 0, r = 0;
        PlaceInFillOrder(direction, targetCol, targetRow, targetCount, i, c, r);
        targets.push_back(sheet->IsInsideGrid(c, r) ? sheet->GetCell(int32_t(c), int32_t(r)) : nullptr);
    }
}

// The first source in fill order picks the kind of series: type 1 tries the name lists, type 2
// tries numbers. When neither applies, the repeated copies stay as they are.
void GridView::FillSeries(
    int32_t col, int32_t row, int32_t length, int32_t targetCol, int32_t targetRow, int32_t count, int32_t direction)
{
    Worksheet* sheet = worksheet();
    std::vector<RefPtr<Cell>> sources, targets;
    GetAutoFillArrays(sources, targets, col, row, length, targetCol, targetRow, count, direction);
    if (!sheet || sources.empty() || !sources.front())
        return;
    const int32_t type = sources.front()->GetCellType_();
    if (type == 1) {
        const Ref<String> text = sheet->GetCellValue(sources.front()->GetCol(), sources.front()->GetRow());
        for (int32_t list : { kMonthNames, kShortMonthNames, kShortDayNames, kDayNames }) {
            if (IndexInList(list, text.get()) != kNotFound) {
                continueNameSeries(sources, targets, list, direction);
                return;
            }
        }
        return;
    }
    // Formulas are copied with their references moved, never replaced by
    // constants continuing their results.
    if (type != 2 || sources.size() != 2 || !sources[1] || sources[1]->GetCellType_() != 2 || sources[0]->IsFormula()
        || sources[1]->IsFormula())
        return;
    // Exactly two plain numbers get here; one number, or three and more, just repeat. 3 and 5
    // continue as 7, 9. Filling left from 10 and 12 reads 12 then 10, so the step is -2 and the
    // next value 8.
    const double first = sources[0]->GetValueAsNumber(nullptr), second = sources[1]->GetValueAsNumber(nullptr);
    const double step = second - first;
    double next = second + step;
    // The value advances in the loop header, so a missing target skipped by continue still uses up
    // its place in the series.
    for (int32_t i = 0; i < int32_t(targets.size()); ++i, next += step) {
        Cell* target = targets[size_t(i)].get();
        if (!target)
            continue;
        const CellFormat* format = target->GetFormat();
        const CellNumberFormat* number = format ? format->GetNumberFormat() : nullptr;
        const int32_t displayType = number ? number->GetDisplayType() : 0;
        int64_t c = 0, r = 0;
        // Must use the same start, count and direction as GetAutoFillArrays did, or the value
        // would land in a cell other than targets[i].
        PlaceInFillOrder(direction, targetCol, targetRow, count, i, c, r);
        // Through the sheet, so the file and dependants see the value.
        sheet->SetCellNumericValue(int32_t(c), int32_t(r), next, target->GetCellType_(), displayType);
    }
}

// Every source has to be found in the chosen list; one gap or foreign text ends the method before
// anything is written, leaving the copies.
void GridView::continueNameSeries(
    const std::vector<RefPtr<Cell>>& sources, const std::vector<RefPtr<Cell>>& targets, int32_t list, int32_t direction)
{
    Worksheet* sheet = worksheet();
    if (!sheet || sources.empty() || targets.empty())
        return;
    std::vector<int64_t> positions;
    std::vector<Ref<String>> texts;
    for (const RefPtr<Cell>& source : sources) {
        if (!source)
            return;
        Ref<String> text = sheet->GetCellValue(source->GetCol(), source->GetRow());
        const int64_t position = IndexInList(list, text.get());
        if (position == kNotFound)
            return;
        positions.push_back(position);
        texts.push_back(text);
    }
    const bool shortList = list == kShortMonthNames || list == kShortDayNames;
    const int64_t towards = Backward(direction) ? -1 : 1;
    int64_t position = 0, step = 0;
    const String* reference = texts.front().get();
    // A single name moves one place per cell, forward or backward with the drag.
    if (positions.size() == 1) {
        position = positions[0];
        step = towards;
    } else if (positions.size() == 2) {
        position = positions[1];
        // Sources are in fill order, so the sign already fits the direction. December then January
        // gives 1 - 12 = -11, and the next position, -10, wraps to 2, February. Two equal names
        // give step 0 and repeat.
        step = positions[1] - positions[0];
    } else if (shortList) {
        // With three or more short names the gaps between them are ignored: Mon, Wed, Fri
        // continues with Sat. Full names in that number keep the repeated copies.
        position = positions.back();
        step = towards;
        reference = texts.back().get();
    } else {
        return;
    }
    const CasePattern pattern = CaseOf(reference->View());
    for (const RefPtr<Cell>& target : targets) {
        // Advancing before the null check keeps later names in their right places when a target is
        // missing.
        position += step;
        if (!target)
            continue;
        RefPtr<String> name = NameInList(list, position);
        if (!name)
            continue;
        const Ref<String> cased = String::Create(Cased(name->View(), pattern));
        // Text typed as text, through the sheet so the file holds it.
        sheet->DoSetCellValue(target->GetCol(), target->GetRow(), cased.get(), nullptr, 1, 0, false);
    }
}

} // namespace kelmo
