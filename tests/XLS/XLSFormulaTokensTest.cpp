/*
 * Checks how formula token arrays are parsed, turned into text and written back. Small builders
 * make the bytes of single tokens, Join puts them together in postfix order, and Render parses the
 * result and returns the text or a failure marker that the tables of cases compare with. Later
 * tests wrap token arrays in records and open a whole workbook stream, so that names, sheet
 * references and shared, array and table formulas are found through the document. The function
 * table, the reasons given for refused input and the byte-exact write-back are tested beside this.
 */
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSCellFormula.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSDocHelper.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSFormulaParser.h"
#include "Engine/XLS/XLSFunctionMapper.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/XLS/XLS_2_5/PtgRecords.h"
#include "Platform/Foundation/String.h"
#include "XLSWorkbookBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace xlsformulatokenstest {

using Bytes = std::vector<uint8_t>;

std::string Utf8(const std::u16string& text)
{
    return String::Create(text)->UTF8();
}

// Token builders: the bytes of one token each.
Bytes Int(uint16_t value)
{
    // The value is 16 bits wide and unsigned, so 65535 is the largest whole number this token can
    // carry.
    Bytes out { 0x1E };
    PutU16(out, value);
    return out;
}

Bytes Num(double value)
{
    // One id byte and eight places for the double. The copy takes the bytes as the host holds
    // them, so the host has to be little-endian to match the stream. TokenTexts reuses this
    // nine-byte layout for array values by changing the first byte.
    Bytes out { 0x1F, 0, 0, 0, 0, 0, 0, 0, 0 };
    std::memcpy(out.data() + 1, &value, 8);
    return out;
}

Bytes Str(const std::string& text)
{
    // The length is one byte, so text may have at most 255 characters. The zero after it marks one
    // byte per character, which is why the text can be copied in unchanged.
    Bytes out { 0x17, static_cast<uint8_t>(text.size()), 0 };
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// The column word also carries two flags: 0x4000 makes the column relative and 0x8000 the row. So
// row 4 with column 0x4002 gives C$5, and 0xC000 with row 0 gives A1. The id is a parameter
// because several reference tokens share this body.
Bytes RefTok(uint8_t ptg, uint16_t row, uint16_t column)
{
    Bytes out { ptg };
    PutU16(out, row);
    PutU16(out, column);
    return out;
}

// Both rows come before both columns, and each column word has its own pair of relative flags.
Bytes Area(uint8_t ptg, uint16_t row1, uint16_t row2, uint16_t col1, uint16_t col2)
{
    Bytes out { ptg };
    PutU16(out, row1);
    PutU16(out, row2);
    PutU16(out, col1);
    PutU16(out, col2);
    return out;
}

// This form stores no argument count, so the renderer has to know it from the function. That works
// for NOW and for DMIN with its three, but not for SUM, whose count varies.
Bytes Func(uint16_t iftab)
{
    Bytes out { 0x41 };
    PutU16(out, iftab);
    return out;
}

// Here the token itself says how many operands to take from the stack, so a count of 3 over a
// single operand gives no text.
Bytes FuncVar(uint8_t cparams, uint16_t tab)
{
    Bytes out { 0x42, cparams };
    PutU16(out, tab);
    return out;
}

// The type picks what is inserted and where, and cch is how many times. The token stands before
// the one whose text it belongs to.
Bytes Space(uint8_t type, uint8_t cch)
{
    return { 0x19, 0x40, type, cch };
}

Bytes Op(uint8_t ptg)
{
    // The braces make a vector holding this one byte, whereas parentheses would make one of ptg
    // zero bytes.
    return { ptg };
}

// Operands have to come before the token that takes them: 1+2 is Int(1), Int(2), Op(0x03).
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The text of rgce (and rgcb) relative to (col, row); "<none: reason>"
// when there is none.
std::string Render(const Bytes& rgce, const Bytes& rgcb = {}, uint16_t col = 0, uint16_t row = 0,
    const XLSFormulaNames* names = nullptr, bool nameFormula = false)
{
    // The extra data follows the tokens directly in one buffer, and the size of rgce passed to the
    // parser is what tells it where the one ends and the other begins.
    Bytes all = rgce;
    all.insert(all.end(), rgcb.begin(), rgcb.end());
    std::string reason;
    RefPtr<XLSParsedFormula> formula = XLSFormulaParser::ParseRgceAndRgcb(
        all.data(), 0, static_cast<uint32_t>(all.size()), static_cast<uint32_t>(rgce.size()), &reason);
    if (!formula)
        return "<unparsed: " + reason + ">";
    std::u16string text;
    // Without names the tokens are rendered with no workbook behind them. nameFormula says that
    // the tokens are a defined name's formula rather than a cell's.
    const XLSPtgRenderContext context { names, nameFormula };
    if (!formula->GetAsText(context, col, row, text, &reason))
        return "<none>";
    return Utf8(text);
}

// One call of Render and its expected result. col and row are the zero-based place of the cell
// that holds the formula, and what names the case when it fails.
struct TextCase {
    const char* what;
    Bytes rgce;
    Bytes rgcb;
    uint16_t col;
    uint16_t row;
    const char* text;
};

TEST(XLSFormulaTokens, ReferenceTextsWrapAroundTheSheet)
{
    // Id 0x4C holds offsets that are added to the cell and wrapped to 256 columns and 65,536 rows.
    // From column 3, 0xFF gives 3 + 255 = 258, which wraps to 2, so the text is C2. A part without
    // its relative flag is not moved: row 7 stays $8 from row 4. An area over all columns or all
    // rows is written as rows or columns alone.
    const TextCase cases[] = {
        { "absolute cell", RefTok(0x44, 0, 0x0000), {}, 0, 0, "$A$1" },
        { "relative cell", RefTok(0x44, 0, 0xC000), {}, 5, 5, "A1" },
        { "last cell", RefTok(0x44, 65535, 0xC0FF), {}, 0, 0, "IV65536" },
        { "mixed", RefTok(0x44, 4, 0x4002), {}, 0, 0, "C$5" },
        { "offset -1,-1 from A1 wraps", RefTok(0x4C, 0xFFFF, 0xFFFF), {}, 0, 0, "IV65536" },
        { "offset -1 column as 8 bits", RefTok(0x4C, 0, 0xC0FF), {}, 3, 1, "C2" },
        { "offset +2 rows", RefTok(0x4C, 2, 0xC000), {}, 1, 1, "B4" },
        { "absolute part of a relative token", RefTok(0x4C, 7, 0x4001), {}, 4, 4, "F$8" },
        { "whole rows", Area(0x25, 2, 4, 0, 0xFF), {}, 0, 0, "$3:$5" },
        { "whole columns", Area(0x25, 0, 0xFFFF, 0xC003, 0xC004), {}, 0, 0, "D:E" },
        { "one-cell area keeps both corners", Area(0x25, 2, 2, 0xC002, 0xC002), {}, 0, 0, "C3:C3" },
        { "relative area", Area(0x2D, 0, 1, 0xC000, 0xC001), {}, 2, 9, "C10:D11" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Render(c.rgce, c.rgcb, c.col, c.row), c.text) << c.what;
}

// Each case looks at one token, or at the few tokens needed to show how it takes operands from the
// stack. A formula has text when exactly one operand is left at the end, so two numbers without an
// operator give none, and neither does an empty list.
TEST(XLSFormulaTokens, TokenTexts)
{
    Bytes array;
    // Both sizes are stored less one, so 1 stands for two. The values follow row by row, which
    // gives {1,2;3,"x"}.
    array.push_back(1); // two columns
    PutU16(array, 1); // two rows
    for (double v : { 1.0, 2.0, 3.0 }) {
        Bytes n = Num(v);
        // A number in an array has the same eight bytes as a number token but another leading
        // byte.
        n[0] = 0x01;
        array.insert(array.end(), n.begin(), n.end());
    }
    // The fourth value, a string: its kind, a 16-bit length of 1, the one-byte-characters flag and
    // the letter x.
    for (uint8_t b : { 0x02, 0x01, 0x00, 0x00, 0x78 })
        array.push_back(b);
    // Sizes of zero mean one column and one row. The fourth byte is the kind of the value, so the
    // double begins at offset 4 and the whole takes 12 bytes.
    Bytes tiny { 0, 0, 0, 0x01 };
    tiny.resize(12);
    const double small = 1e-10;
    std::memcpy(tiny.data() + 4, &small, 8);
    // The token's own body holds no values; they are read from the extra data after the tokens.
    const Bytes arrayToken { 0x60, 0, 0, 0, 0, 0, 0, 0 };
    // An omitted argument is a token of its own and counts as an operand, so IF here takes three.
    // The last two cases compute the same value, but the renderer adds no brackets by precedence:
    // the text is 1+2*3 unless a bracket token stands after the sum.
    const TextCase cases[] = {
        { "string with a quote", Str("a\"b"), {}, 0, 0, "\"a\"\"b\"" },
        { "empty string", Str(""), {}, 0, 0, "\"\"" },
        { "0.1", Num(0.1), {}, 0, 0, "0.1" },
        { "1.5", Num(1.5), {}, 0, 0, "1.5" },
        { "100", Num(100), {}, 0, 0, "100" },
        { "1e21", Num(1e21), {}, 0, 0, "1E+21" },
        { "17 digits kept", Num(0.30000000000000004), {}, 0, 0, "0.30000000000000004" },
        { "65535", Int(65535), {}, 0, 0, "65535" },
        { "TRUE", { 0x1D, 1 }, {}, 0, 0, "TRUE" },
        { "#N/A", { 0x1C, 0x2A }, {}, 0, 0, "#N/A" },
        { "#GETTING_DATA", { 0x1C, 0x2B }, {}, 0, 0, "#GETTING_DATA" },
        { "error without text", { 0x1C, 0x05 }, {}, 0, 0, "<none>" },
        { "NOW()", Func(74), {}, 0, 0, "NOW()" },
        { "SUM as fixed has no count", Join({ Int(1), Func(4) }), {}, 0, 0, "<none>" },
        { "DMIN takes three", Join({ Int(1), Int(2), Int(3), Func(43) }), {}, 0, 0, "DMIN(1,2,3)" },
        { "variable, no arguments", FuncVar(0, 74), {}, 0, 0, "NOW()" },
        { "missing argument stays empty", Join({ RefTok(0x44, 0, 0xC000), { 0x16 }, Int(1), FuncVar(3, 1) }), {}, 0, 0,
            "IF(A1,,1)" },
        { "add-in call without its name", Join({ Int(0), FuncVar(0, 255) }), {}, 0, 0, "<none>" },
        { "command function", { 0x42, 0, 0x01, 0x80 }, {}, 0, 0, "<none>" },
        { "more arguments than the stack", Join({ Int(1), FuncVar(3, 4) }), {}, 0, 0, "<none>" },
        { "array", arrayToken, array, 0, 0, "{1,2;3,\"x\"}" },
        { "array number as the constant", arrayToken, tiny, 0, 0, "{1E-10}" },
        { "SUM attribute", Join({ Area(0x25, 0, 3, 0xC000, 0xC000), { 0x19, 0x10, 0, 0 } }), {}, 0, 0, "SUM(A1:A4)" },
        { "memory token adds nothing",
            Join({ { 0x28, 0, 0, 0, 0, 7, 0 }, RefTok(0x44, 0, 0xC000), RefTok(0x44, 1, 0xC000), Op(0x11) }), {}, 0, 0,
            "A1:A2" },
        { "percent", Join({ Int(5), Op(0x14) }), {}, 0, 0, "5%" },
        { "column label meets row label",
            Join({ { 0x18, 0x03, 0, 0, 0x02, 0 }, { 0x18, 0x02, 2, 0, 0x00, 0 }, Op(0x0F) }), {}, 0, 0, "C3" },
        { "labels", Join({ { 0x18, 0x03, 0, 0, 0x02, 0 }, { 0x18, 0x02, 2, 0, 0x00, 0 }, Op(0x10) }), {}, 0, 0,
            "C$2:C$65536,$B3:$IV3" },
        { "PtgExp", { 0x01, 0, 0, 0, 0 }, {}, 0, 0, "<none>" },
        { "two operands, no operator", Join({ Int(1), Int(2) }), {}, 0, 0, "<none>" },
        { "empty list", {}, {}, 0, 0, "<none>" },
        { "no brackets without PtgParen", Join({ Int(1), Int(2), Op(0x03), Int(3), Op(0x05) }), {}, 0, 0, "1+2*3" },
        { "brackets", Join({ Int(1), Int(2), Op(0x03), Op(0x15), Int(3), Op(0x05) }), {}, 0, 0, "(1+2)*3" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Render(c.rgce, c.rgcb, c.col, c.row), c.text) << c.what;
    EXPECT_EQ(std::u16string_view(XLSDocHelper::BErrToText(0x2B)), u"#GETTING_DATA");
}

TEST(XLSFormulaTokens, WhitespaceGoesWhereItWasTyped)
{
    // A whitespace token waits for the next token and goes in front of what that one writes. In
    // the first case it comes before Int(2), and as the operator is written between its operands,
    // the text is 1+ 2. Placed before the operator token it gives 1 +2. Kind 4 goes before the
    // closing bracket, and a line break is written as \r\n, once per count.
    const TextCase cases[] = {
        { "before the second operand", Join({ Int(1), Space(0, 1), Int(2), Op(0x03) }), {}, 0, 0, "1+ 2" },
        { "before the operator", Join({ Int(1), Int(2), Space(0, 1), Op(0x03) }), {}, 0, 0, "1 +2" },
        { "line breaks", Join({ Space(1, 2), Int(1) }), {}, 0, 0, "\r\n\r\n1" },
        { "before a function name", Join({ Space(1, 1), Func(74) }), {}, 0, 0, "\r\nNOW()" },
        { "before the closing bracket", Join({ Int(1), Space(4, 2), Op(0x15) }), {}, 0, 0, "(1  )" },
        { "kind 0 before a bracket is dropped", Join({ Int(1), Space(0, 1), Op(0x15) }), {}, 0, 0, "(1)" },
        { "oldest first", Join({ Space(0, 1), Space(1, 1), Int(1) }), {}, 0, 0, " \r\n1" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Render(c.rgce, c.rgcb, c.col, c.row), c.text) << c.what;
}

TEST(XLSFormulaTokens, FunctionTable)
{
    struct Case {
        uint32_t number;
        const char16_t* name;
        int16_t least;
        int16_t greatest;
    };
    const Case known[] = {
        { 4, u"SUM", 1, XLSFunctionMapper::kNoLimit },
        { 27, u"ROUND", 2, 2 },
        { 8, u"ROW", 0, 1 },
        { 10, u"NA", 0, 0 },
        { 44, u"DMAX", 3, 3 },
        { 145, u"GET_DEF", 1, XLSFunctionMapper::kNoLimit },
    };
    for (const Case& c : known) {
        std::u16string_view name;
        // No case expects 99, so an output that the lookup left unwritten would fail the
        // comparison.
        int16_t least = 99;
        int16_t greatest = 99;
        ASSERT_TRUE(XLSFunctionMapper::FtabToName(c.number, &name, &least, &greatest)) << c.number;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(least, c.least);
        EXPECT_EQ(greatest, c.greatest);
        // The name just found has to lead back to the same number.
        uint32_t number = 0;
        EXPECT_TRUE(XLSFunctionMapper::NameToFtab(name, &number, nullptr, nullptr));
        EXPECT_EQ(number, c.number);
    }
    // A number without a function returns false and leaves the output as it was, so a caller keeps
    // the value it set before.
    for (uint32_t missing : { 202u, 373u, 380u, 0xFFFFu }) {
        int16_t least = 7;
        EXPECT_FALSE(XLSFunctionMapper::FtabToName(missing, nullptr, &least, nullptr)) << missing;
        EXPECT_EQ(least, 7);
    }
    struct NameCase {
        const char16_t* name;
        bool known;
        uint32_t number;
    };
    // Letter case is ignored, but a trailing space or the _xlfn. prefix makes a name unknown. A
    // known name need not have a number that leads back to it: eomonth gives 0xFFFF, which the
    // loop above shows has no name.
    const NameCase names[] = {
        { u"sum", true, 4 },
        { u"SuM", true, 4 },
        { u"SUM ", false, 0 },
        { u"GET.DEF", false, 0 },
        { u"RANK.EQ", true, 217 },
        { u"_xlfn.RANK.EQ", false, 0 },
        { u"", false, 0 },
        { u"eomonth", true, 0xFFFF },
    };
    for (const NameCase& c : names) {
        // A failed lookup must leave this start value alone, which is why it is none of the
        // expected numbers.
        uint32_t number = 12345;
        EXPECT_EQ(XLSFunctionMapper::NameToFtab(c.name, &number, nullptr, nullptr), c.known) << Utf8(c.name);
        EXPECT_EQ(number, c.known ? c.number : 12345u) << Utf8(c.name);
    }
    // The prefix is dropped in any letter case but only at the start of the name, so A_xlfn.B
    // stays whole. NameToFtab does not drop it itself.
    EXPECT_EQ(XLSFunctionMapper::LookupNamedFunction(u"_XlFn.IFERROR"), u"IFERROR");
    EXPECT_EQ(XLSFunctionMapper::LookupNamedFunction(u"IFERROR"), u"IFERROR");
    EXPECT_EQ(XLSFunctionMapper::LookupNamedFunction(u"A_xlfn.B"), u"A_xlfn.B");
}

// Sizes and counts inside the data are checked against the bytes that are there, and a refusal
// comes with a reason.
TEST(XLSFormulaTokens, HostileTokenArraysFailWithAReason)
{
    // The largest sizes the three bytes can state, with no values after them.
    Bytes bigArray { 0xFF };
    PutU16(bigArray, 0xFFFF);
    Bytes elf { 0x18, 0x0D, 0, 0, 0, 0 };
    Bytes elfExtra;
    // A count with no entries behind it.
    PutU32(elfExtra, 0x3FFFFFFF);
    // The count of offsets is 0xFFFF, yet two bytes follow.
    Bytes choose { 0x19, 0x04, 0xFF, 0xFF, 0, 0 };
    struct Case {
        const char* what;
        Bytes rgce;
        Bytes rgcb;
        // Given apart from rgce so that it can disagree with it: Int(1) is 3 bytes with a cce of
        // 9, and Num(1) is 9 bytes with a cce of 5.
        uint32_t cce;
        const char* reasonHas;
    };
    const Case cases[] = {
        { "cce past the data", Int(1), {}, 9, "exceeds" },
        { "body past cce", Num(1), {}, 5, "runs past" },
        { "array of 65,536 x 256 values in 3 bytes", { 0x40, 0, 0, 0, 0, 0, 0, 0 }, bigArray, 8, "extra data" },
        { "label list of 2^30 entries", elf, elfExtra, 6, "extra data" },
        { "choose with 65,535 offsets", choose, {}, 6, "runs past" },
        { "unknown 0x18 token", { 0x18, 0x44, 0, 0, 0, 0 }, {}, 6, "unknown token 0x1844" },
        { "unknown 0x19 token", { 0x19, 0x03, 0, 0 }, {}, 4, "unknown token 0x1903" },
        { "unknown one-byte token", { 0x2E }, {}, 1, "unknown token 0x2E" },
    };
    for (const Case& c : cases) {
        Bytes all = c.rgce;
        all.insert(all.end(), c.rgcb.begin(), c.rgcb.end());
        std::string reason;
        EXPECT_FALSE(
            XLSFormulaParser::ParseRgceAndRgcb(all.data(), 0, static_cast<uint32_t>(all.size()), c.cce, &reason))
            << c.what;
        // The wording is compared too, so input refused for some other cause does not pass.
        EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << c.what << ": " << reason;
    }
}

TEST(XLSFormulaTokens, DeepAndLongFormulasRender)
{
    // 10,000 brackets: the text is made without recursion; the model's
    // grammar decides what it can take.
    Bytes deep = Int(1);
    // Each bracket token wraps the operand on top of the stack once more, so the stack stays one
    // deep.
    for (int i = 0; i < 10000; ++i)
        deep.push_back(0x15);
    const std::string text = Render(deep);
    // 10,000 opening brackets, the digit and 10,000 closing ones make 20,001 characters. The digit
    // is at index 10000, so five characters from 9998 show the middle.
    EXPECT_EQ(text.size(), 20001u);
    EXPECT_EQ(text.substr(9998, 5), "((1))");
    // 255 is the most that the one-byte length in Str can state.
    const std::string longText(255, 'x');
    EXPECT_EQ(Render(Str(longText)), "\"" + longText + "\"");
}

// Parsing must keep even bytes that do not affect the text, since the written tokens and extra
// data are compared with the input as a whole.
TEST(XLSFormulaTokens, TokenArraysWriteBackByteForByte)
{
    Bytes array { 0, 0, 0 };
    for (uint8_t b : { 0x04, 0x01, 0, 0, 0, 0, 0, 0, 0 })
        array.push_back(b);
    Bytes extraMem;
    PutU16(extraMem, 1);
    for (uint16_t v : { 1, 2, 3, 4 })
        PutU16(extraMem, v);
    // Odd values are there on purpose: the boolean token holds 7 and must not come back as 1, and
    // the count of three label entries has its top bit set. Where two tokens have extra data, it
    // lies in the order of the tokens, so array comes before extraMem.
    const std::vector<std::pair<Bytes, Bytes>> arrays = {
        { Join({ RefTok(0x24, 3, 0x8001), Area(0x65, 1, 2, 0x3, 0x4004), Op(0x03) }), {} },
        { Join({ { 0x3A, 1, 0, 5, 0, 0x02, 0xC0 }, { 0x3D, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0 } }), {} },
        { Join({ Str("\xE9t\xE9"), Space(3, 2), FuncVar(1, 32), { 0x19, 0x04, 1, 0, 4, 0, 8, 0 } }), {} },
        { Join({ { 0x20, 1, 2, 3, 4, 5, 6, 7 }, { 0x26, 0, 0, 0, 0, 0, 0 } }), Join({ array, extraMem }) },
        { Join({ { 0x18, 0x0B, 0, 0, 0, 0 } }), { 3, 0, 0, 0x80, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0 } },
        { Join({ { 0x23, 1, 0, 0, 0 }, { 0x59, 0, 0, 2, 0, 0, 0 }, { 0x1D, 7 }, { 0x16 } }), {} },
    };
    for (size_t i = 0; i < arrays.size(); ++i) {
        Bytes all = arrays[i].first;
        all.insert(all.end(), arrays[i].second.begin(), arrays[i].second.end());
        std::string reason;
        RefPtr<XLSParsedFormula> formula = XLSFormulaParser::ParseRgceAndRgcb(
            all.data(), 0, static_cast<uint32_t>(all.size()), static_cast<uint32_t>(arrays[i].first.size()), &reason);
        ASSERT_TRUE(formula) << i << ": " << reason;
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(100);
        uint32_t cce = 0;
        ASSERT_TRUE(formula->WriteToStreamNoCCE(out.get(), &cce)) << i;
        uint32_t count = 0;
        const uint8_t* bytes = out->GetBytes(&count);
        EXPECT_EQ(Bytes(bytes, bytes + count), all) << i;
        // The stream holds tokens and extra data, but the reported size counts the tokens alone,
        // the same split the parser was given.
        EXPECT_EQ(cce, arrays[i].first.size()) << i;
    }
}

// ---- Through a workbook: names, sheets, shared formulas ----

Rec LblRec(const std::string& name, uint16_t itab, const Bytes& rgce, uint16_t flags = 0)
{
    // The lengths of the name and of the formula come first, and the two follow at the end in that
    // order. itab is 0 for a name of the whole workbook and otherwise the sheet's number counted
    // from 1. The name is written with one byte per character.
    Rec rec { 0x0018, {} };
    PutU16(rec.body, flags);
    rec.body.push_back(0);
    rec.body.push_back(static_cast<uint8_t>(name.size()));
    PutU16(rec.body, static_cast<uint32_t>(rgce.size()));
    PutU16(rec.body, 0);
    PutU16(rec.body, itab);
    PutU32(rec.body, 0);
    rec.body.push_back(0);
    rec.body.insert(rec.body.end(), name.begin(), name.end());
    rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
    return rec;
}

// The row comes before the column. The eight zero bytes are the stored result, which these tests
// do not read. The shared formulas below pass 0x0008 as flags.
Rec FormulaRec(uint16_t row, uint16_t col, const Bytes& rgce, uint16_t flags = 0)
{
    Rec rec { 0x0006, {} };
    PutU16(rec.body, row);
    PutU16(rec.body, col);
    PutU16(rec.body, 15);
    for (int i = 0; i < 8; ++i)
        rec.body.push_back(0);
    PutU16(rec.body, flags);
    PutU32(rec.body, 0);
    PutU16(rec.body, static_cast<uint32_t>(rgce.size()));
    rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
    return rec;
}

// Rows take 16 bits and columns 8. The record goes right after the formula record of the cell that
// its members point at.
Rec ShrFmlaRec(uint16_t row1, uint16_t row2, uint8_t col1, uint8_t col2, const Bytes& rgce)
{
    Rec rec { 0x04BC, {} };
    PutU16(rec.body, row1);
    PutU16(rec.body, row2);
    rec.body.push_back(col1);
    rec.body.push_back(col2);
    rec.body.push_back(0);
    rec.body.push_back(3);
    PutU16(rec.body, static_cast<uint32_t>(rgce.size()));
    rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
    return rec;
}

// Both stay null when the stream cannot be read, so a test has to check document before it uses
// names.
struct Book {
    RefPtr<XLSDocument> document;
    RefPtr<XLSFormulaNames> names;
};

// Sheets "Data" and "My Sheet", a self SupBook with XTIs 0 (Data), 1 (My
// Sheet), 2 (Data:My Sheet), an external book's sheet (3), and names.
Book OpenBook(const std::vector<Rec>& dataSheet)
{
    Rec supSelf { 0x01AE, {} };
    PutU16(supSelf.body, 2);
    PutU16(supSelf.body, 0x0401);
    Rec supOther { 0x01AE, {} };
    PutU16(supOther.body, 1);
    PutU16(supOther.body, 6);
    supOther.body.push_back(0);
    // The literal is in two pieces because b is a hex digit: written as one, the escape would take
    // it in as \x01b. The six characters match the length written above.
    for (char c : std::string("\x01"
                              "b.xls"))
        supOther.body.push_back(static_cast<uint8_t>(c));
    PutU16(supOther.body, 3);
    supOther.body.push_back(0);
    for (char c : std::string("Ext"))
        supOther.body.push_back(static_cast<uint8_t>(c));
    // The length is taken from the name, and the closing 16-bit zero says that no formula follows.
    auto externName = [](const std::string& name) {
        Rec rec { 0x0023, { 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(name.size()), 0 } };
        rec.body.insert(rec.body.end(), name.begin(), name.end());
        PutU16(rec.body, 0);
        return rec;
    };
    Rec supAddIn { 0x01AE, {} };
    PutU16(supAddIn.body, 1);
    PutU16(supAddIn.body, 0x3A01);
    // A DDE link: server APP, topic TOPIC, its item as a link name.
    Rec supDde { 0x01AE, {} };
    PutU16(supDde.body, 0);
    // Nine characters: APP, the separator \x03 and TOPIC.
    PutU16(supDde.body, 9);
    supDde.body.push_back(0);
    for (char c : std::string("APP\x03TOPIC"))
        supDde.body.push_back(static_cast<uint8_t>(c));
    // The quote inside the item is there to show that it is doubled in the rendered link.
    Rec ddeItem { 0x0023, { 0xE2, 0x7F, 0, 0, 0, 0, 4, 0 } };
    for (char c : std::string("It\"m"))
        ddeItem.body.push_back(static_cast<uint8_t>(c));
    Rec extern_ { 0x0017, {} };
    // Six entries of three numbers: the book's place among the 0x01AE records, the first sheet and
    // the last. The third, 0, 0, 1, spans both own sheets. Entries 4 and 5 lead to the add-in and
    // the DDE link and name no sheet.
    PutU16(extern_.body, 6);
    for (uint16_t v : { 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 2, 0xFFFE, 0xFFFE, 3, 0xFFFE, 0xFFFE })
        PutU16(extern_.body, v);
    // Row 1 and column 1, both relative: offsets in a name's formula, but a position in a cell.
    const Bytes relative3d { 0x3A, 0, 0, 1, 0, 0x01, 0xC0 };
    // Order matters here. An external name belongs to the book record before it, entries refer to
    // books by place, and tokens refer to names by place from 1: Rate is 1, Next 2, the built-in
    // name 3. Moving or inserting a record changes what the tokens in the tests mean.
    const std::vector<Rec> after = {
        supSelf,
        supOther,
        externName("Ename"),
        supAddIn,
        externName("_xlfn.IFERROR"),
        supDde,
        ddeItem,
        extern_,
        LblRec("Rate", 0, { 0x3A, 1, 0, 0, 0, 0, 0 }),
        LblRec("Next", 2, relative3d),
        LblRec("\x06", 1, { 0x3B, 0, 0, 0, 0, 9, 0, 0, 0, 2, 0 }, 0x0020),
        LblRec("Self", 0, { 0x23, 99, 0, 0, 0 }),
        LblRec("Macro", 0, {}, 0x0002 | 0x0008),
    };
    const std::vector<uint8_t> stream = BuildWorkbook(
        {}, { BoundSheetRec("Data"), BoundSheetRec("My Sheet") }, after, { SheetRecords(dataSheet), SheetRecords({}) });
    Book book;
    Ref<XLSDocument> document = XLSDocument::Create();
    if (!document->ReadWorkbookStream(stream))
        return book;
    book.names = XLSFormulaNames::Create(*document);
    book.document = document;
    return book;
}

TEST(XLSFormulaTokens, NamesSheetsAndExternalBooks)
{
    Book book = OpenBook({});
    ASSERT_TRUE(book.document);
    const XLSFormulaNames& names = *book.names;
    // The number of a name counts within the book its entry leads to: name 1 through entry 3 is
    // Ename, while name 2 through entry 1 is the workbook's own Next. In the add-in call the name
    // is the first of the three operands, so two are left as arguments and the text is
    // IFERROR(A1,0).
    const TextCase cases[] = {
        { "own sheet", { 0x3A, 0, 0, 2, 0, 1, 0 }, {}, 0, 0, "Data!$B$3" },
        { "quoted sheet", { 0x3B, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0 }, {}, 0, 0, "'My Sheet'!$A$1:$C$2" },
        { "3-D span", { 0x3A, 2, 0, 0, 0, 0, 0 }, {}, 0, 0, "'Data:My Sheet'!$A$1" },
        { "another workbook", { 0x3A, 3, 0, 0, 0, 0, 0 }, {}, 0, 0, "'[b.xls]Ext'!$A$1" },
        { "no such XTI", { 0x3A, 9, 0, 0, 0, 0, 0 }, {}, 0, 0, "#REF!" },
        { "deleted 3-D reference", { 0x3C, 1, 0, 0, 0, 0, 0 }, {}, 0, 0, "'My Sheet'!#REF!" },
        { "defined name", { 0x23, 1, 0, 0, 0 }, {}, 0, 0, "Rate" },
        { "no such name", { 0x23, 99, 0, 0, 0 }, {}, 0, 0, "Unknown_Name" },
        { "built-in name", { 0x23, 3, 0, 0, 0 }, {}, 0, 0, "_xlnm.Print_Area" },
        { "add-in function by name",
            Join({ { 0x39, 4, 0, 1, 0, 0, 0 }, RefTok(0x44, 0, 0xC000), Int(0), FuncVar(3, 255) }), {}, 0, 0,
            "IFERROR(A1,0)" },
        { "DDE link", { 0x39, 5, 0, 1, 0, 0, 0 }, {}, 0, 0, "DDE(\"APP\",\"TOPIC\",\"It\"\"m\")" },
        { "a sheet's own name", { 0x39, 1, 0, 2, 0, 0, 0 }, {}, 0, 0, "'My Sheet'!Next" },
        { "another workbook's name", { 0x39, 3, 0, 1, 0, 0, 0 }, {}, 0, 0, "'[b.xls]'!Ename" },
        { "relative 3-D in a cell is a position", { 0x3A, 0, 0, 1, 0, 0x01, 0xC0 }, {}, 3, 3, "Data!B2" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Render(c.rgce, c.rgcb, c.col, c.row, &names), c.text) << c.what;
    // A name's relative 3-D parts are offsets, read against A1.
    EXPECT_EQ(Render({ 0x3A, 0, 0, 1, 0, 0x01, 0xC0 }, {}, 3, 3, &names, true), "Data!B2");
    // Offsets of -1 and -1 from A1 wrap to the last column and the last row.
    EXPECT_EQ(Render({ 0x3A, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF }, {}, 0, 0, &names, true), "Data!IV65536");

    struct NameCase {
        const char16_t* name;
        int32_t itab;
        bool function;
        const char* text;
    };
    // In the order of the name records, as the loop compares by index. itab is now counted from 0,
    // with -1 for the whole workbook, so the 2 given to Next reads as 1. Self refers to name 99,
    // which does not exist, and Macro has an empty formula and so no text.
    const NameCase expected[] = {
        { u"Rate", -1, false, "'My Sheet'!$A$1" },
        { u"Next", 1, false, "Data!B2" },
        { u"_xlnm.Print_Area", 0, false, "Data!$A$1:$C$10" },
        { u"Self", -1, false, "Unknown_Name" },
        { u"Macro", -1, true, "<none>" },
    };
    // The sizes have to agree before the loop indexes both lists.
    ASSERT_EQ(names.GetNames().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const XLSFormulaNames::DefinedName& name = names.GetNames()[i];
        EXPECT_EQ(name.name, expected[i].name);
        EXPECT_EQ(name.itab, expected[i].itab) << i;
        EXPECT_EQ(name.function, expected[i].function) << i;
        std::u16string text;
        const bool ok = XLSCellFormula::GetNameFormulaText(names, *name.record, text);
        EXPECT_EQ(ok ? Utf8(text) : "<none>", expected[i].text) << i;
    }
}

TEST(XLSFormulaTokens, ManyNamesAndANameThatNamesItself)
{
    // 65,536 names, the first naming itself, the last a constant.
    std::vector<Rec> names;
    // Names are counted from 1, so this token refers to the very name that holds it. A reference
    // is written as the name and not replaced by its formula, so the text is just Loop.
    names.push_back(LblRec("Loop", 0, { 0x23, 1, 0, 0, 0 }));
    for (uint32_t i = 1; i < 65536; ++i)
        names.push_back(LblRec("N" + std::to_string(i), 0, Int(static_cast<uint16_t>(i))));
    const std::vector<uint8_t> stream = BuildWorkbook({}, { BoundSheetRec("Data") }, names, { SheetRecords({}) });
    Ref<XLSDocument> document = XLSDocument::Create();
    ASSERT_TRUE(document->ReadWorkbookStream(stream));
    Ref<XLSFormulaNames> book = XLSFormulaNames::Create(*document);
    ASSERT_EQ(book->GetNames().size(), 65536u);
    std::u16string text;
    ASSERT_TRUE(XLSCellFormula::GetNameFormulaText(*book, *book->GetNames()[0].record, text));
    EXPECT_EQ(text, u"Loop");
    // The index bytes make 65,536, which does not fit in 16 bits; it is the last name. The next
    // check asks for 65,537, one past the end.
    EXPECT_EQ(Render({ 0x23, 0, 0, 1, 0 }, {}, 0, 0, book.get()), "N65535");
    EXPECT_EQ(Render({ 0x23, 1, 0, 1, 0 }, {}, 0, 0, book.get()), "Unknown_Name");
}

TEST(XLSFormulaTokens, FormulaRecordsOfEachKind)
{
    // One column to the left, times 2. For B2 this gives A2*2, for B3 A3*2.
    const Bytes sharedTokens = Join({ RefTok(0x4C, 0, 0xC0FF), Int(2), Op(0x05) });
    // Points at row 0, column 1, which is B1. The member holds no tokens of its own beyond this
    // pointer.
    const Bytes exp00 { 0x01, 0, 0, 1, 0 };
    // Rows 5 to 6 and columns 0 to 1, which is A6:B7. The tokens refer to absolute cells, so both
    // members show the same text.
    Bytes arrayRec;
    PutU16(arrayRec, 5);
    PutU16(arrayRec, 6);
    arrayRec.push_back(0);
    arrayRec.push_back(1);
    PutU16(arrayRec, 0);
    PutU32(arrayRec, 0);
    const Bytes arrayTokens = Join({ Area(0x65, 0, 1, 0x3, 0x3), FuncVar(1, 4) });
    PutU16(arrayRec, static_cast<uint32_t>(arrayTokens.size()));
    arrayRec.insert(arrayRec.end(), arrayTokens.begin(), arrayTokens.end());
    // Rows 10 to 11 and columns 2 to 3, which is C11:D12, then the flags and the two input cells
    // as row and column pairs: A1 and B2.
    Bytes table;
    for (uint16_t v : { 10, 11 })
        PutU16(table, v);
    table.push_back(2);
    table.push_back(3);
    PutU16(table, 0x0008);
    for (uint16_t v : { 0, 0, 1, 1 })
        PutU16(table, v);
    // An array or table record, like a shared one, directly follows the formula of the cell its
    // members point at. The formula in row 12 points at row 40, where there is nothing, and the
    // one in row 13 holds an error code without text, so both must give a reason instead of a
    // formula.
    const std::vector<Rec> sheet = {
        // B1 is the shared master, overwritten by a number: its members
        // still render the shared tokens, moved by their distance.
        NumberRec(0, 1),
        FormulaRec(1, 1, exp00, 0x0008),
        ShrFmlaRec(0, 2, 1, 1, sharedTokens),
        FormulaRec(2, 1, exp00, 0x0008),
        // Overlapping shared ranges: C3 points at C2's, not at the first
        // range that holds it.
        FormulaRec(0, 2, { 0x01, 0, 0, 2, 0 }, 0x0008),
        ShrFmlaRec(0, 2, 2, 2, Join({ Int(1), Int(1), Op(0x03) })),
        FormulaRec(1, 2, { 0x01, 1, 0, 2, 0 }, 0x0008),
        ShrFmlaRec(1, 2, 2, 2, Join({ Int(2), Int(2), Op(0x03) })),
        FormulaRec(2, 2, { 0x01, 1, 0, 2, 0 }, 0x0008),
        FormulaRec(3, 0, Join({ RefTok(0x24, 0, 0xC000), { 0x16 }, Int(1), FuncVar(3, 1) })),
        FormulaRec(5, 0, { 0x01, 5, 0, 0, 0 }),
        { 0x0221, arrayRec },
        FormulaRec(6, 0, { 0x01, 5, 0, 0, 0 }),
        FormulaRec(10, 2, { 0x02, 10, 0, 2, 0 }),
        { 0x0236, table },
        FormulaRec(11, 3, { 0x02, 10, 0, 2, 0 }),
        FormulaRec(12, 0, { 0x01, 40, 0, 0, 0 }),
        FormulaRec(13, 0, { 0x1C, 0x05 }),
    };
    Book book = OpenBook(sheet);
    ASSERT_TRUE(book.document);
    const XLSWorksheet* data = DynamicCast<XLSWorksheet>(book.document->GetSheet(0));
    ASSERT_TRUE(data);
    struct Case {
        uint16_t col;
        uint16_t row;
        const char* kind;
        int32_t type;
        const char* ref;
        bool master;
        const char* text;
    };
    const Case cases[] = {
        { 1, 1, "shared", 3, "B1:B3", false, "A2*2" },
        { 1, 2, "shared", 3, "B1:B3", false, "A3*2" },
        { 2, 0, "shared", 3, "C1:C3", true, "1+1" },
        { 2, 2, "shared", 3, "C2:C3", false, "2+2" },
        { 0, 3, "normal", 0, "", true, "IF(A1,,1)" },
        { 0, 5, "array", 1, "A6:B7", true, "SUM($D$1:$D$2)" },
        { 0, 6, "array", 1, "A6:B7", false, "SUM($D$1:$D$2)" },
        { 2, 10, "table", 2, "C11:D12", true, "" },
        { 3, 11, "table", 2, "C11:D12", false, "" },
        { 0, 12, "normal", 0, "", true, "<none>" },
        { 0, 13, "normal", 0, "", true, "<none>" },
    };
    for (const Case& c : cases) {
        // Column first here, while FormulaRec takes the row first.
        const XLSCell* cell = data->GetCell(c.col, c.row);
        ASSERT_TRUE(cell) << c.col << "," << c.row;
        XLSCellFormula::Reading reading = XLSCellFormula::Read(*book.names, *data, *cell);
        EXPECT_STREQ(reading.kind, c.kind) << c.row;
        if (std::string(c.text) == "<none>") {
            EXPECT_FALSE(reading.info) << c.row;
            EXPECT_FALSE(reading.reason.empty()) << c.row;
            // There is no info to look at after a failed reading, so the remaining checks have to
            // be skipped.
            continue;
        }
        ASSERT_TRUE(reading.info) << c.row << ": " << reading.reason;
        EXPECT_EQ(reading.info->Gettype(), c.type) << c.row;
        EXPECT_EQ(reading.info->Getref()->UTF8(), c.ref) << c.row;
        EXPECT_EQ(reading.info->GetisMasterFormula(), c.master) << c.row;
        EXPECT_EQ(reading.info->GetformulaText()->UTF8(), c.text) << c.row;
    }
    // A table's inputs are not part of its text, so they are checked apart, through the call that
    // returns the info alone.
    const XLSCell* tableCell = data->GetCell(2, 10);
    RefPtr<FormulaInfo> table2 = XLSCellFormula::GetFormulaInfo(*book.names, *data, *tableCell);
    ASSERT_TRUE(table2);
    EXPECT_EQ(table2->Getr1()->UTF8(), "A1");
    EXPECT_EQ(table2->Getr2()->UTF8(), "B2");
}

} // namespace xlsformulatokenstest
