#pragma once

// MobileHelper's share: dates. The engine builds every date from calendar
// fields in UTC and reads them back in UTC unless asked otherwise, so a date
// stands for a wall-clock date-time. A time of day alone is that time on
// 31 December 1899, serial 0 of the 1900 date system. Serial numbers count
// days in the 1900 system (serial 60 is the fictitious 29 February 1900) or
// the 1904 system. Formats use the braces language: "{d}/{m}/{yyyy}",
// "{h}:{MM}:{ss} {tt}" (lower-case m the month, upper-case MM the minutes).
//
// Every operation that builds a date or a string hands it to the caller.
// A date is null where its fields fall outside the calendar's range (about
// 31 million years either side of 1970) or outside 32-bit fields.

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class DateFormatter;

class MobileHelperDates {
public:
    // Units of DateAdd.
    enum : int32_t {
        kDateUnitYears = 0,
        kDateUnitMonths = 1,
        kDateUnitDays = 2,
        kDateUnitHours = 3,
        kDateUnitMinutes = 4,
        kDateUnitSeconds = 5,
    };

    // Calendar and construction.
    static Ref<Date> CurrentDateTime();
    // The engine's leap rule: the Gregorian one, except that 1900 is a leap
    // year, as the 1900 date system counts it.
    static bool LeapYear(int32_t year);
    // 30 for months 4, 6, 9 and 11; 28 or 29 for month 2; 31 for any other
    // value, months outside 1-12 included.
    static int32_t GetLastDayOfMonth(int32_t month, int32_t year);
    // A calendar in UTC (utc true) or in the device's zone; made afresh.
    static Calendar GetCalendar(bool utc) { return Calendar(utc); }
    static void ResetCalendars() { }
    // One of two cached short-style formatters of the current locale
    // (borrowed); made on first request, dropped by ResetDateFormatters.
    static DateFormatter* GetDateFormatter(bool utc);
    static void ResetDateFormatters();
    // Builds in UTC, carrying overflowing fields into larger ones. With
    // twoDigitYear, years up to 49 are 20xx and 50-99 are 19xx.
    static RefPtr<Date> CreateDate(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
        int32_t second = 0, bool twoDigitYear = false);
    // Any out-parameter may be null. A null date (or an instant beyond the
    // calendar) reads as 31 December 1899 00:00:00.
    static void GetDateTimeInfo(const Date* date, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
        int32_t* minute, int32_t* second, bool utc);
    static int32_t GetYear(const Date* date, bool utc);
    static int32_t GetMonth(const Date* date, bool utc);
    static int32_t GetDay(const Date* date, bool utc);
    static int32_t GetHour(const Date* date, bool utc);
    static int32_t GetMinute(const Date* date, bool utc);
    static int32_t GetSecond(const Date* date, bool utc);
    // 1 (Sunday) to 7 (Saturday).
    static int32_t GetWeekday(const Date* date, bool utc);
    // Week of the year, weeks starting on Sunday, week 1 holding 1 January;
    // 0 before 1900.
    static int32_t GetWeekNum(const Date* date, bool utc);
    // Rebuilt in UTC from the fields read with utc; null for a null date.
    static RefPtr<Date> CloneDate(const Date* date, bool utc);
    // The day of date with the time of day of time; a null date gives
    // 31 December 1899, a null time midnight.
    static RefPtr<Date> MergeDateAndTime(const Date* date, const Date* time, bool utc);
    static RefPtr<Date> DateFromDateTime(const Date* date, bool utc);
    static RefPtr<Date> TimeFromDateTime(const Date* date, bool utc);
    // True for a null date and for the distant past.
    static bool DateIsNull(const Date* date);

    // Formats by code. Date codes 1-29 and time codes 1-12 name fixed
    // formats; 1000-1003 the default formats of MobileHelperLocale.
    static RefPtr<String> GetDateFormatString(int32_t dateCode);
    static RefPtr<String> GetTimeFormatString(int32_t timeCode);
    static Ref<MutableString> GetDateTimeFormatString(int32_t dateCode, int32_t timeCode);
    static bool DateTimeFormatContainsDate(const String* format);
    static bool DateTimeFormatContainsTime(const String* format);
    static bool MatchDateFormat(const String* text, const String* candidate, bool allowTime);
    static bool MatchTimeFormat(const String* text, const String* candidate, bool allowDate);
    // The code whose format the text is; -1 when none.
    static int32_t GetDateFormatFromString(const String* text, bool allowTime);
    static int32_t GetTimeFormatFromString(const String* text, bool allowDate);
    // The order of day, month and year in a format: 0 none, 1 DMY, 2 MDY,
    // 3 YDM, 4 YMD, 5 MYD, 6 DYM, 7 Y, 8 YM, 9 YD, 10 M, 11 MY, 12 MD, 13 D,
    // 14 DM, 15 DY. A null format asks for the default short date's order.
    static int32_t DateOrderTypeFromDateTimeFormatString(const String* format);

    // Rendering through a braces format; null for a null date or format.
    // The 1904 flag matters only for the elapsed hours of "{HHHH}".
    static RefPtr<MutableString> GetDateTimeString(const Date* date, const String* format, bool utc, bool is1904);
    static RefPtr<MutableString> GetDateString(const Date* date, int32_t dateCode, bool utc);
    static RefPtr<MutableString> GetTimeString(const Date* date, int32_t timeCode, bool utc);
    static RefPtr<MutableString> GetDateTimeString_(const Date* date, int32_t dateCode, int32_t timeCode, bool utc);

    // Arithmetic and serial numbers.
    // Adds amount in unit (kDateUnit...); surplus days move on into the next
    // month rather than being clamped. Null when the amount or a resulting
    // field leaves the 32-bit range, or the date leaves the calendar.
    static RefPtr<Date> DateAdd(const Date* date, double amount, int32_t unit);
    static RefPtr<Date> AddDates(const Date* a, const Date* b);
    // (a - b) in days; 0 when either is null.
    static double DateDiffDays(const Date* a, const Date* b);
    // -1, 0 or 1 over the UTC fields (with or without the time of day); a
    // null date has every field 0.
    static int32_t CompareDates(const Date* a, const Date* b, bool withTime);
    // Serial day number with the time as fraction; 0 for a null date.
    static double DateAsNumber(const Date* date, bool is1904);
    // Null for a negative serial, NaN, or a serial beyond the calendar.
    static RefPtr<Date> NumberAsDate(double serial, bool is1904);

    // ---- Serials by civil-date arithmetic, with no date object per call
    // (the end of MobileHelperDates.cpp). Days count from 1 January 1970 in the
    // proleptic Gregorian calendar.
    struct SerialFields {
        int64_t year = 1899;
        int32_t month = 12;
        int32_t day = 31;
        int32_t hour = 0;
        int32_t minute = 0;
        int32_t second = 0;
        // 1 (Sunday) to 7 (Saturday).
        int32_t weekday = 1;
    };
    static int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) noexcept;
    static void CivilFromDays(int64_t days, int64_t* year, int32_t* month, int32_t* day) noexcept;
    // The fields a serial stands for, read as NumberAsDate reads it (to the
    // whole second, halves away from zero; below 1 a time on 31 December
    // 1899), except that serial 60 of the 1900 system is 29 February 1900.
    // False for a negative serial, NaN, or one beyond the calendar.
    static bool SplitSerial(double serial, bool is1904, SerialFields* fields) noexcept;
    // The serial of year-month-day plus seconds into the day; months and
    // days outside their ranges carry into the larger fields (month 0 is
    // December of the year before, day 0 the last day of the month before).
    // False when the date leaves the calendar.
    static bool SerialFromCivil(
        int64_t year, int64_t month, int64_t day, double seconds, bool is1904, double* serial) noexcept;
};

} // namespace kelmo
