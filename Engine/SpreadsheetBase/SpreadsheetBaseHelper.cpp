#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include "Engine/SpreadsheetBase/ReferenceCharacters.h"

#include "Engine/SpreadsheetBase/SheetLimits.h"

#include <algorithm>
#include <limits>
#include <string>

namespace kelmo {

namespace {

int32_t LetterValue(char16_t c)
{
    return (c >= u'a' ? c - u'a' : c - u'A') + 1;
}

std::u16string_view ViewOf(const String* text)
{
    return text ? text->View() : std::u16string_view();
}

void AppendColumn(std::u16string& out, int32_t column)
{
    if (column < 0)
        return;
    char16_t letters[8];
    size_t count = 0;
    int64_t index = column;
    letters[count++] = static_cast<char16_t>(u'A' + index % 26);
    while (index > 25) {
        index = index / 26 - 1;
        letters[count++] = static_cast<char16_t>(u'A' + index % 26);
    }
    while (count > 0)
        out.push_back(letters[--count]);
}

void AppendRow(std::u16string& out, int32_t row)
{
    const std::string digits = std::to_string(static_cast<int64_t>(row) + 1);
    out.append(digits.begin(), digits.end());
}

void AppendCell(std::u16string& out, int32_t row, int32_t column, bool rowFixed, bool columnFixed)
{
    if (columnFixed)
        out.push_back(u'$');
    AppendColumn(out, column);
    if (rowFixed)
        out.push_back(u'$');
    AppendRow(out, row);
}

// Letters from text[*at] on, as a column index; false when there are none or
// they pass the limit. The value never grows past limit + 1, so it cannot
// wrap.
bool ReadLetters(std::u16string_view text, size_t* at, int32_t limit, int32_t* column)
{
    size_t i = *at;
    int64_t value = 0;
    while (i < text.size() && IsReferenceLetter(text[i])) {
        value = value * 26 + LetterValue(text[i]);
        if (value > static_cast<int64_t>(limit) + 1)
            return false;
        ++i;
    }
    if (i == *at)
        return false;
    *at = i;
    *column = static_cast<int32_t>(value - 1);
    return true;
}

// A row number from 1 to limit + 1 made of the digits from text[*at] on;
// the first digit must not be 0.
bool ReadRowNumber(std::u16string_view text, size_t* at, int32_t limit, int32_t* row)
{
    size_t i = *at;
    if (i >= text.size() || text[i] < u'1' || text[i] > u'9')
        return false;
    int64_t value = 0;
    while (i < text.size() && IsReferenceDigit(text[i])) {
        value = value * 10 + (text[i] - u'0');
        if (value > static_cast<int64_t>(limit) + 1)
            return false;
        ++i;
    }
    *at = i;
    *row = static_cast<int32_t>(value - 1);
    return true;
}

} // namespace

Ref<MutableString> SpreadsheetBaseHelper::GetColumnString(int32_t column)
{
    return GetColumnStringEx(column, false);
}

Ref<MutableString> SpreadsheetBaseHelper::GetColumnStringEx(int32_t column, bool fixed)
{
    std::u16string out;
    if (fixed)
        out.push_back(u'$');
    AppendColumn(out, column);
    return MutableString::Create(out);
}

Ref<MutableString> SpreadsheetBaseHelper::GetRowString(int32_t row)
{
    return GetRowStringEx(row, false);
}

Ref<MutableString> SpreadsheetBaseHelper::GetRowStringEx(int32_t row, bool fixed)
{
    std::u16string out;
    if (fixed)
        out.push_back(u'$');
    AppendRow(out, row);
    return MutableString::Create(out);
}

Ref<MutableString> SpreadsheetBaseHelper::GetReferenceString(int32_t row, int32_t column)
{
    return GetReferenceStringEx(row, column, false, false);
}

Ref<MutableString> SpreadsheetBaseHelper::GetReferenceStringEx(
    int32_t row, int32_t column, bool rowFixed, bool columnFixed)
{
    std::u16string out;
    AppendCell(out, row, column, rowFixed, columnFixed);
    return MutableString::Create(out);
}

Ref<MutableString> SpreadsheetBaseHelper::GetRangeString(int32_t row1, int32_t column1, int32_t row2, int32_t column2)
{
    return GetRangeStringEx(row1, column1, row2, column2, false, false, false, false);
}

Ref<MutableString> SpreadsheetBaseHelper::GetRangeStringEx(int32_t row1, int32_t column1, int32_t row2, int32_t column2,
    bool row1Fixed, bool column1Fixed, bool row2Fixed, bool column2Fixed)
{
    std::u16string out;
    AppendCell(out, row1, column1, row1Fixed, column1Fixed);
    out.push_back(u':');
    AppendCell(out, row2, column2, row2Fixed, column2Fixed);
    return MutableString::Create(out);
}

Ref<MutableString> SpreadsheetBaseHelper::GetRangeOrReferenceString(
    int32_t row1, int32_t column1, int32_t row2, int32_t column2)
{
    if (row1 == row2 && column1 == column2)
        return GetReferenceString(row1, column1);
    return GetRangeString(row1, column1, row2, column2);
}

int32_t SpreadsheetBaseHelper::GetColIndex(const String* text, bool xlsLimits)
{
    std::u16string_view view = ViewOf(text);
    if (view.empty() || !IsReferenceLetter(view[0]))
        return 0;
    size_t at = 0;
    int32_t column = 0;
    if (!ReadLetters(view, &at, SheetLimits::MaxColumnIndex(xlsLimits), &column))
        return -1;
    return column;
}

int32_t SpreadsheetBaseHelper::GetRowIndex(const String* text)
{
    std::u16string_view view = ViewOf(text);
    size_t i = 0;
    while (i < view.size() && (view[i] == u' ' || view[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < view.size() && (view[i] == u'+' || view[i] == u'-'))
        negative = view[i++] == u'-';
    int64_t value = 0;
    const int64_t most = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    while (i < view.size() && IsReferenceDigit(view[i])) {
        value = std::min(value * 10 + (view[i] - u'0'), most);
        ++i;
    }
    if (negative)
        value = -value;
    if (value > 0)
        --value;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool SpreadsheetBaseHelper::GetColIndexEx(const String* text, int32_t* column, bool* fixed, bool xlsLimits)
{
    std::u16string_view view = ViewOf(text);
    size_t at = 0;
    const bool dollar = !view.empty() && view[0] == u'$';
    if (dollar)
        ++at;
    int32_t value = 0;
    if (!ReadLetters(view, &at, SheetLimits::MaxColumnIndex(xlsLimits), &value) || at != view.size())
        return false;
    if (column)
        *column = value;
    if (fixed)
        *fixed = dollar;
    return true;
}

bool SpreadsheetBaseHelper::GetRowIndexEx(const String* text, int32_t* row, bool* fixed, bool xlsLimits)
{
    std::u16string_view view = ViewOf(text);
    size_t at = 0;
    const bool dollar = !view.empty() && view[0] == u'$';
    if (dollar)
        ++at;
    // Leading zeros are digits too here ("007" is row 7); only the value is
    // bounded.
    if (at >= view.size())
        return false;
    int64_t value = 0;
    const int64_t limit = static_cast<int64_t>(SheetLimits::MaxRowIndex(xlsLimits)) + 1;
    for (size_t i = at; i < view.size(); ++i) {
        if (!IsReferenceDigit(view[i]))
            return false;
        value = value * 10 + (view[i] - u'0');
        if (value > limit)
            return false;
    }
    if (value < 1)
        return false;
    if (row)
        *row = static_cast<int32_t>(value - 1);
    if (fixed)
        *fixed = dollar;
    return true;
}

bool SpreadsheetBaseHelper::ParseCell(
    std::u16string_view text, int32_t* column, int32_t* row, bool* columnFixed, bool* rowFixed, bool xlsLimits)
{
    size_t at = 0;
    const bool colDollar = at < text.size() && text[at] == u'$';
    if (colDollar)
        ++at;
    int32_t c = 0;
    if (!ReadLetters(text, &at, SheetLimits::MaxColumnIndex(xlsLimits), &c))
        return false;
    const bool rowDollar = at < text.size() && text[at] == u'$';
    if (rowDollar)
        ++at;
    int32_t r = 0;
    if (!ReadRowNumber(text, &at, SheetLimits::MaxRowIndex(xlsLimits), &r) || at != text.size())
        return false;
    if (column)
        *column = c;
    if (row)
        *row = r;
    if (columnFixed)
        *columnFixed = colDollar;
    if (rowFixed)
        *rowFixed = rowDollar;
    return true;
}

bool SpreadsheetBaseHelper::GetColRowIndexes(const String* text, int32_t* column, int32_t* row, bool xlsLimits)
{
    return ParseCell(ViewOf(text), column, row, nullptr, nullptr, xlsLimits);
}

bool SpreadsheetBaseHelper::GetColRowIndexesEx(
    const String* text, int32_t* column, int32_t* row, bool* columnFixed, bool* rowFixed, bool xlsLimits)
{
    return ParseCell(ViewOf(text), column, row, columnFixed, rowFixed, xlsLimits);
}

bool SpreadsheetBaseHelper::GetRangeIndexes(
    const String* text, int32_t* column1, int32_t* row1, int32_t* column2, int32_t* row2, bool xlsLimits)
{
    return GetRangeIndexesEx(text, column1, row1, column2, row2, nullptr, nullptr, nullptr, nullptr, xlsLimits);
}

bool SpreadsheetBaseHelper::GetRangeIndexesEx(const String* text, int32_t* column1, int32_t* row1, int32_t* column2,
    int32_t* row2, bool* column1Fixed, bool* row1Fixed, bool* column2Fixed, bool* row2Fixed, bool xlsLimits)
{
    std::u16string_view view = ViewOf(text);
    int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    bool fc1 = false, fr1 = false, fc2 = false, fr2 = false;
    const size_t colon = view.find(u':');
    if (colon == std::u16string_view::npos) {
        if (!ParseCell(view, &c1, &r1, &fc1, &fr1, xlsLimits))
            return false;
        c2 = c1, r2 = r1, fc2 = fc1, fr2 = fr1;
    } else if (!ParseCell(view.substr(0, colon), &c1, &r1, &fc1, &fr1, xlsLimits)
        || !ParseCell(view.substr(colon + 1), &c2, &r2, &fc2, &fr2, xlsLimits)) {
        return false;
    }
    if (column1)
        *column1 = c1;
    if (row1)
        *row1 = r1;
    if (column2)
        *column2 = c2;
    if (row2)
        *row2 = r2;
    if (column1Fixed)
        *column1Fixed = fc1;
    if (row1Fixed)
        *row1Fixed = fr1;
    if (column2Fixed)
        *column2Fixed = fc2;
    if (row2Fixed)
        *row2Fixed = fr2;
    return true;
}

bool SpreadsheetBaseHelper::SheetNameNeedsEncoding(const String* name)
{
    std::u16string_view view = ViewOf(name);
    if (view.empty())
        return false;
    // An unquoted name starts with a letter: ".x!A1" would not read back.
    if (!IsReferenceLetter(view[0]))
        return true;
    for (size_t i = 1; i < view.size(); ++i) {
        const char16_t c = view[i];
        if (!IsReferenceLetter(c) && !IsReferenceDigit(c) && c != u'_' && c != u'.')
            return true;
    }
    // One to three letters, alone or followed by digits only, read as a
    // column or a cell.
    size_t letters = 0;
    while (letters < view.size() && IsReferenceLetter(view[letters]))
        ++letters;
    if (letters < 1 || letters > 3)
        return false;
    for (size_t i = letters; i < view.size(); ++i) {
        if (!IsReferenceDigit(view[i]))
            return false;
    }
    return true;
}

Ref<MutableString> SpreadsheetBaseHelper::EncodeSheetName(const String* name)
{
    std::u16string_view view = ViewOf(name);
    if (!SheetNameNeedsEncoding(name))
        return MutableString::Create(view);
    std::u16string out;
    out.reserve(view.size() + 2);
    out.push_back(u'\'');
    for (char16_t c : view) {
        out.push_back(c);
        if (c == u'\'')
            out.push_back(u'\'');
    }
    out.push_back(u'\'');
    return MutableString::Create(out);
}

bool SpreadsheetBaseHelper::ThousandSeparatorAtPosition(const String* format, uint32_t position)
{
    std::u16string_view view = ViewOf(format);
    return position <= view.size() && view.size() - position >= 4 && view.substr(position, 4) == u"#,##";
}

} // namespace kelmo
