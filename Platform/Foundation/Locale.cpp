/*
 * Answers regional questions through ICU, from a process-wide locale name that one mutex guards.
 * The separator and symbol readers fetch that name through CurrentName, which copies it and drops
 * the lock before ICU is called. CurrencyStyleOf takes its locale as an argument; it formats a
 * sample amount and measures where the symbol fell. Failures come back as empty strings or false,
 * not as exceptions of this code.
 */
#include "Locale.h"

#include <unicode/uchar.h>
#include <unicode/ucurr.h>
#include <unicode/uenum.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

namespace kelmo::Locale {

namespace {

struct State {
    std::mutex lock;
    std::string name;
};

// The state is allocated once and never freed, so code running in static destructors can still ask
// for the locale.
State& GetState()
{
    static State* state = new State;
    return *state;
}

// Opens a decimal formatter for the current locale on each call, so a change made by
// SetCurrentName shows at the next read.
std::u16string NumberSymbol(UNumberFormatSymbol symbol)
{
    const std::string locale = CurrentName();
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status);
    if (U_FAILURE(status) || !format)
        return {};
    UChar buffer[32];
    int32_t length = unum_getSymbol(format, symbol, buffer, 32, &status);
    // Closed before the status is tested, so the failure path releases the formatter as well.
    unum_close(format);
    if (U_FAILURE(status) || length <= 0)
        return {};
    // A symbol of exactly 32 units fills the buffer with no terminator, which ICU reports as a
    // warning, not a failure; the explicit length makes the terminator unnecessary.
    return std::u16string(buffer, static_cast<size_t>(length < 32 ? length : 32));
}

} // namespace

std::string CurrentName()
{
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.name.empty())
        return state.name;
    return uloc_getDefault();
}

void SetCurrentName(const std::string& localeName)
{
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.name = localeName;
}

std::u16string DecimalSeparator()
{
    return NumberSymbol(UNUM_DECIMAL_SEPARATOR_SYMBOL);
}

std::u16string GroupingSeparator()
{
    return NumberSymbol(UNUM_GROUPING_SEPARATOR_SYMBOL);
}

// Fills style step by step, so after a false return it may be partly written; read it only when
// the result is true.
bool CurrencyStyleOf(const std::string& localeName, std::u16string_view isoCode, bool isoSymbol, CurrencyStyle& style)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UNumberFormat, void (*)(UNumberFormat*)> format(
        unum_open(isoSymbol ? UNUM_CURRENCY_ISO : UNUM_CURRENCY, nullptr, 0, localeName.c_str(), nullptr, &status),
        unum_close);
    if (U_FAILURE(status) || !format)
        return false;
    // A language without data of its own would answer with the root's.
    const char* actual = unum_getLocaleByType(format.get(), ULOC_ACTUAL_LOCALE, &status);
    if (U_FAILURE(status) || !actual || !*actual || std::strcmp(actual, "root") == 0)
        return false;
    if (!isoCode.empty()) {
        if (isoCode.size() != 3)
            return false;
        // The length is passed because a string_view need not be null-terminated.
        unum_setTextAttribute(
            format.get(), UNUM_CURRENCY_CODE, reinterpret_cast<const UChar*>(isoCode.data()), 3, &status);
        if (U_FAILURE(status))
            return false;
    }

    UChar buffer[64];
    // Read back even when a code was set: with an empty isoCode this is how the locale's own
    // currency is learnt, EUR for "de_DE".
    int32_t length = unum_getTextAttribute(format.get(), UNUM_CURRENCY_CODE, buffer, 64, &status);
    if (U_FAILURE(status) || length <= 0 || length >= 64)
        return false;
    style.isoCode.assign(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(length));
    if (isoSymbol) {
        // The ISO formatter writes the code into the amount, so the search below must look for the
        // code.
        style.symbol = style.isoCode;
    } else {
        length = unum_getSymbol(format.get(), UNUM_CURRENCY_SYMBOL, buffer, 64, &status);
        if (U_FAILURE(status) || length <= 0 || length >= 64)
            return false;
        style.symbol.assign(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(length));
    }

    // Placement as the formatted amount shows it, so the locale's currency
    // spacing rules count too.
    length = unum_formatDouble(format.get(), 1234.5, buffer, 64, nullptr, &status);
    if (U_FAILURE(status) || length <= 0 || length >= 64)
        return false;
    const std::u16string_view text(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(length));
    // For "1.234,50 €" the symbol is at 9, the first digit at 0 and the last at 7, so the symbol
    // comes after and the gap is the one unit at 8. For "$1,234.50" the symbol is at 0 and the
    // first digit at 1, so it comes before with an empty gap.
    const size_t at = text.find(style.symbol);
    size_t firstDigit = std::u16string_view::npos;
    size_t lastDigit = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (u_isdigit(text[i])) {
            if (firstDigit == std::u16string_view::npos)
                firstDigit = i;
            lastDigit = i;
        }
    }
    if (at == std::u16string_view::npos || firstDigit == std::u16string_view::npos)
        return false;
    style.symbolBefore = at < firstDigit;
    // A symbol standing among the digits counts as after the amount, and its gap is taken as
    // empty.
    const std::u16string_view between = style.symbolBefore
        ? text.substr(at + style.symbol.size(), firstDigit - (at + style.symbol.size()))
        : text.substr(lastDigit + 1, at > lastDigit ? at - lastDigit - 1 : 0);
    style.space = false;
    for (char16_t c : between) {
        if (u_isUWhiteSpace(c))
            style.space = true;
    }
    return true;
}

std::u16string CurrencySymbol()
{
    CurrencyStyle style;
    return CurrencyStyleOf(CurrentName(), {}, false, style) ? style.symbol : std::u16string();
}

bool IsKnownCurrencyCode(std::u16string_view isoCode)
{
    // Built once, on the first call, and kept to the exit. If ICU cannot list the currencies the
    // set stays empty and every code is unknown. Matching is exact, so "eur" does not match "EUR".
    static const std::set<std::u16string>* const s_codes = [] {
        auto* codes = new std::set<std::u16string>;
        UErrorCode status = U_ZERO_ERROR;
        UEnumeration* all = ucurr_openISOCurrencies(UCURR_ALL, &status);
        if (U_SUCCESS(status) && all) {
            int32_t length = 0;
            while (const UChar* code = uenum_unext(all, &length, &status)) {
                if (U_FAILURE(status))
                    break;
                codes->emplace(reinterpret_cast<const char16_t*>(code), static_cast<size_t>(length));
            }
        }
        uenum_close(all);
        return codes;
    }();
    return s_codes->count(std::u16string(isoCode)) != 0;
}

} // namespace kelmo::Locale
