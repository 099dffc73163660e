/*
 * Translates in both directions between spreadsheet number-format codes and the settings a format
 * dialog works with: decimals, separators, negative style, currency and date or time patterns. The
 * builders answer with a built-in format id where one fits, and otherwise with -1 plus the code
 * text through an ObjectRef. The reverse path first looks at the id, then matches the parsed
 * sections against number, date-time, scientific and text shapes in that order. Date and time
 * patterns in brace notation such as "{dd}" are converted to format-code letters before being
 * compared or handed out. The tables are constant, but results also depend on the defaults
 * MobileHelper reports, so the same id can yield a different code under other defaults.
 */
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Spreadsheet/Formats/NumberFormatter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kelmo {

namespace {

// Turns a null string into an empty view, so the parsers below handle null and empty input by one
// path. The view borrows the string's characters, so the string must outlive it.
std::u16string_view FormatsViewOf(const String* text)
{
    return text ? text->View() : std::u16string_view();
}

char16_t FormatsLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// Case-insensitive search (ASCII letters fold; other units compare as they
// are).
size_t FindIgnoringCase(std::u16string_view text, std::u16string_view word, size_t from = 0)
{
    // An empty word is found at the start position itself, provided that position is not past the
    // end.
    if (word.empty())
        return from <= text.size() ? from : std::u16string_view::npos;
    // The loop condition adds sizes instead of subtracting them, so it could not wrap even without
    // this early exit.
    if (word.size() > text.size())
        return std::u16string_view::npos;
    for (size_t i = from; i + word.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < word.size() && FormatsLower(text[i + k]) == FormatsLower(word[k]))
            ++k;
        if (k == word.size())
            return i;
    }
    return std::u16string_view::npos;
}

bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view word)
{
    return FindIgnoringCase(text, word) != std::u16string_view::npos;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    // With equal lengths a match can begin at 0 and nowhere else, so the search doubles as a full
    // comparison.
    return a.size() == b.size() && FindIgnoringCase(a, b) == 0;
}

// Stores a generated code in the caller's slot. A null slot is allowed and means the caller wants
// just the returned id.
void PutCode(ObjectRef* box, RefPtr<String> code)
{
    if (box)
        box->SetRef(std::move(code));
}

// Builds the digits part of a code: (2, true) gives "#,##0.00" and (0, false) gives "0". Zero or
// negative decimals add no point, and more than 30 are cut to 30.
std::u16string NumberPart(int32_t decimals, bool thousands)
{
    std::u16string code = thousands ? u"#,##0" : u"0";
    if (decimals > 0) {
        code.push_back(u'.');
        code.append(static_cast<size_t>(std::min(decimals, 30)), u'0');
    }
    return code;
}

// The negative styles: 1 one section; 2 red copy; 3 bracketed copy with
// "_)" on the positive; 4 red bracketed.
std::u16string ApplyNegativeStyle(const std::u16string& positive, int32_t style)
{
    // Any style outside 2 to 4 yields a single section, so negatives then have no section of their
    // own.
    if (style != 2 && style != 3 && style != 4)
        return positive;
    std::u16string result = positive;
    std::u16string negative = positive;
    if (style == 3 || style == 4) {
        // "_)" reserves the width of a closing bracket, which keeps positive digits in line with
        // bracketed negatives. The negative copy was taken beforehand and so does not carry it.
        // Style 4 on "0.00" ends up as "0.00_);[Red]\(0.00\)".
        result.append(u"_)");
        negative = u"\\(" + negative + u"\\)";
    }
    if (style == 2 || style == 4)
        negative = u"[Red]" + negative;
    return result + u";" + negative;
}

// Pairs an internal currency code with the bracket token that stands for it in a format code.
struct TokenEntry {
    int32_t code;
    std::u16string_view token;
};

// Codes 26, 47 and 68 have no row because GetCurrencyCodeFormatString answers for them before it
// looks here. Codes 230 to 453 are filled in at run time from MobileHelper, so a row in that range
// would take precedence over the generated token.
constexpr TokenEntry kCurrencyTokens[] = {
    { 2, u"[$₹-44D]" },
    { 3, u"[$₹-445]" },
    { 4, u"[$₹-4009]" },
    { 5, u"[$₹-447]" },
    { 6, u"[$₹-439]" },
    { 7, u"[$₹-44B]" },
    { 8, u"[$₹-457]" },
    { 9, u"[$₹-44C]" },
    { 10, u"[$₹-458]" },
    { 11, u"[$₹-44E]" },
    { 12, u"[$₹-861]" },
    { 13, u"[$₹-448]" },
    { 14, u"[$₹-446]" },
    { 15, u"[$₹-44F]" },
    { 16, u"[$₹-459]" },
    { 17, u"[$₹-449]" },
    { 18, u"[$₹-44A]" },
    { 19, u"[$₺-41F]" },
    { 20, u"[$$-1004]" },
    { 21, u"[$$-C09]" },
    { 22, u"[$$-1009]" },
    { 23, u"[$$-2409]" },
    { 24, u"[$$-1409]" },
    { 25, u"[$$-4809]" },
    { 27, u"[$$-C0C]" },
    { 28, u"[$$-85D]" },
    { 29, u"[$$-45D]" },
    { 30, u"[$$-476]" },
    { 31, u"[$$-83E]" },
    { 32, u"[$$-481]" },
    { 33, u"[$$-47A]" },
    { 34, u"[$$-47C]" },
    { 35, u"[$$-86B]" },
    { 36, u"[$$-2C0A]" },
    { 37, u"[$$-340A]" },
    { 38, u"[$$-240A]" },
    { 39, u"[$$-300A]" },
    { 40, u"[$$-440A]" },
    { 41, u"[$$-80A]" },
    { 42, u"[$$-500A]" },
    { 43, u"[$$-540A]" },
    { 44, u"[$$b-46B]" },
    { 45, u"[$$b-400A]" },
    { 46, u"[$$U-380A]" },
    { 48, u"[$-491]" },
    { 49, u"[$-452]" },
    { 50, u"[$¥-804]" },
    { 51, u"[$¥-411]" },
    { 52, u"[$¥-850]" },
    { 53, u"[$¥-451]" },
    { 54, u"[$¥-480]" },
    { 55, u"[$¥-478]" },
    { 56, u"[$₭-454]" },
    { 57, u"[$₩-412]" },
    { 58, u"[$₮-450]" },
    { 59, u"[$-484]" },
    { 60, u"[$-42D]" },
    { 61, u"[$-47E]" },
    { 62, u"[$-403]" },
    { 63, u"[$-483]" },
    { 64, u"[$€-813]" },
    { 65, u"[$€-413]" },
    { 66, u"[$-1809]" },
    { 67, u"[$-425]" },
    { 69, u"[$€-1]" },
    { 70, u"[$€-40B]" },
    { 71, u"[$€-80C]" },
    { 72, u"[$€-40C]" },
    { 73, u"[$-140C]" },
    { 74, u"[$-180C]" },
    { 75, u"[$-462]" },
    { 76, u"[$-456]" },
    { 77, u"[$-C07]" },
    { 78, u"[$€-407]" },
    { 79, u"[$-1007]" },
    { 80, u"[$€-408]" },
    { 81, u"[$-83C]" },
    { 82, u"[$€-410]" },
    { 83, u"[$-426]" },
    { 84, u"[$-82E]" },
    { 85, u"[$-46E]" },
    { 86, u"[$-43A]" },
    { 87, u"[$-482]" },
    { 88, u"[$€-816]" },
    { 89, u"[$-243B]" },
    { 90, u"[$-C3B]" },
    { 91, u"[$-203B]" },
    { 92, u"[$-301A]" },
    { 93, u"[$-2C1A]" },
    { 94, u"[$-41B]" },
    { 95, u"[$-424]" },
    { 96, u"[$€-C0A]" },
    { 97, u"[$-40A]" },
    { 98, u"[$-81D]" },
    { 99, u"[$-42E]" },
    { 100, u"[$฿-41E]" },
    { 101, u"[$₡-140A]" },
    { 102, u"[$৳-845]" },
    { 103, u"[$៛-453]" },
    { 104, u"[$؋-48C]" },
    { 105, u"[$؋-463]" },
    { 106, u"[$₴-422]" },
    { 107, u"[$₪-40D]" },
    { 108, u"[$₫-42A]" },
    { 109, u"[$B/.-180A]" },
    { 110, u"[$Br-472]" },
    { 111, u"[$Br-473]" },
    { 112, u"[$BZ$-2809]" },
    { 113, u"[$C$-4C0A]" },
    { 114, u"[$CHF-1407]" },
    { 115, u"[$Din.-81A]" },
    { 116, u"[$Din.-241A]" },
    { 117, u"[$DZD-85F]" },
    { 118, u"[$ETB-45E]" },
    { 119, u"[$$-479]" },
    { 120, u"[$fr.-100C]" },
    { 121, u"[$Fr.-807]" },
    { 122, u"[$fr.-810]" },
    { 123, u"[$fr.-417]" },
    { 124, u"[$Ft-40E]" },
    { 125, u"[$₲-474]" },
    { 126, u"[$Gs-3C0A]" },
    { 127, u"[$HK$-C04]" },
    { 128, u"[$J$-2009]" },
    { 129, u"[$K-455]" },
    { 130, u"[$Kč-405]" },
    { 131, u"[$KM-141A]" },
    { 132, u"[$KM-101A]" },
    { 133, u"[$KM-181A]" },
    { 134, u"[$kn-41A]" },
    { 135, u"[$kr-414]" },
    { 136, u"[$kr-814]" },
    { 137, u"[$kr-103B]" },
    { 138, u"[$kr-143B]" },
    { 139, u"[$kr-43B]" },
    { 140, u"[$kr-83B]" },
    { 141, u"[$kr-183B]" },
    { 142, u"[$kr-1C3B]" },
    { 143, u"[$kr-41D]" },
    { 144, u"[$kr.-406]" },
    { 145, u"[$kr.-438]" },
    { 146, u"[$kr.-46F]" },
    { 147, u"[$kr.-40F]" },
    { 148, u"[$L.-480A]" },
    { 149, u"[$Lari-437]" },
    { 150, u"[$lei-418]" },
    { 151, u"[$L-818]" },
    { 152, u"[$Lek-41C]" },
    { 153, u"[$Lt-427]" },
    { 154, u"[$m.-442]" },
    { 155, u"[$man.-42C]" },
    { 156, u"[$MOP-1404]" },
    { 157, u"[$N-468]" },
    { 158, u"[$N-470]" },
    { 159, u"[$N-46A]" },
    { 160, u"[$ERN-873]" },
    { 161, u"[$NT$-404]" },
    { 162, u"[$Php-3409]" },
    { 163, u"[$PhP-464]" },
    { 164, u"[$Q-486]" },
    { 165, u"[$Q-100A]" },
    { 166, u"[$R-436]" },
    { 167, u"[$R-1C09]" },
    { 168, u"[$R-434]" },
    { 169, u"[$R-435]" },
    { 170, u"[$R-46C]" },
    { 174, u"[$R-433]" },
    { 175, u"[$R$-416]" },
    { 176, u"[$RD$-1C0A]" },
    { 177, u"[$RM-4409]" },
    { 178, u"[$RM-43E]" },
    { 179, u"[$Rp-421]" },
    { 180, u"[$Rs-420]" },
    { 181, u"[$RWF-487]" },
    { 182, u"[$S-477]" },
    { 184, u"[$S/.-C6B]" },
    { 185, u"[$S/.-280A]" },
    { 186, u"[$so'm-443]" },
    { 187, u"[$TT$-2C09]" },
    { 188, u"[$XOF-488]" },
    { 189, u"[$Z$-3009]" },
    { 190, u"[$zł-415]" },
    { 191, u"[$ден.-42F]" },
    { 192, u"[$дин.-C1A]" },
    { 193, u"[$дин.-281A]" },
    { 194, u"[$KM-201A]" },
    { 195, u"[$KM-1C1A]" },
    { 196, u"[$лв.-402]" },
    { 197, u"[$леи-819]" },
    { 198, u"[$ман.-82C]" },
    { 199, u"[$һ.-46D]" },
    { 200, u"[$р.-423]" },
    { 201, u"[$р.-419]" },
    { 202, u"[$р.-444]" },
    { 203, u"[$с.-485]" },
    { 204, u"[$сом-440]" },
    { 205, u"[$cўм-843]" },
    { 206, u"[$T-43F]" },
    { 207, u"[$т.р.-428]" },
    { 208, u"[$դր.-42B]" },
    { 209, u"[$.ج.م-C01]" },
    { 210, u"[$د.ا.-2C01]" },
    { 211, u"[$د.إ.-3801]" },
    { 212, u"[$د.ب.-3C01]" },
    { 213, u"[$د.ت.-1C01]" },
    { 214, u"[$د.ج.-1401]" },
    { 215, u"[$د.ع.-801]" },
    { 216, u"[$د.ك.-3401]" },
    { 217, u"[$د.ل.-1001]" },
    { 218, u"[$د.م.-1801]" },
    { 219, u"[$ر.س.-401]" },
    { 220, u"[$ر.ع.-2001]" },
    { 221, u"[$ر.ق.-4001]" },
    { 222, u"[$ر.ي.-2401]" },
    { 223, u"[$ريال-429]" },
    { 224, u"[$ل.س.-2801]" },
    { 225, u"[$ل.س.-45A]" },
    { 226, u"[$ل.ل.-3001]" },
    { 227, u"[$.ރ-465]" },
    { 228, u"[$र-461]" },
    { 229, u"[$ර-45B]" },
    { 1000, u"[$-803]" },
    { 1120, u"[$Bs. F.-200A]" },
    { 1620, u"[$P-832]" },
    { 1700, u"[$R-430]" },
    { 1710, u"[$R-432]" },
    { 1720, u"[$R-431]" },
    { 1800, u"[$Rs-846]" },
    { 1801, u"[$Rs-859]" },
    { 1802, u"[$Rs-849]" },
    { 1830, u"[$S-441]" },
    { 1891, u"[$XOF-867]" },
    { 2000, u"[$$-45C]" },
    { 2161, u"[$د.ع.-492]" },
    { 2300, u"[$ⴷⵔ-105F]" },
    { 5700, u"[$₦-466]" },
    { 5701, u"[$₦-467]" },
    { 5702, u"[$₦-469]" },
    { 5703, u"[$₦-471]" },
};

// The reverse pairing, used when reading a code. Several tokens may lead to one currency code, as
// "[$-809]" and "[$£-809]" both do for 47, so this cannot simply be the token table turned round.
struct RecogniserEntry {
    std::u16string_view token;
    int32_t code;
};

// Searched in this order; the first token found names the currency.
constexpr RecogniserEntry kCurrencyRecognisers[] = {
    { u"[$$-C09]", 21 },
    { u"[$$-1009]", 22 },
    { u"[$$-2409]", 23 },
    { u"[$$-1409]", 24 },
    { u"[$$-4809]", 25 },
    { u"[$$-409]", 26 },
    { u"[$-809]", 47 },
    { u"[$£-809]", 47 },
    { u"[$-491]", 48 },
    { u"[$-452]", 49 },
    { u"[$¥-411]", 51 },
    { u"[$¥-804]", 50 },
    { u"[$$-1004]", 20 },
    { u"[$$-540A]", 43 },
    { u"[$$-C0C]", 27 },
    { u"[$₩-412]", 57 },
    { u"[$€-47E]", 61 },
    { u"[$€-813]", 64 },
    { u"[$€-413]", 65 },
    { u"[$-2]", 68 },
    { u"[$€-2]", 68 },
    { u"[$€-80C]", 71 },
    { u"[$-C07]", 77 },
    { u"[$€-408]", 80 },
    { u"[$€-410]", 82 },
    { u"[$-1809]", 66 },
    { u"[$-83C]", 81 },
    { u"[$-1]", 69 },
    { u"[$€-1]", 69 },
    { u"[$€-40B]", 70 },
    { u"[$€-40C]", 72 },
    { u"[$-140C]", 73 },
    { u"[$-180C]", 74 },
    { u"[$€-407]", 78 },
    { u"[$-1007]", 79 },
    { u"[$€-816]", 88 },
    { u"[$€-C0A]", 96 },
    { u"[$-40A]", 97 },
    { u"[$-81D]", 98 },
    { u"[$฿-41E]", 100 },
    { u"[$₪-40D]", 107 },
    { u"[$Fr.-807]", 121 },
    { u"[$fr.-100C]", 120 },
    { u"[$fr.-810]", 122 },
    { u"[$HK$-C04]", 127 },
    { u"[$kr-414]", 135 },
    { u"[$kr-814]", 136 },
    { u"[$kr-41D]", 143 },
    { u"[$kr.-406]", 144 },
    { u"[$NT$-404]", 161 },
    { u"[$R-1C09]", 167 },
    { u"[$R$-416]", 175 },
    { u"[$zł-415]", 190 },
    { u"[$р.-419]", 201 },
    { u"[$₹-4009]", 4 },
    { u"[$XPT]", 442 },
    { u"[$MAD-380C]", 342 },
    { u"[$CHF-100C]", 266 },
    { u"[$CHF]", 266 },
    { u"[$AUD]", 240 },
    { u"[$$b-400A]", 45 },
    { u"[$$U-380A]", 46 },
    { u"[$€-42D]", 60 },
    { u"[$€-41B]", 94 },
    { u"[$₡-140A]", 101 },
    { u"[$৳-845]", 102 },
    { u"[$៛-453]", 103 },
    { u"[$₴-422]", 106 },
    { u"[$₫-42A]", 108 },
    { u"[$kr-1C3B]", 142 },
    { u"[$Rs.-4009]", 1802 },
};

// A built-in format id with its fixed code text.
struct BuiltIn {
    int32_t id;
    std::u16string_view code;
};

constexpr BuiltIn kBuiltInCodes[] = {
    { 1, u"0" },
    { 2, u"0.00" },
    { 3, u"#,##0" },
    { 4, u"#,##0.00" },
    { 9, u"0%" },
    { 10, u"0.00%" },
    { 11, u"0.00E+00" },
    { 12, u"# ?/?" },
    { 13, u"# ?\?/?\?" },
    { 17, u"mmm-yy" },
    { 18, u"h:mm AM/PM" },
    { 19, u"h:mm:ss AM/PM" },
    { 20, u"hh:mm" },
    { 21, u"hh:mm:ss" },
    { 37, u"#,##0_);(#,##0)" },
    { 38, u"#,##0_);[Red](#,##0)" },
    { 39, u"#,##0.00_);(#,##0.00)" },
    { 40, u"#,##0.00_);[Red](#,##0.00)" },
    { 41, u"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)" },
    { 42, u"_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)" },
    { 43, u"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)" },
    { 44, u"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"?\?_);_(@_)" },
    { 45, u"mm:ss" },
    { 46, u"[h]:mm:ss" },
    { 47, u"mm:ss.0" },
    { 48, u"##0.0E+0" },
    { 49, u"@" },
};

// Returns an empty view for an id without a fixed code, so callers must test for empty before
// treating the result as a match.
std::u16string_view BuiltInCode(int32_t id)
{
    for (const BuiltIn& entry : kBuiltInCodes) {
        if (entry.id == id)
            return entry.code;
    }
    return {};
}

// Converts a brace pattern and replaces a null result with an empty string. Callers can therefore
// call View() on the result without a null check.
Ref<String> ConvertedPattern(const String* pattern)
{
    RefPtr<MutableString> code = SpreadsheetBaseHelper::GetDateTimeNumberFormatString(pattern);
    if (!code)
        return String::Create();
    return code.releaseNonNull();
}

// Fetches the brace pattern for a date code and converts it. The local reference holds the pattern
// while the raw pointer is in use.
Ref<String> ConvertedDateFormat(int32_t dateCode)
{
    RefPtr<String> pattern = MobileHelper::GetDateFormatString(dateCode);
    return ConvertedPattern(pattern.get());
}

// The palette behind "[ColorN]".
constexpr uint32_t kIndexedColours[56] = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF,
    0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366,
    0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080,
    0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300,
    0x333300, 0x993300, 0x993366, 0x333399, 0x333333 };

} // namespace

// ---- Builders

Ref<MutableString> SpreadsheetBaseHelper::GetNumberFormatString(int32_t decimals, bool thousands, int32_t negativeStyle)
{
    // The number part is built first and then copied into the negative section, so both sections
    // have the same decimals and separator.
    return MutableString::Create(ApplyNegativeStyle(NumberPart(decimals, thousands), negativeStyle));
}

// Returns a built-in id when the settings match one exactly and leaves the code slot untouched
// then. For example, 2 decimals with thousands and style 4 gives 40. Anything else gives -1 and
// puts the code text in the slot.
int32_t SpreadsheetBaseHelper::GetNumberNumberFormat(
    int32_t decimals, bool thousands, int32_t negativeStyle, ObjectRef* code)
{
    // The built-in number formats exist just for 0 and 2 decimals. Style 2, and bracketed styles
    // without thousands, have no id here and drop through to a custom code.
    if (decimals == 0 || decimals == 2) {
        const bool two = decimals == 2;
        if (!thousands && negativeStyle == 1)
            return two ? 2 : 1;
        if (thousands && negativeStyle == 1)
            return two ? 4 : 3;
        if (thousands && negativeStyle == 3)
            return two ? 39 : 37;
        if (thousands && negativeStyle == 4)
            return two ? 40 : 38;
    }
    PutCode(code, GetNumberFormatString(decimals, thousands, negativeStyle));
    return -1;
}

// Currency 1 stands for the default currency. Its bracketed, separated forms map to ids 5 to 8: 2
// decimals with style 4 gives 7 + 1 = 8.
int32_t SpreadsheetBaseHelper::GetCurrencyNumberFormat(
    int32_t decimals, bool thousands, int32_t negativeStyle, int32_t currency, ObjectRef* code)
{
    if (currency == 1 && thousands && (decimals == 0 || decimals == 2) && (negativeStyle == 3 || negativeStyle == 4))
        return (decimals == 0 ? 5 : 7) + (negativeStyle == 4 ? 1 : 0);
    // This comes after the id test on purpose: ids 5 to 8 mean "whatever the default currency is",
    // so an explicit currency code must not reach them. From here on the real code is needed to
    // build the text.
    if (currency == 1)
        currency = MobileHelper::GetDefaultCurrencyCode();
    PutCode(code, GetCurrencyFormatString(decimals, thousands, negativeStyle, currency));
    return -1;
}

// Unlike the currency variant, the default is resolved before the id test, because ids 42 and 44
// stand for currency 26 and ids 41 and 43 for no symbol at all (currency 0). With a default of 26,
// passing 1 and 2 decimals returns 44.
int32_t SpreadsheetBaseHelper::GetAccountingNumberFormat(int32_t decimals, int32_t currency, ObjectRef* code)
{
    if (currency == 1)
        currency = MobileHelper::GetDefaultCurrencyCode();
    if ((currency == 26 || currency == 0) && (decimals == 0 || decimals == 2)) {
        if (currency == 26)
            return decimals == 0 ? 42 : 44;
        return decimals == 0 ? 41 : 43;
    }
    PutCode(code, GetAccountingFormatString(decimals, currency));
    return -1;
}

// Zero and two decimals have ids 9 and 10. Other counts produce custom text, so 3 gives "0.000%",
// with the same cap of 30 digits as NumberPart.
int32_t SpreadsheetBaseHelper::GetPercentageNumberFormat(int32_t decimals, ObjectRef* code)
{
    if (decimals == 0)
        return 9;
    if (decimals == 2)
        return 10;
    std::u16string text = u"0";
    if (decimals > 0) {
        text.push_back(u'.');
        text.append(static_cast<size_t>(std::min(decimals, 30)), u'0');
    }
    text.push_back(u'%');
    PutCode(code, MutableString::Create(text));
    return -1;
}

// Two decimals is id 11. Other counts become "0", an optional decimal part and "E+00", the shape
// that the end of SetupFormatSettingsFromFormatString reads back as type 8.
int32_t SpreadsheetBaseHelper::GetEngineeringNumberFormat(int32_t decimals, ObjectRef* code)
{
    if (decimals == 2)
        return 11;
    std::u16string text = NumberPart(decimals, false);
    text.append(u"E+00");
    PutCode(code, MutableString::Create(text));
    return -1;
}

// Maps a brace date pattern to a built-in id where MobileHelper recognises it, or else converts it
// to a custom code. A null pattern means the default short date, id 14.
int32_t SpreadsheetBaseHelper::GetDateNumberFormat(const String* pattern, ObjectRef* code)
{
    if (!pattern)
        return 14;
    // The cases undo the mapping in SetupFormatSettingsFromFormatType, where ids 14, 15, 16 and 17
    // fetch date formats 1000, 1002, 1003 and 18. Change both together.
    switch (MobileHelper::GetDateFormatFromString(pattern, false)) {
    case 18:
        return 17;
    case 1000:
        return 14;
    case 1002:
        return 15;
    case 1003:
        return 16;
    default:
        break;
    }
    // An empty pattern falls back to the default short date, so the custom code is not built from
    // empty text.
    const String* source = pattern->IsEmpty() ? MobileHelper::GetDefaultShortDateFormat() : pattern;
    PutCode(code, GetDateTimeNumberFormatString(source));
    return -1;
}

// Works like the date variant, except that a null pattern has no id of its own: it skips the
// lookup and is turned into a custom code from the default long time format.
int32_t SpreadsheetBaseHelper::GetTimeNumberFormat(const String* pattern, ObjectRef* code)
{
    if (pattern) {
        switch (MobileHelper::GetTimeFormatFromString(pattern, false)) {
        case 3:
            return 20;
        case 5:
            return 18;
        case 6:
            return 19;
        case 8:
            return 21;
        case 10:
            return 46;
        default:
            break;
        }
    }
    const String* source = MobileHelper::IsEmptySafe(pattern) ? MobileHelper::GetDefaultLongTimeFormat() : pattern;
    PutCode(code, GetDateTimeNumberFormatString(source));
    return -1;
}

int32_t SpreadsheetBaseHelper::GetFractionNumberFormat(int32_t fractionType, ObjectRef*)
{
    // Types 1 and 2 are one-digit and two-digit fractions, ids 12 and 13;
    // SetupFormatSettingsFromFormatType reports the same type numbers for those ids.
    if (fractionType == 1)
        return 12;
    if (fractionType == 2)
        return 13;
    return -1;
}

// Looks for a built-in id whose text equals the custom code, so typing "0.00" yields 2 and not a
// custom format. Null, empty and "General" yield 0.
int32_t SpreadsheetBaseHelper::GetCustomNumberFormat(const String* custom, ObjectRef* code)
{
    int32_t id = FormatTypeFromFormatString(custom);
    if (id >= 0 && (id != 0 || custom == nullptr || custom->IsEmpty() || custom->Equals(u"General")))
        return id;
    // The slot receives the caller's own string object and not a copy; the cast is there because
    // the slot takes a non-const pointer.
    if (code)
        code->SetRef(const_cast<String*>(custom));
    return -1;
}

int32_t SpreadsheetBaseHelper::GetNumberFormat(
    int32_t, int32_t, bool, int32_t, int32_t, const String*, const String*, int32_t, const String*, ObjectRef*)
{
    return -1;
}

// Gives the code text for a built-in id, or null where there is none, which includes id 0 and gaps
// such as 23. Callers must handle null.
RefPtr<String> SpreadsheetBaseHelper::FormatStringFromFormatType(int32_t id)
{
    switch (id) {
    case 5:
    case 6:
    case 7:
    case 8:
        // Ids 5 and 6 have no decimals and 7 and 8 have two; the odd ids use black brackets (style
        // 3) and the even ones red brackets (style 4).
        return GetCurrencyFormatString(
            id <= 6 ? 0 : 2, true, (id == 5 || id == 7) ? 3 : 4, MobileHelper::GetDefaultCurrencyCode());
    case 14:
        return ConvertedPattern(MobileHelper::GetDefaultShortDateFormat());
    case 15:
        return ConvertedPattern(MobileHelper::GetDefaultDayMonthYearDateFormat());
    case 16:
        return ConvertedPattern(MobileHelper::GetDefaultDayMonthDateFormat());
    // Id 22 is a date and a time together. Formats 1000 and 1002 are the same pair that
    // FormatTypeFromFormatString and SetupFormatSettingsFromFormatType use for it, so the three
    // must stay in step.
    case 22: {
        Ref<MutableString> pattern = MobileHelper::GetDateTimeFormatString(1000, 1002);
        return ConvertedPattern(pattern.get());
    }
    default:
        break;
    }
    std::u16string_view code = BuiltInCode(id);
    if (code.empty())
        return nullptr;
    return String::Create(code);
}

// Finds the built-in id for a code by exact, case-sensitive comparison. Returns 0 for null, empty
// or "General" and -1 when nothing matches, so 0 and -1 must not be treated alike.
int32_t SpreadsheetBaseHelper::FormatTypeFromFormatString(const String* code)
{
    std::u16string_view text = FormatsViewOf(code);
    if (text.empty() || text == u"General")
        return 0;
    // Literal dollar spellings of ids 5 to 8, indexed by id - 5. They are compared as fixed text,
    // whatever the default currency is.
    static constexpr std::u16string_view kDollarCodes[] = {
        u"$#,##0_);($#,##0)",
        u"$#,##0_);[Red]($#,##0)",
        u"$#,##0.00_);($#,##0.00)",
        u"$#,##0.00_);[Red]($#,##0.00)",
    };
    for (int32_t id = 1; id <= 49; ++id) {
        if (id >= 5 && id <= 8) {
            if (text == kDollarCodes[id - 5])
                return id;
            continue;
        }
        std::u16string_view builtIn = BuiltInCode(id);
        if (!builtIn.empty() && text == builtIn)
            return id;
        // Ids 43 and 44 are also accepted in spellings that escape the brackets or quote the
        // dollar sign, which differ from the table's text although they describe the same layout.
        if (id == 43 && text == u"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)")
            return 43;
        if (id == 44
            && (text == u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"
                || text == u"_(\"$\"* #,##0.00_)_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"))
            return 44;
    }
    // The date ids come last because their text has to be computed from the current defaults. If
    // two defaults convert to the same text, the earlier test wins, so 14 is preferred to 15. The
    // temporary string lives until the end of the condition, which keeps its view valid during the
    // comparison.
    if (ConvertedPattern(MobileHelper::GetDefaultShortDateFormat())->View() == text)
        return 14;
    if (ConvertedPattern(MobileHelper::GetDefaultDayMonthYearDateFormat())->View() == text)
        return 15;
    if (ConvertedPattern(MobileHelper::GetDefaultDayMonthDateFormat())->View() == text)
        return 16;
    Ref<MutableString> dateTime = MobileHelper::GetDateTimeFormatString(1000, 1002);
    if (ConvertedPattern(dateTime.get())->View() == text)
        return 22;
    return -1;
}

// Splits a built-in id into a format type and its settings. The types are 0 general, 1 number, 2
// currency, 3 accounting, 4 date, 5 time, 6 percentage, 7 fraction, 8 scientific and 9 text, with
// -1 for an id not handled here. Each output pointer may be null.
int32_t SpreadsheetBaseHelper::SetupFormatSettingsFromFormatType(int32_t id, int32_t* decimals, bool* thousands,
    int32_t* negativeStyle, int32_t* currency, ObjectRef* pattern, int32_t* fractionType)
{
    int32_t type = -1;
    // These defaults are written out even for an unknown id: -1 decimals, no separator, style 1,
    // currency -1, fraction type 2 and a null pattern. SetupFormatSettingsFromFormatString relies
    // on this, as its later matching fills in just what it recognises.
    int32_t dec = -1;
    bool sep = false;
    int32_t style = 1;
    int32_t cur = -1;
    int32_t fraction = 2;
    RefPtr<String> pat;
    switch (id) {
    case 0:
        type = 0;
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        type = 1;
        dec = (id == 1 || id == 3) ? 0 : 2;
        sep = id >= 3;
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        type = 2;
        dec = id <= 6 ? 0 : 2;
        sep = true;
        style = (id == 5 || id == 7) ? 3 : 4;
        // Reports the "default currency" marker and not a resolved code, which lets
        // GetCurrencyNumberFormat map the settings back to ids 5 to 8.
        cur = 1;
        break;
    case 9:
    case 10:
        type = 6;
        dec = id == 9 ? 0 : 2;
        break;
    case 11:
        type = 8;
        dec = 2;
        break;
    case 12:
    case 13:
        type = 7;
        fraction = id == 12 ? 1 : 2;
        break;
    case 14:
    case 15:
    case 16:
    case 17:
        type = 4;
        pat = MobileHelper::GetDateFormatString(id == 14 ? 1000 : id == 15 ? 1002 : id == 16 ? 1003 : 18);
        break;
    case 18:
    case 19:
    case 20:
    case 21:
        type = 5;
        pat = MobileHelper::GetTimeFormatString(id == 18 ? 5 : id == 19 ? 6 : id == 20 ? 3 : 4);
        break;
    case 22:
        type = 4;
        pat = MobileHelper::GetDateTimeFormatString(1000, 1002);
        break;
    case 37:
    case 38:
    case 39:
    case 40:
        type = 1;
        dec = id <= 38 ? 0 : 2;
        sep = true;
        style = (id == 37 || id == 39) ? 3 : 4;
        break;
    case 41:
    case 42:
    case 43:
    case 44:
        type = 3;
        dec = id <= 42 ? 0 : 2;
        sep = true;
        style = 3;
        cur = id == 41 || id == 43 ? 0 : (id == 42 ? 1 : 26);
        break;
    case 45:
        type = 5;
        // Patterns leave here in brace notation, not as format codes.
        // GetDateTimeNumberFormatString turns this one into "mm:ss".
        pat = String::Create(u"{mm}:{ss}");
        break;
    case 46:
        type = 5;
        pat = MobileHelper::GetTimeFormatString(10);
        break;
    case 47:
        type = 5;
        pat = String::Create(u"{mm}:{ss}.0");
        break;
    case 48:
        type = 8;
        dec = 1;
        break;
    case 49:
        type = 9;
        break;
    default:
        break;
    }
    if (decimals)
        *decimals = dec;
    if (thousands)
        *thousands = sep;
    if (negativeStyle)
        *negativeStyle = style;
    if (currency)
        *currency = cur;
    if (fractionType)
        *fractionType = fraction;
    // Replaces whatever the slot held, with null when the format has no date or time pattern, so a
    // pattern from an earlier call cannot linger.
    if (pattern)
        pattern->SetRef(std::move(pat));
    return type;
}

// Converts brace notation to format-code letters by replacing known tokens and copying the rest:
// "{dd}/{mm}/{yyyy}" becomes "dd/mm/yyyy". Null in gives null out.
RefPtr<MutableString> SpreadsheetBaseHelper::GetDateTimeNumberFormatString(const String* pattern)
{
    if (!pattern)
        return nullptr;
    // Matching is on the whole token and is case-sensitive. "{mm}" and "{MM}" both become "mm",
    // because format codes use one letter for months and minutes, while "{HHHH}" becomes the
    // elapsed-hours form "[h]".
    static constexpr std::pair<std::u16string_view, std::u16string_view> kTokens[] = {
        { u"{d}", u"d" },
        { u"{dd}", u"dd" },
        { u"{ddd}", u"ddd" },
        { u"{dddd}", u"dddd" },
        { u"{m}", u"m" },
        { u"{mm}", u"mm" },
        { u"{mmm}", u"mmm" },
        { u"{mmmm}", u"mmmm" },
        { u"{tt}", u"AM/PM" },
        { u"{yy}", u"yy" },
        { u"{yyyy}", u"yyyy" },
        { u"{h}", u"h" },
        { u"{hh}", u"hh" },
        { u"{HH}", u"hh" },
        { u"{HHHH}", u"[h]" },
        { u"{MM}", u"mm" },
        { u"{ss}", u"ss" },
    };
    std::u16string_view in = pattern->View();
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == u'{') {
            size_t close = in.find(u'}', i);
            if (close != std::u16string_view::npos) {
                std::u16string_view token = in.substr(i, close - i + 1);
                bool replaced = false;
                for (const auto& [brace, code] : kTokens) {
                    if (token == brace) {
                        out.append(code);
                        replaced = true;
                        break;
                    }
                }
                if (replaced) {
                    // Moves to the closing brace; the loop's own increment then steps past it.
                    i = close;
                    continue;
                }
            }
        }
        // An unknown or unclosed token is not dropped: its brace is copied and scanning resumes at
        // the next character. In "{x{d}" the inner token is still converted, giving "{xd".
        out.push_back(in[i]);
    }
    return MutableString::Create(out);
}

// Counts the zeros right after the first "0.", so "#,##0.00" gives 2. Without such a point the
// answer is 0 if the code contains a zero or is exactly "#", and 2 otherwise, which covers null
// and empty input.
int32_t SpreadsheetBaseHelper::GetFormatDecimalPlaces(const String* code)
{
    std::u16string_view text = FormatsViewOf(code);
    size_t point = text.find(u"0.");
    if (point != std::u16string_view::npos) {
        int32_t count = 0;
        for (size_t i = point + 2; i < text.size() && text[i] == u'0'; ++i)
            ++count;
        return count;
    }
    if (text.find(u'0') != std::u16string_view::npos)
        return 0;
    return text == u"#" ? 0 : 2;
}

// Tells whether a minus sign appears outside square brackets. The dash in a tag such as "[$-409]"
// separates symbol from locale and must not count, hence the depth counter. Quoted text is not
// treated specially, and null or empty input answers true.
bool SpreadsheetBaseHelper::GetFormatNegativeSymbol(const String* code)
{
    std::u16string_view text = FormatsViewOf(code);
    if (text.empty())
        return true;
    int32_t depth = 0;
    for (char16_t c : text) {
        if (c == u'[')
            ++depth;
        else if (c == u']' && depth > 0)
            --depth;
        else if (c == u'-' && depth == 0)
            return true;
    }
    return false;
}

// Tells whether a section is wrapped in round brackets, plain or escaped, once colour marks are
// gone: "[Red](0.00)" and "\(0.00\)" both qualify. It works on its own copy, so the caller's
// string is unchanged.
bool SpreadsheetBaseHelper::GetFormatBracketNegatives(const String* code)
{
    std::u16string text(FormatsViewOf(code));
    for (size_t at = FindIgnoringCase(text, u"[red]"); at != std::u16string::npos;
         at = FindIgnoringCase(text, u"[red]"))
        text.erase(at, 5);
    // Ensures that front() and back() have characters to read, and that an opening and a closing
    // bracket are two different ones.
    if (text.size() < 2)
        return false;
    if (text.front() == u'(' && text.back() == u')')
        return true;
    return text.size() >= 4 && text.compare(0, 2, u"\\(") == 0 && text.compare(text.size() - 2, 2, u"\\)") == 0;
}

// Reduces a section to its visible characters. "_x" and "*x" are layout pairs and go completely,
// while a backslash goes but the character after it stays. So "_(* #,##0_)" becomes "#,##0" and
// "\(0\)" becomes "(0)". Null or empty input gives null.
RefPtr<MutableString> SpreadsheetBaseHelper::UnmodifyFormatPart(const String* section)
{
    std::u16string_view text = FormatsViewOf(section);
    if (text.empty())
        return nullptr;
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'\\') {
            // A backslash at the very end has nothing to escape and is dropped without reading
            // past the text.
            if (i + 1 < text.size())
                out.push_back(text[++i]);
            continue;
        }
        out.push_back(c);
    }
    return MutableString::Create(out);
}

// ---- Currency tokens

String* SpreadsheetBaseHelper::GetCurrencyCodeFormatString(int32_t currency)
{
    // Returns the token for a currency, or null for a code with none, such as 0. Currency 1 is
    // resolved to the default first. The strings are constants or live in the process-wide map, so
    // callers use the pointer without taking it over.
    const int32_t defaultCode = MobileHelper::GetDefaultCurrencyCode();
    if (currency == 1)
        currency = defaultCode;
    // These three currencies have two spellings: a plain quoted symbol when they are the default,
    // and a bracketed tag otherwise. The choice depends on the current default, so it is made on
    // each call and kept out of the map below, which is built once.
    if (currency == 26 || currency == 47 || currency == 68) {
        if (currency == defaultCode) {
            if (currency == 26)
                return KSTR("\"$\"");
            if (currency == 47)
                return KSTR("\"£\"");
            return KSTR("\"€\"");
        }
        if (currency == 26)
            return KSTR("[$$-409]");
        if (currency == 47)
            return KSTR("[$£-809]");
        return KSTR("[$€-2]");
    }
    // Built once and kept for the process (never destroyed, so the
    // constant texts it holds stay reachable).
    static const std::unordered_map<int32_t, String*>& tokens = *[] {
        // Runs during the initialisation of a function-local static, which C++ performs once even
        // when several threads arrive together. The map is only read after that, so lookups need
        // no lock.
        auto* built = new std::unordered_map<int32_t, String*>();
        std::unordered_map<int32_t, String*>& map = *built;
        // emplace keeps the first entry for a code, so rows added here win over anything added
        // later with the same key.
        for (const TokenEntry& entry : kCurrencyTokens)
            map.emplace(entry.code, String::CreateConstant(entry.token));
        // Codes in this range use the bare symbol that MobileHelper reports, wrapped as "[$" +
        // symbol + "]" with no locale part. Codes it has no symbol for are skipped and later look
        // up as null.
        for (int32_t code = 230; code <= 453; ++code) {
            if (String* iso = MobileHelper::GetCurrencySymbol(code)) {
                std::u16string token = u"[$";
                token.append(iso->View());
                token.push_back(u']');
                map.emplace(code, String::CreateConstant(token));
            }
        }
        map.emplace(3590, String::CreateConstant(u"[$MZN]"));
        map.emplace(3960, String::CreateConstant(u"[$SPL]"));
        return built;
    }();
    auto found = tokens.find(currency);
    return found == tokens.end() ? nullptr : found->second;
}

// Works out which currency a code or section shows, or -1 if none is found. Full tokens are tried
// first because they contain bare symbols themselves: "[$$-C09]" must give 21, not the 26 that a
// lone "$" means.
int32_t SpreadsheetBaseHelper::GetFormatCurrencyCode(const String* text)
{
    std::u16string_view view = FormatsViewOf(text);
    if (view.empty())
        return -1;
    for (const RecogniserEntry& entry : kCurrencyRecognisers) {
        if (ContainsIgnoringCase(view, entry.token))
            return entry.code;
    }
    // Fallback on bare symbols. The pound and yen signs are tested before the dollar because a
    // bracket tag itself starts with "[$", so a dollar sign is present in a tag for another
    // currency too.
    if (view.find(u'£') != std::u16string_view::npos)
        return 47;
    if (view.find(u'\u00A5') != std::u16string_view::npos)
        return 51;
    if (view.find(u'\uFFE5') != std::u16string_view::npos)
        return 50;
    if (view.find(u'$') != std::u16string_view::npos)
        return 26;
    // Position decides between the two euro codes, 68 for a leading sign and 69 for a trailing
    // one. In "€ 0.00" the sign is at 0, not beyond 6 / 2 = 3, so 68; in "0.00 €" it is at 5, so
    // 69.
    size_t euro = view.find(u'€');
    if (euro != std::u16string_view::npos)
        return euro <= view.size() / 2 ? 68 : 69;
    return -1;
}

Ref<MutableString> SpreadsheetBaseHelper::GetCurrencyFormatString(
    int32_t decimals, bool thousands, int32_t negativeStyle, int32_t currency)
{
    // Joins number and currency token, then derives the negative section from the joined text so
    // that the symbol appears in both. The callers here replace currency 1 with the real code
    // first, because the placement lookup below receives the value as it is.
    std::u16string number = NumberPart(decimals, thousands);
    bool before = true;
    bool space = true;
    MobileHelper::GetCurrencySymbol(currency, &before, &space);
    std::u16string positive = number;
    // A currency without a token yields a plain number code. Otherwise the two flags place the
    // token: before the number with no space gives "[$$-409]0.00", after it with a space gives
    // "0.00 [$€-2]".
    if (String* token = GetCurrencyCodeFormatString(currency)) {
        if (before)
            positive = std::u16string(token->View()) + (space ? u" " : u"") + number;
        else
            positive = number + (space ? u" " : u"") + std::u16string(token->View());
    }
    return MutableString::Create(ApplyNegativeStyle(positive, negativeStyle));
}

// Builds the four accounting sections: positive, negative, zero and text. With 2 decimals and
// currency 0 the result is exactly the text of built-in id 43. Thousands separators are part of
// the layout and cannot be turned off.
Ref<MutableString> SpreadsheetBaseHelper::GetAccountingFormatString(int32_t decimals, int32_t currency)
{
    bool before = true;
    bool space = true;
    MobileHelper::GetCurrencySymbol(currency, &before, &space);
    // Currency 0 means no symbol, so no token is looked up and both lead and trail stay empty.
    String* token = currency != 0 ? GetCurrencyCodeFormatString(currency) : nullptr;
    std::u16string lead;
    std::u16string trail;
    if (token && before) {
        lead = std::u16string(token->View()) + (space ? u" " : u"");
    } else if (token) {
        trail = (space ? u" " : u"") + std::u16string(token->View());
    }
    // "* " fills the cell with spaces at that point, which pushes a leading symbol to the left
    // edge and the digits to the right. The lead therefore has to come before it.
    std::u16string positive = u"_(" + lead + u"* #,##0";
    std::u16string negative = u"_(" + lead + u"* (#,##0";
    std::u16string zero = u"_(" + lead + u"* \"-\"";
    if (decimals > 0) {
        size_t count = static_cast<size_t>(std::min(decimals, 30));
        positive += u"." + std::u16string(count, u'0');
        negative += u"." + std::u16string(count, u'0');
        // Question marks reserve the width of the decimal digits without showing any, so the dash
        // for zero lines up with the numbers above and below it.
        zero += std::u16string(count, u'?');
    }
    positive += u"_)" + trail;
    // The negative section ends in a real bracket where the others have the "_)" spacer of the
    // same width.
    negative += u")" + trail;
    zero += u"_)" + trail;
    return MutableString::Create(positive + u";" + negative + u";" + zero + u";_(@_)");
}

// ---- Sections

void SpreadsheetBaseHelper::SplitCustomFormatStrIntoArray(const String* code, std::vector<Ref<String>>& parts)
{
    // Cuts a code at its semicolons and appends the pieces to the vector, which is not cleared
    // first. At least one piece is added: null or empty input gives one empty string, and "0;"
    // gives "0" and an empty one.
    std::u16string_view text = FormatsViewOf(code);
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'"') {
            // Semicolons between quotes are text, not separators, and a backslash inside quotes is
            // an ordinary character. That is why the other two branches require the unquoted
            // state.
            quoted = !quoted;
        } else if (!quoted && c == u'\\') {
            // Skips the escaped character, so "\;" does not split and an escaped quote does not
            // open a quoted run.
            ++i;
        } else if (!quoted && c == u';') {
            parts.push_back(String::Create(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(String::Create(text.substr(std::min(start, text.size()))));
}

// Reads a colour bracket, brackets included, and ignores case. Colours are stored as 0xRRGGBBAA
// with full opacity in the low byte. The output is written on success only, so a caller's default
// survives a failed match, and a null output turns this into a plain test.
bool SpreadsheetBaseHelper::ProcessNumFmtColorPart(std::u16string_view bracket, uint32_t* color)
{
    static constexpr std::pair<std::u16string_view, uint32_t> kNames[] = {
        { u"[red]", 0xFF0000FF },
        { u"[blue]", 0x0000FFFF },
        { u"[green]", 0x00FF00FF },
        { u"[magenta]", 0xFF00FFFF },
        { u"[cyan]", 0x00FFFFFF },
        { u"[yellow]", 0xFFFF00FF },
        { u"[black]", 0x000000FF },
        { u"[white]", 0xFFFFFFFF },
    };
    for (const auto& [name, value] : kNames) {
        if (EqualsIgnoringCase(bracket, name)) {
            if (color)
                *color = value;
            return true;
        }
    }
    // "[ColorN]" picks from the 56-colour palette.
    if (bracket.size() >= 8 && bracket.size() <= 10 && FindIgnoringCase(bracket, u"[color") == 0
        && bracket.back() == u']') {
        // Digits start at offset 6, after "[color". The length limit above allows at most three of
        // them, so the index stays below 1000 and cannot overflow.
        int32_t index = 0;
        for (size_t i = 6; i + 1 < bracket.size(); ++i) {
            if (bracket[i] < u'0' || bracket[i] > u'9')
                return false;
            index = index * 10 + (bracket[i] - u'0');
        }
        if (index < 1 || index > 56)
            return false;
        // Palette entries are 0xRRGGBB and numbered from 1 in the code, so the value is shifted to
        // make room for opacity. "[Color3]" takes entry 2, 0xFF0000, and gives 0xFF0000FF, the
        // same value as "[red]".
        if (color)
            *color = (kIndexedColours[index - 1] << 8) | 0xFF;
        return true;
    }
    return false;
}

// Reads a condition bracket: "[>=100]" gives kGreaterOrEqual and 100. Returns false, with the
// outputs untouched, when no operator follows the opening bracket.
bool SpreadsheetBaseHelper::ProcessNumFmtOperatorPart(std::u16string_view bracket, double* value, int32_t* op)
{
    if (bracket.size() < 3 || bracket.front() != u'[' || bracket.back() != u']')
        return false;
    std::u16string_view body = bracket.substr(1, bracket.size() - 2);
    static constexpr std::pair<std::u16string_view, int32_t> kOperators[] = {
        { u">=", NumFmtObj::kGreaterOrEqual },
        { u"<=", NumFmtObj::kLessOrEqual },
        { u"<>", NumFmtObj::kNotEqual },
        { u"==", NumFmtObj::kEqual },
        { u"!=", NumFmtObj::kNotEqual },
        { u">", NumFmtObj::kGreater },
        { u"<", NumFmtObj::kLess },
        { u"=", NumFmtObj::kEqual },
    };
    for (const auto& [text, code] : kOperators) {
        // The first prefix that fits wins, so two-character operators must stand before the
        // one-character ones. Otherwise ">=5" would be taken as ">" followed by "=5".
        if (body.substr(0, text.size()) != text)
            continue;
        std::u16string_view number = body.substr(text.size());
        // The number, as far as it reads; ASCII only, length bounded by the
        // bracket.
        std::string ascii;
        ascii.reserve(std::min<size_t>(number.size(), 64));
        for (char16_t c : number) {
            if (c > 0x7F || ascii.size() >= 64)
                break;
            ascii.push_back(static_cast<char>(c));
        }
        // strtod stops at the first character it cannot use and gives 0 if there is no number at
        // all, so an operator with unreadable text after it still counts as a condition against 0.
        double parsed = std::strtod(ascii.c_str(), nullptr);
        if (value)
            *value = parsed;
        if (op)
            *op = code;
        return true;
    }
    return false;
}

// Parses one section into its display text, colour, operator and comparison value. The default
// operator applies unless a condition bracket or a text mark replaces it. "[Red][<0]0.00" gives
// red, kLess, 0 and the text "0.00".
NumFmtObj SpreadsheetBaseHelper::ProcessNumFmtPart(const String* section, int32_t defaultOperator)
{
    std::u16string_view text = FormatsViewOf(section);
    uint32_t color = NumFmtObj::kNoColor;
    int32_t op = defaultOperator;
    double value = 0;
    // Leading colour and condition brackets, in either order.
    bool colourTaken = false;
    // One colour and one condition are consumed at most. A repeated one, or another bracket such
    // as "[h]" or "[$-409]", ends the loop and stays in the text for the scan below.
    bool conditionTaken = false;
    while (!text.empty() && text.front() == u'[') {
        size_t close = text.find(u']');
        // An unclosed leading bracket gives a null format string, along with what was read so far.
        // Users of the result must check for it, as the shape matchers below do.
        if (close == std::u16string_view::npos)
            return NumFmtObj(nullptr, color, op, value);
        std::u16string_view head = text.substr(0, close + 1);
        if (!colourTaken && ProcessNumFmtColorPart(head, &color)) {
            colourTaken = true;
        } else if (!conditionTaken && ProcessNumFmtOperatorPart(head, &value, &op)) {
            conditionTaken = true;
        } else {
            break;
        }
        text.remove_prefix(close + 1);
    }
    // Scan: text sections, date-time marks and currency tags.
    bool dateTime = false;
    // Start and end offsets of currency and locale tags, with the end one past the closing
    // bracket. They refer to the text after the leading brackets were removed.
    std::vector<std::pair<size_t, size_t>> tags;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'"') {
            // Letters inside quotes are literal and must not be taken for date marks. A quote that
            // never closes swallows the rest and ends the scan.
            size_t close = text.find(u'"', i + 1);
            i = close == std::u16string_view::npos ? text.size() : close;
            continue;
        }
        // Each of these marks takes the next character as an argument, so that character is
        // skipped: the "d" in "\d" is a letter to show, not a day.
        if (c == u'*' || c == u'\\' || c == u'_') {
            ++i;
            continue;
        }
        if (c == u'@') {
            // A text placeholder anywhere outside quotes, escapes and brackets makes this a text
            // section, overriding even a condition read earlier.
            op = NumFmtObj::kText;
            continue;
        }
        if (c == u'[') {
            size_t close = text.find(u']', i);
            if (close == std::u16string_view::npos)
                break;
            if (i + 1 < text.size() && text[i + 1] == u'$') {
                tags.emplace_back(i, close + 1);
            } else {
                // "[h]", "[m]" and "[s]" are elapsed-time counters and mark the section as
                // date-time. The length check keeps an empty "[]" from having its closing bracket
                // read as a letter.
                char16_t letter = close > i + 1 ? FormatsLower(text[i + 1]) : 0;
                if (letter == u'h' || letter == u'm' || letter == u's')
                    dateTime = true;
            }
            i = close;
            continue;
        }
        if (FormatsLower(c) == u'g' && FindIgnoringCase(text, u"general", i) == i) {
            // Together with the loop's increment this passes over the seven letters of "General".
            i += 6;
            continue;
        }
        char16_t lower = FormatsLower(c);
        if (lower == u'd' || lower == u'm' || lower == u's' || lower == u'y')
            dateTime = true;
    }
    std::u16string format(text);
    if (dateTime) {
        // "[$-F800]" asks for the system long date, so the rest of the section is discarded and
        // the long date pattern takes its place. Just the braces are removed, as in "{dd} {mmmm}"
        // becoming "dd mmmm".
        if (ContainsIgnoringCase(format, u"[$-F800]")) {
            RefPtr<String> longDate = MobileHelper::GetDateFormatString(1001);
            std::u16string plain;
            for (char16_t c : FormatsViewOf(longDate.get())) {
                if (c != u'{' && c != u'}')
                    plain.push_back(c);
            }
            return NumFmtObj(String::Create(plain), color, op, value);
        }
        // A leading tag that names a locale without a symbol adds nothing to the date text, so
        // "[$-409]mmm-yy" is kept as "mmm-yy".
        if (format.size() >= 4 && format.compare(0, 3, u"[$-") == 0) {
            size_t close = format.find(u']');
            if (close != std::u16string::npos)
                format.erase(0, close + 1);
        }
        return NumFmtObj(String::Create(format), color, op, value);
    }
    // A currency tag shows its own symbol, quoted; a tag naming only a
    // locale shows nothing.
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
        // Tags are handled from the last to the first, because a replacement may change the length
        // and would otherwise shift the offsets of the tags still to come.
        std::u16string_view tag = text.substr(it->first, it->second - it->first);
        // Drops "[$" in front and "]" behind. The shortest tag, "[$]", has three characters and
        // leaves an empty body, so the subtraction cannot wrap.
        std::u16string_view body = tag.substr(2, tag.size() - 3);
        size_t dash = body.find(u'-');
        // Without a dash the whole body is the symbol. "[$€-407]" becomes a quoted euro sign,
        // while "[$-409]" has no symbol and is removed.
        std::u16string_view symbol = body.substr(0, dash);
        std::u16string replacement;
        if (!symbol.empty()) {
            replacement.push_back(u'"');
            for (char16_t c : symbol) {
                // A quote inside the symbol is left out, since it would end the quoted text early.
                if (c != u'"')
                    replacement.push_back(c);
            }
            replacement.push_back(u'"');
        }
        format.replace(it->first, it->second - it->first, replacement);
    }
    return NumFmtObj(String::Create(format), color, op, value);
}

// ---- Settings from a code

namespace {

// A piece of date code to look for and the MobileHelper date format it stands for.
struct DateSearch {
    std::u16string_view text;
    int32_t dateFormat;
};

// Searched from the top as substrings, so the order matters: "dd/mm/yyyy" contains "dd/mm/yy",
// which in turn contains "d/m/yy", and the long form has to be tried first to give 4 and not 5 or
// 6. New rows go above any row whose text they contain.
constexpr DateSearch kDateSearches[] = {
    { u"dd/mm/yyyy", 4 },
    { u"dd.mm.yyyy", 4 },
    { u"dd-mm-yyyy", 4 },
    { u"dd/mm/yy", 5 },
    { u"dd.mm.yy", 5 },
    { u"dd-mm-yy", 5 },
    { u"dd/mmm/yy", 5 },
    { u"dd.mmm.yy", 5 },
    { u"dd-mmm-yy", 5 },
    { u"d/m/yy", 6 },
    { u"d.m.yy", 6 },
    { u"d-m-yy", 6 },
    { u"mm/dd/yyyy", 1 },
    { u"mm.dd.yyyy", 1 },
    { u"mm-dd-yyyy", 1 },
    { u"mm/dd/yy", 2 },
    { u"mm.dd.yy", 2 },
    { u"mm-dd-yy", 2 },
    { u"m/d/yy", 3 },
    { u"m.d.yy", 3 },
    { u"m-d-yy", 3 },
    { u"m/d/yyyy", 29 },
    { u"m.d.yyyy", 29 },
    { u"m-d-yyyy", 29 },
    { u"yyyy-dd-mm", 10 },
    { u"yyyy/mm/dd", 25 },
    { u"yyyy-mm-dd", 9 },
    { u"m/d", 22 },
    { u"m.d", 22 },
    { u"m-d", 22 },
    { u"dd mmm yyyy", 11 },
    { u"d mmm yyyy", 12 },
    { u"dd-mmm", 19 },
    { u"d mmm yy", 13 },
    { u"dd mmm", 14 },
    { u"d mmmm", 15 },
    { u"d mmm", 28 },
    { u"d-mmm-yyyy", 27 },
    { u"d-mmm", 26 },
    { u"mmm yyyy", 16 },
    { u"mmm yy", 17 },
    { u"mmm-yy", 18 },
    { u"ddd", 20 },
    { u"dd", 21 },
};

// Step 5: number, currency and percent shapes.
int32_t MatchNumberShape(
    const NumberFormatter& formatter, int32_t* decimals, bool* thousands, int32_t* negativeStyle, int32_t* currency)
{
    // Recognises codes of the kind the builders above produce, in one section or two, and returns
    // type 1, 2 or 6. The settings are written after the last check has passed, so a -1 leaves the
    // caller's values as they were for the next matcher.
    const uint32_t sections = formatter.GetFmtDetsCount();
    if (sections < 1 || sections > 2)
        return -1;
    const NumFmtObj* first = formatter.GetFmtDetsObj(0);
    if (first->GetColor() != NumFmtObj::kNoColor || !first->GetFormatString())
        return -1;
    std::u16string_view f = first->GetFormatString()->View();
    if (f.empty())
        return -1;
    int32_t code = -1;
    size_t start = 0;
    // Something in front of the digits is accepted if it names a currency, and the number then
    // starts at the first "0" or "#". If it names none, start stays at 0 for the checks further
    // down.
    if (f[0] != u'0' && f[0] != u'#') {
        code = SpreadsheetBaseHelper::GetFormatCurrencyCode(first->GetFormatString());
        if (code != -1) {
            size_t at = f.find_first_of(u"0#");
            if (at == std::u16string_view::npos)
                return -1;
            start = at;
        }
    }
    size_t e = f.size() - 1;
    bool carries = false;
    // The "_)" spacer belongs to the bracketed negative styles and is not part of the number, so
    // the end index moves back over it. It is remembered because the negative section does not
    // repeat it.
    if (sections == 2 && f.size() >= 4 && f.substr(f.size() - 2) == u"_)") {
        e -= 2;
        carries = true;
    }
    // No leading currency was found and the number does not end in a zero, so look for a trailing
    // one. In "0.00 €" the end index moves from 5 back to 3, the last zero. A percent sign names
    // no currency and is left for the test below.
    if (code == -1 && f[e] != u'0') {
        code = SpreadsheetBaseHelper::GetFormatCurrencyCode(first->GetFormatString());
        if (code != -1) {
            size_t last = f.substr(0, e + 1).rfind(u'0');
            e = last == std::u16string_view::npos ? 0 : last;
        }
    }
    bool separator = false;
    // "#,##0" is five characters, so a separator needs at least that many left. The first
    // comparison protects the unsigned subtraction. Moving start by 4 puts it on the zero before
    // any decimal point.
    if (e + 1 >= start && e + 1 - start >= 5
        && SpreadsheetBaseHelper::ThousandSeparatorAtPosition(first->GetFormatString(), static_cast<uint32_t>(start))) {
        separator = true;
        start += 4;
    }
    int32_t type = 1;
    // For "0.00%" the end index steps from the percent sign at 4 to the zero at 3, after which the
    // decimals are counted as for a plain number.
    if (sections == 1 && !separator && e > 0 && f[e] == u'%') {
        type = 6;
        --e;
    }
    if (start >= f.size() || f[start] != u'0' || e < start)
        return -1;
    int32_t places = 0;
    if (start != e) {
        if (f[start + 1] != u'.')
            return -1;
        for (size_t i = start + 2; i < e; ++i) {
            if (f[i] != u'0')
                return -1;
        }
        // Start is the integer zero and e the last digit, with the point between them. In
        // "#,##0.00" they are 4 and 7, giving 2 places.
        places = static_cast<int32_t>(e - start - 1);
    }
    int32_t style = 1;
    if (sections == 2) {
        const NumFmtObj* second = formatter.GetFmtDetsObj(1);
        if (!second->GetFormatString())
            return -1;
        std::u16string_view g = second->GetFormatString()->View();
        uint32_t c = second->GetColor();
        // The negative section is compared with the positive one without its spacer, since
        // ApplyNegativeStyle adds "_)" to the positive side alone.
        std::u16string_view core = carries ? f.substr(0, f.size() - 2) : f;
        // Style 2 is an identical copy in red, 0xFF0000FF being the value ProcessNumFmtColorPart
        // gives for "[red]".
        if (c == 0xFF0000FF && !carries && g == f) {
            style = 2;
        } else if (c == NumFmtObj::kNoColor || c == 0xFF0000FF) {
            const bool red = c == 0xFF0000FF;
            // Brackets are accepted in escaped form, four characters longer than the number, and
            // below in plain form, two longer. Comparing lengths first keeps the substr offsets
            // within the text. "0.00_);[Red]\(0.00\)" gives style 4.
            if (g.size() == core.size() + 4 && g.substr(0, 2) == u"\\(" && g.substr(2, core.size()) == core
                && g.substr(g.size() - 2) == u"\\)") {
                style = red ? 4 : 3;
            } else if (g.size() == core.size() + 2 && g.front() == u'(' && g.substr(1, core.size()) == core
                && g.back() == u')') {
                style = red ? 4 : 3;
            } else {
                return -1;
            }
        } else {
            return -1;
        }
    }
    // A currency found at either end takes precedence over the number type decided earlier.
    if (code != -1) {
        type = 2;
        if (currency)
            *currency = code;
    }
    if (negativeStyle)
        *negativeStyle = style;
    if (decimals)
        *decimals = places;
    if (thousands)
        *thousands = separator;
    return type;
}

// Step 6: date and time shapes.
int32_t MatchDateTimeShape(const NumberFormatter& formatter, ObjectRef* pattern)
{
    // Recognises date, time and combined codes and returns type 4 or 5 with a brace pattern. The
    // pattern can be null when the code is clearly a date or time but fits no known layout.
    const uint32_t sections = formatter.GetFmtDetsCount();
    const NumFmtObj* first = formatter.GetFmtDetsObj(0);
    if (!first || !first->GetFormatString() || first->GetColor() != NumFmtObj::kNoColor)
        return -1;
    // A second section is tolerated if it is just "@", which shows text entries as they are and
    // does not affect the date.
    if (sections == 2) {
        const NumFmtObj* second = formatter.GetFmtDetsObj(1);
        if (!second->GetFormatString() || !second->GetFormatString()->Equals(u"@"))
            return -1;
    } else if (sections != 1) {
        return -1;
    }
    const String* fs = first->GetFormatString();
    std::u16string_view f = fs->View();
    auto give = [&](int32_t type, RefPtr<String> value) {
        if (pattern)
            pattern->SetRef(std::move(value));
        return type;
    };
    // These two are compared as whole codes because the substring table cannot tell them apart:
    // "m/d/yy" is found inside "m/d/yyyy" and its row comes first.
    if (f == u"m/d/yy")
        return give(4, MobileHelper::GetDateFormatString(3));
    if (f == u"m/d/yyyy")
        return give(4, MobileHelper::GetDateFormatString(29));
    auto has = [&](std::u16string_view word) { return ContainsIgnoringCase(f, word); };
    const bool ampm = has(u"tt") || has(u"AM/PM");
    const bool datePart = has(u"yy") || has(u"mmm") || has(u"ddd") || has(u"dd") || has(u"m/d") || has(u"d/m");
    RefPtr<String> datePattern;
    if (datePart) {
        // The default formats are tried before the table, so a code that matches them exactly is
        // reported as the default (1000 or 1001) and not as a fixed layout that happens to look
        // the same.
        if (ConvertedDateFormat(1000)->View() == f) {
            datePattern = MobileHelper::GetDateFormatString(1000);
        } else if (ConvertedDateFormat(1001)->View() == f) {
            datePattern = MobileHelper::GetDateFormatString(1001);
        } else if (has(u"[$-F800]")) {
            // The system date tag settles on the long format when a full month or weekday name is
            // present, and on the short one otherwise.
            datePattern = MobileHelper::GetDateFormatString(has(u"mmmm") || has(u"dddd") ? 1001 : 1000);
        } else {
            for (const DateSearch& search : kDateSearches) {
                if (has(search.text)) {
                    datePattern = MobileHelper::GetDateFormatString(search.dateFormat);
                    break;
                }
            }
        }
    }
    const bool timePart = has(u"h:m") || has(u"[h]:m") || has(u"m:s");
    // With no time part the answer depends on the date part alone: type 4 if there is one, else -1
    // so that the caller can try other shapes.
    if (!timePart)
        return datePart ? give(4, datePattern) : -1;
    RefPtr<String> timePattern;
    auto convertedTime = [](int32_t code) {
        RefPtr<String> p = MobileHelper::GetTimeFormatString(code);
        return ConvertedPattern(p.get());
    };
    Ref<String> shortTime = convertedTime(1000);
    Ref<String> longTime = convertedTime(1001);
    // The default time may sit beside a date, so it is searched for within the code. The empty
    // check matters because an empty text would be found in anything.
    if (!shortTime->IsEmpty() && f.find(shortTime->View()) != std::u16string_view::npos) {
        timePattern = MobileHelper::GetTimeFormatString(1000);
    } else if (!longTime->IsEmpty() && f.find(longTime->View()) != std::u16string_view::npos) {
        timePattern = MobileHelper::GetTimeFormatString(1001);
    } else if (!has(u"[$-F400]")) {
        // "hh:m" contains "h:m", so hm is true whenever hhm is, and the chain below must test hhm
        // first at each level. "[h]:m" does not contain "h:m", which keeps elapsed time apart.
        // "h:mm AM/PM" gives 5, "hh:mm:ss" gives 4 and "[h]:mm:ss" gives 10.
        const bool hhm = has(u"hh:m");
        const bool hm = has(u"h:m");
        const bool ms = has(u"m:s");
        const bool elapsed = has(u"[h]:m");
        int32_t code = -1;
        if (hhm && ms && ampm)
            code = 2;
        else if (ampm && ms && hm)
            code = 6;
        else if (ampm && hhm)
            code = 1;
        else if (ampm && hm)
            code = 5;
        else if (ms && hhm)
            code = 4;
        else if (ms && hm)
            code = 8;
        else if (hhm)
            code = 3;
        else if (hm)
            code = 7;
        else if (elapsed && ms)
            code = 10;
        else if (elapsed)
            code = 9;
        if (code != -1)
            timePattern = MobileHelper::GetTimeFormatString(code);
    }
    if (datePart) {
        // Date and time are joined with one space into a new pattern, whatever separated them in
        // the code. A side that was not recognised is left out, but the space remains. The
        // combination counts as a date, type 4.
        Ref<MutableString> both = MutableString::Create();
        if (datePattern)
            both->Append(*datePattern);
        both->AppendChar(u' ');
        if (timePattern)
            both->Append(*timePattern);
        return give(4, both);
    }
    return give(5, timePattern);
}

} // namespace

// Works out type and settings from an id and its code. A known id decides the type; for an unknown
// one the code itself is examined and 11, a custom format, is the answer when no shape fits. For
// id 0 it returns at once and writes none of the outputs.
int32_t SpreadsheetBaseHelper::SetupFormatSettingsFromFormatString(const String* code, int32_t formatId,
    ObjectRef* formatter, int32_t* decimals, bool* thousands, int32_t* negativeStyle, int32_t* currency,
    int32_t* fractionType, ObjectRef* pattern)
{
    if (formatId == 0)
        return 0;
    int32_t type = SetupFormatSettingsFromFormatType(
        formatId, decimals, thousands, negativeStyle, currency, pattern, fractionType);
    if (type == -1) {
        type = 11;
    } else if (type == 2 || type == 3) {
        // For currency and accounting ids the code may name a particular currency, which replaces
        // the one implied by the id. If none is found, the id's value stays.
        int32_t found = GetFormatCurrencyCode(code);
        if (found != -1 && currency)
            *currency = found;
    }
    // The code is parsed even when the id has already settled the type, because the caller may
    // want the formatter object as well.
    Ref<NumberFormatter> parsed = NumberFormatter::Create(code);
    if (formatter)
        formatter->SetRef(parsed);
    if (type != 11)
        return type;
    // The matchers run from here on for custom codes only. Both leave the numeric settings at
    // their defaults when they fail, so a final answer of 11 goes with -1 decimals and style 1.
    int32_t shape = MatchNumberShape(*parsed, decimals, thousands, negativeStyle, currency);
    if (shape != -1)
        return shape;
    shape = MatchDateTimeShape(*parsed, pattern);
    if (shape != -1)
        return shape;
    if (parsed->GetFmtDetsCount() == 1) {
        const NumFmtObj* only = parsed->GetFmtDetsObj(0);
        if (only->GetColor() == NumFmtObj::kNoColor && only->GetFormatString()) {
            std::u16string_view f = only->GetFormatString()->View();
            // Scientific shape: "0", optional decimals and "E+00". Five characters is "0E+00" with
            // no decimals, and "0.00E+00" has 8 - 6 = 2. Length 6 is excluded because it leaves
            // room for one character between the two parts, which cannot be a point with digits.
            if (f.size() > 4 && f.size() != 6 && f.front() == u'0' && f.substr(f.size() - 4) == u"E+00") {
                int32_t places = -1;
                if (f.size() == 5) {
                    places = 0;
                } else if (f[1] == u'.') {
                    places = static_cast<int32_t>(f.size() - 6);
                    for (size_t i = 2; i < f.size() - 4; ++i) {
                        if (f[i] != u'0')
                            places = -1;
                    }
                }
                // A negative count means that the middle was not a point followed by zeros, so the
                // code goes on to the text test and finally to 11.
                if (places >= 0) {
                    if (decimals)
                        *decimals = places;
                    if (thousands)
                        *thousands = false;
                    return 8;
                }
            }
            if (f == u"@")
                return 9;
        }
    }
    return 11;
}

} // namespace kelmo
