// A workbook read with its cells left in the file, its sheets written as
// CSV from the file's cell records, against the same workbook read whole
// and written from its model: the same bytes, or no bytes and the answer
// that the model must decide.

#include "XLSTestSupport.h"
#include "XLSWorkbookBuilder.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Spreadsheet/CSV/SpreadsheetCSV.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Engine/Base/Helpers/ErrorOb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo::xlstest {
namespace {

using Streamed = SpreadsheetCSV::StreamedWrite;

std::string Bytes(MemoryOutputStream& stream)
{
    MutableData* data = stream.GetData();
    return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string();
}

struct SheetCSV {
    std::string model;
    std::string streamed;
    Streamed status = Streamed::Failed;
};

// Each sheet of the file, both ways; none when the file does not open
// (then it opens neither way).
std::vector<SheetCSV> BothWays(const Data& file)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Workbook> whole = XLSReaderWriter::WorkbookFromXLSData(&file, error.get(), nullptr, false);
    RefPtr<Workbook> left = XLSReaderWriter::WorkbookFromXLSData(&file, error.get(), nullptr, true);
    EXPECT_EQ(bool(whole), bool(left));
    if (!whole || !left)
        return {};
    // As kelmo convert writes CSV: the stored results shown.
    whole->SetShowStoredResults(true);
    left->SetShowStoredResults(true);
    EXPECT_EQ(whole->GetWorksheetCount(), left->GetWorksheetCount());
    std::vector<SheetCSV> sheets;
    for (uint32_t i = 0; i < whole->GetWorksheetCount() && i < left->GetWorksheetCount(); ++i) {
        Worksheet& model = *whole->FindWorksheetByIndex(i);
        Worksheet& kept = *left->FindWorksheetByIndex(i);
        EXPECT_TRUE(kept.GetLowLevelWorksheet() && kept.GetLowLevelWorksheet()->LeavesCellsInFile());
        SheetCSV sheet;
        Ref<MemoryOutputStream> fromModel = MemoryOutputStream::Create(0);
        EXPECT_TRUE(SpreadsheetCSV::WriteWorksheetToCSVStream(model, *fromModel.get()));
        sheet.model = Bytes(*fromModel.get());
        Ref<MemoryOutputStream> fromFile = MemoryOutputStream::Create(0);
        sheet.status = SpreadsheetCSV::WriteStreamedWorksheetToCSVStream(kept, *fromFile.get());
        sheet.streamed = Bytes(*fromFile.get());
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

Ref<Data> FileData(const std::string& path)
{
    std::vector<uint8_t> bytes = FileBytes(path);
    return Data::Create(std::span<const uint8_t>(bytes.data(), bytes.size()));
}

// Written from the file: the model's bytes. Undecided: none written.
void ExpectSameAsModel(const std::vector<SheetCSV>& sheets, const std::string& what)
{
    for (size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE(what + " sheet " + std::to_string(i));
        ASSERT_NE(sheets[i].status, Streamed::Failed);
        if (sheets[i].status == Streamed::Written)
            EXPECT_EQ(sheets[i].streamed, sheets[i].model);
        else
            EXPECT_TRUE(sheets[i].streamed.empty());
    }
}

TEST(XLSCellStream, CorpusWorkbooksWriteTheModelsBytes)
{
    std::vector<std::string> files = XLSFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << CorpusDir();
    size_t written = 0;
    size_t undecided = 0;
    for (const std::string& name : files) {
        std::vector<SheetCSV> sheets = BothWays(*FileData(CorpusDir() + "/" + name));
        ExpectSameAsModel(sheets, name);
        for (const SheetCSV& sheet : sheets)
            (sheet.status == Streamed::Written ? written : undecided) += 1;
    }
    std::printf("corpus sheets written from their files %zu, left to the model %zu\n", written, undecided);
}

// Another program's records: dates, percent, fraction, scientific and
// sectioned formats, MulRk runs, texts in an SST with Continue records,
// formulas' stored texts, logicals and errors, a hidden row, formatted
// blanks and a value showing nothing past the values, a hidden sheet; and
// a workbook of the 1904 date system.
TEST(XLSCellStream, FixturesOfTheShownCasesAreWrittenFromTheFile)
{
    for (const char* name : { "cell_stream_cases.xls", "cell_stream_1904.xls" }) {
        std::vector<SheetCSV> sheets = BothWays(*FileData(std::string(KELMO_TEST_SOURCE_DIR) + "/XLS/data/" + name));
        ASSERT_FALSE(sheets.empty()) << name;
        for (const SheetCSV& sheet : sheets) {
            EXPECT_EQ(sheet.status, Streamed::Written) << name;
            EXPECT_EQ(sheet.streamed, sheet.model) << name;
        }
    }
    std::vector<SheetCSV> cases
        = BothWays(*FileData(std::string(KELMO_TEST_SOURCE_DIR) + "/XLS/data/cell_stream_cases.xls"));
    ASSERT_EQ(cases.size(), 3u);
    // The rectangle ends at the last value shown: not at the formatted
    // blanks, nor at the value its format hides.
    const std::string& shown = cases[0].streamed;
    EXPECT_EQ(shown.substr(0, 12), ",,,,,,,,,,\r\n");
    EXPECT_NE(shown.find("\"12.5%\",\" 3/4\",\"1.23E+04\""), std::string::npos);
    EXPECT_NE(shown.find("\"quote \"\" and, comma!\",\"TRUE\",\"#DIV/0!\",\"#N/A\""), std::string::npos);
    // The hidden row is the last one written.
    const std::string last = ",\"hidden row\",,,,,,,,,\r\n";
    ASSERT_GT(shown.size(), last.size());
    EXPECT_EQ(shown.substr(shown.size() - last.size()), last);
    EXPECT_EQ(cases[1].streamed, "\"in a hidden sheet\",\r\n,\r\n,\"7\"\r\n");
}

Ref<Data> WorkbookFile(const std::vector<Rec>& globals, const std::vector<std::vector<Rec>>& sheets)
{
    std::vector<Rec> bound;
    for (size_t i = 0; i < sheets.size(); ++i)
        bound.push_back(BoundSheetRec("S" + std::to_string(i + 1)));
    return CompoundFileOf(BuildWorkbook({}, bound, globals, sheets));
}

// A Formula record whose stored result is of the type (0 text, 1 logical,
// 2 error, 3 empty; another, none the reader knows) or, type 0xFF, the
// number.
Rec FormulaRec(uint16_t row, uint16_t col, uint8_t type, uint8_t value, const std::vector<uint8_t>& rgce)
{
    Rec rec = CellHead(0x0006, row, col);
    if (type == 0xFF) {
        const uint64_t bits = std::bit_cast<uint64_t>(double(value));
        PutU32(rec.body, uint32_t(bits));
        PutU32(rec.body, uint32_t(bits >> 32));
    } else {
        for (uint8_t byte : { type, uint8_t(0), value, uint8_t(0), uint8_t(0), uint8_t(0) })
            rec.body.push_back(byte);
        PutU16(rec.body, 0xFFFF);
    }
    PutU16(rec.body, 0);
    PutU32(rec.body, 0);
    PutU16(rec.body, uint32_t(rgce.size()));
    rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
    return rec;
}

Rec SstRec(uint32_t total, uint32_t unique, const std::vector<std::string>& texts)
{
    Rec rec { 0x00FC, {} };
    PutU32(rec.body, total);
    PutU32(rec.body, unique);
    for (const std::string& text : texts) {
        PutU16(rec.body, uint32_t(text.size()));
        rec.body.push_back(0);
        rec.body.insert(rec.body.end(), text.begin(), text.end());
    }
    return rec;
}

Rec LabelSstRec(uint16_t row, uint16_t col, uint32_t isst)
{
    Rec rec = CellHead(0x00FD, row, col);
    PutU32(rec.body, isst);
    return rec;
}

Rec MulRkRec(uint16_t row, uint16_t col, const std::vector<uint32_t>& rks)
{
    Rec rec { 0x00BD, {} };
    PutU16(rec.body, row);
    PutU16(rec.body, col);
    for (uint32_t rk : rks) {
        PutU16(rec.body, 15);
        PutU32(rec.body, rk);
    }
    PutU16(rec.body, uint32_t(col + rks.size() - 1));
    return rec;
}

Rec MulBlankRec(uint16_t row, uint16_t col, uint16_t count)
{
    Rec rec { 0x00BE, {} };
    PutU16(rec.body, row);
    PutU16(rec.body, col);
    for (uint16_t i = 0; i < count; ++i)
        PutU16(rec.body, 15);
    PutU16(rec.body, uint32_t(col + count - 1));
    return rec;
}

// RK of an integer.
uint32_t RkInt(int32_t value)
{
    return (uint32_t(value) << 2) | 2;
}

struct StreamCase {
    const char* what;
    std::vector<Rec> globals;
    std::vector<Rec> cells;
    Streamed status;
    const char* csv;
};

TEST(XLSCellStream, HandMadeSheetsWriteTheModelsBytesOrLeaveThemToIt)
{
    const std::vector<Rec> sst { SstRec(3, 2, { "one", "two" }) };
    const std::vector<StreamCase> cases {
        { "cells of every kind in order", sst,
            { RkRec(0, 1, RkInt(5)), LabelSstRec(0, 2, 1), NumRec(1, 0, 0.5), BoolErrRec(1, 1, 1, false),
                BoolErrRec(1, 2, 0x07, true), MulRkRec(2, 0, { RkInt(1), RkInt(2), RkInt(3) }), MulBlankRec(2, 3, 4) },
            Streamed::Written, ",\"5\",\"two\"\r\n\"0.5\",\"TRUE\",\"#DIV/0!\"\r\n\"1\",\"2\",\"3\"\r\n" },
        { "blank rows and columns at the edges", sst,
            { MulBlankRec(0, 0, 6), LabelSstRec(2, 1, 0), MulBlankRec(3, 0, 9), Rec(CellHead(0x0201, 5, 7)) },
            Streamed::Written, ",\r\n,\r\n,\"one\"\r\n" },
        { "formulas' stored results", sst,
            { FormulaRec(0, 0, 1, 0, IntTok(0)), FormulaRec(0, 1, 2, 0x2A, IntTok(0)),
                FormulaRec(0, 2, 3, 0, IntTok(0)), FormulaRec(0, 3, 0xFF, 9, IntTok(9)) },
            Streamed::Written, "\"FALSE\",\"#N/A\",,\"9\"\r\n" },
        { "a text formula's String record", sst,
            { FormulaRec(0, 0, 0, 0, IntTok(0)), Rec { 0x0207, { 3, 0, 0, 'a', 'b', 'c' } }, RkRec(0, 1, RkInt(4)) },
            Streamed::Written, "\"abc\",\"4\"\r\n" },
        { "a stored result of no known type", sst, { FormulaRec(0, 0, 5, 0, IntTok(6)) }, Streamed::Undecided,
            "\"6\"\r\n" },
        { "a row before the one read last", sst, { RkRec(1, 0, RkInt(1)), RkRec(0, 0, RkInt(2)) }, Streamed::Undecided,
            "\"2\"\r\n\"1\"\r\n" },
        { "a second record for one cell", sst, { RkRec(0, 0, RkInt(1)), LabelSstRec(0, 0, 1) }, Streamed::Undecided,
            "\"two\"\r\n" },
        { "a shared string past the table", sst, { LabelSstRec(0, 0, 9), RkRec(0, 1, RkInt(1)) }, Streamed::Written,
            ",\"1\"\r\n" },
        { "an SST counting more strings than it holds", { SstRec(1, 0x7FFFFFFF, { "x" }) },
            { LabelSstRec(0, 0, 0), LabelSstRec(0, 1, 100000) }, Streamed::Written, nullptr },
        { "a Dimensions record of 2^31 rows", sst,
            { Rec { 0x0200, { 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 5, 0, 0, 0 } }, RkRec(3, 0, RkInt(1)) },
            Streamed::Written, "\r\n\r\n\r\n\"1\"\r\n" },
        { "cell records cut short", sst,
            { RkRec(0, 0, RkInt(1)), Rec { 0x027E, { 1, 0, 0, 0 } }, Rec { 0x00FD, { 0, 0, 3, 0, 15, 0 } },
                RkRec(0, 1, RkInt(2)) },
            Streamed::Written, nullptr },
    };
    for (const StreamCase& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<SheetCSV> sheets = BothWays(*WorkbookFile(test.globals, { SheetRecords(test.cells) }));
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].status, test.status);
        if (test.csv) {
            EXPECT_EQ(sheets[0].model, test.csv);
        }
        ExpectSameAsModel(sheets, test.what);
    }
}

// A stream that ends inside a cell record's body or header, or whose last
// record claims more bytes than are there: the walk ends where the read
// ended.
TEST(XLSCellStream, StreamsCutInsideARecordEndWhereTheReadEnded)
{
    const std::vector<uint8_t> stream = BuildWorkbook({}, { BoundSheetRec("S") }, {},
        { { { 0x0809, BofBody(0x0010) }, RkRec(0, 0, RkInt(1)), RkRec(1, 0, RkInt(2)) } });
    std::vector<std::vector<uint8_t>> cut;
    for (size_t drop : { 3, 6, 12 })
        cut.emplace_back(stream.begin(), stream.end() - std::ptrdiff_t(drop));
    cut.push_back(stream);
    for (uint8_t byte : { 0x7E, 0x02, 0x40, 0x00, 0x02, 0x00 })
        cut.back().push_back(byte);
    for (size_t i = 0; i < cut.size(); ++i) {
        std::vector<SheetCSV> sheets = BothWays(*CompoundFileOf(cut[i]));
        ASSERT_EQ(sheets.size(), 1u) << i;
        EXPECT_EQ(sheets[0].status, Streamed::Written) << i;
        ExpectSameAsModel(sheets, "cut " + std::to_string(i));
    }
}

// The workbook only shows stored results through the file: recomputed
// formulas are the model's.
TEST(XLSCellStream, AWorkbookRecomputingFormulasIsLeftToTheModel)
{
    Ref<Data> file = WorkbookFile({}, { SheetRecords({ FormulaRec(0, 0, 0xFF, 1, IntTok(2)) }) });
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<kelmo::Workbook> left = XLSReaderWriter::WorkbookFromXLSData(file.get(), error.get(), nullptr, true);
    ASSERT_TRUE(left);
    left->SetShowStoredResults(false);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(0);
    EXPECT_EQ(SpreadsheetCSV::WriteStreamedWorksheetToCSVStream(*left->FindWorksheetByIndex(0), *out.get()),
        Streamed::Undecided);
    EXPECT_TRUE(Bytes(*out.get()).empty());
    // Nor is such a workbook ever saved.
    left->SetShowStoredResults(true);
    EXPECT_FALSE(bool(XLSReaderWriter::WorkbookToXLSData(*left, nullptr, error.get())));
}

} // namespace
} // namespace kelmo::xlstest
