/*
 * Converts between instants, calendar fields, spreadsheet serial numbers and formatted text, under
 * the spreadsheet rule that 1900 has a 29 February. Methods that take a Date apart read its fields
 * in UTC or local time, and those that make one from fields carry the surplus and build it in UTC.
 * Format codes become brace-token strings, which are then either filled in from a date's fields or
 * matched against a given text to find its code again. The default formats, the date separator and
 * the default date order live in MobileHelper and are read at each call, so a result can change
 * when they do; the state kept here is a pair of cached formatters. The last part repeats the
 * serial conversions on plain numbers, without creating Date objects.
 */
#include "Engine/Base/Helpers/MobileHelperDates.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace kelmo {

namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr double kSecondsPerDay = 86400.0;

bool FitsInt32(int64_t v)
{
    return v >= kInt32Min && v <= kInt32Max;
}

// The Gregorian leap rule with one exception: 1900 counts as a leap year, as the 1900 date system
// has it. Month lengths, day overflow and week numbers rest on this, so 2100 has 28 days in
// February but 1900 has 29.
bool EngineLeapYear(int64_t year)
{
    return year % 4 == 0 && (year == 1900 || year % 100 != 0 || year % 400 == 0);
}

// The month is expected within 1-12; any other value falls into the default case and gives 31.
int64_t EngineMonthLength(int64_t month, int64_t year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return EngineLeapYear(year) ? 29 : 28;
    default:
        return 31;
    }
}

// Day numbers of the engine's calendar, which has a 29 February 1900: the
// civil day count from 1970, shifted by one from 1 March 1900 on. Month must
// be within 1-12.
int64_t EngineDayIndex(int64_t year, int64_t month, int64_t day)
{
    const bool afterLeapDay = year > 1900 || (year == 1900 && month >= 3);
    return Calendar::DaysFromCivil(year, month, day) + (afterLeapDay ? 1 : 0);
}

// The inverse of EngineDayIndex. Indexes after the extra day are one too high for the civil
// calendar, hence the index - 1 in the last branch: 1 March 1900 is civil day -25508 but engine
// day -25507, and -25508 itself is the 29 February that no civil day matches.
void EngineCivil(int64_t index, int64_t& year, int64_t& month, int64_t& day)
{
    constexpr int64_t kLeapDay = -25508; // 1 March 1900, in days from 1970
    if (index < kLeapDay) {
        Calendar::CivilFromDays(index, year, month, day);
    } else if (index == kLeapDay) {
        year = 1900;
        month = 2;
        day = 29;
    } else {
        Calendar::CivilFromDays(index - 1, year, month, day);
    }
}

// With month within 1-12, moves a day beyond its month's length (or below 1)
// on through the following (or back through the previous) months, counting
// month lengths by the engine's leap rule. This is the month-by-month walk,
// done in one step so that huge day counts cost nothing.
void NormaliseDay(int64_t& year, int64_t& month, int64_t& day)
{
    // A month outside 1-12 is left as it is, because month lengths and day indexes have no meaning
    // for it yet. Callers either fold the month first or leave it to the calendar.
    if (month < 1 || month > 12)
        return;
    if (day >= 1 && day <= EngineMonthLength(month, year))
        return;
    // Counts on from the first of the month, so the day itself may be of any size. 30 February
    // 1900: the first has index -25536, plus 29 gives -25507, which reads back as 1 March 1900.
    EngineCivil(EngineDayIndex(year, month, 1) + day - 1, year, month, day);
}

// Date parts in 64 bits, so that sums and carries can run past the 32-bit range before they are
// checked or folded. The initial values are the time-only day at midnight, which doubles as the
// reading of a null date.
struct Fields {
    int64_t year = 1899;
    int64_t month = 12;
    int64_t day = 31;
    int64_t hour = 0;
    int64_t minute = 0;
    int64_t second = 0;
    int weekday = 1; // 31 December 1899 was a Sunday
};

// A null date, or one the calendar cannot read, gives 31 December 1899.
Fields ReadFields(const Date* date, bool utc)
{
    Fields f;
    if (!date)
        return f;
    std::optional<DateComponents> c = Calendar(utc).Fields(date->SecondsSince1970());
    if (!c)
        return f;
    f.year = c->year;
    f.month = c->month;
    f.day = c->day;
    f.hour = c->hour;
    f.minute = c->minute;
    f.second = c->second;
    f.weekday = c->weekday;
    return f;
}

// Times without a date are stored on 31 December 1899, so a date on that day is taken as a pure
// time.
bool IsTimeOnlyDay(const Fields& f)
{
    return f.year == 1899 && f.month == 12 && f.day == 31;
}

// The date of fields in UTC, carrying as CreateDate does; null when the
// fields leave the calendar's range.
RefPtr<Date> BuildDate(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second)
{
    // Surplus months go into the year first, so that the later day step works on a real month.
    // Month 24 gives one year more and month 12, not month 0, because the division is done on
    // month - 1.
    if (month > 12) {
        year += (month - 1) / 12;
        month = (month - 1) % 12 + 1;
    }
    // Seconds, minutes and hours carry in this order, since each step can push the next larger
    // unit over its own limit: 23:59:60 becomes 23:60:00, then 24:00:00, then the next day at
    // 00:00:00.
    if (second >= 60) {
        minute += second / 60;
        second %= 60;
    }
    if (minute >= 60) {
        hour += minute / 60;
        minute %= 60;
    }
    if (hour >= 24) {
        day += hour / 24;
        hour %= 24;
    }
    // Months of 0 and below count 31 days each while the day walks forward
    // into them; from January on the real lengths apply.
    if (month < 1 && day > 31) {
        // Takes as many 31-day steps as the day allows, but stops at January. Month 0, day 40
        // takes one step and becomes 9 January. Using day - 1 keeps the day at 1 or more: day 62
        // gives one step and 31, not two steps and 0.
        const int64_t steps = std::min(1 - month, (day - 1) / 31);
        day -= 31 * steps;
        month += steps;
    }
    if (day > 0)
        NormaliseDay(year, month, day);
    // What is still out of range (months below 1, days below 1, negative
    // times, the 29 February 1900 the calendar lacks) the calendar's
    // lenient arithmetic settles.
    DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    std::optional<double> seconds = Calendar(true).Instant(c);
    if (!seconds)
        return nullptr;
    return Date::Create(*seconds);
}

// Seconds from 1970 of the first day of each date system.
// (1899-12-31 is 25568 days before 1970-01-01, 1904-01-01 is 24107.)
double SystemBase(bool is1904)
{
    constexpr double kBase1900 = -25568 * kSecondsPerDay;
    constexpr double kBase1904 = -24107 * kSecondsPerDay;
    return is1904 ? kBase1904 : kBase1900;
}

// Gives a view into the caller's text, not a copy, so the text must outlive the result. Text of
// white space alone gives an empty view.
std::u16string_view Trim(std::u16string_view text)
{
    size_t start = 0;
    size_t end = text.size();
    while (start < end && Unicode::IsWhiteSpace(text[start]))
        ++start;
    while (end > start && Unicode::IsWhiteSpace(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

bool Contains(const String* text, std::u16string_view part)
{
    return text && text->View().find(part) != std::u16string_view::npos;
}

// Fixed formats; "/" stands for the date separator 1.
const char16_t* const kDateFormats[] = {
    u"",
    u"{mm}/{dd}/{yyyy}",
    u"{mm}/{dd}/{yy}",
    u"{m}/{d}/{yy}",
    u"{dd}/{mm}/{yyyy}",
    u"{dd}/{mm}/{yy}",
    u"{d}/{m}/{yy}",
    u"",
    u"",
    u"{yyyy}-{mm}-{dd}",
    u"{yyyy}-{dd}-{mm}",
    u"{dd} {mmmm} {yyyy}",
    u"{d} {mmmm} {yyyy}",
    u"{d} {mmmm} {yy}",
    u"{dd} {mmmm}",
    u"{d} {mmmm}",
    u"{mmmm} {yyyy}",
    u"{mmmm} {yy}",
    u"{mmm}-{yy}",
    u"{dd}-{mmmm}",
    u"{ddd}",
    u"{dd}",
    u"{m}/{d}",
    u"{d}/{m}",
    u"{dd}/{mmm}/{yy}",
    u"{yyyy}/{mm}/{dd}",
    u"{d}-{mmm}",
    u"{d}-{mmm}-{yyyy}",
    u"{d} {mmm}",
    u"{m}/{d}/{yyyy}",
};
// The highest index of kDateFormats. It bounds the lookup in DateFormatOfCode, so it must move
// together with the table; a code is simply a position in that table, and inserting a row would
// renumber the codes after it.
constexpr int32_t kLastDateCode = 29;

const char16_t* const kTimeFormats[] = {
    u"",
    u"{hh}:{MM} {tt}",
    u"{hh}:{MM}:{ss} {tt}",
    u"{HH}:{MM}",
    u"{HH}:{MM}:{ss}",
    u"{h}:{MM} {tt}",
    u"{h}:{MM}:{ss} {tt}",
    u"{h}:{MM}",
    u"{h}:{MM}:{ss}",
    u"{HHHH}:{MM}",
    u"{HHHH}:{MM}:{ss}",
    u"{HH}",
    u"{HHHH}",
};
// The highest index of kTimeFormats, tied to the table in the same way as kLastDateCode.
constexpr int32_t kLastTimeCode = 12;

// Callers receive a string of their own instead of the default format object held by MobileHelper.
RefPtr<String> CopyOf(const String* format)
{
    if (!format)
        return nullptr;
    return format->Copy();
}

// A new string holding the format of a date code (1000-1003 included); null
// for a default that is not set.
RefPtr<String> DateFormatOfCode(int32_t code)
{
    switch (code) {
    case 1000:
        return CopyOf(MobileHelper::GetDefaultShortDateFormat());
    case 1001:
        return CopyOf(MobileHelper::GetDefaultLongDateFormat());
    case 1002:
        return CopyOf(MobileHelper::GetDefaultDayMonthYearDateFormat());
    case 1003:
        return CopyOf(MobileHelper::GetDefaultDayMonthDateFormat());
    default:
        break;
    }
    // An unknown date code gives an empty string, while TimeFormatOfCode gives null for an unknown
    // time code. The difference reaches the callers: for a valid date, GetDateString then returns
    // empty text and GetTimeString returns null.
    if (code < 1 || code > kLastDateCode)
        return String::Create();
    std::u16string format(kDateFormats[code]);
    // The separator is put in at each call, so the fixed formats follow a changed setting at once.
    // Only the table's formats are treated this way; the defaults of codes 1000-1003 are returned
    // as they are set.
    const char16_t separator = MobileHelper::get_cDateSeparator1();
    for (char16_t& c : format) {
        if (c == u'/')
            c = separator;
    }
    return String::Create(std::move(format));
}

RefPtr<String> TimeFormatOfCode(int32_t code)
{
    switch (code) {
    case 1000:
        return CopyOf(MobileHelper::GetDefaultShortTimeFormat());
    case 1001:
        return CopyOf(MobileHelper::GetDefaultLongTimeFormat());
    case 1002:
        return CopyOf(MobileHelper::GetDefaultHourMinuteTimeFormat());
    case 1003:
        return CopyOf(MobileHelper::GetDefaultHourMinuteSecondTimeFormat());
    default:
        break;
    }
    if (code < 1 || code > kLastTimeCode)
        return nullptr;
    return String::Create(kTimeFormats[code]);
}

// Pads with zeros to at least minDigits digits, the minus sign not counted: -5 with two digits
// gives -05. Longer numbers are never cut.
void AppendNumber(std::u16string& out, int64_t value, int minDigits)
{
    char buffer[24];
    const bool negative = value < 0;
    // Negation is done on the unsigned value, because the smallest 64-bit number has no positive
    // counterpart in int64_t. The 24-byte buffer holds the 20 digits that an unsigned 64-bit value
    // can reach.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    const int digits = static_cast<int>(result.ptr - buffer);
    if (negative)
        out.push_back(u'-');
    for (int i = digits; i < minDigits; ++i)
        out.push_back(u'0');
    for (const char* p = buffer; p < result.ptr; ++p)
        out.push_back(static_cast<char16_t>(*p));
}

void AppendText(std::u16string& out, const RefPtr<String>& text)
{
    if (text)
        out.append(text->View());
}

// Replaces one braces token ({, n copies of letter, }) with its value;
// false when it is not a token of the language.
bool AppendToken(std::u16string& out, char16_t letter, size_t count, const Fields& f, int64_t elapsedHours)
{
    // The calendar's fields: month 1-12, weekday 1-7.
    switch (letter) {
    case u'd':
        if (count == 1 || count == 2)
            AppendNumber(out, f.day, static_cast<int>(count));
        else if (count == 3)
            AppendText(out, MobileHelper::GetShortDayName(f.weekday));
        else if (count == 4)
            AppendText(out, MobileHelper::GetDayName(f.weekday));
        else
            return false;
        return true;
    case u'm':
        if (count == 1 || count == 2)
            AppendNumber(out, f.month, static_cast<int>(count));
        else if (count == 3)
            AppendText(out, MobileHelper::GetShortMonthName(static_cast<int32_t>(f.month)));
        else if (count == 4)
            AppendText(out, MobileHelper::GetMonthName(static_cast<int32_t>(f.month)));
        else
            return false;
        return true;
    case u'y':
        // Only the last two digits, padded: 2007 gives 07. The floor remainder keeps them within
        // 0-99 for years below 0 as well.
        if (count == 2)
            AppendNumber(out, Calendar::FloorMod(f.year, 100), 2);
        else if (count == 4)
            AppendNumber(out, f.year, 1);
        else
            return false;
        return true;
    case u'h': {
        if (count != 1 && count != 2)
            return false;
        // Midnight and noon both show as 12, and 13 to 23 become 1 to 11; the tt token tells the
        // halves of the day apart.
        const int64_t hour12 = f.hour == 0 ? 12 : (f.hour > 12 ? f.hour - 12 : f.hour);
        AppendNumber(out, hour12, static_cast<int>(count));
        return true;
    }
    case u'H':
        if (count == 2)
            AppendNumber(out, f.hour, 2);
        else if (count == 4)
            AppendNumber(out, elapsedHours, 2);
        else
            return false;
        return true;
    case u'M':
        if (count != 2)
            return false;
        AppendNumber(out, f.minute, 2);
        return true;
    case u's':
        if (count != 2)
            return false;
        AppendNumber(out, f.second, 2);
        return true;
    case u't':
        if (count != 2)
            return false;
        AppendText(out, MobileHelper::LocalizeString(f.hour < 12 ? KSTR("AM") : KSTR("PM")));
        return true;
    default:
        return false;
    }
}

// One cached formatter for each time reading, created when first asked for and dropped by
// ResetDateFormatters.
struct FormatterSlots {
    RefPtr<DateFormatter> utc;
    RefPtr<DateFormatter> local;
};

FormatterSlots& Formatters()
{
    static FormatterSlots slots;
    return slots;
}

} // namespace

// ---- Calendar and construction

Ref<Date> MobileHelperDates::CurrentDateTime()
{
    return Date::Now();
}

bool MobileHelperDates::LeapYear(int32_t year)
{
    return EngineLeapYear(year);
}

int32_t MobileHelperDates::GetLastDayOfMonth(int32_t month, int32_t year)
{
    return static_cast<int32_t>(EngineMonthLength(month, year));
}

// The returned pointer is borrowed from the slot. ResetDateFormatters lets go of it, so callers
// should ask again after a reset rather than keep the pointer.
DateFormatter* MobileHelperDates::GetDateFormatter(bool utc)
{
    FormatterSlots& slots = Formatters();
    RefPtr<DateFormatter>& slot = utc ? slots.utc : slots.local;
    if (!slot)
        slot = DateFormatter::Create(utc);
    return slot.get();
}

void MobileHelperDates::ResetDateFormatters()
{
    FormatterSlots& slots = Formatters();
    slots.utc = nullptr;
    slots.local = nullptr;
}

RefPtr<Date> MobileHelperDates::CreateDate(
    int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, bool twoDigitYear)
{
    int64_t y = year;
    // With the two-digit flag, 49 becomes 2049 and 50 becomes 1950, while years from 100 on stay
    // as given. This is settled before BuildDate runs, so a month surplus is added to the full
    // year: year 99, month 13 is January 2000.
    if (twoDigitYear) {
        if (y <= 49)
            y += 2000;
        else if (y <= 99)
            y += 1900;
    }
    return BuildDate(y, month, day, hour, minute, second);
}

// Any output pointer may be null when that part isn't wanted; the single-field getters below rely
// on this. A null or unreadable date fills in 31 December 1899, 00:00:00, so the outputs are
// written in every case.
void MobileHelperDates::GetDateTimeInfo(const Date* date, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
    int32_t* minute, int32_t* second, bool utc)
{
    // Readable instants lie within about 31 million years of 1970, so every
    // field fits.
    const Fields f = ReadFields(date, utc);
    if (year)
        *year = static_cast<int32_t>(f.year);
    if (month)
        *month = static_cast<int32_t>(f.month);
    if (day)
        *day = static_cast<int32_t>(f.day);
    if (hour)
        *hour = static_cast<int32_t>(f.hour);
    if (minute)
        *minute = static_cast<int32_t>(f.minute);
    if (second)
        *second = static_cast<int32_t>(f.second);
}

int32_t MobileHelperDates::GetYear(const Date* date, bool utc)
{
    int32_t value = 0;
    GetDateTimeInfo(date, &value, nullptr, nullptr, nullptr, nullptr, nullptr, utc);
    return value;
}

int32_t MobileHelperDates::GetMonth(const Date* date, bool utc)
{
    int32_t value = 0;
    GetDateTimeInfo(date, nullptr, &value, nullptr, nullptr, nullptr, nullptr, utc);
    return value;
}

int32_t MobileHelperDates::GetDay(const Date* date, bool utc)
{
    int32_t value = 0;
    GetDateTimeInfo(date, nullptr, nullptr, &value, nullptr, nullptr, nullptr, utc);
    return value;
}

int32_t MobileHelperDates::GetHour(const Date* date, bool utc)
{
    int32_t value = 0;
    GetDateTimeInfo(date, nullptr, nullptr, nullptr, &value, nullptr, nullptr, utc);
    return value;
}

int32_t MobileHelperDates::GetMinute(const Date* date, bool utc)
{
    int32_t value = 0;
    GetDateTimeInfo(date, nullptr, nullptr, nullptr, nullptr, &value, nullptr, utc);
    return value;
}

int32_t MobileHelperDates::GetSecond(const Date* date, bool utc)
{
    int32_t value = 0;
    GetDateTimeInfo(date, nullptr, nullptr, nullptr, nullptr, nullptr, &value, utc);
    return value;
}

// Sunday is 1 and Saturday 7, the numbering that the day names in AppendToken are looked up by.
int32_t MobileHelperDates::GetWeekday(const Date* date, bool utc)
{
    return ReadFields(date, utc).weekday;
}

// Numbers weeks from Sunday, with 1 January in week 1 whatever its weekday. Years before 1900 give
// 0.
int32_t MobileHelperDates::GetWeekNum(const Date* date, bool utc)
{
    const Fields f = ReadFields(date, utc);
    if (f.year < 1900)
        return 0;
    // Sums the engine's month lengths, so in 1900 the days from March on count the extra 29
    // February too.
    int64_t dayOfYear = f.day;
    for (int64_t m = 1; m < f.month; ++m)
        dayOfYear += EngineMonthLength(m, f.year);
    // 1 January is built in UTC, so its weekday is read in UTC whatever the
    // caller's flag: read in a zone west of UTC it would be the day before.
    RefPtr<Date> firstOfYear = BuildDate(f.year, 1, 1, 0, 0, 0);
    const int64_t w = ReadFields(firstOfYear.get(), true).weekday;
    // The shift by w - 2 makes the count step up on each Sunday. If 1 January is a Saturday (w =
    // 7), day 1 gives 6 / 7 + 1 = 1 and day 2, the Sunday, gives 7 / 7 + 1 = 2.
    return static_cast<int32_t>((dayOfYear + w - 2) / 7 + 1);
}

// Rebuilds the date from its fields, so parts of a second are dropped. With utc false the local
// fields are written as UTC: the result shows in UTC the clock time that the original shows
// locally.
RefPtr<Date> MobileHelperDates::CloneDate(const Date* date, bool utc)
{
    if (!date)
        return nullptr;
    const Fields f = ReadFields(date, utc);
    return BuildDate(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

// Takes the day from one date and the clock time from the other. A null date leaves the time on 31
// December 1899, and a null time leaves midnight; DateFromDateTime and TimeFromDateTime are these
// two cases.
RefPtr<Date> MobileHelperDates::MergeDateAndTime(const Date* date, const Date* time, bool utc)
{
    const Fields d = ReadFields(date, utc);
    Fields t;
    if (time)
        t = ReadFields(time, utc);
    return BuildDate(d.year, d.month, d.day, t.hour, t.minute, t.second);
}

RefPtr<Date> MobileHelperDates::DateFromDateTime(const Date* date, bool utc)
{
    return MergeDateAndTime(date, nullptr, utc);
}

RefPtr<Date> MobileHelperDates::TimeFromDateTime(const Date* date, bool utc)
{
    return MergeDateAndTime(nullptr, date, utc);
}

// Besides a null pointer, the calendar's distant-past instant also counts as no date. The other
// methods test only the pointer, so callers that may hold that instant must ask here.
bool MobileHelperDates::DateIsNull(const Date* date)
{
    return !date || date->SecondsSince1970() == Calendar::kDistantPastSeconds;
}

// ---- Formats

RefPtr<String> MobileHelperDates::GetDateFormatString(int32_t dateCode)
{
    return DateFormatOfCode(dateCode);
}

RefPtr<String> MobileHelperDates::GetTimeFormatString(int32_t timeCode)
{
    return TimeFormatOfCode(timeCode);
}

// The space is added even when one of the two formats is missing, so an unknown time code leaves
// the date format with a trailing space.
Ref<MutableString> MobileHelperDates::GetDateTimeFormatString(int32_t dateCode, int32_t timeCode)
{
    Ref<MutableString> result = MutableString::Create();
    if (RefPtr<String> date = DateFormatOfCode(dateCode))
        result->Append(*date);
    result->AppendChar(u' ');
    if (RefPtr<String> time = TimeFormatOfCode(timeCode))
        result->Append(*time);
    return result;
}

// Looks only for an opening brace followed by the letter, so every token length is found. The case
// separates the month here from the minute in DateTimeFormatContainsTime.
bool MobileHelperDates::DateTimeFormatContainsDate(const String* format)
{
    return Contains(format, u"{d") || Contains(format, u"{m") || Contains(format, u"{y");
}

bool MobileHelperDates::DateTimeFormatContainsTime(const String* format)
{
    return Contains(format, u"{h") || Contains(format, u"{H") || Contains(format, u"{M") || Contains(format, u"{s");
}

// The text matches if it equals the candidate or, with allowTime, begins with it and the trimmed
// rest is a known time format. So "{dd} {HH}:{MM}" matches the candidate "{dd}", its rest being
// "{HH}:{MM}".
bool MobileHelperDates::MatchDateFormat(const String* text, const String* candidate, bool allowTime)
{
    if (!text || !candidate || candidate->IsEmpty())
        return false;
    const std::u16string_view t = text->View();
    const std::u16string_view c = candidate->View();
    const size_t at = t.find(c);
    if (at == std::u16string_view::npos)
        return false;
    if (t == c)
        return true;
    if (at != 0 || !allowTime)
        return false;
    Ref<String> rest = String::Create(Trim(t.substr(c.size())));
    // Passing false stops the date and time lookups from calling each other further: the rest must
    // be a time format as a whole.
    return GetTimeFormatFromString(rest.get(), false) != -1;
}

// The mirror image of MatchDateFormat: the candidate must stand at the end of the text, and what
// comes before it must be a date format as a whole.
bool MobileHelperDates::MatchTimeFormat(const String* text, const String* candidate, bool allowDate)
{
    if (!text || !candidate || candidate->IsEmpty())
        return false;
    const std::u16string_view t = text->View();
    const std::u16string_view c = candidate->View();
    const size_t at = t.find(c);
    if (at == std::u16string_view::npos)
        return false;
    if (t == c)
        return true;
    if (!allowDate || at + c.size() != t.size())
        return false;
    Ref<String> prefix = String::Create(Trim(t.substr(0, at)));
    return GetDateFormatFromString(prefix.get(), false) != -1;
}

// Finds the code whose format matches the text, and gives -1 if there is none. Null or empty text
// stands for the default short date format.
int32_t MobileHelperDates::GetDateFormatFromString(const String* text, bool allowTime)
{
    const String* subject = text;
    if (!subject || subject->IsEmpty())
        subject = MobileHelper::GetDefaultShortDateFormat();
    if (!subject || subject->IsEmpty())
        return -1;
    // The first match wins. The defaults 1000-1003 stand in front, so a text equal to both a
    // default and a fixed format gets the default's code and keeps following that setting.
    static const int32_t kOrder[] = { 1000, 1001, 1002, 1003, 9, 10, 11, 12, 13, 14, 15, 27, 26, 16, 17, 18, 19, 20, 21,
        1, 2, 3, 29, 22, 4, 5, 24, 6, 25, 23 };
    for (int32_t code : kOrder) {
        RefPtr<String> candidate = DateFormatOfCode(code);
        if (MatchDateFormat(subject, candidate.get(), allowTime))
            return code;
    }
    return -1;
}

// Works like GetDateFormatFromString, but null or empty text stands for the default long time
// format, and allowDate lets a date format come before the time.
int32_t MobileHelperDates::GetTimeFormatFromString(const String* text, bool allowDate)
{
    const String* subject = text;
    if (!subject || subject->IsEmpty())
        subject = MobileHelper::GetDefaultLongTimeFormat();
    if (!subject || subject->IsEmpty())
        return -1;
    static const int32_t kOrder[] = { 1000, 1001, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    for (int32_t code : kOrder) {
        RefPtr<String> candidate = TimeFormatOfCode(code);
        if (MatchTimeFormat(subject, candidate.get(), allowDate))
            return code;
    }
    return -1;
}

// Says in which order day, month and year first appear in a format. A null format asks for the
// default order, which is worked out from the default short date format and then kept in
// MobileHelper; a stored 0 means that it is still to be worked out.
int32_t MobileHelperDates::DateOrderTypeFromDateTimeFormatString(const String* format)
{
    if (!format) {
        if (MobileHelper::get_eDefaultDateOrderType() != 0)
            return MobileHelper::get_eDefaultDateOrderType();
        String* shortDate = MobileHelper::GetDefaultShortDateFormat();
        if (!shortDate)
            return MobileHelper::get_eDefaultDateOrderType();
        const int32_t order = DateOrderTypeFromDateTimeFormatString(shortDate);
        MobileHelper::set_eDefaultDateOrderType(order);
        return order;
    }
    const std::u16string_view text = format->View();
    struct Part {
        size_t at;
        char letter;
    } parts[3] = { { text.find(u"{d"), 'D' }, { text.find(u"{m"), 'M' }, { text.find(u"{y"), 'Y' } };
    std::string order;
    // Each pass takes the earliest part left and marks it as used by setting its position to npos.
    // For "{yyyy}-{mm}-{dd}" the passes give Y, M and D, so the order is "YMD" and the result 4.
    for (int pass = 0; pass < 3; ++pass) {
        Part* first = nullptr;
        for (Part& p : parts) {
            if (p.at != std::u16string_view::npos && (!first || p.at < first->at))
                first = &p;
        }
        if (!first)
            break;
        order.push_back(first->letter);
        first->at = std::u16string_view::npos;
    }
    // The position in this list is the returned code, so entries must not be moved. It holds every
    // order of one, two or three different letters, and the empty order as 0.
    static const char* const kOrders[]
        = { "", "DMY", "MDY", "YDM", "YMD", "MYD", "DYM", "Y", "YM", "YD", "M", "MY", "MD", "D", "DM", "DY" };
    for (int32_t code = 0; code < 16; ++code) {
        if (order == kOrders[code])
            return code;
    }
    return 0;
}

// ---- Rendering

RefPtr<MutableString> MobileHelperDates::GetDateTimeString(
    const Date* date, const String* format, bool utc, bool is1904)
{
    if (!date || !format)
        return nullptr;
    const Fields f = ReadFields(date, utc);
    int64_t elapsedHours = f.hour;
    if (!IsTimeOnlyDay(f)) {
        // Serials are bounded by the calendar's range, so this fits.
        elapsedHours += 24 * static_cast<int64_t>(std::trunc(DateAsNumber(date, is1904)));
    }
    // One pass over the format: every token carries both braces, so no
    // replacement can make or break another token.
    const std::u16string_view text = format->View();
    Ref<MutableString> result = MutableString::Create(static_cast<uint32_t>(text.size() + 16));
    std::u16string& out = result->Storage();
    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        // A token needs at least three characters. For "{dd}" the inner loop stops at the closing
        // brace, so end - i - 1 is 2. If the token is refused, only the opening brace is copied
        // and the scan goes on with the next character.
        if (c == u'{' && i + 2 < text.size()) {
            const char16_t letter = text[i + 1];
            size_t end = i + 1;
            while (end < text.size() && text[end] == letter)
                ++end;
            if (end < text.size() && text[end] == u'}' && AppendToken(out, letter, end - i - 1, f, elapsedHours)) {
                i = end + 1;
                continue;
            }
        }
        out.push_back(c);
        ++i;
    }
    return RefPtr<MutableString>(std::move(result));
}

RefPtr<MutableString> MobileHelperDates::GetDateString(const Date* date, int32_t dateCode, bool utc)
{
    RefPtr<String> format = DateFormatOfCode(dateCode);
    return GetDateTimeString(date, format.get(), utc, false);
}

RefPtr<MutableString> MobileHelperDates::GetTimeString(const Date* date, int32_t timeCode, bool utc)
{
    RefPtr<String> format = TimeFormatOfCode(timeCode);
    return GetDateTimeString(date, format.get(), utc, false);
}

RefPtr<MutableString> MobileHelperDates::GetDateTimeString_(
    const Date* date, int32_t dateCode, int32_t timeCode, bool utc)
{
    Ref<MutableString> format = GetDateTimeFormatString(dateCode, timeCode);
    return GetDateTimeString(date, format.get(), utc, false);
}

// ---- Arithmetic and serial numbers

RefPtr<Date> MobileHelperDates::DateAdd(const Date* date, double amount, int32_t unit)
{
    // A NaN amount compares equal to 0 and also gives a copy.
    if (!(amount < 0 || amount > 0))
        return CloneDate(date, true);
    const double whole = std::trunc(amount);
    const double fraction = amount - whole;
    // Fields are 32-bit: an amount beyond that range cannot be added.
    if (!(std::fabs(whole) <= static_cast<double>(kInt32Max)))
        return nullptr;
    const int64_t n = static_cast<int64_t>(whole);

    Fields f = ReadFields(date, true);
    switch (unit) {
    case kDateUnitYears:
        f.year += n;
        break;
    case kDateUnitMonths:
        // The day isn't held to the new month's length. 31 January 2023 plus one month is first 31
        // February, which moves on to 3 March.
        f.month += n;
        break;
    case kDateUnitDays: {
        f.day += n;
        // A fraction of a day is rounded to whole minutes, whereas the hour and minute units cut
        // theirs to whole seconds. 1.5 days add 1 day and 720 minutes, that is 12 hours. For a
        // negative amount the fraction is negative too, so both parts go backwards.
        const int64_t minutes = static_cast<int64_t>(MobileHelper::Round(fraction * 1440.0, 0));
        f.hour += minutes / 60;
        f.minute += minutes % 60;
        break;
    }
    case kDateUnitHours: {
        f.hour += n;
        const int64_t seconds = static_cast<int64_t>(std::trunc(fraction * 3600.0));
        f.minute += seconds / 60;
        f.second += seconds % 60;
        break;
    }
    case kDateUnitMinutes:
        f.minute += n;
        f.second += static_cast<int64_t>(std::trunc(fraction * 60.0));
        break;
    case kDateUnitSeconds:
        f.second += n;
        break;
    default:
        break;
    }
    if (!FitsInt32(f.year) || !FitsInt32(f.month) || !FitsInt32(f.day) || !FitsInt32(f.hour) || !FitsInt32(f.minute)
        || !FitsInt32(f.second))
        return nullptr;

    // Surplus days move on into the following months.
    if (f.day > 0)
        NormaliseDay(f.year, f.month, f.day);
    // Negative fields borrow from the next larger one, seconds first.
    if (f.second < 0) {
        // The floor pair keeps the total unchanged while making the field positive: -30 seconds
        // become minus one minute and 30 seconds. Each borrow can turn the next field negative, so
        // the order must stay; a surplus above the range is left for BuildDate.
        f.minute += Calendar::FloorDiv(f.second, 60);
        f.second = Calendar::FloorMod(f.second, 60);
    }
    if (f.minute < 0) {
        f.hour += Calendar::FloorDiv(f.minute, 60);
        f.minute = Calendar::FloorMod(f.minute, 60);
    }
    if (f.hour < 0) {
        f.day += Calendar::FloorDiv(f.hour, 24);
        f.hour = Calendar::FloorMod(f.hour, 24);
    }
    // Days below 1 step back through the previous months. Only the day,
    // hour, minute and second units get here, and they keep the month in
    // 1-12; fold it anyway so the walk is always over real months.
    if (f.day < 1) {
        f.year += Calendar::FloorDiv(f.month - 1, 12);
        f.month = Calendar::FloorMod(f.month - 1, 12) + 1;
        NormaliseDay(f.year, f.month, f.day);
    }
    f.year += Calendar::FloorDiv(f.month - 1, 12);
    f.month = Calendar::FloorMod(f.month - 1, 12) + 1;
    return BuildDate(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

// Adds the serial numbers of both dates in the 1900 system, which suits a date plus a pure time: 1
// January 1900 (1) and 06:00 (0.25) give 1.25. A negative sum has no date and gives null.
RefPtr<Date> MobileHelperDates::AddDates(const Date* a, const Date* b)
{
    if (!a && !b)
        return nullptr;
    if (!a)
        return CloneDate(b, true);
    if (!b)
        return CloneDate(a, true);
    return NumberAsDate(DateAsNumber(a, false) + DateAsNumber(b, false), false);
}

// Subtracts the instants, not the serials, so the 29 February 1900 that serials count isn't
// included. The result keeps its fraction and is positive when a is later; a missing date gives 0.
double MobileHelperDates::DateDiffDays(const Date* a, const Date* b)
{
    if (!a || !b)
        return 0;
    return (a->SecondsSince1970() - b->SecondsSince1970()) / kSecondsPerDay;
}

// Compares the UTC fields from the year down to the second, so differences below one second don't
// count. A null date has only zero fields there: it equals another null and comes before dates
// from year 1 on.
int32_t MobileHelperDates::CompareDates(const Date* a, const Date* b, bool withTime)
{
    auto fieldsOf = [withTime](const Date* date) {
        Fields f;
        if (date)
            f = ReadFields(date, true);
        else
            f = Fields { 0, 0, 0, 0, 0, 0, 1 };
        if (!withTime)
            f.hour = f.minute = f.second = 0;
        return f;
    };
    const Fields fa = fieldsOf(a);
    const Fields fb = fieldsOf(b);
    const int64_t va[] = { fa.year, fa.month, fa.day, fa.hour, fa.minute, fa.second };
    const int64_t vb[] = { fb.year, fb.month, fb.day, fb.hour, fb.minute, fb.second };
    for (int i = 0; i < 6; ++i) {
        if (va[i] != vb[i])
            return va[i] < vb[i] ? -1 : 1;
    }
    return 0;
}

double MobileHelperDates::DateAsNumber(const Date* date, bool is1904)
{
    if (!date)
        return 0;
    const double seconds = date->SecondsSince1970();
    // Written as a negated comparison so that NaN is turned away as well.
    if (!(std::fabs(seconds) <= Calendar::kMaxSeconds))
        return 0;
    // The time-only day, 31 December 1899 (UTC), is a pure time in both
    // systems; whole seconds as its fields read.
    const double base1900 = SystemBase(false);
    // Without this case a pure time in the 1904 system would come out as a negative number,
    // counted back from 1904.
    if (seconds >= base1900 && seconds < base1900 + kSecondsPerDay)
        return std::floor(seconds - base1900) / kSecondsPerDay;
    double x = (seconds - SystemBase(is1904)) / kSecondsPerDay;
    // No date is serial 60: that is the 29 February 1900 the 1900 system
    // counts and the calendar lacks.
    if (!is1904 && x >= 60)
        x += 1;
    return x;
}

RefPtr<Date> MobileHelperDates::NumberAsDate(double serial, bool is1904)
{
    if (!(serial >= 0))
        return nullptr;
    // In both systems a serial below 1 is a time on 31 December 1899, matching DateAsNumber. A
    // value such as 0.999999 rounds to 86400 seconds, that is hour 24, which BuildDate carries
    // into 1 January 1900.
    if (serial < 1) {
        const int64_t s = static_cast<int64_t>(MobileHelper::Round(serial * kSecondsPerDay, 0));
        return BuildDate(1899, 12, 31, s / 3600, (s / 60) % 60, s % 60);
    }
    // Takes back the day that DateAsNumber adds: 61 becomes 60, 1 March 1900. Serial 60 becomes 59
    // and so shares 28 February 1900 with serial 59.
    if (!is1904 && serial >= 60)
        serial -= 1;
    const double offset = serial * kSecondsPerDay;
    // Also refuses infinity; what the calendar cannot hold has no date.
    if (!(offset <= Calendar::kMaxSeconds * 2))
        return nullptr;
    const double seconds = SystemBase(is1904) + MobileHelper::Round(offset, 0);
    if (!(std::fabs(seconds) <= Calendar::kMaxSeconds))
        return nullptr;
    return Date::Create(seconds);
}

// ---- Serials by civil-date arithmetic

namespace {

constexpr int64_t kSerialSecondsPerDay = 86400;
// Days from 1 January 1970 to each system's serial 0.
constexpr int64_t kSerialDay0Of1900 = -25568; // 31 December 1899
constexpr int64_t kSerialDay0Of1904 = -24107; // 1 January 1904
// The calendar's reach in days (Calendar::kMaxSeconds either side of 1970).
constexpr double kSerialMaxDays = Calendar::kMaxSeconds / kSerialSecondsPerDay;

// Integer division in C++ cuts towards zero, so -1 / 400 is 0. The era and month steps below need
// -1 there, or dates before year 0 would land in the wrong era.
int64_t SerialFloorDiv(int64_t a, int64_t b) noexcept
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace

// Counts days from 1 January 1970 in the civil calendar, without the extra day of 1900, which the
// serial methods add themselves. The day may be of any size, since it is only added to the first
// of the month.
int64_t MobileHelperDates::DaysFromCivil(int64_t year, int64_t month, int64_t day) noexcept
{
    // Months outside 1-12 carry into the year first.
    const int64_t months = year * 12 + (month - 1);
    int64_t y = SerialFloorDiv(months, 12);
    const int64_t m = months - y * 12 + 1;
    // Years are taken to start in March, which puts the leap day at the very end and gives the
    // months before it a fixed pattern. January and February therefore belong to the year before.
    y -= m <= 2;
    const int64_t era = SerialFloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // Gives the days from 1 March to the first of the month: April is month 1 of the shifted year,
    // and (153 + 2) / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1 January
    // 1970. For that date the era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468 + (day - 1);
}

// The inverse of DaysFromCivil, by the same eras and years starting in March. Each output pointer
// may be null.
void MobileHelperDates::CivilFromDays(int64_t days, int64_t* year, int32_t* month, int32_t* day) noexcept
{
    const int64_t z = days + 719468;
    const int64_t era = SerialFloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, so that the last day of a leap year doesn't
    // count into the next year. Day 0 has doe 135080 and gives year 369 of its era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (year)
        *year = yoe + era * 400 + (m <= 2);
    if (month)
        *month = static_cast<int32_t>(m);
    if (day)
        *day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
}

// Splits a serial into fields without making a Date. It gives false for NaN, negative or too large
// serials and then leaves fields untouched. Unlike NumberAsDate it can show serial 60 as 29
// February 1900.
bool MobileHelperDates::SplitSerial(double serial, bool is1904, SerialFields* fields) noexcept
{
    if (!(serial >= 0) || !(serial <= kSerialMaxDays))
        return false;
    SerialFields out;
    // Whole seconds, halves away from zero, as NumberAsDate reads them.
    const int64_t seconds = static_cast<int64_t>(std::floor(serial * kSerialSecondsPerDay + 0.5));
    // The day is taken from the rounded seconds, so a serial just below midnight moves to the next
    // day as a whole instead of showing a 60th second or a 24th hour.
    int64_t dayNumber = seconds / kSerialSecondsPerDay;
    const int64_t secondOfDay = seconds % kSerialSecondsPerDay;
    out.hour = static_cast<int32_t>(secondOfDay / 3600);
    out.minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    out.second = static_cast<int32_t>(secondOfDay % 60);
    int64_t days = 0;
    if (serial < 1) {
        // A time alone sits on 31 December 1899 in either system; a time
        // that rounds up to midnight runs into 1 January 1900.
        days = kSerialDay0Of1900 + dayNumber;
    } else if (is1904) {
        days = kSerialDay0Of1904 + dayNumber;
    } else if (dayNumber == 60) {
        out.year = 1900, out.month = 2, out.day = 29;
        // 29 February 1900 would have been a Wednesday.
        out.weekday = 4;
        *fields = out;
        return true;
    } else {
        // Serials after 60 are one ahead of the calendar: 61 gives -25568 + 61 - 1 = -25508, which
        // is 1 March 1900.
        days = kSerialDay0Of1900 + dayNumber - (dayNumber > 60 ? 1 : 0);
    }
    CivilFromDays(days, &out.year, &out.month, &out.day);
    // 1 January 1970 was a Thursday (5).
    out.weekday = static_cast<int32_t>(((days + 4) % 7 + 7) % 7) + 1;
    *fields = out;
    return true;
}

// Makes a serial from fields that may be out of range: months carry into the year, and days and
// seconds are simply added, negative ones too. Days before the system's start give negative
// serials, which SplitSerial refuses. On false, serial isn't written.
bool MobileHelperDates::SerialFromCivil(
    int64_t year, int64_t month, int64_t day, double seconds, bool is1904, double* serial) noexcept
{
    // Bounds that keep the day arithmetic inside 64 bits; the calendar's
    // own reach is checked on the result.
    constexpr int64_t kFieldLimit = int64_t(1) << 40;
    if (year < -kFieldLimit || year > kFieldLimit || month < -kFieldLimit || month > kFieldLimit || day < -kFieldLimit
        || day > kFieldLimit || !std::isfinite(seconds))
        return false;
    // The first of the month, then the days: in the 1900 system February
    // 1900 so has the 29 days its serials count (DATE(1900,2,29) is 60 and
    // DATE(1900,3,0) is 60 too).
    const int64_t first = DaysFromCivil(year, month, 1);
    double value = 0;
    if (is1904) {
        value = static_cast<double>(first - kSerialDay0Of1904);
    } else {
        value = static_cast<double>(first - kSerialDay0Of1900);
        // From 1 March 1900 on, serials count the 29 February 1900 that the
        // calendar lacks.
        if (value >= 60)
            value += 1;
    }
    // Comes after the leap-day shift, so the shift depends on the month alone. For 29 February
    // 1900 the first is 32, not shifted, and 32 + 28 = 60; for day 0 of March the first is 60,
    // shifted to 61, and 61 - 1 = 60.
    value += static_cast<double>(day - 1) + seconds / kSerialSecondsPerDay;
    if (!(std::fabs(value) <= kSerialMaxDays))
        return false;
    *serial = value;
    return true;
}

} // namespace kelmo
