/*
 * Round-trips single BIFF records between hex bytes and their objects, checking which bits
 * survive, what counts as a match and what a failed read or write leaves behind. ReadBody fills a
 * record from a body of given length and WriteBody returns the bytes it writes, so the expected
 * strings have no record header. The last test writes whole records, headers included, and then
 * patches offsets inside them.
 */
#include "Engine/XLS/XLSFontFormatPalette.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "XLSTestSupport.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

// The first 6 bytes are common to both kinds of XF; the other 14 are laid out for a cell XF
// because the style bit in the third word is clear.
const char* kCellXF = "05 00 a4 00 01 00  21 2d 81 fc 12 34 c5 a2 12 34 56 f8 41 c1";

TEST(XLSFormatRecords, XFBodiesNormaliseOnlyTheirVariantAndReservedBits)
{
    struct Case {
        const char* what;
        std::string body;
        std::string written;
    } cases[] = {
        // byte 8 bit 5 (reserved) and the cell body's byte 9 bits 0-1 and
        // last-word bit 15 are dropped; everything else comes back.
        { "cell body", kCellXF, "05 00 a4 00 01 00 21 2d 81 fc 12 34 c5 a2 12 34 56 f8 41 41" },
        { "style body keeps its fourth byte, drops bits 14, 15 and 25",
            "05 00 a4 00 f5 ff  21 2d 81 a5 12 34 c5 a2 12 34 56 fa 41 c1",
            "05 00 a4 00 f5 ff 21 2d 81 a5 12 34 c5 a2 12 34 56 f8 41 01" },
        { "bit 5 of the third body byte", "00 00 00 00 01 00  00 00 20 00 00 00 00 00 00 00 00 00 00 00",
            "00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XF> xf = XF::Create();
        // Hex skips the spaces, so the grouping in the strings is for reading only.
        ASSERT_TRUE(ReadBody(xf, Hex(c.body), 20).ok);
        EXPECT_EQ(ToHex(WriteBody(xf)), ToHex(Hex(c.written)));
    }
    Ref<XF> xf = XF::Create();
    ASSERT_TRUE(ReadBody(xf, Hex(kCellXF), 20).ok);
    auto* body = DynamicCast<CellXF>(xf->Data.get());
    ASSERT_TRUE(body);
    EXPECT_EQ(xf->ifnt->Getifnt(), 5);
    EXPECT_EQ(xf->ifmt->Getifmt(), 0xA4);
    EXPECT_TRUE(xf->fLocked);
    EXPECT_EQ(body->alc, 1);
    EXPECT_TRUE(body->fAtrProt);
    EXPECT_TRUE(body->fsxButton);
    EXPECT_EQ(body->trot->Gettrot(), 0x2D);
    // The last word is 0xC141: its low seven bits are the foreground 0x41 and bit 14 is the button
    // flag checked above.
    EXPECT_EQ(body->icvFore->Geticv(), 0x41);
}

TEST(XLSFormatRecords, NewXFsAndCellCopies)
{
    Ref<XF> made = XF::Create(0, 0, true, false, false, false, 4095);
    std::vector<uint8_t> bytes = WriteBody(made);
    ASSERT_EQ(bytes.size(), 20u);
    // A newly made XF has 7 in the three alignment bits and 64 as its foreground colour.
    EXPECT_EQ(bytes[6] & 7, 7);
    EXPECT_EQ(bytes[18], 0x40);
    // 0xFFF1 is the locked bit with parent 4095 in the upper 12 bits, the largest parent the field
    // can hold.
    EXPECT_EQ(ToHex({ bytes.begin() + 4, bytes.begin() + 6 }), "f1 ff");
    made->ixfParent = 4096;
    // 4096 does not fit in 12 bits and is written as parent 0, without disturbing the flags next
    // to it.
    EXPECT_EQ(WriteBody(made)[5] >> 4, 0);

    Ref<XF> style = XF::Create(3, 7, true, true, true, true, 9);
    style->Data->alcV = 1;
    Ref<XF> cell = style->CreateCellXF();
    EXPECT_FALSE(cell->fStyle);
    ASSERT_TRUE(DynamicCast<CellXF>(cell->Data.get()));
    EXPECT_EQ(cell->Data->alcV, 1);
    EXPECT_EQ(cell->ifnt->Getifnt(), 3);
    // The copy takes over the parent of its source. It does not name the source as its parent; a
    // caller wanting that has to set it.
    EXPECT_EQ(cell->ixfParent, 9u);
    EXPECT_FALSE(cell->Match(*style));
    Ref<XF> plain = made->CreateCellXF();
    EXPECT_TRUE(plain->Match(*made));
    // Agrees with made in every argument but the style flag, the parent being 4096 in both by now,
    // so that flag alone prevents the match.
    Ref<XF> styleOnly = XF::Create(0, 0, true, false, true, false, 4096);
    EXPECT_FALSE(styleOnly->Match(*made));
    auto* a = DynamicCast<StyleXF>(style->Data.get());
    Ref<XF> other = XF::Create(3, 7, true, true, true, true, 9);
    other->Data->alcV = 1;
    // Bits that only the style body carries along do not take part in matching.
    DynamicCast<StyleXF>(other->Data.get())->unused = 0x55;
    ASSERT_TRUE(a);
    EXPECT_TRUE(other->Match(*style));
}

TEST(XLSFormatRecords, XFCRCWritesCountAndFailsOnAnyFailedWrite)
{
    Ref<XFCRC> crc = XFCRC::Create();
    ASSERT_TRUE(ReadBody(crc, Hex("7c 08 05 00 00 00 00 00 00 00 00 00  aa bb 10 00 78 56 34 12"), 20).ok);
    EXPECT_EQ(crc->Getcxfs(), 16);
    EXPECT_EQ(crc->Getcrc(), 0x12345678u);
    // The flags come back as 1 and the reserved bytes aa bb as 0, while count and checksum are
    // kept.
    EXPECT_EQ(ToHex(WriteBody(crc)), "7c 08 01 00 00 00 00 00 00 00 00 00 00 00 10 00 78 56 34 12");
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    // The fields end at bytes 12, 14, 16 and 20, so these limits stop the write at the reserved
    // word, at the count, at the checksum and one byte before its end.
    for (uint32_t limit : { 12u, 14u, 16u, 19u }) {
        SCOPED_TRACE(limit);
        Ref<LimitedOutputStream> out = LimitedOutputStream::Create(limit);
        EXPECT_FALSE(crc->WriteToStream(helper.get(), out.get()));
    }
}

TEST(XLSFormatRecords, FontsFormatsAndPalettes)
{
    Ref<XLS_Font> made = XLS_Font::Create(true, false, false, 220, u"Arial");
    EXPECT_EQ(made->bls, 700);
    EXPECT_EQ(made->dyHeight, 220);
    EXPECT_EQ(made->uls, 0);
    EXPECT_EQ(made->icv, 0);
    // 14 fixed bytes, 2 for the name's length and flag, and five characters at two bytes each.
    EXPECT_EQ(made->GetDataLength(), 14u + 2 + 10);

    Ref<XLS_Font> font = XLS_Font::Create();
    std::vector<uint8_t> body = Hex("c8 00 07 ff 08 00 bc 02 00 00 21 02 01 99 05 fe 41 72 69 61 6c");
    ASSERT_TRUE(ReadBody(font, body, static_cast<uint32_t>(body.size())).ok);
    EXPECT_TRUE(font->fItalic);
    EXPECT_EQ(font->uls, 0x21);
    EXPECT_EQ(font->fontName->GetString(), u"Arial");
    // Weight 700: the old bold bit is set with it.
    EXPECT_EQ(ToHex(WriteBody(font)), "c8 00 03 00 08 00 bc 02 00 00 21 02 01 00 05 00 41 72 69 61 6c");

    Ref<XLS_Format> format = XLS_Format::Create();
    ASSERT_TRUE(ReadBody(format, Hex("a4 00 03 00 00 30 2e 30"), 8).ok);
    EXPECT_EQ(format->GetstFormat()->GetString(), u"0.0");
    EXPECT_EQ(ToHex(WriteBody(format)), "a4 00 03 00 00 30 2e 30");
    // The index is left out of the comparison, so an equal format code can be found under whatever
    // number it has.
    EXPECT_TRUE(XLS_Format::Create(164, u"0.0")->Match(*XLS_Format::Create(165, u"0.0")));

    Ref<XLS_Palette> palette = XLS_Palette::Create();
    std::vector<uint8_t> colours = Hex("38 00");
    for (int i = 0; i < 56; ++i)
        colours.insert(colours.end(), { static_cast<uint8_t>(i), 2, 3, 0 });
    ASSERT_TRUE(ReadBody(palette, colours, static_cast<uint32_t>(colours.size())).ok);
    EXPECT_EQ(WriteBody(palette).size(), 2u + 224);
    Ref<XLS_Palette> short_ = XLS_Palette::Create();
    short_->Setccv(3);
    short_->AddColor(LongRGB::Create(1, 2, 3));
    short_->AddColor(LongRGB::Create(4, 5, 6));
    // The count is written as it was set, 3, even though the list holds two colours; keeping both
    // in step is up to the caller.
    EXPECT_EQ(ToHex(WriteBody(short_)), "03 00 01 02 03 00 04 05 06 00");
    Ref<LongRGB> a = LongRGB::Create(1, 2, 3), b = LongRGB::Create(1, 2, 3);
    b->reserved = 9;
    EXPECT_TRUE(a->Match(*b));
}

// The count is a signed 16-bit value, and each colour needs 4 bytes. A count of 3 needs 12 while
// the body has 8, and then no colour is kept, not even the two that are complete.
TEST(XLSFormatRecords, PalettesRefuseCountsTheirBodyCannotHold)
{
    struct Case {
        const char* what;
        std::string body;
    } cases[] = {
        { "negative count", "ff ff 01 02 03 00" },
        { "count past the body", "03 00 01 02 03 00 04 05 06 00" },
        { "most negative count", "00 80" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLS_Palette> palette = XLS_Palette::Create();
        std::vector<uint8_t> body = Hex(c.body);
        EXPECT_FALSE(ReadBody(palette, body, static_cast<uint32_t>(body.size())).ok);
        EXPECT_TRUE(palette->GetrgColor().empty());
    }
}

TEST(XLSFormatRecords, GlobalsRecords)
{
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    Ref<BOF> old = BOF::Create();
    ASSERT_TRUE(ReadBody(old, Hex("00 05 05 00 01 02 03 04"), 8, helper.get()).ok);
    EXPECT_EQ(helper->GetusBiffVersion(), 0x0500);
    EXPECT_EQ(WriteBody(old).size(), 8u);
    Ref<BOF> sheet = BOF::Create();
    ASSERT_TRUE(ReadBody(sheet, Hex("00 06 10 00 01 02 03 04 00 00 00 00 00 00 00 00"), 16, helper.get()).ok);
    // Reading a worksheet's BOF with the same helper leaves the version at what the globals' BOF
    // set.
    EXPECT_EQ(helper->GetusBiffVersion(), 0x0500);
    EXPECT_EQ(ToHex(WriteBody(BOF::Create(0x0010))), "00 06 10 00 ec 15 cd 07 c1 c0 00 00 06 03 00 00");
    // A BIFF8 BOF without its flag words reads and writes its 8 bytes.
    Ref<BOF> bare = BOF::Create();
    ASSERT_TRUE(ReadBody(bare, Hex("00 06 10 00 01 02 03 04"), 8, helper.get()).ok);
    EXPECT_EQ(ToHex(WriteBody(bare)), "00 06 10 00 01 02 03 04");

    Ref<BoundSheet8> plain = BoundSheet8::Create(0, 0, String::Create(u"Sheet1").get());
    EXPECT_EQ(plain->GetDataLength(), 14u);
    Ref<BoundSheet8> wide = BoundSheet8::Create(0, 0, String::Create(u"Sheet\u0100").get());
    // One character above 8 bits makes the whole name 16-bit: 8 fixed bytes and 6 * 2 for the
    // name.
    EXPECT_EQ(wide->GetDataLength(), 20u);
    Ref<BoundSheet8> read = BoundSheet8::Create();
    std::vector<uint8_t> body = Hex("10 20 00 00 02 00 02 01 41 00 42 00");
    ASSERT_TRUE(ReadBody(read, body, 12).ok);
    EXPECT_EQ(read->GethsState(), 2);
    EXPECT_EQ(read->GetstName()->View(), u"AB");
    // The 16-bit form is kept on writing although both letters would fit in 8 bits.
    EXPECT_EQ(ToHex(WriteBody(read)), ToHex(body));

    Ref<RRTabId> tabs = RRTabId::Create();
    tabs->InsertTab(0);
    EXPECT_EQ(tabs->GetRawTabId(0), 1u);
    tabs->InsertTab(1);
    tabs->InsertTab(1);
    // The third tab gets the next id, 3, and goes in between; ids already given are not
    // renumbered.
    EXPECT_EQ(ToHex(WriteBody(tabs)), "01 00 03 00 02 00");
    tabs->RemoveTab(1);
    EXPECT_EQ(ToHex(WriteBody(tabs)), "01 00 02 00");
    Ref<RRTabId> moved = RRTabId::Create();
    ASSERT_TRUE(ReadBody(moved, Hex("01 00 02 00 03 00"), 6).ok);
    // The target is the tab's position after the move: 1 2 3 becomes 2 3 1.
    moved->MoveTab(0, 2);
    EXPECT_EQ(ToHex(WriteBody(moved)), "02 00 03 00 01 00");
    moved->MoveTab(2, 0);
    EXPECT_EQ(ToHex(WriteBody(moved)), "01 00 02 00 03 00");

    Ref<Compat12> compat = Compat12::Create();
    ASSERT_TRUE(ReadBody(compat, Hex("8c 08 00 00 00 00 00 00 00 00 00 00 00 00 01 00"), 16).ok);
    EXPECT_TRUE(compat->GetfNoCompatChk());
    // The flag is a 32-bit value that counts as set when it is not zero: 0x00010000 reads as true
    // and is written back as 1.
    EXPECT_EQ(ToHex(WriteBody(compat)), "8c 08 00 00 00 00 00 00 00 00 00 00 01 00 00 00");

    Ref<Window1> window = Window1::Create(0, 0, 0x6400, 0x391C, 0, 0, 1, 0x01F4, 0x0038);
    // The last argument, 0x0038, is written fifth, ahead of the three tab values.
    EXPECT_EQ(ToHex(WriteBody(window)), "00 00 00 00 00 64 1c 39 38 00 00 00 00 00 01 00 f4 01");
}

} // namespace

namespace {

TEST(XLSFormatRecords, OffsetsArePatchedInPlaceAndThePositionComesBack)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    Ref<BoundSheet8> sheet = BoundSheet8::Create(0, 0, String::Create(u"S").get());
    ASSERT_TRUE(sheet->WriteToStreamWithContinueRecords(BoundSheet8::kRecordNumber, helper.get(), out.get()));
    Ref<Index> index = Index::Create();
    // Must be set before writing, as it decides how many offsets are reserved: 40 rows in blocks
    // of 32 need two.
    index->SetrwMac(40);
    // The 4 bytes skipped are the record header; the patching calls take the position of the body.
    uint32_t indexBody = out->GetPosition() + 4;
    ASSERT_TRUE(index->WriteToStreamWithContinueRecords(Index::kRecordNumber, helper.get(), out.get()));
    uint32_t end = out->GetPosition();
    uint32_t offsets[] = { 0x11111111, 0x22222222 };
    EXPECT_TRUE(index->WriteDBCellOffsetsToStream(out.get(), indexBody, offsets, 2));
    EXPECT_TRUE(index->WriteDefColWidthOffsetToStream(out.get(), indexBody, 0x33333333));
    uint32_t back = out->GetPosition();
    // The sheet record is first in the stream, so its body starts at 4. The call also stores the
    // offset in the object.
    EXPECT_TRUE(sheet->WriteSubstreamOffsetToStream(out.get(), 4, 0x01020304));
    EXPECT_EQ(sheet->GetlbPlyPos(), 0x01020304u);
    EXPECT_EQ(back, end);
    ASSERT_TRUE(out->SetPosition(end));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    EXPECT_EQ(ToHex({ bytes, bytes + count }),
        "85 00 09 00 04 03 02 01 00 00 01 00 53 "
        "0b 02 18 00 00 00 00 00 00 00 00 00 28 00 00 00 33 33 33 33 11 11 11 11 22 22 22 22");
    // A move past the written bytes fails and leaves lbPlyPos alone.
    EXPECT_FALSE(sheet->WriteSubstreamOffsetToStream(out.get(), 1000, 7));
    EXPECT_EQ(sheet->GetlbPlyPos(), 0x01020304u);
}

} // namespace
