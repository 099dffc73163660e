// Cell text to value: operators and precedence, coercions, comparisons on
// the value path and the scalar path, arrays, constants with the format they
// imply, error texts, and hostile formulas.

#include "SpreadsheetTestSupport.h"

#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellOperationContent.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kelmo::sheettest {
namespace {

// Turns cell text into cells and checks what comes out: shown text, type, number, format and
// error. Most tests go through Parse, which reads file syntax against a one-sheet workbook, and
// Shown adds the evaluation. The OperatorPaths tests leave the parser out and build operator nodes
// directly, so that two ways of asking for a result can be compared. The FormulaEntry tests call
// the text helpers without the fixture and therefore under month-first dates. Later tests cover
// size limits, and the parents and caches of tree nodes.
struct FormulaFixture : ::testing::Test {
    LocaleScope locale;
    // The members are constructed before this body runs, so these formats replace the month-first
    // ones that LocaleScope starts with.
    FormulaFixture()
    {
        // Dates typed day first.
        MobileHelper::SetDefaultDateTimeFormats(KSTR("{d}/{m}/{yyyy}"), KSTR("{dddd}, {dd} {mmmm}, {yyyy}"),
            KSTR("{h}:{MM} {tt}"), KSTR("{h}:{MM}:{ss} {tt}"));
    }
    Ref<Workbook> workbook = Workbook::Create();
    // Initialised from workbook, which therefore has to be declared first. The pointer is not
    // owned here.
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
    // Drops the roots built during the test, because one test builds a root with comma decimals.
    ~FormulaFixture() override { BNFHelper::Reset(); }

    // Text that is no valid formula or constant still gives a cell, one that holds the text. The
    // optional format is the one the cell already has, and it can win over the format the text
    // implies.
    Ref<Cell> Parse(std::u16string_view text, CellNumberFormat* format = nullptr)
    {
        Ref<String> value = String::Create(text);
        return BNFHelper::CellFromText(sheet, value.get(), format, false);
    }
    // The displayed text of the cell's value.
    std::string Shown(std::u16string_view text) { return U8(Parse(text)->GetValueString().get()); }
};

// When both operands are bad the left one decides: #N/A+1/0 gives #N/A, 1/0+#N/A gives #DIV/0!,
// and "x"+#N/A gives #VALUE! before the error on the right counts. Text that reads as a number is
// converted, so "3"+1 is 4, but an empty text is not taken as zero. Unary plus passes its operand
// through, even a text.
TEST_F(FormulaFixture, PrecedenceAndOperators)
{
    struct Case {
        const char16_t* formula;
        const char* shown;
    };
    // Powers group from the left, so 2^3^2 is 8^2 = 64, and a sign binds tighter than a power, so
    // -2^2 is (-2)^2 = 4. Concatenation comes after addition: 1&2+3 joins 1 and 5. Comparisons
    // come last and also group from the left. Across kinds, numbers sort below texts and texts
    // below logicals, whatever their content, hence 1<"0" and "z"<TRUE.
    const Case cases[] = {
        { u"=1+2*3", "7" },
        { u"=2*3+1", "7" },
        { u"=10-2-3", "5" },
        { u"=12/3/2", "2" },
        { u"=2^3^2", "64" },
        { u"=-2^2", "4" },
        { u"=2*-3", "-6" },
        { u"=--2", "2" },
        { u"=1&2+3", "15" },
        { u"=1+1=2", "TRUE" },
        { u"=1<2=TRUE", "TRUE" },
        { u"=(1+2)*3", "9" },
        { u"=2^-1+1", "1.5" },
        { u"=-1+2", "1" },
        { u"=1-2-3-4", "-8" },
        { u"=2*(3+4)*5", "70" },
        { u"=1+2*3^2-4/2", "17" },
        { u"=+5", "5" },
        { u"=#N/A+1/0", "#N/A" },
        { u"=1/0+#N/A", "#DIV/0!" },
        { u"=\"x\"+#N/A", "#VALUE!" },
        { u"=5/0", "#DIV/0!" },
        { u"=TRUE+TRUE", "2" },
        { u"=1&TRUE", "1TRUE" },
        { u"=2.5&\"\"", "2.5" },
        { u"=\"\"&5", "5" },
        { u"=\"3\"+1", "4" },
        { u"=\"\"+1", "#VALUE!" },
        { u"=\"abc\"+1", "#VALUE!" },
        { u"=-\"abc\"", "#VALUE!" },
        { u"=+\"abc\"", "abc" },
        { u"=\"a\"\"b\"", "a\"b" },
        { u"=\"a\"<\"B\"", "TRUE" },
        { u"=\"abc\"=\"ABC\"", "TRUE" },
        { u"=1<\"0\"", "TRUE" },
        { u"=\"z\"<TRUE", "TRUE" },
        { u"=FALSE>99", "TRUE" },
        { u"=#N/A=1", "#N/A" },
        { u"=1=#DIV/0!", "#DIV/0!" },
        { u"=0^0", "#NUM!" },
        { u"=1E308*10", "#NUM!" },
        { u"=(-8)^0.5", "#NUM!" },
        { u"=#n/a", "#N/A" },
        { u"=1e400", "#NUM!" },
        { u"= 1 + 2 ", "3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        EXPECT_EQ(Shown(c.formula), c.shown);
    }
}

TEST_F(FormulaFixture, CommaLocaleConcatenatesWithItsSeparator)
{
    // Set before the first locale parse, because the root takes its separators when it is built.
    MobileHelper::SetLocaleSettings(u'/', u'-', u',', u'.', u';');
    Ref<Cell> cell = BNFHelper::CellFromText(sheet, S(u"=2,5&\"\"").get(), nullptr, true);
    // The separator counts in both directions: 2,5 is read as two and a half, and the number is
    // joined as text with a comma again.
    EXPECT_EQ(U8(cell->GetValueString().get()), "2,5");
    // Under a comma decimal, 1,5 typed into a cell is one number.
    Ref<Cell> typed = BNFHelper::CellFromText(sheet, S(u"1,5").get(), nullptr, true);
    EXPECT_EQ(typed->GetNumberValue_(nullptr), 1.5);
}

TEST_F(FormulaFixture, ArraysSpreadOverArithmeticAndComparison)
{
    Ref<Cell> cell = Parse(u"={1,2,3}*{1;2}");
    // The null arguments are enough because the tree holds only constants and refers to no cell.
    RefPtr<CellContentBase> value = cell->GetCellContent_()->EvaluateToValue(nullptr, nullptr, nullptr);
    auto* array = DynamicCast<CellArray>(value.get());
    ASSERT_TRUE(array);
    ASSERT_EQ(array->GetRowCount(nullptr), 2);
    ASSERT_EQ(array->GetColumnCount(nullptr), 3);
    // The single row is repeated downwards and the single column across: the last element is 3 * 2
    // = 6. Indexes here are row first, while GetCellContent takes the column first.
    const double expected[2][3] = { { 1, 2, 3 }, { 2, 4, 6 } };
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(array->GetCellContent(col, row, nullptr, nullptr)->GetNumberValue(nullptr, nullptr, nullptr),
                expected[row][col]);
    }
    Ref<Cell> sum = Parse(u"={1,2,3}+10");
    value = sum->GetCellContent_()->EvaluateToValue(nullptr, nullptr, nullptr);
    // The pointer refers into value, so it has to be taken again each time value is replaced.
    array = DynamicCast<CellArray>(value.get());
    ASSERT_TRUE(array);
    // The single number is added to each element: 3 + 10 = 13 in the third column.
    EXPECT_EQ(array->GetCellContent(2, 0, nullptr, nullptr)->GetNumberValue(nullptr, nullptr, nullptr), 13);
    // A 2x3 array plus a 3x2 array gives the 2x2 of the top-left pairs.
    Ref<Cell> mixed = Parse(u"={1,2,3;4,5,6}+{1,1;1,1;1,1}");
    value = mixed->GetCellContent_()->EvaluateToValue(nullptr, nullptr, nullptr);
    array = DynamicCast<CellArray>(value.get());
    ASSERT_TRUE(array);
    EXPECT_EQ(array->GetRowCount(nullptr), 2);
    EXPECT_EQ(array->GetColumnCount(nullptr), 2);
    // Concatenation does not spread: the array stands for its first element.
    EXPECT_EQ(Shown(u"={1,2}&\"x\""), "1x");
}

// Both paths of one operator node built in code, with an absent operand
// standing for an empty cell.
struct BothPaths {
    // Comes from the content that EvaluateToValue returns.
    std::string value;
    // Comes from asking the operator node itself for its type and then for the matching value.
    std::string scalar;
};

// Gives a result as text together with its kind. Texts are put in quotes, so the text "5" and the
// number 5 compare as different, and a type that is not listed becomes "unknown", which no case
// expects.
std::string Describe(CellContentBase* content)
{
    const int32_t type = WorkbookHelper::GetCellContentType(content, nullptr, nullptr);
    switch (type) {
    case 0:
        return "empty";
    case 1:
        return "\"" + U8(content->GetTextValue(nullptr, nullptr, nullptr).get()) + "\"";
    case 2: {
        Ref<MutableString> text = MutableString::Create();
        WorkbookHelper::FormatNumberAsGeneralText(*text, content->GetNumberValue(nullptr, nullptr, nullptr), false);
        return U8(text.get());
    }
    case 6:
        return content->GetLogicalValue(nullptr, nullptr, nullptr) ? "TRUE" : "FALSE";
    case 7:
        return U8(WorkbookHelper::StringFromErrorType(content->GetErrorValue(nullptr, nullptr)).get());
    default:
        return "unknown";
    }
}

// Both answers come from one node, so a difference between them lies in the path taken and not in
// the operands. Either operand may be null.
BothPaths Evaluate(RefPtr<CellContentBase> left, int32_t op, RefPtr<CellContentBase> right)
{
    Ref<CellOperationContent> node = adoptRef(new CellOperationContent(nullptr, left, op, right));
    RefPtr<CellContentBase> value = node->EvaluateToValue(nullptr, nullptr, nullptr);
    return { Describe(value.get()), Describe(node.get()) };
}

RefPtr<CellContentBase> Num(double value)
{
    return adoptRef(new CellNumberContent(nullptr, value, false));
}
// An empty text is not the same as an absent operand: ""+1 is #VALUE!, while two absent operands
// add up to 0.
RefPtr<CellContentBase> Text(const char16_t* value)
{
    return adoptRef(new CellStringContent(nullptr, S(value).get()));
}
RefPtr<CellContentBase> Bool(bool value)
{
    return adoptRef(new CellLogicalContent(nullptr, value));
}

// A formula may be asked for its evaluated content or directly for its type and number. If the two
// disagreed, the same formula would answer differently depending on the caller.
TEST(OperatorPaths, EmptyOperandsCompareAlikeOnBothPaths)
{
    using O = CellOperationContent;
    struct Case {
        const char* label;
        RefPtr<CellContentBase> left;
        int32_t op;
        RefPtr<CellContentBase> right;
        const char* expected;
    };
    // An absent operand takes the kind of the other side, so it equals 0, an empty text and FALSE
    // alike, and as 0 it is not less than -5. Signs use the right operand and leave the left one
    // null, as in -inf. Numbers that are not finite become #NUM!, even under concatenation, where
    // no arithmetic is done.
    const Case cases[] = {
        { "empty=0", nullptr, O::kEqual, Num(0), "TRUE" },
        { "empty=\"\"", nullptr, O::kEqual, Text(u""), "TRUE" },
        { "empty=FALSE", nullptr, O::kEqual, Bool(false), "TRUE" },
        { "empty<5", nullptr, O::kLess, Num(5), "TRUE" },
        { "empty<-5", nullptr, O::kLess, Num(-5), "FALSE" },
        { "empty>-5", nullptr, O::kGreater, Num(-5), "TRUE" },
        { "empty<\"a\"", nullptr, O::kLess, Text(u"a"), "TRUE" },
        { "empty<TRUE", nullptr, O::kLess, Bool(true), "TRUE" },
        { "\"a\"<\"B\"", Text(u"a"), O::kLess, Text(u"B"), "TRUE" },
        { "1<\"0\"", Num(1), O::kLess, Text(u"0"), "TRUE" },
        { "\"z\"<TRUE", Text(u"z"), O::kLess, Bool(true), "TRUE" },
        { "FALSE>99", Bool(false), O::kGreater, Num(99), "TRUE" },
        { "0^0", Num(0), O::kPower, Num(0), "#NUM!" },
        { "5/0", Num(5), O::kDivide, Num(0), "#DIV/0!" },
        { "\"x\"+#N/A", Text(u"x"), O::kAdd, adoptRef(new CellErrorContent(nullptr, 7)), "#VALUE!" },
        { "empty+empty", nullptr, O::kAdd, nullptr, "0" },
        { "-empty", nullptr, O::kNegate, nullptr, "0" },
        { "+empty", nullptr, O::kPlus, nullptr, "0" },
        { "\"\"&5", Text(u""), O::kConcatenate, Num(5), "\"5\"" },
        { "inf+1", Num(std::numeric_limits<double>::infinity()), O::kAdd, Num(1), "#NUM!" },
        { "NaN*1", Num(std::nan("")), O::kMultiply, Num(1), "#NUM!" },
        { "-inf", nullptr, O::kNegate, Num(-std::numeric_limits<double>::infinity()), "#NUM!" },
        { "NaN&x", Num(std::nan("")), O::kConcatenate, Text(u"x"), "#NUM!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BothPaths result = Evaluate(c.left, c.op, c.right);
        EXPECT_EQ(result.value, c.expected);
        EXPECT_EQ(result.scalar, c.expected);
    }
}

TEST(OperatorPaths, NonFiniteNumbersCompareInATotalOrder)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Listed in the order the comparison must produce, so the indexes alone give the expected
    // sign. NaN comes last, above infinity, and equals itself; with the plain operators it would
    // be neither less nor greater than any number.
    const double values[] = { -inf, -1, 0, 1, inf, std::nan("") };
    for (size_t i = 0; i < std::size(values); ++i) {
        for (size_t j = 0; j < std::size(values); ++j) {
            SCOPED_TRACE(std::to_string(i) + " " + std::to_string(j));
            const int32_t expected = i < j ? -1 : i > j ? 1 : 0;
            EXPECT_EQ(CellOperationContent::CompareNumbers(values[i], values[j]), expected);
        }
    }
}

TEST_F(FormulaFixture, ConstantsAndTheFormatsTheyImply)
{
    // The decimals of the date rows are not compared, so the zeros there carry no meaning.
    struct Case {
        const char16_t* text;
        double number;
        int32_t displayType;
        int32_t decimals;
    };
    // Display types: 2 currency, 4 date, 6 percent, 8 scientific; -1 none.
    const Case cases[] = {
        { u"50%", 0.5, 6, 0 },
        { u"12.5%", 0.125, 6, 2 },
        { u"-$12.50", -12.5, 2, 2 },
        { u"$12", 12, 2, 0 },
        { u"12\u20AC", 12, 2, 0 },
        { u"1e3", 1000, 8, 2 },
        { u"1 E5", 1, 8, 2 },
        { u"-12", -12, -1, 0 },
        { u"31/12/2015", 42369, 4, 0 },
        { u"1/3/1900", 61, 4, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.text).get()));
        Ref<Cell> cell = Parse(c.text);
        // Type 2 is a number. Dates, percentages and currency amounts are numbers too and differ
        // only in their format.
        EXPECT_EQ(cell->GetCellType_(), 2);
        // 12.5% is stored as 0.125, while 1 E5 stays 1 and only the format is scientific. Dates
        // are read day first: 1/3/1900 is the first of March, and its serial is 61 because the
        // 1900 date system counts a 29 February in that year.
        EXPECT_DOUBLE_EQ(cell->GetNumberValue_(nullptr), c.number);
        CellFormat* format = cell->GetFormat_();
        CellNumberFormat* number = format ? format->GetNumberFormat() : nullptr;
        // A plain number may have no format at all or one of type 0; both count as no implied
        // format.
        if (c.displayType < 0) {
            EXPECT_TRUE(!number || number->GetDisplayType() == 0);
            continue;
        }
        // Ends the test when a format is missing. The currency checks after the loop rely on that,
        // since they follow the format pointers of two of these texts without testing them.
        ASSERT_TRUE(number);
        EXPECT_EQ(number->GetDisplayType(), c.displayType);
        if (c.displayType != 4) {
            EXPECT_EQ(number->GetDecimalPlaces(), c.decimals);
        }
    }
    // Currency codes: "$" before the number 26, the euro after it 69.
    EXPECT_EQ(Parse(u"-$12.50")->GetFormat_()->GetNumberFormat()->GetCurrencyCode(), 26);
    EXPECT_EQ(Parse(u"12\u20AC")->GetFormat_()->GetNumberFormat()->GetCurrencyCode(), 69);
    // Typed into a Number cell, 50% keeps the Number format.
    Ref<CellNumberFormat> numberFormat = CellNumberFormat::CreateNumberFormat(2, false, 0);
    // The value is still divided by a hundred; only the percent format gives way to the one passed
    // in.
    Ref<Cell> kept = Parse(u"50%", numberFormat.get());
    EXPECT_EQ(kept->GetNumberValue_(nullptr), 0.5);
    EXPECT_EQ(kept->GetFormat_()->GetNumberFormat()->GetDisplayType(), 1);
}

TEST_F(FormulaFixture, TextsThatAreNoConstantStayAsGiven)
{
    // 31/02/2015 has the shape of a date but names no real day. 1e400 is too large for a double
    // and stays text when typed, while =1e400 in the operator table is a formula that shows #NUM!.
    for (const char16_t* text :
        { u"31/02/2015", u"12abc", u"A1+1", u"    ", u"", u"1e400", u"=((((1", u"'quoted", u"abc\u0000def" }) {
        SCOPED_TRACE(U8(S(text).get()));
        Ref<Cell> cell = Parse(text);
        EXPECT_FALSE(cell->IsFormula());
        // Type 1 is text. The empty string also gives a text cell and not an empty one, which
        // would be type 0.
        EXPECT_EQ(cell->GetCellType_(), 1);
        EXPECT_EQ(U8(cell->GetTextValue_(nullptr).get()), U8(S(text).get()));
    }
}

TEST(FormulaEntry, NumberDateAndTimeEntry)
{
    LocaleScope locale; // month first
    double number = 0;
    // NumberFromText takes the number at the start and accepts what follows it. A whole cell text
    // is stricter: 12abc typed into a cell stays text.
    EXPECT_TRUE(BNFHelper::NumberFromText(S(u"12abc").get(), &number));
    EXPECT_EQ(number, 12);
    EXPECT_TRUE(BNFHelper::NumberFromText(S(u"-12").get(), &number));
    EXPECT_EQ(number, -12);
    EXPECT_FALSE(BNFHelper::NumberFromText(S(u"   ").get(), &number));
    // A number in a full pair of brackets turns negative; with one bracket missing the text comes
    // back as it was.
    EXPECT_EQ(U8(WorkbookHelper::RemoveBrackets(S(u"(12)").get()).get()), "-12");
    EXPECT_EQ(U8(WorkbookHelper::RemoveBrackets(S(u"(12").get()).get()), "(12");

    // A date and a time typed together: the date with the time of day, and
    // both formats joined by a space.
    struct Stamp {
        const char16_t* text;
        double serial; // 0: not read, the kind stays as given
        const char* format;
    };
    // Half past ten is 10.5 / 24 = 0.4375 of a day, added to the date's serial 42369. The format
    // uses the locale's date order even for a date typed as year-month-day, and the typed time
    // decides between {h} and {HH} and whether seconds appear.
    const Stamp stamps[] = {
        { u"12/31/2015 10:30", 42369.4375, "{m}/{d}/{yyyy} {h}:{MM}" },
        { u"2015-12-31 10:30", 42369.4375, "{m}/{d}/{yyyy} {h}:{MM}" },
        { u"  12/31/2015   22:30:15 ", 42369 + (22 * 3600 + 30 * 60 + 15) / 86400.0, "{m}/{d}/{yyyy} {HH}:{MM}:{ss}" },
        // Day first is no date under a month-first order, and the whole text
        // is no time either.
        { u"31/12/2015 10:30", 0, nullptr },
    };
    for (const Stamp& stamp : stamps) {
        SCOPED_TRACE(U8(S(stamp.text).get()));
        // Starts at a value that no successful read here reports, so the failing row can show it
        // was left alone.
        int32_t kind = -1;
        ObjectRef format;
        RefPtr<Date> value = WorkbookHelper::DateTimeFromString(S(stamp.text).get(), &kind, &format);
        if (!stamp.serial) {
            EXPECT_FALSE(value);
            EXPECT_EQ(kind, -1);
            continue;
        }
        ASSERT_TRUE(value);
        EXPECT_EQ(kind, 4);
        // Compared with a tolerance because times such as 22:30:15 have no exact binary fraction.
        EXPECT_NEAR(MobileHelper::DateAsNumber(value.get(), false), stamp.serial, 1e-9);
        ASSERT_TRUE(format.Str());
        EXPECT_EQ(U8(format.Str()), stamp.format);
    }
    int32_t kind = -1;
    ObjectRef format;
    RefPtr<Date> evening = WorkbookHelper::DateTimeFromString(S(u"10:30 pm").get(), &kind, &format);
    ASSERT_TRUE(evening);
    // Kind 5 is a time alone; kind 4, above, has a date in it.
    EXPECT_EQ(kind, 5);
    ObjectRef elapsed;
    // An hour count past 24 is read as elapsed time, so the hours get the wide {HHHH} form.
    ASSERT_TRUE(WorkbookHelper::TimeFromString(S(u"25:30").get(), false, &elapsed));
    EXPECT_EQ(U8(elapsed.Str()), "{HHHH}:{MM}");

    // Without the locale's formats an ISO date is still read, and keeps its
    // date part in the format beside the time.
    MobileHelper::SetDefaultDateTimeFormats(nullptr, nullptr, nullptr, nullptr);
    MobileHelper::set_eDefaultDateOrderType(0);
    // The variables still hold the result of the evening time and are cleared, so the checks below
    // see only what this call sets.
    kind = -1;
    format.SetRef(nullptr);
    RefPtr<Date> iso = WorkbookHelper::DateTimeFromString(S(u"2015-12-31 10:30").get(), &kind, &format);
    ASSERT_TRUE(iso);
    EXPECT_EQ(kind, 4);
    EXPECT_NEAR(MobileHelper::DateAsNumber(iso.get(), false), 42369.4375, 1e-9);
    ASSERT_TRUE(format.Str());
    // The first 17 characters are the date part and the space after it. The form of the time part
    // is left open.
    EXPECT_EQ(U8(format.Str()).substr(0, 17), "{yyyy}-{mm}-{dd} ");
}

TEST(FormulaEntry, ErrorTextsAndTheEvaluationStack)
{
    // Error names are matched without regard to case, and 0 means that the text is no known error.
    EXPECT_EQ(WorkbookHelper::ErrorTypeFromString(S(u"#n/a").get()), 7);
    EXPECT_EQ(WorkbookHelper::ErrorTypeFromString(S(u"#NULL!").get()), 1);
    EXPECT_EQ(WorkbookHelper::ErrorTypeFromString(S(u"#GETTING_DATA").get()), 8);
    EXPECT_EQ(WorkbookHelper::ErrorTypeFromString(S(u"#CIRC!").get()), 0);
    EXPECT_EQ(WorkbookHelper::ErrorTypeFromString(S(u"").get()), 0);
    // 0 and 9 lie just outside the known error numbers, and both give null instead of a text.
    EXPECT_FALSE(WorkbookHelper::StringFromErrorType(0));
    EXPECT_FALSE(WorkbookHelper::StringFromErrorType(9));
    Ref<Cell> a = Cell::Create(nullptr);
    Ref<Cell> b = Cell::Create(nullptr);
    CellStack stack;
    EXPECT_TRUE(WorkbookHelper::PushCell(&stack, a.get()));
    EXPECT_TRUE(WorkbookHelper::PushCell(&stack, b.get()));
    // A cell already on the stack is refused, which is how a formula that leads back to itself can
    // be noticed. The refused push leaves the size at 2.
    EXPECT_FALSE(WorkbookHelper::PushCell(&stack, a.get()));
    EXPECT_EQ(stack.size(), 2u);
}

TEST_F(FormulaFixture, EditTextParsesBackToAnEqualTree)
{
    for (const char16_t* formula : { u"=1+2*3", u"=-(1+2)", u"=(1+2)*3", u"=2^-1+1", u"=\"a\"\"b\"&1", u"={1,2;3,4}",
             u"=+5", u"=1<>2", u"=-2^2", u"=--2", u"=#N/A", u"=TRUE", u"=1%" }) {
        SCOPED_TRACE(U8(S(formula).get()));
        Ref<Cell> cell = Parse(formula);
        ASSERT_TRUE(cell->IsFormula());
        // The first edit text is the reference and not the typed formula, because spaces may be
        // dropped, as in =1 + 2 * 3.
        Ref<String> edit = cell->GetEditString();
        Ref<Cell> again = Parse(edit->View());
        EXPECT_EQ(U8(again->GetEditString().get()), U8(edit.get()));
        // Compares the values too, since a misplaced bracket can change the result: -(1+2) is -3,
        // but -1+2 is 1.
        EXPECT_EQ(U8(again->GetValueString().get()), U8(cell->GetValueString().get()));
    }
    EXPECT_EQ(U8(Parse(u"=1 + 2 * 3")->GetEditString().get()), "=1+2*3");
    EXPECT_EQ(U8(Parse(u"=-(1+2)")->GetEditString().get()), "=-(1+2)");
}

TEST_F(FormulaFixture, LongAndDeepFormulas)
{
    // The size counts char16_t units and includes the equals sign. Each step adds two units as
    // long as the result still fits, so an even size is reached exactly.
    auto chain = [](size_t bytes) {
        std::u16string text = u"=1";
        while (text.size() + 2 <= bytes)
            text += u"+1";
        return text;
    };
    // 8 KB: about 4,000 operators, evaluated and copied.
    std::u16string eight = chain(8192);
    Ref<Cell> cell = Parse(eight);
    ASSERT_TRUE(cell->IsFormula());
    // 8192 units are the equals sign, a first 1 and 4095 times "+1", which add up to 4096.
    EXPECT_EQ(cell->GetNumberValue_(nullptr), double((eight.size() - 1) / 2 + 1));
    RefPtr<CellContentBase> copy = cell->GetCellContent_()->Clone_();
    // The content's edit text comes without the equals sign, hence the one added. Matching lengths
    // show that the copy lost no operator from the long chain.
    EXPECT_EQ(copy->GetEditString(false)->Length() + 1, eight.size());
    // 12 KB nests past the depth cap; 64 KB and 1 MB are past the length
    // cap. All stay text.
    for (size_t bytes : { size_t(12288), size_t(65536), size_t(1) << 20 }) {
        SCOPED_TRACE(bytes);
        Ref<Cell> big = Parse(chain(bytes));
        EXPECT_FALSE(big->IsFormula());
        EXPECT_EQ(big->GetCellType_(), 1);
    }
    // Brackets 10,000 deep are refused (kept as text), quickly.
    std::u16string deep = u"=" + std::u16string(10000, u'(') + u"1" + std::u16string(10000, u')');
    // The brackets are balanced, so the depth and not the syntax is what gets this text refused.
    // Ten levels, below, are fine.
    EXPECT_FALSE(Parse(deep)->IsFormula());
    EXPECT_EQ(Shown(u"=((((((((((1))))))))))"), "1");
    // An array constant of 5,000 elements is read; one of 100,000 is past
    // the length cap.
    for (int count : { 5000, 100000 }) {
        // With 5,000 elements the text is 3 + 4999 * 2 + 1 = 10,002 units, longer than the 8 KB
        // chain above but flat, so the depth cap does not apply.
        SCOPED_TRACE(count);
        std::u16string wide = u"={1";
        for (int i = 1; i < count; ++i)
            wide += u",1";
        wide += u"}";
        Ref<Cell> array = Parse(wide);
        ASSERT_EQ(array->IsFormula(), count == 5000);
        if (count == 5000) {
            EXPECT_EQ(array->GetCellContent_()->GetColumnCount(nullptr), count);
        }
    }
    // A flood of spaces is an all-space text.
    Ref<Cell> spaces = Parse(std::u16string(100000, u' '));
    EXPECT_EQ(spaces->GetTextValue_(nullptr)->Length(), 100000u);
}

// A term's caches are made when it is first asked for a value and hold its
// parent while they exist: asking, moving, copying and clearing keep the
// parent and the answers.
TEST_F(FormulaFixture, TermsKeepTheirParentThroughTheirCaches)
{
    // B1 refers to A1, so the edit of A1 further down has to reach a formula that has already been
    // evaluated.
    sheet->SetCellValue(0, 0, S(u"1").get(), nullptr);
    sheet->SetCellValue(1, 0, S(u"=A1&\"x\"").get(), nullptr);
    Cell* cell = sheet->GetCell(1, 0);
    ASSERT_NE(cell, nullptr);
    auto* op = DynamicCast<CellOperationContent>(cell->GetCellContent_());
    ASSERT_NE(op, nullptr);
    CellStack stack;
    EXPECT_EQ(U8(op->GetTextValue(cell->GetContext(), &stack, nullptr).get()), "1x");
    // The result "1x" is no number and answers 0. Asking for the text and then for the number goes
    // through both kinds of answer before the parents are checked.
    EXPECT_EQ(op->GetNumberValue(cell->GetContext(), &stack, nullptr), 0);
    EXPECT_EQ(op->GetParentCell(), cell);
    // The parent of an operand is the operator above it, while its parent cell, checked further
    // down, is the cell that holds the whole tree.
    EXPECT_EQ(op->GetLHS()->GetParent(), op);

    // A copy takes the caches and its own parent.
    Ref<Cell> other = Cell::Create(sheet);
    // The copy belongs to the new cell from the start, and the original must keep its own parent,
    // as checked below.
    RefPtr<CellContentBase> copy = op->CloneWithParent(other.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetParent(), other.get());
    EXPECT_EQ(U8(copy->GetTextValue(cell->GetContext(), &stack, nullptr).get()), "1x");
    EXPECT_EQ(op->GetParent(), cell);

    // An edit clears the caches; the parents stay.
    sheet->SetCellValue(0, 0, S(u"2").get(), nullptr);
    // The text cached as "1x" must not survive the change to A1.
    EXPECT_EQ(U8(cell->GetValueString().get()), "2x");
    op->ClearCache();
    EXPECT_EQ(U8(op->GetTextValue(cell->GetContext(), &stack, nullptr).get()), "2x");
    EXPECT_EQ(op->GetParentCell(), cell);
    EXPECT_EQ(op->GetLHS()->GetParentCell(), cell);

    // A value keeps its text once asked, under any parent, and answers the
    // same after a clear.
    Ref<CellNumberContent> number = adoptRef(new CellNumberContent(nullptr, 0.5, true));
    // The last constructor argument marks the number as a percentage, yet its plain text is 0.5
    // and not 50%.
    EXPECT_EQ(U8(number->GetValueAsText_(nullptr, 0, nullptr, nullptr).get()), "0.5");
    number->SetParent(cell);
    EXPECT_EQ(number->GetParentCell(), cell);
    EXPECT_TRUE(number->GetPercentage());
    number->ClearCache();
    EXPECT_EQ(number->GetParent(), cell);
    EXPECT_EQ(number->GetNumberValue(nullptr, nullptr, nullptr), 0.5);
    EXPECT_EQ(U8(number->GetValueAsText_(nullptr, 0, nullptr, nullptr).get()), "0.5");
    // This number is not part of the cell's tree and is owned by the test, so the borrowed parent
    // is taken off again before the test ends.
    number->SetParent(nullptr);
}

TEST_F(FormulaFixture, FormulasPreferTheFormatTheirOperandsImply)
{
    // A formula keeps the caller's format when its tree prefers none.
    Ref<CellNumberFormat> currency = CellNumberFormat::CreateCurrencyFormat(2, 26, 4);
    // Plain numbers imply no format, so the currency format passed in stays, and type 2 below
    // confirms it.
    Ref<Cell> cell = Parse(u"=1+2", currency.get());
    ASSERT_TRUE(cell->GetFormat_());
    EXPECT_EQ(cell->GetFormat_()->GetNumberFormat()->GetDisplayType(), 2);
}

} // namespace
} // namespace kelmo::sheettest
