/*
 * Checks how MobileHelper turns a currency code into a symbol, placement flags and a name, and a
 * symbol character back into a code. ExpectSymbol carries the forward checks: it compares one
 * SymbolCase with the returned symbol and the two flags written by GetCurrencySymbol. The default
 * currency code is static state, and code 1 is resolved through it at each lookup, so what a test
 * sees for code 1 depends on the last SetDefaultCurrencyCode call. Tests that change the default
 * do not put it back themselves. Sampled codes pin exact texts, while the walk over the whole
 * range pins how many entries exist.
 */
#include "DateTestSupport.h"

#include <optional>
#include <string>

using namespace kelmo;
using namespace kelmo::datetest;

namespace {

// Adds nothing to the base fixture; a type of its own gives these tests their own suite name in
// reports and filters.
class MobileHelperCurrency : public RegionalSettingsTest { };

struct SymbolCase {
    int32_t code;
    const char16_t* symbol; // null: no entry
    // True when the symbol stands ahead of the amount, with space telling whether a blank
    // separates them. Code 59 is after without a space, 68 before with one, 69 after with one.
    bool before;
    bool space;
};

// Must return void, because ASSERT_NE leaves the function with a plain return. A missing symbol
// therefore ends only this case, and the caller's loop goes on to the next one.
void ExpectSymbol(const SymbolCase& c)
{
    SCOPED_TRACE(::testing::Message() << "code " << c.code);
    // Start the flags the other way round from what is expected, so a flag
    // that is never written shows up.
    bool before = !c.before;
    bool space = !c.space;
    String* symbol = MobileHelper::GetCurrencySymbol(c.code, &before, &space);
    // The table separates "no entry" from "entry with some text" by a null pointer, so the test is
    // on the pointer and not on the length of the text.
    if (!c.symbol) {
        EXPECT_EQ(symbol, nullptr);
    } else {
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(Text(symbol), c.symbol);
    }
    // Checked on a miss as well: a code without an entry must still write both flags, not leave
    // the caller's values in place.
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(space, c.space);
}

TEST_F(MobileHelperCurrency, SymbolsAndPlacement)
{
    const SymbolCase cases[] = {
        { 0, u"", true, true },
        { 1, u"$", true, false }, // the default, 26
        { 2, u"₹", true, false },
        { 3, u"₹", false, true },
        { 26, u"$", true, false },
        { 27, u"$", false, true },
        { 47, u"£", true, false },
        { 50, u"\uFFE5", true, false },
        { 51, u"\u00A5", true, false },
        { 59, u"€", false, false },
        { 68, u"€", true, true },
        { 69, u"€", false, true },
        { 78, u"€", false, true },
        { 95, u"€", false, true },
        { 114, u"CHF", true, true },
        { 119, u"$", true, false },
        { 190, u"Zł", false, true },
        { 205, u"c\u045E\u043C", false, true },
        { 209, u".\u062C.\u0645", false, true },
        { 215, u"\u062F.\u0639.", false, true },
        { 227, u".\u0783", false, false },
        { 229, u"\u0DBB", true, true },
        { 230, u"ADP", true, true },
        { 266, u"CHF", true, true },
        { 268, u"CHF", true, true },
        { 292, u"EUR", true, true },
        { 322, u"JPY", true, true },
        { 416, u"USD", true, true },
        { 453, u"ZWR", true, true },
        { 1000, u"€", false, true },
        { 1120, u"Bs. F.", true, true },
        { 1620, u"P", true, true },
        { 1720, u"R", true, true },
        { 1802, u"Rs.", true, true },
        { 1830, u"S", true, false },
        { 1891, u"XOF", false, true },
        { 2161, u"\u062F.\u0639.", false, false },
        { 2300, u"\u2D37\u2D54", false, true },
        { 3590, u"MZN", true, true },
        { 3960, u"SPL", true, true },
        { 5700, u"₦", true, true },
        { 5702, u"₦", true, true },
        { 5703, u"₦", true, true },
        // Codes without an entry: null with both flags true.
        { -1, nullptr, true, true },
        { 454, nullptr, true, true }, // just past the ISO block
        { 999, nullptr, true, true },
        { 1001, nullptr, true, true },
        { 2160, nullptr, true, true },
        { 5704, nullptr, true, true },
        { 9999, nullptr, true, true },
        { INT32_MIN, nullptr, true, true },
        { INT32_MAX, nullptr, true, true },
    };
    for (const SymbolCase& c : cases)
        ExpectSymbol(c);
}

TEST_F(MobileHelperCurrency, CodeOneFollowsTheDefault)
{
    // The flags follow the default along with the symbol. With default 68 code 1 reports the euro
    // sign before the amount, with default 69 the same sign after it.
    const struct {
        int32_t defaultCode;
        SymbolCase expected;
    } cases[] = {
        { 26, { 1, u"$", true, false } },
        { 47, { 1, u"£", true, false } },
        { 68, { 1, u"€", true, true } },
        { 69, { 1, u"€", false, true } },
        { 51, { 1, u"\u00A5", true, false } },
        { 0, { 1, u"", true, true } },
        { -1, { 1, nullptr, true, true } },
        // A default of 1 is not replaced again.
        { 1, { 1, nullptr, true, true } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "default " << c.defaultCode);
        MobileHelper::SetDefaultCurrencyCode(c.defaultCode);
        ExpectSymbol(c.expected);
    }
    // The default never changes what other codes give.
    MobileHelper::SetDefaultCurrencyCode(47);
    // The default is 47 here, so a pound sign for code 26 would mean the default was applied to
    // codes other than 1.
    ExpectSymbol({ 26, u"$", true, false });
}

TEST_F(MobileHelperCurrency, FlagsAreOptional)
{
    bool before = false;
    EXPECT_EQ(Text(MobileHelper::GetCurrencySymbol(69, &before, nullptr)), u"€");
    EXPECT_FALSE(before);
    // Starts true because code 2161 has no space, so the check passes only if the flag is written
    // while the other pointer is null.
    bool space = true;
    EXPECT_EQ(Text(MobileHelper::GetCurrencySymbol(2161, nullptr, &space)), u"\u062F.\u0639.");
    EXPECT_FALSE(space);
    EXPECT_EQ(Text(MobileHelper::GetCurrencySymbol(68)), u"€");
    // A miss writes the flags too, so this path needs its own check that absent pointers are left
    // alone.
    EXPECT_EQ(MobileHelper::GetCurrencySymbol(9999), nullptr);
}

TEST_F(MobileHelperCurrency, SymbolsAndNamesAreSharedConstants)
{
    for (int32_t code : { 0, 26, 68, 266, 268, 2161, 3960 }) {
        SCOPED_TRACE(code);
        String* first = MobileHelper::GetCurrencySymbol(code);
        ASSERT_NE(first, nullptr);
        // Compares pointers, not text: a second lookup has to hand out the same object. Callers
        // keep plain String pointers and do not release them, which fits strings that are
        // immortal.
        EXPECT_EQ(MobileHelper::GetCurrencySymbol(code), first);
        EXPECT_TRUE(first->IsImmortal());
    }
    // Code 1 hands out the default code's own object.
    EXPECT_EQ(MobileHelper::GetCurrencySymbol(1), MobileHelper::GetCurrencySymbol(26));
    String* name = MobileHelper::GetCurrencyName(47);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(MobileHelper::GetCurrencyName(47), name);
    EXPECT_TRUE(name->IsImmortal());
}

TEST_F(MobileHelperCurrency, Names)
{
    // Names are compared character for character, spelling and spacing included, so a tidied-up
    // name in the table fails here. The two euro names mirror the flags: "( 123)" for code 68 with
    // the symbol in front, "(123 )" for code 69 with it behind.
    const struct {
        int32_t code;
        const char16_t* name;
    } cases[] = {
        { 2, u"Assamese" },
        { 26, u"English (U.S.)" },
        { 47, u"English (U.K.)" },
        { 68, u"Euro ( 123)" },
        { 69, u"Euro (123 )" },
        { 94, u"Slovak" },
        { 96, u"Spannish (Spain)" },
        { 135, u"Norwegian (Bokml)" },
        { 164, u"K'iche" },
        { 215, u"Arabic (Iraq)" },
        { 229, u"Sinhala" },
        { 1000, u"Valencian" },
        { 1800, u"Punjabi(Pakistan)" },
        { 2161, u"Arabic (Iraq)" },
        { 2300, u"Tamazight (Tifinagh, Morocco)" },
        { 5703, u"Kanuri" },
        // No name: code 0, the default, 95, the ISO codes and the two extra
        // three-letter codes, and codes without an entry.
        { 0, nullptr },
        { 1, nullptr },
        { 95, nullptr },
        { 230, nullptr },
        { 268, nullptr },
        { 453, nullptr },
        { 3590, nullptr },
        { 3960, nullptr },
        { -1, nullptr },
        { 9999, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        String* name = MobileHelper::GetCurrencyName(c.code);
        if (c.name)
            EXPECT_EQ(Text(name), c.name);
        else
            EXPECT_EQ(name, nullptr);
    }
    // The name does not follow the default: code 1 has none of its own.
    MobileHelper::SetDefaultCurrencyCode(47);
    EXPECT_EQ(MobileHelper::GetCurrencyName(1), nullptr);
}

// Walks every code a spreadsheet could plausibly carry and checks the shape
// of the whole table: which codes have entries, names and ISO symbols.
TEST_F(MobileHelperCurrency, WholeTable)
{
    // With a usable default, code 1 would return a symbol but no name. That would fail the name
    // check below and raise the symbol total by one.
    MobileHelper::SetDefaultCurrencyCode(-1); // so code 1 has no entry either
    int32_t symbols = 0;
    int32_t names = 0;
    int32_t isoSymbols = 0;
    for (int32_t code = -100; code <= 10000; ++code) {
        bool before = false, space = false;
        String* symbol = MobileHelper::GetCurrencySymbol(code, &before, &space);
        String* name = MobileHelper::GetCurrencyName(code);
        if (!symbol) {
            // An entry may have a symbol without a name, but not a name without a symbol.
            EXPECT_EQ(name, nullptr) << code;
            EXPECT_TRUE(before && space) << code;
            continue;
        }
        ++symbols;
        if (name) {
            ++names;
            EXPECT_FALSE(name->IsEmpty()) << code;
        }
        EXPECT_TRUE(symbol->IsEmpty() == (code == 0)) << code;
        // The three-letter block is contiguous, 453 - 230 + 1 = 224 codes; 3590 and 3960 lie
        // outside it and follow the same rules: no name, symbol in front, with a space.
        if ((code >= 230 && code <= 453) || code == 3590 || code == 3960) {
            ++isoSymbols;
            EXPECT_EQ(name, nullptr) << code;
            EXPECT_TRUE(before && space) << code;
            // Stops the whole test at the first wrong length, so the totals at the end are not
            // reached in that case.
            ASSERT_EQ(symbol->Length(), 3u) << code;
            for (char16_t c : symbol->View())
                EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) << code;
        } else if (code != 0 && code != 95) {
            EXPECT_NE(name, nullptr) << code;
        }
    }
    // Regional: 0, 2-229 (228 codes) and 17 more (1000, 1120, 1620, 1700,
    // 1710, 1720, 1800-1802, 1830, 1891, 2161, 2300, 5700-5703), all named
    // but 0 and 95. Three-letter: 230-453 (224 codes), 3590 and 3960.
    EXPECT_EQ(symbols, 1 + 228 + 17 + 224 + 2);
    EXPECT_EQ(isoSymbols, 224 + 2);
    // Code 0 is not among the 228, so only code 95 is taken off: 227 + 17 = 244.
    EXPECT_EQ(names, 228 - 1 + 17);
}

TEST_F(MobileHelperCurrency, CodeFromSymbol)
{
    // The way back knows fewer symbols than the way forward. The rupee sign U+20B9 belongs to code
    // 2 and the dollar after the amount to code 27, yet both give -1 here.
    const struct {
        char16_t symbol;
        bool before;
        int32_t code;
    } cases[] = {
        { u'$', true, 26 },
        { u'\u00A3', true, 47 },
        { u'\u00A5', true, 51 },
        { u'\u20AC', true, 68 },
        { u'\uFFE5', true, 50 },
        { u'\u20AC', false, 69 },
        { u'$', false, -1 },
        { u'\u00A3', false, -1 },
        { u'\u00A5', false, -1 },
        { u'\uFFE5', false, -1 },
        { u'\u20A9', true, -1 },
        { u'\u20B9', true, -1 },
        { u'E', true, -1 },
        { 0, true, -1 },
        { 0, false, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "U+" << std::hex << static_cast<int>(c.symbol) << " before " << c.before);
        const int32_t code = MobileHelper::CurrencyCodeFromCurrencySymbol(c.symbol, c.before);
        EXPECT_EQ(code, c.code);
        if (code < 0)
            continue;
        // The code found gives back the same symbol on the same side.
        bool before = !c.before;
        String* symbol = MobileHelper::GetCurrencySymbol(code, &before, nullptr);
        ASSERT_NE(symbol, nullptr);
        // A view of exactly one character, so a longer symbol that merely starts with it does not
        // match. It points into the cases array, which outlives the comparison.
        EXPECT_EQ(symbol->View(), std::u16string_view(&c.symbol, 1));
        EXPECT_EQ(before, c.before);
    }
}

} // namespace
