// Number formats against other readers' data: the built-in ids and codes
// openpyxl knows, the "Formats" sheet of the corpus's openpyxl-written
// workbook as LibreOffice and gnumeric showed it (both from the committed
// fixture of tools/dev/gen-numfmt-openpyxl.py, rendered here through cells
// of a workbook), and the locale ids of the currency tokens against ICU's
// locale data.

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formats/NumberFormatter.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelmo::numfmtpeers {
namespace {

using sheettest::LocaleScope;
using sheettest::S;
using sheettest::U8;

// One CSV record (quoted fields may hold commas and doubled quotes).
std::vector<std::string> PeerCSVFields(std::istream& in, bool& more)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    char c;
    more = false;
    while (in.get(c)) {
        more = true;
        if (quoted) {
            if (c == '"' && in.peek() == '"')
                in.get(c), fields.back() += '"';
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            return fields;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::vector<std::string>> FixtureRows(const std::string& kind)
{
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Spreadsheet/data/numfmt_openpyxl.csv");
    std::vector<std::vector<std::string>> rows;
    bool more = true;
    PeerCSVFields(in, more); // header
    while (more) {
        std::vector<std::string> row = PeerCSVFields(in, more);
        if (row.size() == 7 && row[0] == kind)
            rows.push_back(std::move(row));
    }
    return rows;
}

// gnumeric writes U+2212 for a minus sign.
std::string PlainMinus(std::string text)
{
    for (size_t at; (at = text.find("\xE2\x88\x92")) != std::string::npos;)
        text.replace(at, 3, "-");
    return text;
}

// The text of a number by a code, through the section chooser.
std::string Rendered(const String* code, double value)
{
    Ref<NumberFormatter> formatter = NumberFormatter::Create(code);
    RefPtr<MutableString> text = formatter->GetFmtNumberString(value, nullptr, 0, 2, false);
    return text ? U8(text.get()) : std::string();
}

TEST(NumberFormatPeers, BuiltInIdsAndCodesMatchOpenpyxl)
{
    LocaleScope locale;
    // Ids whose code follows the locale (currency, short and medium dates,
    // date with time) are left out.
    const std::set<int32_t> localeDependent = { 5, 6, 7, 8, 14, 15, 16, 22 };
    // Where our built-in table spells a code otherwise, one line per class;
    // each such pair must render alike, except where the reason says not.
    const struct {
        std::set<int32_t> ids;
        bool rendersAlike;
        const char* reason;
    } divergent[] = {
        { { 20, 21 }, false,
            "The built-in table writes these times with two-digit hours (hh:mm); openpyxl's h:mm shows 9:30 as 9:30, "
            "ours as 09:30" },
        { { 41, 42, 43 }, true,
            "The built-in table writes the brackets and $ unescaped and unquoted; openpyxl escapes and quotes them" },
        { { 44 }, false, "openpyxl's 44 lacks the \";\" between its sections, so it is one section of literal text" },
        { { 47 }, false, "openpyxl's 47 is mmss.0, without the colon every other reader writes" },
    };
    const double values[] = { 0, 5, -5, 1234.5, -0.25, 0.396, 1.75 };
    const std::vector<std::vector<std::string>> rows = FixtureRows("builtin");
    ASSERT_GE(rows.size(), 36u) << "the fixture is committed with the tests";
    for (const auto& row : rows) {
        const int32_t id = std::stoi(row[1]);
        SCOPED_TRACE(row[1] + " " + row[3]);
        if (localeDependent.count(id))
            continue;
        RefPtr<String> code = String::CreateFromUTF8(row[3]);
        RefPtr<String> ours = SpreadsheetBaseHelper::FormatStringFromFormatType(id);
        const auto* known = std::find_if(
            std::begin(divergent), std::end(divergent), [&](const auto& d) { return d.ids.count(id) > 0; });
        if (known != std::end(divergent)) {
            EXPECT_NE(U8(ours.get()), row[3]) << "no longer divergent: " << known->reason;
            if (known->rendersAlike) {
                for (double value : values) {
                    EXPECT_EQ(Rendered(ours.get(), value), Rendered(code.get(), value)) << value;
                }
            }
            continue;
        }
        EXPECT_EQ(SpreadsheetBaseHelper::FormatTypeFromFormatString(code.get()), id);
        if (id != 0) {
            EXPECT_EQ(U8(ours.get()), row[3]);
        }
    }
}

TEST(NumberFormatPeers, TheOpenpyxlWorkbooksFormatsRowsShowAsThePeersShowThem)
{
    LocaleScope locale;
    // Where our text differs from both peers, one line per class and why.
    const std::map<std::string, std::string> divergent = {
        { "B23", "General from 1e11 writes the exponent form with five decimals (1.23457E+11)" },
    };
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Formats").get());
    const std::vector<std::vector<std::string>> rows = FixtureRows("corpus");
    ASSERT_GE(rows.size(), 20u);
    int32_t row = 0;
    for (const auto& fixture : rows) {
        SCOPED_TRACE(fixture[1] + " " + fixture[3] + " @ " + fixture[2]);
        Ref<WorksheetError> errors = WorksheetError::Create();
        sheet->SetCellValue(0, row, String::CreateFromUTF8(fixture[2]).get(), errors.get());
        RefPtr<Cell> cell = sheet->GetOrCreateCell(0, row);
        Ref<MutableCellFormat> format = MutableCellFormat::Create();
        format->GetMutableNumberFormat()->SetUsingFormat(String::CreateFromUTF8(fixture[3]).get());
        cell->SetFormat(format.get());
        const std::string shown = U8(sheet->GetCellValue(0, row).get());
        ++row;
        auto found = divergent.find(fixture[1]);
        if (found != divergent.end()) {
            EXPECT_NE(shown, fixture[4]) << "no longer divergent: " << found->second;
            continue;
        }
        if (fixture[6] == "yes") {
            EXPECT_EQ(shown, fixture[4]);
        } else {
            EXPECT_TRUE(shown == PlainMinus(fixture[4]) || shown == PlainMinus(fixture[5]))
                << "shown \"" << shown << "\", LibreOffice \"" << fixture[4] << "\", gnumeric \"" << fixture[5] << "\"";
        }
    }
}

std::string ICUCurrencySymbol(const char* locale)
{
    UChar iso[8] = {};
    UErrorCode status = U_ZERO_ERROR;
    ucurr_forLocale(locale, iso, 8, &status);
    if (U_FAILURE(status))
        return "no currency";
    UBool isChoice = false;
    int32_t length = 0;
    const UChar* name = ucurr_getName(iso, locale, UCURR_SYMBOL_NAME, &isChoice, &length, &status);
    char symbol[64] = {};
    if (U_FAILURE(status) || !name)
        return "no symbol";
    u_strToUTF8(symbol, sizeof symbol, nullptr, name, length, &status);
    return symbol;
}

TEST(NumberFormatPeers, CurrencyTokenLocaleIdsAreICULocales)
{
    LocaleScope locale;
    size_t checked = 0;
    for (int32_t code = 2; code < 4000; ++code) {
        String* token = SpreadsheetBaseHelper::GetCurrencyCodeFormatString(code);
        if (!token)
            continue;
        const std::string text = U8(token);
        const size_t dash = text.rfind('-');
        if (text.rfind("[$", 0) != 0 || dash == std::string::npos || text.back() != ']')
            continue; // an ISO token, "[$AUD]"
        SCOPED_TRACE(std::to_string(code) + " " + text);
        const std::string hex = text.substr(dash + 1, text.size() - dash - 2);
        const uint32_t lcid = uint32_t(std::stoul(hex, nullptr, 16));
        // 1 and 2 are not locales: they place the euro after or before.
        if (lcid <= 2)
            continue;
        char name[ULOC_FULLNAME_CAPACITY] = {};
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = uloc_getLocaleForLCID(lcid, name, sizeof name, &status);
        ASSERT_TRUE(U_SUCCESS(status) && length > 0) << u_errorName(status);
        EXPECT_EQ(uloc_getLCID(name), lcid) << name;
        // A token without a symbol lets the locale name the currency: the
        // locale's currency then has our symbol for the code.
        const std::string symbol = text.substr(2, dash - 2);
        if (symbol.empty()) {
            EXPECT_EQ(ICUCurrencySymbol(name), U8(MobileHelper::GetCurrencySymbol(code))) << name;
        }
        if (symbol == "\xE2\x82\xB9" || symbol == "\xE2\x82\xAC") {
            EXPECT_EQ(ICUCurrencySymbol(name), symbol) << name;
        }
        ++checked;
    }
    EXPECT_GE(checked, 150u);
}

} // namespace
} // namespace kelmo::numfmtpeers
