// A1 text of SpreadsheetBaseHelper: column letters both ways, cell and range
// text with "$" markers, the sheet's limits (no wrap past XFD or IV), and
// the quoting of sheet names.

#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::sheettest;

namespace {

// The returned Ref is usually a temporary, so the pointer from S(...).get() is good until the end
// of the full expression and must not be stored.
Ref<String> S(std::u16string_view text)
{
    return String::Create(text);
}

// Letters count in base 26 with A as 1 and no zero digit, less one at the end: XFD is 24*676 +
// 6*26 + 4 = 16384, so index 16383. The table sits on the edges where a letter is added or
// carried, such as Z to AA and ZZ to AAA.
TEST(SpreadsheetBaseHelper, ColumnLettersBothWays)
{
    const struct {
        int32_t column;
        const char16_t* letters;
    } cases[] = { { 0, u"A" }, { 25, u"Z" }, { 26, u"AA" }, { 51, u"AZ" }, { 52, u"BA" }, { 255, u"IV" },
        { 701, u"ZZ" }, { 702, u"AAA" }, { 16383, u"XFD" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(SpreadsheetBaseHelper::GetColumnString(c.column)->View(), c.letters);
        EXPECT_EQ(SpreadsheetBaseHelper::GetColIndex(S(c.letters).get()), c.column);
        // Neither start value is an expected answer, so the checks below fail if the call leaves
        // an output unwritten.
        int32_t column = -7;
        bool fixed = true;
        EXPECT_TRUE(SpreadsheetBaseHelper::GetColIndexEx(S(c.letters).get(), &column, &fixed));
        EXPECT_EQ(column, c.column);
        EXPECT_FALSE(fixed);
    }
    // Every index reads back as itself across the whole sheet.
    for (int32_t column = 0; column < SheetLimits::kMaxColumns; ++column) {
        Ref<MutableString> letters = SpreadsheetBaseHelper::GetColumnString(column);
        // ASSERT stops at the first mismatch instead of reporting a failure for thousands of
        // columns.
        ASSERT_EQ(SpreadsheetBaseHelper::GetColIndex(letters.get()), column) << U8(*letters);
    }
    EXPECT_EQ(SpreadsheetBaseHelper::GetColumnStringEx(2, true)->View(), u"$C");
    EXPECT_EQ(SpreadsheetBaseHelper::GetColumnString(-1)->View(), u"");
    // GetColIndex takes lower case and stops at the digit, while GetColIndexEx refuses trailing
    // text such as "B1".
    EXPECT_EQ(SpreadsheetBaseHelper::GetColIndex(S(u"b7").get()), 1);
}

// FXSHRXX adds up to 2147483648, one more than a signed 32-bit integer holds, and the run of 32
// letters is beyond 64 bits as well. Under XLS limits the same check falls between IV (255) and IW
// (256).
TEST(SpreadsheetBaseHelper, LettersPastTheLastColumnDoNotWrap)
{
    // Seven letters overflow a 32-bit ×26 accumulation; with wrapping,
    // FXSHRXX would read as column 0 (A), and longer runs as other columns.
    const struct {
        const char16_t* text;
        bool xls;
        bool valid;
        int32_t column;
    } cases[] = {
        { u"XFD", false, true, 16383 },
        { u"XFE", false, false, 0 },
        { u"ZZZ", false, false, 0 },
        { u"AAAA", false, false, 0 },
        { u"FXSHRXX", false, false, 0 },
        { u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false, false, 0 },
        { u"IV", true, true, 255 },
        { u"IW", true, false, 0 },
        { u"XFD", true, false, 0 },
        { u"$XFD", false, true, 16383 },
    };
    for (const auto& c : cases) {
        // XFD is in the table under both limits, so the trace has to say which one failed.
        SCOPED_TRACE(std::string(c.xls ? "xls " : "") + U8(*S(c.text)));
        int32_t column = -7;
        EXPECT_EQ(SpreadsheetBaseHelper::GetColIndexEx(S(c.text).get(), &column, nullptr, c.xls), c.valid);
        if (c.valid) {
            EXPECT_EQ(column, c.column);
            // GetColIndex is compared here just for texts without a "$" marker.
            if (c.text[0] != u'$') {
                EXPECT_EQ(SpreadsheetBaseHelper::GetColIndex(S(c.text).get(), c.xls), c.column);
            }
        } else {
            // A refused text leaves the caller's variable untouched, while GetColIndex reports a
            // column past the limit as -1.
            EXPECT_EQ(column, -7);
            EXPECT_EQ(SpreadsheetBaseHelper::GetColIndex(S(c.text).get(), c.xls), -1);
        }
    }
}

// The strict readers accept one optional "$" and then nothing but letters or nothing but digits.
// Rows are written from 1 and returned from 0, so "1048576" gives 1048575 and "0" is refused.
// Leading zeros are accepted here, unlike in a whole cell text such as "A01".
TEST(SpreadsheetBaseHelper, ColumnAndRowParts)
{
    const struct {
        const char16_t* text;
        bool isColumn;
        bool valid;
        int32_t index;
        bool fixed;
    } cases[] = {
        { u"$B", true, true, 1, true },
        { u"b", true, true, 1, false },
        { u"$", true, false, 0, false },
        { u"", true, false, 0, false },
        { u"B1", true, false, 0, false },
        { u"$$B", true, false, 0, false },
        { u"7", false, true, 6, false },
        { u"$7", false, true, 6, true },
        { u"007", false, true, 6, false },
        { u"0", false, false, 0, false },
        { u"$", false, false, 0, false },
        { u"7a", false, false, 0, false },
        { u"-7", false, false, 0, false },
        { u"1048576", false, true, 1048575, false },
        { u"1048577", false, false, 0, false },
        { u"99999999999999999999999", false, false, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(*S(c.text)));
        int32_t index = -7;
        // Starting from the opposite of the expected flag proves that the call writes it, whether
        // the answer is true or false.
        bool fixed = !c.fixed;
        const bool valid = c.isColumn ? SpreadsheetBaseHelper::GetColIndexEx(S(c.text).get(), &index, &fixed)
                                      : SpreadsheetBaseHelper::GetRowIndexEx(S(c.text).get(), &index, &fixed);
        EXPECT_EQ(valid, c.valid);
        if (valid) {
            EXPECT_EQ(index, c.index);
            EXPECT_EQ(fixed, c.fixed);
        }
    }
    int32_t row = 0;
    // Under XLS limits row 65536 is the last, index 65535. The flag pointer may be null.
    EXPECT_FALSE(SpreadsheetBaseHelper::GetRowIndexEx(S(u"65537").get(), &row, nullptr, true));
    EXPECT_TRUE(SpreadsheetBaseHelper::GetRowIndexEx(S(u"65536").get(), &row, nullptr, true));
    EXPECT_EQ(row, 65535);

    // The lenient row reader: blanks and a sign, stops at the first other
    // character, less one above 0, saturating instead of wrapping.
    const struct {
        const char16_t* text;
        int32_t row;
    } lenient[] = { { u"7", 6 }, { u"  12x", 11 }, { u"+3", 2 }, { u"0", 0 }, { u"-4", -4 }, { u"", 0 },
        { u"99999999999999999999", 2147483647 } /* "no row" */, { u"-99999999999999999999", -2147483647 - 1 } };
    // One is taken off positive numbers alone, so "0" and "1" would both give row 0 and "-4" stays
    // -4. The smallest value is spelled as a subtraction because 2147483648 does not fit an int
    // literal.
    for (const auto& c : lenient) {
        SCOPED_TRACE(U8(*S(c.text)));
        EXPECT_EQ(SpreadsheetBaseHelper::GetRowIndex(S(c.text).get()), c.row);
    }
    EXPECT_EQ(SpreadsheetBaseHelper::GetRowIndex(nullptr), 0);
    // Null and a text that starts with a digit both give 0, the same answer as column A; a caller
    // that must tell them apart needs GetColIndexEx.
    EXPECT_EQ(SpreadsheetBaseHelper::GetColIndex(nullptr), 0);
    EXPECT_EQ(SpreadsheetBaseHelper::GetColIndex(S(u"7B").get()), 0);
}

// A cell text needs both parts, column first, with no blanks and at most one "$" before each part.
// "$B7" gives column 1, row 6, with just the column fixed.
TEST(SpreadsheetBaseHelper, CellText)
{
    const struct {
        const char16_t* text;
        bool valid;
        int32_t column, row;
        bool columnFixed, rowFixed;
    } cases[] = {
        { u"A1", true, 0, 0, false, false },
        { u"$B$7", true, 1, 6, true, true },
        { u"b7", true, 1, 6, false, false },
        { u"B$7", true, 1, 6, false, true },
        { u"$B7", true, 1, 6, true, false },
        { u"XFD1048576", true, 16383, 1048575, false, false },
        { u"B0", false, 0, 0, false, false },
        { u"A01", false, 0, 0, false, false },
        { u"7B", false, 0, 0, false, false },
        { u"B", false, 0, 0, false, false },
        { u"5", false, 0, 0, false, false },
        { u"$", false, 0, 0, false, false },
        { u"", false, 0, 0, false, false },
        { u"A 1", false, 0, 0, false, false },
        { u"A1 ", false, 0, 0, false, false },
        { u"$$A1", false, 0, 0, false, false },
        { u"A$$1", false, 0, 0, false, false },
        { u"XFE1", false, 0, 0, false, false },
        { u"A1048577", false, 0, 0, false, false },
        { u"A99999999999999999999", false, 0, 0, false, false },
        { u"FXSHRXX1", false, 0, 0, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(*S(c.text)));
        int32_t column = -7, row = -7;
        bool columnFixed = false, rowFixed = false;
        EXPECT_EQ(SpreadsheetBaseHelper::GetColRowIndexesEx(S(c.text).get(), &column, &row, &columnFixed, &rowFixed),
            c.valid);
        // For refused texts the return value alone is checked; nothing is claimed about the
        // outputs.
        if (!c.valid)
            continue;
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(columnFixed, c.columnFixed);
        EXPECT_EQ(rowFixed, c.rowFixed);
        // Writing the parsed parts back must give the input again. The writer takes row before
        // column, the reverse of the reader's outputs, so the arguments swap places. "b7" is the
        // exception in the table because letters are written in upper case.
        EXPECT_EQ(SpreadsheetBaseHelper::GetReferenceStringEx(row, column, rowFixed, columnFixed)->View(),
            std::u16string_view(c.text[0] == u'b' ? u"B7" : c.text));
    }
    EXPECT_EQ(SpreadsheetBaseHelper::GetReferenceString(6, 1)->View(), u"B7");
    EXPECT_EQ(SpreadsheetBaseHelper::GetRowString(6)->View(), u"7");
    EXPECT_EQ(SpreadsheetBaseHelper::GetRowStringEx(6, true)->View(), u"$7");
    // Under XLS limits IV65536 is the last cell.
    int32_t column = 0, row = 0;
    EXPECT_TRUE(SpreadsheetBaseHelper::GetColRowIndexes(S(u"IV65536").get(), &column, &row, true));
    EXPECT_EQ(column, 255);
    EXPECT_EQ(row, 65535);
    EXPECT_FALSE(SpreadsheetBaseHelper::GetColRowIndexes(S(u"IW1").get(), &column, &row, true));
    EXPECT_FALSE(SpreadsheetBaseHelper::GetColRowIndexes(S(u"A65537").get(), &column, &row, true));
}

// A single cell fills both corners, so "C3" gives 2, 2, 2, 2. Corners keep the order they were
// written in: "C4:A1" stays 2, 3, 0, 0, and a caller that needs the top left first has to sort
// them. One bad half refuses the whole text.
TEST(SpreadsheetBaseHelper, RangeText)
{
    const struct {
        const char16_t* text;
        bool valid;
        int32_t c1, r1, c2, r2;
        bool fc1, fr1, fc2, fr2;
    } cases[] = {
        { u"C3", true, 2, 2, 2, 2, false, false, false, false },
        { u"$C$3", true, 2, 2, 2, 2, true, true, true, true },
        { u"A1:C4", true, 0, 0, 2, 3, false, false, false, false },
        { u"C4:A1", true, 2, 3, 0, 0, false, false, false, false },
        { u"$A1:C$4", true, 0, 0, 2, 3, true, false, false, true },
        { u"A1:B", false, 0, 0, 0, 0, false, false, false, false },
        { u"A:5", false, 0, 0, 0, 0, false, false, false, false },
        { u"1:A", false, 0, 0, 0, 0, false, false, false, false },
        { u"A1:C3:D4", false, 0, 0, 0, 0, false, false, false, false },
        { u":A1", false, 0, 0, 0, 0, false, false, false, false },
        { u"A1:", false, 0, 0, 0, 0, false, false, false, false },
        { u"", false, 0, 0, 0, 0, false, false, false, false },
        { u"A1:XFE1", false, 0, 0, 0, 0, false, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(*S(c.text)));
        int32_t c1 = -7, r1 = -7, c2 = -7, r2 = -7;
        bool fc1 = false, fr1 = false, fc2 = false, fr2 = false;
        EXPECT_EQ(SpreadsheetBaseHelper::GetRangeIndexesEx(S(c.text).get(), &c1, &r1, &c2, &r2, &fc1, &fr1, &fc2, &fr2),
            c.valid);
        if (!c.valid)
            continue;
        // Comparing the four values together makes a failure print the complete range, in the
        // order column, row, column, row.
        EXPECT_EQ((std::vector<int32_t> { c1, r1, c2, r2 }), (std::vector<int32_t> { c.c1, c.r1, c.c2, c.r2 }));
        EXPECT_EQ((std::vector<bool> { fc1, fr1, fc2, fr2 }), (std::vector<bool> { c.fc1, c.fr1, c.fc2, c.fr2 }));
        // Null out-pointers are allowed.
        EXPECT_TRUE(SpreadsheetBaseHelper::GetRangeIndexes(S(c.text).get(), nullptr, nullptr, nullptr, nullptr));
    }
    EXPECT_EQ(SpreadsheetBaseHelper::GetRangeString(0, 0, 3, 2)->View(), u"A1:C4");
    // The writers take row before column for the positions and for the flags alike, so true,
    // false, false, true fixes the first row and the second column.
    EXPECT_EQ(SpreadsheetBaseHelper::GetRangeStringEx(0, 0, 3, 2, true, false, false, true)->View(), u"A$1:$C4");
    // Equal corners collapse to one cell reference; a range of two rows keeps both ends.
    EXPECT_EQ(SpreadsheetBaseHelper::GetRangeOrReferenceString(6, 1, 6, 1)->View(), u"B7");
    EXPECT_EQ(SpreadsheetBaseHelper::GetRangeOrReferenceString(6, 1, 7, 1)->View(), u"B7:B8");
}

// Names that could be read as a reference are quoted, such as "A", "ABC" and "AB12", while "ABCD"
// and "Sheet1" are not. A leading digit, dot or underscore, a space, an apostrophe and an accented
// letter also lead to quotes, and an apostrophe inside the name is doubled. An empty name stays
// empty.
TEST(SpreadsheetBaseHelper, SheetNames)
{
    const struct {
        const char16_t* name;
        bool quoted;
        const char16_t* encoded;
    } cases[] = {
        { u"Sheet1", false, u"Sheet1" },
        { u"ABCD", false, u"ABCD" },
        { u".x", true, u"'.x'" },
        { u"x.y", false, u"x.y" },
        { u"A", true, u"'A'" },
        { u"ABC", true, u"'ABC'" },
        { u"AB12", true, u"'AB12'" },
        { u"My sheet", true, u"'My sheet'" },
        { u"1st", true, u"'1st'" },
        { u"_x", true, u"'_x'" },
        { u"caf\u00E9", true, u"'caf\u00E9'" },
        { u"It's", true, u"'It''s'" },
        { u"", false, u"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(*S(c.name)));
        EXPECT_EQ(SpreadsheetBaseHelper::SheetNameNeedsEncoding(S(c.name).get()), c.quoted);
        EXPECT_EQ(SpreadsheetBaseHelper::EncodeSheetName(S(c.name).get())->View(), c.encoded);
    }
    // The position is that of the character before the comma: in "0#,##0" index 1 is followed by a
    // comma and three digit places. Index 3 has no comma after it, and in "#,#" a single digit
    // place follows the comma, so both give false.
    EXPECT_TRUE(SpreadsheetBaseHelper::ThousandSeparatorAtPosition(S(u"0#,##0").get(), 1));
    EXPECT_FALSE(SpreadsheetBaseHelper::ThousandSeparatorAtPosition(S(u"0#,##0").get(), 3));
    EXPECT_FALSE(SpreadsheetBaseHelper::ThousandSeparatorAtPosition(S(u"#,#").get(), 0));
    EXPECT_FALSE(SpreadsheetBaseHelper::ThousandSeparatorAtPosition(nullptr, 0));
}

} // namespace
