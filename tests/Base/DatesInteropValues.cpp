// Our values for tests/interop/dates_gnumeric.sh, which runs this test by
// name (it is disabled in ordinary runs). Each line of the file named by
// KELMO_DATES_CASES is "D|text" (a typed date) or "T|text" (a typed time),
// in UTF-8; each line written to KELMO_DATES_VALUES is the serial number of
// the value in the 1900 date system (a time alone counts from 31 December
// 1899, serial 0), or #VALUE! when the text is not recognised.
// KELMO_DATES_ORDER is DMY or MDY: the region's default short date.

#include "Engine/Base/Grammar/BNFBaseHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace kelmo;

TEST(DatesInterop, DISABLED_WriteValues)
{
    const char* casesPath = std::getenv("KELMO_DATES_CASES");
    const char* valuesPath = std::getenv("KELMO_DATES_VALUES");
    const char* order = std::getenv("KELMO_DATES_ORDER");
    ASSERT_TRUE(casesPath && valuesPath && order);
    const bool monthFirst = std::string(order) == "MDY";

    MobileHelper::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
    MobileHelper::SetDefaultDateTimeFormats(monthFirst ? KSTR("{m}/{d}/{yyyy}") : KSTR("{d}/{m}/{yyyy}"),
        KSTR("{dddd}, {dd} {mmmm}, {yyyy}"), KSTR("{h}:{MM} {tt}"), KSTR("{h}:{MM}:{ss} {tt}"));
    MobileHelper::set_eDefaultDateOrderType(0);
    Ref<BNFNode> date = BNFBaseHelper::CreateBNFDate(false);
    Ref<BNFNode> time = BNFBaseHelper::CreateBNFTime(false);

    std::ifstream cases(casesPath);
    std::ofstream values(valuesPath);
    ASSERT_TRUE(cases && values);
    std::string line;
    size_t count = 0;
    while (std::getline(cases, line)) {
        ASSERT_GE(line.size(), 2u);
        ASSERT_EQ(line[1], '|');
        RefPtr<String> text = String::CreateFromUTF8(std::string_view(line).substr(2));
        ASSERT_TRUE(text) << line;
        ObjectRef format;
        RefPtr<Date> value = line[0] == 'T' ? BNFBaseHelper::TimeFromText(text.get(), time.get(), &format)
                                            : BNFBaseHelper::DateFromText(text.get(), date.get(), &format);
        if (!value) {
            values << "#VALUE!\n";
        } else {
            char buffer[64];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, MobileHelper::DateAsNumber(value.get(), false));
            values << std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)) << "\n";
        }
        ++count;
    }
    EXPECT_GT(count, 0u);
}
