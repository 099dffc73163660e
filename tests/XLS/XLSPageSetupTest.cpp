// A sheet's print settings as the XLS reader keeps them on the worksheet,
// on a corpus workbook whose sheets set their header, footer, paper and
// margins.

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Platform/Foundation/Data.h"

#include "XLSTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kelmo {
namespace {

TEST(XLSPageSetup, HeaderFooterAndSetupOfACorpusWorkbook)
{
    const std::string path = CorpusDir() + "/poi/spreadsheet/45538_classic_Header.xls";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus file not found: " << path;
    RefPtr<Workbook> workbook
        = XLSReaderWriter::WorkbookFromXLSData(Data::Create(FileBytes(path)).get(), nullptr, nullptr);
    ASSERT_TRUE(workbook);
    Worksheet* first = workbook->FindWorksheetByIndex(0);
    ASSERT_TRUE(first);
    const SheetPageSetup& setup = first->GetPageSetup();
    EXPECT_TRUE(setup.given);
    // The header names the words LibreOffice prints at the page's top.
    const std::u16string header = setup.headerText;
    EXPECT_NE(header.find(u"testdoc"), std::u16string::npos);
    EXPECT_NE(header.find(u"test phrase"), std::u16string::npos);
    EXPECT_GE(setup.scale, 10);
    EXPECT_LE(setup.scale, 400);
    EXPECT_GT(setup.left + setup.right + setup.top + setup.bottom, 0);
}

// The second sheet's own SETUP says no printer settings were kept; its
// custom views (each between USERSVIEWBEGIN and USERSVIEWEND) carry page
// setups of their own, one of them A4 portrait. The sheet prints on the
// default paper as LibreOffice prints it, not on the last view's.
TEST(XLSPageSetup, CustomViewsKeepTheirOwnPageSetups)
{
    const std::string path = CorpusDir() + "/poi/spreadsheet/48026.xls";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus file not found: " << path;
    RefPtr<Workbook> workbook
        = XLSReaderWriter::WorkbookFromXLSData(Data::Create(FileBytes(path)).get(), nullptr, nullptr);
    ASSERT_TRUE(workbook);
    Worksheet* first = workbook->FindWorksheetByIndex(0);
    Worksheet* second = workbook->FindWorksheetByIndex(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetPageSetup().paperSize, 9);
    EXPECT_TRUE(first->GetPageSetup().landscape);
    const SheetPageSetup& setup = second->GetPageSetup();
    EXPECT_EQ(setup.paperSize, 0);
    EXPECT_FALSE(setup.landscape);
    EXPECT_EQ(setup.scale, 100);
}

// What sheets' SETUP and PRINTHEADERS records give, per corpus workbook
// and sheet: 50426's SETUP asks a scale of 0, which prints at full size
// (not the least scale), and its PRINTHEADERS the headings; 43902's
// PRINTHEADERS leaves them off.
TEST(XLSPageSetup, ScaleAndHeadingsOfCorpusSheets)
{
    const struct {
        const char* file;
        uint32_t sheet;
        int32_t scale;
        bool headings;
    } cases[] = {
        { "50426.xls", 0, 100, true },
        { "50426.xls", 1, 100, true },
        { "43902.xls", 0, 100, false },
        { "45538_classic_Header.xls", 1, 80, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " sheet " + std::to_string(c.sheet));
        const std::string path = CorpusDir() + "/poi/spreadsheet/" + c.file;
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "corpus file not found: " << path;
        RefPtr<Workbook> workbook
            = XLSReaderWriter::WorkbookFromXLSData(Data::Create(FileBytes(path)).get(), nullptr, nullptr);
        ASSERT_TRUE(workbook);
        Worksheet* sheet = workbook->FindWorksheetByIndex(c.sheet);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->GetPageSetup().scale, c.scale);
        EXPECT_EQ(sheet->GetPageSetup().headings, c.headings);
    }
}

} // namespace
} // namespace kelmo
