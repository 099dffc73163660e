// The find bar's search: the next or previous cell, row by row, whose
// displayed value or formula text matches.

#include "Engine/Spreadsheet/Worksheet.h"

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
    bool first = true;
    for (;;) {
        if (!first || testFirst) {
            if (MatchCell(int32_t(col), int32_t(row), text, matchCase, matchKind, lookIn, foundInValue)) {
                if (outCol)
                    *outCol = int32_t(col);
                if (outRow)
                    *outRow = int32_t(row);
                return true;
            }
        }
        first = false;
        if (!backwards) {
            if (++col >= cols) {
                col = 0;
                if (++row >= rows)
                    return false;
            }
        } else {
            if (--col < 0) {
                col = cols - 1;
                if (--row < 0)
                    return false;
            }
        }
    }
}

} // namespace kelmo
