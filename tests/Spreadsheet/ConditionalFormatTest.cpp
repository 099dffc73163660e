// Conditional formats: the rule kinds judging cells, the value scales, the
// sheet's rule manager over the fake back-end's rule store, the per-cell
// result and what the display format shows of it.

#include "SpreadsheetTestSupport.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/ConditionalFormats/CFValueBasedRule.h"
#include "Engine/Spreadsheet/ConditionalFormats/CellCFFormat.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"

#include <gtest/gtest.h>

namespace kelmo::sheettest {
namespace {

// Checks how conditional formats are judged and how their results reach what a cell displays. The
// lower tests turn an info record into a rule with CFSheet::Rule and call its evaluator directly.
// The manager tests put rules into the fake back-end with CFSheet::Add and then ask the sheet's
// rule manager or a cell's display format, which fetch the records when they need them. A test
// that changes the stored rules calls CleanupCFRules to drop rules already built and Reset to have
// the per-cell results read again. Colours are written as red, green, blue and alpha bytes.
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0x00FF00FFu;
constexpr uint32_t kBlue = 0x0000FFFFu;
// White with zero alpha, the answer expected where no rule gives a fill.
constexpr uint32_t kNone = 0xFFFFFF00u;

Ref<SpreadsheetColor> Rgb(uint32_t rgba)
{
    return SpreadsheetColor::Create(1, false, 0, rgba, 0, 0);
}

// Only the background part is set, so the rule leaves font, border and number format to other
// rules.
Ref<FormatInfo> FillFormat(uint32_t rgba)
{
    Ref<FormatInfo> format = FormatInfo::Create();
    Ref<FormatBackgroundInfo> background = FormatBackgroundInfo::Create();
    background->SetBgColor(Rgb(rgba));
    format->SetBackgroundInfo_(std::move(background));
    return format;
}

// A font part setting the masked attributes.
Ref<FormatInfo> FontFormat(uint32_t mask, bool bold = false, bool italic = false)
{
    Ref<FormatInfo> format = FormatInfo::Create();
    Ref<FormatFontInfo> font = FormatFontInfo::Create();
    // The mask tells which attributes the rule decides. Bold false with kBold in the mask
    // therefore means "not bold", which differs from leaving bold open.
    font->SetPresenceMask(mask);
    font->SetBold(bold);
    font->SetItalic(italic);
    format->SetFontInfo_(std::move(font));
    return format;
}

// A cell-value rule: operator and operand texts as a file stores them.
std::function<RefPtr<Object>()> CellIs(int32_t op, std::vector<const char16_t*> formulas, RefPtr<FormatInfo> format)
{
    // The captures are copies because the fake store may run the factory long after this function
    // has returned. The copied vector still holds raw text pointers, so the texts must outlive the
    // factory; string literals do. Each call makes a new record but hands it the same FormatInfo.
    return [=]() -> RefPtr<Object> {
        Ref<CellIsOperatorInfo> info = CellIsOperatorInfo::Create(op);
        for (const char16_t* formula : formulas)
            info->AddFormula(S(formula).get());
        info->SetFormat(format);
        return info;
    };
}

std::function<RefPtr<Object>()> WithFormulas(
    std::vector<const char16_t*> formulas, RefPtr<FormatInfo> format, bool timePeriod = false)
{
    // timePeriod only picks the record class that goes with kCFTimePeriod; the formulas and the
    // format are filled in the same way for both classes.
    return [=]() -> RefPtr<Object> {
        RefPtr<CellBoolBasedWithFormulasInfo> info;
        if (timePeriod)
            info = CellTimePeriodInfo::Create(8);
        else
            info = CellBoolBasedWithFormulasInfo::Create();
        for (const char16_t* formula : formulas)
            info->AddFormula(S(formula).get());
        info->SetFormat(format);
        return info;
    };
}

// The three pointers are taken from the book, so the book must stay the first member. Ranges here
// are { first column, first row, last column, last row }, counted from 0 with both ends included.
struct CFSheet {
    BackedWorkbook book { u"Sheet1" };
    Worksheet* sheet = book.Sheet(0);
    RecordingLowLevelWorksheet* low = book.LowLevel(0);
    CFRuleManager* manager = sheet->GetCFRuleManager();

    void Set(int32_t col, int32_t row, const char16_t* text) { sheet->SetCellValue(col, row, S(text).get(), nullptr); }
    void SetText(int32_t col, int32_t row, const char16_t* text)
    {
        // Value type 1 keeps "5" as text, where Set() would store the number 5. The value goes in
        // through the cell and not through the sheet, so the sheet's cache is cleared by hand.
        sheet->GetOrCreateCell(col, row)->SetValue(S(text).get(), nullptr, 1, 0);
        sheet->ClearCache();
    }
    // Only stores the rule in the fake back-end. The info factory is kept with it, so a test can
    // count how often the manager fetches a record.
    void Add(int32_t priority, int32_t type, std::array<int32_t, 4> range, std::function<RefPtr<Object>()> info)
    {
        FakeCFRule rule;
        rule.priority = priority;
        rule.type = type;
        rule.ranges = { range };
        rule.makeInfo = std::move(info);
        low->cf.Add(std::move(rule));
    }
    // A rule object made as the manager makes it, data computed for the
    // top-left cell.
    Ref<CFRule> Rule(int32_t type, RefPtr<Object> info, std::array<int32_t, 4> range)
    {
        RefPtr<CFRule> rule = CFRule::CreateForType(type, info.get());
        // A fatal ASSERT_ check cannot be used in a function that returns a value, so a failed
        // creation is only recorded here.
        EXPECT_TRUE(rule);
        // The ranges go in before ComputeData, since ranks, averages and scale bounds are worked
        // out over them.
        rule->SetpSpreadSheetReferences({ FakeCFRuleStore::Reference(range) });
        rule->ComputeData(sheet, range[0], range[1], true);
        return rule.releaseNonNull();
    }
    static bool Holds(CFRule* rule, Worksheet* sheet, int32_t col, int32_t row)
    {
        // The cast is unchecked, so only rules of the yes-or-no kinds may be passed. Colour
        // scales, data bars and icon sets are judged through GetEvaluator() instead.
        return static_cast<CFBooleanBasedRule*>(rule)->GetBooleanEvaluator()->Evaluate(sheet, col, row);
    }
    CellDisplayFormat* Display(int32_t col, int32_t row) { return sheet->GetCellDisplayFormat(col, row); }
};

// ---- Info records

TEST(CFInfoRecords, FreshRecordsCarryTheirDefaults)
{
    Ref<CellDataBarInfo> bar = CellDataBarInfo::Create();
    EXPECT_TRUE(bar->GetShowValue());
    EXPECT_EQ(bar->GetMinLength(), 10u);
    EXPECT_EQ(bar->GetMaxLength(), 90u);
    EXPECT_EQ(bar->GetDataBarAxisPosition(), 0);
    EXPECT_TRUE(bar->GetGradient());
    // No thresholds or colours are present in a fresh record, so code that reads them has to cope
    // with null.
    EXPECT_FALSE(bar->GetMinCFVO() || bar->GetMaxCFVO() || bar->GetPosBarFillColor() || bar->GetAxisColor());
    Ref<CellIconInfo> icons = CellIconInfo::Create();
    EXPECT_EQ(icons->GetIconSetType(), 4);
    EXPECT_TRUE(icons->GetShowValue());
    EXPECT_FALSE(icons->GetReverse());
    Ref<CFValueObject> threshold = CFValueObject::Create();
    EXPECT_TRUE(threshold->GetGTE());
    EXPECT_EQ(threshold->GetValueType(), 0);
    // Setting a null value stores an empty string, so readers of GetVal() get an object and not
    // null.
    threshold->SetVal(nullptr);
    ASSERT_TRUE(threshold->GetVal());
    EXPECT_TRUE(threshold->GetVal()->IsEmpty());
    EXPECT_TRUE(CellAboveAverageInfo::Create()->GetAboveAverage());
    EXPECT_EQ(CFIconSetIconCount(14), 5u);
    // Set numbers outside the known ones, whether too large or negative, have no icons; a count of
    // 0 is how a caller can tell.
    EXPECT_EQ(CFIconSetIconCount(21), 0u);
    EXPECT_EQ(CFIconSetIconCount(-1), 0u);
}

// ---- Rules that hold or not

TEST(CFBooleanRules, CellValueAndTextTests)
{
    CFSheet s;
    s.Set(0, 0, u"abc");
    s.Set(0, 1, u"ABC");
    s.SetText(0, 2, u"5");
    s.Set(0, 3, u"5");
    s.Set(0, 4, u"abab");
    s.Set(0, 5, u"10");
    // Operand and cell must be of the same kind before they are compared: the number 5 is neither
    // equal nor unequal to the text "5" or to an empty cell, so both operators fail there. Between
    // does not swap its bounds, so 10 and 1 exclude even the value 10. Text tests mind case, which
    // is why "ABC" does not contain "bc". For "abab" the match that counts for "ends with" is the
    // second "ab", not the first.
    struct Case {
        const char* what;
        // Operator codes in this table: 1 begins with, 2 between, 3 contains, 4 ends with, 5
        // equal, 6 greater, 9 less or equal, 10 not between, 11 does not contain, 12 not equal.
        int32_t type, op;
        std::vector<const char16_t*> formulas;
        int32_t row; // 6 is an empty position
        bool holds;
    } cases[] = {
        { "equal text", kCFCellIs, 5, { u"\"abc\"" }, 0, true },
        { "equal text is case-sensitive", kCFCellIs, 5, { u"\"abc\"" }, 1, false },
        { "equal 5 over the text 5", kCFCellIs, 5, { u"5" }, 2, false },
        { "not equal 5 over the text 5", kCFCellIs, 12, { u"5" }, 2, false },
        { "not equal 5 over an empty cell", kCFCellIs, 12, { u"5" }, 6, false },
        { "equal 5 over the number 5", kCFCellIs, 5, { u"5" }, 3, true },
        { "between 10 and 1 over 5", kCFCellIs, 2, { u"10", u"1" }, 3, false },
        { "between 10 and 1 over 10", kCFCellIs, 2, { u"10", u"1" }, 5, false },
        { "between 1 and 10 over 10", kCFCellIs, 2, { u"1", u"10" }, 5, true },
        { "not between 1 and 4 over 5", kCFCellIs, 10, { u"1", u"4" }, 3, true },
        { "ends with ab over abab", kCFEndsWith, 4, { u"RIGHT(A5,LEN(\"ab\"))=\"ab\"" }, 4, true },
        { "begins with ab over abab", kCFBeginsWith, 1, { u"LEFT(A5,LEN(\"ab\"))=\"ab\"" }, 4, true },
        { "begins with ab over abc", kCFBeginsWith, 1, { u"LEFT(A1,LEN(\"ab\"))=\"ab\"" }, 0, true },
        { "contains bc", kCFContainsText, 3, { u"NOT(ISERROR(SEARCH(\"bc\",A1)))" }, 0, true },
        { "does not contain bc over ABC", kCFNotContainsText, 11, { u"ISERROR(SEARCH(\"bc\",A2))" }, 1, true },
        { "does not contain over an empty cell", kCFNotContainsText, 11, { u"ISERROR(SEARCH(\"bc\",A7))" }, 6, false },
        { "greater than 4", kCFCellIs, 6, { u"4" }, 3, true },
        { "less than or equal 4", kCFCellIs, 9, { u"4" }, 3, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rule covers rows 0 to 9, and the row under test picks the cell, so one rule shape
        // serves filled cells and the position that was never written.
        Ref<CFRule> rule = s.Rule(c.type, CellIs(c.op, c.formulas, FillFormat(kRed))(), { 0, 0, 0, 9 });
        EXPECT_EQ(CFSheet::Holds(rule.get(), s.sheet, 0, c.row), c.holds);
    }
}

TEST(CFBooleanRules, TextOperandsReadOutOfTheirFormulas)
{
    CFSheet s;
    // The operand is the text between the quotation marks in the formula, with doubled marks
    // reduced to one: "x""y" gives x"y. A formula cut short, such as SEARCH(A1, must give an empty
    // operand.
    struct Case {
        int32_t type;
        const char16_t* formula;
        const char* operand;
    } cases[] = {
        { kCFBeginsWith, u"LEFT(A1,LEN(\"ab\"))=\"ab\"", "ab" },
        { kCFContainsText, u"NOT(ISERROR(SEARCH(\"ab\",A1)))", "ab" },
        { kCFEndsWith, u"RIGHT(A1,LEN(\"x\"\"y\"))=\"x\"\"y\"", "x\"y" },
        // Without its quotation marks the operand stays empty.
        { kCFBeginsWith, u"LEFT(A1,2)=B1", "" },
        { kCFContainsText, u"SEARCH(A1", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operand);
        // The operator is 1 for every row although the rule types differ, so the operand has to
        // come from the formula text.
        Ref<CFRule> rule = s.Rule(c.type, CellIs(1, { c.formula }, nullptr)(), { 0, 0, 0, 0 });
        EXPECT_EQ(U8(static_cast<CFCellIsOperatorRule*>(rule.get())->GetValue()), c.operand);
    }
}

TEST(CFBooleanRules, RankAverageAndDuplicates)
{
    CFSheet s;
    const char16_t* values[] = { u"1", u"5", u"5", u"5", u"9" };
    for (int32_t r = 0; r < 5; ++r)
        s.Set(0, r, values[r]);
    // Builds one digit per row from the top, 1 where the rule holds, so a whole column is compared
    // as one string.
    auto marked = [&](CFRule* rule, int32_t col, int32_t rows) {
        std::string out;
        for (int32_t r = 0; r < rows; ++r)
            out += CFSheet::Holds(rule, s.sheet, col, r) ? '1' : '0';
        return out;
    };
    // Over 1, 5, 5, 5, 9 the top 3 are 9, 5 and 5, and since ties count, the third 5 is marked
    // too. Ten percent of five cells is half a cell, yet one is still marked. The last row
    // multiplies 4294967295 by 5, which does not fit in 32 bits; the count must end at all five
    // cells and not wrap round to a small number.
    struct Case {
        const char* what;
        uint32_t rank;
        bool percent, bottom;
        const char* marks;
    } top[] = {
        { "top 3 with ties", 3, false, false, "01111" },
        { "bottom 10 percent of five", 10, true, true, "10000" },
        { "top 0 marks nothing", 0, false, false, "00000" },
        { "rank past the count", 4000000000u, false, false, "11111" },
        { "percent above 100", 250, true, false, "11111" },
        { "rank times count past 2^31", 4294967295u, true, true, "11111" },
    };
    for (const Case& c : top) {
        SCOPED_TRACE(c.what);
        Ref<CFRule> rule = s.Rule(kCFTop10, CellTop10Info::Create(c.rank, c.percent, c.bottom), { 0, 0, 0, 4 });
        EXPECT_EQ(marked(rule.get(), 0, 5), c.marks);
    }

    // The average of 2, 4 and 6 is 4, and the comparison is strict, so the cell holding 4 is
    // neither above nor below.
    s.Set(1, 0, u"2");
    s.Set(1, 1, u"4");
    s.Set(1, 2, u"6");
    Ref<CFRule> above = s.Rule(kCFAboveAverage, CellAboveAverageInfo::Create(true), { 1, 0, 1, 2 });
    Ref<CFRule> below = s.Rule(kCFAboveAverage, CellAboveAverageInfo::Create(false), { 1, 0, 1, 2 });
    EXPECT_EQ(marked(above.get(), 1, 3), "001");
    EXPECT_EQ(marked(below.get(), 1, 3), "100");

    s.Set(2, 0, u"a");
    s.Set(2, 1, u"A");
    s.Set(2, 2, u"a");
    s.Set(2, 3, u"1");
    s.SetText(2, 4, u"1");
    Ref<CFRule> duplicates = s.Rule(kCFDuplicateValues, CellBooleanBasedCFInfo::Create(), { 2, 0, 2, 6 });
    Ref<CFRule> unique = s.Rule(kCFUniqueValues, CellBooleanBasedCFInfo::Create(), { 2, 0, 2, 6 });
    // "a" and "A" differ, so "A" stands alone, while the number 1 and the text "1" count as the
    // same value and mark each other.
    EXPECT_EQ(marked(duplicates.get(), 2, 6), "101110");
    // The empty position 5 is unique.
    EXPECT_EQ(marked(unique.get(), 2, 6), "010001");
}

TEST(CFBooleanRules, BlanksAndErrors)
{
    CFSheet s;
    s.Set(0, 0, u"=1/0");
    s.Set(0, 1, u"x");
    // An error cell is not blank, and a position without a cell counts as blank and as free of
    // errors, so each pair of opposite types gives opposite strings.
    struct Case {
        int32_t type;
        const char* rows; // rows 0 (error), 1 (text), 2 (no cell)
    } cases[] = {
        { kCFContainsBlanks, "001" },
        { kCFNotContainsBlanks, "110" },
        { kCFContainsErrors, "100" },
        { kCFNotContainsErrors, "011" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // No formula is passed: these four types are judged by the cell's own state.
        Ref<CFRule> rule = s.Rule(c.type, WithFormulas({}, nullptr)(), { 0, 0, 0, 2 });
        std::string out;
        for (int32_t r = 0; r < 3; ++r)
            out += CFSheet::Holds(rule.get(), s.sheet, 0, r) ? '1' : '0';
        EXPECT_EQ(out, c.rows);
    }
}

TEST(CFBooleanRules, ExpressionsFollowTheirCell)
{
    LocaleScope locale;
    CFSheet s;
    const char16_t* values[] = { u"1", u"9", u"7", u"2" };
    for (int32_t r = 0; r < 4; ++r)
        s.Set(0, r, values[r]);
    // The formula is written for the top-left cell of the range, and relative references move with
    // the cell being judged. Over 1, 9, 7, 2 the test A1>5 gives 0110, while $A$1>5 reads the 1
    // for every row and gives 0000.
    auto marks = [&](const char16_t* formula, std::array<int32_t, 4> range, int32_t col, int32_t rows) {
        Ref<CFRule> rule = s.Rule(kCFExpression, WithFormulas({ formula }, nullptr)(), range);
        std::string out;
        for (int32_t r = 0; r < rows; ++r)
            out += CFSheet::Holds(rule.get(), s.sheet, col, r) ? '1' : '0';
        return out;
    };
    EXPECT_EQ(marks(u"A1>5", { 0, 0, 0, 9 }, 0, 4), "0110");
    EXPECT_EQ(marks(u"$A$1>5", { 0, 0, 0, 9 }, 0, 4), "0000");
    EXPECT_EQ(marks(u"$A$2>5", { 0, 0, 0, 9 }, 0, 4), "1111");
    // A number is not a logical value.
    EXPECT_EQ(marks(u"1", { 0, 0, 0, 9 }, 0, 2), "00");
    // A formula that does not parse makes a rule that holds nowhere; it is not an error for the
    // caller.
    EXPECT_EQ(marks(u"1+", { 0, 0, 0, 9 }, 0, 2), "00");
    // The formula is written for C3 and judged after the addition.
    s.Set(0, 2, u"5");
    s.Set(2, 2, u"7");
    s.Set(2, 3, u"6");
    s.Set(0, 3, u"5");
    // At C3 the test is 7 > 5 + 1, which holds. One row down it is C4 > A4 + 1, so 6 > 5 + 1,
    // which does not.
    Ref<CFRule> sum = s.Rule(kCFExpression, WithFormulas({ u"C3>A3+1" }, nullptr)(), { 2, 2, 3, 5 });
    EXPECT_TRUE(CFSheet::Holds(sum.get(), s.sheet, 2, 2));
    EXPECT_FALSE(CFSheet::Holds(sum.get(), s.sheet, 2, 3));
    // A time period is judged by its formula.
    Ref<CFRule> today = s.Rule(kCFTimePeriod, WithFormulas({ u"INT(A1)=TODAY()" }, nullptr, true)(), { 0, 0, 0, 0 });
    EXPECT_FALSE(CFSheet::Holds(today.get(), s.sheet, 0, 0));
    s.Set(5, 0, u"=TODAY()");
    Ref<CFRule> isToday = s.Rule(kCFTimePeriod, WithFormulas({ u"INT(F1)=TODAY()" }, nullptr, true)(), { 5, 0, 5, 0 });
    EXPECT_TRUE(CFSheet::Holds(isToday.get(), s.sheet, 5, 0));
}

TEST(CFBooleanRules, FileFormulasParseWhateverTheLocale)
{
    LocaleScope locale;
    MobileHelper::SetLocaleSettings(u'/', u'-', u',', u'.', u';');
    // The parser is reset after the locale change so that it works with the new separator
    // characters.
    BNFHelper::Reset();
    CFSheet s;
    s.Set(0, 0, u"3");
    // Typed text under this locale would not read the file's text.
    bool isFormula = true;
    BNFHelper::ContentFromText(s.sheet, S(u"=MAX(A1,2.5)>2.75").get(), nullptr, true, &isFormula, nullptr);
    EXPECT_FALSE(isFormula);
    // MAX(3, 2.5) is 3, which exceeds 2.75. Had A1 been lost, leaving 2.5, the rule would fail, so
    // this shows that both the comma and the decimal point were read as the file means them.
    Ref<CFRule> rule = s.Rule(kCFExpression, WithFormulas({ u"MAX(A1,2.5)>2.75" }, nullptr)(), { 0, 0, 0, 0 });
    EXPECT_TRUE(CFSheet::Holds(rule.get(), s.sheet, 0, 0));
    EXPECT_DOUBLE_EQ(CFValueBasedRule::GetDoubleValueFromFormula(s.sheet, 0, 0, S(u"MAX(A1,2.5)").get()), 3);
}

TEST(CFBooleanRules, HostileFormulasNeverHold)
{
    LocaleScope locale;
    CFSheet s;
    // A1 refers to itself, and A2 and A3 refer to each other, so rules reading A1 or A2 run into a
    // loop that has to end without a result.
    s.Set(0, 0, u"=A1+1");
    s.Set(0, 1, u"=A3");
    s.Set(0, 2, u"=A2");
    // 10,000 nested brackets around a 1, and below 5,000 around a comparison: depth that a parser
    // recursing once per bracket would have to carry on the stack. The run of 100,000 digits tests
    // length instead of depth.
    std::u16string deep(10000, u'(');
    deep += u"1";
    deep += std::u16string(10000, u')');
    std::u16string nested(5000, u'(');
    nested += u"A1>0";
    nested += std::u16string(5000, u')');
    std::u16string longText(100000, u'1');
    const std::u16string cases[] = { deep, nested, longText, u"A1>0", u"A2>0", u"B1>0", u"B1" };
    for (const std::u16string& formula : cases) {
        SCOPED_TRACE(formula.size());
        // The rule lies on B1:B3, so the formulas naming B1 read the very cells being judged,
        // which are empty.
        Ref<CFRule> rule = s.Rule(kCFExpression, WithFormulas({ formula.c_str() }, nullptr)(), { 1, 0, 1, 2 });
        for (int32_t r = 0; r < 3; ++r)
            EXPECT_FALSE(CFSheet::Holds(rule.get(), s.sheet, 1, r));
        // The same texts used as a threshold must give 0, so a scale still gets a plain number to
        // work with.
        EXPECT_EQ(CFValueBasedRule::GetDoubleValueFromFormula(s.sheet, 1, 0, S(formula.c_str()).get()), 0);
    }
}

// ---- Value scales

TEST(CFValueScales, ColourScalesMixByChannel)
{
    // Halfway between red and green, each channel is half of 255, or 127.5, rounded up to 0x80;
    // alpha is full in both colours and stays full. Values outside the bounds take the colour of
    // the nearer end.
    EXPECT_EQ(CFColorScaleRuleEvaluator::GetMixedColor(kRed, kGreen, 50, 0, 100), 0x808000FFu);
    EXPECT_EQ(CFColorScaleRuleEvaluator::GetMixedColor(kRed, kGreen, -5, 0, 100), kRed);
    EXPECT_EQ(CFColorScaleRuleEvaluator::GetMixedColor(kRed, kGreen, 500, 0, 100), kGreen);
    // Equal bounds (0/0) and a value that is not a number: the low colour.
    EXPECT_EQ(CFColorScaleRuleEvaluator::GetMixedColor(kRed, kGreen, 3, 3, 3), kRed);
    EXPECT_EQ(CFColorScaleRuleEvaluator::GetMixedColor(kRed, kGreen, std::nan(""), 0, 1), kRed);

    CFSheet s;
    s.Set(0, 0, u"0");
    s.Set(0, 1, u"50");
    s.Set(0, 2, u"100");
    // Thresholds and colours are matched by position, from low to high. Threshold type 3 takes the
    // smallest value of the range and type 2 the largest, so neither needs a text.
    auto scale = [](std::vector<Ref<CFValueObject>> thresholds, std::vector<uint32_t> colors) {
        Ref<CellColorScaleInfo> info = CellColorScaleInfo::Create();
        info->SetCFValueObjects(std::move(thresholds));
        std::vector<RefPtr<SpreadsheetColor>> list;
        for (uint32_t c : colors)
            list.push_back(Rgb(c));
        info->SetColors(std::move(list));
        return info;
    };
    Ref<CFRule> two = s.Rule(kCFColorScale,
        scale({ CFValueObject::Create(3, nullptr), CFValueObject::Create(2, nullptr) }, { kRed, kGreen }),
        { 0, 0, 0, 2 });
    uint32_t colour = 0;
    auto* evaluator = static_cast<CFColorScaleRuleEvaluator*>(two->GetEvaluator());
    ASSERT_TRUE(evaluator->Evaluate(s.sheet, 0, 1, &colour));
    EXPECT_EQ(colour, 0x808000FFu);
    // Row 3 lies outside the rule's range, so it does not alter the bounds; the evaluator still
    // accepts the position and refuses it because a text has no place on the scale.
    s.Set(0, 3, u"text");
    EXPECT_FALSE(evaluator->Evaluate(s.sheet, 0, 3, &colour));

    s.Set(1, 0, u"1");
    s.Set(1, 1, u"2");
    s.Set(1, 2, u"10");
    s.Set(1, 3, u"6");
    // The middle threshold is the 50th percentile of 1, 2 and 10, which is 2. The value 6 then
    // lies in the upper half at (6 - 2) / (10 - 2) = 0.5, so it mixes green and blue and takes
    // nothing from red.
    Ref<CFRule> three = s.Rule(kCFColorScale,
        scale({ CFValueObject::Create(3, nullptr), CFValueObject::Create(6, S(u"50").get()),
                  CFValueObject::Create(2, nullptr) },
            { kRed, kGreen, kBlue }),
        { 1, 0, 1, 2 });
    auto* threeRule = static_cast<CFColorScaleRule*>(three.get());
    EXPECT_TRUE(threeRule->GetbHasMiddle());
    EXPECT_DOUBLE_EQ(threeRule->GetdMiddle(), 2);
    // The value 6 is in row 3, outside the range, so it can be judged without shifting the
    // percentile.
    ASSERT_TRUE(static_cast<CFColorScaleRuleEvaluator*>(three->GetEvaluator())->Evaluate(s.sheet, 1, 3, &colour));
    EXPECT_EQ(colour, CFColorScaleRuleEvaluator::GetMixedColor(kGreen, kBlue, 6, 2, 10));
    EXPECT_EQ(colour, 0x008080FFu);
}

TEST(CFValueScales, Percentiles)
{
    CFSheet s;
    s.Set(0, 0, u"9");
    s.Set(0, 1, u"3");
    s.Set(0, 2, u"7");
    Ref<CellColorScaleInfo> info = CellColorScaleInfo::Create();
    info->SetCFValueObjects({ CFValueObject::Create(6, S(u"0").get()), CFValueObject::Create(6, S(u"100").get()) });
    Ref<CFRule> rule = s.Rule(kCFColorScale, info, { 0, 0, 0, 2 });
    auto* scale = static_cast<CFValueBasedRule*>(rule.get());
    // The values sort to 3, 7, 9, with places 0 to 2. Percentile 25 falls on place 0.25 * 2 = 0.5,
    // halfway from 3 to 7, which is 5. Percentiles below 0 or above 100 take the end values.
    struct Case {
        double p, value;
    } cases[] = { { 100, 9 }, { 50, 7 }, { 25, 5 }, { 0, 3 }, { 150, 9 }, { -10, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_DOUBLE_EQ(scale->CalculatePercentile(c.p), c.value);
    }
}

TEST(CFValueScales, DataBars)
{
    CFSheet s;
    s.Set(0, 0, u"-5");
    s.Set(0, 1, u"10");
    s.Set(0, 2, u"0");
    // The maximum threshold is left null in every bar here, and the minimum in most, so the bounds
    // come from the values in the range.
    auto bar = [](int32_t axis, RefPtr<CFValueObject> minimum) {
        Ref<CellDataBarInfo> info = CellDataBarInfo::Create();
        info->SetDataBarAxisPosition(axis);
        info->SetMinCFVO(std::move(minimum));
        info->SetPosBarFillColor(Rgb(kBlue));
        info->SetNegBarFillColor(Rgb(kRed));
        info->SetAxisColor(Rgb(kGreen));
        return info;
    };
    Ref<CFRule> automatic = s.Rule(kCFDataBar, bar(0, nullptr), { 0, 0, 0, 2 });
    auto* rule = static_cast<CFDataBarRule*>(automatic.get());
    auto* evaluator = static_cast<CFDataBarRuleEvaluator*>(rule->GetEvaluator());
    ASSERT_TRUE(rule->GetBarInfo(true));
    // The values run from -5 to 10, a span of 15, so zero lies at 5 / 15 = 1/3. The cell holding 0
    // has the same fraction, and the cell holding -5 has 0.
    EXPECT_DOUBLE_EQ(rule->GetBarInfo(true)->GetAxisPosition(), 1.0 / 3);
    ASSERT_TRUE(rule->GetBarInfo(true)->GetAxisColor());
    EXPECT_EQ(rule->GetBarInfo(true)->GetAxisColor()->GetColor_(), kGreen);
    // Starts at -1, a fraction outside 0 to 1, so a call that left it unwritten would be seen.
    double fraction = -1;
    EXPECT_EQ(evaluator->Evaluate(s.sheet, 0, 2, &fraction), rule->GetBarInfo(true));
    EXPECT_DOUBLE_EQ(fraction, 1.0 / 3);
    evaluator->Evaluate(s.sheet, 0, 0, &fraction);
    EXPECT_DOUBLE_EQ(fraction, 0);

    s.Set(1, 0, u"-2");
    s.Set(1, 1, u"8");
    // Axis position 1 puts zero in the middle: the values -2 and 8 are widened to the symmetric
    // bounds -8 and 8.
    Ref<CFRule> middle = s.Rule(kCFDataBar, bar(1, nullptr), { 1, 0, 1, 1 });
    EXPECT_DOUBLE_EQ(static_cast<CFDataBarRule*>(middle.get())->GetdMin(), -8);
    EXPECT_DOUBLE_EQ(static_cast<CFDataBarRule*>(middle.get())->GetdMax(), 8);

    s.Set(2, 0, u"3");
    s.Set(2, 1, u"4");
    s.Set(2, 2, u"5");
    // With an automatic minimum (type 7) and positive values only, the bar starts at 0 and not at
    // the smallest value: 3 then fills 3 / 5 = 0.6, where a minimum of 3 would leave it empty.
    Ref<CFRule> autoMin = s.Rule(kCFDataBar, bar(0, CFValueObject::Create(7, nullptr)), { 2, 0, 2, 2 });
    EXPECT_DOUBLE_EQ(static_cast<CFDataBarRule*>(autoMin.get())->GetdMin(), 0);
    static_cast<CFDataBarRuleEvaluator*>(autoMin->GetEvaluator())->Evaluate(s.sheet, 2, 0, &fraction);
    EXPECT_DOUBLE_EQ(fraction, 0.6);

    // One value: zero span, fraction 0 rather than not a number.
    s.Set(3, 0, u"4");
    Ref<CFRule> single = s.Rule(kCFDataBar, bar(0, nullptr), { 3, 0, 3, 0 });
    fraction = -1;
    EXPECT_TRUE(static_cast<CFDataBarRuleEvaluator*>(single->GetEvaluator())->Evaluate(s.sheet, 3, 0, &fraction));
    EXPECT_EQ(fraction, 0);

    // Without an axis, negative values take the bar with the colours swapped.
    Ref<CFRule> none = s.Rule(kCFDataBar, bar(2, nullptr), { 0, 0, 0, 2 });
    // The bar returned for -5 carries the negative colour as its positive fill, so drawing code
    // needs no special case for the sign.
    BarInfo* negative = static_cast<CFDataBarRuleEvaluator*>(none->GetEvaluator())->Evaluate(s.sheet, 0, 0, &fraction);
    ASSERT_TRUE(negative);
    ASSERT_TRUE(negative->GetPositiveFillColor());
    EXPECT_EQ(negative->GetPositiveFillColor()->GetColor_(), kRed);
}

TEST(CFValueScales, IconSets)
{
    // Row v holds the value v, so row, value and percentage of the range are the same number and
    // the thresholds 33 and 67 can be read as values.
    CFSheet s;
    for (int32_t v = 0; v <= 100; ++v)
        s.sheet->SetCellNumericValue(0, v, v, 2, 0);
    auto icons = [](bool reverse, bool gteTop) {
        Ref<CellIconInfo> info = CellIconInfo::Create();
        info->SetIconSetType(1);
        info->SetReverse(reverse);
        info->SetCFValueObjects({ CFValueObject::Create(5, S(u"0").get()), CFValueObject::Create(5, S(u"33").get()),
            CFValueObject::Create(5, S(u"67").get(), gteTop) });
        return info;
    };
    // The icon is the highest threshold reached. 50 passes 33 but not 67, so its index is 1. 67
    // reaches the top threshold when "at or above" counts, giving 2, and stays at 1 when it must
    // be exceeded. Reversing three icons turns index 2 into 2 - 2 = 0.
    struct Case {
        const char* what;
        bool reverse, gte;
        int32_t value;
        uint32_t index;
    } cases[] = {
        { "50", false, true, 50, 1 },
        { "67", false, true, 67, 2 },
        { "67 reversed", true, true, 67, 0 },
        { "67 not at or above", false, false, 67, 1 },
        { "0", false, true, 0, 0 },
        { "100", false, true, 100, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<CFRule> rule = s.Rule(kCFIconSet, icons(c.reverse, c.gte), { 0, 0, 0, 100 });
        int32_t type = -1;
        uint32_t index = 0;
        bool show = false;
        ASSERT_TRUE(static_cast<CFIconRuleEvaluator*>(rule->GetEvaluator())
                        ->Evaluate(s.sheet, 0, c.value, &type, &index, &show));
        EXPECT_EQ(type, 1);
        EXPECT_EQ(index, c.index);
        EXPECT_TRUE(show);
    }
}

TEST(CFValueScales, IconSetsOutOfRange)
{
    CFSheet s;
    s.Set(0, 0, u"1");
    s.Set(0, 1, u"9");
    // Five thresholds of 0 are all passed by the value 9, which asks for index 4. Set 1 has three
    // icons, so the index is cut to 2. An unknown set, or a custom icon that its set does not
    // hold, falls back to set 0, icon 0, while icon 4 of set 14 exists and is kept.
    struct Case {
        const char* what;
        int32_t setType;
        bool custom;
        int32_t customType;
        uint32_t customId;
        int32_t type;
        uint32_t index;
    } cases[] = {
        { "unknown set", 99, false, 0, 0, 0, 0 },
        { "negative set", -4, false, 0, 0, 0, 0 },
        { "more thresholds than icons", 1, false, 0, 0, 1, 2 },
        { "custom icon past its set", 1, true, 1, 7, 0, 0 },
        { "custom icon of an unknown set", 1, true, 42, 0, 0, 0 },
        { "custom icon", 1, true, 14, 4, 14, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<CellIconInfo> info = CellIconInfo::Create();
        info->SetIconSetType(c.setType);
        info->SetCustom(c.custom);
        std::vector<Ref<CFValueObject>> thresholds;
        std::vector<Ref<CFIconInfo>> custom;
        for (int k = 0; k < 5; ++k) {
            thresholds.push_back(CFValueObject::Create(4, S(u"0").get()));
            custom.push_back(CFIconInfo::Create(c.customType, c.customId));
        }
        info->SetCFValueObjects(std::move(thresholds));
        info->SetCFIconInfos(std::move(custom));
        Ref<CFRule> rule = s.Rule(kCFIconSet, info, { 0, 0, 0, 1 });
        // Both outputs start at values no row expects, so the fallback to 0 must really be
        // written.
        int32_t type = -1;
        uint32_t index = 77;
        ASSERT_TRUE(
            static_cast<CFIconRuleEvaluator*>(rule->GetEvaluator())->Evaluate(s.sheet, 0, 1, &type, &index, nullptr));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(index, c.index);
    }
}

// ---- The manager over the back-end's rules

TEST(CFRuleManagerTest, WithoutRulesNothingApplies)
{
    CFSheet s;
    s.Set(0, 0, u"5");
    s.manager->Setup();
    EXPECT_FALSE(s.manager->HasRules());
    uint32_t colour = 0;
    bool flag = false;
    // Both start at 7 to show that they are written even when the answer is no: the gradient state
    // becomes -1 and the priority 0.
    int32_t state = 7, priority = 7;
    EXPECT_FALSE(s.manager->GetCellCFRule(0, 0, kCFFormatBold));
    EXPECT_FALSE(s.manager->GetCellBackgroundColorDisplay(0, 0, &colour));
    EXPECT_FALSE(s.manager->GetCellGradientDisplay(0, 0, &state));
    EXPECT_EQ(state, -1);
    EXPECT_FALSE(s.manager->GetCellBoldDisplay(0, 0, &flag));
    EXPECT_FALSE(s.manager->GetCellBottomBorder(0, 0));
    EXPECT_FALSE(s.manager->GetCellNumberFormatCodeDisplay(0, 0));
    // Outputs that a caller does not want may be null.
    EXPECT_FALSE(s.manager->GetCellIconDisplay(0, 0, nullptr, nullptr, nullptr, &priority));
    EXPECT_EQ(priority, 0);
    EXPECT_FALSE(s.manager->GetCellBarDisplay(0, 0, nullptr, &priority));
    EXPECT_FALSE(s.Display(0, 0)->GetCellCFFormat());
    EXPECT_FALSE(s.Display(3, 3)->GetCellCFFormat());
    EXPECT_TRUE(s.Display(0, 0)->GetShowText());

    // A sheet without a back-end answers the same.
    Ref<Worksheet> plain = Worksheet::worksheet();
    plain->GetCFRuleManager()->Setup();
    EXPECT_FALSE(plain->GetCFRuleManager()->GetCellCFRule(0, 0, kCFFormatBold));
}

TEST(CFRuleManagerTest, EachKindIsDecidedOnItsOwn)
{
    CFSheet s;
    s.Set(0, 0, u"5");
    s.Set(1, 0, u"5");
    // Both rules hold for A1. The first decides bold, so the "not bold" of the second has no
    // effect, but its green fill still applies because the first sets no fill.
    s.Add(1, kCFCellIs, { 0, 0, 0, 9 }, CellIs(6, { u"0" }, FontFormat(FormatFontInfo::kBold, true)));
    Ref<FormatInfo> boldOffFill = FontFormat(FormatFontInfo::kBold, false);
    boldOffFill->SetBackgroundInfo_(FillFormat(kGreen)->GetBackgroundInfo_());
    s.Add(2, kCFCellIs, { 0, 0, 0, 9 }, CellIs(6, { u"0" }, boldOffFill));
    // Column B: a fill-only rule first, then an italic one.
    s.Add(3, kCFCellIs, { 1, 0, 1, 9 }, CellIs(6, { u"0" }, FillFormat(kRed)));
    // Priority 4 is left out on purpose of the walk: the manager has to go on from 3 to the next
    // stored priority, here 5, to find the italic.
    s.Add(5, kCFCellIs, { 1, 0, 1, 9 }, CellIs(6, { u"0" }, FontFormat(FormatFontInfo::kItalic, false, true)));
    s.manager->Setup();
    CellDisplayFormat* a1 = s.Display(0, 0);
    EXPECT_TRUE(a1->GetBold());
    EXPECT_EQ(a1->GetBackgroundColor_(), kGreen);
    CellDisplayFormat* b1 = s.Display(1, 0);
    EXPECT_TRUE(b1->GetItalic());
    EXPECT_EQ(b1->GetBackgroundColor_(), kRed);
    // The flags name only the kinds that some rule has decided, here one from each of the two
    // rules.
    EXPECT_EQ(b1->GetCellCFFormat()->GetFormatsSetFlag(), uint32_t(kCFFormatBackgroundColor | kCFFormatItalic));
}

TEST(CFRuleManagerTest, ColourScaleOverTextEndsTheFillSearch)
{
    CFSheet s;
    s.Set(0, 0, u"words");
    // The cell lies in the scale's range but holds text, so the scale gives no colour. It still
    // ends the search for a fill: the second rule would hold for this cell, but its blue must not
    // appear.
    s.Add(1, kCFColorScale, { 0, 0, 0, 9 }, []() -> RefPtr<Object> {
        Ref<CellColorScaleInfo> info = CellColorScaleInfo::Create();
        info->SetCFValueObjects({ CFValueObject::Create(3, nullptr), CFValueObject::Create(2, nullptr) });
        info->SetColors({ Rgb(kRed), Rgb(kGreen) });
        return info;
    });
    s.Add(2, kCFNotContainsBlanks, { 0, 0, 0, 9 }, WithFormulas({}, FillFormat(kBlue)));
    uint32_t colour = 0;
    // Asked once before Setup() and once through the display format after it, and both ways must
    // give no fill.
    EXPECT_FALSE(s.manager->GetCellBackgroundColorDisplay(0, 0, &colour));
    s.manager->Setup();
    EXPECT_EQ(s.Display(0, 0)->GetBackgroundColor_(), kNone);
}

TEST(CFRuleManagerTest, OnlyTheFirstIconRuleIsTried)
{
    CFSheet s;
    s.Set(0, 0, u"words");
    for (int32_t priority : { 1, 2 }) {
        s.Add(priority, kCFIconSet, { 0, 0, 0, 9 }, []() -> RefPtr<Object> {
            Ref<CellIconInfo> info = CellIconInfo::Create();
            info->SetCFValueObjects({ CFValueObject::Create(5, S(u"0").get()) });
            return info;
        });
    }
    int32_t type = 4, priority = -1;
    uint32_t index = 0;
    // The result is false because a text has no icon, yet the priority of the rule that was tried
    // is still reported.
    EXPECT_FALSE(s.manager->GetCellIconDisplay(0, 0, &type, &index, nullptr, &priority));
    EXPECT_EQ(priority, 1);
    // One record fetched means that the search stopped at the first icon rule; the second was not
    // even built, as the null for priority 2 below confirms.
    EXPECT_EQ(s.low->cf.calls.info, 1u);
    EXPECT_TRUE(s.manager->GetIconRule(1));
    EXPECT_FALSE(s.manager->GetCFRule(2));
}

TEST(CFRuleManagerTest, MovedRangesAreTakenFromTheBackEnd)
{
    CFSheet s;
    s.Set(0, 2, u"5");
    s.Add(1, kCFCellIs, { 0, 2, 0, 4 }, CellIs(6, { u"3" }, FillFormat(kRed)));
    ASSERT_TRUE(s.manager->GetCellCFRule(0, 2, kCFFormatBackgroundColor));
    CFRule* rule = s.manager->GetCFRule(1);
    ASSERT_TRUE(rule);
    // Cleared first, so that the 1 expected next is known to come from the row insertion.
    s.low->cf.rules[0].updateCount = 0;
    s.sheet->InsertRows(0, 1);
    EXPECT_EQ(s.low->cf.rules[0].updateCount, 1u);
    const uint32_t infos = s.low->cf.calls.info;
    // The rule built earlier is kept, as the equal pointer shows, and one more fetch brings its
    // moved range: A3:A5 has become A4:A6. Asking also takes the pending update count back to 0.
    EXPECT_EQ(s.manager->GetCellCFRule(0, 3, kCFFormatBackgroundColor), rule);
    EXPECT_EQ(s.low->cf.calls.info, infos + 1);
    EXPECT_EQ(rule->GetpSpreadSheetReferences()[0]->GetRowMin(), 3);
    EXPECT_EQ(s.low->cf.rules[0].updateCount, 0u);
    EXPECT_EQ(s.Display(0, 3)->GetBackgroundColor_(), kRed);
}

TEST(CFRuleManagerTest, CleanupDropsRulesInsideTheSpan)
{
    CFSheet s;
    s.Set(0, 5, u"1");
    s.Add(1, kCFNotContainsBlanks, { 0, 5, 2, 9 }, WithFormulas({}, FillFormat(kRed)));
    s.Add(2, kCFNotContainsBlanks, { 0, 4, 2, 9 }, WithFormulas({}, FontFormat(FormatFontInfo::kBold, true)));
    s.manager->GetCellCFRule(0, 5, kCFFormatBackgroundColor);
    s.manager->GetCellCFRule(0, 5, kCFFormatBold);
    ASSERT_EQ(s.manager->GetCFRules().size(), 2u);
    // -1 leaves the columns unlimited and rows 5 to 9 form the span. The first rule lies wholly
    // inside and goes; the second starts at row 4, so it overlaps the span but stays.
    s.manager->CleanupCFRules(-1, -1, 5, 9);
    ASSERT_EQ(s.manager->GetCFRules().size(), 1u);
    EXPECT_EQ(s.manager->GetCFRules()[0]->GetlPriority(), 2);
    // A dropped rule is made again when asked for.
    EXPECT_TRUE(s.manager->GetCellCFRule(0, 5, kCFFormatBackgroundColor));

    // Deleting rows 5 to 9 drops the cached rule lying in them only; the
    // back-end keeps the other, shrunk.
    s.sheet->DeleteRows(5, 5);
    ASSERT_EQ(s.manager->GetCFRules().size(), 1u);
    EXPECT_EQ(s.manager->GetCFRules()[0]->GetlPriority(), 2);
    ASSERT_EQ(s.low->cf.rules.size(), 1u);
    // The surviving range ran from row 4 to row 9 and lost five rows, so its last row is now 4,
    // equal to its first.
    EXPECT_EQ(s.low->cf.rules[0].ranges[0][3], 4);
}

TEST(CFRuleManagerTest, ResultsAreReadOnceAndAfreshAfterReset)
{
    CFSheet s;
    s.Set(0, 0, u"5");
    s.Add(1, kCFCellIs, { 0, 0, 0, 9 }, CellIs(6, { u"3" }, FontFormat(FormatFontInfo::kBold, true)));
    s.manager->Setup();
    CellCFFormat* result = s.Display(0, 0)->GetCellCFFormat();
    ASSERT_TRUE(result);
    // The lookup counter shows when rules are consulted: the first read of bold raises it, and the
    // second read and the flags are answered from what was kept.
    const uint64_t before = s.manager->GetLookupCount_();
    EXPECT_TRUE(result->GetBold());
    const uint64_t once = s.manager->GetLookupCount_();
    EXPECT_GT(once, before);
    EXPECT_TRUE(result->GetBold());
    EXPECT_EQ(result->GetFormatsSetFlag(), uint32_t(kCFFormatBold));
    EXPECT_EQ(s.manager->GetLookupCount_(), once);

    s.low->cf.rules[0].makeInfo = CellIs(6, { u"3" }, FontFormat(FormatFontInfo::kItalic, false, true));
    // With -1 for all four limits every built rule is dropped. Without this the manager would go
    // on using the bold rule it built from the old record.
    s.manager->CleanupCFRules(-1, -1, -1, -1);
    s.low->cf.rules[0].kinds = kCFFormatItalic;
    // Reset makes the existing result object read again, so the pointer taken before the change
    // stays usable and now reports italic.
    s.manager->Reset();
    EXPECT_FALSE(result->GetBold());
    EXPECT_TRUE(result->GetItalic());
    EXPECT_GT(s.manager->GetLookupCount_(), once);
}

TEST(CFRuleManagerTest, HostilePriorities)
{
    CFSheet s;
    s.Set(0, 0, u"5");
    // Duplicate priorities and the largest one: the walk ends.
    s.Add(2147483647, kCFCellIs, { 0, 0, 0, 0 }, CellIs(6, { u"9" }, FillFormat(kRed)));
    s.Add(3, kCFCellIs, { 0, 0, 0, 0 }, CellIs(6, { u"9" }, FillFormat(kRed)));
    s.Add(3, kCFCellIs, { 0, 0, 0, 0 }, CellIs(6, { u"9" }, FillFormat(kRed)));
    EXPECT_FALSE(s.manager->GetCellCFRule(0, 0, kCFFormatBackgroundColor));
    // The walk steps from one priority to the next higher one: 3 covers both duplicates at once,
    // then comes 2147483647, above which no int priority exists, so three questions are enough.
    EXPECT_LT(s.low->cf.calls.priority, 4u);
    // A back-end answering a priority not above the last.
    s.low->cf.forcedPriority = 3;
    EXPECT_FALSE(s.manager->GetCellCFRule(0, 0, kCFFormatBackgroundColor));
    s.low->cf.forcedPriority = 0;
    EXPECT_FALSE(s.manager->GetCellCFRule(0, 0, kCFFormatBackgroundColor));
    s.low->cf.forcedPriority = -5;
    EXPECT_FALSE(s.manager->GetCellCFRule(0, 0, kCFFormatBackgroundColor));
    // A record of the wrong class and an unknown type are skipped.
    s.low->cf.forcedPriority.reset();
    // 5 > 0 would hold for both new rules, so the missing fill shows that they were passed over
    // and not merely judged false.
    s.Add(1, 0x40000, { 0, 0, 0, 0 }, CellIs(6, { u"0" }, FillFormat(kRed)));
    s.Add(2, kCFTop10, { 0, 0, 0, 0 }, CellIs(6, { u"0" }, FillFormat(kRed)));
    EXPECT_FALSE(s.manager->GetCellCFRule(0, 0, kCFFormatBackgroundColor));
}

TEST(CFRuleManagerTest, QuestionsAskedWhileAnsweringEnd)
{
    CFSheet s;
    s.Set(0, 0, u"5");
    s.Add(1, kCFCellIs, { 0, 0, 0, 9 }, CellIs(6, { u"3" }, FontFormat(FormatFontInfo::kBold, true)));
    s.manager->Setup();
    uint32_t nested = 0;
    // The callback runs inside the back-end's answer to a priority question and asks for the same
    // cell again, both by way of its display format and directly.
    s.low->cf.onPriority = [&](int32_t col, int32_t row) {
        ++nested;
        // The cell's own display, and the rules again, from inside a lookup.
        s.Display(col, row)->GetBold();
        s.manager->GetCellCFRule(col, row, kCFFormatBold);
    };
    EXPECT_TRUE(s.Display(0, 0)->GetBold());
    EXPECT_GT(nested, 0u);
    // The bound catches questions that keep raising further questions; the outer answer must still
    // be right.
    EXPECT_LT(s.low->cf.calls.priority, 2000u);
}

TEST(CFRuleManagerTest, WholeSheetRangesWalkOnlyTheUsedArea)
{
    CFSheet s;
    for (int32_t r = 0; r < 5; ++r)
        s.sheet->SetCellNumericValue(0, r, r + 1, 2, 0);
    // The last column and row counted from 0, so the range spans 16,384 by 1,048,576 cells, about
    // 17 thousand million. Visiting each one would not finish in reasonable time; the five filled
    // cells must be enough.
    const int32_t lastCol = 16383, lastRow = 1048575;
    s.Add(1, kCFTop10, { 0, 0, lastCol, lastRow }, []() -> RefPtr<Object> {
        Ref<CellTop10Info> info = CellTop10Info::Create(2);
        info->SetFormat(FillFormat(kRed));
        return info;
    });
    s.Add(2, kCFUniqueValues, { 0, 0, 0, lastRow }, []() -> RefPtr<Object> {
        Ref<CellBooleanBasedCFInfo> info = CellBooleanBasedCFInfo::Create();
        info->SetFormat(FontFormat(FormatFontInfo::kBold, true));
        return info;
    });
    s.manager->Setup();
    // The values 1 to 5 stand in rows 0 to 4, so the top two are rows 3 and 4 and row 2 gets no
    // fill. All five differ, so the unique rule still makes row 2 bold.
    EXPECT_EQ(s.Display(0, 4)->GetBackgroundColor_(), kRed);
    EXPECT_EQ(s.Display(0, 2)->GetBackgroundColor_(), kNone);
    EXPECT_TRUE(s.Display(0, 2)->GetBold());
    // Far positions: no value, nothing marked.
    EXPECT_EQ(s.Display(lastCol, lastRow)->GetBackgroundColor_(), kNone);
    EXPECT_TRUE(s.Display(lastCol - 1, lastRow)->GetCellCFFormat());
}

// ---- The per-cell result

TEST(CellCFFormatTest, DefaultsIconsBarsAndBorders)
{
    CFSheet s;
    s.Set(0, 0, u"5");
    s.Set(0, 1, u"9");
    s.Set(2, 0, u"x");
    // This rule covers C6 alone. It is there so that the sheet has rules at all: C1 then gets a
    // result object holding nothing but defaults, where a sheet without rules gives none.
    s.Add(9, kCFContainsBlanks, { 2, 5, 2, 5 }, WithFormulas({}, FillFormat(kRed)));
    s.manager->Setup();
    CellCFFormat* none = s.Display(2, 0)->GetCellCFFormat();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetFormatsSetFlag(), 0u);
    EXPECT_EQ(none->GetBackgroundColor(), kNone);
    EXPECT_EQ(none->GetTextColor(), kNone);
    EXPECT_EQ(none->GetIconsetType(), 4);
    EXPECT_EQ(none->GetIconsetIndex(), 0u);
    EXPECT_TRUE(none->GetShowTextValue());
    EXPECT_EQ(none->GetHasGradient(), -1);

    // The value is hidden and the thresholds are 0 and 50 percent. Over the values 5 and 9, the 9
    // lies at 100 percent and takes index 1.
    auto iconRule = []() -> RefPtr<Object> {
        Ref<CellIconInfo> info = CellIconInfo::Create();
        info->SetShowValue(false);
        info->SetCFValueObjects({ CFValueObject::Create(5, S(u"0").get()), CFValueObject::Create(5, S(u"50").get()) });
        return info;
    };
    auto barRule = []() -> RefPtr<Object> {
        Ref<CellDataBarInfo> info = CellDataBarInfo::Create();
        info->SetPosBarFillColor(Rgb(kBlue));
        return info;
    };
    s.Add(2, kCFIconSet, { 0, 0, 0, 1 }, iconRule);
    s.Add(5, kCFDataBar, { 0, 0, 0, 1 }, barRule);
    s.manager->Reset();
    CellCFFormat* both = s.Display(0, 1)->GetCellCFFormat();
    ASSERT_TRUE(both);
    EXPECT_EQ(both->GetFormatsSetFlag(), uint32_t(kCFFormatIcon | kCFFormatDataBar));
    // The icon rule comes first here, with priority 2 against 5, so its hidden value decides
    // although the bar's record would show it.
    EXPECT_FALSE(both->GetShowTextValue());
    EXPECT_TRUE(both->GetApplyIconsetAlignment());
    EXPECT_EQ(both->GetIconsetIndex(), 1u);
    EXPECT_DOUBLE_EQ(both->GetBarValue(), 1);
    EXPECT_FALSE(s.Display(0, 1)->GetShowText());
    int32_t type = 0, index = 0;
    // Null outputs turn the call into a plain question whether the cell has an icon.
    EXPECT_TRUE(s.Display(0, 1)->GetCellIconDisplay(nullptr, nullptr));
    EXPECT_TRUE(s.Display(0, 1)->GetCellIconDisplay(&type, &index));
    EXPECT_EQ(type, 4);
    bool showText = true;
    EXPECT_TRUE(s.sheet->GetCellIconDisplay(0, 1, &type, &index, &showText));
    EXPECT_FALSE(showText);
    double value = 0;
    EXPECT_TRUE(s.sheet->GetCellBarDisplay(0, 0, &value));
    // 5 is the smallest value in the range, so the bar is present but has length 0.
    EXPECT_DOUBLE_EQ(value, 0);

    // Moves the bar ahead of the icons, which must turn the text back on while the icon alignment
    // stays.
    s.low->cf.Find(5)->priority = 1;
    s.low->cf.Add(FakeCFRule {});
    s.low->cf.rules.pop_back();
    // The priority was changed in place, so the list is sorted again to keep the stored rules in
    // priority order.
    std::stable_sort(s.low->cf.rules.begin(), s.low->cf.rules.end(),
        [](const FakeCFRule& a, const FakeCFRule& b) { return a.priority < b.priority; });
    // Built rules are known by their priority, which has just changed, so they are dropped before
    // the results are read again.
    s.manager->CleanupCFRules(-1, -1, -1, -1);
    s.manager->Reset();
    CellCFFormat* barFirst = s.Display(0, 1)->GetCellCFFormat();
    EXPECT_TRUE(barFirst->GetShowTextValue());
    EXPECT_TRUE(barFirst->GetApplyIconsetAlignment());

    s.Add(3, kCFNotContainsBlanks, { 2, 0, 2, 0 }, []() -> RefPtr<Object> {
        Ref<CellBoolBasedWithFormulasInfo> info = CellBoolBasedWithFormulasInfo::Create();
        Ref<FormatInfo> format = FormatInfo::Create();
        Ref<FormatBordersInfo> borders = FormatBordersInfo::Create();
        borders->SetBottomBorder(FormatBorderInfo::Create(2, Rgb(kRed)));
        format->SetBordersInfo_(std::move(borders));
        info->SetFormat(format);
        return info;
    });
    s.manager->Reset();
    CellCFFormat* bottom = s.Display(2, 0)->GetCellCFFormat();
    EXPECT_TRUE(bottom->GetApplyBorderFormatting());
    // Of the bits in 0x78 only 0x10 may be set, since the rule gives a bottom line and no other
    // border.
    EXPECT_EQ(bottom->GetFormatsSetFlag() & 0x78u, 0x10u);
    ASSERT_TRUE(bottom->GetBottomBorder());
    EXPECT_EQ(bottom->GetBottomBorder()->GetBorderColor_(), kRed);
    // The conditional bottom line is the top line the cell below shows.
    const CellBorderLineInfo* below = s.sheet->GetCellBorderDisplay(CellBorderFormat::kTop, 2, 1);
    ASSERT_TRUE(below);
    EXPECT_EQ(below->GetBorderStyle(), 2);
}

TEST(CellCFFormatTest, NumberFormatAndGradient)
{
    CFSheet s;
    s.Set(0, 0, u"0.5");
    s.Add(1, kCFNotContainsBlanks, { 0, 0, 0, 0 }, []() -> RefPtr<Object> {
        Ref<CellBoolBasedWithFormulasInfo> info = CellBoolBasedWithFormulasInfo::Create();
        Ref<FormatInfo> format = FormatInfo::Create();
        Ref<FormatNumberInfo> number = FormatNumberInfo::Create();
        number->SetFormatCode(S(u"0.0%").get());
        format->SetNumberInfo_(std::move(number));
        Ref<FormatBackgroundInfo> background = FormatBackgroundInfo::Create();
        Ref<FormatGradientInfo> gradient = FormatGradientInfo::Create();
        // Five stops are claimed, while two positions and one colour are supplied, so building the
        // gradient must go by what the arrays hold and still give a usable result.
        gradient->SetStopCount(5); // more than the arrays hold
        gradient->SetStopPositions({ 0, 1 });
        gradient->SetStopColors({ Rgb(kRed) });
        background->SetGradient(std::move(gradient));
        format->SetBackgroundInfo_(std::move(background));
        info->SetFormat(format);
        return info;
    });
    s.manager->Setup();
    // The stored value stays 0.5; the rule's code 0.0% only changes the text, to 50.0%.
    EXPECT_EQ(U8(s.sheet->GetCell(0, 0)->GetValueString().get()), "50.0%");
    CellCFFormat* result = s.Display(0, 0)->GetCellCFFormat();
    // 1 stands for a gradient that is present; a cell under no such rule reports -1.
    EXPECT_EQ(result->GetHasGradient(), 1);
    EXPECT_TRUE(result->GetBackgroundGradient());
    EXPECT_TRUE(s.Display(0, 0)->GetBackgroundGradient());
}

TEST(CellCFFormatTest, DisplayTextTakesTheRuleWhetherOrNotTheCellKeepsADisplayFormat)
{
    // A cell written after the rules were set up has no display format
    // until one is asked for; its text is built through one all the same.
    for (bool askedFirst : { false, true }) {
        SCOPED_TRACE(askedFirst ? "display format asked for first" : "text read first");
        // A new sheet for each round, so that a display format made in one round cannot serve the
        // other.
        CFSheet s;
        s.Set(0, 0, u"0.5");
        s.Add(1, kCFNotContainsBlanks, { 0, 0, 0, 1 }, []() -> RefPtr<Object> {
            Ref<CellBoolBasedWithFormulasInfo> info = CellBoolBasedWithFormulasInfo::Create();
            Ref<FormatInfo> format = FormatInfo::Create();
            Ref<FormatNumberInfo> number = FormatNumberInfo::Create();
            number->SetFormatCode(S(u"0.0%").get());
            format->SetNumberInfo_(std::move(number));
            info->SetFormat(format);
            return info;
        });
        s.manager->Setup();
        // Written after Setup() and inside the rule's range, so this is the cell whose display
        // format may not exist yet.
        s.Set(0, 1, u"0.25");
        if (askedFirst) {
            ASSERT_TRUE(s.Display(0, 1));
        }
        EXPECT_EQ(U8(s.sheet->GetCell(0, 1)->GetValueString().get()), "25.0%");
        EXPECT_EQ(U8(s.sheet->GetCell(0, 0)->GetValueString().get()), "50.0%");
        // Outside the rule's range the stored format holds.
        s.Set(1, 1, u"0.25");
        EXPECT_EQ(U8(s.sheet->GetCell(1, 1)->GetValueString().get()), "0.25");
    }
}

// ---- Value edits reach the results

TEST(CFValueEdits, ResultsFollowEveryValueChange)
{
    // Each edit is meant to leave a value that is not above 10 in the judged cell, by a different
    // route through the sheet.
    struct Case {
        const char* what;
        std::function<void(CFSheet&)> edit;
    } cases[] = {
        { "set", [](CFSheet& s) { s.Set(0, 0, u"5"); } },
        { "clear", [](CFSheet& s) { s.sheet->EmptyCell(0, 0, 0); } },
        { "paste from another sheet",
            [](CFSheet& s) {
                s.book.workbook->CreateEmptyWorksheet(S(u"Other").get());
                Worksheet* other = s.book.Sheet(1);
                other->SetCellValue(0, 0, S(u"5").get(), nullptr);
                s.sheet->CopyCellsEx(other, 0, 0, 0, 0, 1, 1, false);
            } },
        { "move", [](CFSheet& s) { s.sheet->MoveCells(3, 0, 0, 0, 1, 1); } },
        { "copy", [](CFSheet& s) { s.sheet->CopyCells(3, 0, 0, 0, 1, 1, false); } },
        { "sort", [](CFSheet& s) { s.sheet->SortRangeByCol(0, 0, 0, 1, 0, true); } },
        { "a formula's input", [](CFSheet& s) { s.Set(4, 0, u"5"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFSheet s;
        s.Set(0, 0, u"12");
        s.Set(0, 1, u"5");
        s.Set(3, 0, u"5");
        s.Set(4, 0, u"12");
        // A3 follows E1, so the last case changes the judged cell without writing to it.
        s.Set(0, 2, u"=E1");
        s.Add(1, kCFCellIs, { 0, 0, 0, 2 }, CellIs(6, { u"10" }, FillFormat(kRed)));
        s.manager->Setup();
        const int32_t row = std::string(c.what) == "a formula's input" ? 2 : 0;
        // Reading before the edit matters: it makes the sheet keep a red result, and only a kept
        // result can go stale. The sheet-level colour read next fills its own path in the same
        // way.
        ASSERT_EQ(s.Display(0, row)->GetBackgroundColor_(), kRed);
        ASSERT_EQ(s.sheet->GetCellBackgroundColorDisplay(0, row), ColorTransformHelper::RGBAToClientColor(kRed));
        c.edit(s);
        EXPECT_EQ(s.Display(0, row)->GetBackgroundColor_(), kNone);
    }
}

TEST(CFValueEdits, AnInputOnAnotherSheetIsFollowed)
{
    // The rule's cell reads another sheet: an edit there reaches this
    // sheet's result, though only the edited sheet's cells changed.
    CFSheet s;
    s.book.workbook->CreateEmptyWorksheet(S(u"Other").get());
    Worksheet* other = s.book.Sheet(1);
    other->SetCellValue(0, 0, S(u"12").get(), nullptr);
    s.Set(0, 0, u"=Other!A1");
    s.Add(1, kCFCellIs, { 0, 0, 0, 0 }, CellIs(6, { u"10" }, FillFormat(kRed)));
    s.manager->Setup();
    // The first read gives the sheet a result to keep, so the edits below test that it is renewed.
    // They go both ways, 12 to 5 and 5 to 20, to show that the link survives the first change.
    ASSERT_EQ(s.Display(0, 0)->GetBackgroundColor_(), kRed);
    other->SetCellValue(0, 0, S(u"5").get(), nullptr);
    EXPECT_EQ(s.Display(0, 0)->GetBackgroundColor_(), kNone);
    other->SetCellValue(0, 0, S(u"20").get(), nullptr);
    EXPECT_EQ(s.Display(0, 0)->GetBackgroundColor_(), kRed);
}

TEST(CFValueEdits, ARuleReadingADeletedSheetReadsRefError)
{
    // The rule's parsed tree points at the sheet: once the sheet is gone
    // the rule must not reach it (nor revive it under a new sheet of the
    // same name).
    CFSheet s;
    s.book.workbook->CreateEmptyWorksheet(S(u"Data").get());
    s.book.Sheet(1)->SetCellValue(0, 0, S(u"12").get(), nullptr);
    s.Set(0, 0, u"1");
    s.Add(1, kCFExpression, { 0, 0, 0, 0 }, WithFormulas({ u"Data!A1>10" }, FillFormat(kRed)));
    s.manager->Setup();
    ASSERT_EQ(s.Display(0, 0)->GetBackgroundColor_(), kRed);
    ASSERT_TRUE(s.book.workbook->DeleteWorksheet(1));
    s.book.workbook->CreateEmptyWorksheet(S(u"Data").get());
    // 50 would also pass Data!A1>10, so a rule that found the new sheet by its name would turn the
    // cell red again.
    s.book.Sheet(1)->SetCellValue(0, 0, S(u"50").get(), nullptr);
    // Forces a fresh evaluation, so the missing fill comes from the rule's present state and not
    // from a kept result.
    s.sheet->ClearCache();
    EXPECT_EQ(s.Display(0, 0)->GetBackgroundColor_(), kNone);
}

TEST(CFValueEdits, RankRulesRecomputeAfterAnEdit)
{
    CFSheet s;
    s.Set(0, 0, u"1");
    s.Set(0, 1, u"2");
    s.Add(1, kCFTop10, { 0, 0, 0, 1 }, []() -> RefPtr<Object> {
        Ref<CellTop10Info> info = CellTop10Info::Create(1);
        info->SetFormat(FillFormat(kRed));
        return info;
    });
    s.manager->Setup();
    // With rank 1 the larger of 1 and 2 is marked. This read also makes the rule compute its
    // threshold, which the edit below has to invalidate.
    EXPECT_EQ(s.Display(0, 1)->GetBackgroundColor_(), kRed);
    // Even a back-end that does not report the change: the edit itself
    // marks the rule's data stale.
    s.sheet->GetCell(0, 0)->SetNumericValue_(7, 2, 0);
    s.sheet->ClearCache();
    EXPECT_EQ(s.Display(0, 1)->GetBackgroundColor_(), kNone);
    EXPECT_EQ(s.Display(0, 0)->GetBackgroundColor_(), kRed);
}

} // namespace
} // namespace kelmo::sheettest
