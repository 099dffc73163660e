/*
 * Keeps the regional separators, currency code and date order as static values behind plain
 * getters and setters, so a change made anywhere applies to the whole process from the next read
 * on. Setters store what they are given without checking it, so callers must pass usable
 * characters and codes. The fields are neither atomic nor locked, so writes must not overlap reads
 * on another thread.
 */
#pragma once

// MobileHelper's share: the process-wide regional settings the engine formats
// and parses under. The app pushes them in; every operation reads the
// current values.

#include <cstdint>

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
    // Reads the same field as get_cListSeparator, so both names have to stay in step.
    static char16_t GetListSeparator() { return s_cListSeparator; }
    static int32_t get_defaultCurrencyCode() { return s_defaultCurrencyCode; }
    static void set_defaultCurrencyCode(int32_t code) { s_defaultCurrencyCode = code; }
    static int32_t GetDefaultCurrencyCode() { return s_defaultCurrencyCode; }
    static void SetDefaultCurrencyCode(int32_t code) { s_defaultCurrencyCode = code; }
    static int32_t get_eDefaultDateOrderType() { return s_eDefaultDateOrderType; }
    static void set_eDefaultDateOrderType(int32_t order) { s_eDefaultDateOrderType = order; }

protected:
    static inline char16_t s_cDateSeparator1 = u'/';
    static inline char16_t s_cDateSeparator2 = u'-';
    static inline char16_t s_cDecimalSeparator = u'.';
    static inline char16_t s_cThousandSeparator = u',';
    // Starts equal to the thousand separator, so under the defaults a comma alone doesn't tell a
    // grouped number from two list items.
    static inline char16_t s_cListSeparator = u',';
    // The same code that UnitTestHelper::SwitchLocale sets for kLocaleUS.
    static inline int32_t s_defaultCurrencyCode = 26;
    static inline int32_t s_eDefaultDateOrderType = 0;
};

} // namespace kelmo
