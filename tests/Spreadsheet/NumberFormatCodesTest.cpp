// Built-in format ids, the code builders, currency tokens and the settings
// read back from a code; the number component keeping settings and code in
// step.

#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using sheettest::LocaleScope;
using sheettest::U8;

struct BuilderCase {
    const char* name;
    int32_t id;
    const char* code;
};

std::string CodeOf(ObjectRef& box)
{
    return box.Str() ? U8(box.Str()) : std::string("<none>");
}

TEST(NumberFormatBuilders, IdsOrCodes)
{
    LocaleScope locale;
    // The box comes in by reference and is read only in the body, so the builder call among the
    // arguments has already filled it, in whatever order the arguments are evaluated.
    auto run = [](const BuilderCase& c, int32_t id, ObjectRef& box) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(CodeOf(box), c.code);
    };
    // Style 1 leaves negatives plain, 2 adds a red section, 3 uses parentheses and 4 does both.
    // The row 1, false, 3 gives 0.0_);\(0.0\), where _) pads positives by the width of a
    // parenthesis so the digits line up. With 2 decimals and separators, style 4 is built-in 40,
    // but 3 decimals have no id and must be spelled out.
    const struct {
        int32_t decimals;
        bool thousands;
        int32_t style;
        BuilderCase expect;
    } numbers[] = {
        { 2, true, 1, { "2 yes 1", 4, "<none>" } },
        { 0, false, 1, { "0 no 1", 1, "<none>" } },
        { 2, true, 4, { "2 yes 4", 40, "<none>" } },
        { 1, false, 1, { "1 no 1", -1, "0.0" } },
        { 2, true, 2, { "2 yes 2", -1, "#,##0.00;[Red]#,##0.00" } },
        { 1, false, 3, { "1 no 3", -1, "0.0_);\\(0.0\\)" } },
        { 3, true, 4, { "3 yes 4", -1, "#,##0.000_);[Red]\\(#,##0.000\\)" } },
    };
    for (const auto& c : numbers) {
        ObjectRef box;
        run(c.expect, SpreadsheetBaseHelper::GetNumberNumberFormat(c.decimals, c.thousands, c.style, &box), box);
    }
    {
        ObjectRef box;
        run({ "percent 1", -1, "0.0%" }, SpreadsheetBaseHelper::GetPercentageNumberFormat(1, &box), box);
    }
    {
        ObjectRef box;
        run({ "percent 0", 9, "<none>" }, SpreadsheetBaseHelper::GetPercentageNumberFormat(0, &box), box);
    }
    {
        // With no decimals the point goes too, giving 0E+00 and not 0.E+00.
        ObjectRef box;
        run({ "scientific 0", -1, "0E+00" }, SpreadsheetBaseHelper::GetEngineeringNumberFormat(0, &box), box);
    }
    {
        ObjectRef box;
        run({ "scientific 3", -1, "0.000E+00" }, SpreadsheetBaseHelper::GetEngineeringNumberFormat(3, &box), box);
    }
    {
        // The second argument picks the currency: 0 gives 43, the form without a symbol, and 1
        // gives 44, the one with the dollar sign.
        ObjectRef box;
        run({ "accounting 2 0", 43, "<none>" }, SpreadsheetBaseHelper::GetAccountingNumberFormat(2, 0, &box), box);
    }
    {
        ObjectRef box;
        run({ "accounting 2 1", 44, "<none>" }, SpreadsheetBaseHelper::GetAccountingNumberFormat(2, 1, &box), box);
    }
    {
        ObjectRef box;
        run({ "currency 2 yes 3 1", 7, "<none>" }, SpreadsheetBaseHelper::GetCurrencyNumberFormat(2, true, 3, 1, &box),
            box);
    }
    {
        // Currency 68 has no built-in id even with 2 decimals and separators, so the answer is -1
        // and the euro token leads the code.
        ObjectRef box;
        run({ "currency euro", -1, "[$€-2] #,##0.00" },
            SpreadsheetBaseHelper::GetCurrencyNumberFormat(2, true, 1, 68, &box), box);
    }
    {
        ObjectRef box;
        run({ "time 8", 21, "<none>" },
            SpreadsheetBaseHelper::GetTimeNumberFormat(String::Create(u"{h}:{MM}:{ss}").get(), &box), box);
    }
    {
        ObjectRef box;
        run({ "time 4", -1, "hh:mm:ss" },
            SpreadsheetBaseHelper::GetTimeNumberFormat(String::Create(u"{HH}:{MM}:{ss}").get(), &box), box);
    }
    // The box may be null when only the id is wanted.
    EXPECT_EQ(SpreadsheetBaseHelper::GetFractionNumberFormat(1, nullptr), 12);
    EXPECT_EQ(SpreadsheetBaseHelper::GetFractionNumberFormat(3, nullptr), -1);
    EXPECT_EQ(SpreadsheetBaseHelper::GetTextNumberFormat(), 49);
}

TEST(NumberFormatBuilders, BuiltInCodesReadBack)
{
    LocaleScope locale;
    // An empty code counts as General, id 0. Id 44 is recognised in several spellings, with the
    // dollar quoted or bare and the brackets escaped or not, so a match must not depend on one
    // exact string. A code outside the set, such as 0.000, gives -1.
    const struct {
        const char16_t* code;
        int32_t id;
    } cases[] = {
        { u"General", 0 },
        { u"", 0 },
        { u"0.00", 2 },
        { u"#,##0_);[Red](#,##0)", 38 },
        { u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)", 44 },
        { u"_(\"$\"* #,##0.00_)_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)", 44 },
        { u"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)", 44 },
        { u"$#,##0_);($#,##0)", 5 },
        { u"0.000", -1 },
        { u"m/d/yyyy", 14 },
        { u"@", 49 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(String::Create(c.code).get()));
        EXPECT_EQ(SpreadsheetBaseHelper::FormatTypeFromFormatString(String::Create(c.code).get()), c.id);
    }
    // Every built-in id with a code reads back as itself.
    for (int32_t id = 1; id <= 49; ++id) {
        RefPtr<String> code = SpreadsheetBaseHelper::FormatStringFromFormatType(id);
        // Ids without a code are passed over, and so are the currency ids 5 to 8.
        if (!code || (id >= 5 && id <= 8))
            continue;
        SCOPED_TRACE(id);
        EXPECT_EQ(SpreadsheetBaseHelper::FormatTypeFromFormatString(code.get()), id);
    }
    // {HHHH} becomes [h], the elapsed hours that run on past 24 instead of wrapping.
    EXPECT_EQ(U8(SpreadsheetBaseHelper::GetDateTimeNumberFormatString(String::Create(u"{HHHH}:{MM}:{ss}").get()).get()),
        "[h]:mm:ss");
    EXPECT_EQ(U8(SpreadsheetBaseHelper::GetDateTimeNumberFormatString(String::Create(u"{h}:{MM} {tt}").get()).get()),
        "h:mm AM/PM");
    EXPECT_EQ(
        U8(SpreadsheetBaseHelper::GetAccountingFormatString(0, 0).get()), "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)");
    // Compared with the table's own entry instead of a literal, so the accounting builder and the
    // built-in table cannot drift apart unnoticed.
    RefPtr<String> id43 = SpreadsheetBaseHelper::FormatStringFromFormatType(43);
    EXPECT_EQ(U8(SpreadsheetBaseHelper::GetAccountingFormatString(2, 0).get()), U8(id43.get()));
}

TEST(NumberFormatBuilders, CurrencyTokens)
{
    // The euro has two codes, told apart by its place: 68 in front of the digits, 69 after them.
    // The bare sign follows the same rule, so €#,##0.00 is 68 and #,##0.00 € is 69. A code without
    // a currency gives -1.
    const struct {
        const char16_t* text;
        int32_t code;
    } cases[] = {
        { u"[$€-2]", 68 },
        { u"[$€-1]", 69 },
        { u"[$$-540A]", 43 },
        { u"[$USD]", 26 },
        { u"0.00", -1 },
        { u"#,##0.00 €", 69 },
        { u"€#,##0.00", 68 },
        { u"[$£-809]#,##0", 47 },
        { u"[$kr-41D] 0", 143 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(String::Create(c.text).get()));
        EXPECT_EQ(SpreadsheetBaseHelper::GetFormatCurrencyCode(String::Create(c.text).get()), c.code);
    }
    // The default currency is shared, so it is saved here and restored below for later tests. The
    // checks between are EXPECT, which carry on after a failure; an ASSERT would return before the
    // restore.
    const int32_t saved = MobileHelper::GetDefaultCurrencyCode();
    MobileHelper::SetDefaultCurrencyCode(26);
    EXPECT_EQ(U8(SpreadsheetBaseHelper::GetCurrencyCodeFormatString(26)), "\"$\"");
    EXPECT_EQ(U8(SpreadsheetBaseHelper::GetCurrencyCodeFormatString(1)), "\"$\"");
    // The default currency is written as its quoted symbol and others as a bracketed token. With
    // 68 as default, 26 changes from "$" to [$$-409].
    MobileHelper::SetDefaultCurrencyCode(68);
    EXPECT_EQ(U8(SpreadsheetBaseHelper::GetCurrencyCodeFormatString(26)), "[$$-409]");
    EXPECT_EQ(U8(SpreadsheetBaseHelper::GetCurrencyCodeFormatString(68)), "\"€\"");
    MobileHelper::SetDefaultCurrencyCode(saved);
    EXPECT_EQ(SpreadsheetBaseHelper::GetCurrencyCodeFormatString(172), nullptr);
    EXPECT_EQ(SpreadsheetBaseHelper::GetCurrencyCodeFormatString(0), nullptr);
    EXPECT_EQ(U8(SpreadsheetBaseHelper::GetCurrencyCodeFormatString(240)), "[$AUD]");
    EXPECT_EQ(U8(SpreadsheetBaseHelper::GetCurrencyCodeFormatString(2)), "[$₹-44D]");
    // Every token names its own code back, where the recogniser lists it.
    for (int32_t code : { 21, 22, 43, 51, 57, 64, 71, 107, 127, 161, 175, 190 }) {
        SCOPED_TRACE(code);
        EXPECT_EQ(
            SpreadsheetBaseHelper::GetFormatCurrencyCode(SpreadsheetBaseHelper::GetCurrencyCodeFormatString(code)),
            code);
    }
}

TEST(NumberFormatBuilders, SettingsFromCodes)
{
    LocaleScope locale;
    // The id is looked at before the code: "anything" under id 4 still gives type 1 with 2
    // decimals and separators. The same ##0.0E+0 is type 8 under id 48 but falls to type 11 under
    // 164, as do other codes the settings cannot express, such as [Blue]0.00.
    const struct {
        const char16_t* code;
        int32_t id;
        int32_t type;
        int32_t decimals;
        bool thousands;
        int32_t style;
        int32_t currency;
    } cases[] = {
        { u"anything", 4, 1, 2, true, 1, -1 },
        { u"#,##0.00_);[Red](#,##0.00)", 164, 1, 2, true, 4, -1 },
        { u"#,##0.00_);(#,##0.00)", 164, 1, 2, true, 3, -1 },
        { u"0.000", 164, 1, 3, false, 1, -1 },
        { u"[$€-2] #,##0.00", 164, 2, 2, true, 1, 68 },
        { u"0.00%", 164, 6, 2, false, 1, -1 },
        { u"#,##0%", 164, 11, -1, false, 1, -1 },
        { u"##0.0E+0", 164, 11, -1, false, 1, -1 },
        { u"##0.0E+0", 48, 8, 1, false, 1, -1 },
        { u"0.000E+00", 164, 8, 3, false, 1, -1 },
        { u"@", 164, 9, -1, false, 1, -1 },
        { u"dd/mm/yyyy", 164, 4, -1, false, 1, -1 },
        { u"h:mm AM/PM", 164, 5, -1, false, 1, -1 },
        { u"[Blue]0.00", 164, 11, -1, false, 1, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(String::Create(c.code).get()));
        ObjectRef formatter;
        ObjectRef pattern;
        // A row whose code lacks a setting expects these same starting values, so it passes
        // whether the call writes them or leaves them alone.
        int32_t decimals = -1;
        bool thousands = false;
        int32_t style = 1;
        int32_t currency = -1;
        int32_t fraction = 2;
        int32_t type = SpreadsheetBaseHelper::SetupFormatSettingsFromFormatString(String::Create(c.code).get(), c.id,
            &formatter, &decimals, &thousands, &style, &currency, &fraction, &pattern);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(decimals, c.decimals);
        EXPECT_EQ(thousands, c.thousands);
        EXPECT_EQ(style, c.style);
        EXPECT_EQ(currency, c.currency);
        EXPECT_NE(DynamicCast<NumberFormatter>(formatter.Object()), nullptr);
    }
    // Every output except the pattern is null here, so a caller may ask for just the part it
    // needs.
    ObjectRef pattern;
    EXPECT_EQ(SpreadsheetBaseHelper::SetupFormatSettingsFromFormatString(String::Create(u"dd/mm/yyyy").get(), 164,
                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &pattern),
        4);
    RefPtr<String> four = MobileHelper::GetDateFormatString(4);
    EXPECT_EQ(U8(pattern.Str()), U8(four.get()));
    // Id 0 answers General without reading the code: 0.00 would have set the decimals to 2, yet
    // the 77 stays.
    int32_t untouched = 77;
    EXPECT_EQ(SpreadsheetBaseHelper::SetupFormatSettingsFromFormatString(
                  String::Create(u"0.00").get(), 0, nullptr, &untouched, nullptr, nullptr, nullptr, nullptr, nullptr),
        0);
    EXPECT_EQ(untouched, 77);
}

TEST(NumberFormatComponent, SettingsAndCodeStayInStep)
{
    LocaleScope locale;
    Ref<CellNumberFormat> plain = CellNumberFormat::Create();
    EXPECT_EQ(plain->GetFormat(nullptr), 0);
    EXPECT_EQ(plain->GetDecimalPlaces(), 2);
    EXPECT_EQ(plain->GetCustomType(), nullptr);

    Ref<CellNumberFormat> number = CellNumberFormat::CreateNumberFormat(1, true, 3);
    EXPECT_EQ(U8(number->GetCustomType()), "#,##0.0_);\\(#,##0.0\\)");
    // The value is rounded to one decimal, and the parentheses of style 3 replace the minus sign:
    // -1234.56 becomes (1,234.6).
    EXPECT_EQ(U8(number->GetNumberValue(nullptr, 2, -1234.56, nullptr, -1, false).get()), "(1,234.6)");

    // The factory reports negative style 1 and the setter style 3 for the same arguments, yet the
    // two match, so a difference in that field alone must not break Match.
    Ref<CellNumberFormat> accounting = CellNumberFormat::CreateAccountingFormat(-1, -1);
    EXPECT_TRUE(accounting->GetThousandSeparator());
    EXPECT_EQ(accounting->GetNegativeStyle(), 1);
    Ref<MutableCellNumberFormat> editable = MutableCellNumberFormat::Create();
    editable->SetAsAccounting(-1, -1);
    EXPECT_EQ(editable->GetNegativeStyle(), 3);
    EXPECT_TRUE(editable->Match(accounting.get()));

    // Same code, different decimals fields: they match.
    Ref<MutableCellNumberFormat> a = MutableCellNumberFormat::Create();
    a->SetAsCustom(String::Create(u"0.0").get());
    Ref<MutableCellNumberFormat> b = MutableCellNumberFormat::Create();
    b->SetDecimalPlaces(5);
    b->SetAsCustom(String::Create(u"0.0").get());
    EXPECT_TRUE(a->Match(b.get()));

    // Types outside 0 to 11 and type 10 change nothing.
    Ref<MutableCellNumberFormat> typed = MutableCellNumberFormat::Create(*number);
    typed->SetDisplayType(10);
    typed->SetDisplayType(12);
    EXPECT_EQ(typed->GetDisplayType(), 1);
    // The copy brings along the one decimal of its source, hence 0.0%; the separator and the
    // parentheses have no place in the percent code.
    typed->SetDisplayType(6);
    EXPECT_EQ(U8(typed->GetCustomType()), "0.0%");

    // A code with a currency reports that currency on first use.
    Ref<CellNumberFormat> euro = CellNumberFormat::CreateUsingFormat(String::Create(u"#,##0.00 [$€-1]").get(), 170);
    EXPECT_EQ(euro->GetCurrencyCode(), 69);
    // Reading the currency out of the code must not replace the id the format was created with.
    EXPECT_EQ(euro->GetXLSXFormatId_(), 170);
}

TEST(NumberFormatComponent, LooseSettingsRendering)
{
    LocaleScope locale;
    // General switches to the exponent form at 1e11 and at 1e-10, while 99999999999 and 1e-9 stay
    // plain. A negative date shows as ten # signs. Percent multiplies by 100, so 0.125 with one
    // decimal is 12.5%.
    const struct {
        int32_t type;
        double value;
        int32_t decimals;
        bool parentheses;
        const char* zero;
        const char* expected;
    } cases[] = {
        { 4, -1, 2, false, nullptr, "##########" },
        { 0, 1e11, 2, false, nullptr, "1E+11" },
        { 0, 1e-10, 2, false, nullptr, "1E-10" },
        { 0, 99999999999, 2, false, nullptr, "99999999999" },
        { 0, 1e-9, 2, false, nullptr, "0.000000001" },
        { 6, 0.125, 1, false, nullptr, "12.5%" },
        { 6, -0.125, 1, false, nullptr, "-12.5%" },
        { 3, 0, 2, false, "-", "$ -" },
        { 3, -5, 2, true, nullptr, "-$ (5.00)" },
        { 2, -5, 2, true, nullptr, "(-$5.00)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " @ " + std::to_string(c.value));
        // Widening char by char is right for ASCII only, which the zero texts here must therefore
        // be. Without a zero text, null is passed below, not this empty string.
        Ref<String> zero
            = String::Create(c.zero ? std::u16string(c.zero, c.zero + std::char_traits<char>::length(c.zero)) : u"");
        Ref<MutableString> text = CellNumberFormat::DoGetNumberAsText(nullptr, 2, c.value, nullptr, c.type, c.decimals,
            false, true, c.parentheses, 26, nullptr, false, nullptr, c.zero ? zero.get() : nullptr);
        EXPECT_EQ(U8(text.get()), c.expected);
    }
}

} // namespace
} // namespace kelmo
