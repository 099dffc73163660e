#pragma once

// MobileHelper's share: the currency codes of spreadsheet currency and
// accounting formats. One built-in table gives each code its symbol, whether
// the symbol stands before or after the amount, whether a space separates
// them, and the name shown in the currency list. Code 1 stands for the
// default currency code of MobileHelperLocale.

#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class MobileHelperCurrency {
public:
    // The symbol of code (a constant string, borrowed), or null for a code
    // without entry. Code 1 is first replaced by the default currency code.
    // Each flag that is given is set true, then lowered for a symbol that
    // follows the amount / stands without a space; so a code without entry
    // gives null with both flags true.
    static String* GetCurrencySymbol(int32_t code, bool* symbolBefore = nullptr, bool* spaceBetween = nullptr);
    // The name of code's entry (a constant string, borrowed), or null.
    static String* GetCurrencyName(int32_t code);
    // The code of a typed or chosen one-unit symbol: before the amount "$" 26,
    // "£" 47, "¥" 51, "€" 68, U+FFE5 50; after it "€" 69; otherwise -1.
    static int32_t CurrencyCodeFromCurrencySymbol(char16_t symbol, bool symbolBefore);
};

} // namespace kelmo
