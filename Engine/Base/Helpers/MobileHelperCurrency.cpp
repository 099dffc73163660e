/*
 * Turns numeric currency codes into a display symbol, its placement around the amount and an
 * optional name, and maps a few single-character symbols back to codes. Codes come from two
 * sources that must not overlap: a sorted table searched by code, and a contiguous block of
 * three-letter ISO 4217 codes found by arithmetic. A symbol request first replaces code 1 with the
 * helper's default code, then tries the ISO block, then the table; a name request consults the
 * table alone. Both hand out strings from one shared set that is built in full on first use and
 * indexed in parallel with those sources. The reverse lookup is a fixed switch whose results are
 * codes of table entries, so it has to be kept in step with the table by hand.
 */
#include "Engine/Base/Helpers/MobileHelperCurrency.h"

#include "Engine/Base/Helpers/MobileHelper.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace kelmo {

namespace {

// Bit flags describing where a symbol stands relative to the amount. The values are combined with
// the operator below and tested one bit at a time in GetCurrencySymbol.
enum Placement : uint8_t {
    // Zero, so it carries no bit and cannot be tested with &; "after" is recognised by kBefore
    // being absent. Writing kAfter | kSpace in the table gives the same value as kSpace alone, 2,
    // and merely states the side explicitly.
    kAfter = 0,
    kBefore = 1,
    // Independent of the side: it asks for a gap between symbol and amount whichever comes first.
    kSpace = 2,
};

// The built-in | on two enumerators yields an int, which does not convert implicitly back to
// Placement, so the table's initialisers would not compile without this overload. It is constexpr
// because the table is a compile-time constant. kBefore | kSpace gives 3, which has no enumerator
// but is a valid value since the enum's underlying type is fixed.
constexpr Placement operator|(Placement a, Placement b)
{
    return static_cast<Placement>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

// One table row. It holds views of string literals rather than String objects, which lets the
// whole table be constexpr and be checked by the static_asserts below; the String objects are made
// later by CurrencyStrings.
struct CurrencyEntry {
    // The search key. Values need not be contiguous (the table jumps from 229 to 1000), so a code
    // is not an index into the table.
    int32_t code;
    // May be several UTF-16 units long, as in "HK$" or "so'm", and is not unique: many rows share
    // "$" or "€" and differ in placement or name.
    std::u16string_view symbol;
    // Only the side and the gap; the symbol text itself contains no padding for the gap.
    Placement placement;
    // Empty for an entry without a name.
    std::u16string_view name;
};

// Every code with an entry except the ISO 4217 block below, in code order.
// Right-to-left symbols are written as escapes, in stored (logical) order.
constexpr CurrencyEntry kCurrencyEntries[] = {
    { 0, u"", kBefore | kSpace, {} },
    { 2, u"₹", kBefore, u"Assamese" },
    { 3, u"₹", kAfter | kSpace, u"Bengali (India)" },
    { 4, u"₹", kAfter | kSpace, u"English (India)" },
    { 5, u"₹", kBefore | kSpace, u"Gujarati" },
    { 6, u"₹", kBefore | kSpace, u"Hindi" },
    { 7, u"₹", kBefore | kSpace, u"Kanada" },
    { 8, u"₹", kBefore | kSpace, u"Konkani" },
    { 9, u"₹", kBefore | kSpace, u"Malayalam" },
    { 10, u"₹", kBefore, u"Manipuri" },
    { 11, u"₹", kBefore | kSpace, u"Marathi" },
    { 12, u"₹", kBefore, u"Nepali (India)" },
    { 13, u"₹", kBefore | kSpace, u"Oriya" },
    { 14, u"₹", kBefore | kSpace, u"Punjabi" },
    { 15, u"₹", kBefore | kSpace, u"Sanskrit" },
    { 16, u"₹", kBefore, u"Sindhi (Devanagari)" },
    { 17, u"₹", kBefore | kSpace, u"Tamil" },
    { 18, u"₹", kBefore | kSpace, u"Telugu" },
    { 19, u"₺", kAfter | kSpace, u"Turkish" },
    { 20, u"$", kBefore, u"Chinese (Singapore)" },
    { 21, u"$", kBefore, u"English (Australia)" },
    { 22, u"$", kBefore, u"English (Canada)" },
    { 23, u"$", kBefore, u"English (Caribbean)" },
    { 24, u"$", kBefore, u"English (New Zealand)" },
    { 25, u"$", kBefore, u"English (Singapore)" },
    { 26, u"$", kBefore, u"English (U.S.)" },
    { 27, u"$", kAfter | kSpace, u"French (Canada)" },
    { 28, u"$", kBefore, u"Inuktitut (Latin)" },
    { 29, u"$", kBefore, u"Inuktitut (Syllabics)" },
    { 30, u"$", kBefore, u"Latin" },
    { 31, u"$", kBefore, u"Malay (Brunei Darussalam)" },
    { 32, u"$", kBefore, u"Maori" },
    { 33, u"$", kBefore | kSpace, u"Mapudungun" },
    { 34, u"$", kBefore, u"Mohawk" },
    { 35, u"$", kBefore | kSpace, u"Quechua (Ecuador)" },
    { 36, u"$", kBefore | kSpace, u"Spanish (Argentina)" },
    { 37, u"$", kBefore | kSpace, u"Spanish (Chile)" },
    { 38, u"$", kBefore | kSpace, u"Spanish (Colombia)" },
    { 39, u"$", kBefore | kSpace, u"Spanish (Ecuador)" },
    { 40, u"$", kBefore, u"Spanish (El Salvador)" },
    { 41, u"$", kBefore, u"Spanish (Mexico)" },
    { 42, u"$", kBefore | kSpace, u"Spanish (Puerto Rico)" },
    { 43, u"$", kBefore, u"Spanish (United States)" },
    { 44, u"$b", kBefore | kSpace, u"Quechua (Bolivia)" },
    { 45, u"$b", kBefore | kSpace, u"Spanish (Bolivia)" },
    { 46, u"$U", kBefore | kSpace, u"Spanish (Uruguay)" },
    { 47, u"£", kBefore, u"English (U.K.)" },
    { 48, u"£", kBefore, u"Scottish Gaelic (United Kingdom)" },
    { 49, u"£", kBefore, u"Welsh" },
    { 50, u"￥", kBefore, u"Chinese (PRC)" },
    { 51, u"¥", kBefore, u"Japanese" },
    { 52, u"￥", kBefore, u"Mongolian (Traditional Mongolian, PRC)" },
    { 53, u"￥", kBefore, u"Tibetan (PRC)" },
    { 54, u"￥", kBefore, u"Uyghur (PRC)" },
    { 55, u"￥", kBefore, u"Yi (PRC)" },
    { 56, u"₭", kAfter, u"Lao" },
    { 57, u"₩", kBefore, u"Korean" },
    { 58, u"₮", kBefore, u"Mongolian (Cyrillic)" },
    { 59, u"€", kAfter, u"Alsatian" },
    { 60, u"€", kAfter, u"Basque" },
    { 61, u"€", kAfter, u"Breton" },
    { 62, u"€", kAfter | kSpace, u"Catalan" },
    { 63, u"€", kAfter | kSpace, u"Corsican" },
    { 64, u"€", kBefore | kSpace, u"Dutch (Belgium)" },
    { 65, u"€", kBefore | kSpace, u"Dutch (Netherlands)" },
    { 66, u"€", kBefore, u"English (Irish)" },
    { 67, u"€", kAfter | kSpace, u"Estonian" },
    { 68, u"€", kBefore | kSpace, u"Euro ( 123)" },
    { 69, u"€", kAfter | kSpace, u"Euro (123 )" },
    { 70, u"€", kAfter | kSpace, u"Finnish" },
    { 71, u"€", kBefore | kSpace, u"French (Belgium)" },
    { 72, u"€", kAfter | kSpace, u"French (France)" },
    { 73, u"€", kAfter | kSpace, u"French (Luxembourg)" },
    { 74, u"€", kAfter | kSpace, u"French (Monaco)" },
    { 75, u"€", kBefore | kSpace, u"Frisian" },
    { 76, u"€", kAfter | kSpace, u"Galician" },
    { 77, u"€", kBefore | kSpace, u"German (Austria)" },
    { 78, u"€", kAfter | kSpace, u"German (Germany)" },
    { 79, u"€", kAfter | kSpace, u"German (Luxembourg)" },
    { 80, u"€", kAfter | kSpace, u"Greek" },
    { 81, u"€", kBefore, u"Irish" },
    { 82, u"€", kBefore | kSpace, u"Italian (Italy)" },
    { 83, u"€", kBefore | kSpace, u"Latvian" },
    { 84, u"€", kAfter | kSpace, u"Lower Sorbian" },
    { 85, u"€", kAfter | kSpace, u"Luxembourg" },
    { 86, u"€", kBefore, u"Maltese" },
    { 87, u"€", kAfter | kSpace, u"Occitan" },
    { 88, u"€", kAfter | kSpace, u"Portuguese (Portugal)" },
    { 89, u"€", kAfter | kSpace, u"Sami, Inari (Finland)" },
    { 90, u"€", kAfter | kSpace, u"Sami, Northern (Finland)" },
    { 91, u"€", kAfter | kSpace, u"Sami, Skolt (Finland)" },
    { 92, u"€", kAfter | kSpace, u"Serbian (Cyrillic, Montenegro)" },
    { 93, u"€", kAfter | kSpace, u"Serbian (Latin, Montenegro)" },
    { 94, u"€", kAfter | kSpace, u"Slovak" },
    { 95, u"€", kAfter | kSpace, {} },
    { 96, u"€", kAfter | kSpace, u"Spannish (Spain)" },
    { 97, u"€", kAfter | kSpace, u"Spannish (Spain-Traditional Sort)" },
    { 98, u"€", kAfter | kSpace, u"Swedish (Finland)" },
    { 99, u"€", kAfter | kSpace, u"Upper Sorbian" },
    { 100, u"฿", kAfter | kSpace, u"Thai" },
    { 101, u"₡", kBefore, u"Spanish (Costa Rica)" },
    { 102, u"৳", kBefore | kSpace, u"Bengali (Bangladesh)" },
    { 103, u"៛", kAfter, u"Khmer" },
    { 104, u"\u060B", kAfter, u"Dari (Afghanistan)" },
    { 105, u"\u060B", kAfter, u"Pashto" },
    { 106, u"₴", kAfter, u"Ukrainian" },
    { 107, u"₪", kBefore | kSpace, u"Hebrew" },
    { 108, u"₫", kAfter | kSpace, u"Vietnamese" },
    { 109, u"B/.", kBefore | kSpace, u"Spanish (Panama)" },
    { 110, u"Br", kBefore, u"Oromo" },
    { 111, u"Br", kBefore, u"Tigrigna (Ethiopia)" },
    { 112, u"BZ$", kBefore, u"English (Belize)" },
    { 113, u"C$", kBefore | kSpace, u"Spannish (Nicaragua)" },
    { 114, u"CHF", kBefore | kSpace, u"German (Liechtenstein)" },
    { 115, u"Din.", kAfter | kSpace, u"Serbian (Latin, Serbia and Montenegro (Former))" },
    { 116, u"Din.", kAfter | kSpace, u"Serbian (Latin, Serbia)" },
    { 117, u"DZD", kAfter | kSpace, u"Tamazight (Latin, Algeria)" },
    { 118, u"ETB", kBefore, u"Amharic" },
    { 119, u"$", kBefore, u"Papiamentu" },
    { 120, u"fr.", kBefore | kSpace, u"French (Switzerland)" },
    { 121, u"Fr.", kBefore | kSpace, u"German (Switzerland)" },
    { 122, u"fr.", kBefore | kSpace, u"Italian (Switzerland)" },
    { 123, u"fr.", kBefore | kSpace, u"Romansh" },
    { 124, u"Ft", kAfter | kSpace, u"Hungarian" },
    { 125, u"Gs", kBefore, u"Guarani" },
    { 126, u"Gs", kBefore | kSpace, u"Spanish (Paraguay)" },
    { 127, u"HK$", kBefore, u"Chinese (Hong Kong S.A.R.)" },
    { 128, u"J$", kBefore, u"English (Jamaica)" },
    { 129, u"K", kBefore, u"Burmese" },
    { 130, u"Kč", kAfter | kSpace, u"Czech" },
    { 131, u"KM", kAfter | kSpace, u"Bosnian (Latin)" },
    { 132, u"KM", kAfter | kSpace, u"Croatian (Bosnia and Herzegovina)" },
    { 133, u"KM", kAfter | kSpace, u"Serbian (Latin, Bosnia and Herzegovina)" },
    { 134, u"kn", kAfter | kSpace, u"Croatian (Croatia)" },
    { 135, u"kr", kBefore | kSpace, u"Norwegian (Bokml)" },
    { 136, u"kr", kBefore | kSpace, u"Norwegian (Nynorsk)" },
    { 137, u"kr", kBefore | kSpace, u"Sami, Lule (Norway)" },
    { 138, u"kr", kAfter | kSpace, u"Sami, Lule (Sweden)" },
    { 139, u"kr", kBefore | kSpace, u"Sami, Northern (Norway)" },
    { 140, u"kr", kAfter | kSpace, u"Sami, Northern (Sweden)" },
    { 141, u"kr", kBefore | kSpace, u"Sami, Southern (Norway)" },
    { 142, u"kr", kAfter | kSpace, u"Sami, Southern (Sweden)" },
    { 143, u"kr", kAfter | kSpace, u"Swedish (Sweden)" },
    { 144, u"kr.", kBefore | kSpace, u"Danish" },
    { 145, u"kr.", kBefore | kSpace, u"Faroese" },
    { 146, u"kr.", kBefore | kSpace, u"Greenlandic" },
    { 147, u"kr.", kAfter | kSpace, u"Icelandic" },
    { 148, u"L.", kBefore | kSpace, u"Spanish (Honduras)" },
    { 149, u"Lari", kAfter | kSpace, u"Georgian" },
    { 150, u"lei", kAfter | kSpace, u"Romanian" },
    { 151, u"L", kAfter | kSpace, u"Romanian (Moldova)" },
    { 152, u"Lek", kAfter, u"Albanian" },
    { 153, u"Lt", kAfter | kSpace, u"Lithuanian" },
    { 154, u"m.", kAfter, u"Turkmen" },
    { 155, u"man.", kAfter | kSpace, u"Azeri (Latin)" },
    { 156, u"MOP", kBefore, u"Chinese (Macao S.A.R.)" },
    { 157, u"N", kBefore | kSpace, u"Hausa" },
    { 158, u"N", kBefore | kSpace, u"Igbo" },
    { 159, u"N", kBefore | kSpace, u"Yoruba" },
    { 160, u"Nfk", kBefore, u"Tigrigna (Eritrea)" },
    { 161, u"NT$", kBefore, u"Chinese (Taiwan)" },
    { 162, u"Php", kBefore, u"English (Philippines)" },
    { 163, u"Php", kBefore, u"Filipino" },
    { 164, u"Q", kBefore, u"K'iche" },
    { 165, u"Q", kBefore, u"Spanish (Guatemala)" },
    { 166, u"R", kBefore | kSpace, u"Afrikaans" },
    { 167, u"R", kBefore | kSpace, u"English (South Africa)" },
    { 168, u"R", kBefore | kSpace, u"isiXhosa" },
    { 169, u"R", kBefore | kSpace, u"isiZulu" },
    { 170, u"R", kBefore | kSpace, u"Sesotho sa Leboa" },
    { 171, u"R", kBefore | kSpace, u"Setswana" },
    { 172, u"R", kBefore, u"Sutu (South Africa)" },
    { 173, u"R", kBefore, u"Tsonga" },
    { 174, u"R", kBefore, u"Vende" },
    { 175, u"R$", kBefore, u"Portuguese (Brazil)" },
    { 176, u"RD$", kBefore, u"Spanish (Dominican Republic)" },
    { 177, u"RM", kBefore, u"English (Malaysia)" },
    { 178, u"RM", kBefore, u"Malay (Malaysia)" },
    { 179, u"Rp", kBefore, u"Indonesian" },
    { 180, u"Rs", kBefore, u"Urdu" },
    { 181, u"RWF", kBefore | kSpace, u"Kinyarwanda" },
    { 182, u"S", kBefore, u"Somali" },
    { 183, u"S", kBefore, u"Swahili" },
    { 184, u"S/.", kBefore | kSpace, u"Quechua (Peru)" },
    { 185, u"S/.", kBefore | kSpace, u"Spanish (Peru)" },
    { 186, u"so'm", kAfter | kSpace, u"Uzbek (Latin)" },
    { 187, u"TT$", kBefore, u"English (Trinidad and Tobago)" },
    { 188, u"XOF", kAfter | kSpace, u"Wolof" },
    { 189, u"Z$", kBefore, u"English (Zimbabwe)" },
    { 190, u"Zł", kAfter | kSpace, u"Polish" },
    { 191, u"ден", kAfter | kSpace, u"Macedonian (FYROM)" },
    { 192, u"дин", kAfter | kSpace, u"Serbian (Cyrillic, Serbia and Montenegro (Former))" },
    { 193, u"дин", kAfter | kSpace, u"Serbian (Cyrillic, Serbia)" },
    { 194, u"КМ", kAfter | kSpace, u"Bosnian (Cyrillic)" },
    { 195, u"КМ", kAfter | kSpace, u"Serbian (cyrillic, Bosnia and Herzegovina)" },
    { 196, u"лв", kAfter | kSpace, u"Bulgarian" },
    { 197, u"леи", kAfter, u"Russian (Moldova)" },
    { 198, u"ман.", kAfter | kSpace, u"Azeri (Cyrillic)" },
    { 199, u"һ.", kAfter | kSpace, u"Bashkir" },
    { 200, u"р.", kAfter | kSpace, u"Belarusian" },
    { 201, u"р.", kAfter, u"Russian" },
    { 202, u"р.", kAfter | kSpace, u"Tatar" },
    { 203, u"с.", kAfter, u"Sakha" },
    { 204, u"сом", kAfter | kSpace, u"Kyrgyz" },
    { 205, u"cўм", kAfter | kSpace, u"Uzbek (Cyrillic)" },
    { 206, u"T", kBefore, u"Kazakh" },
    { 207, u"т.р.", kAfter | kSpace, u"Tajik" },
    { 208, u"դր.", kAfter | kSpace, u"Armenian" },
    { 209, u".\u062C.\u0645", kAfter | kSpace, u"Arabic (Egypt)" },
    { 210, u"\u062F.\u0627.", kAfter | kSpace, u"Arabic (Jordan)" },
    { 211, u"\u062F.\u0625.", kAfter | kSpace, u"Arabic (U.A.E.)" },
    { 212, u"\u062F.\u0628.", kAfter | kSpace, u"Arabic (Bahrain)" },
    { 213, u"\u062F.\u062A.", kAfter | kSpace, u"Arabic (Tunisia)" },
    { 214, u"\u062F.\u062C.", kAfter | kSpace, u"Arabic (Algeria)" },
    { 215, u"\u062F.\u0639.", kAfter | kSpace, u"Arabic (Iraq)" },
    { 216, u"\u062F.\u0643.", kAfter | kSpace, u"Arabic (Kuwait)" },
    { 217, u"\u062F.\u0644.", kAfter | kSpace, u"Arabic (Libya)" },
    { 218, u"\u062F.\u0645.", kAfter | kSpace, u"Arabic (Morocco)" },
    { 219, u"\u0631.\u0633.", kAfter | kSpace, u"Arabic (Saudi Arabia)" },
    { 220, u"\u0631.\u0639.", kAfter | kSpace, u"Arabic (Oman)" },
    { 221, u"\u0631.\u0642.", kAfter | kSpace, u"Arabic (Qatar)" },
    { 222, u"\u0631.\u064A.", kAfter | kSpace, u"Arabic (Yemen)" },
    { 223, u"\u0631\u064A\u0627\u0644", kAfter | kSpace, u"Persian" },
    { 224, u"\u0644.\u0633.", kAfter | kSpace, u"Arabic (Syria)" },
    { 225, u"\u0644.\u0633.", kAfter | kSpace, u"Syriac" },
    { 226, u"\u0644.\u0644.", kAfter | kSpace, u"Arabic (Lebanon)" },
    { 227, u".\u0783", kAfter, u"Divehi" },
    { 228, u"र", kBefore, u"Nepali" },
    { 229, u"ර", kBefore | kSpace, u"Sinhala" },
    { 1000, u"€", kAfter | kSpace, u"Valencian" },
    { 1120, u"Bs. F.", kBefore | kSpace, u"Spanish (Venezuela)" },
    { 1620, u"P", kBefore | kSpace, u"Setswana (Botswana)" },
    { 1700, u"R", kBefore | kSpace, u"Sesotho (South Africa)" },
    { 1710, u"R", kBefore | kSpace, u"Setswana (South Africa)" },
    { 1720, u"R", kBefore | kSpace, u"Xitsonga" },
    { 1800, u"Rs", kBefore | kSpace, u"Punjabi(Pakistan)" },
    { 1801, u"Rs", kBefore | kSpace, u"Sindhi (Arabic)" },
    { 1802, u"Rs.", kBefore | kSpace, u"Tamil (Sri Lanka)" },
    { 1830, u"S", kBefore, u"Kiswahili" },
    { 1891, u"XOF", kAfter | kSpace, u"Fulah (Latin, Senegal)" },
    { 2161, u"\u062F.\u0639.", kAfter, u"Arabic (Iraq)" },
    { 2300, u"ⴷⵔ", kAfter | kSpace, u"Tamazight (Tifinagh, Morocco)" },
    { 3590, u"MZN", kBefore | kSpace, {} },
    { 3960, u"SPL", kBefore | kSpace, {} },
    { 5700, u"₦", kBefore | kSpace, u"Edo" },
    { 5701, u"₦", kBefore | kSpace, u"Fulah (Nigeria)" },
    { 5702, u"₦", kBefore | kSpace, u"Ibibio (Nigeria)" },
    { 5703, u"₦", kBefore | kSpace, u"Kanuri" },
};

// Codes 230 to 453: the alphabetic ISO 4217 codes, three units each, before
// the amount with a space and without a name. 266 and 268 both read "CHF".
constexpr int32_t kFirstISOCode = 230;
// A code's position here is its number: code c starts at unit 3 * (c - 230). For example 292 gives
// index 62, units 186 to 188, "EUR", and 416 gives index 186, units 558 to 560, "USD". Inserting
// or removing a triple anywhere but at the end therefore renumbers every code after it.
constexpr std::u16string_view kISOCodes = u"ADPAEDAFAAFNALLAMDANGAOAARSATSAUDAWGAZMAZNBAMBBD"
                                          u"BDTBEFBGLBGNBHDBIFBMDBNDBOBBOVBRLBSDBTNBWPBYBBYR"
                                          u"BZDCADCDFCHECHFCHWCHFCLPCNYCOPCOUCRCCSDCUCCUPCVE"
                                          u"CYPCZKDEMDJFDKKDOPDZDECSECVEEKEGPERNESPETBEURFIM"
                                          u"FJDFKPFRFGBPGELGHCGHSGIPGMDGNFGRDGTQGYDHKDHNLHRK"
                                          u"HTGHUFIDRIEPILSINRIQDIRRISKITLJMDJODJPYKAFKESKGS"
                                          u"KHRKMFKPWKRWKWDKYDKZTLAKLBPLKRLRDLSLLTLLUFLVLLYD"
                                          u"MADMDLMGAMGFMKDMMKMNTMOPMROMTLMURMVRMWKMXNMXVMYR"
                                          u"MZMNADNGNNIONLGNOKNPRNTDNZDOMRPABPENPGKPHPPKRPLN"
                                          u"PTEPYGQARROLRONRSDRUBRURRWFSARSBDSCRSDDSDGSDPSEK"
                                          u"SGDSHPSITSKKSLLSOSSRDSRGSTDSVCSYPSZLTHBTJRTJSTMM"
                                          u"TMTTNDTOPTRLTRYTTDTWDTZSUAHUGXUSDUSNUSSUYIUYUUZS"
                                          u"VEBVEFVNDVUVWSTXAFXAGXAUXB5XBAXBBXBCXBDXCDXDRXFO"
                                          u"XFUXOFXPDXPFXPTXTSXXXYERYUMZARZMKZMWZWDZWLZWNZWR";
// Derived by integer division, so a stray one or two units at the end would be dropped unnoticed;
// the assertion on the exact length rules that out.
constexpr int32_t kISOCodeCount = static_cast<int32_t>(kISOCodes.size() / 3);

// Pins the block to 224 codes, 230 to 453. It catches a lost or extra letter, which would shift
// every later triple, but not a change that keeps the length, such as two triples swapped.
static_assert(kISOCodes.size() == 3 * 224);
// Lookups binary-search the table, so its codes must rise strictly.
static_assert(std::adjacent_find(std::begin(kCurrencyEntries), std::end(kCurrencyEntries),
                  [](const CurrencyEntry& a, const CurrencyEntry& b) { return a.code >= b.code; })
    == std::end(kCurrencyEntries));
// Keeps the two sources disjoint. GetCurrencySymbol tests the ISO range before the table, so a
// table row numbered within 230 to 453 would never supply its symbol or placement, while
// GetCurrencyName would still find its name.
static_assert(std::none_of(std::begin(kCurrencyEntries), std::end(kCurrencyEntries),
    [](const CurrencyEntry& e) { return e.code >= kFirstISOCode && e.code < kFirstISOCode + kISOCodeCount; }));

// Sizes the string arrays below, so they grow with the table and an index from FindEntry fits
// them.
constexpr size_t kEntryCount = std::size(kCurrencyEntries);

// The constant strings handed out, made once on first use and never freed,
// so every call for a code answers the same object.
struct CurrencyStrings {
    // Indexed like kCurrencyEntries, by row and not by code: code 26 is row 25 because no row has
    // code 1.
    std::array<String*, kEntryCount> symbols {};
    // Same row index as symbols. The empty braces start every slot at null, and a slot stays null
    // when its row has no name.
    std::array<String*, kEntryCount> names {};
    // Indexed by code minus kFirstISOCode, from 0 to 223.
    std::array<String*, kISOCodeCount> isoSymbols {};

    // Creates every string up front, so later lookups are plain array reads and the object can be
    // shared as const without any filling in on demand.
    CurrencyStrings()
    {
        for (size_t i = 0; i < kEntryCount; ++i) {
            symbols[i] = String::CreateConstant(kCurrencyEntries[i].symbol);
            // Leaves the slot null instead of storing an empty string, so callers of
            // GetCurrencyName see null for a nameless row such as 95 or 3590.
            if (!kCurrencyEntries[i].name.empty())
                names[i] = String::CreateConstant(kCurrencyEntries[i].name);
        }
        // Cuts the packed literal into three-unit views. The slices have no terminator of their
        // own, so the length carried by the view is what ends each symbol.
        for (int32_t i = 0; i < kISOCodeCount; ++i)
            isoSymbols[i] = String::CreateConstant(kISOCodes.substr(3 * static_cast<size_t>(i), 3));
    }
};

// Sole access point to the shared strings; it defers their creation until a lookup has actually
// found something to return.
const CurrencyStrings& Strings()
{
    // Initialisation of a function-local static runs once, even if several threads arrive
    // together. Holding a pointer to a heap object means no destructor runs at program exit, so
    // strings already handed out are not torn down with other statics.
    static const CurrencyStrings* const s_strings = new CurrencyStrings;
    return *s_strings;
}

// Index of code's entry in kCurrencyEntries, or -1.
ptrdiff_t FindEntry(int32_t code)
{
    const CurrencyEntry* end = std::end(kCurrencyEntries);
    // Finds the first row whose code is not below the wanted one, which is correct only while the
    // table is sorted. Code 1000 lands on row 229 and matches; code 1 lands on the row for 2, and
    // 6000 lands on end.
    const CurrencyEntry* found = std::lower_bound(std::begin(kCurrencyEntries), end, code,
        [](const CurrencyEntry& entry, int32_t wanted) { return entry.code < wanted; });
    // lower_bound gives a position even when the code is absent, so equality has to be checked.
    // The end test must come first, because end may not be dereferenced.
    if (found == end || found->code != code)
        return -1;
    // Pointer distance from the first row, which is also the index into symbols and names.
    return found - std::begin(kCurrencyEntries);
}

} // namespace

// Answers the shared symbol string, or null for a code found in neither source. Either
// out-parameter may be null when the caller does not need it.
String* MobileHelperCurrency::GetCurrencySymbol(int32_t code, bool* symbolBefore, bool* spaceBetween)
{
    // Both flags are set before any lookup, so they are defined on every path, including the null
    // return. "Before, with a space" is also the placement of the whole ISO block, and the table
    // path below only ever clears flags.
    if (symbolBefore)
        *symbolBefore = true;
    if (spaceBetween)
        *spaceBetween = true;
    // Code 1 is a request for the default currency and has no row of its own. The replacement
    // happens once and ahead of both lookups, so the default may be an ISO code or a table code;
    // if it were 1 again, the result would be null.
    if (code == 1)
        code = MobileHelper::GetDefaultCurrencyCode();

    // The range test guards the subtraction, keeping the index within 0 to 223. Code 230 gives
    // slot 0, "ADP", and 453 gives slot 223, "ZWR". The flags keep their initial true values.
    if (code >= kFirstISOCode && code < kFirstISOCode + kISOCodeCount)
        return Strings().isoSymbols[static_cast<size_t>(code - kFirstISOCode)];

    const ptrdiff_t index = FindEntry(code);
    if (index < 0)
        return nullptr;
    const Placement placement = kCurrencyEntries[index].placement;
    // Clears whatever the row does not ask for. Code 72 (kAfter | kSpace) ends with before false
    // and space true, code 26 (kBefore) with before true and space false, and code 201 (kAfter)
    // with both false.
    if (symbolBefore && !(placement & kBefore))
        *symbolBefore = false;
    if (spaceBetween && !(placement & kSpace))
        *spaceBetween = false;
    return Strings().symbols[static_cast<size_t>(index)];
}

// Null means either an unknown code or a row without a name; the two cannot be told apart here.
// ISO codes have no rows, so 416 answers null although its symbol is "USD". Code 1 is not replaced
// by the default and answers null as well.
String* MobileHelperCurrency::GetCurrencyName(int32_t code)
{
    const ptrdiff_t index = FindEntry(code);
    return index < 0 ? nullptr : Strings().names[static_cast<size_t>(index)];
}

// Not an inverse of GetCurrencySymbol: many codes share a symbol, so one representative code is
// chosen for each. Taking a single UTF-16 unit, it cannot look up longer symbols such as "HK$".
// The -1 for no match is not a valid code, and passing it to GetCurrencySymbol gives null.
int32_t MobileHelperCurrency::CurrencyCodeFromCurrencySymbol(char16_t symbol, bool symbolBefore)
{
    // After the amount, only the euro sign is recognised. It maps to 69, the generic euro row with
    // the symbol behind and a space; any other character answers -1, even one that some table row
    // places after the amount.
    if (!symbolBefore)
        return symbol == u'\u20AC' ? 69 : -1;
    switch (symbol) {
    case u'$':
        // Of the many "$" rows this picks "English (U.S.)", which puts the symbol directly before
        // the amount.
        return 26;
    case u'\u00A3': // pound sign
        return 47;
    case u'\u00A5': // yen sign
        // The half-width sign belongs to the Japanese row; the full-width sign below is a
        // different character and leads to the Chinese (PRC) row, 50.
        return 51;
    case u'\u20AC': // euro sign
        // Counterpart of 69 for a leading symbol: the generic euro row with the sign in front,
        // followed by a space.
        return 68;
    case u'\uFFE5': // full-width yen sign
        return 50;
    default:
        return -1;
    }
}

} // namespace kelmo
