#pragma once

// The sheet's limits and the caps of the CSV codec against hostile input.
// Every spreadsheet cap lives here so tests can find them; the CSV caps are
// process-wide and not locked: lower them only in tests (ScopedSheetLimits).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelmo {

namespace SheetLimits {

// A sheet holds 16,384 columns (A to XFD) by 1,048,576 rows; the XLS format
// holds 256 columns (A to IV) by 65,536 rows. References past these are
// invalid: letters past XFD would otherwise overflow the ×26 accumulation.
inline constexpr int32_t kMaxColumns = 16384;
inline constexpr int32_t kMaxRows = 1048576;
inline constexpr int32_t kMaxXLSColumns = 256;
inline constexpr int32_t kMaxXLSRows = 65536;

// A cell holds at most 32,767 UTF-16 units of text; a file's longer text
// is cut to it when a cell takes it.
inline constexpr uint32_t kMaxCellTextLength = 32767;

// How much of the text a cell keeps: all of it within the limit, else the
// limit, one unit fewer where the cut would split a surrogate pair.
inline constexpr size_t CellTextLength(std::u16string_view text)
{
    if (text.size() <= kMaxCellTextLength)
        return text.size();
    const char16_t last = text[kMaxCellTextLength - 1];
    return last >= 0xD800 && last <= 0xDBFF ? kMaxCellTextLength - 1 : kMaxCellTextLength;
}

inline constexpr int32_t MaxColumnIndex(bool xlsLimits)
{
    return (xlsLimits ? kMaxXLSColumns : kMaxColumns) - 1;
}
inline constexpr int32_t MaxRowIndex(bool xlsLimits)
{
    return (xlsLimits ? kMaxXLSRows : kMaxRows) - 1;
}

} // namespace SheetLimits

struct CSVLimits {
    // A CSV import fills one sheet: fields past its last column are dropped
    // and reading stops at its last row; the reader says that it did.
    uint32_t maxColumns = SheetLimits::kMaxColumns;
    uint32_t maxRows = SheetLimits::kMaxRows;

    static CSVLimits& Current() noexcept
    {
        static CSVLimits s_current;
        return s_current;
    }
};

// Lowers (or raises) the CSV caps for one scope, for tests.
class ScopedCSVLimits {
public:
    explicit ScopedCSVLimits(const CSVLimits& limits) noexcept : m_saved(CSVLimits::Current())
    {
        CSVLimits::Current() = limits;
    }
    ~ScopedCSVLimits() { CSVLimits::Current() = m_saved; }
    ScopedCSVLimits(const ScopedCSVLimits&) = delete;
    ScopedCSVLimits& operator=(const ScopedCSVLimits&) = delete;

private:
    CSVLimits m_saved;
};

} // namespace kelmo
