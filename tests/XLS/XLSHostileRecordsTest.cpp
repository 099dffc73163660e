/*
 * Feeds record classes bodies that are cut short, overlong or in an older layout, and checks that
 * reading ends at the stated length whether or not it succeeds. The kKinds table supplies a maker
 * and a valid body for each class; the prefix and long-body tests run over the whole table, and
 * the cell table test picks five of its rows by name. That test reads the same bytes once through
 * the class and once through a whole workbook, and compares the records as written. The last test
 * sets the version on the helper and passes that helper to both reading and writing.
 */
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSFontFormatPalette.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "XLSTestSupport.h"
#include "XLSWorkbookBuilder.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

// One record class under test: make gives a fresh, unread record, so that no field is left over
// from the length tried before.
struct Kind {
    const char* what;
    RefPtr<XLSRecord> (*make)();
    std::string body;
    // The shortest prefix that still reads (bodies whose length decides
    // how much they hold read shorter ones too).
    uint32_t shortest;
};

// Where shortest is less than the whole body, the rest is optional or open-ended. MulRk reads from
// 6 of its 18 bytes on, since the length decides how many cells it holds; RRTabId is a bare list,
// so even an empty body reads. A class with fixed fields, such as Blank, needs its full 6 bytes.
const Kind kKinds[] = {
    { "Blank", [] { return RefPtr<XLSRecord>(Blank::Create()); }, "01 00 02 00 0f 00", 6 },
    { "BoolErr", [] { return RefPtr<XLSRecord>(BoolErr::Create()); }, "01 00 02 00 0f 00 07 01", 8 },
    { "Number", [] { return RefPtr<XLSRecord>(XLS_Number::Create()); }, "01 00 02 00 0f 00 00 00 00 00 00 00 f0 3f",
        14 },
    { "RK", [] { return RefPtr<XLSRecord>(RK::Create()); }, "01 00 02 00 0f 00 16 00 00 00", 10 },
    { "LabelSst", [] { return RefPtr<XLSRecord>(LabelSst::Create()); }, "01 00 02 00 0f 00 05 00 00 00", 10 },
    { "MulRk", [] { return RefPtr<XLSRecord>(MulRk::Create()); },
        "01 00 03 00 0f 00 16 00 00 00 10 00 02 00 00 00 04 00", 6 },
    { "MulBlank", [] { return RefPtr<XLSRecord>(MulBlank::Create()); }, "02 00 01 00 0f 00 10 00 11 00 03 00", 6 },
    { "Formula", [] { return RefPtr<XLSRecord>(Formula::Create()); },
        "01 00 02 00 0f 00 00 00 00 00 f0 3f 00 00 00 00 00 00 00 00 1e 05 00", 20 },
    { "XLS_Array", [] { return RefPtr<XLSRecord>(XLS_Array::Create()); },
        "00 00 01 00 00 01 00 00 00 00 00 00 1e 01 00", 12 },
    { "ShrFmla", [] { return RefPtr<XLSRecord>(ShrFmla::Create()); }, "00 00 09 00 00 00 aa 0a 1e 01 00", 8 },
    { "Table_", [] { return RefPtr<XLSRecord>(Table_::Create()); }, "03 00 04 00 01 02 04 00 05 00 01 00 06 00 02 00",
        16 },
    { "Row", [] { return RefPtr<XLSRecord>(Row::Create()); }, "00 00 00 00 00 00 2c 01 00 00 00 00 00 01 00 00", 16 },
    { "ColInfo", [] { return RefPtr<XLSRecord>(ColInfo::Create()); }, "00 00 03 00 00 09 0f 00 01 07 00 00", 10 },
    { "Dimensions", [] { return RefPtr<XLSRecord>(Dimensions::Create()); }, "00 00 00 00 05 00 00 00 00 00 03 00 00 00",
        14 },
    { "DefaultRowHeight", [] { return RefPtr<XLSRecord>(DefaultRowHeight::Create()); }, "00 00 2c 01", 4 },
    { "DefColWidth", [] { return RefPtr<XLSRecord>(DefColWidth::Create()); }, "08 00", 2 },
    { "Index", [] { return RefPtr<XLSRecord>(Index::Create()); },
        "00 00 00 00 00 00 00 00 21 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 16 },
    { "XF", [] { return RefPtr<XLSRecord>(XF::Create()); },
        "05 00 a4 00 01 00 21 2d 81 fc 12 34 c5 a2 12 34 56 f8 41 c1", 20 },
    { "XFCRC", [] { return RefPtr<XLSRecord>(XFCRC::Create()); },
        "7c 08 00 00 00 00 00 00 00 00 00 00 00 00 10 00 78 56 34 12", 20 },
    { "XLS_Font", [] { return RefPtr<XLSRecord>(XLS_Font::Create()); },
        "c8 00 00 00 08 00 90 01 00 00 00 02 01 00 05 00 41 72 69 61 6c", 21 },
    { "XLS_Format", [] { return RefPtr<XLSRecord>(XLS_Format::Create()); }, "a4 00 03 00 00 30 2e 30", 8 },
    { "XLS_Palette", [] { return RefPtr<XLSRecord>(XLS_Palette::Create()); }, "02 00 01 02 03 00 04 05 06 00", 10 },
    { "BOF", [] { return RefPtr<XLSRecord>(BOF::Create()); }, "00 06 10 00 ec 15 cd 07 c1 c0 00 00 06 03 00 00", 8 },
    { "BoundSheet8", [] { return RefPtr<XLSRecord>(BoundSheet8::Create()); }, "10 20 00 00 02 00 02 01 41 00 42 00",
        12 },
    { "CodePage_", [] { return RefPtr<XLSRecord>(CodePage_::Create()); }, "e4 04", 2 },
    { "Country", [] { return RefPtr<XLSRecord>(Country::Create()); }, "01 00 2c 00", 4 },
    { "Window1", [] { return RefPtr<XLSRecord>(Window1::Create()); },
        "00 00 00 00 00 64 1c 39 38 00 00 00 00 00 01 00 f4 01", 18 },
    { "RRTabId", [] { return RefPtr<XLSRecord>(RRTabId::Create()); }, "01 00 02 00", 0 },
    { "Compat12", [] { return RefPtr<XLSRecord>(Compat12::Create()); },
        "8c 08 00 00 00 00 00 00 00 00 00 00 00 00 01 00", 16 },
    { "PhoneticInfo", [] { return RefPtr<XLSRecord>(PhoneticInfo::Create()); },
        "00 00 01 00 02 00 00 00 01 00 00 00 00 00 02 00 02 00 00 00 00 00", 22 },
};

TEST(XLSHostileRecords, EveryPrefixOfEveryBodyReadsWithinItself)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        std::vector<uint8_t> body = Hex(kind.body);
        // Runs from the empty body up to and including the whole one.
        for (uint32_t length = 0; length <= body.size(); ++length) {
            SCOPED_TRACE(length);
            RefPtr<XLSRecord> record = kind.make();
            // The prefix ends the heap block: a read past it is caught.
            std::vector<uint8_t> prefix(body.begin(), body.begin() + length);
            Parsed parsed = ReadBody(*record, prefix, length);
            // The reader must leave the stream at the record's end even after a failure, or the
            // next record header would be looked for at the wrong place.
            EXPECT_EQ(parsed.endOffset, length);
            if (length == body.size()) {
                EXPECT_TRUE(parsed.ok);
            } else if (length < kind.shortest) {
                EXPECT_FALSE(parsed.ok);
            }
            // A record read from a prefix may hold fewer items than the full one. Writing it must
            // cope with that state; the result is not compared, and 0x0001 is only a number to
            // write under.
            if (parsed.ok) {
                Ref<MemoryOutputStream> out = MemoryOutputStream::Create(32);
                Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
                record->WriteToStreamWithContinueRecords(0x0001, helper.get(), out.get());
            }
        }
    }
}

// Gives the whole written record, header included, as bytes that can be compared. The bytes are
// copied into the vector, so they outlive the local stream. A failed write is reported but still
// returns what was written up to then.
std::vector<uint8_t> Written(XLSRecord& record, uint16_t number)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(32);
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    EXPECT_TRUE(record.WriteToStreamWithContinueRecords(number, helper.get(), out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return std::vector<uint8_t>(bytes, bytes + count);
}

// The sheet's cell table reads the constant cells itself: each prefix of
// each body, and a body with bytes past its fields, gives the record its
// class reads (or, where the class fails, no cell and the record kept as
// read), and the records after it still read.
TEST(XLSHostileRecords, CellTableReadsTheRecordsItsClassesRead)
{
    const std::pair<const char*, uint16_t> cells[] = { { "Blank", Blank::kRecordNumber },
        { "BoolErr", BoolErr::kRecordNumber }, { "Number", XLS_Number::kRecordNumber }, { "RK", RK::kRecordNumber },
        { "LabelSst", LabelSst::kRecordNumber } };
    for (auto [what, number] : cells) {
        SCOPED_TRACE(what);
        const Kind* kind = nullptr;
        // Goes through the whole table and keeps the match; kKinds is static, so the pointer stays
        // valid. The name in cells must equal the one in kKinds exactly, or the assertion below
        // stops the test.
        for (const Kind& candidate : kKinds)
            kind = std::string(candidate.what) == what ? &candidate : kind;
        ASSERT_NE(kind, nullptr);
        std::vector<uint8_t> full = Hex(kind->body);
        std::vector<uint8_t> longer = full;
        // Three bytes past the fields, none of them zero, so that a reader taking them for data
        // would show up in the comparison. Blank is thus tried at lengths 0 to 9.
        longer.insert(longer.end(), { 0xAA, 0xBB, 0xCC });
        for (uint32_t length = 0; length <= longer.size(); ++length) {
            SCOPED_TRACE(length);
            std::vector<uint8_t> body(longer.begin(), longer.begin() + length);
            RefPtr<XLSRecord> expected = kind->make();
            // The class's own reading sets the expectation for the workbook reading below: whether
            // there is a cell, and what it holds.
            const bool reads = ReadBody(*expected, body, length).ok;
            // The record under test comes first and a Number at row 5, column 3 follows, so a
            // wrong end offset in the first would lose the second.
            std::vector<uint8_t> stream = BuildWorkbook(
                {}, { BoundSheetRec("A") }, {}, { SheetRecords({ Rec { number, body }, NumRec(5, 3, 2.5) }) });
            Ref<XLSDocument> document = XLSDocument::Create();
            ASSERT_TRUE(document->ReadWorkbookStream(stream));
            auto* sheet = static_cast<XLSWorksheet*>(document->GetSheet(0));
            ASSERT_NE(sheet, nullptr);
            // GetCell takes the column first, while the bodies begin with the row: 01 00 02 00 is
            // row 1, column 2. All five bodies use that position.
            const XLSCell* cell = sheet->GetCell(2, 1);
            ASSERT_EQ(cell != nullptr, reads);
            if (cell) {
                EXPECT_EQ(cell->GetRecordNumber(), number);
                // Comparing written bytes covers each field the record writes without naming the
                // fields class by class.
                EXPECT_EQ(Written(*cell->GetCellValue(), number), Written(*expected, number));
            } else {
                bool kept = false;
                // A body that its class cannot read must remain in the sheet's list under its
                // number with the same raw bytes, so that it is not lost.
                for (const Ref<XLSDocumentRecord>& record : sheet->GetRecords())
                    kept = kept || (record->GetRecordNumber() == number && record->GetRawData() == body);
                EXPECT_TRUE(kept);
            }
            // The Number written as row 5, column 3 is still found, so reading went on at the
            // right byte after the record before it.
            const XLSCell* after = sheet->GetCell(3, 5);
            ASSERT_NE(after, nullptr);
            EXPECT_EQ(after->GetRecordNumber(), XLS_Number::kRecordNumber);
        }
    }
}

TEST(XLSHostileRecords, LongBodiesReadAndWriteWithinThemselves)
{
    // 0xFFFF is the largest length a 16-bit length field can state. Zeros give the smallest
    // counts, 0xFF the largest, and the third body a mixture.
    std::vector<std::vector<uint8_t>> bodies
        = { std::vector<uint8_t>(0xFFFF, 0x00), std::vector<uint8_t>(0xFFFF, 0xFF), std::vector<uint8_t>(0xFFFF) };
    // The shifted term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is 256 * 131 + 1, whose low byte is 1.
    for (size_t i = 0; i < bodies[2].size(); ++i)
        bodies[2][i] = static_cast<uint8_t>(i * 131 + (i >> 8));
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        for (auto& body : bodies) {
            RefPtr<XLSRecord> record = kind.make();
            Parsed parsed = ReadBody(*record, body, 0xFFFF);
            EXPECT_EQ(parsed.endOffset, 0xFFFFu);
            if (parsed.ok) {
                Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
                Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
                // Writing may refuse what was read from such a body; only the size of a successful
                // write is checked.
                if (record->WriteToStreamWithContinueRecords(0x0001, helper.get(), out.get())) {
                    uint32_t count = 0;
                    out->GetBytes(&count);
                    // A header of 4 bytes, at most the 65535 bytes read, and room for eight more
                    // headers. In pieces of 8224 bytes the body makes eight records, the first and
                    // seven Continue records, so the bound has one header to spare. A writer that
                    // repeated or invented data would exceed it.
                    EXPECT_LE(count, 4u + 0xFFFF + 4 * 8);
                }
            }
        }
    }
}

TEST(XLSHostileRecords, OlderFormRecordsFailOrReadTheirOwnForm)
{
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    // The version is held by the helper, not by the records. Each read and write below must be
    // given this helper, or the newer layout would be used.
    helper->SetusBiffVersion(0x0500);
    // The 16-byte XF: alignment, orientation, then fill and borders packed.
    Ref<XF> xf = XF::Create();
    // Byte 6 is 0x21: its low three bits give alc 1 and the bits from 4 up alcV 2. Byte 7 is the
    // orientation 3, which the model holds as a rotation of 180. In the last four bytes 0x08 has
    // bit 3 set, which is dgLeft 1.
    ASSERT_TRUE(ReadBody(xf, Hex("01 00 0e 00 01 00 21 03 00 00 01 00 08 00 00 00"), 16, helper.get()).ok);
    EXPECT_EQ(xf->ifnt->Getifnt(), 1);
    EXPECT_EQ(xf->ifmt->Getifmt(), 14);
    EXPECT_TRUE(xf->fLocked);
    EXPECT_EQ(xf->Data->alc, 1);
    EXPECT_EQ(xf->Data->alcV, 2);
    EXPECT_EQ(xf->Data->trot->Gettrot(), 180);
    EXPECT_EQ(xf->Data->fls, 1);
    EXPECT_EQ(xf->Data->dgLeft, 1);
    Ref<XLS_Format> format = XLS_Format::Create();
    // Here the text has a one-byte count and no flags byte. The same format in kKinds takes 8
    // bytes, with a two-byte count and a flags byte before the characters.
    std::vector<uint8_t> body = Hex("a4 00 03 30 2e 30");
    ASSERT_TRUE(ReadBody(format, body, 6, helper.get()).ok);
    EXPECT_EQ(format->GetstFormat()->GetString(), u"0.0");
    EXPECT_EQ(ToHex(WriteBody(format, helper.get())), ToHex(body));
    Ref<XLS_Font> font = XLS_Font::Create();
    // One byte shorter than the font in kKinds: the characters follow the count 5 directly, with
    // no flags byte between.
    body = Hex("c8 00 00 00 08 00 90 01 00 00 00 02 01 00 05 41 72 69 61 6c");
    ASSERT_TRUE(ReadBody(font, body, 20, helper.get()).ok);
    EXPECT_EQ(font->fontName->GetString(), u"Arial");
    EXPECT_EQ(ToHex(WriteBody(font, helper.get())), ToHex(body));
    Ref<BoundSheet8> sheet = BoundSheet8::Create();
    // The name is the count 2 and then "AB" directly, one byte for each character.
    body = Hex("10 20 00 00 00 00 02 41 42");
    ASSERT_TRUE(ReadBody(sheet, body, 9, helper.get()).ok);
    EXPECT_EQ(sheet->GetstName()->View(), u"AB");
    EXPECT_EQ(ToHex(WriteBody(sheet, helper.get())), ToHex(body));
}

} // namespace
