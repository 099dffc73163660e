// XLSXReaderWriter: the values of cell records, as the model takes them.

#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/CellUnformattedValue.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Engine/XLSX/XLSXCell.h"
#include "Engine/XLSX/XLSXStringTable.h"
#include "Engine/XLSX/XLSXTextEscapes.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <cmath>

namespace kelmo {

namespace {

// Text without escapes comes back as the very same string object, with one more reference and no
// copy. The cast drops const just to take that reference, so a caller must treat the result as
// read-only: it may be the record's own text.
Ref<String> Unescaped(const String& text)
{
    if (!XLSXTextEscapes::HasEscapes(text.View()))
        return Ref<String>(const_cast<String&>(text));
    return String::Create(XLSXTextEscapes::Decode(text.View()));
}

void NoteCut(Worksheet* sheet)
{
    if (Workbook* workbook = sheet ? sheet->GetWorkbook() : nullptr)
        workbook->NoteCellTextCut_();
}

// The text as a cell takes it: escapes decoded, and cut to what a cell
// holds (the workbook told).
Ref<String> CellText(const String& text, Worksheet* sheet)
{
    // Decoding comes before measuring, so that the limit applies to the text the cell will hold
    // and not to its longer written form. Text within the limit is returned as it is and the
    // workbook is told nothing.
    Ref<String> decoded = Unescaped(text);
    const size_t keep = SheetLimits::CellTextLength(decoded->View());
    if (keep == decoded->View().size())
        return decoded;
    NoteCut(sheet);
    return String::Create(decoded->View().substr(0, keep));
}

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Years are counted from March, so that a leap day falls at the very end of its year. For
    // 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
    // 135080 - 719468 gives 0.
    year -= month <= 2;
    // Division truncates towards zero, so a negative year is moved down by 399 first: year -1
    // lands in era -1 and not in era 0, which keeps yoe within 0 to 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeap(int64_t year)
{
    // 2000 is a leap year through the last test, while 1900 fails both.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Reads exactly count digits at pos.
bool Digits(std::u16string_view text, size_t& pos, size_t count, int64_t* value)
{
    // pos must not lie past the end of the text, since the subtraction is unsigned and would wrap.
    if (text.size() - pos < count)
        return false;
    int64_t result = 0;
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = text[pos + i];
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
    }
    // Position and value change only once all the digits have been read, so a failed call leaves
    // both as they were.
    pos += count;
    *value = result;
    return true;
}

// "hh:mm[:ss[.fff]]" at pos as a fraction of a day.
bool TimeOfDay(std::u16string_view text, size_t& pos, double* fraction)
{
    int64_t hours = 0, minutes = 0, seconds = 0;
    // The end of the text is tested before the colon is read, and the tests run from left to
    // right, so the position moves along with them.
    if (!Digits(text, pos, 2, &hours) || pos >= text.size() || text[pos++] != u':' || !Digits(text, pos, 2, &minutes))
        return false;
    double fractionSeconds = 0;
    if (pos < text.size() && text[pos] == u':') {
        ++pos;
        if (!Digits(text, pos, 2, &seconds))
            return false;
        if (pos < text.size() && (text[pos] == u'.' || text[pos] == u',')) {
            ++pos;
            // Each digit counts a tenth of the one before it: ".25" adds 2 * 0.1 and 5 * 0.01. A
            // mark with no digit after it fails the whole time.
            double scale = 0.1;
            const size_t start = pos;
            while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
                fractionSeconds += (text[pos++] - u'0') * scale;
                scale /= 10;
            }
            if (pos == start)
                return false;
        }
    }
    // Hour 24 is taken only as the exact end of a day, so "24:00" gives 1.0 and "24:00:01" fails.
    // Second 60 is accepted, which makes "23:59:60" a full day as well.
    if (hours > 24 || minutes > 59 || seconds > 60 || (hours == 24 && (minutes || seconds || fractionSeconds)))
        return false;
    *fraction = (double(hours) * 3600 + double(minutes) * 60 + double(seconds) + fractionSeconds) / 86400.0;
    return true;
}

} // namespace

const char16_t* XLSXReaderWriter::ErrorCodeText(int32_t code)
{
    return CellUnformattedValue::ErrorCode(code);
}

bool XLSXReaderWriter::SerialFromISODateTime(std::u16string_view text, bool use1904, double* serial)
{
    // The result is written only at the very end, so on failure the caller's serial keeps its old
    // value.
    size_t pos = 0;
    double days = 0;
    double fraction = 0;
    // A colon in third place tells a time from a date, whose third character is a digit of the
    // year. A time alone has no day part: "12:00" gives 0.5 in both date systems.
    const bool timeOnly = text.size() >= 5 && text[2] == u':';
    if (timeOnly) {
        if (!TimeOfDay(text, pos, &fraction))
            return false;
    } else {
        int64_t year = 0, month = 0, day = 0;
        if (!Digits(text, pos, 4, &year) || pos >= text.size() || text[pos++] != u'-' || !Digits(text, pos, 2, &month)
            || pos >= text.size() || text[pos++] != u'-' || !Digits(text, pos, 2, &day))
            return false;
        static constexpr int kMonthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        // The month is tested before it indexes the table. The last term adds one day for February
        // of a leap year.
        if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] + (month == 2 && IsLeap(year)))
            return false;
        if (pos < text.size() && (text[pos] == u'T' || text[pos] == u' ')) {
            ++pos;
            if (!TimeOfDay(text, pos, &fraction))
                return false;
        }
        const int64_t civil = DaysFromCivil(year, month, day);
        if (use1904) {
            // 1904-01-01 is serial 0 here; earlier dates come out negative and are refused below.
            days = double(civil - DaysFromCivil(1904, 1, 1));
        } else {
            // Serial 60 is the 29 February 1900 that never was: dates
            // before March 1900 count from one day later.
            const int64_t fromBase = civil - DaysFromCivil(1899, 12, 30);
            // 1900-02-28 is 60 days from the base and becomes 59, while 1900-03-01 is 61 and stays
            // 61. 1899-12-31 becomes 0, the earliest date taken.
            days = double(fromBase < 61 ? fromBase - 1 : fromBase);
            if (fromBase < 1)
                return false;
        }
        if (days < 0)
            return false;
    }
    // A zone designator: "Z" only (a serial has no zone).
    if (pos < text.size() && text[pos] == u'Z')
        ++pos;
    // Whatever is left over, such as an offset of hours after the time, makes the whole text fail.
    if (pos != text.size())
        return false;
    *serial = days + fraction;
    return true;
}

RefPtr<String> XLSXReaderWriter::GetStoredValue(XLSXCell& record, Worksheet* sheet, int32_t* type)
{
    // The type codes set here are 1 for text, 2 for a number, 6 for a boolean and 7 for an error.
    // The type is written only together with a value, so after a null result it holds what the
    // caller put there.
    switch (record.GetCellType()) {
    case XLSXCell::kInlineString: {
        // An inline string without "is" holds no value.
        RefPtr<String> text = record.GetTextValue();
        if (!text || (text->IsEmpty() && record.IsEmpty()))
            return nullptr;
        *type = 1;
        return CellText(*text, sheet);
    }
    case XLSXCell::kSharedString: {
        // The entry's one cell text, shared by every cell showing it.
        XLSXStringTableEntry* entry = record.GetSharedStringEntry();
        if (!entry) {
            // An index the table does not hold: the cell stays empty, and
            // the reader says so.
            RefPtr<String> index = record.GetRawValue();
            Workbook* workbook = sheet ? sheet->GetWorkbook() : nullptr;
            if (index && !index->IsEmpty() && workbook)
                workbook->NoteMissingSharedString_();
            return nullptr;
        }
        *type = 1;
        // The cut text belongs to the shared entry, so the note is made here, for the sheet of the
        // cell that shows it.
        if (entry->IsCellTextCut())
            NoteCut(sheet);
        return entry->GetCellText();
    }
    default:
        break;
    }
    RefPtr<String> raw = record.GetRawValue();
    // An empty "v" is no value, but for a formula whose result is the
    // empty text.
    if (!raw || (raw->IsEmpty() && !(record.GetCellType() == XLSXCell::kFormulaString && record.HasFormula())))
        return nullptr;
    switch (record.GetCellType()) {
    case XLSXCell::kBoolean: {
        // Any spelling but these three reads as FALSE.
        std::u16string_view value = raw->View();
        *type = 6;
        return String::Create(value == u"1" || value == u"true" || value == u"TRUE" ? u"TRUE" : u"FALSE");
    }
    case XLSXCell::kError:
        *type = 7;
        return raw;
    // The digits are passed on as written and are not checked here; PutValueIntoCell parses them
    // and falls back to text.
    case XLSXCell::kNumber:
        *type = 2;
        return raw;
    case XLSXCell::kDate: {
        // A date that cannot be read becomes an error value, not text. Without a sheet the 1900
        // system is used.
        double serial = 0;
        if (!SerialFromISODateTime(raw->View(), sheet && sheet->Use1904DateSystem(), &serial)) {
            *type = 7;
            return String::Create(u"#VALUE!");
        }
        *type = 2;
        return XLSXXMLHelper::Real(serial);
    }
    default:
        // "str" and any "t" this reader does not know: the text as written.
        *type = 1;
        return CellText(*raw, sheet);
    }
}

RefPtr<String> XLSXReaderWriter::GetCellValue(XLSXCell& record, Worksheet* sheet, int32_t* type)
{
    // A formula wins over its stored result. The type is left untouched on this path, so the
    // caller's initial value goes on with the formula text.
    if (RefPtr<String> formula = record.GetFormulaText()) {
        std::u16string text = u"=";
        text.append(formula->View());
        return String::Create(std::move(text));
    }
    return GetStoredValue(record, sheet, type);
}

void XLSXReaderWriter::PutValueIntoCell(Cell& cell, const String* text, int32_t type)
{
    if (!text)
        return;
    // A case that ends in break falls through to the last line, which stores the text as plain
    // text (type 1).
    switch (type) {
    // Text that is no number, or one that is not finite, is kept as text and so is not lost.
    case 2: {
        double value = 0;
        if (XLSXXMLHelper::ParseReal(text->View(), &value) && std::isfinite(value)) {
            // A date or time format marks the number as one (no format
            // changes).
            CellFormat* format = cell.GetFormat();
            const int32_t display
                = format && format->GetNumberFormat() ? format->GetNumberFormat()->GetDisplayType() : 0;
            cell.SetNumericValue_(value, 2, display == 4 || display == 5 ? display : 0);
            return;
        }
        break;
    }
    case 6:
    case 7:
        if (cell.SetValue(text, nullptr, type, 0))
            return;
        break;
    case 1:
        break;
    // Any other type means the text is still to be understood: it is parsed under the cell's
    // number format in a separate cell, whose content then replaces this one's.
    default: {
        CellFormat* format = cell.GetFormat();
        Ref<Cell> parsed
            = BNFHelper::CellFromText(cell.GetWorksheet(), text, format ? format->GetNumberFormat() : nullptr, false);
        cell.SetValueFromCell(parsed.get());
        return;
    }
    }
    cell.SetValue(text, nullptr, 1, 0);
}

} // namespace kelmo
