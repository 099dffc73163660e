#include "Engine/SpreadsheetBase/SpreadsheetReference.h"

#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

bool IsReferenceLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsReferenceDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

enum class TokenKind { None, Column, Row, Colon };

struct Token {
    TokenKind kind = TokenKind::None;
    bool fixed = false;
    // The part's index; out of range when past the default sheet limits.
    int64_t index = 0;
    bool outOfRange = false;
};

// One token at text[*at]; the digits and letters stop counting past the
// default limits, so no run of them can overflow.
Token ReadToken(std::u16string_view text, size_t* at)
{
    Token token;
    size_t i = *at;
    if (text[i] == u':') {
        token.kind = TokenKind::Colon;
        *at = i + 1;
        return token;
    }
    if (text[i] == u'$') {
        if (i + 1 >= text.size())
            return token;
        token.fixed = true;
        ++i;
    }
    if (IsReferenceLetter(text[i])) {
        token.kind = TokenKind::Column;
        int64_t value = 0;
        for (; i < text.size() && IsReferenceLetter(text[i]); ++i) {
            if (!token.outOfRange)
                value = value * 26 + (text[i] >= u'a' ? text[i] - u'a' : text[i] - u'A') + 1;
            if (value - 1 > SheetLimits::MaxColumnIndex(false))
                token.outOfRange = true;
        }
        token.index = value - 1;
    } else if (text[i] >= u'1' && text[i] <= u'9') {
        token.kind = TokenKind::Row;
        int64_t value = 0;
        for (; i < text.size() && IsReferenceDigit(text[i]); ++i) {
            if (!token.outOfRange)
                value = value * 10 + (text[i] - u'0');
            if (value - 1 > SheetLimits::MaxRowIndex(false))
                token.outOfRange = true;
        }
        token.index = value - 1;
    } else {
        return Token {};
    }
    *at = i;
    return token;
}

void AppendColumnPart(std::u16string& out, int32_t column, bool fixed)
{
    if (fixed)
        out.push_back(u'$');
    out.append(SpreadsheetBaseHelper::GetColumnString(column)->View());
}

void AppendRowPart(std::u16string& out, int32_t row, bool fixed)
{
    if (fixed)
        out.push_back(u'$');
    out.append(SpreadsheetBaseHelper::GetRowString(row)->View());
}

} // namespace

// One axis of the reference: columns or rows, for the structural updates
// that treat both alike.
struct SpreadsheetReference::Axis {
    int32_t& min;
    bool& minFixed;
    int32_t& max;
    bool& maxFixed;
    int32_t limit;
};

SpreadsheetReference::SpreadsheetReference(bool xlsLimits)
    : m_uiSpreadsheetColMax(SheetLimits::MaxColumnIndex(xlsLimits)),
      m_uiSpreadsheetRowMax(SheetLimits::MaxRowIndex(xlsLimits))
{
}

Ref<SpreadsheetReference> SpreadsheetReference::Create(bool xlsLimits)
{
    return adoptRef(new SpreadsheetReference(xlsLimits));
}

RefPtr<SpreadsheetReference> SpreadsheetReference::ParseReference(bool xlsLimits, String* text)
{
    return ParseReference(xlsLimits, text, 0, text ? text->Length() : 0);
}

RefPtr<SpreadsheetReference> SpreadsheetReference::ParseReference(
    bool xlsLimits, String* text, uint32_t offset, uint32_t length)
{
    Ref<SpreadsheetReference> reference = Create(xlsLimits);
    if (!reference->Parse(text, offset, length))
        return nullptr;
    return reference;
}

void SpreadsheetReference::Reset()
{
    m_uiColMin = m_uiRowMin = m_uiColMax = m_uiRowMax = -1;
    m_bColMinFixed = m_bRowMinFixed = m_bColMaxFixed = m_bRowMaxFixed = false;
    m_psWorksheet = nullptr;
    m_bQuoted = false;
    m_psBaseText = nullptr;
    m_bValid = false;
    m_bCell = false;
}

bool SpreadsheetReference::Parse(String* text)
{
    return Parse(text, 0, text ? text->Length() : 0);
}

bool SpreadsheetReference::Parse(String* text, uint32_t offset, uint32_t length)
{
    Reset();
    m_psBaseText = text;
    m_uiOffset = offset;
    m_uiLength = length;
    std::u16string_view whole = text ? text->View() : std::u16string_view();
    if (offset >= whole.size())
        return false;
    const std::u16string_view window = whole.substr(offset, std::min<size_t>(length, whole.size() - offset));
    const size_t n = window.size();
    if (n == 0)
        return false;

    size_t proper = 0;
    if (window[0] == u'\'') {
        // A doubled quote stays in the name; the first single quote closes
        // it and must be followed by "!" and then something.
        for (size_t i = 1; i + 1 < n; ++i) {
            if (window[i] != u'\'')
                continue;
            if (window[i + 1] == u'\'') {
                ++i;
                continue;
            }
            if (i == 1 || window[i + 1] != u'!' || i + 2 >= n)
                return false;
            std::u16string name;
            for (size_t k = 1; k < i; ++k) {
                name.push_back(window[k]);
                if (window[k] == u'\'')
                    ++k;
            }
            m_psWorksheet = MutableString::Create(name);
            m_bQuoted = true;
            proper = i + 2;
            break;
        }
    } else {
        const size_t bang = window.find(u'!');
        if (bang != std::u16string_view::npos) {
            if (bang == 0 || bang + 1 >= n)
                return false;
            m_psWorksheet = MutableString::Create(window.substr(0, bang));
            proper = bang + 1;
        }
    }

    std::vector<Token> tokens;
    for (size_t at = proper; at < n;) {
        Token token = ReadToken(window, &at);
        if (token.kind == TokenKind::None || tokens.size() == 5)
            return false;
        tokens.push_back(token);
    }
    const auto kinds = [&](std::initializer_list<TokenKind> expected) {
        return std::equal(tokens.begin(), tokens.end(), expected.begin(), expected.end(),
            [](const Token& t, TokenKind k) { return t.kind == k; });
    };
    for (const Token& token : tokens) {
        if (token.outOfRange)
            return false;
    }
    const auto column
        = [&](const Token& t) { return static_cast<int32_t>(std::min<int64_t>(t.index, m_uiSpreadsheetColMax)); };
    const auto row
        = [&](const Token& t) { return static_cast<int32_t>(std::min<int64_t>(t.index, m_uiSpreadsheetRowMax)); };
    using K = TokenKind;
    if (kinds({ K::Column, K::Row })) {
        m_uiColMin = m_uiColMax = column(tokens[0]);
        m_bColMinFixed = m_bColMaxFixed = tokens[0].fixed;
        m_uiRowMin = m_uiRowMax = row(tokens[1]);
        m_bRowMinFixed = m_bRowMaxFixed = tokens[1].fixed;
        m_bCell = true;
    } else if (kinds({ K::Column, K::Row, K::Colon, K::Column, K::Row })) {
        m_uiColMin = column(tokens[0]), m_bColMinFixed = tokens[0].fixed;
        m_uiRowMin = row(tokens[1]), m_bRowMinFixed = tokens[1].fixed;
        m_uiColMax = column(tokens[3]), m_bColMaxFixed = tokens[3].fixed;
        m_uiRowMax = row(tokens[4]), m_bRowMaxFixed = tokens[4].fixed;
    } else if (kinds({ K::Column, K::Colon, K::Column })) {
        m_uiColMin = column(tokens[0]), m_bColMinFixed = tokens[0].fixed;
        m_uiColMax = column(tokens[2]), m_bColMaxFixed = tokens[2].fixed;
        m_uiRowMin = 0, m_uiRowMax = m_uiSpreadsheetRowMax;
    } else if (kinds({ K::Row, K::Colon, K::Row })) {
        m_uiRowMin = row(tokens[0]), m_bRowMinFixed = tokens[0].fixed;
        m_uiRowMax = row(tokens[2]), m_bRowMaxFixed = tokens[2].fixed;
        m_uiColMin = 0, m_uiColMax = m_uiSpreadsheetColMax;
    } else {
        return false;
    }
    m_bValid = true;
    return true;
}

bool SpreadsheetReference::Set(int32_t column, int32_t row)
{
    Set(column, row, column, row, false, false, false, false, true, nullptr, false);
    return Validate();
}

void SpreadsheetReference::Set(int32_t column1, int32_t row1, int32_t column2, int32_t row2, bool column1Fixed,
    bool row1Fixed, bool column2Fixed, bool row2Fixed, bool cell, const String* sheetName, bool quoted)
{
    Reset();
    m_uiColMin = column1, m_uiRowMin = row1, m_uiColMax = column2, m_uiRowMax = row2;
    m_bColMinFixed = column1Fixed, m_bRowMinFixed = row1Fixed;
    m_bColMaxFixed = column2Fixed, m_bRowMaxFixed = row2Fixed;
    m_bCell = cell;
    if (sheetName)
        m_psWorksheet = MutableString::Create(sheetName->View());
    m_bQuoted = quoted;
    m_bValid = true;
}

bool SpreadsheetReference::Validate()
{
    m_bValid = m_uiColMin <= m_uiSpreadsheetColMax && m_uiColMax <= m_uiSpreadsheetColMax
        && m_uiRowMin <= m_uiSpreadsheetRowMax && m_uiRowMax <= m_uiSpreadsheetRowMax;
    return m_bValid;
}

Ref<MutableString> SpreadsheetReference::RenderText(bool withError) const
{
    std::u16string out;
    if (!m_bValid) {
        if (withError)
            out = u"#REF!";
        return MutableString::Create(out);
    }
    if (m_psWorksheet) {
        if (m_bQuoted) {
            out.push_back(u'\'');
            for (char16_t c : m_psWorksheet->View()) {
                out.push_back(c);
                if (c == u'\'')
                    out.push_back(u'\'');
            }
            out.push_back(u'\'');
        } else {
            out.append(m_psWorksheet->View());
        }
        out.push_back(u'!');
    }
    if (m_bCell) {
        AppendColumnPart(out, m_uiColMin, m_bColMinFixed);
        AppendRowPart(out, m_uiRowMin, m_bRowMinFixed);
    } else if (IsRows()) {
        AppendRowPart(out, m_uiRowMin, m_bRowMinFixed);
        out.push_back(u':');
        AppendRowPart(out, m_uiRowMax, m_bRowMaxFixed);
    } else if (IsColumns()) {
        AppendColumnPart(out, m_uiColMin, m_bColMinFixed);
        out.push_back(u':');
        AppendColumnPart(out, m_uiColMax, m_bColMaxFixed);
    } else {
        AppendColumnPart(out, m_uiColMin, m_bColMinFixed);
        AppendRowPart(out, m_uiRowMin, m_bRowMinFixed);
        out.push_back(u':');
        AppendColumnPart(out, m_uiColMax, m_bColMaxFixed);
        AppendRowPart(out, m_uiRowMax, m_bRowMaxFixed);
    }
    return MutableString::Create(out);
}

int32_t SpreadsheetReference::GetReferenceType() const
{
    if (IsSheet())
        return kSheet;
    if (IsRows())
        return kRows;
    if (IsColumns())
        return kColumns;
    return m_bCell ? kCell : kRange;
}

bool SpreadsheetReference::Intersects(int32_t column1, int32_t row1, int32_t column2, int32_t row2) const
{
    return m_bValid && m_uiColMax >= column1 && m_uiColMin <= column2 && m_uiRowMax >= row1 && m_uiRowMin <= row2;
}

bool SpreadsheetReference::IsCoveredBy(int32_t column1, int32_t row1, int32_t column2, int32_t row2) const
{
    return m_bValid && m_uiColMin >= column1 && m_uiColMax <= column2 && m_uiRowMin >= row1 && m_uiRowMax <= row2;
}

SpreadsheetReference::Axis SpreadsheetReference::Columns()
{
    return { m_uiColMin, m_bColMinFixed, m_uiColMax, m_bColMaxFixed, m_uiSpreadsheetColMax };
}

SpreadsheetReference::Axis SpreadsheetReference::Rows()
{
    return { m_uiRowMin, m_bRowMinFixed, m_uiRowMax, m_bRowMaxFixed, m_uiSpreadsheetRowMax };
}

bool SpreadsheetReference::Insert(Axis axis, int32_t first, int32_t count)
{
    if (count < 1 || !m_bValid)
        return false;
    bool changed = false;
    // A range reaching the last line stays there (whole rows never move).
    if (axis.max >= first && !(!m_bCell && axis.max == axis.limit)) {
        const int32_t moved = static_cast<int32_t>(std::min<int64_t>(int64_t { axis.max } + count, axis.limit));
        changed |= moved != axis.max;
        axis.max = moved;
    }
    if (axis.min < first || (axis.min == 0 && axis.max == axis.limit))
        return changed;
    const int64_t moved = int64_t { axis.min } + count;
    if (moved > axis.limit) {
        // Pushed off the sheet.
        m_bValid = false;
        return true;
    }
    axis.min = static_cast<int32_t>(moved);
    return true;
}

bool SpreadsheetReference::Delete(Axis axis, int32_t first, int32_t count)
{
    if (count < 1 || !m_bValid)
        return false;
    const int64_t end = int64_t { first } + count; // one past the deleted block
    if (axis.min >= first && axis.max < end) {
        m_bValid = false;
        return true;
    }
    bool changed = false;
    if (!(!m_bCell && axis.max == axis.limit) && axis.max >= first) {
        const int32_t moved = axis.max < end ? first - 1 : static_cast<int32_t>(axis.max - count);
        changed |= moved != axis.max;
        axis.max = moved;
    }
    if (axis.min > first) {
        const int32_t moved = axis.min < end ? first : static_cast<int32_t>(axis.min - count);
        changed |= moved != axis.min;
        axis.min = moved;
    }
    return changed;
}

bool SpreadsheetReference::Shift(Axis axis, int32_t delta)
{
    if (delta == 0 || !m_bValid)
        return false;
    bool moved = false;
    if (!axis.maxFixed) {
        moved = true;
        const int64_t to = int64_t { axis.max } + delta;
        if (to < 0)
            m_bValid = false;
        axis.max = static_cast<int32_t>(std::clamp<int64_t>(to, -1, axis.limit));
    }
    if (!axis.minFixed) {
        moved = true;
        const int64_t to = int64_t { axis.min } + delta;
        if (to > axis.limit) {
            m_bValid = false;
            return true;
        }
        axis.min = static_cast<int32_t>(std::max<int64_t>(to, 0));
    }
    if (m_bValid && axis.min > axis.max) {
        std::swap(axis.min, axis.max);
        std::swap(axis.minFixed, axis.maxFixed);
    }
    return moved;
}

bool SpreadsheetReference::InsertCols(int32_t first, int32_t count)
{
    return Insert(Columns(), first, count);
}
bool SpreadsheetReference::InsertRows(int32_t first, int32_t count)
{
    return Insert(Rows(), first, count);
}
bool SpreadsheetReference::DeleteCols(int32_t first, int32_t count)
{
    return Delete(Columns(), first, count);
}
bool SpreadsheetReference::DeleteRows(int32_t first, int32_t count)
{
    return Delete(Rows(), first, count);
}
bool SpreadsheetReference::ShiftHorizontally(int32_t delta)
{
    return Shift(Columns(), delta);
}
bool SpreadsheetReference::ShiftVertically(int32_t delta)
{
    return Shift(Rows(), delta);
}

bool SpreadsheetReference::Update(int32_t kind, int32_t first, int32_t count)
{
    switch (kind) {
    case 0:
        return InsertCols(first, count);
    case 1:
        return InsertRows(first, count);
    case 2:
        return DeleteCols(first, count);
    case 3:
        return DeleteRows(first, count);
    default:
        return false;
    }
}

bool SpreadsheetReference::Update(
    int32_t column1, int32_t row1, int32_t column2, int32_t row2, int32_t columnDelta, int32_t rowDelta)
{
    if (!m_bValid)
        return false;
    bool changed = false;
    // A block spanning whole columns (or rows) moving sideways is an
    // insertion or a deletion of the columns (or rows) it passes over.
    const bool allRows = row1 == 0 && row2 >= m_uiSpreadsheetRowMax;
    const bool allColumns = column1 == 0 && column2 >= m_uiSpreadsheetColMax;
    if (allRows && columnDelta < 0)
        changed |= DeleteCols(column1 + columnDelta, -columnDelta);
    else if (allRows && columnDelta > 0)
        changed |= InsertCols(column1, columnDelta);
    if (allColumns && rowDelta < 0)
        changed |= DeleteRows(row1 + rowDelta, -rowDelta);
    else if (allColumns && rowDelta > 0)
        changed |= InsertRows(row1, rowDelta);
    if ((columnDelta == 0 || allRows) && (rowDelta == 0 || allColumns))
        return changed;
    if (!m_bValid)
        return changed;
    if (IsCoveredBy(column1, row1, column2, row2)) {
        m_uiColMin += columnDelta, m_uiColMax += columnDelta;
        m_uiRowMin += rowDelta, m_uiRowMax += rowDelta;
        return true;
    }
    bool moved = false;
    const bool columnsInside = m_uiColMin >= column1 && m_uiColMax <= column2;
    const bool rowsInside = m_uiRowMin >= row1 && m_uiRowMax <= row2;
    if (columnDelta == 0 && rowDelta < 0 && columnsInside && m_uiRowMin >= row1 && m_uiRowMin <= row2)
        m_uiRowMin += rowDelta, moved = true;
    else if (columnDelta == 0 && rowDelta > 0 && columnsInside && m_uiRowMax >= row1 && m_uiRowMax <= row2)
        m_uiRowMax += rowDelta, moved = true;
    else if (rowDelta == 0 && columnDelta < 0 && rowsInside && m_uiColMin >= column1 && m_uiColMin <= column2)
        m_uiColMin += columnDelta, moved = true;
    else if (rowDelta == 0 && columnDelta > 0 && rowsInside && m_uiColMax >= column1 && m_uiColMax <= column2)
        m_uiColMax += columnDelta, moved = true;
    return moved || changed;
}

Ref<SpreadsheetReference> SpreadsheetReference::Clone() const
{
    Ref<SpreadsheetReference> copy = adoptRef(new SpreadsheetReference(false));
    copy->m_uiSpreadsheetColMax = m_uiSpreadsheetColMax;
    copy->m_uiSpreadsheetRowMax = m_uiSpreadsheetRowMax;
    copy->Set(m_uiColMin, m_uiRowMin, m_uiColMax, m_uiRowMax, m_bColMinFixed, m_bRowMinFixed, m_bColMaxFixed,
        m_bRowMaxFixed, m_bCell, m_psWorksheet.get(), m_bQuoted);
    copy->m_bValid = m_bValid;
    if (m_psBaseText)
        copy->m_psBaseText = String::Create(m_psBaseText->View());
    copy->m_uiOffset = m_uiOffset;
    copy->m_uiLength = m_uiLength;
    return copy;
}

} // namespace kelmo
