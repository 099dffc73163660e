// The function check fixtures (tools/dev/gen-formula-cases.py --functions
// for the logical, maths, references, trig, correl, base, bessel and
// subtotal groups, tools/dev/gen-textfunc-cases.py for the text, date and
// time, rounding and information groups, tools/dev/gen-finfunc-cases.py for
// the financial groups): every case is set up with its
// inputs (in a 1904 workbook when its options say so), placed at Z100 and
// evaluated; its kind and value must be the fixture's.

#include "FunctionTestSupport.h"

#include "Engine/Spreadsheet/SpreadsheetModifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

using FunctionCaseRecord = std::vector<std::string>;

// RFC 4180 records (quoted fields may hold separators and doubled quotes).
std::vector<FunctionCaseRecord> ReadFunctionCases(const std::string& path)
{
    // A file that cannot be opened yields empty text and so no records, which the caller's size
    // check reports along with the path.
    std::ifstream file(path, std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string text = buffer.str();
    std::vector<FunctionCaseRecord> records;
    FunctionCaseRecord record;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote, and the extra increment
            // skips its partner: "a""b" is read as a"b. A single quote ends the quoted part.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',' || c == '\n') {
            record.push_back(std::move(field));
            field.clear();
            if (c == '\n') {
                // A record is stored when its newline is read, so the last line of a fixture must
                // end with one. The clear after the move puts the record back into a known empty
                // state.
                records.push_back(std::move(record));
                record.clear();
            }
        } else if (c != '\r') {
            field += c;
        }
    }
    return records;
}

std::u16string Utf16(const std::string& text)
{
    RefPtr<String> value = String::CreateFromUTF8(text);
    // Text that gives no String becomes an empty string. The characters are copied out, so the
    // result does not depend on the String's lifetime.
    return value ? std::u16string(value->View()) : std::u16string();
}

// The back-end of a 1904 case's workbook: only its date system.
class FunctionCaseDateSystem final : public SpreadsheetModifier {
public:
    explicit FunctionCaseDateSystem(Workbook* workbook) : SpreadsheetModifier(workbook) { }
    bool Use1904DateSystem() override { return true; }
};

void RunFunctionCases(const char* file)
{
    const std::string path = std::string(KELMO_TEST_SOURCE_DIR) + "/Spreadsheet/data/" + file;
    const std::vector<FunctionCaseRecord> records = ReadFunctionCases(path);
    ASSERT_GT(records.size(), 1u) << path;
    const FunctionCaseRecord& header = records[0];
    // A missing column is reported with ADD_FAILURE because the ASSERT macros need a function
    // returning void; index 0 just lets the lambda return.
    auto column = [&](const char* name) {
        for (size_t i = 0; i < header.size(); ++i) {
            if (header[i] == name)
                return i;
        }
        ADD_FAILURE() << "no column " << name;
        return size_t(0);
    };
    const size_t idColumn = column("id"), inputsColumn = column("inputs"), formulaColumn = column("formula"),
                 expectedColumn = column("expected"), kindColumn = column("kind"),
                 toleranceColumn = column("tolerance");
    // Older fixtures have no options column.
    size_t optionsColumn = header.size();
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "options")
            optionsColumn = i;
    }
    LocaleScope locale;
    for (size_t r = 1; r < records.size(); ++r) {
        const FunctionCaseRecord& record = records[r];
        // Fields are indexed by header position below, so a record of another width must stop the
        // run here.
        ASSERT_EQ(record.size(), header.size()) << "record " << r;
        SCOPED_TRACE(record[idColumn] + " " + record[formulaColumn].substr(0, 60) + " " + record[inputsColumn]);
        // A fresh sheet for each case keeps the inputs of one case out of the next.
        FunctionSheet sheet;
        if (optionsColumn < header.size() && record[optionsColumn].find("1904") != std::string::npos) {
            // The date system is installed before the inputs are set, so that they are entered
            // under it too.
            sheet.GetWorkbook()->SetOfficeDocumentModifier(adoptRef(new FunctionCaseDateSystem(sheet.GetWorkbook())));
            ASSERT_TRUE(sheet.GetSheet()->Use1904DateSystem());
        }
        std::stringstream inputs(record[inputsColumn]);
        for (std::string pair; std::getline(inputs, pair, ';');) {
            // Splitting at the first equals sign lets an input be a formula: B2==A1+1 puts =A1+1
            // into B2. Semicolons separate the pairs, so an input value cannot contain one.
            const size_t equals = pair.find('=');
            ASSERT_NE(equals, std::string::npos);
            ASSERT_TRUE(sheet.Set(Utf16(pair.substr(0, equals)), Utf16(pair.substr(equals + 1))));
        }
        CellContentBase* value = sheet.Eval(Utf16(record[formulaColumn]));
        const std::string& kind = record[kindColumn];
        const std::string& expected = record[expectedColumn];
        if (kind == "array") {
            ASSERT_TRUE(DynamicCast<CellArray>(value)) << ShowValue(value);
            // The fixture stores an array without its outer braces, and a text without the quotes
            // that ShowValue adds.
            EXPECT_EQ(ShowValue(value), "{" + expected + "}");
            continue;
        }
        const int32_t type = WorkbookHelper::GetCellContentType(value, nullptr, nullptr);
        if (kind == "number") {
            EXPECT_EQ(type, 2) << ShowValue(value);
            // Moves on to the next case, so one wrong kind does not hide the results of those
            // after it.
            if (type != 2)
                continue;
            const double want = std::stod(expected);
            // The tolerance is relative for expected values above 1 in size and absolute below:
            // 1e-9 allows 2e-6 around 2000 but stays 1e-9 around 0.5.
            const double tolerance = std::stod(record[toleranceColumn]) * std::max(1.0, std::fabs(want));
            EXPECT_NEAR(value->GetNumberValue(nullptr, nullptr, nullptr), want, tolerance);
        } else if (kind == "text") {
            EXPECT_EQ(ShowValue(value), "\"" + expected + "\"");
        } else if (kind == "logical" || kind == "error") {
            EXPECT_EQ(type, kind == "logical" ? 6 : 7);
            EXPECT_EQ(ShowValue(value), expected);
        } else {
            // An unrecognised kind fails, so a misspelt fixture entry cannot pass unchecked.
            ADD_FAILURE() << "unknown kind " << kind;
        }
    }
}

TEST(FunctionCases, LogicalAndMathsGroups)
{
    // Each fixture has its own test, so an ASSERT that ends the run of one file leaves the others
    // to run in full.
    RunFunctionCases("function_cases.csv");
}

TEST(FunctionCases, TextDateRoundingAndInformationGroups)
{
    RunFunctionCases("function_cases_text.csv");
}

// tools/dev/gen-formula-cases.py --stats: the statistics, counting, criteria,
// lookup and reference groups.
TEST(FunctionCases, StatisticsCountingCriteriaLookupAndReferenceGroups)
{
    RunFunctionCases("function_cases_stats.csv");
}

// tools/dev/gen-finfunc-cases.py: the day-count, annuity, cash-flow and coupon groups.
TEST(FunctionCases, DayCountAnnuityCashFlowAndCouponGroups)
{
    RunFunctionCases("function_cases_finance.csv");
}

} // namespace
} // namespace kelmo::sheettest
