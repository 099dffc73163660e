/*
 * Builds BIFF8 workbook streams in memory from small record makers, opens them as a model workbook
 * and checks what the cells, formats, sheets and formulas show. Most streams pass from the makers
 * through OneSheet or BuildWorkbook into Open, which reads an XLSDocument and makes the Workbook
 * from it; Shown then turns a cell into a short "kind:text" string to compare. The edit tests
 * change the model, write the document's stream and open those bytes again, so that an edit counts
 * once it has reached the records. SetShowStoredResults switches formula cells between the result
 * kept in the file and the computed one. Record makers take the row first, while the model's calls
 * and Shown take the column first.
 */
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellUnformattedValue.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formats/CellTextRuns.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/LowLevelCell.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "XLSTestSupport.h"
#include "XLSWorkbookBuilder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace xlsreaderwritertest {

// ---- Records

void PutString(std::vector<uint8_t>& body, const std::string& text)
{
    // The length takes two bytes, the zero flag byte says one byte per character, and the text
    // follows: "abc" becomes 03 00 00 61 62 63. Text outside Latin-1 can't be written this way.
    PutU16(body, uint32_t(text.size()));
    body.push_back(0);
    body.insert(body.end(), text.begin(), text.end());
}

// The two record kinds share the cell head and the string; an RString (0x00D6) adds its formatting
// runs behind the text.
Rec LabelRec(uint16_t row, uint16_t col, const std::string& text, bool runs = false)
{
    Rec rec = CellHead(runs ? 0x00D6 : 0x0204, row, col);
    PutString(rec.body, text);
    // One run follows, starting at character 0 in font 0. Without the count and the run the record
    // would end early for its kind.
    if (runs) {
        PutU16(rec.body, 1);
        PutU16(rec.body, 0);
        PutU16(rec.body, 0);
    }
    return rec;
}

// The text isn't in the cell: isst counts from 0 into the strings given to SstRec. It isn't
// checked here, so a case can point past the table on purpose.
Rec LabelSstRec(uint16_t row, uint16_t col, uint32_t isst)
{
    Rec rec = CellHead(0x00FD, row, col);
    PutU32(rec.body, isst);
    return rec;
}

// The table opens with two counts, the references to its strings and the distinct strings. Both
// get the vector's size, however many cells refer to the entries.
Rec SstRec(const std::vector<std::string>& strings)
{
    Rec rec { 0x00FC, {} };
    PutU32(rec.body, uint32_t(strings.size()));
    PutU32(rec.body, uint32_t(strings.size()));
    for (const std::string& text : strings)
        PutString(rec.body, text);
    return rec;
}

// A Formula record whose cached result is the eight bytes given; its token
// is a lone 1 (tInt 1), never read for the value.
Rec FormulaRec(uint16_t row, uint16_t col, std::vector<uint8_t> result, uint16_t ixfe = 15)
{
    // After the cell head come the eight result bytes, two bytes of flags, four unused here, and
    // the token length. That length, 3, must match the three token bytes added last.
    Rec rec = CellHead(0x0006, row, col, ixfe);
    rec.body.insert(rec.body.end(), result.begin(), result.end());
    PutU16(rec.body, 0);
    PutU32(rec.body, 0);
    PutU16(rec.body, 3);
    rec.body.insert(rec.body.end(), { 0x1E, 0x01, 0x00 });
    return rec;
}

// A cached result that is no number ends in FF FF, which no ordinary double does. The first byte
// then gives the kind: 0 text, 1 logical, 2 error, 3 empty text; the third holds the logical or
// the error code. For text the characters stand in a String record after the formula.
std::vector<uint8_t> SpecialResult(uint8_t type, uint8_t value)
{
    return { type, 0, value, 0, 0, 0, 0xFF, 0xFF };
}

// Belongs straight after a FormulaRec whose result is SpecialResult(0, 0), as it carries that
// formula's cached text and names no cell itself.
Rec StringRec(const std::string& text)
{
    Rec rec { 0x0207, {} };
    PutString(rec.body, text);
    return rec;
}

// The height is in twentieths of a point, so 200 is a 10-point font and 280 a 14-point one. The
// colour index 0x7FFF stands for the automatic colour.
Rec FontRec(uint16_t height, bool bold, const std::string& name, uint16_t icv = 0x7FFF)
{
    Rec rec { 0x0031, {} };
    PutU16(rec.body, height);
    PutU16(rec.body, 0);
    PutU16(rec.body, icv);
    PutU16(rec.body, bold ? 700 : 400);
    PutU16(rec.body, 0);
    rec.body.insert(rec.body.end(), { 0, 0, 0, 0 });
    // A font name's length is one byte, not the two that PutString writes, so the name is put
    // together here. It can't be longer than 255 characters.
    rec.body.push_back(uint8_t(name.size()));
    rec.body.push_back(0);
    rec.body.insert(rec.body.end(), name.begin(), name.end());
    return rec;
}

// Gives the file's own code for a number format id; an XFRec uses it by passing the same ifmt.
Rec FormatRec(uint16_t ifmt, const std::string& code)
{
    Rec rec { 0x041E, {} };
    PutU16(rec.body, ifmt);
    PutString(rec.body, code);
    return rec;
}

// A cell XF (a style XF for index 0-14 when style is set).
Rec XFRec(uint16_t ifnt, uint16_t ifmt, bool style = false)
{
    // The body must come to 20 bytes. 0xFFF5 marks a style XF with no parent, and 0x0001 a locked
    // cell XF whose parent is style 0. The closing 0x20C0 packs two fill colour indexes, 64 in the
    // low seven bits and 65 in the next seven: 64 + 65 * 128 = 0x20C0.
    Rec rec { 0x00E0, {} };
    PutU16(rec.body, ifnt);
    PutU16(rec.body, ifmt);
    PutU16(rec.body, style ? 0xFFF5 : 0x0001);
    rec.body.push_back(0x20);
    rec.body.push_back(0);
    rec.body.push_back(0);
    rec.body.push_back(0);
    PutU32(rec.body, 0);
    PutU32(rec.body, 0);
    PutU16(rec.body, 0x20C0);
    return rec;
}

// Five fonts (the fourth skipped by index) and sixteen XFs: 0-14 styles,
// 15 the default cell XF, then the extra ones.
std::vector<Rec> Formats(std::vector<Rec> extra = {}, std::vector<Rec> formats = {})
{
    // Font index 4 stands for no record, so the fifth font, "Five", is reached as index 5. It is
    // the one font here with a colour of its own, index 10.
    std::vector<Rec> out { FontRec(200, false, "Arial"), FontRec(240, true, "Bold"), FontRec(200, false, "F2"),
        FontRec(200, false, "F3"), FontRec(280, false, "Five", 10) };
    out.insert(out.end(), formats.begin(), formats.end());
    // XFs are numbered by their place in the stream. Exactly fifteen styles put the default cell
    // XF at 15, which FormulaRec takes as its default, and the first extra one at 16.
    for (int i = 0; i < 15; ++i)
        out.push_back(XFRec(0, 0, true));
    out.push_back(XFRec(0, 0));
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

// Keeps the document beside the workbook made from it, since the edit tests change the workbook
// and then save through the document. Both are null when the stream couldn't be read.
struct Opened {
    RefPtr<XLSDocument> document;
    RefPtr<Workbook> workbook;
};

// Takes the bare workbook stream, not a compound file; the corpus files go through ReadFromData
// instead. Check the workbook before using either member.
Opened Open(const std::vector<uint8_t>& stream)
{
    Opened out;
    Ref<XLSDocument> document = XLSDocument::Create();
    if (!document->ReadWorkbookStream(stream))
        return out;
    out.document = document;
    out.workbook = XLSReaderWriter::WorkbookFromXLSDocument(*document);
    return out;
}

// The cell records land between Dimensions and Window2, in the order given, so a caller can also
// slip in a chart or a Protect record. The default globals give each cell XF 15 to refer to; a
// caller who passes its own must bring the fonts and XFs as well.
std::vector<uint8_t> OneSheet(std::vector<Rec> cells, std::vector<Rec> globals = Formats(), std::vector<Rec> after = {})
{
    std::vector<Rec> inner { Dimensions0() };
    inner.insert(inner.end(), cells.begin(), cells.end());
    // In these flags 0x0002 shows the gridlines and 0x0004 the row and column headings. The 0x0600
    // part marks the sheet as selected and displayed, which further sheets in a workbook leave out
    // by using 0x00B6.
    inner.push_back(Window2Rec(0x06B6));
    return BuildWorkbook(globals, { BoundSheetRec("S") }, after, { SheetRecords(std::move(inner)) });
}

// The cell as shown: a formula's stored result where the workbook shows
// stored results.
std::string Shown(Worksheet& sheet, int32_t col, int32_t row)
{
    // Column comes before row here, the reverse of the record makers: NumRec(1, 0, 4) is read back
    // with Shown(sheet, 0, 1).
    RefPtr<Cell> cell = sheet.GetShownCell(col, row);
    if (!cell)
        return "none";
    // The kind's number indexes kKinds, so the names must stay in the order of the enumeration. A
    // cell that holds nothing gives "none:" with a colon, which tells it from a missing cell's
    // "none".
    CellUnformattedValue value = CellUnformattedValue::Of(*cell);
    static const char* kKinds[] = { "none", "text", "number", "logical", "error" };
    std::string text;
    // Each UTF-16 unit is cut to one char, which holds for the ASCII texts compared here but would
    // garble others.
    for (char16_t c : value.text)
        text += char(c);
    return std::string(kKinds[int(value.kind)]) + ":" + text;
}

// Gives the double's eight bytes, lowest first, as the file stores them: 1.0 is 0x3FF0000000000000
// and comes out as six zeros, then F0 3F.
std::vector<uint8_t> Bytes(double value)
{
    uint64_t bits = std::bit_cast<uint64_t>(value);
    std::vector<uint8_t> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(bits >> (8 * i)));
    return out;
}

// ---- Values

TEST(XLSReaderWriterValues, EachRecordKindGivesItsValue)
{
    struct Case {
        const char* what;
        std::vector<Rec> records;
        const char* shown;
    };
    // In an RK number bit 0 means divide by 100 and bit 1 means the upper 30 bits are an integer;
    // otherwise they are the top bits of a double. So (1234 << 2) | 3 is 1234 / 100 = 12.34, and
    // 0x40590000 | 1 is 100.0 / 100 = 1. For -5 the product -20 leaves the two low bits free for
    // the flag. An index past the string table still makes a text cell, an empty one, unlike a
    // Blank.
    const Case cases[] = {
        { "RK integer", { RkRec(0, 0, (7u << 2) | 2) }, "number:7" },
        { "RK integer / 100", { RkRec(0, 0, (1234u << 2) | 3) }, "number:12.34" },
        { "RK negative integer", { RkRec(0, 0, uint32_t(-5 * 4) | 2) }, "number:-5" },
        { "RK double", { RkRec(0, 0, 0x3FF80000u) }, "number:1.5" },
        { "RK double / 100", { RkRec(0, 0, 0x40590000u | 1) }, "number:1" },
        { "Number", { NumRec(0, 0, -0.125) }, "number:-0.125" },
        { "Boolean true", { BoolErrRec(0, 0, 1, false) }, "logical:TRUE" },
        { "Boolean false", { BoolErrRec(0, 0, 0, false) }, "logical:FALSE" },
        { "#NULL!", { BoolErrRec(0, 0, 0x00, true) }, "error:#NULL!" },
        { "#DIV/0!", { BoolErrRec(0, 0, 0x07, true) }, "error:#DIV/0!" },
        { "#VALUE!", { BoolErrRec(0, 0, 0x0F, true) }, "error:#VALUE!" },
        { "#REF!", { BoolErrRec(0, 0, 0x17, true) }, "error:#REF!" },
        { "#NAME?", { BoolErrRec(0, 0, 0x1D, true) }, "error:#NAME?" },
        { "#NUM!", { BoolErrRec(0, 0, 0x24, true) }, "error:#NUM!" },
        { "#N/A", { BoolErrRec(0, 0, 0x2A, true) }, "error:#N/A" },
        { "#GETTING_DATA", { BoolErrRec(0, 0, 0x2B, true) }, "error:#GETTING_DATA" },
        { "an undefined error byte", { BoolErrRec(0, 0, 0x55, true) }, "error:#NULL!" },
        { "Label", { LabelRec(0, 0, "plain") }, "text:plain" },
        { "RString", { LabelRec(0, 0, "runs", true) }, "text:runs" },
        { "LabelSst", { LabelSstRec(0, 0, 1) }, "text:second" },
        { "LabelSst past the table", { LabelSstRec(0, 0, 9) }, "text:" },
        { "Blank", { CellHead(0x0201, 0, 0) }, "none:" },
        { "formula number", { FormulaRec(0, 0, Bytes(2.5)) }, "number:2.5" },
        { "formula text", { FormulaRec(0, 0, SpecialResult(0, 0)), StringRec("made") }, "text:made" },
        { "formula logical", { FormulaRec(0, 0, SpecialResult(1, 1)) }, "logical:TRUE" },
        { "formula error", { FormulaRec(0, 0, SpecialResult(2, 0x07)) }, "error:#DIV/0!" },
        { "formula empty text", { FormulaRec(0, 0, SpecialResult(3, 0)) }, "text:" },
    };
    // Two strings make index 1 the last good one; the case with index 9 runs past the table.
    std::vector<Rec> globals = Formats();
    globals.push_back(SstRec({ "first", "second" }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opened opened = Open(OneSheet(c.records, globals));
        ASSERT_TRUE(opened.workbook);
        // A formula shows the result its record stores until recalculated,
        // and holds its formula meanwhile.
        opened.workbook->SetShowStoredResults(true);
        Worksheet& sheet = *opened.workbook->FindWorksheetByIndex(0);
        EXPECT_EQ(Shown(sheet, 0, 0), c.shown);
        // Each formula case comes first in its records and has the same token, so whatever result
        // was stored, its text is "=1" and it computes to 1. This shows that the stored result
        // didn't replace the formula.
        if (c.records.front().number == 0x0006) {
            EXPECT_EQ(sheet.GetEditString(0, 0)->UTF8(), "=1");
            opened.workbook->SetShowStoredResults(false);
            EXPECT_EQ(Shown(sheet, 0, 0), "number:1");
        }
    }
}

TEST(XLSReaderWriterValues, StoredResultsFormatAsTheirCells)
{
    // XF 16 shows 0.00%; the result is the stored 0.25, not the formula's 1.
    Opened opened = Open(OneSheet({ FormulaRec(0, 0, Bytes(0.25), 16) }, Formats({ XFRec(0, 10) })));
    // The added XF follows the sixteen standard ones and so has index 16, the one the formula's
    // record names.
    ASSERT_TRUE(opened.workbook);
    Worksheet& sheet = *opened.workbook->FindWorksheetByIndex(0);
    opened.workbook->SetShowStoredResults(true);
    RefPtr<Cell> shown = sheet.GetShownCell(0, 0);
    ASSERT_TRUE(shown);
    // The shown cell may be another object than the one the sheet holds, so its format is compared
    // by identity. Without the format the stored 0.25 wouldn't appear as a percentage.
    EXPECT_EQ(shown->GetFormat(), sheet.GetCell(0, 0)->GetFormat());
    EXPECT_EQ(sheet.GetCellValue(0, 0)->UTF8(), "25.00%");
    opened.workbook->SetShowStoredResults(false);
    EXPECT_EQ(sheet.GetCellValue(0, 0)->UTF8(), "100.00%");
}

// Runs once per record kind, as the two are told apart by number but must behave alike under an
// edit.
TEST(XLSReaderWriterValues, LabelCellsAreCellsAnEditReplaces)
{
    // Label and RString cells are cells of the sheet: an edit replaces
    // their record, so the saved file holds the new value only.
    for (bool runs : { false, true }) {
        SCOPED_TRACE(runs ? "RString" : "Label");
        Opened opened = Open(OneSheet({ LabelRec(0, 0, "old", runs), LabelRec(1, 0, "kept", runs) }));
        ASSERT_TRUE(opened.workbook);
        Worksheet* sheet = opened.workbook->FindWorksheetByIndex(0);
        EXPECT_EQ(Shown(*sheet, 0, 0), "text:old");
        sheet->SetCellValue(0, 0, KSTR("new"), nullptr);
        // The edit was made on the model sheet, yet the document is what gets written. The new
        // value appears only if the edit was carried into the document's records.
        RefPtr<Data> saved = opened.document->WriteWorkbookStream();
        ASSERT_TRUE(saved);
        Opened again = Open(std::vector<uint8_t>(saved->Bytes(), saved->Bytes() + saved->Length()));
        ASSERT_TRUE(again.workbook);
        Worksheet* reread = again.workbook->FindWorksheetByIndex(0);
        EXPECT_EQ(Shown(*reread, 0, 0), "text:new");
        // The cell in the row below wasn't touched and must come through the rewrite unchanged.
        EXPECT_EQ(Shown(*reread, 0, 1), "text:kept");
    }
}

TEST(XLSReaderWriterValues, AnEmbeddedChartsCachedSeriesStayOutOfTheCells)
{
    // The chart's SIIndex and the values after it are its own.
    std::vector<Rec> chart { { 0x0809, BofBody(0x0020) }, U16Rec(0x1065, 1), NumRec(0, 0, 99), LabelSstRec(1, 0, 0),
        BoolErrRec(2, 0, 1, false), Eof() };
    // The chart's own BOF to EOF block sits among the sheet's records, after the real A1. Its
    // values use the same record kinds and low row and column numbers, so a reader that ignored
    // the nesting would show 99 in A1, "cached" in A2 and TRUE in A3.
    std::vector<Rec> cells { NumRec(0, 0, 1) };
    cells.insert(cells.end(), chart.begin(), chart.end());
    std::vector<Rec> globals = Formats();
    globals.push_back(SstRec({ "cached" }));
    Opened opened = Open(OneSheet(cells, globals));
    ASSERT_TRUE(opened.workbook);
    Worksheet* sheet = opened.workbook->FindWorksheetByIndex(0);
    EXPECT_EQ(Shown(*sheet, 0, 0), "number:1");
    EXPECT_EQ(Shown(*sheet, 0, 1), "none");
    EXPECT_EQ(Shown(*sheet, 0, 2), "none");
}

// ---- Formats

TEST(XLSReaderWriterFormats, ColorsFontsAndNumberFormats)
{
    // The six added XFs take the indexes 16 to 21 that the cases below use. Format id 300 has its
    // code in the FormatRec, while 65535 has none.
    Opened opened = Open(OneSheet({},
        Formats({ XFRec(4, 0), XFRec(5, 10), XFRec(1, 14), XFRec(9, 20), XFRec(0, 300), XFRec(0, 65535) },
            { FormatRec(300, "[$-F400]hh:mm") })));
    ASSERT_TRUE(opened.workbook);
    XLSDocument& document = *opened.document;
    // The default table, the system colours and the automatic colour.
    EXPECT_EQ(XLSReaderWriter::GetColor(document, 8, 0), 0x000000FFu);
    // Colours are packed as red, green, blue, alpha, so 0xFF0000FF is opaque red. Indexes 10 and 2
    // give the same red, as the first eight colours repeat at 8 to 15.
    EXPECT_EQ(XLSReaderWriter::GetColor(document, 10, 0), 0xFF0000FFu);
    EXPECT_EQ(XLSReaderWriter::GetColor(document, 2, 0), 0xFF0000FFu);
    EXPECT_EQ(XLSReaderWriter::GetColor(document, 63, 0), 0x333333FFu);
    EXPECT_EQ(XLSReaderWriter::GetColor(document, 64, 0), 0x000000FFu);
    EXPECT_EQ(XLSReaderWriter::GetColor(document, 65, 0), 0xFFFFFFFFu);
    // The automatic colour has no entry of its own: the last argument comes back as the answer,
    // here an arbitrary 7 that no table entry could be mistaken for.
    EXPECT_EQ(XLSReaderWriter::GetColor(document, 0x7FFF, 7), 7u);
    Workbook& workbook = *opened.workbook;
    // A null font name expects a format without a font part, in which case size and bold aren't
    // compared.
    struct Case {
        uint32_t xf;
        const char* font; // none: no font part
        double size;
        bool bold;
        int32_t display;
    };
    const Case cases[] = {
        { 15, "Arial", 10, false, 0 }, { 16, nullptr, 0, false, 0 }, // font index 4 is never written
        { 17, "Five", 14, false, 6 }, // index 5 is the fifth record; 10: a percentage
        { 18, "Bold", 12, true, 4 }, // 14: a date
        { 19, nullptr, 0, false, 5 }, // font past the table; 20: a time
        { 20, "Arial", 10, false, 5 }, // the file's own format code
        { 21, "Arial", 10, false, 0 }, // a format id with no code: General
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xf);
        CellFormat* format = workbook.GetCellFormat(c.xf);
        ASSERT_TRUE(format);
        CellFontFormat* font = format->GetFontFormat();
        if (!c.font) {
            EXPECT_FALSE(font);
        } else {
            ASSERT_TRUE(font);
            EXPECT_EQ(font->GetFontName()->UTF8(), c.font);
            EXPECT_EQ(font->GetFontSize(), c.size);
            EXPECT_EQ(font->GetBold(), c.bold);
        }
        // A format without a number part counts as display type 0, the same as General.
        CellNumberFormat* number = format->GetNumberFormat();
        EXPECT_EQ(number ? number->GetDisplayType() : 0, c.display);
    }
    // XF 17 uses the font "Five", whose colour index 10 is resolved to the red checked above.
    EXPECT_EQ(workbook.GetCellFormat(17)->GetFontFormat()->GetTextColor_(), 0xFF0000FFu);
}

// Ids with no built-in code, such as 23, 36 and 50, give an empty string. The formats test above
// shows the effect on a cell: id 65535 without a code displays as General.
TEST(XLSReaderWriterFormats, BuiltInNumberFormats)
{
    struct Case {
        uint32_t id;
        const char16_t* code;
    };
    const Case cases[]
        = { { 0, u"General" }, { 1, u"0" }, { 4, u"#,##0.00" }, { 9, u"0%" }, { 10, u"0.00%" }, { 11, u"0.00E+00" },
              { 14, u"mm-dd-yy" }, { 22, u"m/d/yy h:mm" }, { 23, u"" }, { 36, u"" }, { 37, u"#,##0_);\\(#,##0\\)" },
              { 45, u"mm:ss" }, { 46, u"[h]:mm:ss" }, { 49, u"@" }, { 50, u"" }, { 65535, u"" } };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(XLSReaderWriter::BuiltInNumberFormat(c.id)), c.code) << c.id;
}

// The table holds XFs 0 to 15, so index 300 is past its end and falls back to 15. The second cell
// names 15 itself and serves as the comparison.
TEST(XLSReaderWriterFormats, CellXFPastTheTableShowsTheDefaultCellXF)
{
    Opened opened = Open(OneSheet({ NumRec(0, 0, 1, 300), NumRec(0, 1, 1, 15) }));
    ASSERT_TRUE(opened.workbook);
    Worksheet* sheet = opened.workbook->FindWorksheetByIndex(0);
    EXPECT_EQ(sheet->GetCell(0, 0)->GetFormatIndex(), 15u);
    EXPECT_EQ(sheet->GetCell(1, 0)->GetFormatIndex(), 15u);
}

// ---- Sheets

TEST(XLSReaderWriterSheets, RowsColumnsAndSheetSettings)
{
    Rec row = RowRec(2, 0, 1, 0x8190);
    Rec hidden = RowRec(3, 0, 1, 300);
    // Byte 12 begins the row record's option flags, after six two-byte fields; 0x20 there marks
    // the row hidden.
    hidden.body[12] |= 0x20;
    // Clearing 0x0002 and 0x0004 turns 0x06B6 into 0x06B0, which hides both gridlines and
    // headings. Column widths are in 1/256 of a digit, so 512 gives columns 1 and 2 a width of two
    // digits.
    std::vector<Rec> inner { ColInfoRec(1, 2, 512), Dimensions0(), row, hidden, NumRec(2, 0, 1),
        Window2Rec(0x06B6 & ~0x0002 & ~0x0004) };
    // BoundSheetRec's last argument is the visible state: 0 shown, 1 hidden, 2 very hidden. The
    // latter two sheets keep the gridline flag, so a setting leaking over from the first sheet
    // would be noticed.
    std::vector<uint8_t> stream = BuildWorkbook(Formats(),
        { BoundSheetRec("Shown"), BoundSheetRec("Hidden", 0, 1), BoundSheetRec("VeryHidden", 0, 2) }, {},
        { SheetRecords(inner), SheetRecords({ Dimensions0(), Window2Rec(0x00B6) }),
            SheetRecords({ Dimensions0(), Window2Rec(0x00B6) }) });
    Opened opened = Open(stream);
    ASSERT_TRUE(opened.workbook);
    Workbook& workbook = *opened.workbook;
    ASSERT_EQ(workbook.GetWorksheetCount(), 3u);
    EXPECT_EQ(workbook.FindWorksheetByIndex(0)->GetVisibleState(), 0);
    EXPECT_EQ(workbook.FindWorksheetByIndex(1)->GetVisibleState(), 1);
    EXPECT_EQ(workbook.FindWorksheetByIndex(2)->GetVisibleState(), 2);
    Worksheet& sheet = *workbook.FindWorksheetByIndex(0);
    EXPECT_FALSE(sheet.GetShowGridlines());
    EXPECT_FALSE(sheet.GetShowRowColHeaders());
    EXPECT_TRUE(workbook.FindWorksheetByIndex(1)->GetShowGridlines());
    // 0x8190: the top bit is no part of the height, 400 twips.
    EXPECT_DOUBLE_EQ(sheet.GetRow_(2)->GetHeight(), 20.0);
    EXPECT_TRUE(sheet.GetRow_(3)->GetHidden());
    // Two digits wide, in the normal font's digit width.
    const double digit = opened.document->GetNormalFontWidth();
    EXPECT_DOUBLE_EQ(sheet.GetColInfo(1)->GetWidth(), 2 * digit);
    EXPECT_DOUBLE_EQ(sheet.GetColInfo(2)->GetWidth(), 2 * digit);
}

TEST(XLSReaderWriterSheets, EditsReachTheRecords)
{
    std::vector<Rec> globals = Formats();
    globals.push_back(SstRec({ "a" }));
    Opened opened = Open(OneSheet({ NumRec(0, 0, 1), LabelSstRec(0, 1, 0), NumRec(0, 2, 3) }, globals));
    ASSERT_TRUE(opened.workbook);
    Worksheet* sheet = opened.workbook->FindWorksheetByIndex(0);
    // Values are entered as typed text and take their kind from it: "2.5" becomes a number, "TRUE"
    // a logical and "#N/A" an error. B1 changes from a shared string to another text, while A2 and
    // B2 have no record before the edit.
    sheet->SetCellValue(0, 0, KSTR("2.5"), nullptr);
    sheet->SetCellValue(1, 0, KSTR("text"), nullptr);
    sheet->SetCellValue(0, 1, KSTR("TRUE"), nullptr);
    sheet->SetCellValue(1, 1, KSTR("#N/A"), nullptr);
    // Clears C1 alone. After the reread it must be "none", a missing cell, not the "none:" of a
    // cell left blank.
    sheet->EmptyCells(2, 0, 2, 0, 0);
    sheet->SetShowGridlines(false);
    RefPtr<Data> saved = opened.document->WriteWorkbookStream();
    ASSERT_TRUE(saved);
    Opened again = Open(std::vector<uint8_t>(saved->Bytes(), saved->Bytes() + saved->Length()));
    ASSERT_TRUE(again.workbook);
    Worksheet* reread = again.workbook->FindWorksheetByIndex(0);
    EXPECT_EQ(Shown(*reread, 0, 0), "number:2.5");
    EXPECT_EQ(Shown(*reread, 1, 0), "text:text");
    EXPECT_EQ(Shown(*reread, 0, 1), "logical:TRUE");
    EXPECT_EQ(Shown(*reread, 1, 1), "error:#N/A");
    EXPECT_EQ(Shown(*reread, 2, 0), "none");
    EXPECT_FALSE(reread->GetShowGridlines());
    // A new cell takes the default cell XF.
    EXPECT_EQ(reread->GetCell(0, 1)->GetFormatIndex(), 15u);
}

// ---- Formulas

// A Formula record with its tokens and a number result.
Rec TokensRec(uint16_t row, uint16_t col, std::vector<uint8_t> rgce, double result, uint16_t flags = 0)
{
    // Flags 0x0008 say that the cell belongs to a shared formula, whose tokens are then in a
    // SharedRec. The result is written as a plain double, so text, logical and error results need
    // FormulaRec.
    Rec rec = CellHead(0x0006, row, col);
    std::vector<uint8_t> bytes = Bytes(result);
    rec.body.insert(rec.body.end(), bytes.begin(), bytes.end());
    PutU16(rec.body, flags);
    PutU32(rec.body, 0);
    PutU16(rec.body, uint32_t(rgce.size()));
    rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
    return rec;
}

// Follows the Formula record of the range's first cell. The cells of the range hold just a pointer
// to that cell, and the real tokens stand here.
Rec ArrayRec(uint16_t row1, uint16_t row2, uint8_t col1, uint8_t col2, const std::vector<uint8_t>& rgce)
{
    Rec rec = RangeHead(0x0221, row1, row2, col1, col2);
    PutU16(rec.body, 0);
    PutU32(rec.body, 0);
    PutU16(rec.body, uint32_t(rgce.size()));
    rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
    return rec;
}

// A one-input data table whose row input cell is the given one.
Rec TableRec(uint16_t row1, uint16_t row2, uint8_t col1, uint8_t col2, uint16_t inputRow, uint16_t inputCol)
{
    Rec rec = RangeHead(0x0236, row1, row2, col1, col2);
    PutU16(rec.body, 0);
    for (uint32_t v : { uint32_t { inputRow }, uint32_t { inputCol }, 0u, 0u })
        PutU16(rec.body, v);
    return rec;
}

// Tokens are in postfix order, so each 0x15 wraps all that stands before it in one more pair of
// parentheses. A depth of 4000 gives 3 + 4000 bytes, well within the two-byte length TokensRec
// writes.
std::vector<uint8_t> DeepParens(uint32_t depth)
{
    std::vector<uint8_t> out = IntTok(1);
    out.insert(out.end(), depth, 0x15);
    return out;
}

// A sheet of values A1 = 2, A2 = 3 and formula cells of every kind beside
// them, each storing a result its formula does not give.
std::vector<uint8_t> FormulaSheet()
{
    // Each of these is a token code and then the row and column of the cell where the group
    // begins: C1 for the shared formula, D1 for the array and E1 for the data table. The cells of
    // a group repeat the same bytes, whichever row they are in.
    const std::vector<uint8_t> exp { 0x01, 0, 0, 2, 0 };
    const std::vector<uint8_t> arrayExp { 0x01, 0, 0, 3, 0 };
    const std::vector<uint8_t> tbl { 0x02, 0, 0, 4, 0 };
    // The group records follow the Formula record of their first cell. In the shared tokens 0x4C
    // is a reference relative to the reading cell: row offset 0 and column 0xFE, which is -2, so
    // C1 reads A1 and C2 reads A2. The codes 0x03 and 0x05 add and multiply the two operands
    // before them. The stored results differ from the computed ones, which lets a check tell which
    // of the two it got.
    const std::vector<Rec> cells = {
        NumRec(0, 0, 2),
        TokensRec(0, 1, Tokens({ RefTo(0, 0), IntTok(1), { 0x03 } }), 99),
        // C1:C2 share A1*2, moved down a row for C2 (PtgRefN).
        TokensRec(0, 2, exp, 98, 0x0008),
        SharedRec(0, 1, 2, 2, Tokens({ { 0x4C, 0, 0, 0xFE, 0xC0 }, IntTok(2), { 0x05 } })),
        // D1:D2 hold the array formula A1:A2*10.
        TokensRec(0, 3, arrayExp, 97),
        ArrayRec(0, 1, 3, 3, Tokens({ { 0x65, 0, 0, 1, 0, 0, 0xC0, 0, 0xC0 }, IntTok(10), { 0x05 } })),
        // E1:E2, a data table over the row input A1.
        TokensRec(0, 4, tbl, 7),
        TableRec(0, 1, 4, 4, 0, 0),
        // G1: 4,000 nested parentheses, deeper than the grammar reads.
        TokensRec(0, 6, DeepParens(4000), 11),
        // H1 reads the sheet's own name Loc (the constant 3).
        TokensRec(0, 7, Tokens({ { 0x23, 2, 0, 0, 0 }, RefTo(0, 0), { 0x05 } }), 93),
        NumRec(1, 0, 3),
        // B2 reads the workbook name Two (the constant 2).
        TokensRec(1, 1, Tokens({ { 0x23, 1, 0, 0, 0 }, RefTo(1, 0), { 0x05 } }), 96),
        TokensRec(1, 2, exp, 95, 0x0008),
        TokensRec(1, 3, arrayExp, 94),
        TokensRec(1, 4, tbl, 8),
        // F2: an error token of no code has no text: the stored result stays.
        TokensRec(1, 5, { 0x1C, 0x05 }, 5),
    };
    // Name tokens count from 1 in the order of these records, so Two is 1 and Loc is 2; swapping
    // them would swap what B2 and H1 read. The second argument is 0 for a workbook name and 1 for
    // one that belongs to the first sheet.
    return OneSheet(cells, Formats(), { NameRec("Two", 0, IntTok(2)), NameRec("Loc", 1, IntTok(3)) });
}

TEST(XLSReaderWriterFormulas, FormulaCellsHoldTheirFormulasAndShowTheStoredResults)
{
    Opened opened = Open(FormulaSheet());
    ASSERT_TRUE(opened.workbook);
    Worksheet& sheet = *opened.workbook->FindWorksheetByIndex(0);
    struct Case {
        const char* cell;
        const char* edit;
        const char* stored;
        const char* computed;
    };
    // For cells whose formula the model can't hold, the edit text is the stored number itself and
    // both modes show the same value.
    const Case cases[] = {
        { "B1", "=A1+1", "number:99", "number:3" },
        { "B2", "=Two*A2", "number:96", "number:6" },
        { "C1", "=A1*2", "number:98", "number:4" },
        { "C2", "=A2*2", "number:95", "number:6" },
        { "D1", "{=A1:A2*10}", "number:97", "number:20" },
        { "D2", "{=A1:A2*10}", "number:94", "number:30" },
        // The model computes no data table: its cells keep their results.
        { "E1", "7", "number:7", "number:7" },
        { "E2", "8", "number:8", "number:8" },
        { "F2", "5", "number:5", "number:5" },
        { "G1", "11", "number:11", "number:11" },
        { "H1", "=Loc*A1", "number:93", "number:6" },
    };
    // The edit text is compared in both modes, as switching the shown result must not change what
    // a cell holds.
    for (bool stored : { true, false }) {
        opened.workbook->SetShowStoredResults(stored);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.cell) + (stored ? " stored" : " computed"));
            // Reads a one-letter, one-digit name: "C2" gives column 2 and row 1, counted from 0.
            const int32_t col = c.cell[0] - 'A';
            const int32_t row = c.cell[1] - '1';
            EXPECT_EQ(sheet.GetEditString(col, row)->UTF8(), c.edit);
            EXPECT_EQ(Shown(sheet, col, row), stored ? c.stored : c.computed);
        }
    }
    // The data table reports its range and input cell.
    Cell* table = sheet.GetCell(4, 1);
    // This is E2, the table's second cell. It reports the whole range E1:E2, though it isn't the
    // master.
    ASSERT_TRUE(table && table->GetLowLevelCell());
    FormulaInfo* info = table->GetLowLevelCell()->GetFormulaInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Gettype(), 2);
    EXPECT_EQ(info->Getref()->UTF8(), "E1:E2");
    EXPECT_EQ(info->Getr1()->UTF8(), "A1");
    EXPECT_FALSE(info->GetisMasterFormula());
}

TEST(XLSReaderWriterFormulas, ReplacedSharedMasterLeavesItsMembersTheirFormula)
{
    // The shared formula's first cell gets a value: the member still reads
    // the shared tokens, in the model and in the saved file.
    Opened opened = Open(FormulaSheet());
    ASSERT_TRUE(opened.workbook);
    Worksheet* sheet = opened.workbook->FindWorksheetByIndex(0);
    // C1 is the cell that the pointer in C2 names, and the shared tokens were stored behind its
    // record. Replacing C1 must not drop them, or C2 would have no formula left.
    sheet->SetCellValue(2, 0, KSTR("5"), nullptr);
    EXPECT_EQ(sheet->GetEditString(2, 1)->UTF8(), "=A2*2");
    RefPtr<Data> saved = opened.document->WriteWorkbookStream();
    ASSERT_TRUE(saved);
    Opened again = Open(std::vector<uint8_t>(saved->Bytes(), saved->Bytes() + saved->Length()));
    ASSERT_TRUE(again.workbook);
    Worksheet& reread = *again.workbook->FindWorksheetByIndex(0);
    EXPECT_EQ(reread.GetEditString(2, 0)->UTF8(), "5");
    EXPECT_EQ(reread.GetEditString(2, 1)->UTF8(), "=A2*2");
    again.workbook->SetShowStoredResults(true);
    // C2's result in the file stays 95, not the 6 its formula computes, since the edit touched
    // neither C2 nor the A2 it reads.
    EXPECT_EQ(Shown(reread, 2, 1), "number:95");
    // An untouched formula's record is written as it was read.
    EXPECT_EQ(reread.GetEditString(1, 0)->UTF8(), "=A1+1");
}

TEST(XLSReaderWriterFormulas, MovedMembersOfOverlappingSharedFormulasKeepTheirOwn)
{
    // Column A shares =1+1 from A2 down to A24, row 4 shares =2+2 from A4
    // to H4: A4 is in both and shows its own. Moving A1:C5 away passes the
    // column's record from cell to cell until A4 holds both.
    std::vector<uint8_t> bytes = FileBytes(CorpusDir() + "/poi/spreadsheet/overlapSharedFormula.xls");
    if (bytes.empty())
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    Ref<XLSDocument> document = XLSDocument::Create();
    ASSERT_TRUE(document->ReadFromData(Data::Create(bytes).get()));
    RefPtr<Workbook> workbook = XLSReaderWriter::WorkbookFromXLSDocument(*document);
    ASSERT_TRUE(workbook);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    ASSERT_TRUE(sheet);
    std::vector<std::string> before;
    // Collects the texts row by row, three to a row, so the cell at column c and row r is before[r
    // * 3 + c].
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t c = 0; c < 3; ++c)
            before.push_back(sheet->GetEditString(c, r)->UTF8());
    // Makes sure the workbook has the overlap the test depends on: index 9 is A4, which shows the
    // row's formula, and index 6 is A3, which shows the column's.
    ASSERT_EQ(before[3 * 3], "=2+2");
    ASSERT_EQ(before[2 * 3], "=1+1");
    // Moves the block of three columns and five rows from A1 to F10, so the cell at column c and
    // row r is looked for at 5 + c and 9 + r below.
    sheet->MoveCells(0, 0, 5, 9, 3, 5);
    RefPtr<Data> saved = document->WriteWorkbookStream();
    ASSERT_TRUE(saved);
    Opened again = Open(std::vector<uint8_t>(saved->Bytes(), saved->Bytes() + saved->Length()));
    ASSERT_TRUE(again.workbook);
    Worksheet& reread = *again.workbook->FindWorksheetByIndex(0);
    for (int32_t r = 0; r < 5; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            SCOPED_TRACE("cell " + std::to_string(c) + "," + std::to_string(r));
            EXPECT_EQ(reread.GetEditString(5 + c, 9 + r)->UTF8(), before[size_t(r * 3 + c)]);
        }
    }
    // The members left behind keep theirs.
    EXPECT_EQ(reread.GetEditString(0, 5)->UTF8(), "=1+1");
    // D4 lies just right of the moved block and A6 just below it; both still depend on shared
    // formulas whose first cells have gone.
    EXPECT_EQ(reread.GetEditString(3, 3)->UTF8(), "=2+2");
}

TEST(XLSReaderWriterFormulas, ASortSavesTheResultsOfTheFormulasItChanged)
{
    // A1:A3 = 30, 10, 20; B1 =A3 and B2 =A2*2 move with their rows; D1 =A1
    // stays and reads what the sort put in A1.
    const std::vector<Rec> cells = {
        NumRec(0, 0, 30),
        TokensRec(0, 1, RefTo(2, 0), 20),
        TokensRec(0, 3, RefTo(0, 0), 30),
        NumRec(1, 0, 10),
        TokensRec(1, 1, Tokens({ RefTo(1, 0), IntTok(2), { 0x05 } }), 20),
        NumRec(2, 0, 20),
    };
    // Takes the full route through a compound file and WorkbookToXLSData, where the other saving
    // tests write the bare stream from the document.
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Workbook> workbook
        = XLSReaderWriter::WorkbookFromXLSData(CompoundFileOf(OneSheet(cells)).get(), error.get(), nullptr);
    ASSERT_TRUE(workbook);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    // Sorts A1:B3 by column A, ascending. D1 lies outside the range, so its formula stays put
    // while the value it reads changes from 30 to 10.
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 1, 2, 0, true));
    RefPtr<Data> saved = XLSReaderWriter::WorkbookToXLSData(*workbook, nullptr, error.get());
    ASSERT_TRUE(saved) << (error->ErrorString() ? error->ErrorString()->UTF8() : "");
    Ref<XLSDocument> document = XLSDocument::Create();
    ASSERT_TRUE(document->ReadFromData(saved.get()));
    RefPtr<Workbook> again = XLSReaderWriter::WorkbookFromXLSDocument(*document);
    ASSERT_TRUE(again);
    // Shows the results found in the saved file, so a stale one would be seen: D1 was read with 30
    // and must have been saved with 10.
    again->SetShowStoredResults(true);
    Worksheet& reread = *again->FindWorksheetByIndex(0);
    // The row with 30 goes from the first to the third, which shifts its =A3 by two rows to =A5,
    // an empty cell that gives 0. The row with 10 goes up one, so =A2*2 becomes =A1*2 and gives
    // 20.
    struct Case {
        int32_t col, row;
        const char* edit;
        const char* stored;
    } cases[] = {
        { 0, 0, "10", "number:10" },
        { 1, 0, "=A1*2", "number:20" },
        { 1, 2, "=A5", "number:0" },
        { 3, 0, "=A1", "number:10" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        EXPECT_EQ(reread.GetEditString(c.col, c.row)->UTF8(), c.edit);
        EXPECT_EQ(Shown(reread, c.col, c.row), c.stored);
    }
}

TEST(XLSReaderWriterSheets, ProtectionIsTheProtectRecords)
{
    struct Case {
        const char* what;
        std::vector<Rec> records;
        bool locked;
    };
    // The Protect record (0x0012) decides by its value, not by being there: 0 leaves the sheet
    // open. ObjProtect (0x0063) protects objects and doesn't lock the sheet by itself.
    const Case cases[] = {
        { "Protect 1", { U16Rec(0x0012, 1) }, true },
        { "Protect 0, ObjProtect 0", { U16Rec(0x0012, 0), U16Rec(0x0063, 0) }, false },
        { "ObjProtect 1 alone", { U16Rec(0x0063, 1) }, false },
        { "neither", {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opened opened = Open(OneSheet(c.records));
        ASSERT_TRUE(opened.workbook);
        EXPECT_EQ(opened.workbook->FindWorksheetByIndex(0)->IsProtected(), c.locked);
    }
}

TEST(XLSReaderWriterSheets, SheetEditsFindTheirOwnSubstreams)
{
    // A chart sheet between the worksheets is no model sheet: each edit
    // reaches the substream its model sheet was read from.
    std::vector<Rec> chart { { 0x0809, BofBody(0x0020) }, Eof() };
    // The second argument 2 makes the sheet a chart sheet. The file then has four sheets and the
    // model three, so B is index 1 in the model but 2 in the file, and C is 2 and 3.
    std::vector<uint8_t> stream = BuildWorkbook(Formats(),
        { BoundSheetRec("A"), BoundSheetRec("Chart", 2), BoundSheetRec("B"), BoundSheetRec("C") }, {},
        { SheetRecords({ Dimensions0(), NumRec(0, 0, 1), Window2Rec(0x06B6) }), chart,
            SheetRecords({ Dimensions0(), NumRec(0, 0, 2), Window2Rec(0x00B6) }),
            SheetRecords({ Dimensions0(), NumRec(0, 0, 3), Window2Rec(0x00B6) }) });
    Opened opened = Open(stream);
    ASSERT_TRUE(opened.workbook);
    Workbook& workbook = *opened.workbook;
    ASSERT_EQ(workbook.GetWorksheetCount(), 3u);
    // Deletes B, and D is then added at the end, leaving A, C, D in the model. An edit that used
    // the model's index on the file's sheets would remove the chart here.
    ASSERT_TRUE(workbook.DeleteWorksheet(1));
    ASSERT_TRUE(workbook.CreateEmptyWorksheet(KSTR("D")));
    workbook.FindWorksheetByIndex(2)->SetCellValue(0, 0, KSTR("4"), nullptr);
    // Puts C ahead of A, so the order is C, A, D in the model, and the rename that follows hits C
    // at index 0.
    ASSERT_TRUE(workbook.MoveWorksheet(1, 0));
    workbook.FindWorksheetByIndex(0)->SetName(KSTR("C2"));
    RefPtr<Data> saved = opened.document->WriteWorkbookStream();
    ASSERT_TRUE(saved);
    Opened again = Open(std::vector<uint8_t>(saved->Bytes(), saved->Bytes() + saved->Length()));
    ASSERT_TRUE(again.workbook);
    ASSERT_EQ(again.document->GetNumSheets(), 4u);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < again.document->GetNumSheets(); ++i)
        names.push_back(again.document->GetSheetName(i)->UTF8());
    // The chart sheet is still there and keeps its place behind A, though the model never listed
    // it.
    EXPECT_EQ(names, (std::vector<std::string> { "C2", "A", "Chart", "D" }));
    Workbook& reread = *again.workbook;
    ASSERT_EQ(reread.GetWorksheetCount(), 3u);
    // The values tell the sheets apart whatever their names: 3 came with C, 1 with A, and 4 was
    // typed into D.
    EXPECT_EQ(Shown(*reread.FindWorksheetByIndex(0), 0, 0), "number:3");
    EXPECT_EQ(Shown(*reread.FindWorksheetByIndex(1), 0, 0), "number:1");
    EXPECT_EQ(Shown(*reread.FindWorksheetByIndex(2), 0, 0), "number:4");
}

// ---- Hostile input

TEST(XLSReaderWriterHostile, ShortAndOutOfRangeRecordsOpen)
{
    // The cell head fills the first six bytes, so byte 6 is the low half of the text length. It
    // now claims 200 characters where three follow.
    Rec cut = LabelRec(0, 0, "abc");
    cut.body[6] = 200; // cch past the record
    Rec zeroFont = FontRec(0, false, "Zero");
    // The lone XF names font 7 and format 65535, neither of which exists, and the Font and 0x0022
    // records that follow are a single byte long.
    std::vector<Rec> globals { zeroFont, XFRec(7, 65535), { 0x0031, { 1 } }, { 0x0022, { 1 } } };
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
    };
    // The MulRk and MulBlank bodies each hold one column's entry but give 200 as their last
    // column, so trusting that number would read far past the record. A2 is 4 in each stream, to
    // show that reading went on to the good record.
    const Case cases[] = {
        { "a Label whose cch passes its record", OneSheet({ cut, NumRec(1, 0, 4) }) },
        { "no XF, no font", OneSheet({ NumRec(0, 0, 4, 0), NumRec(1, 0, 4) }, {}) },
        { "font height 0, indexes past the tables", OneSheet({ NumRec(0, 0, 4, 1), NumRec(1, 0, 4, 9) }, globals) },
        { "MulRk and MulBlank counts past their bodies",
            OneSheet({ { 0x00BD, { 2, 0, 0, 0, 15, 0, 10, 0, 0, 0, 200, 0 } },
                { 0x00BE, { 2, 0, 1, 0, 15, 0, 200, 0 } }, NumRec(1, 0, 4) }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opened opened = Open(c.stream);
        ASSERT_TRUE(opened.workbook);
        Worksheet* sheet = opened.workbook->FindWorksheetByIndex(0);
        // The nine cells read after this have no expected values; the loop passes if reading
        // whatever the bad records left behind returns normally.
        EXPECT_EQ(Shown(*sheet, 0, 1), "number:4");
        // Every cell's value and text read without a fault.
        for (int32_t col = 0; col < 3; ++col)
            for (int32_t row = 0; row < 3; ++row)
                if (RefPtr<Cell> cell = sheet->GetCell(col, row))
                    cell->GetValueString();
    }
}

TEST(XLSReaderWriterHostile, ManyRowsOfOneCell)
{
    std::vector<Rec> cells;
    cells.reserve(65536);
    // Fills the 65536 rows a BIFF8 sheet can have. The counter is 32 bits wide because a 16-bit
    // one would wrap to 0 and never end the loop. Each row's value is its own number, so a
    // misplaced row shows.
    for (uint32_t row = 0; row < 65536; ++row)
        cells.push_back(RkRec(uint16_t(row), 0, (row << 2) | 2));
    Opened opened = Open(OneSheet(std::move(cells)));
    ASSERT_TRUE(opened.workbook);
    Worksheet* sheet = opened.workbook->FindWorksheetByIndex(0);
    EXPECT_EQ(Shown(*sheet, 0, 65535), "number:65535");
    EXPECT_EQ(Shown(*sheet, 0, 1000), "number:1000");
}

TEST(XLSReaderWriterHostile, TenThousandSheets)
{
    std::vector<Rec> bound;
    std::vector<std::vector<Rec>> sheets;
    // The two vectors grow together, as the sheet record and the substream at the same index
    // belong to one sheet. Each A1 holds that index.
    for (int i = 0; i < 10000; ++i) {
        bound.push_back(BoundSheetRec("S" + std::to_string(i)));
        sheets.push_back(SheetRecords({ Dimensions0(), NumRec(0, 0, i), Window2Rec(0x00B6) }));
    }
    Opened opened = Open(BuildWorkbook(Formats(), bound, {}, sheets));
    ASSERT_TRUE(opened.workbook);
    ASSERT_EQ(opened.workbook->GetWorksheetCount(), 10000u);
    EXPECT_EQ(Shown(*opened.workbook->FindWorksheetByIndex(9999), 0, 0), "number:9999");
}

// A shared string's formatting runs are the cell's text runs: the text
// before the first run in the cell's font, each run whole in its font from
// its character on (45538's "Salary" and a bold 10-point superscript
// "(2) "). A plain entry has none, and an edited cell shows plain text.
TEST(XLSReaderWriterRuns, SharedStringFormattingRunsAreTheCellsTextRuns)
{
    std::vector<uint8_t> bytes = FileBytes(CorpusDir() + "/poi/spreadsheet/45538_classic_Header.xls");
    if (bytes.empty())
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    Ref<XLSDocument> document = XLSDocument::Create();
    ASSERT_TRUE(document->ReadFromData(Data::Create(bytes).get()));
    RefPtr<Workbook> workbook = XLSReaderWriter::WorkbookFromXLSDocument(*document);
    ASSERT_TRUE(workbook);
    Worksheet* sheet = workbook->FindWorksheetByName(String::Create(u"Hires by Function").get());
    ASSERT_TRUE(sheet);
    // Takes column, then row, and gives null for a missing cell, a cell without a record, or one
    // whose text has no runs.
    auto runsAt = [&](int32_t col, int32_t row) -> RefPtr<CellTextRuns> {
        Cell* cell = sheet->GetCell(col, row);
        LowLevelCell* record = cell ? cell->GetLowLevelCell() : nullptr;
        return record ? record->GetTextRuns() : nullptr;
    };
    RefPtr<CellTextRuns> salary = runsAt(3, 7);
    ASSERT_TRUE(salary);
    EXPECT_EQ(salary->GetText()->UTF8(), "Salary(2) ");
    // Covers compares the runs with the text the cell shows now; the same call is used after the
    // edit below.
    EXPECT_TRUE(salary->Covers(sheet->GetCellValue(3, 7).get()));
    ASSERT_EQ(salary->GetRuns().size(), 2u);
    const CellTextRuns::Run& head = salary->GetRuns()[0];
    const CellTextRuns::Run& mark = salary->GetRuns()[1];
    EXPECT_EQ(head.start, 0u);
    EXPECT_EQ(head.length, 6u);
    EXPECT_EQ(head.mask, 0u);
    EXPECT_EQ(mark.start, 6u);
    EXPECT_EQ(mark.length, 4u);
    // The mask tells which font properties a run sets for itself. The first run has 0 and leaves
    // all to the cell's font, while this one sets effects, name and size. Other bits may be set
    // too, so just these are compared.
    EXPECT_EQ(mark.mask & (CellTextRuns::kEffects | CellTextRuns::kName | CellTextRuns::kSize),
        CellTextRuns::kEffects | CellTextRuns::kName | CellTextRuns::kSize);
    EXPECT_EQ(mark.font->GetFontVertAlign(), 2);
    EXPECT_TRUE(mark.font->GetBold());
    EXPECT_EQ(mark.font->GetFontSize(), 10);
    // The neighbouring cell refers to the same string entry, so the two pointers must be equal,
    // not just the contents.
    EXPECT_EQ(runsAt(4, 7).get(), salary.get()) << "an entry's runs are made once";

    // A plain text: a label of the same sheet without runs.
    int32_t plain = -1;
    // Looks down the first 40 rows of column A for a text cell without runs; plain stays -1 if
    // there is none, and the check after the loop fails.
    for (int32_t row = 0; row < 40 && plain < 0; ++row) {
        if (sheet->GetCellDataType(0, row) == 1 && !runsAt(0, row))
            plain = row;
    }
    EXPECT_GE(plain, 0);
    // Types in the very same text, so comparing characters alone would still match the old runs.
    // Having no runs at all, or runs that don't cover the value, are both accepted as plain.
    sheet->SetCellValue(3, 7, String::Create(u"Salary(2) ").get(), nullptr);
    RefPtr<CellTextRuns> edited = runsAt(3, 7);
    EXPECT_FALSE(edited && edited->Covers(sheet->GetCellValue(3, 7).get()));
}

} // namespace xlsreaderwritertest
