#pragma once

// MobileHelper's share: the process-wide regional settings the engine formats
// and parses under, and the default date and time formats. The app pushes
// them in; every operation reads the current values. Not locked: the engine
// runs on the app's main thread.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <utility>

namespace kelmo {

class MobileHelperLocale {
public:
    static char16_t get_cDateSeparator1() { return s_cDateSeparator1; }
    static void set_cDateSeparator1(char16_t c) { s_cDateSeparator1 = c; }
    static char16_t get_cDateSeparator2() { return s_cDateSeparator2; }
    static void set_cDateSeparator2(char16_t c) { s_cDateSeparator2 = c; }
    static char16_t get_cDecimalSeparator() { return s_cDecimalSeparator; }
    static void set_cDecimalSeparator(char16_t c) { s_cDecimalSeparator = c; }
    static char16_t get_cThousandSeparator() { return s_cThousandSeparator; }
    static void set_cThousandSeparator(char16_t c) { s_cThousandSeparator = c; }
    static char16_t get_cListSeparator() { return s_cListSeparator; }
    static void set_cListSeparator(char16_t c) { s_cListSeparator = c; }
    static char16_t GetListSeparator() { return s_cListSeparator; }
    static int32_t get_defaultCurrencyCode() { return s_defaultCurrencyCode; }
    static void set_defaultCurrencyCode(int32_t code) { s_defaultCurrencyCode = code; }
    static int32_t GetDefaultCurrencyCode() { return s_defaultCurrencyCode; }
    static void SetDefaultCurrencyCode(int32_t code) { s_defaultCurrencyCode = code; }
    static int32_t get_eDefaultDateOrderType() { return s_eDefaultDateOrderType; }
    static void set_eDefaultDateOrderType(int32_t order) { s_eDefaultDateOrderType = order; }

    // The stored formats as they are (borrowed, possibly null). The setters
    // take the caller's reference and drop nothing else: derived formats are
    // kept as they are.
    static String* get_psDefaultShortDateFormat() { return s_psDefaultShortDateFormat.get(); }
    static void set_psDefaultShortDateFormat(RefPtr<String> format) { s_psDefaultShortDateFormat = std::move(format); }
    static String* get_psDefaultLongDateFormat() { return s_psDefaultLongDateFormat.get(); }
    static void set_psDefaultLongDateFormat(RefPtr<String> format) { s_psDefaultLongDateFormat = std::move(format); }
    static String* get_psDefaultShortTimeFormat() { return s_psDefaultShortTimeFormat.get(); }
    static void set_psDefaultShortTimeFormat(RefPtr<String> format) { s_psDefaultShortTimeFormat = std::move(format); }
    static String* get_psDefaultLongTimeFormat() { return s_psDefaultLongTimeFormat.get(); }
    static void set_psDefaultLongTimeFormat(RefPtr<String> format) { s_psDefaultLongTimeFormat = std::move(format); }
    static String* get_psDefaultDayMonthDateFormat() { return s_psDefaultDayMonthDateFormat.get(); }
    static void set_psDefaultDayMonthDateFormat(RefPtr<String> format)
    {
        s_psDefaultDayMonthDateFormat = std::move(format);
    }
    static String* get_psDefaultDayMonthYearDateFormat() { return s_psDefaultDayMonthYearDateFormat.get(); }
    static void set_psDefaultDayMonthYearDateFormat(RefPtr<String> format)
    {
        s_psDefaultDayMonthYearDateFormat = std::move(format);
    }
    static String* get_psDefaultHourMinuteTimeFormat() { return s_psDefaultHourMinuteTimeFormat.get(); }
    static void set_psDefaultHourMinuteTimeFormat(RefPtr<String> format)
    {
        s_psDefaultHourMinuteTimeFormat = std::move(format);
    }
    static String* get_psDefaultHourMinuteSecondTimeFormat() { return s_psDefaultHourMinuteSecondTimeFormat.get(); }
    static void set_psDefaultHourMinuteSecondTimeFormat(RefPtr<String> format)
    {
        s_psDefaultHourMinuteSecondTimeFormat = std::move(format);
    }

    // Stores the five separators and drops cached date formatters so they are
    // made again under the new settings.
    static void SetLocaleSettings(char16_t dateSeparator1, char16_t dateSeparator2, char16_t decimalSeparator,
        char16_t thousandSeparator, char16_t listSeparator);
    // The separators the device's current locale suggests; any out-parameter
    // may be null. Changes no setting.
    static void GetDefaultLocalSettings(char16_t* dateSeparator1, char16_t* dateSeparator2, char16_t* decimalSeparator,
        char16_t* thousandSeparator, char16_t* listSeparator);

    // Replaces the four base formats (each may be null; the engine takes its
    // own reference). A base format replaced by a different object (identity,
    // not text) drops the derived formats built from it.
    static void SetDefaultDateTimeFormats(String* shortDate, String* longDate, String* shortTime, String* longTime);
    // The base formats, borrowed, possibly null.
    static String* GetDefaultShortDateFormat() { return s_psDefaultShortDateFormat.get(); }
    static String* GetDefaultLongDateFormat() { return s_psDefaultLongDateFormat.get(); }
    static String* GetDefaultShortTimeFormat() { return s_psDefaultShortTimeFormat.get(); }
    static String* GetDefaultLongTimeFormat() { return s_psDefaultLongTimeFormat.get(); }
    // The derived formats, borrowed, never null; built from the base formats
    // when first asked for after they were dropped.
    static String* GetDefaultDayMonthDateFormat();
    static String* GetDefaultDayMonthYearDateFormat();
    static String* GetDefaultHourMinuteTimeFormat();
    static String* GetDefaultHourMinuteSecondTimeFormat();
    // Releases all eight formats / the four derived ones.
    static void CleanupDefaultDateTimeFormats();
    static void CleanupDefaultYMdHmsDateTimeFormats();

protected:
    static inline char16_t s_cDateSeparator1 = u'/';
    static inline char16_t s_cDateSeparator2 = u'-';
    static inline char16_t s_cDecimalSeparator = u'.';
    static inline char16_t s_cThousandSeparator = u',';
    static inline char16_t s_cListSeparator = u',';
    static inline int32_t s_defaultCurrencyCode = 26;
    static inline int32_t s_eDefaultDateOrderType = 0;

    static inline RefPtr<String> s_psDefaultShortDateFormat;
    static inline RefPtr<String> s_psDefaultLongDateFormat;
    static inline RefPtr<String> s_psDefaultShortTimeFormat;
    static inline RefPtr<String> s_psDefaultLongTimeFormat;
    static inline RefPtr<String> s_psDefaultDayMonthDateFormat;
    static inline RefPtr<String> s_psDefaultDayMonthYearDateFormat;
    static inline RefPtr<String> s_psDefaultHourMinuteTimeFormat;
    static inline RefPtr<String> s_psDefaultHourMinuteSecondTimeFormat;
};

} // namespace kelmo
