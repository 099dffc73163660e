// Recalculation after edits: cycles, long chains, what an edit clears (the
// dependency graph), volatile functions, names, and edits checked against a
// full cache clear.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/DefinedName.h"
#include "Engine/Spreadsheet/Formula/DependencyGraph.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kelmo::sheettest {
namespace {

std::u16string W(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::pair<int32_t, int32_t> At(std::u16string_view reference)
{
    int32_t col = 0, row = 0;
    Ref<String> place = String::Create(reference);
    EXPECT_TRUE(SpreadsheetBaseHelper::GetColRowIndexes(place.get(), &col, &row)) << U8(place.get());
    return { col, row };
}

struct RecalcBook {
    LocaleScope locale;
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());

    // Typed into the cell through the sheet's edit path.
    void Set(std::u16string_view reference, std::u16string_view text, Worksheet* where = nullptr)
    {
        auto [col, row] = At(reference);
        Ref<String> value = String::Create(text);
        (where ? where : sheet)->SetCellValue(col, row, value.get(), nullptr);
    }
    std::string Shown(std::u16string_view reference, Worksheet* where = nullptr)
    {
        auto [col, row] = At(reference);
        Cell* cell = (where ? where : sheet)->GetCell(col, row);
        return cell ? U8(cell->GetValueString().get()) : std::string();
    }
    // Large sheets without typing every cell (parsing is what would cost):
    // numbers down a column, and a formula written as if it stood in A1
    // whose relative references move with each cell it is put in (a
    // reference left of column A wraps to the sheet's last columns, as
    // XFD1 for the cell one left). The caches are cleared after.
    void FillNumbers(int32_t col, int32_t row1, int32_t row2, double first, double step, Worksheet* where = nullptr)
    {
        Worksheet* ws = where ? where : sheet;
        for (int32_t r = row1; r <= row2; ++r)
            ws->DoSetCellNumericValue(col, r, first + step * (r - row1), 2, 0, true);
        workbook->ClearCache();
    }
    // The tree of a formula written as if in A1, to put in many cells.
    struct Shape {
        Ref<DefinedName> record;
        CellContentBase* tree;
    };
    Shape MakeShape(std::u16string_view asInA1, Worksheet* where = nullptr)
    {
        Ref<DefinedName> record = DefinedName::Create(S(u"shape").get(), String::Create(asInA1).get(), -1);
        CellContentBase* tree = record->ParseCellContent(where ? where : sheet);
        EXPECT_NE(tree, nullptr) << U8(String::Create(asInA1).get());
        return { std::move(record), tree };
    }
    void Put(const Shape& shape, int32_t col, int32_t row, Worksheet* where = nullptr)
    {
        if (!shape.tree)
            return;
        RefPtr<Cell> cell = (where ? where : sheet)->GetOrCreateCell(col, row);
        RefPtr<CellContentBase> copy = shape.tree->Clone_();
        WorkbookHelper::MakeReferencesAbsolute(copy.get(), cell->GetContext());
        cell->SetContent(copy.get(), true);
    }
    void FillFormula(int32_t col, int32_t row1, int32_t row2, std::u16string_view asInA1, Worksheet* where = nullptr)
    {
        const Shape shape = MakeShape(asInA1, where);
        for (int32_t r = row1; r <= row2; ++r)
            Put(shape, col, r, where);
        workbook->ClearCache();
    }
    // Every cell's shown value, sheet by sheet in row order.
    std::vector<std::string> Everything()
    {
        std::vector<std::string> shown;
        for (uint32_t s = 0; s < workbook->GetWorksheetCount(); ++s) {
            Worksheet* ws = workbook->FindWorksheetByIndex(s);
            shown.push_back("# " + U8(ws->GetName_()));
            for (int32_t r = 0; r < ws->GetRowExtent(); ++r) {
                WorksheetRow* row = ws->GetRow_(r);
                if (!row)
                    continue;
                for (const auto& [c, cell] : row->GetOccupiedCells()) {
                    if (cell)
                        shown.push_back(
                            std::to_string(c) + "," + std::to_string(r) + "=" + U8(cell->GetValueString().get()));
                }
            }
        }
        return shown;
    }
};

TEST(Recalc, CyclesAreCircularInEveryCellWhateverCellIsAskedFirst)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char16_t*, const char16_t*>> cells;
        std::vector<std::pair<const char16_t*, const char*>> expected;
    } cases[] = {
        { "self", { { u"A1", u"=A1" } }, { { u"A1", "#CIRC!" } } },
        { "pair and a reader", { { u"A1", u"=B1+1" }, { u"B1", u"=A1+1" }, { u"C1", u"=A1*2" } },
            { { u"A1", "#CIRC!" }, { u"B1", "#CIRC!" }, { u"C1", "#CIRC!" } } },
        { "the corpus's Circular sheet",
            { { u"B1", u"=B1+1" }, { u"B2", u"=B3+1" }, { u"B3", u"=B2+1" }, { u"B4", u"=B2*10" }, { u"B5", u"=6*7" } },
            { { u"B1", "#CIRC!" }, { u"B2", "#CIRC!" }, { u"B3", "#CIRC!" }, { u"B4", "#CIRC!" }, { u"B5", "42" } } },
        { "a cell off the cycle keeps its value", { { u"A1", u"=B1+C1" }, { u"B1", u"=A1" }, { u"C1", u"5" } },
            { { u"A1", "#CIRC!" }, { u"B1", "#CIRC!" }, { u"C1", "5" } } },
        { "closed only through a branch not taken", { { u"A1", u"=IF(TRUE,1,B1)" }, { u"B1", u"=A1" } },
            { { u"A1", "#CIRC!" }, { u"B1", "#CIRC!" } } },
        { "through a name", { { u"A1", u"=Loop+1" }, { u"B1", u"=A1" } },
            { { u"A1", "#CIRC!" }, { u"B1", "#CIRC!" } } },
        { "through another sheet", { { u"A1", u"=Sheet2!A1+1" }, { u"C1", u"=A1" } },
            { { u"A1", "#CIRC!" }, { u"C1", "#CIRC!" } } },
        // Small ranges are walked afresh, larger ones through kept lists.
        { "through a small range", { { u"A1", u"=SUM(B1:C2)" }, { u"B1", u"2" }, { u"C2", u"=A1" } },
            { { u"A1", "#CIRC!" }, { u"C2", "#CIRC!" }, { u"B1", "2" } } },
        { "through a large range", { { u"A1", u"=SUM(B1:B100)" }, { u"B1", u"2" }, { u"B99", u"=A1" } },
            { { u"A1", "#CIRC!" }, { u"B99", "#CIRC!" }, { u"B1", "2" } } },
        { "small and large ranges over no cycle",
            { { u"A1", u"=SUM(B1:C2)+SUM(D1:D100)" }, { u"B1", u"2" }, { u"C2", u"=B1*3" }, { u"D99", u"=C2+1" } },
            { { u"A1", "15" }, { u"C2", "6" }, { u"D99", "7" } } },
    };
    for (const Case& c : cases) {
        for (bool backwards : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (backwards ? " asked last first" : ""));
            RecalcBook book;
            Worksheet* sheet2 = book.workbook->CreateEmptyWorksheet(S(u"Sheet2").get());
            book.workbook->AddDefinedName(S(u"Loop").get(), S(u"=Sheet1!$B$1").get(), -1);
            book.Set(u"A1", u"=Sheet1!A1", sheet2);
            for (const auto& [at, text] : c.cells)
                book.Set(at, text);
            std::vector<std::pair<const char16_t*, const char*>> expected = c.expected;
            if (backwards)
                std::reverse(expected.begin(), expected.end());
            for (const auto& [at, value] : expected)
                EXPECT_EQ(book.Shown(at), value) << U8(S(at).get());
        }
    }
}

TEST(Recalc, HundredThousandCellCycleIsCircularEverywhere)
{
    constexpr int32_t kRows = 100000;
    RecalcBook book;
    book.Set(u"A1", W("=A" + std::to_string(kRows) + "+1"));
    // Each other cell the one above plus 1.
    book.FillFormula(0, 1, kRows - 1, u"=A1048576+1");
    book.Set(u"B1", u"=A500*2");
    EXPECT_EQ(U8(book.sheet->GetCell(0, kRows - 1)->GetEditString().get()), "=A" + std::to_string(kRows - 1) + "+1");
    for (const char16_t* at : { u"A50000", u"A1", u"A100000", u"B1" })
        EXPECT_EQ(book.Shown(at), "#CIRC!") << U8(S(at).get());
}

// A million links under the sanitizers would take minutes: they run a fifth
// of it, which already needs far more native stack than a thread has if
// each link took a frame; the plain build runs the full million.
#if defined(__SANITIZE_ADDRESS__)
constexpr int32_t kRecalcChainRows = 200000;
#else
constexpr int32_t kRecalcChainRows = 1000000;
#endif

TEST(Recalc, LongChainThroughSmallRangesEvaluatesOneCellDeep)
{
    // Each row sums the two cells of the row above: ranges this small are
    // listed afresh for the walk before evaluation, which must still find
    // every link (a link it missed would take a native frame each).
    constexpr int32_t kRows = kRecalcChainRows;
    RecalcBook book;
    book.Set(u"A1", u"1");
    book.FillFormula(0, 1, kRows - 1, u"=SUM(A1048576:B1048576)+1");
    EXPECT_EQ(book.Shown(W("A" + std::to_string(kRows))), std::to_string(kRows));
    book.Set(u"B1", u"10");
    EXPECT_EQ(book.Shown(W("A" + std::to_string(kRows))), std::to_string(kRows + 10));
}

TEST(Recalc, LongChainAskedAtItsEndThenEditedAtItsHead)
{
    // Each row reads the row above, on alternate sheets every other row and
    // through a relative name every third, first asked at the last row.
    constexpr int32_t kRows = kRecalcChainRows;
    RecalcBook book;
    Worksheet* sheet2 = book.workbook->CreateEmptyWorksheet(S(u"Sheet2").get());
    book.workbook->AddDefinedName(S(u"Above").get(), S(u"=Sheet1!A1048576").get(), -1);
    book.Set(u"A1", u"1");
    const RecalcBook::Shape throughName = book.MakeShape(u"=Above+1");
    const RecalcBook::Shape throughSheet = book.MakeShape(u"=Sheet2!A1048576+1");
    for (int32_t r = 1; r < kRows; ++r)
        book.Put((r + 1) % 3 == 0 ? throughName : throughSheet, 0, r);
    book.FillFormula(0, 0, kRows - 1, u"=Sheet1!A1", sheet2);
    EXPECT_EQ(U8(book.sheet->GetCell(0, 5)->GetEditString().get()), "=Above+1");
    EXPECT_EQ(U8(book.sheet->GetCell(0, 6)->GetEditString().get()), "=Sheet2!A6+1");
    const std::u16string last = W("A" + std::to_string(kRows));
    const std::string lastValue = std::to_string(kRows);
    EXPECT_EQ(book.Shown(last), lastValue);
    EXPECT_EQ(book.Shown(last, sheet2), lastValue);
    book.Set(u"A1", u"11");
    EXPECT_EQ(book.Shown(last), std::to_string(kRows + 10));
    // Asked first at the head this time.
    book.workbook->ClearCache();
    EXPECT_EQ(book.Shown(u"A2"), "12");
    EXPECT_EQ(book.Shown(last), std::to_string(kRows + 10));
}

TEST(Recalc, AnEditReevaluatesItsRowsFormulasAndTheVolatileCellsOnly)
{
    constexpr int32_t kRows = 100000;
    RecalcBook book;
    book.FillNumbers(0, 0, kRows - 1, 1, 1);
    book.FillFormula(1, 0, kRows - 1, u"=XFD1*2");
    book.FillFormula(2, 0, kRows - 1, u"=XFD1+1");
    book.Set(u"D1", u"=RAND()");
    auto readAll = [&] {
        for (int32_t r = 1; r <= kRows; ++r)
            book.Shown(W("C" + std::to_string(r)));
        return book.Shown(u"D1");
    };
    readAll();
    // The first edit after values exist builds the graph; this one is
    // followed alone.
    book.Set(u"A7", u"70");
    readAll();
    const uint64_t before = Cell::GetEvaluationCount_();
    book.Set(u"A500", u"1");
    readAll();
    // A500 itself, B500, C500 and the RAND cell.
    EXPECT_EQ(Cell::GetEvaluationCount_() - before, 4u);
    EXPECT_EQ(book.Shown(u"C500"), "3");
    EXPECT_EQ(book.Shown(u"C7"), "141");
    EXPECT_EQ(book.workbook->GetDependencyGraph().GetFormulaCount(), size_t(2 * kRows + 1));
}

TEST(Recalc, EmptyResultsAreCachedLikeAnyOther)
{
    RecalcBook book;
    book.Set(u"A1", u"=Z99");
    book.Set(u"B1", u"=IF(TRUE,Z98)");
    book.Set(u"C1", u"5");
    // A formula that reads an empty cell is 0.
    EXPECT_EQ(book.Shown(u"A1"), "0");
    const uint64_t before = Cell::GetEvaluationCount_();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(book.Shown(u"A1"), "0");
        book.Shown(u"B1");
    }
    // B1 once; A1 not again.
    EXPECT_EQ(Cell::GetEvaluationCount_() - before, 1u);
    book.Set(u"Z99", u"7");
    EXPECT_EQ(book.Shown(u"A1"), "7");
}

// A formula whose references are rewritten in place (as a shift does) is
// read again by the graph when the workbook is told, and follows its new
// cells from then on.
TEST(Recalc, AFormulaToldToHaveNewReferencesFollowsThem)
{
    RecalcBook book;
    book.Set(u"B1", u"1");
    book.Set(u"B2", u"2");
    book.Set(u"A1", u"=B1*10");
    EXPECT_EQ(book.Shown(u"A1"), "10");
    book.Set(u"C1", u"0"); // builds the graph
    const RecalcBook::Shape moved = book.MakeShape(u"=B2*10");
    book.Put(moved, 0, 0);
    book.workbook->NoteFormulaReferencesChanged(book.sheet, 0, 0);
    EXPECT_EQ(book.Shown(u"A1"), "20");
    book.Set(u"B2", u"3");
    EXPECT_EQ(book.Shown(u"A1"), "30");
    book.Set(u"B1", u"5");
    EXPECT_EQ(book.Shown(u"A1"), "30");
    const std::vector<DependencyGraph::Area> areas
        = book.workbook->GetDependencyGraph().GetPrecedents(book.sheet, 0, 0);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].row1, 1);
}

TEST(Recalc, RandomNumbersChangeAfterAnyEditAndReadersFollow)
{
    RecalcBook book;
    book.Set(u"A1", u"=RAND()");
    book.Set(u"B1", u"=A1*1");
    book.Set(u"C1", u"=NOW()*0+TODAY()*0+1");
    book.Set(u"D1", u"=C1+1");
    // OFFSET's area is computed as it runs: it follows an edit of the cell
    // it lands on though it names another.
    book.Set(u"E1", u"=OFFSET(F1,1,0)");
    book.Set(u"F2", u"8");
    EXPECT_EQ(book.Shown(u"E1"), "8");
    book.Set(u"F2", u"9");
    EXPECT_EQ(book.Shown(u"E1"), "9");
    std::string rand = book.Shown(u"A1");
    EXPECT_EQ(book.Shown(u"B1"), rand);
    // NOW and TODAY are volatile too; their cells show as dates.
    EXPECT_EQ(book.sheet->GetCell(3, 0)->GetValueAsNumber(nullptr), 2);
    int changed = 0;
    for (int i = 0; i < 5; ++i) {
        book.Set(u"Z9", W(std::to_string(i)));
        const std::string now = book.Shown(u"A1");
        changed += now != rand;
        EXPECT_EQ(book.Shown(u"B1"), now);
        rand = now;
    }
    EXPECT_GE(changed, 4);
}

TEST(Recalc, HundredThousandRandomCellsAllDrawAgainAfterAnEdit)
{
    constexpr int32_t kRows = 100000;
    RecalcBook book;
    book.FillFormula(0, 0, kRows - 1, u"=RAND()");
    auto readAll = [&] {
        std::vector<double> values;
        for (int32_t r = 0; r < kRows; ++r)
            values.push_back(book.sheet->GetCell(0, r)->GetValueAsNumber(nullptr));
        return values;
    };
    const std::vector<double> first = readAll();
    book.Set(u"C1", u"1");
    readAll();
    const uint64_t before = Cell::GetEvaluationCount_();
    book.Set(u"C1", u"2");
    const std::vector<double> second = readAll();
    EXPECT_EQ(Cell::GetEvaluationCount_() - before, uint64_t(kRows));
    int32_t same = 0;
    for (int32_t r = 0; r < kRows; ++r) {
        same += first[size_t(r)] == second[size_t(r)];
        ASSERT_GE(second[size_t(r)], 0);
        ASSERT_LT(second[size_t(r)], 1);
    }
    EXPECT_LT(same, 10);
}

TEST(Recalc, NamesFollowTheirCellsInEveryUsingCell)
{
    RecalcBook book;
    book.workbook->AddDefinedName(S(u"Twice").get(), S(u"=Sheet1!$B$1*2").get(), -1);
    // Relative: the two cells right of the using cell.
    book.workbook->AddDefinedName(S(u"Pair").get(), S(u"=SUM(B1:B2)").get(), -1);
    book.Set(u"B1", u"5");
    book.Set(u"C1", u"=Twice");
    book.Set(u"C2", u"=Twice+1");
    for (auto [at, value] : { std::pair { u"E1", u"1" }, { u"E2", u"2" }, { u"F3", u"30" }, { u"F4", u"40" } })
        book.Set(at, value);
    book.Set(u"D1", u"=Pair");
    book.Set(u"E3", u"=Pair");
    EXPECT_EQ(book.Shown(u"C1"), "10");
    EXPECT_EQ(book.Shown(u"C2"), "11");
    EXPECT_EQ(book.Shown(u"D1"), "3");
    EXPECT_EQ(book.Shown(u"E3"), "70");
    book.Set(u"B1", u"7");
    book.Set(u"E2", u"20");
    EXPECT_EQ(book.Shown(u"C1"), "14");
    EXPECT_EQ(book.Shown(u"C2"), "15");
    EXPECT_EQ(book.Shown(u"D1"), "21");
    EXPECT_EQ(book.Shown(u"E3"), "70");
    book.Set(u"F4", u"4");
    EXPECT_EQ(book.Shown(u"D1"), "21");
    EXPECT_EQ(book.Shown(u"E3"), "34");
}

// A formula reading a table follows the table's cells through the graph,
// and the table's coming and going.
TEST(Recalc, TableReferencesFollowTheTableAndItsCells)
{
    RecalcBook book;
    Worksheet* sheet2 = book.workbook->CreateEmptyWorksheet(S(u"Sheet2").get());
    book.Set(u"A1", u"=SUM(Sales[Qty])", sheet2);
    book.Set(u"A2", u"=Sales[[#This Row],[Qty]]", sheet2);
    EXPECT_EQ(book.Shown(u"A1", sheet2), "#REF!");
    // Sales over A1:B4 of Sheet1: headers, three data rows.
    Ref<SpreadsheetTable> table = SpreadsheetTable::Create(nullptr);
    table->Setname(S(u"Sales").get());
    table->Setref(S(u"A1:B4").get());
    table->AddTableColumn(S(u"1").get(), S(u"Item").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    table->AddTableColumn(S(u"2").get(), S(u"Qty").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    book.Set(u"A1", u"Item");
    book.Set(u"B1", u"Qty");
    book.Set(u"B2", u"2");
    book.Set(u"B3", u"3");
    book.Set(u"B4", u"4");
    book.sheet->AddTable(table.get());
    EXPECT_EQ(book.Shown(u"A1", sheet2), "9");
    EXPECT_EQ(book.Shown(u"A2", sheet2), "2");
    book.Set(u"B3", u"30");
    EXPECT_EQ(book.Shown(u"A1", sheet2), "36");
    book.Set(u"B2", u"20");
    EXPECT_EQ(book.Shown(u"A2", sheet2), "20");
    book.sheet->RemoveTable(table.get());
    EXPECT_EQ(book.Shown(u"A1", sheet2), "#REF!");
}

// A name first parsed while the graph reads the formulas using it, and a
// name defined after the formula that uses it: both followed after edits.
TEST(Recalc, NamesParsedLateLeaveTheGraphWhole)
{
    RecalcBook book;
    book.workbook->AddDefinedName(S(u"Early").get(), S(u"=Sheet1!$B$1+1").get(), -1);
    book.Set(u"B1", u"1");
    book.Set(u"A1", u"=Early*2");
    book.Set(u"A2", u"=Later*2");
    book.Set(u"A3", u"=B1");
    // Only A3 is asked: the graph, built on the next edit, parses Early.
    EXPECT_EQ(book.Shown(u"A3"), "1");
    book.Set(u"B1", u"2");
    EXPECT_EQ(book.Shown(u"A1"), "6");
    EXPECT_EQ(book.Shown(u"A2"), "#NAME?");
    book.workbook->AddDefinedName(S(u"Later").get(), S(u"=Sheet1!$B$2").get(), -1);
    book.Set(u"B2", u"5");
    EXPECT_EQ(book.Shown(u"A2"), "10");
    book.Set(u"B2", u"7");
    book.Set(u"B1", u"3");
    EXPECT_EQ(book.Shown(u"A2"), "14");
    EXPECT_EQ(book.Shown(u"A1"), "8");
    EXPECT_EQ(book.workbook->GetDependencyGraph().GetPrecedents(book.sheet, 0, 1).size(), 1u);
}

TEST(Recalc, WholeSheetRangesCostOneAreaNotTheirCells)
{
    RecalcBook book;
    Worksheet* sheet2 = book.workbook->CreateEmptyWorksheet(S(u"Sheet2").get());
    book.Set(u"A1", u"2");
    book.Set(u"XFD1048576", u"3");
    book.Set(u"A1", u"=SUM(Sheet1!A:XFD)", sheet2);
    book.Set(u"A2", u"=COUNT(Sheet1!1:1048576)", sheet2);
    EXPECT_EQ(book.Shown(u"A1", sheet2), "5");
    book.Set(u"XFD1048576", u"30");
    EXPECT_EQ(book.Shown(u"A1", sheet2), "32");
    EXPECT_EQ(book.Shown(u"A2", sheet2), "2");
    DependencyGraph& graph = book.workbook->GetDependencyGraph();
    const std::vector<DependencyGraph::Area> areas = graph.GetPrecedents(sheet2, 0, 0);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].sheet, book.sheet);
    EXPECT_EQ(areas[0].col2, 16383);
    EXPECT_EQ(areas[0].row2, 1048575);
    const std::vector<DependencyGraph::Place> readers = graph.GetDependents(book.sheet, 16383, 1048575);
    ASSERT_EQ(readers.size(), 2u);
    EXPECT_EQ(readers[1].row, 1);
}

// Functions handed a whole sheet walk the cells it holds: no array of
// seventeen billion places, and the far corner's edits still reach them.
TEST(Recalc, FunctionsOverTheWholeSheetReadItsFarCorner)
{
    struct Case {
        const char16_t* formula;
        const char* before;
        const char* after;
    } cases[] = {
        { u"=SUM(Sheet1!A:XFD)", "5", "6" },
        { u"=PRODUCT(Sheet1!A:XFD)", "6", "8" },
        { u"=MAX(Sheet1!1:1048576)", "3", "4" },
        { u"=AVERAGE(Sheet1!A:XFD)", "2.5", "3" },
        { u"=COUNTA(Sheet1!1:1048576)", "2", "2" },
        { u"=SUMIF(Sheet1!A:XFD,\">2\")", "3", "4" },
        { u"=LARGE(Sheet1!A:XFD,2)", "2", "2" },
        { u"=INDEX(Sheet1!A:XFD,1048576,16384)", "3", "4" },
        { u"=MATCH(3,Sheet1!XFD:XFD,0)", "1048576", "#N/A" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        RecalcBook book;
        Worksheet* sheet2 = book.workbook->CreateEmptyWorksheet(S(u"Sheet2").get());
        book.Set(u"A1", u"2");
        book.Set(u"XFD1048576", u"3");
        book.Set(u"A1", c.formula, sheet2);
        EXPECT_EQ(book.Shown(u"A1", sheet2), c.before);
        book.Set(u"XFD1048576", u"4");
        EXPECT_EQ(book.Shown(u"A1", sheet2), c.after);
    }
}

TEST(Recalc, OneCellReadByManyFormulasKeepsTheGraphSmall)
{
    constexpr int32_t kRows = 100000;
    constexpr int32_t kValues = 1000;
    RecalcBook book;
    book.FillNumbers(0, 0, kValues - 1, 1, 0);
    book.FillFormula(1, 0, kRows - 1, u"=$A$1+SUM($A$1:$A$1000)");
    EXPECT_EQ(book.Shown(W("B" + std::to_string(kRows))), "1001");
    book.Set(u"A1", u"4");
    EXPECT_EQ(book.Shown(u"B77"), "1007");
    book.Set(u"A999", u"2");
    EXPECT_EQ(book.Shown(u"B99999"), "1008");
    DependencyGraph& graph = book.workbook->GetDependencyGraph();
    EXPECT_EQ(graph.GetDependents(book.sheet, 0, 0).size(), size_t(kRows));
    EXPECT_EQ(graph.GetDependents(book.sheet, 0, 998).size(), size_t(kRows));
    // Two shared areas per formula, whatever the cells the range holds: an
    // edge per cell read would be kilobytes a formula.
    EXPECT_LT(graph.GetByteSize() / kRows, 200u);
}

// A formula whose reference fails while its cells are listed (a sheet
// deleted under it) is that error even when the reference sits in a branch
// not taken; it must be so whether it is asked first or reached while
// another cell lists what it reads. A name is rewritten when the sheet
// goes: its reference becomes the #REF! value, which a branch not taken
// never reads.
TEST(Recalc, AFailingReferenceGivesOneValueWhicheverCellIsAskedFirst)
{
    struct Case {
        const char16_t* formula;
        const char* shown;
    };
    for (const Case& c : { Case { u"=IF(TRUE,0,Gone!A1)", "#REF!" }, Case { u"=IF(FALSE,Gone,0)", "0" } }) {
        const char16_t* formula = c.formula;
        for (bool readerFirst : { false, true }) {
            SCOPED_TRACE(U8(S(formula).get()) + (readerFirst ? " reader first" : ""));
            RecalcBook book;
            book.workbook->CreateEmptyWorksheet(S(u"Gone").get());
            book.workbook->AddDefinedName(S(u"Gone").get(), S(u"=IF(TRUE,SUM(C9),Gone!A1)").get(), -1);
            book.Set(u"A1", formula);
            book.Set(u"B1", u"=A1");
            book.Set(u"C1", u"=IF(B1=0,A1,A1)");
            book.workbook->DeleteWorksheet(1);
            book.workbook->ClearCache();
            const std::string reader = readerFirst ? book.Shown(u"C1") : std::string();
            EXPECT_EQ(book.Shown(u"A1"), c.shown);
            EXPECT_EQ(book.Shown(u"B1"), c.shown);
            EXPECT_EQ(book.Shown(u"C1"), c.shown);
            if (readerFirst) {
                EXPECT_EQ(reader, c.shown);
            }
        }
    }
}

// Random edits to random small workbooks; after each step every cell's
// value equals what a full clear and fresh evaluation give.
TEST(Recalc, RandomEditsAgreeWithAFullClear)
{
    // More rounds or another seed by hand: KELMO_RECALC_ROUNDS, KELMO_RECALC_SEED.
    const char* roundsText = std::getenv("KELMO_RECALC_ROUNDS");
    const char* seedText = std::getenv("KELMO_RECALC_SEED");
    const int rounds = roundsText ? std::atoi(roundsText) : 30;
    std::mt19937 random(seedText ? uint32_t(std::strtoul(seedText, nullptr, 10)) : 20261217u);
    auto pick = [&](int32_t n) { return int32_t(random() % uint32_t(n)); };
    auto place = [&](int32_t cols, int32_t rows) {
        return std::string(1, char('A' + pick(cols))) + std::to_string(1 + pick(rows));
    };
    const char* sheets[] = { "Sheet1", "Sheet2", "Sheet3" };
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RecalcBook book;
        book.workbook->CreateEmptyWorksheet(S(u"Sheet2").get());
        book.workbook->CreateEmptyWorksheet(S(u"Sheet3").get());
        auto sheetAt
            = [&]() { return book.workbook->FindWorksheetByIndex(pick(int32_t(book.workbook->GetWorksheetCount()))); };
        auto operand = [&]() -> std::string {
            switch (pick(7)) {
            case 0:
                return std::to_string(pick(9));
            case 5: {
                // Whole columns or rows, of this sheet or another.
                const std::string sheet = pick(2) ? std::string(sheets[pick(3)]) + "!" : std::string();
                if (pick(2)) {
                    const std::string col(1, char('A' + pick(5)));
                    return "SUM(" + sheet + col + ":" + col + ")";
                }
                const std::string row = std::to_string(1 + pick(5));
                return "COUNT(" + sheet + row + ":" + row + ")";
            }
            case 1:
                return std::string(sheets[pick(3)]) + "!" + place(5, 5);
            case 2: {
                std::string a = place(5, 5), b = place(5, 5);
                return "SUM(" + a + ":" + b + ")";
            }
            case 3:
                return pick(2) ? "Fixed" : "Rel";
            default:
                return place(5, 5);
            }
        };
        auto formula = [&]() {
            switch (pick(4)) {
            case 0:
                return "=IF(" + operand() + ">3," + operand() + "," + operand() + ")";
            case 1:
                return "=" + operand() + "*2-" + operand();
            default:
                return "=" + operand() + "+" + operand();
            }
        };
        book.workbook->AddDefinedName(S(u"Fixed").get(), S(u"=Sheet1!$A$1+Sheet2!$B$2").get(), -1);
        book.workbook->AddDefinedName(S(u"Rel").get(), S(u"=B1*3").get(), -1);
        for (int i = 0; i < 30; ++i)
            book.Set(W(place(5, 5)), W(pick(3) ? formula() : std::to_string(pick(20))), sheetAt());
        for (int step = 0; step < 25; ++step) {
            std::string done;
            for (int edits = 1 + pick(3); edits > 0; --edits) {
                Worksheet* ws = sheetAt();
                const auto [col, row] = At(W(place(5, 5)));
                switch (pick(10)) {
                case 0:
                    ws->EmptyCell(col, row, pick(2) ? 0 : 3);
                    done += " empty";
                    break;
                case 1:
                    ws->EmptyCells(col, row, col + pick(3), row + pick(3), 0);
                    done += " empty-rect";
                    break;
                case 2:
                    ws->CopyCells(col, row, pick(5), pick(5), 1 + pick(2), 1 + pick(2), false);
                    done += " copy";
                    break;
                case 3:
                    ws->MoveCells(col, row, pick(5), pick(5), 1 + pick(2), 1 + pick(2));
                    done += " move";
                    break;
                case 4: {
                    const char16_t* name = pick(2) ? u"Fixed" : u"Rel";
                    for (uint32_t n = 0; n < book.workbook->GetDefinedNameCount(); ++n) {
                        if (U8(book.workbook->GetDefinedName(n)->GetName()) == U8(S(name).get())) {
                            book.workbook->RemoveDefinedName(n);
                            break;
                        }
                    }
                    {
                        std::string f = formula();
                        book.workbook->AddDefinedName(S(name).get(), S(W(f).c_str()).get(), -1);
                        done += " name " + U8(S(name).get()) + f;
                    }
                    break;
                }
                case 5:
                    if (round % 3 == 0 && book.workbook->GetWorksheetCount() > 1) {
                        book.workbook->DeleteWorksheet(uint32_t(pick(int32_t(book.workbook->GetWorksheetCount()))));
                        done += " delete-sheet";
                        break;
                    }
                    [[fallthrough]];
                case 6:
                case 7: {
                    std::string f = formula();
                    ws->SetCellValue(col, row, S(W(f).c_str()).get(), nullptr);
                    done += " formula " + U8(ws->GetName_()) + " " + std::to_string(col) + "," + std::to_string(row)
                        + " " + f;
                } break;
                default:
                    ws->SetCellValue(col, row, S(W(std::to_string(pick(20))).c_str()).get(), nullptr);
                    done += " value";
                    break;
                }
                if (pick(2))
                    book.Everything();
            }
            SCOPED_TRACE("step " + std::to_string(step) + done);
            const std::vector<std::string> kept = book.Everything();
            book.workbook->ClearCache();
            const std::vector<std::string> fresh = book.Everything();
            ASSERT_EQ(kept, fresh);
        }
    }
}

} // namespace
} // namespace kelmo::sheettest
