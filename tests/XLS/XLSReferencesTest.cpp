/*
 * Tests how stored cell references follow inserted, deleted and moved cells, and how the small
 * structures around them are read and written. A move object describes the change; each reference
 * is handed that object, adjusts itself and answers whether it survives, while the move records
 * whether anything was changed. Lists drop the ranges that do not survive. Other tests compare
 * bytes before and after a round trip for headers, strings and phonetic data, including bits that
 * are dropped on writing. Rows and columns count from zero, and both ends of a range belong to it.
 */
#include "Engine/XLS/XLSFrtHeaders.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSStrings.h"
#include "XLSTestSupport.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

// Field order follows Ref8U::Create: both rows first, then both columns. The move factories
// instead take column before row, so the two are easily mixed up.
struct Range {
    uint16_t rwFirst, rwLast, colFirst, colLast;
};

// The arguments are the first row and a count, so this deletes rows 2 and 3, not row 2 alone.
Ref<XLSMoveCellReferences> DeleteRows23()
{
    return XLSMoveCellReferences::DeleteRows(2, 2);
}

// A deleted first row lands on the row that closes the gap, and a deleted last row on the one
// before it: 3-8 becomes 2-6, and 0-2 becomes 0-1. A range wholly inside the deletion answers
// false, keeps its old numbers and does not count as a change. A moved block affects a range only
// if it covers all its columns. A last row that would pass 0xFFFF leaves the whole range as it
// was.
TEST(XLSReferences, RangesFollowMoves)
{
    struct Case {
        const char* what;
        // A function rather than a finished object, so each case builds its own move and no change
        // flag carries over from another case.
        Ref<XLSMoveCellReferences> (*move)();
        Range before;
        bool stays;
        Range after;
        bool changed;
    } cases[] = {
        { "delete rows 2-3: rows 2-3 go", DeleteRows23, { 2, 3, 0, 0 }, false, { 2, 3, 0, 0 }, false },
        { "delete rows 2-3: rows 1-5 shrink", DeleteRows23, { 1, 5, 0, 0 }, true, { 1, 3, 0, 0 }, true },
        { "delete rows 2-3: rows 3-8", DeleteRows23, { 3, 8, 0, 0 }, true, { 2, 6, 0, 0 }, true },
        { "delete rows 2-3: rows 0-2", DeleteRows23, { 0, 2, 0, 0 }, true, { 0, 1, 0, 0 }, true },
        { "delete rows 2-3: rows 0-1 stay", DeleteRows23, { 0, 1, 0, 0 }, true, { 0, 1, 0, 0 }, false },
        { "insert two rows at 3: rows 1-5 grow", [] { return XLSMoveCellReferences::InsertRows(3, 2); }, { 1, 5, 0, 0 },
            true, { 1, 7, 0, 0 }, true },
        { "insert two rows at 3: rows 3-4 shift", [] { return XLSMoveCellReferences::InsertRows(3, 2); },
            { 3, 4, 0, 0 }, true, { 5, 6, 0, 0 }, true },
        { "insert two rows at 3: rows 0-2 stay", [] { return XLSMoveCellReferences::InsertRows(3, 2); }, { 0, 2, 0, 0 },
            true, { 0, 2, 0, 0 }, false },
        { "delete columns 1-2 from columns 0-5", [] { return XLSMoveCellReferences::DeleteCols(1, 2); }, { 0, 0, 0, 5 },
            true, { 0, 0, 0, 3 }, true },
        { "move cells of rows 2-4, columns 0-3 down 5: inside",
            [] { return XLSMoveCellReferences::Create(0, 2, 3, 4, 0, 5); }, { 2, 4, 0, 3 }, true, { 7, 9, 0, 3 },
            true },
        { "move cells: last row in the block", [] { return XLSMoveCellReferences::Create(0, 2, 3, 4, 0, 5); },
            { 0, 2, 0, 3 }, true, { 0, 7, 0, 3 }, true },
        { "move cells: the block does not cover the columns",
            [] { return XLSMoveCellReferences::Create(0, 2, 3, 4, 0, 5); }, { 0, 2, 0, 5 }, true, { 0, 2, 0, 5 },
            false },
        { "insert rows carrying the last row past the sheet", [] { return XLSMoveCellReferences::InsertRows(10, 5); },
            { 5, 0xFFFF, 0, 0 }, true, { 5, 0xFFFF, 0, 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Ref8U> range = Ref8U::Create(c.before.rwFirst, c.before.rwLast, c.before.colFirst, c.before.colLast);
        Ref<XLSMoveCellReferences> move = c.move();
        EXPECT_EQ(range->MoveReferences(move), c.stays);
        EXPECT_EQ(range->GetrwFirst(), c.after.rwFirst);
        EXPECT_EQ(range->GetrwLast(), c.after.rwLast);
        EXPECT_EQ(range->GetcolFirst(), c.after.colFirst);
        EXPECT_EQ(range->GetcolLast(), c.after.colLast);
        EXPECT_EQ(move->GetbChangeMade(), c.changed);
        // Shrinking must never turn a range around, so this is checked for all cases, the
        // unchanged ones included.
        EXPECT_LE(range->GetrwFirst(), range->GetrwLast());
    }
}

TEST(XLSReferences, RowsListsAndCells)
{
    Ref<XLSMoveCellReferences> move = DeleteRows23();
    // Row 2 is itself deleted, so the reference does not survive; row 7 lies behind both deleted
    // rows and becomes 5.
    EXPECT_FALSE(RwU::Create(2)->MoveReferences(move));
    Ref<RwU> row = RwU::Create(7);
    EXPECT_TRUE(row->MoveReferences(move));
    EXPECT_EQ(row->Getrw(), 5);

    Ref<SqRef> list = SqRef::Create();
    list->AddRef(Ref8::Create(2, 3, 0, 0));
    list->AddRef(Ref8::Create(6, 9, 0, 0));
    // The first range goes and the second becomes 4-7. The list survives as long as one range is
    // left.
    EXPECT_TRUE(list->MoveReferences(move));
    ASSERT_EQ(list->Getcref(), 1);
    EXPECT_EQ(list->GetRef(0)->GetrwFirst(), 4);
    EXPECT_EQ(list->GetRef(0)->GetrwLast(), 7);
    Ref<XLSMoveCellReferences> all = XLSMoveCellReferences::DeleteRows(0, 10);
    // Rows 0-9 go and take the last range along. The list then answers false and writes a count of
    // zero.
    EXPECT_FALSE(list->MoveReferences(all));
    EXPECT_EQ(ToHex(WriteBody(list)), "00 00");

    Ref<SLCO8> cell = SLCO8::Create();
    ASSERT_TRUE(ReadBody(cell, Hex("02 00 01 00"), 4).ok);
    // A deleted cell is marked rather than removed: bit 0x4000 is set in the column word, turning
    // 01 00 into 01 40. Once marked it answers false to later moves too and reports no change to
    // them.
    EXPECT_FALSE(cell->MoveReferences(move));
    EXPECT_EQ(ToHex(WriteBody(cell)), "02 00 01 40");
    Ref<XLSMoveCellReferences> later = XLSMoveCellReferences::InsertRows(0, 1);
    EXPECT_FALSE(cell->MoveReferences(later));
    EXPECT_FALSE(later->GetbChangeMade());

    Ref<SqRefU> bounds = SqRefU::Create();
    bounds->AddRef(Ref8U::Create(1, 2, 2, 3));
    bounds->AddRef(Ref8U::Create(4, 8, 0, 0));
    uint16_t cf = 0, rf = 0, cl = 0, rl = 0;
    // The bounds enclose all ranges, here rows 1-2 with columns 2-3 and rows 4-8 with column 0.
    // The results come in the order first column, first row, last column, last row. An empty list
    // has no bounds and answers false.
    ASSERT_TRUE(bounds->GetBounds(&cf, &rf, &cl, &rl));
    EXPECT_EQ(cf, 0);
    EXPECT_EQ(rf, 1);
    EXPECT_EQ(cl, 3);
    EXPECT_EQ(rl, 8);
    EXPECT_FALSE(SqRefU::Create()->GetBounds(&cf, nullptr, nullptr, nullptr));

    Ref<ColRelNegU> negative = ColRelNegU::Create();
    ASSERT_TRUE(ReadBody(negative, Hex("ff 3f"), 2).ok);
    // The column is a signed number of 14 bits: 0x3FFF is 16383, and 16383 - 16384 = -1.
    EXPECT_EQ(negative->Getcol(), -1);
    EXPECT_EQ(ToHex(WriteBody(negative)), "ff 3f");
    Ref<ColSlco8U> deleted = ColSlco8U::Create();
    ASSERT_TRUE(ReadBody(deleted, Hex("05 c0"), 2).ok);
    // 0xC005 holds column 5, the deleted bit 0x4000 and the bit 0x8000, which is not written back.
    EXPECT_EQ(deleted->Getcol(), 5);
    EXPECT_TRUE(deleted->GetfDeleted());
    EXPECT_EQ(ToHex(WriteBody(deleted)), "05 40");
    EXPECT_EQ(Ref8::Create(2, 6, 1, 3)->GetRangeString(), u"B3:D7");
    EXPECT_EQ(Ref8::Create(2, 2, 2, 2)->GetRangeString(), u"C3:C3");
}

TEST(XLSReferences, RangeListsRefuseCountsPastTheirBody)
{
    Ref<SqRef> list = SqRef::Create();
    // The count claims 65535 ranges while the body has 8 bytes left, room for one. The read fails
    // and leaves the list empty.
    EXPECT_FALSE(ReadBody(list, Hex("ff ff 00 00 00 00 00 00 00 00"), 10).ok);
    EXPECT_EQ(list->Getcref(), 0);
}

TEST(XLSReferences, FutureHeaders)
{
    Ref<FrtFlags> flags = FrtFlags::Create();
    ASSERT_TRUE(ReadBody(flags, Hex("ff ff"), 2).ok);
    EXPECT_TRUE(flags->GetfFrtRef());
    EXPECT_TRUE(flags->GetfFrtAlert());
    // The value read is kept whole in memory, but writing puts out only the two known bits, hence
    // 03 00.
    EXPECT_EQ(flags->Getflags(), 0xFFFF);
    EXPECT_EQ(ToHex(WriteBody(flags)), "03 00");
    Ref<FrtHeader> header = FrtHeader::Create(0x087B);
    header->GetgrbitFrt()->SetfFrtRef(true);
    header->Setreserved1(5);
    EXPECT_EQ(ToHex(WriteBody(header)), "7b 08 01 00 05 00 00 00 00 00 00 00");
    Ref<FrtHeader> other = FrtHeader::Create(0x087B);
    other->Copy(*header);
    EXPECT_TRUE(other->Match(*header));
    other->Setreserved2(1);
    EXPECT_FALSE(other->Match(*header));
    Ref<FrtRefHeaderU> unref = FrtRefHeaderU::Create();
    ASSERT_TRUE(ReadBody(unref, Hex("6c 08 00 00 02 00 03 00 00 00 00 00"), 12).ok);
    Ref<XLSMoveCellReferences> move = XLSMoveCellReferences::DeleteRows(0, 10);
    // The flags word is zero, so fFrtRef is clear and the range is not treated as a reference. It
    // stays at row 2 although rows 0-9 are deleted, and the header survives.
    EXPECT_TRUE(unref->MoveReferences(move));
    EXPECT_EQ(unref->Getref8()->GetrwFirst(), 2);
}

// Bit 0 of the flags byte selects 16-bit characters. The long form has a two-byte count before the
// flags, the short form a one-byte count, so "02 00 e9 41" is count 2, flags 0 and two characters.
TEST(XLSReferences, StringsKeepTheirReadForm)
{
    struct Case {
        const char* what;
        bool shortForm;
        std::string bytes;
        std::u16string text;
        std::string written;
    } cases[] = {
        { "8-bit text", false, "03 00 00 41 42 43", u"ABC", "03 00 00 41 42 43" },
        { "flags 0x05 mean 16-bit; the other bits go", false, "01 00 05 41 00", u"A", "01 00 01 41 00" },
        { "short string with a Latin-1 character", true, "02 00 e9 41", u"\u00e9A", "02 00 e9 41" },
        { "empty", false, "00 00 00", u"", "00 00 00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two arms have unrelated Ref types, so each is converted to the base Ref to give the
        // expression one type.
        Ref<XLSStringBase> string = c.shortForm ? Ref<XLSStringBase>(ShortXLUnicodeString::Create())
                                                : Ref<XLSStringBase>(XLUnicodeString::Create());
        std::vector<uint8_t> bytes = Hex(c.bytes);
        ASSERT_TRUE(ReadBody(string, bytes, static_cast<uint32_t>(bytes.size())).ok);
        EXPECT_EQ(string->GetString(), c.text);
        EXPECT_EQ(string->GetDataLength(), Hex(c.written).size());
        EXPECT_EQ(ToHex(WriteBody(string)), ToHex(Hex(c.written)));
    }
    Ref<XLUnicodeString> set = XLUnicodeString::Create();
    // Text that was set rather than read is written with 16-bit characters, even where 8 bits
    // would do.
    set->SetString(u"ABC");
    EXPECT_EQ(ToHex(WriteBody(set)), "03 00 01 41 00 42 00 43 00");
    Ref<XLUnicodeString> past = XLUnicodeString::Create();
    EXPECT_FALSE(ReadBody(past, Hex("ff ff 01 41 00"), 5).ok);
}

// Each range takes 8 bytes and is never cut in two. The first piece has 6 bytes ahead of the
// ranges, so 1027 of them give 6 + 8216 = 8222, and one more would pass 8224. Later pieces hold
// 1028 ranges, which makes 3000 = 1027 + 1028 + 945, the last piece being 7560 bytes.
TEST(XLSReferences, PhoneticInfoSplitsBetweenRangesAndMovesOnItsOwnSheet)
{
    struct Case {
        uint32_t ranges;
        std::vector<uint32_t> pieces;
    } cases[] = {
        { 1027, { 8222 } },
        { 1028, { 8222, 8 } },
        { 3000, { 8222, 8224, 7560 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges);
        Ref<PhoneticInfo> info = PhoneticInfo::Create();
        for (uint32_t i = 0; i < c.ranges; ++i)
            info->Getsqref()->AddRef(Ref8::Create(static_cast<uint16_t>(i), static_cast<uint16_t>(i), 0, 1));
        std::vector<uint8_t> written = WriteRecord(info, PhoneticInfo::kRecordNumber);
        std::vector<uint32_t> lengths;
        for (size_t at = 0; at + 4 <= written.size(); at += 4 + (written[at + 2] | written[at + 3] << 8))
            lengths.push_back(written[at + 2] | written[at + 3] << 8);
        EXPECT_EQ(lengths, c.pieces);
        Ref<PhoneticInfo> back = PhoneticInfo::Create();
        std::vector<uint8_t> rest(written.begin() + 4, written.end());
        Parsed parsed = ReadBody(back, rest, c.pieces[0]);
        EXPECT_TRUE(parsed.ok);
        EXPECT_EQ(back->Getsqref()->Getcref(), c.ranges);
    }
    Ref<Phs> phs = Phs::Create();
    ASSERT_TRUE(ReadBody(phs, Hex("00 00 37 00"), 4).ok);
    // In 0x37 the lowest two bits give 3 and the next two give 1. The bits 0x30 above them are
    // dropped on writing, which leaves 07.
    EXPECT_EQ(phs->GetphType(), 3);
    EXPECT_EQ(phs->GetalcH(), 1);
    EXPECT_EQ(ToHex(WriteBody(phs)), "00 00 07 00");

    Ref<PhoneticInfo> info = PhoneticInfo::Create();
    info->Getsqref()->AddRef(Ref8::Create(5, 5, 0, 0));
    Ref<XLSMoveCellReferences> elsewhere = XLSMoveCellReferences::InsertRows(0, 3);
    // A move on another sheet must leave these ranges alone, so row 5 stays; the same insertion on
    // this sheet makes it 8.
    elsewhere->SetbThisSheet(false);
    EXPECT_TRUE(info->MoveReferences(elsewhere));
    EXPECT_EQ(info->Getsqref()->GetRef(0)->GetrwFirst(), 5);
    Ref<XLSMoveCellReferences> here = XLSMoveCellReferences::InsertRows(0, 3);
    EXPECT_TRUE(info->MoveReferences(here));
    EXPECT_EQ(info->Getsqref()->GetRef(0)->GetrwFirst(), 8);
    Ref<XLSMoveCellReferences> all = XLSMoveCellReferences::DeleteRows(0, 20);
    // Unlike a bare SqRef, the record answers true even when its last range is deleted. It stays
    // in place with an empty list.
    EXPECT_TRUE(info->MoveReferences(all));
    EXPECT_EQ(info->Getsqref()->Getcref(), 0);
}

} // namespace

namespace {

TEST(XLSReferences, MoveGeometry)
{
    Ref<XLSMoveCellReferences> deleteRows = XLSMoveCellReferences::DeleteRows(2, 2);
    EXPECT_TRUE(deleteRows->IsDeletingRows());
    EXPECT_FALSE(deleteRows->IsDeletingCols());
    EXPECT_FALSE(deleteRows->IsMovingCells());
    EXPECT_TRUE(deleteRows->IsRowDeleted(3));
    EXPECT_FALSE(deleteRows->IsRowDeleted(4));
    EXPECT_FALSE(deleteRows->IsRowDeleted(1));
    // A block of cells moved up past the first row loses what would leave
    // the sheet.
    Ref<XLSMoveCellReferences> up = XLSMoveCellReferences::Create(0, 1, 3, 4, 0, -3);
    EXPECT_TRUE(up->IsMovingCells());
    EXPECT_TRUE(up->IsCellDeleted(0, 1));
    EXPECT_FALSE(up->IsCellDeleted(0, 4));
    EXPECT_FALSE(up->IsRangeDeleted(0, 1, 0, 4));
    Ref<XLSMoveCellReferences> right = XLSMoveCellReferences::Create(250, 0, 255, 10, 10, 0);
    EXPECT_TRUE(right->IsCellDeleted(250, 5));
    uint16_t col = 240, row = 5;
    // Column 240 lies outside the moved block, so nothing is adjusted and the answer is false.
    // Column 251 would become 261 and is held at 255, the last column.
    EXPECT_FALSE(right->AdjustCell(col, row));
    col = 251;
    EXPECT_TRUE(right->AdjustCell(col, row));
    EXPECT_EQ(col, 255);

    Ref<XLSEmptyCells> empty = XLSEmptyCells::Create(1, 1, 4, 4);
    // A range is emptied only when it lies wholly within the block, edges included. Reaching out
    // to 0 or 5 is already too far.
    EXPECT_TRUE(empty->IsRangeEmptied(1, 2, 4, 3));
    EXPECT_FALSE(empty->IsRangeEmptied(0, 2, 4, 3));
    EXPECT_FALSE(empty->IsRangeEmptied(1, 2, 5, 3));
}

} // namespace
