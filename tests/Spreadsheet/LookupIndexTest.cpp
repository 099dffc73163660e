// Exact look-ups answered from the workbook's per-line index against the
// same look-ups walked: equal answers through random edits, the index
// dropped with the cells it covers, lines holding formulas walked.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/DefinedName.h"
#include "Engine/Spreadsheet/Functions/Lookup/LookupIndex.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

// The table: keys in A1:A150 with payloads in B, and the same keys across
// row 200 (A200:ET200) with payloads in row 201. Sought values in C; the
// look-ups in D (VLOOKUP), E (MATCH), F (HLOOKUP), G (MATCH across).
constexpr int32_t kLookupRows = 150;
constexpr int32_t kLookupFormulas = 40;

struct LookupBook {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());

    void Put(int32_t col, int32_t row, const std::string& entry) { TypeEntry(*sheet, col, row, entry); }
    std::string Shown(int32_t col, int32_t row)
    {
        Cell* cell = sheet->GetCell(col, row);
        return cell ? U8(cell->GetValueString().get()) : std::string();
    }
    std::vector<std::string> Results()
    {
        std::vector<std::string> shown;
        for (int32_t r = 0; r < kLookupFormulas; ++r)
            for (int32_t c = 3; c <= 6; ++c)
                shown.push_back(Shown(c, r));
        return shown;
    }
};

std::string LookupColumnName(int32_t col)
{
    std::string name;
    for (int32_t n = col + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), char('A' + (n - 1) % 26));
    return name;
}

TEST(LookupIndex, RandomTablesAndEditsAnswerAsTheWalk)
{
    // More rounds or another seed by hand: KELMO_LOOKUP_ROUNDS, KELMO_LOOKUP_SEED.
    const char* roundsText = std::getenv("KELMO_LOOKUP_ROUNDS");
    const char* seedText = std::getenv("KELMO_LOOKUP_SEED");
    const int rounds = roundsText ? std::atoi(roundsText) : 6;
    std::mt19937 random(seedText ? uint32_t(std::strtoul(seedText, nullptr, 10)) : 20261218u);
    auto pick = [&](int32_t n) { return int32_t(random() % uint32_t(n)); };
    // Kinds mixed: numbers (2 and 2.0 alike, 0 and -0), texts differing in
    // case, numeric texts, logicals, errors, empty cells; a formula now and
    // then makes the line one the index leaves to the walk.
    const char* pool[] = { "1", "2", "2.0", "0", "-0", "5", "7.25", "apple", "APPLE", "Apple", "pear", "x", "'5", "'2",
        "'", "TRUE", "FALSE", "#N/A", "#DIV/0!", "", "",
        "Stra\xc3\x9f"
        "e",
        "STRASSE" };
    const char* sought[] = { "2", "0", "5", "7.25", "99", "apple", "Pear", "'5", "'2", "TRUE", "FALSE", "x", "=\"\"",
        "strasse", "=NA()" };
    const int32_t poolSize = int32_t(std::size(pool));
    const std::string last = LookupColumnName(kLookupRows - 1);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        LookupBook indexed, walked;
        walked.workbook->GetLookupIndex().SetEnabled(false);
        auto both = [&](int32_t col, int32_t row, const std::string& entry) {
            indexed.Put(col, row, entry);
            walked.Put(col, row, entry);
        };
        auto entry = [&]() -> std::string {
            if (pick(60) == 0)
                return "=1+" + std::to_string(pick(3));
            return pool[pick(poolSize)];
        };
        for (int32_t r = 0; r < kLookupRows; ++r) {
            std::string key = entry();
            both(0, r, key);
            both(1, r, "=ROW()");
            both(r, 199, key);
            both(r, 200, "=COLUMN()");
        }
        for (int32_t r = 0; r < kLookupFormulas; ++r) {
            both(2, r, sought[pick(int32_t(std::size(sought)))]);
            const std::string at = "C" + std::to_string(r + 1);
            const std::string flag = pick(2) ? "FALSE" : "0";
            both(3, r, "=VLOOKUP(" + at + ",$A$1:$B$" + std::to_string(kLookupRows) + ",2," + flag + ")");
            both(4, r, "=MATCH(" + at + ",$A$1:$A$" + std::to_string(kLookupRows) + ",0)");
            both(5, r, "=HLOOKUP(" + at + ",$A$200:$" + last + "$201,2," + flag + ")");
            both(6, r, "=MATCH(" + at + ",$A$200:$" + last + "$200,0)");
        }
        ASSERT_EQ(indexed.Results(), walked.Results());
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            for (int edits = 1 + pick(4); edits > 0; --edits) {
                switch (pick(4)) {
                case 0: // a sought value
                    both(2, pick(kLookupFormulas), sought[pick(int32_t(std::size(sought)))]);
                    break;
                case 1: // a key across
                    both(pick(kLookupRows), 199, entry());
                    break;
                default: // a key down
                    both(0, pick(kLookupRows), entry());
                    break;
                }
            }
            ASSERT_EQ(indexed.Results(), walked.Results());
        }
        // Answers came from the index, not only from walks.
        EXPECT_GT(indexed.workbook->GetLookupIndex().GetAnswerCount(), 0u);
        EXPECT_EQ(walked.workbook->GetLookupIndex().GetAnswerCount(), 0u);
    }
}

TEST(LookupIndex, EditsDropOnlyTheLinesTheyMeet)
{
    LookupBook book;
    for (int32_t r = 0; r < 100; ++r) {
        book.sheet->DoSetCellNumericValue(0, r, r * 10, 2, 0, false);
        book.sheet->DoSetCellNumericValue(1, r, r, 2, 0, false);
    }
    book.workbook->ClearCache();
    book.Put(3, 0, "=MATCH(500,A1:A100,0)");
    book.Put(3, 1, "=MATCH(7,B1:B100,0)");
    EXPECT_EQ(book.Shown(3, 0), "51");
    EXPECT_EQ(book.Shown(3, 1), "8");
    LookupIndex& index = book.workbook->GetLookupIndex();
    EXPECT_EQ(index.GetIndexCount(), 2u);
    // An edit beside the lines keeps both; one in column A drops A's only.
    book.Put(4, 50, "1");
    EXPECT_EQ(index.GetIndexCount(), 2u);
    book.Put(0, 20, "500");
    EXPECT_EQ(index.GetIndexCount(), 1u);
    EXPECT_EQ(book.Shown(3, 0), "21");
    EXPECT_EQ(index.GetIndexCount(), 2u);
    // A formula on the line: the walk answers, and stays right as the
    // formula's inputs change.
    book.Put(0, 5, "=E1*100");
    book.Put(3, 2, "=MATCH(100,A1:A100,0)");
    EXPECT_EQ(book.Shown(3, 2), "11");
    book.Put(4, 0, "1");
    EXPECT_EQ(book.Shown(3, 2), "6");
    // A cleared cache clears every index.
    book.workbook->ClearCache();
    EXPECT_EQ(index.GetIndexCount(), 0u);
}

TEST(LookupIndex, HundredThousandLookupsOverHundredThousandRowsStayLinear)
{
    // Each row looks up a key of the table: walked, this is 5e9 cell reads
    // and would not finish within the test's time; indexed, it is instant.
    constexpr int32_t kRows = 100000;
    LookupBook book;
    for (int32_t r = 0; r < kRows; ++r) {
        book.sheet->DoSetCellNumericValue(0, r, double((r * 7919) % kRows), 2, 0, false);
        book.sheet->DoSetCellNumericValue(1, r, r, 2, 0, false);
    }
    book.workbook->ClearCache();
    Ref<DefinedName> shape = DefinedName::Create(
        S(u"shape").get(), S(u"=VLOOKUP(ROW()-1,$A$1:$B$100000,2,FALSE)+MATCH(ROW()-1,$A$1:$A$100000,0)").get(), -1);
    CellContentBase* tree = shape->ParseCellContent(book.sheet);
    ASSERT_NE(tree, nullptr);
    for (int32_t r = 0; r < kRows; ++r) {
        RefPtr<Cell> cell = book.sheet->GetOrCreateCell(2, r);
        RefPtr<CellContentBase> copy = tree->Clone_();
        WorkbookHelper::MakeReferencesAbsolute(copy.get(), cell->GetContext());
        cell->SetContent(copy.get(), true);
    }
    book.workbook->ClearCache();
    // Row r holds key (r * 7919) % kRows; key k sits in the row r with
    // r * 7919 = k (mod kRows).
    for (int32_t k : { 0, 1, 7919, 54321, kRows - 1 }) {
        int32_t r = 0;
        while ((int64_t(r) * 7919) % kRows != k)
            ++r;
        EXPECT_EQ(book.Shown(2, k), std::to_string(r + r + 1)) << k;
    }
    for (int32_t k = 0; k < kRows; ++k)
        ASSERT_FALSE(book.Shown(2, k).empty());
}

} // namespace
} // namespace kelmo::sheettest
