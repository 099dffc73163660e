// Checks serial numbers and calendar fields against values an independent
// implementation computed (tests/readers/serial_dates.py writes them with
// openpyxl and Python's datetime). Skipped unless KELMO_SERIAL_CASES names
// that file.

#include "DateTestSupport.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::datetest;

namespace {

double ParseDouble(const std::string& text)
{
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << text;
    return value;
}

TEST(SerialDatesReference, MatchIndependentConversions)
{
    const char* path = std::getenv("KELMO_SERIAL_CASES");
    if (!path || !*path)
        GTEST_SKIP() << "KELMO_SERIAL_CASES not set (run tests/readers/serial_dates.py)";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    int checked = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> v;
        for (std::string word; fields >> word;)
            v.push_back(word);
        if (v.empty())
            continue;
        SCOPED_TRACE(line);
        const auto n = [&](size_t i) { return static_cast<int32_t>(std::stol(v.at(i))); };
        if (v[0] == "S" && v.size() == 10) {
            // epoch serial Y M D h m s back: the date of a serial, and the
            // serial of that date.
            const bool is1904 = v[1] == "1904";
            RefPtr<Date> date = MobileHelper::NumberAsDate(ParseDouble(v[2]), is1904);
            ASSERT_TRUE(date);
            EXPECT_EQ(FieldsOf(date.get()), (DateFields { n(3), n(4), n(5), n(6), n(7), n(8) }));
            EXPECT_NEAR(MobileHelper::DateAsNumber(date.get(), is1904), ParseDouble(v[9]), 1e-8);
        } else if (v[0] == "D" && v.size() == 9) {
            // epoch Y M D h m s serial
            const bool is1904 = v[1] == "1904";
            RefPtr<Date> date = MobileHelper::CreateDate(n(2), n(3), n(4), n(5), n(6), n(7));
            ASSERT_TRUE(date);
            EXPECT_NEAR(MobileHelper::DateAsNumber(date.get(), is1904), ParseDouble(v[8]), 1e-8);
        } else if (v[0] == "C" && v.size() == 14) {
            // y m d h mi s (lenient) then the normalised fields and weekday
            RefPtr<Date> date = MobileHelper::CreateDate(n(1), n(2), n(3), n(4), n(5), n(6));
            ASSERT_TRUE(date);
            EXPECT_EQ(FieldsOf(date.get()), (DateFields { n(7), n(8), n(9), n(10), n(11), n(12) }));
            EXPECT_EQ(MobileHelper::GetWeekday(date.get(), true), n(13));
        } else {
            ADD_FAILURE() << "malformed case line";
            continue;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
    std::printf("checked %d reference cases\n", checked);
}

} // namespace
