/*
 * Pushes hand-written hex bodies of the conditional-format records through their classes: read,
 * measure, write back, compare. A body is put together from shared fragments, turned into bytes by
 * Hex, read by ReadBody with its length and compared as the hex text of WriteBody. Further tests
 * cut bodies short or falsify a count, look at small structures on their own, and move a block of
 * cells to see formatted ranges shift, split or vanish. Fragments meant to be appended start with
 * a space, so joining them never glues two bytes together.
 */
#include "Engine/XLS/XLSConditionalFormats.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "XLSTestSupport.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

const std::string kZeros8 = " 00 00 00 00 00 00 00 00";
// The double 1.0, low byte first; eight zero bytes serve as the double 0.0 in the same places.
const std::string kOne = " 00 00 00 00 00 00 f0 3f";
// A data row range B3:C5 as Ref8U, and as a one-range SqRefU.
const std::string kRange = " 02 00 04 00 01 00 02 00";
// The first word counts the ranges behind it. The last malformed case raises such a count to 9
// over a single range.
const std::string kSqref = " 01 00" + kRange;
// 22 bytes: the rule count 2, a word whose upper 15 bits are the identifier (02 00 is 1), the
// bounding range and the range list. The move tests pass this 22 as the length, and 34 for a
// CondFmt12, which has a 12-byte header in front.
const std::string kCondFmt = "02 00 02 00" + kRange + kSqref;
// Every CF12 body here carries these 22 bytes behind its formulas; what belongs to one rule type
// comes after them.
const std::string kTemplate = " 02 01 00 00 00 10" + kZeros8 + kZeros8;
const std::string kCF12Head = "7a 08 01 00" + kRange;
const std::string kRgbColor = " 02 00 00 00 12 34 56 ff" + kZeros8;

// A font part: "Arial" at 10 pt, italic, bold, single underline, colour 10,
// its script not set.
std::string FontPart()
{
    // The name area takes 64 bytes: the count 05, then 63 bytes of which the flag byte and five
    // characters use 6. The loop fills the other 57, and any other number would shift all later
    // fields.
    std::string area = " 05 00 41 72 69 61 6c";
    for (int i = 0; i < 63 - 6; ++i)
        area += " 00";
    // These 54 bytes bring the part to 118. c8 is 200, which is 10 points in twentieths, and bc 02
    // is the weight 700. The colour lies at offset 80, the flag for an unset script at 92; the
    // test of dirty input patches bytes by these offsets.
    return area + " c8 00 00 00 02 00 00 00 bc 02 00 00 01 00 00 00" + " 0a 00 00 00 00 00 00 00 00 00 00 00"
        + " 01 00 00 00 00 00 00 00 00 00 00 00" + " 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
}

// The number picks the class through CreateXLSRecord. In the bodies, the fourth byte of a DXFN
// names its parts: 02 number format, 04 font, 08 alignment, 10 border, 20 pattern, 40 protection.
// So 58 announces alignment, border and protection, in that order.
struct Kind {
    const char* what;
    uint16_t number;
    std::string body;
};

// Bodies that write back byte for byte, every part and rule type among them.
const Kind kKinds[] = {
    { "CondFmt", 0x01B0, kCondFmt },
    { "CF without formulas or parts", 0x01B1, "01 03 00 00 00 00 00 00 00 00 00 00" },
    { "CF with a formula and a pattern", 0x01B1, "02 00 03 00 00 00 00 00 00 20 00 00 11 22 33 44 1e 05 00" },
    { "CF with two formulas and a built-in format", 0x01B1,
        "01 01 03 00 03 00 00 00 00 02 00 00 00 0e 1e 01 00 1e 09 00" },
    { "CF with a user format", 0x01B1, "01 01 00 00 00 00 00 00 00 02 01 00 08 00 03 00 00 30 2e 30" },
    { "CF with a font", 0x01B1, "01 01 00 00 00 00 00 00 00 04 00 00" + FontPart() },
    { "CF with alignment, border and protection", 0x01B1,
        "01 01 00 00 00 00 00 00 00 58 00 00 21 00 00 00 02 00 00 00 11 11 00 00 22 22 00 00 01 00" },
    { "CondFmt12", 0x0879, "79 08 01 00" + kRange + " " + kCondFmt },
    { "CF12 of a formula", 0x087A,
        kCF12Head + " 02 00 03 00 00 00 06 00 00 00 00 00 00 00 00 00 1e 05 00 00 00" + kTemplate },
    { "CF12 with an activation formula and a surplus after its format", 0x087A,
        kCF12Head + " 01 03 00 00 00 00 08 00 00 00 00 00 00 00 00 00 ab cd 03 00 1e 01 00" + kTemplate },
    { "CF12 with no format", 0x087A, kCF12Head + " 01 03 00 00 00 00 00 00 00 00 00 00 00 00" + kTemplate },
    { "CF12 filter", 0x087A,
        kCF12Head + " 05 00 00 00 00 00 00 00 00 00 00 00 00 00" + kTemplate + " 04 00 00 01 0a 00" },
    { "CF12 colour scale", 0x087A,
        kCF12Head + " 03 00 00 00 00 00 00 00 00 00 00 00 00 00" + kTemplate + " 00 00 00 02 02 03" + " 02 00 00"
            + kZeros8 + " 03 00 00" + kOne + kZeros8 + kRgbColor + kOne + kRgbColor },
    { "CF12 data bar", 0x087A,
        kCF12Head + " 04 00 00 00 00 00 00 00 00 00 00 00 00 00" + kTemplate + " 00 00 00 02 0a 5a" + kRgbColor
            + " 01 00 00" + kOne + " 03 03 00 1e 05 00" },
    { "CF12 icon set", 0x087A,
        kCF12Head + " 06 00 00 00 00 00 00 00 00 00 00 00 00 00" + kTemplate + " 00 00 00 03 01 00" + " 04 00 00"
            + kZeros8 + " 01 00 00 00 00" + " 04 00 00" + kOne + " 00 00 00 00 00"
            + " 07 03 00 1e 05 00 01 00 00 00 00" },
    // A type past the known ones carries nothing after its template.
    { "CF12 of type 7", 0x087A, kCF12Head + " 07 00 00 00 00 00 00 00 00 00 00 00 00 00" + kTemplate },
    { "CFEx without content", 0x087B, "7b 08 01 00" + kRange + " 00 00 00 00 01 00" },
    { "CFEx with content", 0x087B, "7b 08 01 00" + kRange + " 01 00 00 00 01 00 aa bb cc" },
};

TEST(XLSConditionalFormats, EveryKindWritesBackAndNoPrefixReadsPastItself)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        std::vector<uint8_t> body = Hex(kind.body);
        RefPtr<XLSRecord> record = XLSDocumentRecord::CreateXLSRecord(kind.number);
        ASSERT_TRUE(record);
        ASSERT_TRUE(ReadBody(*record, body, static_cast<uint32_t>(body.size())).ok);
        EXPECT_EQ(record->GetDataLength(), body.size());
        EXPECT_EQ(ToHex(WriteBody(*record)), ToHex(body));
        // For each size below the full one some write inside the record fails, in the header, a
        // part or a formula, and the failure has to reach the caller.
        for (uint32_t limit = 0; limit < body.size(); ++limit)
            EXPECT_FALSE(record->WriteToStream(nullptr, LimitedOutputStream::Create(limit).get())) << limit;
        // Every shorter body stops within itself; none of these kinds is
        // whole before its end but CFEx, whose tail is raw.
        for (uint32_t length = 0; length < body.size(); ++length) {
            // A fresh record for each length, so that fields left by an earlier read cannot stand
            // in for the bytes missing now.
            RefPtr<XLSRecord> cut = XLSDocumentRecord::CreateXLSRecord(kind.number);
            std::vector<uint8_t> prefix(body.begin(), body.begin() + length);
            Parsed parsed = ReadBody(*cut, prefix, length);
            EXPECT_EQ(parsed.endOffset, length);
            // 18 bytes are the fixed part of a CFEx, 12 of header and 6 behind it. A cut at 19
            // leaves a whole record with one byte of content, so no failure is demanded there.
            if (kind.number != 0x087B || length < 18) {
                EXPECT_FALSE(parsed.ok) << length;
            }
        }
    }
}

TEST(XLSConditionalFormats, WhatTheWritersNormalise)
{
    struct Case {
        const char* what;
        uint16_t number;
        std::string read, written;
    } cases[] = {
        { "CFEx flag 5 is written 1", 0x087B, "7b 08 01 00" + kRange + " 05 00 00 00 01 00",
            "7b 08 01 00" + kRange + " 01 00 00 00 01 00" },
        { "a zero cbDxf drops its reserved bytes", 0x087A,
            kCF12Head + " 01 03 00 00 00 00 00 00 00 00 ab cd 00 00" + kTemplate,
            kCF12Head + " 01 03 00 00 00 00 00 00 00 00 00 00 00 00" + kTemplate },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<XLSRecord> record = XLSDocumentRecord::CreateXLSRecord(c.number);
        std::vector<uint8_t> body = Hex(c.read);
        ASSERT_TRUE(ReadBody(*record, body, static_cast<uint32_t>(body.size())).ok);
        EXPECT_EQ(ToHex(WriteBody(*record)), ToHex(Hex(c.written)));
    }
    // The identifier keeps 15 bits.
    Ref<CondFmt> group = CondFmt::Create();
    // 0x8001 loses its top bit, and the 1 that is left is stored one bit up, as 2. The hex text
    // has three characters for each byte, so substr(6, 5) shows bytes 2 and 3.
    group->GetBody().SetnID(0x8001);
    EXPECT_EQ(ToHex(WriteBody(group)).substr(6, 5), "02 00");

    // A font read with filler, reserved words, a flag of 5 and its name in
    // 16-bit characters comes back clean, the name in 8-bit characters.
    std::vector<uint8_t> font = Hex("00 00 00 04 00 00" + FontPart());
    std::vector<uint8_t> dirty = font;
    // The font part starts behind the six-byte head of the DXFN; the offsets below count from
    // there.
    const size_t at = 6;
    // Flag 1 makes the name 16-bit. Its five characters then fill bytes 2 to 11, which is why the
    // filler starts at 12 and ends with the area at 64.
    dirty[at + 1] = 1;
    const char16_t name[] = u"Arial";
    for (size_t i = 0; i < 5; ++i) {
        dirty[at + 2 + 2 * i] = static_cast<uint8_t>(name[i]);
        dirty[at + 3 + 2 * i] = 0;
    }
    for (size_t i = at + 12; i < at + 64; ++i)
        dirty[i] = 0xEE;
    // Bytes 84 and 104 are zero in FontPart, so the values put there must be gone after writing.
    // The 5 at 92 still reads as set and goes out as 1.
    dirty[at + 84] = 0x11;
    dirty[at + 92] = 5;
    dirty[at + 104] = 0x22;
    Ref<DXFN> dxfn = DXFN::Create();
    ASSERT_TRUE(ReadBody(dxfn, dirty, static_cast<uint32_t>(dirty.size())).ok);
    ASSERT_TRUE(dxfn->Getdxffntd());
    EXPECT_EQ(dxfn->Getdxffntd()->GetstFontName(), u"Arial");
    EXPECT_TRUE(dxfn->Getdxffntd()->GetfSssNinch());
    std::vector<uint8_t> clean = font;
    clean[at + 92] = 1;
    EXPECT_EQ(ToHex(WriteBody(dxfn)), ToHex(clean));
}

TEST(XLSConditionalFormats, ThresholdsAndPartsByTheirRules)
{
    // A threshold is a type byte, a formula length and then either the formula or an eight-byte
    // number. That gives 3 bytes for a minimum, 3 + 8 = 11 with a number and 3 + 5 = 8 with a
    // formula.
    struct Threshold {
        const char* body;
        uint32_t length;
    } thresholds[] = {
        { "02 00 00", 3 }, // a minimum: no number
        { "01 00 00 00 00 00 00 00 00 f0 3f", 11 }, // a number
        { "01 05 00 1e 05 00 16 03", 8 }, // a formula: no number
    };
    for (const Threshold& t : thresholds) {
        Ref<CFVO> cfvo = CFVO::Create();
        std::vector<uint8_t> body = Hex(t.body);
        ASSERT_TRUE(cfvo->ReadFromStream(MemoryInputStream::Create(body.data(), 0, uint32_t(body.size())).get()));
        EXPECT_EQ(cfvo->GetDataLength(), t.length) << t.body;
        EXPECT_EQ(ToHex(WriteBody(cfvo)), ToHex(body));
    }
    EXPECT_EQ(ToHex(WriteBody(CFFlag::Create())), "ff ff ff ff 00 00 00 00");
    EXPECT_EQ(ToHex(WriteBody(CondDataValue::Create())), "00 00 00 00 00 00 00 00");

    // A DXFN without part bits is six bytes; parts go out in their fixed
    // order whatever order they were set in.
    Ref<DXFN> parts = DXFN::Create();
    EXPECT_EQ(parts->GetDataLength(), 6u);
    // Protection is set first but written last: a head of 6 bytes, then format 2, pattern 4 and
    // protection 2 make 14. The 62 in the head is 40 + 20 + 02.
    parts->Setdxfprot(DXFProt::Create());
    parts->Setdxfpat(DXFPat::Create());
    parts->Setdxfnumifmt(DXFNumIFmt::Create());
    parts->SetFlag(DXFN::kProtection | DXFN::kPattern | DXFN::kNumberFormat, true);
    parts->Getdxfnumifmt()->Setifmt(14);
    EXPECT_EQ(ToHex(WriteBody(parts)), "00 00 00 62 00 00 00 0e 00 00 00 00 00 00");
    // The copy must own its parts. A shared protection object would let a change to the copy reach
    // the original, so the pointers have to differ while the bytes agree.
    RefPtr<DXFN> copy = DynamicCast<DXFN>(parts->Clone());
    ASSERT_TRUE(copy && copy->Getdxfprot() && copy->Getdxfprot() != parts->Getdxfprot());
    EXPECT_EQ(ToHex(WriteBody(*copy)), ToHex(WriteBody(parts)));

    // A list reads its property list only when its holder's count runs past
    // the DXFN.
    std::vector<uint8_t> list = Hex("00 00 00 00 00 00 00 00 ff ff 00 00 01 00 0e 00 05 00 02");
    Ref<DXFN12List> shortList = DXFN12List::Create();
    // All 19 bytes are in the buffer, but the holder grants 6, so the 13 bytes of property list
    // must stay unread.
    ASSERT_TRUE(ReadBody(shortList, list, 6).ok);
    EXPECT_FALSE(shortList->Getxfext());
    Ref<DXFN12List> longList = DXFN12List::Create();
    ASSERT_TRUE(ReadBody(longList, list, uint32_t(list.size())).ok);
    ASSERT_TRUE(longList->Getxfext());
    EXPECT_EQ(longList->Getxfext()->Getcexts(), 1);
    EXPECT_EQ(ToHex(WriteBody(longList)), ToHex(list));
}

// The bytes of r1:r2, c1:c2 as Ref8U.
std::string RangeBytes(uint16_t r1, uint16_t r2, uint16_t c1, uint16_t c2)
{
    // Rows come before columns, low byte first: (2, 4, 1, 2) gives the eight bytes of kRange,
    // leading space included.
    std::string out;
    for (uint16_t word : { r1, r2, c1, c2 })
        out += " " + ToHex({ uint8_t(word & 0xFF), uint8_t(word >> 8) });
    return out;
}

std::string Ranges(const CondFmtStructure& body)
{
    // Ranges appear in stored order, so the order of the pieces after a split is compared too.
    std::string text;
    for (uint32_t i = 0; i < body.Getsqref()->Getcref(); ++i)
        text += (i ? " " : "") + String::Create(body.Getsqref()->GetRef(i)->GetRangeString())->UTF8();
    return text + " in " + String::Create(body.GetrefBound()->GetRangeString())->UTF8();
}

TEST(XLSConditionalFormats, AMovedBlockCarriesTheFormattedCellsItHoldsAndReplacesThoseItLandsOn)
{
    // Rows and columns count from 0. kept is false where no range survives the move.
    struct Case {
        const char* what;
        uint16_t r1, r2, c1, c2;
        bool kept;
        const char* ranges;
    };
    // A1:C5 moved to F10: the block lands on F10:H14.
    const Case cases[] = {
        { "inside the block", 2, 4, 1, 2, true, "G12:H14 in G12:H14" },
        { "partly inside", 2, 8, 1, 1, true, "G12:G14 B6:B9 in B6:G14" },
        { "across its right edge", 0, 0, 2, 3, true, "H10:H10 D1:D1 in D1:H10" },
        { "beside it", 6, 8, 1, 1, true, "B7:B9 in B7:B9" },
        { "partly under where it lands", 8, 10, 7, 7, true, "H9:H9 in H9:H9" },
        { "wholly under where it lands", 9, 10, 7, 7, false, "" },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        const std::string range = RangeBytes(item.r1, item.r2, item.c1, item.c2);
        const std::string group = "01 00 02 00" + range + " 01 00" + range;
        Ref<CondFmt> condFmt = CondFmt::Create();
        ASSERT_TRUE(ReadBody(condFmt, Hex(group), 22).ok);
        Ref<CondFmt12> condFmt12 = CondFmt12::Create();
        ASSERT_TRUE(ReadBody(condFmt12, Hex("79 08 01 00" + range + " " + group), 34).ok);
        // The destination is column 5, row 9, the size 3 columns by 5 rows, so a moved cell goes 5
        // right and 9 down. In "partly inside", B3:B5 becomes G12:G14, B6:B9 stays, and the
        // bounding range grows to B6:G14 to hold both.
        EXPECT_EQ(condFmt->MoveReferences(XLSMoveCellReferences::MovedCells(0, 0, 5, 9, 3, 5)), item.kept);
        EXPECT_EQ(condFmt12->MoveReferences(XLSMoveCellReferences::MovedCells(0, 0, 5, 9, 3, 5)), item.kept);
        if (!item.kept)
            continue;
        EXPECT_EQ(Ranges(condFmt->GetBody()), item.ranges);
        EXPECT_EQ(Ranges(*condFmt12->GetmainCF()), item.ranges);
        // The header names the new bounding range, and both write back as read.
        const Ref8U& header = *condFmt12->GetfrtRefHeaderU()->Getref8();
        EXPECT_EQ(String::Create(header.GetRangeString())->UTF8(),
            String::Create(condFmt12->GetmainCF()->GetrefBound()->GetRangeString())->UTF8());
        // A split turns one range into two; reading the written bytes again shows that the stored
        // count and the list still agree.
        Ref<CondFmt> again = CondFmt::Create();
        std::vector<uint8_t> written = WriteBody(condFmt);
        ASSERT_TRUE(ReadBody(again, written, uint32_t(written.size())).ok);
        EXPECT_EQ(Ranges(again->GetBody()), item.ranges);
    }

    // A move on another sheet leaves the ranges.
    Ref<CondFmt> elsewhere = CondFmt::Create();
    ASSERT_TRUE(ReadBody(elsewhere, Hex(kCondFmt), 22).ok);
    Ref<XLSMoveCellReferences> other = XLSMoveCellReferences::MovedCells(0, 0, 5, 9, 3, 5);
    other->SetbThisSheet(false);
    EXPECT_TRUE(elsewhere->MoveReferences(other));
    EXPECT_EQ(Ranges(elsewhere->GetBody()), "B3:C5 in B3:C5");
}

TEST(XLSConditionalFormats, MalformedBodiesFail)
{
    // Each body breaks one count or length. The formula claims 9 bytes where 3 follow, the user
    // format 0x7fff characters where one follows, and the range list 9 entries where one follows.
    struct Case {
        const char* what;
        uint16_t number;
        std::string body;
    } cases[] = {
        { "a CF formula past the body", 0x01B1, "02 00 09 00 00 00 00 00 00 00 00 00 1e 05 00" },
        { "a font name past its 63-byte area", 0x01B1, "01 01 00 00 00 00 00 00 00 04 00 00 28 01" },
        { "a user format past the body", 0x01B1, "01 01 00 00 00 00 00 00 00 02 01 00 08 00 ff 7f 00 30" },
        { "a cbDxf past the body", 0x087A, kCF12Head + " 01 03 00 00 00 00 ff ff 00 00 00 00 00 00 00 00" + kTemplate },
        { "a colour scale counting 255 points in a short body", 0x087A,
            kCF12Head + " 03 00 00 00 00 00 00 00 00 00 00 00 00 00" + kTemplate + " 00 00 00 ff ff 00 02 00 00" },
        { "an icon set counting 255 states", 0x087A,
            kCF12Head + " 06 00 00 00 00 00 00 00 00 00 00 00 00 00" + kTemplate + " 00 00 00 ff 01 00" },
        { "CondFmt ranges past the body", 0x01B0, "02 00 02 00" + kRange + " 09 00" + kRange },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<XLSRecord> record = XLSDocumentRecord::CreateXLSRecord(c.number);
        // The font body is filled up to 12 + 118 bytes so that it is not merely short: its 40
        // characters need 80 bytes of a 63-byte area, and the name alone must make it fail.
        std::vector<uint8_t> body = Hex(c.body);
        // 40 characters of 16 bits in a full-length font part.
        if (std::string(c.what).find("63-byte") != std::string::npos)
            body.resize(12 + 118, 0x41);
        Parsed parsed = ReadBody(*record, body, static_cast<uint32_t>(body.size()));
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.endOffset, body.size());
    }
}

} // namespace
