// Renaming a sheet carries the new name into every formula that named it,
// as the saved part reads; deleting a sheet whose cells were edited saves
// without the edits' sheet.

#include "XLSXTestSupport.h"

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;
using namespace kelmo::xlsxtest;

namespace {

// The const_cast is there because the reader takes a non-const Data pointer while the callers hold
// const data. A read that fails shows as a null book, so each caller asserts on the result before
// using it.
RefPtr<Workbook> RenameReadBook(const Data& data)
{
    return XLSXReaderWriter::WorkbookFromXLSXData(const_cast<Data*>(&data), nullptr, nullptr);
}

// The two sheets name each other, so a rename of S has to touch T while S's own formula on T
// stays. The stored values agree with the formulas: S!B1 is 4*2=8, T!A1 is 8+1=9, T!B1 is 4+8=12,
// T!C1 is 9*3=27 and S!C1 is 27+1=28.
Ref<Data> TwoSheets()
{
    const std::string s
        = R"(<sheetData><row r="1"><c r="A1"><v>4</v></c><c r="B1"><f>A1*2</f><v>8</v></c><c r="C1"><f>T!C1+1</f><v>28</v></c></row>)"
          R"(</sheetData>)";
    const std::string t = R"(<sheetData><row r="1"><c r="A1"><f>S!B1+1</f><v>9</v></c>)"
                          R"(<c r="B1"><f>SUM(S!A1:B1)</f><v>12</v></c><c r="C1"><f>A1*3</f><v>27</v></c></row>)"
                          R"(</sheetData>)";
    return MakeZip(MakeWorkbookEntries({ { "S", s }, { "T", t } }, "", ""));
}

} // namespace

TEST(XLSXSheetRename, FormulasNamingTheSheetFollowItsNewName)
{
    RefPtr<Workbook> book = RenameReadBook(TwoSheets());
    ASSERT_NE(book, nullptr);
    // Three refusals: "t" collides with "T" because sheet names compare without case, a colon is
    // not allowed in a name, and index 2 is one past the last sheet. The old name must survive
    // them.
    EXPECT_FALSE(book->RenameWorksheet(0, String::Create(u"t").get())) << "another sheet's name in other case";
    EXPECT_FALSE(book->RenameWorksheet(0, String::Create(u"a:b").get()));
    EXPECT_FALSE(book->RenameWorksheet(2, String::Create(u"X").get()));
    EXPECT_EQ(book->GetSheetName(0)->UTF8(), "S");
    // The new name holds a space, so formulas must quote it: S!B1 becomes 'Sales Q1'!B1.
    ASSERT_TRUE(book->RenameWorksheet(0, String::Create(u"Sales Q1").get()));
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*book, nullptr);
    ASSERT_NE(saved, nullptr);
    auto entries = EntriesOf(*saved);
    const std::string& t = entries["xl/worksheets/sheet2.xml"];
    EXPECT_NE(t.find("<f>'Sales Q1'!B1+1</f>"), std::string::npos) << t;
    EXPECT_NE(t.find("<f>SUM('Sales Q1'!A1:B1)</f>"), std::string::npos) << t;
    EXPECT_NE(t.find("<f>A1*3</f>"), std::string::npos) << t;
    EXPECT_NE(entries["xl/worksheets/sheet1.xml"].find("<f>A1*2</f>"), std::string::npos);
    // A formula naming only another sheet is left as the file had it.
    EXPECT_NE(entries["xl/worksheets/sheet1.xml"].find("<f>T!C1+1</f>"), std::string::npos)
        << entries["xl/worksheets/sheet1.xml"];
    EXPECT_NE(entries["xl/workbook.xml"].find(R"(name="Sales Q1")"), std::string::npos);
    RefPtr<Workbook> again = RenameReadBook(*saved);
    ASSERT_NE(again, nullptr);
    // T!A1 still reads 9, that is 8+1 through the renamed sheet.
    EXPECT_EQ(again->FindWorksheetByIndex(1)->GetCellValue(0, 0)->UTF8(), "9");
}

TEST(XLSXSheetRename, ADeletedSheetsEditsLeaveWithIt)
{
    RefPtr<Workbook> book = RenameReadBook(TwoSheets());
    ASSERT_NE(book, nullptr);
    // Both sheets get an edit in the same cell, D4, before one is deleted, so an edit saved to the
    // wrong sheet would replace "kept" with "edited".
    book->FindWorksheetByIndex(1)->SetCellValue(3, 3, String::Create(u"edited").get(), nullptr);
    book->FindWorksheetByIndex(0)->SetCellValue(3, 3, String::Create(u"kept").get(), nullptr);
    ASSERT_TRUE(book->DeleteWorksheet(1));
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*book, nullptr);
    ASSERT_NE(saved, nullptr);
    RefPtr<Workbook> again = RenameReadBook(*saved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetWorksheetCount(), 1u);
    EXPECT_EQ(again->FindWorksheetByIndex(0)->GetCellValue(3, 3)->UTF8(), "kept");
}
