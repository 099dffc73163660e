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

std::vector<uint8_t> SmallWorkbook()
{
    std::vector<uint8_t> sst;
    PutU32(sst, 3);
    PutU32(sst, 2);
    for (std::string text : { "alpha", "b\"eta" }) {
        PutU16(sst, static_cast<uint32_t>(text.size()));
        sst.push_back(0);
        sst.insert(sst.end(), text.begin(), text.end());
    }
    Rec label { 0x00FD, {} };
    for (uint16_t v : { 0, 0, 15 })
        PutU16(label.body, v);
    PutU32(label.body, 1);
    // =7 shared over B2:B3: the Formula, then its ShrFmla.
    Rec formula { 0x0006, {} };
    for (uint16_t v : { 1, 1, 15 })
        PutU16(formula.body, v);
    for (int i = 0; i < 6; ++i)
        formula.body.push_back(0);
    PutU16(formula.body, 0x401C);
    PutU16(formula.body, 0x0008);
    PutU32(formula.body, 0);
    PutU16(formula.body, 5);
    for (uint8_t b : { 0x01, 0x01, 0x00, 0x01, 0x00 })
        formula.body.push_back(b);
    Rec shared { 0x04BC, {} };
    for (uint16_t v : { 1, 2 })
        PutU16(shared.body, v);
    for (uint8_t b : { 1, 1, 0, 2, 3, 0, 0x1E, 7, 0 })
        shared.body.push_back(b);
    std::vector<Rec> chart { { 0x0809, BofBody(0x0020) }, Window2Rec(0x00B6), Eof() };
    return BuildWorkbook({ Window1Rec() }, { BoundSheetRec("Data"), BoundSheetRec("Chart", 2) }, { { 0x00FC, sst } },
        { SheetRecords({ Index0(), { 0x0055, { 8, 0 } }, ColInfoRec(1, 2, 3000), Dimensions0(), RowRec(0, 0, 2),
              RowRec(1, 1, 2), label, NumberRec(0, 1), formula, shared, Window2Rec(0x06B6) }),
            chart });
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
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Kelmo/golden/xls_records.txt", std::ios::binary);
    ASSERT_TRUE(in.good()) << "missing golden file xls_records.txt";
    std::ostringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(got, golden.str());
}

} // namespace
} // namespace kelmo::tool
