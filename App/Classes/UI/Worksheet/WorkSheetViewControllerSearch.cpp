// The sheet's find and replace: the bar's options translated for the
// worksheet's search, the walk from match to match with its shared start,
// the replace test, and Replace and Replace All through undoable entries.

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Unicode.h"

#include <string>
#include <vector>

namespace kelmo {

namespace {

std::u16string SearchText(std::u16string_view key)
{
    // A key with no localized text is returned as it is, so the status line shows the key and not
    // an empty string.
    RefPtr<String> text = Bundle::LocalizedString(key, u"Quv_Localizable");
    return text ? std::u16string(text->View()) : std::u16string(key);
}

std::u16string Decimal(int64_t value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

void ReplacePlaceholder(std::u16string& text, std::u16string_view placeholder, std::u16string_view value)
{
    // Only the first occurrence is replaced, and a text without the placeholder is left unchanged.
    if (const size_t at = text.find(placeholder); at != std::u16string::npos)
        text.replace(at, placeholder.size(), value);
}

// The first occurrence of needle at or after from, and its length in the
// haystack's units (folding can change it).
bool FindOccurrence(std::u16string_view haystack, std::u16string_view needle, size_t from, bool caseSensitive,
    size_t& at, size_t& length)
{
    // An empty needle is never found, so callers need no test of their own for it. A start equal
    // to the haystack's size is allowed and simply finds nothing.
    if (needle.empty() || from > haystack.size())
        return false;
    if (caseSensitive) {
        const size_t found = haystack.find(needle, from);
        if (found == std::u16string_view::npos)
            return false;
        at = found;
        length = needle.size();
        return true;
    }
    size_t matched = 0;
    // The matched length comes from the search and not from the needle, because callers cut the
    // haystack with it and the two can differ once case is folded.
    const int32_t found = Unicode::FindIgnoringCase(haystack, needle, from, &matched);
    if (found < 0)
        return false;
    at = size_t(found);
    length = matched;
    return true;
}

// The cells of a Replace All, their texts before and after, as one step.
class ReplaceAllUndo final : public UndoAction {
public:
    struct Entry {
        int32_t col, row;
        Ref<String> before, after;
    };
    static Ref<ReplaceAllUndo> Create(Workbook& book, Worksheet& sheet, std::vector<Entry> entries)
    {
        return adoptRef(new ReplaceAllUndo(book, sheet, std::move(entries)));
    }
    bool ApplyUndo(UndoCookie*) override { return apply(true); }
    bool ApplyRedo(UndoCookie*) override { return apply(false); }

private:
    ReplaceAllUndo(Workbook& book, Worksheet& sheet, std::vector<Entry> entries)
        : m_book(&book),
          m_sheet(&sheet),
          m_entries(std::move(entries))
    {
    }
    bool apply(bool back)
    {
        // The sheet is only compared until the workbook vouches for it.
        if (m_book->FindWorksheetIndex(m_sheet) < 0)
            return false;
        for (const Entry& entry : m_entries) {
            const String& text = back ? *entry.before : *entry.after;
            // Empty text goes through EmptyCell, as it does in searchReplaceAll, so undo and redo
            // take the same two routes as the first replacement. Errors from SetCellValue are
            // collected and dropped.
            if (text.IsEmpty()) {
                m_sheet->EmptyCell(entry.col, entry.row, 3);
            } else {
                Ref<WorksheetError> errors = WorksheetError::Create();
                m_sheet->SetCellValue(entry.col, entry.row, &text, errors.get());
            }
        }
        return true;
    }
    Workbook* m_book; // owns the undo stack that owns this step
    Worksheet* m_sheet;
    // The texts are edit strings, not shown values, so a formula comes back as a formula.
    std::vector<Entry> m_entries;
};

} // namespace

int32_t WorkSheetViewController::searchMatchKind(int32_t typeIndex)
{
    // The bar's order is not the worksheet's. As replacedText shows, index 0 is a match anywhere,
    // 1 at the start, 2 at the end and 3 the whole cell. Index 0 thus gives 3, and an index
    // outside the table gives -1.
    static constexpr int32_t kKinds[] = { 3, 1, 2, 0 };
    return typeIndex >= 0 && typeIndex < 4 ? kKinds[typeIndex] : -1;
}

int32_t WorkSheetViewController::searchLookIn(int32_t locationIndex)
{
    // Index 1 is the choice replacementForCell treats as values only, and it becomes 0 for the
    // worksheet. An index outside the table gives -1.
    static constexpr int32_t kPlaces[] = { 2, 0, 1 };
    return locationIndex >= 0 && locationIndex < 3 ? kPlaces[locationIndex] : -1;
}

bool WorkSheetViewController::IsCellTextMatch(
    const String* cellText, std::u16string_view text, int32_t typeIndex, bool caseSensitive)
{
    if (!cellText)
        return false;
    // An empty search text matches just one thing, an empty cell under the whole-cell option. It
    // is settled here, so MatchValue is not called with an empty search text.
    if (text.empty())
        return typeIndex == 3 && cellText->IsEmpty();
    const int32_t kind = searchMatchKind(typeIndex);
    if (kind < 0)
        return false;
    Ref<String> searched = String::Create(text);
    return Worksheet::MatchValue(searched.get(), cellText, caseSensitive, kind);
}

std::optional<std::u16string> WorkSheetViewController::replacedText(
    std::u16string_view cellText, const SearchRequest& request)
{
    Ref<String> cell = String::Create(cellText);
    // No value means the cell does not match and must be left alone. An empty string is a real
    // result: the match was the whole text and its replacement is empty.
    if (!IsCellTextMatch(cell.get(), request.text, request.typeIndex, request.caseSensitive))
        return std::nullopt;
    const std::u16string_view text = request.text;
    const bool exact = request.caseSensitive;
    std::u16string out;
    size_t at = 0, length = 0;
    switch (request.typeIndex) {
    case 0: {
        // Every occurrence, left to right, none overlapping another.
        size_t from = 0;
        // With "ana" replaced by "X", "banana" matches at 1, giving "bX", and the search resumes
        // at 4. Nothing more is found, the tail "na" is added, and the result is "bXna". A match
        // of length 0 ends the loop, which could otherwise never advance.
        while (FindOccurrence(cellText, text, from, exact, at, length) && length > 0) {
            out.append(cellText.substr(from, at - from));
            out.append(request.replacement);
            from = at + length;
        }
        out.append(cellText.substr(from));
        return out;
    }
    case 1:
        // The first occurrence must be at 0. One further on means the text does not begin with the
        // match, so nothing is replaced.
        if (!FindOccurrence(cellText, text, 0, exact, at, length) || at != 0)
            return std::nullopt;
        return request.replacement + std::u16string(cellText.substr(length));
    case 2: {
        // The occurrence that ends the text: folding maps a character to at
        // most three units, so it starts within three times the text's
        // length of the end.
        const size_t reach = std::min(cellText.size(), 3 * text.size() + 3);
        for (size_t start = cellText.size() - reach; start < cellText.size(); ++start) {
            // Both ends are checked: in "aa" the search for "a" from 0 finds a match that stops at
            // 1, short of the end, and only the start at 1 is accepted.
            if (FindOccurrence(cellText, text, start, exact, at, length) && at == start
                && at + length == cellText.size())
                return std::u16string(cellText.substr(0, at)) + request.replacement;
        }
        return std::nullopt;
    }
    case 3:
        return request.replacement;
    default:
        return std::nullopt;
    }
}

std::optional<std::u16string> WorkSheetViewController::replacementForCell(
    Worksheet& sheet, int32_t col, int32_t row, const SearchRequest& request) const
{
    // The grid test has to come before GetCell. A place without a cell has nothing to replace.
    if (!sheet.IsInsideGrid(col, row))
        return std::nullopt;
    Cell* cell = sheet.GetCell(col, row);
    if (!cell)
        return std::nullopt;
    Ref<String> edit = sheet.GetEditString(col, row);
    if (cell->IsFormula()) {
        // A formula changes only in its formula text, and only where the
        // search looks at formulas: its shown value is its result.
        if (request.locationIndex == 1)
            return std::nullopt;
        return replacedText(edit->View(), request);
    }
    // A constant's shown text must pass too under "Value only".
    if (request.locationIndex == 1) {
        // The shown text only filters, while the replacement is made in the edit text. A cell
        // shown as 1,234 with the edit text 1234 passes here for a comma, then fails in
        // replacedText and stays as it is.
        Ref<String> shown = sheet.GetCellValue(col, row);
        if (!IsCellTextMatch(shown.get(), request.text, request.typeIndex, request.caseSensitive))
            return std::nullopt;
    }
    return replacedText(edit->View(), request);
}

int64_t WorkSheetViewController::searchDone()
{
    // The shared start goes back to A1 before the checks, so even a call that finds no request or
    // sheet restarts the walk.
    m_searchColStart = 0;
    m_searchRowStart = 0;
    const std::optional<SearchRequest> request = searchRequest();
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!request || !sheet)
        return 0;
    const int32_t kind = searchMatchKind(request->typeIndex);
    const int32_t lookIn = searchLookIn(request->locationIndex);
    Ref<String> text = String::Create(request->text);
    int64_t count = 0;
    if (request->text.empty()) {
        // Every place of the used area matches: counted, not walked (a
        // sheet holding A1 and XFD1048576 has 17 billion places).
        const int64_t rows = sheet->GetRowCount();
        const int64_t cols = sheet->GetColCount();
        // The product is made in 64 bits, and a sheet without rows or columns counts as no
        // matches.
        count = rows > 0 && cols > 0 ? rows * cols : 0;
    } else {
        int32_t col = 0, row = 0;
        int32_t foundCol = 0, foundRow = 0;
        while (sheet->Search(
            text.get(), col, row, true, false, request->caseSensitive, kind, lookIn, &foundCol, &foundRow, nullptr)) {
            ++count;
            // Resuming one column past the match keeps the same cell from being counted again,
            // which would never end.
            col = foundCol + 1;
            row = foundRow;
        }
    }
    std::u16string status;
    if (count > 0) {
        status = SearchText(u"FOUND_MATCHES");
        // The count goes in before the search text, so a search text that itself contains "{0}" is
        // shown as typed.
        ReplacePlaceholder(status, u"{0}", Decimal(count));
        ReplacePlaceholder(status, u"{1}", request->text);
    } else {
        status = SearchText(u"FOUND_NO_MATCHES");
        ReplacePlaceholder(status, u"{0}", request->text);
    }
    m_searchStatus = status;
    showSearchStatus(status);
    if (count == 0)
        return 0;
    // This selects the first match and leaves the shared start just past it, ready for searchNext.
    // The count is returned whether or not the step succeeds.
    searchStep(false, false);
    return count;
}

bool WorkSheetViewController::searchStep(bool backwards, bool resetAtEnd)
{
    const std::optional<SearchRequest> request = searchRequest();
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!request || !sheet || !m_grid)
        return false;
    const int32_t kind = searchMatchKind(request->typeIndex);
    const int32_t lookIn = searchLookIn(request->locationIndex);
    Ref<String> text = String::Create(request->text);
    int32_t col = 0, row = 0;
    // A search that finds nothing returns before the selection or the shared start is changed.
    if (!sheet->Search(text.get(), m_searchColStart, m_searchRowStart, true, backwards, request->caseSensitive, kind,
            lookIn, &col, &row, nullptr))
        return false;
    setSelectedRegion(RegionMake(row, col, 1, 1, false, false));
    m_grid->scrollToSelection();
    m_grid->redraw();
    // Column + 1 of the last column, or - 1 of column A, both lie outside
    // the sheet: the search moves on to the next (previous) row from them.
    m_searchColStart = backwards ? col - 1 : col + 1;
    m_searchRowStart = row;
    // This second search only looks ahead and takes no position back. When nothing more lies in
    // that direction the start returns to A1, so the next forward step wraps round to the top.
    if (resetAtEnd
        && !sheet->Search(text.get(), m_searchColStart, m_searchRowStart, true, backwards, request->caseSensitive, kind,
            lookIn, nullptr, nullptr, nullptr)) {
        m_searchColStart = 0;
        m_searchRowStart = 0;
    }
    return true;
}

bool WorkSheetViewController::searchNext()
{
    return searchStep(false, true);
}

bool WorkSheetViewController::searchPrevious()
{
    return searchStep(true, true);
}

bool WorkSheetViewController::searchReplaceNext()
{
    const std::optional<SearchRequest> request = searchRequest();
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!request || !sheet || !m_grid || m_viewOnly)
        return false;
    Ref<WorkSheetViewController> keep(*this);
    const Region& selected = m_grid->selectedRegion();
    // The column and row are copied because selected refers to the grid's own region, and
    // searchNext moves the selection further down.
    const int32_t col = selected.col, row = selected.row;
    const std::optional<std::u16string> text = replacementForCell(*sheet, col, row, *request);
    // A selected cell that does not match ends the call with no change and no move to the next
    // match.
    if (!text)
        return false;
    if (const int32_t verdict = sheet->CanEditCell(col, row)) {
        showDisallowedError(verdict);
        return false;
    }
    if (text->size() > SheetLimits::kMaxCellTextLength) {
        showMessage(u"A cell holds at most 32,767 characters.");
        return false;
    }
    Ref<String> value = String::Create(*text);
    const bool changed = m_controller->SetCellValue(col, row, value.get());
    // The walk goes on from the shared start, not from the cell just replaced.
    searchNext();
    m_grid->recalculateContentSize();
    m_grid->redraw();
    documentChanged();
    return changed;
}

WorkSheetViewController::ReplaceAllReport WorkSheetViewController::searchReplaceAll()
{
    ReplaceAllReport report;
    const std::optional<SearchRequest> request = searchRequest();
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    Workbook* book = m_controller ? m_controller->workbook() : nullptr;
    if (!request || !sheet || !book || !m_grid || m_viewOnly)
        return report;
    Ref<WorkSheetViewController> keep(*this);
    const int32_t kind = searchMatchKind(request->typeIndex);
    const int32_t lookIn = searchLookIn(request->locationIndex);
    Ref<String> text = String::Create(request->text);
    // The matches first, from the selected cell to the end and then from
    // A1 up to it: a replacement that matches again is never met twice.
    const Region selected = m_grid->selectedRegion();
    std::vector<std::pair<int32_t, int32_t>> places;
    auto collect = [&](int32_t col, int32_t row, int32_t stopCol, int32_t stopRow) {
        int32_t foundCol = 0, foundRow = 0;
        while (sheet->Search(
            text.get(), col, row, true, false, request->caseSensitive, kind, lookIn, &foundCol, &foundRow, nullptr)) {
            // The stop cell itself is left out, and a stopRow of -1 means no limit. With C5
            // selected, column 2 and row 4, the first walk begins at C5 and the second breaks at
            // the first match at or after it, so no cell is listed twice.
            if (stopRow >= 0 && (foundRow > stopRow || (foundRow == stopRow && foundCol >= stopCol)))
                break;
            places.emplace_back(foundCol, foundRow);
            col = foundCol + 1;
            row = foundRow;
        }
    };
    // An empty text matches every place of the used area, yet passes the
    // replace test nowhere but in empty cells: nothing to replace.
    if (!request->text.empty()) {
        collect(selected.col, selected.row, -1, -1);
        collect(0, 0, selected.col, selected.row);
    }
    std::vector<ReplaceAllUndo::Entry> entries;
    int32_t lastCol = -1, lastRow = -1;
    for (const auto& [col, row] : places) {
        // The cell is read again now, not when it was collected, because an earlier replacement
        // may have changed what it shows.
        std::optional<std::u16string> replaced = replacementForCell(*sheet, col, row, *request);
        if (!replaced)
            continue;
        // A cell that may not be edited or whose new text is too long is counted and passed over,
        // so one such cell does not stop the rest.
        if (sheet->CanEditCell(col, row) != 0 || replaced->size() > SheetLimits::kMaxCellTextLength) {
            ++report.refused;
            continue;
        }
        // The old text must be read before the write. The new one is read back from the sheet, not
        // taken from replaced, so that redo restores what the cell really holds.
        Ref<String> before = sheet->GetEditString(col, row);
        if (replaced->empty()) {
            sheet->EmptyCell(col, row, 3);
        } else {
            Ref<String> value = String::Create(*replaced);
            Ref<WorksheetError> errors = WorksheetError::Create();
            sheet->SetCellValue(col, row, value.get(), errors.get());
        }
        Ref<String> after = sheet->GetEditString(col, row);
        // A cell whose edit text came out the same is neither counted nor given an undo entry.
        if (after->Equals(*before))
            continue;
        entries.push_back({ col, row, std::move(before), std::move(after) });
        lastCol = col;
        lastRow = row;
        ++report.replaced;
    }
    if (!entries.empty()) {
        // One step covers all the cells, so a single undo takes the whole run back. The entries
        // are moved into it and must not be used afterwards.
        book->AddUndo(ReplaceAllUndo::Create(*book, *sheet, std::move(entries)));
        // The last cell changed is selected. As the walk wraps, it may lie above the cell the run
        // began from.
        setSelectedRegion(RegionMake(lastRow, lastCol, 1, 1, false, false));
        m_grid->scrollToSelection();
        m_grid->recalculateContentSize();
        m_grid->redraw();
        documentChanged();
    }
    // The report is shown even when each match was refused, so the user learns why nothing
    // changed. With no replacement and no refusal nothing is shown.
    if (report.replaced > 0 || report.refused > 0)
        showReplaceAllReport(report);
    return report;
}

} // namespace kelmo
