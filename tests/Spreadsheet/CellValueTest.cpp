// Cells, value contents and the worksheet error collector.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelmo::sheettest {
namespace {

// Runs cells, their content objects, array contents, cell contexts and the worksheet error
// collector through their calls and checks the type codes, error codes and texts that come back.
// Tests that need a sheet use this fixture, which builds a workbook with one empty sheet for each
// test; its members are initialised in declaration order, so the locale scope precedes the
// workbook and the workbook precedes the sheet pointer taken from it. Tests of a single content
// build it with a null first argument and read it directly. The table-driven tests name the
// failing row through SCOPED_TRACE.
struct CellFixture : ::testing::Test {
    LocaleScope locale;
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
    // Without arguments this asks for position (0, 0) every time, so repeated calls within one
    // test work on one position, not on fresh ones.
    RefPtr<Cell> NewCell(int32_t col = 0, int32_t row = 0) { return sheet->GetOrCreateCell(col, row); }
};

// The rows share position (0, 0), so a refused row must also come out empty although the row
// before it stored something: "yes" is refused right after "tRuE" was accepted, and the content
// must then be null.
TEST_F(CellFixture, SetValueTypedTable)
{
    struct Case {
        const char* what;
        const char16_t* text;
        // The value types in this table are 0 for empty, 2 for a number, 6 for a logical and 7 for
        // an error. An accepted row reports the same code from GetCellType_, a refused one reports
        // 0.
        int32_t valueType;
        int32_t displayType;
        bool accepted;
        int32_t type;
        double number;
        bool percentage;
    };
    // Brackets negate: "(12%)" gives -(12 / 100) = -0.12 with the percentage flag, "($5)" gives -5
    // without it. For a number type, text that is not a number is accepted as 0, and 1e999, too
    // large for a double, also ends as 0 and not as infinity.
    const Case cases[] = {
        { "bracketed percentage", u"(12%)", 2, 6, true, 2, -0.12, true },
        { "bracketed currency", u"($5)", 2, 2, true, 2, -5, false },
        { "not a number is 0", u"abc", 2, 0, true, 2, 0, false },
        { "plain number", u"12.5", 2, 0, true, 2, 12.5, false },
        { "overflow is not a number", u"1e999", 2, 0, true, 2, 0, false },
        { "logical in any case", u"tRuE", 6, 0, true, 6, 0, false },
        { "yes is not a logical", u"yes", 6, 0, false, 0, 0, false },
        { "error text ignoring case", u"#n/a", 7, 0, true, 7, 0, false },
        { "unknown error text", u"#oops", 7, 0, false, 0, 0, false },
        { "empty", u"anything", 0, 0, true, 0, 0, false },
        { "unknown value type", u"1", 3, 0, false, 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Cell> cell = NewCell();
        EXPECT_EQ(cell->SetValue(S(c.text).get(), nullptr, c.valueType, c.displayType), c.accepted);
        EXPECT_EQ(cell->GetCellType_(), c.type);
        if (c.type == 2) {
            // The tolerance is there because -0.12 has no exact binary form, so the parsed value
            // may differ from the literal in its last bits.
            EXPECT_NEAR(cell->GetNumberValue_(nullptr), c.number, 1e-15);
            auto* number = DynamicCast<CellNumberContent>(cell->GetCellContent_());
            // A fatal check, because the next line dereferences the pointer; it ends the whole
            // test and not just this row.
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->GetPercentage(), c.percentage);
        }
        if (!c.accepted) {
            EXPECT_EQ(cell->GetCellContent_(), nullptr);
        }
    }
    RefPtr<Cell> error = NewCell();
    ASSERT_TRUE(error->SetValue(S(u"#n/a").get(), nullptr, 7, 0));
    // Two numberings meet here: 7 as a value type means an error, while 7 as an error code means
    // #N/A. The text comes back in upper case whatever the case typed.
    EXPECT_EQ(error->GetErrorValue_(), 7);
    EXPECT_EQ(U8(error->GetValueString().get()), "#N/A");
}

// A false result does not mean that nothing changed: the value "yes" is refused as a logical, yet
// display type 6 has already reached the cell's format.
TEST_F(CellFixture, SetValueDisplayTypeChangesFormatEvenWhenRefused)
{
    RefPtr<Cell> cell = NewCell();
    EXPECT_FALSE(cell->SetValue(S(u"yes").get(), nullptr, 6, 6));
    ASSERT_NE(cell->GetFormat_(), nullptr);
    EXPECT_EQ(cell->GetFormat_()->GetDisplayType(), 6);
}

TEST_F(CellFixture, EditTextsOfValues)
{
    struct Case {
        const char* what;
        double value;
        bool percentage;
        const char* edit;
    };
    // Edit text keeps the 13 digits of 123.4567890123, where GetValueAsText_ rounds the same
    // number to 12; see GetValueAsTextGeneralForm.
    const Case cases[] = {
        { "percentage", 0.5, true, "50%" },
        { "zero", 0, false, "0" },
        { "large uses the exponent", 1e21, false, "1E+21" },
        { "tiny uses the exponent", 1e-20, false, "1E-20" },
        { "general", 123.4567890123, false, "123.4567890123" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto content = adoptRef(new CellNumberContent(nullptr, c.value, c.percentage));
        EXPECT_EQ(U8(content->GetEditString(false).get()), c.edit);
    }
    auto quoted = adoptRef(new CellStringContent(nullptr, S(u"say \"hi\"").get(), true));
    // The surrounding quotation marks are added and those inside the text are doubled, so say "hi"
    // reads back as one quoted literal.
    EXPECT_EQ(U8(quoted->GetEditString(false).get()), "\"say \"\"hi\"\"\"");
    std::vector<CellArray::Row> rows(2);
    // i / 2 picks the row, so 1 and 2 go to row 0 and 3 and 4 to row 1. In the edit text a comma
    // parts columns and a semicolon parts rows.
    for (int32_t i = 0; i < 4; ++i)
        rows[size_t(i / 2)].push_back(adoptRef(new CellNumberContent(nullptr, i + 1, false)));
    auto array = adoptRef(new CellArray(nullptr, std::move(rows)));
    EXPECT_EQ(U8(array->GetEditString(false).get()), "{1,2;3,4}");
    auto bracketed = adoptRef(new CellLogicalContent(nullptr, true));
    bracketed->SetBracketed(true);
    EXPECT_EQ(U8(bracketed->GetEditString(false).get()), "(TRUE)");
}

TEST_F(CellFixture, DateEditTextFollowsTheWorkbookDateSystem)
{
    // Serial 0.75 as time only, 45000.5 as date and time; the same serial in
    // the 1904 system is 1,462 days later.
    BackedWorkbook backed({ u"S" });
    Worksheet* backedSheet = backed.Sheet(0);
    RefPtr<Cell> cell = backedSheet->GetOrCreateCell(0, 0);
    auto content = adoptRef(new CellNumberContent(nullptr, 45000.5, false));
    // The two flags are date and time, in that order. With both set, the .5 of the serial shows as
    // noon; with time alone, further down, 0.75 of a day shows as 6:00:00 PM and no date.
    content->SetDateTime(true, true);
    cell->SetContent(content.get(), false);
    EXPECT_EQ(U8(cell->GetEditString().get()), "3/15/2023 12:00:00 PM");
    // The flag is written straight into the modifier, so the test clears the sheet's cache itself
    // before it reads the same cell again.
    backed.modifier->m_b1904 = true;
    backedSheet->ClearCache();
    EXPECT_EQ(U8(cell->GetEditString().get()), "3/16/2027 12:00:00 PM");
    // The display text of a Date-formatted number follows the same system.
    RefPtr<Cell> shown = backedSheet->GetOrCreateCell(1, 0);
    // The 1904 flag is still on at this point, which is why the first expected text is the 2027
    // date and the 2023 one follows after the switch back.
    shown->SetNumericValue_(45000, 2, 0);
    Ref<MutableCellFormat> dateFormat = MutableCellFormat::Create();
    dateFormat->SetNumberFormat(CellNumberFormat::CreateDateFormat(nullptr).get());
    shown->SetFormat(dateFormat.get());
    EXPECT_EQ(U8(shown->GetValueString().get()), "3/16/2027");
    backed.modifier->m_b1904 = false;
    backedSheet->ClearCache();
    EXPECT_EQ(U8(shown->GetValueString().get()), "3/15/2023");
    auto time = adoptRef(new CellNumberContent(nullptr, 0.75, false));
    time->SetDateTime(false, true);
    EXPECT_EQ(U8(time->GetEditString(false).get()), "6:00:00 PM");
}

TEST_F(CellFixture, OneCacheFlagPerTypedValue)
{
    // One content is asked for number, text and converted number in turn, and an earlier answer
    // must not leak into a later one. GetNumberValue does not convert, so the text "12.5" gives 0,
    // while GetValueAsNumber_ parses it to 12.5.
    auto text = adoptRef(new CellStringContent(nullptr, S(u"12.5").get()));
    EXPECT_EQ(text->GetNumberValue(nullptr, nullptr, nullptr), 0);
    // Asking for another type first must not hide the text.
    EXPECT_EQ(U8(text->GetTextValue(nullptr, nullptr, nullptr).get()), "12.5");
    EXPECT_EQ(text->GetValueAsNumber_(nullptr, nullptr, nullptr), 12.5);
    EXPECT_TRUE(text->CanBeTreatedAsValue_(nullptr, true, nullptr, nullptr));
    // An empty text is no number.
    auto empty = adoptRef(new CellStringContent(nullptr, S(u"").get()));
    EXPECT_FALSE(empty->CanBeTreatedAsValue_(nullptr, true, nullptr, nullptr));
    // A logical word in any case converts to a logical but not to a number, so the two
    // CanBeTreatedAs checks must disagree here. The error content below converts to neither.
    auto word = adoptRef(new CellStringContent(nullptr, S(u"TrUe").get()));
    EXPECT_FALSE(word->CanBeTreatedAsValue_(nullptr, true, nullptr, nullptr));
    EXPECT_TRUE(word->GetValueAsLogical_(nullptr, nullptr, nullptr));
    EXPECT_TRUE(word->CanBeTreatedAsLogical_(nullptr, nullptr, nullptr));
    auto error = adoptRef(new CellErrorContent(nullptr, 2));
    EXPECT_FALSE(error->GetValueAsLogical_(nullptr, nullptr, nullptr));
    EXPECT_FALSE(error->CanBeTreatedAsValue_(nullptr, true, nullptr, nullptr));
    EXPECT_FALSE(error->CanBeTreatedAsLogical_(nullptr, nullptr, nullptr));
}

TEST_F(CellFixture, GetValueAsTextGeneralForm)
{
    auto large = adoptRef(new CellNumberContent(nullptr, 1e21, false));
    EXPECT_EQ(U8(large->GetValueAsText_(nullptr, 0, nullptr, nullptr).get()), "1E+21");
    auto many = adoptRef(new CellNumberContent(nullptr, 123.4567890123, false));
    // Twelve significant digits are kept: 123.4567890123 loses its last digit and reads
    // 123.456789012.
    EXPECT_EQ(U8(many->GetValueAsText_(nullptr, 0, nullptr, nullptr).get()), "123.456789012");
}

TEST_F(CellFixture, NonFiniteNumbersBecomeTheNumberError)
{
    const double values[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity() };
    for (double value : values) {
        SCOPED_TRACE(value);
        RefPtr<Cell> cell = NewCell();
        // The call asks for a number (type 2), but a value that is not finite must be stored as an
        // error cell with code 6, #NUM!.
        cell->SetNumericValue_(value, 2, 0);
        EXPECT_EQ(cell->GetCellType_(), 7);
        EXPECT_EQ(cell->GetErrorValue_(), 6);
        EXPECT_EQ(U8(cell->GetValueString().get()), "#NUM!");
        // With type 7 the number itself stands for the error code. A value that is not finite
        // cannot be one, so the code falls back to 6; 1e300 below is finite but no usable code
        // either, and ends the same way.
        cell->SetNumericValue_(value, 7, 0);
        EXPECT_EQ(cell->GetErrorValue_(), 6);
        // A content built elsewhere still edits and shows without digits.
        auto content = adoptRef(new CellNumberContent(nullptr, value, false));
        EXPECT_EQ(U8(content->GetEditString(true).get()), "#NUM!");
        EXPECT_EQ(U8(content->GetValueAsText_(nullptr, 0, nullptr, nullptr).get()), "#NUM!");
    }
    RefPtr<Cell> huge = NewCell();
    huge->SetNumericValue_(1e300, 7, 0);
    EXPECT_EQ(huge->GetErrorValue_(), 6);
}

TEST_F(CellFixture, EmptyCellAndFormatIndexes)
{
    RefPtr<Cell> cell = NewCell();
    EXPECT_EQ(U8(cell->GetValueString().get()), "");
    EXPECT_EQ(U8(cell->GetEditString().get()), "");
    EXPECT_EQ(cell->GetCellType_(), 0);
    EXPECT_EQ(cell->GetErrorValue_(), 0);
    // The two indexes exclude each other: setting one puts the other back to 0xFFFFFFFF, which
    // stands for no index.
    cell->SetFormatIndex(5);
    EXPECT_EQ(cell->GetNewFormatIndex(), 0xFFFFFFFFu);
    cell->SetNewFormatIndex(2);
    EXPECT_EQ(cell->GetFormatIndex(), 0xFFFFFFFFu);
}

TEST_F(CellFixture, FormulaAndArrayFormulaEditTexts)
{
    RefPtr<Cell> cell = NewCell();
    // The second argument marks the content as a formula, which is what puts the "=" before the 3.
    cell->SetContent(adoptRef(new CellNumberContent(nullptr, 3, false)).get(), true);
    EXPECT_EQ(U8(cell->GetEditString().get()), "=3");
    // State 1 adds the braces of an array formula. The edit text has just been read, so the cache
    // is cleared before it is read again.
    cell->SetFormulaState_(1);
    cell->ClearCache_();
    EXPECT_EQ(U8(cell->GetEditString().get()), "{=3}");
}

TEST(CellXMLDateTime, LastDayOf1899IsWrittenAsTheFirstOf1900)
{
    RefPtr<Date> date = MobileHelper::CreateDate(1899, 12, 31, 12, 30, 5, true);
    ASSERT_TRUE(date);
    // Only the date part moves to 1900-01-01; the time 12:30:05 stays. The 2024 date passes
    // unchanged, with single digits padded to two.
    EXPECT_EQ(U8(Cell::GetXMLDateTime(date.get()).get()), "1900-01-01T12:30:05.000");
    RefPtr<Date> other = MobileHelper::CreateDate(2024, 2, 9, 7, 5, 3, true);
    EXPECT_EQ(U8(Cell::GetXMLDateTime(other.get()).get()), "2024-02-09T07:05:03.000");
}

TEST(WorksheetErrorCollector, CodesAndTexts)
{
    Ref<WorksheetError> errors = WorksheetError::Create();
    EXPECT_FALSE(errors->HasError());
    EXPECT_EQ(U8(errors->GetErrorValue().get()), "#ERROR!");
    // The collector keeps the latest error, not a list: after SetNA the division error set just
    // before is no longer reported.
    errors->SetDivByZero();
    errors->SetNA();
    EXPECT_EQ(errors->GetErrorType(), 7);
    EXPECT_FALSE(errors->IsDivByZeroError());
    EXPECT_TRUE(errors->IsNAError());
    EXPECT_EQ(U8(WorksheetError::GetErrorTypeString(1).get()), "#ERROR!");
    EXPECT_EQ(U8(WorksheetError::GetErrorTypeString(8).get()), "#ERROR!");
    EXPECT_EQ(U8(WorksheetError::GetErrorTypeString(0).get()), "#ERROR!");
    EXPECT_EQ(U8(WorksheetError::GetErrorTypeString(102).get()), "#DATE!");
    // The two text tables differ. The collector falls back to #ERROR! for codes such as 0, 1 and 8
    // and knows 102, while the helper returns null for 102, so its callers must expect null.
    EXPECT_EQ(WorkbookHelper::StringFromErrorType(102), nullptr);
    EXPECT_EQ(U8(WorkbookHelper::StringFromErrorType(100).get()), "#CIRC!");
}

TEST(CellArrayContent, RaggedRowsAndElementInUse)
{
    std::vector<CellArray::Row> rows(2);
    rows[0].push_back(adoptRef(new CellNumberContent(nullptr, 1, false)));
    rows[0].push_back(adoptRef(new CellNumberContent(nullptr, 2, false)));
    for (int32_t i = 0; i < 3; ++i)
        rows[1].push_back(adoptRef(new CellNumberContent(nullptr, 10 + i, false)));
    auto array = adoptRef(new CellArray(nullptr, std::move(rows)));
    // The widest row sets the column count: rows of 2 and 3 elements give 3. Position (2, 0) is
    // then inside the count but has no element, which yields null and an invalid reference error.
    EXPECT_EQ(array->GetColumnCount(nullptr), 3);
    Ref<WorksheetError> errors = WorksheetError::Create();
    EXPECT_EQ(array->GetCellContent(2, 0, nullptr, errors.get()), nullptr);
    EXPECT_TRUE(errors->IsInvalidReferenceError());
    // Index 5 of a 3-column content is column 2 of row 1.
    EXPECT_EQ(array->GetCellContentByIndex(5, nullptr, nullptr)->GetNumberValue(nullptr, nullptr, nullptr), 12);
    // A one-column result repeats across the array formula's columns.
    std::vector<CellArray::Row> column(2);
    column[0].push_back(adoptRef(new CellNumberContent(nullptr, 7, false)));
    column[1].push_back(adoptRef(new CellNumberContent(nullptr, 8, false)));
    auto single = adoptRef(new CellArray(nullptr, std::move(column)));
    Ref<CellContext> context = CellContext::Create(nullptr, 4, 1);
    // Offset column 3 lies past the single column and falls back to column 0, while row 1 is used
    // as it stands, giving 8. Row 5 below lies past both rows and is not repeated; it gives error
    // code 7, #N/A.
    context->SetArrayFormulaOffset(3, 1);
    EXPECT_EQ(single->GetNumberValue(context.get(), nullptr, nullptr), 8);
    context->SetArrayFormulaOffset(0, 5);
    EXPECT_EQ(single->DoGetErrorValue(context.get(), nullptr), 7);
}

TEST(CellContextFields, OriginAndArrayOffsetSurviveEditsAndClones)
{
    // Most contexts have the origin (0, 0) and no array offset, and keep
    // those apart from the rest: every mix must read back as set, clones
    // included, and absolute places stay clamped to the int range.
    struct Case {
        int32_t col, row, refCol, refRow;
        bool inArray;
        uint32_t offsetX, offsetY;
        // Place plus origin, clamped: 1 + (-3) = -2, while INT32_MAX + 5 stays at INT32_MAX and
        // INT32_MIN - 5 at INT32_MIN.
        int32_t absCol, absRow;
    } cases[] = {
        { 4, 1, 0, 0, false, 0, 0, 4, 1 },
        { 4, 1, 0, 0, true, 0, 0, 4, 1 },
        { 4, 1, 0, 0, true, 3, 1, 4, 1 },
        { 4, 1, 2, 0, false, 0, 0, 6, 1 },
        { 4, 1, 0, -3, true, 0, 7, 4, -2 },
        { INT32_MAX, INT32_MIN, 5, -5, true, UINT32_MAX, 0, INT32_MAX, INT32_MIN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row) + " from " + std::to_string(c.refCol) + ","
            + std::to_string(c.refRow));
        Ref<CellContext> context = CellContext::Create(nullptr, c.col, c.row, c.refCol, c.refRow);
        if (c.inArray)
            context->SetArrayFormulaOffset(c.offsetX, c.offsetY);
        for (const Ref<CellContext>& each : { context, context->Clone() }) {
            EXPECT_EQ(each->GetCol(), c.col);
            EXPECT_EQ(each->GetRow(), c.row);
            EXPECT_EQ(each->GetAbsCol(), c.absCol);
            EXPECT_EQ(each->GetAbsRow(), c.absRow);
            // Starting at 99 shows that both outputs are written even when the call returns false:
            // rows outside an array formula expect 0 and 0 here.
            uint32_t x = 99, y = 99;
            EXPECT_EQ(each->GetArrayFormulaOffset(&x, &y), c.inArray);
            EXPECT_EQ(x, c.offsetX);
            EXPECT_EQ(y, c.offsetY);
        }
        // A new offset replaces the old one; a new place keeps the origin.
        context->SetArrayFormulaOffset(0, 0);
        context->SetPosition(1, 2);
        // An offset of (0, 0) is not the same as no offset: once it is set, contexts that began
        // outside an array formula count as part of one too.
        EXPECT_TRUE(context->GetIsPartOfArrayFormula());
        EXPECT_EQ(context->GetArrayFormulaOffsetX(), 0u);
        EXPECT_EQ(context->GetArrayFormulaOffsetY(), 0u);
        EXPECT_EQ(context->GetAbsCol(), 1 + c.refCol);
        EXPECT_EQ(context->GetAbsRow(), 2 + c.refRow);
    }
}

} // namespace
} // namespace kelmo::sheettest
