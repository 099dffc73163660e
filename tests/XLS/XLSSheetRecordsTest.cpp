/*
 * Checks the sheet-level XLS records one at a time, as raw bodies rather than through a workbook.
 * Tests that read turn a hex string into bytes, pass them to a record through ReadBody, then
 * compare its fields, its stated length and the bytes WriteBody gives back. Moves go through
 * MoveReferences, whose false result means the record has lost its cells and should go, while true
 * means it stays, moved or not. A move marked with SetbThisSheet(false) is for another sheet and
 * must change nothing. Two tables near the top drive the truncation and malformed-body tests, and
 * the later tests take up single record types.
 */
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSFeatureRecords.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSSheetRecords.h"
#include "Engine/XLS/XLSSheetViewRecords.h"
#include "XLSTestSupport.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

// One record type with a full valid body. The body must be in the exact form the writer produces,
// because the full-length pass compares the written bytes with it.
struct SheetKind {
    uint16_t number;
    // Hex of the body alone, without the 4-byte record header.
    std::string body;
    // Prefixes shorter than this fail; longer ones may read (a count or a
    // raw tail decides how much a body holds).
    uint32_t shortest;
};

// For MergeCells (0x00E5) the count of 2 calls for 2 + 2 * 8 = 18 bytes, so nothing short of the
// whole body may read. Window2 (0x023E) has 18 bytes here but a shortest of 10, since its chart
// form ends there.
const SheetKind kSheetKinds[] = {
    { 0x00E5, "02 00 00 00 01 00 00 00 02 00 04 00 05 00 03 00 04 00", 18 },
    { 0x01B8, "02 00 02 00 01 00 01 00 d0 c9 ea 79 f9 ba ce 11 8c 82 00 aa 00 4b a9 0b 02 00 00 00", 24 },
    { 0x0800, "00 08 01 00 01 00 02 00 02 00 41 00 00 00", 10 },
    { 0x001C, "04 00 02 00 00 00 01 00 03 00 00 41 42 43 00", 11 },
    { 0x086C, "6c 08 01 00 01 00 01 00 02 00 02 00 00 00 00 00", 12 },
    { 0x023E, "b6 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00", 10 },
    { 0x0041, "00 00 02 00 02 00 00 00 02 00", 9 },
    { 0x001D, "03 01 00 01 00 00 00 02 00 01 00 01 00 01 01 02 00 03 00 02 02", 9 },
    { 0x0081, "c1 04", 2 },
    { 0x0862,
        "62 08 00 00 00 00 00 00 00 00 00 00 28 00 00 00 0a 00 00 00 7f 01 00 00 02 00 00 00 12 34 56 ff 00 00 "
        "00 00 00 00 00 00",
        40 },
    { 0x0867, "67 08 00 00 00 00 00 00 00 00 00 00 02 00 01 ff ff ff ff 44 55 00 00", 19 },
};

// Cuts each body at every length from 0 to full, so a field read without a length check shows up
// at the cut that falls inside it.
TEST(XLSSheetRecords, EveryPrefixOfEveryBodyReadsWithinItself)
{
    for (const SheetKind& kind : kSheetKinds) {
        SCOPED_TRACE(kind.number);
        std::vector<uint8_t> body = Hex(kind.body);
        for (uint32_t length = 0; length <= body.size(); ++length) {
            SCOPED_TRACE(length);
            // A new record for each length keeps fields from a longer or failed read out of the
            // next one.
            RefPtr<XLSRecord> record = XLSDocumentRecord::CreateXLSRecord(kind.number);
            ASSERT_TRUE(record);
            std::vector<uint8_t> prefix(body.begin(), body.begin() + length);
            Parsed parsed = ReadBody(*record, prefix, length);
            // Holds for failed reads too: the stream must end exactly at the length given, neither
            // short of it nor past it.
            EXPECT_EQ(parsed.endOffset, length);
            if (length == body.size()) {
                ASSERT_TRUE(parsed.ok);
                EXPECT_EQ(record->GetDataLength(), length);
                EXPECT_EQ(ToHex(WriteBody(*record)), ToHex(body));
                // Every write that runs out of room fails.
                for (uint32_t limit = 0; limit < length; ++limit)
                    EXPECT_FALSE(record->WriteToStream(nullptr, LimitedOutputStream::Create(limit).get())) << limit;
            } else if (length < kind.shortest) {
                // Lengths from shortest up to one below the full body are left unjudged. A 12-byte
                // Window2, for one, may read or fail; only its end offset is checked.
                EXPECT_FALSE(parsed.ok);
            }
        }
    }
}

// A body whose own count or length field promises more than its bytes hold, or which is cut short
// of its fixed part.
struct SheetMalformed {
    const char* what;
    uint16_t number;
    std::string body;
};

// Counts and lengths that the body cannot hold fail the record.
const SheetMalformed kSheetMalformed[] = {
    { "MergeCells count past the body", 0x00E5, "03 00 00 00 01 00 00 00 02 00" },
    { "MergeCells count of 65535", 0x00E5, "ff ff 00 00 01 00 00 00 02 00" },
    { "Selection count past the body", 0x001D, "03 01 00 01 00 00 00 05 00 01 00 01 00 01 01" },
    { "Note author count past the body", 0x001C, "04 00 02 00 00 00 01 00 ff 7f 01 41 00" },
    { "Note 16-bit author past the body", 0x001C, "04 00 02 00 00 00 01 00 02 00 01 41 00 42" },
    { "HLink of 23 bytes", 0x01B8, "02 00 02 00 01 00 01 00 d0 c9 ea 79 f9 ba ce 11 8c 82 00 aa 00 4b a9" },
    { "SheetExt cb 40 in a 20-byte body", 0x0862, "62 08 00 00 00 00 00 00 00 00 00 00 28 00 00 00 0a 00 00 00" },
    { "CellWatch without its reserved word", 0x086C, "6c 08 01 00 01 00 01 00 02 00 02 00 00 00" },
};

// The Selection row shows the arithmetic: a count of 5 needs 9 + 5 * 6 = 39 bytes, but the body
// has 15. The read must fail rather than keep the one range that fits.
TEST(XLSSheetRecords, MalformedBodiesFail)
{
    for (const SheetMalformed& item : kSheetMalformed) {
        SCOPED_TRACE(item.what);
        RefPtr<XLSRecord> record = XLSDocumentRecord::CreateXLSRecord(item.number);
        std::vector<uint8_t> body = Hex(item.body);
        Parsed parsed = ReadBody(*record, body, static_cast<uint32_t>(body.size()));
        EXPECT_FALSE(parsed.ok);
        // Even a rejected body is consumed to its end.
        EXPECT_EQ(parsed.endOffset, body.size());
    }
}

// Ref8::Create takes first row, last row, first column, last column, all counted from 0: (0, 1, 0,
// 2) is A1:C2 and (4, 5, 3, 4) is D5:E6. Each call builds a new record, so it also serves as an
// unmoved copy to compare with.
Ref<XLS_MergeCells> MergeA1C2D5E6()
{
    Ref<XLS_MergeCells> merge = XLS_MergeCells::Create();
    merge->AddRange(Ref8::Create(0, 1, 0, 2));
    merge->AddRange(Ref8::Create(4, 5, 3, 4));
    return merge;
}

TEST(XLSSheetRecords, MergedRangesFollowMovesOfTheirOwnSheet)
{
    Ref<XLS_MergeCells> merge = MergeA1C2D5E6();
    // DeleteRows takes the first row and a count. Deleting rows 0 and 1 swallows A1:C2 whole and
    // lifts D5:E6 by two rows, and one surviving range is enough for true.
    EXPECT_TRUE(merge->MoveReferences(XLSMoveCellReferences::DeleteRows(0, 2)));
    ASSERT_EQ(merge->CountRanges(), 1u);
    EXPECT_EQ(merge->GetRange(0)->GetRangeString(), u"D3:E4");

    // Ten rows cover both ranges, so none is left and the result is false.
    EXPECT_FALSE(MergeA1C2D5E6()->MoveReferences(XLSMoveCellReferences::DeleteRows(0, 10)));

    merge = MergeA1C2D5E6();
    // The same deletion that emptied the record above, now meant for another sheet: the bytes must
    // stay identical.
    Ref<XLSMoveCellReferences> elsewhere = XLSMoveCellReferences::DeleteRows(0, 10);
    elsewhere->SetbThisSheet(false);
    EXPECT_TRUE(merge->MoveReferences(elsewhere));
    EXPECT_EQ(ToHex(WriteBody(merge)), ToHex(WriteBody(MergeA1C2D5E6())));

    // The most ranges the sheet puts in one record still fit one record.
    Ref<XLS_MergeCells> full = XLS_MergeCells::Create();
    for (uint32_t i = 0; i < XLS_MergeCells::kMaxRanges; ++i)
        full->AddRange(Ref8::Create(static_cast<uint16_t>(i), static_cast<uint16_t>(i), 0, 1));
    // 8210 = 2 bytes of count + 1026 ranges * 8 bytes, which pins kMaxRanges at 1026. Raising the
    // constant breaks this line.
    EXPECT_EQ(full->GetDataLength(), 8210u);
    std::vector<uint8_t> written = WriteRecord(full, XLS_MergeCells::kRecordNumber);
    // One 4-byte header only; a body split over a second record would add another header and make
    // the total larger.
    EXPECT_EQ(written.size(), 4u + 8210u);
}

// Builds 24 fixed bytes, then objectLength filler bytes (1, 8, 15, ...) whose varied values reveal
// a lost or shifted byte. The row goes into the low bytes of the first and last row only, so it
// must stay below 256; the columns remain 0.
std::vector<uint8_t> HLinkBody(uint16_t row, uint32_t objectLength)
{
    std::vector<uint8_t> body = Hex("00 00 00 00 00 00 00 00 d0 c9 ea 79 f9 ba ce 11 8c 82 00 aa 00 4b a9 0b");
    body[0] = body[2] = static_cast<uint8_t>(row);
    for (uint32_t i = 0; i < objectLength; ++i)
        body.push_back(static_cast<uint8_t>(i * 7 + 1));
    return body;
}

TEST(XLSSheetRecords, HyperlinksKeepTheirObjectAndMoveOnTheirOwnSheetOnly)
{
    std::vector<uint8_t> body = HLinkBody(3, 60);
    Ref<HLink> link = HLink::Create();
    ASSERT_TRUE(ReadBody(link, body, static_cast<uint32_t>(body.size())).ok);
    EXPECT_EQ(link->GetDataLength(), 84u);
    EXPECT_TRUE(link->MoveReferences(XLSMoveCellReferences::InsertRows(0, 2)));
    std::vector<uint8_t> moved = WriteBody(link);
    // Row 3 plus two inserted rows is 5. Comparing with a body built for row 5 proves that only
    // the row bytes changed and the 60 object bytes came through intact.
    std::vector<uint8_t> expected = HLinkBody(5, 60);
    EXPECT_EQ(ToHex(moved), ToHex(expected));

    // A deletion on another sheet neither moves nor removes it.
    Ref<XLSMoveCellReferences> elsewhere = XLSMoveCellReferences::DeleteRows(0, 10);
    elsewhere->SetbThisSheet(false);
    EXPECT_TRUE(link->MoveReferences(elsewhere));
    EXPECT_EQ(ToHex(WriteBody(link)), ToHex(expected));

    // A link with no object bytes is the shortest that reads, 24 bytes. It sits on A1, so deleting
    // row 0 takes it away.
    body = HLinkBody(0, 0);
    Ref<HLink> overA1 = HLink::Create();
    ASSERT_TRUE(ReadBody(overA1, body, 24).ok);
    EXPECT_FALSE(overA1->MoveReferences(XLSMoveCellReferences::DeleteRows(0, 1)));

    Ref<HLinkTooltip> tooltip = HLinkTooltip::Create();
    body = Hex("00 08 00 00 00 00 00 00 00 00 41 00 00 00");
    ASSERT_TRUE(ReadBody(tooltip, body, 14).ok);
    // Reuses the move marked for another sheet, so the tooltip on A1 stays until the same sheet's
    // row 0 is deleted below.
    EXPECT_TRUE(tooltip->MoveReferences(elsewhere));
    EXPECT_EQ(ToHex(WriteBody(tooltip)), ToHex(body));
    EXPECT_FALSE(tooltip->MoveReferences(XLSMoveCellReferences::DeleteRows(0, 1)));
}

TEST(XLSSheetRecords, NotesFollowTheirCellOnTheirOwnSheet)
{
    Ref<Note> note = Note::Create();
    note->Getbody()->Setrow(4);
    note->Getbody()->Setcol(2);
    EXPECT_EQ(note->GetDataLength(), 13u);
    // A new note writes an author count of 1 (bytes 8 and 9) though no author was set. The note
    // read further down has a count of 0 and must keep it; both forms take 13 bytes.
    EXPECT_EQ(ToHex(WriteBody(note)), "04 00 02 00 00 00 00 00 01 00 00 00 00");
    // Inserting two rows at row 2 pushes the note from row 4 to row 6 and leaves its column alone.
    EXPECT_TRUE(note->MoveReferences(XLSMoveCellReferences::InsertRows(2, 2)));
    EXPECT_EQ(note->Getbody()->Getrow(), 6);
    EXPECT_EQ(note->Getbody()->Getcol(), 2);
    Ref<XLSMoveCellReferences> elsewhere = XLSMoveCellReferences::DeleteRows(6, 1);
    elsewhere->SetbThisSheet(false);
    EXPECT_TRUE(note->MoveReferences(elsewhere));
    EXPECT_EQ(note->Getbody()->Getrow(), 6);
    EXPECT_FALSE(note->MoveReferences(XLSMoveCellReferences::DeleteRows(6, 1)));

    // An empty author read from a file is written back as it was.
    std::vector<uint8_t> body = Hex("07 00 0b 00 00 00 10 27 00 00 00 00 00");
    Ref<Note> read = Note::Create();
    ASSERT_TRUE(ReadBody(read, body, 13).ok);
    EXPECT_EQ(read->GetDataLength(), 13u);
    EXPECT_EQ(ToHex(WriteBody(read)), ToHex(body));
}

TEST(XLSSheetRecords, CellWatchesMoveOnlyWhenTheirRangeIsMeant)
{
    Ref<CellWatch> watch = CellWatch::Create();
    // Bytes 2 and 3 are the flags that say whether the range in the header counts. They are 0
    // here, so deleting rows 0 to 4 leaves the watch as it is, although its range names row 1.
    std::vector<uint8_t> body = Hex("6c 08 00 00 01 00 01 00 02 00 02 00 00 00 00 00");
    ASSERT_TRUE(ReadBody(watch, body, 16).ok);
    EXPECT_EQ(watch->GetDataLength(), 16u);
    EXPECT_TRUE(watch->MoveReferences(XLSMoveCellReferences::DeleteRows(0, 5)));
    EXPECT_EQ(ToHex(WriteBody(watch)), ToHex(body));

    // With the flag set, the same range is live: an insertion moves it from row 1 to 2, and a
    // deletion over it removes the watch.
    body[2] = 1;
    ASSERT_TRUE(ReadBody(watch, body, 16).ok);
    Ref<XLSMoveCellReferences> elsewhere = XLSMoveCellReferences::DeleteRows(0, 5);
    elsewhere->SetbThisSheet(false);
    EXPECT_TRUE(watch->MoveReferences(elsewhere));
    EXPECT_EQ(ToHex(WriteBody(watch)), ToHex(body));
    EXPECT_TRUE(watch->MoveReferences(XLSMoveCellReferences::InsertRows(0, 1)));
    EXPECT_EQ(watch->GetfrtRefHeaderU()->Getref8()->GetrwFirst(), 2);
    EXPECT_FALSE(watch->MoveReferences(XLSMoveCellReferences::DeleteRows(0, 5)));
}

TEST(XLSSheetRecords, WindowForms)
{
    Ref<Window2> window = Window2::Create(0, 0, 64, 0, 0, 0x00B6);
    EXPECT_EQ(ToHex(WriteBody(window)), "b6 00 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00");
    // The 10-byte chart form. The record has to remember which form it read, or writing would pad
    // it to the 18 bytes of the form above.
    std::vector<uint8_t> chart = Hex("b6 06 01 00 02 00 40 00 00 00");
    Ref<Window2> read = Window2::Create();
    ASSERT_TRUE(ReadBody(read, chart, 10).ok);
    EXPECT_TRUE(read->GetbForChart());
    EXPECT_EQ(read->GetDataLength(), 10u);
    EXPECT_EQ(ToHex(WriteBody(read)), ToHex(chart));
    EXPECT_TRUE(read->HasFlag(Window2::kGridlines | Window2::kHeaders));
    EXPECT_FALSE(read->HasFlag(Window2::kFrozen));
}

TEST(XLSSheetRecords, SelectionsFollowTheirSheetsMovesAndPanesStay)
{
    Ref<Selection> selection = Selection::Create();
    for (int i = 0; i < 3; ++i)
        selection->AddRange(RefU::Create());
    // 9 fixed bytes + 3 ranges * 6 bytes = 27.
    EXPECT_EQ(selection->GetDataLength(), 27u);
    EXPECT_EQ(WriteBody(selection).size(), 27u);
    // A move of its own sheet carries the ranges and the active cell; the
    // record stays.
    EXPECT_TRUE(selection->MoveReferences(XLSMoveCellReferences::InsertRows(0, 1)));
    EXPECT_EQ(selection->GetRange(0)->GetrwFirst(), 1);
    EXPECT_EQ(selection->GetrwAct()->Getrw(), 1);
    Ref<XLSMoveCellReferences> elsewhere = XLSMoveCellReferences::InsertRows(0, 1);
    elsewhere->SetbThisSheet(false);
    EXPECT_TRUE(selection->MoveReferences(elsewhere));
    EXPECT_EQ(selection->GetRange(0)->GetrwFirst(), 1);

    std::vector<uint8_t> body = Hex("00 00 02 00 02 00 00 00 02 00");
    Ref<XLS_Pane> pane = XLS_Pane::Create();
    ASSERT_TRUE(ReadBody(pane, body, 10).ok);
    // This insertion is on the pane's own sheet, yet the pane must not change: unlike a selection,
    // it does not follow cells.
    EXPECT_TRUE(pane->MoveReferences(XLSMoveCellReferences::InsertRows(0, 1)));
    EXPECT_EQ(ToHex(WriteBody(pane)), ToHex(body));
}

TEST(XLSSheetRecords, ProtectionFlag)
{
    Ref<Protect> protect = Protect::Create();
    // The value 2 reads as unlocked and is written as 0, so this record does not keep stray bits
    // as read.
    ASSERT_TRUE(ReadBody(protect, Hex("02 00"), 2).ok);
    EXPECT_FALSE(protect->GetfLock());
    EXPECT_EQ(ToHex(WriteBody(protect)), "00 00");
    ASSERT_TRUE(ReadBody(protect, Hex("01 00"), 2).ok);
    EXPECT_TRUE(protect->GetfLock());
}

TEST(XLSSheetRecords, TabColours)
{
    std::vector<uint8_t> plain = Hex("62 08 00 00 00 00 00 00 00 00 00 00 14 00 00 00 0a 00 00 00");
    Ref<SheetExt> ext = SheetExt::Create();
    ASSERT_TRUE(ReadBody(ext, plain, 20).ok);
    EXPECT_FALSE(ext->GetsheetExtOptional());
    EXPECT_EQ(ext->GetDataLength(), 20u);
    EXPECT_EQ(ext->GetColor(), SheetExt::kNoColor);
    // Setting a colour turns the 20-byte form into the 40-byte one: the stated size goes from 0x14
    // to 0x28 and the optional part appears. The colour is RGBA with red in the top byte, so
    // 0x123456FF is written as 12 34 56 ff.
    ext->SetColor(0x123456FF);
    EXPECT_EQ(ext->GetDataLength(), 40u);
    EXPECT_EQ(ext->GetColor(), 0x123456FFu);
    EXPECT_EQ(ToHex(WriteBody(ext)),
        "62 08 00 00 00 00 00 00 00 00 00 00 28 00 00 00 0a 00 00 00 7f 00 00 00 "
        "02 00 00 00 12 34 56 ff 00 00 00 00 00 00 00 00");

    std::vector<uint8_t> theme = Hex("62 08 00 00 00 00 00 00 00 00 00 00 28 00 00 00 0a 00 00 00 7f 01 00 00 "
                                     "03 00 00 00 04 00 00 00 00 00 00 00 00 00 00 00");
    ASSERT_TRUE(ReadBody(ext, theme, 40).ok);
    // A theme colour (type 3) has no RGBA value of its own to return, so the caller gets kNoColor
    // even though a colour is stored.
    EXPECT_EQ(ext->GetColor(), SheetExt::kNoColor);
    SheetExtOptional* optional = ext->GetsheetExtOptional();
    ASSERT_TRUE(optional);
    // The flags word is 0x017F: the low seven bits give 0x7F, bit 7 is clear (fCondFmtCalc) and
    // bit 8 is set (fNotPublished).
    EXPECT_EQ(optional->GeticvPlain12(), 0x7F);
    EXPECT_FALSE(optional->GetfCondFmtCalc());
    EXPECT_TRUE(optional->GetfNotPublished());

    // A cb neither form states keeps the rest of the body.
    std::vector<uint8_t> odd = Hex("62 08 00 00 00 00 00 00 00 00 00 00 18 00 00 00 0a 00 00 00 01 02 03 04");
    ASSERT_TRUE(ReadBody(ext, odd, 24).ok);
    // The same record held an optional part from the theme read, so this also proves that a new
    // read drops it. The pointer taken above must not be used past that read.
    EXPECT_FALSE(ext->GetsheetExtOptional());
    EXPECT_EQ(ToHex(WriteBody(ext)), ToHex(odd));
}

TEST(XLSSheetRecords, FeatureHeadersKeepTheirData)
{
    // written is kept apart from body because the second case does not come back as it was read:
    // its options 0xFFFFFFFF are masked to 0x7FFF.
    struct FeatCase {
        const char* what;
        std::string body;
        bool protection;
        std::string written;
    };
    const FeatCase cases[] = {
        { "protection", "67 08 00 00 00 00 00 00 00 00 00 00 02 00 01 ff ff ff ff 03 44 00 00", true,
            "67 08 00 00 00 00 00 00 00 00 00 00 02 00 01 ff ff ff ff 03 44 00 00" },
        { "bits 15-31 are written 0", "67 08 00 00 00 00 00 00 00 00 00 00 02 00 01 ff ff ff ff ff ff ff ff", true,
            "67 08 00 00 00 00 00 00 00 00 00 00 02 00 01 ff ff ff ff ff 7f 00 00" },
        // Some writers leave the options out and say so with cbHdrData 0.
        { "protection without options", "67 08 00 00 00 00 00 00 00 00 00 00 02 00 01 00 00 00 00", false,
            "67 08 00 00 00 00 00 00 00 00 00 00 02 00 01 00 00 00 00" },
        { "another feature's data", "67 08 00 00 00 00 00 00 00 00 00 00 03 00 01 04 00 00 00 0a 0b 0c 0d", false,
            "67 08 00 00 00 00 00 00 00 00 00 00 03 00 01 04 00 00 00 0a 0b 0c 0d" },
    };
    for (const FeatCase& item : cases) {
        SCOPED_TRACE(item.what);
        Ref<FeatHdr> header = FeatHdr::Create();
        std::vector<uint8_t> body = Hex(item.body);
        ASSERT_TRUE(ReadBody(header, body, static_cast<uint32_t>(body.size())).ok);
        // The parsed options exist only for protection data that is really there. Without them the
        // header still has to report its full length and write its bytes back.
        EXPECT_EQ(header->GetrgbHdrData() != nullptr, item.protection);
        EXPECT_EQ(header->GetDataLength(), body.size());
        EXPECT_EQ(ToHex(WriteBody(header)), ToHex(Hex(item.written)));
    }
    Ref<FeatHdr> header = FeatHdr::Create();
    // The 23 bytes are a 19-byte header and 4 bytes of options, 0x4403. Bits 0, 1, 10 and 14 are
    // set, which are the four getters expected true; format cells (bit 2) and sort (bit 11) are
    // clear.
    ASSERT_TRUE(ReadBody(header, Hex(cases[0].body), 23).ok);
    EnhancedProtection* options = header->GetrgbHdrData();
    EXPECT_TRUE(options->GetiprotObjects());
    EXPECT_TRUE(options->GetiprotScenarios());
    EXPECT_FALSE(options->GetiprotFormatCells());
    EXPECT_TRUE(options->GetiprotSelLockedCells());
    EXPECT_TRUE(options->GetiprotSelUnlockedCells());
    EXPECT_FALSE(options->GetiprotSort());
}

} // namespace
