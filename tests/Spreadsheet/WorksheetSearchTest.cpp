// Searching sheets: the find bar's next/previous match and the list of every
// occurrence, with match kinds, case, where to look, the walk's order and
// texts whose case folding changes length.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/SpreadsheetSearch.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kelmo {
namespace {

using sheettest::S;
using sheettest::U8;

// A cell that shows its position and records each time it is tested.
class VisitedContent final : public CellValueContentBase {
public:
    // visits is borrowed and must outlive the cell's reads, so the tests declare the vector before
    // the workbook. A position is recorded when the text value is asked for, as (row, col), the
    // reverse of the parameter order here.
    VisitedContent(int32_t col, int32_t row, std::vector<std::pair<int32_t, int32_t>>* visits)
        : CellValueContentBase(nullptr),
          m_col(col),
          m_row(row),
          m_visits(visits)
    {
    }
    int32_t DoGetCellType(CellContext*, CellStack*) override { return 1; }
    RefPtr<String> DoGetTextValue(CellContext*, CellStack*, WorksheetError*) override
    {
        m_visits->push_back({ m_row, m_col });
        return S(u"cell");
    }
    RefPtr<String> DoGetEditString(bool) const override { return S(u"cell"); }

private:
    int32_t m_col, m_row;
    std::vector<std::pair<int32_t, int32_t>>* m_visits;
};

// Kind 0 is equal, 1 starts with, 2 ends with and 3 contains; 4 matches nothing, not even an equal
// text. The question is put to the cell's text, so a cell "def" does not end with "abcdef". With
// case ignored, lengths mean something only after folding: "STRASSE" has 7 units and the spelling
// with a sharp s has 6, yet they match.
TEST(WorksheetSearch, MatchValueKindsAndCase)
{
    struct Case {
        const char16_t* text;
        const char16_t* cell;
        bool matchCase;
        int32_t kind;
        bool expected;
    } cases[] = {
        { u"abc", u"ABCdef", false, 1, true },
        { u"abc", u"ABCdef", true, 1, false },
        { u"abc", u"abcdef", true, 1, true },
        { u"def", u"abcDEF", false, 2, true },
        { u"def", u"abcDEF", true, 2, false },
        // Ends with (and starts with) a shorter cell text: only when equal.
        { u"abcdef", u"def", true, 2, false },
        { u"def", u"def", true, 2, true },
        { u"abcdef", u"abc", true, 1, false },
        { u"cd", u"abcdef", true, 3, true },
        { u"CD", u"abcdef", true, 3, false },
        { u"CD", u"abcdef", false, 3, true },
        { u"abc", u"abc", true, 0, true },
        { u"abc", u"abcd", true, 0, false },
        { u"ABC", u"abc", false, 0, true },
        { u"", u"", true, 0, true },
        { u"", u"x", true, 0, false },
        { u"x", u"", true, 1, false },
        // Case folding that changes length: "STRASSE" finds the sharp s.
        { u"STRASSE", u"stra\u00dfe", false, 3, true },
        { u"stra\u00dfe", u"STRASSE", false, 0, true },
        { u"abc", u"abc", true, 4, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.text).get()) + " in " + U8(S(c.cell).get()) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(Worksheet::MatchValue(S(c.text).get(), S(c.cell).get(), c.matchCase, c.kind), c.expected);
    }
}

// The cell shows 3 while its formula text is =1+2. lookIn 0 tests the value, 1 the formula and 2
// both, so "+" is found with 2 but not with 0, and "3" with 2 but not with 1.
TEST(WorksheetSearch, LookingInValuesAndFormulas)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"S").get());
    sheet->SetCellValue(0, 0, S(u"=1+2").get(), nullptr);
    ASSERT_EQ(U8(sheet->GetCellValue(0, 0).get()), "3");
    struct Case {
        const char16_t* text;
        int32_t lookIn;
        bool matches;
        bool inValue;
    } cases[] = {
        { u"3", 2, true, true },
        { u"+", 2, true, false },
        { u"3", 1, false, false },
        { u"+", 0, false, false },
        { u"1+2", 1, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.text).get()) + " look in " + std::to_string(c.lookIn));
        // The flag starts as the opposite of the expected answer, so a call that leaves it
        // unwritten fails the check.
        bool inValue = !c.inValue;
        EXPECT_EQ(sheet->MatchCell(0, 0, S(c.text).get(), true, 3, c.lookIn, &inValue), c.matches);
        if (c.matches) {
            EXPECT_EQ(inValue, c.inValue);
        }
        int32_t col = -1, row = -1;
        // With a single cell and the start included, Search has to agree with MatchCell.
        EXPECT_EQ(sheet->Search(S(c.text).get(), 0, 0, true, false, true, 3, c.lookIn, &col, &row, nullptr), c.matches);
    }
    bool untouched = true;
    // (5, 5) holds no cell and still matches. MatchValue is stricter: under kind 0 an empty text
    // equals only an empty one.
    EXPECT_TRUE(sheet->MatchCell(5, 5, S(u"").get(), true, 0, 0, &untouched)) << "an empty text matches every cell";
    EXPECT_TRUE(untouched);
}

// "absent" matches no cell, so each walk runs to its end and the visits show the whole order. The
// start is a place in row order, not the corner of a block: forward from row 2, column 1, the walk
// goes on to column 0 of row 3.
TEST(WorksheetSearch, TheWalkVisitsCellsInRowOrderFromTheStart)
{
    std::vector<std::pair<int32_t, int32_t>> visits;
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"S").get());
    for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 3; ++c)
            sheet->GetOrCreateCell(c, r)->SetContent(adoptRef(new VisitedContent(c, r, &visits)).get(), false);
    }
    struct Case {
        const char* what;
        int32_t col, row;
        // includeStart false skips a start only if the walk really passes it. Going backward from
        // column 9, row 9, the last cell (row 3, column 2) is still tested, as is the first cell
        // going forward from (-5, -5). Backward from row -1 there is nothing left to test, even
        // with the start included.
        bool includeStart, backwards;
        std::vector<std::pair<int32_t, int32_t>> expected; // (row, col)
    } cases[] = {
        { "backward from row 3, column 2", 2, 3, true, true,
            { { 3, 2 }, { 3, 1 }, { 3, 0 }, { 2, 2 }, { 2, 1 }, { 2, 0 }, { 1, 2 }, { 1, 1 }, { 1, 0 }, { 0, 2 },
                { 0, 1 }, { 0, 0 } } },
        { "forward from row 2, column 1, start skipped", 1, 2, false, false,
            { { 2, 2 }, { 3, 0 }, { 3, 1 }, { 3, 2 } } },
        { "forward from the last cell, start skipped", 2, 3, false, false, {} },
        { "backward from past the used area", 9, 9, false, true,
            { { 3, 2 }, { 3, 1 }, { 3, 0 }, { 2, 2 }, { 2, 1 }, { 2, 0 }, { 1, 2 }, { 1, 1 }, { 1, 0 }, { 0, 2 },
                { 0, 1 }, { 0, 0 } } },
        { "forward from before the sheet", -5, -5, false, false,
            { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 }, { 1, 1 }, { 1, 2 }, { 2, 0 }, { 2, 1 }, { 2, 2 }, { 3, 0 },
                { 3, 1 }, { 3, 2 } } },
        { "backward from before the sheet", 0, -1, true, true, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        visits.clear();
        // A text still cached from the previous case would be returned without recording a visit.
        sheet->ClearCache();
        EXPECT_FALSE(sheet->Search(
            S(u"absent").get(), c.col, c.row, c.includeStart, c.backwards, true, 3, 0, nullptr, nullptr, nullptr));
        EXPECT_EQ(visits, c.expected);
    }
}

// The cost has to follow the held cells, not the area, which is 16384 * 1048576 = 17179869184
// places. An empty text also matches places that hold no cell, so its answer is simply the
// neighbouring place.
TEST(WorksheetSearch, AFarCellIsReachedWithoutWalkingEveryPlace)
{
    // A1, D6 and XFD1048576 make a used area of 17 billion places; the walk
    // tests the three cells alone, in order both ways.
    std::vector<std::pair<int32_t, int32_t>> visits;
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"S").get());
    const std::pair<int32_t, int32_t> held[] = { { 0, 0 }, { 5, 3 }, { 1048575, 16383 } }; // (row, col)
    for (auto [r, c] : held)
        sheet->GetOrCreateCell(c, r)->SetContent(adoptRef(new VisitedContent(c, r, &visits)).get(), false);
    EXPECT_FALSE(sheet->Search(S(u"absent").get(), 0, 0, true, false, true, 3, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(visits, (std::vector<std::pair<int32_t, int32_t>> { { 0, 0 }, { 5, 3 }, { 1048575, 16383 } }));
    visits.clear();
    sheet->ClearCache();
    EXPECT_FALSE(sheet->Search(S(u"absent").get(), 16383, 1048575, true, true, true, 3, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(visits, (std::vector<std::pair<int32_t, int32_t>> { { 1048575, 16383 }, { 5, 3 }, { 0, 0 } }));
    visits.clear();
    sheet->ClearCache();
    EXPECT_FALSE(sheet->Search(S(u"absent").get(), 3, 5, false, true, true, 3, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(visits, (std::vector<std::pair<int32_t, int32_t>> { { 0, 0 } })) << "the start skipped going back";
    int32_t col = -1, row = -1;
    // The start, D6, also reads "cell" but is skipped, so the next match is the far corner.
    ASSERT_TRUE(sheet->Search(S(u"cell").get(), 3, 5, false, false, true, 3, 0, &col, &row, nullptr));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(16383, 1048575));
    ASSERT_TRUE(sheet->Search(S(u"").get(), 3, 5, false, false, true, 3, 0, &col, &row, nullptr));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(4, 5)) << "an empty text matches the next place, held or not";
    // After the last column the walk goes on at column 0 of the next row. The row is 16384 places
    // wide here because XFD1048576 stretches the used area.
    ASSERT_TRUE(sheet->Search(S(u"").get(), 16383, 5, false, false, true, 3, 0, &col, &row, nullptr));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(0, 6));
    // The same step in reverse: before column 0 comes the last column of the row above.
    ASSERT_TRUE(sheet->Search(S(u"").get(), 0, 6, false, true, true, 3, 0, &col, &row, nullptr));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(16383, 5));
    // No place follows the far corner, so even an empty text finds nothing.
    EXPECT_FALSE(sheet->Search(S(u"").get(), 16383, 1048575, false, false, true, 3, 0, &col, &row, nullptr));
}

TEST(WorksheetSearch, FindsTheNextMatchOnlyAfterTheStart)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"S").get());
    sheet->SetCellValue(0, 0, S(u"needle").get(), nullptr);
    sheet->SetCellValue(1, 1, S(u"hay").get(), nullptr);
    sheet->SetCellValue(0, 2, S(u"a needle").get(), nullptr);
    // This cell makes (1, 2) the last place of the used area, where the no-wrap and backward
    // checks below start.
    sheet->SetCellValue(1, 2, S(u"end").get(), nullptr);
    int32_t col = -1, row = -1;
    bool inValue = false;
    // The start matches too but is skipped; if it were kept, repeating the search from each match
    // would stay on the same cell.
    ASSERT_TRUE(sheet->Search(S(u"needle").get(), 0, 0, false, false, true, 3, 0, &col, &row, &inValue));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(0, 2));
    EXPECT_TRUE(inValue);
    ASSERT_TRUE(sheet->Search(S(u"needle").get(), 0, 0, true, false, true, 3, 0, &col, &row, nullptr));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(0, 0));
    EXPECT_FALSE(sheet->Search(S(u"needle").get(), 1, 2, false, false, true, 3, 0, &col, &row, nullptr))
        << "no wrap-around from the last cell, though earlier cells match";
    ASSERT_TRUE(sheet->Search(S(u"needle").get(), 1, 2, false, true, true, 1, 0, &col, &row, nullptr));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(0, 0)) << "starts-with skips \"a needle\"";
    // A sheet without cells has no place to test, so even an empty text with the start included
    // fails.
    Ref<Workbook> empty = Workbook::Create();
    EXPECT_FALSE(empty->CreateEmptyWorksheet(S(u"E").get())
                     ->Search(S(u"").get(), 0, 0, true, false, true, 3, 0, nullptr, nullptr, nullptr));
}

// Matches do not overlap: after "aa" at 0 in "aaaa" the scan goes on at 2, not 1. Offsets count
// UTF-16 units: the emoji takes 2, so "ab" is found at 2 and again at 2 + 2 + 2 = 6. In the sharp
// s case only the second word matches, at 6 + 1 + 4 = 11.
TEST(WorksheetSearch, CollectingEveryOccurrence)
{
    struct Case {
        const char* what;
        // A null entry leaves its row without a cell. The lone surrogate's literal is split in two
        // because b is a hex digit and would otherwise become part of the escape.
        std::vector<const char16_t*> cells; // column 0, row by row
        const char16_t* text;
        std::vector<std::vector<uint32_t>> expected; // row, offset, length
    } cases[] = {
        { "no overlap", { u"aaaa" }, u"aa", { { 0, 0, 2 }, { 0, 2, 2 } } },
        { "case-sensitive", { u"Abc abc ABC" }, u"abc", { { 0, 4, 3 } } },
        { "rows in order, empty rows skipped", { u"x1", nullptr, u"1x1" }, u"1",
            { { 0, 1, 1 }, { 2, 0, 1 }, { 2, 2, 1 } } },
        { "offsets in UTF-16 units after a pair", { u"\U0001F600ab\U0001F600ab" }, u"ab",
            { { 0, 2, 2 }, { 0, 6, 2 } } },
        { "sharp s is not ss", { u"stra\u00dfe strasse" }, u"ss", { { 0, 11, 2 } } },
        { "a lone surrogate",
            { u"a\xD800"
              u"b" },
            u"\xD800", { { 0, 1, 1 } } },
        { "empty text", { u"abc" }, u"", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Workbook> workbook = Workbook::Create();
        Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"S").get());
        for (size_t r = 0; r < c.cells.size(); ++r) {
            if (c.cells[r])
                sheet->SetCellValue(0, int32_t(r), S(c.cells[r]).get(), nullptr);
        }
        Ref<SpreadsheetSearchResults> results = SpreadsheetSearch::Search(sheet, S(c.text).get());
        std::vector<std::vector<uint32_t>> found;
        for (uint32_t i = 0; i < results->GetResultCount(); ++i) {
            SpreadsheetSearchResult* result = results->GetSpreadsheetResultAt(i);
            // Each result carries its own position in the list and a pointer back to that list.
            EXPECT_EQ(result->m_uiIndex, i);
            EXPECT_EQ(result->m_pSearchResults, results.get());
            EXPECT_EQ(result->m_uiCol, 0);
            found.push_back({ uint32_t(result->m_uiRow), result->m_uiOffset, result->m_uiLength });
        }
        EXPECT_EQ(found, c.expected);
    }
    // A null sheet gives an empty list, not a null one, so the count can be read directly.
    EXPECT_EQ(SpreadsheetSearch::Search(nullptr, S(u"a").get())->GetResultCount(), 0u);
}

// The text has 1048576 units and each cell 4, so no cell can contain it. The second search also
// ignores case and looks in values and formulas; folding the text anew for each of the 100 cells
// would mean going over more than 100 million units.
TEST(WorksheetSearch, AMegabyteSearchTextFindsNothingQuickly)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"S").get());
    for (int32_t r = 0; r < 100; ++r)
        sheet->SetCellValue(0, r, S(u"aaaa").get(), nullptr);
    Ref<String> huge = String::Create(std::u16string(1 << 20, u'a'));
    EXPECT_EQ(SpreadsheetSearch::Search(sheet, huge.get())->GetResultCount(), 0u);
    EXPECT_FALSE(sheet->Search(huge.get(), 0, 0, true, false, false, 3, 2, nullptr, nullptr, nullptr));
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// "text 12" in row 2 contains the text as well, so getting row 1 shows that the first match in row
// order is returned. Row 0 is tested first, since the start is included, and does not match.
TEST(WorksheetSearch, TextsWithSpacesAreFound)
{
    Ref<Workbook> workbook = Workbook::Create();
    workbook->CreateEmptyWorksheet(S(u"S").get());
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    sheet->SetCellValue(0, 0, S(u"a").get(), nullptr);
    sheet->SetCellValue(0, 1, S(u"text 1").get(), nullptr);
    sheet->SetCellValue(0, 2, S(u"text 12").get(), nullptr);
    int32_t col = -1, row = -1;
    EXPECT_TRUE(sheet->Search(S(u"text 1").get(), 0, 0, true, false, false, 3, 2, &col, &row, nullptr));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(U8(sheet->GetCellValue(0, 1).get()), "text 1");
}

} // namespace
} // namespace kelmo
