// Sizes, hidden runs, frozen panes and defined names of a workbook another
// program wrote, as our reader gives them to the sheet services; the
// expected values are openpyxl's reading of the same file.

#include "XLSXTestSupport.h"

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

namespace kelmo::xlsxtest {
namespace {

TEST(XLSXSheetServices, AnOpenpyxlWorkbookGivesItsSizesHiddenRunsPanesAndNames)
{
    RefPtr<Data> source = ReadCorpusFile("generated/gen-xlsx-openpyxl.xlsx");
    if (!source)
        GTEST_SKIP() << "corpus not found";
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(source.get(), nullptr, nullptr);
    ASSERT_NE(workbook, nullptr);
    ASSERT_EQ(workbook->GetWorksheetCount(), 6u);
    Worksheet* layout = workbook->FindWorksheetByIndex(2);
    ASSERT_EQ(Text(layout->GetName_()), "Layout");

    // openpyxl: A 20 and B 30 characters wide, D hidden, row 7 hidden,
    // frozen at B2.
    const double a = layout->GetColWidth(0), b = layout->GetColWidth(1);
    EXPECT_NEAR(b / a, 30.0 / 20.0, 0.01);
    EXPECT_FALSE(layout->GetColBestFit(0));
    EXPECT_TRUE(layout->GetHideCol(3));
    EXPECT_FALSE(layout->GetHideCol(2));
    bool hidden = false;
    EXPECT_FALSE(layout->GetHideCols(2, 2, &hidden));
    EXPECT_TRUE(layout->GetHideRow(6));
    EXPECT_FALSE(layout->GetHideRow(5));
    EXPECT_EQ(layout->GetFrozenRows(), 1);
    EXPECT_EQ(layout->GetFrozenCols(), 1);

    // Unprotected everywhere: nothing refuses an edit.
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet* sheet = workbook->FindWorksheetByIndex(i);
        EXPECT_FALSE(sheet->IsProtected()) << i;
        EXPECT_EQ(sheet->CanEditCells(0, 0, 5, 5), 0) << i;
        EXPECT_EQ(sheet->CanDeleteRows(0, 3), 0) << i;
    }

    // FormatValues = Formats!$A$2:$A$28, workbook-wide, parsed on use.
    DefinedName* name = workbook->FindDefinedName(S("formatvalues").get(), 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetLocalSheetIndex(), -1);
    EXPECT_NE(Text(name->GetFormula()).find("Formats!$A$2:$A$28"), std::string::npos);
    EXPECT_EQ(workbook->FindDefinedName(S("FormatValues").get(), 4), name);
    CellContentBase* content = name->ParseCellContent(workbook->FindWorksheetByIndex(0));
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->IsReference());
}

} // namespace
} // namespace kelmo::xlsxtest
