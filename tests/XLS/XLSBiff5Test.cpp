/*
 * Builds BIFF5 workbook streams record by record and checks how they open, what their cells show,
 * and that saving them is refused. Small functions each make one record; Formats5 supplies the
 * fonts, formats and XFs, and Workbook5 joins everything in stream order and patches the sheet
 * offsets. Open takes a stream through XLSDocument to a Workbook, and Shown reduces a cell to a
 * "kind:text" string to compare. The hostile tests start from streams built the same way, then
 * shorten records, raise string counts past their records, or cut the stream at every length.
 */
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellUnformattedValue.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSCellFormatRecords.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSGlobalSubstream.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "XLSWorkbookBuilder.h"

#include <gtest/gtest.h>

#include <bit>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace xlsbiff5test {

// ---- BIFF5 records: byte strings, the 16-byte XF, 10-byte Window2 and
// Dimensions.

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes)
{
    return bytes;
}

// For plain ASCII text. Text with bytes above 0x7F goes through Bytes instead, so that the code
// page under test decides which characters they are.
std::vector<uint8_t> Ascii(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The first word, 0x0500, marks the stream as BIFF5. dt tells the kind of substream: Workbook5
// passes 0x0005 for the globals and 0x0010 for a worksheet.
Rec Bof5(uint16_t dt)
{
    Rec rec { 0x0809, {} };
    for (uint16_t v : { uint16_t(0x0500), dt, uint16_t(2412), uint16_t(1993) })
        PutU16(rec.body, v);
    return rec;
}

// height is in twentieths of a point, so 240 is a 12-point font. Bold is written twice, as a flag
// and as the weight 700. The fixed fields take 14 bytes, which puts the name's one-byte count at
// body[14], the byte StringCountsPastTheirRecords overwrites.
Rec Font5(uint16_t height, bool bold, const std::vector<uint8_t>& name)
{
    Rec rec { 0x0031, {} };
    PutU16(rec.body, height);
    PutU16(rec.body, bold ? 1 : 0);
    PutU16(rec.body, 0x7FFF);
    PutU16(rec.body, bold ? 700 : 400);
    PutU16(rec.body, 0);
    rec.body.insert(rec.body.end(), { 0, 0, 0, 0 });
    rec.body.push_back(uint8_t(name.size()));
    rec.body.insert(rec.body.end(), name.begin(), name.end());
    return rec;
}

// The code's count is one byte at body[2], right after ifmt, and the bytes follow with no flag for
// character width as BIFF8 would have.
Rec Format5(uint16_t ifmt, const std::vector<uint8_t>& code)
{
    Rec rec { 0x041E, {} };
    PutU16(rec.body, ifmt);
    rec.body.push_back(uint8_t(code.size()));
    rec.body.insert(rec.body.end(), code.begin(), code.end());
    return rec;
}

// ifnt, ifmt, the flags word, then alignment, orientation and used
// attributes, the fill-and-bottom word and the other sides' word.
Rec XF5(uint16_t ifnt, uint16_t ifmt, bool style, uint8_t align = 0x20, uint8_t orientation = 0,
    uint32_t fill = 0x20C0 | (1u << 16), uint32_t sides = 0)
{
    Rec rec { 0x00E0, {} };
    PutU16(rec.body, ifnt);
    PutU16(rec.body, ifmt);
    // Bit 0x0004 marks a style XF. 0xFFF5 has it set, with 0xFFF in the upper twelve bits for no
    // parent; 0x0001 is a cell XF with only the locked bit, its parent being XF 0.
    PutU16(rec.body, style ? 0xFFF5 : 0x0001);
    rec.body.push_back(align);
    rec.body.push_back(orientation);
    PutU32(rec.body, fill);
    PutU32(rec.body, sides);
    return rec;
}

// The first four bytes are the offset of the sheet's BOF, left zero here because it is known only
// once Workbook5 has laid out the globals. The name's one-byte count is at body[6].
Rec BoundSheet5(const std::vector<uint8_t>& name, uint8_t state = 0)
{
    Rec rec { 0x0085, {} };
    PutU32(rec.body, 0);
    rec.body.push_back(state);
    rec.body.push_back(0);
    rec.body.push_back(uint8_t(name.size()));
    rec.body.insert(rec.body.end(), name.begin(), name.end());
    return rec;
}

// With runs the record is an RString, 0x00D6, which adds formatting runs after the text: a
// one-byte count, then two bytes for each run. The text's count takes two bytes here, starting at
// body[6] after row, column and XF index.
Rec Label5(uint16_t row, uint16_t col, const std::vector<uint8_t>& text, bool runs = false)
{
    Rec rec = CellHead(runs ? 0x00D6 : 0x0204, row, col);
    PutU16(rec.body, uint32_t(text.size()));
    rec.body.insert(rec.body.end(), text.begin(), text.end());
    if (runs)
        rec.body.insert(rec.body.end(), { 1, 0, 1 });
    return rec;
}

// Holds the text result of the Formula record just before it, so it must follow that record
// directly in the list of cells.
Rec String5(const std::vector<uint8_t>& text)
{
    Rec rec { 0x0207, {} };
    PutU16(rec.body, uint32_t(text.size()));
    rec.body.insert(rec.body.end(), text.begin(), text.end());
    return rec;
}

// Lays the double out low byte first, as the file stores it, whatever the host's byte order. For
// 2.5 that is six zero bytes, then 0x04 and 0x40.
std::vector<uint8_t> ResultBytes(double value)
{
    uint64_t bits = std::bit_cast<uint64_t>(value);
    std::vector<uint8_t> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(bits >> (8 * i)));
    return out;
}

// A Formula record of result; its tokens are BIFF5's, never decoded.
Rec Formula5(uint16_t row, uint16_t col, std::vector<uint8_t> result)
{
    // result is the record's eight-byte value field. If its last two bytes are 0xFFFF it isn't a
    // number, and the first byte gives the kind: 0 text in a String record that follows, 1
    // logical, 2 error, 3 empty text. The third byte then holds the logical value or error code.
    Rec rec = CellHead(0x0006, row, col);
    rec.body.insert(rec.body.end(), result.begin(), result.end());
    PutU16(rec.body, 0);
    PutU32(rec.body, 0);
    // B1+1 in the BIFF5 token form: PtgRef's row word carries the flags.
    const std::vector<uint8_t> rgce { 0x44, 0x00, 0xC0, 0x01, 0x1E, 0x01, 0x00, 0x03 };
    // The count covers the tokens only: four bytes for the reference, three for the integer 1 and
    // one for the addition, eight in all.
    PutU16(rec.body, uint32_t(rgce.size()));
    rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
    return rec;
}

// Only the flags matter to these tests; the rest is zero up to the ten bytes of the BIFF5 form.
// Bit 0x0002 shows the gridlines.
Rec Window2_5(uint16_t flags)
{
    Rec rec { 0x023E, {} };
    PutU16(rec.body, flags);
    rec.body.resize(10, 0);
    return rec;
}

// rows and cols are one past the last used index, and the first row and column are 0. Rows take
// two bytes each here, against four in BIFF8.
Rec Dimensions5(uint16_t rows, uint16_t cols)
{
    Rec rec { 0x0200, {} };
    for (uint16_t v : { uint16_t(0), rows, uint16_t(0), cols, uint16_t(0) })
        PutU16(rec.body, v);
    return rec;
}

// The fonts (the fourth skipped by index), a format, 15 style XFs, the
// default cell XF 15 and the extra ones.
std::vector<Rec> Formats5(std::vector<Rec> extra = {})
{
    // The four fonts take indices 0 to 3. Font 1 is bold, 12 points, and its name ends in a byte
    // that needs the code page; format 164 has 0x80 in it, which Windows-1252 reads as the euro
    // sign.
    std::vector<Rec> out { Font5(200, false, Ascii("Arial")), Font5(240, true, Bytes({ 'C', 'a', 'f', 0xE9 })),
        Font5(200, false, Ascii("F2")), Font5(200, false, Ascii("F3")),
        Format5(164, Bytes({ '#', ' ', 0x80, ' ', '0', '.', '0', '0' })) };
    // XFs are numbered by their order in the stream, so these are 0 to 14 and extra begins at 16.
    // Adding or removing one here would shift the indices the tests use for cells and lookups.
    for (int i = 0; i < 15; ++i)
        out.push_back(XF5(0, 0, true));
    out.push_back(XF5(0, 0, false));
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

// The globals (BOF, the code page, the formats, the bound sheets, EOF),
// then each sheet with its BoundSheet's offset patched.
std::vector<uint8_t> Workbook5(uint16_t codePage, const std::vector<Rec>& formats, const std::vector<Rec>& bound,
    const std::vector<std::vector<Rec>>& sheets)
{
    std::vector<uint8_t> out;
    Append(out, Bof5(0x0005));
    Append(out, U16Rec(0x0042, codePage));
    for (const Rec& rec : formats)
        Append(out, rec);
    std::vector<size_t> positions;
    for (const Rec& rec : bound) {
        // The offset field starts after the record's four-byte header of number and length, so its
        // place is noted before the record is appended.
        positions.push_back(out.size() + 4);
        Append(out, rec);
    }
    Append(out, Eof());
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (i < positions.size()) {
            // Taken before the sheet's BOF is appended, since the offset must point at that BOF.
            // The four bytes are written low byte first over the zeros from BoundSheet5.
            uint32_t at = static_cast<uint32_t>(out.size());
            for (int k = 0; k < 4; ++k)
                out[positions[i] + k] = static_cast<uint8_t>(at >> (8 * k));
        }
        Append(out, Bof5(0x0010));
        for (const Rec& rec : sheets[i])
            Append(out, rec);
        Append(out, Eof());
    }
    return out;
}

// A workbook with one visible sheet, "S". The cells stand between Dimensions and Window2 in the
// order given, which keeps a String behind its Formula.
std::vector<uint8_t> OneSheet5(uint16_t codePage, std::vector<Rec> cells, std::vector<Rec> formats = Formats5())
{
    std::vector<Rec> inner { Dimensions5(4, 4) };
    inner.insert(inner.end(), cells.begin(), cells.end());
    inner.push_back(Window2_5(0x06B6));
    return Workbook5(codePage, formats, { BoundSheet5(Ascii("S")) }, { inner });
}

// Both members are null if the stream can't be read. If only the conversion fails, document is set
// and workbook is null, so tests check workbook before using either.
struct Opened {
    RefPtr<XLSDocument> document;
    RefPtr<Workbook> workbook;
};

Opened Open(const std::vector<uint8_t>& stream)
{
    Opened out;
    Ref<XLSDocument> document = XLSDocument::Create();
    if (!document->ReadWorkbookStream(stream))
        return out;
    out.document = document;
    out.workbook = XLSReaderWriter::WorkbookFromXLSDocument(*document);
    // Makes formula cells show the result stored in the file. Without it Shown would depend on how
    // the workbook displays formulas.
    if (out.workbook)
        out.workbook->SetShowStoredResults(true);
    return out;
}

// Takes the column first, while the record helpers take the row first: a number written with
// NumRec(1, 0, 4) is read with Shown(sheet, 0, 1). A missing cell gives "none" without a colon,
// which sets it apart from an empty text cell, "text:".
std::string Shown(Worksheet& sheet, int32_t col, int32_t row)
{
    RefPtr<Cell> cell = sheet.GetShownCell(col, row);
    if (!cell)
        return "none";
    CellUnformattedValue value = CellUnformattedValue::Of(*cell);
    // Indexed by the value's kind, so the order of these names must match the order of that
    // enumeration.
    static const char* kKinds[] = { "none", "text", "number", "logical", "error" };
    return std::string(kKinds[int(value.kind)]) + ":" + String::Create(value.text)->UTF8();
}

// ---- Values

TEST(XLSBiff5Values, CellsAndStoredResultsInTheCodePage)
{
    struct Case {
        const char* what;
        uint16_t codePage;
        std::vector<Rec> records;
        const char* shown;
    };
    // Each case puts its records at A1 and names the kind and text expected there. In the RK case,
    // bit 1 marks an integer held in the upper 30 bits, so (7 << 2) | 2 reads as 7. The two cases
    // of code page 1200 expect both 16-bit and single-byte text to be understood.
    const Case cases[] = {
        { "Label, Windows-1252", 1252, { Label5(0, 0, Bytes({ 'C', 'a', 'f', 0xE9, ' ', 0x80 })) }, "text:Café €" },
        { "RString, its runs after the text", 1252, { Label5(0, 0, Bytes({ 'r', 0xFC, 'n' }), true) }, "text:rün" },
        { "Label, Windows-1251", 1251, { Label5(0, 0, Bytes({ 0xCC, 0xE8, 0xF0 })) }, "text:Мир" },
        { "Label, Windows-1253", 1253, { Label5(0, 0, Bytes({ 0xC1, 0xE8, 0xDE, 0xED, 0xE1 })) }, "text:Αθήνα" },
        { "Label, Shift-JIS", 932, { Label5(0, 0, Bytes({ 0x93, 0xFA, 0x96, 0x7B })) }, "text:日本" },
        { "Label, Mac Roman by its older number", 32768, { Label5(0, 0, Bytes({ 0x8E, 't', 0x8E })) }, "text:été" },
        { "Label, an unknown code page reads as Windows-1252", 4321, { Label5(0, 0, Bytes({ 0xE9 })) }, "text:é" },
        { "Label, UTF-16 declared: UTF-16LE bytes", 1200, { Label5(0, 0, Bytes({ 0xE9, 0x00, 'x', 0x00 })) },
            "text:éx" },
        { "Label, UTF-16 declared: ASCII bytes", 1200, { Label5(0, 0, Ascii("plain")) }, "text:plain" },
        { "Label, empty", 1252, { Label5(0, 0, {}) }, "text:" },
        { "formula text result", 1252, { Formula5(0, 0, { 0, 0, 0, 0, 0, 0, 0xFF, 0xFF }), String5(Bytes({ 0xC9 })) },
            "text:É" },
        { "formula number result", 1252, { Formula5(0, 0, ResultBytes(2.5)) }, "number:2.5" },
        { "formula logical result", 1252, { Formula5(0, 0, { 1, 0, 1, 0, 0, 0, 0xFF, 0xFF }) }, "logical:TRUE" },
        { "formula error result", 1252, { Formula5(0, 0, { 2, 0, 0x07, 0, 0, 0, 0xFF, 0xFF }) }, "error:#DIV/0!" },
        { "formula empty text result", 1252, { Formula5(0, 0, { 3, 0, 0, 0, 0, 0, 0xFF, 0xFF }) }, "text:" },
        { "RK", 1252, { RkRec(0, 0, (7u << 2) | 2) }, "number:7" },
        { "Number", 1252, { NumRec(0, 0, -0.125) }, "number:-0.125" },
        { "BoolErr", 1252, { BoolErrRec(0, 0, 0x2A, true) }, "error:#N/A" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opened opened = Open(OneSheet5(c.codePage, c.records));
        ASSERT_TRUE(opened.workbook);
        Worksheet& sheet = *opened.workbook->FindWorksheetByIndex(0);
        EXPECT_EQ(Shown(sheet, 0, 0), c.shown);
        if (c.records.front().number == 0x0006) {
            // Shown by its value: the older tokens are not decoded into a
            // formula text that could be wrong.
            opened.workbook->SetShowStoredResults(false);
            EXPECT_EQ(Shown(sheet, 0, 0), c.shown);
        }
    }
}

TEST(XLSBiff5Values, SheetsFontsFormatsAndXFs)
{
    // XF 16: centred, wrapped, bottom-aligned, 90 degrees up, a solid red
    // fill, thin borders in blue on every side.
    const uint32_t fill = 10 | (64u << 7) | (1u << 16) | (1u << 22) | (12u << 25);
    // Line styles take three bits each, for top, left and right, from bit 0; their colours take
    // seven bits each from bit 9 in the same order. The bottom side is in the fill word: style 1
    // at bit 22 and colour 12 at bit 25.
    const uint32_t sides = 1 | (1u << 3) | (1u << 6) | (12u << 9) | (12u << 16) | (12u << 23);
    // These become XF 16 and 17, the indices the two numbers below are written with. In 0x2A, 2 is
    // centred, 8 is wrap and 0x20 is bottom alignment.
    std::vector<Rec> formats = Formats5({ XF5(1, 164, false, 0x2A, 0x02 | 0xFC, fill, sides), XF5(5, 14, false) });
    std::vector<uint8_t> stream = Workbook5(1252, formats,
        { BoundSheet5(Bytes({ 'F', 'e', 'u', 'i', 'l', 'l', 0xE9 })), BoundSheet5(Ascii("Hidden"), 1) },
        { { Dimensions5(1, 1), NumRec(0, 0, 1, 16), NumRec(1, 0, 45000, 17), Window2_5(0x06B6 & ~0x0002) },
            { Dimensions5(0, 0), Window2_5(0x00B6) } });
    Opened opened = Open(stream);
    ASSERT_TRUE(opened.workbook);
    Workbook& workbook = *opened.workbook;
    ASSERT_EQ(workbook.GetWorksheetCount(), 2u);
    EXPECT_EQ(workbook.FindWorksheetByIndex(0)->GetName()->UTF8(), "Feuillé");
    EXPECT_EQ(workbook.FindWorksheetByIndex(1)->GetVisibleState(), 1);
    EXPECT_FALSE(workbook.FindWorksheetByIndex(0)->GetShowGridlines());
    EXPECT_TRUE(workbook.FindWorksheetByIndex(1)->GetShowGridlines());

    // This part checks the converted format, where font and number format have been looked up from
    // XF 16's indices 1 and 164. The XF records themselves are checked further down.
    CellFormat* format = workbook.GetCellFormat(16);
    ASSERT_TRUE(format);
    ASSERT_TRUE(format->GetFontFormat());
    EXPECT_EQ(format->GetFontFormat()->GetFontName()->UTF8(), "Café");
    EXPECT_EQ(format->GetFontFormat()->GetFontSize(), 12);
    EXPECT_TRUE(format->GetFontFormat()->GetBold());
    ASSERT_TRUE(format->GetNumberFormat());
    EXPECT_EQ(format->GetNumberFormat()->GetCustomType()->UTF8(), "# € 0.00");
    // A built-in id past the fonts' gap: a date.
    ASSERT_TRUE(workbook.GetCellFormat(17)->GetNumberFormat());
    EXPECT_EQ(workbook.GetCellFormat(17)->GetNumberFormat()->GetDisplayType(), 4);

    // Collected in stream order, so a position in this list is the XF index. The 18 are the 15
    // style XFs, the default cell XF and the two extra ones.
    std::vector<XF*> xfs;
    for (const Ref<XLSDocumentRecord>& entry : opened.document->GetGlobalSubstream()->GetRecords())
        if (auto* xf = DynamicCast<XF>(entry->GetXLSRecord()))
            xfs.push_back(xf);
    ASSERT_EQ(xfs.size(), 18u);
    EXPECT_TRUE(xfs[0]->fStyle);
    EXPECT_FALSE(xfs[16]->fStyle);
    const CellOrStyleXFBase& body = *xfs[16]->Data;
    EXPECT_EQ(body.alc, 2);
    EXPECT_TRUE(body.fWrap);
    EXPECT_EQ(body.alcV, 2);
    EXPECT_EQ(body.trot->Gettrot(), 90);
    EXPECT_EQ(body.fls, 1);
    EXPECT_EQ(body.icvFore->Geticv(), 10u);
    EXPECT_EQ(body.icvBack->Geticv(), 64u);
    for (int32_t line : { body.dgTop, body.dgBottom, body.dgLeft, body.dgRight })
        EXPECT_EQ(line, 1);
    for (const Ref<IcvXF>* icv : { &body.icvTop, &body.icvBottom, &body.icvLeft, &body.icvRight })
        EXPECT_EQ((*icv)->Geticv(), 12u);
    auto* cell = DynamicCast<CellXF>(xfs[16]->Data.get());
    ASSERT_TRUE(cell);
    // The 0xFC in XF 16's orientation byte sets its upper six bits, one for each of these
    // used-attribute flags. The low two bits hold the rotation.
    EXPECT_TRUE(cell->fAtrNum && cell->fAtrFnt && cell->fAtrAlc && cell->fAtrBdr && cell->fAtrPat && cell->fAtrProt);
}

// Refusal is checked at both levels: the writer reports it through the ErrorOb, and the document's
// own stream writer through its failure reason. The message is the same, so a caller of either
// learns why.
TEST(XLSBiff5Values, SavingIsRefused)
{
    Opened opened = Open(OneSheet5(1252, { NumRec(0, 0, 1) }));
    ASSERT_TRUE(opened.workbook);
    EXPECT_TRUE(opened.document->IsBiff5());
    Ref<ErrorOb> error = ErrorOb::Create();
    EXPECT_FALSE(XLSReaderWriter::WorkbookToXLSData(*opened.workbook, nullptr, error.get()));
    ASSERT_TRUE(error->ErrorString());
    EXPECT_EQ(error->ErrorString()->UTF8(), "BIFF5 workbooks are not written");
    EXPECT_FALSE(opened.document->WriteWorkbookStream());
    EXPECT_EQ(opened.document->GetFailureReason(), "BIFF5 workbooks are not written");
}

// ---- Hostile input

// Every cell's value and text, and the formats, read without a fault.
void ReadEverything(const Opened& opened)
{
    if (!opened.workbook)
        return;
    for (uint32_t i = 0; i < opened.workbook->GetWorksheetCount(); ++i) {
        Worksheet* sheet = opened.workbook->FindWorksheetByIndex(i);
        for (int32_t col = 0; col < 3; ++col)
            for (int32_t row = 0; row < 3; ++row)
                if (RefPtr<Cell> cell = sheet->GetCell(col, row))
                    cell->GetValueString();
    }
}

// The second sheet, "T", holds 4 in A1 and is left undamaged. Reading that 4 after damage to the
// globals or the first sheet shows that the fault did not spread.
std::vector<uint8_t> HostileBase(const std::vector<Rec>& formats, const std::vector<Rec>& sheet)
{
    return Workbook5(1252, formats, { BoundSheet5(Bytes({ 'N', 0xE9 })), BoundSheet5(Ascii("T")) },
        { sheet, { Dimensions5(1, 1), NumRec(0, 0, 4), Window2_5(0x06B6) } });
}

TEST(XLSBiff5Hostile, EveryShortBodyFailsOrReadsWithinIt)
{
    // A second CODEPAGE, so that a short one is among the cuts.
    std::vector<Rec> formats = Formats5({ XF5(1, 164, false) });
    formats.insert(formats.begin(), U16Rec(0x0042, 1251));
    const std::vector<Rec> sheet { Dimensions5(3, 3), Label5(0, 0, Bytes({ 'a', 0xE9 })),
        Label5(0, 1, Ascii("runs"), true), Formula5(0, 2, { 0, 0, 0, 0, 0, 0, 0xFF, 0xFF }), String5(Ascii("s")),
        NumRec(1, 0, 4), Window2_5(0x06B6) };
    // The uncut stream must open first; otherwise a failure in the loop could not be put down to
    // the cut.
    ASSERT_TRUE(Open(HostileBase(formats, sheet)).workbook);
    // Each record cut short by every length below its own (the stream
    // built again, so the sheets' offsets stay true): its class reads no
    // byte past it, and the other sheet still reads.
    for (bool inGlobals : { true, false }) {
        const std::vector<Rec>& list = inGlobals ? formats : sheet;
        for (size_t i = 0; i < list.size(); ++i) {
            // Stops one short of the full length, which has just been checked. For a ten-byte
            // Dimensions record this tries 0 to 9 bytes.
            for (size_t length = 0; length < list[i].body.size(); ++length) {
                SCOPED_TRACE(testing::Message() << "record 0x" << std::hex << list[i].number << " cut to " << length);
                std::vector<Rec> cut = list;
                cut[i].body.resize(length);
                // Only one of the two lists is ever damaged, and only in one record, so the trace
                // names the exact record and length that failed.
                Opened opened = Open(inGlobals ? HostileBase(cut, sheet) : HostileBase(formats, cut));
                ReadEverything(opened);
                ASSERT_TRUE(opened.workbook);
                ASSERT_EQ(opened.workbook->GetWorksheetCount(), 2u);
                EXPECT_EQ(Shown(*opened.workbook->FindWorksheetByIndex(1), 0, 0), "number:4");
            }
        }
    }
}

TEST(XLSBiff5Hostile, StringCountsPastTheirRecords)
{
    // Each record here keeps its real bytes while its count is raised: 200 for a Label of 3
    // characters, 255 for a String of 1, 90 for a font name of 5, 60 for a format code of 3 and 40
    // for a sheet name of 1.
    Rec label = Label5(0, 0, Ascii("abc"));
    label.body[6] = 200;
    Rec string = String5(Ascii("s"));
    string.body[0] = 0xFF;
    Rec shortFont = Font5(200, false, Ascii("Arial"));
    shortFont.body[14] = 90;
    Rec shortFormat = Format5(164, Ascii("0.0"));
    shortFormat.body[2] = 60;
    Rec shortSheet = BoundSheet5(Ascii("S"));
    shortSheet.body[6] = 40;
    std::vector<Rec> formats = Formats5({ shortFont, shortFormat });
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        bool opens;
    };
    const std::vector<Rec> formula { Formula5(0, 1, { 0, 0, 0, 0, 0, 0, 0xFF, 0xFF }), string };
    // Damaged cell text, font names and format codes must still let the workbook open, and the
    // number in A2 must still be read. A damaged sheet name must make the whole workbook fail to
    // open.
    const Case cases[] = {
        { "a Label whose cch passes its record", OneSheet5(1252, { label, NumRec(1, 0, 4) }), true },
        { "a String whose cch passes its record", OneSheet5(1252, { formula[0], formula[1], NumRec(1, 0, 4) }), true },
        { "Font and Format names past their records", OneSheet5(1252, { NumRec(1, 0, 4) }, formats), true },
        { "a BoundSheet name past its record",
            Workbook5(1252, Formats5(), { shortSheet }, { { Dimensions5(0, 0), NumRec(1, 0, 4) } }), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opened opened = Open(c.stream);
        ASSERT_EQ(bool(opened.workbook), c.opens);
        if (!c.opens)
            continue;
        ReadEverything(opened);
        EXPECT_EQ(Shown(*opened.workbook->FindWorksheetByIndex(0), 0, 1), "number:4");
    }
    // The cut String leaves the formula's text result empty.
    Opened opened = Open(OneSheet5(1252, formula));
    ASSERT_TRUE(opened.workbook);
    EXPECT_EQ(Shown(*opened.workbook->FindWorksheetByIndex(0), 1, 0), "text:");
}

TEST(XLSBiff5Hostile, EveryPrefixFailsOrOpens)
{
    // The sheet offsets are those of the whole stream, so a prefix that ends early also leaves
    // BoundSheet records pointing past its end.
    const std::vector<uint8_t> whole = HostileBase(Formats5(),
        { Dimensions5(3, 3), Label5(0, 0, Bytes({ 'a', 0xE9 })), Formula5(0, 2, { 0, 0, 0, 0, 0, 0, 0xFF, 0xFF }),
            String5(Ascii("s")), NumRec(1, 0, 4), Window2_5(0x06B6) });
    for (size_t length = 0; length <= whole.size(); ++length) {
        // At the end of a block of exactly its size, so ASan sees an over-read.
        std::vector<uint8_t> prefix(whole.begin(), whole.begin() + length);
        // Nothing is expected of the result, since a prefix may open or fail. The test passes if
        // every length, from empty to whole, gets through opening and reading without a fault.
        ReadEverything(Open(prefix));
    }
}

} // namespace xlsbiff5test
