/*
 * Builds small XLS workbooks in memory, hands the formula decoder token bytes written by hand, and
 * compares the formula text and the computed value with the expected ones. The byte helpers make
 * single tokens, which the cases join operands first, and Workbook supplies the sheets, names and
 * extern tables they point to. Open turns that stream into a document, a model and the XLSInfo the
 * decoder works with. Decode then goes through tokens, extra data, cell and readings in that
 * order. Cases of one table share a Book and write to the same cell, while the later tests feed
 * function tables and whole records.
 */
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellUnformattedValue.h"
#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Functions/FunctionRegistry.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSFunctionMapper.h"
#include "Engine/XLSReaderWriter/XLSInfo.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "XLSWorkbookBuilder.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace xlsformuladecodertest {

using Bytes = std::vector<uint8_t>;

Bytes Num(double value)
{
    Bytes out { 0x1F };
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(bits >> (8 * i)));
    return out;
}

// Both rows come before both columns, low byte first. The 0xC0 after each column marks row and
// column as relative, so Area(0, 1, 0, 0) reads A1:A2 without dollar signs.
Bytes Area(uint16_t row1, uint16_t row2, uint8_t col1, uint8_t col2)
{
    return { 0x25, uint8_t(row1), uint8_t(row1 >> 8), uint8_t(row2), uint8_t(row2 >> 8), col1, 0xC0, col2, 0xC0 };
}

// The count covers everything the call takes off the stack. For a function called by name that
// includes the name token: a count of 3 means the name and two arguments.
Bytes FuncVar(uint8_t count, uint16_t iftab)
{
    return { 0x22, count, uint8_t(iftab), uint8_t(iftab >> 8) };
}

// This form carries no argument count, so the decoder has to know it from the function number. The
// DGET case relies on that: three operands go and the one below them stays.
Bytes Func(uint16_t iftab)
{
    return { 0x21, uint8_t(iftab), uint8_t(iftab >> 8) };
}

// The index counts from one within the add-in's names, so NameX(3, 1) is _xlfn.IFERROR. The two
// zero bytes at the end belong to the token's fixed length.
Bytes NameX(uint16_t ixti, uint16_t index)
{
    return { 0x39, uint8_t(ixti), uint8_t(ixti >> 8), uint8_t(index), uint8_t(index >> 8), 0, 0 };
}

// The zero after the column leaves both relative bits clear, which is why the expected text has
// $A$1.
Bytes Ref3dTok(uint16_t ixti, uint16_t row, uint8_t col)
{
    return { 0x3A, uint8_t(ixti), uint8_t(ixti >> 8), uint8_t(row), uint8_t(row >> 8), col, 0 };
}

// The length is a single byte, so the text may have at most 255 characters. The zero after it says
// one byte per character.
Bytes Str(const std::string& text)
{
    Bytes out { 0x17, uint8_t(text.size()), 0 };
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// The name's length is kept in one byte. The order in which these records are written gives the
// index that NameX uses.
Rec ExternNameRec(const std::string& name)
{
    Rec rec { 0x0023, { 0, 0, 0, 0, 0, 0, uint8_t(name.size()), 0 } };
    rec.body.insert(rec.body.end(), name.begin(), name.end());
    PutU16(rec.body, 0);
    return rec;
}

// Sheets S (A1 = 2, A2 = 3, and what a test adds) and T (A1 = 10); the
// workbook's own SupBook with XTIs 0 (S), 1 (T), 2 (S:T), an add-in's
// (XTI 3) naming _xlfn.IFERROR, Nope and _xlfn.RANK.EQ, and names Two
// (the workbook's, 2) and Loc (S's own, 3).
Bytes Workbook(std::vector<Rec> more = {})
{
    // The first SupBook stands for the workbook itself with its two sheets, the second for the
    // add-in. Their order matters, since the XTIs below refer to them as 0 and 1.
    Rec self { 0x01AE, {} };
    PutU16(self.body, 2);
    PutU16(self.body, 0x0401);
    Rec addIn { 0x01AE, {} };
    PutU16(addIn.body, 1);
    PutU16(addIn.body, 0x3A01);
    // A count of four, then four triples of SupBook, first sheet and last sheet: 0, 0, 1 is the
    // span S:T. The count has to follow when a triple is added.
    Rec externSheet { 0x0017, {} };
    PutU16(externSheet.body, 4);
    for (uint16_t v : { 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFE, 0xFFFE })
        PutU16(externSheet.body, v);
    // The extern names must come right after the add-in's SupBook, because they belong to the
    // SupBook before them. In NameRec, 0 makes the name the workbook's and 1 ties it to the first
    // sheet.
    const std::vector<Rec> after { self, addIn, ExternNameRec("_xlfn.IFERROR"), ExternNameRec("Nope"),
        ExternNameRec("_xlfn.RANK.EQ"), externSheet, NameRec("Two", 0, IntTok(2)), NameRec("Loc", 1, IntTok(3)) };
    std::vector<Rec> first { Dimensions0(), NumRec(0, 0, 2), NumRec(1, 0, 3) };
    // Added records keep their order and land between the two numbers and Window2, so a ShrFmla
    // given straight after its Formula still follows it in the stream.
    first.insert(first.end(), more.begin(), more.end());
    first.push_back(Window2Rec(0x06B6));
    return BuildWorkbook({}, { BoundSheetRec("S"), BoundSheetRec("T") }, after,
        { SheetRecords(first), SheetRecords({ Dimensions0(), NumRec(0, 0, 10), Window2Rec(0x00B6) }) });
}

// Members are destroyed in reverse order, so info goes before the workbook and the document it was
// given. sheet is a plain pointer into workbook and is valid only while the Book holds that.
struct Book {
    RefPtr<XLSDocument> document;
    RefPtr<kelmo::Workbook> workbook;
    RefPtr<XLSFormulaNames> names;
    RefPtr<XLSInfo> info;
    Worksheet* sheet = nullptr;
};

// Stops at the first step that fails and returns what it has. workbook is then null, which is why
// the tests assert it before touching info or sheet.
Book Open(const Bytes& stream)
{
    Book book;
    Ref<XLSDocument> document = XLSDocument::Create();
    if (!document->ReadWorkbookStream(stream))
        return book;
    book.document = document;
    book.workbook = XLSReaderWriter::WorkbookFromXLSDocument(*document);
    if (!book.workbook)
        return book;
    // Makes cells show what their formula evaluates to. The records built here store 0 or 99, so a
    // stored result cannot pass for a decoded one.
    book.workbook->SetShowStoredResults(false);
    book.names = XLSFormulaNames::Create(*document);
    book.info = XLSInfo::Create(book.workbook.get(), *book.names);
    book.sheet = book.workbook->FindWorksheetByIndex(0);
    book.info->SetCurrentWorksheet(book.sheet);
    book.info->SetDocument(book.document.get());
    return book;
}

// Gives kind and text, such as "number:5". A cell that does not exist gives plain "none", without
// the colon an existing cell has.
std::string Shown(Worksheet& sheet, int32_t col, int32_t row)
{
    RefPtr<Cell> cell = sheet.GetShownCell(col, row);
    if (!cell)
        return "none";
    CellUnformattedValue value = CellUnformattedValue::Of(*cell);
    // Indexed by the value's kind, so the order here has to follow that enumeration.
    static const char* kKinds[] = { "none", "text", "number", "logical", "error" };
    std::string text;
    // Narrows each character to one byte, which is enough for the ASCII results expected here.
    for (char16_t c : value.text)
        text += char(c);
    return std::string(kKinds[int(value.kind)]) + ":" + text;
}

// After a failed decoding edit and shown stay empty, and the target cell has not been written.
// entries is the stack's size before it goes into the cell.
struct Decoded {
    bool ok = false;
    size_t entries = 0;
    std::string edit;
    std::string shown;
};

// The tokens (and extra data) decoded against the base cell and put into
// S!Z9.
Decoded Decode(Book& book, const Bytes& rgce, uint16_t baseRow = 0, uint16_t baseCol = 0, const Bytes& extra = {})
{
    // Laid out as in a record: a two-byte count, the tokens, then the extra data. For 2+3 the
    // tokens take 3 + 3 + 1 = 7 bytes, so the count is 7 and the extra data would start at 9.
    Bytes data;
    PutU16(data, uint32_t(rgce.size()));
    data.insert(data.end(), rgce.begin(), rgce.end());
    data.insert(data.end(), extra.begin(), extra.end());
    Decoded out;
    XLSReaderWriter::ExpressionStack stack;
    XLSReaderWriter::ExtraDataList arrays;
    uint32_t position = 2;
    out.ok = XLSReaderWriter::ParseExpression(*book.info, *book.sheet, data.data(), uint32_t(data.size()), position,
        uint16_t(rgce.size()), baseRow, baseCol, &arrays, stack);
    // Array tokens only put their arrays on the list; the values lie behind all the tokens.
    // position carries over from the first call, so this one has to come second.
    if (out.ok && !arrays.empty())
        out.ok = XLSReaderWriter::ParseRgbExtra(data.data(), uint32_t(data.size()), position, arrays);
    out.entries = stack.entries.size();
    if (!out.ok)
        return out;
    // Takes row 8 before column 25, while GetEditString and Shown take the column first; both mean
    // Z9.
    XLSReaderWriter::SetupCellValueFromExpressionStack(*book.info, *book.sheet, stack, 8, 25, false);
    out.edit = book.sheet->GetEditString(25, 8)->UTF8();
    out.shown = Shown(*book.sheet, 25, 8);
    return out;
}

TEST(XLSFormulaDecoder, TokensGiveTheirTrees)
{
    Book book = Open(Workbook());
    ASSERT_TRUE(book.workbook);
    struct Case {
        const char* what;
        Bytes rgce;
        uint16_t baseRow, baseCol;
        const char* edit;
        const char* shown;
    };
    // In the two PtgRefN cases 0xFFFF is row offset -1 and the byte 0xFF column offset -1. From
    // row 4, column 2 that gives row 3, column 1, which is B4. From row 0, column 0 both wrap
    // around to row 65535, column 255, which is IV65536.
    const Case cases[] = {
        { "2+3", Tokens({ IntTok(2), IntTok(3), { 0x03 } }), 0, 0, "=2+3", "number:5" },
        { "relative A1", RefTo(0, 0), 0, 0, "=A1", "number:2" },
        { "absolute A1", Bytes { 0x24, 0, 0, 0, 0 }, 0, 0, "=$A$1", "number:2" },
        // PtgRefN one row up and one column left of (row 4, column 2).
        { "shared offset", { 0x2C, 0xFF, 0xFF, 0xFF, 0xC0 }, 4, 2, "=B4", "number:0" },
        { "offset in an ordinary formula", { 0x2C, 0xFF, 0xFF, 0xFF, 0xC0 }, 0, 0, "=IV65536", "number:0" },
        { "tAttrSum", Tokens({ Area(0, 1, 0, 0), { 0x19, 0x10, 0, 0 } }), 0, 0, "=SUM(A1:A2)", "number:5" },
        { "SUM of two", Tokens({ IntTok(2), IntTok(3), FuncVar(2, 4) }), 0, 0, "=SUM(2,3)", "number:5" },
        { "IFERROR by name",
            Tokens({ NameX(3, 1), IntTok(1), IntTok(0), { 0x06 }, IntTok(7),
                FuncVar(3, XLSFunctionMapper::kNamedFunction) }),
            0, 0, "=IFERROR(1/0,7)", "number:7" },
        // Spelt as files spell it, not as the format's list has it.
        { "newer function by name",
            Tokens({ NameX(3, 3), IntTok(2), Area(0, 1, 0, 0), FuncVar(3, XLSFunctionMapper::kNamedFunction) }), 0, 0,
            "=RANK.EQ(2,A1:A2)", "number:2" },
        { "unknown name", Tokens({ NameX(3, 2), IntTok(1), FuncVar(2, XLSFunctionMapper::kNamedFunction) }), 0, 0,
            "=#NAME?", "error:#NAME?" },
        // DGET (235) and HALT (54) have no engine function: #NAME?, their
        // arguments taken off the stack.
        { "DGET", Tokens({ IntTok(1), IntTok(1), IntTok(2), IntTok(3), Func(235), { 0x03 } }), 0, 0, "=1+#NAME?",
            "error:#NAME?" },
        { "HALT", Func(54), 0, 0, "=#NAME?", "error:#NAME?" },
        { "#N/A", { 0x1C, 0x2A }, 0, 0, "=#N/A", "error:#N/A" },
        { "#DIV/0!", { 0x1C, 0x07 }, 0, 0, "=#DIV/0!", "error:#DIV/0!" },
        { "range of two references", Tokens({ RefTo(0, 0), RefTo(1, 0), { 0x11 }, FuncVar(1, 4) }), 0, 0, "=SUM(A1:A2)",
            "number:5" },
        { "range of a reference and a call", Tokens({ RefTo(0, 0), IntTok(1), FuncVar(1, 4), { 0x11 } }), 0, 0,
            "=#REF!", "error:#REF!" },
        { "percent of a constant", Tokens({ IntTok(50), { 0x14 } }), 0, 0, "=50%", "number:0.5" },
        // A reference keeps following its cell: divided when evaluated.
        { "percent of a reference", Tokens({ RefTo(1, 0), { 0x14 } }), 0, 0, "=A2/100", "number:0.03" },
        { "union", Tokens({ RefTo(0, 0), RefTo(1, 0), { 0x10 } }), 0, 0, "=#VALUE!", "error:#VALUE!" },
        // A data-table token has no node: the formula reads #NAME?.
        { "PtgTbl", { 0x02, 0, 0, 4, 0 }, 0, 0, "=#NAME?", "error:#NAME?" },
        { "intersection", Tokens({ Area(0, 1, 0, 0), Area(1, 2, 0, 0), { 0x0F } }), 0, 0, "=#NAME?", "error:#NAME?" },
        { "other sheet", Tokens({ Ref3dTok(1, 0, 0), IntTok(1), { 0x03 } }), 0, 0, "='T'!$A$1+1", "number:11" },
        { "names", Tokens({ { 0x23, 1, 0, 0, 0 }, { 0x23, 2, 0, 0, 0 }, { 0x05 } }), 0, 0, "=Two*Loc", "number:6" },
        { "missing argument", Tokens({ IntTok(1), { 0x16 }, FuncVar(2, 4) }), 0, 0, "=SUM(1,)", "number:1" },
        { "text", Tokens({ Str("ab"), Str("c"), { 0x08 } }), 0, 0, "=\"ab\"&\"c\"", "text:abc" },
        { "parenthesised", Tokens({ IntTok(1), IntTok(2), { 0x03, 0x15 }, IntTok(3), { 0x05 } }), 0, 0, "=(1+2)*3",
            "number:9" },
        { "deleted reference", { 0x2A, 0, 0, 0, 0 }, 0, 0, "=#REF!", "error:#REF!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoded decoded = Decode(book, c.rgce, c.baseRow, c.baseCol);
        // Holds for the cases that read #NAME? or #REF! as well: what has no counterpart in the
        // model becomes an error value inside the formula and does not fail the decoding.
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.edit, c.edit);
        EXPECT_EQ(decoded.shown, c.shown);
    }
}

TEST(XLSFormulaDecoder, TokenLengthsAndStackShapes)
{
    Book book = Open(Workbook());
    ASSERT_TRUE(book.workbook);
    // tAttrChoose with two offsets: 9 bytes after the Ptg byte.
    const Bytes choose { 0x19, 0x04, 2, 0, 0, 0, 0, 0, 0, 0 };
    XLSReaderWriter::ExpressionStack stack;
    uint32_t position = 0;
    // A type byte, a two-byte count and, for a count of 2, three 16-bit entries make 1 + 2 + 6 =
    // 9. The return value leaves the Ptg byte out, while position also moves past it and ends at
    // 10.
    EXPECT_EQ(XLSReaderWriter::ParsePTG(
                  *book.info, *book.sheet, choose.data(), uint32_t(choose.size()), position, 0, 0, nullptr, stack),
        9);
    EXPECT_EQ(position, 10u);
    // A union leaves one entry, not both operands.
    EXPECT_EQ(Decode(book, Tokens({ RefTo(0, 0), RefTo(1, 0), { 0x10 } })).entries, 1u);
    // Up to 127 arguments taken from an empty stack: omitted ones.
    EXPECT_EQ(Decode(book, FuncVar(127, 4)).edit.size(), std::string("=SUM(").size() + 126 + 1);
}

// Array constants behind the tokens, read in token order.
TEST(XLSFormulaDecoder, ArrayConstantsFromTheExtraData)
{
    Book book = Open(Workbook());
    ASSERT_TRUE(book.workbook);
    // The token is only a placeholder of eight bytes; the array's size and values come from the
    // extra data.
    const Bytes array { 0x60, 0, 0, 0, 0, 0, 0, 0 };
    // Nil, logical and error values fill the same nine bytes as a number, so short ones are padded
    // with zeros. Strings differ in length and are spelt out in their case.
    auto value = [](uint8_t type, std::initializer_list<uint8_t> bytes) {
        Bytes out { type };
        out.insert(out.end(), bytes.begin(), bytes.end());
        out.resize(9, 0);
        return out;
    };
    Bytes number { 0x01 };
    for (int i = 0; i < 8; ++i)
        number.push_back(uint8_t(std::bit_cast<uint64_t>(1.5) >> (8 * i)));
    struct Case {
        const char* what;
        Bytes rgce;
        Bytes extra;
        const char* edit;
    };
    // Each constant opens with its column count less one in a byte and its row count less one in
    // two: { 1, 0, 0 } is two columns and one row. The second constant starts right where the
    // first one ends.
    const Case cases[] = {
        { "1 x 1 number", array, Tokens({ { 0, 0, 0 }, number }), "={1.5}" },
        { "text and logical", array, Tokens({ { 1, 0, 0, 0x02, 2, 0, 0, 'a', 'b' }, value(0x04, { 1 }) }),
            "={\"ab\",TRUE}" },
        { "nil keeps its place", array, Tokens({ { 1, 0, 0 }, value(0x00, {}), number }), "={,1.5}" },
        { "errors", array, Tokens({ { 1, 0, 0 }, value(0x10, { 0x2A }), value(0x10, { 0x55 }) }), "={#N/A,#NULL!}" },
        { "two constants in order", Tokens({ array, array, { 0x03 } }),
            Tokens({ { 0, 0, 0 }, number, { 0, 0, 0 }, value(0x04, { 0 }) }), "={1.5}+{FALSE}" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoded decoded = Decode(book, c.rgce, 0, 0, c.extra);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.edit, c.edit);
    }
    // 256 columns a row.
    Bytes wide { 0xFF, 0, 0 };
    // The byte 0xFF stands for 256 columns, since the count is stored less one. With nine bytes a
    // value the data is 3 + 256 * 9 = 2307 bytes, and position must end exactly there.
    for (int i = 0; i < 256; ++i)
        wide.insert(wide.end(), number.begin(), number.end());
    // The list has to hold an array beforehand, as a token would have put it there; the call fills
    // that object with the rows it reads.
    XLSReaderWriter::ExtraDataList arrays { adoptRef(new CellArray(nullptr, std::vector<CellArray::Row> {})) };
    uint32_t position = 0;
    ASSERT_TRUE(XLSReaderWriter::ParseRgbExtra(wide.data(), uint32_t(wide.size()), position, arrays));
    EXPECT_EQ(position, wide.size());
    ASSERT_EQ(arrays[0]->GetRows().size(), 1u);
    EXPECT_EQ(arrays[0]->GetRows()[0].size(), 256u);
    // No list: the offset comes back as given.
    position = 5;
    EXPECT_TRUE(XLSReaderWriter::ParseRgbExtra(wide.data(), uint32_t(wide.size()), position, {}));
    EXPECT_EQ(position, 5u);
}

TEST(XLSFormulaDecoder, HostileTokensFailTheFormulaOnly)
{
    Book book = Open(Workbook());
    ASSERT_TRUE(book.workbook);
    // 0x13 is the unary minus, so each added byte wraps the whole expression once more.
    Bytes deep = IntTok(1);
    for (int i = 0; i < 20000; ++i)
        deep.push_back(0x13);
    // 60,000 bytes and the three of the integer still fit the 16-bit token length Decode passes
    // on.
    Bytes parens = IntTok(1);
    parens.insert(parens.end(), 60000, 0x15);
    struct Case {
        const char* what;
        Bytes rgce;
        Bytes extra;
        bool ok;
    };
    // The announced sizes are what matter: 200 characters with one present, or 65,535 offsets in a
    // token of six bytes. Each must be refused on the length, before the data is read.
    const Case cases[] = {
        { "token past the token count", { 0x1F, 0, 0, 0 }, {}, false },
        { "string past the data", { 0x17, 200, 0, 'a' }, {}, false },
        { "choose with 65,535 offsets", { 0x19, 0x04, 0xFF, 0xFF, 0, 0 }, {}, false },
        { "unknown token", { 0xFF }, {}, false },
        // 256 x 65,536 values announced in a few bytes.
        { "huge array constant", { 0x20, 0, 0, 0, 0, 0, 0, 0 }, Bytes { 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0 },
            false },
        // Neither a span of sheets nor another workbook's sheet reads as a
        // sheet of this one.
        { "span of sheets", Ref3dTok(2, 0, 0), {}, false },
        { "another workbook", Ref3dTok(3, 0, 0), {}, false },
        // Twenty thousand nested negations: past the model's depth cap.
        { "deep tree", deep, {}, false },
        // Parentheses mark their operand and nest nothing.
        { "sixty thousand parentheses", parens, {}, true },
    };
    // All cases use one book, so the last one also shows that it still decodes a formula after
    // eight have failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(book, c.rgce, 0, 0, c.extra).ok, c.ok);
    }
    // A shared formula whose tokens point at its own first cell: the
    // PtgExp inside reads nothing, no nesting.
    SharedExpression looping;
    // The range is D21:D22, and its only token is a PtgExp naming row 20, column 3, the range's
    // own first cell. Asking for D22 below finds this expression and meets that token while
    // decoding it.
    looping.m_wRowFirst = 20;
    looping.m_wRowLast = 21;
    looping.m_cbColFirst = looping.m_cbColLast = 3;
    looping.m_pSharedExpression = { 0x01, 20, 0, 3, 0 };
    looping.m_wSharedExpressionLength = 5;
    looping.m_iSharedFormulaRecords = 2;
    book.info->AddSharedExpression(looping);
    XLSReaderWriter::ExpressionStack loop;
    EXPECT_TRUE(XLSReaderWriter::ExpressionStackFromSharedExpression(*book.info, *book.sheet, 21, 3, loop));
    EXPECT_TRUE(loop.entries.empty());
    // The mark set during the decoding must be down again once the call returns.
    EXPECT_FALSE(book.info->IsDecodingSharedExpression());
    // A token count larger than the data.
    const Bytes data { 0x10, 0x00, 0x1E, 0x01, 0x00 };
    // The three bytes behind the count are a complete integer token, so it is the claimed length
    // of 16 that has to be refused.
    XLSReaderWriter::ExpressionStack stack;
    uint32_t position = 2;
    EXPECT_FALSE(XLSReaderWriter::ParseExpression(
        *book.info, *book.sheet, data.data(), uint32_t(data.size()), position, 0x10, 0, 0, nullptr, stack));
}

// Function numbers and names map to the registry's functions.
TEST(XLSFormulaDecoder, FunctionMapsAgreeWithTheRegistry)
{
    // emplace keeps the first name when a function number is listed twice.
    std::map<int32_t, std::u16string> registry;
    for (const FunctionRegistry::Entry& entry : FunctionRegistry::GetEntries())
        registry.emplace(entry.function, entry.name);
    // The byte-counting variants share the engine function of their plain forms, so the name
    // expected for them is not the one FtabToName gives.
    const std::map<uint32_t, std::u16string_view> byteForms { { 205, u"FIND" }, { 206, u"SEARCH" }, { 207, u"REPLACE" },
        { 208, u"LEFT" }, { 209, u"RIGHT" }, { 210, u"MID" }, { 211, u"LEN" } };
    int32_t mapped = 0;
    for (uint32_t number = 0; number <= 370; ++number) {
        // Start values the call never leaves in place: an unmapped number must still write 0 and
        // 2147483647, and byName must be cleared for every number but 255.
        int32_t least = -1, most = -1;
        bool byName = true;
        const int32_t function = XLSReaderWriter::GetFunctionFromExcelFunction(number, &least, &most, &byName);
        EXPECT_EQ(byName, number == 255) << number;
        if (function < 0) {
            EXPECT_EQ(least, 0) << number;
            EXPECT_EQ(most, 2147483647) << number;
            continue;
        }
        ++mapped;
        SCOPED_TRACE(number);
        ASSERT_TRUE(registry.count(function));
        std::u16string_view name;
        int16_t fileLeast = 0, fileMost = 0;
        ASSERT_TRUE(XLSFunctionMapper::FtabToName(number, &name, &fileLeast, &fileMost));
        const auto form = byteForms.find(number);
        EXPECT_EQ(registry[function], form != byteForms.end() ? form->second : name);
        EXPECT_LE(least, most);
    }
    // Unmapped numbers leave the loop early and skip the name check, so this total is what notices
    // a lost mapping. It changes with every mapping added or removed.
    EXPECT_EQ(mapped, 244);
    struct Counts {
        uint32_t number;
        int32_t function, least, most;
    };
    // Reads as file number, engine function, least and most arguments: number 4, SUM, is function
    // 0 with one argument or more. The last two entries have no engine function and give the open
    // range.
    for (const Counts& c :
        { Counts { 4, 0, 1, 2147483647 }, Counts { 1, 250, 1, 3 }, Counts { 19, 27, 0, 0 }, Counts { 217, 465, 1, 3 },
            Counts { 218, 466, 1, 3 }, Counts { 210, 102, 3, 3 }, Counts { 336, 105, 1, 255 },
            Counts { 344, 39, 2, 255 }, Counts { 53, -1, 0, 2147483647 }, Counts { 368, -1, 0, 2147483647 } }) {
        SCOPED_TRACE(c.number);
        int32_t least = -1, most = -1;
        EXPECT_EQ(XLSReaderWriter::GetFunctionFromExcelFunction(c.number, &least, &most), c.function);
        EXPECT_EQ(least, c.least);
        EXPECT_EQ(most, c.most);
    }
    // Names: exact and case-sensitive; the prefixed ones only with it.
    const std::pair<std::u16string_view, int32_t> names[] = { { u"_xlfn.IFERROR", 256 }, { u"IFERROR", -1 },
        { u"WEEKNUM", 210 }, { u"weeknum", -1 }, { u"_xlfn.RANK_EQ", 465 }, { u"_xlfn.RANK.EQ", -1 }, { u"", -1 } };
    // The dotted _xlfn.RANK.EQ misses here, yet the token test above decodes it, so the respelling
    // takes place outside this lookup.
    for (const auto& [name, function] : names)
        EXPECT_EQ(XLSReaderWriter::LookupNamedFunction(name), function);
    for (const char16_t* name : { u"WEEKNUM", u"_xlfn.AVERAGEIF", u"_xlfn.SUMIFS", u"ACCRINT", u"EDATE", u"XIRR",
             u"SQRTPI", u"_xlfn.RANK_EQ", u"_xlfn.RANK_AVG", u"_xlfn.DATEDIF", u"_xlfn.BAHTTEXT" }) {
        // Turns the looked-up spelling into the registry's: _xlfn.RANK_EQ loses its six-character
        // prefix, and then the underscore at index 4 becomes a dot. The prefix has to go first for
        // that index to fit.
        std::u16string expected = name;
        if (expected.starts_with(u"_xlfn."))
            expected = expected.substr(6);
        if (expected == u"RANK_EQ" || expected == u"RANK_AVG")
            expected[4] = u'.';
        const int32_t function = XLSReaderWriter::LookupNamedFunction(name);
        ASSERT_TRUE(registry.count(function)) << function;
        EXPECT_EQ(registry[function], expected);
    }
}

// Formula records met in a sheet's own record list reach the model
// decoded; a cell of the cell table keeps its own record's formula.
TEST(XLSFormulaDecoder, RecordsOfTheRecordListReachTheModel)
{
    // A ShrFmla that follows no formula: its first cell, C5, gets A1*2
    // (PtgRefN four rows up and two columns left).
    const Bytes shared { 0x4C, 0xFC, 0xFF, 0xFE, 0xC0, 0x1E, 2, 0, 0x05 };
    // Rows 4 to 5 and column 2 are C5:C6. Row offset 0xFFFC is -4 and column offset 0xFE is -2, so
    // C5 reads A1, which holds 2, and shows 4.
    Book book = Open(Workbook({ SharedRec(4, 5, 2, 2, shared) }));
    ASSERT_TRUE(book.workbook);
    EXPECT_EQ(book.sheet->GetEditString(2, 4)->UTF8(), "=A1*2");
    EXPECT_EQ(Shown(*book.sheet, 2, 4), "number:4");
    // Its other cell has no formula record.
    EXPECT_EQ(Shown(*book.sheet, 2, 5), "none");

    // A Formula record's body decoded on its own: flagged shared, C6 takes
    // the shared formula moved down a row; A1 (a table cell) is left alone.
    auto formula = [](uint16_t row, uint16_t col, const Bytes& rgce, uint16_t flags) {
        Bytes body;
        PutU16(body, row);
        PutU16(body, col);
        PutU16(body, 0);
        // A stored result of 99, which none of the formulas gives, so the value shown tells
        // whether the tokens or the stored result were used.
        const uint64_t bits = std::bit_cast<uint64_t>(99.0);
        PutU32(body, uint32_t(bits));
        PutU32(body, uint32_t(bits >> 32));
        PutU16(body, flags);
        PutU32(body, 0);
        PutU16(body, uint32_t(rgce.size()));
        body.insert(body.end(), rgce.begin(), rgce.end());
        return body;
    };
    SharedExpression expression;
    expression.m_wRowFirst = 4;
    expression.m_wRowLast = 5;
    expression.m_cbColFirst = expression.m_cbColLast = 2;
    expression.m_pSharedExpression = shared;
    expression.m_wSharedExpressionLength = uint16_t(shared.size());
    // One Formula record is still to use this expression. Decoding that one below uses it up, and
    // the count of shared expressions falls to zero.
    expression.m_iSharedFormulaRecords = 1;
    book.info->AddSharedExpression(expression);
    // The token only names C5, the first cell of the shared range, and flag 0x0008 marks the
    // record as shared. Row 5 less 4 is row 1, so the formula reads A2.
    Bytes body = formula(5, 2, { 0x01, 4, 0, 2, 0 }, 0x0008);
    XLSReaderWriter::ParseFormula(*book.info, *book.sheet, body.data(), uint32_t(body.size()));
    EXPECT_EQ(book.sheet->GetEditString(2, 5)->UTF8(), "=A2*2");
    // The last cell that used it: the shared formula goes.
    EXPECT_EQ(book.info->CountSharedExpressions(), 0u);
    // A1 already has its number from the cell table, so the 7 must not replace the 2.
    body = formula(0, 0, IntTok(7), 0);
    XLSReaderWriter::ParseFormula(*book.info, *book.sheet, body.data(), uint32_t(body.size()));
    EXPECT_EQ(Shown(*book.sheet, 0, 0), "number:2");
    // Tokens that do not decode: the stored result.
    body = formula(7, 1, { 0x1F, 0 }, 0);
    // The number token needs eight bytes and has one, so the decoding fails and the cell gets the
    // 99.
    XLSReaderWriter::ParseFormula(*book.info, *book.sheet, body.data(), uint32_t(body.size()));
    EXPECT_EQ(Shown(*book.sheet, 1, 7), "number:99");
}

// The check switch sends the cell table's formulas down the same road.
TEST(XLSFormulaDecoder, CellTableFormulasDecodedWhenForced)
{
    // Stores zero as the result, so the values expected below can only come from evaluating the
    // formulas.
    auto cell = [](uint16_t row, uint16_t col, const Bytes& rgce, uint16_t flags) {
        Rec rec { 0x0006, {} };
        PutU16(rec.body, row);
        PutU16(rec.body, col);
        PutU16(rec.body, 0);
        PutU32(rec.body, 0);
        PutU32(rec.body, 0);
        PutU16(rec.body, flags);
        PutU32(rec.body, 0);
        PutU16(rec.body, uint32_t(rgce.size()));
        rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
        return rec;
    };
    // Row offset 0 and column offset -2: C1 becomes A1*2 = 4 and C2 becomes A2*2 = 6.
    const Bytes shared { 0x4C, 0, 0, 0xFE, 0xC0, 0x1E, 2, 0, 0x05 };
    // The ShrFmla comes straight after the Formula of its first cell, C1; the second cell that
    // uses it follows. Both hold just a token naming C1.
    const std::vector<Rec> cells { cell(0, 1, Tokens({ RefTo(0, 0), RefTo(1, 0), { 0x03 } }), 0),
        cell(0, 2, { 0x01, 0, 0, 2, 0 }, 0x0008), SharedRec(0, 1, 2, 2, shared),
        cell(1, 2, { 0x01, 0, 0, 2, 0 }, 0x0008) };
    // Both roads have to give the same values and the same formula text.
    for (bool forced : { false, true }) {
        SCOPED_TRACE(forced ? "direct" : "text");
        // The switch is static and outlives the test, so the destructor turns it off after each
        // pass, even when an assertion returns early. It has to be set before Open, which is where
        // the formulas are read.
        struct Road {
            explicit Road(bool forced) { XLSReaderWriter::SetDirectFormulaRoadForced(forced); }
            ~Road() { XLSReaderWriter::SetDirectFormulaRoadForced(false); }
        } road(forced);
        Book book = Open(Workbook(cells));
        ASSERT_TRUE(book.workbook);
        EXPECT_EQ(Shown(*book.sheet, 1, 0), "number:5");
        EXPECT_EQ(Shown(*book.sheet, 2, 0), "number:4");
        EXPECT_EQ(Shown(*book.sheet, 2, 1), "number:6");
        EXPECT_EQ(book.sheet->GetEditString(2, 1)->UTF8(), "=A2*2");
    }
}

} // namespace xlsformuladecodertest
