// The formula check fixture (tools/dev/gen-formula-cases.py): every case is
// parsed in file syntax through CellFromText and its value compared with the
// fixture's expected kind and value.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

using Record = std::vector<std::string>;

// RFC 4180 records: quoted fields may hold separators, quotes (doubled) and
// line breaks.
std::vector<Record> ReadCSV(const std::string& path)
{
    // Binary mode keeps line breaks as they stand in the file. A file that cannot be opened reads
    // as empty text and gives no records, which the caller turns into a failure.
    std::ifstream file(path, std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string text = buffer.str();
    std::vector<Record> records;
    Record record;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and the second is skipped: "a""b"
            // becomes a"b. This test has to come before the single quote's, which would end the
            // quoted part too early.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            // A moved-from string has no promised content, so it is cleared before the next field
            // is gathered; the same goes for the record below.
            field.clear();
        } else if (c == '\n') {
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            // An empty line still yields a record with one empty field, which the width check in
            // the test then reports.
            record.clear();
        } else if (c != '\r') {
            // Outside quotes a carriage return is dropped, so CRLF ends a record just as LF does;
            // inside quotes it is kept.
            field += c;
        }
    }
    // Picks up a last record that has no line break after it. When the text ends with one, both
    // are empty and no extra record appears.
    if (!field.empty() || !record.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
    }
    return records;
}

std::string ShortestNumber(double value)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "?";
}

// An element of an array as the fixture writes it.
std::string ElementText(CellContentBase* element)
{
    // Types 2, 6, 7 and 1 are number, logical, error and text; any other type is written as an
    // empty element.
    switch (WorkbookHelper::GetCellContentType(element, nullptr, nullptr)) {
    case 2:
        return ShortestNumber(element->GetNumberValue(nullptr, nullptr, nullptr));
    case 6:
        return element->GetLogicalValue(nullptr, nullptr, nullptr) ? "TRUE" : "FALSE";
    case 7:
        return U8(WorkbookHelper::StringFromErrorType(element->GetErrorValue(nullptr, nullptr)).get());
    case 1:
        return U8(element->GetTextValue(nullptr, nullptr, nullptr).get());
    default:
        return "";
    }
}

// The back-end of a case's workbook: only its date system.
class DateSystemModifier final : public SpreadsheetModifier {
public:
    explicit DateSystemModifier(Workbook* workbook) : SpreadsheetModifier(workbook) { }
    bool Use1904DateSystem() override { return true; }
};

// One pass over the fixture: columns are found by name, each formula is parsed and, if it really
// is one, sent through its edit text and back, then its value is compared in the way the kind
// column asks for.
TEST(FormulaCases, FixtureValuesThroughTheFileSyntax)
{
    const std::string path = std::string(KELMO_TEST_SOURCE_DIR) + "/Spreadsheet/data/formula_cases.csv";
    const std::vector<Record> records = ReadCSV(path);
    ASSERT_GT(records.size(), 1u) << path;
    const Record& header = records[0];
    auto column = [&](const char* name) {
        for (size_t i = 0; i < header.size(); ++i) {
            if (header[i] == name)
                return i;
        }
        // The lambda returns a value, so it cannot use a fatal assertion; it records the failure
        // and falls back to column 0.
        ADD_FAILURE() << "no column " << name;
        return size_t(0);
    };
    const size_t idColumn = column("id"), formulaColumn = column("formula"), expectedColumn = column("expected"),
                 kindColumn = column("kind"), toleranceColumn = column("tolerance"), optionsColumn = column("options");

    LocaleScope locale;
    MobileHelper::SetDefaultDateTimeFormats(
        KSTR("{d}/{m}/{yyyy}"), KSTR("{dddd}, {dd} {mmmm}, {yyyy}"), KSTR("{h}:{MM} {tt}"), KSTR("{h}:{MM}:{ss} {tt}"));
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
    // The same workbook in the 1904 date system, for the cases that ask.
    Ref<Workbook> workbook1904 = Workbook::Create();
    Worksheet* sheet1904 = workbook1904->CreateEmptyWorksheet(S(u"Sheet1").get());
    workbook1904->SetOfficeDocumentModifier(adoptRef(new DateSystemModifier(workbook1904.get())));
    // Confirms that the modifier's answer reaches the sheet; otherwise the 1904 cases would run in
    // the default system.
    ASSERT_TRUE(sheet1904->Use1904DateSystem());
    size_t cases1904 = 0;
    for (size_t r = 1; r < records.size(); ++r) {
        const Record& record = records[r];
        // The fields are indexed by header position below, so a shorter record would be read past
        // its end.
        ASSERT_EQ(record.size(), header.size()) << "record " << r;
        const bool use1904 = record[optionsColumn].find("1904") != std::string::npos;
        cases1904 += use1904;
        const std::string& formula = record[formulaColumn];
        const std::string& expected = record[expectedColumn];
        const std::string& kind = record[kindColumn];
        SCOPED_TRACE(record[idColumn] + " " + formula);
        RefPtr<String> text = String::CreateFromUTF8(formula);
        ASSERT_TRUE(text);
        Ref<Cell> cell = BNFHelper::CellFromText(use1904 ? sheet1904 : sheet, text.get(), nullptr, false);
        CellContentBase* content = cell->GetCellContent_();
        ASSERT_TRUE(content);
        // A formula's edit text parses back to a formula of the same edit
        // text and value.
        if (cell->IsFormula()) {
            // The second parse must use the same sheet as the first, because the date system can
            // change the value.
            Ref<String> edit = cell->GetEditString();
            Ref<Cell> again = BNFHelper::CellFromText(use1904 ? sheet1904 : sheet, edit.get(), nullptr, false);
            EXPECT_TRUE(again->IsFormula());
            EXPECT_EQ(U8(again->GetEditString().get()), U8(edit.get()));
            EXPECT_EQ(U8(again->GetValueString().get()), U8(cell->GetValueString().get()));
        }
        RefPtr<CellContentBase> value = content->EvaluateToValue(nullptr, nullptr, nullptr);
        if (kind == "array") {
            auto* array = DynamicCast<CellArray>(value.get());
            ASSERT_TRUE(array);
            // Columns are joined with commas and rows with semicolons, so a two by two array reads
            // 1,2;3,4. A null row adds nothing but its semicolon.
            std::string rows;
            for (int32_t row = 0; row < array->GetRowCount(nullptr); ++row) {
                if (row)
                    rows += ';';
                const CellArray::Row* line = array->GetRow(row);
                for (size_t col = 0; line && col < line->size(); ++col)
                    rows += (col ? "," : "") + ElementText((*line)[col].get());
            }
            EXPECT_EQ(rows, expected);
            continue;
        }
        const int32_t type = WorkbookHelper::GetCellContentType(value.get(), nullptr, nullptr);
        if (kind == "number") {
            ASSERT_EQ(type, 2);
            const double got = value->GetNumberValue(nullptr, nullptr, nullptr);
            const double want = std::stod(expected);
            // The tolerance is relative for large values and absolute for those up to 1: with
            // 1e-9, an expected 2000 allows 2e-6 and an expected 0.5 allows 1e-9. stod throws on
            // an empty field, so every number case needs a tolerance.
            const double tolerance = std::stod(record[toleranceColumn]) * std::max(1.0, std::fabs(want));
            EXPECT_NEAR(got, want, tolerance);
        } else if (kind == "text") {
            ASSERT_EQ(type, 1);
            EXPECT_EQ(U8(value->GetTextValue(nullptr, nullptr, nullptr).get()), expected);
        } else if (kind == "logical" || kind == "error") {
            // The type is checked as well as the text, because a text value "TRUE" would be
            // written just like the logical one.
            EXPECT_EQ(type, kind == "logical" ? 6 : 7);
            EXPECT_EQ(ElementText(value.get()), expected);
        } else {
            ADD_FAILURE() << "unknown kind " << kind;
        }
    }
    // Guards against a fixture that has lost its 1904 cases, which would leave that workbook
    // unused without any failure.
    EXPECT_GT(cases1904, 0u) << "no case of the 1904 date system";
    BNFHelper::Reset();
}

} // namespace
} // namespace kelmo::sheettest
