// CSV through the workbook: a text read into a new one-sheet workbook, each
// field as typed entry, and a sheet written as displayed, failures reported.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Spreadsheet/CellUnformattedValue.h"
#include "Engine/Spreadsheet/CSV/SpreadsheetCSV.h"

#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::sheettest;

namespace {

// The displayed values of the sheet's used area, rows joined by "|" and
// columns by ";", a missing cell as "-".
std::string Grid(Worksheet& sheet)
{
    std::string out;
    for (int32_t row = 0; row < sheet.GetRowCount(); ++row) {
        out += row ? "|" : "";
        for (int32_t col = 0; col < sheet.GetColCount(); ++col) {
            out += col ? ";" : "";
            out += sheet.GetCell(col, row) ? U8(sheet.GetCellValue(col, row).get()) : "-";
        }
    }
    return out;
}

std::string Written(Worksheet& sheet, SpreadsheetCSV::Values values = SpreadsheetCSV::Values::Displayed)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(0);
    EXPECT_TRUE(SpreadsheetCSV::WriteWorksheetToCSVStream(sheet, *stream.get(), values));
    MutableData* data = stream->GetData();
    return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string();
}

TEST(SpreadsheetCSV, ReadsFieldsAsTypedEntryIntoANewCleanWorkbook)
{
    struct Case {
        const char* csv;
        const char* grid;
    } const cases[] = {
        { "a,\"b,c\",d", "a;b,c;d" },
        { "\"x\"\"y\",x\"\"y,\"a\"x", "x\"y;x\"y;\"a\"x" },
        { "a,b\r\n\r\nc", "a;b|-;-|c;-" },
        { "\"l1\r\nl2\",z\r\nq", "l1\r\nl2;z|q;-" },
        // Column 1 receives empty input: a cell that shows nothing.
        { "a,,b", "a;;b" },
        // An unclosed quote runs to the end; the field keeps its opening quote,
        // as it does not end with one.
        { "a,\"open, to the end\nstill", "a;\"open, to the end\nstill" },
        { " \"a,b\"", " \"a;b\"" },
        // Typed entry: numbers (an exponent form takes a scientific format),
        // logicals, errors and formulas; a number too large stays text.
        { "1e3,007,-0.5,true,#n/a,=1+1,1e400", "1.00E+03;7;-0.5;TRUE;#N/A;2;1e400" },
        // A byte-order mark is not part of the first field; UTF-8 is kept.
        { "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        Ref<Workbook> workbook = SpreadsheetCSV::ReadWorkbookFromCSVData(Bytes(c.csv));
        ASSERT_EQ(workbook->GetWorksheetCount(), 1u);
        Worksheet& sheet = *workbook->FindWorksheetByIndex(0);
        EXPECT_EQ(U8(sheet.GetName_()), "Sheet1");
        EXPECT_FALSE(workbook->IsDirty());
        EXPECT_TRUE(sheet.GetCachingEnabled());
        EXPECT_EQ(Grid(sheet), c.grid);
    }
}

TEST(SpreadsheetCSV, WritesTheUsedAreaAsDisplayed)
{
    Ref<Workbook> workbook = SpreadsheetCSV::ReadWorkbookFromCSVData({});
    Worksheet& sheet = *workbook->FindWorksheetByIndex(0);
    EXPECT_EQ(Written(sheet), "");
    sheet.SetCellValue(0, 0, S(u"1").get(), nullptr);
    sheet.SetCellValue(2, 1, S(u"a\"b").get(), nullptr);
    sheet.SetCellValue(1, 0, S(u"12%").get(), nullptr);
    EXPECT_EQ(Written(sheet), "\"1\",\"12%\",\r\n,,\"a\"\"b\"\r\n");

    // Read back, the text is the same.
    const std::string first = Written(sheet);
    Ref<Workbook> again = SpreadsheetCSV::ReadWorkbookFromCSVData(Bytes(first));
    EXPECT_EQ(Written(*again->FindWorksheetByIndex(0)), first);
}

TEST(SpreadsheetCSV, WritesTheRectangleOfTheFieldsThatHoldAValue)
{
    // Each case: the cells (column, row, typed text; none makes a cell that
    // holds nothing, as a formatted blank) -> the CSV. Empty fields inside
    // the rectangle stay, as other programs write them; cells holding
    // nothing past its last column or row add nothing.
    struct Place {
        int32_t col;
        int32_t row;
        const char16_t* text;
    };
    struct Case {
        std::vector<Place> cells;
        const char* csv;
    } const cases[] = {
        { { { 0, 0, u"a" }, { 1, 1, u"b" }, { 2, 2, u"c" }, { 0, 4, u"e" } },
            "\"a\",,\r\n,\"b\",\r\n,,\"c\"\r\n,,\r\n\"e\",,\r\n" },
        { { { 0, 0, u"a" }, { 3, 0, nullptr }, { 1, 1, u"b" }, { 0, 6, nullptr }, { 9, 3, nullptr } },
            "\"a\",\r\n,\"b\"\r\n" },
        { { { 5, 9, nullptr }, { 0, 2, nullptr } }, "" },
        { { { 0, 0, nullptr }, { 1, 0, u"x" } }, ",\"x\"\r\n" },
        { { { 0, 3, u"1" } }, "\r\n\r\n\r\n\"1\"\r\n" },
        // A formula holds a value, whatever it shows.
        { { { 0, 0, u"a" }, { 2, 1, u"=\"\"" } }, "\"a\",,\r\n,,\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        Ref<Workbook> workbook = SpreadsheetCSV::ReadWorkbookFromCSVData({});
        Worksheet& sheet = *workbook->FindWorksheetByIndex(0);
        for (const Place& place : c.cells) {
            if (place.text)
                sheet.SetCellValue(place.col, place.row, S(place.text).get(), nullptr);
            else
                ASSERT_TRUE(sheet.GetOrCreateCell(place.col, place.row));
        }
        EXPECT_EQ(Written(sheet), c.csv);
        EXPECT_EQ(Written(sheet, SpreadsheetCSV::Values::Unformatted), c.csv);
    }
}

TEST(SpreadsheetCSV, WritesUnformattedValues)
{
    // Each entry typed into A1 -> its displayed and unformatted value.
    struct Case {
        const char* entry;
        const char* displayed;
        const char* unformatted;
    } const cases[] = {
        { "1e3", "1.00E+03", "1000" },
        { "12%", "12%", "0.12" },
        { "0.1", "0.1", "0.1" },
        { "=2/3", "0.666666667", "0.6666666666666666" },
        { "=-0", "0", "0" },
        { "true", "TRUE", "TRUE" },
        { "#n/a", "#N/A", "#N/A" },
        { "=1/0", "#DIV/0!", "#DIV/0!" },
        { "1e400", "1e400", "1e400" },
        { "a\"b", "a\"b", "a\"b" },
        // The engine's own code has no other form.
        { "=A1", "#CIRC!", "#CIRC!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Ref<Workbook> workbook = SpreadsheetCSV::ReadWorkbookFromCSVData({});
        Worksheet& sheet = *workbook->FindWorksheetByIndex(0);
        TypeEntry(sheet, 0, 0, c.entry);
        EXPECT_EQ(U8(sheet.GetCellValue(0, 0).get()), c.displayed);
        auto field = [](const std::string& text) {
            std::string quoted;
            for (char ch : text)
                quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            return "\"" + quoted + "\"\r\n";
        };
        EXPECT_EQ(Written(sheet, SpreadsheetCSV::Values::Unformatted), field(c.unformatted));
    }
    // An argument the engine refuses is a wrong value to other programs.
    EXPECT_EQ(std::u16string(CellUnformattedValue::ErrorCode(101)), u"#VALUE!");
    EXPECT_EQ(std::u16string(CellUnformattedValue::ErrorCode(2)), u"#DIV/0!");
    EXPECT_EQ(CellUnformattedValue::ErrorCode(100), nullptr);
    EXPECT_EQ(CellUnformattedValue::ErrorCode(0), nullptr);
}

TEST(SpreadsheetCSV, AFailedWriteIsReported)
{
    Ref<Workbook> workbook = SpreadsheetCSV::ReadWorkbookFromCSVData(Bytes("a,b\r\nc,d\r\n"));
    Ref<FailingStream> stream = adoptRef(new FailingStream(0));
    EXPECT_FALSE(SpreadsheetCSV::WriteWorksheetToCSVStream(*workbook->FindWorksheetByIndex(0), *stream.get()));
}

} // namespace
