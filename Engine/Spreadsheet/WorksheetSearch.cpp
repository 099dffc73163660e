// The find bar's search: the next or previous cell, row by row, whose
// displayed value or formula text matches.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/WorksheetRow.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"

#include <algorithm>

namespace kelmo {

namespace {

// The first (or last) count code units of text; all of it when shorter.
Ref<String> CutText(const String* text, uint32_t count, bool fromEnd)
{
    std::u16string_view view = text ? text->View() : std::u16string_view();
    if (view.size() > count)
        view = fromEnd ? view.substr(view.size() - count) : view.substr(0, count);
    return String::Create(view);
}

// Whether a search text of textLength units can match some part of a text
// of cellLength units. Case folding never drops a code point and turns one
// into at most three, so a text folds to at least half its units and the
// cell text to at most three times its own: past six times the cell text a
// match cannot be, and a pasted megabyte is not folded once per cell.
bool CanMatch(uint32_t textLength, uint32_t cellLength, bool matchCase)
{
    return matchCase ? textLength <= cellLength : uint64_t(textLength) <= 6 * uint64_t(cellLength);
}

} // namespace

bool Worksheet::MatchValue(const String* text, const String* cellText, bool matchCase, int32_t matchKind)
{
    const uint32_t n = text ? text->Length() : 0;
    const uint32_t cellLength = cellText ? cellText->Length() : 0;
    if (n > 0 && !CanMatch(n, cellLength, matchCase))
        return false;
    switch (matchKind) {
    case 3:
        return (matchCase ? MobileHelper::FindString(cellText, text) : MobileHelper::FindStringNoCase(cellText, text))
            >= 0;
    case 0:
    case 1:
    case 2: {
        Ref<String> cut = matchKind == 0 ? String::Create(cellText ? cellText->View() : std::u16string_view())
                                         : CutText(cellText, n, matchKind == 2);
        return matchCase ? MobileHelper::MatchString(text, cut.get())
                         : MobileHelper::MatchStringNoCase(text, cut.get());
    }
    default:
        return false;
    }
}

bool Worksheet::MatchCell(
    int32_t col, int32_t row, const String* text, bool matchCase, int32_t matchKind, int32_t lookIn, bool* foundInValue)
{
    if (!text || text->Length() == 0)
        return true;
    if (lookIn == 0 || lookIn == 2) {
        Ref<String> value = GetCellValue(col, row);
        if (MatchValue(text, value.get(), matchCase, matchKind)) {
            if (foundInValue)
                *foundInValue = true;
            return true;
        }
    }
    if (lookIn == 1 || lookIn == 2) {
        Ref<String> formula = GetEditString(col, row);
        if (MatchValue(text, formula.get(), matchCase, matchKind)) {
            if (foundInValue)
                *foundInValue = false;
            return true;
        }
    }
    return false;
}

bool Worksheet::Search(const String* text, int32_t startCol, int32_t startRow, bool includeStart, bool backwards,
    bool matchCase, int32_t matchKind, int32_t lookIn, int32_t* outCol, int32_t* outRow, bool* foundInValue)
{
    InternalCallsScope<Worksheet> scope(*this);
    const int64_t rows = GetRowCount();
    const int64_t cols = GetColCount();
    if (rows <= 0 || cols <= 0)
        return false;
    // A start outside the used area begins at the used area's nearest cell
    // in the search's direction, which is then tested: only the start cell
    // itself may be skipped.
    int64_t row = startRow;
    int64_t col = startCol;
    bool testFirst = includeStart;
    if (!backwards) {
        if (row < 0 || (row == 0 && col < 0))
            row = 0, col = 0, testFirst = true;
        else if (col < 0)
            col = 0, testFirst = true;
        if (col >= cols)
            ++row, col = 0, testFirst = true;
        if (row >= rows)
            return false;
    } else {
        if (row < 0)
            return false;
        if (row >= rows)
            row = rows - 1, col = cols - 1, testFirst = true;
        else if (col >= cols)
            col = cols - 1, testFirst = true;
        if (col < 0) {
            if (--row < 0)
                return false;
            col = cols - 1, testFirst = true;
        }
    }
    auto found = [&](int64_t c, int64_t r) {
        if (!MatchCell(int32_t(c), int32_t(r), text, matchCase, matchKind, lookIn, foundInValue))
            return false;
        if (outCol)
            *outCol = int32_t(c);
        if (outRow)
            *outRow = int32_t(r);
        return true;
    };
    if (!text || text->Length() == 0) {
        // An empty text matches the first place tested, held or not.
        if (testFirst)
            return found(col, row);
        if (!backwards ? ++col >= cols : --col < 0) {
            row += backwards ? -1 : 1;
            col = backwards ? cols - 1 : 0;
        }
        return row >= 0 && row < rows && found(col, row);
    }
    // Only a held cell shows a non-empty text, so the walk goes through the
    // cells each row holds rather than every place of the used area: a
    // sheet with A1 and XFD1048576 is two cells, not 17 billion places.
    for (int64_t r = row; backwards ? r >= 0 : r < rows; r += backwards ? -1 : 1) {
        WorksheetRow* line = GetRow_(int32_t(r));
        if (!line)
            continue;
        const auto& cells = line->GetOccupiedCells();
        const auto byColumn = [](const std::pair<uint32_t, RefPtr<Cell>>& slot, int64_t c) { return slot.first < c; };
        if (!backwards) {
            const int64_t from = r != row ? 0 : testFirst ? col : col + 1;
            for (auto it = std::lower_bound(cells.begin(), cells.end(), from, byColumn);
                 it != cells.end() && it->first < cols; ++it) {
                if (it->second && found(it->first, r))
                    return true;
            }
        } else {
            const int64_t to = r != row ? cols - 1 : testFirst ? col : col - 1;
            for (auto it = std::make_reverse_iterator(std::lower_bound(cells.begin(), cells.end(), to + 1, byColumn));
                 it != cells.rend(); ++it) {
                if (it->second && it->first < cols && found(it->first, r))
                    return true;
            }
        }
    }
    return false;
}

} // namespace kelmo
