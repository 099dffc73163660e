// Formulas that read other cells: single references (fixed parts, other
// sheets, relative resolution, sheet deletion), ranges (kinds, edit text,
// one-value reads, index and array forms), defined names and table
// references, and the bounds that hostile references keep.

#include "FunctionTestSupport.h"

#include "Engine/Spreadsheet/Formula/BNFReferenceCreators.h"
#include "Engine/Spreadsheet/Formula/CellDefinedName.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/SpreadsheetModifier.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Formula/TableReference.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmo::sheettest {
namespace {

// Returns the parsed content, or null when the text is not a formula. The flag, and not the
// pointer, decides this, so a null check on the result covers both. Callers pass the text with its
// leading "=". isFormula may be left out; when given, it is written on success and on failure
// alike.
RefPtr<CellContentBase> Parse(Worksheet* sheet, std::u16string_view text, bool* isFormula = nullptr)
{
    Ref<String> formula = String::Create(text);
    // Starts as false, so a parser that leaves the flag alone counts as having found no formula.
    bool formulaFlag = false;
    RefPtr<CellContentBase> content
        = BNFHelper::ContentFromText(sheet, formula.get(), nullptr, false, &formulaFlag, nullptr);
    if (isFormula)
        *isFormula = formulaFlag;
    return formulaFlag ? content : nullptr;
}

// ASCII to UTF-16, for names and cells built in loops.
std::u16string Wide(const std::string& text)
{
    // Widens char by char without decoding, which is right for ASCII alone: a UTF-8 sequence of
    // two bytes would become two wrong UTF-16 units.
    return std::u16string(text.begin(), text.end());
}

// A formula cell's edit text without its "=".
std::string Edit(Cell* cell)
{
    // A missing cell becomes a visible marker, so a comparison fails with readable text instead of
    // dereferencing null.
    const std::string text = cell ? U8(cell->GetEditString().get()) : "(no cell)";
    // The emptiness test has to come before text[0]. A single "=" is dropped, and text without one
    // is returned as it is, so a cell that fell back to plain text still compares sensibly.
    return !text.empty() && text[0] == '=' ? text.substr(1) : text;
}

// A workbook backed by the binary format: sheets of 65536 rows by 256
// columns.
class BinaryBackedModifier final : public SpreadsheetModifier {
public:
    explicit BinaryBackedModifier(Workbook* workbook) : SpreadsheetModifier(workbook) { }
    // The wrapping cases below depend on this number: a workbook that reports 6 resolves relative
    // references modulo 65536 rows and 256 columns.
    int32_t GetFormatType() const override { return 6; }
};

// Parses A1-style text and checks both directions: text to column, row and fixed flags, then back
// to text. Letters come back in upper case ("b3" gives "B3") and each "$" stays on its own part.
TEST(CellReferences, SingleReferencesReadTheirPartsAndWriteThemBack)
{
    LocaleScope locale;
    FunctionSheet book;
    struct Case {
        const char16_t* formula;
        // Both are zero-based, so $B$3 is column 1, row 2. XFD is 24*676 + 6*26 + 4 = 16384
        // counted from one, hence 16383, the last column.
        int32_t col, row;
        bool colFixed, rowFixed;
        const char* edit;
    } cases[] = {
        { u"=$B$3", 1, 2, true, true, "$B$3" },
        { u"=b3", 1, 2, false, false, "B3" },
        { u"=$B3", 1, 2, true, false, "$B3" },
        { u"=B$3", 1, 2, false, true, "B$3" },
        { u"=XFD1048576", 16383, 1048575, false, false, "XFD1048576" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        RefPtr<CellContentBase> content = Parse(book.GetSheet(), c.formula);
        auto* reference = DynamicCast<CellReference>(content.get());
        ASSERT_TRUE(reference);
        EXPECT_EQ(reference->GetCol(), c.col);
        EXPECT_EQ(reference->GetRow(), c.row);
        EXPECT_EQ(reference->GetColFixed(), c.colFixed);
        EXPECT_EQ(reference->GetRowFixed(), c.rowFixed);
        // Being relative is a flag apart from the "$" marks: "B3" has neither part fixed, and yet
        // its parsed coordinates are absolute ones, not offsets.
        EXPECT_FALSE(reference->IsRelative());
        EXPECT_TRUE(reference->GetValid());
        EXPECT_EQ(U8(content->GetEditString(false).get()), c.edit);
    }
}

// The evaluated value and the rewritten text are checked together, since they can differ:
// SUM(Sheet9!A1:C3) computes to #REF! while its text keeps the call and replaces the argument
// alone.
TEST(CellReferences, OtherSheetsEvaluateAndMissingOnesAreInvalid)
{
    LocaleScope locale;
    FunctionSheet book;
    Worksheet* sheet2 = book.AddSheet(u"Sheet2");
    Worksheet* mySheet = book.AddSheet(u"My Sheet");
    book.Set(u"B3", u"41", sheet2);
    book.Set(u"A1", u"10", mySheet);
    // Text on the formula's own sheet acts as a trap: if 'My Sheet'!A1 were resolved on the wrong
    // sheet, the result would be "x" and not 10.
    book.Set(u"A1", u"'x");
    struct Case {
        const char16_t* formula;
        const char* value;
        const char* edit;
    } cases[] = {
        { u"=Sheet2!B3+1", "42", "Sheet2!B3+1" },
        { u"=sheet2!B3", "41", "Sheet2!B3" },
        { u"='My Sheet'!A1", "10", "'My Sheet'!A1" },
        { u"=SUM('My Sheet'!A1:A2)", "10", "SUM('My Sheet'!A1:A2)" },
        { u"=Sheet9!A1", "#REF!", "#REF!" },
        { u"=Sheet9!A1:C3", "#REF!", "#REF!" },
        { u"=SUM(Sheet9!A1:C3)", "#REF!", "SUM(#REF!)" },
        // A deleted place keeps the sheet it was on, as the file wrote it,
        // and computes as the #REF! error does (left to right).
        { u"=SUM('My Sheet'!#REF!)", "#REF!", "SUM('My Sheet'!#REF!)" },
        { u"=sheet2!#REF!*2", "#REF!", "Sheet2!#REF!*2" },
        { u"=1/0+Sheet2!#REF!", "#DIV/0!", "1/0+Sheet2!#REF!" },
        { u"=Sheet9!#REF!", "#REF!", "#REF!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        EXPECT_EQ(book.Show(c.formula, u"D4"), c.value);
        // GetCell takes column before row, both zero-based, so (3, 3) is D4, the cell Show has
        // just filled with the case's formula.
        EXPECT_EQ(Edit(book.GetSheet()->GetCell(3, 3)), c.edit);
    }
}

// A relative part is an offset that is added to the evaluating cell and wrapped at the sheet's
// size. That is how a step upwards is stored: 1048575 + 3 = 1048578, minus 1048576 rows gives row
// 2, one above row 3.
TEST(CellReferences, RelativeReferencesResolveAgainstTheEvaluatingCell)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
    Ref<Workbook> binary = Workbook::Create();
    Worksheet* binarySheet = binary->CreateEmptyWorksheet(S(u"Sheet1").get());
    // The modifier is what makes this workbook report the binary format. It has to be attached
    // before the cases run, or binarySheet would wrap at the larger size: 65535 + 3 would stay
    // 65538 instead of becoming 2.
    binary->SetOfficeDocumentModifier(adoptRef(new BinaryBackedModifier(binary.get())));
    ASSERT_EQ(binary->GetFormatType(), 6);
    struct Case {
        const char* what;
        Worksheet* sheet;
        // These are offsets where relative is set and the part is not fixed, and plain coordinates
        // otherwise. For "$A2" evaluated at row 4, column 2, the row is 1 + 4 = 5 and the column
        // stays 0.
        int32_t storedRow, storedCol;
        bool colFixed, rowFixed, relative;
        int32_t atRow, atCol;
        int32_t wantRow, wantCol;
    } cases[] = {
        { "offset (1, 0) at (4, 2)", sheet, 1, 0, false, false, true, 4, 2, 5, 2 },
        { "row 1048575 wraps to one above", sheet, 1048575, 0, false, false, true, 3, 0, 2, 0 },
        { "$A2 keeps its column", sheet, 1, 0, true, false, true, 4, 2, 5, 0 },
        { "A$2 keeps its row", sheet, 1, 0, false, true, true, 4, 2, 1, 2 },
        { "column 16383 wraps to one left", sheet, 0, 16383, false, false, true, 0, 5, 0, 4 },
        { "a sum equal to the height wraps to row 0", sheet, 1048572, 0, false, false, true, 4, 0, 0, 0 },
        { "binary sheets wrap at 65536 rows", binarySheet, 65535, 0, false, false, true, 3, 0, 2, 0 },
        { "binary sheets wrap at 256 columns", binarySheet, 0, 255, false, false, true, 0, 3, 0, 2 },
        { "absolute references ignore the context", sheet, 1, 0, false, false, false, 4, 2, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor takes column before row, while the table above lists row first. Swapping
        // them here would go unseen in cases whose two numbers happen to agree.
        auto reference = adoptRef(
            new CellReference(nullptr, c.sheet, false, c.storedCol, c.storedRow, c.colFixed, c.rowFixed, c.relative));
        // The context alone supplies the position; there need not be a formula cell at atCol,
        // atRow.
        Ref<CellContext> context = CellContext::Create(c.sheet, c.atCol, c.atRow);
        EXPECT_EQ(reference->GetRow(context.get()), c.wantRow);
        EXPECT_EQ(reference->GetCol(context.get()), c.wantCol);
        // The cell read is the resolved one.
        Ref<Cell> target = Cell::Create(c.sheet);
        // A cell is put at the expected place first, so the check below compares with a cell that
        // is really there. It also shows that the lookup uses the resolved position and not the
        // stored offset.
        c.sheet->AddOrReplaceCell(c.wantCol, c.wantRow, target.get());
        EXPECT_EQ(reference->GetReferenceCell(context.get(), nullptr), c.sheet->GetCell(c.wantCol, c.wantRow));
    }
}

// A single reference behaves as a rectangle of one by one. Index (0, 0) yields what A1 stores, and
// a step outside yields null and an error flag instead of the neighbouring cell.
TEST(CellReferences, GetCellContentOutsideTheCellRecordsAnInvalidReference)
{
    LocaleScope locale;
    FunctionSheet book;
    book.Set(u"A1", u"=1+1");
    RefPtr<CellContentBase> content = Parse(book.GetSheet(), u"=A1");
    ASSERT_TRUE(content);
    Ref<WorksheetError> errors = WorksheetError::Create();
    CellContentBase* stored = content->GetCellContent(0, 0, nullptr, errors.get());
    ASSERT_TRUE(stored);
    // The content handed back is the formula of A1 itself, not its result: its text is "1+1",
    // where an evaluated value would show 2.
    EXPECT_EQ(U8(stored->GetEditString(false).get()), "1+1");
    // The error object must still be clean here, since the same one is passed to the failing call
    // next and would otherwise prove nothing.
    EXPECT_FALSE(errors->HasError());
    EXPECT_EQ(content->GetCellContent(0, 1, nullptr, errors.get()), nullptr);
    EXPECT_TRUE(errors->IsInvalidReferenceError());
}

// Deleting a sheet has to reach references wherever they sit: alone in a cell, inside a function
// call and inside an operation. The surrounding formula survives, and the part that pointed at the
// sheet turns into #REF!.
TEST(CellReferences, DeletingASheetInvalidatesReferencesIntoIt)
{
    LocaleScope locale;
    FunctionSheet book;
    Worksheet* data = book.AddSheet(u"Data");
    book.Set(u"A1", u"5", data);
    book.Set(u"A1", u"=Data!A1");
    book.Set(u"A2", u"=SUM(Data!A1:A3)+1");
    book.Set(u"A3", u"=Data!A1*2");
    book.Set(u"A4", u"=Data!#REF!");
    EXPECT_EQ(Edit(book.GetSheet()->GetCell(0, 3)), "Data!#REF!");
    // A1 gives 5 and A3 gives 5*2 = 10, so the sum is 15. This also evaluates A1 before the
    // deletion, so a result kept from that time would be caught by the #REF! check on A1 below.
    EXPECT_EQ(book.Show(u"=A1+A3", u"B1"), "15");
    // The data pointer is not used again after this call; the checks that follow go through the
    // first sheet.
    ASSERT_TRUE(book.GetWorkbook()->DeleteWorksheet(uint32_t(book.GetWorkbook()->FindWorksheetIndex(data))));
    Worksheet* sheet = book.GetSheet();
    CellStack stack;
    EXPECT_EQ(ShowValue(sheet->GetCell(0, 0)->GetEvaluatedValue(&stack)), "#REF!");
    EXPECT_EQ(Edit(sheet->GetCell(0, 0)), "#REF!");
    EXPECT_EQ(ShowValue(sheet->GetCell(0, 1)->GetEvaluatedValue(&stack)), "#REF!");
    EXPECT_EQ(Edit(sheet->GetCell(0, 1)), "SUM(#REF!)+1");
    EXPECT_EQ(Edit(sheet->GetCell(0, 2)), "#REF!*2");
    // A deleted place on the sheet no longer names it.
    EXPECT_EQ(Edit(sheet->GetCell(0, 3)), "#REF!");

    // Another sheet object that bears the deleted sheet's name: a new Data
    // here, and the Data of another workbook going away.
    FunctionSheet other;
    Worksheet* otherData = other.AddSheet(u"Data");
    Worksheet* namesake = book.AddSheet(u"Data");
    auto reference = adoptRef(new CellReference(nullptr, namesake, true, 0, 0, false, false, false));
    auto range = adoptRef(
        new CellRange(nullptr, namesake, true, CellRange::kArea, 0, 0, 1, 1, false, false, false, false, false));
    // Both objects are built by hand and not placed in a cell, so nothing but the explicit calls
    // below can invalidate them. The reference is checked as valid first to show that the later
    // change comes from those calls.
    ASSERT_TRUE(reference->GetValid());
    // The reference holds namesake and is told about otherData, a different object of the same
    // name. It becomes invalid all the same, so matching goes by sheet name and not by pointer. A
    // caller must therefore not pass a sheet of another workbook to references that should live
    // on.
    reference->InvalidateReferenceToWorksheet(otherData);
    range->InvalidateReferenceToWorksheet(otherData);
    EXPECT_FALSE(reference->GetValid());
    EXPECT_FALSE(range->GetValid());
    EXPECT_EQ(U8(reference->GetEditString(false).get()), "#REF!");
    EXPECT_EQ(U8(range->GetEditString(false).get()), "#REF!");
}

// Bounds are sorted and the text is not: "B3:A1" covers columns 0 to 1 and rows 0 to 2 yet is
// written back corner by corner as typed. Code that rebuilds the text from the bounds would lose
// that order and the "$" marks.
TEST(CellRanges, KindsBoundsAndEditTexts)
{
    LocaleScope locale;
    FunctionSheet book;
    struct Case {
        const char16_t* formula;
        // Kind 1 is a rectangle given by two cells, 2 a span of whole rows, 3 a span of whole
        // columns. The open direction is filled to the sheet's edge, so A:C has bottom 1048575 and
        // 2:5 has right 16383.
        int32_t kind, left, top, right, bottom;
        const char* edit;
    } cases[] = {
        { u"=A:C", 3, 0, 0, 2, 1048575, "A:C" },
        { u"=$A:c", 3, 0, 0, 2, 1048575, "$A:C" },
        { u"=2:5", 2, 0, 1, 16383, 4, "2:5" },
        { u"=$5:2", 2, 0, 1, 16383, 4, "$5:2" },
        { u"=$A$1:$C$3", 1, 0, 0, 2, 2, "$A$1:$C$3" },
        { u"=Sheet1!A:A", 3, 0, 0, 0, 1048575, "Sheet1!A:A" },
        { u"=B3:A1", 1, 0, 0, 1, 2, "B3:A1" },
        { u"=$B1:A$3", 1, 0, 0, 1, 2, "$B1:A$3" },
        { u"=A3:C1", 1, 0, 0, 2, 2, "A3:C1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        RefPtr<CellContentBase> content = Parse(book.GetSheet(), c.formula);
        auto* range = DynamicCast<CellRange>(content.get());
        ASSERT_TRUE(range);
        EXPECT_EQ(range->GetRangeType(), c.kind);
        EXPECT_EQ(range->GetLeft(), c.left);
        EXPECT_EQ(range->GetTop(), c.top);
        EXPECT_EQ(range->GetRight(), c.right);
        EXPECT_EQ(range->GetBottom(), c.bottom);
        EXPECT_EQ(U8(content->GetEditString(false).get()), c.edit);
        // The edit text parses back to the same range.
        Ref<String> again = S((u"=" + std::u16string(content->GetEditString(false)->View())).c_str());
        // Parsing the written text once more and comparing the second result guards against text
        // that looks right but reads as something else.
        RefPtr<CellContentBase> reparsed = Parse(book.GetSheet(), again->View());
        ASSERT_TRUE(reparsed);
        EXPECT_EQ(U8(reparsed->GetEditString(false).get()), c.edit);
    }
    for (const char16_t* rejected : { u"=A1:C", u"=A:1", u"=1:A", u"=A1:", u"=:A1" }) {
        SCOPED_TRACE(U8(S(rejected).get()));
        // Starts as true, so the expectation holds just when Parse has really written false. The
        // rejected texts mix a cell with a bare column or row, or leave one end out.
        bool isFormula = true;
        Parse(book.GetSheet(), rejected, &isFormula);
        EXPECT_FALSE(isFormula);
    }
}

// A range used as a single value is cut with the formula's own row or column. =A1:A3 in B2 takes
// row 2 and reads A2 = 2; =A1:C1 in B5 takes column B and reads 20. Without a crossing the result
// is #VALUE!.
TEST(CellRanges, OneValueReadsIntersectTheFormulasRowOrColumn)
{
    LocaleScope locale;
    FunctionSheet book;
    for (const char16_t* input : { u"A1=1", u"A2=2", u"A3=3", u"B1=20", u"C1=30", u"B2=5", u"B3=6" }) {
        std::u16string text(input);
        // The split relies on references of exactly two characters: "A1=1" gives "A1" and, past
        // the "=", "1". An entry such as A10 would be cut in the wrong place.
        book.Set(text.substr(0, 2), text.substr(3));
    }
    // A range with several rows and several columns is #VALUE! even in line with it, as in D2 for
    // A1:B3. A range of one cell needs no crossing: A2:A2 in H9 reads 2.
    struct Case {
        const char16_t* formula;
        const char16_t* at;
        const char* value;
    } cases[] = {
        { u"=A1:A3", u"B2", "2" },
        { u"=A1:A3", u"D2", "2" },
        { u"=A1:A3", u"B7", "#VALUE!" },
        { u"=A1:C1", u"B5", "20" },
        { u"=A1:C1", u"E5", "#VALUE!" },
        { u"=A1:B3", u"D2", "#VALUE!" },
        { u"=A1:B3", u"A5", "#VALUE!" },
        { u"=A1:B3", u"D1", "#VALUE!" },
        { u"=A1:A3*10", u"C3", "30" },
        { u"=B3:A1", u"D3", "#VALUE!" },
        { u"=A2:A2", u"H9", "2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()) + " at " + U8(S(c.at).get()));
        // The formulas stay on the sheet, so the first case replaces the 5 in B2. Later cases do
        // not depend on that value, but a new case that reads B2 would.
        EXPECT_EQ(book.Show(c.formula, c.at), c.value);
    }
}

// Cells of a range are numbered row by row over its full width, blank cells included. In A1:C3
// index 5 is row 5/3 = 1, column 5%3 = 2, which is C2; index 7 is row 2, column 1, which is B3.
TEST(CellRanges, IndexAndArrayFormsCoverTheWholeRectangle)
{
    LocaleScope locale;
    FunctionSheet book;
    // Column C holds only C2, so the used part of the sheet is narrower in
    // other rows: the index still counts three columns.
    for (const char16_t* input : { u"A1=1", u"C1=3", u"A2=4", u"B2=5", u"C2=6", u"A3=7", u"B3=8" }) {
        std::u16string text(input);
        book.Set(text.substr(0, 2), text.substr(3));
    }
    RefPtr<CellContentBase> content = Parse(book.GetSheet(), u"=A1:C3");
    auto* range = DynamicCast<CellRange>(content.get());
    ASSERT_TRUE(range);
    EXPECT_EQ(range->GetCellInRangeByIndex(5, nullptr, nullptr), book.GetSheet()->GetCell(2, 1));
    EXPECT_EQ(range->GetCellInRangeByIndex(7, nullptr, nullptr), book.GetSheet()->GetCell(1, 2));
    Ref<WorksheetError> errors = WorksheetError::Create();
    // Nine cells have the indexes 0 to 8, so 9 is the first one past the end; it gives null and
    // records the error.
    EXPECT_EQ(range->GetCellInRangeByIndex(9, nullptr, errors.get()), nullptr);
    EXPECT_TRUE(errors->IsInvalidReferenceError());

    RefPtr<CellArray> array = range->DoConvertToArray(nullptr, nullptr);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->GetRowCount(nullptr), 3);
    EXPECT_EQ(array->GetColumnCount(nullptr), 3);
    // Columns are parted by "," and rows by ";". B1 and C3 were never set, which leaves the gaps
    // in the first and last rows, and the array keeps its full size of 3 by 3.
    EXPECT_EQ(ShowValue(array.get()), "{1,,3;4,5,6;7,8,}");
    ASSERT_TRUE(array->GetRow(0));
    // A blank cell is a null entry and not a zero or an empty string, so code that walks the rows
    // has to check entries before using them.
    EXPECT_EQ((*array->GetRow(0))[1].get(), nullptr);
}

// Spans that reach the sheet's edge must cost no more than the filled cells do: reading them may
// neither create cells nor build arrays of the nominal size. References one step beyond the edge
// (XFE, row 1048577) are still formulas, with #REF! as their value.
TEST(CellRanges, WholeSheetSpansStayWithinTheUsedPart)
{
    LocaleScope locale;
    FunctionSheet book;
    book.Set(u"B2", u"5");
    book.Set(u"C3", u"7");
    // The formulas sit on a sheet of their own, outside the spans.
    Worksheet* out = book.AddSheet(u"Out");
    struct Case {
        const char16_t* formula;
        const char* value;
    } cases[] = {
        { u"=SUM(Sheet1!A:XFD)", "12" },
        { u"=SUM(Sheet1!1:1048576)", "12" },
        { u"=SUM(Sheet1!A1:XFD1048576)", "12" },
        { u"=SUM(Sheet1!B:B)+SUM(Sheet1!3:3)", "12" },
        { u"=Sheet1!A:XFD", "#VALUE!" },
        { u"=Sheet1!1:1048576", "#VALUE!" },
        { u"=SUM(A:XFE)", "#REF!" },
        { u"=SUM(1:1048577)", "#REF!" },
        { u"=XFE1", "#REF!" },
        { u"=ZZZ9999999", "#REF!" },
        { u"=Sheet1!A1048577", "#REF!" },
    };
    // Taken before the loop as the baseline. A read that created cells on the way down a column
    // would raise it.
    const int32_t rows = book.GetSheet()->GetRowExtent();
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        Cell* cell = book.Set(u"E5", c.formula, out);
        // An out-of-range reference has to be accepted as a formula here; if it were turned down,
        // the cell would hold text and there would be no #REF! to read.
        ASSERT_TRUE(cell && cell->IsFormula());
        CellStack stack;
        EXPECT_EQ(ShowValue(cell->GetEvaluatedValue(&stack)), c.value);
        // Nothing was made by coordinate on the sheet read.
        EXPECT_EQ(book.GetSheet()->GetRowExtent(), rows);
        // The formula sits in E5, the fifth row, so a larger extent would mean that evaluation had
        // added rows to this sheet too.
        EXPECT_LE(out->GetRowExtent(), 5);
    }
    // E5 still holds the last case of the table, Sheet1!A1048577, so that case has to stay last.
    // The bad place becomes #REF! while the name of the existing sheet is kept.
    EXPECT_EQ(Edit(out->GetCell(4, 4)), "Sheet1!#REF!");
    EXPECT_EQ(U8(Parse(out, u"=XFE1")->GetEditString(false).get()), "#REF!");
    RefPtr<CellContentBase> whole = Parse(out, u"=Sheet1!A:XFD");
    auto* range = DynamicCast<CellRange>(whole.get());
    ASSERT_TRUE(range);
    RefPtr<CellArray> array = range->DoConvertToArray(nullptr, nullptr);
    ASSERT_TRUE(array);
    // The filled corner is A1:C3, so nine entries are enough. The product is taken in 64 bits
    // because the nominal size, 1048576 * 16384 = 2^34, would overflow 32 bits and could slip
    // under the limit.
    EXPECT_LE(int64_t(array->GetRowCount(nullptr)) * array->GetColumnCount(nullptr), 3 * 3);
    // The array starts at A1 even though that cell is blank, so index (1, 1) is B2 with its 5.
    EXPECT_EQ(ShowValue(array->GetCellContent(1, 1, nullptr, nullptr)), "5");
}

// Calls the helper directly with a made-up position instead of going through a formula cell. The
// column range at column 1, row 1 crosses at A2, whose formula gives 1*10 = 10, so the cell's
// result is returned and not its content.
TEST(CellRanges, AValueToUseIntersectsAndReadsTheCellsOwnValue)
{
    LocaleScope locale;
    FunctionSheet book;
    book.Set(u"A1", u"1");
    book.Set(u"A2", u"=A1*10");
    book.Set(u"A3", u"3");
    book.Set(u"C1", u"=1/0");
    // These two own the parsed content; the table below stores raw pointers, so they have to
    // outlive it.
    RefPtr<CellContentBase> column = Parse(book.GetSheet(), u"=A1:A3");
    RefPtr<CellContentBase> row = Parse(book.GetSheet(), u"=A1:C1");
    ASSERT_TRUE(column && row);
    struct Case {
        CellContentBase* range;
        int32_t col, row;
        const char* value;
    } cases[] = {
        { column.get(), 1, 1, "10" },
        { column.get(), 4, 2, "3" },
        { column.get(), 1, 6, "#VALUE!" },
        { row.get(), 2, 9, "#DIV/0!" },
        { row.get(), 0, 9, "1" },
        { row.get(), 5, 0, "#VALUE!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        Ref<CellContext> context = CellContext::Create(book.GetSheet(), c.col, c.row);
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(c.range, context.get());
        EXPECT_EQ(ShowValue(value.get()), c.value);
    }
}

// ---- Defined names

class NamesBook : public FunctionSheet {
public:
    // A local of -1 makes the name visible in the whole workbook; otherwise it is the zero-based
    // index of the one sheet that sees it.
    DefinedName* Name(const char16_t* name, const char16_t* formula, int32_t local = -1)
    {
        return GetWorkbook()->AddDefinedName(S(name).get(), S(formula).get(), local);
    }
};

// Names match without regard to case, may point at other names, and are written back as the
// formula typed them. Their text is read as if it stood in A1, so unfixed parts move with the cell
// that uses the name.
TEST(DefinedNames, NamesReadTheirTargetsByScopeAndRelativeToTheCell)
{
    LocaleScope locale;
    NamesBook book;
    Worksheet* sheet2 = book.AddSheet(u"Sheet2");
    book.Set(u"A1", u"7");
    book.Set(u"A2", u"3");
    book.Set(u"A3", u"'x");
    book.Set(u"C6", u"42");
    book.Set(u"A1", u"100", sheet2);
    book.Name(u"SALES", u"Sheet1!$A$1");
    book.Name(u"Numbers", u"=Sheet1!$A$1:$A$3");
    // Seen from A1, A2 means one row down in the same column. Used in C5 the name reads C6 = 42;
    // used in B1 it reads the blank B2, so Below+1 is 1.
    book.Name(u"Below", u"A2");
    // Index 1 is Sheet2. From the first sheet the name gives #NAME?; on Sheet2 it is 100*2, so
    // Local+1 gives 201.
    book.Name(u"Local", u"=Sheet2!$A$1*2", 1);
    book.Name(u"Alias", u"Numbers");
    book.Name(u"Alias2", u"alias");
    book.Name(u"Rate", u"2*3+1");
    book.Name(u"Pair", u"SUM(Sheet1!$A$1,Sheet1!$A$2)");
    struct Case {
        const char16_t* formula;
        const char16_t* at;
        Worksheet* sheet;
        const char* value;
        const char* edit;
    } cases[] = {
        { u"=Sales", u"E1", nullptr, "7", "Sales" },
        { u"=sales*2", u"E1", nullptr, "14", "sales*2" },
        { u"=SUM(Numbers)", u"E1", nullptr, "10", "SUM(Numbers)" },
        { u"=Below", u"C5", nullptr, "42", "Below" },
        { u"=Below+1", u"B1", nullptr, "1", "Below+1" },
        { u"=Local", u"B1", nullptr, "#NAME?", "Local" },
        { u"=SUM(Alias2)", u"E1", nullptr, "10", "SUM(Alias2)" },
        { u"=Rate", u"E1", nullptr, "7", "Rate" },
        { u"=Pair", u"E1", nullptr, "10", "Pair" },
        { u"=Nothing", u"E1", nullptr, "#NAME?", "Nothing" },
        { u"=Numbers", u"E2", nullptr, "3", "Numbers" },
        { u"=Numbers", u"E9", nullptr, "#VALUE!", "Numbers" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()) + " at " + U8(S(c.at).get()));
        // A null sheet in a case stands for the book's first sheet.
        Worksheet* sheet = c.sheet ? c.sheet : book.GetSheet();
        Cell* cell = book.Set(c.at, c.formula, sheet);
        ASSERT_TRUE(cell);
        CellStack stack;
        EXPECT_EQ(ShowValue(cell->GetEvaluatedValue(&stack)), c.value);
        EXPECT_EQ(Edit(cell), c.edit);
    }
    // The sheet-local name from its own sheet.
    Cell* local = book.Set(u"B2", u"=Local+1", sheet2);
    CellStack stack;
    EXPECT_EQ(ShowValue(local->GetEvaluatedValue(&stack)), "201");
}

// A lookup returns the first name in stored order that is visible from the given sheet. A
// workbook-wide name and a sheet-local one have equal rank, so position decides. Ten thousand
// other names make sure that this order also holds in a large list.
TEST(DefinedNames, LookUpTakesTheFirstMatchInStoredOrderOverManyNames)
{
    NamesBook book;
    book.AddSheet(u"Sheet2");
    // Even numbers are local to sheet 0 and odd ones to sheet 1, so N9999 is found from sheet 1
    // and is null from sheet 0.
    for (int i = 0; i < 10000; ++i) {
        Ref<String> name = String::Create(Wide("N" + std::to_string(i)));
        book.GetWorkbook()->AddDefinedName(name.get(), S(u"1").get(), i % 2);
    }
    // These three take the indexes 10000 to 10002. From sheet 0 the first and third are out of
    // scope, which leaves "2"; from sheet 1 the first already fits and gives "1".
    book.Name(u"Dup", u"1", 1);
    book.Name(u"DUP", u"2", -1);
    book.Name(u"dup", u"3", 1);
    Workbook* workbook = book.GetWorkbook();
    ASSERT_EQ(workbook->GetDefinedNameCount(), 10003u);
    EXPECT_EQ(U8(workbook->FindDefinedName(S(u"dup").get(), 0)->GetFormula()), "2");
    EXPECT_EQ(U8(workbook->FindDefinedName(S(u"Dup").get(), 1)->GetFormula()), "1");
    EXPECT_EQ(workbook->FindDefinedName(S(u"n9998").get(), 0), workbook->GetDefinedName(9998));
    EXPECT_EQ(workbook->FindDefinedName(S(u"N9999").get(), 1), workbook->GetDefinedName(9999));
    EXPECT_EQ(workbook->FindDefinedName(S(u"N9999").get(), 0), nullptr);
    EXPECT_EQ(workbook->FindDefinedName(S(u"N10000").get(), 0), nullptr);
    workbook->RemoveDefinedName(10001);
    // Without the workbook-wide one, the local name after it is found.
    EXPECT_EQ(U8(workbook->FindDefinedName(S(u"dup").get(), 1)->GetFormula()), "1");
    EXPECT_EQ(workbook->FindDefinedName(S(u"dup").get(), 0), nullptr);
    // Removing 10001 earlier did not move the entry at 10000, so this index still means the first
    // Dup. The third one, by now at 10001, is what remains, and its formula is "3". Whatever the
    // lookup keeps between calls has to follow both removals.
    workbook->RemoveDefinedName(10000);
    EXPECT_EQ(U8(workbook->FindDefinedName(S(u"dup").get(), 1)->GetFormula()), "3");
}

// Evaluating a name may lead to other names or back to itself, and must end in a value or an error
// without endless recursion. Direct loops (Self), longer ones (P and Q) and loops inside an
// operation or a function (X, Y) all read #NAME?.
TEST(DefinedNames, CyclesChainsAndRemovedTargetsEndInErrors)
{
    LocaleScope locale;
    NamesBook book;
    Worksheet* data = book.AddSheet(u"Data");
    book.Set(u"A1", u"4", data);
    book.Name(u"X", u"X+1");
    book.Name(u"P", u"Q");
    book.Name(u"Q", u"P");
    book.Name(u"Self", u"Self");
    book.Name(u"Y", u"SUM(Y)");
    book.Name(u"OnData", u"Data!$A$1");
    book.Name(u"Broken", u"1+");
    // 10,000 names each an alias of the next, ending in a value; and 10,000
    // each one more than the next, which nests evaluation per name.
    for (int i = 0; i < 10000; ++i) {
        // The last entry ends the chain: Alias9999 is 5 and Deep9999 is 0. Each Deep name adds 1
        // to its successor, so Deep9990 is 9 after ten names.
        const std::string next = i + 1 < 10000 ? "Alias" + std::to_string(i + 1) : "5";
        book.GetWorkbook()->AddDefinedName(
            String::Create(Wide("Alias" + std::to_string(i))).get(), String::Create(Wide(next)).get(), -1);
        const std::string more = i + 1 < 10000 ? "Deep" + std::to_string(i + 1) + "+1" : "0";
        book.GetWorkbook()->AddDefinedName(
            String::Create(Wide("Deep" + std::to_string(i))).get(), String::Create(Wide(more)).get(), -1);
    }
    // Alias0 passes through 10,000 plain aliases and still gives 5, while Deep0, equally long but
    // nested, gives #NAME?. Following aliases must therefore not use up the depth that is allowed
    // for nested evaluation.
    struct Case {
        const char16_t* formula;
        const char* value;
    } cases[] = {
        { u"=X", "#NAME?" },
        { u"=P", "#NAME?" },
        { u"=Self", "#NAME?" },
        { u"=Y", "#NAME?" },
        { u"=Broken", "#NAME?" },
        { u"=Alias0", "5" },
        { u"=Deep9990", "9" },
        { u"=Deep0", "#NAME?" },
        { u"=OnData*2", "8" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        EXPECT_EQ(book.Show(c.formula, u"B2"), c.value);
    }
    // A relative name used down a column meets itself for other cells only.
    book.Name(u"Above", u"A1048576");
    book.Set(u"A1", u"1");
    book.Set(u"A2", u"=Above+1");
    book.Set(u"A3", u"=Above+1");
    EXPECT_EQ(book.Show(u"=A3", u"C1"), "3");

    // A name whose sheet was deleted reads #REF!.
    book.Set(u"D1", u"=OnData");
    ASSERT_TRUE(book.GetWorkbook()->DeleteWorksheet(uint32_t(book.GetWorkbook()->FindWorksheetIndex(data))));
    CellStack stack;
    EXPECT_EQ(ShowValue(book.GetSheet()->GetCell(3, 0)->GetEvaluatedValue(&stack)), "#REF!");
}

// A copied formula keeps the name itself, not the cells it meant at the old place, so its relative
// part is worked out anew at the new position.
TEST(DefinedNames, CopiesKeepTheNameAndStoredTextsParseInFileSyntax)
{
    LocaleScope locale;
    NamesBook book;
    book.Set(u"A1", u"2");
    book.Set(u"B1", u"3");
    book.Name(u"Both", u"SUM(Sheet1!$A$1,Sheet1!$B$1)");
    // Seen from A1 this is the cell to the right. In A5 it means the blank B5, so Both*Next is 5*0
    // = 0; for the copy in A10 it means B10.
    book.Name(u"Next", u"B1");
    Cell* cell = book.Set(u"A5", u"=Both*Next");
    ASSERT_TRUE(cell);
    CellStack stack;
    EXPECT_EQ(ShowValue(cell->GetEvaluatedValue(&stack)), "0");
    RefPtr<CellContentBase> copy = cell->GetCellContent_()->Clone_();
    ASSERT_TRUE(copy);
    EXPECT_EQ(U8(copy->GetEditString(false).get()), "Both*Next");
    Ref<Cell> moved = Cell::Create(book.GetSheet());
    moved->SetContent(copy.get(), true);
    // Row index 9 is row 10, so the copy lands in A10. With B10 set to 4 below, it gives (2 + 3)*4
    // = 20.
    book.GetSheet()->AddOrReplaceCell(0, 0 + 9, moved.get());
    book.Set(u"B10", u"4");
    EXPECT_EQ(ShowValue(moved->GetEvaluatedValue(&stack)), "20");

    // Under a locale whose list separator is ";" the stored "," still reads.
    MobileHelper::SetLocaleSettings(u'/', u'-', u',', u'.', u';');
    BNFHelper::Reset();
    // Both calls are needed for the check to mean anything: the names' parsed content and the
    // cached values stem from the earlier locale, and with them in place the stored text would not
    // be parsed under the new one.
    book.GetWorkbook()->DropDefinedNameContents();
    book.GetWorkbook()->ClearCache();
    EXPECT_EQ(book.Show(u"=Both", u"C3"), "5");
}

// ---- Table references

class TableBook : public FunctionSheet {
public:
    // Sales over A1:C10: headers Item, Qty, Price; data rows 2 to 9
    // (Qty = row number); totals in row 10.
    TableBook()
    {
        m_table = SpreadsheetTable::Create(nullptr);
        m_table->Setname(S(u"Sales").get());
        m_table->Setref(S(u"A1:C10").get());
        m_table->SettotalsRowCount(S(u"1").get());
        int id = 1;
        for (const char16_t* column : { u"Item", u"Qty", u"A]B" }) {
            // Builds a one-character id from "1" upwards, which works for up to nine columns.
            Ref<String> idText = String::Create(std::u16string(1, char16_t(u'0' + id++)));
            m_table->AddTableColumn(idText.get(), S(column).get(), nullptr, nullptr, nullptr, nullptr, nullptr);
        }
        GetSheet()->AddTable(m_table.get());
        Set(u"A1", u"'Item");
        Set(u"B1", u"'Qty");
        Set(u"C1", u"'A]B");
        for (int row = 2; row <= 9; ++row)
            Set(Wide("B" + std::to_string(row)), Wide(std::to_string(row)));
        // The Qty values are the row numbers 2 to 9, so this is 44. The sum covers the data rows
        // and leaves out row 10, so the formula does not read itself.
        Set(u"B10", u"=SUM(Sales[Qty])");
    }
    SpreadsheetTable* Table() const { return m_table.get(); }

private:
    // Holds its own reference, so a test can take the table off the sheet and still use Table()
    // afterwards.
    RefPtr<SpreadsheetTable> m_table;
};

// A table reference stores names, and its rectangle is worked out from the table and the
// evaluating cell. With A1:C10, one header row and one totals row, data is rows 1 to 8 counted
// from zero; #This Row takes the row of the cell, so E5 gives row 4.
TEST(TableReferences, PartsCoverTheTablesCellsAndWriteBack)
{
    LocaleScope locale;
    TableBook book;
    struct Case {
        const char16_t* formula;
        const char16_t* at;
        int32_t left, top, right, bottom;
        // Names keep the spelling typed, while keywords are written in their standard form, so
        // "#this row" returns as "#This Row". #Data is what a reference means without a keyword
        // and is left out. Reversed columns keep their order here although the bounds are sorted,
        // and an apostrophe marks a bracket that belongs to the name.
        const char* edit;
    } cases[] = {
        { u"=Sales[Qty]", u"E1", 1, 1, 1, 8, "Sales[Qty]" },
        { u"=Sales[]", u"E1", 0, 1, 2, 8, "Sales[]" },
        { u"=Sales[#Headers]", u"E1", 0, 0, 2, 0, "Sales[#Headers]" },
        { u"=Sales[#Totals]", u"E1", 0, 9, 2, 9, "Sales[#Totals]" },
        { u"=sales[[#this row],[qty]]", u"E5", 1, 4, 1, 4, "sales[[#This Row],[qty]]" },
        { u"=Sales[[#Totals],[Item]:[Qty]]", u"E1", 0, 9, 1, 9, "Sales[[#Totals],[Item]:[Qty]]" },
        { u"=Sales[[Qty]:[Item]]", u"E1", 0, 1, 1, 8, "Sales[[Qty]:[Item]]" },
        { u"=Sales[A']B]", u"E1", 2, 1, 2, 8, "Sales[A']B]" },
        { u"=Sales[#All]", u"E1", 0, 0, 2, 9, "Sales[#All]" },
        { u"=Sales[[#All],[Qty]]", u"E1", 1, 0, 1, 9, "Sales[[#All],[Qty]]" },
        { u"=Sales[[#Data],[Qty]]", u"E1", 1, 1, 1, 8, "Sales[Qty]" },
        { u"=Sales[#Data]", u"E1", 0, 1, 2, 8, "Sales[]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        Cell* cell = book.Set(c.at, c.formula);
        ASSERT_TRUE(cell && cell->IsFormula());
        auto* table = DynamicCast<TableReference>(cell->GetCellContent_());
        ASSERT_TRUE(table);
        EXPECT_EQ(table->GetCellBaseType(), 10);
        Worksheet* sheet = nullptr;
        // Values that no valid rectangle has, so an output that GetBounds left unwritten would
        // show up.
        int32_t left = -1, top = -1, right = -1, bottom = -1;
        ASSERT_TRUE(table->GetBounds(cell->GetContext(), &sheet, &left, &top, &right, &bottom));
        EXPECT_EQ(sheet, book.GetSheet());
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(bottom, c.bottom);
        EXPECT_EQ(Edit(cell), c.edit);
    }
    EXPECT_EQ(book.Show(u"=Sales[[#This Row],[Qty]]*10", u"E5"), "50");
    EXPECT_EQ(book.Show(u"=SUM(Sales[Qty])", u"E1"), "44");
    // The totals part is the row A10:C10. Used as one value in B12 it is cut with column B and
    // reads B10; likewise Sales[Qty] in E3 is cut with row 3 and gives 3.
    EXPECT_EQ(book.Show(u"=Sales[#Totals]", u"B12"), "44");
    EXPECT_EQ(book.Show(u"=Sales[Qty]", u"E3"), "3");
}

TEST(TableReferences, NamesDecodeAndUnknownPartsAreRejected)
{
    LocaleScope locale;
    TableBook book;
    Ref<SpreadsheetTable> other = SpreadsheetTable::Create(nullptr);
    other->Setname(S(u"T").get());
    other->Setref(S(u"H1:I3").get());
    other->AddTableColumn(S(u"1").get(), S(u"It's").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    other->AddTableColumn(S(u"2").get(), S(u"A[1]").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    book.GetSheet()->AddTable(other.get());
    // Inside brackets an apostrophe makes the next character literal: "It''s" is It's, and
    // "A'[1']" is A[1]. The node stores the decoded names and the escapes are put back when the
    // text is written, as the checks below show.
    RefPtr<CellContentBase> content = Parse(book.GetSheet(), u"=T[[It''s]:[A'[1']]]");
    auto* table = DynamicCast<TableReference>(content.get());
    ASSERT_TRUE(table);
    EXPECT_EQ(U8(table->GetColumnName1()), "It's");
    EXPECT_EQ(U8(table->GetColumnName2()), "A[1]");
    EXPECT_EQ(U8(content->GetEditString(false).get()), "T[[It''s]:[A'[1']]]");
    EXPECT_EQ(U8(TrimAndDecodeName(S(u"  It''s ").get()).get()), "It's");

    // Text that is no table reference, and parts the table does not have,
    // make no table node.
    bool isFormula = true;
    Parse(book.GetSheet(), u"=Table1[Col", &isFormula);
    EXPECT_FALSE(isFormula);
    for (const char16_t* unknown : { u"=Sales[Nope]", u"=Sales[[#Everything],[Qty]]",
             u"=Sales[[#This Row],[Qty]:[Nope]]", u"=Sales[[Qty]:[Nope]]" }) {
        SCOPED_TRACE(U8(S(unknown).get()));
        RefPtr<CellContentBase> parsed = Parse(book.GetSheet(), unknown);
        // This asks merely that no table node comes out of a known table with an unknown column or
        // keyword; what the whole cell then shows is checked in the next loop.
        EXPECT_FALSE(DynamicCast<TableReference>(parsed.get()));
    }
    // Inside an operation, a sign or a function call such a part fails the
    // whole formula as it does alone (the cell shows its text): it is no
    // empty value.
    for (const char16_t* inside : { u"=Sales[Nope]", u"=1+Sales[[#Everything],[Qty]]", u"=Sales[Nope]*2",
             u"=-Sales[Nope]", u"=SUM(Sales[Nope])", u"=IF(TRUE,1,Sales[Nope])" }) {
        SCOPED_TRACE(U8(S(inside).get()));
        // The quotes show that the cell holds the formula's text as a string. In the IF case the
        // bad part stands in the branch that would not be taken, so the failure comes from parsing
        // and not from evaluation.
        EXPECT_EQ(book.Show(inside, u"G1"), "\"" + U8(S(inside).get()) + "\"");
    }
    // An omitted argument is still one.
    EXPECT_EQ(book.Show(u"=IF(FALSE,1,)", u"F1"), "0");
    EXPECT_EQ(book.Show(u"=IF(FALSE,1, )", u"F2"), "0");
    // A table not (yet) there reads #REF! and keeps its text.
    EXPECT_EQ(book.Show(u"=Later[Qty]", u"E1"), "#REF!");
    EXPECT_EQ(Edit(book.GetSheet()->GetCell(4, 0)), "Later[Qty]");
}

// The column is first looked up by the name exactly as written, spaces included, and by the
// trimmed name if that finds nothing. Trimming first would make "Total " unreachable, since
// "Total" is a column of its own.
TEST(TableReferences, AColumnNameWithSpacesAroundItIsNamedAsWritten)
{
    LocaleScope locale;
    TableBook book;
    // T over H1:J3: columns "Total ", "Total" and "Qty"; one data row.
    Ref<SpreadsheetTable> other = SpreadsheetTable::Create(nullptr);
    other->Setname(S(u"T").get());
    other->Setref(S(u"H1:J3").get());
    other->AddTableColumn(S(u"1").get(), S(u"Total ").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    other->AddTableColumn(S(u"2").get(), S(u"Total").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    other->AddTableColumn(S(u"3").get(), S(u"Qty").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    book.GetSheet()->AddTable(other.get());
    // The two similar columns hold different values, so the shown number tells which one was
    // picked: 7 for "Total " and 5 for "Total".
    book.Set(u"H2", u"7");
    book.Set(u"I2", u"5");
    book.Set(u"J2", u"3");
    struct Case {
        const char16_t* formula;
        const char* column1;
        const char* column2;
        const char* shown;
    } cases[] = {
        { u"=T[Total ]", "Total ", "Total ", "7" },
        { u"=T[Total]", "Total", "Total", "5" },
        { u"=T[[#This Row],[Total ]]", "Total ", "Total ", "7" },
        { u"=T[[Total ]:[Qty]]", "Total ", "Qty", "<range>" },
        // One column in a second pair of brackets, as files write it.
        { u"=T[[Total ]]", "Total ", "Total ", "7" },
        { u"=T[[Qty]]", "Qty", "Qty", "3" },
        // No column of the name as written: trimmed, as before.
        { u"=T[ Qty ]", "Qty", "Qty", "3" },
        { u"=T[[#This Row],[Qty ]]", "Qty", "Qty", "3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        RefPtr<CellContentBase> content = Parse(book.GetSheet(), c.formula);
        auto* table = DynamicCast<TableReference>(content.get());
        ASSERT_TRUE(table);
        EXPECT_EQ(U8(table->GetColumnName1()), c.column1);
        EXPECT_EQ(U8(table->GetColumnName2()), c.column2);
        // A span of several columns in one row has no single value in L2, so that case checks the
        // column names and skips the value.
        if (std::string(c.shown) != "<range>") {
            EXPECT_EQ(book.Show(c.formula, u"L2"), c.shown);
        }
    }
    // The edit text keeps the space, so a saved formula names the same column.
    Cell* cell = book.Set(u"L2", u"=T[[#This Row],[Total ]]*2");
    EXPECT_EQ(Edit(cell), "T[[#This Row],[Total ]]*2");
    // A lone column with spaces at its ends keeps its own brackets: T[Total ]
    // would read back as the column "Total".
    EXPECT_EQ(Edit(book.Set(u"L4", u"=SUM(T[[Total ]])")), "SUM(T[[Total ]])");
    EXPECT_EQ(Edit(book.Set(u"L5", u"=SUM(T[[Total]])")), "SUM(T[Total])");
    // The span takes all three columns of the table: 7 + 5 + 3 = 15.
    EXPECT_EQ(book.Show(u"=SUM(T[[Total ]:[Qty]])", u"L3"), "15");
    // A table not there yet: the name is trimmed.
    RefPtr<CellContentBase> later = Parse(book.GetSheet(), u"=Later[Qty ]");
    auto* node = DynamicCast<TableReference>(later.get());
    ASSERT_TRUE(node);
    // With no table to compare against, an exact match is impossible, so the trimmed form is what
    // the node keeps.
    EXPECT_EQ(U8(node->GetColumnName1()), "Qty");
}

// The formula cell is entered once and not changed again, while the table is resized, altered and
// removed under it. The node must therefore look the table up by name at each evaluation and keep
// no bounds or pointer from an earlier one.
TEST(TableReferences, TheNodeFollowsTheTableAndSurvivesItsRemoval)
{
    LocaleScope locale;
    TableBook book;
    Cell* cell = book.Set(u"E1", u"=SUM(Sales[Qty])");
    CellStack stack;
    EXPECT_EQ(ShowValue(cell->GetEvaluatedValue(&stack)), "44");
    // Two more data rows: the totals row moves down.
    book.Set(u"B10", u"10");
    book.Set(u"B11", u"11");
    // The bottom row is zero-based, so 11 is row 12, which becomes the totals row. Data is now
    // rows 2 to 11, and the sum grows to 44 + 10 + 11 = 65. B10, formerly the totals cell, was
    // overwritten above for that reason.
    book.Table()->SetBottomRow_(11);
    // Drops the value computed before the change; the table was altered directly, so the checks
    // here clear the cache by hand after each such step.
    book.GetWorkbook()->ClearCache();
    EXPECT_EQ(ShowValue(cell->GetEvaluatedValue(&stack)), "65");
    // A renamed column and a removed table read #REF!, pointing at nothing.
    book.Table()->GetTableColumns()[1]->Setname(S(u"Count").get());
    book.GetWorkbook()->ClearCache();
    EXPECT_EQ(ShowValue(cell->GetEvaluatedValue(&stack)), "#REF!");
    // The name is put back before the table is removed, so the second #REF! can come from the
    // removal alone.
    book.Table()->GetTableColumns()[1]->Setname(S(u"Qty").get());
    book.GetSheet()->RemoveTable(book.Table());
    book.GetWorkbook()->ClearCache();
    EXPECT_EQ(ShowValue(cell->GetEvaluatedValue(&stack)), "#REF!");
    // Losing the table changes the value and not the text, unlike a deleted sheet, whose
    // references are rewritten as #REF!.
    EXPECT_EQ(Edit(cell), "SUM(Sales[Qty])");
}

// A1:B2 with a header and a totals row leaves no data rows: the first would be row 1 and the last
// row 0, counted from zero. Sorting such bounds, as cell ranges do, would cover both rows and give
// 100 + 1000 = 1100; the empty part has to sum to 0.
TEST(TableReferences, ATableWithoutDataRowsCountsNone)
{
    LocaleScope locale;
    FunctionSheet book;
    Ref<SpreadsheetTable> table = SpreadsheetTable::Create(nullptr);
    table->Setname(S(u"Empty").get());
    table->Setref(S(u"A1:B2").get());
    table->SettotalsRowCount(S(u"1").get());
    table->AddTableColumn(S(u"1").get(), S(u"N").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    table->AddTableColumn(S(u"2").get(), S(u"M").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    book.GetSheet()->AddTable(table.get());
    // Numbers in the header and totals rows make a mistake visible: a result of 100, 1000 or 1100
    // tells which row was wrongly counted as data.
    book.Set(u"A1", u"100");
    book.Set(u"A2", u"1000");
    EXPECT_EQ(book.Show(u"=SUM(Empty[N])", u"D1"), "0");
    EXPECT_EQ(book.Show(u"=SUM(Empty[#Totals])", u"D2"), "1000");
}

} // namespace
} // namespace kelmo::sheettest
