// kelmo dump's "records" printer over a hand-built XLS workbook, against a
// golden file (tests/Kelmo/golden/xls_records.txt): the substream lines,
// parsed and raw records, the cell table with a formula's ShrFmla, and the
// shared string counts.

#include "Printers/XLSPrinter.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "XLS/XLSWorkbookBuilder.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kelmo::tool {
namespace {

using namespace kelmo::xlstest;

// Returns the bare bytes of one workbook stream with a worksheet "Data" and a chart sheet "Chart".
// The printers take a compound file, so a caller has to wrap the bytes first. The token test and
// the golden file both depend on this content, so a change here changes what both expect.
std::vector<uint8_t> SmallWorkbook()
{
    std::vector<uint8_t> sst;
    // The table starts with its total count of references (3) and its count of distinct strings
    // (2). The second number must match the strings written by the loop below.
    PutU32(sst, 3);
    PutU32(sst, 2);
    for (std::string text : { "alpha", "b\"eta" }) {
        PutU16(sst, static_cast<uint32_t>(text.size()));
        // A zero flags byte means one byte a character, which is why size() serves both as the
        // character count above and as the number of bytes that follow.
        sst.push_back(0);
        sst.insert(sst.end(), text.begin(), text.end());
    }
    Rec label { 0x00FD, {} };
    for (uint16_t v : { 0, 0, 15 })
        PutU16(label.body, v);
    // Index 1 counts from zero, so the cell shows the string with the quotation mark in it.
    PutU32(label.body, 1);
    // =7 shared over B2:B3: the Formula, then its ShrFmla.
    Rec formula { 0x0006, {} };
    for (uint16_t v : { 1, 1, 15 })
        PutU16(formula.body, v);
    // The cached result is an eight-byte double: six zero bytes and then 0x401C give
    // 0x401C000000000000, which is 7.0, the value the shared formula yields.
    for (int i = 0; i < 6; ++i)
        formula.body.push_back(0);
    PutU16(formula.body, 0x401C);
    PutU16(formula.body, 0x0008);
    PutU32(formula.body, 0);
    PutU16(formula.body, 5);
    // The cell's own five bytes of formula are just a pointer (token 0x01) to row 1, column 1, the
    // first cell of the shared range. The real tokens stand in the ShrFmla, which has to come
    // right after this record.
    for (uint8_t b : { 0x01, 0x01, 0x00, 0x01, 0x00 })
        formula.body.push_back(b);
    Rec shared { 0x04BC, {} };
    for (uint16_t v : { 1, 2 })
        PutU16(shared.body, v);
    // Columns 1 to 1, a reserved byte, a use count of 2, a token length of 3, then the tokens:
    // 0x1E with the 16-bit integer 7.
    for (uint8_t b : { 1, 1, 0, 2, 3, 0, 0x1E, 7, 0 })
        shared.body.push_back(b);
    std::vector<Rec> chart { { 0x0809, BofBody(0x0020) }, Window2Rec(0x00B6), Eof() };
    return BuildWorkbook({ Window1Rec() }, { BoundSheetRec("Data"), BoundSheetRec("Chart", 2) }, { { 0x00FC, sst } },
        { SheetRecords({ Index0(), { 0x0055, { 8, 0 } }, ColInfoRec(1, 2, 3000), Dimensions0(), RowRec(0, 0, 2),
              RowRec(1, 1, 2), label, NumberRec(0, 1), formula, shared, Window2Rec(0x06B6) }),
            chart });
}

RefPtr<CompoundFile> AsCompoundFile(const std::vector<uint8_t>& stream)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(4096);
    if (!CompoundFileHelper::WriteDataToCompoundFileStream(
            *out, 2, stream.data(), static_cast<uint32_t>(stream.size()), String::Create(u"Workbook").get()))
        return nullptr;
    uint32_t count = 0;
    // The bytes belong to the output stream, so they are copied into a vector before the reader
    // gets them.
    const uint8_t* bytes = out->GetBytes(&count);
    Ref<Data> data = Data::Create(std::vector<uint8_t>(bytes, bytes + count));
    return CompoundFileHelper::ReadCompoundFileFromData(data.get());
}

std::string Printed(void (*print)(CompoundFile&, const std::string&, std::FILE*), CompoundFile& file)
{
    char* text = nullptr;
    size_t length = 0;
    std::FILE* printed = open_memstream(&text, &length);
    if (!printed)
        return {};
    print(file, "small.xls", printed);
    // The stream must be closed before text and length are read, since open_memstream brings them
    // up to date on a flush or close. The buffer then belongs to this function, which frees it.
    std::fclose(printed);
    std::string got(text, length);
    std::free(text);
    return got;
}

TEST(XLSRecordsView, TokensAndNames)
{
    // A workbook name and a sheet's print area (a built-in name), both
    // over the self-referencing SupBook's first sheet.
    auto lbl = [](uint16_t flags, const std::string& name, uint16_t itab, std::vector<uint8_t> rgce) {
        Rec rec { 0x0018, {} };
        PutU16(rec.body, flags);
        rec.body.push_back(0);
        rec.body.push_back(static_cast<uint8_t>(name.size()));
        PutU16(rec.body, static_cast<uint32_t>(rgce.size()));
        PutU16(rec.body, 0);
        // The sheet number counts from one, with 0 for a name of the whole workbook. So itab 1 is
        // printed below as scope 0, the sheet "Data".
        PutU16(rec.body, itab);
        PutU32(rec.body, 0);
        rec.body.push_back(0);
        rec.body.insert(rec.body.end(), name.begin(), name.end());
        rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
        return rec;
    };
    Rec supBook { 0x01AE, { 2, 0, 0x01, 0x04 } };
    Rec externSheet { 0x0017, { 1, 0, 0, 0, 0, 0, 0, 0 } };
    // Token 0x3A holds row 1 and column 0xC001, whose two top bits mark both parts as relative: B2
    // without dollar signs. Token 0x3B holds rows 0 to 9 and columns 0 to 2 with those bits clear:
    // $A$1:$C$10.
    std::vector<uint8_t> stream = BuildWorkbook({ Window1Rec() }, { BoundSheetRec("Data"), BoundSheetRec("Chart", 2) },
        { supBook, externSheet, lbl(0, "Total", 0, { 0x3A, 0, 0, 1, 0, 0x01, 0xC0 }),
            lbl(0x0020, "\x06", 1, { 0x3B, 0, 0, 0, 0, 9, 0, 0, 0, 2, 0 }) },
        { SheetRecords({ Dimensions0() }), { { 0x0809, BofBody(0x0020) }, Eof() } });
    RefPtr<CompoundFile> names = AsCompoundFile(stream);
    ASSERT_TRUE(names);
    EXPECT_EQ(Printed(PrintXLSNames, *names),
        "\"Total\" scope=workbook text=\"Data!B2\"\n"
        "\"_xlnm.Print_Area\" scope=0:\"Data\" text=\"Data!$A$1:$C$10\"\n");
    RefPtr<CompoundFile> small = AsCompoundFile(SmallWorkbook());
    ASSERT_TRUE(small);
    EXPECT_EQ(Printed(PrintXLSTokens, *small),
        "Data!B2 kind=shared ref=B2:B3\n"
        "  0 PtgInt 0x1E value=7\n"
        "  text=\"7\"\n");
}

TEST(XLSRecordsView, MatchesTheGoldenFile)
{
    std::vector<uint8_t> stream = SmallWorkbook();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(4096);
    ASSERT_TRUE(CompoundFileHelper::WriteDataToCompoundFileStream(
        *out, 2, stream.data(), static_cast<uint32_t>(stream.size()), String::Create(u"Workbook").get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    Ref<Data> data = Data::Create(std::vector<uint8_t>(bytes, bytes + count));
    RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(data.get());
    ASSERT_TRUE(file);
    char* text = nullptr;
    size_t length = 0;
    std::FILE* printed = open_memstream(&text, &length);
    ASSERT_TRUE(printed);
    PrintXLSRecords(*file, "small.xls", printed);
    std::fclose(printed);
    std::string got(text, length);
    std::free(text);
    // Binary mode keeps line ends as stored, so the comparison is byte for byte.
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Kelmo/golden/xls_records.txt", std::ios::binary);
    ASSERT_TRUE(in.good()) << "missing golden file xls_records.txt";
    std::ostringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(got, golden.str());
}

} // namespace
} // namespace kelmo::tool
