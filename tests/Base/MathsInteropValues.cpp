// Our values for tests/interop/maths_gnumeric.sh, which runs this test by
// name (it is disabled in ordinary runs). Each line of the file named by
// KELMO_MATHS_CASES is a spreadsheet-style call, "NAME,arg,arg..."; each line
// written to KELMO_MATHS_VALUES is its value (shortest round-trip form), or #NUM! for NaN.

#include "Engine/Base/Helpers/MobileHelper.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace kelmo;

namespace {

// Accepts a field only as a whole: std::from_chars must use up the text, so "1.5x", "+2", " 3" and
// an empty field all return false. It ignores the locale, so a decimal point is read the same on
// each machine. TRUE and FALSE become 1 and 0, which the flag arguments later test against 0.
bool ParseArgument(const std::string& text, double& value)
{
    if (text == "TRUE" || text == "FALSE") {
        value = text == "TRUE" ? 1 : 0;
        return true;
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Stands in for arguments left off the end of a call: "PMT,0.1,12,1000" has no fourth or fifth
// argument, so both read as 0 and the flag is false.
double Arg(const std::vector<double>& a, size_t i, double fallback = 0)
{
    return i < a.size() ? a[i] : fallback;
}

using Function = std::function<double(std::vector<double>&)>;

// The table is built on the first call and lives until the program ends. It is returned by
// reference, so the iterators that the test gets from two separate calls belong to the same map
// and may be compared.
const std::map<std::string, Function>& Functions()
{
    // ROUND, ROUNDUP and ROUNDDOWN go through the maths share's local copies
    // of the number operations.
    static const std::map<std::string, Function> functions = {
        { "ROUND", [](auto& a) { return MobileHelper::Round(Arg(a, 0), int32_t(Arg(a, 1))); } },
        { "ROUNDUP", [](auto& a) { return MobileHelper::RoundUp(Arg(a, 0), int32_t(Arg(a, 1))); } },
        { "ROUNDDOWN", [](auto& a) { return MobileHelper::RoundDown(Arg(a, 0), int32_t(Arg(a, 1))); } },
        { "EVEN", [](auto& a) { return MobileHelper::Even(Arg(a, 0)); } },
        { "ODD", [](auto& a) { return MobileHelper::Odd(Arg(a, 0)); } },
        { "MEDIAN", [](auto& a) { return MobileHelper::Median(a.data(), uint32_t(a.size())); } },
        { "MODE", [](auto& a) { return MobileHelper::Mode(a.data(), uint32_t(a.size())); } },
        { "PMT",
            [](auto& a) { return MobileHelper::Payment(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3), Arg(a, 4) != 0); } },
        { "PV",
            [](auto& a) {
                return MobileHelper::PrincipleValue(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3), Arg(a, 4) != 0);
            } },
        { "FV",
            [](auto& a) {
                return MobileHelper::FutureValue(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3), Arg(a, 4) != 0);
            } },
        { "RATE",
            [](auto& a) {
                // A call without a sixth argument passes 0 here, not some other starting value.
                return MobileHelper::RateValue(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3), Arg(a, 4) != 0, Arg(a, 5));
            } },
        { "NPER",
            [](auto& a) {
                return MobileHelper::NPerValue(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3), Arg(a, 4) != 0);
            } },
        { "NORMDIST",
            [](auto& a) { return MobileHelper::NormalDistribution(Arg(a, 0), Arg(a, 1), Arg(a, 2), Arg(a, 3) != 0); } },
        { "ASINH", [](auto& a) { return MobileHelper::ASinh(Arg(a, 0)); } },
        { "ACOSH", [](auto& a) { return MobileHelper::ACosh(Arg(a, 0)); } },
        { "ATANH", [](auto& a) { return MobileHelper::ATanh(Arg(a, 0)); } },
    };
    return functions;
}

} // namespace

TEST(MathsInterop, DISABLED_WriteValues)
{
    const char* casesPath = std::getenv("KELMO_MATHS_CASES");
    const char* valuesPath = std::getenv("KELMO_MATHS_VALUES");
    // ASSERT_TRUE leaves the test at once, so a null path never reaches the stream constructors
    // below.
    ASSERT_TRUE(casesPath && valuesPath) << "run by tests/interop/maths_gnumeric.sh";
    std::ifstream cases(casesPath);
    ASSERT_TRUE(cases) << casesPath;
    std::ofstream values(valuesPath);
    ASSERT_TRUE(values) << valuesPath;
    std::string line;
    while (std::getline(cases, line)) {
        // Blank lines produce no output, so the nth value belongs to the nth case that is not
        // blank.
        if (line.empty())
            continue;
        std::stringstream fields(line);
        std::string name, field;
        std::getline(fields, name, ',');
        std::vector<double> arguments;
        // A trailing comma adds no argument, because getline finds nothing after it, while an
        // empty field in the middle reaches ParseArgument and fails the test.
        while (std::getline(fields, field, ',')) {
            double value;
            ASSERT_TRUE(ParseArgument(field, value)) << line;
            arguments.push_back(value);
        }
        auto function = Functions().find(name);
        ASSERT_NE(function, Functions().end()) << line;
        double result = function->second(arguments);
        // Only NaN is mapped to an error text; an infinity goes on to to_chars and is written as
        // inf.
        if (std::isnan(result)) {
            values << "#NUM!\n";
            continue;
        }
        // The longest shortest-form double takes 24 characters, so 32 are enough. to_chars writes
        // no terminator, which is why the length comes from written.ptr.
        char text[32];
        auto written = std::to_chars(text, text + sizeof text, result);
        values << std::string_view(text, size_t(written.ptr - text)) << '\n';
    }
}
