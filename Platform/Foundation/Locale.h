#pragma once

// The device's regional settings as the platform's locale service reports
// them: which locale is current, and its number separators. The engine reads
// them only to suggest settings; it formats under its own separators.

#include <string>
#include <string_view>

namespace kelmo::Locale {

// The current locale's name ("de_DE"); the process default (from the
// environment) unless SetCurrentName chose one.
std::string CurrentName();
// Chooses the current locale; an empty name goes back to the process
// default. For the app's regional switch and for tests.
void SetCurrentName(const std::string& localeName);

// The current locale's decimal and grouping separators, empty when the
// locale has none or cannot be loaded.
std::u16string DecimalSeparator();
std::u16string GroupingSeparator();

// How a locale's own data writes an amount of money.
struct CurrencyStyle {
    std::u16string isoCode; // "EUR"
    std::u16string symbol; // "€"
    bool symbolBefore = true; // the symbol precedes the amount
    bool space = false; // a (no-break) space separates symbol and amount
};

// The style of localeName for its own currency (isoCode empty) or for
// isoCode; with isoSymbol the three-letter code stands in for the symbol.
// False when the locale's language has no data of its own (only the root
// data would answer) or the amount cannot be formatted.
bool CurrencyStyleOf(const std::string& localeName, std::u16string_view isoCode, bool isoSymbol, CurrencyStyle& style);
// The current locale's currency symbol ("£"); empty when it has none.
std::u16string CurrencySymbol();
// True when isoCode is one of the current or historic ISO 4217 codes the
// locale data knows.
bool IsKnownCurrencyCode(std::u16string_view isoCode);

} // namespace kelmo::Locale
