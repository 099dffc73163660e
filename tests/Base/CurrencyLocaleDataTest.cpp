// Checks the currency table against the locale data the platform ships
// (ICU's CLDR data): for each regional entry whose name names a locale, the
// locale's own currency symbol and where it writes it; for each three-letter
// entry, whether the code is a known ISO 4217 code. The table records what
// spreadsheet files and their users expect, which has drifted from current
// locale data (currencies replaced, symbols restyled), so only partial
// agreement is expected: the test prints every disagreement and asserts
// floors that catch a shifted or garbled table.

#include "DateTestSupport.h"

#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/Unicode.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::datetest;

namespace {

struct LocaleOfCode {
    int32_t code;
    const char* locale;
};

// The locale each named regional entry stands for. Entries without one
// (0, 23 Caribbean, 30 Latin, 68 and 69 the two euro styles, 95) are left out.
const LocaleOfCode kLocales[] = {
    { 2, "as_IN" },
    { 3, "bn_IN" },
    { 4, "en_IN" },
    { 5, "gu_IN" },
    { 6, "hi_IN" },
    { 7, "kn_IN" },
    { 8, "kok_IN" },
    { 9, "ml_IN" },
    { 10, "mni_IN" },
    { 11, "mr_IN" },
    { 12, "ne_IN" },
    { 13, "or_IN" },
    { 14, "pa_IN" },
    { 15, "sa_IN" },
    { 16, "sd_Deva_IN" },
    { 17, "ta_IN" },
    { 18, "te_IN" },
    { 19, "tr_TR" },
    { 20, "zh_SG" },
    { 21, "en_AU" },
    { 22, "en_CA" },
    { 24, "en_NZ" },
    { 25, "en_SG" },
    { 26, "en_US" },
    { 27, "fr_CA" },
    { 28, "iu_Latn_CA" },
    { 29, "iu_CA" },
    { 31, "ms_BN" },
    { 32, "mi_NZ" },
    { 33, "arn_CL" },
    { 34, "moh_CA" },
    { 35, "qu_EC" },
    { 36, "es_AR" },
    { 37, "es_CL" },
    { 38, "es_CO" },
    { 39, "es_EC" },
    { 40, "es_SV" },
    { 41, "es_MX" },
    { 42, "es_PR" },
    { 43, "es_US" },
    { 44, "qu_BO" },
    { 45, "es_BO" },
    { 46, "es_UY" },
    { 47, "en_GB" },
    { 48, "gd_GB" },
    { 49, "cy_GB" },
    { 50, "zh_CN" },
    { 51, "ja_JP" },
    { 52, "mn_Mong_CN" },
    { 53, "bo_CN" },
    { 54, "ug_CN" },
    { 55, "ii_CN" },
    { 56, "lo_LA" },
    { 57, "ko_KR" },
    { 58, "mn_MN" },
    { 59, "gsw_FR" },
    { 60, "eu_ES" },
    { 61, "br_FR" },
    { 62, "ca_ES" },
    { 63, "co_FR" },
    { 64, "nl_BE" },
    { 65, "nl_NL" },
    { 66, "en_IE" },
    { 67, "et_EE" },
    { 70, "fi_FI" },
    { 71, "fr_BE" },
    { 72, "fr_FR" },
    { 73, "fr_LU" },
    { 74, "fr_MC" },
    { 75, "fy_NL" },
    { 76, "gl_ES" },
    { 77, "de_AT" },
    { 78, "de_DE" },
    { 79, "de_LU" },
    { 80, "el_GR" },
    { 81, "ga_IE" },
    { 82, "it_IT" },
    { 83, "lv_LV" },
    { 84, "dsb_DE" },
    { 85, "lb_LU" },
    { 86, "mt_MT" },
    { 87, "oc_FR" },
    { 88, "pt_PT" },
    { 89, "smn_FI" },
    { 90, "se_FI" },
    { 91, "sms_FI" },
    { 92, "sr_Cyrl_ME" },
    { 93, "sr_Latn_ME" },
    { 94, "sk_SK" },
    { 96, "es_ES" },
    { 97, "es_ES" },
    { 98, "sv_FI" },
    { 99, "hsb_DE" },
    { 100, "th_TH" },
    { 101, "es_CR" },
    { 102, "bn_BD" },
    { 103, "km_KH" },
    { 104, "fa_AF" },
    { 105, "ps_AF" },
    { 106, "uk_UA" },
    { 107, "he_IL" },
    { 108, "vi_VN" },
    { 109, "es_PA" },
    { 110, "om_ET" },
    { 111, "ti_ET" },
    { 112, "en_BZ" },
    { 113, "es_NI" },
    { 114, "de_LI" },
    { 115, "sr_Latn_RS" },
    { 116, "sr_Latn_RS" },
    { 117, "tzm_DZ" },
    { 118, "am_ET" },
    { 119, "pap_CW" },
    { 120, "fr_CH" },
    { 121, "de_CH" },
    { 122, "it_CH" },
    { 123, "rm_CH" },
    { 124, "hu_HU" },
    { 125, "gn_PY" },
    { 126, "es_PY" },
    { 127, "zh_HK" },
    { 128, "en_JM" },
    { 129, "my_MM" },
    { 130, "cs_CZ" },
    { 131, "bs_Latn_BA" },
    { 132, "hr_BA" },
    { 133, "sr_Latn_BA" },
    { 134, "hr_HR" },
    { 135, "nb_NO" },
    { 136, "nn_NO" },
    { 137, "smj_NO" },
    { 138, "smj_SE" },
    { 139, "se_NO" },
    { 140, "se_SE" },
    { 141, "sma_NO" },
    { 142, "sma_SE" },
    { 143, "sv_SE" },
    { 144, "da_DK" },
    { 145, "fo_FO" },
    { 146, "kl_GL" },
    { 147, "is_IS" },
    { 148, "es_HN" },
    { 149, "ka_GE" },
    { 150, "ro_RO" },
    { 151, "ro_MD" },
    { 152, "sq_AL" },
    { 153, "lt_LT" },
    { 154, "tk_TM" },
    { 155, "az_Latn_AZ" },
    { 156, "zh_MO" },
    { 157, "ha_NG" },
    { 158, "ig_NG" },
    { 159, "yo_NG" },
    { 160, "ti_ER" },
    { 161, "zh_TW" },
    { 162, "en_PH" },
    { 163, "fil_PH" },
    { 164, "quc_GT" },
    { 165, "es_GT" },
    { 166, "af_ZA" },
    { 167, "en_ZA" },
    { 168, "xh_ZA" },
    { 169, "zu_ZA" },
    { 170, "nso_ZA" },
    { 171, "tn_ZA" },
    { 172, "st_ZA" },
    { 173, "ts_ZA" },
    { 174, "ve_ZA" },
    { 175, "pt_BR" },
    { 176, "es_DO" },
    { 177, "en_MY" },
    { 178, "ms_MY" },
    { 179, "id_ID" },
    { 180, "ur_PK" },
    { 181, "rw_RW" },
    { 182, "so_SO" },
    { 183, "sw_KE" },
    { 184, "qu_PE" },
    { 185, "es_PE" },
    { 186, "uz_Latn_UZ" },
    { 187, "en_TT" },
    { 188, "wo_SN" },
    { 189, "en_ZW" },
    { 190, "pl_PL" },
    { 191, "mk_MK" },
    { 192, "sr_Cyrl_RS" },
    { 193, "sr_Cyrl_RS" },
    { 194, "bs_Cyrl_BA" },
    { 195, "sr_Cyrl_BA" },
    { 196, "bg_BG" },
    { 197, "ru_MD" },
    { 198, "az_Cyrl_AZ" },
    { 199, "ba_RU" },
    { 200, "be_BY" },
    { 201, "ru_RU" },
    { 202, "tt_RU" },
    { 203, "sah_RU" },
    { 204, "ky_KG" },
    { 205, "uz_Cyrl_UZ" },
    { 206, "kk_KZ" },
    { 207, "tg_TJ" },
    { 208, "hy_AM" },
    { 209, "ar_EG" },
    { 210, "ar_JO" },
    { 211, "ar_AE" },
    { 212, "ar_BH" },
    { 213, "ar_TN" },
    { 214, "ar_DZ" },
    { 215, "ar_IQ" },
    { 216, "ar_KW" },
    { 217, "ar_LY" },
    { 218, "ar_MA" },
    { 219, "ar_SA" },
    { 220, "ar_OM" },
    { 221, "ar_QA" },
    { 222, "ar_YE" },
    { 223, "fa_IR" },
    { 224, "ar_SY" },
    { 225, "syr_SY" },
    { 226, "ar_LB" },
    { 227, "dv_MV" },
    { 228, "ne_NP" },
    { 229, "si_LK" },
    { 1000, "ca_ES_VALENCIA" },
    { 1120, "es_VE" },
    { 1620, "tn_BW" },
    { 1700, "st_ZA" },
    { 1710, "tn_ZA" },
    { 1720, "ts_ZA" },
    { 1800, "pa_Arab_PK" },
    { 1801, "sd_Arab_PK" },
    { 1802, "ta_LK" },
    { 1830, "sw_KE" },
    { 1891, "ff_Latn_SN" },
    { 2161, "ar_IQ" },
    { 2300, "zgh_MA" },
    { 5700, "bin_NG" },
    { 5701, "ff_Latn_NG" },
    { 5702, "ibb_NG" },
    { 5703, "kr_NG" },
};

std::string Placement(bool before, bool space)
{
    return std::string(before ? "before" : "after") + (space ? ", space" : ", no space");
}

std::string UTF8(std::u16string_view text)
{
    return Unicode::EncodeUTF8(text);
}

// Locale data ends right-to-left symbols with a direction mark ("د.إ.\u200F")
// for display; the mark does not belong to the symbol.
std::u16string WithoutDirectionMarks(std::u16string_view text)
{
    std::u16string out;
    for (char16_t c : text) {
        if (c != u'\u200E' && c != u'\u200F' && c != u'\u061C')
            out.push_back(c);
    }
    return out;
}

struct Agreement {
    int32_t compared = 0, symbols = 0, placements = 0, spaces = 0, all = 0;
};

// Compares the entry of code with the style the locale data gives for
// locale; answers false when the locale has no data of its own.
bool Compare(int32_t code, const char* locale, Agreement& agreement, std::string* disagreement)
{
    bool before = true, space = true;
    String* symbol = MobileHelper::GetCurrencySymbol(code, &before, &space);
    Locale::CurrencyStyle style;
    if (!symbol || !Locale::CurrencyStyleOf(locale, {}, false, style))
        return false;
    const std::u16string localeSymbol = WithoutDirectionMarks(style.symbol);
    const bool sameSymbol = symbol->Equals(localeSymbol);
    const bool samePlacement = before == style.symbolBefore;
    const bool sameSpace = space == style.space;
    ++agreement.compared;
    agreement.symbols += sameSymbol;
    agreement.placements += samePlacement;
    agreement.spaces += sameSpace;
    agreement.all += sameSymbol && samePlacement && sameSpace;
    if (disagreement && !(sameSymbol && samePlacement && sameSpace)) {
        *disagreement = std::to_string(code) + " " + locale + ": \"" + UTF8(symbol->View()) + "\" "
            + Placement(before, space) + " | locale data \"" + UTF8(localeSymbol) + "\" (" + UTF8(style.isoCode) + ") "
            + Placement(style.symbolBefore, style.space);
    }
    return true;
}

TEST(CurrencyLocaleData, RegionalEntriesAgainstLocaleData)
{
    Agreement real;
    // The same comparison with every entry read one row off: what agreement
    // a shifted table would still reach, since neighbours often share a
    // currency.
    Agreement shifted;
    std::vector<std::string> disagreements, withoutData;
    const size_t count = std::size(kLocales);
    for (size_t i = 0; i < count; ++i) {
        const LocaleOfCode& entry = kLocales[i];
        ASSERT_NE(MobileHelper::GetCurrencySymbol(entry.code), nullptr) << entry.code;
        std::string disagreement;
        if (!Compare(entry.code, entry.locale, real, &disagreement)) {
            withoutData.push_back(std::to_string(entry.code) + " " + entry.locale);
            continue;
        }
        if (!disagreement.empty())
            disagreements.push_back(disagreement);
        Compare(kLocales[(i + 1) % count].code, entry.locale, shifted, nullptr);
    }

    std::printf(
        "Regional entries compared with locale data: %d (no data for %zu)\n", real.compared, withoutData.size());
    std::printf("  symbol agrees %d, placement agrees %d, space agrees %d, all three %d\n", real.symbols,
        real.placements, real.spaces, real.all);
    std::printf("  read one row off: symbol %d, placement %d, space %d, all three %d\n", shifted.symbols,
        shifted.placements, shifted.spaces, shifted.all);
    for (const std::string& line : disagreements)
        std::printf("  differs: %s\n", line.c_str());
    for (const std::string& line : withoutData)
        std::printf("  no locale data: %s\n", line.c_str());

    // Most named locales have data of their own. The floors sit well under
    // today's agreement and well over what a shifted table reaches.
    ASSERT_GE(real.compared, 150);
    EXPECT_GE(real.symbols * 100, real.compared * 50);
    EXPECT_GE(real.placements * 100, real.compared * 75);
    EXPECT_GE(real.spaces * 100, real.compared * 60);
    EXPECT_GE(real.all * 100, real.compared * 30);
    EXPECT_GT(real.symbols * 4, shifted.symbols * 5);
    EXPECT_GT(real.all * 4, shifted.all * 5);
}

TEST(CurrencyLocaleData, ThreeLetterEntriesAreKnownCodes)
{
    int32_t known = 0, total = 0;
    std::vector<std::string> unknown;
    for (int32_t code = 230; code <= 3960; ++code) {
        if (code > 453 && code != 3590 && code != 3960)
            continue;
        bool before = false, space = false;
        String* symbol = MobileHelper::GetCurrencySymbol(code, &before, &space);
        ASSERT_NE(symbol, nullptr) << code;
        ++total;
        if (Locale::IsKnownCurrencyCode(symbol->View()))
            ++known;
        else
            unknown.push_back(std::to_string(code) + " " + symbol->UTF8());
        // The locale data writes an amount with the code as "USD 1,234.50":
        // before, with a space, as every three-letter entry is.
        Locale::CurrencyStyle style;
        ASSERT_TRUE(Locale::CurrencyStyleOf("en_US", symbol->View(), true, style)) << code;
        EXPECT_EQ(style.symbol, symbol->View());
        EXPECT_EQ(before, style.symbolBefore) << code;
        EXPECT_EQ(space, style.space) << code;
    }
    std::printf("Three-letter entries known as ISO 4217 codes: %d of %d\n", known, total);
    for (const std::string& line : unknown)
        std::printf("  unknown code: %s\n", line.c_str());
    EXPECT_GE(known * 100, total * 90);
}

// The symbols the app maps to a default currency at launch come out of the
// locale data as the table's one-unit symbols.
TEST(CurrencyLocaleData, LaunchSymbolsOfMajorLocales)
{
    const struct {
        const char* locale;
        int32_t code;
    } cases[] = {
        { "en_US", 26 },
        { "en_GB", 47 },
        { "de_DE", 68 },
        { "fr_FR", 68 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        Locale::CurrencyStyle style;
        ASSERT_TRUE(Locale::CurrencyStyleOf(c.locale, {}, false, style));
        ASSERT_EQ(style.symbol.size(), 1u);
        EXPECT_EQ(MobileHelper::CurrencyCodeFromCurrencySymbol(style.symbol[0], true), c.code);
    }
    // The current locale's symbol follows the locale chosen.
    Locale::SetCurrentName("en_GB");
    EXPECT_EQ(Locale::CurrencySymbol(), u"£");
    Locale::SetCurrentName("de_DE");
    EXPECT_EQ(Locale::CurrencySymbol(), u"€");
    Locale::SetCurrentName("");
}

} // namespace
