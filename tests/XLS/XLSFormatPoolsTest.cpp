/*
 * Builds small BIFF8 workbook streams byte by byte, loads them into an XLSDocument and checks how
 * its globals substream pools fonts, number formats, XFs and palette colours. The record helpers
 * return Rec bodies, and PoolWorkbook joins them in the order fonts, formats, 15 style XFs, cell
 * XFs and extras. An index is a position in its pool, so with that layout the first cell XF is 15
 * and, when it is the only one, the first XF a test adds is 16. Later tests send cell formats
 * through InsertXFStyle, set styles on rows and cells through the low-level worksheet, and write a
 * new workbook out to read its records back.
 */
#include "Engine/OfficeBinary/MsoCrc32Compute.h"
#include "Engine/Spreadsheet/Formats/CellAlignmentFormat.h"
#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formats/CellProtectionFormat.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSExtendedFormats.h"
#include "Engine/XLS/XLSFontFormatPalette.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSReaderWriter/LowLevelXLSWorksheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "XLSTestSupport.h"
#include "XLSWorkbookBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace xlsformatpoolstest {

// The name goes in one byte per character with a one-byte count, so it must be 8-bit text of at
// most 255 characters.
Rec Font(uint16_t height, const std::string& name)
{
    Rec rec { 0x0031, {} };
    // The third word, at bytes 4 and 5, is the colour index. ColoredFont overwrites those two
    // bytes, so the order of these words must stay as it is.
    for (uint16_t v : { height, uint16_t(0), uint16_t(0x7FFF), uint16_t(400), uint16_t(0) })
        PutU16(rec.body, v);
    // Byte 14 is the character count and byte 15 the string's flag byte, where 0 means 8-bit
    // characters.
    rec.body.insert(rec.body.end(), { 0, 0, 0, 0, uint8_t(name.size()), 0 });
    rec.body.insert(rec.body.end(), name.begin(), name.end());
    return rec;
}

// The count is 16-bit here, unlike the font name's, and the 0 after it marks 8-bit characters.
// Index 164 with code 0.0 gives a4 00 03 00 00 30 2e 30.
Rec Format(uint16_t ifmt, const std::string& code)
{
    Rec rec { 0x041E, {} };
    PutU16(rec.body, ifmt);
    PutU16(rec.body, uint16_t(code.size()));
    rec.body.push_back(0);
    rec.body.insert(rec.body.end(), code.begin(), code.end());
    return rec;
}

// A style XF (parent none) or a cell XF of style 0, fill pattern fls with
// foreground icv fore.
Rec XFRecord(uint16_t ifmt, bool style, uint8_t fls = 0, uint8_t fore = 64)
{
    // The fields must add up to the 20 bytes of a BIFF8 XF: three words, four single bytes, two
    // 32-bit values and a last word. The first word is the font index, so XFs made here all use
    // font 0.
    Rec rec { 0x00E0, {} };
    PutU16(rec.body, 0);
    PutU16(rec.body, ifmt);
    // 0xFFF5 sets the locked bit 0 and the style bit 2 and has 0xFFF, no parent, in its upper 12
    // bits. 0x0001 is a locked cell XF whose parent index is 0.
    PutU16(rec.body, style ? 0xFFF5 : 0x0001);
    rec.body.insert(rec.body.end(), { 0x20, 0, 0, 0 });
    PutU32(rec.body, 0);
    // The fill pattern is the top six bits of this value: fls 1 is stored as 0x04000000.
    PutU32(rec.body, uint32_t { fls } << 26);
    // The foreground takes bits 0 to 6 and the background, 65, bits 7 to 13. With fore 10 the word
    // is 10 + 65 * 128 = 8330, or 0x208A; a fore of 128 or more would spill into the background.
    PutU16(rec.body, uint16_t(fore | 65 << 7));
    return rec;
}

// Colours are given as 0xRRGGBB, without the alpha byte that the document's colour calls take in
// the lowest 8 bits. The first entry answers to icv 8.
Rec Palette(const std::vector<uint32_t>& colors)
{
    Rec rec { 0x0092, {} };
    // The count comes from the list, so an empty list makes a record of two zero bytes, which the
    // tests use as a palette without colours.
    PutU16(rec.body, uint16_t(colors.size()));
    for (uint32_t rgb : colors)
        rec.body.insert(rec.body.end(), { uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 0 });
    return rec;
}

// Five fonts, the formats given, 15 style XFs and the cells' XFs.
Ref<XLSDocument> PoolWorkbook(
    std::vector<Rec> formats = {}, std::vector<Rec> cellXFs = { XFRecord(0, false) }, std::vector<Rec> extra = {})
{
    std::vector<Rec> globals;
    for (const char* name : { "Arial", "B", "C", "D", "E" })
        globals.push_back(Font(200, name));
    globals.insert(globals.end(), formats.begin(), formats.end());
    // Style XFs take indexes 0 to 14, which makes the first of cellXFs index 15, the base index
    // that the insertion tests start from.
    for (int i = 0; i < 15; ++i)
        globals.push_back(XFRecord(0, true));
    globals.insert(globals.end(), cellXFs.begin(), cellXFs.end());
    globals.insert(globals.end(), extra.begin(), extra.end());
    Ref<XLSDocument> document = XLSDocument::Create();
    std::vector<uint8_t> stream
        = BuildWorkbook(globals, { BoundSheetRec("S") }, {}, { SheetRecords({ Dimensions0(), Window2Rec(0x06B6) }) });
    // A fatal assertion needs a function returning void, so a failed read is only recorded here
    // and the document is returned all the same.
    EXPECT_TRUE(document->ReadWorkbookStream(stream));
    return document;
}

// Keeps stream order, so a test can check which records directly follow one another.
std::vector<uint16_t> Numbers(const XLSGlobalSubstream& globals)
{
    std::vector<uint16_t> out;
    for (const auto& record : globals.GetRecords())
        out.push_back(record->GetRecordNumber());
    return out;
}

// Chains the CRC over the written body of each XF in index order, starting from 0. It is the
// reference for the value kept in the XFCRC record, however that value was reached.
uint32_t FullCrc(const XLSGlobalSubstream& globals)
{
    uint32_t crc = 0;
    for (uint32_t i = 0; i < globals.GetNumXFRecords(); ++i)
        crc = MsoCrc32Compute::CRC(crc, WriteBody(*globals.GetXFRecord(i)));
    return crc;
}

// The colour is 0xRRGGBBAA, so the default is opaque black. Only weight, colour and name vary; the
// size stays 10, which keeps two parts with equal arguments equal as formats.
Ref<CellFontFormat> FontPart(bool bold, uint32_t color = 0x000000FF, const std::u16string& name = u"Arial")
{
    Ref<String> text = String::Create(name);
    return CellFontFormat::Create(text.get(), false, false, 10, 0, 0, bold, false, false, false, false, 0, 0, color);
}

// BIFF font indexes pass over 4, so the five loaded fonts answer to 0, 1, 2, 3 and 5. Looking each
// one up by its content has to return the same index it was fetched by.
TEST(XLSFormatPools, FontIndexesSkipFour)
{
    Ref<XLSDocument> document = PoolWorkbook();
    XLSGlobalSubstream& globals = *document->GetGlobalSubstream();
    std::vector<int32_t> found;
    for (uint32_t ifnt : { 0u, 1u, 2u, 3u, 5u })
        found.push_back(globals.FindMatchingFontRecord(*globals.GetFontRecord(ifnt)));
    EXPECT_EQ(found, (std::vector<int32_t> { 0, 1, 2, 3, 5 }));
    // Index 4 resolves to the fifth record, just as 5 does, and 6 is then the first index past the
    // end.
    EXPECT_EQ(globals.GetFontRecord(4), globals.GetFontRecord(5));
    EXPECT_EQ(globals.GetFontRecord(6), nullptr);
    // The sixth record gets index 6, one more than its zero-based position, because of the skipped
    // number.
    EXPECT_EQ(globals.InsertFontRecord(XLS_Font::Create(false, false, false, 300, u"Sixth")), 6);
    EXPECT_EQ(globals.GetFontRecord(6)->dyHeight, 300);
}

// Asks for several numbers without inserting a format in between, so each answer has to follow
// from the previous answer and not just from the records read. Built-in numbers do not lower the
// start: with 5 to 8 present the answers are 164 and 165.
TEST(XLSFormatPools, CustomNumberFormatsCountOnFromTheHighest)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> present;
        std::vector<uint16_t> asked;
    } cases[] = {
        { "built-ins and customs", { 5, 6, 7, 8, 164, 165, 166, 167, 168, 169, 170 }, { 171, 172 } },
        { "built-ins only", { 5, 6, 7, 8 }, { 164, 165 } },
        { "none", {}, { 164 } },
        { "the top of the range is not wrapped", { 0xFFFE }, { 0xFFFF, 0xFFFF } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rec> formats;
        // The number is made part of the code so that no two records carry the same format string.
        for (uint16_t ifmt : c.present)
            formats.push_back(Format(ifmt, "0.0#" + std::to_string(ifmt)));
        Ref<XLSDocument> document = PoolWorkbook(formats);
        std::vector<uint16_t> asked;
        for (size_t i = 0; i < c.asked.size(); ++i)
            asked.push_back(document->GetGlobalSubstream()->GetNewCustomNumberFormatIndex());
        // In the 0xFFFE case the first answer is 0xFFFF and the second is 0xFFFF again; a plain
        // 16-bit increment would have come round to 0.
        EXPECT_EQ(asked, c.asked);
    }
}

TEST(XLSFormatPools, AnExtendedXFBringsItsChecksumAndExtension)
{
    Ref<XLSDocument> document = PoolWorkbook();
    XLSGlobalSubstream& globals = *document->GetGlobalSubstream();
    // Occurrences count from 0, so 15 is the sixteenth and last XF loaded, and the positions after
    // it show what the insertion added and in which order.
    const uint32_t lastXF = uint32_t(globals.GetNthRecordIndexEx(0x00E0, 15, 0, XLSSubstream::kToEnd));
    const uint16_t made = globals.InsertXFRecordExt(globals.GetXFRecord(15)->CreateCellXF(), 15, true);
    EXPECT_EQ(made, 16);
    std::vector<uint16_t> numbers = Numbers(globals);
    // The new XF follows the old ones directly, then comes the XFCRC record (0x087C), then the
    // XFExt (0x087D).
    EXPECT_EQ(std::vector<uint16_t>(numbers.begin() + lastXF + 1, numbers.begin() + lastXF + 4),
        (std::vector<uint16_t> { 0x00E0, 0x087C, 0x087D }));
    ASSERT_TRUE(globals.GetXFCRCRecord());
    // The count covers style XFs and cell XFs alike: 16 loaded and one added.
    EXPECT_EQ(globals.GetXFCRCRecord()->Getcxfs(), 17);
    ASSERT_TRUE(globals.GetXFExtRecord(16));
    // A second one continues the checksum over its own bytes only: it must
    // come out as the full computation does.
    globals.InsertXFRecordExt(globals.GetXFRecord(15)->CreateCellXF(), 15, true);
    EXPECT_EQ(globals.GetXFCRCRecord()->Getcxfs(), 18);
    EXPECT_EQ(globals.GetXFCRCRecord()->Getcrc(), FullCrc(globals));
    EXPECT_EQ(globals.GetXFExtRecord(17)->GetwXFIndex(), 17);
}

// With no Font record to insert after, the first font still has to go ahead of the Format record,
// and its index is 0.
TEST(XLSFormatPools, AWorkbookWithoutFontsGetsOneBeforeItsFormats)
{
    Ref<XLSDocument> document = XLSDocument::Create();
    std::vector<Rec> globals { Format(164, "0.0") };
    for (int i = 0; i < 16; ++i)
        globals.push_back(XFRecord(0, i < 15));
    ASSERT_TRUE(document->ReadWorkbookStream(
        BuildWorkbook(globals, { BoundSheetRec("S") }, {}, { SheetRecords({ Dimensions0(), Window2Rec(0x06B6) }) })));
    XLSGlobalSubstream& sub = *document->GetGlobalSubstream();
    EXPECT_EQ(sub.InsertFontRecord(XLS_Font::Create(false, false, false, 200, u"A")), 0);
    EXPECT_LT(sub.GetRecordIndex(0x0031), sub.GetRecordIndex(0x041E));
}

// LookupColorIcv tells whether the palette holds the colour exactly; GetColorIcv gives the index,
// exact or nearest, or 0 when nothing is close enough. Palette entries start at icv 8, so in the
// palette of 200 the colour at position 100 would be icv 108, beyond 63. The answer there is the
// nearest grey, which first occurs at 8.
TEST(XLSFormatColors, ExactAndNearestPaletteIndexes)
{
    struct Case {
        const char* what;
        std::vector<Rec> extra;
        uint32_t color;
        bool allowFixed;
        bool exact;
        uint16_t icv;
    } cases[] = {
        { "pure red is fixed colour 2, not palette 10", {}, 0xFF0000FF, true, true, 2 },
        { "red with another alpha is only near", {}, 0xFF000080, true, false, 2 },
        { "without the fixed colours red is palette 10", {}, 0xFF0000FF, false, true, 10 },
        { "a default colour's lowest index", {}, 0x993366FF, true, true, 25 },
        { "near a default colour", {}, 0x993367FF, true, false, 25 },
        { "the palette record's colour", { Palette({ 0x123456 }) }, 0x123456FF, false, true, 8 },
        { "an empty palette has no colour", { Palette({}) }, 0x808080FF, false, false, 0 },
        { "far colours only: nothing within reach", { Palette({ 0xFFFFFF }) }, 0x000000FF, false, false, 0 },
        { "a palette of 200: entries past icv 63 are none", { Palette([] {
             std::vector<uint32_t> colors(200, 0xAAAAAA);
             colors[100] = 0xABCDEF;
             return colors;
         }()) },
            0xABCDEFFF, false, false, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSDocument> document = PoolWorkbook({}, { XFRecord(0, false) }, c.extra);
        uint16_t icv = 0;
        EXPECT_EQ(document->LookupColorIcv(c.color, c.allowFixed, &icv), c.exact);
        EXPECT_EQ(document->GetColorIcv(c.color, c.allowFixed), c.icv);
    }
}

// OfficeArt shape properties (opid, value) inside a shape container.
Rec DrawingRec(const std::vector<std::pair<uint16_t, uint32_t>>& properties)
{
    // One container holds one property table, both little-endian with 8-byte headers. Each
    // property takes 6 bytes, so the container's length is the table's plus its header: for two
    // properties 12 and 20.
    Rec rec { 0x00EC, {} };
    const auto count = uint32_t(properties.size());
    PutU16(rec.body, 0x000F);
    PutU16(rec.body, 0xF004);
    PutU32(rec.body, 8 + 6 * count);
    // The number of properties sits in the upper 12 bits and the version 3 in the lower four. For
    // the 56 properties of everyEntry the word is 0x0383.
    PutU16(rec.body, count << 4 | 3);
    PutU16(rec.body, 0xF00B);
    PutU32(rec.body, 6 * count);
    for (auto [opid, value] : properties) {
        PutU16(rec.body, opid);
        PutU32(rec.body, value);
    }
    return rec;
}

// Writes little-endian words into a zeroed body. The body does not grow, so at + 1 must be less
// than size.
Rec BodyRec(uint16_t number, size_t size, std::initializer_list<std::pair<size_t, uint16_t>> words)
{
    Rec rec { number, std::vector<uint8_t>(size, 0) };
    for (auto [at, value] : words) {
        rec.body[at] = uint8_t(value);
        rec.body[at + 1] = uint8_t(value >> 8);
    }
    return rec;
}

// Starts from an ordinary font and replaces the colour index at bytes 4 and 5.
Rec ColoredFont(uint8_t icv)
{
    Rec font = Font(200, "F");
    font.body[4] = icv;
    font.body[5] = 0;
    return font;
}

// A DXF whose one property is a foreground colour of palette index icv.
Rec DXFRec(uint8_t icv)
{
    Rec rec = BodyRec(0x088D, 14, { { 0, 0x088D } });
    // After the 14 bytes of header and flags come a reserved word, the property count 1, the
    // property's type 1 and its length 12. That length includes the type and length words
    // themselves, which leaves 8 bytes for the colour.
    for (uint16_t v : { 0, 1, 0x01, 12 })
        PutU16(rec.body, v);
    // The colour's type is kept above the lowest bit of the first byte, hence the shift; type 1
    // means that the next byte is a palette index.
    rec.body.insert(rec.body.end(), { uint8_t(1 << 1), icv, 0, 0, 0, 0, 0, 0 });
    return rec;
}

// A colour the palette lacks takes the last entry nothing names, written
// into a Palette record; every other entry keeps its colour.
TEST(XLSFormatColors, AColourThePaletteLacksTakesAnUnusedEntry)
{
    // The palette's own entries are icv 8 to 63. Naming all 56 of them leaves none to give away.
    std::vector<std::pair<uint16_t, uint32_t>> everyEntry;
    for (uint32_t icv = 8; icv < 64; ++icv)
        everyEntry.push_back({ 0x0181, 0x08000000 | icv });
    struct Case {
        const char* what;
        std::vector<Rec> globals;
        std::vector<Rec> sheet;
        uint32_t color;
        uint16_t icv;
        bool exact;
    } cases[] = {
        { "nothing names the last entry", {}, {}, 0x123456FF, 63, true },
        { "a colour of the palette keeps its entry", {}, {}, 0x993366FF, 25, true },
        { "a font names 63", { ColoredFont(63) }, {}, 0x123456FF, 62, true },
        { "a cell XF's fill names 63", { XFRecord(0, false, 1, 63) }, {}, 0x123456FF, 62, true },
        { "a differential format names 63", { DXFRec(63) }, {}, 0x123456FF, 62, true },
        { "a drawing's fill names 63 by scheme index", {}, { DrawingRec({ { 0x0181, 0x0800003F } }) }, 0x123456FF, 62,
            true },
        { "a system colour names no entry", {}, { DrawingRec({ { 0x0181, 0x1800003F } }) }, 0x123456FF, 63, true },
        { "a chart line names 63", {}, { { 0x0809, BofBody(0x0020) }, BodyRec(0x1007, 12, { { 10, 63 } }), Eof() },
            0x123456FF, 62, true },
        { "a chart area's background names 63", {},
            { { 0x0809, BofBody(0x0020) }, BodyRec(0x100A, 16, { { 12, 62 }, { 14, 63 } }), Eof() }, 0x123456FF, 61,
            true },
        { "an empty palette is made whole first", { Palette({}) }, {}, 0x123456FF, 63, true },
        { "every entry named: the nearest", {}, { DrawingRec(everyEntry) }, 0x123456FF, 56, false },
    };
    // Each case loads a new document, since assigning a colour changes the palette. The records of
    // c.globals come after the standard ones, so an added XF is index 16 and shifts no other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rec> globals;
        for (const char* name : { "Arial", "B", "C", "D", "E" })
            globals.push_back(Font(200, name));
        for (int i = 0; i < 15; ++i)
            globals.push_back(XFRecord(0, true));
        globals.push_back(XFRecord(0, false));
        globals.insert(globals.end(), c.globals.begin(), c.globals.end());
        std::vector<Rec> sheet { Dimensions0(), Window2Rec(0x06B6) };
        sheet.insert(sheet.end(), c.sheet.begin(), c.sheet.end());
        Ref<XLSDocument> document = XLSDocument::Create();
        ASSERT_TRUE(
            document->ReadWorkbookStream(BuildWorkbook(globals, { BoundSheetRec("S") }, {}, { SheetRecords(sheet) })));
        // Taken before the assignment, so that the loop further down can tell a rewritten entry
        // from an untouched one. Indexes 0 to 7 are the fixed colours and must not change either.
        std::vector<uint32_t> before;
        for (uint16_t icv = 0; icv < 64; ++icv)
            before.push_back(document->GetPaletteColor(icv));
        // The search runs down from 63. When a chart area names 62 as foreground and 63 as
        // background, both are passed over and 61 is taken.
        const uint16_t icv = document->AssignColorIcv(c.color, true);
        EXPECT_EQ(icv, c.icv);
        EXPECT_EQ(document->GetPaletteColor(icv) == c.color, c.exact);
        for (uint16_t other = 0; other < 64; ++other) {
            // When no entry could be given away the answer is only the nearest one, and then the
            // returned entry must have kept its colour as well.
            if (other != icv || !c.exact) {
                EXPECT_EQ(document->GetPaletteColor(other), before[other]) << "icv " << other;
            }
        }
        // The same colour again reuses the entry; another takes the next.
        EXPECT_EQ(document->AssignColorIcv(c.color, true), icv);
        // Left out for the colour the palette already holds at 25: nothing was assigned there, so
        // the next new colour would not land on 24.
        if (c.exact && c.icv >= 60) {
            EXPECT_EQ(document->AssignColorIcv(0x654321FF, true), icv - 1);
        }
    }
}

// One base and one format part at a time: the XF made and what else the
// globals gained.
TEST(XLSFormatInsert, EachPartReachesItsFields)
{
    Ref<String> date = String::Create(u"yyyy-mm-dd");
    // The extension pointer handed to check may be null, so a lambda that reads it has to test it
    // first. newFonts and newFormats are increases, not totals.
    struct Case {
        const char* what;
        std::vector<Rec> cellXFs;
        uint32_t base;
        Ref<CellFormat> format;
        int32_t newFonts;
        int32_t newFormats;
        std::function<void(const XF&, const XFExt*, XLSDocument&)> check;
    };
    std::vector<Case> cases;
    cases.push_back({ "bold: one XF and one font of weight 700", { XFRecord(0, false) }, 15,
        CellFormat::Create(15, nullptr, nullptr, FontPart(true), nullptr, nullptr, nullptr, 0), 1, 0,
        [](const XF& xf, const XFExt*, XLSDocument& document) {
            EXPECT_EQ(document.GetGlobalSubstream()->GetFontRecord(xf.ifnt->Getifnt())->bls, 700);
        } });
    // A General number part counts as no change of number format, so the base's format 14 stays.
    // The red fill is there to make the result differ from the base, which would otherwise be
    // reused.
    cases.push_back({ "a General number part keeps the base's date", { XFRecord(14, false) }, 15,
        CellFormat::Create(15, CellNumberFormat::CreateGeneralFormat(), nullptr, nullptr, nullptr,
            CellFillFormat::Create(0xFF0000FF, nullptr), nullptr, 0),
        0, 0, [](const XF& xf, const XFExt*, XLSDocument&) { EXPECT_EQ(xf.ifmt->Getifmt(), 14); } });
    cases.push_back({ "a date code becomes the first custom format", { XFRecord(0, false) }, 15,
        CellFormat::Create(
            15, CellNumberFormat::CreateCustomFormat(date.get()), nullptr, nullptr, nullptr, nullptr, nullptr, 0),
        0, 1, [](const XF& xf, const XFExt*, XLSDocument&) { EXPECT_EQ(xf.ifmt->Getifmt(), 164); } });
    // The fill colour's alpha is 0, which means no fill. The base has pattern 1 and foreground 10,
    // so both must be seen to go back to 0.
    cases.push_back({ "no fill clears the pattern and writes no colour", { XFRecord(0, false, 1, 10) }, 15,
        CellFormat::Create(
            15, nullptr, nullptr, nullptr, nullptr, CellFillFormat::Create(0xFFFFFF00, nullptr), nullptr, 0),
        0, 0, [](const XF& xf, const XFExt* ext, XLSDocument&) {
            EXPECT_EQ(xf.Data->fls, 0);
            EXPECT_EQ(xf.Data->icvFore->Geticv(), 0u);
            EXPECT_TRUE(!ext || !ext->FindProperty(ExtProp::kForeColor));
        } });
    // The XF itself can only name a palette index, so the exact colour is also written to the
    // extension.
    cases.push_back({ "a fill off the palette: an unused entry takes it, exact RGB kept", { XFRecord(0, false) }, 15,
        CellFormat::Create(
            15, nullptr, nullptr, nullptr, nullptr, CellFillFormat::Create(0x123456FF, nullptr), nullptr, 0),
        0, 0, [](const XF& xf, const XFExt* ext, XLSDocument& document) {
            EXPECT_EQ(xf.Data->fls, 1);
            EXPECT_EQ(xf.Data->icvFore->Geticv(), 63u);
            EXPECT_EQ(document.GetPaletteColor(63), 0x123456FFu);
            // A fatal assertion inside a lambda leaves the lambda only. It protects the
            // dereference below, while the checks after c.check still run.
            ASSERT_TRUE(ext && ext->FindProperty(ExtProp::kForeColor));
            // The extension's value has red in the lowest byte and alpha in the highest:
            // 0x123456FF turns into 0xFF563412.
            EXPECT_EQ(ext->FindProperty(ExtProp::kForeColor)->GetColor()->GetxclrValue(), 0xFF563412u);
            EXPECT_EQ(ext->GetwCexts(), ext->GetrgExt().size());
        } });
    // Red is also fixed colour 2, so foreground 10 shows that the base's own index was kept and
    // the colour not looked up afresh. A new solid fill would have pattern 1, not 3.
    cases.push_back({ "a patterned base keeps its pattern when its colour is kept", { XFRecord(0, false, 3, 10) }, 15,
        CellFormat::Create(
            15, nullptr, nullptr, FontPart(true), nullptr, CellFillFormat::Create(0xFF0000FF, nullptr), nullptr, 0),
        1, 0, [](const XF& xf, const XFExt*, XLSDocument&) {
            EXPECT_EQ(xf.Data->fls, 3);
            EXPECT_EQ(xf.Data->icvFore->Geticv(), 10u);
        } });
    // Only the top side has a style. The other three carry red with style 0, and that red must
    // reach neither the XF nor the extension.
    cases.push_back({ "a side of style 0 gets icv 0 and no colour", { XFRecord(0, false) }, 15,
        CellFormat::Create(15, nullptr, nullptr, nullptr,
            CellBorderFormat::Create(
                1, false, 0x00FF00FF, 0, false, 0xFF0000FF, 0, false, 0xFF0000FF, 0, false, 0xFF0000FF),
            nullptr, nullptr, 0),
        0, 0, [](const XF& xf, const XFExt* ext, XLSDocument&) {
            EXPECT_EQ(xf.Data->dgTop, 1);
            // Opaque green is found among the fixed colours at icv 3, ahead of the palette
            // entries.
            EXPECT_EQ(xf.Data->icvTop->Geticv(), 3u);
            EXPECT_EQ(xf.Data->dgLeft, 0);
            EXPECT_EQ(xf.Data->icvLeft->Geticv(), 0u);
            ASSERT_TRUE(ext);
            EXPECT_TRUE(ext->FindProperty(7));
            EXPECT_FALSE(ext->FindProperty(9));
        } });
    // The model's numbers are not those of the record: horizontal value 1 comes out as alc 2,
    // while the indent 3 goes through as it is.
    cases.push_back({ "alignment and protection", { XFRecord(0, false) }, 15,
        CellFormat::Create(15, nullptr, CellAlignmentFormat::Create(1, 0, 3, true), nullptr, nullptr, nullptr,
            CellProtectionFormat::Create(false, true), 0),
        0, 0, [](const XF& xf, const XFExt*, XLSDocument&) {
            EXPECT_EQ(xf.Data->alc, 2);
            EXPECT_EQ(xf.Data->alcV, 0);
            EXPECT_TRUE(xf.Data->fWrap);
            EXPECT_EQ(xf.Data->cIndent, 3u);
            EXPECT_FALSE(xf.fLocked);
            EXPECT_TRUE(xf.fHidden);
        } });
    // XF 0 is a style XF. The result must not be a second style, so it becomes a cell XF with 0 as
    // its parent.
    cases.push_back({ "no base index starts from XF 0, a style: the cell XF names it", { XFRecord(0, false) }, 0xFFFF,
        CellFormat::Create(0xFFFF, nullptr, nullptr, FontPart(true), nullptr, nullptr, nullptr, 0), 1, 0,
        [](const XF& xf, const XFExt*, XLSDocument&) {
            EXPECT_FALSE(xf.fStyle);
            EXPECT_EQ(xf.ixfParent, 0u);
        } });
    cases.push_back({ "a font name of 300 characters is cut to 31", { XFRecord(0, false) }, 15,
        CellFormat::Create(
            15, nullptr, nullptr, FontPart(false, 0x000000FF, std::u16string(300, u'n')), nullptr, nullptr, nullptr, 0),
        1, 0, [](const XF& xf, const XFExt*, XLSDocument& document) {
            EXPECT_EQ(document.GetGlobalSubstream()->GetFontRecord(xf.ifnt->Getifnt())->fontName->GetString(),
                std::u16string(31, u'n'));
        } });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSDocument> document = PoolWorkbook({}, c.cellXFs);
        XLSGlobalSubstream& globals = *document->GetGlobalSubstream();
        const uint32_t fonts = globals.GetNumRecords(0x0031);
        const uint32_t formats = globals.GetNumRecords(0x041E);
        const uint32_t made = document->InsertXFStyle(*c.format);
        // PoolWorkbook gives 15 style XFs and each case one cell XF, so the first XF added is 16.
        // Going on with another index would make the checks below read the wrong record.
        ASSERT_EQ(made, 16u);
        EXPECT_EQ(int32_t(globals.GetNumRecords(0x0031) - fonts), c.newFonts);
        EXPECT_EQ(int32_t(globals.GetNumRecords(0x041E) - formats), c.newFormats);
        const XF* xf = globals.GetXFRecord(made);
        ASSERT_TRUE(xf);
        c.check(*xf, globals.GetXFExtRecord(made), *document);
        // The checksum covers the XF as filled.
        if (XFCRC* crc = globals.GetXFCRCRecord()) {
            EXPECT_EQ(crc->Getcxfs(), globals.GetNumXFRecords());
            EXPECT_EQ(crc->Getcrc(), FullCrc(globals));
        }
        // The same format again is the same XF: nothing more is added.
        const uint32_t records = globals.GetNumRecords();
        EXPECT_EQ(document->InsertXFStyle(*c.format), made);
        EXPECT_EQ(globals.GetNumRecords(), records);
    }
}

// Both cases build on XF 16 in the same document, so the second also shows that the first left the
// base's gradient in place.
TEST(XLSFormatInsert, AFillTakesTheGradientsPlaceAndTheCountFollows)
{
    Ref<XLSDocument> document = PoolWorkbook();
    XLSGlobalSubstream& globals = *document->GetGlobalSubstream();
    globals.InsertXFRecordExt(globals.GetXFRecord(15)->CreateCellXF(), 15, true);
    XFExt& base = *globals.GetXFExtRecord(16);
    for (int32_t type : { int32_t(ExtProp::kGradient), int32_t(ExtProp::kTextColor) }) {
        Ref<ExtProp> property = ExtProp::Create();
        property->SetextType(type);
        base.AddExt(std::move(property));
    }
    // The count is set to the length of the list, so the base is consistent before anything is
    // derived from it.
    base.SetwCexts(2);
    struct Case {
        const char* what;
        uint32_t fill;
        uint16_t count;
        bool gradient;
    } cases[] = {
        { "a fill colour replaces the gradient", 0x123456FF, 2, false },
        { "a text colour alone leaves the count as the list has it", 0, 2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fill of 0 selects the font-only format. Its text colour takes the place of the base's,
        // so the list stays at two; in the other case the text colour stays and the fill colour
        // replaces the gradient.
        Ref<CellFormat> format = c.fill
            ? CellFormat::Create(
                16, nullptr, nullptr, nullptr, nullptr, CellFillFormat::Create(c.fill, nullptr), nullptr, 0)
            : CellFormat::Create(16, nullptr, nullptr, FontPart(false), nullptr, nullptr, nullptr, 0);
        const uint32_t made = document->InsertXFStyle(*format);
        const XFExt* ext = globals.GetXFExtRecord(made);
        ASSERT_TRUE(ext);
        EXPECT_EQ(ext->GetwCexts(), c.count);
        EXPECT_EQ(ext->GetrgExt().size(), c.count);
        EXPECT_EQ(ext->FindProperty(ExtProp::kGradient) != nullptr, c.gradient);
    }
}

// 0xFFFF is the answer for both refusals, an unknown base and a full pool; IsXFLimitReached is
// what tells them apart.
TEST(XLSFormatInsert, RefusedWhereNoXFCanBeMade)
{
    Ref<XLSDocument> document = PoolWorkbook();
    // A base the pool does not hold.
    EXPECT_EQ(document->InsertXFStyle(
                  *CellFormat::Create(999, nullptr, nullptr, FontPart(true), nullptr, nullptr, nullptr, 0)),
        0xFFFFu);
    EXPECT_FALSE(document->IsXFLimitReached());
    // A workbook a few XFs short of the limit takes distinct formats up
    // to it, then answers no index at all: never one past what the records
    // hold.
    std::vector<Rec> cellXFs(XLSDocument::kMaxXFRecords - 15 - 3, XFRecord(0, false));
    Ref<XLSDocument> full = PoolWorkbook({}, cellXFs);
    uint32_t last = 0;
    std::vector<uint32_t> made;
    for (uint32_t i = 1; i <= 5 && last != 0xFFFF; ++i) {
        // The indent i differs on each pass; a repeated format would return the XF already made
        // and never fill the pool.
        last = full->InsertXFStyle(*CellFormat::Create(
            15, nullptr, CellAlignmentFormat::Create(0, 2, i, false), nullptr, nullptr, nullptr, nullptr, 0));
        made.push_back(last);
    }
    // Three insertions fit and the fourth is refused. The loop ends on that answer, so there is no
    // fifth value.
    EXPECT_EQ(made, (std::vector<uint32_t> { 4047, 4048, 4049, 0xFFFF }));
    document = full;
    EXPECT_EQ(last, 0xFFFFu);
    EXPECT_TRUE(document->IsXFLimitReached());
    EXPECT_EQ(document->GetGlobalSubstream()->GetNumXFRecords(), XLSDocument::kMaxXFRecords);
}

TEST(XLSFormatInsert, AMalformedExtensionOfTheBaseIsNotCopied)
{
    // cexts says 5, the body holds one property and a half.
    Rec ext { 0x087D, {} };
    PutU16(ext.body, 0x087D);
    ext.body.resize(12, 0);
    // After the 12-byte header these words name XF 15, claim 5 properties and open one of type 4
    // that is 20 bytes long, its own 4 bytes included.
    for (uint16_t v : { 0, 15, 0, 5, 4, 20 })
        PutU16(ext.body, v);
    // The open property needs 16 of these bytes. The last 4 read as the start of another whose
    // type and length are 0x1111, far beyond the body.
    ext.body.resize(ext.body.size() + 20, 0x11);
    Ref<XLSDocument> document
        = PoolWorkbook({}, { XFRecord(0, false) }, { Rec { 0x087C, std::vector<uint8_t>(20, 0) }, ext });
    XLSGlobalSubstream& globals = *document->GetGlobalSubstream();
    // The extension is not attached to XF 15, so the new XF starts without one.
    ASSERT_EQ(globals.GetXFExtRecord(15), nullptr);
    const uint32_t made = document->InsertXFStyle(*CellFormat::Create(
        15, nullptr, nullptr, nullptr, nullptr, CellFillFormat::Create(0x123456FF, nullptr), nullptr, 0));
    ASSERT_EQ(made, 16u);
    const XFExt* own = globals.GetXFExtRecord(16);
    ASSERT_TRUE(own);
    // The one property is the fill's own colour; neither the claimed 5 nor the type 4 property has
    // been carried over.
    EXPECT_EQ(own->GetwCexts(), 1);
    EXPECT_EQ(own->GetrgExt().size(), 1u);
    // The checksum is made right over the pool, whatever the file held.
    EXPECT_EQ(globals.GetXFCRCRecord()->Getcrc(), FullCrc(globals));
}

// Rows and cells have to refer to cell XFs, so a style index given by the model is turned into a
// cell XF before it is stored.
TEST(XLSFormatRecordsOfCells, OnlyCellXFsAreNamed)
{
    Ref<XLSDocument> document = PoolWorkbook();
    RefPtr<Workbook> workbook = XLSReaderWriter::WorkbookFromXLSDocument(*document);
    ASSERT_TRUE(workbook);
    auto* low = dynamic_cast<LowLevelXLSWorksheet*>(workbook->FindWorksheetByIndex(0)->GetLowLevelWorksheet());
    ASSERT_TRUE(low);
    XLSWorksheet& sheet = *low->GetXLSWorksheet();
    XLSGlobalSubstream& globals = *document->GetGlobalSubstream();
    // A style XF becomes a cell XF of that style, once for all its uses.
    low->SetRowStyleId(7, 3);
    low->SetCellStyleId(0, 0, 3);
    ASSERT_TRUE(sheet.GetRow(7));
    const uint16_t rowXF = sheet.GetRow(7)->GetRowRecord()->Getixfe_val();
    ASSERT_TRUE(sheet.GetCell(0, 0));
    EXPECT_EQ(sheet.GetCell(0, 0)->Getixfe(), rowXF);
    ASSERT_TRUE(globals.GetXFRecord(rowXF));
    EXPECT_FALSE(globals.GetXFRecord(rowXF)->fStyle);
    EXPECT_EQ(globals.GetXFRecord(rowXF)->ixfParent, 3u);
    // The model's default (the Normal style), an XF that does not exist and
    // the place's own XF make no record.
    const uint32_t xfs = globals.GetNumXFRecords();
    // 0 is the default style, 999 lies past the pool and 15 is what the place has anyway.
    for (uint32_t style : { 0u, 999u, 15u })
        low->SetCellStyleId(1, 1, style);
    EXPECT_EQ(sheet.GetCell(1, 1), nullptr);
    EXPECT_EQ(globals.GetNumXFRecords(), xfs);
    // XF 16 is the cell XF made for the row above. It is used directly, without another copy.
    low->SetCellStyleId(1, 1, 16);
    ASSERT_TRUE(sheet.GetCell(1, 1));
    EXPECT_EQ(sheet.GetCell(1, 1)->Getixfe(), 16);
}

// In each case the head and the spaces add up to the fixed 112 bytes of the user name record: 3 +
// 109, 6 + 106 and 5 + 107. The head is a 16-bit character count, a flag byte and the characters,
// with flag 1 for two bytes each.
TEST(XLSNewWorkbook, TheGlobalsTemplate)
{
    struct Case {
        const char* what;
        const char16_t* user;
        std::vector<uint8_t> head;
        size_t spaces;
    } cases[] = {
        { "no user: a blank name", nullptr, { 0, 0, 0 }, 109 },
        { "the user named", u"Ann", { 3, 0, 0, 'A', 'n', 'n' }, 106 },
        { "a name past 8 bits is stored 16-bit", u"\u0100", { 1, 0, 1, 0, 1 }, 107 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSDocument> document = XLSDocument::Create();
        RefPtr<String> user = c.user ? RefPtr<String>(String::Create(c.user)) : nullptr;
        ASSERT_TRUE(document->SetupGlobalsSubstream(user.get()));
        // The globals can be set up only once; a second call is refused.
        EXPECT_FALSE(document->SetupGlobalsSubstream(nullptr));
        ASSERT_TRUE(document->NewWorksheet(KSTR("Sheet1"), 0));
        RefPtr<Data> stream = document->WriteWorkbookStream();
        ASSERT_TRUE(stream);
        std::vector<uint8_t> bytes(stream->Bytes(), stream->Bytes() + stream->Length());
        std::vector<RecordRead> globals = ReadSubstream(bytes, 0);
        // Looking up a record number that was not written yields an empty list, so the size checks
        // fail cleanly where an index would be out of bounds.
        std::map<uint16_t, std::vector<std::vector<uint8_t>>> bodies;
        for (const RecordRead& record : globals)
            bodies[record.number].push_back(record.body);
        ASSERT_EQ(bodies[0x005C].size(), 1u);
        const std::vector<uint8_t>& access = bodies[0x005C][0];
        ASSERT_EQ(access.size(), 112u);
        EXPECT_EQ(std::vector<uint8_t>(access.begin(), access.begin() + c.head.size()), c.head);
        // Everything after the head has to be a space, since the expected count equals the number
        // of bytes left.
        EXPECT_EQ(size_t(std::count(access.begin() + c.head.size(), access.end(), 0x20)), c.spaces);
        // The Normal style on XF 0; 15 style XFs and 2 cell XFs of it.
        EXPECT_EQ(bodies[0x0293], (std::vector<std::vector<uint8_t>> { { 0x00, 0x80, 0x00, 0xFF } }));
        ASSERT_EQ(bodies[0x00E0].size(), 17u);
        for (size_t x = 0; x < 17; ++x)
            EXPECT_EQ(GetU16(bodies[0x00E0][x], 4), x < 15 ? 0xFFF5 : 0x0001) << x;
        EXPECT_EQ(bodies[0x041E].size(), 8u);
        EXPECT_EQ(bodies[0x0031].size(), 1u);
        EXPECT_EQ(bodies[0x0085].size(), 1u);
        // The shared string table, empty, with its ExtSST.
        EXPECT_EQ(bodies[0x00FC], (std::vector<std::vector<uint8_t>> { std::vector<uint8_t>(8, 0) }));
        EXPECT_EQ(bodies[0x00FF].size(), 1u);
    }
}

} // namespace xlsformatpoolstest
