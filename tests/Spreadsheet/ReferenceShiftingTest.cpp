// Formulas that move: copies, sorts and shared formulas move the
// references without "$"; inserted and deleted rows and columns move every
// reference into the moved cells, on every sheet and in names; a deleted
// sheet leaves #REF! behind.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Formula/ShiftReferencesContext.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

// Builds a small workbook of empty sheets in which the tests write formulas by cell address, apply
// a copy or a structural edit, and read back the formula text to see where the references ended
// up. Addresses are A1 style and Place turns them into zero-based columns and rows, while sheets
// are picked by zero-based index with the first as default. A computed value is read as well where
// the text alone would not show which cells a formula really uses. Tests and table cases make
// their own book, so no cells leak from one into another.
struct ShiftBook {
    Ref<Workbook> workbook = Workbook::Create();
    explicit ShiftBook(std::initializer_list<const char16_t*> names = { u"Sheet1" })
    {
        for (const char16_t* name : names)
            workbook->CreateEmptyWorksheet(S(name).get());
    }
    Worksheet* Sheet(uint32_t index = 0) const { return workbook->FindWorksheetByIndex(index); }
    void Set(const char* at, const char16_t* text, uint32_t sheet = 0)
    {
        int32_t col = 0, row = 0;
        Place(at, &col, &row);
        Sheet(sheet)->SetCellValue(col, row, S(text).get(), nullptr);
        // A formula the parser turns down would otherwise go unnoticed until a later text
        // comparison. ASSERT_TRUE in a helper leaves just the helper, so the calling test still
        // runs on after a failure here. For plain text the first half is true and the cell is not
        // looked up.
        ASSERT_TRUE(text[0] != u'=' || Sheet(sheet)->GetCell(col, row)->IsFormula()) << at;
    }
    std::string Edit(const char* at, uint32_t sheet = 0) const
    {
        int32_t col = 0, row = 0;
        Place(at, &col, &row);
        Cell* cell = Sheet(sheet)->GetCell(col, row);
        // A missing cell reads as an empty string, so a wrong target shows up as a failed
        // comparison and not as a null dereference.
        return cell ? U8(cell->GetEditString().get()) : std::string();
    }
    std::string Value(const char* at, uint32_t sheet = 0) const
    {
        int32_t col = 0, row = 0;
        Place(at, &col, &row);
        return U8(Sheet(sheet)->GetCellValue(col, row).get());
    }
    void Copy(const char* from, const char* to, uint32_t fromSheet = 0, uint32_t toSheet = 0)
    {
        int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        Place(from, &c1, &r1);
        Place(to, &c2, &r2);
        Sheet(toSheet)->CopyCellsEx(Sheet(fromSheet), c1, r1, c2, r2, 1, 1, true);
    }
    // Column letters are base 26 without a zero digit: "AB12" gives 1, then 1 * 26 + 2 = 28, less
    // one is column 27, with row 11. Letters must be upper case and "$" is not accepted; std::stoi
    // throws when no digits follow the letters.
    static void Place(const char* at, int32_t* col, int32_t* row)
    {
        *col = 0;
        while (*at >= 'A' && *at <= 'Z')
            *col = *col * 26 + (*at++ - 'A' + 1);
        *col -= 1;
        *row = std::stoi(at) - 1;
    }
};

TEST(ReferenceShifting, CopiesMoveThePartsWithoutDollars)
{
    // From C3 to D5 is one column right and two rows down, so A1 becomes B3 while B$1 changes its
    // column alone. In SUM(A1:$A$3) copied five rows down, the start would be row 6, past the
    // fixed 3; the row parts trade places together with their "$", the column parts stay, and
    // A$3:$A6 results. An end that passes a fixed start is left reversed, as in $A$5:A4. One
    // corner above row 1 or left of column A turns the whole range into #REF!.
    const struct {
        const char16_t* formula;
        const char *from, *to, *expected;
    } cases[] = {
        { u"=A1+$B$1+B$1+$B1", "C3", "D5", "=B3+$B$1+C$1+$B3" },
        { u"=A1", "C3", "C2", "=#REF!" },
        { u"=SUM($A$1:A3)", "C3", "C4", "=SUM($A$1:A4)" },
        { u"=SUM(A1:$A$3)", "C3", "C8", "=SUM(A$3:$A6)" },
        { u"=SUM($A$5:A7)", "C8", "C5", "=SUM($A$5:A4)" },
        { u"=SUM(B3:A1)", "C3", "D4", "=SUM(C4:B2)" },
        // Whole columns ignore vertical moves, whole rows horizontal ones.
        { u"=SUM(A:A)", "C3", "C2", "=SUM(A:A)" },
        { u"=SUM(A:B)", "C3", "D2", "=SUM(B:C)" },
        { u"=SUM(2:3)", "C3", "B2", "=SUM(1:2)" },
        { u"=SUM(1:3)", "C3", "C2", "=SUM(#REF!)" },
        { u"=A1", "C3", "B3", "=#REF!" },
        { u"=IF(A1,B2,)+-C3", "D4", "E5", "=IF(B2,C3,)+-D4" },
        { u"=TaxRate*2", "C3", "D9", "=TaxRate*2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ShiftBook book;
        book.Set(c.from, c.formula);
        book.Copy(c.from, c.to);
        EXPECT_EQ(book.Edit(c.to), std::string(c.expected));
    }
}

TEST(ReferenceShifting, AnInvalidReferenceStaysInvalidAndAnEndPassingAFixedStartSumsBoth)
{
    ShiftBook book;
    book.Set("C3", u"=A1");
    book.Copy("C3", "C2");
    // Had the first copy merely stored row -1, this copy one row down would bring back A1.
    book.Copy("C2", "C3");
    EXPECT_EQ(book.Edit("C3"), "=#REF!");
    EXPECT_EQ(book.Value("C3"), "#REF!");

    book.Set("A4", u"10");
    book.Set("A5", u"5");
    // A6 belongs to the range before the copy but not after it. The reversed $A$5:A4 covers A4 and
    // A5, 10 + 5 = 15, and any range that still reached A6 would exceed 1000.
    book.Set("A6", u"1000");
    book.Set("C8", u"=SUM($A$5:A7)");
    book.Copy("C8", "C5");
    EXPECT_EQ(book.Edit("C5"), "=SUM($A$5:A4)");
    EXPECT_EQ(book.Value("C5"), "15");
}

TEST(ReferenceShifting, CopiesBetweenSheetsKeepANamedSheetAndRepointTheOther)
{
    ShiftBook book { u"S1", u"S2", u"Sheet2" };
    book.Set("B1", u"=Sheet2!A1+A1", 0);
    book.Set("A2", u"7", 1);
    // The two A2 cells differ so that the sum tells the sheets apart: 30 from Sheet2 plus 7 from
    // S2 is 37. If the unnamed reference still read S1, where A2 is empty, the result would be 30.
    book.Set("A2", u"30", 2);
    book.Copy("B1", "B2", 0, 1);
    EXPECT_EQ(book.Edit("B2", 1), "=Sheet2!A2+A2");
    EXPECT_EQ(book.Value("B2", 1), "37");
    // The source keeps its own text.
    EXPECT_EQ(book.Edit("B1", 0), "=Sheet2!A1+A1");
}

TEST(ReferenceShifting, SortingMovesTheMovedCellsReferencesOnly)
{
    ShiftBook book;
    book.Set("B1", u"=A3");
    for (const char* at : { "B2", "B3", "B4" })
        book.Set(at, u"x");
    book.Set("B5", u"=A5");
    // Entry i of the order names the old row that lands in row i, so old row 4 (B5) goes to row 1
    // (B2). That is three rows up, which takes =A5 to =A2. Row 0 keeps its place, and so B1 keeps
    // =A3.
    ASSERT_TRUE(book.Sheet()->RearrangeRows({ 0, 4, 1, 2, 3 }, 1, 0, 1, 4));
    EXPECT_EQ(book.Edit("B2"), "=A2");
    EXPECT_EQ(book.Edit("B1"), "=A3");
}

TEST(ReferenceShifting, ASharedFormulaExpandsFromItsAnchor)
{
    ShiftBook book;
    book.Set("A1", u"=B1+$C$1");
    // ShiftReferences changes the content in place, so the shift is applied to a clone and not to
    // the content held by the anchor cell.
    RefPtr<CellContentBase> member = book.Sheet()->GetCell(0, 0)->GetCellContent_()->Clone_();
    ShiftReferencesContext context;
    context.SetShiftType(ShiftReferencesContext::kCells);
    context.SetShiftY(3);
    context.SetSrcWorksheet(book.Sheet());
    member->ShiftReferences(&context);
    // Asked of the content with false, the edit string comes without the leading "=" that the
    // cell's own edit string has.
    EXPECT_EQ(U8(member->GetEditString(false).get()), "B4+$C$1");
}

TEST(ReferenceShifting, ShiftsNearTheIntegerRangeInvalidateInsteadOfWrapping)
{
    // Some shifts miss the grid by a single step. Moving A1:B2 down by kMaxSheetRows - 1 puts A1
    // on the last row, still valid, but B2 has row index 1 and lands on kMaxSheetRows, one past
    // the end, which invalidates the range. A2 moved by -2 gives row 1 - 2 = -1.
    const struct {
        const char16_t* formula;
        int32_t dx, dy;
    } cases[] = {
        { u"=A1", 0, INT_MAX },
        { u"=A2", 0, INT_MIN },
        { u"=B1", INT_MIN, 0 },
        { u"=A1", INT_MAX, INT_MAX },
        { u"=SUM(A1:B2)", 0, SpreadsheetLimits::kMaxSheetRows - 1 },
        { u"=SUM(A1:B2)", SpreadsheetLimits::kMaxSheetCols - 1, 0 },
        { u"=A1", 0, SpreadsheetLimits::kMaxSheetRows },
        { u"=A2", 0, -2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        ShiftBook book;
        book.Sheet()->SetCellValue(0, 0, S(c.formula).get(), nullptr);
        CellContentBase* content = book.Sheet()->GetCell(0, 0)->GetCellContent_();
        ShiftReferencesContext context;
        context.SetShiftType(ShiftReferencesContext::kCells);
        context.SetShiftX(c.dx);
        context.SetShiftY(c.dy);
        content->ShiftReferences(&context);
        // The text is searched, not compared whole, because a range gives SUM(#REF!) where a
        // single cell gives #REF!.
        EXPECT_NE(U8(content->GetEditString(false).get()).find("#REF!"), std::string::npos);
        // Another shift back never revives it.
        context.SetShiftX(-c.dx / 2);
        context.SetShiftY(-c.dy / 2);
        content->ShiftReferences(&context);
        EXPECT_NE(U8(content->GetEditString(false).get()).find("#REF!"), std::string::npos);
    }
}

// "@" stands for the sheet prefix: none on Data itself, "Data!" on the
// other sheet, where the same formulas must follow just as well.
std::u16string ShiftWithPrefix(const char16_t* text, bool named)
{
    std::u16string out;
    for (; *text; ++text) {
        if (*text == u'@')
            out += named ? u"Data!" : u"";
        else
            out += *text;
    }
    return out;
}

TEST(ReferenceShifting, InsertedAndDeletedRowsAndColumnsMoveEveryReferenceIntoThem)
{
    // The edit calls take a zero-based start and a count, so (2, 2) means rows 3-4 or columns C-D.
    // A range grows when the insertion falls inside it: A2:A3 keeps its start and its end moves to
    // A5. When a deletion takes one end, that end moves to the nearest surviving cell: A4:A9 loses
    // row 4, begins at old row 5, which is now 3, and ends at 7. A single deleted cell keeps its
    // sheet prefix before #REF!, a fully deleted range does not.
    const struct {
        const char* what;
        void (*edit)(Worksheet*);
        int32_t dCol, dRow; // how the cell at Z1001 moves
        std::vector<std::pair<const char16_t*, const char16_t*>> formulas;
    } cases[] = {
        { "2 rows inserted at row 3", [](Worksheet* s) { s->InsertRows(2, 2); }, 0, 2,
            { { u"=SUM(@A1:A10)", u"=SUM(@A1:A12)" }, { u"=@A5", u"=@A7" }, { u"=@$A$5+@A2", u"=@$A$7+@A2" },
                { u"=SUM(@A3:B4)", u"=SUM(@A5:B6)" }, { u"=SUM(@A:A)", u"=SUM(@A:A)" },
                { u"=SUM(@3:4)", u"=SUM(@5:6)" }, { u"=SUM(@A2:A3)", u"=SUM(@A2:A5)" } } },
        { "rows 3-4 deleted", [](Worksheet* s) { s->DeleteRows(2, 2); }, 0, -2,
            { { u"=@A5", u"=@A3" }, { u"=@A3", u"=@#REF!" }, { u"=SUM(@A1:A10)", u"=SUM(@A1:A8)" },
                { u"=SUM(@A3:A4)", u"=SUM(#REF!)" }, { u"=SUM(@A4:A9)", u"=SUM(@A3:A7)" },
                { u"=SUM(@A1:A3)", u"=SUM(@A1:A2)" }, { u"=@A2", u"=@A2" } } },
        { "2 columns inserted at C", [](Worksheet* s) { s->InsertCols(2, 2); }, 2, 0,
            { { u"=SUM(@A1:J1)", u"=SUM(@A1:L1)" }, { u"=@E1", u"=@G1" }, { u"=SUM(@1:1)", u"=SUM(@1:1)" },
                { u"=SUM(@C:D)", u"=SUM(@E:F)" } } },
        { "columns C-D deleted", [](Worksheet* s) { s->DeleteCols(2, 2); }, -2, 0,
            { { u"=@E1", u"=@C1" }, { u"=@C1", u"=@#REF!" }, { u"=SUM(@A1:J1)", u"=SUM(@A1:H1)" },
                { u"=SUM(@C:D)", u"=SUM(#REF!)" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShiftBook book { u"Data", u"Other" };
        // Row index 1000 in column 25 is Z1001, below and to the right of all the edits. The
        // formulas on the edited sheet therefore move themselves and are looked up at the shifted
        // place, while those on the other sheet stay where they were written.
        int32_t row = 1000;
        for (const auto& [formula, expected] : c.formulas) {
            book.Sheet(0)->SetCellValue(25, row, S(ShiftWithPrefix(formula, false).c_str()).get(), nullptr);
            book.Sheet(1)->SetCellValue(25, row, S(ShiftWithPrefix(formula, true).c_str()).get(), nullptr);
            ++row;
        }
        c.edit(book.Sheet(0));
        row = 1000;
        for (const auto& [formula, expected] : c.formulas) {
            SCOPED_TRACE(U8(S(formula).get()));
            Cell* own = book.Sheet(0)->GetCell(25 + c.dCol, row + c.dRow);
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(U8(own->GetEditString().get()), U8(S(ShiftWithPrefix(expected, false).c_str()).get()));
            EXPECT_EQ(U8(book.Sheet(1)->GetCell(25, row)->GetEditString().get()),
                U8(S(ShiftWithPrefix(expected, true).c_str()).get()));
            ++row;
        }
    }
}

TEST(ReferenceShifting, InsertedCellsAndMovedBlocksTakeTheirReferencesAlong)
{
    ShiftBook book;
    book.Set("F1", u"=SUM(B1:B4)");
    book.Set("F2", u"=B3+A3");
    book.Set("F3", u"=SUM(A1:C4)");
    // A range follows when the shifted columns cover its full width. B1:B4 lies within B:C and
    // ends at B5, but A1:C4 also has column A, which does not move, and stays as it is.
    book.Sheet()->InsertCells(1, 1, 2, 1, true); // B2:C2, down
    EXPECT_EQ(book.Edit("F1"), "=SUM(B1:B5)");
    EXPECT_EQ(book.Edit("F2"), "=B4+A3");
    EXPECT_EQ(book.Edit("F3"), "=SUM(A1:C4)");
    book.Sheet()->InsertCells(0, 2, 0, 2, false); // A3, right
    EXPECT_EQ(book.Edit("F2"), "=B4+B3");

    ShiftBook moved;
    moved.Set("A1", u"2");
    moved.Set("B2", u"=A1*10");
    moved.Set("F1", u"=A1+$B$2");
    moved.Set("F2", u"=SUM(A1:B2)");
    moved.Set("F3", u"=SUM(A1:B9)");
    // The block moves two columns right and four rows down, and "$" does not hold a reference
    // back: $B$2 becomes $D$6. A1:B9 is only partly inside the block and keeps its text. The
    // formula moved to D6 still finds its input in C5, so F1 shows 2 + 2 * 10 = 22.
    moved.Sheet()->MoveCells(0, 0, 2, 4, 2, 2); // A1:B2 to C5
    EXPECT_EQ(moved.Edit("F1"), "=C5+$D$6");
    EXPECT_EQ(moved.Edit("F2"), "=SUM(C5:D6)");
    EXPECT_EQ(moved.Edit("F3"), "=SUM(A1:B9)");
    EXPECT_EQ(moved.Edit("D6"), "=C5*10");
    EXPECT_EQ(moved.Value("F1"), "22");
}

TEST(ReferenceShifting, NamesFollowStructuralEditsOfTheSheetTheyName)
{
    ShiftBook book { u"Data", u"Other" };
    book.workbook->AddDefinedName(S(u"Total").get(), S(u"SUM(Data!$A$1:$A$10)").get(), -1);
    book.workbook->AddDefinedName(S(u"Rate").get(), S(u"Data!$B$5").get(), -1);
    // The last argument is the scope, -1 for the workbook or else a sheet index. Here has neither
    // a sheet in its text nor a sheet as scope, so the edit of Data leaves it alone. Mine has the
    // same text but belongs to sheet 0 and follows to $B$7.
    book.workbook->AddDefinedName(S(u"Here").get(), S(u"$B$5").get(), -1);
    book.workbook->AddDefinedName(S(u"Mine").get(), S(u"$B$5").get(), 0);
    book.workbook->AddDefinedName(S(u"Theirs").get(), S(u"$B$5").get(), 1);
    book.Sheet(0)->InsertRows(2, 2);
    EXPECT_EQ(U8(book.workbook->GetDefinedName(3)->GetFormula()), "$B$7");
    EXPECT_EQ(U8(book.workbook->GetDefinedName(4)->GetFormula()), "$B$5");
    EXPECT_EQ(U8(book.workbook->GetDefinedName(0)->GetFormula()), "SUM(Data!$A$1:$A$12)");
    EXPECT_EQ(U8(book.workbook->GetDefinedName(1)->GetFormula()), "Data!$B$7");
    EXPECT_EQ(U8(book.workbook->GetDefinedName(2)->GetFormula()), "$B$5");
    // Row index 6 is row 7, where Rate has pointed since the insertion.
    book.Sheet(0)->DeleteRows(6, 1);
    EXPECT_EQ(U8(book.workbook->GetDefinedName(1)->GetFormula()), "Data!#REF!");
    book.Sheet(0)->SetCellValue(0, 0, S(u"4").get(), nullptr);
    book.Set("A1", u"=Total", 1);
    EXPECT_EQ(book.Value("A1", 1), "4");
}

TEST(ReferenceShifting, DeletingASheetLeavesRefErrorsInCellsAndNames)
{
    ShiftBook book { u"Data", u"Other" };
    book.Set("A1", u"3", 0);
    book.Set("A1", u"=Data!A1+1", 1);
    book.Set("A2", u"=SUM(Data!A1:A3,5)", 1);
    book.Set("A3", u"=Data", 1);
    book.workbook->AddDefinedName(S(u"Data").get(), S(u"Data!$A$1*2+Other!$B$1").get(), -1);
    // Reading 3 + 1 = 4 before the deletion means the #REF! seen later must come from a fresh
    // calculation.
    ASSERT_EQ(book.Value("A1", 1), "4");
    // With sheet 0 gone, Other takes index 0, so the reads below that use the default sheet now
    // look at Other. Unlike a deleted row, a deleted sheet also takes the "Data!" prefix out of
    // the text.
    ASSERT_TRUE(book.workbook->DeleteWorksheet(0));
    EXPECT_EQ(book.Edit("A1"), "=#REF!+1");
    EXPECT_EQ(book.Edit("A2"), "=SUM(#REF!,5)");
    EXPECT_EQ(book.Value("A1"), "#REF!");
    EXPECT_EQ(U8(book.workbook->GetDefinedName(0)->GetFormula()), "#REF!*2+Other!$B$1");
    // A new sheet of the old name does not revive what was deleted.
    book.workbook->CreateEmptyWorksheet(S(u"Data").get());
    // The formula means the defined name Data, not the sheet that shares the word. The name's text
    // already holds #REF!, and the new sheet cannot repair it.
    book.Set("A3", u"=Data", 0);
    EXPECT_EQ(book.Value("A3"), "#REF!");
}

} // namespace
} // namespace kelmo::sheettest
