// Tables as files define them: the definitions openpyxl reads from the
// corpus and from a workbook it writes (golden/table_styles_openpyxl.json,
// kept in step by tests/readers/table_styles_openpyxl.py) go through the
// set-up from texts, and each cell's style element must be the one worked
// out independently in Python from the table's geometry and switches.

#include "SheetShapeFakes.h"

#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace kelmo::sheettest {
namespace {

// The value of "key" in one line of the file: a string, or none for null.
// The file's strings hold no quotes or escapes.
std::optional<std::string> TextField(const std::string& line, const std::string& key)
{
    const std::string head = "\"" + key + "\": ";
    size_t at = line.find(head);
    if (at == std::string::npos || line.compare(at + head.size(), 1, "\"") != 0)
        return std::nullopt;
    at += head.size() + 1;
    return line.substr(at, line.find('"', at) - at);
}

bool FlagField(const std::string& line, const std::string& key)
{
    return line.find("\"" + key + "\": true") != std::string::npos;
}

// The integer tuples of the array under "key" ([[a, b], ...] or
// [[a, b, c], ...]); none for null.
std::optional<std::vector<std::vector<int64_t>>> TuplesField(const std::string& line, const std::string& key)
{
    const std::string head = "\"" + key + "\": [";
    size_t at = line.find(head);
    if (at == std::string::npos)
        return std::nullopt;
    at += head.size();
    const size_t end = line.find("]]", at);
    std::vector<std::vector<int64_t>> tuples;
    std::istringstream in(line.substr(at, end == std::string::npos ? 0 : end + 1 - at));
    char bracket = 0;
    while (in >> bracket && bracket == '[') {
        std::vector<int64_t> values;
        int64_t value = 0;
        char separator = ',';
        while (separator == ',' && in >> value >> separator)
            values.push_back(value);
        tuples.push_back(values);
        in >> separator; // the comma between tuples
    }
    return tuples;
}

Ref<String> Text(const std::optional<std::string>& text)
{
    return String::CreateFromUTF8(text.value_or("")).releaseNonNull();
}

TEST(SpreadsheetTableFiles, EveryCellTakesTheElementWorkedOutFromTheDefinition)
{
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Spreadsheet/golden/table_styles_openpyxl.json");
    ASSERT_TRUE(in) << "golden/table_styles_openpyxl.json";
    std::string line;
    size_t tables = 0, styledCells = 0;
    while (std::getline(in, line)) {
        if (line.rfind("{\"file\"", 0) != 0)
            continue;
        const std::string name = TextField(line, "name").value_or("?");
        SCOPED_TRACE(name);
        Ref<Workbook> workbook = Workbook::Create();
        Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"S").get());
        // The loader's steps: a style the file defines is built from its
        // elements; a name it does not define finds nothing.
        if (auto elements = TuplesField(line, "styleElements")) {
            Ref<SpreadsheetTableStyle> style = SpreadsheetTableStyle::Create(Text(TextField(line, "style")).get());
            for (const auto& element : *elements) {
                Ref<FormatInfo> info = FormatInfo::Create();
                Ref<FormatBackgroundInfo> background = FormatBackgroundInfo::Create();
                background->SetBgColor(SpreadsheetColor::Create(1, false, 0, 0x336699FFu, 0, 0));
                info->SetBackgroundInfo_(std::move(background));
                style->AddTableStyleElement(
                    SpreadsheetTableStyleElement::Create(std::move(info), uint32_t(element[1]), int32_t(element[0]))
                        .get());
            }
            style->SortTableStyleElements();
            workbook->AddTableStyle(style.get());
        }
        Ref<String> styleName = Text(TextField(line, "style"));
        Ref<SpreadsheetTable> table = SpreadsheetTable::Create(workbook->FindTableStyleByName(styleName.get()));
        table->Setname(Text(TextField(line, "name")).get());
        table->SetdisplayName(Text(TextField(line, "displayName")).get());
        table->Setref(Text(TextField(line, "ref")).get());
        if (auto header = TextField(line, "headerRowCount"))
            table->SetheaderRowCount(Text(header).get());
        if (auto totals = TextField(line, "totalsRowCount"))
            table->SettotalsRowCount(Text(totals).get());
        table->SetShowFirstColumn(FlagField(line, "showFirstColumn"));
        table->SetShowLastColumn(FlagField(line, "showLastColumn"));
        table->SetShowRowStripes(FlagField(line, "showRowStripes"));
        table->SetShowColumnStripes(FlagField(line, "showColumnStripes"));
        sheet->AddTable(table.get());
        EXPECT_EQ(workbook->FindTable(table->Getname()), table.get());

        auto cells = TuplesField(line, "cells");
        ASSERT_TRUE(cells && !cells->empty());
        for (const auto& cell : *cells) {
            SpreadsheetTableStyleElement* element
                = sheet->GetTableStyleManager()->GetFillElement(int32_t(cell[0]), int32_t(cell[1]), nullptr);
            EXPECT_EQ(element ? element->GetStyleType() : -1, cell[2]) << "at " << cell[0] << "," << cell[1];
            styledCells += cell[2] != -1;
        }
        ++tables;
    }
    EXPECT_GT(tables, 0u);
    EXPECT_GT(styledCells, 0u);
}

} // namespace
} // namespace kelmo::sheettest
