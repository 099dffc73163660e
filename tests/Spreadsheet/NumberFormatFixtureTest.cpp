// The committed (value, code, shown text) fixture of tools/dev/gen-numfmt-
// cases.py: every row with a recorded expectation renders with en-US
// separators and patterns to that text, except the rows whose code is in
// the committed divergence list (one line per class, with its reason).

#include "Engine/Spreadsheet/Formats/FmtDets.h"
#include "Engine/Spreadsheet/Formats/NumberFormatter.h"
#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using sheettest::LocaleScope;
using sheettest::U8;

std::vector<std::string> CSVFields(std::istream& in, bool& more)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    char c;
    more = false;
    while (in.get(c)) {
        more = true;
        if (quoted) {
            if (c == '"') {
                if (in.peek() == '"') {
                    in.get(c);
                    fields.back() += '"';
                } else {
                    quoted = false;
                }
            } else {
                fields.back() += c;
            }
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

std::set<std::string> DivergentCodes(const std::string& path)
{
    // "code<TAB>class<TAB>source" lines; "--" starts a comment line (codes
    // themselves may start with "#").
    std::set<std::string> codes;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.rfind("--", 0) == 0)
            continue;
        codes.insert(line.substr(0, line.find('\t')));
    }
    return codes;
}

TEST(NumberFormatFixture, CorpusExpectationsRender)
{
    LocaleScope locale;
    const std::string dir = std::string(KELMO_TEST_SOURCE_DIR) + "/Spreadsheet/data/";
    std::ifstream in(dir + "numfmt_cases.csv");
    ASSERT_TRUE(in) << "the fixture is committed with the tests";
    const std::set<std::string> divergent = DivergentCodes(dir + "numfmt_divergences.txt");
    bool more = true;
    CSVFields(in, more);
    size_t checked = 0;
    while (more) {
        std::vector<std::string> row = CSVFields(in, more);
        if (row.size() < 7 || row[2].empty() || row[0].rfind("text:", 0) == 0)
            continue;
        if (divergent.count(row[1]))
            continue;
        Ref<NumberFormatter> formatter = NumberFormatter::Create(String::CreateFromUTF8(row[1]).get());
        FmtDets details;
        RefPtr<MutableString> text = formatter->GetFmtNumberString(std::stod(row[0]), &details, 0, 2, false);
        std::string shown = text ? U8(text.get()) : std::string();
        EXPECT_EQ(shown, row[2]) << row[5] << ": " << row[1] << " @ " << row[0];
        ++checked;
    }
    EXPECT_GT(checked, 0u);
}

} // namespace
} // namespace kelmo
