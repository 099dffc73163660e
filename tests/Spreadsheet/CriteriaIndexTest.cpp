// COUNTIF, SUMIF, COUNTIFS, SUMIFS, RANK, LARGE, SMALL and MATCH of type 1
// answered from the workbook's criteria summaries and lookup index against
// the same calls walked: equal answers (sums to the last bit) over random
// columns of mixed kinds and random edits, the summaries dropped with the
// cells they cover, ranges holding formulas walked, whole-column ranges
// summarised over the cells that exist.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Functions/Statistics/CriteriaIndex.h"
#include "Engine/Spreadsheet/DefinedName.h"
#include "Engine/Spreadsheet/Functions/Lookup/LookupIndex.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

// Tested values in A1:A150 and E1:E150, added values in B1:B150; criteria
// in C and D; the calls from column G on, one row each.
constexpr int32_t kCriteriaRows = 150;
constexpr int32_t kCriteriaFormulas = 30;
constexpr int32_t kCriteriaFirstCall = 6;

struct CriteriaBook {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());

    void Put(int32_t col, int32_t row, const std::string& entry) { TypeEntry(*sheet, col, row, entry); }
    // A number by its bits, so sums must agree exactly (-0 as 0: which of
    // two equal order statistics is taken is free); anything else as shown.
    std::string Exact(int32_t col, int32_t row)
    {
        Cell* cell = sheet->GetCell(col, row);
        if (!cell)
            return std::string();
        CellStack stack;
        CellContentBase* value = cell->GetEvaluatedValue(&stack);
        if (value && WorkbookHelper::GetCellContentType(value, cell->GetContext(), &stack) == 2) {
            const double number = value->GetNumberValue(cell->GetContext(), &stack, nullptr);
            return std::to_string(std::bit_cast<uint64_t>(number == 0 ? 0.0 : number));
        }
        return U8(cell->GetValueString().get());
    }
    std::vector<std::string> Results(int32_t calls)
    {
        std::vector<std::string> shown;
        for (int32_t r = 0; r < kCriteriaFormulas; ++r)
            for (int32_t c = kCriteriaFirstCall; c < kCriteriaFirstCall + calls; ++c)
                shown.push_back(Exact(c, r));
        return shown;
    }
};

TEST(CriteriaIndex, RandomColumnsAndEditsAnswerAsTheWalk)
{
    // More rounds or another seed by hand: KELMO_CRITERIA_ROUNDS, KELMO_CRITERIA_SEED.
    const char* roundsText = std::getenv("KELMO_CRITERIA_ROUNDS");
    const char* seedText = std::getenv("KELMO_CRITERIA_SEED");
    const int rounds = roundsText ? std::atoi(roundsText) : 5;
    std::mt19937 random(seedText ? uint32_t(std::strtoul(seedText, nullptr, 10)) : 20261218u);
    auto pick = [&](int32_t n) { return int32_t(random() % uint32_t(n)); };
    // Kinds mixed: numbers (equal 2 and 2.0, 0 and -0, fractions whose sums
    // depend on order), dates, texts differing in case, numeric texts,
    // empty texts, logicals, errors, empty cells.
    const char* values[] = { "1", "2", "2.0", "0", "-0", "5", "0.1", "0.2", "0.3", "1e17", "-1e17", "7.25", "1/2/2020",
        "12/31/2019", "apple", "APPLE", "Apple", "applesauce", "pear", "x", "'5", "'2", "'0.1", "'", "TRUE", "FALSE",
        "#N/A", "#DIV/0!", "", "", "",
        "Stra\xc3\x9f"
        "e",
        "STRASSE", "*", "a*b" };
    const char* criteria[] = { "5", "'=5", "'<>5", "'>2", "'<=0", "'<0.3", "'>=0.1", "'>=", "'<>", "'=", "'<", "'>",
        "'apple", "'<>apple", "'APPLE", "'a*", "'~*", "'?", "'<pear", "TRUE", "'<>TRUE", "FALSE", "#N/A", "'<>#N/A",
        "'#DIV/0!", "'>1/1/2020", "'<=12/31/2019", "'5", "0.1", "-0", "'x", "'strasse",
        "'Stra\xc3\x9f"
        "e",
        "'*", "99", "" };
    const char* ranks[] = { "1", "2", "0", "5", "0.1", "99", "-0" };
    const int32_t valueCount = int32_t(std::size(values));
    const std::string last = std::to_string(kCriteriaRows);
    const std::string a = "$A$1:$A$" + last, b = "$B$1:$B$" + last, e = "$E$1:$E$" + last;
    const std::vector<std::string> calls = {
        "=COUNTIF(" + a + ",C{r})",
        "=COUNTIF($A:$A,C{r})",
        "=SUMIF(" + a + ",C{r}," + b + ")",
        "=SUMIF(" + a + ",C{r})",
        "=SUMIF(" + a + ",C{r},$B$1)",
        "=COUNTIFS(" + a + ",C{r}," + e + ",D{r})",
        "=SUMIFS(" + b + "," + a + ",C{r}," + e + ",D{r})",
        "=SUMIFS(" + b + "," + a + ",C{r})",
        "=RANK(F{r}," + a + ")",
        "=RANK.AVG(F{r},$A:$A,1)",
        "=RANK.EQ(F{r}," + b + ",-1)",
        "=LARGE(" + a + ",F{r})",
        "=SMALL($B:$B,F{r})",
        "=MATCH(F{r}," + a + ",1)",
        "=MATCH(F{r},$B:$B)",
    };
    const int32_t callCount = int32_t(calls.size());
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CriteriaBook indexed, walked;
        walked.workbook->GetLookupIndex().SetEnabled(false);
        auto both = [&](int32_t col, int32_t row, const std::string& entry) {
            indexed.Put(col, row, entry);
            walked.Put(col, row, entry);
        };
        // Few distinct values in some rounds, so classes hold many cells.
        const int32_t spread = round % 2 ? valueCount : 8;
        // Every third round puts a formula in some ranges now and then.
        const bool formulas = round % 3 == 2;
        auto value = [&]() -> std::string {
            if (formulas && pick(150) == 0)
                return "=1+" + std::to_string(pick(3));
            return values[pick(spread)];
        };
        auto criterion = [&]() { return std::string(criteria[pick(int32_t(std::size(criteria)))]); };
        for (int32_t r = 0; r < kCriteriaRows; ++r) {
            both(0, r, value());
            both(1, r, value());
            both(4, r, value());
        }
        for (int32_t r = 0; r < kCriteriaFormulas; ++r) {
            both(2, r, criterion());
            both(3, r, criterion());
            both(5, r, ranks[pick(int32_t(std::size(ranks)))]);
            for (int32_t c = 0; c < callCount; ++c) {
                std::string text = calls[size_t(c)];
                for (size_t at; (at = text.find("{r}")) != std::string::npos;)
                    text.replace(at, 3, std::to_string(r + 1));
                both(kCriteriaFirstCall + c, r, text);
            }
        }
        ASSERT_EQ(indexed.Results(callCount), walked.Results(callCount));
        for (int step = 0; step < 10; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            for (int edits = 1 + pick(4); edits > 0; --edits) {
                const int32_t row = pick(kCriteriaRows);
                switch (pick(5)) {
                case 0:
                    both(2 + pick(2), pick(kCriteriaFormulas), criterion());
                    break;
                case 1:
                    both(1, row, value());
                    break;
                case 2:
                    both(4, row, value());
                    break;
                default:
                    both(0, row, value());
                    break;
                }
            }
            ASSERT_EQ(indexed.Results(callCount), walked.Results(callCount));
        }
        // Without formulas, answers came from the summaries, not only from
        // walks.
        if (!formulas) {
            EXPECT_GT(indexed.workbook->GetLookupIndex().GetCriteriaIndex().GetAnswerCount(), 0u);
        }
        EXPECT_EQ(walked.workbook->GetLookupIndex().GetCriteriaIndex().GetAnswerCount(), 0u);
    }
}

TEST(CriteriaIndex, EditsDropOnlyTheRangesTheyMeet)
{
    CriteriaBook book;
    for (int32_t r = 0; r < 100; ++r) {
        book.sheet->DoSetCellNumericValue(0, r, r % 10, 2, 0, false);
        book.sheet->DoSetCellNumericValue(1, r, r, 2, 0, false);
    }
    book.workbook->ClearCache();
    CriteriaIndex& index = book.workbook->GetLookupIndex().GetCriteriaIndex();
    book.Put(3, 0, "=COUNTIF(A1:A100,\">=5\")");
    book.Put(3, 1, "=SUMIF(A1:A100,3,B1:B100)");
    EXPECT_EQ(book.Exact(3, 0), std::to_string(std::bit_cast<uint64_t>(50.0)));
    // 3 + 13 + ... + 93
    EXPECT_EQ(book.Exact(3, 1), std::to_string(std::bit_cast<uint64_t>(480.0)));
    EXPECT_EQ(index.GetSummaryCount(), 2u);
    // An edit beside the ranges keeps both; one in column B drops the sum's
    // only.
    book.Put(4, 50, "1");
    EXPECT_EQ(index.GetSummaryCount(), 2u);
    book.Put(1, 3, "1000");
    EXPECT_EQ(index.GetSummaryCount(), 1u);
    EXPECT_EQ(book.Exact(3, 1), std::to_string(std::bit_cast<uint64_t>(1477.0)));
    EXPECT_EQ(index.GetSummaryCount(), 2u);
    // A formula in the range: the walk answers, and follows the formula's
    // inputs.
    book.Put(0, 5, "=E1");
    book.Put(3, 2, "=COUNTIF(A1:A100,7)");
    EXPECT_EQ(book.Exact(3, 2), std::to_string(std::bit_cast<uint64_t>(10.0)));
    book.Put(4, 0, "7");
    EXPECT_EQ(book.Exact(3, 2), std::to_string(std::bit_cast<uint64_t>(11.0)));
    book.workbook->ClearCache();
    EXPECT_EQ(index.GetSummaryCount(), 0u);
}

TEST(CriteriaIndex, WholeSheetRangesSummariseOnlyTheCellsThatExist)
{
    // Values on one sheet, the calls on another: a whole-sheet range costs
    // the 200 cells, the places without a cell are counted at once.
    CriteriaBook book;
    Worksheet* data = book.workbook->CreateEmptyWorksheet(S(u"Data").get());
    for (int32_t r = 0; r < 200; ++r)
        data->DoSetCellNumericValue(r % 7, r * 37, r % 5, 2, 0, false);
    book.workbook->ClearCache();
    book.Put(0, 0, "=COUNTIF(Data!A:XFD,\"<>3\")");
    book.Put(0, 1, "=COUNTIFS(Data!A:XFD,3,Data!A:XFD,3)");
    book.Put(0, 2, "=SUMIF(Data!A:XFD,4)");
    book.Put(0, 3, "=COUNTIF(Data!A:XFD,\">=\")");
    const double places = 1048576.0 * 16384.0;
    EXPECT_EQ(book.Exact(0, 0), std::to_string(std::bit_cast<uint64_t>(places - 40)));
    EXPECT_EQ(book.Exact(0, 1), std::to_string(std::bit_cast<uint64_t>(40.0)));
    EXPECT_EQ(book.Exact(0, 2), std::to_string(std::bit_cast<uint64_t>(160.0)));
    // Only operators: every number >= 0 (all 200) and no empty place.
    EXPECT_EQ(book.Exact(0, 3), std::to_string(std::bit_cast<uint64_t>(200.0)));
    EXPECT_EQ(book.workbook->GetLookupIndex().GetCriteriaIndex().GetAnswerCount(), 4u);
}

TEST(CriteriaIndex, HundredThousandCountIfsOverAWholeColumnStayLinear)
{
    // Each row counts its key over the whole column: walked, this is 1e10
    // cell tests and would not finish within the test's time.
    constexpr int32_t kRows = 100000;
    CriteriaBook book;
    for (int32_t r = 0; r < kRows; ++r)
        book.sheet->DoSetCellNumericValue(0, r, double(r % 1000), 2, 0, false);
    book.workbook->ClearCache();
    Ref<DefinedName> shape = DefinedName::Create(
        S(u"shape").get(), S(u"=COUNTIF($A:$A,MOD(ROW(),1000))+RANK(MOD(ROW(),1000),$A:$A,1)").get(), -1);
    CellContentBase* tree = shape->ParseCellContent(book.sheet);
    ASSERT_NE(tree, nullptr);
    for (int32_t r = 0; r < kRows; ++r) {
        RefPtr<Cell> cell = book.sheet->GetOrCreateCell(2, r);
        RefPtr<CellContentBase> copy = tree->Clone_();
        WorkbookHelper::MakeReferencesAbsolute(copy.get(), cell->GetContext());
        cell->SetContent(copy.get(), true);
    }
    book.workbook->ClearCache();
    // Each key 0..999 appears 100 times; key k ranks 100 k + 1 ascending.
    for (int32_t r : { 0, 1, 998, 999, 54321, kRows - 1 }) {
        const double key = double((r + 1) % 1000);
        EXPECT_EQ(book.Exact(2, r), std::to_string(std::bit_cast<uint64_t>(100 + 100 * key + 1))) << r;
    }
    for (int32_t r = 0; r < kRows; ++r)
        ASSERT_FALSE(book.Exact(2, r).empty());
}

} // namespace
} // namespace kelmo::sheettest
