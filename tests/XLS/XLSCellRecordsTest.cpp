/*
 * Checks how single cell, formula, row, column and index records turn body bytes into fields and
 * back. Where a body is parsed, hex bytes and their length go to ReadBody, the getters are
 * checked, and WriteBody's bytes are compared with expected ones, which differ from the input
 * where writing normalises a field. Number, token and flag arithmetic is checked on plain values.
 * Some records are read twice or changed between checks, so the order of statements within a test
 * matters.
 */
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "XLSTestSupport.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

TEST(XLSCellRecords, RkNumbersDecodeAndEncode)
{
    // The low two bits of raw choose the decoding: bit 0 divides by 100, bit 1 marks a signed
    // integer held in the 30 bits above; without bit 1 those bits are the top of a double. So 0x17
    // is 0x17 >> 2 = 5, over 100 = 0.05.
    struct Case {
        int32_t raw;
        double value;
    } decodes[] = {
        { 0x3FF00000, 1.0 },
        { 0x3FF00001, 0.01 },
        { 0x16, 5.0 },
        { 0x17, 0.05 },
        { static_cast<int32_t>(0xFFFFFFFE), -1.0 },
        { 2, 0.0 },
    };
    for (const Case& c : decodes) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(RKNumber::Create(c.raw)->GetValue(), c.value);
    }
    EXPECT_EQ(RKNumber::Create()->GetValue(), 0.0);
    Ref<RKNumber> number = RKNumber::Create();
    number->Set2DecimalPlaceValue(1.234);
    // 1.234 is held as the integer 123 with both flag bits set, 123 * 4 + 3 = 0x1EF, so the third
    // decimal is lost.
    EXPECT_EQ(number->GetlValue(), 0x1EF);
    EXPECT_EQ(number->GetValue(), 1.23);
    number->SetIntValue(5);
    EXPECT_EQ(number->GetlValue(), 0x16);
    number->SetDoubleValue(1.5);
    EXPECT_EQ(number->GetlValue(), 0x3FF80000);
    EXPECT_EQ(number->GetValue(), 1.5);
    number->SetDoubleValue(0.1);
    // The top word of 0.1 is 0x3FB99999, and clearing its two flag bits gives 0x3FB99998, so the
    // value comes back close but not equal.
    EXPECT_EQ(number->GetlValue(), 0x3FB99998);
    EXPECT_NE(number->GetValue(), 0.1);
    EXPECT_NEAR(number->GetValue(), 0.1, 1e-6);
}

TEST(XLSCellRecords, BoolErrValues)
{
    Ref<BoolErr> cell = BoolErr::Create();
    ASSERT_TRUE(ReadBody(cell, Hex("01 00 02 00 0f 00 01 00"), 8).ok);
    EXPECT_TRUE(cell->IsBool());
    EXPECT_TRUE(cell->GetBoolValue());
    // Reading into the same object replaces the earlier value. The last byte tells an error (1)
    // from a logical (0); the byte before it holds the code or the truth value.
    ASSERT_TRUE(ReadBody(cell, Hex("01 00 02 00 0f 00 07 01"), 8).ok);
    EXPECT_FALSE(cell->IsBool());
    EXPECT_EQ(cell->GetErrorValue(), 0x07);
    cell->SetBoolValue(true);
    EXPECT_EQ(cell->Getbes(), 1);
    EXPECT_EQ(ToHex(WriteBody(BoolErr::CreateError(3, 4, 5, 0x2A))), "03 00 04 00 05 00 2a 01");
}

TEST(XLSCellRecords, MultiCellRecordsHoldWhatTheirLengthSays)
{
    // The cell count follows from the body's length, not from colLast: six bytes are fixed, and a
    // MulRk cell takes six more, a MulBlank cell two. 18 bytes give (18 - 6) / 6 = 2 cells, and
    // colLast becomes 3 + 2 - 1 = 4 even where the bytes say 9.
    struct Case {
        const char* what;
        bool rk;
        std::string body;
        uint32_t cells;
        uint16_t colLast;
        std::string written;
    } cases[] = {
        { "MulRk of 18 bytes holds two cells", true, "01 00 03 00 0f 00 16 00 00 00 10 00 02 00 00 00 04 00", 2, 4,
            "01 00 03 00 0f 00 16 00 00 00 10 00 02 00 00 00 04 00" },
        { "MulRk colLast 9 with colFirst 3 and two cells reads 4", true,
            "01 00 03 00 0f 00 16 00 00 00 10 00 02 00 00 00 09 00", 2, 4,
            "01 00 03 00 0f 00 16 00 00 00 10 00 02 00 00 00 04 00" },
        { "MulRk colLast below colFirst", true, "01 00 05 00 0f 00 16 00 00 00 02 00", 1, 5,
            "01 00 05 00 0f 00 16 00 00 00 05 00" },
        { "MulRk without cells is empty", true, "01 00 00 00 00 00", 0, 0, "01 00 00 00 00 00" },
        { "MulBlank of 12 bytes holds three cells", false, "02 00 01 00 0f 00 10 00 11 00 03 00", 3, 3,
            "02 00 01 00 0f 00 10 00 11 00 03 00" },
        { "MulBlank without cells is empty", false, "02 00 07 00 06 00", 0, 6, "02 00 07 00 06 00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> body = Hex(c.body);
        uint32_t length = static_cast<uint32_t>(body.size());
        if (c.rk) {
            Ref<MulRk> record = MulRk::Create();
            ASSERT_TRUE(ReadBody(record, body, length).ok);
            EXPECT_EQ(record->GetCellCount(), c.cells);
            EXPECT_EQ(record->GetcolLast(), c.colLast);
            EXPECT_EQ(ToHex(WriteBody(record)), ToHex(Hex(c.written)));
        } else {
            Ref<MulBlank> record = MulBlank::Create();
            ASSERT_TRUE(ReadBody(record, body, length).ok);
            EXPECT_EQ(record->GetCellCount(), c.cells);
            EXPECT_EQ(record->GetcolLast(), c.colLast);
            EXPECT_EQ(ToHex(WriteBody(record)), ToHex(Hex(c.written)));
        }
    }
    Ref<MulRk> two = MulRk::Create();
    ASSERT_TRUE(ReadBody(two, Hex(cases[0].body), 18).ok);
    EXPECT_EQ(two->GetValue(0), 5.0);
    EXPECT_EQ(two->GetIXFE(1), 0x10);
}

TEST(XLSCellRecords, FormulaRecordsSetAlwaysCalcOnWriting)
{
    Ref<Formula> formula = Formula::Create();
    // The eight result bytes end in ff ff, which marks a result that is no number: byte 1, counted
    // from one, is its type and byte 3 its value.
    std::vector<uint8_t> body = Hex("01 00 02 00 0f 00  01 00 01 00 00 00 ff ff  00 00  00 00 00 00");
    ASSERT_TRUE(ReadBody(formula, body, 20).ok);
    EXPECT_EQ(formula->GetformulaLength(), 0u);
    EXPECT_FALSE(formula->IsNumberResult());
    EXPECT_EQ(formula->Getbyte(1), 1);
    EXPECT_EQ(formula->Getbyte(3), 1);
    EXPECT_EQ(ToHex(WriteBody(formula)), "01 00 02 00 0f 00 01 00 01 00 00 00 ff ff 01 00 00 00 00 00");
    // The always-calculate bit goes into the written bytes alone; the record's own flags stay as
    // read.
    EXPECT_EQ(formula->GetwFlags(), 0);
    formula->ClearCachedResult();
    EXPECT_TRUE(formula->IsNumberResult());
    EXPECT_EQ(formula->GetNumberResult(), 0.0);

    Ref<Formula> tokens = Formula::Create();
    body = Hex("00 00 00 00 00 00  00 00 00 00 00 00 f0 3f  08 00  00 00 00 00  1e 05 00");
    ASSERT_TRUE(ReadBody(tokens, body, 23).ok);
    EXPECT_EQ(tokens->GetNumberResult(), 1.0);
    // The length is what the body holds past the 20 fixed bytes: 23 - 20 = 3.
    EXPECT_EQ(tokens->GetformulaLength(), 3u);
    EXPECT_TRUE(tokens->HasFlag(Formula::kfShrFmla));

    Ref<Table_> table = Table_::Create();
    ASSERT_TRUE(ReadBody(table, Hex("03 00 04 00 01 02 04 00 05 00 01 00 06 00 02 00 ff ff"), 18).ok);
    // Flags 04 become 05, and the two bytes past the 16 the record uses are not written back.
    EXPECT_EQ(ToHex(WriteBody(table)), "03 00 04 00 01 02 05 00 05 00 01 00 06 00 02 00");
    Ref<XLS_Array> array = XLS_Array::Create();
    ASSERT_TRUE(ReadBody(array, Hex("00 00 01 00 00 01 00 00 00 00 00 00 1e 01 00"), 15).ok);
    EXPECT_EQ(ToHex(WriteBody(array)), "00 00 01 00 00 01 01 00 00 00 00 00 1e 01 00");
    Ref<ShrFmla> shared = ShrFmla::Create();
    ASSERT_TRUE(ReadBody(shared, Hex("00 00 09 00 00 00 aa 0a 1e 01 00"), 11).ok);
    EXPECT_EQ(ToHex(WriteBody(shared)), "00 00 09 00 00 00 aa 0a 1e 01 00");
}

TEST(XLSCellRecords, TokenBase)
{
    // The third argument is a mask that wraps offsets round the grid: 2 - 5 = -3, and -3 & 255 =
    // 253.
    EXPECT_EQ(PtgRecord::OffsetRowCol(2, -5, 255), 253);
    EXPECT_EQ(PtgRecord::OffsetRowCol(65535, 1, 65535), 0);
    // The low five bits come from the first token and the class bits (0x60) from the second: 0x04
    // | 0x40 = 0x44.
    EXPECT_EQ(PtgRecord::CopyDataType(0x24, 0x41), 0x44);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(4);
    ASSERT_TRUE(PtgRecord::init(0x1901)->WriteToStreamWithRecordNumber(out.get()));
    ASSERT_TRUE(PtgRecord::init(0x44)->WriteToStreamWithRecordNumber(out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    EXPECT_EQ(ToHex({ bytes, bytes + count }), "19 01 44");
}

TEST(XLSCellRecords, RowAndColumnFlags)
{
    Ref<Row> row = Row::Create(0, 0, 0, 300, 0, 0, 0x100, false);
    row->Setixfe_val(15);
    EXPECT_EQ(row->WrittenFlags(), 0xF0100u);
    Ref<Row> read = Row::Create();
    ASSERT_TRUE(ReadBody(read, Hex("00 00 00 00 00 00 2c 01 00 00 00 00 47 01 ff 0f"), 16).ok);
    EXPECT_EQ(read->GetiOutLevel(), 7);
    EXPECT_TRUE(read->GetfUnsynced());
    EXPECT_EQ(read->Getixfe_val(), 0xFFF);
    EXPECT_EQ(read->WrittenFlags(), 0x0FFF0147u);
    ASSERT_TRUE(ReadBody(read, Hex("00 00 00 00 00 00 2c 01 00 00 00 00 00 00 00 00"), 16).ok);
    // Bit 0x100 is set on writing even when the bytes read had it clear, and no flag of the
    // earlier read remains.
    EXPECT_EQ(read->WrittenFlags(), 0x100u);

    Ref<ColInfo> info = ColInfo::Create();
    ASSERT_TRUE(ReadBody(info, Hex("00 00 03 00 00 09 0f 00 01 07 00 00"), 12).ok);
    EXPECT_EQ(info->WrittenFlags(), 0x0701);
    info->SetfBestFit(true);
    EXPECT_EQ(info->WrittenFlags(), 0x0705);
    Ref<ColInfo> cut = ColInfo::Create();
    ASSERT_TRUE(ReadBody(cut, Hex("00 00 03 00 00 09 0f 00 01 07 00"), 11).ok);
    // A body one byte short is accepted and written back at its own 11 bytes, not padded to 12.
    EXPECT_EQ(ToHex(WriteBody(cut)), "00 00 03 00 00 09 0f 00 01 07 00");
    RefPtr<XLSRecord> clone = info->Clone();
    ASSERT_TRUE(clone);
    EXPECT_EQ(ToHex(WriteBody(*clone)), ToHex(WriteBody(info)));

    Ref<DefaultRowHeight> height = DefaultRowHeight::Create();
    ASSERT_TRUE(ReadBody(height, Hex("f2 00 40 01"), 4).ok);
    // Flag 0x02 hides the rows, so the height reads as 0 while the stored 320 stays reachable.
    EXPECT_EQ(height->GetHeight(), 0);
    EXPECT_EQ(height->GetmiyRwHidden(), 320);
    EXPECT_EQ(ToHex(WriteBody(height)), "02 00 40 01");
}

TEST(XLSCellRecords, IndexBlocks)
{
    struct Case {
        const char* what;
        // A block covers 32 rows and rwMac is one past the last row, so 33 rows round up to 2
        // blocks.
        uint32_t rwMic, rwMac, blocks;
    } cases[] = {
        { "rows 0-32", 0, 33, 2 },
        { "no rows", 0, 0, 0 },
        { "rwMic above rwMac", 70000, 5, 0 },
        { "the whole sheet", 0, 65536, 2048 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Index> index = Index::Create();
        index->SetrwMic(c.rwMic);
        index->SetrwMac(c.rwMac);
        EXPECT_EQ(index->GetNumBlocks(), c.blocks);
        EXPECT_EQ(WriteBody(index).size(), 16 + 4 * c.blocks);
    }
    Ref<Index> read = Index::Create();
    std::vector<uint8_t> body(30, 0);
    body[8] = 40;
    Parsed parsed = ReadBody(read, body, 30);
    EXPECT_TRUE(parsed.ok);
    // rwMac 40 needs two blocks, 16 + 2 * 4 = 24 bytes; the six left over are still passed.
    EXPECT_EQ(parsed.endOffset, 30u);
    EXPECT_EQ(read->GetrwMac(), 40u);
}

} // namespace
